/*
 * Tests the arc helpers (angle of a point on a circle, sweep, whether an angle lies on an arc,
 * bounding box, lowest point, segment area, rotation and the arc constructors) against hand-worked
 * cases and against atan2 or dense sampling. Arcs are built through the local Arc helper, which
 * fills in what the angle constructor leaves unset. The randomised tests use fixed seeds and print
 * the seed and case index on failure, so a failing case can be replayed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/fixtures/shape_corpus.h"
#include "varnest/geometry/arc_primitives.h"
#include "varnest/geometry/fuzzy.h"

namespace varnest {
namespace {

using corpus::kPrecision;

// MakeArcFromAngles does not compute SweepAngle (ArcConstructors checks that it stays 0), so this
// helper sets IsArc and computes the sweep; without that, the sampling and lowest-point tests
// would see a zero sweep.
TPolygonArc Arc(bool clockwise, TPoint2D center, double radius, double start, double end) {
  TPolygonArc arc = MakeArcFromAngles(clockwise, center, radius, start, end, 0);
  arc.IsArc = 1;
  ComputeSweep(arc, kPrecision);
  return arc;
}

TEST(AngleOnCircle, AxisPointsAndClamping) {
  struct Case {
    TPoint2D p;
    double radius;
    double expected;
  };
  // Expected angles lie in [0, 360). The two diagonal cases check that the signs of both
  // coordinates pick the quadrant: (sqrt 0.5, -sqrt 0.5) must give 315, not 45.
  const Case cases[] = {
      {{1, 0}, 1, 0},
      {{0, 1}, 1, 90},
      {{-1, 0}, 1, 180},
      {{0, -1}, 1, 270},
      {{0, 1.0000001}, 1, 90},  // sine ratio a little above 1: clamped
      {{0, -1.0000001}, 1, 270},
      {{-1.0000001, 0}, 1, 180},
      {{std::sqrt(0.5), -std::sqrt(0.5)}, 1, 315},
      {{-std::sqrt(0.5), -std::sqrt(0.5)}, 1, 225},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AngleOnCircle(c.p, {0, 0}, c.radius, kPrecision), c.expected, 1e-9)
        << c.p.X << "," << c.p.Y;
  }
}

// Ratios within the tolerance of +-1 are not snapped onto the axis: a point
// 0.05 degree right of the top keeps its angle (snapping would give 90 and
// turn edges by up to 0.08 degree).
TEST(AngleOnCircle, DirectionsNearAnAxisKeepTheirAngle) {
  // These angles lie within 0.05 degree on either side of each axis, including both sides of the
  // 0/360 seam (0.03 and 359.96).
  for (double angle : {89.95, 89.999, 270.05, 269.97, 0.03, 359.96, 179.98, 180.04}) {
    const double a = DegreesToRadians(angle);
    // A radius of 3 makes the ratio relative to the radius, so an absolute coordinate near 1 is
    // not enough to pass.
    const TPoint2D p{3.0 * std::cos(a), 3.0 * std::sin(a)};
    EXPECT_NEAR(AngleOnCircle(p, {0, 0}, 3.0, kPrecision), angle, 1e-6) << angle;
  }
}

TEST(AngleOnCircle, ZeroRadiusGivesZeroInsteadOfDividing) {
  // The point sits on the centre with radius 0, and the expected result is exactly 0 rather than
  // NaN.
  EXPECT_EQ(AngleOnCircle({5, 5}, {5, 5}, 0.0, kPrecision), 0.0);
  EXPECT_EQ(AngleAbout({5, 5}, {5, 5}, kPrecision), 0.0);
}

TEST(AngleOnCircle, AgreesWithAtan2OnRandomPoints) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-100, 100);
  for (int i = 0; i < 2000; ++i) {
    const TPoint2D p{u(rng), u(rng)};
    const TPoint2D c{u(rng), u(rng)};
    double expected = RadiansToDegrees(std::atan2(p.Y - c.Y, p.X - c.X));
    // atan2 gives (-180, 180]; adding 360 maps negatives into the [0, 360) range, for example -30
    // becomes 330.
    if (expected < 0) expected += 360.0;
    double got = AngleAbout(p, c, kPrecision);
    // Just below the positive x axis both 0 and 360 describe the direction.
    if (got - expected > 180) got -= 360;
    // For example, expected 359.9999999 against got 0.0000001: the difference exceeds 180, so got
    // becomes 360.0000001 and compares within tolerance.
    if (expected - got > 180) got += 360;
    ASSERT_NEAR(got, expected, 1e-6) << "seed 11, case " << i;
  }
}

TEST(ComputeSweep, DirectionsAndFullCircle) {
  struct Case {
    bool clockwise;
    double start, end, sweep;
  };
  // Counter-clockwise 350 to 10 passes 0 and sweeps 20; the same ends clockwise take the long way,
  // 340. Equal start and end give a full 360, never 0.
  const Case cases[] = {
      {false, 350, 10, 20}, {true, 10, 350, 20}, {false, 10, 350, 340}, {true, 350, 10, 340},
      {false, 90, 90, 360}, {true, 90, 90, 360}, {false, 0, 180, 180},  {true, 270, 0, 270},
  };
  for (const Case& c : cases) {
    TPolygonArc arc;
    arc.Clockwise = c.clockwise ? 1 : 0;
    arc.StartAngle = c.start;
    arc.EndAngle = c.end;
    ComputeSweep(arc, kPrecision);
    EXPECT_DOUBLE_EQ(arc.SweepAngle, c.sweep) << c.start << "->" << c.end << " cw " << c.clockwise;
  }
  // Any non-zero Clockwise means clockwise.
  TPolygonArc arc;
  // Clockwise clockwise from 10 to 350 passes 0, so the expected sweep is 20, the same as for
  // Clockwise = 1.
  arc.Clockwise = 7;
  arc.StartAngle = 10;
  arc.EndAngle = 350;
  ComputeSweep(arc, kPrecision);
  EXPECT_DOUBLE_EQ(arc.SweepAngle, 20);
}

TEST(AngleTravelled, NeverZero) {
  EXPECT_DOUBLE_EQ(AngleTravelled(90, 90, false, kPrecision), 360);
  EXPECT_DOUBLE_EQ(AngleTravelled(90, 90, true, kPrecision), 360);
  EXPECT_DOUBLE_EQ(AngleTravelled(350, 10, false, kPrecision), 20);
  EXPECT_DOUBLE_EQ(AngleTravelled(10, 350, true, kPrecision), 20);
  EXPECT_DOUBLE_EQ(AngleTravelled(10, 350, false, kPrecision), 340);
}

TEST(IsAngleOnArc, WrapAroundZero) {
  TPolygonArc ccw;
  ccw.Clockwise = 0;
  EXPECT_TRUE(IsAngleOnArc(ccw, 350, 10, 0, kPrecision));
  EXPECT_TRUE(IsAngleOnArc(ccw, 350, 10, 355, kPrecision));
  EXPECT_FALSE(IsAngleOnArc(ccw, 350, 10, 180, kPrecision));
  EXPECT_TRUE(IsAngleOnArc(ccw, 10, 20, 10, kPrecision));  // bounds included
  EXPECT_FALSE(IsAngleOnArc(ccw, 10, 20, 21, kPrecision));
  TPolygonArc cw;
  cw.Clockwise = 1;
  EXPECT_TRUE(IsAngleOnArc(cw, 10, 350, 0, kPrecision));
  EXPECT_FALSE(IsAngleOnArc(cw, 10, 350, 180, kPrecision));
  // The arc only supplies the direction; start and end are passed separately. Clockwise from 90
  // down to 45 covers 60 but not 100.
  EXPECT_TRUE(IsAngleOnArc(cw, 90, 45, 60, kPrecision));
  EXPECT_FALSE(IsAngleOnArc(cw, 90, 45, 100, kPrecision));
  // Equal start and end: the full circle.
  EXPECT_TRUE(IsAngleOnArc(ccw, 30, 30, 200, kPrecision));
  EXPECT_TRUE(IsAngleOnArc(cw, 30, 30, 200, kPrecision));
}

// From (1,0) at 0 degrees to (0,1) at 90 degrees. Counter-clockwise this is the quarter in the
// first quadrant, with box [0,1] x [0,1]. Clockwise it runs down through 270 and 180, reaching x =
// -1 and y = -1.
TEST(ArcBoundingBox, QuarterAndThreeQuarters) {
  const TPoint2D p{1, 0}, q{0, 1};
  double minX, minY, maxX, maxY;
  TPolygonArc ccw = MakeArcFromPoints(false, {0, 0}, p, q, kPrecision, 0);
  ArcBoundingBox(ccw, p, q, kPrecision, minX, minY, maxX, maxY);
  EXPECT_NEAR(minX, 0, 1e-12);
  EXPECT_NEAR(minY, 0, 1e-12);
  EXPECT_NEAR(maxX, 1, 1e-12);
  EXPECT_NEAR(maxY, 1, 1e-12);
  TPolygonArc cw = MakeArcFromPoints(true, {0, 0}, p, q, kPrecision, 0);
  EXPECT_NEAR(cw.SweepAngle, 270, 1e-9);
  ArcBoundingBox(cw, p, q, kPrecision, minX, minY, maxX, maxY);
  EXPECT_NEAR(minX, -1, 1e-12);
  EXPECT_NEAR(minY, -1, 1e-12);
  EXPECT_NEAR(maxX, 1, 1e-12);
  EXPECT_NEAR(maxY, 1, 1e-12);
}

// The box of random arcs against the box of densely sampled points.
TEST(ArcBoundingBox, MatchesSampledArcs) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> angle(0, 360);
  std::uniform_real_distribution<double> radius(0.5, 30);
  for (int i = 0; i < 1000; ++i) {
    const bool clockwise = (i % 2) == 1;
    const TPoint2D c{3, -2};
    const double r = radius(rng);
    TPolygonArc arc = Arc(clockwise, c, r, angle(rng), angle(rng));
    double minX, minY, maxX, maxY;
    ArcBoundingBox(arc, arc.StartPoint, arc.EndPoint, kPrecision, minX, minY, maxX, maxY);
    double sMinX = 1e300, sMinY = 1e300, sMaxX = -1e300, sMaxY = -1e300;
    // SweepAngle is positive either way, so the sign of the direction picks which way the samples
    // walk from StartAngle.
    const double direction = clockwise ? -1 : 1;
    // There are 3601 samples including both end points. For a full sweep the step is 0.1 degree,
    // so an extreme lies at most 0.05 degree from a sample.
    for (int k = 0; k <= 3600; ++k) {
      const TPoint2D p = ArcPoint(arc, arc.StartAngle + direction * arc.SweepAngle * k / 3600.0);
      sMinX = std::min(sMinX, p.X);
      sMinY = std::min(sMinY, p.Y);
      sMaxX = std::max(sMaxX, p.X);
      sMaxY = std::max(sMaxY, p.Y);
    }
    // Sampling reaches an extreme to within r (1 - cos(0.05 degree)) or so.
    const double slack = r * 1e-6 + 1e-9;
    ASSERT_NEAR(minX, sMinX, slack) << "seed 5, case " << i;
    ASSERT_NEAR(minY, sMinY, slack) << "seed 5, case " << i;
    ASSERT_NEAR(maxX, sMaxX, slack) << "seed 5, case " << i;
    ASSERT_NEAR(maxY, sMaxY, slack) << "seed 5, case " << i;
  }
}

TEST(ArcLowestPoint, BottomOfCircleOrEndHeight) {
  TPoint2D point;
  double angle = 0;
  bool atEnd = true;
  // Counter-clockwise from 180 to 0 runs through 270, so the lowest point is the circle's bottom
  // (0, -1). It is reported with angle 270 and not as an end.
  const TPolygonArc lower = Arc(false, {0, 0}, 1, 180, 0);  // through 270
  ArcLowestPoint(lower, lower.StartPoint, lower.EndPoint, point, angle, atEnd, kPrecision);
  EXPECT_NEAR(point.X, 0, 1e-12);
  EXPECT_NEAR(point.Y, -1, 1e-12);
  EXPECT_EQ(angle, 270);
  EXPECT_FALSE(atEnd);

  // On the upper half, both ends at height 0 are lowest, and atEnd is set; point and angle are not
  // checked here.
  const TPolygonArc upper = Arc(false, {0, 0}, 1, 0, 180);
  ArcLowestPoint(upper, upper.StartPoint, upper.EndPoint, point, angle, atEnd, kPrecision);
  EXPECT_TRUE(atEnd);

  // Clockwise from 300 down to 200 passes 270.
  const TPolygonArc cw = Arc(true, {5, 5}, 2, 300, 200);
  ArcLowestPoint(cw, cw.StartPoint, cw.EndPoint, point, angle, atEnd, kPrecision);
  EXPECT_NEAR(point.Y, 3, 1e-12);
  EXPECT_EQ(angle, 270);
  EXPECT_FALSE(atEnd);

  // A rising arc whose start is lowest: the start vertex with its angle.
  const TPolygonArc rising = Arc(false, {0, 0}, 1, 300, 30);
  ArcLowestPoint(rising, rising.StartPoint, rising.EndPoint, point, angle, atEnd, kPrecision);
  EXPECT_NEAR(point.Y, rising.StartPoint.Y, 1e-12);
  EXPECT_NEAR(angle, 300, 1e-12);
  EXPECT_FALSE(atEnd);
}

TEST(SegmentArea, HalfAndFullCircle) {
  // A half circle's chord passes through the centre, so the segment is half the disc, pi / 2.
  // Equal angles with radius 2 give the whole disc, 4 pi.
  EXPECT_NEAR(SegmentArea(Arc(false, {0, 0}, 1, 0, 180)), kPi / 2, 1e-12);
  EXPECT_NEAR(SegmentArea(Arc(false, {0, 0}, 2, 10, 10)), 4 * kPi, 1e-12);
}

TEST(RotatePoint, QuarterTurn) {
  // Rotating (2,1) about (1,1) by +90 gives (1,2), so the angle is in degrees and positive is
  // counter-clockwise.
  const TPoint2D p = RotatePoint({2, 1}, {1, 1}, 90);
  EXPECT_NEAR(p.X, 1, 1e-12);
  EXPECT_NEAR(p.Y, 2, 1e-12);
}

TEST(ArcConstructors, DeriveTheMissingFields) {
  // The radius comes from the distance from centre to start, 2. The angles are 90 at (0,2) and 0
  // at (2,0), and the clockwise sweep is 90. The last argument becomes Id.
  const TPolygonArc a = MakeArcFromPoints(true, {0, 0}, {0, 2}, {2, 0}, kPrecision, 9);
  EXPECT_EQ(a.IsArc, 0);  // left to the caller
  EXPECT_EQ(a.Clockwise, 1);
  EXPECT_EQ(a.Id, 9);
  EXPECT_DOUBLE_EQ(a.Radius, 2);
  EXPECT_NEAR(a.StartAngle, 90, 1e-12);
  EXPECT_NEAR(a.EndAngle, 0, 1e-12);
  EXPECT_NEAR(a.SweepAngle, 90, 1e-12);

  // With centre (1,1) and radius 2, angle 0 gives the start (3,1) and angle 90 gives the end
  // (1,3).
  const TPolygonArc b = MakeArcFromAngles(false, {1, 1}, 2, 0, 90, 3);
  EXPECT_NEAR(b.StartPoint.X, 3, 1e-12);
  EXPECT_NEAR(b.EndPoint.Y, 3, 1e-12);
  EXPECT_EQ(b.SweepAngle, 0);  // not computed

  // The end point (0,-5) lies off the unit circle; only its direction from the centre is used,
  // giving 270. The start angle 180 gives (-1,0).
  const TPolygonArc c = MakeArcToPoint(false, {0, 0}, 1, 180, {0, -5}, kPrecision, 0);
  EXPECT_NEAR(c.StartPoint.X, -1, 1e-12);
  EXPECT_NEAR(c.EndAngle, 270, 1e-12);

  // The start angle comes from the off-circle point (0,4), giving 90. The end point comes from the
  // angle 0 on the unit circle, giving (1,0).
  const TPolygonArc d = MakeArcFromPoint(true, {0, 0}, 1, {0, 4}, 0, kPrecision, 0);
  EXPECT_NEAR(d.StartAngle, 90, 1e-12);
  EXPECT_NEAR(d.EndPoint.X, 1, 1e-12);
}

}  // namespace
}  // namespace varnest
