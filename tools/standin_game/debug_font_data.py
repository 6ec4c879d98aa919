#!/usr/bin/env python3
"""Writes debug_font.data, the stand-in executable's debug font data: the
closed stream table and its counters, the colour table (entry 0 transparent)
and a 4-bit 128 x 32 font image of our own 8 x 8 cells for the characters
0x20-0x5F (cell n at pixel (8 (n mod 16), 8 (n div 16))). Cell 0, the space, is
empty; every other cell shows the six bits of n as a 2 x 3 grid of 2 x 2
blocks in colour 1 over a frame of colour 2 on its top row and left column,
so each glyph is distinct and recognisable in VRAM. Also the debug text
print's digit string and its case table ('X' to 'x').

    debug_font_data.py > tools/standin_game/debug_font.data
"""
import sys

CLUT = [0x0000, 0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x4210, 0x2108, 0x6318,
        0x0210, 0x4200, 0x4010, 0x3DEF, 0x1084, 0x5294, 0x7BDE, 0x0421]


def cell_pixels(n):
    px = [[0] * 8 for _ in range(8)]
    if n == 0:
        return px
    for i in range(8):
        px[0][i] = 2
        px[i][0] = 2
    for b in range(6):
        if n >> b & 1:
            cx, cy = 2 + 3 * (b % 2), 1 + 2 * (b // 2)
            for dy in range(2):
                for dx in range(2):
                    px[cy + dy][cx + dx] = 1
    return px


def image():
    pix = [[0] * 128 for _ in range(32)]
    for n in range(64):
        ox, oy = 8 * (n % 16), 8 * (n // 16)
        for y, row in enumerate(cell_pixels(n)):
            for x, v in enumerate(row):
                pix[oy + y][ox + x] = v
    data = bytearray()
    for row in pix:
        for x in range(0, 128, 2):
            data.append(row[x] | row[x + 1] << 4)
    return bytes(data)


def main():
    out = ["# Debug font data (written by debug_font_data.py).", ""]
    out.append("# text_streams: eight closed records; text_stream_count and current_text_stream 0.")
    for a in range(0x800736C0, 0x80073840, 32):
        out.append(f"word 0x{a:08X} " + " ".join(["0"] * 8))
    out.append("word 0x80073840 0 0")
    out.append("# font_clut_data: entry 0 transparent, 1 white, 2 red, then others.")
    out.append("half 0x80073848 " + " ".join(f"0x{c:04X}" for c in CLUT))
    out.append("# font_image: 4-bit, 128 x 32, 64 bytes a row.")
    img = image()
    for i in range(0, len(img), 32):
        out.append(f"bytes 0x{0x80073A48 + i:08X} " + " ".join(str(b) for b in img[i:i + 32]))
    out.append("# text_chars_used.")
    out.append("word 0x80074248 0")
    out.append("# gpu_trace_hook: the console print's front until a stream is selected.")
    out.append("code 0x8007429C 0x8002797C")
    out.append("# text_hex_digits: the address of the digit string that follows it.")
    out.append("word 0x8007424C 0x80074250")
    out.append("bytes 0x80074250 " + " ".join(str(b) for b in b"0123456789ABCDEF\0"))
    out.append("# text_print_case_table: 'X' + i; d, x, X, c and s routed, the rest to the common step.")
    routes = {"X": 0x8002A70C, "x": 0x8002A70C, "d": 0x8002A68C, "c": 0x8002A784, "s": 0x8002A7A4}
    table = [routes.get(chr(0x58 + i), 0x8002A7C4) for i in range(33)]
    for i in range(0, 33, 8):
        out.append(f"code 0x{0x8007AFA0 + 4 * i:08X} " + " ".join(f"0x{w:08X}" for w in table[i:i + 8]))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
