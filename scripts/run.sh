#!/usr/bin/env bash
# Builds what the program needs to run (the program, the built-in BIOS image
# beside it, the demo and stand-in discs, and the program folder
# build/program/ that holds only what runs) and starts the program from that
# folder; arguments are passed to the program. scripts/test.sh builds
# everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZENDREL_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" zendrel openbios_image_beside_program demo_disc standin_disc program_folder
exec "$build/program/zendrel" "$@"
