// The voice table and the voice manager's reset and release: the table of 24
// voice records built for the requested count (each hardware voice programmed
// silent and released), the manager put into its empty state and its first
// update run.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// Voice-table initialisation, a0 = voice count (low byte, signed; outside
// 0..23 it is 24): transfer-wait off, the allocator on its table of 32, the
// pending image and flags cleared, the set-up record in the frame at sp+16.
PSX_GAME_ROUTINE(80033088, 0x154) {
    PSX_GAME_ENTRY(80033088) {
        PSX_RESUME_AT(800330B4);
        PSX_RESUME_AT(800330CC);
        PSX_RESUME_AT(800330DC);
        PSX_RESUME_AT(800330FC);
        PSX_RESUME_AT(80033104);
        PSX_RESUME_AT(80033124);
        PSX_RESUME_AT(80033134);
        PSX_RESUME_AT(80033154);
        PSX_RESUME_AT(80033168);
        PSX_RESUME_AT(8003317C);
        PSX_RESUME_AT(80033184);
        PSX_RESUME_AT(800331C4);
        PSX_RESUME_DEFAULT(80033088);
    }
    PSX_BLOCK(80033088, 11);
    addiu(ctx, SP, SP, -0x70);                      // 80033088
    sw(ctx, 0x8003308Cu, S1, SP, 0x54);             // 8003308C
    move(ctx, S1, A0);                              // 80033090 requested count
    sw(ctx, 0x80033094u, RA, SP, 0x68);             // 80033094
    sw(ctx, 0x80033098u, S5, SP, 0x64);             // 80033098
    sw(ctx, 0x8003309Cu, S4, SP, 0x60);             // 8003309C
    sw(ctx, 0x800330A0u, S3, SP, 0x5C);             // 800330A0
    sw(ctx, 0x800330A4u, S2, SP, 0x58);             // 800330A4
    sw(ctx, 0x800330A8u, S0, SP, 0x50);             // 800330A8
    jal(ctx, 0x800330ACu);                          // 800330AC transfer-wait word 0
    move(ctx, A0, ZERO);                            // 800330B0
    PSX_CALL(kTransferWait);
PSX_LABEL(800330B4):
    PSX_BLOCK(800330B4, 6);
    lui(ctx, AT, hi(kClearedHalf1));                // 800330B4
    sh(ctx, 0x800330B8u, ZERO, AT, lo(kClearedHalf1));  // 800330B8
    lui(ctx, A1, hi(kBlockTable));                  // 800330BC
    addiu(ctx, A1, A1, lo(kBlockTable));            // 800330C0
    jal(ctx, 0x800330C4u);                          // 800330C4 allocator on 32 records
    addiu(ctx, A0, ZERO, 32);                       // 800330C8
    PSX_CALL(kAllocInit);
PSX_LABEL(800330CC):
    PSX_BLOCK(800330CC, 4);
    lui(ctx, A0, hi(kRegImage));                    // 800330CC
    addiu(ctx, A0, A0, lo(kRegImage));              // 800330D0
    move(ctx, V1, ZERO);                            // 800330D4
    addiu(ctx, A2, ZERO, 192);                      // 800330D8
PSX_LABEL(800330DC):
    PSX_BLOCK(800330DC, 8);
    sll(ctx, V0, V1, 1);                            // 800330DC pending image halfword k
    addu(ctx, V0, V0, A0);                          // 800330E0
    sh(ctx, 0x800330E4u, ZERO, V0, 0);              // 800330E4
    addiu(ctx, V1, V1, 1);                          // 800330E8
    andi(ctx, V1, V1, 0xFFFF);                      // 800330EC
    sltu(ctx, V0, V1, A2);                          // 800330F0
    {
        const bool t = bne(ctx, V0, ZERO);          // 800330F4
        nop(ctx);                                   // 800330F8
        PSX_BRANCH(t, 800330DC, 0x800330FCu);
    }
PSX_LABEL(800330FC):
    PSX_BLOCK(800330FC, 2);
    move(ctx, V1, ZERO);                            // 800330FC
    lui(ctx, A0, hi(kPendingFlags));                // 80033100
PSX_LABEL(80033104):
    PSX_BLOCK(80033104, 8);
    addu(ctx, V0, A0, V1);                          // 80033104 pending flags byte k
    sb(ctx, 0x80033108u, ZERO, V0, lo(kPendingFlags));  // 80033108
    addiu(ctx, V1, V1, 1);                          // 8003310C
    andi(ctx, V1, V1, 0xFFFF);                      // 80033110
    sltiu(ctx, V0, V1, 24);                         // 80033114
    nop(ctx);                                       // 80033118
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003311C
        nop(ctx);                                   // 80033120
        PSX_BRANCH(t, 80033104, 0x80033124u);
    }
