// The centre banner: level banner quads with the level number and tinted
// strips, the hand-over to message 0, the message banner, the countdowns.
#include "entity_logic/hud_machine.h"

namespace game_test {
namespace {

constexpr u32 kBanner = 0x8001FA84u;
constexpr u32 kLevelCountdown = 0x8007BB0Cu, kMsgCountdown = 0x8007BB34u, kMsgIndex = 0x8007BB00u,
              kMsgColour = 0x8007BAE4u, kLevel = 0x8007BA60u, kStep = 0x8007B9FCu, kWidth = 0x8007B980u,
              kHeight = 0x8007B970u;
constexpr u32 kSine = 0x8002DEA8u, kRect = 0x80012498u, kTexRect = 0x80012624u, kLinkGrey = 0x800126D0u,
              kLinkColour = 0x80012794u;

using Quad = std::vector<u32>;  // x, y, w, h, u, v, tw, th, grey routine?, slot, mode, colour, code, depth

// Runs one banner frame with the sine and the four drawing routines replaced by stubs, then
// rebuilds the drawn quads from the recorded calls and compares them with tables worked out from
// the screen centre.
class CentreBanner : public HudMachine {
protected:
    // The value the sine stub returns. The default 4096 stands for 1.0 and gives the full banner
    // width, (4096 x 255) >> 12 = 255.
    s32 sine_value = 4096;
    std::vector<u32> sine_angles;
    // Call this before each independent case. fresh() has to come first because it resets the
    // game, and the words, stubs and register marks set below must outlive that reset.
    void plant(s32 t, s32 u, u32 index, u32 colour, s32 level, s32 step, u32 width = 320, u32 height = 240) {
        fresh();
        poke32(kLevelCountdown, (u32)t);
        poke32(kMsgCountdown, (u32)u);
        poke32(kMsgIndex, index);
        poke32(kMsgColour, colour);
        poke32(kLevel, (u32)level);
        poke32(kStep, (u32)step);
        poke16(kWidth, width);
        poke16(kHeight, height);
        sine_angles.clear();
        // The angle arrives in register 4, the first argument, and the result goes back in
        // register 2, so both the banner's timing and its width can be checked without the real
        // sine.
        play(kSine, [this](GameMachine&) {
            sine_angles.push_back(ctx.gpr[4]);
            ctx.gpr[2] = (u32)sine_value;
        });
        for (u32 f : {kRect, kTexRect, kLinkGrey, kLinkColour}) play(f, [](GameMachine&) {});
        // Marks s0 to s3 with distinct values; saved_kept() later checks that the routine gave
        // each one back.
        for (u32 r = 16; r < 20; ++r) ctx.gpr[r] = 0x33330000u + r;
    }
    void banner() { go_at(kBanner); }
    std::vector<Quad> quads() const {
        std::vector<Quad> out;
        // One quad is spread over three calls, so q gathers numbers until a link call closes it.
        // Rectangle and texture calls add four numbers each, the link call six. A missing or
        // reordered call therefore shows up as a mismatch.
        Quad q;
        for (const GuestCall& c : calls) {
            if (c.callee == kRect || c.callee == kTexRect) q.insert(q.end(), c.a, c.a + 4);
            if (c.callee == kLinkGrey || c.callee == kLinkColour) {
                q.insert(q.end(), {c.callee == kLinkGrey ? 1u : 0u, c.a[0], c.a[1], c.a[2], c.a[3], c.stack[0]});
                out.push_back(q);
                q.clear();
            }
        }
        return out;
    }
    // Only the first three quads depend on the sine width w. The digits pick their cell by 20 x
    // digit, so a negative units value wraps as unsigned, just as the recorded argument does.
    static std::vector<Quad> level_quads(u32 cx, u32 cy, u32 W, u32 w, u32 tens, u32 units, u32 strip) {
        return {
            {cx - 148, cy - 62, w + 40, 42, 0, 102, w, 34, 0, 15, 3, 0x00008000u, 0x2E, 1},
            {cx - 128, cy - 58, w, 34, 0, 102, w, 34, 1, 15, 3, 128, 0x2C, 2},
            {cx - 128, cy - 58, w, 34, 0, 102, w, 34, 1, 15, 1, 128, 0x2E, 1},
            {cx - 20, cy + 2, 20, 34, 20 * tens, 136, 20, 34, 1, 15, 1, 192, 0x2C, 1},
            {cx - 25, cy - 2, 30, 42, 20 * tens, 136, 20, 34, 0, 15, 3, 0x0000C000u, 0x2E, 1},
            {cx, cy + 2, 20, 34, 20 * units, 136, 20, 34, 1, 15, 1, 192, 0x2C, 1},
            {cx - 5, cy - 2, 30, 42, 20 * units, 136, 20, 34, 0, 15, 3, 0x0000C000u, 0x2E, 1},
            {0, cy - 60, W, 34, 168, 136, 0, 47, 0, 6, 1, strip, 0x2E, 2},
            {0, cy - 60, W, 34, 168, 136, 0, 47, 0, 6, 2, 0x00808080u, 0x2E, 3},
            {0, cy, W, 34, 168, 136, 0, 47, 0, 6, 1, strip, 0x2E, 2},
            {0, cy, W, 34, 168, 136, 0, 47, 0, 6, 2, 0x00808080u, 0x2E, 3},
        };
    }
    // k is the message index and selects a texture row 34 high, so message 2 starts at v 68. Only
    // the first strip takes the planted message colour; the second is a fixed grey.
    static std::vector<Quad> message_quads(u32 cx, u32 cy, u32 W, u32 w, u32 k, u32 colour) {
        return {
            {cx - 148, cy - 62, w + 40, 42, 0, 34 * k, w, 34, 0, 15, 3, 0x00008000u, 0x2E, 1},
            {cx - 128, cy - 58, w, 34, 0, 34 * k, w, 34, 1, 15, 0, 128, 0x2E, 2},
            {0, cy - 60, W, 34, 168, 136, 0, 47, 0, 6, 3, colour, 0x2E, 3},
            {0, cy - 60, W, 34, 168, 136, 0, 47, 0, 6, 2, 0x00505050u, 0x2E, 4},
        };
    }
    std::string state() const {
        return state_text({kLevelCountdown, kMsgCountdown, kMsgIndex, kMsgColour}, {});
    }
    void saved_kept() {
        for (u32 r = 16; r < 20; ++r) EXPECT_EQ(ctx.gpr[r], 0x33330000u + r) << "s" << r - 16;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
};

TEST_F(CentreBanner, LevelBanner) {
    struct Case {
        const char* what;
        s32 t, level;
        u32 tens, units, strip;
    };
    // The strip colours fit t >> 4 in the low and third bytes and t >> 3 in the second. For t 1000
    // that is 62 and 125, or 0x3E7D3E. For t 2048 the second term is 256 and carries into bit 16.
    const Case cases[] = {
        {"first frame: the green term lands in bit 16", 2048, 123, 2, 3, 0x00810080u},
        {"t 2047 keeps the terms in their bytes", 2047, 7, 0, 7, 0x007FFF7Fu},
        {"level 99", 1000, 99, 9, 9, 0x003E7D3Eu},
        {"a negative level wraps the cells", 1000, -5, 0, (u32)-5, 0x003E7D3Eu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.t, 0, 3, 0x11, c.level, 2);
        sine_value = 4096;
        banner();
        EXPECT_EQ(sine_angles, std::vector<u32>{(u32)(2040 - c.t)});
        EXPECT_EQ(quads(), level_quads(160, 120, 320, 255, c.tens, c.units, c.strip));
        // The countdown falls by 16 per frame step, so step 2 takes off 32.
        EXPECT_EQ(ram32(kLevelCountdown), (u32)(c.t - 32));
        EXPECT_EQ(ram32(kMsgCountdown), 0u) << "no message while the level banner runs";
        EXPECT_EQ(ram32(kMsgIndex), 3u);
        saved_kept();
    }
}

TEST_F(CentreBanner, WidthFollowsTheSine) {
    // w = |(s x 255) >> 12|, the shift rounding down.
    const std::pair<s32, u32> cases[] = {{4096, 255}, {-4096, 255}, {2048, 127}, {1, 0}, {-1, 1}, {0, 0}};
    for (const auto& [s, w] : cases) {
        SCOPED_TRACE(s);
        plant(0, 2048, 2, 0x00408080u, 1, 2);
        sine_value = s;
        banner();
        EXPECT_EQ(quads(), message_quads(160, 120, 320, w, 2, 0x00408080u));
    }
}

TEST_F(CentreBanner, CountdownsAndHandOver) {
    // The level banner's last call draws the first message frame.
    plant(32, 500, 6, 0x00408080u, 12, 2);
    banner();
    std::vector<Quad> want = level_quads(160, 120, 320, 255, 1, 2, 0x00020402u);
    for (const Quad& q : message_quads(160, 120, 320, 255, 0, 0x00408040u)) want.push_back(q);
    EXPECT_EQ(quads(), want);
    // One sine call per banner drawn: 2040 - 32 for the level banner, then 2040 - 2048 = -8 for
    // the new message.
    EXPECT_EQ(sine_angles, (std::vector<u32>{2008, (u32)(2040 - 2048)}));
    EXPECT_EQ(ram32(kLevelCountdown), 0u);
    EXPECT_EQ(ram32(kMsgCountdown), 2016u);
    EXPECT_EQ(ram32(kMsgIndex), 0u);
    EXPECT_EQ(ram32(kMsgColour), 0x00408040u);
    saved_kept();
    // Idle countdowns draw nothing and stay.
    for (s32 t : {0, -7}) {
        plant(t, t, 5, 0x99, 1, 2);
        banner();
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(ram32(kLevelCountdown), (u32)t);
        EXPECT_EQ(ram32(kMsgCountdown), (u32)t);
        EXPECT_EQ(ram32(kMsgIndex), 5u);
    }
    // Frame step 0 freezes both banners.
    plant(2048, 1000, 1, 0x00404080u, 4, 0);
    banner();
    const std::vector<Quad> first = quads();
    EXPECT_EQ(first.size(), 15u);
    // quads() reads the whole call record, so it is emptied to let the second frame stand alone.
    calls.clear();
    banner();
    EXPECT_EQ(quads(), first);
    EXPECT_EQ(ram32(kLevelCountdown), 2048u);
    EXPECT_EQ(ram32(kMsgCountdown), 1000u);
    // Message 8 gives v 272 (the texture routine keeps its low byte); the
    // message countdown runs out.
    plant(0, 20, 8, 0x00404080u, 1, 2, 321, 241);
    banner();
    EXPECT_EQ(quads(), message_quads(160, 120, 321, 255, 8, 0x00404080u));
    EXPECT_EQ(ram32(kMsgCountdown), (u32)-12);
    // The hand-over frame is used because this one call passes through both the level banner and
    // the message banner.
    every_block_end("level banner ending", [&] { plant(32, 0, 6, 0x00408080u, 123, 2); }, [&] { banner(); },
                    [&] { return state(); });
}

}  // namespace
}  // namespace game_test
