#!/usr/bin/env bash
# Installs what is missing, builds and plays: a window where a display exists, otherwise a headless run of
# two minutes of game time with a printed summary. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target plumbury
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/plumbury "$@"
fi
mkdir -p build/play
exec ./build/plumbury --headless --autoplay --seconds 120 --data-dir build/play --report build/play/report.json "$@"
