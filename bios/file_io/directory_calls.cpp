// The name-based file calls: first and next file list a directory of a
// device, rename renames a file, and the per-unit and per-file device calls
// hand a path to one device operation. Each splits its path with the path
// parser and borrows a descriptor only to carry the unit and the device to
// the operation; errors go to the word 0x4BF0 (18 units differ, 19 no such
// device, 24 no free descriptor, else the descriptor's error word).
//
// First file keeps its descriptor in 0x4BF4 for next file while the listing
// runs; next file with none kept finds nothing (0). The search has a record
// of its own: the last descriptor (number 15, 0x64CC), which the descriptor
// allocation holds back only while a listing runs, so a listing cannot take
// over an open file's unit and device. Each step of a listing (the device's
// first- or next-file operation) runs with the record's error word cleared;
// a step that finds no entry and reports no error, or "no such file" (2),
// ends the listing and 0x4BF4 goes back to 0, as it does when first file
// fails; a step refused for another reason (a busy card) leaves the listing
// to go on. With descriptor 15 open as a file, first file finds no free
// descriptor (24).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// First file (a0 path, a1 directory entry): the search's own descriptor
// (number 15) kept in 0x4BF4, the path split, unit and device stored in it,
// then the listing step with the device's first-file operation; its result,
// or 0. Frame 40: the device word at sp+16, the unit at sp+20, s0, ra; path
// and entry in the home slots sp+40 and sp+44.
PSX_BIOS_ROUTINE(1FC03F00, 0xAC) {
    PSX_BIOS_ENTRY(1FC03F00) {
        PSX_RESUME_AT(BFC03F28);
        PSX_RESUME_AT(BFC03F30);
        PSX_RESUME_AT(BFC03F40);
        PSX_RESUME_AT(BFC03F54);
        PSX_RESUME_AT(BFC03F60);
        PSX_RESUME_AT(BFC03F6C);
        PSX_RESUME_AT(BFC03F90);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03F00, 10);
    addiu(ctx, SP, SP, -0x28);  // BFC03F00
    bios_sw(ctx, 0xBFC03F04u, RA, SP, 0x1C);  // BFC03F04
    bios_sw(ctx, 0xBFC03F08u, S0, SP, 0x18);  // BFC03F08
    bios_sw(ctx, 0xBFC03F0Cu, A0, SP, 0x28);  // BFC03F0C
    bios_sw(ctx, 0xBFC03F10u, A1, SP, 0x2C);  // BFC03F10
    addiu(ctx, S0, ZERO, 0x64CC);  // BFC03F14 the search's descriptor
    bios_lw(ctx, 0xBFC03F18u, T0, S0, 0);  // BFC03F18 its status
    nop(ctx);  // BFC03F1C
    {
        const bool t = beq(ctx, T0, ZERO);  // BFC03F20 free: the search takes it
        nop(ctx);  // BFC03F24
        PSX_BRANCH(t, BFC03F40, 0xBFC03F28u);
    }
PSX_LABEL(BFC03F28):
    PSX_BIOS_BLOCK(BFC03F28, 2);
    j(ctx);  // BFC03F28 open as a file: no free descriptor
    addiu(ctx, T0, ZERO, 0x18);  // BFC03F2C
    PSX_GOTO(BFC03F30);
PSX_LABEL(BFC03F30):
    PSX_BIOS_BLOCK(BFC03F30, 4);
    bios_sw(ctx, 0xBFC03F30u, T0, ZERO, 0x4BF0);  // BFC03F30 errno
    bios_sw(ctx, 0xBFC03F34u, ZERO, ZERO, 0x4BF4);  // BFC03F34 no listing runs
    j(ctx);  // BFC03F38
    move(ctx, V0, ZERO);  // BFC03F3C
    PSX_GOTO(BFC03F90);
PSX_LABEL(BFC03F40):
    PSX_BIOS_BLOCK(BFC03F40, 5);
    bios_sw(ctx, 0xBFC03F40u, S0, ZERO, 0x4BF4);  // BFC03F40 kept for next file
    bios_lw(ctx, 0xBFC03F44u, A0, SP, 0x28);  // BFC03F44
    addiu(ctx, A1, SP, 0x10);  // BFC03F48
    jal(ctx, 0xBFC03F4Cu);  // BFC03F4C path parser
    addiu(ctx, A2, SP, 0x14);  // BFC03F50
    PSX_CALL(0xBFC043D0u);
PSX_LABEL(BFC03F54):
    PSX_BIOS_BLOCK(BFC03F54, 3);
    addiu(ctx, T0, ZERO, -1);  // BFC03F54
    {
        const bool t = bne(ctx, V0, T0);  // BFC03F58
        nop(ctx);  // BFC03F5C
        PSX_BRANCH(t, BFC03F6C, 0xBFC03F60u);
    }
PSX_LABEL(BFC03F60):
    PSX_BIOS_BLOCK(BFC03F60, 3);
    bios_sw(ctx, 0xBFC03F60u, ZERO, S0, 0);  // BFC03F60
    j(ctx);  // BFC03F64
    addiu(ctx, T0, ZERO, 0x13);  // BFC03F68 no such device
    PSX_GOTO(BFC03F30);
PSX_LABEL(BFC03F6C):
    PSX_BIOS_BLOCK(BFC03F6C, 9);
    bios_lw(ctx, 0xBFC03F6Cu, T0, SP, 0x14);  // BFC03F6C
    bios_lw(ctx, 0xBFC03F70u, T1, SP, 0x10);  // BFC03F70
    bios_sw(ctx, 0xBFC03F74u, T0, S0, 4);  // BFC03F74 unit
    bios_sw(ctx, 0xBFC03F78u, T1, S0, 0x1C);  // BFC03F78 device
    bios_lw(ctx, 0xBFC03F7Cu, T2, T1, 0x34);  // BFC03F7C first-file operation
    move(ctx, A0, S0);  // BFC03F80
    move(ctx, A1, V0);  // BFC03F84
    jal(ctx, 0xBFC03F88u);  // BFC03F88 the listing step
    bios_lw(ctx, 0xBFC03F8Cu, A2, SP, 0x2C);  // BFC03F8C
    PSX_CALL(0xBFC03C60u);
PSX_LABEL(BFC03F90):
    PSX_BIOS_BLOCK(BFC03F90, 4);
    bios_lw(ctx, 0xBFC03F90u, RA, SP, 0x1C);  // BFC03F90
    bios_lw(ctx, 0xBFC03F94u, S0, SP, 0x18);  // BFC03F94
    {
        const u32 t = jr(ctx, RA);  // BFC03F98
        addiu(ctx, SP, SP, 0x28);  // BFC03F9C
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x42);

// Next file (a0 directory entry): on into the next step of the listing with
// the kept descriptor.
PSX_BIOS_ROUTINE(1FC03FB0, 0x24) {
    PSX_BIOS_ENTRY(1FC03FB0) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC03FB0, 4);
    bios_lw(ctx, 0xBFC03FB0u, T0, ZERO, 0x4BF4);  // BFC03FB0
    move(ctx, A1, A0);  // BFC03FB4
    j(ctx);  // BFC03FB8
    move(ctx, A0, T0);  // BFC03FBC
    PSX_JUMP_TO(0xBFC03C40u);
}
PSX_BIOS_SLOT(B, 0x43);

