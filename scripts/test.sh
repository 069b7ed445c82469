#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test twice: a g++ build in build/, then a
# clang build with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/. So both compilers
# stay free of warnings without a third build. Then the Windows pass (scripts/test-windows.sh): the
# plug-in cross-built for 32-bit Windows, and the test suite built for 64-bit Windows and run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
export CCACHE_BASEDIR=$PWD

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPP_WERROR=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPP_WERROR=ON -DPP_SANITIZE=ON -DPP_BUILD_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure

scripts/test-windows.sh

# Each fuzz harness for a short fixed time over its seed corpus, so a regression at the boundaries
# shows here (scripts/fuzz.sh TARGET SECONDS runs one longer).
for target in fuzz_messages fuzz_stored_text fuzz_ini fuzz_html_draw fuzz_scenario; do
  scripts/fuzz.sh "$target" 30
done
