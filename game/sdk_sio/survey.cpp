// Information survey of an analog controller in configuration mode (45h
// counts, 4Ch current mode, 47h combination sizes; each value taken when two
// consecutive replies agree), the size figure and the layout of the three
// information tables in the record's info_area.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Evaluates one reply per call, with the state in byte 46h of the record picking the 45h, 4Ch or
// 47h handling. The halfword at EEh is the reference that links the calls: it holds the previous
// value to compare with, or a marker. The 47h replies are added up over two full passes, and a
// confirmed total leads to the size check's result being used for the table layout. A return value
// of 0 asks for the same state again, and 1 lets the state advance. Apart from the size function
// and the layout with its own frame, the routines share one frame and the record in s0.
PSX_CPS_UNIT_GAME

// a0 = record (s0); v0 = 1 advances the state, 0 leaves it.
PSX_GAME_ROUTINE(80039670, 0x158) {
    PSX_GAME_ENTRY(80039670) {
        PSX_RESUME_AT(80039694);
        PSX_RESUME_AT(8003969C);
        PSX_RESUME_AT(800396A4);
        PSX_RESUME_AT(800396AC);
        PSX_RESUME_AT(800396B8);
        PSX_RESUME_AT(800396C8);
        PSX_RESUME_AT(800396D4);
        PSX_RESUME_AT(800396E0);
        PSX_RESUME_AT(800396EC);
        PSX_RESUME_AT(800396F0);
        PSX_RESUME_AT(80039724);
        PSX_RESUME_AT(80039730);
        PSX_RESUME_AT(8003973C);
        PSX_RESUME_AT(80039744);
        PSX_RESUME_AT(80039760);
        PSX_RESUME_DEFAULT(80039670);
    }
    PSX_BLOCK(80039670, 9);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80039674u, S0, SP, 0x10);
    sw(ctx, 0x80039678u, RA, SP, 0x14);
    move(ctx, S0, A0);
    lw(ctx, V0, S0, 0x3C);
    lbu(ctx, V1, S0, 0x46);
    addiu(ctx, A0, ZERO, 3);
    {
        const bool t = beq(ctx, V1, A0);
        // Each delay slot loads the constant for the next test after its own branch has compared,
        // so the state is checked against 3, then 2, then 4.
        addiu(ctx, A0, ZERO, 2);
        PSX_BRANCH(t, 80039730, 0x80039694u);
    }
PSX_LABEL(80039694):
    PSX_BLOCK(80039694, 2);
    {
        const bool t = beq(ctx, V1, A0);
        addiu(ctx, A0, ZERO, 4);
        PSX_BRANCH(t, 800396AC, 0x8003969Cu);
    }
PSX_LABEL(8003969C):
    PSX_BLOCK(8003969C, 2);
    {
        const bool t = beq(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800397E4u, 0x800396A4u);
    }
PSX_LABEL(800396A4):
    PSX_BLOCK(800396A4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // A state other than 2, 3 and 4 has no reply to evaluate here, and 1 is returned at once.
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x800398D0u, 0x800396ACu);
    }
PSX_LABEL(800396AC):
    PSX_BLOCK(800396AC, 3);
    // 45h: byte 7 must be 0; the four counts stored, taken when unchanged.
    lbu(ctx, A1, V0, 7);
    {
        const bool t = bne(ctx, A1, ZERO);
        move(ctx, T0, ZERO);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x800396B8u);
    }
PSX_LABEL(800396B8):
    PSX_BLOCK(800396B8, 4);
    lbu(ctx, A1, V0, 3);
    lbu(ctx, A2, S0, 0xE3);
    {
        const bool t = bne(ctx, A1, A2);
        // The delay slots fetch the next reply byte ahead of its comparison. After a mismatch a1
        // holds a byte nobody needs, and 800396F0 reads the reply afresh.
        lbu(ctx, A1, V0, 4);
        PSX_BRANCH(t, 800396EC, 0x800396C8u);
    }
PSX_LABEL(800396C8):
    PSX_BLOCK(800396C8, 3);
    lbu(ctx, A2, S0, 0xE4);
    {
        const bool t = bne(ctx, A1, A2);
        lbu(ctx, A1, V0, 5);
        PSX_BRANCH(t, 800396EC, 0x800396D4u);
    }
