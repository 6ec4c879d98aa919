// The ISO 9660 layer of the CD-ROM device: the primary volume descriptor and
// the first path-table sector read into kernel RAM, one directory's records
// kept in a cache, and path texts resolved to entries of that cache.
//
// Kernel RAM: 0x5208 assembled path (128), 0x5288 search pattern (24), 0x52A0
// search directory, 0x52A4 search-first flag, 0x52A8 last match, 0x52AC the
// directory-record cache (40 x 24: +4 extent, +8 length, +12 name), 0x566C
// its count, 0x5670 the directory it holds (0 none), 0x5674 the path-table
// cache (45 x 44: +0 number, +4 parent, +8 extent, +12 identifier), 0x5E30
// its count, 0x5E34 the volume signature, 0x5E38 the current directory (128),
// 0x8598 the sector buffer.
//
// Outside input is bounded: a path-table identifier over 31 bytes or a file
// identifier over 15 is cached as the single byte 0x5C, which no component
// equals and the name match refuses; a record that runs past the sector ends
// its parse; a path over 127 bytes or a component over 43 finds nothing; an
// unreadable directory sector finds nothing. The 40th cache entry keeps a
// name of 12 to 15 bytes: its tail and terminator lie in the count word, with
// the count byte 40 after the terminator when there is room, and the search
// takes a count above 40 as 40.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Text append (a0 destination, a1 source): the source with its terminator
// copied over the destination's terminator; 0.
PSX_BIOS_ROUTINE(1FC030D0, 0x38) {
    PSX_BIOS_ENTRY(1FC030D0) {
        PSX_RESUME_AT(BFC030D4);
        PSX_RESUME_AT(BFC030E4);
        PSX_RESUME_AT(BFC030EC);
        PSX_RESUME_AT(BFC03100);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC030D0, 1);
    move(ctx, V0, ZERO);  // BFC030D0
PSX_LABEL(BFC030D4):
    PSX_BIOS_BLOCK(BFC030D4, 4);
    lbu(ctx, T0, A0, 0);  // BFC030D4
    nop(ctx);  // BFC030D8
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC030DC
        nop(ctx);  // BFC030E0
        PSX_BRANCH(t, BFC030EC, 0xBFC030E4u);
    }
PSX_LABEL(BFC030E4):
    PSX_BIOS_BLOCK(BFC030E4, 2);
    j(ctx);  // BFC030E4
    addiu(ctx, A0, A0, 1);  // BFC030E8
    PSX_GOTO(BFC030D4);
PSX_LABEL(BFC030EC):
    PSX_BIOS_BLOCK(BFC030EC, 5);
    lbu(ctx, T0, A1, 0);  // BFC030EC
    addiu(ctx, A1, A1, 1);  // BFC030F0
    sb(ctx, 0xBFC030F4u, T0, A0, 0);  // BFC030F4
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC030F8
        addiu(ctx, A0, A0, 1);  // BFC030FC
        PSX_BRANCH(t, BFC030EC, 0xBFC03100u);
    }
PSX_LABEL(BFC03100):
    PSX_BIOS_BLOCK(BFC03100, 2);
    {
        const u32 t = jr(ctx, RA);  // BFC03100
        nop(ctx);  // BFC03104
        PSX_JUMP_TO(t);
    }
}

// Path lookup (a0 first cache index, a1 path): the path assembled at 0x5208
// (a relative one behind the current directory and the separator), its
// directory components walked through the path-table cache (at most seven
// levels), the directory's first sector cached when another directory is
// held, and the first cache entry from a0 on whose name the last component
// matches ('?' any byte). The index (also at 0x52A8), or -1. Frame 96: the
// component at sp+16 (44 bytes), the 40th record at sp+60, s0-s5, ra.
PSX_BIOS_ROUTINE(1FC0310C, 0x27C) {
    PSX_BIOS_ENTRY(1FC0310C) {
        PSX_RESUME_AT(BFC03138);
        PSX_RESUME_AT(BFC0313C);
        PSX_RESUME_AT(BFC03148);
        PSX_RESUME_AT(BFC03158);
        PSX_RESUME_AT(BFC03164);
        PSX_RESUME_AT(BFC03178);
        PSX_RESUME_AT(BFC0317C);
        PSX_RESUME_AT(BFC03188);
        PSX_RESUME_AT(BFC03198);
        PSX_RESUME_AT(BFC031A0);
        PSX_RESUME_AT(BFC031B0);
        PSX_RESUME_AT(BFC031B4);
        PSX_RESUME_AT(BFC031BC);
        PSX_RESUME_AT(BFC031CC);
        PSX_RESUME_AT(BFC031D4);
        PSX_RESUME_AT(BFC031E8);
        PSX_RESUME_AT(BFC031F0);
        PSX_RESUME_AT(BFC031F8);
        PSX_RESUME_AT(BFC03208);
        PSX_RESUME_AT(BFC03214);
        PSX_RESUME_AT(BFC03220);
        PSX_RESUME_AT(BFC03244);
        PSX_RESUME_AT(BFC03250);
        PSX_RESUME_AT(BFC03258);
        PSX_RESUME_AT(BFC03260);
        PSX_RESUME_AT(BFC0326C);
        PSX_RESUME_AT(BFC03274);
        PSX_RESUME_AT(BFC03284);
        PSX_RESUME_AT(BFC032AC);
        PSX_RESUME_AT(BFC032B8);
        PSX_RESUME_AT(BFC032C0);
        PSX_RESUME_AT(BFC032C4);
        PSX_RESUME_AT(BFC032D8);
        PSX_RESUME_AT(BFC032DC);
        PSX_RESUME_AT(BFC032E8);
        PSX_RESUME_AT(BFC03308);
        PSX_RESUME_AT(BFC03318);
        PSX_RESUME_AT(BFC03320);
        PSX_RESUME_AT(BFC03328);
        PSX_RESUME_AT(BFC03330);
        PSX_RESUME_AT(BFC03338);
        PSX_RESUME_AT(BFC03340);
        PSX_RESUME_AT(BFC0334C);
        PSX_RESUME_AT(BFC03354);
        PSX_RESUME_AT(BFC03360);
        PSX_RESUME_AT(BFC03364);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0310C, 11);
    addiu(ctx, SP, SP, -0x60);  // BFC0310C
    bios_sw(ctx, 0xBFC03110u, RA, SP, 0x58);  // BFC03110
    bios_sw(ctx, 0xBFC03114u, S0, SP, 0x40);  // BFC03114
    bios_sw(ctx, 0xBFC03118u, S1, SP, 0x44);  // BFC03118
    bios_sw(ctx, 0xBFC0311Cu, S2, SP, 0x48);  // BFC0311C
    bios_sw(ctx, 0xBFC03120u, S3, SP, 0x4C);  // BFC03120
    bios_sw(ctx, 0xBFC03124u, S4, SP, 0x50);  // BFC03124
    bios_sw(ctx, 0xBFC03128u, S5, SP, 0x54);  // BFC03128
    move(ctx, S5, A0);  // BFC0312C
    {
        const bool t = bgez(ctx, S5);  // BFC03130
        move(ctx, S0, A1);  // BFC03134
        PSX_BRANCH(t, BFC0313C, 0xBFC03138u);
    }
PSX_LABEL(BFC03138):
    PSX_BIOS_BLOCK(BFC03138, 1);
    move(ctx, S5, ZERO);  // BFC03138 a negative start is the first entry
PSX_LABEL(BFC0313C):
    PSX_BIOS_BLOCK(BFC0313C, 3);
    move(ctx, A0, S0);  // BFC0313C
    jal(ctx, 0xBFC03140u);  // BFC03140 A(1Bh) length
    addiu(ctx, T1, ZERO, 0x1B);  // BFC03144
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03148):
    PSX_BIOS_BLOCK(BFC03148, 4);
    lbu(ctx, T0, S0, 0);  // BFC03148
    addiu(ctx, T1, ZERO, 0x5C);  // BFC0314C
    {
        const bool t = beq(ctx, T0, T1);  // BFC03150
        move(ctx, S1, V0);  // BFC03154
        PSX_BRANCH(t, BFC0317C, 0xBFC03158u);
    }
