#!/usr/bin/env bash
# Builds the driver and powers the reference machine on. See --help.
set -euo pipefail
root=$(dirname "$0")

case "${1:-}" in
  -h | --help) ;;
  *) "$root/build.sh" firmware ;;
esac
exec /usr/bin/python3 "$root/tools/machine.py" "$@"
