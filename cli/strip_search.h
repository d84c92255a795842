#pragma once
// Strip packing: the shortest length of a strip of fixed height that holds
// every part. The engine has no notion of an open length, so the search runs
// it again and again on one rectangular stock of a trial length, packing
// along y first from the strip's start so that the pieces stay near x = 0,
// and keeps the shortest layout that places every part.
//
// The schedule shrinks the best complete length by a relative step: a trial
// at best x (1 - step) that places everything becomes the new best (its used
// length, which is usually shorter than the trial); one that does not halves
// the step. The first step is half the way to the area bound (the length at
// 100 % density), so the schedule starts as a bisection between the bound and
// the first layout. A step below a thousandth of the length has nothing left
// to win at this seed; the search then moves to the next seed and tries a
// one-per-cent step again, because another seed packs differently and may
// fit where this one did not.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/layout.h"
#include "cli/nest_run.h"
#include "cli/problem.h"

namespace varnest::cli {

// The strip of a problem: its only stock, an axis-parallel rectangle without
// holes whose x extent is a length that is known to hold every part.
struct Strip {
  double minX = 0.0;
  double minY = 0.0;
  double height = 0.0;
  double startLength = 0.0;
};

// Throws InputError (naming `file` and /stocks) unless the problem has
// exactly one stock and it is such a rectangle.
Strip StripOf(const Problem& problem, const std::string& file);

// The engine's level for every trial when neither the problem nor --level
// sets one. The engine's fitness is the placed area, so a stock that holds
// everything easily ends its search at once whatever the level; only trials
// near the shortest length need the search, and at level 1 or 10 it finds
// nothing there. 100 is a trade: a minute holds thirty to four hundred
// trials of an ESICUP instance, and higher levels did not reach shorter
// strips in the same time.
inline constexpr int32_t kDefaultStripLevel = 100;
// Seconds for the whole search when the caller gives none.
inline constexpr double kDefaultStripTimeLimit = 60.0;
// Improvement moves of every run when compacting and the problem sets none:
// a run's moves pull its pieces towards the strip's start, which shortens
// its layout before the schedule does. On four ESICUP instances (30 s, one
// thread) 300 to 3000 moves gained 1 to 4 points of density over none, with
// no clear winner among them.
inline constexpr int32_t kDefaultStripImprovement = 1000;
// Packs along y from the strip's start, which keeps the used length short,
// and gives the level and raster of strip packing to a problem that sets
// neither, and the improvement moves to one that sets none when compacting.
void UseStripSettings(Problem& problem, const Strip& strip, bool compaction = true);

// The strip's rectangle cut to `length`.
check::Shape StripRectangle(const Strip& strip, double length);
// The problem with its stock cut to `length`, everything else the same.
Problem WithStripLength(const Problem& problem, const Strip& strip, double length);

// The largest x that a placed piece reaches (arcs and circles included),
// from `minX`; 0 for a layout without pieces.
double UsedLength(const Layout& layout, double minX);
// The placed pieces' net area: outlines less their holes.
double PlacedArea(const Layout& layout);
// The net area of every part copy of the problem.
double PartArea(const Problem& problem);

struct StripTrial {
  int32_t run = 0;  // from 1
  double length = 0.0;
  int32_t seed = 0;
  bool complete = false;
  double usedLength = 0.0;  // of a complete trial
  bool best = false;        // it shortened the best layout
  bool cutShort = false;    // the time limit stopped it
  int32_t moved = 0;        // compaction: the pieces taken out and placed again
};

struct StripSettings {
  double timeLimit = 60.0;  // seconds, from the start of the search
  int32_t maxRuns = 0;      // 0: as many as the time allows
  // After 40 % of the time (or of the runs) in whole runs, the rest goes to
  // compacting the best layout (strip_compaction.h), for parts without gaps
  // between them.
  bool compaction = true;
  // Seconds since the search started: the command's clock.
  std::function<double()> elapsed;
  bool progress = false;  // the engine's progress line during each run
  int32_t threads = 1;    // of every run
  // Told about every finished run (for the command's trial lines).
  std::function<void(const StripTrial&)> onTrial;
  // The user's request to end the series (Ctrl-C), asked during every run
  // and between runs; the layout then says `stopped`.
  std::function<bool()> interrupted;
};

struct StripResult {
  Layout layout;             // the shortest complete layout, with its strip summary
  bool complete = false;     // false: no run placed every part; `layout` placed the most
  bool interrupted = false;  // the user ended the search
};

// Runs the search. The first run, at the start length, is never cut short by
// the time limit, so there is a layout to report however short the limit;
// every later run is stopped when the limit passes (its best layout so far
// still counts when it places every part), and none starts after it. A run
// that does not place every part at the start length is retried at twice
// the length, twice at most. The reported layout's sheet is drawn as the
// strip cut at the used length, and its utilisation is the density.
StripResult SearchStrip(const Problem& problem, const Strip& strip, const StripSettings& settings);

// The warnings after a search: RunWarnings of its layout, whose cut end the
// check does not take for a stock edge, and whether no run placed every part.
std::vector<std::string> StripWarnings(const Problem& problem, const StripResult& result);

}  // namespace varnest::cli
