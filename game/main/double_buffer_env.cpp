// Double-buffer environment set-up: 0x80011AC0 (in use) and its twin
// 0x80011BF8 fill buffer 0 to draw at VRAM (0, 0) and show (0, 256) and
// buffer 1 to draw at (0, 256) and show (0, 0), each screen width by height;
// 0x80011D30 fills both display areas and buffer 1's drawing offset at line
// 0 (its clip rectangle still starts at 256). After the fills the clip
// rectangles and the output screen position are stored directly.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// The set-up in use: no arguments, no result.
PSX_GAME_ROUTINE(80011AC0, 0x138) {
    PSX_GAME_ENTRY(80011AC0) {
        PSX_RESUME_AT(80011AD8);
        PSX_RESUME_AT(80011B08);
        PSX_RESUME_AT(80011B28);
        PSX_RESUME_AT(80011B48);
        PSX_RESUME_AT(80011B68);
        PSX_RESUME_DEFAULT(80011AC0);
    }
    PSX_BLOCK(80011AC0, 6);
    addiu(ctx, SP, SP, -40);                        // 80011AC0
    sw(ctx, 0x80011AC4u, S0, SP, 24);               // 80011AC4
    sw(ctx, 0x80011AC8u, S1, SP, 28);               // 80011AC8
    sw(ctx, 0x80011ACCu, RA, SP, 32);               // 80011ACC
    jal(ctx, 0x80011AD0u);                          // 80011AD0 draw sync, result not used
    move(ctx, A0, ZERO);                            // 80011AD4
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80011AD8):
    PSX_BLOCK(80011AD8, 12);
    lui(ctx, S1, 0x8008);                           // 80011AD8
    addiu(ctx, S1, S1, -0x670);                     // 80011ADC screen width at +0, height at +2
    lui(ctx, S0, 0x8008);                           // 80011AE0
    addiu(ctx, S0, S0, 0x28C0);                     // 80011AE4 buffer 0's record
    lh(ctx, V0, S1, 2);                             // 80011AE8
    lh(ctx, A3, S1, 0);                             // 80011AEC
    move(ctx, A0, S0);                              // 80011AF0
    move(ctx, A1, ZERO);                            // 80011AF4
    move(ctx, A2, ZERO);                            // 80011AF8
    sw(ctx, 0x80011AFCu, V0, SP, 16);               // 80011AFC
    jal(ctx, 0x80011B00u);                          // 80011B00 buffer 0 draws at (0, 0)
    nop(ctx);                                       // 80011B04
    PSX_CALL(0x8002D988u);
PSX_LABEL(80011B08):
    PSX_BLOCK(80011B08, 8);
    lh(ctx, V0, S1, 2);                             // 80011B08
    lh(ctx, A3, S1, 0);                             // 80011B0C
    addiu(ctx, A0, S0, 92);                         // 80011B10
    move(ctx, A1, ZERO);                            // 80011B14
    addiu(ctx, A2, ZERO, 256);                      // 80011B18
    sw(ctx, 0x80011B1Cu, V0, SP, 16);               // 80011B1C
    jal(ctx, 0x80011B20u);                          // 80011B20 buffer 0 shows (0, 256)
    nop(ctx);                                       // 80011B24
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80011B28):
    PSX_BLOCK(80011B28, 8);
    lh(ctx, V0, S1, 2);                             // 80011B28
    lh(ctx, A3, S1, 0);                             // 80011B2C
    addiu(ctx, A0, S0, 160);                        // 80011B30
    move(ctx, A1, ZERO);                            // 80011B34
    addiu(ctx, A2, ZERO, 256);                      // 80011B38
    sw(ctx, 0x80011B3Cu, V0, SP, 16);               // 80011B3C
    jal(ctx, 0x80011B40u);                          // 80011B40 buffer 1 draws at (0, 256)
    nop(ctx);                                       // 80011B44
    PSX_CALL(0x8002D988u);
