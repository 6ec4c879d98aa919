// The data-file loaders of the slot tables and the scene mesh: a slot table of
// jointed models (0x8002409C) and of data blocks (0x8002417C), their two
// slot lookups (0x80024158, 0x80024210), and the scene mesh loader
// (0x80024234, running on into 0x80024288 and leaving through 0x800242E0),
// which points each part record at its vertices and faces. Names come from
// model_name_format with the data-name prefix, the name and the suffix. A load
// that fails (0 or -1) or a file whose records, arrays or slot blocks reach
// past the loaded length is refused: nothing is written into it and the
// loader returns 0. The lookups return 0 for a table of 0 or -1 and for a
// slot outside 0-63.
#include "game_dispatch.h"
#include "game/mesh/mesh_records.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Slot table of jointed models: a0 = name, a1 = destination (0: a heap
// block); each non-empty slot's groups and faces pointed at its arrays; v0 =
// the file or 0. Frame 0xA0: the name buffer at sp+0x18, s0 at sp+0x98, ra at
// sp+0x9C.
PSX_GAME_ROUTINE(8002409C, 0xBC) {
    PSX_GAME_ENTRY(8002409C) {
        PSX_RESUME_AT(800240D0);
        PSX_RESUME_AT(800240E4);
        PSX_RESUME_AT(800240EC);
        PSX_RESUME_AT(800240F0);
        PSX_RESUME_AT(80024100);
        PSX_RESUME_AT(8002410C);
        PSX_RESUME_AT(80024128);
        PSX_RESUME_AT(8002412C);
        PSX_RESUME_AT(80024138);
        PSX_RESUME_DEFAULT(8002409C);
    }
    PSX_BLOCK(8002409C, 13);
    addiu(ctx, SP, SP, -0xA0);                      // 8002409C
    sw(ctx, 0x800240A0u, S0, SP, 0x98);             // 800240A0
    sw(ctx, 0x800240A4u, RA, SP, 0x9C);             // 800240A4
    move(ctx, S0, A1);                              // 800240A8 destination
    move(ctx, A3, A0);                              // 800240AC the name
    lui(ctx, T0, hi_adj(kMeshNamePrefix));          // 800240B0
    lw(ctx, A2, T0, lo16(kMeshNamePrefix));         // 800240B4 data-name prefix
    lw(ctx, T0, T0, lo16(kMeshNameSuffix));         // 800240B8 data-name suffix
    sw(ctx, 0x800240BCu, T0, SP, 0x10);             // 800240BC
    lui(ctx, A1, hi_adj(kMeshNameFormat));          // 800240C0
    addiu(ctx, A1, A1, lo16(kMeshNameFormat));      // 800240C4 model_name_format
    jal(ctx, 0x800240C8u);                          // 800240C8 sprintf into the name buffer
    addiu(ctx, A0, SP, 0x18);                       // 800240CC
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(800240D0):
    PSX_BLOCK(800240D0, 5);
    addiu(ctx, A0, SP, 0x18);                       // 800240D0
    move(ctx, A1, S0);                              // 800240D4 destination
    move(ctx, A2, ZERO);                            // 800240D8
    jal(ctx, 0x800240DCu);                          // 800240DC the whole file
    move(ctx, A3, ZERO);                            // 800240E0
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(800240E4):
    mesh_check::jointed_slots(ctx);                // refused: v0 = 0
    PSX_BLOCK(800240E4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800240E4 slot 0
        addiu(ctx, T0, V0, 0x1000);                 // 800240E8
        PSX_BRANCH(t, 80024138, 0x800240ECu);
    }
PSX_LABEL(800240EC):
    PSX_BLOCK(800240EC, 1);
    addiu(ctx, T1, V0, 0x1100);                     // 800240EC
PSX_LABEL(800240F0):
    PSX_BLOCK(800240F0, 4);
    lw(ctx, T2, T0, 0);                             // 800240F0 offset
    nop(ctx);                                       // 800240F4
    {
        const bool t = beq(ctx, T2, ZERO);          // 800240F8 empty slot
        addu(ctx, T2, V0, T2);                      // 800240FC
        PSX_BRANCH(t, 8002412C, 0x80024100u);
    }
PSX_LABEL(80024100):
    PSX_BLOCK(80024100, 3);
    addiu(ctx, T3, T2, 0x518);                      // 80024100 the first vertex
    addiu(ctx, T4, T2, 0x410);                      // 80024104 group 0
    addiu(ctx, T5, T2, 0x500);                      // 80024108
PSX_LABEL(8002410C):
    PSX_BLOCK(8002410C, 7);
    lw(ctx, T6, T4, 0);                             // 8002410C vertex count
    sw(ctx, 0x80024110u, T3, T4, 4);                // 80024110 its vertex address
    sll(ctx, T6, T6, 3);                            // 80024114
    addu(ctx, T3, T3, T6);                          // 80024118
    addiu(ctx, T4, T4, 12);                         // 8002411C
    {
        const bool t = bne(ctx, T4, T5);            // 80024120
        nop(ctx);                                   // 80024124
        PSX_BRANCH(t, 8002410C, 0x80024128u);
    }
PSX_LABEL(80024128):
    PSX_BLOCK(80024128, 1);
    sw(ctx, 0x80024128u, T3, T2, 0x504);            // 80024128 face address
PSX_LABEL(8002412C):
    PSX_BLOCK(8002412C, 3);
    addiu(ctx, T0, T0, 4);                          // 8002412C
    {
        const bool t = bne(ctx, T0, T1);            // 80024130
        nop(ctx);                                   // 80024134
        PSX_BRANCH(t, 800240F0, 0x80024138u);
    }
PSX_LABEL(80024138):
    PSX_BLOCK(80024138, 4);
    lw(ctx, S0, SP, 0x98);                          // 80024138
    lw(ctx, RA, SP, 0x9C);                          // 8002413C
    {
        const u32 t = jr(ctx, RA);                  // 80024140
        addiu(ctx, SP, SP, 0xA0);                   // 80024144
        PSX_JUMP_TO(t);
    }
}

