// The stream ring's small routines (reset, header clearing, stream and frame
// number set-ups) and the lower layer's movers (word copy, DMA start) on the
// game harness: the DMA controller is the real one, controller reads are
// scripted.
#include <sstream>

#include "harness/game_machine.h"
#include "sdk_cd/layout_table.h"
#include "runtime/irq/dma.h"

namespace game_test {
namespace {

constexpr u32 kRingReset = 0x8002FA48u, kStreamSetup = 0x8002FAA8u, kClearHeaders = 0x8002FB38u,
              kLeadIn = 0x8002FB70u, kFrameSetup = 0x8002FB78u, kCopy = 0x800304B4u, kDmaStart = 0x800304E0u;
constexpr u32 kPrintf = 0x8002797Cu;
constexpr u32 kBase = 0x80100000u;
// The state block is half-open: 0x8009CDBC - 0x8009CD58 = 0x64 bytes, so loops over it visit 25
// words. The ring's base (0x8009CDA8) and slot count (0x8009CDAC) lie inside it.
constexpr u32 kStateLo = 0x8009CD58u, kStateHi = 0x8009CDBCu;
// DMA channel registers sit 16 bytes apart from 0x1F801080, so channel 3 begins at 0x1F8010B0 with
// its address (MADR), followed by BCR at +4 and CHCR at +8.
constexpr u32 kCh3Chcr = 0x1F8010B8u, kDpcr = 0x1F8010F0u, kDicr = 0x1F8010F4u, kStatusReg = 0x1F801800u;

class StreamSmall : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        // The print routine does nothing here, but its calls are still recorded, which the
        // busy-channel test counts.
        play(kPrintf, [](GameMachine&) {});
    }
    u16 ram16(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    // Every word of the state block marked with its own address.
    void mark_state() {
        // With a different value in every word, a store to the wrong word or a store of only half
        // a word shows up as a mismatch.
        for (u32 a = kStateLo; a < kStateHi; a += 4) poke32(a, a);
    }
    // Matches the width as well as the address, and keeps the order of the writes, so a byte store
    // to DICR + 2 is never taken for a word store.
    std::vector<u32> io_writes_to(u32 addr, u32 bits) const {
        std::vector<u32> out;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == addr && w.bits == bits) out.push_back(w.value);
        return out;
    }
};

TEST_F(StreamSmall, HeaderClearingTouchesOnlyTheGivenSlots) {
    struct Case {
        u32 first, count;
        std::vector<u32> cleared;  // slots
    } cases[] = {{3, 2, {3, 4}}, {0, 1, {0}}, {5, 0, {}}, {0, 8, {0, 1, 2, 3, 4, 5, 6, 7}}};
    for (const Case& c : cases) {
        // Nine slots are filled although no case goes past slot 7, so the ninth catches a clear
        // that runs one too far.
        for (u32 a = kBase; a < kBase + 9 * 32; a += 4) poke32(a, 0xA5A5A5A5u);
        poke32(0x8009CDA8u, kBase);
        run(kClearHeaders, {c.first, c.count});
        for (u32 a = kBase; a < kBase + 9 * 32; a += 4) {
            // For first 3 and count 2, offset 0x60 is slot 3's first word and must be 0, while
            // offset 0x64 in the same header must keep its fill.
            const u32 slot = (a - kBase) / 32;
            const bool head = (a - kBase) % 32 == 0;
            bool listed = false;
            for (u32 s : c.cleared) listed |= s == slot;
            EXPECT_EQ(ram32(a), head && listed ? 0u : 0xA5A5A5A5u) << c.first << '+' << c.count << " @" << std::hex << a;
        }
        EXPECT_EQ(ctx.gpr[6], c.count) << "a2 = a1";
    }
}

