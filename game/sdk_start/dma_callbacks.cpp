// DMA completion callbacks: one routine per channel (slots at 0x80073684),
// served by the handler of interrupt source 3 through the DMA interrupt
// register (its address at 0x80073680).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// DMA set-up: the eight channel slots empty, the interrupt register 0 (every
// enable off; pending flags are left), the handler installed for source 3;
// v0 = the channel-callback setter.
PSX_GAME_ROUTINE(80029B58, 0x4C) {
    PSX_GAME_ENTRY(80029B58) {
        PSX_RESUME_AT(80029B70);
        PSX_RESUME_AT(80029B8C);
        PSX_RESUME_DEFAULT(80029B58);
    }
    PSX_BLOCK(80029B58, 6);
    addiu(ctx, SP, SP, -0x18);                      // 80029B58
    sw(ctx, 0x80029B5Cu, RA, SP, 0x10);             // 80029B5C
    lui(ctx, A0, 0x8007);                           // 80029B60
    addiu(ctx, A0, A0, 0x3684);                     // 80029B64
    jal(ctx, 0x80029B68u);                          // 80029B68
    addiu(ctx, A1, ZERO, 8);                        // 80029B6C
    PSX_CALL(0x80029DD0u);
PSX_LABEL(80029B70):
    PSX_BLOCK(80029B70, 7);
    lui(ctx, V0, 0x8007);                           // 80029B70
    lw(ctx, V0, V0, 0x3680);                        // 80029B74
    lui(ctx, A1, 0x8003);                           // 80029B78
    sw(ctx, 0x80029B7Cu, ZERO, V0, 0);              // 80029B7C
    addiu(ctx, A0, ZERO, 3);                        // 80029B80
    jal(ctx, 0x80029B84u);                          // 80029B84
    addiu(ctx, A1, A1, -0x645C);                    // 80029B88 0x80029BA4
    PSX_CALL(0x800292D8u);
PSX_LABEL(80029B8C):
    PSX_BLOCK(80029B8C, 6);
    lui(ctx, V0, 0x8003);                           // 80029B8C
    addiu(ctx, V0, V0, -0x62DC);                    // 80029B90 0x80029D24
    lw(ctx, RA, SP, 0x10);                          // 80029B94
    nop(ctx);                                       // 80029B98
    {
        const u32 t = jr(ctx, RA);                  // 80029B9C
        addiu(ctx, SP, SP, 0x18);                   // 80029BA0
        PSX_JUMP_TO(t);
    }
}

