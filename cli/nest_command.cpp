/*
 * Builds and runs the nest command. ParameterFlags registers the engine-parameter options and
 * turns the ones the user typed into Parameters and PartOverrides. DrawingFlags keeps the raw
 * --part, --stock and --sheet texts until AddTo(Problem) parses them into parts and stocks.
 * NestOptions holds the paths and run switches, and LayoutOutputs decides where the layout, SVG
 * and DXF go. RunNestCommand chains these in order: load the problem and apply the overrides,
 * check the output paths against the input, run the search with progress and interrupt handling,
 * then give warnings, write the files and print a summary.
 */
#include "cli/nest_command.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <cstdio>

#include "check/flatten.h"
#include "cli/demo_problem.h"
#include "cli/input_error.h"
#include "cli/json_writer.h"
#include "cli/layout_format.h"
#include "cli/nest_run.h"
#include "cli/output_file.h"
#include "cli/problem_check.h"
#include "cli/problem_format.h"
#include "cli/progress.h"
#include "cli/svg.h"
#include "varnest/model/run_limits.h"

namespace varnest::cli {

namespace {

// A value counts only when its option was seen on the command line. A null option, or one not
// typed, gives nullopt, so the field's default never overrides anything.
template <typename T>
std::optional<T> IfGiven(const CLI::Option* option, T value) {
  return option != nullptr && option->count() > 0 ? std::optional<T>(value) : std::nullopt;
}

}  // namespace

// Each option pointer is kept so that Overrides can tell a typed value from a default. Spacing and
// margin exclude the cutter diameter and type, so CLI11 rejects a command that gives both ways of
// spacing parts.
void ParameterFlags::AddTo(CLI::App& command, Start start) {
  FResolutionOption = command.add_option("--resolution", FResolution, "Height of a raster strip")
                          ->check(CLI::PositiveNumber);
  FPrecisionOption =
      command.add_option("--precision", FPrecision, "Tolerance of geometric comparisons")
          ->check(CLI::NonNegativeNumber);
  FCutterDiameterOption =
      command.add_option("--cutter-diameter", FCutterDiameter, "Distance by which parts are grown")
          ->check(CLI::NonNegativeNumber);
  FCutterTypeOption =
      command.add_option("--cutter-type", FCutterType, "0 or 1")->check(CLI::Range(0, 1));
  FSpacingOption = command.add_option("--spacing", FSpacing, "Least distance between two parts")
                       ->check(CLI::NonNegativeNumber)
                       ->excludes(FCutterDiameterOption)
                       ->excludes(FCutterTypeOption);
  FMarginOption = command
                      .add_option("--margin", FMargin,
                                  "Least distance between a part and the sheet's edge or a defect")
                      ->check(CLI::NonNegativeNumber)
                      ->excludes(FCutterDiameterOption)
                      ->excludes(FCutterTypeOption);
  FRotationCenterOption =
      command
          .add_option("--rotation-center", FRotationCenter,
                      "0: the part's given point, 1: its box centre, 2: its centroid")
          ->check(CLI::Range(0, 2));
  FSeedOption = command.add_option("--seed", FSeed, "Random seed of the search");
  FLevelOption = command.add_option("--level", FLevel, "Optimisation level (size of the search)")
                     ->check(CLI::Range(1, kMaxOptimizationLevel));
  // Only Start::kFlags registers the starting corner and direction; with kFixed the options are
  // never added.
  if (start == Start::kFlags) {
    FCornerOption = command
                        .add_option("--corner", FCorner,
                                    "Starting corner: 0 low x low y, 1 high x low y, 2 high x "
                                    "high y, 3 low x high y")
                        ->check(CLI::Range(0, 3));
    FDirectionOption =
        command.add_option("--direction", FDirection, "0: along x first, 1: along y first")
            ->check(CLI::Range(0, 1));
  }
  FImproveOption =
      command
          .add_option(
              "--improve", FImprove,
              "Ruin-and-recreate moves on each sheet's layout after the search (default: "
              "none): a few neighbouring pieces are taken out and placed again with the "
              "parts still unplaced; kept when the sheet holds at least as much and lies no "
              "further from its starting corner")
          ->check(CLI::Range(0, kMaxImprovementMoves));
  FRotationStepOption = command
                            .add_option("--rotation-step", FRotationStep,
                                        "Rotation step of every polygon part (degrees)")
                            ->check(CLI::Range(0.0, 360.0));
  FMirrorOption = command.add_flag("--mirror", FMirror, "Allow every polygon part to be mirrored");
}

Parameters ParameterFlags::Overrides() const {
  Parameters p;
  p.resolution = IfGiven(FResolutionOption, FResolution);
  p.precision = IfGiven(FPrecisionOption, FPrecision);
  p.cutterDiameter = IfGiven(FCutterDiameterOption, FCutterDiameter);
  p.cutterType = IfGiven(FCutterTypeOption, FCutterType);
  p.spacing = IfGiven(FSpacingOption, FSpacing);
  p.margin = IfGiven(FMarginOption, FMargin);
  p.rotationCenter = IfGiven(FRotationCenterOption, FRotationCenter);
  p.seed = IfGiven(FSeedOption, FSeed);
  p.level = IfGiven(FLevelOption, FLevel);
  p.corner = IfGiven(FCornerOption, FCorner);
  p.direction = IfGiven(FDirectionOption, FDirection);
  p.improve = IfGiven(FImproveOption, FImprove);
  return p;
}

// The mirror override can only switch mirroring on; leaving the flag out gives false, which asks
// for nothing.
PartOverrides ParameterFlags::PartOverridesOf() const {
  PartOverrides overrides;
  overrides.rotationStep = IfGiven(FRotationStepOption, FRotationStep);
  overrides.mirror = FMirrorOption != nullptr && FMirrorOption->count() > 0;
  return overrides;
}

// The --part, --stock and --sheet values are stored as plain strings and parsed only in
// AddTo(Problem). The delimiter splits --layers CUT,INNER into two entries.
void DrawingFlags::AddTo(CLI::App& command) {
  command.add_option("--part", FParts,
                     "Parts from a DXF or SVG drawing: FILE[:QUANTITY][:step=DEGREES][:mirror]"
                     "[:priority=N]; each closed outline with its holes is a part; repeatable");
  command.add_option("--stock", FStocks,
                     "Stock sheets from a DXF or SVG drawing: FILE[:QUANTITY or *]"
                     "[:priority=N]; each outline a sheet, the contours inside it its defects");
  command.add_option("--sheet", FSheets,
                     "A rectangular stock sheet: WIDTHxHEIGHT[:QUANTITY or *]; repeatable");
  command
      .add_option("--layers", FOptions.layers,
                  "Layers of the part DXFs that hold cut contours, comma-separated (default: all)")
      ->delimiter(',');
  command
      .add_option("--units", FOptions.units,
                  "Unit of the DXF drawings, over their $INSUNITS: mm, cm, m, in or ft")
      ->check(CLI::IsMember({"mm", "cm", "m", "in", "ft"}));
  command
      .add_option("--join-tolerance", FOptions.joinTolerance,
                  "Contour ends this close join, in the drawing's unit (default 0.01)")
      ->check(CLI::PositiveNumber);
  command
      .add_option("--chord-tolerance", FOptions.chordTolerance,
                  "Largest distance of the segments that stand for ellipses, splines and "
                  "Bézier curves from them, in millimetres (default 0.01)")
      ->check(CLI::PositiveNumber);
  command.add_option("--sheet-marker", FOptions.sheetMarker,
                     "Id or class of the SVG elements that are the sheet (default: sheet)");
}

namespace {

// "1000x500[:QUANTITY or *]".
StockEntry RectangleSheet(const std::string& text) {
  // Every failure in the sheet text throws this same message, whether the size, the number syntax
  // or the quantity is wrong.
  const auto bad = [&] {
    return InputError::AboutFile("--sheet " + text,
                                 "expected WIDTHxHEIGHT[:QUANTITY or *] with positive sizes");
  };
  // Without a colon, find returns npos and substr keeps the whole text as the size.
  const size_t colon = text.find(':');
  const std::string size = text.substr(0, colon);
  const size_t x = size.find('x');
  if (x == std::string::npos) throw bad();
  double width = 0.0, height = 0.0;
  // std::stod reports text that is not a number, or one out of range, with exceptions derived from
  // std::logic_error; both become the same error.
  try {
    size_t used = 0;
    // The parsed length must cover the whole field, so trailing text fails. For "1000x500", x is
    // 4: "1000" uses 4 characters and "500" uses 3, which equals 8 - 4 - 1. For "100mmx50", only 3
    // of 5 characters are used, so it throws.
    width = std::stod(size.substr(0, x), &used);
    if (used != x) throw bad();
    height = std::stod(size.substr(x + 1), &used);
    if (used != size.size() - x - 1) throw bad();
  } catch (const std::logic_error&) {
    throw bad();
  }
  // The condition is written as a negation so that NaN, for which every comparison is false, is
  // rejected as well.
  if (!(width > 0.0 && height > 0.0 && std::isfinite(width) && std::isfinite(height))) throw bad();
  StockEntry stock;
  std::vector<check::Vertex> corners(4);
  const double xs[4] = {0.0, width, width, 0.0};
  const double ys[4] = {0.0, 0.0, height, height};
  // The corners run counter-clockwise from the origin, and each vertex carries its own index i as
  // its third field.
  for (int32_t i = 0; i < 4; ++i) corners[static_cast<size_t>(i)] = {xs[i], ys[i], i};
  stock.shape = check::Shape::Polygon(std::move(corners));
  // Without a quantity the identity keeps its defaults. A "*" makes the sheet unlimited. Otherwise
  // from_chars must take the whole text as an integer from 0 to 1000000, so "3" passes while "+3",
  // "3.5" and "3x" fail.
  if (colon != std::string::npos) {
    const std::string quantity = text.substr(colon + 1);
    if (quantity == "*") {
      stock.identity.unlimited = true;
    } else {
      int32_t copies = -1;
      const char* end = quantity.data() + quantity.size();
      const auto [at, error] = std::from_chars(quantity.data(), end, copies);
      if (error != std::errc() || at != end || copies < 0 || copies > 1000000) throw bad();
      stock.identity.quantity = copies;
    }
  }
  return stock;
}

}  // namespace

// Drawing stocks are added before the --sheet rectangles, and CountUnlimitedStocks runs only once
// every stock is in. The warnings are printed before the no-stock check, so they still show when
// that check throws.
void DrawingFlags::AddTo(Problem& problem) const {
  std::vector<DrawingFile> parts, stocks;
  for (const std::string& text : FParts) parts.push_back(ParseDrawingFile(text));
  for (const std::string& text : FStocks) stocks.push_back(ParseDrawingFile(text));
  std::vector<std::string> warnings;
  AddDrawingParts(problem, parts, FOptions, warnings);
  AddDrawingStocks(problem, stocks, FOptions, warnings);
  for (const std::string& text : FSheets) problem.stocks.push_back(RectangleSheet(text));
  problem.CountUnlimitedStocks();
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "varnest: warning: %s\n", warning.c_str());
  }
  // The check counts stocks already in the problem too, so parts from drawings may also go on the
  // stocks of a problem file.
  if (problem.stocks.empty()) {
    throw InputError::AboutFile("--part",
                                "the parts have no stock to go on: give --stock or --sheet");
  }
}

