#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it from build/.
#   ./play.sh --web    builds the web version and serves it on http://127.0.0.1:8000/
#   ./play.sh --edit   the same, with the room editor on http://127.0.0.1:8000/edit/
#   ./play.sh --edit --port 8080    on that port (without it: 8000, or a free one if busy)
#   ./play.sh --calm   any other options go to the game (./play.sh --help lists them)
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

# --port N after --web or --edit: that port and no other. Without it, 8000, or a free port
# when 8000 is busy (the server says which).
port=""
if [[ "${1:-}" =~ ^--(web|edit)$ && "${2:-}" = "--port" ]]; then
  if [[ ! "${3:-}" =~ ^[0-9]+$ ]]; then
    echo "--port takes a port number: ./play.sh ${1} --port 8080" >&2
    exit 2
  fi
  port=$3
fi

# ./play.sh --web: the web version, built into build-web/ and served on this machine.
if [ "${1:-}" = "--web" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF
  cmake --build build -j "$(nproc)" --target tq_res tq_icons
  scripts/build-web.sh build Release
  exec node scripts/serve-web.js build-web "$port"
fi

# ./play.sh --edit: the web version and the room editor, which saves into assets/rooms/
# after the room tool (built here too) has checked the sources; the game beside it plays
# the rooms as saved.
if [ "${1:-}" = "--edit" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF
  cmake --build build -j "$(nproc)" --target tq_res tq_icons tarvik-roomgen
  scripts/build-web.sh build Release
  exec node editor/server/serve-edit.js build-web "$port" assets/rooms build/tools/roomgen/tarvik-roomgen
fi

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
exec ./tarviks-quest "$@"
