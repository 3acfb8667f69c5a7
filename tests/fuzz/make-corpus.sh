#!/usr/bin/env bash
# Builds the seed corpus of the fuzz targets from the game's built files.
#   make-corpus.sh <built res/ folder> <source tree> <corpus folder>
# room/: the built rooms and the loader's test fixtures, each after a line with its room
# name and one with a door name (the input the room target takes); ogg/: the short
# sounds (the songs only make the fuzzer slower); png/: the sprite sheet; replay/: the
# example script of the README and a recording-like one.
set -euo pipefail
res=$1
tree=$2
out=$3
rm -rf "$out"
mkdir -p "$out/room" "$out/ogg" "$out/png" "$out/replay"
for room in "$res"/*.oel "$tree"/tests/fixtures/game/*.oel; do
  name=$(basename "$room" .oel)
  # The first door the file names, else any name: the entry is looked up by it.
  door=$(grep -o '<Door name="[^"]*"' "$room" | head -n 1 | sed 's/.*name="\(.*\)"/\1/' || true)
  { printf '%s\n%s\n' "$name" "${door:-a}"; cat "$room"; } >"$out/room/$name"
done
find "$res" -maxdepth 1 -name '*.ogg' -size -16k -exec cp {} "$out/ogg/" \;
cp "$res/ostrel.png" "$out/png/"
printf 'seed 7\nhour 22\nat 20 press Z\nat 30 press Z\nat 40 down Right\nat 80 up Right\nshot 90 after.png\nframes 120\n' \
  >"$out/replay/readme"
printf 'seed 4242\nhour 3\nat 1 down 164\nat 2 up 164\nat 5 down F11\nat 5 down Left # two at once\nat 6 up F11\nat 9 up Left\nframes 10\n' \
  >"$out/replay/recorded"
