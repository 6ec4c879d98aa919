// Reverb work-area clear and the kernel's wait-for-event wrapper.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kClearBuffer = 0x80079D40u;  // 1024 bytes, the source of every chunk
}  // namespace

// Reverb work-area clear, a0 = reverb type: the area from the type's start to
// the end of sound memory (type 0: the last 16 units) overwritten from the
// 1024-byte buffer in chunks of at most 0x400 bytes by DMA, each waited for
// on the transfer event, with CPU writes and the transfer callback held off
// meanwhile; v0 = 0, or -1 for a type above 9 or an area that allocated
// memory reaches.
PSX_GAME_ROUTINE(80035F58, 0x8C) {
    PSX_GAME_ENTRY(80035F58) {
        PSX_RESUME_AT(80035F90);
        PSX_RESUME_AT(80035FA8);
        PSX_RESUME_AT(80035FB0);
        PSX_RESUME_AT(80035FC0);
        PSX_RESUME_AT(80035FD4);
        PSX_RESUME_DEFAULT(80035F58);
    }
    PSX_BLOCK(80035F58, 14);
    addiu(ctx, SP, SP, -0x38);                      // 80035F58
    sw(ctx, 0x80035F5Cu, ZERO, SP, 0x10);           // 80035F5C no callback saved
    sw(ctx, 0x80035F60u, S0, SP, 0x18);             // 80035F60
    sw(ctx, 0x80035F64u, S1, SP, 0x1C);             // 80035F64
    sw(ctx, 0x80035F68u, S2, SP, 0x20);             // 80035F68
    sw(ctx, 0x80035F6Cu, S3, SP, 0x24);             // 80035F6C
    sw(ctx, 0x80035F70u, S4, SP, 0x28);             // 80035F70
    sw(ctx, 0x80035F74u, S5, SP, 0x2C);             // 80035F74
    sw(ctx, 0x80035F78u, RA, SP, 0x30);             // 80035F78
    move(ctx, S0, A0);                              // 80035F7C type
    move(ctx, S3, ZERO);                            // 80035F80 no mode to restore
    sltiu(ctx, V0, A0, 10);                         // 80035F84
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035F88 no such type
        addiu(ctx, V0, ZERO, -1);                   // 80035F8C
        PSX_BRANCH_OUT(t, 0x800360C8u, 0x80035F90u);
    }
PSX_LABEL(80035F90):
    PSX_BLOCK(80035F90, 6);
    sll(ctx, V0, S0, 2);                            // 80035F90
    lui(ctx, A0, hi(kWorkStarts));                  // 80035F94
    addu(ctx, A0, A0, V0);                          // 80035F98
    lw(ctx, A0, A0, lo(kWorkStarts));               // 80035F9C
    jal(ctx, 0x80035FA0u);                          // 80035FA0
    nop(ctx);                                       // 80035FA4
    PSX_CALL(0x800353E8u);
PSX_LABEL(80035FA8):
    PSX_BLOCK(80035FA8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 80035FA8 allocated memory reaches the area
        addiu(ctx, V0, ZERO, -1);                   // 80035FAC
        PSX_BRANCH_OUT(t, 0x800360C8u, 0x80035FB0u);
    }
PSX_LABEL(80035FB0):
    PSX_BLOCK(80035FB0, 4);
    lui(ctx, V1, hi(kAddrShift));                   // 80035FB0
    lw(ctx, S4, V1, lo(kAddrShift));                // 80035FB4
    {
        const bool t = bne(ctx, S0, ZERO);          // 80035FB8
        nop(ctx);                                   // 80035FBC
        PSX_BRANCH(t, 80035FD4, 0x80035FC0u);
    }
PSX_LABEL(80035FC0):
    PSX_BLOCK(80035FC0, 5);
    addiu(ctx, V0, ZERO, 0x10);                     // 80035FC0 type 0: the last 16 units
    sllv(ctx, S1, V0, S4);                          // 80035FC4 size
    ori(ctx, V0, ZERO, 0xFFF0);                     // 80035FC8
    j(ctx);                                         // 80035FCC
    sllv(ctx, S2, V0, S4);                          // 80035FD0 byte address
    PSX_JUMP_TO(0x80035FF4u);
PSX_LABEL(80035FD4):
    PSX_BLOCK(80035FD4, 4);
    sll(ctx, V0, S0, 2);                            // 80035FD4
    lui(ctx, AT, hi(kWorkStarts));                  // 80035FD8
    addu(ctx, AT, AT, V0);                          // 80035FDC
    lw(ctx, V1, AT, lo(kWorkStarts));               // 80035FE0
    PSX_FALLTHROUGH_GAME(80035FE4);
}

