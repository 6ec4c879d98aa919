// The model data-file loaders: a jointed model (0x80022794), a file whose first
// word receives the address of its ninth byte (0x80022864), a part-record
// file (0x800228BC) and a part bank (0x80022A54), each named with sprintf
// from model_name_format, the data-name prefix, the name and the suffix and
// read whole by the file loader; the counts become addresses and every face
// receives the texture number. Beside them the three face texture setters
// (0x80022964, 0x800229A8, 0x800229EC) and the part-bank slot lookup
// (0x80022A30). A load that fails (0 or -1) or a file whose records or
// arrays reach past the loaded length is refused: the loader writes nothing
// into it and returns 0. The lookup returns 0 for a bank of 0 or -1 and for a
// slot outside 0-63.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Jointed model: a0 = name, a1 = texture number, a2 = destination (0: a heap
// block); v0 = the model or 0. Frame 0xA8: the name buffer at sp+0x18, s0
// (texture) at sp+0x98, s1 (destination) at sp+0x9C, ra at sp+0xA0.
PSX_GAME_ROUTINE(80022794, 0xD0) {
    PSX_GAME_ENTRY(80022794) {
        PSX_RESUME_AT(800227D0);
        PSX_RESUME_AT(800227E4);
        PSX_RESUME_AT(800227EC);
        PSX_RESUME_AT(800227F4);
        PSX_RESUME_AT(80022810);
        PSX_RESUME_AT(80022824);
        PSX_RESUME_AT(8002283C);
        PSX_RESUME_DEFAULT(80022794);
    }
    PSX_BLOCK(80022794, 15);
    addiu(ctx, SP, SP, -0xA8);                      // 80022794
    sw(ctx, 0x80022798u, S0, SP, 0x98);             // 80022798
    sw(ctx, 0x8002279Cu, S1, SP, 0x9C);             // 8002279C
    sw(ctx, 0x800227A0u, RA, SP, 0xA0);             // 800227A0
    move(ctx, S0, A1);                              // 800227A4
    move(ctx, S1, A2);                              // 800227A8
    move(ctx, A3, A0);                              // 800227AC the name
    lui(ctx, T0, hi_adj(kMeshNamePrefix));          // 800227B0
    lw(ctx, A2, T0, lo16(kMeshNamePrefix));         // 800227B4 data-name prefix
    lw(ctx, T0, T0, lo16(kMeshNameSuffix));         // 800227B8 data-name suffix
    sw(ctx, 0x800227BCu, T0, SP, 0x10);             // 800227BC
    lui(ctx, A1, hi_adj(kMeshNameFormat));          // 800227C0
    addiu(ctx, A1, A1, lo16(kMeshNameFormat));      // 800227C4 model_name_format
    jal(ctx, 0x800227C8u);                          // 800227C8 sprintf into the name buffer
    addiu(ctx, A0, SP, 0x18);                       // 800227CC
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(800227D0):
    PSX_BLOCK(800227D0, 5);
    addiu(ctx, A0, SP, 0x18);                       // 800227D0
    move(ctx, A1, S1);                              // 800227D4 destination
    move(ctx, A2, ZERO);                            // 800227D8
    jal(ctx, 0x800227DCu);                          // 800227DC the whole file
    move(ctx, A3, ZERO);                            // 800227E0
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(800227E4):
    mesh_check::jointed_file(ctx);                 // refused: v0 = 0
    PSX_BLOCK(800227E4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800227E4 the first vertex
        addiu(ctx, T0, V0, 0x518);                  // 800227E8
        PSX_BRANCH(t, 8002283C, 0x800227ECu);
    }
PSX_LABEL(800227EC):
    PSX_BLOCK(800227EC, 2);
    addiu(ctx, T1, V0, 0x410);                      // 800227EC group 0
    addiu(ctx, T2, V0, 0x500);                      // 800227F0
PSX_LABEL(800227F4):
    PSX_BLOCK(800227F4, 7);
    lw(ctx, T3, T1, 0);                             // 800227F4 vertex count
    sw(ctx, 0x800227F8u, T0, T1, 4);                // 800227F8 its vertex address
    sll(ctx, T3, T3, 3);                            // 800227FC
    addu(ctx, T0, T0, T3);                          // 80022800
    addiu(ctx, T1, T1, 12);                         // 80022804
    {
        const bool t = bne(ctx, T1, T2);            // 80022808
        nop(ctx);                                   // 8002280C
        PSX_BRANCH(t, 800227F4, 0x80022810u);
    }
PSX_LABEL(80022810):
    PSX_BLOCK(80022810, 5);
    sw(ctx, 0x80022810u, T0, V0, 0x504);            // 80022810 face address
    lw(ctx, T5, V0, 0x500);                         // 80022814 face count
    nop(ctx);                                       // 80022818
    {
        const bool t = blez(ctx, T5);               // 8002281C
        move(ctx, T6, ZERO);                        // 80022820
        PSX_BRANCH(t, 8002283C, 0x80022824u);
    }
PSX_LABEL(80022824):
    PSX_BLOCK(80022824, 6);
    sb(ctx, 0x80022824u, S0, T0, 8);                // 80022824 texture number
    lw(ctx, T5, V0, 0x500);                         // 80022828
    addiu(ctx, T6, T6, 1);                          // 8002282C
    slt(ctx, T7, T6, T5);                           // 80022830
    {
        const bool t = bne(ctx, T7, ZERO);          // 80022834
        addiu(ctx, T0, T0, 16);                     // 80022838
        PSX_BRANCH(t, 80022824, 0x8002283Cu);
    }
PSX_LABEL(8002283C):
    PSX_BLOCK(8002283C, 5);
    lw(ctx, S0, SP, 0x98);                          // 8002283C
    lw(ctx, S1, SP, 0x9C);                          // 80022840
    lw(ctx, RA, SP, 0xA0);                          // 80022844
    {
        const u32 t = jr(ctx, RA);                  // 80022848
        addiu(ctx, SP, SP, 0xA8);                   // 8002284C
        PSX_JUMP_TO(t);
    }
}

