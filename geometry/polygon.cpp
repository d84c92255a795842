/*
 * Works out the derived measures of an outline whose edges may be straight or circular arcs
 * (bounding box, signed area, centroid, winding) and transforms it in place by moving, scaling,
 * rotating, reversing and cutting arcs. Record i of FArcs describes the edge from vertex i to the
 * next vertex, and the last edge wraps round to vertex 0. Most routines walk both parallel arrays
 * by that index. Only ComputeArea and ComputeDrawnArea set FArea, and only ComputeBoundingBox and
 * FitScale set the box; BoundingBoxCenter and SameShape read whatever values those calls last
 * stored.
 */
#include "varnest/geometry/polygon.h"

#include <cmath>
#include <utility>
#include <vector>

#include "varnest/geometry/arc_primitives.h"
#include "varnest/geometry/fuzzy.h"

namespace varnest {

namespace {

// The index of an edge's end vertex: with n = 4, Next(3, 4) is 0, which closes the outline.
size_t Next(size_t i, size_t n) { return i + 1 == n ? 0 : i + 1; }

// Rotates p about c, with the cosine and sine computed once per call by the caller; at 90 degrees
// (ca 0, sa 1), p (1, 0) about (0, 0) becomes (0, 1).
TPoint2D Rotated(TPoint2D p, TPoint2D c, double ca, double sa) {
  return TPoint2D{c.X + ca * (p.X - c.X) - sa * (p.Y - c.Y),
                  sa * (p.X - c.X) + c.Y + ca * (p.Y - c.Y)};
}

// Rotating may carry an angle past 360 once; callers rotate by [0, 360).
double WrapOnce(double angle) { return angle > 360.0 ? angle - 360.0 : angle; }

}  // namespace

// Starts from the vertex extremes, then widens the box by each arc's own box, since an arc can
// bulge past both of its end vertices. An empty outline gets an all-zero box.
void TPolygon::ComputeBoundingBox(double precision) {
  const size_t n = FVertices.size();
  if (n == 0) {
    FMinX = FMinY = FMaxX = FMaxY = FWidth = FHeight = 0.0;
    return;
  }
  FMinX = FMaxX = FVertices[0].X;
  FMinY = FMaxY = FVertices[0].Y;
  for (size_t i = 1; i < n; ++i) {
    const TPolygonVertex& v = FVertices[i];
    if (v.X < FMinX) FMinX = v.X;
    if (v.X > FMaxX) FMaxX = v.X;
    if (v.Y < FMinY) FMinY = v.Y;
    if (v.Y > FMaxY) FMaxY = v.Y;
  }
  for (size_t i = 0; i < n; ++i) {
    if (FArcs[i].IsArc == 0) continue;
    double minX, minY, maxX, maxY;
    ArcBoundingBox(FArcs[i], PointOf(FVertices[i]), PointOf(FVertices[Next(i, n)]), precision, minX,
                   minY, maxX, maxY);
    if (minX < FMinX) FMinX = minX;
    if (maxX > FMaxX) FMaxX = maxX;
    if (minY < FMinY) FMinY = minY;
    if (maxY > FMaxY) FMaxY = maxY;
  }
  FWidth = FMaxX - FMinX;
  FHeight = FMaxY - FMinY;
}

// The shoelace term (a.X - b.X) * (a.Y + b.Y) sums to twice the signed area: for the unit square
// (0,0) (1,0) (1,1) (0,1) only the edge (1,1) to (0,1) adds 2, so FArea is 1.
void TPolygon::ComputeArea() {
  const size_t n = FVertices.size();
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const TPolygonVertex& a = FVertices[i];
    const TPolygonVertex& b = FVertices[Next(i, n)];
    sum += (a.X - b.X) * (a.Y + b.Y);
  }
  FArea = 0.5 * sum;
  // On a counter-clockwise outline a counter-clockwise arc bulges outwards.
  for (size_t i = 0; i < n; ++i) {
    if (FArcs[i].IsArc == 0) continue;
    if (IsClockwiseArc(FArcs[i])) {
      FArea -= SegmentArea(FArcs[i]);
    } else {
      FArea += SegmentArea(FArcs[i]);
    }
  }
}

