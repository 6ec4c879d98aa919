#!/usr/bin/env python3
"""Writes the boot shell's music data file (bios/shell/shell_music_tables.data).

The intro module, built from the readable tune source (bios/shell/intro_tune.txt):
a four-channel module ("HIT4") at 0x80033B6C whose samples are single-cycle
waveforms encoded to SPU ADPCM by the encoder below; the build refuses a module
that does not fit its slot (0x80033B6C-0x800434E7).

The tables the player indexes, at the shell RAM addresses it reads them from:
period_table (16 finetune rows of 36 periods; row 0 holds the format's periods from
856 down to 113, row f lies f/8 of a semitone higher for f = 1..7 and
(16 - f)/8 lower for f = 8..15) and wave_table (32 bytes, round(255 sin(pi i / 32))).

Usage: gen_shell_music.py <tune.txt> <output.data>
"""
import math
import os
import sys

PERIOD_TABLE = 0x800437D4
WAVE_TABLE = 0x80043C54


# Row 0: the three octaves of the MOD format's periods, C-1 to B-3.
ROW0 = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
        428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
        214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113]


def period_table():
    rows = []
    for f in range(16):
        tune = f if f < 8 else f - 16
        rows.append([int(math.floor(p * 2 ** (-tune / 96) + 0.5)) for p in ROW0])
    return rows


def wave_table():
    return [int(math.floor(255 * math.sin(math.pi * i / 32) + 0.5)) for i in range(32)]


MODULE = 0x80033B6C
MODULE_END = 0x800434E8
NOTES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]
FILTERS = [(0, 0), (60, 0), (115, -52), (98, -55), (122, -60)]


class TuneError(Exception):
    pass


