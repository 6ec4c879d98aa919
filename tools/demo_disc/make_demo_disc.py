#!/usr/bin/env python3
"""Makes the demo disc from its executable: the disc's files (SYSTEM.CNF, the
executable as TEST.EXE and DATA.BIN, which the program reads back), an ISO9660
image made by xorriso, a raw BIN/CUE made by mkdisc, a CHD made by chdman (when
one is given), a copy of the executable and a game.toml that names it, the
disc, and fast boot.

    make_demo_disc.py --exe TEST.EXE --out DIR --stem NAME --xorriso PATH
                      --mkdisc PATH [--chdman PATH]
"""
import argparse
import os
import shutil
import subprocess
import sys

SYSTEM_CNF = "BOOT = cdrom:\\TEST.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n"
DATA_SIZE = 8192  # byte i holds (i * 7 + 3) & 0xFF


# Every date the image records is this one, so that the disc is the same byte
# for byte from build to build and a run of it can be compared with a recorded
# one: xorriso takes the volume's and the files' dates from the environment,
# the directories' dates from the folder tree (fixed_dates).
FIXED_EPOCH = 946684800  # 2000-01-01 00:00:00 UTC
FIXED_DATE = {**os.environ, "SOURCE_DATE_EPOCH": str(FIXED_EPOCH)}


def fixed_dates(root):
    for folder, _, files in os.walk(root):
        for p in [folder] + [os.path.join(folder, f) for f in files]:
            os.utime(p, (FIXED_EPOCH, FIXED_EPOCH))


def run(argv):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=FIXED_DATE)
    if done.returncode != 0:
        sys.stderr.write(done.stdout.decode(errors="replace"))
        sys.exit("make_demo_disc: %s failed with exit code %d" % (argv[0], done.returncode))


def replace(path):
    if os.path.lexists(path):
        os.remove(path)


def toml_text(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--exe", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--stem", required=True)
    p.add_argument("--xorriso", required=True)
    p.add_argument("--mkdisc", required=True)
    p.add_argument("--chdman", default="")
    a = p.parse_args()
    out = os.path.abspath(a.out)
    os.makedirs(out, exist_ok=True)

    root = os.path.join(out, a.stem + "-files")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    with open(os.path.join(root, "SYSTEM.CNF"), "wb") as f:
        f.write(SYSTEM_CNF.encode("ascii"))
    with open(os.path.join(root, "DATA.BIN"), "wb") as f:
        f.write(bytes((i * 7 + 3) & 0xFF for i in range(DATA_SIZE)))
    shutil.copyfile(a.exe, os.path.join(root, "TEST.EXE"))
    exe = os.path.join(out, "TEST.EXE")
    shutil.copyfile(a.exe, exe)

    iso = os.path.join(out, a.stem + ".iso")
    replace(iso)  # xorriso does not write over an image
    fixed_dates(root)
    run([a.xorriso, "-report_about", "SORRY", "-rockridge", "off", "-joliet", "off",
         "-outdev", "stdio:" + iso, "-volid", "ZENDREL_DEMO", "-map", root, "/", "-commit"])
    cue = os.path.join(out, a.stem + ".cue")
    run([a.mkdisc, cue, "mode2:" + iso])
    if a.chdman:
        chd = os.path.join(out, a.stem + ".chd")
        run([a.chdman, "createcd", "-i", cue, "-o", chd, "-f"])

    # Both named relative to the folder (its project root), so that the folder
    # can be copied.
    with open(os.path.join(out, "game.toml"), "w") as f:
        f.write("# The demo disc: the BIOS boots it straight to TEST.EXE (fast boot).\n"
                "[game]\n"
                "name = \"zendrel demo\"\n"
                "exe = %s\n"
                "disc = %s\n"
                "\n"
                "[recompiler]\n"
                "seeds = \"seeds.txt\"\n"
                "\n"
                "[runtime]\n"
                "fast_boot = true\n" % (toml_text(os.path.basename(exe)), toml_text(os.path.basename(cue))))


if __name__ == "__main__":
    main()
