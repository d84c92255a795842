// Reading SVG drawings: the raw pieces ReadSvg hands over (edges with their
// bulges, circles, sources and warnings), in millimetres with y up.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "cli/input_error.h"
#include "cli/svg_reader.h"

namespace varnest::cli {
namespace {

using drawing::Circle;
using drawing::Drawing;
using drawing::Edge;
using drawing::Point;

constexpr double kPi = std::numbers::pi;
constexpr double kTolerance = 0.01;

std::string DrawingPath(const std::string& name) {
  return std::string(VARNEST_DRAWINGS_DIR) + "/" + name;
}

// SVG text written to a file of its own for ReadSvg, removed afterwards. The
// name holds the process id: ctest runs each test in a process of its own,
// side by side, and each counts from 1.
class SvgFile {
 public:
  explicit SvgFile(const std::string& text) {
    static int count = 0;
    FPath = ::testing::TempDir() + "svg_reader_test_" + std::to_string(::getpid()) + "_" +
            std::to_string(++count) + ".svg";
    std::ofstream(FPath, std::ios::binary) << text;
  }
  ~SvgFile() { std::remove(FPath.c_str()); }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

SvgDrawings ReadText(const std::string& text, const std::string& marker = "sheet",
                     double tolerance = kTolerance) {
  const SvgFile file(text);
  return ReadSvg(file.Path(), marker, tolerance);
}

// A drawing whose user unit is the millimetre, so that the numbers in a
// test are the ones expected (with y turned up).
std::string InMillimetres(const std::string& body) {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" )svg"
         R"svg(xmlns:xlink="http://www.w3.org/1999/xlink" )svg"
         R"svg(width="1000mm" height="1000mm" viewBox="0 0 1000 1000">)svg" +
         body + "</svg>";
}

SvgDrawings ReadMillimetres(const std::string& body, double tolerance = kTolerance) {
  return ReadText(InMillimetres(body), "sheet", tolerance);
}

// The area an edge adds to the shoelace sum of its chord: the circular
// segment between chord and arc, signed with the arc's turn.
double SegmentArea(const Edge& edge) {
  if (edge.bulge == 0) return 0;
  const double turn = 4 * std::atan(edge.bulge);
  const double chord = std::hypot(edge.end.x - edge.start.x, edge.end.y - edge.start.y);
  const double radius = chord / (2 * std::sin(turn / 2));
  return radius * radius / 2 * (turn - std::sin(turn));
}

// The signed area that closed chains of edges enclose, counter-clockwise
// positive.
double Area(const std::vector<Edge>& edges) {
  double area = 0;
  for (const Edge& edge : edges) {
    area += (edge.start.x * edge.end.y - edge.end.x * edge.start.y) / 2 + SegmentArea(edge);
  }
  return area;
}

std::vector<Edge> EdgesOf(const Drawing& drawing, const std::string& handle) {
  std::vector<Edge> edges;
  for (const Edge& edge : drawing.edges) {
    if (edge.source.handle == handle) edges.push_back(edge);
  }
  return edges;
}

// Whether the edges, in order, run as one closed chain.
bool IsClosedChain(const std::vector<Edge>& edges) {
  if (edges.empty()) return false;
  for (size_t i = 0; i < edges.size(); ++i) {
    const Point& end = edges[i].end;
    const Point& next = edges[(i + 1) % edges.size()].start;
    if (end.x != next.x || end.y != next.y) return false;
  }
  return true;
}

struct Box {
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
};

Box BoxOf(const std::vector<Edge>& edges) {
  Box box;
  for (const Edge& edge : edges) {
    for (const Point& p : {edge.start, edge.end}) {
      box.minX = std::min(box.minX, p.x);
      box.minY = std::min(box.minY, p.y);
      box.maxX = std::max(box.maxX, p.x);
      box.maxY = std::max(box.maxY, p.y);
    }
  }
  return box;
}

double DistanceToSegment(Point p, const Edge& edge) {
  const double dx = edge.end.x - edge.start.x, dy = edge.end.y - edge.start.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - edge.start.x) * dx + (p.y - edge.start.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (edge.start.x + t * dx), p.y - (edge.start.y + t * dy));
}

double DistanceToChords(Point p, const std::vector<Edge>& edges) {
  double distance = std::numeric_limits<double>::infinity();
  for (const Edge& edge : edges) distance = std::min(distance, DistanceToSegment(p, edge));
  return distance;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// --- Units and the viewport ------------------------------------------------

// A rectangle read under the outermost svg's size and viewBox: its extent in
// millimetres, y turned up.
TEST(SvgUnits, SizeAndViewBoxGiveMillimetres) {
  const struct {
    const char* svg;  // attributes of the outermost svg
    const char* rect;
    Box box;
  } cases[] = {
      {R"svg(width="100mm" height="50mm" viewBox="0 0 200 100")svg",
       R"svg(width="200" height="100")svg",
       {0, -50, 100, 0}},
      // Without a size a user unit is a px, 1/96 inch, with or without a viewBox.
      {"", R"svg(width="96" height="48")svg", {0, -12.7, 25.4, 0}},
      {R"svg(viewBox="0 0 96 96")svg", R"svg(width="96" height="48")svg", {0, -12.7, 25.4, 0}},
      {R"svg(width="100%" height="100%" viewBox="0 0 96 96")svg",
       R"svg(width="96" height="48")svg",
       {0, -12.7, 25.4, 0}},
      {R"svg(width="96" height="48")svg", R"svg(width="96" height="48")svg", {0, -12.7, 25.4, 0}},
      {R"svg(width="4in" height="2in" viewBox="0 0 4 2")svg",
       R"svg(width="4" height="2")svg",
       {0, -50.8, 101.6, 0}},
      {R"svg(width="10cm" height="5cm" viewBox="0 0 10 5")svg",
       R"svg(width="10" height="5")svg",
       {0, -50, 100, 0}},
      {R"svg(width="72pt" height="36pt" viewBox="0 0 1 0.5")svg",
       R"svg(width="1" height="0.5")svg",
       {0, -12.7, 25.4, 0}},
      {R"svg(width="6pc" height="3pc" viewBox="0 0 6 3")svg",
       R"svg(width="6" height="3")svg",
       {0, -12.7, 25.4, 0}},
      // A viewBox that does not start at 0 moves, but does not scale.
      {R"svg(width="100mm" height="50mm" viewBox="-100 -50 200 100")svg",
       R"svg(x="-100" y="-50" width="200" height="100")svg",
       {0, -50, 100, 0}},
      // Given only the width, the height follows the viewBox's aspect.
      {R"svg(width="100mm" viewBox="0 0 200 100")svg",
       R"svg(width="200" height="100")svg",
       {0, -50, 100, 0}},
      // A viewBox of another aspect scales evenly (xMidYMid meet) unless told not to.
      {R"svg(width="100mm" height="100mm" viewBox="0 0 200 100")svg",
       R"svg(width="200" height="100")svg",
       {0, -75, 100, -25}},
      {R"svg(width="100mm" height="100mm" viewBox="0 0 200 100" preserveAspectRatio="none")svg",
       R"svg(width="200" height="100")svg",
       {0, -100, 100, 0}},
      // Lengths with units inside are units, whatever the user unit.
      {"", R"svg(width="10mm" height="5mm")svg", {0, -5, 10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.svg) + " / " + c.rect);
    const SvgDrawings read =
        ReadText(std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" )svg") + c.svg +
                 "><rect " + c.rect + "/></svg>");
    ASSERT_EQ(read.parts.edges.size(), 4u);
    const Box box = BoxOf(read.parts.edges);
    EXPECT_NEAR(box.minX, c.box.minX, 1e-9);
    EXPECT_NEAR(box.minY, c.box.minY, 1e-9);
    EXPECT_NEAR(box.maxX, c.box.maxX, 1e-9);
    EXPECT_NEAR(box.maxY, c.box.maxY, 1e-9);
  }
}

// Hand-written files often leave the SVG namespace out.
TEST(SvgUnits, FileWithoutTheSvgNamespaceIsRead) {
  const SvgDrawings read = ReadText(R"svg(<svg width="10mm" height="10mm" viewBox="0 0 10 10">
      <g><circle cx="5" cy="5" r="5"/></g></svg>)svg");
  ASSERT_EQ(read.parts.circles.size(), 1u);
  EXPECT_DOUBLE_EQ(read.parts.circles[0].radius, 5);
}

// --- Outlines ----------------------------------------------------------------

// Each element as edges and circles: how many, the bulges of its arcs and
// the area its edges enclose (the elements are closed, so that the area
// checks every piece).
TEST(SvgOutlines, ElementsBecomeEdgesArcsAndCircles) {
  const double quarter = std::tan(kPi / 8);  // the bulge of a quarter circle
  const struct {
    const char* element;
    size_t edges;
    size_t circles;
    std::vector<double> bulges;  // of the arcs among the edges, in order
    double area;                 // absolute, in mm^2
  } cases[] = {
      {R"svg(<path d="M 10 10 H 40 V 30 H 10 Z"/>)svg", 4, 0, {}, 600},
      {R"svg(<path d="m 10 10 h 30 v 20 h -30 z"/>)svg", 4, 0, {}, 600},
      // The transform applies to the path's data, whichever attribute comes first.
      {R"svg(<path d="M 0 0 H 10 V 10 H 0 Z" transform="scale(2)"/>)svg", 4, 0, {}, 400},
      // Coordinates repeat a command; a relative move after a close starts
      // from the closed subpath's start.
      {R"svg(<path d="M0,0 l 10,0 0,10 -10,0 z m 20,0 l 10,0 0,10 -10,0 z"/>)svg", 8, 0, {}, 200},
      {R"svg(<polygon points="0,0 30,0 0,40"/>)svg", 3, 0, {}, 600},
      {R"svg(<polyline points="0,0 30,0 0,40 0,0"/>)svg", 3, 0, {}, 600},
      {R"svg(<rect x="5" y="5" width="40" height="20"/>)svg", 4, 0, {}, 800},
      // Round corners are quarter circles; SVG's sweep 1 runs clockwise on
      // screen, which stays clockwise with y turned up.
      {R"svg(<rect width="40" height="20" rx="5"/>)svg",
       8,
       0,
       {-quarter, -quarter, -quarter, -quarter},
       800 - (4 - kPi) * 25},
      {R"svg(<rect width="40" height="20" ry="5"/>)svg",
       8,
       0,
       {-quarter, -quarter, -quarter, -quarter},
       800 - (4 - kPi) * 25},
      // A half circle, absolute and relative.
      {R"svg(<path d="M 0 0 A 10 10 0 0 1 20 0 Z"/>)svg", 2, 0, {-1}, kPi * 50},
      {R"svg(<path d="M 5 5 a 10 10 0 0 0 20 0 z"/>)svg", 2, 0, {1}, kPi * 50},
      // Three quarters of a circle, cut in two arcs within a half turn each.
      {R"svg(<path d="M 0 0 A 10 10 0 1 0 10 10 Z"/>)svg",
       3,
       0,
       {std::tan(0.1875 * kPi), std::tan(0.1875 * kPi)},
       75 * kPi + 50},
      // Radii too small to reach are scaled up: a half circle of radius 10.
      {R"svg(<path d="M 0 0 A 1 1 0 0 1 20 0 Z"/>)svg", 2, 0, {-1}, kPi * 50},
      // A zero radius draws a line.
      {R"svg(<path d="M 0 0 A 0 10 0 0 1 20 0 L 20 10 Z"/>)svg", 3, 0, {}, 100},
      {R"svg(<circle cx="5" cy="5" r="5"/>)svg", 0, 1, {}, 0},
      {R"svg(<ellipse cx="5" cy="5" rx="5" ry="5"/>)svg", 0, 1, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const Drawing parts = ReadMillimetres(c.element).parts;
    EXPECT_EQ(parts.edges.size(), c.edges);
    EXPECT_EQ(parts.circles.size(), c.circles);
    std::vector<double> bulges;
    for (const Edge& edge : parts.edges) {
      if (edge.bulge != 0) bulges.push_back(edge.bulge);
    }
    ASSERT_EQ(bulges.size(), c.bulges.size());
    for (size_t i = 0; i < bulges.size(); ++i) EXPECT_NEAR(bulges[i], c.bulges[i], 1e-12);
    EXPECT_NEAR(std::abs(Area(parts.edges)), c.area, 1e-9);
    EXPECT_TRUE(parts.warnings.empty()) << Joined(parts.warnings);
  }
}

// A polyline is closed only when it ends where it starts; an open one stays
// an open chain for the assembly to report.
TEST(SvgOutlines, OpenPolylineAndLineStayOpen) {
  for (const char* element : {R"svg(<polyline points="0,0 30,0 0,40"/>)svg",
                              R"svg(<line x1="0" y1="0" x2="10" y2="5"/>)svg",
                              R"svg(<path d="M 0 0 L 10 0 L 10 10"/>)svg"}) {
    SCOPED_TRACE(element);
    const Drawing parts = ReadMillimetres(element).parts;
    ASSERT_FALSE(parts.edges.empty());
    EXPECT_FALSE(IsClosedChain(parts.edges));
  }
}

// --- Curves within the tolerance --------------------------------------------

Point CubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
  const double s = 1 - t;
  return {s * s * s * p0.x + 3 * s * s * t * p1.x + 3 * s * t * t * p2.x + t * t * t * p3.x,
          s * s * s * p0.y + 3 * s * s * t * p1.y + 3 * s * t * t * p2.y + t * t * t * p3.y};
}

// The output frame of InMillimetres: y turned up.
Point Up(Point p) { return {p.x, -p.y}; }

// Curves that are not circular arcs become chords: every point of the true
// curve lies within the tolerance of them, and no more chords than needed by
// far are made.
TEST(SvgCurves, ChordsStayWithinTheTolerance) {
  const struct {
    const char* element;
    std::function<Point(double)> curve;  // over [0, 1], in the drawing's units
  } cases[] = {
      {R"svg(<path d="M 0 0 C 0 50 100 50 100 0"/>)svg",
       [](double t) {
         return CubicAt({0, 0}, {0, 50}, {100, 50}, {100, 0}, t);
       }},
      {R"svg(<path d="M 0 0 c 0 50 100 50 100 0"/>)svg",
       [](double t) {
         return CubicAt({0, 0}, {0, 50}, {100, 50}, {100, 0}, t);
       }},
      // The smooth cubic mirrors the control point before it: (50, 50) about (50, 0).
      {R"svg(<path d="M 0 0 C 0 50 50 50 50 0 S 100 -50 100 0"/>)svg",
       [](double t) {
         return t < 0.5 ? CubicAt({0, 0}, {0, 50}, {50, 50}, {50, 0}, 2 * t)
                        : CubicAt({50, 0}, {50, -50}, {100, -50}, {100, 0}, 2 * t - 1);
       }},
      // Quadratic curves as cubic ones; T mirrors the control point (50, 50) about (100, 0).
      {R"svg(<path d="M 0 0 Q 50 50 100 0 T 200 0"/>)svg",
       [](double t) {
         const Point c1{100.0 / 3, 100.0 / 3}, c2{200.0 / 3, 100.0 / 3};
         const Point c3{100 + 100.0 / 3, -100.0 / 3}, c4{100 + 200.0 / 3, -100.0 / 3};
         return t < 0.5 ? CubicAt({0, 0}, c1, c2, {100, 0}, 2 * t)
                        : CubicAt({100, 0}, c3, c4, {200, 0}, 2 * t - 1);
       }},
      {R"svg(<path d="M 0 0 q 50 50 100 0 t 100 0"/>)svg",
       [](double t) {
         const Point c1{100.0 / 3, 100.0 / 3}, c2{200.0 / 3, 100.0 / 3};
         const Point c3{100 + 100.0 / 3, -100.0 / 3}, c4{100 + 200.0 / 3, -100.0 / 3};
         return t < 0.5 ? CubicAt({0, 0}, c1, c2, {100, 0}, 2 * t)
                        : CubicAt({100, 0}, c3, c4, {200, 0}, 2 * t - 1);
       }},
      // An elliptical arc: the lower half of an ellipse 40 x 20.
      {R"svg(<path d="M 0 0 A 20 10 0 0 0 40 0"/>)svg",
       [](double t) {
         return Point{20 - 20 * std::cos(kPi * t), 10 * std::sin(kPi * t)};
       }},
      // The same arc turned by 90 degrees within the command.
      {R"svg(<path d="M 0 0 A 20 10 90 0 0 0 40"/>)svg",
       [](double t) {
         return Point{-10 * std::sin(kPi * t), 20 - 20 * std::cos(kPi * t)};
       }},
      // A circle scaled unevenly is an ellipse.
      {R"svg(<circle cx="10" cy="0" r="10" transform="scale(2 1)"/>)svg",
       [](double t) {
         return Point{20 + 20 * std::cos(2 * kPi * t), 10 * std::sin(2 * kPi * t)};
       }},
      {R"svg(<ellipse cx="0" cy="0" rx="30" ry="10" transform="rotate(30)"/>)svg",
       [](double t) {
         const double x = 30 * std::cos(2 * kPi * t), y = 10 * std::sin(2 * kPi * t);
         const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
         return Point{c * x - s * y, s * x + c * y};
       }},
      // A round corner stretched: the arc of the corner is no longer circular.
      {R"svg(<rect width="10" height="10" rx="10" transform="scale(3 1)"/>)svg",
       [](double t) {
         return Point{15 + 15 * std::cos(2 * kPi * t), 5 + 5 * std::sin(2 * kPi * t)};
       }},
  };
  for (const double tolerance : {0.1, 0.001}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.element) + " within " + std::to_string(tolerance));
      const Drawing parts = ReadMillimetres(c.element, tolerance).parts;
      EXPECT_TRUE(parts.circles.empty());
      double farthest = 0;
      for (int i = 0; i <= 1000; ++i) {
        farthest = std::max(farthest, DistanceToChords(Up(c.curve(i / 1000.0)), parts.edges));
      }
      EXPECT_LE(farthest, tolerance * (1 + 1e-6));
      // A bound on the count: these curves need far fewer than 100 chords a
      // millimetre of tolerance below 1 mm.
      EXPECT_LE(parts.edges.size(), 20 + 60 / std::sqrt(tolerance));
      for (const Edge& edge : parts.edges) EXPECT_EQ(edge.bulge, 0);
    }
  }
}

