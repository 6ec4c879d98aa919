// TIM reader: the current address tim_cursor (0x8009A938) set by 0x8002DD18;
// 0x8002DD28 parses the image there into a 20-byte record (flags, CLUT
// rectangle and data, pixel rectangle and data) and steps past it. The parser
// 0x8002DD8C checks the identifier word 0x10, traces at debug level 2 and,
// from the return address of its third level query (0x8002DE14), walks the
// blocks and returns the image's size in words; 0x8002DE8C is its exit.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Set the current address: a0; v0 = 0.
PSX_GAME_ROUTINE(8002DD18, 0x10) {
    PSX_GAME_ENTRY(8002DD18) {
        PSX_RESUME_DEFAULT(8002DD18);
    }
    PSX_BLOCK(8002DD18, 4);
    lui(ctx, V0, 0x800A);                           // 8002DD18
    sw(ctx, 0x8002DD1Cu, A0, V0, -0x56C8);          // 8002DD1C tim_cursor
    const u32 t = jr(ctx, RA);                      // 8002DD20
    move(ctx, V0, ZERO);                            // 8002DD24
    PSX_JUMP_TO(t);
}

// Read the next image into the record a0: v0 = the record, or 0 when the
// identifier is wrong (the cursor stays).
PSX_GAME_ROUTINE(8002DD28, 0x64) {
    PSX_GAME_ENTRY(8002DD28) {
        PSX_RESUME_AT(8002DD48);
        PSX_RESUME_AT(8002DD58);
        PSX_RESUME_AT(8002DD78);
        PSX_RESUME_AT(8002DD7C);
        PSX_RESUME_DEFAULT(8002DD28);
    }
    PSX_BLOCK(8002DD28, 8);
    addiu(ctx, SP, SP, -24);                        // 8002DD28
    sw(ctx, 0x8002DD2Cu, S0, SP, 16);               // 8002DD2C
    move(ctx, S0, A0);                              // 8002DD30 the record
    sw(ctx, 0x8002DD34u, RA, SP, 20);               // 8002DD34
    lui(ctx, V0, 0x800A);                           // 8002DD38
    lw(ctx, A0, V0, -0x56C8);                       // 8002DD3C tim_cursor
    jal(ctx, 0x8002DD40u);                          // 8002DD40 parse
    move(ctx, A1, S0);                              // 8002DD44
    PSX_CALL(0x8002DD8Cu);
PSX_LABEL(8002DD48):
    PSX_BLOCK(8002DD48, 4);
    {
        addiu(ctx, V1, ZERO, -1);                   // 8002DD48
        nop(ctx);                                   // 8002DD4C
        const bool t = beq(ctx, V0, V1);            // 8002DD50 wrong identifier
        nop(ctx);                                   // 8002DD54
        PSX_BRANCH(t, 8002DD78, 0x8002DD58u);
    }
PSX_LABEL(8002DD58):
    PSX_BLOCK(8002DD58, 8);
    lui(ctx, A0, 0x800A);                           // 8002DD58
    lw(ctx, V1, A0, -0x56C8);                       // 8002DD5C
    sll(ctx, V0, V0, 2);                            // 8002DD60 size in bytes
    addu(ctx, V1, V1, V0);                          // 8002DD64
    sw(ctx, 0x8002DD68u, V1, A0, -0x56C8);          // 8002DD68 past the image
    move(ctx, V0, S0);                              // 8002DD6C the record
    j(ctx);                                         // 8002DD70
    nop(ctx);                                       // 8002DD74
    PSX_GOTO(8002DD7C);
PSX_LABEL(8002DD78):
    PSX_BLOCK(8002DD78, 1);
    move(ctx, V0, ZERO);                            // 8002DD78
PSX_LABEL(8002DD7C):
    PSX_BLOCK(8002DD7C, 4);
    lw(ctx, RA, SP, 20);                            // 8002DD7C
    lw(ctx, S0, SP, 16);                            // 8002DD80
    const u32 t = jr(ctx, RA);                      // 8002DD84
    addiu(ctx, SP, SP, 24);                         // 8002DD88
    PSX_JUMP_TO(t);
}

