// The part placement (0x800242F0): run once on a freshly loaded scene mesh,
// it raises every face's texture number by 1 and places each part record
// against the same parent matrix: the parent copied into the record's matrix,
// the offset carried through it into the position and the matrix's
// translation, the rotation multiplied by the part's own (angle bytes x 32),
// and the part's vertices moved in place into the model's frame.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = scene mesh (after the loader's fix-ups), a1 = parent matrix. Frame
// 0x88: the work vector at sp+0x10 (s7), the work matrix at sp+0x18 (fp), a0
// at +0x38, a1 at +0x40, s0-s7, fp, ra at +0x60..+0x84. s0 = the file, s1 =
// the record, s2 = its number, s3/s4 = its vertices and their count, s5 = its
// matrix.
PSX_GAME_ROUTINE(800242F0, 0x258) {
    PSX_GAME_ENTRY(800242F0) {
        PSX_RESUME_AT(80024334);
        PSX_RESUME_AT(8002433C);
        PSX_RESUME_AT(8002434C);
        PSX_RESUME_AT(80024354);
        PSX_RESUME_AT(80024378);
        PSX_RESUME_AT(800243FC);
        PSX_RESUME_AT(80024428);
        PSX_RESUME_AT(80024434);
        PSX_RESUME_AT(80024444);
        PSX_RESUME_AT(8002444C);
        PSX_RESUME_AT(80024478);
        PSX_RESUME_AT(800244C8);
        PSX_RESUME_AT(800244E4);
        PSX_RESUME_DEFAULT(800242F0);
    }
    PSX_BLOCK(800242F0, 17);
    addiu(ctx, SP, SP, -0x88);                      // 800242F0
    sw(ctx, 0x800242F4u, S0, SP, 0x60);             // 800242F4
    sw(ctx, 0x800242F8u, S1, SP, 0x64);             // 800242F8
    sw(ctx, 0x800242FCu, S2, SP, 0x68);             // 800242FC
    sw(ctx, 0x80024300u, S3, SP, 0x6C);             // 80024300
    sw(ctx, 0x80024304u, S4, SP, 0x70);             // 80024304
    sw(ctx, 0x80024308u, S5, SP, 0x74);             // 80024308
    sw(ctx, 0x8002430Cu, S6, SP, 0x78);             // 8002430C
    sw(ctx, 0x80024310u, S7, SP, 0x7C);             // 80024310
    sw(ctx, 0x80024314u, FP, SP, 0x80);             // 80024314
    sw(ctx, 0x80024318u, RA, SP, 0x84);             // 80024318
    sw(ctx, 0x8002431Cu, A0, SP, 0x38);             // 8002431C the file
    sw(ctx, 0x80024320u, A1, SP, 0x40);             // 80024320 the parent
    lw(ctx, V0, A0, 4);                             // 80024324 part count
    nop(ctx);                                       // 80024328
    {
        const bool t = blez(ctx, V0);               // 8002432C none: return at once
        nop(ctx);                                   // 80024330
        PSX_BRANCH(t, 800244E4, 0x80024334u);
    }
PSX_LABEL(80024334):
    PSX_BLOCK(80024334, 2);
    lw(ctx, S1, A0, 0);                             // 80024334 the first record
    move(ctx, S2, ZERO);                            // 80024338
PSX_LABEL(8002433C):
    PSX_BLOCK(8002433C, 4);
    lw(ctx, T0, S1, 0x40);                          // 8002433C face count
    nop(ctx);                                       // 80024340
    {
        const bool t = blez(ctx, T0);               // 80024344 no faces
        move(ctx, T1, ZERO);                        // 80024348
        PSX_BRANCH(t, 80024378, 0x8002434Cu);
    }
PSX_LABEL(8002434C):
    PSX_BLOCK(8002434C, 2);
    lw(ctx, T2, S1, 0x44);                          // 8002434C the faces
    nop(ctx);                                       // 80024350
PSX_LABEL(80024354):
    PSX_BLOCK(80024354, 9);
    lbu(ctx, T3, T2, 8);                            // 80024354 texture number
    addiu(ctx, T1, T1, 1);                          // 80024358
    addiu(ctx, T3, T3, 1);                          // 8002435C
    sb(ctx, 0x80024360u, T3, T2, 8);                // 80024360 + 1, modulo 256
    lw(ctx, T0, S1, 0x40);                          // 80024364 the count, read again
    addiu(ctx, T2, T2, 16);                         // 80024368
    slt(ctx, T4, T1, T0);                           // 8002436C
    {
        const bool t = bne(ctx, T4, ZERO);          // 80024370
        nop(ctx);                                   // 80024374
        PSX_BRANCH(t, 80024354, 0x80024378u);
    }
PSX_LABEL(80024378):
    PSX_BLOCK(80024378, 33);
    lw(ctx, S3, S1, 0x4C);                          // 80024378 vertices
    lw(ctx, S4, S1, 0x48);                          // 8002437C vertex count
    lw(ctx, T0, SP, 0x40);                          // 80024380 the parent
    addiu(ctx, S5, S1, 0x20);                       // 80024384 the record's matrix
    lw(ctx, T1, T0, 0);                             // 80024388 the parent copied, word by word
    lw(ctx, T2, T0, 4);                             // 8002438C
    sw(ctx, 0x80024390u, T1, S5, 0);                // 80024390
    sw(ctx, 0x80024394u, T2, S5, 4);                // 80024394
    lw(ctx, T1, T0, 8);                             // 80024398
    lw(ctx, T2, T0, 12);                            // 8002439C
    sw(ctx, 0x800243A0u, T1, S5, 8);                // 800243A0
    sw(ctx, 0x800243A4u, T2, S5, 12);               // 800243A4
    lw(ctx, T1, T0, 16);                            // 800243A8
    lw(ctx, T2, T0, 20);                            // 800243AC
    sw(ctx, 0x800243B0u, T1, S5, 16);               // 800243B0
    sw(ctx, 0x800243B4u, T2, S5, 20);               // 800243B4
    lw(ctx, T1, T0, 24);                            // 800243B8
    lw(ctx, T2, T0, 28);                            // 800243BC
    sw(ctx, 0x800243C0u, T1, S5, 24);               // 800243C0
    sw(ctx, 0x800243C4u, T2, S5, 28);               // 800243C4
    lw(ctx, T1, S1, 8);                             // 800243C8 the offset
    lw(ctx, T2, S1, 12);                            // 800243CC
    sw(ctx, 0x800243D0u, T1, SP, 0x10);             // 800243D0 into the work vector
    sw(ctx, 0x800243D4u, T2, SP, 0x14);             // 800243D4
    move(ctx, A0, S5);                              // 800243D8
    addiu(ctx, A1, SP, 0x10);                       // 800243DC
    lw(ctx, S0, SP, 0x38);                          // 800243E0 the file
    addiu(ctx, S7, SP, 0x10);                       // 800243E4 the work vector
    addiu(ctx, FP, SP, 0x18);                       // 800243E8 the work matrix
    nop(ctx);                                       // 800243EC
    nop(ctx);                                       // 800243F0
    jal(ctx, 0x800243F4u);                          // 800243F4 the offset through the parent
    nop(ctx);                                       // 800243F8
    PSX_CALL(kMeshFnTransform);
PSX_LABEL(800243FC):
    PSX_BLOCK(800243FC, 11);
    lw(ctx, T1, SP, 0x10);                          // 800243FC
    lw(ctx, T2, SP, 0x14);                          // 80024400
    sw(ctx, 0x80024404u, T1, S1, 0x10);             // 80024404 position
    sw(ctx, 0x80024408u, T2, S1, 0x14);             // 80024408
    move(ctx, A0, S5);                              // 8002440C
    move(ctx, A1, S7);                              // 80024410
    nop(ctx);                                       // 80024414
    nop(ctx);                                       // 80024418
    nop(ctx);                                       // 8002441C
    jal(ctx, 0x80024420u);                          // 80024420 the translation := position
    nop(ctx);                                       // 80024424
    PSX_CALL(kMeshFnSetTrans);
PSX_LABEL(80024428):
    PSX_BLOCK(80024428, 3);
    move(ctx, A0, FP);                              // 80024428
    jal(ctx, 0x8002442Cu);                          // 8002442C the part's own rotation
    move(ctx, A1, S1);                              // 80024430 its angle bytes
    PSX_CALL(kMeshFnAngleBytes);
PSX_LABEL(80024434):
    PSX_BLOCK(80024434, 4);
    move(ctx, A0, S5);                              // 80024434
    move(ctx, A1, FP);                              // 80024438
    jal(ctx, 0x8002443Cu);                          // 8002443C rotation := rotation x own
    nop(ctx);                                       // 80024440
    PSX_CALL(kMeshFnProduct);
PSX_LABEL(80024444):
    PSX_BLOCK(80024444, 2);
    {
        const bool t = blez(ctx, S4);               // 80024444 no vertices: RT untouched
        nop(ctx);                                   // 80024448
        PSX_BRANCH(t, 800244C8, 0x8002444Cu);
    }
PSX_LABEL(8002444C):
    PSX_BLOCK(8002444C, 11);
    lw(ctx, T0, S1, 0x20);                          // 8002444C the record's rotation
    lw(ctx, T1, S1, 0x24);                          // 80024450
    lw(ctx, T2, S1, 0x28);                          // 80024454
    lw(ctx, T3, S1, 0x2C);                          // 80024458
    lw(ctx, T4, S1, 0x30);                          // 8002445C
    ctc2(ctx, T0, 0);                               // 80024460
    ctc2(ctx, T1, 1);                               // 80024464
    ctc2(ctx, T2, 2);                               // 80024468
    ctc2(ctx, T3, 3);                               // 8002446C
    ctc2(ctx, T4, 4);                               // 80024470
    move(ctx, T5, ZERO);                            // 80024474
PSX_LABEL(80024478):
    PSX_BLOCK(80024478, 20);
    lwc2(ctx, 0, S3, 0);                            // 80024478 VXY0
    lwc2(ctx, 1, S3, 4);                            // 8002447C VZ0
    nop(ctx);                                       // 80024480
    cop2(ctx, 0x80024484u, kMvmvaV0);               // 80024484 MVMVA sf 1, RT x V0
    lw(ctx, T0, S1, 0x34);                          // 80024488 translation, read per vertex
    lw(ctx, T1, S1, 0x38);                          // 8002448C
    lw(ctx, T2, S1, 0x3C);                          // 80024490
    mfc2(ctx, T3, 9);                               // 80024494 IR1
    mfc2(ctx, T4, 10);                              // 80024498 IR2
    mfc2(ctx, T6, 11);                              // 8002449C IR3
    addu(ctx, T3, T3, T0);                          // 800244A0 the sums wrap at 16 bits
    addu(ctx, T4, T4, T1);                          // 800244A4
    addu(ctx, T6, T6, T2);                          // 800244A8
    sh(ctx, 0x800244ACu, T3, S3, 0);                // 800244AC
    sh(ctx, 0x800244B0u, T4, S3, 2);                // 800244B0
    sh(ctx, 0x800244B4u, T6, S3, 4);                // 800244B4 the pad halfword stays
    addiu(ctx, T5, T5, 1);                          // 800244B8
    slt(ctx, T7, T5, S4);                           // 800244BC
    {
        const bool t = bne(ctx, T7, ZERO);          // 800244C0
        addiu(ctx, S3, S3, 8);                      // 800244C4
        PSX_BRANCH(t, 80024478, 0x800244C8u);
    }
PSX_LABEL(800244C8):
    PSX_BLOCK(800244C8, 7);
    lw(ctx, S0, SP, 0x38);                          // 800244C8 the file, again
    addiu(ctx, S2, S2, 1);                          // 800244CC
    lw(ctx, T0, S0, 4);                             // 800244D0 the count, read again
    nop(ctx);                                       // 800244D4
    slt(ctx, T0, S2, T0);                           // 800244D8
    {
        const bool t = bne(ctx, T0, ZERO);          // 800244DC
        addiu(ctx, S1, S1, 0x6C);                   // 800244E0 the next record
        PSX_BRANCH(t, 8002433C, 0x800244E4u);
    }
PSX_LABEL(800244E4):
    PSX_BLOCK(800244E4, 12);
    lw(ctx, RA, SP, 0x84);                          // 800244E4
    lw(ctx, FP, SP, 0x80);                          // 800244E8
    lw(ctx, S7, SP, 0x7C);                          // 800244EC
    lw(ctx, S6, SP, 0x78);                          // 800244F0
    lw(ctx, S5, SP, 0x74);                          // 800244F4
    lw(ctx, S4, SP, 0x70);                          // 800244F8
    lw(ctx, S3, SP, 0x6C);                          // 800244FC
    lw(ctx, S2, SP, 0x68);                          // 80024500
    lw(ctx, S1, SP, 0x64);                          // 80024504
    lw(ctx, S0, SP, 0x60);                          // 80024508
    {
        const u32 t = jr(ctx, RA);                  // 8002450C
        addiu(ctx, SP, SP, 0x88);                   // 80024510
        PSX_JUMP_TO(t);
    }
}
