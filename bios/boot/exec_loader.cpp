// Loading and running PS-X EXE files: the RAM-size setter, the header read,
// the header-only load, the executable loader, load-and-execute, exec, the
// start of the boot executable, and setjmp/longjmp on a 12-word buffer.
// Files are reached through B(32h) open, B(34h) read and B(36h) close.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kPrintf = 0xBFC04F64u, kMemcpy = 0xBFC085D8u, kIcacheFlush = 0xBFC057F0u;
constexpr u32 kHeaderRead = 0xBFC06324u, kLoader = 0xBFC063E4u, kExec = 0xBFC06634u;
}  // namespace

// RAM-size setter (a0 = MiB): bits 8-10 of 0x1F801060 for 2, 4, 8 or 16 MiB,
// the size at 0x60, then a report; any other size is refused with its text.
PSX_BIOS_ROUTINE(1FC062A8, 0x7C) {
    PSX_BIOS_ENTRY(1FC062A8) {
        PSX_RESUME_AT(BFC062C4);
        PSX_RESUME_AT(BFC062CC);
        PSX_RESUME_AT(BFC062D4);
        PSX_RESUME_AT(BFC062DC);
        PSX_RESUME_AT(BFC062E8);
        PSX_RESUME_AT(BFC062F0);
        PSX_RESUME_AT(BFC062F8);
        PSX_RESUME_AT(BFC06304);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC062A8, 7);
    lui(ctx, V1, 0x1F80);                        // BFC062A8
    lw(ctx, T0, V1, 0x1060);                     // c
    addiu(ctx, V0, ZERO, -0x701);                // ~0x700
    and_(ctx, T1, T0, V0);                       // v
    addiu(ctx, T2, ZERO, 8);
    {
        const bool t = beq(ctx, A0, T2);         // BFC062BC
        slti(ctx, V0, A0, 9);
        PSX_BRANCH(t, BFC062F0, 0xBFC062C4u);
    }
PSX_LABEL(BFC062C4):
    PSX_BIOS_BLOCK(BFC062C4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC062C4 9 or more
        addiu(ctx, T2, ZERO, 2);
        PSX_BRANCH(t, BFC062F8, 0xBFC062CCu);
    }
PSX_LABEL(BFC062CC):
    PSX_BIOS_BLOCK(BFC062CC, 2);
    {
        const bool t = beq(ctx, A0, T2);         // BFC062CC 2 MiB: v as it is
        addiu(ctx, T2, ZERO, 4);
        PSX_BRANCH(t, BFC06304, 0xBFC062D4u);
    }
PSX_LABEL(BFC062D4):
    PSX_BIOS_BLOCK(BFC062D4, 2);
    {
        const bool t = beq(ctx, A0, T2);         // BFC062D4
        nop(ctx);
        PSX_BRANCH(t, BFC062E8, 0xBFC062DCu);
    }
PSX_LABEL(BFC062DC):
    PSX_BIOS_BLOCK(BFC062DC, 3);
    lui(ctx, A0, 0xBFC1);                        // BFC062DC refused
    j(ctx);
    addiu(ctx, A0, A0, -0x6618);                 // 0xBFC099E8
    PSX_JUMP_TO(kPrintf);
PSX_LABEL(BFC062E8):
    PSX_BIOS_BLOCK(BFC062E8, 2);
    j(ctx);                                      // BFC062E8
    ori(ctx, T1, T1, 0x400);                     // 4 MiB
    PSX_GOTO(BFC06304);
PSX_LABEL(BFC062F0):
    PSX_BIOS_BLOCK(BFC062F0, 2);
    j(ctx);                                      // BFC062F0
    ori(ctx, T1, T1, 0x300);                     // 8 MiB
    PSX_GOTO(BFC06304);
PSX_LABEL(BFC062F8):
    PSX_BIOS_BLOCK(BFC062F8, 3);
    addiu(ctx, T2, ZERO, 16);                    // BFC062F8
    {
        const bool t = bne(ctx, A0, T2);
        ori(ctx, T1, T0, 0x700);                 // 16 MiB: c with all three bits
        PSX_BRANCH(t, BFC062DC, 0xBFC06304u);
    }
PSX_LABEL(BFC06304):
    PSX_BIOS_BLOCK(BFC06304, 6);
    sw(ctx, 0xBFC06304u, T1, V1, 0x1060);        // BFC06304
    sw(ctx, 0xBFC06308u, A0, ZERO, 0x60);
    move(ctx, A1, A0);
    lui(ctx, A0, 0xBFC1);
    j(ctx);                                      // BFC06314
    addiu(ctx, A0, A0, -0x65EC);                 // 0xBFC09A14
    PSX_JUMP_TO(kPrintf);
}
PSX_BIOS_SLOT(A, 0x9F);

