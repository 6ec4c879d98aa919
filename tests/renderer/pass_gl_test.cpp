// Render passes on the real machine (RAM, GPU with the OpenGL backend on
// llvmpipe, DMA and devices): a pass that draws and stores and leaves the
// machine as it was, its picture kept; the refusals; the sandbox's aborts,
// watchdog and store classes; the VRAM journal; faults disabling passes;
// the GL side's begin refusals, local views and stereo pairs with their dumps;
// frame blending's match of the generation slots at a new guest flip, their
// promotion at the source interval, the stale and unmatched drops, the reset
// and the generation dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <zlib.h>

#include "gl_fixture.h"
#include "gpu/gpu_snapshot.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "platform/executable.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/blend_neighbours.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/pass_plan.h"
#include "renderer/passes/pass_plugin.h"
#include "renderer/passes/render_pass.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/passes/vr_hooks.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "renderer/vram/vram_track.h"
#include "host/menus/frontend_settings.h"
#include "host/present/window_cadence.h"
#include "overlay/overlay_loader.h"
#include "tests/host/savestate/device_set.h"
#include "tests/common/process_folder.h"

namespace fs = std::filesystem;

namespace {

// Calls the plug-in entry points for passes, stereo pairs and local views and compares guest
// memory, VRAM and counters before and after. The base fixture builds machine and renderer anew
// for each test; callbacks draw or store in the middle of a pass, and the helpers read the result
// back from GL. The blending fixture adds a clock under the test's control and follows a slot from
// the pass that opens it, through the flip that matches it, to the source interval that promotes
// it. Tests set and read the engine's own globals, so TearDown has to reset them.
constexpr uint16_t kRed = 0x001F, kBlue = 0x7C00;

// Returns a copy taken at the call. A copy kept in a variable does not follow later passes, so
// tests call this again after each step they check.
render_pass::RenderPassStats stats() {
    render_pass::RenderPassStats s{};
    render_pass_get_stats(&s);
    return s;
}

// Reads the 16-bit words themselves through an integer format, with no conversion to colour, so
// the mask bit is part of a comparison.
std::vector<uint16_t> raw_words(int x, int y, int w, int h) {
    std::vector<uint16_t> out((size_t)w * h);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_raw_fbo);
    // Rows are packed without padding. With GL's default alignment of 4, a row of 3 words (6
    // bytes) would take 8 bytes and the read would run past the vector.
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(x, y, w, h, GL_RED_INTEGER, GL_UNSIGNED_SHORT, out.data());
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

// Reads a texture by attaching it to a framebuffer made for the call. It leaves framebuffer 0
// bound, so a caller that needs another one has to bind it again.
std::vector<uint16_t> texture_words(GLuint tex, int w, int h) {
    GLuint fbo = 0;
    g_gl.GenFramebuffers(1, &fbo);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.DeleteFramebuffers(1, &fbo);
    std::vector<uint16_t> words((size_t)w * h);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Packs 8-bit channels into a 15-bit word with red lowest: red 248 gives 248 >> 3 = 31 =
        // 0x001F, and blue 248 gives 31 << 10 = 0x7C00. Alpha is dropped, so bit 15 is 0 and the
        // result compares directly with kRed and kBlue.
        words[i] = (uint16_t)((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
    }
    return words;
}

// Hands out an empty folder: leftovers under the same name go first, since some tests count the
// files they find. The process id keeps parallel test processes apart.
std::string test_dir(const char* name) {
    const fs::path d = fs::temp_directory_path() / ("zendrel_passes_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string();
}

class GlPass : public testing::Test {
protected:
    // Set once before the suite's first pass, and for the derived fixtures too, which inherit it.
    // The tests that count verifications and mismatches depend on it.
    static void SetUpTestSuite() { setenv("PSX_RENDER_PASS_VERIFY", "1", 1); }
    // Brings up the window, guest memory, the devices and then the renderer, which gets the GPU's
    // own VRAM array. A fatal check here returns from this method alone; after SetUp googletest
    // skips the test body, but a test that calls start itself carries on.
    void start(int scale) {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        memory_init(ZENDREL_OPENBIOS_IMAGE);
        cpu = CPUState{};
        savestate_devices_init(cpu);
        gpu_write_gp1(0x08000001);
        GL_BACKEND.init(gpu_get_vram_ptr());
        ASSERT_EQ(gl_test::init_at(scale, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        gr_set_backend(1);
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.set_draw_offset(0, 0);
        GL_BACKEND.set_mask_bits(0, 0);
        // Frame blending follows the guest's flips and holds two captures.
        s_interp_enabled = 1;
        s_interp_source = 1;
        s_interp_source_hz = 30;
        s_interp_valid = 2;
        s_interp_source_path = 0;
        // The capture size is in surface pixels: 64 guest pixels at scale 4 are 256.
        s_interp_w = 64 * scale;
        s_interp_h = 64 * scale;
        // Faults add up over a session and eight of them disable passes, so a test has to begin
        // with a new session.
        render_pass_reset_session();
    }
    void SetUp() override { start(1); }
    // Blending and the session are ended while the GL renderer still runs; the renderer goes after
    // them and the backend selection last. The dual flag is cleared here because the local-view
    // test leaves it on.
    void TearDown() override {
        s_interp_enabled = 0;
        s_cpu_auth_dual = false;
        render_pass_reset_session();
        gl_renderer_shutdown();
        gr_set_backend(0);
    }
    // One pass of a fresh plan (each opens a generation of its own).
    int pass(PSXModPassCallback cb, void* user = nullptr, uint32_t phase = 32768) {
        // The first field is the size of the request, then the phase in 65536ths of the source
        // interval and the rectangle x, y, width, height. The default phase 32768 is the middle of
        // the interval.
        const PSXModRenderPassRequest r{16, phase, 0, 0, 64, 64};
        // Does by hand what a successful plan does, which is to mark that the next pass opens a
        // generation. That lets tests run a pass without a schedule.
        render_pass::s_open_generation = 1;
        return psx_mod_render_pass(&cpu, &r, cb, user);
    }
    CPUState cpu{};
};

// Carries results out of a callback through its user pointer, as a lambda converted to a plain
// function pointer cannot capture. The 99 is no status these tests expect, so a callback that
// never ran is noticed.
struct Seen {
    uint32_t status = 99;
    int reached = 0;
    uint32_t madr = 0;
};

TEST_F(GlPass, PassDrawsAndStoresYetLeavesTheMachineAsItWasAndKeepsItsPicture) {
    psx_write_word(0x80001000u, 0x11223344u);
    const std::vector<uint16_t> surface_before = gl_test::read_surface_words(0, 0, 64, 64);
    // Taken after the store above, so that this store is not part of the comparison.
    const uint64_t cycle = psx_cycle_count, stores = g_guest_store_count;
    Seen seen;
    ASSERT_EQ(pass(
                  [](CPUState*, void* user, uint32_t phase) {
                      Seen* s = static_cast<Seen*>(user);
                      s->status = psx_mod_render_pass_status();
                      GL_BACKEND.fill_rect(8, 8, 16, 16, kRed);
                      psx_write_word(0x80001000u, 0xDEADBEEFu);
                      // Passing depends on the phase too: with another value the callback would
                      // return 0 and the pass would not give 1.
                      return phase == 32768 ? 1 : 0;
                  },
                  &seen),
              1);
    EXPECT_EQ(seen.status, 6u) << "busy inside the callback";
    EXPECT_EQ(psx_read_word(0x80001000u), 0x11223344u);
    EXPECT_EQ(psx_cycle_count, cycle);
    EXPECT_EQ(g_guest_store_count, stores);
    // Compared inside EXPECT_TRUE, so a failure does not print thousands of words.
    EXPECT_TRUE(gl_test::read_surface_words(0, 0, 64, 64) == surface_before);
    const render_pass::RenderPassStats s = stats();
    EXPECT_EQ(s.verifications, 1u);
    EXPECT_EQ(s.verify_mismatches, 0u) << "state hash and VRAM equal before and after";
    EXPECT_EQ(s.committed, 1u);
    // The picture: base image and the pass's image at its phase.
    const PassGeneration& g = s_pgen[s_pgen_write];
    ASSERT_EQ(g.count, 2u);
    EXPECT_EQ(g.phases[0], 0u);
    EXPECT_EQ(g.phases[1], 32768u);
    const std::vector<uint16_t> image = texture_words(s_pgen_tex[s_pgen_write][1], 64, 64);
    // Row 10, column 10 lies inside the filled square, which covers 8 to 23 in both directions.
    // The base image below is checked at the same point and must not have the red.
    EXPECT_EQ(image[(size_t)10 * 64 + 10], kRed);
    EXPECT_NE(texture_words(s_pgen_tex[s_pgen_write][0], 64, 64)[(size_t)10 * 64 + 10], kRed);
    // Kept beside the test for a person to look at.
    const fs::path keep = test_folders::process_folder(fs::current_path().string(), "passes");
    gl_test::write_words_png((keep / "pass_picture.png").string(), image, 64, 64);
    // The pixels alone are 64 * 64 * 3 = 12288 bytes, so this holds while the PNG writer stores
    // them without shrinking them.
    EXPECT_GT(fs::file_size(keep / "pass_picture.png"), 64u * 64u * 3u);
}

TEST_F(GlPass, RefusedRequestsAreCountedWithTheirReason) {
    auto cb = [](CPUState*, void*, uint32_t) { return 1; };
    // One fault per row: a size of 12, a width of 0, phase 0 and phase 65536. The two phases are
    // the interval's ends, which are the captured frames themselves, so a pass has to lie strictly
    // between them.
    const PSXModRenderPassRequest bad[] = {
        {12, 100, 0, 0, 64, 64}, {16, 100, 0, 0, 0, 64}, {16, 0, 0, 0, 64, 64}, {16, 65536, 0, 0, 64, 64}};
    for (const PSXModRenderPassRequest& r : bad) {
        EXPECT_EQ(psx_mod_render_pass(&cpu, &r, cb, nullptr), 0);
        EXPECT_STREQ(stats().last_refusal.reason, "arguments");
        EXPECT_EQ(stats().last_refusal.status, 0u) << "the status is still stored";
        EXPECT_EQ(stats().last_refusal.request_size, r.struct_size);
    }
    EXPECT_EQ(stats().argument_refusals, 4u);
    // Local views need netplay, which never runs here.
    EXPECT_EQ(psx_mod_render_local_view_status(), 4u);
    // Phase 0, refused for a render pass above, is not what stops this request: the reason
    // reported is the status.
    const PSXModRenderPassRequest lv{16, 0, 0, 0, 64, 64};
    EXPECT_EQ(psx_mod_render_local_view(&cpu, &lv, cb, nullptr), 0);
    EXPECT_STREQ(stats().last_refusal.reason, "status");
    EXPECT_EQ(stats().last_refusal.status, 4u);
    // Frame blending off: the GL side is not ready.
    s_interp_enabled = 0;
    EXPECT_EQ(psx_mod_render_pass_status(), 1u);
    EXPECT_EQ(pass(cb), 0);
    // The two are the local view and the pass just above. Asking for the status does not count as
    // a refusal.
    EXPECT_EQ(stats().status_refusals, 2u);
    s_interp_enabled = 1;
    // The forced refusal gives status 2, apart from the 1 for blending that is off, so a plug-in
    // can tell the two cases apart.
    gl_renderer_pass_force_refuse(1);
    EXPECT_EQ(psx_mod_render_pass_status(), 2u);
    gl_renderer_pass_force_refuse(0);
    EXPECT_EQ(psx_mod_render_pass_status(), 0u);
}

TEST_F(GlPass, DeviceReadAbortsAtOnceAndTheWatchdogStopsAnEndlessLoop) {
    Seen seen;
    testing::internal::CaptureStderr();
    EXPECT_EQ(pass(
                  [](CPUState*, void* user, uint32_t) {
                      // Control leaves the callback from inside this read, so the line after it
                      // must not run and reached stays 0.
                      psx_read_byte(0x1F801800u);  // CD-ROM status
                      static_cast<Seen*>(user)->reached = 1;
                      return 1;
                  },
                  &seen),
              0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.reached, 0) << "the guest never sees the read";
    render_pass::RenderPassStats s = stats();
    EXPECT_EQ(s.refused_device_reads, 1u);
    EXPECT_EQ(s.last_device_read, 0x1F801800u);
    EXPECT_EQ(s.last_device_read_size, 1u);
    EXPECT_EQ(s.faults, 1u);
    EXPECT_NE(log.find("render pass device read=0x1F801800"), std::string::npos) << log;
    EXPECT_NE(log.find("rolled back (read from an uncheckpointed device"), std::string::npos) << log;
    // An aborted pass must clear both flags as a finished one does, or the guest code that follows
    // would still run as part of a pass with its time standing still.
    EXPECT_EQ(g_psx_render_pass_active, 0);
    EXPECT_EQ(g_psx_guest_time_frozen, 0);

    const uint64_t cycle = psx_cycle_count;
    testing::internal::CaptureStderr();
    EXPECT_EQ(pass([](CPUState*, void*, uint32_t) {
                  // The loop has no exit of its own. It ends because the watchdog takes control
                  // away inside psx_advance_cycles.
                  for (;;) psx_advance_cycles(1000);
                  return 1;
              }),
              0);
    const std::string wlog = testing::internal::GetCapturedStderr();
    s = stats();
    EXPECT_EQ(s.watchdog_overruns, 1u);
    EXPECT_GT(s.last_span_cycles, 8000000u);
    // The limit is 8000000 cycles, and the overrun has to be noticed less than 65536 cycles later.
    // The watchdog may therefore look at intervals instead of at each advance.
    EXPECT_LT(s.last_span_cycles, 8000000u + 0x10000u);
    EXPECT_EQ(psx_cycle_count, cycle) << "guest time is back where it was";
    EXPECT_NE(wlog.find("rolled back (guest-cycle watchdog"), std::string::npos) << wlog;
    EXPECT_EQ(psx_mod_render_pass_status(), 0u) << "two faults do not disable passes";
}

TEST_F(GlPass, StoresToDevicesAreDroppedByClassOrForwarded) {
    // The value before the pass, to show at the end that the forwarded store was undone.
    const uint32_t madr = psx_read_word(0x1F8010A0u);
    Seen seen;
    ASSERT_EQ(pass(
                  [](CPUState*, void* user, uint32_t) {
                      psx_write_half(0x1F801C00u, 0x1234);       // SPU
                      psx_write_half(0x1F801810u, 0x1);          // GP0, 16 bits
                      psx_write_word(0x1F801814u, 0x01000000u);  // GP1 command 0x01
                      psx_write_word(0x1F8010A0u, 0x00123450u);  // DMA channel 2
                      // Read back while the pass still runs; after it, the restored value would
                      // hide whether the store had reached the DMA register.
                      static_cast<Seen*>(user)->madr = psx_read_word(0x1F8010A0u);
                      return 1;
                  },
                  &seen),
              1);
    const render_pass::RenderPassStats s = stats();
    // The SPU store lands in class 0, and the two GPU stores, GP0 and GP1, both in class 4. The
    // DMA store is forwarded and so appears in no class.
    EXPECT_EQ(s.dropped[0], 1u);
    EXPECT_EQ(s.dropped[4], 2u);
    EXPECT_EQ(s.dropped[1] + s.dropped[2] + s.dropped[3] + s.dropped[5], 0u);
    EXPECT_EQ(seen.madr, 0x00123450u) << "forwarded to DMA during the pass";
    EXPECT_EQ(psx_read_word(0x1F8010A0u), madr) << "and put back by the restore";
    EXPECT_EQ(s.verify_mismatches, 0u);
}

TEST_F(GlPass, WritesOutsideThePassAreJournaledAndUndone) {
    const std::vector<uint16_t> outside = gl_test::read_surface_words(500, 300, 8, 8);
    // The CPU-side copy of VRAM is checked as well as the GL surface. A row has 1024 words, so
    // (500, 300) is word 300 * 1024 + 500.
    const uint16_t cpu_before = gpu_get_vram_ptr()[300 * 1024 + 500];
    // The counter is not reset between passes, so the checks below work with differences.
    const uint64_t journaled = gl_renderer_pass_journaled();
    ASSERT_EQ(pass([](CPUState*, void*, uint32_t) {
                  GL_BACKEND.fill_rect(500, 300, 8, 8, kBlue);
                  return 1;
              }),
              1);
    EXPECT_EQ(gl_renderer_pass_journaled(), journaled + 1);
    EXPECT_TRUE(gl_test::read_surface_words(500, 300, 8, 8) == outside);
    EXPECT_EQ(gpu_get_vram_ptr()[300 * 1024 + 500], cpu_before);
    // 63 entries, then the 64th saves all of VRAM; later writes lie inside it.
    const std::vector<uint16_t> whole = gl_test::read_surface_words(0, 0, 1024, 512);
    ASSERT_EQ(pass([](CPUState*, void*, uint32_t) {
                  // 66 squares in rows of 32, at y 200, 216 and 232. They are 8 wide and 16 apart,
                  // so none covers another, and they lie outside the pass rectangle, so each would
                  // need an entry of its own.
                  for (int i = 0; i < 66; ++i) GL_BACKEND.fill_rect(100 + (i % 32) * 16, 200 + (i / 32) * 16, 8, 8, kBlue);
                  return 1;
              }),
              1);
    // 1 entry from the first pass and 64 from this one. Squares 65 and 66 add nothing, because the
    // 64th entry already holds the whole of VRAM.
    EXPECT_EQ(gl_renderer_pass_journaled(), journaled + 65);
    EXPECT_EQ(gl_renderer_pass_leaks(), 0u);
    EXPECT_TRUE(gl_test::read_surface_words(0, 0, 1024, 512) == whole);
    EXPECT_EQ(stats().verify_mismatches, 0u);
}

TEST_F(GlPass, EightFaultsDisablePassesUntilTheSessionIsReset) {
    auto reads = [](CPUState*, void*, uint32_t) {
        psx_read_half(0x1F801C00u);
        return 1;
    };
    testing::internal::CaptureStderr();
    // The eighth fault is the one that disables passes; the watchdog test shows that two do not.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pass(reads), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("render passes disabled for this session after 8 faults"), std::string::npos) << log;
    EXPECT_EQ(psx_mod_render_pass_status(), 3u);
    // A callback without a fault is refused as well, so the block covers the session and not the
    // callback that caused it.
    EXPECT_EQ(pass([](CPUState*, void*, uint32_t) { return 1; }), 0);
    render_pass_reset_session();
    EXPECT_EQ(psx_mod_render_pass_status(), 0u);
    EXPECT_EQ(pass([](CPUState*, void*, uint32_t) { return 1; }), 1);
}

TEST_F(GlPass, BeginRefusalsAndLocalViews) {
    PassBeginDiag d{};
    // 1000 + 25 = 1025 goes one column past the 1024 words of a VRAM row.
    EXPECT_EQ(gl_renderer_stereo_begin(1000, 0, 25, 10, 0), 0);
    gl_renderer_pass_begin_diag(&d);
    EXPECT_STREQ(d.reason, "rect_range");
    ASSERT_EQ(gl_renderer_stereo_begin(0, 0, 64, 64, 0), 1);
    // One redirection of drawing can be open at a time. The second begin fails without closing the
    // first, which is why the end below still returns 1.
    EXPECT_EQ(gl_renderer_stereo_begin(0, 0, 64, 64, 0), 0);
    gl_renderer_pass_begin_diag(&d);
    EXPECT_STREQ(d.reason, "gl_active");
    EXPECT_EQ(gl_renderer_stereo_end(0, 0), 1);
    // A committed local view keeps its colour; the 1x copy the guest reads is unchanged.
    s_cpu_auth_dual = true;
    EXPECT_EQ(gl_renderer_local_view_unavailable(), 0u);
    const std::vector<uint16_t> raw_before = raw_words(0, 0, 32, 32);
    ASSERT_EQ(gl_renderer_local_view_begin(0, 0, 32, 32), 1);
    GL_BACKEND.fill_rect(0, 0, 32, 32, kRed);
    flush_flat_batch_impl();
    EXPECT_EQ(gl_renderer_local_view_end(1), 1);
    // Bit 15 is masked off, so that the comparison is about colour and not about the mask bit.
    EXPECT_EQ(gl_test::read_surface_words(4, 4, 1, 1)[0] & 0x7FFF, kRed);
    // The raw copy must not change even for a committed view: it is what the guest reads, and a
    // picture made for one player must not reach the game's own state.
    EXPECT_TRUE(raw_words(0, 0, 32, 32) == raw_before);
    // Not committed: the colour goes too.
    const std::vector<uint16_t> surface = gl_test::read_surface_words(40, 40, 16, 16);
    ASSERT_EQ(gl_renderer_local_view_begin(40, 40, 16, 16), 1);
    GL_BACKEND.fill_rect(40, 40, 16, 16, kBlue);
    EXPECT_EQ(gl_renderer_local_view_end(0), 1);
    EXPECT_TRUE(gl_test::read_surface_words(40, 40, 16, 16) == surface);
}

// The third argument, a phase in a render pass, is the eye index here. Different colours make a
// swapped or repeated eye visible in later checks.
int eye_draw(CPUState*, void*, uint32_t eye) {
    GL_BACKEND.fill_rect(0, 0, 64, 64, eye == 0 ? kRed : kBlue);
    return 1;
}

TEST_F(GlPass, StereoPairsArePublishedAndDumpedIntoTheArmedFolderOnly) {
    // A plain file where a folder is expected. Arming with it must leave the dump off and the file
    // empty.
    const std::string not_a_dir = test_dir("file") + "/plain";
    { std::FILE* f = std::fopen(not_a_dir.c_str(), "wb"); std::fclose(f); }
    gl_renderer_stereo_dump_arm(not_a_dir.c_str(), 5);
    // In a stereo request the second field is a number of frames instead of a phase; 4 is accepted
    // and 9 is refused further down.
    const PSXModRenderPassRequest r{16, 4, 0, 0, 64, 64};
    ASSERT_EQ(psx_mod_render_stereo(&cpu, &r, eye_draw, nullptr), 1);
    PassStereoCapture none[4];
    EXPECT_EQ(gl_pass_stereo_captures(none, 4), 0);
    EXPECT_EQ(fs::file_size(not_a_dir), 0u) << "a folder that is not a directory refuses the arm";

    const std::string dir = test_dir("stereo");
    // Armed for 500 pairs, but the dump stops at 100 of its own accord. The loop runs 101 times to
    // go one past that cap.
    gl_renderer_stereo_dump_arm(dir.c_str(), 500);
    // Frames long enough that no pair is skipped for its cost.
    const uint32_t vblank = g_psx_vblank_cycles;
    // The budget compares a pair's cost with the length of its frames, so a huge VBlank interval
    // makes the cost negligible.
    g_psx_vblank_cycles = 1u << 30;
    uint64_t first = 0;
    for (int i = 0; i < 101; ++i) {
        ASSERT_EQ(psx_mod_render_stereo(&cpu, &r, eye_draw, nullptr), 1) << i;
        RenderStereoStats st{};
        render_stereo_get_stats(&st);
        // Request numbers go on from the earlier call and are part of the file names, so the first
        // one is noted instead of assumed.
        if (i == 0) first = st.last_request;
    }
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.path().extension() == ".png";
    g_psx_vblank_cycles = vblank;
    EXPECT_EQ(files, 300u) << "100 pairs of three";
    char name[64];
    std::snprintf(name, sizeof name, "/p%06llu_sbs.png", (unsigned long long)first);
    EXPECT_TRUE(fs::exists(dir + name)) << name;
    std::snprintf(name, sizeof name, "/p%06llu_left.png", (unsigned long long)(first + 100));
    EXPECT_FALSE(fs::exists(dir + name)) << "the 101st pair is not dumped";
    PassStereoCapture recs[120];
    // The array has room for 120 records, so the answer 100 comes from the cap and not from the
    // space offered.
    EXPECT_EQ(gl_pass_stereo_captures(recs, 120), 100);
    EXPECT_EQ(recs[0].width, 64u);
    PassStereoShown shown{};
    gl_pass_stereo_shown(&shown);
    EXPECT_EQ(shown.valid, 1u);
    // The 101st pair is shown though it was not dumped: the cap ends the dump, not the publishing.
    EXPECT_EQ(shown.request, first + 100);
    EXPECT_EQ(stats().verify_mismatches, 0u);
    // Refusals of the driver.
    const PSXModRenderPassRequest frames9{16, 9, 0, 0, 64, 64}, wide{16, 1, 1000, 0, 25, 8};
    EXPECT_EQ(psx_mod_render_stereo(&cpu, &frames9, eye_draw, nullptr), 0);
    EXPECT_EQ(psx_mod_render_stereo(&cpu, &wide, eye_draw, nullptr), 0);
    RenderStereoStats st{};
    render_stereo_get_stats(&st);
    EXPECT_EQ(st.refused, 2u);
    EXPECT_STREQ(st.reason, "arguments");
    // Publishing with one eye only fails.
    gl_renderer_stereo_stage_reset();
    ASSERT_EQ(gl_renderer_stereo_begin(0, 0, 64, 64, 0), 1);
    EXPECT_EQ(gl_renderer_stereo_end(0, 1), 1);
    EXPECT_EQ(gl_renderer_stereo_publish(7, 0, nullptr), 0);
    fs::remove_all(dir);
    fs::remove_all(fs::path(not_a_dir).parent_path());
}

TEST_F(GlPass, VerificationReportsHostNestingLeftUnbalanced) {
    testing::internal::CaptureStderr();
    const int depth = g_call_unit_depth;
    EXPECT_EQ(pass([](CPUState*, void*, uint32_t) {
                  // Raised without being lowered again, as if a nested guest call had never
                  // returned.
                  ++g_call_unit_depth;
                  return 1;
              }),
              1)
        << "a render pass keeps its result";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_call_unit_depth, depth) << "the restore puts the depth back";
    EXPECT_NE(log.find("host nesting not balanced after the pass"), std::string::npos) << log;
    // The mismatch is counted although the pass returned 1 and the depth was put back:
    // verification reports and does not refuse.
    EXPECT_EQ(stats().verify_mismatches, 1u);
    // An abort names what it found changed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pass([](CPUState*, void*, uint32_t) {
                  // The abort in the read below skips whatever would have lowered the depth again.
                  // The restore has to work out the difference, +2, and name it.
                  g_call_unit_depth += 2;
                  psx_read_word(0x1F801820u);  // MDEC
                  return 1;
              }),
              0);
    const std::string abort_log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stats().unbalanced_aborts, 1u);
    EXPECT_STREQ(stats().abort_detail, "call unit +2");
    EXPECT_NE(abort_log.find("restored skipped exits: call unit +2"), std::string::npos) << abort_log;
    EXPECT_EQ(g_call_unit_depth, depth);
}

