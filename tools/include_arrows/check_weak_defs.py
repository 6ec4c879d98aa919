#!/usr/bin/env python3
"""Checks that static libraries and objects define no name weakly but their inline copies.

A weak definition gives way to any strong one: a weak stand-in on a lower
floor for a name a higher floor defines lets the lower floor's call link in
its floor probe, while the program, which links the higher floor, runs the
higher floor's definition. The compiler defines weakly, in a COMDAT group of
its own, every copy of an inline function, a template's instance, a class's
vtable and type information and an inline variable: the linker keeps one copy
of each group, and all copies are the same code. Any other weak definition
(`__attribute__((weak))`, `[[gnu::weak]]`, `#pragma weak`, a weak alias) is one
the source asked for, and fails the check.

The files are read with readelf: each member's COMDAT groups and the sections
they hold, then its symbol table.

Usage: check_weak_defs.py <archive or object> ... [--readelf <readelf>]
Prints one line per finding and exits 1 when there is any.
"""

import argparse
import re
import subprocess
import sys

# readelf -g: a COMDAT group's head, then one line per section it holds.
COMDAT_GROUP = re.compile(r"^COMDAT group section \[")
GROUP_SECTION = re.compile(r"^\s+\[\s*(\d+)\]\s+\S")
# readelf -s: "Num: Value Size Type Bind Vis Ndx Name".
SYMBOL = re.compile(r"^\s*\d+:\s+[0-9a-fA-F]+\s+\S+\s+\S+\s+(\S+)\s+\S+\s+(\S+)\s+(.+)$")
MEMBER = re.compile(r"^File: (.+)$")


def weak_definitions(readelf, path):
    """Returns [(member, name)] of the weak definitions outside COMDAT groups in an archive or
    object."""
    out = subprocess.run([readelf, "-W", "-g", "-s", "-C", path], capture_output=True, text=True, check=True).stdout
    found, member, grouped, in_group = [], path, set(), False
    for line in out.splitlines():
        match = MEMBER.match(line)
        if match:
            member, grouped, in_group = match.group(1), set(), False
            continue
        if COMDAT_GROUP.match(line):
            in_group = True
            continue
        if in_group:
            match = GROUP_SECTION.match(line)
            if match:
                grouped.add(match.group(1))
                continue
            if "[Index]" in line:
                continue
            in_group = False
        match = SYMBOL.match(line)
        if match and match.group(1) == "WEAK" and match.group(2) != "UND" and match.group(2) not in grouped:
            found.append((member, match.group(3)))
    return found


def main(argv):
    parser = argparse.ArgumentParser(description="Fails on a weak definition that is no inline copy.")
    parser.add_argument("files", nargs="+", help="static libraries or objects")
    parser.add_argument("--readelf", default="readelf")
    args = parser.parse_args(argv[1:])
    found = []
    for path in args.files:
        for member, name in weak_definitions(args.readelf, path):
            found.append(f"{member}: defines {name} weakly; a weak definition gives way to any strong one, so "
                         f"the build does not say which one the program runs (a weak stand-in for a higher "
                         f"floor's name lets a call up link here); define it once, or reach a higher floor "
                         f"through a table in trace/")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} weak definition(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