// Slot lookup: a0 = slot table, a1 = slot; v0 = its block or 0.
PSX_GAME_ROUTINE(80024158, 0x24) {
    PSX_GAME_ENTRY(80024158) {
        PSX_RESUME_AT(80024170);
        PSX_RESUME_AT(80024174);
        PSX_RESUME_DEFAULT(80024158);
    }
    PSX_BLOCK(80024158, 6);
    sll(ctx, T0, A1, 2);                            // 80024158
    addu(ctx, T0, A0, T0);                          // 8002415C
    // the slot word; none for a bank of 0 or -1 or a slot outside 0-63 (v0 = 0)
    mesh_check::slot_word(ctx, V0, T0);             // 80024160
    nop(ctx);                                       // 80024164
    {
        const bool t = beq(ctx, V0, ZERO);          // 80024168 empty slot
        nop(ctx);                                   // 8002416C
        PSX_BRANCH(t, 80024174, 0x80024170u);
    }
PSX_LABEL(80024170):
    PSX_BLOCK(80024170, 1);
    addu(ctx, V0, A0, V0);                          // 80024170 bank + offset
PSX_LABEL(80024174):
    PSX_BLOCK(80024174, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80024174
        nop(ctx);                                   // 80024178
        PSX_JUMP_TO(t);
    }
}

