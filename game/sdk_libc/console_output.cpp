// Console character output (0x800280AC-0x8002830B): bytes for the BIOS standard
// output collect in console_out_buffer (32 bytes at 0x80094CB8, count in
// console_out_count at 0x80072450) and go to the BIOS file write (the wrapper
// at 0x80028FF8, descriptor 1) when the buffer is full or flushed. A tab puts
// spaces up to the next multiple of 8 of console_column (0x8007244C), a
// newline puts a carriage return first and resets the column; a byte whose
// char_class_table entry (0x8007246D + c) AND 0x97 is non-zero advances it.
// A count read outside 0..32 is taken as 0 before a byte is stored, so a
// damaged count never stores outside the buffer.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Buffered character output: a0 = character (low byte); v0 = the new count
// (0 after a tab).
PSX_GAME_ROUTINE(800280AC, 0xFC) {
    PSX_GAME_ENTRY(800280AC) {
        PSX_RESUME_AT(800280D0);
        PSX_RESUME_AT(800280D8);
        PSX_RESUME_AT(800280E0);
        PSX_RESUME_AT(800280EC);
        PSX_RESUME_AT(800280F4);
        PSX_RESUME_AT(8002810C);
        PSX_RESUME_AT(80028114);
        PSX_RESUME_AT(80028134);
        PSX_RESUME_AT(80028144);
        PSX_RESUME_AT(80028164);
        PSX_RESUME_AT(80028170);
        PSX_RESUME_AT(80028178);
        PSX_RESUME_AT(8002818C);
        PSX_RESUME_DEFAULT(800280AC);
    }
    PSX_BLOCK(800280AC, 9);
    addiu(ctx, SP, SP, -24);                        // 800280AC
    sw(ctx, 0x800280B0u, S0, SP, 16);               // 800280B0
    sw(ctx, 0x800280B4u, RA, SP, 20);               // 800280B4
    move(ctx, S0, A0);                              // 800280B8
    sll(ctx, V0, A0, 24);                           // 800280BC
    sra(ctx, V0, V0, 24);                           // 800280C0 low byte, signed
    addiu(ctx, V1, ZERO, 9);                        // 800280C4
    {
        const bool t = beq(ctx, V0, V1);            // 800280C8 tab
        addiu(ctx, V1, ZERO, 10);                   // 800280CC
        PSX_BRANCH(t, 800280EC, 0x800280D0u);
    }
PSX_LABEL(800280D0):
    PSX_BLOCK(800280D0, 2);
    {
        const bool t = bne(ctx, V0, V1);            // 800280D0 not a newline
        nop(ctx);                                   // 800280D4
        PSX_BRANCH(t, 80028114, 0x800280D8u);
    }
PSX_LABEL(800280D8):
    PSX_BLOCK(800280D8, 2);
    jal(ctx, 0x800280D8u);                          // 800280D8 the carriage return
    addiu(ctx, A0, ZERO, 13);                       // 800280DC
    PSX_CALL(0x800280ACu);
PSX_LABEL(800280E0):
    PSX_BLOCK(800280E0, 3);
    lui(ctx, AT, 0x8007);                           // 800280E0
    j(ctx);                                         // 800280E4
    sw(ctx, 0x800280E8u, ZERO, AT, 0x244C);         // 800280E8 column 0
    PSX_GOTO(80028144);
PSX_LABEL(800280EC):
    PSX_BLOCK(800280EC, 2);
    jal(ctx, 0x800280ECu);                          // 800280EC a space
    addiu(ctx, A0, ZERO, 32);                       // 800280F0
    PSX_CALL(0x800280ACu);
PSX_LABEL(800280F4):
    PSX_BLOCK(800280F4, 6);
    lui(ctx, V0, 0x8007);                           // 800280F4
    lw(ctx, V0, V0, 0x244C);                        // 800280F8 column
    nop(ctx);                                       // 800280FC
    andi(ctx, V0, V0, 7);                           // 80028100
    {
        const bool t = bne(ctx, V0, ZERO);          // 80028104
        nop(ctx);                                   // 80028108
        PSX_BRANCH(t, 800280EC, 0x8002810Cu);
    }
PSX_LABEL(8002810C):
    PSX_BLOCK(8002810C, 2);
    j(ctx);                                         // 8002810C
    move(ctx, V0, ZERO);                            // 80028110
    PSX_GOTO(8002818C);
PSX_LABEL(80028114):
    PSX_BLOCK(80028114, 8);
    andi(ctx, V0, S0, 0xFF);                        // 80028114
    lui(ctx, AT, 0x8007);                           // 80028118
    addu(ctx, AT, AT, V0);                          // 8002811C
    lb(ctx, V0, AT, 0x246D);                        // 80028120 class byte
    nop(ctx);                                       // 80028124
    andi(ctx, V0, V0, 0x97);                        // 80028128
    {
        const bool t = beq(ctx, V0, ZERO);          // 8002812C
        lui(ctx, AT, 0x8007);                       // 80028130
        PSX_BRANCH(t, 80028144, 0x80028134u);
    }
PSX_LABEL(80028134):
    PSX_BLOCK(80028134, 4);
    lw(ctx, V0, AT, 0x244C);                        // 80028134
    nop(ctx);                                       // 80028138
    addiu(ctx, V0, V0, 1);                          // 8002813C
    sw(ctx, 0x80028140u, V0, AT, 0x244C);           // 80028140 column + 1
PSX_LABEL(80028144):
    PSX_BLOCK(80028144, 8);
    lui(ctx, AT, 0x8007);                           // 80028144
    lw(ctx, A2, AT, 0x2450);                        // 80028148 count
    sltiu(ctx, V0, A2, 33);                         // 8002814C 0..32?
    subu(ctx, V0, ZERO, V0);                        // 80028150
    and_(ctx, A2, A2, V0);                          // 80028154 else 0
    slti(ctx, V0, A2, 32);                          // 80028158
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002815C room left
        lui(ctx, A1, 0x8009);                       // 80028160
        PSX_BRANCH(t, 80028178, 0x80028164u);
    }
