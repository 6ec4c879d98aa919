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
instructions. A cycle step of an instruction whose effect is skipped
(`psx_cyc_step`, a host guard the ROM lacks) is refused in the BIOS set: its
routine is listed with the guard as a deviation. The game's count reads it as
the one word it stands for.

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

    def __init__(self, helpers, sizes=None, host_steps=True):
        self.helpers = dict(helpers)
        self.sizes = sizes or {}
        self.host_steps = host_steps  # a psx_cyc_step stands for the word it skips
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
            if name == "psx_cyc_step" and not self.host_steps:
                raise Uncountable("a host step (psx_cyc_step) in place of the word's guest instruction")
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
    reader = Reader(helpers, sizes, host_steps=False)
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
# The linear search's callback call: from the state at 0xBFC06138 (the first
# pass and every later one) the callback load, the count step, the stores of
# a2, a1 and a3, jalr and the store of a0 in its delay slot are seven
# instructions before the return address 0xBFC06150, in six words. A pass runs
# the thirteen words 0xBFC06138-0xBFC0616B and needs fourteen: those seven, the
# four reloads with the test of v0, the count test with the next element. The
# routine's one free word, the first test's delay slot 0xBFC06120, runs once,
# for a count of 0 or less too, before the frame exists: a store of a3 or a0
# there, once for all passes, would write the caller's argument word on the
# road that writes nothing.
LSEARCH_CALLBACK_CALL = ("from the state at 0xBFC06138 seven instructions of the callback call (the callback load, "
                         "a2 - 1, the stores of a2, a1 and a3, jalr, the store of a0) in the six words "
                         "0xBFC06138-0xBFC0614F; a pass needs fourteen in the thirteen words 0xBFC06138-0xBFC0616B, "
                         "and the one free word 0xBFC06120 runs also for a count of 0 or less, before the frame")
# The binary search's probe: from the state at 0xBFC061CC (s0 = hi - lo, v0 =
# the comparison, a1 not the key) the probe index s1 + (s0 >> 1) (two), the
# multiply, the key and callback loads, the stores of a2 and a3, the element
# address (mflo and the base), jalr and the store of a0 in its delay slot are
# eleven instructions before the return address 0xBFC061F4, in ten words. The
# first probe's road 0xBFC06180-0xBFC061AB is full with the frame (eight) and
# the range test (three); the free delay slots 0xBFC061FC and 0xBFC0620C lie
# after the call. A layout of ten exists only with other register contents at
# the resume points: the range test as bgtz on s0 = hi - lo with the callback
# load in its delay slot (v0 then holds the callback, not the comparison, at
# 0xBFC061AC and 0xBFC061CC), or the index as (lo + hi) shifted right logically
# (s0 = hi + lo at 0xBFC061AC and 0xBFC061CC).
BSEARCH_PROBE_CALL = ("from the state at 0xBFC061CC eleven instructions of the probe and its callback call (the index, "
                      "two; mult; the key and callback loads; the stores of a2 and a3; mflo and the base; jalr; the "
                      "store of a0) in the ten words 0xBFC061CC-0xBFC061F3; the first probe's road "
                      "0xBFC06180-0xBFC061AB is full, and the free delay slots 0xBFC061FC and 0xBFC0620C lie after "
                      "the call")
# The integer conversion's range test: out of range when magnitude x base +
# digit, exactly, passes 0x7FFFFFFF + t1. The answer reads four values, each
# alone able to change it: the product's high word (low word 705032704 and
# digit 0: out from 500000000 x 10, in from 352516352 x 2), its low word, the
# digit (214748364 x 10 with 7 or 8) and the minus flag t1 (214748364 x 10 + 8).
# The five words 0xBFC08804-0xBFC08817 end in the branch and its delay slot
# (the road in range goes on at 0xBFC08818), so three instructions come before
# the branch: mflo and mfhi (the product's words are read no other way; v0 and
# a2 give the high word only through another multiply) and one instruction of
# two operands; the branch compares two registers, one of them that
# instruction's result, so at most three of the four values reach it. No
# register of the set-up at 0xBFC0872C holds a limit for the base and the sign.
STRTOL_RANGE_TEST = ("the exact range test reads the product's high and low words, the digit and t1; the five words "
                     "0xBFC08804-0xBFC08817 end in the branch and its delay slot, and before the branch mflo, mfhi "
                     "and one instruction of two operands bring at most three of the four to it")
# The heap initialisers keep a repair the ROM's initialiser lacks (it takes
# the length whole, the bytes the alignment skips included, and enforces no
# minimum): the length less the skipped bytes, and a region that leaves a
# block below 16 bytes refused with an empty heap. The ROM's own form is ten
# instructions (the alignment 3, the root store, the size 2, the two header
# stores, the marker, the return 2); the repair adds the skipped bytes and the
# reduced length (2), the test (2) and the select of the root (4), eighteen
# in the twelve words 0x2598-0x25C7 and 0x25E0-0x260F, and a refused region
# still needs its header stores kept off the region's neighbours, which a
# branch would do only at a block start the initialiser has none of.
SHORT_REGION = ("a deviation: the refusal of a short region and the length less the skipped bytes, a repair "
                "beyond the ROM's initialiser, are at least eighteen instructions in its twelve words")