// Header read (a0 = descriptor at position 0, a1 = record): 2,048 bytes to
// 0x8598; bytes 0x10-0x4B become the record's 15 words. v0 = 1, or 0 for a
// short or failed read (the record untouched).
PSX_BIOS_ROUTINE(1FC06324, 0x58) {
    PSX_BIOS_ENTRY(1FC06324) {
        PSX_RESUME_AT(BFC06348);
        PSX_RESUME_AT(BFC06354);
        PSX_RESUME_AT(BFC06368);
        PSX_RESUME_AT(BFC0636C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06324, 9);
    addiu(ctx, SP, SP, -24);                     // BFC06324
    bios_sw(ctx, 0xBFC06328u, RA, SP, 20);
    bios_sw(ctx, 0xBFC0632Cu, A1, SP, 28);       // the record, in the caller's slot
    ori(ctx, A1, ZERO, 0x8598);
    ori(ctx, A2, ZERO, 0x800);
    addiu(ctx, T2, ZERO, 0xB0);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0xBFC06340u, RA, T2);  // BFC06340 B(34h)
        addiu(ctx, T1, ZERO, 0x34);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06348):
    PSX_BIOS_BLOCK(BFC06348, 3);
    slti(ctx, V0, V0, 0x800);                    // BFC06348 short or failed
    {
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC0636C, 0xBFC06354u);
    }
PSX_LABEL(BFC06354):
    PSX_BIOS_BLOCK(BFC06354, 5);
    bios_lw(ctx, 0xBFC06354u, A0, SP, 28);       // BFC06354
    ori(ctx, A1, ZERO, 0x85A8);                  // header byte 0x10
    addiu(ctx, A2, ZERO, 60);
    jal(ctx, 0xBFC06360u);
    nop(ctx);
    PSX_CALL(kMemcpy);
PSX_LABEL(BFC06368):
    PSX_BIOS_BLOCK(BFC06368, 1);
    addiu(ctx, V0, ZERO, 1);                     // BFC06368
PSX_LABEL(BFC0636C):
    PSX_BIOS_BLOCK(BFC0636C, 3);
    bios_lw(ctx, 0xBFC0636Cu, RA, SP, 20);       // BFC0636C
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}

// Header-only load (a0 = path, a1 = record): open, header read, close; v0 =
// the header read's result, 0 when the file does not open.
PSX_BIOS_ROUTINE(1FC0637C, 0x68) {
    PSX_BIOS_ENTRY(1FC0637C) {
        PSX_RESUME_AT(BFC063A0);
        PSX_RESUME_AT(BFC063A8);
        PSX_RESUME_AT(BFC063B8);
        PSX_RESUME_AT(BFC063CC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0637C, 9);
    addiu(ctx, SP, SP, -24);                     // BFC0637C
    bios_sw(ctx, 0xBFC06380u, RA, SP, 20);
    bios_sw(ctx, 0xBFC06384u, S0, SP, 16);
    bios_sw(ctx, 0xBFC06388u, A1, SP, 28);
    addiu(ctx, A1, ZERO, 1);                     // read
    addiu(ctx, T2, ZERO, 0xB0);
    addiu(ctx, T1, ZERO, 0x32);
    {
        const u32 t = jalr(ctx, 0xBFC06398u, RA, T2);  // BFC06398 B(32h)
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC063A0):
    PSX_BIOS_BLOCK(BFC063A0, 2);
    {
        const bool t = bltz(ctx, V0);            // BFC063A0 not opened: 0
        move(ctx, S0, ZERO);
        PSX_BRANCH(t, BFC063CC, 0xBFC063A8u);
    }
PSX_LABEL(BFC063A8):
    PSX_BIOS_BLOCK(BFC063A8, 4);
    bios_sw(ctx, 0xBFC063A8u, V0, SP, 24);       // BFC063A8 the descriptor
    move(ctx, A0, V0);
    jal(ctx, 0xBFC063B0u);
    bios_lw(ctx, 0xBFC063B4u, A1, SP, 28);
    PSX_CALL(kHeaderRead);
PSX_LABEL(BFC063B8):
    PSX_BIOS_BLOCK(BFC063B8, 5);
    move(ctx, S0, V0);                           // BFC063B8
    bios_lw(ctx, 0xBFC063BCu, A0, SP, 24);
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC063C4u, RA, T2);  // BFC063C4 B(36h)
        addiu(ctx, T1, ZERO, 0x36);
        PSX_CALL(t);
    }
