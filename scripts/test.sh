#!/usr/bin/env bash
# Builds everything and runs every test. Extra arguments go to ctest
# (for example: -L core-dispatch).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZENDREL_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"

source "$root/scripts/test_display.sh" 90 130

ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" "$@"
