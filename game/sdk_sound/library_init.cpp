// Sound library initialisation and the SPU transfer event: the SPU brought
// into its defined state, the voice base notes seeded (mode 0), the transfer
// event opened once, and the reverb, key, transfer and SPU-memory
// bookkeeping words put back to their initial values.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// The usual entry: initialisation in mode 0.
PSX_GAME_ROUTINE(80033968, 0x20) {
    PSX_GAME_ENTRY(80033968) {
        PSX_RESUME_AT(80033978);
        PSX_RESUME_DEFAULT(80033968);
    }
    PSX_BLOCK(80033968, 4);
    addiu(ctx, SP, SP, -0x18);                      // 80033968
    sw(ctx, 0x8003396Cu, RA, SP, 0x10);             // 8003396C
    jal(ctx, 0x80033970u);                          // 80033970
    move(ctx, A0, ZERO);                            // 80033974
    PSX_CALL(0x80033988u);
PSX_LABEL(80033978):
    PSX_BLOCK(80033978, 4);
    lw(ctx, RA, SP, 0x10);                          // 80033978
    nop(ctx);                                       // 8003397C
    {
        const u32 t = jr(ctx, RA);                  // 80033980
        addiu(ctx, SP, SP, 0x18);                   // 80033984
        PSX_JUMP_TO(t);
    }
}

// Initialisation, a0 = mode (0: with the voice reset and the base notes).
PSX_GAME_ROUTINE(80033988, 0x28) {
    PSX_GAME_ENTRY(80033988) {
        PSX_RESUME_AT(8003399C);
        PSX_RESUME_AT(800339A4);
        PSX_RESUME_DEFAULT(80033988);
    }
    PSX_BLOCK(80033988, 5);
    addiu(ctx, SP, SP, -0x18);                      // 80033988
    sw(ctx, 0x8003398Cu, S0, SP, 0x10);             // 8003398C
    sw(ctx, 0x80033990u, RA, SP, 0x14);             // 80033990
    jal(ctx, 0x80033994u);                          // 80033994 a0 still the mode
    move(ctx, S0, A0);                              // 80033998
    PSX_CALL(kIntrStart);
PSX_LABEL(8003399C):
    PSX_BLOCK(8003399C, 2);
    jal(ctx, 0x8003399Cu);                          // 8003399C
    move(ctx, A0, S0);                              // 800339A0
    PSX_CALL(0x80033B08u);
PSX_LABEL(800339A4):
    PSX_BLOCK(800339A4, 3);
    lui(ctx, V0, hi(kBaseNotes + 46));              // 800339A4
    {
        const bool t = bne(ctx, S0, ZERO);          // 800339A8
        addiu(ctx, V0, V0, lo(kBaseNotes + 46));    // 800339AC the last base note
        PSX_BRANCH_OUT(t, 0x800339C8u, 0x800339B0u);
    }
    PSX_FALLTHROUGH_GAME(800339B0);
}

PSX_GAME_ROUTINE(800339B0, 0x8) {
    PSX_GAME_ENTRY(800339B0) { PSX_RESUME_DEFAULT(800339B0); }
    PSX_BLOCK(800339B0, 2);
    addiu(ctx, V1, ZERO, 23);                       // 800339B0
    ori(ctx, A0, ZERO, 0xC000);                     // 800339B4
    PSX_FALLTHROUGH_GAME(800339B8);
}

PSX_GAME_ROUTINE(800339B8, 0x8) {
    PSX_GAME_ENTRY(800339B8) { PSX_RESUME_DEFAULT(800339B8); }
    PSX_BLOCK(800339B8, 2);
    sh(ctx, 0x800339B8u, A0, V0, 0);                // 800339B8
    addiu(ctx, V1, V1, -1);                         // 800339BC
    PSX_FALLTHROUGH_GAME(800339C0);
}

PSX_GAME_ROUTINE(800339C0, 0x8) {
    PSX_GAME_ENTRY(800339C0) { PSX_RESUME_DEFAULT(800339C0); }
    PSX_BLOCK(800339C0, 2);
    {
        const bool t = bgez(ctx, V1);               // 800339C0
        addiu(ctx, V0, V0, -2);                     // 800339C4
        PSX_BRANCH_OUT(t, 0x800339B8u, 0x800339C8u);
    }
    PSX_FALLTHROUGH_GAME(800339C8);
}