// The schedule of a source near 30 Hz shown at twice its rate, one present on
// the interval end. The source period is 2^25 counter ticks (at the counter's
// 1 GHz), so every time below is exact in binary.
void schedule_30_on_60() {
    const double f = (double)gl_renderer_perf_frequency();
    // A rate is the frequency over the period: 10^9 / 2^25 is about 29.8 frames per second.
    s_interp_source_hz = f / 33554432.0;
    s_interp_schedule = InterpSchedule{};
    s_interp_schedule.interval_start = 1073741824.0 - 33554432.0;
    s_interp_schedule.interval_end = 1073741824.0;
    s_interp_schedule.next_present = s_interp_schedule.interval_end;
    // Half the source period, so of the two presents in an interval one falls on its end and one
    // in its middle. The middle one is what the plan returns as phase 32768.
    s_interp_schedule.present_period = 16777216.0;
    // A plan is made at most once per source interval; with 0 here the planner would return
    // nothing.
    s_intervals_since_plan = 1;
    s_interp_idle_ticks = f;  // a whole second to spare
}

TEST_F(GlPass, PlansPassesAndRunsThemForAFrame) {
    uint32_t out[16] = {};
    schedule_30_on_60();
    // Period 0 and then a second argument of 9 are turned down as arguments, so neither uses up
    // the interval nor opens a generation.
    EXPECT_EQ(psx_mod_render_pass_plan(0, 2, out, 16), 0u);
    EXPECT_EQ(psx_mod_render_pass_plan(2, 9, out, 16), 0u);
    EXPECT_EQ(render_pass::s_open_generation, 0);
    EXPECT_EQ(s_intervals_since_plan, 1u) << "refused before the planner";
    ASSERT_EQ(psx_mod_render_pass_plan(1, 0, out, 16), 1u);
    EXPECT_EQ(out[0], 32768u);
    EXPECT_EQ(render_pass::s_open_generation, 1);
    EXPECT_EQ(psx_mod_render_pass_plan(1, 0, out, 16), 0u) << "no source interval since the last plan";
    // Starved: no spare time.
    schedule_30_on_60();
    s_interp_idle_ticks = 0;
    // With no measured pass cost either, the empty plan is down to the missing idle time. The
    // diagnosis still lists the one candidate, so starved differs from having nothing to plan.
    s_pass_ticks_total = 0;
    EXPECT_EQ(psx_mod_render_pass_plan(1, 0, out, 16), 0u);
    RenderPassPlanDiag d{};
    pass_plan_diag_copy(&d);
    EXPECT_EQ(d.starved, 1u);
    EXPECT_EQ(d.candidates, 1u);
    EXPECT_EQ(stats().empty_plans, 1u);
    // A whole frame: plan and run its passes.
    schedule_30_on_60();
    // The first field is the size again, 20 for this larger request, and the second the period.
    // The call plans and then runs the planned passes, so its result is the number of passes done.
    const PSXModRenderPassFrame frame{20, 1, 0, 0, 0, 64, 64};
    EXPECT_EQ(psx_mod_render_pass_frame(&cpu, &frame,
                                        [](CPUState*, void*, uint32_t) {
                                            GL_BACKEND.fill_rect(0, 0, 8, 8, kBlue);
                                            return 1;
                                        },
                                        nullptr),
              1u);
    EXPECT_EQ(g_frame_interpolation_blend, 2) << "render-pass frames";
    // Period 0 plans nothing but still follows the pass status into the blend mode.
    gl_renderer_pass_force_refuse(1);
    const PSXModRenderPassFrame none{20, 0, 0, 0, 0, 64, 64};
    EXPECT_EQ(psx_mod_render_pass_frame(&cpu, &none, [](CPUState*, void*, uint32_t) { return 1; }, nullptr), 0u);
    EXPECT_EQ(g_frame_interpolation_blend, 1) << "crossfade while passes are refused";
    gl_renderer_pass_force_refuse(0);
    // Without a committed plan no option is known: the rate is 0.
    g_frame_interpolation_fps = 77;
    EXPECT_EQ(psx_mod_activate_render_pass_rate("pkg", "feat", "rate", 1), 1);
    EXPECT_EQ(g_frame_interpolation_fps, 0);
    EXPECT_EQ(g_frame_interpolation_source, 1);
    EXPECT_EQ(psx_mod_activate_render_pass_rate("pkg", "feat", "rate", 2), 0) << "flip mode 2 is refused";
}

