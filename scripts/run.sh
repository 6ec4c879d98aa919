#!/usr/bin/env bash
# Builds the program and starts it; arguments are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZENDREL_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
exec "$build/zendrel" "$@"
