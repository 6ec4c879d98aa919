// The frame and packet buffers, the double-buffer environments, the display
// set-up per video mode, the display re-initialisation and the VRAM clears,
// on the harness: the heap, the geometry and the graphics library played.
#include "display/display_fixture.h"

namespace game_test {
namespace {

constexpr u32 kFailText = 0x8007A620u, kClearRect = 0x800893D0u, kColourRect = 0x800893E0u;
constexpr u32 kAngles = 0x800721D0u;

// The allocation order within a record: field, count word, element size.
struct Alloc {
    u32 field, count, size;
};
// Rows stand in the order of the requests, not of the fields: 0x80 comes before 0x7C and 0x94
// before 0x90. The ordering table at field 0x70 has no row, so the tests add it after these
// eleven, as request 12 for buffer 0 and 24 for buffer 1.
const Alloc kAllocs[] = {
    {0x74, kCapTq, 52},     {0x78, kCapGtq, 64},   {0x80, kCapRes40a, 40}, {0x7C, kCapSprite, 28},
    {0x84, kCapTtri, 32},   {0x88, kCapRes40b, 40}, {0x8C, kCapFq, 24},    {0x94, kCapGq, 36},
    {0x90, kCapGtri, 28},   {0x98, kCapRes20, 20}, {0x9C, kCapRes28, 28},
};

class PacketBuffers : public DisplayMachine {
protected:
    // next_block advances on a successful allocation alone, so the addresses handed out stay
    // consecutive around a failure. A fail_at of 0 matches nothing, because the size is recorded
    // before the comparison and the list then holds at least one entry.
    u32 next_block = 0, fail_at = 0;  // fail_at: 1-based allocation played as 0
    std::vector<u32> sizes;
    void SetUp() override {
        DisplayMachine::SetUp();
        play(kAlloc, [this](GameMachine&) {
            sizes.push_back(ctx.gpr[4]);
            ctx.gpr[2] = sizes.size() == fail_at ? 0 : 0x80100000u + 0x1000u * next_block++;
        });
        for (u32 f : {kFree, kPrintf, kReset, kOtClear}) play(f, [](GameMachine&) {});
    }
    // Base 7 gives the eleven count words 7 to 17 in table order, so that mixing up two counts
    // changes the sizes asked for. With base 0 the step is 0 too, and every count stays 0.
    void counts(u32 base) {
        u32 k = base;
        for (const Alloc& a : kAllocs) poke32(a.count, k), k += base ? 1 : 0;
    }
    void fresh() {
        next_block = 0;
        sizes.clear();
        for (u32 b = 0; b < 2; ++b) poke_bytes(kRec0 + 160 * b + 0x70, std::vector<u8>(48, 0));
        calls.clear();
    }
    // The set-up as its entry runs it: v0 and v1 are loaded there.
    void setup(u32 ot_len, u32 ready) {
        poke32(kOtLenWord, ot_len);
        poke32(kReady, ready);
        ctx.gpr[2] = 0xDEAD;
        ctx.gpr[3] = 0xBEEF;
        run(kPoolSetup);
    }
};

TEST_F(PacketBuffers, WithTheFlagSetOnlyTheLengthIsRefreshed) {
    fresh();
    // The upper half is seeded with 0x7777 so that the width of the store can be seen: a word
    // store of 0x12345 would leave 1 there.
    sp_put(kOtLen, 0x77770000u);
    setup(0x12345, 1);
    EXPECT_EQ(sp16(kOtLen), 0x2345u);
    EXPECT_EQ(sp16(kOtLen + 2), 0x7777u) << "a halfword store";
    EXPECT_TRUE(sizes.empty());
    EXPECT_TRUE(calls_to(kReset).empty());
    EXPECT_EQ(ram32(kReady), 1u);
}

TEST_F(PacketBuffers, TwentyFourAllocationsInOrder) {
    // The length is taken from the low half of its word: 0x10FA0 is cut to 0x0FA0, or 4000, so the
    // third case asks for the same 16000-byte tables as the second.
    struct Case {
        u32 count_base, ot_len;
    } cases[] = {{0, 100}, {20, 4000}, {7, 0x10FA0}};
    for (const Case& c : cases) {
        fresh();
        counts(c.count_base);
        setup(c.ot_len, 0);
        const s16 n = (s16)(c.ot_len & 0xFFFF);
        EXPECT_EQ(sp16(kOtLen), (u16)n);
        std::vector<u32> want;
        for (u32 b = 0; b < 2; ++b) {
            // Ten spare elements are part of each pool. With count 7 the first request is 52 x 17
            // = 884 bytes, and with count 0 it is still 520.
            for (const Alloc& a : kAllocs) want.push_back(a.size * (ram32(a.count) + 10));
            want.push_back(4u * (u32)n);
        }
        EXPECT_EQ(sizes, want) << "counts from " << c.count_base << ", length " << c.ot_len;
        u32 i = 0;
        for (u32 b = 0; b < 2; ++b) {
            for (const Alloc& a : kAllocs) EXPECT_EQ(ram32(kRec0 + 160 * b + a.field), 0x80100000u + 0x1000u * i++);
            EXPECT_EQ(ram32(kRec0 + 160 * b + 0x70), 0x80100000u + 0x1000u * i++);
        }
        EXPECT_EQ(ram32(kReady), 1u);
        EXPECT_EQ(calls.back().callee, kReset) << "the buffer reset last";
        EXPECT_TRUE(calls_to(kPrintf).empty());
    }
    EXPECT_EQ(sizes[0], 52u * 17u) << "count 7 plus ten";
    fresh();
    counts(0);
    setup(4000, 0);
    EXPECT_EQ(sizes[0], 520u) << "a count of 0: ten elements";
    EXPECT_EQ(sizes[11], 16000u);
    EXPECT_EQ(sizes[23], 16000u);
}

TEST_F(PacketBuffers, AFailedAllocationIsReportedOnceAndTheRestGoOn) {
    for (u32 k : {1u, 5u, 12u, 24u}) {
        fresh();
        counts(3);
        fail_at = k;
        setup(50, 0);
        EXPECT_EQ(sizes.size(), 24u) << k;
        const auto prints = calls_to(kPrintf);
        ASSERT_EQ(prints.size(), 1u) << k;
        EXPECT_EQ(prints[0].a[0], kFailText);
        EXPECT_EQ(text_at(kFailText), "display: no block\n");
        // The failed one's field stays 0, every other one holds its block.
        u32 i = 0, zeros = 0;
        for (u32 b = 0; b < 2; ++b)
            for (u32 f = 0x70; f < 0xA0; f += 4) zeros += ram32(kRec0 + 160 * b + f) == 0, ++i;
        EXPECT_EQ(zeros, 1u) << k;
        // The flag is set in spite of the failure, and a set flag skips the allocation, so
        // entering the set-up again would not retry the missing block.
        EXPECT_EQ(ram32(kReady), 1u);
        EXPECT_EQ(calls.back().callee, kReset);
    }
    fail_at = 0;
}

TEST_F(PacketBuffers, Release) {
    // v0 = 0: nothing, not even the flag.
    fresh();
    poke32(kReady, 1);
    // The values carry their own origin: 0x80110074 is field 0x74 of buffer 0 and 0x80120074 the
    // same field of buffer 1, so the list of freed blocks shows the order by itself.
    for (u32 f = 0x70; f < 0xA0; f += 4) poke32(kRec0 + f, 0x80110000u + f), poke32(kRec1 + f, 0x80120000u + f);
    // The flag word is 1 while v0 is 0, which shows that the release decides by the register
    // loaded before its entry and not by reading the word itself.
    ctx.gpr[2] = 0;
    run(kRelease);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ram32(kReady), 1u);
    // v0 = the flag: both tables cleared, buffer 1 first; every block that is
    // not 0 freed, buffer 0 first, in the field order; fields kept.
    poke32(kRec1 + 0x88, 0);
    sp_put16(kOtLen, 12);
    ctx.gpr[2] = ram32(kReady);
    run(kRelease);
    const auto clears = calls_to(kOtClear);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].a[0], 0x80120070u);
    EXPECT_EQ(clears[1].a[0], 0x80110070u);
    EXPECT_EQ(clears[0].a[1], 12u);
    EXPECT_EQ(sp32(kEndPtr), 0x80110070u + 48) << "the end of buffer 0's table";
    std::vector<u32> want;
    // The release has an order of its own: 0x80 goes before 0x78 and 0x90 before 0x94, with the
    // table last. Buffer 1's field 0x88 was zeroed above, so 23 blocks are freed instead of 24.
    for (u32 base : {0x80110000u, 0x80120000u})
        for (u32 f : {0x74u, 0x80u, 0x78u, 0x7Cu, 0x84u, 0x88u, 0x8Cu, 0x90u, 0x94u, 0x98u, 0x9Cu, 0x70u})
            if (!(base == 0x80120000u && f == 0x88u)) want.push_back(base + f);
    std::vector<u32> freed;
    for (const GuestCall& c : calls_to(kFree)) freed.push_back(c.a[0]);
    EXPECT_EQ(freed, want);
    // From here on the flag alone tells that the blocks are gone, because the fields still hold
    // the old addresses.
    EXPECT_EQ(ram32(kReady), 0u);
    for (u32 f = 0x70; f < 0xA0; f += 4) EXPECT_EQ(ram32(kRec0 + f), 0x80110000u + f) << "fields keep their addresses";
}

