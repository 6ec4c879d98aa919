// The mesh renderer's front ends: the scene mesh part by part (0x8002181C),
// one part record with a matrix (0x80021A80) and a jointed model's twenty
// vertex groups (0x80021D48), each through the vertex stage, one projection
// and the packet generator. After a part with record flag bit 1 the first
// two front ends scan its projected vertices for the screen bounds and
// append a hit_list entry. The tables' room is kept: the scene front end
// draws at most 264 parts (part_draw_flags), the bounds scan reads at most
// the 497 vertices one pass projects, and an append at hit_list_count 136 is
// dropped (the view record follows the list).
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Scene mesh: a0 = SceneMesh, a1 = depth shift. s0 = mesh, s1 = part index,
// s2 = record, s3 = shift, s4 = its part_draw_flags word. Frame 0x30: the
// fifth argument at sp+0x10, s0-s4 at sp+0x14..0x24, ra at sp+0x28.
PSX_GAME_ROUTINE(8002181C, 0x264) {
    PSX_GAME_ENTRY(8002181C) {
        PSX_RESUME_AT(8002185C);
        PSX_RESUME_AT(8002186C);
        PSX_RESUME_AT(80021884);
        PSX_RESUME_AT(8002188C);
        PSX_RESUME_AT(800218A0);
        PSX_RESUME_AT(800218BC);
        PSX_RESUME_AT(800218D8);
        PSX_RESUME_AT(800218E0);
        PSX_RESUME_AT(800218E8);
        PSX_RESUME_AT(800218FC);
        PSX_RESUME_AT(80021924);
        PSX_RESUME_AT(80021928);
        PSX_RESUME_AT(80021934);
        PSX_RESUME_AT(80021944);
        PSX_RESUME_AT(80021948);
        PSX_RESUME_AT(80021954);
        PSX_RESUME_AT(80021958);
        PSX_RESUME_AT(80021968);
        PSX_RESUME_AT(8002196C);
        PSX_RESUME_AT(80021978);
        PSX_RESUME_AT(8002197C);
        PSX_RESUME_AT(8002198C);
        PSX_RESUME_AT(80021990);
        PSX_RESUME_AT(8002199C);
        PSX_RESUME_AT(800219A0);
        PSX_RESUME_AT(800219AC);
        PSX_RESUME_AT(800219F0);
        PSX_RESUME_AT(80021A10);
        PSX_RESUME_AT(80021A2C);
        PSX_RESUME_AT(80021A34);
        PSX_RESUME_DEFAULT(8002181C);
    }
    PSX_BLOCK(8002181C, 16);
    addiu(ctx, SP, SP, -0x30);                      // 8002181C
    sw(ctx, 0x80021820u, S0, SP, 20);               // 80021820
    sw(ctx, 0x80021824u, S1, SP, 24);               // 80021824
    sw(ctx, 0x80021828u, S2, SP, 28);               // 80021828
    sw(ctx, 0x8002182Cu, S3, SP, 32);               // 8002182C
    sw(ctx, 0x80021830u, S4, SP, 36);               // 80021830
    sw(ctx, 0x80021834u, RA, SP, 40);               // 80021834
    move(ctx, S0, A0);                              // 80021838
    move(ctx, S3, A1);                              // 8002183C
    lw(ctx, S2, S0, 0);                             // 80021840 first record
    lui(ctx, S4, hi_adj(kMeshDrawFlags));           // 80021844
    addiu(ctx, S4, S4, lo16(kMeshDrawFlags));       // 80021848
    lw(ctx, T0, S0, 4);                             // 8002184C part count
    nop(ctx);                                       // 80021850
    {
        const bool t = blez(ctx, T0);               // 80021854
        move(ctx, S1, ZERO);                        // 80021858
        PSX_BRANCH(t, 80021A34, 0x8002185Cu);
    }
PSX_LABEL(8002185C):
    PSX_BLOCK(8002185C, 4);
    lw(ctx, T0, S4, 0);                             // 8002185C part_draw_flags[i]
    nop<kLoadWalk>(ctx);                            // 80021860
    {
        const bool t = bgez<kLoadWalk>(ctx, T0);    // 80021864 bit 31 clear: skipped
        nop(ctx);                                   // 80021868
        PSX_BRANCH(t, 80021A10, 0x8002186Cu);
    }
PSX_LABEL(8002186C):
    PSX_BLOCK(8002186C, 6);
    lui(ctx, AT, hi_adj(kMeshWorldCount));          // 8002186C
    sw(ctx, 0x80021870u, ZERO, AT, lo16(kMeshWorldCount)); // 80021870
    move(ctx, A0, ZERO);                            // 80021874 copied, no matrix
    lw(ctx, A1, S2, 0x4C);                          // 80021878
    jal<kLoadWalk>(ctx, 0x8002187Cu);               // 8002187C
    lw<kLoadWalk>(ctx, A2, S2, 0x48);               // 80021880
    PSX_CALL(kMeshFnVertexStage);
PSX_LABEL(80021884):
    PSX_BLOCK(80021884, 2);
    jal(ctx, 0x80021884u);                          // 80021884
    nop(ctx);                                       // 80021888
    PSX_CALL(kMeshFnProject);
PSX_LABEL(8002188C):
    PSX_BLOCK(8002188C, 5);
    lw(ctx, T0, S2, 0x54);                          // 8002188C record flags
    addiu<kLoadWalk>(ctx, A0, S2, 0x40);            // 80021890 face list
    andi<kLoadWalk>(ctx, T1, T0, 1);                // 80021894
    {
        const bool t = beq(ctx, T1, ZERO);          // 80021898
        sw(ctx, 0x8002189Cu, S3, SP, 0x10);         // 8002189C
        PSX_BRANCH(t, 800218BC, 0x800218A0u);
    }
PSX_LABEL(800218A0):
    PSX_BLOCK(800218A0, 7);
    lui(ctx, A1, 0x0080);                           // 800218A0 fixed far slot: 0x808080, limit 250
    ori(ctx, A1, A1, 0x8080);                       // 800218A4
    addiu(ctx, A2, ZERO, 250);                      // 800218A8
    lui(ctx, T2, 0x1F80);                           // 800218AC
    lh(ctx, A3, T2, 0xB4);                          // 800218B0 ordering_table_length
    j(ctx);                                         // 800218B4
    addiu(ctx, A3, A3, -20);                        // 800218B8
    PSX_GOTO(800218E0);
PSX_LABEL(800218BC):
    PSX_BLOCK(800218BC, 7);
    lw(ctx, T0, S4, 0);                             // 800218BC
    lui<kLoadWalk>(ctx, A1, 0x0080);                // 800218C0
    ori<kLoadWalk>(ctx, A1, A1, 0x8080);            // 800218C4
    sll<kLoadWalk>(ctx, T0, T0, 1);                 // 800218C8 bit 30 to the sign
    move(ctx, A2, ZERO);                            // 800218CC
    {
        const bool t = bgez(ctx, T0);               // 800218D0
        move(ctx, A3, ZERO);                        // 800218D4
        PSX_BRANCH(t, 800218E0, 0x800218D8u);
    }
PSX_LABEL(800218D8):
    PSX_BLOCK(800218D8, 2);
    lui(ctx, A1, 0x00F0);                           // 800218D8 bright
    ori(ctx, A1, A1, 0xF0F0);                       // 800218DC
PSX_LABEL(800218E0):
    PSX_BLOCK(800218E0, 2);
    jal(ctx, 0x800218E0u);                          // 800218E0
    nop(ctx);                                       // 800218E4
    PSX_CALL(kMeshFnPackets);
PSX_LABEL(800218E8):
    PSX_BLOCK(800218E8, 5);
    lw(ctx, T0, S2, 0x54);                          // 800218E8
    nop<kLoadWalk>(ctx);                            // 800218EC
    andi<kLoadWalk>(ctx, T0, T0, 2);                // 800218F0
    {
        const bool t = beq(ctx, T0, ZERO);          // 800218F4
        nop(ctx);                                   // 800218F8
        PSX_BRANCH(t, 80021A10, 0x800218FCu);
    }
PSX_LABEL(800218FC):
    PSX_BLOCK(800218FC, 10);
    lw(ctx, T0, S2, 0x48);                          // 800218FC vertex count
    addiu(ctx, T1, ZERO, 9999);                     // 80021900 min X
    addiu(ctx, T2, ZERO, 9999);                     // 80021904 min Y
    addiu(ctx, T3, ZERO, 9999);                     // 80021908 min Z
    addiu(ctx, T4, ZERO, -9999);                    // 8002190C max X
    addiu(ctx, T5, ZERO, -9999);                    // 80021910 max Y
    addiu(ctx, T6, ZERO, -9999);                    // 80021914 max Z
    slti(ctx, T8, T0, kMeshVertexRoom + 1);         // 80021918
    {
        const bool t = bne(ctx, T8, ZERO);          // 8002191C
        nop(ctx);                                   // 80021920
        PSX_BRANCH(t, 80021928, 0x80021924u);
    }
PSX_LABEL(80021924):
    PSX_BLOCK(80021924, 1);
    addiu(ctx, T0, ZERO, kMeshVertexRoom);          // 80021924 no more than one pass projects
PSX_LABEL(80021928):
    PSX_BLOCK(80021928, 3);
    lui(ctx, T7, hi_adj(kMeshScreen));              // 80021928
    {
        const bool t = blez(ctx, T0);               // 8002192C
        addiu(ctx, T7, T7, lo16(kMeshScreen));      // 80021930
        PSX_BRANCH(t, 800219AC, 0x80021934u);
    }
PSX_LABEL(80021934):
    PSX_BLOCK(80021934, 4);
    lh(ctx, T8, T7, 0);                             // 80021934 X
    slt(ctx, T9, T8, T1);                           // 80021938
    {
        const bool t = beq(ctx, T9, ZERO);          // 8002193C
        nop(ctx);                                   // 80021940
        PSX_BRANCH(t, 80021948, 0x80021944u);
    }
PSX_LABEL(80021944):
    PSX_BLOCK(80021944, 1);
    move(ctx, T1, T8);                              // 80021944 strictly smaller
PSX_LABEL(80021948):
    PSX_BLOCK(80021948, 3);
    slt(ctx, T9, T4, T8);                           // 80021948
    {
        const bool t = beq(ctx, T9, ZERO);          // 8002194C
        nop(ctx);                                   // 80021950
        PSX_BRANCH(t, 80021958, 0x80021954u);
    }
PSX_LABEL(80021954):
    PSX_BLOCK(80021954, 1);
    move(ctx, T4, T8);                              // 80021954 strictly larger
PSX_LABEL(80021958):
    PSX_BLOCK(80021958, 4);
    lh(ctx, T8, T7, 2);                             // 80021958 Y
    slt(ctx, T9, T8, T2);                           // 8002195C
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021960
        nop(ctx);                                   // 80021964
        PSX_BRANCH(t, 8002196C, 0x80021968u);
    }
