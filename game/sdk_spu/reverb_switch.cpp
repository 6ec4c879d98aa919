// Reverb switch, the work-area overlap checks against the SPU-memory
// allocation table, and the work-area reservation.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// Reverb switch, a0 = 1 on, 0 off, else no change; v0 = the reverb-on word.
// On is refused (reverb forced off) while an allocated block lies in the
// work area and the area is not reserved.
PSX_GAME_ROUTINE(80035278, 0xE8) {
    PSX_GAME_ENTRY(80035278) {
        PSX_RESUME_AT(80035284);
        PSX_RESUME_AT(8003528C);
        PSX_RESUME_AT(80035294);
        PSX_RESUME_AT(800352D8);
        PSX_RESUME_AT(800352F0);
        PSX_RESUME_AT(80035300);
        PSX_RESUME_AT(80035308);
        PSX_RESUME_AT(80035328);
        PSX_RESUME_AT(80035344);
        PSX_RESUME_AT(80035348);
        PSX_RESUME_DEFAULT(80035278);
    }
    PSX_BLOCK(80035278, 3);
    addiu(ctx, V0, ZERO, 1);                        // 80035278
    {
        const bool t = beq(ctx, A0, V0);            // 8003527C on
        addiu(ctx, SP, SP, -0x18);                  // 80035280
        PSX_BRANCH(t, 800352D8, 0x80035284u);
    }
PSX_LABEL(80035284):
    PSX_BLOCK(80035284, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 80035284 off
        sw(ctx, 0x80035288u, RA, SP, 0x14);         // 80035288
        PSX_BRANCH(t, 80035294, 0x8003528Cu);
    }
PSX_LABEL(8003528C):
    PSX_BLOCK(8003528C, 2);
    j(ctx);                                         // 8003528C any other request: the state as it is
    sw(ctx, 0x80035290u, S0, SP, 0x10);             // 80035290
    PSX_GOTO(80035348);
PSX_LABEL(80035294):
    PSX_BLOCK(80035294, 17);
    sw(ctx, 0x80035294u, S0, SP, 0x10);             // 80035294
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80035298
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 8003529C
    lui(ctx, AT, hi(kReverbOn));                    // 800352A0
    lhu(ctx, V1, V0, 0x1AA);                        // 800352A4 ctrl
    sw(ctx, 0x800352A8u, ZERO, AT, lo(kReverbOn));  // 800352A8
    andi(ctx, V1, V1, 0xFF7F);                      // 800352AC
    sh(ctx, 0x800352B0u, V1, V0, 0x1AA);            // 800352B0
    lw(ctx, V0, AT, lo(kSpuBasePtr));               // 800352B4
    nop(ctx);                                       // 800352B8
    sh(ctx, 0x800352BCu, ZERO, V0, 0x184);          // 800352BC depth left
    lw(ctx, V0, AT, lo(kSpuBasePtr));               // 800352C0
    nop(ctx);                                       // 800352C4
    sh(ctx, 0x800352C8u, ZERO, V0, 0x186);          // 800352C8 depth right
    sh(ctx, 0x800352CCu, ZERO, AT, lo(kReverbType + 4));// 800352CC
    j(ctx);                                         // 800352D0
    sh(ctx, 0x800352D4u, ZERO, AT, lo(kReverbType + 6));// 800352D4
    PSX_GOTO(80035348);
PSX_LABEL(800352D8):
    PSX_BLOCK(800352D8, 6);
    sw(ctx, 0x800352D8u, S0, SP, 0x10);             // 800352D8
    lui(ctx, V0, hi(kReverbArea));                  // 800352DC
    lw(ctx, V0, V0, lo(kReverbArea));               // 800352E0
    addiu(ctx, V1, ZERO, 1);                        // 800352E4
    {
        const bool t = beq(ctx, V0, V1);            // 800352E8 the work area is reserved
        nop(ctx);                                   // 800352EC
        PSX_BRANCH(t, 80035328, 0x800352F0u);
    }
PSX_LABEL(800352F0):
    PSX_BLOCK(800352F0, 4);
    lui(ctx, A0, hi(kReverbStart));                 // 800352F0
    lw(ctx, A0, A0, lo(kReverbStart));              // 800352F4
    jal(ctx, 0x800352F8u);                          // 800352F8
    nop(ctx);                                       // 800352FC
    PSX_CALL(0x800353E8u);
PSX_LABEL(80035300):
    PSX_BLOCK(80035300, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035300 no block in the work area
        nop(ctx);                                   // 80035304
        PSX_BRANCH(t, 80035328, 0x80035308u);
    }
PSX_LABEL(80035308):
    PSX_BLOCK(80035308, 8);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80035308
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 8003530C
    lui(ctx, AT, hi(kReverbOn));                    // 80035310
    lhu(ctx, V1, V0, 0x1AA);                        // 80035314 ctrl
    sw(ctx, 0x80035318u, ZERO, AT, lo(kReverbOn));  // 80035318 refused: off
    andi(ctx, V1, V1, 0xFF7F);                      // 8003531C
    j(ctx);                                         // 80035320
    nop(ctx);                                       // 80035324
    PSX_GOTO(80035344);
PSX_LABEL(80035328):
    PSX_BLOCK(80035328, 7);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80035328
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 8003532C
    lui(ctx, AT, hi(kReverbOn));                    // 80035330
    lhu(ctx, V1, V0, 0x1AA);                        // 80035334 ctrl
    addiu(ctx, A0, ZERO, 1);                        // 80035338
    sw(ctx, 0x8003533Cu, A0, AT, lo(kReverbOn));    // 8003533C
    ori(ctx, V1, V1, 0x80);                         // 80035340 reverb master enable
PSX_LABEL(80035344):
    PSX_BLOCK(80035344, 1);
    sh(ctx, 0x80035344u, V1, V0, 0x1AA);            // 80035344
PSX_LABEL(80035348):
    PSX_BLOCK(80035348, 6);
    lui(ctx, V0, hi(kReverbOn));                    // 80035348
    lw(ctx, V0, V0, lo(kReverbOn));                 // 8003534C
    lw(ctx, RA, SP, 0x14);                          // 80035350
    lw(ctx, S0, SP, 0x10);                          // 80035354
    {
        const u32 t = jr(ctx, RA);                  // 80035358
        addiu(ctx, SP, SP, 0x18);                   // 8003535C
        PSX_JUMP_TO(t);
    }
}

