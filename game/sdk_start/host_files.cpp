// Development-host file routines. Nothing is attached to this machine: the
// host-request instruction changes no register and no memory, so every result
// comes from v0 and v1 as the caller left them, and no host file is ever
// reached whatever the game asks for.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Open: a0 = name, a1 = mode; -1 when v0 is non-zero after the request,
// else v1.
PSX_GAME_ROUTINE(80028BFC, 0x20) {
    PSX_GAME_ENTRY(80028BFC) {
        PSX_RESUME_AT(80028C10);
        PSX_RESUME_AT(80028C14);
        PSX_RESUME_DEFAULT(80028BFC);
    }
    PSX_BLOCK(80028BFC, 5);
    move(ctx, A2, A1);                              // 80028BFC
    move(ctx, A1, A0);                              // 80028C00
    nop(ctx);                                       // 80028C04 host request: no host here, nothing changes
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028C08
        move(ctx, V0, V1);                          // 80028C0C
        PSX_BRANCH(t, 80028C14, 0x80028C10u);
    }
PSX_LABEL(80028C10):
    PSX_BLOCK(80028C10, 1);
    addiu(ctx, V0, ZERO, -1);                       // 80028C10
PSX_LABEL(80028C14):
    PSX_BLOCK(80028C14, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028C14
        nop(ctx);                                   // 80028C18
        PSX_JUMP_TO(t);
    }
}

// Close: a0 = handle; v0 as the caller left it.
PSX_GAME_ROUTINE(80028C1C, 0x10) {
    PSX_GAME_ENTRY(80028C1C) {
        PSX_RESUME_DEFAULT(80028C1C);
    }
    PSX_BLOCK(80028C1C, 4);
    move(ctx, A1, A0);                              // 80028C1C
    nop(ctx);                                       // 80028C20 host request
    {
        const u32 t = jr(ctx, RA);                  // 80028C24
        nop(ctx);                                   // 80028C28
        PSX_JUMP_TO(t);
    }
}

// Seek: a0 = handle, a1 = offset, a2 = origin; -1 or v1.
PSX_GAME_ROUTINE(80028C2C, 0x24) {
    PSX_GAME_ENTRY(80028C2C) {
        PSX_RESUME_AT(80028C44);
        PSX_RESUME_AT(80028C48);
        PSX_RESUME_DEFAULT(80028C2C);
    }
    PSX_BLOCK(80028C2C, 6);
    move(ctx, A3, A2);                              // 80028C2C
    move(ctx, A2, A1);                              // 80028C30
    move(ctx, A1, A0);                              // 80028C34
    nop(ctx);                                       // 80028C38 host request
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028C3C
        move(ctx, V0, V1);                          // 80028C40
        PSX_BRANCH(t, 80028C48, 0x80028C44u);
    }
PSX_LABEL(80028C44):
    PSX_BLOCK(80028C44, 1);
    addiu(ctx, V0, ZERO, -1);                       // 80028C44
PSX_LABEL(80028C48):
    PSX_BLOCK(80028C48, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028C48
        nop(ctx);                                   // 80028C4C
        PSX_JUMP_TO(t);
    }
}

// Create: a0 = name; -1 or v1.
PSX_GAME_ROUTINE(80028C50, 0x20) {
    PSX_GAME_ENTRY(80028C50) {
        PSX_RESUME_AT(80028C64);
        PSX_RESUME_AT(80028C68);
        PSX_RESUME_DEFAULT(80028C50);
    }
    PSX_BLOCK(80028C50, 5);
    move(ctx, A1, A0);                              // 80028C50
    move(ctx, A2, ZERO);                            // 80028C54
    nop(ctx);                                       // 80028C58 host request
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028C5C
        move(ctx, V0, V1);                          // 80028C60
        PSX_BRANCH(t, 80028C68, 0x80028C64u);
    }
PSX_LABEL(80028C64):
    PSX_BLOCK(80028C64, 1);
    addiu(ctx, V0, ZERO, -1);                       // 80028C64