TEST_F(PacketBuffers, ResumedAtEveryBlockEnd) {
    auto st = [this] {
        std::ostringstream o;
        o << std::hex << sp32(kOtLen) << ' ' << ram32(kReady) << ' ' << sp32(kEndPtr) << ' ' << dump(kRec0 + 0x70, 48)
          << dump(kRec1 + 0x70, 48) << dump_calls();
        for (u32 s : sizes) o << s << ',';
        return o.str();
    };
    every_block_end("set-up", [&] { fresh(); counts(2); fail_at = 7; poke32(kOtLenWord, 30); poke32(kReady, 0); },
                    [&] { run(kPoolSetup); }, st);
    fail_at = 0;
    every_block_end("release", [&] {
        fresh();
        // Steps of 8 fill alternate fields: 0x70, 0x78 and so on in buffer 0, 0x74, 0x7C and so on
        // in buffer 1. The others stay 0 from fresh(), so the release meets blocks to free and
        // fields to skip in both records.
        for (u32 f = 0x70; f < 0xA0; f += 8) poke32(kRec0 + f, 0x80110000u + f), poke32(kRec1 + f + 4, 0x80120000u + f);
        poke32(kReady, 1);
        ctx.gpr[2] = 1;
    }, [&] { run(kRelease); }, st);
}