// Plain file: a0 = name; the first word := the file's address + 8; v0 =
// the file or 0. Frame 0xA0: the name buffer at sp+0x18, ra at sp+0x98.
PSX_GAME_ROUTINE(80022864, 0x58) {
    PSX_GAME_ENTRY(80022864) {
        PSX_RESUME_AT(80022890);
        PSX_RESUME_AT(800228A4);
        PSX_RESUME_AT(800228AC);
        PSX_RESUME_AT(800228B4);
        PSX_RESUME_DEFAULT(80022864);
    }
    PSX_BLOCK(80022864, 11);
    addiu(ctx, SP, SP, -0xA0);                      // 80022864
    sw(ctx, 0x80022868u, RA, SP, 0x98);             // 80022868
    move(ctx, A3, A0);                              // 8002286C the name
    lui(ctx, T0, hi_adj(kMeshNamePrefix));          // 80022870
    lw(ctx, A2, T0, lo16(kMeshNamePrefix));         // 80022874 data-name prefix
    lw(ctx, T0, T0, lo16(kMeshNameSuffix));         // 80022878 data-name suffix
    sw(ctx, 0x8002287Cu, T0, SP, 0x10);             // 8002287C
    lui(ctx, A1, hi_adj(kMeshNameFormat));          // 80022880
    addiu(ctx, A1, A1, lo16(kMeshNameFormat));      // 80022884 model_name_format
    jal(ctx, 0x80022888u);                          // 80022888 sprintf into the name buffer
    addiu(ctx, A0, SP, 0x18);                       // 8002288C
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(80022890):
    PSX_BLOCK(80022890, 5);
    addiu(ctx, A0, SP, 0x18);                       // 80022890
    move(ctx, A1, ZERO);                            // 80022894 a new heap block
    move(ctx, A2, ZERO);                            // 80022898
    jal(ctx, 0x8002289Cu);                          // 8002289C the whole file
    move(ctx, A3, ZERO);                            // 800228A0
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(800228A4):
    mesh_check::plain_file(ctx);                   // refused: v0 = 0
    PSX_BLOCK(800228A4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800228A4
        lw(ctx, RA, SP, 0x98);                      // 800228A8
        PSX_BRANCH(t, 800228B4, 0x800228ACu);
    }
PSX_LABEL(800228AC):
    PSX_BLOCK(800228AC, 2);
    addiu(ctx, T0, V0, 8);                          // 800228AC
    sw(ctx, 0x800228B0u, T0, V0, 0);                // 800228B0
PSX_LABEL(800228B4):
    PSX_BLOCK(800228B4, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800228B4
        addiu(ctx, SP, SP, 0xA0);                   // 800228B8
        PSX_JUMP_TO(t);
    }
}

