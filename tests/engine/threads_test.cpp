// Decoding on several threads: the layouts, the callbacks and a stop from a
// callback are those of the serial search, for every thread count.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "check/collect.h"
#include "fixtures/demo_problem.h"
#include "tests/engine/layout_hash.h"
#include "varnest/engine/varnest2d.h"

namespace varnest {
namespace {

using testing_support::HashOf;
using testing_support::Hex;

// One run, read back in OnFinish, with every callback noted.
struct Observed {
  TVarnest2D* engine = nullptr;
  int32_t stopAtIteration = 0;  // raise the stop at this OnIteration call (0: never)
  int32_t iterations = 0;
  bool callbackOffTheCallersThread = false;
  std::thread::id caller = std::this_thread::get_id();
  uint64_t hash = 0;
  int32_t placed = 0;

  static void Iteration(void* data) {
    auto& run = *static_cast<Observed*>(data);
    if (std::this_thread::get_id() != run.caller) run.callbackOffTheCallersThread = true;
    if (++run.iterations == run.stopAtIteration) run.engine->RequestStop();
  }
  static void Finish(void* data) {
    auto& run = *static_cast<Observed*>(data);
    if (std::this_thread::get_id() != run.caller) run.callbackOffTheCallersThread = true;
    run.hash = HashOf(check::CollectSheets(*run.engine));
    run.engine->GetTotalNumberOfUtilizedDemandPieces(run.placed);
  }
};

Observed RunDemo(const fixtures::DemoSettings& settings, int32_t threads, int32_t stopAt = 0) {
  TVarnest2D engine;
  Observed run;
  run.engine = &engine;
  run.stopAtIteration = stopAt;
  engine.OnIteration = Observed::Iteration;
  engine.OnIterationData = &run;
  engine.OnFinish = Observed::Finish;
  engine.OnFinishData = &run;
  fixtures::DefineDemoProblem(engine, settings);
  engine.set_Threads(threads);
  engine.Execute();
  return run;
}

// Levels above the 27 fixed seeds breed children, whose decodings are the
// ones that run side by side in every generation.
TEST(Threads, EveryCountGivesTheSerialLayoutAndCallbacks) {
  const fixtures::DemoSettings settings[] = {
      {0.0, 0, 0, 0, 30}, {90.0, 1, 2, 1, 32}, {45.0, 0, 1, 0, 28}, {180.0, 1, 3, 1, 29}};
  for (const fixtures::DemoSettings& s : settings) {
    SCOPED_TRACE(fixtures::Describe(s));
    const Observed serial = RunDemo(s, 1);
    EXPECT_GT(serial.placed, 0);
    for (const int32_t threads : {2, 3, 8}) {
      const Observed parallel = RunDemo(s, threads);
      EXPECT_EQ(Hex(parallel.hash), Hex(serial.hash)) << threads << " threads";
      EXPECT_EQ(parallel.iterations, serial.iterations) << threads << " threads";
      EXPECT_FALSE(parallel.callbackOffTheCallersThread) << threads << " threads";
    }
  }
}

// A stop raised in OnIteration drops the evaluations after it, even those
// another thread has already decoded: the result is the serial run's,
// stopped at the same evaluation, and no callback comes after it but the
// ones a serial run makes.
TEST(Threads, AStopFromACallbackEndsTheSearchWhereTheSerialSearchEnds) {
  const fixtures::DemoSettings settings{90.0, 1, 0, 0, 40};
  for (const int32_t stopAt : {1, 17, 45, 90}) {
    SCOPED_TRACE("stop at iteration " + std::to_string(stopAt));
    const Observed serial = RunDemo(settings, 1, stopAt);
    for (const int32_t threads : {2, 5}) {
      const Observed parallel = RunDemo(settings, threads, stopAt);
      EXPECT_EQ(Hex(parallel.hash), Hex(serial.hash)) << threads << " threads";
      EXPECT_EQ(parallel.iterations, serial.iterations) << threads << " threads";
    }
  }
}

TEST(Threads, TheCountIsClamped) {
  TVarnest2D engine;
  EXPECT_EQ(engine.get_Threads(), 1);
  engine.set_Threads(0);
  EXPECT_EQ(engine.get_Threads(), 1);
  engine.set_Threads(1 << 30);
  EXPECT_EQ(engine.get_Threads(), 256);
  engine.set_Threads(4);
  EXPECT_EQ(engine.get_Threads(), 4);
}

}  // namespace
}  // namespace varnest