PSX_LABEL(80011B48):
    PSX_BLOCK(80011B48, 8);
    lh(ctx, V0, S1, 2);                             // 80011B48
    lh(ctx, A3, S1, 0);                             // 80011B4C
    addiu(ctx, A0, S0, 252);                        // 80011B50
    move(ctx, A1, ZERO);                            // 80011B54
    move(ctx, A2, ZERO);                            // 80011B58
    sw(ctx, 0x80011B5Cu, V0, SP, 16);               // 80011B5C
    jal(ctx, 0x80011B60u);                          // 80011B60 buffer 1 shows (0, 0)
    nop(ctx);                                       // 80011B64
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80011B68):
    PSX_BLOCK(80011B68, 24);
    addiu(ctx, V0, ZERO, 256);                      // 80011B68
    sh(ctx, 0x80011B6Cu, ZERO, S0, 2);              // 80011B6C buffer 0's clip y
    sh(ctx, 0x80011B70u, V0, S0, 162);              // 80011B70 buffer 1's clip y
    sh(ctx, 0x80011B74u, ZERO, S0, 0);              // 80011B74 buffer 0's clip x
    sh(ctx, 0x80011B78u, ZERO, S0, 160);            // 80011B78 buffer 1's clip x
    lhu(ctx, V1, S1, 0);                            // 80011B7C screen width
    lhu(ctx, V0, S1, 2);                            // 80011B80 screen height
    nop(ctx);                                       // 80011B84
    sh(ctx, 0x80011B88u, V1, S0, 164);              // 80011B88 clip widths, buffer 1 then 0
    sh(ctx, 0x80011B8Cu, V1, S0, 4);                // 80011B8C
    sh(ctx, 0x80011B90u, V0, S0, 166);              // 80011B90 clip heights
    sh(ctx, 0x80011B94u, V0, S0, 6);                // 80011B94
    lhu(ctx, V1, S1, 8);                            // 80011B98 screen position x
    lhu(ctx, V0, S1, 10);                           // 80011B9C and y
    nop(ctx);                                       // 80011BA0
    sh(ctx, 0x80011BA4u, V1, S0, 260);              // 80011BA4 output screen x, buffer 1 then 0
    sh(ctx, 0x80011BA8u, V1, S0, 0x64);             // 80011BA8
    sh(ctx, 0x80011BACu, V0, S0, 262);              // 80011BAC output screen y
    sh(ctx, 0x80011BB0u, V0, S0, 0x66);             // 80011BB0
    lw(ctx, RA, SP, 32);                            // 80011BB4
    lw(ctx, S1, SP, 28);                            // 80011BB8
    lw(ctx, S0, SP, 24);                            // 80011BBC
    {
        const u32 t = jr(ctx, RA);                  // 80011BC0
        addiu(ctx, SP, SP, 40);                     // 80011BC4
        PSX_JUMP_TO(t);
    }
}

