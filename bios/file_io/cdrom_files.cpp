// The CD-ROM device's own operations, reached through its device record:
// open a file of the disc by path, read whole sectors of it, list a directory
// by pattern, and set the current directory.
//
// Descriptor words: +0x04 the volume signature at open, +0x10 the position,
// +0x18 the error (2 no such file, 16 drive or disc, 22 bad request), +0x20
// the size, +0x24 the first sector. Names are upper-cased (a-z only).
// Texts that do not fit their buffers find nothing: a name whose copy with
// the suffix and terminator passes the 36-byte buffer fails with 2, a pattern
// of more than 23 bytes before its end or '*' lists nothing, a directory text
// of more than 127 bytes is refused and the old one kept.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// CD-ROM open (a0 descriptor, a1 name): the drive checked (the volume read
// again when the lid bit 0x10 shows), the name upper-cased into a 36-byte
// buffer with the ROM suffix appended when it holds no ';', looked up, and the
// file's extent, size and the volume signature kept. 0, or -1. Frame 72: the
// name at sp+16, s0 descriptor, s1 name, s2 its length, ra.
PSX_BIOS_ROUTINE(1FC035B4, 0x12C) {
    PSX_BIOS_ENTRY(1FC035B4) {
        PSX_RESUME_AT(BFC035D4);
        PSX_RESUME_AT(BFC035E0);
        PSX_RESUME_AT(BFC035E8);
        PSX_RESUME_AT(BFC035F0);
        PSX_RESUME_AT(BFC035F8);
        PSX_RESUME_AT(BFC03604);
        PSX_RESUME_AT(BFC03628);
        PSX_RESUME_AT(BFC0362C);
        PSX_RESUME_AT(BFC03634);
        PSX_RESUME_AT(BFC03640);
        PSX_RESUME_AT(BFC03648);
        PSX_RESUME_AT(BFC03654);
        PSX_RESUME_AT(BFC03664);
        PSX_RESUME_AT(BFC03670);
        PSX_RESUME_AT(BFC0367C);
        PSX_RESUME_AT(BFC03688);
        PSX_RESUME_AT(BFC036BC);
        PSX_RESUME_AT(BFC036C0);
        PSX_RESUME_AT(BFC036C8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC035B4, 8);
    addiu(ctx, SP, SP, -0x48);  // BFC035B4
    bios_sw(ctx, 0xBFC035B8u, RA, SP, 0x40);  // BFC035B8
    bios_sw(ctx, 0xBFC035BCu, S0, SP, 0x34);  // BFC035BC
    bios_sw(ctx, 0xBFC035C0u, S1, SP, 0x38);  // BFC035C0
    bios_sw(ctx, 0xBFC035C4u, S2, SP, 0x3C);  // BFC035C4
    move(ctx, S0, A0);  // BFC035C8
    jal(ctx, 0xBFC035CCu);  // BFC035CC drive status
    move(ctx, S1, A1);  // BFC035D0
    PSX_CALL(0xBFC03000u);
PSX_LABEL(BFC035D4):
    PSX_BIOS_BLOCK(BFC035D4, 3);
    andi(ctx, V0, V0, 0x10);  // BFC035D4
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC035D8
        nop(ctx);  // BFC035DC
        PSX_BRANCH(t, BFC035F8, 0xBFC035E0u);
    }
PSX_LABEL(BFC035E0):
    PSX_BIOS_BLOCK(BFC035E0, 2);
    jal(ctx, 0xBFC035E0u);  // BFC035E0 volume reader
    nop(ctx);  // BFC035E4
    PSX_CALL(0xBFC03404u);
PSX_LABEL(BFC035E8):
    PSX_BIOS_BLOCK(BFC035E8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC035E8
        nop(ctx);  // BFC035EC
        PSX_BRANCH(t, BFC035F8, 0xBFC035F0u);
    }
PSX_LABEL(BFC035F0):
    PSX_BIOS_BLOCK(BFC035F0, 2);
    j(ctx);  // BFC035F0
    addiu(ctx, T0, ZERO, 0x10);  // BFC035F4
    PSX_GOTO(BFC036C0);
PSX_LABEL(BFC035F8):
    PSX_BIOS_BLOCK(BFC035F8, 3);
    addiu(ctx, T2, SP, 0x10);  // BFC035F8
    move(ctx, S2, ZERO);  // BFC035FC bytes stored
    move(ctx, T5, ZERO);  // BFC03600 a ';' seen
PSX_LABEL(BFC03604):
    PSX_BIOS_BLOCK(BFC03604, 9);
    lbu(ctx, T0, S1, 0);  // BFC03604
    addiu(ctx, S1, S1, 1);  // BFC03608
    addiu(ctx, T1, T0, -0x61);  // BFC0360C
    sltiu(ctx, T1, T1, 0x1A);  // BFC03610
    sll(ctx, T1, T1, 5);  // BFC03614
    subu(ctx, T0, T0, T1);  // BFC03618 a-z upper-cased
    addiu(ctx, T1, ZERO, 0x3B);  // BFC0361C
    {
        const bool t = bne(ctx, T0, T1);  // BFC03620
        sltiu(ctx, T1, S2, 0x24);  // BFC03624
        PSX_BRANCH(t, BFC0362C, 0xBFC03628u);
    }
PSX_LABEL(BFC03628):
    PSX_BIOS_BLOCK(BFC03628, 1);
    addiu(ctx, T5, ZERO, 1);  // BFC03628
PSX_LABEL(BFC0362C):
    PSX_BIOS_BLOCK(BFC0362C, 2);
    {
        const bool t = beq(ctx, T1, ZERO);  // BFC0362C no room
        addu(ctx, T3, T2, S2);  // BFC03630
        PSX_BRANCH(t, BFC036BC, 0xBFC03634u);
    }
PSX_LABEL(BFC03634):
    PSX_BIOS_BLOCK(BFC03634, 3);
    sb(ctx, 0xBFC03634u, T0, T3, 0);  // BFC03634
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC03638
        addiu(ctx, S2, S2, 1);  // BFC0363C
        PSX_BRANCH(t, BFC03604, 0xBFC03640u);
    }
