"""A small compile toolchain for the overlay tests: reads the capture store,
builds a hand-written C module for the one routine it knows (v0 = a0 * 3 + a1
at 0x800A0000) with gcc or tcc, writes its range manifest from the captured
bytes, announces the module and prints the result line."""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import zlib

ROUTINE = 0x800A0000
WORDS = bytes.fromhex("40100400" "21104400" "0800e003" "21104500")

SOURCE = """#include <stdint.h>
#include "psx_overlay_module.h"
static const void* const* cb;
uint32_t overlay_abi(void) { return 0x0002001Eu; }
void overlay_init(const void* const* t) { cb = t; }
void overlay_flush_cycles(void) {}
void func_800A0000(PsxOverlayCpu* ctx) {
  ((PsxOverlayChargeFn)cb[PSX_OVL_CPU_CHARGE])(4u);
  ctx->gpr[2] = ctx->gpr[4] * 3u + ctx->gpr[5];
  ctx->pc = ctx->gpr[31];
}
"""


def makedirs(path):
    parts = []
    while path and not os.path.isdir(path):
        parts.append(path)
        path = os.path.dirname(path)
    for p in reversed(parts):
        os.mkdir(p, 0o700)


def main():
    ap = argparse.ArgumentParser()
    for name in ("--captures", "--game-toml", "--recompiler", "--runtime-include", "--project-root", "--out-dir",
                 "--compiler", "--gcc", "--tcc", "--game", "--hash"):
        ap.add_argument(name)
    ap.add_argument("--cps", action="store_true")
    a = ap.parse_args()
    captures = a.captures or os.environ["PSX_OVERLAY_CAPTURES"]
    out_dir = a.out_dir or os.environ["PSX_OVERLAY_CACHE_DIR"]
    import json
    with open(captures) as f:
        store = json.load(f)
    found = None
    for region in store:
        load = int(region["load_addr"], 16)
        data = base64.b64decode(region["bytes_b64"])
        off = ROUTINE - load
        if 0 <= off and off + 16 <= len(data) and "0x%08X" % ROUTINE in region["executed_pcs"]:
            found = data[off:off + 16]
    if found != WORDS:
        print("PSX_SHARD_RESULT ok=0 failed=0 skipped=1")
        return 0
    crc = zlib.crc32(found) & 0xFFFFFFFF
    tier = "tcc" if a.compiler == "tcc" else "gcc"
    folder = os.path.join(out_dir, a.game or "GAME01", tier, "linux-x64",
                          "cg18_0bea7895_gc%s_f2" % (a.hash or "12345678").lower())
    makedirs(folder)
    so = os.path.join(folder, "000A0000_%08X.so" % crc)
    src = so + ".c"
    with open(src, "w") as f:
        f.write(SOURCE)
    include = "-I" + a.runtime_include
    if tier == "tcc":
        cmd = [a.tcc or shutil.which("tcc"), "-shared", include, "-o", so, src]
    else:
        cmd = [a.gcc or shutil.which("gcc"), "-shared", "-fPIC", "-O1", include, "-o", so, src]
    if subprocess.run(cmd).returncode != 0:
        print("PSX_SHARD_RESULT ok=0 failed=1 skipped=0")
        return 1
    os.unlink(src)
    with open(so[:-3] + ".ranges", "w") as f:
        f.write("F %08X %08X\nR %08X 00000010\n" % (ROUTINE, crc, ROUTINE))
    print("PSX_SHARD_PUBLISHED " + so, flush=True)
    print("PSX_SHARD_RESULT ok=1 failed=0 skipped=0", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