TEST_F(StreamSmall, RingResetClearsIndicesAndHeadersOnly) {
    // Marking has to come before the two pokes, because it overwrites the base and count words as
    // well.
    mark_state();
    poke32(0x8009CDA8u, kBase);
    poke32(0x8009CDACu, 4);
    // One header more than the slot count of 4, so that slot 4 shows whether the clearing stops in
    // time.
    for (u32 a = kBase; a < kBase + 5 * 32; a += 4) poke32(a, 0x5A5A5A5Au);
    const u32 v0 = run(kRingReset);
    EXPECT_EQ(v0, 0u);
    for (u32 a = kStateLo; a < kStateHi; a += 4) {
        u32 want = a;
        if (a == 0x8009CD94u || a == 0x8009CD90u || a == 0x8009CD8Cu || a == 0x8009CD84u || a == 0x8009CD74u ||
            a == 0x8009CD68u)
            want = 0;
        // The low half is at the lower address, so a halfword store of 0 turns the marker
        // 0x8009CD6C into 0x80090000.
        if (a == 0x8009CD6Cu) want = a & 0xFFFF0000u;  // halfword store
        if (a == 0x8009CDA8u) want = kBase;
        if (a == 0x8009CDACu) want = 4;
        EXPECT_EQ(ram32(a), want) << std::hex << a;
    }
    for (u32 s = 0; s < 5; ++s) {
        // Only the first word of each header is cleared; the word after it keeps its fill even in
        // slots below the count.
        EXPECT_EQ(ram32(kBase + 32 * s), s < 4 ? 0u : 0x5A5A5A5Au) << s;
        EXPECT_EQ(ram32(kBase + 32 * s + 4), 0x5A5A5A5Au) << s;
    }
}

// The ring reset's header clearing returns where the reset's description
// places the call.
TEST_F(StreamSmall, RingResetsHeaderClearingReturnsWhereDescribed) {
    poke32(0x8009CDA8u, kBase);
    poke32(0x8009CDACu, 4);
    let_run(kClearHeaders);
    run(kRingReset);
    // The return address is 0x30 bytes past the ring reset's entry and below the stream set-up at
    // 0x8002FAA8, so it ties the one call to the reset's own body.
    EXPECT_EQ(expect_call_returns(k_layout_sdk_cd, entered, {0x8002FA78u}), 1u);
}

TEST_F(StreamSmall, StreamSetupStoresItsArguments) {
    // The mode is bit 0 of the flags: 2 gives 0 and 3 gives 1, so higher bits must not leak into
    // the stored word.
    struct Case {
        u32 flags, mode;
    } cases[] = {{0xFFFFFFFFu, 1}, {0, 0}, {2, 0}, {3, 1}};
    for (const Case& c : cases) {
        mark_state();
        // The second list carries the fifth argument, expected at 0x8009CDB4 next to the fourth.
        run(kStreamSetup, {c.flags, 0x1111, 0x2222, 0x80120000u}, {0x80130000u});
        for (u32 a = kStateLo; a < kStateHi; a += 4) {
            u32 want = a;
            switch (a) {
            case 0x8009CDA0u: want = 1; break;
            case 0x8009CD7Cu: want = 0x1111; break;
            case 0x8009CD9Cu: want = 0x2222; break;
            case 0x8009CDB0u: want = 0x80120000u; break;
            case 0x8009CDB4u: want = 0x80130000u; break;
            case 0x8009CD70u: want = c.mode; break;
            case 0x8009CD98u: case 0x8009CD80u: case 0x8009CD78u: case 0x8009CD68u: want = 0; break;
            case 0x8009CD6Cu: want = a & 0xFFFF0000u; break;
            default: break;
            }
            EXPECT_EQ(ram32(a), want) << std::hex << c.flags << " @" << a;
        }
    }
}

TEST_F(StreamSmall, FrameNumberSetupAndItsLeadIn) {
    for (u32 entry : {kFrameSetup, kLeadIn}) {
        mark_state();
        // 0x10005 does not fit in 16 bits, so a halfword store of the second argument would fail
        // the check.
        run(entry, {7, 0x10005, 9});
        EXPECT_EQ(ram32(0x8009CDA0u), 7u) << std::hex << entry;
        EXPECT_EQ(ram32(0x8009CD7Cu), 0x10005u);
        EXPECT_EQ(ram32(0x8009CD9Cu), 9u);
        // The mode word keeps its marker: unlike the stream set-up, neither entry may touch it.
        EXPECT_EQ(ram32(0x8009CD70u), 0x8009CD70u);
    }
}