// Packs two answers into one number: the nested call's result in the ones and the stereo status in
// the tens. Result 0 with status 6 gives 60, while a nested call that worked would end in 1.
int nested_eye(CPUState* ctx, void* user, uint32_t) {
    const PSXModRenderPassRequest r{16, 1, 0, 0, 64, 64};
    *static_cast<int*>(user) = psx_mod_render_stereo(ctx, &r, eye_draw, nullptr) + 10 * (int)psx_mod_render_stereo_status();
    return 1;
}

TEST_F(GlPass, StereoDriverBudgetNestingAndRenderPose) {
    int nested = -1;
    const PSXModRenderPassRequest r{16, 1, 0, 0, 64, 64};
    ASSERT_EQ(psx_mod_render_stereo(&cpu, &r, nested_eye, &nested), 1);
    EXPECT_EQ(nested, 60) << "a stereo call inside an eye returns 0; the status is busy";
    RenderStereoStats st{};
    render_stereo_get_stats(&st);
    EXPECT_EQ(st.requests, 1u) << "the nested call is not counted";
    // A pair costing more than 80 % of its frames is skipped 29 times, then rendered.
    const uint32_t vblank = g_psx_vblank_cycles;
    // With one cycle per frame any pair that costs cycles is over the budget.
    g_psx_vblank_cycles = 1;
    // The thirtieth request in a row is rendered whatever it costs, so an expensive view still
    // refreshes now and then instead of freezing.
    for (int i = 0; i < 29; ++i) EXPECT_EQ(psx_mod_render_stereo(&cpu, &r, eye_draw, nullptr), 0) << i;
    EXPECT_EQ(psx_mod_render_stereo(&cpu, &r, eye_draw, nullptr), 1);
    render_stereo_get_stats(&st);
    EXPECT_EQ(st.skipped, 29u);
    g_psx_vblank_cycles = vblank;
    // The render pose and view act only inside a pass, and only valid ones.
    PSXModRenderPose pose{76, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0}, 0, 0, {0, 0, 0, 0}};
    EXPECT_EQ(psx_mod_render_view(&pose), 0) << "outside a pass";
    EXPECT_EQ(psx_mod_render_view_offset(1, 2, 3), 0);
    struct Pose {
        PSXModRenderPose p;
        int ok;
    };
    // Static, since the lambda below captures nothing and can still reach static variables.
    static Pose cases[4];
    cases[0] = {pose, 1};
    cases[1] = {pose, 0};
    // One step over 1.0 on the diagonal already makes the matrix no rotation, and the pose is
    // refused.
    cases[1].p.rotation[4] = 4097;
    cases[2] = {pose, 0};
    // Mode 1 takes its projection from the pose, and zeros there are refused. The fourth case sets
    // the first two entries to 300 * 65536 and is accepted.
    cases[2].p.mode = 1;
    cases[3] = {pose, 1};
    cases[3].p.mode = 1;
    cases[3].p.projection[0] = cases[3].p.projection[1] = 65536 * 300;
    static int results[4];
    ASSERT_EQ(pass([](CPUState*, void*, uint32_t) {
                  for (int i = 0; i < 4; ++i) results[i] = psx_mod_render_view(&cases[i].p);
                  // The offset's result becomes the pass's result, so the 1 expected from the pass
                  // also proves that the offset was accepted.
                  return psx_mod_render_view_offset(5, 6, 7);
              }),
              1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(results[i], cases[i].ok) << i;
}

