// Bonus items: the spawn, the flight, ageing and blinking, the depth window
// and the two quads of a drawn item.
#include <cmath>

#include "entity_logic/hud_machine.h"
#include "entity_logic/layout_table.h"

namespace game_test {
namespace {

constexpr u32 kSpawn = 0x8001EEF0u, kUpdate = 0x8001EF94u;
constexpr u32 kTable = 0x8008B8E8u, kCounter = 0x8007B900u, kStep = 0x8007B9FCu, kFrames = 0x8007BB20u,
              kScale = 0x8007B9C8u, kOtLength = 0x1F8000B4u;
constexpr u32 kSine = 0x8002DEA8u, kProject = 0x80024818u, kRect = 0x80012498u, kTexRect = 0x80012624u,
              kLinkGrey = 0x800126D0u, kLinkColour = 0x80012794u;

// Angles run 4096 to a full turn and 4096 stands for 1.0, so sine(1024) is 4096 and sine(2048) is
// 0. The expected values below call this same function, so they round exactly as the stub that
// answers the game code does.
s32 sine(u32 a) { return (s32)std::lround(4096.0 * std::sin((s32)a * 2.0 * M_PI / 4096.0)); }

// Runs the item code against eight 28-byte records (224 bytes), with the sine, projection and
// drawing routines replaced by stubs. The sine and projection stubs log their inputs and return
// controlled results, so a test can check positions and angles without real projection. plant()
// must come before item(), because it zeroes the table.
class BonusItems : public HudMachine {
protected:
    struct Seen {
        s32 x, y, z;
    };
    std::vector<Seen> projected;
    std::vector<u32> angles;
    // The projection stub reads depth, sx and sy through the captured object when it is called, so
    // a test may change them after plant(). plant() does not reset them: a depth set for one case
    // stays in force for the next.
    s32 depth = 800;
    s16 sx = 100, sy = 80;
    static u32 rec(u32 i) { return kTable + 28 * i; }
    // The defaults give a frame step of 2 and a frame count with bit 2 set, the state in which a
    // nearly expired item is still drawn.
    void plant(u32 counter = 0, u32 step = 2, u32 frames = 4) {
        fresh();
        for (u32 a = kTable; a < kTable + 224; a += 4) poke32(a, 0);
        poke32(kCounter, counter);
        poke32(kStep, step);
        poke32(kFrames, frames);
        poke16(kScale, 256);
        ctx.write16(kOtLength, 512);
        projected.clear();
        angles.clear();
        play(kSine, [this](GameMachine&) {
            angles.push_back(ctx.gpr[4]);
            ctx.gpr[2] = (u32)sine(ctx.gpr[4]);
        });
        play(kProject, [this](GameMachine&) {
            const u32 v = ctx.gpr[4], o = ctx.gpr[5];
            // The casts restore the sign of the 16-bit coordinates; without them an x of -300
            // would be logged as 65236.
            projected.push_back({(s16)half(v), (s16)half(v + 2), (s16)half(v + 4)});
            poke16(o, (u16)sx);
            poke16(o + 2, (u16)sy);
            poke32(o + 4, (u32)depth);
        });
        for (u32 f : {kRect, kTexRect, kLinkGrey, kLinkColour}) play(f, [](GameMachine&) {});
        // Marker values for s0 to s5, which FlightPath checks after the frame to prove that the
        // update restores the registers it must preserve.
        for (u32 r = 16; r < 22; ++r) ctx.gpr[r] = 0x44440000u + r;
    }
    // An item in play at record i.
    void item(u32 i, s32 x0, s32 z0, s32 x1, s32 z1, s32 progress, s32 life, u32 kind = 1) {
        const u32 r = rec(i);
        poke16(r + 0, (u32)x0);
        // The y halves of both points hold odd values on purpose. The flight tests expect heights
        // based on -1000, so an update that took its height from the record would fail.
        poke16(r + 2, 0x1234);
        poke16(r + 4, (u32)z0);
        poke16(r + 8, (u32)x1);
        poke16(r + 10, 0x4321);
        poke16(r + 12, (u32)z1);
        poke16(r + 16, 1);
        poke16(r + 18, (u32)progress);
        poke16(r + 20, kind);
        poke16(r + 22, (u32)life);
    }
    void frame() { go_at(kUpdate); }
    std::string state() const {
        std::vector<u32> words;
        for (u32 a = kTable; a < kTable + 224; a += 4) words.push_back(a);
        return state_text(words, {});
    }
};

TEST_F(BonusItems, Spawn) {
    // Vectors at odd addresses, copied whole (the y and +6 words too).
    plant();
    const std::vector<u8> start = {1, 2, 3, 4, 5, 6, 7, 8}, target = {9, 10, 11, 12, 13, 14, 15, 16};
    put_bytes(0x80100001u, start);
    put_bytes(0x80100013u, target);
    // Records 0 and 1 are in play, so the search has to pass them and claim record 2.
    item(0, 0, 0, 0, 0, 0, 5);
    item(1, 0, 0, 0, 0, 0, 5);
    go_at(kSpawn, {0x80100001u, 0x80100013u, 0x12345u});
    EXPECT_EQ(bytes_at(rec(2), 8), start);
    EXPECT_EQ(bytes_at(rec(2) + 8, 8), target);
    EXPECT_EQ(half(rec(2) + 16), 1u);
    EXPECT_EQ(half(rec(2) + 18), 0u);
    EXPECT_EQ(half(rec(2) + 20), 0x2345u) << "the kind's low 16 bits";
    EXPECT_EQ(half(rec(2) + 22), 500u);
    EXPECT_EQ(ram32(rec(2) + 24), 0u) << "+24 untouched";
    EXPECT_EQ(half(rec(3) + 16), 0u) << "one record only";
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    // Eight in play: nothing changes.
    plant();
    for (u32 i = 0; i < 8; ++i) item(i, i, i, i, i, 7, 9);
    const std::vector<u8> before = bytes_at(kTable, 224);
    go_at(kSpawn, {0x80100001u, 0x80100013u, 2});
    EXPECT_EQ(bytes_at(kTable, 224), before);
    every_block_end("spawn", [&] {
        plant();
        put_bytes(0x80100001u, start);
        put_bytes(0x80100013u, target);
        // Seven busy records make the search walk the whole table and claim the last one, which
        // gives the resumed runs the longest successful path.
        for (u32 i = 0; i < 7; ++i) item(i, 0, 0, 0, 0, 0, 5);
    }, [&] { go_at(kSpawn, {0x80100001u, 0x80100013u, 3}); }, [&] { return state(); });
}

TEST_F(BonusItems, FlightPath) {
    struct Case {
        const char* what;
        s32 progress;
        u32 counter;
        Seen at;
        s32 progress_after;
    };
    // The position uses the progress from before the frame's advance. Step 2 then adds 8, capped
    // at 256: 252 becomes 256, not 260. At progress 128, x is -300 + (400 * 128 >> 8) = -100 and
    // the lift angle is 128 << 3 = 1024, the sine's peak, giving the full 2500. The shifts round
    // down, so at 252 x moves by 393 but z by -394.
    const Case cases[] = {
        {"progress 0: at the start", 0, 0, {-300, -1000, 500}, 8},
        {"progress 128: lifted 2500", 128, 0, {-100, -3500, 300}, 136},
        {"progress 256: at the target", 256, 0, {100, -1000, 100}, 256},
        {"progress 252 lands at 256", 252, 0, {-300 + ((400 * 252) >> 8), -1000 - ((sine(2016) * 2500) >> 12),
                                               500 + ((-400 * 252) >> 8)}, 256},
        {"the bob follows the VBlank counter", 0, 16, {-300, -1000 + 80, 500}, 8},
        {"progress above 256 is brought back", 300, 0, {-300 + ((400 * 300) >> 8), -1000 - ((sine(2400) * 2500) >> 12),
                                                        500 + ((-400 * 300) >> 8)}, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.counter);
        item(3, -300, 500, 100, 100, c.progress, 400);
        frame();
        ASSERT_EQ(projected.size(), 1u);
        EXPECT_EQ(projected[0].x, c.at.x);
        EXPECT_EQ(projected[0].y, c.at.y);
        EXPECT_EQ(projected[0].z, c.at.z);
        EXPECT_EQ((s16)half(rec(3) + 18), c.progress_after);
        EXPECT_EQ(half(rec(3) + 22), 398u);
        ASSERT_GE(angles.size(), 2u);
        // The first sine drives the bob: counter 16 gives angle 1024, hence the full 80 units. The
        // second drives the lift, whose angle reaches 2048 at progress 256, so the arc returns to
        // the base height at the target.
        EXPECT_EQ(angles[0], c.counter << 6);
        EXPECT_EQ(angles[1], (u32)c.progress << 3);
        for (u32 r = 16; r < 22; ++r) EXPECT_EQ(ctx.gpr[r], 0x44440000u + r) << "s" << r - 16;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
}

TEST_F(BonusItems, AgeingAndBlinking) {
    // Frame step 2: life 500 lasts 250 frames; the last frame frees and
    // draws nothing.
    plant(0, 2, 4);
    item(0, 0, 0, 0, 0, 0, 500);
    // After 249 frames 498 of the 500 units are spent, leaving 2. Progress gains 8 a frame, so it
    // reached its cap of 256 at frame 32 and stayed there.
    for (int n = 1; n < 250; ++n) frame();
    EXPECT_EQ(half(rec(0) + 16), 1u);
    EXPECT_EQ(half(rec(0) + 22), 2u);
    EXPECT_EQ(half(rec(0) + 18), 256u);
    // Both logs accumulate over frames, so they are emptied to leave only what the final frame
    // does.
    projected.clear();
    calls.clear();
    frame();
    EXPECT_EQ(half(rec(0) + 16), 0u) << "freed when life reaches 0";
    EXPECT_TRUE(projected.empty());
    EXPECT_EQ(calls.size(), 2u) << "only the two sines";
    struct Case {
        const char* what;
        s32 life;
        u32 step, frames;
        bool active, drawn;
    };
    // Life is given before the frame's step is taken off, so 102 with step 2 is tested as 100.
    // Blinking starts at 100: the item is then drawn only while the frame count has bit 2 set, as
    // in 4 but not in 3. A hidden item stays active, and a life of zero or less frees the record
    // even when the step is 0.
    const Case cases[] = {
        {"life 100 on a frame with bit 2", 102, 2, 4, true, true},
        {"life 100 on a frame without bit 2", 102, 2, 3, true, false},
        {"life 101 does not blink", 103, 2, 3, true, true},
        {"life 0 is freed at once", 0, 0, 4, false, false},
        {"a negative life is freed", -5, 2, 4, false, false},
        {"frame step 0: no ageing, still drawn", 300, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(0, c.step, c.frames);
        item(6, 0, 0, 0, 0, 40, c.life);
        frame();
        EXPECT_EQ(half(rec(6) + 16), c.active ? 1u : 0u);
        EXPECT_EQ(projected.size(), c.drawn ? 1u : 0u);
        // A drawn item makes two rectangles, the sprite and its glow.
        EXPECT_EQ(calls_to(kRect).size(), c.drawn ? 2u : 0u);
        if (c.step == 0 && c.active) {
            EXPECT_EQ(half(rec(6) + 18), 40u);
            EXPECT_EQ(half(rec(6) + 22), 300u);
        }
    }
}

TEST_F(BonusItems, DepthWindowAndQuads) {
    struct Case {
        const char* what;
        s32 depth;
        bool drawn;
    };
    // The index is depth >> 3, and an item is drawn only from 11 up to length - 11, here 501. So
    // 87 gives 10 and is skipped, 88 gives 11 and is drawn, and 4016 gives 502 and is skipped.
    const Case cases[] = {
        {"depth 0 is taken as 1: index 0, not drawn", 0, false},
        {"index 10 not drawn", 87, false},
        {"index 11 drawn", 88, true},
        {"index 501 drawn", 4015, true},
        {"index 502 = length - 10 not drawn", 4016, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(0, 2);
        item(1, 0, 0, 0, 0, 0, 300);
        depth = c.depth;
        frame();
        EXPECT_EQ(projected.size(), 1u);
        // Bob, lift and pulse take a sine before the depth check; the fourth, for the glow size,
        // is taken only for an item that is drawn.
        EXPECT_EQ(angles.size(), 3u + (c.drawn ? 1u : 0u)) << "the pulse sine even when not drawn";
        EXPECT_EQ(calls_to(kRect).size(), c.drawn ? 2u : 0u);
    }
    // One drawn item, every argument: size 256 x 400 / 800 = 128 at depth
    // index 100.
    for (u32 counter : {0u, 37u}) {
        SCOPED_TRACE(counter);
        plant(counter, 2);
        item(4, 0, 0, 0, 0, 256, 300, 3);
        // Needed because the window cases above leave depth at 4016, which would suppress the
        // drawing.
        depth = 800;
        frame();
        // With counter 0 both sines are zero, so glow is 128 and pulse 128. With counter 37 the
        // angles are 1184 and 592, giving glow 128 + 29 = 157 and pulse 128 + 50 = 178. Half of
        // 157 truncates to 78, so the glow's left edge is 22.
        const u32 size = 128, glow = size + ((sine(counter << 5) * 30) >> 12);
        const u32 pulse = 128 + ((sine(counter << 4) * 64) >> 12);
        EXPECT_EQ(angles, (std::vector<u32>{counter << 6, 256 << 3, counter << 4, counter << 5}));
        auto args = [&](u32 f, size_t k) {
            const GuestCall g = calls_to(f)[k];
            return std::vector<u32>{g.a[0], g.a[1], g.a[2], g.a[3], g.stack[0]};
        };
        ASSERT_EQ(calls_to(kRect).size(), 2u);
        EXPECT_EQ(args(kRect, 0), (std::vector<u32>{100 - 64, 80 - 64, size, size, args(kRect, 0)[4]}));
        EXPECT_EQ(args(kTexRect, 0), (std::vector<u32>{72, 120, 23, 23, args(kTexRect, 0)[4]}));
        // The last value is the depth index: the sprite is linked at 101, one above the item's own
        // index of 800 >> 3 = 100, and the glow at 100.
        EXPECT_EQ(args(kLinkGrey, 0), (std::vector<u32>{7, 1, pulse, 44, 101}));
        EXPECT_EQ(args(kRect, 1), (std::vector<u32>{100 - glow / 2, 80 - glow / 2, glow, glow, args(kRect, 1)[4]}));
        EXPECT_EQ(args(kTexRect, 1), (std::vector<u32>{144, 136, 47, 47, args(kTexRect, 1)[4]}));
        EXPECT_EQ(args(kLinkColour, 0), (std::vector<u32>{6, 1, 0x004080C0u, 46, 100}));
        // The calls in their order: sprite, then glow.
        std::vector<u32> order;
        for (const GuestCall& g : calls) order.push_back(g.callee);
        EXPECT_EQ(order, (std::vector<u32>{kSine, kSine, kProject, kSine, kRect, kTexRect, kLinkGrey, kSine, kRect,
                                           kTexRect, kLinkColour}));
        // Each callee entered with the return address of its call site.
        const std::vector<u32> sites = {0x8001F000u, 0x8001F010u, 0x8001F110u, 0x8001F17Cu, 0x8001F1D4u, 0x8001F1F4u,
                                        0x8001F210u, 0x8001F21Cu, 0x8001F254u, 0x8001F268u, 0x8001F284u};
        EXPECT_EQ(expect_call_returns_at(k_layout_entity_logic, entered, sites), 11u);
    }
    every_block_end("bonus frame", [&] {
        // Three records cover different paths in one frame: record 0 is in mid-flight, record 2
        // drops from life 1 to -1 and is freed, and record 5 reaches life 100 on a frame where
        // blinking shows it.
        plant(5, 2, 4);
        item(0, -300, 500, 100, 100, 64, 300, 0);
        item(2, 0, 0, 0, 0, 0, 1, 2);
        item(5, 10, 10, 20, 20, 200, 102, 1);
        depth = 800;
    }, [&] { frame(); }, [&] { return state(); });
}

}  // namespace
}  // namespace game_test
