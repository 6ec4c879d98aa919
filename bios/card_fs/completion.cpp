// The completion routine (A(A7h): a card request ended well) and its code
// blocks, entered through the ROM jump table at 0xBFC09FAC by port state:
//   0 return, 1 card-information request ended, 2 file read, 3 file write,
//   4 directory load, 7 closing card-information request of a write.
// The head saves ra, fp, s7-s0 in a 0x78-byte frame (15 counter words of the
// directory repair at +0x10) and enters every block with s0 = p, s1 = 4 p,
// s2 = card_xfer_fcb[p], s3 = 0x4BA4, s4 = the reported port, s5 = 0,
// s6 = 0x4BAC, s7 = the port's frame buffer. Shared exits: common return
// 0xBFC01124, finish exit 0xBFC0127C (a1 = spec), error exit 0xBFC01300
// (0xBFC01308 with v1 = 1), frame start 0xBFC010A4 / 0xBFC010A8 (t1 = the
// kernel call, a1 = frame, a2 = buffer).
//
// Transfer words (+ 4 p): card_xfer_fcb 0x4BAC, card_xfer_buf 0x4BB4,
// card_xfer_sector 0x4BBC, card_xfer_left 0x4BC4, card_xfer_frame 0x4BCC.
// A frame of -1 (past the file's chain) takes the error exit. A reported port
// outside 0x00-0x1F only raises card_done_ok.
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// The saved registers of the driver's frame, ra first.
void load_saved_registers(CPUState* ctx) {
    lw(ctx, RA, SP, 0x74);
    lw(ctx, FP, SP, 0x70);
    lw(ctx, S7, SP, 0x6C);
    lw(ctx, S6, SP, 0x68);
    lw(ctx, S5, SP, 0x64);
    lw(ctx, S4, SP, 0x60);
    lw(ctx, S3, SP, 0x5C);
    lw(ctx, S2, SP, 0x58);
    lw(ctx, S1, SP, 0x54);
    lw(ctx, S0, SP, 0x50);
}

void restore_frame(CPUState* ctx) {
    load_saved_registers(ctx);
    addiu(ctx, SP, SP, 0x78);
}

// word (+ 4 p) += n
void bump(CPUState* ctx, u32 at, s32 word, s32 n) {
    lw(ctx, T0, S1, word);
    addiu(ctx, T0, T0, n);
    sw(ctx, at, T0, S1, word);
}

}  // namespace

PSX_BIOS_ROUTINE(1FC00EE0, 0xAC) {
    PSX_BIOS_ENTRY(1FC00EE0) {
        PSX_RESUME_AT(BFC00F20);
        PSX_RESUME_AT(BFC00F34);
        PSX_RESUME_AT(BFC00F68);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00EE0, 16);
    addiu(ctx, SP, SP, -0x78);
    sw(ctx, 0xBFC00EE4u, RA, SP, 0x74);
    sw(ctx, 0xBFC00EE8u, FP, SP, 0x70);
    sw(ctx, 0xBFC00EECu, S7, SP, 0x6C);
    sw(ctx, 0xBFC00EF0u, S6, SP, 0x68);
    sw(ctx, 0xBFC00EF4u, S5, SP, 0x64);
    sw(ctx, 0xBFC00EF8u, S4, SP, 0x60);
    sw(ctx, 0xBFC00EFCu, S3, SP, 0x5C);
    sw(ctx, 0xBFC00F00u, S2, SP, 0x58);
    sw(ctx, 0xBFC00F04u, S1, SP, 0x54);
    sw(ctx, 0xBFC00F08u, S0, SP, 0x50);
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0xBFC00F10u, T0, ZERO, 0x4C00);     // card_done_ok
    CARD_KCALL(0xBFC00F18u, 0xB0, 0x58);
PSX_LABEL(BFC00F20):
    PSX_BIOS_BLOCK(BFC00F20, 5);
    move(ctx, S4, V0);
    card_port_index(ctx, S0, T0, V0);
    {
        const bool t = beq(ctx, T0, ZERO);      // no port of the two slots
        nop(ctx);
        PSX_BRANCH_OUT(t, 0xBFC01124u, 0xBFC00F34u);
    }
PSX_LABEL(BFC00F34):
    PSX_BIOS_BLOCK(BFC00F34, 13);
    sll(ctx, S1, S0, 2);
    addiu(ctx, S3, ZERO, 0x4BA4);
    move(ctx, S5, ZERO);
    addiu(ctx, S6, ZERO, 0x4BAC);
    addu(ctx, T1, S6, S1);
    lw(ctx, S2, T1, 0);
    sll(ctx, S7, S0, 7);
    addiu(ctx, S7, S7, 0x4D28);
    addu(ctx, T1, S3, S1);
    lw(ctx, T2, T1, 0);                         // the port's state
    sltiu(ctx, T0, T2, 9);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0xBFC01300u, 0xBFC00F68u);
    }