// One RGBA8 texture filled with a single colour.
GLuint solid_texture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    const GLuint t = make_tex(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    g_gl.BindTexture(GL_TEXTURE_2D, t);
    g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// Samples the pixel at (1, 1), which is enough because the textures checked are of one colour. It
// leaves framebuffer 0 bound, so the caller binds its own again before the next draw.
uint8_t first_red(GLuint tex) {
    GLuint fbo = 0;
    g_gl.GenFramebuffers(1, &fbo);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    uint8_t px[4] = {};
    g_gl.ReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.DeleteFramebuffers(1, &fbo);
    return px[0];
}

TEST_F(GlPass, VrCopiesFillASessionImageFromTheShownEye) {
    // Half the size of the eye in each direction. A single-coloured eye keeps its colour when it
    // is scaled, so the check is about the conversion alone.
    const GLuint image = solid_texture(32, 32, 0, 0, 0);
    EXPECT_EQ(openxr_copy_eye(0, image, 32, 32), 0) << "no pair shown";
    const PSXModRenderPassRequest r{16, 1, 0, 0, 64, 64};
    ASSERT_EQ(psx_mod_render_stereo(&cpu, &r, eye_draw, nullptr), 1);
    ASSERT_EQ(openxr_copy_eye(0, image, 32, 32), 1);
    // The red eye (248/255 on the surface) goes from sRGB to linear: 239/255.
    EXPECT_NEAR(first_red(image), 239, 2);
    // The colour draw: gamma 2 lifts 64/255 to about 128/255; the sRGB step lowers it.
    const GLuint grey = solid_texture(8, 8, 64, 64, 64), out = solid_texture(8, 8, 0, 0, 0);
    GLuint fbo = 0;
    g_gl.GenFramebuffers(1, &fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    g_gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out, 0);
    ASSERT_EQ(openxr_color_draw(grey, 8, 8, 0, 2.0f, 0), 1);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Gamma 2 is a square root: 64/255 = 0.251, its root is 0.501, and 0.501 * 255 is about 128.
    EXPECT_NEAR(first_red(out), 128, 2);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    ASSERT_EQ(openxr_color_draw(grey, 8, 8, 0, 1.0f, 1), 1);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    EXPECT_NEAR(first_red(out), 13, 2) << "sRGB 0.251 is linear 0.051";
    g_gl.DeleteFramebuffers(1, &fbo);
    const GLuint del[3] = {image, grey, out};
    g_gl.DeleteTextures(3, del);
}

// Frame blending on its real path (the guest-flip source in hold mode at 30
// frames per second shown at 60, its captures of the VRAM surface and its
// source intervals) with the render passes' slots. The intervals run on a
// clock of the counter's frequency that advances a tick per read and jumps on
// a sleep, so their presents do not depend on how long the test takes; it
// runs far ahead of the performance counter, so the engine's early presents
// after a pass (which read that counter) find nothing due.
struct AheadClock {
    uint64_t t = 0;
    // Reading moves the time on by one tick, so a loop that waits by polling the clock also comes
    // to an end.
    static uint64_t now(void* c) { return static_cast<AheadClock*>(c)->t++; }
    static void sleep_until(void* c, uint64_t d) {
        AheadClock* k = static_cast<AheadClock*>(c);
        // A deadline that has already passed leaves the time alone, so the clock never runs
        // backwards.
        if (d > k->t) k->t = d;
    }
};

// Marks just one corner, so a picture that is upside down or belongs to the base image can be told
// from the right one.
int draw_corner(CPUState*, void*, uint32_t) {
    GL_BACKEND.fill_rect(0, 0, 8, 8, kBlue);
    return 1;
}

// The RGB pixels of a PNG as the PNG writer makes them (8-bit RGB, filter 0).
std::vector<uint8_t> png_rgb(const std::vector<uint8_t>& file, int w, int h) {
    std::vector<uint8_t> z, out;
    // Starts behind the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte checksum, hence 12 bytes besides the data. A chunk cut short ends the
    // walk.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t len = (uint32_t)file[at] << 24 | (uint32_t)file[at + 1] << 16 | (uint32_t)file[at + 2] << 8 |
                             file[at + 3];
        if (at + 12 + len > file.size()) break;
        // Image data may be split over several chunks that form one zlib stream, so they are
        // joined before unpacking.
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) z.insert(z.end(), &file[at + 8], &file[at + 8] + len);
        at += 12 + len;
    }
    // A row is one filter byte and three bytes per pixel: 64 pixels take 193 bytes. Any other
    // unpacked size, like a failed unpacking, gives an empty result that callers catch by its
    // size.
    std::vector<uint8_t> raw((size_t)(w * 3 + 1) * h);
    uLongf size = (uLongf)raw.size();
    if (uncompress(raw.data(), &size, z.data(), (uLong)z.size()) != Z_OK || size != raw.size()) return out;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[(size_t)(w * 3 + 1) * y];
        // Another filter would store differences between neighbours instead of colours, so nothing
        // is returned rather than wrong pixels.
        if (row[0] != 0) return {};
        out.insert(out.end(), row + 1, row + 1 + w * 3);
    }
    return out;
}