PSX_LABEL(80028C68):
    PSX_BLOCK(80028C68, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028C68
        nop(ctx);                                   // 80028C6C
        PSX_JUMP_TO(t);
    }
}

// Initialisation: v0 as the caller left it.
PSX_GAME_ROUTINE(80028D88, 0xC) {
    PSX_GAME_ENTRY(80028D88) {
        PSX_RESUME_DEFAULT(80028D88);
    }
    PSX_BLOCK(80028D88, 3);
    nop(ctx);                                       // 80028D88 host request
    {
        const u32 t = jr(ctx, RA);                  // 80028D8C
        nop(ctx);                                   // 80028D90
        PSX_JUMP_TO(t);
    }
}

// Read: a0 = handle, a1 = buffer, a2 = count, moved in chunks of at most
// 0x8000 bytes through the single read transfer; the total, or -1 as soon as
// a transfer reports -1. A short transfer ends the loop. The chunk test's
// result is still in v0 when the transfer runs; the loop computes the next
// one in the delay slot of its back branch.
PSX_GAME_ALIAS_BODY(80028DF0, 80028DF0, 0xBC) {
    PSX_GAME_ALIAS_ENTRY(80028DF0);
    PSX_GAME_ALIAS_ENTRY(80028E34);
    PSX_GAME_ALIAS_ENTRY(80028E70);
    PSX_GAME_ALIAS_ENTRY(80028E80);
    PSX_GAME_ALIAS_ENTRY(80028E84);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80028E28);
        PSX_RESUME_AT(80028E3C);
        PSX_RESUME_AT(80028E40);
        PSX_RESUME_AT(80028E54);
        PSX_RESUME_AT(80028E5C);
        PSX_RESUME_AT(80028E64);
        PSX_RESUME_AT(80028E78);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80028DF0);
        PSX_BODY_ENTRY_AT(80028E34);
        PSX_BODY_ENTRY_AT(80028E70);
        PSX_BODY_ENTRY_AT(80028E80);
        PSX_BODY_ENTRY_AT(80028E84);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80028DF0):
    PSX_BLOCK(80028DF0, 14);
    addiu(ctx, SP, SP, -0x30);                      // 80028DF0
    sw(ctx, 0x80028DF4u, S0, SP, 0x10);             // 80028DF4
    sw(ctx, 0x80028DF8u, S1, SP, 0x14);             // 80028DF8
    sw(ctx, 0x80028DFCu, S2, SP, 0x18);             // 80028DFC
    sw(ctx, 0x80028E00u, S3, SP, 0x1C);             // 80028E00
    sw(ctx, 0x80028E04u, S4, SP, 0x20);             // 80028E04
    sw(ctx, 0x80028E08u, S5, SP, 0x24);             // 80028E08
    sw(ctx, 0x80028E0Cu, S6, SP, 0x28);             // 80028E0C
    sw(ctx, 0x80028E10u, RA, SP, 0x2C);             // 80028E10
    move(ctx, S6, A0);                              // 80028E14 handle
    move(ctx, S2, A1);                              // 80028E18 buffer
    move(ctx, S1, A2);                              // 80028E1C remaining
    {
        const bool t = beq(ctx, A2, ZERO);          // 80028E20
        move(ctx, S3, ZERO);                        // 80028E24 total
        PSX_BRANCH(t, 80028E80, 0x80028E28u);
    }
PSX_LABEL(80028E28):
    PSX_BLOCK(80028E28, 3);
    ori(ctx, S5, ZERO, 0x8000);                     // 80028E28 chunk limit
    addiu(ctx, S4, ZERO, -1);                       // 80028E2C
    sltu(ctx, V0, S5, S1);                          // 80028E30 0x8000 < remaining?
PSX_LABEL(80028E34):
    PSX_BLOCK(80028E34, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028E34
        move(ctx, S0, S1);                          // 80028E38 chunk = remaining
        PSX_BRANCH(t, 80028E40, 0x80028E3Cu);
    }