PSX_LABEL(BFC00F68):
    PSX_BIOS_BLOCK(BFC00F68, 6);
    sll(ctx, T0, T2, 2);
    lui(ctx, T1, 0xBFC1);
    addu(ctx, T1, T1, T0);
    lw(ctx, T3, T1, 0x9FAC - 0x10000);          // jump table 0xBFC09FAC
    {
        const u32 t = jr(ctx, T3);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xA7);

// State 7: the closing information request of a write ended: descriptor
// event, position + 128, then on into the good finish.
PSX_BIOS_ROUTINE(1FC00F8C, 0x24) {
    PSX_BIOS_ENTRY(1FC00F8C) {
        PSX_RESUME_AT(BFC00FA0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00F8C, 5);
    lw(ctx, A0, S2, 0x28);                      // descriptor number
    ori(ctx, A1, ZERO, 0x0004);
    CARD_KCALL(0xBFC00F98u, 0xB0, 0x07);
PSX_LABEL(BFC00FA0):
    PSX_BIOS_BLOCK(BFC00FA0, 3);
    lw(ctx, T0, S2, 0x10);
    addiu(ctx, T0, T0, 128);
    sw(ctx, 0xBFC00FA8u, T0, S2, 0x10);
    PSX_FALLTHROUGH_BIOS(0xBFC00FB0u);
}

// State 1: the operation ended well.
PSX_BIOS_ROUTINE(1FC00FB0, 0x8) {
    enter_bios(ctx, 0x1FC00FB0u);
    PSX_BIOS_BLOCK(BFC00FB0, 2);
    j(ctx);
    ori(ctx, A1, ZERO, 0x0004);
    PSX_JUMP_TO(0xBFC0127Cu);
}

// State 2: read continuation, and the frame start shared by the blocks.
PSX_BIOS_ROUTINE(1FC00FB8, 0x10C) {
    PSX_BIOS_ENTRY(1FC00FB8) {
        PSX_RESUME_AT(BFC00FCC);
        PSX_RESUME_AT(BFC00FE8);
        PSX_RESUME_AT(BFC01030);
        PSX_RESUME_AT(BFC01068);
        PSX_RESUME_AT(BFC01074);
        PSX_RESUME_AT(BFC01084);
        PSX_RESUME_AT(BFC01090);
        PSX_RESUME_AT(BFC01094);
        PSX_RESUME_AT(BFC010A4);
        PSX_RESUME_AT(BFC010A8);
        PSX_RESUME_AT(BFC010B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00FB8, 5);
    lw(ctx, T1, S1, 0x4BC4);
    addiu(ctx, T1, T1, -1);
    sw(ctx, 0xBFC00FC0u, T1, S1, 0x4BC4);       // card_xfer_left
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01030, 0xBFC00FCCu);
    }
PSX_LABEL(BFC00FCC):
    // Last frame: position, finish (memory-card event), descriptor event.
    PSX_BIOS_BLOCK(BFC00FCC, 7);
    lw(ctx, T0, S2, 0x10);
    addiu(ctx, T0, T0, 128);
    sw(ctx, 0xBFC00FD4u, T0, S2, 0x10);
    move(ctx, A0, S0);
    ori(ctx, A1, ZERO, 0x0004);
    CARD_JAL(0xBFC00FE0u, 0xBFC00E98u);
PSX_LABEL(BFC00FE8):
    PSX_BIOS_BLOCK(BFC00FE8, 18);
    addu(ctx, T0, S6, S1);
    lw(ctx, T0, T0, 0);
    lw(ctx, A0, T0, 0x28);
    ori(ctx, A1, ZERO, 0x0004);
    restore_frame(ctx);
    CARD_KJUMP(0xB0, 0x07);
PSX_LABEL(BFC01030):
    // Next frame: buffer, position and frame index on, frame found afresh.
    PSX_BIOS_BLOCK(BFC01030, 14);
    bump(ctx, 0xBFC01038u, 0x4BB4, 128);
    lw(ctx, T0, S2, 0x10);
    addiu(ctx, T0, T0, 128);
    sw(ctx, 0xBFC01044u, T0, S2, 0x10);
    bump(ctx, 0xBFC01050u, 0x4BCC, 1);
    move(ctx, A0, S0);
    lw(ctx, A1, S2, 0x24);
    lw(ctx, A2, S1, 0x4BCC);
    CARD_JAL(0xBFC01060u, 0xBFC02594u);
PSX_LABEL(BFC01068):
    PSX_BIOS_BLOCK(BFC01068, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);        // past the chain: error exit
        move(ctx, S7, V0);
        PSX_BRANCH_OUT(t, 0xBFC01300u, 0xBFC01074u);
    }
PSX_LABEL(BFC01074):
    PSX_BIOS_BLOCK(BFC01074, 4);
    move(ctx, A0, S0);
    move(ctx, A1, V0);
    CARD_JAL(0xBFC0107Cu, 0xBFC025ECu);
PSX_LABEL(BFC01084):
    PSX_BIOS_BLOCK(BFC01084, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);        // not in the broken-sector list
        nop(ctx);
        PSX_BRANCH(t, BFC01094, 0xBFC01090u);
    }