PSX_LABEL(80028164):
    PSX_BLOCK(80028164, 3);
    addiu(ctx, A1, A1, 0x4CB8);                     // 80028164 the buffer
    jal(ctx, 0x80028168u);                          // 80028168 write 32 bytes
    addiu(ctx, A0, ZERO, 1);                        // 8002816C
    PSX_CALL(0x80028FF8u);
PSX_LABEL(80028170):
    PSX_BLOCK(80028170, 2);
    lui(ctx, AT, 0x8007);                           // 80028170
    move(ctx, A2, ZERO);                            // 80028174
PSX_LABEL(80028178):
    PSX_BLOCK(80028178, 5);
    lui(ctx, V0, 0x8009);                           // 80028178
    addu(ctx, V0, V0, A2);                          // 8002817C
    sb(ctx, 0x80028180u, S0, V0, 0x4CB8);           // 80028180 the byte
    addiu(ctx, V0, A2, 1);                          // 80028184
    sw(ctx, 0x80028188u, V0, AT, 0x2450);           // 80028188 count + 1
PSX_LABEL(8002818C):
    PSX_BLOCK(8002818C, 4);
    lw(ctx, RA, SP, 20);                            // 8002818C
    lw(ctx, S0, SP, 16);                            // 80028190
    const u32 t = jr(ctx, RA);                      // 80028194
    addiu(ctx, SP, SP, 24);                         // 80028198
    PSX_JUMP_TO(t);
}

// Flush: a count above 0 is written and becomes 0; v0 is the write's result
// when it wrote, else unchanged.
PSX_GAME_ROUTINE(800281A8, 0x3C) {
    PSX_GAME_ENTRY(800281A8) {
        PSX_RESUME_AT(800281BC);
        PSX_RESUME_AT(800281CC);
        PSX_RESUME_AT(800281D4);
        PSX_RESUME_DEFAULT(800281A8);
    }
    PSX_BLOCK(800281A8, 5);
    lui(ctx, AT, 0x8007);                           // 800281A8
    lw(ctx, A2, AT, 0x2450);                        // 800281AC count
    addiu(ctx, SP, SP, -24);                        // 800281B0
    {
        const bool t = blez(ctx, A2);               // 800281B4
        sw(ctx, 0x800281B8u, RA, SP, 16);           // 800281B8
        PSX_BRANCH(t, 800281D4, 0x800281BCu);
    }
PSX_LABEL(800281BC):
    PSX_BLOCK(800281BC, 4);
    lui(ctx, A1, 0x8009);                           // 800281BC
    addiu(ctx, A1, A1, 0x4CB8);                     // 800281C0
    jal(ctx, 0x800281C4u);                          // 800281C4
    addiu(ctx, A0, ZERO, 1);                        // 800281C8
    PSX_CALL(0x80028FF8u);
PSX_LABEL(800281CC):
    PSX_BLOCK(800281CC, 2);
    lui(ctx, AT, 0x8007);                           // 800281CC
    sw(ctx, 0x800281D0u, ZERO, AT, 0x2450);         // 800281D0
PSX_LABEL(800281D4):
    PSX_BLOCK(800281D4, 4);
    lw(ctx, RA, SP, 16);                            // 800281D4
    nop(ctx);                                       // 800281D8
    const u32 t = jr(ctx, RA);                      // 800281DC
    addiu(ctx, SP, SP, 24);                         // 800281E0
    PSX_JUMP_TO(t);
}