PSX_GAME_ROUTINE(80035FE4, 0x10) {
    PSX_GAME_ENTRY(80035FE4) { PSX_RESUME_DEFAULT(80035FE4); }
    PSX_BLOCK(80035FE4, 4);
    lui(ctx, V0, 1);                                // 80035FE4
    subu(ctx, V0, V0, V1);                          // 80035FE8
    sllv(ctx, S1, V0, S4);                          // 80035FEC size
    sllv(ctx, S2, V1, S4);                          // 80035FF0 byte address
    PSX_FALLTHROUGH_GAME(80035FF4);
}

PSX_GAME_ROUTINE(80035FF4, 0xAC) {
    PSX_GAME_ENTRY(80035FF4) {
        PSX_RESUME_AT(80036008);
        PSX_RESUME_AT(80036010);
        PSX_RESUME_AT(80036020);
        PSX_RESUME_AT(80036030);
        PSX_RESUME_AT(80036040);
        PSX_RESUME_AT(8003604C);
        PSX_RESUME_AT(80036050);
        PSX_RESUME_AT(80036060);
        PSX_RESUME_AT(80036068);
        PSX_RESUME_AT(8003607C);
        PSX_RESUME_AT(80036090);
        PSX_RESUME_AT(80036098);
        PSX_RESUME_DEFAULT(80035FF4);
    }
    PSX_BLOCK(80035FF4, 5);
    lui(ctx, S0, hi(kTransferMethod));              // 80035FF4
    lw(ctx, V0, S0, lo(kTransferMethod));           // 80035FF8
    addiu(ctx, AT, ZERO, 1);                        // 80035FFC
    {
        const bool t = bne(ctx, V0, AT);            // 80036000
        nop(ctx);                                   // 80036004
        PSX_BRANCH(t, 80036010, 0x80036008u);
    }
PSX_LABEL(80036008):
    PSX_BLOCK(80036008, 2);
    sw(ctx, 0x80036008u, ZERO, S0, lo(kTransferMethod));// 80036008 DMA for the clear
    addiu(ctx, S3, ZERO, 1);                        // 8003600C
PSX_LABEL(80036010):
    PSX_BLOCK(80036010, 4);
    lw(ctx, V0, S0, lo(kTransferCallback));         // 80036010
    nop(ctx);                                       // 80036014
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036018
        nop(ctx);                                   // 8003601C
        PSX_BRANCH(t, 80036030, 0x80036020u);
    }
PSX_LABEL(80036020):
    PSX_BLOCK(80036020, 4);
    lw(ctx, V0, S0, lo(kTransferCallback));         // 80036020
    nop(ctx);                                       // 80036024
    sw(ctx, 0x80036028u, V0, SP, 0x10);             // 80036028 saved
    sw(ctx, 0x8003602Cu, ZERO, S0, lo(kTransferCallback));// 8003602C
PSX_LABEL(80036030):
    PSX_BLOCK(80036030, 4);
    sltiu(ctx, V0, S1, 0x401);                      // 80036030
    addiu(ctx, S4, ZERO, 0x400);                    // 80036034
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036038 more than 0x400 bytes left
        addiu(ctx, S5, ZERO, 1);                    // 8003603C
        PSX_BRANCH(t, 8003604C, 0x80036040u);
    }
PSX_LABEL(80036040):
    PSX_BLOCK(80036040, 3);
    move(ctx, S4, S1);                              // 80036040 the last chunk
    j(ctx);                                         // 80036044
    move(ctx, S5, ZERO);                            // 80036048
    PSX_GOTO(80036050);
PSX_LABEL(8003604C):
    PSX_BLOCK(8003604C, 1);
    nop(ctx);                                       // 8003604C
PSX_LABEL(80036050):
    PSX_BLOCK(80036050, 4);
    addiu(ctx, A0, ZERO, 2);                        // 80036050 start address
    move(ctx, A1, S2);                              // 80036054
    jal(ctx, 0x80036058u);                          // 80036058
    nop(ctx);                                       // 8003605C
    PSX_CALL(0x800340ACu);
PSX_LABEL(80036060):
    PSX_BLOCK(80036060, 2);
    jal(ctx, 0x80036060u);                          // 80036060
    addiu(ctx, A0, ZERO, 1);                        // 80036064 prepare the write
    PSX_CALL(0x800340ACu);
PSX_LABEL(80036068):
    PSX_BLOCK(80036068, 5);
    lui(ctx, A1, hi(kClearBuffer));                 // 80036068
    addiu(ctx, A1, A1, lo(kClearBuffer));           // 8003606C
    move(ctx, A2, S4);                              // 80036070
    jal(ctx, 0x80036074u);                          // 80036074
    addiu(ctx, A0, ZERO, 3);                        // 80036078 start the DMA
    PSX_CALL(0x800340ACu);
