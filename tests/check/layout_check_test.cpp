// Hand-made layouts whose findings are known: overlaps, touching pieces,
// arcs of the stock, defects, usable and non-usable holes, bad geometry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

#include "check/layout_check.h"
#include "tests/check/sheets.h"

namespace varnest::check {
namespace {

using namespace sheets;

// One named layout with the findings it must give. Each Expected is a kind and two indices: piece
// positions for an overlap, the piece and the defect's position for kOnDefect, and -1 where no
// second (or first) thing applies.
struct Case {
  const char* name;
  Sheet sheet;
  std::vector<Expected> expected;
};

// Rect takes a corner, width and height, so Rect(20, 40, 10, 10) covers x 20..30 and y 40..50. The
// layouts pair a shared area that must be reported with a bare contact that must not. Traced:
// Rect(29.9, 49.9, ...) shares 0.1 x 0.1 = 0.01 with the first square and is reported, while a
// 1e-9 overlap is not.
std::vector<Case> Cases() {
  // A NaN coordinate gives the piece at position 2 of the bad-piece case, which must come out as
  // kBadPiece while its sound neighbours are still checked.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using K = FindingKind;
  return {
      {"overlapping squares",
       MakeSheet(PlainStock(), {Piece(Rect(20, 40, 10, 10), 0), Piece(Rect(25, 40, 10, 10), 1)}),
       {{K::kOverlap, 0, 1}}},
      {"overlap with a clockwise outline",
       MakeSheet(PlainStock(),
                 {Piece(Rect(20, 40, 10, 10), 0), Piece(ClockwiseRect(25, 40, 10, 10), 1)}),
       {{K::kOverlap, 0, 1}}},
      {"squares touching along an edge and at a corner",
       MakeSheet(PlainStock(),
                 {Piece(Rect(20, 40, 10, 10), 0), Piece(ClockwiseRect(30, 40, 10, 10), 1),
                  Piece(Rect(40, 50, 10, 10), 2)}),
       {}},
      {"touching circles, and a circle touching a square",
       MakeSheet(PlainStock(),
                 {Piece(Shape::Circle(50, 50, 5), 0), Piece(Shape::Circle(60, 50, 5), 1),
                  Piece(Rect(65, 40, 10, 20), 2)}),
       {}},
      {"overlap of rounding size is noise",
       MakeSheet(PlainStock(),
                 {Piece(Rect(20, 40, 10, 10), 0), Piece(Rect(30 - 1e-9, 40, 10, 10), 1)}),
       {}},
      {"overlap of one raster cell at a corner",
       MakeSheet(PlainStock(),
                 {Piece(Rect(20, 40, 10, 10), 0), Piece(Rect(29.9, 49.9, 10, 10), 1)}),
       {{K::kOverlap, 0, 1}}},
      {"the far piece of three overlaps only its neighbour",
       MakeSheet(PlainStock(), {Piece(Rect(100, 100, 10, 10), 0), Piece(Rect(0, 0, 10, 10), 1),
                                Piece(Rect(5, 5, 10, 10), 2)}),
       {{K::kOverlap, 1, 2}}},
      {"piece inside the notch of the stock's arc edge",
       MakeSheet(DemoStock(), {Piece(Rect(220, 145, 10, 10), 0)}),
       {{K::kOutsideStock, 0, -1}}},
      {"piece crossing the stock's arc notch",
       MakeSheet(DemoStock(), {Piece(Rect(205, 145, 20, 10), 0)}),
       {{K::kOutsideStock, 0, -1}}},
      {"piece in the bulge of the stock's arc edge, beyond its chord",
       MakeSheet(DemoStock(), {Piece(Rect(25, 75, 10, 10), 0)}),
       {}},
      {"piece whose corner lies on the stock's slanted edge within a few ulps",
       // A layout of the demo problem that once came out as wholly outside.
       MakeSheet(DemoStock(),
                 {Piece(Moved(Shape::Polygon({V(0, 0), V(20, 0), V(20, 10), V(10, 10), V(10, 20),
                                              V(0, 20)}),
                              23.691228745043105, 261.0962925005632),
                        0)}),
       {}},
      {"piece far outside the stock",
       MakeSheet(DemoStock(), {Piece(Rect(500, 500, 10, 10), 0)}),
       {{K::kOutsideStock, 0, -1}}},
      {"piece on a defect, another tangent to a defect",
       MakeSheet(DemoStock(), {Piece(Rect(155, 95, 10, 10), 0), Piece(Rect(180, 95, 10, 10), 1),
                               Piece(Shape::Circle(110, 225, 5), 2)}),
       {{K::kOnDefect, 0, 0}}},
      {"circle on the second defect",
       MakeSheet(DemoStock(), {Piece(Shape::Circle(110, 215, 10), 0)}),
       {{K::kOnDefect, 0, 1}}},
      {"piece inside a usable hole of another",
       MakeSheet(PlainStock(), {PartB(100, 100, true, 0), Piece(Shape::Circle(127, 144, 4), 1)}),
       {}},
      {"piece in the arc bulge of a usable hole",
       MakeSheet(PlainStock(), {PartB(100, 100, true, 0), Piece(Shape::Circle(140, 128, 2), 1)}),
       {}},
      {"piece inside a hole that may not receive pieces",
       MakeSheet(PlainStock(), {PartB(100, 100, false, 0), Piece(Shape::Circle(127, 144, 4), 1)}),
       {{K::kOverlap, 0, 1}}},
      {"piece sticking out of a usable hole",
       MakeSheet(PlainStock(), {PartB(100, 100, true, 0), Piece(Shape::Circle(120, 160, 4), 1)}),
       {{K::kOverlap, 0, 1}}},
      {"usable hole over a defect",
       [] {
         // The defect is the very circle that other cases fit inside the usable hole. Here that
         // hole covers it, so no kOnDefect finding is expected.
         Sheet sheet = MakeSheet(PlainStock(), {PartB(100, 100, true, 0)});
         sheet.stock.defects = {Hole{Shape::Circle(127, 144, 4), false, 0.0, 9}};
         return sheet;
       }(),
       {}},
      {"circle stock with a margin",
       [] {
         // Piece 0 reaches x = 94, at most about 94.02 from the centre. Piece 1 reaches x = 97 and
         // (97, 14), still inside the radius-100 outline but less than 5 from it. So only the
         // margin makes piece 1 outside.
         Stock stock;
         stock.outline = Shape::Circle(0, 0, 100);
         stock.margin = 5;
         return MakeSheet(stock, {Piece(Rect(90, -2, 4, 4), 0), Piece(Rect(92, 10, 5, 4), 1)});
       }(),
       {{K::kOutsideStock, 1, -1}}},
      {"pieces that cannot be rebuilt, next to sound ones",
       MakeSheet(PlainStock(),
                 {Piece(Rect(0, 0, 10, 10), 0),
                  Piece(Shape::Polygon({V(0, 0), V(20, 0), V(20, 10), V(10, -5), V(0, 10)}), 1),
                  Piece(Shape::Polygon({V(0, 0), V(nan, 0), V(0, 1)}), 2),
                  Piece(Shape::Circle(5, 5, 0), 3), Piece(Rect(5, 5, 10, 10), 4)}),
       {{K::kBadPiece, 1, -1}, {K::kBadPiece, 2, -1}, {K::kBadPiece, 3, -1}, {K::kOverlap, 0, 4}}},
      {"circle stock given as one vertex and a full turn, a piece inside and one across",
       // Its vertices have no extent; its size, which scales the tolerances,
       // is its circle's (found by the fuzzer: the stock could not be rebuilt).
       MakeSheet(
           [] {
             Stock stock;
             stock.outline = Shape::Polygon({Arc(100, 0, 0, 0, false)});
             return stock;
           }(),
           {Piece(Rect(-10, -10, 20, 20), 0), Piece(Rect(95, -5, 10, 10), 1)}),
       {{K::kOutsideStock, 1, -1}}},
      {"stock that cannot be rebuilt",
       [] {
         Stock stock;
         // Two vertices enclose no area. The stock is reported once with both indices -1, and the
         // piece on it gets no finding of its own.
         stock.outline = Shape::Polygon({V(0, 0), V(10, 0)});
         return MakeSheet(stock, {Piece(Rect(0, 0, 1, 1), 0)});
       }(),
       {{K::kBadStock, -1, -1}}},
      {"circle stock eaten by its margin",
       [] {
         Stock stock;
         stock.outline = Shape::Circle(0, 0, 10);
         // A margin equal to the radius leaves nothing of the circle, which is reported as a bad
         // stock rather than the piece being outside.
         stock.margin = 10;
         return MakeSheet(stock, {Piece(Rect(0, 0, 1, 1), 0)});
       }(),
       {{K::kBadStock, -1, -1}}},
  };
}

// Every case is checked as sheet 0, and every finding must also give a non-empty description when
// looked up among the one sheet.
TEST(LayoutCheck, KnownLayouts) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<Expected> expected = c.expected;
    // Sorting makes the result independent of the order the expected findings are written in
    // Cases.
    std::sort(expected.begin(), expected.end());
    const std::vector<Finding> findings = CheckSheet(c.sheet, 0);
    EXPECT_EQ(Kinds(findings), expected);
    for (const Finding& f : findings) {
      EXPECT_FALSE(Describe(f, {c.sheet}).empty());
    }
  }
}