// DMA interrupt handler: each flagged channel 0-6, in order, acknowledged
// alone and then its routine called; scans again while flags are set. A
// master flag without a channel flag, or the force bit, prints the register
// and the first word of each channel's register block.
PSX_GAME_ROUTINE(80029BA4, 0x180) {
    PSX_GAME_ENTRY(80029BA4) {
        PSX_RESUME_AT(80029BE8);
        PSX_RESUME_AT(80029BEC);
        PSX_RESUME_AT(80029BFC);
        PSX_RESUME_AT(80029C08);
        PSX_RESUME_AT(80029C2C);
        PSX_RESUME_AT(80029C4C);
        PSX_RESUME_AT(80029C68);
        PSX_RESUME_AT(80029C70);
        PSX_RESUME_AT(80029C88);
        PSX_RESUME_AT(80029CA0);
        PSX_RESUME_AT(80029CB4);
        PSX_RESUME_AT(80029CCC);
        PSX_RESUME_AT(80029CD8);
        PSX_RESUME_AT(80029CF4);
        PSX_RESUME_AT(80029D00);
        PSX_RESUME_DEFAULT(80029BA4);
    }
    PSX_BLOCK(80029BA4, 17);
    addiu(ctx, SP, SP, -0x30);                      // 80029BA4
    sw(ctx, 0x80029BA8u, S0, SP, 0x10);             // 80029BA8
    sw(ctx, 0x80029BACu, S1, SP, 0x14);             // 80029BAC
    sw(ctx, 0x80029BB0u, S2, SP, 0x18);             // 80029BB0
    sw(ctx, 0x80029BB4u, S3, SP, 0x1C);             // 80029BB4
    sw(ctx, 0x80029BB8u, S4, SP, 0x20);             // 80029BB8
    sw(ctx, 0x80029BBCu, S5, SP, 0x24);             // 80029BBC
    sw(ctx, 0x80029BC0u, RA, SP, 0x28);             // 80029BC0
    lui(ctx, S0, 0x8007);                           // 80029BC4
    lw(ctx, S0, S0, 0x3680);                        // 80029BC8 the interrupt register's address
    nop(ctx);                                       // 80029BCC
    lw(ctx, V0, S0, 0);                             // 80029BD0
    nop(ctx);                                       // 80029BD4
    srl(ctx, V0, V0, 24);                           // 80029BD8
    andi(ctx, S1, V0, 0x7F);                        // 80029BDC pending flags
    {
        const bool t = beq(ctx, S1, ZERO);          // 80029BE0
        lui(ctx, S5, 0xFF);                         // 80029BE4
        PSX_BRANCH(t, 80029C88, 0x80029BE8u);
    }
PSX_LABEL(80029BE8):
    PSX_BLOCK(80029BE8, 1);
    ori(ctx, S5, S5, 0xFFFF);                       // 80029BE8
PSX_LABEL(80029BEC):
    PSX_BLOCK(80029BEC, 4);
    move(ctx, S2, ZERO);                            // 80029BEC a scan from channel 0
    lui(ctx, S3, 0x8007);                           // 80029BF0
    addiu(ctx, S3, S3, 0x3684);                     // 80029BF4
    lui(ctx, S4, 0x100);                            // 80029BF8 the flag of channel c
PSX_LABEL(80029BFC):
    PSX_BLOCK(80029BFC, 3);
    andi(ctx, V0, S1, 0x1);                         // 80029BFC
    {
        const bool t = beq(ctx, V0, ZERO);          // 80029C00
        nop(ctx);                                   // 80029C04
        PSX_BRANCH(t, 80029C4C, 0x80029C08u);
    }
PSX_LABEL(80029C08):
    PSX_BLOCK(80029C08, 9);
    lw(ctx, V0, S0, 0);                             // 80029C08
    nop(ctx);                                       // 80029C0C
    or_(ctx, V1, S4, S5);                           // 80029C10
    and_(ctx, V0, V0, V1);                          // 80029C14
    sw(ctx, 0x80029C18u, V0, S0, 0);                // 80029C18 acknowledge channel c alone
    lw(ctx, V0, S3, 0);                             // 80029C1C
    nop(ctx);                                       // 80029C20
    {
        const bool t = beq(ctx, V0, ZERO);          // 80029C24
        move(ctx, A0, S0);                          // 80029C28
        PSX_BRANCH(t, 80029C4C, 0x80029C2Cu);
    }
PSX_LABEL(80029C2C):
    PSX_BLOCK(80029C2C, 8);
    nop(ctx);                                       // 80029C2C
    nop(ctx);                                       // 80029C30
    nop(ctx);                                       // 80029C34
    nop(ctx);                                       // 80029C38
    nop(ctx);                                       // 80029C3C
    nop(ctx);                                       // 80029C40
    {
        const u32 t = jalr(ctx, 0x80029C44u, RA, V0);// 80029C44
        nop(ctx);                                   // 80029C48
        PSX_CALL(t);
    }
PSX_LABEL(80029C4C):
    PSX_BLOCK(80029C4C, 7);
    srl(ctx, S1, S1, 1);                            // 80029C4C
    addiu(ctx, S2, S2, 1);                          // 80029C50
    addiu(ctx, S3, S3, 4);                          // 80029C54
    sll(ctx, S4, S4, 1);                            // 80029C58
    slti(ctx, V0, S2, 7);                           // 80029C5C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80029C60
        nop(ctx);                                   // 80029C64
        PSX_BRANCH(t, 80029C70, 0x80029C68u);
    }
PSX_LABEL(80029C68):
    PSX_BLOCK(80029C68, 2);
    {
        const bool t = bne(ctx, S1, ZERO);          // 80029C68
        nop(ctx);                                   // 80029C6C
        PSX_BRANCH(t, 80029BFC, 0x80029C70u);
    }
PSX_LABEL(80029C70):
    PSX_BLOCK(80029C70, 6);
    lw(ctx, V0, S0, 0);                             // 80029C70 flagged again meanwhile?
    nop(ctx);                                       // 80029C74
    srl(ctx, V0, V0, 24);                           // 80029C78
    andi(ctx, S1, V0, 0x7F);                        // 80029C7C
    {
        const bool t = bne(ctx, S1, ZERO);          // 80029C80
        nop(ctx);                                   // 80029C84
        PSX_BRANCH(t, 80029BEC, 0x80029C88u);
    }
PSX_LABEL(80029C88):
    PSX_BLOCK(80029C88, 6);
    lw(ctx, V0, S0, 0);                             // 80029C88
    lui(ctx, V1, 0xFF00);                           // 80029C8C
    and_(ctx, V0, V0, V1);                          // 80029C90
    lui(ctx, V1, 0x8000);                           // 80029C94
    {
        const bool t = beq(ctx, V0, V1);            // 80029C98 master flag without a channel flag
        nop(ctx);                                   // 80029C9C
        PSX_BRANCH(t, 80029CB4, 0x80029CA0u);
    }