class DisplayEnvironments : public DisplayMachine {
protected:
    void SetUp() override {
        DisplayMachine::SetUp();
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        let_run(kDrawFill);
        let_run(kDispFill);
    }
    // The position (5, 7) has to come back in the display environment. The 320 bytes are both
    // 160-byte records, filled with 0xEE so that a field the routine leaves alone can be told from
    // one it sets to 0.
    void prepare(u16 w, u16 h) {
        poke16(kDispW, w);
        poke16(kDispH, h);
        poke16(kDispX, 5);
        poke16(kDispY, 7);
        poke_bytes(kRec0, std::vector<u8>(320, 0xEE));
        calls.clear();
    }
    std::vector<s16> halves(u32 a, u32 n) const {
        std::vector<s16> v;
        for (u32 i = 0; i < n; ++i) v.push_back(rams16(a + 2 * i));
        return v;
    }
};

// Two routines share one expectation: the record that draws at y 0 displays y 256 and the other
// does the reverse, so a picture is not drawn where it is being shown. Draw sync comes before the
// first environment is filled.
TEST_F(DisplayEnvironments, DoubleBufferedHalvesOfVram) {
    for (u32 routine : {kEnvSetup, kEnvTwin}) {
        prepare(368, 240);
        run(routine);
        EXPECT_EQ(callees(), (std::vector<u32>{kDrawSync, kDrawFill, kDispFill, kDrawFill, kDispFill}));
        EXPECT_EQ(calls[0].a[0], 0u);
        EXPECT_EQ(halves(kRec0, 6), (std::vector<s16>{0, 0, 368, 240, 0, 0})) << "buffer 0 clip and offset";
        EXPECT_EQ(halves(kDisp0, 8), (std::vector<s16>{0, 256, 368, 240, 5, 7, 0, 0})) << "buffer 0 shows the other half";
        EXPECT_EQ(halves(kRec1, 6), (std::vector<s16>{0, 256, 368, 240, 0, 256}));
        EXPECT_EQ(halves(kDisp1, 8), (std::vector<s16>{0, 0, 368, 240, 5, 7, 0, 0}));
        EXPECT_EQ(ram32(kRec0 + 0x70), 0xEEEEEEEEu) << "the block addresses untouched";
    }
    prepare(512, 220);
    // This variant gives both records the same display area at (0, 0) and a zero drawing offset.
    // What still differs between them is the clip rectangle, which buffer 1 has at y 256.
    run(kEnvSame);
    EXPECT_EQ(halves(kRec0, 6), (std::vector<s16>{0, 0, 512, 220, 0, 0}));
    EXPECT_EQ(halves(kDisp0, 4), (std::vector<s16>{0, 0, 512, 220}));
    EXPECT_EQ(halves(kRec1, 6), (std::vector<s16>{0, 256, 512, 220, 0, 0})) << "clip at 256, offset (0, 0)";
    EXPECT_EQ(halves(kDisp1, 4), (std::vector<s16>{0, 0, 512, 220}));
}

