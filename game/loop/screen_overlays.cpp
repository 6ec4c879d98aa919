// Screen overlays: the one-word entry 0x8001A648 loads the colour-flash
// countdown (gp+0x290) into v0 and runs on into the body 0x8001A64C, which
// draws in this order: the random-colour flash (with effect bursts at the
// eight entity records on even frames, the countdown lowered by the frame
// step), the pause banner, the tint overlay with its scan bar, the bright
// flash on even frames (counted every frame), the screen-shake count and the
// fade of a running transition (1 <= T <= 255, kinds 1 to 4).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001A648, 0x4) {
    PSX_GAME_ENTRY(8001A648) {
        PSX_RESUME_DEFAULT(8001A648);
    }
    PSX_BLOCK(8001A648, 1);
    lw(ctx, V0, GP, 0x290);                         // 8001A648 colour-flash countdown
    PSX_FALLTHROUGH_GAME(8001A64C);
}

PSX_GAME_ROUTINE(8001A64C, 0x3F0) {
    PSX_GAME_ENTRY(8001A64C) {
        PSX_RESUME_AT(8001A664);
        PSX_RESUME_AT(8001A66C);
        PSX_RESUME_AT(8001A684);
        PSX_RESUME_AT(8001A698);
        PSX_RESUME_AT(8001A6C0);
        PSX_RESUME_AT(8001A6D4);
        PSX_RESUME_AT(8001A6DC);
        PSX_RESUME_AT(8001A6F8);
        PSX_RESUME_AT(8001A708);
        PSX_RESUME_AT(8001A71C);
        PSX_RESUME_AT(8001A72C);
        PSX_RESUME_AT(8001A760);
        PSX_RESUME_AT(8001A774);
        PSX_RESUME_AT(8001A790);
        PSX_RESUME_AT(8001A7B4);
        PSX_RESUME_AT(8001A7C8);
        PSX_RESUME_AT(8001A7E8);
        PSX_RESUME_AT(8001A7F8);
        PSX_RESUME_AT(8001A80C);
        PSX_RESUME_AT(8001A820);
        PSX_RESUME_AT(8001A840);
        PSX_RESUME_AT(8001A854);
        PSX_RESUME_AT(8001A880);
        PSX_RESUME_AT(8001A89C);
        PSX_RESUME_AT(8001A8B0);
        PSX_RESUME_AT(8001A8C4);
        PSX_RESUME_AT(8001A8D4);
        PSX_RESUME_AT(8001A90C);
        PSX_RESUME_AT(8001A91C);
        PSX_RESUME_AT(8001A930);
        PSX_RESUME_AT(8001A944);
        PSX_RESUME_AT(8001A958);
        PSX_RESUME_AT(8001A978);
        PSX_RESUME_AT(8001A988);
        PSX_RESUME_AT(8001A998);
        PSX_RESUME_AT(8001A9A8);
        PSX_RESUME_AT(8001A9C0);
        PSX_RESUME_AT(8001A9D8);
        PSX_RESUME_AT(8001A9EC);
        PSX_RESUME_AT(8001AA00);
        PSX_RESUME_AT(8001AA28);
        PSX_RESUME_DEFAULT(8001A64C);
    }
    PSX_BLOCK(8001A64C, 6);
    addiu(ctx, SP, SP, -0x38);                      // 8001A64C
    sw(ctx, 0x8001A650u, S1, SP, 0x2C);             // 8001A650
    sw(ctx, 0x8001A654u, S0, SP, 0x28);             // 8001A654
    sw(ctx, 0x8001A658u, RA, SP, 0x30);             // 8001A658
    {
        const bool t = blez(ctx, V0);               // 8001A65C no colour flash
        nop(ctx);                                   // 8001A660
        PSX_BRANCH(t, 8001A71C, 0x8001A664u);
    }
PSX_LABEL(8001A664):
    PSX_BLOCK(8001A664, 2);
    jal(ctx, 0x8001A664u);                          // 8001A664 rand
    nop(ctx);                                       // 8001A668
    PSX_CALL(0x8002788Cu);
PSX_LABEL(8001A66C):
    PSX_BLOCK(8001A66C, 6);
    andi(ctx, S1, V0, 7);                           // 8001A66C flash colour index
    move(ctx, A0, ZERO);                            // 8001A670
    move(ctx, A1, ZERO);                            // 8001A674
    lh(ctx, A2, GP, 0xF8);                          // 8001A678 W
    jal(ctx, 0x8001A67Cu);                          // 8001A67C corners (0, 0, W, H)
    lh(ctx, A3, GP, 0xE8);                          // 8001A680
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A684):
    PSX_BLOCK(8001A684, 5);
    addiu(ctx, A0, ZERO, 0x9A);                     // 8001A684
    addiu(ctx, A1, ZERO, 0x88);                     // 8001A688
    move(ctx, A2, ZERO);                            // 8001A68C
    jal(ctx, 0x8001A690u);                          // 8001A690 texture coordinates
    addiu(ctx, A3, ZERO, 0x1E);                     // 8001A694
    PSX_CALL(0x80012624u);
