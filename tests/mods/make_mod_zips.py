#!/usr/bin/env python3
"""Writes the mod archives of the install tests into OUTDIR.

Well-formed archives come from zipfile; archives whose headers lie (flags,
checksums, declared sizes) are assembled by `raw_zip`, which writes matching
local and central headers so that only the lie itself is wrong.

Usage: make_mod_zips.py OUTDIR
"""

import io
import os
import struct
import sys
import zipfile
import zlib

MANIFEST = b'format_version = 1\nid = "demo"\nversion = "%s"\nname = "Demo"\n[[target]]\ngame_id = "*"\n'


def manifest(version="1.0.0"):
    return MANIFEST % version.encode()


def write_zip(path, entries, comment=b""):
    """entries: (name, data[, compress_type]) or a ready ZipInfo with data."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.comment = comment
        for e in entries:
            if isinstance(e[0], zipfile.ZipInfo):
                z.writestr(e[0], e[1])
            else:
                z.writestr(zipfile.ZipInfo(e[0]) if len(e) == 2 else e[0], e[1],
                           compress_type=e[2] if len(e) > 2 else zipfile.ZIP_DEFLATED)


def raw_zip(path, entries):
    """entries: dicts with name, data (bytes as stored), method, crc, size,
    flags, attr (external attributes), system (version-made-by high byte)."""
    out = bytearray()
    central = bytearray()
    for e in entries:
        name = e["name"].encode()
        data = e["data"]
        offset = len(out)
        flags, method = e.get("flags", 0), e.get("method", 0)
        crc = e.get("crc", zlib.crc32(data))
        size = e.get("size", len(data))
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0, 0x21, crc, len(data), size, len(name), 0)
        out += name + data
        made_by = (e.get("system", 3) << 8) | 20
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, made_by, 20, flags, method, 0, 0x21, crc, len(data),
                               size, len(name), 0, 0, 0, 0, e.get("attr", 0o100644 << 16), offset)
        central += name
    cd_offset = len(out)
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), cd_offset, 0)
    with open(path, "wb") as f:
        f.write(out)


def deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


class Unseekable(io.RawIOBase):
    """A write-only stream without seek, so zipfile writes data descriptors."""

    def __init__(self, f):
        self.f = f

    def writable(self):
        return True

    def write(self, b):
        return self.f.write(b)


def main(out):
    os.makedirs(out, exist_ok=True)
    j = lambda n: os.path.join(out, n)

    # Accepted archives.
    write_zip(j("good.zip"), [("manifest.toml", manifest()), ("a\\b", b"ab"), ("data/", b"")])
    write_zip(j("comment.zip"), [("manifest.toml", manifest("1.0.1"))], comment=b"c" * 100)
    with open(j("descriptor.zip"), "wb") as f:
        with zipfile.ZipFile(Unseekable(f), "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("manifest.toml", manifest("1.0.2"))
            with z.open("payload.bin", "w") as w:
                w.write(b"descriptor" * 100)

    # Hostile archives.
    for name, entry in [("dotdot", "../x"), ("climb", "a/../../x"), ("drive", "C:/x"), ("abs", "/abs")]:
        write_zip(j(name + ".zip"), [("manifest.toml", manifest()), (entry, b"x")])
    link = zipfile.ZipInfo("link")
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    write_zip(j("link.zip"), [("manifest.toml", manifest()), (link, b"/etc/passwd")])
    raw_zip(j("duplicate.zip"), [{"name": "manifest.toml", "data": manifest()}, {"name": "x", "data": b"1"},
                                 {"name": "x", "data": b"2"}])
    raw_zip(j("normalised_duplicate.zip"), [{"name": "manifest.toml", "data": manifest()},
                                            {"name": "a/b", "data": b"1"}, {"name": "a\\b", "data": b"2"}])
    raw_zip(j("encrypted.zip"), [{"name": "manifest.toml", "data": manifest()},
                                 {"name": "x", "data": b"x" * 12, "flags": 1}])
    write_zip(j("method12.zip"), [("manifest.toml", manifest()), ("x", b"x" * 100, zipfile.ZIP_BZIP2)])
    write_zip(j("many.zip"), [("manifest.toml", manifest())] + [("f%d" % i, b"") for i in range(4096)])
    raw_zip(j("badcrc.zip"), [{"name": "manifest.toml", "data": manifest()},
                              {"name": "x", "data": b"payload", "crc": zlib.crc32(b"payload") ^ 1}])
    # 1 KiB declared, a deflate stream of 1 GiB of zeros.
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunk = bytes(1 << 20)
    stream = b"".join(c.compress(chunk) for _ in range(1024)) + c.flush()
    raw_zip(j("bomb.zip"), [{"name": "manifest.toml", "data": manifest()},
                            {"name": "bomb", "data": stream, "method": 8, "crc": 0, "size": 1024}])
    tiny = deflate(b"")
    raw_zip(j("toolarge.zip"), [{"name": "manifest.toml", "data": manifest()},
                                {"name": "x", "data": tiny, "method": 8, "size": 128 << 20},
                                {"name": "y", "data": tiny, "method": 8, "size": (128 << 20) + 1 - len(manifest())}])
    write_zip(j("top.zip"), [("top/manifest.toml", manifest())])
    write_zip(j("slashversion.zip"), [("manifest.toml", manifest("1.0.0-a/b"))])
    with open(j("short.zip"), "wb") as f:
        f.write(b"PK\x05\x06" + bytes(10))
    with open(j("noend.zip"), "wb") as f:
        f.write(bytes(100))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1])
