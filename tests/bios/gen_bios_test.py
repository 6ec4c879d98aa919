#!/usr/bin/env python3
"""Checks of tools/gen_bios/gen_bios.py on small sets made here: what it
builds (rows, kernel ranges, BREAK words, call tables, the header's sums) and
what it refuses (a slot bound twice, stray labels, a code address without a
dispatch row, overlapping data, routines over the same code, blocks outside
their routine, in every form that fetches code, and blocks whose instructions
differ from the words they declare)."""
import hashlib
import os
import subprocess
import sys
import tempfile
import zlib

GEN = sys.argv[1]
failures = []

GOOD_SRC = """
PSX_BIOS_ROUTINE(1FC05A44, 0x24) {
    PSX_BIOS_ENTRY(1FC05A44) {
        PSX_RESUME_AT(BFC05A58);
        PSX_BIOS_RESUME_DEFAULT();
    }
PSX_LABEL(BFC05A44):   // a loop back to the entry needs no resume point
PSX_LABEL(BFC05A58):
}
PSX_BIOS_SLOT(A, 0x17);
// PSX_BIOS_SLOT(A, 0x17); a comment does not bind
PSX_BIOS_ROUTINE(00000540, 0x20) {
    PSX_BIOS_ENTRY(00000540) {
        PSX_RESUME_AT(BFC1E51C);
        PSX_BIOS_RESUME_DEFAULT();
    }
PSX_LABEL(BFC1E51C):
}
PSX_BIOS_SLOT(B, 0x00);
PSX_BIOS_ROUTINE(00002AFC, 0x18) {}
"""
GOOD_DATA = """unbound 0x2AFC
code 0x5A8 0x548          # a resume point of the kernel routine
instr 0xBFC06960 0x24082A80 0x01000008
text 0xBFC09F00 "%\\n"
word 0x4B84 0x8000FFF0
"""


def run(sources, data, listed=""):
    d = tempfile.mkdtemp()
    lp = os.path.join(d, "listed.txt")
    open(lp, "w").write(listed)
    srcs, datas = [], []
    for i, s in enumerate(sources):
        p = os.path.join(d, f"s{i}.cpp")
        open(p, "w").write(s)
        srcs.append(p)
    for i, s in enumerate(data):
        p = os.path.join(d, f"d{i}.data")
        open(p, "w").write(s)
        datas.append(p)
    out = os.path.join(d, "out")
    r = subprocess.run([sys.executable, GEN, "--dispatch", out, "--image", out + ".bin", "--header", out + "_image.h",
                        "--sources", *srcs, "--data", *datas, "--listed", lp], capture_output=True, text=True)
    return r, out


def expect_refused(what, sources, data, fragment, listed=""):
    r, _ = run(sources, data, listed)
    if r.returncode == 0 or fragment not in r.stderr:
        failures.append(f"{what}: not refused with {fragment!r}: rc={r.returncode} {r.stderr!r}")


def word(img, off):
    return int.from_bytes(img[off:off + 4], "little")


r, out = run([GOOD_SRC], [GOOD_DATA])
if r.returncode != 0:
    failures.append(f"good set refused: {r.stderr}")
