"""The stand-in's data files of the top-level loop's loads and of the sound
bank loader: for stages 1-3 a scene mesh (S0n.MSH) and four 256-colour images
(S0n_1.IMG .. S0n_4.IMG, textures 1-4, each its own colour with the stage
digit drawn in white); the model set (SET.BNK, the part bank of the mesh
models); the front-end data file (FRONT.DAT, 256 glyph widths); the 16-colour
image of texture 7 (TEX7.IMG); the sound bank (SOUND.BNK, 64 entries, ids
2 and 9 holding two short tones of different pitch); and the image screen's
picture (IMAGE_SCREEN_NAME, a TIM of one 368 x 240 16-bit image), which the
prepared file lists after the others. GAME_NAMED holds the same stage,
model-set, front-end and texture-7 files under the names the game forms on
the road ("GAM" + name + "01"), the prepared file's last entries.

Image files: word +0 width in pixels, +4 height, +8 256 palette entries (15-bit
colours), +0x208 the pixels (one byte each at 8 bits, two a byte at 4 bits, low
nibble first)."""
import struct

import mesh_models

IMG_W, IMG_H = 64, 32
# Colour of textures 1-4 (15-bit: red low, blue high).
TEX_COLOUR = {1: 0x0010, 2: 0x0200, 3: 0x4000, 4: 0x0210}
WHITE = 0x7FFF

# Digits 0-9, 3 x 5 cells, rows top to bottom.
DIGITS = {
    "0": ("111", "101", "101", "101", "111"), "1": ("010", "110", "010", "010", "111"),
    "2": ("111", "001", "111", "100", "111"), "3": ("111", "001", "111", "001", "111"),
    "4": ("101", "101", "111", "001", "001"), "5": ("111", "100", "111", "001", "111"),
    "6": ("111", "100", "111", "101", "111"), "7": ("111", "001", "010", "010", "010"),
    "8": ("111", "101", "111", "101", "111"), "9": ("111", "101", "111", "001", "111"),
}
CELL = 5


def digit_mask(ch, w, h):
    """Pixels of the digit, 3 x 5 cells of CELL pixels, centred."""
    rows = DIGITS[ch]
    x0, y0 = (w - 3 * CELL) // 2, (h - 5 * CELL) // 2
    on = set()
    for r, row in enumerate(rows):
        for c, b in enumerate(row):
            if b == "1":
                for y in range(CELL):
                    for x in range(CELL):
                        on.add((x0 + c * CELL + x, y0 + r * CELL + y))
    return on


def image_8bit(colour, digit):
    pal = [0] * 256
    pal[1], pal[2] = colour, WHITE
    on = digit_mask(digit, IMG_W, IMG_H)
    px = bytes(2 if (x, y) in on else 1 for y in range(IMG_H) for x in range(IMG_W))
    return struct.pack("<II", IMG_W, IMG_H) + struct.pack("<256H", *pal) + px


