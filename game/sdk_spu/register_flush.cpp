// Deferred register flush: the pending pmon, non, eon and key pairs written
// to the SPU for the groups asked for that wait.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kWriteFlags = 0x80079C88u, kDeferred = 0x80079CBCu, kKeyedOnPending = 0x80079C84u,
              kPending = 0x8009E138u;
}  // namespace

// Deferred register flush, a0 = the groups to write (0: every group): each
// waiting group's kept values written and its flag cleared, pmon, non, eon,
// then the keys (kept key pairs emptied, keyed-on record made current in
// deferred mode); v0 = the groups written.
PSX_GAME_ROUTINE(80034D28, 0x154) {
    PSX_GAME_ENTRY(80034D28) {
        PSX_RESUME_AT(80034D38);
        PSX_RESUME_AT(80034D44);
        PSX_RESUME_AT(80034D5C);
        PSX_RESUME_AT(80034D98);
        PSX_RESUME_AT(80034DA0);
        PSX_RESUME_AT(80034DA8);
        PSX_RESUME_AT(80034DC0);
        PSX_RESUME_AT(80034DFC);
        PSX_RESUME_AT(80034E04);
        PSX_RESUME_AT(80034E0C);
        PSX_RESUME_AT(80034E24);
        PSX_RESUME_AT(80034E60);
        PSX_RESUME_AT(80034E68);
        PSX_RESUME_AT(80034E70);
        PSX_RESUME_DEFAULT(80034D28);
    }
    PSX_BLOCK(80034D28, 4);
    move(ctx, A1, A0);                              // 80034D28
    move(ctx, A2, ZERO);                            // 80034D2C groups written
    {
        const bool t = beq(ctx, A0, ZERO);          // 80034D30 every group
        move(ctx, A3, A0);                          // 80034D34
        PSX_BRANCH(t, 80034D44, 0x80034D38u);
    }
PSX_LABEL(80034D38):
    PSX_BLOCK(80034D38, 3);
    andi(ctx, V0, A1, 2);                           // 80034D38
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034D3C
        nop(ctx);                                   // 80034D40
        PSX_BRANCH(t, 80034D98, 0x80034D44u);
    }
PSX_LABEL(80034D44):
    PSX_BLOCK(80034D44, 6);
    lui(ctx, V1, hi(kWriteFlags));                  // 80034D44
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034D48
    nop(ctx);                                       // 80034D4C
    andi(ctx, V0, V0, 0x2);                         // 80034D50
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034D54 not waiting
        nop(ctx);                                   // 80034D58
        PSX_BRANCH(t, 80034D98, 0x80034D5Cu);
    }
PSX_LABEL(80034D5C):
    PSX_BLOCK(80034D5C, 15);
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034D5C
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80034D60
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 80034D64
    addiu(ctx, AT, ZERO, -3);                       // 80034D68
    and_(ctx, V0, V0, AT);                          // 80034D6C
    sw(ctx, 0x80034D70u, V0, V1, lo(kWriteFlags));  // 80034D70
    lui(ctx, AT, hi(kPending));                     // 80034D74
    lhu(ctx, V0, AT, lo(kPending + 0x8));           // 80034D78
    nop(ctx);                                       // 80034D7C
    sh(ctx, 0x80034D80u, V0, A0, 0x190);            // 80034D80 pmon low
    lhu(ctx, V0, AT, lo(kPending + 0xA));           // 80034D84
    nop(ctx);                                       // 80034D88
    sh(ctx, 0x80034D8Cu, V0, A0, 0x192);            // 80034D8C pmon high
    ori(ctx, A2, A2, 0x2);                          // 80034D90
    nop(ctx);                                       // 80034D94
PSX_LABEL(80034D98):
    PSX_BLOCK(80034D98, 2);
    {
        const bool t = beq(ctx, A3, ZERO);          // 80034D98
        andi(ctx, V0, A3, 4);                       // 80034D9C
        PSX_BRANCH(t, 80034DA8, 0x80034DA0u);
    }
PSX_LABEL(80034DA0):
    PSX_BLOCK(80034DA0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034DA0
        nop(ctx);                                   // 80034DA4
        PSX_BRANCH(t, 80034DFC, 0x80034DA8u);
    }
PSX_LABEL(80034DA8):
    PSX_BLOCK(80034DA8, 6);
    lui(ctx, V1, hi(kWriteFlags));                  // 80034DA8
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034DAC
    nop(ctx);                                       // 80034DB0
    andi(ctx, V0, V0, 0x4);                         // 80034DB4
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034DB8 not waiting
        nop(ctx);                                   // 80034DBC
        PSX_BRANCH(t, 80034DFC, 0x80034DC0u);
    }
