#!/usr/bin/env python3
"""Builds the built-in BIOS set: its dispatch tables and its 512 KiB ROM image.

Inputs are the translated source files of the set and the image's data files.

Translated files are read for the kit's macros (runtime/cpu/translated_kit.h):

    PSX_BIOS_ROUTINE(<key>, <bytes>)      a routine: dispatch key (physical ROM
                                          address or kernel RAM address) and the
                                          length of the guest code it stands for
    PSX_RESUME_AT(<label>)                a resume point of the routine above
    PSX_LABEL(<label>)                    a label; each must be a resume point
    PSX_BIOS_SLOT(<A|B|C|X>, <number>)    binds a call-table slot to the routine
                                          above
    PSX_BIOS_UNTRANSLATED(<key>, <bytes>) an entry without translated code
    PSX_BIOS_BLOCK(<address>, <words>)    a block of the routine above (ROM form)
    PSX_KERNEL_BLOCK(0x<ram>u, <words>)   a block of kernel-image code (RAM form)
    SHELL_BLOCK(<address>, <words>)       a block of boot-shell code (ROM form of
                                          its RAM address)
    PSX_BIOS_BLOCK_MORE(<address>, <words>, <n>)
                                          n more instructions of a loop that the
                                          block of <words> words at <address>
                                          runs inside itself, fetched over the
                                          loop's own words
    block_fetch(ctx, 0x<address>u, <n>)   a fetch of n instructions written out

Data files hold the rest of the image, one item per line ('#' starts a comment):

    word  <addr> <value>...    32-bit words from addr on
    code  <addr> <value>...    words that are code addresses (each needs a row)
    instr <addr> <value>...    guest instruction words (the copied stubs)
    bytes <addr> <byte>...     single bytes
    text  <addr> "<text>"      the bytes of the text (escapes \\n \\t \\r \\\\ \\" \\0)
    unbound <addr>             what an unbound call-table slot names

Addresses are guest addresses: ROM (0xBFCxxxxx, 0x9FCxxxxx or 0x1FCxxxxx),
kernel RAM 0x500-0x4B9F, which lies in the image's kernel copy at ROM offset
0x1E4D4, or boot-shell RAM 0x80030000-0x80043D43, which lies in the shell
image (0x13D44 bytes at ROM offset 0xA500, copied to RAM 0x80030000 by the
launch; the shell's zero-initialised data behind it is not part of the image).
A 'code' word may name shell RAM: its row is the shell routine or resume point
at the matching ROM address. The shell image holds code (its translated
routines, keyed by their ROM addresses) and data at the addresses the routines
read it from; a data line over shell code is refused, as is shell code outside
the shell image.

Every word of translated code holds a BREAK word, so that code run there
by the interpreter ends in a report naming its address; data lines may write
over it (a table that lies inside a routine's code). Two data lines writing
the same byte are refused.

The call tables of the kernel image are filled from the slots: A0 (192 words at
0x464C, copied to 0x200 at boot), C0 (32 at 0x494C), B0 (96 at 0x49CC) and the
extra table X (2 at 0x4B7C); a slot nobody binds names the 'unbound' address.

The build fails when a code address of the image (a call-table word, a 'code'
word) has no dispatch row, when a slot is bound twice, when a label is stray (no
routine above it, or not a resume point of its routine; tools/gen_dispatch
refuses one outside its routine), when a block (in any of the forms above, whose
address must be a literal) or a resume point lies outside the bytes its routine
declares, when a block runs a number of guest instructions other than the words
it declares (counted by block_words.py; a routine listed there with its reason
is exempt, and refused once its blocks match), when two routines cover the same bytes of the image
(but for a routine that begins on the last word, the delay slot, of the
routine before it) and on every malformed line. Every block and overlap fault
of the set is listed in one run.

Outputs: <dispatch>.cpp/.h (as tools/gen_dispatch writes them), the image file
and a header with its size, CRC-32, word sum and SHA-256.
"""
import argparse
import hashlib
import os
import re
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_dispatch"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_dispatch as gd  # noqa: E402
import block_words  # noqa: E402

ROM_SIZE = 0x80000
KERNEL_ROM_OFF = 0x1E4D4
KERNEL_RAM_LO, KERNEL_RAM_END = 0x500, 0x4BA0
BREAK_WORD = 0x0000000D | (0x7FFF << 6)  # BREAK 0x7FFF: translated code, not for the interpreter
SHELL_ROM_OFF, SHELL_SIZE = 0xA500, 0x13D44
SHELL_RAM = 0x30000  # physical address of the shell image in RAM
SHELL_BSS_END = 0x45088
TABLES = {"A": (0x464C, 192), "C": (0x494C, 32), "B": (0x49CC, 96), "X": (0x4B7C, 2)}

