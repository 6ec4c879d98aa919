#!/usr/bin/env python3
"""The floor probes of the build (cmake/FloorLinks.cmake) fail on a call that runs up and on a weak
stand-in.

Each case copies one floor library's archive into a work folder, plants one
member in the copy and links it by the very command of that library's probe
(ninja -t commands on build.ninja), with the copy in place of the archive:

  - the copy as it is links;
  - a member of the machine core that calls the host shell, and one of the
    content replacement that calls the renderer above it, fail the link,
    which names the planted member's unresolved call;
  - a weak reference upwards, which the linker lets through, fails the
    probe's weak-reference check (when the probes make it: the plain build);
  - a weak stand-in for the host's pad sampler beside a call to it, which
    resolves the call in the probe, fails the probe's weak-definition check,
    as do a weak object and a weak alias; a member whose weak definitions are
    the compiler's inline copies (an inline function, a template, a vtable)
    links;
  - an inline variable of the host's audio rate, a COMDAT copy of a name the
    host library defines, fails the probe's weak-definition check; an inline
    definition of the host's pad sampler beside a call to it leaves no symbol
    at the build's optimisation (the call is inlined) and links, so the source
    check refuses it: the plant's source beside the host's file that defines
    the name is refused as a floor's definition of a higher floor's name, as
    is the inline variable's.

Every plant is compiled as the build compiles the library's own members (the
compile command of one of them, from build.ninja), not with bare defaults
under which every inline function is emitted.

And the configure step refuses a library that links one before it in the
floor order (a small project of two libraries, configured in the work folder).

Usage: floor_probe_test.py --source <root> --build <build dir> --ninja <ninja> --cxx <c++> --ar <ar>
                           --cmake <cmake> [--weak-check]
"""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

HOST_CALL = "void host_frame_sample_pads();\nvoid planted_upward_call() { host_frame_sample_pads(); }\n"
RENDERER_CALL = "void flush_line_batch();\nvoid planted_upward_call() { flush_line_batch(); }\n"
WEAK_HOST_CALL = ("__attribute__((weak)) void host_frame_sample_pads();\n"
                  "void planted_upward_call() { if (&host_frame_sample_pads) host_frame_sample_pads(); }\n")
WEAK_STANDIN = ("__attribute__((weak)) void host_frame_sample_pads() {}\n"
                "void planted_upward_call() { host_frame_sample_pads(); }\n")
WEAK_OBJECT = "[[gnu::weak]] int planted_weak_count = 3;\nint planted_upward_call() { return planted_weak_count; }\n"
WEAK_ALIAS = ('extern "C" void planted_target() {}\n'
              'extern "C" void planted_alias() __attribute__((weak, alias("planted_target")));\n')
INLINE_STANDIN = "inline void host_frame_sample_pads() {}\nvoid planted_upward_call() { host_frame_sample_pads(); }\n"
INLINE_VARIABLE = "inline int g_audio_freq = 44100;\nint planted_upward_call() { return g_audio_freq; }\n"
INLINE_COPIES = ("inline int planted_twice(int v) { return 2 * v; }\n"
                 "template <class T> T planted_sum(T a, T b) { return a + b; }\n"
                 "struct PlantedShape { virtual ~PlantedShape() {} virtual int sides() { return 3; } };\n"
                 "int (*planted_keep)(int) = &planted_twice;\nlong (*planted_keep_sum)(long, long) = &planted_sum<long>;\n"
                 "PlantedShape* planted_shape() { return new PlantedShape; }\n")

