#pragma once
// A drawing as the readers of CAD and design files hand it over: loose
// boundary pieces (segments and circular arcs) and whole circles, already in
// millimetres and with y growing upwards, each labelled with where it came
// from so that a warning can name it. What the pieces enclose is worked out
// in one place (Assemble, below), whatever the file format was.

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/layout.h"

namespace varnest::cli::drawing {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// A map of the plane as SVG writes transforms: x' = a x + c y + e,
// y' = b x + d y + f. Both readers carry their drawings' transforms (block
// inserts, nested groups) in it.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine Rotation(double radians) {
    const double cos = std::cos(radians), sin = std::sin(radians);
    return {cos, sin, -sin, cos, 0, 0};
  }
  static Affine Shift(double x, double y) { return {1, 0, 0, 1, x, y}; }

  Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Point ApplyLinear(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine Linear() const { return {a, b, c, d, 0, 0}; }
  double Determinant() const { return a * d - b * c; }

  // The map that applies `inner` first, then this one.
  Affine operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,     b * inner.c + d * inner.d,
            a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
  }
};

// The semi-axes, larger first, of the ellipse that the linear part of m
// makes of the unit circle (its singular values).
inline std::pair<double, double> SemiAxes(const Affine& m) {
  const double q = std::hypot((m.a + m.d) / 2, (m.b - m.c) / 2);
  const double r = std::hypot((m.a - m.d) / 2, (m.b + m.c) / 2);
  return {q + r, std::abs(q - r)};
}

// The scale of a map that keeps circles circles (a turn, a uniform scale, a
// mirror), or nothing for one that makes them ellipses.
inline std::optional<double> SimilarityScale(const Affine& m) {
  const auto [major, minor] = SemiAxes(m);
  if (!(major > 0.0) || !std::isfinite(major) || major - minor > 1e-9 * major) return std::nullopt;
  return major;
}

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
