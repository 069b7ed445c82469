#!/usr/bin/env bash
# Builds the libFuzzer harnesses in build-fuzz/ (clang 19, PP_FUZZ) and runs one of them, or each in
# turn, over its seed corpus for a fixed time:
#
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#
# TARGET is fuzz_messages, fuzz_stored_text, fuzz_ini, fuzz_html_draw, fuzz_scenario or all (SECONDS each; 60 by default). New inputs
# the fuzzer keeps go to build-fuzz/corpus/TARGET (the seeds in fuzz/corpus/TARGET are only read); a
# finding stops the run with a non-zero exit and leaves its input in build-fuzz/findings/. Replay one
# with build-fuzz/TARGET FILE. Extra options go to libFuzzer, for example -runs=10000000 -jobs=1.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(fuzz_messages fuzz_stored_text fuzz_ini fuzz_html_draw fuzz_scenario)
target=${1:?"usage: scripts/fuzz.sh fuzz_messages|fuzz_stored_text|fuzz_ini|fuzz_html_draw|fuzz_scenario|all [SECONDS] [libFuzzer options...]"}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
if [[ $target != all ]]; then
  [[ " ${targets[*]} " == *" $target "* ]] || { echo "unknown target $target" >&2; exit 2; }
  targets=("$target")
fi

scripts/deps.sh
export CCACHE_BASEDIR=$PWD
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPP_FUZZ=ON -DPP_WERROR=ON \
  -DPP_BUILD_TESTS=OFF -DPP_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 >/dev/null
cmake --build build-fuzz -j "${PP_JOBS:-$(nproc)}" --target "${targets[@]}"

# A smaller quarantine than the default keeps freed memory in reuse and the runs several times faster;
# a use after free within one input is still caught. Four frames of each allocation's stack instead of
# thirty: recording them took a sixth of the time, and a finding's own stack stays whole.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16:malloc_context_size=4}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The run time's own search of PATH misses the symbolizer here, and a finding's stacks would be bare
# addresses: name it.
if [[ -z ${ASAN_SYMBOLIZER_PATH:-} ]] && symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer); then
  export ASAN_SYMBOLIZER_PATH=$symbolizer
fi
mkdir -p build-fuzz/findings
root=$PWD
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== $t: ${seconds}s"
  # From build-fuzz/, where the processes of -jobs write their logs (fuzz-0.log ...).
  (cd build-fuzz && "./$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -dict="$root/fuzz/$t.dict" \
    -artifact_prefix="$root/build-fuzz/findings/$t-" "$@" "$root/build-fuzz/corpus/$t" "$root/fuzz/corpus/$t")
done
