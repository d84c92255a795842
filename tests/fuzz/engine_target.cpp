/*
 * Runs one decoded engine case and judges what the engine does with it. Run hands the three
 * callbacks a TRun through their data pointers, defines the problem (parameters, the problem's
 * records, then the extra calls) and executes; the callbacks count themselves, probe every query
 * at indices around each reported count and, for a hostile case, meddle, stop or throw. OnFinish
 * copies the sheets, error info, counts and each part's chosen rotation centre into TRun, which is
 * where the judgement reads them. RunEngineCase then requires an idle engine. A hostile case ends
 * there; a sound one goes through TJudgement (use counts, each piece as a rigid motion of its
 * part, utilisation, the independent layout check) and, when rerun is set, a bit-for-bit
 * comparison with a second run, and any failure aborts.
 */
#include "tests/fuzz/engine_target.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "check/collect.h"
#include "check/flatten.h"
#include "check/layout_check.h"
#include "cli/engine_problem.h"
#include "cli/problem_format.h"
#include "cli/run_check.h"
#include "varnest/engine/varnest2d.h"

namespace varnest::fuzz {

namespace {

namespace bg = boost::geometry;

// What a hostile host throws from its callback.
struct THostGaveUp : std::runtime_error {
  // Run catches exactly this type, so a throw from a meddling callback is told apart from any
  // other exception, which escapes the fuzzer entry.
  THostGaveUp() : std::runtime_error("the host gave up") {}
};

// A defined part as the caller knows it, and what OnFinish reports of it.
struct TPartRecord {
  // Null for an engine part index past the copies the problem expands to, since extra calls can
  // raise the engine's part count; CheckPiece, CheckUtilisation and CheckLayout then fall back or
  // skip that part.
  const cli::PartEntry* entry = nullptr;
  // Filled in OnFinish from GetPart's rotation-centre outputs; every placed piece of this part is
  // turned about this point when CheckPiece rebuilds its frame.
  double centerX = 0.0;  // the rotation centre the run chose
  double centerY = 0.0;
};

// Everything a run tells its host.
struct TRun {
  // Set by Run before Execute: the callbacks get only a void pointer to this record and reach the
  // engine and the case through these two pointers.
  TVarnest2D* engine = nullptr;
  const TEngineCase* engineCase = nullptr;
  // Incremented by the callbacks; a sound run must see exactly one of each, and ExpectIdle
  // requires them equal after a run that returned normally.
  int32_t searchStarts = 0;
  int32_t finishes = 0;
  // Counted in OnIteration; the first evaluation triggers a probe, and a hostile run compares it
  // with kHostileEvaluations and meddling.atIteration.
  int32_t evaluations = 0;
  // Set when GetSheetCount overwrote its sentinel during the search; the judgement fails a sound
  // case for it.
  bool answeredDuringSearch = false;
  // Stays empty when OnFinish never comes, as after a callback threw.
  std::vector<check::Sheet> sheets;
  std::vector<TPartRecord> parts;  // per engine part index
  // The input check's finding read in OnFinish; Difference compares all three between two runs.
  int32_t code = 0, index = 0, subIndex = 0;
  int32_t placed = 0;
  int32_t sheetCount = 0;
  double seconds = 0.0;
};

// --- Queries with indices in and out of range ----------------------------------

// The indices around a count the engine reports (which may be any int, as a
// hostile caller passed it): before the first, the first, the last, just past
// the last, and the largest.
std::array<int32_t, 5> Around(int32_t count) {
  // Example: count 3 gives -1, 0, 2, 3 and INT_MAX; count 0 gives -1, 0, -1, 0, INT_MAX. The guard
  // keeps count - 1 from overflowing when a hostile count is INT_MIN, in which case that entry
  // simply repeats INT_MIN.
  return {-1, 0, count > INT_MIN ? count - 1 : count, count, INT_MAX};
}

// Every result query for every index the run has, and the indices just beyond:
// answered or not, none may read outside what the engine holds.
void ProbeResults(const TVarnest2D& engine) {
  // Starts at 0 and each inner count is declared zero per index, so a query that does not write
  // its output leaves the nested loops probing only around zero.
  int32_t sheets = 0;
  engine.GetSheetCount(sheets);
  // Return values are ignored and nothing read here is judged: the probe only drives every result
  // query through in-range and out-of-range indices.
  for (const int32_t s : Around(sheets)) {
    int32_t type = 0, stockIndex = 0, stockId = 0, count = 0;
    double utilization = 0.0;
    engine.GetSheetStock(s, type, stockIndex, stockId);
    engine.GetSheetPartCount(s, count, stockIndex, stockId);
    engine.GetSheetUtilization(s, utilization, stockIndex, stockId);
    for (const int32_t p : Around(count)) {
      int32_t kind = 0, vertices = 0, mirrored = 0, holes = 0, partIndex = 0, partId = 0;
      double cx = 0.0, cy = 0.0, r = 0.0, angle = 0.0, x = 0.0, y = 0.0;
      engine.GetPlacedPart(s, p, kind, vertices, cx, cy, r, angle, mirrored, holes, x, y,
                           stockIndex, partIndex, stockId, partId);
      for (const int32_t v : Around(vertices)) {
        int32_t isArc = 0, clockwise = 0, vertexId = 0, holeId = 0;
        engine.GetPlacedPartVertex(s, p, v, isArc, x, y, cx, cy, clockwise, stockIndex, partIndex,
                                   stockId, partId, vertexId);
        // A hole is probed at the indices around the part's own vertex count, because v comes from
        // the outer loop over the placed part's vertices.
        for (const int32_t h : Around(holes)) {
          engine.GetPlacedPartHoleVertex(s, p, h, v, isArc, x, y, cx, cy, clockwise, stockIndex,
                                         partIndex, stockId, partId, holeId, vertexId);
        }
      }
    }
  }
  // The index-free queries are asked once each.
  double seconds = 0.0;
  engine.GetOptimizationTime(seconds);
  int32_t code = 0, index = 0, subIndex = 0, placed = 0;
  engine.GetErrorInfo(code, index, subIndex);
  engine.GetTotalNumberOfUtilizedDemandPieces(placed);
}

// Every definition query for the defined records and the indices beyond them.
void ProbeDefinitions(const TVarnest2D& engine) {
  // Counts come straight from the engine's getters, which may echo hostile values; Around keeps
  // each level of the probe to five indices whatever the count.
  const int32_t parts = engine.get_NumberOfParts();
  for (const int32_t p : Around(parts)) {
    int32_t type = 0, vertices = 0, holes = 0, mirror = 0, priority = 0, id = 0;
    double cx = 0.0, cy = 0.0, r = 0.0, step = 0.0, rx = 0.0, ry = 0.0;
    engine.GetPart(p, type, vertices, cx, cy, r, holes, step, rx, ry, mirror, priority, id);
    for (const int32_t h : Around(holes)) {
      int32_t nest = 0;
      engine.GetPartHole(p, h, type, vertices, cx, cy, r, nest, id);
    }
  }
  const int32_t stocks = engine.get_NumberOfStockPieces();
  for (const int32_t s : Around(stocks)) {
    int32_t type = 0, vertices = 0, holes = 0, priority = 0, id = 0, isArc = 0, clockwise = 0;
    double cx = 0.0, cy = 0.0, r = 0.0, margin = 0.0, x = 0.0, y = 0.0, value = 0.0;
    engine.GetStock(s, type, vertices, cx, cy, r, holes, margin, priority, id);
    engine.GetStockBounds(s, cx, cy, x, y);
    for (const int32_t v : Around(vertices)) {
      engine.GetStockVertex(s, v, x, y, id);
      engine.GetStockArc(s, v, isArc, cx, cy, clockwise, id);
    }
    for (const int32_t h : Around(holes)) {
      int32_t holeVertices = 0;
      engine.GetStockHole(s, h, type, holeVertices, cx, cy, r, value, id);
      for (const int32_t v : Around(holeVertices)) {
        engine.GetStockHoleVertex(s, h, v, x, y, id);
        engine.GetStockHoleArc(s, h, v, isArc, cx, cy, clockwise, id);
      }
    }
  }
  wchar_t version[13];
  engine.GetVersion(version);
}

// --- The host's side of a run --------------------------------------------------

// Definition calls, setters and a nested run from inside a callback: the
// engine must ignore the ones its state forbids and survive the rest.
void Meddle(TVarnest2D& engine) {
  // The values are fixed: the counts and records clash with whatever problem the run holds, and
  // several setters get extreme values (resolution 1e-9, cutter 1e9, level INT_MAX, precision -1,
  // negative types and directions).
  engine.set_NumberOfParts(2);
  engine.set_NumberOfStockPieces(1);
  engine.SetPart(0, 0, 3, 0, 0, 0, 1, 90.0, 0, 0, 1, 0, 0);
  engine.SetPartVertex(0, 1, 5, 0, 1);
  engine.SetPartArc(0, 1, 2, 2, 1, 0);
  engine.SetPartHole(0, 0, 1, 0, 1, 1, 0.5, 1, 0);
  engine.SetStock(0, 1, 0, 0, 0, 50, 0, 1.0, 0, 0);
  engine.SetStockHoleVertex(0, 0, 0, 1, 1, 0);
  engine.set_Resolution(1e-9);
  engine.set_CutterDiameter(1e9);
  engine.set_OptimizationLevel(INT_MAX);
  engine.set_Precision(-1.0);
  engine.set_RotationCenter(7);
  engine.set_CutterType(-3);
  engine.set_OptimizationStartingCorner(9);
  engine.set_OptimizationStartingDirection(-1);
  engine.set_RandomSeed(12345);
  // A nested Execute from inside a callback; afterwards every query is probed and the sheets
  // collected and dropped, since only surviving these calls matters here.
  engine.Execute();
  ProbeResults(engine);
  ProbeDefinitions(engine);
  const std::vector<check::Sheet> sheets = check::CollectSheets(engine);
  (void)sheets;
}

// Counted before the hostile test so a sound run's count can be judged as exactly one. The throw
// here covers atIteration 0; OnIteration never sees an evaluation of 0 or less, so a negative
// atIteration never throws at all.
void OnSearchStart(void* data) {
  TRun& run = *static_cast<TRun*>(data);
  ++run.searchStarts;
  const TMeddling& m = run.engineCase->meddling;
  if (!run.engineCase->hostile) return;
  if (m.meddleDuringSearch) Meddle(*run.engine);
  if (m.throwFromCallback && m.atIteration == 0) throw THostGaveUp();
}

void OnIteration(void* data) {
  TRun& run = *static_cast<TRun*>(data);
  ++run.evaluations;
  // Only the first evaluation probes, so a long search pays for one probe.
  if (run.evaluations == 1) {
    // The results exist only inside OnFinish.
    int32_t sheets = -7;
    // -7 is a sentinel: if the query writes anything, the engine answered a result query while the
    // search was running.
    run.engine->GetSheetCount(sheets);
    if (sheets != -7) run.answeredDuringSearch = true;
    ProbeResults(*run.engine);
  }
  if (!run.engineCase->hostile) return;
  const TMeddling& m = run.engineCase->meddling;
  // From the 300th evaluation on, every evaluation asks for a stop, independent of atIteration, so
  // a hostile level cannot make one input run long.
  if (run.evaluations >= kHostileEvaluations) run.engine->RequestStop();
  // Meddling, stopping early and throwing happen only at the single evaluation equal to
  // atIteration; values of 0 or less never match here.
  if (run.evaluations != m.atIteration) return;
  if (m.stopEarly) run.engine->RequestStop();
  if (m.meddleDuringSearch) Meddle(*run.engine);
  if (m.throwFromCallback) throw THostGaveUp();
}

void OnFinish(void* data) {
  TRun& run = *static_cast<TRun*>(data);
  TVarnest2D& engine = *run.engine;
  ++run.finishes;
  // The results are read here and copied into run; after OnFinish returns, the judgement works
  // only from these copies.
  run.sheets = check::CollectSheets(engine);
  engine.GetErrorInfo(run.code, run.index, run.subIndex);
  engine.GetTotalNumberOfUtilizedDemandPieces(run.placed);
  engine.GetSheetCount(run.sheetCount);
  engine.GetOptimizationTime(run.seconds);
  for (TPartRecord& part : run.parts) {
    // The record's position in run.parts is the engine part index, since Run sized run.parts from
    // get_NumberOfParts.
    const int32_t p = static_cast<int32_t>(&part - run.parts.data());
    int32_t type = 0, vertices = 0, holes = 0, mirror = 0, priority = 0, id = 0;
    double cx = 0.0, cy = 0.0, r = 0.0, step = 0.0;
    // Only the rotation-centre outputs are kept, straight into the record; the other outputs are
    // discarded.
    engine.GetPart(p, type, vertices, cx, cy, r, holes, step, part.centerX, part.centerY, mirror,
                   priority, id);
  }
  ProbeResults(engine);
  ProbeDefinitions(engine);
  // Redefining from within OnFinish: a nested Execute, new counts and a part, then every query
  // again. The judged results were copied above, so what the engine answers after this cannot
  // change them.
  if (run.engineCase->hostile && run.engineCase->meddling.redefineInFinish) {
    engine.Execute();
    engine.set_NumberOfParts(1);
    engine.set_NumberOfStockPieces(0);
    engine.SetPart(0, 1, 0, 0, 0, 1, 0, 0.0, 0, 0, 0, 0, 0);
    ProbeResults(engine);
    ProbeDefinitions(engine);
    const std::vector<check::Sheet> again = check::CollectSheets(engine);
    (void)again;
  }
}

// The slot order in each case fixes what the ints and reals of each kind of extra call mean; slots
// a kind does not use are ignored.
void CallExtra(TVarnest2D& engine, const TExtraCall& call) {
  const int32_t* i = call.ints;
  const double* r = call.reals;
  switch (call.kind) {
    case TCallKind::kSetPart:
      engine.SetPart(i[0], i[1], i[2], r[0], r[1], r[2], i[3], r[3], r[4], r[5], i[4], i[5], i[6]);
      break;
    case TCallKind::kSetPartVertex:
      engine.SetPartVertex(i[0], i[1], r[0], r[1], i[2]);
      break;
    case TCallKind::kSetPartArc:
      engine.SetPartArc(i[0], i[1], r[0], r[1], i[2], i[3]);
      break;
    case TCallKind::kSetPartHole:
      engine.SetPartHole(i[0], i[1], i[2], i[3], r[0], r[1], r[2], i[4], i[5]);
      break;
    case TCallKind::kSetPartHoleVertex:
      engine.SetPartHoleVertex(i[0], i[1], i[2], r[0], r[1], i[3]);
      break;
    case TCallKind::kSetPartHoleArc:
      engine.SetPartHoleArc(i[0], i[1], i[2], r[0], r[1], i[3], i[4]);
      break;
    case TCallKind::kSetStock:
      engine.SetStock(i[0], i[1], i[2], r[0], r[1], r[2], i[3], r[3], i[4], i[5]);
      break;
    case TCallKind::kSetStockVertex:
      engine.SetStockVertex(i[0], i[1], r[0], r[1], i[2]);
      break;
    case TCallKind::kSetStockArc:
      engine.SetStockArc(i[0], i[1], r[0], r[1], i[2], i[3]);
      break;
    case TCallKind::kSetStockHole:
      engine.SetStockHole(i[0], i[1], i[2], i[3], r[0], r[1], r[2], r[3], i[4]);
      break;
    case TCallKind::kSetStockHoleVertex:
      engine.SetStockHoleVertex(i[0], i[1], i[2], r[0], r[1], i[3]);
      break;
    case TCallKind::kSetStockHoleArc:
      engine.SetStockHoleArc(i[0], i[1], i[2], r[0], r[1], i[3], i[4]);
      break;
    case TCallKind::kNumberOfParts:
      engine.set_NumberOfParts(i[0]);
      break;
    case TCallKind::kNumberOfStocks:
      engine.set_NumberOfStockPieces(i[0]);
      break;
    case TCallKind::kSetter:
      // SetterOf folds ints[0] into 0 to 8 even when it is negative: -1 gives ((-1 % 9) + 9) % 9 =
      // 8. The default branch takes 8, kSetDirection, the only setter not named above.
      switch (SetterOf(call)) {
        case kSetCutter:
          engine.set_CutterDiameter(r[0]);
          break;
        case kSetResolution:
          engine.set_Resolution(r[0]);
          break;
        case kSetPrecision:
          engine.set_Precision(r[0]);
          break;
        case kSetRotationCenter:
          engine.set_RotationCenter(i[1]);
          break;
        case kSetCutterType:
          engine.set_CutterType(i[1]);
          break;
        case kSetSeed:
          engine.set_RandomSeed(i[1]);
          break;
        case kSetLevel:
          engine.set_OptimizationLevel(i[1]);
          break;
        case kSetCorner:
          engine.set_OptimizationStartingCorner(i[1]);
          break;
        default:
          engine.set_OptimizationStartingDirection(i[1]);
          break;
      }
      break;
    // kCount and any kind byte beyond it do nothing.
    default:
      break;
  }
}

// Parameters, then the problem, then the extra calls: the extra calls act on a fully defined
// problem and may override its counts, records or parameters.
void Define(TVarnest2D& engine, const TEngineCase& c) {
  cli::ApplyParameters(engine, c.problem.parameters);
  cli::DefineProblem(engine, c.problem);
  for (const TExtraCall& call : c.calls) CallExtra(engine, call);
}

// One run on `engine`; false when the host's callback threw.
bool Run(TVarnest2D& engine, const TEngineCase& c, TRun& run) {
  // The callbacks and their data are installed again on every run, so a second run on the same
  // engine reports into its own TRun.
  run.engine = &engine;
  run.engineCase = &c;
  engine.OnSearchStart = OnSearchStart;
  engine.OnSearchStartData = &run;
  engine.OnIteration = OnIteration;
  engine.OnIterationData = &run;
  engine.OnFinish = OnFinish;
  engine.OnFinishData = &run;
  Define(engine, c);
  // Engine part p is matched with copy p of the expanded problem; the record count follows the
  // engine's count, clamped at zero, because extra calls may raise or lower it, so some records
  // stay without an entry or some copies go unmatched.
  const std::vector<cli::Copy> copies = cli::ExpandParts(c.problem);
  run.parts.assign(static_cast<size_t>(std::max(engine.get_NumberOfParts(), 0)), TPartRecord{});
  for (size_t p = 0; p < copies.size() && p < run.parts.size(); ++p) {
    run.parts[p].entry = &c.problem.parts[copies[p].entry];
  }
  // Only THostGaveUp is caught; false tells ExpectIdle that the run was ended by a callback and
  // its problem must have been released.
  try {
    engine.Execute();
  } catch (const THostGaveUp&) {
    return false;
  }
  return true;
}

// --- The judgement of a sound case -----------------------------------------------

class TJudgement {
 public:
  TJudgement(const TEngineCase& c, const TRun& run) : FCase(c), FRun(run) {}

