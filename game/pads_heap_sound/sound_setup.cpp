// The sound manager's start-up (volume scales), set-up (library reset,
// allocation table, sound address table, master volume, reverb, all 24
// voices), voice refresh and reverb work-area fill.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Turns volume arguments into scales and programs the sound library with them, as MIPS
// instructions acting on a register context. Start-up enters at 80014558 and runs on into
// 80014584, which stores the effect and CD scales and calls 80013CF8; that resets the library,
// fills the attribute records, prepares the 24 voices and, with reverb, calls 80014528. 8001404C
// applies voice volumes and reverb again from the stored setting and scale, without a reset. The
// routines share the records below 0x80090000 and the gp-relative settings, so the scales must be
// stored before either voice loop runs.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80013CF8, 0x204) {
    // Each label below has its own entry here, because a jal returns to the label after its delay
    // slot and branches land on labels. A label that is added or moved needs its entry changed
    // too.
    PSX_GAME_ENTRY(80013CF8) {
        PSX_RESUME_AT(80013D20);
        PSX_RESUME_AT(80013D28);
        PSX_RESUME_AT(80013D38);
        PSX_RESUME_AT(80013D44);
        PSX_RESUME_AT(80013D54);
        PSX_RESUME_AT(80013D6C);
        PSX_RESUME_AT(80013DA4);
        PSX_RESUME_AT(80013DAC);
        PSX_RESUME_AT(80013DC0);
        PSX_RESUME_AT(80013E08);
        PSX_RESUME_AT(80013E10);
        PSX_RESUME_AT(80013E18);
        PSX_RESUME_AT(80013E20);
        PSX_RESUME_AT(80013E28);
        PSX_RESUME_AT(80013E40);
        PSX_RESUME_AT(80013E50);
        PSX_RESUME_AT(80013E8C);
        PSX_RESUME_AT(80013E94);
        PSX_RESUME_AT(80013E98);
        PSX_RESUME_AT(80013EA0);
        PSX_RESUME_AT(80013EAC);
        PSX_RESUME_AT(80013EBC);
        PSX_RESUME_AT(80013EC4);
        PSX_RESUME_AT(80013ED8);
        PSX_RESUME_DEFAULT(80013CF8);
    }
    // Set-up (a0 = reverb flag, a1 = keep flag): library reset; unless kept, the
    // allocation table handed over and the sound address table cleared from its
    // last word down; master volumes 0x3FFF; with reverb, type 5 with its fill,
    // depth 0x7000, the work area marked and reverb on; every voice at half the
    // effect volume scale, its reverb bit as the flag says, keyed off; the CD
    // volume applied; the voice counters 5 and 0; held writes flushed.
    PSX_BLOCK(80013CF8, 10);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80013CFCu, RA, SP, 0x20);
    sw(ctx, 0x80013D00u, S3, SP, 0x1C);
    sw(ctx, 0x80013D04u, S2, SP, 0x18);
    sw(ctx, 0x80013D08u, S1, SP, 0x14);
    sw(ctx, 0x80013D0Cu, S0, SP, 0x10);
    move(ctx, S0, A0);  // reverb flag
    move(ctx, S1, A1);  // keep flag
    jal(ctx, 0x80013D18u);
    nop(ctx);
    PSX_CALL(0x80033968u);
PSX_LABEL(80013D20):
    PSX_BLOCK(80013D20, 2);
    {
    // A non-zero keep flag jumps over both the table hand-over and the clear, so sound addresses
    // already stored stay usable. With 0 every table word becomes 0, and effect requests do
    // nothing for an id until its word is filled.
    const bool t = bne(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013D54, 0x80013D28u);
    }
PSX_LABEL(80013D28):
    PSX_BLOCK(80013D28, 4);
    lui(ctx, A1, 0x8009);
    addiu(ctx, A1, A1, -0x4B68);  // the allocation table, 128 records
    jal(ctx, 0x80013D30u);
    // This is the jal's delay slot: it takes effect before the called routine starts, so an
    // argument may still be set here.
    addiu(ctx, A0, ZERO, 128);
    PSX_CALL(0x80034678u);
PSX_LABEL(80013D38):
    PSX_BLOCK(80013D38, 3);
    lui(ctx, V1, 0x8008);
    addiu(ctx, V1, V1, -0x14C);  // the sound address table's last word
    // The stop address lies one word below the table and is not written. The loop stores first and
    // then steps down, so it clears 0x400 / 4 = 256 words, from 0x8007FEB4 down to 0x8007FAB8, the
    // word the effect requests read for sound id 0.
    addiu(ctx, A0, V1, -0x400);
