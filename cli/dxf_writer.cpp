/*
 * Builds DXF R12 text from a layout. A Writer collects each sheet's outline, defects, part
 * outlines and holes into one entity buffer, shifted by a per-sheet offset, as CIRCLE or closed
 * POLYLINE entities, and records each part layer it uses. Finish then puts the header, the LTYPE
 * table and a LAYER table before that buffer and the end markers after it, so every Sheet call
 * must come before Finish. LayoutDxf spaces the sheets along x; SheetDxf writes one sheet
 * unshifted.
 */
#include "cli/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include "check/flatten.h"

namespace varnest::cli {

namespace {

constexpr double kPi = std::numbers::pi;

// Group codes and values, one per line, as DXF has them.
class DxfText {
 public:
  // Each group takes two lines: the code, then its value.
  void Code(int code, const std::string& value) {
    FText += std::to_string(code);
    FText += '\n';
    FText += value;
    FText += '\n';
  }
  // The shortest text that reads back as the same double.
  void Code(int code, double value) {
    // std::to_chars with no format argument writes the shortest form of the double that parses
    // back exactly.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Code(code, std::string(buffer, result.ptr));
  }
  void Code(int code, int value) { Code(code, std::to_string(value)); }

  // Moves the text out, so each buffer is meant to be taken once.
  std::string Take() { return std::move(FText); }

 private:
  std::string FText;
};

struct Offset {
  double x = 0.0;
  double y = 0.0;
};

// DXF layer names leave out a few characters; anything else a part's name
// holds is kept.
std::string LayerName(const std::string& name) {
  std::string layer = "PART_";
  for (const char c : name) {
    // Each character of this set, space and dot included, becomes an underscore: "my part.v2"
    // gives "PART_my_part_v2".
    layer += std::string("<>/\\\":;?*|=`,. ").find(c) == std::string::npos ? c : '_';
  }
  return layer;
}

// Angle in radians from `from` to `to` about from's centre, in from's direction, always in (0,
// 2π]. For example, from at angle 0 and to at π/2 gives π/2 counter-clockwise; clockwise, a - b =
// -π/2 stays -π/2 after fmod, and adding 2π gives 3π/2.
double SweepOf(const check::Vertex& from, const check::Vertex& to) {
  const double a = std::atan2(from.y - from.centerY, from.x - from.centerX);
  const double b = std::atan2(to.y - from.centerY, to.x - from.centerX);
  double sweep = from.clockwise ? a - b : b - a;
  sweep = std::fmod(sweep, 2.0 * kPi);
  if (sweep <= 0.0) sweep += 2.0 * kPi;  // the same point: the whole circle
  return sweep;
}

class Writer {
 public:
  explicit Writer(const Problem& problem, const DxfWriteOptions& options)
      : FProblem(problem), FCopies(ExpandParts(problem)), FOptions(options) {}

  // `at` shifts every coordinate. Defects and holes use fixed layers; each part layer is recorded
  // so that Finish can list it.
  void Sheet(const check::Sheet& sheet, Offset at) {
    Shape(sheet.stock.outline, kSheetLayer, at);
    for (const check::Hole& defect : sheet.stock.defects) Shape(defect.shape, kDefectLayer, at);
    for (const check::PlacedPiece& piece : sheet.pieces) {
      const std::string layer = PartLayer(piece);
      FLayers.insert(layer);
      Shape(piece.outline, layer, at);
      for (const check::Hole& hole : piece.holes) Shape(hole.shape, kHoleLayer, at);
    }
  }

  std::string Finish() {
    DxfText file;
    file.Code(0, "SECTION");
    file.Code(2, "HEADER");
    file.Code(9, "$ACADVER");
    file.Code(1, "AC1009");
    file.Code(9, "$INSUNITS");
    file.Code(70, 4);  // millimetres
    file.Code(0, "ENDSEC");
    file.Code(0, "SECTION");
    file.Code(2, "TABLES");
    file.Code(0, "TABLE");
    file.Code(2, "LTYPE");
    file.Code(70, 1);
    file.Code(0, "LTYPE");
    file.Code(2, "CONTINUOUS");
    file.Code(70, 0);
    file.Code(3, "Solid line");
    file.Code(72, 65);
    file.Code(73, 0);
    file.Code(40, 0.0);
    file.Code(0, "ENDTAB");
    file.Code(0, "TABLE");
    file.Code(2, "LAYER");
    // The set sorts by name and drops duplicates, so the colours follow name order.
    std::set<std::string> layers = FLayers;
    layers.insert({kSheetLayer, kDefectLayer, kHoleLayer});
    file.Code(70, static_cast<int>(layers.size()));
    int color = 1;
    for (const std::string& layer : layers) {
      file.Code(0, "LAYER");
      file.Code(2, layer);
      file.Code(70, 0);
      file.Code(62, color);
      file.Code(6, "CONTINUOUS");
      // Cycles through colours 1 to 7; after 7, 7 % 7 + 1 gives 1 again.
      color = color % 7 + 1;
    }
    file.Code(0, "ENDTAB");
    file.Code(0, "ENDSEC");
    file.Code(0, "SECTION");
    file.Code(2, "ENTITIES");
    std::string text = file.Take() + FEntities.Take();
    DxfText end;
    end.Code(0, "ENDSEC");
    end.Code(0, "EOF");
    return text + end.Take();
  }

