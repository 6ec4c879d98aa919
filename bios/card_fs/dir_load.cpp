// The file system's start-up, the directory load and the header check, all
// synchronous: every frame request is followed by a wait.
//   frame 0 the header ("MC"), copied to frame 63 by every load that finds it
//   frames 1-15 the directory (bytes 0-31 into the cache), checksums tested
//   frames 16-35 the broken-sector list (bytes 0-3 into the list)
// A failed load leaves the port's cache all zero and its list -1. A refused
// copy to frame 63 is not waited for (no report would end the wait). A port
// byte outside 0x00-0x1F is refused (result 0) before any per-port word.
#include <initializer_list>

#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// Frame 0x68: repair counters at +0x10 (15 words), s0-s4 and ra from +0x4C.
void save(CPUState* ctx, u32 at) {
    addiu(ctx, SP, SP, -0x68);
    const u32 regs[6] = {S0, S1, S2, S3, S4, RA};
    for (s32 i = 0; i < 6; ++i) sw(ctx, at, regs[i], SP, 0x4C + 4 * i);
}

void restore(CPUState* ctx) {
    const u32 regs[6] = {S0, S1, S2, S3, S4, RA};
    for (s32 i = 0; i < 6; ++i) lw(ctx, regs[i], SP, 0x4C + 4 * i);
    addiu(ctx, SP, SP, 0x68);
}

}  // namespace

// Directory load (a0 port): 1 when loaded, 0 on failure; a header without
// "MC" passes on to the format when card_auto_format is set.
// s0 port, s1 p, s2 buffer, s3 cache, s4 frame / entry.
PSX_BIOS_ROUTINE(1FC00894, 0x3B4) {
    PSX_BIOS_ENTRY(1FC00894) {
        PSX_RESUME_AT(BFC008C0);
        PSX_RESUME_AT(BFC008D0);
        PSX_RESUME_AT(BFC008E0);
        PSX_RESUME_AT(BFC008E8);
        PSX_RESUME_AT(BFC008F0);
        PSX_RESUME_AT(BFC008F8);
        PSX_RESUME_AT(BFC00908);
        PSX_RESUME_AT(BFC00918);
        PSX_RESUME_AT(BFC00928);
        PSX_RESUME_AT(BFC00938);
        PSX_RESUME_AT(BFC00940);
        PSX_RESUME_AT(BFC00950);
        PSX_RESUME_AT(BFC00958);
        PSX_RESUME_AT(BFC00960);
        PSX_RESUME_AT(BFC00980);
        PSX_RESUME_AT(BFC00990);
        PSX_RESUME_AT(BFC009A0);
        PSX_RESUME_AT(BFC009A8);
        PSX_RESUME_AT(BFC009B0);
        PSX_RESUME_AT(BFC009B8);
        PSX_RESUME_AT(BFC009C0);
        PSX_RESUME_AT(BFC009C8);
        PSX_RESUME_AT(BFC009E8);
        PSX_RESUME_AT(BFC00A00);
        PSX_RESUME_AT(BFC00A04);
        PSX_RESUME_AT(BFC00A10);
        PSX_RESUME_AT(BFC00A20);
        PSX_RESUME_AT(BFC00A80);
        PSX_RESUME_AT(BFC00A90);
        PSX_RESUME_AT(BFC00A98);
        PSX_RESUME_AT(BFC00AA0);
        PSX_RESUME_AT(BFC00AA8);
        PSX_RESUME_AT(BFC00AB0);
        PSX_RESUME_AT(BFC00AB8);
        PSX_RESUME_AT(BFC00AD0);
        PSX_RESUME_AT(BFC00AD8);
        PSX_RESUME_AT(BFC00AE8);
        PSX_RESUME_AT(BFC00B00);
        PSX_RESUME_AT(BFC00B80);
        PSX_RESUME_AT(BFC00BA0);
        PSX_RESUME_AT(BFC00BB0);
        PSX_RESUME_AT(BFC00BC0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00894, 11);
    save(ctx, 0xBFC00898u);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);      // no port of the two slots: 0
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC00BC0, 0xBFC008C0u);
    }
