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
it declares (counted by block_words.py), when the blocks of a routine do not
tile its words (two blocks sharing a word, a branch, goto or resume label where
no block starts, a continuation or fall-through other than the block's end, a
block past its routine's end other than by the delay slot that is the next
routine's first word, an instruction before the first block, a loop charge
outside its own loop's block; see layout_faults), when a code fetch is written
in a form these checks do not read (a routine listed in block_words.LISTED, or
in the --listed file, with its reason is exempt from the block checks, and
refused once it has no fault; a listed key that is no routine and an empty
reason are refused), when two routines cover the same bytes of the image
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


def fetch_form_faults(path, src, helpers):
    """Every code fetch of a source is in a form the checks read: a block
    macro or a loop charge at its own site. A fetch written another way, or
    inside a macro or helper of the file, escapes the count and the bounds."""
    faults = []
    for m in block_words.UNREAD_FETCH.finditer(src):
        faults.append(f"{path}:{src.count(chr(10), 0, m.start()) + 1}: a code fetch through {m.group(1)}, "
                      f"a form the block checks do not read")
    for name, body in sorted(helpers.items()):
        f = block_words.FETCH_FORMS.search(body) or block_words.UNREAD_FETCH.search(body)
        if f and name not in block_words.BLOCK_FORMS:
            faults.append(f"{path}: {name} fetches code through {f.group(1)}: the block checks read a fetch "
                          f"only at its own site")
    return faults


def scan_sources(paths, faults=None):
    """Returns the manifest items of the set and its slot bindings; faults of
    the fetch forms are added to faults."""
    items, slots = [], {}
    faults = [] if faults is None else faults
    for path in paths:
        with open(path, encoding="utf-8") as f:
            src = strip_comments(f.read())
        helpers = block_words.helpers_of(src, strip_comments)
        faults += fetch_form_faults(path, src, helpers)
        routines = {r["off"]: r for r in block_words.read_routines(
            src, helpers, block_words.macros_of(src, strip_comments), block_words.constant_sizes(src))}
        layout = {b["off"]: b for r in routines.values() for b in r["blocks"]}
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
                           "counts": [], "layout": [], "routine": routines.get(m.start())}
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
                    info = layout.get(m.start())
                    if info is None or info["seq"] is None:
                        current["counts"].append((addr, words, None, where, info["why"] if info else None))
                    else:
                        current["counts"].append((addr, words, len(info["seq"]), where, None))
                    current["layout"].append((addr, words, where, info))
                else:
                    current["blocks"].append((addr, words, where))
                    info = layout.get(m.start())
                    if info is None or info["seq"] is None:
                        current["counts"].append((addr, words, None, where, info["why"] if info else None))
                    else:
                        current["counts"].append((addr, words, len(info["seq"]), where, None))
                    current["layout"].append((addr, words, where, info))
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
    word of the routine that follows when that word is the delay slot of the
    jump or branch the block ends in (checked with the layout)."""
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


def block_faults(it):
    """Every block runs exactly the guest instructions of the words it
    declares (tools/gen_bios/block_words.py counts them)."""
    faults = []
    for a, w, c, where, why in it["counts"]:
        if c != w:
            got = f"instructions the count cannot read ({why})" if c is None else f"{c} instructions"
            faults.append(f"{where}: block 0x{a:08X} declares {w} words but runs {got}, in routine "
                          f"0x{it['start']:08X}")
    return faults


def _label_key(text):
    """Key of a label argument (bare hexadecimal digits), or None."""
    return code_key(int(text, 16)) if re.fullmatch(r"[0-9A-Fa-f]{8}", text) else None


def _address_key(text):
    """Key of a continuation argument: a literal address, a bare label, or
    the RAM form of a kernel label; None when it is none of these."""
    t = text.strip()
    while t.startswith("(") and t.endswith(")") and block_words._close(t, 0, "(", ")") == len(t) - 1:
        t = t[1:-1].strip()
    t = re.sub(r"^\(u32\)\s*", "", t)
    m = re.fullmatch(r"0x([0-9A-Fa-f]{1,8})u?", t)
    if m:
        return code_key(int(m.group(1), 16))
    m = re.fullmatch(r"(?:ram_of|SHELL_RAM)\s*\(\s*(?:0x)?([0-9A-Fa-f]{8})u?\s*\)", t)
    if m:
        return code_key(int(m.group(1), 16))
    return _label_key(t)


def _same(a, b):
    return a[0] == b[0] and a[1] == b[1]


def layout_faults(it, by_start):
    """The blocks of a routine tile its words: no two share a word (but for
    one delay slot, the last word of a block ending in a jump or branch, where
    another path begins), every branch, goto and resume label is a block start
    (a resume point inside a block that leaves in its middle, and that no
    branch reaches, excepted), every branch continuation and fall-through goes
    on at the block's address plus four times its words, a block ends past its
    routine only by the delay slot that is the next routine's first word, laid
    as the same instruction, no guest instruction stands before the first
    block, and every loop charge lies in its own block."""
    faults = []
    name = f"routine 0x{it['start']:08X}"
    r = it["routine"] or {}
    pre, why = r.get("pre", (0, None))
    if pre is None or pre:
        got = f"instructions the count cannot read ({why})" if pre is None else f"{pre} guest instructions"
        faults.append(f"{it['where']}: {name} runs {got} before its first block, words no fetch covers")
    blocks = [(code_key(a), w, where, info) for a, w, where, info in it["layout"] if w > 0]
    if not blocks:
        return faults
    hi = it["start"] + 4 * 0 + it["length"]
    starts = {k for k, _, _, _ in blocks}
    ordered = sorted(blocks, key=lambda b: (b[0], b[1]))
    for i, (k, w, where, info) in enumerate(ordered):
        end = k + 4 * w
        for k2, w2, where2, info2 in ordered[i + 1:]:
            if k2 >= end:
                break
            seq, seq2 = info["seq"] if info else None, info2["seq"] if info2 else None
            if (k2 == end - 4 and seq and seq2 and len(seq) >= 2 and seq[-2][0] in block_words.JUMPS
                    and _same(seq[-1], seq2[0])):
                continue
            faults.append(f"{where2}: blocks 0x{k:08X} ({w} words, {where}) and 0x{k2:08X} ({w2} words) of "
                          f"{name} share the words 0x{k2:08X}-0x{min(end, k2 + 4 * w2) - 4:08X}")
    # Where each block lies, for the labels inside one.
    def inside(key):
        for k, w, where, info in ordered:
            if k < key < k + 4 * w:
                return k, w, info
        return None
    branched = set()
    for k, w, where, info in blocks:
        for t in (info["targets"] if info else []):
            tk = _label_key(t)
            if tk is None:
                continue
            branched.add(tk)
            if tk not in starts:
                at = inside(tk)
                faults.append(f"{where}: {name} branches to 0x{tk:08X} (label {t}), where no block starts"
                              + (f" (inside block 0x{at[0]:08X} of {at[1]} words)" if at else ""))
    resumes = list(it["labels"]) + [int(c, 16) for c in r.get("cases", [])]
    for lab in resumes:
        lk = code_key(lab)
        if lk in starts or lk == it["start"] and not starts:
            continue
        at = inside(lk)
        if at and at[2] and at[2]["leaves"] and lk not in branched:
            continue  # resumed only after the block left in its middle
        faults.append(f"{it['where']}: resume point 0x{lab:08X} of {name} is no block start"
                      + (f" (inside block 0x{at[0]:08X} of {at[1]} words)" if at else ""))
    for i, (k, w, where, info) in enumerate(blocks):
        end = k + 4 * w
        if info is None:
            continue
        for form, nxt in info["nexts"]:
            nk = _address_key(nxt)
            if nk is None:
                faults.append(f"{where}: block 0x{k:08X} of {name}: a continuation {nxt!r} the check cannot read")
            elif nk != end:
                faults.append(f"{where}: block 0x{k:08X} of {w} words of {name} goes on at 0x{nk:08X} when its "
                              f"branch is not taken, not at 0x{end:08X}")
        for jmp in info.get("jumps", []):
            jk = _address_key(jmp)
            if jk is not None and it["start"] <= jk < hi and jk not in starts:
                faults.append(f"{where}: block 0x{k:08X} of {name} jumps on to 0x{jk:08X}, where no block starts")
        if not info["exits"]:
            if i + 1 < len(blocks):
                nk = blocks[i + 1][0]
                if nk != end:
                    faults.append(f"{where}: block 0x{k:08X} of {w} words of {name} runs on into the block at "
                                  f"0x{nk:08X}, not at 0x{end:08X}")
        if end > hi:
            nxt = by_start.get(hi)
            first = None
            if nxt is not None and nxt["layout"]:
                f0 = [x for x in nxt["layout"] if code_key(x[0]) == hi]
                first = f0[0][3]["seq"] if f0 and f0[0][3] and f0[0][3]["seq"] else None
            seq = info["seq"]
            if not (seq and len(seq) >= 2 and seq[-2][0] in block_words.JUMPS and end == hi + 4):
                faults.append(f"{where}: block 0x{k:08X} of {w} words of {name} ends past its routine "
                              f"without a jump or branch whose delay slot is the word 0x{hi:08X}")
            elif first is None or not _same(seq[-1], first[0]):
                faults.append(f"{where}: block 0x{k:08X} of {name} lays its delay slot 0x{hi:08X} as "
                              f"{seq[-1][0]}({seq[-1][1]}), not as the first instruction of the routine "
                              f"0x{hi:08X}" + (f" ({first[0][0]}({first[0][1]}))" if first else ""))
        for addr, cw in info["charges"]:
            ck = _address_key(addr)
            if ck is None or ck < k or ck + 4 * cw > end:
                faults.append(f"{where}: a loop charge over {addr} ({cw} words) outside its own block "
                              f"0x{k:08X}-0x{end - 1:08X} of {name}")
    return faults


def count_faults(items, listed):
    """Every block of a routine runs its declared words and the blocks tile
    the routine, but in a routine listed with the reason it is not laid so; a
    listed routine without faults is refused as well, so that the list only
    shrinks, and so are a listed key that is no routine and an empty reason."""
    faults = []
    by_start = {it["start"]: it for it in items if it["kind"] == "function"}
    for key, reason in sorted(listed.items()):
        if key not in by_start:
            faults.append(f"block_words.LISTED: 0x{key:08X} is no translated routine of the set: take it off the list")
        if not isinstance(reason, str) or not reason.strip():
            faults.append(f"block_words.LISTED: routine 0x{key:08X} is listed without a reason")
    for it in items:
        if it["kind"] != "function":
            continue
        found = block_faults(it) + layout_faults(it, by_start)
        if it["start"] in listed:
            if it["counts"] and not found:
                faults.append(f"{it['where']}: routine 0x{it['start']:08X} is listed as not laid one for one "
                              f"({listed[it['start']]}), but its blocks tile its words and run them: take it off "
                              f"the list")
            continue
        faults += found
    return faults


def check_code_overlaps(items, listed=None, extra=()):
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
    faults = list(extra) + span_faults(items) + count_faults(items, block_words.LISTED if listed is None else listed)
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


def read_listed(path):
    listed = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            parts = line.strip().split(None, 1)
            if parts:
                listed[num("0x" + parts[0], f"{path}:{n}")] = parts[1] if len(parts) > 1 else ""
    return listed


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dispatch", required=True, help="output path of the dispatch tables, without extension")
    ap.add_argument("--image", required=True, help="output path of the ROM image")
    ap.add_argument("--header", required=True, help="output path of the image header")
    ap.add_argument("--prefix", default="OpenBIOS_")
    ap.add_argument("--sources", nargs="+", required=True, help="translated source files")
    ap.add_argument("--data", nargs="+", required=True, help="data files of the image")
    ap.add_argument("--listed", help="a list of routines exempt from the block checks, one '<key> <reason>' a line, "
                                     "in place of block_words.LISTED (for checks of the generator on small sets)")
    args = ap.parse_args(argv)
    try:
        form_faults = []
        items, slots = scan_sources(args.sources, form_faults)
        check_code_overlaps(items, read_listed(args.listed) if args.listed else None, extra=form_faults)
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
