// The CD library's three default event routines (each delivers a CD-ROM event
// of class 0xF0000003 to the kernel), the kernel's deliver-event stub and the
// BCD minute:second:frame position to sector conversion.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Each opens a 24-byte frame and calls the deliver-event stub with class
// 0xF0000003 and its spec; the kernel's v0 comes back unchanged.
// Command (sync) event: spec 0x20.
PSX_GAME_ROUTINE(8002ED74, 0x28) {
    PSX_GAME_ENTRY(8002ED74) {
        PSX_RESUME_AT(8002ED8C);
        PSX_RESUME_DEFAULT(8002ED74);
    }
    PSX_BLOCK(8002ED74, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002ED74u + 4, RA, SP, 0x10);
    lui(ctx, A0, 0xF000);                           // class 0xF0000003
    ori(ctx, A0, A0, 3);
    jal(ctx, 0x8002ED84u);
    addiu(ctx, A1, ZERO, 0x20);
    PSX_CALL(0x8002EDF8u);
PSX_LABEL(8002ED8C):
    PSX_BLOCK(8002ED8C, 4);
    lw(ctx, RA, SP, 0x10);
    addiu(ctx, SP, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Data (ready) event: spec 0x40.
PSX_GAME_ROUTINE(8002ED9C, 0x28) {
    PSX_GAME_ENTRY(8002ED9C) {
        PSX_RESUME_AT(8002EDB4);
        PSX_RESUME_DEFAULT(8002ED9C);
    }
    PSX_BLOCK(8002ED9C, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002ED9Cu + 4, RA, SP, 0x10);
    lui(ctx, A0, 0xF000);                           // class 0xF0000003
    ori(ctx, A0, A0, 3);
    jal(ctx, 0x8002EDACu);
    addiu(ctx, A1, ZERO, 0x40);
    PSX_CALL(0x8002EDF8u);
PSX_LABEL(8002EDB4):
    PSX_BLOCK(8002EDB4, 4);
    lw(ctx, RA, SP, 0x10);
    addiu(ctx, SP, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// End of a read: spec 0x40.
PSX_GAME_ROUTINE(8002EDC4, 0x28) {
    PSX_GAME_ENTRY(8002EDC4) {
        PSX_RESUME_AT(8002EDDC);
        PSX_RESUME_DEFAULT(8002EDC4);
    }
    PSX_BLOCK(8002EDC4, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002EDC4u + 4, RA, SP, 0x10);
    lui(ctx, A0, 0xF000);                           // class 0xF0000003
    ori(ctx, A0, A0, 3);
    jal(ctx, 0x8002EDD4u);
    addiu(ctx, A1, ZERO, 0x40);
    PSX_CALL(0x8002EDF8u);
PSX_LABEL(8002EDDC):
    PSX_BLOCK(8002EDDC, 4);
    lw(ctx, RA, SP, 0x10);
    addiu(ctx, SP, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Kernel call B(07h), deliver event: the kernel returns to the stub's caller.
PSX_GAME_ROUTINE(8002EDF8, 0xC) {
    PSX_GAME_ENTRY(8002EDF8) {
        PSX_RESUME_DEFAULT(8002EDF8);
    }
    PSX_BLOCK(8002EDF8, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 8002EDF8
    {
        const u32 t = jr(ctx, T2);                  // 8002EDFC
        addiu(ctx, T1, ZERO, 7);                    // 8002EE00
        PSX_JUMP_TO(t);
    }
}

// The word after the stub: falls through into the conversion; never reached.
PSX_GAME_ROUTINE(8002EE04, 0x4) {
    PSX_GAME_ENTRY(8002EE04) {
        PSX_RESUME_DEFAULT(8002EE04);
    }
    PSX_BLOCK(8002EE04, 1);
    nop(ctx);                                       // 8002EE04
    PSX_FALLTHROUGH_GAME(8002EE08);
}

// BCD position (a0: minute, second, frame) to sector: ((m*60+s)*75+f) - 150,
// digits not checked; shifts and adds only.
PSX_GAME_ROUTINE(8002EE08, 0x80) {
    PSX_GAME_ENTRY(8002EE08) {
        PSX_RESUME_DEFAULT(8002EE08);
    }
    PSX_BLOCK(8002EE08, 32);
    lbu(ctx, V0, A0, 0);                            // minute
    lbu(ctx, V1, A0, 1);                            // second
    lbu(ctx, A1, A0, 2);                            // frame
    srl(ctx, T0, V0, 4);                            // BCD(minute) = tens*5*2 + units
    sll(ctx, T1, T0, 2);
    addu(ctx, T0, T1, T0);
    sll(ctx, T0, T0, 1);
    andi(ctx, V0, V0, 0xF);
    addu(ctx, V0, T0, V0);
    srl(ctx, T0, V1, 4);                            // BCD(second)
    sll(ctx, T1, T0, 2);
    addu(ctx, T0, T1, T0);
    sll(ctx, T0, T0, 1);
    andi(ctx, V1, V1, 0xF);
    addu(ctx, V1, T0, V1);
    srl(ctx, T0, A1, 4);                            // BCD(frame)
    sll(ctx, T1, T0, 2);
    addu(ctx, T0, T1, T0);
    sll(ctx, T0, T0, 1);
    andi(ctx, A1, A1, 0xF);
    addu(ctx, A1, T0, A1);
    sll(ctx, T0, V0, 4);                            // m*60 = ((m << 4) - m) << 2
    subu(ctx, T0, T0, V0);
    sll(ctx, T0, T0, 2);
    addu(ctx, T0, T0, V1);                          // x = m*60 + s
    sll(ctx, T1, T0, 2);                            // x*5
    addu(ctx, T1, T1, T0);
    sll(ctx, V0, T1, 4);                            // (x*5 << 4) - x*5 = x*75
    subu(ctx, V0, V0, T1);
    addu(ctx, V0, V0, A1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, V0, V0, -150);
        PSX_JUMP_TO(t);
    }
}
