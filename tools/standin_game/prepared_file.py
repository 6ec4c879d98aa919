"""The stand-in's prepared data file: a 10640-byte head of 40-byte entries
(28-byte NUL-terminated name, size, offset from the file's start, 32-bit byte
sum of the stored bytes) followed by the data files it lists, each from a
word-aligned offset."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

HEAD_SIZE = 0x2990
ENTRY_SIZE = 40
NAME_SIZE = 28
DIR_NAME = "DATA"
FILE_NAME = "GAME.DAT"

import cd_audio_tex_files  # noqa: E402
import loop_files  # noqa: E402
import mesh_models  # noqa: E402
import stream_file  # noqa: E402
import title_images  # noqa: E402


def pattern(seed, n):
    """Recognisable bytes: each byte depends on its index and the seed."""
    return bytes(((i * 7 + seed) ^ (i >> 8)) & 0xFF for i in range(n))


def adpcm_note(period, blocks):
    """A looping SPU ADPCM note: a square wave of the given period in samples
    (shift 0, filter 0, nibbles +7 and -7), loop start on the first block,
    loop end with repeat on the last."""
    out = bytearray()
    k = 0
    for b in range(blocks):
        flags = 0x04 if b == 0 else 0
        if b == blocks - 1:
            flags |= 0x03
        out += bytes((0x00, flags))
        for _ in range(14):
            lo = 0x7 if (k // (period // 2)) % 2 == 0 else 0x9
            k += 1
            hi = 0x7 if (k // (period // 2)) % 2 == 0 else 0x9
            k += 1
            out.append(lo | hi << 4)
    return bytes(out)


def sound_bank():
    """A two-sound bank: count word 2, then ids 10 and 11, each entry its id,
    its size and a 48-byte header (the id's letter repeated, read by nothing)
    followed by a short looping note, the second an octave above the first."""
    out = bytearray((2).to_bytes(4, "little"))
    for sid, note in ((10, adpcm_note(28, 4)), (11, adpcm_note(14, 4))):
        data = bytes([0x40 + sid]) * 48 + note
        out += sid.to_bytes(4, "little") + len(data).to_bytes(4, "little") + data
    return bytes(out)


# Name and contents of each data file, in file order.
FILES = [
    ("BIG.BIN", pattern(0x31, 9000)),      # more than three sectors, off a sector boundary
    ("SMALL.BIN", pattern(0x52, 300)),
]
# The 3D renderer's model files, after the entries above.
FILES += mesh_models.FILES
# The second executable the launch tests run.
FILES.append((stream_file.EXE2_NAME, stream_file.exe2()))
# The images, font sheets and still picture of the texture routines.
FILES += cd_audio_tex_files.files()
# The sound manager's bank.
FILES.append(("SOUNDS.BNK", sound_bank()))
# The top-level loop's stage, model-set and image files and the sound bank.
FILES += loop_files.FILES
# Images, sound bank and quad mesh of the initialisation and title screen.
FILES += [
    ("GAMIMG0801", title_images.texture8()),
    ("GAMIMG0901", title_images.texture9()),
    ("GAMSOUND01", title_images.sound_bank()),
    ("GAMGLYPH01", title_images.glyphs()),
    ("GAMLEAVE01", title_images.leave_glyphs()),
    ("QUADMESH", title_images.quad_mesh()),
]
# The top-level loop's image screen picture.
FILES.append((loop_files.IMAGE_SCREEN_NAME, loop_files.image_screen()))
# The play screen's font sheet of texture slot 15 with its digit row.
import hud_sheets  # noqa: E402

FILES.append(("GAMFONT01", hud_sheets.font_sheet()))
# The top-level loop's stage, model-set, front-end and texture-7 files under
# the names the game forms on the road ("GAM" + name + "01").
FILES += loop_files.GAME_NAMED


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
        # Every file starts on a word: the CD-path load sends whole sectors
        # by DMA to the byte after the head, and DMA takes the word below.
        body += bytes(-(HEAD_SIZE + len(body)) % 4)
        offset = HEAD_SIZE + len(body)
        for off, v in ((0x1C, len(data)), (0x20, offset), (0x24, sum(data) & 0xFFFFFFFF)):
            head[e + off:e + off + 4] = v.to_bytes(4, "little")
        body += data
    return bytes(head) + bytes(body)
