#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration into build/release and runs the
# main job on FILE (optional).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh build runtime
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build build/release
bin=build/release/src/tools
echo "The stand-alone player is not built yet; showing what Quorvista reads from the file instead." >&2
if [ $# -eq 0 ]; then
  exec "$bin/quorvista-info" --help
fi
exec "$bin/quorvista-info" --labels --mask "" "$@"