  // Gathers every failure instead of stopping at the first, so one abort reports them all.
  std::vector<std::string> Failures() {
    if (FRun.searchStarts != 1 || FRun.finishes != 1) {
      Fail("the run called OnSearchStart " + std::to_string(FRun.searchStarts) +
           " times and OnFinish " + std::to_string(FRun.finishes) + " times");
    }
    if (FRun.answeredDuringSearch) Fail("GetSheetCount answered during the search");
    CheckUse();
    for (size_t s = 0; s < FRun.sheets.size(); ++s) {
      const check::Sheet& sheet = FRun.sheets[s];
      for (size_t p = 0; p < sheet.pieces.size(); ++p) CheckPiece(s, p);
      CheckUtilisation(s);
    }
    CheckLayout();
    return FFailures;
  }

 private:
  void Fail(const std::string& failure) { FFailures.push_back(failure); }

  static std::string Name(size_t sheet, size_t piece) {
    return "sheet " + std::to_string(sheet) + " piece " + std::to_string(piece);
  }

  // Every stock copy and every part copy is used at most once, and the
  // count of placed parts agrees with the pieces.
  void CheckUse() {
    // Stock copies come from the problem's expansion; part copies from the engine's count, through
    // run.parts.
    const int32_t stocks = static_cast<int32_t>(cli::ExpandStocks(FCase.problem).size());
    const int32_t parts = static_cast<int32_t>(FRun.parts.size());
    std::vector<int32_t> stockUses(static_cast<size_t>(stocks), 0);
    std::vector<int32_t> partUses(static_cast<size_t>(parts), 0);
    int32_t pieces = 0;
    // Both numbers were read in OnFinish: one from GetSheetCount, the other from CollectSheets.
    if (FRun.sheetCount != static_cast<int32_t>(FRun.sheets.size())) Fail("sheet count differs");
    for (const check::Sheet& sheet : FRun.sheets) {
      const int32_t stock = sheet.stock.index;
      // A sheet with an out-of-range stock index is reported once and its pieces are neither
      // counted nor checked for reuse.
      if (stock < 0 || stock >= stocks) {
        Fail("a sheet of stock " + std::to_string(stock));
        continue;
      }
      if (++stockUses[static_cast<size_t>(stock)] > 1) {
        Fail("stock " + std::to_string(stock) + " is used twice");
      }
      if (sheet.pieces.empty()) Fail("stock " + std::to_string(stock) + " is used for nothing");
      for (const check::PlacedPiece& piece : sheet.pieces) {
        ++pieces;
        // Pieces with an out-of-range part index still count towards the total compared below.
        if (piece.partIndex < 0 || piece.partIndex >= parts) {
          Fail("a piece of part " + std::to_string(piece.partIndex));
        } else if (++partUses[static_cast<size_t>(piece.partIndex)] > 1) {
          Fail("part " + std::to_string(piece.partIndex) + " is placed twice");
        }
      }
    }
    // The total is compared with GetTotalNumberOfUtilizedDemandPieces as read in OnFinish.
    if (pieces != FRun.placed) {
      Fail(std::to_string(pieces) + " pieces, but " + std::to_string(FRun.placed) +
           " placed parts reported");
    }
  }