PSX_LABEL(80033124):
    PSX_BLOCK(80033124, 4);
    lui(ctx, AT, hi(kClearedHalf2));                // 80033124
    sh(ctx, 0x80033128u, ZERO, AT, lo(kClearedHalf2));  // 80033128
    move(ctx, V1, ZERO);                            // 8003312C
    lui(ctx, A0, hi(kClearedBytes));                // 80033130
PSX_LABEL(80033134):
    PSX_BLOCK(80033134, 8);
    addu(ctx, V0, A0, V1);                          // 80033134
    sb(ctx, 0x80033138u, ZERO, V0, lo(kClearedBytes));  // 80033138
    addiu(ctx, V1, V1, 1);                          // 8003313C
    andi(ctx, V1, V1, 0xFFFF);                      // 80033140
    sltiu(ctx, V0, V1, 16);                         // 80033144
    nop(ctx);                                       // 80033148
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003314C
        nop(ctx);                                   // 80033150
        PSX_BRANCH(t, 80033134, 0x80033154u);
    }
PSX_LABEL(80033154):
    PSX_BLOCK(80033154, 5);
    sll(ctx, V0, S1, 24);                           // 80033154
    sra(ctx, S1, V0, 24);                           // 80033158 the low byte, signed
    sltiu(ctx, V0, S1, 24);                         // 8003315C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033160 above 23 or negative
        lui(ctx, AT, hi(kVoiceCount));              // 80033164
        PSX_BRANCH(t, 8003317C, 0x80033168u);
    }
PSX_LABEL(80033168):
    PSX_BLOCK(80033168, 5);
    sb(ctx, 0x80033168u, S1, AT, lo(kVoiceCount));  // 80033168
    nop(ctx);                                       // 8003316C
    nop(ctx);                                       // 80033170
    j(ctx);                                         // 80033174
    nop(ctx);                                       // 80033178
    PSX_GOTO(80033184);
PSX_LABEL(8003317C):
    PSX_BLOCK(8003317C, 2);
    addiu(ctx, V0, ZERO, 24);                       // 8003317C
    sb(ctx, 0x80033180u, V0, AT, lo(kVoiceCount));  // 80033180
PSX_LABEL(80033184):
    PSX_BLOCK(80033184, 16);
    lui(ctx, V0, 6);                                // 80033184
    ori(ctx, V0, V0, 0x93);                         // 80033188
    sw(ctx, 0x8003318Cu, V0, SP, 0x14);             // 8003318C attribute mask 0x00060093
    addiu(ctx, V0, ZERO, 0x1000);                   // 80033190
    sh(ctx, 0x80033194u, V0, SP, 0x24);             // 80033194 pitch
    sw(ctx, 0x80033198u, V0, SP, 0x2C);             // 80033198 start address
    ori(ctx, V0, ZERO, 0x80FF);                     // 8003319C
    sh(ctx, 0x800331A0u, V0, SP, 0x4A);             // 800331A0 ADSR word 1
    sh(ctx, 0x800331A4u, ZERO, SP, 0x18);           // 800331A4 left volume
    sh(ctx, 0x800331A8u, ZERO, SP, 0x1A);           // 800331A8 right volume
    ori(ctx, V0, ZERO, 0x4000);                     // 800331AC
    lui(ctx, V1, hi(kVoiceCount));                  // 800331B0
    lb(ctx, V1, V1, lo(kVoiceCount));               // 800331B4
    sh(ctx, 0x800331B8u, V0, SP, 0x4C);             // 800331B8 ADSR word 2
    {
        const bool t = blez(ctx, V1);               // 800331BC no voices: straight to the reset
        move(ctx, S0, ZERO);                        // 800331C0
        PSX_BRANCH_OUT(t, 0x80033338u, 0x800331C4u);
    }
