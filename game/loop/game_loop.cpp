// The top-level game loop (0x80019CA0): one routine that never returns, in
// four stretches. Start-up (display, vertical-blank callback, volume words,
// the fixed rotation matrix, two images to VRAM, display on, front-end
// resources); the game start at 0x80019EC4 (front end, new game, CD audio
// restart while the CD-audio flag is set, play set-up, the loop's registers);
// the top of every frame at 0x80019FA8 (vertical-blank pacing, frame counter
// and step, pause freeze, scheduled transitions: new life, front end, next
// stage, image screen); the per-frame work at 0x8001A25C (projection
// distance, flip, fade-in, pads and pause, camera, view, state machine,
// overlays, ambient sound, cursor, mesh, drawing passes, target selection)
// and the jump back at 0x8001A61C. Values kept across calls: s2 = 1, s4 = 2,
// s3 = the file-name buffer 0x8008B9E8, s1 = the view record 0x80091DF8.
// The part flag words of the frame's mesh are marked for at most 264 parts,
// the table's room.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80019CA0, 0x984) {
    PSX_GAME_ENTRY(80019CA0) {
        PSX_RESUME_AT(80019CC4);
        PSX_RESUME_AT(80019CCC);
        PSX_RESUME_AT(80019CD4);
        PSX_RESUME_AT(80019CDC);
        PSX_RESUME_AT(80019D0C);
        PSX_RESUME_AT(80019D18);
        PSX_RESUME_AT(80019D40);
        PSX_RESUME_AT(80019D48);
        PSX_RESUME_AT(80019D50);
        PSX_RESUME_AT(80019D58);
        PSX_RESUME_AT(80019D60);
        PSX_RESUME_AT(80019D6C);
        PSX_RESUME_AT(80019DAC);
        PSX_RESUME_AT(80019DB4);
        PSX_RESUME_AT(80019DF0);
        PSX_RESUME_AT(80019E10);
        PSX_RESUME_AT(80019E3C);
        PSX_RESUME_AT(80019E54);
        PSX_RESUME_AT(80019E80);
        PSX_RESUME_AT(80019E88);
        PSX_RESUME_AT(80019E90);
        PSX_RESUME_AT(80019EA8);
        PSX_RESUME_AT(80019EC4);
        PSX_RESUME_AT(80019EDC);
        PSX_RESUME_AT(80019EE4);
        PSX_RESUME_AT(80019EEC);
        PSX_RESUME_AT(80019F04);
        PSX_RESUME_AT(80019F0C);
        PSX_RESUME_AT(80019F14);
        PSX_RESUME_AT(80019F1C);
        PSX_RESUME_AT(80019F34);
        PSX_RESUME_AT(80019F3C);
        PSX_RESUME_AT(80019F4C);
        PSX_RESUME_AT(80019F54);
        PSX_RESUME_AT(80019F5C);
        PSX_RESUME_AT(80019F68);
        PSX_RESUME_AT(80019F70);
        PSX_RESUME_AT(80019F78);
        PSX_RESUME_AT(80019F80);
        PSX_RESUME_AT(80019F88);
        PSX_RESUME_AT(80019FA8);
        PSX_RESUME_AT(80019FC0);
        PSX_RESUME_AT(80019FE8);
        PSX_RESUME_AT(80019FF0);
        PSX_RESUME_AT(8001A000);
        PSX_RESUME_AT(8001A010);
        PSX_RESUME_AT(8001A014);
        PSX_RESUME_AT(8001A024);
        PSX_RESUME_AT(8001A030);
        PSX_RESUME_AT(8001A044);
        PSX_RESUME_AT(8001A050);
        PSX_RESUME_AT(8001A058);
        PSX_RESUME_AT(8001A060);
        PSX_RESUME_AT(8001A068);
        PSX_RESUME_AT(8001A070);
        PSX_RESUME_AT(8001A078);
        PSX_RESUME_AT(8001A084);
        PSX_RESUME_AT(8001A08C);
        PSX_RESUME_AT(8001A094);
        PSX_RESUME_AT(8001A0BC);
        PSX_RESUME_AT(8001A0C4);
        PSX_RESUME_AT(8001A0DC);
        PSX_RESUME_AT(8001A104);
        PSX_RESUME_AT(8001A118);
        PSX_RESUME_AT(8001A130);
        PSX_RESUME_AT(8001A138);
        PSX_RESUME_AT(8001A148);
        PSX_RESUME_AT(8001A150);
        PSX_RESUME_AT(8001A158);
        PSX_RESUME_AT(8001A164);
        PSX_RESUME_AT(8001A16C);
        PSX_RESUME_AT(8001A174);
        PSX_RESUME_AT(8001A17C);
        PSX_RESUME_AT(8001A184);
        PSX_RESUME_AT(8001A18C);
        PSX_RESUME_AT(8001A1A4);
        PSX_RESUME_AT(8001A1B4);
        PSX_RESUME_AT(8001A1BC);
        PSX_RESUME_AT(8001A1C4);
        PSX_RESUME_AT(8001A1CC);
        PSX_RESUME_AT(8001A1D4);
        PSX_RESUME_AT(8001A1E0);
        PSX_RESUME_AT(8001A1E8);
        PSX_RESUME_AT(8001A1F4);
        PSX_RESUME_AT(8001A1FC);
        PSX_RESUME_AT(8001A208);
        PSX_RESUME_AT(8001A210);
        PSX_RESUME_AT(8001A21C);
        PSX_RESUME_AT(8001A224);
        PSX_RESUME_AT(8001A230);
        PSX_RESUME_AT(8001A238);
        PSX_RESUME_AT(8001A248);
        PSX_RESUME_AT(8001A250);
        PSX_RESUME_AT(8001A258);
        PSX_RESUME_AT(8001A25C);
        PSX_RESUME_AT(8001A26C);
        PSX_RESUME_AT(8001A278);
        PSX_RESUME_AT(8001A2A0);
        PSX_RESUME_AT(8001A2A8);
        PSX_RESUME_AT(8001A2BC);
        PSX_RESUME_AT(8001A2CC);
        PSX_RESUME_AT(8001A2D8);
        PSX_RESUME_AT(8001A2E0);
        PSX_RESUME_AT(8001A2E8);
        PSX_RESUME_AT(8001A2F4);
        PSX_RESUME_AT(8001A2F8);
        PSX_RESUME_AT(8001A308);
        PSX_RESUME_AT(8001A314);
        PSX_RESUME_AT(8001A320);
        PSX_RESUME_AT(8001A330);
        PSX_RESUME_AT(8001A338);
        PSX_RESUME_AT(8001A344);
        PSX_RESUME_AT(8001A354);
        PSX_RESUME_AT(8001A368);
        PSX_RESUME_AT(8001A378);
        PSX_RESUME_AT(8001A394);
        PSX_RESUME_AT(8001A3A4);
        PSX_RESUME_AT(8001A42C);
        PSX_RESUME_AT(8001A43C);
        PSX_RESUME_AT(8001A45C);
        PSX_RESUME_AT(8001A464);
        PSX_RESUME_AT(8001A470);
        PSX_RESUME_AT(8001A494);
        PSX_RESUME_AT(8001A4A4);
        PSX_RESUME_AT(8001A4B0);
        PSX_RESUME_AT(8001A4BC);
        PSX_RESUME_AT(8001A4C8);
        PSX_RESUME_AT(8001A4DC);
        PSX_RESUME_AT(8001A4E8);
        PSX_RESUME_AT(8001A4F4);
        PSX_RESUME_AT(8001A4FC);
        PSX_RESUME_AT(8001A504);
        PSX_RESUME_AT(8001A50C);
        PSX_RESUME_AT(8001A51C);
        PSX_RESUME_AT(8001A524);
        PSX_RESUME_AT(8001A52C);
        PSX_RESUME_AT(8001A540);
        PSX_RESUME_AT(8001A548);
        PSX_RESUME_AT(8001A55C);
        PSX_RESUME_AT(8001A560);
        PSX_RESUME_AT(8001A56C);
        PSX_RESUME_AT(8001A57C);
        PSX_RESUME_AT(8001A58C);
        PSX_RESUME_AT(8001A598);
        PSX_RESUME_AT(8001A5C0);
        PSX_RESUME_AT(8001A5C8);
        PSX_RESUME_AT(8001A5D8);
        PSX_RESUME_AT(8001A5F0);
        PSX_RESUME_AT(8001A5F8);
        PSX_RESUME_AT(8001A604);
        PSX_RESUME_AT(8001A60C);
        PSX_RESUME_AT(8001A614);
        PSX_RESUME_AT(8001A61C);
        PSX_RESUME_DEFAULT(80019CA0);
    }
    PSX_BLOCK(80019CA0, 9);
    addiu(ctx, SP, SP, -0x58);                      // 80019CA0
    sw(ctx, 0x80019CA4u, S0, SP, 0x38);             // 80019CA4
    sw(ctx, 0x80019CA8u, S1, SP, 0x3C);             // 80019CA8
    sw(ctx, 0x80019CACu, S2, SP, 0x40);             // 80019CAC
    sw(ctx, 0x80019CB0u, S3, SP, 0x44);             // 80019CB0
    sw(ctx, 0x80019CB4u, S4, SP, 0x48);             // 80019CB4
    sw(ctx, 0x80019CB8u, RA, SP, 0x4C);             // 80019CB8
    jal(ctx, 0x80019CBCu);                          // 80019CBC element counts and ordering-table length
    nop(ctx);                                       // 80019CC0
    PSX_CALL(0x80018838u);
