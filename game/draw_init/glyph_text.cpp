// The small font of texture 4 (4 x 8 glyphs at v = 234): a whole string in
// one call, and the stepped text of a TextStepper record, one character per
// call with colour brackets and a line break. Glyphs go through the
// colour-modulated sprite drawer.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = x (running), a1 = y, a2 = string, a3 = colour; v1 = slots used, v0 =
// the limit. Glyphs 4 pixels apart, 'I' one pixel to the left and narrower,
// 'M' wider; characters without a glyph take their 4 pixels. Frame 56:
// outgoing words sp+16..28 (4, 8, colour, 4), s0 x, s1 y, s2 string, s3
// colour, s4 character at sp+32..48, ra sp+52.
PSX_GAME_ROUTINE(80017B48, 0x11C) {
    PSX_GAME_ENTRY(80017B48) {
        PSX_RESUME_AT(80017B54);
        PSX_RESUME_AT(80017B98);
        PSX_RESUME_AT(80017BA8);
        PSX_RESUME_AT(80017BB0);
        PSX_RESUME_AT(80017BB8);
        PSX_RESUME_AT(80017BBC);
        PSX_RESUME_AT(80017BCC);
        PSX_RESUME_AT(80017BE0);
        PSX_RESUME_AT(80017BF0);
        PSX_RESUME_AT(80017C04);
        PSX_RESUME_AT(80017C10);
        PSX_RESUME_AT(80017C14);
        PSX_RESUME_AT(80017C1C);
        PSX_RESUME_AT(80017C20);
        PSX_RESUME_AT(80017C40);
        PSX_RESUME_AT(80017C5C);
        PSX_RESUME_DEFAULT(80017B48);
    }
    PSX_BLOCK(80017B48, 3);
    slt(ctx, T0, V0, V1);
    {
        const bool t = bne(ctx, T0, ZERO);          // slots used up
        nop(ctx);
        PSX_BRANCH(t, 80017C5C, 0x80017B54u);
    }
PSX_LABEL(80017B54):
    PSX_BLOCK(80017B54, 17);
    addiu(ctx, SP, SP, -0x38);
    sw(ctx, 0x80017B58u, S0, SP, 0x20);
    sw(ctx, 0x80017B5Cu, S1, SP, 0x24);
    sw(ctx, 0x80017B60u, S2, SP, 0x28);
    sw(ctx, 0x80017B64u, S3, SP, 0x2C);
    sw(ctx, 0x80017B68u, S4, SP, 0x30);
    sw(ctx, 0x80017B6Cu, RA, SP, 0x34);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    move(ctx, S3, A3);
    // The glyph's size, colour and texture: the same for every call.
    addiu(ctx, T0, ZERO, 4);
    sw(ctx, 0x80017B84u, T0, SP, 0x10);
    addiu(ctx, T1, ZERO, 8);
    sw(ctx, 0x80017B8Cu, T1, SP, 0x14);
    sw(ctx, 0x80017B90u, S3, SP, 0x18);
    sw(ctx, 0x80017B94u, T0, SP, 0x1C);
PSX_LABEL(80017B98):
    PSX_BLOCK(80017B98, 4);                         // next character
    lbu(ctx, S4, S2, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, S4, ZERO);
        addiu(ctx, T0, ZERO, 0x20);
        PSX_BRANCH(t, 80017C40, 0x80017BA8u);
    }
PSX_LABEL(80017BA8):
    PSX_BLOCK(80017BA8, 2);
    {
        const bool t = beq(ctx, S4, T0);            // a space draws nothing
        addiu(ctx, T0, ZERO, 0x49);
        PSX_BRANCH(t, 80017C20, 0x80017BB0u);
    }
PSX_LABEL(80017BB0):
    PSX_BLOCK(80017BB0, 2);
    {
        const bool t = bne(ctx, S4, T0);
        nop(ctx);
        PSX_BRANCH(t, 80017BBC, 0x80017BB8u);
    }
PSX_LABEL(80017BB8):
    PSX_BLOCK(80017BB8, 1);
    addiu(ctx, S0, S0, -1);                         // 'I' one pixel left
