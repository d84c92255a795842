#include "cli/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <utility>

#include <dime/Base.h>
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Arc.h>
#include <dime/entities/Block.h>
#include <dime/entities/Circle.h>
#include <dime/entities/Ellipse.h>
#include <dime/entities/Entity.h>
#include <dime/entities/Insert.h>
#include <dime/entities/LWPolyline.h>
#include <dime/entities/Line.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Spline.h>
#include <dime/entities/Vertex.h>
#include <dime/sections/EntitiesSection.h>
#include <dime/sections/HeaderSection.h>

#include "cli/input_error.h"

namespace varnest::cli {

using drawing::Edge;
using drawing::Point;
using drawing::Source;

namespace {

constexpr double kPi = std::numbers::pi;

// Blocks inside blocks deeper than this are a drawing that inserts itself.
constexpr int kMostInsertDepth = 32;
// No curve becomes more segments than this, whatever the tolerance asks.
constexpr int kMostSegmentsPerCurve = 100000;

using drawing::Affine;

// The largest factor by which a map stretches a length.
double LargestStretch(const Affine& m) { return drawing::SemiAxes(m).first; }

std::string StringRecord(const dimeEntity& entity, int groupCode) {
  dimeParam param;
  if (!entity.getRecord(groupCode, param) || param.string_data == nullptr) return "";
  return param.string_data;
}

double DoubleRecord(const dimeEntity& entity, int groupCode, double otherwise) {
  dimeParam param;
  return entity.getRecord(groupCode, param) ? param.double_data : otherwise;
}

// Entities drawn in a plane whose normal points down (the mirror image a CAD
// program keeps as an "extrusion" of 0, 0, -1) have their own x axis
// reversed; any other tilt is not a flat part.
std::optional<Affine> PlaneOf(const dimeEntity& entity) {
  const double nx = DoubleRecord(entity, 210, 0.0);
  const double ny = DoubleRecord(entity, 220, 0.0);
  const double nz = DoubleRecord(entity, 230, 1.0);
  if (std::fabs(nx) > 1e-9 || std::fabs(ny) > 1e-9 || !(std::fabs(nz) > 0.0)) return std::nullopt;
  return nz < 0.0 ? Affine::Scale(-1.0, 1.0) : Affine{};
}

Point PointOf(const dimeVec3f& v) { return {v.x, v.y}; }

// The counter-clockwise turn from one angle to another, in (0, 2 pi]. dime
// holds numbers as floats, so an end of 2 pi comes back a little above it:
// a turn within float rounding of none or of a whole one is the whole one.
double SweepBetween(double fromRadians, double toRadians) {
  constexpr double kFloatTurn = 1e-5;
  const double sweep = std::fmod(toRadians - fromRadians, 2.0 * kPi);
  const double positive = sweep < 0.0 ? sweep + 2.0 * kPi : sweep;
  if (!std::isfinite(positive) || positive <= kFloatTurn || positive >= 2.0 * kPi - kFloatTurn) {
    return 2.0 * kPi;
  }
  return positive;
}

class Walker {
 public:
  Walker(const DxfReadOptions& options, double millimetres)
      : FOptions(options), FUnit(Affine::Scale(millimetres, millimetres)) {
    FDrawing.millimetresPerUnit = millimetres;
  }