PSX_LABEL(80019CC4):
    PSX_BLOCK(80019CC4, 2);
    jal(ctx, 0x80019CC4u);                          // 80019CC4 graphics reset, mode 1
    addiu(ctx, A0, ZERO, 1);                        // 80019CC8
    PSX_CALL(0x8002A8A8u);
PSX_LABEL(80019CCC):
    PSX_BLOCK(80019CCC, 2);
    jal(ctx, 0x80019CCCu);                          // 80019CCC mode 3
    addiu(ctx, A0, ZERO, 3);                        // 80019CD0
    PSX_CALL(0x8002A8A8u);
PSX_LABEL(80019CD4):
    PSX_BLOCK(80019CD4, 2);
    jal(ctx, 0x80019CD4u);                          // 80019CD4 368-wide display set-up
    addiu(ctx, S1, ZERO, 1);                        // 80019CD8
    PSX_CALL(0x80011648u);
PSX_LABEL(80019CDC):
    PSX_BLOCK(80019CDC, 12);
    lui(ctx, V0, 0x8008);                           // 80019CDC
    lh(ctx, V0, V0, -0x66A);                        // 80019CE0 display buffer index
    nop(ctx);                                       // 80019CE4
    sll(ctx, V1, V0, 2);                            // 80019CE8
    addu(ctx, V1, V1, V0);                          // 80019CEC
    sll(ctx, V1, V1, 5);                            // 80019CF0
    lui(ctx, S0, 0x8008);                           // 80019CF4
    addiu(ctx, S0, S0, 0x28C0);                     // 80019CF8 frame buffer record 0
    addu(ctx, V1, V1, S0);                          // 80019CFC
    sw(ctx, 0x80019D00u, V1, GP, 0x138);            // 80019D00 current frame buffer pointer
    jal(ctx, 0x80019D04u);                          // 80019D04 record 0's primitive pool
    move(ctx, A0, S0);                              // 80019D08
    PSX_CALL(0x8001218Cu);
PSX_LABEL(80019D0C):
    PSX_BLOCK(80019D0C, 3);
    lui(ctx, A0, 0x8008);                           // 80019D0C
    jal(ctx, 0x80019D10u);                          // 80019D10 record 1's
    addiu(ctx, A0, A0, 0x2960);                     // 80019D14
    PSX_CALL(0x8001218Cu);
PSX_LABEL(80019D18):
    PSX_BLOCK(80019D18, 10);
    lw(ctx, V0, GP, 0x120);                         // 80019D18
    nop(ctx);                                       // 80019D1C
    lhu(ctx, V1, V0, 0x158);                        // 80019D20
    lhu(ctx, V0, V0, 0x15A);                        // 80019D24
    lui(ctx, AT, 0x8008);                           // 80019D28
    sh(ctx, 0x80019D2Cu, V1, AT, -0x668);           // 80019D2C screen position x
    lui(ctx, AT, 0x8008);                           // 80019D30
    sh(ctx, 0x80019D34u, V0, AT, -0x666);           // 80019D34 and y
    jal(ctx, 0x80019D38u);                          // 80019D38 vertical-blank wait
    move(ctx, A0, ZERO);                            // 80019D3C
    PSX_CALL(0x80029018u);
PSX_LABEL(80019D40):
    PSX_BLOCK(80019D40, 2);
    jal(ctx, 0x80019D40u);                          // 80019D40 VRAM clear
    nop(ctx);                                       // 80019D44
    PSX_CALL(0x80011E68u);
PSX_LABEL(80019D48):
    PSX_BLOCK(80019D48, 2);
    jal(ctx, 0x80019D48u);                          // 80019D48
    move(ctx, A0, ZERO);                            // 80019D4C
    PSX_CALL(0x80029018u);
PSX_LABEL(80019D50):
    PSX_BLOCK(80019D50, 2);
    jal(ctx, 0x80019D50u);                          // 80019D50 no vertical-blank callback
    move(ctx, A0, ZERO);                            // 80019D54
    PSX_CALL(0x80029338u);
PSX_LABEL(80019D58):
    PSX_BLOCK(80019D58, 2);
    jal(ctx, 0x80019D58u);                          // 80019D58
    move(ctx, A0, ZERO);                            // 80019D5C
    PSX_CALL(0x80029018u);
PSX_LABEL(80019D60):
    PSX_BLOCK(80019D60, 3);
    lui(ctx, A0, 0x8002);                           // 80019D60
    jal(ctx, 0x80019D64u);                          // 80019D64 the game's vertical-blank callback 0x8001F7B4
    addiu(ctx, A0, A0, -0x84C);                     // 80019D68
    PSX_CALL(0x80029338u);
PSX_LABEL(80019D6C):
    PSX_BLOCK(80019D6C, 16);
    sh(ctx, 0x80019D6Cu, ZERO, GP, 0x124);          // 80019D6C sound volume level 0
    addiu(ctx, V0, ZERO, 100);                      // 80019D70
    sh(ctx, 0x80019D74u, V0, GP, 0x134);            // 80019D74 CD audio volume level 100
    lw(ctx, V0, GP, 0x120);                         // 80019D78
    nop(ctx);                                       // 80019D7C
    lhu(ctx, V1, V0, 0x154);                        // 80019D80
    lh(ctx, A0, V0, 0x156);                         // 80019D84 music volume setting
    sh(ctx, 0x80019D88u, V1, GP, 0xB6);             // 80019D88 effect volume word
    sll(ctx, V1, A0, 14);                           // 80019D8C
    subu(ctx, V1, V1, A0);                          // 80019D90 x 16383
    addiu(ctx, V0, ZERO, 100);                      // 80019D94
    div(ctx, V1, V0);                               // 80019D98
    mflo(ctx, V1);                                  // 80019D9C
    sh(ctx, 0x80019DA0u, V1, GP, 0x172);            // 80019DA0 music volume scale
    jal(ctx, 0x80019DA4u);                          // 80019DA4 voice volumes, reverb off
    move(ctx, A0, ZERO);                            // 80019DA8
    PSX_CALL(0x8001404Cu);
PSX_LABEL(80019DAC):
    PSX_BLOCK(80019DAC, 2);
    jal(ctx, 0x80019DACu);                          // 80019DAC CD audio volume
    nop(ctx);                                       // 80019DB0
    PSX_CALL(0x80013EFCu);
PSX_LABEL(80019DB4):
    PSX_BLOCK(80019DB4, 15);
    lui(ctx, A0, 0x8009);                           // 80019DB4
    addiu(ctx, A0, A0, -0x4170);                    // 80019DB8 rotation angles
    addiu(ctx, V0, ZERO, 0x400);                    // 80019DBC
    sh(ctx, 0x80019DC0u, V0, A0, 0);                // 80019DC0
    sh(ctx, 0x80019DC4u, ZERO, A0, 2);              // 80019DC4
    sh(ctx, 0x80019DC8u, ZERO, A0, 4);              // 80019DC8
    lw(ctx, V0, GP, 0x120);                         // 80019DCC
    nop(ctx);                                       // 80019DD0
    addiu(ctx, V1, V0, 0x10C);                      // 80019DD4
    sw(ctx, 0x80019DD8u, V1, GP, 0x2F8);            // 80019DD8
    addiu(ctx, V1, V0, 0x11C);                      // 80019DDC
    sw(ctx, 0x80019DE0u, V1, GP, 0x2FC);            // 80019DE0
    lui(ctx, A1, 0x8009);                           // 80019DE4
    jal(ctx, 0x80019DE8u);                          // 80019DE8 the fixed rotation matrix
    addiu(ctx, A1, A1, 0x0758);                     // 80019DEC
    PSX_CALL(0x8002E558u);