PSX_LABEL(80017BBC):
    PSX_BLOCK(80017BBC, 4);
    addiu(ctx, T0, S4, -0x41);
    sltiu(ctx, T0, T0, 26);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, T0, S4, -0x41);
        PSX_BRANCH(t, 80017BE0, 0x80017BCCu);
    }
PSX_LABEL(80017BCC):
    PSX_BLOCK(80017BCC, 5);                         // a capital letter
    sll(ctx, A2, T0, 2);
    move(ctx, A0, S0);
    move(ctx, A1, S1);
    jal(ctx, 0x80017BD8u);
    addiu(ctx, A3, ZERO, 234);
    PSX_CALL(0x80017134u);
PSX_LABEL(80017BE0):
    PSX_BLOCK(80017BE0, 4);
    addiu(ctx, T0, S4, -0x30);
    sltiu(ctx, T0, T0, 10);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, A2, S4, 2);
        PSX_BRANCH(t, 80017C04, 0x80017BF0u);
    }
PSX_LABEL(80017BF0):
    PSX_BLOCK(80017BF0, 5);                         // a digit
    addiu(ctx, A2, A2, -88);
    move(ctx, A0, S0);
    move(ctx, A1, S1);
    jal(ctx, 0x80017BFCu);
    addiu(ctx, A3, ZERO, 234);
    PSX_CALL(0x80017134u);
PSX_LABEL(80017C04):
    PSX_BLOCK(80017C04, 3);
    addiu(ctx, T0, ZERO, 0x4D);
    {
        const bool t = bne(ctx, S4, T0);
        addiu(ctx, T1, ZERO, 0x49);
        PSX_BRANCH(t, 80017C14, 0x80017C10u);
    }
PSX_LABEL(80017C10):
    PSX_BLOCK(80017C10, 1);
    addiu(ctx, S0, S0, 1);                          // 'M' one pixel wider
PSX_LABEL(80017C14):
    PSX_BLOCK(80017C14, 2);
    {
        const bool t = bne(ctx, S4, T1);
        nop(ctx);
        PSX_BRANCH(t, 80017C20, 0x80017C1Cu);
    }
PSX_LABEL(80017C1C):
    PSX_BLOCK(80017C1C, 1);
    addiu(ctx, S0, S0, -1);                         // 'I' one pixel narrower
PSX_LABEL(80017C20):
    PSX_BLOCK(80017C20, 8);
    addiu(ctx, S2, S2, 1);
    addiu(ctx, S0, S0, 4);
    lw(ctx, V1, GP, 0x18C);
    lw(ctx, V0, GP, 0x6C);
    nop(ctx);
    slt(ctx, T0, V0, V1);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80017B98, 0x80017C40u);
    }
