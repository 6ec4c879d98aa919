#!/usr/bin/env bash
# Runs one test program of the sanitizer build (scripts/sanitize.sh). Now and
# then the leak check's walk of the threads crashes at the exit of a GL test
# program whose tests passed (the sanitizer runtime stopping a GL driver
# thread; no report of ours): such a run is run once more. Every other failure,
# and every sanitizer report, stands as it is.
set -u
log=$(mktemp "${TMPDIR:-/tmp}/leak_walk.XXXXXX") || exec "$@"
"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if [[ $rc -ne 0 ]] && grep -q '^Tracer caught signal' "$log" &&
   grep -q 'LeakSanitizer has encountered a fatal error' "$log" &&
   ! grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:|\[  FAILED  \]' "$log"; then
  rm -f "$log"
  echo "(the leak check's walk of the threads crashed at exit: running the program once more)"
  exec "$@"
fi
rm -f "$log"
exit "$rc"
