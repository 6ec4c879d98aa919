// The boot shell run whole on the BIOS test machine: its entry as the launch
// enters it, the start-up and display set-up, the frame loop's drawing frame
// by frame (the GP0 words each frame sends), the outline's schedule, the
// given-up presentation without a disc, the closing sequence and the return.
// The shell image is copied from the built image to RAM as the launch copies
// it; the drive holds no disc.
#include <gtest/gtest.h>

#include <algorithm>

#include "bios/shell/intro_machine.h"
#include "devices/cdrom/cdrom.h"
#include "devices/spu/spu.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/cpu_state.h"

namespace bios_test {
namespace {

constexpr u32 kEntry = 0x80030000u, kMain = 0x80030064u;
constexpr u32 kFrameRate = 0x80044DD8u, kFrameStep = 0x80044DD4u, kFrameCounter = 0x80044DE0u,
              kSettled = 0x80044DDCu, kClosingRequested = 0x80044DB0u, kClosingCounter = 0x80044DACu,
              kGivenUpShown = 0x80044DA8u, kOutcomeSeen = 0x80044DA4u, kShade = 0x80044DC8u, kLit = 0x80044DCCu,
              kBackground = 0x80044DD0u, kAccel = 0x80044DBCu, kOutlineCount = 0x80044DE8u,
              kMusicPosition = 0x80043D80u, kParity = 0x80044D98u;
constexpr u32 kRegion = 0x7FF52u;

class ShellIntro : public ShellMachine {
protected:
    void SetUp() override {
        intro_gpu_reset();  // no bound of an earlier run may stop the kernel's installation
        ShellMachine::SetUp();
        intro_gpu_reset();
        spu_init();
        cdrom_init(nullptr);
        memory_get_bios_rom_ptr()[kRegion] = 0;
    }
    void TearDown() override {
        memory_get_bios_rom_ptr()[kRegion] = builtin_image()[kRegion];
        intro_gpu_reset();
    }
    // Runs the shell from its entry (as the launch jumps to it) until the
    // given number of VBlanks has passed.
    void run_frames(u32 vblanks, u32 entry = kEntry) {
        g_stop_vblanks = vblanks;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[16] = 0xBF800000u;
        call(entry);
    }
    std::vector<u32> gp1() const {
        std::vector<u32> out;
        for (const GpuWord& w : g_gpu_words)
            if (w.port == 1) out.push_back(w.value);
        return out;
    }
    static u32 rgb(u32 word) { return word & 0xFFFFFFu; }
};

TEST_F(ShellIntro, TheEntryRaisesTheExpansionDelayAndClearsTheZeroData) {
    const struct {
        u32 before, after;
    } cases[] = {{0x00013243u, 0x00083243u}, {0x00090000u, 0x00090000u}, {0x00080000u, 0x00080000u},
                 {0xFFFF0000u, 0x00080000u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        load_shell();
        psx_write_word(0x1F80101Cu, c.before);
        for (u32 a = 0x80043D44u; a < 0x80045088u; a += 4) poke32(a, 0xEEEEEEEEu);
        poke32(0x80045088u, 0x12345678u);
        g_stop_at = kMain;  // the run ends where the main would begin
        run_frames(0);
        g_stop_at = 0;
        EXPECT_EQ(psx_read_word(0x1F80101Cu), c.after);
        u32 nonzero = 0;
        for (u32 a = 0x80043D44u; a < 0x80045088u; a += 4) nonzero += ram32(a) != 0;
        EXPECT_EQ(nonzero, 0u);
        EXPECT_EQ(ram32(0x80045084u), 0u);
        EXPECT_EQ(ram32(0x80045088u), 0x12345678u);
        EXPECT_EQ(ctx.gpr[4], 1u);
        EXPECT_EQ(ctx.gpr[5], 0x80033B5Cu);
    }
}

struct StartUpCase {
    u8 region;
    u32 rate, step, mode;
};

class ShellStartUp : public ShellIntro, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(ShellStartUp, SetsTheRateAndTheDisplay) {
    const StartUpCase& c = GetParam();
    memory_get_bios_rom_ptr()[kRegion] = c.region;
    kernel_call(0xC0, 0x12, 0);  // the console, as the boot sets it up before the shell
    g_expansion2.clear();
    run_frames(3);
    EXPECT_EQ(ram32(kFrameRate), c.rate);
    EXPECT_EQ(ram32(kFrameStep), c.step);
    const std::vector<u32> g = gp1();
    ASSERT_GE(g.size(), 6u);
    EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 6),
              (std::vector<u32>{0x00000000u, c.mode, 0x06C60260u, 0x0703FC10u, 0x05000800u, 0x03000000u}));
    EXPECT_EQ(g.size(), 6u);  // nothing more to GP1 while the intro runs
    // Drawing area and offset, each after its ready wait, before the first frame.
    std::vector<u32> first;
    for (const GpuWord& w : g_gpu_words)
        if (w.port == 0 && first.size() < 3) first.push_back(w.value);
    EXPECT_EQ(first, (std::vector<u32>{0xE3000000u, 0xE4077E7Fu, 0xE5000000u}));
    // The start-up message went out through the kernel's printf to the DUART.
    std::string sent;
    for (const ConsoleByte& b : g_expansion2)
        if (b.address == 0x1F802002u) sent.push_back((char)b.value);
    EXPECT_EQ(sent, "Boot shell: intro started\r");
}

INSTANTIATE_TEST_SUITE_P(Regions, ShellStartUp,
                         ::testing::Values(StartUpCase{0, 60, 0x111111u, 0x08000027u},
                                           StartUpCase{'E', 50, 0x147AE1u, 0x0800002Fu},
                                           StartUpCase{'e', 60, 0x111111u, 0x08000027u}));

TEST_F(ShellIntro, EachFrameClearsThenDrawsTheCubeBackToFront) {
    run_frames(130);
    const std::vector<ShellFrame> frames = shell_frames();
    ASSERT_GE(frames.size(), 125u);
    const u32 R = 60;
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        const ShellFrame& f = frames[k];
        if (k > 0) {
            EXPECT_EQ(f.vblank, frames[k - 1].vblank + 1);  // one frame per VBlank
        }
        ASSERT_GE(f.quads.size(), 1u);
        ASSERT_LE(f.quads.size(), 3u);
        if (k < R) {
            // The opening second: face 0 only, in face_lit_colour (weight 256).
            EXPECT_EQ(f.quads.size(), 1u);
        }
    }
    // Every fill is one 640x480 rectangle at (0,0).
    u32 fills = 0;
    for (size_t i = 0; i + 2 < g_gpu_words.size(); ++i)
        if (g_gpu_words[i].port == 0 && g_gpu_words[i].value >> 24 == 0x02) {
            EXPECT_EQ(g_gpu_words[i + 1].value, 0u);
            EXPECT_EQ(g_gpu_words[i + 2].value, 0x01E00280u);
            ++fills;
        }
    EXPECT_EQ(fills, frames.size());
    // The fill is the background colour: black at first, then the opening's
    // fade to its dark blue (0x00, 0x10, 0x38) done in a quarter second.
    EXPECT_EQ(frames[0].fill_colour, 0u);
    EXPECT_EQ(frames[40].fill_colour, 0x381000u);
    EXPECT_EQ(rgb(ram32(kBackground)), 0x381000u);
    // The opening face is lit: the colour the lit colour had in that frame
    // (after the tween pass), so at the end of its fade the lit target.
    EXPECT_EQ(frames[40].quad_colours[0], 0xDADC9Cu);
    // Settled frames draw perspective quads of 1-3 faces, 3 in most frames.
    u32 three = 0;
    for (size_t k = R + 1; k < frames.size(); ++k) three += frames[k].quads.size() == 3;
    EXPECT_GT(three, 0u);
}

