"""The stand-in's font sheet of texture slot 15, in the game's image block
format (title_images.image_block, 4-bit, 256 x 256): 16 x 16 character cells,
each with a white top row and left column, its code's eight bits as orange
blocks (bits 0-3 on the upper row, 4-7 on the lower) and a grey bar as long as
code mod 12 + 1; and, over the cells of rows 136 to 169, the digit row that
the play screen's counters and the level banner sample: digit d in the
20-texel cell from u = 20 d, a white seven-segment figure on rows 139-158."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import title_images  # noqa: E402

rgb = title_images.rgb
PALETTE = [0, rgb(31, 31, 31), rgb(31, 16, 0), rgb(16, 16, 16)]
DIGIT_TOP, DIGIT_ROWS = 136, 34

# Segments lit per digit: a top, b upper right, c lower right, d bottom,
# e lower left, f upper left, g middle.
SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def glyph(c, x, y):
    if x == 0 or y == 0:
        return 1
    for i in range(8):
        bx, by = 2 + (i % 4) * 3, 3 + (i // 4) * 5
        if bx <= x < bx + 2 and by <= y < by + 3:
            return 2 if (c >> i) & 1 else 0
    if y == 13 and 2 <= x < 2 + c % 12 + 1:
        return 3
    return 0


def digit(d, x, y):
    """Texel (x, y) of digit d's cell, y from row 138."""
    on = SEGMENTS[d]
    left, right = 3 <= x <= 4, 14 <= x <= 15
    across = 3 <= x <= 15
    if y in (1, 2) and across and "a" in on:
        return 1
    if y in (10, 11) and across and "g" in on:
        return 1
    if y in (19, 20) and across and "d" in on:
        return 1
    if 1 <= y <= 11 and (("f" in on and left) or ("b" in on and right)):
        return 1
    if 10 <= y <= 20 and (("e" in on and left) or ("c" in on and right)):
        return 1
    return 0


def font_sheet():
    def px(x, y):
        if DIGIT_TOP <= y < DIGIT_TOP + DIGIT_ROWS and x < 200:
            return digit(x // 20, x % 20, y - 138)
        return glyph((y // 16) * 16 + x // 16, x % 16, y % 16)
    return title_images.image_block(256, 256, PALETTE, px, four_bit=True)
