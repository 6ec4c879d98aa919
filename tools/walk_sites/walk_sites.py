#!/usr/bin/env python3
"""Places the kit's walk form (<kLoadWalk>) at the sites of translated game
functions that run in a load's pending or shadow state.

After a timed load the next instruction retires it and up to five more run in
its shadow, until one names the loaded register. Those steps take the kit's
cold step unless the site's helper carries the walk form, where the pending
and shadow states are inline (and fold to a few stores on the path of an
inline load). This tool follows each function's text: the window opened by a
load runs on through block starts and fall-throughs, and a branch taken inside
a window opens the same window at its target label. Calls, jumps and leaves
end it (the callee and every resume start in the kit's general state), and so
do loads from device registers (their slow path leaves the general state).

A load inside another's window takes the walk form too (lw<kLoadWalk>: its
timing in the pending and shadow states inline) and opens its own window.

Walk changes no behaviour, only where the pending and shadow steps run (and
a word or halfword load from the scratchpad, which the walk form of a load
takes inline too), so a site marked or not is a matter of speed and code size
only.

Sites chosen from the text alone are many, and each makes its function's code
larger and slower to compile, so the game's marks follow a measured list
instead: hot_sites.txt names the sites that took the cold step or cold load in
the clean, pending or shadow state most often in the play. The counts were
taken by hand: the cold paths' return addresses counted by the kit's state at
entry (and the loads by whether they read a device register) during
kit_play_driver 300, mapped to game source lines (addr2line) and turned into
sites by --name-sites.

  walk_sites.py write --sites tools/walk_sites/hot_sites.txt   mark them (and unmark the rest)
  walk_sites.py check --sites tools/walk_sites/hot_sites.txt   list files whose marks differ (exit 1)
  walk_sites.py write [--hot FUNCTIONS]                        mark the text's windows instead
  walk_sites.py strip                                          remove every mark
  walk_sites.py write --name-sites < counts                    "path:line count" lines to sites
--hot limits the windows to the functions named one a line. Without files,
the game's sources are taken (but list_submission.cpp, marked by hand).
"""
import argparse
import os
import re
import sys

# Helpers that take the walk form.
WALK = {
    'addu', 'subu', 'and_', 'or_', 'xor_', 'nor', 'slt', 'sltu', 'move', 'sll', 'srl', 'sra', 'sllv', 'srlv',
    'srav', 'addiu', 'slti', 'sltiu', 'andi', 'ori', 'xori', 'lui', 'li', 'sw', 'sh', 'sb', 'beq', 'bne', 'blez',
    'bgtz', 'bltz', 'bgez', 'nop', 'lw', 'lh', 'lhu', 'lb', 'lbu', 'j', 'jal', 'jr', 'jalr', 'bltzal', 'bgezal',
    'mult', 'multu', 'div', 'divu', 'mfhi', 'mflo', 'mthi', 'mtlo', 'mfc2', 'cfc2', 'mtc2', 'ctc2', 'lwc2',
}
# Loads: kit helpers (rt, base, offset) and the game's own helpers that end
# in a load of their first register argument (rt, absolute address).
LOADS = {'lw', 'lh', 'lhu', 'lb', 'lbu', 'lwl', 'lwr'}
ABS_LOADS = {'lw_abs', 'lbu_abs', 'load_word', 'sio_base', 'istat_base'}
# Those whose word is a device register block's address: loads through it
# read device registers.
DEVICE_POINTERS = {'sio_base', 'istat_base'}
# Game helpers of two guest instructions (counted as such in the window).
TWO = {'load_word', 'lw_abs', 'lbu_abs', 'load_address', 'store_word', 'li32', 'sio_base', 'istat_base'}
# Steps without the walk form: the window runs on through them.
STEPS = {'swl', 'swr'}
ENDS = ('PSX_CALL', 'PSX_JUMP_TO', 'PSX_LEAVE', 'PSX_FALLTHROUGH', 'PSX_JUMP_RESTORING', 'PSX_GOTO', 'EP_GOTO',
        'EP_LEAVE_TO', 'EP_CALL', 'EP_CUT')
REGS = ['ZERO', 'AT', 'V0', 'V1', 'A0', 'A1', 'A2', 'A3', 'T0', 'T1', 'T2', 'T3', 'T4', 'T5', 'T6', 'T7', 'S0', 'S1',
        'S2', 'S3', 'S4', 'S5', 'S6', 'S7', 'T8', 'T9', 'K0', 'K1', 'GP', 'SP', 'FP', 'RA']
SHADOW = 6  # the instruction that retires the load and five of its shadow

