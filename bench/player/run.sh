#!/usr/bin/env bash
# The stand-alone player against mpv on the same file, in one run (Release build):
#   bench/player/run.sh [--runs N] [FILE]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/bench
command -v mpv > /dev/null || { echo "mpv is missing (scripts/install-deps.sh bench)"; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_player >/dev/null
"$build/bench/player/bench_player" "$@"