PSX_LABEL(80017C40):
    PSX_BLOCK(80017C40, 7);
    lw(ctx, RA, SP, 0x34);
    lw(ctx, S4, SP, 0x30);
    lw(ctx, S3, SP, 0x2C);
    lw(ctx, S2, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    addiu(ctx, SP, SP, 0x38);
PSX_LABEL(80017C5C):
    PSX_BLOCK(80017C5C, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// a0 = TextStepper: +0 origin x, +2 origin y, +4 cursor x, +6 cursor y, +8
// timer, +0A period, +0C index, +0E length, +10 colour, +14 text. The
// character at the index is drawn (a bracket sets the colour instead); the
// cursor and index move on once the timer passes the period. Frame 48:
// outgoing words sp+16..28, s0 record and s1 character at sp+32, 36, ra sp+40.
PSX_GAME_ROUTINE(80017C98, 0x190) {
    PSX_GAME_ENTRY(80017C98) {
        PSX_RESUME_AT(80017CA8);
        PSX_RESUME_AT(80017CC0);
        PSX_RESUME_AT(80017CF8);
        PSX_RESUME_AT(80017D0C);
        PSX_RESUME_AT(80017D24);
        PSX_RESUME_AT(80017D2C);
        PSX_RESUME_AT(80017D38);
        PSX_RESUME_AT(80017D40);
        PSX_RESUME_AT(80017D4C);
        PSX_RESUME_AT(80017D5C);
        PSX_RESUME_AT(80017D78);
        PSX_RESUME_AT(80017D88);
        PSX_RESUME_AT(80017DA8);
        PSX_RESUME_AT(80017DCC);
        PSX_RESUME_AT(80017DE0);
        PSX_RESUME_AT(80017DF4);
        PSX_RESUME_AT(80017E0C);
        PSX_RESUME_AT(80017E10);
        PSX_RESUME_AT(80017E20);
        PSX_RESUME_DEFAULT(80017C98);
    }
    PSX_BLOCK(80017C98, 4);
    lh(ctx, T0, A0, 0x0E);                          // length 0: nothing
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80017E20, 0x80017CA8u);
    }
PSX_LABEL(80017CA8):
    PSX_BLOCK(80017CA8, 6);
    lw(ctx, V1, GP, 0x18C);
    lw(ctx, V0, GP, 0x6C);
    nop(ctx);
    slt(ctx, T0, V0, V1);
    {
        const bool t = bne(ctx, T0, ZERO);          // slots used up
        nop(ctx);
        PSX_BRANCH(t, 80017E20, 0x80017CC0u);
    }
PSX_LABEL(80017CC0):
    PSX_BLOCK(80017CC0, 14);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x80017CC4u, S0, SP, 0x20);
    sw(ctx, 0x80017CC8u, S1, SP, 0x24);
    sw(ctx, 0x80017CCCu, RA, SP, 0x28);
    move(ctx, S0, A0);
    addiu(ctx, T2, ZERO, 4);
    sw(ctx, 0x80017CD8u, T2, SP, 0x10);
    addiu(ctx, T3, ZERO, 8);
    sw(ctx, 0x80017CE0u, T3, SP, 0x14);
    sw(ctx, 0x80017CE4u, T2, SP, 0x1C);
    lh(ctx, T0, S0, 0x0C);                          // index
    nop(ctx);
    {
        const bool t = bne(ctx, T0, ZERO);
        lh(ctx, T1, S0, 0x00);
        PSX_BRANCH(t, 80017D0C, 0x80017CF8u);
    }
PSX_LABEL(80017CF8):
    PSX_BLOCK(80017CF8, 5);                         // index 0: the cursor at the origin
    lh(ctx, T2, S0, 0x02);
    sh(ctx, 0x80017CFCu, T1, S0, 0x04);
    sh(ctx, 0x80017D00u, T2, S0, 0x06);
    lh(ctx, T0, S0, 0x0C);
    nop(ctx);
PSX_LABEL(80017D0C):
    PSX_BLOCK(80017D0C, 6);
    lw(ctx, T1, S0, 0x14);
    addu(ctx, T1, T1, T0);
    lbu(ctx, S1, T1, 0);                            // the character
    nop(ctx);
    {
        const bool t = beq(ctx, S1, ZERO);
        addiu(ctx, T0, ZERO, 0x5B);
        PSX_BRANCH(t, 80017DA8, 0x80017D24u);
    }
PSX_LABEL(80017D24):
    PSX_BLOCK(80017D24, 2);
    {
        const bool t = bne(ctx, S1, T0);
        addiu(ctx, T0, ZERO, 0x5D);
        PSX_BRANCH(t, 80017D38, 0x80017D2Cu);
    }
PSX_LABEL(80017D2C):
    PSX_BLOCK(80017D2C, 3);                         // '[': the bracket colour
    ori(ctx, T1, ZERO, 0x8090);
    j(ctx);
    sw(ctx, 0x80017D34u, T1, S0, 0x10);
    PSX_GOTO(80017DA8);
PSX_LABEL(80017D38):
    PSX_BLOCK(80017D38, 2);
    {
        const bool t = bne(ctx, S1, T0);
        lui(ctx, T1, 0x0080);
        PSX_BRANCH(t, 80017D4C, 0x80017D40u);
    }
PSX_LABEL(80017D40):
    PSX_BLOCK(80017D40, 3);                         // ']': the plain colour
    ori(ctx, T1, T1, 0x8080);
    j(ctx);
    sw(ctx, 0x80017D48u, T1, S0, 0x10);
    PSX_GOTO(80017DA8);
