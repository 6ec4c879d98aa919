#!/usr/bin/env python3
"""Compiles the tests' and benchmarks' sources with clang, warnings as errors.

The fuzz build (scripts/fuzz.sh) compiles every library with clang; the test
programs and benchmarks are compiled only by the plain build's g++. This pass
takes the plain build's compile commands (compile_commands.json; the build has
made every generated file they read) for the sources under tests/ and bench/
and the program's own main, and runs each with clang in place of g++, checking
only (-fsyntax-only: no object is written), under the build's own -Wall -Wextra
-Werror. Commands that differ only in their object file run once.

  python3 scripts/clang_check.py --build build [--jobs N]

Exit status 1 when a source gives a warning or an error; its diagnostics are
printed.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys
import time

CHECKED = ("tests/", "bench/", "host/main.cpp")


def clang_command(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    c = os.path.basename(args[0])
    out = ["clang" if c in ("cc", "gcc") or c.startswith("gcc-") else "clang++"]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            out.append(a)
    return out + ["-fsyntax-only"]


def checked(path, source, build):
    for root in (build, source):
        if path.startswith(root + os.sep):
            return path[len(root) + 1:].startswith(CHECKED)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not shutil.which("clang++"):
        print("clang_check: clang is not installed (scripts/setup.sh installs it)", file=sys.stderr)
        return 1
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    commands = {}
    for e in entries:
        if checked(os.path.abspath(os.path.join(e["directory"], e["file"])), source, build):
            c = clang_command(e)
            commands.setdefault(tuple(c), (e["directory"], e["file"]))
    start = time.monotonic()

    def run(item):
        command, (directory, file) = item
        r = subprocess.run(list(command), cwd=directory, capture_output=True, text=True, stdin=subprocess.DEVNULL)
        return file, r.returncode, r.stdout + r.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for file, code, text in pool.map(run, commands.items()):
            if code != 0 or text.strip():
                failed.append(file)
                print(text, file=sys.stderr, end="" if text.endswith("\n") else "\n")
    print("clang_check: %d compiles of %d sources with clang in %.0f s: %s"
          % (len(commands), len({f for _, f in commands.values()}), time.monotonic() - start,
             "%d failed" % len(failed) if failed else "no warning"))
    for f in sorted(set(failed)):
        print("clang_check:   " + os.path.relpath(f, source), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