TEST_F(DisplayEnvironments, ResumedAtEveryBlockEnd) {
    for (u32 routine : {kEnvSetup, kEnvTwin, kEnvSame})
        every_block_end("environments", [&] { prepare(368, 240); }, [&] { run(routine); },
                        [this] { return dump(kRec0, 320) + dump_calls({kDrawFill, kDispFill}); });
}

class DisplayModes : public DisplayEnvironments {
protected:
    std::vector<u32> order;
    void SetUp() override {
        DisplayEnvironments::SetUp();
        for (u32 f : {kGteStart, kRotMatrix, kScaleCols, kGteOffset, kGteDist, kVideoMode, kReset, kVsync, kDispPut,
                      kDrawPut})
            play(f, [](GameMachine&) {});
        let_run(kEnvSetup);
    }
    // The start values are wrong on purpose: size 1 x 1, index 1, a zero scale and 0x55 in kWide.
    // A mode that failed to store one of them would leave a value the checks reject.
    void prepare_mode(s16 standard) {
        prepare(1, 1);
        poke16(kStandard, (u16)standard);
        poke16(kDistSetting, 0x200);
        poke16(kIndex, 1);
        poke_bytes(kScale, std::vector<u8>(12, 0));
        poke32(kWide, 0x55);
    }
    void expect_environments() {
        for (u32 b = 0; b < 2; ++b) {
            const u32 r = kRec0 + 160 * b;
            EXPECT_EQ(ram16(r + 0x14), 0u) << b;
            EXPECT_EQ(ram8(r + 0x16), 1u) << b;
            EXPECT_EQ(ram8(r + 0x17), 0u) << b;
            EXPECT_EQ(ram8(r + 0x18), 0u) << b;
            // The environment fill leaves this halfword at 0, as DoubleBufferedHalvesOfVram shows,
            // so the mode has to write 256 after the fill. In the other order the value would be
            // lost.
            EXPECT_EQ(ram16(r + 0x68), 256u) << b;
            EXPECT_EQ(ram8(r + 0x6C), 0u) << b;
            EXPECT_EQ(ram8(r + 0x6D), 0u) << b;
        }
        EXPECT_EQ(ram16(kIndex), 0u);
        EXPECT_EQ(callees(), (std::vector<u32>{kGteStart, kRotMatrix, kScaleCols, kGteOffset, kGteDist, kVideoMode,
                                               kEnvSetup, kDrawSync, kDrawFill, kDispFill, kDrawFill, kDispFill, kReset,
                                               kVsync, kDispPut, kDrawPut}));
        EXPECT_EQ(calls_to(kRotMatrix)[0].a[0], kAngles);
        EXPECT_EQ(calls_to(kRotMatrix)[0].a[1], kMatrix);
        EXPECT_EQ(calls_to(kScaleCols)[0].a[0], kMatrix);
        EXPECT_EQ(calls_to(kScaleCols)[0].a[1], kScale);
        EXPECT_EQ(calls_to(kVsync)[0].a[0], 0u);
        EXPECT_EQ(calls_to(kDispPut)[0].a[0], kDisp0);
        EXPECT_EQ(calls_to(kDrawPut)[0].a[0], kRec0);
    }
};

