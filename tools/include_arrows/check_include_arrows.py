#!/usr/bin/env python3
"""Checks that includes, calls and link lines run down the floors of the source tree.

Floors, from the bottom (a folder named twice on one line shares its floor):
  0  platform/
  1  trace/, config/
  2  runtime/
  3  devices/, gpu/
  4  bios/, game/
  5  content/, overlay/       the enhancement floor, in its own order:
  6  renderer/                  content replacement and the overlay loader, the
  7  mods/                      renderer that draws with both, the mod runtime on top
  8  debug/
  9  host/
A file may include headers of its own floor or of a floor below; tests/,
bench/ and tools/ may include anything. Every include, quoted or angled, is
resolved the way the compiler finds it (a quoted one beside the including file
first, then from the source root, which is on the include path) and judged by
the folder it lands in; an include that lands on no file of the tree (a system
header) is not judged. Nor may a floor's source define, with external
linkage, a name a higher floor's source defines: an inline or weak copy would
take the higher one's place, and at the build's optimisation an inline copy
may leave no symbol for a link to show.

With --build, the static libraries of that build are read with nm: a library
may not reference a symbol that only libraries of higher floors define. A
library's floor is that of its folder (devices/disc/chd/libdevices_chd.a is on
the devices/ floor); libraries outside the floors' folders (tests/, bench/,
tools/) are not read. A strong definition wins the link over a weak one, so a
weak stand-in on a lower floor for a symbol a higher floor defines is reported
too, and does not make the calls to it pass. A lower floor reaches a higher one
through a table of entries that the lower floor defines and the higher one
fills in at start-up: such a call names no symbol of the higher floor, so it
passes. Nor may the libraries reference one another in a cycle, on one floor
or across floors (two peers of a floor, two libraries of one folder): the
program links them in floor order, each read once, so a cycle fails to link.
The build's link_lines.txt (written when it is configured) gives each CMake
target's link line: no target may link a target of a higher floor, and no
target, the test programs' included, may link a rescanning group
($<LINK_GROUP:RESCAN,...> or --start-group), which would hide a new cycle; nor
may any link command of the build's build.ninja (when it has one) hold one,
whatever added it. Every link command of build.ninja names each library of the
floors' folders once, from the top floor down (a library read again after a
lower one would let a lower member call up).

Every source of the floors' folders is read for copied declarations and weak
names (declarations.py): a declaration the compiler never holds against its
definition (a prototype or `extern` in a source file that does not define the
name, a header's declaration that no file defining the name includes) and every
weak name, defined or referenced. So is every source of tests/, for its copies
of the names the floors' sources define (a declaration of such a name in a
file that does not define it) and its weak names.

The upward includes, calls, stand-ins, links and copied declarations the tree still has are listed in
the baseline, tools/include_arrows/upward_baseline.txt (one line each, sorted),
and those of tests/ in a baseline of their own, tools/include_arrows/tests_baseline.txt.
The check fails on every one that is not in its baseline, and on every
baseline line that no longer occurs, so the baselines only shrink. The check
never writes them; --write-baseline does, and only that:

  python3 tools/include_arrows/check_include_arrows.py . --build build --write-baseline

Usage: check_include_arrows.py <source root> [--build <build dir>] [--baseline <file>]
                                [--tests-baseline <file>] [--nm <nm>] [--ar <ar>] [--write-baseline]
Prints one line per finding and exits 1 when there is any.
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import declarations  # noqa: E402

FLOORS = {
    "platform": 0,
    "trace": 1, "config": 1,
    "runtime": 2,
    "devices": 3, "gpu": 3,
    "bios": 4, "game": 4,
    "content": 5, "overlay": 5,
    "renderer": 6,
    "mods": 7,
    "debug": 8,
    "host": 9,
}
# Folders whose files may include any product header: they test, measure or
# generate it.
ANY_FLOOR = {"tests", "bench", "tools"}
SKIP_DIRS = {".git"}
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".inc", ".c", ".cc", ".cpp", ".cxx", ".S")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
BASELINE = os.path.join("tools", "include_arrows", "upward_baseline.txt")
TESTS_BASELINE = os.path.join("tools", "include_arrows", "tests_baseline.txt")
# The folder whose sources are read for copies of the floors' names and weak names.
READERS = "tests"
# One symbol line of nm's default output: address (blank when undefined), type, name.
NM_SYMBOL = re.compile(r"^([0-9a-fA-F]+| +) (\S) (.+)$")
# nm's types of a defined weak symbol (a function, an object).
WEAK_DEFINED = {"W", "V"}


def is_build_dir(root, name):
    return name.startswith("build") or os.path.isfile(os.path.join(root, name, "CMakeCache.txt"))


def top_of(rel):
    return rel.split("/", 1)[0]


def resolve_include(root, including_rel, target, quoted):
    """Returns the included file's path from the root, or None when it is no file of the tree."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(including_rel), target))
    candidates.append(target)
    for candidate in candidates:
        rel = os.path.normpath(candidate).replace(os.sep, "/")
        if rel.startswith("../") or rel == ".." or os.path.isabs(rel):
            continue
        if os.path.isfile(os.path.join(root, rel)):
            return rel
    return None


