/*
 * Checks that MarkPartsThatFitNoStock sets FFitsNoStock only for a part that fits no usable stock
 * box in any of its kept rotations. BoxesPart and CirclePart build parts that look already
 * prepared, and BoxStock and CircleStock build stocks that do the same, so only their boxes are
 * set. Each case runs on a one-part array against its own stock list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "varnest/model/stock_fit.h"

namespace varnest {
namespace {

// A prepared polygon part whose kept rotations have the given plain boxes.
part2d_any BoxesPart(std::vector<std::pair<double, double>> boxes) {
  part2d_any part;
  part.FShapeType = kShapePolygon;
  // The rotation count equals the number of outlines pushed below: one box per kept rotation.
  part.FNumberOfRotations = static_cast<int32_t>(boxes.size());
  for (const auto& [width, height] : boxes) {
    TPolygon outline;
    outline.FWidth = width;
    outline.FHeight = height;
    part.FRotatedOutlines.push_back(outline);
  }
  return part;
}

part2d_any CirclePart(double radius) {
  part2d_any part;
  part.FShapeType = kShapeCircle;
  part.FNumberOfRotations = 1;
  // A centre at (radius, radius) puts the circle's box at [0, 2 * radius] on both axes.
  part.FShiftedCircle = TCircle({radius, radius}, radius);
  return part;
}

// A prepared stock with the given usable box.
stock2d_any BoxStock(double width, double height) {
  stock2d_any stock;
  stock.FShapeType = kShapePolygon;
  TOffsetPolygon usable;
  usable.FWidth = width;
  usable.FHeight = height;
  stock.FOffsetOutline = usable;
  return stock;
}

stock2d_any CircleStock(double radius) {
  stock2d_any stock;
  stock.FShapeType = kShapeCircle;
  TOffsetCircle usable;
  // A circle stock offers a square box with sides 2 * radius: CircleStock(25) is 50 x 50, so the
  // 50 x 50 square still fits.
  usable.FWidth = usable.FHeight = 2.0 * radius;
  stock.FOffsetCircle = usable;
  return stock;
}

TEST(MarkPartsThatFitNoStock, OnlyPartsThatFitNowhereInAnyRotation) {
  constexpr double kPrecision = 1e-6;
  struct Case {
    const char* name;
    part2d_any part;
    stock2d_array_any stocks;
    bool fitsNoStock;
  };
  const stock2d_array_any sheets = {BoxStock(100, 50), BoxStock(60, 80)};
  // Sheets are 100 x 50 and 60 x 80. The 70 x 70 box is taller than 50 and wider than 60.
  // CirclePart(25) is 50 across, as tall as the first sheet. CirclePart(40.1) is 80.2 across, more
  // than either sheet's shorter side.
  const Case cases[] = {
      {"exactly as large as a sheet", BoxesPart({{100, 50}}), sheets, false},
      {"too wide for one sheet, fits the other", BoxesPart({{70, 40}}), sheets, false},
      {"beyond the sheets only by rounding", BoxesPart({{100 + 5e-5, 50}}), sheets, false},
      {"too tall for the wide sheet, too wide for the tall one", BoxesPart({{70, 70}}), sheets,
       true},
      {"fits only when turned", BoxesPart({{120, 10}, {10, 79}}), sheets, false},
      {"too long in every rotation", BoxesPart({{120, 10}, {10, 120}}), sheets, true},
      {"a circle as wide as a sheet is tall", CirclePart(25), sheets, false},
      {"a circle wider than every sheet", CirclePart(40.1), sheets, true},
      {"a square inside a circle stock's box", BoxesPart({{50, 50}}), {CircleStock(25)}, false},
      {"a side that is not a number", BoxesPart({{std::nan(""), 1e9}}), sheets, false},
      {"no usable stock at all", BoxesPart({{1e9, 1e9}}), {}, false},
      {"a part left out of the run", part2d_any(), sheets, false},
  };
  for (const Case& c : cases) {
    part2d_array_any parts = {c.part};
    MarkPartsThatFitNoStock(parts, c.stocks, kPrecision);
    EXPECT_EQ(parts[0].FFitsNoStock, c.fitsNoStock) << c.name;
  }
}

}  // namespace
}  // namespace varnest