// The squares share x 25..30 and y 42..50, so 5 x 8 = 40. The index 4 passed in must come back on
// the finding unchanged.
TEST(LayoutCheck, OverlapAreaIsTheSharedArea) {
  const Sheet sheet =
      MakeSheet(PlainStock(), {Piece(Rect(20, 40, 10, 10), 0), Piece(Rect(25, 42, 10, 10), 1)});
  const std::vector<Finding> findings = CheckSheet(sheet, 4);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].sheet, 4);
  EXPECT_NEAR(findings[0].area, 40.0, 1e-9);

  // A circle of radius 4 wholly inside a hole that may not receive it: the
  // whole circle is shared, less at most its flattening (chord tolerance x
  // perimeter).
  const Sheet holed =
      MakeSheet(PlainStock(), {PartB(100, 100, false, 0), Piece(Shape::Circle(127, 144, 4), 1)});
  const std::vector<Finding> inHole = CheckSheet(holed, 0);
  ASSERT_EQ(inHole.size(), 1u);
  // The expected value is the disc's area, 16π ≈ 50.27.
  EXPECT_NEAR(inHole[0].area, 16.0 * 3.141592653589793, 1e-5 * 300 * 8 * 3.141592653589793);
}

// The text is matched only by substrings, so the wording around the sheet index, the piece ids and
// the defect and stock names may change.
TEST(LayoutCheck, DescriptionNamesSheetPiecesIdsAndDefects) {
  const Sheet overlap =
      MakeSheet(PlainStock(), {Piece(Rect(20, 40, 10, 10), 0), Piece(Rect(25, 40, 10, 10), 1)});
  const std::vector<Finding> a = CheckSheet(overlap, 0);
  ASSERT_EQ(a.size(), 1u);
  const std::string text = Describe(a[0], {overlap});
  EXPECT_NE(text.find("sheet 0"), std::string::npos) << text;
  EXPECT_NE(text.find("id 100"), std::string::npos) << text;
  EXPECT_NE(text.find("id 101"), std::string::npos) << text;

  // This is the same piece that lies on defect 0 of the demo stock in the known layouts.
  const Sheet defect = MakeSheet(DemoStock(), {Piece(Rect(155, 95, 10, 10), 0)});
  const std::vector<Finding> b = CheckSheet(defect, 0);
  ASSERT_EQ(b.size(), 1u);
  const std::string onDefect = Describe(b[0], {defect});
  EXPECT_NE(onDefect.find("defect 0 (id 60)"), std::string::npos) << onDefect;
  EXPECT_NE(onDefect.find("stock 0 (id 50)"), std::string::npos) << onDefect;
}