PSX_LABEL(80021968):
    PSX_BLOCK(80021968, 1);
    move(ctx, T2, T8);                              // 80021968 strictly smaller
PSX_LABEL(8002196C):
    PSX_BLOCK(8002196C, 3);
    slt(ctx, T9, T5, T8);                           // 8002196C
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021970
        nop(ctx);                                   // 80021974
        PSX_BRANCH(t, 8002197C, 0x80021978u);
    }
PSX_LABEL(80021978):
    PSX_BLOCK(80021978, 1);
    move(ctx, T5, T8);                              // 80021978 strictly larger
PSX_LABEL(8002197C):
    PSX_BLOCK(8002197C, 4);
    lw(ctx, T8, T7, 4);                             // 8002197C Z
    slt(ctx, T9, T8, T3);                           // 80021980
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021984
        nop(ctx);                                   // 80021988
        PSX_BRANCH(t, 80021990, 0x8002198Cu);
    }
PSX_LABEL(8002198C):
    PSX_BLOCK(8002198C, 1);
    move(ctx, T3, T8);                              // 8002198C strictly smaller
PSX_LABEL(80021990):
    PSX_BLOCK(80021990, 3);
    slt(ctx, T9, T6, T8);                           // 80021990
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021994
        nop(ctx);                                   // 80021998
        PSX_BRANCH(t, 800219A0, 0x8002199Cu);
    }
