// Writing the directory block of a card: the directory commit (two passes of
// the write-back inside a setjmp guard), the write-back, the format, the
// device format operation and the bad-frame replacement. Every frame request
// is followed by one of the waits; the port byte goes to the card calls and
// p = port / 16 indexes the per-port words (a port byte outside 0x00-0x1F is
// refused before any of them is touched).
#include <initializer_list>

#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

void save(CPUState* ctx, u32 at, s32 frame, std::initializer_list<u32> regs) {
    addiu(ctx, SP, SP, -frame);
    s32 off = 0x10;
    for (u32 r : regs) {
        sw(ctx, at, r, SP, off);
        off += 4;
    }
}

void restore(CPUState* ctx, s32 frame, std::initializer_list<u32> regs) {
    s32 off = 0x10;
    for (u32 r : regs) {
        lw(ctx, r, SP, off);
        off += 4;
    }
    addiu(ctx, SP, SP, frame);
}

#define WB_REGS {RA, S0, S1, S2, S3, S4, S5}

}  // namespace

// Directory commit (a0 port, a1 the 15 marks): entries marked 0x52 first,
// then those marked 0x51; 0 when all went well, 1 when the write-back came
// back through longjmp.
PSX_BIOS_ROUTINE(1FC0175C, 0x64) {
    PSX_BIOS_ENTRY(1FC0175C) {
        PSX_RESUME_AT(BFC0176C);
        PSX_RESUME_AT(BFC01774);
        PSX_RESUME_AT(BFC0177C);
        PSX_RESUME_AT(BFC01784);
        PSX_RESUME_AT(BFC0178C);
        PSX_RESUME_AT(BFC01794);
        PSX_RESUME_AT(BFC017A4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // Frame 0x50: setjmp buffer at +0x10, ra, s0, s1 at +0x40.
    PSX_BIOS_BLOCK(BFC0175C, 4);
    addiu(ctx, SP, SP, -0x50);
    sw(ctx, 0xBFC01760u, RA, SP, 0x40);
    sw(ctx, 0xBFC01764u, S0, SP, 0x44);
    sw(ctx, 0xBFC01768u, S1, SP, 0x48);
PSX_LABEL(BFC0176C):
    PSX_BIOS_BLOCK(BFC0176C, 3);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC017A4, 0xBFC01774u);
    }
PSX_LABEL(BFC01774):
    PSX_BIOS_BLOCK(BFC01774, 4);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    addiu(ctx, A0, SP, 0x10);
    CARD_JAL(0xBFC01774u, 0xBFC066B0u);         // setjmp
PSX_LABEL(BFC0177C):
    PSX_BIOS_BLOCK(BFC0177C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // back from a failed write
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC017A4, 0xBFC01784u);
    }
PSX_LABEL(BFC01784):
    PSX_BIOS_BLOCK(BFC01784, 6);
    move(ctx, A0, S0);
    addiu(ctx, A1, SP, 0x10);
    lui(ctx, A2, 0xBFC0);
    ori(ctx, A2, A2, 0x0514);
    move(ctx, A3, S1);
    CARD_JAL(0xBFC01784u, 0xBFC00D60u);
PSX_LABEL(BFC0178C):
    PSX_BIOS_BLOCK(BFC0178C, 6);
    move(ctx, A0, S0);
    addiu(ctx, A1, SP, 0x10);
    lui(ctx, A2, 0xBFC0);
    ori(ctx, A2, A2, 0x0520);
    move(ctx, A3, S1);
    CARD_JAL(0xBFC0178Cu, 0xBFC00D60u);
PSX_LABEL(BFC01794):
    PSX_BIOS_BLOCK(BFC01794, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC017A4):
    PSX_BIOS_BLOCK(BFC017A4, 5);
    lw(ctx, RA, SP, 0x40);
    lw(ctx, S0, SP, 0x44);
    lw(ctx, S1, SP, 0x48);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x50);
        PSX_JUMP_TO(t);
    }
}

