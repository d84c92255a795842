#pragma once
// The engine fuzzer's body, shared by the libFuzzer target and the plain
// corpus runner: decode the bytes, define the problem through the engine's
// calls, run it, read every result inside OnFinish, and judge a sound case.
//
// The judgement of a sound case (its oracle) asks the independent check
// whether every piece lies inside its sheet and off its defects, overlaps no
// other piece except inside a usable hole, and keeps the cutter's gaps; it
// also requires every placed outline to be its part's definition turned by
// an allowed angle, mirrored only where allowed, and moved; every part and
// stock to be used at most once; the utilisation to be the placed net area
// over the sheet's net area; result queries not to answer during the search;
// and, when asked, a second run on the same engine to give the same layout
// bit for bit. Any failure is printed with the problem and aborts, so that
// libFuzzer keeps the input. A hostile case must merely not crash, hang, leak
// or trip a sanitizer, and leave the engine idle.

#include <cstdint>
#include <span>

#include "tests/fuzz/engine_case.h"

namespace varnest::fuzz {

void RunEngineCase(const TEngineCase& engineCase);

inline void FuzzEngine(std::span<const uint8_t> bytes) { RunEngineCase(DecodeEngineCase(bytes)); }

}  // namespace varnest::fuzz