def source_files(root):
    """Yields the path from the root of every source file outside the build folders."""
    for top in sorted(os.listdir(root)):
        top_path = os.path.join(root, top)
        if top in SKIP_DIRS or not os.path.isdir(top_path) or is_build_dir(root, top):
            continue
        for folder, dirs, files in os.walk(top_path):
            dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def resolved_includes(root, rel):
    """The files of the tree that a file includes."""
    found = []
    try:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for line in f:
                match = INCLUDE.match(line)
                if match:
                    quoted = match.group(1) is not None
                    target = resolve_include(root, rel, match.group(1) if quoted else match.group(2), quoted)
                    if target:
                        found.append(target)
    except OSError:
        pass
    return found


def copied_declarations(root):
    """Returns (baseline line, message) for every copied declaration and weak name of the floors'
    folders and of tests/."""
    every = list(source_files(root))
    files = [rel for rel in every if top_of(rel) in FLOORS]
    readers = [rel for rel in every if top_of(rel) == READERS]
    cache = {}

    def includes_of(rel):
        if rel not in cache:
            cache[rel] = resolved_includes(root, rel)
        return cache[rel]

    return declarations.copied_declarations(root, files, includes_of, readers, lambda rel: FLOORS[top_of(rel)])


def upward_includes(root):
    """Returns (baseline line, message) for every upward include, and the problems found."""
    found, problems = [], []
    for rel in source_files(root):
        top = top_of(rel)
        if top in ANY_FLOOR:
            continue
        if top not in FLOORS:
            problems.append(f"{rel}: {top}/ has no floor; give it one in FLOORS of check_include_arrows.py")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted = match.group(1) is not None
                written = match.group(1) if quoted else match.group(2)
                target = resolve_include(root, rel, written, quoted)
                if target is None:
                    continue
                target_top = top_of(target)
                if target_top not in FLOORS or FLOORS[target_top] <= FLOORS[top]:
                    continue
                shown = f'"{written}"' if quoted else f"<{written}>"
                found.append((f"include {rel} -> {target}",
                              f"{rel}:{number}: includes {shown}, that is {target} "
                              f"({top}/ is below {target_top}/)"))
    return found, problems


def member_sources(root, build, archive_rel, members, ar):
    """Maps each member of an archive, in archive order, to the source file it was built from.

    CMake keeps the objects of a target in <dir>/CMakeFiles/<target>.dir/ under
    the source's path from <dir> (".." written as "__"); a member whose name
    occurs once there names its source directly, members sharing a name are told
    apart by their bytes. A member with no such object is named after the
    archive: "<archive>(<member>)".
    """
    folder, name = os.path.split(archive_rel)
    target = name[3:-2] if name.startswith("lib") and name.endswith(".a") else name
    objects_dir = os.path.join(build, folder, "CMakeFiles", target + ".dir")
    by_name = {}
    for here, _, files in os.walk(objects_dir):
        for file in files:
            if file.endswith(".o"):
                by_name.setdefault(file, []).append(os.path.join(here, file))

    def source(object_path):
        inner = os.path.relpath(object_path, objects_dir)[:-2]
        parts = [".." if part == "__" else part for part in inner.split(os.sep)]
        rel = os.path.normpath(os.path.join(folder, *parts)).replace(os.sep, "/")
        return rel if os.path.isfile(os.path.join(root, rel)) else None

    def digest(data):
        return hashlib.sha256(data).hexdigest()

    named, seen = [], {}
    for member in members:
        count = seen[member] = seen.get(member, 0) + 1
        candidates = by_name.get(member, [])
        chosen = candidates[0] if len(candidates) == 1 else None
        if len(candidates) > 1:
            with tempfile.TemporaryDirectory() as out:
                subprocess.run([ar, "xN", str(count), f"--output={out}", os.path.join(build, archive_rel), member],
                               capture_output=True, check=True)
                with open(os.path.join(out, member), "rb") as f:
                    data = f.read()
            for candidate in candidates:
                with open(candidate, "rb") as f:
                    if digest(f.read()) == digest(data):
                        chosen = candidate
        rel = source(chosen) if chosen else None
        named.append(rel or f"{archive_rel}({member})")
    return named