TEST_F(ShellIntro, FacesAreDrawnWithRisingWeights) {
    run_frames(200);
    const std::vector<ShellFrame> frames = shell_frames();
    const u32 shade = rgb(ram32(kShade)), lit = rgb(ram32(kLit));
    ASSERT_NE(shade, lit);
    u32 checked = 0;
    for (size_t k = 150; k < frames.size(); ++k) {
        const ShellFrame& f = frames[k];
        for (size_t q = 0; q < f.quad_colours.size(); ++q)
            for (u32 s = 0; s < 24; s += 8) {
                const u32 a = (shade >> s) & 0xFF, b = (lit >> s) & 0xFF, c = (f.quad_colours[q] >> s) & 0xFF;
                EXPECT_GE(c, std::min(a, b)) << k;
                EXPECT_LE(c, std::max(a, b)) << k;
                if (q > 0) {
                    // Farther faces first: each component moves toward lit.
                    const u32 p = (f.quad_colours[q - 1] >> s) & 0xFF;
                    if (b >= a) {
                        EXPECT_GE(c, p) << k;
                    } else {
                        EXPECT_LE(c, p) << k;
                    }
                }
                ++checked;
            }
    }
    EXPECT_GT(checked, 100u);
}

TEST_F(ShellIntro, TheOutlineShowsFortyOneFramesEveryFiveSeconds) {
    run_frames(420);
    const std::vector<ShellFrame> frames = shell_frames();
    ASSERT_GE(frames.size(), 410u);
    const u32 R = 60;
    for (u32 k = 0; k < 410; ++k) {
        const bool shown = (k >= R + 1 && k <= R + 41) || (k >= 6 * R + 1 && k <= 6 * R + 41);
        EXPECT_EQ(frames[k].outline, shown) << k;
        if (shown) {
            EXPECT_GE(frames[k].outline_vertices, 4u) << k;  // the closing vertex included
            EXPECT_LE(frames[k].outline_vertices, 9u) << k;
        }
    }
    // It starts in face_lit_colour and fades into the background colour.
    EXPECT_EQ(frames[R + 1].outline_colour, rgb(ram32(kLit)));
    EXPECT_EQ(frames[R + 41].outline_colour, rgb(ram32(kBackground)));
    // Position request A follows each take.
    EXPECT_EQ(ram32(kOutlineCount), 0u);
}

