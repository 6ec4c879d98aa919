"""The stand-in's model data files, in the layouts the 3D renderer's loaders
read: a part bank of eight small parts, a three-part scene mesh, a slot table
of one jointed model, a slot table of data blocks and a single part-record
file. Every face's texture coordinates lie inside one 32-pixel band of a
band texture (band b: u 32b..32b+31), so each part shows in its band's colour."""
import struct

BAND = 32


def vec(x, y, z, w=0):
    return struct.pack("<4h", x, y, z, w)


def face(a, b, c, band, flags=0, tex=0):
    u0 = BAND * band
    return struct.pack("<4HBB6B", a, b, c, flags, tex, 0, u0 + 4, 4, u0 + 27, 4, u0 + 16, 27)


def record(vertices, faces, flags=0):
    """A 108-byte part record; the loader writes the two address words."""
    r = bytearray(0x6C)
    struct.pack_into("<iIiI", r, 0x40, len(faces), 0, len(vertices), 0)
    struct.pack_into("<I", r, 0x54, flags)
    return bytes(r)


def cube(s, band, cx=0, cy=0, cz=0):
    v = [vec(cx + x, cy + y, cz + z) for z in (-s, s) for y in (-s, s) for x in (-s, s)]
    quads = ((0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3))
    f = []
    for a, b, c, d in quads:  # counter-clockwise on the screen seen from outside
        f += [face(a, c, b, band), face(a, d, c, band)]
    return v, f


def tetra(s, band, cx=0, cy=0, cz=0):
    v = [vec(cx, cy - s, cz), vec(cx - s, cy + s, cz - s), vec(cx + s, cy + s, cz - s), vec(cx, cy + s, cz + s)]
    f = [face(0, 1, 2, band), face(0, 2, 3, band), face(0, 3, 1, band), face(1, 3, 2, band)]
    return v, f


def part_bytes(vf, flags=0):
    v, f = vf
    return record(v, f, flags) + b"".join(v) + b"".join(f)


def slot_table(blocks):
    """0x1000 bytes not read, 64 offsets, then the blocks (word-aligned)."""
    head = bytearray(0x1100)
    body = bytearray()
    for i, b in enumerate(blocks):
        if b is None:
            continue
        struct.pack_into("<I", head, 0x1000 + 4 * i, 0x1100 + len(body))
        body += b
        body += bytes(-len(body) % 4)
    return bytes(head) + bytes(body)


# Part bank: parts 0-7, cubes (even) and tetrahedra (odd) in bands 0-7; part
# 3 carries record flag bit 1.
PART_BANK = slot_table([part_bytes(cube(20, k) if k % 2 == 0 else tetra(24, k), 2 if k == 3 else 0)
                        for k in range(8)])


def scene_mesh():
    """Header (0x20C bytes), three records, then each part's arrays. Part 0:
    record flag bit 0 (fixed far slot, subdivided), a wide back square; part
    1: flag bit 1, a cube on the left; part 2: a tetrahedron on the right
    with one double-sided face seen from behind."""
    back = ([vec(-150, -100, 200), vec(150, -100, 200), vec(150, 100, 200), vec(-150, 100, 200)],
            [face(0, 2, 1, 4), face(0, 3, 2, 4)])
    left = cube(40, 1, -90, 0, 0)
    v, f = tetra(45, 2, 90, 0, 0)
    f.append(face(1, 2, 3, 6, flags=2))  # clockwise on the screen, drawn as double-sided
    parts = ((back, 1), (left, 2), ((v, f), 0))
    head = bytearray(0x20C)
    struct.pack_into("<Ii", head, 0, 0, len(parts))
    recs = b"".join(record(vf[0], vf[1], fl) for vf, fl in parts)
    arrays = b"".join(b"".join(vf[0]) + b"".join(vf[1]) for vf, _ in parts)
    return bytes(head) + recs + arrays


def jointed_model():
    """Joint header (0x518 bytes): groups 0 and 2 filled (a square of 4
    vertices, a triangle of 3), one face list indexing both in group order."""
    m = bytearray(0x518)
    g0 = [vec(-30, -30, 0), vec(30, -30, 0), vec(30, 30, 0), vec(-30, 30, 0)]
    g2 = [vec(-20, 40, 0), vec(20, 40, 0), vec(0, 80, 0)]
    faces = [face(0, 1, 2, 3), face(0, 2, 3, 3), face(4, 5, 6, 5)]
    struct.pack_into("<i", m, 0x410, len(g0))
    struct.pack_into("<i", m, 0x410 + 24, len(g2))
    struct.pack_into("<i", m, 0x500, len(faces))
    for k in range(20):
        struct.pack_into("<3h", m, 0x34 * k, 0, 10 * k, 0)  # joint offsets
    struct.pack_into("<4h", m, 0x510, 0, 0, 300, 0)          # root position
    return bytes(m) + b"".join(g0) + b"".join(g2) + b"".join(faces)


def data_block(text):
    return bytes(8) + text


FILES = [
    ("PARTS.BNK", PART_BANK),
    ("SCENE.MSH", scene_mesh()),
    ("JOINTS.TBL", slot_table([jointed_model()])),
    ("BLOCKS.TBL", slot_table([data_block(b"zendrel block 0\0"), None, data_block(b"zendrel block 2\0")])),
    ("PART.REC", part_bytes(cube(25, 5))),
]
