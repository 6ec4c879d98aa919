// The vertical-blank callback: the two interpreted words at its installed
// address handing over into the translated body, the counters, the CD-audio
// service and the loading screen's quads.
#include "entity_logic/hud_machine.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

// Drives the vertical-blank callback from its installed address, or from the body eight bytes
// later, and checks what one blank changes. Each blank advances three counters and calls the
// CD-audio service if its flag is set. With the loading flag set it also advances the shown
// progress, marks both clear bytes, sets the projection, flips, and draws four quads. All the
// called routines are replaced by empty ones, so the recorded calls and guest memory hold the
// whole result.
constexpr u32 kInstalled = 0x8001F7B4u, kBody = 0x8001F7BCu;
constexpr u32 kTally = 0x8007B988u, kClock = 0x8007B9D0u, kCounter = 0x8007B900u, kRecordPtr = 0x8007B9A8u,
              kRecord = 0x8007F748u, kLoading = 0x8007B8BCu, kTarget = 0x8007B8C0u, kShown = 0x8007BB48u,
              kClear0 = 0x800828D8u, kClear1 = 0x80082978u, kSpriteScale = 0x8007B9C8u, kProjection = 0x8007F994u,
              kWidth = 0x8007B980u, kHeight = 0x8007B970u;
constexpr u32 kCdAudio = 0x80014E5Cu, kSetProjection = 0x8002E548u, kFlip = 0x8001206Cu, kRect = 0x80012498u,
              kTexRect = 0x80012624u, kLinkGrey = 0x800126D0u, kLinkColour = 0x80012794u;

class VblankCallback : public HudMachine {
protected:
    struct Plant {
        // The three counters start at different values, so a counter stored at another's address
        // cannot pass.
        u32 tally = 41, clock = 99, counter = 7;
        u32 cd_audio = 0, loading = 0, target = 0, shown = 0;
        u32 width = 320, height = 240;
    };
    void plant(const Plant& p) {
        fresh();
        poke32(kTally, p.tally);
        poke32(kClock, p.clock);
        poke32(kCounter, p.counter);
        poke32(kRecordPtr, kRecord);
        // The callback finds the CD-audio flag through the pointer planted just above, at offset
        // 468 of the record.
        poke16(kRecord + 468, p.cd_audio);
        poke32(kLoading, p.loading);
        poke32(kTarget, p.target);
        poke32(kShown, p.shown);
        poke16(kWidth, p.width);
        poke16(kHeight, p.height);
        for (u32 f : {kCdAudio, kSetProjection, kFlip, kRect, kTexRect, kLinkGrey, kLinkColour})
            play(f, [](GameMachine&) {});
    }
    // Runs the callback as the interrupt manager does, from its installed
    // address, with v1 and v0 holding values the two loads replace.
    void vblank() {
        ctx.gpr[3] = 0xDEAD0003u;
        ctx.gpr[2] = 0xDEAD0002u;
        go_at(kInstalled);
    }
    // The two clear flags are bytes; the masks turn their addresses into those of the words that
    // contain them.
    std::string state() const {
        return state_text({kTally, kClock, kCounter, kShown, kClear0 & ~3u, kClear1 & ~3u},
                          {kSpriteScale, kProjection});
    }
    // The quads as (x, y, w, h | u, v, w, h | slot, mode, colour, code, depth).
    std::vector<std::vector<u32>> quads() const {
        std::vector<std::vector<u32>> out;
        std::vector<u32> q;
        for (const GuestCall& c : calls) {
            // Each of the two rectangle calls adds its four arguments, and the link call that
            // follows completes the row.
            if (c.callee == kRect || c.callee == kTexRect) q.insert(q.end(), c.a, c.a + 4);
            if (c.callee == kLinkGrey || c.callee == kLinkColour) {
                const u32 g = c.a[2] & 0xFF;
                // A grey level is spread over three colour bytes, 24 becoming 0x00181818, so both
                // link routines can be compared in one format.
                q.insert(q.end(), {c.a[0], c.a[1], c.callee == kLinkGrey ? g | g << 8 | g << 16 : c.a[2], c.a[3],
                                   c.stack[0]});
                out.push_back(q);
                q.clear();
            }
        }
        return out;
    }
};

