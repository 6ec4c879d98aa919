#!/usr/bin/env python3
"""Builds the dispatch tables of one translation set from its manifest.

The manifest is the one source of a set's entries, labels, code-range lengths
and host functions. Lines (blank lines and '#' comments are ignored):

    set game | set bios
    function <entry> <length> [labels <addr>...]
    body <start> <length> entries <entry>... [labels <addr>...]
    untranslated <entry> [<length>]
    text <address> <length> <fnv1a64>      (game set, at most once)

Addresses are hexadecimal guest addresses (an optional 0x is accepted).

Game set: entries are KSEG0 addresses; host functions are func_<ENTRY>. A body
with several entries is psx_alias_body_<FIRST> with one generated entry
function per entry. Output: k_psx_game_dispatch, k_psx_game_dispatch_index,
k_psx_game_code_ranges (and their counts), the entry functions of bodies and
the untranslated entries, and k_psx_game_text_digest: the guest text the set was
translated from (its first address, length and 64-bit FNV-1a digest of its
bytes; all zero when the manifest has no text line). The runtime refuses a
reference text image that does not match it.

BIOS set: function entries are named by the physical ROM address, or by the
kernel RAM address (0x500-0x4B9F) for code of the kernel image; labels are the
KSEG1 form of the ROM address the code was translated from. Host functions are
<prefix>func_<ADDR>; every label gets a resume stub <fn>_cont_<LABEL>. Output:
dispatch_table (and its count), the resume stubs, the untranslated entries and
the kernel function ranges <prefix>kernel_bodies (entry, first byte, end byte of
each kernel-image function in RAM, one row for its entry and one for each resume
label, sorted by the first column) with <prefix>kernel_body_count.

Writes <out>.cpp with the tables and <out>.h declaring every host function.

Instead of a manifest, a game set may be read from its translated source files
(--sources a.cpp b.cpp ...: the program's set, game/<room>/*.cpp), for the
kit's macros (runtime/cpu/translated_kit.h):

    PSX_GAME_ROUTINE(<entry>, <bytes>)          a routine: func_<ENTRY> over the
                                                given bytes of guest code
    PSX_GAME_ALIAS_BODY(<name>, <start>, <bytes>)  a shared multi-entry body
                                                psx_alias_body_<NAME> over the
                                                code from <start>
    PSX_GAME_ALIAS_ENTRY(<entry>)               an entry of the body above (the
                                                first one declared serves its
                                                resume points)
    PSX_GAME_UNTRANSLATED(<entry>, <bytes>)     an entry whose routine is not
                                                translated: its row and code
                                                range; func_<ENTRY> ends in the
                                                unresolved-target report
    PSX_GAME_UNTRANSLATED_BODY(<name>, <start>, <bytes>)
                                                a shared body not translated yet:
                                                its entries (PSX_GAME_ALIAS_ENTRY)
                                                get their rows over its code range
                                                and end in the unresolved-target
                                                report; it has no resume points
    PSX_GAME_BODY_PIECE(<start>, <bytes>)       a piece of the shared body above:
                                                the code of the body's entry at
                                                <start>, given its own code range
                                                (a record no row names; the
                                                body's rows keep its whole range)
    PSX_RESUME_AT(<label>)                      a resume point of the item above
    PSX_RESUME_IN_BODY(<label>)                 a resume point of the routine
                                                above whose row is the shared
                                                body's over it: the body must
                                                list it too
    PSX_LABEL(<label>)                          a label; each must be a resume
                                                point of its item or its entry

A stray label, two items over the same bytes and a second routine at one
address fail the build, with two exceptions: a one-word entry on the last word
(a delay slot) of the routine before it, and a body named after a routine and
starting at it, which may cover that routine's pieces (both translate the same
code; two of its pieces may share one word, the delay slot that ends the first
and begins the second): its resume points that a piece also lists keep the piece's rows, the
others name the body's first entry, and its entries' code range is the body's
whole range. Its pieces may be translated routines or untranslated entries.
A body that declares pieces is laid out by them: each starts at an entry of
the body, and they follow one another from the body's start to its end without
a gap, a piece starting either where the one before it ends or on that piece's
last word (a delay slot both translate). Each piece's range is written after
the body's own record; the body's entries keep the body's whole range (it is
the union of its pieces), so the code guarded at a dispatch is the same.
A source set declares no text digest.

A source set also yields the table of its guest calls, k_psx_game_call_sites:
every `jal(ctx, <site>)` and `jalr(ctx, <site>, ...)` of the translated files
(and of the .inc files they include), each with its target for a jal: the
argument of the first PSX_CALL, <room>_CALL or <room>_LEAVE_TO after it, a
hexadecimal address or a `constexpr u32 k...` constant of the file or of the
game headers it includes (0 for a jalr). A site outside the set's code, or
named twice with two targets, fails the build (a shared body translates the
calls of its pieces again).

With --described (game/<room>/described_words.txt), the words of the game's
executable that the routines' descriptions fix are checked against the
translated files and emitted with the set (k_psx_game_text_words and
k_psx_game_fixed_words, both registered with the text guard). Lines
('#' starts a comment):

    call <site> <callee>      a direct call whose site and callee are given:
                              the word is the jal instruction of that callee
    return <ret> <callee>     the same, given by its return address (site =
                              ret - 8)
    code <addr> <value>...    words from addr on whose values are given, each
                              the address of a dispatch row of the set (a
                              jump table whose entries are given in order)
    word <addr> <value>...    initialised words whose values are given
    table <addr> <n> <entry>...
                              n words of a jump table from addr on, each one
                              of the entries (dispatch rows), the table's
                              order left to the game's data

A call or return line must name a jal of the translated files with that
callee and a row at its return address; an address given twice fails.
Output: k_psx_game_text_words (the code lines), k_psx_game_fixed_words (the
jal of each call and return line, the word lines), k_psx_game_table_words
with k_psx_game_table_entries (the table lines).
"""
import argparse
import os
import re
import sys

