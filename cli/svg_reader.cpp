// SVG++ takes its options as named template parameters; the reader sets
// more of them than Boost.Parameter allows by default.
#define BOOST_PARAMETER_MAX_ARITY 12

#include "cli/svg_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// SVG++ leaves a shape's required attributes (a rect's width) unset until
// read and checks that they were before it uses them, which GCC's analysis
// of the inlined code cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// SVG++ walks the libxml2 tree; its adapter needs the libxml2 headers first.
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>
#include <svgpp/utility/arc_endpoint_to_center.hpp>

#include "cli/input_error.h"
#include "cli/json_reader.h"

namespace varnest::cli {
namespace {

using drawing::Point;
namespace tag = svgpp::tag;

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// SVG's user unit is the CSS pixel, 1/96 inch.
constexpr double kMillimetresPerPixel = 25.4 / 96.0;
const char* const kSvgNamespace = "http://www.w3.org/2000/svg";

// However large a curve is against the tolerance, it becomes at most this
// many chords, so that a hostile file cannot ask for unbounded memory.
constexpr double kMostChordsPerCurve = 10000;
// Bounds on `use`: the element depth at which references are no longer
// followed (a file alone cannot nest deeper than libxml2's 256), and how many
// elements all references together may bring in.
constexpr size_t kDeepestUse = 256;
constexpr size_t kMostUsedElements = 100000;

// ---------------------------------------------------------------------------
// Plane geometry.

using drawing::Affine;
using drawing::SemiAxes;

Point operator+(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
bool operator==(Point p, Point q) { return p.x == q.x && p.y == q.y; }

// How many pieces `amount` asks for, at least one: a count that is not a
// number or too large becomes the bound, never an out-of-range conversion.
int Pieces(double amount, bool& coarse) {
  const double pieces = std::ceil(amount);
  if (!(pieces >= 1)) return 1;
  if (pieces > kMostChordsPerCurve) {
    coarse = true;
    return static_cast<int>(kMostChordsPerCurve);
  }
  return static_cast<int>(pieces);
}

// ---------------------------------------------------------------------------
// Turns one element's outline, given in its user units, into the drawing's
// pieces in millimetres: segments, circular arcs with their bulge, whole
// circles, and every other curve as chords within the tolerance.
class Tracer {
 public:
  // toOutput is the element's transform, which its attributes may still
  // change before the outline comes.
  Tracer(const Affine& toOutput, double tolerance) : FToOutput(toOutput), FTolerance(tolerance) {}

  void Line(Point from, Point to) { Emit(Out(from), Out(to), 0.0); }

  void Cubic(Point p0, Point p1, Point p2, Point p3) {
    // An affine map takes a Bezier curve to the one of the mapped control
    // points, so the curve is cut in the output frame, where the tolerance is.
    const Point q[4] = {Out(p0), Out(p1), Out(p2), Out(p3)};
    // Wang's bound: n chords of equal parameter steps stay within the
    // tolerance when n^2 >= 3/4 x (largest second difference) / tolerance.
    const double bend =
        std::max(std::hypot(q[0].x - 2 * q[1].x + q[2].x, q[0].y - 2 * q[1].y + q[2].y),
                 std::hypot(q[1].x - 2 * q[2].x + q[3].x, q[1].y - 2 * q[2].y + q[3].y));
    const int pieces = Pieces(std::sqrt(0.75 * bend / FTolerance), FCoarse);
    Point from = q[0];
    for (int i = 1; i <= pieces; ++i) {
      const Point to = i == pieces ? q[3] : Bezier(q, static_cast<double>(i) / pieces);
      Emit(from, to, 0.0);
      from = to;
    }
  }

  // An elliptical arc as the path command gives it, with SVG's rules for
  // radii that do not fit.
  void Arc(Point from, Point to, double rx, double ry, double rotationDegrees, bool largeArc,
           bool sweep) {
    if (from == to) return;  // SVG draws nothing
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) return Line(from, to);
    // A short arc on an ellipse whose least radius of curvature is 10^12
    // times its chord is a line to far below any tolerance, and its center
    // is too far off to find the sweep without rounding it away.
    const double chord = std::hypot(to.x - from.x, to.y - from.y);
    if (!largeArc && std::min(rx, ry) / std::max(rx, ry) * std::min(rx, ry) > 1e12 * chord) {
      return Line(from, to);
    }
    const double phi = rotationDegrees * kPi / 180;
    // Scales radii up that cannot reach from one end to the other.
    double cx = 0, cy = 0, start = 0, end = 0;
    svgpp::arc_endpoint_to_center(from.x, from.y, to.x, to.y, rx, ry, phi, largeArc, sweep, cx, cy,
                                  start, end);
    double turn = end - start;
    if (sweep && turn < 0) turn += 2 * kPi;
    if (!sweep && turn > 0) turn -= 2 * kPi;
    const Affine axes = FToOutput.Linear() * Affine::Rotation(phi) * Affine::Scale(rx, ry);
    EllipseArc(Out({cx, cy}), axes, start, turn, Out(from), Out(to));
  }

  // A whole circle or ellipse element.
  void Ellipse(Point center, double rx, double ry) {
    const Affine axes = FToOutput.Linear() * Affine::Scale(rx, ry);
    const auto [major, minor] = SemiAxes(axes);
    if (IsCircular(major, minor)) {
      FCircles.push_back({Out(center), (major + minor) / 2, {}});
      return;
    }
    const Point first = Out(center) + axes.ApplyLinear({1, 0});
    EllipseArc(Out(center), axes, 0, 2 * kPi, first, first);
  }

  std::vector<drawing::Edge>& Edges() { return FEdges; }
  std::vector<drawing::Circle>& Circles() { return FCircles; }
  // Whether some curve needed more chords than a curve may have.
  bool Coarse() const { return FCoarse; }

  // Whether every number came out finite: huge coordinates or transforms
  // overflow, and such an element cannot be used.
  bool Finite() const {
    const auto finite = [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (const drawing::Edge& edge : FEdges) {
      if (!finite(edge.start) || !finite(edge.end) || !std::isfinite(edge.bulge)) return false;
    }
    for (const drawing::Circle& circle : FCircles) {
      if (!finite(circle.center) || !std::isfinite(circle.radius)) return false;
    }
    return true;
  }

 private:
  const Affine& FToOutput;
  double FTolerance;
  std::vector<drawing::Edge> FEdges;
  std::vector<drawing::Circle> FCircles;
  bool FCoarse = false;

  Point Out(Point p) const { return FToOutput.Apply(p); }

  static Point Bezier(const Point q[4], double t) {
    const double s = 1 - t;
    const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    return {w0 * q[0].x + w1 * q[1].x + w2 * q[2].x + w3 * q[3].x,
            w0 * q[0].y + w1 * q[1].y + w2 * q[2].y + w3 * q[3].y};
  }

  // A circle to within the rounding of the file's numbers (a rotation written
  // with 8 digits is not exactly one) and within the tolerance.
  bool IsCircular(double major, double minor) const {
    return major - minor <= std::min(1e-6 * major, FTolerance);
  }

  // The arc of center + axes (cos t, sin t) for t from start over turn, from
  // `first` to `last` (given, so that pieces meet their neighbours exactly).
  void EllipseArc(Point center, const Affine& axes, double start, double turn, Point first,
                  Point last) {
    const auto [major, minor] = SemiAxes(axes);
    const bool circular = IsCircular(major, minor);
    // A bulge runs counter-clockwise in the output when positive; a
    // reflection turns the arc the other way round.
    const double outputTurn = axes.Determinant() < 0 ? -turn : turn;
    // Up to a half turn per piece keeps bulges within +-1.
    const int pieces = circular ? Pieces(std::abs(turn) / kPi, FCoarse)
                                : std::max(Pieces(std::abs(turn) / ChordStep(major), FCoarse),
                                           Pieces(std::abs(turn) / (kPi / 2), FCoarse));
    const double bulge = circular ? std::tan(outputTurn / pieces / 4) : 0.0;
    Point from = first;
    for (int i = 1; i <= pieces; ++i) {
      const double t = start + turn * i / pieces;
      const Point to = i == pieces ? last : center + axes.ApplyLinear({std::cos(t), std::sin(t)});
      Emit(from, to, bulge);
      from = to;
    }
  }

  // The angle step whose chords stay within the tolerance on a circle of
  // this radius; an ellipse is never further from its chords than its
  // larger circle.
  double ChordStep(double radius) const {
    const double cosine = std::max(-1.0, 1 - FTolerance / radius);
    return 2 * std::acos(cosine);
  }

  void Emit(Point from, Point to, double bulge) {
    if (from == to) return;
    FEdges.push_back({from, to, bulge, {}});
  }
};

// ---------------------------------------------------------------------------
// libxml2 and the attributes the reader reads itself.

struct XmlFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
  void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

std::string LocalName(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

bool IsSvgElement(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         xmlStrEqual(node->ns->href, BAD_CAST kSvgNamespace);
}

// The attribute's value, or "" when there is none.
std::string Attribute(const xmlNode* node, const char* name) {
  const std::unique_ptr<xmlChar, XmlFree> value(xmlGetNoNsProp(node, BAD_CAST name));
  return value ? reinterpret_cast<const char*>(value.get()) : "";
}

bool HasClass(const xmlNode* node, const std::string& name) {
  const std::string classes = Attribute(node, "class");
  const char* const space = " \t\r\n";
  for (size_t begin = classes.find_first_not_of(space); begin != std::string::npos;) {
    const size_t end = classes.find_first_of(space, begin);
    if (classes.compare(begin, end - begin, name) == 0) return true;
    begin = classes.find_first_not_of(space, end);
  }
  return false;
}

template <class Visit>
void ForEachElement(xmlNode* node, const Visit& visit) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    visit(node);
    ForEachElement(node->children, visit);
  }
}

// ---------------------------------------------------------------------------
// What one reading of a file shares: the drawings being filled, the names of
// the elements, and how deep the reading is.

class Reader {
 public:
  Reader(std::string file, std::string sheetMarker, double tolerance, xmlNode* root)
      : FFile(std::move(file)), FSheetMarker(std::move(sheetMarker)), FTolerance(tolerance) {
    NameElements(root);
  }