// Uses the standard polygon centroid sums divided by 6 * FArea; for the unit square sumX and sumY
// are both 3 and 6 * FArea is 6, which gives (0.5, 0.5).
TPoint2D TPolygon::Centroid() {
  ComputeArea();
  const size_t n = FVertices.size();
  double sumX = 0.0;
  double sumY = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const TPolygonVertex& a = FVertices[i];
    const TPolygonVertex& b = FVertices[Next(i, n)];
    const double cross = a.X * b.Y - a.Y * b.X;
    sumX += cross * (a.X + b.X);
    sumY += cross * (a.Y + b.Y);
  }
  if (FArea != 0.0) {
    const TPoint2D centroid{sumX / (6.0 * FArea), sumY / (6.0 * FArea)};
    // A tiny but nonzero area can make the quotient overflow, so a result that is not finite also
    // falls through to the vertex mean.
    if (std::isfinite(centroid.X) && std::isfinite(centroid.Y)) return centroid;
  }
  // No area to weigh by: the mean of the vertices still lies on the outline's
  // hull, which is what a rotation centre needs.
  if (n == 0) return TPoint2D{};
  TPoint2D mean;
  for (const TPolygonVertex& v : FVertices) {
    mean.X += v.X;
    mean.Y += v.Y;
  }
  mean.X /= static_cast<double>(n);
  mean.Y /= static_cast<double>(n);
  return mean;
}

// Reads the stored box as it is, so it is only current after ComputeBoundingBox or FitScale.
TPoint2D TPolygon::BoundingBoxCenter() const {
  return TPoint2D{(FMaxX + FMinX) / 2.0, (FMaxY + FMinY) / 2.0};
}

TPoint2D TPolygon::RotationCenterPoint(int32_t mode, TPoint2D given) {
  if (mode == 0) return given;
  if (mode == 1) return BoundingBoxCenter();
  return Centroid();
}

// Rebuilds each arc's end points from the current vertices, so it must run again whenever vertices
// are inserted or moved.
void TPolygon::CompleteArcs(double precision) {
  const size_t n = FVertices.size();
  for (size_t i = 0; i < n; ++i) {
    TPolygonArc& arc = FArcs[i];
    if (arc.IsArc == 0) continue;
    arc.StartPoint = PointOf(FVertices[i]);
    arc.EndPoint = PointOf(FVertices[Next(i, n)]);
    ArcRadiusFromStart(arc);
    // An arc of zero radius gets no angles computed, because as a straight edge it has no use for
    // them.
    if (CompareLengths(arc.Radius, 0.0, precision) == 0) {
      arc.IsArc = 0;
      continue;
    }
    ComputeArcAngles(arc, precision);
  }
}

// Takes the radius from the centre to the edge's start vertex, not to its stored StartPoint, so it
// suits an outline whose vertices and centres have been moved together.
void TPolygon::RefreshArcs(double precision) {
  for (size_t i = 0; i < FVertices.size(); ++i) {
    TPolygonArc& arc = FArcs[i];
    if (arc.IsArc == 0) continue;
    arc.Radius = Distance(arc.Center, PointOf(FVertices[i]));
    ComputeArcAngles(arc, precision);
  }
}