GAME_INDEX_BASE = 0x10000
GAME_INDEX_LAST = 0x99C34
GAME_INDEX_WORDS = (GAME_INDEX_LAST - GAME_INDEX_BASE) // 4 + 1
KERNEL_ROM = 0x1FC1E4D4
KERNEL_RAM_LO, KERNEL_RAM_HI = 0x500, 0x4B9F
KERNEL_SPAN = 0x46A0


class ManifestError(Exception):
    pass


def parse_addr(text, where):
    t = text.lower()
    if t.startswith("0x"):
        t = t[2:]
    if not t or len(t) > 8 or any(c not in "0123456789abcdef" for c in t):
        raise ManifestError(f"{where}: not a hexadecimal address: {text!r}")
    return int(t, 16)


def parse_text_line(line, where):
    if len(line) != 4:
        raise ManifestError(f"{where}: expected 'text <address> <length> <fnv1a64>'")
    addr = parse_addr(line[1], where)
    check_aligned(addr, where, "text address")
    try:
        length = int(line[2], 0)
    except ValueError:
        raise ManifestError(f"{where}: not a length: {line[2]!r}") from None
    if length <= 0 or length > 0x800000:
        raise ManifestError(f"{where}: text length must be 1 to 0x800000 bytes")
    d = line[3].lower()
    if d.startswith("0x"):
        d = d[2:]
    if not d or len(d) > 16 or any(c not in "0123456789abcdef" for c in d):
        raise ManifestError(f"{where}: not a 64-bit hexadecimal digest: {line[3]!r}")
    return (addr, length, int(d, 16))


def parse_manifest(path):
    kind = None
    items = []
    text = None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            where = f"{path}:{n}"
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            word = line[0]
            if word == "set":
                if len(line) != 2 or line[1] not in ("game", "bios"):
                    raise ManifestError(f"{where}: expected 'set game' or 'set bios'")
                if kind is not None:
                    raise ManifestError(f"{where}: the set is named twice")
                kind = line[1]
                continue
            if kind is None:
                raise ManifestError(f"{where}: 'set game' or 'set bios' must come first")
            if word == "text":
                if kind != "game":
                    raise ManifestError(f"{where}: only a game set names its text")
                if text is not None:
                    raise ManifestError(f"{where}: the text is named twice")
                text = parse_text_line(line, where)
                continue
            if word not in ("function", "body", "untranslated"):
                raise ManifestError(f"{where}: unknown line kind {word!r}")
            if len(line) < 2:
                raise ManifestError(f"{where}: missing address")
            item = {"kind": word, "where": where, "start": parse_addr(line[1], where),
                    "length": 4, "entries": [], "labels": []}
            rest = line[2:]
            if word in ("function", "body") or (rest and rest[0] not in ("labels", "entries")):
                if not rest:
                    raise ManifestError(f"{where}: missing length")
                try:
                    item["length"] = int(rest[0], 0)
                except ValueError:
                    raise ManifestError(f"{where}: not a length: {rest[0]!r}") from None
                rest = rest[1:]
            if item["length"] <= 0 or item["length"] % 4:
                raise ManifestError(f"{where}: length must be a positive multiple of 4")
            mode = None
            for tok in rest:
                if tok in ("labels", "entries"):
                    mode = tok
                    continue
                if mode is None:
                    raise ManifestError(f"{where}: unexpected {tok!r}")
                item[mode].append(parse_addr(tok, where))
            if word == "body":
                if not item["entries"]:
                    raise ManifestError(f"{where}: a body needs its entries")
            elif item["entries"]:
                raise ManifestError(f"{where}: only a body has entries")
            if word == "untranslated" and item["labels"]:
                raise ManifestError(f"{where}: an untranslated entry has no labels")
            items.append(item)
    if kind is None:
        raise ManifestError(f"{path}: empty manifest (no 'set' line)")
    return kind, items, text


GAME_MACRO = re.compile(r"\b(PSX_GAME_ROUTINE|PSX_GAME_BODY_PIECE|PSX_GAME_UNTRANSLATED_BODY|PSX_GAME_UNTRANSLATED|PSX_GAME_ALIAS_BODY|PSX_GAME_ALIAS_ENTRY|PSX_RESUME_AT|PSX_RESUME_IN_BODY|PSX_LABEL)"
                        r"\s*\(([^)]*)\)")


def strip_comments(src):
    # Comments may mention macros; they must not count. Line breaks are kept.
    src = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), src, flags=re.S)
    return re.sub(r"//[^\n]*", "", src)


def parse_length(text, where):
    try:
        n = int(text, 0)
    except ValueError:
        raise ManifestError(f"{where}: not a length: {text!r}") from None
    if n <= 0 or n % 4:
        raise ManifestError(f"{where}: length must be a positive multiple of 4")
    return n


