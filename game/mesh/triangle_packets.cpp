// The textured-triangle packet generator (0x80021F38): every face of a mesh
// face list becomes one GP0 0x24 packet, or four half-size packets at half
// the colour when its slot lies below the subdivision limit, linked at once
// into the current ordering table. Each face's three screen vertices are
// staged in face_vertex_cache (scratchpad 0x1F800010, three 12-byte slots,
// the X/Y word and the depth word of each); a face running clockwise on the
// screen is dropped unless double-sided; the slot is the caller's fixed slot
// or ((Z0 + Z1 + 2 Z2) >> 2) >> shift, and faces outside slots 1 to N - 1 are
// skipped. The packet area's end is tested before every packet: with no room
// the routine returns. A leaf routine; s0 and s1 are kept in an 8-byte frame.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = face list, a1 = colour, a2 = subdivision limit, a3 = fixed slot (0:
// from depth), caller's sp+0x10 = depth shift (t9). v0 = face index, v1 =
// face, t6 = scratchpad base, t5 = the entry linked into; s0 = packet, s1 and
// at scratch. Four-way faces keep their midpoints in t0-t2 (X/Y words of M01,
// M12, M20), t3, t4, t7 (their U/V halfwords) and the halved colour in t8.
PSX_GAME_ROUTINE(80021F38, 0x85C) {
    PSX_GAME_ENTRY(80021F38) {
        PSX_RESUME_AT(80021F58);
        PSX_RESUME_AT(80021F5C);
        PSX_RESUME_AT(80021FE0);
        PSX_RESUME_AT(80022024);
        PSX_RESUME_AT(8002202C);
        PSX_RESUME_AT(8002204C);
        PSX_RESUME_AT(80022054);
        PSX_RESUME_AT(80022064);
        PSX_RESUME_AT(8002207C);
        PSX_RESUME_AT(80022090);
        PSX_RESUME_AT(80022120);
        PSX_RESUME_AT(80022234);
        PSX_RESUME_AT(800222C4);
        PSX_RESUME_AT(80022354);
        PSX_RESUME_AT(800223E4);
        PSX_RESUME_AT(80022458);
        PSX_RESUME_AT(8002246C);
        PSX_RESUME_DEFAULT(80021F38);
    }
    PSX_BLOCK(80021F38, 8);
    lw(ctx, T9, SP, 0x10);                          // 80021F38 depth shift
    addiu<kLoadWalk>(ctx, SP, SP, -8);              // 80021F3C
    sw<kLoadWalk>(ctx, 0x80021F40u, S0, SP, 0);     // 80021F40
    sw<kLoadWalk>(ctx, 0x80021F44u, S1, SP, 4);     // 80021F44
    lw<kLoadWalk>(ctx, T0, A0, 0);                  // 80021F48 face count
    lui<kLoadWalk>(ctx, T6, 0x1F80);                // 80021F4C scratchpad
    {
        const bool t = blez<kLoadWalk>(ctx, T0);    // 80021F50
        move(ctx, V0, ZERO);                        // 80021F54
        PSX_BRANCH(t, 8002246C, 0x80021F58u);
    }
PSX_LABEL(80021F58):
    PSX_BLOCK(80021F58, 1);
    lw(ctx, V1, A0, 4);                             // 80021F58 first face
PSX_LABEL(80021F5C):
    PSX_BLOCK(80021F5C, 33);
    lhu<kLoadWalk>(ctx, T0, V1, 0);                 // 80021F5C vertex indices
    lhu<kLoadWalk>(ctx, T1, V1, 2);                 // 80021F60
    lhu<kLoadWalk>(ctx, T2, V1, 4);                 // 80021F64
    lui<kLoadWalk>(ctx, T8, hi_adj(kMeshScreen));   // 80021F68
    addiu<kLoadWalk>(ctx, T8, T8, lo16(kMeshScreen)); // 80021F6C
    sll<kLoadWalk>(ctx, T3, T0, 3);                 // 80021F70 12 x index
    sll<kLoadWalk>(ctx, T0, T0, 2);                 // 80021F74
    addu<kLoadWalk>(ctx, T0, T0, T3);               // 80021F78
    addu<kLoadWalk>(ctx, T0, T0, T8);               // 80021F7C
    sll(ctx, T3, T1, 3);                            // 80021F80
    sll(ctx, T1, T1, 2);                            // 80021F84
    addu(ctx, T1, T1, T3);                          // 80021F88
    addu(ctx, T1, T1, T8);                          // 80021F8C
    sll(ctx, T3, T2, 3);                            // 80021F90
    sll(ctx, T2, T2, 2);                            // 80021F94
    addu(ctx, T2, T2, T3);                          // 80021F98
    addu(ctx, T2, T2, T8);                          // 80021F9C
    lw(ctx, T3, T0, 0);                             // 80021FA0 X/Y words
    lw<kLoadWalk>(ctx, T4, T1, 0);                  // 80021FA4
    lw<kLoadWalk>(ctx, T5, T2, 0);                  // 80021FA8
    sw<kLoadWalk>(ctx, 0x80021FACu, T3, T6, 16);    // 80021FAC into the cache slots
    sw<kLoadWalk>(ctx, 0x80021FB0u, T4, T6, 28);    // 80021FB0
    sw<kLoadWalk>(ctx, 0x80021FB4u, T5, T6, 40);    // 80021FB4
    lw(ctx, T3, T0, 4);                             // 80021FB8 depth words
    lw<kLoadWalk>(ctx, T4, T1, 4);                  // 80021FBC
    lw<kLoadWalk>(ctx, T5, T2, 4);                  // 80021FC0
    sw<kLoadWalk>(ctx, 0x80021FC4u, T3, T6, 20);    // 80021FC4
    sw<kLoadWalk>(ctx, 0x80021FC8u, T4, T6, 32);    // 80021FC8
    sw<kLoadWalk>(ctx, 0x80021FCCu, T5, T6, 44);    // 80021FCC
    lhu(ctx, T7, V1, 6);                            // 80021FD0 flags
    andi<kLoadWalk>(ctx, T7, T7, 2);                // 80021FD4
    {
        const bool t = bne<kLoadWalk>(ctx, T7, ZERO); // 80021FD8 double-sided: no winding test
        nop(ctx);                                   // 80021FDC
        PSX_BRANCH(t, 80022024, 0x80021FE0u);
    }
PSX_LABEL(80021FE0):
    PSX_BLOCK(80021FE0, 17);
    lh<kLoadWalk>(ctx, T0, T6, 0x10);               // 80021FE0 X0
    lh<kLoadWalk>(ctx, T1, T6, 0x12);               // 80021FE4 Y0
    lh<kLoadWalk>(ctx, T2, T6, 0x1C);               // 80021FE8 X1
    lh<kLoadWalk>(ctx, T3, T6, 0x1E);               // 80021FEC Y1
    lh<kLoadWalk>(ctx, T4, T6, 0x28);               // 80021FF0 X2
    lh<kLoadWalk>(ctx, T5, T6, 0x2A);               // 80021FF4 Y2
    subu<kLoadWalk>(ctx, T7, T5, T3);               // 80021FF8 Y2 - Y1
    subu<kLoadWalk>(ctx, T8, T2, T0);               // 80021FFC X1 - X0
    mult(ctx, T7, T8);                              // 80022000
    mflo(ctx, T7);                                  // 80022004
    subu(ctx, T8, T4, T2);                          // 80022008 X2 - X1
    subu(ctx, T0, T3, T1);                          // 8002200C Y1 - Y0
    mult(ctx, T8, T0);                              // 80022010
    mflo(ctx, T8);                                  // 80022014
    subu(ctx, T7, T7, T8);                          // 80022018 W
    {
        const bool t = bgtz(ctx, T7);               // 8002201C clockwise: dropped
        nop(ctx);                                   // 80022020
        PSX_BRANCH(t, 80022458, 0x80022024u);
    }
PSX_LABEL(80022024):
    PSX_BLOCK(80022024, 2);
    {
        const bool t = bne(ctx, A3, ZERO);          // 80022024 the fixed slot
        move(ctx, T0, A3);                          // 80022028
        PSX_BRANCH(t, 8002204C, 0x8002202Cu);
    }
PSX_LABEL(8002202C):
    PSX_BLOCK(8002202C, 8);
    lw<kLoadWalk>(ctx, T1, T6, 0x14);               // 8002202C Z0
    lw<kLoadWalk>(ctx, T2, T6, 0x20);               // 80022030 Z1
    lw<kLoadWalk>(ctx, T3, T6, 0x2C);               // 80022034 Z2
    addu<kLoadWalk>(ctx, T1, T1, T2);               // 80022038
    addu<kLoadWalk>(ctx, T1, T1, T3);               // 8002203C
    addu(ctx, T1, T1, T3);                          // 80022040 the third depth twice
    sra(ctx, T1, T1, 2);                            // 80022044
    srav(ctx, T0, T1, T9);                          // 80022048 slot
PSX_LABEL(8002204C):
    PSX_BLOCK(8002204C, 2);
    {
        const bool t = blez(ctx, T0);               // 8002204C
        nop(ctx);                                   // 80022050
        PSX_BRANCH(t, 80022458, 0x80022054u);
    }
PSX_LABEL(80022054):
    PSX_BLOCK(80022054, 4);
    lh<kLoadWalk>(ctx, T1, T6, 0xB4);               // 80022054 ordering_table_length
    slt<kLoadWalk>(ctx, T1, T0, T1);                // 80022058
    {
        const bool t = beq<kLoadWalk>(ctx, T1, ZERO); // 8002205C
        nop(ctx);                                   // 80022060
        PSX_BRANCH(t, 80022458, 0x80022064u);
    }
PSX_LABEL(80022064):
    PSX_BLOCK(80022064, 6);
    lw<kLoadWalk>(ctx, T1, T6, 0xB0);               // 80022064 ordering_table_ptr
    sll<kLoadWalk>(ctx, T2, T0, 2);                 // 80022068
    subu<kLoadWalk>(ctx, T5, T1, T2);               // 8002206C entry of the slot
    slt(ctx, T1, T0, A2);                           // 80022070
    {
        const bool t = bne(ctx, T1, ZERO);          // 80022074 below the limit: four triangles
        nop(ctx);                                   // 80022078
        PSX_BRANCH(t, 80022120, 0x8002207Cu);
    }
PSX_LABEL(8002207C):
    PSX_BLOCK(8002207C, 5);
    lw<kLoadWalk>(ctx, S0, T6, 0x98);               // 8002207C triangle_packet_ptr
    lw<kLoadWalk>(ctx, S1, T6, 0x9C);               // 80022080 triangle_packet_end
    sltu<kLoadWalk>(ctx, S1, S0, S1);               // 80022084
    {
        const bool t = beq<kLoadWalk>(ctx, S1, ZERO); // 80022088 no room: return
        nop(ctx);                                   // 8002208C
        PSX_BRANCH(t, 8002246C, 0x80022090u);
    }
PSX_LABEL(80022090):
    PSX_BLOCK(80022090, 36);
    lw<kLoadWalk>(ctx, S1, T6, 16);                 // 80022090 vertex 0
    sw<kLoadWalk>(ctx, 0x80022094u, S1, S0, 8);     // 80022094
    lhu<kLoadWalk>(ctx, S1, V1, 10);                // 80022098
    sh<kLoadWalk>(ctx, 0x8002209Cu, S1, S0, 12);    // 8002209C
    lw<kLoadWalk>(ctx, S1, T6, 28);                 // 800220A0 vertex 1
    sw<kLoadWalk>(ctx, 0x800220A4u, S1, S0, 16);    // 800220A4
    lhu<kLoadWalk>(ctx, S1, V1, 12);                // 800220A8
    sh<kLoadWalk>(ctx, 0x800220ACu, S1, S0, 20);    // 800220AC
    lw<kLoadWalk>(ctx, S1, T6, 40);                 // 800220B0 vertex 2
    sw<kLoadWalk>(ctx, 0x800220B4u, S1, S0, 24);    // 800220B4
    lhu<kLoadWalk>(ctx, S1, V1, 14);                // 800220B8
    sh<kLoadWalk>(ctx, 0x800220BCu, S1, S0, 28);    // 800220BC
    sw<kLoadWalk>(ctx, 0x800220C0u, A1, S0, 4);     // 800220C0 colour
    addiu<kLoadWalk>(ctx, S1, ZERO, 0x24);          // 800220C4
    sb(ctx, 0x800220C8u, S1, S0, 7);                // 800220C8 GP0 0x24
    lbu(ctx, S1, V1, 8);                            // 800220CC texture number
    sll<kLoadWalk>(ctx, S1, S1, 1);                 // 800220D0
    lui<kLoadWalk>(ctx, AT, hi_adj(kMeshTexCluts)); // 800220D4
    addu<kLoadWalk>(ctx, AT, AT, S1);               // 800220D8
    lhu(ctx, AT, AT, lo16(kMeshTexCluts));          // 800220DC
    sh<kLoadWalk>(ctx, 0x800220E0u, AT, S0, 0x0E);  // 800220E0 CLUT
    lui<kLoadWalk>(ctx, AT, hi_adj(kMeshTexPages)); // 800220E4
    addu(ctx, AT, AT, S1);                          // 800220E8
    lhu(ctx, AT, AT, lo16(kMeshTexPages));          // 800220EC
    sh<kLoadWalk>(ctx, 0x800220F0u, AT, S0, 0x16);  // 800220F0 texture page
    lw<kLoadWalk>(ctx, S1, T5, 0);                  // 800220F4 link behind the entry
    lui<kLoadWalk>(ctx, AT, 0x0700);                // 800220F8
    or_<kLoadWalk>(ctx, S1, S1, AT);                // 800220FC
    sw(ctx, 0x80022100u, S1, S0, 0);                // 80022100
    lui(ctx, AT, 0x00FF);                           // 80022104
    ori(ctx, AT, AT, 0xFFFF);                       // 80022108
    and_(ctx, S1, S0, AT);                          // 8002210C
    sw(ctx, 0x80022110u, S1, T5, 0);                // 80022110
    addiu(ctx, S0, S0, 32);                         // 80022114
    j(ctx);                                         // 80022118
    sw(ctx, 0x8002211Cu, S0, T6, 0x98);             // 8002211C
    PSX_GOTO(80022458);
PSX_LABEL(80022120):
    PSX_BLOCK(80022120, 69);
    lh(ctx, S0, T6, 16);                            // 80022120 M01
    lh(ctx, S1, T6, 28);                            // 80022124
    addu(ctx, S0, S0, S1);                          // 80022128
    sra(ctx, S0, S0, 1);                            // 8002212C
    andi(ctx, T0, S0, 0xFFFF);                      // 80022130
    lh(ctx, S0, T6, 18);                            // 80022134
    lh(ctx, S1, T6, 30);                            // 80022138
    addu(ctx, S0, S0, S1);                          // 8002213C
    sra(ctx, S0, S0, 1);                            // 80022140
    sll(ctx, S0, S0, 16);                           // 80022144
    or_(ctx, T0, T0, S0);                           // 80022148
    lh(ctx, S0, T6, 28);                            // 8002214C M12
    lh(ctx, S1, T6, 40);                            // 80022150
    addu(ctx, S0, S0, S1);                          // 80022154
    sra(ctx, S0, S0, 1);                            // 80022158
    andi(ctx, T1, S0, 0xFFFF);                      // 8002215C
    lh(ctx, S0, T6, 30);                            // 80022160
    lh(ctx, S1, T6, 42);                            // 80022164
    addu(ctx, S0, S0, S1);                          // 80022168
    sra(ctx, S0, S0, 1);                            // 8002216C
    sll(ctx, S0, S0, 16);                           // 80022170
    or_(ctx, T1, T1, S0);                           // 80022174
    lh(ctx, S0, T6, 40);                            // 80022178 M20
    lh(ctx, S1, T6, 16);                            // 8002217C
    addu(ctx, S0, S0, S1);                          // 80022180
    sra(ctx, S0, S0, 1);                            // 80022184
    andi(ctx, T2, S0, 0xFFFF);                      // 80022188
    lh(ctx, S0, T6, 42);                            // 8002218C
    lh(ctx, S1, T6, 18);                            // 80022190
    addu(ctx, S0, S0, S1);                          // 80022194
    sra(ctx, S0, S0, 1);                            // 80022198
    sll(ctx, S0, S0, 16);                           // 8002219C
    or_(ctx, T2, T2, S0);                           // 800221A0
    lbu(ctx, S0, V1, 10);                           // 800221A4
    lbu(ctx, S1, V1, 12);                           // 800221A8
    addu(ctx, S0, S0, S1);                          // 800221AC
    srl(ctx, T3, S0, 1);                            // 800221B0
    lbu(ctx, S0, V1, 11);                           // 800221B4
    lbu(ctx, S1, V1, 13);                           // 800221B8
    addu(ctx, S0, S0, S1);                          // 800221BC
    srl(ctx, S0, S0, 1);                            // 800221C0
    sll(ctx, S0, S0, 8);                            // 800221C4
    or_(ctx, T3, T3, S0);                           // 800221C8
    lbu(ctx, S0, V1, 12);                           // 800221CC
    lbu(ctx, S1, V1, 14);                           // 800221D0
    addu(ctx, S0, S0, S1);                          // 800221D4
    srl(ctx, T4, S0, 1);                            // 800221D8
    lbu(ctx, S0, V1, 13);                           // 800221DC
    lbu(ctx, S1, V1, 15);                           // 800221E0
    addu(ctx, S0, S0, S1);                          // 800221E4
    srl(ctx, S0, S0, 1);                            // 800221E8
    sll(ctx, S0, S0, 8);                            // 800221EC
    or_(ctx, T4, T4, S0);                           // 800221F0
    lbu(ctx, S0, V1, 14);                           // 800221F4
    lbu(ctx, S1, V1, 10);                           // 800221F8
    addu(ctx, S0, S0, S1);                          // 800221FC
    srl(ctx, T7, S0, 1);                            // 80022200
    lbu(ctx, S0, V1, 15);                           // 80022204
    lbu(ctx, S1, V1, 11);                           // 80022208
    addu(ctx, S0, S0, S1);                          // 8002220C
    srl(ctx, S0, S0, 1);                            // 80022210
    sll(ctx, S0, S0, 8);                            // 80022214
    or_(ctx, T7, T7, S0);                           // 80022218
    sra(ctx, T8, A1, 1);                            // 8002221C half the colour
    lw(ctx, S0, T6, 0x98);                          // 80022220 triangle_packet_ptr
    lw(ctx, S1, T6, 0x9C);                          // 80022224 triangle_packet_end
    sltu(ctx, S1, S0, S1);                          // 80022228
    {
        const bool t = beq(ctx, S1, ZERO);          // 8002222C no room: return
        nop(ctx);                                   // 80022230
        PSX_BRANCH(t, 8002246C, 0x80022234u);
    }
PSX_LABEL(80022234):
    PSX_BLOCK(80022234, 36);
    lw(ctx, S1, T6, 16);                            // 80022234 triangle 1: P0, M01, M20
    sw(ctx, 0x80022238u, S1, S0, 8);                // 80022238
    lhu(ctx, S1, V1, 10);                           // 8002223C
    sh(ctx, 0x80022240u, S1, S0, 12);               // 80022240
    sw(ctx, 0x80022244u, T0, S0, 16);               // 80022244
    sh(ctx, 0x80022248u, T3, S0, 20);               // 80022248
    sw(ctx, 0x8002224Cu, T2, S0, 24);               // 8002224C
    sh(ctx, 0x80022250u, T7, S0, 28);               // 80022250
    sw(ctx, 0x80022254u, T8, S0, 4);                // 80022254 colour
    addiu(ctx, S1, ZERO, 0x24);                     // 80022258
    sb(ctx, 0x8002225Cu, S1, S0, 7);                // 8002225C GP0 0x24
    lbu(ctx, S1, V1, 8);                            // 80022260 texture number
    sll(ctx, S1, S1, 1);                            // 80022264
    lui(ctx, AT, hi_adj(kMeshTexCluts));            // 80022268
    addu(ctx, AT, AT, S1);                          // 8002226C
    lhu(ctx, AT, AT, lo16(kMeshTexCluts));          // 80022270
    sh(ctx, 0x80022274u, AT, S0, 0x0E);             // 80022274 CLUT
    lui(ctx, AT, hi_adj(kMeshTexPages));            // 80022278
    addu(ctx, AT, AT, S1);                          // 8002227C
    lhu(ctx, AT, AT, lo16(kMeshTexPages));          // 80022280
    sh(ctx, 0x80022284u, AT, S0, 0x16);             // 80022284 texture page
    lw(ctx, S1, T5, 0);                             // 80022288 link behind the entry
    lui(ctx, AT, 0x0700);                           // 8002228C
    or_(ctx, S1, S1, AT);                           // 80022290
    sw(ctx, 0x80022294u, S1, S0, 0);                // 80022294
    lui(ctx, AT, 0x00FF);                           // 80022298
    ori(ctx, AT, AT, 0xFFFF);                       // 8002229C
    and_(ctx, S1, S0, AT);                          // 800222A0
    sw(ctx, 0x800222A4u, S1, T5, 0);                // 800222A4
    addiu(ctx, S0, S0, 32);                         // 800222A8
    sw(ctx, 0x800222ACu, S0, T6, 0x98);             // 800222AC
    lw(ctx, S0, T6, 0x98);                          // 800222B0 triangle_packet_ptr
    lw(ctx, S1, T6, 0x9C);                          // 800222B4 triangle_packet_end
    sltu(ctx, S1, S0, S1);                          // 800222B8
    {
        const bool t = beq(ctx, S1, ZERO);          // 800222BC no room: return
        nop(ctx);                                   // 800222C0
        PSX_BRANCH(t, 8002246C, 0x800222C4u);
    }
PSX_LABEL(800222C4):
    PSX_BLOCK(800222C4, 36);
    sw(ctx, 0x800222C4u, T0, S0, 8);                // 800222C4 triangle 2: M01, P1, M12
    sh(ctx, 0x800222C8u, T3, S0, 12);               // 800222C8
    lw(ctx, S1, T6, 28);                            // 800222CC
    sw(ctx, 0x800222D0u, S1, S0, 16);               // 800222D0
    lhu(ctx, S1, V1, 12);                           // 800222D4
    sh(ctx, 0x800222D8u, S1, S0, 20);               // 800222D8
    sw(ctx, 0x800222DCu, T1, S0, 24);               // 800222DC
    sh(ctx, 0x800222E0u, T4, S0, 28);               // 800222E0
    sw(ctx, 0x800222E4u, T8, S0, 4);                // 800222E4 colour
    addiu(ctx, S1, ZERO, 0x24);                     // 800222E8
    sb(ctx, 0x800222ECu, S1, S0, 7);                // 800222EC GP0 0x24
    lbu(ctx, S1, V1, 8);                            // 800222F0 texture number
    sll(ctx, S1, S1, 1);                            // 800222F4
    lui(ctx, AT, hi_adj(kMeshTexCluts));            // 800222F8
    addu(ctx, AT, AT, S1);                          // 800222FC
    lhu(ctx, AT, AT, lo16(kMeshTexCluts));          // 80022300
    sh(ctx, 0x80022304u, AT, S0, 0x0E);             // 80022304 CLUT
    lui(ctx, AT, hi_adj(kMeshTexPages));            // 80022308
    addu(ctx, AT, AT, S1);                          // 8002230C
    lhu(ctx, AT, AT, lo16(kMeshTexPages));          // 80022310
    sh(ctx, 0x80022314u, AT, S0, 0x16);             // 80022314 texture page
    lw(ctx, S1, T5, 0);                             // 80022318 link behind the entry
    lui(ctx, AT, 0x0700);                           // 8002231C
    or_(ctx, S1, S1, AT);                           // 80022320
    sw(ctx, 0x80022324u, S1, S0, 0);                // 80022324
    lui(ctx, AT, 0x00FF);                           // 80022328
    ori(ctx, AT, AT, 0xFFFF);                       // 8002232C
    and_(ctx, S1, S0, AT);                          // 80022330
    sw(ctx, 0x80022334u, S1, T5, 0);                // 80022334
    addiu(ctx, S0, S0, 32);                         // 80022338
    sw(ctx, 0x8002233Cu, S0, T6, 0x98);             // 8002233C
    lw(ctx, S0, T6, 0x98);                          // 80022340 triangle_packet_ptr
    lw(ctx, S1, T6, 0x9C);                          // 80022344 triangle_packet_end
    sltu(ctx, S1, S0, S1);                          // 80022348
    {
        const bool t = beq(ctx, S1, ZERO);          // 8002234C no room: return
        nop(ctx);                                   // 80022350
        PSX_BRANCH(t, 8002246C, 0x80022354u);
    }
PSX_LABEL(80022354):
    PSX_BLOCK(80022354, 36);
    sw(ctx, 0x80022354u, T2, S0, 8);                // 80022354 triangle 3: M20, M12, P2
    sh(ctx, 0x80022358u, T7, S0, 12);               // 80022358
    sw(ctx, 0x8002235Cu, T1, S0, 16);               // 8002235C
    sh(ctx, 0x80022360u, T4, S0, 20);               // 80022360
    lw(ctx, S1, T6, 40);                            // 80022364
    sw(ctx, 0x80022368u, S1, S0, 24);               // 80022368
    lhu(ctx, S1, V1, 14);                           // 8002236C
    sh(ctx, 0x80022370u, S1, S0, 28);               // 80022370
    sw(ctx, 0x80022374u, T8, S0, 4);                // 80022374 colour
    addiu(ctx, S1, ZERO, 0x24);                     // 80022378
    sb(ctx, 0x8002237Cu, S1, S0, 7);                // 8002237C GP0 0x24
    lbu(ctx, S1, V1, 8);                            // 80022380 texture number
    sll(ctx, S1, S1, 1);                            // 80022384
    lui(ctx, AT, hi_adj(kMeshTexCluts));            // 80022388
    addu(ctx, AT, AT, S1);                          // 8002238C
    lhu(ctx, AT, AT, lo16(kMeshTexCluts));          // 80022390
    sh(ctx, 0x80022394u, AT, S0, 0x0E);             // 80022394 CLUT
    lui(ctx, AT, hi_adj(kMeshTexPages));            // 80022398
    addu(ctx, AT, AT, S1);                          // 8002239C
    lhu(ctx, AT, AT, lo16(kMeshTexPages));          // 800223A0
    sh(ctx, 0x800223A4u, AT, S0, 0x16);             // 800223A4 texture page
    lw(ctx, S1, T5, 0);                             // 800223A8 link behind the entry
    lui(ctx, AT, 0x0700);                           // 800223AC
    or_(ctx, S1, S1, AT);                           // 800223B0
    sw(ctx, 0x800223B4u, S1, S0, 0);                // 800223B4
    lui(ctx, AT, 0x00FF);                           // 800223B8
    ori(ctx, AT, AT, 0xFFFF);                       // 800223BC
    and_(ctx, S1, S0, AT);                          // 800223C0
    sw(ctx, 0x800223C4u, S1, T5, 0);                // 800223C4
    addiu(ctx, S0, S0, 32);                         // 800223C8
    sw(ctx, 0x800223CCu, S0, T6, 0x98);             // 800223CC
    lw(ctx, S0, T6, 0x98);                          // 800223D0 triangle_packet_ptr
    lw(ctx, S1, T6, 0x9C);                          // 800223D4 triangle_packet_end
    sltu(ctx, S1, S0, S1);                          // 800223D8
    {
        const bool t = beq(ctx, S1, ZERO);          // 800223DC no room: return
        nop(ctx);                                   // 800223E0
        PSX_BRANCH(t, 8002246C, 0x800223E4u);
    }
PSX_LABEL(800223E4):
    PSX_BLOCK(800223E4, 29);
    sw(ctx, 0x800223E4u, T0, S0, 8);                // 800223E4 triangle 4: M01, M12, M20
    sh(ctx, 0x800223E8u, T3, S0, 12);               // 800223E8
    sw(ctx, 0x800223ECu, T1, S0, 16);               // 800223EC
    sh(ctx, 0x800223F0u, T4, S0, 20);               // 800223F0
    sw(ctx, 0x800223F4u, T2, S0, 24);               // 800223F4
    sh(ctx, 0x800223F8u, T7, S0, 28);               // 800223F8
    sw(ctx, 0x800223FCu, T8, S0, 4);                // 800223FC colour
    addiu(ctx, S1, ZERO, 0x24);                     // 80022400
    sb(ctx, 0x80022404u, S1, S0, 7);                // 80022404 GP0 0x24
    lbu(ctx, S1, V1, 8);                            // 80022408 texture number
    sll(ctx, S1, S1, 1);                            // 8002240C
    lui(ctx, AT, hi_adj(kMeshTexCluts));            // 80022410
    addu(ctx, AT, AT, S1);                          // 80022414
    lhu(ctx, AT, AT, lo16(kMeshTexCluts));          // 80022418
    sh(ctx, 0x8002241Cu, AT, S0, 0x0E);             // 8002241C CLUT
    lui(ctx, AT, hi_adj(kMeshTexPages));            // 80022420
    addu(ctx, AT, AT, S1);                          // 80022424
    lhu(ctx, AT, AT, lo16(kMeshTexPages));          // 80022428
    sh(ctx, 0x8002242Cu, AT, S0, 0x16);             // 8002242C texture page
    lw(ctx, S1, T5, 0);                             // 80022430 link behind the entry
    lui(ctx, AT, 0x0700);                           // 80022434
    or_(ctx, S1, S1, AT);                           // 80022438
    sw(ctx, 0x8002243Cu, S1, S0, 0);                // 8002243C
    lui(ctx, AT, 0x00FF);                           // 80022440
    ori(ctx, AT, AT, 0xFFFF);                       // 80022444
    and_(ctx, S1, S0, AT);                          // 80022448
    sw(ctx, 0x8002244Cu, S1, T5, 0);                // 8002244C
    addiu(ctx, S0, S0, 32);                         // 80022450
    sw(ctx, 0x80022454u, S0, T6, 0x98);             // 80022454
PSX_LABEL(80022458):
    PSX_BLOCK(80022458, 5);
    lw(ctx, T0, A0, 0);                             // 80022458 the count, read again
    addiu<kLoadWalk>(ctx, V0, V0, 1);               // 8002245C
    slt<kLoadWalk>(ctx, T0, V0, T0);                // 80022460
    {
        const bool t = bne(ctx, T0, ZERO);          // 80022464
        addiu(ctx, V1, V1, 16);                     // 80022468
        PSX_BRANCH(t, 80021F5C, 0x8002246Cu);
    }
PSX_LABEL(8002246C):
    PSX_BLOCK(8002246C, 4);
    lw(ctx, S0, SP, 0);                             // 8002246C
    lw<kLoadWalk>(ctx, S1, SP, 4);                  // 80022470
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);       // 80022474
        addiu<kLoadWalk>(ctx, SP, SP, 8);           // 80022478
        PSX_JUMP_TO(t);
    }
}
