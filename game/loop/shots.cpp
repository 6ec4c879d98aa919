// The shot on the entity under the cursor (0x8001BF88, a0 = damage) and the
// pickup launch step (one-word entry 0x8001BB24 loading the launch countdown
// gp+0x20C into v0, body 0x8001BB28). The shot takes the first box under the
// cursor, starts the entity's hit reaction, plays the hit sound twice at
// random pitches, takes the damage off its hit points and, once they have run
// out, marks it destroyed, awards 100 and counts a launch step. Every third
// to sixth destroyed entity launches a pickup of a random kind from its
// position towards a point 2500 above and 2500 beyond the camera focus point.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001BB24, 0x4) {
    PSX_GAME_ENTRY(8001BB24) {
        PSX_RESUME_DEFAULT(8001BB24);
    }
    PSX_BLOCK(8001BB24, 1);
    lw(ctx, V0, GP, 0x20C);                         // 8001BB24 pickup launch countdown
    PSX_FALLTHROUGH_GAME(8001BB28);
}

PSX_GAME_ROUTINE(8001BB28, 0x88) {
    PSX_GAME_ENTRY(8001BB28) {
        PSX_RESUME_AT(8001BB44);
        PSX_RESUME_AT(8001BB4C);
        PSX_RESUME_AT(8001BB8C);
        PSX_RESUME_AT(8001BB94);
        PSX_RESUME_AT(8001BBA0);
        PSX_RESUME_DEFAULT(8001BB28);
    }
    PSX_BLOCK(8001BB28, 7);
    addiu(ctx, SP, SP, -32);                        // 8001BB28
    sw(ctx, 0x8001BB2Cu, S0, SP, 0x18);             // 8001BB2C
    move(ctx, S0, A0);                              // 8001BB30 the destroyed entity
    addiu(ctx, V0, V0, -1);                         // 8001BB34
    sw(ctx, 0x8001BB38u, RA, SP, 0x1C);             // 8001BB38
    {
        const bool t = bgtz(ctx, V0);               // 8001BB3C more to go: no launch
        sw(ctx, 0x8001BB40u, V0, GP, 0x20C);        // 8001BB40 countdown - 1
        PSX_BRANCH(t, 8001BBA0, 0x8001BB44u);
    }
PSX_LABEL(8001BB44):
    PSX_BLOCK(8001BB44, 2);
    jal(ctx, 0x8001BB44u);                          // 8001BB44 rand
    nop(ctx);                                       // 8001BB48
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001BB4C):
    PSX_BLOCK(8001BB4C, 16);
    andi(ctx, A2, V0, 3);                           // 8001BB4C pickup kind 0-3
    lui(ctx, V1, 0x8009);                           // 8001BB50
    lhu(ctx, V0, V1, -0x4760);                      // 8001BB54 focus x
    nop(ctx);                                       // 8001BB58
    sh(ctx, 0x8001BB5Cu, V0, SP, 0x10);             // 8001BB5C target x
    lhu(ctx, V0, V1, -0x475E);                      // 8001BB60 focus y
    nop(ctx);                                       // 8001BB64
    addiu(ctx, V0, V0, -2500);                      // 8001BB68
    sh(ctx, 0x8001BB6Cu, V0, SP, 0x12);             // 8001BB6C target y
    lhu(ctx, V0, V1, -0x475C);                      // 8001BB70 focus z
    nop(ctx);                                       // 8001BB74
    addiu(ctx, V0, V0, 2500);                       // 8001BB78
    sh(ctx, 0x8001BB7Cu, V0, SP, 0x14);             // 8001BB7C target z
    move(ctx, A0, S0);                              // 8001BB80 start: the entity's position
    jal(ctx, 0x8001BB84u);                          // 8001BB84 pickup launch
    addiu(ctx, A1, SP, 0x10);                       // 8001BB88
    PSX_CALL(0x8001EEF0u);