 private:
  std::string PartLayer(const check::PlacedPiece& piece) const {
    // With partLayers off, every part shares one layer.
    if (!FOptions.partLayers) return kPartLayer;
    const size_t index = static_cast<size_t>(piece.partIndex);
    std::string name;
    // A partIndex outside FCopies leaves the name empty, which gives just "PART_". An unnamed
    // entry becomes "part" plus its entry number, as in "PART_part3".
    if (piece.partIndex >= 0 && index < FCopies.size()) {
      name = FProblem.parts[FCopies[index].entry].name;
      if (name.empty()) name = "part" + std::to_string(FCopies[index].entry);
    }
    return LayerName(name);
  }

  // A vertex list that is not a circle becomes a closed polyline. Each arc vertex carries the
  // bulge of the arc that runs from it to the next vertex. An empty vertex list writes nothing.
  void Shape(const check::Shape& shape, const std::string& layer, Offset at) {
    if (shape.IsCircle()) {
      FEntities.Code(0, "CIRCLE");
      FEntities.Code(8, layer);
      FEntities.Code(10, shape.centerX + at.x);
      FEntities.Code(20, shape.centerY + at.y);
      FEntities.Code(30, 0.0);
      FEntities.Code(40, shape.radius);
      return;
    }
    if (shape.vertices.empty()) return;
    FEntities.Code(0, "POLYLINE");
    FEntities.Code(8, layer);
    FEntities.Code(66, 1);
    // The polyline's own point stays at the origin; the positions are on its VERTEX entities.
    FEntities.Code(10, 0.0);
    FEntities.Code(20, 0.0);
    FEntities.Code(30, 0.0);
    FEntities.Code(70, 1);  // closed
    const size_t n = shape.vertices.size();
    for (size_t i = 0; i < n; ++i) {
      const check::Vertex& v = shape.vertices[i];
      if (!v.isArc) {
        Vertex(v.x, v.y, 0.0, layer, at);
        continue;
      }
      // An arc of more than half a turn gets a vertex at its middle, so no
      // bulge is above 1 (a bulge grows without bound towards a whole turn).
      const double sweep = SweepOf(v, shape.vertices[(i + 1) % n]);
      const double sign = v.clockwise ? -1.0 : 1.0;
      const int pieces = sweep > kPi ? 2 : 1;
      const double radius = std::hypot(v.x - v.centerX, v.y - v.centerY);
      const double start = std::atan2(v.y - v.centerY, v.x - v.centerX);
      for (int k = 0; k < pieces; ++k) {
        // For example, a counter-clockwise sweep of 3π/2 from angle 0 gives 2 pieces: a middle
        // vertex at 3π/4, and each bulge is tan(3π/16) ≈ 0.668.
        const double angle = start + sign * sweep * k / pieces;
        // The first vertex keeps its stored coordinates instead of recomputed ones.
        const double x = k == 0 ? v.x : v.centerX + radius * std::cos(angle);
        const double y = k == 0 ? v.y : v.centerY + radius * std::sin(angle);
        Vertex(x, y, sign * std::tan(sweep / pieces / 4.0), layer, at);
      }
    }
    FEntities.Code(0, "SEQEND");
    FEntities.Code(8, layer);
  }

  void Vertex(double x, double y, double bulge, const std::string& layer, Offset at) {
    FEntities.Code(0, "VERTEX");
    FEntities.Code(8, layer);
    FEntities.Code(10, x + at.x);
    FEntities.Code(20, y + at.y);
    FEntities.Code(30, 0.0);
    // A vertex with no bulge reads as a straight segment.
    if (bulge != 0.0) FEntities.Code(42, bulge);
  }

  const Problem& FProblem;
  std::vector<Copy> FCopies;
  DxfWriteOptions FOptions;
  DxfText FEntities;
  // PARTS is always in the set, so the LAYER table lists it even when partLayers is on.
  std::set<std::string> FLayers{kPartLayer};
};

}  // namespace

std::string LayoutDxf(const Layout& layout, const Problem& problem,
                      const DxfWriteOptions& options) {
  Writer writer(problem, options);
  double widest = 0.0;
  for (const check::Sheet& sheet : layout.sheets) {
    widest = std::max(widest, check::ExactExtent(sheet.stock.outline).Width());
  }
  double x = 0.0;
  for (const check::Sheet& sheet : layout.sheets) {
    const check::Extent extent = check::ExactExtent(sheet.stock.outline);
    // Shifting by -minX puts each sheet's left edge at x; y is never shifted.
    writer.Sheet(sheet, {x - extent.minX, 0.0});
    // For example, with widths 1000 and 500 the widest is 1000, so the second sheet's left edge
    // lands at 1100.
    x += extent.Width() + 0.1 * widest;
  }
  return writer.Finish();
}

std::string SheetDxf(const Layout& layout, size_t sheet, const Problem& problem,
                     const DxfWriteOptions& options) {
  Writer writer(problem, options);
  // An index past the last sheet gives a file with only the header, the tables and an empty
  // ENTITIES section.
  if (sheet < layout.sheets.size()) writer.Sheet(layout.sheets[sheet], {});
  return writer.Finish();
}

std::string SheetDxfPath(const std::string& path, size_t sheet) {
  const std::filesystem::path file(path);
  std::filesystem::path numbered = file;
  // "dir/out.dxf" with sheet 2 gives "dir/out-2.dxf"; a path with no extension gives "out-2".
  numbered.replace_filename(file.stem().string() + "-" + std::to_string(sheet) +
                            file.extension().string());
  return numbered.string();
}

}  // namespace varnest::cli
