// The controller block: four pad records, the block words and the two receive
// buffers the controller library writes; its set-up, start-up (library start
// and mode requests for all eight ports) and shutdown.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Prepares, starts and stops controller input around one block in RAM whose address is kept in the
// word at gp+0x1B4. The set-up stores that address and the other two routines read it back, so the
// set-up has to run first. The block holds four 32-byte records from +0x00, the multitap flag at
// +0x84 and two 34-byte buffers at +0x90 and +0xB2. Start-up hands the buffers to the library
// before starting it; shutdown stops the library before clearing them and leaves the stored
// address in place.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001319C, 0x90) {
    // The labels of the routine are listed here as points where execution can enter again. A call
    // returns to the instruction after its delay slot: the jal at 0x800131D0 links 0x800131D8, so
    // that address needs both a label and an entry in this list.
    PSX_GAME_ENTRY(8001319C) {
        PSX_RESUME_AT(800131BC);
        PSX_RESUME_AT(800131D8);
        PSX_RESUME_AT(800131F0);
        PSX_RESUME_AT(80013200);
        PSX_RESUME_AT(80013214);
        PSX_RESUME_DEFAULT(8001319C);
    }
    // Set-up (a0 = block, a1 = clear flag, low 16 bits): the block pointer
    // stored; with a non-zero flag each record's bytes +0x14..+0x1D and its
    // vibration request cleared, then both receive buffers.
    PSX_BLOCK(8001319C, 8);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800131A0u, RA, SP, 0x18);
    sw(ctx, 0x800131A4u, S1, SP, 0x14);
    sw(ctx, 0x800131A8u, S0, SP, 0x10);
    // Stored before the flag is tested, so a call with flag 0 still registers the block and leaves
    // its contents as they are.
    sw(ctx, 0x800131ACu, A0, GP, 0x1B4);
    andi(ctx, V0, A1, 0xFFFF);
    {
    const bool t = beq(ctx, V0, ZERO);
        // Delay slot: the move runs on both paths. The test result is taken before it and acted on
        // after it.
        move(ctx, S0, A0);
        PSX_BRANCH(t, 80013214, 0x800131BCu);
    }
PSX_LABEL(800131BC):
    PSX_BLOCK(800131BC, 7);
    // The base is read again on each pass and gives the end test below. S0 takes the values base,
    // +0x20, +0x40 and +0x60, and the loop ends when it reaches +0x80, after four records.
    lw(ctx, S1, GP, 0x1B4);
    addiu(ctx, A0, S0, 0x14);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 10);
    nop(ctx);
    jal(ctx, 0x800131D0u);
    nop(ctx);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(800131D8):
    PSX_BLOCK(800131D8, 6);
    sw(ctx, 0x800131D8u, ZERO, S0, 0x0C);
    addiu(ctx, S0, S0, 32);
    addiu(ctx, V0, S1, 0x80);
    nop(ctx);
    {
    const bool t = bne(ctx, S0, V0);
        nop(ctx);
        PSX_BRANCH(t, 800131BC, 0x800131F0u);
    }
