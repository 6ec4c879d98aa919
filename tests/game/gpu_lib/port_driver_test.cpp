// GPU port driver on the harness: GPUSTAT and GPUREAD scripted, every I/O
// write logged with its width, DMA channels 2 and 6 real (channel 2 feeds
// the GPU double), the time-out pair run translated with the VSync count
// played. Each case is also re-entered at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// kFillDelaySlot lies inside kFill, 0x88 bytes from its start, and is entered on its own in one
// test.
constexpr u32 kStatus = 0x8002C0C4u, kClear = 0x8002C0DCu, kFill = 0x8002C1BCu, kFillDelaySlot = 0x8002C244u;
constexpr u32 kWriteGp1 = 0x8002C8A8u, kEmpty = 0x8002C8BCu, kWriteWords = 0x8002C8C4u, kSendList = 0x8002C904u;
constexpr u32 kInfo = 0x8002C94Cu, kVsync = 0x80029018u, kLoad = 0x8002C3ECu, kStore = 0x8002C628u;
constexpr u32 kCheck = 0x8002D15Cu;
constexpr u32 kGp0 = 0x1F801810u, kGp1 = 0x1F801814u;
constexpr u32 kMadr2 = 0x1F8010A0u, kBcr2 = 0x1F8010A4u, kChcr2 = 0x1F8010A8u;
constexpr u32 kMadr6 = 0x1F8010E0u, kBcr6 = 0x1F8010E4u, kChcr6 = 0x1F8010E8u, kDpcr = 0x1F8010F0u;
// kRestore is 40 bytes, or ten words, after kFillPacket. The longest fill packet here has nine
// words, so the two do not overlap.
constexpr u32 kFillPacket = 0x800990E8u, kRestore = 0x80099110u, kRect = 0x80100000u;

// Routines talk to the ports through g_mmio: answers scripts what a register read returns, and
// writes logs each store in order. A test sets the answers, runs a routine, then compares the log
// and guest memory.
class PortDriver : public GameMachine {
protected:
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    void start() {
        reset_game();
        // The count is read from guest memory at each call, so it stands still unless something
        // changes that word.
        play(kVsync, [this](GameMachine&) { ctx.gpr[2] = ram32(0x80073670u); });
        g_mmio.writes.clear();
    }
    // Packs two halfwords per word. The masks keep a negative x or w from spilling into the upper
    // half: w -5 and h -3 give 0xFFFDFFFB.
    void rect(s32 x, s32 y, s32 w, s32 h) {
        poke32(kRect, (u32)(x & 0xFFFF) | (u32)y << 16);
        poke32(kRect + 4, (u32)(w & 0xFFFF) | (u32)h << 16);
    }
    // Keeps the order of the log across the chosen registers, so comparing the result checks the
    // sequence of writes as well as address, value and width.
    std::vector<IoWrite> io(std::initializer_list<u32> regs) const {
        std::vector<IoWrite> w;
        for (const IoWrite& x : g_mmio.writes)
            for (u32 r : regs)
                if (x.address == r) w.push_back(x);
        return w;
    }
    std::vector<u32> words(u32 a, u32 n) const {
        std::vector<u32> v;
        for (u32 i = 0; i < n; ++i) v.push_back(ram32(a + 4 * i));
        return v;
    }
    // Holds the whole I/O log unfiltered, so a port write that is lost or doubled on re-entry
    // shows up. The rectangle is included because the routines store the clamped size back into
    // it.
    std::string state(u32 lo, u32 n) {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s2=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << "," << ctx.gpr[18] << " mem=";
        for (u32 w : words(lo, n)) s << w << ",";
        s << " rect=" << ram32(kRect) << "," << ram32(kRect + 4) << " io=";
        for (const IoWrite& w : g_mmio.writes) s << w.address << ":" << w.value << "/" << w.bits << ",";
        return s.str();
    }
};

