"""The stand-in's prepared data file: a 10640-byte head of 40-byte entries
(28-byte NUL-terminated name, size, offset from the file's start, 32-bit byte
sum of the stored bytes) followed by the data files it lists."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import title_images  # noqa: E402

HEAD_SIZE = 0x2990
ENTRY_SIZE = 40
NAME_SIZE = 28
DIR_NAME = "DATA"
FILE_NAME = "GAME.DAT"


def pattern(seed, n):
    """Recognisable bytes: each byte depends on its index and the seed."""
    return bytes(((i * 7 + seed) ^ (i >> 8)) & 0xFF for i in range(n))


# Name and contents of each data file, in file order.
FILES = [
    ("BIG.BIN", pattern(0x31, 9000)),      # more than three sectors, off a sector boundary
    ("SMALL.BIN", pattern(0x52, 300)),
    # Images, sound bank and quad mesh of the initialisation and title screen.
    ("GAMIMG0801", title_images.texture8()),
    ("GAMIMG0901", title_images.texture9()),
    ("GAMSOUND01", title_images.sound_bank()),
    ("GAMGLYPH01", title_images.glyphs()),
    ("GAMLEAVE01", title_images.leave_glyphs()),
    ("QUADMESH", title_images.quad_mesh()),
]


def build(files=FILES):
    head = bytearray(HEAD_SIZE)
    body = bytearray()
    if len(files) * ENTRY_SIZE > HEAD_SIZE:
        raise ValueError("too many entries for the head")
    for i, (name, data) in enumerate(files):
        raw = name.encode("ascii")
        if len(raw) >= NAME_SIZE:
            raise ValueError(f"name too long: {name}")
        e = i * ENTRY_SIZE
        head[e:e + len(raw)] = raw
        offset = HEAD_SIZE + len(body)
        for off, v in ((0x1C, len(data)), (0x20, offset), (0x24, sum(data) & 0xFFFFFFFF)):
            head[e + off:e + off + 4] = v.to_bytes(4, "little")
        body += data
    return bytes(head) + bytes(body)