PSX_LABEL(800396D4):
    PSX_BLOCK(800396D4, 3);
    lbu(ctx, A2, S0, 0xE9);
    {
        const bool t = bne(ctx, A1, A2);
        lbu(ctx, A1, V0, 6);
        PSX_BRANCH(t, 800396EC, 0x800396E0u);
    }
PSX_LABEL(800396E0):
    PSX_BLOCK(800396E0, 3);
    lbu(ctx, A2, S0, 0xEA);
    {
        const bool t = beq(ctx, A1, A2);
        nop(ctx);
        PSX_BRANCH(t, 800396F0, 0x800396ECu);
    }
PSX_LABEL(800396EC):
    PSX_BLOCK(800396EC, 1);
    ori(ctx, T0, ZERO, 0xFFFF);
PSX_LABEL(800396F0):
    PSX_BLOCK(800396F0, 13);
    // EEh becomes 0 after a match and FFFFh after a difference. The counts are stored in both
    // cases, so a changed reply is the reference for the next one: it returns 0 now, and the same
    // counts again return 1.
    sh(ctx, 0x800396F0u, T0, S0, 0xEE);
    lbu(ctx, A1, V0, 3);
    sb(ctx, 0x800396F8u, A1, S0, 0xE3);
    sh(ctx, 0x800396FCu, ZERO, S0, 0xE6);
    lbu(ctx, A1, V0, 4);
    sb(ctx, 0x80039704u, A1, S0, 0xE4);
    lbu(ctx, A1, V0, 5);
    sb(ctx, 0x8003970Cu, A1, S0, 0xE9);
    // The size total at ECh must start from 0, because the 47h replies add to it.
    sh(ctx, 0x80039710u, ZERO, S0, 0xEC);
    lbu(ctx, A1, V0, 6);
    sb(ctx, 0x80039718u, A1, S0, 0xEA);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x80039724u);
    }
PSX_LABEL(80039724):
    PSX_BLOCK(80039724, 3);
    sb(ctx, 0x80039724u, ZERO, S0, 0xEB);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x800398D0u, 0x80039730u);
    }
PSX_LABEL(80039730):
    PSX_BLOCK(80039730, 3);
    // 4Ch: bytes 2 and 3 must be 0; the identifier word (big-endian) stored,
    // taken when it equals the previous one.
    lbu(ctx, A1, V0, 2);
    {
        const bool t = bne(ctx, A1, ZERO);
        lbu(ctx, A1, V0, 3);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x8003973Cu);
    }
PSX_LABEL(8003973C):
    PSX_BLOCK(8003973C, 2);
    {
        const bool t = bne(ctx, A1, ZERO);
        lbu(ctx, A1, V0, 4);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x80039744u);
    }
PSX_LABEL(80039744):
    PSX_BLOCK(80039744, 7);
    lbu(ctx, A2, V0, 5);
    // Byte 4 is the high half and byte 5 the low half: 01h and 02h give 0102h, or 258.
    sll(ctx, A1, A1, 8);
    addu(ctx, A1, A1, A2);
    sh(ctx, 0x80039750u, A1, S0, 0xE6);
    lhu(ctx, A2, S0, 0xEE);
    {
        const bool t = beq(ctx, A1, A2);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800397D0u, 0x80039760u);
    }
PSX_LABEL(80039760):
    PSX_BLOCK(80039760, 1);
    // An identifier that differs becomes the reference for the next 4Ch reply, and this call ends
    // with 0.
    sh(ctx, 0x80039760u, A1, S0, 0xEE);
    PSX_FALLTHROUGH_GAME(800397C8);
}

PSX_GAME_ROUTINE(800397C8, 0x8) {
    PSX_GAME_ENTRY(800397C8) {
        PSX_RESUME_DEFAULT(800397C8);
    }
    PSX_BLOCK(800397C8, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // Common result for rejected replies and unfinished passes: v0 = 0 by way of the shared
        // epilogue.
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x800398D0u, 0x800397D0u);
    }
}

PSX_GAME_ROUTINE(800397D0, 0xc) {
    PSX_GAME_ENTRY(800397D0) {
        PSX_RESUME_DEFAULT(800397D0);
    }
    PSX_BLOCK(800397D0, 3);
    // FFFFh prepares the first comparison of the 47h total. That total is a multiple of 4 and so
    // cannot equal it, which forces a second pass.
    ori(ctx, V0, ZERO, 0xFFFF);
    sh(ctx, 0x800397D4u, V0, S0, 0xEE);
    sb(ctx, 0x800397D8u, ZERO, S0, 0xEB);
    PSX_FALLTHROUGH_GAME(800397DC);
}