namespace {

// kFullTurn: the arc's two ends coincide. kOffCircle: the end vertex is at a different distance
// from the centre than the start vertex.
enum class TSplit { kNone, kFullTurn, kOffCircle };

// How arc edge i must be cut for operations that follow outlines from vertex
// to vertex (see SplitArcsAtTheirEnds).
TSplit SplitOf(const TPolygon& polygon, size_t i, double precision) {
  // The checks run in order: a zero radius comes first, because CompleteArcs turns such an arc
  // straight, and coincident ends come before the off-circle test.
  const TPolygonArc& arc = polygon.FArcs[i];
  if (arc.IsArc == 0) return TSplit::kNone;
  const size_t n = polygon.FVertices.size();
  const TPoint2D from = PointOf(polygon.FVertices[i]);
  const TPoint2D to = PointOf(polygon.FVertices[Next(i, n)]);
  const double radius = Distance(arc.Center, from);
  if (CompareLengths(radius, 0.0, precision) == 0) return TSplit::kNone;
  if (CompareLengths(Distance(from, to), 0.0, precision) == 0) return TSplit::kFullTurn;
  if (CompareLengths(Distance(arc.Center, to), radius, precision) != 0) return TSplit::kOffCircle;
  return TSplit::kNone;
}

}  // namespace

// Only off-circle arcs change the drawn area; a full turn alone still takes the plain ComputeArea
// path.
void TPolygon::ComputeDrawnArea(double precision) {
  bool offCircle = false;
  for (size_t i = 0; i < FVertices.size() && !offCircle; ++i) {
    offCircle = SplitOf(*this, i, precision) == TSplit::kOffCircle;
  }
  if (!offCircle) {
    ComputeArea();
    return;
  }
  // The splitting happens on a copy, so this outline keeps its vertex count, and only the area is
  // taken over.
  TPolygon drawn(*this);
  drawn.SplitArcsAtTheirEnds(precision);
  drawn.ComputeArea();
  FArea = drawn.FArea;
}

// The first pass leaves the arrays untouched when no arc needs cutting. Otherwise the arrays are
// rebuilt, each vertex followed by the points inserted for its edge.
void TPolygon::SplitArcsAtTheirEnds(double precision) {
  const size_t n = FVertices.size();
  bool any = false;
  for (size_t i = 0; i < n && !any; ++i) any = SplitOf(*this, i, precision) != TSplit::kNone;
  if (!any) return;
  std::vector<TPolygonVertex> vertices;
  std::vector<TPolygonArc> arcs;
  for (size_t i = 0; i < n; ++i) {
    const TSplit split = SplitOf(*this, i, precision);
    vertices.push_back(FVertices[i]);
    arcs.push_back(FArcs[i]);
    if (split == TSplit::kNone) continue;
    const TPoint2D c = FArcs[i].Center;
    const TPoint2D from = PointOf(FVertices[i]);
    if (split == TSplit::kFullTurn) {
      // The diametrically opposite point 2c - from: with centre (0, 0) and start (1, 0) it is (-1,
      // 0). The record is copied so that both halves stay arcs.
      vertices.push_back(TPolygonVertex{0, 2.0 * c.X - from.X, 2.0 * c.Y - from.Y});
      arcs.push_back(FArcs[i]);
      continue;
    }
    // Where the circle meets the ray from the centre to the end vertex; an
    // end vertex on the centre has the direction of angle 0, as the arc's
    // angles give it (AngleOnCircle).
    const TPoint2D to = PointOf(FVertices[Next(i, n)]);
    const double reach = Distance(c, to);
    const double radius = Distance(c, from);
    // With centre (0, 0), start (2, 0) and end vertex (0, 4), scale is 2 / 4 = 0.5 and the
    // inserted point is (0, 2).
    const double scale = radius / reach;
    TPoint2D end{c.X + radius, c.Y};
    // When reach is so small that the scale overflows, atan2 gives the direction instead. When
    // reach is 0, the point at angle 0 is kept.
    if (reach > 0.0 && std::isfinite(scale)) {
      end = TPoint2D{c.X + (to.X - c.X) * scale, c.Y + (to.Y - c.Y) * scale};
    } else if (reach > 0.0) {
      const double angle = std::atan2(to.Y - c.Y, to.X - c.X);
      end = TPoint2D{c.X + radius * std::cos(angle), c.Y + radius * std::sin(angle)};
    }
    vertices.push_back(TPolygonVertex{0, end.X, end.Y});
    // The inserted point starts the straight piece on to the end vertex, so it gets a default edge
    // record.
    arcs.push_back(TPolygonArc{});
  }
  FVertices = std::move(vertices);
  FArcs = std::move(arcs);
  // Sets the end points of every arc from the new neighbours, so an arc now ends at its inserted
  // point, and recomputes its angles.
  CompleteArcs(precision);
}

