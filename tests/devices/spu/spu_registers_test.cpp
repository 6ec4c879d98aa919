// Register file, key on/off, sound-RAM transfers and the interrupt on an address.
#include <gtest/gtest.h>

#include "spu_test_util.h"

using namespace spu_test;

// Address registers count in units of 8 bytes and a block is 16 bytes long, so both addresses are
// rounded down to a block: 0x1235 * 8 = 0x91A8 becomes 0x91A0, and 0x0001 * 8 = 8 becomes 0.
TEST(SpuRegisters, KeyOnTakesAlignedStartAndLoop) {
    fresh();
    spu_write(voice_reg(0, 0x6), 0x0001);  // start: bit 0 ignored
    spu_write(voice_reg(0, 0xE), 0x1235);  // loop
    spu_write(kKonLo, 0x0001);
    const SpuVoice& v = spu_internal::voices[0];
    EXPECT_EQ(v.active, 1);
    EXPECT_EQ(v.cur_addr, 0u);
    EXPECT_EQ(v.repeat_addr, 0x91A0u);
    // A block holds 28 samples, so index 28 means the block is used up and the first rendered
    // frame must decode the start block.
    EXPECT_EQ(v.sample_idx, 28);
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, SPU_EV_KEYON);
    EXPECT_EQ(ev[0].v, 0);
}

TEST(SpuRegisters, KeyRegistersSelectVoices) {
    struct Case {
        uint32_t address;
        uint32_t value;
        uint32_t expected_active;
    };
    // The high register starts at voice 16, so its bit 7 is voice 16 + 7 = 23. Its bits 8-15 would
    // be voices 24-31, which do not exist.
    const Case cases[] = {
        {kKonHi, 0x0080, 1u << 23},           // voice 23 only
        {kKonLo, 0xFFFF0001, 1u << 0},        // only the low halfword of a wide write
        {kKonLo, 0x8001, (1u << 15) | 1u},    // several voices
        {kKonHi, 0xFF00, 0},                  // bits 8-15 of the high register select nothing
    };
    for (const Case& c : cases) {
        fresh();
        spu_write(c.address, c.value);
        uint32_t active = 0;
        for (int n = 0; n < 24; ++n)
            if (spu_internal::voices[n].active) active |= 1u << n;
        EXPECT_EQ(active, c.expected_active) << std::hex << c.address << " " << c.value;
    }
}

TEST(SpuRegisters, KeyOffOfIdleVoiceRecordsNothing) {
    fresh();
    spu_write(kKoffLo, 0x0004);
    EXPECT_EQ(spu_event_total(), 0u);
    EXPECT_EQ(spu_internal::voices[2].env_phase, 0);
    spu_write(kKonLo, 0x0004);
    // The same write now finds a sounding voice, so it logs an event and moves the envelope to
    // phase 3, release.
    spu_write(kKoffLo, 0x0004);
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].kind, SPU_EV_KEYOFF);
    EXPECT_EQ(spu_internal::voices[2].env_phase, 3);
    SpuGlobalState g;
    spu_get_global_state(&g);
    // Both registers keep the last value written: key-off does not clear the key-on bit.
    EXPECT_EQ(g.koff, 0x0004u);
    EXPECT_EQ(g.kon, 0x0004u);
}

TEST(SpuRegisters, EndxSetWhenLoopEndBlockDecoded) {
    fresh();
    put_flat_block(0x1000, 0x0C, 0x03, 0);  // loop end + repeat
    spu_write(kCtrl, 0x8000);
    spu_write(voice_reg(3, 0x6), 0x1000 / 8);
    spu_write(voice_reg(3, 0xE), 0x1000 / 8);
    spu_write(voice_reg(3, 0x4), 0x1000);
    spu_write(kKonLo, 1u << 3);
    // Key-on fetches no block, so the flag stays clear until a frame is rendered.
    EXPECT_EQ(spu_read(0x1F801D9C) & (1u << 3), 0u);
    run_frames(1);  // first sample decodes the block
    EXPECT_EQ(spu_read(0x1F801D9C) & (1u << 3), 1u << 3);
    spu_write(kKonLo, 1u << 3);  // key-on clears the bit again
    EXPECT_EQ(spu_read(0x1F801D9C) & (1u << 3), 0u);
}

