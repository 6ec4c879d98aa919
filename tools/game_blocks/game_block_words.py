#!/usr/bin/env python3
"""Counts the guest instructions of every block of the translated game code
and refuses a block whose count differs from the words it declares.

A game block starts at PSX_BLOCK(address, words) and runs to the next block
or to the end of the function body that holds it (PSX_GAME_FUNCTION, or a
host function of the file such as an alias body). Its instructions are
counted as the BIOS set's are (tools/gen_bios/block_words.py: the kit's
instruction helpers in source order, the file's helpers by their own bodies,
literal-bound loops their bound times). A block whose count differs from its
declared words, or that the count cannot read, is refused unless its function
is listed in LISTED with the reason (and a listed function whose blocks all
match is refused too, so that the list only shrinks).

    game_block_words.py [--stamp FILE] SOURCE...

Exit 1 with one line per refused block; with --stamp, the file is written
when every block passes (the build's record that the check ran)."""
import argparse
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_bios"))
import block_words  # noqa: E402

_GAME_MARK = re.compile(r"\b(PSX_GAME_FUNCTION|PSX_GAME_ROUTINE|PSX_GAME_ALIAS_BODY|PSX_GAME_BODY_PIECE|PSX_BLOCK)\s*\(")
# A host function's head at the start of a line: its body ends the block
# before it (an alias body, a helper).
_FUNCTION_HEAD = re.compile(r"^[ \t]*(?:(?:static|inline|extern)\s+)*(?:void|u32|bool|s32|int)\s+\w+\s*\([^;{)]*\)\s*\{",
                            re.M)

# The game kit's instruction helpers beyond the BIOS set's, one guest
# instruction each.
GAME_INSTRUCTIONS = frozenset({"syscall_game"})
_GAME_INCLUDE = re.compile(r'#include\s+"((?:game|bios)/[^"]+\.h)"')


def helpers_of(src):
    """Bodies of the helpers the file defines or includes from game/ (or bios/)
    headers, those headers' own game includes with them."""
    text, seen, todo = src, set(), [m.group(1) for m in _GAME_INCLUDE.finditer(src)]
    while todo:
        rel = todo.pop()
        path = os.path.join(block_words.ROOT, rel)
        if rel in seen or not os.path.isfile(path):
            continue
        seen.add(rel)
        with open(path, encoding="utf-8") as f:
            header = strip_comments(f.read())
        todo += [m.group(1) for m in _GAME_INCLUDE.finditer(header)]
        text = header + "\n" + text
    found = {}
    for m in block_words._HELPER.finditer(text):
        b = m.end() - 1
        found[m.group(1)] = text[b + 1:block_words._close(text, b, "{", "}")]
    for m in block_words._MACRO.finditer(text):
        found[m.group(1)] = m.group(3)
    for name in GAME_INSTRUCTIONS:
        found[name] = "nop();"
    return found


