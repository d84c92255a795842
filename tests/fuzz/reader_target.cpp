/*
 * Reads fuzz bytes as a problem file and checks a round trip: text that reads as a problem is
 * written as pretty JSON, read back, and written again. Input refused with InputError ends the
 * case quietly, and any other exception escapes to the fuzzer.
 */
#include "tests/fuzz/reader_target.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/input_error.h"
#include "cli/json_writer.h"
#include "cli/problem_format.h"

namespace varnest::fuzz {

namespace {

[[noreturn]] void Abort(const std::string& failure, const std::string& text) {
  std::fprintf(stderr, "varnest reader fuzzer: %s\n%s\n", failure.c_str(), text.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

void FuzzReader(std::span<const uint8_t> bytes) {
  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> notes;
  cli::Problem problem;
  try {
    problem = cli::ReadProblemText(text, "fuzz.json", notes);
  } catch (const cli::InputError&) {
    return;
  }
  const std::string written = cli::PrettyJson(cli::WriteProblem(problem));
  try {
    const cli::Problem again =
        cli::ReadProblem(cli::ParseJson(written, "again.json"), "again.json");
    // The second writing is compared with the first, not with the fuzz text, so loosely spelled
    // input may pass as long as the written form reproduces itself exactly.
    if (cli::PrettyJson(cli::WriteProblem(again)) != written) {
      Abort("a problem written and read back writes differently", written);
    }
  } catch (const cli::InputError& error) {
    Abort(std::string("a problem written cannot be read back: ") + error.what(), written);
  }
}

}  // namespace varnest::fuzz
