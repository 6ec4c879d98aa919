#!/usr/bin/env python3
"""Writes draw_init.data, the stand-in executable's data of the game
initialisation, the title screen and the 2D drawing: the name formats, the
default ranking names, the menu texts and labels, the two images held in the
executable (title_images.py) and the untranslated entry words.

    draw_init_data.py > tools/standin_game/draw_init.data
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import title_images  # noqa: E402


def text(addr, s, room):
    raw = s.encode("ascii") + b"\0"
    if len(raw) > room:
        raise ValueError(f"{s!r} does not fit {room} bytes")
    esc = s.replace("\\", "\\\\").replace('"', '\\"')
    return f'text 0x{addr:08X} "{esc}\\0"'


def byte_lines(addr, data):
    for i in range(0, len(data), 16):
        yield f"bytes 0x{addr + i:08X} " + " ".join(str(b) for b in data[i:i + 16])


def main():
    gp = 0x8007B888
    out = ["# Data of the game initialisation, the title screen and the 2D drawing",
           "# (written by draw_init_data.py).", ""]
    out += ["# Data-name parts: the host prefix, the CD prefix, the first suffix (three",
            "# characters, of which the record keeps two), the extra file's name and the",
            "# second suffix.",
            text(gp + 0x10, "HOS", 4), text(gp + 0x14, "GAM", 4), text(gp + 0x18, "DAT", 4),
            text(gp + 0x1C, "%s", 4), text(gp + 0x20, "01", 4),
            "# The extra file's path: with \"GAM\" and \"DA\" it names the prepared file.",
            text(0x8007A6F4, "\\DATA\\%sE.%sT;1", 40), ""]
    out += ["# File names of the resources (prefix, suffix).",
            text(0x8007A71C, "%sIMG10%s", 16), text(0x8007A72C, "%sIMG08%s", 20),
            text(0x8007A740, "%sIMG09%s", 20), text(0x8007A754, "%sSOUND%s", 20)]
    names = ["ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIETT"]
    out += ["# The ten default ranking names."]
    out += [text(0x8007A768 + 8 * i, nm, 8) for i, nm in enumerate(names)]
    out += ["# The title screen's image names and the score format.",
            text(0x8007A7B8, "%sGLYPH%s", 20), text(0x8007A7CC, "%sBACK%s", 20),
            text(0x8007A7E0, "%d", 8), text(0x8007A7E8, "%sLEAVE%s", 12), ""]
    out += ["# The name entry's letters, the menu item texts and their pointers (the",
            "# texts clear of the flash colours at 0x80072420 and of the stage texts),",
            "# the delete and end labels.",
            text(0x800723EC, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0x2C),
            "word 0x80072418 0x80072440 0x8007A7F4",
            text(0x80072440, "START", 12), text(0x8007A7F4, "RANKING", 8),
            text(gp + 0x44, "DEL", 4), text(gp + 0x48, "END", 8), "",
            "# loading_screen_on, loading_target, menu_choice, confirm_armed: 0.",
            f"word 0x{gp + 0x34:08X} 0 0 0 0", ""]
    out += ["# The two words before the sprite bodies without a stub and before the glyph",
            "# string, run by the interpreter: lw v1, 0x18C(gp) (sprite_slot_count);",
            "# lw v0, 0x6C(gp) (sprite_slot_limit).",
            "instr 0x80016FC4 0x8F83018C 0x8F82006C",
            "instr 0x800172A4 0x8F83018C 0x8F82006C",
            "instr 0x80017B40 0x8F83018C 0x8F82006C",
            "# The start of the eight-digit display: t1 = |a2| (sra t0, a2, 31; xor t1,",
            "# a2, t0; subu t1, t1, t0), then t1 x 0x55E63B89 = ceil(2^57 / 10^8) (lui t2;",
            "# ori t2; mult t1, t2).",
            "instr 0x80017414 0x000647C3 0x00C84826 0x01284823 0x3C0A55E6 0x354A3B89 0x012A0018",
            "# The start of the three-digit display: a2 x 0x10624DD3 (lui t2; ori t2;",
            "# mult a2, t2).",
            "instr 0x800178EC 0x3C0A1062 0x354A4DD3 0x00CA0018", ""]
    out += ["# The image of texture 10 held in the executable (16 x 8, 8-bit)."]
    out += list(byte_lines(0x80041B88, title_images.texture10()))
    out += ["# The title backdrop held in the executable (64 x 32, 8-bit)."]
    out += list(byte_lines(0x80061FA0, title_images.backdrop()))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
