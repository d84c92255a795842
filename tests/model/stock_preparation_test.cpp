/*
 * Defines stocks through the engine's setters, checks the input, then prepares them. It then tests
 * what preparation leaves: an outline moved to the origin and turned counter-clockwise, a shrunk
 * usable circle, defects shifted with the stock, usability and the prepared extent. SameStock is
 * tested for the stock features it compares and ignores.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "varnest/engine/varnest2d.h"
#include "varnest/model/equality.h"
#include "varnest/model/input_check.h"
#include "varnest/model/stock_preparation.h"

namespace varnest {
namespace {

constexpr double kPrecision = 1e-6;

// Defines a polygon stock (kind 0) with no centre or radius. The stock's own index goes in the
// last argument, and each vertex's index goes in the last argument of SetStockVertex.
void DefinePolygonStock(TVarnest2D& engine, int32_t index,
                        std::initializer_list<std::pair<double, double>> vertices,
                        int32_t holes = 0, double margin = 0, int32_t priority = 0) {
  engine.SetStock(index, 0, static_cast<int32_t>(vertices.size()), 0, 0, 0, holes, margin, priority,
                  index);
  int32_t v = 0;
  for (const auto& [x, y] : vertices) {
    engine.SetStockVertex(index, v, x, y, v);
    ++v;
  }
}

// Each test runs the input check before any preparation; the reported errors are not looked at.
void Check(TVarnest2D& engine) {
  error_info info;
  CheckInput(engine.FParts, engine.FStocks, kPrecision, info);
}

TEST(PreparePolygonStock, ClockwiseStockEndsCounterClockwiseAtTheOrigin) {
  TVarnest2D engine;
  engine.set_NumberOfStockPieces(1);
  // These vertices run clockwise around a 100 x 50 box whose lower-left corner is (10, 20), so
  // preparation shifts everything by (-10, -20).
  DefinePolygonStock(engine, 0, {{10, 20}, {10, 70}, {110, 70}, {110, 20}}, 1);
  // A polygon defect with three vertices, value 4.5 and id 9, as checked below.
  engine.SetStockHole(0, 0, 0, 3, 0, 0, 0, 4.5, 9);
  engine.SetStockHoleVertex(0, 0, 0, 20, 30, 0);  // clockwise
  engine.SetStockHoleVertex(0, 0, 1, 20, 40, 0);
  engine.SetStockHoleVertex(0, 0, 2, 30, 30, 0);
  Check(engine);
  stock2d_any& stock = engine.FStocks[0];
  PreparePolygonStock(stock, kPrecision);
  const TOffsetPolygon& offset = *stock.FOffsetOutline;
  EXPECT_FALSE(offset.IsClockwise(kPrecision));
  EXPECT_EQ(offset.FMinX, 0);
  EXPECT_EQ(offset.FMinY, 0);
  EXPECT_EQ(offset.FMaxX, 100);
  EXPECT_EQ(offset.FMaxY, 50);
  // Recomputing the box on a copy confirms the stored box matches the moved vertices.
  TPolygon check = offset;
  check.ComputeBoundingBox(kPrecision);
  EXPECT_EQ(check.FMinX, 0);
  EXPECT_EQ(check.FMaxY, 50);
  // The defect moves with the outline and turns counter-clockwise; its stored
  // box keeps the defined position.
  const TTrueHole& defect = stock.FShiftedHoles[0];
  EXPECT_FALSE(defect.FShape.FPolygon->IsClockwise(kPrecision));
  TPolygon moved = *defect.FShape.FPolygon;
  moved.ComputeBoundingBox(kPrecision);
  // The defect's lower-left corner (20, 30) minus the shift (10, 20) gives (10, 10).
  EXPECT_EQ(moved.FMinX, 10);
  EXPECT_EQ(moved.FMinY, 10);
  EXPECT_EQ(defect.FShape.FMinX, 20);
  EXPECT_EQ(defect.FValue, 4.5);
  EXPECT_EQ(defect.FId, 9);
  // The unshifted hole keeps its defined width of 30 - 20 = 10.
  EXPECT_EQ(stock.FHoles[0].FShape.FWidth, 10);
  // The clockwise outline leaves a negative area until MakeAreasAbsolute gives 100 * 50 = 5000.
  EXPECT_LT(stock.FArea, 0);
  part2d_array_any parts;
  MakeAreasAbsolute(parts, engine.FStocks);
  EXPECT_EQ(stock.FArea, 5000);
  EXPECT_TRUE(IsUsableStock(stock));
  EXPECT_EQ(PreparedExtent(stock), 100);
}

TEST(PrepareCircleStock, MarginShrinksTheUsableCircle) {
  TVarnest2D engine;
  engine.set_NumberOfStockPieces(1);
  // A circle at (300, 400) with radius 100 and margin 5 gives a usable radius of 95. Its centre
  // moves to (95, 95), so its box is [0, 190].
  engine.SetStock(0, 1, 0, 300, 400, 100, 1, 5.0, 0, 0);
  // The defect shifts with the stock by 300 - 95 = 205 and 400 - 95 = 305, so its centre ends at
  // (105, 115).
  engine.SetStockHole(0, 0, 1, 0, 310, 420, 10, 0.0, 0);
  Check(engine);
  stock2d_any& stock = engine.FStocks[0];
  PrepareCircleStock(stock, kPrecision);
  const TOffsetCircle& circle = *stock.FOffsetCircle;
  EXPECT_EQ(circle.FRadius, 95);
  EXPECT_EQ(circle.FCenter.X, 95);
  EXPECT_EQ(circle.FCenter.Y, 95);
  EXPECT_EQ(circle.FMinX, 0);
  EXPECT_EQ(circle.FMaxX, 190);
  const TCircle& defect = *stock.FShiftedHoles[0].FShape.FCircle;
  EXPECT_EQ(defect.FCenter.X, 310 - 205);
  EXPECT_EQ(defect.FCenter.Y, 420 - 305);
  EXPECT_TRUE(IsUsableStock(stock));
  EXPECT_EQ(PreparedExtent(stock), 190);
}

TEST(IsUsableStock, DegenerateStocksAreSkipped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TVarnest2D engine;
  engine.set_NumberOfStockPieces(6);
  // A margin equal to the radius leaves a usable radius of zero.
  engine.SetStock(0, 1, 0, 0, 0, 5, 0, 5.0, 0, 0);            // margin eats the whole circle
  engine.SetStock(1, 1, 0, 0, 0, 5, 0, 7.0, 0, 1);            // and more
  engine.SetStock(2, 3, 0, 0, 0, 5, 0, 0.0, 0, 2);            // an unknown kind
  // The three vertices lie on one line, so the box has no height.
  DefinePolygonStock(engine, 3, {{0, 0}, {10, 0}, {20, 0}});  // no height
  DefinePolygonStock(engine, 4, {{0, 0}, {nan, 0}, {10, 10}});
  DefinePolygonStock(engine, 5, {{0, 0}, {10, 0}, {10, 10}}, 1);
  engine.SetStockHole(5, 0, 1, 0, nan, 5, 1, 0.0, 0);  // a defect that is not finite
  Check(engine);
  // PrepareStock handles every kind, and each degenerate stock ends unusable with an extent of
  // zero.
  for (int32_t i = 0; i < 6; ++i) {
    stock2d_any& stock = engine.FStocks[static_cast<size_t>(i)];
    PrepareStock(stock, kPrecision);
    EXPECT_FALSE(IsUsableStock(stock)) << i;
    EXPECT_EQ(PreparedExtent(stock), 0) << i;
  }
}

TEST(SameStock, ComparesWhatShapesTheGrid) {
  TVarnest2D engine;
  engine.set_NumberOfStockPieces(7);
  DefinePolygonStock(engine, 0, {{0, 0}, {10, 0}, {10, 10}});
  // The same triangle, started from another vertex, differs only in margin and priority and still
  // compares equal.
  DefinePolygonStock(engine, 1, {{10, 0}, {10, 10}, {0, 0}}, 0, 3.0, 5);  // margin, priority
  DefinePolygonStock(engine, 2, {{0, 0}, {10, 0}, {10, 11}});
  DefinePolygonStock(engine, 3, {{0, 0}, {10, 0}, {10, 10}}, 1);
  engine.SetStockHole(3, 0, 1, 0, 7, 3, 1, 0.0, 0);
  // Stocks 4 and 5 differ only in priority. Stock 6's margin of 3 leaves a usable radius of 17
  // instead of 18.
  engine.SetStock(4, 1, 0, 50, 50, 20, 0, 2.0, 0, 4);
  engine.SetStock(5, 1, 0, 50, 50, 20, 0, 2.0, 1, 5);
  engine.SetStock(6, 1, 0, 50, 50, 20, 0, 3.0, 0, 6);  // another margin
  Check(engine);
  const stock2d_array_any& s = engine.FStocks;
  EXPECT_TRUE(SameStock(s[0], s[1], kPrecision));  // a polygon ignores its margin
  EXPECT_FALSE(SameStock(s[0], s[2], kPrecision));
  EXPECT_FALSE(SameStock(s[0], s[3], kPrecision));
  EXPECT_TRUE(SameStock(s[4], s[5], kPrecision));
  EXPECT_FALSE(SameStock(s[4], s[6], kPrecision));  // the usable circles differ
  EXPECT_FALSE(SameStock(s[0], s[4], kPrecision));
}

}  // namespace
}  // namespace varnest
