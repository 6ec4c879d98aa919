#!/usr/bin/env python3
"""Runs every test program whole: all its tests in one process, in a shuffled order.

ctest starts one process per test, so a test that reads what an earlier test of
its program left behind passes there and fails here. The programs are the gtest
executables of the tests ctest selects with the given arguments (the same ones
scripts/test.sh passes to ctest, e.g. -L <labels>); each runs with
--gtest_shuffle in its tests' working folder and environment, many at a time;
programs whose tests must run alone (RUN_SERIAL) run one by one afterwards. The
longest programs (by ctest's recorded times of their cases) start first.

  python3 scripts/test_whole.py --build build [ctest selection arguments]

The shuffle seed is fixed (DEFAULT_SEED), so that a run's order is the same on
every machine and a failure can be run again; ZENDREL_SHUFFLE_SEED sets another
(1-99999), or "clock" for gtest's own from the clock. A failing program's log
(build/whole-runs/<program>.log) names its seed, and the line to run it again is
printed. A program is stopped when it runs far past its cases' times in ctest's
run (a hang). Exit status 1 when any program failed.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time

DEFAULT_SEED = "1"


def case_costs(build):
    """Seconds each case took when ctest last ran it (its cost data), by name."""
    costs = {}
    try:
        with open(os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")) as f:
            for line in f:
                if line.startswith("---"):
                    break
                parts = line.split()
                if len(parts) == 3:
                    costs[parts[0]] = float(parts[2])
    except (OSError, ValueError):
        pass
    return costs


def selected_programs(build, ctest_args):
    costs = case_costs(build)
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1", *ctest_args],
                         check=True, capture_output=True, text=True).stdout
    programs = {}
    for test in json.loads(out).get("tests", []):
        command = test.get("command") or []
        if not command or not any(a.startswith("--gtest_filter=") for a in command[1:]):
            continue  # not a gtest case (a script test, or a program that was not built)
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        p = programs.setdefault(command[0], {"cwd": props.get("WORKING_DIRECTORY", build),
                                             "env": {}, "serial": False, "timeout": 0.0, "cost": 0.0})
        p["cost"] += costs.get(test["name"], 1.0)
        for item in props.get("ENVIRONMENT", []):
            key, _, value = item.partition("=")
            p["env"][key] = value
        p["serial"] = p["serial"] or bool(props.get("RUN_SERIAL"))
        p["timeout"] += float(props.get("TIMEOUT", 600))
    return programs


def run_program(exe, p, logs, seed):
    args = [exe, "--gtest_shuffle"]
    if seed:
        args.append("--gtest_random_seed=" + seed)
    env = dict(os.environ)
    env.update(p["env"])
    name = os.path.basename(exe)
    log = os.path.join(logs, name + ".log")
    start = time.monotonic()
    # Its cases took p["cost"] seconds in ctest's run (one process each, as many
    # at once as here): several times that, at least five minutes, stops a hang
    # without stopping a slow machine, and never more than its cases' timeouts.
    timeout = min(max(5.0 * p["cost"], 300.0), p["timeout"], 1800.0)
    with open(log, "wb") as f:
        try:
            code = subprocess.run(args, cwd=p["cwd"], env=env, stdout=f, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            code = "timed out after %d s" % timeout
    return name, exe, p, code, time.monotonic() - start, log


def report(result):
    name, exe, p, code, seconds, log = result
    if code == 0:
        return True
    with open(log, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    seed = re.search(r"Randomizing tests' orders with a seed of (\d+)", text)
    failed = sorted(set(re.findall(r"^\[  FAILED  \] ([A-Za-z_][\w/]*\.[\w/]+)", text, re.M)))
    print("whole: %s FAILED (%s, %.0f s; log %s)" % (name, code, seconds, log), file=sys.stderr)
    for t in failed:
        print("whole:   failed: " + t, file=sys.stderr)
    if not failed:
        print("\n".join("whole:   " + line for line in text.splitlines()[-15:]), file=sys.stderr)
    print("whole:   again: (cd %s && %s --gtest_shuffle --gtest_random_seed=%s)"
          % (p["cwd"], exe, seed.group(1) if seed else "<seed>"), file=sys.stderr)
    return False


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--build", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    known, ctest_args = parser.parse_known_args()
    build = os.path.abspath(known.build)
    programs = selected_programs(build, ctest_args)
    logs = os.path.join(build, "whole-runs")
    os.makedirs(logs, exist_ok=True)
    seed = os.environ.get("ZENDREL_SHUFFLE_SEED", DEFAULT_SEED)
    if seed == "clock":
        seed = ""
    start = time.monotonic()
    # The longest programs first (their cases' times in ctest's last run), so
    # that the last to finish is not a long one started late.
    parallel = sorted((e for e, p in programs.items() if not p["serial"]), key=lambda e: -programs[e]["cost"])
    serial = sorted(e for e, p in programs.items() if p["serial"])
    ok = True
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, known.jobs)) as pool:
        futures = [pool.submit(run_program, e, programs[e], logs, seed) for e in parallel]
        for f in concurrent.futures.as_completed(futures):
            ok = report(f.result()) and ok
    for e in serial:
        ok = report(run_program(e, programs[e], logs, seed)) and ok
    print("whole: %d test programs run whole and shuffled in %.0f s: %s"
          % (len(programs), time.monotonic() - start, "all passed" if ok else "FAILURES"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