PSX_LABEL(BFC01090):
    PSX_BIOS_BLOCK(BFC01090, 1);
    move(ctx, S7, V0);                          // its replacement frame
PSX_LABEL(BFC01094):
    PSX_BIOS_BLOCK(BFC01094, 4);
    move(ctx, A1, S7);
    lw(ctx, A2, S1, 0x4BB4);
    j(ctx);
    addiu(ctx, T1, ZERO, 0x4F);
    PSX_GOTO(BFC010A8);
PSX_LABEL(BFC010A4):
    PSX_BIOS_BLOCK(BFC010A4, 1);
    lw(ctx, A1, S1, 0x4BBC);                    // the recorded frame
PSX_LABEL(BFC010A8):
    PSX_BIOS_BLOCK(BFC010A8, 4);
    move(ctx, A0, S4);
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC010B0u, RA, T2);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC010B8):
    // Refused: the error exit past its v1 = 1; taken: the common return, whose
    // jump has the first word of the next block (t0 = 3) in its delay slot.
    PSX_BIOS_BLOCK(BFC010B8, 4);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 1);
        if (t) PSX_JUMP_TO(0xBFC01308u);
    }
    j(ctx);
    addiu(ctx, T0, ZERO, 3);
    PSX_JUMP_TO(0xBFC01124u);
}

// State 3 (stored again), then on into the write continuation.
PSX_BIOS_ROUTINE(1FC010C4, 0xC) {
    enter_bios(ctx, 0x1FC010C4u);
    PSX_BIOS_BLOCK(BFC010C4, 3);
    addiu(ctx, T0, ZERO, 3);
    addu(ctx, T1, S3, S1);
    sw(ctx, 0xBFC010CCu, T0, T1, 0);
    PSX_FALLTHROUGH_BIOS(0xBFC010D0u);
}

// Write continuation: the next frame, or after the last one the closing
// card-information request (state 7 when taken; refused: error 0x8000).
PSX_BIOS_ROUTINE(1FC010D0, 0x54) {
    PSX_BIOS_ENTRY(1FC010D0) {
        PSX_RESUME_AT(BFC010E4);
        PSX_RESUME_AT(BFC010F4);
        PSX_RESUME_AT(BFC010FC);
        PSX_RESUME_AT(BFC01104);
        PSX_RESUME_AT(BFC0111C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC010D0, 5);
    lw(ctx, T1, S1, 0x4BC4);
    addiu(ctx, T1, T1, -1);
    sw(ctx, 0xBFC010D8u, T1, S1, 0x4BC4);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0xBFC01154u, 0xBFC010E4u);
    }
PSX_LABEL(BFC010E4):
    PSX_BIOS_BLOCK(BFC010E4, 4);
    sw(ctx, 0xBFC010E4u, ZERO, S5, 0x4C00);
    move(ctx, A0, S4);
    CARD_JAL(0xBFC010ECu, 0xBFC00CFCu);
PSX_LABEL(BFC010F4):
    PSX_BIOS_BLOCK(BFC010F4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // refused
        addiu(ctx, T0, ZERO, 7);
        PSX_BRANCH(t, BFC01104, 0xBFC010FCu);
    }
PSX_LABEL(BFC010FC):
    // Taken: state 7, the common return.
    PSX_BIOS_BLOCK(BFC010FC, 2);
    j(ctx);
    sw(ctx, 0xBFC01100u, T0, S1, 0x4BA4);
    PSX_JUMP_TO(0xBFC01124u);
PSX_LABEL(BFC01104):
    // Refused: card_done_flags[0] = 1, finish with 0x8000, the common return.
    PSX_BIOS_BLOCK(BFC01104, 6);
    addiu(ctx, T0, ZERO, 1);
    lui(ctx, T1, 1);                            // t1 - 0x5164 = 0xAE9C
    sw(ctx, 0xBFC0110Cu, T0, T1, -0x5164);
    ori(ctx, A1, ZERO, 0x8000);
    jal(ctx, 0xBFC01114u);
    move(ctx, A0, S0);
    PSX_CALL(0xBFC00E98u);
PSX_LABEL(BFC0111C):
    PSX_BIOS_BLOCK(BFC0111C, 2);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(0xBFC01124u);
}

// Common return: the saved registers and the frame back, return to the driver.
PSX_BIOS_ROUTINE(1FC01124, 0x30) {
    enter_bios(ctx, 0x1FC01124u);
    PSX_BIOS_BLOCK(BFC01124, 12);
    load_saved_registers(ctx);
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 0x78);
    PSX_JUMP_TO(t);
}