CALL = re.compile(r'\b([a-z_][a-z_0-9]*)(<kLoadWalk>)?\(ctx(?=[,)])')
TAG = '<kLoadWalk>'
LABEL = re.compile(r'PSX_LABEL\(([0-9A-Fa-f]+)\)|^L_([0-9A-Fa-f]+):')
BRANCH = re.compile(r'PSX_BRANCH(?:_AT)?\(\s*\w+\s*,\s*([0-9A-Fa-f]+)\b|(?:PSX_GOTO(?:_AT)?|EP_GOTO)\(\s*([0-9A-Fa-f]+)\b|EP_BR\(\s*\w+\s*,\s*([0-9A-Fa-f]+)\b')
FUNC = re.compile(r'^(?:PSX_GAME_ROUTINE|PSX_GAME_FUNCTION)\(([0-9A-Fa-f]+)|^(?:PSX_GAME_ALIAS_BODY|PSX_ALIAS_BODY)\(([0-9A-Fa-f]+)'
                  r'|^[A-Za-z][\w: ]*?\b(\w+)\(CPUState\* ctx')


def function_name(code):
    """The symbol of the function a line starts, or None."""
    m = FUNC.match(code)
    if not m:
        return None
    if m.group(1):
        return 'func_' + m.group(1).upper()
    if m.group(2):
        return 'psx_alias_body_' + m.group(2).upper()
    return m.group(3)


def args_of(line, start):
    depth, i = 0, start
    while i < len(line):
        if line[i] == '(':
            depth += 1
        elif line[i] == ')':
            depth -= 1
            if depth == 0:
                return line[start + 1:i]
        i += 1
    return line[start + 1:]


def regs_named(args):
    return {REGS.index(t) for t in re.findall(r'\b[A-Z][A-Z0-9]\b|\bZERO\b', args) if t in REGS}


def num(tok):
    try:
        return int(tok, 0)
    except ValueError:
        return None


def sites_of(lines, part=None):
    """Each helper call's site: (function, the call's index in it) by line.
    The code of a file that is part of a function (an .inc) before any
    function start counts as the function part (the file's name)."""
    out, fname, index = {}, part, 0
    for n, line in enumerate(lines):
        code = line.split('//')[0]
        name = function_name(code)
        if name is not None:
            fname, index = name, 0
        for c in CALL.finditer(code):
            out.setdefault(n, []).append((fname, index, c.group(1)))
            index += 1
    return out


def part_of(path):
    return os.path.basename(path) if path.endswith('.inc') else None


def plan_listed(lines, listed, part=None):
    """The lines whose first walk-form helper is a listed site."""
    marks = set()
    for n, calls in sites_of(lines, part).items():
        walk = [c for c in calls if c[2] in WALK]
        if walk and (walk[0][0], walk[0][1]) in listed:
            marks.add(n)
    return marks


def plan(lines, hot):
    """Which lines carry a walk site: a set of line indexes (inside the
    functions named in hot; every function where hot is None)."""
    labels = {}  # label -> window length opened by a branch to it
    for _ in range(4):  # the windows at labels settle within a few passes
        marks = set()
        left, reg, upper = 0, None, {}
        seen = dict(labels)
        inside = hot is None
        for n, line in enumerate(lines):
            code = line.split('//')[0]
            name = function_name(code)
            if name is not None:
                left, reg, upper = 0, None, {}
                inside = hot is None or name in hot
            m = LABEL.search(code)
            if m and labels.get(m.group(1) or m.group(2), 0) > left:
                left, reg = labels[m.group(1) or m.group(2)], None
            for c in CALL.finditer(code):
                name = c.group(1)
                args = args_of(code, c.end() - len('ctx') - 1)
                named = regs_named(args)
                if name in WALK and left > 0 and inside:
                    marks.add(n)
                size = 2 if name in TWO else 1
                if left > 0:
                    # the window closes after the instruction that names the
                    # loaded register (past the retiring one) or after its end
                    if reg is not None and left < SHADOW and reg in named:
                        left = 0
                    else:
                        left = max(0, left - size)
                parts = [p.strip() for p in args.split(',')]
                if name == 'lui' and len(parts) >= 3:
                    upper[parts[1]] = num(parts[2])
                elif name in LOADS and len(parts) >= 4:
                    rt, base, off = parts[1], parts[2], num(parts[3])
                    dev = upper.get(base) == 'device' or (upper.get(base) == 0x1F80 and off is not None and off >= 0x400)
                    left, reg = (0, None) if dev else (SHADOW, REGS.index(rt) if rt in REGS else None)
                    upper.pop(rt, None)
                elif name in ABS_LOADS and len(parts) >= 2:
                    rt = parts[1]
                    left, reg = SHADOW, REGS.index(rt) if rt in REGS else None
                    upper.pop(rt, None)
                    if name in DEVICE_POINTERS:
                        upper[rt] = 'device'
                elif len(parts) >= 2 and name in WALK:
                    if name != 'lui':
                        upper.pop(parts[1], None)
                elif name not in WALK and name not in STEPS and name not in TWO:
                    left, reg, upper = 0, None, {}
            b = BRANCH.search(code)
            if b and left > 0:
                t = b.group(1) or b.group(2) or b.group(3)
                labels[t] = max(labels.get(t, 0), left)
            if any(e in code for e in ENDS):
                left, reg = 0, None
        if labels == seen:
            break
    return marks