// The problem comes from the file when a path is given, else starts empty when drawings supply
// parts, else is the demo problem. Drawings are added even on top of a problem file, and the flag
// overrides are applied last, after both.
Problem LoadProblem(const std::string& path, const ParameterFlags& flags, bool quiet,
                    const DrawingFlags* drawings) {
  std::vector<std::string> notes;
  const bool fromDrawings = drawings != nullptr && drawings->GiveParts();
  Problem problem = !path.empty()  ? ReadProblemFile(path, notes)
                    : fromDrawings ? Problem{}
                                   : DemoProblem();
  if (!quiet) {
    for (const std::string& note : notes) std::fprintf(stderr, "varnest: note: %s\n", note.c_str());
  }
  if (fromDrawings) drawings->AddTo(problem);
  problem.Override(flags.Overrides(), flags.PartOverridesOf());
  return problem;
}

void ReportProblemWarnings(const Problem& problem) {
  for (const std::string& warning : ProblemWarnings(problem)) {
    std::fprintf(stderr, "varnest: warning: %s\n", warning.c_str());
  }
}

void ReportRunWarnings(const Problem& problem, const Layout& layout) {
  for (const std::string& warning : RunWarnings(problem, layout)) {
    std::fprintf(stderr, "varnest: warning: %s\n", warning.c_str());
  }
}