// Directory write-back (a0 port, a1 setjmp buffer, a2 selector, a3 marks):
// the frames of the selected entries, then a card-information request; the
// first refused or failed request leaves through longjmp(a1, 1).
PSX_BIOS_ROUTINE(1FC00D60, 0x138) {
    PSX_BIOS_ENTRY(1FC00D60) {
        PSX_RESUME_AT(BFC00DA0);
        PSX_RESUME_AT(BFC00DB4);
        PSX_RESUME_AT(BFC00DBC);
        PSX_RESUME_AT(BFC00DE4);
        PSX_RESUME_AT(BFC00DEC);
        PSX_RESUME_AT(BFC00E04);
        PSX_RESUME_AT(BFC00E0C);
        PSX_RESUME_AT(BFC00E14);
        PSX_RESUME_AT(BFC00E1C);
        PSX_RESUME_AT(BFC00E2C);
        PSX_RESUME_AT(BFC00E34);
        PSX_RESUME_AT(BFC00E3C);
        PSX_RESUME_AT(BFC00E44);
        PSX_RESUME_AT(BFC00E4C);
        PSX_RESUME_AT(BFC00E70);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00D60, 16);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0xBFC00D64u, RA, SP, 0x10);
    sw(ctx, 0xBFC00D68u, S0, SP, 0x14);
    sw(ctx, 0xBFC00D6Cu, S1, SP, 0x18);
    sw(ctx, 0xBFC00D70u, S2, SP, 0x1C);
    sw(ctx, 0xBFC00D74u, S3, SP, 0x20);
    sw(ctx, 0xBFC00D78u, S4, SP, 0x24);
    sw(ctx, 0xBFC00D7Cu, S5, SP, 0x28);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    move(ctx, S3, A3);
    move(ctx, S4, ZERO);                        // i
    srl(ctx, T0, A0, 4);
    sll(ctx, S5, T0, 7);
    addiu(ctx, S5, S5, 0x4D28);                 // the port's frame buffer
PSX_LABEL(BFC00DA0):
    PSX_BIOS_BLOCK(BFC00DA0, 5);
    sll(ctx, T0, S4, 2);
    addu(ctx, T0, T0, S3);
    lw(ctx, A0, T0, 0);                         // marks[i]
    {
        const u32 t = jalr(ctx, 0xBFC00DACu, RA, S2);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC00DB4):
    PSX_BIOS_BLOCK(BFC00DB4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // not this pass
        nop(ctx);
        PSX_BRANCH(t, BFC00E1C, 0xBFC00DBCu);
    }
PSX_LABEL(BFC00DBC):
    PSX_BIOS_BLOCK(BFC00DBC, 10);
    move(ctx, A0, S5);
    srl(ctx, T0, S0, 4);
    card_cache_offset(ctx, A1, T0, T1);
    addiu(ctx, A1, A1, 0x4E28);
    sll(ctx, T0, S4, 5);
    addu(ctx, A1, A1, T0);
    jal(ctx, 0xBFC00DDCu);                      // memcpy
    addiu(ctx, A2, ZERO, 32);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC00DE4):
    PSX_BIOS_BLOCK(BFC00DE4, 2);
    jal(ctx, 0xBFC00DE4u);                      // checksum
    move(ctx, A0, S5);
    PSX_CALL(0xBFC0039Cu);
PSX_LABEL(BFC00DEC):
    PSX_BIOS_BLOCK(BFC00DEC, 6);
    move(ctx, A0, S0);
    addiu(ctx, A1, S4, 1);
    move(ctx, A2, S5);
    CARD_KCALL(0xBFC00DFCu, 0xB0, 0x4E);
PSX_LABEL(BFC00E04):
    PSX_BIOS_BLOCK(BFC00E04, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00E70, 0xBFC00E0Cu);
    }
PSX_LABEL(BFC00E0C):
    PSX_BIOS_BLOCK(BFC00E0C, 2);
    CARD_JAL(0xBFC00E0Cu, 0xBFC07604u);
PSX_LABEL(BFC00E14):
    PSX_BIOS_BLOCK(BFC00E14, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00E70, 0xBFC00E1Cu);
    }
PSX_LABEL(BFC00E1C):
    PSX_BIOS_BLOCK(BFC00E1C, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T0, S4, 15);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00DA0, 0xBFC00E2Cu);
    }
