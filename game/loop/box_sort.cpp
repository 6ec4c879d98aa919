// Box list sort (0x8001AA44): the 32-byte records at 0x80090CF8 put into
// non-increasing order of their signed key at +0x18 by adjacent exchanges
// (a gnome sort), equal keys keeping their order. The count (gp+0x224) is
// re-read before every round; a count below 2 leaves the list alone. The
// first 32 bytes of the 40-byte frame are the swap buffer.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001AA44, 0x140) {
    PSX_GAME_ENTRY(8001AA44) {
        PSX_RESUME_AT(8001AA5C);
        PSX_RESUME_AT(8001AA68);
        PSX_RESUME_AT(8001AA80);
        PSX_RESUME_AT(8001AB48);
        PSX_RESUME_AT(8001AB58);
        PSX_RESUME_AT(8001AB64);
        PSX_RESUME_AT(8001AB7C);
        PSX_RESUME_DEFAULT(8001AA44);
    }
    PSX_BLOCK(8001AA44, 6);
    addiu(ctx, SP, SP, -40);                        // 8001AA44
    lw(ctx, V0, GP, 0x224);                         // 8001AA48 box count
    nop(ctx);                                       // 8001AA4C
    slti(ctx, V0, V0, 2);                           // 8001AA50
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001AA54 fewer than two: nothing to sort
        move(ctx, A2, ZERO);                        // 8001AA58 i = 0
        PSX_BRANCH(t, 8001AB7C, 0x8001AA5Cu);
    }
PSX_LABEL(8001AA5C):
    PSX_BLOCK(8001AA5C, 3);
    lui(ctx, A0, 0x8009);                           // 8001AA5C
    addiu(ctx, A0, A0, 0x0CF8);                     // 8001AA60 a = record 0
    addiu(ctx, A1, A0, 32);                         // 8001AA64 b = record 1
PSX_LABEL(8001AA68):
    PSX_BLOCK(8001AA68, 6);
    lw(ctx, V0, A0, 0x18);                          // 8001AA68 key(a)
    lw(ctx, V1, A1, 0x18);                          // 8001AA6C key(b)
    nop(ctx);                                       // 8001AA70
    slt(ctx, V0, V0, V1);                           // 8001AA74
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001AA78 key(a) >= key(b): step forward
        nop(ctx);                                   // 8001AA7C
        PSX_BRANCH(t, 8001AB58, 0x8001AA80u);
    }