TEST_F(PortDriver, FillPaths) {
    struct Case {
        const char* what;
        s32 x, y, w, h;
        u32 colour;
        // The size as written back to the rectangle: a negative one becomes 0, and one at or above
        // the limit becomes the limit less 1.
        u32 stored_w, stored_h;
        std::vector<u32> packet;  // fill_packet words
        // True when the fill goes out as a drawn rectangle. The choice is made on the clamped
        // width: 1024 is a multiple of 64, but it has become 1023 by then, so that case expects
        // the rectangle.
        bool general;
    };
    // The draw-mode word takes the low 11 bits of the scripted GPUSTAT: 0xF2A5 gives 0x2A5, so e1
    // is 0xE10002A5. With colour bit 31 set it becomes 0xE10006A5.
    const u32 e1 = 0xE1000000u | (0x0000F2A5u & 0x7FF);
    const Case cases[] = {
        {"x 64, w 128: the fill command", 64, 8, 128, 32, 0x00123456u, 128, 32,
         {0x05FFFFFFu, 0xE6000000u, e1, 0x02123456u, 64u | 8u << 16, 128u | 32u << 16}, false},
        {"x 16, w 128: the opaque rectangle", 16, 8, 128, 32, 0x00123456u, 128, 32,
         {0x08099110u, 0xE3000000u, 0xE4FFFFFFu, 0xE5000000u, 0xE6000000u, e1, 0x60123456u, 16u | 8u << 16,
          128u | 32u << 16},
         true},
        {"width 1024 sends 1023", 0, 0, 1024, 16, 0, 1023, 16,
         {0x08099110u, 0xE3000000u, 0xE4FFFFFFu, 0xE5000000u, 0xE6000000u, e1, 0x60000000u, 0u, 1023u | 16u << 16},
         true},
        {"colour bit 31 sets E1 bit 10", 0, 0, 64, 64, 0x80FF0000u, 64, 64,
         {0x05FFFFFFu, 0xE6000000u, e1 | 0x400u, 0x02FF0000u, 0u, 64u | 64u << 16}, false},
        {"negative width and height", 0, 0, -5, -3, 0, 0, 0,
         {0x05FFFFFFu, 0xE6000000u, e1, 0x02000000u, 0u, 0u}, false},
        {"height 600 is the limit - 1", 0, 0, 64, 600, 0, 64, 511,
         {0x05FFFFFFu, 0xE6000000u, e1, 0x02000000u, 0u, 64u | 511u << 16}, false},
        {"height 511 kept", 0, 0, 64, 511, 0, 64, 511,
         {0x05FFFFFFu, 0xE6000000u, e1, 0x02000000u, 0u, 64u | 511u << 16}, false},
        {"height 512 is 511", 0, 0, 64, 512, 0, 64, 511,
         {0x05FFFFFFu, 0xE6000000u, e1, 0x02000000u, 0u, 64u | 511u << 16}, false},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            // Two halfword limits, width 1024 and height 512. The fill stops at one less than
            // each, while the image load further down may reach the limit itself.
            poke32(0x800742A4u, 1024u | 512u << 16);
            rect(c.x, c.y, c.w, c.h);
            // 14 words cover the fill packet and the four restore words that begin at word 10, so
            // a restore packet built without need is noticed.
            for (u32 i = 0; i < 14; ++i) poke32(kFillPacket + 4 * i, 0xDEADBEEFu);
            g_mmio.answers[kGp1] = {0x0000F2A5u};
            // One answer for each of the three queries 0x10000003 to 0x10000005. The third has
            // 0xFF in its top byte, which must be gone when the value is put into the 0xE5 word.
            g_mmio.answers[kGp0] = {0x00012345u, 0x0007FFFFu, 0xFF000010u};
        };
        auto go = [&] { run(kFill, {kRect, c.colour}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        EXPECT_EQ((std::vector<u32>{ram16(kRect + 4), ram16(kRect + 6)}), (std::vector<u32>{c.stored_w, c.stored_h}))
            << c.what;
        EXPECT_EQ(words(kFillPacket, (u32)c.packet.size()), c.packet) << c.what;
        // The rectangle path changes the drawing area and offset, so it reads the old ones first
        // and links a restore packet. The header 0x08099110 means eight words, then on to
        // kRestore; the plain fill ends with 0xFFFFFF instead.
        if (c.general) {
            EXPECT_EQ(words(kRestore, 4), (std::vector<u32>{0x03FFFFFFu, 0xE3012345u, 0xE407FFFFu, 0xE5000010u}))
                << c.what;
            EXPECT_EQ(io({kGp1}), (std::vector<IoWrite>{{kGp1, 0x10000003u, 32}, {kGp1, 0x10000004u, 32},
                                                        {kGp1, 0x10000005u, 32}, {kGp1, 0x04000002u, 32}}))
                << c.what;
        } else {
            EXPECT_EQ(ram32(kRestore), 0xDEADBEEFu) << c.what << ": no restore packet";
            EXPECT_EQ(io({kGp1}), (std::vector<IoWrite>{{kGp1, 0x04000002u, 32}})) << c.what;
        }
        // The control register comes last in both paths, since writing it starts the transfer with
        // the address and block control already set.
        EXPECT_EQ(io({kMadr2, kBcr2, kChcr2}),
                  (std::vector<IoWrite>{{kMadr2, kFillPacket, 32}, {kBcr2, 0, 32}, {kChcr2, 0x01000401u, 32}}))
            << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(kFillPacket, 14); });
    }
}

