#!/usr/bin/env python3
"""Checks that the dispatch-table generator orders what it is given and
refuses bad manifests with a message naming the line."""
import os
import subprocess
import sys
import tempfile

GEN = sys.argv[1]
failures = []


def run(text):
    d = tempfile.mkdtemp()
    m = os.path.join(d, "set.dispatch")
    with open(m, "w") as f:
        f.write(text)
    out = os.path.join(d, "out")
    r = subprocess.run([sys.executable, GEN, m, out], capture_output=True, text=True)
    src = open(out + ".cpp").read() if r.returncode == 0 else ""
    return r, src


def expect_refused(text, fragment):
    r, _ = run(text)
    if r.returncode == 0 or fragment not in r.stderr or "set.dispatch:" not in r.stderr:
        failures.append(f"not refused with {fragment!r}: {text!r} -> {r.returncode} {r.stderr!r}")


r, src = run("set game\nfunction 80010100 0x10\nfunction 80010000 0x20 labels 80010010\n")
rows = [l.strip() for l in src.splitlines() if l.strip().startswith("{0x8001") and "func_" in l]
if rows != ["{0x80010000u, 0x00000000u, 1u, 1u, func_80010000},",
            "{0x80010010u, 0x80010010u, 1u, 1u, func_80010000},",
            "{0x80010100u, 0x00000000u, 0u, 1u, func_80010100},"]:
    failures.append(f"game rows not sorted or wrong: {rows}")

r, src = run("set bios\nfunction 00000540 0x20 labels BFC1E51C\nfunction 1FC00100 0x8\n")
if "{0x00000540u, 0u, OpenBIOS_func_00000540}" not in src or \
   "{0x00000548u, 0u, OpenBIOS_func_00000540_cont_BFC1E51C}" not in src or \
   "ctx->pc = 0xBFC1E51Cu;" not in src:
    failures.append("kernel label not keyed by its RAM address or stub missing")
if "{0x00000540u, 0x00000540u, 0x00000560u}" not in src or \
   "{0x00000548u, 0x00000540u, 0x00000560u}" not in src or "OpenBIOS_kernel_body_count = 2u" not in src:
    failures.append("kernel function range (entry and label rows) missing")

r, src = run("set game\ntext 80010000 0x20 00000000DEADBEEF\nfunction 80010000 0x20\n")
if "k_psx_game_text_digest = {0x80010000u, 0x20u, 0x00000000DEADBEEFull};" not in src:
    failures.append("text digest not emitted")
r, src = run("set game\nfunction 80010000 0x20\n")
if "k_psx_game_text_digest = {0x00000000u, 0x0u, 0x0000000000000000ull};" not in src:
    failures.append("a set without a text line must carry an empty digest")

# A body named after a routine covers that routine's pieces: a resume point a
# piece lists stays the piece's row, the others name the body's first entry
# with the whole routine's range.
OVER = ("set game\nfunction 80010000 0x10\nfunction 80010010 0x20 labels 80010018\n"
        "body 80010000 0x30 entries 80010024 8001002C labels 80010018 80010028\n")
r, src = run(OVER)
rows = [l.strip() for l in src.splitlines() if l.strip().startswith("{0x8001") and "func_" in l]
if rows != ["{0x80010000u, 0x00000000u, 0u, 1u, func_80010000},",
            "{0x80010010u, 0x00000000u, 1u, 1u, func_80010010},",
            "{0x80010018u, 0x80010018u, 1u, 1u, func_80010010},",
            "{0x80010024u, 0x00000000u, 2u, 1u, func_80010024},",
            "{0x80010028u, 0x80010028u, 2u, 1u, func_80010024},",
            "{0x8001002Cu, 0x00000000u, 3u, 1u, func_8001002C},"] or \
        "{0x80010000u, 0x30u}," not in src or "psx_alias_body_80010000(ctx, 0x8001002Cu);" not in src:
    failures.append(f"body over its routine's pieces: rows wrong: {rows}")


def run_sources(text):
    d = tempfile.mkdtemp()
    c = os.path.join(d, "unit.cpp")
    with open(c, "w") as f:
        f.write(text)
    r = subprocess.run([sys.executable, GEN, os.path.join(d, "out"), "--sources", c], capture_output=True, text=True)
    return r, (open(os.path.join(d, "out.cpp")).read() if r.returncode == 0 else "")


PIECES = ("PSX_GAME_ROUTINE(80010000, 0x10) {}\nPSX_GAME_ROUTINE(80010010, 0x20) { PSX_RESUME_AT(80010018); }\n")
r, src = run_sources(PIECES + "PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x30) { PSX_GAME_ALIAS_ENTRY(80010024);\n"
                     "PSX_RESUME_AT(80010018); PSX_RESUME_AT(80010028); }\n")