  void Walk(dimeEntity& entity, const Affine& transform, const std::string& insertLayer,
            const std::string& handlePrefix, int depth) {
    if ((entity.getEntityFlags() & FLAG_DELETED) != 0) return;
    const std::string type = entity.getEntityName();
    const char* ownLayer = entity.getLayerName();
    std::string layer = ownLayer != nullptr ? ownLayer : "";
    // Inside a block, layer 0 stands for the layer of the insert.
    if (layer == "0" && !insertLayer.empty()) layer = insertLayer;
    const Source source{layer, handlePrefix + StringRecord(entity, 5)};

    // The class decides, not the name: a name dime does not know comes with
    // a class of its own, and a cast by name alone could be to the wrong one.
    const int kind = entity.typeId();
    if (kind == dimeBase::dimeInsertType) {
      Insert(static_cast<dimeInsert&>(entity), transform, source, depth);
      return;
    }
    if (!Wanted(layer)) return;
    const Affine toMillimetres = FUnit * transform;
    if (kind == dimeBase::dimeLineType) {
      const auto& line = static_cast<dimeLine&>(entity);
      AddEdge({PointOf(line.getCoords(0)), PointOf(line.getCoords(1)), 0.0, source}, toMillimetres);
    } else if (kind == dimeBase::dimeArcType || kind == dimeBase::dimeCircleType) {
      const auto plane = PlaneOf(entity);
      if (!plane) return Skip(type + " in a tilted plane", source);
      if (kind == dimeBase::dimeArcType) {
        const auto& arc = static_cast<dimeArc&>(entity);
        dimeVec3f center;
        arc.getCenter(center);
        AddArc(PointOf(center), arc.getRadius(), arc.getStartAngle() * kPi / 180.0,
               arc.getEndAngle() * kPi / 180.0, toMillimetres * *plane, source);
      } else {
        const auto& circle = static_cast<dimeCircle&>(entity);
        AddCircle(PointOf(circle.getCenter()), circle.getRadius(), toMillimetres * *plane, source);
      }
    } else if (kind == dimeBase::dimeLWPolylineType) {
      LightPolyline(static_cast<dimeLWPolyline&>(entity), toMillimetres, source);
    } else if (kind == dimeBase::dimePolylineType) {
      HeavyPolyline(static_cast<dimePolyline&>(entity), toMillimetres, source);
    } else if (kind == dimeBase::dimeEllipseType) {
      Ellipse(static_cast<dimeEllipse&>(entity), toMillimetres, source);
    } else if (kind == dimeBase::dimeSplineType) {
      Spline(static_cast<dimeSpline&>(entity), toMillimetres, source);
    } else {
      Skip(type, source);
    }
  }

  drawing::Drawing Finish() {
    for (const auto& [what, count] : FSkipped) {
      FDrawing.warnings.push_back("layer " + (what.first.empty() ? "(none)" : what.first) + ": " +
                                  std::to_string(count) + " " + what.second +
                                  (count == 1 ? " is" : " are") + " not a contour; left out");
    }
    return std::move(FDrawing);
  }

 private:
  bool Wanted(const std::string& layer) const {
    return FOptions.layers.empty() || std::find(FOptions.layers.begin(), FOptions.layers.end(),
                                                layer) != FOptions.layers.end();
  }

  void Skip(const std::string& what, const Source& source) { ++FSkipped[{source.layer, what}]; }

  void Insert(dimeInsert& insert, const Affine& transform, const Source& source, int depth) {
    dimeBlock* block = insert.getBlock();
    if (block == nullptr) return Skip("INSERT of a missing block", source);
    if (depth >= kMostInsertDepth) {
      FDrawing.warnings.push_back("layer " + source.layer + ", handle " + source.handle +
                                  ": blocks nested deeper than " +
                                  std::to_string(kMostInsertDepth) + "; left out");
      return;
    }
    // An insert may repeat its block in rows and columns; only the first
    // copy is read, and the drawing says so.
    dimeParam count;
    const int columns = insert.getRecord(70, count) ? count.int16_data : 1;
    const int rows = insert.getRecord(71, count) ? count.int16_data : 1;
    if (columns > 1 || rows > 1) {
      FDrawing.warnings.push_back("layer " + source.layer + ", handle " + source.handle +
                                  ": an INSERT of " + std::to_string(rows) + " x " +
                                  std::to_string(columns) +
                                  " copies is read as its first copy alone");
    }
    const auto plane = PlaneOf(insert);
    if (!plane) return Skip("INSERT in a tilted plane", source);
    const dimeVec3f& at = insert.getInsertionPoint();
    const dimeVec3f& scale = insert.getScale();
    const dimeVec3f& base = block->getBasePoint();
    const Affine placed = transform * *plane * Affine::Shift(at.x, at.y) *
                          Affine::Rotation(insert.getRotAngle() * kPi / 180.0) *
                          Affine::Scale(scale.x, scale.y) * Affine::Shift(-base.x, -base.y);
    for (int i = 0; i < block->getNumEntities(); ++i) {
      if (dimeEntity* inner = block->getEntity(i)) {
        Walk(*inner, placed, source.layer, source.handle + "/", depth + 1);
      }
    }
  }

  void AddEdge(Edge edge, const Affine& transform) {
    edge.start = transform.Apply(edge.start);
    edge.end = transform.Apply(edge.end);
    FDrawing.edges.push_back(std::move(edge));
  }