TEST(SpuRegisters, VolumeRegistersFixedAndSweep) {
    fresh();
    // With bit 15 clear the value is a fixed level, held doubled: 0x4000 * 2 = 0x8000, 0x1234 * 2
    // = 0x2468. The address at 0x1F801E00 shows the doubled level, the register itself the value
    // as written.
    spu_write(voice_reg(0, 0x0), 0x4000);
    EXPECT_EQ(spu_read(0x1F801E00), 0x8000u);  // -32768 as a halfword
    EXPECT_EQ(spu_read(voice_reg(0, 0x0)), 0x4000u);
    spu_write(voice_reg(0, 0x2), 0x1234);
    EXPECT_EQ(spu_read(0x1F801E02), 0x2468u);
    // Sweep mode: the read returns the moving level, not the written value.
    spu_write(kMainL, 0x3FFF);
    // Bit 15 selects a sweep, which starts from the level already there, 0x3FFF * 2 = 0x7FFE, and
    // does not reset it.
    spu_write(kMainL, 0x8000);
    EXPECT_EQ(spu_read(kMainL), 0x7FFEu);
    spu_write(kCtrl, 0x8000);
    run_frames(1);
    EXPECT_EQ(spu_read(kMainL), 0x7FFFu);
    EXPECT_EQ(spu_read(0x1F801DB8), 0x7FFFu);
}

TEST(SpuRegisters, AddressesOutsideTheBlock) {
    fresh();
    spu_write(0x1F801E00, 0x1234);
    EXPECT_EQ(spu_read(0x1F801E00), 0u);
    EXPECT_EQ(spu_read(0x1F801E60), 0u);
    EXPECT_EQ(spu_read(0x1F801E70), 0u);
    spu_write(0x1F801DB4, 0xBEEF);  // any other address in the block is stored
    EXPECT_EQ(spu_read(0x1F801DB4), 0xBEEFu);
    // Two writes but one trace entry: the ignored write leaves none, the stored one logs its
    // address and value.
    EXPECT_TRUE(trace_events.size() == 1 && trace_events[0].type == 1 &&
                trace_events[0].value == 0x1F801DB4 && trace_events[0].argument == 0xBEEF);
}

TEST(SpuRegisters, StatusReflectsControlAndFlag) {
    fresh();
    spu_write(kCtrl, 0x80BF);  // bit 5 also shows in status bit 7
    EXPECT_EQ(spu_read(kStatus), 0x3Fu | 0x80u);
    spu_write(kCtrl, 0x0000);
    EXPECT_EQ(spu_read(kStatus), 0u);
    // Bit 11 follows the capture position's second half.
    spu_write(kCtrl, 0x8000);
    // A frame moves the capture position by 2 bytes: 256 frames reach 0x200, the second half of
    // the 0x400-byte buffer, and 256 more wrap it to 0.
    run_frames(256);
    EXPECT_EQ(spu_read(kStatus) & 0x800, 0x800u);
    run_frames(256);
    EXPECT_EQ(spu_read(kStatus) & 0x800, 0u);
}

TEST(SpuTransfers, DataPortWritesAndWraps) {
    fresh();
    spu_write(kTransferAddr, 0x0200);
    spu_write(kTransferData, 0xA1B2);
    spu_write(kTransferData, 0xC3D4);
    const uint8_t* ram = spu_get_ram_ptr();
    EXPECT_EQ(ram[0x1000], 0xB2);
    EXPECT_EQ(ram[0x1001], 0xA1);
    EXPECT_EQ(ram[0x1002], 0xD4);
    EXPECT_EQ(ram[0x1003], 0xC3);
    // 0x7FFFE holds both bytes and wraps to 0.
    spu_write(kTransferAddr, 0xFFFF);  // 0x7FFF8
    spu_write(kTransferData, 0x1111);
    spu_write(kTransferData, 0x2222);
    spu_write(kTransferData, 0x3333);
    spu_write(kTransferData, 0x4455);
    spu_write(kTransferData, 0x6677);
    EXPECT_EQ(ram[0x7FFFE], 0x55);
    EXPECT_EQ(ram[0x7FFFF], 0x44);
    EXPECT_EQ(ram[0x0000], 0x77);
    // 0x7FFF8 plus five halfwords is 0x80002, which wraps to 2 in 512 KB of RAM.
    EXPECT_EQ(spu_internal::transfer_addr, 2u);
}