PSX_LABEL(80013D44):
    PSX_BLOCK(80013D44, 4);
    sw(ctx, 0x80013D44u, ZERO, V1, 0);
    addiu(ctx, V1, V1, -4);
    {
    const bool t = bne(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH(t, 80013D44, 0x80013D54u);
    }
PSX_LABEL(80013D54):
    PSX_BLOCK(80013D54, 6);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x4BE8);  // the common-attribute record
    move(ctx, A1, ZERO);
    // s3 carries the master volume across the clearing call. 0x3FFF is what the sound volume body
    // computes for setting 100 (100 x 16383 / 100), but here it is written without reading the
    // stored setting.
    addiu(ctx, S3, ZERO, 0x3FFF);
    jal(ctx, 0x80013D64u);
    // The 40 bytes end at -0x4BC0, exactly where the reverb-attribute record begins, so a longer
    // clear would run into it.
    addiu(ctx, A2, ZERO, 40);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013D6C):
    PSX_BLOCK(80013D6C, 14);
    lui(ctx, V0, 0x8009);
    // Four mask bits select the four halfwords written next: left and right master volume and
    // their two modes.
    addiu(ctx, V1, ZERO, 0xF);
    sw(ctx, 0x80013D74u, V1, V0, -0x4BE8);
    lui(ctx, V0, 0x8009);
    sh(ctx, 0x80013D7Cu, S3, V0, -0x4BE4);
    lui(ctx, V0, 0x8009);
    sh(ctx, 0x80013D84u, S3, V0, -0x4BE2);
    lui(ctx, V0, 0x8009);
    sh(ctx, 0x80013D8Cu, ZERO, V0, -0x4BE0);
    lui(ctx, V0, 0x8009);
    sh(ctx, 0x80013D94u, ZERO, V0, -0x4BDE);
    lui(ctx, A0, 0x8009);
    jal(ctx, 0x80013D9Cu);
    addiu(ctx, A0, A0, -0x4BE8);
    PSX_CALL(0x80036CD8u);
PSX_LABEL(80013DA4):
    PSX_BLOCK(80013DA4, 2);
    {
    // Without reverb the whole block is skipped and 80035278 is not called at all, whereas the
    // refresh passes it 0.
    const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013E28, 0x80013DACu);
    }
PSX_LABEL(80013DAC):
    PSX_BLOCK(80013DAC, 5);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x4BC0);  // the reverb-attribute record
    move(ctx, A1, ZERO);
    jal(ctx, 0x80013DB8u);
    addiu(ctx, A2, ZERO, 20);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013DC0):
    PSX_BLOCK(80013DC0, 18);
    lui(ctx, V0, 0x8009);
    // Five mask bits go with the five values that follow: type, left depth, right depth and two
    // words. With the mask itself they fill the 20 bytes cleared above.
    addiu(ctx, V1, ZERO, 0x1F);
    sw(ctx, 0x80013DC8u, V1, V0, -0x4BC0);
    lui(ctx, V0, 0x8009);
    // Type 5 plus the 0x100 bit that asks for the fill. The type must agree with the 5 that
    // 80014528 passes.
    addiu(ctx, V1, ZERO, 0x105);
    sw(ctx, 0x80013DD4u, V1, V0, -0x4BBC);
    lui(ctx, V0, 0x8009);
    addiu(ctx, V1, ZERO, 0x7000);
    sh(ctx, 0x80013DE0u, V1, V0, -0x4BB8);
    lui(ctx, V0, 0x8009);
    sh(ctx, 0x80013DE8u, V1, V0, -0x4BB6);
    addiu(ctx, V1, ZERO, 0x7FFF);
    sw(ctx, 0x80013DF0u, V1, V0, -0x4BB4);
    addiu(ctx, V1, ZERO, 0x3FFF);
    sw(ctx, 0x80013DF8u, V1, V0, -0x4BB0);
    // The master volume is no longer needed, so s3 now keeps the upper half of the record's
    // address across the first call, and the second call can form the same pointer.
    lui(ctx, S3, 0x8009);
    jal(ctx, 0x80013E00u);
    addiu(ctx, A0, S3, -0x4BC0);
    PSX_CALL(0x80035478u);
