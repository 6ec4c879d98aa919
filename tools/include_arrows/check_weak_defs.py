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

An inline copy stands in as well as a weak definition does when the name is
one a higher floor defines: an inline definition of the higher floor's
function (or variable) on a lower floor resolves the lower floor's calls in
its probe, and the program keeps the higher floor's strong definition. With
--above, the archives of the floors above the checked ones, each inline copy
whose name one of them defines outside a COMDAT group fails the check too. A
copy shared alike by many floors (a library template's instance, an inline
function of a common header) is an inline copy everywhere, so it is no
higher floor's name.

The files are read with readelf: each member's COMDAT groups and the sections
they hold, then its symbol table.

Usage: check_weak_defs.py <archive or object> ... [--above <archive>]... [--readelf <readelf>]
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


def definitions(readelf, path):
    """Returns [(member, bind, name, in a COMDAT group)] of the global definitions (strong, weak
    or unique) in an archive or object."""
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
        if match and match.group(1) in ("GLOBAL", "WEAK", "UNIQUE") and match.group(2) != "UND":
            found.append((member, match.group(1), match.group(3), match.group(2) in grouped))
    return found


def weak_definitions(readelf, path):
    """Returns [(member, name)] of the weak definitions outside COMDAT groups in an archive or
    object."""
    return [(member, name) for member, bind, name, grouped in definitions(readelf, path)
            if bind == "WEAK" and not grouped]


def inline_copies_of_above(readelf, path, above):
    """Returns [(member, name, archive)] of the inline copies (definitions in a COMDAT group) in an
    archive or object of names that one of the above archives defines outside a COMDAT group."""
    owners = {}
    for archive in above:
        for _, _, name, grouped in definitions(readelf, archive):
            if not grouped:
                owners.setdefault(name, archive)
    return [(member, name, owners[name]) for member, _, name, grouped in definitions(readelf, path)
            if grouped and name in owners]


def main(argv):
    parser = argparse.ArgumentParser(description="Fails on a weak definition that is no inline copy.")
    parser.add_argument("files", nargs="+", help="static libraries or objects")
    parser.add_argument("--above", action="append", default=[],
                        help="an archive of a floor above the checked files (repeated)")
    parser.add_argument("--readelf", default="readelf")
    args = parser.parse_args(argv[1:])
    found = []
    for path in args.files:
        for member, name, owner in inline_copies_of_above(args.readelf, path, args.above):
            found.append(f"{member}: defines an inline copy of {name}, which {owner} above it defines; the "
                         f"copy resolves this floor's calls in its probe while the program runs the higher "
                         f"floor's definition; reach it through a table in trace/")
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
