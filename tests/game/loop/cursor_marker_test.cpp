// The cursor marker on the harness: the quad helpers, the line primitive
// helpers, the sine and cosine and the ordering-table link played; the
// radius, the cursor image, the four sides of the square and the beams
// checked through the calls and the line primitives in RAM.
#include <cmath>

#include "loop/loop_fixture.h"
#include "runtime/memory/memory.h"

namespace game_test {
namespace {

// Runs the cursor marker routine with its drawing helpers played, then checks what it asked them
// to draw and the line primitives it wrote itself. One pass shrinks the radius, draws the cursor
// image and the four sides of a turning square, and adds beams from a screen corner while the
// countdown is above zero. The scratchpad holds the state the routine draws with: the packet
// pointer at 60h, its limit at 64h and the ordering-table pointer at B0h. prepare sets all of it,
// so go depends on a prepare before it.
constexpr u32 kRect = 0x80012498u, kCorners = 0x8001255Cu, kUv = 0x80012624u, kFinish = 0x80012794u,
              kLine = 0x8002DC28u, kRaw = 0x8002DB78u, kSemi = 0x8002DB48u, kCos = 0x8002DF78u,
              kLink = 0x800181C8u, kMarker = 0x8001AB90u;
constexpr u32 kScratch = 0x1F800000u, kPacket = 0x80120000u, kOtEnd = 0x80130400u;
constexpr u32 kCountdown = 0x8008B8C6u, kSelector = 0x8008B8C2u, kMode = 0x8008B8DCu, kScreenW = 0x8007B980u,
              kScreenH = 0x8007B970u;

// A full turn is 4096 steps and 1.0 is 4096. The mask wraps angles past a turn, which the square's
// last corner needs.
s32 sine(u32 a) { return (s32)std::lround(4096.0 * std::sin(2.0 * M_PI * (double)(a & 4095) / 4096.0)); }
s32 cosine(u32 a) { return sine(a + 1024); }

class Marker : public LoopMachine {
protected:
    void SetUp() override {
        LoopMachine::SetUp();
        play_silent({kRect, kCorners, kUv, kFinish, kRaw, kSemi, kLink});
        // The played helper writes the length and the command byte, as the real one would for a
        // flat line. The 40h at byte 7 is therefore the top byte of the colour word checked later,
        // and the routine must not overwrite it with the colour.
        play(kLine, [this](GameMachine&) {
            poke_bytes(ctx.gpr[4] + 3, {3});
            poke_bytes(ctx.gpr[4] + 7, {0x40});
        });
        play(kSine, [this](GameMachine&) { ctx.gpr[2] = (u32)sine(ctx.gpr[4]); });
        play(kCos, [this](GameMachine&) { ctx.gpr[2] = (u32)cosine(ctx.gpr[4]); });
    }
    u32 sp32(u32 off) const { return psx_read_word(kScratch + off); }
    void sp_put(u32 off, u32 v) { psx_write_word(kScratch + off, v); }
    void prepare(s32 radius, u32 step, s16 countdown, u32 mode, u16 selector, u32 limit = kPacket + 0x1000) {
        calls.clear();
        poke32(kRadius, (u32)radius);
        poke32(kFrameStep, step);
        poke16(kCountdown, (u16)countdown);
        poke32(kMode, mode);
        poke16(kSelector, selector);
        poke16(kScreenW, 320);
        poke16(kScreenH, 240);
        poke32(kVblank, 5);
        cursor(100, 80);
        sp_put(0x60, kPacket);
        sp_put(0x64, limit);
        sp_put(0xB0, kOtEnd);
        put_bytes(kPacket, std::vector<u8>(4 * 0x34, 0));
        put_bytes(0x801FFE00u, std::vector<u8>(0x100, 0));  // the frame's argument words start clear
    }
    void go() {
        ctx.gpr[28] = kGp;
        run(kMarker);
    }
};

// A radius above 8 loses 8 per frame step with no floor applied in that pass, so 9 becomes 1; a
// radius of 8 or less is set to 8, so the next pass brings 1 back up. From 256 that takes 248 / 8
// = 31 passes. A step of 0 leaves 9 and 300 as they are.
TEST_F(Marker, RadiusShrinksByEightPerStepDownToEight) {
    struct Case {
        s32 radius;
        u32 step;
        s32 want;
    } cases[] = {{8, 1, 8}, {9, 1, 1}, {1, 1, 8}, {256, 1, 248}, {9, 0, 9}, {300, 0, 300}, {40, 2, 24}, {-5, 3, 8}};
    for (const Case& c : cases) {
        prepare(c.radius, c.step, 0, 0, 0);
        go();
        EXPECT_EQ((s32)ram32(kRadius), c.want) << c.radius << " step " << c.step;
    }
    prepare(256, 1, 0, 0, 0);
    int n = 0;
    while ((s32)ram32(kRadius) != 8 && n < 100) go(), ++n;
    EXPECT_EQ(n, 31);
}

TEST_F(Marker, CursorImageThenTheSquaresFourClosedSides) {
    prepare(200, 1, 0, 0, 0);
    go();
    // The radius is shrunk before the square is drawn, so 200 is already 192 here.
    const s32 r = 192;
    const auto rects = calls_to(kRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].a[0], 80u);
    EXPECT_EQ(rects[0].a[1], 60u);
    EXPECT_EQ(rects[0].a[2], 40u);
    EXPECT_EQ(rects[0].a[3], 40u);
    const auto uvs = calls_to(kUv);
    ASSERT_EQ(uvs.size(), 1u);
    EXPECT_EQ(std::vector<u32>(uvs[0].a, uvs[0].a + 4), (std::vector<u32>{0, 80, 39, 40}));
    const auto fins = calls_to(kFinish);
    ASSERT_EQ(fins.size(), 1u);
    EXPECT_EQ(std::vector<u32>(fins[0].a, fins[0].a + 4), (std::vector<u32>{7, 1, 0x00C0C0C0u, 0x2C}));
    EXPECT_EQ(fins[0].stack[0], 4u);
    // The four lines, each at the packet pointer of its turn, linked at slot 4.
    const auto links = calls_to(kLink);
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(sp32(0x60), kPacket + 4 * 0x34);
    for (u32 k = 0; k < 4; ++k) {
        const u32 p = kPacket + 0x34 * k;
        // Slot 4 is counted back from the table pointer in 4-byte entries, hence the 10h taken
        // off.
        EXPECT_EQ(links[k].a[0], kOtEnd - 0x10);
        EXPECT_EQ(links[k].a[1], p);
        // Sides are a quarter turn apart, and the vertical-blank counter turns the whole square by
        // 32 steps per count. For k = 0, a is 160 and its sine 995, so x is 100 + (995 * 192 >>
        // 12) = 146. For k = 3, b is 4256, which wraps to 160 and closes the square.
        const u32 a = 1024 * k + 32 * 5, b = a + 1024;
        EXPECT_EQ(rams16(p + 8), (s16)(100 + (sine(a) * r >> 12))) << k;
        EXPECT_EQ(rams16(p + 0xA), (s16)(80 + (cosine(a) * r >> 12))) << k;
        EXPECT_EQ(rams16(p + 0xC), (s16)(100 + (sine(b) * r >> 12))) << k;
        EXPECT_EQ(rams16(p + 0xE), (s16)(80 + (cosine(b) * r >> 12))) << k;
        EXPECT_EQ(ram32(p + 4), 0x4040FF40u) << "command 40h, red 40h, green FFh, blue 40h";
        if (k > 0) {
            EXPECT_EQ(rams16(p + 8), rams16(p - 0x34 + 0xC)) << "each side starts where the last ended";
            EXPECT_EQ(rams16(p + 0xA), rams16(p - 0x34 + 0xE));
        }
    }
    EXPECT_EQ(rams16(kPacket + 3 * 0x34 + 0xC), rams16(kPacket + 8)) << "the square is closed";
    EXPECT_EQ(rams16(kPacket + 3 * 0x34 + 0xE), rams16(kPacket + 0xA));
    // Sines and cosines in the order sin(A), cos(A), sin(B), cos(B).
    std::vector<u32> trig;
    // Bit 16 marks a cosine, so one list holds both the order of the calls and their angles.
    for (const GuestCall& c : calls)
        if (c.callee == kSine || c.callee == kCos) trig.push_back(c.callee == kSine ? c.a[0] : 0x10000u | c.a[0]);
    ASSERT_EQ(trig.size(), 16u);
    EXPECT_EQ(std::vector<u32>(trig.begin(), trig.begin() + 4),
              (std::vector<u32>{160, 0x10000u | 160, 1184, 0x10000u | 1184}));
    EXPECT_TRUE(calls_to(kCorners).empty()) << "no beams at countdown 0";
}

// A side is drawn only while the packet pointer is below the limit, and the pointer moves on by
// 34h per side drawn. With the limit at 35h, offsets 0 and 34h pass and 68h does not, so two sides
// are linked. The test looks at where a line starts, not where it ends.
TEST_F(Marker, AFullPacketAreaDropsTheSides) {
    prepare(8, 1, 0, 0, 0, kPacket);
    go();
    EXPECT_TRUE(calls_to(kLine).empty());
    EXPECT_TRUE(calls_to(kLink).empty());
    EXPECT_EQ(sp32(0x60), kPacket);
    EXPECT_EQ(calls_to(kFinish).size(), 1u) << "the image is still handed to its finisher";
    // Room for two lines only: the first two sides, the loop still counted.
    prepare(8, 1, 0, 0, 0, kPacket + 0x35);
    go();
    EXPECT_EQ(calls_to(kLink).size(), 2u);
    EXPECT_EQ(sp32(0x60), kPacket + 2 * 0x34);
}

// The low two bits of the selector choose the corner: bit 0 the right edge, bit 1 the bottom, so 6
// acts as 2 and FFFFh as 3. Mode 0 draws a narrow beam and a wider one over it, mode 1 a single
// beam, and the other modes tried draw none. On the right side the x offsets are mirrored: 0 and
// 20 become 320 and 300. The second beam goes to slot 3 for corner 0 and to slot 4 for the others.
TEST_F(Marker, BeamsPerModeAndCorner) {
    struct Case {
        u32 mode;
        u16 selector;
        // Corners given to the free-corner helper, per beam: a0-a3 (edge points).
        std::vector<std::vector<s32>> edges;
        std::vector<std::vector<u32>> uvs;     // per beam
        std::vector<std::vector<u32>> finish;  // texture, mode, colour, code, slot
    } cases[] = {
        {0, 0, {{0, 0, 20, 0}, {-10, 0, 30, 0}}, {{0x90, 0xA0, 0x2F, 0}, {0x90, 0xA0, 0x2F, 0}},
         {{6, 1, 0x004060A0u, 0x2E, 4}, {6, 3, 0x0040A0FFu, 0x2E, 3}}},
        {0, 1, {{320, 0, 300, 0}, {330, 0, 290, 0}}, {{0x90, 0xA0, 0x2F, 0}, {0x90, 0xA0, 0x2F, 0}},
         {{6, 1, 0x004060A0u, 0x2E, 4}, {6, 3, 0x0040A0FFu, 0x2E, 4}}},
        {0, 6, {{0, 240, 20, 240}, {-10, 240, 30, 240}}, {{0x90, 0xA0, 0x2F, 0}, {0x90, 0xA0, 0x2F, 0}},
         {{6, 1, 0x004060A0u, 0x2E, 4}, {6, 3, 0x0040A0FFu, 0x2E, 4}}},
        {0, 0xFFFF, {{320, 240, 300, 240}, {330, 240, 290, 240}}, {{0x90, 0xA0, 0x2F, 0}, {0x90, 0xA0, 0x2F, 0}},
         {{6, 1, 0x004060A0u, 0x2E, 4}, {6, 3, 0x0040A0FFu, 0x2E, 4}}},
        {1, 0, {{0, 0, 10, 0}}, {{0, 0xFC, 0xFF, 3}}, {{6, 1, 0x00808080u, 0x2C, 4}}},
        {1, 1, {{320, 0, 310, 0}}, {{0, 0xFC, 0xFF, 3}}, {{6, 1, 0x00808080u, 0x2C, 4}}},
        {1, 2, {{0, 240, 10, 240}}, {{0, 0xFC, 0xFF, 3}}, {{6, 1, 0x00808080u, 0x2C, 4}}},
        {1, 3, {{320, 240, 310, 240}}, {{0, 0xFC, 0xFF, 3}}, {{6, 1, 0x00808080u, 0x2C, 4}}},
        {2, 0, {}, {}, {}},
        {7, 3, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " selector " << c.selector);
        prepare(8, 1, 3, c.mode, c.selector);
        go();
        EXPECT_EQ(rams16(kCountdown), 2);
        const auto uvs = calls_to(kUv);
        ASSERT_EQ(uvs.size(), 1 + c.edges.size());
        // The image's u coordinate is kept to a byte: mode 7 gives 80 * 7 + 40 = 600, which is 88
        // after the mask.
        EXPECT_EQ(uvs[0].a[0], (80 * c.mode + 40) & 0xFFu) << "the shifted cursor image";
        const auto corners = calls_to(kCorners);
        ASSERT_EQ(corners.size(), c.edges.size());
        const auto fins = calls_to(kFinish);
        ASSERT_EQ(fins.size(), 1 + c.edges.size());
        for (size_t b = 0; b < c.edges.size(); ++b) {
            std::vector<s32> got(4);
            for (u32 k = 0; k < 4; ++k) got[k] = (s32)corners[b].a[k];
            EXPECT_EQ(got, c.edges[b]) << "beam " << b;
            EXPECT_EQ(std::vector<u32>(corners[b].stack, corners[b].stack + 4), (std::vector<u32>{100, 80, 100, 80}))
                << "corners 2 and 3 at the cursor";
            EXPECT_EQ(std::vector<u32>(uvs[b + 1].a, uvs[b + 1].a + 4), c.uvs[b]);
            EXPECT_EQ((std::vector<u32>{fins[b + 1].a[0], fins[b + 1].a[1], fins[b + 1].a[2], fins[b + 1].a[3],
                                        fins[b + 1].stack[0]}),
                      c.finish[b])
                << "beam " << b;
        }
    }
}

// The beams need a countdown above zero, while the image shift needs just a non-zero one, so -4
// shifts the image without beams. Both go by the value before the decrement: a countdown of 1
// still draws everything and ends at 0.
TEST_F(Marker, CountdownOneDrawsTheBeamsOnceWithTheShiftedImage) {
    prepare(8, 1, 1, 0, 0);
    go();
    EXPECT_EQ(rams16(kCountdown), 0);
    EXPECT_EQ(calls_to(kCorners).size(), 2u);
    EXPECT_EQ(calls_to(kUv)[0].a[0], 40u);
    prepare(8, 1, 0, 0, 0);
    go();
    EXPECT_EQ(rams16(kCountdown), 0);
    EXPECT_TRUE(calls_to(kCorners).empty());
    EXPECT_EQ(calls_to(kUv)[0].a[0], 0u);
    prepare(8, 1, -4, 1, 0);
    go();
    EXPECT_EQ(rams16(kCountdown), -4) << "a negative countdown stays";
    EXPECT_TRUE(calls_to(kCorners).empty());
    EXPECT_EQ(calls_to(kUv)[0].a[0], 120u) << "non-zero shifts the image";
}

TEST_F(Marker, LeftAtEveryBlockEnd) {
    every_block_end(
        "cursor marker", [this] { prepare(100, 2, 2, 0, 1); }, [this] { go(); },
        [this] {
            std::ostringstream o;
            o << std::hex;
            // Four stack words are printed for each call, including calls that pass fewer. That is
            // why prepare clears the stack area: leftovers from an earlier run would make equal
            // runs look different.
            for (const GuestCall& c : calls)
                o << c.callee << '(' << c.a[0] << ',' << c.a[1] << ',' << c.a[2] << ',' << c.a[3] << ';'
                  << c.stack[0] << ',' << c.stack[1] << ',' << c.stack[2] << ',' << c.stack[3] << ") ";
            return o.str() + dump(kPacket, 4 * 0x34) + dump(kRadius, 4) + dump(kCountdown, 2) +
                   std::to_string(sp32(0x60));
        });
}

}  // namespace
}  // namespace game_test