PSX_GAME_ROUTINE(800397DC, 0x8) {
    PSX_GAME_ENTRY(800397DC) {
        PSX_RESUME_DEFAULT(800397DC);
    }
    PSX_BLOCK(800397DC, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // The index of the 47h entries starts at 0. The store is in the delay slot, and 800398CC
        // then sets the result to 1.
        sb(ctx, 0x800397E0u, ZERO, S0, 0x47);
        PSX_BRANCH_OUT(t, 0x800398CCu, 0x800397E4u);
    }
}

// 47h: every entry's size added; after the last index the size check, the
// confirmation of the total and the layout.
PSX_GAME_ROUTINE(800397E4, 0xe8) {
    PSX_GAME_ENTRY(800397E4) {
        PSX_RESUME_AT(800397F4);
        PSX_RESUME_AT(80039800);
        PSX_RESUME_AT(80039844);
        PSX_RESUME_AT(8003984C);
        PSX_RESUME_AT(80039858);
        PSX_RESUME_AT(8003986C);
        PSX_RESUME_AT(80039880);
        PSX_RESUME_AT(80039890);
        PSX_RESUME_AT(800398A0);
        PSX_RESUME_AT(800398C0);
        PSX_RESUME_DEFAULT(800397E4);
    }
    PSX_BLOCK(800397E4, 4);
    lbu(ctx, A1, V0, 2);
    nop(ctx);
    {
        const bool t = bne(ctx, A1, ZERO);
        // The branch still tests byte 2 while this loads byte 3. Both must be 0, or the reply is
        // dropped with the total and the index unchanged.
        lbu(ctx, A1, V0, 3);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x800397F4u);
    }
PSX_LABEL(800397F4):
    PSX_BLOCK(800397F4, 3);
    nop(ctx);
    {
        const bool t = bne(ctx, A1, ZERO);
        lbu(ctx, A1, V0, 4);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x80039800u);
    }
PSX_LABEL(80039800):
    PSX_BLOCK(80039800, 17);
    // The entry's size is rounded up to a multiple of 4, and 8 is added: 5 becomes 8 and then 16.
    // The largest byte, 255, gives 256 and then 264, which the 1FCh mask still lets through.
    addiu(ctx, A1, A1, 3);
    andi(ctx, A1, A1, 0x1FC);
    addiu(ctx, A1, A1, 8);
    lhu(ctx, A2, S0, 0xEC);
    addu(ctx, A2, A2, A1);
    sh(ctx, 0x80039814u, A2, S0, 0xEC);
    lbu(ctx, A1, S0, 0x47);
    addiu(ctx, A1, A1, 1);
    sb(ctx, 0x80039820u, A1, S0, 0x47);
    // The index is stored as a byte, so the register is cut to the same width before the
    // comparison.
    andi(ctx, A1, A1, 0xFF);
    lbu(ctx, A2, S0, 0xEA);
    // With a count of 3 at EAh, the indexes 1 and 2 return 0 to wait for more replies, and 3 goes
    // on to the size check.
    slt(ctx, A3, A1, A2);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, A3, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x80039844u);
    }
PSX_LABEL(80039844):
    PSX_BLOCK(80039844, 2);
    jal(ctx, 0x80039844u);
    move(ctx, A0, S0);
    PSX_CALL(0x800398E0u);
PSX_LABEL(8003984C):
    PSX_BLOCK(8003984C, 3);
    // Figures up to 80h pass. The area begins at offset 63h, and 63h + 80h = E3h is where the
    // stored counts begin, so larger tables would overwrite them.
    slti(ctx, V1, V0, 0x81);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039880, 0x80039858u);
    }
PSX_LABEL(80039858):
    PSX_BLOCK(80039858, 5);
    load_word(ctx, V0, kHookRecordReset);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80039864u, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(8003986C):
    PSX_BLOCK(8003986C, 5);
    // These two bytes are written after the reset hook has returned, so nothing it does to the
    // record can replace them.
    addiu(ctx, V0, ZERO, 0xFE);
    sb(ctx, 0x80039870u, V0, S0, 0x46);
    addiu(ctx, V0, ZERO, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x8003987Cu, V0, S0, 0x49);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x80039880u);
    }
