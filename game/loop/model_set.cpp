// The model set load (0x8001B850), once at start-up: the front-end data file
// into a heap block, the model set at 0x8003A8D8 with texture number 0, parts
// 0 to 6 given texture number 10 (part 6 looked up first, set last), and the
// 16-colour image of texture 7 at VRAM (512, 256). A model set that failed to
// load leaves its parts alone, and a part the set lacks gets no texture write.
#include "game_dispatch.h"
#include "game/loop/loop_words.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// No arguments. Frame 0x28: the fifth to seventh arguments at sp+0x10..+0x18,
// the part number at +0x1C, s0 at +0x20 (the file-name buffer), ra at +0x24.
PSX_GAME_ROUTINE(8001B850, 0x17C) {
    PSX_GAME_ENTRY(8001B850) {
        PSX_RESUME_AT(8001B880);
        PSX_RESUME_AT(8001B894);
        PSX_RESUME_AT(8001B8B0);
        PSX_RESUME_AT(8001B8BC);
        PSX_RESUME_AT(8001B8C4);
        PSX_RESUME_AT(8001B8CC);
        PSX_RESUME_AT(8001B8DC);
        PSX_RESUME_AT(8001B8E8);
        PSX_RESUME_AT(8001B8F0);
        PSX_RESUME_AT(8001B908);
        PSX_RESUME_AT(8001B918);
        PSX_RESUME_AT(8001B920);
        PSX_RESUME_AT(8001B93C);
        PSX_RESUME_AT(8001B960);
        PSX_RESUME_DEFAULT(8001B850);
    }
    PSX_BLOCK(8001B850, 12);
    addiu(ctx, SP, SP, -0x28);                      // 8001B850
    sw(ctx, 0x8001B854u, S0, SP, 0x20);                    // 8001B854
    sw(ctx, 0x8001B858u, RA, SP, 0x24);                    // 8001B858
    lui(ctx, S0, hi_adj(kLpNameBuf));               // 8001B85C
    addiu(ctx, S0, S0, lo16(kLpNameBuf));           // 8001B860 the file-name buffer
    lw(ctx, V0, GP, gp_off(kLpGameState));          // 8001B864 the game-state record
    lui(ctx, A1, hi_adj(kLpFmtFront));              // 8001B868
    addiu(ctx, A1, A1, lo16(kLpFmtFront));          // 8001B86C
    addiu(ctx, A2, V0, 0x10C);                      // 8001B870 first name field
    addiu(ctx, A3, V0, 0x11C);                      // 8001B874 second name field
    jal(ctx, 0x8001B878u);                                 // 8001B878 the front-end data file's name
    move(ctx, A0, S0);                              // 8001B87C
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B880):
    PSX_BLOCK(8001B880, 5);
    move(ctx, A0, S0);                              // 8001B880
    move(ctx, A1, ZERO);                            // 8001B884 a new heap block
    move(ctx, A2, ZERO);                            // 8001B888
    jal(ctx, 0x8001B88Cu);                                 // 8001B88C the whole file
    move(ctx, A3, ZERO);                            // 8001B890
    PSX_CALL(kMeshFnLoad);
PSX_LABEL(8001B894):
    PSX_BLOCK(8001B894, 7);
    sw(ctx, 0x8001B894u, V0, GP, gp_off(kLpFrontData));    // 8001B894 the front-end data block (or -1)
    lui(ctx, A0, hi_adj(kLpModelBase));             // 8001B898
    addiu(ctx, A0, A0, lo16(kLpModelBase));         // 8001B89C the model set's base name
    move(ctx, A1, ZERO);                            // 8001B8A0 texture number 0
    lui(ctx, A2, hi_adj(kLpModelSetAt));            // 8001B8A4
    jal(ctx, 0x8001B8A8u);                                 // 8001B8A8 the model set
    addiu(ctx, A2, A2, lo16(kLpModelSetAt));        // 8001B8AC at its fixed address
    PSX_CALL(kLpFnLoadSet);
PSX_LABEL(8001B8B0):
    PSX_BLOCK(8001B8B0, 3);
    sw(ctx, 0x8001B8B0u, V0, GP, gp_off(kLpModelSet));     // 8001B8B0 the model set pointer
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001B8B4 no model set: no parts to set
        move(ctx, A0, V0);                          // 8001B8B8
        PSX_BRANCH(t, 8001B920, 0x8001B8BCu);
    }
PSX_LABEL(8001B8BC):
    PSX_BLOCK(8001B8BC, 2);
    jal(ctx, 0x8001B8BCu);                                 // 8001B8BC part 6
    addiu(ctx, A1, ZERO, 6);                        // 8001B8C0
    PSX_CALL(kLpFnPartLookup);
