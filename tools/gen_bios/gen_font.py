#!/usr/bin/env python3
"""Writes the Shift-JIS font data of the built-in BIOS image (a data file of
tools/gen_bios/gen_bios.py): the range table at 0xBFC0A1B8 and our own glyphs.

Glyphs are 16x15 pixels, 30 bytes: 15 rows of two bytes, the leftmost pixel in
the top bit of the row's first byte. Drawn are the full-width digits, capitals
and a few signs, each a 5x7 pattern below doubled to 10x14; every other glyph
is blank (all zero bytes, which the image holds by default).

    python3 tools/gen_bios/gen_font.py > bios/libc/shift_jis_font.data
"""
import sys

NONKANJI = 0xBFC66000
KANJI = 0xBFC69D68
TABLE = 0xBFC0A1B8
TABLE_END = 0xBFC0A2CC  # the handler records' data follows
NONKANJI_GLYPHS = 524  # up to the kanji area

PATTERNS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "10001", "01010", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "/": ["00000", "00001", "00010", "00100", "01000", "10000", "00000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
}
SIGNS = {".": 0x8144, ":": 0x8146, "?": 0x8148, "!": 0x8149, "/": 0x815E, "-": 0x817C}


def code_of(ch):
    if ch.isdigit():
        return 0x824F + int(ch)
    if "A" <= ch <= "Z":
        return 0x8260 + ord(ch) - ord("A")
    return SIGNS[ch]


def table():
    """(first code, glyph number) entries, ascending. Non-kanji glyphs 352-523
    are blank and take the codes between the rows that hold glyphs; kanji
    rows are numbered from 0x889F, two entries a row (the trail bytes below
    and above 0x7F)."""
    blank = 352
    e = [(0x8140, 0),      # row 0x81: signs, 0-188
         (0x81FD, blank),  # not a code up to the digits
         (0x824F, 189),    # row 0x82 from the digits: 189-351
         (0x82F2, blank),
         (0x8340, blank), (0x839F, blank), (0x83FD, blank), (0x849F, blank),  # rows 0x83, 0x84 blank
         (0x84BF, 0)]      # not looked up by address
    e.append((0x889F, 0))
    base = 94
    for lead in range(0x89, 0x98):
        e.append(((lead << 8) | 0x40, base))
        e.append(((lead << 8) | 0x80, base + 63))
        base += 188
    e.append((0x9840, base))
    e.append((0x9873, 0))  # ends the search
    return e


def glyph_number(code, entries):
    i = 1
    while code >= entries[i][0]:
        i += 1
    first, number = entries[i - 1]
    return (code - first + number) & 0xFFFF


def glyph_bytes(pattern):
    rows = [0] * 15
    for y, line in enumerate(pattern):
        bits = 0
        for x, c in enumerate(line):
            if c == "1":
                bits |= 3 << (16 - 3 - 2 * x - 2)  # columns 3-12
        rows[2 * y] = rows[2 * y + 1] = bits
    out = []
    for r in rows:
        out += [r >> 8, r & 0xFF]
    return out


def main():
    entries = table()
    assert TABLE + 4 * len(entries) <= TABLE_END
    assert entries[0][0] <= 0x8140 and entries[-1][0] > 0x9872
    assert all(a[0] < b[0] for a, b in zip(entries, entries[1:]))
    w = sys.stdout.write
    w("# Generated by tools/gen_bios/gen_font.py: the Shift-JIS range table and\n"
      "# our own glyphs (16x15, 30 bytes, two bytes a row, leftmost pixel in the\n"
      "# top bit); the glyphs not listed are blank.\n")
    words = [first | number << 16 for first, number in entries]
    for i in range(0, len(words), 6):
        w("word 0x%08X %s\n" % (TABLE + 4 * i, " ".join("0x%08X" % v for v in words[i:i + 6])))
    for ch, pattern in PATTERNS.items():
        code = code_of(ch)
        n = glyph_number(code, entries)
        assert n < NONKANJI_GLYPHS
        addr = NONKANJI + 30 * n
        w("# 0x%04X '%s'\n" % (code, ch))
        w("bytes 0x%08X %s\n" % (addr, " ".join("0x%02X" % b for b in glyph_bytes(pattern))))


if __name__ == "__main__":
    main()
