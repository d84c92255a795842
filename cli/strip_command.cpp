/*
 * Implements the strip command. StripOptions adds its flags to the command. RunStripCommand loads
 * the problem, derives the strip, applies the strip settings and checks the outputs, all before
 * the search. SearchStrip then runs under an InterruptHandler, reporting trials through PrintTrial
 * when asked. A run refused as too large throws before anything is written. Otherwise the warnings
 * are printed, the layout is written, and a two-line summary follows unless quiet.
 */
#include "cli/strip_command.h"

#include <cstdio>
#include <string>

#include "cli/input_error.h"
#include "cli/problem_check.h"
#include "cli/progress.h"
#include "cli/strip_search.h"

namespace varnest::cli {

namespace {

void PrintTrial(const StripTrial& trial) {
  const char* cut = trial.cutShort ? " (stopped at the time limit)" : "";
  // Left empty unless some pieces were moved.
  char moved[48] = "";
  if (trial.moved > 0) std::snprintf(moved, sizeof moved, ", %d pieces moved", trial.moved);
  if (trial.complete) {
    std::fprintf(stderr, "varnest: run %d (seed %d): length %.6g%s: all placed, used %.6g%s%s\n",
                 trial.run, trial.seed, trial.length, moved, trial.usedLength,
                 trial.best ? ", the best so far" : "", cut);
  } else {
    std::fprintf(stderr, "varnest: run %d (seed %d): length %.6g%s: not every part placed%s\n",
                 trial.run, trial.seed, trial.length, moved, cut);
  }
}

void PrintStripSummary(const Layout& layout, std::FILE* to) {
  const StripSummary& strip = *layout.strip;
  std::fprintf(to, "%d of %d parts placed; strip length %.6g (height %.6g), density %.2f %%\n",
               layout.placedParts, layout.parts, strip.length, strip.height, 100.0 * strip.density);
  std::fprintf(to, "%d engine run%s in %.2f s\n", strip.runs, strip.runs == 1 ? "" : "s",
               strip.seconds);
}

}  // namespace

void StripOptions::AddTo(CLI::App& command) {
  files
      .AddTo(command,
             "Strip-packing instance (ESICUP, or ours with one rectangular stock); "
             "'-' reads standard input")
      ->required();
  command
      .add_option("--time-limit", timeLimit,
                  "Seconds for the whole search (default 60); checked between and during runs")
      ->check(CLI::NonNegativeNumber);
  command.add_option("--max-runs", maxRuns, "Engine runs at most (default: no limit)")
      ->check(CLI::NonNegativeNumber);
  command.add_flag("-v,--verbose", verbose, "One line per engine run on standard error");
  command.add_flag("--no-compaction", noCompaction,
                   "Whole runs at shrinking lengths only, without compacting the best layout");
}

int RunStripCommand(const StripOptions& options, const ParameterFlags& flags) {
  Problem problem = LoadProblem(options.files.problemPath, flags, options.files.quiet);
  const Strip strip = StripOf(problem, InputName(options.files.problemPath));
  UseStripSettings(problem, strip, !options.noCompaction);
  const LayoutOutputs outputs(options.files);
  // The outputs are checked before the search runs.
  outputs.Check(options.files.problemPath);
  ReportProblemWarnings(problem);

  StripSettings settings;
  settings.timeLimit = options.timeLimit;
  settings.maxRuns = options.maxRuns;
  settings.compaction = !options.noCompaction;
  settings.progress = options.files.DrawProgress();
  settings.threads = options.files.threads;
  // Per-trial lines are printed only when verbose and not quiet.
  if (options.verbose && !options.files.quiet) settings.onTrial = PrintTrial;
  // The handler lives for the whole search, and SearchStrip polls StopRequested through
  // settings.interrupted.
  const InterruptHandler interrupts;
  settings.interrupted = InterruptHandler::StopRequested;
  const StripResult result = SearchStrip(problem, strip, settings);

  // When the run was refused, this throws, so no warnings are printed and no layout is written.
  RefuseTooLargeRun(problem, result.layout, InputName(options.files.problemPath));
  for (const std::string& warning : StripWarnings(problem, result)) {
    std::fprintf(stderr, "varnest: warning: %s\n", warning.c_str());
  }
  outputs.Write(result.layout, problem);
  if (!options.files.quiet) PrintStripSummary(result.layout, outputs.SummaryStream());
  return kExitOk;
}

}  // namespace varnest::cli