MACRO = re.compile(r"(?<![\w.>])(PSX_BIOS_ROUTINE|PSX_BIOS_UNTRANSLATED|PSX_RESUME_AT|PSX_LABEL|PSX_BIOS_SLOT|"
                   r"PSX_BIOS_BLOCK_MORE|PSX_BIOS_BLOCK|PSX_KERNEL_BLOCK|SHELL_BLOCK|block_fetch)\s*\(([^)]*)\)")
# Every form that fetches guest code, with the form of its address (a literal,
# so that the bounds check reads it) and the arguments it takes.
HEX = re.compile(r"[0-9A-Fa-f]{1,8}")
RAM_HEX = re.compile(r"0x[0-9A-Fa-f]{1,8}u")
BLOCK_ADDR = {"PSX_BIOS_BLOCK": (HEX, 2), "PSX_KERNEL_BLOCK": (RAM_HEX, 2), "SHELL_BLOCK": (HEX, 2),
              "PSX_BIOS_BLOCK_MORE": (HEX, 3), "block_fetch": (RAM_HEX, 3)}
DEFINE = re.compile(r"^[ \t]*#[ \t]*define\b(?:[^\n]*\\\n)*[^\n]*", re.M)


class GenError(Exception):
    pass


def num(text, where):
    try:
        return int(text, 0)
    except ValueError:
        raise GenError(f"{where}: not a number: {text!r}") from None


def strip_comments(src):
    # Comments may mention macros; they must not count. Line breaks are kept.
    src = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), src, flags=re.S)
    return re.sub(r"//[^\n]*", "", src)


def scan_sources(paths):
    """Returns the manifest items of the set and its slot bindings."""
    items, slots = [], {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            src = strip_comments(f.read())
        counted = dict(block_words.block_counts(src, block_words.helpers_of(src, strip_comments)))
        # Macro definitions are no sites (a kit form defined in terms of
        # another); blanked, so that offsets and lines stay as they are.
        src = DEFINE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), src)
        current = None
        pending = {}  # labels of the current routine -> where

        def close(cur):
            # A label at the routine's own entry (a loop back to its first
            # word) needs no resume point: the entry's row serves it.
            for lab, where in pending.items():
                if cur is not None and gd.kernel_key_of_label(lab) == cur["start"]:
                    continue
                if cur is None or lab not in cur["labels"]:
                    raise GenError(f"{where}: stray label {lab:08X}: not a resume point of its routine")
            pending.clear()

        for m in MACRO.finditer(src):
            where = f"{path}:{src.count(chr(10), 0, m.start()) + 1}"
            name, args = m.group(1), [a.strip() for a in m.group(2).split(",")]
            if name in ("PSX_BIOS_ROUTINE", "PSX_BIOS_UNTRANSLATED"):
                if len(args) != 2:
                    raise GenError(f"{where}: {name} takes a key and a length")
                close(current)
                current = {"kind": "function" if name == "PSX_BIOS_ROUTINE" else "untranslated",
                           "where": where, "start": gd.parse_addr(args[0], where),
                           "length": num(args[1], where), "entries": [], "labels": [], "blocks": [],
                           "counts": []}
                if current["length"] <= 0 or current["length"] % 4:
                    raise GenError(f"{where}: length must be a positive multiple of 4")
                items.append(current)
            elif name in ("PSX_RESUME_AT", "PSX_LABEL"):
                if len(args) != 1:
                    raise GenError(f"{where}: {name} takes one address")
                lab = gd.parse_addr(args[0], where)
                if current is None or current["kind"] != "function":
                    raise GenError(f"{where}: stray label {lab:08X}: no translated routine above it")
                if name == "PSX_RESUME_AT":
                    if lab in current["labels"]:
                        raise GenError(f"{where}: resume point {lab:08X} is listed twice")
                    current["labels"].append(lab)
                else:
                    pending.setdefault(lab, where)
            elif name in BLOCK_ADDR:
                # The address must be a literal: a block the generator cannot
                # read would escape the bounds check.
                form, nargs = BLOCK_ADDR[name]
                if name == "block_fetch":
                    args = args[1:]  # the context
                    nargs -= 1
                if len(args) != nargs or not form.fullmatch(args[0]):
                    raise GenError(f"{where}: {name} takes a literal address and a word count"
                                   + (" (a block_fetch whose address the generator cannot read)"
                                      if name == "block_fetch" else ""))
                if current is None or current["kind"] != "function":
                    raise GenError(f"{where}: block {args[0]} has no translated routine above it")
                addr = int(args[0][2:-1] if args[0].startswith("0x") else args[0], 16)
                words = num(args[1], where)
                if name == "PSX_BIOS_BLOCK_MORE":
                    # Further passes of a loop: bounded as the loop's own block.
                    if num(args[2], where) < 0:
                        raise GenError(f"{where}: a loop charge of a negative count")
                    current["blocks"].append((addr, words, where))
                elif name == "block_fetch":
                    current["blocks"].append((addr, num(args[1], where), where))
                else:
                    current["blocks"].append((addr, words, where))
                    current["counts"].append((addr, words, counted.get(m.start(), 0), where))
            else:  # PSX_BIOS_SLOT
                if len(args) != 2:
                    raise GenError(f"{where}: PSX_BIOS_SLOT takes a table and a number")
                table = args[0]
                if table not in TABLES:
                    raise GenError(f"{where}: unknown call table {table!r} (A, B, C or X)")
                n = num(args[1], where)
                if not 0 <= n < TABLES[table][1]:
                    raise GenError(f"{where}: slot {table}({n:02X}h) lies outside its table")
                if current is None or current["kind"] != "function":
                    raise GenError(f"{where}: slot {table}({n:02X}h) has no translated routine above it")
                if (table, n) in slots:
                    raise GenError(f"{where}: slot {table}({n:02X}h) is bound twice "
                                   f"(first at {slots[(table, n)][1]})")
                # The table word is the address guest code jumps to: KSEG1
                # for ROM code, the RAM address for kernel-image code.
                start = current["start"]
                slots[(table, n)] = (start if start < KERNEL_RAM_END else start | 0xA0000000, where)
        close(current)
    return items, slots


