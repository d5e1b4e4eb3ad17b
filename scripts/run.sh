#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration into build/release and runs the
# player's main job on FILE (optional).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh build runtime
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build build/release
bin=build/release/src/tools
if [ -x "$bin/quorvista-info" ]; then
  echo "The stand-alone player is not built yet; showing what quorvista-info reads from the file instead."
  if [ $# -eq 0 ]; then
    echo "usage: scripts/run.sh FILE" >&2
    exit 2
  fi
  exec "$bin/quorvista-info" "$@"
fi
echo "The stand-alone player is not built yet; showing how Quorvista classifies the file instead."
exec "$bin/quorvista-kind" "$@"
