// Gouraud-textured quad field setters: vertex setters (0x80012848 centred
// square, 0x80012884 corner and size, 0x800128E4 four free vertices),
// texture-coordinate setters (0x80012920 four free pairs, 0x800129AC a
// texture rectangle) and the link routine 0x80012A58 (texture page, CLUT,
// four colour words, command code; linked at a depth of the current ordering
// table, the cursor advanced by its 64-byte slot). Leaf routines on the packet
// at the cursor (scratchpad +0x80, limit +0x84, ordering-table end +0xB0).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Centred square: a0, a1 centre, a2 half side.
PSX_GAME_ROUTINE(80012848, 0x3C) {
    PSX_GAME_ENTRY(80012848) {
        PSX_RESUME_DEFAULT(80012848);
    }
    PSX_BLOCK(80012848, 15);
    subu(ctx, V1, A0, A2);                          // 80012848 left
    subu(ctx, A3, A1, A2);                          // 8001284C top
    addu(ctx, A1, A1, A2);                          // 80012850 bottom
    lui(ctx, V0, 0x1F80);                           // 80012854
    lw(ctx, V0, V0, 0x80);                          // 80012858 the cursor
    addu(ctx, A0, A0, A2);                          // 8001285C right
    sh(ctx, 0x80012860u, V1, V0, 8);                // 80012860 X0
    sh(ctx, 0x80012864u, A3, V0, 10);               // 80012864 Y0
    sh(ctx, 0x80012868u, V1, V0, 20);               // 80012868 X1
    sh(ctx, 0x8001286Cu, A1, V0, 22);               // 8001286C Y1
    sh(ctx, 0x80012870u, A0, V0, 32);               // 80012870 X2
    sh(ctx, 0x80012874u, A3, V0, 34);               // 80012874 Y2
    sh(ctx, 0x80012878u, A0, V0, 44);               // 80012878 X3
    {
        const u32 t = jr(ctx, RA);                  // 8001287C
        sh(ctx, 0x80012880u, A1, V0, 46);           // 80012880 Y3
        PSX_JUMP_TO(t);
    }
}

// Corner and size: a0 left, a1 top, a2 width, a3 height.
PSX_GAME_ROUTINE(80012884, 0x60) {
    PSX_GAME_ENTRY(80012884) {
        PSX_RESUME_DEFAULT(80012884);
    }
    PSX_BLOCK(80012884, 24);
    lui(ctx, V0, 0x1F80);                           // 80012884
    lw(ctx, V0, V0, 0x80);                          // 80012888 the cursor
    nop(ctx);                                       // 8001288C
    sh(ctx, 0x80012890u, A0, V0, 32);               // 80012890 X2
    lhu(ctx, V1, V0, 32);                           // 80012894
    sh(ctx, 0x80012898u, A0, V0, 44);               // 80012898 X3
    sh(ctx, 0x8001289Cu, A0, V0, 20);               // 8001289C X1
    sh(ctx, 0x800128A0u, A0, V0, 8);                // 800128A0 X0
    lhu(ctx, A0, V0, 44);                           // 800128A4
    sh(ctx, 0x800128A8u, A1, V0, 46);               // 800128A8 Y3
    sh(ctx, 0x800128ACu, A1, V0, 22);               // 800128AC Y1
    sh(ctx, 0x800128B0u, A1, V0, 34);               // 800128B0 Y2
    sh(ctx, 0x800128B4u, A1, V0, 10);               // 800128B4 Y0
    addu(ctx, V1, V1, A2);                          // 800128B8
    sh(ctx, 0x800128BCu, V1, V0, 32);               // 800128BC X2 = left + w
    lhu(ctx, V1, V0, 22);                           // 800128C0
    addu(ctx, A0, A0, A2);                          // 800128C4
    sh(ctx, 0x800128C8u, A0, V0, 44);               // 800128C8 X3 = left + w
    lhu(ctx, A0, V0, 46);                           // 800128CC
    addu(ctx, V1, V1, A3);                          // 800128D0
    addu(ctx, A0, A0, A3);                          // 800128D4
    sh(ctx, 0x800128D8u, V1, V0, 22);               // 800128D8 Y1 = top + h
    {
        const u32 t = jr(ctx, RA);                  // 800128DC
        sh(ctx, 0x800128E0u, A0, V0, 46);           // 800128E0 Y3 = top + h
        PSX_JUMP_TO(t);
    }
}