else:
    src = open(out + ".cpp").read()
    img = open(out + ".bin", "rb").read()
    hdr = open(out + "_image.h").read()
    for row in ("{0x00000540u, 0u, OpenBIOS_func_00000540}", "{0x00000548u, 0u, OpenBIOS_func_00000540_cont_BFC1E51C}",
                "{0x1FC05A44u, 0u, OpenBIOS_func_1FC05A44}", "{0x1FC05A58u, 0u, OpenBIOS_func_1FC05A44_cont_BFC05A58}"):
        if row not in src:
            failures.append(f"row missing: {row}")
    if "{0x00000548u, 0x00000540u, 0x00000560u}" not in src:
        failures.append("the kernel label has no range row")
    brk = 0x0000000D | (0x7FFF << 6)
    k = lambda ram: 0x1E4D4 + ram - 0x500
    if len(img) != 0x80000:
        failures.append("image is not 512 KiB")
    if word(img, 0x5A44) != brk or word(img, 0x5A64) != brk or word(img, 0x5A68) == brk:
        failures.append("BREAK words do not cover exactly the ROM routine")
    if word(img, k(0x540)) != brk or word(img, k(0x55C)) != brk or word(img, k(0x560)) == brk:
        failures.append("BREAK words do not cover exactly the kernel routine")
    if word(img, k(0x5A8)) != 0x548 or word(img, 0x6960) != 0x24082A80 or img[0x9F00:0x9F02] != b"%\n":
        failures.append("data lines not placed")
    if word(img, k(0x464C + 4 * 0x17)) != 0xBFC05A44 or word(img, k(0x49CC)) != 0x540:
        failures.append("bound slots do not name their routines (KSEG1 for ROM, RAM for the kernel)")
    if word(img, k(0x464C)) != 0x2AFC or word(img, k(0x4B7C + 4)) != 0x2AFC or word(img, k(0x494C + 4 * 31)) != 0x2AFC:
        failures.append("unbound slots do not name the unbound address")
    crc = zlib.crc32(img) & 0xFFFFFFFF
    wsum = sum(int.from_bytes(img[i:i + 4], "little") for i in range(0, len(img), 4)) & 0xFFFFFFFF
    if f"0x{crc:08X}u" not in hdr or f"0x{wsum:08X}u" not in hdr or hashlib.sha256(img).hexdigest() not in hdr:
        failures.append("header sums do not match the image")

expect_refused("double binding", [GOOD_SRC + "PSX_BIOS_SLOT(A, 0x17);\n"], [GOOD_DATA], "bound twice")
expect_refused("double binding across files", [GOOD_SRC, "PSX_BIOS_ROUTINE(1FC08000, 8) {}\nPSX_BIOS_SLOT(A, 0x17);\n"],
               [GOOD_DATA], "bound twice")
expect_refused("label without a resume point",
               ["PSX_BIOS_ROUTINE(1FC08000, 0x10) {\nPSX_LABEL(BFC08008):\n}\n"], [GOOD_DATA], "stray label")
expect_refused("label before any routine", ["PSX_RESUME_AT(BFC08008);\n"], [GOOD_DATA], "stray label")
expect_refused("label outside its routine",
               ["PSX_BIOS_ROUTINE(1FC08000, 0x8) {\nPSX_RESUME_AT(BFC08010);\nPSX_LABEL(BFC08010):\n}\n"],
               [GOOD_DATA], "resume point 0xBFC08010 lies outside its routine")
expect_refused("slot without a routine", ["PSX_BIOS_SLOT(C, 2);\n"], [GOOD_DATA], "no translated routine")
expect_refused("slot outside its table", [GOOD_SRC + "PSX_BIOS_SLOT(C, 0x20);\n"], [GOOD_DATA], "outside its table")
expect_refused("dangling code word", [GOOD_SRC], [GOOD_DATA + "code 0x4B4C 0x29CC\n"], "no dispatch row")
expect_refused("dangling unbound address", [GOOD_SRC], [GOOD_DATA.replace("unbound 0x2AFC", "unbound 0x2B00")],
               "no dispatch row")
expect_refused("overlapping data", [GOOD_SRC], [GOOD_DATA, "word 0x4B84 1\n"], "overlaps")
# Two routines over the same code, in one file or two, and kernel code under
# its RAM key and its ROM address; a routine that begins on the last word (the
# delay slot) of the routine before it is no overlap, two words are.
expect_refused("overlapping routines", [GOOD_SRC + "PSX_BIOS_ROUTINE(1FC05A60, 0x10) {}\n"], [GOOD_DATA],
               "code 0xBFC05A60-0xBFC05A6F overlaps the code of")
expect_refused("overlapping routines across files", [GOOD_SRC, "PSX_BIOS_ROUTINE(1FC05A40, 0xC) {}\n"],
               [GOOD_DATA], "overlaps the code of")
expect_refused("kernel code under two keys", [GOOD_SRC, "PSX_BIOS_ROUTINE(1FC1E518, 0x8) {}\n"], [GOOD_DATA],
               "overlaps the code of")
expect_refused("two shared words", [GOOD_SRC + "PSX_BIOS_ROUTINE(1FC05A60, 0x8) {}\n"], [GOOD_DATA],
               "code 0xBFC05A60-0xBFC05A67 overlaps the code of")