PSX_LABEL(80039880):
    PSX_BLOCK(80039880, 4);
    lhu(ctx, A1, S0, 0xEC);
    lhu(ctx, A2, S0, 0xEE);
    {
        const bool t = beq(ctx, A1, A2);
        nop(ctx);
        PSX_BRANCH(t, 800398A0, 0x80039890u);
    }
PSX_LABEL(80039890):
    PSX_BLOCK(80039890, 4);
    // This pass's total becomes the reference. Index and sum both restart, since a sum carried
    // over would count the entries twice and not match.
    sh(ctx, 0x80039890u, A1, S0, 0xEE);
    sb(ctx, 0x80039894u, ZERO, S0, 0x47);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sh(ctx, 0x8003989Cu, ZERO, S0, 0xEC);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x800398A0u);
    }
PSX_LABEL(800398A0):
    PSX_BLOCK(800398A0, 8);
    addiu(ctx, V0, ZERO, 0xFF);
    sb(ctx, 0x800398A4u, V0, S0, 0x46);
    sh(ctx, 0x800398A8u, ZERO, S0, 0xEE);
    sb(ctx, 0x800398ACu, ZERO, S0, 0xEB);
    move(ctx, A0, S0);
    nop(ctx);
    jal(ctx, 0x800398B8u);
    // Offset 63h is not word-aligned. The layout rounds it up, so the first table starts at 64h.
    addiu(ctx, A1, S0, 0x63);
    PSX_CALL(0x80039918u);
PSX_LABEL(800398C0):
    PSX_BLOCK(800398C0, 3);
    // The layout's v0 is not examined. Byte 46h ends as 2 whether the layout was made or refused,
    // and the call returns 0.
    addiu(ctx, V0, ZERO, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x800398C8u, V0, S0, 0x46);
        PSX_BRANCH_OUT(t, 0x800397C8u, 0x800398B0u);
    }
}

PSX_GAME_ROUTINE(800398CC, 0x4) {
    PSX_GAME_ENTRY(800398CC) {
        PSX_RESUME_DEFAULT(800398CC);
    }
    PSX_BLOCK(800398CC, 1);
    addiu(ctx, V0, ZERO, 1);
    PSX_FALLTHROUGH_GAME(800398D0);
}

PSX_GAME_ROUTINE(800398D0, 0x10) {
    PSX_GAME_ENTRY(800398D0) {
        PSX_RESUME_DEFAULT(800398D0);
    }
    PSX_BLOCK(800398D0, 4);
    // Shared exit for the survey's paths. The frame is the one opened in 80039670, and v0 is
    // already set on arrival.
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// The size figure of the three tables (+4 for the start's alignment).
PSX_GAME_ROUTINE(800398E0, 0x38) {
    PSX_GAME_ENTRY(800398E0) {
        PSX_RESUME_DEFAULT(800398E0);
    }
    PSX_BLOCK(800398E0, 14);
    lbu(ctx, V0, A0, 0xE3);
    // The first table has two bytes per entry, rounded up to whole words: 3 entries give 4 / 2 = 2
    // words, or 8 bytes.
    addiu(ctx, V0, V0, 1);
    sra(ctx, V0, V0, 1);
    sll(ctx, V0, V0, 2);
    lbu(ctx, V1, A0, 0xE9);
    // Five bytes per entry, computed as 4n + n and rounded up to a multiple of 4: 2 entries take
    // 10 bytes and become 12.
    sll(ctx, A1, V1, 2);
    addu(ctx, V1, A1, V1);
    addiu(ctx, V1, V1, 3);
    andi(ctx, V1, V1, 0xFFC);
    addu(ctx, V0, V0, V1);
    lhu(ctx, V1, A0, 0xEC);
    // With 2 entries in each of the first two tables and a total of 16 at ECh, the figure is 4 +
    // 12 + 16 + 4 = 36. The last term is added in the delay slot of the return.
    addiu(ctx, V0, V0, 4);
    {
        const u32 t = jr(ctx, RA);
        addu(ctx, V0, V0, V1);
        PSX_JUMP_TO(t);
    }
}

// Layout (a0 = record, a1 = area): refused for area 0, tables already laid
// out, or a busy port; else phase 4, state 1, the table pass installed.
PSX_GAME_ROUTINE(80039918, 0x30) {
    PSX_GAME_ENTRY(80039918) {
        PSX_RESUME_AT(80039934);
        PSX_RESUME_AT(80039940);
        PSX_RESUME_DEFAULT(80039918);
    }
    PSX_BLOCK(80039918, 7);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8003991Cu, S0, SP, 0x10);
    sw(ctx, 0x80039920u, S1, SP, 0x14);
    sw(ctx, 0x80039924u, RA, SP, 0x18);
    move(ctx, S0, A0);
    {
        const bool t = beq(ctx, A1, ZERO);
        move(ctx, S1, A1);
        PSX_BRANCH_OUT(t, 0x80039960u, 0x80039934u);
    }
PSX_LABEL(80039934):
    PSX_BLOCK(80039934, 3);
    // The word at 4 receives the second table's address in 80039968, so a non-zero value shows
    // that a layout exists.
    lw(ctx, V0, S0, 4);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039960u, 0x80039940u);
    }