TEST_F(GlPass, AFreshStereoPairOfTheDisplayWidthIsPresentedSideBySide) {
    const PSXModRenderPassRequest r{16, 4, 0, 0, 64, 64};
    ASSERT_EQ(psx_mod_render_stereo(&cpu, &r, eye_draw, nullptr), 1);
    const auto presents = [] {
        PassStereoShown shown{};
        gl_pass_stereo_shown(&shown);
        return shown.presents;
    };
    // The pair is fresh and matches the display, so it stays unshown here for one reason: the
    // switch is off.
    ASSERT_EQ(gl_renderer_present_vram(0, 0, 64, 64, 0, 0), 1);
    EXPECT_EQ(presents(), 0u) << "stereo presentation is off";
    ASSERT_EQ(gl_renderer_stereo_set_presentation(1), 1);
    // The presented picture as a screenshot of the window (taken before the swap).
    const std::string name = "stereo_" + std::to_string(::getpid()) + ".png";
    const fs::path shot = fs::path(platform_executable_dir(nullptr)) / "screenshots" / name;
    fs::remove(shot);
    // Asked for before the present, because the picture is taken as part of it.
    ASSERT_EQ(present_shot_request(name.c_str()), 1);
    ASSERT_EQ(gl_renderer_present_vram(0, 0, 64, 64, 0, 0), 1);
    EXPECT_EQ(presents(), 1u);
    EXPECT_EQ(s_last_present_path, 5);
    int w = 0, h = 0;
    // The size in pixels and not in window units, as the two differ on a scaled display and the
    // screenshot is in pixels.
    sdl3::SDL_GetWindowSizeInPixels(gl_test::hidden_window(), &w, &h);
    std::vector<uint8_t> file;
    if (std::FILE* f = std::fopen(shot.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) file.push_back((uint8_t)c);
        std::fclose(f);
    }
    fs::remove(shot);
    const std::vector<uint8_t> rgb = png_rgb(file, w, h);
    // Fatal, because the lookups below index into this buffer and a file that could not be read
    // leaves it empty.
    ASSERT_EQ(rgb.size(), (size_t)w * h * 3) << shot;
    const auto px = [&](int x, int y) { return &rgb[((size_t)y * w + x) * 3]; };
    // Twice the display aspect, centred: the left eye (red) left of the
    // middle, the right eye (blue) right of it, black above.
    EXPECT_GT(px(w / 4, h / 2)[0], 200);
    EXPECT_LT(px(w / 4, h / 2)[2], 50);
    EXPECT_GT(px(3 * w / 4, h / 2)[2], 200);
    EXPECT_LT(px(3 * w / 4, h / 2)[0], 50);
    EXPECT_EQ(px(w / 2, 1)[0] + px(w / 2, 1)[2], 0);
    // The swap path noted the image rectangle for the VR layer's native copy.
    int den = 0;
    const int num = gl_renderer_display_aspect(&den);
    int rect[4];
    // The same fit as for one picture, but with twice the aspect: a 4:3 display becomes 8:3, which
    // leaves bars above and below in a window of ordinary shape.
    letterbox_rect_aspect(w, h, 2 * num, den, &rect[0], &rect[1], &rect[2], &rect[3]);
    EXPECT_EQ(std::vector<int>(s_native_surface_rect, s_native_surface_rect + 4), std::vector<int>(rect, rect + 4));
    // Another display width, or a pair older than 24 frames: the VRAM present.
    ASSERT_EQ(gl_renderer_present_vram(0, 0, 128, 64, 0, 0), 1);
    EXPECT_EQ(presents(), 1u);
    EXPECT_NE(s_last_present_path, 5);
    // 25 frames is one past the age limit of 24. The size matches again, so age alone turns the
    // pair down.
    psx_cycle_count += 25ull * g_psx_vblank_cycles;
    ASSERT_EQ(gl_renderer_present_vram(0, 0, 64, 64, 0, 0), 1);
    EXPECT_EQ(presents(), 1u);
    EXPECT_NE(s_last_present_path, 5);
}