PSX_LABEL(8001AA80):
    PSX_BLOCK(8001AA80, 50);
    lw(ctx, V0, A0, 0);                             // 8001AA80 a into the buffer
    lw(ctx, V1, A0, 4);                             // 8001AA84
    lw(ctx, A3, A0, 8);                             // 8001AA88
    lw(ctx, T0, A0, 12);                            // 8001AA8C
    sw(ctx, 0x8001AA90u, V0, SP, 0);                // 8001AA90
    sw(ctx, 0x8001AA94u, V1, SP, 4);                // 8001AA94
    sw(ctx, 0x8001AA98u, A3, SP, 8);                // 8001AA98
    sw(ctx, 0x8001AA9Cu, T0, SP, 12);               // 8001AA9C
    lw(ctx, V0, A0, 16);                            // 8001AAA0
    lw(ctx, V1, A0, 20);                            // 8001AAA4
    lw(ctx, A3, A0, 24);                            // 8001AAA8
    lw(ctx, T0, A0, 28);                            // 8001AAAC
    sw(ctx, 0x8001AAB0u, V0, SP, 16);               // 8001AAB0
    sw(ctx, 0x8001AAB4u, V1, SP, 20);               // 8001AAB4
    sw(ctx, 0x8001AAB8u, A3, SP, 24);               // 8001AAB8
    sw(ctx, 0x8001AABCu, T0, SP, 28);               // 8001AABC
    lw(ctx, V0, A1, 0);                             // 8001AAC0 b into a
    lw(ctx, V1, A1, 4);                             // 8001AAC4
    lw(ctx, A3, A1, 8);                             // 8001AAC8
    lw(ctx, T0, A1, 12);                            // 8001AACC
    sw(ctx, 0x8001AAD0u, V0, A0, 0);                // 8001AAD0
    sw(ctx, 0x8001AAD4u, V1, A0, 4);                // 8001AAD4
    sw(ctx, 0x8001AAD8u, A3, A0, 8);                // 8001AAD8
    sw(ctx, 0x8001AADCu, T0, A0, 12);               // 8001AADC
    lw(ctx, V0, A1, 16);                            // 8001AAE0
    lw(ctx, V1, A1, 20);                            // 8001AAE4
    lw(ctx, A3, A1, 24);                            // 8001AAE8
    lw(ctx, T0, A1, 28);                            // 8001AAEC
    sw(ctx, 0x8001AAF0u, V0, A0, 16);               // 8001AAF0
    sw(ctx, 0x8001AAF4u, V1, A0, 20);               // 8001AAF4
    sw(ctx, 0x8001AAF8u, A3, A0, 24);               // 8001AAF8
    sw(ctx, 0x8001AAFCu, T0, A0, 28);               // 8001AAFC
    lw(ctx, V0, SP, 0);                             // 8001AB00 the buffer into b
    lw(ctx, V1, SP, 4);                             // 8001AB04
    lw(ctx, A3, SP, 8);                             // 8001AB08
    lw(ctx, T0, SP, 12);                            // 8001AB0C
    sw(ctx, 0x8001AB10u, V0, A1, 0);                // 8001AB10
    sw(ctx, 0x8001AB14u, V1, A1, 4);                // 8001AB14
    sw(ctx, 0x8001AB18u, A3, A1, 8);                // 8001AB18
    sw(ctx, 0x8001AB1Cu, T0, A1, 12);               // 8001AB1C
    lw(ctx, V0, SP, 16);                            // 8001AB20
    lw(ctx, V1, SP, 20);                            // 8001AB24
    lw(ctx, A3, SP, 24);                            // 8001AB28
    lw(ctx, T0, SP, 28);                            // 8001AB2C
    sw(ctx, 0x8001AB30u, V0, A1, 16);               // 8001AB30
    sw(ctx, 0x8001AB34u, V1, A1, 20);               // 8001AB34
    sw(ctx, 0x8001AB38u, A3, A1, 24);               // 8001AB38
    sw(ctx, 0x8001AB3Cu, T0, A1, 28);               // 8001AB3C
    {
        const bool t = blez(ctx, A2);               // 8001AB40 at i = 0 the position stays
        nop(ctx);                                   // 8001AB44
        PSX_BRANCH(t, 8001AB64, 0x8001AB48u);
    }
PSX_LABEL(8001AB48):
    PSX_BLOCK(8001AB48, 4);
    addiu(ctx, A2, A2, -1);                         // 8001AB48 step back
    addiu(ctx, A0, A0, -32);                        // 8001AB4C
    j(ctx);                                         // 8001AB50
    addiu(ctx, A1, A1, -32);                        // 8001AB54
    PSX_GOTO(8001AB64);
PSX_LABEL(8001AB58):
    PSX_BLOCK(8001AB58, 3);
    addiu(ctx, A2, A2, 1);                          // 8001AB58 step forward
    addiu(ctx, A0, A0, 32);                         // 8001AB5C
    addiu(ctx, A1, A1, 32);                         // 8001AB60
PSX_LABEL(8001AB64):
    PSX_BLOCK(8001AB64, 6);
    lw(ctx, V0, GP, 0x224);                         // 8001AB64 the count, read anew
    nop(ctx);                                       // 8001AB68
    addiu(ctx, V0, V0, -1);                         // 8001AB6C
    slt(ctx, V0, A2, V0);                           // 8001AB70
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001AB74 another round while i < count - 1
        nop(ctx);                                   // 8001AB78
        PSX_BRANCH(t, 8001AA68, 0x8001AB7Cu);
    }
PSX_LABEL(8001AB7C):
    PSX_BLOCK(8001AB7C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8001AB7C
        addiu(ctx, SP, SP, 40);                     // 8001AB80
        PSX_JUMP_TO(t);
    }
}
