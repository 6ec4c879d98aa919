// The music sequencer tick: counts ticks, and on each row's tick honours the
// pending jump and break, reads every channel's note of the current row,
// starts notes on their SPU voices (volume, start address, key-on, pitch) and
// moves through the song's positions. A period of 0 or below leaves the pitch
// register unwritten (no division by it); channels and voices stop at 24
// while rows keep the module's width; sample numbers above 31 count as none;
// period_table indexes are held to 0..575. Each channel's effect goes on to
// its row handler through row_effect_table (music_row_effects.cpp); a tick
// that reads no row runs the per-tick pass (music_tick_effects.cpp).
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

// Splits ticks in two: when the counter reaches the row's tick limit a row is read, otherwise the
// per-tick pass runs. The row pass is a loop spread over routines. The tick routine decodes one
// channel and starts its voice, a handler from row_effect_table may follow, and the next-channel
// step jumps back to the loop test at 0x8003355C. These pieces pass their state in live guest
// registers: t1 channel, t5 note address, a3 channel record, t6 voice base. Song state that must
// last between ticks sits in variables addressed from s0, among them the row address that the
// per-tick pass walks later.
PSX_CPS_UNIT_BIOS

// Sequencer tick: no arguments. A 64-byte frame keeps s0-s7, fp and ra at
// 24..60 and the address of row_effect_table at 16; fp holds the routine's
// copy of music_pattern_delay.
PSX_BIOS_ROUTINE(1FC0D8C4, 0x43C) {
    // The list holds one entry for each PSX_LABEL of the routine. Other routines come back into
    // the middle of it by address: the next-channel step lands on BFC0DA5C, and the two calls of
    // the channel loop return to BFC0DB0C and BFC0DBD8. A new or moved label needs its entry kept
    // in step.
    PSX_BIOS_ENTRY(1FC0D8C4) {
        PSX_RESUME_AT(BFC0D914);
        PSX_RESUME_AT(BFC0D91C);
        PSX_RESUME_AT(BFC0D928);
        PSX_RESUME_AT(BFC0D930);
        PSX_RESUME_AT(BFC0D940);
        PSX_RESUME_AT(BFC0D954);
        PSX_RESUME_AT(BFC0D958);
        PSX_RESUME_AT(BFC0D96C);
        PSX_RESUME_AT(BFC0D978);
        PSX_RESUME_AT(BFC0D9A0);
        PSX_RESUME_AT(BFC0D9A4);
        PSX_RESUME_AT(BFC0D9B4);
        PSX_RESUME_AT(BFC0D9CC);
        PSX_RESUME_AT(BFC0D9D0);
        PSX_RESUME_AT(BFC0D9E4);
        PSX_RESUME_AT(BFC0DA5C);
        PSX_RESUME_AT(BFC0DA64);
        PSX_RESUME_AT(BFC0DA70);
        PSX_RESUME_AT(BFC0DAB4);
        PSX_RESUME_AT(BFC0DAB8);
        PSX_RESUME_AT(BFC0DAC0);
        PSX_RESUME_AT(BFC0DACC);
        PSX_RESUME_AT(BFC0DAEC);
        PSX_RESUME_AT(BFC0DAF0);
        PSX_RESUME_AT(BFC0DB00);
        PSX_RESUME_AT(BFC0DB0C);
        PSX_RESUME_AT(BFC0DB20);
        PSX_RESUME_AT(BFC0DB28);
        PSX_RESUME_AT(BFC0DB34);
        PSX_RESUME_AT(BFC0DB40);
        PSX_RESUME_AT(BFC0DB4C);
        PSX_RESUME_AT(BFC0DB78);
        PSX_RESUME_AT(BFC0DB7C);
        PSX_RESUME_AT(BFC0DB88);
        PSX_RESUME_AT(BFC0DB8C);
        PSX_RESUME_AT(BFC0DBA0);
        PSX_RESUME_AT(BFC0DBA4);
        PSX_RESUME_AT(BFC0DBB0);
        PSX_RESUME_AT(BFC0DBB4);
        PSX_RESUME_AT(BFC0DBC8);
        PSX_RESUME_AT(BFC0DBD0);
        PSX_RESUME_AT(BFC0DBD8);
        PSX_RESUME_AT(BFC0DC0C);
        PSX_RESUME_AT(BFC0DC18);
        PSX_RESUME_AT(BFC0DC40);
        PSX_RESUME_AT(BFC0DC60);
        PSX_RESUME_AT(BFC0DC74);
        PSX_RESUME_AT(BFC0DC90);
        PSX_RESUME_AT(BFC0DC98);
        PSX_RESUME_AT(BFC0DCA0);
        PSX_RESUME_AT(BFC0DCA8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D8C4, 20);
    // The frame stays open when control leaves by PSX_JUMP_TO for the pattern-delay step, a row
    // handler or 0x80033B04. Only the exit at BFC0DCA8 closes it, so sp must have this same value
    // when control arrives there.
    addiu(ctx, SP, SP, -64);            // 800333C4
    bios_sw(ctx, 0x800333C8u, S0, SP, 24); // 800333C8
    bios_sw(ctx, 0x800333CCu, S1, SP, 28); // 800333CC
    bios_sw(ctx, 0x800333D0u, S2, SP, 32); // 800333D0
    bios_sw(ctx, 0x800333D4u, S3, SP, 36); // 800333D4
    bios_sw(ctx, 0x800333D8u, S4, SP, 40); // 800333D8
    bios_sw(ctx, 0x800333DCu, S5, SP, 44); // 800333DC
    bios_sw(ctx, 0x800333E0u, S6, SP, 48); // 800333E0
    bios_sw(ctx, 0x800333E4u, S7, SP, 52); // 800333E4
    bios_sw(ctx, 0x800333E8u, FP, SP, 56); // 800333E8
    bios_sw(ctx, 0x800333ECu, RA, SP, 60); // 800333EC
    lui(ctx, S0, 0x8004);               // 800333F0
    lbu(ctx, FP, S0, 0x3D54);           // 800333F4
    // The raised counter is stored before it is compared, unsigned, with the limit at 0x3D74. With
    // a limit of 6, counts 1 to 5 go to the per-tick pass and the sixth tick reads a row. A limit
    // of 0 or 1 reads a row on every tick.
    bios_lw(ctx, 0x800333F8u, V0, S0, 0x3D70); // 800333F8
    bios_lw(ctx, 0x800333FCu, V1, S0, 0x3D74); // 800333FC
    addiu(ctx, V0, V0, 1);              // 80033400
    bios_sw(ctx, 0x80033404u, V0, S0, 0x3D70); // 80033404
    sltu(ctx, V1, V0, V1);              // 80033408
    {
        const bool t = beq(ctx, V1, ZERO);             // 8003340C
        nop(ctx);                       // 80033410
        SHELL_BRANCH(t, BFC0D91C, BFC0D914);
    }
PSX_LABEL(BFC0D914):
    SHELL_BLOCK(BFC0D914, 2);
    j(ctx);                              // 80033414
    nop(ctx);                       // 80033418
    SHELL_GOTO(BFC0DCA0);
PSX_LABEL(BFC0D91C):
    SHELL_BLOCK(BFC0D91C, 3);
    // The counter restarts before the delay is looked at, so a tick held back by the pattern delay
    // still begins a fresh count of the same length.
    bios_sw(ctx, 0x8003341Cu, ZERO, S0, 0x3D70); // 8003341C
    {
        const bool t = beq(ctx, FP, ZERO);             // 80033420
        nop(ctx);                       // 80033424
        SHELL_BRANCH(t, BFC0D930, BFC0D928);
    }
PSX_LABEL(BFC0D928):
    SHELL_BLOCK(BFC0D928, 2);
    j(ctx);                              // 80033428 the pattern-delay step
    nop(ctx);                       // 8003342C
    PSX_JUMP_TO(0x80033B48u);
PSX_LABEL(BFC0D930):
    SHELL_BLOCK(BFC0D930, 4);
    bios_lw(ctx, 0x80033430u, V0, S0, 0x3D5C); // 80033430
    bios_lw(ctx, 0x80033434u, T0, S0, 0x3D58); // 80033434
    {
        const bool t = beq(ctx, V0, ZERO);             // 80033438
        nop(ctx);                       // 8003343C
        SHELL_BRANCH(t, BFC0D96C, BFC0D940);
    }
PSX_LABEL(BFC0D940):
    SHELL_BLOCK(BFC0D940, 5);
    // A pending jump starts its target position at row 0. The break step comes later and may
    // overwrite that row, so the two steps must keep this order.
    bios_lw(ctx, 0x80033440u, V1, S0, 0x3D84); // 80033440
    bios_sw(ctx, 0x80033444u, ZERO, S0, 0x3D78); // 80033444
    sltu(ctx, V1, T0, V1);              // 80033448
    {
        const bool t = bne(ctx, V1, ZERO);             // 8003344C
        nop(ctx);                       // 80033450
        SHELL_BRANCH(t, BFC0D958, BFC0D954);
    }
PSX_LABEL(BFC0D954):
    SHELL_BLOCK(BFC0D954, 1);
    // A target at or past the song length at 0x3D84 wraps to position 0; the unsigned compare
    // sends a value with the top bit set there too.
    move(ctx, T0, ZERO);                // 80033454
    SHELL_GOTO(BFC0D958);
PSX_LABEL(BFC0D958):
    SHELL_BLOCK(BFC0D958, 5);
    // The position and the pattern it selects are stored as a pair. The pattern is the byte at
    // that position in the table that 0x5008 points to, and the note address below is built from
    // the stored pattern, so changing one without the other would play the wrong rows.
    bios_sw(ctx, 0x80033458u, T0, S0, 0x3D80); // 80033458
    bios_lw(ctx, 0x8003345Cu, V1, S0, 0x5008); // 8003345C
    addu(ctx, V1, V1, T0);              // 80033460
    lbu(ctx, V1, V1, 0);                // 80033464
    bios_sw(ctx, 0x80033468u, V1, S0, 0x3D7C); // 80033468
    SHELL_GOTO(BFC0D96C);
PSX_LABEL(BFC0D96C):
    SHELL_BLOCK(BFC0D96C, 3);
    bios_lw(ctx, 0x8003346Cu, V0, S0, 0x3D64); // 8003346C
    {
        const bool t = beq(ctx, V0, ZERO);             // 80033470
        nop(ctx);                       // 80033474
        SHELL_BRANCH(t, BFC0D9E4, BFC0D978);
    }
PSX_LABEL(BFC0D978):
    SHELL_BLOCK(BFC0D978, 10);
    // The break parameter holds two decimal digits, one per nibble, and the tens digit times 10 is
    // built as 8 + 2 times. 0x32 gives 30 + 2 = row 32; 0x70 gives 70, which is past the last row
    // 63 and becomes row 0.
    bios_lw(ctx, 0x80033478u, V0, S0, 0x3D60); // 80033478
    srl(ctx, V1, V0, 4);                // 8003347C
    andi(ctx, V0, V0, 0xF);             // 80033480
    sll(ctx, T0, V1, 3);                // 80033484
    sll(ctx, V1, V1, 1);                // 80033488
    addu(ctx, V1, V1, T0);              // 8003348C
    addu(ctx, V0, V0, V1);              // 80033490
    sltiu(ctx, V1, V0, 64);             // 80033494
    {
        const bool t = bne(ctx, V1, ZERO);             // 80033498
        nop(ctx);                       // 8003349C
        SHELL_BRANCH(t, BFC0D9A4, BFC0D9A0);
    }
PSX_LABEL(BFC0D9A0):
    SHELL_BLOCK(BFC0D9A0, 1);
    move(ctx, V0, ZERO);                // 800334A0
    SHELL_GOTO(BFC0D9A4);
PSX_LABEL(BFC0D9A4):
    SHELL_BLOCK(BFC0D9A4, 4);
    bios_sw(ctx, 0x800334A4u, V0, S0, 0x3D78); // 800334A4
    // The jump flag is read a second time because the position moves in this step only if a jump
    // is pending too; a break alone changes just the row here. That is why neither flag may be
    // cleared before this point.
    bios_lw(ctx, 0x800334A8u, V0, S0, 0x3D5C); // 800334A8
    {
        const bool t = beq(ctx, V0, ZERO);             // 800334AC
        nop(ctx);                       // 800334B0
        SHELL_BRANCH(t, BFC0D9E4, BFC0D9B4);
    }
PSX_LABEL(BFC0D9B4):
    SHELL_BLOCK(BFC0D9B4, 6);
    bios_lw(ctx, 0x800334B4u, V0, S0, 0x3D80); // 800334B4
    bios_lw(ctx, 0x800334B8u, V1, S0, 0x3D84); // 800334B8
    // The step to the following position wraps at the song length: with 10 positions, 9 + 1 goes
    // back to 0.
    addiu(ctx, V0, V0, 1);              // 800334BC
    sltu(ctx, V1, V0, V1);              // 800334C0
    {
        const bool t = bne(ctx, V1, ZERO);             // 800334C4
        nop(ctx);                       // 800334C8
        SHELL_BRANCH(t, BFC0D9D0, BFC0D9CC);
    }
PSX_LABEL(BFC0D9CC):
    SHELL_BLOCK(BFC0D9CC, 1);
    move(ctx, V0, ZERO);                // 800334CC
    SHELL_GOTO(BFC0D9D0);
PSX_LABEL(BFC0D9D0):
    SHELL_BLOCK(BFC0D9D0, 5);
    bios_sw(ctx, 0x800334D0u, V0, S0, 0x3D80); // 800334D0
    bios_lw(ctx, 0x800334D4u, V1, S0, 0x5008); // 800334D4
    addu(ctx, V1, V1, V0);              // 800334D8
    lbu(ctx, V1, V1, 0);                // 800334DC
    bios_sw(ctx, 0x800334E0u, V1, S0, 0x3D7C); // 800334E0
    SHELL_GOTO(BFC0D9E4);
PSX_LABEL(BFC0D9E4):
    SHELL_BLOCK(BFC0D9E4, 30);
    // Both requests are used up before the channels are decoded, so a flag found set at the end of
    // the row was raised during this row.
    bios_sw(ctx, 0x800334E4u, ZERO, S0, 0x3D64); // 800334E4
    bios_sw(ctx, 0x800334E8u, ZERO, S0, 0x3D5C); // 800334E8
    bios_lw(ctx, 0x800334ECu, V0, S0, 0x3D7C); // 800334EC
    bios_lw(ctx, 0x800334F0u, V1, S0, 0x3D78); // 800334F0
    // The note address is base + 4 x ((pattern x 64 + row) x channels + 33); the 33 words skip the
    // 132 bytes ahead of the first note. Pattern 2, row 5 with 4 channels gives 133 x 4 + 33 =
    // 565, so byte offset 2260. The full channel count is needed here even above 24, or the rows
    // would be read at the wrong stride.
    bios_lw(ctx, 0x800334F4u, S6, S0, 0x3D88); // 800334F4
    sll(ctx, V0, V0, 6);                // 800334F8
    addu(ctx, V0, V0, V1);              // 800334FC
    mult(ctx, V0, S6);                  // 80033500
    mflo(ctx, V0);                      // 80033504
    addiu(ctx, V0, V0, 33);             // 80033508
    sll(ctx, V0, V0, 2);                // 8003350C
    bios_lw(ctx, 0x80033510u, V1, S0, 0x5008); // 80033510
    addu(ctx, T5, V1, V0);              // 80033514
    // Saved for the ticks that follow: the per-tick pass takes its effects from this address,
    // while t5 moves on through the row.
    bios_sw(ctx, 0x80033518u, T5, S0, 0x3D68); // 80033518
    move(ctx, T1, ZERO);                // 8003351C
    // Starting values for channel 0: a3 is its 16-byte record, t6 the registers of SPU voice 0,
    // and s1 the sample table, whose 4-byte entries hold a start address (halfword), a tuning byte
    // and a volume byte.
    lui(ctx, A3, 0x8004);               // 80033520
    ori(ctx, A3, A3, 0x4E88);           // 80033524
    lui(ctx, T6, 0x1F80);               // 80033528
    ori(ctx, T6, T6, 0x1C00);           // 8003352C
    lui(ctx, S1, 0x8004);               // 80033530
    ori(ctx, S1, S1, 0x500C);           // 80033534
    move(ctx, S2, S0);                  // 80033538
    move(ctx, S3, S0);                  // 8003353C
    move(ctx, S4, S0);                  // 80033540
    move(ctx, S7, S0);                  // 80033544
    move(ctx, T7, S0);                  // 80033548
    move(ctx, T9, S0);                  // 8003354C
    lui(ctx, V0, 0x8004);               // 80033550
    ori(ctx, V0, V0, 0x3768);           // 80033554
    // The table address is kept in the frame because v0 is overwritten many times before the
    // dispatch at BFC0DC40 loads it back for each channel.
    bios_sw(ctx, 0x80033558u, V0, SP, 16); // 80033558
    SHELL_GOTO(BFC0DA5C);
PSX_LABEL(BFC0DA5C):
    SHELL_BLOCK(BFC0DA5C, 2);
    {
        // The channel is compared for equality with the module's width, so the separate test
        // against 24 is what ends the loop in wider modules. Without it a3 and t6 would run on
        // past the records and the 24 SPU voices.
        const bool t = beq(ctx, T1, S6);               // 8003355C
        nop(ctx);                       // 80033560
        SHELL_BRANCH(t, BFC0DC74, BFC0DA64);
    }
PSX_LABEL(BFC0DA64):
    SHELL_BLOCK(BFC0DA64, 3);
    sltiu(ctx, V0, T1, 24);             // 80033564
    {
        const bool t = beq(ctx, V0, ZERO);             // 80033568
        nop(ctx);                       // 8003356C
        SHELL_BRANCH(t, BFC0DC74, BFC0DA70);
    }
PSX_LABEL(BFC0DA70):
    SHELL_BLOCK(BFC0DA70, 17);
    // A note is 4 bytes: the sample number is split over the high nibbles of bytes 0 and 2, the
    // period is the low nibble of byte 0 with byte 1, the effect is the low nibble of byte 2, and
    // byte 3 is the parameter. 11 AC 2C 20 decodes to sample 18, period 428, effect 12, parameter
    // 0x20, with x = 2 in s5 and y = 0 in t2.
    lbu(ctx, V0, T5, 0);                // 80033570
    lbu(ctx, V1, T5, 1);                // 80033574
    lbu(ctx, A0, T5, 2);                // 80033578
    lbu(ctx, T0, T5, 3);                // 8003357C
    andi(ctx, T4, V0, 0xF);             // 80033580
    sll(ctx, T4, T4, 8);                // 80033584
    or_(ctx, T4, T4, V1);               // 80033588
    andi(ctx, A1, V0, 0xF0);            // 8003358C
    srl(ctx, V1, A0, 4);                // 80033590
    or_(ctx, A1, A1, V1);               // 80033594
    andi(ctx, A2, A0, 0xF);             // 80033598
    srl(ctx, S5, T0, 4);                // 8003359C
    andi(ctx, T2, T0, 0xF);             // 800335A0
    move(ctx, T8, ZERO);                // 800335A4
    ori(ctx, V1, ZERO, 9);              // 800335A8
    {
        const bool t = beq(ctx, A2, V1);               // 800335AC
        nop(ctx);                       // 800335B0
        SHELL_BRANCH(t, BFC0DAB8, BFC0DAB4);
    }
PSX_LABEL(BFC0DAB4):
    SHELL_BLOCK(BFC0DAB4, 1);
    // The halfword at 14 of the record survives from earlier rows only while the channel's effect
    // is 9; any other effect clears it.
    sh(ctx, 0x800335B4u, ZERO, A3, 14); // 800335B4
    SHELL_GOTO(BFC0DAB8);
PSX_LABEL(BFC0DAB8):
    SHELL_BLOCK(BFC0DAB8, 2);
    {
        // Sample number 0 means that the note names no sample: the record keeps its sample and
        // volume, and the voice's volume and start address are not written here.
        const bool t = beq(ctx, A1, ZERO);             // 800335B8
        nop(ctx);                       // 800335BC
        SHELL_BRANCH(t, BFC0DB20, BFC0DAC0);
    }
PSX_LABEL(BFC0DAC0):
    SHELL_BLOCK(BFC0DAC0, 3);
    sltiu(ctx, V0, A1, 32);             // 800335C0
    {
        const bool t = beq(ctx, V0, ZERO);             // 800335C4
        nop(ctx);                       // 800335C8
        SHELL_BRANCH(t, BFC0DB20, BFC0DACC);
    }
PSX_LABEL(BFC0DACC):
    SHELL_BLOCK(BFC0DACC, 8);
    // Sample numbers count from 1 and table entries from 0. The index is also stored in the
    // record, so that a later note without a sample number can still find its tuning.
    addiu(ctx, T8, A1, -1);             // 800335CC
    sb(ctx, 0x800335D0u, T8, A3, 8);    // 800335D0
    sll(ctx, V0, T8, 2);                // 800335D4
    addu(ctx, V0, V0, S1);              // 800335D8
    // The sample's own volume becomes the channel's volume, held to 63, the same ceiling that the
    // volume slides of the per-tick pass use.
    lbu(ctx, A1, V0, 3);                // 800335DC
    sltiu(ctx, V0, A1, 64);             // 800335E0
    {
        const bool t = bne(ctx, V0, ZERO);             // 800335E4
        nop(ctx);                       // 800335E8
        SHELL_BRANCH(t, BFC0DAF0, BFC0DAEC);
    }
PSX_LABEL(BFC0DAEC):
    SHELL_BLOCK(BFC0DAEC, 1);
    ori(ctx, A1, ZERO, 63);             // 800335EC
    SHELL_GOTO(BFC0DAF0);
PSX_LABEL(BFC0DAF0):
    SHELL_BLOCK(BFC0DAF0, 4);
    sb(ctx, 0x800335F0u, A1, A3, 7);    // 800335F0
    ori(ctx, V1, ZERO, 7);              // 800335F4
    {
        // With effect 7 the new volume is stored but not sent to the voice. The shift stands in
        // the branch's delay slot and so runs on both paths; the condition is taken before it, as
        // on the guest CPU.
        const bool t = beq(ctx, A2, V1);               // 800335F8
        sll(ctx, A1, A1, 8);            // 800335FC
        SHELL_BRANCH(t, BFC0DB0C, BFC0DB00);
    }
PSX_LABEL(BFC0DB00):
    SHELL_BLOCK(BFC0DB00, 3);
    // Both volume arguments get the same level x 256, so volume 63 goes out as 0x3F00, and a0 is
    // the channel. This overwrites the effect number in a2. The loop goes on using t1, t4, t5, t6,
    // t8 and a3 after the call without reloading them, so the callee has to leave them alone
    // although they are caller-saved by the usual MIPS convention.
    move(ctx, A2, A1);                  // 80033600
    jal(ctx, 0x80033604u);                  // 80033604
    move(ctx, A0, T1);              // 80033608
    PSX_CALL(0x80032A50u);
PSX_LABEL(BFC0DB0C):
    SHELL_BLOCK(BFC0DB0C, 5);
    // The voice's start address register counts in units of 8 bytes. Doubling the table value
    // means that the table counts in 16-byte steps, the size of one SPU ADPCM block.
    sll(ctx, V0, T8, 2);                // 8003360C
    addu(ctx, V0, V0, S1);              // 80033610
    lhu(ctx, V1, V0, 0);                // 80033614
    sll(ctx, V1, V1, 1);                // 80033618
    sh(ctx, 0x8003361Cu, V1, T6, 6);    // 8003361C
    SHELL_GOTO(BFC0DB20);
PSX_LABEL(BFC0DB20):
    SHELL_BLOCK(BFC0DB20, 2);
    {
        // A period of 0 means no new note: the search, key-on and pitch write are skipped, and
        // only the effect is still dispatched.
        const bool t = beq(ctx, T4, ZERO);             // 80033620
        nop(ctx);                       // 80033624
        SHELL_BRANCH(t, BFC0DC40, BFC0DB28);
    }
PSX_LABEL(BFC0DB28):
    SHELL_BLOCK(BFC0DB28, 3);
    // The search runs backwards from entry 35, at 0x381A, through the first 36 entries of
    // period_table. v1 follows the address as the index and is what the code after the loop uses.
    lui(ctx, V0, 0x8004);               // 80033628
    ori(ctx, V0, V0, 0x381A);           // 8003362C
    ori(ctx, V1, ZERO, 35);             // 80033630
    SHELL_GOTO(BFC0DB34);
PSX_LABEL(BFC0DB34):
    SHELL_BLOCK(BFC0DB34, 3);
    lhu(ctx, A0, V0, 0);                // 80033634
    {
        const bool t = beq(ctx, A0, T4);               // 80033638
        nop(ctx);                       // 8003363C
        SHELL_BRANCH(t, BFC0DB4C, BFC0DB40);
    }
PSX_LABEL(BFC0DB40):
    SHELL_BLOCK(BFC0DB40, 3);
    // If no entry equals the period, the loop ends with v1 = -1. The index formed below then falls
    // one short of its block, or to -1 in block 0, which is the negative case caught there.
    addiu(ctx, V1, V1, -1);             // 80033640
    {
        const bool t = bgez(ctx, V1);                  // 80033644
        addiu(ctx, V0, V0, -2);         // 80033648
        SHELL_BRANCH(t, BFC0DB34, BFC0DB4C);
    }
PSX_LABEL(BFC0DB4C):
    SHELL_BLOCK(BFC0DB4C, 11);
    // The sample index comes from the record and not from t8, because t8 is 0 when this note named
    // no sample. The low 4 bits of the tuning byte choose one of 16 blocks of 36 periods: tuning 2
    // with search index 11 gives 2 x 36 + 11 = 83.
    lbu(ctx, V0, A3, 8);                // 8003364C
    sll(ctx, V0, V0, 2);                // 80033650
    addu(ctx, V0, V0, S1);              // 80033654
    lbu(ctx, V0, V0, 2);                // 80033658
    andi(ctx, V0, V0, 0xF);             // 8003365C
    sll(ctx, A0, V0, 5);                // 80033660
    sll(ctx, V0, V0, 2);                // 80033664
    addu(ctx, V0, A0, V0);              // 80033668
    addu(ctx, V0, V0, V1);              // 8003366C
    {
        const bool t = bgez(ctx, V0);                  // 80033670
        nop(ctx);                       // 80033674
        SHELL_BRANCH(t, BFC0DB7C, BFC0DB78);
    }
PSX_LABEL(BFC0DB78):
    SHELL_BLOCK(BFC0DB78, 1);
    move(ctx, V0, ZERO);                // 80033678
    SHELL_GOTO(BFC0DB7C);
PSX_LABEL(BFC0DB7C):
    SHELL_BLOCK(BFC0DB7C, 3);
    // 16 blocks of 36 make 576 entries, so 575 is the last index that can be read.
    sltiu(ctx, A0, V0, 576);            // 8003367C
    {
        const bool t = bne(ctx, A0, ZERO);             // 80033680
        nop(ctx);                       // 80033684
        SHELL_BRANCH(t, BFC0DB8C, BFC0DB88);
    }
PSX_LABEL(BFC0DB88):
    SHELL_BLOCK(BFC0DB88, 1);
    ori(ctx, V0, ZERO, 575);            // 80033688
    SHELL_GOTO(BFC0DB8C);
PSX_LABEL(BFC0DB8C):
    SHELL_BLOCK(BFC0DB8C, 5);
    // The index is kept as well as the period, because arpeggio adds its steps to the index and
    // looks the result up again.
    sh(ctx, 0x8003368Cu, V0, A3, 0);    // 8003368C
    lbu(ctx, A0, A3, 13);               // 80033690
    // A new note restarts the vibrato position at 0 unless bit 2 or 3 of the waveform control byte
    // is set.
    andi(ctx, V1, A0, 0xC);             // 80033694
    {
        const bool t = bne(ctx, V1, ZERO);             // 80033698
        nop(ctx);                       // 8003369C
        SHELL_BRANCH(t, BFC0DBA4, BFC0DBA0);
    }
PSX_LABEL(BFC0DBA0):
    SHELL_BLOCK(BFC0DBA0, 1);
    sb(ctx, 0x800336A0u, ZERO, A3, 9);  // 800336A0
    SHELL_GOTO(BFC0DBA4);
PSX_LABEL(BFC0DBA4):
    SHELL_BLOCK(BFC0DBA4, 3);
    // The same rule for the tremolo position, using bits 6 and 7: a control byte below 64 has both
    // clear.
    sltiu(ctx, V1, A0, 64);             // 800336A4
    {
        const bool t = beq(ctx, V1, ZERO);             // 800336A8
        nop(ctx);                       // 800336AC
        SHELL_BRANCH(t, BFC0DBB4, BFC0DBB0);
    }
PSX_LABEL(BFC0DBB0):
    SHELL_BLOCK(BFC0DBB0, 1);
    sb(ctx, 0x800336B0u, ZERO, A3, 10); // 800336B0
    SHELL_GOTO(BFC0DBB4);
PSX_LABEL(BFC0DBB4):
    SHELL_BLOCK(BFC0DBB4, 5);
    // The effect is taken from the note again, since a2 may have been overwritten by the volume
    // call above.
    lbu(ctx, A2, T5, 2);                // 800336B4
    andi(ctx, A2, A2, 0xF);             // 800336B8
    ori(ctx, V1, ZERO, 3);              // 800336BC
    {
        const bool t = beq(ctx, A2, V1);               // 800336C0
        // Effects 3 and 5 slide towards a note, so they skip the key-on and keep the period
        // already in the record. This load sits in the delay slot of the test against 3 and
        // prepares the test against 5.
        ori(ctx, V1, ZERO, 5);          // 800336C4
        SHELL_BRANCH(t, BFC0DC0C, BFC0DBC8);
    }
PSX_LABEL(BFC0DBC8):
    SHELL_BLOCK(BFC0DBC8, 2);
    {
        const bool t = beq(ctx, A2, V1);               // 800336C8
        nop(ctx);                       // 800336CC
        SHELL_BRANCH(t, BFC0DC0C, BFC0DBD0);
    }
PSX_LABEL(BFC0DBD0):
    SHELL_BLOCK(BFC0DBD0, 2);
    // As with the volume call, t1, t5, t6 and a3 are used afterwards without a reload and must
    // come back unchanged.
    jal(ctx, 0x800336D0u);                  // 800336D0
    nop(ctx);                       // 800336D4
    PSX_CALL(0x80032A90u);
PSX_LABEL(BFC0DBD8):
    SHELL_BLOCK(BFC0DBD8, 13);
    // Key-on takes one bit per voice, spread over two 16-bit registers. Channel 17 gives 0x20000:
    // 0 goes to the lower register and 2 to the upper one. Volume and start address were written
    // earlier, so the voice starts with the new sample.
    ori(ctx, V0, ZERO, 1);              // 800336D8
    sllv(ctx, V0, V0, T1);              // 800336DC
    andi(ctx, V1, V0, 0xFFFF);          // 800336E0
    lui(ctx, A0, 0x1F80);               // 800336E4
    sh(ctx, 0x800336E8u, V1, A0, 0x1D88); // 800336E8
    srl(ctx, V0, V0, 16);               // 800336EC
    sh(ctx, 0x800336F0u, V0, A0, 0x1D8A); // 800336F0
    // The record gets the period of the tuned entry, not the one read from the note, and the pitch
    // below and later slides work from it.
    lhu(ctx, V0, A3, 0);                // 800336F4
    sll(ctx, V0, V0, 1);                // 800336F8
    lui(ctx, V1, 0x8004);               // 800336FC
    addu(ctx, V1, V1, V0);              // 80033700
    lhu(ctx, V0, V1, 0x37D4);           // 80033704
    sh(ctx, 0x80033708u, V0, A3, 2);    // 80033708
    SHELL_GOTO(BFC0DC0C);
PSX_LABEL(BFC0DC0C):
    SHELL_BLOCK(BFC0DC0C, 3);
    // Effects 3 and 5 join here with the period they already had. The load is signed, so a stored
    // value of 0x8000 or more counts as negative and also skips the division.
    lh(ctx, V0, A3, 2);                 // 8003370C
    {
        const bool t = blez(ctx, V0);                  // 80033710
        nop(ctx);                       // 80033714
        SHELL_BRANCH(t, BFC0DC40, BFC0DC18);
    }
PSX_LABEL(BFC0DC18):
    SHELL_BLOCK(BFC0DC18, 10);
    // The pitch is 7093789 / (2 x period), shifted left by 12 and divided by 44100; 0x1000 stands
    // for 44100 Hz. Period 428 gives 8287, then 769 after the second division. Both divisions drop
    // the fraction, so their order affects the result.
    sll(ctx, V0, V0, 1);                // 80033718
    lui(ctx, V1, 0x006C);               // 8003371C
    ori(ctx, V1, V1, 0x3E1D);           // 80033720
    div(ctx, V1, V0);                   // 80033724
    mflo(ctx, V0);                      // 80033728
    sll(ctx, V0, V0, 12);               // 8003372C
    ori(ctx, V1, ZERO, 44100);          // 80033730
    div(ctx, V0, V1);                   // 80033734
    mflo(ctx, V0);                      // 80033738
    sh(ctx, 0x8003373Cu, V0, T6, 4);    // 8003373C
    SHELL_GOTO(BFC0DC40);
PSX_LABEL(BFC0DC40):
    SHELL_BLOCK(BFC0DC40, 8);           // dispatch through row_effect_table
    // The table starts at effect 3. After the subtraction and the byte mask effects 0 to 2 become
    // 253 to 255, so one unsigned test against 13 sorts them out. Effect 12 gives index 9, byte
    // offset 36.
    lbu(ctx, V0, T5, 2);                // 80033740
    bios_lw(ctx, 0x80033744u, V1, SP, 16); // 80033744 row_effect_table
    andi(ctx, V0, V0, 0xF);             // 80033748
    addiu(ctx, V0, V0, -3);             // 8003374C
    andi(ctx, V0, V0, 0xFF);            // 80033750
    sltiu(ctx, A0, V0, 13);             // 80033754
    {
        const bool t = beq(ctx, A0, ZERO);             // 80033758 effects 0-2: no row work
        sll(ctx, V0, V0, 2);            // 8003375C
        SHELL_BRANCH_OUT(t, 0x80033834u, BFC0DC60);
    }
PSX_LABEL(BFC0DC60):
    SHELL_BLOCK(BFC0DC60, 5);
    addu(ctx, V0, V0, V1);              // 80033760
    bios_lw(ctx, 0x80033764u, V0, V0, 0); // 80033764
    nop(ctx);                           // 80033768
    {
        // This is a jump, not a call: ra is not set for the handler, which has to rejoin the loop
        // through the next-channel step.
        const u32 t = jr(ctx, V0);      // 8003376C the row handler
        nop(ctx);                       // 80033770
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0DC74):
    SHELL_BLOCK(BFC0DC74, 7);           // end of the row
    bios_lw(ctx, 0x80033774u, V0, S0, 0x3D78); // 80033774
    // fp is loaded again because a row handler may have changed the pattern delay. The exit writes
    // fp back to memory, and the copy taken at entry would undo that change.
    lbu(ctx, FP, S0, 0x3D54);           // 80033778
    addiu(ctx, V0, V0, 1);              // 8003377C
    bios_lw(ctx, 0x80033780u, V1, S0, 0x3D64); // 80033780
    sltiu(ctx, A0, V0, 64);             // 80033784
    {
        // Row 64 or a break raised in this row leaves for 0x80033B04 with the raised row number
        // still only in v0; the store below is not reached on that path.
        const bool t = beq(ctx, A0, ZERO);             // 80033788
        nop(ctx);                       // 8003378C
        SHELL_BRANCH_OUT(t, 0x80033B04u, BFC0DC90);
    }
PSX_LABEL(BFC0DC90):
    SHELL_BLOCK(BFC0DC90, 2);
    {
        const bool t = bne(ctx, V1, ZERO);             // 80033790
        nop(ctx);                       // 80033794
        SHELL_BRANCH_OUT(t, 0x80033B04u, BFC0DC98);
    }
PSX_LABEL(BFC0DC98):
    SHELL_BLOCK(BFC0DC98, 2);
    j(ctx);                              // 80033798
    // The delay slot stores the next row, which the next row tick reads unless a jump or break
    // replaces it.
    bios_sw(ctx, 0x8003379Cu, V0, S0, 0x3D78); // 8003379C
    SHELL_GOTO(BFC0DCA8);
PSX_LABEL(BFC0DCA0):
    SHELL_BLOCK(BFC0DCA0, 2);           // a tick without a row: the per-tick pass
    jal(ctx, 0x800337A0u);                  // 800337A0
    nop(ctx);                       // 800337A4
    PSX_CALL(0x80032B24u);
PSX_LABEL(BFC0DCA8):
    SHELL_BLOCK(BFC0DCA8, 13);
    // On a tick without a row, fp still holds the value read at entry, so this store puts back the
    // delay as it was then.
    sb(ctx, 0x800337A8u, FP, S0, 0x3D54); // 800337A8
    bios_lw(ctx, 0x800337ACu, S0, SP, 24); // 800337AC
    bios_lw(ctx, 0x800337B0u, S1, SP, 28); // 800337B0
    bios_lw(ctx, 0x800337B4u, S2, SP, 32); // 800337B4
    bios_lw(ctx, 0x800337B8u, S3, SP, 36); // 800337B8
    bios_lw(ctx, 0x800337BCu, S4, SP, 40); // 800337BC
    bios_lw(ctx, 0x800337C0u, S5, SP, 44); // 800337C0
    bios_lw(ctx, 0x800337C4u, S6, SP, 48); // 800337C4
    bios_lw(ctx, 0x800337C8u, S7, SP, 52); // 800337C8
    bios_lw(ctx, 0x800337CCu, FP, SP, 56); // 800337CC
    bios_lw(ctx, 0x800337D0u, RA, SP, 60); // 800337D0
    {
        const u32 t = jr(ctx, RA);          // 800337D4
        addiu(ctx, SP, SP, 64);         // 800337D8
        PSX_JUMP_TO(t);
    }
}

// Next-channel step: note address, channel, record and voice base move on one
// channel, then the loop test of the row pass. Every effect without row work
// ends here; a handler that has moved the note address itself enters at
// 0x80033838.
PSX_BIOS_ROUTINE(1FC0DD34, 0x14) {
    PSX_BIOS_ENTRY(1FC0DD34) {
        PSX_RESUME_AT(BFC0DD38);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DD34, 1);
    // A note is 4 bytes, so t5 moves by 4. The entry one instruction further on leaves this step
    // out, for a handler that has done it already; entering here instead would skip a channel's
    // note.
    addiu(ctx, T5, T5, 4);              // 80033834
    SHELL_GOTO(BFC0DD38);
PSX_LABEL(BFC0DD38):
    SHELL_BLOCK(BFC0DD38, 4);
    // Channel number, 16-byte record and 16-byte voice block have to advance together, or later
    // channels would play on the wrong voice. The last addition is in the jump's delay slot and is
    // done before the loop test at 0x8003355C runs.
    addiu(ctx, T1, T1, 1);              // 80033838
    addiu(ctx, A3, A3, 16);             // 8003383C
    j(ctx);                              // 80033840
    addiu(ctx, T6, T6, 16);         // 80033844
    PSX_JUMP_TO(0x8003355Cu);
}