r, _ = run([GOOD_SRC + "PSX_BIOS_ROUTINE(1FC05A64, 0x4) {}\nPSX_BIOS_ROUTINE(1FC05A68, 0x4) {}\n"
            "PSX_BIOS_ROUTINE(1FC05A6C, 0x10) {}\nPSX_BIOS_ROUTINE(1FC05A78, 0x8) {}\n"], [GOOD_DATA])
if r.returncode != 0:
    failures.append(f"routines that begin on the delay slot of the routine before them refused: {r.stderr}")
# Blocks and resume points are bounded by the bytes their routine declares,
# ROM code and kernel-image code alike; a block may end on the first word (the
# shared delay slot) of the routine after it, never on a word nobody declares.
ROUTINE_0X10 = "PSX_BIOS_ROUTINE(1FC08000, 0x10) {{\n{}}}\n"
for what, body, fragment in (
        ("a last block one word past its routine",
         "PSX_RESUME_AT(BFC08008);\nPSX_BIOS_BLOCK(BFC08000, 2);\nPSX_LABEL(BFC08008):\nPSX_BIOS_BLOCK(BFC08008, 3);\n",
         "block 0xBFC08008 of 3 words runs outside its routine 0x1FC08000-0x1FC0800F"),
        ("a routine declared shorter than its code",
         "PSX_RESUME_AT(BFC08014);\nPSX_BIOS_BLOCK(BFC08000, 5);\nPSX_LABEL(BFC08014):\nPSX_BIOS_BLOCK(BFC08014, 2);\n",
         "block 0xBFC08000 of 5 words runs outside its routine"),
        ("a block before its routine", "PSX_BIOS_BLOCK(BFC07FFC, 2);\n", "block 0xBFC07FFC of 2 words"),
        ("a kernel block past its routine",
         "}\nPSX_BIOS_ROUTINE(00001000, 0x8) {\nPSX_KERNEL_BLOCK(0x1004u, 2);\n",
         "block 0x00001004 of 2 words runs outside its routine 0x00001000-0x00001007"),
        ("a block the generator cannot read", "PSX_KERNEL_BLOCK(at, 2);\n", "takes a literal address")):
    expect_refused(what, [GOOD_SRC, ROUTINE_0X10.format(body)], [GOOD_DATA], fragment)
r, _ = run([GOOD_SRC, ROUTINE_0X10.format("PSX_BIOS_BLOCK(BFC08000, 2);\nnop(ctx);\nnop(ctx);\n"
                                          "PSX_BIOS_BLOCK(BFC08008, 3);\nnop(ctx);\nj(ctx);\nli(ctx, V0, 1);\n"
                                          "PSX_JUMP_TO(0xBFC08020u);\n")
            + "PSX_BIOS_ROUTINE(1FC08010, 0x8) {\nPSX_BIOS_BLOCK(BFC08010, 2);\nli(ctx, V0, 1);\nnop(ctx);\n}\n"],
           [GOOD_DATA])
if r.returncode != 0:
    failures.append(f"a block that ends on the delay slot the next routine begins with refused: {r.stderr}")
# Every form that fetches guest code is bounded by its routine: shell blocks
# (RAM code keyed by its ROM address), a loop's further passes (over the
# loop's own words) and a direct fetch, whose address must be a literal.
SHELL_0X8 = "PSX_BIOS_ROUTINE(1FC0B378, 0x8) {{\n{}}}\n"
for what, src, fragment in (
        ("a shell block one word past its routine", SHELL_0X8.format("SHELL_BLOCK(BFC0B37C, 2);\nnop(ctx);\nnop(ctx);\n"),
         "block 0xBFC0B37C of 2 words runs outside its routine 0x1FC0B378-0x1FC0B37F"),
        ("a loop charge past its routine",
         ROUTINE_0X10.format("PSX_BIOS_BLOCK(BFC08000, 4);\nnop(ctx);\nnop(ctx);\nnop(ctx);\nnop(ctx);\n"
                             "PSX_BIOS_BLOCK_MORE(BFC08008, 3, 12);\n"),
         "block 0xBFC08008 of 3 words runs outside its routine 0x1FC08000-0x1FC0800F"),
        ("a direct fetch past its routine",
         ROUTINE_0X10.format("::psx_kit::block_fetch(ctx, 0xBFC0800Cu, 2);\n"),
         "block 0xBFC0800C of 2 words runs outside its routine"),
        ("a direct fetch whose address the generator cannot read",
         ROUTINE_0X10.format("::psx_kit::block_fetch(ctx, at, 2);\n"), "cannot read")):
    expect_refused(what, [GOOD_SRC, src], [GOOD_DATA], fragment)
