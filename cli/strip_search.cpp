#include "cli/strip_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "check/flatten.h"
#include "cli/esicup.h"
#include "cli/input_error.h"
#include "cli/problem_check.h"
#include "cli/run_check.h"
#include "cli/strip_compaction.h"

namespace varnest::cli {

namespace {

// The reported strip ends where its last piece does, but the strip of the
// run went on: the check sees that end moved out by the gap the cutter keeps
// from a stock's edge, so that the last piece is not taken to crowd it.
Layout WithOpenEnd(Layout layout, const Problem& problem) {
  const check::CheckOptions options = CheckOptionsOf(problem, layout.parameters);
  const double gap = options.Promised().toStockEdge;
  for (check::Sheet& sheet : layout.sheets) {
    std::vector<check::Vertex>& corners = sheet.stock.outline.vertices;
    if (corners.empty()) continue;
    const double end =
        std::max_element(corners.begin(), corners.end(), [](const auto& a, const auto& b) {
          return a.x < b.x;
        })->x;
    for (check::Vertex& corner : corners) {
      if (corner.x == end) corner.x += gap;
    }
  }
  return layout;
}

// A trial this much shorter than the best is not worth a run: the raster and
// the search's own variation are coarser than that.
constexpr double kSmallestStep = 1e-3;
// The step with which a new seed starts once the last one has shrunk below
// the smallest: near the best, where another seed's packing may still fit.
constexpr double kRetryStep = 1e-2;
// A start length that does not hold every part is doubled this often.
constexpr int32_t kGrowths = 2;
// Compaction asks for the best length less this share first, and halves
// the step after this many failures in a row, back to the first step
// below the smallest.
constexpr double kCompactionStep = 0.01;
constexpr int32_t kFailuresPerStep = 6;
// Every this many failures in a row, a sweep moves each piece alone.
constexpr int32_t kFailuresPerSweep = 24;
// The share of the time (or of the runs) for whole runs before compaction.
constexpr double kWholeRunShare = 0.4;

// The reported form of a layout: its sheet is the strip cut where the pieces
// end, so the drawing shows the used length and the utilisation is the
// density.
Layout Finished(Layout layout, const Strip& strip, int32_t runs, double seconds) {
  StripSummary summary;
  summary.height = strip.height;
  summary.length = UsedLength(layout, strip.minX);
  const double used = strip.height * summary.length;
  summary.density = used > 0.0 ? PlacedArea(layout) / used : 0.0;
  summary.runs = runs;
  summary.seconds = seconds;
  for (check::Sheet& sheet : layout.sheets) {
    sheet.stock.outline = StripRectangle(strip, summary.length);
    sheet.utilization = summary.density;
  }
  layout.strip = summary;
  return layout;
}

// How far the piece of a part copy reaches along the strip.
double ReachOf(const Layout& layout, int32_t partIndex) {
  for (const check::PlacedPiece& piece : layout.sheets[0].pieces) {
    if (piece.partIndex == partIndex) return check::ExactMaxX(piece.outline);
  }
  return 0.0;
}

}  // namespace

Strip StripOf(const Problem& problem, const std::string& file) {
  const auto fail = [&]() {
    throw InputError(file, "/stocks",
                     "strip packing needs exactly one stock, an axis-parallel rectangle without "
                     "holes or arcs");
  };
  if (problem.stocks.size() != 1 || problem.stocks[0].identity.quantity != 1) fail();
  const StockEntry& stock = problem.stocks[0];
  const std::vector<check::Vertex>& v = stock.shape.vertices;
  if (stock.shape.IsCircle() || !stock.holes.empty() || v.size() != 4) fail();
  for (size_t i = 0; i < 4; ++i) {
    const check::Vertex& a = v[i];
    const check::Vertex& b = v[(i + 1) % 4];
    if (a.isArc || (a.x != b.x && a.y != b.y)) fail();
  }
  Strip strip;
  strip.minX = std::min({v[0].x, v[1].x, v[2].x, v[3].x});
  strip.minY = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
  strip.startLength = std::max({v[0].x, v[1].x, v[2].x, v[3].x}) - strip.minX;
  strip.height = std::max({v[0].y, v[1].y, v[2].y, v[3].y}) - strip.minY;
  if (!(strip.startLength > 0.0) || !(strip.height > 0.0)) fail();
  return strip;
}

check::Shape StripRectangle(const Strip& strip, double length) {
  const double x = strip.minX, y = strip.minY;
  return check::Shape::Polygon(
      {{x, y, 0}, {x + length, y, 1}, {x + length, y + strip.height, 2}, {x, y + strip.height, 3}});
}

Problem WithStripLength(const Problem& problem, const Strip& strip, double length) {
  Problem trial = problem;
  trial.stocks[0].shape = StripRectangle(strip, length);
  return trial;
}

double UsedLength(const Layout& layout, double minX) {
  double most = -std::numeric_limits<double>::infinity();
  for (const check::Sheet& sheet : layout.sheets) {
    for (const check::PlacedPiece& piece : sheet.pieces)
      most = std::max(most, check::ExactMaxX(piece.outline));
  }
  return std::isfinite(most) ? std::max(0.0, most - minX) : 0.0;
}

double PlacedArea(const Layout& layout) {
  double area = 0.0;
  for (const check::Sheet& sheet : layout.sheets) {
    for (const check::PlacedPiece& piece : sheet.pieces)
      area += check::ExactNetArea(piece.outline, piece.holes);
  }
  return area;
}

double PartArea(const Problem& problem) {
  double area = 0.0;
  for (const PartEntry& part : problem.parts)
    area += check::ExactNetArea(part.shape, part.holes) * part.identity.quantity;
  return area;
}

StripResult SearchStrip(const Problem& problem, const Strip& strip, const StripSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  const std::function<double()> elapsed = settings.elapsed ? settings.elapsed : [start]() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const std::function<bool()> timeUp = [&]() { return elapsed() >= settings.timeLimit; };
  // The length at 100 % density: no layout is shorter.
  const double areaBound = PartArea(problem) / strip.height;

  // Once asked for, the end stays asked for: the series ends and says so.
  bool stopAsked = false;
  const auto interrupted = [&]() {
    return stopAsked = stopAsked || (settings.interrupted && settings.interrupted());
  };
  int32_t runs = 0;
  int32_t seed = problem.parameters.Resolved().seed.value_or(0);
  std::optional<Layout> best;  // the shortest complete layout so far
  double bestLength = std::numeric_limits<double>::infinity();
  Layout fullest;  // while nothing is complete: the run that placed the most
  bool anyRun = false;

  const auto runsLeft = [&]() { return settings.maxRuns <= 0 || runs < settings.maxRuns; };
  const auto trial = [&](double length) {
    Problem trialProblem = WithStripLength(problem, strip, length);
    trialProblem.parameters.seed = seed;
    RunSettings run;
    run.progress = settings.progress;
    run.threads = settings.threads;
    run.interrupted = [&](const RunProgress&) { return interrupted(); };
    bool cutShort = false;
    if (best) run.stopWhen = [&]() { return cutShort = cutShort || timeUp(); };
    Layout layout = RunProblem(trialProblem, run);
    ++runs;
    StripTrial told;
    told.cutShort = cutShort;
    told.run = runs;
    told.length = length;
    told.seed = seed;
    told.complete = layout.placedParts == layout.parts;
    if (told.complete) {
      told.usedLength = UsedLength(layout, strip.minX);
      if (told.usedLength < bestLength) {
        bestLength = told.usedLength;
        best = std::move(layout);
        told.best = true;
      }
    } else if (!best && (!anyRun || layout.placedParts > fullest.placedParts)) {
      fullest = std::move(layout);
    }
    anyRun = true;
    if (settings.onTrial) settings.onTrial(told);
    return told.complete;
  };

  double length = strip.startLength;
  for (int32_t growth = 0; !trial(length) && growth < kGrowths; ++growth) {
    if (interrupted() || !runsLeft()) break;
    length *= 2.0;
  }

  // Whole runs at shrinking lengths first, then compaction of the best
  // layout for the rest of the time (or of the runs).
  const bool compacting = settings.compaction && Compactable(problem);
  // Reads the clock once, as the time limit's own test does.
  const auto wholeRunsGoOn = [&]() {
    const double now = elapsed();
    if (now >= settings.timeLimit) return false;
    if (!compacting) return true;
    if (settings.maxRuns > 0) return runs < settings.maxRuns * kWholeRunShare;
    return now < settings.timeLimit * kWholeRunShare;
  };
  const auto roomToWin = [&]() { return bestLength - areaBound > kSmallestStep * bestLength; };
  if (best) {
    const auto halfWayToBound = [&]() { return 0.5 * (1.0 - areaBound / bestLength); };
    double step = halfWayToBound();
    // Stops when the area bound leaves less than the smallest step to win.
    while (!interrupted() && runsLeft() && roomToWin() && wholeRunsGoOn()) {
      step = std::min(step, halfWayToBound());
      if (step < kSmallestStep) {
        seed = seed == std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::min()
                                                           : seed + 1;
        step = std::min(kRetryStep, halfWayToBound());
      }
      if (!trial(bestLength * (1.0 - step))) step *= 0.5;
    }
  }

  if (best && compacting) {
    // One ruin and recreate: the pieces `moved` placed again on the strip
    // cut to `length`. The layout is taken when the independent check passes
    // it at the exact geometry, not only the engine's raster, and it is no
    // longer than the best (a piece moved to an earlier gap without
    // shortening the strip opens room for the next moves).
    const auto attempt = [&](double within, const std::vector<size_t>& moved) {
      seed = seed == std::numeric_limits<int32_t>::max() ? 0 : seed + 1;
      RunSettings run;
      run.threads = settings.threads;
      run.interrupted = [&](const RunProgress&) { return interrupted(); };
      bool cutShort = false;
      run.stopWhen = [&]() { return cutShort = cutShort || timeUp(); };
      std::optional<Layout> merged = Recreate(problem, strip, *best, within, moved, seed, run);
      ++runs;
      StripTrial told;
      told.run = runs;
      told.length = within;
      told.seed = seed;
      told.moved = static_cast<int32_t>(moved.size());
      told.cutShort = cutShort;
      if (merged &&
          check::CheckLayout(merged->sheets, CheckOptionsOf(problem, merged->parameters)).empty()) {
        told.complete = true;
        told.usedLength = UsedLength(*merged, strip.minX);
        if (told.usedLength <= bestLength) {
          told.best = told.usedLength < bestLength;
          bestLength = told.usedLength;
          best = std::move(*merged);
        }
      }
      if (settings.onTrial) settings.onTrial(told);
      return told.best;
    };
    const auto going = [&]() { return !interrupted() && !timeUp() && runsLeft() && roomToWin(); };

    std::mt19937 random(static_cast<uint32_t>(seed));
    double step = kCompactionStep;
    int32_t failures = 0;
    while (going()) {
      const double shorter = bestLength * (1.0 - step);
      // Each failure takes out another set: more of the pieces at the end,
      // and others from anywhere to open room.
      const size_t band = 1 + static_cast<size_t>(failures % 4);
      const size_t scattered = 1 + static_cast<size_t>(failures % 3);
      if (attempt(shorter, PiecesToMove(*best, strip, shorter, band, scattered, random))) {
        failures = 0;
        continue;
      }
      if (++failures % kFailuresPerStep == 0) {
        step = step * 0.5 < kSmallestStep ? kCompactionStep : step * 0.5;
      }
      if (failures % kFailuresPerSweep != 0) continue;
      // A sweep: each piece in turn, the furthest first, placed again alone
      // at the strip's current length, so that it slides into the earliest
      // gap that holds it and leaves its place free.
      std::vector<int32_t> sweep;
      for (const size_t i :
           PiecesToMove(*best, strip, bestLength, best->sheets[0].pieces.size(), 0, random)) {
        sweep.push_back(best->sheets[0].pieces[i].partIndex);
      }
      std::sort(sweep.begin(), sweep.end(),
                [&](int32_t a, int32_t b) { return ReachOf(*best, a) > ReachOf(*best, b); });
      for (const int32_t part : sweep) {
        if (!going()) break;
        const std::vector<check::PlacedPiece>& pieces = best->sheets[0].pieces;
        const auto at = std::find_if(pieces.begin(), pieces.end(),
                                     [&](const auto& piece) { return piece.partIndex == part; });
        if (at != pieces.end()) attempt(bestLength, {static_cast<size_t>(at - pieces.begin())});
      }
    }
  }

  StripResult result;
  result.complete = best.has_value();
  result.interrupted = stopAsked;
  result.layout = Finished(best ? std::move(*best) : std::move(fullest), strip, runs, elapsed());
  result.layout.stopped = result.interrupted;
  return result;
}

void UseStripSettings(Problem& problem, const Strip& strip, bool compaction) {
  problem.parameters.corner = 0;
  problem.parameters.direction = 1;
  if (!problem.parameters.level) problem.parameters.level = kDefaultStripLevel;
  if (!problem.parameters.resolution)
    problem.parameters.resolution = strip.height / kStripsPerHeight;
  if (compaction && !problem.parameters.improve) {
    problem.parameters.improve = kDefaultStripImprovement;
  }
}

std::vector<std::string> StripWarnings(const Problem& problem, const StripResult& result) {
  std::vector<std::string> warnings = RunWarnings(problem, WithOpenEnd(result.layout, problem));
  if (!result.complete) {
    warnings.push_back("no run placed every part; this layout places " +
                       std::to_string(result.layout.placedParts) + " of " +
                       std::to_string(result.layout.parts));
  }
  return warnings;
}

}  // namespace varnest::cli
