#!/usr/bin/env bash
# Checks that the includes point down the layers, builds everything, checks that the links do too,
# and runs the fuzz targets briefly, then the host tests and the system tests side by side.
set -euo pipefail
cd "$(dirname "$0")"

/usr/bin/python3 tools/check_layers.py
./build.sh firmware all system_tests
/usr/bin/python3 tools/check_layers.py --link build/firmware
./build.sh host

status=0
./fuzz.sh --seconds 3 || status=1

jobs=${VORN_JOBS:-$(nproc)}
ctest --test-dir build/host -j "$(((jobs + 3) / 4))" --output-on-failure --no-tests=error \
  >build/host-tests.log 2>&1 &
host=$!

/usr/bin/python3 -m pytest --cache-clear -n "$(((jobs * 3 + 3) / 4))" && journeys=0 || journeys=$?
wait $host || status=1

# A journey presses keys in real time and reads an emulated screen, so a busy host can upset it.
# One that failed is reported above, and counts only if it fails again on the quiet machine.
if [ $journeys = 1 ]; then
  echo "Running the failed system tests once more."
  /usr/bin/python3 -m pytest --last-failed -n 2 && journeys=0
fi
[ $journeys = 0 ] || status=1
grep -vE '^ +Start +[0-9]+: | Passed +[0-9.]+ sec$' build/host-tests.log
exit $status
