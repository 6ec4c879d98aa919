#!/usr/bin/env python3
"""Runs every test program whole: all its tests in one process, in a shuffled order.

ctest starts one process per test, so a test that reads what an earlier test of
its program left behind passes there and fails here. The programs are the gtest
executables of the tests ctest selects with the given arguments (the same ones
scripts/test.sh passes to ctest, e.g. -L <labels>). A program runs once for each
distinct environment (and working folder) ctest gives its cases, with the cases
ctest runs in that environment (all of them when ctest runs every case there),
with --gtest_shuffle, many at a time; runs whose cases must run alone
(RUN_SERIAL) run one by one afterwards. The longest runs (by ctest's recorded
times of their cases) start first.

  python3 scripts/test_whole.py --build build [--jobs N] [ctest selection arguments]

The shuffle seed changes from commit to commit (it is taken from the hash of the
checkout's commit, git rev-parse HEAD), so that the programs meet another order
with each commit while a run stays repeatable; outside a git checkout it is
DEFAULT_SEED. ZENDREL_SHUFFLE_SEED sets another (1-99999), or "clock" for
gtest's own from the clock. The summary names the seed; a failing run's log
(build/whole-runs/<program>[.<environment>].log) names it too, and the line
that runs the same order again is printed. A run is stopped when it runs far
past its cases' times in ctest's run (a hang). Exit status 1 when any run failed.
"""
import argparse
import concurrent.futures
import fnmatch
import json
import os
import re
import shlex
import subprocess
import sys
import time

DEFAULT_SEED = "1"
SEED_RANGE = 99999  # gtest's seeds are 1..99999 (0 is the clock)


def commit_seed(folder):
    """The seed of the commit checked out at `folder`, or None outside git."""
    try:
        head = subprocess.run(["git", "-C", folder, "rev-parse", "HEAD"], check=True,
                              capture_output=True, text=True).stdout.strip()
        return str(int(head, 16) % SEED_RANGE + 1)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return None


def shuffle_seed():
    seed = os.environ.get("ZENDREL_SHUFFLE_SEED")
    if seed is None:
        seed = commit_seed(os.path.dirname(os.path.abspath(__file__))) or DEFAULT_SEED
    return "" if seed == "clock" else seed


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


def gtest_cases(build, ctest_args):
    """The gtest cases ctest selects with `ctest_args`: (name, program, filter, properties)."""
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1", *ctest_args],
                         check=True, capture_output=True, text=True).stdout
    cases = []
    for test in json.loads(out).get("tests", []):
        command = test.get("command") or []
        filters = [a[len("--gtest_filter="):] for a in command[1:] if a.startswith("--gtest_filter=")]
        if not command or not filters:
            continue  # not a gtest case (a script test, or a program that was not built)
        cases.append((test["name"], command[0], filters[-1],
                      {p["name"]: p["value"] for p in test.get("properties", [])}))
    return cases


def listed_cases(exe, cwd):
    """Every case the program holds, as --gtest_list_tests names them (none when it
    cannot list them: each run then names its cases)."""
    try:
        out = subprocess.run([exe, "--gtest_list_tests"], cwd=cwd, check=True, capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, timeout=60).stdout
    except (OSError, subprocess.SubprocessError):
        return []
    names, suite = [], ""
    for line in out.splitlines():
        line = line.split("#")[0].rstrip()
        if not line:
            continue
        if line[0] != " ":
            suite = line.strip()
        else:
            names.append(suite + line.strip())
    return names