namespace {

// "3", "3 and 5", "3 to 7": runs of consecutive numbers, the way a user reads
// a list of ids.
std::string NumberRuns(std::vector<int64_t> numbers) {
  std::sort(numbers.begin(), numbers.end());
  std::string text;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(numbers[i]);
    if (j > i) text += (j == i + 1 ? ", " : " to ") + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}

}  // namespace

// Marks each part copy a piece was placed from, through the piece's partIndex. The overall usage
// is the placed pieces' net area over the sheets' net area (stock outline minus defects), and it
// is 0 when the sheets have no area. The copies never marked are listed as unplaced by index and
// id.
void PrintSummary(const Problem& problem, const Layout& layout, std::FILE* to) {
  double placedArea = 0.0;
  double sheetArea = 0.0;
  // std::max keeps a negative part count from becoming a huge vector size; a partIndex outside the
  // vector is skipped in the loop below.
  std::vector<bool> placed(static_cast<size_t>(std::max(layout.parts, 0)), false);
  for (size_t s = 0; s < layout.sheets.size(); ++s) {
    const check::Sheet& sheet = layout.sheets[s];
    std::fprintf(to, "sheet %zu: stock %d (id %d), %zu parts placed, %.2f %% used\n", s,
                 sheet.stock.index, sheet.stock.id, sheet.pieces.size(), 100.0 * sheet.utilization);
    for (const check::PlacedPiece& piece : sheet.pieces) {
      placedArea += check::ExactNetArea(piece.outline, piece.holes);
      if (piece.partIndex >= 0 && static_cast<size_t>(piece.partIndex) < placed.size()) {
        placed[static_cast<size_t>(piece.partIndex)] = true;
      }
    }
    sheetArea += check::ExactNetArea(sheet.stock.outline, sheet.stock.defects);
  }
  std::vector<int64_t> indices, ids;
  const std::vector<Copy> copies = ExpandParts(problem);
  // The walk stops at the shorter of ExpandParts and layout.parts, so copies beyond either count
  // are never listed.
  for (size_t i = 0; i < copies.size() && i < placed.size(); ++i) {
    if (placed[i]) continue;
    indices.push_back(static_cast<int64_t>(i));
    ids.push_back(copies[i].id);
  }
  if (!indices.empty()) {
    std::fprintf(to, "not placed: part%s %s (id%s %s)\n", indices.size() == 1 ? "" : "s",
                 NumberRuns(indices).c_str(), ids.size() == 1 ? "" : "s", NumberRuns(ids).c_str());
  }
  std::string stop;
  // A time-limit stop wins over a user stop in the message.
  if (layout.timedOut) {
    char text[64];
    std::snprintf(text, sizeof text, ", stopped by the time limit of %g s", *layout.timeLimit);
    stop = text;
  } else if (layout.stopped) {
    stop = ", stopped early";
  }
  std::fprintf(to,
               "%d of %d parts placed on %zu sheet%s, %.2f %% of the sheets used; search time "
               "%.3f s%s\n",
               layout.placedParts, layout.parts, layout.sheets.size(),
               layout.sheets.size() == 1 ? "" : "s",
               sheetArea > 0.0 ? 100.0 * placedArea / sheetArea : 0.0, layout.optimizationTime,
               stop.c_str());
}

