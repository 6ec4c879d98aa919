// The screen overlays on the harness: the quad helpers, rand, the sine and
// the effect spawn played; each section's quads checked through the helper
// calls, the countdowns through the words they leave.
#include "loop/loop_fixture.h"

namespace game_test {
namespace {

// The first five are the quad helpers, kSpawn is the effect spawn, and kOverlays is the routine
// that go() runs. The helpers are played, so a test sees the arguments passed to them, not a
// finished primitive.
constexpr u32 kRect = 0x80012498u, kFreeUv = 0x80012598u, kUv = 0x80012624u, kFinish = 0x80012794u,
              kFinishGrey = 0x800126D0u, kSpawn = 0x800271C4u, kOverlays = 0x8001A648u;
// The widths differ. kBright, kShake, kScreenW and kScreenH are halfwords, written with poke16,
// while the flags and the other counts are words. A word write to one of the halfwords would also
// overwrite the two bytes after it.
constexpr u32 kFlash = 0x8007BB18u, kFrames = 0x8007BB20u, kPause = 0x8007B8F8u, kTint = 0x8007BB24u,
              kBright = 0x8007B998u, kShake = 0x8007B940u, kTransCount = 0x8007BB44u, kTransKind = 0x8007BAB0u,
              kScreenW = 0x8007B980u, kScreenH = 0x8007B970u, kFlashTable = 0x80072420u, kEntities = 0x8008BEC0u;

// A test calls prepare(), switches on the sections it wants by poking their words, runs go(), and
// then reads the recorded calls back through quads().
class Overlays : public LoopMachine {
protected:
    // Returned by the played sine in gpr[2], the MIPS result register. The lambda reads it at the
    // time of the call, so a test may set it after SetUp. prepare() does not reset it.
    s32 sine_value = 0;
    void SetUp() override {
        LoopMachine::SetUp();
        play_rand();
        play_silent({kRect, kFreeUv, kUv, kFinish, kFinishGrey, kSpawn});
        play(kSine, [this](GameMachine&) { ctx.gpr[2] = (u32)sine_value; });
    }
    // Leaves each section switched off, so what a test then draws comes from the words it pokes
    // itself. It must come before those pokes and before rands is filled, because it clears both.
    void prepare(s16 w = 320, s16 h = 240) {
        calls.clear();
        rands.clear();
        for (u32 a : {kFlash, kFrames, kPause, kTint, kTransCount, kTransKind}) poke32(a, 0);
        poke16(kBright, 0);
        poke16(kShake, 0);
        poke16(kScreenW, (u16)w);
        poke16(kScreenH, (u16)h);
        poke32(kFrameStep, 2);
        // A known value for the scan bar's sine argument, which the tint test expects to be 7 * 8
        // = 56.
        poke32(kVblank, 7);
        // Eight entities 64 bytes apart, each starting with three halfwords for the spawn
        // position. The second is negative (-5 for entity 0, -12 for entity 7), so a load without
        // sign extension would give 0xFFFB instead of -5.
        for (u32 k = 0; k < 8; ++k)
            poke16(kEntities + 64 * k, (u16)(100 * k)), poke16(kEntities + 64 * k + 2, (u16)(-5 - (s16)k)),
                poke16(kEntities + 64 * k + 4, (u16)(1000 + k));
        // Clears old stack contents. The block-end test prints four stack words for each call,
        // including calls that pass fewer, so leftovers from an earlier run could otherwise make
        // equal runs look different.
        put_bytes(0x801FFE00u, std::vector<u8>(0x100, 0));
    }
    void go() {
        ctx.gpr[28] = kGp;
        run(kOverlays);
    }
    // One quad: the corner call, the texture call and the next finisher.
    struct Quad {
        // x, y, width and height, kept signed.
        std::vector<s32> rect;
        // Four values after kUv, eight after kFreeUv, so the length also tells which texture
        // helper was called.
        std::vector<u32> uv;
        u32 finisher;
        std::vector<u32> finish;  // texture, mode, colour or grey, code, slot
    };
    // Rebuilds the quads from the flat call list by relying on the order corner call, texture
    // call, finisher. Calls that belong to no quad, such as rand and the effect spawns, are passed
    // over.
    std::vector<Quad> quads() const {
        std::vector<Quad> out;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].callee != kRect) continue;
            Quad q;
            for (u32 k = 0; k < 4; ++k) q.rect.push_back((s32)calls[i].a[k]);
            // at() throws if a corner call is the last one recorded, so a missing texture call
            // fails the test instead of reading past the end of the list.
            const GuestCall& uv = calls.at(i + 1);
            for (u32 k = 0; k < 4; ++k) q.uv.push_back(uv.a[k]);
            // The first four arguments travel in registers and the rest on the stack, so the last
            // four of kFreeUv's eight come from there.
            if (uv.callee == kFreeUv)
                for (u32 k = 0; k < 4; ++k) q.uv.push_back(uv.stack[k]);
            size_t j = i + 2;  // the scan bar's sine comes between its texture call and its finisher
            while (j < calls.size() && calls[j].callee != kFinish && calls[j].callee != kFinishGrey) ++j;
            const GuestCall& f = calls.at(j);
            q.finisher = f.callee;
            // The slot is the fifth argument, hence the first stack word.
            q.finish = {f.a[0], f.a[1], f.a[2], f.a[3], f.stack[0]};
            out.push_back(q);
        }
        return out;
    }
};

