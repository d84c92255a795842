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

// After a run the engine refused as too large for its memory limits: throws
// InputError naming the file, the setting at fault and a value that fits.
// Does nothing for any other run.
void RefuseTooLargeRun(const Problem& problem, const Layout& layout, const std::string& file);

}  // namespace varnest::cli
