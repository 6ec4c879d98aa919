// The vertex and projection stages of the mesh pipeline. The vertex stage
// (0x80021C1C) appends a mesh's vertices to world_vertex_table, copied or
// rotated on the GTE by a matrix whose translation is then added in 16-bit
// arithmetic; the projection stage (0x80021DF8) makes everything gathered
// eye-relative, projects it with RTPT in groups of three (n / 3 + 1 groups)
// into screen_vertex_table and empties world_vertex_count. One pass gathers at
// most 497 vertices: the vertex stage takes no more than the room left (a
// count already at the room gathers nothing more), and the projection pass
// takes a larger count as 497, so its last group ends at entry 497 of both
// 500-entry tables.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Vertex stage: a0 = matrix or 0, a1 = first vertex, a2 = n. t0 = the
// count on entry, t1 = its entry of world_vertex_table, a2 = n limited to the
// room left (497 - count).
PSX_GAME_ROUTINE(80021C1C, 0x12C) {
    PSX_GAME_ENTRY(80021C1C) {
        PSX_RESUME_AT(80021C48);
        PSX_RESUME_AT(80021C4C);
        PSX_RESUME_AT(80021C54);
        PSX_RESUME_AT(80021C94);
        PSX_RESUME_AT(80021CF0);
        PSX_RESUME_AT(80021CF8);
        PSX_RESUME_AT(80021D00);
        PSX_RESUME_AT(80021D28);
        PSX_RESUME_DEFAULT(80021C1C);
    }
    PSX_BLOCK(80021C1C, 11);
    lui<kLoadWalk>(ctx, T0, hi_adj(kMeshWorldCount)); // 80021C1C
    lw<kLoadWalk>(ctx, T0, T0, lo16(kMeshWorldCount)); // 80021C20 world_vertex_count
    lui<kLoadWalk>(ctx, T1, hi_adj(kMeshWorld));    // 80021C24
    addiu<kLoadWalk>(ctx, T1, T1, lo16(kMeshWorld)); // 80021C28
    sll<kLoadWalk>(ctx, T2, T0, 3);                 // 80021C2C
    addu(ctx, T1, T1, T2);                          // 80021C30 first entry written
    addiu(ctx, T3, ZERO, kMeshVertexRoom);          // 80021C34
    subu(ctx, T3, T3, T0);                          // 80021C38 room left
    slt(ctx, T4, T3, A2);                           // 80021C3C
    {
        const bool t = beq(ctx, T4, ZERO);          // 80021C40
        nop(ctx);                                   // 80021C44
        PSX_BRANCH(t, 80021C4C, 0x80021C48u);
    }
PSX_LABEL(80021C48):
    PSX_BLOCK(80021C48, 1);
    move(ctx, A2, T3);                              // 80021C48 no more than the room
PSX_LABEL(80021C4C):
    PSX_BLOCK(80021C4C, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 80021C4C
        nop(ctx);                                   // 80021C50
        PSX_BRANCH(t, 80021CF8, 0x80021C54u);
    }
PSX_LABEL(80021C54):
    PSX_BLOCK(80021C54, 16);
    lw(ctx, T3, A0, 0);                             // 80021C54 the rotation
    lw<kLoadWalk>(ctx, T4, A0, 4);                  // 80021C58
    lw<kLoadWalk>(ctx, T5, A0, 8);                  // 80021C5C
    lw<kLoadWalk>(ctx, T6, A0, 12);                 // 80021C60
    lw<kLoadWalk>(ctx, T7, A0, 16);                 // 80021C64
    ctc2<kLoadWalk>(ctx, T3, 0);                    // 80021C68
    ctc2<kLoadWalk>(ctx, T4, 1);                    // 80021C6C
    ctc2<kLoadWalk>(ctx, T5, 2);                    // 80021C70
    ctc2<kLoadWalk>(ctx, T6, 3);                    // 80021C74
    ctc2<kLoadWalk>(ctx, T7, 4);                    // 80021C78
    lw(ctx, T3, A0, 0x14);                          // 80021C7C translation x
    lw<kLoadWalk>(ctx, T4, A0, 0x18);               // 80021C80 y
    lw<kLoadWalk>(ctx, T5, A0, 0x1C);               // 80021C84 z
    move<kLoadWalk>(ctx, T6, A1);                   // 80021C88
    {
        const bool t = blez<kLoadWalk>(ctx, A2);    // 80021C8C
        move<kLoadWalk>(ctx, T7, A2);               // 80021C90
        PSX_BRANCH(t, 80021D28, 0x80021C94u);
    }
PSX_LABEL(80021C94):
    PSX_BLOCK(80021C94, 23);
    lwc2<kLoadWalk>(ctx, 0, T6, 0);                 // 80021C94 VXY0
    lwc2<kLoadWalk>(ctx, 1, T6, 4);                 // 80021C98 VZ0
    nop<kLoadWalk>(ctx);                            // 80021C9C
    cop2(ctx, 0x80021CA0u, kMvmvaV0);               // 80021CA0 MVMVA sf 1, RT x V0
    mfc2(ctx, T8, 9);                               // 80021CA4
    mfc2(ctx, T9, 10);                              // 80021CA8
    mfc2(ctx, V0, 11);                              // 80021CAC
    sh(ctx, 0x80021CB0u, T8, T1, 0);                // 80021CB0 IR1-IR3
    sh<kLoadWalk>(ctx, 0x80021CB4u, T9, T1, 2);     // 80021CB4
    sh(ctx, 0x80021CB8u, V0, T1, 4);                // 80021CB8
    lhu(ctx, T8, T1, 0);                            // 80021CBC
    addu<kLoadWalk>(ctx, T8, T8, T3);               // 80021CC0 plus the translation, 16 bits
    sh<kLoadWalk>(ctx, 0x80021CC4u, T8, T1, 0);     // 80021CC4
    lhu(ctx, T8, T1, 2);                            // 80021CC8
    addu<kLoadWalk>(ctx, T8, T8, T4);               // 80021CCC
    sh<kLoadWalk>(ctx, 0x80021CD0u, T8, T1, 2);     // 80021CD0
    lhu(ctx, T8, T1, 4);                            // 80021CD4
    addu<kLoadWalk>(ctx, T8, T8, T5);               // 80021CD8
    sh<kLoadWalk>(ctx, 0x80021CDCu, T8, T1, 4);     // 80021CDC
    addiu(ctx, T6, T6, 8);                          // 80021CE0
    addiu(ctx, T7, T7, -1);                         // 80021CE4
    {
        const bool t = bgtz(ctx, T7);               // 80021CE8
        addiu(ctx, T1, T1, 8);                      // 80021CEC
        PSX_BRANCH(t, 80021C94, 0x80021CF0u);
    }
PSX_LABEL(80021CF0):
    PSX_BLOCK(80021CF0, 2);
    j(ctx);                                         // 80021CF0
    nop(ctx);                                       // 80021CF4
    PSX_GOTO(80021D28);
PSX_LABEL(80021CF8):
    PSX_BLOCK(80021CF8, 2);
    {
        const bool t = blez(ctx, A2);               // 80021CF8
        move(ctx, T7, A2);                          // 80021CFC
        PSX_BRANCH(t, 80021D28, 0x80021D00u);
    }
PSX_LABEL(80021D00):
    PSX_BLOCK(80021D00, 10);
    lh(ctx, T3, A1, 0);                             // 80021D00
    lh<kLoadWalk>(ctx, T4, A1, 2);                  // 80021D04
    lh<kLoadWalk>(ctx, T5, A1, 4);                  // 80021D08
    sh<kLoadWalk>(ctx, 0x80021D0Cu, T3, T1, 0);     // 80021D0C x, y, z; the fourth halfword stays
    sh<kLoadWalk>(ctx, 0x80021D10u, T4, T1, 2);     // 80021D10
    sh<kLoadWalk>(ctx, 0x80021D14u, T5, T1, 4);     // 80021D14
    addiu(ctx, A1, A1, 8);                          // 80021D18
    addiu(ctx, T7, T7, -1);                         // 80021D1C
    {
        const bool t = bgtz(ctx, T7);               // 80021D20
        addiu(ctx, T1, T1, 8);                      // 80021D24
        PSX_BRANCH(t, 80021D00, 0x80021D28u);
    }
PSX_LABEL(80021D28):
    PSX_BLOCK(80021D28, 4);
    addu(ctx, T0, T0, A2);                          // 80021D28 count + n, whatever its sign
    lui(ctx, AT, hi_adj(kMeshWorldCount));          // 80021D2C
    {
        const u32 t = jr(ctx, RA);                  // 80021D30
        sw(ctx, 0x80021D34u, T0, AT, lo16(kMeshWorldCount)); // 80021D34
        PSX_JUMP_TO(t);
    }
}

