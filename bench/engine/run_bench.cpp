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

// A run of many equal frames, each with a hole open to other parts that
// nothing fits, on a sheet too small for them: the time is all preparation,
// and whether a hole can be used must not cost a pass over every part for
// every hole (it did, and 30000 frames took seconds).
void BM_ManyFramesWithUsableHoles(benchmark::State& state) {
  const int32_t frames = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    TVarnest2D engine;
    engine.set_NumberOfStockPieces(1);
    engine.SetStock(0, 1, 0, 50, 50, 50, 0, 0.0, 0, 0);
    engine.set_NumberOfParts(frames);
    for (int32_t p = 0; p < frames; ++p) {
      engine.SetPart(p, 0, 4, 0, 0, 0, 1, 0.0, 0, 0, 0, 0, p);
      const double outline[4][2] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
      for (int32_t v = 0; v < 4; ++v) engine.SetPartVertex(p, v, outline[v][0], outline[v][1], v);
      engine.SetPartHole(p, 0, 1, 0, 100, 100, 75, 1, 0);
    }
    engine.Execute();
  }
}
BENCHMARK(BM_ManyFramesWithUsableHoles)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

// Improvement moves after the search at level 1, on the demo sheet and on
// 200 x 200 sheets: what a move costs (rebuilding the sheet's grid from the
// pieces that stay, and placing the pieces taken out and every part still
// unplaced). The run's time less that of the search alone (0 moves) over the
// moves is the time of one move.
void BM_ImprovementMoves(benchmark::State& state) {
  const auto moves = static_cast<int32_t>(state.range(0));
  const bool sheets = state.range(1) != 0;
  const fixtures::DemoSettings settings{0.0, 0, 0, 0, 1};
  for (auto _ : state) {
    TVarnest2D engine;
    if (sheets) {
      fixtures::DefineDemoPartsOnSheets(engine, settings, 200.0, 5);
    } else {
      fixtures::DefineDemoProblem(engine, settings);
    }
    engine.set_ImprovementMoves(moves);
    engine.Execute();
  }
}
BENCHMARK(BM_ImprovementMoves)
    ->ArgNames({"moves", "sheets"})
    ->ArgsProduct({{0, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace varnest