// Part-record file: a0 = name, a1 = texture number; vertices at record +
// 0x6C, faces after them; v0 = the record or 0. Frame 0xA0: the name buffer at
// sp+0x18, s0 (texture) at sp+0x98, ra at sp+0x9C.
PSX_GAME_ROUTINE(800228BC, 0xA8) {
    PSX_GAME_ENTRY(800228BC) {
        PSX_RESUME_AT(800228F0);
        PSX_RESUME_AT(80022904);
        PSX_RESUME_AT(8002290C);
        PSX_RESUME_AT(80022934);
        PSX_RESUME_AT(8002294C);
        PSX_RESUME_DEFAULT(800228BC);
    }
    PSX_BLOCK(800228BC, 13);
    addiu(ctx, SP, SP, -0xA0);                      // 800228BC
    sw(ctx, 0x800228C0u, S0, SP, 0x98);             // 800228C0
    sw(ctx, 0x800228C4u, RA, SP, 0x9C);             // 800228C4
    move(ctx, S0, A1);                              // 800228C8
    move(ctx, A3, A0);                              // 800228CC the name
    lui(ctx, T0, hi_adj(kMeshNamePrefix));          // 800228D0
    lw(ctx, A2, T0, lo16(kMeshNamePrefix));         // 800228D4 data-name prefix
    lw(ctx, T0, T0, lo16(kMeshNameSuffix));         // 800228D8 data-name suffix
    sw(ctx, 0x800228DCu, T0, SP, 0x10);             // 800228DC
    lui(ctx, A1, hi_adj(kMeshNameFormat));          // 800228E0
    addiu(ctx, A1, A1, lo16(kMeshNameFormat));      // 800228E4 model_name_format
    jal(ctx, 0x800228E8u);                          // 800228E8 sprintf into the name buffer
    addiu(ctx, A0, SP, 0x18);                       // 800228EC
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(800228F0):
    PSX_BLOCK(800228F0, 5);
    addiu(ctx, A0, SP, 0x18);                       // 800228F0
    move(ctx, A1, ZERO);                            // 800228F4 a new heap block
    move(ctx, A2, ZERO);                            // 800228F8
    jal(ctx, 0x800228FCu);                          // 800228FC the whole file
    move(ctx, A3, ZERO);                            // 80022900
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(80022904):
    mesh_check::part_file(ctx);                    // refused: v0 = 0
    PSX_BLOCK(80022904, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80022904
        nop(ctx);                                   // 80022908
        PSX_BRANCH(t, 8002294C, 0x8002290Cu);
    }
PSX_LABEL(8002290C):
    PSX_BLOCK(8002290C, 10);
    lw(ctx, T1, V0, 0x48);                          // 8002290C vertex count
    addiu(ctx, T0, V0, 0x6C);                       // 80022910
    sw(ctx, 0x80022914u, T0, V0, 0x4C);             // 80022914 vertex address
    sll(ctx, T1, T1, 3);                            // 80022918
    addu(ctx, T0, T0, T1);                          // 8002291C
    sw(ctx, 0x80022920u, T0, V0, 0x44);             // 80022920 face address
    lw(ctx, T2, V0, 0x40);                          // 80022924 face count
    nop(ctx);                                       // 80022928
    {
        const bool t = blez(ctx, T2);               // 8002292C
        move(ctx, T3, ZERO);                        // 80022930
        PSX_BRANCH(t, 8002294C, 0x80022934u);
    }
PSX_LABEL(80022934):
    PSX_BLOCK(80022934, 6);
    sb(ctx, 0x80022934u, S0, T0, 8);                // 80022934 texture number
    lw(ctx, T2, V0, 0x40);                          // 80022938
    addiu(ctx, T3, T3, 1);                          // 8002293C
    slt(ctx, T4, T3, T2);                           // 80022940
    {
        const bool t = bne(ctx, T4, ZERO);          // 80022944
        addiu(ctx, T0, T0, 16);                     // 80022948
        PSX_BRANCH(t, 80022934, 0x8002294Cu);
    }
PSX_LABEL(8002294C):
    PSX_BLOCK(8002294C, 4);
    lw(ctx, RA, SP, 0x9C);                          // 8002294C
    lw(ctx, S0, SP, 0x98);                          // 80022950
    {
        const u32 t = jr(ctx, RA);                  // 80022954
        addiu(ctx, SP, SP, 0xA0);                   // 80022958
        PSX_JUMP_TO(t);
    }
}