  // --- A piece against its part's definition ---

  struct TFrame {
    double angle = 0.0;
    bool mirrored = false;
    double centerX = 0.0, centerY = 0.0, x = 0.0, y = 0.0;

    // Turns the point about the centre by angle degrees, then negates the absolute x, then
    // translates. Example: angle 90, centre (0, 0), point (1, 0) turns to (0, 1); mirrored it
    // stays (-0, 1); then (x, y) is added.
    check::Point Place(double px, double py) const {
      const double a = angle * std::numbers::pi / 180.0;
      const double dx = px - centerX, dy = py - centerY;
      double tx = centerX + std::cos(a) * dx - std::sin(a) * dy;
      const double ty = centerY + std::sin(a) * dx + std::cos(a) * dy;
      if (mirrored) tx = -tx;
      return check::Point(tx + x, ty + y);
    }
  };

  // Each axis is tested on its own against the same tolerance, a square box rather than a
  // distance.
  static bool Near(const check::Point& p, double x, double y, double tolerance) {
    return std::fabs(p.x() - x) <= tolerance && std::fabs(p.y() - y) <= tolerance;
  }

  // Whether placed vertex i stands for defined vertex map(i), and the edges
  // between them agree: straight or an arc about the placed centre, turning
  // the way the definition turns (the other way when mirrored, and again
  // when the vertex order is reversed). An arc whose centre lies on its start
  // vertex has no direction; the engine makes it straight.
  template <typename Map>
  bool Matches(const std::vector<check::Vertex>& placed, const std::vector<check::Vertex>& defined,
               const TFrame& frame, double tolerance, bool reversed, Map map) const {
    // Precondition from SameOutline: both lists hold n > 0 vertices and map returns indices below
    // n. Vertices are all checked before any edge.
    const size_t n = placed.size();
    for (size_t i = 0; i < n; ++i) {
      const check::Vertex& d = defined[map(i)];
      if (!Near(frame.Place(d.x, d.y), placed[i].x, placed[i].y, tolerance)) return false;
    }
    // Example, n = 4, reversed with k = 0: map(i) = (4 - i) % 4, so placed vertices 0, 1, 2, 3
    // stand for defined 0, 3, 2, 1, and placed edge 0 (from defined 0 to defined 3) is the defined
    // edge leaving vertex 3.
    for (size_t i = 0; i < n; ++i) {
      // Placed edge i runs from vertex i to i + 1; reversed, it is the
      // defined edge that leaves the vertex standing for i + 1.
      const check::Vertex& d = defined[reversed ? map((i + 1) % n) : map(i)];
      const check::Vertex& p = placed[i];
      const bool arc = d.isArc && std::hypot(d.x - d.centerX, d.y - d.centerY) > Precision();
      if (p.isArc != arc) return false;
      if (!arc) continue;
      if (!Near(frame.Place(d.centerX, d.centerY), p.centerX, p.centerY, tolerance)) return false;
      // The expected direction flips once for mirroring and once for reversal; both together
      // cancel. A defined clockwise arc on a mirrored, unreversed piece must be placed
      // counterclockwise.
      if (p.clockwise != (d.clockwise != (frame.mirrored != reversed))) return false;
    }
    return true;
  }