TEST_F(VblankCallback, TheInterpretedWordsHandTheCountersToTheBody) {
    // From the installed address the two loads run in the interpreter; the
    // body uses their results at once (v0 right after the second load).
    plant({});
    EXPECT_EQ(psx_game_text_native_ok(kInstalled), 0) << "no row: the interpreter runs the two words";
    EXPECT_EQ(psx_game_text_native_ok(kInstalled + 4), 0);
    EXPECT_NE(psx_game_text_native_ok(kBody), 0);
    // Both loads are relative to gp. With gp at 0x8007B888, offset 0x100 is the tally and 0x148
    // the clock, so v1 carries the first and v0 the second into the body.
    EXPECT_EQ(ram32(kInstalled), 0x8F830100u) << "lw v1, 0x100(gp)";
    EXPECT_EQ(ram32(kInstalled + 4), 0x8F820148u) << "lw v0, 0x148(gp)";
    vblank();
    EXPECT_EQ(ram32(kTally), 42u);
    EXPECT_EQ(ram32(kClock), 100u);
    EXPECT_EQ(ram32(kCounter), 8u);
    EXPECT_TRUE(calls.empty());
    // The body entered directly takes v1 and v0 as they stand.
    plant({});
    // Values unlike those in memory prove that the body adds to the registers: the tally becomes
    // 1001, not 42. The third counter is loaded by the body itself and still goes from 7 to 8.
    ctx.gpr[3] = 1000;
    ctx.gpr[2] = 2000;
    go_at(kBody);
    EXPECT_EQ(ram32(kTally), 1001u);
    EXPECT_EQ(ram32(kClock), 2001u);
    EXPECT_EQ(ram32(kCounter), 8u);
    // Each blank counts once more.
    plant({});
    // No planting between the runs, so each blank has to continue from the values the previous one
    // stored.
    for (int n = 0; n < 3; ++n) vblank();
    EXPECT_EQ(ram32(kTally), 44u);
    EXPECT_EQ(ram32(kClock), 102u);
    EXPECT_EQ(ram32(kCounter), 10u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "the frame is released";
}

TEST_F(VblankCallback, WithoutLoadingItOnlyCountsAndServesCdAudio) {
    // Any nonzero halfword asks for the service once; 0xFFFF shows that the flag is neither a
    // count nor tested for 1.
    for (u32 cd : {0u, 1u, 0xFFFFu}) {
        SCOPED_TRACE(cd);
        Plant p;
        p.cd_audio = cd;
        // Target and shown differ on purpose: if the loading branch ran by mistake, the shown
        // progress would move off 10.
        p.target = 50;
        p.shown = 10;
        plant(p);
        vblank();
        EXPECT_EQ(calls_to(kCdAudio).size(), cd != 0 ? 1u : 0u);
        EXPECT_EQ(calls.size(), calls_to(kCdAudio).size()) << "nothing drawn, no flip";
        EXPECT_EQ(ram32(kShown), 10u);
        EXPECT_EQ(ram8(kClear0), 0u);
        EXPECT_EQ(ram32(kTally), 42u);
    }
    every_block_end("counting with CD audio", [&] {
        Plant p;
        p.cd_audio = 1;
        plant(p);
    }, [&] { vblank(); }, [&] { return state(); });
}

TEST_F(VblankCallback, LoadingScreenQuads) {
    struct Case {
        const char* what;
        u32 shown, target, clock, width, height;
        u32 want_shown, bar, grey, cx;
    };
    // The shown progress moves one step toward a higher target, and the bar is shown * 128 / 100
    // rounded down: 60 gives 76. The grey is four times the clock after its increment, kept to
    // eight bits: clock 5 gives 6 * 4 = 24, and 0x3F gives 256, which wraps to 0. The centre is
    // width / 2 truncated toward zero, so -3 gives -1; a plain arithmetic shift would give -2.
    const Case cases[] = {
        {"progress 49 toward 50 gives a 64-pixel bar", 49, 50, 5, 320, 240, 50, 64, 24, 160},
        {"progress 2 at its target gives 2", 2, 2, 5, 320, 240, 2, 2, 24, 160},
        {"100 % fills the backing", 99, 100, 5, 320, 240, 100, 128, 24, 160},
        {"shown above the target stays", 60, 50, 5, 320, 240, 60, 76, 24, 160},
        {"frame grey at the top of its ramp", 10, 10, 0x3E, 320, 240, 10, 12, 252, 160},
        {"frame grey wraps from 252 to 0", 10, 10, 0x3F, 320, 240, 10, 12, 0, 160},
        {"odd width 321 gives cx 160", 10, 10, 5, 321, 240, 10, 12, 24, 160},
        {"negative width -3 gives cx -1", 10, 10, 5, 0xFFFD, 200, 10, 12, 24, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant p;
        p.loading = 1;
        p.shown = c.shown;
        p.target = c.target;
        p.clock = c.clock;
        p.width = c.width;
        p.height = c.height;
        plant(p);
        vblank();
        EXPECT_EQ(ram32(kShown), c.want_shown);
        EXPECT_EQ(ram8(kClear0), 1u);
        EXPECT_EQ(ram8(kClear1), 1u);
        EXPECT_EQ(half(kSpriteScale), 256u);
        EXPECT_EQ(half(kProjection), 256u);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].callee, kSetProjection);
        EXPECT_EQ(calls[0].a[0], 256u);
        EXPECT_EQ(calls[1].callee, kFlip);
        EXPECT_EQ(calls.size(), 14u) << "projection, flip, four quads of three calls";
        // Width and height are signed halfwords in the guest, so 0xFFFD has to be widened to -3
        // before the comparison.
        const u32 w = (u32)(s32)(s16)c.width, h = (u32)(s32)(s16)c.height, cx = c.cx, g = c.grey;
        // From back to front: the full-screen backing at depth 20, the frame at 4, its black
        // inside at 3 and the bar at 2. The frame is 130 by 10 around an inside of 128 by 8, so a
        // full bar fills the inside exactly. The three small quads are placed from the bottom
        // edge, the frame at 240 - 22 = 218.
        const std::vector<std::vector<u32>> want = {
            {0, 0, w, h, 0, 0, 255, 255, 1, 0, 0x00303030u, 0x2C, 20},
            {cx - 64, h - 22, 130, 10, 168, 136, 0, 48, 6, 1, g | g << 8 | g << 16, 0x2C, 4},
            {cx - 63, h - 21, 128, 8, 168, 136, 0, 48, 6, 1, 0, 0x2C, 3},
            {cx - 63, h - 21, c.bar, 8, 168, 136, 0, 48, 6, 1, 0x0020FF20u, 0x2C, 2},
        };
        EXPECT_EQ(quads(), want);
        EXPECT_EQ(calls_to(kLinkGrey).size(), 1u) << "the frame alone takes a grey level";
        EXPECT_EQ(calls_to(kLinkGrey)[0].a[2], c.grey);
    }
    // Loading and CD audio are both on, so the block ends of both branches are visited in one
    // pass.
    every_block_end("loading screen", [&] {
        Plant p;
        p.loading = 1;
        p.shown = 49;
        p.target = 50;
        p.cd_audio = 1;
        plant(p);
    }, [&] { vblank(); }, [&] { return state(); });
}

}  // namespace
}  // namespace game_test
