#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing; packages named as arguments are
# needed as well (scripts/fuzz-coverage.sh names its own).
set -euo pipefail
# clang-19: the second compiler of the test command (Debian 12's clang 14 crashes on the project's
# literals); libclang-rt-19-dev: its sanitizer and libFuzzer run times.
# g++-mingw-w64-*-posix and wine64: the Windows pass (cross compilers with the posix thread model, and
# Wine to run the 64-bit test programs).
# fonts-liberation: the windows measure their texts with the widths of Liberation Sans, and their
# pictures draw in it; with another face the texts overrun their boxes. librsvg2-bin: rsvg-convert,
# which makes PNG of the windows' pictures. fonts-symbola: the pictures draw the windows' symbol
# glyphs (the header's order glyph, the arrows) as their own characters; Symbola has them all, the
# archived order's stacked pages too.
# libcpp-httplib-dev, pkgconf: the HTTP server of pp-host console; chromium, chromium-driver and
# python3-selenium: its test in a headless browser.
packages=(cmake ninja-build g++ gcc clang-19 libclang-rt-19-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev libcli11-dev nlohmann-json3-dev liblitehtml-dev fonts-liberation fonts-symbola librsvg2-bin binutils g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64
          libcpp-httplib-dev pkgconf chromium chromium-driver python3-selenium "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
