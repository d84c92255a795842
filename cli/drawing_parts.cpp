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

ReadDrawing Read(const std::string& path, const DrawingOptions& options) {
  if (IsSvg(path)) {
    SvgDrawings svg = ReadSvg(path, options.sheetMarker, options.chordTolerance);
    return {std::move(svg.parts), std::move(svg.sheet)};
  }
  DxfReadOptions dxf;
  dxf.layers = options.layers;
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
  drawing::AssemblyResult assembled =
      drawing::Assemble(drawing, options.joinTolerance * drawing.millimetresPerUnit);
  for (const std::string& warning : assembled.warnings) warnings.push_back(path + ": " + warning);
  return std::move(assembled.regions);
}

Identity IdentityOf(const DrawingSpec& spec, int32_t otherwise) {
  Identity identity;
  identity.quantity = spec.quantity.value_or(otherwise);
  identity.unlimited = spec.unlimited;
  return identity;
}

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

DrawingSpec ParseDrawingSpec(const std::string& text) {
  // The path is everything before the first field that reads as one, so a
  // path may hold ':' as long as what follows it is not a field.
  const std::vector<std::string> parts = Split(text, ':');
  DrawingSpec spec;
  size_t first = parts.size();
  while (first > 1) {
    const std::string& field = parts[first - 1];
    const bool isField = field == "mirror" || field == "*" || Number<int32_t>(field) ||
                         field.starts_with("step=") || field.starts_with("priority=");
    if (!isField) break;
    --first;
  }
  for (size_t i = 0; i < first; ++i) spec.path += (i == 0 ? "" : ":") + parts[i];
  const auto bad = [&](const std::string& field, const std::string& why) {
    return InputError::AboutFile(text, "\"" + field + "\" " + why);
  };
  for (size_t i = first; i < parts.size(); ++i) {
    const std::string& field = parts[i];
    if (field == "mirror") {
      spec.mirror = true;
    } else if (field == "*") {
      spec.unlimited = true;
    } else if (field.starts_with("step=")) {
      spec.rotationStep = Number<double>(field.substr(5));
      if (!spec.rotationStep || !(*spec.rotationStep >= 0.0 && *spec.rotationStep <= 360.0)) {
        throw bad(field, "is not a rotation step from 0 to 360 degrees");
      }
    } else if (field.starts_with("priority=")) {
      const auto priority = Number<int32_t>(field.substr(9));
      if (!priority) throw bad(field, "is not a whole number");
      spec.priority = *priority;
    } else {
      spec.quantity = Number<int32_t>(field);
      if (!(*spec.quantity >= 0 && *spec.quantity <= 1000000)) {
        throw bad(field, "is not a quantity from 0 to 1000000");
      }
    }
  }
  if (spec.path.empty()) throw bad(text, "names no file");
  // "part.dxf:12x" names no file of that name; the mistake is the field.
  const size_t colon = spec.path.find(':');
  std::error_code error;
  if (colon != std::string::npos && !std::filesystem::exists(spec.path, error) &&
      std::filesystem::exists(spec.path.substr(0, colon), error)) {
    throw bad(spec.path.substr(colon + 1),
              "is not a quantity, \"*\", step=DEGREES, priority=N or mirror");
  }
  return spec;
}

void AddDrawingParts(Problem& problem, const std::vector<DrawingSpec>& specs,
                     const DrawingOptions& options, std::vector<std::string>& warnings) {
  for (const DrawingSpec& spec : specs) {
    const ReadDrawing read = Read(spec.path, options);
    std::vector<drawing::Region> regions = Regions(spec.path, read.contours, options, warnings);
    if (regions.empty()) NoContour(spec.path);
    const std::string stem = std::filesystem::path(spec.path).stem().string();
    for (size_t r = 0; r < regions.size(); ++r) {
      PartEntry part;
      part.name = regions.size() == 1 ? stem : stem + "-" + std::to_string(r + 1);
      part.shape = std::move(regions[r].outline);
      part.holes = HolesOf(std::move(regions[r].holes));
      part.rotationStep = spec.rotationStep.value_or(0.0);
      part.mirror = spec.mirror;
      part.priority = spec.priority;
      part.identity = IdentityOf(spec, 1);
      problem.parts.push_back(std::move(part));
    }
    // A design file may carry its sheet: as many of it as the parts need.
    if (!read.sheet.edges.empty() || !read.sheet.circles.empty()) {
      Identity unlimited;
      unlimited.unlimited = true;
      AddStocks(problem, Regions(spec.path, read.sheet, options, warnings), unlimited, 0);
    }
  }
}

void AddDrawingStocks(Problem& problem, const std::vector<DrawingSpec>& specs,
                      const DrawingOptions& options, std::vector<std::string>& warnings) {
  // The layer choice names the part drawings' cut layers; a remnant's
  // outline and defects are on layers of its own.
  DrawingOptions stockOptions = options;
  stockOptions.layers.clear();
  for (const DrawingSpec& spec : specs) {
    const ReadDrawing read = Read(spec.path, stockOptions);
    const bool marked = !read.sheet.edges.empty() || !read.sheet.circles.empty();
    std::vector<drawing::Region> regions =
        Regions(spec.path, marked ? read.sheet : read.contours, options, warnings);
    if (regions.empty()) NoContour(spec.path);
    AddStocks(problem, std::move(regions), IdentityOf(spec, 1), spec.priority);
  }
}

}  // namespace varnest::cli
