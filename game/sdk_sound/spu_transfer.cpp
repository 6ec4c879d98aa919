// SPU RAM transfers over DMA channel 4: the transfer control commands (set
// address, prepare read or write, start), the RAM write and reads, the
// completion routine the DMA interrupt calls, and the register write by
// halfword index.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

// Moves blocks between main RAM and SPU RAM by programming the SPU registers and DMA channel 4,
// one call per MIPS instruction on a shared ctx. A transfer runs as command 2 to set the address,
// command 1 or 0 to choose the direction, then command 3 to start the channel; 8003432C and
// 800343B0 issue that sequence, while 80034004 drives the registers itself. The commands hand over
// through kTransferAddr and kDirection in memory, so their order matters. Starting does not wait
// for the end: 80033F48 later turns the transfer mode off and reports completion. Routines that
// fall through into each other share live registers and one stack frame.
PSX_CPS_UNIT_GAME

// Transfer control, a0 = command, a1/a2 = its arguments (read back from the
// caller's argument home words); v0 = 0, or -2 when a wait runs out.
PSX_GAME_ROUTINE(800340AC, 0x10) {
    PSX_GAME_ENTRY(800340AC) { PSX_RESUME_DEFAULT(800340AC); }
    PSX_BLOCK(800340AC, 4);
    // These four words are the space the MIPS calling convention reserves in the caller's frame
    // for a0 to a3. Command 3 depends on them: it reuses A2 as a counter and makes a call before
    // it needs the address and size, so it fetches both from here.
    sw(ctx, 0x800340ACu, A0, SP, 0);                // 800340AC
    sw(ctx, 0x800340B0u, A1, SP, 4);                // 800340B0
    sw(ctx, 0x800340B4u, A2, SP, 8);                // 800340B4
    sw(ctx, 0x800340B8u, A3, SP, 12);               // 800340B8
    PSX_FALLTHROUGH_GAME(800340BC);
}

// Frame, command dispatch, command 2 and command 1 up to its first comparison.
PSX_GAME_ROUTINE(800340BC, 0xA4) {
    // Each label in the body has its own PSX_RESUME_AT line here, and the number in each PSX_BLOCK
    // equals the count of instruction calls up to the next label or exit. Adding or moving a label
    // or an instruction means keeping both in step.
    PSX_GAME_ENTRY(800340BC) {
        PSX_RESUME_AT(800340DC);
        PSX_RESUME_AT(800340E4);
        PSX_RESUME_AT(800340EC);
        PSX_RESUME_AT(800340F4);
        PSX_RESUME_AT(80034100);
        PSX_RESUME_AT(8003410C);
        PSX_RESUME_AT(80034140);
        PSX_RESUME_DEFAULT(800340BC);
    }
    PSX_BLOCK(800340BC, 8);
    // The frame takes 0x18 bytes, so the caller's home words move from SP + 0 to SP + 0x18. That
    // is why S0 becomes SP + 0x1C, the word holding a1, and why S0 + 4 is the word holding a2.
    addiu(ctx, SP, SP, -0x18);                      // 800340BC
    sw(ctx, 0x800340C0u, S0, SP, 0x10);             // 800340C0
    sw(ctx, 0x800340C4u, RA, SP, 0x14);             // 800340C4
    sw(ctx, 0x800340C8u, A0, SP, 0x18);             // 800340C8
    addiu(ctx, S0, SP, 0x1C);                       // 800340CC the first argument's home word
    addiu(ctx, V0, ZERO, 1);                        // 800340D0
    {
        // The condition goes into t before the delay-slot instruction runs, and the jump is made
        // after it. The order is essential here because slti overwrites V0, which the comparison
        // reads. The branches below follow the same pattern.
        const bool t = beq(ctx, A0, V0);            // 800340D4 command 1
        slti(ctx, V0, A0, 2);                       // 800340D8
        PSX_BRANCH(t, 80034140, 0x800340DCu);
    }
PSX_LABEL(800340DC):
    PSX_BLOCK(800340DC, 2);
    {
        // V0 is 1 when the signed command number is below 2. Command 1 has already left, so a
        // nonzero V0 means 0 or a negative number such as -1, which the next test separates.
        const bool t = beq(ctx, V0, ZERO);          // 800340DC 2 and above
        nop(ctx);                                   // 800340E0
        PSX_BRANCH(t, 800340F4, 0x800340E4u);
    }
PSX_LABEL(800340E4):
    PSX_BLOCK(800340E4, 2);
    {
        // The delay slot clears V0 whether or not the branch is taken, so a negative command
        // leaves through the epilogue with result 0, the same as success.
        const bool t = beq(ctx, A0, ZERO);          // 800340E4 command 0
        move(ctx, V0, ZERO);                        // 800340E8
        PSX_BRANCH_OUT(t, 0x800341A4u, 0x800340ECu);
    }
PSX_LABEL(800340EC):
    PSX_BLOCK(800340EC, 2);
    j(ctx);                                         // 800340EC negative: nothing
    nop(ctx);                                       // 800340F0
    PSX_JUMP_TO(0x8003431Cu);
PSX_LABEL(800340F4):
    PSX_BLOCK(800340F4, 3);
    addiu(ctx, V0, ZERO, 3);                        // 800340F4
    {
        // V0 holds 3 for the comparison and is cleared only afterwards. Commands above 3 therefore
        // also return 0, and -2 from an expired wait is the only other result.
        const bool t = beq(ctx, A0, V0);            // 800340F8 command 3
        move(ctx, V0, ZERO);                        // 800340FC
        PSX_BRANCH_OUT(t, 0x8003420Cu, 0x80034100u);
    }
PSX_LABEL(80034100):
    PSX_BLOCK(80034100, 3);
    addiu(ctx, V1, ZERO, 2);                        // 80034100
    {
        const bool t = bne(ctx, A0, V1);            // 80034104 above 3: nothing
        nop(ctx);                                   // 80034108
        PSX_BRANCH_OUT(t, 0x8003431Cu, 0x8003410Cu);
    }
PSX_LABEL(8003410C):
    PSX_BLOCK(8003410C, 13);
    // The byte address is shifted down to the register's unit and kept twice, in kTransferAddr and
    // in SPU register 0x1A6. With a shift of 3, 0x1010 becomes 0x202, and so does 0x1015, because
    // the low bits are dropped. Both copies have to agree: commands 1 and 0 wait until the
    // register reads back the stored value.
    lw(ctx, V1, S0, 0);                             // 8003410C command 2: SPU RAM byte address
    lui(ctx, V0, hi(kAddrShift));                   // 80034110
    lw(ctx, V0, V0, lo(kAddrShift));                // 80034114
    // On this processor a loaded register cannot be used by the very next instruction, so a nop or
    // an unrelated instruction separates a load from its first use.
    nop(ctx);                                       // 80034118
    srlv(ctx, V1, V1, V0);                          // 8003411C
    lui(ctx, AT, hi(kTransferAddr));                // 80034120
    sh(ctx, 0x80034124u, V1, AT, lo(kTransferAddr));  // 80034124
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80034128
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 8003412C
    nop(ctx);                                       // 80034130
    sh(ctx, 0x80034134u, V1, V0, 0x1A6);            // 80034134
    j(ctx);                                         // 80034138
    move(ctx, V0, ZERO);                            // 8003413C
    PSX_JUMP_TO(0x8003431Cu);
PSX_LABEL(80034140):
    PSX_BLOCK(80034140, 8);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80034140 command 1: prepare a write
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80034144
    // T0 supplies the upper address half for kTransferAddr and again for kDirection below. The two
    // variables must stay reachable from one hi value, or the direction store would land at a
    // wrong address.
    lui(ctx, T0, hi(kTransferAddr));                // 80034148
    lhu(ctx, A1, T0, lo(kTransferAddr));            // 8003414C
    lhu(ctx, V0, V1, 0x1A6);                        // 80034150
    addiu(ctx, A2, ZERO, 1);                        // 80034154 reads so far
    {
        const bool t = beq(ctx, V0, A1);            // 80034158 the address echoed
        // As a delay-slot store this happens whatever the comparison says, so the direction is 0
        // even when the wait later expires. Command 3 and the completion routine both decide by
        // this word.
        sw(ctx, 0x8003415Cu, ZERO, T0, lo(kDirection));  // 8003415C direction: write
        PSX_BRANCH_OUT(t, 0x8003417Cu, 0x80034160u);
    }
    PSX_FALLTHROUGH_GAME(80034160);
}