TEST_F(StreamSmall, WordCopy) {
    // The count is in words: 504 words are 2016 bytes, one slot's payload. Two further words are
    // filled and checked for an overrun, and a count of 0 must copy nothing.
    for (u32 n : {0u, 1u, 504u}) {
        for (u32 i = 0; i < 506; ++i) {
            poke32(0x80110000u + 4 * i, 0xC0DE0000u + i);
            poke32(0x80120000u + 4 * i, 0xEEEEEEEEu);
        }
        run(kCopy, {0x80120000u, 0x80110000u, n, 0});
        for (u32 i = 0; i < 506; ++i)
            ASSERT_EQ(ram32(0x80120000u + 4 * i), i < n ? 0xC0DE0000u + i : 0xEEEEEEEEu) << n << ' ' << i;
    }
}

// The DMA start with the channel idle: DICR's byte +2 alone changes the
// channel's enable (lowest byte of the sixth argument 1 sets it), DPCR gets
// the enable bit, MADR and BCR are written before the data-request wait and
// CHCR only after bit 0x40 was seen.
TEST_F(StreamSmall, DmaStartProgramsTheChannel) {
    // 2 shows that a nonzero flag is not enough; 0x100 and 0x301 show that bits above the lowest
    // byte are ignored.
    struct Case {
        u32 flag;
        bool enabled;
    } cases[] = {{1, true}, {0, false}, {2, false}, {0x100, false}, {0x301, true}};
    for (const Case& c : cases) {
        // 0x7F and 0x77 differ in bit 3 of the byte, which is DICR bit 19, channel 3's enable.
        // Starting from the opposite state makes each case prove a change.
        dma_write(kDicr, c.enabled ? 0x00770000u : 0x007F0000u);  // the other state first
        // Bit 0 is set beforehand to show that it survives: channel 3's enable is bit 3 * 4 + 3 =
        // 15, so 0x00000001 becomes 0x00008001.
        dma_write(kDpcr, 0x00000001u);
        g_mmio.writes.clear();
        // 0x18 lacks bit 0x40 and must not end the wait. The fourth read does, leaving one answer
        // of the five unused.
        g_mmio.answers[kStatusReg] = {0x00, 0x18, 0x00, 0x40, 0x40};
        poke32(0x80140000u, 0x11223344u);
        run(kDmaStart, {3, 0x80140000u, 0, 0}, {0x11000000u, c.flag, 0});
        EXPECT_EQ(g_mmio.answers[kStatusReg].size(), 1u) << "data request seen on the fourth read";
        // DICR's top byte holds interrupt flags that are acknowledged by writing 1, so writing
        // back the whole word could drop pending ones.
        EXPECT_TRUE(io_writes_to(kDicr, 32).empty()) << c.flag;
        const auto dicr_b = io_writes_to(kDicr + 2, 8);
        ASSERT_EQ(dicr_b.size(), 1u) << c.flag;
        EXPECT_EQ(dicr_b[0], c.enabled ? 0x7Fu : 0x77u) << c.flag;
        EXPECT_EQ(dma_get_dicr() & 0x00FF0000u, c.enabled ? 0x007F0000u : 0x00770000u) << c.flag;
        EXPECT_EQ(io_writes_to(kDpcr, 32), std::vector<u32>{0x00008001u});
        // Order of the channel writes: MADR, BCR, then CHCR.
        std::vector<u32> order;
        // Takes writes of any width to the channel's registers, so a stray extra one also breaks
        // the expected order.
        for (const IoWrite& w : g_mmio.writes)
            if (w.address >= 0x1F8010B0u && w.address <= 0x1F8010B8u) order.push_back(w.address);
        EXPECT_EQ(order, (std::vector<u32>{0x1F8010B0u, 0x1F8010B4u, kCh3Chcr})) << c.flag;
        EXPECT_EQ(io_writes_to(0x1F8010B0u, 32), std::vector<u32>{0x80140000u});
        EXPECT_EQ(io_writes_to(0x1F8010B4u, 32), std::vector<u32>{0x00000000u});
        EXPECT_EQ(io_writes_to(kCh3Chcr, 32), std::vector<u32>{0x11000000u});
        EXPECT_TRUE(calls.empty() || calls[0].callee != kPrintf) << "idle channel: no message";
    }
}

