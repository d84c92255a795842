/*
 * Sample turns an outline into a closed list of points. The straight edges stay as they are and
 * the arcs are walked from their stored angles. The polyline helpers then treat every point list
 * as closed, joining the last point back to the first with the index modulo the size. Perimeter
 * and DistanceToOutline work on the outline itself with exact arc geometry instead, so they can be
 * set against the sampled values. No state is shared; each function stands alone.
 */
#pragma once
// Independent measuring tools for the geometry tests. They sample outlines
// densely into polylines, so that areas, boxes, containment, distances and
// self-crossings are checked without the formulas under test.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/fixtures/shape_corpus.h"
#include "varnest/geometry/arc_primitives.h"
#include "varnest/geometry/polygon.h"

namespace varnest::corpus {

// The boundary as a closed polyline: straight edges as they are, arcs cut
// into pieces of at most `step` degrees, walked from their angles.
inline std::vector<TPoint2D> Sample(const TPolygon& polygon, double step = 0.5) {
  std::vector<TPoint2D> points;
  const size_t n = polygon.FVertices.size();
  for (size_t i = 0; i < n; ++i) {
    points.push_back(PointOf(polygon.FVertices[i]));
    const TPolygonArc& arc = polygon.FArcs[i];
    if (arc.IsArc == 0) continue;
    // Each arc has at least 2 pieces, so even a tiny sweep adds a point between its ends. For a
    // sweep of 90 and a step of 0.5 there are 180 pieces, and k = 1..179 adds 179 points. The
    // arc's end is left out because it is the next vertex.
    const int pieces = std::max(2, static_cast<int>(std::ceil(arc.SweepAngle / step)));
    // Clockwise arcs are walked towards lower angles.
    const double direction = IsClockwiseArc(arc) ? -1.0 : 1.0;
    for (int k = 1; k < pieces; ++k) {
      points.push_back(ArcPoint(arc, arc.StartAngle + direction * arc.SweepAngle * k / pieces));
    }
  }
  return points;
}

inline double PolylineArea(const std::vector<TPoint2D>& points) {
  double sum = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const TPoint2D a = points[i];
    const TPoint2D b = points[(i + 1) % points.size()];
    // This is the shoelace sum, positive for counterclockwise order. For (0,0),(1,0),(1,1),(0,1)
    // the sum is 2, so the area is 1.
    sum += a.X * b.Y - b.X * a.Y;
  }
  return sum / 2.0;
}

inline double PolylineLength(const std::vector<TPoint2D>& points) {
  double sum = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const TPoint2D a = points[i];
    const TPoint2D b = points[(i + 1) % points.size()];
    sum += std::hypot(b.X - a.X, b.Y - a.Y);
  }
  return sum;
}

// The exact perimeter: chords and arc lengths.
inline double Perimeter(const TPolygon& polygon) {
  double sum = 0.0;
  const size_t n = polygon.FVertices.size();
  for (size_t i = 0; i < n; ++i) {
    const TPolygonArc& arc = polygon.FArcs[i];
    if (arc.IsArc != 0) {
      sum += std::fabs(arc.Radius) * DegreesToRadians(arc.SweepAngle);
    } else {
      const TPolygonVertex& a = polygon.FVertices[i];
      const TPolygonVertex& b = polygon.FVertices[(i + 1) % n];
      sum += std::hypot(b.X - a.X, b.Y - a.Y);
    }
  }
  return sum;
}

inline bool InsidePolyline(const std::vector<TPoint2D>& points, TPoint2D p) {
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const TPoint2D a = points[i];
    const TPoint2D b = points[j];
    // The edge is counted only when it straddles p.Y, so b.Y never equals a.Y in the division.
    // Each edge crossing to the right of p flips the even-odd state.
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) {
      inside = !inside;
    }
  }
  return inside;
}