// Texture number of a part record's faces: a0 = record, a1 = texture number.
// The count is read again before every comparison; its low 8 bits are stored.
PSX_GAME_ROUTINE(80022964, 0x44) {
    PSX_GAME_ENTRY(80022964) {
        PSX_RESUME_AT(80022978);
        PSX_RESUME_AT(80022990);
        PSX_RESUME_DEFAULT(80022964);
    }
    PSX_BLOCK(80022964, 5);
    lw(ctx, T1, A0, 68);                            // 80022964 first face
    lw(ctx, T0, A0, 64);                            // 80022968 face count
    nop(ctx);                                       // 8002296C
    {
        const bool t = blez(ctx, T0);               // 80022970
        move(ctx, T2, ZERO);                        // 80022974
        PSX_BRANCH(t, 80022990, 0x80022978u);
    }
PSX_LABEL(80022978):
    PSX_BLOCK(80022978, 6);
    sb(ctx, 0x80022978u, A1, T1, 8);                // 80022978 texture number
    lw(ctx, T0, A0, 64);                            // 8002297C
    addiu(ctx, T2, T2, 1);                          // 80022980
    slt(ctx, T3, T2, T0);                           // 80022984
    {
        const bool t = bne(ctx, T3, ZERO);          // 80022988
        addiu(ctx, T1, T1, 16);                     // 8002298C
        PSX_BRANCH(t, 80022978, 0x80022990u);
    }
PSX_LABEL(80022990):
    PSX_BLOCK(80022990, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80022990
        nop(ctx);                                   // 80022994
        PSX_JUMP_TO(t);
    }
}

// Texture number of a jointed model's faces: a0 = model, a1 = texture number.
// The count is read again before every comparison; its low 8 bits are stored.
PSX_GAME_ROUTINE(800229A8, 0x44) {
    PSX_GAME_ENTRY(800229A8) {
        PSX_RESUME_AT(800229BC);
        PSX_RESUME_AT(800229D4);
        PSX_RESUME_DEFAULT(800229A8);
    }
    PSX_BLOCK(800229A8, 5);
    lw(ctx, T1, A0, 1284);                          // 800229A8 first face
    lw(ctx, T0, A0, 1280);                          // 800229AC face count
    nop(ctx);                                       // 800229B0
    {
        const bool t = blez(ctx, T0);               // 800229B4
        move(ctx, T2, ZERO);                        // 800229B8
        PSX_BRANCH(t, 800229D4, 0x800229BCu);
    }
PSX_LABEL(800229BC):
    PSX_BLOCK(800229BC, 6);
    sb(ctx, 0x800229BCu, A1, T1, 8);                // 800229BC texture number
    lw(ctx, T0, A0, 1280);                          // 800229C0
    addiu(ctx, T2, T2, 1);                          // 800229C4
    slt(ctx, T3, T2, T0);                           // 800229C8
    {
        const bool t = bne(ctx, T3, ZERO);          // 800229CC
        addiu(ctx, T1, T1, 16);                     // 800229D0
        PSX_BRANCH(t, 800229BC, 0x800229D4u);
    }
PSX_LABEL(800229D4):
    PSX_BLOCK(800229D4, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800229D4
        nop(ctx);                                   // 800229D8
        PSX_JUMP_TO(t);
    }
}