// Command 1 wait: bound test and re-read.
PSX_GAME_ROUTINE(80034160, 0x10) {
    // V1 (SPU base), A1 (expected address) and A2 (reads made) arrive live from the routine before
    // and are not reloaded, so nothing on the way in may change them.
    PSX_GAME_ENTRY(80034160) {
        PSX_RESUME_AT(8003416C);
        PSX_RESUME_DEFAULT(80034160);
    }
    PSX_BLOCK(80034160, 3);
    // The bound is tested before each further read. A2 starts at 1 for the read already made and
    // the loop gives up when it reaches 0xF01, so the register is read at most 3841 times: once up
    // front and 3840 times here.
    slti(ctx, AT, A2, 0xF01);                       // 80034160
    {
        const bool t = beq(ctx, AT, ZERO);          // 80034164
        // The -2 is loaded on both paths. If the loop goes on, the next register read overwrites
        // V0, so the value reaches the caller only when the bound is hit.
        addiu(ctx, V0, ZERO, -2);                   // 80034168
        PSX_BRANCH_OUT(t, 0x8003431Cu, 0x8003416Cu);
    }
PSX_LABEL(8003416C):
    PSX_BLOCK(8003416C, 1);
    lhu(ctx, V0, V1, 0x1A6);                        // 8003416C
    PSX_FALLTHROUGH_GAME(80034170);
}

// Command 1 wait: comparison and count.
PSX_GAME_ROUTINE(80034170, 0xC) {
    PSX_GAME_ENTRY(80034170) { PSX_RESUME_DEFAULT(80034170); }
    PSX_BLOCK(80034170, 3);
    // Counting right after the read keeps A2 equal to the number of reads made. A match on the
    // last permitted read still leaves the loop as a success, because the value is compared before
    // the bound is tested again.
    addiu(ctx, A2, A2, 1);                          // 80034170
    {
        const bool t = bne(ctx, V0, A1);            // 80034174
        nop(ctx);                                   // 80034178
        PSX_BRANCH_OUT(t, 0x80034160u, 0x8003417Cu);
    }
    PSX_FALLTHROUGH_GAME(8003417C);
}

// Command 1 end: transfer mode 0x20 (DMA write), v0 = 0.
PSX_GAME_ROUTINE(8003417C, 0x28) {
    PSX_GAME_ENTRY(8003417C) { PSX_RESUME_DEFAULT(8003417C); }
    PSX_BLOCK(8003417C, 10);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 8003417C
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80034180
    nop(ctx);                                       // 80034184
    lhu(ctx, V0, V1, 0x1AA);                        // 80034188
    nop(ctx);                                       // 8003418C
    // Bits 4 and 5 of the SPU control register select the transfer mode, and 0xFFCF clears just
    // those two. Without the mask an earlier mode 0x30 would survive the OR and remain a DMA read.
    // For example, 0xC030 becomes 0xC000 and then 0xC020, with the other control bits kept.
    andi(ctx, V0, V0, 0xFFCF);                      // 80034190
    ori(ctx, V0, V0, 0x20);                         // 80034194
    sh(ctx, 0x80034198u, V0, V1, 0x1AA);            // 80034198
    j(ctx);                                         // 8003419C
    move(ctx, V0, ZERO);                            // 800341A0
    PSX_JUMP_TO(0x8003431Cu);
}