PSX_LABEL(8002199C):
    PSX_BLOCK(8002199C, 1);
    move(ctx, T6, T8);                              // 8002199C strictly larger
PSX_LABEL(800219A0):
    PSX_BLOCK(800219A0, 3);
    addiu(ctx, T0, T0, -1);                         // 800219A0
    {
        const bool t = bgtz(ctx, T0);               // 800219A4
        addiu(ctx, T7, T7, 12);                     // 800219A8
        PSX_BRANCH(t, 80021934, 0x800219ACu);
    }
PSX_LABEL(800219AC):
    PSX_BLOCK(800219AC, 17);
    addiu(ctx, T1, T1, -4);                         // 800219AC
    sh(ctx, 0x800219B0u, T1, S2, 0x58);             // 800219B0 bounds
    addiu(ctx, T2, T2, -4);                         // 800219B4
    sh(ctx, 0x800219B8u, T2, S2, 0x5A);             // 800219B8
    addiu(ctx, T4, T4, 4);                          // 800219BC
    sh(ctx, 0x800219C0u, T4, S2, 0x5C);             // 800219C0
    addiu(ctx, T5, T5, 4);                          // 800219C4
    sh(ctx, 0x800219C8u, T5, S2, 0x5E);             // 800219C8
    addu(ctx, T3, T3, T6);                          // 800219CC
    sra(ctx, T3, T3, 1);                            // 800219D0
    sh(ctx, 0x800219D4u, T3, S2, 0x60);             // 800219D4 middle depth
    lui(ctx, T0, hi_adj(kMeshHitCount));            // 800219D8
    lw(ctx, T0, T0, lo16(kMeshHitCount));           // 800219DC hit_list_count
    nop(ctx);                                       // 800219E0
    slti(ctx, T1, T0, kMeshHitRoom);                // 800219E4
    {
        const bool t = beq(ctx, T1, ZERO);          // 800219E8 the list is full: dropped
        sll(ctx, T2, T0, 5);                        // 800219EC
        PSX_BRANCH(t, 80021A10, 0x800219F0u);
    }