// Four vertices: a0-a3 X0, Y0, X1, Y1; the stack words X2, Y2, X3, Y3.
PSX_GAME_ROUTINE(800128E4, 0x3C) {
    PSX_GAME_ENTRY(800128E4) {
        PSX_RESUME_DEFAULT(800128E4);
    }
    PSX_BLOCK(800128E4, 15);
    lui(ctx, V0, 0x1F80);                           // 800128E4
    lw(ctx, V0, V0, 0x80);                          // 800128E8 the cursor
    lw(ctx, V1, SP, 16);                            // 800128EC X2
    lw(ctx, T0, SP, 20);                            // 800128F0 Y2
    lw(ctx, T1, SP, 24);                            // 800128F4 X3
    lw(ctx, T2, SP, 28);                            // 800128F8 Y3
    sh(ctx, 0x800128FCu, A0, V0, 8);                // 800128FC
    sh(ctx, 0x80012900u, A1, V0, 10);               // 80012900
    sh(ctx, 0x80012904u, A2, V0, 20);               // 80012904
    sh(ctx, 0x80012908u, A3, V0, 22);               // 80012908
    sh(ctx, 0x8001290Cu, V1, V0, 32);               // 8001290C
    sh(ctx, 0x80012910u, T0, V0, 34);               // 80012910
    sh(ctx, 0x80012914u, T1, V0, 44);               // 80012914
    {
        const u32 t = jr(ctx, RA);                  // 80012918
        sh(ctx, 0x8001291Cu, T2, V0, 46);           // 8001291C
        PSX_JUMP_TO(t);
    }
}

// Four texture coordinate pairs: a0-a3 U0, V0, U1, V1; the stack words U2,
// V2, U3, V3. Each byte store reads the cursor afresh.
PSX_GAME_ROUTINE(80012920, 0x8C) {
    PSX_GAME_ENTRY(80012920) {
        PSX_RESUME_DEFAULT(80012920);
    }
    PSX_BLOCK(80012920, 35);
    lui(ctx, V0, 0x1F80);                           // 80012920
    lw(ctx, V0, V0, 0x80);                          // 80012924 the cursor
    lw(ctx, V1, SP, 16);                            // 80012928 U2
    lw(ctx, T0, SP, 20);                            // 8001292C V2
    lw(ctx, T1, SP, 24);                            // 80012930 U3
    lw(ctx, T2, SP, 28);                            // 80012934 V3
    sb(ctx, 0x80012938u, A0, V0, 12);               // 80012938 U0
    lui(ctx, V0, 0x1F80);                           // 8001293C
    lw(ctx, V0, V0, 0x80);                          // 80012940
    nop(ctx);                                       // 80012944
    sb(ctx, 0x80012948u, A1, V0, 13);               // 80012948 V0
    lui(ctx, V0, 0x1F80);                           // 8001294C
    lw(ctx, V0, V0, 0x80);                          // 80012950
    nop(ctx);                                       // 80012954
    sb(ctx, 0x80012958u, A2, V0, 24);               // 80012958 U1
    lui(ctx, V0, 0x1F80);                           // 8001295C
    lw(ctx, V0, V0, 0x80);                          // 80012960
    nop(ctx);                                       // 80012964
    sb(ctx, 0x80012968u, A3, V0, 25);               // 80012968 V1
    lui(ctx, V0, 0x1F80);                           // 8001296C
    lw(ctx, V0, V0, 0x80);                          // 80012970
    nop(ctx);                                       // 80012974
    sb(ctx, 0x80012978u, V1, V0, 36);               // 80012978 U2
    lui(ctx, V0, 0x1F80);                           // 8001297C
    lw(ctx, V0, V0, 0x80);                          // 80012980
    nop(ctx);                                       // 80012984
    sb(ctx, 0x80012988u, T0, V0, 37);               // 80012988 V2
    lui(ctx, V0, 0x1F80);                           // 8001298C
    lw(ctx, V0, V0, 0x80);                          // 80012990
    nop(ctx);                                       // 80012994
    sb(ctx, 0x80012998u, T1, V0, 48);               // 80012998 U3
    lui(ctx, V0, 0x1F80);                           // 8001299C
    lw(ctx, V0, V0, 0x80);                          // 800129A0
    {
        const u32 t = jr(ctx, RA);                  // 800129A4
        sb(ctx, 0x800129A8u, T2, V0, 49);           // 800129A8 V3
        PSX_JUMP_TO(t);
    }
}

