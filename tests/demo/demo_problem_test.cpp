// The window makes its own definition calls; the command line and the test
// fixture share one data definition of the problem. Both must define the
// engine alike, for every choice the window offers.

#include <gtest/gtest.h>

#include <string>

#include "demo/demo_problem.h"
#include "fixtures/demo_problem.h"
#include "varnest/engine/varnest2d.h"

namespace varnest {
namespace {

// Each DemoSettings value below runs the test once, under the name built by the generator at the
// end.
class WindowChoices : public testing::TestWithParam<fixtures::DemoSettings> {};

// Defines the problem twice, through the fixture and through the window's own calls. It then
// compares the engine settings and every stock, hole and part field by field with exact equality,
// so even one rounding difference fails.
TEST_P(WindowChoices, TheWindowDefinesTheSharedDemoProblem) {
  const fixtures::DemoSettings c = GetParam();
  TVarnest2D ours, window;
  fixtures::DefineDemoProblem(ours, c);
  // The window takes its settings as a brace list in the order corner, direction, level,
  // rotationStep, allowMirror, which is not the fixture's order; the list is positional, so
  // reordering either struct's fields silently swaps values.
  demo::DefineDemoProblem(window, {c.corner, c.direction, c.level, c.rotationStep, c.allowMirror});
  EXPECT_EQ(ours.get_Resolution(), window.get_Resolution());
  EXPECT_EQ(ours.get_Precision(), window.get_Precision());
  EXPECT_EQ(ours.get_CutterDiameter(), window.get_CutterDiameter());
  EXPECT_EQ(ours.get_CutterType(), window.get_CutterType());
  EXPECT_EQ(ours.get_RotationCenter(), window.get_RotationCenter());
  EXPECT_EQ(ours.get_RandomSeed(), window.get_RandomSeed());
  EXPECT_EQ(ours.get_OptimizationLevel(), window.get_OptimizationLevel());
  EXPECT_EQ(ours.get_OptimizationStartingCorner(), window.get_OptimizationStartingCorner());
  EXPECT_EQ(ours.get_OptimizationStartingDirection(), window.get_OptimizationStartingDirection());

  // ASSERT_EQ inside a lambda returns only from the lambda: on a vertex-count mismatch this
  // polygon's loop is skipped but the test goes on. The arc at index v is read as the edge of
  // vertex v, so FArcs is indexed with the same bound as FVertices.
  const auto samePolygon = [](const TPolygon& a, const TPolygon& b) {
    ASSERT_EQ(a.NumberOfVertices(), b.NumberOfVertices());
    for (size_t v = 0; v < a.FVertices.size(); ++v) {
      EXPECT_EQ(a.FVertices[v].X, b.FVertices[v].X);
      EXPECT_EQ(a.FVertices[v].Y, b.FVertices[v].Y);
      EXPECT_EQ(a.FVertices[v].Id, b.FVertices[v].Id);
      EXPECT_EQ(a.FArcs[v].IsArc, b.FArcs[v].IsArc);
      // IsArc has already been found equal; when it is zero the edge is a segment and its centre,
      // direction and id are not compared.
      if (a.FArcs[v].IsArc == 0) continue;
      EXPECT_EQ(a.FArcs[v].Center.X, b.FArcs[v].Center.X);
      EXPECT_EQ(a.FArcs[v].Center.Y, b.FArcs[v].Center.Y);
      EXPECT_EQ(a.FArcs[v].Clockwise, b.FArcs[v].Clockwise);
      EXPECT_EQ(a.FArcs[v].Id, b.FArcs[v].Id);
    }
  };
  // Holes are matched by position, so both definitions must add them in the same order.
  const auto sameHoles = [&](const std::vector<TTrueHole>& a, const std::vector<TTrueHole>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t h = 0; h < a.size(); ++h) {
      EXPECT_EQ(a[h].FId, b[h].FId);
      EXPECT_EQ(a[h].FNestInside, b[h].FNestInside);
      EXPECT_EQ(a[h].FValue, b[h].FValue);
      EXPECT_EQ(a[h].FShape.FShapeType, b[h].FShape.FShapeType);
      // A hole's polygon and circle are optional and checked separately; their presence must match
      // before either is dereferenced.
      ASSERT_EQ(a[h].FShape.FPolygon.has_value(), b[h].FShape.FPolygon.has_value());
      if (a[h].FShape.FPolygon) samePolygon(*a[h].FShape.FPolygon, *b[h].FShape.FPolygon);
      ASSERT_EQ(a[h].FShape.FCircle.has_value(), b[h].FShape.FCircle.has_value());
      if (a[h].FShape.FCircle) {
        EXPECT_EQ(a[h].FShape.FCircle->FCenter.X, b[h].FShape.FCircle->FCenter.X);
        EXPECT_EQ(a[h].FShape.FCircle->FCenter.Y, b[h].FShape.FCircle->FCenter.Y);
        EXPECT_EQ(a[h].FShape.FCircle->FRadius, b[h].FShape.FCircle->FRadius);
      }
    }
  };