  const std::string& File() const { return FFile; }
  double Tolerance() const { return FTolerance; }
  SvgDrawings& Result() { return FResult; }
  drawing::Drawing& DrawingOf(bool sheet) { return sheet ? FResult.sheet : FResult.parts; }

  // "path #3", the element's name and its count among the file's elements of
  // that name, or `path "outline"` for one with an id: for messages.
  std::string Describe(const xmlNode* node) const {
    const std::string id = Attribute(node, "id");
    return id.empty() ? FNumberedNames.at(node) : LocalName(node) + " \"" + id + "\"";
  }
  // The element's id, or its numbered name when it has none.
  std::string Handle(const xmlNode* node) const {
    const std::string id = Attribute(node, "id");
    return id.empty() ? FNumberedNames.at(node) : id;
  }

  bool IsSheetMarked(const xmlNode* node) const {
    return !FSheetMarker.empty() &&
           (Attribute(node, "id") == FSheetMarker || HasClass(node, FSheetMarker));
  }

  xmlNode* ElementWithId(const std::string& id) const {
    const auto found = FIds.find(id);
    return found == FIds.end() ? nullptr : found->second;
  }

  // How deep the reading is in elements, and the `use` elements whose
  // references are being read, innermost last, with the count of elements
  // they brought in.
  struct Nesting {
    size_t depth = 0;
    std::vector<const xmlNode*> uses;
    size_t usedElements = 0;
    bool usesRefused = false;  // once too many, refused without more warnings
  };
  Nesting& Nest() { return FNesting; }