PSX_LABEL(80019DF0):
    PSX_BLOCK(80019DF0, 8);
    lui(ctx, S0, 0x8009);                           // 80019DF0
    addiu(ctx, S0, S0, -0x4618);                    // 80019DF4 file-name buffer
    lw(ctx, A2, GP, 0x2F8);                         // 80019DF8 first name field
    lw(ctx, A3, GP, 0x2FC);                         // 80019DFC second name field
    lui(ctx, A1, 0x8008);                           // 80019E00
    addiu(ctx, A1, A1, -0x5834);                    // 80019E04 format
    jal(ctx, 0x80019E08u);                          // 80019E08 sprintf
    move(ctx, A0, S0);                              // 80019E0C
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80019E10):
    PSX_BLOCK(80019E10, 11);
    addiu(ctx, V0, ZERO, 1);                        // 80019E10
    sw(ctx, 0x80019E14u, V0, SP, 0x10);             // 80019E14 texture 1
    sw(ctx, 0x80019E18u, V0, SP, 0x14);             // 80019E18 CLUT 1
    lui(ctx, V0, 0x8006);                           // 80019E1C
    addiu(ctx, V0, V0, 0x1FA0);                     // 80019E20
    sw(ctx, 0x80019E24u, V0, SP, 0x18);             // 80019E24 image data
    move(ctx, A0, ZERO);                            // 80019E28
    move(ctx, A1, S0);                              // 80019E2C
    addiu(ctx, A2, ZERO, 0x180);                    // 80019E30
    jal(ctx, 0x80019E34u);                          // 80019E34 image upload to (384, 0)
    move(ctx, A3, ZERO);                            // 80019E38
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80019E3C):
    PSX_BLOCK(80019E3C, 6);
    lw(ctx, A2, GP, 0x2F8);                         // 80019E3C first name field
    lw(ctx, A3, GP, 0x2FC);                         // 80019E40 second name field
    lui(ctx, A1, 0x8008);                           // 80019E44
    addiu(ctx, A1, A1, -0x5804);                    // 80019E48 format
    jal(ctx, 0x80019E4Cu);                          // 80019E4C
    move(ctx, A0, S0);                              // 80019E50
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80019E54):
    PSX_BLOCK(80019E54, 11);
    addiu(ctx, V0, ZERO, 6);                        // 80019E54
    sw(ctx, 0x80019E58u, V0, SP, 0x10);             // 80019E58 texture 6
    sw(ctx, 0x80019E5Cu, V0, SP, 0x14);             // 80019E5C CLUT 6
    lui(ctx, V0, 0x8005);                           // 80019E60
    addiu(ctx, V0, V0, 0x1D94);                     // 80019E64
    sw(ctx, 0x80019E68u, V0, SP, 0x18);             // 80019E68
    move(ctx, A0, ZERO);                            // 80019E6C
    move(ctx, A1, S0);                              // 80019E70
    addiu(ctx, A2, ZERO, 0x180);                    // 80019E74
    jal(ctx, 0x80019E78u);                          // 80019E78 image upload to (384, 256)
    addiu(ctx, A3, ZERO, 0x100);                    // 80019E7C
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80019E80):
    PSX_BLOCK(80019E80, 2);
    jal(ctx, 0x80019E80u);                          // 80019E80
    move(ctx, A0, ZERO);                            // 80019E84
    PSX_CALL(0x80029018u);
PSX_LABEL(80019E88):
    PSX_BLOCK(80019E88, 2);
    jal(ctx, 0x80019E88u);                          // 80019E88 display on
    addiu(ctx, A0, ZERO, 1);                        // 80019E8C
    PSX_CALL(0x8002AB8Cu);
PSX_LABEL(80019E90):
    PSX_BLOCK(80019E90, 6);
    sw(ctx, 0x80019E90u, S1, GP, 0x34);             // 80019E90 loading display on
    addiu(ctx, V0, ZERO, 2);                        // 80019E94
    sw(ctx, 0x80019E98u, V0, GP, 0x38);             // 80019E98 target 2
    sw(ctx, 0x80019E9Cu, V0, GP, 0x2C0);            // 80019E9C counter 2
    jal(ctx, 0x80019EA0u);                          // 80019EA0 front-end resources
    nop(ctx);                                       // 80019EA4
    PSX_CALL(0x80018AA4u);
PSX_LABEL(80019EA8):
    PSX_BLOCK(80019EA8, 7);
    nop(ctx);                                       // 80019EA8 padding
    nop(ctx);                                       // 80019EAC padding
    nop(ctx);                                       // 80019EB0 padding
    nop(ctx);                                       // 80019EB4 padding
    nop(ctx);                                       // 80019EB8 padding
    nop(ctx);                                       // 80019EBC padding
    nop(ctx);                                       // 80019EC0 padding
PSX_LABEL(80019EC4):
    PSX_BLOCK(80019EC4, 6);
    lw(ctx, V0, GP, 0x120);                         // 80019EC4 game-state record
    nop(ctx);                                       // 80019EC8
    lh(ctx, V0, V0, 0x1D4);                         // 80019ECC CD-audio flag, read anew
    nop(ctx);                                       // 80019ED0
    {
        const bool t = beq(ctx, V0, ZERO);          // 80019ED4
        nop(ctx);                                   // 80019ED8
        PSX_BRANCH(t, 80019EE4, 0x80019EDCu);
    }
PSX_LABEL(80019EDC):
    PSX_BLOCK(80019EDC, 2);
    jal(ctx, 0x80019EDCu);                          // 80019EDC CD audio stop
    nop(ctx);                                       // 80019EE0
    PSX_CALL(0x80014BE0u);
PSX_LABEL(80019EE4):
    PSX_BLOCK(80019EE4, 2);
    jal(ctx, 0x80019EE4u);                          // 80019EE4 the front end
    nop(ctx);                                       // 80019EE8
    PSX_CALL(0x80018D14u);
PSX_LABEL(80019EEC):
    PSX_BLOCK(80019EEC, 6);
    lw(ctx, V0, GP, 0x120);                         // 80019EEC game-state record
    nop(ctx);                                       // 80019EF0
    lh(ctx, V0, V0, 0x1D4);                         // 80019EF4 CD-audio flag, read anew
    nop(ctx);                                       // 80019EF8
    {
        const bool t = beq(ctx, V0, ZERO);          // 80019EFC
        nop(ctx);                                   // 80019F00
        PSX_BRANCH(t, 80019F0C, 0x80019F04u);
    }
PSX_LABEL(80019F04):
    PSX_BLOCK(80019F04, 2);
    jal(ctx, 0x80019F04u);                          // 80019F04 CD audio stop
    nop(ctx);                                       // 80019F08
    PSX_CALL(0x80014BE0u);
PSX_LABEL(80019F0C):
    PSX_BLOCK(80019F0C, 2);
    jal(ctx, 0x80019F0Cu);                          // 80019F0C new-game values
    nop(ctx);                                       // 80019F10
    PSX_CALL(0x80018CF4u);
PSX_LABEL(80019F14):
    PSX_BLOCK(80019F14, 2);
    jal(ctx, 0x80019F14u);                          // 80019F14 stage parameters and set-up
    nop(ctx);                                       // 80019F18
    PSX_CALL(0x80018A44u);
PSX_LABEL(80019F1C):
    PSX_BLOCK(80019F1C, 6);
    lw(ctx, V0, GP, 0x120);                         // 80019F1C game-state record
    nop(ctx);                                       // 80019F20
    lh(ctx, V0, V0, 0x1D4);                         // 80019F24 CD-audio flag, read anew
    nop(ctx);                                       // 80019F28
    {
        const bool t = beq(ctx, V0, ZERO);          // 80019F2C
        nop(ctx);                                   // 80019F30
        PSX_BRANCH(t, 80019F78, 0x80019F34u);
    }
PSX_LABEL(80019F34):
    PSX_BLOCK(80019F34, 2);
    jal(ctx, 0x80019F34u);                          // 80019F34 CD library initialisation
    nop(ctx);                                       // 80019F38
    PSX_CALL(0x8002ECA8u);
PSX_LABEL(80019F3C):
    PSX_BLOCK(80019F3C, 4);
    sw(ctx, 0x80019F3Cu, ZERO, GP, 0xA8);           // 80019F3C CD-ready flag
    sw(ctx, 0x80019F40u, ZERO, GP, 0x60);           // 80019F40 CD loader word
    jal(ctx, 0x80019F44u);                          // 80019F44 CD debug level 0
    move(ctx, A0, ZERO);                            // 80019F48
    PSX_CALL(0x80031D88u);
PSX_LABEL(80019F4C):
    PSX_BLOCK(80019F4C, 2);
    jal(ctx, 0x80019F4Cu);                          // 80019F4C no CD callback
    move(ctx, A0, ZERO);                            // 80019F50
    PSX_CALL(0x80031DC8u);
PSX_LABEL(80019F54):
    PSX_BLOCK(80019F54, 2);
    jal(ctx, 0x80019F54u);                          // 80019F54 vertical-blank wait
    move(ctx, A0, ZERO);                            // 80019F58
    PSX_CALL(0x80029018u);
PSX_LABEL(80019F5C):
    PSX_BLOCK(80019F5C, 3);
    sh(ctx, 0x80019F5Cu, ZERO, GP, 0x134);          // 80019F5C CD audio volume level 0
    jal(ctx, 0x80019F60u);                          // 80019F60 applied
    nop(ctx);                                       // 80019F64
    PSX_CALL(0x80013EFCu);
PSX_LABEL(80019F68):
    PSX_BLOCK(80019F68, 2);
    jal(ctx, 0x80019F68u);                          // 80019F68 CD audio track 1
    addiu(ctx, A0, ZERO, 1);                        // 80019F6C
    PSX_CALL(0x800148E8u);