// Texture number of a face list's faces: a0 = list, a1 = texture number.
// The count is read again before every comparison; its low 8 bits are stored.
PSX_GAME_ROUTINE(800229EC, 0x44) {
    PSX_GAME_ENTRY(800229EC) {
        PSX_RESUME_AT(80022A00);
        PSX_RESUME_AT(80022A18);
        PSX_RESUME_DEFAULT(800229EC);
    }
    PSX_BLOCK(800229EC, 5);
    lw(ctx, T1, A0, 4);                             // 800229EC first face
    lw(ctx, T0, A0, 0);                             // 800229F0 face count
    nop(ctx);                                       // 800229F4
    {
        const bool t = blez(ctx, T0);               // 800229F8
        move(ctx, T2, ZERO);                        // 800229FC
        PSX_BRANCH(t, 80022A18, 0x80022A00u);
    }
PSX_LABEL(80022A00):
    PSX_BLOCK(80022A00, 6);
    sb(ctx, 0x80022A00u, A1, T1, 8);                // 80022A00 texture number
    lw(ctx, T0, A0, 0);                             // 80022A04
    addiu(ctx, T2, T2, 1);                          // 80022A08
    slt(ctx, T3, T2, T0);                           // 80022A0C
    {
        const bool t = bne(ctx, T3, ZERO);          // 80022A10
        addiu(ctx, T1, T1, 16);                     // 80022A14
        PSX_BRANCH(t, 80022A00, 0x80022A18u);
    }
PSX_LABEL(80022A18):
    PSX_BLOCK(80022A18, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80022A18
        nop(ctx);                                   // 80022A1C
        PSX_JUMP_TO(t);
    }
}

// Part-bank slot lookup: a0 = bank, a1 = slot; v0 = its record or 0.
PSX_GAME_ROUTINE(80022A30, 0x24) {
    PSX_GAME_ENTRY(80022A30) {
        PSX_RESUME_AT(80022A48);
        PSX_RESUME_AT(80022A4C);
        PSX_RESUME_DEFAULT(80022A30);
    }
    PSX_BLOCK(80022A30, 6);
    sll<kLoadWalk>(ctx, T0, A1, 2);                 // 80022A30
    addu(ctx, T0, A0, T0);                          // 80022A34
    // the slot word; none for a bank of 0 or -1 or a slot outside 0-63 (v0 = 0)
    mesh_check::slot_word(ctx, V0, T0);             // 80022A38
    nop<kLoadWalk>(ctx);                            // 80022A3C
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO); // 80022A40 empty slot
        nop(ctx);                                   // 80022A44
        PSX_BRANCH(t, 80022A4C, 0x80022A48u);
    }
PSX_LABEL(80022A48):
    PSX_BLOCK(80022A48, 1);
    addu(ctx, V0, A0, V0);                          // 80022A48 bank + offset
PSX_LABEL(80022A4C):
    PSX_BLOCK(80022A4C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80022A4C
        nop(ctx);                                   // 80022A50
        PSX_JUMP_TO(t);
    }
}

