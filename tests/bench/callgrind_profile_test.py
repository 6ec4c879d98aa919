#!/usr/bin/env python3
"""The plain build's programs can be profiled with callgrind.

Runs `core_dispatch_driver call 10` under valgrind's callgrind in a work folder
of its own and reads the profile it writes: the run ends well (valgrind read
the program's debug information instead of giving up on it), the profile
counts instructions, and its functions have their names and source files (the
driver's guest set, bench_guest.cpp). Skipped (exit 77) when valgrind is absent.

Usage: callgrind_profile_test.py <core_dispatch_driver>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    driver = sys.argv[1]
    valgrind = shutil.which("valgrind")
    if not valgrind:
        print("callgrind_profile_test: valgrind is not installed; skipped")
        return 77
    work = tempfile.mkdtemp(prefix="callgrind_profile_")
    try:
        out = os.path.join(work, "callgrind.out")
        run = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=" + out, driver, "call", "10"],
                             cwd=work, capture_output=True, text=True, timeout=600)
        failures = []
        if run.returncode != 0 or "Giving up" in run.stderr:
            failures.append("callgrind run failed (rc %d):\n%s" % (run.returncode, run.stderr[-3000:]))
        if not run.stdout.startswith("call 10 "):
            failures.append("the driver did not run its round trips: %r" % run.stdout)
        profile = open(out).read() if os.path.exists(out) else ""
        totals = re.search(r"^(?:totals|summary): (\d+)", profile, re.M)
        if not totals or int(totals.group(1)) == 0:
            failures.append("the profile counts no instruction")
        # callgrind names a function or file once, on whichever line meets it first (a
        # function's own block or a call into it), and by its number after that.
        if not re.search(r"^c?fn=\(\d+\) bench_guest::", profile, re.M):
            failures.append("the profile holds no function of the driver's guest set")
        if not re.search(r"^c?f[lie]=\(\d+\) .*bench_guest\.cpp$", profile, re.M):
            failures.append("no function of the profile is placed in bench_guest.cpp (no debug information read)")
        for f in failures:
            print("FAIL: " + f, file=sys.stderr)
        if failures:
            return 1
        print("callgrind_profile_test: %s instructions profiled" % totals.group(1))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
