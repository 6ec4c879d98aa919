#!/usr/bin/env python3
"""The program waits for every floor probe (cmake/FloorLinks.cmake), so building what scripts/run.sh
builds stops at a call that runs up before the program links.

  - In the tree's build: the commands that build scripts/run.sh's targets
    (ninja -t commands on build.ninja) hold every floor probe's link, each
    before the program's own link.
  - In a small project of two floors made in a work folder (the machine
    core below the host, the program `zendrel` on the host and a folder
    target staging it, the probes made by zendrel_floor_probes): with the
    core calling the host's pad sampler, a plain upward call that the
    program's own link resolves, building the folder target fails at the
    core's probe, naming the call, and leaves neither the program nor its
    staged copy; without the call it builds both.

Usage: program_probe_test.py --source <root> --build <build dir> --ninja <ninja> --cmake <cmake>
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

PROJECT = """cmake_minimum_required(VERSION 3.25)
project(program_probes C CXX)
include({floor_links})
add_library(runtime STATIC runtime.cpp)
add_library(host STATIC host.cpp)
target_link_libraries(host PUBLIC runtime)
add_executable(zendrel main.cpp)
target_link_libraries(zendrel PRIVATE host)
add_custom_target(program_folder
  COMMAND ${{CMAKE_COMMAND}} -E copy $<TARGET_FILE:zendrel> ${{CMAKE_BINARY_DIR}}/program/zendrel
  DEPENDS zendrel VERBATIM)
zendrel_floor_probes(PROGRAMS zendrel)
zendrel_order_link_lines()
"""
HOST = ("int runtime_step();\nvoid host_frame_sample_pads() {}\n"
        "int host_frame() { host_frame_sample_pads(); return runtime_step(); }\n")
MAIN = "int host_frame();\nint main() { return host_frame(); }\n"
RUNTIME = "int runtime_step() { return 0; }\n"
# The machine core sampling the pads of the host above it.
UPWARD_RUNTIME = "void host_frame_sample_pads();\nint runtime_step() { host_frame_sample_pads(); return 0; }\n"


def run_sh_targets(source):
    """The targets scripts/run.sh builds (the arguments it hands scripts/build.sh)."""
    with open(os.path.join(source, "scripts", "run.sh")) as f:
        match = re.search(r'scripts/build\.sh"((?: +[\w.-]+)+)\s*$', f.read(), re.M)
    return match.group(1).split() if match else []


def tree_failures(args):
    targets = run_sh_targets(args.source)
    if "zendrel" not in targets:
        return [f"scripts/run.sh builds {targets}, not the program zendrel"]
    with open(os.path.join(args.build, "build.ninja"), encoding="utf-8", errors="replace") as f:
        probes = sorted(set(re.findall(r"^build (floor_probes/floor_probe_\w+):", f.read(), re.M)))
    if not probes:
        return [f"{args.build}/build.ninja makes no floor probe"]
    out = subprocess.run([args.ninja, "-C", args.build, "-t", "commands", *targets], capture_output=True, text=True)
    if out.returncode != 0:
        return [f"ninja -t commands {' '.join(targets)}: exit {out.returncode}: {out.stderr[-2000:]}"]
    lines = out.stdout.splitlines()
    program = [k for k, line in enumerate(lines) if re.search(r"(?:^|\s)-o zendrel(?:\s|$)", line)]
    if len(program) != 1:
        return [f"the commands of {' '.join(targets)} link the program {len(program)} times"]
    failures = []
    for probe in probes:
        links = [k for k, line in enumerate(lines) if f"-o {probe} " in line]
        if not links or links[0] > program[0]:
            failures.append(f"building {' '.join(targets)} does not link {probe} before the program")
    return failures


def build_small(args, runtime):
    """Configures and builds the small project's folder target; returns (exit, output, program made,
    staged copy made)."""
    with tempfile.TemporaryDirectory() as work:
        source, build = os.path.join(work, "src"), os.path.join(work, "build")
        os.makedirs(source)
        texts = {"CMakeLists.txt": PROJECT.format(floor_links=os.path.join(args.source, "cmake", "FloorLinks.cmake")),
                 "host.cpp": HOST, "main.cpp": MAIN, "runtime.cpp": runtime}
        for name, text in texts.items():
            with open(os.path.join(source, name), "w") as f:
                f.write(text)
        done = subprocess.run([args.cmake, "-S", source, "-B", build, "-G", "Ninja",
                               f"-DCMAKE_MAKE_PROGRAM={args.ninja}"], capture_output=True, text=True)
        if done.returncode != 0:
            return done.returncode, "configure: " + done.stdout + done.stderr, False, False
        # Going on past a failure: a program that did not wait for the probes would link.
        done = subprocess.run([args.cmake, "--build", build, "--target", "program_folder", "--", "-k", "0"],
                              capture_output=True, text=True)
        return (done.returncode, done.stdout + done.stderr, os.path.exists(os.path.join(build, "zendrel")),
                os.path.exists(os.path.join(build, "program", "zendrel")))


def main():
    parser = argparse.ArgumentParser()
    for name in ("source", "build", "ninja", "cmake"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()
    args.source, args.build = os.path.abspath(args.source), os.path.abspath(args.build)
    failures = tree_failures(args)
    code, out, program, staged = build_small(args, RUNTIME)
    if code != 0 or not program or not staged:
        failures.append(f"the small project without the call: exit {code}, program {program}, staged {staged}: "
                        f"{out[-3000:]}")
    code, out, program, staged = build_small(args, UPWARD_RUNTIME)
    expected = ["floor_probe_runtime", "undefined reference to `host_frame_sample_pads()'"]
    if code == 0 or program or staged or any(text not in out for text in expected):
        failures.append(f"the small project with the core calling the host: exit {code}, program {program}, "
                        f"staged {staged}, output naming {expected}: {out[-3000:]}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