def read_archives(nm, build, libraries):
    """Reads the libraries with one nm run: {library: [(member, strong, weak, undefined), ...]} in
    archive order, with the sets of global symbols each member defines (strongly or weakly) and
    references."""
    paths = {os.path.join(build, library): library for library in libraries}
    out = subprocess.run([nm, "-g", "-C", *paths], capture_output=True, text=True, check=True).stdout
    read = {library: [] for library in libraries}
    members = None
    for line in out.splitlines():
        if not line.strip():
            continue
        match = NM_SYMBOL.match(line)
        if match and members:
            if match.group(1).isspace():
                kind = 3
            else:
                kind = 2 if match.group(2) in WEAK_DEFINED else 1
            members[-1][kind].add(match.group(3))
        elif line.endswith(":") and line[:-1] in paths:
            members = read[paths[line[:-1]]]
        elif line.endswith(":") and members is not None:
            members.append((line[:-1], set(), set(), set()))
    return read


def built_archives(build):
    """The static libraries build.ninja still makes (paths from the build dir), or None without it.

    A library the build no longer makes can stay in an old build dir; it is left out. A build.ninja
    that makes no library says nothing of them (None too)."""
    try:
        with open(os.path.join(build, "build.ninja"), encoding="utf-8", errors="replace") as ninja:
            made = {m.group(1) for m in re.finditer(r"^build ([^:$ ]+\.a):", ninja.read(), re.M)}
    except OSError:
        return None
    return made or None


def archives(build):
    """Yields the path from the build dir of every static library of the floors' folders."""
    made = built_archives(build)
    for top in sorted(FLOORS):
        for folder, dirs, files in os.walk(os.path.join(build, top)):
            rel_folder = os.path.relpath(folder, build).replace(os.sep, "/")
            dirs[:] = sorted(d for d in dirs if d != "CMakeFiles")
            for name in sorted(files):
                if name.startswith("lib") and name.endswith(".a") and (made is None or f"{rel_folder}/{name}" in made):
                    yield f"{rel_folder}/{name}"


def strongly_connected(graph):
    """Returns the strongly connected parts of more than one node of {node: {node, ...}}, each sorted."""
    index, low, stack, on_stack, parts = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    part.append(top)
                    if top == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(parts)


def cycle_through(graph, part):
    """Returns one cycle [first, ..., first] through the first node of a strongly connected part."""
    inside, start = set(part), part[0]
    parent, queue = {start: None}, [start]
    while queue:
        node = queue.pop(0)
        for child in sorted(graph.get(node, ())):
            if child == start:
                path = [node]
                while parent[path[-1]] is not None:
                    path.append(parent[path[-1]])
                return path[::-1] + [start]
            if child in inside and child not in parent:
                parent[child] = node
                queue.append(child)
    return part + [start]


def library_cycles(read, libraries):
    """Returns (baseline line, message) for every cycle of references between the libraries.

    A library references another when one of its members uses a symbol the
    library itself does not define and the other one does (strongly, or weakly
    when no library defines it strongly)."""
    strong, weak, defined = {}, {}, {}
    for archive in libraries:
        for _, strongly, weakly, _ in read[archive]:
            for symbol in strongly:
                strong.setdefault(symbol, set()).add(archive)
            for symbol in weakly:
                weak.setdefault(symbol, set()).add(archive)
            defined.setdefault(archive, set()).update(strongly, weakly)
    graph, example = {}, {}
    for archive in libraries:
        for _, _, _, symbols in read[archive]:
            for symbol in symbols:
                if symbol in defined.get(archive, ()):
                    continue
                for other in strong.get(symbol) or weak.get(symbol) or ():
                    graph.setdefault(archive, set()).add(other)
                    example.setdefault((archive, other), symbol)
    found = []
    for part in strongly_connected(graph):
        path = cycle_through(graph, part)
        steps = " -> ".join(f"{a} ({example[(a, b)]})" for a, b in zip(path, path[1:]))
        found.append((f"cycle {' '.join(part)}",
                      f"{steps} -> {path[0]}: the libraries reference one another in a cycle; the program links "
                      f"in floor order, so one of these calls must go down or through a table the higher floor "
                      f"fills"))
    return found


