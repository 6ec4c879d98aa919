"""Reads the blocks of a translated BIOS source: the guest instructions each
runs, where it goes on, and the labels its routine branches to.

A block starts at a block macro (PSX_BIOS_BLOCK, PSX_KERNEL_BLOCK,
SHELL_BLOCK or a written-out block_fetch) and runs to the next one or to the
end of its routine. Its instructions are the kit's instruction helpers the
C++ calls in that stretch, one guest instruction each (addiu, lw, bios_sw,
beq, jal, nop, ..., PSX_BIOS_SYSCALL), in source order. A helper of the file
(a function taking the CPUState pointer, a function-like macro, of the file or
of a bios/ header it includes, or a lambda the block names) counts what its
own body counts at every call. The count reads these loops exactly:

    for (T i = 0; i < N; ++i)          N passes (no break or continue inside)
    for (T r = A; r <= B; ++r)         B - A + 1 passes, A and B literals or
                                       register names
    for (T r : {x, y, ...})            one pass per listed item
    for (T r : kName)                  one pass per item of a constant array
                                       of the file with a literal size

and a macro's `do { ... } while (0)` once. Any other loop, `while`, `do`, a
`switch` over guest instructions, an unnamed lambda, and an `if`/`else` or
`?:` whose arms run different numbers of instructions, or an `if` that goes
to a label of the routine by a `goto`, make the block uncountable: what the guest runs cannot be read from the source, and the
count refuses to guess (an alternative whose arms are blocks of their own is
cut by those blocks). A loop the block runs inside itself over words it
charges again with PSX_BIOS_BLOCK_MORE(address, words, n) is read as one pass
when the charge stands in the loop's body, n and words are the body's
instructions and the words lie in the block. `std::` calls are no
instructions; the cycle step of an instruction whose effect is skipped
(`psx_cyc_step`) is not a helper and counts nothing.

The generator refuses a block whose count differs from the words it declares
(ROM code charges one fetch per declared word, cached code one per line the
words enter), and the layout faults tools/gen_bios/gen_bios.py lists, unless
its routine is listed in LISTED with the reason.
"""
import os
import re

# Kit helpers that stand for exactly one guest instruction each.
INSTRUCTIONS = frozenset("""
addu subu and_ or_ xor_ nor slt sltu move sll srl sra sllv srlv srav
addiu slti sltiu andi ori xori lui li add sub addi
mult multu div divu mfhi mflo mthi mtlo
lw lh lhu lb lbu lwl lwr sw sh sb swl swr bios_lw bios_sw
lwc2 swc2 bios_lwc2 bios_swc2 mfc0 mtc0 rfe cop2 mfc2 cfc2 mtc2 ctc2
beq bne blez bgtz bltz bgez bltzal bgezal j jal jr jalr nop
PSX_BIOS_SYSCALL break_bios
""".split())
# Instructions after which the next word is a delay slot.
JUMPS = frozenset("beq bne blez bgtz bltz bgez bltzal bgezal j jal jr jalr".split())

BLOCK_FORMS = ("PSX_BIOS_BLOCK", "PSX_KERNEL_BLOCK", "SHELL_BLOCK", "block_fetch")
# Forms that leave the routine, or go to a label of it, whatever the guest state.
EXITS = ("PSX_GOTO", "PSX_GOTO_AT", "SHELL_GOTO", "PSX_JUMP_TO", "PSX_CALL", "PSX_JUMP_RESTORING",
         "PSX_FALLTHROUGH_BIOS", "PSX_LEAVE")
# Forms that may leave in the middle of a block (a resume comes back there).
LEAVES = ("PSX_LEAVE", "PSX_BIOS_SYSCALL", "PSX_JUMP_TO", "PSX_CALL", "PSX_FALLTHROUGH_BIOS")
REGISTERS = {n: i for i, n in enumerate(
    "ZERO AT V0 V1 A0 A1 A2 A3 T0 T1 T2 T3 T4 T5 T6 T7 S0 S1 S2 S3 S4 S5 S6 S7 T8 T9 K0 K1 GP SP FP RA".split())}
REGISTERS["S8"] = 30

_CALL = re.compile(r"(?<![\w.>])(?:::)?(?:psx_kit::)?([A-Za-z_]\w*)\s*(?:<[^<>()]*>)?\s*\(")
_HELPER = re.compile(r"^[ \t]*(?:(?:static|inline|constexpr|PSX_KIT_INLINE)\s+)*(?:void|u32|bool|s32)\s+(\w+)\s*"
                     r"\(\s*CPUState\s*\*[^)]*\)\s*\{", re.M)