PSX_LABEL(8003607C):
    PSX_BLOCK(8003607C, 5);
    addiu(ctx, S1, S1, -0x400);                     // 8003607C
    addiu(ctx, S2, S2, 0x400);                      // 80036080
    lui(ctx, V0, hi(kEventHandle));                 // 80036084
    jal(ctx, 0x80036088u);                          // 80036088 wait for the transfer event
    lw(ctx, A0, V0, lo(kEventHandle));              // 8003608C
    PSX_CALL(0x800360F8u);
PSX_LABEL(80036090):
    PSX_BLOCK(80036090, 2);
    {
        const bool t = bne(ctx, S5, ZERO);          // 80036090 another chunk
        nop(ctx);                                   // 80036094
        PSX_BRANCH(t, 80036030, 0x80036098u);
    }
PSX_LABEL(80036098):
    PSX_BLOCK(80036098, 2);
    {
        const bool t = beq(ctx, S3, ZERO);          // 80036098
        nop(ctx);                                   // 8003609C
        PSX_BRANCH_OUT(t, 0x800360A8u, 0x800360A0u);
    }
    PSX_FALLTHROUGH_GAME(800360A0);
}

PSX_GAME_ROUTINE(800360A0, 0x8) {
    PSX_GAME_ENTRY(800360A0) { PSX_RESUME_DEFAULT(800360A0); }
    PSX_BLOCK(800360A0, 2);
    addiu(ctx, V0, ZERO, 1);                        // 800360A0
    sw(ctx, 0x800360A4u, V0, S0, lo(kTransferMethod));// 800360A4 CPU writes again
    PSX_FALLTHROUGH_GAME(800360A8);
}

PSX_GAME_ROUTINE(800360A8, 0x20) {
    PSX_GAME_ENTRY(800360A8) {
        PSX_RESUME_AT(800360B8);
        PSX_RESUME_AT(800360C0);
        PSX_RESUME_DEFAULT(800360A8);
    }
    PSX_BLOCK(800360A8, 4);
    lw(ctx, V0, SP, 0x10);                          // 800360A8
    nop(ctx);                                       // 800360AC
    {
        const bool t = beq(ctx, V0, ZERO);          // 800360B0
        nop(ctx);                                   // 800360B4
        PSX_BRANCH(t, 800360C0, 0x800360B8u);
    }
PSX_LABEL(800360B8):
    PSX_BLOCK(800360B8, 2);
    sw(ctx, 0x800360B8u, V0, S0, lo(kTransferCallback));// 800360B8 the callback again
    nop(ctx);                                       // 800360BC
PSX_LABEL(800360C0):
    PSX_BLOCK(800360C0, 2);
    move(ctx, V0, ZERO);                            // 800360C0
    nop(ctx);                                       // 800360C4
    PSX_FALLTHROUGH_GAME(800360C8);
}

PSX_GAME_ROUTINE(800360C8, 0x1C) {
    PSX_GAME_ENTRY(800360C8) { PSX_RESUME_DEFAULT(800360C8); }
    PSX_BLOCK(800360C8, 7);
    lw(ctx, RA, SP, 0x30);                          // 800360C8
    lw(ctx, S5, SP, 0x2C);                          // 800360CC
    lw(ctx, S4, SP, 0x28);                          // 800360D0
    lw(ctx, S3, SP, 0x24);                          // 800360D4
    lw(ctx, S2, SP, 0x20);                          // 800360D8
    lw(ctx, S1, SP, 0x1C);                          // 800360DC
    lw(ctx, S0, SP, 0x18);                          // 800360E0
    PSX_FALLTHROUGH_GAME(800360E4);
}

PSX_GAME_ROUTINE(800360E4, 0x8) {
    PSX_GAME_ENTRY(800360E4) { PSX_RESUME_DEFAULT(800360E4); }
    PSX_BLOCK(800360E4, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800360E4
        addiu(ctx, SP, SP, 0x38);                   // 800360E8
        PSX_JUMP_TO(t);
    }
}


// B0h:0Ah (wait for event) with the caller's a0-a3; the word after the delay
// slot falls into the key routine.
PSX_GAME_ROUTINE(800360F8, 0x10) {
    PSX_GAME_ENTRY(800360F8) {
        PSX_RESUME_AT(80036104);
        PSX_RESUME_DEFAULT(800360F8);
    }
    PSX_BLOCK(800360F8, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 800360F8
    {
        const u32 t = jr(ctx, T2);                  // 800360FC
        addiu(ctx, T1, ZERO, 0xA);                  // 80036100
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80036104):
    PSX_BLOCK(80036104, 1);
    nop(ctx);                                       // 80036104
    PSX_FALLTHROUGH_GAME(80036108);
}