def image_4bit(w, h):
    """Texture 7: 16 colours, a four-colour checker of 8-pixel squares."""
    pal = [0] * 256
    pal[0:4] = [0x001F, 0x03E0, 0x7C00, 0x7FFF]
    px = bytearray()
    for y in range(h):
        for x in range(0, w, 2):
            a = ((x // 8) + (y // 8)) % 4
            b = (((x + 1) // 8) + (y // 8)) % 4
            px.append(a | b << 4)
    return struct.pack("<II", w, h) + struct.pack("<256H", *pal) + bytes(px)


def stage_mesh(stage):
    """Two parts sized for the reset view (5000 units away): a cube of
    textures 1 and 2 (alternate sides) and a tetrahedron of texture 3; slots
    in the file are one lower (the placement raises them). The tetrahedron is
    turned a sixteenth of a turn about Y and lifted 200 units by its record.
    Texture coordinates span the digit."""
    def face(a, b, c, slot):
        return struct.pack("<4HBB6B", a, b, c, 0, slot, 0, 8, 4, 56, 4, 32, 28)

    cx, s = -1200 - 200 * stage, 800
    cube_v = [mesh_models.vec(cx + x, y, z) for z in (-s, s) for y in (-s, s) for x in (-s, s)]
    quads = ((0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3))
    cube_f = []
    for n, (a, b, c, d) in enumerate(quads):
        slot = 0 if n % 2 == 0 else 1
        cube_f += [face(a, c, b, slot), face(a, d, c, slot)]
    t, tx = 900, 1600
    tet_v = [mesh_models.vec(tx, -t, 0), mesh_models.vec(tx - t, t, -t), mesh_models.vec(tx + t, t, -t),
             mesh_models.vec(tx, t, t)]
    tet_f = [face(0, 1, 2, 2), face(0, 2, 3, 2), face(0, 3, 1, 2), face(1, 3, 2, 2)]
    parts = ((cube_v, cube_f), (tet_v, tet_f))
    head = bytearray(0x20C)
    struct.pack_into("<Ii", head, 0, 0, len(parts))
    recs = bytearray(b"".join(mesh_models.record(v, f) for v, f in parts))
    recs[0x6C + 1] = 8
    struct.pack_into("<3h", recs, 0x6C + 8, 0, -200, 0)
    arrays = b"".join(b"".join(v) + b"".join(f) for v, f in parts)
    return bytes(head) + bytes(recs) + arrays


def tone(period, blocks):
    """A sample: a 48-byte header, then SPU ADPCM blocks (filter 0, shift 2)
    of a square wave of the given period in samples; the last block ends it."""
    data = bytearray()
    n = 0
    for b in range(blocks):
        flags = 1 if b == blocks - 1 else 0
        nib = []
        for _ in range(28):
            nib.append(0x7 if (n // (period // 2)) % 2 == 0 else 0x9)
            n += 1
        data += bytes([0x02, flags]) + bytes(nib[i] | nib[i + 1] << 4 for i in range(0, 28, 2))
    head = b"zendrel tone".ljust(48, b"\0")
    return head + bytes(data)


def sound_bank():
    """0x1000 bytes not read, 64 entries (offset, size), then the samples."""
    samples = {2: tone(28, 6), 9: tone(14, 4)}
    head = bytearray(0x1200)
    body = bytearray()
    for sid, smp in sorted(samples.items()):
        struct.pack_into("<II", head, 0x1000 + 8 * sid, 0x1200 + len(body), len(smp))
        body += smp
    return bytes(head) + bytes(body)


def stage_images(stage):
    return [(f"S{stage:02d}_{t}.IMG", image_8bit(TEX_COLOUR[t], str(stage))) for t in (1, 2, 3, 4)]


# The image screen's file: the loop formats "%s%s.PIC" with the game-state
# record's two name fields, the CD prefix "GAM" and the second suffix "01".
IMAGE_SCREEN_NAME = "GAM01.PIC"
PIC_W, PIC_H = 368, 240


def rgb15(r, g, b):
    return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10


# Eight bars of a test card, left to right.
BARS = [(255, 255, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0), (255, 0, 255), (255, 0, 0), (0, 0, 255),
        (64, 64, 64)]


def image_screen_pixel(x, y):
    """A test card: a 4-pixel white frame; inside it eight colour bars 46
    pixels wide over the top 160 lines, and below them a grey ramp that
    brightens from left to right."""
    if x < 4 or y < 4 or x >= PIC_W - 4 or y >= PIC_H - 4:
        return 0x7FFF
    if y < 160:
        return rgb15(*BARS[x // 46])
    g = x * 31 // (PIC_W - 1)
    return g | g << 5 | g << 10


def image_screen():
    """The picture as a TIM file: id word 0x10, flags 2 (16-bit, no colour
    table), then the image block (its size, VRAM x 0, y 0, width, height,
    the pixels row by row)."""
    pixels = b"".join(struct.pack("<H", image_screen_pixel(x, y)) for y in range(PIC_H) for x in range(PIC_W))
    return struct.pack("<II", 0x10, 2) + struct.pack("<IHHHH", 12 + len(pixels), 0, 0, PIC_W, PIC_H) + pixels


# Letters, digits and the punctuation the title and the ranking draw, 5 x 7
# dots a character (rows top to bottom, "#" a dot).
FONT_5X7 = {
    "A": (".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "B": ("####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."),
    "C": (".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."),
    "D": ("####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."),
    "E": ("#####", "#....", "#....", "####.", "#....", "#....", "#####"),
    "F": ("#####", "#....", "#....", "####.", "#....", "#....", "#...."),
    "G": (".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"),
    "H": ("#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "I": (".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."),
    "J": ("..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."),
    "K": ("#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"),
    "L": ("#....", "#....", "#....", "#....", "#....", "#....", "#####"),
    "M": ("#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"),
    "N": ("#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"),
    "O": (".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."),
    "P": ("####.", "#...#", "#...#", "####.", "#....", "#....", "#...."),
    "Q": (".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"),
    "R": ("####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"),
    "S": (".####", "#....", "#....", ".###.", "....#", "....#", "####."),
    "T": ("#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."),
    "U": ("#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."),
    "V": ("#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."),
    "W": ("#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."),
    "X": ("#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"),
    "Y": ("#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."),
    "Z": ("#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"),
    "0": (".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."),
    "1": ("..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."),
    "2": (".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"),
    "3": ("#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."),
    "4": ("...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."),
    "5": ("#####", "#....", "####.", "....#", "....#", "#...#", ".###."),
    "6": ("..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."),
    "7": ("#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."),
    "8": (".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."),
    "9": (".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."),
    ".": (".....", ".....", ".....", ".....", ".....", ".##..", ".##.."),
    "-": (".....", ".....", ".....", "#####", ".....", ".....", "....."),
    ":": (".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."),
    "!": ("..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."),
    "?": (".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."),
    "/": ("....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."),
    "'": ("..#..", "..#..", ".#...", ".....", ".....", ".....", "....."),
    " ": (".....",) * 7,
}

def glyph_widths():
    """FRONT.DAT's 256 width bytes: the text drawer advances by half of a
    character's byte, so the drawn characters step 12 texels (their 10 dots
    and a gap) and a space 8; the other codes keep widths of 4-8."""
    return bytes(24 if chr(i) in FONT_5X7 and chr(i) != " " else 16 if i == 0x20 else 4 + (i * 7) % 5
                 for i in range(256))


FILES = []
for n in (1, 2, 3):
    FILES.append((f"S{n:02d}.MSH", stage_mesh(n)))
    FILES += stage_images(n)
FILES += [
    ("SET.BNK", mesh_models.PART_BANK),
    ("FRONT.DAT", glyph_widths()),
    ("TEX7.IMG", image_4bit(32, 16)),
    ("SOUND.BNK", sound_bank()),
]

# The names the game itself asks for: on the road the game-state record's
# first and second name fields read "GAM" and "01" (the name parts of the
# drawing room's data), and the renderer's data-name prefix and suffix point
# at them, so the stage load asks for "GAMS01.MSH01" and "GAMS01_2.IMG01",
# the model set load for "GAMSET.BNK01" and the front end for
# "GAMFRONT.DAT01". The files above keep their bare names (the tests of the
# routines read them with empty name fields); these entries are the same
# files under the game's names, which the prepared file lists after all of
# its earlier entries.
GAME_NAME_PREFIX, GAME_NAME_SUFFIX = "GAM", "01"
GAME_NAMED = [(GAME_NAME_PREFIX + name + GAME_NAME_SUFFIX, data) for name, data in FILES if name != "SOUND.BNK"]
