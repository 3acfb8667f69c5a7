#!/usr/bin/env bash
# Builds the seed corpus of the fuzz targets from the game's built files.
#   make-corpus.sh <built res/ folder> <source tree> <corpus folder>
# room/: the built rooms and the loader's test fixtures; ogg/: the short sounds (the
# songs only make the fuzzer slower); png/: the sprite sheet.
set -euo pipefail
res=$1
tree=$2
out=$3
rm -rf "$out"
mkdir -p "$out/room" "$out/ogg" "$out/png"
cp "$res"/*.oel "$tree"/tests/fixtures/game/*.oel "$out/room/"
find "$res" -maxdepth 1 -name '*.ogg' -size -16k -exec cp {} "$out/ogg/" \;
cp "$res/ostrel.png" "$out/png/"