  // Dereferences the problem's precision, which a case sets, and uses its magnitude.
  double Precision() const { return std::fabs(*FCase.problem.parameters.precision); }

  bool SameOutline(const check::Shape& placed, const check::Shape& defined, const TFrame& frame,
                   double tolerance) const {
    // Circles are judged by centre and radius only; the radius is compared unchanged because rigid
    // motions keep it.
    if (placed.IsCircle() != defined.IsCircle()) return false;
    if (defined.IsCircle()) {
      return Near(frame.Place(defined.centerX, defined.centerY), placed.centerX, placed.centerY,
                  tolerance) &&
             std::fabs(placed.radius - defined.radius) <= tolerance;
    }
    const std::vector<check::Vertex>& p = placed.vertices;
    const std::vector<check::Vertex>& d = defined.vertices;
    const size_t n = d.size();
    if (p.size() != n) return false;
    // Two empty vertex lists match.
    if (n == 0) return true;
    // The identity map is tried first; then every cyclic shift k, forward and reversed, so up to
    // 2n + 1 calls of Matches, each linear in n.
    if (Matches(p, d, frame, tolerance, false, [](size_t i) { return i; })) return true;
    for (size_t k = 0; k < n; ++k) {
      if (Matches(p, d, frame, tolerance, false, [&](size_t i) { return (i + k) % n; }) ||
          Matches(p, d, frame, tolerance, true, [&](size_t i) { return (k + n - i) % n; })) {
        return true;
      }
    }
    return false;
  }

