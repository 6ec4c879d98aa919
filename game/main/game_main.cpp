// The game's main (0x80010000): puts the system libraries into a known state
// (constructor list, interrupt manager, display off, three GPU library resets,
// debug level 0, the VRAM area 0,0-319,479 filled black, the sound library
// started with main volume 0 and reverb off), keeps the entry stack pointer,
// moves the stack to 0x801FF000, clears and seeds the game-state record at
// 0x8007F748 and the global words, runs the game's initialisation and enters
// the top-level loop, which never comes back.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80010000, 0x150) {
    PSX_GAME_ENTRY(80010000) {
        PSX_RESUME_AT(80010010);
        PSX_RESUME_AT(80010018);
        PSX_RESUME_AT(80010020);
        PSX_RESUME_AT(80010028);
        PSX_RESUME_AT(80010030);
        PSX_RESUME_AT(80010038);
        PSX_RESUME_AT(80010040);
        PSX_RESUME_AT(80010048);
        PSX_RESUME_AT(80010050);
        PSX_RESUME_AT(80010058);
        PSX_RESUME_AT(80010088);
        PSX_RESUME_AT(80010090);
        PSX_RESUME_AT(8001009C);
        PSX_RESUME_AT(800100A4);
        PSX_RESUME_AT(800100AC);
        PSX_RESUME_AT(800100B4);
        PSX_RESUME_AT(800100BC);
        PSX_RESUME_AT(800100CC);
        PSX_RESUME_AT(800100E8);
        PSX_RESUME_AT(8001013C);
        PSX_RESUME_AT(80010144);
        PSX_RESUME_DEFAULT(80010000);
    }
    PSX_BLOCK(80010000, 4);
    addiu(ctx, SP, SP, -32);                        // 80010000
    sw(ctx, 0x80010004u, RA, SP, 24);               // 80010004
    jal(ctx, 0x80010008u);                          // 80010008 the constructor list
    nop(ctx);                                       // 8001000C
    PSX_CALL(0x80028D30u);
PSX_LABEL(80010010):
    PSX_BLOCK(80010010, 2);
    jal(ctx, 0x80010010u);                          // 80010010 interrupt manager entry +0x0C
    nop(ctx);                                       // 80010014
    PSX_CALL(0x800292A8u);
PSX_LABEL(80010018):
    PSX_BLOCK(80010018, 2);
    jal(ctx, 0x80010018u);                          // 80010018 VSync(0)
    move(ctx, A0, ZERO);                            // 8001001C
    PSX_CALL(0x80029018u);
PSX_LABEL(80010020):
    PSX_BLOCK(80010020, 2);
    jal(ctx, 0x80010020u);                          // 80010020 display off
    move(ctx, A0, ZERO);                            // 80010024
    PSX_CALL(0x8002AB8Cu);
PSX_LABEL(80010028):
    PSX_BLOCK(80010028, 2);
    jal(ctx, 0x80010028u);                          // 80010028 GPU library reset, mode 0
    move(ctx, A0, ZERO);                            // 8001002C
    PSX_CALL(0x8002A8A8u);
PSX_LABEL(80010030):
    PSX_BLOCK(80010030, 2);
    jal(ctx, 0x80010030u);                          // 80010030 mode 1
    addiu(ctx, A0, ZERO, 1);                        // 80010034
    PSX_CALL(0x8002A8A8u);
PSX_LABEL(80010038):
    PSX_BLOCK(80010038, 2);
    jal(ctx, 0x80010038u);                          // 80010038 mode 3
    addiu(ctx, A0, ZERO, 3);                        // 8001003C
    PSX_CALL(0x8002A8A8u);
PSX_LABEL(80010040):
    PSX_BLOCK(80010040, 2);
    jal(ctx, 0x80010040u);                          // 80010040 debug level 0
    move(ctx, A0, ZERO);                            // 80010044
    PSX_CALL(0x8002AA1Cu);
PSX_LABEL(80010048):
    PSX_BLOCK(80010048, 2);
    jal(ctx, 0x80010048u);                          // 80010048 VSync(0)
    move(ctx, A0, ZERO);                            // 8001004C
    PSX_CALL(0x80029018u);
PSX_LABEL(80010050):
    PSX_BLOCK(80010050, 2);
    jal(ctx, 0x80010050u);                          // 80010050 display off again
    move(ctx, A0, ZERO);                            // 80010054
    PSX_CALL(0x8002AB8Cu);
PSX_LABEL(80010058):
    PSX_BLOCK(80010058, 12);
    lui(ctx, A0, 0x8008);                           // 80010058
    addiu(ctx, A0, A0, 0x2A08);                     // 8001005C the clear rectangle
    sh(ctx, 0x80010060u, ZERO, A0, 0);              // 80010060 x 0
    sh(ctx, 0x80010064u, ZERO, A0, 2);              // 80010064 y 0
    addiu(ctx, V0, ZERO, 320);                      // 80010068
    sh(ctx, 0x8001006Cu, V0, A0, 4);                // 8001006C width 320
    addiu(ctx, V0, ZERO, 480);                      // 80010070
    sh(ctx, 0x80010074u, V0, A0, 6);                // 80010074 height 480
    move(ctx, A1, ZERO);                            // 80010078 black
    move(ctx, A2, ZERO);                            // 8001007C
    jal(ctx, 0x80010080u);                          // 80010080 queued fill
    move(ctx, A3, ZERO);                            // 80010084
    PSX_CALL(0x8002ADA8u);
