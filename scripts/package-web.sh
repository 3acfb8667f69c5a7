#!/usr/bin/env bash
# Makes the web version ready to publish: builds build-web/ (Release, from the data of a
# desktop build, build/ unless another is given) and zips the eight files the page loads,
# with its manifest, icons and service worker, into build-web/tarviks-quest-web.zip, index.html at the zip's root, every path in it
# relative, each file deflated. Upload the zip to a game site as it is, or unpack it
# onto any static web server.
#   scripts/package-web.sh [DESKTOP_BUILD]
#   scripts/package-web.sh --zip-only WEB_FOLDER ZIP    (zip an already built folder)
set -euo pipefail
cd "$(dirname "$0")/.."

files=(index.html tarvik.js tarvik.css tarviks-quest.js tarviks-quest.wasm tarviks-quest.data
  tarviks-quest-sounds.js tarviks-quest-sounds.data manifest.webmanifest icon-128.png icon-256.png
  service-worker.js)

if [ "${1:-}" = "--zip-only" ]; then
  folder=${2:?usage: package-web.sh --zip-only WEB_FOLDER ZIP}
  zipfile=$(realpath -m "${3:?usage: package-web.sh --zip-only WEB_FOLDER ZIP}")
else
  scripts/build-web.sh "${1:-build}" Release
  folder=build-web
  zipfile=$PWD/build-web/tarviks-quest-web.zip
fi

for f in "${files[@]}"; do
  if [ ! -f "$folder/$f" ]; then
    echo "package-web: $folder/$f is missing; build the web version first (scripts/build-web.sh)" >&2
    exit 1
  fi
done
rm -f "$zipfile"
# -X: no owner or extra time fields, -9: the best deflate, -q: quiet.
(cd "$folder" && zip -X -9 -q "$zipfile" "${files[@]}")
echo "$zipfile: $(stat -c %s "$zipfile") bytes"