PSX_LABEL(BFC008C0):
    PSX_BIOS_BLOCK(BFC008C0, 4);
    move(ctx, S0, A0);
    move(ctx, S1, T3);
    sll(ctx, S2, T3, 7);
    addiu(ctx, S2, S2, 0x4D28);
PSX_LABEL(BFC008D0):
    PSX_BIOS_BLOCK(BFC008D0, 4);
    card_cache_offset(ctx, S3, S1, T0);
    addiu(ctx, S3, S3, 0x4E28);
    CARD_KCALL(0xBFC008D8u, 0xB0, 0x50);
PSX_LABEL(BFC008E0):
    PSX_BIOS_BLOCK(BFC008E0, 5);
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC008E0u, 0xB0, 0x4F);        // header frame
PSX_LABEL(BFC008E8):
    PSX_BIOS_BLOCK(BFC008E8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00B80, 0xBFC008F0u);
    }
PSX_LABEL(BFC008F0):
    PSX_BIOS_BLOCK(BFC008F0, 2);
    CARD_JAL(0xBFC008F0u, 0xBFC07604u);
PSX_LABEL(BFC008F8):
    PSX_BIOS_BLOCK(BFC008F8, 4);
    {
        const bool t = beq(ctx, V0, ZERO);
        lbu(ctx, T0, S2, 0);
        PSX_BRANCH(t, BFC00B80, 0xBFC00908u);
    }
    goto L_BFC00908;
PSX_LABEL(BFC00908):
    PSX_BIOS_BLOCK(BFC00908, 4);
    lbu(ctx, T0, S2, 0);
    addiu(ctx, T1, ZERO, 0x4D);
    {
        const bool t = bne(ctx, T0, T1);
        lbu(ctx, T0, S2, 1);
        PSX_BRANCH(t, BFC00BA0, 0xBFC00918u);
    }
PSX_LABEL(BFC00918):
    PSX_BIOS_BLOCK(BFC00918, 3);
    addiu(ctx, T1, ZERO, 0x43);
    {
        const bool t = bne(ctx, T0, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC00BA0, 0xBFC00928u);
    }
PSX_LABEL(BFC00928):
    PSX_BIOS_BLOCK(BFC00928, 3);
    move(ctx, A0, S0);
    CARD_KCALL(0xBFC00930u, 0xB0, 0x50);
PSX_LABEL(BFC00938):
    PSX_BIOS_BLOCK(BFC00938, 5);
    move(ctx, A0, S0);
    addiu(ctx, A1, ZERO, 63);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC00938u, 0xB0, 0x4E);        // the header's copy
PSX_LABEL(BFC00940):
    PSX_BIOS_BLOCK(BFC00940, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused: no report will come
        nop(ctx);
        PSX_BRANCH(t, BFC00950, 0xBFC00958u);
    }
    goto L_BFC00958;
PSX_LABEL(BFC00958):
    PSX_BIOS_BLOCK(BFC00958, 2);
    CARD_JAL(0xBFC00958u, 0xBFC07604u);         // its end, not examined
PSX_LABEL(BFC00960):
    PSX_BIOS_BLOCK(BFC00960, 1);
    nop(ctx);
PSX_LABEL(BFC00950):
    // The cache cleared: zero, then state 0xA0 and size 0 (the link stays 0).
    PSX_BIOS_BLOCK(BFC00950, 2);
    move(ctx, S4, S3);
PSX_LABEL(BFC00980):
    PSX_BIOS_BLOCK(BFC00980, 3);
    move(ctx, A0, S4);
    addiu(ctx, A1, ZERO, 32);
    CARD_JAL(0xBFC00988u, 0xBFC06084u);
