#!/usr/bin/env bash
# Runs fuzz targets for a while each, growing a corpus that is kept between runs; crashes
# are written as crash-* files into the current folder.
#   tests/fuzz/run-fuzz.sh <room|ogg|png|replay|source|all> <seconds> [more libFuzzer options]
# "all" runs every target in turn for <seconds> each. Needs the fuzz build (see README.md,
# "Fuzzing"). The corpus it grows is build-fuzz/corpus-long/<target>, seeded from
# build-fuzz/corpus/<target>. Each run ends with a line of what it did:
#   fuzz <target>: <executions> executions in <seconds> s, <rate> a second, corpus <files>
# Every target runs with a memory cap: a resident size of 1.5 GB (the sanitizers' own
# share included) and no single allocation over 512 MB; an input past either is a crash.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
which=$1
seconds=$2
shift 2
build="${TQ_FUZZ_BUILD:-$root/build-fuzz}"
export ASAN_OPTIONS="abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"
export LSAN_OPTIONS="suppressions=$here/lsan.supp"

targets=("$which")
[ "$which" = all ] && targets=(room ogg png replay source)

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus-long/$target"
  mkdir -p "$corpus"
  log=$(mktemp)
  # A mutated sheet decodes a million pixels a run; short inputs keep the PNG target on
  # headers and chunks, where a bad file does its harm (a header may still state 8192).
  length=()
  [ "$target" = png ] && length=(-max_len=8192)
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -close_fd_mask=1 \
    -print_final_stats=1 -rss_limit_mb=1536 -malloc_limit_mb=512 -artifact_prefix="$PWD/" \
    "${length[@]}" "$@" \
    "$corpus" "$build/corpus/$target" 2>"$log" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  took=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  files=$(find "$corpus" -type f | wc -l)
  grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" || true
  echo "fuzz $target: ${runs:-?} executions in $seconds s, ${took:-?} a second, corpus $files"
  rm -f "$log"
done
exit "$status"