r, _ = run([GOOD_SRC, ROUTINE_0X10.format("PSX_BIOS_BLOCK(BFC08000, 4);\nnop(ctx);\n"
                                          "while (ctx->gpr[2] != 0) {\nnop(ctx);\nnop(ctx);\nnop(ctx);\n"
                                          "PSX_BIOS_BLOCK_MORE(BFC08004, 3, 3);\n}\n"),
            SHELL_0X8.format("SHELL_BLOCK(BFC0B378, 2);\nnop(ctx);\nnop(ctx);\n")], [GOOD_DATA])
if r.returncode != 0:
    failures.append(f"a loop charge over its own block and a shell block inside its routine refused: {r.stderr}")

# Each block runs exactly the instructions of the words it declares: kit
# instruction helpers, the file's own helpers by what their bodies run (a loop
# with a literal bound by its passes) and function-like macros alike.
HELPERS = """
namespace {
inline void la(CPUState* c, u32 r, u32 v) {
    lui(c, r, v >> 16);
    ori(c, r, r, v & 0xFFFFu);
}
inline void three_stores(CPUState* c) {
    for (u32 i = 0; i < 3; ++i) sw(c, 0, ZERO, SP, 4 * i);
}
inline void walk(CPUState* c) {
    while (c->gpr[2] != 0) nop(c);
}
}
#define JAL_NOP(at) do { ::psx_kit::jal(ctx, (at)); ::psx_kit::nop(ctx); } while (0)
"""
for what, body, fragment in (
        ("a block declaring a word more than it runs",
         "PSX_BIOS_BLOCK(BFC08000, 4);\nla(ctx, A0, 0x1234);\nnop(ctx);\n",
         "block 0xBFC08000 declares 4 words but runs 3 instructions"),
        ("a block running an instruction more than it declares",
         "PSX_RESUME_AT(BFC08008);\nPSX_BIOS_BLOCK(BFC08000, 2);\nthree_stores(ctx);\n"
         "PSX_LABEL(BFC08008):\nPSX_BIOS_BLOCK(BFC08008, 2);\nnop(ctx);\nnop(ctx);\n",
         "block 0xBFC08000 declares 2 words but runs 3 instructions"),
        ("a kernel block running fewer instructions than it declares",
         "}\nPSX_BIOS_ROUTINE(00001000, 0x8) {\nPSX_KERNEL_BLOCK(0x1000u, 2);\nnop(ctx);\n",
         "block 0x00001000 declares 2 words but runs 1 instructions"),
        ("a block whose loop the count cannot read", "PSX_BIOS_BLOCK(BFC08000, 4);\nwalk(ctx);\n",
         "declares 4 words but runs instructions the count cannot read")):
    expect_refused(what, [GOOD_SRC, HELPERS + ROUTINE_0X10.format(body)], [GOOD_DATA], fragment)
r, _ = run([GOOD_SRC, HELPERS + "PSX_BIOS_ROUTINE(1FC08000, 0x1C) {\n"
            "PSX_RESUME_AT(BFC08008);\nPSX_BIOS_BLOCK(BFC08000, 2);\nla(ctx, A0, 0x1234);\n"
            "PSX_LABEL(BFC08008):\nPSX_BIOS_BLOCK(BFC08008, 5);\nthree_stores(ctx);\nJAL_NOP(0xBFC08014u);\n}\n"],
           [GOOD_DATA])
if r.returncode != 0:
    failures.append(f"blocks that run exactly their words refused: {r.stderr}")
# A routine listed as not laid one for one is refused once its blocks match.
expect_refused("a listed routine whose blocks match",
               [GOOD_SRC, "PSX_BIOS_ROUTINE(1FC08000, 0x8) {\nPSX_BIOS_BLOCK(BFC08000, 2);\nnop(ctx);\nnop(ctx);\n}\n"],
               [GOOD_DATA], "take it off the list", listed="1FC08000 not laid\n")

