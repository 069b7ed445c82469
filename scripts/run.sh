#!/usr/bin/env bash
# Builds what the workstation host needs (the plug-in and pp-host) and runs its demo: one call-office
# order taken along its road, step by step. The build's progress goes to stderr; a failed build stops
# here with the compiler's errors and a non-zero exit. Arguments go to pp-host (e.g. --json).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build build -j "$(nproc)" --target pp-host >&2
exec build/pp-host demo "$@"