_MACRO = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)\(([^)]*)\)((?:[^\n]*\\\n)*[^\n]*)", re.M)
_MARK = re.compile(r"(?<![\w.>])(?:::)?(?:psx_kit::)?"
                   r"(PSX_BIOS_ROUTINE|PSX_BIOS_UNTRANSLATED|PSX_BIOS_BLOCK|PSX_KERNEL_BLOCK|SHELL_BLOCK|block_fetch)\s*\(")
_INCLUDE = re.compile(r'#include\s+"(bios/[^"]+\.h)"')
_KEYWORD = re.compile(r"\b(for|while|do|if|else|switch)\b|\?")
# A lambda: a capture list not after a name, a bracket or a call, then an
# optional parameter list and the body.
_LAMBDA = re.compile(r"(?<![\w\])\s])(\s*)\[[^\[\]]*\]\s*(?:\([^()]*\)\s*)?(?:mutable\s*)?(?:->\s*\w+\s*)?\{")
_NAMED_LAMBDA = re.compile(r"\b(?:const\s+)?auto\s+(\w+)\s*=\s*\[[^\[\]]*\]\s*(?:\([^()]*\)\s*)?(?:mutable\s*)?"
                           r"(?:->\s*\w+\s*)?\{")
# Code fetches the count and the bounds check do not read.
UNREAD_FETCH = re.compile(r"(?<![\w.>])(?:::)?(?:psx_kit::)?(loop_fetch|PSX_BLOCK|PSX_BLOCK_SLICE_FORCED|"
                          r"psx_icache_fetch\w*|slice_block|psx_slice_block_impl)\s*\(")
FETCH_FORMS = re.compile(r"\b(PSX_BIOS_BLOCK_MORE|PSX_BIOS_BLOCK|PSX_KERNEL_BLOCK|SHELL_BLOCK|block_fetch)\s*\(")

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


_CHARGE = re.compile(r"\bPSX_BIOS_BLOCK_MORE\s*\(")


def _one_pass_macros(code):
    """A macro's do { ... } while (0) as its braces."""
    pos = 0
    while True:
        m = re.compile(r"\bdo\s*\{").search(code, pos)
        if not m:
            return code
        e = _close(code, m.end() - 1, "{", "}")
        w = re.match(r"\s*while\s*\(\s*0\s*\)", code[e + 1:])
        if w:
            code = (code[:m.start()] + " " * (m.end() - 1 - m.start()) + code[m.end() - 1:e + 1]
                    + " " * w.end() + code[e + 1 + w.end():])
        pos = m.end()


def _unclosed(arm):
    """Whether an arm is cut by the end of its stretch (its brace not closed)."""
    t = arm.lstrip()
    return t.startswith("{") and _close(t, 0, "{", "}") == len(t) - 1 and not t.rstrip().endswith("}")


class Uncountable(Exception):
    """A stretch whose guest instructions cannot be read exactly."""


def _close(src, i, open_ch, close_ch):
    """Index of the bracket closing the one at i (the end of src if none)."""
    depth = 0
    for k in range(i, len(src)):
        if src[k] == open_ch:
            depth += 1
        elif src[k] == close_ch:
            depth -= 1
            if depth == 0:
                return k
    return len(src) - 1


def _blank_strings(src):
    """String and character literals as spaces (a '?' or ';' in one is no code)."""
    return re.sub(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'', lambda m: " " * len(m.group(0)), src)


def with_included(src, strip):
    """The source with the bios/ headers it includes put ahead of it."""
    text = src
    for m in _INCLUDE.finditer(src):
        path = os.path.join(ROOT, m.group(1))
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                text = strip(f.read()) + "\n" + text
    return text


def helpers_of(src, strip):
    """Bodies of the helpers the file defines or includes from bios/."""
    text = with_included(src, strip)
    text = _blank_strings(text)
    found = {}
    for m in _HELPER.finditer(text):
        b = m.end() - 1
        found[m.group(1)] = text[b + 1:_close(text, b, "{", "}")]
    for m in _MACRO.finditer(text):
        found[m.group(1)] = m.group(3)
    return found


