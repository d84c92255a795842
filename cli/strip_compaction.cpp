/*
 * Compacts a one-sheet strip layout by ruin and recreate. PiecesToMove chooses which pieces of the
 * best layout to take out, as ascending indices. Recreate then turns every other piece into a hole
 * of a stock cut to the trial length. It runs the engine on the taken-out parts alone and merges
 * the result back into the layout. Both functions read only the layout's first sheet.
 */
#include "cli/strip_compaction.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "check/flatten.h"

namespace varnest::cli {

bool Compactable(const Problem& problem) {
  const Parameters p = problem.parameters.Resolved();
  // Compaction is possible only when the resolved parameters use no job gaps and give no cutter
  // diameter, or a diameter of zero.
  return !p.UsesJobGaps() && p.cutterDiameter.value_or(0.0) == 0.0;
}

std::vector<size_t> PiecesToMove(const Layout& layout, const Strip& strip, double length,
                                 size_t band, size_t scattered, std::mt19937& random) {
  if (layout.sheets.empty()) return {};
  const std::vector<check::PlacedPiece>& pieces = layout.sheets[0].pieces;
  std::vector<double> reach(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) reach[i] = check::ExactMaxX(pieces[i].outline);
  std::vector<size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Furthest first; equal reaches in the sheet's order, so the choice is the
  // same on every machine.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return reach[a] > reach[b]; });
  std::vector<size_t> moved;
  size_t k = 0;
  while (k < order.size() && reach[order[k]] > strip.minX + length) moved.push_back(order[k++]);
  for (size_t b = 0; b < band && k < order.size(); ++b) moved.push_back(order[k++]);
  // The draws are raw 32-bit values of the generator, whose sequence the
  // standard fixes; a distribution's would differ between libraries.
  std::vector<size_t> rest(order.begin() + static_cast<std::ptrdiff_t>(k), order.end());
  for (size_t s = 0; s < scattered && !rest.empty(); ++s) {
    // Each pick is erased from rest, so no piece is drawn twice, and the loop ends early once rest
    // is empty.
    const size_t pick = static_cast<size_t>(random()) % rest.size();
    moved.push_back(rest[pick]);
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // Ascending order ties the trial's part i to moved[i], which the merge below relies on.
  std::sort(moved.begin(), moved.end());
  return moved;
}

std::optional<Layout> Recreate(const Problem& problem, const Strip& strip, const Layout& layout,
                               double length, const std::vector<size_t>& moved, int32_t seed,
                               const RunSettings& run) {
  if (layout.sheets.size() != 1 || moved.empty()) return std::nullopt;
  const std::vector<check::PlacedPiece>& pieces = layout.sheets[0].pieces;
  const std::vector<Copy> copies = ExpandParts(problem);

  Problem trial;
  trial.name = problem.name;
  trial.parameters = problem.parameters;
  trial.parameters.seed = seed;
  StockEntry stock;
  stock.shape = StripRectangle(strip, length);
  // Kept pieces become holes with their sheet index as id, so the engine cannot place anything on
  // them.
  std::vector<bool> isMoved(pieces.size(), false);
  for (const size_t m : moved) isMoved[m] = true;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (isMoved[i]) continue;
    check::Hole defect;
    defect.shape = pieces[i].outline;
    defect.id = static_cast<int32_t>(i);
    stock.holes.push_back(std::move(defect));
  }
  trial.stocks.push_back(std::move(stock));
  for (const size_t m : moved) {
    const size_t copy = static_cast<size_t>(pieces[m].partIndex);
    // A piece's partIndex is a copy index into ExpandParts; one out of range gives up the attempt.
    if (copy >= copies.size()) return std::nullopt;
    PartEntry part = problem.parts[copies[copy].entry];
    part.identity = Identity{};
    part.identity.id = pieces[m].partId;
    trial.parts.push_back(std::move(part));
  }

  Layout recreated = RunProblem(trial, run);
  // Every moved piece must be placed on the one stock, or the attempt yields nothing.
  if (recreated.placedParts != static_cast<int32_t>(moved.size()) || recreated.sheets.size() != 1) {
    return std::nullopt;
  }
  Layout merged = layout;
  std::vector<check::PlacedPiece>& placed = merged.sheets[0].pieces;
  placed.clear();
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!isMoved[i]) placed.push_back(pieces[i]);
  }
  for (check::PlacedPiece piece : recreated.sheets[0].pieces) {
    // Maps a trial part index back to the original copy: with moved {2, 5}, trial part 1 is
    // moved[1] = 5, so it takes pieces[5].partIndex.
    piece.partIndex = pieces[moved[static_cast<size_t>(piece.partIndex)]].partIndex;
    placed.push_back(std::move(piece));
  }
  merged.optimizationTime += recreated.optimizationTime;
  merged.stopped = merged.stopped || recreated.stopped;
  return merged;
}

}  // namespace varnest::cli