// Parser, a0 the image, a1 the record (s0 = the image address, s1 = the
// record, s2 = 2): the identifier checked (else v0 = -1 through the exit),
// flags stored, then three level queries, each followed at level 2 by its
// trace (16, the flags, the first block's address); the third returns into
// 0x8002DE14.
PSX_GAME_ROUTINE(8002DD8C, 0x88) {
    PSX_GAME_ENTRY(8002DD8C) {
        PSX_RESUME_AT(8002DDB8);
        PSX_RESUME_AT(8002DDC0);
        PSX_RESUME_AT(8002DDD0);
        PSX_RESUME_AT(8002DDDC);
        PSX_RESUME_AT(8002DDEC);
        PSX_RESUME_AT(8002DDF4);
        PSX_RESUME_AT(8002DDFC);
        PSX_RESUME_AT(8002DE0C);
        PSX_RESUME_DEFAULT(8002DD8C);
    }
    PSX_BLOCK(8002DD8C, 11);
    {
        addiu(ctx, SP, SP, -32);                    // 8002DD8C
        sw(ctx, 0x8002DD90u, S0, SP, 16);           // 8002DD90
        move(ctx, S0, A0);                          // 8002DD94 the image
        sw(ctx, 0x8002DD98u, S1, SP, 20);           // 8002DD98
        move(ctx, S1, A1);                          // 8002DD9C the record
        sw(ctx, 0x8002DDA0u, S2, SP, 24);           // 8002DDA0
        sw(ctx, 0x8002DDA4u, RA, SP, 28);           // 8002DDA4
        lw(ctx, V1, S0, 0);                         // 8002DDA8 the identifier
        addiu(ctx, V0, ZERO, 0x10);                 // 8002DDAC
        const bool t = beq(ctx, V1, V0);            // 8002DDB0
        addiu(ctx, S0, S0, 4);                      // 8002DDB4
        PSX_BRANCH(t, 8002DDC0, 0x8002DDB8u);
    }
PSX_LABEL(8002DDB8):
    PSX_BLOCK(8002DDB8, 2);
    j(ctx);                                         // 8002DDB8 wrong: -1
    addiu(ctx, V0, ZERO, -1);                       // 8002DDBC
    PSX_JUMP_TO(0x8002DE8Cu);
PSX_LABEL(8002DDC0):
    PSX_BLOCK(8002DDC0, 4);
    lw(ctx, V0, S0, 0);                             // 8002DDC0 the flags
    addiu(ctx, S0, S0, 4);                          // 8002DDC4 the first block
    jal(ctx, 0x8002DDC8u);                          // 8002DDC8 debug level
    sw(ctx, 0x8002DDCCu, V0, S1, 0);                // 8002DDCC flags
    PSX_CALL(0x8002AB1Cu);
PSX_LABEL(8002DDD0):
    PSX_BLOCK(8002DDD0, 3);
    {
        addiu(ctx, S2, ZERO, 2);                    // 8002DDD0
        const bool t = bne(ctx, V0, S2);            // 8002DDD4
        lui(ctx, A0, 0x8008);                       // 8002DDD8
        PSX_BRANCH(t, 8002DDEC, 0x8002DDDCu);
    }
PSX_LABEL(8002DDDC):
    PSX_BLOCK(8002DDDC, 4);
    addiu(ctx, A0, A0, -0x4DB8);                    // 8002DDDC 0x8007B248
    addiu(ctx, A1, ZERO, 16);                       // 8002DDE0
    jal(ctx, 0x8002DDE4u);                          // 8002DDE4
    nop(ctx);                                       // 8002DDE8
    PSX_CALL(0x8002797Cu);
PSX_LABEL(8002DDEC):
    PSX_BLOCK(8002DDEC, 2);
    jal(ctx, 0x8002DDECu);                          // 8002DDEC debug level
    nop(ctx);                                       // 8002DDF0
    PSX_CALL(0x8002AB1Cu);
PSX_LABEL(8002DDF4):
    PSX_BLOCK(8002DDF4, 2);
    {
        const bool t = bne(ctx, V0, S2);            // 8002DDF4
        lui(ctx, A0, 0x8008);                       // 8002DDF8
        PSX_BRANCH(t, 8002DE0C, 0x8002DDFCu);
    }
PSX_LABEL(8002DDFC):
    PSX_BLOCK(8002DDFC, 4);
    lw(ctx, A1, S1, 0);                             // 8002DDFC flags read back
    addiu(ctx, A0, A0, -0x4DAC);                    // 8002DE00 0x8007B254
    jal(ctx, 0x8002DE04u);                          // 8002DE04
    nop(ctx);                                       // 8002DE08
    PSX_CALL(0x8002797Cu);
PSX_LABEL(8002DE0C):
    PSX_BLOCK(8002DE0C, 2);
    jal(ctx, 0x8002DE0Cu);                          // 8002DE0C debug level, back at 0x8002DE14
    nop(ctx);                                       // 8002DE10
    PSX_CALL(0x8002AB1Cu);
}

// The third query's delay slot entered on its own: nothing, then 0x8002DE14.
PSX_GAME_ROUTINE(8002DE10, 0x4) {
    PSX_GAME_ENTRY(8002DE10) {
        PSX_RESUME_DEFAULT(8002DE10);
    }
    PSX_BLOCK(8002DE10, 1);
    nop(ctx);                                       // 8002DE10
    PSX_FALLTHROUGH_GAME(8002DE14);
}