PSX_LABEL(BFC03640):
    PSX_BIOS_BLOCK(BFC03640, 2);
    {
        const bool t = bne(ctx, T5, ZERO);  // BFC03640
        lui(ctx, A0, 0xBFC0);  // BFC03644
        PSX_BRANCH(t, BFC03670, 0xBFC03648u);
    }
PSX_LABEL(BFC03648):
    PSX_BIOS_BLOCK(BFC03648, 3);
    ori(ctx, A0, A0, 0x9700);  // BFC03648
    jal(ctx, 0xBFC0364Cu);  // BFC0364C A(1Bh) length of the suffix
    addiu(ctx, T1, ZERO, 0x1B);  // BFC03650
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03654):
    PSX_BIOS_BLOCK(BFC03654, 4);
    addu(ctx, T0, S2, V0);  // BFC03654
    sltiu(ctx, T0, T0, 0x25);  // BFC03658
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC0365C no room for the suffix
        addiu(ctx, A0, SP, 0x10);  // BFC03660
        PSX_BRANCH(t, BFC036BC, 0xBFC03664u);
    }
PSX_LABEL(BFC03664):
    PSX_BIOS_BLOCK(BFC03664, 3);
    lui(ctx, A1, 0xBFC0);  // BFC03664
    jal(ctx, 0xBFC03668u);  // BFC03668 text append
    ori(ctx, A1, A1, 0x9700);  // BFC0366C
    PSX_CALL(0xBFC030D0u);
PSX_LABEL(BFC03670):
    PSX_BIOS_BLOCK(BFC03670, 3);
    move(ctx, A0, ZERO);  // BFC03670
    jal(ctx, 0xBFC03674u);  // BFC03674 path lookup
    addiu(ctx, A1, SP, 0x10);  // BFC03678
    PSX_CALL(0xBFC0310Cu);
PSX_LABEL(BFC0367C):
    PSX_BIOS_BLOCK(BFC0367C, 3);
    addiu(ctx, T0, ZERO, -1);  // BFC0367C
    {
        const bool t = beq(ctx, V0, T0);  // BFC03680
        sll(ctx, T1, V0, 4);  // BFC03684
        PSX_BRANCH(t, BFC036BC, 0xBFC03688u);
    }
PSX_LABEL(BFC03688):
    PSX_BIOS_BLOCK(BFC03688, 13);
    sll(ctx, T0, V0, 3);  // BFC03688
    addu(ctx, T1, T1, T0);  // BFC0368C
    addiu(ctx, T1, T1, 0x52AC);  // BFC03690
    bios_lw(ctx, 0xBFC03694u, T0, T1, 4);  // BFC03694
    bios_lw(ctx, 0xBFC03698u, T3, T1, 8);  // BFC03698
    bios_sw(ctx, 0xBFC0369Cu, T0, S0, 0x24);  // BFC0369C first sector
    bios_sw(ctx, 0xBFC036A0u, ZERO, S0, 0x10);  // BFC036A0 position
    bios_sw(ctx, 0xBFC036A4u, T3, S0, 0x20);  // BFC036A4 size
    bios_lw(ctx, 0xBFC036A8u, T0, ZERO, 0x5E34);  // BFC036A8
    bios_sw(ctx, 0xBFC036ACu, ZERO, S0, 0x18);  // BFC036AC
    bios_sw(ctx, 0xBFC036B0u, T0, S0, 4);  // BFC036B0 the disc it lies on
    j(ctx);  // BFC036B4
    move(ctx, V0, ZERO);  // BFC036B8
    PSX_GOTO(BFC036C8);
PSX_LABEL(BFC036BC):
    PSX_BIOS_BLOCK(BFC036BC, 1);
    addiu(ctx, T0, ZERO, 2);  // BFC036BC
PSX_LABEL(BFC036C0):
    PSX_BIOS_BLOCK(BFC036C0, 2);
    bios_sw(ctx, 0xBFC036C0u, T0, S0, 0x18);  // BFC036C0
    addiu(ctx, V0, ZERO, -1);  // BFC036C4
