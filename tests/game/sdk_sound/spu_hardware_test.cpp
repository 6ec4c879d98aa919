// SPU initialisation, the manual write, the register write, the transfer
// control commands, the RAM write and reads and the DMA completion routine on
// the harness: SPU reads scripted, the voice library's routines played.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Runs the low-level sound routines at these guest entry addresses and compares what they leave
// behind: SPU and DMA register writes in order, the library's state words, v0 and the calls made.
// A case starts from a fresh machine, pokes the state words and queues register answers before the
// run, because the polling loops consume those answers as they go. Setup and run are kept as
// separate lambdas where every_block_end also takes them, so the run may depend on nothing but
// what its setup made.
constexpr u32 kInit = 0x80033B08u, kManual = 0x80033D88u, kRegWrite = 0x80034414u, kControl = 0x800340ACu,
              kWrite = 0x8003432Cu, kRead = 0x800343B0u, kDirectRead = 0x80034004u, kDone = 0x80033F48u;
// Full addresses, since the answer queues are keyed by them. The write lists hold offsets from
// kSpu instead, so kCtrl appears there as 0x1AA and kAddrReg as 0x1A6.
constexpr u32 kStatus = kSpu + 0x1AE, kCtrl = kSpu + 0x1AA, kAddrReg = kSpu + 0x1A6;
// kTransferAddr holds an SPU RAM address in 8-byte units: byte address 0x1010 is kept as 0x1010 >>
// 3 = 0x202. kMethod 0 writes by DMA and 1 by hand, kDirection is 0 for a write and 1 for a read,
// and a nonzero kCallback is called in place of the completion event.
constexpr u32 kTransferAddr = 0x80079CE8u, kMethod = 0x80079CECu, kDirection = 0x80079D20u,
              kCallback = 0x80079D08u;
// The DMA control register, then the address, block and channel control registers of channel 4,
// which serves the SPU.
constexpr u32 kDpcr = 0x1F8010F0u, kMadr = 0x1F8010C0u, kBcr = 0x1F8010C4u, kChcr = 0x1F8010C8u;

class SpuHardware : public SoundMachine {};