PSX_LABEL(8001BB8C):
    PSX_BLOCK(8001BB8C, 2);
    jal(ctx, 0x8001BB8Cu);                          // 8001BB8C rand
    nop(ctx);                                       // 8001BB90
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001BB94):
    PSX_BLOCK(8001BB94, 3);
    andi(ctx, V0, V0, 3);                           // 8001BB94
    addiu(ctx, V0, V0, 3);                          // 8001BB98
    sw(ctx, 0x8001BB9Cu, V0, GP, 0x20C);            // 8001BB9C 3 to 6 until the next launch
PSX_LABEL(8001BBA0):
    PSX_BLOCK(8001BBA0, 4);
    lw(ctx, RA, SP, 0x1C);                          // 8001BBA0
    lw(ctx, S0, SP, 0x18);                          // 8001BBA4
    {
        const u32 t = jr(ctx, RA);                  // 8001BBA8
        addiu(ctx, SP, SP, 32);                     // 8001BBAC
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(8001BF88, 0x178) {
    PSX_GAME_ENTRY(8001BF88) {
        PSX_RESUME_AT(8001BFB0);
        PSX_RESUME_AT(8001BFB8);
        PSX_RESUME_AT(8001BFD4);
        PSX_RESUME_AT(8001BFE8);
        PSX_RESUME_AT(8001C004);
        PSX_RESUME_AT(8001C018);
        PSX_RESUME_AT(8001C02C);
        PSX_RESUME_AT(8001C034);
        PSX_RESUME_AT(8001C04C);
        PSX_RESUME_AT(8001C05C);
        PSX_RESUME_AT(8001C060);
        PSX_RESUME_AT(8001C06C);
        PSX_RESUME_AT(8001C074);
        PSX_RESUME_AT(8001C090);
        PSX_RESUME_AT(8001C09C);
        PSX_RESUME_AT(8001C0AC);
        PSX_RESUME_AT(8001C0C4);
        PSX_RESUME_AT(8001C0D4);
        PSX_RESUME_AT(8001C0E0);
        PSX_RESUME_AT(8001C0E8);
        PSX_RESUME_DEFAULT(8001BF88);
    }
    PSX_BLOCK(8001BF88, 10);
    addiu(ctx, SP, SP, -48);                        // 8001BF88
    sw(ctx, 0x8001BF8Cu, S2, SP, 0x28);             // 8001BF8C
    move(ctx, S2, A0);                              // 8001BF90 damage
    sw(ctx, 0x8001BF94u, RA, SP, 0x2C);             // 8001BF94
    sw(ctx, 0x8001BF98u, S1, SP, 0x24);             // 8001BF98
    sw(ctx, 0x8001BF9Cu, S0, SP, 0x20);             // 8001BF9C
    lw(ctx, V0, GP, 0x224);                         // 8001BFA0 box count
    nop(ctx);                                       // 8001BFA4
    {
        const bool t = blez(ctx, V0);               // 8001BFA8
        move(ctx, S1, ZERO);                        // 8001BFAC i = 0
        PSX_BRANCH(t, 8001C0E8, 0x8001BFB0u);
    }
PSX_LABEL(8001BFB0):
    PSX_BLOCK(8001BFB0, 2);
    lui(ctx, S0, 0x8009);                           // 8001BFB0
    addiu(ctx, S0, S0, 0x0CF8);                     // 8001BFB4 the first box
PSX_LABEL(8001BFB8):
    PSX_BLOCK(8001BFB8, 7);
    lui(ctx, AT, 0x8009);                           // 8001BFB8
    lh(ctx, V1, AT, -0x4744);                       // 8001BFBC cursor x
    lw(ctx, V0, S0, 8);                             // 8001BFC0 left edge
    nop(ctx);                                       // 8001BFC4
    slt(ctx, V0, V1, V0);                           // 8001BFC8
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BFCC
        nop(ctx);                                   // 8001BFD0
        PSX_BRANCH(t, 8001C018, 0x8001BFD4u);
    }
PSX_LABEL(8001BFD4):
    PSX_BLOCK(8001BFD4, 5);
    lw(ctx, V0, S0, 0x10);                          // 8001BFD4 right edge
    nop(ctx);                                       // 8001BFD8
    slt(ctx, V0, V0, V1);                           // 8001BFDC
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BFE0
        nop(ctx);                                   // 8001BFE4
        PSX_BRANCH(t, 8001C018, 0x8001BFE8u);
    }