// The standard is tested for zero, not for a particular value: 1, 3 and -1 alike give 220 lines, a
// vertical scale of 0xCCC and video mode 0, while 0 gives 240 lines, 0x1000 and mode 1. The
// projection offset is half the size, such as 368 / 2 = 184 and 220 / 2 = 110.
TEST_F(DisplayModes, FixedModesByTheDisplayStandard) {
    struct Case {
        u32 routine;
        s16 standard;
        s16 w, h;
        u32 sx, sy, wide, ox, oy, mode;
    } cases[] = {
        {kMode368, 1, 368, 220, 0x1000, 0xCCC, 0, 184, 110, 0},
        {kMode368, 0, 368, 240, 0x1000, 0x1000, 0, 184, 120, 1},
        {kMode368, -1, 368, 220, 0x1000, 0xCCC, 0, 184, 110, 0},
        {kMode512, 0, 512, 240, 0x1666, 0x1000, 1, 256, 120, 1},
        {kMode512, 3, 512, 220, 0x1666, 0xCCC, 1, 256, 110, 0},
    };
    for (const Case& c : cases) {
        prepare_mode(c.standard);
        run(c.routine);
        EXPECT_EQ(rams16(kDispW), c.w);
        EXPECT_EQ(rams16(kDispH), c.h);
        EXPECT_EQ(rams16(kScreenW), c.w);
        EXPECT_EQ(rams16(kScreenH), c.h);
        EXPECT_EQ(rams16(kDist), 0x200);
        EXPECT_EQ(ram32(kScale), c.sx);
        EXPECT_EQ(ram32(kScale + 4), c.sy) << c.standard;
        EXPECT_EQ(ram32(kScale + 8), 0x1000u);
        EXPECT_EQ(ram32(kWide), c.wide);
        EXPECT_EQ(calls_to(kGteOffset)[0].a[0], c.ox);
        EXPECT_EQ(calls_to(kGteOffset)[0].a[1], c.oy);
        EXPECT_EQ(calls_to(kGteDist)[0].a[0], 0x200u);
        EXPECT_EQ(calls_to(kVideoMode)[0].a[0], c.mode);
        EXPECT_EQ(halves(kRec1, 4), (std::vector<s16>{0, 256, c.w, c.h}));
        expect_environments();
    }
}

TEST_F(DisplayModes, AnyModeKeepsTheLowHalvesOfSizeAndDistance) {
    prepare_mode(0);
    // Width, height and two scales go in registers, the third scale, the distance and the kWide
    // value on the stack. Size and distance are cut to 16 signed bits, but the scales stay whole
    // words. Half of -5 is -2 here, where an arithmetic shift would give -3.
    run(kModeAny, {369, (u32)-5, 0x11000, 0x22000}, {0x33000, 0x18000, 7});
    EXPECT_EQ(calls_to(kGteOffset)[0].a[0], 184u);
    EXPECT_EQ(calls_to(kGteOffset)[0].a[1], (u32)-2) << "halving rounds toward zero";
    EXPECT_EQ(calls_to(kGteDist)[0].a[0], (u32)-32768) << "0x18000 reaches the GTE as -32768";
    EXPECT_EQ(rams16(kDispW), 369);
    EXPECT_EQ(rams16(kDispH), -5);
    EXPECT_EQ(rams16(kScreenH), -5);
    EXPECT_EQ(ram32(kScale), 0x11000u);
    EXPECT_EQ(ram32(kScale + 4), 0x22000u);
    EXPECT_EQ(ram32(kScale + 8), 0x33000u);
    EXPECT_EQ(ram32(kWide), 7u);
    EXPECT_EQ(calls_to(kVideoMode)[0].a[0], 1u);
    expect_environments();
    prepare_mode(2);
    run(kModeAny, {64, 48, 0x1000, 0x1000}, {0x1000, 300, 0});
    EXPECT_EQ(calls_to(kVideoMode)[0].a[0], 0u);
    EXPECT_EQ(calls_to(kGteOffset)[0].a[0], 32u);
    EXPECT_EQ(calls_to(kGteOffset)[0].a[1], 24u);
}