 private:
  std::string FFile;
  std::string FSheetMarker;
  double FTolerance;
  SvgDrawings FResult;
  std::unordered_map<const xmlNode*, std::string> FNumberedNames;
  std::unordered_map<std::string, xmlNode*> FIds;
  Nesting FNesting;

  void NameElements(xmlNode* root) {
    std::unordered_map<std::string, size_t> counts;
    ForEachElement(root, [&](xmlNode* node) {
      if (!IsSvgElement(node)) return;
      const std::string name = LocalName(node);
      FNumberedNames[node] = name + " #" + std::to_string(++counts[name]);
      const std::string id = Attribute(node, "id");
      if (!id.empty()) FIds.emplace(id, node);  // the first of a repeated id counts
    });
  }
};

// ---------------------------------------------------------------------------
// SVG++'s unit conversion: a user unit is a px, 96 to the inch.
using LengthFactory = svgpp::factory::length::unitless<>;

// The contexts SVG++ reports an element's attributes to. Each element gets
// its own, made from its parent's, so that transforms, the sheet marking and
// the layer pass down the tree. The lower-case methods are SVG++'s events.
class ElementContext {
 public:
  // The outermost svg element.
  ElementContext(Reader& reader, xmlNode* root, const LengthFactory& lengths)
      : FReader(reader),
        FNode(root),
        // px to millimetres, and y up instead of down.
        FToOutput(Affine::Scale(kMillimetresPerPixel, -kMillimetresPerPixel)),
        FLengths(lengths),
        FInSheet(reader.IsSheetMarked(root)) {
    FSource.handle = reader.Handle(root);
    ++FReader.Nest().depth;
  }

