#!/usr/bin/env python3
"""Writes texture6.data, the stand-in executable's 8-bit image block for
texture 6 at 0x80051D94: width 256 and height 256 (two words), a palette of
256 16-bit colours, then 256 x 256 one-byte pixels in 16 x 16 tiles; the tile
in column c and row r holds palette index 16 r + c everywhere, and every
palette entry is a distinct colour (entry 0 is black, which the upload keeps
as 0), so each texel rectangle sampled from texture 6 shows a known colour.
Every other entry carries the semi-transparency bit (0x8000), so that the
game's semi-transparent primitives with texture 6 blend with what is under
them rather than cover it.
The block ends at 0x80061F9C, before texture 1's block at 0x80061FA0.
    texture_blocks.py > tools/standin_game/texture6.data
"""
import sys

BLOCK = 0x80051D94


def colour(k):
    # 5-bit red, green and blue: red and blue from the low five bits, green
    # from the top three; distinct for every k, 0 only for k = 0.
    if k == 0:
        return 0
    r = k & 31
    g = ((k >> 5) << 2) | 3
    b = 31 - r
    return 0x8000 | r | g << 5 | b << 10


def main():
    out = ["# Texture 6's 8-bit image block (written by texture_blocks.py): 256 x 256,",
           "# 16 x 16 tiles, tile (column c, row r) in palette index 16 r + c.", ""]
    out.append(f"word 0x{BLOCK:08X} 256 256")
    pal = [colour(k) for k in range(256)]
    assert len(set(pal)) == 256
    for i in range(0, 256, 16):
        out.append(f"half 0x{BLOCK + 8 + 2 * i:08X} " + " ".join(f"0x{v:04X}" for v in pal[i:i + 16]))
    pixels = BLOCK + 0x208
    # The pixels start at a byte address that is not word-aligned: bytes lines.
    for y in range(256):
        row = [16 * (y // 16) + x // 16 for x in range(256)]
        for i in range(0, 256, 64):
            out.append(f"bytes 0x{pixels + 256 * y + i:08X} " + " ".join(str(v) for v in row[i:i + 64]))
    end = pixels + 256 * 256
    assert end <= 0x80061FA0, hex(end)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
