#!/usr/bin/env bash
# Regenerates the README's pictures in docs/: the title, the town, a conversation and
# the ending, taken by the replay runner while it plays the world checker's route.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target tarvik-replay tarvik-roomcheck

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd build && ./tarvik-roomcheck --route "$work/route.txt" >/dev/null)

docs="$PWD/docs"
mkdir -p "$docs"
{
  echo "seed 11"
  echo "hour 12"
  # Z completes the typed prompt, Z again starts the game.
  echo "at 20 press Z"
  echo "at 30 press Z"
  echo "shot 25 $docs/title.png"
  echo "shot 45 $docs/town.png"
  # The signpost stands just below the hero's start: walk into it and let it talk.
  echo "at 50 press Down"
  echo "shot 110 $docs/conversation.png"
  for f in 120 130 140 150 160 170; do echo "at $f press Z"; done
  frame=190
  while read -r move; do
    echo "at $frame press $move"
    frame=$((frame + 9))
  done < "$work/route.txt"
  echo "shot $((frame + 60)) $docs/ending.png"
  echo "frames $((frame + 61))"
} > "$work/script.txt"

run=(./tarvik-replay "$work/script.txt")
if [ -z "${DISPLAY:-}" ]; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
(cd build && "${run[@]}" >/dev/null)
echo "Wrote docs/title.png docs/town.png docs/conversation.png docs/ending.png"