TEST(SpuTransfers, DmaWordsAndTheEndOfRam) {
    fresh();
    spu_write(kTransferAddr, 0x0100);
    // The return value is the address after the word: 0x0100 * 8 + 4 = 0x804.
    EXPECT_EQ(spu_dma_write(0x44332211), 0x804u);
    EXPECT_EQ(spu_dma_write(0x88776655), 0x808u);
    // Reads and writes move the same address, so it must be set back before reading the words
    // again.
    spu_write(kTransferAddr, 0x0100);
    EXPECT_EQ(spu_dma_read(), 0x44332211u);
    EXPECT_EQ(spu_dma_read(), 0x88776655u);
    const uint8_t* ram = spu_get_ram_ptr();
    EXPECT_EQ(ram[0x800], 0x11);
    EXPECT_EQ(ram[0x807], 0x88);
    // A word at 0x7FFFE is dropped; the address wraps to 2.
    spu_internal::transfer_addr = 0x7FFFE;
    EXPECT_EQ(spu_dma_write(0xFFFFFFFF), 2u);
    EXPECT_EQ(ram[0x7FFFE], 0);
    EXPECT_EQ(ram[0x7FFFF], 0);
    EXPECT_EQ(ram[0], 0);
    // Set directly, because the address register moves in steps of 8 bytes and cannot land on
    // 0x7FFFE.
    spu_internal::transfer_addr = 0x7FFFE;
    EXPECT_EQ(spu_dma_read(), 0u);
    EXPECT_EQ(spu_internal::transfer_addr, 2u);
    // The last whole word still fits.
    spu_internal::transfer_addr = 0x7FFFC;
    spu_dma_write(0xCAFEF00D);
    EXPECT_EQ(ram[0x7FFFC], 0x0D);
    EXPECT_EQ(ram[0x7FFFF], 0xCA);
    EXPECT_EQ(spu_dma_ready(), 1);
}

TEST(SpuIrq, TransferAddressMatchFiresOnceUntilAcknowledged) {
    fresh();
    spu_write(kIrqAddr, 0x0100);
    spu_write(kCtrl, 0x8040);
    EXPECT_TRUE(irqs.empty());
    // Setting the address is enough to fire; no data has to move.
    spu_write(kTransferAddr, 0x0100);
    ASSERT_EQ(irqs.size(), 1u);
    EXPECT_EQ(irqs[0].line, 9);
    EXPECT_EQ(irqs[0].detail, 0x800u);
    EXPECT_EQ(spu_read(kStatus) & 0x40, 0x40u);
    // The status flag is still set, so a second match raises nothing.
    spu_write(kTransferAddr, 0x0100);
    EXPECT_EQ(irqs.size(), 1u);
    spu_write(kCtrl, 0x8000);  // bit 6 clear: acknowledge
    EXPECT_EQ(spu_read(kStatus) & 0x40, 0u);
    spu_write(kTransferAddr, 0x0100);
    EXPECT_EQ(irqs.size(), 1u);  // interrupt not enabled
    spu_write(kCtrl, 0x8040);    // re-armed: the halfword at transfer_addr matches
    EXPECT_EQ(irqs.size(), 2u);
    auto ev = events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().kind, SPU_EV_IRQ);
    // Voices are numbered 0-23; 0xFF stands for none, as this match came from the transfer
    // address. The event carries the byte address 0x800, not the register value 0x0100.
    EXPECT_EQ(ev.back().v, 0xFF);
    EXPECT_EQ(ev.back().addr, 0x800u);
    EXPECT_EQ(ev.back().pitch, 0);
    EXPECT_EQ(ev.back().vol_l, 0);
}

TEST(SpuIrq, AccessRangesTestEveryBlockTheyCover) {
    struct Case {
        uint32_t transfer_addr;
        uint16_t irq_addr;
        bool dma;
        bool fires;
    };
    const Case cases[] = {
        {0x806, 0x0100, false, true},   // halfword inside block 0x100
        {0x808, 0x0100, false, false},  // next block
        {0x7FC, 0x0100, true, false},   // word 0x7FC..0x7FF stays in block 0xFF
        {0x7FE, 0x0100, true, true},    // word 0x7FE..0x801 reaches block 0x100
    };
    for (const Case& c : cases) {
        fresh();
        spu_write(kIrqAddr, c.irq_addr);
        spu_internal::transfer_addr = c.transfer_addr;
        // Stored straight into the register array, because a control write tests the transfer
        // address at once and would fire for 0x806 before the access under test.
        spu_internal::spu_regs[spu_internal::R_CTRL] = 0x8040;
        if (c.dma)
            spu_dma_write(0);
        else
            spu_write(kTransferData, 0);
        // The third case also shows that the address is not tested again after the access: it ends
        // at 0x800, inside block 0x100, yet nothing fires.
        EXPECT_EQ(irqs.size(), c.fires ? 1u : 0u) << std::hex << c.transfer_addr;
    }
}

TEST(SpuIrq, VoiceBlockFetchFires) {
    fresh();
    put_flat_block(0x2000, 0x0C, 0x00, 1);
    spu_write(kIrqAddr, 0x2008 / 8);  // second half of the block
    spu_write(kCtrl, 0x8040);
    spu_write(voice_reg(0, 0x6), 0x2000 / 8);
    spu_write(voice_reg(0, 0x4), 0x1000);
    spu_write(kKonLo, 1);
    run_frames(1);
    ASSERT_EQ(irqs.size(), 1u);
    // The detail is the interrupt address, not the block start 0x2000.
    EXPECT_EQ(irqs[0].detail, 0x2008u);
}