  ElementContext(ElementContext& parent, xmlNode* node)
      : FReader(parent.FReader),
        FNode(node),
        FToOutput(parent.FToOutput),
        FLengths(parent.FLengths),
        FInSheet(parent.FInSheet || parent.FReader.IsSheetMarked(node)),
        FRenders(parent.FRenders),
        FChildLayer(parent.FChildLayer),
        FViaUse(parent.FViaUse),
        FReferenceSize(parent.FChildReferenceSize) {
    FSource.layer = parent.FChildLayer;
    FSource.handle = FReader.Handle(node) + FViaUse;
    // SVG draws an element that requires an extension only where the
    // extension is known; design programs put their own data in such ones.
    if (!Attribute(node, "requiredExtensions").empty()) FRenders = false;
    if (LocalName(node) == "g") {
      const std::string id = Attribute(node, "id");
      if (!id.empty()) FChildLayer = id;
    }
    Reader::Nesting& nest = FReader.Nest();
    ++nest.depth;
    if (!nest.uses.empty()) ++nest.usedElements;
  }

  ElementContext(const ElementContext&) = delete;
  ElementContext& operator=(const ElementContext&) = delete;
  ~ElementContext() { --FReader.Nest().depth; }

  // Transform events: SVG++ joins an element's transforms (and a viewport's
  // scaling) into one matrix.
  void transform_matrix(const boost::array<double, 6>& m) {
    FToOutput = FToOutput * Affine{m[0], m[1], m[2], m[3], m[4], m[5]};
    // SVG does not render an element whose transform flattens it.
    if (FToOutput.Determinant() == 0) FRenders = false;
  }

  // Viewport events: percentages inside refer to the new viewport.
  void set_viewport(double, double, double width, double height) {
    FLengths.set_viewport_size(width, height);
  }
  void set_viewbox_size(double width, double height) { FLengths.set_viewport_size(width, height); }
  void disable_rendering() { FRenders = false; }
  // An svg or symbol brought in by `use` takes the use's width and height.
  void get_reference_viewport_size(double& width, double& height) const {
    if (FReferenceSize.first) width = *FReferenceSize.first;
    if (FReferenceSize.second) height = *FReferenceSize.second;
  }

  using length_factory_type = LengthFactory;
  const LengthFactory& length_factory() const { return FLengths; }

  void on_exit_element() {}
  // Text content of elements the reader does not descend into.
  template <class Range>
  void set_text(const Range&) {}

  // Whether SVG++ goes on into the element's children.
  bool Descends() const { return FRenders; }

  // A child that is left out, with a warning in its place.
  void LeaveOutChild(const xmlNode* child, const std::string& why) {
    if (FRenders) Warn(PlaceOf(FChildLayer, child), why);
  }

 protected:
  Reader& FReader;
  xmlNode* FNode;
  Affine FToOutput;  // from the element's user units to the output millimetres
  LengthFactory FLengths;
  drawing::Source FSource;
  bool FInSheet;
  bool FRenders = true;
  std::string FChildLayer;  // the layer of the element's children
  std::string FViaUse;      // " via use #2" inside a referenced element
  using Size = std::pair<std::optional<double>, std::optional<double>>;
  Size FReferenceSize;       // of the `use` that brought this element in
  Size FChildReferenceSize;  // handed to the element's own children

  // "layer L, path #3 on line 12", to name the place of a warning.
  std::string PlaceOf(const std::string& layer, const xmlNode* node) const {
    return (layer.empty() ? "" : "layer " + layer + ", ") + FReader.Describe(node) + FViaUse +
           " on line " + std::to_string(xmlGetLineNo(node));
  }

  void Warn(const std::string& problem) { Warn(PlaceOf(FSource.layer, FNode), problem); }

 private:
  void Warn(const std::string& place, const std::string& problem) {
    FReader.DrawingOf(FInSheet).warnings.push_back(place + ": " + problem);
  }
};

// path, rect, circle, ellipse, line, polyline and polygon. SVG++ hands over
// every shape but circles and ellipses as path commands in absolute
// coordinates, with quadratic curves raised to cubic ones.
class ShapeContext : public ElementContext {
 public:
  ShapeContext(ElementContext& parent, xmlNode* node)
      : ElementContext(parent, node), FTracer(FToOutput, FReader.Tolerance()) {}
  ShapeContext(const ShapeContext&) = delete;
  ShapeContext& operator=(const ShapeContext&) = delete;

  void path_move_to(double x, double y, tag::coordinate::absolute) { FStart = FCurrent = {x, y}; }

  void path_line_to(double x, double y, tag::coordinate::absolute) {
    FTracer.Line(FCurrent, {x, y});
    FCurrent = {x, y};
  }

  void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                            tag::coordinate::absolute) {
    FTracer.Cubic(FCurrent, {x1, y1}, {x2, y2}, {x, y});
    FCurrent = {x, y};
  }