PSX_LABEL(800331C4):
    PSX_BLOCK(800331C4, 6);
    nop(ctx);                                       // 800331C4
    addiu(ctx, S2, ZERO, 1);                        // 800331C8 voice bit
    addiu(ctx, S4, ZERO, 24);                       // 800331CC
    addiu(ctx, S5, ZERO, 255);                      // 800331D0
    nop(ctx);                                       // 800331D4
    addiu(ctx, A0, SP, 0x10);                       // 800331D8
    PSX_FALLTHROUGH_GAME(800331DC);
}

// Voice n's record, in the store order of the set-up.
PSX_GAME_ROUTINE(800331DC, 0x54) {
    PSX_GAME_ENTRY(800331DC) { PSX_RESUME_DEFAULT(800331DC); }
    PSX_BLOCK(800331DC, 21);
    sll(ctx, V0, S0, 3);                            // 800331DC
    sll(ctx, V1, S0, 6);                            // 800331E0
    subu(ctx, V1, V1, V0);                          // 800331E4
    lui(ctx, AT, hi(kVoiceTable));                  // 800331E8
    addu(ctx, AT, AT, V1);                          // 800331EC record of voice n
    sh(ctx, 0x800331F0u, S4, AT, lo(kVoiceTable) + 0x2);// 800331F0 +0x2
    sh(ctx, 0x800331F4u, S5, AT, lo(kVoiceTable) + 0x0);// 800331F4 +0x0
    sb(ctx, 0x800331F8u, ZERO, AT, lo(kVoiceTable) + 0x1D);// 800331F8 +0x1D
    sh(ctx, 0x800331FCu, ZERO, AT, lo(kVoiceTable) + 0x4);// 800331FC +0x4
    sh(ctx, 0x80033200u, ZERO, AT, lo(kVoiceTable) + 0x6);// 80033200 +0x6
    ori(ctx, V0, ZERO, 0xFFFF);                     // 80033204
    sh(ctx, 0x80033208u, V0, AT, lo(kVoiceTable) + 0x10);// 80033208 +0x10
    sh(ctx, 0x8003320Cu, ZERO, AT, lo(kVoiceTable) + 0x12);// 8003320C +0x12
    sh(ctx, 0x80033210u, ZERO, AT, lo(kVoiceTable) + 0x14);// 80033210 +0x14
    sh(ctx, 0x80033214u, S5, AT, lo(kVoiceTable) + 0x16);// 80033214 +0x16
    sh(ctx, 0x80033218u, ZERO, AT, lo(kVoiceTable) + 0x8);// 80033218 +0x8
    sh(ctx, 0x8003321Cu, ZERO, AT, lo(kVoiceTable) + 0xC);// 8003321C +0xC
    addiu(ctx, V0, ZERO, 64);                       // 80033220
    sb(ctx, 0x80033224u, V0, AT, lo(kVoiceTable) + 0xA);// 80033224 +0xA
    nop(ctx);                                       // 80033228
    nop(ctx);                                       // 8003322C
    PSX_FALLTHROUGH_GAME(80033230);
}

