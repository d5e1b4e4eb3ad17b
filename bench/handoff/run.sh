#!/usr/bin/env bash
# Hand-off of a second QVcontrol to a running player (aim: under 30 ms), built for release.
#   bench/handoff/run.sh [extra Google Benchmark options]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_handoff >/dev/null
"$build/bench/handoff/bench_handoff" "$@"