inline double DistanceToSegment(TPoint2D p, TPoint2D a, TPoint2D b) {
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  const double squared = dx * dx + dy * dy;
  // t is p projected onto the segment, clamped to its ends. For p=(5,3), a=(0,0), b=(10,0): t=0.5,
  // distance 3. A zero-length segment gives t=0, the distance to a.
  double t = squared > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / squared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

inline double DistanceToPolyline(const std::vector<TPoint2D>& points, TPoint2D p) {
  // An empty polyline returns this sentinel.
  double best = 1e300;
  for (size_t i = 0; i < points.size(); ++i) {
    best = std::min(best, DistanceToSegment(p, points[i], points[(i + 1) % points.size()]));
  }
  return best;
}

// The exact distance from p to the outline: chords, and arcs by their
// angular span (atan2 here, not the kernel's angle rule).
inline double DistanceToOutline(const TPolygon& outline, TPoint2D p) {
  double best = 1e300;
  const size_t n = outline.FVertices.size();
  for (size_t i = 0; i < n; ++i) {
    const TPoint2D a = PointOf(outline.FVertices[i]);
    const TPoint2D b = PointOf(outline.FVertices[(i + 1) % n]);
    const TPolygonArc& arc = outline.FArcs[i];
    if (arc.IsArc == 0) {
      best = std::min(best, DistanceToSegment(p, a, b));
      continue;
    }
    double theta = RadiansToDegrees(std::atan2(p.Y - arc.Center.Y, p.X - arc.Center.X));
    // This measures p's angle from the start in the arc's own direction of travel.
    double fromStart = IsClockwiseArc(arc) ? arc.StartAngle - theta : theta - arc.StartAngle;
    // Folds into [0,360): -30 becomes 330.
    fromStart = std::fmod(std::fmod(fromStart, 360.0) + 360.0, 360.0);
    // Inside the angular span the nearest point lies on the radius through p. Outside it, the
    // nearest point is one of the arc's ends.
    if (fromStart <= arc.SweepAngle) {
      best = std::min(best, std::fabs(std::hypot(p.X - arc.Center.X, p.Y - arc.Center.Y) -
                                      std::fabs(arc.Radius)));
    } else {
      const TPoint2D s = ArcPoint(arc, arc.StartAngle);
      const TPoint2D e = ArcPoint(arc, arc.EndAngle);
      best = std::min({best, std::hypot(p.X - s.X, p.Y - s.Y), std::hypot(p.X - e.X, p.Y - e.Y)});
    }
  }
  return best;
}

// Proper crossings between non-neighbouring pieces of a closed polyline.
inline bool SelfCrosses(const std::vector<TPoint2D>& points) {
  auto orient = [](TPoint2D a, TPoint2D b, TPoint2D c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
  };
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const TPoint2D a = points[i];
    const TPoint2D b = points[(i + 1) % n];
    for (size_t j = i + 2; j < n; ++j) {
      // Starting j at i+2 skips the following piece. The first and last pieces share point 0, so
      // they are skipped too.
      if (i == 0 && j == n - 1) continue;
      const TPoint2D c = points[j];
      const TPoint2D d = points[(j + 1) % n];
      const double o1 = orient(a, b, c), o2 = orient(a, b, d);
      const double o3 = orient(c, d, a), o4 = orient(c, d, b);
      // Strict signs with eps mean touching or collinear pieces never count as a crossing.
      const double eps = 1e-9;
      if (((o1 > eps && o2 < -eps) || (o1 < -eps && o2 > eps)) &&
          ((o3 > eps && o4 < -eps) || (o3 < -eps && o4 > eps))) {
        return true;
      }
    }
  }
  return false;
}

struct TSampledBox {
  // The box starts inverted so the first point sets every bound. An empty list leaves it inverted.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

inline TSampledBox BoxOf(const std::vector<TPoint2D>& points) {
  TSampledBox box;
  for (const TPoint2D& p : points) {
    box.minX = std::min(box.minX, p.X);
    box.maxX = std::max(box.maxX, p.X);
    box.minY = std::min(box.minY, p.Y);
    box.maxY = std::max(box.maxY, p.Y);
  }
  return box;
}

}  // namespace varnest::corpus