// Moves the vertices and the arc points alike. A translation keeps radii and angles, so they are
// left as they are, as are the box and the area.
void TPolygon::Translate(double dx, double dy) {
  for (TPolygonVertex& v : FVertices) {
    v.X += dx;
    v.Y += dy;
  }
  for (TPolygonArc& arc : FArcs) {
    if (arc.IsArc == 0) continue;
    arc.Center.X += dx;
    arc.Center.Y += dy;
    arc.StartPoint.X += dx;
    arc.StartPoint.Y += dy;
    arc.EndPoint.X += dx;
    arc.EndPoint.Y += dy;
  }
}

// Angles survive uniform scaling, but the radius must scale with the points.
void TPolygon::Scale(double factor) {
  for (TPolygonVertex& v : FVertices) {
    v.X *= factor;
    v.Y *= factor;
  }
  for (TPolygonArc& arc : FArcs) {
    if (arc.IsArc == 0) continue;
    arc.StartPoint.X *= factor;
    arc.StartPoint.Y *= factor;
    arc.EndPoint.X *= factor;
    arc.EndPoint.Y *= factor;
    arc.Center.X *= factor;
    arc.Center.Y *= factor;
    arc.Radius *= factor;
  }
}

// Width 4, height 2 and size 10 give min(2.5, 5) = 2.5. A size of 0 or less, or one that is not
// finite, also yields 1. minX and minY return the box corner computed here.
double TPolygon::FitScale(double size, double precision, double& minX, double& minY) {
  ComputeBoundingBox(precision);
  minX = FMinX;
  minY = FMinY;
  // A side of zero length does not limit the factor; with both sides zero
  // there is nothing to fit and the outline keeps its size.
  const bool useWidth = FWidth > 0.0 && std::isfinite(FWidth);
  const bool useHeight = FHeight > 0.0 && std::isfinite(FHeight);
  double factor = 1.0;
  if (useWidth && useHeight) {
    factor = std::fmin(size / FWidth, size / FHeight);
  } else if (useWidth) {
    factor = size / FWidth;
  } else if (useHeight) {
    factor = size / FHeight;
  }
  return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

void TPolygon::Rotate(TPoint2D center, double angle) {
  const double a = DegreesToRadians(angle);
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  for (TPolygonVertex& v : FVertices) {
    const TPoint2D p = Rotated(PointOf(v), center, ca, sa);
    v.X = p.X;
    v.Y = p.Y;
  }
  for (TPolygonArc& arc : FArcs) {
    if (arc.IsArc == 0) continue;
    arc.Center = Rotated(arc.Center, center, ca, sa);
    arc.StartPoint = Rotated(arc.StartPoint, center, ca, sa);
    arc.EndPoint = Rotated(arc.EndPoint, center, ca, sa);
    // Arc angles turn with the outline. Sweep and direction are unchanged by a rotation.
    arc.StartAngle = WrapOnce(arc.StartAngle + angle);
    arc.EndAngle = WrapOnce(arc.EndAngle + angle);
  }
}

// s is twice the signed area, so the arc segments are doubled to match before comparing with 0.
bool TPolygon::IsClockwise(double precision) const {
  const size_t n = FVertices.size();
  double s = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const TPolygonVertex& a = FVertices[i];
    const TPolygonVertex& b = FVertices[Next(i, n)];
    s += a.X * b.Y - a.Y * b.X;
  }
  // The arcs count too: an arc that turns most of the way round (a disc
  // closed by a short chord) decides which way the outline runs whatever its
  // vertices say, and an outline taken for counter-clockwise the wrong way
  // round grows inwards.
  for (size_t i = 0; i < n; ++i) {
    if (FArcs[i].IsArc == 0) continue;
    const double segment = 2.0 * SegmentArea(FArcs[i]);
    s += IsClockwiseArc(FArcs[i]) ? -segment : segment;
  }
  return CompareAreas(s, 0.0, precision) <= 0;
}