// Texture rectangle: a0 u, a1 v, a2 w, a3 h, kept to 8 bits.
PSX_GAME_ROUTINE(800129AC, 0xAC) {
    PSX_GAME_ENTRY(800129AC) {
        PSX_RESUME_DEFAULT(800129AC);
    }
    PSX_BLOCK(800129AC, 43);
    lui(ctx, V0, 0x1F80);                           // 800129AC
    lw(ctx, V0, V0, 0x80);                          // 800129B0 the cursor
    nop(ctx);                                       // 800129B4
    sb(ctx, 0x800129B8u, A0, V0, 48);               // 800129B8 U3
    sb(ctx, 0x800129BCu, A0, V0, 36);               // 800129BC U2
    sb(ctx, 0x800129C0u, A0, V0, 24);               // 800129C0 U1
    sb(ctx, 0x800129C4u, A0, V0, 12);               // 800129C4 U0
    lui(ctx, V1, 0x1F80);                           // 800129C8
    lw(ctx, V1, V1, 0x80);                          // 800129CC
    nop(ctx);                                       // 800129D0
    lbu(ctx, V0, V1, 36);                           // 800129D4
    nop(ctx);                                       // 800129D8
    addu(ctx, V0, V0, A2);                          // 800129DC
    sb(ctx, 0x800129E0u, V0, V1, 36);               // 800129E0 U2 = u + w
    lui(ctx, V1, 0x1F80);                           // 800129E4
    lw(ctx, V1, V1, 0x80);                          // 800129E8
    nop(ctx);                                       // 800129EC
    lbu(ctx, V0, V1, 48);                           // 800129F0
    nop(ctx);                                       // 800129F4
    addu(ctx, V0, V0, A2);                          // 800129F8
    sb(ctx, 0x800129FCu, V0, V1, 48);               // 800129FC U3 = u + w
    lui(ctx, V0, 0x1F80);                           // 80012A00
    lw(ctx, V0, V0, 0x80);                          // 80012A04
    nop(ctx);                                       // 80012A08
    sb(ctx, 0x80012A0Cu, A1, V0, 49);               // 80012A0C V3
    sb(ctx, 0x80012A10u, A1, V0, 25);               // 80012A10 V1
    sb(ctx, 0x80012A14u, A1, V0, 37);               // 80012A14 V2
    sb(ctx, 0x80012A18u, A1, V0, 13);               // 80012A18 V0
    lui(ctx, V1, 0x1F80);                           // 80012A1C
    lw(ctx, V1, V1, 0x80);                          // 80012A20
    nop(ctx);                                       // 80012A24
    lbu(ctx, V0, V1, 25);                           // 80012A28
    nop(ctx);                                       // 80012A2C
    addu(ctx, V0, V0, A3);                          // 80012A30
    sb(ctx, 0x80012A34u, V0, V1, 25);               // 80012A34 V1 = v + h
    lui(ctx, V1, 0x1F80);                           // 80012A38
    lw(ctx, V1, V1, 0x80);                          // 80012A3C
    nop(ctx);                                       // 80012A40
    lbu(ctx, V0, V1, 49);                           // 80012A44
    nop(ctx);                                       // 80012A48
    addu(ctx, V0, V0, A3);                          // 80012A4C
    {
        const u32 t = jr(ctx, RA);                  // 80012A50
        sb(ctx, 0x80012A54u, V0, V1, 49);           // 80012A54 V3 = v + h
        PSX_JUMP_TO(t);
    }
}

