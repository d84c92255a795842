// libFuzzer entry for the engine: see engine_target.h.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/engine_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnest::fuzz::FuzzEngine({data, size});
  return 0;
}
