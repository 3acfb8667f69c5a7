#!/usr/bin/env bash
# Runs one fuzz target for a while, growing its corpus; crashes are written as
# crash-* files into the current folder.
#   tests/fuzz/run-fuzz.sh <room|ogg|png> <seconds> [more libFuzzer options]
# Needs the fuzz build (see README.md, "Fuzzing"). The corpus it grows is
# build-fuzz/corpus-long/<target>, seeded from build-fuzz/corpus/<target>.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
target=$1
seconds=$2
shift 2
build="$root/build-fuzz"
corpus="$build/corpus-long/$target"
mkdir -p "$corpus"
export ASAN_OPTIONS="abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"
export LSAN_OPTIONS="suppressions=$here/lsan.supp"
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -close_fd_mask=1 \
  -print_final_stats=1 "$@" "$corpus" "$build/corpus/$target"
