#!/usr/bin/env bash
# Builds the fuzz targets and runs them, ten minutes each. --help lists the options.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh fuzz fuzz_targets
exec /usr/bin/python3 tests/fuzz/run.py "$@"