// --- Arcs under transforms ----------------------------------------------------

// A half circle from (0, 0) to (20, 0) with SVG's sweep 1 (clockwise on
// screen and so in the output) and a circle of radius 5, under transforms
// that keep circles circles: the arc stays one arc, a reflection reverses it.
TEST(SvgArcs, SimilaritiesKeepArcsAndCircles) {
  const struct {
    const char* transform;
    double bulge;
    double scale;
  } cases[] = {
      {"", -1, 1},
      {"rotate(30)", -1, 1},
      {"translate(3 4) scale(2.5)", -1, 2.5},
      {"scale(1 -1)", 1, 1},
      {"scale(-2 2)", 1, 2},
      {"rotate(30) scale(-2 2)", 1, 2},
      {"matrix(0 1 1 0 5 5)", 1, 1},
      // rotate(45) as editors write it, with 8 digits.
      {"matrix(0.70710678 0.70710678 -0.70710678 0.70710678 0 0)", -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transform);
    const std::string group = std::string(R"svg(<g transform=")svg") + c.transform + R"svg(">)svg";
    const Drawing parts =
        ReadMillimetres(
            group + R"svg(<g transform="translate(1 1)"><path d="M 0 0 A 10 10 0 0 1 20 0"/>)svg"
                    R"svg(<circle r="5"/></g></g>)svg")
            .parts;
    ASSERT_EQ(parts.edges.size(), 1u);
    const Edge& arc = parts.edges[0];
    EXPECT_NEAR(arc.bulge, c.bulge, 1e-6);
    EXPECT_NEAR(std::hypot(arc.end.x - arc.start.x, arc.end.y - arc.start.y), 20 * c.scale, 1e-6);
    ASSERT_EQ(parts.circles.size(), 1u);
    EXPECT_NEAR(parts.circles[0].radius, 5 * c.scale, 1e-6);
  }
}

// The slot of transforms.svg is turned and mirrored through two groups; its
// half-round ends stay arcs and it keeps its area. Stretched, its ends become
// chords; and an ellipse that a scale makes round is a circle.
TEST(SvgArcs, TransformsFileKeepsRoundThingsRound) {
  const SvgDrawings read = ReadSvg(DrawingPath("transforms.svg"), "", kTolerance);
  const std::vector<Edge> slot = EdgesOf(read.parts, "slot");
  ASSERT_EQ(slot.size(), 4u);
  EXPECT_TRUE(IsClosedChain(slot));
  // Two reflections (the mirror and y turned up) make the slot run
  // counter-clockwise, and its ends with it.
  EXPECT_DOUBLE_EQ(slot[1].bulge, 1);
  EXPECT_DOUBLE_EQ(slot[3].bulge, 1);
  EXPECT_NEAR(Area(slot), 400 + 25 * kPi, 1e-9);
  // The straight side turned by 30 degrees and mirrored.
  EXPECT_NEAR(std::atan2(slot[0].end.y - slot[0].start.y, slot[0].end.x - slot[0].start.x),
              kPi - kPi / 6, 1e-12);

  const std::vector<Edge> stretched = EdgesOf(read.parts, "stretched-slot");
  EXPECT_GT(stretched.size(), 10u);
  EXPECT_TRUE(IsClosedChain(stretched));
  for (const Edge& edge : stretched) EXPECT_EQ(edge.bulge, 0);
  // Chords lie inside the half ellipses, short of them by at most the tolerance.
  const double trueArea = 600 + kPi * 7.5 * 5;
  EXPECT_LT(std::abs(Area(stretched)), trueArea);
  EXPECT_GT(std::abs(Area(stretched)), trueArea - kTolerance * 2 * kPi * 7.5);

  ASSERT_EQ(read.parts.circles.size(), 1u);
  EXPECT_DOUBLE_EQ(read.parts.circles[0].radius, 5);
  EXPECT_EQ(read.parts.circles[0].source.handle, "round-ellipse");
}

// --- Files of parts -----------------------------------------------------------

// The plate of plate-with-holes.svg, 100 x 60 mm: an outline with a round
// corner, a round hole and a window with round corners.
TEST(SvgFiles, PlateWithHoles) {
  const SvgDrawings read = ReadSvg(DrawingPath("plate-with-holes.svg"), "sheet", kTolerance);
  EXPECT_TRUE(read.sheet.edges.empty());
  EXPECT_TRUE(read.parts.warnings.empty()) << Joined(read.parts.warnings);

  const std::vector<Edge> outline = EdgesOf(read.parts, "outline");
  ASSERT_EQ(outline.size(), 5u);
  EXPECT_TRUE(IsClosedChain(outline));
  EXPECT_DOUBLE_EQ(outline[1].bulge, -std::tan(kPi / 8));
  EXPECT_NEAR(std::abs(Area(outline)), 6000 - (400 - 100 * kPi), 1e-9);
  const Box box = BoxOf(outline);
  EXPECT_NEAR(box.maxX - box.minX, 100, 1e-12);
  EXPECT_NEAR(box.maxY - box.minY, 60, 1e-12);

  ASSERT_EQ(read.parts.circles.size(), 1u);
  const Circle& hole = read.parts.circles[0];
  EXPECT_NEAR(hole.center.x, 25, 1e-12);
  EXPECT_NEAR(hole.center.y, -30, 1e-12);
  EXPECT_DOUBLE_EQ(hole.radius, 10);
  EXPECT_EQ(hole.source.layer, "cut");
  EXPECT_EQ(hole.source.handle, "hole");

  const std::vector<Edge> window = EdgesOf(read.parts, "window");
  ASSERT_EQ(window.size(), 8u);
  EXPECT_TRUE(IsClosedChain(window));
  EXPECT_NEAR(std::abs(Area(window)), 600 - (4 - kPi) * 25, 1e-9);
  EXPECT_EQ(window[0].source.layer, "cut");
}

// brackets.svg: three parts, each element a closed outline of the expected
// area, and the holes of each part in the part's layer.
TEST(SvgFiles, BracketsAreClosedOutlinesWithHoles) {
  const SvgDrawings read = ReadSvg(DrawingPath("brackets.svg"), "sheet", kTolerance);
  EXPECT_TRUE(read.parts.warnings.empty()) << Joined(read.parts.warnings);
  const struct {
    const char* handle;
    const char* layer;
    double area;
  } outlines[] = {
      {"bracket-outline", "bracket", 2800 + 100 - 25 * kPi},
      {"gusset-outline", "gusset", 70 * 20 + (70 + 20) / 2.0 * 40},
      {"gusset-slot", "gusset", 200 + 25 * kPi},
  };
  for (const auto& o : outlines) {
    SCOPED_TRACE(o.handle);
    const std::vector<Edge> edges = EdgesOf(read.parts, o.handle);
    EXPECT_TRUE(IsClosedChain(edges));
    EXPECT_NEAR(std::abs(Area(edges)), o.area, 1e-9);
    EXPECT_EQ(edges.at(0).source.layer, o.layer);
  }
  std::map<std::string, std::vector<double>> radii;  // by layer
  for (const Circle& circle : read.parts.circles) {
    radii[circle.source.layer].push_back(circle.radius);
  }
  EXPECT_EQ(radii["bracket"], (std::vector<double>{4, 4}));
  ASSERT_EQ(radii["flange"].size(), 6u);
  // The bolt holes turned to 45 degrees sit on the bolt circle.
  for (const Circle& circle : read.parts.circles) {
    if (circle.source.layer != "flange" || circle.radius != 4) continue;
    EXPECT_NEAR(std::hypot(circle.center.x - 150, circle.center.y + 55), 30, 1e-9);
    EXPECT_NEAR(std::abs(circle.center.x - 150), std::abs(circle.center.y + 55), 1e-9);
  }
}

// --- Sources, warnings and the sheet ------------------------------------------

// The layer is the id of the nearest group that has one; the handle is the
// element's id or its name counted among its kind; what has no outline is
// left out with a warning that names its place.
TEST(SvgSources, LayersHandlesAndWarnings) {
  const SvgDrawings read = ReadText(R"svg(<svg xmlns="http://www.w3.org/2000/svg">
  <path d="M 0 0 H 10"/>
  <g id="cut">
    <g>
      <path id="edge" d="M 0 0 H 10"/>
      <path d="M 0 0 H 10"/>
      <text x="0" y="0">Bracket 7</text>
    </g>
    <image width="10" height="10" href="photo.png"/>
    <rectangle width="10" height="10"/>
  </g>
</svg>)svg");
  const std::vector<Edge>& edges = read.parts.edges;
  ASSERT_EQ(edges.size(), 3u);
  EXPECT_EQ(edges[0].source.layer, "");
  EXPECT_EQ(edges[0].source.handle, "path #1");
  EXPECT_EQ(edges[1].source.layer, "cut");
  EXPECT_EQ(edges[1].source.handle, "edge");
  EXPECT_EQ(edges[2].source.layer, "cut");
  EXPECT_EQ(edges[2].source.handle, "path #3");
  EXPECT_EQ(read.parts.warnings,
            (std::vector<std::string>{
                "layer cut, text #1 on line 7: not an outline; left out",
                "layer cut, image #1 on line 9: not an outline; left out",
                "layer cut, rectangle #1 on line 10: not an SVG element; left out"}));
}

// What design programs add around the outlines does not get in the way: an
// external DTD (never fetched) with entities, an alternative in a switch
// that requires their extension, their own elements and attributes, and
// entities the DTD would have defined.
TEST(SvgSources, DesignProgramAdditionsAreSkipped) {
  const SvgDrawings read = ReadText(R"svg(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd" [
  <!ENTITY ns_ai "http://ns.adobe.com/AdobeIllustrator/10.0/">
]>
<svg version="1.1" xmlns="http://www.w3.org/2000/svg" xmlns:i="&ns_ai;"
     xmlns:xlink="http://www.w3.org/1999/xlink" width="100mm" height="100mm" viewBox="0 0 100 100">
  <switch>
    <foreignObject requiredExtensions="&ns_ai;" width="1" height="1"><i:pgfRef/></foreignObject>
    <g i:extraneous="self">
      <rect x="10" y="10" width="50" height="30" data-name="box" style="fill:#f00"/>
      <desc>&nbsp;</desc>
    </g>
  </switch>
  <sodipodi:namedview xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"/>
</svg>)svg");
  EXPECT_EQ(read.parts.edges.size(), 4u);
  EXPECT_TRUE(read.parts.warnings.empty()) << Joined(read.parts.warnings);
}

// A use draws its element again, moved by x and y and by its transform;
// references that cannot be followed are left out with a warning.
TEST(SvgSources, UseDrawsItsElementAgain) {
  const SvgDrawings read = ReadMillimetres(R"svg(
    <defs><circle id="hole" r="5"/><path id="tab" d="M 0 0 H 10 V 10 Z"/>
      <symbol id="mark" viewBox="0 0 10 10"><rect width="10" height="10"/></symbol></defs>
    <g id="holes">
      <use href="#hole" x="20" y="10"/>
      <use xlink:href="#hole" transform="scale(2)"/>
      <use href="#tab" x="100"/>
    </g>
    <g id="loop"><use href="#loop"/></g>
    <use href="#missing"/>
    <use href="other.svg#part"/>
    <use href="#mark" x="200" width="20" height="20"/>)svg");
  const Drawing& parts = read.parts;
  ASSERT_EQ(parts.circles.size(), 2u);
  EXPECT_NEAR(parts.circles[0].center.x, 20, 1e-12);
  EXPECT_NEAR(parts.circles[0].center.y, -10, 1e-12);
  EXPECT_EQ(parts.circles[0].radius, 5);
  EXPECT_EQ(parts.circles[1].radius, 10);
  EXPECT_EQ(parts.circles[0].source.layer, "holes");
  EXPECT_EQ(parts.circles[0].source.handle, "hole via use #1");
  ASSERT_EQ(parts.edges.size(), 3u + 4u);
  EXPECT_NEAR(parts.edges[0].start.x, 100, 1e-12);
  // A symbol's viewBox fits the use's width and height.
  const Box mark = BoxOf(EdgesOf(parts, "rect #1 via use #7"));
  EXPECT_NEAR(mark.minX, 200, 1e-12);
  EXPECT_NEAR(mark.maxX - mark.minX, 20, 1e-12);
  EXPECT_NEAR(mark.maxY - mark.minY, 20, 1e-12);
  const std::string warnings = Joined(parts.warnings);
  EXPECT_TRUE(Contains(warnings, "holds this use again")) << warnings;
  EXPECT_TRUE(
      Contains(warnings, "use #5 on line 10: a use of \"missing\", which is not in the file"))
      << warnings;
  EXPECT_TRUE(Contains(warnings, "use #6 on line 11: a use of another file (other.svg#part)"))
      << warnings;
}

// The sheet marker picks the sheet by id, and by class on a group for all
// inside; an empty marker marks nothing.
TEST(SvgSheet, MarkedElementsGoToTheSheet) {
  const std::string path = DrawingPath("sheet-marked.svg");
  const SvgDrawings marked = ReadSvg(path, "sheet", kTolerance);
  EXPECT_EQ(marked.sheet.edges.size(), 4u);
  EXPECT_EQ(EdgesOf(marked.sheet, "sheet").size(), 4u);
  EXPECT_NEAR(std::abs(Area(marked.sheet.edges)), 500 * 300, 1e-6);
  ASSERT_EQ(marked.sheet.circles.size(), 1u);
  EXPECT_EQ(marked.sheet.circles[0].source.handle, "clamp");
  EXPECT_EQ(marked.parts.edges.size(), 4u + 3u);
  EXPECT_EQ(marked.parts.circles.size(), 1u);

  // Another class of the group marks only what is inside it.
  const SvgDrawings byClass = ReadSvg(path, "stock", kTolerance);
  EXPECT_TRUE(byClass.sheet.edges.empty());
  EXPECT_EQ(byClass.sheet.circles.size(), 1u);
  EXPECT_EQ(byClass.parts.edges.size(), 4u + 4u + 3u);

  const SvgDrawings unmarked = ReadSvg(path, "", kTolerance);
  EXPECT_TRUE(unmarked.sheet.edges.empty());
  EXPECT_TRUE(unmarked.sheet.circles.empty());
  EXPECT_EQ(unmarked.parts.edges.size(), 4u + 4u + 3u);
  EXPECT_EQ(unmarked.parts.circles.size(), 2u);
}

// --- Errors and hostile files -------------------------------------------------

// Files that cannot be used throw InputError naming the file and, where the
// fault is inside, its line or element.
TEST(SvgErrors, UnusableFilesNameTheirPlace) {
  const struct {
    const char* text;
    const char* message;  // a part of the message
    size_t line;          // of a syntax error, 0 for none
  } cases[] = {
      {"<svg xmlns=\"http://www.w3.org/2000/svg\">\n<path d=\"M 0 0\">\n</svg>", "not XML", 3},
      {"", "not XML", 1},
      {"a drawing", "not XML", 1},
      {"<html><body/></html>", "its root element is <html>, not <svg>", 0},
      {R"svg(<svg xmlns="http://example.com/other"/>)svg", "in namespace http://example.com/other",
       0},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\">\n<path d=\"M 0 0 L 10 x\"/></svg>",
       "at path #1 on line 2: Invalid value of SVG attribute (or property) \"d\"", 0},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g transform=\"rotate(\"/></svg>",
       "at g #1 on line 2: Invalid value", 0},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\">\n\n<rect id=\"r\" width=\"-1\" "
       "height=\"2\"/></svg>",
       "at rect \"r\" on line 3: Negative value of attribute \"width\"", 0},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"1\"/></svg>",
       "at circle #1 on line 1: Required SVG attribute \"r\" not found", 0},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 x 1\"/>",
       "at svg #1 on line 1: Invalid value", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SvgFile file(c.text);
    try {
      ReadSvg(file.Path(), "sheet", kTolerance);
      FAIL() << "read";
    } catch (const InputError& error) {
      EXPECT_EQ(error.File(), file.Path());
      EXPECT_TRUE(Contains(error.Message(), c.message)) << error.Message();
      EXPECT_EQ(error.Line(), c.line) << error.Message();
    }
  }
}

