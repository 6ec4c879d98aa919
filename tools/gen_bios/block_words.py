"""Counts the guest instructions of every block of a translated BIOS source.

A block starts at a block macro (PSX_BIOS_BLOCK, PSX_KERNEL_BLOCK,
SHELL_BLOCK) and runs to the next one or to the end of its routine. Its
instructions are the kit's instruction helpers the C++ calls in that stretch,
one guest instruction each (addiu, lw, bios_sw, beq, jal, nop, ...,
PSX_BIOS_SYSCALL), in source order. A helper of the file (a function taking
the CPUState pointer, or a function-like macro, of the file or of a bios/
header it includes) counts what its own body counts; a C++ loop
`for (... i < N ...)` with a literal bound counts its body N times (a macro's
`do { ... } while (0)` once). A loop without a literal bound, or `while`,
makes the block uncountable: the guest instructions it stands for cannot be
read from the source. Alternatives (`if` / `else`) count every arm, so a block
that stands for one guest instruction by two helper calls does not match; the
cycle step of an instruction whose effect is skipped (`psx_cyc_step`) is not a
helper and counts nothing.

The generator refuses a block whose count differs from the words it declares
(ROM code charges one fetch per declared word, cached code one per line the
words enter), unless its routine is listed in LISTED with the reason.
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

BLOCK_FORMS = ("PSX_BIOS_BLOCK", "PSX_KERNEL_BLOCK", "SHELL_BLOCK")

_CALL = re.compile(r"(?<![\w.>])([A-Za-z_]\w*)\s*(?:<[^<>()]*>)?\s*\(")
_HELPER = re.compile(r"^[ \t]*(?:(?:static|inline|constexpr|PSX_KIT_INLINE)\s+)*(?:void|u32|bool|s32)\s+(\w+)\s*"
                     r"\(\s*CPUState\s*\*[^)]*\)\s*\{", re.M)
_MACRO = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)\(([^)]*)\)((?:[^\n]*\\\n)*[^\n]*)", re.M)
_FOR = re.compile(r"\bfor\s*\(")
_MARK = re.compile(r"\b(PSX_BIOS_ROUTINE|PSX_BIOS_UNTRANSLATED|PSX_BIOS_BLOCK|PSX_KERNEL_BLOCK|SHELL_BLOCK)\s*\(")
_INCLUDE = re.compile(r'#include\s+"(bios/[^"]+\.h)"')

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def _close(src, i, open_ch, close_ch):
    """Index of the bracket closing the one at i."""
    depth = 0
    for k in range(i, len(src)):
        if src[k] == open_ch:
            depth += 1
        elif src[k] == close_ch:
            depth -= 1
            if depth == 0:
                return k
    return len(src) - 1


def helpers_of(src, strip):
    """Bodies of the helpers the file defines or includes from bios/."""
    text = src
    for m in _INCLUDE.finditer(src):
        path = os.path.join(ROOT, m.group(1))
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                text = strip(f.read()) + "\n" + text
    found = {}
    for m in _HELPER.finditer(text):
        b = m.end() - 1
        found[m.group(1)] = text[b + 1:_close(text, b, "{", "}")]
    for m in _MACRO.finditer(text):
        found[m.group(1)] = m.group(3)
    return found


def count(code, helpers, seen=()):
    """Guest instructions the C++ stretch stands for, or None."""
    code = re.sub(r"\bdo\b|\bwhile\s*\(\s*0\s*\)", " ", code)  # a macro's one pass
    if re.search(r"\b(while|do)\b", code):
        return None
    total, pos = 0, 0
    while True:
        f = _FOR.search(code, pos)
        stop = f.start() if f else len(code)
        for m in _CALL.finditer(code, pos, stop):
            name = m.group(1)
            if name in INSTRUCTIONS:
                total += 1
            elif name in helpers and name not in seen:
                n = count(helpers[name], helpers, seen + (name,))
                if n is None:
                    return None
                total += n
        if not f:
            return total
        head_end = _close(code, f.end() - 1, "(", ")")
        bound = re.search(r";\s*\w+\s*<\s*(\d+)u?\s*;", code[f.end():head_end + 1])
        if not bound:
            return None
        k = head_end + 1
        while k < len(code) and code[k].isspace():
            k += 1
        if k < len(code) and code[k] == "{":
            end = _close(code, k, "{", "}")
            body = code[k + 1:end]
        else:
            end = code.find(";", k)
            body = code[k:end + 1]
        n = count(body, helpers, seen)
        if n is None:
            return None
        total += n * int(bound.group(1))
        pos = end + 1


def block_counts(src, helpers):
    """(offset of the block macro, counted instructions or None) of every
    block of the source, in order. src is the source without comments."""
    marks = list(_MARK.finditer(src))
    out = []
    body_end = -1
    for i, m in enumerate(marks):
        if m.group(1) == "PSX_BIOS_ROUTINE":
            brace = src.find("{", _close(src, m.end() - 1, "(", ")"))
            body_end = _close(src, brace, "{", "}") if brace >= 0 else -1
            continue
        if m.group(1) == "PSX_BIOS_UNTRANSLATED":
            body_end = -1
            continue
        start = _close(src, m.end() - 1, "(", ")") + 1
        stop = marks[i + 1].start() if i + 1 < len(marks) else len(src)
        if body_end > start:
            stop = min(stop, body_end)
        out.append((m.start(), count(src[start:stop], helpers)))
    return out


# Routines whose blocks are not laid one for one, by dispatch key, with the
# reason. A listed routine whose blocks all match is refused too: it comes off
# the list.
ESTIMATED = "blocks declared by estimate when translated; not yet laid one guest instruction per declared word"
UNCOUNTED = "its C++ runs a guest loop without a literal bound, whose instructions the count cannot read"
# The pad exchange's failure exit: ten registers and the frame restored and the
# jump to the exchange end, thirteen instructions, in the four words
# 0x3DD8-0x3DE7 between the header waits and the data-loop waits; laying it
# one for one needs the whole exchange 0x3A4C-0x3E6B laid anew.
FAILURE_EXIT = "thirteen instructions of the failure exit in the four words 0x3DD8-0x3DE7"
# The directory commit: its frame of ra, s0 and s1, the setjmp guard, the two
# write-back passes (each a port, the buffer, a selector address built by lui
# and ori, the marks), the result and the return are at least 28 instructions,
# in the 25 words 0x175C-0x17BF before the automatic-format switch at 0x17C0.
COMMIT_WORDS = "at least 28 instructions of the directory commit in the 25 words 0x175C-0x17BF"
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
PATCH_SELECTION = "at least seventeen instructions of the table selection in the fourteen words 0xBFC07EB4-0xBFC07EEB"
# The directory repair of the synchronous and the asynchronous directory
# load: host loops over the port's 15 entries, one block each, that stand for
# guest loops whose passes depend on the directory read. The link pass is ours
# beside the counting pass: a chain that reaches an entry another chain holds
# is cut there, so that no read, write or delete runs into another file's
# blocks, and an entry whose frame failed its checksum is kept as unusable. The
# load's failure path clears the cache and the list by loops of one block too;
# the routines' other blocks are declared by estimate.
DIR_REPAIR = ("the directory repair (the counting pass and our link pass that cuts a chain at an entry another "
              "chain holds) runs as host loops over the 15 entries in one block each; the other blocks are estimated")
# The boot main's counts of 0 after parsing take their ROM defaults (without
# it a configuration text that lacks TCB or EVENT sets up no thread or no
# event blocks): the two selects are twenty instructions, between the third
# key parse's return 0xBFC07220 and the line search 0xBFC07238, whose six
# words the line search's own set-up fills; the other blocks are declared by
# estimate around the return addresses and targets the boot fixes.
BOOT_ZERO_COUNTS = "twenty instructions of the zero-count defaults in the six words 0xBFC07220-0xBFC07237"
LISTED = {
    0x1FC06C7C: BOOT_ZERO_COUNTS,  # bios/boot/boot_main.cpp
    0x1FC001AC: UNCOUNTED,  # bios/boot/reset_startup.cpp
    0x1FC011E0: DIR_REPAIR,  # bios/card_fs/completion.cpp
    0x1FC00894: DIR_REPAIR,  # bios/card_fs/dir_load.cpp
    0x1FC0175C: COMMIT_WORDS,  # bios/card_fs/dir_write.cpp
    0x00002810: UNCOUNTED,  # bios/kernel/exceptions.cpp
    0x0000296C: UNCOUNTED,  # bios/kernel/exceptions.cpp
    0x000029CC: UNCOUNTED,  # bios/kernel/exceptions.cpp
    0x00001EB8: UNCOUNTED,  # bios/kernel/exceptions.cpp
    0x000027AC: UNCOUNTED,  # bios/kernel/exceptions.cpp
    0x000021B0: ESTIMATED,  # bios/kernel/heap.cpp
    0x00002308: ESTIMATED,  # bios/kernel/heap.cpp
    0x00002088: ESTIMATED,  # bios/kernel/heap.cpp
    0x00002598: SHORT_REGION,  # bios/kernel/heap.cpp
    0x000025E0: SHORT_REGION,  # bios/kernel/heap.cpp
    0x1FC08C9C: UNCOUNTED,  # bios/libc/formatted_output.cpp
    0x1FC088F0: UNCOUNTED,  # bios/libc/formatted_output.cpp
    0x1FC06180: BSEARCH_PROBE_CALL,  # bios/libc/sort_search_random.cpp
    0x1FC0611C: LSEARCH_CALLBACK_CALL,  # bios/libc/sort_search_random.cpp
    0x1FC086E8: STRTOL_RANGE_TEST,  # bios/libc/string_to_integer.cpp
    0x00003C70: ESTIMATED,  # bios/pad_card/pad_exchange.cpp
    0x00003DD8: FAILURE_EXIT,  # bios/pad_card/pad_exchange.cpp
    0x00003DE8: ESTIMATED,  # bios/pad_card/pad_exchange.cpp
    0x1FC07E84: PATCH_SELECTION,  # bios/pad_card/patch_dispatcher.cpp
}