  // A bulged segment: an arc while the transform keeps circles (a mirror
  // reverses it), else segments within the tolerance.
  void AddBulge(Point start, Point end, double bulge, const Affine& transform,
                const Source& source) {
    if (bulge == 0.0 || drawing::SimilarityScale(transform)) {
      const double sign = transform.Determinant() < 0.0 ? -1.0 : 1.0;
      AddEdge({start, end, sign * bulge, source}, transform);
      return;
    }
    const double sweep = 4.0 * std::atan(bulge);
    const double chord = std::hypot(end.x - start.x, end.y - start.y);
    const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
    const double along = (1.0 - bulge * bulge) / (2.0 * bulge) / 2.0;
    const Point center{0.5 * (start.x + end.x) - along * (end.y - start.y),
                       0.5 * (start.y + end.y) + along * (end.x - start.x)};
    const double from = std::atan2(start.y - center.y, start.x - center.x);
    SampleArc(center, radius, from, sweep, transform, source);
  }

  // The arc from angle `from` turning by `sweep` (radians, counter-clockwise
  // when positive), as segments in the transformed plane.
  void SampleArc(Point center, double radius, double from, double sweep, const Affine& transform,
                 const Source& source) {
    const int n = Segments(radius * LargestStretch(transform), std::fabs(sweep));
    Point previous{center.x + radius * std::cos(from), center.y + radius * std::sin(from)};
    for (int i = 1; i <= n; ++i) {
      const double t = from + sweep * i / n;
      const Point next{center.x + radius * std::cos(t), center.y + radius * std::sin(t)};
      AddEdge({previous, next, 0.0, source}, transform);
      previous = next;
    }
  }

