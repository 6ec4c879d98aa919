// Cursor target selection (0x8001BBB0): the first box of the box list whose
// rectangle holds the cursor (edges inside, signed compares) names the
// current target (gp+0x294); a target that changes resets the marker radius
// (gp+0x24C) to 256. No box under the cursor changes nothing.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001BBB0, 0xB8) {
    PSX_GAME_ENTRY(8001BBB0) {
        PSX_RESUME_AT(8001BBC4);
        PSX_RESUME_AT(8001BBD4);
        PSX_RESUME_AT(8001BBE8);
        PSX_RESUME_AT(8001BBFC);
        PSX_RESUME_AT(8001BC18);
        PSX_RESUME_AT(8001BC2C);
        PSX_RESUME_AT(8001BC40);
        PSX_RESUME_AT(8001BC44);
        PSX_RESUME_AT(8001BC50);
        PSX_RESUME_AT(8001BC60);
        PSX_RESUME_DEFAULT(8001BBB0);
    }
    PSX_BLOCK(8001BBB0, 5);
    addiu(ctx, SP, SP, -8);                         // 8001BBB0
    lw(ctx, A1, GP, 0x224);                         // 8001BBB4 box count
    nop(ctx);                                       // 8001BBB8
    {
        const bool t = blez(ctx, A1);               // 8001BBBC
        move(ctx, A0, ZERO);                        // 8001BBC0 i = 0
        PSX_BRANCH(t, 8001BC60, 0x8001BBC4u);
    }
PSX_LABEL(8001BBC4):
    PSX_BLOCK(8001BBC4, 4);
    lui(ctx, V1, 0x8009);                           // 8001BBC4
    addiu(ctx, V1, V1, 0x0CF8);                     // 8001BBC8 the first box
    lui(ctx, AT, 0x8009);                           // 8001BBCC
    lh(ctx, A2, AT, -0x4744);                       // 8001BBD0 cursor x
PSX_LABEL(8001BBD4):
    PSX_BLOCK(8001BBD4, 5);
    lw(ctx, V0, V1, 8);                             // 8001BBD4 left edge
    nop<kLoadWalk>(ctx);                            // 8001BBD8
    slt<kLoadWalk>(ctx, V0, A2, V0);                // 8001BBDC
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BBE0 left of the box
        nop(ctx);                                   // 8001BBE4
        PSX_BRANCH(t, 8001BC50, 0x8001BBE8u);
    }
PSX_LABEL(8001BBE8):
    PSX_BLOCK(8001BBE8, 5);
    lw(ctx, V0, V1, 0x10);                          // 8001BBE8 right edge
    nop(ctx);                                       // 8001BBEC
    slt(ctx, V0, V0, A2);                           // 8001BBF0
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BBF4 right of the box
        nop(ctx);                                   // 8001BBF8
        PSX_BRANCH(t, 8001BC50, 0x8001BBFCu);
    }
PSX_LABEL(8001BBFC):
    PSX_BLOCK(8001BBFC, 7);
    lui(ctx, AT, 0x8009);                           // 8001BBFC
    lh(ctx, A3, AT, -0x4742);                       // 8001BC00 cursor y
    lw(ctx, V0, V1, 0xC);                           // 8001BC04 top edge
    nop(ctx);                                       // 8001BC08
    slt(ctx, V0, A3, V0);                           // 8001BC0C
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BC10 above the box
        nop(ctx);                                   // 8001BC14
        PSX_BRANCH(t, 8001BC50, 0x8001BC18u);
    }
PSX_LABEL(8001BC18):
    PSX_BLOCK(8001BC18, 5);
    lw(ctx, V0, V1, 0x14);                          // 8001BC18 bottom edge
    nop(ctx);                                       // 8001BC1C
    slt(ctx, V0, V0, A3);                           // 8001BC20
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BC24 below the box
        nop(ctx);                                   // 8001BC28
        PSX_BRANCH(t, 8001BC50, 0x8001BC2Cu);
    }
PSX_LABEL(8001BC2C):
    PSX_BLOCK(8001BC2C, 5);
    lw(ctx, A0, V1, 0x1C);                          // 8001BC2C the box's entity
    lw(ctx, V0, GP, 0x294);                         // 8001BC30 current target
    nop(ctx);                                       // 8001BC34
    {
        const bool t = beq(ctx, A0, V0);            // 8001BC38 the same entity: radius kept
        addiu(ctx, V0, ZERO, 256);                  // 8001BC3C
        PSX_BRANCH(t, 8001BC44, 0x8001BC40u);
    }
PSX_LABEL(8001BC40):
    PSX_BLOCK(8001BC40, 1);
    sw(ctx, 0x8001BC40u, V0, GP, 0x24C);            // 8001BC40 marker radius 256
PSX_LABEL(8001BC44):
    PSX_BLOCK(8001BC44, 3);
    sw(ctx, 0x8001BC44u, A0, GP, 0x294);            // 8001BC44 current target
    j(ctx);                                         // 8001BC48
    nop(ctx);                                       // 8001BC4C
    PSX_GOTO(8001BC60);
PSX_LABEL(8001BC50):
    PSX_BLOCK(8001BC50, 4);
    addiu(ctx, A0, A0, 1);                          // 8001BC50 next box
    slt(ctx, V0, A0, A1);                           // 8001BC54
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BC58
        addiu(ctx, V1, V1, 32);                     // 8001BC5C
        PSX_BRANCH(t, 8001BBD4, 0x8001BC60u);
    }
PSX_LABEL(8001BC60):
    PSX_BLOCK(8001BC60, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8001BC60
        addiu(ctx, SP, SP, 8);                      // 8001BC64
        PSX_JUMP_TO(t);
    }
}
