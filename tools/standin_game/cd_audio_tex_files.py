"""The stand-in's image, font and still-image data files (entries of the
prepared file): small and recognisable, in the formats the game's uploads
read. The tests recompute the same patterns."""

import struct


def rgb15(r, g, b):
    return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10


# Eight colours every image uses for its pixel values 0-7 (after entry 0).
COLOURS = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255), (0, 255, 255),
           (255, 255, 255)]


def palette15():
    """256 entries: the eight colours, then a grey ramp."""
    pal = [rgb15(*c) for c in COLOURS]
    pal += [rgb15(i, i, i) for i in range(8, 256)]
    return pal


def image_block(width, height, four_bit):
    """Width, height, 256 15-bit colours, then 8-bit (or 4-bit, high nibble
    second) pixels: value ((x / 4) + (y / 4)) % 8."""
    out = struct.pack("<II", width, height) + b"".join(struct.pack("<H", c) for c in palette15())
    px = lambda x, y: ((x // 4) + (y // 4)) % 8
    if four_bit:
        out += bytes(px(x, y) | px(x + 1, y) << 4 for y in range(height) for x in range(0, width, 2))
    else:
        out += bytes(px(x, y) for y in range(height) for x in range(width))
    return out


def pcx_pixel(x, y):
    """Bands of 8 lines, each value repeated in runs of 16."""
    return (y // 8 * 4 + x // 16) % 8 + 1


def pcx(width, height):
    head = bytearray(128)
    head[0:4] = bytes([0x0A, 5, 1, 8])
    struct.pack_into("<HHHH", head, 4, 0, 0, width - 1, height - 1)
    head[65] = 1
    struct.pack_into("<H", head, 66, width)
    data = bytearray()
    for y in range(height):
        row = [pcx_pixel(x, y) for x in range(width)]
        x = 0
        while x < width:
            n = 1
            while x + n < width and row[x + n] == row[x] and n < 63:
                n += 1
            if n > 1 or row[x] >= 0xC0:
                data += bytes([0xC0 | n, row[x]])
            else:
                data.append(row[x])
            x += n
    pal = bytearray(768)
    for i, (r, g, b) in enumerate(COLOURS + [(i, i, i) for i in range(8, 256)]):
        pal[3 * i:3 * i + 3] = bytes([r, g, b])
    return bytes(head) + bytes(data) + b"\x0C" + bytes(pal)


def tim(bpp_flag, clut, px_x, px_y, px_w, px_h, pixels):
    out = struct.pack("<II", 0x10, bpp_flag | (8 if clut else 0))
    if clut:
        data = b"".join(struct.pack("<H", c) for c in clut)
        out += struct.pack("<IHHHH", 12 + len(data), 0, 0x1F0, len(clut), 1) + data
    out += struct.pack("<IHHHH", 12 + len(pixels), px_x, px_y, px_w, px_h) + pixels
    return out


def glyph_width(font, k):
    """The width the marker of glyph cell k gives: 4 to 11."""
    return 4 + (k * 3 + font) % 8


def font_sheet(font):
    """256 x 64, 4 bits, cells of 16 x 16 in 16 columns and 4 rows: the top
    row of cell k holds its width marker (colour 15) at column width - 1;
    below it the cell shows a bar of colour 1 + font, width - 1 wide and
    k % 8 + 2 lines high."""
    rows = [[0] * 256 for _ in range(64)]
    for k in range(64):
        cx, cy = (k % 16) * 16, (k // 16) * 16
        w = glyph_width(font, k)
        rows[cy][cx + w - 1] = 15
        for y in range(1, 1 + k % 8 + 2):
            for x in range(w - 1):
                rows[cy + y][cx + x] = 1 + font
    # Row-buffer order of the font routine: high nibble first.
    pixels = bytes(rows[y][x] << 4 | rows[y][x + 1] for y in range(64) for x in range(0, 256, 2))
    clut = [0, rgb15(255, 255, 255), rgb15(255, 255, 0)] + [rgb15(16 * i, 0, 0) for i in range(3, 15)] + [0x8000]
    return tim(0, clut, 0x300, 0x100, 64, 64, pixels)


def still_pixel(x, y):
    return rgb15(*COLOURS[(x // 46 + y // 60) % 8]) | (0x8000 if (x + y) % 97 == 0 else 0)


def still_image():
    pixels = b"".join(struct.pack("<H", still_pixel(x, y)) for y in range(240) for x in range(368))
    return tim(2, None, 0, 0, 368, 240, pixels)


def padded(data):
    """Zero bytes up to a multiple of 4, so that every file of the prepared
    file starts on a word (the game's loader moves whole sectors by DMA to
    the destination + the first sector's share)."""
    return data + bytes(-len(data) % 4)


def files():
    return [(name, padded(data)) for name, data in [
        ("IMG8.BIN", image_block(32, 16, False)),
        ("IMG4.BIN", image_block(32, 16, True)),
        ("PIC.PCX", pcx(64, 32)),
        ("FONT0.TIM", font_sheet(0)),
        ("FONT1.TIM", font_sheet(1)),
        ("STILL.TIM", still_image()),
    ]]
