#pragma once
// The engine fuzzer's input: a nesting problem and what the host does around
// the run, decoded from bytes.
//
// Most byte strings decode to a sound problem: finite coordinates on a grid
// of 2^-shift units, one to three stocks, a few parts with arcs, circles and
// holes, levels 1 to 3 and a raster of at most kMostStrips strips, so that
// the search really runs and its layout can be judged. Only when the first
// byte says so (its two low bits set) does every number become open to
// hostile values (NaN, infinities, 1e308, subnormals, negative and huge
// counts), and the host to extra definition calls out of protocol and to
// callbacks that meddle with the run.
//
// The layout of the bytes (each field as TByteReader reads it; past the end
// everything reads as zero):
//
//   flags       byte: bits 0 and 1 both set: hostile; bit 2: a sound case is
//               run twice on the same engine and must give the same layout
//   grid        byte: shift = byte % 13; coordinates are int16 x 2^-shift,
//               lengths uint16 x 2^-shift
//   parameters  level (1 + byte % 3), seed (int16), corner (byte % 4),
//               direction (byte % 2), cutter type (byte % 2), rotation centre
//               (byte % 3), precision (kPrecisions[byte % 8]), cutter
//               diameter (byte < 160: 0, else a length), resolution (word a,
//               byte b: (a x 2^-shift) / (b + 1), a = 0 read as 1)
//   stocks      count (1 + byte % 3), then per stock: shape, margin (byte <
//               128: 0, else a length), priority (byte % 4), quantity (1 +
//               byte % 2), defects (byte % 5, each a shape)
//   parts       count (1 + byte % 6), then per part: shape, holes (byte % 3,
//               each a shape and a byte whose bit 0 lets parts nest inside),
//               rotation step (kSteps[byte % 8]), mirror (byte bit 0),
//               priority (byte % 4), quantity (1 + byte % 8, or 9 to 40 from
//               byte 224 on), rotation centre
//               (two coordinates)
//   shape       kind byte % 4:
//               0 rectangle: corner (two coordinates), width and height
//               1 polygon: vertex count (1 + byte), the vertices (two
//                 coordinates each), then one byte per edge: below 160
//                 straight; else an arc, clockwise when bit 0 is set, whose
//                 centre follows as two coordinates, or, when bit 1 is set,
//                 lies on the edge's bisector at the sweep given by one more
//                 byte
//               2 circle: centre (two coordinates), radius (a length)
//               3 star about a centre (two coordinates) of 3 + byte % 14
//                 vertices and a radius (a length); a byte with bit 0 set
//                 makes it regular, else each vertex has an angle byte and a
//                 radius byte; then one byte per edge as for a polygon's
//                 bisector arcs
//
// A hostile case reads one tag byte before every number: below 128 the
// number's sound form follows, 128 to 191 pick kHostileReals, 192 and up
// take eight raw bytes; before every count or integer parameter, below 160
// the sound form follows, 160 to 223 pick kHostileInts, 224 and up take a raw
// int32. After the parts it reads extra definition calls and the meddling of
// the callbacks (see TMeddling).
//
// The encoder writes a sound case exactly when every number lies on its grid,
// and a hostile case always exactly (through raw numbers where needed); the
// seed tool checks that each seed decodes to what it was written from.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/problem.h"

namespace varnest::fuzz {

// The raster of a sound case is at most this many strips high and wide: a
// run then takes milliseconds.
inline constexpr double kMostStrips = 4096.0;
// Part copies of a sound case; the demo problem has 80.
inline constexpr int32_t kMostSoundCopies = 100;
// Part copies of a hostile case: enough to reach the population limit.
inline constexpr int32_t kMostHostileCopies = 30000;
// Counts above the engine's limit are kept (the engine must ignore them);
// counts it accepts are held to this, so that a fuzzing process never needs
// gigabytes for a definition that is merely large.
inline constexpr int32_t kMostHostileCount = 100000;
// A hostile run is asked to stop after this many evaluations: its level may
// be 100000.
inline constexpr int32_t kHostileEvaluations = 300;

// One definition call (or setter) beyond the problem's own; see TCallKind.
enum class TCallKind : uint8_t {
  kSetPart,
  kSetPartVertex,
  kSetPartArc,
  kSetPartHole,
  kSetPartHoleVertex,
  kSetPartHoleArc,
  kSetStock,
  kSetStockVertex,
  kSetStockArc,
  kSetStockHole,
  kSetStockHoleVertex,
  kSetStockHoleArc,
  kNumberOfParts,
  kNumberOfStocks,
  kSetter,  // SetterOf picks the parameter, ints[1] or reals[0] is its value
  kCount,
};

enum TSetter : int32_t {
  kSetCutter,  // reals[0]
  kSetResolution,
  kSetPrecision,
  kSetRotationCenter,  // ints[1]
  kSetCutterType,
  kSetSeed,
  kSetLevel,
  kSetCorner,
  kSetDirection,
  kSetters,
};

struct TExtraCall {
  TCallKind kind = TCallKind::kSetPart;
  int32_t ints[8] = {};
  double reals[6] = {};
};

// The parameter a kSetter call sets; -1 for other calls.
inline int32_t SetterOf(const TExtraCall& call) {
  if (call.kind != TCallKind::kSetter) return -1;
  return ((call.ints[0] % kSetters) + kSetters) % kSetters;
}

// What a hostile host does from its callbacks besides reading the results.
struct TMeddling {
  // From OnSearchStart, and from OnIteration at evaluation `atIteration`:
  // definition calls, setters, Execute and result queries, all of which the
  // engine must ignore or answer harmlessly.
  bool meddleDuringSearch = false;
  // Throws from OnSearchStart (atIteration 0) or from OnIteration.
  bool throwFromCallback = false;
  // Asks the search to stop at evaluation `atIteration`.
  bool stopEarly = false;
  // From OnFinish: Execute, then new counts, then every result query again.
  bool redefineInFinish = false;
  // Defines the problem again and runs it a second time on the same engine.
  bool runTwice = false;
  int32_t atIteration = 0;
};

struct TEngineCase {
  bool hostile = false;
  bool rerun = false;  // a sound case run twice on one engine
  int32_t gridShift = 0;
  cli::Problem problem;  // every parameter set
  std::vector<TExtraCall> calls;
  TMeddling meddling;
};

// Every byte string decodes to a case.
TEngineCase DecodeEngineCase(std::span<const uint8_t> bytes);

// Throws std::invalid_argument when a sound case has a number off its grid,
// a count or parameter outside the sound ranges, or more than the sound
// copies.
std::vector<uint8_t> EncodeEngineCase(const TEngineCase& engineCase);

// The problem with every coordinate and length rounded to the grid of
// 2^-shift units (for seeds made from shapes with irrational coordinates).
cli::Problem OnGrid(cli::Problem problem, int32_t shift);

inline constexpr double kPrecisions[8] = {1e-6, 1e-6, 1e-6, 1e-6, 1e-7, 1e-5, 1e-4, 1e-8};
inline constexpr double kSteps[8] = {0.0, 90.0, 180.0, 45.0, 0.0, 90.0, 120.0, 360.0};

}  // namespace varnest::fuzz