PSX_LABEL(80019F70):
    PSX_BLOCK(80019F70, 2);
    jal(ctx, 0x80019F70u);                          // 80019F70 50 vertical blanks
    addiu(ctx, A0, ZERO, 50);                       // 80019F74
    PSX_CALL(0x80029018u);
PSX_LABEL(80019F78):
    PSX_BLOCK(80019F78, 2);
    jal(ctx, 0x80019F78u);                          // 80019F78 play set-up
    addiu(ctx, S2, ZERO, 1);                        // 80019F7C
    PSX_CALL(0x800188D8u);
PSX_LABEL(80019F80):
    PSX_BLOCK(80019F80, 2);
    jal(ctx, 0x80019F80u);                          // 80019F80
    move(ctx, A0, ZERO);                            // 80019F84
    PSX_CALL(0x80029018u);
PSX_LABEL(80019F88):
    PSX_BLOCK(80019F88, 8);
    addiu(ctx, S4, ZERO, 2);                        // 80019F88
    lui(ctx, S3, 0x8009);                           // 80019F8C
    addiu(ctx, S3, S3, -0x4618);                    // 80019F90 file-name buffer
    lui(ctx, S1, 0x8009);                           // 80019F94
    addiu(ctx, S1, S1, 0x1DF8);                     // 80019F98 view record
    sw(ctx, 0x80019F9Cu, ZERO, GP, 0x100);          // 80019F9C vertical-blank tally
    sw(ctx, 0x80019FA0u, ZERO, GP, 0x34);           // 80019FA0 loading display off
    sw(ctx, 0x80019FA4u, ZERO, GP, 0x298);          // 80019FA4 frame counter
PSX_LABEL(80019FA8):
    PSX_BLOCK(80019FA8, 6);
    lui(ctx, AT, 0x8008);                           // 80019FA8
    sb(ctx, 0x80019FACu, S2, AT, 0x2978);           // 80019FAC record 1's background-clear flag
    lui(ctx, AT, 0x8008);                           // 80019FB0
    sb(ctx, 0x80019FB4u, S2, AT, 0x28D8);           // 80019FB4 record 0's
    jal(ctx, 0x80019FB8u);                          // 80019FB8 vertical-blank wait
    move(ctx, A0, ZERO);                            // 80019FBC
    PSX_CALL(0x80029018u);
PSX_LABEL(80019FC0):
    PSX_BLOCK(80019FC0, 10);
    lw(ctx, V0, GP, 0x298);                         // 80019FC0
    nop(ctx);                                       // 80019FC4
    addiu(ctx, V0, V0, 1);                          // 80019FC8
    andi(ctx, V0, V0, 0xFFF);                       // 80019FCC
    sw(ctx, 0x80019FD0u, V0, GP, 0x298);            // 80019FD0 frame counter
    lw(ctx, V1, GP, 0x100);                         // 80019FD4 vertical-blank tally
    nop(ctx);                                       // 80019FD8
    sw(ctx, 0x80019FDCu, V1, GP, 0x174);            // 80019FDC frame step
    {
        const bool t = bne(ctx, V1, S2);            // 80019FE0 a frame of one blank waits once more
        nop(ctx);                                   // 80019FE4
        PSX_BRANCH(t, 8001A000, 0x80019FE8u);
    }
PSX_LABEL(80019FE8):
    PSX_BLOCK(80019FE8, 2);
    jal(ctx, 0x80019FE8u);                          // 80019FE8
    move(ctx, A0, ZERO);                            // 80019FEC
    PSX_CALL(0x80029018u);
PSX_LABEL(80019FF0):
    PSX_BLOCK(80019FF0, 4);
    lw(ctx, V0, GP, 0x174);                         // 80019FF0
    nop(ctx);                                       // 80019FF4
    addiu(ctx, V0, V0, 1);                          // 80019FF8
    sw(ctx, 0x80019FFCu, V0, GP, 0x174);            // 80019FFC
PSX_LABEL(8001A000):
    PSX_BLOCK(8001A000, 4);
    lw(ctx, V0, GP, 0x70);                          // 8001A000 pause flag
    sw(ctx, 0x8001A004u, ZERO, GP, 0x100);          // 8001A004 tally cleared
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A008
        nop(ctx);                                   // 8001A00C
        PSX_BRANCH(t, 8001A014, 0x8001A010u);
    }
PSX_LABEL(8001A010):
    PSX_BLOCK(8001A010, 1);
    sw(ctx, 0x8001A010u, ZERO, GP, 0x174);          // 8001A010 paused: step 0
PSX_LABEL(8001A014):
    PSX_BLOCK(8001A014, 4);
    lw(ctx, V0, GP, 0x2AC);                         // 8001A014 event countdown
    nop(ctx);                                       // 8001A018
    {
        const bool t = bgtz(ctx, V0);               // 8001A01C an event runs
        lw(ctx, V0, GP, 0x2BC);                     // 8001A020
        PSX_BRANCH(t, 8001A25C, 0x8001A024u);
    }
PSX_LABEL(8001A024):
    PSX_BLOCK(8001A024, 3);
    nop(ctx);                                       // 8001A024
    {
        const bool t = blez(ctx, V0);               // 8001A028 no transition scheduled
        lw(ctx, V1, GP, 0x174);                     // 8001A02C
        PSX_BRANCH(t, 8001A25C, 0x8001A030u);
    }
PSX_LABEL(8001A030):
    PSX_BLOCK(8001A030, 5);
    sll(ctx, V1, V1, 2);                            // 8001A030
    subu(ctx, V0, V0, V1);                          // 8001A034
    sw(ctx, 0x8001A038u, V0, GP, 0x2BC);            // 8001A038 countdown - 4 x step
    {
        const bool t = bgtz(ctx, V0);               // 8001A03C not yet run out
        lw(ctx, V0, GP, 0x228);                     // 8001A040
        PSX_BRANCH(t, 8001A25C, 0x8001A044u);
    }
PSX_LABEL(8001A044):
    PSX_BLOCK(8001A044, 3);
    nop(ctx);                                       // 8001A044
    {
        const bool t = bne(ctx, V0, S4);            // 8001A048 kind 2: a new life
        slti(ctx, V1, V0, 3);                       // 8001A04C
        PSX_BRANCH(t, 8001A060, 0x8001A050u);
    }
PSX_LABEL(8001A050):
    PSX_BLOCK(8001A050, 2);
    jal(ctx, 0x8001A050u);                          // 8001A050 play set-up
    nop(ctx);                                       // 8001A054
    PSX_CALL(0x800188D8u);
PSX_LABEL(8001A058):
    PSX_BLOCK(8001A058, 2);
    j(ctx);                                         // 8001A058
    nop(ctx);                                       // 8001A05C
    PSX_GOTO(8001A25C);
PSX_LABEL(8001A060):
    PSX_BLOCK(8001A060, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001A060
        nop(ctx);                                   // 8001A064
        PSX_BRANCH(t, 8001A078, 0x8001A068u);
    }
PSX_LABEL(8001A068):
    PSX_BLOCK(8001A068, 2);
    {
        const bool t = beq(ctx, V0, S2);            // 8001A068 kind 1: the front end
        nop(ctx);                                   // 8001A06C
        PSX_BRANCH(t, 80019EC4, 0x8001A070u);
    }
PSX_LABEL(8001A070):
    PSX_BLOCK(8001A070, 2);
    j(ctx);                                         // 8001A070
    nop(ctx);                                       // 8001A074
    PSX_GOTO(8001A25C);
PSX_LABEL(8001A078):
    PSX_BLOCK(8001A078, 3);
    addiu(ctx, V1, ZERO, 3);                        // 8001A078
    {
        const bool t = beq(ctx, V0, V1);            // 8001A07C kind 3: the next stage
        addiu(ctx, V1, ZERO, 4);                    // 8001A080
        PSX_BRANCH(t, 8001A094, 0x8001A084u);
    }
PSX_LABEL(8001A084):
    PSX_BLOCK(8001A084, 2);
    {
        const bool t = beq(ctx, V0, V1);            // 8001A084 kind 4: the image screen
        nop(ctx);                                   // 8001A088
        PSX_BRANCH(t, 8001A18C, 0x8001A08Cu);
    }
PSX_LABEL(8001A08C):
    PSX_BLOCK(8001A08C, 2);
    j(ctx);                                         // 8001A08C
    nop(ctx);                                       // 8001A090
    PSX_GOTO(8001A25C);
PSX_LABEL(8001A094):
    PSX_BLOCK(8001A094, 10);
    lw(ctx, V0, GP, 0x1D8);                         // 8001A094
    nop(ctx);                                       // 8001A098
    addiu(ctx, V0, V0, 1);                          // 8001A09C
    sw(ctx, 0x8001A0A0u, V0, GP, 0x1D8);            // 8001A0A0 stage number + 1
    lw(ctx, V0, GP, 0x120);                         // 8001A0A4 game-state record
    nop(ctx);                                       // 8001A0A8
    lh(ctx, V0, V0, 0x1D4);                         // 8001A0AC CD-audio flag, read anew
    nop(ctx);                                       // 8001A0B0
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A0B4
        nop(ctx);                                   // 8001A0B8
        PSX_BRANCH(t, 8001A0C4, 0x8001A0BCu);
    }
