#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need. Runs apt only when
# something is missing, so a second run costs a dpkg query and nothing else.
set -euo pipefail

packages=(
  # build, and the format check of test.sh
  cmake g++ make pkg-config clang-format
  # the game
  libsfml-dev libglew-dev libopenal-dev libstb-dev librapidxml-dev
  # the sound generator (Ogg Vorbis encoder; FFTW for its level report)
  libvorbis-dev libfftw3-dev
  # tests: a virtual X display, fake key events, GoogleTest, Google Benchmark
  xvfb xauth libgtest-dev libxtst-dev libbenchmark-dev xdotool x11-utils
  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # the desktop game's fullscreen request (Xlib); its install and Debian package, checked
  # by the validators of menu entries, AppStream metadata, manual pages and packages
  libx11-dev gzip groff-base dpkg-dev desktop-file-utils appstream lintian
  # the web version (Emscripten with its own GL, GLFW and OpenAL) and its browser tests
  emscripten chromium
  # the web version's package for game sites (scripts/package-web.sh) and its test
  zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm installs the browser tests' pinned driver. Asked for by command, not by package:
# a Node.js from elsewhere brings its own npm, and Debian's would clash with it.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_cmd=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  apt_cmd=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  echo "These packages are missing and I am neither root nor able to use sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
"${apt_cmd[@]}" apt-get update
"${apt_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