# The blocks of a routine tile its words: each plant below is refused with a
# message naming the routine and the words.
R8 = "PSX_BIOS_ROUTINE(1FC08000, 0x20) {{\n{}}}\n"  # eight words, 0xBFC08000-0xBFC0801F
TWO_NOPS = "nop(ctx);\nnop(ctx);\n"
for what, body, fragment in (
        ("two blocks sharing a word",
         "PSX_RESUME_AT(BFC08008);\nPSX_BIOS_BLOCK(BFC08000, 3);\nnop(ctx);\nnop(ctx);\nnop(ctx);\n"
         "PSX_LABEL(BFC08008):\nPSX_BIOS_BLOCK(BFC08008, 2);\nnop(ctx);\nj(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n",
         "of routine 0x1FC08000 share the words 0x1FC08008-0x1FC08008"),
        ("a shared delay slot laid as another instruction",
         "PSX_RESUME_AT(BFC08004);\nPSX_RESUME_AT(BFC08008);\nPSX_RESUME_AT(BFC08010);\n"
         "PSX_BIOS_BLOCK(BFC08000, 2);\nj(ctx);\nnop(ctx);\nPSX_GOTO(BFC08010);\n"
         "PSX_LABEL(BFC08004):\nPSX_BIOS_BLOCK(BFC08004, 1);\nli(ctx, V0, 1);\n"
         "PSX_LABEL(BFC08008):\nPSX_BIOS_BLOCK(BFC08008, 2);\n" + TWO_NOPS +
         "PSX_LABEL(BFC08010):\nPSX_BIOS_BLOCK(BFC08010, 2);\nj(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n",
         "share the words 0x1FC08004-0x1FC08004"),
        ("a branch into the middle of a block",
         "PSX_RESUME_AT(BFC08010);\nPSX_RESUME_AT(BFC08014);\n"
         "PSX_BIOS_BLOCK(BFC08000, 4);\nnop(ctx);\nnop(ctx);\n{\nconst bool t = beq(ctx, A0, ZERO);\nnop(ctx);\n"
         "PSX_BRANCH(t, BFC08000, 0xBFC08010u);\n}\nPSX_LABEL(BFC08010):\nPSX_BIOS_BLOCK(BFC08010, 4);\nnop(ctx);\n"
         "PSX_LABEL(BFC08014):\nnop(ctx);\nj(ctx);\nnop(ctx);\nPSX_GOTO(BFC08014);\n",
         "routine 0x1FC08000 branches to 0x1FC08014 (label BFC08014), where no block starts "
         "(inside block 0x1FC08010 of 4 words)"),
        ("a resume point inside a block that does not leave in its middle",
         "PSX_RESUME_AT(BFC08008);\nPSX_BIOS_BLOCK(BFC08000, 4);\nnop(ctx);\nnop(ctx);\nPSX_LABEL(BFC08008):\n"
         "nop(ctx);\nnop(ctx);\nPSX_FALLTHROUGH_BIOS(0xBFC08010u);\n",
         "resume point 0xBFC08008 of routine 0x1FC08000 is no block start (inside block 0x1FC08000 of 4 words)"),
        ("a branch continuation past the block's words",
         "PSX_RESUME_AT(BFC0800C);\nPSX_BIOS_BLOCK(BFC08000, 2);\n{\nconst bool t = beq(ctx, A0, ZERO);\nnop(ctx);\n"
         "PSX_BRANCH(t, BFC08000, 0xBFC0800Cu);\n}\nPSX_LABEL(BFC0800C):\nPSX_BIOS_BLOCK(BFC0800C, 2);\n"
         "j(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n",
         "block 0x1FC08000 of 2 words of routine 0x1FC08000 goes on at 0x1FC0800C when its branch is not taken, "
         "not at 0x1FC08008"),
        ("a fall-through into a block past the words",
         "PSX_BIOS_BLOCK(BFC08000, 2);\n" + TWO_NOPS + "PSX_BIOS_BLOCK(BFC0800C, 2);\nj(ctx);\nnop(ctx);\n"
         "PSX_JUMP_TO(0u);\n",
         "block 0x1FC08000 of 2 words of routine 0x1FC08000 runs on into the block at 0x1FC0800C, not at 0x1FC08008"),
        ("a guest instruction before the first block",
         "move(ctx, V0, ZERO);\nPSX_BIOS_BLOCK(BFC08000, 2);\nj(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n",
         "routine 0x1FC08000 runs 1 guest instructions before its first block"),
        ("a host guard returning before the first block",
         "if (ctx->gpr[A0] == 0) {\nmove(ctx, V0, ZERO);\nconst u32 t = jr(ctx, RA);\nnop(ctx);\nPSX_JUMP_TO(t);\n}\n"
         "PSX_BIOS_BLOCK(BFC08000, 2);\nj(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n",
         "routine 0x1FC08000 runs instructions the count cannot read (an if whose arms run 3 and 0 instructions) "
         "before its first block"),
        ("a one-armed if over guest instructions",
         "PSX_BIOS_BLOCK(BFC08000, 2);\nif (ctx->gpr[A0] != 0) {\nnop(ctx);\nnop(ctx);\n}\n",
         "block 0xBFC08000 declares 2 words but runs instructions the count cannot read (an if whose arms run 2 "
         "and 0 instructions)"),
        ("a host goto over the block's words",
         "PSX_RESUME_AT(BFC08008);\nPSX_BIOS_BLOCK(BFC08000, 2);\nif (ctx->gpr[A0] > 3u) goto L_BFC08008;\n"
         + TWO_NOPS + "PSX_LABEL(BFC08008):\nPSX_BIOS_BLOCK(BFC08008, 2);\nj(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n",
         "(an if that leaves the block's words by a goto)"),
        ("a ?: whose arms differ",
         "PSX_BIOS_BLOCK(BFC08000, 1);\nctx->gpr[A0] != 0 ? nop(ctx) : (void)0;\n",
         "(a ?: whose arms run 1 and 0 instructions)"),
        ("a host step in place of a guest instruction",
         "PSX_BIOS_BLOCK(BFC08000, 2);\nif (ctx->gpr[A0] != 0) sw(ctx, 0, A1, A0, 0); else psx_cyc_step(ctx, 0);\n"
         "nop(ctx);\n",
         "block 0xBFC08000 declares 2 words but runs instructions the count cannot read (a host step "
         "(psx_cyc_step) in place of the word's guest instruction)"),
        ("a lambda called twice",
         "PSX_BIOS_BLOCK(BFC08000, 2);\nauto twice = [&] { nop(ctx); nop(ctx); };\ntwice();\ntwice();\n",
         "block 0xBFC08000 declares 2 words but runs 4 instructions"),
        ("a lambda no name calls",
         "PSX_BIOS_BLOCK(BFC08000, 2);\n[&] { nop(ctx); nop(ctx); }();\n",
         "(a lambda with guest instructions that no name calls)"),
        ("std::move as a move instruction",
         "PSX_BIOS_BLOCK(BFC08000, 2);\nu32 y = 1;\nu32 z = std::move(y);\n(void)z;\nmove(ctx, V0, ZERO);\n",
         "block 0xBFC08000 declares 2 words but runs 1 instructions"),
        ("a literal loop from 1",
         "PSX_BIOS_BLOCK(BFC08000, 3);\nfor (u32 i = 1; i < 4; ++i) nop(ctx);\n",
         "a loop 'for (u32 i = 1; i < 4; ++i)' whose passes the count cannot read"),
        ("a literal loop by 2",
         "PSX_BIOS_BLOCK(BFC08000, 2);\nfor (u32 i = 0; i < 4; i += 2) nop(ctx);\n",
         "a loop 'for (u32 i = 0; i < 4; i += 2)' whose passes the count cannot read"),
        ("a literal loop left by break",
         "PSX_BIOS_BLOCK(BFC08000, 4);\nfor (u32 i = 0; i < 4; ++i) {\nnop(ctx);\nif (ctx->gpr[A0] == i) break;\n}\n",
         "a loop 'for (u32 i = 0; i < 4; ++i)' left by break or continue"),
        ("an uncountable body inside a literal loop",
         "PSX_BIOS_BLOCK(BFC08000, 4);\nfor (u32 i = 0; i < 4; ++i) {\nwhile (ctx->gpr[A0] != 0) nop(ctx);\n}\n",
         "a 'while' loop without a literal bound"),
        ("a loop charge with no loop",
         "PSX_BIOS_BLOCK(BFC08000, 4);\n" + TWO_NOPS + TWO_NOPS + "PSX_BIOS_BLOCK_MORE(BFC08000, 4, 4);\n",
         "(a loop charge outside a loop of its block)"),
        ("a loop charge of another block's words",
         "PSX_BIOS_BLOCK(BFC08000, 2);\nnop(ctx);\nwhile (ctx->gpr[A0] != 0) {\nnop(ctx);\n"
         "PSX_BIOS_BLOCK_MORE(BFC08010, 1, 1);\n}\nPSX_BIOS_BLOCK(BFC08008, 2);\nj(ctx);\nnop(ctx);\n"
         "PSX_JUMP_TO(0u);\n",
         "a loop charge over BFC08010 (1 words) outside its own block 0x1FC08000-0x1FC08007"),
        ("a loop charge that is not the loop's instructions",
         "PSX_BIOS_BLOCK(BFC08000, 2);\nnop(ctx);\nwhile (ctx->gpr[A0] != 0) {\nnop(ctx);\n"
         "PSX_BIOS_BLOCK_MORE(BFC08004, 1, 3);\n}\n",
         "a loop charge of 3 instructions over 1 words for a loop of 1 instructions"),
        ("a fetch through loop_fetch",
         "PSX_BIOS_BLOCK(BFC08000, 2);\n" + TWO_NOPS + "::psx_kit::loop_fetch(ctx, 0xBFC08000u, 2, 4);\n",
         "a code fetch through loop_fetch, a form the block checks do not read"),
        ("a fetch through PSX_BLOCK", "PSX_BLOCK(BFC08000, 2);\n" + TWO_NOPS,
         "a code fetch through PSX_BLOCK, a form the block checks do not read")):
    expect_refused(what, [GOOD_SRC, R8.format(body)], [GOOD_DATA], fragment)
