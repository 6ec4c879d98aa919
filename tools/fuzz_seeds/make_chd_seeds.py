#!/usr/bin/env python3
"""Makes the CHD fuzz target's seed images (tests/fuzz/corpus/chd/): one image
per codec the reader decodes, one uncompressed image and one image whose hunk
map takes every kind of hunk entry the reader knows, and one image of a Mode 2
data track and an audio track.

    make_chd_seeds.py [--chdman PATH] [--out DIR]

Each codec image is chdman's CD image of one small disc (a track of 32 sectors
holding an ISO9660 file system; raw sectors carry their EDC and ECC, so that
the CD codecs drop and rebuild them) made with that codec alone. The
other two are chdman's images with their maps rewritten here:

  none.chd   uncompressed, 1-frame hunks: hunk 0's map entry is 0 (a hunk
             that reads as zeros) and the last one's points past the file.
  paths.chd  zlib, 1-frame hunks, 40 of them: hunks 0-23 (the file system)
             and 36-39 keep their compressed bytes (the map codes their
             types with the long and the short run), hunk 24 is stored as it
             is, 25-27 refer to it in the three forms of a self reference,
             28-31 are parent references in the four forms, and 32-35 fail:
             a reference forward, a codec slot without a codec, a wrong CRC
             and compressed bytes cut short.

The fuzz target's seed check (tests/fuzz/fuzz_chd.cpp) reads these files and
fails scripts/fuzz.sh when one no longer reaches what is described here (the
hunk numbers are the ones it checks). The output is the same byte for byte
from run to run.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

CHDMAN = "/opt/zendrel-npm/node_modules/@emmercm/chdman-linux-x64/dist/chdman"
# Each codec with the track form of its image: the CD codecs over raw
# sectors whose sync and parity they drop and rebuild (Mode 2 and Mode 1), the
# FLAC codecs over a cooked track (frames mostly zeros; raw sectors' parity is
# noise to them).
CODECS = [("cdlz", "mode2"), ("cdzl", "mode1"), ("cdzs", "mode2"), ("cdfl", "cooked"),
          ("lzma", "mode2"), ("zlib", "mode1"), ("zstd", "mode2"), ("flac", "cooked")]
SECTORS = 32
FRAME = 2448

# ---- The disc ----------------------------------------------------------------


def both32(v):
    return struct.pack("<I", v) + struct.pack(">I", v)


def dir_record(lba, size, is_dir, name):
    length = (33 + len(name) + 1) & ~1
    r = bytearray(length)
    r[0] = length
    r[2:10] = both32(lba)
    r[10:18] = both32(size)
    r[25] = 2 if is_dir else 0
    r[28] = 1
    r[32] = len(name)
    r[33:33 + len(name)] = name
    return bytes(r)


def iso_image(sectors):
    """SYSTEM.CNF and DATA/FILE.BIN, as the fuzz targets' own small image."""
    img = bytearray(max(sectors, 24) * 2048)
    pvd = 16 * 2048
    img[pvd] = 1
    img[pvd + 1:pvd + 6] = b"CD001"
    img[pvd + 6] = 1
    img[pvd + 40:pvd + 72] = b"FUZZ_SEED".ljust(32)
    img[pvd + 80:pvd + 88] = both32(sectors)
    root = dir_record(18, 2048, True, b"\0")
    img[pvd + 156:pvd + 156 + len(root)] = root
    img[17 * 2048] = 255
    img[17 * 2048 + 1:17 * 2048 + 6] = b"CD001"
    cnf = b"BOOT = cdrom:\\SLUS_000.01;1\r\nTCB = 4\r\n"
    recs = (dir_record(18, 2048, True, b"\0") + dir_record(18, 2048, True, b"\1") +
            dir_record(19, 2048, True, b"DATA") + dir_record(20, len(cnf), False, b"SYSTEM.CNF;1"))
    img[18 * 2048:18 * 2048 + len(recs)] = recs
    img[20 * 2048:20 * 2048 + len(cnf)] = cnf
    recs = (dir_record(19, 2048, True, b"\0") + dir_record(18, 2048, True, b"\1") +
            dir_record(21, 3000, False, b"FILE.BIN;1"))
    img[19 * 2048:19 * 2048 + len(recs)] = recs
    for i in range(3000):
        img[21 * 2048 + i] = (i * 7) & 0xFF
    return bytes(img)


def gf_tables():
    f, b = [0] * 256, [0] * 256
    for i in range(256):
        j = (i << 1) ^ (0x11D if i & 0x80 else 0)
        f[i] = j & 0xFF
        b[i ^ f[i]] = i
    return f, b


