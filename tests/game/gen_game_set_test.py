#!/usr/bin/env python3
"""The game set's dispatch rows as the build generated them from the translated
files, and the generator's refusals of bad sources."""
import os
import re
import subprocess
import sys
import tempfile

GEN, BUILT = sys.argv[1], sys.argv[2]
failures = []

rows = {}
for m in re.finditer(r"\{0x([0-9A-F]{8})u, 0x([0-9A-F]{8})u, (\d+)u, 1u, (\w+)\}", open(BUILT).read()):
    rows[int(m.group(1), 16)] = (int(m.group(2), 16), m.group(4))

# The decompressor: its entry and four block starts in func_80027530, the
# twelve loop heads and exits of func_800276A4 with its six further cases, and
# no row at the dispatch loop.
expected = {0x80027530: (0, "func_80027530"), 0x800276A4: (0, "func_800276A4")}
for a in (0x80027674, 0x8002767C, 0x80027694, 0x8002769C):
    expected[a] = (a, "func_80027530")
for a in (0x800276B8, 0x800276CC, 0x80027700, 0x8002771C, 0x80027730, 0x80027740, 0x80027758, 0x8002776C,
          0x800277C0, 0x800277D8, 0x800277FC, 0x80027814,
          0x800276D4, 0x80027724, 0x80027748, 0x80027774, 0x800277A0, 0x800277E0):
    expected[a] = (a, "func_800276A4")
got = {a: r for a, r in rows.items() if 0x80027530 <= a < 0x8002781C}
if got != expected:
    failures.append("decompressor rows differ: missing %s, extra %s" % (
        sorted(hex(a) for a in set(expected) - set(got)), sorted(hex(a) for a in set(got) - set(expected))))
if 0x80027654 in rows:
    failures.append("the dispatch loop 0x80027654 has a row")


def run(sources, described=None):
    d = tempfile.mkdtemp()
    paths = []
    for i, text in enumerate(sources):
        p = os.path.join(d, f"unit{i}.cpp")
        with open(p, "w") as f:
            f.write(text)
        paths.append(p)
    extra = []
    if described is not None:
        with open(os.path.join(d, "described_words.txt"), "w") as f:
            f.write(described)
        extra = ["--described", os.path.join(d, "described_words.txt")]
    r = subprocess.run([sys.executable, GEN, os.path.join(d, "out"), "--sources"] + paths + extra,
                       capture_output=True, text=True)
    return r, (open(os.path.join(d, "out.cpp")).read() if r.returncode == 0 else "")


cases = [
    ("stray label", ["PSX_GAME_ROUTINE(80010000, 0x20) {\nPSX_LABEL(80010010):\n}\n"], "stray label 80010010"),
    ("label with no routine", ["PSX_LABEL(80010010):\n"], "no translated routine above it"),
    ("overlapping code", ["PSX_GAME_ROUTINE(80010000, 0x20) {}\n", "PSX_GAME_ROUTINE(80010010, 0x20) {}\n"],
     "overlaps the code of"),
    ("second routine at one address", ["PSX_GAME_ROUTINE(80010000, 0x20) {}\nPSX_GAME_ROUTINE(80010000, 0x8) {}\n"],
     "overlaps the code of"),
    ("entry without body", ["PSX_GAME_ALIAS_ENTRY(80010000);\n"], "has no shared body above it"),
    ("body without entries", ["PSX_GAME_ALIAS_BODY(80010000, 80010010, 0x20) {}\n"], "needs its entries"),
    ("resume point outside", ["PSX_GAME_ROUTINE(80010000, 0x20) { PSX_RESUME_AT(80010020); }\n"],
     "outside the code it belongs to"),
    ("bad length", ["PSX_GAME_ROUTINE(80010000, 0x22) {}\n"], "positive multiple of 4"),
    ("untranslated entry with a resume point",
     ["PSX_GAME_UNTRANSLATED(80010000, 0x20);\nPSX_RESUME_AT(80010008);\n"], "has no resume points"),
    ("untranslated entry over translated code",
     ["PSX_GAME_ROUTINE(80010000, 0x20) {}\n", "PSX_GAME_UNTRANSLATED(80010010, 0x8);\n"], "overlaps the code of"),
    ("a longer entry over a routine's last word",
     ["PSX_GAME_ROUTINE(80010000, 0x20) {}\nPSX_GAME_UNTRANSLATED(8001001C, 0x8);\n"], "overlaps the code of"),
    ("a one-word entry inside a routine",
     ["PSX_GAME_ROUTINE(80010000, 0x20) {}\nPSX_GAME_UNTRANSLATED(80010018, 0x4);\n"], "overlaps the code of"),
    ("untranslated entry without a length", ["PSX_GAME_UNTRANSLATED(80010000);\n"], "takes an entry and a length"),
]
for what, sources, fragment in cases:
    r, _ = run(sources)
    if r.returncode == 0 or fragment not in r.stderr or "unit" not in r.stderr:
        failures.append(f"{what}: not refused with {fragment!r}: {r.returncode} {r.stderr!r}")