PSX_LABEL(BFC03158):
    PSX_BIOS_BLOCK(BFC03158, 3);
    addiu(ctx, A0, ZERO, 0x5E38);  // BFC03158
    jal(ctx, 0xBFC0315Cu);  // BFC0315C A(1Bh)
    addiu(ctx, T1, ZERO, 0x1B);  // BFC03160
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03164):
    PSX_BIOS_BLOCK(BFC03164, 5);
    addu(ctx, S1, S1, V0);  // BFC03164
    lui(ctx, A0, 0xBFC0);  // BFC03168
    ori(ctx, A0, A0, 0x96F4);  // BFC0316C
    jal(ctx, 0xBFC03170u);  // BFC03170 A(1Bh)
    addiu(ctx, T1, ZERO, 0x1B);  // BFC03174
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03178):
    PSX_BIOS_BLOCK(BFC03178, 1);
    addu(ctx, S1, S1, V0);  // BFC03178
PSX_LABEL(BFC0317C):
    PSX_BIOS_BLOCK(BFC0317C, 3);
    sltiu(ctx, T0, S1, 0x80);  // BFC0317C
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC03180 longer than the path buffer
        sb(ctx, 0xBFC03184u, ZERO, ZERO, 0x5208);  // BFC03184
        PSX_BRANCH(t, BFC03360, 0xBFC03188u);
    }
PSX_LABEL(BFC03188):
    PSX_BIOS_BLOCK(BFC03188, 4);
    lbu(ctx, T0, S0, 0);  // BFC03188
    addiu(ctx, T1, ZERO, 0x5C);  // BFC0318C
    {
        const bool t = beq(ctx, T0, T1);  // BFC03190
        addiu(ctx, A0, ZERO, 0x5208);  // BFC03194
        PSX_BRANCH(t, BFC031B4, 0xBFC03198u);
    }
PSX_LABEL(BFC03198):
    PSX_BIOS_BLOCK(BFC03198, 2);
    jal(ctx, 0xBFC03198u);  // BFC03198 text append: the current directory
    addiu(ctx, A1, ZERO, 0x5E38);  // BFC0319C
    PSX_CALL(0xBFC030D0u);
PSX_LABEL(BFC031A0):
    PSX_BIOS_BLOCK(BFC031A0, 4);
    addiu(ctx, A0, ZERO, 0x5208);  // BFC031A0
    lui(ctx, A1, 0xBFC0);  // BFC031A4
    jal(ctx, 0xBFC031A8u);  // BFC031A8 the separator
    ori(ctx, A1, A1, 0x96F4);  // BFC031AC
    PSX_CALL(0xBFC030D0u);
PSX_LABEL(BFC031B0):
    PSX_BIOS_BLOCK(BFC031B0, 1);
    addiu(ctx, A0, ZERO, 0x5208);  // BFC031B0
PSX_LABEL(BFC031B4):
    PSX_BIOS_BLOCK(BFC031B4, 2);
    jal(ctx, 0xBFC031B4u);  // BFC031B4 the path
    move(ctx, A1, S0);  // BFC031B8
    PSX_CALL(0xBFC030D0u);