PSX_LABEL(80029CA0):
    PSX_BLOCK(80029CA0, 5);
    lw(ctx, V0, S0, 0);                             // 80029CA0
    nop(ctx);                                       // 80029CA4
    andi(ctx, V0, V0, 0x8000);                      // 80029CA8
    {
        const bool t = beq(ctx, V0, ZERO);          // 80029CAC no force bit either
        nop(ctx);                                   // 80029CB0
        PSX_BRANCH(t, 80029D00, 0x80029CB4u);
    }
PSX_LABEL(80029CB4):
    PSX_BLOCK(80029CB4, 6);
    nop(ctx);                                       // 80029CB4
    nop(ctx);                                       // 80029CB8
    lw(ctx, A1, S0, 0);                             // 80029CBC
    lui(ctx, A0, 0x8008);                           // 80029CC0
    jal(ctx, 0x80029CC4u);                          // 80029CC4
    addiu(ctx, A0, A0, -0x50A8);                    // 80029CC8 0x8007AF58
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80029CCC):
    PSX_BLOCK(80029CCC, 3);
    move(ctx, S2, ZERO);                            // 80029CCC
    lui(ctx, V0, 0x8007);                           // 80029CD0
    lw(ctx, S3, V0, 0x36A4);                        // 80029CD4 the channels' register blocks
PSX_LABEL(80029CD8):
    PSX_BLOCK(80029CD8, 7);
    move(ctx, A1, S2);                              // 80029CD8
    lw(ctx, A2, S3, 0);                             // 80029CDC
    lui(ctx, A0, 0x8008);                           // 80029CE0
    addiu(ctx, A0, A0, -0x508C);                    // 80029CE4 0x8007AF74
    nop(ctx);                                       // 80029CE8
    jal(ctx, 0x80029CECu);                          // 80029CEC
    addiu(ctx, S2, S2, 1);                          // 80029CF0
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80029CF4):
    PSX_BLOCK(80029CF4, 3);
    slti(ctx, V0, S2, 7);                           // 80029CF4
    {
        const bool t = bne(ctx, V0, ZERO);          // 80029CF8
        addiu(ctx, S3, S3, 0x10);                   // 80029CFC
        PSX_BRANCH(t, 80029CD8, 0x80029D00u);
    }
PSX_LABEL(80029D00):
    PSX_BLOCK(80029D00, 9);
    lw(ctx, RA, SP, 0x28);                          // 80029D00
    lw(ctx, S5, SP, 0x24);                          // 80029D04
    lw(ctx, S4, SP, 0x20);                          // 80029D08
    lw(ctx, S3, SP, 0x1C);                          // 80029D0C
    lw(ctx, S2, SP, 0x18);                          // 80029D10
    lw(ctx, S1, SP, 0x14);                          // 80029D14
    lw(ctx, S0, SP, 0x10);                          // 80029D18
    {
        const u32 t = jr(ctx, RA);                  // 80029D1C
        addiu(ctx, SP, SP, 0x30);                   // 80029D20
        PSX_JUMP_TO(t);
    }
}

