#!/usr/bin/env python3
"""The cycle and load helpers have one definition in a linked program: no
unit-local copy (a local symbol) of any of them, and at most one out-of-line
definition each.

    one_definition_test.py <nm> <linked program>
"""
import re
import subprocess
import sys

HELPERS = ["psx_cyc_charge", "psx_cyc_charge_full", "psx_cpu_charge", "psx_advance_cycles", "psx_cyc_batch_flush",
           "psx_cyc_step", "psx_cyc_load_word", "psx_cyc_load_half", "psx_cyc_commit", "psx_cyc_deadline_test",
           "psx_cyc_issue", "psx_cyc_ram_load_timing", "psx_load_delay_enabled"]


def main(nm, program):
    out = subprocess.run([nm, "-C", "--defined-only", program], check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    seen = {h: [] for h in HELPERS}
    for line in out.splitlines():
        m = re.match(r"^[0-9a-fA-F]+ (\w) (\w+)\(", line)
        if m and m.group(2) in seen:
            seen[m.group(2)].append(m.group(1))
    bad = []
    for h, kinds in seen.items():
        local = [k for k in kinds if k.islower() and k != "w"]
        if local:
            bad.append(f"{h}: {len(local)} unit-local copies")
        elif len(kinds) > 1:
            bad.append(f"{h}: {len(kinds)} definitions")
    if not any(seen.values()):
        bad.append("none of the helpers is defined out of line: the check found nothing to look at")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
