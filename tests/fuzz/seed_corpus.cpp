// Writes the fuzzers' seed corpus, or checks that the checked-in one is what
// it would write:
//
//   varnest_fuzz_seeds write tests/fuzz/corpus
//   varnest_fuzz_seeds check tests/fuzz/corpus
//
// Engine seeds are problems described here (the demo problem, the shapes of
// the test corpus, the faults of the engine tests), encoded as the engine
// fuzzer reads them; each is checked to decode to exactly what was encoded.
// Reader seeds are problem files, sound and hostile. Inputs that the fuzzers
// found sit beside the seeds under names of their own (fault-...), which
// this tool neither writes nor checks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cli/demo_problem.h"
#include "cli/json_writer.h"
#include "cli/problem_format.h"
#include "fixtures/problem_entries.h"
#include "fixtures/problem_texts.h"
#include "fixtures/shapes.h"
#include "tests/fixtures/shape_corpus.h"
#include "tests/fuzz/engine_case.h"
#include "tests/grid/shape_builder.h"
#include "varnest/model/run_limits.h"

namespace {

namespace fs = std::filesystem;
using varnest::check::Shape;
using varnest::check::Vertex;
using varnest::cli::PartEntry;
using varnest::cli::Problem;
using varnest::cli::StockEntry;
using varnest::fixtures::ArcFrom;
using varnest::fixtures::Circle;
using varnest::fixtures::Part;
using varnest::fixtures::Polygon;
using varnest::fixtures::Rect;
using varnest::fixtures::Stock;
using varnest::fixtures::V;
using varnest::fuzz::TCallKind;
using varnest::fuzz::TEngineCase;
using varnest::fuzz::TExtraCall;

// Non-finite values that the hostile cases put into parameters, coordinates, radii and rotation
// steps.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One corpus file: name becomes the file name under the engine or reader folder, and bytes are its
// exact contents, compared byte for byte in check mode.
struct TSeed {
  std::string name;
  std::vector<uint8_t> bytes;
};

// --- Sound cases ------------------------------------------------------------------

double LargestMagnitude(const Problem& problem) {
  // Starts at zero, so a problem with no stocks or parts gives 0. A circle counts its centre plus
  // its radius on each axis, and a polygon counts each vertex. Arc centres are not counted, which
  // is why Straighten tests them separately.
  double largest = 0.0;
  const auto shape = [&](const Shape& s) {
    largest = std::max({largest, std::fabs(s.centerX) + std::fabs(s.radius),
                        std::fabs(s.centerY) + std::fabs(s.radius)});
    for (const Vertex& v : s.vertices) {
      largest = std::max({largest, std::fabs(v.x), std::fabs(v.y)});
    }
  };
  for (const StockEntry& stock : problem.stocks) {
    shape(stock.shape);
    for (const auto& hole : stock.holes) shape(hole.shape);
  }
  for (const PartEntry& part : problem.parts) {
    shape(part.shape);
    for (const auto& hole : part.holes) shape(hole.shape);
  }
  return largest;
}

// Arcs so shallow that their centres lie beyond the grid's reach become
// straight edges.
void Straighten(Shape& shape, double reach) {
  // Only the arc flag is cleared: the vertex keeps its position, so the edge becomes the straight
  // chord between its ends. The test uses the larger of the two centre coordinates, so a centre
  // beyond reach on either axis is enough.
  for (Vertex& v : shape.vertices) {
    if (v.isArc && std::max(std::fabs(v.centerX), std::fabs(v.centerY)) > reach) v.isArc = false;
  }
}

// The problem on the finest grid that holds its vertices.
TEngineCase Sound(Problem problem, bool rerun = false) {
  const double largest = LargestMagnitude(problem);
  // The loop picks the largest shift from 12 down to 0 that keeps largest times 2^shift within
  // 32000. For largest 100, shift 9 gives 51200, which is too much, and shift 8 gives 25600, so
  // shift is 8. A problem too large even at shift 0 keeps shift 0.
  int32_t shift = 12;
  while (shift > 0 && largest * std::ldexp(1.0, shift) > 32000.0) --shift;
  // reach is the coordinate that maps to 32000 grid units at this shift. For shift 8 it is
  // 32000/256 = 125, so arc centres farther than 125 from the origin on either axis are
  // straightened.
  const double reach = 32000.0 * std::ldexp(1.0, -shift);
  for (StockEntry& stock : problem.stocks) {
    Straighten(stock.shape, reach);
    for (auto& hole : stock.holes) Straighten(hole.shape, reach);
  }
  for (PartEntry& part : problem.parts) {
    Straighten(part.shape, reach);
    for (auto& hole : part.holes) Straighten(hole.shape, reach);
  }
  // An entry holds at most 40 copies; more become consecutive equal entries,
  // which the engine nests as the one entry they were.
  std::vector<PartEntry> parts;
  // Quantity 95 becomes entries of 40, 40 and 15 in the same place in the list. A quantity of zero
  // or below enters the loop never, so that part vanishes from the case.
  for (PartEntry& part : problem.parts) {
    for (int32_t left = part.identity.quantity; left > 0; left -= 40) {
      parts.push_back(part);
      parts.back().identity.quantity = std::min(left, 40);
    }
  }
  problem.parts = std::move(parts);
  TEngineCase c;
  // rerun asks the engine fuzzer to run the case a second time on the same engine and compare the
  // two layouts.
  c.rerun = rerun;
  c.gridShift = shift;
  // The parameters are replaced by their resolved form before OnGrid, so the encoded case carries
  // that form rather than the values as given.
  problem.parameters = problem.parameters.Resolved();
  c.problem = varnest::fuzz::OnGrid(std::move(problem), shift);
  return c;
}

// Only resolution, corner, direction and level are set here. Every other field keeps the default
// of Parameters, and the defaults of this helper are corner 0, direction 0 and level 1.
varnest::cli::Parameters Settings(double resolution, int32_t corner = 0, int32_t direction = 0,
                                  int32_t level = 1) {
  varnest::cli::Parameters p;
  p.resolution = resolution;
  p.corner = corner;
  p.direction = direction;
  p.level = level;
  return p;
}

// Assembles a problem from the given lists and parameters without changing them, so Sound or
// Hostile decides what happens next.
Problem MakeProblem(std::vector<StockEntry> stocks, std::vector<PartEntry> parts,
                    varnest::cli::Parameters parameters) {
  Problem problem;
  problem.stocks = std::move(stocks);
  problem.parts = std::move(parts);
  problem.parameters = parameters;
  return problem;
}

// The demo problem with its ten equal B parts as one entry.
Problem Demo() {
  Problem demo = varnest::cli::DemoProblem();
  std::vector<PartEntry> parts;
  for (PartEntry& part : demo.parts) {
    // The merge tests only that both the previous entry and this part have holes, not that their
    // shapes are equal. Any part with holes that follows one with holes is counted as one more
    // copy of it.
    if (!parts.empty() && !parts.back().holes.empty() && !part.holes.empty()) {
      ++parts.back().identity.quantity;
      continue;
    }
    parts.push_back(std::move(part));
  }
  // The clearing runs after the merge, on every remaining entry, so the merged entry loses its own
  // id and id step as well.
  for (PartEntry& part : parts) {
    part.identity.id.reset();
    part.identity.idStep.reset();
  }
  demo.parts = std::move(parts);
  return demo;
}

// Circle parts are skipped, so only polygon parts get the step and the mirror flag. The demo's
// stocks stay unless the caller replaces them.
Problem DemoWith(double step, bool mirror, int32_t corner, int32_t direction, int32_t level) {
  Problem demo = Demo();
  for (PartEntry& part : demo.parts) {
    if (part.shape.IsCircle()) continue;
    part.rotationStep = step;
    part.mirror = mirror;
  }
  demo.parameters.corner = corner;
  demo.parameters.direction = direction;
  demo.parameters.level = level;
  return demo;
}

// FArcs is indexed in step with FVertices, so it must hold at least as many entries. A nonzero
// IsArc turns that vertex into an arc vertex around Center, clockwise when Clockwise is nonzero.
Shape ShapeOf(const varnest::TPolygon& polygon) {
  std::vector<Vertex> vertices;
  for (size_t i = 0; i < polygon.FVertices.size(); ++i) {
    const varnest::TPolygonArc& arc = polygon.FArcs[i];
    Vertex v = V(polygon.FVertices[i].X, polygon.FVertices[i].Y);
    if (arc.IsArc != 0) v = ArcFrom(v.x, v.y, arc.Center.X, arc.Center.Y, arc.Clockwise != 0);
    vertices.push_back(v);
  }
  return Polygon(std::move(vertices));
}

// FCircle is tested first and FPolygon is dereferenced otherwise, so a hole must carry one of the
// two.
Shape ShapeOf(const varnest::TTrueHole& hole) {
  if (hole.FShape.FCircle) {
    const varnest::TCircle& c = *hole.FShape.FCircle;
    return Circle(c.FCenter.X, c.FCenter.Y, c.FRadius);
  }
  return ShapeOf(*hole.FShape.FPolygon);
}

// Axis-aligned bounds of a shape, used to size the sheet, the resolution and the rotation centre
// of a shape case.
struct TBox {
  double minX, minY, maxX, maxY;
};

TBox BoxOf(const Shape& shape) {
  // A circle's box is its centre plus and minus the radius on each axis.
  if (shape.IsCircle()) {
    return {shape.centerX - shape.radius, shape.centerY - shape.radius,
            shape.centerX + shape.radius, shape.centerY + shape.radius};
  }
  // The ±1e300 starting values let the first vertex set every side. A polygon with no vertices
  // keeps this inverted box, whose width and height are negative.
  TBox box{1e300, 1e300, -1e300, -1e300};
  for (const Vertex& v : shape.vertices) {
    box = {std::min(box.minX, v.x), std::min(box.minY, v.y), std::max(box.maxX, v.x),
           std::max(box.maxY, v.y)};
  }
  return box;
}

// One shape of the test corpus nested with a small filler part on a sheet of
// a few times its size, under settings that differ from shape to shape.
Problem ShapeProblem(const Shape& shape, int32_t variant,
                     std::vector<varnest::check::Hole> holes = {}) {
  const TBox box = BoxOf(shape);
  // size is the longer side of the box. For the 20 by 20 square it is 20, which gives resolution
  // 2^floor(log2 1.25) = 1 and filler 2^floor(log2 5) = 4. For a shape of size 10 the resolution
  // is 2^floor(log2 0.625) = 0.5.
  const double size = std::max(box.maxX - box.minX, box.maxY - box.minY);
  // A power of two near a sixteenth of the shape, so that it lies on any grid.
  const double resolution = std::exp2(std::floor(std::log2(size / 16.0)));
  // The count (3 to 5), the entry of kSteps and the mirror flag all cycle with variant at
  // different periods, so neighbouring shapes get different combinations.
  PartEntry part =
      Part(shape, 3 + variant % 3, varnest::fuzz::kSteps[variant % 8], variant % 3 == 0);
  part.holes = std::move(holes);
  // The rotation centre is the box's corner at minimum x and maximum y, which lies off the shape's
  // own centre.
  part.rotationCenterX = box.minX;
  part.rotationCenterY = box.maxY;
  part.priority = variant % 2;
  // filler is a power of two at or below a quarter of size. Even variants get a filler by filler/2
  // rectangle, and odd ones a circle of diameter filler.
  const double filler = std::exp2(std::floor(std::log2(size / 4.0)));
  PartEntry small = variant % 2 == 0 ? Part(Rect(0, 0, filler, filler / 2), 6, 90.0, false)
                                     : Part(Circle(0, 0, filler / 2), 4);
  // The sheet is 3.3 by 2.2 times size, rounded up to whole units: for size 20 it is 66 by 44.
  const double w = std::ceil(3.3 * size);
  const double h = std::ceil(2.2 * size);
  // Variant 5, for example, gives corner 1, direction 1, level 3, rotation centre 2 and cutter
  // type 0.
  varnest::cli::Parameters p =
      Settings(resolution, variant % 4, (variant / 4) % 2, 1 + variant % 3);
  p.seed = variant;
  p.rotationCenter = variant % 3;
  p.cutterType = (variant / 2) % 2;
  // Only variants 1, 6, 11 and 16 of this list get a cutter, half the resolution wide.
  if (variant % 5 == 1) p.cutterDiameter = resolution / 2;
  return MakeProblem({Stock(Rect(0, 0, w, h))}, {std::move(part), std::move(small)}, p);
}

void AddShapeSeeds(std::vector<std::pair<std::string, TEngineCase>>& cases) {
  namespace corpus = varnest::corpus;
  // A fixed seed makes the random shapes, and so the written bytes, the same on every run, which
  // check mode needs in order to compare files.
  std::mt19937 rng(20240601);
  // Each shape's variant is its index in this list, so inserting or reordering entries changes the
  // settings and bytes of every later seed.
  const std::vector<std::pair<std::string, varnest::TPolygon>> shapes = {
      {"unit-square", corpus::UnitSquare()},
      {"square10", corpus::Square10()},
      {"l-shape", corpus::LShape()},
      {"demo-part-b-arc-edge", corpus::DemoB()},
      {"demo-part-c", corpus::DemoC()},
      {"comb-3-teeth-gap-2", corpus::Comb(3, 2.0)},
      {"comb-6-teeth-gap-half", corpus::Comb(6, 0.5)},
      {"d-shape", corpus::DShape()},
      {"rounded-rectangle", corpus::RoundedRectangle(30, 20, 4)},
      {"half-disc", corpus::HalfDisc(10)},
      {"bent-rectangle-bulging-60", corpus::BentRectangle(20, 10, 60, false)},
      {"bent-rectangle-dented-60", corpus::BentRectangle(20, 10, 60, true)},
      {"bent-rectangle-bulging-half-degree", corpus::BentRectangle(20, 10, 0.5, false)},
      {"notched-disc-to-centre", corpus::NotchedDisc(10, 90, 10)},
      {"notched-disc-chord", corpus::NotchedDisc(10, 60, 0)},
      {"arc-rich-outline-200", corpus::ArcRichOutline(200)},
      {"random-convex-polygon", corpus::RandomConvexPolygon(rng, 12)},
      {"random-convex-arc-shape", corpus::RandomConvexArcShape(rng, 10)},
      {"random-star-shape", corpus::RandomStarShape(rng, 9)},
      {"random-arc-shape", corpus::RandomArcShape(rng, 10)},
  };
  int32_t variant = 0;
  for (const auto& [name, polygon] : shapes) {
    cases.push_back({"shape-" + name, Sound(ShapeProblem(ShapeOf(polygon), variant))});
    ++variant;
  }
  // Holes as the grid tests build them: usable and not, circle and polygon.
  namespace grid = varnest::testing;
  // Every hole case nests this 20 by 20 square with its own fixed variant, so only the hole and
  // the variant's settings differ between them.
  const Shape square = Rect(0, 0, 20, 20);
  cases.push_back({"shape-square-usable-circle-hole",
                   Sound(ShapeProblem(
                       square, 1, {{ShapeOf(grid::CircleHole({10, 10}, 6, true)), true, 0, 0}}))});
  cases.push_back(
      {"shape-square-blocked-circle-hole",
       Sound(ShapeProblem(square, 2,
                          {{ShapeOf(grid::CircleHole({10, 10}, 6, false)), false, 0, 0}}))});
  const varnest::TPolygon frameHole = grid::MakePolygon({{3, 3}, {17, 3}, {17, 12}, {3, 12}});
  cases.push_back({"shape-frame-usable-polygon-hole",
                   Sound(ShapeProblem(square, 3, {{ShapeOf(frameHole), true, 0, 0}}))});
  varnest::TPolygon roundHole = grid::MakePolygon({{4, 4}, {16, 4}, {16, 16}, {4, 16}});
  // The centres (16, 10) and (4, 10) are the midpoints of the right and left sides of the 12 by 12
  // square.
  grid::SetArc(roundHole, 1, {16, 10}, false);
  grid::SetArc(roundHole, 3, {4, 10}, false);
  cases.push_back({"shape-frame-usable-arc-hole-cutter",
                   Sound(ShapeProblem(square, 6, {{ShapeOf(roundHole), true, 0, 0}}))});
  const varnest::TCircle framed = grid::FramedCircle(5);
  cases.push_back(
      {"shape-framed-circle",
       Sound(ShapeProblem(Circle(framed.FCenter.X, framed.FCenter.Y, framed.FRadius), 4))});
}

// Degenerate outlines that are still sound numbers: the engine must nest
// them or leave them out, and the check must find nothing wrong.
void AddDegenerateSeeds(std::vector<std::pair<std::string, TEngineCase>>& cases) {
  // Each degenerate outline is nested as 4 copies, alongside 4 rectangles of 4 by 3, on a 40 by 30
  // sheet at resolution 0.5, unless other settings are passed.
  const auto one = [](Shape part, varnest::cli::Parameters p = Settings(0.5)) {
    return Sound(MakeProblem({Stock(Rect(0, 0, 40, 30))},
                             {Part(part, 4, 90.0, true), Part(Rect(0, 0, 4, 3), 4)}, p));
  };
  cases.push_back({"repeated-vertices", one(Polygon({V(0, 0), V(0, 0), V(10, 0), V(10, 0), V(10, 5),
                                                     V(0, 5), V(0, 5)}))});
  cases.push_back({"collinear-vertices", one(Polygon({V(0, 0), V(2.5, 0), V(5, 0), V(10, 0),
                                                      V(10, 5), V(5, 5), V(0, 5)}))});
  cases.push_back({"zero-length-edges-with-arc",
                   one(Polygon({V(0, 0), V(8, 0), ArcFrom(8, 0, 8, 3), V(8, 6), V(0, 6)}))});
  cases.push_back(
      {"bow-tie-crossing-itself", one(Polygon({V(0, 0), V(10, 10), V(10, 0), V(0, 10)}))});
  cases.push_back(
      {"outline-touching-itself", one(Polygon({V(0, 0), V(10, 0), V(10, 10), V(5, 0), V(0, 10)}))});
  // Both outlines run clockwise, up the left side first, and corner 2 with direction 1 starts the
  // search from another corner.
  cases.push_back(
      {"clockwise-part-and-stock",
       Sound(MakeProblem({Stock(Polygon({V(0, 0), V(0, 30), V(40, 30), V(40, 0)}))},
                         {Part(Polygon({V(0, 0), V(0, 6), V(9, 6), V(9, 0)}), 6, 90.0, true)},
                         Settings(0.5, 2, 1)))});
  // The two vertices lie on either side of the centre (5, 0), so the arc is a half circle of
  // radius 5 and the other edge is its diameter.
  cases.push_back(
      {"two-vertex-polygon-arc-and-chord", one(Polygon({ArcFrom(0, 0, 5, 0, true), V(10, 0)}))});
  // The arc's centre coincides with its own vertex, so its radius is zero.
  cases.push_back({"arc-centre-on-its-start",
                   one(Polygon({V(0, 0), ArcFrom(10, 0, 10, 0), V(10, 5), V(0, 5)}))});
  cases.push_back(
      {"zero-radius-circle-part",
       Sound(MakeProblem({Stock(Rect(0, 0, 40, 30))},
                         {Part(Circle(5, 5, 0), 3), Part(Circle(0, 0, 2), 5)}, Settings(0.5)))});
  // The 20-unit part is longer than the 10 by 10 square and than the circle of diameter 10, which
  // also has a margin of 1. It therefore fits no stock even when turned, while the 2 by 2 squares
  // still can.
  cases.push_back(
      {"part-larger-than-every-stock",
       Sound(MakeProblem({Stock(Rect(0, 0, 10, 10)), Stock(Circle(5, 5, 5), {}, 1)},
                         {Part(Rect(0, 0, 20, 3), 2, 90.0, false), Part(Rect(0, 0, 2, 2), 3)},
                         Settings(0.25)))});
  // Quantity 2 gives two equal 20 by 20 sheets, each with a circular defect of radius 2. The rerun
  // flag then requires the second run to repeat the first layout.
  cases.push_back({"equal-stocks-repeat-a-layout", [] {
                     StockEntry stock = Stock(Rect(0, 0, 20, 20), {Circle(10, 10, 2)});
                     stock.identity.quantity = 2;
                     return Sound(MakeProblem({stock, Stock(Circle(10, 10, 10), {}, 0.5)},
                                              {Part(Rect(0, 0, 5, 5), 30, 90.0, true)},
                                              Settings(0.5, 1, 1, 2)),
                                  true);
                   }()});
  cases.push_back(
      {"priorities-and-mirrors", [] {
         // Part, stock and search settings all differ here: a triangle at 45-degree steps with
         // mirroring, priorities 3, 1 and 2, corner 3 and level 3, also run twice.
         PartEntry a = Part(Polygon({V(0, 0), V(7, 0), V(0, 3)}), 6, 45.0, true);
         a.priority = 3;
         PartEntry b = Part(Rect(0, 0, 3, 2), 8, 180.0, false);
         b.priority = 1;
         StockEntry s = Stock(Rect(0, 0, 25, 15));
         s.priority = 2;
         return Sound(MakeProblem({s, Stock(Rect(0, 0, 12, 12))}, {a, b}, Settings(0.25, 3, 0, 3)),
                      true);
       }()});
}

// The faults of the engine tests (tests/engine/faults_test.cpp), as inputs.
void AddFaultSeeds(std::vector<std::pair<std::string, TEngineCase>>& cases) {
  // The square defect reaches past the circle: its corner (0, 0) lies about 106 from the centre
  // (75, 75), beyond the radius 75.
  cases.push_back({"defect-across-circle-stock-edge",
                   Sound(MakeProblem({Stock(Circle(75, 75, 75), {Rect(0, 0, 60, 60)}, 2.0)},
                                     {Part(Rect(0, 0, 4, 4), 6)}, Settings(1.0, 1)))});
  // The two defects share the region from 10 to 40 on both axes.
  cases.push_back(
      {"defects-overlap",
       Sound(MakeProblem({Stock(Rect(0, 0, 60, 100), {Rect(0, 0, 40, 40), Rect(10, 10, 50, 50)})},
                         {Part(Rect(0, 0, 8, 8), 30)}, Settings(1.0)))});
  // The same narrow 3-wide sheet and long mirrored triangle are run from each of the four corners,
  // with direction 1.
  for (int32_t corner = 0; corner < 4; ++corner) {
    cases.push_back(
        {"mirrored-triangle-along-y-corner" + std::to_string(corner),
         Sound(MakeProblem({Stock(Rect(0, 0, 3, 12), {Circle(0.5, 3, 0.3)})},
                           {Part(Polygon({V(0, 0), V(2.1, 0), V(0, 10)}), 1, 0.0, true)},
                           Settings(1.0, corner, 1)))});
  }
  // A single vertex at (10, 0) with its arc around the origin closes on itself into a circle of
  // radius 10.
  cases.push_back({"circle-one-vertex-polygon",
                   Sound(MakeProblem({Stock(Rect(0, 0, 100, 30))},
                                     {Part(Polygon({ArcFrom(10, 0, 0, 0)}), 4)}, Settings(0.5)))});
  // The centre (40, 17.5) lies 17.5 from (40, 35) but about 43.7 from (0, 35), so it is not
  // equidistant from those vertices.
  cases.push_back(
      {"arc-centre-off-bisector",
       Sound(MakeProblem(
           {Stock(Polygon({V(0, 0), V(40, 0), ArcFrom(40, 35, 40, 17.5, false), V(0, 35)}))},
           {Part(Rect(0, 0, 3, 3), 60)}, Settings(1.0, 3, 1)))});
  cases.push_back(
      {"self-crossing-closing-arc",
       Sound(MakeProblem(
           {Stock(Polygon({V(0, 0), ArcFrom(100, 0, 100, 50, false), V(100, 100), V(0, 100)}))},
           {Part(Polygon({V(0, 0), V(20, 0), V(20, 10), ArcFrom(0, 10, 9.5, 5, true)}), 3),
            Part(Rect(0, 0, 10, 10), 1)},
           Settings(1.0)))});
  // In the first stock the two defects leave free only x from 60 to 100 and y from 50 to 100, an
  // area of 40 by 50.
  const std::vector<std::pair<std::string, StockEntry>> defects = {
      {"defects-overlap-free-area",
       Stock(Rect(0, 0, 100, 100), {Rect(0, 0, 60, 100), Rect(40, 0, 100, 50)})},
      {"defect-across-corner", Stock(Rect(0, 0, 100, 100), {Circle(0, 0, 20)})},
      {"defect-larger-than-sheet",
       Stock(Rect(0, 0, 100, 100), {Rect(-10, -10, 110, 50), Rect(20, 20, 30, 30)})},
      {"defect-outside-sheet", Stock(Rect(0, 0, 100, 100), {Rect(200, 0, 300, 10)})},
      {"defect-inside-defect",
       Stock(Rect(0, 0, 100, 100), {Rect(10, 10, 60, 60), Rect(20, 20, 30, 30)})},
      {"defects-touching",
       Stock(Rect(0, 0, 100, 100),
             {Circle(50, 50, 10), Rect(0, 0, 10, 10), Rect(10, 10, 20, 20), Rect(20, 0, 30, 10)})},
  };
  // Each defect layout is tried with 8 squares of 10 by 10 at resolution 1.
  for (const auto& [name, stock] : defects) {
    cases.push_back(
        {name, Sound(MakeProblem({stock}, {Part(Rect(0, 0, 10, 10), 8)}, Settings(1.0)))});
  }
  // Mirrored parts turned by 45 degrees along y from the corners that flip
  // the strips, with and without a cutter.
  {
    // The plain and quarter cases replace the demo's stocks with one 200 by 200 sheet, while the
    // cutter case keeps the demo's own stocks.
    Problem plain = DemoWith(45.0, true, 3, 1, 2);
    plain.stocks = {Stock(Rect(0, 0, 200, 200))};
    cases.push_back({"demo-parts-step45-mirror-along-y-corner3", Sound(plain)});
    Problem cutter = DemoWith(45.0, true, 1, 1, 2);
    cutter.parameters.cutterDiameter = 2.0;
    cutter.parameters.cutterType = 1;
    cases.push_back({"demo-step45-mirror-along-y-corner1-cutter2-type1", Sound(cutter)});
    Problem quarter = DemoWith(45.0, true, 1, 1, 2);
    quarter.stocks = {Stock(Rect(0, 0, 200, 200))};
    quarter.parameters.cutterDiameter = 0.25;
    quarter.parameters.cutterType = 1;
    cases.push_back(
        {"demo-parts-step45-mirror-along-y-corner1-cutter-quarter-type1", Sound(quarter)});
  }
}

// --- Hostile cases ----------------------------------------------------------------

TEngineCase Hostile(Problem problem, std::vector<TExtraCall> calls = {}) {
  // Unlike Sound, nothing is straightened, split into entries of at most 40, or moved onto a grid,
  // and the grid shift is fixed at 4. Hostile values therefore reach the encoding as written, such
  // as the 80 or 20000 copies below.
  TEngineCase c;
  c.hostile = true;
  c.gridShift = 4;
  problem.parameters = problem.parameters.Resolved();
  c.problem = std::move(problem);
  c.calls = std::move(calls);
  return c;
}

// std::copy fills call.ints and call.reals from the front, so a list must not be longer than its
// array. The longest lists used below are eight ints and six reals.
TExtraCall Call(TCallKind kind, std::vector<int32_t> ints, std::vector<double> reals = {}) {
  TExtraCall call;
  call.kind = kind;
  std::copy(ints.begin(), ints.end(), call.ints);
  std::copy(reals.begin(), reals.end(), call.reals);
  return call;
}

// The demo problem, merged as in Demo, at the given search level.
Problem DemoAt(int32_t level) {
  Problem demo = Demo();
  demo.parameters.level = level;
  return demo;
}

// count squares of the given side on one square sheet, at resolution 1.
Problem Squares(double sheet, int32_t count, double side) {
  return MakeProblem({Stock(Rect(0, 0, sheet, sheet))}, {Part(Rect(0, 0, side, side), count)},
                     Settings(1.0));
}

void AddHostileSeeds(std::vector<std::pair<std::string, TEngineCase>>& cases) {
  // Parameters that once made a run endless or let pieces leave the sheet.
  const std::vector<std::pair<std::string, std::function<void(varnest::cli::Parameters&)>>>
      parameters = {
          {"nan-precision", [](auto& p) { p.precision = kNaN; }},
          {"negative-precision", [](auto& p) { p.precision = -1e-6; }},
          {"negative-cutter", [](auto& p) { p.cutterDiameter = -3.0; }},
          {"negative-cutter-type1",
           [](auto& p) {
             p.cutterDiameter = -3.0;
             p.cutterType = 1;
           }},
          {"nan-cutter", [](auto& p) { p.cutterDiameter = kNaN; }},
          {"nan-resolution", [](auto& p) { p.resolution = kNaN; }},
          {"infinite-resolution", [](auto& p) { p.resolution = kInf; }},
          {"zero-resolution", [](auto& p) { p.resolution = 0.0; }},
          {"odd-corner-direction-cutter-type",
           [](auto& p) {
             p.corner = 7;
             p.direction = -1;
             p.cutterType = 9;
             p.rotationCenter = -4;
           }},
      };
  // Each parameter fault is applied to the demo at level 2, one fault per seed.
  for (const auto& [name, set] : parameters) {
    Problem demo = DemoAt(2);
    set(demo.parameters);
    cases.push_back({"hostile-" + name, Hostile(demo)});
  }
  // Each margin is set on a circular stock of radius 50, filled with 80 squares of 10 by 10.
  for (const auto& [name, margin] : std::vector<std::pair<std::string, double>>{
           {"margin-minus-1e9", -1e9}, {"margin-negative", -5.0}, {"margin-nan", kNaN}}) {
    cases.push_back(
        {"hostile-" + name, Hostile(MakeProblem({Stock(Circle(50, 50, 50), {}, margin)},
                                                {Part(Rect(0, 0, 10, 10), 80)}, Settings(1.0)))});
  }
  // Runs too large for any memory: refused before they allocate.
  {
    // At resolution 1e-5 a 1000-wide sheet would need 1e8 cells per side.
    Problem fine = Squares(1000, 3, 10);
    fine.parameters.resolution = 1e-5;
    cases.push_back({"too-large-grids-resolution-1e-5", Hostile(fine)});
    Problem far = Squares(100, 3, 10);
    // One vertex at y = 1e300 makes this part's bounds, and so any grid that covers it, far too
    // large.
    far.parts.push_back(Part(Polygon({V(0, 0), V(10, 0), V(10, 1e300), V(0, 10)}), 1));
    cases.push_back({"too-large-grids-coordinate-1e300", Hostile(far)});
    Problem grown = Squares(100, 3, 10);
    grown.parameters.cutterDiameter = 6e14;
    cases.push_back({"too-large-grids-cutter-6e14", Hostile(grown)});
    // 36000 turns of 600 vertices: more prepared outlines than the limit.
    std::vector<Vertex> round;
    // The 600 points lie on a circle of radius 5 around (5, 5), with each coordinate rounded to a
    // multiple of 1/16.
    for (int32_t i = 0; i < 600; ++i) {
      const double a = 6.283185307179586 * i / 600;
      round.push_back(
          V(std::round(80 + 80 * std::cos(a)) / 16, std::round(80 + 80 * std::sin(a)) / 16));
    }
    cases.push_back({"too-large-shapes-600-vertices-step-1e-5",
                     Hostile(MakeProblem({Stock(Rect(0, 0, 100, 100))},
                                         {Part(Polygon(round), 1, 1e-5)}, Settings(1.0)))});
    // 20000 unit squares on a 1000 by 1000 sheet, with the level raised to INT32_MAX.
    Problem many = Squares(1000, 20000, 1);
    many.parameters.level = INT32_MAX;
    cases.push_back({"too-large-population-level-100000", Hostile(many)});
  }
  // Geometry no sound case has.
  const auto nest = [](Shape part, Shape stock = Rect(0, 0, 50, 50)) {
    return Hostile(MakeProblem(
        {Stock(stock)}, {Part(part, 3, 90.0, true), Part(Rect(0, 0, 5, 5), 3)}, Settings(1.0)));
  };
  cases.push_back({"hostile-nan-vertex", nest(Polygon({V(0, 0), V(kNaN, 0), V(5, 5)}))});
  cases.push_back(
      {"hostile-infinite-arc-centre", nest(Polygon({V(0, 0), ArcFrom(5, 0, kInf, 0), V(5, 5)}))});
  cases.push_back(
      {"hostile-huge-coordinates", nest(Polygon({V(-1e308, 0), V(1e308, 0), V(0, 1e308)}))});
  cases.push_back({"hostile-tiny-polygon", nest(Polygon({V(0, 0), V(1e-300, 0), V(0, 1e-300)}))});
  // 4.9e-324 is the smallest positive subnormal double.
  cases.push_back({"hostile-subnormal-circle", nest(Circle(0, 0, 4.9e-324))});
  cases.push_back({"hostile-negative-radius-circle", nest(Circle(3, 3, -2))});
  cases.push_back(
      {"hostile-nan-stock", nest(Rect(0, 0, 5, 5), Polygon({V(0, 0), V(50, kNaN), V(50, 50)}))});
  cases.push_back({"hostile-empty-polygon", nest(Polygon({}))});
  cases.push_back(
      {"hostile-collapsed-polygon", nest(Polygon({V(3, 3), V(3, 3), V(3, 3), V(3, 3)}))});
  cases.push_back(
      {"hostile-nan-defect",
       Hostile(MakeProblem({Stock(Rect(0, 0, 50, 50),
                                  {Circle(kNaN, 5, 3), Polygon({V(1, 1), V(2, kInf), V(3, 1)})})},
                           {Part(Rect(0, 0, 5, 5), 4)}, Settings(1.0)))});
  cases.push_back({"hostile-nan-hole", [] {
                     PartEntry part = Part(Rect(0, 0, 10, 10), 3);
                     part.holes = {{Circle(5, 5, kNaN), true, 0, 0},
                                   {Polygon({V(1, 1), V(kNaN, 1), V(2, 2)}), true, 0, 1}};
                     return Hostile(
                         MakeProblem({Stock(Rect(0, 0, 50, 50))}, {part}, Settings(1.0)));
                   }()});
  // The steps are NaN, negative, beyond a full turn, infinite, and 7, which does not divide 360.
  cases.push_back(
      {"hostile-steps",
       Hostile(MakeProblem({Stock(Rect(0, 0, 50, 50))},
                           {Part(Rect(0, 0, 5, 3), 2, kNaN, true), Part(Rect(0, 0, 5, 3), 2, -90.0),
                            Part(Rect(0, 0, 4, 3), 2, 720.0), Part(Rect(0, 0, 3, 2), 2, kInf),
                            Part(Rect(0, 0, 2, 1), 2, 7.0)},
                           Settings(1.0)))});
  // The definition protocol broken: counts no memory holds, indices out of
  // range, shape kinds that do not exist, holes never defined.
  cases.push_back(
      {"hostile-counts-that-cannot-be-held",
       Hostile(Squares(50, 2, 5), {Call(TCallKind::kNumberOfParts, {INT32_MAX}),
                                   Call(TCallKind::kNumberOfStocks, {INT32_MAX}),
                                   Call(TCallKind::kSetPart, {0, 0, INT32_MAX, 0, 0, 0, 0, 7}),
                                   Call(TCallKind::kSetPart, {1, 0, 4, INT32_MAX, 0, 0, 0, 8}),
                                   Call(TCallKind::kSetStock, {0, 0, INT32_MAX, 0, 0, 9})})});
  cases.push_back(
      {"hostile-indices-out-of-range",
       Hostile(Squares(50, 2, 5), {Call(TCallKind::kSetPartVertex, {-1, 0, 0}, {1, 1}),
                                   Call(TCallKind::kSetPartVertex, {0, 4, 0}, {1, 1}),
                                   Call(TCallKind::kSetPartArc, {0, -1, 0, 0}, {1, 1}),
                                   Call(TCallKind::kSetPartHole, {0, 0, 0, 3}),
                                   Call(TCallKind::kSetStockHoleVertex, {0, 0, 0}, {1, 1}),
                                   Call(TCallKind::kSetStockArc, {1, 0, 1, 0}, {2, 2}),
                                   Call(TCallKind::kSetPartHoleArc, {1, 0, 0, 0, 0}, {1, 1})})});
  cases.push_back(
      {"hostile-shape-kinds-that-do-not-exist",
       Hostile(Squares(50, 3, 5),
               {Call(TCallKind::kSetPart, {0, 7, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}),
                Call(TCallKind::kSetPart, {1, 255, 3, 1, 0, 0, 0, 1}, {1, 1, 1, 0, 0, 0}),
                Call(TCallKind::kSetPart, {2, -1, 3, 1, 0, 0, 0, 2}, {1, 1, 1, 0, 0, 0}),
                Call(TCallKind::kSetStockHole, {0, 0, 5, 0, 0}, {5, 5, 2, 0})})});
  cases.push_back(
      {"hostile-holes-never-defined",
       Hostile(Squares(50, 2, 5),
               {Call(TCallKind::kSetPart, {0, 0, 4, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}),
                Call(TCallKind::kSetPartVertex, {0, 1, 1}, {6, 0}),
                Call(TCallKind::kSetPartVertex, {0, 2, 2}, {6, 6}),
                Call(TCallKind::kSetPart, {1, 0, 3, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}),
                Call(TCallKind::kSetPart, {1, 1, 0, 2, 0, 0, 0, 0}, {3, 3, 3, 90, 0, 0}),
                Call(TCallKind::kSetStock, {0, 0, 4, 2, 0, 0}, {0, 0, 0, 0, 0, 0}),
                Call(TCallKind::kSetStockVertex, {0, 1, 0}, {50, 0}),
                Call(TCallKind::kSetStockVertex, {0, 2, 0}, {50, 50}),
                Call(TCallKind::kSetStockVertex, {0, 3, 0}, {0, 50})})});
  // A stock count of zero leaves the engine with no sheet for the two squares.
  cases.push_back(
      {"hostile-no-stocks", Hostile(Squares(50, 2, 5), {Call(TCallKind::kNumberOfStocks, {0})})});
  // A negative part count is sent where a count is expected.
  cases.push_back(
      {"hostile-no-parts", Hostile(Squares(50, 2, 5), {Call(TCallKind::kNumberOfParts, {-5})})});
  // A host that meddles from its callbacks.
  const auto meddled = [](std::function<void(varnest::fuzz::TMeddling&)> set) {
    TEngineCase c = Hostile(DemoAt(1));
    set(c.meddling);
    return c;
  };
  cases.push_back({"callbacks-execute-and-define-during-search", meddled([](auto& m) {
                     m.meddleDuringSearch = true;
                     m.atIteration = 3;
                   })});
  // runTwice asks for a second run after the one whose callback throws, so the engine must still
  // be usable once the exception has passed.
  cases.push_back({"callbacks-throw-from-search-start", meddled([](auto& m) {
                     m.throwFromCallback = true;
                     m.runTwice = true;
                   })});
  cases.push_back({"callbacks-throw-from-iteration", meddled([](auto& m) {
                     m.throwFromCallback = true;
                     m.atIteration = 5;
                     m.runTwice = true;
                   })});
  cases.push_back({"callbacks-stop-early", meddled([](auto& m) {
                     m.stopEarly = true;
                     m.atIteration = 2;
                   })});
  cases.push_back({"callbacks-redefine-in-finish", meddled([](auto& m) {
                     m.redefineInFinish = true;
                     m.runTwice = true;
                   })});
}

// Names must be unique, since each becomes a file name. In write mode a later duplicate would
// overwrite the earlier file, and in check mode the first would be compared against the second's
// bytes.
std::vector<TSeed> EngineSeeds() {
  std::vector<std::pair<std::string, TEngineCase>> cases;
  cases.push_back({"demo-problem", Sound(Demo())});
  cases.push_back({"demo-problem-twice", Sound(Demo(), true)});
  cases.push_back(
      {"demo-step90-mirror-corner2-along-y-level3", Sound(DemoWith(90.0, true, 2, 1, 3))});
  cases.push_back({"demo-step180-corner3-level2", Sound(DemoWith(180.0, false, 3, 0, 2))});
  AddShapeSeeds(cases);
  AddDegenerateSeeds(cases);
  AddFaultSeeds(cases);
  AddHostileSeeds(cases);
  std::vector<TSeed> seeds;
  for (const auto& [name, engineCase] : cases) {
    std::vector<uint8_t> bytes;
    // A case the encoder refuses raises invalid_argument. It is rethrown with the seed's name,
    // which main prints before exiting with 1, and no seed files are written.
    try {
      bytes = varnest::fuzz::EncodeEngineCase(engineCase);
    } catch (const std::invalid_argument& error) {
      throw std::runtime_error(name + ": " + error.what());
    }
    // The seed must mean what it was written from.
    if (varnest::fuzz::EncodeEngineCase(varnest::fuzz::DecodeEngineCase(bytes)) != bytes) {
      throw std::runtime_error(name + ": does not decode to what was encoded");
    }
    seeds.push_back({name, std::move(bytes)});
  }
  return seeds;
}

// --- Reader seeds -------------------------------------------------------------------

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Sound seeds are well-formed problem files in the native and strip formats. Hostile seeds break
// the syntax, the types, the nesting depth, the numeric range or the shape rules.
std::vector<TSeed> ReaderSeeds() {
  const std::string sound = varnest::fixtures::kSoundProblem;
  const std::string quantities = varnest::fixtures::kQuantitiesProblem;
  // The first item repeats its starting point to close the outline, while the others leave the
  // outline open.
  const std::string esicup = R"({"name": "small strip", "strip_height": 10.0, "items": [
    {"id": 0, "demand": 3, "allowed_orientations": [0.0, 90.0, 180.0, 270.0],
     "shape": {"type": "simple_polygon", "data": [[0.0, 0.0], [4.0, 0.0], [4.0, 2.0], [0.0, 2.0], [0.0, 0.0]]}},
    {"id": 1, "demand": 2, "allowed_orientations": [0.0, 180.0],
     "shape": {"type": "simple_polygon", "data": [[0.0, 0.0], [3.0, 0.0], [0.0, 3.0]]}},
    {"id": 2, "demand": 1,
     "shape": {"type": "simple_polygon", "data": [[0.0, 0.0], [2.0, 0.0], [2.0, 2.0], [1.0, 1.0], [0.0, 2.0]]}}]})";
  std::vector<TSeed> seeds = {
      {"demo-problem.json",
       Text(varnest::cli::PrettyJson(varnest::cli::WriteProblem(varnest::cli::DemoProblem())))},
      {"sound-arc-part-with-usable-hole.json", Text(sound)},
      {"quantities-and-id-steps.json", Text(quantities)},
      {"esicup-strip.json", Text(esicup)},
      {"parameters-every-key.json",
       Text(
           R"({"format": "varnest-problem", "version": 1, "name": "all", "parameters": {"resolution": 0.5, "precision": 1e-7,
         "cutter_diameter": 0.25, "cutter_type": 1, "rotation_center": 2, "seed": -7, "level": 3, "corner": 2, "direction": 1},
         "stocks": [{"margin": 1.5, "priority": 2, "circle": {"center": {"x": 50, "y": 50}, "radius": 50},
                     "holes": [{"value": 3.5, "id": 4, "polygon": {"vertices": [{"x": 40, "y": 40}, {"x": 60, "y": 40}, {"x": 50, "y": 60}]}}]}],
         "parts": [{"priority": 1, "mirror": true, "rotation_step": 45, "rotation_center": {"x": 1, "y": 2},
                    "polygon": {"vertices": [{"x": 0, "y": 0, "id": 5}, {"x": 8, "y": 0}, {"x": 8, "y": 4}, {"x": 0, "y": 4}],
                                "arcs": [{"edge": 2, "center": {"x": 4, "y": 4}, "clockwise": true, "id": 3}]}}]})")},
      {"hostile-nan.json",
       Text(
           R"({"stocks": [{"circle": {"center": {"x": NaN, "y": 0}, "radius": 5}}], "parts": []})")},
      {"hostile-number-overflow.json",
       Text(R"({"stocks": [{"circle": {"center": {"x": 1e999, "y": 0}, "radius": 5}}]})")},
      {"hostile-duplicate-key.json", Text(R"({"stocks": [], "stocks": []})")},
      {"hostile-deep-nesting.json", Text(std::string(5000, '[') + std::string(5000, ']'))},
      {"hostile-deep-objects.json",
       [] {
         // 3000 objects nested one inside another, each under the key "a", with 1 at the centre.
         std::string text;
         for (int i = 0; i < 3000; ++i) text += "{\"a\":";
         text += "1";
         text += std::string(3000, '}');
         return Text(text);
       }()},
      {"hostile-truncated.json", Text(sound.substr(0, sound.size() / 2))},
      {"hostile-wrong-types.json",
       Text(R"({"stocks": "none", "parts": [{"quantity": "four", "circle": []}]})")},
      {"hostile-empty.json", Text("")},
      {"hostile-byte-order-mark.json", Text("\xEF\xBB\xBF{\"stocks\": [], \"parts\": []}")},
      {"hostile-invalid-utf8.json", Text("{\"name\": \"\xC3\x28\xFF\", \"stocks\": []}")},
      {"hostile-huge-quantity.json",
       Text(
           R"({"stocks": [{"circle": {"center": {"x": 0, "y": 0}, "radius": 5}, "quantity": 1000000}],
               "parts": [{"quantity": 1000000, "circle": {"center": {"x": 0, "y": 0}, "radius": 1}}]})")},
      {"hostile-ids-beyond-32-bit.json",
       Text(R"({"stocks": [{"circle": {"center": {"x": 0, "y": 0}, "radius": 50}}],
               "parts": [{"quantity": 3, "id": 2147483647, "id_step": 1, "circle": {"center": {"x": 0, "y": 0}, "radius": 1}}]})")},
      {"hostile-shapes.json",
       Text(R"({"stocks": [{"polygon": {"vertices": [{"x": 0, "y": 0}, {"x": 0, "y": 0}]}}],
               "parts": [{"circle": {"center": {"x": 0, "y": 0}, "radius": -1}},
                         {"polygon": {"vertices": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}],
                                      "arcs": [{"edge": 3, "center": {"x": 0, "y": 0}}, {"edge": 0, "center": {"x": 0, "y": 0}},
                                               {"edge": 0, "center": {"x": 1, "y": 1}}]},
                          "circle": {"center": {"x": 0, "y": 0}, "radius": 1}}]})")},
      {"hostile-esicup.json",
       Text(
           R"({"strip_height": -1, "items": [{"id": -3, "demand": 2.5, "allowed_orientations": [1e308, -90],
                 "shape": {"type": "simple_polygon", "data": [[0, 0], [1], []]}}]})")},
      {"hostile-big-numbers.json",
       Text(
           R"({"parameters": {"resolution": 1e-320, "level": 1e30, "seed": 2147483648}, "stocks": [{"circle":
               {"center": {"x": 1.7976931348623157e308, "y": -1.7976931348623157e308}, "radius": 4.9e-324}}],
               "parts": [{"quantity": 1, "circle": {"center": {"x": 0, "y": 0}, "radius": 1e308}}]})")},
  };
  return seeds;
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, which Run
// avoids by testing that the file exists first.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Write mode creates the folders and overwrites each seed file. Check mode counts every seed file
// that is missing or differs. Files in the folders that no seed names are left alone in both
// modes.
int Run(const std::string& mode, const fs::path& root) {
  int differences = 0;
  const auto handle = [&](const fs::path& folder, const std::vector<TSeed>& seeds) {
    if (mode == "write") fs::create_directories(folder);
    for (const TSeed& seed : seeds) {
      const fs::path path = folder / seed.name;
      if (mode == "write") {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
      } else if (!fs::exists(path) || ReadBytes(path) != seed.bytes) {
        std::fprintf(stderr, "%s differs from the seed it should hold\n", path.c_str());
        ++differences;
      }
    }
  };
  // EngineSeeds is built and checked in full before handle runs, so a seed that fails to encode
  // stops the tool before any engine file is written.
  handle(root / "engine", EngineSeeds());
  handle(root / "reader", ReaderSeeds());
  // Every differing file has been reported before this summary, which names the write command that
  // would bring the folder up to date.
  if (differences > 0) {
    std::fprintf(stderr, "%d seeds differ; run `varnest_fuzz_seeds write %s`\n", differences,
                 root.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit codes: 2 for a wrong command line, 1 for differing seeds or any exception, 0 when every
  // seed matches or was written.
  if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "check")) {
    std::fprintf(stderr, "usage: %s write|check CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    return Run(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
