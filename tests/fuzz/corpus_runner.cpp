// Runs fuzz inputs without libFuzzer, as plain regression tests: every file
// given (or every file of every folder given) goes through the same body as
// the fuzzer's. A failure aborts, as it does under the fuzzer. `describe`
// prints what an engine input decodes to instead of running it.
//
//   varnest_fuzz_corpus engine|reader|describe PATH...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/problem_format.h"
#include "tests/fuzz/engine_target.h"
#include "tests/fuzz/reader_target.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; an unreadable file gives an empty vector, which the fuzz
// reader decodes as zeros.
std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes an engine input and prints its kind, the problem as written by WriteProblem, each extra
// call's kind and arguments, and the meddling flags, without running the engine.
void Describe(const std::vector<uint8_t>& bytes) {
  const varnest::fuzz::TEngineCase c = varnest::fuzz::DecodeEngineCase(bytes);
  // The grid spacing is 2 raised to minus gridShift, so shift 3 means coordinates in steps of
  // 0.125.
  std::printf("%s%s, grid 2^-%d\n", c.hostile ? "hostile" : "sound", c.rerun ? ", run twice" : "",
              c.gridShift);
  std::printf("%s\n", varnest::cli::WriteProblem(c.problem).dump().c_str());
  for (const varnest::fuzz::TExtraCall& call : c.calls) {
    std::printf("call %d:", static_cast<int>(call.kind));
    for (const int32_t value : call.ints) std::printf(" %d", value);
    for (const double value : call.reals) std::printf(" %.17g", value);
    std::printf("\n");
  }
  const varnest::fuzz::TMeddling& m = c.meddling;
  std::printf("meddling: during search %d, throw %d, stop %d, in finish %d, twice %d, at %d\n",
              m.meddleDuringSearch, m.throwFromCallback, m.stopEarly, m.redefineInFinish,
              m.runTwice, m.atIteration);
}

}  // namespace

// Exits with 2 on a usage error or a missing path, and with 0 once every file has gone through the
// chosen target without aborting.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s engine|reader|describe PATH...\n", argv[0]);
    return 2;
  }
  const std::string target = argv[1];
  if (target != "engine" && target != "reader" && target != "describe") {
    std::fprintf(stderr, "unknown target %s\n", target.c_str());
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    const fs::path path = argv[i];
    // A folder is expanded one level only, and only its regular files are taken.
    if (fs::is_directory(path)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else if (fs::is_regular_file(path)) {
      files.push_back(path);
    } else {
      std::fprintf(stderr, "no such file: %s\n", path.c_str());
      return 2;
    }
  }
  // Sorting makes the order, and so the first failure, the same on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // The name is printed and flushed before the body runs, so it is already visible if the body
    // aborts.
    std::printf("%s\n", file.c_str());
    std::fflush(stdout);
    const std::vector<uint8_t> bytes = Bytes(file);
    if (target == "describe") {
      Describe(bytes);
    } else if (target == "engine") {
      varnest::fuzz::FuzzEngine(bytes);
    } else {
      varnest::fuzz::FuzzReader(bytes);
    }
  }
  return 0;
}
