#!/usr/bin/env bash
# Installs what is missing, builds with tests and runs every test under a virtual X
# display, with OpenAL Soft writing its output to a file instead of a sound card.
#   ./test.sh                 the normal run (build/)
#   TQ_SANITIZE=1 ./test.sh   the address + undefined sanitizer run (build-asan/)
#   ./test.sh -L audio        extra arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

if [ "${TQ_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_TESTS=ON
  # GL and AL drivers keep allocations until exit; leaks are not what this run checks.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build=build
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=OFF -DTQ_TESTS=ON
fi
cmake --build "$build" -j "$(nproc)"

export ALSOFT_CONF="$PWD/tests/alsoft.conf"
cd "$build"
# -noreset: with tests in parallel, the server must not reset (and refuse connections)
# whenever its last client happens to leave.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j 2 "$@"