PSX_LABEL(BFC031BC):
    PSX_BIOS_BLOCK(BFC031BC, 4);
    bios_lw(ctx, 0xBFC031BCu, S1, ZERO, 0x5E30);  // BFC031BC path-table entries
    addiu(ctx, S2, ZERO, 8);  // BFC031C0 depth allowance
    addiu(ctx, S3, ZERO, 1);  // BFC031C4 the root
    addiu(ctx, S0, ZERO, 0x5208);  // BFC031C8 its first byte stands for the separator
PSX_LABEL(BFC031CC):
    PSX_BIOS_BLOCK(BFC031CC, 2);
    addiu(ctx, T2, SP, 0x10);  // BFC031CC
    move(ctx, T3, ZERO);  // BFC031D0
PSX_LABEL(BFC031D4):
    PSX_BIOS_BLOCK(BFC031D4, 5);
    lbu(ctx, T0, S0, 1);  // BFC031D4
    addiu(ctx, S0, S0, 1);  // BFC031D8
    addiu(ctx, T1, ZERO, 0x5C);  // BFC031DC
    {
        const bool t = beq(ctx, T0, T1);  // BFC031E0
        addiu(ctx, T1, ZERO, 0x2B);  // BFC031E4
        PSX_BRANCH(t, BFC03208, 0xBFC031E8u);
    }
PSX_LABEL(BFC031E8):
    PSX_BIOS_BLOCK(BFC031E8, 2);
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC031E8
        nop(ctx);  // BFC031EC
        PSX_BRANCH(t, BFC03208, 0xBFC031F0u);
    }
PSX_LABEL(BFC031F0):
    PSX_BIOS_BLOCK(BFC031F0, 2);
    {
        const bool t = beq(ctx, T3, T1);  // BFC031F0 longer than the component buffer
        nop(ctx);  // BFC031F4
        PSX_BRANCH(t, BFC03360, 0xBFC031F8u);
    }
PSX_LABEL(BFC031F8):
    PSX_BIOS_BLOCK(BFC031F8, 4);
    sb(ctx, 0xBFC031F8u, T0, T2, 0);  // BFC031F8
    addiu(ctx, T2, T2, 1);  // BFC031FC
    j(ctx);  // BFC03200
    addiu(ctx, T3, T3, 1);  // BFC03204
    PSX_GOTO(BFC031D4);
PSX_LABEL(BFC03208):
    PSX_BIOS_BLOCK(BFC03208, 3);
    sb(ctx, 0xBFC03208u, ZERO, T2, 0);  // BFC03208
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC0320C
        move(ctx, S4, ZERO);  // BFC03210
        PSX_BRANCH(t, BFC03274, 0xBFC03214u);
    }
PSX_LABEL(BFC03214):
    PSX_BIOS_BLOCK(BFC03214, 3);
    slt(ctx, T0, S4, S1);  // BFC03214
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC03218
        sll(ctx, T1, S4, 5);  // BFC0321C
        PSX_BRANCH(t, BFC03360, 0xBFC03220u);
    }
PSX_LABEL(BFC03220):
    PSX_BIOS_BLOCK(BFC03220, 9);
    sll(ctx, T2, S4, 3);  // BFC03220
    addu(ctx, T1, T1, T2);  // BFC03224
    sll(ctx, T2, S4, 2);  // BFC03228
    addu(ctx, T1, T1, T2);  // BFC0322C 44 x index
    addiu(ctx, T1, T1, 0x5674);  // BFC03230
    bios_lw(ctx, 0xBFC03234u, T0, T1, 4);  // BFC03234
    nop(ctx);  // BFC03238
    {
        const bool t = bne(ctx, T0, S3);  // BFC0323C
        addiu(ctx, A0, T1, 0xC);  // BFC03240
        PSX_BRANCH(t, BFC03258, 0xBFC03244u);
    }
PSX_LABEL(BFC03244):
    PSX_BIOS_BLOCK(BFC03244, 3);
    addiu(ctx, A1, SP, 0x10);  // BFC03244
    jal(ctx, 0xBFC03248u);  // BFC03248 A(17h) compare
    addiu(ctx, T1, ZERO, 0x17);  // BFC0324C
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03250):
    PSX_BIOS_BLOCK(BFC03250, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03250
        nop(ctx);  // BFC03254
        PSX_BRANCH(t, BFC03260, 0xBFC03258u);
    }
PSX_LABEL(BFC03258):
    PSX_BIOS_BLOCK(BFC03258, 2);
    j(ctx);  // BFC03258
    addiu(ctx, S4, S4, 1);  // BFC0325C
    PSX_GOTO(BFC03214);
PSX_LABEL(BFC03260):
    PSX_BIOS_BLOCK(BFC03260, 3);
    addiu(ctx, S2, S2, -1);  // BFC03260
    {
        const bool t = beq(ctx, S2, ZERO);  // BFC03264 an eighth level
        nop(ctx);  // BFC03268
        PSX_BRANCH(t, BFC03360, 0xBFC0326Cu);
    }
PSX_LABEL(BFC0326C):
    PSX_BIOS_BLOCK(BFC0326C, 2);
    j(ctx);  // BFC0326C
    addiu(ctx, S3, S4, 1);  // BFC03270
    PSX_GOTO(BFC031CC);
PSX_LABEL(BFC03274):
    PSX_BIOS_BLOCK(BFC03274, 4);
    bios_lw(ctx, 0xBFC03274u, T0, ZERO, 0x5670);  // BFC03274
    nop(ctx);  // BFC03278
    {
        const bool t = beq(ctx, T0, S3);  // BFC0327C
        addiu(ctx, T0, S3, -1);  // BFC03280
        PSX_BRANCH(t, BFC032C4, 0xBFC03284u);
    }
