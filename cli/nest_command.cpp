#include "cli/nest_command.h"

#include <algorithm>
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

template <typename T>
std::optional<T> IfGiven(const CLI::Option* option, T value) {
  return option != nullptr && option->count() > 0 ? std::optional<T>(value) : std::nullopt;
}

}  // namespace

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
  return p;
}

PartOverrides ParameterFlags::PartOverridesOf() const {
  PartOverrides overrides;
  overrides.rotationStep = IfGiven(FRotationStepOption, FRotationStep);
  overrides.mirror = FMirrorOption != nullptr && FMirrorOption->count() > 0;
  return overrides;
}

Problem LoadProblem(const std::string& path, const ParameterFlags& flags, bool quiet) {
  std::vector<std::string> notes;
  Problem problem = path.empty() ? DemoProblem() : ReadProblemFile(path, notes);
  if (!quiet) {
    for (const std::string& note : notes) std::fprintf(stderr, "varnest: note: %s\n", note.c_str());
  }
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

void PrintSummary(const Problem& problem, const Layout& layout, std::FILE* to) {
  double placedArea = 0.0;
  double sheetArea = 0.0;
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

CLI::Option* NestOptions::AddTo(CLI::App& command, const std::string& problemHelp) {
  CLI::Option* problem = command.add_option("problem", problemPath, problemHelp);
  command.add_option("-o,--output", layoutPath,
                     "Layout file; without it (and without --svg) the layout goes to "
                     "standard output");
  command.add_option("--svg", svgPath, "Drawing of the layout");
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

bool NestOptions::DrawProgress() const {
  return !quiet && (progress || ::isatty(STDERR_FILENO) != 0);
}

LayoutOutputs::LayoutOutputs(const NestOptions& options)
    : FLayoutPath(!options.layoutPath.empty() ? options.layoutPath
                                              : (options.svgPath.empty() ? "-" : "")),
      FSvgPath(options.svgPath) {}

namespace {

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

void LayoutOutputs::Check(const std::string& inputPath) const {
  for (const auto& [path, flag] : {std::pair{&FLayoutPath, "-o"}, std::pair{&FSvgPath, "--svg"}}) {
    if (path->empty() || *path == "-") continue;
    if (SameFile(*path, inputPath)) {
      throw InputError::AboutFile(inputPath, std::string("is also the output of ") + flag +
                                                 "; the run would overwrite its own problem");
    }
    CheckOutputFolder(*path);
  }
}

void LayoutOutputs::Write(const Layout& layout) const {
  if (!FLayoutPath.empty()) WriteFileAtomically(FLayoutPath, PrettyJson(WriteLayout(layout)));
  if (!FSvgPath.empty()) WriteFileAtomically(FSvgPath, RenderSvg(layout));
}

std::FILE* LayoutOutputs::SummaryStream() const { return FLayoutPath == "-" ? stderr : stdout; }

int RunNestCommand(const NestOptions& options, const ParameterFlags& flags) {
  const Problem problem = LoadProblem(options.problemPath, flags, options.quiet);
  const LayoutOutputs outputs(options);
  outputs.Check(options.problemPath);
  ReportProblemWarnings(problem);

  RunSettings settings;
  settings.progress = options.DrawProgress();
  settings.threads = options.threads;
  settings.timeLimit = options.timeLimit;
  const InterruptHandler interrupts;
  settings.interrupted = [](const RunProgress&) { return InterruptHandler::StopRequested(); };
  const Layout layout = RunProblem(problem, settings);

  RefuseTooLargeRun(problem, layout, InputName(options.problemPath));
  ReportRunWarnings(problem, layout);
  outputs.Write(layout);
  if (!options.quiet) PrintSummary(problem, layout, outputs.SummaryStream());
  return kExitOk;
}

}  // namespace varnest::cli