def scan_game_sources(paths):
    """The manifest items of a game set read from its translated files."""
    items = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            src = strip_comments(f.read())
        current = None
        pending = {}  # labels of the current item -> where

        def close(cur):
            for lab, where in pending.items():
                entries = cur["entries"] if cur and cur["kind"] == "body" else ([cur["start"]] if cur else [])
                if cur is None or (lab not in cur["labels"] and lab not in entries and
                                   lab not in cur.get("body_labels", [])):
                    raise ManifestError(f"{where}: stray label {lab:08X}: not a resume point of its routine")
            pending.clear()

        for m in GAME_MACRO.finditer(src):
            where = f"{path}:{src.count(chr(10), 0, m.start()) + 1}"
            name, args = m.group(1), [a.strip() for a in m.group(2).split(",")]
            if name == "PSX_GAME_ROUTINE":
                if len(args) != 2:
                    raise ManifestError(f"{where}: PSX_GAME_ROUTINE takes an entry and a length")
                close(current)
                current = {"kind": "function", "where": where, "start": parse_addr(args[0], where),
                           "length": parse_length(args[1], where), "entries": [], "labels": []}
                items.append(current)
            elif name == "PSX_GAME_UNTRANSLATED":
                if len(args) != 2:
                    raise ManifestError(f"{where}: PSX_GAME_UNTRANSLATED takes an entry and a length")
                close(current)
                current = {"kind": "untranslated", "where": where, "start": parse_addr(args[0], where),
                           "length": parse_length(args[1], where), "entries": [], "labels": []}
                items.append(current)
            elif name in ("PSX_GAME_ALIAS_BODY", "PSX_GAME_UNTRANSLATED_BODY"):
                if len(args) != 3:
                    raise ManifestError(f"{where}: {name} takes a name, a start and a length")
                close(current)
                current = {"kind": "body", "where": where, "name": parse_addr(args[0], where),
                           "start": parse_addr(args[1], where), "length": parse_length(args[2], where),
                           "entries": [], "labels": [], "untranslated": name == "PSX_GAME_UNTRANSLATED_BODY"}
                items.append(current)
            elif name == "PSX_GAME_BODY_PIECE":
                if len(args) != 2:
                    raise ManifestError(f"{where}: PSX_GAME_BODY_PIECE takes a start and a length")
                if current is None or current["kind"] != "body" or current.get("untranslated"):
                    raise ManifestError(f"{where}: a piece needs a translated shared body above it")
                current.setdefault("pieces", []).append(
                    (parse_addr(args[0], where), parse_length(args[1], where), where))
            elif name == "PSX_GAME_ALIAS_ENTRY":
                if len(args) != 1:
                    raise ManifestError(f"{where}: PSX_GAME_ALIAS_ENTRY takes one address")
                e = parse_addr(args[0], where)
                if current is None or current["kind"] != "body":
                    raise ManifestError(f"{where}: entry {e:08X} has no shared body above it")
                if e in current["entries"]:
                    raise ManifestError(f"{where}: 0x{e:08X} is listed twice")
                current["entries"].append(e)
            else:
                if len(args) != 1:
                    raise ManifestError(f"{where}: {name} takes one address")
                lab = parse_addr(args[0], where)
                if current is None:
                    raise ManifestError(f"{where}: stray label {lab:08X}: no translated routine above it")
                if current["kind"] == "untranslated" or current.get("untranslated"):
                    raise ManifestError(f"{where}: {lab:08X}: an untranslated entry has no resume points or labels")
                if name in ("PSX_RESUME_AT", "PSX_RESUME_IN_BODY"):
                    if lab in current["labels"] or lab in current.get("body_labels", []):
                        raise ManifestError(f"{where}: resume point {lab:08X} is listed twice")
                    if name == "PSX_RESUME_AT":
                        current["labels"].append(lab)
                    elif current["kind"] != "function":
                        raise ManifestError(f"{where}: {lab:08X}: only a routine's piece has resume points "
                                            f"served by a body")
                    else:
                        current.setdefault("body_labels", []).append(lab)
                        current.setdefault("body_where", {})[lab] = where
                else:
                    pending.setdefault(lab, where)
        close(current)
    for it in items:
        if it["kind"] == "body" and not it["entries"]:
            raise ManifestError(f"{it['where']}: a shared body needs its entries")
        # A resume point that is also an entry needs no row of its own.
        entries = it["entries"] if it["kind"] == "body" else [it["start"]]
        it["labels"] = [lab for lab in it["labels"] if lab not in entries]
    for it in items:
        if it.get("pieces"):
            check_body_pieces(it)
    pieces_of = bodies_over_pieces(items)
    # A piece's resume points served by the body over it: inside the piece,
    # and listed by that body, whose rows they get.
    over = {p: b for b, ps in pieces_of.items() for p in ps}
    by_id = {id(it): it for it in items}
    for it in items:
        for lab in it.get("body_labels", []):
            where = it["body_where"][lab]
            if not it["start"] <= lab < it["start"] + it["length"]:
                raise ManifestError(f"{where}: 0x{lab:08X} lies outside the code it belongs to")
            body = by_id.get(over.get(id(it)))
            if body is None:
                raise ManifestError(f"{where}: {lab:08X}: no shared body over its routine serves it")
            if body.get("untranslated") or lab not in body["labels"]:
                raise ManifestError(f"{where}: {lab:08X}: the shared body over its routine does not list it")
    spans = sorted((it["start"], it["start"] + it["length"], it["where"], id(it)) for it in items)
    for i, (a0, a1, w0, i0) in enumerate(spans):
        for b0, b1, w1, i1 in spans[i + 1:]:
            if b0 >= a1:
                break
            if i1 in pieces_of.get(i0, ()) or i0 in pieces_of.get(i1, ()):
                continue
            # A one-word entry at the delay slot of the routine before it (that
            # routine's last word) is allowed.
            if b0 == a1 - 4 and b1 == a1 and a0 < b0:
                continue
            # Two pieces under one body, the second starting on the first
            # one's last word (a delay slot both translate).
            if b0 == a1 - 4 and a0 < b0 and any(i0 in ps and i1 in ps for ps in pieces_of.values()):
                continue
            raise ManifestError(f"{w1}: code 0x{b0:08X}-0x{b1 - 1:08X} overlaps the code of {w0}")
    return items


def check_body_pieces(body):
    """The declared pieces of a shared body lay out its code exactly: each
    starts at one of its entries, and in address order each starts where the
    one before it ends or on that one's last word; the last ends at the body's
    end."""
    pieces = sorted(body["pieces"])
    reach = body["start"]
    end = body["start"] + body["length"]
    for start, length, where in pieces:
        check_aligned(start, where, "piece start")
        if start not in body["entries"]:
            raise ManifestError(f"{where}: piece 0x{start:08X} starts at no entry of its body")
        if start != reach and not (start == reach - 4 and start > body["start"]):
            raise ManifestError(f"{where}: piece 0x{start:08X} does not follow the code before it "
                                f"(which ends at 0x{reach - 1:08X})")
        reach = max(reach, start + length)
        if reach > end:
            raise ManifestError(f"{where}: piece 0x{start:08X} runs past the body's end 0x{end - 1:08X}")
    if reach != end:
        raise ManifestError(f"{body['where']}: the pieces of the body end at 0x{reach - 1:08X}, "
                            f"not at its end 0x{end - 1:08X}")


