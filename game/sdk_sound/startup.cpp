// Sound library start-up: the interrupt manager's start, the library
// initialisation in mode 0, the fill of reverb type 7's work area and the SPU
// start-up (global registers from the executable's table, the voice table
// for 24 voices, the library's record table cleared).
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// Start-up: a0-a3 pass unchanged to the first call.
PSX_GAME_ROUTINE(80032E58, 0x38) {
    PSX_GAME_ENTRY(80032E58) {
        PSX_RESUME_AT(80032E68);
        PSX_RESUME_AT(80032E70);
        PSX_RESUME_AT(80032E78);
        PSX_RESUME_AT(80032E80);
        PSX_RESUME_DEFAULT(80032E58);
    }
    PSX_BLOCK(80032E58, 4);
    addiu(ctx, SP, SP, -0x18);                      // 80032E58
    sw(ctx, 0x80032E5Cu, RA, SP, 0x10);             // 80032E5C
    jal(ctx, 0x80032E60u);                          // 80032E60
    nop(ctx);                                       // 80032E64
    PSX_CALL(kIntrStart);
PSX_LABEL(80032E68):
    PSX_BLOCK(80032E68, 2);
    jal(ctx, 0x80032E68u);                          // 80032E68 library initialisation, mode 0
    nop(ctx);                                       // 80032E6C
    PSX_CALL(0x80033968u);
PSX_LABEL(80032E70):
    PSX_BLOCK(80032E70, 2);
    jal(ctx, 0x80032E70u);                          // 80032E70 reverb type 7's work area filled
    addiu(ctx, A0, ZERO, 7);                        // 80032E74
    PSX_CALL(kReverbClear);
PSX_LABEL(80032E78):
    PSX_BLOCK(80032E78, 2);
    jal(ctx, 0x80032E78u);                          // 80032E78 SPU start-up
    nop(ctx);                                       // 80032E7C
    PSX_CALL(0x80032E98u);
PSX_LABEL(80032E80):
    PSX_BLOCK(80032E80, 4);
    lw(ctx, RA, SP, 0x10);                          // 80032E80
    nop(ctx);                                       // 80032E84
    {
        const u32 t = jr(ctx, RA);                  // 80032E88
        addiu(ctx, SP, SP, 0x18);                   // 80032E8C
        PSX_JUMP_TO(t);
    }
}

// SPU start-up: 16 halfwords to 0x1F801D80.. in order, the voice table for
// 24 voices, the 32 records at 0x8009CF20 cleared, the three start-up words
// 60, 0, 0; v0 = 60.
PSX_GAME_ROUTINE(80032E98, 0x98) {
    PSX_GAME_ENTRY(80032E98) {
        PSX_RESUME_AT(80032EB4);
        PSX_RESUME_AT(80032ED0);
        PSX_RESUME_AT(80032ED8);
        PSX_RESUME_AT(80032EE4);
        PSX_RESUME_AT(80032EEC);
        PSX_RESUME_AT(80032EFC);
        PSX_RESUME_AT(80032F0C);
        PSX_RESUME_DEFAULT(80032E98);
    }
    PSX_BLOCK(80032E98, 7);
    addiu(ctx, SP, SP, -0x18);                      // 80032E98
    sw(ctx, 0x80032E9Cu, RA, SP, 0x10);             // 80032E9C
    lui(ctx, A1, hi(kRegStartTable));               // 80032EA0
    addiu(ctx, A1, A1, lo(kRegStartTable));         // 80032EA4
    lui(ctx, A0, 0x1F80);                           // 80032EA8
    ori(ctx, A0, A0, 0x1D80);                       // 80032EAC main volume left first
    move(ctx, V1, ZERO);                            // 80032EB0
PSX_LABEL(80032EB4):
    PSX_BLOCK(80032EB4, 7);
    lhu(ctx, V0, A1, 0);                            // 80032EB4
    addiu(ctx, A1, A1, 2);                          // 80032EB8
    addiu(ctx, V1, V1, 1);                          // 80032EBC
    sh(ctx, 0x80032EC0u, V0, A0, 0);                // 80032EC0
    slti(ctx, V0, V1, 16);                          // 80032EC4
    {
        const bool t = bne(ctx, V0, ZERO);          // 80032EC8
        addiu(ctx, A0, A0, 2);                      // 80032ECC
        PSX_BRANCH(t, 80032EB4, 0x80032ED0u);
    }
PSX_LABEL(80032ED0):
    PSX_BLOCK(80032ED0, 2);
    jal(ctx, 0x80032ED0u);                          // 80032ED0
    addiu(ctx, A0, ZERO, 24);                       // 80032ED4 the voice table for 24 voices
    PSX_CALL(0x80033088u);
PSX_LABEL(80032ED8):
    PSX_BLOCK(80032ED8, 3);
    move(ctx, A1, ZERO);                            // 80032ED8 record counter
    lui(ctx, A2, hi(kRecordTable));                 // 80032EDC
    addiu(ctx, A2, A2, lo(kRecordTable));           // 80032EE0
PSX_LABEL(80032EE4):
    PSX_BLOCK(80032EE4, 2);
    addiu(ctx, V1, ZERO, 15);                       // 80032EE4
    addiu(ctx, V0, A2, 60);                         // 80032EE8 from the record's last word down
PSX_LABEL(80032EEC):
    PSX_BLOCK(80032EEC, 4);
    sw(ctx, 0x80032EECu, ZERO, V0, 0);              // 80032EEC
    addiu(ctx, V1, V1, -1);                         // 80032EF0
    {
        const bool t = bgez(ctx, V1);               // 80032EF4
        addiu(ctx, V0, V0, -4);                     // 80032EF8
        PSX_BRANCH(t, 80032EEC, 0x80032EFCu);
    }
PSX_LABEL(80032EFC):
    PSX_BLOCK(80032EFC, 4);
    addiu(ctx, A1, A1, 1);                          // 80032EFC
    slti(ctx, V0, A1, 32);                          // 80032F00
    {
        const bool t = bne(ctx, V0, ZERO);          // 80032F04
        addiu(ctx, A2, A2, 64);                     // 80032F08
        PSX_BRANCH(t, 80032EE4, 0x80032F0Cu);
    }
PSX_LABEL(80032F0C):
    PSX_BLOCK(80032F0C, 9);
    lui(ctx, AT, hi(kStartWords));                  // 80032F0C
    addiu(ctx, V0, ZERO, 60);                       // 80032F10
    sw(ctx, 0x80032F14u, V0, AT, lo(kStartWords + 8));  // 80032F14
    sw(ctx, 0x80032F18u, ZERO, AT, lo(kStartWords + 4));  // 80032F18
    sw(ctx, 0x80032F1Cu, ZERO, AT, lo(kStartWords));  // 80032F1C
    lw(ctx, RA, SP, 0x10);                          // 80032F20
    nop(ctx);                                       // 80032F24
    {
        const u32 t = jr(ctx, RA);                  // 80032F28
        addiu(ctx, SP, SP, 0x18);                   // 80032F2C
        PSX_JUMP_TO(t);
    }
}