// Transfer event set-up, the reverb state cleared and the type-0 work-area
// start written to +0x1A2, the allocator and key words cleared.
PSX_GAME_ROUTINE(800339C8, 0x88) {
    PSX_GAME_ENTRY(800339C8) {
        PSX_RESUME_AT(800339D0);
        PSX_RESUME_AT(80033A18);
        PSX_RESUME_DEFAULT(800339C8);
    }
    PSX_BLOCK(800339C8, 2);
    jal(ctx, 0x800339C8u);                          // 800339C8
    nop(ctx);                                       // 800339CC
    PSX_CALL(0x80033A70u);
PSX_LABEL(800339D0):
    PSX_BLOCK(800339D0, 18);
    addiu(ctx, A0, ZERO, 0xD1);                     // 800339D0 register +0x1A2
    lui(ctx, V0, hi(kWorkStarts));                  // 800339D4
    lw(ctx, A1, V0, lo(kWorkStarts));               // 800339D8 type 0's start
    lui(ctx, AT, hi(kReverbOn));                    // 800339DC
    sw(ctx, 0x800339E0u, ZERO, AT, lo(kReverbOn));  // 800339E0
    sw(ctx, 0x800339E4u, ZERO, AT, lo(kReverbArea));  // 800339E4
    lui(ctx, AT, hi(kReverbType));                  // 800339E8
    sw(ctx, 0x800339ECu, ZERO, AT, lo(kReverbType));  // 800339EC
    sh(ctx, 0x800339F0u, ZERO, AT, lo(kReverbType + 4));  // 800339F0 depth left
    sh(ctx, 0x800339F4u, ZERO, AT, lo(kReverbType + 6));  // 800339F4 depth right
    lui(ctx, AT, hi(kReverbType + 8));              // 800339F8
    sw(ctx, 0x800339FCu, ZERO, AT, lo(kReverbType + 8));  // 800339FC delay
    sw(ctx, 0x80033A00u, ZERO, AT, lo(kReverbType + 12));  // 80033A00 feedback
    lui(ctx, AT, hi(kReverbStart));                 // 80033A04
    sw(ctx, 0x80033A08u, A1, AT, lo(kReverbStart));  // 80033A08
    move(ctx, A2, ZERO);                            // 80033A0C unshifted
    jal(ctx, 0x80033A10u);                          // 80033A10
    nop(ctx);                                       // 80033A14
    PSX_CALL(0x80034414u);
PSX_LABEL(80033A18):
    PSX_BLOCK(80033A18, 14);
    lui(ctx, AT, hi(kAllocCount));                  // 80033A18
    sw(ctx, 0x80033A1Cu, ZERO, AT, lo(kAllocCount));  // 80033A1C
    sw(ctx, 0x80033A20u, ZERO, AT, lo(kAllocWork));  // 80033A20
    sw(ctx, 0x80033A24u, ZERO, AT, lo(kAllocTable));  // 80033A24
    sw(ctx, 0x80033A28u, ZERO, AT, lo(kTransferStart));  // 80033A28
    sw(ctx, 0x80033A2Cu, ZERO, AT, lo(kTransferMethod));  // 80033A2C
    sw(ctx, 0x80033A30u, ZERO, AT, lo(kKeyedOn));   // 80033A30
    sw(ctx, 0x80033A34u, ZERO, AT, lo(kKeyImageBits));  // 80033A34
    sw(ctx, 0x80033A38u, ZERO, AT, lo(kKeyImageMask));  // 80033A38
    sw(ctx, 0x80033A3Cu, ZERO, AT, lo(kKeyImageMode));  // 80033A3C
    lw(ctx, RA, SP, 0x14);                          // 80033A40
    lw(ctx, S0, SP, 0x10);                          // 80033A44
    {
        const u32 t = jr(ctx, RA);                  // 80033A48
        addiu(ctx, SP, SP, 0x18);                   // 80033A4C
        PSX_JUMP_TO(t);
    }
}