PSX_LABEL(BFC00E2C):
    PSX_BIOS_BLOCK(BFC00E2C, 2);
    jal(ctx, 0xBFC00E2Cu);                      // card-information request
    move(ctx, A0, S0);
    PSX_CALL(0xBFC00CFCu);
PSX_LABEL(BFC00E34):
    PSX_BIOS_BLOCK(BFC00E34, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00E70, 0xBFC00E3Cu);
    }
PSX_LABEL(BFC00E3C):
    PSX_BIOS_BLOCK(BFC00E3C, 2);
    CARD_JAL(0xBFC00E3Cu, 0xBFC07604u);
PSX_LABEL(BFC00E44):
    PSX_BIOS_BLOCK(BFC00E44, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00E70, 0xBFC00E4Cu);
    }
PSX_LABEL(BFC00E4C):
    PSX_BIOS_BLOCK(BFC00E4C, 9);
    lw(ctx, RA, SP, 0x10);
    lw(ctx, S0, SP, 0x14);
    lw(ctx, S1, SP, 0x18);
    lw(ctx, S2, SP, 0x1C);
    lw(ctx, S3, SP, 0x20);
    lw(ctx, S4, SP, 0x24);
    lw(ctx, S5, SP, 0x28);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC00E70):
    PSX_BIOS_BLOCK(BFC00E70, 3);
    move(ctx, A0, S1);
    jal(ctx, 0xBFC00E74u);                      // longjmp: does not come back
    addiu(ctx, A1, ZERO, 1);
    PSX_CALL(0xBFC066ECu);
}

// Format (a0 port): header "MC", 15 free directory frames, 20 free list
// frames, cache and list reset to match; 1 when every write was taken, 0 at
// the first refused one. The ends of the writes are waited for, not examined.
PSX_BIOS_ROUTINE(1FC006C8, 0x1CC) {
    PSX_BIOS_ENTRY(1FC006C8) {
        PSX_RESUME_AT(BFC006F0);
        PSX_RESUME_AT(BFC00700);
        PSX_RESUME_AT(BFC00710);
        PSX_RESUME_AT(BFC00720);
        PSX_RESUME_AT(BFC00730);
        PSX_RESUME_AT(BFC00738);
        PSX_RESUME_AT(BFC00740);
        PSX_RESUME_AT(BFC00750);
        PSX_RESUME_AT(BFC00760);
        PSX_RESUME_AT(BFC00780);
        PSX_RESUME_AT(BFC00790);
        PSX_RESUME_AT(BFC007A0);
        PSX_RESUME_AT(BFC007A8);
        PSX_RESUME_AT(BFC007B0);
        PSX_RESUME_AT(BFC007C0);
        PSX_RESUME_AT(BFC007D0);
        PSX_RESUME_AT(BFC007F0);
        PSX_RESUME_AT(BFC00800);
        PSX_RESUME_AT(BFC00810);
        PSX_RESUME_AT(BFC00818);
        PSX_RESUME_AT(BFC00820);
        PSX_RESUME_AT(BFC00830);
        PSX_RESUME_AT(BFC00860);
        PSX_RESUME_AT(BFC00868);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC006C8, 8);
    save(ctx, 0xBFC006CCu, 0x28, {RA, S0, S1, S2, S3});
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC00868, 0xBFC006F0u);
    }
PSX_LABEL(BFC006F0):
    PSX_BIOS_BLOCK(BFC006F0, 5);
    move(ctx, S0, A0);
    sll(ctx, S1, T3, 7);
    addiu(ctx, S1, S1, 0x4D28);                 // buf
    move(ctx, A0, S1);
    addiu(ctx, A1, ZERO, 128);
    CARD_JAL(0xBFC006F8u, 0xBFC06084u);         // bzero
PSX_LABEL(BFC00700):
    PSX_BIOS_BLOCK(BFC00700, 4);
    ori(ctx, T0, ZERO, 0x434D);
    sh(ctx, 0xBFC00704u, T0, S1, 0);            // "MC"
    move(ctx, A0, S1);
    CARD_JAL(0xBFC00708u, 0xBFC0039Cu);
PSX_LABEL(BFC00710):
    PSX_BIOS_BLOCK(BFC00710, 3);
    move(ctx, A0, S0);
    CARD_KCALL(0xBFC00718u, 0xB0, 0x50);