PSX_LABEL(8001A0BC):
    PSX_BLOCK(8001A0BC, 2);
    jal(ctx, 0x8001A0BCu);                          // 8001A0BC CD audio stop
    nop(ctx);                                       // 8001A0C0
    PSX_CALL(0x80014BE0u);
PSX_LABEL(8001A0C4):
    PSX_BLOCK(8001A0C4, 6);
    lw(ctx, A2, GP, 0x2F8);                         // 8001A0C4 first name field
    lw(ctx, A3, GP, 0x2FC);                         // 8001A0C8 second name field
    lui(ctx, A1, 0x8008);                           // 8001A0CC
    addiu(ctx, A1, A1, -0x5834);                    // 8001A0D0 format
    jal(ctx, 0x8001A0D4u);                          // 8001A0D4
    move(ctx, A0, S3);                              // 8001A0D8
    PSX_CALL(0x8002830Cu);
PSX_LABEL(8001A0DC):
    PSX_BLOCK(8001A0DC, 10);
    sw(ctx, 0x8001A0DCu, S2, SP, 0x10);             // 8001A0DC
    sw(ctx, 0x8001A0E0u, S2, SP, 0x14);             // 8001A0E0
    lui(ctx, V0, 0x8006);                           // 8001A0E4
    addiu(ctx, V0, V0, 0x1FA0);                     // 8001A0E8
    sw(ctx, 0x8001A0ECu, V0, SP, 0x18);             // 8001A0EC
    move(ctx, A0, ZERO);                            // 8001A0F0
    move(ctx, A1, S3);                              // 8001A0F4
    addiu(ctx, A2, ZERO, 0x180);                    // 8001A0F8
    jal(ctx, 0x8001A0FCu);                          // 8001A0FC texture 1 again
    move(ctx, A3, ZERO);                            // 8001A100
    PSX_CALL(0x80014FF4u);
PSX_LABEL(8001A104):
    PSX_BLOCK(8001A104, 5);
    sw(ctx, 0x8001A104u, S2, GP, 0x34);             // 8001A104 loading display on
    sw(ctx, 0x8001A108u, S4, GP, 0x38);             // 8001A108
    sw(ctx, 0x8001A10Cu, S4, GP, 0x2C0);            // 8001A10C
    jal(ctx, 0x8001A110u);                          // 8001A110 the new stage
    nop(ctx);                                       // 8001A114
    PSX_CALL(0x80018A44u);
PSX_LABEL(8001A118):
    PSX_BLOCK(8001A118, 6);
    lw(ctx, V0, GP, 0x120);                         // 8001A118 game-state record
    nop(ctx);                                       // 8001A11C
    lh(ctx, V0, V0, 0x1D4);                         // 8001A120 CD-audio flag, read anew
    nop(ctx);                                       // 8001A124
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A128
        nop(ctx);                                   // 8001A12C
        PSX_BRANCH(t, 8001A174, 0x8001A130u);
    }
PSX_LABEL(8001A130):
    PSX_BLOCK(8001A130, 2);
    jal(ctx, 0x8001A130u);                          // 8001A130 CD library initialisation
    nop(ctx);                                       // 8001A134
    PSX_CALL(0x8002ECA8u);
PSX_LABEL(8001A138):
    PSX_BLOCK(8001A138, 4);
    sw(ctx, 0x8001A138u, ZERO, GP, 0xA8);           // 8001A138 CD-ready flag
    sw(ctx, 0x8001A13Cu, ZERO, GP, 0x60);           // 8001A13C CD loader word
    jal(ctx, 0x8001A140u);                          // 8001A140 CD debug level 0
    move(ctx, A0, ZERO);                            // 8001A144
    PSX_CALL(0x80031D88u);
PSX_LABEL(8001A148):
    PSX_BLOCK(8001A148, 2);
    jal(ctx, 0x8001A148u);                          // 8001A148 no CD callback
    move(ctx, A0, ZERO);                            // 8001A14C
    PSX_CALL(0x80031DC8u);
PSX_LABEL(8001A150):
    PSX_BLOCK(8001A150, 2);
    jal(ctx, 0x8001A150u);                          // 8001A150 vertical-blank wait
    move(ctx, A0, ZERO);                            // 8001A154
    PSX_CALL(0x80029018u);
PSX_LABEL(8001A158):
    PSX_BLOCK(8001A158, 3);
    sh(ctx, 0x8001A158u, ZERO, GP, 0x134);          // 8001A158 CD audio volume level 0
    jal(ctx, 0x8001A15Cu);                          // 8001A15C applied
    nop(ctx);                                       // 8001A160
    PSX_CALL(0x80013EFCu);
PSX_LABEL(8001A164):
    PSX_BLOCK(8001A164, 2);
    jal(ctx, 0x8001A164u);                          // 8001A164 CD audio track 1
    addiu(ctx, A0, ZERO, 1);                        // 8001A168
    PSX_CALL(0x800148E8u);
PSX_LABEL(8001A16C):
    PSX_BLOCK(8001A16C, 2);
    jal(ctx, 0x8001A16Cu);                          // 8001A16C 50 vertical blanks
    addiu(ctx, A0, ZERO, 50);                       // 8001A170
    PSX_CALL(0x80029018u);
PSX_LABEL(8001A174):
    PSX_BLOCK(8001A174, 2);
    jal(ctx, 0x8001A174u);                          // 8001A174 play set-up
    nop(ctx);                                       // 8001A178
    PSX_CALL(0x800188D8u);
PSX_LABEL(8001A17C):
    PSX_BLOCK(8001A17C, 2);
    jal(ctx, 0x8001A17Cu);                          // 8001A17C
    move(ctx, A0, ZERO);                            // 8001A180
    PSX_CALL(0x80029018u);
PSX_LABEL(8001A184):
    PSX_BLOCK(8001A184, 2);
    j(ctx);                                         // 8001A184
    sw(ctx, 0x8001A188u, ZERO, GP, 0x100);          // 8001A188
    PSX_GOTO(8001A25C);
PSX_LABEL(8001A18C):
    PSX_BLOCK(8001A18C, 6);
    lw(ctx, A2, GP, 0x2F8);                         // 8001A18C first name field
    lw(ctx, A3, GP, 0x2FC);                         // 8001A190 second name field
    lui(ctx, A1, 0x8008);                           // 8001A194
    addiu(ctx, A1, A1, -0x57F4);                    // 8001A198 format
    jal(ctx, 0x8001A19Cu);                          // 8001A19C
    move(ctx, A0, S3);                              // 8001A1A0
    PSX_CALL(0x8002830Cu);
PSX_LABEL(8001A1A4):
    PSX_BLOCK(8001A1A4, 4);
    move(ctx, S0, ZERO);                            // 8001A1A4 wait passes
    move(ctx, A0, S3);                              // 8001A1A8
    jal(ctx, 0x8001A1ACu);                          // 8001A1AC the image full-screen
    move(ctx, A1, ZERO);                            // 8001A1B0
    PSX_CALL(0x80016778u);
PSX_LABEL(8001A1B4):
    PSX_BLOCK(8001A1B4, 2);
    jal(ctx, 0x8001A1B4u);                          // 8001A1B4 held for 50 blanks
    addiu(ctx, A0, ZERO, 50);                       // 8001A1B8
    PSX_CALL(0x80029018u);
PSX_LABEL(8001A1BC):
    PSX_BLOCK(8001A1BC, 2);
    jal(ctx, 0x8001A1BCu);                          // 8001A1BC
    move(ctx, A0, ZERO);                            // 8001A1C0
    PSX_CALL(0x80029018u);
PSX_LABEL(8001A1C4):
    PSX_BLOCK(8001A1C4, 2);
    jal(ctx, 0x8001A1C4u);                          // 8001A1C4 pad read
    nop(ctx);                                       // 8001A1C8
    PSX_CALL(0x80013638u);
PSX_LABEL(8001A1CC):
    PSX_BLOCK(8001A1CC, 2);
    jal(ctx, 0x8001A1CCu);                          // 8001A1CC button held?
    addiu(ctx, A0, ZERO, 0x10);                     // 8001A1D0
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A1D4):
    PSX_BLOCK(8001A1D4, 3);
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A1D4
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A1D8
        nop(ctx);                                   // 8001A1DC
        PSX_BRANCH(t, 80019EC4, 0x8001A1E0u);
    }
PSX_LABEL(8001A1E0):
    PSX_BLOCK(8001A1E0, 2);
    jal(ctx, 0x8001A1E0u);                          // 8001A1E0 button held?
    addiu(ctx, A0, ZERO, 0x40);                     // 8001A1E4
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A1E8):
    PSX_BLOCK(8001A1E8, 3);
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A1E8
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A1EC
        nop(ctx);                                   // 8001A1F0
        PSX_BRANCH(t, 80019EC4, 0x8001A1F4u);
    }