PSX_LABEL(BFC03284):
    PSX_BIOS_BLOCK(BFC03284, 10);
    sll(ctx, T1, T0, 5);  // BFC03284
    sll(ctx, T2, T0, 3);  // BFC03288
    addu(ctx, T1, T1, T2);  // BFC0328C
    sll(ctx, T2, T0, 2);  // BFC03290
    addu(ctx, T1, T1, T2);  // BFC03294
    addiu(ctx, T1, T1, 0x5674);  // BFC03298
    bios_lw(ctx, 0xBFC0329Cu, A1, T1, 8);  // BFC0329C the directory's extent
    addiu(ctx, A0, ZERO, 1);  // BFC032A0
    jal(ctx, 0xBFC032A4u);  // BFC032A4 sector reader
    ori(ctx, A2, ZERO, 0x8598);  // BFC032A8
    PSX_CALL(0xBFC03A78u);
PSX_LABEL(BFC032AC):
    PSX_BIOS_BLOCK(BFC032AC, 3);
    addiu(ctx, T0, ZERO, 1);  // BFC032AC
    {
        const bool t = bne(ctx, V0, T0);  // BFC032B0 an unreadable directory holds nothing
        nop(ctx);  // BFC032B4
        PSX_BRANCH(t, BFC03360, 0xBFC032B8u);
    }
PSX_LABEL(BFC032B8):
    PSX_BIOS_BLOCK(BFC032B8, 2);
    jal(ctx, 0xBFC032B8u);  // BFC032B8 directory-record cache fill
    nop(ctx);  // BFC032BC
    PSX_CALL(0xBFC23000u);
PSX_LABEL(BFC032C0):
    PSX_BIOS_BLOCK(BFC032C0, 1);
    bios_sw(ctx, 0xBFC032C0u, S3, ZERO, 0x5670);  // BFC032C0
PSX_LABEL(BFC032C4):
    PSX_BIOS_BLOCK(BFC032C4, 5);
    bios_lw(ctx, 0xBFC032C4u, S1, ZERO, 0x566C);  // BFC032C4
    nop(ctx);  // BFC032C8
    sltiu(ctx, T0, S1, 0x29);  // BFC032CC
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC032D0
        move(ctx, S4, S5);  // BFC032D4
        PSX_BRANCH(t, BFC032DC, 0xBFC032D8u);
    }
PSX_LABEL(BFC032D8):
    PSX_BIOS_BLOCK(BFC032D8, 1);
    addiu(ctx, S1, ZERO, 0x28);  // BFC032D8 the 40th entry's name holds the count word
PSX_LABEL(BFC032DC):
    PSX_BIOS_BLOCK(BFC032DC, 3);
    slt(ctx, T0, S4, S1);  // BFC032DC
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC032E0
        sll(ctx, T2, S4, 4);  // BFC032E4
        PSX_BRANCH(t, BFC03360, 0xBFC032E8u);
    }
PSX_LABEL(BFC032E8):
    PSX_BIOS_BLOCK(BFC032E8, 8);
    sll(ctx, T0, S4, 3);  // BFC032E8
    addu(ctx, T2, T2, T0);  // BFC032EC
    addiu(ctx, T2, T2, 0x52B8);  // BFC032F0 the entry's name
    addiu(ctx, T3, SP, 0x10);  // BFC032F4 the pattern
    lbu(ctx, T0, T2, 0);  // BFC032F8
    addiu(ctx, T1, ZERO, 0x5C);  // BFC032FC
    {
        const bool t = beq(ctx, T0, T1);  // BFC03300
        addiu(ctx, T4, ZERO, 0x3F);  // BFC03304
        PSX_BRANCH(t, BFC0334C, 0xBFC03308u);
    }
PSX_LABEL(BFC03308):
    PSX_BIOS_BLOCK(BFC03308, 4);
    lbu(ctx, T0, T2, 0);  // BFC03308
    lbu(ctx, T1, T3, 0);  // BFC0330C
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC03310
        nop(ctx);  // BFC03314
        PSX_BRANCH(t, BFC03330, 0xBFC03318u);
    }
PSX_LABEL(BFC03318):
    PSX_BIOS_BLOCK(BFC03318, 2);
    {
        const bool t = beq(ctx, T1, ZERO);  // BFC03318
        nop(ctx);  // BFC0331C
        PSX_BRANCH(t, BFC03354, 0xBFC03320u);
    }
PSX_LABEL(BFC03320):
    PSX_BIOS_BLOCK(BFC03320, 2);
    {
        const bool t = beq(ctx, T1, T4);  // BFC03320
        nop(ctx);  // BFC03324
        PSX_BRANCH(t, BFC03354, 0xBFC03328u);
    }
PSX_LABEL(BFC03328):
    PSX_BIOS_BLOCK(BFC03328, 2);
    j(ctx);  // BFC03328
    nop(ctx);  // BFC0332C
    PSX_GOTO(BFC0334C);
PSX_LABEL(BFC03330):
    PSX_BIOS_BLOCK(BFC03330, 2);
    {
        const bool t = beq(ctx, T1, T4);  // BFC03330
        nop(ctx);  // BFC03334
        PSX_BRANCH(t, BFC03340, 0xBFC03338u);
    }
PSX_LABEL(BFC03338):
    PSX_BIOS_BLOCK(BFC03338, 2);
    {
        const bool t = bne(ctx, T1, T0);  // BFC03338
        nop(ctx);  // BFC0333C
        PSX_BRANCH(t, BFC0334C, 0xBFC03340u);
    }
PSX_LABEL(BFC03340):
    PSX_BIOS_BLOCK(BFC03340, 3);
    addiu(ctx, T2, T2, 1);  // BFC03340
    j(ctx);  // BFC03344
    addiu(ctx, T3, T3, 1);  // BFC03348
    PSX_GOTO(BFC03308);
PSX_LABEL(BFC0334C):
    PSX_BIOS_BLOCK(BFC0334C, 2);
    j(ctx);  // BFC0334C
    addiu(ctx, S4, S4, 1);  // BFC03350
    PSX_GOTO(BFC032DC);
