// The stage mesh and image load: 0x8001B664 takes the current mesh and runs
// on into 0x8001B668, which releases it, loads the mesh of the current stage
// (its name from the stage word's text), places it against the fixed matrix
// and loads the stage's 256-colour images as textures 2, 3, 4 (only while
// the hold word is set) and 1, moving the loading display's target 40, 70,
// 100 and switching it off before the last image. A stage number outside the
// stage word table is taken as its first or last entry.
#include "game_dispatch.h"
#include "game/loop/loop_words.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
// v0 := 4 x the stage number in v0 held to the table's 34 entries.
void stage_word_offset(CPUState* c) {
    const s32 n = (s32)c->gpr[V0];
    set(c, V0, 4u * (u32)(n < 0 ? 0 : n >= kLpStageCount ? kLpStageCount - 1 : n));
    psx_cyc_step(c, bit(V0));
}
}  // namespace

// The entry: a0 = the mesh pointer (gp+0x2B0); on into 0x8001B668.
PSX_GAME_ROUTINE(8001B664, 0x4) {
    PSX_GAME_ENTRY(8001B664) { PSX_RESUME_DEFAULT(8001B664); }
    PSX_BLOCK(8001B664, 1);
    lw(ctx, A0, GP, gp_off(kLpMesh));               // 8001B664
    PSX_FALLTHROUGH_GAME(8001B668);
}

// a0 = the mesh to release (0: none). Frame 0xA8: the stage text at
// sp+0x20..+0x9F, s0 at +0xA0 (the file-name buffer from step 3 on), ra at
// +0xA4, the fifth to seventh arguments at +0x10..+0x18.
PSX_GAME_ROUTINE(8001B668, 0x1E8) {
    PSX_GAME_ENTRY(8001B668) {
        PSX_RESUME_AT(8001B678);
        PSX_RESUME_AT(8001B680);
        PSX_RESUME_AT(8001B6A4);
        PSX_RESUME_AT(8001B6C4);
        PSX_RESUME_AT(8001B6CC);
        PSX_RESUME_AT(8001B6D8);
        PSX_RESUME_AT(8001B6E8);
        PSX_RESUME_AT(8001B714);
        PSX_RESUME_AT(8001B738);
        PSX_RESUME_AT(8001B74C);
        PSX_RESUME_AT(8001B750);
        PSX_RESUME_AT(8001B774);
        PSX_RESUME_AT(8001B798);
        PSX_RESUME_AT(8001B7AC);
        PSX_RESUME_AT(8001B7CC);
        PSX_RESUME_AT(8001B7F0);
        PSX_RESUME_AT(8001B818);
        PSX_RESUME_AT(8001B83C);
        PSX_RESUME_DEFAULT(8001B668);
    }
    PSX_BLOCK(8001B668, 4);
    addiu(ctx, SP, SP, -0xA8);                      // 8001B668
    sw(ctx, 0x8001B66Cu, S0, SP, 0xA0);                    // 8001B66C
    {
        const bool t = beq(ctx, A0, ZERO);          // 8001B670 no mesh to release
        sw(ctx, 0x8001B674u, RA, SP, 0xA4);                // 8001B674
        PSX_BRANCH(t, 8001B680, 0x8001B678u);
    }
PSX_LABEL(8001B678):
    PSX_BLOCK(8001B678, 2);
    jal(ctx, 0x8001B678u);                                 // 8001B678 heap block release
    nop(ctx);                                       // 8001B67C
    PSX_CALL(kLdFnFree);
PSX_LABEL(8001B680):
    PSX_BLOCK(8001B680, 9);
    lw(ctx, V0, GP, gp_off(kLpStage));              // 8001B680 stage number
    lui(ctx, A2, hi_adj(kLpStageWords));            // 8001B684
    stage_word_offset(ctx);                         // 8001B688 4n, n held to the table
    addu(ctx, A2, A2, V0);                          // 8001B68C
    lw(ctx, A2, A2, lo16(kLpStageWords));           // 8001B690 the stage word
    lui(ctx, A1, hi_adj(kLpFmtStage));              // 8001B694
    addiu(ctx, A1, A1, lo16(kLpFmtStage));          // 8001B698
    jal(ctx, 0x8001B69Cu);                                 // 8001B69C the stage text
    addiu(ctx, A0, SP, 0x20);                       // 8001B6A0
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B6A4):
    PSX_BLOCK(8001B6A4, 8);
    lui(ctx, S0, hi_adj(kLpNameBuf));               // 8001B6A4
    addiu(ctx, S0, S0, lo16(kLpNameBuf));           // 8001B6A8 the file-name buffer
    lui(ctx, A1, hi_adj(kLpFmtMesh));               // 8001B6AC
    addiu(ctx, A1, A1, lo16(kLpFmtMesh));           // 8001B6B0
    addiu(ctx, A2, SP, 0x20);                       // 8001B6B4
    nop(ctx);                                       // 8001B6B8
    jal(ctx, 0x8001B6BCu);                                 // 8001B6BC the mesh's base name
    move(ctx, A0, S0);                              // 8001B6C0
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B6C4):
    PSX_BLOCK(8001B6C4, 2);
    jal(ctx, 0x8001B6C4u);                                 // 8001B6C4 the stage mesh
    move(ctx, A0, S0);                              // 8001B6C8
    PSX_CALL(kLpFnLoadMesh);
