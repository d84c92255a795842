// libFuzzer entry for the problem-file reader: see reader_target.h.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/reader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnest::fuzz::FuzzReader({data, size});
  return 0;
}