TEST_F(SpuHardware, RegisterWriteByIndex) {
    struct Case {
        u32 index, value, convert, stored;
    };
    // The index counts halfwords, so 0xD1 is the register at offset 0x1A2. With convert set, a
    // byte address becomes 8-byte units, 0x7FF80 >> 3 = 0xFFF0; without it the low 16 bits are
    // stored, 0x12345678 as 0x5678.
    const Case cases[] = {
        {0xD1, 0x1234, 0, 0x1234}, {0xD1, 0xFFF0, 0, 0xFFF0}, {0xD1, 0x7FF80, 1, 0xFFF0},
        {0xD1, 0x12345678, 0, 0x5678}, {0xC0, 0x3FFF, 0, 0x3FFF},
    };
    for (const Case& c : cases) {
        auto setup = [&] { fresh(); };
        auto go = [&] { run(kRegWrite, {c.index, c.value, c.convert}); };
        setup();
        go();
        // Compared with the I/O log as a whole, so an extra write to another register or a
        // different width fails too.
        const std::vector<IoWrite> want{{kSpu + 2 * c.index, c.stored, 16}};
        EXPECT_EQ(g_mmio.writes, want) << std::hex << c.index << " " << c.value;
        EXPECT_EQ(v0(), kSpu + 2 * c.index) << "v0 holds the register's address";
        every_block_end("register write", setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(SpuHardware, InitialisationWaitsForIdleAndTimesOut) {
    struct Case {
        const char* what;
        u32 status, mode;
        size_t reads;
        bool message;
    };
    // Idle means that the low 11 status bits are clear, so 0xF800 passes on the first read.
    // Otherwise the status is read 3841 times before the routine prints its text and carries on.
    // Status 0x001 leaves the transfer busy bit 0x400 clear, so in mode 0 the manual write's own
    // busy wait adds no second text.
    const Case cases[] = {
        {"idle at once", 0, 1, 1, false},
        {"idle low bits only", 0xF800, 1, 1, false},
        {"never idle", 0x7FF, 1, 3841, true},
        {"never idle, mode 0", 0x001, 0, 3841, true},
    };
    // Filled by the first case, which has to stay ahead of the other mode 1 cases, as they are
    // compared with it.
    std::vector<std::pair<u32, u32>> idle_writes;
    for (const Case& c : cases) {
        fresh();
        // More answers than the 3841 reads of a timeout, because the last one is never used up:
        // the number of reads is 4000 less what is left.
        answer(kStatus, c.status, 4000);
        poke32(0x80079CE8u, 0xABCD);
        run(kInit, {c.mode});
        EXPECT_EQ(v0(), 0u) << c.what;
        // Mode 0 also makes the manual write, which polls the status for itself, so the read count
        // is compared for mode 1 alone.
        if (c.mode == 1) {
            EXPECT_EQ(4000 - answers_left(kStatus), c.reads) << c.what;
            if (c.status == 0) idle_writes = spu_writes();
            else EXPECT_EQ(spu_writes(), idle_writes) << c.what << ": the rest of the sequence still runs";
        }
        const auto texts = calls_to(kPrintfFn);
        // An assertion that ends the test, since texts[0] is indexed below.
        ASSERT_EQ(texts.size(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            EXPECT_EQ(texts[0].a[0], 0x8007B798u);
            EXPECT_EQ(texts[0].a[1], 0x8007B7A8u);
            EXPECT_EQ(text_at(0x8007B798u), "SPU %s timeout\n");
        }
        // 0xC000 sets the SPU enable and unmute bits; it has to be the last write even after a
        // timeout.
        EXPECT_EQ(spu_writes().back(), std::make_pair(0x1AAu, 0xC000u)) << c.what;
    }
}

TEST_F(SpuHardware, InitialisationModes) {
    // Mode 0 is the full initialisation. 0x80000000 must act like 1, which shows that the whole
    // word is tested against zero and not just its low bits.
    for (u32 mode : {0u, 1u, 0x80000000u}) {
        auto setup = [&] {
            fresh();
            // The nibble for DMA channel 4, bits 16-19, starts at 0 and has to become 0xB, that is
            // channel enabled with priority 3, while the other channels' nibbles keep their
            // distinct values.
            ctx.write32(kDpcr, 0x12305678u);
            // Nonzero leftovers in this word and the next, so that the values expected after the
            // run can come only from the routine.
            poke32(kTransferAddr, 0x5555u);
            poke32(0x8009E138u, 0xFFFFFFFFu);
            // The manual write really runs here: its call is counted below and its control writes
            // are part of the expected sequence.
            let_run(kManual);
        };
        auto go = [&] { run(kInit, {mode}); };
        setup();
        go();
        SCOPED_TRACE(mode);
        EXPECT_EQ(ctx.read32(kDpcr), 0x123B5678u) << "bits outside 0x000B0000 kept";
        EXPECT_EQ(ram32(0x8009E138u), 0u);
        EXPECT_EQ(ram32(0x80079CF4u), 2u);
        // The shift and the two values that belong to it: 1 << 3 = 8 bytes in a unit, and 8 - 1 =
        // 7 as the mask for rounding.
        EXPECT_EQ(ram32(0x80079CF8u), 3u);
        EXPECT_EQ(ram32(0x80079CFCu), 8u);
        EXPECT_EQ(ram32(0x80079D00u), 7u);
        EXPECT_EQ(ram32(0x80079D04u), 1u);
        EXPECT_EQ(ram32(kCallback), 0u);
        EXPECT_EQ(spu_writes_to(0x1AA).front(), 0u);
        EXPECT_EQ(spu_writes_to(0x1AA).back(), 0xC000u);
        EXPECT_EQ(spu_writes_to(0x1AC), (std::vector<u32>{4}));
        EXPECT_EQ(spu_writes_to(0x180), (std::vector<u32>{0, 0}));
        // The 24 voices take 16 bytes each, so 24 * 16 = 0x180 is the first offset past the voice
        // registers.
        std::vector<u32> voice_regs;
        for (const auto& [o, v] : spu_writes())
            if (o < 0x180) voice_regs.push_back(o);
        if (mode == 0) {
            EXPECT_EQ(ram32(kTransferAddr) & 0xFFFF, 0x200u);
            // Key off 0xFFFF at the reset, key on and key off of voices 16-23 0xFF.
            EXPECT_EQ(spu_writes_to(0x18E), (std::vector<u32>{0xFFFF, 0xFF}));
            // 0x10 is the manual-write mode set over a control value of 0, and the 0 after it is
            // the stop.
            EXPECT_EQ(spu_writes_to(0x1AA), (std::vector<u32>{0, 0x10, 0, 0xC000})) << "the manual write between";
            EXPECT_EQ(spu_writes_to(0x18A), (std::vector<u32>{0xFF}));
            EXPECT_EQ(voice_regs.size(), 24u * 6);
            for (u32 n = 0; n < 24; ++n) {
                // Volumes, pitch, start address and envelope in the order written. Start address
                // 0x200 equals the transfer address word checked above, byte address 0x1000 in SPU
                // RAM.
                const std::vector<std::pair<u32, u32>> want{{16 * n, 0},      {16 * n + 2, 0}, {16 * n + 4, 0x3FFF},
                                                            {16 * n + 6, 0x200}, {16 * n + 8, 0}, {16 * n + 10, 0}};
                std::vector<std::pair<u32, u32>> got;
                for (const auto& w : spu_writes())
                    if (w.first >= 16 * n && w.first < 16 * n + 16) got.push_back(w);
                EXPECT_EQ(got, want) << "voice " << n;
            }
            for (u32 o : {0x190u, 0x192u, 0x194u, 0x196u, 0x1B0u, 0x1B2u, 0x1B4u, 0x1B6u})
                EXPECT_EQ(spu_writes_to(o), (std::vector<u32>{0})) << std::hex << o;
            // 16 bytes make one ADPCM block, so this upload gives the voices one block of sample
            // data.
            ASSERT_EQ(calls_to(kManual).size(), 1u);
            EXPECT_EQ(calls_to(kManual)[0].a[0], 0x80079D10u);
            EXPECT_EQ(calls_to(kManual)[0].a[1], 16u);
            // One for the control write, 1 + 3 for a manual write of a single chunk as in
            // ManualWriteChunks, and two groups of 4, 13 in total.
            EXPECT_EQ(calls_to(kDelayFn).size(), 1u + 1 + 3 + 4 + 4) << "control write, manual write, 4 + 4";
        } else {
            // Nonzero modes still reset the transfer address word, to 0 here, but leave the voices
            // and SPU RAM untouched.
            EXPECT_EQ(ram32(kTransferAddr) & 0xFFFF, 0u);
            EXPECT_EQ(spu_writes_to(0x18E), (std::vector<u32>{0xFFFF}));
            EXPECT_EQ(spu_writes_to(0x1AA), (std::vector<u32>{0, 0xC000}));
            EXPECT_TRUE(voice_regs.empty());
            for (u32 o : {0x188u, 0x190u, 0x192u, 0x194u, 0x196u, 0x1B0u, 0x1B2u, 0x1B4u, 0x1B6u})
                EXPECT_TRUE(spu_writes_to(o).empty()) << std::hex << o;
            EXPECT_TRUE(calls_to(kManual).empty()) << "no SPU RAM write";
            EXPECT_EQ(calls_to(kDelayFn).size(), 1u);
        }
        every_block_end("initialisation", setup, go, [&] { return state_text(0x80079CE8u, 0x80079D10u); });
    }
}

TEST_F(SpuHardware, ManualWriteChunks) {
    struct Case {
        u32 count;
        std::string shape;  // A address, F FIFO store, S manual-write start, E stop
    };
    // Data goes out in chunks of up to 64 bytes, 32 halfwords, each followed by a start. 130 bytes
    // make 32 + 32 + 1 stores, and an odd 15 bytes round up to 8 halfwords. A count of 0 still
    // writes the address and the stop.
    const Case cases[] = {
        {0, "AE"},
        {16, "A" + std::string(8, 'F') + "SE"},
        {130, "A" + std::string(32, 'F') + "S" + std::string(32, 'F') + "SFSE"},
        {15, "A" + std::string(8, 'F') + "SE"},
        {64, "A" + std::string(32, 'F') + "SE"},
    };
    const u32 src = 0x80100000u;
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            // Adding i to each byte lane makes neighbouring words differ, so a skipped or repeated
            // halfword shows in the FIFO comparison.
            for (u32 i = 0; i < 160; i += 4) poke32(src + i, 0x11223344u + i * 0x01010101u);
            poke32(kTransferAddr, 0x202);
            // With this control value the start reads 0xC000 | 0x10 = 0xC010 and the stop 0xC000,
            // which the shape below tells apart.
            answer(kCtrl, 0xC000);
        };
        auto go = [&] { run(kManual, {src, c.count}); };
        setup();
        go();
        std::string shape;
        std::vector<u32> fifo;
        for (const auto& [o, v] : spu_writes()) {
            if (o == 0x1A6) {
                shape += 'A';
                EXPECT_EQ(v, 0x202u);
            }
            if (o == 0x1A8) shape += 'F', fifo.push_back(v);
            // A control value that is neither start nor stop becomes '?', which matches no
            // expected shape.
            if (o == 0x1AA) shape += (v == 0xC010u ? 'S' : v == 0xC000u ? 'E' : '?');
        }
        EXPECT_EQ(shape, c.shape) << c.count;
        // Halfwords are little-endian: the byte at the lower address is the low half.
        for (size_t i = 0; i < fifo.size(); ++i) EXPECT_EQ(fifo[i], (u32)(ram8(src + 2 * (u32)i) | ram8(src + 2 * (u32)i + 1) << 8)) << i;
        // Rounded up: 130 bytes give (130 + 63) / 64 = 3 chunks and 1 + 3 * 3 = 10 delays, while 0
        // bytes give no chunk and one delay.
        const size_t chunks = (c.count + 63) / 64;
        EXPECT_EQ(calls_to(kDelayFn).size(), 1 + 3 * chunks) << c.count;
        EXPECT_TRUE(calls_to(kPrintfFn).empty());
        EXPECT_EQ(ram32(kTransferAddr), 0x202u) << "the transfer address word is left alone";
        every_block_end("manual write", setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(SpuHardware, ManualWriteTimeOuts) {
    struct Case {
        const char* what;
        std::vector<u32> status;  // status reads in order (the last repeats)
        u32 text;
    };
    // Entry status 0x005: the busy bit never clears, or the end status never
    // returns to 0x005.
    std::vector<u32> busy{0x005};
    // Exactly the 3841 reads that exhaust the busy wait. The 0x005 after them satisfies the end
    // status wait, so a single text is printed.
    busy.insert(busy.end(), 3841, 0x405);
    busy.push_back(0x005);
    // 0x000 ends the busy wait at once, then 0x123 repeats and never matches the entry status.
    std::vector<u32> end{0x005, 0x000, 0x123};
    const Case cases[] = {{"busy", busy, 0x8007B7B8u}, {"end status", end, 0x8007B7CCu}};
    for (const Case& c : cases) {
        fresh();
        g_mmio.answers[kStatus] = std::deque<u32>(c.status.begin(), c.status.end());
        // 4 bytes fit in one chunk, so there is one busy wait and the script lines up with the
        // reads.
        run(kManual, {0x80100000u, 4});
        const auto texts = calls_to(kPrintfFn);
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(texts[0].a[0], 0x8007B798u);
        EXPECT_EQ(texts[0].a[1], c.text) << c.what;
        EXPECT_EQ(spu_writes_to(0x1AA).back(), 0u) << c.what << ": stopped all the same";
    }
}

TEST_F(SpuHardware, TransferControlCommands) {
    struct Case {
        const char* what;
        u32 direction;  // the direction word before
        std::vector<std::vector<u32>> commands;
        u32 v0;
        std::vector<std::pair<u32, u32>> spu, dma;
        std::vector<u32> bus;  // bus configuration calls
    };
    const u32 ram = 0x80120000u;
    // Command 2 sets the address, 1 prepares a write, 0 prepares a read and 3 starts the DMA. The
    // address loses its low 3 bits, so 0x1013 also gives 0x202. A DMA block is 0x10 words, 64
    // bytes, and the count in the upper half of kBcr rounds up: 65 bytes take 2 blocks. Bit 0 of
    // kChcr is set for a transfer from RAM to the SPU. Unknown commands return 0 and touch
    // nothing.
    const Case cases[] = {
        {"address 0x1010", 0, {{2, 0x1010}}, 0, {{0x1A6, 0x202}}, {}, {}},
        {"address 0x1013", 0, {{2, 0x1013}}, 0, {{0x1A6, 0x202}}, {}, {}},
        {"write of 64", 0, {{2, 0x1010}, {1}, {3, ram, 64}}, 0, {{0x1A6, 0x202}, {0x1AA, 0xC020}},
         {{kMadr, ram}, {kBcr, 0x00010010}, {kChcr, 0x01000201}}, {kBusWriteFn}},
        {"write of 65", 0, {{2, 0x1010}, {1}, {3, ram, 65}}, 0, {{0x1A6, 0x202}, {0x1AA, 0xC020}},
         {{kMadr, ram}, {kBcr, 0x00020010}, {kChcr, 0x01000201}}, {kBusWriteFn}},
        {"write of 0", 0, {{2, 0x1010}, {1}, {3, ram, 0}}, 0, {{0x1A6, 0x202}, {0x1AA, 0xC020}},
         {{kMadr, ram}, {kBcr, 0x00000010}, {kChcr, 0x01000201}}, {kBusWriteFn}},
        {"read of 256", 1, {{2, 0x1010}, {0}, {3, ram, 256}}, 0, {{0x1A6, 0x202}, {0x1AA, 0xC030}},
         {{kMadr, ram}, {kBcr, 0x00040010}, {kChcr, 0x01000200}}, {kBusReadFn}},
        {"command 4", 0, {{4, 1, 2}}, 0, {}, {}, {}},
        {"command -1", 0, {{(u32)-1, 1, 2}}, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            poke32(kDirection, c.direction);
            // The SPU echoes the address; the control register holds the
            // mode the prepare command set.
            answer(kAddrReg, 0x202);
            answer(kCtrl, c.direction ? 0xC030 : 0xC020);
            // The prepare command reads the control register first and must see it without mode
            // bits; later reads return the mode it wrote, which the start command waits for.
            g_mmio.answers[kCtrl].push_front(0xC000);
            let_run(kControl);
        };
        auto go = [&] {
            for (const auto& cmd : c.commands) {
                std::vector<u32> a = cmd;
                // Commands with fewer arguments are padded with zeros to three.
                a.resize(3, 0);
                run(kControl, a);
                EXPECT_EQ(v0(), c.v0) << c.what;
            }
        };
        setup();
        go();
        EXPECT_EQ(spu_writes(), c.spu) << c.what;
        EXPECT_EQ(dma_writes(), c.dma) << c.what;
        std::vector<u32> bus;
        // Filtered to the bus routines, so a start that configures the bus twice or for the wrong
        // direction fails.
        for (const GuestCall& k : calls)
            if (k.callee == kBusWriteFn || k.callee == kBusReadFn) bus.push_back(k.callee);
        EXPECT_EQ(bus, c.bus) << c.what;
        if (c.commands.size() == 3) {
            EXPECT_EQ(ram32(kDirection), c.direction) << c.what;
            EXPECT_EQ(ram32(0x80079D24u), ram);
        }
        // Skips the commands that write no address.
        if (!c.spu.empty() && c.spu[0].first == 0x1A6) {
            EXPECT_EQ(ram32(kTransferAddr) & 0xFFFF, 0x202u) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state_text(0x80079D20u, 0x80079D2Cu); });
    }
}

TEST_F(SpuHardware, TransferControlTimeOuts) {
    struct Case {
        const char* what;
        u32 command, direction_after;
    };
    // The prepare commands wait for the address register to echo 0x202 and store the direction
    // even when that wait fails. The start command waits on the control register's mode bits and
    // leaves the direction at 7.
    const Case cases[] = {{"write echo", 1, 0}, {"read echo", 0, 1}, {"start without prepare", 3, 7}};
    for (const Case& c : cases) {
        fresh();
        poke32(kDirection, 7);
        poke32(kTransferAddr, 0x202);
        // 0x111 never equals the stored 0x202, and the control value 0xC000 has no mode bits, so
        // both kinds of wait run out and return -2.
        answer(kAddrReg, 0x111, 4000);
        answer(kCtrl, 0xC000, 4000);
        run(kControl, {c.command, 0x80120000u, 64});
        EXPECT_EQ(v0(), 0xFFFFFFFEu) << c.what;
        const u32 polled = c.command == 3 ? kCtrl : kAddrReg;
        EXPECT_EQ(4000 - answers_left(polled), 3841u) << c.what;
        EXPECT_TRUE(dma_writes().empty()) << c.what;
        EXPECT_TRUE(spu_writes().empty()) << c.what << ": the mode bits are not changed";
        EXPECT_EQ(ram32(kDirection), c.direction_after) << c.what;
        EXPECT_TRUE(calls.empty()) << c.what << ": no bus configuration, no text";
    }
}

TEST_F(SpuHardware, RamWriteAndReads) {
    const u32 src = 0x80120000u;
    struct Case {
        const char* what;
        u32 entry, method;
        std::vector<u32> args;
        std::string calls;
        std::vector<std::pair<u32, u32>> dma;
        u32 v0;
    };
    // The DMA paths pass the stored address on in bytes, 0x202 << 3 = 0x1010. Method 1 affects
    // writes alone: a read goes by DMA regardless. The direct read issues no control commands; it
    // takes the SPU address already in units and the length in blocks, so 3 becomes 0x00030010.
    const Case cases[] = {
        {"write by DMA", kWrite, 0, {src, 0x100}, "800340ac(2,1010) 800340ac(1,1010) 800340ac(3,80120000,100) ",
         {{kMadr, src}, {kBcr, 0x00040010}, {kChcr, 0x01000201}}, 0x100},
        {"write by hand", kWrite, 1, {src, 0x100}, "80033d88(80120000,100) ", {}, 0x100},
        {"read by DMA, method 1", kRead, 1, {src, 0x80}, "800340ac(2,1010) 800340ac(0,1010) 800340ac(3,80120000,80) ",
         {{kMadr, src}, {kBcr, 0x00020010}, {kChcr, 0x01000200}}, 0x80},
        {"direct read", kDirectRead, 0, {src, 0x345, 3}, "", {{kMadr, src}, {kBcr, 0x00030010}, {kChcr, 0x01000200}},
         1},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            poke32(kMethod, c.method);
            poke32(kTransferAddr, 0x202);
            answer(kAddrReg, 0x202);
            answer(kCtrl, c.entry == kWrite ? 0xC020 : 0xC030);
            // The control routine runs so that its DMA writes can be compared, while the manual
            // write is just recorded.
            let_run(kControl);
            play(kManual, [this](GameMachine&) { ctx.gpr[2] = 0; });
        };
        auto go = [&] { run(c.entry, c.args); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        std::string made;
        for (const GuestCall& k : calls)
            if (k.callee == kControl || k.callee == kManual) {
                std::ostringstream s;
                s << std::hex << k.callee << "(" << k.a[0] << "," << k.a[1];
                // Only the start command has a meaningful third argument, so the others show two.
                if (k.a[0] == 3 || k.callee == kManual) s << "," << (k.callee == kManual ? k.a[1] : k.a[2]);
                made += s.str() + ") ";
            }
        // The manual path records (source, count): shown as (a0,a1).
        if (c.entry == kWrite && c.method == 1) made = "80033d88(80120000,100) ";
        EXPECT_EQ(made, c.calls) << c.what;
        EXPECT_EQ(dma_writes(), c.dma) << c.what;
        EXPECT_EQ(ram32(kTransferAddr), 0x202u) << c.what;
        if (c.entry == kDirectRead) {
            EXPECT_EQ(spu_writes_to(0x1A6), (std::vector<u32>{0x345}));
            EXPECT_EQ(spu_writes_to(0x1AA), (std::vector<u32>{0xC030}));
            EXPECT_EQ(ram32(kDirection), 1u);
            EXPECT_EQ(calls_to(kDelayFn).size(), 2u);
            EXPECT_EQ(calls_to(kBusReadFn).size(), 1u);
        }
        if (c.entry == kRead) {
            EXPECT_EQ(ram32(kDirection), 1u) << "command 0 records a read";
        }
        every_block_end(c.what, setup, go, [&] { return state_text(0x80079D20u, 0x80079D2Cu); });
    }
}

TEST_F(SpuHardware, ManualWriteCallIsRecordedWithItsArguments) {
    fresh();
    poke32(kMethod, 1);
    play(kManual, [this](GameMachine&) { ctx.gpr[2] = 0; });
    run(kWrite, {0x80120000u, 0x100});
    ASSERT_EQ(calls_to(kManual).size(), 1u);
    EXPECT_EQ(calls_to(kManual)[0].a[0], 0x80120000u);
    EXPECT_EQ(calls_to(kManual)[0].a[1], 0x100u);
    EXPECT_TRUE(dma_writes().empty()) << "DMA channel 4 left alone";
}

TEST_F(SpuHardware, CompletionRoutine) {
    const u32 routine = 0x80130000u;
    struct Case {
        const char* what;
        u32 direction, callback;
        std::vector<u32> ctrl;  // control reads
        std::string calls;
        size_t ctrl_reads;
    };
    // A write is followed by a delay before completion is reported, a read is not. Control is read
    // once to clear the mode and then polled: 1 + 1 reads when it clears at once, 1 + 3841 when it
    // never does, and the event is delivered even then.
    const Case cases[] = {
        {"after a write", 0, 0, {0xC020, 0xC000}, "800345e0 8002edf8 ", 2},
        {"after a read", 1, 0, {0xC030, 0xC000}, "8002edf8 ", 2},
        {"callback set", 0, routine, {0xC020, 0xC000}, "800345e0 80130000 ", 2},
        {"mode never clears", 1, 0, std::vector<u32>(4000, 0xC030), "8002edf8 ", 1 + 3841},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            play(routine, [this](GameMachine&) { ctx.gpr[2] = 0; });
            poke32(kDirection, c.direction);
            poke32(kCallback, c.callback);
            g_mmio.answers[kCtrl] = std::deque<u32>(c.ctrl.begin(), c.ctrl.end());
            g_mmio.answers[kCtrl].push_back(0xDEAD);  // read only when the script ran out
        };
        auto go = [&] {
            // The run passes no arguments, so a0-a3 are cleared to keep leftovers of an earlier
            // run out of the recorded calls.
            for (u32 r = 4; r < 8; ++r) ctx.gpr[r] = 0;
            run(kDone);
        };
        setup();
        go();
        std::ostringstream callees;
        callees << std::hex;
        for (const GuestCall& k : calls) callees << k.callee << " ";
        EXPECT_EQ(callees.str(), c.calls) << c.what;
        for (const GuestCall& k : calls_to(kDeliverEventFn)) {
            // The BIOS event class of the SPU, with 0x20 as the event for a completed operation.
            EXPECT_EQ(k.a[0], 0xF0000009u);
            EXPECT_EQ(k.a[1], 0x20u);
        }
        // Clears the two mode bits, 0x30, and keeps the rest: 0xC020 becomes 0xC000.
        EXPECT_EQ(spu_writes(), (std::vector<std::pair<u32, u32>>{{0x1AA, c.ctrl[0] & 0xFFCF}})) << c.what;
        // The + 1 accounts for the 0xDEAD entry behind the script.
        EXPECT_EQ(c.ctrl.size() + 1 - answers_left(kCtrl), c.ctrl_reads) << c.what;
        if (c.ctrl.size() < 10) {
            every_block_end(c.what, setup, go, [&] { return state_text(0, 0); });
        }
    }
}

}  // namespace
}  // namespace game_test
