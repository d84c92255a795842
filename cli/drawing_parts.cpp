/*
 * Turns --part and --stock values into entries of the problem. ParseDrawingFile splits a value
 * into a path and trailing fields. AddDrawingParts and AddDrawingStocks read each file, as SVG by
 * its extension and as DXF otherwise, and assemble its pieces with drawing::Assemble. They append
 * one entry per assembled region, with its holes numbered in order. Warnings from the reader and
 * from assembly are prefixed with the file's path, and a file that yields no region throws
 * InputError.
 */
#include "cli/drawing_parts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <utility>

#include "cli/drawing.h"
#include "cli/dxf_reader.h"
#include "cli/input_error.h"
#include "cli/svg_reader.h"

namespace varnest::cli {

namespace {

// Always returns at least one field: empty text gives one empty field, and adjacent separators
// give empty fields, so "a::b" gives "a", "", "b".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// The whole text must parse, so "12x" and the empty string give nothing rather than a partial
// value.
template <typename T>
std::optional<T> Number(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsSvg(const std::string& path) {
  return Lower(std::filesystem::path(path).extension().string()) == ".svg";
}

struct ReadDrawing {
  drawing::Drawing contours;
  drawing::Drawing sheet;  // SVG elements marked as the sheet
};

// Only an SVG can yield sheet elements. The units and layer choices apply only to DXF files.
ReadDrawing Read(const std::string& path, const DrawingOptions& options) {
  if (IsSvg(path)) {
    SvgDrawings svg = ReadSvg(path, options.sheetMarker, options.chordTolerance);
    return {std::move(svg.parts), std::move(svg.sheet)};
  }
  DxfReadOptions dxf;
  dxf.layers = options.layers;
  // An empty unit choice leaves the unit to the DXF reader; a named one replaces the file's own.
  if (!options.units.empty()) {
    dxf.millimetresPerUnit = MillimetresPerUnit(options.units);
    if (!dxf.millimetresPerUnit) {
      throw InputError::AboutFile(path,
                                  "unit \"" + options.units + "\" is not mm, cm, m, in or ft");
    }
  }
  dxf.chordTolerance = options.chordTolerance;
  return {ReadDxf(path, dxf), {}};
}

std::vector<drawing::Region> Regions(const std::string& path, const drawing::Drawing& drawing,
                                     const DrawingOptions& options,
                                     std::vector<std::string>& warnings) {
  for (const std::string& warning : drawing.warnings) warnings.push_back(path + ": " + warning);
  // The join tolerance is stated in the file's unit while Assemble works in millimetres: 0.01 in
  // an inch drawing becomes 0.254 mm.
  drawing::AssemblyResult assembled =
      drawing::Assemble(drawing, options.joinTolerance * drawing.millimetresPerUnit);
  for (const std::string& warning : assembled.warnings) warnings.push_back(path + ": " + warning);
  return std::move(assembled.regions);
}

// A file without a quantity field gets `otherwise`; both callers pass 1.
Identity IdentityOf(const DrawingFile& file, int32_t otherwise) {
  Identity identity;
  identity.quantity = file.quantity.value_or(otherwise);
  identity.unlimited = file.unlimited;
  return identity;
}

// The id is the hole's index within its region.
check::Hole HoleOf(check::Shape shape, size_t index) {
  check::Hole hole;
  hole.shape = std::move(shape);
  hole.id = static_cast<int32_t>(index);
  return hole;
}

std::vector<check::Hole> HolesOf(std::vector<check::Shape> shapes) {
  std::vector<check::Hole> holes;
  for (size_t h = 0; h < shapes.size(); ++h) holes.push_back(HoleOf(std::move(shapes[h]), h));
  return holes;
}

void AddStocks(Problem& problem, std::vector<drawing::Region> regions, const Identity& identity,
               int32_t priority) {
  for (drawing::Region& region : regions) {
    StockEntry stock;
    stock.priority = priority;
    stock.shape = std::move(region.outline);
    stock.holes = HolesOf(std::move(region.holes));
    stock.identity = identity;
    problem.stocks.push_back(std::move(stock));
  }
}

[[noreturn]] void NoContour(const std::string& path) {
  throw InputError::AboutFile(path, "holds no closed contour to nest");
}

}  // namespace

DrawingFile ParseDrawingFile(const std::string& text) {
  // The path is everything before the first field that reads as one, so a
  // path may hold ':' as long as what follows it is not a field.
  const std::vector<std::string> parts = Split(text, ':');
  DrawingFile file;
  // Scans backwards from the last part while parts read as fields, never below 1, so parts[0]
  // always belongs to the path. For "C:\a.dxf:12:mirror" the parts are "C", "\a.dxf", "12",
  // "mirror"; the scan stops at "\a.dxf", first is 2, and the path is "C:\a.dxf".
  size_t first = parts.size();
  while (first > 1) {
    const std::string& field = parts[first - 1];
    const bool isField = field == "mirror" || field == "*" || Number<int32_t>(field) ||
                         field.starts_with("step=") || field.starts_with("priority=");
    if (!isField) break;
    --first;
  }
  for (size_t i = 0; i < first; ++i) file.path += (i == 0 ? "" : ":") + parts[i];
  const auto bad = [&](const std::string& field, const std::string& why) {
    return InputError::AboutFile(text, "\"" + field + "\" " + why);
  };
  for (size_t i = first; i < parts.size(); ++i) {
    const std::string& field = parts[i];
    if (field == "mirror") {
      file.mirror = true;
    } else if (field == "*") {
      file.unlimited = true;
    } else if (field.starts_with("step=")) {
      file.rotationStep = Number<double>(field.substr(5));
      if (!file.rotationStep || !(*file.rotationStep >= 0.0 && *file.rotationStep <= 360.0)) {
        throw bad(field, "is not a rotation step from 0 to 360 degrees");
      }
    } else if (field.starts_with("priority=")) {
      const auto priority = Number<int32_t>(field.substr(9));
      if (!priority) throw bad(field, "is not a whole number");
      file.priority = *priority;
    } else {
      // Every part from `first` on passed the scan, so one that reaches here parsed as an int32_t
      // and the quantity holds a value; only the range is left to check.
      file.quantity = Number<int32_t>(field);
      if (!(*file.quantity >= 0 && *file.quantity <= 1000000)) {
        throw bad(field, "is not a quantity from 0 to 1000000");
      }
    }
  }
  // Text such as ":12" leaves the path empty.
  if (file.path.empty()) throw bad(text, "names no file");
  // "part.dxf:12x" names no file of that name; the mistake is the field.
  const size_t colon = file.path.find(':');
  std::error_code error;
  if (colon != std::string::npos && !std::filesystem::exists(file.path, error) &&
      std::filesystem::exists(file.path.substr(0, colon), error)) {
    throw bad(file.path.substr(colon + 1),
              "is not a quantity, \"*\", step=DEGREES, priority=N or mirror");
  }
  return file;
}

void AddDrawingParts(Problem& problem, const std::vector<DrawingFile>& files,
                     const DrawingOptions& options, std::vector<std::string>& warnings) {
  for (const DrawingFile& file : files) {
    const ReadDrawing read = Read(file.path, options);
    std::vector<drawing::Region> regions = Regions(file.path, read.contours, options, warnings);
    if (regions.empty()) NoContour(file.path);
    const std::string stem = std::filesystem::path(file.path).stem().string();
    for (size_t r = 0; r < regions.size(); ++r) {
      PartEntry part;
      // Regions come largest first, so a drawing with several outlines gives "stem-1" for the
      // largest, then "stem-2" and so on.
      part.name = regions.size() == 1 ? stem : stem + "-" + std::to_string(r + 1);
      part.shape = std::move(regions[r].outline);
      part.holes = HolesOf(std::move(regions[r].holes));
      part.rotationStep = file.rotationStep.value_or(0.0);
      part.mirror = file.mirror;
      part.priority = file.priority;
      part.identity = IdentityOf(file, 1);
      problem.parts.push_back(std::move(part));
    }
    // A design file may carry its sheet: as many of it as the parts need.
    if (!read.sheet.edges.empty() || !read.sheet.circles.empty()) {
      // Sheet stocks are unlimited with priority 0, whatever quantity or priority the file's
      // fields give.
      Identity unlimited;
      unlimited.unlimited = true;
      AddStocks(problem, Regions(file.path, read.sheet, options, warnings), unlimited, 0);
    }
  }
}

void AddDrawingStocks(Problem& problem, const std::vector<DrawingFile>& files,
                      const DrawingOptions& options, std::vector<std::string>& warnings) {
  // The layer choice names the part drawings' cut layers; a remnant's
  // outline and defects are on layers of its own.
  DrawingOptions stockOptions = options;
  // Stock files are read with every layer. Regions is then given the caller's options, of which it
  // uses only the join tolerance, which is the same in both.
  stockOptions.layers.clear();
  for (const DrawingFile& file : files) {
    const ReadDrawing read = Read(file.path, stockOptions);
    // When an SVG marks sheet elements, they alone are the stock and its other contours are not
    // used.
    const bool marked = !read.sheet.edges.empty() || !read.sheet.circles.empty();
    std::vector<drawing::Region> regions =
        Regions(file.path, marked ? read.sheet : read.contours, options, warnings);
    if (regions.empty()) NoContour(file.path);
    AddStocks(problem, std::move(regions), IdentityOf(file, 1), file.priority);
  }
}

}  // namespace varnest::cli