TEST(SvgErrors, MissingFileIsAnInputError) {
  const std::string path = ::testing::TempDir() + "no-such-drawing.svg";
  try {
    ReadSvg(path, "sheet", kTolerance);
    FAIL() << "read";
  } catch (const InputError& error) {
    EXPECT_TRUE(error.AboutTheFile());
    EXPECT_TRUE(Contains(error.Message(), path)) << error.Message();
  }
}

// The reader neither fetches nor reads anything but the file: an external
// entity is refused, not read.
TEST(SvgErrors, ExternalEntitiesAreNotRead) {
  const SvgFile secret("SECRET");
  const std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY secret SYSTEM \"" +
                           secret.Path() +
                           "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                           "<path id=\"a&secret;\" d=\"M 0 0 H 1\"/><text>&secret;</text></svg>";
  try {
    const SvgDrawings read = ReadText(text);
    for (const Edge& edge : read.parts.edges) {
      EXPECT_FALSE(Contains(edge.source.handle, "SECRET"));
    }
  } catch (const InputError& error) {
    EXPECT_FALSE(Contains(error.Message(), "SECRET")) << error.Message();
  }
}

// Hostile numbers and references end in an error or a warning, never in
// undefined behaviour or unbounded work.
TEST(SvgErrors, HostileFilesEndInErrorsOrWarnings) {
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a0 \"M 0 0 L 1 1 \">";
  for (int i = 1; i < 20; ++i) {
    laughs += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&a" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"&a19;\"/></svg>";
  std::string uses = "<defs><g id=\"u0\"><path d=\"M 0 0 H 1 V 1 Z\"/></g>";
  for (int i = 1; i < 12; ++i) {
    uses += "<g id=\"u" + std::to_string(i) + "\">";
    for (int k = 0; k < 10; ++k) uses += "<use href=\"#u" + std::to_string(i - 1) + "\"/>";
    uses += "</g>";
  }
  uses += "</defs><use href=\"#u11\"/>";
  // A use deep down brings in a group as deep, in which another use would
  // go deeper again.
  const auto repeat = [](const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
  };
  const std::string square = "<path d=\"M 0 0 H 1 V 1 Z\"/>";
  const std::string deep = "<defs><g id=\"deep\">" + repeat("<g>", 240) + square +
                           "<use href=\"#deeper\"/>" + repeat("</g>", 240) +
                           "</g><g id=\"deeper\">" + repeat("<g>", 240) + square +
                           repeat("</g>", 240) + "</g></defs>" + repeat("<g>", 240) +
                           "<use href=\"#deep\"/>" + repeat("</g>", 240);

  const struct {
    std::string text;
    size_t mostEdges;
    const char* warning;  // a part of a warning; null when the file must be refused
  } cases[] = {
      {InMillimetres(R"svg(<path d="M 0 0 L 1e308 0 L 1e308 1e308 Z" transform="scale(10)"/>)svg"),
       0, "too large to compute with"},
      {InMillimetres(R"svg(<circle r="1e308" transform="scale(1e10)"/>)svg"), 0,
       "too large to compute with"},
      {InMillimetres(R"svg(<path d="M 0 0 C 0 1e300 1e300 1e300 1e300 0"/>)svg"), 10000,
       "cut into fewer chords"},
      {InMillimetres(R"svg(<path d="M 0 0 L 1e999 0"/>)svg"), 0, nullptr},
      {InMillimetres(R"svg(<rect width="1e-320" height="1e-320"/>)svg"), 4, ""},
      // An arc of an astronomic radius is its chord.
      {InMillimetres(R"svg(<path d="M 0 0 A 1e300 1e300 0 0 1 10 0"/>)svg"), 1, ""},
      {InMillimetres(R"svg(<path d="M 0 0 A 1e300 1 0 1 1 10 0"/>)svg"), 10000,
       "cut into fewer chords"},
      // A transform that flattens everything draws nothing.
      {InMillimetres(R"svg(<g transform="scale(0)"><circle r="5"/><path d="M 0 0 H 5"/></g>)svg"),
       0, ""},
      {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 0 10"><circle r="5"/></svg>)svg",
       0, ""},
      {laughs, 0, nullptr},
      {InMillimetres(uses), 3 * 100001, "uses nest too deep or bring in too many elements"},
      {InMillimetres(deep), 3, "uses nest too deep or bring in too many elements"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 300));
    try {
      const SvgDrawings read = ReadText(c.text);
      ASSERT_NE(c.warning, nullptr) << "read";
      EXPECT_LE(read.parts.edges.size(), c.mostEdges);
      for (const Edge& edge : read.parts.edges) {
        EXPECT_TRUE(std::isfinite(edge.start.x) && std::isfinite(edge.start.y) &&
                    std::isfinite(edge.end.x) && std::isfinite(edge.end.y) &&
                    std::isfinite(edge.bulge));
      }
      const std::string warnings = Joined(read.parts.warnings);
      EXPECT_TRUE(Contains(warnings, c.warning)) << warnings;
      if (*c.warning == '\0') {
        EXPECT_EQ(warnings, "");
      }
    } catch (const InputError& error) {
      EXPECT_EQ(c.warning, nullptr) << error.Message();
    }
  }
}

}  // namespace
}  // namespace varnest::cli