// Registers the positional problem file and the output and run switches, and returns the
// positional option; main does not use the returned pointer.
CLI::Option* NestOptions::AddTo(CLI::App& command, const std::string& problemHelp) {
  CLI::Option* problem = command.add_option("problem", problemPath, problemHelp);
  command.add_option("-o,--output", layoutPath,
                     "Layout file; without it (and without --svg or --dxf) the layout goes to "
                     "standard output");
  command.add_option("--svg", svgPath, "Drawing of the layout");
  command.add_option("--dxf", dxfPath,
                     "The sheets as DXF for the cutter, side by side in one file, arcs kept");
  command.add_flag("--dxf-per-sheet", dxfPerSheet,
                   "One DXF file per sheet: --dxf out.dxf writes out-0.dxf, out-1.dxf, ...");
  command.add_flag("--dxf-part-layers", dxf.partLayers,
                   "Each part on a DXF layer of its own name (PART_name) instead of PARTS");
  command.add_flag("-q,--quiet", quiet, "No progress line, notes or summary");
  command.add_flag("--progress", progress,
                   "Draw the progress line even when standard error is not a terminal");
  command
      .add_option("--threads", threads,
                  "Threads that evaluate layouts side by side (the layout does not depend on "
                  "it); default: the machine's cores")
      ->check(CLI::Range(1, 256));
  return problem;
}

