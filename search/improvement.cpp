#include "varnest/search/improvement.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "varnest/geometry/fuzzy.h"
#include "varnest/geometry/random.h"
#include "varnest/search/genetic_search.h"
#include "varnest/search/placement.h"
#include "varnest/search/placement_rule.h"

namespace varnest {

namespace {

// How many moves back late acceptance compares with.
constexpr size_t kHistory = 50;

// What a layout is judged by, in this order: the placed area of each
// priority group (the first group first; more is better), then the highest
// line a piece reaches, then the area-weighted mean line (lower is better).
struct TLayoutScore {
  std::vector<double> GroupAreas;
  int32_t Top = 0;
  double MeanLine = 0.0;
};

bool NotWorse(const TLayoutScore& a, const TLayoutScore& b, double precision) {
  for (size_t g = 0; g < a.GroupAreas.size(); ++g) {
    const int c = CompareAreas(a.GroupAreas[g], b.GroupAreas[g], precision);
    if (c != 0) return c > 0;
  }
  if (a.Top != b.Top) return a.Top < b.Top;
  return a.MeanLine <= b.MeanLine;
}

// Draws below n (n > 0) from the engine's generator; 15 bits per draw are
// plenty for the few dozen pieces of a layout, and two draws serve the rest.
int32_t Below(TRandomSource& random, int32_t n) {
  const int32_t draw = random.NextRandom() * (TRandomSource::kMaxDraw + 1) + random.NextRandom();
  return draw % n;
}

template <typename T>
void Shuffle(std::vector<T>& items, TRandomSource& random) {
  for (size_t i = items.size(); i > 1; --i) {
    std::swap(items[i - 1], items[static_cast<size_t>(Below(random, static_cast<int32_t>(i)))]);
  }
}

class TImprover {
 public:
  TImprover(TSearchContext& context, const stock2d_any& stock, int32_t r)
      : FContext(context), FStock(stock) {
    // A source of its own, so the improvement does not shift the draws of
    // the search of the next stock.
    FRandom.SeedRandom(static_cast<uint32_t>(context.FRandomSeed) * 2654435761u +
                       static_cast<uint32_t>(r) + 1u);
    const std::vector<int32_t>& candidates = context.FCandidates.FIndices;
    FGroupOf.assign(context.FParts.size(), -1);
    int32_t group = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
      while (group + 1 < context.NumberOfGroups() &&
             static_cast<int32_t>(i) > context.FGroupEnds[static_cast<size_t>(group)]) {
        ++group;
      }
      FGroupOf[static_cast<size_t>(candidates[i])] = group;
    }
    FNumberOfGroups = std::max(context.NumberOfGroups(), 1);
  }

  void Improve(int32_t moves, TSearchLayout& layout) {
    if (layout.FSpots.size() < static_cast<size_t>(layout.FNumberOfPlacedPieces)) return;
    const double precision = FContext.FSettings.Precision;
    // On the only stock, more area from fewer parts is no gain to a user who
    // needs them all: its layout never places fewer parts than its search
    // did. With more stocks the parts left go to the next ones, where
    // trading many small parts for a large one is what makes room; the run
    // then answers for the count as a whole (RunImprovedSearch).
    const int32_t floor = FContext.FStockOrder.size() <= 1 ? layout.FNumberOfPlacedPieces : 0;
    TSearchLayout current = layout;
    TLayoutScore score = Score(current);
    TLayoutScore best = score;
    // Late acceptance: a move is also kept when it is no worse than the
    // layout of kHistory moves before, so the walk can cross a ridge that
    // plain descent would stop at; the best layout seen is what is returned.
    std::vector<TLayoutScore> history(kHistory, score);
    for (int32_t move = 0; move < moves; ++move) {
      FContext.CallOnIteration();
      if (FContext.FStopRequested != 0) break;
      Recreate(current, Ruin(current), FTrial);
      const TLayoutScore trial = Score(FTrial);
      TLayoutScore& past = history[static_cast<size_t>(move) % kHistory];
      const bool keepsEveryPart = FTrial.FNumberOfPlacedPieces >= floor;
      if (keepsEveryPart &&
          (NotWorse(trial, score, precision) || NotWorse(trial, past, precision))) {
        std::swap(current, FTrial);
        score = trial;
        if (NotWorse(score, best, precision)) {
          best = score;
          layout = current;
        }
      }
      if (NotWorse(score, past, precision)) past = score;
    }
  }

 private:
  const part2d_any& Part(int32_t index) const {
    return FContext.FParts[static_cast<size_t>(index)];
  }

  // The fitting grid of a placed piece.
  const TGrid* GridOf(const part2d_any& part, const TGridSpot& spot) const {
    return FittingGrid(FContext, part.FOrientations[static_cast<size_t>(spot.Orientation)]);
  }

