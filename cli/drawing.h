#pragma once
// A drawing as the readers of CAD and design files hand it over: loose
// boundary pieces (segments and circular arcs) and whole circles, already in
// millimetres and with y growing upwards, each labelled with where it came
// from so that a warning can name it. What the pieces enclose is worked out
// in one place (Assemble, below), whatever the file format was.

#include <string>
#include <vector>

#include "check/layout.h"

namespace varnest::cli::drawing {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// Where a piece of a drawing came from: the layer (a DXF layer, an SVG
// group or element id) and the file's own name for the element (a DXF
// handle, an SVG id or element path such as "path #3").
struct Source {
  std::string layer;
  std::string handle;
};

// A segment from start to end, or a circular arc when bulge is not 0. The
// bulge is the DXF one: tan(sweep / 4), positive for an arc that runs
// counter-clockwise from start to end, so a half circle has a bulge of +-1.
struct Edge {
  Point start;
  Point end;
  double bulge = 0.0;
  Source source;
};

struct Circle {
  Point center;
  double radius = 0.0;
  Source source;
};

struct Drawing {
  std::vector<Edge> edges;
  std::vector<Circle> circles;
  // The length of the file's own unit, which tolerances given for the file
  // are stated in.
  double millimetresPerUnit = 1.0;
  // What a reader met and left out, each naming its place ("layer CUT,
  // handle 2F: a text is not a contour").
  std::vector<std::string> warnings;
};

// One closed outline with the closed contours directly inside it.
struct Region {
  check::Shape outline;
  std::vector<check::Shape> holes;
  Source source;  // of the outline's first piece
};

struct AssemblyResult {
  // Outer contours with their holes, largest first. An island inside a hole
  // is a region of its own.
  std::vector<Region> regions;
  std::vector<std::string> warnings;
};

// Chains the edges into closed contours (ends within `tolerance` join),
// nests the contours by containment and returns every outline with its
// holes, all counter-clockwise. Open chains and contours that cross
// themselves are left out with a warning that names their layer and handles.
AssemblyResult Assemble(const Drawing& drawing, double tolerance);

}  // namespace varnest::cli::drawing