PSX_LABEL(8001A1F4):
    PSX_BLOCK(8001A1F4, 2);
    jal(ctx, 0x8001A1F4u);                          // 8001A1F4 button held?
    addiu(ctx, A0, ZERO, 0x80);                     // 8001A1F8
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A1FC):
    PSX_BLOCK(8001A1FC, 3);
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A1FC
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A200
        nop(ctx);                                   // 8001A204
        PSX_BRANCH(t, 80019EC4, 0x8001A208u);
    }
PSX_LABEL(8001A208):
    PSX_BLOCK(8001A208, 2);
    jal(ctx, 0x8001A208u);                          // 8001A208 button held?
    addiu(ctx, A0, ZERO, 0x20);                     // 8001A20C
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A210):
    PSX_BLOCK(8001A210, 3);
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A210
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A214
        nop(ctx);                                   // 8001A218
        PSX_BRANCH(t, 80019EC4, 0x8001A21Cu);
    }
PSX_LABEL(8001A21C):
    PSX_BLOCK(8001A21C, 2);
    jal(ctx, 0x8001A21Cu);                          // 8001A21C button held?
    addiu(ctx, A0, ZERO, 0x100);                    // 8001A220
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A224):
    PSX_BLOCK(8001A224, 3);
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A224
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A228
        nop(ctx);                                   // 8001A22C
        PSX_BRANCH(t, 80019EC4, 0x8001A230u);
    }
PSX_LABEL(8001A230):
    PSX_BLOCK(8001A230, 2);
    jal(ctx, 0x8001A230u);                          // 8001A230 Start
    addiu(ctx, A0, ZERO, 0x800);                    // 8001A234
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A238):
    PSX_BLOCK(8001A238, 4);
    addiu(ctx, S0, S0, 1);                          // 8001A238
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A23C
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A240
        slti(ctx, V0, S0, 250);                     // 8001A244
        PSX_BRANCH(t, 80019EC4, 0x8001A248u);
    }
PSX_LABEL(8001A248):
    PSX_BLOCK(8001A248, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A248 up to 250 passes
        nop(ctx);                                   // 8001A24C
        PSX_BRANCH(t, 8001A1BC, 0x8001A250u);
    }
PSX_LABEL(8001A250):
    PSX_BLOCK(8001A250, 2);
    j(ctx);                                         // 8001A250
    nop(ctx);                                       // 8001A254
    PSX_GOTO(80019EC4);
PSX_LABEL(8001A258):
    PSX_BLOCK(8001A258, 1);
    nop(ctx);                                       // 8001A258 padding
PSX_LABEL(8001A25C):
    PSX_BLOCK(8001A25C, 4);
    lw(ctx, V0, GP, 0x254);                         // 8001A25C countdown word
    nop(ctx);                                       // 8001A260
    {
        const bool t = blez(ctx, V0);               // 8001A264
        lw(ctx, V1, GP, 0x174);                     // 8001A268
        PSX_BRANCH(t, 8001A278, 0x8001A26Cu);
    }
PSX_LABEL(8001A26C):
    PSX_BLOCK(8001A26C, 3);
    sll(ctx, V1, V1, 3);                            // 8001A26C
    subu(ctx, V0, V0, V1);                          // 8001A270
    sw(ctx, 0x8001A274u, V0, GP, 0x254);            // 8001A274 - 8 x step
PSX_LABEL(8001A278):
    PSX_BLOCK(8001A278, 10);
    lw(ctx, V0, GP, 0x2EC);                         // 8001A278 zoom offset
    nop(ctx);                                       // 8001A27C
    sra(ctx, V0, V0, 1);                            // 8001A280
    addiu(ctx, A0, V0, 0x100);                      // 8001A284
    sh(ctx, 0x8001A288u, A0, GP, 0x140);            // 8001A288 projection-distance setting
    lui(ctx, AT, 0x8008);                           // 8001A28C
    sh(ctx, 0x8001A290u, A0, AT, -0x66C);           // 8001A290 display block's distance
    sll(ctx, A0, A0, 16);                           // 8001A294
    jal(ctx, 0x8001A298u);                          // 8001A298 GTE projection distance
    sra(ctx, A0, A0, 16);                           // 8001A29C
    PSX_CALL(0x8002E548u);
PSX_LABEL(8001A2A0):
    PSX_BLOCK(8001A2A0, 2);
    jal(ctx, 0x8001A2A0u);                          // 8001A2A0 frame flip
    nop(ctx);                                       // 8001A2A4
    PSX_CALL(0x8001206Cu);
PSX_LABEL(8001A2A8):
    PSX_BLOCK(8001A2A8, 5);
    lui(ctx, V0, 0x8009);                           // 8001A2A8
    lh(ctx, V0, V0, -0x4732);                       // 8001A2AC life-lost flag
    nop(ctx);                                       // 8001A2B0
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A2B4
        lh(ctx, V1, GP, 0x124);                     // 8001A2B8
        PSX_BRANCH(t, 8001A2D8, 0x8001A2BCu);
    }
PSX_LABEL(8001A2BC):
    PSX_BLOCK(8001A2BC, 4);
    nop(ctx);                                       // 8001A2BC
    slti(ctx, V0, V1, 100);                         // 8001A2C0
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A2C4
        addiu(ctx, V1, V1, 4);                      // 8001A2C8
        PSX_BRANCH(t, 8001A2D8, 0x8001A2CCu);
    }
PSX_LABEL(8001A2CC):
    PSX_BLOCK(8001A2CC, 3);
    sh(ctx, 0x8001A2CCu, V1, GP, 0x124);            // 8001A2CC sound fade-in
    jal(ctx, 0x8001A2D0u);                          // 8001A2D0 applied
    nop(ctx);                                       // 8001A2D4
    PSX_CALL(0x80013F84u);
PSX_LABEL(8001A2D8):
    PSX_BLOCK(8001A2D8, 2);
    jal(ctx, 0x8001A2D8u);                          // 8001A2D8 pad read
    nop(ctx);                                       // 8001A2DC
    PSX_CALL(0x8001889Cu);
PSX_LABEL(8001A2E0):
    PSX_BLOCK(8001A2E0, 2);
    jal(ctx, 0x8001A2E0u);                          // 8001A2E0 Start held?
    addiu(ctx, A0, ZERO, 0x800);                    // 8001A2E4
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A2E8):
    PSX_BLOCK(8001A2E8, 3);
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A2E8
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A2EC
        nop(ctx);                                   // 8001A2F0
        PSX_BRANCH(t, 8001A2F8, 0x8001A2F4u);
    }
PSX_LABEL(8001A2F4):
    PSX_BLOCK(8001A2F4, 1);
    sw(ctx, 0x8001A2F4u, S2, GP, 0x248);            // 8001A2F4 released: pause armed
PSX_LABEL(8001A2F8):
    PSX_BLOCK(8001A2F8, 4);
    lw(ctx, V0, GP, 0x2BC);                         // 8001A2F8 transition countdown
    nop(ctx);                                       // 8001A2FC
    {
        const bool t = bgtz(ctx, V0);               // 8001A300
        lw(ctx, V0, GP, 0x2AC);                     // 8001A304
        PSX_BRANCH(t, 8001A368, 0x8001A308u);
    }
PSX_LABEL(8001A308):
    PSX_BLOCK(8001A308, 3);
    nop(ctx);                                       // 8001A308
    {
        const bool t = blez(ctx, V0);               // 8001A30C no blocking event
        lw(ctx, V1, GP, 0x278);                     // 8001A310
        PSX_BRANCH(t, 8001A320, 0x8001A314u);
    }
PSX_LABEL(8001A314):
    PSX_BLOCK(8001A314, 3);
    addiu(ctx, V0, ZERO, 6);                        // 8001A314
    {
        const bool t = bne(ctx, V1, V0);            // 8001A318 only the extra-life event lets pausing through
        nop(ctx);                                   // 8001A31C
        PSX_BRANCH(t, 8001A368, 0x8001A320u);
    }
PSX_LABEL(8001A320):
    PSX_BLOCK(8001A320, 4);
    lw(ctx, V0, GP, 0x284);                         // 8001A320 start countdown
    nop(ctx);                                       // 8001A324
    {
        const bool t = bgtz(ctx, V0);               // 8001A328
        nop(ctx);                                   // 8001A32C
        PSX_BRANCH(t, 8001A368, 0x8001A330u);
    }
PSX_LABEL(8001A330):
    PSX_BLOCK(8001A330, 2);
    jal(ctx, 0x8001A330u);                          // 8001A330
    addiu(ctx, A0, ZERO, 0x800);                    // 8001A334
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001A338):
    PSX_BLOCK(8001A338, 3);
    andi(ctx, V0, V0, 0xFFFF);                      // 8001A338
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A33C
        nop(ctx);                                   // 8001A340
        PSX_BRANCH(t, 8001A368, 0x8001A344u);
    }