PSX_LABEL(BFC03354):
    PSX_BIOS_BLOCK(BFC03354, 3);
    bios_sw(ctx, 0xBFC03354u, S4, ZERO, 0x52A8);  // BFC03354
    j(ctx);  // BFC03358
    move(ctx, V0, S4);  // BFC0335C
    PSX_GOTO(BFC03364);
PSX_LABEL(BFC03360):
    PSX_BIOS_BLOCK(BFC03360, 1);
    addiu(ctx, V0, ZERO, -1);  // BFC03360
PSX_LABEL(BFC03364):
    PSX_BIOS_BLOCK(BFC03364, 9);
    bios_lw(ctx, 0xBFC03364u, RA, SP, 0x58);  // BFC03364
    bios_lw(ctx, 0xBFC03368u, S0, SP, 0x40);  // BFC03368
    bios_lw(ctx, 0xBFC0336Cu, S1, SP, 0x44);  // BFC0336C
    bios_lw(ctx, 0xBFC03370u, S2, SP, 0x48);  // BFC03370
    bios_lw(ctx, 0xBFC03374u, S3, SP, 0x4C);  // BFC03374
    bios_lw(ctx, 0xBFC03378u, S4, SP, 0x50);  // BFC03378
    bios_lw(ctx, 0xBFC0337Cu, S5, SP, 0x54);  // BFC0337C
    {
        const u32 t = jr(ctx, RA);  // BFC03380
        addiu(ctx, SP, SP, 0x60);  // BFC03384
        PSX_JUMP_TO(t);
    }
}

