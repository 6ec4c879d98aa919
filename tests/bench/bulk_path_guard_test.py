#!/usr/bin/env python3
"""The intro benchmarks' guard fails the benchmark program when the VSync wait
takes no turn in bulk: each case runs one benchmark of a program once, briefly,
as a script would run it. As the program runs the machine, a run passes with
its turns in bulk counted; with the path lost (the shell's benchmark linked
without the GPU's port filling; the program's conservative event stepping,
PSX_EVENT_STEP_CONSERVATIVE=1, which steps the devices at every event), the
run is an error that names the lost path, and the program's exit status is
non-zero.

Usage: bulk_path_guard_test.py [--needs-display] (<program> <benchmark> pass|fail <NAME=value or ->)...
With --needs-display (the window's benchmark), the test is skipped (exit 77)
when no display is set.
"""

import json
import os
import subprocess
import sys
import tempfile

LOST = "the VSync wait took no turn in bulk"
SKIPPED = 77
# A stuck guard only: a short run takes seconds, much longer on a loaded machine.
STUCK_SECONDS = 600


def run_case(program, benchmark, expected, setting):
    """The failure of one short run of one benchmark, or None."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "result.json")
        shown = f"{os.path.basename(program)} {benchmark} ({setting})"
        try:
            done = subprocess.run([program, f"--benchmark_filter=^{benchmark}(/|$)", "--benchmark_min_time=0",
                                   f"--benchmark_out={out}", "--benchmark_out_format=json"],
                                  cwd=work, capture_output=True, text=True, timeout=STUCK_SECONDS,
                                  env=dict(os.environ, **dict([setting.split("=", 1)] if setting != "-" else [])))
        except subprocess.TimeoutExpired:
            return f"{shown}: stuck, the run did not end within {STUCK_SECONDS} s"
        shown += f": exit {done.returncode}"
        try:
            with open(out) as f:
                runs = json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            return f"{shown}, no result: {(done.stdout + done.stderr)[-2000:]}"
        if len(runs) != 1:
            return f"{shown}, {len(runs)} results: {runs}"
        run = runs[0]
        if expected == "pass":
            if done.returncode != 0 or run.get("error_occurred") or not run.get("bulk_turns", 0) > 0:
                return f"{shown}, expected a run with turns in bulk: {run} {done.stderr[-2000:]}"
        elif done.returncode != 1 or not run.get("error_occurred") or LOST not in run.get("error_message", "") \
                or "failed its guard" not in done.stderr:
            return f"{shown}, expected the guard to fail the program: {run} {done.stderr[-2000:]}"
    return None


def main(argv):
    cases = argv[1:]
    if cases[:1] == ["--needs-display"]:
        cases = cases[1:]
        if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
            print("skipped: no display is set (DISPLAY and WAYLAND_DISPLAY are empty); scripts/test.sh starts Xvfb")
            return SKIPPED
    if not cases or len(cases) % 4:
        print(__doc__)
        return 2
    failures = [run_case(*cases[k:k + 4]) for k in range(0, len(cases), 4)]
    failures = [f for f in failures if f]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
