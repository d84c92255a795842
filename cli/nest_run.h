#pragma once
// One engine run of a problem, from definition to the collected layout. The
// `nest` command is this plus files; `strip` calls it once per trial length;
// the Python module calls it for `varnest.nest`.

#include <cstdint>
#include <functional>

#include "cli/layout.h"
#include "cli/problem.h"

namespace varnest::cli {

// Where a search stands after an evaluated layout.
struct RunProgress {
  int64_t evaluated = 0;  // layouts evaluated so far, this one included
  int32_t sheet = 0;      // the sheet being filled: the sheets before it are committed
  double seconds = 0.0;   // since the search started
};

struct RunSettings {
  bool progress = false;  // draw the progress line on standard error
  // Threads that decode layouts side by side; the layout is the same for any
  // count.
  int32_t threads = 1;
  // Seconds for the search, from its start; 0 for none. The layout records
  // the limit and whether it stopped the search.
  double timeLimit = 0.0;
  // Both are asked after every evaluated layout (and once as the search
  // starts); true ends the search after that layout and keeps the best one
  // found so far. `stopWhen` is the caller's own reason (strip packing's
  // clock) and leaves the layout as it is; `interrupted` is the user's
  // (Ctrl-C, a host's progress callback), and the layout says `stopped`.
  // Either may throw: the exception leaves the run, which releases
  // everything. The engine itself never reads a clock or a signal.
  std::function<bool()> stopWhen;
  std::function<bool(const RunProgress&)> interrupted;
};

// Runs the engine on the problem with its parameters.
Layout RunProblem(const Problem& problem, const RunSettings& settings);

// The machine's cores, or 1 where that is not known.
int32_t DefaultThreads();

}  // namespace varnest::cli