PSX_LABEL(BFC063CC):
    PSX_BIOS_BLOCK(BFC063CC, 6);
    move(ctx, V0, S0);                           // BFC063CC
    bios_lw(ctx, 0xBFC063D0u, S0, SP, 16);
    bios_lw(ctx, 0xBFC063D4u, RA, SP, 20);
    nop(ctx);                                    // BFC063D8 load delay of ra
    {
        const u32 t = jr(ctx, RA);               // BFC063DC
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x41);

// Executable loader (a0 = path, a1 = record): open, header read, the body of
// textSize bytes from offset 0x800 to textAddress, close, instruction-cache
// flush. v0 = 1 only when the header and the whole body were read; an open,
// header or body that fails or comes short gives 0 (the file is closed).
// Frame 32: s0 (descriptor) 16, s1 (record) 20, s2 (result) 24, ra 28.
PSX_BIOS_ROUTINE(1FC063E4, 0xA8) {
    PSX_BIOS_ENTRY(1FC063E4) {
        PSX_RESUME_AT(BFC0640C);
        PSX_RESUME_AT(BFC06418);
        PSX_RESUME_AT(BFC06424);
        PSX_RESUME_AT(BFC0642C);
        PSX_RESUME_AT(BFC06440);
        PSX_RESUME_AT(BFC06458);
        PSX_RESUME_AT(BFC06464);
        PSX_RESUME_AT(BFC0646C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC063E4, 10);
    addiu(ctx, SP, SP, -32);                     // BFC063E4
    bios_sw(ctx, 0xBFC063E8u, S0, SP, 16);
    bios_sw(ctx, 0xBFC063ECu, S1, SP, 20);
    bios_sw(ctx, 0xBFC063F0u, S2, SP, 24);
    bios_sw(ctx, 0xBFC063F4u, RA, SP, 28);
    move(ctx, S1, A1);
    addiu(ctx, A1, ZERO, 1);                     // read
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC06404u, RA, T2);  // BFC06404 B(32h)
        addiu(ctx, T1, ZERO, 0x32);
        PSX_CALL(t);
    }
PSX_LABEL(BFC0640C):
    PSX_BIOS_BLOCK(BFC0640C, 3);
    move(ctx, S0, V0);                           // BFC0640C
    {
        const bool t = bltz(ctx, V0);            // not opened: 0, nothing to close
        move(ctx, S2, ZERO);
        PSX_BRANCH(t, BFC0646C, 0xBFC06418u);
    }
PSX_LABEL(BFC06418):
    PSX_BIOS_BLOCK(BFC06418, 3);
    move(ctx, A0, V0);                           // BFC06418
    jal(ctx, 0xBFC0641Cu);
    move(ctx, A1, S1);
    PSX_CALL(kHeaderRead);
PSX_LABEL(BFC06424):
    PSX_BIOS_BLOCK(BFC06424, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC06424 no header: close, 0
        move(ctx, A0, S0);
        PSX_BRANCH(t, BFC06458, 0xBFC0642Cu);
    }