// Command 0: direction read, address-echo wait, transfer mode | 0x30.
PSX_GAME_ROUTINE(800341A4, 0x5C) {
    PSX_GAME_ENTRY(800341A4) {
        PSX_RESUME_AT(800341C4);
        PSX_RESUME_AT(800341CC);
        PSX_RESUME_AT(800341D4);
        PSX_RESUME_AT(800341E0);
        PSX_RESUME_DEFAULT(800341A4);
    }
    PSX_BLOCK(800341A4, 8);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 800341A4
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 800341A8
    lui(ctx, T0, hi(kTransferAddr));                // 800341AC
    lhu(ctx, A1, T0, lo(kTransferAddr));            // 800341B0
    addiu(ctx, V0, ZERO, 1);                        // 800341B4
    // The 1 is stored before the address has been checked, like the 0 in command 1. It later makes
    // command 3 expect mode 0x30 and run the channel towards main RAM, and it makes the completion
    // routine skip its delay.
    sw(ctx, 0x800341B8u, V0, T0, lo(kDirection));   // 800341B8 direction: read
    lhu(ctx, V0, V1, 0x1A6);                        // 800341BC
    addiu(ctx, A2, ZERO, 1);                        // 800341C0
PSX_LABEL(800341C4):
    PSX_BLOCK(800341C4, 2);
    {
        // The match is tested first, while AT carries the bound result into the next block. A
        // match on read number 3841 therefore still succeeds, although AT is already 0 by then.
        const bool t = beq(ctx, V0, A1);            // 800341C4
        slti(ctx, AT, A2, 0xF01);                   // 800341C8
        PSX_BRANCH(t, 800341E0, 0x800341CCu);
    }
PSX_LABEL(800341CC):
    PSX_BLOCK(800341CC, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 800341CC
        addiu(ctx, V0, ZERO, -2);                   // 800341D0
        PSX_BRANCH_OUT(t, 0x8003431Cu, 0x800341D4u);
    }
PSX_LABEL(800341D4):
    PSX_BLOCK(800341D4, 3);
    // V1 and A1 stay unchanged around this loop; only the register value and the count are renewed
    // before control returns to the comparison.
    lhu(ctx, V0, V1, 0x1A6);                        // 800341D4
    j(ctx);                                         // 800341D8
    addiu(ctx, A2, A2, 1);                          // 800341DC
    PSX_GOTO(800341C4);
PSX_LABEL(800341E0):
    PSX_BLOCK(800341E0, 8);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 800341E0
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 800341E4
    nop(ctx);                                       // 800341E8
    lhu(ctx, V0, V1, 0x1AA);                        // 800341EC
    nop(ctx);                                       // 800341F0
    // No mask is needed here, unlike in command 1: 0x30 sets both mode bits, so their former
    // values do not matter.
    ori(ctx, V0, V0, 0x30);                         // 800341F4
    nop(ctx);                                       // 800341F8
    nop(ctx);                                       // 800341FC
    PSX_FALLTHROUGH_GAME(80034200);
}

// Command 0 end: the mode stored, v0 = 0.
PSX_GAME_ROUTINE(80034200, 0xC) {
    // V0 carries the new control value and V1 the SPU base from the preceding routine. The store
    // has to come before V0 is cleared, since the same register then becomes the result.
    PSX_GAME_ENTRY(80034200) { PSX_RESUME_DEFAULT(80034200); }
    PSX_BLOCK(80034200, 3);
    sh(ctx, 0x80034200u, V0, V1, 0x1AA);            // 80034200
    j(ctx);                                         // 80034204
    move(ctx, V0, ZERO);                            // 80034208
    PSX_JUMP_TO(0x8003431Cu);
}

// Command 3: the expected mode, 0x30 after a prepared read, else 0x20.
PSX_GAME_ROUTINE(8003420C, 0x4) {
    PSX_GAME_ENTRY(8003420C) { PSX_RESUME_DEFAULT(8003420C); }
    PSX_BLOCK(8003420C, 1);
    // V0 holds just the upper half of the address at this point; the next routine completes it
    // with lo(kDirection) and loads the word.
    lui(ctx, V0, hi(kDirection));                   // 8003420C
    PSX_FALLTHROUGH_GAME(80034210);
}

PSX_GAME_ROUTINE(80034210, 0x10) {
    PSX_GAME_ENTRY(80034210) { PSX_RESUME_DEFAULT(80034210); }
    PSX_BLOCK(80034210, 4);
    lw(ctx, V1, V0, lo(kDirection));                // 80034210
    addiu(ctx, V0, ZERO, 1);                        // 80034214
    {
        const bool t = bne(ctx, V1, V0);            // 80034218
        // A3 receives 0x20 on both paths. When the direction is 1 the branch falls through and the
        // next routine replaces it with 0x30, so a direction other than 1 counts as a write.
        addiu(ctx, A3, ZERO, 0x20);                 // 8003421C
        PSX_BRANCH_OUT(t, 0x80034224u, 0x80034220u);
    }
    PSX_FALLTHROUGH_GAME(80034220);
}

PSX_GAME_ROUTINE(80034220, 0x4) {
    PSX_GAME_ENTRY(80034220) { PSX_RESUME_DEFAULT(80034220); }
    PSX_BLOCK(80034220, 1);
    addiu(ctx, A3, ZERO, 0x30);                     // 80034220
    PSX_FALLTHROUGH_GAME(80034224);
}

