#!/usr/bin/env bash
# Builds and runs the benchmarks. It fails if one misses its target.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh bench kit_bench
build/bench/kit_bench