TEST_F(PortDriver, FillEnteredAtItsDelaySlotWord) {
    // 0x8002C244 on its own: v1 - 1, then 0x8002C248 takes the height in a0
    // and the rest of the fill stores it and sends the packet.
    start();
    // The rectangle says 99 while a0 says 7; storing 7 shows that the height comes from the
    // register and is not read again.
    rect(64, 0, 64, 99);
    g_mmio.answers[kGp1] = {0};
    // The frame is already open at this point of the fill, so sp must start 32 bytes low for the
    // exit to bring it back.
    ctx.gpr[29] = 0x801FFF00u - 32;
    ctx.gpr[8] = kRect;          // t0
    ctx.gpr[9] = 0x00010203u;    // t1
    ctx.gpr[4] = 7;              // a0: the height as read
    ctx.gpr[3] = 100;            // v1
    call(kFillDelaySlot);
    EXPECT_EQ(ram16(kRect + 6), 7u);
    // Word 3 is the fill command 0x02 with the colour from t1. x and w are both 64, so the plain
    // fill path is taken.
    EXPECT_EQ(ram32(kFillPacket + 12), 0x02010203u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

TEST_F(PortDriver, SmallOperations) {
    start();
    g_mmio.answers[kGp1] = {0x1C00ABCDu};
    EXPECT_EQ(run(kStatus), 0x1C00ABCDu);
    g_mmio.writes.clear();
    EXPECT_EQ(run(kWriteGp1, {0x05012345u}), kGp1) << "v0 holds the port's address";
    EXPECT_EQ(io({kGp0, kGp1}), (std::vector<IoWrite>{{kGp1, 0x05012345u, 32}}));
    // The top byte 0xAB must be cut from the answer, since the query returns 24 bits.
    g_mmio.answers[kGp0] = {0xAB123456u};
    g_mmio.writes.clear();
    EXPECT_EQ(run(kInfo, {7}), 0x00123456u);
    EXPECT_EQ(io({kGp0, kGp1}), (std::vector<IoWrite>{{kGp1, 0x10000007u, 32}}));
    // The empty operation changes no register.
    for (u32 r = 1; r < 32; ++r) ctx.gpr[r] = 0x1000u + r;
    // sp and ra need usable values for the call, so they replace the pattern. ra is left out of
    // the comparison afterwards.
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[31] = 0;
    u32 before[32];
    std::copy(ctx.gpr, ctx.gpr + 32, before);
    call(kEmpty);
    for (u32 r = 1; r < 31; ++r) EXPECT_EQ(ctx.gpr[r], before[r]) << r;
    // The list send.
    g_mmio.writes.clear();
    // The GP1 write that selects the DMA direction comes before the channel registers. v0 ends up
    // holding the address of the control register, not a status.
    EXPECT_EQ(run(kSendList, {0x80123450u}), kChcr2);
    EXPECT_EQ(io({kGp1, kMadr2, kBcr2, kChcr2}),
              (std::vector<IoWrite>{{kGp1, 0x04000002u, 32}, {kMadr2, 0x80123450u, 32}, {kBcr2, 0, 32},
                                    {kChcr2, 0x01000401u, 32}}));
}

TEST_F(PortDriver, WriteWords) {
    struct Case {
        u32 count;
    };
    for (const Case c : {Case{0}, Case{1}, Case{3}}) {
        auto setup = [&] {
            start();
            // Four words are laid out but at most three are sent, so one word too many would
            // appear in the log as 0xA1000003.
            for (u32 i = 0; i < 4; ++i) poke32(0x80110000u + 4 * i, 0xA1000000u + i);
        };
        auto go = [&] { run(kWriteWords, {0x80110000u, c.count}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u);
        // The GP1 write goes out even for a count of 0, ahead of any data word.
        std::vector<IoWrite> want{{kGp1, 0x04000000u, 32}};
        for (u32 i = 0; i < c.count; ++i) want.push_back({kGp0, 0xA1000000u + i, 32});
        EXPECT_EQ(io({kGp0, kGp1}), want) << c.count;
        every_block_end("write words", setup, go, [&] { return state(0x80110000u, 1); });
    }
}

TEST_F(PortDriver, OrderingTableClear) {
    struct Case {
        const char* what;
        u32 n;
        u32 result;
    };
    const Case cases[] = {{"one entry", 1, 1}, {"five entries", 5, 5}, {"none: nothing started", 0, 0}};
    constexpr u32 kTable = 0x80120000u;
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            // Guard words around the table (and far below it, where a
            // block control of 0 would reach).
            for (u32 a = kTable - 0x40000u; a < kTable + 64; a += 4) poke32(a, 0x5A5A5A5Au);
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kClear, {kTable, c.n}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        // The channel runs downward, so each entry points to the one below it and entry 0 holds
        // the end marker 0xFFFFFF.
        for (u32 i = 0; i < c.n; ++i)
            EXPECT_EQ(ram32(kTable + 4 * i), i == 0 ? 0x00FFFFFFu : ((kTable + 4 * (i - 1)) & 0xFFFFFFu))
                << c.what << " entry " << i;
        EXPECT_EQ(ram32(kTable + 4 * c.n), 0x5A5A5A5Au) << c.what;
        u32 touched_below = 0;
        // Counts changed guard words. A block control of 0 means 0x10000 words to the DMA, which
        // is the 0x40000 bytes checked here.
        for (u32 a = kTable - 0x40000u; a < kTable; a += 4) touched_below += ram32(a) != 0x5A5A5A5Au;
        EXPECT_EQ(touched_below, 0u) << c.what;
        // For five entries the address is the last one, 0x80120010, and the block control is 5.
        // With none, address and block control are still written, but the start is left out.
        std::vector<IoWrite> want{{kChcr6, 0, 32}, {kMadr6, kTable + 4 * c.n - 4, 32}, {kBcr6, c.n, 32}};
        if (c.n) want.push_back({kChcr6, 0x11000002u, 32});
        EXPECT_EQ(io({kMadr6, kBcr6, kChcr6}), want) << c.what;
        // Bit 27 of DPCR is the enable bit of channel 6; without it the transfer would not run.
        EXPECT_NE(ctx.read32(kDpcr) & 0x08000000u, 0u) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(kTable, 6); });
    }
}