PSX_LABEL(8001A698):
    PSX_BLOCK(8001A698, 10);
    sll(ctx, V0, S1, 2);                            // 8001A698
    lui(ctx, V1, 0x8007);                           // 8001A69C
    addu(ctx, V1, V1, V0);                          // 8001A6A0
    lw(ctx, A2, V1, 0x2420);                        // 8001A6A4 the flash colour table's word
    addiu(ctx, V0, ZERO, 1);                        // 8001A6A8
    sw(ctx, 0x8001A6ACu, V0, SP, 0x10);             // 8001A6AC slot 1
    addiu(ctx, A0, ZERO, 6);                        // 8001A6B0
    addiu(ctx, A1, ZERO, 1);                        // 8001A6B4
    jal(ctx, 0x8001A6B8u);                          // 8001A6B8 finish
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001A6BC
    PSX_CALL(0x80012794u);
PSX_LABEL(8001A6C0):
    PSX_BLOCK(8001A6C0, 5);
    lw(ctx, V0, GP, 0x298);                         // 8001A6C0 frame counter
    nop(ctx);                                       // 8001A6C4
    andi(ctx, V0, V0, 1);                           // 8001A6C8
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A6CC odd frames: no bursts
        move(ctx, S0, ZERO);                        // 8001A6D0
        PSX_BRANCH(t, 8001A708, 0x8001A6D4u);
    }
PSX_LABEL(8001A6D4):
    PSX_BLOCK(8001A6D4, 2);
    lui(ctx, S1, 0x8009);                           // 8001A6D4
    addiu(ctx, S1, S1, -0x4140);                    // 8001A6D8 entity record 0
PSX_LABEL(8001A6DC):
    PSX_BLOCK(8001A6DC, 7);
    lh(ctx, A0, S1, 0);                             // 8001A6DC
    lh(ctx, A1, S1, 2);                             // 8001A6E0
    lh(ctx, A2, S1, 4);                             // 8001A6E4
    addiu(ctx, V0, ZERO, 30);                       // 8001A6E8
    sw(ctx, 0x8001A6ECu, V0, SP, 0x10);             // 8001A6EC effect kind 30
    jal(ctx, 0x8001A6F0u);                          // 8001A6F0 effect spawn at the entity
    addiu(ctx, A3, ZERO, 1);                        // 8001A6F4
    PSX_CALL(0x800271C4u);
PSX_LABEL(8001A6F8):
    PSX_BLOCK(8001A6F8, 4);
    addiu(ctx, S0, S0, 1);                          // 8001A6F8
    slti(ctx, V0, S0, 8);                           // 8001A6FC
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A700
        addiu(ctx, S1, S1, 64);                     // 8001A704
        PSX_BRANCH(t, 8001A6DC, 0x8001A708u);
    }
PSX_LABEL(8001A708):
    PSX_BLOCK(8001A708, 5);
    lw(ctx, V0, GP, 0x290);                         // 8001A708 the countdown, read anew
    lw(ctx, V1, GP, 0x174);                         // 8001A70C frame step
    nop(ctx);                                       // 8001A710
    subu(ctx, V0, V0, V1);                          // 8001A714
    sw(ctx, 0x8001A718u, V0, GP, 0x290);            // 8001A718
PSX_LABEL(8001A71C):
    PSX_BLOCK(8001A71C, 4);
    lw(ctx, V0, GP, 0x70);                          // 8001A71C pause flag
    nop(ctx);                                       // 8001A720
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A724 not paused
        nop(ctx);                                   // 8001A728
        PSX_BRANCH(t, 8001A7E8, 0x8001A72Cu);
    }
