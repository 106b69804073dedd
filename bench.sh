#!/usr/bin/env bash
# Builds and runs the benchmarks, and prints their table. A missed goal is marked, not an error.
#
#   ./bench.sh [GROUP...]   all of them, or only those that are named (see --help)
set -euo pipefail
cd "$(dirname "$0")"

./build.sh bench kit_bench >&2
./build.sh firmware all benchmarks >&2
exec /usr/bin/python3 tests/bench/benchmarks.py "$@"