def constant_sizes(src):
    """Item counts of the file's constant arrays (for range-for over them)."""
    sizes = {}
    for m in re.finditer(r"\bconstexpr\b[^;=()]*?\b(\w+)\s*\[\s*(\d+)\s*u?\s*\]\s*=", src):
        sizes[m.group(1)] = int(m.group(2))
    for m in re.finditer(r"\bconstexpr\b[^;=()]*?\b(\w+)\s*\[\s*\]\s*=\s*\{", src):
        b = m.end() - 1
        sizes[m.group(1)] = len(_top_items(src[b + 1:_close(src, b, "{", "}")]))
    return sizes


def _top_items(text):
    """Items of a braced list, split at its top-level commas."""
    items, depth, cur = [], 0, ""
    for ch in text:
        if ch in "({[":
            depth += 1
        elif ch in ")}]":
            depth -= 1
        if ch == "," and depth == 0:
            items.append(cur)
            cur = ""
        else:
            cur += ch
    if cur.strip():
        items.append(cur)
    return [i for i in items if i.strip()]


def _operand(text):
    text = text.strip()
    if text in REGISTERS:
        return REGISTERS[text]
    m = re.fullmatch(r"(?:0x[0-9A-Fa-f]+|\d+)u?", text)
    return int(text.rstrip("uU"), 0) if m else None


def _passes(head, sizes):
    """Passes of a literal loop head, or Uncountable."""
    m = re.fullmatch(r"\s*(?:const\s+)?[\w:]+\s*&?\s*(\w+)\s*:\s*(.+?)\s*", head, re.S)
    if m:
        over = m.group(2)
        if over.startswith("{") and over.endswith("}"):
            return len(_top_items(over[1:-1]))
        if over in sizes:
            return sizes[over]
        raise Uncountable(f"a range-for over {over!r}, which is no constant list")
    parts = head.split(";")
    if len(parts) != 3:
        raise Uncountable("a loop head the count cannot read")
    init = re.fullmatch(r"\s*[\w:]+\s+(\w+)\s*=\s*(.+?)\s*", parts[0], re.S)
    cond = re.fullmatch(r"\s*(\w+)\s*(<=?)\s*(.+?)\s*", parts[1], re.S)
    # The step is ++i (or i++), with at most further expressions of other
    # variables beside it (an address the pass steps on).
    steps = [x.strip() for x in _top_items(parts[2])] or [""]
    var = init.group(1) if init else None
    others_free = all(not re.search(r"(?<!\w)" + re.escape(var) + r"(?!\w)", x) for x in steps[1:]) if var else False
    if (init and cond and cond.group(1) == var and steps[0] in (f"++{var}", f"{var}++") and others_free):
        lo, hi = _operand(init.group(2)), _operand(cond.group(3))
        if cond.group(2) == "<" and lo == 0 and hi is not None:
            return hi
        if cond.group(2) == "<=" and lo is not None and hi is not None and hi >= lo:
            return hi - lo + 1
    raise Uncountable(f"a loop 'for ({head.strip()})' whose passes the count cannot read")


def _stmt_end(code, k):
    """End (exclusive) of the statement that starts at k."""
    while k < len(code) and code[k].isspace():
        k += 1
    if k >= len(code):
        return k
    if code[k] == "{":
        return _close(code, k, "{", "}") + 1
    m = re.match(r"(if|for|while|switch)\s*\(", code[k:])
    if m:
        h = _close(code, k + m.end() - 1, "(", ")") + 1
        e = _stmt_end(code, h)
        if m.group(1) == "if":
            n = re.match(r"\s*else\b", code[e:])
            if n:
                e = _stmt_end(code, e + n.end())
        return e
    depth = 0
    for j in range(k, len(code)):
        if code[j] in "({[":
            depth += 1
        elif code[j] in ")}]":
            depth -= 1
            if depth < 0:
                return j
        elif code[j] == ";" and depth == 0:
            return j + 1
    return len(code)


def _ternary_arms(code, q):
    """(true arm, false arm, end) of the ?: whose '?' is at q."""
    depth, colon = 0, None
    for j in range(q + 1, len(code)):
        c = code[j]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            if depth == 0:
                return (code[q + 1:colon], code[colon + 1:j], j) if colon else (code[q + 1:j], "", j)
            depth -= 1
        elif c == "?" and depth == 0 and colon is None:
            depth += 0  # nested: its own arms are compared when its text is read
        elif c == ":" and depth == 0 and colon is None and code[j - 1] != ":" and code[j + 1:j + 2] != ":":
            colon = j
        elif c in ";," and depth == 0:
            if colon is None:
                break
            return code[q + 1:colon], code[colon + 1:j], j
    raise Uncountable("a ?: the count cannot read")