PSX_LABEL(BFC036C8):
    PSX_BIOS_BLOCK(BFC036C8, 6);
    bios_lw(ctx, 0xBFC036C8u, RA, SP, 0x40);  // BFC036C8
    bios_lw(ctx, 0xBFC036CCu, S0, SP, 0x34);  // BFC036CC
    bios_lw(ctx, 0xBFC036D0u, S1, SP, 0x38);  // BFC036D0
    bios_lw(ctx, 0xBFC036D4u, S2, SP, 0x3C);  // BFC036D4
    {
        const u32 t = jr(ctx, RA);  // BFC036D8
        addiu(ctx, SP, SP, 0x48);  // BFC036DC
        PSX_JUMP_TO(t);
    }
}

// CD-ROM read (a0 descriptor, a1 buffer, a2 count): count and position whole
// sectors, the position inside the file, the drive and the disc checked, then
// count / 2,048 sectors read straight into the buffer. The bytes counted (at
// most up to the file's end), or -1 (22 bad request, 16 drive or disc).
// Frame 40: s0 descriptor, s1 buffer, s2 count, ra.
PSX_BIOS_ROUTINE(1FC036E0, 0xFC) {
    PSX_BIOS_ENTRY(1FC036E0) {
        PSX_RESUME_AT(BFC0370C);
        PSX_RESUME_AT(BFC0371C);
        PSX_RESUME_AT(BFC03724);
        PSX_RESUME_AT(BFC0372C);
        PSX_RESUME_AT(BFC03734);
        PSX_RESUME_AT(BFC03740);
        PSX_RESUME_AT(BFC03748);
        PSX_RESUME_AT(BFC03750);
        PSX_RESUME_AT(BFC03760);
        PSX_RESUME_AT(BFC03778);
        PSX_RESUME_AT(BFC03784);
        PSX_RESUME_AT(BFC0379C);
        PSX_RESUME_AT(BFC037A0);
        PSX_RESUME_AT(BFC037B0);
        PSX_RESUME_AT(BFC037B8);
        PSX_RESUME_AT(BFC037BC);
        PSX_RESUME_AT(BFC037C4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC036E0, 11);
    addiu(ctx, SP, SP, -0x28);  // BFC036E0
    bios_sw(ctx, 0xBFC036E4u, RA, SP, 0x24);  // BFC036E4
    bios_sw(ctx, 0xBFC036E8u, S0, SP, 0x18);  // BFC036E8
    bios_sw(ctx, 0xBFC036ECu, S1, SP, 0x1C);  // BFC036EC
    bios_sw(ctx, 0xBFC036F0u, S2, SP, 0x20);  // BFC036F0
    move(ctx, S0, A0);  // BFC036F4
    move(ctx, S1, A1);  // BFC036F8
    move(ctx, S2, A2);  // BFC036FC
    andi(ctx, T0, A2, 0x7FF);  // BFC03700
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC03704
        bios_lw(ctx, 0xBFC03708u, T1, A0, 0x10);  // BFC03708 position
        PSX_BRANCH(t, BFC037B0, 0xBFC0370Cu);
    }
PSX_LABEL(BFC0370C):
    PSX_BIOS_BLOCK(BFC0370C, 4);
    bios_lw(ctx, 0xBFC0370Cu, T2, A0, 0x20);  // BFC0370C size
    andi(ctx, T0, T1, 0x7FF);  // BFC03710
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC03714
        nop(ctx);  // BFC03718
        PSX_BRANCH(t, BFC037B0, 0xBFC0371Cu);
    }
PSX_LABEL(BFC0371C):
    PSX_BIOS_BLOCK(BFC0371C, 2);
    {
        const bool t = bltz(ctx, A2);  // BFC0371C
        sltu(ctx, T0, T1, T2);  // BFC03720
        PSX_BRANCH(t, BFC037B0, 0xBFC03724u);
    }
PSX_LABEL(BFC03724):
    PSX_BIOS_BLOCK(BFC03724, 2);
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC03724
        nop(ctx);  // BFC03728
        PSX_BRANCH(t, BFC037B0, 0xBFC0372Cu);
    }
PSX_LABEL(BFC0372C):
    PSX_BIOS_BLOCK(BFC0372C, 2);
    jal(ctx, 0xBFC0372Cu);  // BFC0372C drive status
    nop(ctx);  // BFC03730
    PSX_CALL(0xBFC03000u);
PSX_LABEL(BFC03734):
    PSX_BIOS_BLOCK(BFC03734, 3);
    andi(ctx, V0, V0, 0x10);  // BFC03734
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC03738
        nop(ctx);  // BFC0373C
        PSX_BRANCH(t, BFC037B8, 0xBFC03740u);
    }
PSX_LABEL(BFC03740):
    PSX_BIOS_BLOCK(BFC03740, 2);
    jal(ctx, 0xBFC03740u);  // BFC03740 volume reader
    nop(ctx);  // BFC03744
    PSX_CALL(0xBFC03404u);