TEST_F(ShellIntro, TheVSyncWaitsAlternateFields) {
    run_frames(12);
    // Each frame's fill comes one VBlank after the last: the wait ended in
    // the other field each time, and the parity word flipped with it.
    const std::vector<ShellFrame> frames = shell_frames();
    ASSERT_GE(frames.size(), 10u);
    for (size_t k = 1; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k].vblank - frames[k - 1].vblank, 1u);
        EXPECT_NE(frames[k].vblank & 1, frames[k - 1].vblank & 1);
    }
    EXPECT_LE(ram32(kParity), 1u);
}

TEST_F(ShellIntro, WithoutADiscTheCheckGivesUpAndTheIntroRunsOn) {
    run_frames(3600);  // 60 guest seconds
    EXPECT_EQ(ram32(kFrameCounter) + 1 >= 3599u, true);
    EXPECT_EQ(ram32(kGivenUpShown), 1u);
    EXPECT_EQ(ram32(kMusicPosition), 4u);  // the given-up position
    EXPECT_EQ(ram32(kOutcomeSeen), 0u);
    EXPECT_EQ(ram32(kClosingRequested), 0u);
    // Scheme 2's colours: the shade colour heads to (0x3C, 0x12, 0x00).
    EXPECT_EQ(rgb(ram32(kShade)), 0x00123Cu);
    // The given-up item went to the expansion-2 port.
    bool item = false;
    for (size_t i = 0; i + 3 < g_expansion2.size(); ++i)
        if (g_expansion2[i].address == 0x1F802084u && g_expansion2[i].value == 0x2C) item = true;
    EXPECT_TRUE(item);
    const std::vector<ShellFrame> frames = shell_frames();
    ASSERT_GE(frames.size(), 3590u);
    EXPECT_FALSE(frames.back().quads.empty());
}

// The main entered with its state planted (as a running check leaves it).
TEST_F(ShellIntro, TheGivenUpPresentationEndsWhenTheQueryTurnsFalse) {
    // The presentation is on, the drive's check is fresh (not given up).
    poke32(kGivenUpShown, 1);
    set_words(0x80043D3Cu, {0});  // music_sync_flag as request D leaves it
    run_frames(3, kMain);
    EXPECT_EQ(ram32(kGivenUpShown), 0u);
    EXPECT_EQ(ram32(0x80043D3Cu), 1u);  // position request B
    EXPECT_EQ(ram32(0x80043D58u), 2u);  // its jump target
    EXPECT_EQ(rgb(ram32(0x80043C78u)), 0x5B4000u);  // scheme 0 again: the shade heads to (0x00, 0x40, 0x5B)
}

TEST_F(ShellIntro, AClosingRequestedInTheOpeningWaitsForTheSettledFrame) {
    poke32(kClosingRequested, 1);
    run_frames(70, kMain);
    const u32 n = ram32(kFrameCounter), c = ram32(kClosingCounter);
    ASSERT_GT(n, 62u);
    EXPECT_EQ(ram32(kSettled), 1u);
    // The closing began in the first frame after the one that set
    // intro_settled (old counter 60): the two counters differ by 61, give or
    // take the frame the run stopped in.
    EXPECT_GE(n - c, 60u);
    EXPECT_LE(n - c, 62u);
    EXPECT_EQ(ram32(kAccel), 2503u);
}

// The closing sequence and the return, with its state planted as a finished
// check leaves it: closing_requested and intro_settled set. Syscall 2 at the
// end only when syscall 1 found interrupts off.
class ShellClosing : public ShellIntro, public ::testing::WithParamInterface<u32> {};

TEST_P(ShellClosing, EndsTheShellAfterFourSeconds) {
    const u32 interrupts_on = GetParam();
    poke32(kClosingRequested, 1);
    poke32(kSettled, 1);
    ctx.cop0[PSX_COP0_SR] = (ctx.cop0[PSX_COP0_SR] & ~1u) | interrupts_on;
    for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x1000u * r;
    ctx.gpr[30] = 0x1E1E1E1Eu;
    ctx.gpr[29] = 0x801FFF00u;
    g_stop_vblanks = 1000;
    call(kMain);
    EXPECT_LT(g_vblanks, 1000u) << "the shell returned";
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x1000u * r);
    EXPECT_EQ(ctx.gpr[30], 0x1E1E1E1Eu);
    EXPECT_EQ(ram32(kClosingCounter), 241u);  // 4R + 1 frames
    EXPECT_EQ(shell_frames().size(), 240u);    // the last closing frame draws nothing
    EXPECT_EQ(ram32(kAccel), 2503u);
    EXPECT_EQ(ram32(kAccel + 4), 2503u);
    EXPECT_EQ(ram32(kAccel + 8), 2503u);
    EXPECT_EQ(ram32(0x80043D3Cu), 0u);  // request C at closing frame R cleared music_sync_flag
    EXPECT_EQ(rgb(ram32(kBackground)), 0u);  // scheme 4: towards black
    EXPECT_EQ(ram32(0x80043D1Cu), 0u);       // scheme 3 shrank cube_scale to 0
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 1u, interrupts_on ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Interrupts, ShellClosing, ::testing::Values(0u, 1u));

}  // namespace
}  // namespace bios_test