# Functions whose blocks are not laid one guest instruction per declared word,
# by entry address, with the reason.
ESTIMATED = "blocks declared by estimate when translated; not yet laid one guest instruction per declared word"
UNCOUNTED = "its C++ runs a guest loop without a literal bound, whose instructions the count cannot read"
# Host conditionals inside a block: the sprite tails, the slot checks and the
# clear passes choose on the host what a guest branch would, so the block's
# instructions differ by the path taken.
UNEQUAL_ARMS = "a host conditional inside a block whose arms run different instructions"
LEAVES_BY_GOTO = "a host conditional inside a block that leaves its words by a goto"
UNCALLED_LAMBDA = "a lambda with guest instructions inside a block that no name calls"
LISTED = {
    0x80015834: ESTIMATED,  # game/cd_audio_tex/font_sheet.cpp
    0x80016510: UNCOUNTED,  # game/cd_audio_tex/glyph_index.cpp
    0x80014FF4: UNCOUNTED,  # game/cd_audio_tex/image_upload.cpp
    0x80015388: UNCOUNTED,  # game/cd_audio_tex/pcx_upload.cpp
    0x80014BE0: ESTIMATED,  # game/cd_audio_tex/play_control.cpp
    0x80016778: ESTIMATED,  # game/cd_audio_tex/still_image.cpp
    0x80015C90: ESTIMATED,  # game/cd_audio_tex/text_drawer.cpp
    0x80014D08: ESTIMATED,  # game/cd_audio_tex/track_table.cpp
    0x800149D4: ESTIMATED,  # game/cd_audio_tex/volume_fades.cpp
    0x80014E60: ESTIMATED,  # game/cd_audio_tex/volume_fades.cpp
    0x8001742C: UNCOUNTED,  # game/draw_init/digits.cpp
    0x800178F8: UNCOUNTED,  # game/draw_init/digits.cpp
    0x80016E64: ESTIMATED,  # game/draw_init/sprites.cpp
    0x80016FCC: UNEQUAL_ARMS,  # game/draw_init/sprites.cpp
    0x8001713C: UNEQUAL_ARMS,  # game/draw_init/sprites.cpp
    0x800172AC: UNEQUAL_ARMS,  # game/draw_init/sprites.cpp
    0x8002033C: ESTIMATED,  # game/entity_logic/hud_pass.cpp
    0x8001F378: UNCOUNTED,  # game/entity_logic/shadow_strip.cpp
    0x8001F634: ESTIMATED,  # game/entity_logic/shadowed_text.cpp
    0x8001F7BC: ESTIMATED,  # game/entity_logic/vblank_callback.cpp
    0x8002E3E8: UNCOUNTED,  # game/geometry/vector_matrix.cpp
    0x8002B048: LEAVES_BY_GOTO,  # game/gpu_lib/list_submission.cpp
    0x8001B668: ESTIMATED,  # game/loop/stage_load.cpp
    0x80010A00: ESTIMATED,  # game/main/cd_load.cpp
    0x80010A04: ESTIMATED,  # game/main/cd_load.cpp
    0x8001089C: ESTIMATED,  # game/main/cd_sector_callback.cpp
    0x8001060C: ESTIMATED,  # game/main/executable.cpp
    0x8001034C: ESTIMATED,  # game/main/file_loader.cpp
    0x80010698: ESTIMATED,  # game/main/file_loader.cpp
    0x80010834: ESTIMATED,  # game/main/file_loader.cpp
    0x80010E7C: ESTIMATED,  # game/main/file_loader.cpp
    0x80010190: ESTIMATED,  # game/main/host_load.cpp
    0x80022794: ESTIMATED,  # game/mesh/model_loaders.cpp
    0x80022864: ESTIMATED,  # game/mesh/model_loaders.cpp
    0x800228BC: ESTIMATED,  # game/mesh/model_loaders.cpp
    0x80022A30: UNCALLED_LAMBDA,  # game/mesh/model_loaders.cpp
    0x80022A54: ESTIMATED,  # game/mesh/model_loaders.cpp
    0x8002409C: ESTIMATED,  # game/mesh/slot_loaders.cpp
    0x80024158: UNEQUAL_ARMS,  # game/mesh/slot_loaders.cpp
    0x8002417C: ESTIMATED,  # game/mesh/slot_loaders.cpp
    0x80024210: UNEQUAL_ARMS,  # game/mesh/slot_loaders.cpp
    0x80024234: UNCOUNTED,  # game/mesh/slot_loaders.cpp
    0x800248C4: ESTIMATED,  # game/mesh/sound_bank.cpp
    0x80031134: ESTIMATED,  # game/sdk_cd/command_hub.cpp
    0x80030E3C: ESTIMATED,  # game/sdk_cd/command_wait.cpp
    0x80030FA4: ESTIMATED,  # game/sdk_cd/data_wait.cpp
    0x8002F4E8: ESTIMATED,  # game/sdk_cd/directory_cache.cpp
    0x8002F7F8: ESTIMATED,  # game/sdk_cd/directory_cache.cpp
    0x800304E0: ESTIMATED,  # game/sdk_cd/dma_start.cpp
    0x8002E968: ESTIMATED,  # game/sdk_cd/exception_hook.cpp
    0x8002EE88: ESTIMATED,  # game/sdk_cd/file_search.cpp
    0x80031540: ESTIMATED,  # game/sdk_cd/interrupt_clear.cpp
    0x800315C8: ESTIMATED,  # game/sdk_cd/interrupt_clear.cpp
    0x80031B2C: ESTIMATED,  # game/sdk_cd/interrupt_handler.cpp
    0x8003169C: ESTIMATED,  # game/sdk_cd/library_start.cpp
    0x8003178C: ESTIMATED,  # game/sdk_cd/library_start.cpp
    0x800317D8: ESTIMATED,  # game/sdk_cd/library_start.cpp
    0x8002F180: ESTIMATED,  # game/sdk_cd/path_table.cpp
    0x8002F444: ESTIMATED,  # game/sdk_cd/path_table.cpp
    0x8002F878: ESTIMATED,  # game/sdk_cd/read_setup.cpp
    0x8002F8FC: ESTIMATED,  # game/sdk_cd/read_setup.cpp
    0x8002F928: ESTIMATED,  # game/sdk_cd/read_setup.cpp
    0x8002F9B4: ESTIMATED,  # game/sdk_cd/read_setup.cpp
    0x800304A4: ESTIMATED,  # game/sdk_cd/sector_copy.cpp
    0x8002FF30: ESTIMATED,  # game/sdk_cd/sector_handler.cpp
    0x8002EA58: ESTIMATED,  # game/sdk_cd/startup_toc.cpp
    0x8002EA7C: ESTIMATED,  # game/sdk_cd/startup_toc.cpp
    0x8002ECA8: ESTIMATED,  # game/sdk_cd/startup_toc.cpp
    0x8002FA48: ESTIMATED,  # game/sdk_cd/stream_ring.cpp
    0x8002FAA8: ESTIMATED,  # game/sdk_cd/stream_ring.cpp
    0x8002FB38: ESTIMATED,  # game/sdk_cd/stream_ring.cpp
    0x8002FB78: ESTIMATED,  # game/sdk_cd/stream_ring.cpp
    0x800319B8: ESTIMATED,  # game/sdk_cd/transfer_wait.cpp
    0x80031E08: ESTIMATED,  # game/sdk_cd_read/command_issue.cpp
    0x80031F44: ESTIMATED,  # game/sdk_cd_read/command_issue.cpp
    0x80032078: ESTIMATED,  # game/sdk_cd_read/command_issue.cpp
    0x80032E38: ESTIMATED,  # game/sdk_cd_read/drive_state.cpp
    0x80031D18: ESTIMATED,  # game/sdk_cd_read/interface_control.cpp
    0x80031DA8: ESTIMATED,  # game/sdk_cd_read/interface_control.cpp
    0x80032308: ESTIMATED,  # game/sdk_cd_read/interface_control.cpp
    0x80032338: ESTIMATED,  # game/sdk_cd_read/interface_control.cpp
    0x80031C08: ESTIMATED,  # game/sdk_cd_read/position.cpp
    0x8003236C: ESTIMATED,  # game/sdk_cd_read/read_callbacks.cpp
    0x800325E0: ESTIMATED,  # game/sdk_cd_read/read_callbacks.cpp
    0x80032898: ESTIMATED,  # game/sdk_cd_read/read_control.cpp
    0x80032A38: ESTIMATED,  # game/sdk_cd_read/read_control.cpp
    0x80032BD4: ESTIMATED,  # game/sdk_cd_read/read_control.cpp
    0x800326B0: ESTIMATED,  # game/sdk_cd_read/read_start.cpp
    0x80032208: ESTIMATED,  # game/sdk_cd_read/sector_transfer.cpp
    0x80032D48: ESTIMATED,  # game/sdk_cd_read/sector_transfer.cpp
    0x80028020: ESTIMATED,  # game/sdk_libc/console_print.cpp
    0x80038964: ESTIMATED,  # game/sdk_pad/failed_exchange.cpp
    0x800376B4: ESTIMATED,  # game/sdk_pad/lifecycle.cpp
    0x80037798: ESTIMATED,  # game/sdk_pad/lifecycle.cpp
    0x8003A438: ESTIMATED,  # game/sdk_sio/data_phase.cpp
    0x8003A598: ESTIMATED,  # game/sdk_sio/data_phase.cpp
    0x8003A77C: ESTIMATED,  # game/sdk_sio/data_phase.cpp
    0x80033A70: ESTIMATED,  # game/sdk_sound/library_init.cpp
    0x800332F0: ESTIMATED,  # game/sdk_sound/voice_table.cpp
    0x800334F0: ESTIMATED,  # game/sdk_sound/voice_update.cpp
    0x80034850: UNCOUNTED,  # game/sdk_spu/alloc_block.cpp
    0x800348D4: UNCOUNTED,  # game/sdk_spu/alloc_block.cpp
}