class Reader:
    """Reads the guest instructions of stretches of one source."""

    def __init__(self, helpers, sizes=None):
        self.helpers = dict(helpers)
        self.sizes = sizes or {}
        self.charges = []  # (address, words) of the loop charges read

    def seq(self, code, seen=(), more=None):
        """[(instruction, its argument text)] of the stretch, or Uncountable.
        more collects the loop charges of the loop being read."""
        code = _one_pass_macros(code)
        code = re.sub(r"\bstd::\w+", "std_", code)
        code = self._lambdas(code)
        out = []
        pos = 0
        while True:
            kw = _KEYWORD.search(code, pos)
            stop = kw.start() if kw else len(code)
            out += self._calls(code, pos, stop, seen, more)
            if not kw:
                return out
            word = kw.group(1)
            if word is None:  # ?:
                a, b, end = _ternary_arms(code, kw.start())
                sa, sb = self.seq(a, seen, more), self.seq(b, seen, more)
                if len(sa) != len(sb):
                    raise Uncountable(f"a ?: whose arms run {len(sa)} and {len(sb)} instructions")
                out += sa
                pos = end
                continue
            if word == "else":  # the rest of an alternative cut by a block of its own
                pos = kw.end()
                continue
            if word == "do":
                b = kw.end()
                while b < len(code) and code[b].isspace():
                    b += 1
                body_end = _stmt_end(code, b)
                body = code[b:body_end]
                w = re.match(r"\s*while\s*\(", code[body_end:])
                end = _close(code, body_end + w.end() - 1, "(", ")") + 1 if w else body_end
                out += self._charged_loop("do", body, seen)
                pos = end
                continue
            p = code.find("(", kw.end())
            if p < 0 or code[kw.end():p].strip():
                pos = kw.end()
                continue
            h = _close(code, p, "(", ")")
            head = code[p + 1:h]
            body_end = _stmt_end(code, h + 1)
            body = code[h + 1:body_end]
            if word == "switch":
                if self.seq(body, seen, more):
                    raise Uncountable("a switch over guest instructions")
                pos = body_end
                continue
            if word == "if":
                out += self.seq(head, seen, more)
                then_end = body_end
                n = re.match(r"\s*else\b", code[then_end:])
                if n:
                    end = _stmt_end(code, then_end + n.end())
                    arms = [body, code[then_end + n.end():end]]
                else:
                    end, arms = then_end, [body, ""]
                seqs = [self.seq(a, seen, more) for a in arms]
                if any(re.search(r"\bgoto\b", a) for a in arms):
                    raise Uncountable("an if that leaves the block's words by a goto")
                if _unclosed(body) or _unclosed(arms[1]):
                    out += seqs[0] + seqs[1]  # a block of its own begins in an arm
                elif len(seqs[0]) != len(seqs[1]):
                    raise Uncountable(f"an if whose arms run {len(seqs[0])} and {len(seqs[1])} instructions")
                else:
                    out += seqs[0]
                pos = end
                continue
            if _unclosed(body):  # a loop around blocks of its own: each charges itself
                out += self.seq(body, seen, more)
                pos = body_end
                continue
            if word == "while":
                out += self.seq(head, seen, more) + self._charged_loop("while", body, seen)
                pos = body_end
                continue
            # for
            if _CHARGE.search(body):
                out += self._charged_loop("for", body, seen)
            else:
                inner = self.seq(body, seen, more)
                if inner:  # a host loop without guest instructions runs none
                    passes = _passes(head, self.sizes)
                    if re.search(r"\b(break|continue)\b", body):
                        raise Uncountable(f"a loop 'for ({head.strip()})' left by break or continue")
                    out += inner * passes
            pos = body_end

    def _charged_loop(self, kind, body, seen):
        """A loop without literal passes: one pass read when its body charges
        its further passes, by its own instructions."""
        charges = []
        inner = self.seq(body, seen, charges)
        if not inner and not charges:
            return []  # a host loop without guest instructions runs none
        if not charges:
            raise Uncountable(f"a '{kind}' loop without a literal bound")
        if len(charges) != 1:
            raise Uncountable(f"a loop with {len(charges)} loop charges")
        addr, words, n = charges[0]
        if _operand(words) != len(inner) or _operand(n) != len(inner):
            raise Uncountable(f"a loop charge of {n} instructions over {words} words for a loop of "
                              f"{len(inner)} instructions")
        self.charges.append((addr, len(inner)))
        return inner

    def _lambdas(self, code):
        """Named lambdas become helpers (counted at every call); an unnamed
        one is refused."""
        while True:
            m = _NAMED_LAMBDA.search(code)
            if not m:
                break
            b = m.end() - 1
            e = _close(code, b, "{", "}")
            self.helpers[m.group(1)] = code[b + 1:e]
            code = code[:m.start()] + " " * (e + 1 - m.start()) + code[e + 1:]
        m = _LAMBDA.search(code)
        if m:
            b = m.end() - 1
            if self.seq(code[b + 1:_close(code, b, "{", "}")]):
                raise Uncountable("a lambda with guest instructions that no name calls")
        return code

    def _calls(self, code, pos, stop, seen, more):
        out = []
        for m in _CALL.finditer(code, pos, stop):
            name = m.group(1)
            if name in INSTRUCTIONS or name == "psx_cyc_step":
                a = m.end() - 1
                out.append((name, re.sub(r"\s+|::psx_kit::|psx_kit::", "", code[a + 1:_close(code, a, "(", ")")])))
            elif name == "PSX_BIOS_BLOCK_MORE":
                a = m.end() - 1
                args = [x.strip() for x in code[a + 1:_close(code, a, "(", ")")].split(",")]
                if more is None:
                    raise Uncountable("a loop charge outside a loop of its block")
                if len(args) != 3:
                    raise Uncountable("a loop charge the count cannot read")
                more.append(args)
            elif name in self.helpers and name not in seen:
                out += self.seq(self.helpers[name], seen + (name,), more)
        return out

    def mentions(self, code, names, seen=()):
        """Whether the stretch, or a helper it calls, uses one of the forms."""
        for m in _CALL.finditer(code):
            name = m.group(1)
            if name in names:
                return True
            if name in self.helpers and name not in seen and self.mentions(self.helpers[name], names, seen + (name,)):
                return True
        return bool("return" in names and re.search(r"\breturn\b", code))