// Next frame of a write: buffer, position and frame index on, the frame found
// afresh and recorded, then the frame start with B(4Eh).
PSX_BIOS_ROUTINE(1FC01154, 0x8C) {
    PSX_BIOS_ENTRY(1FC01154) {
        PSX_RESUME_AT(BFC0118C);
        PSX_RESUME_AT(BFC01198);
        PSX_RESUME_AT(BFC011A8);
        PSX_RESUME_AT(BFC011B4);
        PSX_RESUME_AT(BFC011B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01154, 14);
    bump(ctx, 0xBFC0115Cu, 0x4BB4, 128);
    lw(ctx, T0, S2, 0x10);
    addiu(ctx, T0, T0, 128);
    sw(ctx, 0xBFC01168u, T0, S2, 0x10);
    bump(ctx, 0xBFC01174u, 0x4BCC, 1);
    move(ctx, A0, S0);
    lw(ctx, A1, S2, 0x24);
    lw(ctx, A2, S1, 0x4BCC);
    CARD_JAL(0xBFC01184u, 0xBFC02594u);
PSX_LABEL(BFC0118C):
    PSX_BIOS_BLOCK(BFC0118C, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);        // past the chain: error exit
        move(ctx, S7, V0);
        PSX_BRANCH_OUT(t, 0xBFC01300u, 0xBFC01198u);
    }
PSX_LABEL(BFC01198):
    PSX_BIOS_BLOCK(BFC01198, 4);
    move(ctx, A0, S0);
    move(ctx, A1, V0);
    CARD_JAL(0xBFC011A0u, 0xBFC025ECu);
PSX_LABEL(BFC011A8):
    PSX_BIOS_BLOCK(BFC011A8, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);        // not in the broken-sector list
        nop(ctx);
        PSX_BRANCH(t, BFC011B8, 0xBFC011B4u);
    }
PSX_LABEL(BFC011B4):
    PSX_BIOS_BLOCK(BFC011B4, 1);
    move(ctx, S7, V0);                          // its replacement frame
PSX_LABEL(BFC011B8):
    PSX_BIOS_BLOCK(BFC011B8, 4);
    sw(ctx, 0xBFC011B8u, S7, S1, 0x4BBC);       // card_xfer_sector
    lw(ctx, A2, S1, 0x4BB4);
    j(ctx);
    addiu(ctx, T1, ZERO, 0x4E);
    PSX_JUMP_TO(0xBFC010A4u);
}