// --progress forces the line even when standard error is not a terminal, while --quiet turns it
// off in every case.
bool NestOptions::DrawProgress() const {
  return !quiet && (progress || ::isatty(STDERR_FILENO) != 0);
}

// The layout JSON defaults to "-" (standard output) only when neither --svg nor --dxf is given.
// With only those, the layout path stays empty and no JSON is written.
LayoutOutputs::LayoutOutputs(const NestOptions& options)
    : FLayoutPath(!options.layoutPath.empty()
                      ? options.layoutPath
                      : (options.svgPath.empty() && options.dxfPath.empty() ? "-" : "")),
      FSvgPath(options.svgPath),
      FDxfPath(options.dxfPath),
      FDxfPerSheet(options.dxfPerSheet),
      FDxf(options.dxf) {}

namespace {

// An empty path or "-" never matches. std::filesystem::equivalent reports an error quietly when a
// file does not exist yet, so the paths are then compared weakly canonical; "dir/../p.json" and
// "p.json" still match this way.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty() || a == "-" || b == "-") return false;
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  const auto canonical = [](const std::string& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored);
  };
  return canonical(a) == canonical(b);
}

}  // namespace

// Runs before the search, so an output that would overwrite the problem file, or that sits in a
// bad folder, fails before any time is spent on the run.
void LayoutOutputs::Check(const std::string& inputPath) const {
  for (const auto& [path, flag] : {std::pair{&FLayoutPath, "-o"}, std::pair{&FSvgPath, "--svg"},
                                   std::pair{&FDxfPath, "--dxf"}}) {
    if (path->empty() || *path == "-") continue;
    if (SameFile(*path, inputPath)) {
      throw InputError::AboutFile(inputPath, std::string("is also the output of ") + flag +
                                                 "; the run would overwrite its own problem");
    }
    CheckOutputFolder(*path);
  }
}

// The files are written in the order JSON, SVG, DXF, each one through WriteFileAtomically. With
// --dxf-per-sheet, SheetDxfPath derives one name per sheet index from the --dxf path.
void LayoutOutputs::Write(const Layout& layout, const Problem& problem) const {
  if (!FLayoutPath.empty()) WriteFileAtomically(FLayoutPath, PrettyJson(WriteLayout(layout)));
  if (!FSvgPath.empty()) WriteFileAtomically(FSvgPath, RenderSvg(layout));
  if (FDxfPath.empty()) return;
  if (!FDxfPerSheet) {
    WriteFileAtomically(FDxfPath, LayoutDxf(layout, problem, FDxf));
    return;
  }
  for (size_t s = 0; s < layout.sheets.size(); ++s) {
    WriteFileAtomically(SheetDxfPath(FDxfPath, s), SheetDxf(layout, s, problem, FDxf));
  }
}

// When the layout JSON goes to standard output, the summary goes to standard error so the two do
// not mix.
std::FILE* LayoutOutputs::SummaryStream() const { return FLayoutPath == "-" ? stderr : stdout; }

// Every failure leaves through an exception that main turns into an exit status, so a return from
// here is always kExitOk.
int RunNestCommand(const NestOptions& options, const ParameterFlags& flags,
                   const DrawingFlags& drawings) {
  const Problem problem = LoadProblem(options.problemPath, flags, options.quiet, &drawings);
  const LayoutOutputs outputs(options);
  outputs.Check(options.problemPath);
  ReportProblemWarnings(problem);

  RunSettings settings;
  settings.progress = options.DrawProgress();
  settings.threads = options.threads;
  settings.timeLimit = options.timeLimit;
  // The handler lives until the function returns, covering the whole search; the callback only
  // polls StopRequested, and a stopped run still writes the best layout it found.
  const InterruptHandler interrupts;
  settings.interrupted = [](const RunProgress&) { return InterruptHandler::StopRequested(); };
  const Layout layout = RunProblem(problem, settings);

  // The checks on the finished layout come before any file is written.
  RefuseTooLargeRun(problem, layout, InputName(options.problemPath));
  ReportRunWarnings(problem, layout);
  outputs.Write(layout, problem);
  if (!options.quiet) PrintSummary(problem, layout, outputs.SummaryStream());
  return kExitOk;
}

}  // namespace varnest::cli