// Character output followed by a flush: as the buffered output (its carriage
// return and tab spaces through the buffered routine), then the waiting bytes
// are written; v0 = the write's result.
PSX_GAME_ROUTINE(800281E4, 0x128) {
    PSX_GAME_ENTRY(800281E4) {
        PSX_RESUME_AT(80028208);
        PSX_RESUME_AT(80028210);
        PSX_RESUME_AT(80028218);
        PSX_RESUME_AT(80028224);
        PSX_RESUME_AT(8002822C);
        PSX_RESUME_AT(80028244);
        PSX_RESUME_AT(8002824C);
        PSX_RESUME_AT(8002826C);
        PSX_RESUME_AT(8002827C);
        PSX_RESUME_AT(8002829C);
        PSX_RESUME_AT(800282A8);
        PSX_RESUME_AT(800282B0);
        PSX_RESUME_AT(800282C4);
        PSX_RESUME_AT(800282D8);
        PSX_RESUME_AT(800282F4);
        PSX_RESUME_AT(800282FC);
        PSX_RESUME_DEFAULT(800281E4);
    }
    PSX_BLOCK(800281E4, 9);
    addiu(ctx, SP, SP, -24);                        // 800281E4
    sw(ctx, 0x800281E8u, S0, SP, 16);               // 800281E8
    sw(ctx, 0x800281ECu, RA, SP, 20);               // 800281EC
    move(ctx, S0, A0);                              // 800281F0
    sll(ctx, V0, A0, 24);                           // 800281F4
    sra(ctx, V0, V0, 24);                           // 800281F8
    addiu(ctx, V1, ZERO, 9);                        // 800281FC
    {
        const bool t = beq(ctx, V0, V1);            // 80028200 tab
        addiu(ctx, V1, ZERO, 10);                   // 80028204
        PSX_BRANCH(t, 80028224, 0x80028208u);
    }
PSX_LABEL(80028208):
    PSX_BLOCK(80028208, 2);
    {
        const bool t = bne(ctx, V0, V1);            // 80028208
        nop(ctx);                                   // 8002820C
        PSX_BRANCH(t, 8002824C, 0x80028210u);
    }
PSX_LABEL(80028210):
    PSX_BLOCK(80028210, 2);
    jal(ctx, 0x80028210u);                          // 80028210 carriage return, buffered
    addiu(ctx, A0, ZERO, 13);                       // 80028214
    PSX_CALL(0x800280ACu);
PSX_LABEL(80028218):
    PSX_BLOCK(80028218, 3);
    lui(ctx, AT, 0x8007);                           // 80028218
    j(ctx);                                         // 8002821C
    sw(ctx, 0x80028220u, ZERO, AT, 0x244C);         // 80028220 column 0
    PSX_GOTO(8002827C);
PSX_LABEL(80028224):
    PSX_BLOCK(80028224, 2);
    jal(ctx, 0x80028224u);                          // 80028224 a space, buffered
    addiu(ctx, A0, ZERO, 32);                       // 80028228
    PSX_CALL(0x800280ACu);
PSX_LABEL(8002822C):
    PSX_BLOCK(8002822C, 6);
    lui(ctx, V0, 0x8007);                           // 8002822C
    lw(ctx, V0, V0, 0x244C);                        // 80028230
    nop(ctx);                                       // 80028234
    andi(ctx, V0, V0, 7);                           // 80028238
    {
        const bool t = bne(ctx, V0, ZERO);          // 8002823C
        nop(ctx);                                   // 80028240
        PSX_BRANCH(t, 80028224, 0x80028244u);
    }
PSX_LABEL(80028244):
    PSX_BLOCK(80028244, 2);
    j(ctx);                                         // 80028244
    nop(ctx);                                       // 80028248
    PSX_GOTO(800282C4);
PSX_LABEL(8002824C):
    PSX_BLOCK(8002824C, 8);
    andi(ctx, V0, S0, 0xFF);                        // 8002824C
    lui(ctx, AT, 0x8007);                           // 80028250
    addu(ctx, AT, AT, V0);                          // 80028254
    lb(ctx, V0, AT, 0x246D);                        // 80028258 class byte
    nop(ctx);                                       // 8002825C
    andi(ctx, V0, V0, 0x97);                        // 80028260
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028264
        lui(ctx, AT, 0x8007);                       // 80028268
        PSX_BRANCH(t, 8002827C, 0x8002826Cu);
    }
