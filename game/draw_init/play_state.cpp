// The two presets of the packet-limit words (start-up and play), the pad latch
// clear with the controller update, the play-state reset before every
// attempt, the per-stage parameters with the stage load, and the values of a
// new game.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Prepares the values that a new game, a stage and an attempt start from, partly through GP and
// partly at fixed addresses. The new-game routine writes lives and stage number; the stage routine
// turns that number into delay, random and quota values and then starts the scene load. The reset
// clears one attempt's state but reads the lives instead of setting them, so the new-game values
// have to be in place before either of the others runs. The two packet-limit routines write the
// same twelve words, so the one that ran last decides the limits.
PSX_CPS_UNIT_GAME

// Start-up limits: small pools for the initialisation's own frames.
PSX_GAME_ROUTINE(800187EC, 0x48) {
    PSX_GAME_ENTRY(800187EC) { PSX_RESUME_DEFAULT(800187EC); }
    PSX_BLOCK(800187EC, 18);
    // The argument registers serve only as holders of constants here, so nothing is read from the
    // caller. The 10 in a0 goes to seven different words, and changing it changes all seven.
    addiu(ctx, V0, ZERO, 20);
    addiu(ctx, V1, ZERO, 5);
    addiu(ctx, A0, ZERO, 10);
    addiu(ctx, A1, ZERO, 8);
    addiu(ctx, A2, ZERO, 100);
    sw(ctx, 0x80018800u, V0, GP, 0xD0);
    sw(ctx, 0x80018804u, V0, GP, 0xD4);
    sw(ctx, 0x80018808u, V1, GP, 0x118);
    sw(ctx, 0x8001880Cu, A0, GP, 0x10C);
    sw(ctx, 0x80018810u, A0, GP, 0x114);
    sw(ctx, 0x80018814u, A0, GP, 0xC0);
    sw(ctx, 0x80018818u, A0, GP, 0xBC);
    sw(ctx, 0x8001881Cu, A0, GP, 0xC4);
    sw(ctx, 0x80018820u, A0, GP, 0x6C);
    sw(ctx, 0x80018824u, A1, GP, 0xA4);
    sw(ctx, 0x80018828u, A0, GP, 0xDC);
    {
        const u32 t = jr(ctx, RA);
        // The store sits in the delay slot of the return: it runs before control reaches the
        // caller, so the twelfth word is set by then.
        sw(ctx, 0x80018830u, A2, GP, 0x98);
        PSX_JUMP_TO(t);
    }
}

// Play limits.
PSX_GAME_ROUTINE(80018838, 0x60) {
    PSX_GAME_ENTRY(80018838) { PSX_RESUME_DEFAULT(80018838); }
    PSX_BLOCK(80018838, 24);
    // V0 is reloaded between the stores, so each store has to stay behind its own constant. 50
    // serves two words, +0xD4 and +0x118. The word at +0xD0 rises from 20 to 2500 against the
    // start-up preset, while +0xBC is 10 in both.
    addiu(ctx, V0, ZERO, 2500);
    sw(ctx, 0x8001883Cu, V0, GP, 0xD0);
    addiu(ctx, V0, ZERO, 50);
    sw(ctx, 0x80018844u, V0, GP, 0xD4);
    sw(ctx, 0x80018848u, V0, GP, 0x118);
    addiu(ctx, V0, ZERO, 1500);
    sw(ctx, 0x80018850u, V0, GP, 0x10C);
    addiu(ctx, V0, ZERO, 500);
    sw(ctx, 0x80018858u, V0, GP, 0x114);
    addiu(ctx, V0, ZERO, 80);
    sw(ctx, 0x80018860u, V0, GP, 0xC0);
    addiu(ctx, V0, ZERO, 10);
    sw(ctx, 0x80018868u, V0, GP, 0xBC);
    addiu(ctx, V0, ZERO, 200);
    sw(ctx, 0x80018870u, V0, GP, 0xC4);
    addiu(ctx, V0, ZERO, 450);
    sw(ctx, 0x80018878u, V0, GP, 0x6C);
    addiu(ctx, V0, ZERO, 128);
    sw(ctx, 0x80018880u, V0, GP, 0xA4);
    addiu(ctx, V0, ZERO, 100);
    sw(ctx, 0x80018888u, V0, GP, 0xDC);
    addiu(ctx, V0, ZERO, 4000);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x80018894u, V0, GP, 0x98);
        PSX_JUMP_TO(t);
    }
}