// Volume reader: sector 16 read and its bytes 1-5 compared with the ROM
// identifier; the volume space size XOR-ed with the 512 words of the first
// path-table sector is the volume signature; the path table's records cached
// (at most 45, none past the sector); the directory cache emptied. 1, or 0.
PSX_BIOS_ROUTINE(1FC03404, 0x198) {
    PSX_BIOS_ENTRY(1FC03404) {
        PSX_RESUME_AT(BFC0342C);
        PSX_RESUME_AT(BFC03438);
        PSX_RESUME_AT(BFC03444);
        PSX_RESUME_AT(BFC03458);
        PSX_RESUME_AT(BFC03460);
        PSX_RESUME_AT(BFC03468);
        PSX_RESUME_AT(BFC03484);
        PSX_RESUME_AT(BFC03490);
        PSX_RESUME_AT(BFC03494);
        PSX_RESUME_AT(BFC034A4);
        PSX_RESUME_AT(BFC034B4);
        PSX_RESUME_AT(BFC034C4);
        PSX_RESUME_AT(BFC034D8);
        PSX_RESUME_AT(BFC03504);
        PSX_RESUME_AT(BFC03510);
        PSX_RESUME_AT(BFC0351C);
        PSX_RESUME_AT(BFC03530);
        PSX_RESUME_AT(BFC03538);
        PSX_RESUME_AT(BFC03560);
        PSX_RESUME_AT(BFC03568);
        PSX_RESUME_AT(BFC0357C);
        PSX_RESUME_AT(BFC03580);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03404, 10);
    addiu(ctx, SP, SP, -0x28);  // BFC03404
    bios_sw(ctx, 0xBFC03408u, RA, SP, 0x24);  // BFC03408
    bios_sw(ctx, 0xBFC0340Cu, S0, SP, 0x20);  // BFC0340C
    bios_sw(ctx, 0xBFC03410u, S1, SP, 0x1C);  // BFC03410
    bios_sw(ctx, 0xBFC03414u, S2, SP, 0x18);  // BFC03414
    bios_sw(ctx, 0xBFC03418u, S3, SP, 0x14);  // BFC03418
    addiu(ctx, A0, ZERO, 1);  // BFC0341C
    addiu(ctx, A1, ZERO, 0x10);  // BFC03420
    jal(ctx, 0xBFC03424u);  // BFC03424 sector reader: the volume descriptor
    ori(ctx, A2, ZERO, 0x8598);  // BFC03428
    PSX_CALL(0xBFC03A78u);
PSX_LABEL(BFC0342C):
    PSX_BIOS_BLOCK(BFC0342C, 3);
    addiu(ctx, T0, ZERO, 1);  // BFC0342C
    {
        const bool t = bne(ctx, V0, T0);  // BFC03430
        lui(ctx, T0, 0xBFC0);  // BFC03434
        PSX_BRANCH(t, BFC0357C, 0xBFC03438u);
    }
PSX_LABEL(BFC03438):
    PSX_BIOS_BLOCK(BFC03438, 3);
    ori(ctx, T0, T0, 0x96F8);  // BFC03438 the identifier
    ori(ctx, T1, ZERO, 0x8599);  // BFC0343C
    addiu(ctx, T2, ZERO, 5);  // BFC03440
PSX_LABEL(BFC03444):
    PSX_BIOS_BLOCK(BFC03444, 5);
    lbu(ctx, T3, T0, 0);  // BFC03444
    lbu(ctx, T4, T1, 0);  // BFC03448
    addiu(ctx, T0, T0, 1);  // BFC0344C
    {
        const bool t = bne(ctx, T3, T4);  // BFC03450
        addiu(ctx, T1, T1, 1);  // BFC03454
        PSX_BRANCH(t, BFC0357C, 0xBFC03458u);
    }
PSX_LABEL(BFC03458):
    PSX_BIOS_BLOCK(BFC03458, 2);
    {
        const bool t = beq(ctx, T3, ZERO);  // BFC03458
        addiu(ctx, T2, T2, -1);  // BFC0345C
        PSX_BRANCH(t, BFC03468, 0xBFC03460u);
    }
PSX_LABEL(BFC03460):
    PSX_BIOS_BLOCK(BFC03460, 2);
    {
        const bool t = bne(ctx, T2, ZERO);  // BFC03460
        nop(ctx);  // BFC03464
        PSX_BRANCH(t, BFC03444, 0xBFC03468u);
    }
PSX_LABEL(BFC03468):
    PSX_BIOS_BLOCK(BFC03468, 7);
    ori(ctx, T0, ZERO, 0x8598);  // BFC03468
    bios_lw(ctx, 0xBFC0346Cu, S0, T0, 0x50);  // BFC0346C volume space size
    bios_lw(ctx, 0xBFC03470u, A1, T0, 0x8C);  // BFC03470 the path table's sector
    bios_sw(ctx, 0xBFC03474u, S0, ZERO, 0x5E34);  // BFC03474
    addiu(ctx, A0, ZERO, 1);  // BFC03478
    jal(ctx, 0xBFC0347Cu);  // BFC0347C sector reader: the path table
    ori(ctx, A2, ZERO, 0x8598);  // BFC03480
    PSX_CALL(0xBFC03A78u);
PSX_LABEL(BFC03484):
    PSX_BIOS_BLOCK(BFC03484, 3);
    addiu(ctx, T0, ZERO, 1);  // BFC03484
    {
        const bool t = bne(ctx, V0, T0);  // BFC03488
        ori(ctx, T0, ZERO, 0x8598);  // BFC0348C
        PSX_BRANCH(t, BFC0357C, 0xBFC03490u);
    }
PSX_LABEL(BFC03490):
    PSX_BIOS_BLOCK(BFC03490, 1);
    addiu(ctx, T1, T0, 0x800);  // BFC03490
PSX_LABEL(BFC03494):
    PSX_BIOS_BLOCK(BFC03494, 4);
    bios_lw(ctx, 0xBFC03494u, T3, T0, 0);  // BFC03494
    addiu(ctx, T0, T0, 4);  // BFC03498
    {
        const bool t = bne(ctx, T0, T1);  // BFC0349C
        xor_(ctx, S0, S0, T3);  // BFC034A0
        PSX_BRANCH(t, BFC03494, 0xBFC034A4u);
    }
PSX_LABEL(BFC034A4):
    PSX_BIOS_BLOCK(BFC034A4, 4);
    bios_sw(ctx, 0xBFC034A4u, S0, ZERO, 0x5E34);  // BFC034A4
    ori(ctx, S0, ZERO, 0x8598);  // BFC034A8 record cursor
    addiu(ctx, S1, ZERO, 1);  // BFC034AC directory number
    addiu(ctx, S2, ZERO, 0x5674);  // BFC034B0 cache entry
PSX_LABEL(BFC034B4):
    PSX_BIOS_BLOCK(BFC034B4, 4);
    lbu(ctx, S3, S0, 0);  // BFC034B4 identifier length
    nop(ctx);  // BFC034B8
    {
        const bool t = beq(ctx, S3, ZERO);  // BFC034BC
        addu(ctx, T0, S0, S3);  // BFC034C0
        PSX_BRANCH(t, BFC03568, 0xBFC034C4u);
    }
PSX_LABEL(BFC034C4):
    PSX_BIOS_BLOCK(BFC034C4, 5);
    addiu(ctx, T0, T0, 8);  // BFC034C4
    ori(ctx, T1, ZERO, 0x8D98);  // BFC034C8
    sltu(ctx, T2, T1, T0);  // BFC034CC
    {
        const bool t = bne(ctx, T2, ZERO);  // BFC034D0 runs past the sector
        nop(ctx);  // BFC034D4
        PSX_BRANCH(t, BFC03568, 0xBFC034D8u);
    }
PSX_LABEL(BFC034D8):
    PSX_BIOS_BLOCK(BFC034D8, 11);
    bios_sw(ctx, 0xBFC034D8u, S1, S2, 0);  // BFC034D8
    lbu(ctx, T0, S0, 6);  // BFC034DC
    lbu(ctx, T1, S0, 7);  // BFC034E0
    sll(ctx, T1, T1, 8);  // BFC034E4
    or_(ctx, T0, T0, T1);  // BFC034E8
    bios_sw(ctx, 0xBFC034ECu, T0, S2, 4);  // BFC034EC parent
    addiu(ctx, A0, S2, 8);  // BFC034F0
    addiu(ctx, A1, S0, 2);  // BFC034F4
    addiu(ctx, A2, ZERO, 4);  // BFC034F8
    jal(ctx, 0xBFC034FCu);  // BFC034FC A(2Ah) copy: extent
    addiu(ctx, T1, ZERO, 0x2A);  // BFC03500
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03504):
    PSX_BIOS_BLOCK(BFC03504, 3);
    sltiu(ctx, T0, S3, 0x20);  // BFC03504
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC03508
        addiu(ctx, T0, ZERO, 0x5C);  // BFC0350C
        PSX_BRANCH(t, BFC0351C, 0xBFC03510u);
    }
PSX_LABEL(BFC03510):
    PSX_BIOS_BLOCK(BFC03510, 3);
    sb(ctx, 0xBFC03510u, T0, S2, 0xC);  // BFC03510 too long: an identifier nothing equals
    j(ctx);  // BFC03514
    sb(ctx, 0xBFC03518u, ZERO, S2, 0xD);  // BFC03518
    PSX_GOTO(BFC03538);
PSX_LABEL(BFC0351C):
    PSX_BIOS_BLOCK(BFC0351C, 5);
    addiu(ctx, A0, S2, 0xC);  // BFC0351C
    addiu(ctx, A1, S0, 8);  // BFC03520
    move(ctx, A2, S3);  // BFC03524
    jal(ctx, 0xBFC03528u);  // BFC03528 A(2Ah) copy: identifier
    addiu(ctx, T1, ZERO, 0x2A);  // BFC0352C
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03530):
    PSX_BIOS_BLOCK(BFC03530, 2);
    addu(ctx, T0, S2, S3);  // BFC03530
    sb(ctx, 0xBFC03534u, ZERO, T0, 0xC);  // BFC03534