// Command 3: mode wait, bus configuration, DMA channel 4 programmed and
// started (channel control last); v0 = 0.
PSX_GAME_ROUTINE(80034224, 0xF8) {
    PSX_GAME_ENTRY(80034224) {
        PSX_RESUME_AT(80034238);
        PSX_RESUME_AT(80034244);
        PSX_RESUME_AT(8003424C);
        PSX_RESUME_AT(80034258);
        PSX_RESUME_AT(8003426C);
        PSX_RESUME_AT(80034274);
        PSX_RESUME_AT(8003427C);
        PSX_RESUME_AT(80034284);
        PSX_RESUME_AT(800342AC);
        PSX_RESUME_AT(800342B0);
        PSX_RESUME_AT(800342F4);
        PSX_RESUME_AT(800342FC);
        PSX_RESUME_AT(80034300);
        PSX_RESUME_DEFAULT(80034224);
    }
    PSX_BLOCK(80034224, 5);
    // Commands 1 and 0 store the mode without checking that it took effect; the check is made
    // here, before the DMA is set up. A2 is taken over as the read counter, so the byte count
    // passed in it survives only in its home word.
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80034224
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80034228
    addiu(ctx, A2, ZERO, 1);                        // 8003422C reads so far
    lhu(ctx, V0, V1, 0x1AA);                        // 80034230
    nop(ctx);                                       // 80034234
PSX_LABEL(80034238):
    PSX_BLOCK(80034238, 3);
    // Masking leaves the two mode bits, so the rest of the control register cannot upset the
    // comparison. A value of 0xC0A0 gives 0x20 and matches a prepared write, while a prepared read
    // needs both bits set.
    andi(ctx, V0, V0, 0x30);                        // 80034238
    {
        const bool t = beq(ctx, V0, A3);            // 8003423C the mode is set
        slti(ctx, AT, A2, 0xF01);                   // 80034240
        PSX_BRANCH(t, 80034258, 0x80034244u);
    }
PSX_LABEL(80034244):
    PSX_BLOCK(80034244, 2);
    {
        // When 3841 reads have brought no match, control leaves before a channel register is
        // touched, so a command that returns -2 has started no DMA.
        const bool t = beq(ctx, AT, ZERO);          // 80034244
        addiu(ctx, V0, ZERO, -2);                   // 80034248
        PSX_BRANCH_OUT(t, 0x8003431Cu, 0x8003424Cu);
    }
PSX_LABEL(8003424C):
    PSX_BLOCK(8003424C, 3);
    lhu(ctx, V0, V1, 0x1AA);                        // 8003424C
    j(ctx);                                         // 80034250
    addiu(ctx, A2, A2, 1);                          // 80034254
    PSX_GOTO(80034238);
PSX_LABEL(80034258):
    PSX_BLOCK(80034258, 5);
    // The direction is loaded from memory again to pick the bus routine. Either call comes before
    // the channel registers are written, so it has finished by the time the DMA starts.
    lui(ctx, V0, hi(kDirection));                   // 80034258
    lw(ctx, V1, V0, lo(kDirection));                // 8003425C
    addiu(ctx, V0, ZERO, 1);                        // 80034260
    {
        const bool t = bne(ctx, V1, V0);            // 80034264
        nop(ctx);                                   // 80034268
        PSX_BRANCH(t, 8003427C, 0x8003426Cu);
    }
PSX_LABEL(8003426C):
    PSX_BLOCK(8003426C, 2);
    jal(ctx, 0x8003426Cu);                          // 8003426C a read
    nop(ctx);                                       // 80034270
    PSX_CALL(kBusRead);
PSX_LABEL(80034274):
    PSX_BLOCK(80034274, 2);
    j(ctx);                                         // 80034274
    nop(ctx);                                       // 80034278
    PSX_GOTO(80034284);
PSX_LABEL(8003427C):
    PSX_BLOCK(8003427C, 2);
    jal(ctx, 0x8003427Cu);                          // 8003427C a write
    nop(ctx);                                       // 80034280
    PSX_CALL(kBusWrite);
PSX_LABEL(80034284):
    PSX_BLOCK(80034284, 10);
    lw(ctx, V0, S0, 0);                             // 80034284 main-RAM address
    // AT keeps this upper half until the channel control word is chosen, and kDmaRamWord,
    // kDmaBlocksWord and kDirection are all addressed through it. Code placed in between must
    // leave AT alone, and the three variables must share one hi value.
    lui(ctx, AT, hi(kDmaRamWord));                  // 80034288
    sw(ctx, 0x8003428Cu, V0, AT, lo(kDmaRamWord));  // 8003428C
    addiu(ctx, S0, S0, 4);                          // 80034290
    lw(ctx, V1, S0, 0);                             // 80034294 byte count
    nop(ctx);                                       // 80034298
    // The size is rounded up to whole blocks. For 100 bytes, 100 >> 6 is 1 and 100 & 0x3F is 36,
    // so the count becomes 2 and 128 bytes are moved; 128 bytes give exactly 2, and 0 bytes give
    // 0. A buffer being read into needs room for the rounded size.
    srl(ctx, A0, V1, 6);                            // 8003429C whole 64-byte blocks
    andi(ctx, V1, V1, 0x3F);                        // 800342A0
    {
        const bool t = beq(ctx, V1, ZERO);          // 800342A4
        nop(ctx);                                   // 800342A8
        PSX_BRANCH(t, 800342B0, 0x800342ACu);
    }
PSX_LABEL(800342AC):
    PSX_BLOCK(800342AC, 1);
    addiu(ctx, A0, A0, 1);                          // 800342AC a partial block counts whole
PSX_LABEL(800342B0):
    PSX_BLOCK(800342B0, 17);
    sw(ctx, 0x800342B0u, A0, AT, lo(kDmaBlocksWord));  // 800342B0
    lui(ctx, V0, hi(kDmaMadrPtr));                  // 800342B4
    lw(ctx, V0, V0, lo(kDmaMadrPtr));               // 800342B8
    lw(ctx, V1, AT, lo(kDmaRamWord));               // 800342BC
    nop(ctx);                                       // 800342C0
    sw(ctx, 0x800342C4u, V1, V0, 0);                // 800342C4 base address
    lui(ctx, V0, hi(kDmaBcrPtr));                   // 800342C8
    lw(ctx, V0, V0, lo(kDmaBcrPtr));                // 800342CC
    lw(ctx, V1, AT, lo(kDmaBlocksWord));            // 800342D0
    nop(ctx);                                       // 800342D4
    // The block count goes in the upper half of the block control word and the block size in words
    // in the lower half. Two blocks give 0x00020010, and 16 words of 4 bytes are the 64 bytes used
    // for the rounding above. Only the low 16 bits of the count survive the shift.
    sll(ctx, V1, V1, 16);                           // 800342D8
    ori(ctx, V1, V1, 0x10);                         // 800342DC 16 words per block
    sw(ctx, 0x800342E0u, V1, V0, 0);                // 800342E0 block control
    lw(ctx, V1, AT, lo(kDirection));                // 800342E4
    addiu(ctx, V0, ZERO, 1);                        // 800342E8
    {
        const bool t = bne(ctx, V1, V0);            // 800342EC
        // Loaded in the delay slot, the upper half is common to both directions: bit 24 is the
        // channel's start bit. The lower half adds 0x200 for block-wise transfer, and bit 0 is set
        // when data flows out of main RAM.
        lui(ctx, A0, 0x0100);                       // 800342F0
        PSX_BRANCH(t, 800342FC, 0x800342F4u);
    }
PSX_LABEL(800342F4):
    PSX_BLOCK(800342F4, 2);
    j(ctx);                                         // 800342F4
    ori(ctx, A0, A0, 0x200);                        // 800342F8 SPU RAM to main RAM
    PSX_GOTO(80034300);
PSX_LABEL(800342FC):
    PSX_BLOCK(800342FC, 1);
    ori(ctx, A0, A0, 0x201);                        // 800342FC main RAM to SPU RAM
PSX_LABEL(80034300):
    PSX_BLOCK(80034300, 7);
    lui(ctx, V0, hi(kDmaChcrPtr));                  // 80034300
    lw(ctx, V0, V0, lo(kDmaChcrPtr));               // 80034304
    nop(ctx);                                       // 80034308
    // This store must stay last, because it sets the channel running with whatever base address
    // and block control it finds. The 0 returned afterwards means that the transfer was started,
    // not that it has ended.
    sw(ctx, 0x8003430Cu, A0, V0, 0);                // 8003430C channel control: start
    move(ctx, V0, ZERO);                            // 80034310
    nop(ctx);                                       // 80034314
    nop(ctx);                                       // 80034318
    PSX_FALLTHROUGH_GAME(8003431C);
}