// Pad latch clear (pad records 3 to 0, word +0x0C), then the controller
// update. Frame 24: ra sp+16.
PSX_GAME_ROUTINE(8001889C, 0x34) {
    PSX_GAME_ENTRY(8001889C) {
        PSX_RESUME_AT(800188C0);
        PSX_RESUME_DEFAULT(8001889C);
    }
    PSX_BLOCK(8001889C, 9);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800188A0u, RA, SP, 0x10);
    lw(ctx, V0, GP, 0x1B4);
    // A loaded register is not usable in the very next instruction on this CPU, so the nop lets V0
    // arrive before the stores use it as their base.
    nop(ctx);
    // Records are 0x20 bytes apart: record 3 gives 3 x 0x20 + 0x0C = 0x6C.
    sw(ctx, 0x800188ACu, ZERO, V0, 0x6C);
    sw(ctx, 0x800188B0u, ZERO, V0, 0x4C);
    sw(ctx, 0x800188B4u, ZERO, V0, 0x2C);
    jal(ctx, 0x800188B8u);
    // Record 0 is cleared in the call's delay slot, so all four words are zero before the
    // controller update starts.
    sw(ctx, 0x800188BCu, ZERO, V0, 0x0C);
    PSX_CALL(0x80013638u);
PSX_LABEL(800188C0):
    PSX_BLOCK(800188C0, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Play-state reset: pause off, effect slots freed, the three play tables
// cleared, the player record's fields, the words of an attempt, the player
// placed, the start countdown and the play camera. Frame 24: ra sp+16.
PSX_GAME_ROUTINE(800188D8, 0x11C) {
    PSX_GAME_ENTRY(800188D8) {
        PSX_RESUME_AT(800188E8);
        PSX_RESUME_AT(80018900);
        PSX_RESUME_AT(80018914);
        PSX_RESUME_AT(80018928);
        PSX_RESUME_AT(80018994);
        PSX_RESUME_DEFAULT(800188D8);
    }
    PSX_BLOCK(800188D8, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800188DCu, RA, SP, 0x10);
    jal(ctx, 0x800188E0u);
    // Being in the delay slot, this clears the pause word before the called routine begins.
    sw(ctx, 0x800188E4u, ZERO, GP, 0x70);           // paused
    PSX_CALL(0x8002719Cu);
PSX_LABEL(800188E8):
    PSX_BLOCK(800188E8, 6);
    sw(ctx, 0x800188E8u, ZERO, GP, 0x204);          // player_meter
    lui(ctx, A0, 0x8009);
    // The low half is sign-extended, so 0x80090000 - 0x4140 gives 0x8008BEC0. With its 0x200 bytes
    // this table ends at 0x8008C0C0, exactly where play_table_b starts; a longer clear would run
    // into that one.
    addiu(ctx, A0, A0, -0x4140);                    // play_table_a
    move(ctx, A1, ZERO);
    jal(ctx, 0x800188F8u);
    addiu(ctx, A2, ZERO, 0x200);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80018900):
    PSX_BLOCK(80018900, 5);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x3F40);                    // play_table_b
    move(ctx, A1, ZERO);
    jal(ctx, 0x8001890Cu);
    addiu(ctx, A2, ZERO, 0x468C);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80018914):
    PSX_BLOCK(80018914, 5);
    lui(ctx, A0, 0x8009);
    // This table starts at 0x8008B8E8, 0x48 bytes after the player record. The clear therefore
    // leaves the record alone, lives included, and its fields have to be reset one by one below.
    addiu(ctx, A0, A0, -0x4718);                    // play_table_c
    move(ctx, A1, ZERO);
    jal(ctx, 0x80018920u);
    addiu(ctx, A2, ZERO, 0xE0);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80018928):
    PSX_BLOCK(80018928, 27);
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, -0x4760);                    // player_record
    // Lives are the one field read and not written here, so they survive from attempt to attempt.
    // V0 has to hold them until the store to lives_shown, which is why the constants in between go
    // through a0.
    lh(ctx, V0, V1, 0x2A);                          // lives
    sh(ctx, 0x80018934u, ZERO, V1, 0x08);
    sh(ctx, 0x80018938u, ZERO, V1, 0x0A);
    sh(ctx, 0x8001893Cu, ZERO, V1, 0x0C);
    sh(ctx, 0x80018940u, ZERO, V1, 0x10);
    sh(ctx, 0x80018944u, ZERO, V1, 0x12);
    sh(ctx, 0x80018948u, ZERO, V1, 0x14);
    sh(ctx, 0x8001894Cu, ZERO, V1, 0x24);
    sh(ctx, 0x80018950u, ZERO, V1, 0x2E);
    sh(ctx, 0x80018954u, ZERO, V1, 0x30);
    addiu(ctx, A0, ZERO, 0x40);
    sh(ctx, 0x8001895Cu, A0, V1, 0x2C);
    addiu(ctx, A0, ZERO, 3);
    sw(ctx, 0x80018964u, A0, V1, 0x34);
    sw(ctx, 0x80018968u, ZERO, V1, 0x3C);
    addiu(ctx, A0, ZERO, 99);
    sw(ctx, 0x80018970u, A0, V1, 0x40);
    addiu(ctx, A0, ZERO, -1);
    sw(ctx, 0x80018978u, A0, GP, 0x294);
    sw(ctx, 0x8001897Cu, ZERO, GP, 0x1E0);
    addiu(ctx, A0, ZERO, 0x100);
    sw(ctx, 0x80018984u, A0, GP, 0x24C);
    sw(ctx, 0x80018988u, ZERO, GP, 0x240);
    jal(ctx, 0x8001898Cu);
    sw(ctx, 0x80018990u, V0, GP, 0x2E4);            // lives_shown
    PSX_CALL(0x8001B29Cu);
