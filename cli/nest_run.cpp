/*
 * Runs the engine once on a problem and gathers what it produced into a Layout. RunProblem
 * resolves the parameters, defines the problem with its job gaps, and hooks three engine callbacks
 * that share one RunContext on its own stack. The search-start callback starts the clock, each
 * iteration counts the layout and asks the settings whether to stop, and the finish callback
 * copies sheets, timing, error info and the placed count into the layout. After Execute returns,
 * the stop flags are recorded and the job shapes restored.
 */
#include "cli/nest_run.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "check/collect.h"
#include "cli/engine_problem.h"
#include "cli/job_gaps.h"
#include "cli/progress.h"
#include "varnest/engine/varnest2d.h"

namespace varnest::cli {

namespace {

// State the callbacks reach through the engine's data pointers; it lives on RunProblem's stack, so
// it is valid only while Execute runs.
struct RunContext {
  TVarnest2D* engine;
  ProgressLine* progress;
  Layout* layout;
  const RunSettings* settings;
  RunProgress where;
  std::chrono::steady_clock::time_point start{};
  bool timedOut = false;
  bool interrupted = false;
};

RunContext& Context(void* data) { return *static_cast<RunContext*>(data); }

// While the search runs only the utilisation query answers; it answers for
// every layout committed so far, which tells the sheet being filled.
int32_t SheetBeingFilled(const TVarnest2D& engine, int32_t from) {
  // Scans upward from the last known sheet until the query reports no stock; starting at `from`
  // spares rescanning sheets already committed.
  for (int32_t sheet = from;; ++sheet) {
    double used = 0.0;
    int32_t stock = -1, id = 0;
    engine.GetSheetUtilization(sheet, used, stock, id);
    if (stock < 0) return sheet;
  }
}

void StopIfAsked(RunContext& c) {
  c.where.sheet = SheetBeingFilled(*c.engine, c.where.sheet);
  c.where.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - c.start).count();
  const RunSettings& s = *c.settings;
  // The time limit's flag stays with the layout that the limit ended.
  if (s.timeLimit > 0.0 && c.where.seconds >= s.timeLimit) c.timedOut = true;
  // The user's callback is asked only until it first answers true; later iterations skip it.
  if (!c.interrupted && s.interrupted && s.interrupted(c.where)) c.interrupted = true;
  if (c.timedOut || c.interrupted || (s.stopWhen && s.stopWhen())) c.engine->RequestStop();
}

void OnSearchStart(void* data) {
  RunContext& c = Context(data);
  // The clock starts before the first check, so the first `seconds` reported is near zero.
  c.start = std::chrono::steady_clock::now();
  c.progress->Start();
  StopIfAsked(c);
}

void OnIteration(void* data) {
  RunContext& c = Context(data);
  // Counted before the stop check, so the callback sees a count that includes this layout; the
  // progress line is drawn after the decision.
  ++c.where.evaluated;
  StopIfAsked(c);
  c.progress->Iteration(c.where);
}

void OnFinish(void* data) {
  RunContext& c = Context(data);
  c.progress->Finish();
  const TVarnest2D& engine = *c.engine;
  Layout& layout = *c.layout;
  // Collected inside the finish callback, while the engine still holds its results.
  layout.sheets = check::CollectSheets(engine);
  engine.GetOptimizationTime(layout.optimizationTime);
  engine.GetErrorInfo(layout.errorCode, layout.errorIndex, layout.errorSubIndex);
  engine.GetTotalNumberOfUtilizedDemandPieces(layout.placedParts);
}

}  // namespace

Layout RunProblem(const Problem& problem, const RunSettings& settings) {
  Layout layout;
  layout.problemName = problem.name;
  layout.parameters = problem.parameters.Resolved();
  layout.partOverrides = problem.partOverrides;
  layout.parts = static_cast<int32_t>(ExpandParts(problem).size());

  TVarnest2D engine;
  ApplyParameters(engine, layout.parameters);
  engine.set_Threads(settings.threads);
  DefineProblem(engine, WithJobGaps(problem));

  ProgressLine progress(settings.progress);
  RunContext context{&engine, &progress, &layout, &settings, {}};
  engine.OnSearchStart = OnSearchStart;
  engine.OnSearchStartData = &context;
  engine.OnIteration = OnIteration;
  engine.OnIterationData = &context;
  engine.OnFinish = OnFinish;
  engine.OnFinishData = &context;

  engine.Execute();
  progress.Finish();
  // Only the user's interrupt marks the layout stopped; a stop by `stopWhen` or the time limit
  // leaves it false.
  layout.stopped = context.interrupted;
  // Without a limit the layout's time-limit fields keep their defaults.
  if (settings.timeLimit > 0.0) {
    layout.timeLimit = settings.timeLimit;
    layout.timedOut = context.timedOut;
  }
  // The engine was defined from WithJobGaps(problem), while this call is given the problem itself.
  RestoreJobShapes(layout, problem);
  return layout;
}

int32_t DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency gives 0 when it cannot tell; the count is capped at 256, so 8 cores give
  // 8 and 512 give 256.
  return cores == 0 ? 1 : static_cast<int32_t>(std::min(cores, 256u));
}

}  // namespace varnest::cli
