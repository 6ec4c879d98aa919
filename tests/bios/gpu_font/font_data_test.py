#!/usr/bin/env python3
"""The checked-in font data is what tools/gen_bios/gen_font.py writes."""
import subprocess
import sys

gen, data = sys.argv[1], sys.argv[2]
out = subprocess.run([sys.executable, gen], check=True, capture_output=True, text=True).stdout
with open(data, encoding="utf-8") as f:
    if f.read() != out:
        sys.exit(f"{data} differs from the output of {gen}; run: python3 {gen} > {data}")