PSX_LABEL(BFC03748):
    PSX_BIOS_BLOCK(BFC03748, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03748
        bios_lw(ctx, 0xBFC0374Cu, T0, S0, 4);  // BFC0374C
        PSX_BRANCH(t, BFC037B8, 0xBFC03750u);
    }
PSX_LABEL(BFC03750):
    PSX_BIOS_BLOCK(BFC03750, 4);
    bios_lw(ctx, 0xBFC03750u, T1, ZERO, 0x5E34);  // BFC03750
    nop(ctx);  // BFC03754
    {
        const bool t = bne(ctx, T0, T1);  // BFC03758 another disc
        srl(ctx, A0, S2, 11);  // BFC0375C
        PSX_BRANCH(t, BFC037B8, 0xBFC03760u);
    }
PSX_LABEL(BFC03760):
    PSX_BIOS_BLOCK(BFC03760, 6);
    bios_lw(ctx, 0xBFC03760u, T0, S0, 0x10);  // BFC03760
    bios_lw(ctx, 0xBFC03764u, A1, S0, 0x24);  // BFC03764
    srl(ctx, T0, T0, 11);  // BFC03768
    addu(ctx, A1, A1, T0);  // BFC0376C
    jal(ctx, 0xBFC03770u);  // BFC03770 sector reader
    move(ctx, A2, S1);  // BFC03774
    PSX_CALL(0xBFC03A78u);
PSX_LABEL(BFC03778):
    PSX_BIOS_BLOCK(BFC03778, 3);
    srl(ctx, T0, S2, 11);  // BFC03778
    {
        const bool t = bne(ctx, V0, T0);  // BFC0377C
        bios_lw(ctx, 0xBFC03780u, T1, S0, 0x10);  // BFC03780
        PSX_BRANCH(t, BFC037B8, 0xBFC03784u);
    }
PSX_LABEL(BFC03784):
    PSX_BIOS_BLOCK(BFC03784, 6);
    bios_lw(ctx, 0xBFC03784u, T2, S0, 0x20);  // BFC03784
    move(ctx, V0, S2);  // BFC03788
    subu(ctx, T3, T2, T1);  // BFC0378C what is left of the file
    sltu(ctx, T4, T3, V0);  // BFC03790
    {
        const bool t = beq(ctx, T4, ZERO);  // BFC03794
        nop(ctx);  // BFC03798
        PSX_BRANCH(t, BFC037A0, 0xBFC0379Cu);
    }
PSX_LABEL(BFC0379C):
    PSX_BIOS_BLOCK(BFC0379C, 1);
    move(ctx, V0, T3);  // BFC0379C
PSX_LABEL(BFC037A0):
    PSX_BIOS_BLOCK(BFC037A0, 4);
    addu(ctx, T1, T1, V0);  // BFC037A0
    bios_sw(ctx, 0xBFC037A4u, T1, S0, 0x10);  // BFC037A4
    j(ctx);  // BFC037A8
    nop(ctx);  // BFC037AC
    PSX_GOTO(BFC037C4);
PSX_LABEL(BFC037B0):
    PSX_BIOS_BLOCK(BFC037B0, 2);
    j(ctx);  // BFC037B0
    addiu(ctx, T0, ZERO, 0x16);  // BFC037B4
    PSX_GOTO(BFC037BC);
PSX_LABEL(BFC037B8):
    PSX_BIOS_BLOCK(BFC037B8, 1);
    addiu(ctx, T0, ZERO, 0x10);  // BFC037B8
PSX_LABEL(BFC037BC):
    PSX_BIOS_BLOCK(BFC037BC, 2);
    bios_sw(ctx, 0xBFC037BCu, T0, S0, 0x18);  // BFC037BC
    addiu(ctx, V0, ZERO, -1);  // BFC037C0
PSX_LABEL(BFC037C4):
    PSX_BIOS_BLOCK(BFC037C4, 6);
    bios_lw(ctx, 0xBFC037C4u, RA, SP, 0x24);  // BFC037C4
    bios_lw(ctx, 0xBFC037C8u, S0, SP, 0x18);  // BFC037C8
    bios_lw(ctx, 0xBFC037CCu, S1, SP, 0x1C);  // BFC037CC
    bios_lw(ctx, 0xBFC037D0u, S2, SP, 0x20);  // BFC037D0
    {
        const u32 t = jr(ctx, RA);  // BFC037D4
        addiu(ctx, SP, SP, 0x28);  // BFC037D8
        PSX_JUMP_TO(t);
    }
}