// Slot table of data blocks: a0 = name, a1 = destination; each non-empty
// slot's first word := its block + 8; v0 = the file or 0. Frame as above.
PSX_GAME_ROUTINE(8002417C, 0x94) {
    PSX_GAME_ENTRY(8002417C) {
        PSX_RESUME_AT(800241B0);
        PSX_RESUME_AT(800241C4);
        PSX_RESUME_AT(800241CC);
        PSX_RESUME_AT(800241D0);
        PSX_RESUME_AT(800241E0);
        PSX_RESUME_AT(800241E8);
        PSX_RESUME_AT(800241F4);
        PSX_RESUME_DEFAULT(8002417C);
    }
    PSX_BLOCK(8002417C, 13);
    addiu(ctx, SP, SP, -0xA0);                      // 8002417C
    sw(ctx, 0x80024180u, S0, SP, 0x98);             // 80024180
    sw(ctx, 0x80024184u, RA, SP, 0x9C);             // 80024184
    move(ctx, S0, A1);                              // 80024188 destination
    move(ctx, A3, A0);                              // 8002418C the name
    lui(ctx, T0, hi_adj(kMeshNamePrefix));          // 80024190
    lw(ctx, A2, T0, lo16(kMeshNamePrefix));         // 80024194 data-name prefix
    lw(ctx, T0, T0, lo16(kMeshNameSuffix));         // 80024198 data-name suffix
    sw(ctx, 0x8002419Cu, T0, SP, 0x10);             // 8002419C
    lui(ctx, A1, hi_adj(kMeshNameFormat));          // 800241A0
    addiu(ctx, A1, A1, lo16(kMeshNameFormat));      // 800241A4 model_name_format
    jal(ctx, 0x800241A8u);                          // 800241A8 sprintf into the name buffer
    addiu(ctx, A0, SP, 0x18);                       // 800241AC
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(800241B0):
    PSX_BLOCK(800241B0, 5);
    addiu(ctx, A0, SP, 0x18);                       // 800241B0
    move(ctx, A1, S0);                              // 800241B4 destination
    move(ctx, A2, ZERO);                            // 800241B8
    jal(ctx, 0x800241BCu);                          // 800241BC the whole file
    move(ctx, A3, ZERO);                            // 800241C0
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(800241C4):
    mesh_check::data_slots(ctx);                   // refused: v0 = 0
    PSX_BLOCK(800241C4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800241C4 slot 0
        addiu(ctx, T0, V0, 0x1000);                 // 800241C8
        PSX_BRANCH(t, 800241F4, 0x800241CCu);
    }
PSX_LABEL(800241CC):
    PSX_BLOCK(800241CC, 1);
    addiu(ctx, T1, V0, 0x1100);                     // 800241CC
PSX_LABEL(800241D0):
    PSX_BLOCK(800241D0, 4);
    lw(ctx, T2, T0, 0);                             // 800241D0 offset
    nop(ctx);                                       // 800241D4
    {
        const bool t = beq(ctx, T2, ZERO);          // 800241D8 empty slot
        addu(ctx, T2, V0, T2);                      // 800241DC
        PSX_BRANCH(t, 800241E8, 0x800241E0u);
    }
PSX_LABEL(800241E0):
    PSX_BLOCK(800241E0, 2);
    addiu(ctx, T3, T2, 8);                          // 800241E0
    sw(ctx, 0x800241E4u, T3, T2, 0);                // 800241E4 its data address
PSX_LABEL(800241E8):
    PSX_BLOCK(800241E8, 3);
    addiu(ctx, T0, T0, 4);                          // 800241E8
    {
        const bool t = bne(ctx, T0, T1);            // 800241EC
        nop(ctx);                                   // 800241F0
        PSX_BRANCH(t, 800241D0, 0x800241F4u);
    }
PSX_LABEL(800241F4):
    PSX_BLOCK(800241F4, 4);
    lw(ctx, S0, SP, 0x98);                          // 800241F4
    lw(ctx, RA, SP, 0x9C);                          // 800241F8
    {
        const u32 t = jr(ctx, RA);                  // 800241FC
        addiu(ctx, SP, SP, 0xA0);                   // 80024200
        PSX_JUMP_TO(t);
    }
}

// Slot lookup, the second copy: as 0x80024158.
PSX_GAME_ROUTINE(80024210, 0x24) {
    PSX_GAME_ENTRY(80024210) {
        PSX_RESUME_AT(80024228);
        PSX_RESUME_AT(8002422C);
        PSX_RESUME_DEFAULT(80024210);
    }
    PSX_BLOCK(80024210, 6);
    sll(ctx, T0, A1, 2);                            // 80024210
    addu(ctx, T0, A0, T0);                          // 80024214
    // the slot word; none for a bank of 0 or -1 or a slot outside 0-63 (v0 = 0)
    mesh_check::slot_word(ctx, V0, T0);             // 80024218
    nop(ctx);                                       // 8002421C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80024220 empty slot
        nop(ctx);                                   // 80024224
        PSX_BRANCH(t, 8002422C, 0x80024228u);
    }
PSX_LABEL(80024228):
    PSX_BLOCK(80024228, 1);
    addu(ctx, V0, A0, V0);                          // 80024228 bank + offset
PSX_LABEL(8002422C):
    PSX_BLOCK(8002422C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8002422C
        nop(ctx);                                   // 80024230
        PSX_JUMP_TO(t);
    }
}

