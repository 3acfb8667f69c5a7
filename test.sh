#!/usr/bin/env bash
# Installs what is missing, builds with tests and runs every test under a virtual X
# display, with OpenAL Soft writing its output to a file instead of a sound card. The web
# version is built too (build-web/) and tested in a headless Chromium (label "web").
#   ./test.sh                 the normal run (build/)
#   TQ_SANITIZE=1 ./test.sh   the address + undefined sanitizer run (build-asan/)
#   TQ_SANITIZE=thread ./test.sh   the thread sanitizer on start-up (build-tsan/)
#   ./test.sh -L audio        extra arguments go to ctest, and skip the fuzz targets and
#                             the web build with its npm ci, unless they ask for the
#                             label "web" (-L web, --label-regex web)
#   TQ_WEB=1 ./test.sh -R X   the web build and npm ci whatever the arguments
#
# The plain run without arguments also builds the fuzz targets with clang (build-fuzz/)
# and runs each once over its seed corpus, made from the files the build just made.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# Every tracked C++ file as clang-format writes it; scripts/check-format.sh --fix does that.
scripts/check-format.sh

if [ "${TQ_SANITIZE:-0}" = "thread" ]; then
  # Start-up is where worker threads run (the sounds and the sheet decode and the sound
  # device opens while the window is made, the songs decode on into the first frames):
  # only the suites that start the real program or the sound work ahead are built, and
  # only their start-up tests run.
  build=build-tsan
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE_THREAD=ON -DTQ_TESTS=ON
  cmake --build "$build" -j "$(nproc)" --target game-program-tests audio-tests tq_res
  export TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/tests/tsan.supp"
  export ALSOFT_CONF="$PWD/tests/alsoft.conf"
  cd "$build"
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j 2 \
    -R '^Program\.|StartUpSounds\.|BadStartFiles\.|SoundPrefetch\.|AudioDeviceAhead\.' "$@"
elif [ "${TQ_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_TESTS=ON
  # GL and AL drivers keep allocations until exit; leaks are not what this run checks.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  # The suppressions name two sites inside Debian's stb_vorbis (see tests/fuzz/ubsan.supp).
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/fuzz/ubsan.supp"
else
  build=build
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=OFF -DTQ_TESTS=ON
fi
cmake --build "$build" -j "$(nproc)"

# The web version is built for the plain run, for ctest arguments that select the label
# "web", and with TQ_WEB=1; other selections cannot run its tests.
web="${TQ_WEB:-0}"
if [ $# -eq 0 ]; then
  web=1
fi
previous=
for arg in "$@"; do
  if [[ "$previous" =~ ^(-L|--label-regex)$ && "$arg" == *web* ]]; then
    web=1
  fi
  previous="$arg"
done
if [ "$web" = "1" ]; then
  # The web version from the same data, and the pinned browser driver of its tests.
  scripts/build-web.sh "$build" Release
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

if [ "${TQ_SANITIZE:-0}" != "1" ] && [ $# -eq 0 ]; then
  # The targets and the few libraries they need, nothing else; seconds to run.
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DTQ_FUZZ=ON -DTQ_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTQ_FUZZ_SEEDS="$PWD/$build/res"
  cmake --build build-fuzz --target tq_fuzz -j "$(nproc)"
  (cd build-fuzz && ctest --output-on-failure -L fuzz)
fi

export ALSOFT_CONF="$PWD/tests/alsoft.conf"
cd "$build"
# Tests that only draw share this server, side by side; tests that send input through
# the X server or read what it shows start servers of their own. -noreset: the shared
# server must not reset (and refuse connections) whenever its last client happens to leave.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j 2 "$@"