PSX_LABEL(BFC00990):
    PSX_BIOS_BLOCK(BFC00990, 7);
    addiu(ctx, T0, ZERO, 0xA0);
    sw(ctx, 0xBFC00994u, T0, S4, 0);
    sw(ctx, 0xBFC00998u, ZERO, S4, 4);
    addiu(ctx, S4, S4, 32);
    addiu(ctx, T1, S3, 480);
    {
        const bool t = bne(ctx, S4, T1);
        addiu(ctx, S4, S4, 0);
        PSX_BRANCH(t, BFC00980, 0xBFC009A0u);
    }
PSX_LABEL(BFC009A0):
    PSX_BIOS_BLOCK(BFC009A0, 1);
    addiu(ctx, S4, ZERO, 1);                    // frame n
PSX_LABEL(BFC009A8):
    PSX_BIOS_BLOCK(BFC009A8, 4);
    move(ctx, A0, S0);
    move(ctx, A1, S4);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC009A8u, 0xB0, 0x4F);
PSX_LABEL(BFC009B0):
    PSX_BIOS_BLOCK(BFC009B0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00B80, 0xBFC009B8u);
    }
    goto L_BFC009B8;
PSX_LABEL(BFC009B8):
    PSX_BIOS_BLOCK(BFC009B8, 2);
    CARD_JAL(0xBFC009B8u, 0xBFC07604u);
PSX_LABEL(BFC009C0):
    PSX_BIOS_BLOCK(BFC009C0, 3);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, A0, S2);
        PSX_BRANCH(t, BFC00B80, 0xBFC009C8u);
    }
    goto L_BFC009C8;
PSX_LABEL(BFC009C8):
    PSX_BIOS_BLOCK(BFC009C8, 3);
    move(ctx, A0, S2);
    CARD_JAL(0xBFC009E0u, 0xBFC003C4u);         // checksum test
PSX_LABEL(BFC009E8):
    PSX_BIOS_BLOCK(BFC009E8, 9);
    {
        const bool t = beq(ctx, V0, ZERO);      // bad frame: the load fails
        addiu(ctx, T0, S4, -1);
        PSX_BRANCH(t, BFC00B80, 0xBFC00A00u);
    }
    goto L_BFC00A00;
PSX_LABEL(BFC00A00):
    PSX_BIOS_BLOCK(BFC00A00, 1);
    addiu(ctx, T0, S4, -1);
PSX_LABEL(BFC00A04):
    PSX_BIOS_BLOCK(BFC00A04, 5);
    sll(ctx, T0, T0, 5);
    addu(ctx, A0, S3, T0);
    move(ctx, A1, S2);
    addiu(ctx, A2, ZERO, 32);
    CARD_JAL(0xBFC00A08u, 0xBFC085D8u);
PSX_LABEL(BFC00A10):
    PSX_BIOS_BLOCK(BFC00A10, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T0, S4, 16);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC009A8, 0xBFC00A20u);
    }
PSX_LABEL(BFC00A20):
    // Repair: the link pass, the chain check of every entry, then the counts.
    PSX_BIOS_BLOCK(BFC00A20, 32);
    card_repair_links(ctx, S3, 0x10, 0xBFC00A20u);
    move(ctx, S4, ZERO);
PSX_LABEL(BFC00A80):
    PSX_BIOS_BLOCK(BFC00A80, 3);
    move(ctx, A0, S1);
    move(ctx, A1, S4);
    CARD_JAL(0xBFC00A88u, 0xBFC003F8u);
PSX_LABEL(BFC00A90):
    PSX_BIOS_BLOCK(BFC00A90, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T0, S4, 15);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00A80, 0xBFC00A98u);
    }
PSX_LABEL(BFC00A98):
    PSX_BIOS_BLOCK(BFC00A98, 32);
    card_repair_counts(ctx, S3, 0x10, 0xBFC00A98u);
    addiu(ctx, S4, ZERO, 16);                   // list frame
PSX_LABEL(BFC00AA0):
    PSX_BIOS_BLOCK(BFC00AA0, 4);
    move(ctx, A0, S0);
    move(ctx, A1, S4);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC00AA0u, 0xB0, 0x4F);
