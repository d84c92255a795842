/*
 * Checks the engine's parameter surface: the values a new engine starts with, how each setter
 * clamps or stores what it is given, and which calls take effect while a run is in progress. The
 * run tests attach OnSearchStart and OnFinish callbacks that write into a RunProbe on the stack,
 * so the probe must outlive Execute. A finished run drops its parts and stocks but keeps every
 * parameter. A run with stocks but no parts, or parts but no stocks, makes no callback and leaves
 * the definition as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>

#include "varnest/engine/varnest2d.h"
#include "varnest/model/run_limits.h"

namespace varnest {
namespace {

TEST(Engine, NewEngineHasItsDefaultsAndIsIdle) {
  TVarnest2D engine;
  wchar_t version[40];
  // The buffer is filled with '#' first. The expected string has 12 characters, so its zero sits
  // at index 12, and index 13 still holds '#' only if GetVersion wrote nothing beyond it.
  std::wmemset(version, L'#', 40);
  engine.GetVersion(version);
  EXPECT_STREQ(version, L"0.9.5.1.beta");
  EXPECT_EQ(version[13], L'#');  // nothing written past the terminating zero
  EXPECT_TRUE(engine.IsIdle());
  EXPECT_EQ(engine.get_Resolution(), 1.0);
  EXPECT_EQ(engine.get_Precision(), 1e-6);
  EXPECT_EQ(engine.get_CutterDiameter(), 0.0);
  EXPECT_EQ(engine.get_OptimizationLevel(), 1);
  EXPECT_EQ(engine.get_RotationCenter(), 1);
  EXPECT_EQ(engine.get_CutterType(), 0);
  EXPECT_EQ(engine.get_RandomSeed(), 0);
  EXPECT_EQ(engine.get_OptimizationStartingCorner(), 0);
  EXPECT_EQ(engine.get_OptimizationStartingDirection(), 0);
  EXPECT_EQ(engine.get_ImprovementMoves(), 0);
  EXPECT_EQ(engine.get_NumberOfParts(), 0);
  EXPECT_EQ(engine.get_NumberOfStockPieces(), 0);
  // The outputs start at -1 so that a GetErrorInfo that wrote nothing sums to -3 and fails the
  // check.
  int32_t code = -1, index = -1, sub = -1;
  engine.GetErrorInfo(code, index, sub);
  EXPECT_EQ(code + index + sub, 0);
}

TEST(Engine, SettersClampAsDocumented) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct RealCase {
    double given, stored;
  };
  // Zero, negative and NaN resolutions all fall back to 1.0, while small and large positive values
  // are stored unchanged.
  for (const RealCase& c : {RealCase{0.0, 1.0}, RealCase{-2.0, 1.0}, RealCase{nan, 1.0},
                            RealCase{0.1, 0.1}, RealCase{250.0, 250.0}}) {
    TVarnest2D engine;
    engine.set_Resolution(c.given);
    EXPECT_EQ(engine.get_Resolution(), c.stored) << c.given;
  }
  struct IntCase {
    // Member pointers let one loop drive every integer setter and its getter from a table.
    void (TVarnest2D::*set)(int32_t);
    int32_t (TVarnest2D::*get)() const;
    int32_t given, stored;
  };
  const IntCase cases[] = {
      {&TVarnest2D::set_OptimizationLevel, &TVarnest2D::get_OptimizationLevel, 0, 1},
      {&TVarnest2D::set_OptimizationLevel, &TVarnest2D::get_OptimizationLevel, -5, 1},
      {&TVarnest2D::set_OptimizationLevel, &TVarnest2D::get_OptimizationLevel, 10000, 10000},
      {&TVarnest2D::set_OptimizationStartingCorner, &TVarnest2D::get_OptimizationStartingCorner, 3,
       3},
      {&TVarnest2D::set_OptimizationStartingCorner, &TVarnest2D::get_OptimizationStartingCorner, 4,
       0},
      {&TVarnest2D::set_OptimizationStartingCorner, &TVarnest2D::get_OptimizationStartingCorner, -1,
       0},
      // An out-of-range direction falls back to 1, although the default is 0.
      {&TVarnest2D::set_OptimizationStartingDirection,
       &TVarnest2D::get_OptimizationStartingDirection, 1, 1},
      {&TVarnest2D::set_OptimizationStartingDirection,
       &TVarnest2D::get_OptimizationStartingDirection, 2, 1},
      {&TVarnest2D::set_OptimizationStartingDirection,
       &TVarnest2D::get_OptimizationStartingDirection, -1, 1},
      {&TVarnest2D::set_RotationCenter, &TVarnest2D::get_RotationCenter, -7, -7},
      {&TVarnest2D::set_CutterType, &TVarnest2D::get_CutterType, 9, 9},
      {&TVarnest2D::set_RandomSeed, &TVarnest2D::get_RandomSeed, -12345, -12345},
      {&TVarnest2D::set_ImprovementMoves, &TVarnest2D::get_ImprovementMoves, -3, 0},
      {&TVarnest2D::set_ImprovementMoves, &TVarnest2D::get_ImprovementMoves, 500, 500},
      {&TVarnest2D::set_ImprovementMoves, &TVarnest2D::get_ImprovementMoves, INT32_MAX,
       kMaxImprovementMoves},
  };
  for (const IntCase& c : cases) {
    // Each case gets a fresh engine, so an earlier setter call cannot leak into a later
    // expectation.
    TVarnest2D engine;
    (engine.*c.set)(c.given);
    EXPECT_EQ((engine.*c.get)(), c.stored) << c.given;
  }
  // Precision and cutter diameter are not clamped: NaN and -3.0 come back as given. std::isnan is
  // used because NaN never compares equal to itself.
  TVarnest2D engine;
  engine.set_Precision(nan);
  EXPECT_TRUE(std::isnan(engine.get_Precision()));
  engine.set_CutterDiameter(-3.0);
  EXPECT_EQ(engine.get_CutterDiameter(), -3.0);
}

// Inside a run only the random seed may change; every other setter and every
// definition call is ignored.
struct RunProbe {
  // The defaults are the opposite of what the tests expect, so a callback that never ran fails the
  // idle checks.
  TVarnest2D* engine = nullptr;
  int searchStarts = 0;
  int finishes = 0;
  bool idleInSearchStart = true;
  bool idleInFinish = false;
};

// Runs as OnSearchStart. It tries every kind of change mid-run, and the test afterwards expects
// only the seed, 77, to stick.
void TrySettersDuringRun(void* data) {
  auto* probe = static_cast<RunProbe*>(data);
  TVarnest2D& engine = *probe->engine;
  ++probe->searchStarts;
  probe->idleInSearchStart = engine.IsIdle();
  engine.set_CutterDiameter(5.0);
  engine.set_Resolution(0.5);
  engine.set_OptimizationLevel(50);
  engine.set_OptimizationStartingCorner(2);
  engine.set_OptimizationStartingDirection(1);
  engine.set_RandomSeed(77);
  // These definition calls would empty the parts, overwrite a vertex and resize the stocks.
  // NoteFinish then confirms that one part and one stock are still defined.
  engine.set_NumberOfParts(0);
  engine.SetPartVertex(0, 0, 99.0, 99.0, 99);
  engine.set_NumberOfStockPieces(3);
}

// The engine already reports idle here, yet it still holds its problem until OnFinish returns.
void NoteFinish(void* data) {
  auto* probe = static_cast<RunProbe*>(data);
  ++probe->finishes;
  probe->idleInFinish = probe->engine->IsIdle();
  // Inside OnFinish the problem is still there.
  EXPECT_EQ(probe->engine->get_NumberOfParts(), 1);
  EXPECT_EQ(probe->engine->get_NumberOfStockPieces(), 1);
}

// One 100 by 100 square stock and one 10 by 10 square part. This is enough for Execute to reach
// the search and fire both callbacks once.
void DefineTinyProblem(TVarnest2D& engine) {
  engine.set_NumberOfStockPieces(1);
  engine.SetStock(0, 0, 4, 0, 0, 0, 0, 0.0, 0, 0);
  const double stock[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  for (int32_t v = 0; v < 4; ++v) engine.SetStockVertex(0, v, stock[v][0], stock[v][1], v);
  engine.set_NumberOfParts(1);
  engine.SetPart(0, 0, 4, 0, 0, 0, 0, 0.0, 0, 0, 0, 0, 0);
  const double part[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int32_t v = 0; v < 4; ++v) engine.SetPartVertex(0, v, part[v][0], part[v][1], v);
}

TEST(Engine, CallsFromInsideARunAreIgnoredButTheSeed) {
  TVarnest2D engine;
  RunProbe probe;
  probe.engine = &engine;
  engine.OnSearchStart = TrySettersDuringRun;
  engine.OnSearchStartData = &probe;
  engine.OnFinish = NoteFinish;
  engine.OnFinishData = &probe;
  DefineTinyProblem(engine);
  engine.Execute();

  EXPECT_EQ(probe.searchStarts, 1);
  EXPECT_EQ(probe.finishes, 1);
  EXPECT_FALSE(probe.idleInSearchStart);
  EXPECT_TRUE(probe.idleInFinish);
  EXPECT_EQ(engine.get_CutterDiameter(), 0.0);
  EXPECT_EQ(engine.get_Resolution(), 1.0);
  EXPECT_EQ(engine.get_OptimizationLevel(), 1);
  EXPECT_EQ(engine.get_OptimizationStartingCorner(), 0);
  EXPECT_EQ(engine.get_OptimizationStartingDirection(), 0);
  EXPECT_EQ(engine.get_RandomSeed(), 77);
  // A run consumes its problem; the parameters stay.
  EXPECT_TRUE(engine.IsIdle());
  // These are zero only after the run, while inside OnFinish they were still 1.
  EXPECT_EQ(engine.get_NumberOfParts(), 0);
  EXPECT_EQ(engine.get_NumberOfStockPieces(), 0);
}

TEST(Engine, RunWithoutPartsOrStocksMakesNoCallbackAndKeepsTheDefinition) {
  // With stock, only the stock count is set, to 2. Without stock, only the part count is set, to
  // 2. Either way the counts still sum to 2 after Execute, which shows the definition was not
  // consumed.
  for (bool withStock : {true, false}) {
    TVarnest2D engine;
    RunProbe probe;
    probe.engine = &engine;
    engine.OnSearchStart = TrySettersDuringRun;
    engine.OnSearchStartData = &probe;
    engine.OnFinish = NoteFinish;
    engine.OnFinishData = &probe;
    if (withStock) {
      engine.set_NumberOfStockPieces(2);
    } else {
      engine.set_NumberOfParts(2);
    }
    engine.Execute();
    EXPECT_EQ(probe.searchStarts + probe.finishes, 0);
    EXPECT_TRUE(engine.IsIdle());
    EXPECT_EQ(engine.get_NumberOfStockPieces() + engine.get_NumberOfParts(), 2);
  }
}

}  // namespace
}  // namespace varnest