# (library, its archive in the build dir, the planted member's source or None,
#  whether the probe links, texts its output holds, needs the weak check)
CASES = [
    ("runtime", "runtime/libruntime.a", None, True, [], False),
    ("runtime", "runtime/libruntime.a", HOST_CALL, False,
     ["planted_upward.cpp", "undefined reference to `host_frame_sample_pads()'"], False),
    ("content", "content/libcontent.a", None, True, [], False),
    ("content", "content/libcontent.a", RENDERER_CALL, False,
     ["planted_upward.cpp", "undefined reference to `flush_line_batch()'"], False),
    ("runtime", "runtime/libruntime.a", WEAK_HOST_CALL, False,
     ["weak reference host_frame_sample_pads() stays unresolved"], True),
    ("runtime", "runtime/libruntime.a", WEAK_STANDIN, False,
     ["planted_upward.cpp", "defines host_frame_sample_pads() weakly"], False),
    ("runtime", "runtime/libruntime.a", WEAK_OBJECT, False, ["planted_upward.cpp", "defines planted_weak_count weakly"],
     False),
    ("content", "content/libcontent.a", WEAK_ALIAS, False, ["planted_upward.cpp", "defines planted_alias weakly"],
     False),
    ("runtime", "runtime/libruntime.a", INLINE_COPIES, True, [], False),
    ("runtime", "runtime/libruntime.a", INLINE_STANDIN, True, [], False),
    ("content", "content/libcontent.a", INLINE_VARIABLE, False,
     ["planted_upward.cpp", "defines an inline copy of g_audio_freq, which", "host/libhost.a"], False),
]

REFUSED = """cmake_minimum_required(VERSION 3.25)
project(floor_refusal C)
include({floor_links})
file(WRITE ${{CMAKE_BINARY_DIR}}/member.c "int member(void) {{ return 0; }}\\n")
add_library(trace STATIC ${{CMAKE_BINARY_DIR}}/member.c)
add_library(platform STATIC ${{CMAKE_BINARY_DIR}}/member.c)
{link}
zendrel_floor_probes()
"""


def probe_command(args, library):
    out = subprocess.run([args.ninja, "-C", args.build, "-t", "commands", "-s", f"floor_probes/floor_probe_{library}"],
                         capture_output=True, text=True)
    lines = [line for line in out.stdout.splitlines() if line.strip()]
    if out.returncode != 0 or len(lines) != 1:
        return None
    return lines[0]


# The plants the source check refuses: (the plant, its floor's folder, the
# host's file that defines the name, the finding's start).
SOURCE_REFUSED = [
    (INLINE_STANDIN, "runtime", "host/frame/host_events.cpp",
     "runtime/planted_upward.cpp:1: defines host_frame_sample_pads, which host/frame/host_events.cpp of a higher "
     "floor defines too"),
    (INLINE_VARIABLE, "content", "host/audio/audio_output.cpp",
     "content/planted_upward.cpp:1: defines g_audio_freq, which host/audio/audio_output.cpp of a higher floor "
     "defines too"),
]


def source_refusal(args, case, work):
    """The source check over the plant beside the host's file that defines its name."""
    planted, floor, owner, finding = case
    sys.path.insert(0, os.path.join(args.source, "tools", "include_arrows"))
    import check_include_arrows  # noqa: E402
    import declarations  # noqa: E402
    root = os.path.join(work, "tree")
    os.makedirs(os.path.join(root, floor))
    with open(os.path.join(root, floor, "planted_upward.cpp"), "w") as f:
        f.write(planted)
    os.makedirs(os.path.dirname(os.path.join(root, owner)))
    shutil.copy(os.path.join(args.source, owner), os.path.join(root, owner))
    files = [f"{floor}/planted_upward.cpp", owner]
    found = declarations.copied_declarations(
        root, files, lambda rel: [], (), lambda rel: check_include_arrows.FLOORS[rel.split("/")[0]])
    messages = [message for _, message in found]
    if not any(m.startswith(finding) for m in messages):
        return f"the source check does not refuse the plant of {floor}/ ({finding}): {messages}"
    return None


def compile_like_the_library(args, archive, source, obj):
    """Compiles a plant by the compile command of one of the archive's own members."""
    out = subprocess.run([args.ninja, "-C", args.build, "-t", "query", archive], capture_output=True, text=True)
    members = [line.strip() for line in out.stdout.splitlines() if line.strip().endswith((".cpp.o", ".cc.o"))]
    if out.returncode != 0 or not members:
        return f"no C++ member of {archive} in {args.build}/build.ninja"
    out = subprocess.run([args.ninja, "-C", args.build, "-t", "commands", "-s", members[0]],
                         capture_output=True, text=True)
    lines = [line for line in out.stdout.splitlines() if line.strip()]
    if out.returncode != 0 or len(lines) != 1:
        return f"no compile command for {members[0]}"
    words, command, k = shlex.split(lines[0]), [], 0
    while k < len(words):
        if words[k] in ("-o", "-c", "-MT", "-MF"):
            k += 2
            continue
        if words[k] != "-MD":
            command.append(words[k])
        k += 1
    if not any(w.startswith("-O") for w in command):
        return f"the compile command of {members[0]} gives no optimisation level: {lines[0]}"
    done = subprocess.run(command + ["-c", source, "-o", obj], cwd=args.build, capture_output=True, text=True)
    if done.returncode != 0:
        return f"the plant does not compile as {members[0]} does: {done.stdout + done.stderr}"
    return None