# A body: its entries get generated functions over the body's code range; its
# resume points lead to the first entry; a comment does not count.
r, src = run(["// PSX_LABEL(80010099)\nPSX_GAME_ALIAS_BODY(80010000, 80010010, 0x20) {\n"
              "PSX_RESUME_AT(80010018);\nPSX_LABEL(80010018):\n}\nPSX_GAME_ALIAS_ENTRY(80010014);\n"
              "PSX_GAME_ALIAS_ENTRY(80010010);\n"])
if r.returncode != 0:
    failures.append(f"body refused: {r.stderr}")
else:
    for line in ("{0x80010010u, 0x00000000u, 1u, 1u, func_80010010}",
                 "{0x80010014u, 0x00000000u, 0u, 1u, func_80010014}",
                 "{0x80010018u, 0x80010018u, 0u, 1u, func_80010014}",
                 "psx_alias_body_80010000(ctx, 0x80010010u);", "{0x80010010u, 0x20u},",
                 "k_psx_game_text_digest = {0x00000000u, 0x0u, 0x0000000000000000ull};"):
        if line not in src:
            failures.append(f"body output lacks {line!r}")

# A one-word entry on the delay slot of the routine before it: both rows and
# both ranges.
r, src = run(["PSX_GAME_ROUTINE(80010000, 0x20) {}\nPSX_GAME_UNTRANSLATED(8001001C, 0x4);\n"])
if r.returncode != 0:
    failures.append(f"delay-slot entry refused: {r.stderr}")
elif "{0x8001001Cu, 0x00000000u, 1u, 1u, func_8001001C}" not in src or "{0x8001001Cu, 0x4u}," not in src:
    failures.append("delay-slot entry: its row or range is missing")

# Two pieces under one body sharing the first one's last word (a delay slot):
# both rows and both ranges; sharing two words is refused.
body = "PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x30) {}\nPSX_GAME_ALIAS_ENTRY(80010028);\n"
r, src = run(["PSX_GAME_ROUTINE(80010000, 0x20) {}\nPSX_GAME_ROUTINE(8001001C, 0x14) {}\n" + body])
if r.returncode != 0:
    failures.append(f"pieces sharing a delay slot refused: {r.stderr}")
elif "{0x80010000u, 0x20u}," not in src or "{0x8001001Cu, 0x14u}," not in src:
    failures.append("pieces sharing a delay slot: a range is missing")
r, _ = run(["PSX_GAME_ROUTINE(80010000, 0x20) {}\nPSX_GAME_ROUTINE(80010018, 0x18) {}\n" + body])
if r.returncode == 0 or "overlaps the code of" not in r.stderr:
    failures.append(f"pieces sharing two words: not refused: {r.returncode} {r.stderr!r}")

# An untranslated entry: its row, its code range and a generated function that
# ends in the unresolved-target report.
r, src = run(["PSX_GAME_ROUTINE(80010000, 0x10) {}\nPSX_GAME_UNTRANSLATED(80010010, 0x18);\n"])
if r.returncode != 0:
    failures.append(f"untranslated entry refused: {r.stderr}")
else:
    for line in ("{0x80010010u, 0x00000000u, 1u, 1u, func_80010010}", "{0x80010010u, 0x18u},",
                 "void func_80010010(CPUState* ctx) { psx_unknown_dispatch(ctx, 0x80010010u, 0x00010010u); }"):
        if line not in src:
            failures.append(f"untranslated output lacks {line!r}")

# A body not translated yet over a routine's pieces (untranslated ones and a
# translated one): the pieces keep their rows and ranges, each entry gets a row
# over the whole routine whose function ends in the unresolved-target report,
# and no body function is called.
r, src = run(["PSX_GAME_UNTRANSLATED(80010000, 0x10);\nPSX_GAME_UNTRANSLATED(80010010, 0x10);\n",
              "PSX_GAME_ROUTINE(80010020, 0x10) { PSX_RESUME_AT(80010028); }\n",
              "PSX_GAME_UNTRANSLATED_BODY(80010000, 80010000, 0x30);\nPSX_GAME_ALIAS_ENTRY(80010014);\n"
              "PSX_GAME_ALIAS_ENTRY(80010024);\n"])
if r.returncode != 0:
    failures.append(f"untranslated body over pieces refused: {r.stderr}")