PSX_LABEL(8001A344):
    PSX_BLOCK(8001A344, 4);
    lw(ctx, V0, GP, 0x248);                         // 8001A344
    nop(ctx);                                       // 8001A348
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A34C not armed
        nop(ctx);                                   // 8001A350
        PSX_BRANCH(t, 8001A368, 0x8001A354u);
    }
PSX_LABEL(8001A354):
    PSX_BLOCK(8001A354, 5);
    sw(ctx, 0x8001A354u, ZERO, GP, 0x248);          // 8001A354
    lw(ctx, V0, GP, 0x70);                          // 8001A358
    nop(ctx);                                       // 8001A35C
    xori(ctx, V0, V0, 1);                           // 8001A360
    sw(ctx, 0x8001A364u, V0, GP, 0x70);             // 8001A364 pause toggled
PSX_LABEL(8001A368):
    PSX_BLOCK(8001A368, 4);
    lw(ctx, V0, GP, 0x70);                          // 8001A368
    nop(ctx);                                       // 8001A36C
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A370
        nop(ctx);                                   // 8001A374
        PSX_BRANCH(t, 8001A42C, 0x8001A378u);
    }
PSX_LABEL(8001A378):
    PSX_BLOCK(8001A378, 7);
    nop(ctx);                                       // 8001A378 no-ops up to the call
    nop(ctx);                                       // 8001A37C
    nop(ctx);                                       // 8001A380
    nop(ctx);                                       // 8001A384
    nop(ctx);                                       // 8001A388
    jal(ctx, 0x8001A38Cu);                          // 8001A38C the player's behaviour
    nop(ctx);                                       // 8001A390
    PSX_CALL(0x8001D158u);
PSX_LABEL(8001A394):
    PSX_BLOCK(8001A394, 4);
    lw(ctx, V0, GP, 0x70);                          // 8001A394
    nop(ctx);                                       // 8001A398
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A39C
        nop(ctx);                                   // 8001A3A0
        PSX_BRANCH(t, 8001A42C, 0x8001A3A4u);
    }
PSX_LABEL(8001A3A4):
    PSX_BLOCK(8001A3A4, 34);
    lui(ctx, T0, 0x8009);                           // 8001A3A4
    lh(ctx, T1, T0, -0x4760);                       // 8001A3A8 focus x
    lh(ctx, T2, T0, -0x475E);                       // 8001A3AC focus y
    lh(ctx, T3, T0, -0x475C);                       // 8001A3B0 focus z
    lw(ctx, V0, S1, 0);                             // 8001A3B4
    sll(ctx, T1, T1, 12);                           // 8001A3B8
    subu(ctx, V1, T1, V0);                          // 8001A3BC
    sra(ctx, V1, V1, 2);                            // 8001A3C0
    addu(ctx, V0, V0, V1);                          // 8001A3C4
    sw(ctx, 0x8001A3C8u, V0, S1, 0);                // 8001A3C8 eye x
    lw(ctx, V0, S1, 0xC);                           // 8001A3CC
    nop(ctx);                                       // 8001A3D0
    subu(ctx, V1, T1, V0);                          // 8001A3D4
    sra(ctx, V1, V1, 3);                            // 8001A3D8
    addu(ctx, V0, V0, V1);                          // 8001A3DC
    sw(ctx, 0x8001A3E0u, V0, S1, 0xC);              // 8001A3E0 look-at x
    addiu(ctx, V0, T3, -1000);                      // 8001A3E4
    sll(ctx, V0, V0, 12);                           // 8001A3E8
    sw(ctx, 0x8001A3ECu, V0, S1, 8);                // 8001A3EC eye z
    addiu(ctx, V0, T3, 4500);                       // 8001A3F0
    sll(ctx, V0, V0, 12);                           // 8001A3F4
    sw(ctx, 0x8001A3F8u, V0, S1, 0x14);             // 8001A3F8 look-at z
    lw(ctx, V0, S1, 4);                             // 8001A3FC
    sll(ctx, T2, T2, 12);                           // 8001A400
    subu(ctx, V1, T2, V0);                          // 8001A404
    sra(ctx, V1, V1, 2);                            // 8001A408
    addu(ctx, V0, V0, V1);                          // 8001A40C
    sw(ctx, 0x8001A410u, V0, S1, 4);                // 8001A410 eye y
    lw(ctx, V0, S1, 0x10);                          // 8001A414
    nop(ctx);                                       // 8001A418
    subu(ctx, V1, T2, V0);                          // 8001A41C
    sra(ctx, V1, V1, 3);                            // 8001A420
    addu(ctx, V0, V0, V1);                          // 8001A424
    sw(ctx, 0x8001A428u, V0, S1, 0x10);             // 8001A428 look-at y
PSX_LABEL(8001A42C):
    PSX_BLOCK(8001A42C, 4);
    lw(ctx, A0, GP, 0x2F4);                         // 8001A42C view record pointer
    lui(ctx, A1, 0x8008);                           // 8001A430
    jal(ctx, 0x8001A434u);                          // 8001A434 the frame's view
    addiu(ctx, A1, A1, -0x650);                     // 8001A438
    PSX_CALL(0x80024548u);
PSX_LABEL(8001A43C):
    PSX_BLOCK(8001A43C, 8);
    lw(ctx, V0, GP, 0x2F4);                         // 8001A43C
    lhu(ctx, V1, GP, 0x1F8);                        // 8001A440 view roll setting
    nop(ctx);                                       // 8001A444
    sh(ctx, 0x8001A448u, V1, V0, 0x34);             // 8001A448
    lh(ctx, V0, GP, 0xB8);                          // 8001A44C screen-shake countdown
    nop(ctx);                                       // 8001A450
    {
        const bool t = blez(ctx, V0);               // 8001A454
        nop(ctx);                                   // 8001A458
        PSX_BRANCH(t, 8001A494, 0x8001A45Cu);
    }
PSX_LABEL(8001A45C):
    PSX_BLOCK(8001A45C, 2);
    jal(ctx, 0x8001A45Cu);                          // 8001A45C rand
    nop(ctx);                                       // 8001A460
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001A464):
    PSX_BLOCK(8001A464, 3);
    andi(ctx, S0, V0, 7);                           // 8001A464
    jal(ctx, 0x8001A468u);                          // 8001A468 rand
    nop(ctx);                                       // 8001A46C
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001A470):
    PSX_BLOCK(8001A470, 9);
    andi(ctx, V0, V0, 15);                          // 8001A470
    subu(ctx, V0, V0, S0);                          // 8001A474
    sll(ctx, V0, V0, 2);                            // 8001A478
    lw(ctx, V1, GP, 0x2F4);                         // 8001A47C
    nop(ctx);                                       // 8001A480
    lhu(ctx, A0, V1, 0x34);                         // 8001A484
    nop(ctx);                                       // 8001A488
    addu(ctx, A0, A0, V0);                          // 8001A48C
    sh(ctx, 0x8001A490u, A0, V1, 0x34);             // 8001A490 roll jitter
PSX_LABEL(8001A494):
    PSX_BLOCK(8001A494, 4);
    lw(ctx, V0, GP, 0x284);                         // 8001A494 start countdown
    nop(ctx);                                       // 8001A498
    {
        const bool t = bgtz(ctx, V0);               // 8001A49C
        lw(ctx, V0, GP, 0x274);                     // 8001A4A0
        PSX_BRANCH(t, 8001A4FC, 0x8001A4A4u);
    }
PSX_LABEL(8001A4A4):
    PSX_BLOCK(8001A4A4, 3);
    nop(ctx);                                       // 8001A4A4
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A4A8 state machine held
        lw(ctx, V0, GP, 0x2AC);                     // 8001A4AC
        PSX_BRANCH(t, 8001A4FC, 0x8001A4B0u);
    }
PSX_LABEL(8001A4B0):
    PSX_BLOCK(8001A4B0, 3);
    nop(ctx);                                       // 8001A4B0
    {
        const bool t = blez(ctx, V0);               // 8001A4B4
        lw(ctx, V1, GP, 0x278);                     // 8001A4B8
        PSX_BRANCH(t, 8001A4C8, 0x8001A4BCu);
    }
PSX_LABEL(8001A4BC):
    PSX_BLOCK(8001A4BC, 3);
    addiu(ctx, V0, ZERO, 6);                        // 8001A4BC
    {
        const bool t = bne(ctx, V1, V0);            // 8001A4C0
        nop(ctx);                                   // 8001A4C4
        PSX_BRANCH(t, 8001A4FC, 0x8001A4C8u);
    }
PSX_LABEL(8001A4C8):
    PSX_BLOCK(8001A4C8, 5);
    lui(ctx, V0, 0x8009);                           // 8001A4C8
    lh(ctx, V0, V0, -0x4732);                       // 8001A4CC life-lost flag
    nop(ctx);                                       // 8001A4D0
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A4D4
        lw(ctx, V0, GP, 0x70);                      // 8001A4D8
        PSX_BRANCH(t, 8001A4FC, 0x8001A4DCu);
    }