PSX_GAME_ROUTINE(80033230, 0x10) {
    PSX_GAME_ENTRY(80033230) { PSX_RESUME_DEFAULT(80033230); }
    PSX_BLOCK(80033230, 4);
    sh(ctx, 0x80033230u, ZERO, AT, lo(kVoiceTable) + 0x36);// 80033230 +0x36
    sh(ctx, 0x80033234u, ZERO, AT, lo(kVoiceTable) + 0x1E);// 80033234 +0x1E
    sh(ctx, 0x80033238u, ZERO, AT, lo(kVoiceTable) + 0x20);// 80033238 +0x20
    sh(ctx, 0x8003323Cu, ZERO, AT, lo(kVoiceTable) + 0x22);// 8003323C +0x22
    PSX_FALLTHROUGH_GAME(80033240);
}

PSX_GAME_ROUTINE(80033240, 0x58) {
    PSX_GAME_ENTRY(80033240) { PSX_RESUME_DEFAULT(80033240); }
    PSX_BLOCK(80033240, 22);
    sll(ctx, V0, S0, 3);                            // 80033240
    sll(ctx, V1, S0, 6);                            // 80033244
    subu(ctx, V1, V1, V0);                          // 80033248
    lui(ctx, AT, hi(kVoiceTable));                  // 8003324C
    addu(ctx, AT, AT, V1);                          // 80033250 record of voice n
    sh(ctx, 0x80033254u, ZERO, AT, lo(kVoiceTable) + 0x24);// 80033254 +0x24
    sh(ctx, 0x80033258u, ZERO, AT, lo(kVoiceTable) + 0x2A);// 80033258 +0x2A
    sh(ctx, 0x8003325Cu, ZERO, AT, lo(kVoiceTable) + 0x2C);// 8003325C +0x2C
    sh(ctx, 0x80033260u, ZERO, AT, lo(kVoiceTable) + 0x2E);// 80033260 +0x2E
    sh(ctx, 0x80033264u, ZERO, AT, lo(kVoiceTable) + 0x30);// 80033264 +0x30
    sh(ctx, 0x80033268u, ZERO, AT, lo(kVoiceTable) + 0x32);// 80033268 +0x32
    sh(ctx, 0x8003326Cu, ZERO, AT, lo(kVoiceTable) + 0x26);// 8003326C +0x26
    nop(ctx);                                       // 80033270
    nop(ctx);                                       // 80033274
    nop(ctx);                                       // 80033278
    nop(ctx);                                       // 8003327C
    nop(ctx);                                       // 80033280
    nop(ctx);                                       // 80033284
    nop(ctx);                                       // 80033288
    nop(ctx);                                       // 8003328C
    nop(ctx);                                       // 80033290
    nop(ctx);                                       // 80033294
    PSX_FALLTHROUGH_GAME(80033298);
}

PSX_GAME_ROUTINE(80033298, 0x38) {
    PSX_GAME_ENTRY(80033298) { PSX_RESUME_DEFAULT(80033298); }
    PSX_BLOCK(80033298, 14);
    nop(ctx);                                       // 80033298
    nop(ctx);                                       // 8003329C
    nop(ctx);                                       // 800332A0
    nop(ctx);                                       // 800332A4
    nop(ctx);                                       // 800332A8
    nop(ctx);                                       // 800332AC
    nop(ctx);                                       // 800332B0
    nop(ctx);                                       // 800332B4
    nop(ctx);                                       // 800332B8
    nop(ctx);                                       // 800332BC
    nop(ctx);                                       // 800332C0
    nop(ctx);                                       // 800332C4
    nop(ctx);                                       // 800332C8
    nop(ctx);                                       // 800332CC
    PSX_FALLTHROUGH_GAME(800332D0);
}

PSX_GAME_ROUTINE(800332D0, 0x10) {
    PSX_GAME_ENTRY(800332D0) { PSX_RESUME_DEFAULT(800332D0); }
    PSX_BLOCK(800332D0, 4);
    nop(ctx);                                       // 800332D0
    nop(ctx);                                       // 800332D4
    nop(ctx);                                       // 800332D8
    nop(ctx);                                       // 800332DC
    PSX_FALLTHROUGH_GAME(800332E0);
}