def run_case(args, case, work):
    library, archive, planted, links, texts, _ = case
    command = probe_command(args, library)
    if command is None:
        return f"no link command for floor_probes/floor_probe_{library} in {args.build}/build.ninja"
    whole = f" {archive} "
    if command.count(whole) != 1 or "--whole-archive" not in command.split(whole)[0]:
        return f"the probe of {library} does not link {archive} whole: {command}"
    copy = os.path.join(work, os.path.basename(archive))
    shutil.copy(os.path.join(args.build, archive), copy)
    if planted:
        source = os.path.join(work, "planted_upward.cpp")
        with open(source, "w") as f:
            f.write(planted)
        obj = os.path.join(work, "planted_upward.cpp.o")
        failure = compile_like_the_library(args, archive, source, obj)
        if failure:
            return failure
        subprocess.run([args.ar, "rs", copy, obj], check=True, capture_output=True)
    program = os.path.join(work, "probe")
    probe = f"floor_probes/floor_probe_{library}"
    command = command.replace(whole, f" {copy} ").replace(f"-o {probe} ", f"-o {program} ")
    command = command.replace(os.path.join(os.path.abspath(args.build), probe), program)
    command = command.replace(os.path.join(os.path.abspath(args.build), archive), copy)
    if probe in command:
        return f"the probe's command names its program in a form this test does not know: {command}"
    done = subprocess.run(command, shell=True, cwd=args.build, capture_output=True, text=True)
    output = done.stdout + done.stderr
    if (done.returncode == 0) != links:
        return (f"{library} with {'a planted member' if planted else 'its archive as it is'}: the probe "
                f"{'failed' if links else 'linked'} (exit {done.returncode}): {output[-3000:]}")
    missing = [text for text in texts if text not in output]
    if missing:
        return f"{library}: the probe's output does not name {missing}: {output[-3000:]}"
    return None


def configure_refusal(args, link):
    with tempfile.TemporaryDirectory() as work:
        source, build = os.path.join(work, "src"), os.path.join(work, "build")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
            f.write(REFUSED.format(floor_links=os.path.join(args.source, "cmake", "FloorLinks.cmake"), link=link))
        done = subprocess.run([args.cmake, "-S", source, "-B", build, "-G", "Ninja",
                               f"-DCMAKE_MAKE_PROGRAM={args.ninja}"], capture_output=True, text=True)
        return done.returncode, " ".join((done.stdout + done.stderr).split())


def main():
    parser = argparse.ArgumentParser()
    for name in ("source", "build", "ninja", "cxx", "ar", "cmake"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--weak-check", action="store_true", help="the probes check weak references")
    args = parser.parse_args()
    args.source, args.build = os.path.abspath(args.source), os.path.abspath(args.build)
    failures = []
    for case in CASES:
        if case[5] and not args.weak_check:
            continue
        with tempfile.TemporaryDirectory() as work:
            failure = run_case(args, case, work)
            if failure:
                failures.append(failure)
    for case in SOURCE_REFUSED:
        with tempfile.TemporaryDirectory() as work:
            failure = source_refusal(args, case, work)
            if failure:
                failures.append(failure)
    # platform, the ground floor, linking trace above it is refused; linking nothing is not.
    code, out = configure_refusal(args, "target_link_libraries(platform PUBLIC trace)")
    if code == 0 or "platform links trace, which comes before it in the floor order" not in out:
        failures.append(f"platform linking trace: configure exit {code}: {out[-3000:]}")
    code, out = configure_refusal(args, "target_link_libraries(trace PUBLIC platform)")
    if code != 0:
        failures.append(f"trace linking platform: configure exit {code}: {out[-3000:]}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