PSX_LABEL(8001A72C):
    PSX_BLOCK(8001A72C, 13);
    lh(ctx, V0, GP, 0xF8);                          // 8001A72C
    lh(ctx, V1, GP, 0xE8);                          // 8001A730
    srl(ctx, A0, V0, 31);                           // 8001A734
    addu(ctx, A0, V0, A0);                          // 8001A738
    sra(ctx, A0, A0, 1);                            // 8001A73C W / 2
    addiu(ctx, A0, A0, -128);                       // 8001A740
    srl(ctx, A1, V1, 31);                           // 8001A744
    addu(ctx, A1, V1, A1);                          // 8001A748
    sra(ctx, A1, A1, 1);                            // 8001A74C H / 2
    addiu(ctx, A1, A1, -18);                        // 8001A750
    addiu(ctx, A2, ZERO, 256);                      // 8001A754
    jal(ctx, 0x8001A758u);                          // 8001A758 the banner, 256 x 34
    addiu(ctx, A3, ZERO, 34);                       // 8001A75C
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A760):
    PSX_BLOCK(8001A760, 5);
    move(ctx, A0, ZERO);                            // 8001A760
    addiu(ctx, A1, ZERO, 0xAA);                     // 8001A764
    addiu(ctx, A2, ZERO, 0xFF);                     // 8001A768
    jal(ctx, 0x8001A76Cu);                          // 8001A76C
    addiu(ctx, A3, ZERO, 0x22);                     // 8001A770
    PSX_CALL(0x80012624u);
PSX_LABEL(8001A774):
    PSX_BLOCK(8001A774, 7);
    addiu(ctx, V0, ZERO, 1);                        // 8001A774
    sw(ctx, 0x8001A778u, V0, SP, 0x10);             // 8001A778 slot 1
    addiu(ctx, A0, ZERO, 15);                       // 8001A77C texture 15
    move(ctx, A1, ZERO);                            // 8001A780
    addiu(ctx, A2, ZERO, 0x80);                     // 8001A784 grey 0x80
    jal(ctx, 0x8001A788u);                          // 8001A788 finish with a grey
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001A78C
    PSX_CALL(0x800126D0u);
PSX_LABEL(8001A790):
    PSX_BLOCK(8001A790, 9);
    lh(ctx, V1, GP, 0xE8);                          // 8001A790
    move(ctx, A0, ZERO);                            // 8001A794
    srl(ctx, A1, V1, 31);                           // 8001A798
    addu(ctx, A1, V1, A1);                          // 8001A79C
    sra(ctx, A1, A1, 1);                            // 8001A7A0
    addiu(ctx, A1, A1, -18);                        // 8001A7A4
    lh(ctx, A2, GP, 0xF8);                          // 8001A7A8
    jal(ctx, 0x8001A7ACu);                          // 8001A7AC the full-width strip
    addiu(ctx, A3, ZERO, 34);                       // 8001A7B0
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A7B4):
    PSX_BLOCK(8001A7B4, 5);
    addiu(ctx, A0, ZERO, 0xA8);                     // 8001A7B4
    addiu(ctx, A1, ZERO, 0x88);                     // 8001A7B8
    move(ctx, A2, ZERO);                            // 8001A7BC
    jal(ctx, 0x8001A7C0u);                          // 8001A7C0
    addiu(ctx, A3, ZERO, 0x2F);                     // 8001A7C4
    PSX_CALL(0x80012624u);
PSX_LABEL(8001A7C8):
    PSX_BLOCK(8001A7C8, 8);
    addiu(ctx, V0, ZERO, 2);                        // 8001A7C8
    sw(ctx, 0x8001A7CCu, V0, SP, 0x10);             // 8001A7CC slot 2
    addiu(ctx, A0, ZERO, 6);                        // 8001A7D0
    addiu(ctx, A1, ZERO, 1);                        // 8001A7D4
    lui(ctx, A2, 0x0040);                           // 8001A7D8
    ori(ctx, A2, A2, 0x8040);                       // 8001A7DC
    jal(ctx, 0x8001A7E0u);                          // 8001A7E0
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001A7E4
    PSX_CALL(0x80012794u);
PSX_LABEL(8001A7E8):
    PSX_BLOCK(8001A7E8, 4);
    lw(ctx, V0, GP, 0x29C);                         // 8001A7E8 tint-overlay flag
    nop(ctx);                                       // 8001A7EC
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A7F0
        nop(ctx);                                   // 8001A7F4
        PSX_BRANCH(t, 8001A90C, 0x8001A7F8u);
    }