def count(code, helpers, seen=()):
    """Guest instructions the C++ stretch stands for, or None."""
    try:
        return len(Reader(helpers).seq(code, seen))
    except Uncountable:
        return None


def macros_of(src, strip):
    """Function-like macros of the file and of the bios/ headers it includes:
    name -> (parameters, body)."""
    text = with_included(src, strip)
    return {m.group(1): ([a.strip() for a in m.group(2).split(",") if a.strip()], m.group(3).replace("\\\n", " "))
            for m in _MACRO.finditer(text) if m.group(1) not in READ_FORMS}


def expand(code, macros, depth=0):
    """The stretch with the file's macros written out (for the forms they use)."""
    if depth > 8 or not macros:
        return code
    names = "|".join(sorted(macros, key=len, reverse=True))
    call = re.compile(r"(?<![\w.>])(" + names + r")\s*\(")
    out, pos, changed = [], 0, False
    for m in call.finditer(code):
        if m.start() < pos:
            continue
        a = m.end() - 1
        e = _close(code, a, "(", ")")
        params, body = macros[m.group(1)]
        args = _top_items(code[a + 1:e])
        for prm, arg in zip(params, args):
            body = re.sub(r"(?<!\w)" + re.escape(prm) + r"(?!\w)", lambda _m, v=arg.strip(): v, body)
        body = re.sub(r"\s*##\s*", "", body)
        out.append(code[pos:m.start()] + " " + body + " ")
        pos = e + 1
        changed = True
    out.append(code[pos:])
    code = "".join(out)
    return expand(code, macros, depth + 1) if changed else code


# Kit forms the flow reads as they stand (not written out).
READ_FORMS = frozenset(("SHELL_BLOCK", "SHELL_BRANCH", "SHELL_GOTO", "SHELL_BRANCH_OUT", "SHELL_RAM"))
_FORM = re.compile(r"(?<![\w.>])(?:::)?(?:psx_kit::)?(PSX_BRANCH_AT|PSX_BRANCH_OUT|PSX_BRANCH|PSX_GOTO_AT|PSX_GOTO|"
                   r"SHELL_BRANCH_OUT|SHELL_BRANCH|SHELL_GOTO|PSX_JUMP_TO|PSX_CALL|PSX_JUMP_RESTORING|"
                   r"PSX_FALLTHROUGH_BIOS|PSX_LEAVE|PSX_BIOS_SYSCALL|leave|block_end|break_bios)\s*\(|\bgoto\s+L_([0-9A-Fa-f]{8})\b|"
                   r"\breturn\b")