TEST_F(DisplayModes, ResumedAtEveryBlockEnd) {
    auto st = [this] {
        return dump(kRec0, 320) + dump(kDispW, 0x6C) + dump(kScreenW, 2) + dump(kScreenH, 2) +
               dump_calls({kEnvSetup, kDrawFill, kDispFill});
    };
    every_block_end("368", [&] { prepare_mode(1); }, [&] { run(kMode368); }, st);
    every_block_end("512", [&] { prepare_mode(0); }, [&] { run(kMode512); }, st);
    every_block_end("any", [&] { prepare_mode(0); }, [&] { run(kModeAny, {369, (u32)-5, 1, 2}, {3, 0x18000, 7}); },
                    st);
}

class Reinit : public DisplayMachine {
protected:
    std::vector<std::vector<u16>> fills;  // rectangle and colour at each fill
    // Stands for the buffer index the real mode set-up leaves behind. The played kMode512 stores
    // it in kIndex, and the test can then see which record the re-initialisation makes current.
    u16 index_after_mode = 0;
    void SetUp() override {
        DisplayMachine::SetUp();
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kFill, [this](GameMachine&) {
            const u32 r = ctx.gpr[4];
            fills.push_back({ram16(r), ram16(r + 2), ram16(r + 4), ram16(r + 6), (u16)ctx.gpr[5], (u16)ctx.gpr[6],
                             (u16)ctx.gpr[7]});
        });
        play(kMode512, [this](GameMachine&) { poke16(kIndex, index_after_mode); });
        for (u32 f : {kVsync, kSpriteInit, kReset, kDisplayOn}) play(f, [](GameMachine&) {});
        let_run(kClearBg);
    }
    void prepare() {
        fills.clear();
        poke32(kWide, 0);
        poke_bytes(kRec0 + 0x19, {0x11, 0x22, 0x33});
        poke_bytes(kRec1 + 0x19, {0x44, 0x55, 0x66});
        poke32(kCurRec, 0);
        calls.clear();
    }
};

TEST_F(Reinit, DisplayReinitialisation) {
    // Clear-first 0: no clear, one vertical blank before the set-up and one before the switch.
    prepare();
    // The arguments are clear-first, display-on, x and y. The position keeps its low halves, so
    // 0x12345 becomes 0x2345 and 0xFFFF0007 becomes 7.
    run(kReinit, {0, 0, 0x12345, 0xFFFF0007u});
    EXPECT_EQ(callees(), (std::vector<u32>{kVsync, kMode512, kSpriteInit, kSpriteInit, kReset, kVsync, kDisplayOn}));
    EXPECT_EQ(calls_to(kSpriteInit)[0].a[0], kRec0);
    EXPECT_EQ(calls_to(kSpriteInit)[1].a[0], kRec1);
    EXPECT_EQ(calls_to(kDisplayOn)[0].a[0], 0u) << "display-on 0 leaves the display off";
    EXPECT_EQ(ram16(kDispX), 0x2345u);
    EXPECT_EQ(ram16(kDispY), 7u);
    EXPECT_EQ(ram32(kCurRec), kRec0);
    for (u32 r : {kRec0, kRec1}) EXPECT_EQ(bytes_at(r + 0x19, 3), (std::vector<u8>{0, 0, 0}));
    EXPECT_TRUE(fills.empty());
    // Clear-first after the 368 mode: 384 x 496 in buffer 0's old colour, black afterwards.
    prepare();
    index_after_mode = 1;
    // A nonzero first argument, here 5, adds a vertical blank and the clear before the mode
    // set-up. The fill reads its colour from buffer 0's record, so the colour bytes must be zeroed
    // after the clear; zeroed earlier, they would turn it black.
    run(kReinit, {5, 1, 0, 0});
    EXPECT_EQ(callees(), (std::vector<u32>{kVsync, kVsync, kClearBg, kDrawSync, kFill, kMode512, kSpriteInit,
                                           kSpriteInit, kReset, kVsync, kDisplayOn}));
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0], (std::vector<u16>{0, 0, 384, 496, 0x11, 0x22, 0x33}));
    EXPECT_EQ(calls_to(kDisplayOn)[0].a[0], 1u);
    EXPECT_EQ(ram32(kCurRec), kRec1) << "the record of the index the set-up left";
    for (u32 r : {kRec0, kRec1}) EXPECT_EQ(bytes_at(r + 0x19, 3), (std::vector<u8>{0, 0, 0}));
    index_after_mode = 0;
}