PSX_GAME_ROUTINE(800332E0, 0x10) {
    PSX_GAME_ENTRY(800332E0) { PSX_RESUME_DEFAULT(800332E0); }
    PSX_BLOCK(800332E0, 4);
    nop(ctx);                                       // 800332E0
    nop(ctx);                                       // 800332E4
    nop(ctx);                                       // 800332E8
    nop(ctx);                                       // 800332EC
    PSX_FALLTHROUGH_GAME(800332F0);
}

// Voice n programmed with the set-up record and released; the loop test
// re-reads the count.
PSX_GAME_ROUTINE(800332F0, 0x48) {
    PSX_GAME_ENTRY(800332F0) {
        PSX_RESUME_AT(8003330C);
        PSX_RESUME_AT(8003331C);
        PSX_RESUME_DEFAULT(800332F0);
    }
    PSX_BLOCK(800332F0, 7);
    sw(ctx, 0x800332F0u, S2, SP, 0x10);             // 800332F0 voice mask: voice n alone
    nop(ctx);                                       // 800332F4
    nop(ctx);                                       // 800332F8
    nop(ctx);                                       // 800332FC
    nop(ctx);                                       // 80033300
    jal(ctx, 0x80033304u);                          // 80033304
    addiu(ctx, A0, SP, 0x10);                       // 80033308
    PSX_CALL(kVoiceAttr);
PSX_LABEL(8003330C):
    PSX_BLOCK(8003330C, 4);
    lui(ctx, AT, hi(kCurrentVoice));                // 8003330C
    sh(ctx, 0x80033310u, S0, AT, lo(kCurrentVoice));  // 80033310
    jal(ctx, 0x80033314u);                          // 80033314 release voice n
    addiu(ctx, A0, ZERO, 1);                        // 80033318
    PSX_CALL(0x800338A8u);
PSX_LABEL(8003331C):
    PSX_BLOCK(8003331C, 6);
    lui(ctx, V0, hi(kVoiceCount));                  // 8003331C
    lb(ctx, V0, V0, lo(kVoiceCount));               // 80033320
    addiu(ctx, S0, S0, 1);                          // 80033324
    sll(ctx, S2, S2, 1);                            // 80033328
    slt(ctx, V1, S0, V0);                           // 8003332C
    {
        const bool t = bne(ctx, V1, ZERO);          // 80033330
        addiu(ctx, A0, SP, 0x10);                   // 80033334
        PSX_BRANCH_OUT(t, 0x800331DCu, 0x80033338u);
    }
    PSX_FALLTHROUGH_GAME(80033338);
}