PSX_LABEL(800219F0):
    PSX_BLOCK(800219F0, 8);
    lui(ctx, T3, hi_adj(kMeshHitList));             // 800219F0
    addiu(ctx, T3, T3, lo16(kMeshHitList));         // 800219F4
    addu(ctx, T2, T2, T3);                          // 800219F8
    sw(ctx, 0x800219FCu, S2, T2, 0);                // 800219FC record
    sw(ctx, 0x80021A00u, S1, T2, 4);                // 80021A00 index
    addiu(ctx, T0, T0, 1);                          // 80021A04
    lui(ctx, AT, hi_adj(kMeshHitCount));            // 80021A08
    sw(ctx, 0x80021A0Cu, T0, AT, lo16(kMeshHitCount)); // 80021A0C
PSX_LABEL(80021A10):
    PSX_BLOCK(80021A10, 7);
    lw(ctx, T0, S0, 4);                             // 80021A10 the count, read again
    addiu<kLoadWalk>(ctx, S1, S1, 1);               // 80021A14
    addiu<kLoadWalk>(ctx, S2, S2, 108);             // 80021A18
    addiu<kLoadWalk>(ctx, S4, S4, 4);               // 80021A1C
    slti<kLoadWalk>(ctx, T1, S1, kMeshPartRoom);    // 80021A20
    {
        const bool t = beq<kLoadWalk>(ctx, T1, ZERO); // 80021A24 no part past the room
        slt<kLoadWalk>(ctx, T0, S1, T0);            // 80021A28
        PSX_BRANCH(t, 80021A34, 0x80021A2Cu);
    }
PSX_LABEL(80021A2C):
    PSX_BLOCK(80021A2C, 2);
    {
        const bool t = bne(ctx, T0, ZERO);          // 80021A2C
        nop(ctx);                                   // 80021A30
        PSX_BRANCH(t, 8002185C, 0x80021A34u);
    }
PSX_LABEL(80021A34):
    PSX_BLOCK(80021A34, 8);
    lw(ctx, S0, SP, 20);                            // 80021A34
    lw(ctx, S1, SP, 24);                            // 80021A38
    lw(ctx, S2, SP, 28);                            // 80021A3C
    lw(ctx, S3, SP, 32);                            // 80021A40
    lw(ctx, S4, SP, 36);                            // 80021A44
    lw(ctx, RA, SP, 40);                            // 80021A48
    {
        const u32 t = jr(ctx, RA);                  // 80021A4C
        addiu(ctx, SP, SP, 0x30);                   // 80021A50
        PSX_JUMP_TO(t);
    }
}