PSX_LABEL(80028E3C):
    PSX_BLOCK(80028E3C, 1);
    move(ctx, S0, S5);                              // 80028E3C chunk = 0x8000
PSX_LABEL(80028E40):
    PSX_BLOCK(80028E40, 5);
    move(ctx, A0, ZERO);                            // 80028E40
    move(ctx, A1, S6);                              // 80028E44
    move(ctx, A2, S0);                              // 80028E48
    jal(ctx, 0x80028E4Cu);                          // 80028E4C
    move(ctx, A3, S2);                              // 80028E50
    PSX_CALL(0x80028EACu);
PSX_LABEL(80028E54):
    PSX_BLOCK(80028E54, 2);
    {
        const bool t = bne(ctx, V0, S4);            // 80028E54
        addu(ctx, S3, S3, V0);                      // 80028E58
        PSX_BRANCH(t, 80028E64, 0x80028E5Cu);
    }
PSX_LABEL(80028E5C):
    PSX_BLOCK(80028E5C, 2);
    j(ctx);                                         // 80028E5C -1 ends the transfer with -1
    nop(ctx);                                       // 80028E60
    PSX_GOTO(80028E84);
PSX_LABEL(80028E64):
    PSX_BLOCK(80028E64, 3);
    addu(ctx, S2, S2, V0);                          // 80028E64
    subu(ctx, S1, S1, V0);                          // 80028E68
    slt(ctx, V1, V0, S0);                           // 80028E6C
PSX_LABEL(80028E70):
    PSX_BLOCK(80028E70, 2);
    {
        const bool t = bne(ctx, V1, ZERO);          // 80028E70 a short transfer: the total
        nop(ctx);                                   // 80028E74
        PSX_BRANCH(t, 80028E80, 0x80028E78u);
    }
PSX_LABEL(80028E78):
    PSX_BLOCK(80028E78, 2);
    {
        const bool t = bne(ctx, S1, ZERO);          // 80028E78
        sltu(ctx, V0, S5, S1);                      // 80028E7C 0x8000 < remaining?
        PSX_BRANCH(t, 80028E34, 0x80028E80u);
    }
PSX_LABEL(80028E80):
    PSX_BLOCK(80028E80, 1);
    move(ctx, V0, S3);                              // 80028E80 the result
PSX_LABEL(80028E84):
    PSX_BLOCK(80028E84, 10);
    lw(ctx, RA, SP, 0x2C);                          // 80028E84 shared exit
    lw(ctx, S6, SP, 0x28);                          // 80028E88
    lw(ctx, S5, SP, 0x24);                          // 80028E8C
    lw(ctx, S4, SP, 0x20);                          // 80028E90
    lw(ctx, S3, SP, 0x1C);                          // 80028E94
    lw(ctx, S2, SP, 0x18);                          // 80028E98
    lw(ctx, S1, SP, 0x14);                          // 80028E9C
    lw(ctx, S0, SP, 0x10);                          // 80028EA0
    {
        const u32 t = jr(ctx, RA);                  // 80028EA4
        addiu(ctx, SP, SP, 0x30);                   // 80028EA8
        PSX_JUMP_TO(t);
    }
}

// One read transfer: a1 = handle, a2 = count, a3 = buffer; -1 when v0 is
// non-zero after the request, else v1.
PSX_GAME_ALIAS_BODY(80028EAC, 80028EAC, 0x18) {
    PSX_GAME_ALIAS_ENTRY(80028EAC);
    PSX_GAME_ALIAS_ENTRY(80028EB4);
    PSX_GAME_ALIAS_ENTRY(80028EB8);
    PSX_GAME_ALIAS_ENTRY(80028EBC);
    PSX_BODY_ENTRY() {
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80028EAC);
        PSX_BODY_ENTRY_AT(80028EB4);
        PSX_BODY_ENTRY_AT(80028EB8);
        PSX_BODY_ENTRY_AT(80028EBC);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80028EAC):
    PSX_BLOCK(80028EAC, 2);
    nop(ctx);                                       // 80028EAC host request
    nop(ctx);                                       // 80028EB0