TEST_F(PortDriver, ImageLoads) {
    struct Case {
        const char* what;
        s32 w, h;
        u32 stored_w, stored_h;
        s32 result;
        // Two pixels make a word, rounded up, and the words that do not fill a block go by port
        // first. 33 x 1 is 17 words: one by port, then one block of 16. 3 x 1 is 2 words and has
        // no block.
        u32 port_words;  // data words by GP0
        u32 blocks;      // 16-word blocks by DMA
    };
    const Case cases[] = {
        {"3 x 1 by port only", 3, 1, 3, 1, 0, 2, 0},
        {"32 x 1: one block from the source", 32, 1, 32, 1, 0, 0, 1},
        {"33 x 1: one word, then a block", 33, 1, 33, 1, 0, 1, 1},
        {"width -5: 0 and -1", -5, 4, 0, 4, -1, 0, 0},
        {"width 1024 kept", 1024, 1, 1024, 1, 0, 0, 32},
        {"width 2000 to the limit, height 600 to 512", 2000, 600, 1024, 512, 0, 0, 16384},
        {"height 0", 8, 0, 8, 0, -1, 0, 0},
    };
    constexpr u32 kSrc = 0x80130000u;
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            poke32(0x800742A4u, 1024u | 512u << 16);
            rect(100, 200, c.w, c.h);
            for (u32 i = 0; i < 40; ++i) poke32(kSrc + 4 * i, 0x10001000u + i);
            // Bits 26, 27 and 28 are all set, so the load finds the GPU ready at once and no
            // time-out is involved.
            g_mmio.answers[kGp1] = {0x1C000000u};
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kLoad, {kRect, kSrc}); };
        setup();
        go();
        EXPECT_EQ(v0(), (u32)c.result) << c.what;
        EXPECT_EQ((std::vector<u32>{ram16(kRect + 4), ram16(kRect + 6)}), (std::vector<u32>{c.stored_w, c.stored_h}))
            << c.what;
        // Stays empty for the -1 cases: an empty rectangle must not reach the ports, although its
        // clamped size is still stored.
        std::vector<IoWrite> want;
        if (c.result == 0) {
            want = {{kGp1, 0x04000000u, 32}, {kGp0, 0x01000000u, 32}, {kGp0, 0xA0000000u, 32},
                    {kGp0, 100u | 200u << 16, 32}, {kGp0, c.stored_w | c.stored_h << 16, 32}};
            for (u32 i = 0; i < c.port_words; ++i) want.push_back({kGp0, 0x10001000u + i, 32});
            if (c.blocks) {
                want.push_back({kGp1, 0x04000002u, 32});
                // DMA picks up where the port stopped; for 33 x 1 that is kSrc + 4. The block
                // control there is 0x00010010, one block of 16 words.
                want.push_back({kMadr2, kSrc + 4 * c.port_words, 32});
                want.push_back({kBcr2, c.blocks << 16 | 0x10, 32});
                want.push_back({kChcr2, 0x01000201u, 32});
            }
        }
        EXPECT_EQ(io({kGp0, kGp1, kMadr2, kBcr2, kChcr2}), want) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        // The cases with 32 and 16384 blocks are run straight through only.
        if (c.blocks <= 1) every_block_end(c.what, setup, go, [&] { return state(kRect, 2); });
    }
}