PSX_LABEL(80010088):
    PSX_BLOCK(80010088, 2);
    jal(ctx, 0x80010088u);                          // 80010088 sound library start-up
    nop(ctx);                                       // 8001008C
    PSX_CALL(0x80032E58u);
PSX_LABEL(80010090):
    PSX_BLOCK(80010090, 3);
    move(ctx, A0, ZERO);                            // 80010090
    jal(ctx, 0x80010094u);                          // 80010094 main volume 0, 0
    move(ctx, A1, ZERO);                            // 80010098
    PSX_CALL(0x80032F38u);
PSX_LABEL(8001009C):
    PSX_BLOCK(8001009C, 2);
    jal(ctx, 0x8001009Cu);                          // 8001009C reverb off
    nop(ctx);                                       // 800100A0
    PSX_CALL(0x80033068u);
PSX_LABEL(800100A4):
    PSX_BLOCK(800100A4, 2);
    jal(ctx, 0x800100A4u);                          // 800100A4 reverb type 0
    move(ctx, A0, ZERO);                            // 800100A8
    PSX_CALL(0x80032FC8u);
PSX_LABEL(800100AC):
    PSX_BLOCK(800100AC, 2);
    jal(ctx, 0x800100ACu);                          // 800100AC reverb work area
    move(ctx, A0, ZERO);                            // 800100B0
    PSX_CALL(0x80035F58u);
PSX_LABEL(800100B4):
    PSX_BLOCK(800100B4, 2);
    jal(ctx, 0x800100B4u);                          // 800100B4 read the stack pointer
    nop(ctx);                                       // 800100B8
    PSX_CALL(0x80029008u);
PSX_LABEL(800100BC):
    PSX_BLOCK(800100BC, 4);
    sw(ctx, 0x800100BCu, V0, GP, 0x88);             // 800100BC saved entry stack word
    lui(ctx, A0, 0x8020);                           // 800100C0
    jal(ctx, 0x800100C4u);                          // 800100C4 stack to 0x801FF000
    addiu(ctx, A0, A0, -0x1000);                    // 800100C8
    PSX_CALL(0x80028FE8u);
PSX_LABEL(800100CC):
    PSX_BLOCK(800100CC, 7);
    sw(ctx, 0x800100CCu, ZERO, GP, 0x68);           // 800100CC prepared-file flag
    lui(ctx, A0, 0x8008);                           // 800100D0
    addiu(ctx, A0, A0, -0x8B8);                     // 800100D4 the game-state record 0x8007F748
    sw(ctx, 0x800100D8u, A0, GP, 0x120);            // 800100D8 game-state pointer
    move(ctx, A1, ZERO);                            // 800100DC
    jal(ctx, 0x800100E0u);                          // 800100E0 clear its 472 bytes
    addiu(ctx, A2, ZERO, 472);                      // 800100E4
    PSX_CALL(0x8002785Cu);
PSX_LABEL(800100E8):
    PSX_BLOCK(800100E8, 21);
    sw(ctx, 0x800100E8u, ZERO, GP, 0x180);          // 800100E8 load-source word: the CD path
    sw(ctx, 0x800100ECu, ZERO, GP, 0x9C);           // 800100EC decode flag
    addiu(ctx, V0, ZERO, 1);                        // 800100F0
    sw(ctx, 0x800100F4u, V0, GP, 0xF4);             // 800100F4 data-loading word
    lw(ctx, V1, GP, 0x120);                         // 800100F8
    sw(ctx, 0x800100FCu, ZERO, V1, 0xD4);           // 800100FC
    sw(ctx, 0x80010100u, ZERO, V1, 0xD8);           // 80010100
    sw(ctx, 0x80010104u, ZERO, V1, 0xDC);           // 80010104
    sw(ctx, 0x80010108u, V0, V1, 0xE0);             // 80010108 +0xE0 = 1
    addiu(ctx, V0, ZERO, 1800);                     // 8001010C
    sw(ctx, 0x80010110u, V0, V1, 0xE8);             // 80010110 +0xE8 = 1800
    addiu(ctx, V0, ZERO, 2);                        // 80010114
    sw(ctx, 0x80010118u, V0, V1, 0xEC);             // 80010118 +0xEC = 2
    sh(ctx, 0x8001011Cu, ZERO, V1, 0x1D4);          // 8001011C
    sh(ctx, 0x80010120u, ZERO, V1, 0x1D6);          // 80010120
    lui(ctx, AT, 0x8008);                           // 80010124
    sh(ctx, 0x80010128u, ZERO, AT, -0x664);         // 80010128 display-standard flag 0x8007F99C
    lui(ctx, AT, 0x8008);                           // 8001012C
    sh(ctx, 0x80010130u, ZERO, AT, -0x662);         // 80010130 and the halfword after it
    jal(ctx, 0x80010134u);                          // 80010134 the game's initialisation
    nop(ctx);                                       // 80010138
    PSX_CALL(0x800181F0u);
PSX_LABEL(8001013C):
    PSX_BLOCK(8001013C, 2);
    jal(ctx, 0x8001013Cu);                          // 8001013C the top-level loop (never returns)
    nop(ctx);                                       // 80010140
    PSX_CALL(0x80019CA0u);
PSX_LABEL(80010144):
    PSX_BLOCK(80010144, 3);
    lw(ctx, RA, SP, 24);                            // 80010144
    {
        const u32 t = jr(ctx, RA);                  // 80010148
        addiu(ctx, SP, SP, 32);                     // 8001014C
        PSX_JUMP_TO(t);
    }
}