def bodies_over_pieces(items):
    """Bodies named after a translated routine and starting at it, whose range
    holds that routine's pieces: the pieces and the body translate the same code. Such a body's
    resume points that are also a piece's rows stay the piece's; the others get
    rows naming the body's first entry. Returns id(body) -> ids of its pieces."""
    piece_kinds = ("function", "untranslated")
    starts = {it["start"]: it for it in items if it["kind"] in piece_kinds}
    out = {}
    for body in items:
        if body["kind"] != "body" or body.get("name", body["start"]) != body["start"] or body["start"] not in starts:
            continue
        lo, hi = body["start"], body["start"] + body["length"]
        pieces = [it for it in items if it["kind"] in piece_kinds and lo <= it["start"] < hi]
        for p in pieces:
            if p["start"] + p["length"] > hi:
                raise ManifestError(f"{p['where']}: piece 0x{p['start']:08X} runs past the body over it")
        held = set()
        for p in pieces:
            held.add(p["start"])
            held.update(p["labels"])
        body["labels"] = [lab for lab in body["labels"] if lab not in held]
        out[id(body)] = {id(p) for p in pieces}
    return out


CALL_SITE = re.compile(r"\b(jalr?)\s*(?:<[^<>()]*>)?\s*\(\s*ctx\s*,\s*(\S)")
CALL_TARGET = re.compile(r"\b(PSX_CALL|[A-Z][A-Z0-9]*_CALL|[A-Z][A-Z0-9]*_LEAVE_TO)\s*\(\s*([^()]*?)\s*\)\s*;")
CONSTANT = re.compile(r"\b(?:static\s+)?(?:inline\s+)?(?:constexpr|const)\s+u32\s+([^;{}()]*);")
INCLUDE = re.compile(r'#\s*include\s+"([^"]+)"')
LINE_SPLIT = "\n"


EXPR_TOKEN = re.compile(r"\s*(0[xX][0-9A-Fa-f]+|\d+|[A-Za-z_]\w*|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^~!<>?:(),])")
BINARY = {"||": 1, "&&": 2, "|": 3, "^": 4, "&": 5, "==": 6, "!=": 6, "<": 7, ">": 7, "<=": 7, ">=": 7,
          "<<": 8, ">>": 8, "+": 9, "-": 9, "*": 10, "/": 10, "%": 10}


def evaluate(text, names, functions, where):
    """The value of a C integer expression of literals, the file's constants and
    its one-line constexpr functions (name -> (parameters, expression))."""
    toks, pos = [], 0
    text = re.sub(r"(\b(?:0[xX][0-9A-Fa-f]+|\d+))[uUlL]+\b", r"\1", text)
    while pos < len(text):
        m = EXPR_TOKEN.match(text, pos)
        if not m:
            if text[pos:].strip() == "":
                break
            raise ManifestError(f"{where}: cannot read the expression {text!r}")
        toks.append(m.group(1))
        pos = m.end()
    at = [0]

    def peek():
        return toks[at[0]] if at[0] < len(toks) else None

    def take(want=None):
        t = peek()
        if t is None or (want is not None and t != want):
            raise ManifestError(f"{where}: cannot read the expression {text!r}")
        at[0] += 1
        return t

    def primary():
        t = take()
        if t == "(":
            v = ternary()
            take(")")
            return v
        if t in ("-", "+", "~", "!"):
            v = primary()
            return {"-": -v, "+": v, "~": ~v, "!": int(not v)}[t]
        if re.fullmatch(r"0[xX][0-9A-Fa-f]+|\d+", t):
            return int(t, 0) if not re.fullmatch(r"0\d+", t) else int(t, 8)
        if peek() == "(" and t in functions:
            take("(")
            args = []
            while peek() != ")":
                args.append(ternary())
                if peek() == ",":
                    take(",")
            take(")")
            params, body = functions[t]
            if len(params) != len(args):
                raise ManifestError(f"{where}: {t} takes {len(params)} arguments")
            return evaluate(body, {**names, **dict(zip(params, args))}, functions, where)
        if t in names:
            return names[t]
        raise ManifestError(f"{where}: {t!r} in {text!r} is no constant of the file")

    def binary(level):
        v = primary()
        while peek() in BINARY and BINARY[peek()] >= level:
            op = take()
            r = binary(BINARY[op] + 1)
            v = {"||": lambda a, b: int(bool(a) or bool(b)), "&&": lambda a, b: int(bool(a) and bool(b)),
                 "|": lambda a, b: a | b, "^": lambda a, b: a ^ b, "&": lambda a, b: a & b,
                 "==": lambda a, b: int(a == b), "!=": lambda a, b: int(a != b), "<": lambda a, b: int(a < b),
                 ">": lambda a, b: int(a > b), "<=": lambda a, b: int(a <= b), ">=": lambda a, b: int(a >= b),
                 "<<": lambda a, b: a << b, ">>": lambda a, b: a >> b, "+": lambda a, b: a + b,
                 "-": lambda a, b: a - b, "*": lambda a, b: a * b, "/": lambda a, b: int(a / b),
                 "%": lambda a, b: a - b * int(a / b)}[op](v, r)
        return v

    def ternary():
        c = binary(1)
        if peek() == "?":
            take("?")
            a = ternary()
            take(":")
            b = ternary()
            return a if c else b
        return c

    v = ternary()
    if peek() is not None:
        raise ManifestError(f"{where}: cannot read the expression {text!r}")
    return v & 0xFFFFFFFF


MACRO_DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)\(([^)]*)\)((?:[^\n]*\\\n)*[^\n]*)", re.M)
CONSTEXPR_FN = re.compile(r"\bconstexpr\s+u32\s+(\w+)\s*\(([^)]*)\)\s*\{\s*return\s+([^;]*);\s*\}")


def split_args(text):
    """The arguments of a macro invocation's text (the part inside its
    parentheses), split at top-level commas."""
    args, depth, cur = [], 0, ""
    for c in text:
        if c == "," and depth == 0:
            args.append(cur.strip())
            cur = ""
            continue
        depth += c == "("
        depth -= c == ")"
        cur += c
    args.append(cur.strip())
    return args


