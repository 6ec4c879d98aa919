#!/usr/bin/env bash
# Builds everything and runs every test. Extra arguments go to ctest
# (for example: -L core-dispatch).
# After ctest (one process per test case) every test program of the selected
# cases runs once more whole, its cases shuffled in one process
# (scripts/test_whole.py): a case that reads what another case left behind
# fails there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZENDREL_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"

# Every generated file a compile reads is ordered before it by the build's own
# graph: each program builds alone in a fresh build folder.
missing=$(ninja -C "$build" -t missingdeps | grep "^Missing dep" || true)
if [[ -n "$missing" ]]; then
  echo "$missing" >&2
  echo "test: compiles read generated files without a dependency on their generator" >&2
  exit 1
fi

source "$root/scripts/test_display.sh" 90 130

ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" "$@"
python3 "$root/scripts/test_whole.py" --build "$build" "$@"