PSX_LABEL(80018994):
    PSX_BLOCK(80018994, 24);
    addiu(ctx, V0, ZERO, 0x800);
    sw(ctx, 0x80018998u, V0, GP, 0x284);            // start_countdown
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, 0x1DF8);                     // play_view
    // The pointer selects the play view, and the six words that follow fill that same record; a
    // view selected earlier is not changed here.
    sw(ctx, 0x800189A4u, V1, GP, 0x2F4);            // current_view
    sw(ctx, 0x800189A8u, ZERO, V1, 0x00);
    lui(ctx, V0, 0xFFE7);
    sw(ctx, 0x800189B0u, V0, V1, 0x04);
    lui(ctx, V0, 0xFEC7);
    // The low half is not zero, so lui alone cannot build the value. ori does not sign-extend, so
    // 0xFEC70000 becomes 0xFEC78000, which is -312.5 x 65536; the words before and after it are
    // -25 and -75 x 65536.
    ori(ctx, V0, V0, 0x8000);
    sw(ctx, 0x800189BCu, V0, V1, 0x08);
    sw(ctx, 0x800189C0u, ZERO, V1, 0x0C);
    lui(ctx, V0, 0xFFB5);
    sw(ctx, 0x800189C8u, V0, V1, 0x10);
    sw(ctx, 0x800189CCu, ZERO, V1, 0x14);
    sw(ctx, 0x800189D0u, ZERO, GP, 0x2EC);          // proj_offset
    sw(ctx, 0x800189D4u, ZERO, GP, 0x228);          // play_outcome
    sw(ctx, 0x800189D8u, ZERO, GP, 0x2BC);          // outcome_timer
    // These two are halfword stores: the two bytes after each keep their old contents.
    sh(ctx, 0x800189DCu, ZERO, GP, 0xB8);
    sh(ctx, 0x800189E0u, ZERO, GP, 0x110);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Stage parameters of stage n (32-bit arithmetic, no clamping), then the
// stage's scene load (a0 = n - 1, a1 = n at the call). Frame 24: ra sp+16.
PSX_GAME_ROUTINE(80018A44, 0x60) {
    PSX_GAME_ENTRY(80018A44) {
        PSX_RESUME_AT(80018A94);
        PSX_RESUME_DEFAULT(80018A44);
    }
    PSX_BLOCK(80018A44, 20);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80018A48u, RA, SP, 0x10);
    lw(ctx, A1, GP, 0x1D8);                         // stage_number
    nop(ctx);
    // With k = n - 1, the delay base is 260 - 8k: 260 at stage 1, 188 at stage 10, and below zero
    // from stage 34 on (260 - 264 = -4). a0 also stays untouched as the argument of the load.
    addiu(ctx, A0, A1, -1);
    sll(ctx, V0, A0, 3);
    addiu(ctx, V1, ZERO, 260);
    subu(ctx, V1, V1, V0);
    sw(ctx, 0x80018A64u, V1, GP, 0x2C4);            // stage_delay_base
    addiu(ctx, V0, ZERO, 41);
    // Uses n itself, not k: 40 at stage 1 and 0 at stage 41.
    subu(ctx, V0, V0, A1);
    sw(ctx, 0x80018A70u, V0, GP, 0x218);            // stage_random_base
    // Shifts and adds make 2k + 8k + k + 15 = 11k + 15: 15 at stage 1, 26 at stage 2, 114 at stage
    // 10.
    sll(ctx, V0, A0, 1);
    sll(ctx, V1, A0, 3);
    addu(ctx, V0, V0, V1);
    addu(ctx, V0, V0, A0);
    addiu(ctx, V0, V0, 15);
    sw(ctx, 0x80018A88u, V0, GP, 0x1E8);            // stage_quota
    jal(ctx, 0x80018A8Cu);
    // The remaining count starts equal to the quota and is stored before the scene load begins.
    sw(ctx, 0x80018A90u, V0, GP, 0x230);            // stage_left
    PSX_CALL(0x8001B664u);
PSX_LABEL(80018A94):
    PSX_BLOCK(80018A94, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// New game: three lives, stage 1, score 0.
PSX_GAME_ROUTINE(80018CF4, 0x1C) {
    PSX_GAME_ENTRY(80018CF4) { PSX_RESUME_DEFAULT(80018CF4); }
    PSX_BLOCK(80018CF4, 7);
    addiu(ctx, V0, ZERO, 3);
    lui(ctx, AT, 0x8009);
    // This address is the player record's +0x2A halfword (0x8008B8A0 + 0x2A = 0x8008B8CA), the
    // same one the play-state reset reads.
    sh(ctx, 0x80018CFCu, V0, AT, -0x4736);          // lives
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x80018D04u, V0, GP, 0x1D8);            // stage_number
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x80018D0Cu, ZERO, GP, 0x1DC);      // score
        PSX_JUMP_TO(t);
    }
}
