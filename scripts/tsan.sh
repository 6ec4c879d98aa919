#!/usr/bin/env bash
# Builds the tests whose code runs on several threads with ThreadSanitizer into
# build-tsan/ (or $ZENDREL_TSAN_BUILD_DIR) and runs them: the renderer's threads,
# the software rasteriser's worker, the game's road and stage runs and its
# window run, the audio output, the freeze heartbeat and the debug server. Only
# those test programs (and what they start as processes) are built, to keep the
# run short. Any race report ends its process with a failure (halt_on_error,
# exitcode), so its test fails; tests/sanitizer/tsan.supp lists what is
# suppressed and why. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZENDREL_TSAN_BUILD_DIR:-$root/build-tsan}
bash "$root/scripts/setup.sh"

# The threaded test programs. disc_check_tests reads a running child program's
# output as its reader thread collects it. Programs whose cases hold the
# emulation to real time (the intro's paced heartbeat phases, the game's
# windowed run with 60 s deadlines) are left out: under the detector the
# emulation runs several times slower, and they fail for that alone.
targets=(
  renderer_ring_tests renderer_thread_sync_tests renderer_thread_tests renderer_thread_run_tests
  gpu_raster_worker_tests
  game_e2e_road_tests game_e2e_stage_tests
  audio_tests audio_output_tests audio_glue_tests
  debug_tests debug_crash_repairs_tests debug_neighbours_tests
  debug_server_tests debug_server_repairs_tests
  disc_check_tests
)
# Cases of those programs that measure real time: the tone's pitch at the audio
# device's pace.
real_time_cases=(AudioOutput.ToneReachesTheDiskFileAtTheDeviceRateAndTheFillSettles)

flags="-fsanitize=thread -fno-omit-frame-pointer"
source "$root/scripts/sanitizer_configure.sh"
configure_sanitized "$build" "$flags" "-fsanitize=thread"
cmake --build "$build" -j "${ZENDREL_TSAN_JOBS:-$(nproc)}" --target "${targets[@]}"

source "$root/scripts/test_display.sh" 171 199
# A long history keeps the stack of the earlier access of a report (a
# suppression is matched against it).
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:exitcode=66:second_deadlock_stack=1:history_size=5:suppressions=$root/tests/sanitizer/tsan.supp}
# The race detector's shadow memory makes each process several times larger:
# half the cores at once.
jobs=$(( $(nproc) / 2 ))
((jobs > 0)) || jobs=1
# Only the cases of the programs built here, chosen by their numbers (ctest
# numbers the cases in the order it lists them).
numbers=$(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, sys
built = set(sys.argv[1].split())
left_out = set(sys.argv[2].split())
tests = json.load(sys.stdin)["tests"]
print(",".join(str(i + 1) for i, t in enumerate(tests)
               if t.get("command") and os.path.basename(t["command"][0]) in built and t["name"] not in left_out))
' "${targets[*]}" "${real_time_cases[*]}")
[[ -n "$numbers" ]] || { echo "tsan: no test cases found in $build" >&2; exit 1; }
ctest --test-dir "$build" --output-on-failure --timeout 1800 -j "$jobs" -I "0,0,0,$numbers" "$@"