PSX_LABEL(800131F0):
    PSX_BLOCK(800131F0, 4);
    // S1 still holds the block base from the last pass. The first buffer takes 34 bytes, and 0x90
    // + 34 = 0xB2, so the second one follows it directly.
    addiu(ctx, A0, S1, 0x90);
    move(ctx, A1, ZERO);
    jal(ctx, 0x800131F8u);
    addiu(ctx, A2, ZERO, 34);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013200):
    PSX_BLOCK(80013200, 5);
    addiu(ctx, A0, S1, 0xB2);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 34);
    jal(ctx, 0x8001320Cu);
    nop(ctx);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013214):
    PSX_BLOCK(80013214, 5);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(8001322C, 0xF0) {
    PSX_GAME_ENTRY(8001322C) {
        PSX_RESUME_AT(80013244);
        PSX_RESUME_AT(80013258);
        PSX_RESUME_AT(80013260);
        PSX_RESUME_AT(80013268);
        PSX_RESUME_AT(80013270);
        PSX_RESUME_AT(80013280);
        PSX_RESUME_AT(80013290);
        PSX_RESUME_AT(800132A0);
        PSX_RESUME_AT(800132B0);
        PSX_RESUME_AT(800132C0);
        PSX_RESUME_AT(800132D0);
        PSX_RESUME_AT(800132E0);
        PSX_RESUME_AT(800132F0);
        PSX_RESUME_AT(800132FC);
        PSX_RESUME_AT(8001330C);
        PSX_RESUME_DEFAULT(8001322C);
    }
    // Start-up: multitap flag 0, the library given the two receive buffers and
    // started (waits of 5, 5 and 50 vertical blanks between), the mode request
    // (0, lock 3) for the eight ports, the records' kind codes 0 from 3 to 0.
    PSX_BLOCK(8001322C, 6);
    addiu(ctx, SP, SP, -0x18);
    lw(ctx, V0, GP, 0x1B4);
    sw(ctx, 0x80013234u, RA, SP, 0x10);
    sw(ctx, 0x80013238u, ZERO, V0, 0x84);
    jal(ctx, 0x8001323Cu);
    addiu(ctx, A0, ZERO, 5);
    PSX_CALL(0x80029018u);
PSX_LABEL(80013244):
    PSX_BLOCK(80013244, 5);
    lw(ctx, A0, GP, 0x1B4);
    nop(ctx);
    // The second buffer's address has to be formed first, because the delay slot below replaces
    // the base in A0 with the first buffer's address.
    addiu(ctx, A1, A0, 0xB2);
    jal(ctx, 0x80013250u);
    addiu(ctx, A0, A0, 0x90);
    PSX_CALL(0x80037798u);
PSX_LABEL(80013258):
    PSX_BLOCK(80013258, 2);
    jal(ctx, 0x80013258u);
    addiu(ctx, A0, ZERO, 5);
    PSX_CALL(0x80029018u);
PSX_LABEL(80013260):
    PSX_BLOCK(80013260, 2);
    jal(ctx, 0x80013260u);
    nop(ctx);
    PSX_CALL(0x80037668u);
PSX_LABEL(80013268):
    PSX_BLOCK(80013268, 2);
    jal(ctx, 0x80013268u);
    addiu(ctx, A0, ZERO, 50);
    PSX_CALL(0x80029018u);
PSX_LABEL(80013270):
    PSX_BLOCK(80013270, 4);
    // Port numbers carry the connector in the high hex digit and the multitap slot in the low one,
    // hence 0x00 to 0x03 and then 0x10 to 0x13. The arguments are loaded afresh for each request,
    // since a called routine need not preserve the A registers.
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x80013278u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80037208u);
PSX_LABEL(80013280):
    PSX_BLOCK(80013280, 4);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x80013288u);
    addiu(ctx, A0, ZERO, 0x01);
    PSX_CALL(0x80037208u);
PSX_LABEL(80013290):
    PSX_BLOCK(80013290, 4);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x80013298u);
    addiu(ctx, A0, ZERO, 0x02);
    PSX_CALL(0x80037208u);
PSX_LABEL(800132A0):
    PSX_BLOCK(800132A0, 4);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x800132A8u);
    addiu(ctx, A0, ZERO, 0x03);
    PSX_CALL(0x80037208u);
PSX_LABEL(800132B0):
    PSX_BLOCK(800132B0, 4);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x800132B8u);
    addiu(ctx, A0, ZERO, 0x10);
    PSX_CALL(0x80037208u);
PSX_LABEL(800132C0):
    PSX_BLOCK(800132C0, 4);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x800132C8u);
    addiu(ctx, A0, ZERO, 0x11);
    PSX_CALL(0x80037208u);
PSX_LABEL(800132D0):
    PSX_BLOCK(800132D0, 4);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x800132D8u);
    addiu(ctx, A0, ZERO, 0x12);
    PSX_CALL(0x80037208u);