PSX_LABEL(80028EB4):
    PSX_BLOCK(80028EB4, 1);
    sltu(ctx, V0, ZERO, V0);                        // 80028EB4 1 when the request failed
PSX_LABEL(80028EB8):
    PSX_BLOCK(80028EB8, 1);
    subu(ctx, V0, ZERO, V0);                        // 80028EB8 -1 or 0
PSX_LABEL(80028EBC):
    PSX_BLOCK(80028EBC, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028EBC
        or_(ctx, V0, V0, V1);                       // 80028EC0 -1, or v1
        PSX_JUMP_TO(t);
    }
}

// Write: a0 = handle, a1 = buffer, a2 = count, moved in chunks of at most
// 0x8000 bytes through the single write transfer; the total, or -1 as soon as
// a transfer reports -1. A short transfer ends the loop. The same loop as the
// read's, v0 at the transfer included.
PSX_GAME_ALIAS_BODY(80028EC4, 80028EC4, 0xBC) {
    PSX_GAME_ALIAS_ENTRY(80028EC4);
    PSX_GAME_ALIAS_ENTRY(80028EE0);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80028EFC);
        PSX_RESUME_AT(80028F08);
        PSX_RESUME_AT(80028F10);
        PSX_RESUME_AT(80028F14);
        PSX_RESUME_AT(80028F28);
        PSX_RESUME_AT(80028F30);
        PSX_RESUME_AT(80028F38);
        PSX_RESUME_AT(80028F4C);
        PSX_RESUME_AT(80028F54);
        PSX_RESUME_AT(80028F58);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80028EC4);
        PSX_BODY_ENTRY_AT(80028EE0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80028EC4):
    PSX_BLOCK(80028EC4, 7);
    addiu(ctx, SP, SP, -0x30);                      // 80028EC4
    sw(ctx, 0x80028EC8u, S0, SP, 0x10);             // 80028EC8
    sw(ctx, 0x80028ECCu, S1, SP, 0x14);             // 80028ECC
    sw(ctx, 0x80028ED0u, S2, SP, 0x18);             // 80028ED0
    sw(ctx, 0x80028ED4u, S3, SP, 0x1C);             // 80028ED4
    sw(ctx, 0x80028ED8u, S4, SP, 0x20);             // 80028ED8
    sw(ctx, 0x80028EDCu, S5, SP, 0x24);             // 80028EDC
PSX_LABEL(80028EE0):
    PSX_BLOCK(80028EE0, 7);
    sw(ctx, 0x80028EE0u, S6, SP, 0x28);             // 80028EE0
    sw(ctx, 0x80028EE4u, RA, SP, 0x2C);             // 80028EE4
    move(ctx, S6, A0);                              // 80028EE8 handle
    move(ctx, S2, A1);                              // 80028EEC buffer
    move(ctx, S1, A2);                              // 80028EF0 remaining
    {
        const bool t = beq(ctx, A2, ZERO);          // 80028EF4
        move(ctx, S3, ZERO);                        // 80028EF8 total
        PSX_BRANCH(t, 80028F54, 0x80028EFCu);
    }
PSX_LABEL(80028EFC):
    PSX_BLOCK(80028EFC, 3);
    ori(ctx, S5, ZERO, 0x8000);                     // 80028EFC chunk limit
    addiu(ctx, S4, ZERO, -1);                       // 80028F00
    sltu(ctx, V0, S5, S1);                          // 80028F04 0x8000 < remaining?
PSX_LABEL(80028F08):
    PSX_BLOCK(80028F08, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028F08
        move(ctx, S0, S1);                          // 80028F0C chunk = remaining
        PSX_BRANCH(t, 80028F14, 0x80028F10u);
    }
PSX_LABEL(80028F10):
    PSX_BLOCK(80028F10, 1);
    move(ctx, S0, S5);                              // 80028F10 chunk = 0x8000
