#!/usr/bin/env bash
# Fails, naming each file and line, when clang-format (with the project's .clang-format)
# would change a tracked C++ file.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    rewrite the files that differ
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format check skipped: not a git checkout, so there are no tracked files"
  exit 0
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "These files are not as clang-format writes them; scripts/check-format.sh --fix" \
    "rewrites them." >&2
  exit 1
fi
