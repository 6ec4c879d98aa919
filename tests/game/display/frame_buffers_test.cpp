// The frame buffers and the work area (set-up, buffer reset, flip, sprite
// pools, the empty routine) and the debug text screen re-initialisation, on
// the harness with the graphics library's calls played.
#include "display/display_fixture.h"

namespace game_test {
namespace {

constexpr u32 kOtN = 6;
// Record b's ordering table and the base of its pool at record field f.
constexpr u32 table_of(u32 b) { return 0x80120000u + 0x10000u * b; }
// Fields are 4 bytes apart, so pools lie 0x200 bytes apart: field 0x98 of buffer 0 starts at
// 0x80141200. The longest stretch filled here, 14 sprite records of 28 bytes, takes 392 bytes and
// stays clear of the next pool.
constexpr u32 pool_of(u32 b, u32 f) { return 0x80140000u + 0x10000u * b + 0x80u * (f - 0x74u); }

struct Pool {
    u32 field, capacity_word, stride, cursor;  // cursor slot; limit is +4
};
// Rows follow the cursor slots, from 0x60 to 0xA8 in steps of 8. The sprite pool at field 0x7C has
// no cursor slot in this table, so records() sets its address separately.
const Pool kPools[] = {
    {0x74, kCapTq, 52, 0x60},     {0x98, kCapRes20, 20, 0x68}, {0x9C, kCapRes28, 28, 0x70},
    {0x80, kCapRes40a, 40, 0x78}, {0x78, kCapGtq, 64, 0x80},   {0x94, kCapGq, 36, 0x88},
    {0x90, kCapGtri, 28, 0x90},   {0x84, kCapTtri, 32, 0x98},  {0x88, kCapRes40b, 40, 0xA0},
    {0x8C, kCapFq, 24, 0xA8},
};

class FrameBuffers : public DisplayMachine {
protected:
    std::vector<u32> sync_answers;  // draw-sync results, consumed in order (then 0)
    void SetUp() override {
        DisplayMachine::SetUp();
        play(kVsync, [](GameMachine&) {});
        play(kDrawSync, [this](GameMachine&) {
            u32 v = 0;
            if (!sync_answers.empty()) v = sync_answers.front(), sync_answers.erase(sync_answers.begin());
            ctx.gpr[2] = v;
        });
        for (u32 f : {kOtClear, kListSend, kDrawPut, kDispPut, kGteStart, kGteOffset, kGteDist, kVideoMode})
            play(f, [](GameMachine&) {});
        // With the work-area set-up running inside the reset and the flip, the cursors and limits
        // checked after them are real results.
        let_run(kWorkArea);
    }
    // Both records with their table and pools, the pools allocated, capacities k + 1 ... .
    void records() {
        for (u32 b = 0; b < 2; ++b) {
            const u32 rec = kRec0 + 160 * b;
            poke32(rec + 0x70, table_of(b));
            for (const Pool& p : kPools) poke32(rec + p.field, pool_of(b, p.field));
            poke32(rec + 0x7C, pool_of(b, 0x7C));
        }
        u32 k = 1;
        // Capacities are 1 to 10 in table order, so no two of these pools share one, and a limit
        // computed from the wrong word comes out wrong.
        for (const Pool& p : kPools) poke32(p.capacity_word, k++);
        poke32(kReady, 1);
        sp_put16(kOtLen, kOtN);
        poke16(kIndex, 0);
        sp_put(kEndPtr, table_of(0) + 4 * kOtN);
        for (u32 w : {kStep, kStepCount, kDispX, kDispY}) poke16(w, 0);
    }
    std::string state() const {
        std::ostringstream o;
        o << std::hex << ram16(kIndex) << ' ' << ram32(kCurRec) << ' ' << ram32(kSpriteCount) << ' '
          << dump_scratch(0x60, 0xB8) << dump(kRec0, 320)
          << dump_calls({kWorkArea, kSpriteSetup, kDrawFill, kDispFill});
        return o.str();
    }
};

TEST_F(FrameBuffers, WorkAreaSetUpLoadsCursorsAndLimitsOfTheCurrentRecord) {
    for (u32 b = 0; b < 2; ++b) {
        records();
        poke16(kIndex, (u16)(b | 2));  // only bit 0 selects
        calls.clear();
        run(kWorkArea);
        EXPECT_EQ(callees(), std::vector<u32>{kWorkArea}) << "pools allocated: no allocation";
        EXPECT_EQ(sp32(kEndPtr), table_of(b) + 4 * kOtN);
        EXPECT_EQ(ram32(kCurRec), kRec0 + 160 * b);
        for (const Pool& p : kPools) {
            EXPECT_EQ(sp32(p.cursor), pool_of(b, p.field)) << "buffer " << b << " cursor +" << std::hex << p.cursor;
            // The limit is the base plus capacity times stride. The pool at field 0x98 has
            // capacity 2 and stride 20, so in buffer 0 its cursor is 0x80141200 and its limit 40
            // bytes further, 0x80141228.
            EXPECT_EQ(sp32(p.cursor + 4), pool_of(b, p.field) + ram32(p.capacity_word) * p.stride)
                << "buffer " << b << " limit +" << std::hex << p.cursor + 4;
        }
    }
    // A flag of 0 enters the pool allocation first (played here), then the set-up goes on.
    records();
    poke16(kIndex, 0);
    poke32(kReady, 0);
    play(kPoolSetup, [](GameMachine&) {});
    calls.clear();
    run(kWorkArea);
    ASSERT_EQ(callees(), (std::vector<u32>{kWorkArea, kPoolSetup}));
    EXPECT_EQ(sp32(0x60), pool_of(0, 0x74));
}

TEST_F(FrameBuffers, CapacityBoundsTheFrameAndTheSpareRecordTakesTheExcess) {
    records();
    // The capacity must be poked before kWorkArea, which turns it into the limit. The first two
    // quads are linked into the last table entry, the newer one in front: base + 52, then base.
    // The third finds the cursor at the limit, base + 104. Its fields are written there, but it is
    // not linked and the cursor stays. Its right edge is 2 x 10 + 8 = 28.
    poke32(kCapTq, 2);
    run(kWorkArea);
    const u32 base = pool_of(0, 0x74);
    for (u32 i = 0; i < 3; ++i) {
        run(0x80012498u, {10 * i, 20, 8, 8});
        run(0x80012794u, {0, 0, 0x00102030u + i, 0x2C}, {1});
    }
    EXPECT_EQ(sp32(0x60), base + 2 * 52) << "the cursor stays at base + c x stride";
    EXPECT_EQ(ram32(table_of(0) + 4 * (kOtN - 1)), (base + 52) & 0xFFFFFFu);
    EXPECT_EQ(ram32(base + 52) & 0xFFFFFFu, base & 0xFFFFFFu) << "two linked";
    EXPECT_EQ(ram32(base + 104 + 4), 0x2C102032u) << "the third's fields in the first spare record";
    EXPECT_EQ(rams16(base + 104 + 24), 28);
}

// The capacity is taken as signed, so -1 prepares nothing, as 0 does. The primitive begins 8 bytes
// into its 28-byte record, which puts its length byte, 4, at offset 11 and its code, 0x64, at
// offset 15.
TEST_F(FrameBuffers, SpritePoolInitialisation) {
    for (s32 capacity : {3, 0, -1}) {
        records();
        poke32(kCapSprite, (u32)capacity);
        poke_bytes(pool_of(0, 0x7C), std::vector<u8>(28 * 14, 0xEE));
        let_run(kSpriteSetup);
        calls.clear();
        run(kSpriteInit, {kRec0});
        const u32 n = capacity > 0 ? (u32)capacity : 0;
        ASSERT_EQ(calls.size(), n) << capacity;
        for (u32 i = 0; i < n; ++i) {
            EXPECT_EQ(calls[i].a[0], pool_of(0, 0x7C) + 28 * i + 8);
            EXPECT_EQ(ram8(pool_of(0, 0x7C) + 28 * i + 11), 4u);
            EXPECT_EQ(ram8(pool_of(0, 0x7C) + 28 * i + 15), 0x64u);
        }
        EXPECT_EQ(ram8(pool_of(0, 0x7C) + 28 * n + 11), 0xEEu) << "spare records untouched";
    }
}

TEST_F(FrameBuffers, BufferResetFromBufferOne) {
    records();
    poke16(kIndex, 1);
    // The reset waits twice, polling until the answer is 0: the first wait uses up 1, 1, 0 in
    // three polls and the second 1, 0 in two. Leaving a wait early would change the call list
    // below.
    sync_answers = {1, 1, 0, 1, 0};
    calls.clear();
    run(kReset);
    EXPECT_EQ(ram16(kIndex), 0u);
    EXPECT_EQ(ram32(kCurRec), kRec0);
    EXPECT_EQ(sp32(kEndPtr), table_of(0) + 4 * kOtN);
    EXPECT_EQ(callees(), (std::vector<u32>{kVsync, kDrawSync, kDrawSync, kDrawSync, kWorkArea, kOtClear, kOtClear,
                                           kVsync, kDrawSync, kDrawSync}));
    const auto clears = calls_to(kOtClear);
    EXPECT_EQ(clears[0].a[0], table_of(1));
    EXPECT_EQ(clears[1].a[0], table_of(0));
    EXPECT_EQ(clears[0].a[1], kOtN);
    EXPECT_EQ(calls_to(kVsync)[0].a[0], 0u);
    for (const GuestCall& c : calls_to(kDrawSync)) EXPECT_EQ(c.a[0], 1u);
}

TEST_F(FrameBuffers, TwoFlipsMakeTheSameBufferCurrent) {
    records();
    run(kReset);
    poke16(kDispX, 40);
    poke16(kDispY, 12);
    poke32(kSpriteCount, 9);
    for (u32 flip = 1; flip <= 2; ++flip) {
        // On flip 1 buffer 0 was filled and buffer 1 comes next; on flip 2 it is the reverse. The
        // next record's environments are put before the filled table is sent, so primitives built
        // in buffer 0 are drawn under record 1's drawing environment. The wait for draw sync comes
        // ahead of both, since the GPU may still be busy with the previous list.
        const u32 filled = (flip + 1) % 2, next = flip % 2;
        const u32 end_before = sp32(kEndPtr);
        EXPECT_EQ(end_before, table_of(filled) + 4 * kOtN);
        sync_answers = {1, 0};
        calls.clear();
        run(kFlip);
        EXPECT_EQ(callees(),
                  (std::vector<u32>{kDrawSync, kDrawSync, kDispPut, kDrawPut, kListSend, kWorkArea, kOtClear}));
        EXPECT_EQ(calls_to(kDispPut)[0].a[0], kDisp0 + 160 * next);
        EXPECT_EQ(calls_to(kDrawPut)[0].a[0], kRec0 + 160 * next);
        EXPECT_EQ(calls_to(kListSend)[0].a[0], table_of(filled)) << "the table of the ending frame";
        EXPECT_EQ(calls_to(kOtClear)[0].a[0], table_of(next));
        EXPECT_EQ(calls_to(kOtClear)[0].a[1], kOtN);
        EXPECT_EQ(ram16(kIndex), next);
        EXPECT_EQ(ram32(kCurRec), kRec0 + 160 * next);
        EXPECT_EQ(sp32(kEndPtr), table_of(next) + 4 * kOtN);
        EXPECT_EQ(ram32(kSpriteCount), 0u);
        for (const Pool& p : kPools) {  // the reserve pools' slots too, on every flip
            EXPECT_EQ(sp32(p.cursor), pool_of(next, p.field)) << "flip " << flip << std::hex << " +" << p.cursor;
            EXPECT_EQ(sp32(p.cursor + 4), pool_of(next, p.field) + ram32(p.capacity_word) * p.stride);
        }
        for (u32 b = 0; b < 2; ++b) {
            EXPECT_EQ(ram16(kRec0 + 160 * b + 0x64), 40u) << "offset words 0: display x";
            EXPECT_EQ(ram16(kRec0 + 160 * b + 0x66), 12u);
        }
    }
    EXPECT_EQ(ram16(kIndex), 0u) << "two flips: the same buffer again";
}

TEST_F(FrameBuffers, FlipOffsetsTheScreenPosition) {
    // The shift is count x step / 4, rounded down: 3 x -8 = -24 gives -6 and x 34, and 2 x 13 = 26
    // gives 6 and x 46. With 1 x -3 the shift is -1 and x 39; a division rounding toward zero
    // would give 40.
    struct Case {
        u16 count, step;
        u16 x;
    } cases[] = {{3, (u16)-8, 34}, {0, 100, 40}, {2, 13, 46}, {1, (u16)-3, 39}};
    for (const Case& c : cases) {
        records();
        poke16(kDispX, 40);
        poke16(kStepCount, c.count);
        poke16(kStep, c.step);
        run(kFlip);
        EXPECT_EQ(ram16(kRec0 + 0x64), c.x) << c.count << " x " << (s16)c.step;
        EXPECT_EQ(ram16(kRec1 + 0x64), c.x);
    }
}

TEST_F(FrameBuffers, EmptyRoutine) {
    records();
    const std::string before = dump(kRec0, 320);
    // Register 16 is one that a callee must preserve and register 29 is the stack pointer, so both
    // have to come back unchanged.
    ctx.gpr[16] = 0x1234;
    run(kEmpty);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    EXPECT_EQ(ctx.gpr[16], 0x1234u);
    EXPECT_EQ(dump(kRec0, 320), before);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FrameBuffers, ResumedAtEveryBlockEnd) {
    auto st = [this] { return state(); };
    every_block_end("work-area set-up", [&] { records(); poke16(kIndex, 1); calls.clear(); },
                    [&] { run(kWorkArea); }, st);
    // The real allocation leaves the flag set, so the played one sets it here, unlike in the first
    // test of this class.
    play(kPoolSetup, [this](GameMachine&) { poke32(kReady, 1); });
    every_block_end("work-area set-up allocating", [&] { records(); poke16(kIndex, 1); poke32(kReady, 0); calls.clear(); },
                    [&] { run(kWorkArea); }, st);
    every_block_end("buffer reset", [&] { records(); poke16(kIndex, 1); sync_answers = {1, 0, 1, 0}; calls.clear(); },
                    [&] { run(kReset); }, st);
    every_block_end("flip", [&] {
        records();
        poke16(kStepCount, 3);
        poke16(kStep, (u16)-8);
        poke16(kDispX, 40);
        sync_answers = {1, 1, 0};
        calls.clear();
    }, [&] { run(kFlip); }, st);
    let_run(kSpriteSetup);
    every_block_end("sprite pool", [&] { records(); poke32(kCapSprite, 3); calls.clear(); },
                    [&] { run(kSpriteInit, {kRec1}); }, [this] { return dump(pool_of(1, 0x7C), 28 * 4) + dump_calls({kSpriteSetup}); });
}

class DebugScreen : public FrameBuffers {
protected:
    void SetUp() override {
        FrameBuffers::SetUp();
        let_run(kDrawFill);
        let_run(kDispFill);
    }
    // The two records get different fillers up to 0x70, so a byte the set-up misses will differ
    // between them, while the table and pool addresses behind it survive. The old screen size 512
    // x 480 and index 1 must be overwritten, and the step words, 3 x -8, ignored.
    void prepare() {
        records();
        poke16(kDistSetting, 0x155);
        poke16(kDispX, 7);
        poke16(kDispY, 3);
        poke16(kScreenW, 512);
        poke16(kScreenH, 480);
        poke16(kIndex, 1);
        poke16(kStepCount, 3);
        poke16(kStep, (u16)-8);
        poke_bytes(kRec0, std::vector<u8>(0x70, 0x5A));
        poke_bytes(kRec1, std::vector<u8>(0x70, 0xA5));
        calls.clear();
    }
};

TEST_F(DebugScreen, VideoModeFromTheSelector) {
    // Of these selectors 0 alone gives mode 1. The value 0x100 has a zero low byte, so it shows
    // that more than that byte is tested.
    for (auto [selector, mode] : {std::pair<s16, u32>{0, 1}, {1, 0}, {-1, 0}, {0x100, 0}}) {
        prepare();
        poke16(kStandard, (u16)selector);
        run(kDebugScreen);
        ASSERT_EQ(calls_to(kVideoMode).size(), 1u);
        EXPECT_EQ(calls_to(kVideoMode)[0].a[0], mode) << selector;
    }
}

TEST_F(DebugScreen, SingleBufferedScreenAtTheOrigin) {
    prepare();
    // The first 0 answers the draw sync with argument 0 that precedes the environment fills. The
    // next two answers go to the reset's first wait and the last three to its second.
    sync_answers = {0, 1, 0, 1, 1, 0};
    run(kDebugScreen);
    EXPECT_EQ(callees(), (std::vector<u32>{kGteStart, kGteOffset, kGteDist, kVideoMode, kDrawSync, kDrawFill,
                                           kDispFill, kDrawFill, kDispFill, kVsync, kDrawSync, kDrawSync, kWorkArea,
                                           kOtClear, kOtClear, kVsync, kDrawSync, kDrawSync, kDrawSync, kDispPut,
                                           kDrawPut}));
    EXPECT_EQ(calls_to(kGteOffset)[0].a[0], 184u);
    EXPECT_EQ(calls_to(kGteOffset)[0].a[1], 120u);
    EXPECT_EQ(calls_to(kGteDist)[0].a[0], 0x155u);
    EXPECT_EQ(calls_to(kDrawSync)[0].a[0], 0u);
    EXPECT_EQ(rams16(kScreenW), 368);
    EXPECT_EQ(rams16(kScreenH), 240);
    EXPECT_EQ(rams16(kDispW), 368);
    EXPECT_EQ(rams16(kDispH), 240);
    EXPECT_EQ(rams16(kDist), 0x155);
    EXPECT_EQ(ram16(kIndex), 0u);
    const auto fills = calls_to(kDrawFill);
    EXPECT_EQ(fills[0].a[0], kRec0);
    EXPECT_EQ(fills[1].a[0], kRec1);
    EXPECT_EQ(calls_to(kDispFill)[0].a[0], kDisp0);
    EXPECT_EQ(calls_to(kDispFill)[1].a[0], kDisp1);
    for (const GuestCall& c : calls) {
        if (c.callee != kDrawFill && c.callee != kDispFill) continue;
        EXPECT_EQ(c.a[1], 0u);
        EXPECT_EQ(c.a[2], 0u);
        EXPECT_EQ(c.a[3], 368u);
        EXPECT_EQ(c.stack[0], 240u);
    }
    for (u32 b = 0; b < 2; ++b) {
        const u32 r = kRec0 + 160 * b;
        // Read as little-endian halfwords, 0x70, 1 is 0x170 = 368 and 0xF0, 0 is 240.
        EXPECT_EQ(bytes_at(r, 8), (std::vector<u8>{0, 0, 0, 0, 0x70, 1, 0xF0, 0})) << "drawing area, buffer " << b;
        EXPECT_EQ(ram16(r + 0x14), 0u);
        EXPECT_EQ(ram8(r + 0x16), 1u);
        // The mode set-ups store 0 here. These records draw and display the same area at (0, 0),
        // so drawing into the displayed area has to be allowed.
        EXPECT_EQ(ram8(r + 0x17), 1u) << "drawing into the displayed area";
        EXPECT_EQ(ram8(r + 0x18), 0u);
        EXPECT_EQ(bytes_at(r + 0x5C, 8), (std::vector<u8>{0, 0, 0, 0, 0x70, 1, 0xF0, 0})) << "display area";
        // With the prepared step words the flip's rule would give 7 - 6 = 1, so a 7 shows that the
        // plain position was stored.
        EXPECT_EQ(ram16(r + 0x64), 7u) << "display x without the flip's offset";
        EXPECT_EQ(ram16(r + 0x66), 3u);
        EXPECT_EQ(ram16(r + 0x68), 256u);
        EXPECT_EQ(ram8(r + 0x6C), 0u);
        EXPECT_EQ(ram8(r + 0x6D), 0u);
    }
    // Because the fillers 0x5A and 0xA5 differ, equal dumps also show that the first 0x1C bytes of
    // the record and the 0x14 bytes of the display environment were written in full.
    EXPECT_EQ(dump(kRec0, 0x1C) + dump(kDisp0, 0x14), dump(kRec1, 0x1C) + dump(kDisp1, 0x14)) << "both records alike";
    EXPECT_EQ(calls_to(kOtClear)[0].a[0], table_of(1));
    EXPECT_EQ(calls_to(kOtClear)[1].a[0], table_of(0));
    EXPECT_EQ(sp32(kEndPtr), table_of(0) + 4 * kOtN);
    EXPECT_EQ(sp32(0x60), pool_of(0, 0x74)) << "buffer 0's work area";
    EXPECT_EQ(calls_to(kDispPut)[0].a[0], kDisp0);
    EXPECT_EQ(calls_to(kDrawPut)[0].a[0], kRec0);
}

TEST_F(DebugScreen, ResumedAtEveryBlockEnd) {
    every_block_end("debug screen", [&] { prepare(); sync_answers = {1, 0, 1, 0}; },
                    [&] { run(kDebugScreen); }, [this] { return state(); });
}

}  // namespace
}  // namespace game_test