PSX_LABEL(80034DC0):
    PSX_BLOCK(80034DC0, 15);
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034DC0
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80034DC4
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 80034DC8
    addiu(ctx, AT, ZERO, -5);                       // 80034DCC
    and_(ctx, V0, V0, AT);                          // 80034DD0
    sw(ctx, 0x80034DD4u, V0, V1, lo(kWriteFlags));  // 80034DD4
    lui(ctx, AT, hi(kPending));                     // 80034DD8
    lhu(ctx, V0, AT, lo(kPending + 0xC));           // 80034DDC
    nop(ctx);                                       // 80034DE0
    sh(ctx, 0x80034DE4u, V0, A0, 0x194);            // 80034DE4 non low
    lhu(ctx, V0, AT, lo(kPending + 0xE));           // 80034DE8
    nop(ctx);                                       // 80034DEC
    sh(ctx, 0x80034DF0u, V0, A0, 0x196);            // 80034DF0 non high
    ori(ctx, A2, A2, 0x4);                          // 80034DF4
    nop(ctx);                                       // 80034DF8
PSX_LABEL(80034DFC):
    PSX_BLOCK(80034DFC, 2);
    {
        const bool t = beq(ctx, A3, ZERO);          // 80034DFC
        andi(ctx, V0, A3, 8);                       // 80034E00
        PSX_BRANCH(t, 80034E0C, 0x80034E04u);
    }
PSX_LABEL(80034E04):
    PSX_BLOCK(80034E04, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034E04
        nop(ctx);                                   // 80034E08
        PSX_BRANCH(t, 80034E60, 0x80034E0Cu);
    }
PSX_LABEL(80034E0C):
    PSX_BLOCK(80034E0C, 6);
    lui(ctx, V1, hi(kWriteFlags));                  // 80034E0C
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034E10
    nop(ctx);                                       // 80034E14
    andi(ctx, V0, V0, 0x8);                         // 80034E18
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034E1C not waiting
        nop(ctx);                                   // 80034E20
        PSX_BRANCH(t, 80034E60, 0x80034E24u);
    }
PSX_LABEL(80034E24):
    PSX_BLOCK(80034E24, 15);
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034E24
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80034E28
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 80034E2C
    addiu(ctx, AT, ZERO, -9);                       // 80034E30
    and_(ctx, V0, V0, AT);                          // 80034E34
    sw(ctx, 0x80034E38u, V0, V1, lo(kWriteFlags));  // 80034E38
    lui(ctx, AT, hi(kPending));                     // 80034E3C
    lhu(ctx, V0, AT, lo(kPending + 0x10));          // 80034E40
    nop(ctx);                                       // 80034E44
    sh(ctx, 0x80034E48u, V0, A0, 0x198);            // 80034E48 eon low
    lhu(ctx, V0, AT, lo(kPending + 0x12));          // 80034E4C
    nop(ctx);                                       // 80034E50
    sh(ctx, 0x80034E54u, V0, A0, 0x19A);            // 80034E54 eon high
    ori(ctx, A2, A2, 0x8);                          // 80034E58
    nop(ctx);                                       // 80034E5C
PSX_LABEL(80034E60):
    PSX_BLOCK(80034E60, 2);
    {
        const bool t = beq(ctx, A3, ZERO);          // 80034E60
        andi(ctx, V0, A3, 1);                       // 80034E64
        PSX_BRANCH(t, 80034E70, 0x80034E68u);
    }
PSX_LABEL(80034E68):
    PSX_BLOCK(80034E68, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034E68 keys not asked for
        nop(ctx);                                   // 80034E6C
        PSX_BRANCH_OUT(t, 0x80034F1Cu, 0x80034E70u);
    }
PSX_LABEL(80034E70):
    PSX_BLOCK(80034E70, 3);
    lui(ctx, V1, hi(kWriteFlags));                  // 80034E70
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034E74
    nop(ctx);                                       // 80034E78
    PSX_FALLTHROUGH_GAME(80034E7C);
}

PSX_GAME_ROUTINE(80034E7C, 0x20) {
    PSX_GAME_ENTRY(80034E7C) {
        PSX_RESUME_AT(80034E88);
        PSX_RESUME_DEFAULT(80034E7C);
    }
    PSX_BLOCK(80034E7C, 3);
    andi(ctx, V0, V0, 1);                           // 80034E7C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034E80 keys not waiting
        nop(ctx);                                   // 80034E84
        PSX_BRANCH_OUT(t, 0x80034F1Cu, 0x80034E88u);
    }
PSX_LABEL(80034E88):
    PSX_BLOCK(80034E88, 5);
    lw(ctx, V0, V1, lo(kWriteFlags));               // 80034E88
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80034E8C
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 80034E90
    addiu(ctx, AT, ZERO, -2);                       // 80034E94
    nop(ctx);                                       // 80034E98
    PSX_FALLTHROUGH_GAME(80034E9C);
}