// The parser's rest: the third trace at level 2, the CLUT block (flags bit
// 3) or zeros, the pixel block; v0 = its length / 4 + 2 + the CLUT's; on
// into the exit.
PSX_GAME_ROUTINE(8002DE14, 0x78) {
    PSX_GAME_ENTRY(8002DE14) {
        PSX_RESUME_AT(8002DE1C);
        PSX_RESUME_AT(8002DE2C);
        PSX_RESUME_AT(8002DE40);
        PSX_RESUME_AT(8002DE60);
        PSX_RESUME_AT(8002DE6C);
        PSX_RESUME_DEFAULT(8002DE14);
    }
    PSX_BLOCK(8002DE14, 2);
    {
        const bool t = bne(ctx, V0, S2);            // 8002DE14
        lui(ctx, A0, 0x8008);                       // 8002DE18
        PSX_BRANCH(t, 8002DE2C, 0x8002DE1Cu);
    }
PSX_LABEL(8002DE1C):
    PSX_BLOCK(8002DE1C, 4);
    addiu(ctx, A0, A0, -0x4DA0);                    // 8002DE1C 0x8007B260
    move(ctx, A1, S0);                              // 8002DE20 the first block
    jal(ctx, 0x8002DE24u);                          // 8002DE24
    nop(ctx);                                       // 8002DE28
    PSX_CALL(0x8002797Cu);
PSX_LABEL(8002DE2C):
    PSX_BLOCK(8002DE2C, 5);
    {
        lw(ctx, V0, S1, 0);                         // 8002DE2C flags read back
        lw(ctx, A0, S0, 0);                         // 8002DE30 the first block's length
        andi(ctx, V0, V0, 8);                       // 8002DE34
        const bool t = beq(ctx, V0, ZERO);          // 8002DE38 no CLUT block
        addiu(ctx, V1, ZERO, 2);                    // 8002DE3C words: identifier and flags
        PSX_BRANCH(t, 8002DE60, 0x8002DE40u);
    }
PSX_LABEL(8002DE40):
    PSX_BLOCK(8002DE40, 8);
    addiu(ctx, V0, S0, 4);                          // 8002DE40
    sw(ctx, 0x8002DE44u, V0, S1, 4);                // 8002DE44 clut_rect
    addiu(ctx, V0, S0, 12);                         // 8002DE48
    sw(ctx, 0x8002DE4Cu, V0, S1, 8);                // 8002DE4C clut_data
    srl(ctx, A0, A0, 2);                            // 8002DE50 the CLUT's words
    addu(ctx, V1, V1, A0);                          // 8002DE54
    j(ctx);                                         // 8002DE58
    sll(ctx, V0, A0, 2);                            // 8002DE5C
    PSX_GOTO(8002DE6C);
PSX_LABEL(8002DE60):
    PSX_BLOCK(8002DE60, 3);
    sw(ctx, 0x8002DE60u, ZERO, S1, 4);              // 8002DE60 no CLUT
    sw(ctx, 0x8002DE64u, ZERO, S1, 8);              // 8002DE64
    move(ctx, V0, ZERO);                            // 8002DE68
PSX_LABEL(8002DE6C):
    PSX_BLOCK(8002DE6C, 8);
    addu(ctx, S0, S0, V0);                          // 8002DE6C the pixel block
    lw(ctx, A0, S0, 0);                             // 8002DE70 its length
    addiu(ctx, V0, S0, 4);                          // 8002DE74
    sw(ctx, 0x8002DE78u, V0, S1, 12);               // 8002DE78 pixel_rect
    addiu(ctx, V0, S0, 12);                         // 8002DE7C
    sw(ctx, 0x8002DE80u, V0, S1, 16);               // 8002DE80 pixel_data
    srl(ctx, A0, A0, 2);                            // 8002DE84
    addu(ctx, V0, A0, V1);                          // 8002DE88 the image's words
    PSX_FALLTHROUGH_GAME(8002DE8C);
}

// The parser's exit: ra, s2, s1, s0 restored, the frame released.
PSX_GAME_ROUTINE(8002DE8C, 0x18) {
    PSX_GAME_ENTRY(8002DE8C) {
        PSX_RESUME_DEFAULT(8002DE8C);
    }
    PSX_BLOCK(8002DE8C, 6);
    lw(ctx, RA, SP, 28);                            // 8002DE8C
    lw(ctx, S2, SP, 24);                            // 8002DE90
    lw(ctx, S1, SP, 20);                            // 8002DE94
    lw(ctx, S0, SP, 16);                            // 8002DE98
    const u32 t = jr(ctx, RA);                      // 8002DE9C
    addiu(ctx, SP, SP, 32);                         // 8002DEA0
    PSX_JUMP_TO(t);
}