def upward_calls(root, build, nm, ar):
    """Returns (baseline line, message) for every symbol a library needs only from higher floors.

    A strong definition wins the link over weak ones, so a weak stand-in on the
    caller's floor does not make a call to a strong definition higher up pass;
    a symbol with weak definitions only (an inline function, a template) is
    judged by the floors of those.
    """
    libraries = list(archives(build))
    if not libraries:
        return [], [f"{build}: no static library of the tree; build it first"]
    read = read_archives(nm, build, libraries)
    strong, weak = {}, {}  # symbol -> set of tops of the libraries defining it
    for archive in libraries:
        for _, strongly, weakly, _ in read[archive]:
            for symbol in strongly:
                strong.setdefault(symbol, set()).add(top_of(archive))
            for symbol in weakly:
                weak.setdefault(symbol, set()).add(top_of(archive))
    found = {}
    for archive in libraries:
        top = top_of(archive)
        names = member_sources(root, build, archive, [member for member, _, _, _ in read[archive]], ar)
        for caller, (_, _, weakly, symbols) in zip(names, read[archive]):
            # A weak stand-in for a symbol that only higher floors define
            # strongly: the program's calls to it, the member's own included,
            # go to the higher floor.
            for symbol in sorted(weakly):
                tops = strong.get(symbol)
                if not tops or any(FLOORS[t] <= FLOORS[top] for t in tops):
                    continue
                defined_in = " ".join(f"{t}/" for t in sorted(tops, key=lambda t: (FLOORS[t], t)))
                found[f"standin {caller} -> {defined_in} {symbol}"] = (
                    f"{caller}: defines a weak stand-in for {symbol}, which {defined_in} defines "
                    f"({top}/ is below; the program's calls go up, the file's own included; "
                    f"reach it through a table the higher floor fills)")
            for symbol in sorted(symbols):
                tops = strong.get(symbol) or weak.get(symbol)
                if not tops or any(FLOORS[t] <= FLOORS[top] for t in tops):
                    continue
                defined_in = " ".join(f"{t}/" for t in sorted(tops, key=lambda t: (FLOORS[t], t)))
                standin = sorted(t for t in weak.get(symbol, ()) if FLOORS[t] <= FLOORS[top])
                also = (f"; the weak stand-in in {' '.join(t + '/' for t in standin)} loses the link"
                        if standin else "")
                line = f"call {caller} -> {defined_in} {symbol}"
                found[line] = (f"{caller}: uses {symbol}, defined only in {defined_in} "
                               f"({top}/ is below{also}; reach it through a table the higher floor fills)")
    return sorted(found.items()) + library_cycles(read, libraries), []


LINK_LINES = "link_lines.txt"
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:(.*)>$")
LINK_GROUP = re.compile(r"^\$<LINK_GROUP:[^,]*,(.*)>$")
RESCAN = re.compile(r"^\$<LINK_GROUP:RESCAN,|--start-group")