# Label arguments of the branch forms, and the argument that is the
# continuation of a branch not taken (ROM-form label or an address).
_TARGET_ARGS = {"PSX_BRANCH": (1,), "PSX_BRANCH_AT": (1,), "PSX_GOTO": (0,), "PSX_GOTO_AT": (0,),
                "SHELL_BRANCH": (1, 2), "SHELL_GOTO": (0,), "SHELL_BRANCH_OUT": (2,)}
_NEXT_ARG = {"PSX_BRANCH": 2, "PSX_BRANCH_AT": 3, "PSX_BRANCH_OUT": 2, "SHELL_BRANCH": 2, "SHELL_BRANCH_OUT": 2}
_UNCONDITIONAL = frozenset(EXITS) | {"goto", "leave", "block_end", "break_bios"}


def _conditional_spans(code):
    spans = []
    for m in re.finditer(r"\bif\s*\(", code):
        h = _close(code, m.end() - 1, "(", ")")
        spans.append((h + 1, _stmt_end(code, h + 1) if h + 1 < len(code) else len(code)))
        e = spans[-1][1]
        n = re.match(r"\s*else\b", code[e:])
        if n:
            spans.append((e, _stmt_end(code, e + n.end())))
    for m in re.finditer(r"\?", code):
        try:
            _, _, end = _ternary_arms(code, m.start())
        except Uncountable:
            end = len(code)
        spans.append((m.start(), end))
    return spans


def flow_of(code):
    """Branch forms of an expanded stretch: (labels it branches to, its
    branch continuations, whether it ends in an unconditional exit, whether
    it may leave in its middle)."""
    code = _one_pass_macros(code)
    spans = _conditional_spans(code)
    targets, nexts, exits, leaves, jumps = [], [], False, False, []
    for m in _FORM.finditer(code):
        name = m.group(1) or ("goto" if m.group(2) else "return")
        inside = any(a <= m.start() < b for a, b in spans)
        if m.group(2):
            targets.append(m.group(2))
        elif name != "return":
            a = m.end() - 1
            args = [x.strip() for x in _top_items(code[a + 1:_close(code, a, "(", ")")])]
            for i in _TARGET_ARGS.get(name, ()):
                if i < len(args):
                    targets.append(args[i])
            if name in _NEXT_ARG and _NEXT_ARG[name] < len(args):
                nexts.append((name, args[_NEXT_ARG[name]]))
            if name == "block_end" and not inside and len(args) == 2:
                jumps.append(args[1])  # a jump written out: block end, then on at the address
        if name in _UNCONDITIONAL and not inside:
            exits = True
        if (inside and (name in LEAVES or name == "return")) or name == "PSX_BIOS_SYSCALL":
            leaves = True
    return targets, nexts, exits, leaves, jumps


def read_routines(src, helpers, macros, sizes):
    """The routines of a comment-free source, each with its blocks:
    {off, blocks: [{off, seq or None, why, targets, nexts, exits, leaves,
    charges}], pre: (instructions before the first block, or why not read),
    targets, cases} in source order."""
    src = _blank_strings(src)
    marks = list(_MARK.finditer(src))
    routines, cur = [], None
    reader = Reader(helpers, sizes)
    # Helper functions that leave the routine (a return written as a function).
    exiting = [h for h, body in helpers.items() if h not in macros and flow_of(body)[2]]
    for i, m in enumerate(marks):
        if m.group(1) in ("PSX_BIOS_ROUTINE", "PSX_BIOS_UNTRANSLATED"):
            cur = {"off": m.start(1), "blocks": [], "pre": (0, None), "targets": [], "cases": [],
                   "body": (-1, -1)}
            routines.append(cur)
            if m.group(1) == "PSX_BIOS_ROUTINE":
                brace = src.find("{", _close(src, m.end() - 1, "(", ")"))
                end = _close(src, brace, "{", "}") if brace >= 0 else -1
                cur["body"] = (brace, end)
                first = marks[i + 1].start() if i + 1 < len(marks) else len(src)
                head = src[brace + 1:min(first, end)] if brace >= 0 else ""
                sw = re.search(r"\b(?:PSX_BIOS_ENTRY|PSX_GAME_ENTRY)\s*\([^)]*\)\s*\{", head)
                if sw:
                    b = sw.end() - 1
                    se = _close(head, b, "{", "}")
                    cur["cases"] = re.findall(r"\bcase\s+0x([0-9A-Fa-f]{8})u\s*:\s*goto\s+(?!L_)\w+", head[b:se])
                    head = head[:sw.start()] + head[se + 1:]
                try:
                    cur["pre"] = (len(reader.seq(head)), None)
                except Uncountable as e:
                    cur["pre"] = (None, str(e))
            continue
        if cur is None:
            continue
        start = _close(src, m.end() - 1, "(", ")") + 1
        stop = marks[i + 1].start() if i + 1 < len(marks) else len(src)
        brace, end = cur["body"]
        if end > start:
            stop = min(stop, end)
        stretch = src[start:stop]
        reader.charges = []
        try:
            seq, why = reader.seq(stretch), None
        except Uncountable as e:
            seq, why = None, str(e)
        targets, nexts, exits, leaves, jumps = flow_of(expand(stretch, macros))
        for h in exiting:
            if re.search(r"(?<![\w.>])" + h + r"\s*\(", stretch):
                exits = True
        cur["blocks"].append({"off": m.start(1), "seq": seq, "why": why, "targets": targets, "nexts": nexts,
                              "exits": exits, "leaves": leaves, "charges": list(reader.charges),
                              "jumps": jumps})
    return routines