PSX_LABEL(8001A7F8):
    PSX_BLOCK(8001A7F8, 5);
    move(ctx, A0, ZERO);                            // 8001A7F8
    move(ctx, A1, ZERO);                            // 8001A7FC
    lh(ctx, A2, GP, 0xF8);                          // 8001A800
    jal(ctx, 0x8001A804u);                          // 8001A804 the tint
    lh(ctx, A3, GP, 0xE8);                          // 8001A808
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A80C):
    PSX_BLOCK(8001A80C, 5);
    move(ctx, A0, ZERO);                            // 8001A80C
    addiu(ctx, A1, ZERO, 0xB4);                     // 8001A810
    move(ctx, A2, ZERO);                            // 8001A814
    jal(ctx, 0x8001A818u);                          // 8001A818
    move(ctx, A3, ZERO);                            // 8001A81C
    PSX_CALL(0x80012624u);
PSX_LABEL(8001A820):
    PSX_BLOCK(8001A820, 8);
    addiu(ctx, V0, ZERO, 10);                       // 8001A820
    sw(ctx, 0x8001A824u, V0, SP, 0x10);             // 8001A824 slot 10
    addiu(ctx, A0, ZERO, 6);                        // 8001A828
    addiu(ctx, A1, ZERO, 2);                        // 8001A82C mode 2
    lui(ctx, A2, 0x0020);                           // 8001A830
    ori(ctx, A2, A2, 0x0020);                       // 8001A834
    jal(ctx, 0x8001A838u);                          // 8001A838
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001A83C
    PSX_CALL(0x80012794u);
PSX_LABEL(8001A840):
    PSX_BLOCK(8001A840, 5);
    move(ctx, A0, ZERO);                            // 8001A840
    move(ctx, A1, ZERO);                            // 8001A844
    lh(ctx, A2, GP, 0xF8);                          // 8001A848
    jal(ctx, 0x8001A84Cu);                          // 8001A84C the second tint quad
    lh(ctx, A3, GP, 0xE8);                          // 8001A850
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A854):
    PSX_BLOCK(8001A854, 11);
    lh(ctx, V0, GP, 0xE8);                          // 8001A854
    addiu(ctx, V1, ZERO, 0x9C);                     // 8001A858
    andi(ctx, A2, V0, 0xFF);                        // 8001A85C u = H's low byte
    sw(ctx, 0x8001A860u, A2, SP, 0x10);             // 8001A860
    sw(ctx, 0x8001A864u, V1, SP, 0x14);             // 8001A864
    sw(ctx, 0x8001A868u, ZERO, SP, 0x18);           // 8001A868
    sw(ctx, 0x8001A86Cu, V1, SP, 0x1C);             // 8001A86C
    move(ctx, A0, ZERO);                            // 8001A870
    addiu(ctx, A1, ZERO, 0x9C);                     // 8001A874
    jal(ctx, 0x8001A878u);                          // 8001A878 free texture coordinates
    addiu(ctx, A3, ZERO, 0x9C);                     // 8001A87C
    PSX_CALL(0x80012598u);
PSX_LABEL(8001A880):
    PSX_BLOCK(8001A880, 7);
    addiu(ctx, V0, ZERO, 10);                       // 8001A880
    sw(ctx, 0x8001A884u, V0, SP, 0x10);             // 8001A884
    addiu(ctx, A0, ZERO, 7);                        // 8001A888 texture 7
    move(ctx, A1, ZERO);                            // 8001A88C
    move(ctx, A2, ZERO);                            // 8001A890
    jal(ctx, 0x8001A894u);                          // 8001A894
    addiu(ctx, A3, ZERO, 0x2C);                     // 8001A898
    PSX_CALL(0x80012794u);
PSX_LABEL(8001A89C):
    PSX_BLOCK(8001A89C, 5);
    move(ctx, A0, ZERO);                            // 8001A89C
    lbu(ctx, A1, GP, 0x298);                        // 8001A8A0 y = the frame counter's low byte
    lh(ctx, A2, GP, 0xF8);                          // 8001A8A4
    jal(ctx, 0x8001A8A8u);                          // 8001A8A8 the scan bar
    addiu(ctx, A3, ZERO, 5);                        // 8001A8AC
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A8B0):
    PSX_BLOCK(8001A8B0, 5);
    addiu(ctx, A0, ZERO, 0xA8);                     // 8001A8B0
    addiu(ctx, A1, ZERO, 0x88);                     // 8001A8B4
    move(ctx, A2, ZERO);                            // 8001A8B8
    jal(ctx, 0x8001A8BCu);                          // 8001A8BC
    addiu(ctx, A3, ZERO, 0x2F);                     // 8001A8C0
    PSX_CALL(0x80012624u);