PSX_LABEL(BFC00720):
    PSX_BIOS_BLOCK(BFC00720, 6);
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC00728u, 0xB0, 0x4E);
PSX_LABEL(BFC00730):
    PSX_BIOS_BLOCK(BFC00730, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00860, 0xBFC00738u);
    }
PSX_LABEL(BFC00738):
    PSX_BIOS_BLOCK(BFC00738, 2);
    CARD_JAL(0xBFC00738u, 0xBFC07604u);
PSX_LABEL(BFC00740):
    PSX_BIOS_BLOCK(BFC00740, 5);
    srl(ctx, T3, S0, 4);
    card_cache_offset(ctx, S2, T3, T0);
    addiu(ctx, S2, S2, 0x4E28);                 // entry E(n)
    move(ctx, S3, ZERO);                        // n
PSX_LABEL(BFC00750):
    PSX_BIOS_BLOCK(BFC00750, 3);
    move(ctx, A0, S2);
    addiu(ctx, A1, ZERO, 32);
    CARD_JAL(0xBFC00758u, 0xBFC06084u);
PSX_LABEL(BFC00760):
    PSX_BIOS_BLOCK(BFC00760, 9);
    sw(ctx, 0xBFC00760u, ZERO, S2, 4);
    addiu(ctx, T0, ZERO, -1);
    sh(ctx, 0xBFC00768u, T0, S2, 8);
    addiu(ctx, T0, ZERO, 0xA0);
    sw(ctx, 0xBFC00770u, T0, S2, 0);
    move(ctx, A0, S1);
    move(ctx, A1, S2);
    addiu(ctx, A2, ZERO, 32);
    CARD_JAL(0xBFC00778u, 0xBFC085D8u);
PSX_LABEL(BFC00780):
    PSX_BIOS_BLOCK(BFC00780, 3);
    move(ctx, A0, S1);
    CARD_JAL(0xBFC00788u, 0xBFC0039Cu);
PSX_LABEL(BFC00790):
    PSX_BIOS_BLOCK(BFC00790, 5);
    move(ctx, A0, S0);
    addiu(ctx, A1, S3, 1);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC00798u, 0xB0, 0x4E);
PSX_LABEL(BFC007A0):
    PSX_BIOS_BLOCK(BFC007A0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00860, 0xBFC007A8u);
    }
PSX_LABEL(BFC007A8):
    PSX_BIOS_BLOCK(BFC007A8, 2);
    CARD_JAL(0xBFC007A8u, 0xBFC0767Cu);
PSX_LABEL(BFC007B0):
    PSX_BIOS_BLOCK(BFC007B0, 4);
    addiu(ctx, S2, S2, 32);
    addiu(ctx, S3, S3, 1);
    slti(ctx, T0, S3, 15);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00750, 0xBFC007C0u);
    }
PSX_LABEL(BFC007C0):
    PSX_BIOS_BLOCK(BFC007C0, 4);
    srl(ctx, T3, S0, 4);
    card_list_offset(ctx, S2, T3, T0);
    addiu(ctx, S2, S2, 0x4C88);                 // L(i)
    move(ctx, S3, ZERO);                        // i
PSX_LABEL(BFC007D0):
    PSX_BIOS_BLOCK(BFC007D0, 6);
    addiu(ctx, T0, ZERO, -1);
    sw(ctx, 0xBFC007D4u, T0, S2, 0);
    move(ctx, A0, S1);
    move(ctx, A1, S2);
    addiu(ctx, A2, ZERO, 4);
    CARD_JAL(0xBFC007E8u, 0xBFC085D8u);
PSX_LABEL(BFC007F0):
    PSX_BIOS_BLOCK(BFC007F0, 3);
    move(ctx, A0, S1);
    CARD_JAL(0xBFC007F8u, 0xBFC0039Cu);
PSX_LABEL(BFC00800):
    PSX_BIOS_BLOCK(BFC00800, 5);
    move(ctx, A0, S0);
    addiu(ctx, A1, S3, 16);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC00808u, 0xB0, 0x4E);
PSX_LABEL(BFC00810):
    PSX_BIOS_BLOCK(BFC00810, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00860, 0xBFC00818u);
    }
