// Improvement moves after each sheet's search: a sheet never holds less
// than the search left on it, a run never places fewer parts or uses more
// sheets than the search alone, every layout passes the independent check,
// no part is placed twice, and the result depends on the seed and the number
// of moves alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "check/collect.h"
#include "check/layout_check.h"
#include "fixtures/demo_problem.h"
#include "tests/engine/layout_hash.h"
#include "varnest/engine/varnest2d.h"
#include "varnest/model/run_limits.h"

namespace varnest {
namespace {

using testing_support::HashOf;
using testing_support::Hex;

struct Improved {
  TVarnest2D* engine = nullptr;
  int32_t stopAtIteration = 0;  // raise the stop at this OnIteration call (0: never)
  int32_t iterations = 0;
  std::vector<check::Sheet> sheets;
  double firstUtilization = 0.0;
  int32_t placed = 0;

  static void Iteration(void* data) {
    auto& run = *static_cast<Improved*>(data);
    if (++run.iterations == run.stopAtIteration) run.engine->RequestStop();
  }
  static void Finish(void* data) {
    auto& run = *static_cast<Improved*>(data);
    run.sheets = check::CollectSheets(*run.engine);
    int32_t stockIndex = 0;
    int32_t stockId = 0;
    run.engine->GetSheetUtilization(0, run.firstUtilization, stockIndex, stockId);
    run.engine->GetTotalNumberOfUtilizedDemandPieces(run.placed);
  }
};

// The demo parts on the demo stock (side 0) or on square sheets.
struct Case {
  fixtures::DemoSettings settings;
  double side = 0.0;
};

Improved Nest(const Case& c, int32_t moves, int32_t threads = 1, int32_t stopAt = 0) {
  TVarnest2D engine;
  Improved run;
  run.engine = &engine;
  run.stopAtIteration = stopAt;
  engine.OnIteration = Improved::Iteration;
  engine.OnIterationData = &run;
  engine.OnFinish = Improved::Finish;
  engine.OnFinishData = &run;
  if (c.side > 0.0) {
    fixtures::DefineDemoPartsOnSheets(engine, c.settings, c.side, 4);
  } else {
    fixtures::DefineDemoProblem(engine, c.settings);
  }
  engine.set_ImprovementMoves(moves);
  engine.set_Threads(threads);
  engine.Execute();
  return run;
}

std::string Name(const Case& c) {
  return fixtures::Describe(c.settings) + ", side " + std::to_string(c.side);
}

void ExpectValid(const Improved& run) {
  for (const check::Finding& finding : check::CheckLayout(run.sheets)) {
    ADD_FAILURE() << check::Describe(finding, run.sheets);
  }
  std::set<int32_t> parts;
  for (const check::Sheet& sheet : run.sheets) {
    for (const check::PlacedPiece& piece : sheet.pieces) {
      EXPECT_TRUE(parts.insert(piece.partIndex).second) << "part " << piece.partIndex << " twice";
    }
  }
}

// Every starting corner and direction, turned and mirrored parts, and a sheet
// with defects as well as plain squares.
const Case kCases[] = {
    {{0.0, 0, 0, 0, 1}},         {{90.0, 1, 2, 1, 3}},       {{45.0, 0, 1, 0, 2}},
    {{180.0, 1, 3, 1, 1}},       {{0.0, 0, 0, 0, 1}, 200.0}, {{90.0, 0, 1, 1, 2}, 200.0},
    {{90.0, 1, 3, 0, 1}, 150.0},
};

TEST(Improvement, TheFirstSheetNeverHoldsLessAndEveryLayoutIsValid) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Name(c));
    const Improved searched = Nest(c, 0);
    const Improved improved = Nest(c, 120);
    EXPECT_GE(improved.firstUtilization, searched.firstUtilization - 1e-12);
    EXPECT_GE(improved.placed, searched.placed);
    ExpectValid(improved);
  }
}

// Moves that fill the first sheet by area left these parts a set that needed
// a third sheet where the search alone used two; the run then keeps the
// search's own solution.
TEST(Improvement, NeverPlacesFewerPartsOrUsesMoreSheetsThanTheSearch) {
  const Case c{{0.0, 0, 0, 0, 1}, 200.0};
  const Improved searched = Nest(c, 0);
  const Improved improved = Nest(c, 1000);
  EXPECT_GE(improved.placed, searched.placed);
  EXPECT_LE(improved.sheets.size(), searched.sheets.size());
  ExpectValid(improved);
}

TEST(Improvement, EveryThreadCountAndEveryRunGiveTheSameLayout) {
  const Case c{{90.0, 1, 2, 1, 30}, 200.0};
  const Improved serial = Nest(c, 80);
  EXPECT_EQ(serial.placed, 80);
  EXPECT_EQ(Hex(HashOf(Nest(c, 80).sheets)), Hex(HashOf(serial.sheets)));
  EXPECT_EQ(Hex(HashOf(Nest(c, 80, 2).sheets)), Hex(HashOf(serial.sheets)));
}

// A move calls OnIteration once, so a stop raised there ends the moves at
// once, however many were asked for, and the best layout so far is kept.
TEST(Improvement, AStopFromACallbackEndsTheMoves) {
  const Case c{{0.0, 0, 0, 0, 1}};
  const int32_t searchCalls = Nest(c, 0).iterations;
  const Improved stopped = Nest(c, kMaxImprovementMoves, 1, searchCalls + 40);
  EXPECT_EQ(stopped.iterations, searchCalls + 40);
  EXPECT_GT(stopped.placed, 0);
  ExpectValid(stopped);
}

}  // namespace
}  // namespace varnest
