// The options a cutting job is given in: spacing and margin, measured by the
// independent check on sheets and parts with arcs and circles, and as many
// sheets as the parts need.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/flatten.h"
#include "check/layout_check.h"
#include "cli/demo_problem.h"
#include "cli/job_gaps.h"
#include "cli/nest_run.h"
#include "fixtures/problem_entries.h"
#include "fixtures/shapes.h"

namespace varnest::cli {
namespace {

using fixtures::ArcFrom;
using fixtures::Circle;
using fixtures::Part;
using fixtures::Polygon;
using fixtures::Rect;
using fixtures::Stock;
using fixtures::V;

constexpr double kResolution = 0.25;

bool Has(const std::vector<check::Finding>& findings, check::FindingKind kind) {
  for (const check::Finding& finding : findings) {
    if (finding.kind == kind) return true;
  }
  return false;
}

// A sheet whose right side bulges as a half circle, with a round defect and
// an arc-edged one; round parts, arc-edged parts and frames whose usable
// hole takes small squares.
Problem ArcJob(double spacing, double margin) {
  Problem problem;
  problem.parameters.resolution = kResolution;
  problem.parameters.level = 2;
  problem.parameters.spacing = spacing;
  problem.parameters.margin = margin;
  StockEntry sheet = Stock(
      Polygon({V(0, 0), ArcFrom(120, 0, 120, 40), V(120, 80), V(0, 80)}),
      {Circle(60, 40, 6), Polygon({V(20, 50), V(30, 50), ArcFrom(30, 52, 25, 52), V(20, 52)})});
  problem.stocks.push_back(sheet);
  problem.parts.push_back(Part(Circle(5, 5, 5), 8));
  problem.parts.push_back(Part(Polygon({V(0, 0), ArcFrom(12, 0, 12, 4), V(12, 8), V(0, 8)}), 6));
  PartEntry frame = Part(Rect(0, 0, 30, 30), 2);
  frame.holes.push_back({Rect(5, 5, 25, 25), true, 0.0, 0});
  problem.parts.push_back(frame);
  problem.parts.push_back(Part(Rect(0, 0, 4, 4), 10));
  return problem;
}

// Every gap is kept, and none is much wider than asked: a gap one and a
// half strips wider already fails somewhere, because the search packs parts
// against each other and against the sheet. A margin below half the spacing
// comes out as half the spacing.
TEST(JobGaps, SpacingAndMarginAreKeptOnArcsAndCirclesAndNoWider) {
  const struct { double spacing, margin; } cases[] = {{2, 5}, {3, 0}, {0, 4}, {4, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("spacing " + std::to_string(c.spacing) + ", margin " + std::to_string(c.margin));
    const Problem problem = ArcJob(c.spacing, c.margin);
    const Layout layout = RunProblem(problem, {});
    ASSERT_EQ(layout.sheets.size(), 1u);
    ASSERT_GE(layout.sheets[0].pieces.size(), 10u);
    // The layout holds the sheet as given, not the one the engine was handed.
    EXPECT_EQ(layout.sheets[0].stock.defects.size(), 2u);
    EXPECT_EQ(layout.sheets[0].stock.outline.vertices.size(), 4u);

    check::CheckOptions options = check::OptionsForCutter(0.0, 0, kResolution);
    options.gaps = JobClearances(c.spacing, c.margin);
    for (const check::Finding& finding : check::CheckLayout(layout.sheets, options)) {
      ADD_FAILURE() << check::Describe(finding, layout.sheets);
    }
    const double wider = 1.5 * kResolution;
    if (c.spacing > 0.0) {
      options.gaps = JobClearances(c.spacing + wider, c.margin);
      EXPECT_TRUE(Has(check::CheckLayout(layout.sheets, options), check::FindingKind::kTooClose));
    }
    const double edge = std::max(c.margin, c.spacing / 2.0);
    options.gaps = JobClearances(c.spacing, edge);
    EXPECT_TRUE(check::CheckLayout(layout.sheets, options).empty());
    options.gaps = JobClearances(c.spacing, edge + wider);
    EXPECT_TRUE(
        Has(check::CheckLayout(layout.sheets, options), check::FindingKind::kNearStockEdge));
  }
}

// The demo sheet narrows to a notch at (100, 100). Growing the sheet to meet
// a margin below half the spacing would fill the notch, and parts reached
// into it; the margin comes out as half the spacing instead.
TEST(JobGaps, AMarginBelowHalfTheSpacingKeepsPartsOutOfNarrowNotches) {
  Problem problem = DemoProblem();
  problem.parameters.cutterDiameter.reset();
  problem.parameters.cutterType.reset();
  problem.parameters.spacing = 2.0;
  problem.parameters.margin = 0.0;
  problem.parameters.level = 10;
  const Layout layout = RunProblem(problem, {});
  ASSERT_EQ(layout.sheets.size(), 1u);
  check::CheckOptions options = check::OptionsForCutter(0.0, 0, 0.1);
  options.gaps = JobClearances(2.0, 1.0);
  for (const check::Finding& finding : check::CheckLayout(layout.sheets, options)) {
    ADD_FAILURE() << check::Describe(finding, layout.sheets);
  }
}

// A part in another part's usable hole keeps the spacing from its host too.
TEST(JobGaps, APartInAUsableHoleKeepsTheSpacingFromItsHost) {
  Problem problem;
  problem.parameters.resolution = 0.1;
  problem.parameters.spacing = 2.0;
  problem.parameters.margin = 1.0;
  problem.stocks.push_back(Stock(Rect(0, 0, 43, 43)));
  PartEntry frame = Part(Rect(0, 0, 40, 40), 1);
  frame.holes.push_back({Rect(4, 4, 36, 36), true, 0.0, 0});
  problem.parts.push_back(frame);
  problem.parts.push_back(Part(Rect(0, 0, 8, 8), 20));
  const Layout layout = RunProblem(problem, {});
  ASSERT_EQ(layout.sheets.size(), 1u);
  // The hole, 32 wide, shrinks to 30 for the parts grown by 1: three 8 + 2
  // columns and rows fit.
  EXPECT_EQ(layout.sheets[0].pieces.size(), 10u);
  // The frame reports its hole as given.
  for (const check::PlacedPiece& piece : layout.sheets[0].pieces) {
    if (piece.holes.empty()) continue;
    EXPECT_NEAR(check::ExactArea(piece.holes[0].shape), 32.0 * 32.0, 1e-6);
  }
  check::CheckOptions options = check::OptionsForCutter(0.0, 0, 0.1);
  options.gaps = JobClearances(2.0, 1.0);
  for (const check::Finding& finding : check::CheckLayout(layout.sheets, options)) {
    ADD_FAILURE() << check::Describe(finding, layout.sheets);
  }
}

// The demo's 80 parts on 200 x 200 sheets of unlimited quantity: as many
// sheets as they need, every part placed.
TEST(UnlimitedStock, EveryPartIsPlacedOnAsManySheetsAsItNeeds) {
  Problem problem = DemoProblem();
  problem.stocks = {Stock(Rect(0, 0, 200, 200))};
  problem.stocks[0].identity.unlimited = true;
  problem.stocks[0].identity.quantity = 80;  // as the reader resolves it
  problem.parameters.level = 3;
  const Layout layout = RunProblem(problem, {});
  EXPECT_EQ(layout.placedParts, 80);
  EXPECT_GE(layout.sheets.size(), 2u);
  EXPECT_LE(layout.sheets.size(), 4u);
  for (const check::Finding& finding : check::CheckLayout(layout.sheets)) {
    ADD_FAILURE() << check::Describe(finding, layout.sheets);
  }
}

}  // namespace
}  // namespace varnest::cli