// One part record: a0 = record, a1 = matrix (0: copied), a2 = colour, a3 =
// subdivision limit, caller's sp+0x10 = depth shift. s0 = record, s1 =
// colour, s2 = limit, s3 = shift. Frame 0x28: s0-s3 at sp+0x14..0x20, ra at
// sp+0x24; the fifth argument read at sp+0x38.
PSX_GAME_ROUTINE(80021A80, 0x19C) {
    PSX_GAME_ENTRY(80021A80) {
        PSX_RESUME_AT(80021AB8);
        PSX_RESUME_AT(80021AC0);
        PSX_RESUME_AT(80021AD8);
        PSX_RESUME_AT(80021AEC);
        PSX_RESUME_AT(80021B14);
        PSX_RESUME_AT(80021B18);
        PSX_RESUME_AT(80021B24);
        PSX_RESUME_AT(80021B34);
        PSX_RESUME_AT(80021B38);
        PSX_RESUME_AT(80021B44);
        PSX_RESUME_AT(80021B48);
        PSX_RESUME_AT(80021B58);
        PSX_RESUME_AT(80021B5C);
        PSX_RESUME_AT(80021B68);
        PSX_RESUME_AT(80021B6C);
        PSX_RESUME_AT(80021B7C);
        PSX_RESUME_AT(80021B80);
        PSX_RESUME_AT(80021B8C);
        PSX_RESUME_AT(80021B90);
        PSX_RESUME_AT(80021B9C);
        PSX_RESUME_AT(80021BE0);
        PSX_RESUME_AT(80021C00);
        PSX_RESUME_DEFAULT(80021A80);
    }
    PSX_BLOCK(80021A80, 14);
    addiu(ctx, SP, SP, -0x28);                      // 80021A80
    sw(ctx, 0x80021A84u, S0, SP, 20);               // 80021A84
    sw(ctx, 0x80021A88u, S1, SP, 24);               // 80021A88
    sw(ctx, 0x80021A8Cu, S2, SP, 28);               // 80021A8C
    sw(ctx, 0x80021A90u, S3, SP, 32);               // 80021A90
    sw(ctx, 0x80021A94u, RA, SP, 36);               // 80021A94
    lw(ctx, S3, SP, 0x38);                          // 80021A98 depth shift
    move<kLoadWalk>(ctx, S0, A0);                   // 80021A9C
    move<kLoadWalk>(ctx, S1, A2);                   // 80021AA0
    move<kLoadWalk>(ctx, S2, A3);                   // 80021AA4
    move<kLoadWalk>(ctx, A0, A1);                   // 80021AA8 the matrix
    lw<kLoadWalk>(ctx, A1, S0, 0x4C);               // 80021AAC
    jal<kLoadWalk>(ctx, 0x80021AB0u);               // 80021AB0
    lw<kLoadWalk>(ctx, A2, S0, 0x48);               // 80021AB4
    PSX_CALL(kMeshFnVertexStage);
PSX_LABEL(80021AB8):
    PSX_BLOCK(80021AB8, 2);
    jal(ctx, 0x80021AB8u);                          // 80021AB8
    nop(ctx);                                       // 80021ABC
    PSX_CALL(kMeshFnProject);
PSX_LABEL(80021AC0):
    PSX_BLOCK(80021AC0, 6);
    addiu(ctx, A0, S0, 0x40);                       // 80021AC0
    move(ctx, A1, S1);                              // 80021AC4
    move(ctx, A2, S2);                              // 80021AC8
    move(ctx, A3, ZERO);                            // 80021ACC
    jal(ctx, 0x80021AD0u);                          // 80021AD0
    sw(ctx, 0x80021AD4u, S3, SP, 0x10);             // 80021AD4
    PSX_CALL(kMeshFnPackets);
PSX_LABEL(80021AD8):
    PSX_BLOCK(80021AD8, 5);
    lw(ctx, T0, S0, 0x54);                          // 80021AD8
    nop<kLoadWalk>(ctx);                            // 80021ADC
    andi<kLoadWalk>(ctx, T0, T0, 2);                // 80021AE0
    {
        const bool t = beq(ctx, T0, ZERO);          // 80021AE4
        nop(ctx);                                   // 80021AE8
        PSX_BRANCH(t, 80021C00, 0x80021AECu);
    }
PSX_LABEL(80021AEC):
    PSX_BLOCK(80021AEC, 10);
    lw(ctx, T0, S0, 0x48);                          // 80021AEC vertex count
    addiu(ctx, T1, ZERO, 9999);                     // 80021AF0 min X
    addiu(ctx, T2, ZERO, 9999);                     // 80021AF4 min Y
    addiu(ctx, T3, ZERO, 9999);                     // 80021AF8 min Z
    addiu(ctx, T4, ZERO, -9999);                    // 80021AFC max X
    addiu(ctx, T5, ZERO, -9999);                    // 80021B00 max Y
    addiu(ctx, T6, ZERO, -9999);                    // 80021B04 max Z
    slti(ctx, T8, T0, kMeshVertexRoom + 1);         // 80021B08
    {
        const bool t = bne(ctx, T8, ZERO);          // 80021B0C
        nop(ctx);                                   // 80021B10
        PSX_BRANCH(t, 80021B18, 0x80021B14u);
    }
PSX_LABEL(80021B14):
    PSX_BLOCK(80021B14, 1);
    addiu(ctx, T0, ZERO, kMeshVertexRoom);          // 80021B14 no more than one pass projects
PSX_LABEL(80021B18):
    PSX_BLOCK(80021B18, 3);
    lui(ctx, T7, hi_adj(kMeshScreen));              // 80021B18
    {
        const bool t = blez(ctx, T0);               // 80021B1C
        addiu(ctx, T7, T7, lo16(kMeshScreen));      // 80021B20
        PSX_BRANCH(t, 80021B9C, 0x80021B24u);
    }
PSX_LABEL(80021B24):
    PSX_BLOCK(80021B24, 4);
    lh(ctx, T8, T7, 0);                             // 80021B24 X
    slt(ctx, T9, T8, T1);                           // 80021B28
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021B2C
        nop(ctx);                                   // 80021B30
        PSX_BRANCH(t, 80021B38, 0x80021B34u);
    }