  static double Largest(const check::Shape& shape) {
    // A magnitude for tolerances: the sum of the centre and radius magnitudes, raised to the
    // largest magnitude of any vertex or arc centre.
    double largest = std::fabs(shape.centerX) + std::fabs(shape.centerY) + std::fabs(shape.radius);
    for (const check::Vertex& v : shape.vertices) {
      largest = std::max(
          {largest, std::fabs(v.x), std::fabs(v.y), std::fabs(v.centerX), std::fabs(v.centerY)});
    }
    return largest;
  }

  // A kept rotation is a whole multiple of the part's step below a full
  // turn; a part whose step asks for no turn stays as defined.
  static bool AllowedAngle(double angle, double step) {
    // An unturned piece passes whatever the step, including 0.
    if (angle == 0.0) return true;
    // The negated test also rejects a NaN step.
    if (!(step > 0.0) || step > 360.0) return false;
    const double multiple = angle / step;
    // Example: step 90, angle 270 gives multiple 3 and 270 < 360, allowed; angle 360 and angle 45
    // (multiple 0.5) fail, as does any negative angle.
    return multiple > 0.0 && multiple * step < 360.0 &&
           std::fabs(multiple - std::round(multiple)) < 1e-9;
  }

  void CheckPiece(size_t s, size_t p) {
    const check::PlacedPiece& piece = FRun.sheets[s].pieces[p];
    // Pieces that CheckUse already flagged as out of range, or that have no entry, are not
    // compared with a definition.
    if (piece.partIndex < 0 || piece.partIndex >= static_cast<int32_t>(FRun.parts.size())) return;
    const TPartRecord& part = FRun.parts[static_cast<size_t>(piece.partIndex)];
    if (part.entry == nullptr) return;
    const cli::PartEntry& entry = *part.entry;
    if (piece.mirrored && !entry.mirror) Fail(Name(s, p) + " is mirrored, its part may not be");
    if (!AllowedAngle(piece.angle, entry.rotationStep)) {
      Fail(Name(s, p) + " is turned by " + std::to_string(piece.angle) + " degrees, its step is " +
           std::to_string(entry.rotationStep));
    }
    // The frame turns about the rotation centre the engine reported for this part in OnFinish.
    const TFrame frame{piece.angle, piece.mirrored, part.centerX, part.centerY, piece.x, piece.y};
    const double scale =
        1.0 + std::max({Largest(entry.shape), std::fabs(part.centerX), std::fabs(part.centerY),
                        std::fabs(piece.x), std::fabs(piece.y)});
    // The tolerance grows with the largest coordinate in play: with 1000 the largest, it is 1e-9 x
    // 1001, about 1e-6.
    const double tolerance = 1e-9 * scale;
    if (!SameOutline(piece.outline, entry.shape, frame, tolerance)) {
      Fail(Name(s, p) + " (part " + std::to_string(piece.partIndex) +
           ") is not its part turned by " + std::to_string(piece.angle) + ", mirrored " +
           std::to_string(piece.mirrored) + " and moved by (" + std::to_string(piece.x) + ", " +
           std::to_string(piece.y) + ")");
    }
    if (piece.holes.size() != entry.holes.size()) {
      Fail(Name(s, p) + " has " + std::to_string(piece.holes.size()) + " holes");
      // Holes are compared by position in the list, which needs equal counts.
      return;
    }
    for (size_t h = 0; h < entry.holes.size(); ++h) {
      if (entry.holes[h].shape.IsCircle()) continue;  // placed by the collector itself
      if (!SameOutline(piece.holes[h].shape, entry.holes[h].shape, frame, tolerance)) {
        Fail(Name(s, p) + " hole " + std::to_string(h) + " does not move with its part");
      }
    }
  }