// Part bank: a0 = name, a1 = texture number, a2 = destination; every
// non-empty slot's record fixed up; v0 = the bank or 0. Frame 0xA8: the name
// buffer at sp+0x18, s0 (texture) at sp+0x98, s1 (destination) at sp+0x9C, ra
// at sp+0xA0.
PSX_GAME_ROUTINE(80022A54, 0xE0) {
    PSX_GAME_ENTRY(80022A54) {
        PSX_RESUME_AT(80022A90);
        PSX_RESUME_AT(80022AA4);
        PSX_RESUME_AT(80022AAC);
        PSX_RESUME_AT(80022AB0);
        PSX_RESUME_AT(80022AC0);
        PSX_RESUME_AT(80022AE8);
        PSX_RESUME_AT(80022B00);
        PSX_RESUME_AT(80022B0C);
        PSX_RESUME_DEFAULT(80022A54);
    }
    PSX_BLOCK(80022A54, 15);
    addiu(ctx, SP, SP, -0xA8);                      // 80022A54
    sw(ctx, 0x80022A58u, S0, SP, 0x98);             // 80022A58
    sw(ctx, 0x80022A5Cu, S1, SP, 0x9C);             // 80022A5C
    sw(ctx, 0x80022A60u, RA, SP, 0xA0);             // 80022A60
    move(ctx, S0, A1);                              // 80022A64
    move(ctx, S1, A2);                              // 80022A68
    move(ctx, A3, A0);                              // 80022A6C the name
    lui(ctx, T0, hi_adj(kMeshNamePrefix));          // 80022A70
    lw(ctx, A2, T0, lo16(kMeshNamePrefix));         // 80022A74 data-name prefix
    lw(ctx, T0, T0, lo16(kMeshNameSuffix));         // 80022A78 data-name suffix
    sw(ctx, 0x80022A7Cu, T0, SP, 0x10);             // 80022A7C
    lui(ctx, A1, hi_adj(kMeshNameFormat));          // 80022A80
    addiu(ctx, A1, A1, lo16(kMeshNameFormat));      // 80022A84 model_name_format
    jal(ctx, 0x80022A88u);                          // 80022A88 sprintf into the name buffer
    addiu(ctx, A0, SP, 0x18);                       // 80022A8C
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(80022A90):
    PSX_BLOCK(80022A90, 5);
    addiu(ctx, A0, SP, 0x18);                       // 80022A90
    move(ctx, A1, S1);                              // 80022A94 destination
    move(ctx, A2, ZERO);                            // 80022A98
    jal(ctx, 0x80022A9Cu);                          // 80022A9C the whole file
    move(ctx, A3, ZERO);                            // 80022AA0
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(80022AA4):
    mesh_check::part_bank(ctx);                    // refused: v0 = 0
    PSX_BLOCK(80022AA4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80022AA4 slot 0
        addiu(ctx, T0, V0, 0x1000);                 // 80022AA8
        PSX_BRANCH(t, 80022B0C, 0x80022AACu);
    }
PSX_LABEL(80022AAC):
    PSX_BLOCK(80022AAC, 1);
    addiu(ctx, T1, V0, 0x1100);                     // 80022AAC
PSX_LABEL(80022AB0):
    PSX_BLOCK(80022AB0, 4);
    lw(ctx, T2, T0, 0);                             // 80022AB0 offset
    nop(ctx);                                       // 80022AB4
    {
        const bool t = beq(ctx, T2, ZERO);          // 80022AB8 empty slot
        addu(ctx, T2, V0, T2);                      // 80022ABC
        PSX_BRANCH(t, 80022B00, 0x80022AC0u);
    }
PSX_LABEL(80022AC0):
    PSX_BLOCK(80022AC0, 10);
    lw(ctx, T3, T2, 0x48);                          // 80022AC0 vertex count
    addiu(ctx, T4, T2, 0x6C);                       // 80022AC4
    sw(ctx, 0x80022AC8u, T4, T2, 0x4C);             // 80022AC8 vertex address
    sll(ctx, T3, T3, 3);                            // 80022ACC
    addu(ctx, T4, T4, T3);                          // 80022AD0
    sw(ctx, 0x80022AD4u, T4, T2, 0x44);             // 80022AD4 face address
    lw(ctx, T5, T2, 0x40);                          // 80022AD8 face count
    nop(ctx);                                       // 80022ADC
    {
        const bool t = blez(ctx, T5);               // 80022AE0
        move(ctx, T6, ZERO);                        // 80022AE4
        PSX_BRANCH(t, 80022B00, 0x80022AE8u);
    }
PSX_LABEL(80022AE8):
    PSX_BLOCK(80022AE8, 6);
    sb(ctx, 0x80022AE8u, S0, T4, 8);                // 80022AE8 texture number
    lw(ctx, T5, T2, 0x40);                          // 80022AEC
    addiu(ctx, T6, T6, 1);                          // 80022AF0
    slt(ctx, T7, T6, T5);                           // 80022AF4
    {
        const bool t = bne(ctx, T7, ZERO);          // 80022AF8
        addiu(ctx, T4, T4, 16);                     // 80022AFC
        PSX_BRANCH(t, 80022AE8, 0x80022B00u);
    }
PSX_LABEL(80022B00):
    PSX_BLOCK(80022B00, 3);
    addiu(ctx, T0, T0, 4);                          // 80022B00
    {
        const bool t = bne(ctx, T0, T1);            // 80022B04
        nop(ctx);                                   // 80022B08
        PSX_BRANCH(t, 80022AB0, 0x80022B0Cu);
    }
PSX_LABEL(80022B0C):
    PSX_BLOCK(80022B0C, 5);
    lw(ctx, S0, SP, 0x98);                          // 80022B0C
    lw(ctx, S1, SP, 0x9C);                          // 80022B10
    lw(ctx, RA, SP, 0xA0);                          // 80022B14
    {
        const u32 t = jr(ctx, RA);                  // 80022B18
        addiu(ctx, SP, SP, 0xA8);                   // 80022B1C
        PSX_JUMP_TO(t);
    }
}
