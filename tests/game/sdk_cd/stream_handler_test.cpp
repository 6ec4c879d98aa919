// The stream layer's data-ready sector handler and its sector copy on the
// game harness, fed from a memory source (an array of 2,048-byte sectors in
// RAM, the base written to the state block by the test): the handler's
// filters, then the copy's frame assembly as a table of sector sequences.
// The word copy, header clearing and frame hand-over run translated; the data
// query and the two callbacks are played.
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/irq/dma.h"

namespace game_test {
namespace {

constexpr u32 kHandler = 0x8002FB98u, kQuery = 0x80031DA8u, kWordCopy = 0x800304B4u, kClear = 0x8002FB38u,
              kHandOver = 0x8002F928u, kPrintf = 0x8002797Cu;
constexpr u32 kFrameCb = 0x80140000u, kEndCb = 0x80140100u;
constexpr u32 kBase = 0x80100000u, kMem = 0x80110000u;
constexpr u32 kLastWord = 0x8009CD5Cu, kFrameNo = 0x8009CD68u, kExpected = 0x8009CD6Cu,
              kMode = 0x8009CD70u, kSkipped = 0x8009CD74u, kNextChan = 0x8009CD78u, kStartFrame = 0x8009CD7Cu,
              kChannel = 0x8009CD80u, kPending = 0x8009CD84u, kMemIndex = 0x8009CD88u, kWriteIdx = 0x8009CD8Cu,
              kFrameIdx = 0x8009CD90u, kMemSource = 0x8009CD98u, kEndFrame = 0x8009CD9Cu, kWaiting = 0x8009CDA0u,
              kPayload = 0x8009CDA4u, kRingBase = 0x8009CDA8u, kRingSlots = 0x8009CDACu, kFrameCbWord = 0x8009CDB0u,
              kEndCbWord = 0x8009CDB4u, kHeader = 0x8009CDB8u, kLayout = 0x8009CDF8u, kOutcome = 0x80079808u;
constexpr u32 kCh2Chcr = 0x1F8010A8u, kCh3Chcr = 0x1F8010B8u, kDpcr = 0x1F8010F0u;

struct Sector {
    u16 state = 0x0160;
    u16 channel = 0;
    u16 number = 0;
    u16 count = 1;
    u32 frame = 1;
};

class StreamHandler : public GameMachine {
protected:
    u32 query_state = 1;  // what the data query returns
    u8 status = 0x02;     // the drive's status byte in its result
    u32 slots = 8;