// Shared epilogue.
PSX_GAME_ROUTINE(8003431C, 0x10) {
    PSX_GAME_ENTRY(8003431C) { PSX_RESUME_DEFAULT(8003431C); }
    PSX_BLOCK(8003431C, 4);
    // All commands leave through here, early exits and expired waits included, with V0 already
    // holding the result. The offsets must match the stores made when the frame was opened.
    lw(ctx, RA, SP, 0x14);                          // 8003431C
    lw(ctx, S0, SP, 0x10);                          // 80034320
    {
        const u32 t = jr(ctx, RA);                  // 80034324
        addiu(ctx, SP, SP, 0x18);                   // 80034328
        PSX_JUMP_TO(t);
    }
}

// SPU RAM write at the transfer address, a0 = source, a1 = bytes; v0 = a1.
// Method word 0: DMA (commands 2, 1, 3); otherwise the manual write.
PSX_GAME_ROUTINE(8003432C, 0x14) {
    PSX_GAME_ENTRY(8003432C) { PSX_RESUME_DEFAULT(8003432C); }
    PSX_BLOCK(8003432C, 5);
    // V0 takes the method word here but is tested in the next routine, so the instructions in
    // between must not touch it. The frame opened here is released at 8003439C for both methods.
    lui(ctx, V0, hi(kTransferMethod));              // 8003432C
    lw(ctx, V0, V0, lo(kTransferMethod));           // 80034330
    addiu(ctx, SP, SP, -0x20);                      // 80034334
    sw(ctx, 0x80034338u, S1, SP, 0x14);             // 80034338
    sw(ctx, 0x8003433Cu, S0, SP, 0x10);             // 8003433C
    PSX_FALLTHROUGH_GAME(80034340);
}

PSX_GAME_ROUTINE(80034340, 0x10) {
    PSX_GAME_ENTRY(80034340) { PSX_RESUME_DEFAULT(80034340); }
    PSX_BLOCK(80034340, 4);
    // The source and size move to S1 and S0, which survive calls by convention, because A0 and A1
    // are reloaded for each command.
    move(ctx, S1, A0);                              // 80034340
    sw(ctx, 0x80034344u, RA, SP, 0x18);             // 80034344
    {
        const bool t = bne(ctx, V0, ZERO);          // 80034348 manual writes
        move(ctx, S0, A1);                          // 8003434C
        PSX_BRANCH_OUT(t, 0x8003438Cu, 0x80034350u);
    }
    PSX_FALLTHROUGH_GAME(80034350);
}

PSX_GAME_ROUTINE(80034350, 0x3C) {
    PSX_GAME_ENTRY(80034350) {
        PSX_RESUME_AT(8003436C);
        PSX_RESUME_AT(80034374);
        PSX_RESUME_AT(80034384);
        PSX_RESUME_DEFAULT(80034350);
    }
    PSX_BLOCK(80034350, 7);
    // The stored address is in register units while command 2 expects bytes, so it is shifted back
    // first: 0x202 with a shift of 3 gives 0x1010, which command 2 turns into 0x202 again. This
    // path does not move the stored address on, so a second write without a new address starts at
    // the same place.
    lui(ctx, V0, hi(kTransferAddr));                // 80034350
    lhu(ctx, A1, V0, lo(kTransferAddr));            // 80034354
    lw(ctx, V1, V0, lo(kAddrShift));                // 80034358
    nop(ctx);                                       // 8003435C
    sllv(ctx, A1, A1, V1);                          // 80034360 back to a byte address
    jal(ctx, 0x80034364u);                          // 80034364
    addiu(ctx, A0, ZERO, 2);                        // 80034368
    PSX_CALL(0x800340ACu);
PSX_LABEL(8003436C):
    PSX_BLOCK(8003436C, 2);
    // The direction has to be prepared between the address and the start: this call writes the
    // mode that command 3 waits for, and it compares the address register with the value just
    // stored.
    jal(ctx, 0x8003436Cu);                          // 8003436C
    addiu(ctx, A0, ZERO, 1);                        // 80034370
    PSX_CALL(0x800340ACu);
PSX_LABEL(80034374):
    PSX_BLOCK(80034374, 4);
    move(ctx, A1, S1);                              // 80034374
    move(ctx, A2, S0);                              // 80034378
    jal(ctx, 0x8003437Cu);                          // 8003437C
    addiu(ctx, A0, ZERO, 3);                        // 80034380
    PSX_CALL(0x800340ACu);
PSX_LABEL(80034384):
    PSX_BLOCK(80034384, 2);
    j(ctx);                                         // 80034384
    // The result is the size that was asked for, not the rounded one, and it is returned while the
    // DMA may still be running. The source buffer has to stay intact until completion is reported.
    move(ctx, V0, S0);                              // 80034388
    PSX_JUMP_TO(0x8003439Cu);
}

