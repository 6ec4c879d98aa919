#!/usr/bin/env python3
"""The build's codegen hash: one 32-bit value made from the translated code the
build holds, the generated BIOS image and the translated BIOS and game sources
(each with its path from the source root, in path order). A savestate carries
it and is refused by a build whose value differs: a change to any translated
routine gives another value.

    codegen_hash.py --root SRC --image openbios.bin --sources LISTFILE --out HEADER

LISTFILE names one source per line. The header is rewritten only when its text
changes, so that an unchanged value recompiles nothing."""
import argparse
import hashlib
import os
import sys


def hash_inputs(root, image_path, sources):
    """The hash's inputs, in order: ("image", the image's bytes), then (path from
    the root, bytes) of every source, sorted by that path; a source named twice
    counts once."""
    inputs = [("image", open(image_path, "rb").read())]
    named = {}
    for path in sources:
        rel = os.path.relpath(os.path.abspath(path), os.path.abspath(root)).replace(os.sep, "/")
        named[rel] = path
    for rel in sorted(named):
        with open(named[rel], "rb") as f:
            inputs.append((rel, f.read()))
    return inputs


def codegen_hash(inputs):
    """The 32-bit value of the inputs: the first four bytes (little-endian) of
    the SHA-256 of each input's name and bytes, each preceded by its length."""
    h = hashlib.sha256()
    for name, data in inputs:
        n = name.encode("utf-8")
        h.update(len(n).to_bytes(4, "little"))
        h.update(n)
        h.update(len(data).to_bytes(8, "little"))
        h.update(data)
    return int.from_bytes(h.digest()[:4], "little")


def header_text(value, count):
    return ("// Generated at build time by tools/codegen_hash from the translated code\n"
            f"// ({count} inputs: the built-in BIOS image and the translated sources).\n"
            "#pragma once\n"
            f"#define ZENDREL_CODEGEN_HASH 0x{value:08X}u\n")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", required=True)
    ap.add_argument("--image", required=True)
    ap.add_argument("--sources", required=True, help="a file naming one source per line")
    ap.add_argument("--out", required=True)
    a = ap.parse_args(argv)
    with open(a.sources, encoding="utf-8") as f:
        sources = [line.strip() for line in f if line.strip()]
    if not sources:
        print(f"codegen_hash: {a.sources} names no source", file=sys.stderr)
        return 1
    inputs = hash_inputs(a.root, a.image, sources)
    text = header_text(codegen_hash(inputs), len(inputs))
    old = None
    if os.path.exists(a.out):
        with open(a.out, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
        with open(a.out + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(a.out + ".tmp", a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