else:
    got = [l.strip() for l in src.splitlines() if l.strip().startswith("{0x8001") and "func_" in l]
    if got != ["{0x80010000u, 0x00000000u, 0u, 1u, func_80010000},",
               "{0x80010010u, 0x00000000u, 1u, 1u, func_80010010},",
               "{0x80010014u, 0x00000000u, 3u, 1u, func_80010014},",
               "{0x80010020u, 0x00000000u, 2u, 1u, func_80010020},",
               "{0x80010024u, 0x00000000u, 4u, 1u, func_80010024},",
               "{0x80010028u, 0x80010028u, 2u, 1u, func_80010020},"]:
        failures.append(f"untranslated body over pieces: rows wrong: {got}")
    for line in ("void func_80010014(CPUState* ctx) { psx_unknown_dispatch(ctx, 0x80010014u, 0x00010014u); }",
                 "void func_80010024(CPUState* ctx) { psx_unknown_dispatch(ctx, 0x80010024u, 0x00010024u); }",
                 "{0x80010000u, 0x30u},"):
        if line not in src:
            failures.append(f"untranslated body output lacks {line!r}")
    if "psx_alias_body_80010000" in src:
        failures.append("an untranslated body is called")
for what, sources, fragment in [
        ("untranslated body with a resume point",
         ["PSX_GAME_UNTRANSLATED(80010000, 0x20);\nPSX_GAME_UNTRANSLATED_BODY(80010000, 80010000, 0x20);\n"
          "PSX_GAME_ALIAS_ENTRY(80010010);\nPSX_RESUME_AT(80010018);\n"], "has no resume points"),
        ("untranslated body without entries",
         ["PSX_GAME_UNTRANSLATED(80010000, 0x20);\nPSX_GAME_UNTRANSLATED_BODY(80010000, 80010000, 0x20);\n"],
         "needs its entries"),
        ("untranslated body over code of another name",
         ["PSX_GAME_UNTRANSLATED(80010000, 0x20);\nPSX_GAME_UNTRANSLATED_BODY(80010008, 80010008, 0x10);\n"
          "PSX_GAME_ALIAS_ENTRY(8001000C);\n"], "overlaps the code of"),
        ("untranslated piece running past the body",
         ["PSX_GAME_UNTRANSLATED(80010000, 0x10);\nPSX_GAME_UNTRANSLATED(80010010, 0x20);\n"
          "PSX_GAME_UNTRANSLATED_BODY(80010000, 80010000, 0x20);\nPSX_GAME_ALIAS_ENTRY(80010014);\n"],
         "runs past the body")]:
    r, _ = run(sources)
    if r.returncode == 0 or fragment not in r.stderr:
        failures.append(f"{what}: not refused with {fragment!r}: {r.returncode} {r.stderr!r}")

# A piece's resume point served by the body over its routine: its row names
# the body's first entry over the whole routine; the piece's other resume
# points keep their rows.
SERVED = ("PSX_GAME_ROUTINE(80010000, 0x10) {}\n"
          "PSX_GAME_ROUTINE(80010010, 0x20) { PSX_RESUME_IN_BODY(80010018); PSX_RESUME_AT(8001001C); }\n")
r, src = run([SERVED + "PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x30) { PSX_GAME_ALIAS_ENTRY(80010024);\n"
              "PSX_RESUME_AT(80010018); PSX_RESUME_AT(8001001C); }\n"])
if r.returncode != 0 or "{0x80010018u, 0x80010018u, 2u, 1u, func_80010024}," not in src or \
        "{0x8001001Cu, 0x8001001Cu, 1u, 1u, func_80010010}," not in src:
    failures.append(f"resume point served by the body: rows wrong: {r.stderr!r}")
for what, sources, fragment in [
        ("served resume point with no body over its routine",
         ["PSX_GAME_ROUTINE(80010000, 0x20) { PSX_RESUME_IN_BODY(80010008); }\n"], "no shared body over its routine"),
        ("served resume point the body does not list",
         [SERVED + "PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x30) { PSX_GAME_ALIAS_ENTRY(80010024);\n"
          "PSX_RESUME_AT(8001001C); }\n"], "does not list it"),
        ("served resume point outside its piece",
         ["PSX_GAME_ROUTINE(80010000, 0x10) { PSX_RESUME_IN_BODY(80010018); }\n"
          "PSX_GAME_ROUTINE(80010010, 0x20) {}\n"
          "PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x30) { PSX_GAME_ALIAS_ENTRY(80010024); PSX_RESUME_AT(80010018); }\n"],
         "outside the code it belongs to"),
        ("served resume point under an untranslated body",
         ["PSX_GAME_ROUTINE(80010000, 0x20) { PSX_RESUME_IN_BODY(80010008); }\n"
          "PSX_GAME_UNTRANSLATED_BODY(80010000, 80010000, 0x20);\nPSX_GAME_ALIAS_ENTRY(80010010);\n"],
         "does not list it"),
        ("served resume point listed twice",
         ["PSX_GAME_ROUTINE(80010000, 0x20) { PSX_RESUME_AT(80010008); PSX_RESUME_IN_BODY(80010008); }\n"],
         "listed twice")]:
    r, _ = run(sources)
    if r.returncode == 0 or fragment not in r.stderr:
        failures.append(f"{what}: not refused with {fragment!r}: {r.returncode} {r.stderr!r}")