PSX_LABEL(80039940):
    PSX_BLOCK(80039940, 1);
    // Only the upper half of the hook's address is loaded here. 80039948 completes it, so v0 must
    // pass between them unchanged.
    lui(ctx, V0, hi(kHookPortCheck));
    PSX_FALLTHROUGH_GAME(80039948);
}

PSX_GAME_ROUTINE(80039948, 0x18) {
    PSX_GAME_ENTRY(80039948) {
        PSX_RESUME_AT(80039958);
        PSX_RESUME_DEFAULT(80039948);
    }
    PSX_BLOCK(80039948, 4);
    lw(ctx, V0, V0, lo(kHookPortCheck));
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80039950u, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(80039958):
    PSX_BLOCK(80039958, 2);
    {
        // The port check has to return 0 for the layout to proceed.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039960u, 0x80039968u);
    }
    PSX_FALLTHROUGH_GAME(80039968);
}

PSX_GAME_ROUTINE(80039960, 0x8) {
    PSX_GAME_ENTRY(80039960) {
        PSX_RESUME_DEFAULT(80039960);
    }
    PSX_BLOCK(80039960, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // The three refusals meet here before this code has written to the record, and return 0.
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x800399D8u, 0x80039968u);
    }
}

PSX_GAME_ROUTINE(80039968, 0x70) {
    PSX_GAME_ENTRY(80039968) {
        PSX_RESUME_DEFAULT(80039968);
    }
    PSX_BLOCK(80039968, 29);
    addiu(ctx, V0, ZERO, 4);
    sb(ctx, 0x8003996Cu, V0, S0, 0x49);
    addiu(ctx, V0, ZERO, 1);
    sb(ctx, 0x80039974u, V0, S0, 0x46);
    load_address(ctx, V0, 0x800399ECu);
    sw(ctx, 0x80039980u, V0, S0, 0x14);
    load_address(ctx, V0, 0x80039A94u);
    sw(ctx, 0x8003998Cu, V0, S0, 0x18);
    // Rounds the area's start up to a word boundary. The arithmetic shift keeps the sign bit, so
    // addresses from 80000000h up come back intact from the shift pair.
    addiu(ctx, V0, S1, 3);
    sra(ctx, V0, V0, 2);
    sll(ctx, V0, V0, 2);
    sw(ctx, 0x8003999Cu, V0, S0, 0);
    sb(ctx, 0x800399A0u, ZERO, S0, 0x47);
    lbu(ctx, V1, S0, 0xE3);
    // The table sizes follow the same arithmetic as 800398E0, and a change to one needs the other.
    // For a start at offset 64h and 2 entries in each table, the second table lies at 68h and the
    // third at 74h.
    addiu(ctx, V1, V1, 1);
    sra(ctx, V1, V1, 1);
    sll(ctx, V1, V1, 2);
    addu(ctx, V0, V0, V1);
    sw(ctx, 0x800399B8u, V0, S0, 4);
    lbu(ctx, V1, S0, 0xE9);
    sll(ctx, A0, V1, 2);
    addu(ctx, V1, A0, V1);
    addiu(ctx, V1, V1, 3);
    andi(ctx, V1, V1, 0xFFC);
    addu(ctx, V0, V0, V1);
    sw(ctx, 0x800399D4u, V0, S0, 8);
    addiu(ctx, V0, ZERO, 1);
    PSX_FALLTHROUGH_GAME(800399D8);
}

PSX_GAME_ROUTINE(800399D8, 0x14) {
    PSX_GAME_ENTRY(800399D8) {
        PSX_RESUME_DEFAULT(800399D8);
    }
    PSX_BLOCK(800399D8, 5);
    // Refused and completed layouts both leave here, with v0 as 0 or 1. The frame is 20h bytes
    // because s1 is saved as well.
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