def expand_call_macros(text):
    """The text with every invocation of a function-like macro of the file
    whose body makes a guest call replaced by its body (parameters
    substituted, ## pasted), line count kept; the definitions themselves are
    blanked. Other macros are left alone."""
    macros = {}
    for m in MACRO_DEFINE.finditer(text):
        body = m.group(3).replace("\\\n", " ")
        if re.search(r"\bjalr?\s*(?:<[^<>()]*>)?\s*\(", body):
            macros[m.group(1)] = ([p.strip() for p in m.group(2).split(",") if p.strip()], body)
    if not macros:
        return text
    text = MACRO_DEFINE.sub(lambda m: "\n" * m.group(0).count("\n") if m.group(1) in macros else m.group(0), text)
    out, pos = [], 0
    pat = re.compile(r"\b(" + "|".join(map(re.escape, macros)) + r")\s*\(")
    while True:
        m = pat.search(text, pos)
        if not m:
            out.append(text[pos:])
            break
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += text[i] == "("
            depth -= text[i] == ")"
            i += 1
        params, body = macros[m.group(1)]
        args = split_args(text[m.end():i - 1])
        if len(args) != len(params):
            raise ManifestError(f"macro {m.group(1)} takes {len(params)} arguments")
        sub = dict(zip(params, args))
        body = re.sub(r"\s*##\s*", "##", body)
        body = re.sub(r"\b(\w+)\b", lambda t: sub.get(t.group(1), t.group(1)), body).replace("##", "")
        out.append(text[pos:m.start()])
        out.append(body + "\n" * text.count("\n", m.start(), i))
        pos = i
    return "".join(out)


def balanced_argument(text, start):
    """The argument that begins at start, up to the first top-level comma or
    the closing parenthesis."""
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c in ",)" and depth == 0:
            break
        depth += c == "("
        depth -= c == ")"
        i += 1
    return text[start:i]


def find_include(name, including):
    """The file an #include "name" of `including` names: beside it, or under a
    folder above it (the repository's root for "game/..." names)."""
    here = os.path.dirname(os.path.abspath(including))
    while True:
        cand = os.path.join(here, name)
        if os.path.isfile(cand):
            return cand
        up = os.path.dirname(here)
        if up == here:
            return None
        here = up


def game_text(path, seen):
    """The file with its comments stripped, followed by the game files it
    includes (.inc files: their text is the unit's; game headers: for their
    constants), each once. Returns [(path, text)]."""
    path = os.path.abspath(path)
    if path in seen:
        return []
    seen.add(path)
    with open(path, encoding="utf-8") as f:
        text = strip_comments(f.read())
    out = [(path, text)]
    for inc in INCLUDE.findall(text):
        found = find_include(inc, path)
        if found is None:
            continue
        if inc.endswith(".inc") or inc.startswith("game/") or "/" not in inc:
            out.extend(game_text(found, seen))
    return out


def file_constants(texts):
    consts = {}
    for _, text in reversed(texts):  # the file's own constants win
        for m in CONSTANT.finditer(text):
            for part in m.group(1).split(","):
                mm = re.fullmatch(r"\s*(k\w+)\s*=\s*(0x[0-9A-Fa-f]+)u?\s*", part)
                if mm:
                    consts[mm.group(1)] = int(mm.group(2), 16)
    return consts


def scan_call_sites(paths, items):
    """The guest calls of the translated files: site -> (target or 0 for a
    jalr, where). Each site lies in the code of a routine of the set."""
    sites = {}
    for path in paths:
        texts = game_text(path, set())
        consts = file_constants(texts)
        functions = {}
        for _, text in texts:
            for m in CONSTEXPR_FN.finditer(text):
                params = [re.sub(r"^.*\b(\w+)$", r"\1", p.strip()) for p in m.group(2).split(",") if p.strip()]
                functions[m.group(1)] = (params, m.group(3))
        for unit, text in texts:
            if not (unit == os.path.abspath(path) or unit.endswith(".inc")):
                continue
            text = expand_call_macros(text)
            for m in CALL_SITE.finditer(text):
                where = f"{unit}:{text.count(LINE_SPLIT, 0, m.start()) + 1}"
                site = evaluate(balanced_argument(text, m.start(2)), consts, functions, where)
                check_aligned(site, where, "call site")
                target = 0
                if m.group(1) == "jal":
                    t = CALL_TARGET.search(text, m.end())
                    if t is None:
                        raise ManifestError(f"{where}: the call at 0x{site:08X} leaves for no target")
                    arg = t.group(2)
                    if re.fullmatch(r"0x[0-9A-Fa-f]{1,8}u?", arg):
                        target = int(arg.rstrip("uU"), 16)
                    elif arg in consts:
                        target = consts[arg]
                    else:
                        raise ManifestError(f"{where}: the call at 0x{site:08X} goes to {arg!r}, which is no "
                                            f"address or constant of the file")
                if site in sites:
                    # The same guest code translated twice (a shared body
                    # over its pieces) makes the same call.
                    if sites[site][0] != target:
                        raise ManifestError(f"{where}: the call at 0x{site:08X} goes to 0x{target:08X}, but to "
                                            f"0x{sites[site][0]:08X} at {sites[site][1]}")
                    continue
                sites[site] = (target, where)
    for site, (_, where) in sites.items():
        if not any(it["start"] <= site < it["start"] + it["length"] for it in items):
            raise ManifestError(f"{where}: the call at 0x{site:08X} lies in no routine's code")
    return sites


def parse_described(paths):
    """The described words files: [(kind, address, values, where)]."""
    out = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                where = f"{path}:{n}"
                line = raw.split("#", 1)[0].split()
                if not line:
                    continue
                kind = line[0]
                if kind not in ("call", "return", "code", "word", "table"):
                    raise ManifestError(f"{where}: unknown line kind {kind!r}")
                if kind == "table":
                    if len(line) < 4:
                        raise ManifestError(f"{where}: expected 'table <address> <n> <entry>...'")
                    try:
                        n = int(line[2], 0)
                    except ValueError:
                        raise ManifestError(f"{where}: not a word count: {line[2]!r}") from None
                    if not 1 <= n <= 1024:
                        raise ManifestError(f"{where}: a table has 1 to 1024 words")
                    values = [n] + [parse_addr(v, where) for v in line[3:]]
                elif len(line) < 3 or (kind in ("call", "return") and len(line) != 3):
                    raise ManifestError(f"{where}: expected '{kind} <address> <value>"
                                        f"{'' if kind in ('call', 'return') else '...'}'")
                else:
                    values = [parse_addr(v, where) for v in line[2:]]
                addr = parse_addr(line[1], where)
                check_aligned(addr, where, "address")
                out.append((kind, addr, values, where))
    return out