// CD-ROM next file (a1 directory entry): after a lid report the volume read
// again (another disc ends the search, its signature put back), the search
// directory still cached, the next entry matching the pattern from the last
// match on. The entry's name, size and sector filled, the attribute 0; the
// address past the name's terminator in the cache, or 0. Frame 32: s0 entry,
// s1 the remembered signature, ra.
PSX_BIOS_ROUTINE(1FC037F0, 0xFC) {
    PSX_BIOS_ENTRY(1FC037F0) {
        PSX_RESUME_AT(BFC03808);
        PSX_RESUME_AT(BFC03814);
        PSX_RESUME_AT(BFC03820);
        PSX_RESUME_AT(BFC03828);
        PSX_RESUME_AT(BFC03838);
        PSX_RESUME_AT(BFC03840);
        PSX_RESUME_AT(BFC03850);
        PSX_RESUME_AT(BFC03864);
        PSX_RESUME_AT(BFC03878);
        PSX_RESUME_AT(BFC03884);
        PSX_RESUME_AT(BFC038B8);
        PSX_RESUME_AT(BFC038CC);
        PSX_RESUME_AT(BFC038D4);
        PSX_RESUME_AT(BFC038D8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC037F0, 6);
    addiu(ctx, SP, SP, -0x20);  // BFC037F0
    bios_sw(ctx, 0xBFC037F4u, RA, SP, 0x1C);  // BFC037F4
    bios_sw(ctx, 0xBFC037F8u, S0, SP, 0x18);  // BFC037F8
    bios_sw(ctx, 0xBFC037FCu, S1, SP, 0x14);  // BFC037FC
    jal(ctx, 0xBFC03800u);  // BFC03800 drive status
    move(ctx, S0, A1);  // BFC03804
    PSX_CALL(0xBFC03000u);
PSX_LABEL(BFC03808):
    PSX_BIOS_BLOCK(BFC03808, 3);
    andi(ctx, V0, V0, 0x10);  // BFC03808
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC0380C
        nop(ctx);  // BFC03810
        PSX_BRANCH(t, BFC03840, 0xBFC03814u);
    }
PSX_LABEL(BFC03814):
    PSX_BIOS_BLOCK(BFC03814, 3);
    bios_lw(ctx, 0xBFC03814u, S1, ZERO, 0x5E34);  // BFC03814
    jal(ctx, 0xBFC03818u);  // BFC03818 volume reader
    nop(ctx);  // BFC0381C
    PSX_CALL(0xBFC03404u);
PSX_LABEL(BFC03820):
    PSX_BIOS_BLOCK(BFC03820, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03820
        nop(ctx);  // BFC03824
        PSX_BRANCH(t, BFC038D4, 0xBFC03828u);
    }
PSX_LABEL(BFC03828):
    PSX_BIOS_BLOCK(BFC03828, 4);
    bios_lw(ctx, 0xBFC03828u, T0, ZERO, 0x5E34);  // BFC03828
    nop(ctx);  // BFC0382C
    {
        const bool t = beq(ctx, T0, S1);  // BFC03830
        nop(ctx);  // BFC03834
        PSX_BRANCH(t, BFC03840, 0xBFC03838u);
    }
PSX_LABEL(BFC03838):
    PSX_BIOS_BLOCK(BFC03838, 2);
    j(ctx);  // BFC03838
    bios_sw(ctx, 0xBFC0383Cu, S1, ZERO, 0x5E34);  // BFC0383C another disc: the old signature back
    PSX_GOTO(BFC038D4);
PSX_LABEL(BFC03840):
    PSX_BIOS_BLOCK(BFC03840, 4);
    bios_lw(ctx, 0xBFC03840u, T0, ZERO, 0x52A4);  // BFC03840
    nop(ctx);  // BFC03844
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC03848
        nop(ctx);  // BFC0384C
        PSX_BRANCH(t, BFC03864, 0xBFC03850u);
    }
PSX_LABEL(BFC03850):
    PSX_BIOS_BLOCK(BFC03850, 5);
    bios_lw(ctx, 0xBFC03850u, T0, ZERO, 0x5670);  // BFC03850
    bios_lw(ctx, 0xBFC03854u, T1, ZERO, 0x52A0);  // BFC03854
    nop(ctx);  // BFC03858
    {
        const bool t = bne(ctx, T0, T1);  // BFC0385C the directory left the cache
        nop(ctx);  // BFC03860
        PSX_BRANCH(t, BFC038D4, 0xBFC03864u);
    }
PSX_LABEL(BFC03864):
    PSX_BIOS_BLOCK(BFC03864, 5);
    bios_sw(ctx, 0xBFC03864u, ZERO, ZERO, 0x52A4);  // BFC03864
    bios_lw(ctx, 0xBFC03868u, A0, ZERO, 0x52A8);  // BFC03868
    addiu(ctx, A1, ZERO, 0x5288);  // BFC0386C
    jal(ctx, 0xBFC03870u);  // BFC03870 path lookup
    addiu(ctx, A0, A0, 1);  // BFC03874
    PSX_CALL(0xBFC0310Cu);
PSX_LABEL(BFC03878):
    PSX_BIOS_BLOCK(BFC03878, 3);
    addiu(ctx, T0, ZERO, -1);  // BFC03878
    {
        const bool t = beq(ctx, V0, T0);  // BFC0387C
        sll(ctx, T1, V0, 4);  // BFC03880
        PSX_BRANCH(t, BFC038D4, 0xBFC03884u);
    }