if r.returncode != 0 or "{0x80010018u, 0x80010018u, 1u, 1u, func_80010010}," not in src or \
        "{0x80010028u, 0x80010028u, 2u, 1u, func_80010024}," not in src:
    failures.append(f"source set: body over pieces not taken: {r.stderr!r}")
r, _ = run_sources(PIECES + "PSX_GAME_ALIAS_BODY(80010008, 80010008, 0x10) { PSX_GAME_ALIAS_ENTRY(8001000C); }\n")
if r.returncode == 0 or "overlaps" not in r.stderr:
    failures.append("source set: a body over code that is no routine of its own name was taken")
r, _ = run_sources(PIECES + "PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x20) { PSX_GAME_ALIAS_ENTRY(80010014); }\n")
if r.returncode == 0 or "runs past the body" not in r.stderr:
    failures.append("source set: a piece running past the body over it was taken")

# A shared body laid out by its declared pieces: a range each after the body's
# own records; the body's rows keep its whole range. The second piece starts
# on the first one's last word (a delay slot both translate).
BODY = ("PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x20) { PSX_GAME_ALIAS_ENTRY(80010000);\n"
        "PSX_GAME_ALIAS_ENTRY(8001000C); PSX_GAME_ALIAS_ENTRY(80010018);\n")
r, src = run_sources(BODY + "PSX_GAME_BODY_PIECE(80010000, 0x10); PSX_GAME_BODY_PIECE(8001000C, 0xC);\n"
                     "PSX_GAME_BODY_PIECE(80010018, 0x8); PSX_RESUME_AT(80010014); }\n")
ranges = [l.strip() for l in src.split("k_psx_game_code_ranges[] = {")[1].split("};")[0].splitlines() if l.strip()] \
    if r.returncode == 0 else []
if ranges != ["{0x80010000u, 0x20u},"] * 3 + ["{0x80010000u, 0x10u},", "{0x8001000Cu, 0xCu},",
                                               "{0x80010018u, 0x8u},"] or \
        "{0x80010014u, 0x80010014u, 0u, 1u, func_80010000}," not in src:
    failures.append(f"source set: a body's pieces not laid as declared: {r.stderr!r} {ranges}")
for pieces, fragment in [
        ("PSX_GAME_BODY_PIECE(80010000, 0x10); PSX_GAME_BODY_PIECE(80010010, 0x10);", "starts at no entry"),
        ("PSX_GAME_BODY_PIECE(80010000, 0x8); PSX_GAME_BODY_PIECE(8001000C, 0x14);", "does not follow"),
        ("PSX_GAME_BODY_PIECE(80010000, 0xC); PSX_GAME_BODY_PIECE(8001000C, 0xC);", "not at its end"),
        ("PSX_GAME_BODY_PIECE(80010000, 0xC); PSX_GAME_BODY_PIECE(8001000C, 0x18);", "runs past the body's end")]:
    r, _ = run_sources(BODY + pieces + " }\n")
    if r.returncode == 0 or fragment not in r.stderr:
        failures.append(f"source set: pieces {pieces!r} taken or refused without {fragment!r}: {r.stderr!r}")
r, _ = run_sources("PSX_GAME_ROUTINE(80010000, 0x10) { PSX_GAME_BODY_PIECE(80010000, 0x10); }\n")
if r.returncode == 0 or "needs a translated shared body" not in r.stderr:
    failures.append("source set: a piece outside a shared body was taken")

expect_refused("set game\ntext 80010000 0x20 xyz\n", "not a 64-bit hexadecimal digest")
expect_refused("set game\ntext 80010000 0 1234\n", "text length")
expect_refused("set game\ntext 80010000 0x20 1\ntext 80010000 0x20 1\n", "named twice")
expect_refused("set bios\ntext 80010000 0x20 1\n", "only a game set")
expect_refused("function 80010000 0x10\n", "must come first")
expect_refused("set game\nfunction 80010002 0x10\n", "not word-aligned")
expect_refused("set game\nfunction 80010000 0x10\nfunction 80010000 0x10\n", "listed twice")
expect_refused("set game\nfunction 80010000 0x10 labels 80010020\n", "outside the code")
expect_refused("set game\nfunction 800A0000 0x10\n", "outside the game text window")
expect_refused("set game\nfunction 80010000 zz\n", "not a length")
expect_refused("set bios\nfunction 00000540 0x20 labels 80000548\n", "KSEG1 ROM form")
expect_refused("set bios\nfunction 80001000 0x20\n", "neither a kernel RAM address")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