PSX_LABEL(BFC00818):
    PSX_BIOS_BLOCK(BFC00818, 2);
    CARD_JAL(0xBFC00818u, 0xBFC0767Cu);
PSX_LABEL(BFC00820):
    PSX_BIOS_BLOCK(BFC00820, 4);
    addiu(ctx, S2, S2, 4);
    addiu(ctx, S3, S3, 1);
    slti(ctx, T0, S3, 20);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC007D0, 0xBFC00830u);
    }
PSX_LABEL(BFC00830):
    PSX_BIOS_BLOCK(BFC00830, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(BFC00868);
PSX_LABEL(BFC00860):
    PSX_BIOS_BLOCK(BFC00860, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC00868):
    PSX_BIOS_BLOCK(BFC00868, 8);
    restore(ctx, 0x28, {RA, S0, S1, S2, S3});
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Device format operation (a0 file control block): a busy port, a unit that
// is no port of the two slots or a failed format give error 16 and 1; else
// error 0 and 0.
PSX_BIOS_ROUTINE(1FC019B4, 0x70) {
    PSX_BIOS_ENTRY(1FC019B4) {
        PSX_RESUME_AT(BFC019DC);
        PSX_RESUME_AT(BFC019EC);
        PSX_RESUME_AT(BFC019F4);
        PSX_RESUME_AT(BFC019FC);
        PSX_RESUME_AT(BFC01A00);
        PSX_RESUME_AT(BFC01A08);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC019B4, 10);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0xBFC019B8u, RA, SP, 0x10);
    sw(ctx, 0xBFC019BCu, S0, SP, 0x14);
    sw(ctx, 0xBFC019C0u, S1, SP, 0x18);
    lw(ctx, S1, A0, 4);                         // unit
    move(ctx, S0, A0);
    card_port_index(ctx, T3, T0, S1);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC01A00, 0xBFC019DCu);
    }
PSX_LABEL(BFC019DC):
    PSX_BIOS_BLOCK(BFC019DC, 4);
    sll(ctx, T1, T3, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // busy: nothing happens
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC01A00, 0xBFC019ECu);
    }
PSX_LABEL(BFC019EC):
    PSX_BIOS_BLOCK(BFC019EC, 2);
    CARD_JAL(0xBFC019ECu, 0xBFC07578u);         // request reset
PSX_LABEL(BFC019F4):
    PSX_BIOS_BLOCK(BFC019F4, 2);
    jal(ctx, 0xBFC019F4u);                      // format
    move(ctx, A0, S1);
    PSX_CALL(0xBFC006C8u);
PSX_LABEL(BFC019FC):
    PSX_BIOS_BLOCK(BFC019FC, 1);
    sltiu(ctx, V0, V0, 1);                      // 1 when the format failed
PSX_LABEL(BFC01A00):
    // The error word: 16 with the result 1, 0 with the result 0.
    PSX_BIOS_BLOCK(BFC01A00, 2);
    sll(ctx, T0, V0, 4);
    sw(ctx, 0xBFC01A04u, T0, S0, 0x18);