PSX_LABEL(80013E08):
    PSX_BLOCK(80013E08, 2);
    jal(ctx, 0x80013E08u);
    addiu(ctx, A0, S3, -0x4BC0);
    PSX_CALL(0x80035E78u);
PSX_LABEL(80013E10):
    PSX_BLOCK(80013E10, 2);
    jal(ctx, 0x80013E10u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x80035E28u);
PSX_LABEL(80013E18):
    PSX_BLOCK(80013E18, 2);
    jal(ctx, 0x80013E18u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x80035278u);
PSX_LABEL(80013E20):
    PSX_BLOCK(80013E20, 2);
    jal(ctx, 0x80013E20u);
    nop(ctx);
    PSX_CALL(0x80014528u);
PSX_LABEL(80013E28):
    PSX_BLOCK(80013E28, 6);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x4BA8);  // the voice-attribute record
    move(ctx, A1, ZERO);
    nop(ctx);
    jal(ctx, 0x80013E38u);
    // The 64 bytes reach up to -0x4B68, the start of the allocation table, so a longer clear would
    // damage the table handed over above.
    addiu(ctx, A2, ZERO, 64);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013E40):
    // s2 = voice, s1 = its bit.
    PSX_BLOCK(80013E40, 4);
    // s1 held the keep flag until its only test near the top; from here on it is the voice bit.
    addiu(ctx, S1, ZERO, 1);
    move(ctx, S2, ZERO);
    nop(ctx);
    nop(ctx);
PSX_LABEL(80013E50):
    PSX_BLOCK(80013E50, 15);
    // The upper half is loaded again each round because v0 is not preserved across the calls in
    // the loop.
    lui(ctx, V0, 0x8009);
    sw(ctx, 0x80013E54u, S1, V0, -0x4BA8);
    addiu(ctx, V1, ZERO, 0xF);
    sw(ctx, 0x80013E5Cu, V1, V0, -0x4BA4);
    lh(ctx, V1, GP, 0x16C);
    nop(ctx);
    // Adding the sign bit before the shift makes the halving round toward zero: 10922 gives 5461,
    // and -3 gives (-3 + 1) >> 1 = -1 where a bare shift would give -2.
    srl(ctx, A0, V1, 31);
    addu(ctx, V1, V1, A0);
    sra(ctx, V1, V1, 1);  // effect volume scale / 2
    sh(ctx, 0x80013E74u, V1, V0, -0x4BA0);
    sh(ctx, 0x80013E78u, V1, V0, -0x4B9E);
    sh(ctx, 0x80013E7Cu, ZERO, V0, -0x4B9C);
    sh(ctx, 0x80013E80u, ZERO, V0, -0x4B9A);
    jal(ctx, 0x80013E84u);
    addiu(ctx, A0, V0, -0x4BA8);
    PSX_CALL(0x800364B8u);
PSX_LABEL(80013E8C):
    PSX_BLOCK(80013E8C, 2);
    {
    const bool t = beq(ctx, S0, ZERO);
        // The delay slot runs on both paths, so a0 is 0 unless the next block replaces it. Any
        // non-zero flag therefore reaches the call as exactly 1.
        move(ctx, A0, ZERO);
        PSX_BRANCH(t, 80013E98, 0x80013E94u);
    }
PSX_LABEL(80013E94):
    PSX_BLOCK(80013E94, 1);
    addiu(ctx, A0, ZERO, 1);
PSX_LABEL(80013E98):
    PSX_BLOCK(80013E98, 2);
    jal(ctx, 0x80013E98u);
    move(ctx, A1, S1);
    PSX_CALL(0x80035EF8u);
PSX_LABEL(80013EA0):
    PSX_BLOCK(80013EA0, 3);
    // 0 asks for key off; the effect requests call the same routine with 1 to key their voice on.
    move(ctx, A0, ZERO);
    jal(ctx, 0x80013EA4u);
    move(ctx, A1, S1);
    PSX_CALL(0x80036108u);
PSX_LABEL(80013EAC):
    PSX_BLOCK(80013EAC, 4);
    addiu(ctx, S2, S2, 1);
    slti(ctx, V0, S2, 24);
    {
    const bool t = bne(ctx, V0, ZERO);
        // The shift also runs on the last round: voice 23 uses 0x800000, and s1 leaves the loop as
        // 0x1000000, which is not used.
        sll(ctx, S1, S1, 1);
        PSX_BRANCH(t, 80013E50, 0x80013EBCu);
    }
