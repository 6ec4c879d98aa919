#!/usr/bin/env python3
"""Checks of the shell image layout in tools/gen_bios/gen_bios.py on small sets
made here: shell data lands at ROM 0xA500 + (address - 0x80030000), a code word
naming shell RAM needs a row (routine or resume point), and the generator
refuses shell data over shell code, data in the shell's zero-initialised area
and shell code outside the shell image."""
import os
import subprocess
import sys
import tempfile

GEN = sys.argv[1]
failures = []

KERNEL = """
PSX_BIOS_ROUTINE(00002AFC, 0x18) {}
"""
SHELL = """
PSX_BIOS_ROUTINE(1FC0B378, 0x24) {}
PSX_BIOS_ROUTINE(1FC0B594, 0x1CC) {
    PSX_BIOS_ENTRY(1FC0B594) {
        PSX_RESUME_AT(BFC0B604);
        PSX_BIOS_RESUME_DEFAULT();
    }
PSX_LABEL(BFC0B604):
}
"""


def run(sources, data):
    d = tempfile.mkdtemp()
    srcs = []
    for i, s in enumerate(sources):
        p = os.path.join(d, f"s{i}.cpp")
        open(p, "w").write(s)
        srcs.append(p)
    dp = os.path.join(d, "d.data")
    open(dp, "w").write("unbound 0x2AFC\n" + data)
    lp = os.path.join(d, "listed.txt")  # a small set: none of the BIOS's listed routines
    open(lp, "w").write("")
    out = os.path.join(d, "out")
    r = subprocess.run([sys.executable, GEN, "--dispatch", out, "--image", out + ".bin", "--header", out + "_image.h",
                        "--sources", *srcs, "--data", dp, "--listed", lp], capture_output=True, text=True)
    return r, out


def check(name, cond, detail=""):
    if not cond:
        failures.append(f"{name}: {detail}")


r, out = run([KERNEL, SHELL], 'code 0x800435B4 0x80030E78 0x80031104\ntext 0x800434E8 "PSX.EXE;1\\0"\n')
check("good set builds", r.returncode == 0, r.stderr)
if r.returncode == 0:
    img = open(out + ".bin", "rb").read()
    check("table word at the shell offset", img[0xA500 + 0x135B4:0xA500 + 0x135BC] ==
          (0x80030E78).to_bytes(4, "little") + (0x80031104).to_bytes(4, "little"))
    check("text at the shell offset", img[0xA500 + 0x134E8:0xA500 + 0x134F2] == b"PSX.EXE;1\0")
    check("shell code holds BREAK words", img[0xA500 + 0xE78:0xA500 + 0xE7C] == (0x001FFFCD).to_bytes(4, "little"))

refusals = [
    ("a shell code word without a row", [KERNEL, SHELL], "code 0x800435B4 0x80030E7C\n", "has no dispatch row"),
    ("shell data over shell code", [KERNEL, SHELL], "word 0x80030E80 1\n", "overlaps the code"),
    ("data in the zero-initialised area", [KERNEL, SHELL], "word 0x80043D90 1\n", "zero-initialised"),
    ("shell code outside the image", [KERNEL, "PSX_BIOS_ROUTINE(1FC1E240, 0x10) {}\n"], "", "outside the shell image"),
]
for name, srcs, data, text in refusals:
    r, _ = run(srcs, data)
    check(name, r.returncode != 0 and text in r.stderr, f"rc={r.returncode} stderr={r.stderr!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