  void path_elliptical_arc_to(double rx, double ry, double xAxisRotation, bool largeArc, bool sweep,
                              double x, double y, tag::coordinate::absolute) {
    FTracer.Arc(FCurrent, {x, y}, rx, ry, xAxisRotation, largeArc, sweep);
    FCurrent = {x, y};
  }

  void path_close_subpath() {
    FTracer.Line(FCurrent, FStart);
    FCurrent = FStart;
  }

  void path_exit() {}

  void set_circle(double cx, double cy, double r) { FTracer.Ellipse({cx, cy}, r, r); }
  void set_ellipse(double cx, double cy, double rx, double ry) {
    FTracer.Ellipse({cx, cy}, rx, ry);
  }

  void on_exit_element() {
    if (!FRenders) return;
    if (!FTracer.Finite()) {
      Warn("its coordinates are too large to compute with; left out");
      return;
    }
    if (FTracer.Coarse()) {
      Warn("a curve is too long for the tolerance and was cut into fewer chords");
    }
    drawing::Drawing& out = FReader.DrawingOf(FInSheet);
    for (drawing::Edge& edge : FTracer.Edges()) {
      edge.source = FSource;
      out.edges.push_back(std::move(edge));
    }
    for (drawing::Circle& circle : FTracer.Circles()) {
      circle.source = FSource;
      out.circles.push_back(std::move(circle));
    }
  }

