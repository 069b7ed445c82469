#!/usr/bin/env bash
# How much of the plug-in the fuzz corpora reach: builds the harnesses in build-fuzz-cov/ with clang's
# source-based coverage (PP_FUZZ_COVERAGE), replays each harness's corpus once and prints the lines and
# branches reached in each folder, with the files reached least; an HTML report of every line goes to
# build-fuzz-cov/report/index.html.
#
#   scripts/fuzz-coverage.sh [--grown] [TARGET...]
#
# TARGETs are harness names (all of them by default). The corpus replayed is fuzz/corpus/TARGET, and
# with --grown also what the runs of scripts/fuzz.sh kept in build-fuzz/corpus/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."

all=(fuzz_messages fuzz_stored_text fuzz_ini fuzz_html_draw fuzz_scenario)
grown=0
targets=()
for arg in "$@"; do
  case $arg in
    --grown) grown=1 ;;
    *) [[ " ${all[*]} " == *" $arg "* ]] || { echo "unknown target $arg" >&2; exit 2; }; targets+=("$arg") ;;
  esac
done
((${#targets[@]})) || targets=("${all[@]}")

# llvm-19: llvm-profdata-19 and llvm-cov-19; jq reads their summary.
scripts/deps.sh llvm-19 jq
export CCACHE_BASEDIR=$PWD
out=build-fuzz-cov
cmake -S . -B $out -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPP_FUZZ=ON -DPP_FUZZ_COVERAGE=ON -DPP_WERROR=ON \
  -DPP_BUILD_TESTS=OFF -DPP_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 >/dev/null
cmake --build $out -j "${PP_JOBS:-4}" --target "${targets[@]}" htmDraw pt_PP

rm -rf $out/profiles
mkdir -p $out/profiles
# A leak report would end the replay early; the fuzz runs look for leaks.
export ASAN_OPTIONS=detect_leaks=0
objects=()
for t in "${targets[@]}"; do
  corpora=("fuzz/corpus/$t")
  ((grown)) && [[ -d build-fuzz/corpus/$t ]] && corpora+=("build-fuzz/corpus/$t")
  echo "== $t: replaying ${corpora[*]}"
  # %m: the harness and each library it loads write a profile of their own.
  LLVM_PROFILE_FILE="$PWD/$out/profiles/$t-%m.profraw" "$out/$t" -runs=0 "${corpora[@]}" 2>&1 | tail -1
  objects+=(-object "$out/$t")
done
objects+=(-object "$out/libppos.so" -object "$out/htmDraw.so")
# fuzz_scenario loads the plug-in by path, as pp-host does.
[[ " ${targets[*]} " == *" fuzz_scenario "* ]] && objects+=(-object "$out/pt_PP.so")

# The harnesses each define LLVMFuzzerTestOneInput, whose profiles differ: llvm-profdata keeps one and
# warns of the others, which are harness code and not counted below.
llvm-profdata-19 merge -sparse $out/profiles/*.profraw -o $out/profiles/all.profdata 2>/dev/null
ignore='(^|/)(build-fuzz-cov|fuzz|tests|host|usr)/'
llvm-cov-19 export -summary-only -instr-profile=$out/profiles/all.profdata "${objects[@]:1}" \
  -ignore-filename-regex="$ignore" 2>/dev/null >$out/profiles/summary.json
llvm-cov-19 show -format=html -output-dir=$out/report -instr-profile=$out/profiles/all.profdata "${objects[@]:1}" \
  -ignore-filename-regex="$ignore" 2>/dev/null

# One row per folder (platform/ also per library), then the three files of the folder with the lowest
# share of lines reached.
jq -r --arg root "$PWD/" '
  def pct(c; n): if n == 0 then "-" else ((c * 1000 / n | floor) / 10 | tostring) + "%" end;
  [.data[0].files[] | {file: (.filename | ltrimstr($root)), l: .summary.lines, b: .summary.branches}] as $files
  | ["plugin", "blank", "hostlink", "windows", "dialogs", "support", "platform",
     "platform/os", "platform/toolkit", "platform/rtl", "platform/htmdraw", "platform/logclient"][] as $dir
  | [$files[] | select(.file | startswith($dir + "/"))] as $in
  | select(($in | map(.l.count) | add) > 0)
  | ($in | map(.l.covered) | add) as $lc | ($in | map(.l.count) | add) as $ln
  | ($in | map(.b.covered) | add) as $bc | ($in | map(.b.count) | add) as $bn
  | ($in | map(select(.l.count > 0)) | sort_by(.l.covered / .l.count) | .[0:3]
       | map("\(.file | ltrimstr($dir + "/")) \(pct(.l.covered; .l.count))") | join(", ")) as $least
  | [$dir + "/", pct($lc; $ln), "\($lc)/\($ln)", pct($bc; $bn), "\($bc)/\($bn)", $least] | @tsv
' $out/profiles/summary.json |
  awk -F'\t' 'BEGIN { printf "%-20s %7s %13s %8s %13s  %s\n", "folder", "lines", "", "branches", "", "least covered" }
              { printf "%-20s %7s %13s %8s %13s  %s\n", $1, $2, $3, $4, $5, $6 }'
echo "report: $out/report/index.html"