// Scene mesh: a0 = name; the file into a new heap block; v0 = the file or 0.
// Frame 0x128: the name buffer at sp+0x18, ra at sp+0x120. With a file: v1 =
// its part count, a0 = its first record (written to its first word), on into
// 0x80024288.
PSX_GAME_ROUTINE(80024234, 0x54) {
    PSX_GAME_ENTRY(80024234) {
        PSX_RESUME_AT(80024260);
        PSX_RESUME_AT(80024274);
        PSX_RESUME_AT(8002427C);
        PSX_RESUME_DEFAULT(80024234);
    }
    PSX_BLOCK(80024234, 11);
    addiu(ctx, SP, SP, -0x128);                     // 80024234
    sw(ctx, 0x80024238u, RA, SP, 0x120);            // 80024238
    move(ctx, A3, A0);                              // 8002423C the name
    lui(ctx, T0, hi_adj(kMeshNamePrefix));          // 80024240
    lw(ctx, A2, T0, lo16(kMeshNamePrefix));         // 80024244 data-name prefix
    lw(ctx, T0, T0, lo16(kMeshNameSuffix));         // 80024248 data-name suffix
    sw(ctx, 0x8002424Cu, T0, SP, 0x10);             // 8002424C
    lui(ctx, A1, hi_adj(kMeshNameFormat));          // 80024250
    addiu(ctx, A1, A1, lo16(kMeshNameFormat));      // 80024254 model_name_format
    jal(ctx, 0x80024258u);                          // 80024258 sprintf into the name buffer
    addiu(ctx, A0, SP, 0x18);                       // 8002425C
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(80024260):
    PSX_BLOCK(80024260, 5);
    addiu(ctx, A0, SP, 0x18);                       // 80024260
    move(ctx, A1, ZERO);                            // 80024264 a new heap block
    move(ctx, A2, ZERO);                            // 80024268
    jal(ctx, 0x8002426Cu);                          // 8002426C the whole file
    move(ctx, A3, ZERO);                            // 80024270
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(80024274):
    mesh_check::scene_mesh(ctx);                   // refused: v0 = 0
    PSX_BLOCK(80024274, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80024274 no file: return 0
        nop(ctx);                                   // 80024278
        PSX_BRANCH_OUT(t, 0x800242E0u, 0x8002427Cu);
    }
PSX_LABEL(8002427C):
    PSX_BLOCK(8002427C, 3);
    lw(ctx, V1, V0, 4);                             // 8002427C part count
    addiu(ctx, A0, V0, 0x20C);                      // 80024280
    sw(ctx, 0x80024284u, A0, V0, 0);                // 80024284 the first record
    PSX_FALLTHROUGH_GAME(80024288);
}

// The scene mesh's parts: v0 = file, v1 = part count, a0 = running address,
// from just past the last record; each record's vertices, then its faces.
PSX_GAME_ROUTINE(80024288, 0x58) {
    PSX_GAME_ENTRY(80024288) {
        PSX_RESUME_AT(800242A0);
        PSX_RESUME_AT(800242A4);
        PSX_RESUME_AT(800242D8);
        PSX_RESUME_DEFAULT(80024288);
    }
    PSX_BLOCK(80024288, 6);
    addiu(ctx, T0, ZERO, 108);                      // 80024288
    mult(ctx, V1, T0);                              // 8002428C
    mflo(ctx, T0);                                  // 80024290
    addu(ctx, A0, A0, T0);                          // 80024294 past the records
    {
        const bool t = blez(ctx, V1);               // 80024298 no parts
        addiu(ctx, T2, V0, 0x20C);                  // 8002429C
        PSX_BRANCH_OUT(t, 0x800242E0u, 0x800242A0u);
    }
PSX_LABEL(800242A0):
    PSX_BLOCK(800242A0, 1);
    move(ctx, T3, ZERO);                            // 800242A0
PSX_LABEL(800242A4):
    PSX_BLOCK(800242A4, 13);
    lw(ctx, T4, T2, 0x48);                          // 800242A4 vertex count
    sw(ctx, 0x800242A8u, A0, T2, 0x4C);             // 800242A8 vertex address
    sll(ctx, T4, T4, 3);                            // 800242AC
    addu(ctx, A0, A0, T4);                          // 800242B0
    lw(ctx, T5, T2, 0x40);                          // 800242B4 face count
    sw(ctx, 0x800242B8u, A0, T2, 0x44);             // 800242B8 face address
    sll(ctx, T5, T5, 4);                            // 800242BC
    addu(ctx, A0, A0, T5);                          // 800242C0
    lw(ctx, T6, V0, 4);                             // 800242C4 the count, read again
    addiu(ctx, T3, T3, 1);                          // 800242C8
    slt(ctx, T6, T3, T6);                           // 800242CC
    {
        const bool t = bne(ctx, T6, ZERO);          // 800242D0
        addiu(ctx, T2, T2, 108);                    // 800242D4
        PSX_BRANCH(t, 800242A4, 0x800242D8u);
    }
PSX_LABEL(800242D8):
    PSX_BLOCK(800242D8, 2);
    j(ctx);                                         // 800242D8
    nop(ctx);                                       // 800242DC
    PSX_JUMP_TO(0x800242E0u);
}

// The scene mesh loader's epilogue: v0 = the file or 0.
PSX_GAME_ROUTINE(800242E0, 0x10) {
    PSX_GAME_ENTRY(800242E0) { PSX_RESUME_DEFAULT(800242E0); }
    PSX_BLOCK(800242E0, 4);
    lw(ctx, RA, SP, 0x120);                         // 800242E0
    nop(ctx);                                       // 800242E4
    {
        const u32 t = jr(ctx, RA);                  // 800242E8
        addiu(ctx, SP, SP, 0x128);                  // 800242EC
        PSX_JUMP_TO(t);
    }
}