  TLayoutScore Score(const TSearchLayout& layout) const {
    TLayoutScore score;
    score.GroupAreas.assign(static_cast<size_t>(FNumberOfGroups), 0.0);
    double weighted = 0.0;
    double area = 0.0;
    for (int32_t i = 0; i < layout.FNumberOfPlacedPieces; ++i) {
      const TPiece_any& piece = layout.FPieces[static_cast<size_t>(i)];
      const part2d_any& part = Part(piece.FPartIndex);
      const int32_t group = FGroupOf[static_cast<size_t>(piece.FPartIndex)];
      score.GroupAreas[static_cast<size_t>(std::max(group, 0))] += part.FNetArea;
      const TGridSpot& spot = layout.FSpots[static_cast<size_t>(i)];
      const TGrid* grid = GridOf(part, spot);
      const int32_t lines = grid != nullptr ? grid->FNumberOfLines : 0;
      score.Top = std::max(score.Top, spot.Line + lines);
      weighted += part.FNetArea * (spot.Line + 0.5 * lines);
      area += part.FNetArea;
    }
    score.MeanLine = area > 0.0 ? weighted / area : 0.0;
    return score;
  }

  // The pieces a move takes out: one drawn at random and those nearest to
  // it, so that the hole they leave is one region the others can be
  // rearranged into.
  std::vector<uint8_t> Ruin(const TSearchLayout& layout) {
    const int32_t n = layout.FNumberOfPlacedPieces;
    std::vector<uint8_t> removed(static_cast<size_t>(n), 0);
    if (n == 0) return removed;
    const int32_t count = 1 + Below(FRandom, std::min(n, std::max(kPiecesRemovedPerMove, n / 3)));
    const double lineLength = FContext.FSettings.Resolution * FContext.FSettings.Scale;
    std::vector<std::pair<double, double>> centres(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      const TGridSpot& spot = layout.FSpots[static_cast<size_t>(i)];
      const TGrid* grid = GridOf(Part(layout.FPieces[static_cast<size_t>(i)].FPartIndex), spot);
      const double width = grid != nullptr ? grid->FScaledWidth : 0.0;
      const double lines = grid != nullptr ? grid->FNumberOfLines : 0.0;
      centres[static_cast<size_t>(i)] = {spot.X + 0.5 * width,
                                         (spot.Line + 0.5 * lines) * lineLength};
    }
    const std::pair<double, double> seed = centres[static_cast<size_t>(Below(FRandom, n))];
    std::vector<int32_t> byDistance(static_cast<size_t>(n));
    std::iota(byDistance.begin(), byDistance.end(), 0);
    const auto distance = [&](int32_t i) {
      const double dx = centres[static_cast<size_t>(i)].first - seed.first;
      const double dy = centres[static_cast<size_t>(i)].second - seed.second;
      return dx * dx + dy * dy;
    };
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [&](int32_t a, int32_t b) { return distance(a) < distance(b); });
    for (int32_t k = 0; k < count; ++k) {
      removed[static_cast<size_t>(byDistance[static_cast<size_t>(k)])] = 1;
    }
    return removed;
  }

  // Rebuilds the layout without the removed pieces, then places them and
  // every candidate still unplaced.
  void Recreate(const TSearchLayout& layout, const std::vector<uint8_t>& removed,
                TSearchLayout& trial) {
    trial.ClearPlacements();
    BeginStockLayout(FContext, FStock);
    // Each stamp would bring the widest gap of every strip it touches up to
    // date, once per piece laid again; the gaps are computed once instead,
    // when all of them lie (a stamp leaves a grid without gaps alone).
    FContext.FStockGrid.FWidestGaps.clear();
    std::vector<uint8_t> onLayout(FContext.FParts.size(), 0);
    std::vector<int32_t> removedParts;
    for (int32_t i = 0; i < layout.FNumberOfPlacedPieces; ++i) {
      const int32_t partIndex = layout.FPieces[static_cast<size_t>(i)].FPartIndex;
      onLayout[static_cast<size_t>(partIndex)] = 1;
      if (removed[static_cast<size_t>(i)] != 0) {
        removedParts.push_back(partIndex);
      } else {
        PlaceAtSpot(FContext, Part(partIndex), partIndex, layout.FSpots[static_cast<size_t>(i)],
                    trial);
      }
    }
    FContext.FStockGrid.ComputeGaps();
    std::vector<int32_t> unplaced;
    for (const int32_t partIndex : FContext.FCandidates.FIndices) {
      if (onLayout[static_cast<size_t>(partIndex)] == 0) unplaced.push_back(partIndex);
    }

    // The order of insertion: all by falling area; the pieces taken out first,
    // in a random order, then the unplaced parts by falling area; those parts
    // first, then the pieces taken out; or all at random. Priority groups
    // always in turn.
    const auto byArea = [&](std::vector<int32_t>& parts) {
      std::stable_sort(parts.begin(), parts.end(),
                       [&](int32_t a, int32_t b) { return Part(a).FArea > Part(b).FArea; });
    };
    std::vector<int32_t> order;
    switch (Below(FRandom, 4)) {
      case 0:
        order = removedParts;
        order.insert(order.end(), unplaced.begin(), unplaced.end());
        byArea(order);
        break;
      case 1:
        Shuffle(removedParts, FRandom);
        byArea(unplaced);
        order = removedParts;
        order.insert(order.end(), unplaced.begin(), unplaced.end());
        break;
      case 2:
        byArea(unplaced);
        Shuffle(removedParts, FRandom);
        order = unplaced;
        order.insert(order.end(), removedParts.begin(), removedParts.end());
        break;
      default:
        order = removedParts;
        order.insert(order.end(), unplaced.begin(), unplaced.end());
        Shuffle(order, FRandom);
        break;
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return FGroupOf[static_cast<size_t>(a)] < FGroupOf[static_cast<size_t>(b)];
    });