PSX_LABEL(8001BFE8):
    PSX_BLOCK(8001BFE8, 7);
    lui(ctx, AT, 0x8009);                           // 8001BFE8
    lh(ctx, V1, AT, -0x4742);                       // 8001BFEC cursor y
    lw(ctx, V0, S0, 0xC);                           // 8001BFF0 top edge
    nop(ctx);                                       // 8001BFF4
    slt(ctx, V0, V1, V0);                           // 8001BFF8
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BFFC
        nop(ctx);                                   // 8001C000
        PSX_BRANCH(t, 8001C018, 0x8001C004u);
    }
PSX_LABEL(8001C004):
    PSX_BLOCK(8001C004, 5);
    lw(ctx, V0, S0, 0x14);                          // 8001C004 bottom edge
    nop(ctx);                                       // 8001C008
    slt(ctx, V0, V0, V1);                           // 8001C00C
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001C010 inside: the hit
        nop(ctx);                                   // 8001C014
        PSX_BRANCH(t, 8001C034, 0x8001C018u);
    }
PSX_LABEL(8001C018):
    PSX_BLOCK(8001C018, 5);
    lw(ctx, V0, GP, 0x224);                         // 8001C018 the count, read anew
    addiu(ctx, S1, S1, 1);                          // 8001C01C
    slt(ctx, V0, S1, V0);                           // 8001C020
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001C024
        addiu(ctx, S0, S0, 32);                     // 8001C028 next box
        PSX_BRANCH(t, 8001BFB8, 0x8001C02Cu);
    }
PSX_LABEL(8001C02C):
    PSX_BLOCK(8001C02C, 2);
    j(ctx);                                         // 8001C02C no box under the cursor
    nop(ctx);                                       // 8001C030
    PSX_GOTO(8001C0E8);
PSX_LABEL(8001C034):
    PSX_BLOCK(8001C034, 6);
    lw(ctx, S0, S0, 0x1C);                          // 8001C034 the entity
    nop(ctx);                                       // 8001C038
    lh(ctx, V0, S0, 0x38);                          // 8001C03C
    nop(ctx);                                       // 8001C040
    {
        const bool t = bgtz(ctx, V0);               // 8001C044 its countdown runs: no push-back
        nop(ctx);                                   // 8001C048
        PSX_BRANCH(t, 8001C060, 0x8001C04Cu);
    }
PSX_LABEL(8001C04C):
    PSX_BLOCK(8001C04C, 4);
    lh(ctx, V0, S0, 0x28);                          // 8001C04C hit countdown
    nop(ctx);                                       // 8001C050
    {
        const bool t = bgtz(ctx, V0);               // 8001C054
        addiu(ctx, V0, ZERO, 100);                  // 8001C058
        PSX_BRANCH(t, 8001C060, 0x8001C05Cu);
    }
PSX_LABEL(8001C05C):
    PSX_BLOCK(8001C05C, 1);
    sh(ctx, 0x8001C05Cu, V0, S0, 0x20);             // 8001C05C push-back 100
PSX_LABEL(8001C060):
    PSX_BLOCK(8001C060, 3);
    addiu(ctx, V0, ZERO, 5);                        // 8001C060
    sh(ctx, 0x8001C064u, V0, S0, 0x28);             // 8001C064 hit countdown 5
    addiu(ctx, S1, ZERO, 2);                        // 8001C068 two hit sounds