PSX_LABEL(BFC00AA8):
    PSX_BIOS_BLOCK(BFC00AA8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00B80, 0xBFC00AB0u);
    }
    goto L_BFC00AB0;
PSX_LABEL(BFC00AB0):
    PSX_BIOS_BLOCK(BFC00AB0, 2);
    CARD_JAL(0xBFC00AB0u, 0xBFC07604u);
PSX_LABEL(BFC00AB8):
    PSX_BIOS_BLOCK(BFC00AB8, 3);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, A0, S2);
        PSX_BRANCH(t, BFC00B80, 0xBFC00AD0u);
    }
PSX_LABEL(BFC00AD0):
    CARD_JAL(0xBFC00AD0u, 0xBFC003C4u);
PSX_LABEL(BFC00AD8):
    PSX_BIOS_BLOCK(BFC00AD8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00B80, 0xBFC00AE8u);
    }
    goto L_BFC00AE8;
PSX_LABEL(BFC00AE8):
    PSX_BIOS_BLOCK(BFC00AE8, 7);
    card_list_offset(ctx, A0, S1, T0);
    addiu(ctx, A0, A0, 0x4C88 - 64);            // word n - 16
    sll(ctx, T0, S4, 2);
    addu(ctx, A0, A0, T0);
    move(ctx, A1, S2);
    addiu(ctx, A2, ZERO, 4);
    CARD_JAL(0xBFC00AF8u, 0xBFC085D8u);
PSX_LABEL(BFC00B00):
    PSX_BIOS_BLOCK(BFC00B00, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T0, S4, 36);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC00AA0, 0xBFC00BC0u);
    }
    goto L_BFC00BC0;
PSX_LABEL(BFC00B80):
    // Failure path.
    PSX_BIOS_BLOCK(BFC00B80, 40);
    card_clear_port(ctx, S1, 0xBFC00B84u);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC00BC0);
PSX_LABEL(BFC00BA0):
    // No "MC": fail, or format when the switch is on (tail call).
    PSX_BIOS_BLOCK(BFC00BA0, 3);
    lw(ctx, T0, ZERO, 0x4BA0);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, A0, S0);
        PSX_BRANCH(t, BFC00B80, 0xBFC00BB0u);
    }
PSX_LABEL(BFC00BB0):
    restore(ctx);
    PSX_JUMP_TO(0xBFC006C8u);
PSX_LABEL(BFC00BC0):
    PSX_BIOS_BLOCK(BFC00BC0, 9);
    restore(ctx);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// File-system start-up: both ports idle, the switch off, the request-end
