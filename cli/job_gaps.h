#pragma once
// Spacing and margin, the gaps a shop asks for, laid onto the engine's
// cutter and onto the sheets and holes the engine is given.
//
// The engine grows every part by its cutter diameter d (cutter type 0) and
// lets grown parts touch: parts keep 2d apart, and d from the sheet's edge,
// its defects and the edge of a usable hole they sit in. With spacing s and
// margin m a run takes d = s / 2, and the shapes it hands the engine are
// moved so that every gap comes out as asked:
//  - the sheet's outline is offset inward by m - d, and its defects outward
//    by m - d; a circle sheet takes the difference into its margin;
//  - a margin below d is kept as d: the reverse moves, growing the sheet and
//    shrinking its defects, would close narrow slots of the sheet and drop
//    thin defects, and parts would reach into them;
//  - a usable part hole is offset inward by d, so that a part in it keeps 2d
//    from its host as from any other part (a hole that vanishes is no longer
//    usable).
// Arcs stay arcs. The layout reports the sheets and holes as they were
// given, moved with the pieces.

#include "check/clearance.h"
#include "cli/layout.h"
#include "cli/problem.h"

namespace varnest::cli {

// The problem as the engine gets it; the problem itself when it has neither
// spacing nor margin.
Problem WithJobGaps(const Problem& problem);

// Puts back into a layout of the engine's problem (WithJobGaps) the sheets
// and part holes of the problem as given.
void RestoreJobShapes(Layout& layout, const Problem& problem);

// The gaps a layout made with this spacing and margin keeps.
check::Clearances JobClearances(double spacing, double margin);

}  // namespace varnest::cli
