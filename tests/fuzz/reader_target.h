#pragma once
// The problem-file reader's fuzzer body, shared by the libFuzzer target and
// the plain corpus runner. Any bytes must give a problem or an InputError,
// never another exception or a crash; and a problem that was read must write
// out as a file that reads back as the same problem, so that what
// `varnest demo-problem` and the layouts write can always be read again.
// A failure is printed and aborts, so that libFuzzer keeps the input.

#include <cstdint>
#include <span>

namespace varnest::fuzz {

void FuzzReader(std::span<const uint8_t> bytes);

}  // namespace varnest::fuzz
