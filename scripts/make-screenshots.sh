#!/usr/bin/env bash
# Regenerates the pictures in docs/: the README's title, town, conversation and ending,
# taken by the replay runner while it plays the world checker's route, and one view of
# each room that is hard to read at a glance (docs/rooms/).
#
#   scripts/make-screenshots.sh               build what is missing and take every picture
#   scripts/make-screenshots.sh --rooms DIR   only the room views, into DIR, with the
#                                             game already built in $BUILD (default build)
#                                             and its data from $RES (default $BUILD/res,
#                                             another for a before-and-after pair)
set -euo pipefail
cd "$(dirname "$0")/.."

build="$(realpath -m "${BUILD:-build}")"
res="$(realpath -m "${RES:-$build/res}")"
docs="$PWD/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

replay() {
  local dir="$1" script="$2"
  local run=("$build/tarvik-replay" "$script")
  if [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
  fi
  (cd "$dir" && "${run[@]}" >/dev/null)
}

# A room seen from one cell: a copy of the game folder whose first room is that room,
# with Tarvik standing on the cell ("start": where the room file puts him), photographed
# once the start prompt is closed.
room_view() {
  local room="$1" col="$2" row="$3" hour="$4" out="$5"
  local game="$work/game-$room-$col-$row"
  mkdir -p "$game"
  cp -r "$res" "$game/res"
  if [ "$col" = start ]; then
    cp "$res/$room.oel" "$game/res/rm_town.oel"
  else
    sed "s|<Entities>|<Entities><Tarvik x=\"$((col * 32))\" y=\"$((row * 32))\"/>|" \
      "$res/$room.oel" >"$game/res/rm_town.oel"
  fi
  printf 'seed 3\nhour %s\nat 20 press Z\nat 30 press Z\nshot 45 %s\nframes 46\n' \
    "$hour" "$out" >"$game/script.txt"
  replay "$game" "$game/script.txt"
}

room_views() {
  local out
  out="$(realpath -m "$1")"
  mkdir -p "$out"
  room_view rm_castle 6 6 12 "$out/castle.png"
  room_view rm_cave 13 3 12 "$out/cave-hole.png"
  room_view rm_beach 15 9 12 "$out/beach.png"
  room_view rm_beach 5 3 12 "$out/beach-field.png"
  room_view rm_beach 13 9 12 "$out/dock.png"
  room_view rm_grave 17 3 12 "$out/grave-trapdoor.png"
  room_view rm_scarycave 15 7 12 "$out/scarycave.png"
  room_view rm_scarycave 4 12 12 "$out/scarycave-key.png"
  room_view rm_town start - 12 "$out/town-start.png"
  room_view rm_path 20 6 12 "$out/path.png"
  room_view rm_grave 9 7 22 "$out/grave-night.png"
  echo "Wrote the room views to $out"
}

if [ "${1:-}" = "--rooms" ]; then
  room_views "${2:?usage: make-screenshots.sh --rooms DIR}"
  exit 0
fi

scripts/install-deps.sh
# A build folder already there keeps its configuration; a new one is a Release build.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target tarvik-replay tarvik-roomcheck tq_res

(cd "$build" && ./tarvik-roomcheck --route "$work/route.txt" >/dev/null)

mkdir -p "$docs"
{
  echo "seed 11"
  echo "hour 12"
  # Z completes the typed prompt, Z again starts the game.
  echo "at 20 press Z"
  echo "at 30 press Z"
  echo "shot 25 $docs/title.png"
  echo "shot 45 $docs/town.png"
  # The well stands just below the hero's start: walk into it and let it talk.
  echo "at 50 press Down"
  echo "shot 110 $docs/conversation.png"
  for f in 120 130 140 150 160 170; do echo "at $f press Z"; done
  frame=190
  while read -r move; do
    echo "at $frame press $move"
    frame=$((frame + 9))
  done <"$work/route.txt"
  echo "shot $((frame + 60)) $docs/ending.png"
  echo "frames $((frame + 61))"
} >"$work/script.txt"

replay "$build" "$work/script.txt"
echo "Wrote docs/title.png docs/town.png docs/conversation.png docs/ending.png"
room_views "$docs/rooms"
