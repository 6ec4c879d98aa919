#!/usr/bin/env python3
"""The block count of the translated game code (tools/game_blocks/game_block_words.py):
every block of the tree runs its declared words but in a listed function, and a
block changed against its words is refused with its address and both counts:
the flyer's kind-1 burst block declared as 19 words instead of its 24, or one
of its words dropped; a listed function whose blocks all match is refused too,
and the program exits 1 on a refused file and writes no stamp.

    game_block_words_test.py SOURCE_ROOT"""
import glob
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
root = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(root, "tools", "game_blocks"))
import game_block_words as gbw  # noqa: E402

failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(what)
        print("FAIL:", what, detail)


FLYER = os.path.join(root, "game", "entities", "flyer_routine.cpp")
with open(FLYER, encoding="utf-8") as f:
    flyer = f.read()

every = []
for path in sorted(glob.glob(os.path.join(root, "game", "*", "*.cpp"))):
    with open(path, encoding="utf-8") as f:
        every += gbw.faults_of(os.path.relpath(path, root), f.read())
check("every block of the tree runs its declared words but in a listed function", not every, every[:5])
check("the flyer's routine is laid one for one (not listed)", 0x8001C128 not in gbw.LISTED)

KIND1 = "PSX_BLOCK(8001C2E8, 24);"
check("the kind-1 burst block declares 24 words", flyer.count(KIND1) == 1)
NOP = "    nop(ctx);                                           // 8001C334\n"
check("the kind-1 burst block's last padding word is there", flyer.count(NOP) == 1)
cases = [
    ("declared as 19 words", flyer.replace(KIND1, "PSX_BLOCK(8001C2E8, 19);"),
     "block 0x8001C2E8 declares 19 words but runs 24 instructions"),
    ("one of its words dropped", flyer.replace(NOP, ""), "block 0x8001C2E8 declares 24 words but runs 23 instructions"),
]
for name, text, want in cases:
    found = gbw.faults_of("game/entities/flyer_routine.cpp", text)
    check(f"the kind-1 burst block {name} is refused", len(found) == 1 and want in found[0], found)
found = gbw.faults_of("game/entities/flyer_routine.cpp", flyer, {0x8001C128: gbw.ESTIMATED})
check("a listed function whose blocks all match is refused", len(found) == 1 and "take it off the list" in found[0],
      found)
found = gbw.faults_of("game/entities/flyer_routine.cpp", flyer.replace(KIND1, "PSX_BLOCK(8001C2E8, 19);"),
                      {0x8001C128: gbw.ESTIMATED})
check("a listed function's mismatch passes", not found, found)

with tempfile.TemporaryDirectory() as work:
    planted = os.path.join(work, "flyer_routine.cpp")
    with open(planted, "w", encoding="utf-8") as f:
        f.write(flyer.replace(KIND1, "PSX_BLOCK(8001C2E8, 19);"))
    stamp = os.path.join(work, "stamp")
    done = subprocess.run([sys.executable, os.path.join(root, "tools", "game_blocks", "game_block_words.py"),
                           "--stamp", stamp, planted], capture_output=True, text=True)
    check("the program refuses the planted file", done.returncode == 1 and "0x8001C2E8" in done.stdout,
          done.stdout + done.stderr)
    check("no stamp after a refusal", not os.path.exists(stamp))
    done = subprocess.run([sys.executable, os.path.join(root, "tools", "game_blocks", "game_block_words.py"),
                           "--stamp", stamp, FLYER], capture_output=True, text=True)
    check("the program passes the flyer's file and writes its stamp", done.returncode == 0 and os.path.exists(stamp),
          done.stdout + done.stderr)

print("game block count: %s" % ("FAIL" if failures else "PASS"))
sys.exit(1 if failures else 0)
