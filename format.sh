#!/usr/bin/env bash
# Formats the C++ sources. With --check it changes nothing and fails on any that is not formatted.
set -euo pipefail
cd "$(dirname "$0")"

options=(-i)
[ "${1:-}" != --check ] || options=(--dry-run --Werror)
git ls-files -z --cached --others --exclude-standard '*.cc' '*.h' |
  while IFS= read -rd '' file; do [ ! -f "$file" ] || printf '%s\0' "$file"; done |
  xargs -0 -P 4 -n 40 clang-format "${options[@]}"