def strip_comments(src):
    """The source without comments (line breaks kept)."""
    src = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), src, flags=re.S)
    return re.sub(r"//[^\n]*", "", src)


def function_bodies(src):
    """(start, end) of every function body of the source."""
    bodies = []
    for m in _GAME_MARK.finditer(src):
        if m.group(1) == "PSX_BLOCK":
            continue
        brace = src.find("{", block_words._close(src, m.end() - 1, "(", ")"))
        if brace >= 0:
            bodies.append((brace, block_words._close(src, brace, "{", "}")))
    for m in _FUNCTION_HEAD.finditer(src):
        brace = m.end() - 1
        bodies.append((brace, block_words._close(src, brace, "{", "}")))
    return sorted(bodies)


def game_blocks(src, helpers):
    """(line, address, declared words, counted instructions or None, function
    entry or None) of every block of a source without comments."""
    bodies = function_bodies(src)
    marks = [m for m in _GAME_MARK.finditer(src)]
    out = []
    for i, m in enumerate(marks):
        if m.group(1) != "PSX_BLOCK":
            continue
        close = block_words._close(src, m.end() - 1, "(", ")")
        args = [a.strip() for a in src[m.end():close].split(",")]
        if len(args) != 2 or not re.fullmatch(r"[0-9A-Fa-f]{8}", args[0]) or not args[1].isdigit():
            continue  # the macro's own definition or a form this count does not read
        start = close + 1
        stop = marks[i + 1].start() if i + 1 < len(marks) else len(src)
        entry = None
        for lo, hi in bodies:
            if lo < m.start() < hi:
                stop = min(stop, hi)
        for k in range(i, -1, -1):
            if marks[k].group(1) != "PSX_BLOCK":
                head = src[marks[k].end():block_words._close(src, marks[k].end() - 1, "(", ")")].split(",")[0].strip()
                entry = int(head, 16) if re.fullmatch(r"[0-9A-Fa-f]{8}", head) else None
                break
        counted = block_words.count(src[start:stop], helpers)
        out.append((src.count("\n", 0, m.start()) + 1, int(args[0], 16), int(args[1]), counted, entry))
    return out


