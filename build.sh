#!/usr/bin/env bash
# Installs what is missing and builds one of the variants into build/<variant>.
#
#   ./build.sh firmware [TARGET...]   the driver, the reference board and the machine's images
#   ./build.sh host [TARGET...]       the same sources with the host tests, under the sanitizers
#   ./build.sh bench [TARGET...]      the benchmarks that run on the host
#   ./build.sh fuzz [TARGET...]       the fuzz targets
set -euo pipefail
cd "$(dirname "$0")"

fail() {
  echo "error: $*" >&2
  exit 1
}

install_packages() {
  command -v dpkg-query >/dev/null || fail "this needs Debian 12; packages.txt lists what it uses"
  local wanted missing root=() skipped=''
  [ "$variant" != firmware ] || skipped='/^# Tests/,$d'
  wanted=$(sed -e "$skipped" -e 's/#.*//' packages.txt | xargs -n1 | sort -u)
  # shellcheck disable=SC2086
  missing=$(comm -23 <(echo "$wanted") <(dpkg-query -Wf '${db:Status-Status} ${Package}\n' \
    $wanted 2>/dev/null | sed -n 's/^installed //p' | sort -u) | xargs)
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || fail "please install these packages as root: $missing"
    root=(sudo)
  fi
  echo "Installing${root[*]:+ through sudo}: $missing"
  "${root[@]}" apt-get -qq update || true # A foreign list may fail; the installation will tell.
  # shellcheck disable=SC2086
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qy -o DPkg::Lock::Timeout=300 \
    install --no-install-recommends $missing || fail "these could not be installed: $missing"
}

variant=${1:-firmware}
shift || true
[ -f "cmake/toolchains/$variant.cmake" ] || fail "there is no variant \"$variant\""

install_packages
sources=${VORN_SOURCES:-$PWD/build/sources}
/usr/bin/python3 tools/fetch_sources.py "$sources"

[ -f "build/$variant/build.ninja" ] ||
  cmake -S . -B "build/$variant" -G Ninja --log-level=WARNING \
    --toolchain "cmake/toolchains/$variant.cmake" -DVORN_SOURCES="$sources"
exec ninja -C "build/$variant" -j "${VORN_JOBS:-$(nproc)}" "$@"
