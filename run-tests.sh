#!/usr/bin/env bash
# Installs what is needed, builds the test configuration with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer coverage, -O1 -g1), runs every test, then a
# short bounded run of each fuzz target. One build serves both: the libraries are compiled
# once, and clang compiles the sanitized test suites markedly faster than g++.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
valmero_install_packages
valmero_czech_locale

jobs=$(nproc)
build=build/test
# a tree configured with another compiler is configured afresh
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-19" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
CC=clang-19 CXX=clang++-19 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="-O1 -g1" -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DVALMERO_SANITIZE=ON -DVALMERO_FUZZ=ON -DVALMERO_BENCH=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$build" && ctest --output-on-failure -j "$jobs")

# Fuzz targets: a few seconds each, seeded from tests/fuzz/corpus/<name>, as many at once as
# there are cores. The time-out per input only catches a hang: an input takes milliseconds,
# but on a loaded machine under the sanitizers a slow one may take seconds.
fuzz_one() {
  local f=$1 build=$2
  local corpus="tests/fuzz/corpus/$f" work="$build/fuzz-corpus/$f" log="$build/fuzz-corpus/$f.log"
  mkdir -p "$work"
  if [ -d "$corpus" ]; then cp -n "$corpus"/* "$work"/ 2>/dev/null || true; fi
  if "$build/tests/fuzz/$f" -max_total_time="${VALMERO_FUZZ_SECONDS:-10}" -rss_limit_mb=2048 \
      -timeout=60 -print_final_stats=0 -artifact_prefix="$build/fuzz-corpus/$f-" "$work" >"$log" 2>&1; then
    echo "Fuzzed $f for ${VALMERO_FUZZ_SECONDS:-10} s: $(tail -n 1 "$log")"
  else
    echo "Fuzz target $f failed:"; tail -n 40 "$log"; return 1
  fi
}
export -f fuzz_one
(cd tests/fuzz && ls fuzz_*.cpp 2>/dev/null | sed 's/\.cpp$//') |
  xargs -r -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$build"
echo "All tests passed."