// Next file's step (a0 the kept descriptor, a1 directory entry): 0 when no
// listing runs, else on into the listing step with the device's next-file
// operation.
PSX_BIOS_ROUTINE(1FC03C40, 0x20) {
    PSX_BIOS_ENTRY(1FC03C40) {
        PSX_RESUME_AT(BFC03C48);
        PSX_RESUME_AT(BFC03C50);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03C40, 2);
    {
        const bool t = bne(ctx, A0, ZERO);  // BFC03C40 a listing runs
        nop(ctx);  // BFC03C44
        PSX_BRANCH(t, BFC03C50, 0xBFC03C48u);
    }
PSX_LABEL(BFC03C48):
    PSX_BIOS_BLOCK(BFC03C48, 2);
    {
        const u32 t = jr(ctx, RA);  // BFC03C48 none: nothing found
        move(ctx, V0, ZERO);  // BFC03C4C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC03C50):
    PSX_BIOS_BLOCK(BFC03C50, 4);
    bios_lw(ctx, 0xBFC03C50u, T1, A0, 0x1C);  // BFC03C50 the listed device
    nop(ctx);  // BFC03C54
    bios_lw(ctx, 0xBFC03C58u, T2, T1, 0x38);  // BFC03C58 next-file operation
    nop(ctx);  // BFC03C5C
    PSX_JUMP_TO(0xBFC03C60u);
}

// The listing step (a0 the search's descriptor, a1 and a2 the operation's
// arguments, t2 the device's first- or next-file operation): the operation
// with the descriptor's error word cleared, and its result. No entry with no
// error, or with "no such file" (2), ends the listing: 0x4BF4 back to 0 and
// descriptor 15 back to the allocation. Frame 24: ra at sp+16, the
// descriptor at sp+20.
PSX_BIOS_ROUTINE(1FC03C60, 0x4C) {
    PSX_BIOS_ENTRY(1FC03C60) {
        PSX_RESUME_AT(BFC03C74);
        PSX_RESUME_AT(BFC03C80);
        PSX_RESUME_AT(BFC03C90);
        PSX_RESUME_AT(BFC03C98);
        PSX_RESUME_AT(BFC03C9C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03C60, 5);
    addiu(ctx, SP, SP, -24);  // BFC03C60
    bios_sw(ctx, 0xBFC03C64u, RA, SP, 16);  // BFC03C64
    bios_sw(ctx, 0xBFC03C68u, A0, SP, 20);  // BFC03C68
    {
        const u32 t = jalr(ctx, 0xBFC03C6Cu, RA, T2);  // BFC03C6C
        bios_sw(ctx, 0xBFC03C70u, ZERO, A0, 0x18);  // BFC03C70 the error word cleared
        PSX_CALL(t);
    }
PSX_LABEL(BFC03C74):
    PSX_BIOS_BLOCK(BFC03C74, 3);
    bios_lw(ctx, 0xBFC03C74u, T0, SP, 20);  // BFC03C74
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC03C78 an entry: the listing goes on
        addiu(ctx, T2, ZERO, 2);  // BFC03C7C
        PSX_BRANCH(t, BFC03C9C, 0xBFC03C80u);
    }
PSX_LABEL(BFC03C80):
    PSX_BIOS_BLOCK(BFC03C80, 4);
    bios_lw(ctx, 0xBFC03C80u, T1, T0, 0x18);  // BFC03C80 the device's error
    nop(ctx);  // BFC03C84
    {
        const bool t = beq(ctx, T1, ZERO);  // BFC03C88 none: nothing more to list
        nop(ctx);  // BFC03C8C
        PSX_BRANCH(t, BFC03C98, 0xBFC03C90u);
    }
PSX_LABEL(BFC03C90):
    PSX_BIOS_BLOCK(BFC03C90, 2);
    {
        const bool t = bne(ctx, T1, T2);  // BFC03C90 another error: the listing goes on later
        nop(ctx);  // BFC03C94
        PSX_BRANCH(t, BFC03C9C, 0xBFC03C98u);
    }
PSX_LABEL(BFC03C98):
    PSX_BIOS_BLOCK(BFC03C98, 1);
    bios_sw(ctx, 0xBFC03C98u, ZERO, ZERO, 0x4BF4);  // BFC03C98 the listing is over
PSX_LABEL(BFC03C9C):
    PSX_BIOS_BLOCK(BFC03C9C, 4);
    bios_lw(ctx, 0xBFC03C9Cu, RA, SP, 16);  // BFC03C9C
    nop(ctx);  // BFC03CA0
    {
        const u32 t = jr(ctx, RA);  // BFC03CA4
        addiu(ctx, SP, SP, 24);  // BFC03CA8
        PSX_JUMP_TO(t);
    }
}

// Per-unit device call (a0 path): a borrowed descriptor with the path's unit
// and device handed to the device's per-unit operation. 1, or 0. Frame 32:
// the device word at sp+16, the unit at sp+20, s0, ra; the path at sp+32.
PSX_BIOS_ROUTINE(1FC03FD4, 0x9C) {
    PSX_BIOS_ENTRY(1FC03FD4) {
        PSX_RESUME_AT(BFC03FE8);
        PSX_RESUME_AT(BFC03FF0);
        PSX_RESUME_AT(BFC03FF8);
        PSX_RESUME_AT(BFC04008);
        PSX_RESUME_AT(BFC04014);
        PSX_RESUME_AT(BFC04020);
        PSX_RESUME_AT(BFC04040);
        PSX_RESUME_AT(BFC0404C);
        PSX_RESUME_AT(BFC04054);
        PSX_RESUME_AT(BFC04058);
        PSX_RESUME_AT(BFC04060);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03FD4, 5);
    addiu(ctx, SP, SP, -0x20);  // BFC03FD4
    bios_sw(ctx, 0xBFC03FD8u, RA, SP, 0x1C);  // BFC03FD8
    bios_sw(ctx, 0xBFC03FDCu, S0, SP, 0x18);  // BFC03FDC
    jal(ctx, 0xBFC03FE0u);  // BFC03FE0 descriptor allocation
    bios_sw(ctx, 0xBFC03FE4u, A0, SP, 0x20);  // BFC03FE4
    PSX_CALL(0xBFC04374u);
PSX_LABEL(BFC03FE8):
    PSX_BIOS_BLOCK(BFC03FE8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC03FE8
        move(ctx, S0, V0);  // BFC03FEC
        PSX_BRANCH(t, BFC03FF8, 0xBFC03FF0u);
    }
PSX_LABEL(BFC03FF0):
    PSX_BIOS_BLOCK(BFC03FF0, 2);
    j(ctx);  // BFC03FF0
    addiu(ctx, T0, ZERO, 0x18);  // BFC03FF4 none free
    PSX_GOTO(BFC04058);
PSX_LABEL(BFC03FF8):
    PSX_BIOS_BLOCK(BFC03FF8, 4);
    bios_lw(ctx, 0xBFC03FF8u, A0, SP, 0x20);  // BFC03FF8
    addiu(ctx, A1, SP, 0x10);  // BFC03FFC
    jal(ctx, 0xBFC04000u);  // BFC04000 path parser
    addiu(ctx, A2, SP, 0x14);  // BFC04004
    PSX_CALL(0xBFC043D0u);
PSX_LABEL(BFC04008):
    PSX_BIOS_BLOCK(BFC04008, 3);
    addiu(ctx, T0, ZERO, -1);  // BFC04008
    {
        const bool t = bne(ctx, V0, T0);  // BFC0400C
        nop(ctx);  // BFC04010
        PSX_BRANCH(t, BFC04020, 0xBFC04014u);
    }
PSX_LABEL(BFC04014):
    PSX_BIOS_BLOCK(BFC04014, 3);
    bios_sw(ctx, 0xBFC04014u, ZERO, S0, 0);  // BFC04014
    j(ctx);  // BFC04018
    addiu(ctx, T0, ZERO, 0x13);  // BFC0401C no such device
    PSX_GOTO(BFC04058);
PSX_LABEL(BFC04020):
    PSX_BIOS_BLOCK(BFC04020, 8);
    bios_lw(ctx, 0xBFC04020u, T0, SP, 0x14);  // BFC04020
    bios_lw(ctx, 0xBFC04024u, T1, SP, 0x10);  // BFC04024
    bios_sw(ctx, 0xBFC04028u, T0, S0, 4);  // BFC04028
    bios_sw(ctx, 0xBFC0402Cu, T1, S0, 0x1C);  // BFC0402C
    bios_lw(ctx, 0xBFC04030u, T2, T1, 0x3C);  // BFC04030 per-unit operation
    nop(ctx);  // BFC04034
    {
        const u32 t = jalr(ctx, 0xBFC04038u, RA, T2);  // BFC04038
        move(ctx, A0, S0);  // BFC0403C
        PSX_CALL(t);
    }
PSX_LABEL(BFC04040):
    PSX_BIOS_BLOCK(BFC04040, 3);
    bios_sw(ctx, 0xBFC04040u, ZERO, S0, 0);  // BFC04040 given back
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC04044
        nop(ctx);  // BFC04048
        PSX_BRANCH(t, BFC04054, 0xBFC0404Cu);
    }
PSX_LABEL(BFC0404C):
    PSX_BIOS_BLOCK(BFC0404C, 2);
    j(ctx);  // BFC0404C
    addiu(ctx, V0, ZERO, 1);  // BFC04050
    PSX_GOTO(BFC04060);
PSX_LABEL(BFC04054):
    PSX_BIOS_BLOCK(BFC04054, 1);
    bios_lw(ctx, 0xBFC04054u, T0, S0, 0x18);  // BFC04054
PSX_LABEL(BFC04058):
    PSX_BIOS_BLOCK(BFC04058, 2);
    bios_sw(ctx, 0xBFC04058u, T0, ZERO, 0x4BF0);  // BFC04058
    move(ctx, V0, ZERO);  // BFC0405C
PSX_LABEL(BFC04060):
    PSX_BIOS_BLOCK(BFC04060, 4);
    bios_lw(ctx, 0xBFC04060u, RA, SP, 0x1C);  // BFC04060
    bios_lw(ctx, 0xBFC04064u, S0, SP, 0x18);  // BFC04064
    {
        const u32 t = jr(ctx, RA);  // BFC04068
        addiu(ctx, SP, SP, 0x20);  // BFC0406C
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x41);

// Rename (a0 old path, a1 new path): one borrowed descriptor for both paths;
// the units must agree (tested before the new path's device); the old path's
// device's rename operation gets the descriptor (old unit, new device) with
// the two names. 1, or 0. Frame 56: device and unit words of the old path at
// sp+16/20 and of the new at sp+24/28, s0-s2, ra; the paths at sp+56/60.
PSX_BIOS_ROUTINE(1FC04FA4, 0x11C) {
    PSX_BIOS_ENTRY(1FC04FA4) {
        PSX_RESUME_AT(BFC04FC4);
        PSX_RESUME_AT(BFC04FCC);
        PSX_RESUME_AT(BFC04FD4);
        PSX_RESUME_AT(BFC04FDC);
        PSX_RESUME_AT(BFC04FEC);
        PSX_RESUME_AT(BFC04FF8);
        PSX_RESUME_AT(BFC05000);
        PSX_RESUME_AT(BFC05010);
        PSX_RESUME_AT(BFC05028);
        PSX_RESUME_AT(BFC05030);
        PSX_RESUME_AT(BFC0503C);
        PSX_RESUME_AT(BFC05044);
        PSX_RESUME_AT(BFC05078);
        PSX_RESUME_AT(BFC05080);
        PSX_RESUME_AT(BFC0508C);
        PSX_RESUME_AT(BFC05090);
        PSX_RESUME_AT(BFC050A0);
        PSX_RESUME_AT(BFC050A8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04FA4, 8);
    addiu(ctx, SP, SP, -0x38);  // BFC04FA4
    bios_sw(ctx, 0xBFC04FA8u, RA, SP, 0x2C);  // BFC04FA8
    bios_sw(ctx, 0xBFC04FACu, S0, SP, 0x20);  // BFC04FAC
    bios_sw(ctx, 0xBFC04FB0u, S1, SP, 0x24);  // BFC04FB0
    bios_sw(ctx, 0xBFC04FB4u, S2, SP, 0x28);  // BFC04FB4
    bios_sw(ctx, 0xBFC04FB8u, A0, SP, 0x38);  // BFC04FB8
    jal(ctx, 0xBFC04FBCu);  // BFC04FBC descriptor allocation: old path
    bios_sw(ctx, 0xBFC04FC0u, A1, SP, 0x3C);  // BFC04FC0
    PSX_CALL(0xBFC04374u);
PSX_LABEL(BFC04FC4):
    PSX_BIOS_BLOCK(BFC04FC4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC04FC4
        move(ctx, S0, V0);  // BFC04FC8
        PSX_BRANCH(t, BFC04FD4, 0xBFC04FCCu);
    }
PSX_LABEL(BFC04FCC):
    PSX_BIOS_BLOCK(BFC04FCC, 2);
    j(ctx);  // BFC04FCC
    addiu(ctx, T0, ZERO, 0x18);  // BFC04FD0 none free
    PSX_GOTO(BFC050A0);
PSX_LABEL(BFC04FD4):
    PSX_BIOS_BLOCK(BFC04FD4, 2);
    jal(ctx, 0xBFC04FD4u);  // BFC04FD4 new path: the same descriptor again
    nop(ctx);  // BFC04FD8
    PSX_CALL(0xBFC04374u);
PSX_LABEL(BFC04FDC):
    PSX_BIOS_BLOCK(BFC04FDC, 4);
    bios_lw(ctx, 0xBFC04FDCu, A0, SP, 0x38);  // BFC04FDC
    addiu(ctx, A1, SP, 0x10);  // BFC04FE0
    jal(ctx, 0xBFC04FE4u);  // BFC04FE4 path parser: old path
    addiu(ctx, A2, SP, 0x14);  // BFC04FE8
    PSX_CALL(0xBFC043D0u);
PSX_LABEL(BFC04FEC):
    PSX_BIOS_BLOCK(BFC04FEC, 3);
    addiu(ctx, T0, ZERO, -1);  // BFC04FEC
    {
        const bool t = bne(ctx, V0, T0);  // BFC04FF0
        move(ctx, S1, V0);  // BFC04FF4
        PSX_BRANCH(t, BFC05000, 0xBFC04FF8u);
    }
PSX_LABEL(BFC04FF8):
    PSX_BIOS_BLOCK(BFC04FF8, 2);
    j(ctx);  // BFC04FF8
    addiu(ctx, T0, ZERO, 0x13);  // BFC04FFC no such device
    PSX_GOTO(BFC05090);
PSX_LABEL(BFC05000):
    PSX_BIOS_BLOCK(BFC05000, 4);
    bios_lw(ctx, 0xBFC05000u, A0, SP, 0x3C);  // BFC05000
    addiu(ctx, A1, SP, 0x18);  // BFC05004
    jal(ctx, 0xBFC05008u);  // BFC05008 path parser: new path
    addiu(ctx, A2, SP, 0x1C);  // BFC0500C
    PSX_CALL(0xBFC043D0u);
PSX_LABEL(BFC05010):
    PSX_BIOS_BLOCK(BFC05010, 6);
    move(ctx, S2, V0);  // BFC05010
    bios_lw(ctx, 0xBFC05014u, T0, SP, 0x14);  // BFC05014
    bios_lw(ctx, 0xBFC05018u, T1, SP, 0x1C);  // BFC05018
    nop(ctx);  // BFC0501C
    {
        const bool t = beq(ctx, T0, T1);  // BFC05020
        nop(ctx);  // BFC05024
        PSX_BRANCH(t, BFC05030, 0xBFC05028u);
    }
PSX_LABEL(BFC05028):
    PSX_BIOS_BLOCK(BFC05028, 2);
    j(ctx);  // BFC05028
    addiu(ctx, T0, ZERO, 0x12);  // BFC0502C units differ
    PSX_GOTO(BFC05090);
PSX_LABEL(BFC05030):
    PSX_BIOS_BLOCK(BFC05030, 3);
    addiu(ctx, T0, ZERO, -1);  // BFC05030
    {
        const bool t = bne(ctx, S2, T0);  // BFC05034
        nop(ctx);  // BFC05038
        PSX_BRANCH(t, BFC05044, 0xBFC0503Cu);
    }
PSX_LABEL(BFC0503C):
    PSX_BIOS_BLOCK(BFC0503C, 2);
    j(ctx);  // BFC0503C
    addiu(ctx, T0, ZERO, 0x13);  // BFC05040 no such device
    PSX_GOTO(BFC05090);
PSX_LABEL(BFC05044):
    PSX_BIOS_BLOCK(BFC05044, 13);
    bios_lw(ctx, 0xBFC05044u, T0, SP, 0x14);  // BFC05044
    bios_lw(ctx, 0xBFC05048u, T1, SP, 0x10);  // BFC05048
    bios_lw(ctx, 0xBFC0504Cu, T2, SP, 0x18);  // BFC0504C
    bios_sw(ctx, 0xBFC05050u, T0, S0, 4);  // BFC05050
    bios_sw(ctx, 0xBFC05054u, T1, S0, 0x1C);  // BFC05054
    bios_sw(ctx, 0xBFC05058u, T0, S0, 4);  // BFC05058
    bios_sw(ctx, 0xBFC0505Cu, T2, S0, 0x1C);  // BFC0505C the new path's device
    bios_lw(ctx, 0xBFC05060u, T3, T1, 0x44);  // BFC05060 the old device's rename operation
    move(ctx, A0, S0);  // BFC05064
    move(ctx, A1, S1);  // BFC05068
    move(ctx, A2, S0);  // BFC0506C
    {
        const u32 t = jalr(ctx, 0xBFC05070u, RA, T3);  // BFC05070
        move(ctx, A3, S2);  // BFC05074
        PSX_CALL(t);
    }
PSX_LABEL(BFC05078):
    PSX_BIOS_BLOCK(BFC05078, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC05078
        nop(ctx);  // BFC0507C
        PSX_BRANCH(t, BFC0508C, 0xBFC05080u);
    }
PSX_LABEL(BFC05080):
    PSX_BIOS_BLOCK(BFC05080, 3);
    bios_sw(ctx, 0xBFC05080u, ZERO, S0, 0);  // BFC05080
    j(ctx);  // BFC05084
    addiu(ctx, V0, ZERO, 1);  // BFC05088
    PSX_GOTO(BFC050A8);
PSX_LABEL(BFC0508C):
    PSX_BIOS_BLOCK(BFC0508C, 1);
    bios_lw(ctx, 0xBFC0508Cu, T0, S0, 0x18);  // BFC0508C
PSX_LABEL(BFC05090):
    PSX_BIOS_BLOCK(BFC05090, 4);
    bios_sw(ctx, 0xBFC05090u, T0, ZERO, 0x4BF0);  // BFC05090
    bios_sw(ctx, 0xBFC05094u, ZERO, S0, 0);  // BFC05094
    j(ctx);  // BFC05098
    move(ctx, V0, ZERO);  // BFC0509C
    PSX_GOTO(BFC050A8);
PSX_LABEL(BFC050A0):
    PSX_BIOS_BLOCK(BFC050A0, 2);
    bios_sw(ctx, 0xBFC050A0u, T0, ZERO, 0x4BF0);  // BFC050A0
    move(ctx, V0, ZERO);  // BFC050A4
PSX_LABEL(BFC050A8):
    PSX_BIOS_BLOCK(BFC050A8, 6);
    bios_lw(ctx, 0xBFC050A8u, RA, SP, 0x2C);  // BFC050A8
    bios_lw(ctx, 0xBFC050ACu, S0, SP, 0x20);  // BFC050AC
    bios_lw(ctx, 0xBFC050B0u, S1, SP, 0x24);  // BFC050B0
    bios_lw(ctx, 0xBFC050B4u, S2, SP, 0x28);  // BFC050B4
    {
        const u32 t = jr(ctx, RA);  // BFC050B8
        addiu(ctx, SP, SP, 0x38);  // BFC050BC
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x44);

// Per-file device call (a0 path): as the per-unit call, with the device's
// per-file operation given the descriptor and the file name. 1, or 0.
PSX_BIOS_ROUTINE(1FC050DC, 0xB0) {
    PSX_BIOS_ENTRY(1FC050DC) {
        PSX_RESUME_AT(BFC050F0);
        PSX_RESUME_AT(BFC050F8);
        PSX_RESUME_AT(BFC05100);
        PSX_RESUME_AT(BFC05110);
        PSX_RESUME_AT(BFC0511C);
        PSX_RESUME_AT(BFC05128);
        PSX_RESUME_AT(BFC05148);
        PSX_RESUME_AT(BFC05150);
        PSX_RESUME_AT(BFC0515C);
        PSX_RESUME_AT(BFC05174);
        PSX_RESUME_AT(BFC0517C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC050DC, 5);
    addiu(ctx, SP, SP, -0x20);  // BFC050DC
    bios_sw(ctx, 0xBFC050E0u, RA, SP, 0x1C);  // BFC050E0
    bios_sw(ctx, 0xBFC050E4u, S0, SP, 0x18);  // BFC050E4
    jal(ctx, 0xBFC050E8u);  // BFC050E8 descriptor allocation
    bios_sw(ctx, 0xBFC050ECu, A0, SP, 0x20);  // BFC050EC
    PSX_CALL(0xBFC04374u);
PSX_LABEL(BFC050F0):
    PSX_BIOS_BLOCK(BFC050F0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC050F0
        move(ctx, S0, V0);  // BFC050F4
        PSX_BRANCH(t, BFC05100, 0xBFC050F8u);
    }
PSX_LABEL(BFC050F8):
    PSX_BIOS_BLOCK(BFC050F8, 2);
    j(ctx);  // BFC050F8
    addiu(ctx, T0, ZERO, 0x18);  // BFC050FC none free
    PSX_GOTO(BFC05174);
PSX_LABEL(BFC05100):
    PSX_BIOS_BLOCK(BFC05100, 4);
    bios_lw(ctx, 0xBFC05100u, A0, SP, 0x20);  // BFC05100
    addiu(ctx, A1, SP, 0x10);  // BFC05104
    jal(ctx, 0xBFC05108u);  // BFC05108 path parser
    addiu(ctx, A2, SP, 0x14);  // BFC0510C
    PSX_CALL(0xBFC043D0u);
PSX_LABEL(BFC05110):
    PSX_BIOS_BLOCK(BFC05110, 3);
    addiu(ctx, T0, ZERO, -1);  // BFC05110
    {
        const bool t = bne(ctx, V0, T0);  // BFC05114
        nop(ctx);  // BFC05118
        PSX_BRANCH(t, BFC05128, 0xBFC0511Cu);
    }
PSX_LABEL(BFC0511C):
    PSX_BIOS_BLOCK(BFC0511C, 3);
    bios_sw(ctx, 0xBFC0511Cu, ZERO, S0, 0);  // BFC0511C
    j(ctx);  // BFC05120
    addiu(ctx, T0, ZERO, 0x13);  // BFC05124 no such device
    PSX_GOTO(BFC05174);
PSX_LABEL(BFC05128):
    PSX_BIOS_BLOCK(BFC05128, 8);
    bios_lw(ctx, 0xBFC05128u, T0, SP, 0x14);  // BFC05128
    bios_lw(ctx, 0xBFC0512Cu, T1, SP, 0x10);  // BFC0512C
    bios_sw(ctx, 0xBFC05130u, T0, S0, 4);  // BFC05130
    bios_sw(ctx, 0xBFC05134u, T1, S0, 0x1C);  // BFC05134
    bios_lw(ctx, 0xBFC05138u, T2, T1, 0x2C);  // BFC05138 per-file operation
    move(ctx, A0, S0);  // BFC0513C
    {
        const u32 t = jalr(ctx, 0xBFC05140u, RA, T2);  // BFC05140
        move(ctx, A1, V0);  // BFC05144
        PSX_CALL(t);
    }
PSX_LABEL(BFC05148):
    PSX_BIOS_BLOCK(BFC05148, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC05148
        nop(ctx);  // BFC0514C
        PSX_BRANCH(t, BFC0515C, 0xBFC05150u);
    }
PSX_LABEL(BFC05150):
    PSX_BIOS_BLOCK(BFC05150, 3);
    bios_sw(ctx, 0xBFC05150u, ZERO, S0, 0);  // BFC05150 given back
    j(ctx);  // BFC05154
    addiu(ctx, V0, ZERO, 1);  // BFC05158
    PSX_GOTO(BFC0517C);
PSX_LABEL(BFC0515C):
    PSX_BIOS_BLOCK(BFC0515C, 6);
    bios_lw(ctx, 0xBFC0515Cu, T0, S0, 0x18);  // BFC0515C
    nop(ctx);  // BFC05160
    bios_sw(ctx, 0xBFC05164u, T0, ZERO, 0x4BF0);  // BFC05164 errno before the give-back
    bios_sw(ctx, 0xBFC05168u, ZERO, S0, 0);  // BFC05168
    j(ctx);  // BFC0516C
    move(ctx, V0, ZERO);  // BFC05170
    PSX_GOTO(BFC0517C);
PSX_LABEL(BFC05174):
    PSX_BIOS_BLOCK(BFC05174, 2);
    bios_sw(ctx, 0xBFC05174u, T0, ZERO, 0x4BF0);  // BFC05174
    move(ctx, V0, ZERO);  // BFC05178
PSX_LABEL(BFC0517C):
    PSX_BIOS_BLOCK(BFC0517C, 4);
    bios_lw(ctx, 0xBFC0517Cu, RA, SP, 0x1C);  // BFC0517C
    bios_lw(ctx, 0xBFC05180u, S0, SP, 0x18);  // BFC05180
    {
        const u32 t = jr(ctx, RA);  // BFC05184
        addiu(ctx, SP, SP, 0x20);  // BFC05188
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x45);