 private:
  Tracer FTracer;
  Point FStart, FCurrent;
};

// Elements that draw but have no outline to cut: text, image, foreignObject.
class LeftOutContext : public ElementContext {
 public:
  LeftOutContext(ElementContext& parent, xmlNode* node) : ElementContext(parent, node) {
    if (FRenders) Warn("not an outline; left out");
  }
  bool Descends() const { return false; }
};

class UseContext;

// ---------------------------------------------------------------------------
// The traversal: which elements and attributes SVG++ reads, and how.

struct ContextFactories {
  template <class ParentContext, class ElementTag, class Enable = void>
  struct apply {
    using type = svgpp::factory::context::on_stack_with_xml_element<ElementContext>;
  };
};

template <class ParentContext, class ElementTag>
struct ContextFactories::apply<ParentContext, ElementTag,
                               typename boost::enable_if<boost::mpl::has_key<
                                   svgpp::traits::shape_elements, ElementTag>>::type> {
  using type = svgpp::factory::context::on_stack_with_xml_element<ShapeContext>;
};

template <class ParentContext>
struct ContextFactories::apply<ParentContext, tag::element::text> {
  using type = svgpp::factory::context::on_stack_with_xml_element<LeftOutContext>;
};
template <class ParentContext>
struct ContextFactories::apply<ParentContext, tag::element::image> {
  using type = svgpp::factory::context::on_stack_with_xml_element<LeftOutContext>;
};
template <class ParentContext>
struct ContextFactories::apply<ParentContext, tag::element::foreignObject> {
  using type = svgpp::factory::context::on_stack_with_xml_element<LeftOutContext>;
};
template <class ParentContext>
struct ContextFactories::apply<ParentContext, tag::element::use_> {
  using type = svgpp::factory::context::on_stack_with_xml_element<UseContext>;
};

// Groups are read through: svg, g, a, and switch, whose alternatives are all
// read (design programs put their own data in the ones a viewer skips).
using ProcessedElements =
    boost::mpl::set<tag::element::svg, tag::element::g, tag::element::a, tag::element::switch_,
                    tag::element::path, tag::element::rect, tag::element::circle,
                    tag::element::ellipse, tag::element::line, tag::element::polyline,
                    tag::element::polygon, tag::element::use_, tag::element::text,
                    tag::element::image, tag::element::foreignObject>::type;

// Besides the shapes' own attributes (below): viewports, of svg and of a
// symbol that a use brings in, uses, and transforms.
using StructureAttributes =
    boost::mpl::set<boost::mpl::pair<tag::element::svg, tag::attribute::x>,
                    boost::mpl::pair<tag::element::svg, tag::attribute::y>,
                    boost::mpl::pair<tag::element::svg, tag::attribute::width>,
                    boost::mpl::pair<tag::element::svg, tag::attribute::height>,
                    boost::mpl::pair<tag::element::svg, tag::attribute::viewBox>,
                    boost::mpl::pair<tag::element::svg, tag::attribute::preserveAspectRatio>,
                    boost::mpl::pair<tag::element::symbol, tag::attribute::viewBox>,
                    boost::mpl::pair<tag::element::symbol, tag::attribute::preserveAspectRatio>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::x>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::y>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::width>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::height>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::xlink::href>,
                    tag::attribute::transform>::type;

using ProcessedAttributes =
    boost::mpl::fold<svgpp::traits::shapes_attributes_by_element, StructureAttributes,
                     boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

struct PathPolicy {
  static const bool absolute_coordinates_only = true;
  static const bool no_ortho_line_to = true;
  static const bool no_quadratic_bezier_shorthand = true;
  static const bool no_cubic_bezier_shorthand = true;
  static const bool quadratic_bezier_as_cubic = true;  // the same curve
  // Arcs stay arcs: a circular one becomes a single bulged edge.
  static const bool arc_as_cubic_bezier = false;
};

struct ShapesPolicy {
  using convert_to_path = boost::mpl::set<tag::element::rect, tag::element::line,
                                          tag::element::polyline, tag::element::polygon>::type;
  // Kept whole, so that a circle stays a circle.
  using collect_attributes = boost::mpl::set<tag::element::circle, tag::element::ellipse>::type;
  static const bool convert_only_rounded_rect_to_path = false;
};

// SVG++ raises errors for what need not stop the reading: elements and
// attributes it does not know (SVG 2 ones, data-* attributes, editors'
// additions) and elements where SVG does not allow them. Those are left out,
// unknown elements with a warning, as they may be misspelt shapes; values
// that cannot be read still raise errors.
struct ErrorPolicy : svgpp::policy::error::raise_exception<ElementContext> {
  template <class Context, class Name>
  static bool unknown_element(Context& parent, xmlNode* const& element, const Name&) {
    parent.LeaveOutChild(element, "not an SVG element; left out");
    return true;
  }
  template <class Context, class XmlElement>
  static bool unexpected_element(Context&, const XmlElement&) {
    return true;
  }
  template <class Context, class XmlAttribute, class Name, class... Rest>
  static bool unknown_attribute(Context&, const XmlAttribute&, const Name&, Rest...) {
    return true;
  }
};

// The outline's own data is read last, after the transform it is drawn with
// (basic shapes wait for all their attributes anyway).
template <class ElementTag>
struct OutlineData {
  using type = boost::mpl::empty_sequence;
};
template <>
struct OutlineData<tag::element::path> {
  using type = boost::mpl::vector1<tag::attribute::d>;
};
template <>
struct OutlineData<tag::element::polyline> {
  using type = boost::mpl::vector1<tag::attribute::points>;
};
template <>
struct OutlineData<tag::element::polygon> {
  using type = boost::mpl::vector1<tag::attribute::points>;
};

struct AttributeTraversal {
  // Styles do not change outlines.
  static const bool parse_style = false;
  static const bool css_hides_presentation_attribute = false;
  using get_priority_attributes_by_element = boost::mpl::always<boost::mpl::empty_sequence>;
  using get_deferred_attributes_by_element = boost::mpl::quote1<OutlineData>;
  using get_required_attributes_by_element =
      boost::mpl::quote1<svgpp::traits::element_required_attributes>;
};

struct TraversalControl {
  template <class Context>
  static bool proceed_to_element_content(Context& context) {
    return context.Descends();
  }
  template <class Context>
  static bool proceed_to_next_child(Context&) {
    return true;
  }
  template <class Context, class XmlElement>
  static bool process_child(Context&, XmlElement&) {
    return true;
  }
};

using Traversal = svgpp::document_traversal<
    svgpp::processed_elements<ProcessedElements>, svgpp::processed_attributes<ProcessedAttributes>,
    svgpp::context_factories<ContextFactories>,
    svgpp::viewport_policy<svgpp::policy::viewport::as_transform>,
    svgpp::length_policy<svgpp::policy::length::forward_to_method<ElementContext>>,
    svgpp::path_policy<PathPolicy>, svgpp::basic_shapes_policy<ShapesPolicy>,
    svgpp::error_policy<ErrorPolicy>, svgpp::attribute_traversal_policy<AttributeTraversal>,
    svgpp::document_traversal_control_policy<TraversalControl>>;

// ---------------------------------------------------------------------------
// `use`: the referenced element is read again in the use's place.

class UseContext : public ElementContext {
 public:
  UseContext(ElementContext& parent, xmlNode* node) : ElementContext(parent, node) {}

  void set(tag::attribute::x, double value) { FX = value; }
  void set(tag::attribute::y, double value) { FY = value; }
  void set(tag::attribute::width, double value) { FChildReferenceSize.first = value; }
  void set(tag::attribute::height, double value) { FChildReferenceSize.second = value; }
  template <class Iri>
  void set(tag::attribute::xlink::href, tag::iri_fragment, const Iri& fragment) {
    FTarget.assign(boost::begin(fragment), boost::end(fragment));
  }
  template <class Iri>
  void set(tag::attribute::xlink::href, const Iri& iri) {
    FOtherFile.assign(boost::begin(iri), boost::end(iri));
  }