// State 4: the asynchronous directory load, one frame per report.
//   phase 1: frame 0 must carry "MC"; the cache is cleared, frame 1 read
//   phase 2: directory frame 1 + i into entry i when its checksum is good,
//            else entry i held unusable (state 0xFF); after frame 15 the
//            repair pass, the list set to -1, frame 16 read
//   phase 3: list frame 16 + j into word j when its checksum is good; after
//            frame 35 the good finish
// The finish exit and the error exit lie in this block. s2, s3 and fp are its
// own (the exits reload them): s2 the end of the cache, s3 the cache and fp
// the entry of the repair pass, which is the synchronous load's.
PSX_BIOS_ROUTINE(1FC011E0, 0x35C) {
    PSX_BIOS_ENTRY(1FC011E0) {
        PSX_RESUME_AT(BFC011F0);
        PSX_RESUME_AT(BFC011F8);
        PSX_RESUME_AT(BFC01200);
        PSX_RESUME_AT(BFC0120C);
        PSX_RESUME_AT(BFC0121C);
        PSX_RESUME_AT(BFC01228);
        PSX_RESUME_AT(BFC01244);
        PSX_RESUME_AT(BFC01260);
        PSX_RESUME_AT(BFC01268);
        PSX_RESUME_AT(BFC0127C);
        PSX_RESUME_AT(BFC012B0);
        PSX_RESUME_AT(BFC012C8);
        PSX_RESUME_AT(BFC012D8);
        PSX_RESUME_AT(BFC012F4);
        PSX_RESUME_AT(BFC01300);
        PSX_RESUME_AT(BFC01308);
        PSX_RESUME_AT(BFC0131C);
        PSX_RESUME_AT(BFC01328);
        PSX_RESUME_AT(BFC0134C);
        PSX_RESUME_AT(BFC0135C);
        PSX_RESUME_AT(BFC01378);
        PSX_RESUME_AT(BFC01380);
        PSX_RESUME_AT(BFC0138C);
        PSX_RESUME_AT(BFC01394);
        PSX_RESUME_AT(BFC013BC);
        PSX_RESUME_AT(BFC013D8);
        PSX_RESUME_AT(BFC013E0);
        PSX_RESUME_AT(BFC013F4);
        PSX_RESUME_AT(BFC01404);
        PSX_RESUME_AT(BFC01438);
        PSX_RESUME_AT(BFC01440);
        PSX_RESUME_AT(BFC01454);
        PSX_RESUME_AT(BFC0145C);
        PSX_RESUME_AT(BFC01478);
        PSX_RESUME_AT(BFC01480);
        PSX_RESUME_AT(BFC01488);
        PSX_RESUME_AT(BFC0149C);
        PSX_RESUME_AT(BFC014B0);
        PSX_RESUME_AT(BFC014BC);
        PSX_RESUME_AT(BFC014C4);
        PSX_RESUME_AT(BFC014CC);
        PSX_RESUME_AT(BFC014DC);
        PSX_RESUME_AT(BFC014E4);
        PSX_RESUME_AT(BFC014F4);
        PSX_RESUME_AT(BFC01504);
        PSX_RESUME_AT(BFC01510);
        PSX_RESUME_AT(BFC01518);
        PSX_RESUME_AT(BFC01524);
        PSX_RESUME_AT(BFC01534);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC011E0, 4);
    lw(ctx, T0, S1, 0x4C80);  // card_load_phase
    addiu(ctx, T1, ZERO, 2);
    {
        const bool t = beq(ctx, T0, T1);
        addiu(ctx, T1, ZERO, 3);
        PSX_BRANCH(t, BFC0131C, 0xBFC011F0u);
    }
PSX_LABEL(BFC011F0):
    PSX_BIOS_BLOCK(BFC011F0, 2);
    {
        const bool t = beq(ctx, T0, T1);
        addiu(ctx, T1, ZERO, 1);
        PSX_BRANCH(t, BFC01380, 0xBFC011F8u);
    }
PSX_LABEL(BFC011F8):
    PSX_BIOS_BLOCK(BFC011F8, 2);
    {
        const bool t = bne(ctx, T0, T1);  // no load phase: nothing to do
        lhu(ctx, T2, S7, 0);  // bytes 0 and 1 of the header
        PSX_BRANCH_OUT(t, 0xBFC01124u, 0xBFC01200u);
    }
PSX_LABEL(BFC01200):
    PSX_BIOS_BLOCK(BFC01200, 3);
    ori(ctx, T1, ZERO, 0x434D);  // "MC"
    {
        const bool t = bne(ctx, T2, T1);
        sll(ctx, FP, S0, 9);
        PSX_BRANCH(t, BFC01268, 0xBFC0120Cu);
    }
PSX_LABEL(BFC0120C):
    PSX_BIOS_BLOCK(BFC0120C, 4);
    sll(ctx, T0, S0, 5);
    subu(ctx, FP, FP, T0);
    addiu(ctx, FP, FP, 0x4E28);  // fp walks the port's cache
    addiu(ctx, S2, FP, 480);
PSX_LABEL(BFC0121C):
    PSX_BIOS_BLOCK(BFC0121C, 3);
    move(ctx, A0, FP);
    jal(ctx, 0xBFC01220u);  // bzero
    addiu(ctx, A1, ZERO, 32);
    PSX_CALL(0xBFC06084u);
PSX_LABEL(BFC01228):
    PSX_BIOS_BLOCK(BFC01228, 7);
    addiu(ctx, T0, ZERO, -1);
    sw(ctx, 0xBFC0122Cu, ZERO, FP, 4);
    sh(ctx, 0xBFC01230u, T0, FP, 8);
    addiu(ctx, FP, FP, 32);
    addiu(ctx, T0, ZERO, 0xA0);
    {
        const bool t = bne(ctx, FP, S2);
        sw(ctx, 0xBFC01240u, T0, FP, -32);
        PSX_BRANCH(t, BFC0121C, 0xBFC01244u);
    }
    // Phase 2 from frame 1 (a refused read finishes the port, phase 0).
PSX_LABEL(BFC01244):
    PSX_BIOS_BLOCK(BFC01244, 7);
    sw(ctx, 0xBFC01244u, ZERO, S1, 0x4C78);
    addiu(ctx, T0, ZERO, 2);
    sw(ctx, 0xBFC0124Cu, T0, S1, 0x4C80);
    addiu(ctx, A1, ZERO, 1);
    move(ctx, A2, S7);
    j(ctx);
    addiu(ctx, T1, ZERO, 0x4F);
    PSX_JUMP_TO(0xBFC010A8u);
    // A bad checksum: entry i is held unusable (state 0xFF; size 0, link -1 and
    // the empty name as the header step left them), so that neither the repair
    // frees it nor a create takes the blocks of the file it belonged to.
PSX_LABEL(BFC01260):
    PSX_BIOS_BLOCK(BFC01260, 2);
    j(ctx);
    sw(ctx, 0xBFC01264u, T2, A0, 0);
    PSX_GOTO(BFC0135C);
    // No "MC": the new-card flag and 0x2000; cache and list as they were.
PSX_LABEL(BFC01268):
    PSX_BIOS_BLOCK(BFC01268, 5);
    addiu(ctx, T0, ZERO, 1);
    lui(ctx, T1, 1);
    sw(ctx, 0xBFC01270u, ZERO, S5, 0x4C00);
    sw(ctx, 0xBFC01274u, T0, T1, -0x515C);  // card_done_flags[2] (0xAEA4)
    ori(ctx, A1, ZERO, 0x2000);
    // Finish exit: a0 = p, the frame back, on to the finish routine.
PSX_LABEL(BFC0127C):
    PSX_BIOS_BLOCK(BFC0127C, 13);
    move(ctx, A0, S0);
    lw(ctx, RA, SP, 0x74);
    lw(ctx, FP, SP, 0x70);
    lw(ctx, S7, SP, 0x6C);
    lw(ctx, S6, SP, 0x68);
    lw(ctx, S5, SP, 0x64);
    lw(ctx, S4, SP, 0x60);
    lw(ctx, S3, SP, 0x5C);
    lw(ctx, S2, SP, 0x58);
    lw(ctx, S1, SP, 0x54);
    lw(ctx, S0, SP, 0x50);
    j(ctx);
    addiu(ctx, SP, SP, 0x78);
    PSX_JUMP_TO(0xBFC00E98u);
    // Phase 3: the list to -1, then frame 16.
PSX_LABEL(BFC012B0):
    PSX_BIOS_BLOCK(BFC012B0, 6);
    sll(ctx, T5, S0, 6);
    sll(ctx, T0, S0, 4);
    addu(ctx, T5, T5, T0);
    addiu(ctx, T5, T5, 0x4C88);
    addiu(ctx, T6, T5, 80);
    addiu(ctx, T0, ZERO, -1);
PSX_LABEL(BFC012C8):
    PSX_BIOS_BLOCK(BFC012C8, 4);
    sw(ctx, 0xBFC012C8u, T0, T5, 0);
    addiu(ctx, T5, T5, 4);
    {
        const bool t = bne(ctx, T5, T6);
        nop(ctx);
        PSX_BRANCH(t, BFC012C8, 0xBFC012D8u);
    }
PSX_LABEL(BFC012D8):
    PSX_BIOS_BLOCK(BFC012D8, 7);
    sw(ctx, 0xBFC012D8u, ZERO, S1, 0x4C78);
    addiu(ctx, T0, ZERO, 3);
    sw(ctx, 0xBFC012E0u, T0, S1, 0x4C80);
    addiu(ctx, A1, ZERO, 16);
    move(ctx, A2, S7);
    j(ctx);
    addiu(ctx, T1, ZERO, 0x4F);
    PSX_JUMP_TO(0xBFC010A8u);
    // A link into an entry held already: the chain ends there.
PSX_LABEL(BFC012F4):
    PSX_BIOS_BLOCK(BFC012F4, 3);
    addiu(ctx, T0, ZERO, -1);
    j(ctx);
    sh(ctx, 0xBFC012FCu, T0, T1, 8);
    PSX_GOTO(BFC014B0);
PSX_LABEL(BFC01300):
    PSX_BIOS_BLOCK(BFC01300, 2);
    lui(ctx, V0, 1);
    addiu(ctx, V1, ZERO, 1);
    // Error exit: card_done_ok 0, card_done_flags[0] 1, spec 0x8000.
PSX_LABEL(BFC01308):
    PSX_BIOS_BLOCK(BFC01308, 5);
    lui(ctx, T1, 1);
    sw(ctx, 0xBFC0130Cu, ZERO, S5, 0x4C00);
    sw(ctx, 0xBFC01310u, V1, T1, -0x5164);  // card_done_flags[0] (0xAE9C)
    j(ctx);
    ori(ctx, A1, ZERO, 0x8000);
    PSX_GOTO(BFC0127C);
    // Phase 2: directory frame 1 + i into entry i when its checksum is good.
PSX_LABEL(BFC0131C):
    PSX_BIOS_BLOCK(BFC0131C, 3);
    move(ctx, A0, S7);
    jal(ctx, 0xBFC01320u);
    nop(ctx);
    PSX_CALL(0xBFC003C4u);
PSX_LABEL(BFC01328):
    PSX_BIOS_BLOCK(BFC01328, 9);
    lw(ctx, T0, S1, 0x4C78);  // i
    sll(ctx, T1, S0, 9);
    sll(ctx, T3, S0, 5);
    subu(ctx, T1, T1, T3);
    sll(ctx, T3, T0, 5);
    addu(ctx, T1, T1, T3);
    addiu(ctx, T2, ZERO, (s32)kCardDirUnusable);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, A0, T1, 0x4E28);  // entry i
        PSX_BRANCH(t, BFC01260, 0xBFC0134Cu);
    }