TEST(LayoutCheck, SheetsAreCheckedApart) {
  // The same square on two sheets is no overlap; each sheet's findings carry
  // its own index.
  const Sheet one = MakeSheet(PlainStock(), {Piece(Rect(20, 40, 10, 10), 0)});
  const Sheet two =
      MakeSheet(PlainStock(), {Piece(Rect(20, 40, 10, 10), 0), Piece(Rect(500, 40, 10, 10), 1)});
  // CheckLayout numbers the sheets by their position in the list. The second sheet's piece at x =
  // 500 is the only fault, so the one finding must carry sheet 1.
  const std::vector<Finding> findings = CheckLayout({one, two});
  EXPECT_EQ(Kinds(findings), (std::vector<Expected>{{FindingKind::kOutsideStock, 1, -1}}));
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].sheet, 1);
}

// Random squares and circles, each inside its own cell of a grid and
// touching the cell's left and bottom walls (squares span the whole width, so
// neighbouring squares touch): a valid layout whatever the draw. Moving one
// piece by a whole cell to the right makes it overlap its right neighbour,
// which holds the same bottom-left corner region, and nothing else.
TEST(LayoutCheck, RandomCellLayouts) {
  for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Fractions from 0.3 to 1 keep squares 6 to 20 high and radii 3 to 10, so every piece stays
    // inside its 20 x 20 cell.
    std::uniform_real_distribution<double> fraction(0.3, 1.0);
    std::bernoulli_distribution square(0.5);
    const double cell = 20.0;
    const int32_t columns = 10, rows = 10;
    std::vector<PlacedPiece> pieces;
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        const double x = c * cell, y = r * cell;
        const int32_t id = static_cast<int32_t>(pieces.size());
        if (square(random)) {
          // The square is as wide as the cell, so it touches the squares in the cells to its left
          // and right without overlapping them.
          pieces.push_back(Piece(Rect(x, y, cell, cell * fraction(random)), id));
        } else {
          const double radius = 0.5 * cell * fraction(random);
          // The centre lies one radius from the cell's left and bottom walls, so the circle is
          // tangent to both.
          pieces.push_back(Piece(Shape::Circle(x + radius, y + radius, radius), id));
        }
      }
    }
    Sheet sheet = MakeSheet(PlainStock(), pieces);
    // The stock is exactly the 200 x 200 grid, so pieces in the outer cells touch its boundary
    // without crossing it.
    sheet.stock.outline = Rect(0, 0, columns * cell, rows * cell);
    EXPECT_TRUE(CheckSheet(sheet, 0).empty());

    // Columns stop at columns - 2 so that the moved piece always has a right neighbour in the same
    // row.
    std::uniform_int_distribution<int32_t> column(0, columns - 2), row(0, rows - 1);
    // Pieces were pushed row by row, so the index is column + 10 x row. For example, column 3 and
    // row 5 give 53, and its neighbour is 54.
    const int32_t moved = column(random) + columns * row(random);
    PlacedPiece& piece = sheet.pieces[static_cast<size_t>(moved)];
    // Shifted one cell, the piece shares its new cell's bottom-left corner with the neighbour
    // there, so they overlap. A full-width square only touches the piece beyond.
    piece.outline = Moved(piece.outline, cell, 0.0);
    EXPECT_EQ(Kinds(CheckSheet(sheet, 0)),
              (std::vector<Expected>{{FindingKind::kOverlap, moved, moved + 1}}));
  }
}

}  // namespace
}  // namespace varnest::check