  bool Descends() const { return false; }

  void on_exit_element() {
    if (!FRenders) return;
    xmlNode* target = Target();
    if (target == nullptr) return;
    // The referenced element is the use's child, moved by x and y.
    FToOutput = FToOutput * Affine{1, 0, 0, 1, FX, FY};
    FChildLayer = FSource.layer;
    // Named by the outermost use only: that one is in the drawing itself.
    if (FViaUse.empty()) FViaUse = " via " + FReader.Describe(FNode);
    std::vector<const xmlNode*>& uses = FReader.Nest().uses;
    uses.push_back(FNode);
    Traversal::load_referenced_element<
        svgpp::referencing_element<tag::element::use_>,
        svgpp::expected_elements<svgpp::traits::reusable_elements>,
        svgpp::processed_elements<
            boost::mpl::insert<ProcessedElements, tag::element::symbol>::type>>::load(target,
                                                                                      *this);
    uses.pop_back();
  }

 private:
  double FX = 0, FY = 0;
  std::string FTarget, FOtherFile;

  // The element to read, or null with a warning when there is none to read.
  xmlNode* Target() {
    if (FTarget.empty() && FOtherFile.empty()) {
      // SVG 2 writes href without the xlink namespace, which SVG++ does not know.
      const std::string href = Attribute(FNode, "href");
      if (href.starts_with('#')) {
        FTarget = href.substr(1);
      } else {
        FOtherFile = href;
      }
    }
    if (FTarget.empty()) {
      Warn(FOtherFile.empty() ? "a use without a reference; left out"
                              : "a use of another file (" + FOtherFile + "); left out");
      return nullptr;
    }
    xmlNode* target = FReader.ElementWithId(FTarget);
    if (target == nullptr) {
      Warn("a use of \"" + FTarget + "\", which is not in the file; left out");
      return nullptr;
    }
    Reader::Nesting& nest = FReader.Nest();
    if (std::find(nest.uses.begin(), nest.uses.end(), FNode) != nest.uses.end()) {
      Warn("a use of \"" + FTarget + "\", which holds this use again; left out");
      return nullptr;
    }
    // References to references multiply: reading stops at a bound on the
    // elements they bring in and, so that the stack stays small, on depth.
    if (nest.depth > kDeepestUse || nest.usedElements > kMostUsedElements) {
      if (!nest.usesRefused) Warn("uses nest too deep or bring in too many elements; left out");
      nest.usesRefused = true;
      return nullptr;
    }
    return target;
  }
};

// ---------------------------------------------------------------------------
// The outermost svg element's size.

// The width, height and viewBox of the outermost svg element, read before
// the traversal. A width or height in percent, or none, is NaN: there is no
// viewport outside to take a percentage of.
class RootSize {
 public:
  explicit RootSize(xmlNode* root) {
    FLengths.set_viewport_size(kNaN, kNaN);
    Read<svgpp::value_parser<tag::type::length, LengthPolicy>>(root, "width",
                                                               tag::attribute::width());
    Read<svgpp::value_parser<tag::type::length, LengthPolicy>>(root, "height",
                                                               tag::attribute::height());
    Read<svgpp::value_parser<tag::attribute::viewBox, LengthPolicy>>(root, "viewBox",
                                                                     tag::attribute::viewBox());
  }

  // The viewport that percentages on the outermost svg refer to. A drawing
  // without a width and height means its user units as px, so the viewport
  // is then the viewBox itself; given only one of them, the other follows
  // the viewBox's aspect.
  std::pair<double, double> ImpliedViewport() const {
    const bool hasWidth = std::isfinite(FWidth), hasHeight = std::isfinite(FHeight);
    if (!FViewBox || FViewBox->at(2) <= 0 || FViewBox->at(3) <= 0) {
      return {hasWidth ? FWidth : 100.0, hasHeight ? FHeight : 100.0};
    }
    const double boxWidth = FViewBox->at(2), boxHeight = FViewBox->at(3);
    if (hasWidth && !hasHeight) return {FWidth, FWidth * boxHeight / boxWidth};
    if (hasHeight && !hasWidth) return {FHeight * boxWidth / boxHeight, FHeight};
    return {boxWidth, boxHeight};
  }

  // SVG++'s value parser events.
  using length_factory_type = LengthFactory;
  const LengthFactory& length_factory() const { return FLengths; }
  void set(tag::attribute::width, double value) { FWidth = value; }
  void set(tag::attribute::height, double value) { FHeight = value; }
  void set(tag::attribute::viewBox, double x, double y, double w, double h) {
    FViewBox = {x, y, w, h};
  }

