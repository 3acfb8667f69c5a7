#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it from build/.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF
cmake --build build -j "$(nproc)"

if [ ! -x build/tarviks-quest ]; then
  echo "The build works, but the game program is not there yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "There is no display to open the game window on."
  echo "On a machine without one, try: xvfb-run ./play.sh"
  exit 1
fi
cd build
exec ./tarviks-quest