// The same routine at another address.
PSX_GAME_ROUTINE(80011BF8, 0x138) {
    PSX_GAME_ENTRY(80011BF8) {
        PSX_RESUME_AT(80011C10);
        PSX_RESUME_AT(80011C40);
        PSX_RESUME_AT(80011C60);
        PSX_RESUME_AT(80011C80);
        PSX_RESUME_AT(80011CA0);
        PSX_RESUME_DEFAULT(80011BF8);
    }
    PSX_BLOCK(80011BF8, 6);
    addiu(ctx, SP, SP, -40);                        // 80011BF8
    sw(ctx, 0x80011BFCu, S0, SP, 24);               // 80011BFC
    sw(ctx, 0x80011C00u, S1, SP, 28);               // 80011C00
    sw(ctx, 0x80011C04u, RA, SP, 32);               // 80011C04
    jal(ctx, 0x80011C08u);                          // 80011C08 draw sync, result not used
    move(ctx, A0, ZERO);                            // 80011C0C
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80011C10):
    PSX_BLOCK(80011C10, 12);
    lui(ctx, S1, 0x8008);                           // 80011C10
    addiu(ctx, S1, S1, -0x670);                     // 80011C14 screen width at +0, height at +2
    lui(ctx, S0, 0x8008);                           // 80011C18
    addiu(ctx, S0, S0, 0x28C0);                     // 80011C1C buffer 0's record
    lh(ctx, V0, S1, 2);                             // 80011C20
    lh(ctx, A3, S1, 0);                             // 80011C24
    move(ctx, A0, S0);                              // 80011C28
    move(ctx, A1, ZERO);                            // 80011C2C
    move(ctx, A2, ZERO);                            // 80011C30
    sw(ctx, 0x80011C34u, V0, SP, 16);               // 80011C34
    jal(ctx, 0x80011C38u);                          // 80011C38 buffer 0 draws at (0, 0)
    nop(ctx);                                       // 80011C3C
    PSX_CALL(0x8002D988u);
PSX_LABEL(80011C40):
    PSX_BLOCK(80011C40, 8);
    lh(ctx, V0, S1, 2);                             // 80011C40
    lh(ctx, A3, S1, 0);                             // 80011C44
    addiu(ctx, A0, S0, 92);                         // 80011C48
    move(ctx, A1, ZERO);                            // 80011C4C
    addiu(ctx, A2, ZERO, 256);                      // 80011C50
    sw(ctx, 0x80011C54u, V0, SP, 16);               // 80011C54
    jal(ctx, 0x80011C58u);                          // 80011C58 buffer 0 shows (0, 256)
    nop(ctx);                                       // 80011C5C
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80011C60):
    PSX_BLOCK(80011C60, 8);
    lh(ctx, V0, S1, 2);                             // 80011C60
    lh(ctx, A3, S1, 0);                             // 80011C64
    addiu(ctx, A0, S0, 160);                        // 80011C68
    move(ctx, A1, ZERO);                            // 80011C6C
    addiu(ctx, A2, ZERO, 256);                      // 80011C70
    sw(ctx, 0x80011C74u, V0, SP, 16);               // 80011C74
    jal(ctx, 0x80011C78u);                          // 80011C78 buffer 1 draws at (0, 256)
    nop(ctx);                                       // 80011C7C
    PSX_CALL(0x8002D988u);
PSX_LABEL(80011C80):
    PSX_BLOCK(80011C80, 8);
    lh(ctx, V0, S1, 2);                             // 80011C80
    lh(ctx, A3, S1, 0);                             // 80011C84
    addiu(ctx, A0, S0, 252);                        // 80011C88
    move(ctx, A1, ZERO);                            // 80011C8C
    move(ctx, A2, ZERO);                            // 80011C90
    sw(ctx, 0x80011C94u, V0, SP, 16);               // 80011C94
    jal(ctx, 0x80011C98u);                          // 80011C98 buffer 1 shows (0, 0)
    nop(ctx);                                       // 80011C9C
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80011CA0):
    PSX_BLOCK(80011CA0, 24);
    addiu(ctx, V0, ZERO, 256);                      // 80011CA0
    sh(ctx, 0x80011CA4u, ZERO, S0, 2);              // 80011CA4 buffer 0's clip y
    sh(ctx, 0x80011CA8u, V0, S0, 162);              // 80011CA8 buffer 1's clip y
    sh(ctx, 0x80011CACu, ZERO, S0, 0);              // 80011CAC buffer 0's clip x
    sh(ctx, 0x80011CB0u, ZERO, S0, 160);            // 80011CB0 buffer 1's clip x
    lhu(ctx, V1, S1, 0);                            // 80011CB4 screen width
    lhu(ctx, V0, S1, 2);                            // 80011CB8 screen height
    nop(ctx);                                       // 80011CBC
    sh(ctx, 0x80011CC0u, V1, S0, 164);              // 80011CC0 clip widths, buffer 1 then 0
    sh(ctx, 0x80011CC4u, V1, S0, 4);                // 80011CC4
    sh(ctx, 0x80011CC8u, V0, S0, 166);              // 80011CC8 clip heights
    sh(ctx, 0x80011CCCu, V0, S0, 6);                // 80011CCC
    lhu(ctx, V1, S1, 8);                            // 80011CD0 screen position x
    lhu(ctx, V0, S1, 10);                           // 80011CD4 and y
    nop(ctx);                                       // 80011CD8
    sh(ctx, 0x80011CDCu, V1, S0, 260);              // 80011CDC output screen x, buffer 1 then 0
    sh(ctx, 0x80011CE0u, V1, S0, 0x64);             // 80011CE0
    sh(ctx, 0x80011CE4u, V0, S0, 262);              // 80011CE4 output screen y
    sh(ctx, 0x80011CE8u, V0, S0, 0x66);             // 80011CE8
    lw(ctx, RA, SP, 32);                            // 80011CEC
    lw(ctx, S1, SP, 28);                            // 80011CF0
    lw(ctx, S0, SP, 24);                            // 80011CF4
    {
        const u32 t = jr(ctx, RA);                  // 80011CF8
        addiu(ctx, SP, SP, 40);                     // 80011CFC
        PSX_JUMP_TO(t);
    }
}

