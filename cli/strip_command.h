#pragma once
// `varnest strip INSTANCE [--time-limit S] [-o LAYOUT.json] [--svg LAYOUT.svg]
// [flags]`: the shortest strip that holds every part (strip_search.h), with
// the files and messages of `nest`.

#include <cstdint>

#include <CLI/CLI.hpp>

#include "cli/nest_command.h"
#include "cli/strip_search.h"

namespace varnest::cli {

struct StripOptions {
  NestOptions files;  // the instance, the outputs, -q and --progress
  double timeLimit = kDefaultStripTimeLimit;
  int32_t maxRuns = 0;   // 0: no limit but the time
  bool verbose = false;  // one line per engine run
  bool noCompaction = false;

  void AddTo(CLI::App& command);
};

int RunStripCommand(const StripOptions& options, const ParameterFlags& flags);

}  // namespace varnest::cli
