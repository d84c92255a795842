/*
 * Checks a problem before a run and explains a run's outcome after it, as readable warnings or a
 * thrown InputError. ShapeWarnings flattens every stock, part and hole outline, names entries by
 * engine index, and compares part and sheet sizes with the resolution and precision.
 * RunSizeWarnings estimates the raster from the shapes' boxes. After a run, RefuseTooLargeRun
 * turns the engine's too-large error into an InputError that suggests a setting that fits.
 * RunWarnings adds the engine's input-check report, a stop notice and the independent layout
 * check's findings.
 */
#include "cli/problem_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "check/flatten.h"
#include "cli/engine_problem.h"
#include "cli/input_error.h"
#include "cli/run_check.h"
#include "varnest/engine/varnest2d.h"
#include "varnest/grid/grid_sets.h"
#include "varnest/model/error_info.h"
#include "varnest/model/part_preparation.h"
#include "varnest/model/rotations.h"
#include "varnest/model/run_limits.h"
#include "varnest/search/genetic_search.h"

namespace varnest::cli {

namespace {

// A raster beyond this many bytes makes a run slow enough to say so.
constexpr double kSlowGridBytes = 512.0 * (1 << 20);

// %.6g keeps at most six significant digits, so 0.1234567 prints as "0.123457".
std::string Number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A value rounded up to two significant digits, as a setting is given.
double RoundUp(double value) {
  // Zero, negative, NaN and infinite values come back unchanged, since log10 needs a positive
  // finite value.
  if (!(value > 0.0) || !std::isfinite(value)) return value;
  // For 0.237: floor(log10) is -1, the unit is 0.01, ceil(23.7) is 24, giving 0.24.
  const double unit = std::pow(10.0, std::floor(std::log10(value)) - 1.0);
  return std::ceil(value / unit) * unit;
}

// "part 3 (id 3)", "stocks 2 to 4 (ids 7 to 9)".
std::string EntryName(const char* kind, int32_t first, const Identity& identity) {
  const int32_t count = identity.quantity;
  const int64_t firstId = identity.IdOf(first, 0);
  const int64_t lastId = identity.IdOf(first, std::max(count - 1, 0));
  // A quantity of 0 or 1 takes the singular form; the last copy index is kept at 0 or above. First
  // 2 with quantity 3 and no id gives "stocks 2 to 4 (ids 2 to 4)".
  if (count <= 1) {
    return std::string(kind) + " " + std::to_string(first) + " (id " + std::to_string(firstId) +
           ")";
  }
  return std::string(kind) + "s " + std::to_string(first) + " to " +
         std::to_string(first + count - 1) + " (ids " + std::to_string(firstId) + " to " +
         std::to_string(lastId) + ")";
}

// Sizes and areas overflow: the engine may still nest such a shape, but
// nothing can tell whether where it went is right.
constexpr const char* kTooLarge =
    "its coordinates are too large to compute with, so no layout with it can be checked";

// Why the engine cannot use the shape, or nothing.
std::optional<std::string> ShapeFault(const check::Shape& shape) {
  const check::Extent box = check::ExactExtent(shape);
  const double size = std::max(box.Width(), box.Height());
  // Box size and area are tested first, so an overflowing shape is reported as too large rather
  // than by its flattening.
  if (!std::isfinite(size) || !std::isfinite(check::ExactArea(shape))) return kTooLarge;
  // The tolerance is a millionth of the shape's longer side, and at least 1e-6: a side of 500
  // gives 0.0005.
  const double tolerance = std::max(size, 1.0) * 1e-6;
  switch (check::FlattenShape(shape, check::Bias::kShrink, tolerance).status) {
    case check::FlattenStatus::kOk:
      return std::nullopt;
    case check::FlattenStatus::kNotFinite:
      return kTooLarge;
    case check::FlattenStatus::kEmpty:
      // An outline whose lobes cancel (a figure eight) encloses no area either.
      return box.Width() > tolerance && box.Height() > tolerance
                 ? "its outline crosses itself or encloses no area"
                 : "it encloses no area";
    case check::FlattenStatus::kSelfCrossing:
      return "its outline crosses or touches itself";
  }
  return std::nullopt;
}

// Arcs whose centre is not equally far from both ends: drawn on their
// circle to the end vertex's direction and straight on to the vertex.
void OffBisectorArcs(const check::Shape& shape, const std::string& owner,
                     std::vector<std::string>& out) {
  // A circle has no vertex arcs to test.
  if (shape.IsCircle()) return;
  const size_t n = shape.vertices.size();
  for (size_t i = 0; i < n; ++i) {
    const check::Vertex& a = shape.vertices[i];
    if (!a.isArc) continue;
    // The arc runs from this vertex to the next, wrapping from the last vertex to vertex 0.
    const check::Vertex& b = shape.vertices[(i + 1) % n];
    const double ra = std::hypot(a.x - a.centerX, a.y - a.centerY);
    const double rb = std::hypot(b.x - a.centerX, b.y - a.centerY);
    // The tolerance is 1e-9 of the larger radius, at least 1e-9; written with a negation, so NaN
    // radii are passed over. Radii 100 and 100.00000005 differ by 5e-8, under 1e-7, and give no
    // warning.
    if (!(std::fabs(ra - rb) > 1e-9 * std::max(1.0, std::max(ra, rb)))) continue;
    out.push_back(owner + ": the centre of the arc on edge " + std::to_string(i) +
                  " is not on the perpendicular bisector of the edge (its ends lie " + Number(ra) +
                  " and " + Number(rb) +
                  " from it); the arc is nested as drawn, on its circle to the direction of its "
                  "end and straight on to the end vertex");
  }
}

template <typename Entry>
void EntryWarnings(const Entry& entry, const std::string& name, const char* unusable,
                   std::vector<std::string>& out) {
  const auto said = [&](const std::string& fault) {
    // The too-large text already says what follows, so it gets no suffix about the entry not being
    // used.
    return fault == kTooLarge ? fault : fault + "; " + unusable;
  };
  if (const auto fault = ShapeFault(entry.shape)) out.push_back(name + ": " + said(*fault));
  for (size_t h = 0; h < entry.holes.size(); ++h) {
    if (const auto fault = ShapeFault(entry.holes[h].shape)) {
      if (*fault == "it encloses no area") continue;  // a hole of no area takes nothing away
      out.push_back(name + ": hole " + std::to_string(h) + ": " + said(*fault));
    }
  }
  // Arc warnings follow the shape faults: the outline first, then each hole in order.
  OffBisectorArcs(entry.shape, name, out);
  for (size_t h = 0; h < entry.holes.size(); ++h) {
    OffBisectorArcs(entry.holes[h].shape, name + ", hole " + std::to_string(h), out);
  }
}

// Strips of the raster that a run at the given resolution builds, from the
// shapes' boxes: every sheet entry once and every part entry once per
// orientation, each as tall as it can turn (its box's diagonal).
double RasterStrips(const Problem& problem, double resolution) {
  const Parameters run = problem.parameters.Resolved();
  // Resolved fills either spacing or the cutter, so the dereferenced value is set: half the
  // spacing with gaps, the whole cutter diameter otherwise.
  const double growth = run.UsesJobGaps() ? *run.spacing / 2.0 : *run.cutterDiameter;
  double strips = 0.0;
  for (const StockEntry& stock : problem.stocks) {
    const check::Extent box = check::ExactExtent(stock.shape);
    // A sheet counts its longer side in resolution steps plus one: 1000 by 500 at resolution 2
    // gives 501 strips.
    strips += std::max(box.Width(), box.Height()) / resolution + 1.0;
  }
  // A nonzero cutter type doubles every part's strips; with job gaps the type is not consulted.
  const double fitting = !run.UsesJobGaps() && *run.cutterType != 0 ? 2.0 : 1.0;
  for (const PartEntry& part : problem.parts) {
    const check::Extent box = check::ExactExtent(part.shape);
    // The box's diagonal plus growth on both sides: a 30 by 40 box with a cutter of 1 is 52 tall.
    const double tall = std::hypot(box.Width(), box.Height()) + 2.0 * growth;
    // A circle without holes looks the same at every turn, so it counts once.
    const double turns = part.shape.IsCircle() && part.holes.empty()
                             ? 1.0
                             : NumberOfRotationsForStep(part.rotationStep, *run.precision);
    // That 52-tall part with 4 rotations, no mirror and a factor of 1 at resolution 2 adds 4 × 27
    // = 108 strips.
    strips += turns * (part.mirror ? 2.0 : 1.0) * fitting * (tall / resolution + 1.0);
  }
  return strips;
}

}  // namespace

std::vector<std::string> ShapeWarnings(const Problem& problem) {
  std::vector<std::string> out;
  // `first` is each entry's first engine index, advanced by its quantity as Expand does, so the
  // names match engine indices.
  int32_t first = 0;
  double largestSheet = 0.0;
  for (const StockEntry& stock : problem.stocks) {
    EntryWarnings(stock, EntryName("stock", first, stock.identity), "the sheet is not used", out);
    const check::Extent box = check::ExactExtent(stock.shape);
    // Boxes that overflow are left out, so the comparisons below stay finite.
    if (std::isfinite(box.Width()) && std::isfinite(box.Height())) {
      largestSheet = std::max({largestSheet, box.Width(), box.Height()});
    }
    first += stock.identity.quantity;
  }
  first = 0;
  double smallestShape = std::numeric_limits<double>::infinity();
  for (const PartEntry& part : problem.parts) {
    const std::string name = EntryName("part", first, part.identity);
    EntryWarnings(part, name, "the part is not nested", out);
    const check::Extent box = check::ExactExtent(part.shape);
    const double narrow = std::min(box.Width(), box.Height());
    // If even the part's narrower side exceeds the longest side of every sheet, it fits no sheet
    // at any turn.
    if (std::isfinite(narrow) && largestSheet > 0.0 && narrow > largestSheet) {
      out.push_back(name + ": it is larger than every sheet; the part is not nested");
    }
    // Only finite, positive narrow sides count toward the smallest part.
    if (std::isfinite(narrow) && narrow > 0.0) smallestShape = std::min(smallestShape, narrow);
    first += part.identity.quantity;
  }
  const Parameters run = problem.parameters.Resolved();
  // With no finite sheet, largestSheet stays 0 and neither size test applies.
  if (largestSheet > 0.0 && *run.resolution > largestSheet) {
    out.push_back("the resolution " + Number(*run.resolution) +
                  " is coarser than every sheet is long: nothing can be nested");
  }
  if (std::isfinite(smallestShape) && *run.precision >= smallestShape) {
    out.push_back("the precision " + Number(*run.precision) +
                  " is not smaller than the parts: the engine takes them for points, and "
                  "nothing can be nested");
  }
  return out;
}

std::vector<std::string> RunSizeWarnings(const Problem& problem) {
  const double resolution = *problem.parameters.Resolved().resolution;
  const double bytes = RasterStrips(problem, resolution) * kGridBytesPerStrip;
  // Only rasters above the slow threshold and no larger than kMaxGridBytes are warned of here; a
  // larger one gives no warning from this check.
  if (!(bytes > kSlowGridBytes) || bytes > kMaxGridBytes) return {};
  return {"the resolution " + Number(resolution) + " makes a raster of about " +
          Number(bytes / (1 << 20)) + " MB; the run will be slow (a resolution of " +
          Number(RoundUp(resolution * bytes / (kSlowGridBytes / 8.0))) + " keeps it near 64 MB)"};
}

void RefuseTooLargeRun(const Problem& problem, const Layout& layout, const std::string& file) {
  // Any other outcome returns without throwing.
  if (layout.errorCode != kErrorRunTooLarge) return;
  const Parameters run = problem.parameters.Resolved();
  const std::string limit = "more memory than the engine allows (" +
                            Number(kMaxGridBytes / (1 << 30)) + " GB for each kind of data)";
  switch (layout.errorIndex) {
    case kTooLargeGrids: {
      const double resolution = *run.resolution;
      const double bytes = RasterStrips(problem, resolution) * kGridBytesPerStrip;
      throw InputError(
          file, "/parameters/resolution",
          "the resolution " + Number(resolution) + " needs about " + Number(bytes / (1 << 30)) +
              " GB of raster grids, " + limit + "; a resolution of " +
              Number(RoundUp(resolution * 1.25 * bytes / kMaxGridBytes)) + " or coarser fits");
    }
    case kTooLargePopulation: {
      TVarnest2D engine;
      DefineProblem(engine, problem);
      // Bytes per member come from a probe population at level 100, divided by its size plus 2.
      // The level that fits is solved from the allowed bytes and clamped to between 1 and the
      // highest level.
      constexpr int32_t kProbe = 100;
      const double perMember =
          EstimatePopulationBytes(engine.FParts, kProbe) / (PopulationSize(kProbe) + 2.0);
      const double fits =
          std::floor((kMaxPopulationBytes / perMember - 2.0 + kLastFixedSeed) / 2.0);
      throw InputError(file, "/parameters/level",
                       "the level " + std::to_string(*run.level) + " needs a population of " +
                           limit + "; a level of at most " +
                           Number(std::clamp(fits, 1.0, double{kMaxOptimizationLevel})) + " fits");
    }
    case kTooLargeShapes: {
      TVarnest2D engine;
      DefineProblem(engine, problem);
      const double bytes = EstimatePreparedShapeBytes(engine.FParts);
      // `finest` starts at a full turn and takes the smallest positive step; parts with step 0 are
      // ignored.
      double finest = 360.0;
      for (const PartEntry& part : problem.parts) {
        if (part.rotationStep > 0.0) finest = std::min(finest, part.rotationStep);
      }
      throw InputError(
          file, "",
          "the parts' rotation steps ask for turned copies that need " + limit +
              "; rotation steps of at least " +
              Number(std::min(360.0, RoundUp(finest * 1.25 * bytes / kMaxPreparedShapeBytes))) +
              " degrees fit");
    }
    default:
      throw InputError(file, "",
                       "the run ran out of memory although the engine's estimates allowed it; "
                       "try a coarser resolution or a lower level");
  }
}

std::vector<std::string> ProblemWarnings(const Problem& problem) {
  std::vector<std::string> warnings = ShapeWarnings(problem);
  for (std::string& warning : RunSizeWarnings(problem)) warnings.push_back(std::move(warning));
  return warnings;
}

std::string InputCheckWarning(const Layout& layout) {
  // errorIndex names a part or a stock, and errorSubIndex a hole or defect, depending on the code.
  const std::string part = "part " + std::to_string(layout.errorIndex);
  const std::string stock = "stock " + std::to_string(layout.errorIndex);
  const std::string hole = "hole " + std::to_string(layout.errorSubIndex);
  switch (layout.errorCode) {
    case 1:
      return part + ": the outline runs clockwise; it was nested reversed";
    case 2:
      return stock + ": the outline runs clockwise; it was nested reversed";
    case 3:
      return part + ", " + hole + ": the hole runs clockwise; it was nested reversed";
    case 4:
      return stock + ", " + hole + ": the hole runs clockwise; it was nested reversed";
    case 5:
      return "every shape has zero width: nothing could be nested";
    case 6:
      return stock + ", defect " + std::to_string(layout.errorSubIndex) +
             ": crosses the sheet's outline or another defect, or lies outside the sheet; "
             "everything inside any defect was kept free";
    case 7:
      // A negative errorSubIndex names the outline rather than a hole.
      return part + (layout.errorSubIndex < 0 ? ": the outline" : ", " + hole + ":") +
             " crosses or touches itself; the part was not nested";
    case 8:
      return stock +
             (layout.errorSubIndex < 0 ? ": the outline"
                                       : ", defect " + std::to_string(layout.errorSubIndex) + ":") +
             " crosses or touches itself; the sheet was not used";
    case 9:
      return std::string("the run would need more memory than the engine allows for its ") +
             (layout.errorIndex == 0   ? "prepared part rotations"
              : layout.errorIndex == 1 ? "raster grids (try a coarser resolution)"
              : layout.errorIndex == 2 ? "search population (try a lower level)"
                                       : "work") +
             ": nothing was nested";
    default:
      // Codes outside those listed are reported by number.
      return "the engine's input check reported finding " + std::to_string(layout.errorCode);
  }
}

std::vector<std::string> RunWarnings(const Problem& problem, const Layout& layout) {
  std::vector<std::string> warnings = PartWarnings(problem);
  // Outlines that cross themselves were named, each of them, before the run.
  const bool named =
      layout.errorCode == kErrorPartSelfCrossing || layout.errorCode == kErrorStockSelfCrossing;
  // Other nonzero codes get the input-check sentence.
  if (layout.errorCode != 0 && !named) warnings.push_back(InputCheckWarning(layout));
  if (layout.stopped) warnings.push_back("stopped early; this is the best layout found so far");
  // The check uses the parameters the layout recorded, which were resolved for the run.
  const check::CheckOptions options = CheckOptionsOf(problem, layout.parameters);
  for (const check::Finding& finding : check::CheckLayout(layout.sheets, options)) {
    warnings.push_back("the layout fails the independent check: " +
                       check::Describe(finding, layout.sheets));
  }
  return warnings;
}

}  // namespace varnest::cli
