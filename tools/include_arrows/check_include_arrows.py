#!/usr/bin/env python3
"""Checks that the include arrows run down the floors of the source tree.

Floors, from the top: host/; gpu/ and devices/; runtime/; config/ and
platform/. A file may include headers of its own floor or of a floor below.
A header named `*_services.h` (a neighbour-services header) is the one place
where a lower floor may name what a higher one defines. Outside host/, the
tests and the benchmarks, only such headers may include a host/ header.

Usage: check_include_arrows.py <source root>
Prints one line per upward include and exits 1 when there is any.
"""

import os
import re
import sys

FLOORS = {"platform": 0, "config": 0, "runtime": 1, "gpu": 2, "devices": 2, "host": 3}
# Folders whose files may include any product header: they test or measure it.
ANY_FLOOR = {"tests", "bench"}
SKIP_DIRS = {".git", "build", "build-asan", "build-fuzz"}
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc", ".S")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def is_services_header(path):
    return os.path.basename(path).endswith("_services.h")


def upward_includes(root):
    """Yields (file, line number, included path, reason) for every upward include."""
    for top in sorted(os.listdir(root)):
        top_path = os.path.join(root, top)
        if top in SKIP_DIRS or top in ANY_FLOOR or top.startswith("build") or not os.path.isdir(top_path):
            continue
        for folder, dirs, files in os.walk(top_path):
            dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS)
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                if is_services_header(rel):
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        target_top = target.split("/", 1)[0] if "/" in target else None
                        if target_top is None or target_top == top or target_top not in FLOORS:
                            continue
                        if top in FLOORS:
                            if FLOORS[target_top] > FLOORS[top]:
                                yield rel, number, target, f"{top}/ is below {target_top}/"
                        elif target_top == "host":
                            yield rel, number, target, "only host/, tests and *_services.h headers include host/"


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    found = list(upward_includes(argv[1]))
    for rel, number, target, reason in found:
        print(f"{rel}:{number}: includes \"{target}\" ({reason}; route it through a *_services.h header "
              f"or move the shared code down)")
    if found:
        print(f"{len(found)} upward include(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
