#pragma once
// Improvement of a stock's layout after its search: ruin and recreate on the
// search's own grids.
//
// The genetic search never moves a piece once a decoding has placed it, and
// it ranks layouts by placed area alone. This phase takes the best layout of
// a stock and, move by move, takes out a few pieces that lie near each other,
// rebuilds the working grid from the stamps of the pieces that stay (so they
// keep their cells exactly), and places the pieces taken out together with
// every candidate still unplaced, by the same placement the search uses.
// Layouts are judged by their placed area (priority group by priority group,
// the first group first), then by how far they reach from the starting
// corner (the furthest line, then the area-weighted mean line). A move is
// kept when it is no worse than the current layout, or than the layout of 50
// moves before (late acceptance), and, on a problem's only stock, places no
// fewer parts than its search did; the best layout seen is the result. So
// the placed area never falls, and a layout that cannot place more drifts
// towards the starting corner, opening room at the far side for the parts
// still unplaced.
//
// Every move is drawn from a random source of its own, seeded by the run's
// seed and the stock's position, so the result depends on the seed, the
// problem and the number of moves alone: not on the thread count, and not on
// any clock.

#include <cstdint>

#include "varnest/model/stock.h"
#include "varnest/search/search_context.h"
#include "varnest/search/search_layout.h"

namespace varnest {

// A move takes out 1 to this many pieces, or up to a third of a layout of
// more than three times as many: a region large enough for one of the
// largest parts to take the place of several small ones.
inline constexpr int32_t kPiecesRemovedPerMove = 8;

// Improves the layout of the stock at position r of the stock order, which
// the context's candidates were selected for, by moves ruin-and-recreate
// moves (fewer when a stop is requested; the OnIteration callback runs once a
// move). The layout must have been laid out on this stock by PlacePart, so
// that its spots are known.
void ImproveLayout(TSearchContext& context, const stock2d_any& stock, int32_t r, int32_t moves,
                   TSearchLayout& layout);

// The whole search (RunSearch), with the run's improvement moves on every
// stock. The moves fill each stock by placed area, which can leave the later
// stocks a set of parts that needs one stock more than the search alone
// would have used. So unless
// the problem has one stock, the improved search placed every part on one
// stock, or it was stopped, the search runs once more without the moves, and the
// solution that places more parts, then uses fewer stocks, is kept (the
// improved one when they are equal). Without moves this is RunSearch.
void RunImprovedSearch(TSearchContext& context);

}  // namespace varnest