// Channel-callback setter: a0 = channel 0-6, a1 = routine or 0; v0 = the
// previous routine. The slot is written before the register; the register
// write keeps the enables, sets the master enable, switches the channel's
// enable and writes 0 to every flag (acknowledging nothing). Another channel
// stores nothing and leaves the register (7 would be the spare slot, 8 the
// register-block pointer): v0 = 0.
PSX_GAME_ROUTINE(80029D24, 0xAC) {
    PSX_GAME_ENTRY(80029D24) {
        PSX_RESUME_AT(80029D30);
        PSX_RESUME_AT(80029D4C);
        PSX_RESUME_AT(80029D6C);
        PSX_RESUME_AT(80029D8C);
        PSX_RESUME_AT(80029DAC);
        PSX_RESUME_DEFAULT(80029D24);
    }
    PSX_BLOCK(80029D24, 3);
    sltiu(ctx, V0, A0, 7);                          // 80029D24
    {
        const bool t = beq(ctx, V0, ZERO);          // 80029D28
        move(ctx, V0, ZERO);                        // 80029D2C
        PSX_BRANCH(t, 80029DAC, 0x80029D30u);
    }
PSX_LABEL(80029D30):
    PSX_BLOCK(80029D30, 7);
    sll(ctx, V1, A0, 2);                            // 80029D30
    lui(ctx, AT, 0x8007);                           // 80029D34
    addu(ctx, AT, AT, V1);                          // 80029D38
    lw(ctx, V0, AT, 0x3684);                        // 80029D3C previous
    nop(ctx);                                       // 80029D40
    {
        const bool t = beq(ctx, A1, V0);            // 80029D44
        lui(ctx, T0, 0x8007);                       // 80029D48
        PSX_BRANCH(t, 80029DAC, 0x80029D4Cu);
    }
PSX_LABEL(80029D4C):
    PSX_BLOCK(80029D4C, 8);
    lw(ctx, T0, T0, 0x3680);                        // 80029D4C
    addiu(ctx, T1, ZERO, 1);                        // 80029D50
    addiu(ctx, T2, A0, 0x10);                       // 80029D54
    sllv(ctx, T1, T1, T2);                          // 80029D58 the channel's enable
    lui(ctx, T3, 0xFF);                             // 80029D5C
    ori(ctx, T3, T3, 0xFFFF);                       // 80029D60
    {
        const bool t = beq(ctx, A1, ZERO);          // 80029D64
        sw(ctx, 0x80029D68u, A1, AT, 0x3684);       // 80029D68 the slot first
        PSX_BRANCH(t, 80029D8C, 0x80029D6Cu);
    }
PSX_LABEL(80029D6C):
    PSX_BLOCK(80029D6C, 8);
    lw(ctx, V1, T0, 0);                             // 80029D6C
    nop(ctx);                                       // 80029D70
    and_(ctx, V1, V1, T3);                          // 80029D74
    or_(ctx, V1, V1, T1);                           // 80029D78
    lui(ctx, T2, 0x80);                             // 80029D7C
    or_(ctx, V1, V1, T2);                           // 80029D80
    j(ctx);                                         // 80029D84
    sw(ctx, 0x80029D88u, V1, T0, 0);                // 80029D88
    PSX_GOTO(80029DAC);
PSX_LABEL(80029D8C):
    PSX_BLOCK(80029D8C, 8);
    lw(ctx, V1, T0, 0);                             // 80029D8C
    nop(ctx);                                       // 80029D90
    and_(ctx, V1, V1, T3);                          // 80029D94
    lui(ctx, T2, 0x80);                             // 80029D98
    or_(ctx, V1, V1, T2);                           // 80029D9C
    nor(ctx, T1, ZERO, T1);                         // 80029DA0
    and_(ctx, V1, V1, T1);                          // 80029DA4
    sw(ctx, 0x80029DA8u, V1, T0, 0);                // 80029DA8
PSX_LABEL(80029DAC):
    PSX_BLOCK(80029DAC, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80029DAC
        nop(ctx);                                   // 80029DB0
        PSX_JUMP_TO(t);
    }
}

// Word zero-fill, the DMA part's copy: a1 words from a0 up; v0 = -1.
PSX_GAME_ROUTINE(80029DD0, 0x28) {
    PSX_GAME_ENTRY(80029DD0) {
        PSX_RESUME_AT(80029DD8);
        PSX_RESUME_AT(80029DDC);
        PSX_RESUME_AT(80029DEC);
        PSX_RESUME_AT(80029DF0);
        PSX_RESUME_DEFAULT(80029DD0);
    }
    PSX_BLOCK(80029DD0, 2);
    {
        const bool t = blez(ctx, A1);               // 80029DD0
        addiu(ctx, V0, A1, -1);                     // 80029DD4
        PSX_BRANCH(t, 80029DF0, 0x80029DD8u);
    }
PSX_LABEL(80029DD8):
    PSX_BLOCK(80029DD8, 1);
    addiu(ctx, V1, ZERO, -1);                       // 80029DD8
PSX_LABEL(80029DDC):
    PSX_BLOCK(80029DDC, 4);
    sw(ctx, 0x80029DDCu, ZERO, A0, 0);              // 80029DDC
    addiu(ctx, V0, V0, -1);                         // 80029DE0
    {
        const bool t = bne(ctx, V0, V1);            // 80029DE4
        addiu(ctx, A0, A0, 4);                      // 80029DE8
        PSX_BRANCH(t, 80029DDC, 0x80029DECu);
    }
PSX_LABEL(80029DEC):
    PSX_BLOCK(80029DEC, 1);
    nop(ctx);                                       // 80029DEC
PSX_LABEL(80029DF0):
    PSX_BLOCK(80029DF0, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80029DF0
        nop(ctx);                                   // 80029DF4
        PSX_JUMP_TO(t);
    }
}