// Both buffers show and buffer 1 draws at line 0.
PSX_GAME_ROUTINE(80011D30, 0x138) {
    PSX_GAME_ENTRY(80011D30) {
        PSX_RESUME_AT(80011D48);
        PSX_RESUME_AT(80011D78);
        PSX_RESUME_AT(80011D98);
        PSX_RESUME_AT(80011DB8);
        PSX_RESUME_AT(80011DD8);
        PSX_RESUME_DEFAULT(80011D30);
    }
    PSX_BLOCK(80011D30, 6);
    addiu(ctx, SP, SP, -40);                        // 80011D30
    sw(ctx, 0x80011D34u, S0, SP, 24);               // 80011D34
    sw(ctx, 0x80011D38u, S1, SP, 28);               // 80011D38
    sw(ctx, 0x80011D3Cu, RA, SP, 32);               // 80011D3C
    jal(ctx, 0x80011D40u);                          // 80011D40 draw sync, result not used
    move(ctx, A0, ZERO);                            // 80011D44
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80011D48):
    PSX_BLOCK(80011D48, 12);
    lui(ctx, S1, 0x8008);                           // 80011D48
    addiu(ctx, S1, S1, -0x670);                     // 80011D4C screen width at +0, height at +2
    lui(ctx, S0, 0x8008);                           // 80011D50
    addiu(ctx, S0, S0, 0x28C0);                     // 80011D54 buffer 0's record
    lh(ctx, V0, S1, 2);                             // 80011D58
    lh(ctx, A3, S1, 0);                             // 80011D5C
    move(ctx, A0, S0);                              // 80011D60
    move(ctx, A1, ZERO);                            // 80011D64
    move(ctx, A2, ZERO);                            // 80011D68
    sw(ctx, 0x80011D6Cu, V0, SP, 16);               // 80011D6C
    jal(ctx, 0x80011D70u);                          // 80011D70 buffer 0 draws at (0, 0)
    nop(ctx);                                       // 80011D74
    PSX_CALL(0x8002D988u);