PSX_LABEL(BFC0642C):
    PSX_BIOS_BLOCK(BFC0642C, 5);
    bios_lw(ctx, 0xBFC0642Cu, A1, S1, 8);        // BFC0642C textAddress
    bios_lw(ctx, 0xBFC06430u, A2, S1, 12);       // textSize
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC06438u, RA, T2);  // BFC06438 B(34h)
        addiu(ctx, T1, ZERO, 0x34);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06440):
    PSX_BIOS_BLOCK(BFC06440, 6);
    bios_lw(ctx, 0xBFC06440u, V1, S1, 12);       // BFC06440 textSize
    slt(ctx, T3, V0, ZERO);                      // the read failed
    sltu(ctx, V1, V0, V1);                       // or gave fewer bytes
    or_(ctx, T3, T3, V1);
    xori(ctx, S2, T3, 1);                        // 1 only for the whole body
    move(ctx, A0, S0);
PSX_LABEL(BFC06458):
    PSX_BIOS_BLOCK(BFC06458, 3);
    addiu(ctx, T2, ZERO, 0xB0);                  // BFC06458
    {
        const u32 t = jalr(ctx, 0xBFC0645Cu, RA, T2);  // BFC0645C B(36h)
        addiu(ctx, T1, ZERO, 0x36);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06464):
    PSX_BIOS_BLOCK(BFC06464, 2);
    jal(ctx, 0xBFC06464u);                       // BFC06464
    nop(ctx);
    PSX_CALL(kIcacheFlush);
PSX_LABEL(BFC0646C):
    PSX_BIOS_BLOCK(BFC0646C, 7);
    move(ctx, V0, S2);                           // BFC0646C
    bios_lw(ctx, 0xBFC06470u, RA, SP, 28);
    bios_lw(ctx, 0xBFC06474u, S2, SP, 24);
    bios_lw(ctx, 0xBFC06478u, S1, SP, 20);
    bios_lw(ctx, 0xBFC0647Cu, S0, SP, 16);
    {
        const u32 t = jr(ctx, RA);               // BFC06480
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x42);

// Load and execute (a0 = path, a1 = stack address, a2 = stack size): the
// path copied into a 36-byte buffer (upper case from the first ':' on, ";1"
// added when it has no ';'), loaded into the kernel's record at 0x8558 and
// run with the given stack; then the record's last program again with its
// own stack, and finally a spin. A path that does not fit the buffer counts
// as a failed load. Frame 0x48: the buffer at sp+0x10-0x33, s1 (stack) 0x3C,
// s2 (stack size) 0x40, ra 0x44; the path is walked in a0.
PSX_BIOS_ROUTINE(1FC0648C, 0x1A8) {
    PSX_BIOS_ENTRY(1FC0648C) {
        PSX_RESUME_AT(BFC064B0);
        PSX_RESUME_AT(BFC064BC);
        PSX_RESUME_AT(BFC064C8);
        PSX_RESUME_AT(BFC064D0);
        PSX_RESUME_AT(BFC064DC);
        PSX_RESUME_AT(BFC064EC);
        PSX_RESUME_AT(BFC064F0);
        PSX_RESUME_AT(BFC064FC);
        PSX_RESUME_AT(BFC06500);
        PSX_RESUME_AT(BFC06510);
        PSX_RESUME_AT(BFC06518);
        PSX_RESUME_AT(BFC06528);
        PSX_RESUME_AT(BFC06538);
        PSX_RESUME_AT(BFC06560);
        PSX_RESUME_AT(BFC06568);
        PSX_RESUME_AT(BFC0657C);
        PSX_RESUME_AT(BFC06580);
        PSX_RESUME_AT(BFC0658C);
        PSX_RESUME_AT(BFC065A0);
        PSX_RESUME_AT(BFC065A8);
        PSX_RESUME_AT(BFC065C8);
        PSX_RESUME_AT(BFC065CC);
        PSX_RESUME_AT(BFC065D4);
        PSX_RESUME_AT(BFC06620);
        PSX_RESUME_AT(BFC0662C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0648C, 9);
    addiu(ctx, SP, SP, -0x48);                   // BFC0648C
    bios_sw(ctx, 0xBFC06490u, RA, SP, 0x44);
    bios_sw(ctx, 0xBFC06494u, S2, SP, 0x40);
    bios_sw(ctx, 0xBFC06498u, S1, SP, 0x3C);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    addiu(ctx, V1, SP, 0x10);                    // w
    addiu(ctx, T0, ZERO, 0x3A);                  // ':'
    addiu(ctx, T4, SP, 0x34);                    // one past the buffer
PSX_LABEL(BFC064B0):
    PSX_BIOS_BLOCK(BFC064B0, 3);
    lb(ctx, V0, A0, 0);                          // BFC064B0 copied as it is
    {
        const bool t = beq(ctx, V1, T4);         // no room left
        addiu(ctx, A0, A0, 1);
        PSX_BRANCH(t, BFC06620, 0xBFC064BCu);
    }
PSX_LABEL(BFC064BC):
    PSX_BIOS_BLOCK(BFC064BC, 3);
    sb(ctx, 0xBFC064BCu, V0, V1, 0);             // BFC064BC
    {
        const bool t = beq(ctx, V0, ZERO);       // no colon: no conversion
        addiu(ctx, V1, V1, 1);
        PSX_BRANCH(t, BFC064FC, 0xBFC064C8u);
    }
PSX_LABEL(BFC064C8):
    PSX_BIOS_BLOCK(BFC064C8, 2);
    {
        const bool t = bne(ctx, V0, T0);         // BFC064C8
        nop(ctx);
        PSX_BRANCH(t, BFC064B0, 0xBFC064D0u);
    }
PSX_LABEL(BFC064D0):
    PSX_BIOS_BLOCK(BFC064D0, 3);
    lb(ctx, V0, A0, 0);                          // BFC064D0 after the colon: upper case
    {
        const bool t = beq(ctx, V1, T4);
        addiu(ctx, A0, A0, 1);
        PSX_BRANCH(t, BFC06620, 0xBFC064DCu);
    }
PSX_LABEL(BFC064DC):
    PSX_BIOS_BLOCK(BFC064DC, 4);
    addiu(ctx, T1, V0, -0x61);                   // BFC064DC c - 'a'
    sltiu(ctx, T1, T1, 26);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC064F0, 0xBFC064ECu);
    }