def unmark(line, column=None):
    """The line without its marks, its comment back at its column (the one
    before marking, or the given column where marking left one space)."""
    if TAG not in line:
        return line
    code, sep, comment = line.partition('//')
    code = code.replace(TAG, '')
    if sep:
        body = code.rstrip(' ')
        pad = len(code) - len(body)
        if pad > 1 or column is None:
            pad += len(TAG) * line.count(TAG)
        else:
            pad = max(1, column - len(body))
        code = body + ' ' * pad
    return code + sep + comment


def unmark_all(text):
    out, column = [], None
    for line in text.split('\n'):
        line = unmark(line, column)
        if '//' in line and line.split('//')[0].strip():
            column = line.index('//')
        out.append(line)
    return out


def mark(line):
    code, sep, comment = line.partition('//')
    new = CALL.sub(lambda m: f'{m.group(1)}{TAG}(ctx' if m.group(1) in WALK else m.group(0), code, count=1)
    if sep and new != code:  # the comment's column kept where the padding allows
        body = new.rstrip(' ')
        pad = len(new) - len(body)
        new = body + ' ' * max(1, pad - len(TAG))
    return new + sep + comment


def rewrite(text, hot, listed=None, part=None):
    lines = unmark_all(text)
    marks = plan_listed(lines, listed, part) if listed is not None else plan(lines, hot)
    out = []
    for n, line in enumerate(lines):
        out.append(mark(line) if n in marks else line)
    return '\n'.join(out)


def game_files(root):
    """The game's translated sources, but the clear loop's file, whose marks
    sit in its charged block's per-instruction path and are placed by hand."""
    out = []
    for d, _, names in os.walk(os.path.join(root, 'game')):
        for n in names:
            if n.endswith(('.cpp', '.inc')) and n != 'list_submission.cpp':
                out.append(os.path.join(d, n))
    return sorted(out)


def name_sites(root):
    """Profile lines (path:line count, the path under the root) to sites."""
    cache = {}
    for l in sys.stdin:
        p = l.split()
        if len(p) < 2 or ':' not in p[0]:
            continue
        path, line = p[0].rsplit(':', 1)
        path = os.path.normpath(os.path.join(root, path))
        if not os.path.exists(path) or not line.isdigit():
            continue
        if path not in cache:
            cache[path] = sites_of(unmark_all(open(path).read()), part_of(path))
        walk = [c for c in cache[path].get(int(line) - 1, []) if c[2] in WALK]
        if walk:
            print(f'{walk[0][0]} {walk[0][1]} {p[1]}')
    return 0


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('mode', choices=['write', 'check', 'strip'])
    ap.add_argument('--hot', help='functions to mark, one a line (default: every function)')
    ap.add_argument('--sites', help='the sites to mark, "function index" a line (instead of the windows)')
    ap.add_argument('--name-sites', action='store_true',
                    help='read "path:line count" lines on stdin, print each line\'s site with its count')
    ap.add_argument('files', nargs='*', help='default: the game sources under the tree root')
    a = ap.parse_intermixed_args(argv[1:])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    files = a.files or game_files(root)
    hot = None
    if a.hot:
        hot = {l.split('#')[0].strip() for l in open(a.hot) if l.split('#')[0].strip()}
    listed = None
    if a.sites:
        listed = set()
        for l in open(a.sites):
            p = l.split('#')[0].split()
            if len(p) >= 2:
                listed.add((p[0], int(p[1])))
    if a.name_sites:
        return name_sites(root)
    mode = '--' + a.mode
    differ = []
    for f in files:
        text = open(f).read()
        new = '\n'.join(unmark_all(text)) if mode == '--strip' else rewrite(text, hot, listed, part_of(f))
        if re.sub(r'\s+', ' ', new) != re.sub(r'\s+', ' ', text):  # the marks, not the comments' columns
            differ.append(f)
            if mode in ('--write', '--strip'):
                open(f, 'w').write(new)
    if mode == '--check':
        for f in differ:
            print(f)
        return 1 if differ else 0
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
