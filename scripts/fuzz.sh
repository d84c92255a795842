#!/usr/bin/env bash
# Builds the fuzzers with Clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs each for a fixed time on a scratch copy of the
# checked-in corpus. Exits non-zero on any finding: a crash, a sanitizer
# report, a leak, a timeout, running out of memory, or a failed oracle.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     targets: engine reader
#
# Environment: FUZZ_BUILD (build folder, default build-fuzz), JOBS (build
# jobs, default 1), FUZZ_SEED (libFuzzer's random seed; 0, the default,
# draws one; CI fixes one so that its run is repeatable). Findings are
# written to $FUZZ_BUILD/findings/TARGET/; the repository is never written
# to.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if [ $# -gt 0 ]; then shift; fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(engine reader); fi
build=${FUZZ_BUILD:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNEST_BUILD_FUZZERS=ON -DVARNEST_BUILD_TESTS=OFF -DVARNEST_BUILD_BENCHMARKS=OFF \
  -DVARNEST_BUILD_DEMO=OFF -DVARNEST_BUILD_PYTHON=OFF -DVARNEST_BUILD_CLI=ON >/dev/null
cmake --build "$build" -j "${JOBS:-1}" \
  --target $(printf 'varnest_%s_fuzzer ' "${targets[@]}")

# Leaks are findings; a failed check aborts at once with its stack. A smaller
# quarantine keeps a long run of large problems well inside the memory limit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  findings="$build/findings/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$findings"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  options=(-max_total_time="$seconds" -print_final_stats=1
           -artifact_prefix="$findings/" -seed="${FUZZ_SEED:-0}")
  # A run the engine's memory limits allow (a fine raster, a large level) may
  # take a few seconds in a release build and ten times that under the
  # sanitizers; a hang takes for ever. The engine's timeout tells the two
  # apart, the reader's is its own.
  # The engine may take up to 2 GiB for each of its prepared shapes, grids
  # and population before it refuses a run, so its memory limit is above
  # their sum; the reader's is the default's size.
  case "$target" in
    engine) options+=(-max_len=8192 -timeout=120 -rss_limit_mb=8192) ;;
    reader) options+=(-dict=tests/fuzz/reader.dict -timeout=30 -rss_limit_mb=2560) ;;
  esac
  echo "== fuzzing $target for $seconds s"
  if ! "$build/tests/fuzz/varnest_${target}_fuzzer" "${options[@]}" "$corpus"; then
    echo "== $target: finding written to $findings/" >&2
    status=1
  fi
done
exit $status
