/*
 * Decides whether two holes, parts or stocks match within a tolerance, comparing lengths with
 * CompareLengths and angles with CompareDegrees, each test returning at the first difference.
 * SamePart and SameStock check kind, counts and outline or circle first, then hand the hole lists
 * to SameHoles, which calls SameHole pair by pair. EqualNeighbours applies SamePart along a given
 * order of parts.
 */
#include "varnest/model/equality.h"

#include "varnest/geometry/fuzzy.h"

namespace varnest {

namespace {

bool SameLength(double a, double b, double tolerance) {
  return CompareLengths(a, b, tolerance) == 0;
}
bool SameAngle(double a, double b, double tolerance) {
  return CompareDegrees(a, b, tolerance) == 0;
}

bool SamePoint(TPoint2D a, TPoint2D b, double tolerance) {
  return SameLength(a.X, b.X, tolerance) && SameLength(a.Y, b.Y, tolerance);
}

// Holes are matched by index, so the same holes listed in another order count as different.
bool SameHoles(const std::vector<TTrueHole>& a, const std::vector<TTrueHole>& b, double tolerance) {
  if (a.size() != b.size()) return false;
  for (size_t j = 0; j < a.size(); ++j) {
    if (!SameHole(a[j], b[j], tolerance)) return false;
  }
  return true;
}

}  // namespace

// A missing polygon and one with zero vertices both count as empty; two empty holes match, while
// an empty and a non-empty one never do. Likewise two missing circles match.
bool SameHole(const TTrueHole& a, const TTrueHole& b, double tolerance) {
  if (a.FShape.IsPolygon() != b.FShape.IsPolygon()) return false;
  if ((a.FNestInside != 0) != (b.FNestInside != 0)) return false;
  if (a.FShape.IsPolygon()) {
    const bool emptyA = !a.FShape.FPolygon || a.FShape.FPolygon->NumberOfVertices() == 0;
    const bool emptyB = !b.FShape.FPolygon || b.FShape.FPolygon->NumberOfVertices() == 0;
    if (emptyA || emptyB) return emptyA && emptyB;
    return a.FShape.FPolygon->SameShape(*b.FShape.FPolygon, tolerance);
  }
  if (!a.FShape.FCircle || !b.FShape.FCircle) return !a.FShape.FCircle && !b.FShape.FCircle;
  return a.FShape.FCircle->SameShape(*b.FShape.FCircle, tolerance);
}

// Parts of any kind other than polygon or circle never match, even with themselves.
bool SamePart(const part2d_any& a, const part2d_any& b, double tolerance, int32_t mode) {
  if (a.FShapeType != b.FShapeType || a.FNumberOfHoles != b.FNumberOfHoles) return false;
  if (a.MirrorCount() != b.MirrorCount()) return false;
  if (a.IsPolygon()) {
    if (!SameAngle(a.FRotationStep, b.FRotationStep, tolerance)) return false;
    // Only mode 0 also requires the same centre of rotation; any other mode ignores it.
    if (mode == 0 && !SamePoint(a.FCenterOfRotation, b.FCenterOfRotation, tolerance)) return false;
    if (!a.FOutline || !b.FOutline || !a.FOutline->SameShape(*b.FOutline, tolerance)) return false;
  } else if (a.IsCircle()) {
    if (!a.FCircle || !b.FCircle || !a.FCircle->SameShape(*b.FCircle, tolerance)) return false;
    // Without holes a circle has one rotation whatever its step and centre.
    if (a.FNumberOfHoles > 0) {
      if (!SameAngle(a.FRotationStep, b.FRotationStep, tolerance)) return false;
      if (mode == 0 && !SamePoint(a.FCenterOfRotation, b.FCenterOfRotation, tolerance)) {
        return false;
      }
    }
  } else {
    return false;
  }
  return SameHoles(a.FHoles, b.FHoles, tolerance);
}

bool SameStock(const stock2d_any& a, const stock2d_any& b, double tolerance) {
  if (a.FShapeType != b.FShapeType) return false;
  if (a.FShapeType == kShapePolygon) {
    if (!a.FOutline || !b.FOutline || !a.FOutline->SameShape(*b.FOutline, tolerance)) return false;
  } else if (a.FShapeType == kShapeCircle) {
    if (!a.FCircle || !b.FCircle || !a.FCircle->SameShape(*b.FCircle, tolerance)) return false;
    // The margin is compared only for circle stocks; polygon stocks skip it.
    if (!SameLength(a.FMargin, b.FMargin, tolerance)) return false;
  } else {
    return false;
  }
  if (a.FNumberOfHoles != b.FNumberOfHoles) return false;
  return SameHoles(a.FHoles, b.FHoles, tolerance);
}

// Entry 0 is always 0; entry i is 1 when the part at order[i] matches the one at order[i - 1]. For
// order {3, 5, 4} where only parts 3 and 5 match, the result is {0, 1, 0}.
std::vector<uint8_t> EqualNeighbours(const part2d_array_any& parts,
                                     const std::vector<int32_t>& order, double tolerance,
                                     int32_t mode) {
  std::vector<uint8_t> equal(order.size(), 0);
  for (size_t i = 1; i < order.size(); ++i) {
    equal[i] = SamePart(parts[static_cast<size_t>(order[i])],
                        parts[static_cast<size_t>(order[i - 1])], tolerance, mode)
                   ? 1
                   : 0;
  }
  return equal;
}

}  // namespace varnest