// A channel that stays busy: one message with the control word, and the
// transfer is programmed all the same.
TEST_F(StreamSmall, DmaStartBusyChannelReportsOnceAndStarts) {
    dma_write(kDpcr, 0);
    dma_write(kCh3Chcr, 0x01000000u);  // started but not enabled: stays busy
    // Without a channel that really stays busy, the run would not reach the path under test.
    ASSERT_EQ(dma_read(kCh3Chcr) & 0x01000000u, 0x01000000u);
    // Drops the CHCR write made while preparing, so the later check sees only the routine's own.
    g_mmio.writes.clear();
    g_mmio.answers[kStatusReg] = {0x40};
    run(kDmaStart, {3, 0x80140000u, 0, 8}, {0x11000000u, 0, 0});
    u32 prints = 0;
    for (const GuestCall& k : calls)
        if (k.callee == kPrintf) {
            ++prints;
            EXPECT_EQ(k.a[0], 0x8007B4C8u);
            // The start bit in the printed word shows that the control was read while the channel
            // was still busy.
            EXPECT_EQ(k.a[1] & 0x01000000u, 0x01000000u);
        }
    EXPECT_EQ(prints, 1u);
    EXPECT_EQ(text_at(0x8007B4C8u).empty(), false);
    EXPECT_EQ(io_writes_to(kCh3Chcr, 32), std::vector<u32>{0x11000000u});
    EXPECT_EQ(io_writes_to(0x1F8010B4u, 32), std::vector<u32>{8u});
}

// Re-entry at every block end gives the same result.
TEST_F(StreamSmall, ResumeCases) {
    std::string state;
    auto dump = [this] {
        std::ostringstream o;
        o << std::hex;
        // Covers the state block and the first word of eight headers, so with a count of 3 a
        // resumed reset that clears too many slots changes the text.
        for (u32 a = kStateLo; a < kStateHi; a += 4) o << ram32(a) << ' ';
        for (u32 a = kBase; a < kBase + 8 * 32; a += 32) o << ram32(a) << ' ';
        return o.str();
    };
    every_block_end(
        "ring reset",
        [this] {
            // As in the reset test, marking precedes the base and count, which it would otherwise
            // overwrite.
            mark_state();
            poke32(0x8009CDA8u, kBase);
            poke32(0x8009CDACu, 3);
            for (u32 a = kBase; a < kBase + 8 * 32; a += 4) poke32(a, 0x5A5A5A5Au);
        },
        [this] { run(kRingReset); }, dump);
    every_block_end(
        "stream set-up", [this] { mark_state(); },
        [this] { run(kStreamSetup, {1, 2, 3, 4}, {5}); }, dump);
    every_block_end(
        "word copy",
        [this] {
            for (u32 i = 0; i < 4; ++i) poke32(0x80110000u + 4 * i, i + 1);
            for (u32 i = 0; i < 4; ++i) poke32(kBase + 4 * i, 0);
        },
        [this] { run(kCopy, {kBase, 0x80110000u, 3}); }, dump);
    every_block_end(
        "DMA start",
        [] {
            dma_write(kDpcr, 0);
            dma_write(kDicr, 0);
            dma_write(kCh3Chcr, 0);
            // Reads use up the scripted answers, so the set-up has to supply them afresh, along
            // with idle DMA registers.
            g_mmio.answers[kStatusReg] = {0, 0x40};
        },
        [this] { run(kDmaStart, {3, kBase, 0, 8}, {0x11000000u, 1, 0}); },
        [] {
            std::ostringstream o;
            // DICR is masked to bits 16-23, the byte the routine writes.
            o << std::hex << dma_get_dpcr() << ' ' << (dma_get_dicr() & 0x00FF0000u) << ' '
              << dma_read(0x1F8010B0u) << ' ' << dma_read(0x1F8010B4u);
            return o.str();
        });
}

}  // namespace
}  // namespace game_test