  int Segments(double radius, double sweep) const {
    const double tolerance = FOptions.chordTolerance;
    if (!(radius > tolerance) || !std::isfinite(radius))
      return std::max(1, static_cast<int>(sweep * 2.0));
    const double step = 2.0 * std::acos(1.0 - tolerance / radius);
    const double n = std::ceil(sweep / step);
    return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMostSegmentsPerCurve)));
  }

  void AddArc(Point center, double radius, double fromRadians, double toRadians,
              const Affine& transform, const Source& source) {
    const double sweep = SweepBetween(fromRadians, toRadians);
    // Halves keep every bulge at 1 or less, where it is best conditioned.
    const int pieces = sweep > kPi ? 2 : 1;
    for (int i = 0; i < pieces; ++i) {
      const double a = fromRadians + sweep * i / pieces;
      const double b = fromRadians + sweep * (i + 1) / pieces;
      AddBulge({center.x + radius * std::cos(a), center.y + radius * std::sin(a)},
               {center.x + radius * std::cos(b), center.y + radius * std::sin(b)},
               std::tan(sweep / pieces / 4.0), transform, source);
    }
  }

  void AddCircle(Point center, double radius, const Affine& transform, const Source& source) {
    if (const auto scale = drawing::SimilarityScale(transform)) {
      FDrawing.circles.push_back({transform.Apply(center), radius * *scale, source});
      return;
    }
    SampleArc(center, radius, 0.0, 2.0 * kPi, transform, source);
  }

  void AddPolyline(const std::vector<Point>& points, const std::vector<double>& bulges, bool closed,
                   const Affine& transform, const Source& source) {
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n || (closed && i < n && n > 1); ++i) {
      AddBulge(points[i], points[(i + 1) % n], bulges[i], transform, source);
    }
  }

  void LightPolyline(const dimeLWPolyline& polyline, const Affine& transform,
                     const Source& source) {
    const auto plane = PlaneOf(polyline);
    if (!plane) return Skip("LWPOLYLINE in a tilted plane", source);
    const int n = std::max(polyline.getNumVertices(), 0);
    const dxfdouble* xs = polyline.getXCoords();
    const dxfdouble* ys = polyline.getYCoords();
    const dxfdouble* bulges = polyline.getBulges();
    if (n == 0 || xs == nullptr || ys == nullptr) return;
    std::vector<Point> points;
    std::vector<double> bulge;
    for (int i = 0; i < n; ++i) {
      points.push_back({xs[i], ys[i]});
      bulge.push_back(bulges != nullptr ? bulges[i] : 0.0);
    }
    AddPolyline(points, bulge, (polyline.getFlags() & 1) != 0, transform * *plane, source);
  }

  void HeavyPolyline(dimePolyline& polyline, const Affine& transform, const Source& source) {
    const int16 flags = polyline.getFlags();
    if (polyline.getType() != dimePolyline::POLYLINE ||
        (flags & (dimePolyline::IS_POLYLINE_3D | dimePolyline::IS_POLYMESH_3D)) != 0) {
      return Skip("3D POLYLINE", source);
    }
    const auto plane = PlaneOf(polyline);
    if (!plane) return Skip("POLYLINE in a tilted plane", source);
    std::vector<Point> points;
    std::vector<double> bulges;
    for (int i = 0; i < polyline.getNumCoordVertices(); ++i) {
      const dimeVertex* vertex = polyline.getCoordVertex(i);
      // A spline-fitted polyline keeps its frame beside the fitted vertices.
      if (vertex == nullptr || (vertex->getFlags() & dimeVertex::FRAME_CONTROL_POINT) != 0) {
        continue;
      }
      points.push_back(PointOf(vertex->getCoords()));
      bulges.push_back(DoubleRecord(*vertex, 42, 0.0));
    }
    AddPolyline(points, bulges, (flags & dimePolyline::CLOSED) != 0, transform * *plane, source);
  }

  void Ellipse(const dimeEllipse& ellipse, const Affine& transform, const Source& source) {
    const auto plane = PlaneOf(ellipse);
    if (!plane) return Skip("ELLIPSE in a tilted plane", source);
    // Centre and axis are given in world coordinates; the parameter runs
    // counter-clockwise about the plane's normal.
    const double turn = DoubleRecord(ellipse, 230, 1.0) < 0.0 ? -1.0 : 1.0;
    const Point center = PointOf(ellipse.getCenter());
    const Point major = PointOf(ellipse.getMajorAxisEndpoint());
    const double ratio = ellipse.getMinorMajorRatio();
    const Point minor{-turn * ratio * major.y, turn * ratio * major.x};
    const double from = ellipse.getStartParam();
    const double sweep = SweepBetween(from, ellipse.getEndParam());
    const double a = std::hypot(major.x, major.y);
    if (std::fabs(ratio - 1.0) <= 1e-9) {
      // A circular ellipse is a circle, or an arc of one.
      const double axis = std::atan2(major.y, major.x);
      const Affine mirrored = turn < 0.0 ? Affine::Scale(1.0, -1.0) : Affine{};
      const Affine frame = Affine::Shift(center.x, center.y) * Affine::Rotation(axis) * mirrored;
      if (sweep == 2.0 * kPi) {
        AddCircle(center, a, transform, source);
      } else {
        AddArc({0.0, 0.0}, a, from, from + sweep, transform * frame, source);
      }
      return;
    }
    const double b = ratio * a;
    // The chord error of a step dt is at most a^3 dt^2 / (8 b^2): the
    // curvature is largest at the ends of the major axis.
    const double stretch = LargestStretch(transform);
    const double tolerance = FOptions.chordTolerance;
    double n = 1.0;
    if (b > 0.0 && std::isfinite(a)) {
      const double step = std::sqrt(8.0 * tolerance * b * b / (a * a * a * stretch));
      n = std::ceil(sweep / step);
    }
    const int count =
        static_cast<int>(std::clamp(n, 4.0, static_cast<double>(kMostSegmentsPerCurve)));
    const auto at = [&](double t) {
      return Point{center.x + major.x * std::cos(t) + minor.x * std::sin(t),
                   center.y + major.y * std::cos(t) + minor.y * std::sin(t)};
    };
    Point previous = at(from);
    for (int i = 1; i <= count; ++i) {
      const Point next = at(from + sweep * i / count);
      AddEdge({previous, next, 0.0, source}, transform);
      previous = next;
    }
  }

  void Spline(const dimeSpline& spline, const Affine& transform, const Source& source);

  const DxfReadOptions& FOptions;
  Affine FUnit;
  drawing::Drawing FDrawing;
  std::map<std::pair<std::string, std::string>, int> FSkipped;
};