def rom_offset(addr, where):
    """ROM offset of a guest address of the image (ROM or kernel RAM)."""
    p = addr & 0x1FFFFFFF
    if KERNEL_RAM_LO <= addr < KERNEL_RAM_END:
        return KERNEL_ROM_OFF + addr - KERNEL_RAM_LO
    if addr >> 29 in (0, 4, 5) and SHELL_RAM <= p < SHELL_BSS_END:
        if p >= SHELL_RAM + SHELL_SIZE:
            raise GenError(f"{where}: 0x{addr:08X} lies in the shell's zero-initialised data, not in the image")
        return SHELL_ROM_OFF + p - SHELL_RAM
    if addr >> 29 in (0, 4, 5) and 0x1FC00000 <= p < 0x1FC00000 + ROM_SIZE:
        return p - 0x1FC00000
    raise GenError(f"{where}: 0x{addr:08X} lies neither in the ROM nor in the kernel image")


def dispatch_key(value):
    """Dispatch key of a code address as the dispatcher forms it, or None."""
    p = value & 0x1FFFFFFF
    if p < 0x800000:
        p &= 0x1FFFFF
        if SHELL_RAM <= p < SHELL_RAM + SHELL_SIZE:
            return 0x1FC00000 + SHELL_ROM_OFF + p - SHELL_RAM
        return p if KERNEL_RAM_LO <= p < KERNEL_RAM_END else None
    if 0 <= p - 0x1FC00000 - KERNEL_ROM_OFF < KERNEL_RAM_END - KERNEL_RAM_LO:
        return p - 0x1FC00000 - KERNEL_ROM_OFF + KERNEL_RAM_LO
    return p if 0x1FC00000 <= p < 0x1FC00000 + ROM_SIZE else None


def parse_text(s, where):
    if len(s) < 2 or s[0] != '"' or s[-1] != '"':
        raise GenError(f"{where}: a text is written in double quotes")
    out, i, body = bytearray(), 0, s[1:-1]
    esc = {"n": 10, "t": 9, "r": 13, "\\": 92, '"': 34, "0": 0}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in esc:
                raise GenError(f"{where}: unknown escape in text")
            out.append(esc[body[i + 1]])
            i += 2
        else:
            out.extend(c.encode("utf-8"))
            i += 1
    return bytes(out)


def code_key(addr):
    """The address in the form of the routine keys: kernel RAM for kernel-image
    code (under its RAM or its ROM address), the physical address for ROM code."""
    if addr < KERNEL_RAM_END:
        return addr
    return gd.kernel_key_of_label(addr)