PSX_LABEL(BFC03884):
    PSX_BIOS_BLOCK(BFC03884, 13);
    bios_sw(ctx, 0xBFC03884u, V0, ZERO, 0x52A8);  // BFC03884
    sll(ctx, T0, V0, 3);  // BFC03888
    addu(ctx, T1, T1, T0);  // BFC0388C
    addiu(ctx, T1, T1, 0x52AC);  // BFC03890
    bios_sw(ctx, 0xBFC03894u, ZERO, S0, 0x14);  // BFC03894
    bios_lw(ctx, 0xBFC03898u, T2, T1, 4);  // BFC03898
    nop(ctx);  // BFC0389C
    bios_sw(ctx, 0xBFC038A0u, T2, S0, 0x20);  // BFC038A0 first sector
    bios_lw(ctx, 0xBFC038A4u, T2, T1, 8);  // BFC038A4
    nop(ctx);  // BFC038A8
    bios_sw(ctx, 0xBFC038ACu, T2, S0, 0x18);  // BFC038AC size
    addiu(ctx, T1, T1, 0xC);  // BFC038B0
    move(ctx, T3, S0);  // BFC038B4
PSX_LABEL(BFC038B8):
    PSX_BIOS_BLOCK(BFC038B8, 5);
    lbu(ctx, T2, T1, 0);  // BFC038B8
    addiu(ctx, T1, T1, 1);  // BFC038BC
    sb(ctx, 0xBFC038C0u, T2, T3, 0);  // BFC038C0
    {
        const bool t = bne(ctx, T2, ZERO);  // BFC038C4
        addiu(ctx, T3, T3, 1);  // BFC038C8
        PSX_BRANCH(t, BFC038B8, 0xBFC038CCu);
    }
PSX_LABEL(BFC038CC):
    PSX_BIOS_BLOCK(BFC038CC, 2);
    j(ctx);  // BFC038CC
    move(ctx, V0, T1);  // BFC038D0
    PSX_GOTO(BFC038D8);
PSX_LABEL(BFC038D4):
    PSX_BIOS_BLOCK(BFC038D4, 1);
    move(ctx, V0, ZERO);  // BFC038D4
PSX_LABEL(BFC038D8):
    PSX_BIOS_BLOCK(BFC038D8, 5);
    bios_lw(ctx, 0xBFC038D8u, RA, SP, 0x1C);  // BFC038D8
    bios_lw(ctx, 0xBFC038DCu, S0, SP, 0x18);  // BFC038DC
    bios_lw(ctx, 0xBFC038E0u, S1, SP, 0x14);  // BFC038E0
    {
        const u32 t = jr(ctx, RA);  // BFC038E4
        addiu(ctx, SP, SP, 0x20);  // BFC038E8
        PSX_JUMP_TO(t);
    }
}

