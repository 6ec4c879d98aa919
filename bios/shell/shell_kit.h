// Kit additions for the boot shell's translated routines. The shell runs from
// guest RAM 0x80030000 (copied there from ROM 0xBFC0A500 by the launch), while
// its routines and labels carry the ROM form of each address: a label
// BFC0xxxx stands for guest address label - 0xBFC0A500 + 0x80030000. Block
// starts fetch and block ends poll with the RAM address, where execution
// really goes on.
#pragma once

#include "runtime/cpu/translated_kit.h"

// Guest RAM address of a shell ROM label (bare hexadecimal digits).
#define SHELL_RAM(hex) (0x##hex##u - 0x3FBDA500u)

// Block start at a shell label: n instructions fetched from RAM.
#define SHELL_BLOCK(hex, n) ::psx_kit::block_fetch(ctx, SHELL_RAM(hex), (n))

// Conditional branch inside the routine: taken to label `target`, else on at
// label `next` (both shell labels).
#define SHELL_BRANCH(taken, target, next) PSX_BRANCH_AT((taken), target, SHELL_RAM(target), SHELL_RAM(next))

// Unconditional jump, or the end of a block that runs on into a label.
#define SHELL_GOTO(target) PSX_GOTO_AT(target, SHELL_RAM(target))

// Conditional branch out of the routine to a guest address; else on at label `next`.
#define SHELL_BRANCH_OUT(taken, target_addr, next)                                      \
    do {                                                                               \
        const bool psx_taken_ = (taken);                                               \
        if (psx_taken_) PSX_JUMP_TO(target_addr);                                      \
        ::psx_kit::block_end(ctx, SHELL_RAM(next));                                    \
        goto L_##next;                                                                 \
    } while (0)