// Does an allocated block reach the area from byte address a0 upwards? v0 = 1
// or 0; no table answers 0. The walk ends at the tail or after capacity + 1
// records (then the answer is 1).
PSX_GAME_ROUTINE(80035368, 0x80) {
    PSX_GAME_ENTRY(80035368) {
        PSX_RESUME_AT(8003537C);
        PSX_RESUME_AT(80035388);
        PSX_RESUME_AT(80035390);
        PSX_RESUME_AT(800353A0);
        PSX_RESUME_AT(800353A8);
        PSX_RESUME_AT(800353BC);
        PSX_RESUME_AT(800353CC);
        PSX_RESUME_AT(800353D8);
        PSX_RESUME_AT(800353E0);
        PSX_RESUME_DEFAULT(80035368);
    }
    PSX_BLOCK(80035368, 5);
    lui(ctx, V1, hi(kAllocTable));                  // 80035368
    lw(ctx, T0, V1, lo(kAllocTable));               // 8003536C
    nop(ctx);                                       // 80035370
    {
        const bool t = beq(ctx, T0, ZERO);          // 80035374 no table
        lw(ctx, T1, V1, lo(kAllocCount));           // 80035378
        PSX_BRANCH(t, 800353E0, 0x8003537Cu);
    }
PSX_LABEL(8003537C):
    PSX_BLOCK(8003537C, 3);
    addiu(ctx, T1, T1, 1);                          // 8003537C capacity + 1 records at most
    lui(ctx, T3, 0x4000);                           // 80035380 tail
    lui(ctx, T2, 0x8000);                           // 80035384 free
PSX_LABEL(80035388):
    PSX_BLOCK(80035388, 2);
    {
        const bool t = blez(ctx, T1);               // 80035388 no tail within the table: taken as reaching the area
        lw(ctx, V0, T0, 0);                         // 8003538C flags and address
        PSX_BRANCH(t, 800353D8, 0x80035390u);
    }
PSX_LABEL(80035390):
    PSX_BLOCK(80035390, 4);
    nop(ctx);                                       // 80035390
    and_(ctx, V1, V0, T2);                          // 80035394
    {
        const bool t = bne(ctx, V1, ZERO);          // 80035398 a free block never counts
        and_(ctx, V1, V0, T3);                      // 8003539C
        PSX_BRANCH(t, 800353CC, 0x800353A0u);
    }
PSX_LABEL(800353A0):
    PSX_BLOCK(800353A0, 2);
    {
        const bool t = bne(ctx, V1, ZERO);          // 800353A0 the tail: nothing reaches the area
        lui(ctx, V1, 0x0FFF);                       // 800353A4
        PSX_BRANCH(t, 800353E0, 0x800353A8u);
    }
PSX_LABEL(800353A8):
    PSX_BLOCK(800353A8, 5);
    ori(ctx, V1, V1, 0xFFFF);                       // 800353A8
    and_(ctx, V1, V0, V1);                          // 800353AC the block's address
    sltu(ctx, V0, V1, A0);                          // 800353B0
    {
        const bool t = beq(ctx, V0, ZERO);          // 800353B4 starts at or above the area
        lw(ctx, V0, T0, 4);                         // 800353B8 size
        PSX_BRANCH(t, 800353D8, 0x800353BCu);
    }
PSX_LABEL(800353BC):
    PSX_BLOCK(800353BC, 4);
    addu(ctx, V1, V1, V0);                          // 800353BC its end
    sltu(ctx, V0, A0, V1);                          // 800353C0
    {
        const bool t = bne(ctx, V0, ZERO);          // 800353C4 ends above the area's start
        nop(ctx);                                   // 800353C8
        PSX_BRANCH(t, 800353D8, 0x800353CCu);
    }
PSX_LABEL(800353CC):
    PSX_BLOCK(800353CC, 3);
    addiu(ctx, T0, T0, 8);                          // 800353CC
    j(ctx);                                         // 800353D0
    addiu(ctx, T1, T1, -1);                         // 800353D4
    PSX_GOTO(80035388);
PSX_LABEL(800353D8):
    PSX_BLOCK(800353D8, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800353D8
        addiu(ctx, V0, ZERO, 1);                    // 800353DC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(800353E0):
    PSX_BLOCK(800353E0, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800353E0
        move(ctx, V0, ZERO);                        // 800353E4
        PSX_JUMP_TO(t);
    }
}

// The same for a0 in 8-byte units.
PSX_GAME_ROUTINE(800353E8, 0x8C) {
    PSX_GAME_ENTRY(800353E8) {
        PSX_RESUME_AT(80035404);
        PSX_RESUME_AT(80035410);
        PSX_RESUME_AT(80035418);
        PSX_RESUME_AT(80035428);
        PSX_RESUME_AT(80035430);
        PSX_RESUME_AT(80035444);
        PSX_RESUME_AT(80035458);
        PSX_RESUME_AT(80035464);
        PSX_RESUME_AT(8003546C);
        PSX_RESUME_DEFAULT(800353E8);
    }
    PSX_BLOCK(800353E8, 7);
    lui(ctx, V1, hi(kAllocTable));                  // 800353E8
    lw(ctx, V0, V1, lo(kAddrShift));                // 800353EC
    lw(ctx, T0, V1, lo(kAllocTable));               // 800353F0
    nop(ctx);                                       // 800353F4
    sllv(ctx, A0, A0, V0);                          // 800353F8 the area's byte address
    {
        const bool t = beq(ctx, T0, ZERO);          // 800353FC no table
        lw(ctx, T1, V1, lo(kAllocCount));           // 80035400
        PSX_BRANCH(t, 8003546C, 0x80035404u);
    }
PSX_LABEL(80035404):
    PSX_BLOCK(80035404, 3);
    addiu(ctx, T1, T1, 1);                          // 80035404 capacity + 1 records at most
    lui(ctx, T2, 0x8000);                           // 80035408 free
    lui(ctx, T3, 0x4000);                           // 8003540C tail
PSX_LABEL(80035410):
    PSX_BLOCK(80035410, 2);
    {
        const bool t = blez(ctx, T1);               // 80035410 no tail within the table: taken as reaching the area
        lw(ctx, V0, T0, 0);                         // 80035414 flags and address
        PSX_BRANCH(t, 80035464, 0x80035418u);
    }
PSX_LABEL(80035418):
    PSX_BLOCK(80035418, 4);
    nop(ctx);                                       // 80035418
    and_(ctx, V1, V0, T2);                          // 8003541C
    {
        const bool t = bne(ctx, V1, ZERO);          // 80035420 a free block never counts
        and_(ctx, V1, V0, T3);                      // 80035424
        PSX_BRANCH(t, 80035458, 0x80035428u);
    }
PSX_LABEL(80035428):
    PSX_BLOCK(80035428, 2);
    {
        const bool t = bne(ctx, V1, ZERO);          // 80035428 the tail: nothing reaches the area
        lui(ctx, V1, 0x0FFF);                       // 8003542C
        PSX_BRANCH(t, 8003546C, 0x80035430u);
    }
PSX_LABEL(80035430):
    PSX_BLOCK(80035430, 5);
    ori(ctx, V1, V1, 0xFFFF);                       // 80035430
    and_(ctx, V1, V0, V1);                          // 80035434 the block's address
    sltu(ctx, V0, V1, A0);                          // 80035438
    {
        const bool t = beq(ctx, V0, ZERO);          // 8003543C starts at or above the area
        lw(ctx, V0, T0, 4);                         // 80035440 size
        PSX_BRANCH(t, 80035464, 0x80035444u);
    }
PSX_LABEL(80035444):
    PSX_BLOCK(80035444, 5);
    nop(ctx);                                       // 80035444
    addu(ctx, V1, V1, V0);                          // 80035448 its end
    sltu(ctx, V0, A0, V1);                          // 8003544C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80035450 ends above the area's start
        nop(ctx);                                   // 80035454
        PSX_BRANCH(t, 80035464, 0x80035458u);
    }
PSX_LABEL(80035458):
    PSX_BLOCK(80035458, 3);
    addiu(ctx, T0, T0, 8);                          // 80035458
    j(ctx);                                         // 8003545C
    addiu(ctx, T1, T1, -1);                         // 80035460
    PSX_GOTO(80035410);
PSX_LABEL(80035464):
    PSX_BLOCK(80035464, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80035464
        addiu(ctx, V0, ZERO, 1);                    // 80035468
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8003546C):
    PSX_BLOCK(8003546C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8003546C
        move(ctx, V0, ZERO);                        // 80035470
        PSX_JUMP_TO(t);
    }
}