def span_faults(items):
    """Every block and resume point of a routine lies inside the bytes it
    declares: a routine declared shorter than its code would let the next
    routine's code be laid over it unnoticed. A block may end on the first
    word of the routine that follows: the delay slot both translate."""
    faults = []
    starts = {it["start"] for it in items}
    for it in items:
        lo = it["start"]
        hi = lo + it["length"]
        for addr, words, where in it["blocks"]:
            k = code_key(addr)
            end = k + 4 * words
            if words <= 0 or k < lo or (end > hi and not (end == hi + 4 and hi in starts)):
                faults.append(f"{where}: block 0x{addr:08X} of {words} words runs outside its routine "
                              f"0x{lo:08X}-0x{hi - 1:08X} ({it['where']})")
        for lab in it["labels"]:
            if not lo <= code_key(lab) < hi:
                faults.append(f"{it['where']}: resume point 0x{lab:08X} lies outside its routine "
                              f"0x{lo:08X}-0x{hi - 1:08X}")
    return faults


def count_faults(items, listed):
    """Every block runs exactly the guest instructions of the words it
    declares (tools/gen_bios/block_words.py counts them), but in a routine
    listed with the reason it is not laid so; a listed routine whose blocks
    all match is refused as well, so that the list only shrinks."""
    faults = []
    for it in items:
        if it["kind"] != "function":
            continue
        bad = [(a, w, c, where) for a, w, c, where in it["counts"] if c != w]
        if it["start"] in listed:
            if it["counts"] and not bad:
                faults.append(f"{it['where']}: routine 0x{it['start']:08X} is listed as not laid one for one "
                              f"({listed[it['start']]}), but every block matches its words: take it off the list")
            continue
        for a, w, c, where in bad:
            got = "instructions the count cannot read" if c is None else f"{c} instructions"
            faults.append(f"{where}: block 0x{a:08X} declares {w} words but runs {got}")
    return faults


def check_code_overlaps(items, listed=None):
    """Two routines over the same bytes of the image are refused, as
    tools/gen_dispatch refuses them in a game set: the dispatcher would run
    either for the same guest code. One word is allowed: a routine that
    begins on the last word of the routine before it, the delay slot both
    translate (gen_dispatch allows it for a one-word entry and for the pieces
    of a body; the BIOS set has no bodies, so its routines share the word).
    Kernel-image code is compared where it lies in the image, whatever form
    its key takes."""
    spans = []
    for it in items:
        key = it["start"]
        guest = key if key < KERNEL_RAM_END else key | 0xA0000000
        off = rom_offset(guest, it["where"])
        spans.append((off, off + it["length"], guest, it["where"]))
    spans.sort()
    faults = span_faults(items) + count_faults(items, block_words.LISTED if listed is None else listed)
    for i, (a0, a1, _, w0) in enumerate(spans):
        for b0, b1, g1, w1 in spans[i + 1:]:
            if b0 >= a1:
                break
            if b0 == a1 - 4 and a0 < b0:
                continue
            faults.append(f"{w1}: code 0x{g1:08X}-0x{g1 + b1 - b0 - 1:08X} overlaps the code of {w0}")
    if faults:
        raise GenError("\n".join(faults))