PSX_LABEL(BFC03538):
    PSX_BIOS_BLOCK(BFC03538, 10);
    andi(ctx, T0, S3, 1);  // BFC03538
    addu(ctx, T0, T0, S3);  // BFC0353C
    addiu(ctx, T0, T0, 8);  // BFC03540
    addu(ctx, S0, S0, T0);  // BFC03544
    addiu(ctx, S1, S1, 1);  // BFC03548
    addiu(ctx, S2, S2, 0x2C);  // BFC0354C
    ori(ctx, T1, ZERO, 0x8D98);  // BFC03550
    sltu(ctx, T2, S0, T1);  // BFC03554
    {
        const bool t = beq(ctx, T2, ZERO);  // BFC03558
        addiu(ctx, T0, ZERO, 0x2E);  // BFC0355C
        PSX_BRANCH(t, BFC03568, 0xBFC03560u);
    }
PSX_LABEL(BFC03560):
    PSX_BIOS_BLOCK(BFC03560, 2);
    {
        const bool t = bne(ctx, S1, T0);  // BFC03560
        nop(ctx);  // BFC03564
        PSX_BRANCH(t, BFC034B4, 0xBFC03568u);
    }
PSX_LABEL(BFC03568):
    PSX_BIOS_BLOCK(BFC03568, 5);
    bios_sw(ctx, 0xBFC03568u, ZERO, ZERO, 0x5670);  // BFC03568 no directory cached
    addiu(ctx, T0, S1, -1);  // BFC0356C
    bios_sw(ctx, 0xBFC03570u, T0, ZERO, 0x5E30);  // BFC03570
    j(ctx);  // BFC03574
    addiu(ctx, V0, ZERO, 1);  // BFC03578
    PSX_GOTO(BFC03580);
PSX_LABEL(BFC0357C):
    PSX_BIOS_BLOCK(BFC0357C, 1);
    move(ctx, V0, ZERO);  // BFC0357C
PSX_LABEL(BFC03580):
    PSX_BIOS_BLOCK(BFC03580, 7);
    bios_lw(ctx, 0xBFC03580u, RA, SP, 0x24);  // BFC03580
    bios_lw(ctx, 0xBFC03584u, S0, SP, 0x20);  // BFC03584
    bios_lw(ctx, 0xBFC03588u, S1, SP, 0x1C);  // BFC03588
    bios_lw(ctx, 0xBFC0358Cu, S2, SP, 0x18);  // BFC0358C
    bios_lw(ctx, 0xBFC03590u, S3, SP, 0x14);  // BFC03590
    {
        const u32 t = jr(ctx, RA);  // BFC03594
        addiu(ctx, SP, SP, 0x28);  // BFC03598
        PSX_JUMP_TO(t);
    }
}