PSX_LABEL(BFC0134C):
    PSX_BIOS_BLOCK(BFC0134C, 4);
    move(ctx, A1, S7);
    addiu(ctx, A2, ZERO, 32);
    jal(ctx, 0xBFC01354u);  // memcpy
    nop(ctx);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC0135C):
    PSX_BIOS_BLOCK(BFC0135C, 7);
    lw(ctx, T0, S1, 0x4C78);
    move(ctx, A2, S7);
    addiu(ctx, T0, T0, 1);
    sw(ctx, 0xBFC01368u, T0, S1, 0x4C78);
    slti(ctx, T1, T0, 15);
    {
        const bool t = beq(ctx, T1, ZERO);  // all 15: the repair pass
        addiu(ctx, A1, T0, 1);
        PSX_BRANCH(t, BFC013E0, 0xBFC01378u);
    }
PSX_LABEL(BFC01378):
    PSX_BIOS_BLOCK(BFC01378, 2);
    j(ctx);
    addiu(ctx, T1, ZERO, 0x4F);
    PSX_JUMP_TO(0xBFC010A8u);
    // Phase 3: list frame 16 + j into word j when its checksum is good.
PSX_LABEL(BFC01380):
    PSX_BIOS_BLOCK(BFC01380, 3);
    move(ctx, A0, S7);
    jal(ctx, 0xBFC01384u);
    nop(ctx);
    PSX_CALL(0xBFC003C4u);