PSX_LABEL(80013EBC):
    PSX_BLOCK(80013EBC, 2);
    // This reads the CD scale at gp+0x172 and the CD setting at gp+0x134, so both must hold their
    // values before the set-up is called.
    jal(ctx, 0x80013EBCu);
    nop(ctx);
    PSX_CALL(0x80013EFCu);
PSX_LABEL(80013EC4):
    PSX_BLOCK(80013EC4, 5);
    // The effect requests add 1 before using a counter, so the first automatic picks after this
    // are voice 6 and low voice 1; voices 5 and 0 come up after the wrap.
    addiu(ctx, V0, ZERO, 5);
    sw(ctx, 0x80013EC8u, V0, GP, 0x108);
    sw(ctx, 0x80013ECCu, ZERO, GP, 0x11C);
    jal(ctx, 0x80013ED0u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(80013ED8):
    PSX_BLOCK(80013ED8, 9);
    lw(ctx, RA, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Leaves the sound address table, the master and CD volumes and the voice counters as they are, so
// it can be used while sounds are loaded.
PSX_GAME_ROUTINE(8001404C, 0x164) {
    PSX_GAME_ENTRY(8001404C) {
        PSX_RESUME_AT(80014080);
        PSX_RESUME_AT(80014088);
        PSX_RESUME_AT(800140DC);
        PSX_RESUME_AT(800140E4);
        PSX_RESUME_AT(800140E8);
        PSX_RESUME_AT(800140F0);
        PSX_RESUME_AT(80014100);
        PSX_RESUME_AT(80014108);
        PSX_RESUME_AT(8001411C);
        PSX_RESUME_AT(80014164);
        PSX_RESUME_AT(8001416C);
        PSX_RESUME_AT(80014174);
        PSX_RESUME_AT(8001417C);
        PSX_RESUME_AT(80014180);
        PSX_RESUME_AT(80014188);
        PSX_RESUME_AT(80014190);
        PSX_RESUME_DEFAULT(8001404C);
    }
    // Voice refresh (a0 = reverb flag): every voice at the effect volume setting
    // x scale / 150 and its reverb bit as the flag says (not keyed off); with
    // reverb, type 5 with its fill, depth 0x7000, the work area marked and reverb
    // on, else reverb off alone; held writes flushed.
    PSX_BLOCK(8001404C, 13);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80014050u, RA, SP, 0x20);
    sw(ctx, 0x80014054u, S3, SP, 0x1C);
    sw(ctx, 0x80014058u, S2, SP, 0x18);
    sw(ctx, 0x8001405Cu, S1, SP, 0x14);
    sw(ctx, 0x80014060u, S0, SP, 0x10);
    move(ctx, S0, A0);  // reverb flag
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x4BA8);  // the voice-attribute record
    move(ctx, A1, ZERO);
    // s3 holds the upper half of the record addresses for the whole loop, since it survives the
    // calls.
    lui(ctx, S3, 0x8009);
    jal(ctx, 0x80014078u);
    addiu(ctx, A2, ZERO, 64);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80014080):
    PSX_BLOCK(80014080, 2);
    move(ctx, S2, ZERO);  // voice
    nop(ctx);
PSX_LABEL(80014088):
    PSX_BLOCK(80014088, 21);
    lh(ctx, V0, GP, 0xB6);
    lh(ctx, V1, GP, 0x16C);
    addiu(ctx, A0, ZERO, 1);
    mult(ctx, V0, V1);
    sllv(ctx, S1, A0, S2);  // its bit
    sw(ctx, 0x8001409Cu, S1, S3, -0x4BA8);
    // Only the two volumes are selected, unlike the set-up's 0xF, so the volume modes are not part
    // of this request.
    addiu(ctx, A0, ZERO, 3);
    sw(ctx, 0x800140A4u, A0, S3, -0x4BA4);
    // The product must be taken from LO before the next mult overwrites HI and LO.
    mflo(ctx, V0);
    lui(ctx, V1, 0x1B4E);
    // Division by 150 through a multiply: the high word shifted right by 4, minus the sign word,
    // rounds toward zero. Setting 100 with scale 10922 gives 1092200 / 150 = 7281.
    ori(ctx, V1, V1, 0x81B5);
    mult(ctx, V0, V1);
    sra(ctx, V0, V0, 31);
    mfhi(ctx, V1);
    sra(ctx, V1, V1, 4);
    subu(ctx, V1, V1, V0);  // setting x scale / 150
    sh(ctx, 0x800140C8u, V1, S3, -0x4BA0);
    sh(ctx, 0x800140CCu, V1, S3, -0x4B9E);
    addiu(ctx, A0, S3, -0x4BA8);
    jal(ctx, 0x800140D4u);
    nop(ctx);
    PSX_CALL(0x800364B8u);