PSX_LABEL(80028F14):
    PSX_BLOCK(80028F14, 5);
    move(ctx, A0, ZERO);                            // 80028F14
    move(ctx, A1, S6);                              // 80028F18
    move(ctx, A2, S0);                              // 80028F1C
    jal(ctx, 0x80028F20u);                          // 80028F20
    move(ctx, A3, S2);                              // 80028F24
    PSX_CALL(0x80028F80u);
PSX_LABEL(80028F28):
    PSX_BLOCK(80028F28, 2);
    {
        const bool t = bne(ctx, V0, S4);            // 80028F28
        addu(ctx, S3, S3, V0);                      // 80028F2C
        PSX_BRANCH(t, 80028F38, 0x80028F30u);
    }
PSX_LABEL(80028F30):
    PSX_BLOCK(80028F30, 2);
    j(ctx);                                         // 80028F30 -1 ends the transfer with -1
    nop(ctx);                                       // 80028F34
    PSX_GOTO(80028F58);
PSX_LABEL(80028F38):
    PSX_BLOCK(80028F38, 5);
    addu(ctx, S2, S2, V0);                          // 80028F38
    subu(ctx, S1, S1, V0);                          // 80028F3C
    slt(ctx, V1, V0, S0);                           // 80028F40
    {
        const bool t = bne(ctx, V1, ZERO);          // 80028F44 a short transfer: the total
        nop(ctx);                                   // 80028F48
        PSX_BRANCH(t, 80028F54, 0x80028F4Cu);
    }
PSX_LABEL(80028F4C):
    PSX_BLOCK(80028F4C, 2);
    {
        const bool t = bne(ctx, S1, ZERO);          // 80028F4C
        sltu(ctx, V0, S5, S1);                      // 80028F50 0x8000 < remaining?
        PSX_BRANCH(t, 80028F08, 0x80028F54u);
    }
PSX_LABEL(80028F54):
    PSX_BLOCK(80028F54, 1);
    move(ctx, V0, S3);                              // 80028F54 the result
PSX_LABEL(80028F58):
    PSX_BLOCK(80028F58, 10);
    lw(ctx, RA, SP, 0x2C);                          // 80028F58 shared exit
    lw(ctx, S6, SP, 0x28);                          // 80028F5C
    lw(ctx, S5, SP, 0x24);                          // 80028F60
    lw(ctx, S4, SP, 0x20);                          // 80028F64
    lw(ctx, S3, SP, 0x1C);                          // 80028F68
    lw(ctx, S2, SP, 0x18);                          // 80028F6C
    lw(ctx, S1, SP, 0x14);                          // 80028F70
    lw(ctx, S0, SP, 0x10);                          // 80028F74
    {
        const u32 t = jr(ctx, RA);                  // 80028F78
        addiu(ctx, SP, SP, 0x30);                   // 80028F7C
        PSX_JUMP_TO(t);
    }
}

// One write transfer: a1 = handle, a2 = count, a3 = buffer; -1 or v1.
PSX_GAME_ROUTINE(80028F80, 0x18) {
    PSX_GAME_ENTRY(80028F80) {
        PSX_RESUME_AT(80028F8C);
        PSX_RESUME_AT(80028F90);
        PSX_RESUME_DEFAULT(80028F80);
    }
    PSX_BLOCK(80028F80, 3);
    nop(ctx);                                       // 80028F80 host request
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028F84
        move(ctx, V0, V1);                          // 80028F88
        PSX_BRANCH(t, 80028F90, 0x80028F8Cu);
    }
PSX_LABEL(80028F8C):
    PSX_BLOCK(80028F8C, 1);
    addiu(ctx, V0, ZERO, -1);                       // 80028F8C
PSX_LABEL(80028F90):
    PSX_BLOCK(80028F90, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80028F90
        nop(ctx);                                   // 80028F94
        PSX_JUMP_TO(t);
    }
}
