// Writing the directory block of a card: the directory commit (two passes of
// the write-back inside a setjmp guard), the write-back, the format, the
// device format operation and the bad-frame replacement. Every frame request
// is followed by one of the waits; the port byte goes to the card calls and
// p = port / 16 indexes the per-port words (a port byte outside 0x00-0x1F is
// refused before any of them is touched).
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Directory commit (a0 port, a1 the 15 marks): entries marked 0x52 first,
// then those marked 0x51; 0 when all went well, 1 when the write-back came
// back through longjmp or the port byte is not one of the two slots. Frame
// 0x50: setjmp buffer at +0x10, ra, the port and the marks at +0x40-+0x48
// (reloaded for each pass: no saved register is used, so the setjmp buffer
// holds the caller's s0-s7). Each selector's address is made from the return
// address of the call before it (ra = 0xBFC01780 after setjmp, 0xBFC01798
// after the first pass).
PSX_BIOS_ROUTINE(1FC0175C, 0x64) {
    PSX_BIOS_ENTRY(1FC0175C) {
        PSX_RESUME_AT(BFC01774);
        PSX_RESUME_AT(BFC01780);
        PSX_RESUME_AT(BFC01788);
        PSX_RESUME_AT(BFC01798);
        PSX_RESUME_AT(BFC017AC);
        PSX_RESUME_AT(BFC017B0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0175C, 6);
    addiu(ctx, SP, SP, -0x50);
    sw(ctx, 0xBFC01760u, RA, SP, 0x40);
    sw(ctx, 0xBFC01764u, A0, SP, 0x44);
    sltiu(ctx, T0, A0, 0x20);                   // the port byte of one of the two slots
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC017B0, 0xBFC01774u);
    }
PSX_LABEL(BFC01774):
    PSX_BIOS_BLOCK(BFC01774, 3);
    sw(ctx, 0xBFC01774u, A1, SP, 0x48);
    jal(ctx, 0xBFC01778u);                      // setjmp
    addiu(ctx, A0, SP, 0x10);
    PSX_CALL(0xBFC066B0u);
PSX_LABEL(BFC01780):
    PSX_BIOS_BLOCK(BFC01780, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // back from a failed write: v0 = 1
        lw(ctx, A0, SP, 0x44);
        PSX_BRANCH(t, BFC017B0, 0xBFC01788u);
    }
PSX_LABEL(BFC01788):
    PSX_BIOS_BLOCK(BFC01788, 4);
    addiu(ctx, A1, SP, 0x10);
    addiu(ctx, A2, RA, 0x0514 - 0x1780);       // 0xBFC00514, the 0x52 pass
    jal(ctx, 0xBFC01790u);
    lw(ctx, A3, SP, 0x48);
    PSX_CALL(0xBFC00D60u);
PSX_LABEL(BFC01798):
    PSX_BIOS_BLOCK(BFC01798, 5);
    lw(ctx, A0, SP, 0x44);
    addiu(ctx, A1, SP, 0x10);
    addiu(ctx, A2, RA, 0x0520 - 0x1798);       // 0xBFC00520, the 0x51 pass
    jal(ctx, 0xBFC017A4u);
    lw(ctx, A3, SP, 0x48);
    PSX_CALL(0xBFC00D60u);
PSX_LABEL(BFC017AC):
    PSX_BIOS_BLOCK(BFC017AC, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC017B0):
    PSX_BIOS_BLOCK(BFC017B0, 4);
    lw(ctx, RA, SP, 0x40);
    nop(ctx);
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
        PSX_RESUME_AT(BFC00708);
        PSX_RESUME_AT(BFC00718);
        PSX_RESUME_AT(BFC00728);
        PSX_RESUME_AT(BFC00740);
        PSX_RESUME_AT(BFC00748);
        PSX_RESUME_AT(BFC00750);
        PSX_RESUME_AT(BFC00768);
        PSX_RESUME_AT(BFC00774);
        PSX_RESUME_AT(BFC00798);
        PSX_RESUME_AT(BFC007A0);
        PSX_RESUME_AT(BFC007B8);
        PSX_RESUME_AT(BFC007C0);
        PSX_RESUME_AT(BFC007C8);
        PSX_RESUME_AT(BFC007DC);
        PSX_RESUME_AT(BFC007F4);
        PSX_RESUME_AT(BFC0080C);
        PSX_RESUME_AT(BFC00814);
        PSX_RESUME_AT(BFC0082C);
        PSX_RESUME_AT(BFC00834);
        PSX_RESUME_AT(BFC0083C);
        PSX_RESUME_AT(BFC00850);
        PSX_RESUME_AT(BFC00858);
        PSX_RESUME_AT(BFC0085C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC006C8, 10);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0xBFC006CCu, RA, SP, 0x10);
    sw(ctx, 0xBFC006D0u, S0, SP, 0x14);
    sw(ctx, 0xBFC006D4u, S1, SP, 0x18);
    sw(ctx, 0xBFC006D8u, S2, SP, 0x1C);
    sw(ctx, 0xBFC006DCu, S3, SP, 0x20);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC0085C, 0xBFC006F0u);
    }