class GlPassBlend : public GlPass {
protected:
    // The clock is installed before blending is switched on, so the schedule starts in its time. A
    // first frame is then captured and shown, because a flip needs an earlier frame to follow.
    void SetUp() override {
        GlPass::SetUp();
        period_ = render_pass::s_plan_period;
        render_pass::s_plan_period = 1;
        // 2^50 ticks at 1 GHz are about 13 days, far more than a test can take.
        clock_.t = gl_renderer_perf_ticks() + (1ull << 50);
        pacer_ = FramePacerClock{AheadClock::now, AheadClock::sleep_until, gl_renderer_perf_frequency(), &clock_};
        interp_set_clock(&pacer_);
        testing::internal::CaptureStdout();
        gl_renderer_set_interpolation(1, 60, 60, 30, 2);
        gl_renderer_set_interpolation_source(1);
        testing::internal::GetCapturedStdout();
        // The first guest frame, shown at the origin of the passes below.
        ASSERT_EQ(capture(0, 0, 1), 1);
        interp_present_source_interval();
        ASSERT_EQ(gl_renderer_pass_unavailable(), 0u);
    }
    // Blending is turned off while the test clock is still installed; the clock has to be taken
    // out before the fixture that owns it is destroyed. The flip flag and the plan period go back
    // too, and the base class then ends the renderer.
    void TearDown() override {
        testing::internal::CaptureStdout();
        gl_renderer_set_interpolation(0, 60, 0, 0, 0);
        gl_renderer_set_interpolation_source(0);
        testing::internal::GetCapturedStdout();
        interp_set_clock(nullptr);
        gl_renderer_pass_set_flip_shown(0);
        render_pass::s_plan_period = period_;
        GlPass::TearDown();
    }
    // A guest frame presented with its display origin (the VRAM present's capture).
    int capture(int origin_x, int origin_y, int content_changed) {
        return interp_capture(s_hr_fbo, 0, 0, 64, 64, 0, 0, 0, origin_x, origin_y, content_changed);
    }
    // A render pass that opens a slot: its base image and one image at phase 32768.
    int open_slot() {
        if (pass(draw_corner) != 1) return -1;
        return s_pgen_write;
    }
    // As the tests use them, entry 0 counts promotions, 1 the presents made from slots and 4 the
    // flips without a matching slot. Entry 7 is the number of images now shown, 0 when no slot is
    // current.
    static std::vector<uint64_t> diag() {
        std::vector<uint64_t> d(10);
        gl_renderer_pass_diag(d.data());
        return d;
    }
    uint32_t period_ = 2;
    AheadClock clock_;
    FramePacerClock pacer_{};
};

