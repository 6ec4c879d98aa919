#!/usr/bin/env python3
"""Writes geometry.data, the stand-in executable's geometry tables, computed
from their stated meaning:

    quarter_sine_table 0x800743F0  1025 halfwords, round(4096 sin(2 pi i / 4096))
    sqrt_table         0x80074C10  192 halfwords, round(2^9 sqrt(64 + k))
    inv_sqrt_table     0x80074DA4  192 halfwords, floor(2^15 / sqrt(64 + k))
    sincos_table       0x80074F30  4096 words, sine (low half) and cosine (high
                                   half) of angle i in 4.12, rounded
    atan_table         0x80078F30  1025 halfwords, round(atan(i / 1024) 4096 / (2 pi))

    geometry_tables.py > tools/standin_game/geometry.data
"""
import math
import sys


def rows(kind, addr, values, per_line, step):
    for i in range(0, len(values), per_line):
        chunk = values[i:i + per_line]
        yield f"{kind} 0x{addr + step * i:08X} " + " ".join(str(v) for v in chunk)


def main():
    out = ["# Geometry tables of the game's maths library (written by geometry_tables.py).", ""]
    sine = [round(4096 * math.sin(2 * math.pi * i / 4096)) for i in range(1025)]
    out.append("# quarter_sine_table: T[i] = sine of i/4096 turn in 4.12, T[0] = 0, T[1024] = 4096.")
    out += rows("half", 0x800743F0, sine, 16, 2)
    out.append("")
    out.append("# sqrt_table: entry k = 2^9 sqrt(64 + k), rounded.")
    out += rows("half", 0x80074C10, [round(512 * math.sqrt(64 + k)) for k in range(192)], 16, 2)
    out.append("")
    out.append("# inv_sqrt_table: entry k = 2^15 / sqrt(64 + k), truncated (entry 36 = 3276).")
    out += rows("half", 0x80074DA4, [math.floor(32768 / math.sqrt(64 + k)) for k in range(192)], 16, 2)
    out.append("")
    out.append("# sincos_table: word i = sine of angle i (low half) and its cosine (high half).")
    words = []
    for i in range(4096):
        a = 2 * math.pi * i / 4096
        s = round(4096 * math.sin(a)) & 0xFFFF
        c = round(4096 * math.cos(a)) & 0xFFFF
        words.append(f"0x{(c << 16) | s:08X}")
    out += rows("word", 0x80074F30, words, 8, 4)
    out.append("")
    out.append("# atan_table: entry i = the angle in 1/4096 turn whose tangent is i/1024.")
    out += rows("half", 0x80078F30, [round(math.atan(i / 1024) * 4096 / (2 * math.pi)) for i in range(1025)], 16, 2)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