// Finish and link: a0 texture number, a1 mode, a2 and a3 the colours of
// vertices 0 and 1, stack words colours 2 and 3, command code and depth.
PSX_GAME_ROUTINE(80012A58, 0xCC) {
    PSX_GAME_ENTRY(80012A58) {
        PSX_RESUME_AT(80012ACC);
        PSX_RESUME_AT(80012B1C);
        PSX_RESUME_DEFAULT(80012A58);
    }
    PSX_BLOCK(80012A58, 29);
    sll(ctx, A0, A0, 1);                            // 80012A58 entry offset
    sll(ctx, A1, A1, 5);                            // 80012A5C mode into bits 5-6
    lui(ctx, AT, 0x8008);                           // 80012A60
    addu(ctx, AT, AT, A0);                          // 80012A64
    lhu(ctx, V0, AT, -0x4458);                      // 80012A68 texture-page table
    lui(ctx, V1, 0x1F80);                           // 80012A6C
    lw(ctx, V1, V1, 0x80);                          // 80012A70 the cursor
    or_(ctx, V0, V0, A1);                           // 80012A74
    sh(ctx, 0x80012A78u, V0, V1, 26);               // 80012A78 texture page
    lw(ctx, V0, SP, 16);                            // 80012A7C colour 2
    lw(ctx, A1, SP, 20);                            // 80012A80 colour 3
    lw(ctx, T0, SP, 24);                            // 80012A84 command code
    lw(ctx, T1, SP, 28);                            // 80012A88 depth
    lui(ctx, AT, 0x8008);                           // 80012A8C
    addu(ctx, AT, AT, A0);                          // 80012A90
    lhu(ctx, A0, AT, 0x4F90);                       // 80012A94 CLUT table
    sw(ctx, 0x80012A98u, A2, V1, 4);                // 80012A98 colour 0
    sw(ctx, 0x80012A9Cu, A3, V1, 16);               // 80012A9C colour 1
    sw(ctx, 0x80012AA0u, V0, V1, 28);               // 80012AA0 colour 2
    sw(ctx, 0x80012AA4u, A1, V1, 40);               // 80012AA4 colour 3
    sb(ctx, 0x80012AA8u, T0, V1, 7);                // 80012AA8 command code over colour 0's top byte
    lui(ctx, A2, 0x1F80);                           // 80012AAC
    lw(ctx, A2, A2, 0x80);                          // 80012AB0
    lui(ctx, V0, 0x1F80);                           // 80012AB4
    lw(ctx, V0, V0, 0x84);                          // 80012AB8 the limit
    nop(ctx);                                       // 80012ABC
    sltu(ctx, V0, A2, V0);                          // 80012AC0
    {
        const bool t = beq(ctx, V0, ZERO);          // 80012AC4 pool used up: not linked
        sh(ctx, 0x80012AC8u, A0, V1, 14);           // 80012AC8 CLUT
        PSX_BRANCH(t, 80012B1C, 0x80012ACCu);
    }
PSX_LABEL(80012ACC):
    PSX_BLOCK(80012ACC, 20);
    lui(ctx, A1, 0x00FF);                           // 80012ACC
    lui(ctx, A0, 0x1F80);                           // 80012AD0
    lw(ctx, A0, A0, 0xB0);                          // 80012AD4 ordering-table end
    sll(ctx, V0, T1, 2);                            // 80012AD8
    subu(ctx, A0, A0, V0);                          // 80012ADC the entry of the depth
    lw(ctx, V0, A0, 0);                             // 80012AE0
    lui(ctx, V1, 0x0C00);                           // 80012AE4
    or_(ctx, V0, V0, V1);                           // 80012AE8
    sw(ctx, 0x80012AECu, V0, A2, 0);                // 80012AEC tag: length 12, the entry's chain
    lui(ctx, V0, 0x1F80);                           // 80012AF0
    lw(ctx, V0, V0, 0x80);                          // 80012AF4
    ori(ctx, A1, A1, 0xFFFF);                       // 80012AF8
    and_(ctx, V0, V0, A1);                          // 80012AFC
    sw(ctx, 0x80012B00u, V0, A0, 0);                // 80012B00 the entry heads with the packet
    lui(ctx, V0, 0x1F80);                           // 80012B04
    lw(ctx, V0, V0, 0x80);                          // 80012B08
    nop(ctx);                                       // 80012B0C
    addiu(ctx, V0, V0, 64);                         // 80012B10
    lui(ctx, AT, 0x1F80);                           // 80012B14
    sw(ctx, 0x80012B18u, V0, AT, 0x80);             // 80012B18 the cursor moves on
PSX_LABEL(80012B1C):
    PSX_BLOCK(80012B1C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80012B1C
        nop(ctx);                                   // 80012B20
        PSX_JUMP_TO(t);
    }
}