TEST_F(GlPassBlend, AFlipAtTheSlotsOriginPromotesItAtTheNextSourceInterval) {
    const std::vector<uint64_t> d0 = diag();
    // Set before the slot is opened, because the slot takes over the period at that moment.
    render_pass::s_plan_period = 2;
    const int slot = open_slot();
    ASSERT_GE(slot, 0);
    // A new generation must not overwrite the one on screen.
    ASSERT_NE(slot, s_pgen_cur);
    ASSERT_EQ(s_pgen[slot].count, 2u);
    EXPECT_EQ(s_pgen[slot].period, 2u);
    EXPECT_EQ(s_pgen[slot].flip_shown, 0u);
    // The new flip marks the slot; the promotion waits for the source interval.
    ASSERT_EQ(capture(0, 0, 1), 1);
    EXPECT_EQ(s_pgen_promote, slot);
    EXPECT_EQ(diag()[0], d0[0]);
    interp_present_source_interval();
    const std::vector<uint64_t> d = diag();
    EXPECT_EQ(d[0], d0[0] + 1) << "one promotion";
    EXPECT_EQ(d[7], 2u) << "the base image and the pass image are shown";
    EXPECT_EQ(d[4], d0[4]) << "nothing unmatched";
    EXPECT_GT(d[1], d0[1]) << "the interval's presents came from the slot";
    EXPECT_EQ(s_pgen_cur, slot);
    EXPECT_EQ(s_pgen_promote, -1);
    const PassGeneration& g = s_pgen[slot];
    EXPECT_EQ(g.sealed, 1u);
    EXPECT_NEAR(g.window_start, s_interp_schedule.interval_start, 1.0) << "the start in whole ticks";
    // At 30 frames per second and 1 GHz an interval is about 33.3 million ticks, so with period 2
    // the window is about 66.7 million.
    EXPECT_DOUBLE_EQ(g.window_length, 2 * (s_interp_schedule.interval_end - s_interp_schedule.interval_start))
        << "the interval's length times the slot's period";
    // The next flip brings no generation of its own: the shown one ends with
    // it (a sealed slot is not promoted again).
    ASSERT_EQ(capture(0, 0, 1), 1);
    EXPECT_EQ(s_pgen_promote, -1);
    EXPECT_EQ(diag()[4], d0[4] + 1);
    EXPECT_EQ(diag()[7], 0u);
}

TEST_F(GlPassBlend, AFlipElsewhereIsUnmatchedAndAShownFlipMatchesAnotherOrigin) {
    const std::vector<uint64_t> d0 = diag();
    const int shown = open_slot();
    ASSERT_EQ(capture(0, 0, 1), 1);
    interp_present_source_interval();
    ASSERT_EQ(s_pgen_cur, shown);
    ASSERT_EQ(diag()[7], 2u);
    // Flag 0: the flip must show the slot's capture origin.
    const int pending = open_slot();
    ASSERT_GE(pending, 0);
    ASSERT_NE(pending, shown);
    ASSERT_EQ(capture(0, 240, 0), 1) << "a new frame by its origin";
    EXPECT_EQ(s_pgen_promote, -1);
    std::vector<uint64_t> d = diag();
    EXPECT_EQ(d[4], d0[4] + 1) << "one unmatched flip";
    EXPECT_EQ(d[7], 0u) << "the shown slot is dropped";
    EXPECT_EQ(s_pgen[shown].open, 0u);
    EXPECT_EQ(s_pgen[pending].open, 1u) << "the pending slot waits";
    interp_present_source_interval();
    EXPECT_EQ(diag()[0], d0[0] + 1) << "nothing promoted";
    // Flag 1 (the game flips to the other buffer): a flip at another origin matches.
    gl_renderer_pass_set_flip_shown(1);
    const int flagged = open_slot();
    ASSERT_GE(flagged, 0);
    ASSERT_NE(flagged, pending);
    // The flag is stored in the slot when it opens. The pending slot therefore keeps its 0 and
    // stays bound to its own origin, although the setting has changed since.
    EXPECT_EQ(s_pgen[flagged].flip_shown, 1u);
    ASSERT_EQ(capture(0, 256, 0), 1);
    EXPECT_EQ(s_pgen_promote, flagged) << "the flag-0 slot at (0, 0) does not match (0, 256)";
    interp_present_source_interval();
    d = diag();
    EXPECT_EQ(d[0], d0[0] + 2);
    // Still the single unmatched flip from before, as this one found its slot.
    EXPECT_EQ(d[4], d0[4] + 1);
    EXPECT_EQ(s_pgen_cur, flagged);
    EXPECT_EQ(s_pgen[pending].open, 1u);
    EXPECT_EQ(s_pgen[pending].sealed, 0u);
}