PSX_LABEL(BFC0138C):
    PSX_BIOS_BLOCK(BFC0138C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // bad checksum: the word stays -1
        lw(ctx, T0, S1, 0x4C78);
        PSX_BRANCH(t, BFC013BC, 0xBFC01394u);
    }
PSX_LABEL(BFC01394):
    PSX_BIOS_BLOCK(BFC01394, 10);
    sll(ctx, T1, S0, 6);
    sll(ctx, T3, S0, 4);
    addu(ctx, T1, T1, T3);
    sll(ctx, T0, T0, 2);
    addu(ctx, T1, T1, T0);
    addiu(ctx, A0, T1, 0x4C88);
    move(ctx, A1, S7);
    addiu(ctx, A2, ZERO, 4);
    jal(ctx, 0xBFC013B4u);
    nop(ctx);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC013BC):
    PSX_BIOS_BLOCK(BFC013BC, 7);
    lw(ctx, T0, S1, 0x4C78);
    move(ctx, A2, S7);
    addiu(ctx, T0, T0, 1);
    sw(ctx, 0xBFC013C8u, T0, S1, 0x4C78);
    slti(ctx, T1, T0, 20);
    {
        const bool t = beq(ctx, T1, ZERO);  // all 20: the good finish
        addiu(ctx, A1, T0, 16);
        PSX_BRANCH_OUT(t, 0xBFC00FB0u, 0xBFC013D8u);
    }
PSX_LABEL(BFC013D8):
    PSX_BIOS_BLOCK(BFC013D8, 2);
    j(ctx);
    addiu(ctx, T1, ZERO, 0x4F);
    PSX_JUMP_TO(0xBFC010A8u);
    // Repair pass, as the synchronous load runs it: the link pass (fp = 0), the
    // chain checks, the counting pass (fp = 15), then every entry no chain holds
    // set free. s3 = the port's cache.
PSX_LABEL(BFC013E0):
    PSX_BIOS_BLOCK(BFC013E0, 5);
    sll(ctx, S3, S0, 9);
    sll(ctx, T0, S0, 5);
    subu(ctx, S3, S3, T0);
    addiu(ctx, S3, S3, 0x4E28);
    move(ctx, FP, ZERO);
    // One pass over the 15 words at sp + 0x10: every first entry (0x51, 0xA1)
    // holds itself, then each chain in entry order holds the entries within its
    // first (block count - 1) links. A link into an entry held already is cut
    // to -1, so no chain reaches another file's blocks; after the cuts and the
    // chain checks the counting pass meets no such link. A link other than 0-14
    // ends a chain. t2 = 1 when the port holds an unusable entry (0xFF).
PSX_LABEL(BFC013F4):
    PSX_BIOS_BLOCK(BFC013F4, 4);
    addiu(ctx, T8, SP, 0x10);
    addiu(ctx, T9, SP, 0x4C);
    move(ctx, T3, S3);
    move(ctx, T2, ZERO);
PSX_LABEL(BFC01404):
    PSX_BIOS_BLOCK(BFC01404, 13);
    lw(ctx, T4, T3, 0);
    addiu(ctx, T3, T3, 32);
    addiu(ctx, T0, T4, -0x51);
    sltiu(ctx, T0, T0, 1);
    addiu(ctx, T1, T4, -0xA1);
    sltiu(ctx, T1, T1, 1);
    or_(ctx, T0, T0, T1);  // a first entry
    addiu(ctx, T1, T4, -(s32)kCardDirUnusable);
    sltiu(ctx, T1, T1, 1);
    or_(ctx, T2, T2, T1);
    addiu(ctx, T8, T8, 4);
    {
        const bool t = bne(ctx, T8, T9);
        sw(ctx, 0xBFC01434u, T0, T8, -4);
        PSX_BRANCH(t, BFC01404, 0xBFC01438u);
    }
PSX_LABEL(BFC01438):
    PSX_BIOS_BLOCK(BFC01438, 2);
    move(ctx, T3, S3);
    addiu(ctx, V1, S3, 480);
PSX_LABEL(BFC01440):
    PSX_BIOS_BLOCK(BFC01440, 5);
    lw(ctx, T4, T3, 0);
    lw(ctx, T6, T3, 4);
    addiu(ctx, T0, T4, -0x51);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, T0, T4, -0xA1);
        PSX_BRANCH(t, BFC0145C, 0xBFC01454u);
    }
PSX_LABEL(BFC01454):
    PSX_BIOS_BLOCK(BFC01454, 2);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC014B0, 0xBFC0145Cu);
    }
PSX_LABEL(BFC0145C):
    PSX_BIOS_BLOCK(BFC0145C, 7);
    sra(ctx, T5, T6, 31);
    andi(ctx, T5, T5, 0x1FFF);
    addu(ctx, T6, T6, T5);
    sra(ctx, T6, T6, 13);
    addiu(ctx, T6, T6, -1);  // n = block count - 1
    move(ctx, T1, T3);  // the entry whose link is followed
    lh(ctx, T7, T3, 8);  // L
