"""The stand-in's stream file and second executable.

STREAM.STR: 2,048-byte stream sectors (written as Mode 2 Form 1 sectors on
the disc). Each sector's first 32 bytes are its record header: +0 0x0160,
+2 the channel in bits 10-14, +4 the sector number within its frame, +6 the
frame's sector count, +8 the 32-bit frame number, +12..+31 bytes of its own;
the other 2,016 bytes are a pattern of the sector's index. Frames of 1, 2 and
3 sectors on channel 0, with sectors of channel 1 between them, then sectors
that are no stream sectors.

EXE2.BIN: a PS-X EXE whose text (two 2,048-byte pages at 0x80180000, the
code at the start of the first) writes the marker word 0x4B52414D ("MARK")
to 0x80190000 and returns."""

SECTOR = 2048
STREAM_NAME = "STREAM.STR"
EXE2_NAME = "EXE2.BIN"
EXE2_LOAD = 0x80180000
EXE2_MARKER_AT = 0x80190000
EXE2_MARKER = 0x4B52414D

# (channel, sector number, count, frame number) of each sector, in file
# order; None: a sector that is no stream sector (state halfword 0).
LAYOUT = [
    (0, 0, 1, 1),
    (1, 0, 1, 1),
    (0, 0, 2, 2),
    (0, 1, 2, 2),
    (1, 0, 2, 2),
    (0, 0, 3, 3),
    (1, 1, 2, 2),
    (0, 1, 3, 3),
    (0, 2, 3, 3),
    (1, 0, 1, 3),
    None,
    None,
    None,
    None,
]


def stream_sector(index, entry):
    b = bytearray(((index * 13 + i * 5 + 3) ^ (i >> 7)) & 0xFF for i in range(SECTOR))
    if entry is None:
        b[0:2] = b"\x00\x00"
        return bytes(b)
    channel, number, count, frame = entry
    b[0:2] = (0x0160).to_bytes(2, "little")
    b[2:4] = (channel << 10).to_bytes(2, "little")
    b[4:6] = number.to_bytes(2, "little")
    b[6:8] = count.to_bytes(2, "little")
    b[8:12] = frame.to_bytes(4, "little")
    return bytes(b)


def stream_file():
    return b"".join(stream_sector(i, e) for i, e in enumerate(LAYOUT))


def _words(words):
    return b"".join(w.to_bytes(4, "little") for w in words)


def exe2():
    hi, lo = EXE2_MARKER >> 16, EXE2_MARKER & 0xFFFF
    code = _words([
        0x3C080000 | (EXE2_MARKER_AT >> 16),   # lui  t0, hi(marker address)
        0x3C090000 | hi,                       # lui  t1, hi(marker)
        0x35290000 | lo,                       # ori  t1, t1, lo(marker)
        0xAD090000,                            # sw   t1, 0(t0)
        0x03E00008,                            # jr   ra
        0x00000000,                            # nop
    ])
    text = code + bytes(2 * SECTOR - len(code))
    h = bytearray(SECTOR)
    h[0:8] = b"PS-X EXE"
    for off, v in ((0x10, EXE2_LOAD), (0x18, EXE2_LOAD), (0x1C, len(text))):
        h[off:off + 4] = v.to_bytes(4, "little")
    return bytes(h) + text