PSX_LABEL(8001A4DC):
    PSX_BLOCK(8001A4DC, 3);
    nop(ctx);                                       // 8001A4DC
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A4E0 paused
        lw(ctx, V0, GP, 0x290);                     // 8001A4E4
        PSX_BRANCH(t, 8001A4FC, 0x8001A4E8u);
    }
PSX_LABEL(8001A4E8):
    PSX_BLOCK(8001A4E8, 3);
    nop(ctx);                                       // 8001A4E8
    {
        const bool t = bgtz(ctx, V0);               // 8001A4EC colour flash running
        nop(ctx);                                   // 8001A4F0
        PSX_BRANCH(t, 8001A4FC, 0x8001A4F4u);
    }
PSX_LABEL(8001A4F4):
    PSX_BLOCK(8001A4F4, 2);
    jal(ctx, 0x8001A4F4u);                          // 8001A4F4 the entity state machine
    nop(ctx);                                       // 8001A4F8
    PSX_CALL(0x8001C124u);
PSX_LABEL(8001A4FC):
    PSX_BLOCK(8001A4FC, 2);
    jal(ctx, 0x8001A4FCu);                          // 8001A4FC screen overlays
    nop(ctx);                                       // 8001A500
    PSX_CALL(0x8001A648u);
PSX_LABEL(8001A504):
    PSX_BLOCK(8001A504, 2);
    jal(ctx, 0x8001A504u);                          // 8001A504 entity logic
    nop(ctx);                                       // 8001A508
    PSX_CALL(0x8001FA84u);
PSX_LABEL(8001A50C):
    PSX_BLOCK(8001A50C, 4);
    lw(ctx, V0, GP, 0x214);                         // 8001A50C ambient-sound countdown
    nop(ctx);                                       // 8001A510
    {
        const bool t = blez(ctx, V0);               // 8001A514
        lw(ctx, V1, GP, 0x174);                     // 8001A518
        PSX_BRANCH(t, 8001A524, 0x8001A51Cu);
    }
PSX_LABEL(8001A51C):
    PSX_BLOCK(8001A51C, 2);
    j(ctx);                                         // 8001A51C
    subu(ctx, V0, V0, V1);                          // 8001A520
    PSX_GOTO(8001A560);
PSX_LABEL(8001A524):
    PSX_BLOCK(8001A524, 2);
    jal(ctx, 0x8001A524u);                          // 8001A524 rand
    nop(ctx);                                       // 8001A528
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001A52C):
    PSX_BLOCK(8001A52C, 5);
    andi(ctx, A2, V0, 0x7F);                        // 8001A52C
    addiu(ctx, A0, ZERO, 4);                        // 8001A530
    addiu(ctx, A1, ZERO, -1);                       // 8001A534
    jal(ctx, 0x8001A538u);                          // 8001A538 the ambient sound
    move(ctx, A3, ZERO);                            // 8001A53C
    PSX_CALL(0x800141B0u);
PSX_LABEL(8001A540):
    PSX_BLOCK(8001A540, 2);
    jal(ctx, 0x8001A540u);                          // 8001A540 rand
    nop(ctx);                                       // 8001A544
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001A548):
    PSX_BLOCK(8001A548, 5);
    andi(ctx, A2, V0, 0x7F);                        // 8001A548
    addiu(ctx, A0, ZERO, 4);                        // 8001A54C
    addiu(ctx, A1, ZERO, -1);                       // 8001A550
    jal(ctx, 0x8001A554u);                          // 8001A554 the ambient sound
    move(ctx, A3, ZERO);                            // 8001A558
    PSX_CALL(0x800141B0u);
PSX_LABEL(8001A55C):
    PSX_BLOCK(8001A55C, 1);
    addiu(ctx, V0, ZERO, 30);                       // 8001A55C
PSX_LABEL(8001A560):
    PSX_BLOCK(8001A560, 3);
    sw(ctx, 0x8001A560u, V0, GP, 0x214);            // 8001A560
    jal(ctx, 0x8001A564u);                          // 8001A564 cursor marker
    nop(ctx);                                       // 8001A568
    PSX_CALL(0x8001AB90u);
PSX_LABEL(8001A56C):
    PSX_BLOCK(8001A56C, 4);
    lw(ctx, V0, GP, 0x2B0);                         // 8001A56C mesh pointer
    nop(ctx);                                       // 8001A570
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A574
        nop(ctx);                                   // 8001A578
        PSX_BRANCH(t, 8001A5D8, 0x8001A57Cu);
    }
PSX_LABEL(8001A57C):
    PSX_BLOCK(8001A57C, 4);
    lw(ctx, V1, V0, 4);                             // 8001A57C part count
    nop(ctx);                                       // 8001A580
    {
        const bool t = blez(ctx, V1);               // 8001A584
        move(ctx, A0, ZERO);                        // 8001A588
        PSX_BRANCH(t, 8001A5C8, 0x8001A58Cu);
    }
PSX_LABEL(8001A58C):
    PSX_BLOCK(8001A58C, 3);
    lui(ctx, A1, 0x8009);                           // 8001A58C
    addiu(ctx, A1, A1, -0x4590);                    // 8001A590 part flag words
    lui(ctx, A2, 0x8000);                           // 8001A594
PSX_LABEL(8001A598):
    PSX_BLOCK(8001A598, 10);
    lw(ctx, V0, A1, 0);                             // 8001A598
    addiu<kLoadWalk>(ctx, A0, A0, 1);               // 8001A59C
    or_<kLoadWalk>(ctx, V0, V0, A2);                // 8001A5A0
    sw(ctx, 0x8001A5A4u, V0, A1, 0);                // 8001A5A4 bit 31 set
    lw(ctx, V1, GP, 0x2B0);                         // 8001A5A8
    addiu<kLoadWalk>(ctx, A1, A1, 4);               // 8001A5AC
    lw<kLoadWalk>(ctx, V1, V1, 4);                  // 8001A5B0 the count, read anew
    slti<kLoadWalk>(ctx, V0, A0, 264);              // 8001A5B4
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO); // 8001A5B8 at most the table's 264 words
        slt<kLoadWalk>(ctx, V0, A0, V1);            // 8001A5BC
        PSX_BRANCH(t, 8001A5C8, 0x8001A5C0u);
    }
PSX_LABEL(8001A5C0):
    PSX_BLOCK(8001A5C0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A5C0
        nop(ctx);                                   // 8001A5C4
        PSX_BRANCH(t, 8001A598, 0x8001A5C8u);
    }
PSX_LABEL(8001A5C8):
    PSX_BLOCK(8001A5C8, 4);
    lw(ctx, A0, GP, 0x2B0);                         // 8001A5C8
    sw(ctx, 0x8001A5CCu, ZERO, GP, 0x224);          // 8001A5CC box count 0
    jal(ctx, 0x8001A5D0u);                          // 8001A5D0 draw the mesh
    addiu(ctx, A1, ZERO, 3);                        // 8001A5D4
    PSX_CALL(0x8002181Cu);
PSX_LABEL(8001A5D8):
    PSX_BLOCK(8001A5D8, 6);
    nop(ctx);                                       // 8001A5D8 no-ops up to the call
    nop(ctx);                                       // 8001A5DC
    nop(ctx);                                       // 8001A5E0
    nop(ctx);                                       // 8001A5E4
    jal(ctx, 0x8001A5E8u);                          // 8001A5E8 entity behaviour
    nop(ctx);                                       // 8001A5EC
    PSX_CALL(0x8001DF24u);
PSX_LABEL(8001A5F0):
    PSX_BLOCK(8001A5F0, 2);
    jal(ctx, 0x8001A5F0u);                          // 8001A5F0 pickup flight and drawing
    nop(ctx);                                       // 8001A5F4
    PSX_CALL(0x8001EF94u);
PSX_LABEL(8001A5F8):
    PSX_BLOCK(8001A5F8, 3);
    sw(ctx, 0x8001A5F8u, ZERO, GP, 0x224);          // 8001A5F8 box count 0
    jal(ctx, 0x8001A5FCu);                          // 8001A5FC entity drawing pass
    nop(ctx);                                       // 8001A600
    PSX_CALL(0x8001B2C4u);
PSX_LABEL(8001A604):
    PSX_BLOCK(8001A604, 2);
    jal(ctx, 0x8001A604u);                          // 8001A604 entity behaviour
    nop(ctx);                                       // 8001A608
    PSX_CALL(0x8002033Cu);
PSX_LABEL(8001A60C):
    PSX_BLOCK(8001A60C, 2);
    jal(ctx, 0x8001A60Cu);                          // 8001A60C cursor target selection
    nop(ctx);                                       // 8001A610
    PSX_CALL(0x8001BBB0u);
PSX_LABEL(8001A614):
    PSX_BLOCK(8001A614, 2);
    jal(ctx, 0x8001A614u);                          // 8001A614 projected objects
    nop(ctx);                                       // 8001A618
    PSX_CALL(0x8002497Cu);
PSX_LABEL(8001A61C):
    PSX_BLOCK(8001A61C, 2);
    j(ctx);                                         // 8001A61C the next frame
    nop(ctx);                                       // 8001A620
    PSX_GOTO(80019FA8);
}