// words reset, both caches free, then both directories loaded. Returns 0.
PSX_BIOS_ROUTINE(1FC00C48, 0xB4) {
    PSX_BIOS_ENTRY(1FC00C48) {
        PSX_RESUME_AT(BFC00C68);
        PSX_RESUME_AT(BFC00C6C);
        PSX_RESUME_AT(BFC00C7C);
        PSX_RESUME_AT(BFC00C8C);
        PSX_RESUME_AT(BFC00CBC);
        PSX_RESUME_AT(BFC00CC8);
        PSX_RESUME_AT(BFC00CD4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00C48, 8);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC00C4Cu, RA, SP, 16);
    sw(ctx, 0xBFC00C50u, S0, SP, 20);
    sw(ctx, 0xBFC00C54u, ZERO, ZERO, 0x4BA4);
    sw(ctx, 0xBFC00C58u, ZERO, ZERO, 0x4BA8);
    sw(ctx, 0xBFC00C5Cu, ZERO, ZERO, 0x4BA0);
    CARD_JAL(0xBFC00C60u, 0xBFC07578u);
PSX_LABEL(BFC00C68):
    PSX_BIOS_BLOCK(BFC00C68, 1);
    addiu(ctx, S0, ZERO, 0x4E28);               // entry e of port 0x00
PSX_LABEL(BFC00C6C):
    PSX_BIOS_BLOCK(BFC00C6C, 4);
    move(ctx, A0, S0);
    addiu(ctx, A1, ZERO, 32);
    CARD_JAL(0xBFC00C74u, 0xBFC06084u);
PSX_LABEL(BFC00C7C):
    PSX_BIOS_BLOCK(BFC00C7C, 4);
    addiu(ctx, A0, S0, 0x1E0);                  // entry e of port 0x10
    addiu(ctx, A1, ZERO, 32);
    CARD_JAL(0xBFC00C84u, 0xBFC06084u);
PSX_LABEL(BFC00C8C):
    PSX_BIOS_BLOCK(BFC00C8C, 12);
    addiu(ctx, T0, ZERO, 0xA0);
    addiu(ctx, T1, ZERO, -1);
    sw(ctx, 0xBFC00C94u, T0, S0, 0);
    sh(ctx, 0xBFC00C98u, T1, S0, 8);
    sw(ctx, 0xBFC00C9Cu, ZERO, S0, 4);
    sw(ctx, 0xBFC00CA0u, T0, S0, 0x1E0);
    sh(ctx, 0xBFC00CA4u, T1, S0, 0x1E0 + 8);
    sw(ctx, 0xBFC00CA8u, ZERO, S0, 0x1E0 + 4);
    addiu(ctx, S0, S0, 32);
    addiu(ctx, T0, ZERO, 0x4E28 + 480);
    {
        const bool t = bne(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC00C6C, 0xBFC00CBCu);
    }
PSX_LABEL(BFC00CBC):
    PSX_BIOS_BLOCK(BFC00CBC, 3);
    move(ctx, A0, ZERO);
    CARD_JAL(0xBFC00CC0u, 0xBFC00894u);
PSX_LABEL(BFC00CC8):
    PSX_BIOS_BLOCK(BFC00CC8, 3);
    addiu(ctx, A0, ZERO, 0x10);
    CARD_JAL(0xBFC00CCCu, 0xBFC00894u);
PSX_LABEL(BFC00CD4):
    PSX_BIOS_BLOCK(BFC00CD4, 5);
    move(ctx, V0, ZERO);
    lw(ctx, RA, SP, 16);
    lw(ctx, S0, SP, 20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}

// Header check (a0 port): 1 when the header carries "MC" (cache kept); 0 on a
// refused read (cache zeroed, list -1) or a failed one (cache kept); a new
// card reloads the directory and a header without "MC" formats the card when
// the switch is on (tail calls).
PSX_BIOS_ROUTINE(1FC01830, 0x184) {
    PSX_BIOS_ENTRY(1FC01830) {
        PSX_RESUME_AT(BFC0185C);
        PSX_RESUME_AT(BFC01880);
        PSX_RESUME_AT(BFC01888);
        PSX_RESUME_AT(BFC0189C);
        PSX_RESUME_AT(BFC018A8);
        PSX_RESUME_AT(BFC018C0);
        PSX_RESUME_AT(BFC018CC);
        PSX_RESUME_AT(BFC018D4);
        PSX_RESUME_AT(BFC018DC);
        PSX_RESUME_AT(BFC018E4);
        PSX_RESUME_AT(BFC018F4);
        PSX_RESUME_AT(BFC01900);
        PSX_RESUME_AT(BFC01910);
        PSX_RESUME_AT(BFC01938);
        PSX_RESUME_AT(BFC01940);
        PSX_RESUME_AT(BFC01968);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01830, 11);
    save(ctx, 0xBFC01834u);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01968, 0xBFC0185Cu);
    }
PSX_LABEL(BFC0185C):
    PSX_BIOS_BLOCK(BFC0185C, 9);
    move(ctx, S0, A0);
    move(ctx, S1, T3);
    sll(ctx, S2, T3, 7);
    addiu(ctx, S2, S2, 0x4D28);
    move(ctx, A1, ZERO);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC01878u, 0xB0, 0x4F);