    const uint8_t rule = Below(FRandom, 2) == 0 ? kLowestBase : kLowestTop;
    FContext.FPlacementPass = 1;
    // A part that failed stays failed for every part with the same
    // orientation grids: the working grid only fills up.
    std::vector<const part2d_any*> failed;
    for (const int32_t partIndex : order) {
      const part2d_any& part = Part(partIndex);
      if (std::any_of(failed.begin(), failed.end(),
                      [&](const part2d_any* other) { return SameGrids(*other, part); })) {
        continue;
      }
      if (!PlacePart(FContext, part, partIndex, AllOrientations(part), rule, trial)) {
        failed.push_back(&part);
      }
    }
  }

  static bool SameGrids(const part2d_any& a, const part2d_any& b) {
    if (a.FShapeType != b.FShapeType || a.FOrientations.size() != b.FOrientations.size()) {
      return false;
    }
    for (size_t i = 0; i < a.FOrientations.size(); ++i) {
      if (a.FOrientations[i].GridIndex != b.FOrientations[i].GridIndex) return false;
    }
    return true;
  }

  // Every filled orientation of the part is tried in one pass.
  std::span<const uint8_t> AllOrientations(const part2d_any& part) {
    const size_t filled = static_cast<size_t>(
        std::clamp(part.FNumberOfOrientations, 0, static_cast<int32_t>(part.FOrientations.size())));
    FMask.assign(filled, 1);
    return FMask;
  }

  TSearchContext& FContext;
  const stock2d_any& FStock;
  TRandomSource FRandom;
  std::vector<int32_t> FGroupOf;  // per part index: its priority group
  int32_t FNumberOfGroups = 1;
  TSearchLayout FTrial;
  std::vector<uint8_t> FMask;
};

}  // namespace

void RunImprovedSearch(TSearchContext& context) {
  RunSearch(context);
  solutie& solution = context.FSolution;
  if (context.FSettings.ImprovementMoves <= 0 || context.FStopRequested != 0) return;
  // With a single stock the improved layout is the search's with at least
  // its parts; so is one that holds every part on one stock.
  if (context.FStockOrder.size() <= 1 ||
      (solution.FTotalNumberOfUtilizedDemandPieces == solution.FNumberOfParts &&
       solution.FLayouts.Count() <= 1)) {
    return;
  }
  solutie improved = solution;
  TRunSettings plainSettings = context.FSettings;
  plainSettings.ImprovementMoves = 0;
  TSearchContext plain(plainSettings, context.FParts, context.FPartOrder,
                       context.FPartEqualsPrevious, context.FStocks, context.FStockOrder,
                       context.FGrids, solution, context.FRandom, context.FRandomSeed,
                       context.FStopRequested, context.FSearchDone);
  plain.OnIteration = context.OnIteration;
  plain.OnIterationData = context.OnIterationData;
  solution.Reset();
  solution.FTotalNumberOfUtilizedDemandPieces = 0;
  RunSearch(plain);
  const auto better = [](const solutie& a, const solutie& b) {
    if (a.FTotalNumberOfUtilizedDemandPieces != b.FTotalNumberOfUtilizedDemandPieces) {
      return a.FTotalNumberOfUtilizedDemandPieces > b.FTotalNumberOfUtilizedDemandPieces;
    }
    return a.FLayouts.Count() < b.FLayouts.Count();
  };
  // A plain search cut short by a stop is no rival.
  if (context.FStopRequested != 0 || !better(solution, improved)) solution = std::move(improved);
}

void ImproveLayout(TSearchContext& context, const stock2d_any& stock, int32_t r, int32_t moves,
                   TSearchLayout& layout) {
  if (moves <= 0) return;
  TImprover improver(context, stock, r);
  improver.Improve(moves, layout);
}

}  // namespace varnest