expect_refused("a fetch inside a file macro",
               [GOOD_SRC, "#define MY_BLOCK(a, n) PSX_BIOS_BLOCK(a, n)\n" + R8.format("MY_BLOCK(BFC08000, 2);\n"
                                                                                      + TWO_NOPS)],
               [GOOD_DATA], "MY_BLOCK fetches code through PSX_BIOS_BLOCK")
# A block ends past its routine only by the delay slot of its jump or branch,
# laid as the next routine's first instruction.
NEXT_AT_10 = "PSX_BIOS_ROUTINE(1FC08010, 0x8) {\nPSX_BIOS_BLOCK(BFC08010, 2);\nli(ctx, V0, 1);\nnop(ctx);\n}\n"
for what, body, fragment in (
        ("one word past a routine another follows",
         "PSX_BIOS_BLOCK(BFC08008, 3);\nnop(ctx);\nnop(ctx);\nli(ctx, V0, 1);\n",
         "block 0x1FC08008 of 3 words of routine 0x1FC08000 ends past its routine without a jump or branch whose "
         "delay slot is the word 0x1FC08010"),
        ("a delay slot past the routine laid as another instruction",
         "PSX_BIOS_BLOCK(BFC08008, 3);\nnop(ctx);\nj(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n",
         "lays its delay slot 0x1FC08010 as nop(ctx), not as the first instruction of the routine 0x1FC08010")):
    expect_refused(what, [GOOD_SRC, ROUTINE_0X10.format(body) + NEXT_AT_10], [GOOD_DATA], fragment)