TEST_F(Overlays, AllClearDrawsNothingAndChangesNoGlobal) {
    prepare();
    // These 0x400 bytes reach up to 0x8007BC88 and so take in all the flags, counters and screen
    // sizes that prepare() sets in this area.
    const std::vector<u8> globals = bytes_at(0x8007B888u, 0x400);
    go();
    EXPECT_TRUE(calls.empty()) << dump_calls();
    EXPECT_EQ(bytes_at(0x8007B888u, 0x400), globals);
}

// The countdown drops by the frame step and is not clamped: 1 with step 2 ends at -1. Zero and
// negative values draw nothing and stay as they are, and step 0 draws without counting. The bursts
// depend on the parity of the frame counter, so frames 0 and 4 give eight spawns, frames 1 and 5
// none.
TEST_F(Overlays, ColourFlashDrawsCountsAndReleasesBurstsOnEvenFrames) {
    struct Case {
        s32 countdown;
        u32 step, frames;
        bool drawn;
        s32 after;
    } cases[] = {{0, 2, 0, false, 0}, {-3, 2, 0, false, -3}, {1, 2, 0, true, -1}, {1, 2, 5, true, -1},
                 {9, 0, 4, true, 9}, {30, 3, 1, true, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "countdown " << c.countdown << " step " << c.step << " frame " << c.frames);
        prepare();
        poke32(kFlash, (u32)c.countdown);
        poke32(kFrameStep, c.step);
        poke32(kFrames, c.frames);
        // 0x7FFD & 7 is 5, so the colour must come from the sixth word of the flash table. The
        // high bits are set to show that the value is masked.
        rands = {0x7FFD};
        go();
        EXPECT_EQ((s32)ram32(kFlash), c.after);
        const auto q = quads();
        ASSERT_EQ(q.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(calls_to(kRand).size(), c.drawn ? 1u : 0u);
        const auto spawns = calls_to(kSpawn);
        EXPECT_EQ(spawns.size(), c.drawn && c.frames % 2 == 0 ? 8u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(q[0].rect, (std::vector<s32>{0, 0, 320, 240}));
        EXPECT_EQ(q[0].uv, (std::vector<u32>{0x9A, 0x88, 0, 0x1E}));
        EXPECT_EQ(q[0].finish, (std::vector<u32>{6, 1, ram32(kFlashTable + 4 * 5), 0x2E, 1})) << "entry rand & 7";
        for (u32 k = 0; k < spawns.size(); ++k) {
            EXPECT_EQ((s32)spawns[k].a[0], (s32)(100 * k));
            EXPECT_EQ((s32)spawns[k].a[1], -5 - (s32)k) << "sign-extended";
            EXPECT_EQ(spawns[k].a[2], 1000 + k);
            EXPECT_EQ(spawns[k].a[3], 1u);
            EXPECT_EQ(spawns[k].stack[0], 30u);
        }
    }
}

// The colour flash test recognises the chosen table entry by its colour alone, so two equal
// entries would let a wrong index pass. After sorting, std::unique returns end() only if no two
// neighbours are equal.
TEST_F(Overlays, TheStandInFlashTableHoldsEightDistinctColours) {
    std::vector<u32> colours;
    for (u32 i = 0; i < 8; ++i) colours.push_back(ram32(kFlashTable + 4 * i));
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end());
    for (u32 c : colours) EXPECT_EQ(c >> 24, 0u);
}

// The block holds two size words, 256 palette halfwords from +8, and one byte per pixel from
// +0x208 (8 + 512), 256 to a row. Tile row 2, column 3 holds index 35, and its first byte lies at
// +0x208 + 256 * 32 + 48.
TEST_F(Overlays, TheStandInTexture6BlockShowsADistinctColourPerTile) {
    constexpr u32 kBlock = 0x80051D94u;
    EXPECT_EQ(ram32(kBlock), 256u);
    EXPECT_EQ(ram32(kBlock + 4), 256u);
    std::vector<u16> palette;
    for (u32 k = 0; k < 256; ++k) palette.push_back(ram16(kBlock + 8 + 2 * k));
    std::vector<u16> sorted = palette;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "256 distinct colours";
    // Every 16 x 16 tile is one palette index, 16 r + c, at its corners and centre.
    for (u32 r = 0; r < 16; ++r)
        for (u32 c = 0; c < 16; ++c)
            for (auto [dx, dy] : std::vector<std::pair<u32, u32>>{{0, 0}, {15, 0}, {0, 15}, {15, 15}, {7, 8}})
                ASSERT_EQ(ram8(kBlock + 0x208 + 256 * (16 * r + dy) + 16 * c + dx), 16 * r + c) << r << ' ' << c;
    // The pixels end at 0x80061F9C, only four bytes below the limit, so the block has almost no
    // room to grow.
    EXPECT_LE(kBlock + 0x208 + 256 * 256, 0x80061FA0u) << "it ends before texture 1's block";
    // The upload's and the image screen's file-name formats take the two names.
    EXPECT_EQ(text_at(0x8007A7FCu).find("%s%s"), 0u);
    EXPECT_EQ(text_at(0x8007A80Cu).find("%s%s"), 0u);
}

// The expected corner is x = w / 2 - 128 and y = h / 2 - 18, with integer halves: 368 x 240 gives
// 184 - 128 = 56 and 120 - 18 = 102. The 321 x 241 case lands on the same corner as 320 x 240,
// which shows the rounding down.
TEST_F(Overlays, PauseBannerCentred) {
    struct Case {
        s16 w, h;
        s32 x, y;
    } cases[] = {{368, 240, 56, 102}, {320, 240, 32, 102}, {321, 241, 32, 102}, {512, 480, 128, 222}};
    for (const Case& c : cases) {
        prepare(c.w, c.h);
        poke32(kPause, 1);
        go();
        const auto q = quads();
        ASSERT_EQ(q.size(), 2u) << c.w;
        EXPECT_EQ(q[0].rect, (std::vector<s32>{c.x, c.y, 256, 34})) << c.w;
        EXPECT_EQ(q[0].uv, (std::vector<u32>{0, 0xAA, 0xFF, 0x22}));
        EXPECT_EQ(q[0].finisher, kFinishGrey);
        EXPECT_EQ(q[0].finish, (std::vector<u32>{15, 0, 0x80, 0x2C, 1}));
        // The strip shares the banner's y and height but runs the full screen width, and goes into
        // slot 2 where the banner uses slot 1.
        EXPECT_EQ(q[1].rect, (std::vector<s32>{0, c.y, c.w, 34}));
        EXPECT_EQ(q[1].uv, (std::vector<u32>{0xA8, 0x88, 0, 0x2F}));
        EXPECT_EQ(q[1].finisher, kFinish);
        EXPECT_EQ(q[1].finish, (std::vector<u32>{6, 1, 0x00408040u, 0x2E, 2}));
    }
}

// The bar's y is the low byte of the frame counter, so 0x1FF gives 255 and 0x100 gives 0. The
// middle byte of its colour follows 80 + 48 * sine / 4096: 4096 gives 0x80, -4096 gives 0x20 and
// 2048 gives 0x68. The other two colour bytes stay at 0x20.
TEST_F(Overlays, TintOverlayAndItsScanBar) {
    struct Case {
        u32 frames;
        s32 sine;
        u32 colour;
    } cases[] = {{0x1FF, 4096, 0x00208020u}, {3, -4096, 0x00202020u}, {0x100, 0, 0x00205020u}, {77, 2048, 0x00206820u}};
    for (const Case& c : cases) {
        prepare(368, 200);
        poke32(kTint, 1);
        poke32(kFrames, c.frames);
        sine_value = c.sine;
        go();
        const auto q = quads();
        ASSERT_EQ(q.size(), 3u);
        EXPECT_EQ(q[0].rect, (std::vector<s32>{0, 0, 368, 200}));
        EXPECT_EQ(q[0].uv, (std::vector<u32>{0, 0xB4, 0, 0}));
        EXPECT_EQ(q[0].finish, (std::vector<u32>{6, 2, 0x00200020u, 0x2E, 10}));
        EXPECT_EQ(q[1].uv, (std::vector<u32>{0, 0x9C, 200, 0x9C, 200, 0x9C, 0, 0x9C}));
        EXPECT_EQ(q[1].finish, (std::vector<u32>{7, 0, 0, 0x2C, 10}));
        EXPECT_EQ(q[2].rect, (std::vector<s32>{0, (s32)(c.frames & 0xFF), 368, 5}));
        EXPECT_EQ(q[2].uv, (std::vector<u32>{0xA8, 0x88, 0, 0x2F}));
        EXPECT_EQ(q[2].finish, (std::vector<u32>{6, 1, c.colour, 0x2E, 6})) << c.sine;
        ASSERT_EQ(calls_to(kSine).size(), 1u);
        EXPECT_EQ(calls_to(kSine)[0].a[0], 7u * 8);
    }
}

// Both counters drop by one per run while positive, although prepare() sets a frame step of 2, and
// zero or negative values are left alone. An odd frame skips the quad but still counts: brightness
// 3 on frame 3 draws nothing and becomes 2.
TEST_F(Overlays, BrightFlashOnEvenFramesCountedEveryFrameAndTheShake) {
    struct Case {
        s16 bright, shake;
        u32 frames;
        bool drawn;
        s16 bright_after, shake_after;
    } cases[] = {{3, 0, 2, true, 2, 0},  {3, 2, 3, false, 2, 1}, {1, 1, 0, true, 0, 0},
                 {0, -1, 0, false, 0, -1}, {-2, 5, 1, false, -2, 4}};
    for (const Case& c : cases) {
        prepare();
        poke16(kBright, (u16)c.bright);
        poke16(kShake, (u16)c.shake);
        poke32(kFrames, c.frames);
        go();
        const auto q = quads();
        ASSERT_EQ(q.size(), c.drawn ? 1u : 0u) << c.bright << " frame " << c.frames;
        if (c.drawn) {
            EXPECT_EQ(q[0].rect, (std::vector<s32>{0, 0, 320, 240}));
            EXPECT_EQ(q[0].uv, (std::vector<u32>{0, 0xB4, 0, 0}));
            EXPECT_EQ(q[0].finish, (std::vector<u32>{6, 3, 0x00A0C0F0u, 0x2E, 1}));
        }
        EXPECT_EQ(rams16(kBright), c.bright_after);
        EXPECT_EQ(rams16(kShake), c.shake_after);
    }
}

// The count must lie in 1 to 255 and the kind in 1 to 4, and the cases probe both sides of these
// limits. The expected greys fit 0x88 - t / 2 with the half rounded down: t = 1 gives 0x88, t = 2
// gives 0x87, t = 128 gives 0x48 and t = 255 gives 9.
TEST_F(Overlays, FadeOnlyForARunningTransitionOfKindsOneToFour) {
    struct Case {
        s32 t, kind;
        bool drawn;
        u32 grey;
    } cases[] = {{255, 1, true, 9},    {1, 4, true, 0x88},  {128, 3, true, 0x48}, {256, 1, false, 0},
                 {0, 1, false, 0},     {-5, 2, false, 0},   {100, 0, false, 0},   {100, 5, false, 0},
                 {100, -1, false, 0},  {2, 2, true, 0x87}};
    for (const Case& c : cases) {
        prepare();
        poke32(kTransCount, (u32)c.t);
        poke32(kTransKind, (u32)c.kind);
        go();
        const auto q = quads();
        ASSERT_EQ(q.size(), c.drawn ? 1u : 0u) << c.t << " kind " << c.kind;
        if (!c.drawn) continue;
        EXPECT_EQ(q[0].rect, (std::vector<s32>{0, 0, 320, 240}));
        EXPECT_EQ(q[0].finisher, kFinishGrey);
        EXPECT_EQ(q[0].finish, (std::vector<u32>{6, 2, c.grey, 0x2E, 1})) << c.t;
    }
}

// Switches on all sections at once. prepare() leaves the frame counter at 0, which is even, so the
// bursts and the bright flash take part too.
TEST_F(Overlays, SectionsInOrderAndLeftAtEveryBlockEnd) {
    auto setup = [this] {
        prepare(368, 240);
        poke32(kFlash, 4);
        poke32(kPause, 1);
        poke32(kTint, 1);
        poke16(kBright, 2);
        poke16(kShake, 2);
        poke32(kTransCount, 40);
        poke32(kTransKind, 2);
        rands = {3};
        sine_value = 1000;
    };
    setup();
    go();
    std::vector<u32> finishes;
    // Packs slot and texture into one number: 0x10F is slot 1 with texture 15, 0xA07 slot 10 with
    // texture 7.
    for (const Quad& q : quads()) finishes.push_back(q.finish[4] << 8 | q.finish[0]);
    EXPECT_EQ(finishes, (std::vector<u32>{0x106, 0x10F, 0x206, 0xA06, 0xA07, 0x606, 0x106, 0x106}))
        << "flash, banner, strip, tint, tint, scan bar, bright flash, fade";
    every_block_end(
        "screen overlays", setup, [this] { go(); },
        [this] {
            std::ostringstream o;
            o << std::hex;
            for (const GuestCall& c : calls)
                o << c.callee << '(' << c.a[0] << ',' << c.a[1] << ',' << c.a[2] << ',' << c.a[3] << ';'
                  << c.stack[0] << ',' << c.stack[1] << ',' << c.stack[2] << ',' << c.stack[3] << ") ";
            // Adds the countdowns that the routine itself lowers, so a decrement lost or done
            // twice shows even when the calls agree.
            return o.str() + dump(kFlash, 4) + dump(kBright, 2) + dump(kShake, 2);
        });
}

}  // namespace
}  // namespace game_test