PSX_LABEL(800140DC):
    PSX_BLOCK(800140DC, 2);
    {
    const bool t = beq(ctx, S0, ZERO);
        move(ctx, A0, ZERO);
        PSX_BRANCH(t, 800140E8, 0x800140E4u);
    }
PSX_LABEL(800140E4):
    PSX_BLOCK(800140E4, 1);
    addiu(ctx, A0, ZERO, 1);
PSX_LABEL(800140E8):
    PSX_BLOCK(800140E8, 2);
    jal(ctx, 0x800140E8u);
    move(ctx, A1, S1);
    PSX_CALL(0x80035EF8u);
PSX_LABEL(800140F0):
    PSX_BLOCK(800140F0, 4);
    addiu(ctx, S2, S2, 1);
    slti(ctx, V0, S2, 24);
    {
    const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014088, 0x80014100u);
    }
PSX_LABEL(80014100):
    PSX_BLOCK(80014100, 2);
    {
    // The flag is tested a second time after the loop, which relies on s0 surviving all the voice
    // calls.
    const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001417C, 0x80014108u);
    }
PSX_LABEL(80014108):
    PSX_BLOCK(80014108, 5);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x4BC0);  // the reverb-attribute record
    move(ctx, A1, ZERO);
    jal(ctx, 0x80014114u);
    addiu(ctx, A2, ZERO, 20);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(8001411C):
    PSX_BLOCK(8001411C, 18);
    lui(ctx, V0, 0x8009);
    addiu(ctx, V1, ZERO, 0x1F);
    sw(ctx, 0x80014124u, V1, V0, -0x4BC0);
    lui(ctx, V0, 0x8009);
    addiu(ctx, V1, ZERO, 0x105);
    sw(ctx, 0x80014130u, V1, V0, -0x4BBC);
    lui(ctx, V0, 0x8009);
    addiu(ctx, V1, ZERO, 0x7000);
    sh(ctx, 0x8001413Cu, V1, V0, -0x4BB8);
    lui(ctx, V0, 0x8009);
    sh(ctx, 0x80014144u, V1, V0, -0x4BB6);
    addiu(ctx, V1, ZERO, 0x7FFF);
    sw(ctx, 0x8001414Cu, V1, V0, -0x4BB4);
    addiu(ctx, V1, ZERO, 0x3FFF);
    sw(ctx, 0x80014154u, V1, V0, -0x4BB0);
    lui(ctx, S3, 0x8009);
    jal(ctx, 0x8001415Cu);
    addiu(ctx, A0, S3, -0x4BC0);
    PSX_CALL(0x80035478u);
PSX_LABEL(80014164):
    PSX_BLOCK(80014164, 2);
    jal(ctx, 0x80014164u);
    addiu(ctx, A0, S3, -0x4BC0);
    PSX_CALL(0x80035E78u);
PSX_LABEL(8001416C):
    PSX_BLOCK(8001416C, 2);
    jal(ctx, 0x8001416Cu);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x80035E28u);
PSX_LABEL(80014174):
    PSX_BLOCK(80014174, 2);
    j(ctx);
    // Runs in the jump's delay slot, so a0 is 1 when the shared call at 80014180 is reached; the
    // jump passes over the line that sets it to 0 for the other path.
    addiu(ctx, A0, ZERO, 1);
    PSX_GOTO(80014180);
PSX_LABEL(8001417C):
    PSX_BLOCK(8001417C, 1);
    move(ctx, A0, ZERO);
PSX_LABEL(80014180):
    PSX_BLOCK(80014180, 2);
    jal(ctx, 0x80014180u);
    nop(ctx);
    PSX_CALL(0x80035278u);