PSX_LABEL(BFC064EC):
    PSX_BIOS_BLOCK(BFC064EC, 1);
    addiu(ctx, V0, V0, -0x20);                   // BFC064EC bit 5 cleared
PSX_LABEL(BFC064F0):
    PSX_BIOS_BLOCK(BFC064F0, 3);
    sb(ctx, 0xBFC064F0u, V0, V1, 0);             // BFC064F0
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V1, V1, 1);
        PSX_BRANCH(t, BFC064D0, 0xBFC064FCu);
    }
PSX_LABEL(BFC064FC):
    PSX_BIOS_BLOCK(BFC064FC, 1);
    addiu(ctx, T1, SP, 0x10);                    // BFC064FC look for ';'
PSX_LABEL(BFC06500):
    PSX_BIOS_BLOCK(BFC06500, 4);
    lb(ctx, V0, T1, 0);                          // BFC06500
    addiu(ctx, T2, ZERO, 0x3B);
    {
        const bool t = beq(ctx, V0, T2);
        addiu(ctx, T1, T1, 1);
        PSX_BRANCH(t, BFC06538, 0xBFC06510u);
    }
PSX_LABEL(BFC06510):
    PSX_BIOS_BLOCK(BFC06510, 2);
    {
        const bool t = bne(ctx, V0, ZERO);       // BFC06510
        nop(ctx);
        PSX_BRANCH(t, BFC06500, 0xBFC06518u);
    }
PSX_LABEL(BFC06518):
    PSX_BIOS_BLOCK(BFC06518, 4);
    addiu(ctx, T3, SP, 0x33);                    // BFC06518 room for ";1" and the end?
    sltu(ctx, T3, T1, T3);
    {
        const bool t = beq(ctx, T3, ZERO);
        addiu(ctx, T2, ZERO, 0x3B);
        PSX_BRANCH(t, BFC06620, 0xBFC06528u);
    }