PSX_LABEL(8001A8C4):
    PSX_BLOCK(8001A8C4, 4);
    lw(ctx, A0, GP, 0x78);                          // 8001A8C4 vertical-blank counter
    nop(ctx);                                       // 8001A8C8
    jal(ctx, 0x8001A8CCu);                          // 8001A8CC sine
    sll(ctx, A0, A0, 3);                            // 8001A8D0
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(8001A8D4):
    PSX_BLOCK(8001A8D4, 14);
    sll(ctx, V1, V0, 4);                            // 8001A8D4
    sll(ctx, V0, V0, 5);                            // 8001A8D8
    addu(ctx, V0, V0, V1);                          // 8001A8DC 48 s
    sra(ctx, V0, V0, 12);                           // 8001A8E0
    sll(ctx, V0, V0, 8);                            // 8001A8E4
    lui(ctx, A2, 0x0020);                           // 8001A8E8
    ori(ctx, A2, A2, 0x5020);                       // 8001A8EC
    addu(ctx, A2, A2, V0);                          // 8001A8F0 the green swings
    addiu(ctx, V0, ZERO, 6);                        // 8001A8F4
    sw(ctx, 0x8001A8F8u, V0, SP, 0x10);             // 8001A8F8 slot 6
    addiu(ctx, A0, ZERO, 6);                        // 8001A8FC
    addiu(ctx, A1, ZERO, 1);                        // 8001A900
    jal(ctx, 0x8001A904u);                          // 8001A904
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001A908
    PSX_CALL(0x80012794u);
PSX_LABEL(8001A90C):
    PSX_BLOCK(8001A90C, 4);
    lh(ctx, V0, GP, 0x110);                         // 8001A90C bright-flash countdown
    nop(ctx);                                       // 8001A910
    {
        const bool t = blez(ctx, V0);               // 8001A914
        nop(ctx);                                   // 8001A918
        PSX_BRANCH(t, 8001A988, 0x8001A91Cu);
    }
PSX_LABEL(8001A91C):
    PSX_BLOCK(8001A91C, 5);
    lw(ctx, V0, GP, 0x298);                         // 8001A91C
    nop(ctx);                                       // 8001A920
    andi(ctx, V0, V0, 1);                           // 8001A924
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001A928 drawn on even frames
        nop(ctx);                                   // 8001A92C
        PSX_BRANCH(t, 8001A978, 0x8001A930u);
    }
PSX_LABEL(8001A930):
    PSX_BLOCK(8001A930, 5);
    move(ctx, A0, ZERO);                            // 8001A930
    move(ctx, A1, ZERO);                            // 8001A934
    lh(ctx, A2, GP, 0xF8);                          // 8001A938
    jal(ctx, 0x8001A93Cu);                          // 8001A93C the bright flash
    lh(ctx, A3, GP, 0xE8);                          // 8001A940
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A944):
    PSX_BLOCK(8001A944, 5);
    move(ctx, A0, ZERO);                            // 8001A944
    addiu(ctx, A1, ZERO, 0xB4);                     // 8001A948
    move(ctx, A2, ZERO);                            // 8001A94C
    jal(ctx, 0x8001A950u);                          // 8001A950
    move(ctx, A3, ZERO);                            // 8001A954
    PSX_CALL(0x80012624u);
PSX_LABEL(8001A958):
    PSX_BLOCK(8001A958, 8);
    addiu(ctx, V0, ZERO, 1);                        // 8001A958
    sw(ctx, 0x8001A95Cu, V0, SP, 0x10);             // 8001A95C
    addiu(ctx, A0, ZERO, 6);                        // 8001A960
    addiu(ctx, A1, ZERO, 3);                        // 8001A964 mode 3
    lui(ctx, A2, 0x00A0);                           // 8001A968
    ori(ctx, A2, A2, 0xC0F0);                       // 8001A96C
    jal(ctx, 0x8001A970u);                          // 8001A970
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001A974
    PSX_CALL(0x80012794u);
PSX_LABEL(8001A978):
    PSX_BLOCK(8001A978, 4);
    lhu(ctx, V0, GP, 0x110);                        // 8001A978 counted every frame
    nop(ctx);                                       // 8001A97C
    addiu(ctx, V0, V0, -1);                         // 8001A980
    sh(ctx, 0x8001A984u, V0, GP, 0x110);            // 8001A984