// Reverb work-area reservation, a0 = 0 releases, else asks; v0 = 1 when the
// area is now reserved (no allocated block in it), the reserved word set to it.
PSX_GAME_ROUTINE(80035E28, 0x4C) {
    PSX_GAME_ENTRY(80035E28) {
        PSX_RESUME_AT(80035E34);
        PSX_RESUME_AT(80035E44);
        PSX_RESUME_AT(80035E4C);
        PSX_RESUME_AT(80035E58);
        PSX_RESUME_AT(80035E64);
        PSX_RESUME_DEFAULT(80035E28);
    }
    PSX_BLOCK(80035E28, 3);
    addiu(ctx, SP, SP, -0x18);                      // 80035E28
    {
        const bool t = beq(ctx, A0, ZERO);          // 80035E2C release
        sw(ctx, 0x80035E30u, RA, SP, 0x10);         // 80035E30
        PSX_BRANCH(t, 80035E58, 0x80035E34u);
    }
PSX_LABEL(80035E34):
    PSX_BLOCK(80035E34, 4);
    lui(ctx, A0, hi(kReverbStart));                 // 80035E34
    lw(ctx, A0, A0, lo(kReverbStart));              // 80035E38
    jal(ctx, 0x80035E3Cu);                          // 80035E3C
    nop(ctx);                                       // 80035E40
    PSX_CALL(0x800353E8u);
PSX_LABEL(80035E44):
    PSX_BLOCK(80035E44, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80035E44 a block lies in the area
        lui(ctx, AT, hi(kReverbArea));              // 80035E48
        PSX_BRANCH(t, 80035E58, 0x80035E4Cu);
    }
PSX_LABEL(80035E4C):
    PSX_BLOCK(80035E4C, 3);
    addiu(ctx, V0, ZERO, 1);                        // 80035E4C
    j(ctx);                                         // 80035E50
    sw(ctx, 0x80035E54u, V0, AT, lo(kReverbArea));  // 80035E54 reserved
    PSX_GOTO(80035E64);
PSX_LABEL(80035E58):
    PSX_BLOCK(80035E58, 3);
    lui(ctx, AT, hi(kReverbArea));                  // 80035E58
    sw(ctx, 0x80035E5Cu, ZERO, AT, lo(kReverbArea));// 80035E5C
    move(ctx, V0, ZERO);                            // 80035E60
PSX_LABEL(80035E64):
    PSX_BLOCK(80035E64, 4);
    lw(ctx, RA, SP, 0x10);                          // 80035E64
    nop(ctx);                                       // 80035E68
    {
        const u32 t = jr(ctx, RA);                  // 80035E6C
        addiu(ctx, SP, SP, 0x18);                   // 80035E70
        PSX_JUMP_TO(t);
    }
}