def waveform(kind, n=28):
    if kind == "sine":
        return [math.sin(2 * math.pi * i / n) for i in range(n)]
    if kind == "triangle":
        return [1 - 4 * abs(i / n - 0.5) for i in range(n)]
    if kind == "square":
        return [0.8 if i < n // 2 else -0.8 for i in range(n)]
    raise TuneError("unknown waveform " + kind)


def adpcm_block(samples, prev, flags):
    """One 16-byte SPU ADPCM block of 28 samples: the filter and shift whose
    decoding comes nearest; returns the block and the decoder's history."""
    best = None
    for f, (k0, k1) in enumerate(FILTERS):
        for shift in range(13):
            s1, s2 = prev
            nibbles, err = [], 0
            for x in samples:
                pred = (s1 * k0 + s2 * k1 + 32) >> 6
                nib = max(-8, min(7, int(round((x - pred) * (1 << shift) / 4096.0))))
                out = max(-32768, min(32767, ((nib << 12) >> shift) + pred))
                err += (out - x) ** 2
                nibbles.append(nib & 0xF)
                s2, s1 = s1, out
            if best is None or err < best[0]:
                best = (err, f, shift, nibbles, (s1, s2))
    _, f, shift, nibbles, hist = best
    data = bytes([shift | f << 4, flags]) + bytes(nibbles[i] | nibbles[i + 1] << 4 for i in range(0, 28, 2))
    return data, hist


def adpcm_loop(points, cycles=4):
    """A looped sample: the cycle repeated, loop start on the first block,
    loop end and repeat on the last."""
    pcm = [int(round(p * 24000)) for p in points] * cycles
    out, hist = b"", (0, 0)
    blocks = len(pcm) // 28
    for b in range(blocks):
        flags = (0x04 if b == 0 else 0) | (0x03 if b == blocks - 1 else 0)
        data, hist = adpcm_block(pcm[28 * b:28 * b + 28], hist, flags)
        out += data
    return out


def period_of(name):
    if name == ".":
        return 0
    if len(name) != 3 or name[:2] not in NOTES or name[2] not in "123":
        raise TuneError("unknown note " + name)
    return ROW0[(int(name[2]) - 1) * 12 + NOTES.index(name[:2])]


def build_module(tune_text):
    samples, order, notes = {}, [], {}
    for n, raw in enumerate(tune_text.splitlines(), 1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        try:
            kind = words[0]
            if kind == "sample":
                num, kind_w, vol, fine = int(words[1]), words[3], int(words[4]), int(words[5])
                if not 1 <= num <= 31 or not 0 <= vol <= 64 or not 0 <= fine <= 15:
                    raise TuneError("sample number, volume or finetune out of range")
                samples[num] = (words[2], adpcm_loop(waveform(kind_w)), vol, fine)
            elif kind == "order":
                order = [int(w) for w in words[1:]]
            elif kind == "phrase":
                pat, ch, smp, first, step = (int(w) for w in words[1:6])
                for i, name in enumerate(words[6:]):
                    row = first + i * step
                    if row > 63:
                        raise TuneError("phrase runs past row 63")
                    if name != ".":
                        notes[(pat, row, ch)] = (smp, period_of(name))
            elif kind == "note":
                pat, row, ch = int(words[1]), int(words[2]), int(words[3])
                notes[(pat, row, ch)] = (int(words[5]), period_of(words[4]))
            else:
                raise TuneError("unknown line " + kind)
        except (IndexError, ValueError, TuneError) as e:
            raise TuneError("tune line %d: %s" % (n, e))
    if not order or len(order) > 128:
        raise TuneError("the order needs 1..128 positions")
    patterns = max(order) + 1
    for (pat, row, ch), (smp, _) in notes.items():
        if pat >= patterns or not 0 <= ch < 4 or smp not in samples:
            raise TuneError("note of pattern %d row %d channel %d out of range" % (pat, row, ch))
        if row == 59 and pat in order[1:]:
            raise TuneError("row 59 of positions 1 and on starts no note (the held row)")
    m = bytearray(b"BOOT SHELL INTRO".ljust(20, b"\0"))
    for i in range(1, 32):
        name, data, vol, fine = samples.get(i, ("", b"", 0, 0))
        m += name.encode("ascii")[:22].ljust(22, b"\0")
        m += bytes([len(data) >> 8, len(data) & 0xFF, fine, vol, 0, 0, 0, 1 if data else 0])
    m += bytes([len(order), 0]) + bytes(order).ljust(128, b"\0") + b"HIT4"
    for pat in range(patterns):
        for row in range(64):
            for ch in range(4):
                smp, per = notes.get((pat, row, ch), (0, 0))
                m += bytes([(smp & 0xF0) | (per >> 8), per & 0xFF, (smp & 0x0F) << 4, 0])
    for i in range(1, 32):
        m += samples.get(i, ("", b"", 0, 0))[1]
    if len(m) > MODULE_END - MODULE:
        raise TuneError("the module needs %d bytes; its slot holds %d" % (len(m), MODULE_END - MODULE))
    return bytes(m)


def data_lines(tune_text):
    out = ["# Generated by tools/gen_shell_music/gen_shell_music.py; do not edit.", "",
           "# period_table: 16 finetune rows of 36 periods (halfwords, two to a word)."]
    halves = [p for row in period_table() for p in row]
    words = [halves[i] | halves[i + 1] << 16 for i in range(0, len(halves), 2)]
    for i in range(0, len(words), 6):
        out.append("word 0x%08X %s" % (PERIOD_TABLE + 4 * i, " ".join("0x%08X" % w for w in words[i:i + 6])))
    out += ["", "# wave_table: one half period of the sine waveform on 0..255."]
    w = wave_table()
    for i in range(0, 32, 16):
        out.append("bytes 0x%08X %s" % (WAVE_TABLE + i, " ".join(str(b) for b in w[i:i + 16])))
    module = build_module(tune_text)
    out += ["", "# The intro module (%d bytes), from bios/shell/intro_tune.txt." % len(module)]
    for i in range(0, len(module), 32):
        out.append("bytes 0x%08X %s" % (MODULE + i, " ".join(str(b) for b in module[i:i + 32])))
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[0], encoding="utf-8") as f:
            text = data_lines(f.read())
    except (OSError, TuneError) as e:
        sys.stderr.write("gen_shell_music: %s\n" % e)
        return 1
    tmp = argv[1] + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