// Projection stage: t0 = n (at most 497), t1 = current_view; the view
// matrix and translation into RT and TR, the eye subtracted from entries 0 to
// n - 1, then n / 3 + 1 groups through RTPT; world_vertex_count := 0.
PSX_GAME_ROUTINE(80021DF8, 0x140) {
    PSX_GAME_ENTRY(80021DF8) {
        PSX_RESUME_AT(80021E14);
        PSX_RESUME_AT(80021E18);
        PSX_RESUME_AT(80021E74);
        PSX_RESUME_AT(80021EA4);
        PSX_RESUME_AT(80021EC8);
        PSX_RESUME_AT(80021F10);
        PSX_RESUME_DEFAULT(80021DF8);
    }
    PSX_BLOCK(80021DF8, 7);
    lui(ctx, T0, hi_adj(kMeshWorldCount));          // 80021DF8
    lw(ctx, T0, T0, lo16(kMeshWorldCount));         // 80021DFC n
    lui<kLoadWalk>(ctx, T1, hi_adj(kMeshView));     // 80021E00
    lw<kLoadWalk>(ctx, T1, T1, lo16(kMeshView));    // 80021E04 current_view
    slti<kLoadWalk>(ctx, T2, T0, kMeshVertexRoom + 1); // 80021E08
    {
        const bool t = bne<kLoadWalk>(ctx, T2, ZERO); // 80021E0C
        nop<kLoadWalk>(ctx);                        // 80021E10
        PSX_BRANCH(t, 80021E18, 0x80021E14u);
    }
PSX_LABEL(80021E14):
    PSX_BLOCK(80021E14, 1);
    addiu(ctx, T0, ZERO, kMeshVertexRoom);          // 80021E14 a larger count as the room
PSX_LABEL(80021E18):
    PSX_BLOCK(80021E18, 23);
    lw<kLoadWalk>(ctx, T2, T1, 60);                 // 80021E18 view rotation
    ctc2<kLoadWalk>(ctx, T2, 0);                    // 80021E1C
    lw<kLoadWalk>(ctx, T2, T1, 64);                 // 80021E20
    ctc2<kLoadWalk>(ctx, T2, 1);                    // 80021E24
    lw<kLoadWalk>(ctx, T2, T1, 68);                 // 80021E28
    ctc2<kLoadWalk>(ctx, T2, 2);                    // 80021E2C
    lw<kLoadWalk>(ctx, T2, T1, 72);                 // 80021E30
    ctc2<kLoadWalk>(ctx, T2, 3);                    // 80021E34
    lw<kLoadWalk>(ctx, T2, T1, 76);                 // 80021E38
    ctc2<kLoadWalk>(ctx, T2, 4);                    // 80021E3C
    lw<kLoadWalk>(ctx, T2, T1, 80);                 // 80021E40 view translation
    ctc2<kLoadWalk>(ctx, T2, 5);                    // 80021E44 TRX
    lw<kLoadWalk>(ctx, T2, T1, 84);                 // 80021E48
    ctc2<kLoadWalk>(ctx, T2, 6);                    // 80021E4C TRY
    lw<kLoadWalk>(ctx, T2, T1, 88);                 // 80021E50
    ctc2<kLoadWalk>(ctx, T2, 7);                    // 80021E54 TRZ
    lw<kLoadWalk>(ctx, T3, T1, 0x18);               // 80021E58 eye x, y, z in whole units
    lw<kLoadWalk>(ctx, T4, T1, 0x1C);               // 80021E5C
    lw<kLoadWalk>(ctx, T5, T1, 0x20);               // 80021E60
    lui<kLoadWalk>(ctx, T6, hi_adj(kMeshWorld));    // 80021E64
    addiu<kLoadWalk>(ctx, T6, T6, lo16(kMeshWorld)); // 80021E68
    {
        const bool t = blez<kLoadWalk>(ctx, T0);    // 80021E6C
        move<kLoadWalk>(ctx, T7, T0);               // 80021E70
        PSX_BRANCH(t, 80021EA4, 0x80021E74u);
    }
PSX_LABEL(80021E74):
    PSX_BLOCK(80021E74, 12);
    lhu<kLoadWalk>(ctx, T8, T6, 0);                 // 80021E74
    subu<kLoadWalk>(ctx, T8, T8, T3);               // 80021E78 minus the eye, 16 bits
    sh<kLoadWalk>(ctx, 0x80021E7Cu, T8, T6, 0);     // 80021E7C
    lhu(ctx, T8, T6, 2);                            // 80021E80
    subu<kLoadWalk>(ctx, T8, T8, T4);               // 80021E84
    sh<kLoadWalk>(ctx, 0x80021E88u, T8, T6, 2);     // 80021E88
    lhu(ctx, T8, T6, 4);                            // 80021E8C
    subu<kLoadWalk>(ctx, T8, T8, T5);               // 80021E90
    sh<kLoadWalk>(ctx, 0x80021E94u, T8, T6, 4);     // 80021E94
    addiu(ctx, T7, T7, -1);                         // 80021E98
    {
        const bool t = bgtz(ctx, T7);               // 80021E9C
        addiu(ctx, T6, T6, 8);                      // 80021EA0
        PSX_BRANCH(t, 80021E74, 0x80021EA4u);
    }
PSX_LABEL(80021EA4):
    PSX_BLOCK(80021EA4, 9);
    addiu(ctx, AT, ZERO, 3);                        // 80021EA4
    div(ctx, T0, AT);                               // 80021EA8
    mflo(ctx, T7);                                  // 80021EAC
    addiu(ctx, T7, T7, 1);                          // 80021EB0 n / 3 + 1 groups
    lui(ctx, T6, hi_adj(kMeshWorld));               // 80021EB4
    addiu(ctx, T6, T6, lo16(kMeshWorld));           // 80021EB8
    lui(ctx, T2, hi_adj(kMeshScreen));              // 80021EBC
    {
        const bool t = blez(ctx, T7);               // 80021EC0
        addiu(ctx, T2, T2, lo16(kMeshScreen));      // 80021EC4
        PSX_BRANCH(t, 80021F10, 0x80021EC8u);
    }
PSX_LABEL(80021EC8):
    PSX_BLOCK(80021EC8, 18);
    lwc2(ctx, 0, T6, 0);                            // 80021EC8 VXY0
    lwc2<kLoadWalk>(ctx, 1, T6, 4);                 // 80021ECC VZ0
    lwc2<kLoadWalk>(ctx, 2, T6, 8);                 // 80021ED0 VXY1
    lwc2<kLoadWalk>(ctx, 3, T6, 12);                // 80021ED4 VZ1
    lwc2<kLoadWalk>(ctx, 4, T6, 16);                // 80021ED8 VXY2
    lwc2<kLoadWalk>(ctx, 5, T6, 20);                // 80021EDC VZ2
    nop<kLoadWalk>(ctx);                            // 80021EE0
    cop2(ctx, 0x80021EE4u, kRtpt);                  // 80021EE4 RTPT sf 1
    swc2(ctx, 0x80021EE8u, 12, T2, 0);              // 80021EE8 SXY0
    swc2(ctx, 0x80021EECu, 17, T2, 4);              // 80021EEC SZ1
    swc2(ctx, 0x80021EF0u, 13, T2, 12);             // 80021EF0 SXY1
    swc2(ctx, 0x80021EF4u, 18, T2, 16);             // 80021EF4 SZ2
    swc2(ctx, 0x80021EF8u, 14, T2, 24);             // 80021EF8 SXY2
    swc2(ctx, 0x80021EFCu, 19, T2, 28);             // 80021EFC SZ3
    addiu(ctx, T6, T6, 24);                         // 80021F00
    addiu(ctx, T7, T7, -1);                         // 80021F04
    {
        const bool t = bgtz(ctx, T7);               // 80021F08
        addiu(ctx, T2, T2, 36);                     // 80021F0C
        PSX_BRANCH(t, 80021EC8, 0x80021F10u);
    }
PSX_LABEL(80021F10):
    PSX_BLOCK(80021F10, 3);
    lui(ctx, AT, hi_adj(kMeshWorldCount));          // 80021F10
    {
        const u32 t = jr(ctx, RA);                  // 80021F14 world_vertex_count := 0
        sw(ctx, 0x80021F18u, ZERO, AT, lo16(kMeshWorldCount)); // 80021F18
        PSX_JUMP_TO(t);
    }
}