# The calls of the translated files: a jal with the target of the PSX_CALL
# after it (a constant of the file), a jalr with none, and a call a macro of
# the file makes at an address it computes; a described return and call give
# the jal words of their callees, a described table its entries.
CALLS = ("namespace { constexpr u32 kCallee = 0x80010040u; }\n"
         "#define CALL_AT(at) jal(ctx, 0x##at##u + 4); nop(ctx); PSX_CALL(0x80010040u)\n"
         "PSX_GAME_ROUTINE(80010000, 0x40) { PSX_GAME_ENTRY(80010000) { PSX_RESUME_AT(80010010); "
         "PSX_RESUME_AT(80010020); PSX_RESUME_AT(8001002C); }\n"
         "    jal(ctx, 0x80010008u); nop(ctx); PSX_CALL(kCallee);\n"
         "    { const u32 t = jalr(ctx, 0x80010018u, RA, V0); nop(ctx); PSX_CALL(t); }\n"
         "    CALL_AT(80010020);\n"
         "    jal(ctx, 0x80010030u); nop(ctx); PSX_CALL(kCallee);\n}\n"
         "PSX_GAME_ROUTINE(80010040, 0x10) {}\n")
r, src = run([CALLS], "return 0x80010010 0x80010040\ncall 0x80010024 0x80010040\n"
                      "table 0x80070000 2 0x80010000 0x80010010\ncode 0x80070008 0x80010040\nword 0x8007000C 7\n")
if r.returncode != 0:
    failures.append(f"calls and described words refused: {r.stderr}")
else:
    for line in ("{0x80010008u, 0x80010040u},", "{0x80010018u, 0x00000000u},", "{0x80010024u, 0x80010040u},",
                 "{0x80010030u, 0x80010040u},", "const u32 k_psx_game_call_site_count = 4u;",
                 "{0x80010008u, 0x0C004010u},", "{0x80010024u, 0x0C004010u},", "{0x8007000Cu, 0x00000007u},",
                 "const u32 k_psx_game_fixed_word_count = 3u;", "{0x80070008u, 0x80010040u},",
                 "{0x80070000u, 0u, 2u},", "{0x80070004u, 0u, 2u},", "0x80010000u, 0x80010010u,"):
        if line not in src:
            failures.append(f"calls output lacks {line!r}")
for what, described, fragment in [
        ("a return whose call has another callee", "return 0x80010010 0x80010000\n", "goes to 0x80010040, not"),
        ("a return with no call before it", "return 0x80010014 0x80010040\n", "makes no call at 0x8001000C"),
        ("a call through a register", "call 0x80010018 0x80010040\n", "goes through a register"),
        ("a call whose return has no row", "call 0x80010030 0x80010040\n", "0x80010038, which has no row"),
        ("a table entry without a row", "table 0x80070000 2 0x80010004\n", "has no dispatch row"),
        ("a code word without a row", "code 0x80070000 0x80010004\n", "has no dispatch row"),
        ("a word given twice", "word 0x80070000 1\ncode 0x80070000 0x80010000\n", "is also given at")]:
    r, _ = run([CALLS], described)
    if r.returncode == 0 or fragment not in r.stderr:
        failures.append(f"{what}: not refused with {fragment!r}: {r.returncode} {r.stderr!r}")
# Two translations of one call that disagree on its target.
r, _ = run([CALLS, "PSX_GAME_ROUTINE(80010080, 0x10) {}\n"
                   "PSX_GAME_ALIAS_BODY(80010000, 80010000, 0x40) { PSX_GAME_ALIAS_ENTRY(80010000);\n"
                   "    jal(ctx, 0x80010008u); nop(ctx); PSX_CALL(0x80010080u); }\n"])
if r.returncode == 0 or "goes to 0x80010080, but to 0x80010040" not in r.stderr:
    failures.append(f"two targets of one call: not refused: {r.returncode} {r.stderr!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
