#!/usr/bin/env bash
# Runs clang-tidy over the driver's and the board's sources, or over the folders that are named.
# Fails when it finds anything.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh host generated_headers
# The board's boot manager, services and flash driver are built only into the firmware's images.
./build.sh firmware generated_headers
[ $# -gt 0 ] || set -- platform graphics core forms engine toolkit app update driver board
# The run time is left out: it defines what the host's headers declare.
find "$@" -name '*.cc' -not -path 'platform/runtime/*' -print0 |
  /usr/bin/python3 -c '
import json, os, sys

def commands(folder):
    with open(os.path.join(folder, "compile_commands.json")) as database:
        return {os.path.realpath(entry["file"]): entry for entry in json.load(database)}

host = commands("build/host")
firmware = commands("build/firmware")
# Each file is checked as the host compiles it, else as the firmware does, with the one option
# of the firmware compiler that clang does not know left out.
firmware_only, checks = [], []
for name in sys.stdin.read().split("\0")[:-1]:
    path = os.path.realpath(name)
    if path in host:
        checks.append(f"build/host\0{name}\0")
    elif path in firmware:
        entry = dict(firmware[path])
        entry["command"] = entry["command"].replace(" -mstringop-strategy=libcall", "")
        firmware_only.append(entry)
        checks.append(f"build/firmware/lint\0{name}\0")
    else:
        print(f"{name}: no build compiles it", file=sys.stderr)
        sys.exit(1)
os.makedirs("build/firmware/lint", exist_ok=True)
with open("build/firmware/lint/compile_commands.json", "w") as database:
    json.dump(firmware_only, database, indent=1)
sys.stdout.write("".join(checks))
' |
  xargs -0 -n 2 -P "${VORN_JOBS:-$(nproc)}" clang-tidy-19 --quiet -p 2>&1 |
  sed '/ warnings\? \(and [0-9]* errors\? \)\?generated\.$/d'