PSX_GAME_ROUTINE(8003438C, 0x10) {
    PSX_GAME_ENTRY(8003438C) {
        PSX_RESUME_AT(80034398);
        PSX_RESUME_DEFAULT(8003438C);
    }
    PSX_BLOCK(8003438C, 3);
    // The manual path hands the same source and size to 80033D88, using neither the transfer
    // commands nor the stored address here. Its result is replaced by the size, so both methods
    // return the same value.
    move(ctx, A0, S1);                              // 8003438C
    jal(ctx, 0x80034390u);                          // 80034390
    move(ctx, A1, S0);                              // 80034394
    PSX_CALL(0x80033D88u);
PSX_LABEL(80034398):
    PSX_BLOCK(80034398, 1);
    move(ctx, V0, S0);                              // 80034398
    PSX_FALLTHROUGH_GAME(8003439C);
}

PSX_GAME_ROUTINE(8003439C, 0x14) {
    PSX_GAME_ENTRY(8003439C) { PSX_RESUME_DEFAULT(8003439C); }
    PSX_BLOCK(8003439C, 5);
    // Both methods meet here with V0 already set, so the restores leave V0 alone.
    lw(ctx, RA, SP, 0x18);                          // 8003439C
    lw(ctx, S1, SP, 0x14);                          // 800343A0
    lw(ctx, S0, SP, 0x10);                          // 800343A4
    {
        const u32 t = jr(ctx, RA);                  // 800343A8
        addiu(ctx, SP, SP, 0x20);                   // 800343AC
        PSX_JUMP_TO(t);
    }
}

// SPU RAM read by DMA at the transfer address, a0 = destination, a1 = bytes;
// v0 = a1.
PSX_GAME_ROUTINE(800343B0, 0x64) {
    PSX_GAME_ENTRY(800343B0) {
        PSX_RESUME_AT(800343E4);
        PSX_RESUME_AT(800343EC);
        PSX_RESUME_AT(800343FC);
        PSX_RESUME_DEFAULT(800343B0);
    }
    PSX_BLOCK(800343B0, 13);
    addiu(ctx, SP, SP, -0x20);                      // 800343B0
    sw(ctx, 0x800343B4u, S1, SP, 0x14);             // 800343B4
    move(ctx, S1, A0);                              // 800343B8
    sw(ctx, 0x800343BCu, S0, SP, 0x10);             // 800343BC
    move(ctx, S0, A1);                              // 800343C0
    sw(ctx, 0x800343C4u, RA, SP, 0x18);             // 800343C4
    // As in the write, the stored address goes through command 2 once more, which puts it back
    // into the SPU register before the transfer. The transfer method word is not consulted: this
    // read uses DMA in either case.
    lui(ctx, V0, hi(kTransferAddr));                // 800343C8
    lhu(ctx, A1, V0, lo(kTransferAddr));            // 800343CC
    lw(ctx, V1, V0, lo(kAddrShift));                // 800343D0
    nop(ctx);                                       // 800343D4
    sllv(ctx, A1, A1, V1);                          // 800343D8
    jal(ctx, 0x800343DCu);                          // 800343DC
    addiu(ctx, A0, ZERO, 2);                        // 800343E0
    PSX_CALL(0x800340ACu);
PSX_LABEL(800343E4):
    PSX_BLOCK(800343E4, 2);
    jal(ctx, 0x800343E4u);                          // 800343E4
    // A0 = 0 selects the read preparation, and this is the one command that differs from the DMA
    // write. Command 3 takes the direction from memory rather than from an argument.
    move(ctx, A0, ZERO);                            // 800343E8
    PSX_CALL(0x800340ACu);
PSX_LABEL(800343EC):
    PSX_BLOCK(800343EC, 4);
    move(ctx, A1, S1);                              // 800343EC
    move(ctx, A2, S0);                              // 800343F0
    jal(ctx, 0x800343F4u);                          // 800343F4
    addiu(ctx, A0, ZERO, 3);                        // 800343F8
    PSX_CALL(0x800340ACu);
PSX_LABEL(800343FC):
    PSX_BLOCK(800343FC, 6);
    // The requested size is returned as soon as the channel has been started, so the destination
    // is not complete until completion is reported.
    move(ctx, V0, S0);                              // 800343FC
    lw(ctx, RA, SP, 0x18);                          // 80034400
    lw(ctx, S1, SP, 0x14);                          // 80034404
    lw(ctx, S0, SP, 0x10);                          // 80034408
    {
        const u32 t = jr(ctx, RA);                  // 8003440C
        addiu(ctx, SP, SP, 0x20);                   // 80034410
        PSX_JUMP_TO(t);
    }
}

