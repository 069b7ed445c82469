#!/usr/bin/env bash
# The Windows pass: cross-builds pt_PP.dll and LogClient.dll for 32-bit Windows (nothing 32-bit runs on
# this machine, so their export and import tables are what gets checked) and the test suite for 64-bit
# Windows, then runs every test program once, as a whole, under Wine. The last line counts the test
# cases: "windows: N passed, N failed". Exits non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
started=$SECONDS

wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || true)
if [[ -z $wine || ! -x $wine ]]; then
  echo "windows: wine64 is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi

export CCACHE_BASEDIR=$root
# Optimised like a release, without debug information (the DLLs are what a Windows host gets), with
# warnings as errors like the other builds of the test command.
release=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
         -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DPP_BUILD_BENCH=OFF -DPP_WERROR=ON)

echo "== Windows, 32-bit: pt_PP.dll and LogClient.dll"
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DPP_BUILD_TESTS=OFF "${release[@]}" >/dev/null
cmake --build build-win32 -j "$jobs" --target pt_PP LogClient

echo "== Windows, 64-bit: the plug-in and the tests"
cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake -DPP_BUILD_TESTS=ON \
  -DPP_WIN32_BUILD="$root/build-win32" "${release[@]}" >/dev/null
cmake --build build-win64 -j "$jobs"
built=$SECONDS

# A Wine of its own inside the build folder, without a screen and without its optional installers.
export WINEPREFIX=$root/build-win64/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=
# The test programs find libppos.dll in the build folder, as a host finds it in its own folder.
WINEPATH="Z:$(tr / '\\' <<<"$root/build-win64")"
export WINEPATH
"$wine" wineboot --init >/dev/null 2>&1 || true

passed=0
failed=0
logs=$root/build-win64/test-logs
mkdir -p "$logs"
# run NAME SUCCESS-PATTERN PROGRAM: runs one program under Wine. It passes when it exits 0 and its
# output holds the pattern (a program Wine cannot start may still exit 0, but it prints nothing).
run() {
  local name=$1 pattern=$2 program=$3 log=$logs/$1.log status=0
  "$wine" "$program" >"$log" 2>&1 </dev/null || status=$?
  tr -d '\r' <"$log" >"$log.txt"
  if [[ $status -eq 0 ]] && grep -q -- "$pattern" "$log.txt"; then
    return 0
  fi
  echo "FAILED: $name (exit $status); its output:"
  tail -n 60 "$log.txt"
  return 1
}

for program in build-win64/tests/*.exe; do
  name=$(basename "$program" .exe)
  if [[ $name == abi_c_host ]]; then
    if run "$name" "^C host: all checks passed" "$program"; then ((++passed)); else ((++failed)); fi
    continue
  fi
  if run "$name" "^\[  PASSED  \] [0-9]* test" "$program"; then
    count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$logs/$name.log.txt")
    passed=$((passed + count))
    echo "$name: $count passed"
  else
    count=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$logs/$name.log.txt")
    failed=$((failed + ${count:-1}))
  fi
done

# The C host walks one order; its texts and dates must come out as on Linux (a date through a 32-bit
# number would land in 1831).
if run smoke_host "^summary: .*ТВЕРЬ" build-win64/pp-smoke-host.exe &&
  grep -q "short name: ПП" "$logs/smoke_host.log.txt" &&
  grep -q "^ORDERTIME *= 15.01.2024 09:00:00" "$logs/smoke_host.log.txt"; then
  ((++passed))
  echo "pp-smoke-host: passed"
else
  ((++failed))
fi

echo "Windows pass: $((built - started)) s to build, $((SECONDS - built)) s to run"
echo "windows: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
