#pragma once
// What keeps a problem from nesting as its user means, found before and
// after the run: parts and sheets that the engine leaves out, with the
// reason; arcs whose centres do not lie where their ends say; and runs the
// engine refuses as too large, with the setting at fault and a value that
// fits.

#include <string>
#include <vector>

#include "cli/layout.h"
#include "cli/problem.h"

namespace varnest::cli {

// One line per part or stock entry that cannot be nested and why, per arc
// whose centre is not on the perpendicular bisector of its ends, and per
// setting that leaves nothing to nest.
std::vector<std::string> ShapeWarnings(const Problem& problem);

// A warning when the run's raster will be large enough to make it slow,
// with a resolution that keeps it small; nothing otherwise.
std::vector<std::string> RunSizeWarnings(const Problem& problem);

// What a user hears before a run: ShapeWarnings, then RunSizeWarnings.
std::vector<std::string> ProblemWarnings(const Problem& problem);
// What a user hears after a run: holes that cross their part's outline, the
// engine's input-check finding (unless the warnings before the run named
// it), an interrupted search, and every finding of the independent check
// with the run's gaps.
std::vector<std::string> RunWarnings(const Problem& problem, const Layout& layout);
// The engine's input-check finding of a run in words.
std::string InputCheckWarning(const Layout& layout);

// After a run the engine refused as too large for its memory limits: throws
// InputError naming the file, the setting at fault and a value that fits.
// Does nothing for any other run.
void RefuseTooLargeRun(const Problem& problem, const Layout& layout, const std::string& file);

}  // namespace varnest::cli
