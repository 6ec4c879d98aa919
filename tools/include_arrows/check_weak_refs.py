#!/usr/bin/env python3
"""Checks that a linked program keeps no unresolved weak reference but the toolchain's own.

A weak reference that stays unresolved reads as a null address: the value it
names is quietly absent. It stays unresolved when nothing in the program
defines the very name it asks for, which happens when

  - a definition of the same base name has another linkage or signature (a
    C++ declaration of a C function, an int where the owner takes a size_t):
    the mangled names differ and never bind;
  - the definition sits in an archive member that nothing else pulls into
    the link (a weak reference pulls no member out of a static library);
  - no library defines the name at all.

The program is read with nm; every undefined weak symbol that is not one the
compiler and the C library leave on their own fails the check, with the reason
found in the given static libraries (the build's libraries of the floors'
folders with --build).

Usage: check_weak_refs.py <program> [--build <build dir>] [--lib <archive> ...] [--nm <nm>]
Prints one line per finding and exits 1 when there is any.
"""

import argparse
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_include_arrows  # noqa: E402

# What the start files, the C library and the compiler's run-time support
# reference weakly in every program (a version suffix such as @GLIBC_2.2.5
# is dropped before the look-up).
TOOLCHAIN = {
    "_ITM_deregisterTMCloneTable",
    "_ITM_registerTMCloneTable",
    "__cxa_finalize",
    "__gmon_start__",
    "_Jv_RegisterClasses",
    "__deregister_frame_info",
    "__register_frame_info",
}
# One line of nm's default output: address (blank when undefined), type, name.
NM_SYMBOL = check_include_arrows.NM_SYMBOL


def nm_lines(nm, paths, demangle):
    args = [nm, "-g"] + (["-C"] if demangle else []) + list(paths)
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout.splitlines()


def weak_references(nm, program):
    """Returns [(raw name, demangled name)] of the program's undefined weak symbols."""
    raw = [line for line in nm_lines(nm, [program], False) if NM_SYMBOL.match(line)]
    shown = [line for line in nm_lines(nm, [program], True) if NM_SYMBOL.match(line)]
    found = []
    for plain, pretty in zip(raw, shown):
        m, p = NM_SYMBOL.match(plain), NM_SYMBOL.match(pretty)
        if m.group(1).isspace() and m.group(2) in "wv":
            found.append((m.group(3), p.group(3)))
    return found


def base_name(demangled):
    """The name without its parameter list, template arguments or version: f(int) -> f."""
    name = demangled.split("@", 1)[0]
    name = name.split("(", 1)[0]
    return re.sub(r"<.*>", "", name).strip()


def definitions(nm, libraries):
    """Returns {raw name: [(archive, member)]} and {base name: [(demangled, archive, member)]} of the
    global symbols the libraries define."""
    exact, by_base = {}, {}
    for library in libraries:
        member = None
        raw = nm_lines(nm, [library], False)
        shown = nm_lines(nm, [library], True)
        for plain, pretty in zip(raw, shown):
            if plain.endswith(":") and not NM_SYMBOL.match(plain):
                member = plain[:-1]
                continue
            m, p = NM_SYMBOL.match(plain), NM_SYMBOL.match(pretty)
            if not m or not p or m.group(1).isspace():
                continue
            where = (library, member)
            exact.setdefault(m.group(3), []).append(where)
            by_base.setdefault(base_name(p.group(3)), []).append((p.group(3),) + where)
    return exact, by_base


def findings(nm, program, libraries):
    exact, by_base = definitions(nm, libraries)
    out = []
    for raw, shown in weak_references(nm, program):
        plain = raw.split("@", 1)[0]
        if plain in TOOLCHAIN:
            continue
        if plain in exact:
            library, member = exact[plain][0]
            out.append(f"{program}: weak reference {shown} stays unresolved: {library}({member}) defines it, "
                       f"but nothing pulls that member into the link (a weak reference pulls none); "
                       f"include the owner's header and call it")
            continue
        others = [d for d in by_base.get(base_name(shown), []) if d[0] != shown]
        if others:
            defined, library, member = others[0]
            out.append(f"{program}: weak reference {shown} never binds: the tree defines {defined} "
                       f"in {library}({member}), of another linkage or signature; "
                       f"include the owner's header so the compiler holds the two together")
            continue
        out.append(f"{program}: weak reference {shown} stays unresolved: no library defines it")
    return out


def main(argv):
    parser = argparse.ArgumentParser(description="Fails on a program's unresolved weak references.")
    parser.add_argument("program")
    parser.add_argument("--build", help="build dir whose static libraries of the floors' folders are searched")
    parser.add_argument("--lib", action="append", default=[], help="a static library to search (repeatable)")
    parser.add_argument("--nm", default="nm")
    args = parser.parse_args(argv[1:])
    if not os.path.isfile(args.program):
        parser.error(f"{args.program}: no such program; build it first")
    libraries = list(args.lib)
    if args.build:
        libraries += [os.path.join(args.build, a) for a in check_include_arrows.archives(args.build)]
    found = findings(args.nm, args.program, libraries)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} unresolved weak reference(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