def faults_of(path, text, listed=None):
    """The refused blocks of one source's text."""
    listed = LISTED if listed is None else listed
    src = strip_comments(text)
    helpers = helpers_of(src)
    faults, per_entry = [], {}
    for line, address, words, counted, entry in game_blocks(src, helpers):
        per_entry.setdefault(entry, []).append((line, address, words, counted))
    for entry, blocks in per_entry.items():
        bad = [b for b in blocks if b[3] != b[2]]
        if entry in listed:
            if not bad:
                faults.append(f"{path}: function 0x{entry:08X} is listed as not laid one for one ({listed[entry]}), "
                              f"but every block matches its words: take it off the list")
            continue
        for line, address, words, counted in bad:
            got = "instructions the count cannot read" if counted is None else f"{counted} instructions"
            faults.append(f"{path}:{line}: block 0x{address:08X} declares {words} words but runs {got}")
    return faults


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--stamp")
    ap.add_argument("sources", nargs="+")
    a = ap.parse_args(argv)
    faults = []
    for path in a.sources:
        with open(path, encoding="utf-8") as f:
            faults += faults_of(path, f.read())
    for fault in faults:
        print(fault)
    if faults:
        print(f"game_block_words: {len(faults)} block(s) refused", file=sys.stderr)
        return 1
    if a.stamp:
        with open(a.stamp, "w", encoding="utf-8") as f:
            f.write("every block of the translated game code runs its declared words\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
