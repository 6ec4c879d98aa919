"""The stand-in's images, sound bank and quad mesh of the initialisation and
the title screen, in the game's own formats: image blocks (width and height
words, 256 palette colours, then 8-bit pixels or 4-bit pixels two per byte),
a sound bank with its 64-entry sample table at +0x1000, and a quad-mesh file
(0x37C-byte header with the block slots, faces, vectors, block data)."""
import struct

from loop_files import FONT_5X7, tone


def rgb(r, g, b):
    """A 15-bit colour from 5-bit components."""
    return (r & 31) | (g & 31) << 5 | (b & 31) << 10


def image_block(width, height, palette, pixel, four_bit=False):
    pal = (list(palette) + [0] * 256)[:256]
    out = bytearray(struct.pack("<II", width, height))
    out += b"".join(struct.pack("<H", c) for c in pal)
    for y in range(height):
        if four_bit:
            for x in range(0, width, 2):
                out.append((pixel(x, y) & 15) | (pixel(x + 1, y) & 15) << 4)
        else:
            out += bytes(pixel(x, y) & 255 for x in range(width))
    return bytes(out)


# The backdrop (texture 1, 8-bit, 64 x 32): horizontal bands of four blues
# with a white frame, so that it is recognisable wherever it lands.
BACKDROP_PALETTE = [0, rgb(31, 31, 31), rgb(4, 8, 24), rgb(6, 12, 28), rgb(8, 16, 31), rgb(10, 20, 31)]


def backdrop():
    def px(x, y):
        if x == 0 or y == 0 or x == 63 or y == 31:
            return 1
        return 2 + (y // 8)
    return image_block(64, 32, BACKDROP_PALETTE, px)


def texture10():
    """The image held in the executable for texture 10: 16 x 8, a checker of
    red and green."""
    return image_block(16, 8, [0, rgb(31, 0, 0), rgb(0, 31, 0)], lambda x, y: 1 + ((x // 4 + y // 4) & 1))


def texture8():
    return image_block(16, 16, [0, rgb(31, 31, 0), rgb(0, 0, 31)], lambda x, y: 1 + (x >= 8))


def texture9():
    return image_block(16, 16, [0, rgb(0, 31, 31), rgb(31, 0, 31)], lambda x, y: 1 + (y >= 8))


# A drawn character's cell: its dots doubled (10 x 14) from (2, 1).
GLYPH_LEFT, GLYPH_TOP = 2, 1


def glyph_dot(ch, cx, cy):
    """Whether texel (cx, cy) of character ch's 16 x 16 cell is a dot."""
    rows = FONT_5X7[ch]
    gx, gy = (cx - GLYPH_LEFT) // 2, (cy - GLYPH_TOP) // 2
    return cx >= GLYPH_LEFT and cy >= GLYPH_TOP and gx < 5 and gy < 7 and rows[gy][gx] == "#"


def glyphs():
    """Texture 15 (4-bit, 256 x 96): the cell of character code c is the
    16 x 16 square at ((c & 15) x 16, c & 0xF0), where the text drawer takes
    it. Letters, digits and punctuation are white dots on transparent texels;
    the cells of the other codes keep a frame of colour 1 and the code as a
    bar of colour 2 in their middle."""
    def px(x, y):
        cx, cy = x % 16, y % 16
        ch = chr((y // 16) * 16 + x // 16)
        if ch in FONT_5X7:
            return 1 if glyph_dot(ch, cx, cy) else 0
        if cx == 0 or cy == 0:
            return 1
        n = (y // 16) * 16 + x // 16
        return 2 if cy == 8 and cx <= n // 4 + 1 else 0
    return image_block(256, 96, [0, rgb(31, 31, 31), rgb(31, 16, 0)], px, four_bit=True)


def leave_glyphs():
    """The glyph image loaded when the title screen ends (4-bit, 32 x 16)."""
    return image_block(32, 16, [0, rgb(16, 31, 16)], lambda x, y: 1 if (x + y) % 3 == 0 else 0, four_bit=True)


def sound_bank():
    """64 table entries at +0x1000 (s32 offset, s32 size); samples for the
    sounds 1-9 that the title screen (7 confirm, 9 cursor) and play (shots,
    spawns, hits, explosions) ask for. The bank load takes a sample of 48
    bytes or more (a 48-byte header, then SPU ADPCM blocks): each is a square
    wave of 32 blocks, its period 8 + 4 x id samples, so every sound has a
    pitch of its own."""
    head = bytearray(0x1000)
    table = bytearray(64 * 8)
    samples = bytearray()
    for sid in range(1, 10):
        off = 0x1000 + 64 * 8 + len(samples)
        sample = tone(8 + 4 * sid, 32)
        samples += sample
        struct.pack_into("<ii", table, sid * 8, off, len(sample))
    return bytes(head + table + samples)


def quad_mesh():
    """Two faces, three vectors, size factor 2, block slots 0 (1 record) and
    5 (2 records); the words the set-up writes hold marks of the file."""
    n, m, k = 2, 3, 2
    head = bytearray(0x37C)
    struct.pack_into("<hhIh", head, 0, n, m, 0xAAAA0004, k)
    for i in range(100):
        struct.pack_into("<Ih", head, 0x3C + 8 * i, 0x11110000 + i, {0: 1, 5: 2}.get(i, 0))
    for off in (0x35C, 0x360, 0x374):
        struct.pack_into("<I", head, off, 0xBBBB0000 + off)
    faces = bytearray()
    for f in range(n):
        face = bytearray(52)
        face[0x0C:0x0E] = bytes([8 * f, 0x10])
        face[0x14:0x16] = bytes([8 * f + 7, 0x7F])
        face[0x1C:0x1E] = bytes([8 * f + 7, 0x80])
        face[0x24:0x26] = bytes([8 * f, 0xFF])
        struct.pack_into("<H", face, 0x1E, 0x8025 if f == 0 else 0x0003)
        struct.pack_into("<hhhh", face, 0x28, f, f + 1, 2, 0)
        faces += face
    vectors = b"".join(struct.pack("<hhhh", *v, 0) for v in ((4096, 0, 0), (0, 300, 400), (-7, 0, 0)))
    blocks = bytes((0x40 + i) & 0xFF for i in range(3 * (16 + 12 * k)))
    return bytes(head + faces + vectors + blocks)