TEST_F(GlPassBlend, ASlotOlderThanFourTimesItsPeriodInVBlanksIsDropped) {
    const std::vector<uint64_t> d0 = diag();
    const uint64_t saved = psx_cycle_count, vblank = g_psx_vblank_cycles;
    // Period 1: one cycle past four VBlank intervals is stale.
    int slot = open_slot();
    ASSERT_GE(slot, 0);
    // The guest clock is moved just for the flip and then put back, so the age of the slot is the
    // one thing that differs.
    psx_cycle_count = s_pgen[slot].guest_cycle + 4 * vblank + 1;
    ASSERT_EQ(capture(0, 0, 1), 1);
    psx_cycle_count = saved;
    EXPECT_EQ(s_pgen[slot].open, 0u) << "dropped";
    EXPECT_EQ(s_pgen_promote, -1);
    EXPECT_EQ(diag()[4], d0[4] + 1) << "the flip found no generation";
    interp_present_source_interval();
    EXPECT_EQ(diag()[0], d0[0]);
    // Exactly four VBlank intervals old: kept and promoted.
    slot = open_slot();
    // One cycle less than above and the slot is kept: the limit itself still counts as fresh.
    psx_cycle_count = s_pgen[slot].guest_cycle + 4 * vblank;
    ASSERT_EQ(capture(0, 0, 1), 1);
    psx_cycle_count = saved;
    EXPECT_EQ(s_pgen_promote, slot);
    interp_present_source_interval();
    EXPECT_EQ(diag()[0], d0[0] + 1);
    // Period 2: eight VBlank intervals.
    render_pass::s_plan_period = 2;
    slot = open_slot();
    psx_cycle_count = s_pgen[slot].guest_cycle + 8 * vblank;
    ASSERT_EQ(capture(0, 0, 1), 1);
    EXPECT_EQ(s_pgen_promote, slot);
    interp_present_source_interval();
    slot = open_slot();
    psx_cycle_count = s_pgen[slot].guest_cycle + 8 * vblank + 1;
    ASSERT_EQ(capture(0, 0, 1), 1);
    psx_cycle_count = saved;
    EXPECT_EQ(s_pgen[slot].open, 0u);
    EXPECT_EQ(s_pgen_promote, -1);
    EXPECT_EQ(diag()[0], d0[0] + 2);
}

TEST_F(GlPassBlend, TheBlendingResetEmptiesTheSlotsAndClearsThePendingPromotion) {
    const std::vector<uint64_t> d0 = diag();
    const int slot = open_slot();
    ASSERT_GE(slot, 0);
    ASSERT_EQ(capture(0, 0, 1), 1);
    ASSERT_EQ(s_pgen_promote, slot);
    testing::internal::CaptureStdout();
    // Switching the source off and on again forces the reset while a promotion is pending, which
    // is the state that could leave a stale slot index behind.
    gl_renderer_set_interpolation_source(0);
    gl_renderer_set_interpolation_source(1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s_pgen_promote, -1);
    for (const PassGeneration& g : s_pgen) {
        EXPECT_EQ(g.open, 0u);
        EXPECT_EQ(g.sealed, 0u);
        EXPECT_EQ(g.count, 0u);
    }
    ASSERT_EQ(capture(0, 0, 1), 1);
    interp_present_source_interval();
    const std::vector<uint64_t> d = diag();
    EXPECT_EQ(d[0], d0[0]) << "nothing promoted after the reset";
    // A flip is counted as unmatched only if there was a generation it could have matched or
    // ended.
    EXPECT_EQ(d[4], d0[4]) << "a flip with no generation held is not counted";
}

TEST_F(GlPassBlend, AnArmedDumpWritesThePromotedGenerationsImagesAndNoMore) {
    const std::string plain = test_dir("gen_file") + "/plain";
    { std::FILE* f = std::fopen(plain.c_str(), "wb"); std::fclose(f); }
    EXPECT_EQ(gl_renderer_pass_dump_arm(plain.c_str(), 1), 0) << "not a directory";
    const std::string dir = test_dir("gen_dump");
    ASSERT_EQ(gl_renderer_pass_dump_arm(dir.c_str(), 1), 1);
    // The number goes on from one armed dump to the next and is part of the file names, so it is
    // read before the pass.
    const unsigned long long generation = s_pdump_generation;
    ASSERT_GE(open_slot(), 0);
    ASSERT_EQ(capture(0, 0, 1), 1);
    interp_present_source_interval();
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    // The order in which a directory is listed is not defined, so the names are sorted before they
    // are compared.
    std::sort(files.begin(), files.end());
    char base[64], image[64];
    // The name holds the generation, the image's index in the slot and its phase: index 0 is the
    // base image at phase 0.
    std::snprintf(base, sizeof base, "g%03llu_00_a00000.png", generation);
    std::snprintf(image, sizeof image, "g%03llu_01_a32768.png", generation);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], base);
    EXPECT_EQ(files[1], image);
    EXPECT_EQ(s_pdump_generation, generation + 1);
    EXPECT_EQ(s_pdump_left, 0);
    // 64 x 64 RGB images; the pass image is not the base image.
    auto bytes = [&](const std::string& name) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "rb");
        std::vector<uint8_t> b;
        if (!f) return b;
        int c;
        while ((c = std::fgetc(f)) != EOF) b.push_back((uint8_t)c);
        std::fclose(f);
        return b;
    };
    const std::vector<uint8_t> a = bytes(base), b = bytes(image);
    ASSERT_GT(a.size(), 64u * 64u * 3u);
    // Width and height as big-endian numbers. They start at byte 16, after 8 bytes of signature, 4
    // of length and 4 of chunk type.
    const uint8_t ihdr[8] = {0, 0, 0, 64, 0, 0, 0, 64};
    EXPECT_EQ(std::memcmp(a.data() + 16, ihdr, 8), 0) << "64 x 64";
    EXPECT_NE(a, b);
    // Rows top first: the pass's blue corner at (0, 0)..(7, 7) of the pass image only.
    const std::vector<uint8_t> pa = png_rgb(a, 64, 64), pb = png_rgb(b, 64, 64);
    ASSERT_EQ(pb.size(), 64u * 64u * 3u);
    ASSERT_EQ(pa.size(), pb.size());
    // Limits instead of exact values, since a full 5-bit channel may be widened to 248 or to 255.
    auto blue = [](const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* p = &px[((size_t)y * 64 + x) * 3];
        return p[0] < 16 && p[1] < 16 && p[2] > 240;
    };
    EXPECT_TRUE(blue(pb, 2, 2));
    // Row 60 is where the corner would turn up if the rows were written bottom first.
    EXPECT_FALSE(blue(pb, 2, 60));
    EXPECT_FALSE(blue(pb, 30, 30));
    EXPECT_FALSE(blue(pa, 2, 2));
    // The armed count is used up: the next promotion writes nothing.
    const uint64_t promotions = diag()[0];
    ASSERT_GE(open_slot(), 0);
    ASSERT_EQ(capture(0, 0, 1), 1);
    interp_present_source_interval();
    EXPECT_EQ(diag()[0], promotions + 1);
    size_t after = 0;
    for (const auto& e : fs::directory_iterator(dir)) after += e.is_regular_file();
    EXPECT_EQ(after, 2u);
    EXPECT_EQ(s_pdump_generation, generation + 1);
    fs::remove_all(dir);
    fs::remove_all(fs::path(plain).parent_path());
}

class GlPassScale : public GlPass {
protected:
    // Empty, so the test can start the machine at scales of its own. The inherited TearDown still
    // runs and expects a started renderer.
    void SetUp() override {}
};

TEST_F(GlPassScale, StereoEyeSizeLimit) {
    for (int scale : {4, 8}) {
        start(scale);
        ASSERT_EQ(gl_renderer_stereo_begin(0, 0, 1024, 512, 0), 1) << scale;
        // An eye of 1024 x 512 is 4096 x 2048 pixels at scale 4 and 8192 x 4096 at scale 8. The
        // larger one is refused at the end of the eye and not at its begin.
        EXPECT_EQ(gl_renderer_stereo_end(0, 1), scale == 4 ? 1 : 0) << scale;
        // The renderer is shut down before the next round starts it again at another scale.
        gl_renderer_shutdown();
    }
    // Gives TearDown a running renderer to shut down.
    start(1);
}

}  // namespace