PSX_LABEL(8001B8C4):
    PSX_BLOCK(8001B8C4, 2);
    sw(ctx, 0x8001B8C4u, V0, GP, gp_off(kLpPart6));        // 8001B8C4
    sw(ctx, 0x8001B8C8u, ZERO, SP, 0x1C);                  // 8001B8C8 part 0
PSX_LABEL(8001B8CC):
    PSX_BLOCK(8001B8CC, 4);
    lw(ctx, A0, GP, gp_off(kLpModelSet));           // 8001B8CC the pointer, read again
    lw(ctx, A1, SP, 0x1C);                          // 8001B8D0
    jal(ctx, 0x8001B8D4u);                                 // 8001B8D4 part n
    nop(ctx);                                       // 8001B8D8
    PSX_CALL(kLpFnPartLookup);
PSX_LABEL(8001B8DC):
    PSX_BLOCK(8001B8DC, 3);
    sw(ctx, 0x8001B8DCu, V0, GP, gp_off(kLpTexPart));      // 8001B8DC
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001B8E0 the set lacks it: nothing written
        move(ctx, A0, V0);                          // 8001B8E4
        PSX_BRANCH(t, 8001B8F0, 0x8001B8E8u);
    }
PSX_LABEL(8001B8E8):
    PSX_BLOCK(8001B8E8, 2);
    jal(ctx, 0x8001B8E8u);                                 // 8001B8E8 its faces: texture 10
    addiu(ctx, A1, ZERO, 10);                       // 8001B8EC
    PSX_CALL(kLpFnSetTex);
PSX_LABEL(8001B8F0):
    PSX_BLOCK(8001B8F0, 6);
    lw(ctx, T0, SP, 0x1C);                          // 8001B8F0
    nop(ctx);                                       // 8001B8F4
    addiu(ctx, T0, T0, 1);                          // 8001B8F8
    slti(ctx, T1, T0, 6);                           // 8001B8FC parts 0 to 5
    {
        const bool t = bne(ctx, T1, ZERO);          // 8001B900
        sw(ctx, 0x8001B904u, T0, SP, 0x1C);                // 8001B904
        PSX_BRANCH(t, 8001B8CC, 0x8001B908u);
    }
PSX_LABEL(8001B908):
    PSX_BLOCK(8001B908, 4);
    lw(ctx, A0, GP, gp_off(kLpPart6));              // 8001B908 part 6, last
    nop(ctx);                                       // 8001B90C
    {
        const bool t = beq(ctx, A0, ZERO);          // 8001B910
        nop(ctx);                                   // 8001B914
        PSX_BRANCH(t, 8001B920, 0x8001B918u);
    }
PSX_LABEL(8001B918):
    PSX_BLOCK(8001B918, 2);
    jal(ctx, 0x8001B918u);                                 // 8001B918
    addiu(ctx, A1, ZERO, 10);                       // 8001B91C
    PSX_CALL(kLpFnSetTex);
PSX_LABEL(8001B920):
    PSX_BLOCK(8001B920, 7);
    lw(ctx, V0, GP, gp_off(kLpGameState));          // 8001B920 the record, read again
    lui(ctx, A1, hi_adj(kLpFmtTex7));               // 8001B924
    addiu(ctx, A1, A1, lo16(kLpFmtTex7));           // 8001B928
    addiu(ctx, A2, V0, 0x10C);                      // 8001B92C
    addiu(ctx, A3, V0, 0x11C);                      // 8001B930
    jal(ctx, 0x8001B934u);                                 // 8001B934 the image file's name
    move(ctx, A0, S0);                              // 8001B938
    PSX_CALL(kMeshFnSprintf);
PSX_LABEL(8001B93C):
    PSX_BLOCK(8001B93C, 9);
    addiu(ctx, T0, ZERO, 7);                        // 8001B93C
    sw(ctx, 0x8001B940u, T0, SP, 0x10);                    // 8001B940 texture 7
    sw(ctx, 0x8001B944u, T0, SP, 0x14);                    // 8001B944 palette 7
    sw(ctx, 0x8001B948u, ZERO, SP, 0x18);                  // 8001B948 load the file
    addiu(ctx, A0, ZERO, 1);                        // 8001B94C 16 colours
    move(ctx, A1, S0);                              // 8001B950
    addiu(ctx, A2, ZERO, 512);                      // 8001B954
    jal(ctx, 0x8001B958u);                                 // 8001B958 image upload at (512, 256)
    addiu(ctx, A3, ZERO, 256);                      // 8001B95C
    PSX_CALL(kLpFnUpload);
PSX_LABEL(8001B960):
    PSX_BLOCK(8001B960, 4);
    lw(ctx, RA, SP, 0x24);                          // 8001B960
    lw(ctx, S0, SP, 0x20);                          // 8001B964
    {
        const u32 t = jr(ctx, RA);                  // 8001B968
        addiu(ctx, SP, SP, 0x28);                   // 8001B96C
        PSX_JUMP_TO(t);
    }
}
