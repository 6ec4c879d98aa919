#!/usr/bin/env python3
"""Makes the stand-in game disc: a PS-X EXE with the game's load address, entry
and gp whose text holds, at their guest addresses, the data the translated game
code reads from the executable (the room data files) and BREAK words at every
other word, so that code run there by the interpreter (a function not yet
translated, or translated code changed in RAM) ends in a crash report naming
its address. The disc also carries SYSTEM.CNF; it is written as ISO9660
(xorriso), raw BIN/CUE with two CD-audio tracks after the data (mkdisc) and
CHD (chdman, when given), with a game.toml that boots it.

Data files (one per room, <room>.data; '#' starts a comment):

    word  <addr> <value>...   32-bit words from addr on
    half  <addr> <value>...   16-bit halfwords from addr on (-32768..65535)
    code  <addr> <value>...   words that are code addresses: each must have a
                              dispatch row of the translated set
    instr <addr> <value>...   guest instruction words the interpreter runs
    bytes <addr> <byte>...    single bytes
    text  <addr> "<text>"     the bytes of the text (escapes \\n \\t \\r \\\\ \\" \\0)

Two lines writing the same byte are refused, as is data outside the text.

The words of the game's executable that the routines' descriptions fix
(game/<room>/described_words.txt: the jal instruction at each described call
site, the jump tables whose entries are given in order and the initialised
words whose values are given) are written as the generator checks them
against the translated files, so that the text guard, which compares exactly
those words, takes the stand-in for the game's text; a data line may write one
of them again with the same value, never with another. The words of a jump
table whose order is left to the game's data come from the data files, each
one of the entries its description lists.

    make_standin.py --sources <game/*/*.cpp>... --data <*.data>... --out DIR
                    --stem NAME [--described <game/*/described_words.txt>...]
                    [--xorriso PATH --mkdisc PATH [--chdman PATH]]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gen_dispatch"))
sys.path.insert(0, os.path.join(HERE, "..", "gen_bios"))
import gen_dispatch as gd  # noqa: E402
import prepared_file  # noqa: E402
import stream_file  # noqa: E402
from gen_bios import parse_text  # noqa: E402

LOAD = 0x80010000
ENTRY = 0x80028C70
GP = 0x8007B888
BSS = 0x8007B8D8          # text ends where the zero-initialised data begins
TEXT_SIZE = (BSS - LOAD + 2047) // 2048 * 2048
STACK = 0x801FFF00
BREAK_WORD = 0x0000000D | (0x7FFF << 6)
AUDIO_FRAMES = 300        # each CD-audio track: 2 s of pregap and 2 s of sound
SYSTEM_CNF = "BOOT = cdrom:\\MAIN.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n"


class StandinError(Exception):
    pass


def num(text, where):
    try:
        return int(text, 0)
    except ValueError:
        raise StandinError(f"{where}: not a number: {text!r}") from None


def build_text(items, data_paths, described=()):
    keys = set()
    for it in items:
        entries = it["entries"] if it["kind"] == "body" else [it["start"]]
        keys.update(entries)
        keys.update(it["labels"])
    text = bytearray(BREAK_WORD.to_bytes(4, "little") * (TEXT_SIZE // 4))
    owner = {}
    given = {}  # offset -> (byte, where) of the described words

    def put(addr, data, where):
        off = addr - LOAD
        if off < 0 or off + len(data) > BSS - LOAD:
            raise StandinError(f"{where}: 0x{addr:08X} lies outside the text (0x{LOAD:08X}-0x{BSS - 1:08X})")
        for i, b in enumerate(data):
            if off + i in given:
                # A data line may write a described word again, as it is.
                if given[off + i][0] != b:
                    raise StandinError(f"{where}: 0x{addr + i:08X} differs from the word {given[off + i][1]} gives")
                continue
            if off + i in owner:
                raise StandinError(f"{where}: overlaps the data of {owner[off + i]}")
            owner[off + i] = where
            text[off + i] = b

    for addr, value, where in described:
        for i, b in enumerate(value.to_bytes(4, "little")):
            given[addr - LOAD + i] = (b, where)
            text[addr - LOAD + i] = b
    for path in data_paths:
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                where = f"{path}:{n}"
                line = raw.strip()
                if line.startswith("text"):
                    parts = line.split(None, 2)
                    if len(parts) != 3:
                        raise StandinError(f"{where}: expected 'text <addr> \"<text>\"'")
                    try:
                        put(num(parts[1], where), parse_text(parts[2].strip(), where), where)
                    except Exception as e:  # the text parser's own error
                        if isinstance(e, StandinError):
                            raise
                        raise StandinError(str(e)) from None
                    continue
                parts = line.split("#", 1)[0].split()
                if not parts:
                    continue
                kind = parts[0]
                if kind not in ("word", "code", "instr", "bytes", "half") or len(parts) < 3:
                    raise StandinError(f"{where}: unknown or incomplete line {kind!r}")
                addr = num(parts[1], where)
                values = [num(v, where) for v in parts[2:]]
                if kind == "bytes":
                    if any(not 0 <= v <= 0xFF for v in values):
                        raise StandinError(f"{where}: a byte is 0-255")
                    put(addr, bytes(values), where)
                    continue
                if kind == "half":
                    if any(not -0x8000 <= v <= 0xFFFF for v in values):
                        raise StandinError(f"{where}: a halfword is -32768..65535")
                    if addr & 1:
                        raise StandinError(f"{where}: halfword address 0x{addr:08X} is not aligned")
                    put(addr, b"".join((v & 0xFFFF).to_bytes(2, "little") for v in values), where)
                    continue
                if addr & 3:
                    raise StandinError(f"{where}: word address 0x{addr:08X} is not word-aligned")
                for i, v in enumerate(values):
                    if not 0 <= v <= 0xFFFFFFFF:
                        raise StandinError(f"{where}: not a 32-bit word: {v}")
                    if kind == "code" and v not in keys:
                        raise StandinError(f"{where}: code address 0x{v:08X} has no dispatch row")
                    put(addr + 4 * i, v.to_bytes(4, "little"), where)
    return bytes(text)


def check_tables(text, tables):
    """The data files' words of the described jump tables: each one of the
    entries the table's description lists, as the text guard requires."""
    for addr, entries, where in tables:
        w = int.from_bytes(text[addr - LOAD:addr - LOAD + 4], "little")
        if w not in entries:
            raise StandinError(f"{where}: the stand-in's word at 0x{addr:08X} is 0x{w:08X}, none of the table's "
                               f"entries")