PSX_LABEL(8001C06C):
    PSX_BLOCK(8001C06C, 2);
    jal(ctx, 0x8001C06Cu);                          // 8001C06C rand
    nop(ctx);                                       // 8001C070
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001C074):
    PSX_BLOCK(8001C074, 7);
    andi(ctx, V0, V0, 0x1FF);                       // 8001C074
    addiu(ctx, A2, ZERO, 900);                      // 8001C078
    subu(ctx, A2, A2, V0);                          // 8001C07C pitch 389-900
    addiu(ctx, A0, ZERO, 2);                        // 8001C080 the hit sound
    addiu(ctx, A1, ZERO, -1);                       // 8001C084 next voice
    jal(ctx, 0x8001C088u);                          // 8001C088 sound-effect request
    move(ctx, A3, ZERO);                            // 8001C08C pan centre
    PSX_CALL(0x800141B0u);
PSX_LABEL(8001C090):
    PSX_BLOCK(8001C090, 3);
    addiu(ctx, S1, S1, -1);                         // 8001C090
    {
        const bool t = bne(ctx, S1, ZERO);          // 8001C094
        nop(ctx);                                   // 8001C098
        PSX_BRANCH(t, 8001C06C, 0x8001C09Cu);
    }
PSX_LABEL(8001C09C):
    PSX_BLOCK(8001C09C, 4);
    lh(ctx, V0, S0, 0x22);                          // 8001C09C hit points
    nop(ctx);                                       // 8001C0A0
    {
        const bool t = blez(ctx, V0);               // 8001C0A4 none left: no damage taken off
        nop(ctx);                                   // 8001C0A8
        PSX_BRANCH(t, 8001C0C4, 0x8001C0ACu);
    }
PSX_LABEL(8001C0AC):
    PSX_BLOCK(8001C0AC, 6);
    subu(ctx, V0, V0, S2);                          // 8001C0AC
    sh(ctx, 0x8001C0B0u, V0, S0, 0x22);             // 8001C0B0 hit points - damage
    sll(ctx, V0, V0, 16);                           // 8001C0B4
    sra(ctx, V0, V0, 16);                           // 8001C0B8
    {
        const bool t = bgtz(ctx, V0);               // 8001C0BC still alive
        nop(ctx);                                   // 8001C0C0
        PSX_BRANCH(t, 8001C0E8, 0x8001C0C4u);
    }
PSX_LABEL(8001C0C4):
    PSX_BLOCK(8001C0C4, 4);
    lh(ctx, V0, S0, 0x30);                          // 8001C0C4 destroyed flag
    nop(ctx);                                       // 8001C0C8
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001C0CC already destroyed
        addiu(ctx, V0, ZERO, 1);                    // 8001C0D0
        PSX_BRANCH(t, 8001C0E8, 0x8001C0D4u);
    }
PSX_LABEL(8001C0D4):
    PSX_BLOCK(8001C0D4, 3);
    sh(ctx, 0x8001C0D4u, V0, S0, 0x30);             // 8001C0D4 destroyed
    jal(ctx, 0x8001C0D8u);                          // 8001C0D8 score award
    addiu(ctx, A0, ZERO, 100);                      // 8001C0DC
    PSX_CALL(0x8001F2C8u);
PSX_LABEL(8001C0E0):
    PSX_BLOCK(8001C0E0, 2);
    jal(ctx, 0x8001C0E0u);                          // 8001C0E0 pickup launch step
    move(ctx, A0, S0);                              // 8001C0E4
    PSX_CALL(0x8001BB24u);
PSX_LABEL(8001C0E8):
    PSX_BLOCK(8001C0E8, 6);
    lw(ctx, RA, SP, 0x2C);                          // 8001C0E8
    lw(ctx, S2, SP, 0x28);                          // 8001C0EC
    lw(ctx, S1, SP, 0x24);                          // 8001C0F0
    lw(ctx, S0, SP, 0x20);                          // 8001C0F4
    {
        const u32 t = jr(ctx, RA);                  // 8001C0F8
        addiu(ctx, SP, SP, 48);                     // 8001C0FC
        PSX_JUMP_TO(t);
    }
}