def block_counts(src, helpers):
    """(offset of the block macro, counted instructions or None) of every
    block of the source, in order. src is the source without comments."""
    out = []
    for r in read_routines(src, helpers, {}, constant_sizes(src)):
        for b in r["blocks"]:
            out.append((b["off"], None if b["seq"] is None else len(b["seq"])))
    return out

# Routines whose blocks are not laid one for one, by dispatch key, with the
# reason. A listed routine whose blocks all match is refused too: it comes off
# the list.
# The card directory load and the completion keep a host-side repair of a
# damaged directory (shared and looping chains, an unusable entry) inside
# their blocks: host loops left by break and alternatives whose arms run
# different instructions, over blocks declared by estimate that overlap. The
# link pass is ours beside the counting pass: a chain that reaches an entry
# another chain holds is cut there, so that no read, write or delete runs into
# another file's blocks.
DIRECTORY_REPAIR = ("the directory repair runs host loops left by break and alternatives of unequal arms inside "
                    "blocks declared by estimate, which share words and go on at other words than they end at")
FORMATTER = ("blocks declared by estimate: counts off by one or more, shared words, continuations and resume "
             "points that are no block starts, a while loop and alternatives of unequal arms")
# The directory commit: its frame of ra, s0 and s1, the setjmp guard, the two
# write-back passes (each a port, the buffer, a selector address built by lui
# and ori, the marks), the result and the return are at least 28 instructions,
# in the 25 words 0x175C-0x17BF before the automatic-format switch at 0x17C0.
COMMIT_WORDS = ("at least 28 instructions of the directory commit in the 25 words 0x175C-0x17BF; its blocks, placed "
                "by estimate, share words and go on at other words than they end at")
# The linear search's callback call: the callback load, the count step, the
# three argument stores, jalr and the key store in its delay slot, seven
# instructions, in the six words 0xBFC06138-0xBFC0614F before the return
# address 0xBFC06150.
LSEARCH_CALLBACK_CALL = "seven instructions of the callback call in the six words 0xBFC06138-0xBFC0614F"
# The binary search's probe: the index (two), the multiply, the key and
# callback loads, two argument stores, the element address (two), jalr and its
# delay slot, eleven instructions, in the ten words 0xBFC061CC-0xBFC061F3
# before the return address 0xBFC061F4.
BSEARCH_PROBE_CALL = "eleven instructions of the probe and its callback call in the ten words 0xBFC061CC-0xBFC061F3"
# The integer conversion's range test: the new magnitude (mflo, addu) and the
# exact test of magnitude x base + digit against 0x7FFFFFFF + the minus flag
# with its branch, in the five words 0xBFC08804-0xBFC08817, which leave one
# word for a test that needs the product's high word and a carry.
STRTOL_RANGE_TEST = "the exact range test of a digit in the five words 0xBFC08804-0xBFC08817"
# The heap initialisers refuse a region too short for a usable first block
# (an empty heap instead of a block of 8 or 0 bytes, or of 0xFFFFFFF8 bytes
# from a length of 0): with that test and its two outcomes the three stores,
# the alignment, the size and the return need more than the twelve words of
# 0x2598-0x25C7 and 0x25E0-0x260F.
SHORT_REGION = "the refusal of a short region does not fit the twelve words of the initialiser"
# The patch dispatcher's table selection: the four register saves, the site
# and, for each of the three selections (B0, C0, none), its letter, table,
# entry count and mask address, at least seventeen instructions before any
# test of the selector, in the fourteen words 0x7EB4-0x7EEB before the hash
# call at 0x7EEC; the blocks after it are placed by estimate as well.
PATCH_SELECTION = ("at least seventeen instructions of the table selection in the fourteen words 0xBFC07EB4-0xBFC07EEB; "
                   "the blocks after it, placed by estimate, share words and leave resume points inside blocks")