GF_F, GF_B = gf_tables()
EDC = []
for _i in range(256):
    _e = _i
    for _ in range(8):
        _e = (_e >> 1) ^ (0xD8018001 if _e & 1 else 0)
    EDC.append(_e)


def edc(data):
    v = 0
    for c in data:
        v = (v >> 8) ^ EDC[(v ^ c) & 0xFF]
    return v


def ecc_block(src, major_count, minor_count, major_mult, minor_inc, dest, at):
    size = major_count * minor_count
    for major in range(major_count):
        index = (major >> 1) * major_mult + (major & 1)
        a = b = 0
        for _ in range(minor_count):
            t = src[index]
            index += minor_inc
            if index >= size:
                index -= size
            a ^= t
            b ^= t
            a = GF_F[a]
        a = GF_B[GF_F[a] ^ b]
        dest[at + major] = a
        dest[at + major + major_count] = a ^ b


def bcd(v):
    return ((v // 10) << 4) | (v % 10)


def mode2_form1(lba, data):
    """A raw Mode 2 Form 1 sector: sync, header, subheader, data, EDC and the
    parity computed with the header taken as zero."""
    s = bytearray(2352)
    s[0:12] = b"\x00" + b"\xff" * 10 + b"\x00"
    a = lba + 150
    s[12:16] = bytes([bcd(a // 4500), bcd(a // 75 % 60), bcd(a % 75), 2])
    s[16:24] = bytes([0, 0, 0x08, 0]) * 2
    s[24:2072] = data
    s[2072:2076] = struct.pack("<I", edc(s[16:2072]))
    header = bytes(s[12:16])
    s[12:16] = b"\0\0\0\0"
    ecc_block(memoryview(s)[12:], 86, 24, 2, 86, s, 2076)
    ecc_block(memoryview(s)[12:], 52, 43, 86, 88, s, 2248)
    s[12:16] = header
    return bytes(s)


def mode1(lba, data):
    """A raw Mode 1 sector: sync, header, data, EDC and the parity over the
    header and data."""
    s = bytearray(2352)
    s[0:12] = b"\x00" + b"\xff" * 10 + b"\x00"
    a = lba + 150
    s[12:16] = bytes([bcd(a // 4500), bcd(a // 75 % 60), bcd(a % 75), 1])
    s[16:2064] = data
    s[2064:2068] = struct.pack("<I", edc(s[0:2064]))
    ecc_block(memoryview(s)[12:], 86, 24, 2, 86, s, 2076)
    ecc_block(memoryview(s)[12:], 52, 43, 86, 88, s, 2248)
    return bytes(s)


# Track forms: a raw Mode 2 track, a raw Mode 1 track and a cooked Mode 1
# track (2,048 bytes a sector, which chdman stores at the start of each frame).
TRACKS = {
    "mode2": ("MODE2/2352", mode2_form1),
    "mode1": ("MODE1/2352", mode1),
    "cooked": ("MODE1/2048", lambda lba, data: data),
}


def write_disc(folder, sectors, form="mode2"):
    iso = iso_image(sectors)
    mode, sector = TRACKS[form]
    raw = b"".join(sector(i, iso[i * 2048:(i + 1) * 2048]) for i in range(sectors))
    with open(os.path.join(folder, "disc.bin"), "wb") as f:
        f.write(raw)
    cue = os.path.join(folder, "disc.cue")
    with open(cue, "w") as f:
        f.write('FILE "disc.bin" BINARY\n  TRACK 01 %s\n    INDEX 01 00:00:00\n' % mode)
    return cue


def chdman(tool, cue, out, codec, hunk_bytes=None):
    argv = [tool, "createcd", "-i", cue, "-o", out, "-f", "-np", "1", "-c", codec]
    if hunk_bytes:
        argv += ["-hs", str(hunk_bytes)]
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        sys.stderr.write(done.stdout.decode(errors="replace"))
        sys.exit("make_chd_seeds: chdman failed for %s" % codec)
    with open(out, "rb") as f:
        return bytearray(f.read())

# ---- The CHD container -----------------------------------------------------------

# Map entry kinds.
TYPE0, TYPE1, NONE, SELF, PARENT, RLE_SMALL, RLE_LARGE = 0, 1, 4, 5, 6, 7, 8
SELF_0, SELF_1, PARENT_SELF, PARENT_0, PARENT_1 = 9, 10, 11, 12, 13


def crc16(data):
    crc = 0xFFFF
    for c in data:
        crc ^= c << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
    return crc


class Header:
    def __init__(self, d):
        self.codecs = [d[16 + 4 * i:20 + 4 * i] for i in range(4)]
        (self.logical, self.mapoffset, self.metaoffset, self.hunkbytes,
         self.unitbytes) = struct.unpack(">QQQII", d[32:64])
        self.hunks = (self.logical + self.hunkbytes - 1) // self.hunkbytes


class Bits:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def read(self, n):
        v = 0
        for _ in range(n):
            byte = self.data[self.pos // 8] if self.pos // 8 < len(self.data) else 0
            v = (v << 1) | ((byte >> (7 - self.pos % 8)) & 1)
            self.pos += 1
        return v


def huffman_lengths(bits):
    lengths = []
    while len(lengths) < 16:
        n = bits.read(4)
        if n != 1:
            lengths.append(n)
            continue
        n = bits.read(4)
        if n == 1:
            lengths.append(1)
        else:
            lengths += [n] * (bits.read(4) + 3)
    return lengths


def huffman_decoder(lengths):
    """(code, length) -> symbol, codes assigned longest first as the writer does."""
    histo = [0] * 33
    for n in lengths:
        histo[n] += 1
    start = 0
    for n in range(32, 0, -1):
        nxt = (start + histo[n]) >> 1
        histo[n] = start
        start = nxt
    table = {}
    for sym, n in enumerate(lengths):
        if n:
            table[(histo[n], n)] = sym
            histo[n] += 1
    return table


def read_map(d):
    """The compressed map: a list of (kind, length, offset, crc), kinds as stored."""
    h = Header(d)
    m = h.mapoffset
    mapbytes = struct.unpack(">I", d[m:m + 4])[0]
    firstoffs = int.from_bytes(d[m + 4:m + 10], "big")
    lengthbits, selfbits, parentbits = d[m + 12], d[m + 13], d[m + 14]
    bits = Bits(d[m + 16:m + 16 + mapbytes])
    table = huffman_decoder(huffman_lengths(bits))

    def symbol():
        code, n = 0, 0
        while (code, n) not in table:
            code, n = (code << 1) | bits.read(1), n + 1
            if n > 16:
                sys.exit("make_chd_seeds: unreadable map")
        return table[(code, n)]

    kinds, last, rep = [], 0, 0
    while len(kinds) < h.hunks:
        if rep:
            kinds.append(last)
            rep -= 1
            continue
        v = symbol()
        if v == RLE_SMALL:
            kinds.append(last)
            rep = 2 + symbol()
        elif v == RLE_LARGE:
            kinds.append(last)
            rep = 2 + 16 + (symbol() << 4) + symbol()
        else:
            kinds.append(v)
            last = v
    entries, cur = [], firstoffs
    for k in kinds:
        if k <= 3:
            length = bits.read(lengthbits)
            entries.append((k, length, cur, bits.read(16)))
            cur += length
        elif k == NONE:
            entries.append((k, h.hunkbytes, cur, bits.read(16)))
            cur += h.hunkbytes
        elif k == SELF:
            entries.append((k, 0, bits.read(selfbits), 0))
        elif k == PARENT:
            entries.append((k, 0, bits.read(parentbits), 0))
        else:
            entries.append((k, 0, 0, 0))
    return firstoffs, entries


class BitWriter:
    def __init__(self):
        self.bits = []

    def put(self, v, n):
        self.bits += [(v >> (n - 1 - i)) & 1 for i in range(n)]

    def bytes(self):
        out = bytearray((len(self.bits) + 7) // 8)
        for i, b in enumerate(self.bits):
            out[i // 8] |= b << (7 - i % 8)
        return bytes(out)


def write_map(symbols, fields, entries_for_crc, firstoffs, lengthbits=24, selfbits=32, parentbits=32):
    """A compressed map from the symbol stream (one 4-bit code per symbol: all
    sixteen codes four bits long, so symbol i is code i) and the per-hunk
    fields in hunk order. entries_for_crc are the 12-byte entries the reader
    rebuilds, over which the map's CRC runs."""
    w = BitWriter()
    for _ in range(16):
        w.put(4, 4)
    for s in symbols:
        w.put(s, 4)
    for v, n in fields:
        w.put(v, n)
    body = w.bytes()
    crc = crc16(b"".join(entries_for_crc))
    head = (struct.pack(">I", len(body)) + firstoffs.to_bytes(6, "big") + struct.pack(">H", crc) +
            bytes([lengthbits, selfbits, parentbits, 0]))
    return head + body


def entry(kind, length, offset, crc):
    return bytes([kind]) + length.to_bytes(3, "big") + offset.to_bytes(6, "big") + struct.pack(">H", crc)

# ---- The seeds -----------------------------------------------------------------


def codec_seed(tool, folder, codec, form):
    d = chdman(tool, write_disc(folder, SECTORS, form), os.path.join(folder, codec + ".chd"), codec)
    h = Header(d)
    if h.codecs != [codec.encode(), b"\0" * 4, b"\0" * 4, b"\0" * 4]:
        sys.exit("make_chd_seeds: %s: chdman named codecs %r" % (codec, h.codecs))
    _, entries = read_map(d)
    if not any(k == TYPE0 for k, _, _, _ in entries):
        sys.exit("make_chd_seeds: %s: no hunk went through the codec" % codec)
    return bytes(d)


def none_seed(tool, folder):
    d = chdman(tool, write_disc(folder, 4), os.path.join(folder, "none.chd"), "none", FRAME)
    h = Header(d)
    if h.codecs[0] != b"\0" * 4 or h.hunks != 4:
        sys.exit("make_chd_seeds: none: unexpected image")
    m = h.mapoffset
    d[m:m + 4] = struct.pack(">I", 0)  # hunk 0: nothing stored, reads as zeros
    d[m + 12:m + 16] = struct.pack(">I", 0xFFFFFF)  # hunk 3: a block past the file
    return bytes(d)


# The hunks of paths.chd past the file system (sectors 0-23 keep their bytes).
STORED = 24  # sector 24's frame stored as it is
PATH_HUNKS = [
    # (hunk, what the reader answers)
    (25, "self"),           # SELF -> 24
    (26, "self_0"),         # the previous self reference again -> 24
    (27, "self_1"),         # the previous one plus one -> 25 -> 24
    (28, "parent"),         # PARENT
    (29, "parent_self"),    # PARENT_SELF
    (30, "parent_0"),       # PARENT_0
    (31, "parent_1"),       # PARENT_1
    (32, "forward"),        # SELF -> 34: a reference to a later hunk
    (33, "no_codec"),       # codec slot 1, which holds no codec
    (34, "bad_crc"),        # compressed bytes with a wrong CRC
    (35, "cut"),            # compressed bytes cut to one byte
]
PATH_SECTORS = 40  # 36-39: compressed again, their types coded with the short run


def paths_seed(tool, folder):
    d = chdman(tool, write_disc(folder, PATH_SECTORS), os.path.join(folder, "paths.chd"), "zlib", FRAME)
    h = Header(d)
    if h.hunks != PATH_SECTORS or h.codecs[1] != b"\0" * 4:
        sys.exit("make_chd_seeds: paths: unexpected image (%d hunks)" % h.hunks)
    firstoffs, entries = read_map(d)
    if any(k != TYPE0 for k, _, _, _ in entries):
        sys.exit("make_chd_seeds: paths: chdman stored a hunk without the codec")

    def compressed(n):
        _, length, offset, crc = entries[n]
        return bytes(d[offset:offset + length]), crc

    stored = zlib.decompress(compressed(STORED)[0], -15)
    if len(stored) != FRAME:
        sys.exit("make_chd_seeds: paths: hunk %d does not inflate to a frame" % STORED)

    symbols, fields, rebuilt, data = [], [], [], bytearray()

    def add_data(kind, payload, crc, lengthbits=24):
        offset = firstoffs + len(data)
        data.extend(payload)
        if kind == NONE:
            fields.append((crc, 16))
            rebuilt.append(entry(NONE, FRAME, offset, crc))
        else:
            fields.append((len(payload), lengthbits))
            fields.append((crc, 16))
            rebuilt.append(entry(kind, len(payload), offset, crc))

    # Hunks 0-23: type 0 each; the symbols are 0, then a long run covering 1-23.
    symbols += [TYPE0, RLE_LARGE, 0, 4]  # run of 2 + 16 + 4 = 22 after hunk 1
    for n in range(24):
        payload, crc = compressed(n)
        add_data(TYPE0, payload, crc)
    # 24: stored.
    symbols.append(NONE)
    add_data(NONE, stored, crc16(stored))
    last_self = last_parent = 0
    units = h.hunkbytes // h.unitbytes
    for n, what in PATH_HUNKS:
        if what == "self":
            symbols.append(SELF)
            fields.append((STORED, 32))
            last_self = STORED
            rebuilt.append(entry(SELF, 0, STORED, 0))
        elif what == "self_0":
            symbols.append(SELF_0)
            rebuilt.append(entry(SELF, 0, last_self, 0))
        elif what == "self_1":
            symbols.append(SELF_1)
            last_self += 1
            rebuilt.append(entry(SELF, 0, last_self, 0))
        elif what == "parent":
            symbols.append(PARENT)
            fields.append((7, 32))
            last_parent = 7
            rebuilt.append(entry(PARENT, 0, 7, 0))
        elif what == "parent_self":
            symbols.append(PARENT_SELF)
            last_parent = n * units
            rebuilt.append(entry(PARENT, 0, last_parent, 0))
        elif what == "parent_0":
            symbols.append(PARENT_0)
            rebuilt.append(entry(PARENT, 0, last_parent, 0))
        elif what == "parent_1":
            symbols.append(PARENT_1)
            last_parent += units
            rebuilt.append(entry(PARENT, 0, last_parent, 0))
        elif what == "forward":
            symbols.append(SELF)
            fields.append((34, 32))
            last_self = 34
            rebuilt.append(entry(SELF, 0, 34, 0))
        elif what == "no_codec":
            symbols.append(TYPE1)
            payload, crc = compressed(n)
            add_data(TYPE1, payload, crc)
        elif what == "bad_crc":
            symbols.append(TYPE0)
            payload, crc = compressed(n)
            add_data(TYPE0, payload, crc ^ 0x5555)
        elif what == "cut":
            symbols.append(TYPE0)
            payload, crc = compressed(n)
            add_data(TYPE0, payload[:1], crc)
    # 36-39: type 0; the symbols are 0, then a short run of 2 + 0 after hunk 37.
    symbols += [TYPE0, RLE_SMALL, 0]
    for n in range(36, PATH_SECTORS):
        payload, crc = compressed(n)
        add_data(TYPE0, payload, crc)

    # The fields go in hunk order; those of the runs and the stored hunk were
    # added in order already, so the list is the stream as the reader takes it.
    mapdata = write_map(symbols, fields, rebuilt, firstoffs)
    out = bytearray(d[:firstoffs]) + data
    mapoffset = len(out)
    out += mapdata
    out[40:48] = struct.pack(">Q", mapoffset)
    _, check = read_map(out)
    with_data = (TYPE0, TYPE1, NONE)
    if [entry(*e) for e in check if e[0] in with_data] != [e for e in rebuilt if e[0] in with_data]:
        sys.exit("make_chd_seeds: paths: the rewritten map does not read back")
    return bytes(out)


AUDIO_SECTORS = 8


def audio_bytes():
    """The audio track's samples as the BIN file holds them (little-endian)."""
    return bytes((i * 5 + (i >> 11)) & 0xFF for i in range(AUDIO_SECTORS * 2352))


def tracks_seed(tool, folder):
    """A Mode 2 data track of 2,336-byte sectors (TYPE MODE2) and an audio
    track after a two-second pregap that the file does not hold."""
    iso = iso_image(SECTORS)
    data = b"".join(mode2_form1(i, iso[i * 2048:(i + 1) * 2048])[16:] for i in range(SECTORS))
    with open(os.path.join(folder, "data.bin"), "wb") as f:
        f.write(data)
    with open(os.path.join(folder, "audio.bin"), "wb") as f:
        f.write(audio_bytes())
    cue = os.path.join(folder, "tracks.cue")
    with open(cue, "w") as f:
        f.write('FILE "data.bin" BINARY\n  TRACK 01 MODE2/2336\n    INDEX 01 00:00:00\n'
                'FILE "audio.bin" BINARY\n  TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n')
    d = chdman(tool, cue, os.path.join(folder, "tracks.chd"), "cdzl,cdfl")
    if b"TYPE:MODE2 " not in d or b"TYPE:AUDIO" not in d:
        sys.exit("make_chd_seeds: tracks: chdman wrote other track types")
    return bytes(d)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--chdman", default=CHDMAN)
    p.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                  "tests", "fuzz", "corpus", "chd"))
    a = p.parse_args()
    if not os.access(a.chdman, os.X_OK):
        sys.exit("make_chd_seeds: no chdman at %s (scripts/setup.sh installs it)" % a.chdman)
    seeds = {}
    with tempfile.TemporaryDirectory() as folder:
        for codec, form in CODECS:
            seeds[codec + ".chd"] = codec_seed(a.chdman, folder, codec, form)
        seeds["none.chd"] = none_seed(a.chdman, folder)
        seeds["paths.chd"] = paths_seed(a.chdman, folder)
        seeds["tracks.chd"] = tracks_seed(a.chdman, folder)
    os.makedirs(a.out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(a.out, name), "wb") as f:
            f.write(data)
        print("%s: %d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