TEST_F(Reinit, VramClears) {
    // A nonzero kWide selects width 512, and 0 selects 384. The value 0x100 has an empty low byte,
    // so it would expose a test of that byte alone. Colour components are cut to a byte: 0x1FF
    // becomes 0xFF and 0x2AB becomes 0xAB.
    struct Case {
        u32 routine, wide;
        std::vector<u32> args;
        std::vector<u16> fill;
    } cases[] = {
        {kClearBg, 0, {}, {0, 0, 384, 496, 0x11, 0x22, 0x33}},
        {kClearBg, 1, {}, {0, 0, 512, 496, 0x11, 0x22, 0x33}},
        {kClearBg, 0x100, {}, {0, 0, 512, 496, 0x11, 0x22, 0x33}},
        {kClearColour, 0, {0x1FF, 0x100, 0x2AB}, {0, 0, 384, 496, 0xFF, 0x00, 0xAB}},
        {kClearColour, 1, {1, 2, 3}, {0, 0, 512, 496, 1, 2, 3}},
    };
    std::vector<u32> answers;
    play(kDrawSync, [&](GameMachine&) {
        ctx.gpr[2] = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
    });
    for (const Case& c : cases) {
        prepare();
        poke32(kWide, c.wide);
        answers = {1, 1, 0};
        run(c.routine, c.args);
        const std::vector<u32> want = {kDrawSync, kDrawSync, kDrawSync, kFill};
        std::vector<u32> got = callees();
        // kClearBg is let run and therefore appears in the log as its own first entry, whereas
        // kClearColour does not. Removing it lets one expected list serve both routines.
        got.erase(std::remove(got.begin(), got.end(), kClearBg), got.end());
        EXPECT_EQ(got, want) << "the fill only after draw sync returns 0";
        for (const GuestCall& c2 : calls_to(kDrawSync)) EXPECT_EQ(c2.a[0], 1u);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0], c.fill);
        EXPECT_EQ(calls_to(kFill)[0].a[0], c.routine == kClearBg ? kClearRect : kColourRect);
    }
}

TEST_F(Reinit, ResumedAtEveryBlockEnd) {
    auto st = [this] {
        std::ostringstream o;
        o << std::hex << ram32(kCurRec) << ' ' << dump(kDispX, 4) << dump(kRec0 + 0x19, 3) << dump(kRec1 + 0x19, 3)
          << dump_calls({kClearBg});
        for (auto& f : fills)
            for (u16 v : f) o << v << ',';
        return o.str();
    };
    every_block_end("re-initialisation", [&] { prepare(); }, [&] { run(kReinit, {1, 1, 3, 4}); }, st);
    // The poke has to follow prepare(), which sets kWide to 0. With 1 here and 0 in the colour
    // clear below, both widths are resumed.
    every_block_end("clear", [&] { prepare(); poke32(kWide, 1); }, [&] { run(kClearBg); }, st);
    every_block_end("colour clear", [&] { prepare(); }, [&] { run(kClearColour, {9, 8, 7}); }, st);
}

}  // namespace
}  // namespace game_test
