#pragma once
// Compaction of a complete strip layout by ruin and recreate: a few pieces
// are taken out, every other piece stays where it is and becomes a defect of
// a strip cut shorter, and the engine places the pieces taken out into what
// is left. When all of them fit, the layout is as short as that strip, with
// every piece placed and valid by the engine's own rules (it never places on
// a defect). Pieces reaching beyond the shorter strip must move; the others
// taken out with them (those nearest its end, and a few drawn at random
// from anywhere) open the room they may move into.
//
// The engine's search only ever sees whole problems, so this needs nothing
// of it but defects; it works for parts of any shape, arcs and holes
// included. Parts with gaps between them (a cutter, spacing or margins) are
// not compacted: a kept piece made a defect would be kept at the margin from
// the others, not at the spacing.

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "cli/layout.h"
#include "cli/nest_run.h"
#include "cli/problem.h"
#include "cli/strip_search.h"

namespace varnest::cli {

// Whether the problem's parts may be compacted (no gaps between them).
bool Compactable(const Problem& problem);

// The pieces of the layout's one sheet to take out for a strip of `length`:
// every piece that reaches beyond it, then the `band` pieces that reach
// furthest among the rest, then `scattered` others drawn with `random`.
// Indices into the sheet's pieces, ascending.
std::vector<size_t> PiecesToMove(const Layout& layout, const Strip& strip, double length,
                                 size_t band, size_t scattered, std::mt19937& random);

// Places the taken-out pieces again on the strip cut to `length`, the other
// pieces its defects, with the problem's parameters and `seed`. The merged
// layout when every piece found a place (its pieces: the kept ones in their
// order, then the moved ones), otherwise nothing.
std::optional<Layout> Recreate(const Problem& problem, const Strip& strip, const Layout& layout,
                               double length, const std::vector<size_t>& moved, int32_t seed,
                               const RunSettings& run);

}  // namespace varnest::cli
