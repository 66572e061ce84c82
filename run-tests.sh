#!/usr/bin/env bash
# Installs what is needed, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer, -O1 -g1), runs every test, then a short bounded run
# of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
valmero_install_packages
valmero_czech_locale

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="-O1 -g1" -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DVALMERO_SANITIZE=ON -DVALMERO_BENCH=ON
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build/test && ctest --output-on-failure -j "$jobs")

# Fuzz targets: clang + libFuzzer, a few seconds each, seeded from tests/fuzz/corpus/<name>.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="-O1 -g1" -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DVALMERO_FUZZ=ON -DVALMERO_TESTS=OFF >/dev/null
fuzzers=$(cd tests/fuzz && ls fuzz_*.cpp 2>/dev/null | sed 's/\.cpp$//' || true)
for f in $fuzzers; do
  cmake --build build/fuzz --target "$f" -j "$jobs"
  corpus="tests/fuzz/corpus/$f"
  work="build/fuzz/corpus-$f"
  mkdir -p "$work"
  [ -d "$corpus" ] && cp -n "$corpus"/* "$work"/ 2>/dev/null || true
  echo "Fuzzing $f for ${VALMERO_FUZZ_SECONDS:-10} s"
  "build/fuzz/tests/fuzz/$f" -max_total_time="${VALMERO_FUZZ_SECONDS:-10}" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=0 -artifact_prefix="build/fuzz/$f-" "$work" 2>&1 | tail -n 3
done
echo "All tests passed."