PSX_LABEL(800132E0):
    PSX_BLOCK(800132E0, 4);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 3);
    jal(ctx, 0x800132E8u);
    addiu(ctx, A0, ZERO, 0x13);
    PSX_CALL(0x80037208u);
PSX_LABEL(800132F0):
    PSX_BLOCK(800132F0, 3);
    // The codes are reset here too, because a set-up with flag 0 leaves the old ones in the
    // records.
    lw(ctx, V1, GP, 0x1B4);
    nop(ctx);
    addiu(ctx, V0, V1, 0x60);
PSX_LABEL(800132FC):
    PSX_BLOCK(800132FC, 4);
    sh(ctx, 0x800132FCu, ZERO, V0, 0x18);
    nop(ctx);
    {
    // The comparison uses V0 before the delay slot lowers it by 32, so record 0 is written as
    // well: the stores go to block offsets +0x78, +0x58, +0x38 and +0x18, and then the loop ends.
    const bool t = bne(ctx, V0, V1);
        addiu(ctx, V0, V0, -32);
        PSX_BRANCH(t, 800132FC, 0x8001330Cu);
    }
PSX_LABEL(8001330C):
    PSX_BLOCK(8001330C, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(8001331C, 0x90) {
    PSX_GAME_ENTRY(8001331C) {
        PSX_RESUME_AT(80013334);
        PSX_RESUME_AT(8001333C);
        PSX_RESUME_AT(80013358);
        PSX_RESUME_AT(80013370);
        PSX_RESUME_AT(80013380);
        PSX_RESUME_AT(80013394);
        PSX_RESUME_DEFAULT(8001331C);
    }
    // Shutdown: a wait of 5 vertical blanks, the library stopped, then the
    // records and receive buffers cleared as the set-up clears them.
    PSX_BLOCK(8001331C, 6);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80013320u, RA, SP, 0x18);
    sw(ctx, 0x80013324u, S1, SP, 0x14);
    sw(ctx, 0x80013328u, S0, SP, 0x10);
    jal(ctx, 0x8001332Cu);
    addiu(ctx, A0, ZERO, 5);
    PSX_CALL(0x80029018u);
PSX_LABEL(80013334):
    PSX_BLOCK(80013334, 2);
    jal(ctx, 0x80013334u);
    // Loaded in the delay slot, before the stop call runs. Called routines preserve S0, so it
    // still points at record 0 when the loop starts.
    lw(ctx, S0, GP, 0x1B4);
    PSX_CALL(0x80037734u);
PSX_LABEL(8001333C):
    PSX_BLOCK(8001333C, 7);
    lw(ctx, S1, GP, 0x1B4);
    addiu(ctx, A0, S0, 0x14);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 10);
    nop(ctx);
    jal(ctx, 0x80013350u);
    nop(ctx);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013358):
    PSX_BLOCK(80013358, 6);
    sw(ctx, 0x80013358u, ZERO, S0, 0x0C);
    addiu(ctx, S0, S0, 32);
    addiu(ctx, V0, S1, 0x80);
    nop(ctx);
    {
    const bool t = bne(ctx, S0, V0);
        nop(ctx);
        PSX_BRANCH(t, 8001333C, 0x80013370u);
    }
PSX_LABEL(80013370):
    PSX_BLOCK(80013370, 4);
    // The buffers are cleared only after the stop call, as a running library could fill them
    // again.
    addiu(ctx, A0, S1, 0x90);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80013378u);
    addiu(ctx, A2, ZERO, 34);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013380):
    PSX_BLOCK(80013380, 5);
    addiu(ctx, A0, S1, 0xB2);
    move(ctx, A1, ZERO);
    addiu(ctx, A2, ZERO, 34);
    jal(ctx, 0x8001338Cu);
    nop(ctx);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013394):
    PSX_BLOCK(80013394, 5);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