PSX_LABEL(BFC006F0):
    PSX_BIOS_BLOCK(BFC006F0, 6);
    move(ctx, S0, A0);
    sll(ctx, S1, T3, 7);
    addiu(ctx, S1, S1, 0x4D28);                 // buf
    move(ctx, A0, S1);
    jal(ctx, 0xBFC00700u);                      // bzero
    addiu(ctx, A1, ZERO, 128);
    PSX_CALL(0xBFC06084u);
PSX_LABEL(BFC00708):
    PSX_BIOS_BLOCK(BFC00708, 4);
    ori(ctx, T0, ZERO, 0x434D);
    sh(ctx, 0xBFC0070Cu, T0, S1, 0);            // "MC"
    jal(ctx, 0xBFC00710u);                      // checksum
    move(ctx, A0, S1);
    PSX_CALL(0xBFC0039Cu);
PSX_LABEL(BFC00718):
    PSX_BIOS_BLOCK(BFC00718, 4);
    move(ctx, A0, S0);
    CARD_KCALL(0xBFC00720u, 0xB0, 0x50);
PSX_LABEL(BFC00728):
    PSX_BIOS_BLOCK(BFC00728, 6);
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC00738u, 0xB0, 0x4E);
PSX_LABEL(BFC00740):
    PSX_BIOS_BLOCK(BFC00740, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00858, 0xBFC00748u);
    }
PSX_LABEL(BFC00748):
    PSX_BIOS_BLOCK(BFC00748, 2);
    CARD_JAL(0xBFC00748u, 0xBFC07604u);
PSX_LABEL(BFC00750):
    PSX_BIOS_BLOCK(BFC00750, 6);
    srl(ctx, T3, S0, 4);
    card_cache_offset(ctx, S2, T3, T0);
    addiu(ctx, S2, S2, 0x4E28);                 // entry E(n)
    move(ctx, S3, ZERO);                        // n
PSX_LABEL(BFC00768):
    PSX_BIOS_BLOCK(BFC00768, 3);
    move(ctx, A0, S2);
    jal(ctx, 0xBFC0076Cu);                      // bzero
    addiu(ctx, A1, ZERO, 32);
    PSX_CALL(0xBFC06084u);
PSX_LABEL(BFC00774):
    PSX_BIOS_BLOCK(BFC00774, 9);
    sw(ctx, 0xBFC00774u, ZERO, S2, 4);
    addiu(ctx, T0, ZERO, -1);
    sh(ctx, 0xBFC0077Cu, T0, S2, 8);
    addiu(ctx, T0, ZERO, 0xA0);
    sw(ctx, 0xBFC00784u, T0, S2, 0);
    move(ctx, A0, S1);
    move(ctx, A1, S2);
    jal(ctx, 0xBFC00790u);                      // memcpy
    addiu(ctx, A2, ZERO, 32);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC00798):
    PSX_BIOS_BLOCK(BFC00798, 2);
    jal(ctx, 0xBFC00798u);                      // checksum
    move(ctx, A0, S1);
    PSX_CALL(0xBFC0039Cu);
PSX_LABEL(BFC007A0):
    PSX_BIOS_BLOCK(BFC007A0, 6);
    move(ctx, A0, S0);
    addiu(ctx, A1, S3, 1);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC007B0u, 0xB0, 0x4E);
PSX_LABEL(BFC007B8):
    PSX_BIOS_BLOCK(BFC007B8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00858, 0xBFC007C0u);
    }