def jal_word(target):
    return 0x0C000000 | ((target >> 2) & 0x3FFFFFF)


def build_described(described, sites, rows):
    """The words the descriptions fix, checked against the translated files:
    (code words, fixed words, table words), the first two [(address, value,
    where)], the last [(address, entries, where)], each in address order."""
    code, fixed, tables, owner = [], [], [], {}

    def put(out, addr, value, where):
        if addr in owner:
            raise ManifestError(f"{where}: 0x{addr:08X} is also given at {owner[addr]}")
        owner[addr] = where
        out.append((addr, value, where))

    for kind, addr, values, where in described:
        if kind in ("call", "return"):
            site = addr if kind == "call" else addr - 8
            callee = values[0]
            if site not in sites:
                raise ManifestError(f"{where}: the translated code makes no call at 0x{site:08X}")
            target, at = sites[site]
            if target == 0:
                raise ManifestError(f"{where}: the call at 0x{site:08X} ({at}) goes through a register")
            if target != callee:
                raise ManifestError(f"{where}: the call at 0x{site:08X} ({at}) goes to 0x{target:08X}, "
                                    f"not 0x{callee:08X}")
            if site + 8 not in rows:
                raise ManifestError(f"{where}: the call at 0x{site:08X} returns to 0x{site + 8:08X}, "
                                    f"which has no row")
            put(fixed, site, jal_word(callee), where)
        elif kind == "table":
            n, entries = values[0], tuple(values[1:])
            for e in entries:
                if e not in rows:
                    raise ManifestError(f"{where}: table entry 0x{e:08X} has no dispatch row")
            if len(set(entries)) != len(entries):
                raise ManifestError(f"{where}: an entry is listed twice")
            for i in range(n):
                put(tables, addr + 4 * i, entries, where)
        else:
            for i, v in enumerate(values):
                if kind == "code" and v not in rows:
                    raise ManifestError(f"{where}: code word 0x{v:08X} has no dispatch row")
                if not 0 <= v <= 0xFFFFFFFF:
                    raise ManifestError(f"{where}: not a 32-bit word: {v}")
                put(code if kind == "code" else fixed, addr + 4 * i, v, where)
    return sorted(code), sorted(fixed), sorted(tables)


def game_words(paths, described_paths):
    """For the stand-in: the call sites, rows and described words of a source
    set, as build_described gives them."""
    items = scan_game_sources(paths)
    rows = dict(build_game(items)[0])
    sites = scan_call_sites(paths, items)
    return sites, build_described(parse_described(described_paths), sites, rows)


def check_aligned(addr, where, what):
    if addr & 3:
        raise ManifestError(f"{where}: {what} 0x{addr:08X} is not word-aligned")


def h8(v):
    return f"{v:08X}"


