#!/usr/bin/env bash
# Runs clang-tidy over the driver's and the board's sources, or over the folders that are named.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh host generated_headers
[ $# -gt 0 ] || set -- platform graphics engine forms toolkit app update board
# The run time is left out: it defines what the host's headers declare.
find "$@" -name '*.cc' -not -path 'platform/runtime/*' -print0 |
  xargs -0 -n 1 -P "${VORN_JOBS:-$(nproc)}" clang-tidy-19 -p build/host --quiet 2>&1 |
  sed '/ warnings\? generated\.$/d'