PSX_LABEL(80021B34):
    PSX_BLOCK(80021B34, 1);
    move(ctx, T1, T8);                              // 80021B34 strictly smaller
PSX_LABEL(80021B38):
    PSX_BLOCK(80021B38, 3);
    slt(ctx, T9, T4, T8);                           // 80021B38
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021B3C
        nop(ctx);                                   // 80021B40
        PSX_BRANCH(t, 80021B48, 0x80021B44u);
    }
PSX_LABEL(80021B44):
    PSX_BLOCK(80021B44, 1);
    move(ctx, T4, T8);                              // 80021B44 strictly larger
PSX_LABEL(80021B48):
    PSX_BLOCK(80021B48, 4);
    lh(ctx, T8, T7, 2);                             // 80021B48 Y
    slt(ctx, T9, T8, T2);                           // 80021B4C
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021B50
        nop(ctx);                                   // 80021B54
        PSX_BRANCH(t, 80021B5C, 0x80021B58u);
    }
PSX_LABEL(80021B58):
    PSX_BLOCK(80021B58, 1);
    move(ctx, T2, T8);                              // 80021B58 strictly smaller
PSX_LABEL(80021B5C):
    PSX_BLOCK(80021B5C, 3);
    slt(ctx, T9, T5, T8);                           // 80021B5C
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021B60
        nop(ctx);                                   // 80021B64
        PSX_BRANCH(t, 80021B6C, 0x80021B68u);
    }
PSX_LABEL(80021B68):
    PSX_BLOCK(80021B68, 1);
    move(ctx, T5, T8);                              // 80021B68 strictly larger
PSX_LABEL(80021B6C):
    PSX_BLOCK(80021B6C, 4);
    lw(ctx, T8, T7, 4);                             // 80021B6C Z
    slt(ctx, T9, T8, T3);                           // 80021B70
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021B74
        nop(ctx);                                   // 80021B78
        PSX_BRANCH(t, 80021B80, 0x80021B7Cu);
    }
PSX_LABEL(80021B7C):
    PSX_BLOCK(80021B7C, 1);
    move(ctx, T3, T8);                              // 80021B7C strictly smaller