PSX_LABEL(BFC06528):
    PSX_BIOS_BLOCK(BFC06528, 4);
    sb(ctx, 0xBFC06528u, T2, T1, -1);            // BFC06528 over the terminator
    addiu(ctx, T2, ZERO, 0x31);
    sb(ctx, 0xBFC06530u, T2, T1, 0);
    sb(ctx, 0xBFC06534u, ZERO, T1, 1);
PSX_LABEL(BFC06538):
    PSX_BIOS_BLOCK(BFC06538, 10);
    ori(ctx, T0, ZERO, 0x8550);                  // BFC06538
    lw(ctx, T1, T0, 0x28);                       // record's stackAddress
    lw(ctx, T2, T0, 0x2C);                       // and stackSize
    sw(ctx, 0xBFC06544u, T1, T0, 4);             // kept at 0x8554
    sw(ctx, 0xBFC06548u, T2, T0, 0);             // and 0x8550
    addiu(ctx, A0, ZERO, 2);
    PSX_BIOS_SYSCALL(0xBFC06550u);               // leave the critical section
    addiu(ctx, A0, SP, 0x10);
    jal(ctx, 0xBFC06558u);
    ori(ctx, A1, ZERO, 0x8558);
    PSX_CALL(kLoader);
PSX_LABEL(BFC06560):
    PSX_BIOS_BLOCK(BFC06560, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC06560 not loaded
        ori(ctx, A0, ZERO, 0x8558);
        PSX_BRANCH(t, BFC06620, 0xBFC06568u);
    }
PSX_LABEL(BFC06568):
    PSX_BIOS_BLOCK(BFC06568, 5);
    sw(ctx, 0xBFC06568u, S1, A0, 0x20);          // BFC06568 the given stack
    sw(ctx, 0xBFC0656Cu, S2, A0, 0x24);
    addiu(ctx, A1, ZERO, 1);
    jal(ctx, 0xBFC06574u);
    move(ctx, A2, ZERO);
    PSX_CALL(kExec);
PSX_LABEL(BFC0657C):
    PSX_BIOS_BLOCK(BFC0657C, 1);
    move(ctx, A1, ZERO);                         // BFC0657C
PSX_LABEL(BFC06580):
    PSX_BIOS_BLOCK(BFC06580, 3);
    lui(ctx, A0, 0xBFC1);                        // BFC06580
    jal(ctx, 0xBFC06584u);
    addiu(ctx, A0, A0, -0x65B4);                 // 0xBFC09A4C, a1 = 0
    PSX_CALL(kPrintf);
PSX_LABEL(BFC0658C):
    PSX_BIOS_BLOCK(BFC0658C, 5);
    addiu(ctx, A0, ZERO, 2);                     // BFC0658C
    PSX_BIOS_SYSCALL(0xBFC06590u);
    move(ctx, A0, ZERO);                         // path pointer 0
    jal(ctx, 0xBFC06598u);
    ori(ctx, A1, ZERO, 0x8558);
    PSX_CALL(kLoader);
PSX_LABEL(BFC065A0):
    PSX_BIOS_BLOCK(BFC065A0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC065A0
        lui(ctx, A0, 0xBFC1);
        PSX_BRANCH(t, BFC065CC, 0xBFC065A8u);
    }
PSX_LABEL(BFC065A8):
    PSX_BIOS_BLOCK(BFC065A8, 8);
    ori(ctx, A0, ZERO, 0x8558);                  // BFC065A8 the kept stack
    lw(ctx, T1, A0, -4);
    lw(ctx, T2, A0, -8);
    sw(ctx, 0xBFC065B4u, T1, A0, 0x20);
    sw(ctx, 0xBFC065B8u, T2, A0, 0x24);
    addiu(ctx, A1, ZERO, 1);
    jal(ctx, 0xBFC065C0u);
    move(ctx, A2, ZERO);
    PSX_CALL(kExec);
PSX_LABEL(BFC065C8):
    PSX_BIOS_BLOCK(BFC065C8, 1);
    lui(ctx, A0, 0xBFC1);                        // BFC065C8