PSX_LABEL(80014188):
    PSX_BLOCK(80014188, 2);
    jal(ctx, 0x80014188u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(80014190):
    PSX_BLOCK(80014190, 8);
    lw(ctx, RA, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// The fill stands between two flushes, so writes held from before go out first and those it leaves
// held go out before the return.
PSX_GAME_ROUTINE(80014528, 0x30) {
    PSX_GAME_ENTRY(80014528) {
        PSX_RESUME_AT(80014538);
        PSX_RESUME_AT(80014540);
        PSX_RESUME_AT(80014548);
        PSX_RESUME_DEFAULT(80014528);
    }
    // Reverb work-area fill: held writes flushed, type 5's area filled, flushed.
    PSX_BLOCK(80014528, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8001452Cu, RA, SP, 0x10);
    jal(ctx, 0x80014530u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(80014538):
    PSX_BLOCK(80014538, 2);
    jal(ctx, 0x80014538u);
    addiu(ctx, A0, ZERO, 5);
    PSX_CALL(0x80035F58u);
PSX_LABEL(80014540):
    PSX_BLOCK(80014540, 2);
    jal(ctx, 0x80014540u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80034D28u);
PSX_LABEL(80014548):
    PSX_BLOCK(80014548, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Opens no stack frame and makes no call: v1, t0 and t2 pass on to 80014584 with the work half
// done, and a2 and a3 must also arrive there untouched.
PSX_GAME_ROUTINE(80014558, 0x2C) {
    PSX_GAME_ENTRY(80014558) {
        PSX_RESUME_DEFAULT(80014558);
    }
    // Start-up (a0 = effect volume argument, a1 = CD volume argument, a2 = keep
    // flag, a3 = reverb flag): sound volume setting 100; the two products begun,
    // the division by 150 started; on into the rest.
    PSX_BLOCK(80014558, 11);
    sll(ctx, V0, A0, 14);
    // Shifting by 14 gives a0 x 16384, and taking a0 away once leaves x 16383: 100 becomes
    // 1638300.
    subu(ctx, V0, V0, A0);  // a0 x 16383
    lui(ctx, V1, 0x1B4E);
    ori(ctx, V1, V1, 0x81B5);
    mult(ctx, V0, V1);
    sll(ctx, T0, A1, 14);
    subu(ctx, T0, T0, A1);  // a1 x 16383
    addiu(ctx, T1, ZERO, 100);
    sh(ctx, 0x80014578u, T1, GP, 0x124);
    sra(ctx, T2, V0, 31);
    // HI has to be read here because the next part starts its own mult for the CD scale.
    mfhi(ctx, V1);
    PSX_FALLTHROUGH_GAME(80014584);
}

PSX_GAME_ROUTINE(80014584, 0x50) {
    PSX_GAME_ENTRY(80014584) {
        PSX_RESUME_AT(800145C4);
        PSX_RESUME_DEFAULT(80014584);
    }
    // Rest of the start-up: effect volume scale = a0 x 16383 / 150, CD volume
    // scale = a1 x 16383 / 100, then the set-up with the reverb and keep flags.
    PSX_BLOCK(80014584, 16);
    sra(ctx, V1, V1, 4);
    subu(ctx, V1, V1, T2);
    // An argument of 100 gives 1638300 / 150 = 10922. The halfword is read back signed, so
    // arguments up to 300 (32766) keep their value and 301 (32875) does not.
    sh(ctx, 0x8001458Cu, V1, GP, 0x16C);
    lui(ctx, V0, 0x51EB);
    // This constant with a shift of 5 after the high word divides by 100, again rounding toward
    // zero once the sign word is subtracted.
    ori(ctx, V0, V0, 0x851F);
    mult(ctx, T0, V0);
    sra(ctx, T2, T0, 31);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 5);
    subu(ctx, V0, V0, T2);
    // An argument of 100 gives 16383, which the CD volume body shifts right by 7 to 127, so full
    // volume fits its attenuation byte. The store must come before the call below, which applies
    // the CD volume.
    sh(ctx, 0x800145ACu, V0, GP, 0x172);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800145B4u, RA, SP, 0x10);
    // The flags change places: the set-up takes reverb first and keep second, while the start-up
    // received keep in a2 and reverb in a3.
    move(ctx, A0, A3);
    jal(ctx, 0x800145BCu);
    move(ctx, A1, A2);
    PSX_CALL(0x80013CF8u);
PSX_LABEL(800145C4):
    PSX_BLOCK(800145C4, 4);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