// CD-ROM first file (a1 pattern, a2 directory entry): the volume read, the
// pattern upper-cased into 0x5288 ('*' fills '?' up to offset 20, the empty
// pattern is twenty '?'), the search started and its first entry reported;
// the searched directory kept. Next file's result, or 0. Frame 32: s0
// pattern, s1 entry, ra.
PSX_BIOS_ROUTINE(1FC038FC, 0xF8) {
    PSX_BIOS_ENTRY(1FC038FC) {
        PSX_RESUME_AT(BFC03918);
        PSX_RESUME_AT(BFC03920);
        PSX_RESUME_AT(BFC03924);
        PSX_RESUME_AT(BFC03934);
        PSX_RESUME_AT(BFC0393C);
        PSX_RESUME_AT(BFC03944);
        PSX_RESUME_AT(BFC03950);
        PSX_RESUME_AT(BFC03960);
        PSX_RESUME_AT(BFC03970);
        PSX_RESUME_AT(BFC03978);
        PSX_RESUME_AT(BFC03994);
        PSX_RESUME_AT(BFC0399C);
        PSX_RESUME_AT(BFC039A8);
        PSX_RESUME_AT(BFC039B4);
        PSX_RESUME_AT(BFC039CC);
        PSX_RESUME_AT(BFC039DC);
        PSX_RESUME_AT(BFC039E0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC038FC, 7);
    addiu(ctx, SP, SP, -0x20);  // BFC038FC
    bios_sw(ctx, 0xBFC03900u, RA, SP, 0x1C);  // BFC03900
    bios_sw(ctx, 0xBFC03904u, S0, SP, 0x18);  // BFC03904
    bios_sw(ctx, 0xBFC03908u, S1, SP, 0x14);  // BFC03908
    move(ctx, S0, A1);  // BFC0390C
    jal(ctx, 0xBFC03910u);  // BFC03910 volume reader
    move(ctx, S1, A2);  // BFC03914
    PSX_CALL(0xBFC03404u);
PSX_LABEL(BFC03918):
    PSX_BIOS_BLOCK(BFC03918, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03918
        move(ctx, T0, S0);  // BFC0391C
        PSX_BRANCH(t, BFC039E0, 0xBFC03920u);
    }
PSX_LABEL(BFC03920):
    PSX_BIOS_BLOCK(BFC03920, 1);
    move(ctx, T1, ZERO);  // BFC03920
PSX_LABEL(BFC03924):
    PSX_BIOS_BLOCK(BFC03924, 4);
    lbu(ctx, T2, T0, 0);  // BFC03924
    addiu(ctx, T3, ZERO, 0x2A);  // BFC03928
    {
        const bool t = beq(ctx, T2, ZERO);  // BFC0392C
        nop(ctx);  // BFC03930
        PSX_BRANCH(t, BFC03944, 0xBFC03934u);
    }
PSX_LABEL(BFC03934):
    PSX_BIOS_BLOCK(BFC03934, 2);
    {
        const bool t = beq(ctx, T2, T3);  // BFC03934
        addiu(ctx, T0, T0, 1);  // BFC03938
        PSX_BRANCH(t, BFC03944, 0xBFC0393Cu);
    }
PSX_LABEL(BFC0393C):
    PSX_BIOS_BLOCK(BFC0393C, 2);
    j(ctx);  // BFC0393C
    addiu(ctx, T1, T1, 1);  // BFC03940
    PSX_GOTO(BFC03924);
PSX_LABEL(BFC03944):
    PSX_BIOS_BLOCK(BFC03944, 3);
    sltiu(ctx, T3, T1, 0x18);  // BFC03944
    {
        const bool t = beq(ctx, T3, ZERO);  // BFC03948 longer than the pattern buffer
        addiu(ctx, T4, ZERO, 0x5288);  // BFC0394C
        PSX_BRANCH(t, BFC039DC, 0xBFC03950u);
    }
PSX_LABEL(BFC03950):
    PSX_BIOS_BLOCK(BFC03950, 4);
    lbu(ctx, T2, S0, 0);  // BFC03950
    move(ctx, T0, S0);  // BFC03954
    {
        const bool t = beq(ctx, T2, ZERO);  // BFC03958 empty: all '?'
        nop(ctx);  // BFC0395C
        PSX_BRANCH(t, BFC03994, 0xBFC03960u);
    }
PSX_LABEL(BFC03960):
    PSX_BIOS_BLOCK(BFC03960, 4);
    lbu(ctx, T2, T0, 0);  // BFC03960
    addiu(ctx, T3, ZERO, 0x2A);  // BFC03964
    {
        const bool t = beq(ctx, T2, T3);  // BFC03968
        nop(ctx);  // BFC0396C
        PSX_BRANCH(t, BFC03994, 0xBFC03970u);
    }
PSX_LABEL(BFC03970):
    PSX_BIOS_BLOCK(BFC03970, 2);
    {
        const bool t = beq(ctx, T2, ZERO);  // BFC03970
        addiu(ctx, T5, T2, -0x61);  // BFC03974
        PSX_BRANCH(t, BFC039B4, 0xBFC03978u);
    }
PSX_LABEL(BFC03978):
    PSX_BIOS_BLOCK(BFC03978, 7);
    sltiu(ctx, T5, T5, 0x1A);  // BFC03978
    sll(ctx, T5, T5, 5);  // BFC0397C
    subu(ctx, T2, T2, T5);  // BFC03980 a-z upper-cased
    sb(ctx, 0xBFC03984u, T2, T4, 0);  // BFC03984
    addiu(ctx, T4, T4, 1);  // BFC03988
    j(ctx);  // BFC0398C
    addiu(ctx, T0, T0, 1);  // BFC03990
    PSX_GOTO(BFC03960);
PSX_LABEL(BFC03994):
    PSX_BIOS_BLOCK(BFC03994, 2);
    addiu(ctx, T5, ZERO, 0x529C);  // BFC03994 offset 20
    addiu(ctx, T3, ZERO, 0x3F);  // BFC03998
PSX_LABEL(BFC0399C):
    PSX_BIOS_BLOCK(BFC0399C, 3);
    sltu(ctx, T6, T4, T5);  // BFC0399C
    {
        const bool t = beq(ctx, T6, ZERO);  // BFC039A0
        nop(ctx);  // BFC039A4
        PSX_BRANCH(t, BFC039B4, 0xBFC039A8u);
    }
PSX_LABEL(BFC039A8):
    PSX_BIOS_BLOCK(BFC039A8, 3);
    sb(ctx, 0xBFC039A8u, T3, T4, 0);  // BFC039A8
    j(ctx);  // BFC039AC
    addiu(ctx, T4, T4, 1);  // BFC039B0
    PSX_GOTO(BFC0399C);
PSX_LABEL(BFC039B4):
    PSX_BIOS_BLOCK(BFC039B4, 6);
    sb(ctx, 0xBFC039B4u, ZERO, T4, 0);  // BFC039B4
    bios_sw(ctx, 0xBFC039B8u, ZERO, ZERO, 0x52A8);  // BFC039B8
    addiu(ctx, T0, ZERO, 1);  // BFC039BC
    bios_sw(ctx, 0xBFC039C0u, T0, ZERO, 0x52A4);  // BFC039C0
    jal(ctx, 0xBFC039C4u);  // BFC039C4 next file
    move(ctx, A1, S1);  // BFC039C8
    PSX_CALL(0xBFC037F0u);
PSX_LABEL(BFC039CC):
    PSX_BIOS_BLOCK(BFC039CC, 4);
    bios_lw(ctx, 0xBFC039CCu, T0, ZERO, 0x5670);  // BFC039CC
    nop(ctx);  // BFC039D0
    j(ctx);  // BFC039D4
    bios_sw(ctx, 0xBFC039D8u, T0, ZERO, 0x52A0);  // BFC039D8
    PSX_GOTO(BFC039E0);
PSX_LABEL(BFC039DC):
    PSX_BIOS_BLOCK(BFC039DC, 1);
    move(ctx, V0, ZERO);  // BFC039DC
PSX_LABEL(BFC039E0):
    PSX_BIOS_BLOCK(BFC039E0, 5);
    bios_lw(ctx, 0xBFC039E0u, RA, SP, 0x1C);  // BFC039E0
    bios_lw(ctx, 0xBFC039E4u, S0, SP, 0x18);  // BFC039E4
    bios_lw(ctx, 0xBFC039E8u, S1, SP, 0x14);  // BFC039E8
    {
        const u32 t = jr(ctx, RA);  // BFC039EC
        addiu(ctx, SP, SP, 0x20);  // BFC039F0
        PSX_JUMP_TO(t);
    }
}

// CD-ROM set current directory (a1 path): a path of at most 127 bytes goes on
// into the copy, which ends in the volume reader; a longer one is refused (0)
// and the old text stays.
PSX_BIOS_ROUTINE(1FC03A30, 0x30) {
    PSX_BIOS_ENTRY(1FC03A30) {
        PSX_RESUME_AT(BFC03A34);
        PSX_RESUME_AT(BFC03A40);
        PSX_RESUME_AT(BFC03A50);
        PSX_RESUME_AT(BFC03A58);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03A30, 1);
    move(ctx, T0, A1);  // BFC03A30
PSX_LABEL(BFC03A34):
    PSX_BIOS_BLOCK(BFC03A34, 3);
    lbu(ctx, T2, T0, 0);  // BFC03A34
    {
        const bool t = bne(ctx, T2, ZERO);  // BFC03A38
        addiu(ctx, T0, T0, 1);  // BFC03A3C
        PSX_BRANCH(t, BFC03A34, 0xBFC03A40u);
    }
PSX_LABEL(BFC03A40):
    PSX_BIOS_BLOCK(BFC03A40, 4);
    subu(ctx, T1, T0, A1);  // BFC03A40
    sltiu(ctx, T1, T1, 0x81);  // BFC03A44
    {
        const bool t = beq(ctx, T1, ZERO);  // BFC03A48
        nop(ctx);  // BFC03A4C
        PSX_BRANCH(t, BFC03A58, 0xBFC03A50u);
    }
PSX_LABEL(BFC03A50):
    PSX_BIOS_BLOCK(BFC03A50, 2);
    j(ctx);  // BFC03A50 the copy
    nop(ctx);  // BFC03A54
    PSX_JUMP_TO(0xBFC03390u);
PSX_LABEL(BFC03A58):
    PSX_BIOS_BLOCK(BFC03A58, 2);
    {
        const u32 t = jr(ctx, RA);  // BFC03A58
        move(ctx, V0, ZERO);  // BFC03A5C
        PSX_JUMP_TO(t);
    }
}

// Set current directory, its copy: the path upper-cased into 0x5E38 with
// its terminator, then the volume reader (tail call), whose result is the
// result.
PSX_BIOS_ROUTINE(1FC03390, 0x30) {
    PSX_BIOS_ENTRY(1FC03390) {
        PSX_RESUME_AT(BFC03394);
        PSX_RESUME_AT(BFC033B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03390, 1);
    addiu(ctx, T0, ZERO, 0x5E38);  // BFC03390
PSX_LABEL(BFC03394):
    PSX_BIOS_BLOCK(BFC03394, 9);
    lbu(ctx, T2, A1, 0);  // BFC03394
    addiu(ctx, A1, A1, 1);  // BFC03398
    addiu(ctx, T3, T2, -0x61);  // BFC0339C
    sltiu(ctx, T3, T3, 0x1A);  // BFC033A0
    sll(ctx, T3, T3, 5);  // BFC033A4
    subu(ctx, T2, T2, T3);  // BFC033A8 a-z upper-cased
    sb(ctx, 0xBFC033ACu, T2, T0, 0);  // BFC033AC
    {
        const bool t = bne(ctx, T2, ZERO);  // BFC033B0
        addiu(ctx, T0, T0, 1);  // BFC033B4
        PSX_BRANCH(t, BFC03394, 0xBFC033B8u);
    }
PSX_LABEL(BFC033B8):
    PSX_BIOS_BLOCK(BFC033B8, 2);
    j(ctx);  // BFC033B8 volume reader
    nop(ctx);  // BFC033BC
    PSX_JUMP_TO(0xBFC03404u);
}
