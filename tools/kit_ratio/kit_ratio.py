#!/usr/bin/env python3
"""Host instructions per guest instruction of translated code in the stand-in play.

Reads a callgrind output of kit_play_driver (the play alone: the
"callgrind.out.<pid>.1" dump) and the play.txt the driver wrote, and reports
the ratio on the set translated code costs:

  translated   the translated functions (func_*, psx_alias_body_*,
               OpenBIOS_func_*) with the kit's helpers inlined in them
  kit          the kit's out-of-line functions (runtime/cpu/translated.cpp and
               the kit headers' copies that were not inlined)
  accessors    the memory accessors (runtime/memory/)
  load timing  runtime/cpu/load_timing.cpp
  cache walks  the instruction-cache walks (runtime/cpu/icache*)

once whole and once without the forward ordering-table clear
(func_8002B048): its self cost and the part of its callees' cost that falls in
the set leave the host side, the guest instructions the driver counted around
its calls leave the guest side.

  python3 tools/kit_ratio/kit_ratio.py callgrind.out.<pid>.1 kit_play_<pid>/play.txt
"""
import re
import sys
from collections import defaultdict

CLEAR = "func_8002B048"
TRANSLATED = re.compile(r"^(func_[0-9A-Fa-f]{8}|psx_alias_body_[0-9A-Fa-f]{8}|OpenBIOS_func_[0-9A-Fa-f]{8})\b")
GROUPS = ("translated", "kit", "accessors", "load timing", "cache walks")


def group_of(name, path):
    if TRANSLATED.match(name):
        return "translated"
    if re.search(r"/runtime/cpu/(translated\.cpp|translated_kit\.h|translated_block\.h)$", path):
        return "kit"
    if "/runtime/memory/" in path:
        return "accessors"
    if path.endswith("/runtime/cpu/load_timing.cpp"):
        return "load timing"
    if re.search(r"/runtime/cpu/icache[^/]*$", path):
        return "cache walks"
    return None


def parse(path):
    """Self cost per function, inclusive cost per call edge, each function's file."""
    names = {"fn": {}, "fl": {}}
    self_cost = defaultdict(int)
    edges = defaultdict(int)  # (caller, callee) -> inclusive cost
    calls = defaultdict(int)  # (caller, callee) -> call count
    fn_file = {}
    fl = fn = cfn = None
    pending_call = None
    npos = 1  # position columns before the cost ("positions: line" or "instr line")
    ref = re.compile(r"^\((\d+)\)(?: (.*))?$")

    def name(kind, text):
        m = ref.match(text)
        if not m:
            return text
        if m.group(2) is not None:
            names[kind][m.group(1)] = m.group(2)
        return names[kind].get(m.group(1), "?")

    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            c = line[0]
            if c.isdigit() or c in "+-*":
                parts = line.split()
                cost = int(parts[npos]) if len(parts) > npos else 0
                if pending_call is not None:
                    edges[(fn, pending_call[0])] += cost
                    calls[(fn, pending_call[0])] += pending_call[1]
                    pending_call = None
                else:
                    self_cost[fn] += cost
                continue
            if line.startswith("positions:"):
                npos = len(line.split()) - 1
                continue
            if line.startswith("events:") and line.split()[1:2] != ["Ir"]:
                sys.exit("the first event is not Ir")
            key, _, val = line.partition("=")
            if key == "fl":
                fl = name("fl", val)
            elif key in ("fi", "fe", "cfi", "cfl"):
                name("fl", val)  # (defines a name; inlined code stays its function's cost)
            elif key == "fn":
                fn = name("fn", val)
                fn_file.setdefault(fn, fl or "")
            elif key == "cfn":
                cfn = name("fn", val)
            elif key == "calls":
                pending_call = (cfn, int(val.split()[0]))
    return self_cost, edges, calls, fn_file


def read_play(path):
    text = open(path, encoding="utf-8").read()
    guest = int(re.search(r"guest instructions of translated code (\d+)", text).group(1))
    m = re.search(r"ordering-table clear \(func_8002B048\) (\d+) in (\d+) calls", text)
    if not m:
        sys.exit("play.txt has no ordering-table clear count (an older driver)")
    return guest, int(m.group(1)), int(m.group(2))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    self_cost, edges, calls, fn_file = parse(sys.argv[1])
    guest, clear_guest, clear_calls = read_play(sys.argv[2])
    group = {f: group_of(f, fn_file.get(f, "")) for f in self_cost}

    out_edges = defaultdict(list)
    incl = defaultdict(int)
    for (a, b), c in edges.items():
        out_edges[a].append((b, c))
    for f in self_cost:
        incl[f] = self_cost[f] + sum(c for b, c in out_edges[f] if b != f)

    share_memo = {}

    def set_share(f, depth=0):
        """The part of f's inclusive cost that is self cost of set functions."""
        if f in share_memo:
            return share_memo[f]
        if incl[f] == 0 or depth > 40:
            return 1.0 if group.get(f) else 0.0
        share_memo[f] = 1.0 if group.get(f) else 0.0  # (a cycle back to f counts as f)
        part = self_cost[f] if group.get(f) else 0
        for b, c in out_edges[f]:
            if b != f:
                part += c * set_share(b, depth + 1)
        share_memo[f] = part / incl[f]
        return share_memo[f]

    per_group = defaultdict(int)
    for f, c in self_cost.items():
        if group[f]:
            per_group[group[f]] += c
    host = sum(per_group.values())
    total = sum(self_cost.values())

    clear_callees = defaultdict(int)
    for b, c in out_edges[CLEAR]:
        if group.get(b):
            clear_callees[group[b]] += c * set_share(b)
    clear_host = round(self_cost.get(CLEAR, 0) + sum(clear_callees.values()))
    callers = {a: n for (a, b), n in calls.items() if b == CLEAR}

    print(f"play: {total} host instructions in all, {guest} guest instructions of translated code")
    print(f"baseline set: {host} host instructions ({100.0 * host / total:.1f} % of the play)")
    for g in GROUPS:
        print(f"  {g:12s} {per_group[g]:12d}  {per_group[g] / guest:6.2f} per guest instruction")
    mmio = sum(c for f, c in self_cost.items() if fn_file.get(f, "").endswith("/runtime/memory/mmio.cpp"))
    print(f"    (of the accessors, the device registers' runtime/memory/mmio.cpp: {mmio}, "
          f"{mmio / guest:.2f} per guest instruction)")
    print(f"host instructions per guest instruction: {host / guest:.2f}")
    print(f"ordering-table clear ({CLEAR}): {clear_guest} guest instructions in {clear_calls} calls "
          f"({100.0 * clear_guest / guest:.1f} %), {clear_host} host instructions "
          f"(self {self_cost.get(CLEAR, 0)}"
          + "".join(f", {g} {int(clear_callees[g])}" for g in GROUPS if clear_callees[g]) + ")"
          + (f", {clear_host / clear_guest:.2f} per guest instruction" if clear_guest else ""))
    print("  its callers in the profile: " + ", ".join(f"{a} ({n} calls)" for a, n in sorted(callers.items())))
    rest_guest = guest - clear_guest
    print(f"without the ordering-table clear: {host - clear_host} host / {rest_guest} guest instructions = "
          f"{(host - clear_host) / rest_guest:.2f} per guest instruction")


if __name__ == "__main__":
    main()
