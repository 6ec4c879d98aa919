// The error text screen and the full-screen still image on the harness: the
// calls in order with their arguments, the image rectangles, the busy flag,
// the block kept or released, and a still-image read that answers -1.
#include "cd_audio_tex/image_fixture.h"

namespace game_test {
namespace {

// Runs the error text screen and the still-image routine at their guest addresses with the
// functions they call replaced by small stubs, then reads the recorded calls to check order and
// arguments. A stub works through the guest registers: gpr[4] holds the first argument and gpr[2]
// takes the result. The stubs must be in place before call_at. Each test ends by handing
// every_block_end a setup, a run and a string of the resulting state.
constexpr u32 kErrScreen = 0x80015778u, kStill = 0x80016778u, kFormat = 0x8007A6D8u;
constexpr u32 kDisplayFn = 0x8002AB8Cu, kFrameResetFn = 0x80011FB4u, kDisplayInitFn = 0x80012EB4u,
              kVramClearFn = 0x80011F04u, kFontLoadFn = 0x80029E68u, kWinOpenFn = 0x80029F08u,
              kWinSelectFn = 0x80029E28u, kPrintFn = 0x8002A4E0u, kWinDrawFn = 0x8002A1C4u, kResetFn = 0x8002A8A8u,
              kPresentFn = 0x8001206Cu, kClearFn = 0x80011E68u;

using Screens = ImageMachine;

std::vector<u32> callees(const std::vector<GuestCall>& calls) {
    std::vector<u32> out;
    for (const GuestCall& c : calls) out.push_back(c.callee);
    return out;
}

TEST_F(Screens, ErrorTextScreenCalls) {
    for (u32 fn : {kVsyncFn, kDisplayFn, kFrameResetFn, kDisplayInitFn, kVramClearFn, kFontLoadFn, kWinSelectFn,
                   kPrintFn, kWinDrawFn})
        play(fn, [this](GameMachine&) { ctx.gpr[2] = 0; });
    // 3 differs from the 0 the other stubs answer, so finding 3 in the select call's first
    // argument shows that the open's result was passed on.
    play(kWinOpenFn, [this](GameMachine&) { ctx.gpr[2] = 3; });
    // The first three arguments change nothing; a3 goes to the print as it is.
    for (const std::vector<u32>& args : {std::vector<u32>{0, 0, 0, 0x801A0000u}, std::vector<u32>{0xF0, 0xF0, 7, 0x1234}}) {
        calls.clear();
        call_at(kErrScreen, args);
        EXPECT_EQ(callees(calls), (std::vector<u32>{kVsyncFn, kDisplayFn, kFrameResetFn, kDisplayInitFn, kVsyncFn,
                                                   kDisplayFn, kVramClearFn, kFontLoadFn, kWinOpenFn, kWinSelectFn,
                                                   kPrintFn, kWinDrawFn, kVsyncFn}));
        // Stops here on a wrong count, because the checks below index up to calls[12].
        ASSERT_EQ(calls.size(), 13u);
        EXPECT_EQ(calls[0].a[0], 0u);
        EXPECT_EQ(calls[1].a[0], 0u) << "display off";
        EXPECT_EQ(calls[4].a[0], 0u);
        EXPECT_EQ(calls[5].a[0], 1u) << "display on";
        EXPECT_EQ(std::vector<u32>(calls[6].a, calls[6].a + 3), (std::vector<u32>{0, 0, 0})) << "black";
        EXPECT_EQ(std::vector<u32>(calls[7].a, calls[7].a + 2), (std::vector<u32>{0x3C0, 0}));
        EXPECT_EQ(std::vector<u32>(calls[8].a, calls[8].a + 4), (std::vector<u32>{0, 0x78, 0x140, 0x118}));
        // In the MIPS calling convention the first four arguments travel in registers, so stack[0]
        // and stack[1] are the fifth and sixth.
        EXPECT_EQ(calls[8].stack[0], 1u) << "background";
        EXPECT_EQ(calls[8].stack[1], 0x200u) << "capacity";
        EXPECT_EQ(calls[9].a[0], 3u) << "the window opened";
        EXPECT_EQ(calls[10].a[0], kFormat);
        EXPECT_EQ(calls[10].a[1], args[3]);
        EXPECT_EQ(calls[11].a[0], 0xFFFFFFFFu) << "the current window";
        EXPECT_EQ(calls[12].a[0], 70u);
        EXPECT_EQ(ctx.gpr[16], 0u) << "s0 kept";
    }
    EXPECT_EQ(text_at(kFormat).find("%s") != std::string::npos, true) << "the stand-in format names the file";
    // s0 starts at 0x55 and goes into the string next to the stack pointer, so a run that returned
    // without restoring it would not show 85 there.
    every_block_end(
        "error text screen", [&] { calls.clear(); ctx.gpr[16] = 0x55; },
        [&] { call_at(kErrScreen, {0, 0, 0, 0x801A0000u}); },
        [&] {
            std::string s;
            for (const GuestCall& c : calls) s += std::to_string(c.callee) + ":" + std::to_string(c.a[0]) + "," +
                                                  std::to_string(c.a[1]) + ";";
            return s + std::to_string(ctx.gpr[16]) + "," + std::to_string(ctx.gpr[29]);
        });
}

class StillImage : public ImageMachine {
protected:
    std::vector<u32> frees;
    // Sets the common stubs but not kLoadFn, which a case that reads by name plays for itself
    // after this call. frees belongs to this class, so it is emptied here beside fresh().
    void prepare(u32 data) {
        fresh();
        frees.clear();
        for (u32 fn : {kVsyncFn, kResetFn, kFrameResetFn, kPresentFn, kClearFn, kDisplayFn, kTimStartFn})
            play(fn, [this](GameMachine&) { ctx.gpr[2] = 0; });
        // The TIM reader's record: the image's pixels 0x20 bytes into the data.
        play(kTimNextFn, [this, data](GameMachine&) {
            // The first argument points at the record to fill. The two addresses differ,
            // 0x80150014 and 0x80150020 for data at 0x80150000, so the uploads show that the word
            // at offset 16 is the one used for the pixels.
            const u32 r = ctx.gpr[4];
            poke32(r + 0, 2);
            poke32(r + 4, 0);
            poke32(r + 8, 0);
            poke32(r + 12, data + 0x14);
            poke32(r + 16, data + 0x20);
            ctx.gpr[2] = r;
        });
        play(kFreeFn, [this](GameMachine&) { frees.push_back(ctx.gpr[4]); });
    }
};

TEST_F(StillImage, CallsAndCopies) {
    constexpr u32 kTim = 0x80150000u, kName = 0x8008B9E8u;
    for (bool by_name : {false, true}) {
        prepare(kTim);
        if (by_name) play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = kTim; });
        call_at(kStill, {kName, by_name ? 0u : kTim});
        // The order when the caller supplies the data. By name, the load goes in front and the
        // free at the back, after the last kSyncFn, so the buffer is still held while both image
        // copies are made.
        std::vector<u32> want = {kResetFn, kFrameResetFn, kTimStartFn, kTimNextFn, kVsyncFn, kPresentFn,
                                 kVsyncFn, kClearFn,      kVsyncFn,    kDisplayFn, kVsyncFn, kSyncFn,
                                 kImageFn, kSyncFn,       kImageFn,    kSyncFn};
        if (by_name) {
            want.insert(want.begin(), kLoadFn);
            want.push_back(kFreeFn);
        }
        EXPECT_EQ(callees(calls), want) << by_name;
        const size_t base = by_name ? 1 : 0;
        EXPECT_EQ(calls[base].a[0], 3u) << "reset mode 3";
        EXPECT_EQ(calls[base + 2].a[0], kTim);
        EXPECT_EQ(calls[base + 9].a[0], 1u) << "display on";
        for (size_t i : {base + 4, base + 6, base + 8, base + 10}) EXPECT_EQ(calls[i].a[0], 0u);
        ASSERT_EQ(uploads.size(), 2u);
        for (u32 k = 0; k < 2; ++k) {
            EXPECT_EQ(uploads[k].x, 0u);
            // The same pixels go out twice, at rows 0 and 256; with a height of 240, rows 240 to
            // 255 lie between the two copies.
            EXPECT_EQ(uploads[k].y, 256u * k);
            EXPECT_EQ(uploads[k].w, 368u);
            EXPECT_EQ(uploads[k].h, 240u);
            EXPECT_EQ(uploads[k].data, kTim + 0x20);
        }
        EXPECT_EQ(busy_seen, (std::vector<u32>{1, 1, 1})) << "busy at the three synchronisations";
        EXPECT_EQ(ram16(kBusy), 0u);
        EXPECT_EQ(frees, by_name ? std::vector<u32>{kTim} : std::vector<u32>{}) << "a caller's buffer is kept";
        if (by_name) {
            EXPECT_EQ(std::vector<u32>(calls[0].a, calls[0].a + 4), (std::vector<u32>{kName, 0, 0, 0}));
        }
    }
    // A read that answers -1: nothing shown.
    prepare(kTim);
    play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0xFFFFFFFFu; });
    // Starting from 0, a 0 afterwards shows that the early return did not leave the flag raised.
    poke16(kBusy, 0);
    call_at(kStill, {kName, 0});
    EXPECT_EQ(callees(calls), (std::vector<u32>{kLoadFn}));
    EXPECT_EQ(ram16(kBusy), 0u);

    // This run takes the by-name path, the one that also passes through the load and the free.
    every_block_end(
        "still image", [&] { prepare(kTim); play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0x80150000u; }); },
        [&] { call_at(kStill, {kName, 0}); },
        [&] {
            std::string s;
            for (const GuestCall& c : calls) s += std::to_string(c.callee) + ",";
            for (const Upload& u : uploads) s += std::to_string(u.y) + "/" + std::to_string(u.data) + ";";
            for (u32 f : frees) s += std::to_string(f);
            return s + std::to_string(ram16(kBusy)) + "," + std::to_string(ctx.gpr[29]) + "," + std::to_string(ctx.gpr[17]);
        });
}

}  // namespace
}  // namespace game_test