PSX_LABEL(80017D4C):
    PSX_BLOCK(80017D4C, 4);
    addiu(ctx, T0, S1, -0x41);
    sltiu(ctx, T0, T0, 26);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, A2, S1, 2);
        PSX_BRANCH(t, 80017D78, 0x80017D5Cu);
    }
PSX_LABEL(80017D5C):
    PSX_BLOCK(80017D5C, 7);                         // a capital letter
    addiu(ctx, A2, A2, -0x104);
    lh(ctx, A0, S0, 0x04);
    lh(ctx, A1, S0, 0x06);
    lw(ctx, T1, S0, 0x10);
    addiu(ctx, A3, ZERO, 234);
    jal(ctx, 0x80017D70u);
    sw(ctx, 0x80017D74u, T1, SP, 0x18);
    PSX_CALL(0x80017134u);
PSX_LABEL(80017D78):
    PSX_BLOCK(80017D78, 4);
    addiu(ctx, T0, S1, -0x30);
    sltiu(ctx, T0, T0, 11);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, A2, S1, 2);
        PSX_BRANCH(t, 80017DA8, 0x80017D88u);
    }
PSX_LABEL(80017D88):
    PSX_BLOCK(80017D88, 8);                         // a digit or ':'
    addiu(ctx, A2, A2, -88);
    lh(ctx, A0, S0, 0x04);
    lh(ctx, A1, S0, 0x06);
    lw(ctx, T1, S0, 0x10);
    addiu(ctx, A3, ZERO, 234);
    sw(ctx, 0x80017D9Cu, T1, SP, 0x18);
    jal(ctx, 0x80017DA0u);
    nop(ctx);
    PSX_CALL(0x80017134u);
PSX_LABEL(80017DA8):
    PSX_BLOCK(80017DA8, 9);                         // timer + 1 (16 bits) against the period
    lhu(ctx, T0, S0, 0x08);
    lh(ctx, T1, S0, 0x0A);
    addiu(ctx, T0, T0, 1);
    sh(ctx, 0x80017DB4u, T0, S0, 0x08);
    sll(ctx, T0, T0, 16);
    sra(ctx, T0, T0, 16);
    slt(ctx, T2, T1, T0);
    {
        const bool t = beq(ctx, T2, ZERO);
        lh(ctx, T3, S0, 0x04);
        PSX_BRANCH(t, 80017E10, 0x80017DCCu);
    }
PSX_LABEL(80017DCC):
    PSX_BLOCK(80017DCC, 5);                         // the step: 5 pixels on
    sh(ctx, 0x80017DCCu, ZERO, S0, 0x08);
    addiu(ctx, T3, T3, 5);
    addiu(ctx, T0, ZERO, 0x2A);
    {
        const bool t = bne(ctx, S1, T0);
        sh(ctx, 0x80017DDCu, T3, S0, 0x04);
        PSX_BRANCH(t, 80017DF4, 0x80017DE0u);
    }
PSX_LABEL(80017DE0):
    PSX_BLOCK(80017DE0, 5);                         // '*': the next line
    lh(ctx, T2, S0, 0x06);
    lh(ctx, T3, S0, 0x00);
    addiu(ctx, T2, T2, 10);
    sh(ctx, 0x80017DECu, T2, S0, 0x06);
    sh(ctx, 0x80017DF0u, T3, S0, 0x04);
PSX_LABEL(80017DF4):
    PSX_BLOCK(80017DF4, 6);                         // the index, up to the length
    lh(ctx, T0, S0, 0x0C);
    lh(ctx, T1, S0, 0x0E);
    nop(ctx);
    slt(ctx, T2, T0, T1);
    {
        const bool t = beq(ctx, T2, ZERO);
        addiu(ctx, T0, T0, 1);
        PSX_BRANCH(t, 80017E10, 0x80017E0Cu);
    }
PSX_LABEL(80017E0C):
    PSX_BLOCK(80017E0C, 1);
    sh(ctx, 0x80017E0Cu, T0, S0, 0x0C);
PSX_LABEL(80017E10):
    PSX_BLOCK(80017E10, 4);
    lw(ctx, RA, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    addiu(ctx, SP, SP, 0x30);
PSX_LABEL(80017E20):
    PSX_BLOCK(80017E20, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