  // --- Utilisation ---

  static double NetArea(const check::Shape& outline, const std::vector<check::Hole>& holes) {
    // Magnitudes make the orientation of outline and holes irrelevant; the final fabs keeps the
    // result non-negative when holes exceed the outline.
    double area = std::fabs(check::ExactArea(outline));
    for (const check::Hole& hole : holes) area -= std::fabs(check::ExactArea(hole.shape));
    return std::fabs(area);
  }

  // What the outline leaves free of the defects, between a lower and an
  // upper bound: flattening the outline inwards and the defects outwards
  // gives too little, the other way round too much.
  static std::optional<std::pair<double, double>> FreeArea(const check::Stock& stock) {
    try {
      const auto free = [&](check::Bias outline, check::Bias defects) -> std::optional<double> {
        // Chords are 1e-8 of the outline's largest coordinate; the 1e-300 floor keeps the chord
        // positive for an outline of zero extent.
        const double size = std::max(1e-300, Largest(stock.outline));
        const double chord = 1e-8 * size;
        const check::FlatShape flat = check::FlattenShape(stock.outline, outline, chord);
        if (flat.status != check::FlattenStatus::kOk) return std::nullopt;
        check::Region covered;
        for (const check::Hole& defect : stock.defects) {
          const check::FlatShape d = check::FlattenShape(defect.shape, defects, chord);
          // An empty defect is skipped; any other status that is not ok makes the sheet
          // unmeasurable.
          if (d.status == check::FlattenStatus::kEmpty) continue;
          if (d.status != check::FlattenStatus::kOk) return std::nullopt;
          check::Region joined;
          // Defects are joined first, so overlapping ones are not taken away twice.
          bg::union_(covered, d.polygon, joined);
          covered = std::move(joined);
        }
        check::Region rest;
        bg::difference(flat.polygon, covered, rest);
        return static_cast<double>(bg::area(rest));
      };
      const std::optional<double> lower = free(check::Bias::kShrink, check::Bias::kGrow);
      const std::optional<double> upper = free(check::Bias::kGrow, check::Bias::kShrink);
      // Bounds out of order mean Boost.Geometry lost a difference: with a
      // defect circle through two corners of a square sheet, the inscribed
      // polygon met the square at those corners and the difference came out
      // empty. Such a sheet cannot be measured this way.
      if (!lower || !upper || *lower > *upper) return std::nullopt;
      return std::make_pair(*lower, *upper);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // The placed net area is taken from the parts' definitions: the pieces are
  // rigid motions of them (CheckPiece), and a small piece far from the
  // origin loses digits in a shoelace sum over its placed coordinates.
  void CheckUtilisation(size_t s) {
    const check::Sheet& sheet = FRun.sheets[s];
    double placed = 0.0;
    double gross = 0.0;
    for (const check::PlacedPiece& piece : sheet.pieces) {
      const cli::PartEntry* entry =
          piece.partIndex >= 0 && piece.partIndex < static_cast<int32_t>(FRun.parts.size())
              ? FRun.parts[static_cast<size_t>(piece.partIndex)].entry
              : nullptr;
      placed += entry != nullptr ? NetArea(entry->shape, entry->holes)
                                 : NetArea(piece.outline, piece.holes);
      gross += entry != nullptr ? std::fabs(check::ExactArea(entry->shape))
                                : std::fabs(check::ExactArea(piece.outline));
    }
    // Parts whose holes take nearly all their area leave a net area made of
    // rounding (a part and its equal hole left 4e-12 of 9580, which the
    // engine and this sum round differently); no ratio can be judged then.
    if (placed <= 1e-9 * gross) return;
    // The negated test also rejects NaN.
    if (!(sheet.utilization > 0.0) || !std::isfinite(sheet.utilization)) {
      Fail("sheet " + std::to_string(s) + " reports utilisation " +
           std::to_string(sheet.utilization));
      return;
    }
    // The net area the utilisation implies: the defects' own areas taken
    // away when they lie apart, what they really leave free otherwise.
    const double implied = placed / sheet.utilization;
    const double exact = NetArea(sheet.stock.outline, sheet.stock.defects);
    // Example: placed area 50 and utilisation 0.5 imply 100. The cheap comparison with the outline
    // minus the defects' own areas, within 1e-9 relative, comes first; only when it fails are the
    // shapes flattened.
    if (std::fabs(implied - exact) <= 1e-9 * exact) return;
    const std::optional<std::pair<double, double>> free = FreeArea(sheet.stock);
    if (!free) return;  // the check cannot measure this sheet
    // A slack of 1e-6 of the upper bound widens the interval on both sides.
    const double slack = 1e-6 * free->second;
    if (implied >= free->first - slack && implied <= free->second + slack) return;
    // The message is cut at 255 characters if longer.
    char text[256];
    std::snprintf(text, sizeof text,
                  "sheet %zu: utilisation %.17g implies a net area of %.17g; the stock's own is "
                  "%.17g, what its defects leave free between %.17g and %.17g",
                  s, sheet.utilization, implied, exact, free->first, free->second);
    Fail(text);
  }

  // --- The independent check ---

  void CheckLayout() {
    // The options come from the problem with an empty second argument.
    const check::CheckOptions options = cli::CheckOptionsOf(FCase.problem, {});
    // A usable hole that reaches outside its own part opens the part to
    // whatever lies beyond: a fault of the input, whose pieces are not judged.
    std::vector<uint8_t> open(FRun.parts.size(), 0);
    for (size_t i = 0; i < FRun.parts.size(); ++i) {
      const cli::PartEntry* entry = FRun.parts[i].entry;
      if (entry == nullptr) continue;
      std::vector<check::Hole> usable;
      for (const check::Hole& hole : entry->holes) {
        if (hole.nestInside) usable.push_back(hole);
      }
      // Only holes that allow nesting are passed on; a part is open when any of them is reported
      // outside it.
      if (!usable.empty() && !check::HolesOutsidePart(entry->shape, usable, options).empty()) {
        open[i] = 1;
      }
    }
    const auto isOpen = [&](const check::Sheet& sheet, int32_t piece) {
      if (piece < 0 || piece >= static_cast<int32_t>(sheet.pieces.size())) return false;
      const int32_t part = sheet.pieces[static_cast<size_t>(piece)].partIndex;
      return part >= 0 && part < static_cast<int32_t>(open.size()) &&
             open[static_cast<size_t>(part)] != 0;
    };
    for (const check::Finding& finding : check::CheckLayout(FRun.sheets, options)) {
      const check::Sheet& sheet = FRun.sheets[static_cast<size_t>(finding.sheet)];
      // Only these three kinds pair two pieces in finding.other; the rest are judged on
      // finding.piece alone.
      const bool twoPieces = finding.kind == check::FindingKind::kOverlap ||
                             finding.kind == check::FindingKind::kTooClose ||
                             finding.kind == check::FindingKind::kUndecided;
      if (isOpen(sheet, finding.piece) || (twoPieces && isOpen(sheet, finding.other))) continue;
      Fail(check::Describe(finding, FRun.sheets));
    }
  }

  const TEngineCase& FCase;
  const TRun& FRun;
  std::vector<std::string> FFailures;
};

// Bitwise equality: a NaN equals a NaN with the same bits, and 0.0 differs from -0.0.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Kinds, vertex counts, every coordinate bit for bit, arc flags, directions and vertex ids must
// all agree.
bool SameShape(const check::Shape& a, const check::Shape& b) {
  if (a.kind != b.kind || a.vertices.size() != b.vertices.size()) return false;
  if (!SameBits(a.centerX, b.centerX) || !SameBits(a.centerY, b.centerY) ||
      !SameBits(a.radius, b.radius)) {
    return false;
  }
  for (size_t v = 0; v < a.vertices.size(); ++v) {
    const check::Vertex& p = a.vertices[v];
    const check::Vertex& q = b.vertices[v];
    if (!SameBits(p.x, q.x) || !SameBits(p.y, q.y) || p.isArc != q.isArc ||
        !SameBits(p.centerX, q.centerX) || !SameBits(p.centerY, q.centerY) ||
        p.clockwise != q.clockwise || p.id != q.id) {
      return false;
    }
  }
  return true;
}

// Two runs of one problem give the same layout, bit for bit.
std::optional<std::string> Difference(const TRun& a, const TRun& b) {
  // The checks run in order and report only the first difference found.
  if (a.code != b.code || a.index != b.index || a.subIndex != b.subIndex) {
    return "the input check's finding differs";
  }
  if (a.placed != b.placed) return "the number of placed parts differs";
  if (a.sheets.size() != b.sheets.size()) return "the number of sheets differs";
  for (size_t s = 0; s < a.sheets.size(); ++s) {
    const check::Sheet& x = a.sheets[s];
    const check::Sheet& y = b.sheets[s];
    const std::string sheet = "sheet " + std::to_string(s) + ": ";
    if (x.stock.index != y.stock.index) return sheet + "the stock differs";
    if (!SameBits(x.utilization, y.utilization)) return sheet + "the utilisation differs";
    if (x.pieces.size() != y.pieces.size()) return sheet + "the number of pieces differs";
    for (size_t p = 0; p < x.pieces.size(); ++p) {
      const check::PlacedPiece& u = x.pieces[p];
      const check::PlacedPiece& v = y.pieces[p];
      if (u.partIndex != v.partIndex || !SameBits(u.angle, v.angle) || u.mirrored != v.mirrored ||
          !SameBits(u.x, v.x) || !SameBits(u.y, v.y) || !SameShape(u.outline, v.outline) ||
          u.holes.size() != v.holes.size()) {
        return sheet + "piece " + std::to_string(p) + " differs";
      }
      for (size_t h = 0; h < u.holes.size(); ++h) {
        if (!SameShape(u.holes[h].shape, v.holes[h].shape)) {
          return sheet + "piece " + std::to_string(p) + " hole " + std::to_string(h) + " differs";
        }
      }
    }
  }
  return std::nullopt;
}

// Prints every failure, and the problem only for a sound case, then aborts so the fuzzer records
// the input as a crash.
[[noreturn]] void Abort(const TEngineCase& c, const std::vector<std::string>& failures) {
  std::fprintf(stderr, "varnest engine fuzzer: the oracle failed:\n");
  for (const std::string& failure : failures) std::fprintf(stderr, "  %s\n", failure.c_str());
  if (!c.hostile) {
    std::fprintf(stderr, "the problem:\n%s\n", cli::WriteProblem(c.problem).dump().c_str());
  }
  std::fflush(stderr);
  std::abort();
}

// The engine's state after a run, whatever happened in it.
void ExpectIdle(const TEngineCase& c, const TVarnest2D& engine, const TRun& run, bool finished) {
  std::vector<std::string> failures;
  // Asked after every run, whether it finished or a callback threw.
  if (!engine.IsIdle()) failures.push_back("the engine is not idle after Execute");
  // Starts and finishes must match only when Execute returned normally; a throw can leave a start
  // without a finish.
  if (finished && run.searchStarts != run.finishes) {
    failures.push_back("OnSearchStart came " + std::to_string(run.searchStarts) +
                       " times, OnFinish " + std::to_string(run.finishes));
  }
  // After a throw, both definition counts must read zero.
  if (run.finishes > 1) failures.push_back("OnFinish came more than once");
  // A callback's exception leaves the run released.
  if (!finished && (engine.get_NumberOfParts() != 0 || engine.get_NumberOfStockPieces() != 0)) {
    failures.push_back("the problem outlived a run that a callback ended");
  }
  if (!failures.empty()) Abort(c, failures);
}

}  // namespace

void RunEngineCase(const TEngineCase& c) {
  // One engine serves the whole case, so the second run of runTwice or rerun meets whatever state
  // the first left.
  TVarnest2D engine;
  TRun first;
  const bool finished = Run(engine, c, first);
  ExpectIdle(c, engine, first, finished);
  // A hostile case is never judged for its layout, only for the engine's state after each run.
  if (c.hostile) {
    if (c.meddling.runTwice) {
      TRun second;
      const bool again = Run(engine, c, second);
      ExpectIdle(c, engine, second, again);
    }
    return;
  }
  // The first run is judged before any rerun, from the copies held in its own TRun.
  std::vector<std::string> failures = TJudgement(c, first).Failures();
  if (c.rerun) {
    TRun second;
    // The result of the second Run is not checked: a sound case's callbacks return before any
    // throw.
    Run(engine, c, second);
    if (const std::optional<std::string> difference = Difference(first, second)) {
      failures.push_back("a second run on the same engine differs: " + *difference);
    }
  }
  if (!failures.empty()) Abort(c, failures);
}

}  // namespace varnest::fuzz