// Directory-record cache fill, the lookup's continuation: the records of the
// directory sector in the sector buffer cached from entry 0 (at most 40, none
// past the sector or its record, a name up to its first zero byte), the count
// stored before each name. The 40th entry's name of 12 to 15 bytes runs on
// into the count word; when a byte of the word is left after its terminator
// it gets the count 40, so that the word reads above 40.
PSX_BIOS_ROUTINE(1FC23000, 0xE0) {
    PSX_BIOS_ENTRY(1FC23000) {
        PSX_RESUME_AT(BFC23010);
        PSX_RESUME_AT(BFC23020);
        PSX_RESUME_AT(BFC2302C);
        PSX_RESUME_AT(BFC23034);
        PSX_RESUME_AT(BFC23044);
        PSX_RESUME_AT(BFC2306C);
        PSX_RESUME_AT(BFC23078);
        PSX_RESUME_AT(BFC2307C);
        PSX_RESUME_AT(BFC23084);
        PSX_RESUME_AT(BFC2308C);
        PSX_RESUME_AT(BFC2309C);
        PSX_RESUME_AT(BFC230AC);
        PSX_RESUME_AT(BFC230B4);
        PSX_RESUME_AT(BFC230B8);
        PSX_RESUME_AT(BFC230D0);
        PSX_RESUME_AT(BFC230D8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC23000, 4);
    ori(ctx, T0, ZERO, 0x8598);  // BFC23000 record
    move(ctx, V0, ZERO);  // BFC23004 count
    addiu(ctx, T1, ZERO, 0x52AC);  // BFC23008 entry
    bios_sw(ctx, 0xBFC2300Cu, ZERO, ZERO, 0x566C);  // BFC2300C
PSX_LABEL(BFC23010):
    PSX_BIOS_BLOCK(BFC23010, 4);
    lbu(ctx, T2, T0, 0);  // BFC23010 record length
    ori(ctx, T3, ZERO, 0x8D98);  // BFC23014
    {
        const bool t = beq(ctx, T2, ZERO);  // BFC23018
        addu(ctx, T4, T0, T2);  // BFC2301C
        PSX_BRANCH(t, BFC230D8, 0xBFC23020u);
    }
PSX_LABEL(BFC23020):
    PSX_BIOS_BLOCK(BFC23020, 3);
    sltu(ctx, T4, T3, T4);  // BFC23020
    {
        const bool t = bne(ctx, T4, ZERO);  // BFC23024 runs past the sector
        sltiu(ctx, T4, T2, 0x22);  // BFC23028
        PSX_BRANCH(t, BFC230D8, 0xBFC2302Cu);
    }
PSX_LABEL(BFC2302C):
    PSX_BIOS_BLOCK(BFC2302C, 2);
    {
        const bool t = bne(ctx, T4, ZERO);  // BFC2302C too short for a record
        lbu(ctx, T5, T0, 0x20);  // BFC23030 identifier length
        PSX_BRANCH(t, BFC230D8, 0xBFC23034u);
    }
PSX_LABEL(BFC23034):
    PSX_BIOS_BLOCK(BFC23034, 4);
    addiu(ctx, T4, T5, 0x21);  // BFC23034
    slt(ctx, T4, T2, T4);  // BFC23038
    {
        const bool t = bne(ctx, T4, ZERO);  // BFC2303C the name runs past its record
        addiu(ctx, T4, V0, 1);  // BFC23040
        PSX_BRANCH(t, BFC230D8, 0xBFC23044u);
    }
PSX_LABEL(BFC23044):
    PSX_BIOS_BLOCK(BFC23044, 10);
    bios_sw(ctx, 0xBFC23044u, T4, ZERO, 0x566C);  // BFC23044 the count so far
    lwr(ctx, T4, T0, 2);  // BFC23048
    lwl(ctx, T4, T0, 5);  // BFC2304C
    bios_sw(ctx, 0xBFC23050u, T4, T1, 4);  // BFC23050 extent
    lwr(ctx, T4, T0, 0xA);  // BFC23054
    lwl(ctx, T4, T0, 0xD);  // BFC23058
    bios_sw(ctx, 0xBFC2305Cu, T4, T1, 8);  // BFC2305C data length
    sltiu(ctx, T4, T5, 0x10);  // BFC23060
    {
        const bool t = bne(ctx, T4, ZERO);  // BFC23064
        addiu(ctx, T6, T0, 0x21);  // BFC23068
        PSX_BRANCH(t, BFC23078, 0xBFC2306Cu);
    }
PSX_LABEL(BFC2306C):
    PSX_BIOS_BLOCK(BFC2306C, 3);
    lui(ctx, T6, 0xBFC0);  // BFC2306C
    ori(ctx, T6, T6, 0x96F4);  // BFC23070 too long: the single byte 0x5C, which nothing matches
    addiu(ctx, T5, ZERO, 1);  // BFC23074
PSX_LABEL(BFC23078):
    PSX_BIOS_BLOCK(BFC23078, 1);
    addiu(ctx, T7, T1, 0xC);  // BFC23078
PSX_LABEL(BFC2307C):
    PSX_BIOS_BLOCK(BFC2307C, 2);
    {
        const bool t = beq(ctx, T5, ZERO);  // BFC2307C
        lbu(ctx, T4, T6, 0);  // BFC23080
        PSX_BRANCH(t, BFC2309C, 0xBFC23084u);
    }
PSX_LABEL(BFC23084):
    PSX_BIOS_BLOCK(BFC23084, 2);
    {
        const bool t = beq(ctx, T4, ZERO);  // BFC23084
        addiu(ctx, T6, T6, 1);  // BFC23088
        PSX_BRANCH(t, BFC2309C, 0xBFC2308Cu);
    }
PSX_LABEL(BFC2308C):
    PSX_BIOS_BLOCK(BFC2308C, 4);
    sb(ctx, 0xBFC2308Cu, T4, T7, 0);  // BFC2308C
    addiu(ctx, T5, T5, -1);  // BFC23090
    j(ctx);  // BFC23094
    addiu(ctx, T7, T7, 1);  // BFC23098
    PSX_GOTO(BFC2307C);
PSX_LABEL(BFC2309C):
    PSX_BIOS_BLOCK(BFC2309C, 4);
    sb(ctx, 0xBFC2309Cu, ZERO, T7, 0);  // BFC2309C
    sltiu(ctx, T4, T7, 0x566C);  // BFC230A0
    {
        const bool t = bne(ctx, T4, ZERO);  // BFC230A4
        sltiu(ctx, T4, T7, 0x566F);  // BFC230A8
        PSX_BRANCH(t, BFC230B8, 0xBFC230ACu);
    }
PSX_LABEL(BFC230AC):
    PSX_BIOS_BLOCK(BFC230AC, 2);
    {
        const bool t = beq(ctx, T4, ZERO);  // BFC230AC
        addiu(ctx, T4, ZERO, 0x28);  // BFC230B0
        PSX_BRANCH(t, BFC230B8, 0xBFC230B4u);
    }
PSX_LABEL(BFC230B4):
    PSX_BIOS_BLOCK(BFC230B4, 1);
    sb(ctx, 0xBFC230B4u, T4, T7, 1);  // BFC230B4 the count after the 40th name's terminator
PSX_LABEL(BFC230B8):
    PSX_BIOS_BLOCK(BFC230B8, 6);
    addu(ctx, T0, T0, T2);  // BFC230B8
    addiu(ctx, V0, V0, 1);  // BFC230BC
    addiu(ctx, T1, T1, 0x18);  // BFC230C0
    sltu(ctx, T4, T0, T3);  // BFC230C4
    {
        const bool t = beq(ctx, T4, ZERO);  // BFC230C8
        addiu(ctx, T4, ZERO, 0x28);  // BFC230CC
        PSX_BRANCH(t, BFC230D8, 0xBFC230D0u);
    }
PSX_LABEL(BFC230D0):
    PSX_BIOS_BLOCK(BFC230D0, 2);
    {
        const bool t = bne(ctx, V0, T4);  // BFC230D0
        nop(ctx);  // BFC230D4
        PSX_BRANCH(t, BFC23010, 0xBFC230D8u);
    }
PSX_LABEL(BFC230D8):
    PSX_BIOS_BLOCK(BFC230D8, 2);
    {
        const u32 t = jr(ctx, RA);  // BFC230D8
        nop(ctx);  // BFC230DC
        PSX_JUMP_TO(t);
    }
}
