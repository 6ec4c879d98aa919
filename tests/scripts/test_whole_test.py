#!/usr/bin/env python3
"""scripts/test_whole.py catches an order-dependent pair under the seed that orders it wrong.

The work folder is a build of its own: a ctest file naming the fixture
program's cases (whole_order_pair.cpp), three of them in ctest's default
environment and one with a switch set. gtest itself says which order a seed
gives the pair (the program run shuffled with that seed); then:

  - under a seed that runs Pair.LeavesAValue first, test_whole.py fails, names
    Pair.ExpectsItFresh alone and the seed, and the line it prints runs that
    order again and fails again;
  - under a seed that runs the pair the other way, it passes and names the seed;
  - each environment gets a run of its own with the cases ctest runs in it;
  - with no seed given, the seed comes from the commit checked out (a copy of
    the script in a git repository of the work folder): the same for one
    commit, another for the next commit.

Usage: test_whole_test.py --script scripts/test_whole.py --program <whole_order_pair> --ctest <ctest>
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# (ctest name, the case it runs, its environment)
CASES = [
    ("pair_leaves", "Pair.LeavesAValue", None),
    ("pair_fresh", "Pair.ExpectsItFresh", None),
    ("setting_without", "Setting.RunsWithoutTheSwitch", None),
    ("setting_with", "Setting.RunsWithTheSwitch", "WHOLE_PAIR_SWITCH=1"),
]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return ok


def write_build(folder, program):
    lines = []
    for name, case, env in CASES:
        lines.append('add_test(%s "%s" "--gtest_filter=%s")' % (name, program, case))
        props = 'WORKING_DIRECTORY "%s"' % folder
        if env:
            props += ' ENVIRONMENT "%s"' % env
        lines.append("set_tests_properties(%s PROPERTIES %s)" % (name, props))
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
        f.write("\n".join(lines) + "\n")


def pair_order(program, seed):
    out = subprocess.run([program, "--gtest_shuffle", "--gtest_random_seed=%d" % seed, "--gtest_filter=Pair.*"],
                         capture_output=True, text=True).stdout
    return re.findall(r"^\[ RUN      \] (Pair\.\w+)", out, re.M)


def whole(script, build, env_path, seed=None):
    env = dict(os.environ, PATH=env_path)
    env.pop("ZENDREL_SHUFFLE_SEED", None)
    if seed is not None:
        env["ZENDREL_SHUFFLE_SEED"] = str(seed)
    return subprocess.run([sys.executable, script, "--build", build, "--jobs", "2"], env=env,
                          capture_output=True, text=True)


def summary_seed(run):
    m = re.search(r"^whole: .*\(2 runs, seed (\d+)\)", run.stdout, re.M)
    return m.group(1) if m else None


def ran_cases(log):
    with open(log) as f:
        return sorted(re.findall(r"^\[ RUN      \] (\S+)", f.read(), re.M))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--ctest", required=True)
    args = parser.parse_args()
    env_path = os.path.dirname(args.ctest) + os.pathsep + os.environ.get("PATH", "")
    work = tempfile.mkdtemp(prefix="test_whole_")
    try:
        build = os.path.join(work, "build")
        os.makedirs(build)
        write_build(build, args.program)

        orders = {s: pair_order(args.program, s) for s in range(1, 40)}
        wrong = [s for s, o in orders.items() if o == ["Pair.LeavesAValue", "Pair.ExpectsItFresh"]]
        right = [s for s, o in orders.items() if o == ["Pair.ExpectsItFresh", "Pair.LeavesAValue"]]
        if not (check(wrong and right, "seeds 1-39 give the pair both orders: %s" % orders)):
            return 1

        bad = whole(args.script, build, env_path, wrong[0])
        check(bad.returncode == 1, "the wrong order fails the run (rc %d)" % bad.returncode)
        check(summary_seed(bad) == str(wrong[0]), "the summary names seed %d: %s" % (wrong[0], bad.stdout))
        check(re.findall(r"^whole:   failed: (\S+)", bad.stderr, re.M) == ["Pair.ExpectsItFresh"],
              "Pair.ExpectsItFresh alone is named failed: " + bad.stderr)
        again = re.findall(r"^whole:   again: (.*)$", bad.stderr, re.M)
        if check(len(again) == 1 and "--gtest_random_seed=%d" % wrong[0] in again[0],
                 "one line to run it again, with the seed: " + bad.stderr):
            rerun = subprocess.run(["bash", "-c", again[0]], capture_output=True, text=True)
            check(rerun.returncode != 0, "the printed line fails again")
            order = re.findall(r"^\[ RUN      \] (Pair\.\w+)", rerun.stdout, re.M)
            check(order == ["Pair.LeavesAValue", "Pair.ExpectsItFresh"], "the printed line runs that order: %s" % order)
            check("[  FAILED  ] Pair.ExpectsItFresh" in rerun.stdout, "the printed line fails the fresh case")

        good = whole(args.script, build, env_path, right[0])
        check(good.returncode == 0, "the right order passes: " + good.stdout + good.stderr)
        check(summary_seed(good) == str(right[0]), "the summary names seed %d: %s" % (right[0], good.stdout))
        logs, name = os.path.join(build, "whole-runs"), os.path.basename(args.program)
        check(ran_cases(os.path.join(logs, name + ".log")) ==
              ["Pair.ExpectsItFresh", "Pair.LeavesAValue", "Setting.RunsWithoutTheSwitch"],
              "the default environment's run holds its three cases")
        check(ran_cases(os.path.join(logs, name + ".WHOLE_PAIR_SWITCH=1.log")) ==
              ["Setting.RunsWithTheSwitch"], "the switch's run holds its case alone")

        # The seed of a commit: a copy of the script in a repository of its own.
        repo = os.path.join(work, "repo")
        os.makedirs(os.path.join(repo, "scripts"))
        script = os.path.join(repo, "scripts", "test_whole.py")
        shutil.copy(args.script, script)
        git = ["git", "-C", repo, "-c", "user.name=test", "-c", "user.email=test@localhost",
               "-c", "commit.gpgsign=false"]
        dated = dict(os.environ, GIT_AUTHOR_DATE="2026-01-01T00:00:00Z", GIT_COMMITTER_DATE="2026-01-01T00:00:00Z")
        subprocess.run(git[:3] + ["init", "-q"], check=True)
        seeds = []
        for message in ("first", "second"):
            subprocess.run(git + ["commit", "-q", "--allow-empty", "-m", message], check=True, env=dated)
            seeds.append([summary_seed(whole(script, build, env_path)) for _ in range(2)])
        check(seeds[0][0] is not None and seeds[0][0] == seeds[0][1], "one commit, one seed: %s" % seeds)
        check(seeds[1][0] is not None and seeds[1][0] == seeds[1][1], "one commit, one seed: %s" % seeds)
        check(seeds[0][0] != seeds[1][0], "the next commit, another seed: %s" % seeds)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        return 1
    print("test_whole: the pair fails under seed %d, passes under seed %d; one run per environment; "
          "the seed follows the commit" % (wrong[0], right[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