def upward_links(build):
    """Returns (baseline line, message) for every CMake link line that names a library of a
    higher floor or a rescanning group, read from the list the configure step writes
    (<build>/link_lines.txt)."""
    path = os.path.join(build, LINK_LINES)
    if not os.path.isfile(path):
        return [], [f"{path}: missing; configure the build first"]
    targets, links = {}, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            target, folder, linked = (line.rstrip("\n").split("\t") + ["", ""])[:3]
            targets[target] = top_of(folder)
            links.append((target, linked))
    found = {}
    for target, linked in links:
        top = targets[target]
        for item in linked.split(";"):
            if RESCAN.search(item):
                found[f"group {target}"] = (
                    f"{LINK_LINES}: {target} links a rescanning group ({item}); the libraries link in floor "
                    f"order, each linking the ones below it, so that a new cycle fails to link")
        if top not in FLOORS:
            continue
        # Items that name no target of the tree (packages, CMake's "::@(...)"
        # marks of links added from another folder) are not judged.
        for item in linked.split(";"):
            match = LINK_ONLY.match(item) or LINK_GROUP.match(item)
            for name in (match.group(1).split(",") if match else [item]):
                other = targets.get(name)
                if other not in FLOORS or FLOORS[other] <= FLOORS[top]:
                    continue
                found[f"link {target} -> {name}"] = (
                    f"{LINK_LINES}: {target} ({top}/) links {name} ({other}/), a higher floor; "
                    f"the higher floor links the lower, not the other way round")
    ninja = os.path.join(build, "build.ninja")
    if os.path.isfile(ninja):
        output = None
        with open(ninja, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("build "):
                    output = line[6:].split(":", 1)[0].strip()
                if output and RESCAN.search(line):
                    found[f"group build.ninja {output}"] = (
                        f"build.ninja: the link of {output} holds a rescanning group; the libraries link in "
                        f"floor order, each linking the ones below it, so that a new cycle fails to link")
                if output and line.startswith("  LINK_LIBRARIES = "):
                    for key, message in link_order(output, line.split()[2:]):
                        found[key] = message
    return sorted(found.items()), []


def link_order(output, items):
    """(baseline line, message) for a link command's libraries of the floors' folders that it names
    twice or below a lower floor's."""
    found, seen, last = [], set(), None
    for item in items:
        if not item.endswith(".a") or os.path.isabs(item) or top_of(item) not in FLOORS:
            continue
        if item in seen:
            found.append((f"twice build.ninja {output}",
                          f"build.ninja: the link of {output} names {item} twice; each library is named once, "
                          f"in floor order, so that the linker reads each once from the top floor down (the floor "
                          f"probes fail on a call that runs up)"))
        elif last is not None and FLOORS[top_of(item)] > FLOORS[top_of(last)]:
            found.append((f"order build.ninja {output}",
                          f"build.ninja: the link of {output} names {item} after {last}, a lower floor's; "
                          f"the libraries link from the top floor down"))
        seen.add(item)
        last = item
    return found[:1] + [f for f in found[1:] if f[0] != found[0][0]][:1]


def read_baseline(path):
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


HEADER = ("# Upward includes, calls, weak stand-ins, link lines and copied declarations the tree still has;\n"
          "# tools/include_arrows/check_include_arrows.py fails on any other and on any line\n"
          "# here that no longer occurs. Regenerate after removing some (never to admit new ones):\n"
          "#   python3 tools/include_arrows/check_include_arrows.py . --build build --write-baseline\n")
TESTS_HEADER = ("# Copies of the floors' names and weak names tests/ still has;\n"
                "# tools/include_arrows/check_include_arrows.py fails on any other and on any line\n"
                "# here that no longer occurs. Regenerate after removing some (never to admit new ones):\n"
                "#   python3 tools/include_arrows/check_include_arrows.py . --build build --write-baseline\n")


def of_tests(line):
    """Whether a baseline line is one of tests/ ("copied tests/... name", "weak tests/... name")."""
    parts = line.split(" ", 2)
    return len(parts) > 1 and parts[1].startswith(READERS + "/")


def judge(root, path, baseline, found, with_build):
    """The failures of the findings against one baseline."""
    listed = set(baseline)
    failures = [message for line, message in found if line not in listed]
    lines = {line for line, _ in found}
    shown = os.path.relpath(path, root)
    for line in baseline:
        if line in lines:
            continue
        if not line.startswith(("include ", "copied ", "weak ")) and not with_build:
            continue  # calls and link lines are judged only with a build
        failures.append(f"{shown}: \"{line}\" no longer occurs; remove it from the baseline")
    if baseline != sorted(baseline) or len(set(baseline)) != len(baseline):
        failures.append(f"{shown}: lines are not sorted and unique")
    return failures


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that includes, calls and link lines run down the floors.")
    parser.add_argument("root")
    parser.add_argument("--build", help="build dir whose static libraries and link lines are checked too")
    parser.add_argument("--baseline", help=f"baseline file (default: <root>/{BASELINE})")
    parser.add_argument("--tests-baseline", help=f"baseline file of tests/ (default: <root>/{TESTS_BASELINE})")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--ar", default="ar")
    parser.add_argument("--write-baseline", action="store_true",
                        help="write today's upward findings as the baselines (needs --build)")
    args = parser.parse_args(argv[1:])
    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        parser.error(f"{args.root}: no such folder")
    if args.write_baseline and not args.build:
        parser.error("--write-baseline needs --build, or the baseline would lose its calls and links")
    paths = (args.baseline or os.path.join(root, BASELINE), args.tests_baseline or os.path.join(root, TESTS_BASELINE))

    found, problems = upward_includes(root)
    found += copied_declarations(root)
    if args.build:
        build = os.path.abspath(args.build)
        for judged, judge_problems in (upward_links(build), upward_calls(root, build, args.nm, args.ar)):
            found += judged
            problems += judge_problems
    for problem in problems:
        print(problem)
    if problems:
        return 1
    parts = ([f for f in found if not of_tests(f[0])], [f for f in found if of_tests(f[0])])

    if args.write_baseline:
        for path, header, part in zip(paths, (HEADER, TESTS_HEADER), parts):
            lines = sorted({line for line, _ in part})
            with open(path, "w", encoding="utf-8") as f:
                f.write(header)
                f.writelines(line + "\n" for line in lines)
            print(f"{path}: {len(lines)} line(s)")
        return 0

    failures = []
    for path, part in zip(paths, parts):
        failures += judge(root, path, read_baseline(path), part, bool(args.build))
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} finding(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