def selected_runs(build, ctest_args):
    """The runs to make: one per program and distinct (working folder, environment)
    of its cases, over every case ctest holds of each program it selects."""
    costs = case_costs(build)
    selected = gtest_cases(build, ctest_args)
    chosen = {exe for _, exe, _, _ in selected}
    runs = {}
    for name, exe, pattern, props in gtest_cases(build, []) if ctest_args else selected:
        if exe not in chosen:
            continue
        if "-" in pattern:
            sys.exit("whole: %s: a ctest case with a negative filter (%s) is not supported" % (name, pattern))
        env = tuple(sorted(props.get("ENVIRONMENT", [])))
        cwd = props.get("WORKING_DIRECTORY", build)
        r = runs.setdefault((exe, cwd, env), {"exe": exe, "cwd": cwd, "env": env, "patterns": [],
                                              "serial": False, "timeout": 0.0, "cost": 0.0})
        r["patterns"].append(pattern)
        r["cost"] += costs.get(name, 1.0)
        r["serial"] = r["serial"] or bool(props.get("RUN_SERIAL"))
        r["timeout"] += float(props.get("TIMEOUT", 600))
    by_program = {}
    for r in runs.values():
        by_program.setdefault(r["exe"], []).append(r)
    for exe, group in by_program.items():
        # A program whose cases all run in one setting runs whole; with several,
        # each run takes the cases ctest runs in its setting (unless that is all).
        every = listed_cases(exe, group[0]["cwd"]) if len(group) > 1 else []
        for r in group:
            r["filter"] = ""
            if len(group) > 1:
                mine = [c for c in every if any(fnmatch.fnmatchcase(c, p) for p in r["patterns"])]
                if not every or len(mine) < len(every):
                    r["filter"] = ":".join(r["patterns"])
            r["name"] = os.path.basename(exe)
            if len(group) > 1 and r["env"]:
                r["name"] += "." + re.sub(r"[^\w=.-]", "_", ".".join(r["env"]))
    return list(runs.values())


def command_of(r, seed):
    args = [r["exe"], "--gtest_shuffle"]
    if seed:
        args.append("--gtest_random_seed=" + seed)
    if r["filter"]:
        args.append("--gtest_filter=" + r["filter"])
    return args


def run_one(r, logs, seed):
    env = dict(os.environ)
    env.update(item.partition("=")[::2] for item in r["env"])
    log = os.path.join(logs, r["name"] + ".log")
    start = time.monotonic()
    # Its cases took r["cost"] seconds in ctest's run (one process each, as many
    # at once as here): several times that, at least five minutes, stops a hang
    # without stopping a slow machine, and never more than its cases' timeouts.
    timeout = min(max(5.0 * r["cost"], 300.0), r["timeout"], 1800.0)
    with open(log, "wb") as f:
        try:
            code = subprocess.run(command_of(r, seed), cwd=r["cwd"], env=env, stdout=f, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            code = "timed out after %d s" % timeout
    return r, code, time.monotonic() - start, log


def report(result, seed):
    r, code, seconds, log = result
    if code == 0:
        return True
    with open(log, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    used = re.search(r"Randomizing tests' orders with a seed of (\d+)", text)
    failed = sorted(set(re.findall(r"^\[  FAILED  \] ([A-Za-z_][\w/]*\.[\w/]+)", text, re.M)))
    print("whole: %s FAILED (%s, %.0f s; log %s)" % (r["name"], code, seconds, log), file=sys.stderr)
    for t in failed:
        print("whole:   failed: " + t, file=sys.stderr)
    if not failed:
        print("\n".join("whole:   " + line for line in text.splitlines()[-15:]), file=sys.stderr)
    again = " ".join(shlex.quote(a) for a in command_of(r, used.group(1) if used else seed))
    if r["env"]:
        again = "env " + " ".join(shlex.quote(e) for e in r["env"]) + " " + again
    print("whole:   again: (cd %s && %s)" % (shlex.quote(r["cwd"]), again), file=sys.stderr)
    return False


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--build", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    known, ctest_args = parser.parse_known_args()
    build = os.path.abspath(known.build)
    runs = selected_runs(build, ctest_args)
    logs = os.path.join(build, "whole-runs")
    os.makedirs(logs, exist_ok=True)
    seed = shuffle_seed()
    start = time.monotonic()
    # The longest runs first (their cases' times in ctest's last run), so that
    # the last to finish is not a long one started late.
    parallel = sorted((r for r in runs if not r["serial"]), key=lambda r: -r["cost"])
    serial = sorted((r for r in runs if r["serial"]), key=lambda r: r["name"])
    ok = True
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, known.jobs)) as pool:
        futures = [pool.submit(run_one, r, logs, seed) for r in parallel]
        for f in concurrent.futures.as_completed(futures):
            ok = report(f.result(), seed) and ok
    for r in serial:
        ok = report(run_one(r, logs, seed), seed) and ok
    print("whole: %d test programs run whole and shuffled (%d runs, seed %s) in %.0f s: %s"
          % (len({r["exe"] for r in runs}), len(runs), seed or "from the clock", time.monotonic() - start,
             "all passed" if ok else "FAILURES"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