// Voice-manager reset: the reverb request record (mask 0, mode 0, depths
// 0x3FFF, not applied), the key-on, reverb and noise masks and the low half of
// the key-off mask cleared, idle release enabled; the first voice update; the
// initialisation's frame released.
PSX_GAME_ROUTINE(80033338, 0xA0) {
    PSX_GAME_ENTRY(80033338) {
        PSX_RESUME_AT(800333B4);
        PSX_RESUME_DEFAULT(80033338);
    }
    PSX_BLOCK(80033338, 31);
    lui(ctx, V0, hi(kReverbRecord));                // 80033338
    addiu(ctx, V0, V0, lo(kReverbRecord));          // 8003333C
    addiu(ctx, V1, ZERO, 0x3FFF);                   // 80033340
    sw(ctx, 0x80033344u, ZERO, V0, 0);              // 80033344 mask
    sh(ctx, 0x80033348u, V1, V0, 8);                // 80033348 depth left
    sh(ctx, 0x8003334Cu, V1, V0, 10);               // 8003334C depth right
    sw(ctx, 0x80033350u, ZERO, V0, 4);              // 80033350 mode
    lui(ctx, AT, hi(kPendingKeyOn));                // 80033354
    sh(ctx, 0x80033358u, ZERO, AT, lo(kPendingKeyOn));  // 80033358
    sh(ctx, 0x8003335Cu, ZERO, AT, lo(kPendingKeyOn + 2));  // 8003335C
    lui(ctx, AT, hi(kReverbMask));                  // 80033360
    sh(ctx, 0x80033364u, ZERO, AT, lo(kReverbMask));  // 80033364
    sh(ctx, 0x80033368u, ZERO, AT, lo(kReverbMask + 2));  // 80033368
    lui(ctx, AT, hi(kPendingNoise));                // 8003336C
    sh(ctx, 0x80033370u, ZERO, AT, lo(kPendingNoise));  // 80033370
    sh(ctx, 0x80033374u, ZERO, AT, lo(kPendingNoise + 2));  // 80033374
    lui(ctx, AT, hi(kPendingKeyOff));               // 80033378
    sh(ctx, 0x8003337Cu, ZERO, AT, lo(kPendingKeyOff));  // 8003337C voices 0-15 only
    lui(ctx, AT, hi(kIdleDisable));                 // 80033380
    sb(ctx, 0x80033384u, ZERO, AT, lo(kIdleDisable));  // 80033384
    lui(ctx, AT, hi(kMgrHalf808));                  // 80033388
    sh(ctx, 0x8003338Cu, ZERO, AT, lo(kMgrHalf808));  // 8003338C
    lui(ctx, AT, hi(kMgrWord820));                  // 80033390
    sw(ctx, 0x80033394u, ZERO, AT, lo(kMgrWord820));  // 80033394
    addiu(ctx, V0, ZERO, 0x80);                     // 80033398
    lui(ctx, AT, hi(kMgrHalf80A));                  // 8003339C
    sh(ctx, 0x800333A0u, V0, AT, lo(kMgrHalf80A));  // 800333A0
    nop(ctx);                                       // 800333A4
    nop(ctx);                                       // 800333A8
    jal(ctx, 0x800333ACu);                          // 800333AC the first voice update
    nop(ctx);                                       // 800333B0
    PSX_CALL(0x800333D8u);
PSX_LABEL(800333B4):
    PSX_BLOCK(800333B4, 9);
    lw(ctx, RA, SP, 0x68);                          // 800333B4
    lw(ctx, S5, SP, 0x64);                          // 800333B8
    lw(ctx, S4, SP, 0x60);                          // 800333BC
    lw(ctx, S3, SP, 0x5C);                          // 800333C0
    lw(ctx, S2, SP, 0x58);                          // 800333C4
    lw(ctx, S1, SP, 0x54);                          // 800333C8
    lw(ctx, S0, SP, 0x50);                          // 800333CC
    {
        const u32 t = jr(ctx, RA);                  // 800333D0
        addiu(ctx, SP, SP, 0x70);                   // 800333D4
        PSX_JUMP_TO(t);
    }
}