PSX_LABEL(BFC01880):
    PSX_BIOS_BLOCK(BFC01880, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC018D4, 0xBFC01888u);
    }
PSX_LABEL(BFC01888):
    // Refused: the port's cache zeroed and its list -1.
    PSX_BIOS_BLOCK(BFC01888, 5);
    card_cache_offset(ctx, T5, S1, T0);
    addiu(ctx, T5, T5, 0x4E28);
    addiu(ctx, T6, T5, 15 * 32);
PSX_LABEL(BFC0189C):
    PSX_BIOS_BLOCK(BFC0189C, 3);
    addiu(ctx, T5, T5, 4);
    {
        const bool t = bne(ctx, T5, T6);
        sw(ctx, 0xBFC018A4u, ZERO, T5, -4);
        PSX_BRANCH(t, BFC0189C, 0xBFC018A8u);
    }
PSX_LABEL(BFC018A8):
    PSX_BIOS_BLOCK(BFC018A8, 6);
    card_list_offset(ctx, T5, S1, T0);
    addiu(ctx, T5, T5, 0x4C88);
    addiu(ctx, T0, ZERO, -1);
    addiu(ctx, T6, T5, 80);
PSX_LABEL(BFC018C0):
    PSX_BIOS_BLOCK(BFC018C0, 3);
    addiu(ctx, T5, T5, 4);
    {
        const bool t = bne(ctx, T5, T6);
        sw(ctx, 0xBFC018C8u, T0, T5, -4);
        PSX_BRANCH(t, BFC018C0, 0xBFC018CCu);
    }
PSX_LABEL(BFC018CC):
    PSX_BIOS_BLOCK(BFC018CC, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC01968);
PSX_LABEL(BFC018D4):
    PSX_BIOS_BLOCK(BFC018D4, 2);
    CARD_JAL(0xBFC018D4u, 0xBFC0767Cu);
PSX_LABEL(BFC018DC):
    PSX_BIOS_BLOCK(BFC018DC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, T1, ZERO, 3);
        PSX_BRANCH(t, BFC01938, 0xBFC018E4u);
    }
PSX_LABEL(BFC018E4):
    PSX_BIOS_BLOCK(BFC018E4, 4);
    lbu(ctx, T0, S2, 0);
    addiu(ctx, T1, ZERO, 0x4D);
    {
        const bool t = bne(ctx, T0, T1);
        lbu(ctx, T0, S2, 1);
        PSX_BRANCH(t, BFC01900, 0xBFC018F4u);
    }
PSX_LABEL(BFC018F4):
    PSX_BIOS_BLOCK(BFC018F4, 3);
    addiu(ctx, T1, ZERO, 0x43);
    {
        const bool t = beq(ctx, T0, T1);
        addiu(ctx, V0, ZERO, 1);                // "MC": the cache stays
        PSX_BRANCH(t, BFC01968, 0xBFC01900u);
    }
PSX_LABEL(BFC01900):
    PSX_BIOS_BLOCK(BFC01900, 4);
    lw(ctx, T0, ZERO, 0x4BA0);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01968, 0xBFC01910u);
    }
PSX_LABEL(BFC01910):
    PSX_BIOS_BLOCK(BFC01910, 10);
    move(ctx, A0, S0);
    restore(ctx);
    j(ctx);                                     // format (tail call)
    nop(ctx);
    PSX_JUMP_TO(0xBFC006C8u);
PSX_LABEL(BFC01938):
    PSX_BIOS_BLOCK(BFC01938, 2);
    {
        const bool t = bne(ctx, V0, T1);        // error, time-out, fourth flag: 0
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01968, 0xBFC01940u);
    }
PSX_LABEL(BFC01940):
    // New card: the directory again (tail call).
    PSX_BIOS_BLOCK(BFC01940, 10);
    move(ctx, A0, S0);
    restore(ctx);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(0xBFC00894u);
PSX_LABEL(BFC01968):
    PSX_BIOS_BLOCK(BFC01968, 9);
    restore(ctx);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