PSX_LABEL(80021B80):
    PSX_BLOCK(80021B80, 3);
    slt(ctx, T9, T6, T8);                           // 80021B80
    {
        const bool t = beq(ctx, T9, ZERO);          // 80021B84
        nop(ctx);                                   // 80021B88
        PSX_BRANCH(t, 80021B90, 0x80021B8Cu);
    }
PSX_LABEL(80021B8C):
    PSX_BLOCK(80021B8C, 1);
    move(ctx, T6, T8);                              // 80021B8C strictly larger
PSX_LABEL(80021B90):
    PSX_BLOCK(80021B90, 3);
    addiu(ctx, T0, T0, -1);                         // 80021B90
    {
        const bool t = bgtz(ctx, T0);               // 80021B94
        addiu(ctx, T7, T7, 12);                     // 80021B98
        PSX_BRANCH(t, 80021B24, 0x80021B9Cu);
    }
PSX_LABEL(80021B9C):
    PSX_BLOCK(80021B9C, 17);
    addiu(ctx, T1, T1, -4);                         // 80021B9C
    sh(ctx, 0x80021BA0u, T1, S0, 0x58);             // 80021BA0 bounds
    addiu(ctx, T2, T2, -4);                         // 80021BA4
    sh(ctx, 0x80021BA8u, T2, S0, 0x5A);             // 80021BA8
    addiu(ctx, T4, T4, 4);                          // 80021BAC
    sh(ctx, 0x80021BB0u, T4, S0, 0x5C);             // 80021BB0
    addiu(ctx, T5, T5, 4);                          // 80021BB4
    sh(ctx, 0x80021BB8u, T5, S0, 0x5E);             // 80021BB8
    addu(ctx, T3, T3, T6);                          // 80021BBC
    sra(ctx, T3, T3, 1);                            // 80021BC0
    sh(ctx, 0x80021BC4u, T3, S0, 0x60);             // 80021BC4 middle depth
    lui(ctx, T0, hi_adj(kMeshHitCount));            // 80021BC8
    lw(ctx, T0, T0, lo16(kMeshHitCount));           // 80021BCC hit_list_count
    nop(ctx);                                       // 80021BD0
    slti(ctx, T1, T0, kMeshHitRoom);                // 80021BD4
    {
        const bool t = beq(ctx, T1, ZERO);          // 80021BD8 the list is full: dropped
        sll(ctx, T2, T0, 5);                        // 80021BDC
        PSX_BRANCH(t, 80021C00, 0x80021BE0u);
    }
PSX_LABEL(80021BE0):
    PSX_BLOCK(80021BE0, 8);
    lui(ctx, T3, hi_adj(kMeshHitList));             // 80021BE0
    addiu(ctx, T3, T3, lo16(kMeshHitList));         // 80021BE4
    addu(ctx, T2, T2, T3);                          // 80021BE8
    sw(ctx, 0x80021BECu, S0, T2, 0);                // 80021BEC record
    sw(ctx, 0x80021BF0u, ZERO, T2, 4);              // 80021BF0 index
    addiu(ctx, T0, T0, 1);                          // 80021BF4
    lui(ctx, AT, hi_adj(kMeshHitCount));            // 80021BF8
    sw(ctx, 0x80021BFCu, T0, AT, lo16(kMeshHitCount)); // 80021BFC
PSX_LABEL(80021C00):
    PSX_BLOCK(80021C00, 7);
    lw(ctx, S0, SP, 20);                            // 80021C00
    lw<kLoadWalk>(ctx, S1, SP, 24);                 // 80021C04
    lw<kLoadWalk>(ctx, S2, SP, 28);                 // 80021C08
    lw<kLoadWalk>(ctx, S3, SP, 32);                 // 80021C0C
    lw<kLoadWalk>(ctx, RA, SP, 36);                 // 80021C10
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 80021C14
        addiu<kLoadWalk>(ctx, SP, SP, 0x28);        // 80021C18
        PSX_JUMP_TO(t);
    }
}

