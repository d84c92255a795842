#include "varnest/model/hole_usability.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace varnest {

namespace {

// Every box that could be placed in a hole (the grown box of each kept
// rotation of a polygon part, the diameter of a circle part, the box of each
// stock defect), kept as a staircase so that whether one of them fits a hole
// takes a binary search rather than a pass over every part: a run of many
// copies of a part with a usable hole would otherwise take time quadratic in
// the number of parts. A box fits when neither side exceeds the hole's (plain
// comparisons: a size equal to the hole's fits); a NaN side fits nothing.
class TFittingBoxes {
 public:
  void Add(double width, double height) {
    if (std::isnan(width) || std::isnan(height)) return;
    FBoxes.push_back({width, height});
  }

  // Sorts by width; each box then carries the least height of itself and
  // every narrower box.
  void Seal() {
    std::sort(FBoxes.begin(), FBoxes.end(),
              [](const TSize& a, const TSize& b) { return a.Width < b.Width; });
    for (size_t i = 1; i < FBoxes.size(); ++i) {
      FBoxes[i].Height = std::min(FBoxes[i].Height, FBoxes[i - 1].Height);
    }
  }

  bool AnyFits(const TBox& hole) const {
    if (std::isnan(hole.FWidth) || std::isnan(hole.FHeight)) return false;
    const auto end =
        std::upper_bound(FBoxes.begin(), FBoxes.end(), hole.FWidth,
                         [](double width, const TSize& box) { return width < box.Width; });
    return end != FBoxes.begin() && std::prev(end)->Height <= hole.FHeight;
  }

 private:
  struct TSize {
    double Width;
    double Height;
  };
  std::vector<TSize> FBoxes;
};

TFittingBoxes FittingBoxes(const part2d_array_any& parts, const stock2d_array_any& stocks) {
  TFittingBoxes boxes;
  for (const part2d_any& part : parts) {
    const size_t rotations =
        part.FNumberOfRotations > 0 ? static_cast<size_t>(part.FNumberOfRotations) : 0;
    if (part.IsPolygon()) {
      for (size_t m = 0; m < rotations && m < part.FOffsetOutlines.size(); ++m) {
        const TOffsetPolygon& grown = part.FOffsetOutlines[m];
        boxes.Add(grown.FWidth, grown.FHeight);
      }
    } else if (part.IsCircle() && part.FCircle && rotations > 0) {
      const double diameter = 2.0 * part.FCircle->FRadius;
      boxes.Add(diameter, diameter);
    }
  }
  for (const stock2d_any& stock : stocks) {
    if (stock.FNumberOfHoles <= 0) continue;
    for (const TTrueHole& defect : stock.FHoles) {
      // A defect that was never given has no size, not the size 0.
      if (defect.FShape.IsEmpty()) continue;
      boxes.Add(defect.FShape.FWidth, defect.FShape.FHeight);
    }
  }
  boxes.Seal();
  return boxes;
}

bool AnyUsableHole(const part2d_array_any& parts) {
  return std::any_of(parts.begin(), parts.end(), [](const part2d_any& part) {
    return part.FNumberOfRotations > 0 && part.FNumberOfHoles > 0 &&
           std::any_of(part.FHoles.begin(), part.FHoles.end(),
                       [](const TTrueHole& hole) { return hole.FNestInside != 0; });
  });
}

}  // namespace

void CheckHoleUsability(part2d_array_any& parts, const stock2d_array_any& stocks) {
  if (!AnyUsableHole(parts)) return;
  const TFittingBoxes boxes = FittingBoxes(parts, stocks);
  for (part2d_any& part : parts) {
    const size_t rotations =
        part.FNumberOfRotations > 0 ? static_cast<size_t>(part.FNumberOfRotations) : 0;
    if (rotations == 0 || part.FNumberOfHoles <= 0) continue;
    for (size_t h = 0; h < part.FHoles.size(); ++h) {
      TTrueHole& defined = part.FHoles[h];
      if (defined.FNestInside == 0) continue;
      const bool fits = boxes.AnyFits(defined.FShape);
      for (size_t k = 0;
           k < rotations && k < part.FShiftedHoles.size() && k < part.FRotatedHoles.size(); ++k) {
        if (h >= part.FShiftedHoles[k].size() || h >= part.FRotatedHoles[k].size()) continue;
        TTrueHole& shifted = part.FShiftedHoles[k][h];
        const uint8_t usable = fits && !shifted.FShape.IsEmpty() ? 1 : 0;
        shifted.FUsable = usable;
        part.FRotatedHoles[k][h].FUsable = usable;
        defined.FUsable = usable;
      }
    }
  }
}

}  // namespace varnest