TEST_F(PortDriver, ImageStores) {
    struct Case {
        const char* what;
        s32 w, h;
        u32 gpu_reads;  // words read from GPUREAD
        u32 blocks;
    };
    const Case cases[] = {{"3 x 1", 3, 1, 2, 0}, {"33 x 1", 33, 1, 1, 1}, {"32 x 2", 32, 2, 0, 2}};
    constexpr u32 kDst = 0x80140000u;
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            poke32(0x800742A4u, 1024u | 512u << 16);
            rect(8, 9, c.w, c.h);
            for (u32 i = 0; i < 8; ++i) poke32(kDst + 4 * i, 0);
            // Bit 26 at the first look, bit 27 after one check.
            g_mmio.answers[kGp1] = {0x14000000u, 0x14000000u, 0x1C000000u};
            // 3 x 1 reads both words and 33 x 1 only the first; 32 x 2 is all blocks and reads
            // none by port.
            g_mmio.answers[kGp0] = {0xAAAA0001u, 0xAAAA0002u};
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kStore, {kRect, kDst}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        std::vector<IoWrite> want = {{kGp1, 0x04000000u, 32}, {kGp0, 0x01000000u, 32}, {kGp0, 0xC0000000u, 32},
                                     {kGp0, 8u | 9u << 16, 32}, {kGp0, (u32)c.w | (u32)c.h << 16, 32}};
        if (c.blocks) {
            // Direction 3 and control 0x01000200 replace the 2 and 0x01000201 of the load: bit 0
            // is clear because data now flows from the GPU to memory.
            want.push_back({kGp1, 0x04000003u, 32});
            want.push_back({kMadr2, kDst + 4 * c.gpu_reads, 32});
            want.push_back({kBcr2, c.blocks << 16 | 0x10, 32});
            want.push_back({kChcr2, 0x01000200u, 32});
        }
        EXPECT_EQ(io({kGp0, kGp1, kMadr2, kBcr2, kChcr2}), want) << c.what;
        for (u32 i = 0; i < c.gpu_reads; ++i) EXPECT_EQ(ram32(kDst + 4 * i), 0xAAAA0001u + i) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(kDst, 4); });
    }
}

TEST_F(PortDriver, StoreWhoseBit27NeverComesTimesOut) {
    start();
    u32 now = 1000;
    // Each call returns the current count and then adds 100, so time passes only when the driver
    // asks for it.
    play(kVsync, [&](GameMachine&) { ctx.gpr[2] = now, now += 100; });
    // The check has to run translated here, since its own comparison of the count with the
    // deadline ends the wait. Its calls are still logged.
    let_run(kCheck);
    play(0x8002797Cu, [](GameMachine&) {});
    poke32(0x800742A4u, 1024u | 512u << 16);
    rect(0, 0, 4, 4);
    // Bit 26 is set, so the command is sent, but bit 27 is clear, so the wait for data has to run
    // out.
    g_mmio.answers[kGp1] = {0x14000000u};
    EXPECT_EQ(run(kStore, {kRect, 0x80140000u}), 0xFFFFFFFFu);
    u32 checks = 0, reports = 0;
    for (const GuestCall& k : calls) checks += k.callee == kCheck, reports += k.callee == 0x8002797Cu;
    // At least two checks prove that the driver polled more than once before giving up with -1;
    // the report comes a single time.
    EXPECT_GE(checks, 2u);
    EXPECT_EQ(reports, 1u);
    // The copy command went out before the wait for bit 27.
    EXPECT_EQ(io({kGp0})[1], (IoWrite{kGp0, 0xC0000000u, 32}));
}

}  // namespace
}  // namespace game_test