def build_game(items):
    rows = {}       # address -> (resume, range index, host function)
    ranges = []     # (start, length)
    defs = []       # generated function definitions
    decls = set()
    for it in items:
        where, start, length = it["where"], it["start"], it["length"]
        entries = it["entries"] if it["kind"] == "body" else [start]
        for a in [start] + entries + it["labels"]:
            check_aligned(a, where, "address")
            if not 0x80000000 + GAME_INDEX_BASE <= a <= 0x80000000 + GAME_INDEX_LAST:
                raise ManifestError(f"{where}: 0x{a:08X} lies outside the game text window "
                                    f"(KSEG0 0x{0x80000000 + GAME_INDEX_BASE:08X}-"
                                    f"0x{0x80000000 + GAME_INDEX_LAST:08X})")
        for a in entries + it["labels"]:
            if not start <= a < start + length:
                raise ManifestError(f"{where}: 0x{a:08X} lies outside the code it belongs to")
        first_fn = f"func_{h8(entries[0])}"
        for e in entries:
            fn = f"func_{h8(e)}"
            if e in rows:
                raise ManifestError(f"{where}: 0x{e:08X} is listed twice")
            rows[e] = (0, len(ranges), fn)
            ranges.append((start, length))
            decls.add(fn)
            if it["kind"] == "body" and it.get("untranslated"):
                defs.append(f"void {fn}(CPUState* ctx) {{ psx_unknown_dispatch(ctx, 0x{e:08X}u, "
                            f"0x{e & 0x1FFFFFFF:08X}u); }}\n")
            elif it["kind"] == "body":
                body = f"psx_alias_body_{h8(it.get('name', start))}"
                decls.add(body)
                defs.append(f"void {fn}(CPUState* ctx) {{\n"
                            f"    g_psx_last_fn_entry = 0x{e:08X}u;\n"
                            f"    {body}(ctx, 0x{e:08X}u);\n}}\n")
            elif it["kind"] == "untranslated":
                defs.append(f"void {fn}(CPUState* ctx) {{ psx_unknown_dispatch(ctx, 0x{e:08X}u, "
                            f"0x{e & 0x1FFFFFFF:08X}u); }}\n")
        for lab in it["labels"]:
            if lab in rows:
                raise ManifestError(f"{where}: 0x{lab:08X} is listed twice")
            rows[lab] = (lab, rows[entries[0]][1], first_fn)
        # A body's pieces: a range each, after the records its rows name.
        for p_start, p_length, _ in sorted(it.get("pieces", [])):
            ranges.append((p_start, p_length))
    ordered = sorted(rows.items())
    if len(ordered) >= 0xFFFF:
        raise ManifestError("too many rows for the 16-bit index")
    index = [0] * GAME_INDEX_WORDS
    for i, (a, _) in enumerate(ordered):
        index[((a & 0x1FFFFFFF) - GAME_INDEX_BASE) // 4] = i + 1
    return ordered, ranges, index, defs, sorted(decls)


def kernel_key_of_label(label):
    p = label & 0x1FFFFFFF
    if 0 <= p - KERNEL_ROM < KERNEL_SPAN:
        return p - KERNEL_ROM + KERNEL_RAM_LO
    return p


def rom_form_of_key(key):
    if KERNEL_RAM_LO <= key <= KERNEL_RAM_HI:
        return 0xA0000000 | (key - KERNEL_RAM_LO + KERNEL_ROM)
    return key | 0xA0000000


def build_bios(items, prefix):
    records = {}  # key -> host function
    kernel_bodies = []  # (entry, first byte, end byte)
    defs = []
    decls = set()
    for it in items:
        where, key = it["where"], it["start"]
        if it["kind"] == "body":
            raise ManifestError(f"{where}: the BIOS set has no multi-entry bodies")
        check_aligned(key, where, "address")
        if not (KERNEL_RAM_LO <= key <= KERNEL_RAM_HI or (key & 0x1FF80000) == 0x1FC00000):
            raise ManifestError(f"{where}: 0x{key:08X} is neither a kernel RAM address nor a physical ROM address")
        fn = f"{prefix}func_{h8(key)}"
        if key in records:
            raise ManifestError(f"{where}: 0x{key:08X} is listed twice")
        records[key] = fn
        decls.add(fn)
        if KERNEL_RAM_LO <= key <= KERNEL_RAM_HI and it["kind"] == "function":
            if key + it["length"] > KERNEL_RAM_HI + 1:
                raise ManifestError(f"{where}: kernel function 0x{key:08X} runs past the kernel image")
            kernel_bodies.append((key, key, key + it["length"]))
            # A resume label is dispatched into the same code: it gets a row
            # of its own over the whole function's bytes.
            for lab in it["labels"]:
                kernel_bodies.append((kernel_key_of_label(lab), key, key + it["length"]))
        if it["kind"] == "untranslated":
            defs.append(f"void {fn}(CPUState* ctx) {{ psx_unknown_dispatch(ctx, 0x{rom_form_of_key(key):08X}u, "
                        f"0x{key:08X}u); }}\n")
        lo = rom_form_of_key(key)
        for lab in it["labels"]:
            check_aligned(lab, where, "label")
            if lab >> 29 != 5:
                raise ManifestError(f"{where}: label 0x{lab:08X} is not in the KSEG1 ROM form")
            if not lo <= lab < lo + it["length"]:
                raise ManifestError(f"{where}: label 0x{lab:08X} lies outside its function")
            k = kernel_key_of_label(lab)
            if k in records:
                raise ManifestError(f"{where}: label 0x{lab:08X} (key 0x{k:08X}) is listed twice")
            stub = f"{fn}_cont_{h8(lab)}"
            records[k] = stub
            decls.add(stub)
            defs.append(f"void {stub}(CPUState* ctx) {{\n    ctx->pc = 0x{lab:08X}u;\n    {fn}(ctx);\n}}\n")
    return sorted(records.items()), sorted(kernel_bodies), defs, sorted(decls)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# The tables reach the dispatcher through the registration their initializer
# makes; a program keeps this unit by naming the anchor on its link line.
REGISTERED_NOTE = ("// Hands the tables to the dispatcher as the program starts; the anchor keeps\n"
                   "// this unit in a program whose link line names it.\n")


def emit_game_words(src, sites, code, fixed, tables):
    """The call-site table and the described words of a source set, with the
    registration of the words (the anchor g_psx_game_text_words_registered
    keeps it in a program that links the set's filling)."""
    src.append("const PsxGameCallSite k_psx_game_call_sites[] = {\n")
    for site, (target, _) in sorted(sites.items()):
        src.append(f"    {{0x{site:08X}u, 0x{target:08X}u}},\n")
    if not sites:
        src.append("    {0u, 0u},  // placeholder: the set makes no call\n")
    src.append(f"}};\nconst u32 k_psx_game_call_site_count = {len(sites)}u;\n\n")
    for name, words in (("text_word", code), ("fixed_word", fixed)):
        src.append(f"const PsxGameTextWord k_psx_game_{name}s[] = {{\n")
        for addr, value, _ in words:
            src.append(f"    {{0x{addr:08X}u, 0x{value:08X}u}},\n")
        if not words:
            src.append("    {0u, 0u},  // placeholder: none given\n")
        src.append(f"}};\nconst u32 k_psx_game_{name}_count = {len(words)}u;\n\n")
    pool, first = [], {}
    for _, entries, _ in tables:
        if entries not in first:
            first[entries] = len(pool)
            pool.extend(entries)
    src.append("const u32 k_psx_game_table_entries[] = {")
    for i, e in enumerate(pool):
        src.append(("\n   " if i % 8 == 0 else "") + f" 0x{e:08X}u,")
    if not pool:
        src.append(" 0u  // placeholder: no table")
    src.append("\n};\nconst PsxGameTableWord k_psx_game_table_words[] = {\n")
    for addr, entries, _ in tables:
        src.append(f"    {{0x{addr:08X}u, {first[entries]}u, {len(entries)}u}},\n")
    if not tables:
        src.append("    {0u, 0u, 0u},  // placeholder: no table\n")
    src.append(f"}};\nconst u32 k_psx_game_table_word_count = {len(tables)}u;\n\n")
    src.append("// The words the text guard compares: jump-table entries given in order, and\n"
               "// the call instructions, initialised words and jump-table words the\n"
               "// routines' descriptions fix.\n"
               "extern const bool g_psx_game_text_words_registered;\n"
               "const bool g_psx_game_text_words_registered =\n"
               f"    psx_register_game_text_words(k_psx_game_text_words, {len(code)}u) &&\n"
               f"    psx_register_game_described_words(k_psx_game_fixed_words, {len(fixed)}u, "
               f"k_psx_game_table_words, {len(tables)}u,\n"
               "                                      k_psx_game_table_entries);\n\n")


def emit(kind, items, text, out, prefix, manifest, words=None):
    base = os.path.basename(out)
    head = (f"// Generated from {os.path.basename(manifest)} by tools/gen_dispatch/gen_dispatch.py; "
            f"do not edit.\n")
    hdr = [head, "#pragma once\n\n#include \"runtime/cpu/cpu_state.h\"\n\nextern \"C\" {\n"]
    src = [head, f"#include \"{base}.h\"\n\n#include \"runtime/dispatch/dispatch.h\"\n#include \"runtime/cpu/traps.h\"\n"
           "#include \"runtime/dispatch/translation_sets.h\"\n\n"]
    if kind == "game":
        src.append("#include \"runtime/dispatch/dirty_ram.h\"\n\n")
        rows, ranges, index, defs, decls = build_game(items)
        for d in decls:
            hdr.append(f"void {d}(CPUState* ctx{', u32 entry' if d.startswith('psx_alias_body_') else ''});\n")
        src.append("extern \"C\" {\n\n")
        src.extend(defs)
        src.append("\nconst PsxGameDispatchRow k_psx_game_dispatch[] = {\n")
        for a, (resume, ri, fn) in rows:
            src.append(f"    {{0x{a:08X}u, 0x{resume:08X}u, {ri}u, 1u, {fn}}},\n")
        if not rows:
            src.append("    {0u, 0u, 0u, 0u, nullptr},  // placeholder: the set is empty\n")
        src.append(f"}};\nconst u32 k_psx_game_dispatch_count = {len(rows)}u;\n\n")
        src.append("const PsxCodeRange k_psx_game_code_ranges[] = {\n")
        for s, n in ranges:
            src.append(f"    {{0x{s:08X}u, 0x{n:X}u}},\n")
        if not ranges:
            src.append("    {0u, 0u},  // placeholder: the set is empty\n")
        src.append(f"}};\nconst u32 k_psx_game_code_range_count = {len(ranges)}u;\n\n")
        last = max((i for i, v in enumerate(index) if v), default=-1)
        src.append("const u16 k_psx_game_dispatch_index[PSX_GAME_INDEX_WORDS] = {")
        for i in range(last + 1):
            if i % 16 == 0:
                src.append("\n   ")
            src.append(f" {index[i]},")
        src.append("\n};\n\n")
        t_addr, t_len, t_digest = text if text else (0, 0, 0)
        src.append(f"const PsxGameTextDigest k_psx_game_text_digest = {{0x{t_addr:08X}u, 0x{t_len:X}u, "
                   f"0x{t_digest:016X}ull}};\n\n")
        if words is not None:
            emit_game_words(src, *words)
        else:
            # A manifest set describes no words of its text: its program (which
            # may link the game set's filling) registers none.
            src.append("// A manifest set describes no words of its text: none for the text guard.\n"
                       "extern const bool g_psx_game_text_words_registered;\n"
                       "const bool g_psx_game_text_words_registered = psx_register_game_text_words(nullptr, 0u) &&\n"
                       "    psx_register_game_described_words(nullptr, 0u, nullptr, 0u, nullptr);\n\n")
        src.append(REGISTERED_NOTE + "extern const bool g_psx_game_set_registered;\n"
                   "const bool g_psx_game_set_registered = psx_register_game_set(\n"
                   f"    k_psx_game_dispatch, {len(rows)}u, k_psx_game_dispatch_index, k_psx_game_code_ranges, "
                   f"{len(ranges)}u, &k_psx_game_text_digest);\n\n")
    else:
        records, bodies, defs, decls = build_bios(items, prefix)
        for d in decls:
            hdr.append(f"void {d}(CPUState* ctx);\n")
        hdr.append(f"extern const u32 {prefix}kernel_bodies[][3];\nextern const u32 {prefix}kernel_body_count;\n")
        src.append("extern \"C\" {\n\n")
        src.extend(defs)
        src.append("\nconst PsxBiosDispatchRecord dispatch_table[] = {\n")
        for k, fn in records:
            src.append(f"    {{0x{k:08X}u, 0u, {fn}}},\n")
        if not records:
            src.append("    {0u, 0u, nullptr},  // placeholder: the set is empty\n")
        src.append(f"}};\nconst u32 dispatch_table_count = {len(records)}u;\n\n")
        src.append(f"const u32 {prefix}kernel_bodies[][3] = {{\n")
        for e, lo, hi in bodies:
            src.append(f"    {{0x{e:08X}u, 0x{lo:08X}u, 0x{hi:08X}u}},\n")
        if not bodies:
            src.append("    {0u, 0u, 0u},  // placeholder: no kernel function\n")
        src.append(f"}};\nconst u32 {prefix}kernel_body_count = {len(bodies)}u;\n\n")
        src.append(REGISTERED_NOTE + "extern const bool g_psx_bios_set_registered;\n"
                   f"const bool g_psx_bios_set_registered = psx_register_bios_set(dispatch_table, {len(records)}u);\n\n")
    src.append("}  // extern \"C\"\n")
    hdr.append("}  // extern \"C\"\n")
    write_if_changed(out + ".h", "".join(hdr))
    write_if_changed(out + ".cpp", "".join(src))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("manifest", nargs="?", help="the set's manifest (not with --sources)")
    ap.add_argument("out", help="output path without extension (.cpp and .h are written)")
    ap.add_argument("--sources", nargs="+", help="translated files of a game set, read instead of a manifest")
    ap.add_argument("--described", nargs="*", default=[],
                    help="the described words of a source set (game/<room>/described_words.txt)")
    ap.add_argument("--bios-prefix", default="OpenBIOS_", help="name prefix of BIOS host functions")
    args = ap.parse_args(argv)
    try:
        if args.sources:
            if args.manifest:
                raise ManifestError("give a manifest or --sources, not both")
            items = scan_game_sources(args.sources)
            sites = scan_call_sites(args.sources, items)
            rows = dict(build_game(items)[0])
            code, fixed, tables = build_described(parse_described(args.described), sites, rows)
            emit("game", items, None, args.out, args.bios_prefix, "the translated game sources",
                 (sites, code, fixed, tables))
        else:
            if not args.manifest:
                raise ManifestError("no manifest and no --sources given")
            kind, items, text = parse_manifest(args.manifest)
            bodies_over_pieces(items)
            emit(kind, items, text, args.out, args.bios_prefix, args.manifest)
    except (ManifestError, OSError) as e:
        print(f"gen_dispatch: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