# The list: every key a routine, every entry with a reason.
ONE_BLOCK = "PSX_BIOS_ROUTINE(1FC08000, 0x8) {\nPSX_BIOS_BLOCK(BFC08000, 1);\nnop(ctx);\nnop(ctx);\n}\n"
expect_refused("a listed routine without a reason", [GOOD_SRC, ONE_BLOCK], [GOOD_DATA],
               "routine 0x1FC08000 is listed without a reason", listed="1FC08000\n")
expect_refused("a listed key that is no routine", [GOOD_SRC, ONE_BLOCK], [GOOD_DATA],
               "0x1FC09000 is no translated routine of the set", listed="1FC08000 not laid\n1FC09000 gone\n")
# What the count reads exactly: register ranges, constant lists, a constant
# array, a loop stepping an address beside its index, a named lambda called
# once, a resume point after a leave in the middle of its block, a shared
# delay slot laid as the same instruction, a loop around a block of its own.
r, _ = run([GOOD_SRC, "namespace {\nconstexpr u32 kList[3] = {1, 2, 3};\n}\n"
            "PSX_BIOS_ROUTINE(1FC08000, 0x100) {\n"
            "PSX_BIOS_ENTRY(1FC08000) {\nPSX_RESUME_AT(BFC080A8);\nPSX_RESUME_AT(BFC080B8);\nPSX_RESUME_AT(BFC080BC);\n"
            "PSX_BIOS_RESUME_DEFAULT();\n}\n"
            "PSX_BIOS_BLOCK(BFC08000, 43);\n"
            "for (u32 r = S0; r <= S7; ++r) sw(ctx, 0, r, SP, 0);\n"      # 8
            "for (u32 r = 1; r <= 3; ++r) move(ctx, r, ZERO);\n"          # 3
            "for (u32 r : {7u, 3u, 5u}) { mtc0(ctx, ZERO, r); nop(ctx); }\n"  # 6
            "for (const u32& v : kList) ori(ctx, T0, T0, v);\n"           # 3
            "u32 pc = 0;\nfor (u32 i = 0; i < 4; ++i, pc += 4) nop(ctx);\n"  # 4
            "auto once = [&] { nop(ctx); nop(ctx); };\nonce();\n"         # 2
            "if (ctx->gpr[A0] != 0) sw(ctx, 0, A1, A0, 0); else sw(ctx, 0, A1, A0, 4);\n"  # 1
            "for (u32 i = 0; i < 10; ++i) nop(ctx);\n"                     # 10
            "while (ctx->gpr[A1] != 0) ctx->gpr[A1] >>= 1;\n"              # 0
            "li(ctx, V0, 1);\nli(ctx, V0, 1);\nli(ctx, V0, 1);\nli(ctx, V0, 1);\n"  # 41
            "PSX_BIOS_SYSCALL(0xBFC080A4u);\n"  # 42, leaving in the middle of its block
            "PSX_LABEL(BFC080A8):\nli(ctx, V0, 1);\n"  # 43
            "PSX_BIOS_BLOCK(BFC080AC, 3);\nnop(ctx);\n{\nconst bool t = beq(ctx, A0, ZERO);\nnop(ctx);\n"
            "PSX_BRANCH(t, BFC080BC, 0xBFC080B8u);\n}\n"
            "PSX_LABEL(BFC080B8):\nPSX_BIOS_BLOCK(BFC080B8, 1);\nnop(ctx);\n"
            "PSX_LABEL(BFC080BC):\nPSX_BIOS_BLOCK(BFC080BC, 2);\nj(ctx);\nnop(ctx);\nPSX_JUMP_TO(0u);\n"
            "}\n"
            "PSX_BIOS_ROUTINE(1FC08100, 8) {\nenter_bios(ctx, 0x1FC08100u);\nfor (;;) {\n"
            "PSX_BIOS_BLOCK(BFC08100, 2);\nj(ctx);\nnop(ctx);\n::psx_kit::block_end(ctx, 0xBFC08100u);\n}\n}\n"],
           [GOOD_DATA])
if r.returncode != 0:
    failures.append(f"blocks the count reads exactly refused: {r.stderr}")

# One run lists every fault: two blocks past their routines and an overlap.
r, _ = run([GOOD_SRC, ROUTINE_0X10.format("PSX_BIOS_BLOCK(BFC08000, 5);\n"),
            "PSX_BIOS_ROUTINE(1FC09000, 0xC) {\nPSX_BIOS_BLOCK(BFC09000, 4);\n}\n"
            "PSX_BIOS_ROUTINE(1FC09004, 0x8) {}\n"], [GOOD_DATA])
listed = [line for line in r.stderr.splitlines() if "runs outside" in line or "overlaps the code" in line]
if r.returncode == 0 or len(listed) != 3:
    failures.append(f"one run does not list all three faults: rc={r.returncode} {r.stderr!r}")
expect_refused("no unbound address", [GOOD_SRC], [GOOD_DATA.replace("unbound 0x2AFC\n", "")], "unbound")
expect_refused("data outside the image", [GOOD_SRC], [GOOD_DATA + "word 0x8000 1\n"], "neither in the ROM")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("gen_bios checks passed")