PSX_LABEL(BFC007C0):
    PSX_BIOS_BLOCK(BFC007C0, 2);
    CARD_JAL(0xBFC007C0u, 0xBFC0767Cu);
PSX_LABEL(BFC007C8):
    PSX_BIOS_BLOCK(BFC007C8, 5);
    addiu(ctx, S2, S2, 32);
    addiu(ctx, S3, S3, 1);
    slti(ctx, T0, S3, 15);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00768, 0xBFC007DCu);
    }
PSX_LABEL(BFC007DC):
    PSX_BIOS_BLOCK(BFC007DC, 6);
    srl(ctx, T3, S0, 4);
    card_list_offset(ctx, S2, T3, T0);
    addiu(ctx, S2, S2, 0x4C88);                 // L(i)
    move(ctx, S3, ZERO);                        // i
PSX_LABEL(BFC007F4):
    PSX_BIOS_BLOCK(BFC007F4, 6);
    addiu(ctx, T0, ZERO, -1);
    sw(ctx, 0xBFC007F8u, T0, S2, 0);
    move(ctx, A0, S1);
    move(ctx, A1, S2);
    jal(ctx, 0xBFC00804u);                      // memcpy
    addiu(ctx, A2, ZERO, 4);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC0080C):
    PSX_BIOS_BLOCK(BFC0080C, 2);
    jal(ctx, 0xBFC0080Cu);                      // checksum
    move(ctx, A0, S1);
    PSX_CALL(0xBFC0039Cu);
PSX_LABEL(BFC00814):
    PSX_BIOS_BLOCK(BFC00814, 6);
    move(ctx, A0, S0);
    addiu(ctx, A1, S3, 16);
    move(ctx, A2, S1);
    CARD_KCALL(0xBFC00824u, 0xB0, 0x4E);
PSX_LABEL(BFC0082C):
    PSX_BIOS_BLOCK(BFC0082C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00858, 0xBFC00834u);
    }
PSX_LABEL(BFC00834):
    PSX_BIOS_BLOCK(BFC00834, 2);
    CARD_JAL(0xBFC00834u, 0xBFC0767Cu);
PSX_LABEL(BFC0083C):
    PSX_BIOS_BLOCK(BFC0083C, 5);
    addiu(ctx, S2, S2, 4);
    addiu(ctx, S3, S3, 1);
    slti(ctx, T0, S3, 20);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC007F4, 0xBFC00850u);
    }
PSX_LABEL(BFC00850):
    PSX_BIOS_BLOCK(BFC00850, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(BFC0085C);
PSX_LABEL(BFC00858):
    PSX_BIOS_BLOCK(BFC00858, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC0085C):
    PSX_BIOS_BLOCK(BFC0085C, 7);
    lw(ctx, RA, SP, 0x10);
    lw(ctx, S0, SP, 0x14);
    lw(ctx, S1, SP, 0x18);
    lw(ctx, S2, SP, 0x1C);
    lw(ctx, S3, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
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
        PSX_RESUME_AT(BFC0055C);
        PSX_RESUME_AT(BFC00580);
        PSX_RESUME_AT(BFC00584);
        PSX_RESUME_AT(BFC0059C);
        PSX_RESUME_AT(BFC005AC);
        PSX_RESUME_AT(BFC005D4);
        PSX_RESUME_AT(BFC005F4);
        PSX_RESUME_AT(BFC005FC);
        PSX_RESUME_AT(BFC00604);
        PSX_RESUME_AT(BFC0060C);
        PSX_RESUME_AT(BFC00624);
        PSX_RESUME_AT(BFC00638);
        PSX_RESUME_AT(BFC00640);
        PSX_RESUME_AT(BFC00658);
        PSX_RESUME_AT(BFC00660);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0052C, 12);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0xBFC00530u, RA, SP, 0x10);
    sw(ctx, 0xBFC00534u, S0, SP, 0x14);
    sw(ctx, 0xBFC00538u, S1, SP, 0x18);
    sw(ctx, 0xBFC0053Cu, S2, SP, 0x1C);
    sw(ctx, 0xBFC00540u, S3, SP, 0x20);
    sw(ctx, 0xBFC00544u, S4, SP, 0x24);
    sw(ctx, 0xBFC00548u, S5, SP, 0x28);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC005AC, 0xBFC0055Cu);
    }