// A point of a rational B-spline by de Boor's algorithm, in homogeneous
// coordinates.
Point DeBoor(int degree, const std::vector<double>& knots, const std::vector<Point>& points,
             const std::vector<double>& weights, size_t span, double t) {
  struct H {
    double x, y, w;
  };
  const size_t p = static_cast<size_t>(degree);
  std::vector<H> d(p + 1);
  for (size_t j = 0; j <= p; ++j) {
    const size_t i = span - p + j;
    const double w = weights[i];
    d[j] = {points[i].x * w, points[i].y * w, w};
  }
  for (size_t r = 1; r <= p; ++r) {
    for (size_t j = p; j >= r; --j) {
      const size_t i = span - p + j;
      const double denominator = knots[i + p + 1 - r] - knots[i];
      const double alpha = denominator != 0.0 ? (t - knots[i]) / denominator : 0.0;
      d[j] = {(1.0 - alpha) * d[j - 1].x + alpha * d[j].x,
              (1.0 - alpha) * d[j - 1].y + alpha * d[j].y,
              (1.0 - alpha) * d[j - 1].w + alpha * d[j].w};
    }
  }
  return d[p].w != 0.0 ? Point{d[p].x / d[p].w, d[p].y / d[p].w} : Point{d[p].x, d[p].y};
}

void Walker::Spline(const dimeSpline& spline, const Affine& transform, const Source& source) {
  const int degree = spline.getDegree();
  const int count = spline.getNumControlPoints();
  const int knotCount = spline.getNumKnots();
  if (count == 0 && spline.getNumFitPoints() > 1) {
    // Without its control points the curve is the CAD program's own fit;
    // the fit points are the nearest we can come.
    FDrawing.warnings.push_back("layer " + source.layer + ", handle " + source.handle +
                                ": a SPLINE without control points is drawn through its fit "
                                "points");
    std::vector<Point> points;
    for (int i = 0; i < spline.getNumFitPoints(); ++i) {
      points.push_back(PointOf(spline.getFitPoint(i)));
    }
    AddPolyline(points, std::vector<double>(points.size(), 0.0), (spline.getFlags() & 1) != 0,
                transform, source);
    return;
  }
  if (degree < 1 || count <= degree || knotCount != count + degree + 1 ||
      count > kMostSegmentsPerCurve) {
    return Skip("SPLINE whose knots do not match its control points", source);
  }
  std::vector<Point> points;
  std::vector<double> weights;
  std::vector<double> knots;
  for (int i = 0; i < count; ++i) {
    points.push_back(PointOf(spline.getControlPoint(i)));
    const double w = spline.getNumWeights() > i ? spline.getWeight(i) : 1.0;
    weights.push_back(w > 0.0 ? w : 1.0);
  }
  for (int i = 0; i < knotCount; ++i) knots.push_back(spline.getKnotValue(i));
  if (!std::is_sorted(knots.begin(), knots.end())) {
    return Skip("SPLINE whose knots run backwards", source);
  }
  // Each knot span is cut in halves until the middle of every piece lies
  // within the tolerance of its chord.
  const double tolerance = FOptions.chordTolerance / LargestStretch(transform);
  const size_t p = static_cast<size_t>(degree);
  std::vector<Point> polyline;
  for (size_t span = p; span < static_cast<size_t>(count); ++span) {
    const double t0 = knots[span];
    const double t1 = knots[span + 1];
    if (!(t1 > t0)) continue;
    const auto at = [&](double t) { return DeBoor(degree, knots, points, weights, span, t); };
    struct Piece {
      double t0, t1;
      int depth;
    };
    std::vector<Piece> stack{{t0, t1, 0}};
    std::vector<Point> spanPoints{at(t0)};
    // Depth-first from the left, so the points come out in order.
    while (!stack.empty()) {
      const Piece piece = stack.back();
      stack.pop_back();
      const Point a = at(piece.t0);
      const Point b = at(piece.t1);
      const Point m = at(0.5 * (piece.t0 + piece.t1));
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      const double off =
          chord > 0.0 ? std::fabs((b.x - a.x) * (m.y - a.y) - (b.y - a.y) * (m.x - a.x)) / chord
                      : std::hypot(m.x - a.x, m.y - a.y);
      if (piece.depth < 3 || (off > tolerance && piece.depth < 16)) {
        const double mid = 0.5 * (piece.t0 + piece.t1);
        stack.push_back({mid, piece.t1, piece.depth + 1});
        stack.push_back({piece.t0, mid, piece.depth + 1});
      } else {
        spanPoints.push_back(b);
      }
    }
    if (!polyline.empty()) spanPoints.erase(spanPoints.begin());
    polyline.insert(polyline.end(), spanPoints.begin(), spanPoints.end());
  }
  AddPolyline(polyline, std::vector<double>(polyline.size(), 0.0), false, transform, source);
}