// Direct SPU RAM read, a0 = destination, a1 = SPU address in 8-byte units,
// a2 = 64-byte blocks: the SPU and channel 4 programmed here, no waits.
PSX_GAME_ROUTINE(80034004, 0xA8) {
    PSX_GAME_ENTRY(80034004) {
        PSX_RESUME_AT(80034030);
        PSX_RESUME_AT(80034050);
        PSX_RESUME_AT(80034058);
        PSX_RESUME_DEFAULT(80034004);
    }
    PSX_BLOCK(80034004, 11);
    // S0 and S1 hold the destination and block count across the three calls below. The SPU address
    // needs no saving, as it goes into the register before the first call.
    addiu(ctx, SP, SP, -0x20);                      // 80034004
    sw(ctx, 0x80034008u, S0, SP, 0x10);             // 80034008
    move(ctx, S0, A0);                              // 8003400C
    sw(ctx, 0x80034010u, S1, SP, 0x14);             // 80034010
    move(ctx, S1, A2);                              // 80034014
    sw(ctx, 0x80034018u, RA, SP, 0x18);             // 80034018
    lui(ctx, V0, hi(kSpuBasePtr));                  // 8003401C
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80034020
    nop(ctx);                                       // 80034024
    jal(ctx, 0x80034028u);                          // 80034028
    // The store sits in the delay slot, so the address is written before kDelay runs. It goes to
    // the register alone; kTransferAddr keeps its old value, which later transfers by command
    // still use.
    sh(ctx, 0x8003402Cu, A1, V0, 0x1A6);            // 8003402C transfer address
    PSX_CALL(kDelay);
PSX_LABEL(80034030):
    PSX_BLOCK(80034030, 8);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80034030
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80034034
    nop(ctx);                                       // 80034038
    lhu(ctx, V0, V1, 0x1AA);                        // 8003403C
    nop(ctx);                                       // 80034040
    // The OR sets both mode bits whatever they were before. The pause after the store takes the
    // place of the read-back loop that command 3 uses.
    ori(ctx, V0, V0, 0x30);                         // 80034044 DMA read
    jal(ctx, 0x80034048u);                          // 80034048
    sh(ctx, 0x8003404Cu, V0, V1, 0x1AA);            // 8003404C
    PSX_CALL(kDelay);
PSX_LABEL(80034050):
    PSX_BLOCK(80034050, 2);
    jal(ctx, 0x80034050u);                          // 80034050
    nop(ctx);                                       // 80034054
    PSX_CALL(kBusRead);
PSX_LABEL(80034058):
    PSX_BLOCK(80034058, 21);
    lui(ctx, V0, hi(kDmaMadrPtr));                  // 80034058
    lw(ctx, V0, V0, lo(kDmaMadrPtr));               // 8003405C
    // The caller's block count goes straight into the upper half with no rounding: 2 gives
    // 0x00020010, which is 128 bytes.
    sll(ctx, V1, S1, 16);                           // 80034060
    sw(ctx, 0x80034064u, S0, V0, 0);                // 80034064 base address
    lui(ctx, V0, hi(kDmaBcrPtr));                   // 80034068
    lw(ctx, V0, V0, lo(kDmaBcrPtr));                // 8003406C
    ori(ctx, V1, V1, 0x10);                         // 80034070
    sw(ctx, 0x80034074u, V1, V0, 0);                // 80034074 block control
    addiu(ctx, V0, ZERO, 1);                        // 80034078
    lui(ctx, AT, hi(kDirection));                   // 8003407C
    // The direction is recorded before the channel starts, so the completion routine already finds
    // a 1 when this transfer ends and treats it as a read.
    sw(ctx, 0x80034080u, V0, AT, lo(kDirection));   // 80034080 direction: read
    lui(ctx, V1, hi(kDmaChcrPtr));                  // 80034084
    lw(ctx, V1, V1, lo(kDmaChcrPtr));               // 80034088
    lui(ctx, A0, 0x0100);                           // 8003408C
    ori(ctx, A0, A0, 0x200);                        // 80034090
    sw(ctx, 0x80034094u, A0, V1, 0);                // 80034094 channel control: start
    lw(ctx, RA, SP, 0x18);                          // 80034098
    lw(ctx, S1, SP, 0x14);                          // 8003409C
    lw(ctx, S0, SP, 0x10);                          // 800340A0
    {
        const u32 t = jr(ctx, RA);                  // 800340A4
        addiu(ctx, SP, SP, 0x20);                   // 800340A8
        PSX_JUMP_TO(t);
    }
}

// DMA completion: after a write a delay loop first; transfer mode stopped and
// waited for (at most 3841 reads); then the transfer callback, or else the
// SPU transfer event delivered (class 0xF0000009, spec 0x20). The range runs
// on past the return to the next routine; the words after it are filler.
PSX_GAME_ROUTINE(80033F48, 0xBC) {
    PSX_GAME_ENTRY(80033F48) {
        PSX_RESUME_AT(80033F5C);
        PSX_RESUME_AT(80033F64);
        PSX_RESUME_AT(80033F88);
        PSX_RESUME_AT(80033F94);
        PSX_RESUME_AT(80033F9C);
        PSX_RESUME_AT(80033FA8);
        PSX_RESUME_AT(80033FBC);
        PSX_RESUME_AT(80033FC4);
        PSX_RESUME_AT(80033FCC);
        PSX_RESUME_AT(80033FDC);
        PSX_RESUME_DEFAULT(80033F48);
    }
    PSX_BLOCK(80033F48, 5);
    // The word left by the last prepared or direct transfer decides whether to delay: 0 calls
    // kDelay first, and a nonzero value goes straight to stopping the mode.
    lui(ctx, V0, hi(kDirection));                   // 80033F48
    lw(ctx, V0, V0, lo(kDirection));                // 80033F4C
    addiu(ctx, SP, SP, -0x18);                      // 80033F50
    {
        const bool t = bne(ctx, V0, ZERO);          // 80033F54 a read: no delay
        sw(ctx, 0x80033F58u, RA, SP, 0x10);         // 80033F58
        PSX_BRANCH(t, 80033F64, 0x80033F5Cu);
    }
PSX_LABEL(80033F5C):
    PSX_BLOCK(80033F5C, 2);
    jal(ctx, 0x80033F5Cu);                          // 80033F5C
    nop(ctx);                                       // 80033F60
    PSX_CALL(kDelay);
PSX_LABEL(80033F64):
    PSX_BLOCK(80033F64, 9);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80033F64
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80033F68
    nop(ctx);                                       // 80033F6C
    lhu(ctx, V0, V1, 0x1AA);                        // 80033F70
    nop(ctx);                                       // 80033F74
    // The mask clears mode bits 4 and 5 and keeps the other control bits, so 0xC020 becomes
    // 0xC000. The register is then read back, because the loop below waits until the change is
    // visible there.
    andi(ctx, V0, V0, 0xFFCF);                      // 80033F78 transfer mode 0
    sh(ctx, 0x80033F7Cu, V0, V1, 0x1AA);            // 80033F7C
    lhu(ctx, V0, V1, 0x1AA);                        // 80033F80
    addiu(ctx, A0, ZERO, 1);                        // 80033F84
PSX_LABEL(80033F88):
    PSX_BLOCK(80033F88, 3);
    // A0 counts the read above as the first. With the mode bits clear the loop ends at once, and
    // otherwise it stops after 3841 reads and goes on to report completion just as if they had
    // cleared, so a stuck mode does not hold up the notification.
    andi(ctx, V0, V0, 0x30);                        // 80033F88
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033F8C
        slti(ctx, AT, A0, 0xF01);                   // 80033F90
        PSX_BRANCH(t, 80033FA8, 0x80033F94u);
    }
PSX_LABEL(80033F94):
    PSX_BLOCK(80033F94, 2);
    {
        const bool t = beq(ctx, AT, ZERO);          // 80033F94 bound: go on silently
        nop(ctx);                                   // 80033F98
        PSX_BRANCH(t, 80033FA8, 0x80033F9Cu);
    }