PSX_LABEL(8001A988):
    PSX_BLOCK(8001A988, 4);
    lh(ctx, V0, GP, 0xB8);                          // 8001A988 screen-shake countdown
    nop(ctx);                                       // 8001A98C
    {
        const bool t = blez(ctx, V0);               // 8001A990
        nop(ctx);                                   // 8001A994
        PSX_BRANCH(t, 8001A9A8, 0x8001A998u);
    }
PSX_LABEL(8001A998):
    PSX_BLOCK(8001A998, 4);
    lhu(ctx, V0, GP, 0xB8);                         // 8001A998
    nop(ctx);                                       // 8001A99C
    addiu(ctx, V0, V0, -1);                         // 8001A9A0
    sh(ctx, 0x8001A9A4u, V0, GP, 0xB8);             // 8001A9A4
PSX_LABEL(8001A9A8):
    PSX_BLOCK(8001A9A8, 6);
    lw(ctx, V1, GP, 0x2BC);                         // 8001A9A8 transition countdown T
    nop(ctx);                                       // 8001A9AC
    addiu(ctx, V0, V1, -1);                         // 8001A9B0
    sltiu(ctx, V0, V0, 255);                        // 8001A9B4 1 <= T <= 255
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A9B8
        nop(ctx);                                   // 8001A9BC
        PSX_BRANCH(t, 8001AA28, 0x8001A9C0u);
    }
PSX_LABEL(8001A9C0):
    PSX_BLOCK(8001A9C0, 6);
    lw(ctx, V0, GP, 0x228);                         // 8001A9C0 transition kind K
    nop(ctx);                                       // 8001A9C4
    addiu(ctx, V0, V0, -1);                         // 8001A9C8
    sltiu(ctx, V0, V0, 4);                          // 8001A9CC 1 <= K <= 4
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001A9D0
        nop(ctx);                                   // 8001A9D4
        PSX_BRANCH(t, 8001AA28, 0x8001A9D8u);
    }
PSX_LABEL(8001A9D8):
    PSX_BLOCK(8001A9D8, 5);
    move(ctx, A0, ZERO);                            // 8001A9D8
    move(ctx, A1, ZERO);                            // 8001A9DC
    lh(ctx, A2, GP, 0xF8);                          // 8001A9E0
    jal(ctx, 0x8001A9E4u);                          // 8001A9E4 the fade
    lh(ctx, A3, GP, 0xE8);                          // 8001A9E8
    PSX_CALL(0x80012498u);
PSX_LABEL(8001A9EC):
    PSX_BLOCK(8001A9EC, 5);
    move(ctx, A0, ZERO);                            // 8001A9EC
    addiu(ctx, A1, ZERO, 0xB4);                     // 8001A9F0
    move(ctx, A2, ZERO);                            // 8001A9F4
    jal(ctx, 0x8001A9F8u);                          // 8001A9F8
    move(ctx, A3, ZERO);                            // 8001A9FC
    PSX_CALL(0x80012624u);
PSX_LABEL(8001AA00):
    PSX_BLOCK(8001AA00, 10);
    lw(ctx, V0, GP, 0x2BC);                         // 8001AA00
    addiu(ctx, V1, ZERO, 1);                        // 8001AA04
    sw(ctx, 0x8001AA08u, V1, SP, 0x10);             // 8001AA08 slot 1
    sra(ctx, V0, V0, 1);                            // 8001AA0C
    addiu(ctx, A2, ZERO, 0x88);                     // 8001AA10
    subu(ctx, A2, A2, V0);                          // 8001AA14 grey 0x88 - T / 2
    addiu(ctx, A0, ZERO, 6);                        // 8001AA18
    addiu(ctx, A1, ZERO, 2);                        // 8001AA1C mode 2
    jal(ctx, 0x8001AA20u);                          // 8001AA20 finish with a grey
    addiu(ctx, A3, ZERO, 0x2E);                     // 8001AA24
    PSX_CALL(0x800126D0u);
PSX_LABEL(8001AA28):
    PSX_BLOCK(8001AA28, 5);
    lw(ctx, RA, SP, 0x30);                          // 8001AA28
    lw(ctx, S1, SP, 0x2C);                          // 8001AA2C
    lw(ctx, S0, SP, 0x28);                          // 8001AA30
    {
        const u32 t = jr(ctx, RA);                  // 8001AA34
        addiu(ctx, SP, SP, 0x38);                   // 8001AA38
        PSX_JUMP_TO(t);
    }
}