// $INSUNITS to millimetres; 0 (no unit) counts as millimetres.
std::optional<double> InsUnitsInMillimetres(int code) {
  switch (code) {
    case 0:
      return 1.0;
    case 1:
      return 25.4;
    case 2:
      return 304.8;
    case 4:
      return 1.0;
    case 5:
      return 10.0;
    case 6:
      return 1000.0;
    case 8:
      return 25.4e-6;
    case 9:
      return 0.0254;
    case 10:
      return 914.4;
    case 13:
      return 1e-3;
    case 14:
      return 100.0;
    default:
      return std::nullopt;
  }
}

enum class DxfKind { kText, kBinary, kUnreadableBinary };

// Binary DXF starts with a sentinel of 22 bytes. dime reads binary files
// whose group codes take two bytes (what CAD programs have written since
// R13) and stops the whole program on an assertion for any other, so only
// those reach it: after the sentinel, the first group code (0, SECTION)
// must be two zero bytes.
DxfKind KindOf(const std::string& path) {
  static constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a NUL
  std::ifstream in(path, std::ios::binary);
  char head[24] = {};
  in.read(head, sizeof head);
  const auto got = static_cast<size_t>(in.gcount());
  if (got < sizeof kSentinel || std::memcmp(head, kSentinel, sizeof kSentinel) != 0) {
    return DxfKind::kText;
  }
  return got == sizeof head && head[22] == 0 && head[23] == 0 ? DxfKind::kBinary
                                                              : DxfKind::kUnreadableBinary;
}

}  // namespace

std::optional<double> MillimetresPerUnit(const std::string& name) {
  static const std::map<std::string, double> kUnits = {
      {"mm", 1.0}, {"cm", 10.0}, {"m", 1000.0}, {"in", 25.4}, {"ft", 304.8}};
  const auto it = kUnits.find(name);
  return it != kUnits.end() ? std::optional<double>(it->second) : std::nullopt;
}

drawing::Drawing ReadDxf(const std::string& path, const DxfReadOptions& options) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw InputError::AboutFile(path, "cannot be opened");
  std::fclose(file);
  const DxfKind kind = KindOf(path);
  if (kind == DxfKind::kUnreadableBinary) {
    throw InputError::AboutFile(path,
                                "is a binary DXF file with one-byte group codes (R12), or ends "
                                "within its first record; save it as text DXF");
  }
  dimeInput input;
  if (!input.setFile(path.c_str())) throw InputError::AboutFile(path, "cannot be opened");
  // With its own memory pool dime frees what it read in one piece; without it
  // it frees the names of tables it does not know with the wrong delete.
  dimeModel model(true);
  if (!model.read(&input)) {
    const std::string what =
        std::string("is not a ") + (kind == DxfKind::kBinary ? "binary DXF" : "DXF") +
        " file that can be read (it ends early or holds something else than DXF records)";
    const int line = input.getFilePosition();
    if (line > 0 && kind == DxfKind::kText) {
      throw InputError(path, "", what, static_cast<size_t>(line), 0);
    }
    throw InputError::AboutFile(path, what);
  }

  std::vector<std::string> notes;
  double millimetres = 1.0;
  if (options.millimetresPerUnit) {
    millimetres = *options.millimetresPerUnit;
  } else if (auto* header = static_cast<dimeHeaderSection*>(model.findSection("HEADER"))) {
    int groupCode = 0;
    dimeParam param;
    if (header->getVariable("$INSUNITS", &groupCode, &param, 1) == 1) {
      const int code = param.int16_data;
      if (const auto unit = InsUnitsInMillimetres(code)) {
        millimetres = *unit;
      } else {
        notes.push_back("$INSUNITS " + std::to_string(code) +
                        " is not a unit a part is drawn in; read as millimetres");
      }
    }
  }

  Walker walker(options, millimetres);
  auto* entities = static_cast<dimeEntitiesSection*>(model.findSection("ENTITIES"));
  if (entities == nullptr) throw InputError::AboutFile(path, "has no ENTITIES section");
  for (int i = 0; i < entities->getNumEntities(); ++i) {
    dimeEntity* entity = entities->getEntity(i);
    if (entity == nullptr || (entity->getEntityFlags() & FLAG_PAPERSPACE) != 0) continue;
    walker.Walk(*entity, Affine{}, "", "", 0);
  }
  drawing::Drawing result = walker.Finish();
  result.warnings.insert(result.warnings.begin(), notes.begin(), notes.end());
  return result;
}

}  // namespace varnest::cli
