#!/usr/bin/env bash
# Runs one test program of the sanitizer build (scripts/sanitize.sh). Now and
# then the leak check's walk of the threads crashes at the exit of a GL test
# program whose tests passed (the sanitizer runtime stopping a GL driver
# thread; no report of ours), more often while the machine is loaded: such a
# run is run again after a pause, up to three times. Every other failure, and
# every sanitizer report, stands as it is.
set -u
walk_crashed_alone() {
  grep -q '^Tracer caught signal' "$1" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$1" &&
    ! grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:|\[  FAILED  \]' "$1"
}
log=$(mktemp "${TMPDIR:-/tmp}/leak_walk.XXXXXX") || exec "$@"
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3 4; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  if [[ $rc -eq 0 || $attempt -eq 4 ]] || ! walk_crashed_alone "$log"; then
    exit "$rc"
  fi
  echo "(the leak check's walk of the threads crashed at exit: running the program again)"
  sleep 3
done