// Voice release of the current voice index (0..23; a larger index changes
// nothing): its record's state, +4 and +0 cleared, queued for key-off, and
// every voice queued for key-off taken out of the key-on mask.
PSX_GAME_ROUTINE(800338A8, 0x48) {
    PSX_GAME_ENTRY(800338A8) {
        PSX_RESUME_AT(800338C0);
        PSX_RESUME_AT(800338C8);
        PSX_RESUME_AT(800338D4);
        PSX_RESUME_AT(800338E0);
        PSX_RESUME_DEFAULT(800338A8);
    }
    PSX_BLOCK(800338A8, 6);
    lui(ctx, V0, hi(kCurrentVoice));                // 800338A8
    lhu(ctx, A0, V0, lo(kCurrentVoice));            // 800338AC
    nop(ctx);                                       // 800338B0
    sltiu(ctx, V0, A0, 24);                         // 800338B4
    {
        const bool t = beq(ctx, V0, ZERO);          // 800338B8 beyond the voice table
        sltiu(ctx, V0, A0, 16);                     // 800338BC
        PSX_BRANCH_OUT(t, 0x80033944u, 0x800338C0u);
    }
PSX_LABEL(800338C0):
    PSX_BLOCK(800338C0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800338C0 voices 16-23
        addiu(ctx, V1, ZERO, 1);                    // 800338C4
        PSX_BRANCH(t, 800338D4, 0x800338C8u);
    }
PSX_LABEL(800338C8):
    PSX_BLOCK(800338C8, 3);
    sllv(ctx, A1, V1, A0);                          // 800338C8 low bit
    j(ctx);                                         // 800338CC
    move(ctx, A2, ZERO);                            // 800338D0
    PSX_GOTO(800338E0);
PSX_LABEL(800338D4):
    PSX_BLOCK(800338D4, 3);
    addiu(ctx, V0, A0, -16);                        // 800338D4
    sllv(ctx, A2, V1, V0);                          // 800338D8 high bit
    move(ctx, A1, ZERO);                            // 800338DC
PSX_LABEL(800338E0):
    PSX_BLOCK(800338E0, 4);
    sll(ctx, V0, A0, 3);                            // 800338E0
    sll(ctx, V1, A0, 6);                            // 800338E4
    subu(ctx, V0, V1, V0);                          // 800338E8 56 x voice
    lui(ctx, AT, hi(kVoiceTable));                  // 800338EC
    PSX_FALLTHROUGH_GAME(800338F0);
}

PSX_GAME_ROUTINE(800338F0, 0x10) {
    PSX_GAME_ENTRY(800338F0) { PSX_RESUME_DEFAULT(800338F0); }
    PSX_BLOCK(800338F0, 4);
    addu(ctx, AT, AT, V0);                          // 800338F0
    sb(ctx, 0x800338F4u, ZERO, AT, lo(kVoiceTable) + 0x1D);  // 800338F4 voice state
    lui(ctx, V1, hi(kPendingKeyOff));               // 800338F8
    lhu(ctx, V0, V1, lo(kPendingKeyOff));           // 800338FC
    PSX_FALLTHROUGH_GAME(80033900);
}

// The range runs on past the return to the next routine: the words after it
// are filler that nothing runs.
PSX_GAME_ROUTINE(80033900, 0x68) {
    PSX_GAME_ENTRY(80033900) {
        PSX_RESUME_AT(80033944);
        PSX_RESUME_DEFAULT(80033900);
    }
    PSX_BLOCK(80033900, 17);
    sh(ctx, 0x80033900u, ZERO, AT, lo(kVoiceTable) + 4);  // 80033900
    sh(ctx, 0x80033904u, ZERO, AT, lo(kVoiceTable));  // 80033904
    or_(ctx, V0, V0, A1);                           // 80033908
    sh(ctx, 0x8003390Cu, V0, V1, lo(kPendingKeyOff));  // 8003390C
    lui(ctx, A0, hi(kPendingKeyOn));                // 80033910
    lhu(ctx, A1, A0, lo(kPendingKeyOn));            // 80033914
    nor(ctx, V0, V0, ZERO);                         // 80033918
    and_(ctx, A1, A1, V0);                          // 8003391C
    sh(ctx, 0x80033920u, A1, A0, lo(kPendingKeyOn));  // 80033920
    lhu(ctx, V0, V1, lo(kPendingKeyOff + 2));       // 80033924
    nop(ctx);                                       // 80033928
    or_(ctx, V0, V0, A2);                           // 8003392C
    sh(ctx, 0x80033930u, V0, V1, lo(kPendingKeyOff + 2));  // 80033930
    lhu(ctx, A2, A0, lo(kPendingKeyOn + 2));        // 80033934
    nor(ctx, V0, V0, ZERO);                         // 80033938
    and_(ctx, A2, A2, V0);                          // 8003393C
    sh(ctx, 0x80033940u, A2, A0, lo(kPendingKeyOn + 2));  // 80033940
PSX_LABEL(80033944):
    PSX_BLOCK(80033944, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80033944
        nop(ctx);                                   // 80033948
        PSX_JUMP_TO(t);
    }
}