PSX_LABEL(BFC065CC):
    PSX_BIOS_BLOCK(BFC065CC, 2);
    jal(ctx, 0xBFC065CCu);                       // BFC065CC
    addiu(ctx, A0, A0, -0x6598);                 // 0xBFC09A68
    PSX_CALL(kPrintf);
PSX_LABEL(BFC065D4):
    PSX_BIOS_BLOCK(BFC065D4, 2);
    j(ctx);                                      // BFC065D4 for ever
    nop(ctx);
    PSX_GOTO(BFC065D4);
PSX_LABEL(BFC06620):
    PSX_BIOS_BLOCK(BFC06620, 3);
    lui(ctx, A0, 0xBFC1);                        // BFC06620 load failed
    jal(ctx, 0xBFC06624u);
    addiu(ctx, A0, A0, -0x65C4);                 // 0xBFC09A3C
    PSX_CALL(kPrintf);
PSX_LABEL(BFC0662C):
    PSX_BIOS_BLOCK(BFC0662C, 2);
    j(ctx);                                      // BFC0662C
    move(ctx, A1, ZERO);
    PSX_GOTO(BFC06580);
}
PSX_BIOS_SLOT(A, 0x51);

// Exec (a0 = record, a1, a2 = the program's a0 and a1): the caller's s0, ra,
// sp, fp and gp into the record, BSS cleared in whole words, the stack set
// when stackAddress is not 0, gp, then the entry with ra = 0xBFC06694; on
// return the caller's registers come back and v0 = 1. The additions trap on
// signed overflow.
PSX_BIOS_ROUTINE(1FC06634, 0x7C) {
    PSX_BIOS_ENTRY(1FC06634) {
        PSX_RESUME_AT(BFC06658);
        PSX_RESUME_AT(BFC0665C);
        PSX_RESUME_AT(BFC0666C);
        PSX_RESUME_AT(BFC06674);
        PSX_RESUME_AT(BFC06684);
        PSX_RESUME_AT(BFC06694);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06634, 9);
    bios_sw(ctx, 0xBFC06634u, S0, A0, 0x38);     // BFC06634
    bios_sw(ctx, 0xBFC06638u, RA, A0, 0x34);
    bios_sw(ctx, 0xBFC0663Cu, SP, A0, 0x28);
    bios_sw(ctx, 0xBFC06640u, FP, A0, 0x2C);
    bios_sw(ctx, 0xBFC06644u, GP, A0, 0x30);
    bios_lw(ctx, 0xBFC06648u, T0, A0, 0x1C);     // bssSize
    move(ctx, S0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);       // BFC06650
        bios_lw(ctx, 0xBFC06654u, T2, A0, 0x20); // stackAddress
        PSX_BRANCH(t, BFC0666C, 0xBFC06658u);
    }
PSX_LABEL(BFC06658):
    PSX_BIOS_BLOCK(BFC06658, 1);
    bios_lw(ctx, 0xBFC06658u, T1, S0, 0x18);     // BFC06658 bssAddress
PSX_LABEL(BFC0665C):
    PSX_BIOS_BLOCK(BFC0665C, 4);
    addi(ctx, 0xBFC0665Cu, T0, T0, -4);          // BFC0665C
    bios_sw(ctx, 0xBFC06660u, ZERO, T1, 0);
    {
        const bool t = bgtz(ctx, T0);            // BFC06664
        addi(ctx, 0xBFC06668u, T1, T1, 4);
        PSX_BRANCH(t, BFC0665C, 0xBFC0666Cu);
    }
PSX_LABEL(BFC0666C):
    PSX_BIOS_BLOCK(BFC0666C, 2);
    {
        const bool t = beq(ctx, T2, ZERO);       // BFC0666C 0: the caller's stack
        bios_lw(ctx, 0xBFC06670u, GP, S0, 4);    // initialGp
        PSX_BRANCH(t, BFC06684, 0xBFC06674u);
    }
PSX_LABEL(BFC06674):
    PSX_BIOS_BLOCK(BFC06674, 4);
    bios_lw(ctx, 0xBFC06674u, T3, S0, 0x24);     // BFC06674 stackSize
    nop(ctx);
    add(ctx, 0xBFC0667Cu, SP, T2, T3);
    move(ctx, FP, SP);
