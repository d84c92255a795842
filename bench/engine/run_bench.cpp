// Whole runs of the demonstration problem: the time a user waits for a
// layout at a given optimisation level, and the evaluations per second of the
// search (every evaluation is one OnIteration call).

#include <benchmark/benchmark.h>

#include "fixtures/demo_problem.h"
#include "varnest/engine/varnest2d.h"

namespace varnest {
namespace {

void CountIteration(void* data) { ++*static_cast<int64_t*>(data); }

// Arguments:
//  - the optimisation level;
//  - 1 to let every polygon part turn in 90-degree steps and mirror (eight
//    times the orientations per placement);
//  - 1 to nest the parts on 200 x 200 sheets instead of the demo sheet (as
//    many as they need, up to five);
//  - the threads that decode side by side.
void BM_DemoRun(benchmark::State& state) {
  const int32_t level = static_cast<int32_t>(state.range(0));
  const bool turned = state.range(1) != 0;
  const bool sheets = state.range(2) != 0;
  const auto threads = static_cast<int32_t>(state.range(3));
  const fixtures::DemoSettings settings{turned ? 90.0 : 0.0, turned ? 1 : 0, 0, 0, level};
  int64_t evaluations = 0;
  for (auto _ : state) {
    TVarnest2D engine;
    engine.OnIteration = CountIteration;
    engine.OnIterationData = &evaluations;
    if (sheets) {
      fixtures::DefineDemoPartsOnSheets(engine, settings, 200.0, 5);
    } else {
      fixtures::DefineDemoProblem(engine, settings);
    }
    engine.set_Threads(threads);
    engine.Execute();
  }
  state.counters["evaluations/s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  state.counters["evaluations/run"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoRun)
    ->ArgNames({"level", "turned", "sheets", "threads"})
    ->Args({1, 0, 0, 1})
    ->Args({10, 0, 0, 1})
    ->ArgsProduct({{100}, {0, 1}, {0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace varnest