PSX_LABEL(BFC0055C):
    PSX_BIOS_BLOCK(BFC0055C, 9);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    card_list_offset(ctx, S3, T3, T0);
    addiu(ctx, S3, S3, 0x4C88);
    sll(ctx, S5, T3, 7);
    addiu(ctx, S5, S5, 0x4D28);
PSX_LABEL(BFC00580):
    PSX_BIOS_BLOCK(BFC00580, 1);
    move(ctx, S4, ZERO);
PSX_LABEL(BFC00584):
    PSX_BIOS_BLOCK(BFC00584, 6);
    sll(ctx, T0, S4, 2);
    addu(ctx, T0, T0, S3);
    lw(ctx, T1, T0, 0);
    addiu(ctx, T2, ZERO, -1);
    {
        const bool t = beq(ctx, T1, T2);        // a free slot
        nop(ctx);
        PSX_BRANCH(t, BFC005D4, 0xBFC0059Cu);
    }
PSX_LABEL(BFC0059C):
    PSX_BIOS_BLOCK(BFC0059C, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T1, S4, 20);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00584, 0xBFC005ACu);
    }
PSX_LABEL(BFC005AC):
    PSX_BIOS_BLOCK(BFC005AC, 10);
    move(ctx, V0, ZERO);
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
PSX_LABEL(BFC005D4):
    PSX_BIOS_BLOCK(BFC005D4, 8);
    addiu(ctx, T1, ZERO, -2);
    sw(ctx, 0xBFC005D8u, T1, T0, 0);
    move(ctx, A0, S0);
    addiu(ctx, A1, S4, 36);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC005ECu, 0xB0, 0x4E);
PSX_LABEL(BFC005F4):
    PSX_BIOS_BLOCK(BFC005F4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // the slot is lost: the next one
        nop(ctx);
        PSX_BRANCH(t, BFC00580, 0xBFC005FCu);
    }
PSX_LABEL(BFC005FC):
    PSX_BIOS_BLOCK(BFC005FC, 2);
    CARD_JAL(0xBFC005FCu, 0xBFC07604u);
PSX_LABEL(BFC00604):
    PSX_BIOS_BLOCK(BFC00604, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00580, 0xBFC0060Cu);
    }
PSX_LABEL(BFC0060C):
    PSX_BIOS_BLOCK(BFC0060C, 6);
    sll(ctx, T0, S4, 2);
    addu(ctx, T0, T0, S3);
    sw(ctx, 0xBFC00614u, S1, T0, 0);            // slot i = F
    move(ctx, A0, S5);
    jal(ctx, 0xBFC0061Cu);                      // bzero
    addiu(ctx, A1, ZERO, 128);
    PSX_CALL(0xBFC06084u);
PSX_LABEL(BFC00624):
    PSX_BIOS_BLOCK(BFC00624, 5);
    move(ctx, A0, S5);
    sll(ctx, T0, S4, 2);
    addu(ctx, A1, S3, T0);
    jal(ctx, 0xBFC00630u);                      // memcpy
    addiu(ctx, A2, ZERO, 4);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC00638):
    PSX_BIOS_BLOCK(BFC00638, 2);
    jal(ctx, 0xBFC00638u);                      // checksum
    move(ctx, A0, S5);
    PSX_CALL(0xBFC0039Cu);
PSX_LABEL(BFC00640):
    PSX_BIOS_BLOCK(BFC00640, 6);
    move(ctx, A0, S0);
    addiu(ctx, A1, S4, 16);
    move(ctx, A2, S5);
    CARD_KCALL(0xBFC00650u, 0xB0, 0x4E);
PSX_LABEL(BFC00658):
    PSX_BIOS_BLOCK(BFC00658, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC005AC, 0xBFC00660u);
    }
PSX_LABEL(BFC00660):
    // The list frame's wait gives the result (tail call).
    PSX_BIOS_BLOCK(BFC00660, 9);
    lw(ctx, RA, SP, 0x10);
    lw(ctx, S0, SP, 0x14);
    lw(ctx, S1, SP, 0x18);
    lw(ctx, S2, SP, 0x1C);
    lw(ctx, S3, SP, 0x20);
    lw(ctx, S4, SP, 0x24);
    lw(ctx, S5, SP, 0x28);
    j(ctx);
    addiu(ctx, SP, SP, 0x30);
    PSX_JUMP_TO(0xBFC07604u);
}