PSX_LABEL(BFC01478):
    PSX_BIOS_BLOCK(BFC01478, 2);
    {
        const bool t = blez(ctx, T6);
        sltiu(ctx, T0, T7, 15);
        PSX_BRANCH(t, BFC014B0, 0xBFC01480u);
    }
PSX_LABEL(BFC01480):
    PSX_BIOS_BLOCK(BFC01480, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T0, T7, 2);
        PSX_BRANCH(t, BFC014B0, 0xBFC01488u);
    }
PSX_LABEL(BFC01488):
    PSX_BIOS_BLOCK(BFC01488, 5);
    addu(ctx, T0, T0, SP);
    lw(ctx, T5, T0, 0x10);
    sll(ctx, T9, T7, 5);
    {
        const bool t = bne(ctx, T5, ZERO);  // held already
        addiu(ctx, T5, ZERO, 1);
        PSX_BRANCH(t, BFC012F4, 0xBFC0149Cu);
    }
PSX_LABEL(BFC0149C):
    PSX_BIOS_BLOCK(BFC0149C, 5);
    sw(ctx, 0xBFC0149Cu, T5, T0, 0x10);
    addu(ctx, T1, T9, S3);
    lh(ctx, T7, T1, 8);
    j(ctx);
    addiu(ctx, T6, T6, -1);
    PSX_GOTO(BFC01478);
PSX_LABEL(BFC014B0):
    PSX_BIOS_BLOCK(BFC014B0, 3);
    addiu(ctx, T3, T3, 32);
    {
        const bool t = bne(ctx, T3, V1);
        nop(ctx);
        PSX_BRANCH(t, BFC01440, 0xBFC014BCu);
    }
PSX_LABEL(BFC014BC):
    PSX_BIOS_BLOCK(BFC014BC, 2);
    {
        const bool t = beq(ctx, FP, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01518, 0xBFC014C4u);
    }
    // Every entry left unheld becomes free (size 0, state 0xA0, link -1; its
    // name stays), but an unusable entry, and while the port holds one a middle
    // or last entry in use (0x52, 0x53), whose chain may run through it.
PSX_LABEL(BFC014C4):
    PSX_BIOS_BLOCK(BFC014C4, 2);
    addiu(ctx, T8, SP, 0x10);
    move(ctx, T3, S3);
PSX_LABEL(BFC014CC):
    PSX_BIOS_BLOCK(BFC014CC, 4);
    lw(ctx, T0, T8, 0);
    lw(ctx, T4, T3, 0);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, T1, T4, -(s32)kCardDirUnusable);
        PSX_BRANCH(t, BFC01504, 0xBFC014DCu);
    }
PSX_LABEL(BFC014DC):
    PSX_BIOS_BLOCK(BFC014DC, 2);
    {
        const bool t = beq(ctx, T1, ZERO);
        addiu(ctx, T1, T4, -0x52);
        PSX_BRANCH(t, BFC01504, 0xBFC014E4u);
    }
PSX_LABEL(BFC014E4):
    PSX_BIOS_BLOCK(BFC014E4, 4);
    sltiu(ctx, T1, T1, 2);
    and_(ctx, T1, T1, T2);
    {
        const bool t = bne(ctx, T1, ZERO);
        addiu(ctx, T0, ZERO, 0xA0);
        PSX_BRANCH(t, BFC01504, 0xBFC014F4u);
    }
PSX_LABEL(BFC014F4):
    PSX_BIOS_BLOCK(BFC014F4, 4);
    sw(ctx, 0xBFC014F4u, ZERO, T3, 4);
    sw(ctx, 0xBFC014F8u, T0, T3, 0);
    addiu(ctx, T0, ZERO, -1);
    sh(ctx, 0xBFC01500u, T0, T3, 8);
PSX_LABEL(BFC01504):
    PSX_BIOS_BLOCK(BFC01504, 3);
    addiu(ctx, T3, T3, 32);
    {
        const bool t = bne(ctx, T3, V1);
        addiu(ctx, T8, T8, 4);
        PSX_BRANCH(t, BFC014CC, 0xBFC01510u);
    }
PSX_LABEL(BFC01510):
    PSX_BIOS_BLOCK(BFC01510, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC012B0);
    // The chain checks, entries 0-14, between the two passes.
PSX_LABEL(BFC01518):
    PSX_BIOS_BLOCK(BFC01518, 3);
    move(ctx, A0, S0);
    jal(ctx, 0xBFC0151Cu);
    move(ctx, A1, FP);
    PSX_CALL(0xBFC003F8u);
PSX_LABEL(BFC01524):
    PSX_BIOS_BLOCK(BFC01524, 4);
    addiu(ctx, FP, FP, 1);
    slti(ctx, T0, FP, 15);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01518, 0xBFC01534u);
    }
PSX_LABEL(BFC01534):
    PSX_BIOS_BLOCK(BFC01534, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC013F4);
}
