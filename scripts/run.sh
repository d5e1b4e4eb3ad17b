#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration into build/release and starts the
# stand-alone player with FILE (optional: without it the player starts with its default
# playlist). While a player runs, the file is handed to it and this command ends at once.
# FILE is taken from the folder the command was started in.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh" build runtime player
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build "$root/build/release"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "The player needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
exec "$root/build/release/bin/QVcontrol" "$@"
