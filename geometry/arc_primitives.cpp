/*
 * Circular-arc geometry in degrees for the edges of parts and stocks: the angle of a point about a
 * centre, sweeps, on-arc tests, bounding boxes, lowest points, segment areas, rotation and the
 * building of arcs. Every comparison goes through the tolerance-aware CompareDegrees,
 * CompareLengths or CompareRadians, so values within tol count as equal. The bounding-box,
 * lowest-point and segment-area code reads SweepAngle. Of the builders, only MakeArcFromPoints
 * fills it (through ComputeArcAngles); arcs from the other builders need ComputeSweep first.
 */
#include "varnest/geometry/arc_primitives.h"

#include <cmath>

#include "varnest/geometry/fuzzy.h"

namespace varnest {

namespace {

constexpr double kHalfPi = kPi / 2.0;

// The ratios come from rounded coordinates and may stray past +-1, where asin
// and acos have no value. They are clamped only when they really lie beyond
// +-1: clamping every ratio within the tolerance of +-1 would snap directions
// up to 0.08 degree away from an axis onto it (a ratio of 1 - 1e-6 is an angle
// of 1.4e-3 radians), which turns nearly vertical edges and arc ends visibly.
double ClampedAsin(double s) {
  if (s >= 1.0) return std::asin(1.0);
  if (s > -1.0) return std::asin(s);
  return std::asin(-1.0);
}

double ClampedAcos(double c) {
  if (c >= 1.0) return std::acos(1.0);
  if (c > -1.0) return std::acos(c);
  return std::acos(-1.0);
}

// Moves only the side of the box that faces the given direction, and only when the circle's
// extreme point there lies beyond it by more than tol.
void WidenToDirection(int direction, double cx, double cy, double r, double tol, double& minX,
                      double& minY, double& maxX, double& maxY) {
  switch (direction) {
    case 0:
      if (CompareLengths(maxX, cx + r, tol) < 0) maxX = cx + r;
      break;
    case 90:
      if (CompareLengths(maxY, cy + r, tol) < 0) maxY = cy + r;
      break;
    case 180:
      if (CompareLengths(minX, cx - r, tol) > 0) minX = cx - r;
      break;
    default:  // 270
      if (CompareLengths(minY, cy - r, tol) > 0) minY = cy - r;
      break;
  }
}

// Clockwise arcs cover s down to s - w; counter-clockwise ones s up to s + w.
bool ClockwiseCovers(double s, double w, double direction, double tol) {
  return CompareDegrees(s, direction, tol) >= 0 && CompareDegrees(s - w, direction, tol) <= 0;
}

bool CounterClockwiseCovers(double s, double w, double direction, double tol) {
  return CompareDegrees(s, direction, tol) <= 0 && CompareDegrees(s + w, direction, tol) >= 0;
}

}  // namespace

double Distance(TPoint2D a, TPoint2D b) {
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  return std::sqrt(dx * dx + dy * dy);
}

// asin gives alpha in [-90°, 90°] and acos gives beta in [0°, 180°]; together they pick the
// quadrant. Below the centre and to the left, the result is pi - alpha: alpha = -pi/4 gives 5pi/4.
// Below and to the right, it is alpha + 2pi: -pi/4 gives 7pi/4. Above, it is beta on the left and
// alpha on the right. The result lies in [0, 2pi) up to the tolerance.
double PolarAngleRadians(double sineRatio, double cosineRatio, double tol) {
  const double alpha = ClampedAsin(sineRatio);
  const double beta = ClampedAcos(cosineRatio);
  if (CompareRadians(alpha, 0.0, tol) < 0) {  // below the centre
    return CompareRadians(beta, kHalfPi, tol) > 0 ? kPi - alpha : alpha + 2.0 * kPi;
  }
  return CompareRadians(beta, kHalfPi, tol) > 0 ? beta : alpha;
}

TPoint2D ArcPoint(const TPolygonArc& arc, double angle) {
  const double a = DegreesToRadians(angle);
  return TPoint2D{std::cos(a) * arc.Radius + arc.Center.X, std::sin(a) * arc.Radius + arc.Center.Y};
}

double AngleOnCircle(TPoint2D p, TPoint2D c, double r, double tol) {
  // A zero radius would divide by zero, so such a point is given angle 0.
  if (r == 0.0) return 0.0;
  return RadiansToDegrees(PolarAngleRadians((p.Y - c.Y) / r, (p.X - c.X) / r, tol));
}

// The radius is the point's own distance from the centre, so a point off the arc's circle still
// gets its true direction.
double AngleAbout(TPoint2D p, TPoint2D c, double tol) {
  return AngleOnCircle(p, c, Distance(c, p), tol);
}

void ArcRadiusFromStart(TPolygonArc& arc) { arc.Radius = Distance(arc.Center, arc.StartPoint); }

void ComputeArcAngles(TPolygonArc& arc, double tol) {
  arc.StartAngle = AngleOnCircle(arc.StartPoint, arc.Center, arc.Radius, tol);
  arc.EndAngle = AngleOnCircle(arc.EndPoint, arc.Center, arc.Radius, tol);
  ComputeSweep(arc, tol);
}

// Clockwise with s = 90 and e = 0 sweeps 90; with s = 0 and e = 90 it sweeps 270.
// Counter-clockwise with s = 350 and e = 10 sweeps 20. Ends equal within tol sweep the full 360 in
// either direction.
void ComputeSweep(TPolygonArc& arc, double tol) {
  const double s = arc.StartAngle;
  const double e = arc.EndAngle;
  if (IsClockwiseArc(arc)) {
    arc.SweepAngle = CompareDegrees(s, e, tol) > 0 ? s - e : 360.0 - e + s;
  } else {
    arc.SweepAngle = CompareDegrees(s, e, tol) < 0 ? e - s : e + 360.0 - s;
  }
}

// Same rule as ComputeSweep: equal angles count as a full turn of 360, never as 0.
double AngleTravelled(double a, double b, bool clockwise, double tol) {
  if (clockwise) return CompareDegrees(b, a, tol) >= 0 ? a + 360.0 - b : a - b;
  return CompareDegrees(b, a, tol) <= 0 ? b + 360.0 - a : b - a;
}

// Clockwise arcs run from start down to end. When end is below start, the range is [end, start];
// otherwise it wraps through 0. For example, start 30 and end 300 accept 10 but not 200.
// Counter-clockwise arcs mirror this.
bool IsAngleOnArc(const TPolygonArc& arc, double start, double end, double angle, double tol) {
  if (IsClockwiseArc(arc)) {
    if (CompareDegrees(end, start, tol) < 0) {
      return CompareDegrees(angle, end, tol) >= 0 && CompareDegrees(angle, start, tol) <= 0;
    }
    return CompareDegrees(angle, end, tol) >= 0 || CompareDegrees(angle, start, tol) <= 0;
  }
  if (CompareDegrees(end, start, tol) > 0) {
    return CompareDegrees(angle, start, tol) >= 0 && CompareDegrees(angle, end, tol) <= 0;
  }
  return CompareDegrees(angle, start, tol) >= 0 || CompareDegrees(angle, end, tol) <= 0;
}

// Starts from the box of the end points p and q. It then pushes out to the circle's extreme in
// each axis direction the sweep passes. Clockwise with s = 45 and w = 90 runs from 45 down to -45,
// passes 0, and sets maxX to cx + r.
void ArcBoundingBox(const TPolygonArc& arc, TPoint2D p, TPoint2D q, double tol, double& minX,
                    double& minY, double& maxX, double& maxY) {
  minX = maxX = p.X;
  minY = maxY = p.Y;
  if (CompareLengths(minX, q.X, tol) > 0) minX = q.X;
  if (CompareLengths(maxX, q.X, tol) < 0) maxX = q.X;
  if (CompareLengths(minY, q.Y, tol) > 0) minY = q.Y;
  if (CompareLengths(maxY, q.Y, tol) < 0) maxY = q.Y;

  const double s = arc.StartAngle;
  const double w = arc.SweepAngle;
  const double r = std::fabs(arc.Radius);
  const double cx = arc.Center.X;
  const double cy = arc.Center.Y;
  if (IsClockwiseArc(arc)) {
    for (int direction : {0, 90, 180, 270}) {
      if (ClockwiseCovers(s, w, direction, tol)) {
        WidenToDirection(direction, cx, cy, r, tol, minX, minY, maxX, maxY);
      }
    }
    // Below 0 a clockwise arc reaches the directions once more, as negatives.
    for (int direction : {-90, -180, -270}) {
      if (CompareDegrees(s, 0.0, tol) >= 0 && CompareDegrees(s - w, direction, tol) <= 0) {
        WidenToDirection(direction + 360, cx, cy, r, tol, minX, minY, maxX, maxY);
      }
    }
  } else {
    // A counter-clockwise sweep can end past 360 (s + w below 720), so the axis directions are
    // tried again up to 630 and reduced modulo 360.
    for (int direction : {90, 180, 270, 360, 450, 540, 630}) {
      if (CounterClockwiseCovers(s, w, direction, tol)) {
        WidenToDirection(direction % 360, cx, cy, r, tol, minX, minY, maxX, maxY);
      }
    }
  }
}

// The lowest point starts at p, lowered to q's height when q lies below. If the sweep passes 270
// (-90 for clockwise sweeps below 0, 630 for counter-clockwise ones past 360), the circle's bottom
// at (cx, cy - r) replaces it, with angle 270. atEndHeight reports whether the lowest height
// equals q's within tol.
void ArcLowestPoint(const TPolygonArc& arc, TPoint2D p, TPoint2D q, TPoint2D& point, double& angle,
                    bool& atEndHeight, double tol) {
  point = p;
  angle = arc.StartAngle;
  if (CompareLengths(p.Y, q.Y, tol) > 0) point.Y = q.Y;

  const double s = arc.StartAngle;
  const double w = arc.SweepAngle;
  const double r = std::fabs(arc.Radius);
  const bool passesBottom =
      IsClockwiseArc(arc)
          ? ClockwiseCovers(s, w, 270.0, tol) ||
                (CompareDegrees(s, 0.0, tol) >= 0 && CompareDegrees(s - w, -90.0, tol) <= 0)
          : CounterClockwiseCovers(s, w, 270.0, tol) || CounterClockwiseCovers(s, w, 630.0, tol);
  if (passesBottom && CompareLengths(point.Y, arc.Center.Y - r, tol) >= 0) {
    point = TPoint2D{arc.Center.X, arc.Center.Y - r};
    angle = 270.0;
  }
  atEndHeight = CompareLengths(point.Y, q.Y, tol) == 0;
}

// The area between the arc and its chord is r²(theta - sin theta)/2. A half circle (theta = pi)
// gives pi r²/2, and past 180 degrees the negative sine adds area.
double SegmentArea(const TPolygonArc& arc) {
  const double theta = DegreesToRadians(arc.SweepAngle);
  return (theta - std::sin(theta)) * (arc.Radius * arc.Radius) * 0.5;
}

// Counter-clockwise rotation by angle degrees about c: (1, 0) turned 90 about the origin gives (0,
// 1).
TPoint2D RotatePoint(TPoint2D p, TPoint2D c, double angle) {
  const double a = DegreesToRadians(angle);
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  return TPoint2D{c.X + ca * (p.X - c.X) - sa * (p.Y - c.Y),
                  sa * (p.X - c.X) + c.Y + ca * (p.Y - c.Y)};
}

// The radius comes from the start point alone; the end point keeps its own coordinates and gives
// only its direction.
TPolygonArc MakeArcFromPoints(bool clockwise, TPoint2D center, TPoint2D start, TPoint2D end,
                              double tol, int32_t id) {
  TPolygonArc arc;
  arc.Clockwise = clockwise ? 1 : 0;
  arc.Id = id;
  arc.Center = center;
  arc.StartPoint = start;
  arc.EndPoint = end;
  ArcRadiusFromStart(arc);
  ComputeArcAngles(arc, tol);
  return arc;
}

// SweepAngle is left unset here; ComputeSweep must run before any code that reads it.
TPolygonArc MakeArcFromAngles(bool clockwise, TPoint2D center, double radius, double startAngle,
                              double endAngle, int32_t id) {
  TPolygonArc arc;
  arc.Clockwise = clockwise ? 1 : 0;
  arc.Id = id;
  arc.Center = center;
  arc.Radius = radius;
  arc.StartAngle = startAngle;
  arc.EndAngle = endAngle;
  arc.StartPoint = ArcPoint(arc, startAngle);
  arc.EndPoint = ArcPoint(arc, endAngle);
  return arc;
}

// The end angle is the end point's direction about the centre, measured at its own distance, so an
// end point off the circle is kept as given.
TPolygonArc MakeArcToPoint(bool clockwise, TPoint2D center, double radius, double startAngle,
                           TPoint2D end, double tol, int32_t id) {
  TPolygonArc arc;
  arc.Clockwise = clockwise ? 1 : 0;
  arc.Id = id;
  arc.Center = center;
  arc.Radius = radius;
  arc.StartAngle = startAngle;
  arc.StartPoint = ArcPoint(arc, startAngle);
  arc.EndPoint = end;
  arc.EndAngle = AngleAbout(end, center, tol);
  return arc;
}

TPolygonArc MakeArcFromPoint(bool clockwise, TPoint2D center, double radius, TPoint2D start,
                             double endAngle, double tol, int32_t id) {
  TPolygonArc arc;
  arc.Clockwise = clockwise ? 1 : 0;
  arc.Id = id;
  arc.Center = center;
  arc.Radius = radius;
  arc.StartPoint = start;
  arc.StartAngle = AngleAbout(start, center, tol);
  arc.EndAngle = endAngle;
  arc.EndPoint = ArcPoint(arc, endAngle);
  return arc;
}

}  // namespace varnest
