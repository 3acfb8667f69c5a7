#!/usr/bin/env bash
# Builds the web version into build-web/, packing the data that a desktop build made
# (its res/ folder; build/ unless another build folder is given). Emscripten's first run
# fills its system-library cache, about half a minute.
#   scripts/build-web.sh [DESKTOP_BUILD] [Release|Debug]
set -euo pipefail
cd "$(dirname "$0")/.."

native=$(realpath "${1:-build}")
type=${2:-Release}
# Emscripten's JavaScript optimizer finds its parser (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE="$type" -DTQ_NATIVE_BUILD="$native" >/dev/null
cmake --build build-web -j "$(nproc)"