// Transfer event set-up, once: the completion routine installed for DMA
// channel 4, the event (class 0xF0000009, spec 0x20, mode 0x2000) opened
// and enabled inside a critical section. An open that fails (-1) is stored
// as the handle but not enabled.
PSX_GAME_ROUTINE(80033A70, 0x60) {
    PSX_GAME_ENTRY(80033A70) {
        PSX_RESUME_AT(80033A84);
        PSX_RESUME_AT(80033A94);
        PSX_RESUME_AT(80033AA0);
        PSX_RESUME_AT(80033AB8);
        PSX_RESUME_AT(80033AC8);
        PSX_RESUME_DEFAULT(80033A70);
    }
    PSX_BLOCK(80033A70, 5);
    lui(ctx, V0, hi(kEventOpen));                   // 80033A70
    lw(ctx, V0, V0, lo(kEventOpen));                // 80033A74
    addiu(ctx, SP, SP, -0x18);                      // 80033A78
    {
        const bool t = bne(ctx, V0, ZERO);          // 80033A7C set up already
        sw(ctx, 0x80033A80u, RA, SP, 0x10);         // 80033A80
        PSX_BRANCH_OUT(t, 0x80033AD0u, 0x80033A84u);
    }
PSX_LABEL(80033A84):
    PSX_BLOCK(80033A84, 4);
    addiu(ctx, V1, ZERO, 1);                        // 80033A84
    lui(ctx, AT, hi(kEventOpen));                   // 80033A88
    jal(ctx, 0x80033A8Cu);                          // 80033A8C
    sw(ctx, 0x80033A90u, V1, AT, lo(kEventOpen));   // 80033A90 flag set before the section
    PSX_CALL(kEnterCritical);
PSX_LABEL(80033A94):
    PSX_BLOCK(80033A94, 3);
    lui(ctx, A0, 0x8003);                           // 80033A94
    jal(ctx, 0x80033A98u);                          // 80033A98
    addiu(ctx, A0, A0, 0x3F48);                     // 80033A9C the completion routine
    PSX_CALL(kSetDmaRoutine);
PSX_LABEL(80033AA0):
    PSX_BLOCK(80033AA0, 6);
    lui(ctx, A0, 0xF000);                           // 80033AA0
    ori(ctx, A0, A0, 9);                            // 80033AA4
    addiu(ctx, A1, ZERO, 0x20);                     // 80033AA8
    addiu(ctx, A2, ZERO, 0x2000);                   // 80033AAC
    jal(ctx, 0x80033AB0u);                          // 80033AB0 open event
    move(ctx, A3, ZERO);                            // 80033AB4
    PSX_CALL(0x80033AE8u);
PSX_LABEL(80033AB8):
    PSX_BLOCK(80033AB8, 4);
    move(ctx, A0, V0);                              // 80033AB8
    lui(ctx, AT, hi(kEventHandle));                 // 80033ABC
    if (ctx->gpr[V0] == 0xFFFFFFFFu) {
        // No free event block: the handle -1 is kept and nothing enabled.
        sw(ctx, 0x80033AC4u, V0, AT, lo(kEventHandle));  // 80033AC4
        PSX_GOTO(80033AC8);
    }
    jal(ctx, 0x80033AC0u);                          // 80033AC0 enable event
    sw(ctx, 0x80033AC4u, V0, AT, lo(kEventHandle));  // 80033AC4
    PSX_CALL(0x80033AF8u);
PSX_LABEL(80033AC8):
    PSX_BLOCK(80033AC8, 2);
    jal(ctx, 0x80033AC8u);                          // 80033AC8
    nop(ctx);                                       // 80033ACC
    PSX_CALL(kExitCritical);
}

// Epilogue of the set-up.
PSX_GAME_ROUTINE(80033AD0, 0x10) {
    PSX_GAME_ENTRY(80033AD0) { PSX_RESUME_DEFAULT(80033AD0); }
    PSX_BLOCK(80033AD0, 4);
    lw(ctx, RA, SP, 0x10);                          // 80033AD0
    nop(ctx);                                       // 80033AD4
    {
        const u32 t = jr(ctx, RA);                  // 80033AD8
        addiu(ctx, SP, SP, 0x18);                   // 80033ADC
        PSX_JUMP_TO(t);
    }
}

// Two no-ops after the set-up, falling into the open-event wrapper.
PSX_GAME_ROUTINE(80033AE0, 0x8) {
    PSX_GAME_ENTRY(80033AE0) { PSX_RESUME_DEFAULT(80033AE0); }
    PSX_BLOCK(80033AE0, 2);
    nop(ctx);                                       // 80033AE0
    nop(ctx);                                       // 80033AE4
    PSX_FALLTHROUGH_GAME(80033AE8);
}

// B0h:08h (open event); its trailing no-op at 0x80033AF4 falls into the next
// wrapper.
PSX_GAME_ROUTINE(80033AE8, 0x10) {
    PSX_GAME_ENTRY(80033AE8) {
        PSX_RESUME_AT(80033AF4);
        PSX_RESUME_DEFAULT(80033AE8);
    }
    PSX_BLOCK(80033AE8, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80033AE8
    {
        const u32 t = jr(ctx, T2);                  // 80033AEC
        addiu(ctx, T1, ZERO, 8);                    // 80033AF0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80033AF4):
    PSX_BLOCK(80033AF4, 1);
    nop(ctx);                                       // 80033AF4
    PSX_FALLTHROUGH_GAME(80033AF8);
}

// B0h:0Ch (enable event); its trailing no-op falls into the SPU initialisation.
PSX_GAME_ROUTINE(80033AF8, 0x10) {
    PSX_GAME_ENTRY(80033AF8) {
        PSX_RESUME_AT(80033B04);
        PSX_RESUME_DEFAULT(80033AF8);
    }
    PSX_BLOCK(80033AF8, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80033AF8
    {
        const u32 t = jr(ctx, T2);                  // 80033AFC
        addiu(ctx, T1, ZERO, 0xC);                  // 80033B00
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80033B04):
    PSX_BLOCK(80033B04, 1);
    nop(ctx);                                       // 80033B04
    PSX_FALLTHROUGH_GAME(80033B08);
}