  // Stocks and parts are compared by index, so the definition order must agree, not only the
  // contents.
  ASSERT_EQ(ours.FStocks.size(), window.FStocks.size());
  for (size_t s = 0; s < ours.FStocks.size(); ++s) {
    const stock2d_any& a = ours.FStocks[s];
    const stock2d_any& b = window.FStocks[s];
    EXPECT_EQ(a.FShapeType, b.FShapeType);
    EXPECT_EQ(a.FId, b.FId);
    EXPECT_EQ(a.FMargin, b.FMargin);
    EXPECT_EQ(a.FPriority, b.FPriority);
    // Here ASSERT_TRUE is in the test body itself, so a missing outline ends the whole test rather
    // than just this stock.
    ASSERT_TRUE(a.FOutline && b.FOutline);
    samePolygon(*a.FOutline, *b.FOutline);
    sameHoles(a.FHoles, b.FHoles);
  }
  ASSERT_EQ(ours.FParts.size(), window.FParts.size());
  for (size_t p = 0; p < ours.FParts.size(); ++p) {
    // Names the part index in every failure reported inside this iteration.
    SCOPED_TRACE("part " + std::to_string(p));
    const part2d_any& a = ours.FParts[p];
    const part2d_any& b = window.FParts[p];
    EXPECT_EQ(a.FShapeType, b.FShapeType);
    EXPECT_EQ(a.FId, b.FId);
    EXPECT_EQ(a.FPriority, b.FPriority);
    EXPECT_EQ(a.FRotationStep, b.FRotationStep);
    EXPECT_EQ(a.FNumberOfRotations, b.FNumberOfRotations);
    EXPECT_EQ(a.FAllowMirror, b.FAllowMirror);
    EXPECT_EQ(a.FCenterOfRotation.X, b.FCenterOfRotation.X);
    EXPECT_EQ(a.FCenterOfRotation.Y, b.FCenterOfRotation.Y);
    EXPECT_EQ(a.FNumberOfHoles, b.FNumberOfHoles);
    ASSERT_EQ(a.FOutline.has_value(), b.FOutline.has_value());
    if (a.FOutline) samePolygon(*a.FOutline, *b.FOutline);
    ASSERT_EQ(a.FCircle.has_value(), b.FCircle.has_value());
    if (a.FCircle) {
      EXPECT_EQ(a.FCircle->FCenter.X, b.FCircle->FCenter.X);
      EXPECT_EQ(a.FCircle->FCenter.Y, b.FCircle->FCenter.Y);
      EXPECT_EQ(a.FCircle->FRadius, b.FCircle->FRadius);
    }
    sameHoles(a.FHoles, b.FHoles);
  }
}

// With fields in the order rotationStep, allowMirror, corner, direction, level, the second value
// is step 45, mirror 1, corner 2, direction 1, level 30.
INSTANTIATE_TEST_SUITE_P(Choices, WindowChoices,
                         testing::Values(fixtures::DemoSettings{},
                                         fixtures::DemoSettings{45.0, 1, 2, 1, 30},
                                         fixtures::DemoSettings{90.0, 0, 3, 0, 7}),
                         [](const testing::TestParamInfo<fixtures::DemoSettings>& choice) {
                           const fixtures::DemoSettings& s = choice.param;
                           // The step is cut to an int for the name, so the second value is named
                           // step45_mirror1_corner2_direction1_level30; two settings that differ
                           // only in a fractional step would get the same name.
                           return "step" + std::to_string(static_cast<int>(s.rotationStep)) +
                                  "_mirror" + std::to_string(s.allowMirror) + "_corner" +
                                  std::to_string(s.corner) + "_direction" +
                                  std::to_string(s.direction) + "_level" + std::to_string(s.level);
                         });

}  // namespace
}  // namespace varnest