# The boot main's counts of 0 after parsing take their ROM defaults (without
# it a configuration text that lacks TCB or EVENT sets up no thread or no
# event blocks): the two selects are twenty instructions, between the third
# key parse's return 0xBFC07220 and the line search 0xBFC07238, whose six
# words the line search's own set-up fills; the other blocks are declared by
# estimate around the return addresses and targets the boot fixes.
BOOT_ZERO_COUNTS = "twenty instructions of the zero-count defaults in the six words 0xBFC07220-0xBFC07237"
# The integer step's ordinal suffix: after the division by 100 only the six
# words 0xBFC08D64-0xBFC08D7B stand before the digit loop at 0xBFC08D7C, with
# no block start among them for a branch to the pick. They must hold the
# remainder read, the test of 11-13, the pick of "th" or of the suffix of 1st,
# 2nd or 3rd by r, the halfword store at sp+0x72 and the text end; without a
# branch the pick of one of four halfwords builds its table in registers, and
# the whole runs 18 instructions (2 in the block 0xBFC08D64, 16 in the block
# 0xBFC08D6C of 4 words).
ORDINAL_PICK = ("the ordinal suffix after the division by 100 (the remainder, the 11-13 test, the pick of 'th', 'st', "
                "'nd' or 'rd', its store at sp+0x72 and the text end) runs 18 instructions in the six words "
                "0xBFC08D64-0xBFC08D7B before the digit loop, 16 of them in the block 0xBFC08D6C of 4 words")
LISTED = {
    0x1FC06C7C: BOOT_ZERO_COUNTS,  # bios/boot/boot_main.cpp
    0x1FC011E0: DIRECTORY_REPAIR,  # bios/card_fs/completion.cpp
    0x1FC00894: DIRECTORY_REPAIR,  # bios/card_fs/dir_load.cpp
    0x1FC0175C: COMMIT_WORDS,  # bios/card_fs/dir_write.cpp
    0x00002598: SHORT_REGION,  # bios/kernel/heap.cpp
    0x000025E0: SHORT_REGION,  # bios/kernel/heap.cpp
    0x1FC08C9C: ORDINAL_PICK,  # bios/libc/formatted_output.cpp
    0x1FC088F0: FORMATTER,  # bios/libc/formatted_output.cpp
    0x1FC06180: BSEARCH_PROBE_CALL,  # bios/libc/sort_search_random.cpp
    0x1FC0611C: LSEARCH_CALLBACK_CALL,  # bios/libc/sort_search_random.cpp
    0x1FC086E8: STRTOL_RANGE_TEST,  # bios/libc/string_to_integer.cpp
    0x1FC07E84: PATCH_SELECTION,  # bios/pad_card/patch_dispatcher.cpp
    0x1FC025EC: "block 0x1FC02618 of 5 words overlaps the blocks 0x1FC0261C and 0x1FC02624 and goes on at 0x1FC0261C: the search loop's load, compare, step and bound test have not been fitted to the four words 0x1FC0260C-0x1FC0261B between its resume points",  # bios/card_fs/frame_checks.cpp
    0x1FC06008: "the delimiter's 0 byte and the saved position v0 + 1 (sb, addiu, sw) are three instructions in the one word 0xBFC06038 before the return block at 0xBFC0603C, so the block 0x1FC06038 of 3 words overlaps it",  # bios/libc/char_token_span.cpp
    0x00003E6C: "overlaps at 0x3E88, 0x3ED8, 0x3EE0, 0x3EF4 and 0x3FDC, continuations at other words than the blocks end at, and the return's delay slot 0x4000 laid as addiu, not as the routine 0x4000's port store: the return (s0, s1, ra, the frame, jr) needs five instructions in the four words 0x3FF0-0x3FFF, and the SIO0 reset eight in the seven words 0x3FC0-0x3FDB",  # bios/pad_card/vblank_service.cpp
}