PSX_LABEL(80033F9C):
    PSX_BLOCK(80033F9C, 3);
    lhu(ctx, V0, V1, 0x1AA);                        // 80033F9C
    j(ctx);                                         // 80033FA0
    addiu(ctx, A0, A0, 1);                          // 80033FA4
    PSX_GOTO(80033F88);
PSX_LABEL(80033FA8):
    PSX_BLOCK(80033FA8, 5);
    // The two notifications exclude each other: with a callback set the event is not delivered, so
    // code waiting for the event needs this word to be zero.
    lui(ctx, V0, hi(kTransferCallback));            // 80033FA8
    lw(ctx, V0, V0, lo(kTransferCallback));         // 80033FAC
    nop(ctx);                                       // 80033FB0
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033FB4
        nop(ctx);                                   // 80033FB8
        PSX_BRANCH(t, 80033FCC, 0x80033FBCu);
    }
PSX_LABEL(80033FBC):
    PSX_BLOCK(80033FBC, 2);
    {
        // The call overwrites RA, which is why the return address was saved at the start, even on
        // the path that skips the delay. The callback runs after the transfer mode has been turned
        // off.
        const u32 t = jalr(ctx, 0x80033FBCu, RA, V0);  // 80033FBC the transfer callback
        nop(ctx);                                   // 80033FC0
        PSX_CALL(t);
    }
PSX_LABEL(80033FC4):
    PSX_BLOCK(80033FC4, 2);
    j(ctx);                                         // 80033FC4
    nop(ctx);                                       // 80033FC8
    PSX_GOTO(80033FDC);
PSX_LABEL(80033FCC):
    PSX_BLOCK(80033FCC, 4);
    // The event class is built from two halves, 0xF0000000 and 9, giving 0xF0000009. The spec goes
    // into A1 in the delay slot, so both arguments are ready when the call is made.
    lui(ctx, A0, 0xF000);                           // 80033FCC
    ori(ctx, A0, A0, 9);                            // 80033FD0
    jal(ctx, 0x80033FD4u);                          // 80033FD4 deliver the transfer event
    addiu(ctx, A1, ZERO, 0x20);                     // 80033FD8
    PSX_CALL(kDeliverEvent);
PSX_LABEL(80033FDC):
    PSX_BLOCK(80033FDC, 4);
    lw(ctx, RA, SP, 0x10);                          // 80033FDC
    nop(ctx);                                       // 80033FE0
    {
        const u32 t = jr(ctx, RA);                  // 80033FE4
        addiu(ctx, SP, SP, 0x18);                   // 80033FE8
        PSX_JUMP_TO(t);
    }
}

// Register write, a0 = halfword index from the SPU base, a1 = value, a2 = 0
// stores the low half as it is, else a1 >> address shift.
PSX_GAME_ROUTINE(80034414, 0xC) {
    PSX_GAME_ENTRY(80034414) {
        PSX_RESUME_AT(8003441C);
        PSX_RESUME_DEFAULT(80034414);
    }
    PSX_BLOCK(80034414, 2);
    {
        // The doubling in the delay slot serves both paths and turns the halfword index into a
        // byte offset: index 0xD3 becomes 0x1A6, the transfer address register. Writing that
        // register here leaves kTransferAddr unchanged, although commands 1 and 0 compare against
        // it.
        const bool t = bne(ctx, A2, ZERO);          // 80034414
        sll(ctx, A0, A0, 1);                        // 80034418
        PSX_BRANCH_OUT(t, 0x80034434u, 0x8003441Cu);
    }
PSX_LABEL(8003441C):
    PSX_BLOCK(8003441C, 1);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 8003441C
    PSX_FALLTHROUGH_GAME(80034420);
}

PSX_GAME_ROUTINE(80034420, 0x14) {
    PSX_GAME_ENTRY(80034420) { PSX_RESUME_DEFAULT(80034420); }
    PSX_BLOCK(80034420, 5);
    // V0 arrives with the upper half of the pointer's address and A0 with the doubled index. The
    // target is computed before the jump, because the store itself sits in its delay slot.
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80034420
    nop(ctx);                                       // 80034424
    addu(ctx, V0, V0, A0);                          // 80034428
    j(ctx);                                         // 8003442C
    sh(ctx, 0x80034430u, A1, V0, 0);                // 80034430 the value unshifted
    PSX_JUMP_TO(0x80034450u);
}

// The delay-slot store alone; nothing branches here.
PSX_GAME_ROUTINE(80034430, 0x4) {
    PSX_GAME_ENTRY(80034430) { PSX_RESUME_DEFAULT(80034430); }
    PSX_BLOCK(80034430, 1);
    sh(ctx, 0x80034430u, A1, V0, 0);                // 80034430
    PSX_FALLTHROUGH_GAME(80034434);
}

PSX_GAME_ROUTINE(80034434, 0x1C) {
    PSX_GAME_ENTRY(80034434) { PSX_RESUME_DEFAULT(80034434); }
    PSX_BLOCK(80034434, 7);
    // This upper half serves both loads, so kAddrShift and kSpuBasePtr must share one hi value.
    // The shift is loaded first because the second load overwrites V0.
    lui(ctx, V0, hi(kAddrShift));                   // 80034434
    lw(ctx, V1, V0, lo(kAddrShift));                // 80034438
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 8003443C
    // With a shift of 3, 0x1010 is stored as 0x202. The shift works on the full 32-bit value and
    // the halfword store then keeps the low 16 bits.
    srlv(ctx, A1, A1, V1);                          // 80034440 byte address to 8-byte units
    addu(ctx, V0, V0, A0);                          // 80034444
    sh(ctx, 0x80034448u, A1, V0, 0);                // 80034448
    nop(ctx);                                       // 8003444C
    PSX_FALLTHROUGH_GAME(80034450);
}

PSX_GAME_ROUTINE(80034450, 0x8) {
    PSX_GAME_ENTRY(80034450) { PSX_RESUME_DEFAULT(80034450); }
    PSX_BLOCK(80034450, 2);
    {
        // Both ways of writing return here. No frame was opened and no call made, so RA still
        // holds the caller's address; V0 is left with the register's address, not a status.
        const u32 t = jr(ctx, RA);                  // 80034450
        nop(ctx);                                   // 80034454
        PSX_JUMP_TO(t);
    }
}