# Guards the ROM lacks. Each routine runs its words, but on a road the ROM
# takes unchecked (an index past its table, a record already linked, a product
# past 32 bits) a host step charges one word with its instruction's effect
# skipped or replaced, so that nothing outside the table is written or read
# into a register the caller trusts. These are deviations, not layouts still
# to do: the words cannot hold the compare and branch such a guard needs.
EVENT_HANDLE_GUARD = ("a deviation: a handle at or past the event table's end reads its status as 0 (a host step in "
                      "place of the block's status load or store), so nothing outside the table is written")
COUNTER_INDEX_GUARD = ("a deviation: a timer number from 4 up reads its mask word as 0 and skips the I_MASK store "
                       "(host steps at 0x1E34/0x1E68 and 0x1E48/0x1E7C), so nothing past the mask table is read into I_MASK")
CARD_CODE_GUARD = ("a deviation: a device code past port and slot reads the port's status byte as 0, a busy port, so "
                   "the request is refused (a host step in place of the status byte's lbu)")
LISTED = {
    0x00001CC8: "a deviation: an interrupt bit past the eleven acknowledge flags skips the store in the delay slot 0x1CD8 (a host step), so nothing past the flag table is written",  # bios/kernel/device_interrupts.cpp
    0x00001D84: "a deviation: a flag number from 4 up reads 0 at 0x1D90 and skips the store at 0x1D9C (host steps), so nothing past the four flags is read or written",  # bios/kernel/root_counters.cpp
    0x00001E24: COUNTER_INDEX_GUARD,  # bios/kernel/root_counters.cpp
    0x00001E58: COUNTER_INDEX_GUARD,  # bios/kernel/root_counters.cpp
    0x1FC056B4: EVENT_HANDLE_GUARD,  # bios/kernel/events.cpp
    0x1FC056EC: EVENT_HANDLE_GUARD,  # bios/kernel/events.cpp
    0x1FC05724: EVENT_HANDLE_GUARD,  # bios/kernel/events.cpp
    0x1FC0574C: EVENT_HANDLE_GUARD,  # bios/kernel/events.cpp
    0x1FC0578C: EVENT_HANDLE_GUARD,  # bios/kernel/events.cpp
    0x00001EB8: "a deviation: a priority past the four chains, a null record or a record already on a chain skips the slot's load at 0x1EC4 and the stores at 0x1EC8 and 0x1ECC (host steps) and answers 0, so no chain is cut or looped",  # bios/kernel/exceptions.cpp
    0x00001EDC: "a deviation: a priority past the four chains reads its slot as an empty chain (a host step in place of the load at 0x1EE8), so nothing past the chain array is found or written",  # bios/kernel/exceptions.cpp
    0x0000275C: "a deviation: an element count and size whose product passes 32 bits ask the allocator for 0xFFFFFFFF bytes, which it refuses (a host step in place of the move in the delay slot 0x2774), so no short block is taken for a large request",  # bios/kernel/heap.cpp
    0x1FC068F8: "a deviation: an index past the thread count skips the store at 0xBFC06918 (a host step), so nothing past the thread blocks is written",  # bios/kernel/threads.cpp
    0x1FC03D0C: "a deviation: an index other than the two flags reads 0 at 0xBFC03D1C and skips the store at 0xBFC03D24 (host steps), so nothing past the two flags is read or written",  # bios/libc/cd_handler_records.cpp
    0x1FC03D28: "a deviation: a record already on a chain keeps its words: the stores at 0xBFC03D38, 0xBFC03D40 and 0xBFC03D48 (the CD record) and 0xBFC03D6C, 0xBFC03D74 and 0xBFC03D7C (the DMA record) are host steps then, so the chain behind it is not cut",  # bios/libc/cd_handler_records.cpp
    0x1FC07760: CARD_CODE_GUARD,  # bios/pad_card/card_requests.cpp
    0x1FC07808: CARD_CODE_GUARD,  # bios/pad_card/card_requests.cpp
    0x1FC078B0: CARD_CODE_GUARD,  # bios/pad_card/card_requests.cpp
    0x00002598: SHORT_REGION,  # bios/kernel/heap.cpp
    0x000025E0: SHORT_REGION,  # bios/kernel/heap.cpp
    0x1FC08C9C: ORDINAL_PICK,  # bios/libc/formatted_output.cpp
    0x1FC06180: BSEARCH_PROBE_CALL,  # bios/libc/sort_search_random.cpp
    0x1FC0611C: LSEARCH_CALLBACK_CALL,  # bios/libc/sort_search_random.cpp
    0x1FC086E8: STRTOL_RANGE_TEST,  # bios/libc/string_to_integer.cpp
    0x1FC06008: "the delimiter's 0 byte and the saved position v0 + 1 (sb, addiu, sw) are three instructions in the one word 0xBFC06038 before the return block at 0xBFC0603C, so the block 0x1FC06038 of 3 words overlaps it; after the set search the found road runs all seven words 0xBFC06030-0xBFC0604B and needs nine instructions there (the test and store of v0, which the road without a delimiter shares; sb, addiu, sw; the return's ra, v0 = a3, jr, sp + 24, which all three roads share), and the one free word before, the call's delay slot 0xBFC0602C, runs before v0 is known",  # bios/libc/char_token_span.cpp
}