def psx_exe(text):
    h = bytearray(2048)
    h[0:8] = b"PS-X EXE"
    for off, v in ((0x10, ENTRY), (0x14, GP), (0x18, LOAD), (0x1C, len(text)), (0x30, STACK), (0x34, 0)):
        h[off:off + 4] = v.to_bytes(4, "little")
    return bytes(h) + text


def write_file(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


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
        raise StandinError(f"{argv[0]} failed with exit code {done.returncode}")


def toml_text(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def make_disc(exe, a):
    out = os.path.abspath(a.out)
    root = os.path.join(out, a.stem + "-files")
    write_file(os.path.join(root, "SYSTEM.CNF"), SYSTEM_CNF.encode("ascii"))
    os.makedirs(os.path.join(root, prepared_file.DIR_NAME), exist_ok=True)
    write_file(os.path.join(root, prepared_file.DIR_NAME, prepared_file.FILE_NAME), prepared_file.build())
    write_file(os.path.join(root, stream_file.STREAM_NAME), stream_file.stream_file())
    iso = os.path.join(out, a.stem + ".iso")
    if os.path.lexists(iso):
        os.remove(iso)  # xorriso does not write over an image
    fixed_dates(root)
    run([a.xorriso, "-report_about", "SORRY", "-rockridge", "off", "-joliet", "off",
         "-outdev", "stdio:" + iso, "-volid", "ZENDREL_STANDIN", "-map", root, "/", "-commit"])
    cue = os.path.join(out, a.stem + ".cue")
    # The data track and two short CD-audio tracks, so that the table of
    # contents holds tracks 1-3.
    run([a.mkdisc, cue, "mode2:" + iso, "audio:" + str(AUDIO_FRAMES), "audio:" + str(AUDIO_FRAMES)])
    if a.chdman:
        run([a.chdman, "createcd", "-i", cue, "-o", os.path.join(out, a.stem + ".chd"), "-f"])
    # The executable is named as the disc holds it, with no local copy beside
    # the game.toml: the text guard takes its reference from the disc. The
    # disc is named relative to the folder (its project root), so that the
    # folder can be copied.
    toml = ("# The stand-in game disc: the BIOS boots MAIN.EXE from it as from the game's disc.\n"
            "[game]\n"
            "name = \"zendrel stand-in\"\n"
            "exe = \"MAIN.EXE\"\n"
            "load_address = \"0x%08X\"\n"
            "entry_pc = \"0x%08X\"\n"
            "text_size = \"0x%X\"\n"
            "stack_base = \"0x%08X\"\n"
            "disc = %s\n"
            "\n"
            "[recompiler]\n"
            "seeds = \"seeds.txt\"\n"
            "\n"
            "[runtime]\n"
            "fast_boot = true\n" % (LOAD, ENTRY, TEXT_SIZE, STACK, toml_text(os.path.basename(cue))))
    write_file(os.path.join(out, "game.toml"), toml.encode("utf-8"))


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--sources", nargs="+", required=True, help="translated game files")
    p.add_argument("--data", nargs="+", required=True, help="data files of the executable")
    p.add_argument("--described", nargs="*", default=[], help="the described words of the game's text")
    p.add_argument("--out", required=True)
    p.add_argument("--stem", default="zendrel-standin")
    p.add_argument("--xorriso", default="")
    p.add_argument("--mkdisc", default="")
    p.add_argument("--chdman", default="")
    a = p.parse_args(argv)
    try:
        items = gd.scan_game_sources(a.sources)
        gd.build_game(items)  # the set's own checks (rows, windows)
        _, (code, fixed, tables) = gd.game_words(a.sources, a.described)
        text = build_text(items, a.data, code + fixed)
        check_tables(text, tables)
        exe = psx_exe(text)
        files = os.path.join(a.out, a.stem + "-files")
        os.makedirs(files, exist_ok=True)
        write_file(os.path.join(files, "MAIN.EXE"), exe)
        if a.xorriso and a.mkdisc:
            make_disc(exe, a)
    except (StandinError, gd.ManifestError, OSError) as e:
        print(f"make_standin: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