PSX_LABEL(8001B6CC):
    PSX_BLOCK(8001B6CC, 3);
    sw(ctx, 0x8001B6CCu, V0, GP, gp_off(kLpMesh));         // 8001B6CC the mesh pointer, also 0
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001B6D0 no mesh: not placed
        move(ctx, A0, V0);                          // 8001B6D4
        PSX_BRANCH(t, 8001B6E8, 0x8001B6D8u);
    }
PSX_LABEL(8001B6D8):
    PSX_BLOCK(8001B6D8, 4);
    lui(ctx, A1, hi_adj(kLpFixedMatrix));           // 8001B6D8
    nop(ctx);                                       // 8001B6DC
    jal(ctx, 0x8001B6E0u);                                 // 8001B6E0 placed against the fixed matrix
    addiu(ctx, A1, A1, lo16(kLpFixedMatrix));       // 8001B6E4
    PSX_CALL(kLpFnPlace);
PSX_LABEL(8001B6E8):
    PSX_BLOCK(8001B6E8, 11);
    addiu(ctx, T0, ZERO, 40);                       // 8001B6E8
    sw(ctx, 0x8001B6ECu, T0, GP, gp_off(kLpLoadTarget));   // 8001B6EC target 40
    lw(ctx, V0, GP, gp_off(kLpGameState));          // 8001B6F0 the game-state record
    lui(ctx, A1, hi_adj(kLpFmtTex2));               // 8001B6F4
    addiu(ctx, A1, A1, lo16(kLpFmtTex2));           // 8001B6F8
    addiu(ctx, T0, V0, 0x11C);                      // 8001B6FC
    sw(ctx, 0x8001B700u, T0, SP, 0x10);                    // 8001B700 second name field
    addiu(ctx, A2, V0, 0x10C);                      // 8001B704 first name field
    addiu(ctx, A3, SP, 0x20);                       // 8001B708 the stage text
    jal(ctx, 0x8001B70Cu);                                 // 8001B70C texture 2's name
    move(ctx, A0, S0);                              // 8001B710
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B714):
    PSX_BLOCK(8001B714, 9);
    addiu(ctx, T0, ZERO, 2);                        // 8001B714
    sw(ctx, 0x8001B718u, T0, SP, 0x10);                    // 8001B718 texture 2
    sw(ctx, 0x8001B71Cu, T0, SP, 0x14);                    // 8001B71C palette 2
    sw(ctx, 0x8001B720u, ZERO, SP, 0x18);                  // 8001B720 load the file
    move(ctx, A0, ZERO);                            // 8001B724 256 colours
    move(ctx, A1, S0);                              // 8001B728
    addiu(ctx, A2, ZERO, 512);                      // 8001B72C
    jal(ctx, 0x8001B730u);                                 // 8001B730 image upload at (512, 0)
    move(ctx, A3, ZERO);                            // 8001B734
    PSX_CALL(kLpFnUpload);
PSX_LABEL(8001B738):
    PSX_BLOCK(8001B738, 5);
    lw(ctx, V0, GP, gp_off(kLpHold));               // 8001B738 hold word
    addiu(ctx, T0, ZERO, 70);                       // 8001B73C
    sw(ctx, 0x8001B740u, T0, GP, gp_off(kLpLoadTarget));   // 8001B740 target 70
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001B744
        addiu(ctx, T0, ZERO, 100);                  // 8001B748
        PSX_BRANCH(t, 8001B750, 0x8001B74Cu);
    }
PSX_LABEL(8001B74C):
    PSX_BLOCK(8001B74C, 1);
    sw(ctx, 0x8001B74Cu, T0, GP, gp_off(kLpLoadTarget));   // 8001B74C no hold: 100 at once
PSX_LABEL(8001B750):
    PSX_BLOCK(8001B750, 9);
    lw(ctx, V0, GP, gp_off(kLpGameState));          // 8001B750
    lui(ctx, A1, hi_adj(kLpFmtTex3));               // 8001B754
    addiu(ctx, A1, A1, lo16(kLpFmtTex3));           // 8001B758
    addiu(ctx, T0, V0, 0x11C);                      // 8001B75C
    sw(ctx, 0x8001B760u, T0, SP, 0x10);                    // 8001B760
    addiu(ctx, A2, V0, 0x10C);                      // 8001B764
    addiu(ctx, A3, SP, 0x20);                       // 8001B768
    jal(ctx, 0x8001B76Cu);                                 // 8001B76C texture 3's name
    move(ctx, A0, S0);                              // 8001B770
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B774):
    PSX_BLOCK(8001B774, 9);
    addiu(ctx, T0, ZERO, 3);                        // 8001B774
    sw(ctx, 0x8001B778u, T0, SP, 0x10);                    // 8001B778
    sw(ctx, 0x8001B77Cu, T0, SP, 0x14);                    // 8001B77C
    sw(ctx, 0x8001B780u, ZERO, SP, 0x18);                  // 8001B780
    move(ctx, A0, ZERO);                            // 8001B784
    move(ctx, A1, S0);                              // 8001B788
    addiu(ctx, A2, ZERO, 640);                      // 8001B78C
    jal(ctx, 0x8001B790u);                                 // 8001B790 image upload at (640, 0)
    move(ctx, A3, ZERO);                            // 8001B794
    PSX_CALL(kLpFnUpload);