PSX_LABEL(BFC06684):
    PSX_BIOS_BLOCK(BFC06684, 4);
    bios_lw(ctx, 0xBFC06684u, T2, S0, 0);        // BFC06684 entryAddress
    move(ctx, A0, A1);
    {
        const u32 t = jalr(ctx, 0xBFC0668Cu, RA, T2);  // BFC0668C
        move(ctx, A1, A2);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06694):
    PSX_BIOS_BLOCK(BFC06694, 7);
    bios_lw(ctx, 0xBFC06694u, RA, S0, 0x34);     // BFC06694 the program returned
    bios_lw(ctx, 0xBFC06698u, SP, S0, 0x28);
    bios_lw(ctx, 0xBFC0669Cu, FP, S0, 0x2C);
    bios_lw(ctx, 0xBFC066A0u, GP, S0, 0x30);
    bios_lw(ctx, 0xBFC066A4u, S0, S0, 0x38);
    {
        const u32 t = jr(ctx, RA);               // BFC066A8
        addiu(ctx, V0, ZERO, 1);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x43);

// setjmp (a0 = buffer): ra, sp, fp, s0-s7, gp; v0 = 0.
PSX_BIOS_ROUTINE(1FC066B0, 0x38) {
    enter_bios(ctx, 0x1FC066B0u);
    PSX_BIOS_BLOCK(BFC066B0, 14);
    bios_sw(ctx, 0xBFC066B0u, RA, A0, 0x00);     // BFC066B0
    bios_sw(ctx, 0xBFC066B4u, SP, A0, 0x04);
    bios_sw(ctx, 0xBFC066B8u, FP, A0, 0x08);
    for (u32 i = 0; i < 8; ++i) bios_sw(ctx, 0xBFC066BCu + 4 * i, S0 + i, A0, (s32)(0x0C + 4 * i));
    bios_sw(ctx, 0xBFC066DCu, GP, A0, 0x2C);
    const u32 t = jr(ctx, RA);                   // BFC066E0
    move(ctx, V0, ZERO);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x13);

// longjmp (a0 = buffer, a1 = value): the saved registers back, v0 = a1, on at
// the saved ra (leaving a delivered exception's host side too).
PSX_BIOS_ROUTINE(1FC066EC, 0x38) {
    enter_bios(ctx, 0x1FC066ECu);
    PSX_BIOS_BLOCK(BFC066EC, 14);
    bios_lw(ctx, 0xBFC066ECu, RA, A0, 0x00);     // BFC066EC
    bios_lw(ctx, 0xBFC066F0u, SP, A0, 0x04);
    bios_lw(ctx, 0xBFC066F4u, FP, A0, 0x08);
    for (u32 i = 0; i < 8; ++i) bios_lw(ctx, 0xBFC066F8u + 4 * i, S0 + i, A0, (s32)(0x0C + 4 * i));
    bios_lw(ctx, 0xBFC06718u, GP, A0, 0x2C);
    const u32 t = jr(ctx, RA);                   // BFC0671C
    move(ctx, V0, A1);
    PSX_JUMP_RESTORING(t);
}
PSX_BIOS_SLOT(A, 0x14);

// Start of the boot executable (a0 = record, a1, a2 for exec): leave and
// re-enter the critical section (interrupts off at the processor), display
// on through GP1, then exec as a tail call.
PSX_BIOS_ROUTINE(1FC06C54, 0x28) {
    enter_bios(ctx, 0x1FC06C54u);
    PSX_BIOS_BLOCK(BFC06C54, 10);
    move(ctx, V1, A0);                           // BFC06C54
    addiu(ctx, A0, ZERO, 2);
    PSX_BIOS_SYSCALL(0xBFC06C5Cu);
    addiu(ctx, A0, ZERO, 1);
    PSX_BIOS_SYSCALL(0xBFC06C64u);
    lui(ctx, T0, 0x1F80);
    lui(ctx, T1, 0x0300);
    sw(ctx, 0xBFC06C70u, T1, T0, 0x1814);        // display enable
    j(ctx);                                      // BFC06C74
    move(ctx, A0, V1);
    PSX_JUMP_TO(kExec);
}
