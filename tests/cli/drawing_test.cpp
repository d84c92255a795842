// Chaining the loose pieces of a drawing into contours and nesting the
// contours into outlines with holes, whatever file they came from.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "check/flatten.h"
#include "cli/drawing.h"

namespace varnest::cli::drawing {
namespace {

constexpr double kPi = std::numbers::pi;

Edge Line(double x0, double y0, double x1, double y1, std::string handle = "") {
  return {{x0, y0}, {x1, y1}, 0.0, {"CUT", std::move(handle)}};
}

// The closed polygon through the points, one edge per side.
std::vector<Edge> Loop(const std::vector<Point>& points, const std::string& handle) {
  std::vector<Edge> edges;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i];
    const Point b = points[(i + 1) % points.size()];
    edges.push_back(Line(a.x, a.y, b.x, b.y, handle));
  }
  return edges;
}

std::vector<Point> Square(double x, double y, double size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

Drawing Of(std::vector<std::vector<Edge>> loops, std::vector<Circle> circles = {}) {
  Drawing drawing;
  for (const auto& loop : loops)
    drawing.edges.insert(drawing.edges.end(), loop.begin(), loop.end());
  drawing.circles = std::move(circles);
  return drawing;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(DrawingAssembly, LoosePiecesInAnyOrderAndDirectionCloseWithinTheTolerance) {
  // A 100 x 50 plate whose top is a half circle of radius 50 (bulge 1),
  // listed out of order, one side drawn backwards, and ends that miss by
  // 0.004.
  Drawing drawing;
  drawing.edges = {
      Line(100, 50, 100.004, 0, "side"),          // backwards
      {{100, 50}, {0, 50}, 1.0, {"CUT", "top"}},  // counter-clockwise over the top
      Line(0, 0, 100, 0, "bottom"),
      Line(0, 50.003, 0, 0, "left"),
  };
  const AssemblyResult result = Assemble(drawing, 0.01);
  EXPECT_TRUE(result.warnings.empty()) << Joined(result.warnings);
  ASSERT_EQ(result.regions.size(), 1u);
  const check::Shape& outline = result.regions[0].outline;
  ASSERT_EQ(outline.vertices.size(), 4u);
  // Counter-clockwise, with the arc still an arc about (50, 50): the ends
  // that joined moved by no more than the tolerance.
  EXPECT_NEAR(check::ExactArea(outline), 100.0 * 50.0 + kPi * 50.0 * 50.0 / 2.0, 0.5);
  int arcs = 0;
  for (const check::Vertex& v : outline.vertices) {
    if (!v.isArc) continue;
    ++arcs;
    EXPECT_NEAR(v.centerX, 50.0, 0.01);
    EXPECT_NEAR(v.centerY, 50.0, 0.01);
    EXPECT_FALSE(v.clockwise);
  }
  EXPECT_EQ(arcs, 1);
}

TEST(DrawingAssembly, ClockwiseContoursComeOutCounterClockwiseWithTheirArcsTurned) {
  // The same half-disc drawn clockwise: the arc runs clockwise from (0, 50)
  // to (100, 50), bulge -1.
  Drawing drawing;
  drawing.edges = {
      Line(0, 0, 0, 50), {{0, 50}, {100, 50}, -1.0, {}}, Line(100, 50, 100, 0), Line(100, 0, 0, 0)};
  const AssemblyResult result = Assemble(drawing, 0.01);
  ASSERT_EQ(result.regions.size(), 1u);
  EXPECT_NEAR(check::ExactArea(result.regions[0].outline), 5000.0 + kPi * 1250.0, 1e-6);
}

TEST(DrawingAssembly, ContoursNestByContainmentIntoPartsWithHoles) {
  // A frame, its hole, an island in the hole with a hole of its own, and a
  // circle beside them: three outlines.
  const Drawing drawing = Of({Loop(Square(0, 0, 120), "frame"), Loop(Square(10, 10, 100), "hole"),
                              Loop(Square(50, 50, 20), "island hole")},
                             {{{60, 60}, 30, {"CUT", "island"}}, {{200, 60}, 10, {"CUT", "disc"}}});
  const AssemblyResult result = Assemble(drawing, 0.01);
  EXPECT_TRUE(result.warnings.empty()) << Joined(result.warnings);
  ASSERT_EQ(result.regions.size(), 3u);
  // Largest first.
  EXPECT_EQ(result.regions[0].source.handle, "frame");
  ASSERT_EQ(result.regions[0].holes.size(), 1u);
  EXPECT_NEAR(check::ExactArea(result.regions[0].holes[0]), 10000.0, 1e-9);  // counter-clockwise
  EXPECT_EQ(result.regions[1].source.handle, "island");
  EXPECT_TRUE(result.regions[1].outline.IsCircle());
  ASSERT_EQ(result.regions[1].holes.size(), 1u);
  EXPECT_EQ(result.regions[2].source.handle, "disc");
  EXPECT_TRUE(result.regions[2].holes.empty());
}

TEST(DrawingAssembly, WhatClosesNoContourIsLeftOutWithItsPlace) {
  struct Case {
    const char* name;
    std::vector<Edge> edges;
    const char* warning;
  };
  const Case cases[] = {
      {"open chain",
       {Line(0, 0, 50, 0, "2A"), Line(50, 0, 50, 50, "2B")},
       "layer CUT, handles 2A, 2B: an open chain of 2 pieces closes no contour"},
      {"gap beyond the tolerance", Loop({{0, 0}, {50, 0}, {50, 50}}, "2C"), nullptr},
      {"bow tie", Loop({{0, 0}, {60, 60}, {60, 0}, {0, 30}}, "2D"),
       "layer CUT, handle 2D: the contour crosses itself"},
      {"there and back",
       {Line(0, 0, 50, 0, "2E"), Line(50, 0, 0, 0, "2E")},
       "layer CUT, handle 2E: the contour encloses no area"},
  };
  for (const Case& c : cases) {
    Drawing drawing;
    drawing.edges = c.edges;
    if (std::string(c.name) == "gap beyond the tolerance") drawing.edges.back().end = {0, 0.5};
    // A square beside each fault still comes through.
    const auto square = Loop(Square(100, 0, 10), "ok");
    drawing.edges.insert(drawing.edges.end(), square.begin(), square.end());
    const AssemblyResult result = Assemble(drawing, 0.01);
    EXPECT_EQ(result.regions.size(), 1u) << c.name;
    ASSERT_EQ(result.warnings.size(), 1u) << c.name << "\n" << Joined(result.warnings);
    const std::string expected = c.warning != nullptr ? c.warning : "an open chain of 3 pieces";
    EXPECT_NE(result.warnings[0].find(expected), std::string::npos)
        << c.name << ": " << result.warnings[0];
  }
}

}  // namespace
}  // namespace varnest::cli::drawing