PSX_LABEL(8001B798):
    PSX_BLOCK(8001B798, 5);
    lw(ctx, V0, GP, gp_off(kLpHold));               // 8001B798 hold word, read again
    addiu(ctx, T0, ZERO, 100);                      // 8001B79C
    sw(ctx, 0x8001B7A0u, T0, GP, gp_off(kLpLoadTarget));   // 8001B7A0 target 100
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001B7A4 no hold: no texture 4
        lw(ctx, V0, GP, gp_off(kLpGameState));      // 8001B7A8
        PSX_BRANCH(t, 8001B7F0, 0x8001B7ACu);
    }
PSX_LABEL(8001B7AC):
    PSX_BLOCK(8001B7AC, 8);
    lui(ctx, A1, hi_adj(kLpFmtTex4));               // 8001B7AC
    addiu(ctx, A1, A1, lo16(kLpFmtTex4));           // 8001B7B0
    addiu(ctx, T0, V0, 0x11C);                      // 8001B7B4
    sw(ctx, 0x8001B7B8u, T0, SP, 0x10);                    // 8001B7B8
    addiu(ctx, A2, V0, 0x10C);                      // 8001B7BC
    addiu(ctx, A3, SP, 0x20);                       // 8001B7C0
    jal(ctx, 0x8001B7C4u);                                 // 8001B7C4 texture 4's name
    move(ctx, A0, S0);                              // 8001B7C8
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B7CC):
    PSX_BLOCK(8001B7CC, 9);
    addiu(ctx, T0, ZERO, 4);                        // 8001B7CC
    sw(ctx, 0x8001B7D0u, T0, SP, 0x10);                    // 8001B7D0
    sw(ctx, 0x8001B7D4u, T0, SP, 0x14);                    // 8001B7D4
    sw(ctx, 0x8001B7D8u, ZERO, SP, 0x18);                  // 8001B7D8
    move(ctx, A0, ZERO);                            // 8001B7DC
    move(ctx, A1, S0);                              // 8001B7E0
    addiu(ctx, A2, ZERO, 768);                      // 8001B7E4
    jal(ctx, 0x8001B7E8u);                                 // 8001B7E8 image upload at (768, 0)
    move(ctx, A3, ZERO);                            // 8001B7EC
    PSX_CALL(kLpFnUpload);
PSX_LABEL(8001B7F0):
    PSX_BLOCK(8001B7F0, 10);
    sw(ctx, 0x8001B7F0u, ZERO, GP, gp_off(kLpLoadFlag));   // 8001B7F0 loading display off
    lw(ctx, V0, GP, gp_off(kLpGameState));          // 8001B7F4
    lui(ctx, A1, hi_adj(kLpFmtTex1));               // 8001B7F8
    addiu(ctx, A1, A1, lo16(kLpFmtTex1));           // 8001B7FC
    addiu(ctx, T0, V0, 0x11C);                      // 8001B800
    sw(ctx, 0x8001B804u, T0, SP, 0x10);                    // 8001B804
    addiu(ctx, A2, V0, 0x10C);                      // 8001B808
    addiu(ctx, A3, SP, 0x20);                       // 8001B80C
    jal(ctx, 0x8001B810u);                                 // 8001B810 texture 1's name
    move(ctx, A0, S0);                              // 8001B814
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B818):
    PSX_BLOCK(8001B818, 9);
    addiu(ctx, T0, ZERO, 1);                        // 8001B818
    sw(ctx, 0x8001B81Cu, T0, SP, 0x10);                    // 8001B81C
    sw(ctx, 0x8001B820u, T0, SP, 0x14);                    // 8001B820
    sw(ctx, 0x8001B824u, ZERO, SP, 0x18);                  // 8001B824
    move(ctx, A0, ZERO);                            // 8001B828
    move(ctx, A1, S0);                              // 8001B82C
    addiu(ctx, A2, ZERO, 384);                      // 8001B830
    jal(ctx, 0x8001B834u);                                 // 8001B834 image upload at (384, 0)
    move(ctx, A3, ZERO);                            // 8001B838
    PSX_CALL(kLpFnUpload);
PSX_LABEL(8001B83C):
    PSX_BLOCK(8001B83C, 4);
    lw(ctx, RA, SP, 0xA4);                          // 8001B83C
    lw(ctx, S0, SP, 0xA0);                          // 8001B840
    {
        const u32 t = jr(ctx, RA);                  // 8001B844
        addiu(ctx, SP, SP, 0xA8);                   // 8001B848
        PSX_JUMP_TO(t);
    }
}