void TPolygon::MakeCounterClockwise(double precision) {
  const size_t n = FVertices.size();
  if (n == 0 || !IsClockwise(precision)) return;
  // Edge i takes over edge i - 1 traversed backwards; laying the records out
  // in reverse order then puts every arc between its own two vertices again.
  std::vector<TPolygonArc> reversedEdges(n);
  for (size_t i = 0; i < n; ++i) {
    const TPolygonArc& previous = FArcs[i == 0 ? n - 1 : i - 1];
    // Fields not set below keep the values of record i. FArea and the box are not touched, so
    // callers recompute them.
    TPolygonArc edge = FArcs[i];
    edge.Id = previous.Id;  // the identifier belongs to the edge it names
    if (previous.IsArc != 0) {
      edge.IsArc = 1;
      edge.Center = previous.Center;
      edge.Radius = previous.Radius;
      // Running backwards turns a clockwise arc into a counter-clockwise one, so the direction
      // flips while the sweep magnitude is kept.
      edge.Clockwise = IsClockwiseArc(previous) ? 0 : 1;
      edge.StartPoint = previous.EndPoint;
      edge.EndPoint = previous.StartPoint;
      edge.StartAngle = previous.EndAngle;
      edge.EndAngle = previous.StartAngle;
      edge.SweepAngle = previous.SweepAngle;
    } else {
      edge.IsArc = 0;
    }
    reversedEdges[i] = edge;
  }
  std::vector<TPolygonVertex> vertices(n);
  std::vector<TPolygonArc> arcs(n);
  for (size_t k = 0; k < n; ++k) {
    vertices[n - 1 - k] = FVertices[k];
    arcs[n - 1 - k] = reversedEdges[k];
  }
  FVertices = std::move(vertices);
  FArcs = std::move(arcs);
}

// Compares the stored FArea values, so both outlines need a current area. For arcs only the
// presence and the centre are compared, not the radius or the direction.
bool TPolygon::SameShape(const TPolygon& other, double tolerance) const {
  const size_t n = FVertices.size();
  if (other.FVertices.size() != n) return false;
  if (CompareAreas(FArea, other.FArea, tolerance) != 0) return false;
  auto same = [tolerance](const TPolygonVertex& a, const TPolygonVertex& b) {
    return CompareLengths(a.X, b.X, tolerance) == 0 && CompareLengths(a.Y, b.Y, tolerance) == 0;
  };
  // Only the first vertex of other that matches vertex 0 is tried.
  size_t offset = n;
  for (size_t i = 0; i < n; ++i) {
    if (same(other.FVertices[i], FVertices[0])) {
      offset = i;
      break;
    }
  }
  if (offset == n) return false;
  for (size_t k = 0; k < n; ++k) {
    // With this outline A B C and other B C A, A is found at offset 2, and k = 1 reads other[(2 +
    // 1) % 3], which is B.
    if (!same(other.FVertices[(offset + k) % n], FVertices[k])) return false;
  }
  for (size_t k = 0; k < n; ++k) {
    const TPolygonArc& mine = FArcs[k];
    const TPolygonArc& theirs = other.FArcs[(offset + k) % n];
    if ((mine.IsArc != 0) != (theirs.IsArc != 0)) return false;
    if (mine.IsArc != 0 && (CompareLengths(mine.Center.X, theirs.Center.X, tolerance) != 0 ||
                            CompareLengths(mine.Center.Y, theirs.Center.Y, tolerance) != 0)) {
      return false;
    }
  }
  return true;
}

}  // namespace varnest