PSX_LABEL(BFC01A08):
    PSX_BIOS_BLOCK(BFC01A08, 5);
    lw(ctx, RA, SP, 0x10);
    lw(ctx, S0, SP, 0x14);
    lw(ctx, S1, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Bad-frame replacement (a0 port, a1 broken frame F, a2 its 128 bytes): the
// lowest free slot i (-1) takes -2, the data goes to frame 36 + i; when that
// ends well the slot takes F and list frame 16 + i is written, its wait's
// result being the result (tail call). A failed data write costs the slot;
// no free slot gives 0.
PSX_BIOS_ROUTINE(1FC0052C, 0x19C) {
    PSX_BIOS_ENTRY(1FC0052C) {
        PSX_RESUME_AT(BFC00560);
        PSX_RESUME_AT(BFC00564);
        PSX_RESUME_AT(BFC00578);
        PSX_RESUME_AT(BFC00590);
        PSX_RESUME_AT(BFC005AC);
        PSX_RESUME_AT(BFC005B4);
        PSX_RESUME_AT(BFC005BC);
        PSX_RESUME_AT(BFC005C4);
        PSX_RESUME_AT(BFC005E0);
        PSX_RESUME_AT(BFC005F8);
        PSX_RESUME_AT(BFC00604);
        PSX_RESUME_AT(BFC00618);
        PSX_RESUME_AT(BFC00620);
        PSX_RESUME_AT(BFC00640);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0052C, 10);
    save(ctx, 0xBFC00530u, 0x30, WB_REGS);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        if (t) {
            block_end(ctx, 0xBFC00640u);
            goto L_BFC00640;
        }
    }
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    card_list_offset(ctx, S3, T3, T0);
    addiu(ctx, S3, S3, 0x4C88);
    sll(ctx, S5, T3, 7);
    addiu(ctx, S5, S5, 0x4D28);
PSX_LABEL(BFC00560):
    PSX_BIOS_BLOCK(BFC00560, 1);
    move(ctx, S4, ZERO);
PSX_LABEL(BFC00564):
    PSX_BIOS_BLOCK(BFC00564, 5);
    sll(ctx, T0, S4, 2);
    addu(ctx, T0, T0, S3);
    lw(ctx, T1, T0, 0);
    addiu(ctx, T2, ZERO, -1);
    {
        const bool t = beq(ctx, T1, T2);
        nop(ctx);
        PSX_BRANCH(t, BFC00590, 0xBFC00578u);
    }
PSX_LABEL(BFC00578):
    PSX_BIOS_BLOCK(BFC00578, 3);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T1, S4, 20);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00564, 0xBFC00640u);
    }
    goto L_BFC00640;
PSX_LABEL(BFC00590):
    PSX_BIOS_BLOCK(BFC00590, 7);
    addiu(ctx, T1, ZERO, -2);
    sw(ctx, 0xBFC00594u, T1, T0, 0);
    move(ctx, A0, S0);
    addiu(ctx, A1, S4, 36);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC005A4u, 0xB0, 0x4E);
PSX_LABEL(BFC005AC):
    PSX_BIOS_BLOCK(BFC005AC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00560, 0xBFC005B4u);
    }
PSX_LABEL(BFC005B4):
    PSX_BIOS_BLOCK(BFC005B4, 2);
    CARD_JAL(0xBFC005B4u, 0xBFC07604u);
PSX_LABEL(BFC005BC):
    PSX_BIOS_BLOCK(BFC005BC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00560, 0xBFC005C4u);
    }
PSX_LABEL(BFC005C4):
    PSX_BIOS_BLOCK(BFC005C4, 6);
    sll(ctx, T0, S4, 2);
    addu(ctx, T0, T0, S3);
    sw(ctx, 0xBFC005CCu, S1, T0, 0);            // slot i = F
    move(ctx, A0, S5);
    addiu(ctx, A1, ZERO, 128);
    CARD_JAL(0xBFC005D8u, 0xBFC06084u);
PSX_LABEL(BFC005E0):
    PSX_BIOS_BLOCK(BFC005E0, 6);
    move(ctx, A0, S5);
    sll(ctx, T0, S4, 2);
    addu(ctx, A1, S3, T0);
    addiu(ctx, A2, ZERO, 4);
    CARD_JAL(0xBFC005F0u, 0xBFC085D8u);
PSX_LABEL(BFC005F8):
    PSX_BIOS_BLOCK(BFC005F8, 3);
    move(ctx, A0, S5);
    CARD_JAL(0xBFC005FCu, 0xBFC0039Cu);
PSX_LABEL(BFC00604):
    PSX_BIOS_BLOCK(BFC00604, 5);
    move(ctx, A0, S0);
    addiu(ctx, A1, S4, 16);
    move(ctx, A2, S5);
    CARD_KCALL(0xBFC00610u, 0xB0, 0x4E);
PSX_LABEL(BFC00618):
    PSX_BIOS_BLOCK(BFC00618, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00640, 0xBFC00620u);
    }
PSX_LABEL(BFC00620):
    PSX_BIOS_BLOCK(BFC00620, 9);
    restore(ctx, 0x30, WB_REGS);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(0xBFC07604u);
PSX_LABEL(BFC00640):
    PSX_BIOS_BLOCK(BFC00640, 9);
    move(ctx, V0, ZERO);
    restore(ctx, 0x30, WB_REGS);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