PSX_LABEL(8002826C):
    PSX_BLOCK(8002826C, 4);
    lw(ctx, V0, AT, 0x244C);                        // 8002826C
    nop(ctx);                                       // 80028270
    addiu(ctx, V0, V0, 1);                          // 80028274
    sw(ctx, 0x80028278u, V0, AT, 0x244C);           // 80028278
PSX_LABEL(8002827C):
    PSX_BLOCK(8002827C, 8);
    lui(ctx, AT, 0x8007);                           // 8002827C
    lw(ctx, A2, AT, 0x2450);                        // 80028280 count
    sltiu(ctx, V0, A2, 33);                         // 80028284 0..32?
    subu(ctx, V0, ZERO, V0);                        // 80028288
    and_(ctx, A2, A2, V0);                          // 8002828C else 0
    slti(ctx, V0, A2, 32);                          // 80028290
    {
        const bool t = bne(ctx, V0, ZERO);          // 80028294
        lui(ctx, A1, 0x8009);                       // 80028298
        PSX_BRANCH(t, 800282B0, 0x8002829Cu);
    }
PSX_LABEL(8002829C):
    PSX_BLOCK(8002829C, 3);
    addiu(ctx, A1, A1, 0x4CB8);                     // 8002829C
    jal(ctx, 0x800282A0u);                          // 800282A0 write the full buffer
    addiu(ctx, A0, ZERO, 1);                        // 800282A4
    PSX_CALL(0x80028FF8u);
PSX_LABEL(800282A8):
    PSX_BLOCK(800282A8, 2);
    lui(ctx, AT, 0x8007);                           // 800282A8
    move(ctx, A2, ZERO);                            // 800282AC
PSX_LABEL(800282B0):
    PSX_BLOCK(800282B0, 5);
    lui(ctx, V0, 0x8009);                           // 800282B0
    addu(ctx, V0, V0, A2);                          // 800282B4
    sb(ctx, 0x800282B8u, S0, V0, 0x4CB8);           // 800282B8
    addiu(ctx, V0, A2, 1);                          // 800282BC
    sw(ctx, 0x800282C0u, V0, AT, 0x2450);           // 800282C0
PSX_LABEL(800282C4):
    PSX_BLOCK(800282C4, 5);
    lui(ctx, AT, 0x8007);                           // 800282C4 the flush
    lw(ctx, A2, AT, 0x2450);                        // 800282C8
    nop(ctx);                                       // 800282CC
    {
        const bool t = blez(ctx, A2);               // 800282D0
        nop(ctx);                                   // 800282D4
        PSX_BRANCH(t, 800282FC, 0x800282D8u);
    }
PSX_LABEL(800282D8):
    PSX_BLOCK(800282D8, 7);
    lui(ctx, A1, 0x8009);                           // 800282D8
    addiu(ctx, A1, A1, 0x4CB8);                     // 800282DC
    addiu(ctx, A0, ZERO, 1);                        // 800282E0
    nop(ctx);                                       // 800282E4
    nop(ctx);                                       // 800282E8
    jal(ctx, 0x800282ECu);                          // 800282EC
    nop(ctx);                                       // 800282F0
    PSX_CALL(0x80028FF8u);
PSX_LABEL(800282F4):
    PSX_BLOCK(800282F4, 2);
    lui(ctx, AT, 0x8007);                           // 800282F4
    sw(ctx, 0x800282F8u, ZERO, AT, 0x2450);         // 800282F8
PSX_LABEL(800282FC):
    PSX_BLOCK(800282FC, 4);
    lw(ctx, RA, SP, 20);                            // 800282FC
    lw(ctx, S0, SP, 16);                            // 80028300
    const u32 t = jr(ctx, RA);                      // 80028304
    addiu(ctx, SP, SP, 24);                         // 80028308
    PSX_JUMP_TO(t);
}