PSX_LABEL(80011D78):
    PSX_BLOCK(80011D78, 8);
    lh(ctx, V0, S1, 2);                             // 80011D78
    lh(ctx, A3, S1, 0);                             // 80011D7C
    addiu(ctx, A0, S0, 92);                         // 80011D80
    move(ctx, A1, ZERO);                            // 80011D84
    addiu(ctx, A2, ZERO, 0);                        // 80011D88
    sw(ctx, 0x80011D8Cu, V0, SP, 16);               // 80011D8C
    jal(ctx, 0x80011D90u);                          // 80011D90 buffer 0 shows (0, 0)
    nop(ctx);                                       // 80011D94
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80011D98):
    PSX_BLOCK(80011D98, 8);
    lh(ctx, V0, S1, 2);                             // 80011D98
    lh(ctx, A3, S1, 0);                             // 80011D9C
    addiu(ctx, A0, S0, 160);                        // 80011DA0
    move(ctx, A1, ZERO);                            // 80011DA4
    addiu(ctx, A2, ZERO, 0);                        // 80011DA8
    sw(ctx, 0x80011DACu, V0, SP, 16);               // 80011DAC
    jal(ctx, 0x80011DB0u);                          // 80011DB0 buffer 1 draws at (0, 0)
    nop(ctx);                                       // 80011DB4
    PSX_CALL(0x8002D988u);
PSX_LABEL(80011DB8):
    PSX_BLOCK(80011DB8, 8);
    lh(ctx, V0, S1, 2);                             // 80011DB8
    lh(ctx, A3, S1, 0);                             // 80011DBC
    addiu(ctx, A0, S0, 252);                        // 80011DC0
    move(ctx, A1, ZERO);                            // 80011DC4
    move(ctx, A2, ZERO);                            // 80011DC8
    sw(ctx, 0x80011DCCu, V0, SP, 16);               // 80011DCC
    jal(ctx, 0x80011DD0u);                          // 80011DD0 buffer 1 shows (0, 0)
    nop(ctx);                                       // 80011DD4
    PSX_CALL(0x8002DA48u);
PSX_LABEL(80011DD8):
    PSX_BLOCK(80011DD8, 24);
    addiu(ctx, V0, ZERO, 256);                      // 80011DD8
    sh(ctx, 0x80011DDCu, ZERO, S0, 2);              // 80011DDC buffer 0's clip y
    sh(ctx, 0x80011DE0u, V0, S0, 162);              // 80011DE0 buffer 1's clip y
    sh(ctx, 0x80011DE4u, ZERO, S0, 0);              // 80011DE4 buffer 0's clip x
    sh(ctx, 0x80011DE8u, ZERO, S0, 160);            // 80011DE8 buffer 1's clip x
    lhu(ctx, V1, S1, 0);                            // 80011DEC screen width
    lhu(ctx, V0, S1, 2);                            // 80011DF0 screen height
    nop(ctx);                                       // 80011DF4
    sh(ctx, 0x80011DF8u, V1, S0, 164);              // 80011DF8 clip widths, buffer 1 then 0
    sh(ctx, 0x80011DFCu, V1, S0, 4);                // 80011DFC
    sh(ctx, 0x80011E00u, V0, S0, 166);              // 80011E00 clip heights
    sh(ctx, 0x80011E04u, V0, S0, 6);                // 80011E04
    lhu(ctx, V1, S1, 8);                            // 80011E08 screen position x
    lhu(ctx, V0, S1, 10);                           // 80011E0C and y
    nop(ctx);                                       // 80011E10
    sh(ctx, 0x80011E14u, V1, S0, 260);              // 80011E14 output screen x, buffer 1 then 0
    sh(ctx, 0x80011E18u, V1, S0, 0x64);             // 80011E18
    sh(ctx, 0x80011E1Cu, V0, S0, 262);              // 80011E1C output screen y
    sh(ctx, 0x80011E20u, V0, S0, 0x66);             // 80011E20
    lw(ctx, RA, SP, 32);                            // 80011E24
    lw(ctx, S1, SP, 28);                            // 80011E28
    lw(ctx, S0, SP, 24);                            // 80011E2C
    {
        const u32 t = jr(ctx, RA);                  // 80011E30
        addiu(ctx, SP, SP, 40);                     // 80011E34
        PSX_JUMP_TO(t);
    }
}