    u16 ram16(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    u32 header(u32 slot) const { return kBase + 32 * slot; }
    u32 payload(u32 slot) const { return kBase + 32 * slots + 2016 * slot; }

    // A fresh machine: the ring of N slots, the memory source, 2,048-byte
    // sectors, the callbacks; everything else in the state block 0.
    void prepare(u32 n = 8) {
        reset_game();
        slots = n;
        query_state = 1;
        status = 0x02;
        play(kQuery, [this](GameMachine&) {
            ctx.gpr[2] = query_state;
            if (query_state != 0) {
                const u32 a1 = ctx.gpr[5];
                poke_bytes(a1, {status, 0x11, 0, 0, 0, 0, 0, 0});
            }
        });
        let_run(kWordCopy);
        let_run(kClear);
        let_run(kHandOver);
        play(kFrameCb, [](GameMachine&) {});
        play(kEndCb, [](GameMachine&) {});
        play(kPrintf, [](GameMachine&) {});
        for (u32 a = kBase; a < kBase + 2048 * n; a += 4) poke32(a, 0);
        poke32(kRingBase, kBase);
        poke32(kRingSlots, n);
        poke32(kMemSource, kMem);
        poke32(kLayout, 1);
        poke32(kFrameCbWord, kFrameCb);
        poke32(kEndCbWord, kEndCb);
        poke32(kOutcome, 0xEEu);
        // The DMA controller outlives the machine's reset: channels 2 and 3
        // idle (the transfer wait polls channel 3 without a limit).
        dma_write(kCh2Chcr, 0);
        dma_write(kCh3Chcr, 0);
    }
    // Memory sector k: its header fields, then bytes of its own pattern.
    void put_sector(u32 k, const Sector& s) {
        const u32 a = kMem + 2048 * k;
        std::vector<u8> b(2048);
        for (u32 i = 0; i < 2048; ++i) b[i] = (u8)(k * 29 + i * 7 + 1);
        auto h = [&](u32 off, u16 v) {
            b[off] = (u8)v;
            b[off + 1] = (u8)(v >> 8);
        };
        h(0, s.state);
        h(2, (u16)(s.channel << 10));
        h(4, s.number);
        h(6, s.count);
        for (u32 i = 0; i < 4; ++i) b[8 + i] = (u8)(s.frame >> (8 * i));
        poke_bytes(a, b);
    }
    std::vector<u8> sector_bytes(u32 k, u32 off, u32 n) const { return bytes_at(kMem + 2048 * k + off, n); }
    u32 handle() {
        calls.clear();
        run(kHandler);
        return ram32(kOutcome);
    }
    size_t calls_of(u32 callee) const {
        size_t n = 0;
        for (const GuestCall& c : calls) n += c.callee == callee;
        return n;
    }
};

// The handler's own filters, before the sector copy.
TEST_F(StreamHandler, Filters) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        u32 outcome, header_word, mem_index, slot0_state;
        bool queried;
    };
    const Case cases[] = {
        {"hand-over pending 1: nothing", [this] { poke32(kPending, 1); }, 0xEE, 0, 0, 0, false},
        {"hand-over pending 2 proceeds", [this] { poke32(kPending, 2); }, 10, kBase, 1, 2, true},
        {"query state 5: nothing stored", [this] { query_state = 5; }, 0xEE, 0, 0, 0, true},
        {"status 0x04", [this] { status = 0x04; }, 3, 0, 0, 0, true},
        {"status 0x24", [this] { status = 0x24; }, 3, 0, 0, 0, true},
        {"status 0x20 passes", [this] { status = 0x20; }, 10, kBase, 1, 2, true},
        {"ring full: the header address still moves", [this] {
             poke32(kWriteIdx, 2);
             poke32(kBase + 64, 3);
         }, 4, kBase + 64, 1, 0, true},
        {"state 0x0161 rejected, the source rewound", [this] {
             poke32(kMemIndex, 3);
             put_sector(3, {0x0161, 0, 0, 1, 1});
         }, 5, kBase, 0, 0, true},
        {"another channel rejected", [this] {
             put_sector(0, {0x0160, 3, 0, 1, 1});
             poke32(kChannel, 2);
         }, 5, kBase, 0, 0, true},
        {"channel 3 with bits 15 and 0-9 set is kept", [this] {
             put_sector(0, {0x0160, 3, 0, 1, 1});
             poke_bytes(kMem + 2, {0xFF, 0x8F});  // 0x8FFF: channel 3
             poke32(kChannel, 3);
         }, 10, kBase, 1, 2, true},
        {"start frame 0x10000 never matches", [this] {
             put_sector(0, {0x0160, 0, 0, 1, 0x10000});
             poke32(kWaiting, 1);
             poke32(kStartFrame, 0x10000);
         }, 0xEE, kBase, 1, 0, true},
        {"start frame matched: the wait ends", [this] {
             put_sector(0, {0x0160, 0, 0, 1, 9});
             poke32(kWaiting, 1);
             poke32(kStartFrame, 9);
         }, 10, kBase, 1, 2, true},
        {"start frame 0: no wait", [this] {
             poke32(kWaiting, 1);
             poke32(kStartFrame, 0);
         }, 10, kBase, 1, 2, true},
    };
    for (const Case& c : cases) {
        prepare();
        put_sector(0, {});
        c.setup();
        g_mmio.writes.clear();
        EXPECT_EQ(handle(), c.outcome) << c.what;
        EXPECT_EQ(ram32(kHeader), c.header_word) << c.what;
        EXPECT_EQ(ram32(kMemIndex), c.mem_index) << c.what;
        EXPECT_EQ(ram16(kBase), c.slot0_state) << c.what;
        EXPECT_EQ(calls_of(kQuery), c.queried ? 1u : 0u) << c.what;
        if (!c.queried) {
            EXPECT_TRUE(g_mmio.writes.empty()) << c.what << ": no register touched";
        }
    }
    // The start-frame mismatch frees the slot but keeps the rest of the header.
    prepare();
    put_sector(0, {0x0160, 0, 0, 1, 0x10000});
    poke32(kWaiting, 1);
    poke32(kStartFrame, 0x10000);
    handle();
    EXPECT_EQ(ram32(kWaiting), 1u);
    EXPECT_EQ(bytes_at(kBase + 2, 26), sector_bytes(0, 2, 26));
}

// The watched DMA channel is consulted only with the mode word set: a busy
// channel then skips the sector (and the memory sector); with the mode word 0
// the same busy channel is passed by.
TEST_F(StreamHandler, BusyChannelSkipsOnlyInBurstMode) {
    for (u32 mode : {0u, 1u}) {
        prepare();
        put_sector(0, {});
        put_sector(1, {});
        dma_write(kDpcr, 0);
        dma_write(kCh2Chcr, 0x01000000u);  // started, not enabled: stays busy
        poke32(kMode, mode);
        poke32(kMemIndex, 1);
        EXPECT_EQ(handle(), mode ? 1u : 10u) << mode;
        EXPECT_EQ(ram32(kSkipped), mode) << mode;
        EXPECT_EQ(ram32(kMemIndex), 2u) << mode;
        EXPECT_EQ(calls_of(kQuery), mode ? 0u : 1u) << mode;
        dma_write(kCh2Chcr, 0);
    }
}

// Whole sectors: the drive's 4-byte header read byte by byte into H+28..31,
// the 8 subheader bytes read and dropped; the delay registers set for the
// header transfer and set back after i
TEST_F(StreamHandler, WholeSectorReadsTheLeadingBytes) {
    prepare();
    put_sector(0, {});
    poke32(kLayout, 0);
    g_mmio.answers[0x1F801802u] = {0x00, 0x02, 0x16, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 0x99};
    g_mmio.writes.clear();
    EXPECT_EQ(handle(), 10u);
    EXPECT_EQ(bytes_at(kBase + 28, 4), (std::vector<u8>{0x00, 0x02, 0x16, 0x02}));
    EXPECT_EQ(g_mmio.answers[0x1F801802u].size(), 1u) << "12 bytes read, no more";
    std::ostringstream w;
    w << std::hex;
    for (const IoWrite& x : g_mmio.writes)
        if (x.address >= 0x1F801800u && x.address < 0x1F801804u)
            w << (x.address & 3) << '=' << x.value << ' ';
        else if (x.address == 0x1F801018u || x.address == 0x1F801020u)
            w << x.address << '=' << x.value << ' ';
    EXPECT_EQ(w.str(), "0=0 3=0 0=0 3=80 1f801018=20943 1f801020=1323 1f801018=20843 1f801020=1325 "
                       "1f801018=21020843 1f801020=1325 ");
}

// The sector copy's frame assembly, one table row per sequence of sectors
// (memory sectors 0, 1, ... in that order, one handler call each).
TEST_F(StreamHandler, FrameAssembly) {
    struct Case {
        const char* what;
        std::vector<Sector> sectors;
        std::function<void()> setup;
        std::vector<u32> outcomes;
        u32 write_idx, frame_idx;
        std::vector<u16> states;  // slots 0..7 afterwards
        u32 frame_cbs, end_cbs, waiting;
    };
    auto none = [] {};
    auto at5 = [this](u32 end) {
        return [this, end] {
            poke32(kWriteIdx, 5);
            poke32(kFrameIdx, 5);
            poke32(kEndFrame, end);
        };
    };
    const Case cases[] = {
        {"one-sector frame", {{0x0160, 0, 0, 1, 7}}, none, {10}, 1, 1, {2, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 0},
        {"three-sector frame", {{0x0160, 0, 0, 3, 5}, {0x0160, 0, 1, 3, 5}, {0x0160, 0, 2, 3, 5}}, none,
         {10, 10, 10}, 3, 3, {2, 3, 3, 0, 0, 0, 0, 0}, 1, 0, 0},
        {"frame 0x00010005 continues frame 5", {{0x0160, 0, 0, 2, 5}, {0x0160, 0, 1, 2, 0x00010005}}, none,
         {10, 10}, 2, 2, {2, 3, 0, 0, 0, 0, 0, 0}, 1, 0, 0},
        {"sequence break: another frame number", {{0x0160, 0, 0, 3, 5}, {0x0160, 0, 1, 3, 5}, {0x0160, 0, 2, 3, 6}},
         none, {10, 10, 6}, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"sequence break: a following sector first", {{0x0160, 0, 1, 3, 5}}, none, {6}, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"count 0 is a sequence break", {{0x0160, 0, 0, 0, 5}}, none, {6}, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"a growing count is a sequence break", {{0x0160, 0, 0, 2, 5}, {0x0160, 0, 1, 9, 5}}, none, {10, 6}, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"end frame reached", {{0x0160, 0, 0, 1, 9}}, [this] { poke32(kEndFrame, 9); }, {7}, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, 1},
        {"below the end frame", {{0x0160, 0, 0, 1, 8}}, [this] { poke32(kEndFrame, 9); }, {10}, 1,
         1, {2, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 0},
        {"N 8, W 5, three sectors, no end frame: stopped", {{0x0160, 0, 0, 3, 5}}, at5(0), {8}, 5, 5,
         {0, 0, 0, 0, 0, 1, 0, 0}, 0, 1, 1},
        {"N 8, W 5, three sectors, end frame set: wrapped to slot 0", {{0x0160, 0, 0, 3, 5}}, at5(100), {10}, 1, 0,
         {3, 0, 0, 0, 0, 1, 0, 0}, 0, 0, 0},
        {"wrap with slot 0 busy: dropped", {{0x0160, 0, 0, 3, 5}},
         [this, at5] {
             at5(100)();
             poke32(kBase, 3);
         },
         {9}, 5, 5, {3, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {"two sectors fit at W 5", {{0x0160, 0, 0, 2, 5}, {0x0160, 0, 1, 2, 5}}, at5(0), {10, 10}, 7, 7,
         {0, 0, 0, 0, 0, 2, 3, 0}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        prepare();
        for (u32 k = 0; k < c.sectors.size(); ++k) put_sector(k, c.sectors[k]);
        c.setup();
        std::vector<u32> outcomes;
        size_t frame_cbs = 0, end_cbs = 0;
        for (u32 k = 0; k < c.sectors.size(); ++k) {
            outcomes.push_back(handle());
            frame_cbs += calls_of(kFrameCb);
            end_cbs += calls_of(kEndCb);
            EXPECT_EQ(ram32(kMemIndex), k + 1) << c.what << ": one memory sector per call";
        }
        EXPECT_EQ(outcomes, c.outcomes) << c.what;
        EXPECT_EQ(ram32(kWriteIdx), c.write_idx) << c.what;
        EXPECT_EQ(ram32(kFrameIdx), c.frame_idx) << c.what;
        std::vector<u16> states;
        for (u32 s = 0; s < 8; ++s) states.push_back(ram16(header(s)));
        EXPECT_EQ(states, c.states) << c.what;
        EXPECT_EQ(frame_cbs, c.frame_cbs) << c.what;
        EXPECT_EQ(end_cbs, c.end_cbs) << c.what;
        EXPECT_EQ(ram32(kWaiting), c.waiting) << c.what;
        EXPECT_LT(ram32(kWriteIdx), 8u) << c.what;
    }
}

// What a stored sector leaves: its header and payload in the slot, the frame
// callback after the hand-over with the frame's number kept, the channel
// filter latched from the next channel at the frame's end; a wrapped frame's
// payload goes to slot 0.
TEST_F(StreamHandler, StoredSectorContents) {
    prepare();
    put_sector(0, {0x0160, 0, 0, 2, 0x00020007});
    put_sector(1, {0x0160, 0, 1, 2, 7});
    poke32(kNextChan, 4);
    EXPECT_EQ(handle(), 10u);
    EXPECT_EQ(ram32(kPending), 0u);
    EXPECT_EQ(ram32(kChannel), 0u) << "the filter holds within a frame";
    EXPECT_EQ(ram32(kPayload), payload(0));
    EXPECT_EQ(handle(), 10u);
    EXPECT_EQ(calls_of(kFrameCb), 1u);
    EXPECT_EQ(ram32(kChannel), 4u);
    EXPECT_EQ(ram32(kPending), 0u) << "handed out at once";
    EXPECT_EQ(ram32(kLastWord), 0x00020007u) << "the whole frame word";
    EXPECT_EQ(bytes_at(header(0) + 2, 26), sector_bytes(0, 2, 26));
    EXPECT_EQ(bytes_at(header(1) + 2, 26), sector_bytes(1, 2, 26));
    EXPECT_EQ(bytes_at(payload(0), 2016), sector_bytes(0, 32, 2016));
    EXPECT_EQ(bytes_at(payload(1), 2016), sector_bytes(1, 32, 2016));
    EXPECT_EQ(ram32(kFrameNo), 0u);
    EXPECT_EQ(ram16(kExpected), 0u);

    prepare();
    put_sector(0, {0x0160, 0, 0, 3, 5});
    poke32(kWriteIdx, 5);
    poke32(kFrameIdx, 5);
    poke32(kEndFrame, 100);
    EXPECT_EQ(handle(), 10u);
    EXPECT_EQ(ram32(kHeader), kBase);
    EXPECT_EQ(bytes_at(header(0) + 2, 26), sector_bytes(0, 2, 26));
    EXPECT_EQ(bytes_at(payload(0), 2016), sector_bytes(0, 32, 2016));
    EXPECT_EQ(ram32(kFrameNo), 5u);
    EXPECT_EQ(ram16(kExpected), 1u);
}

// Re-entry at every block end of a stored frame, a wrap and a rejec
TEST_F(StreamHandler, ResumeCases) {
    auto dump = [this] {
        std::ostringstream o;
        o << std::hex;
        for (u32 a = 0x8009CD5Cu; a < 0x8009CDBCu; a += 4) o << ram32(a) << ' ';
        o << ram32(kOutcome) << " |";
        for (u32 s = 0; s < 8; ++s) o << ' ' << ram32(header(s)) << ' ' << ram32(header(s) + 8) << ' ' << ram32(payload(s) + 2012);
        return o.str();
    };
    every_block_end(
        "one-sector frame",
        [this] {
            prepare();
            put_sector(0, {0x0160, 0, 0, 1, 7});
        },
        [this] { run(kHandler); }, dump);
    every_block_end(
        "wrap",
        [this] {
            prepare();
            put_sector(0, {0x0160, 0, 0, 3, 5});
            poke32(kWriteIdx, 5);
            poke32(kFrameIdx, 5);
            poke32(kEndFrame, 100);
        },
        [this] { run(kHandler); }, dump);
    every_block_end(
        "sequence break",
        [this] {
            prepare();
            put_sector(0, {0x0160, 0, 1, 3, 5});
            poke32(kWriteIdx, 2);
            poke32(kFrameIdx, 0);
            poke32(kFrameNo, 5);
            poke_bytes(kExpected, {1, 0});
        },
        [this] { run(kHandler); }, dump);
    every_block_end(
        "whole sector, rejected",
        [this] {
            prepare();
            put_sector(0, {0x0161, 0, 0, 1, 1});
            poke32(kLayout, 0);
            g_mmio.answers[0x1F801802u] = {1, 2, 3, 4, 0};
        },
        [this] { run(kHandler); }, dump);
}

}  // namespace
}  // namespace game_test