def build_image(items, slots, data_paths, keys):
    image = bytearray(ROM_SIZE)
    owner = [None] * ROM_SIZE  # the data line that wrote each byte
    shell_code = [None] * SHELL_SIZE  # the shell routine at each byte of the shell image
    code_words = []  # (address, value, where)

    def put(off, data, where):
        if off < 0 or off + len(data) > ROM_SIZE:
            raise GenError(f"{where}: data runs past the end of the image")
        for i, b in enumerate(data):
            if owner[off + i] is not None:
                raise GenError(f"{where}: overlaps the data of {owner[off + i]}")
            s = off + i - SHELL_ROM_OFF
            if 0 <= s < SHELL_SIZE and shell_code[s] is not None:
                raise GenError(f"{where}: shell data at 0x{0x80000000 + SHELL_RAM + s:08X} overlaps "
                               f"the code of {shell_code[s]}")
            owner[off + i] = where
            image[off + i] = b

    for it in items:
        key = it["start"]
        off = rom_offset(key if key < KERNEL_RAM_END else key | 0xA0000000, it["where"])
        if off + it["length"] > ROM_SIZE:
            raise GenError(f"{it['where']}: code runs past the end of the image")
        for a in range(off, off + it["length"], 4):
            image[a:a + 4] = BREAK_WORD.to_bytes(4, "little")
        s = off - SHELL_ROM_OFF
        if key >= KERNEL_RAM_END and (0 <= s < SHELL_SIZE or 0 <= s + it["length"] - 1 < SHELL_SIZE):
            if s < 0 or s + it["length"] > SHELL_SIZE:
                raise GenError(f"{it['where']}: shell code runs outside the shell image")
            for a in range(s, s + it["length"]):
                if shell_code[a] is not None:
                    raise GenError(f"{it['where']}: shell code overlaps the code of {shell_code[a]}")
                shell_code[a] = it["where"]

    unbound = None
    for path in data_paths:
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                where = f"{path}:{n}"
                line = raw.strip()
                if line.startswith("text"):
                    parts = line.split(None, 2)
                    if len(parts) != 3:
                        raise GenError(f"{where}: expected 'text <addr> \"<text>\"'")
                    put(rom_offset(num(parts[1], where), where), parse_text(parts[2].strip(), where), where)
                    continue
                parts = line.split("#", 1)[0].split()
                if not parts:
                    continue
                kind = parts[0]
                if kind == "unbound":
                    if len(parts) != 2 or unbound is not None:
                        raise GenError(f"{where}: expected one 'unbound <addr>' in all data files")
                    unbound = (num(parts[1], where), where)
                    continue
                if kind not in ("word", "code", "instr", "bytes") or len(parts) < 3:
                    raise GenError(f"{where}: unknown or incomplete line {kind!r}")
                addr = num(parts[1], where)
                values = [num(v, where) for v in parts[2:]]
                if kind == "bytes":
                    if any(not 0 <= v <= 0xFF for v in values):
                        raise GenError(f"{where}: a byte is 0-255")
                    put(rom_offset(addr, where), bytes(values), where)
                    continue
                if addr & 3:
                    raise GenError(f"{where}: word address 0x{addr:08X} is not word-aligned")
                for i, v in enumerate(values):
                    if not 0 <= v <= 0xFFFFFFFF:
                        raise GenError(f"{where}: not a 32-bit word: {v}")
                    put(rom_offset(addr + 4 * i, where), v.to_bytes(4, "little"), where)
                    if kind == "code":
                        code_words.append((addr + 4 * i, v, where))

    if unbound is None:
        raise GenError("no data file names the 'unbound' address of the call tables")
    for name, (base, count) in TABLES.items():
        for i in range(count):
            target, where = slots.get((name, i), unbound)
            put(rom_offset(base + 4 * i, where), target.to_bytes(4, "little"), f"{where} (slot {name}({i:02X}h))")
            code_words.append((base + 4 * i, target, f"{where} (slot {name}({i:02X}h))"))

    for addr, value, where in code_words:
        if dispatch_key(value) not in keys:
            raise GenError(f"{where}: the image word at 0x{addr:08X} names code address 0x{value:08X}, "
                           f"which has no dispatch row")
    return bytes(image)


def image_header(image, name):
    crc = zlib.crc32(image) & 0xFFFFFFFF
    wordsum = sum(int.from_bytes(image[i:i + 4], "little") for i in range(0, len(image), 4)) & 0xFFFFFFFF
    sha = hashlib.sha256(image).hexdigest()
    return (f"// Generated by tools/gen_bios/gen_bios.py with the image {name}; do not edit.\n"
            "#pragma once\n\n"
            f"#define OPENBIOS_IMAGE_SIZE 0x{len(image):X}u\n"
            f"#define OPENBIOS_IMAGE_CRC32 0x{crc:08X}u\n"
            f"#define OPENBIOS_IMAGE_WORDSUM 0x{wordsum:08X}u\n"
            f"#define OPENBIOS_IMAGE_SHA256 \"{sha}\"\n")


def write_bytes_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dispatch", required=True, help="output path of the dispatch tables, without extension")
    ap.add_argument("--image", required=True, help="output path of the ROM image")
    ap.add_argument("--header", required=True, help="output path of the image header")
    ap.add_argument("--prefix", default="OpenBIOS_")
    ap.add_argument("--sources", nargs="+", required=True, help="translated source files")
    ap.add_argument("--data", nargs="+", required=True, help="data files of the image")
    args = ap.parse_args(argv)
    try:
        items, slots = scan_sources(args.sources)
        check_code_overlaps(items)
        records, _, _, _ = gd.build_bios(items, args.prefix)
        image = build_image(items, slots, args.data, {k for k, _ in records})
        gd.emit("bios", items, None, args.dispatch, args.prefix, "the translated BIOS sources")
        write_bytes_if_changed(args.image, image)
        gd.write_if_changed(args.header, image_header(image, os.path.basename(args.image)))
    except (GenError, gd.ManifestError, OSError) as e:
        print(f"gen_bios: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