PSX_GAME_ROUTINE(80034E9C, 0x10) {
    PSX_GAME_ENTRY(80034E9C) { PSX_RESUME_DEFAULT(80034E9C); }
    PSX_BLOCK(80034E9C, 4);
    and_(ctx, V0, V0, AT);                          // 80034E9C
    lui(ctx, AT, hi(kPending));                     // 80034EA0
    addiu(ctx, AT, AT, lo(kPending));               // 80034EA4 the key entries
    move(ctx, A1, ZERO);                            // 80034EA8
    PSX_FALLTHROUGH_GAME(80034EAC);
}

PSX_GAME_ROUTINE(80034EAC, 0x30) {
    PSX_GAME_ENTRY(80034EAC) { PSX_RESUME_DEFAULT(80034EAC); }
    PSX_BLOCK(80034EAC, 12);
    sw(ctx, 0x80034EACu, V0, V1, lo(kWriteFlags));  // 80034EAC
    lhu(ctx, V0, AT, 0);                            // 80034EB0
    nop(ctx);                                       // 80034EB4
    sh(ctx, 0x80034EB8u, V0, A0, 0x188);            // 80034EB8 kon low
    lhu(ctx, V0, AT, 2);                            // 80034EBC
    nop(ctx);                                       // 80034EC0
    sh(ctx, 0x80034EC4u, V0, A0, 0x18A);            // 80034EC4 kon high
    lhu(ctx, V0, AT, 4);                            // 80034EC8
    nop(ctx);                                       // 80034ECC
    sh(ctx, 0x80034ED0u, V0, A0, 0x18C);            // 80034ED0 koff low
    lhu(ctx, V0, AT, 6);                            // 80034ED4
    nop(ctx);                                       // 80034ED8
    PSX_FALLTHROUGH_GAME(80034EDC);
}

PSX_GAME_ROUTINE(80034EDC, 0x20) {
    PSX_GAME_ENTRY(80034EDC) {
        PSX_RESUME_AT(80034EE0);
        PSX_RESUME_AT(80034EF4);
        PSX_RESUME_DEFAULT(80034EDC);
    }
    PSX_BLOCK(80034EDC, 1);
    sh(ctx, 0x80034EDCu, V0, A0, 0x18E);            // 80034EDC koff high
PSX_LABEL(80034EE0):
    PSX_BLOCK(80034EE0, 5);
    sh(ctx, 0x80034EE0u, ZERO, AT, 0);              // 80034EE0 the key entries emptied
    addiu(ctx, A1, A1, 1);                          // 80034EE4
    slti(ctx, V0, A1, 4);                           // 80034EE8
    {
        const bool t = bne(ctx, V0, ZERO);          // 80034EEC
        addiu(ctx, AT, AT, 2);                      // 80034EF0
        PSX_BRANCH(t, 80034EE0, 0x80034EF4u);
    }
PSX_LABEL(80034EF4):
    PSX_BLOCK(80034EF4, 2);
    lw(ctx, V0, V1, lo(kDeferred));                 // 80034EF4
    nop(ctx);                                       // 80034EF8
    PSX_FALLTHROUGH_GAME(80034EFC);
}

PSX_GAME_ROUTINE(80034EFC, 0x10) {
    PSX_GAME_ENTRY(80034EFC) { PSX_RESUME_DEFAULT(80034EFC); }
    PSX_BLOCK(80034EFC, 4);
    andi(ctx, V0, V0, 1);                           // 80034EFC
    ori(ctx, A2, A2, 1);                            // 80034F00 keys written, whatever the mode
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034F04 immediate mode
        nop(ctx);                                   // 80034F08
        PSX_BRANCH_OUT(t, 0x80034F1Cu, 0x80034F0Cu);
    }
    PSX_FALLTHROUGH_GAME(80034F0C);
}

PSX_GAME_ROUTINE(80034F0C, 0x10) {
    PSX_GAME_ENTRY(80034F0C) { PSX_RESUME_DEFAULT(80034F0C); }
    PSX_BLOCK(80034F0C, 4);
    lw(ctx, V0, V1, lo(kKeyedOnPending));           // 80034F0C
    nop(ctx);                                       // 80034F10
    sw(ctx, 0x80034F14u, V0, V1, lo(kKeyedOn));     // 80034F14 the keyed-on record made current
    nop(ctx);                                       // 80034F18
    PSX_FALLTHROUGH_GAME(80034F1C);
}

PSX_GAME_ROUTINE(80034F1C, 0x8) {
    PSX_GAME_ENTRY(80034F1C) { PSX_RESUME_DEFAULT(80034F1C); }
    PSX_BLOCK(80034F1C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80034F1C
        move(ctx, V0, A2);                          // 80034F20
        PSX_JUMP_TO(t);
    }
}

