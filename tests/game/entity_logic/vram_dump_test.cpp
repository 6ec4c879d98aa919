// The development VRAM dump: file name, bands of eight rows, the counter.
#include "entity_logic/hud_machine.h"

namespace game_test {
namespace {

// Runs the VRAM dump routine against replaced file, memory and transfer calls and checks the file
// name, the bands and the order of the calls. A dump formats its name from a counter, creates the
// file, allocates one band buffer, then stores, syncs and writes eight rows at a time before
// closing and releasing. The formatter runs for real, so the name can be read from guest memory.
// The file handle and the buffer address returned by the replacements are followed through the
// later calls.
constexpr u32 kDump = 0x80020234u;
constexpr u32 kCounter = 0x8007B8B0u, kTextBuffer = 0x8008B9E8u, kIndex = 0x8007F996u, kWidth = 0x8007B980u,
              kHeight = 0x8007B970u;
constexpr u32 kBufferPrint = 0x8002830Cu, kHostInit = 0x80028D88u, kCreate = 0x80028C50u, kWrite = 0x80028EC4u,
              kClose = 0x80028C1Cu, kAlloc = 0x8001386Cu, kRelease = 0x800139F8u, kStore = 0x8002AF30u,
              kSync = 0x8002AC24u;
constexpr u32 kBand = 0x80120000u, kHandle = 7;

class VramDump : public HudMachine {
protected:
    std::vector<std::vector<s32>> rects;  // x, y, w, h of each store
    void plant(u32 width, u32 height, u32 index, u32 counter, u32 band) {
        fresh();
        rects.clear();
        poke16(kWidth, width);
        poke16(kHeight, height);
        poke16(kIndex, index);
        poke32(kCounter, counter);
        // The real formatter has to run, because the test reads the finished name back from the
        // text buffer.
        let_run(kBufferPrint);
        play(kHostInit, [](GameMachine&) {});
        play(kCreate, [this](GameMachine&) { ctx.gpr[2] = kHandle; });
        // A band of 0 plays a failed allocation.
        play(kAlloc, [this, band](GameMachine&) { ctx.gpr[2] = band; });
        play(kStore, [this](GameMachine&) {
            const u32 r = ctx.gpr[4];
            // The store receives the address of a rectangle, so its four signed halfwords are
            // copied during the call, before the guest can reuse that memory for the next band.
            rects.push_back({(s16)half(r), (s16)half(r + 2), (s16)half(r + 4), (s16)half(r + 6)});
        });
        for (u32 f : {kSync, kWrite, kClose, kRelease}) play(f, [](GameMachine&) {});
        for (u32 r = 16; r < 19; ++r) ctx.gpr[r] = 0x22220000u + r;
    }
    std::string state() const {
        return state_text({kCounter, kTextBuffer, kTextBuffer + 4, kTextBuffer + 8}, {});
    }
};

TEST_F(VramDump, BandsNameAndCounter) {
    struct Case {
        const char* what;
        u32 width, height, index, band;
        u32 bands, first_row;
    };
    // The band count is the height divided by eight, rounded up: 13 rows take two bands, the
    // second still eight rows high. 0xFFF8 is read as -8 and gives none. A band holds width * 2
    // bytes * 8 rows, so 320 wide makes 5120 bytes.
    const Case cases[] = {
        {"320 x 240 gives 30 bands of 5120 bytes", 320, 240, 0, kBand, 30, 0},
        {"buffer index 1 starts at row 256", 320, 240, 1, kBand, 30, 256},
        {"height 13 takes two bands", 368, 13, 0, kBand, 2, 0},
        {"height 0 writes no band", 320, 0, 0, kBand, 0, 0},
        {"a negative height writes no band", 320, 0xFFF8, 0, kBand, 0, 0},
        {"no band buffer stores nothing", 320, 240, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.width, c.height, c.index, 41, c.band);
        go_at(kDump);
        EXPECT_EQ(text_at(kTextBuffer), "VRAM041.BIN");
        EXPECT_EQ(ram32(kCounter), 42u);
        // The calls around the bands, in order.
        std::vector<u32> order;
        // The calls repeated for each band are filtered out, leaving the fixed frame. It is the
        // same with no bands or no buffer: the file is still closed, and release is still called,
        // with address 0 if the allocation failed.
        for (const GuestCall& g : calls)
            if (g.callee != kStore && g.callee != kSync && g.callee != kWrite) order.push_back(g.callee);
        EXPECT_EQ(order, (std::vector<u32>{kBufferPrint, kHostInit, kCreate, kAlloc, kClose, kRelease}));
        ASSERT_EQ(calls_to(kBufferPrint).size(), 1u);
        EXPECT_EQ(calls_to(kBufferPrint)[0].a[0], kTextBuffer);
        EXPECT_EQ(calls_to(kBufferPrint)[0].a[1], 0x8007A8BCu);
        EXPECT_EQ(calls_to(kBufferPrint)[0].a[2], 41u);
        EXPECT_EQ(calls_to(kCreate)[0].a[0], kTextBuffer);
        EXPECT_EQ(calls_to(kCreate)[0].a[1], 0u);
        EXPECT_EQ(calls_to(kAlloc)[0].a[0], c.width * 16);
        EXPECT_EQ(calls_to(kClose)[0].a[0], kHandle);
        EXPECT_EQ(calls_to(kRelease)[0].a[0], c.band);
        ASSERT_EQ(rects.size(), c.bands);
        ASSERT_EQ(calls_to(kWrite).size(), c.bands);
        ASSERT_EQ(calls_to(kSync).size(), c.bands);
        for (u32 k = 0; k < c.bands; ++k) {
            // Buffer index 1 shifts the first row by 256, so its last band, number 29, starts at
            // 256 + 232 = 488.
            EXPECT_EQ(rects[k], (std::vector<s32>{0, (s32)(c.first_row + 8 * k), (s32)c.width, 8})) << k;
            EXPECT_EQ(calls_to(kWrite)[k].a[0], kHandle);
            EXPECT_EQ(calls_to(kWrite)[k].a[1], c.band);
            EXPECT_EQ(calls_to(kWrite)[k].a[2], c.width * 16);
            EXPECT_EQ(calls_to(kStore)[k].a[1], c.band);
            EXPECT_EQ(calls_to(kSync)[k].a[0], 0u);
        }
        // Store, sync, write for each band.
        for (size_t i = 0; i + 2 < calls.size(); ++i)
            if (calls[i].callee == kStore) {
                // The sync stands between the two because the transfer has to be complete before
                // the buffer's bytes go to the file.
                EXPECT_EQ(calls[i + 1].callee, kSync);
                EXPECT_EQ(calls[i + 2].callee, kWrite);
            }
        for (u32 r = 16; r < 19; ++r) EXPECT_EQ(ctx.gpr[r], 0x22220000u + r) << "s" << r - 16 << " kept";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
    // Successive dumps take successive names.
    plant(320, 8, 0, 0, kBand);
    go_at(kDump);
    EXPECT_EQ(text_at(kTextBuffer), "VRAM000.BIN");
    // Run again without planting, so the second name comes from the counter the first dump left
    // behind. The name uses the value before the increment.
    go_at(kDump);
    EXPECT_EQ(text_at(kTextBuffer), "VRAM001.BIN");
    EXPECT_EQ(ram32(kCounter), 2u);
    // With a buffer, 20 rows make three bands, from rows 256, 264 and 272; without one, the path
    // that skips the loop is covered.
    for (u32 band : {kBand, 0u})
        every_block_end("dump", [&] { plant(64, 20, 1, 5, band); }, [&] { go_at(kDump); }, [&] {
            std::ostringstream s;
            for (const auto& r : rects) s << r[1] << ",";
            return state() + " rows=" + s.str();
        });
}

TEST_F(VramDump, TheStandInCounterStartsAtZero) {
    // Nothing is planted over the reset state here, so the checks show where the numbering begins
    // and which format makes it three digits wide.
    fresh();
    EXPECT_EQ(ram32(kCounter), 0u);
    EXPECT_EQ(text_at(0x8007A8BCu), "VRAM%03d.BIN");
}

}  // namespace
}  // namespace game_test