 private:
  using LengthPolicy = svgpp::length_policy<svgpp::policy::length::forward_to_method<RootSize>>;
  LengthFactory FLengths;
  double FWidth = kNaN, FHeight = kNaN;
  std::optional<std::array<double, 4>> FViewBox;

  // Values that cannot be read are left to the traversal, which reports them
  // with their place.
  template <class Parser, class AttributeTag>
  void Read(xmlNode* root, const char* name, AttributeTag attribute) {
    const std::unique_ptr<xmlChar, XmlFree> value(xmlGetNoNsProp(root, BAD_CAST name));
    if (!value) return;
    const std::string text = reinterpret_cast<const char*>(value.get());
    try {
      Parser::parse(attribute, *this, text, tag::source::attribute());
    } catch (const svgpp::exception_base&) {
    }
  }
};

// ---------------------------------------------------------------------------
// Reading the file.

using XmlDocument = std::unique_ptr<xmlDoc, XmlFree>;

XmlDocument ParseXml(const std::string& text, const std::string& file) {
  if (text.size() > static_cast<size_t>(INT_MAX)) {
    throw InputError::AboutFile(file, "is too large to read as SVG");
  }
  const std::unique_ptr<xmlParserCtxt, XmlFree> parser(xmlNewParserCtxt());
  if (!parser) throw std::bad_alloc();
  // No network, no external DTD and no entity substitution: a drawing
  // cannot make the reader fetch or read anything else. Errors are taken
  // from the parser, not printed by libxml2.
  const int options =
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
  XmlDocument document(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()),
                                         nullptr, nullptr, options));
  if (!document) {
    const xmlError* error = xmlCtxtGetLastError(parser.get());
    std::string message = error != nullptr && error->message != nullptr ? error->message : "";
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) {
      message.pop_back();
    }
    const size_t line = error != nullptr && error->line > 0 ? error->line : 0;
    const size_t column = error != nullptr && error->int2 > 0 ? error->int2 : 0;
    throw InputError(file, "", "not XML: " + (message.empty() ? "cannot parse" : message), line,
                     column);
  }
  return document;
}

// The outermost element, which must be svg. A file without the SVG namespace
// is taken as SVG all the same: hand-written ones often leave it out.
xmlNode* SvgRoot(xmlDoc* document, const std::string& file) {
  xmlNode* root = xmlDocGetRootElement(document);
  if (root == nullptr) throw InputError::AboutFile(file, "has no root element");
  const std::string name = LocalName(root);
  if (name != "svg" || (root->ns != nullptr && !IsSvgElement(root))) {
    const std::string ns = root->ns != nullptr ? reinterpret_cast<const char*>(root->ns->href) : "";
    throw InputError::AboutFile(file, "is not SVG: its root element is <" + name + ">" +
                                          (ns.empty() ? "" : " in namespace " + ns) +
                                          ", not <svg>");
  }
  if (root->ns == nullptr) {
    xmlNs* svg = xmlNewNs(root, BAD_CAST kSvgNamespace, nullptr);
    ForEachElement(root, [svg](xmlNode* node) {
      if (node->ns == nullptr) xmlSetNs(node, svg);
    });
  }
  return root;
}

// SVG++ names what it could not read; the element it was reading names the place.
[[noreturn]] void ThrowSvgError(const svgpp::exception_base& error, Reader& reader) {
  using ElementInfo = boost::error_info<tag::error_info::xml_element, xmlNode*>;
  std::string place;
  if (xmlNode* const* node = boost::get_error_info<ElementInfo>(error)) {
    place = reader.Describe(*node) + " on line " + std::to_string(xmlGetLineNo(*node));
  }
  throw InputError(reader.File(), place, error.what());
}

}  // namespace

SvgDrawings ReadSvg(const std::string& path, const std::string& sheetMarker,
                    double chordTolerance) {
  const std::string file = InputName(path);
  if (!(chordTolerance > 0) || !std::isfinite(chordTolerance)) {
    throw std::invalid_argument("the chord tolerance must be a positive number");
  }
  const XmlDocument document = ParseXml(ReadTextFile(path), file);
  xmlNode* root = SvgRoot(document.get(), file);
  Reader reader(file, sheetMarker, chordTolerance, root);
  LengthFactory lengths;
  const auto [width, height] = RootSize(root).ImpliedViewport();
  lengths.set_viewport_size(width, height);
  ElementContext context(reader, root, lengths);
  try {
    Traversal::load_document(root, context);
  } catch (const svgpp::exception_base& error) {
    ThrowSvgError(error, reader);
  }
  return std::move(reader.Result());
}

}  // namespace varnest::cli
