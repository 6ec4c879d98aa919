#!/usr/bin/env python3
"""The codegen hash's inputs (tools/codegen_hash/codegen_hash.py): two builds
whose translated code differs in one routine, in the image, or in where a
routine's file lies get other values; the same code in another order of
naming gets the same value; and the build's own list names every translated
source, with the build's header holding the value of those inputs.

    codegen_hash_test.py SOURCE_ROOT BUILD_LIST IMAGE HEADER"""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "codegen_hash"))
import codegen_hash as cg  # noqa: E402

failures = []


def check(what, ok):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text if isinstance(text, bytes) else text.encode())


ROUTINE = """PSX_GAME_FUNCTION(8001C128) {
    PSX_BLOCK(8001C128, 3);
    addiu(ctx, SP, SP, -24);  // 8001C128
    sw(ctx, 0x8001C12C, RA, SP, 16);  // 8001C12C
    nop(ctx);  // 8001C130
}
"""


def tree(folder, routine=ROUTINE, image=b"\x0d\xff\x1f\x00" * 64, room="entities"):
    """A small source tree: two game rooms and a BIOS room, and an image."""
    write(os.path.join(folder, "game", room, "flyer_routine.cpp"), routine)
    write(os.path.join(folder, "game", "loop", "main_loop.cpp"), "PSX_GAME_FUNCTION(80010000) {}\n")
    write(os.path.join(folder, "game", "loop", "loop_kit.h"), "#pragma once\n")
    write(os.path.join(folder, "bios", "kernel", "events.cpp"), "PSX_BIOS_FUNCTION(00000C80) {}\n")
    write(os.path.join(folder, "openbios.bin"), image)
    sources = [os.path.join(folder, "game", room, "flyer_routine.cpp"),
               os.path.join(folder, "game", "loop", "main_loop.cpp"),
               os.path.join(folder, "game", "loop", "loop_kit.h"),
               os.path.join(folder, "bios", "kernel", "events.cpp")]
    return sources


def value(folder, sources):
    return cg.codegen_hash(cg.hash_inputs(folder, os.path.join(folder, "openbios.bin"), sources))


def main(argv):
    root, build_list, image, header = argv
    work = tempfile.mkdtemp(prefix="codegen_hash_")
    try:
        a, b = os.path.join(work, "a"), os.path.join(work, "b")
        base_sources = tree(a)
        base = value(a, base_sources)
        inputs = cg.hash_inputs(a, os.path.join(a, "openbios.bin"), base_sources)
        check("the image is the first input", inputs[0][0] == "image")
        check("every source is an input by its path from the root",
              [n for n, _ in inputs[1:]] == sorted(["game/entities/flyer_routine.cpp", "game/loop/main_loop.cpp",
                                                    "game/loop/loop_kit.h", "bios/kernel/events.cpp"]))
        check("the same code gives the same value, however the sources are named",
              value(a, list(reversed(base_sources)) + base_sources[:1]) == base)
        cases = [
            ("one routine's instruction changed",
             dict(routine=ROUTINE.replace("-24", "-32"))),
            ("one routine's block count changed",
             dict(routine=ROUTINE.replace("PSX_BLOCK(8001C128, 3)", "PSX_BLOCK(8001C128, 2)"))),
            ("one routine's word dropped",
             dict(routine=ROUTINE.replace("    nop(ctx);  // 8001C130\n", ""))),
            ("one word of the image changed", dict(image=b"\x0d\xff\x1f\x00" * 63 + b"\x0d\xfe\x1f\x00")),
            ("the routine's file in another room", dict(room="entity_logic")),
        ]
        for name, change in cases:
            shutil.rmtree(b, ignore_errors=True)
            sources = tree(b, **change)
            changed = cg.hash_inputs(b, os.path.join(b, "openbios.bin"), sources)
            check(name + ": the inputs differ", changed != inputs)
            check(name + ": the value differs", value(b, sources) != base)
        shutil.rmtree(b, ignore_errors=True)
        check("another tree of the same code gives the same value", value(b, tree(b)) == base)

        # The build's own inputs: every translated BIOS and game source.
        with open(build_list, encoding="utf-8") as f:
            listed = {os.path.relpath(line.strip(), root).replace(os.sep, "/") for line in f if line.strip()}
        translated = set()
        for top in ("bios", "game"):
            for room in sorted(os.listdir(os.path.join(root, top))):
                folder = os.path.join(root, top, room)
                if not os.path.isdir(folder):
                    continue
                for name in os.listdir(folder):
                    if name.endswith((".cpp", ".h", ".inc")):
                        translated.add(f"{top}/{room}/{name}")
        missing = sorted(translated - listed)
        check("the build's inputs name every translated source (missing: %s)" % missing[:5], not missing)
        check("the build's inputs hold the flyer's routines", "game/entities/flyer_routine.cpp" in listed)
        with open(header, encoding="utf-8") as f:
            m = re.search(r"#define ZENDREL_CODEGEN_HASH 0x([0-9A-F]{8})u", f.read())
        check("the build's header holds a value", m is not None)
        if m:
            with open(build_list, encoding="utf-8") as f:
                sources = [line.strip() for line in f if line.strip()]
            check("the build's header holds the value of the build's inputs",
                  int(m.group(1), 16) == cg.codegen_hash(cg.hash_inputs(root, image, sources)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("codegen hash inputs: %s" % ("FAIL" if failures else "PASS"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
