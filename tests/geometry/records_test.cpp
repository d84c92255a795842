/*
 * Checks how TPolygon, the offset records and TBaseShape behave as values: sizing by vertex count,
 * copying, self-assignment, Clear, and conversion from plain shapes. A shared triangle fixture has
 * non-default ids, an arc marker and a filled box, so each test can tell which fields a copy or
 * Clear carries over and which it resets.
 */
#include <gtest/gtest.h>

#include "varnest/geometry/base_shape.h"
#include "varnest/geometry/circle.h"
#include "varnest/geometry/polygon.h"

namespace varnest {
namespace {

// Every value differs from a default so a copy is visible. The area of 6 is half of legs 4 by 3,
// while FMinY stays zero.
TPolygon Triangle() {
  TPolygon p(3);
  p.FVertices[0] = {10, 0.0, 0.0};
  p.FVertices[1] = {11, 4.0, 0.0};
  p.FVertices[2] = {12, 0.0, 3.0};
  p.FArcs[1].IsArc = 1;
  p.FArcs[1].Center = {2.0, 2.0};
  p.FArcs[1].Id = 5;
  p.FArea = 6.0;
  p.FMinX = 0.0;
  p.FMaxX = 4.0;
  p.FMaxY = 3.0;
  p.FWidth = 4.0;
  p.FHeight = 3.0;
  return p;
}

TEST(Polygon, ConstructionWithCountGivesZeroedStraightEdges) {
  TPolygon p(4);
  ASSERT_EQ(p.NumberOfVertices(), 4);
  ASSERT_EQ(p.FArcs.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.FVertices[i].X, 0.0);
    EXPECT_EQ(p.FVertices[i].Id, 0);
    EXPECT_EQ(p.FArcs[i].IsArc, 0);
  }
  // A negative count gives an empty polygon, with no error.
  EXPECT_EQ(TPolygon(-3).NumberOfVertices(), 0);
}

TEST(Polygon, CopyTakesEverythingAndSelfAssignmentDoesNothing) {
  const TPolygon source = Triangle();
  TPolygon target(7);
  target = source;
  EXPECT_EQ(target.NumberOfVertices(), 3);
  EXPECT_EQ(target.FVertices[2].Id, 12);
  EXPECT_EQ(target.FArcs[1].Center.Y, 2.0);
  EXPECT_EQ(target.FArea, 6.0);
  EXPECT_EQ(target.FWidth, 4.0);

  // Assigning through a reference to itself must leave vertices and arcs intact.
  TPolygon& alias = target;
  target = alias;
  EXPECT_EQ(target.NumberOfVertices(), 3);
  EXPECT_EQ(target.FArcs[1].Id, 5);

  target = TPolygon();
  EXPECT_EQ(target.NumberOfVertices(), 0);
  EXPECT_TRUE(target.FArcs.empty());
}

TEST(Polygon, ClearDropsArraysAndSize) {
  TPolygon p = Triangle();
  p.Clear();
  EXPECT_EQ(p.NumberOfVertices(), 0);
  EXPECT_TRUE(p.FArcs.empty());
  EXPECT_EQ(p.FWidth, 0.0);
  EXPECT_EQ(p.FHeight, 0.0);
  EXPECT_EQ(p.FMaxX, 4.0);  // the rest of the box stays
}

TEST(OffsetRecords, ConversionFromAPlainShapeLeavesTheOuterBoxUnknown) {
  TOffsetPolygon offset;
  offset.FOuterMinX = -1.0;
  offset.FOuterMaxY = 9.0;
  TOffsetPolygon other;
  other = offset;
  EXPECT_EQ(other.FOuterMinX, -1.0);
  EXPECT_EQ(other.FOuterMaxY, 9.0);

  // The outer box fields set earlier are replaced by zeros, because conversion from a plain
  // polygon has no outer box to copy.
  other = TOffsetPolygon(Triangle());
  EXPECT_EQ(other.NumberOfVertices(), 3);
  EXPECT_EQ(other.FArea, 6.0);
  EXPECT_EQ(other.FOuterMinX, 0.0);
  EXPECT_EQ(other.FOuterMaxY, 0.0);

  TCircle circle({5.0, 6.0}, 7.0);
  circle.FMaxX = 12.0;
  // The circle conversion likewise keeps the radius and box but zeroes the outer box.
  const TOffsetCircle grown(circle);
  EXPECT_EQ(grown.FRadius, 7.0);
  EXPECT_EQ(grown.FMaxX, 12.0);
  EXPECT_EQ(grown.FOuterMaxX, 0.0);
}

TEST(BaseShape, CopyIsDeepAndClearDropsBothShapes) {
  TBaseShape source;
  source.FShapeType = 1;
  source.FCircle = TCircle({1.0, 1.0}, 2.0);
  source.FWidth = 4.0;

  TBaseShape target;
  target.FPolygon = Triangle();
  target = source;
  EXPECT_EQ(target.FShapeType, 1);
  ASSERT_TRUE(target.FCircle.has_value());
  EXPECT_FALSE(target.FPolygon.has_value());
  // Changing the target's radius must not reach the source.
  target.FCircle->FRadius = 5.0;
  EXPECT_EQ(source.FCircle->FRadius, 2.0);  // nothing is shared

  source.FPolygon = Triangle();
  // Clear resets the type and both optionals but keeps the box fields.
  source.Clear();
  EXPECT_EQ(source.FShapeType, 0);
  EXPECT_FALSE(source.FCircle || source.FPolygon);
  EXPECT_EQ(source.FWidth, 4.0);  // the box stays
}

}  // namespace
}  // namespace varnest