// Jointed model: a0 = JointModel, a1 = colour, a2 = depth shift. s0 = model,
// s1 = colour, s2 = shift, s3 = joint k's matrix, s4 = group k. Frame 0x30:
// the fifth argument at sp+0x10, s0-s4 at sp+0x14..0x24, ra at sp+0x28.
PSX_GAME_ROUTINE(80021D48, 0xB0) {
    PSX_GAME_ENTRY(80021D48) {
        PSX_RESUME_AT(80021D78);
        PSX_RESUME_AT(80021D88);
        PSX_RESUME_AT(80021D90);
        PSX_RESUME_AT(80021DA0);
        PSX_RESUME_AT(80021DA8);
        PSX_RESUME_AT(80021DC0);
        PSX_RESUME_DEFAULT(80021D48);
    }
    PSX_BLOCK(80021D48, 12);
    addiu(ctx, SP, SP, -0x30);                      // 80021D48
    sw(ctx, 0x80021D4Cu, S0, SP, 20);               // 80021D4C
    sw(ctx, 0x80021D50u, S1, SP, 24);               // 80021D50
    sw(ctx, 0x80021D54u, S2, SP, 28);               // 80021D54
    sw(ctx, 0x80021D58u, S3, SP, 32);               // 80021D58
    sw(ctx, 0x80021D5Cu, S4, SP, 36);               // 80021D5C
    sw(ctx, 0x80021D60u, RA, SP, 40);               // 80021D60
    move(ctx, S0, A0);                              // 80021D64
    move(ctx, S1, A1);                              // 80021D68
    move(ctx, S2, A2);                              // 80021D6C
    addiu(ctx, S3, S0, 0x14);                       // 80021D70 joint 0's matrix
    addiu(ctx, S4, S0, 0x410);                      // 80021D74 group 0
PSX_LABEL(80021D78):
    PSX_BLOCK(80021D78, 4);
    lw(ctx, A2, S4, 0);                             // 80021D78 vertex count
    nop(ctx);                                       // 80021D7C
    {
        const bool t = blez(ctx, A2);               // 80021D80 empty groups skipped
        move(ctx, A0, S3);                          // 80021D84
        PSX_BRANCH(t, 80021D90, 0x80021D88u);
    }
PSX_LABEL(80021D88):
    PSX_BLOCK(80021D88, 2);
    jal(ctx, 0x80021D88u);                          // 80021D88
    lw(ctx, A1, S4, 4);                             // 80021D8C
    PSX_CALL(kMeshFnVertexStage);
PSX_LABEL(80021D90):
    PSX_BLOCK(80021D90, 4);
    addiu(ctx, S4, S4, 12);                         // 80021D90
    addiu(ctx, T0, S0, 0x500);                      // 80021D94
    {
        const bool t = bne(ctx, S4, T0);            // 80021D98
        addiu(ctx, S3, S3, 0x34);                   // 80021D9C
        PSX_BRANCH(t, 80021D78, 0x80021DA0u);
    }
PSX_LABEL(80021DA0):
    PSX_BLOCK(80021DA0, 2);
    jal(ctx, 0x80021DA0u);                          // 80021DA0
    nop(ctx);                                       // 80021DA4
    PSX_CALL(kMeshFnProject);
PSX_LABEL(80021DA8):
    PSX_BLOCK(80021DA8, 6);
    addiu(ctx, A0, S0, 0x500);                      // 80021DA8 the one face list
    move(ctx, A1, S1);                              // 80021DAC
    move(ctx, A2, ZERO);                            // 80021DB0
    move(ctx, A3, ZERO);                            // 80021DB4
    jal(ctx, 0x80021DB8u);                          // 80021DB8
    sw(ctx, 0x80021DBCu, S2, SP, 0x10);             // 80021DBC
    PSX_CALL(kMeshFnPackets);
PSX_LABEL(80021DC0):
    PSX_BLOCK(80021DC0, 8);
    lw(ctx, S0, SP, 20);                            // 80021DC0
    lw(ctx, S1, SP, 24);                            // 80021DC4
    lw(ctx, S2, SP, 28);                            // 80021DC8
    lw(ctx, S3, SP, 32);                            // 80021DCC
    lw(ctx, S4, SP, 36);                            // 80021DD0
    lw(ctx, RA, SP, 40);                            // 80021DD4
    {
        const u32 t = jr(ctx, RA);                  // 80021DD8
        addiu(ctx, SP, SP, 0x30);                   // 80021DDC
        PSX_JUMP_TO(t);
    }
}
