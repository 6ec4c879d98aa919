#!/usr/bin/env python3
"""The words the text guard compares, per room and per kind: counted from the
rooms' described-word lists as the generator reads them, and held against the
tables the build generated from them (every word of the lists in the tables
with its value, or a jump-table word with its entries; no other word there).

Arguments: the generator, the generated game_dispatch.cpp, the rooms'
described_words.txt files."""
import importlib.util
import os
import re
import sys

GEN, BUILT, LISTS = sys.argv[1], sys.argv[2], sys.argv[3:]
spec = importlib.util.spec_from_file_location("gen_dispatch", GEN)
gen = importlib.util.module_from_spec(spec)
spec.loader.exec_module(gen)
failures = []

# The eleven words the guard compared before the lists: the CD interrupt
# switch's five handlers (given in order) and the six attack handlers (order
# left to the game's data).
OLDER = {0x8007B698 + 4 * i for i in range(5)} | {0x8007A8F0 + 4 * i for i in range(6)}

# Per room: call words, jump-table words given in order, initialised words,
# jump-table words whose order is the game's data.
KINDS = ("calls", "in order", "initialised", "game's order")
EXPECTED = {
    "cd_audio_tex": (36, 0, 0, 0),
    "debug_font": (12, 0, 0, 33),
    "draw_init": (1, 0, 0, 0),
    "effects": (21, 0, 0, 168),
    "entities": (7, 0, 0, 12),
    "entity_logic": (15, 0, 0, 0),
    "geometry": (8, 0, 0, 0),
    "gpu_lib": (103, 0, 0, 0),
    "loop": (5, 0, 0, 0),
    "mesh": (5, 0, 0, 0),
    "pads_heap_sound": (42, 0, 0, 8),
    "sdk_cd": (88, 5, 4, 0),
    "sdk_libc": (16, 26, 48, 156),
    "sdk_pad": (24, 12, 0, 0),
    "sdk_sio": (6, 0, 2, 0),
    "sdk_sound": (43, 0, 0, 0),
    "sdk_spu": (27, 0, 1, 30),
    "sdk_start": (20, 0, 3, 0),
}

counts, older = {}, {}
listed_code, listed_fixed, listed_tables = {}, {}, {}
for kind, addr, values, where in gen.parse_described(LISTS):
    room = os.path.basename(os.path.dirname(where.rsplit(":", 1)[0]))
    c = counts.setdefault(room, [0, 0, 0, 0])
    if kind in ("call", "return"):
        c[0] += 1
        listed_fixed[addr if kind == "call" else addr - 8] = gen.jal_word(values[0])
        continue
    n = values[0] if kind == "table" else len(values)
    c[{"code": 1, "word": 2, "table": 3}[kind]] += n
    for i in range(n):
        a = addr + 4 * i
        if a in OLDER:
            older[room] = older.get(room, 0) + 1
        if kind == "code":
            listed_code[a] = values[i]
        elif kind == "word":
            listed_fixed[a] = values[i]
        else:
            listed_tables[a] = tuple(values[1:])

built = open(BUILT).read()


def words(name):
    m = re.search(r"const PsxGame\w+ %s\[\] = \{(.*?)\n\};" % name, built, re.S)
    if m is None:
        failures.append(f"{name} is not in {BUILT}")
        return {}
    return {int(a, 16): int(v, 16) for a, v in re.findall(r"\{0x([0-9A-F]{8})u, (?:0x)?([0-9A-F]+)u", m.group(1))}


for name, listed in (("k_psx_game_text_words", listed_code), ("k_psx_game_fixed_words", listed_fixed)):
    got = words(name)
    if got != listed:
        failures.append(f"{name}: not listed {sorted(hex(a) for a in set(got) - set(listed))}, not generated "
                        f"{sorted(hex(a) for a in set(listed) - set(got))}, other values "
                        f"{sorted(hex(a) for a in set(got) & set(listed) if got[a] != listed[a])}")

# A table word names its entries as a slice (first, count) of the entry pool.
m = re.search(r"const u32 k_psx_game_table_entries\[\] = \{(.*?)\};", built, re.S)
pool = [int(e, 16) for e in re.findall(r"0x([0-9A-F]{8})u", m.group(1))] if m else []
if m is None:
    failures.append(f"k_psx_game_table_entries is not in {BUILT}")
m = re.search(r"const PsxGameTableWord k_psx_game_table_words\[\] = \{(.*?)\n\};", built, re.S)
got_tables = {}
if m is None:
    failures.append(f"k_psx_game_table_words is not in {BUILT}")
else:
    for a, first, n in re.findall(r"\{0x([0-9A-F]{8})u, (\d+)u, (\d+)u\}", m.group(1)):
        got_tables[int(a, 16)] = tuple(pool[int(first):int(first) + int(n)])
if got_tables != listed_tables:
    failures.append(f"k_psx_game_table_words: not listed {sorted(hex(a) for a in set(got_tables) - set(listed_tables))}, "
                    f"not generated {sorted(hex(a) for a in set(listed_tables) - set(got_tables))}, other entries "
                    f"{sorted(hex(a) for a in set(got_tables) & set(listed_tables) if got_tables[a] != listed_tables[a])}")
if sum(older.values()) != len(OLDER):
    failures.append(f"the eleven older words: {sum(older.values())} listed")

print(f"{'room':16} " + " ".join(f"{k:>12}" for k in KINDS) + f" {'older':>6} {'all':>5}")
totals = [0, 0, 0, 0]
for room in sorted(counts):
    c = counts[room]
    totals = [t + x for t, x in zip(totals, c)]
    print(f"{room:16} " + " ".join(f"{x:12}" for x in c) + f" {older.get(room, 0):6} {sum(c):5}")
    if tuple(c) != EXPECTED.get(room):
        failures.append(f"{room}: {tuple(c)} words, expected {EXPECTED.get(room)}")
print(f"{'all rooms':16} " + " ".join(f"{x:12}" for x in totals) + f" {sum(older.values()):6} {sum(totals):5}")
for room in sorted(set(EXPECTED) - set(counts)):
    failures.append(f"{room}: no list")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
