// The render thread on llvmpipe: a drawing table (fills, flat, Gouraud,
// semi-transparent and textured primitives, lines, uploads, copies, mask set
// and check, a narrowed drawing area) replayed through the recording backend
// at frames-ahead 1, 2 and 8 gives the same VRAM words and the same presented
// picture (screenshots kept as PNG) as drawing directly, with an entry point
// in between that acquires and the next boundary that releases. The
// recording cases (24-bit display, empty and oversize uploads, the present
// record, the fifth wide target), the executor's present skipping and frame
// measurement, and the start's refusals, limits and statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "debug/server/debug_server.h"
#include "debug/server/present_image_ring.h"
#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "host/menus/frontend_settings.h"
#include "host/present/dynres.h"
#include "platform/executable.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/effects/render_diag.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_start.h"
#include "renderer/thread/rt_sync.h"
#include "trace/frame_counter.h"
#include "trace/rings.h"
#include "trace/stamps.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint16_t> make_vram() {
    std::vector<uint16_t> v(1024 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint16_t c = (uint16_t)(((x * 3) & 31) | (((y * 5) & 31) << 5) | (((x + y) & 31) << 10));
            if (x < 48 && (y & 4)) c |= 0x8000;
            v[(size_t)y * 1024 + x] = c;
        }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint16_t t = (uint16_t)((x & 31) | ((y & 31) << 5) | (((x ^ y) & 31) << 10));
            if ((x + 2 * y) % 5 == 0) t |= 0x8000;
            if ((x * y) % 11 == 5) t = 0;
            v[(size_t)y * 1024 + 512 + x] = t;
        }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x) v[(size_t)y * 1024 + 640 + x] = (uint16_t)(((x + y) * 0x1234u) ^ (y * 7u));
    for (int i = 0; i < 16; ++i)
        v[480 * 1024 + i] = (uint16_t)(((i * 7) & 31) | (((i * 3) & 31) << 5) | (i % 3 == 1 ? 0x8000 : 0));
    return v;
}

void base_state(const GrBackend& b) {
    b.set_draw_area(0, 0, 1023, 511);
    b.set_draw_offset(0, 0);
    b.set_mask_bits(0, 0);
    b.set_semi_transparency(0, 0);
    b.set_texture_window(0);
    b.set_color_modulation(128, 128, 128, 0);
    if (b.set_dither) b.set_dither(0);
}

// One frame of the table; every frame changes the displayed area.
void draw_frame(const GrBackend& b, int f) {
    base_state(b);
    b.fill_rect(16 + 8 * f, 16, 96, 64, (uint16_t)(0x2108 + f));
    b.draw_flat_triangle(15, 13 + f, 135, 60, 13, 170, 0x7C1F);
    b.draw_gouraud_triangle(100, 120, 0x03E0, 300, 130 + f, 0x7C1F, 150, 230, 0x001F);
    b.set_semi_transparency(1, f & 3);
    b.draw_flat_triangle(60, 40, 250, 60 + f, 90, 200, 0x4210);
    b.set_semi_transparency(0, 0);
    b.set_color_modulation(128, 128, 128, 1);
    b.draw_textured_rect(180, 150, 64, 48, 4 + f, 8, 0, 0, 8);
    b.draw_textured_triangle(20, 180, 0, 0, 84, 180, 63, 0, 20, 220, 0, 39, 0, 480, 10);
    b.set_color_modulation(128, 128, 128, 0);
    b.draw_line(5, 5, 310, 100 + f, 0x7FFF);
    b.draw_shaded_line(300, 10, 0x001F, 30, 235, 0x7C00);
    std::vector<uint16_t> block(40 * 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = (uint16_t)(i * 37u + (unsigned)f) | ((i & 8) ? 0x8000 : 0);
    b.vram_transfer_in(250, 200, 40, 20, block.data());
    b.copy_rect(0, 0, 200, 90, 64, 32);
    b.copy_rect(600, 10, 10, 100, 48, 24);
    b.set_mask_bits(1, 0);
    b.draw_flat_triangle(0, 0, 60, 0, 0, 60, 0x03E0);
    b.set_mask_bits(0, 1);
    b.draw_flat_rect(0, 0, 80, 80, 0x7C00);
    b.set_mask_bits(0, 0);
    b.set_draw_area(40, 30, 200, 150);
    b.draw_flat_triangle(0, 0, 319, 0, 0, 239, (uint16_t)(0x5294 ^ f));
    base_state(b);
}

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class GlRenderThread : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 64, 64);
        gpu_write_gp1(0x08000001);
        vram = make_vram();
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(2, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        gr_set_backend(1);
        base_state(GL_BACKEND);
    }
    void TearDown() override {
        gl_renderer_shutdown();
        gpu_write_gp1(0x08000001);
        gr_set_backend(0);
        unsetenv("PSX_DYNRES_GPU_TIMER");
    }
    std::vector<uint16_t> vram;
};

struct RunResult {
    std::vector<uint16_t> words;
    std::string shot;
};

// Draws `frames` frames through the active table, presenting each and
// ending it at a frame boundary; the last present is captured.
RunResult run_frames(const std::string& shot_name, int frames, bool entry_between) {
    const fs::path dir = fs::path(platform_executable_dir(nullptr)) / "screenshots";
    fs::remove(dir / shot_name);
    for (int f = 0; f < frames; ++f) {
        draw_frame(*gr_active_table(), f);
        if (f == frames - 1) {
            // The shot goes to the next swap: earlier presents still in the
            // ring are swapped first.
            rt_drain();
            EXPECT_EQ(present_shot_request(shot_name.c_str()), 1);
        }
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
        if (entry_between && f == 1) {
            gl_renderer_sync_cpu();  // an entry point between frames
            EXPECT_EQ(rt_held(), s_rth_on ? 1 : 0);
        }
        gl_renderer_render_thread_frame_boundary();
        if (entry_between && f == 1) {
            EXPECT_EQ(rt_held(), 0) << "the next boundary hands the thread back";
        }
    }
    gl_renderer_sync_cpu();  // drains the ring; the GL state is ours
    RunResult r;
    r.words = gl_test::read_surface_words(0, 0, 640, 480);
    r.shot = read_file(dir / shot_name);
    return r;
}

TEST_F(GlRenderThread, TheTableThroughTheRingEqualsDirectDrawing) {
    sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 320, 240);
    const RunResult direct = run_frames("rt_direct.png", 4, true);
    ASSERT_FALSE(direct.shot.empty()) << "the direct run's screenshot";
    for (int ahead : {1, 2, 8}) {
        SCOPED_TRACE("frames ahead " + std::to_string(ahead));
        gl_renderer_shutdown();
        SetUp();
        sdl3::SDL_SetWindowSize(gl_test::hidden_window(), 320, 240);
        ASSERT_TRUE(gl_renderer_render_thread_start(ahead));
        ASSERT_EQ(gr_active_table(), &GL_RT_BACKEND);
        const RunResult threaded = run_frames("rt_ahead" + std::to_string(ahead) + ".png", 4, true);
        RtStats st{};
        rt_get_stats(&st);
        EXPECT_GT(st.records, 100u) << "the operations went through the ring";
        EXPECT_EQ(st.max_frames, ahead);
        RtAcquireEvent ev[8];
        const int n = rt_acquire_events(ev, 8);
        ASSERT_GE(n, 1);
        bool saw_entry = false;
        for (int i = 0; i < n; ++i) saw_entry = saw_entry || std::string(ev[i].reason) == "sync_cpu";
        EXPECT_TRUE(saw_entry);
        ASSERT_EQ(threaded.words.size(), direct.words.size());
        size_t first = threaded.words.size();
        long differ = 0;
        for (size_t i = 0; i < threaded.words.size(); ++i)
            if (threaded.words[i] != direct.words[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0) << "first differing word at (" << first % 640 << ", " << first / 640 << ")";
        EXPECT_FALSE(threaded.shot.empty());
        EXPECT_TRUE(threaded.shot == direct.shot) << "the presented pictures differ";
        gl_renderer_render_thread_stop();
        EXPECT_EQ(gr_active_table(), &GL_BACKEND);
    }
}

TEST_F(GlRenderThread, AnUploadWhileDetachedIsInTheCpuCopyAfterAnAcquire) {
    ASSERT_TRUE(gl_renderer_render_thread_start(2));
    std::vector<uint16_t> block(16 * 4);
    for (size_t i = 0; i < block.size(); ++i) block[i] = (uint16_t)(0x4000 + i);
    gr_active_table()->vram_transfer_in(100, 300, 16, 4, block.data());
    gl_renderer_render_thread_frame_boundary();
    gl_renderer_sync_cpu();
    ASSERT_EQ(rt_held(), 1);
    ASSERT_EQ(s_vram, s_rth_vram_pub);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(s_vram[(size_t)(300 + y) * 1024 + 100 + x], block[(size_t)y * 16 + x]) << x << "," << y;
    // Handed back, the private copy has it too.
    gl_renderer_render_thread_frame_boundary();
    EXPECT_EQ(s_rth_vram_priv[300 * 1024 + 100], 0x4000);
}

TEST_F(GlRenderThread, RecordingCases) {
    ASSERT_TRUE(gl_renderer_render_thread_start(8));
    const GrBackend& b = GL_RT_BACKEND;
    RtStats before{}, after{};
    // An empty upload: a 16-byte payload and the stamp (one 48-byte record).
    rt_get_stats(&before);
    b.vram_transfer_in(10, 10, 0, 5, nullptr);
    rt_get_stats(&after);
    EXPECT_EQ(after.records - before.records, 1u);
    EXPECT_EQ(after.bytes - before.bytes, 48u);
    // A present without overlays: its header and the stamp after the record's.
    rt_get_stats(&before);
    const uint64_t presents0 = s_rth_presents;
    EXPECT_EQ(gl_renderer_present_vram(0, 0, 320, 240, 0, 0), 1);
    rt_get_stats(&after);
    EXPECT_EQ(after.bytes - before.bytes, 16u + kRthPresentHeaderBytes + kRthStampBytes);
    EXPECT_EQ(s_rth_presents, presents0 + 1);
    // A fifth wide target: no slot, op 24 recorded all the same.
    b.wide_configure(424, 52);
    for (int base : {0, 512, 320, 640}) b.wide_set_target(base);
    EXPECT_EQ(s_rthm_cur, 1);
    rt_get_stats(&before);
    b.wide_set_target(700);
    rt_get_stats(&after);
    EXPECT_EQ(s_rthm_cur, 0);
    EXPECT_EQ(after.records - before.records, 1u);
    b.wide_configure(0, 0);
    // A scale query is answered from the mirror without stopping the thread.
    EXPECT_EQ(b.scale(), 2);
    EXPECT_EQ(rt_held(), 0);
    // An upload above 16 MiB runs directly after synchronising.
    std::vector<uint16_t> big((size_t)1024 * 8200, 0x1234);
    b.vram_transfer_in(0, 0, 1024, 8200, big.data());
    EXPECT_EQ(rt_held(), 1);
    RtAcquireEvent ev[2];
    ASSERT_GE(rt_acquire_events(ev, 2), 1);
    EXPECT_STREQ(ev[0].reason, "oversize_upload");
    gl_renderer_render_thread_frame_boundary();
    EXPECT_EQ(rt_held(), 0);
    // A 24-bit display makes every operation synchronise and run directly.
    gpu_write_gp1(0x08000011);
    b.fill_rect(0, 0, 8, 8, 0x001F);
    EXPECT_EQ(rt_held(), 1);
    ASSERT_GE(rt_acquire_events(ev, 2), 1);
    EXPECT_STREQ(ev[0].reason, "depth24");
    gpu_write_gp1(0x08000001);
}

TEST_F(GlRenderThread, StartRefusalsLimitsAndStatistics) {
    gpu_write_gp1(0x08000011);  // 24-bit display: not eligible
    EXPECT_FALSE(gl_renderer_render_thread_start(2));
    EXPECT_EQ(s_rth_vram_priv, nullptr);
    EXPECT_FALSE(gl_renderer_render_thread_active());
    gpu_write_gp1(0x08000001);
    ASSERT_TRUE(gl_renderer_render_thread_start(0));
    EXPECT_TRUE(gl_renderer_render_thread_start(3)) << "already running";
    RtStats st{};
    rt_get_stats(&st);
    EXPECT_EQ(st.max_frames, 1);
    char json[2048];
    const int len = gl_renderer_render_thread_json(json, sizeof json);
    ASSERT_GT(len, 0);
    ASSERT_LT(len, (int)sizeof json);
    EXPECT_NE(std::string(json).find("\"recent_acquires\":[],"), std::string::npos) << json;
    EXPECT_NE(std::string(json).find("\"active\":1,\"held\":0,\"max_frames\":1,"), std::string::npos) << json;
    // A piece that does not fit ends the writing: the first piece's length.
    char tiny[16];
    const int cut = gl_renderer_render_thread_json(tiny, sizeof tiny);
    EXPECT_GT(cut, (int)sizeof tiny);
    EXPECT_LT(cut, len);
    EXPECT_EQ(std::string(tiny).size(), sizeof tiny - 1);
    gl_renderer_render_thread_stop();
    ASSERT_TRUE(gl_renderer_render_thread_start(20));
    rt_get_stats(&st);
    EXPECT_EQ(st.max_frames, 8);
    EXPECT_EQ(gl_renderer_render_thread_measure(5), 0);
    EXPECT_EQ(s_rthf_want.load(), 1);
    EXPECT_EQ(gl_renderer_render_thread_measure(0), 1);
    gl_renderer_render_thread_stop();
    // Without a context nothing starts and nothing is allocated.
    gl_renderer_shutdown();
    EXPECT_FALSE(gl_renderer_render_thread_start(2));
    EXPECT_EQ(s_rth_vram_priv, nullptr);
}

// The executor run directly on this thread (which keeps the context) while
// a test ring, whose executor waits at a gate, has three frames ended and
// none completed: the render thread counts as two frames behind.
std::atomic<bool> g_gate{false};
void gated_exec(void*, const RtRecordHeader*, const void*) {
    while (!g_gate.load()) std::this_thread::yield();
}
void no_ctx(void*, int) {}

TEST_F(GlRenderThread, TwoFramesBehindEverySecondPresentIsSkipped) {
    g_gate = false;
    const RtConfig cfg{0x100000, 8, gated_exec, no_ctx, nullptr, nullptr};
    ASSERT_EQ(rt_start(&cfg), 1);
    ASSERT_NE(rt_cmd_begin(1, 0, 4), nullptr);
    rt_cmd_commit();
    rt_frame_end();
    rt_frame_end();
    rt_frame_end();
    EXPECT_EQ(rt_frames_ahead(), 2u);
    rthf_reset_for_test();
    uint8_t rec[16 + kRthPresentHeaderBytes + kRthStampBytes] = {};
    RtRecordHeader* h = reinterpret_cast<RtRecordHeader*>(rec);
    *h = RtRecordHeader{sizeof rec, RTH_PRESENT_VRAM, 0, kRthPresentHeaderBytes + kRthStampBytes, 0};
    int32_t* args = reinterpret_cast<int32_t*>(rec + 16 + 44);
    args[2] = 320, args[3] = 240;
    reinterpret_cast<int32_t*>(rec + 16)[19] = 6;
    const uint64_t stale0 = s_rth_presents_stale;
    std::vector<uint64_t> presented;
    for (int i = 0; i < 4; ++i) {
        gl_rth_exec(nullptr, h, rec + 16);
        presented.push_back(s_rth_presents_stale - stale0);
    }
    EXPECT_EQ(presented, (std::vector<uint64_t>{1, 1, 2, 2})) << "skipped, shown, skipped, shown";
    g_gate = true;
    rt_stop();
}

TEST_F(GlRenderThread, FrameCostsWithAndWithoutTimerQueries) {
    // A fill and a frame end, each with its (zero) stamp.
    uint8_t rec[64] = {};
    RtRecordHeader* fill = reinterpret_cast<RtRecordHeader*>(rec);
    *fill = RtRecordHeader{64, RTH_FILL, 0, 20 + kRthStampBytes, 0};
    uint32_t* w = reinterpret_cast<uint32_t*>(rec + 16);
    w[2] = 8, w[3] = 8, w[4] = 0x1F;
    RtRecordHeader close{48, RTH_FRAME_COST, 0, 4 + kRthStampBytes, 0};
    const uint32_t zero[8] = {};

    setenv("PSX_DYNRES_GPU_TIMER", "0", 1);
    rthf_reset_for_test();
    s_rthf_want = 1;
    const uint64_t frames0 = s_rthf_frames.load(), gpu0 = s_rthf_gpu_frames.load();
    gl_rth_exec(nullptr, fill, w);
    gl_rth_exec(nullptr, &close, zero);
    EXPECT_EQ(s_rthf_qok, 0);
    EXPECT_EQ(s_rthf_frames.load(), frames0 + 1) << "measured on the CPU at once";
    EXPECT_EQ(s_rthf_gpu_frames.load(), gpu0);

    unsetenv("PSX_DYNRES_GPU_TIMER");
    rthf_reset_for_test();
    gl_rth_exec(nullptr, fill, w);
    EXPECT_EQ(s_rthf_qok, 1) << "llvmpipe offers timer queries";
    // Three pauses: four segments, still a valid frame.
    for (int i = 0; i < 3; ++i) {
        rthf_pause(rt_now_ns());
        rthf_resume(rt_now_ns());
    }
    const uint64_t dropped0 = s_rthf_dropped.load();
    gl_rth_exec(nullptr, &close, zero);
    EXPECT_EQ(s_rthf_dropped.load(), dropped0);
    g_gl.Finish();
    gl_rth_exec(nullptr, fill, w);  // the next frame harvests the finished one
    gl_rth_exec(nullptr, &close, zero);
    EXPECT_GT(s_rthf_gpu_frames.load(), gpu0) << "a GPU result arrived";
    // Four pauses: a fifth segment taints the frame.
    gl_rth_exec(nullptr, fill, w);
    for (int i = 0; i < 4; ++i) {
        rthf_pause(rt_now_ns());
        rthf_resume(rt_now_ns());
    }
    gl_rth_exec(nullptr, &close, zero);
    EXPECT_EQ(s_rthf_dropped.load(), dropped0 + 1);
    s_rthf_want = 0;
    rthf_reset_for_test();
}

// The guest cycle the recording side reads while this test plays the
// emulation thread.
uint64_t g_guest_cycle = 0;
uint64_t guest_cycle() { return g_guest_cycle; }

// What the render thread runs is stamped with the frame and guest cycle it
// was recorded at, though the emulation side has moved on: a fill, a draw and
// a present recorded at frame F while the thread is parked, run after the
// counter moved to F + 2, note F in the coherence and present rings, the GPU
// timeline (with the recorded cycle) and the thumbnail. Then frames drawn
// through the table while this thread moves the counter at every boundary
// (as the emulation thread does at each blank) note each its own frame; the
// race detector sees a render-thread read of the moving counter.
TEST_F(GlRenderThread, RecordsKeepTheFrameAndCycleTheyWereRecordedAt) {
    const uint64_t frame0 = s_frame_count;
    const TraceStamps stamps0 = g_trace_stamps;
    ASSERT_TRUE(debug_server_init(0));
    g_trace_stamps.cycle = guest_cycle;
    ASSERT_TRUE(gl_renderer_render_thread_start(2));
    gl_renderer_sync_cpu();  // the render thread is parked until the boundary
    ASSERT_EQ(rt_held(), 1);

    const uint64_t F = 7000;
    s_frame_count = F;
    g_guest_cycle = 123456789;
    const uint64_t coh0 = gl_renderer_coh_total(), pres0 = gl_renderer_pres_total();
    const uint64_t timeline0 = s_gpu_timeline_total.load();
    const uint32_t fill[5] = {0, 0, 64, 64, 0x001F};
    const uint32_t tri[7] = {10, 10, 200, 20, 30, 180, 0x03E0};
    const int32_t present[6] = {0, 0, 320, 240, 0, 0};
    ASSERT_TRUE(rth_record_words(RTH_FILL, 0, fill, 5));
    ASSERT_TRUE(rth_record_words(RTH_FLAT_TRI, 0, tri, 7));
    ASSERT_EQ(rth_record_present(RTH_PRESENT_VRAM, 6, present), 1);
    s_frame_count = F + 2;
    g_guest_cycle += 2 * 564480;
    gl_renderer_render_thread_frame_boundary();  // hands the thread back: it runs them now
    gl_renderer_sync_cpu();

    struct Kind {
        uint8_t kind;
        const char* what;
    } kinds[] = {{2, "fill"}, {5, "draw"}, {8, "present"}};
    const uint64_t coh1 = gl_renderer_coh_total();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        int seen = 0;
        for (uint64_t i = coh0; i < coh1; ++i) {
            GlCohRecord r{};
            ASSERT_EQ(gl_renderer_coh_get(i, &r), 1);
            if (r.kind != k.kind) continue;
            ++seen;
            EXPECT_EQ(r.frame, F);
        }
        EXPECT_GT(seen, 0);
    }
    ASSERT_EQ(gl_renderer_pres_total(), pres0 + 1);
    GlPresRecord pr{};
    ASSERT_EQ(gl_renderer_pres_get(pres0, &pr), 1);
    EXPECT_EQ(pr.frame, F);
    int presents_noted = 0;
    for (uint64_t i = timeline0; i < s_gpu_timeline_total.load(); ++i) {
        const GpuTimelineSlot& t = s_gpu_timeline_ring[i % kGpuTimelineCapacity];
        if (t.kind.load() != 6) continue;
        ++presents_noted;
        EXPECT_EQ(t.frame.load(), F);
        EXPECT_EQ(t.cycle.load(), 123456789u);
    }
    EXPECT_EQ(presents_noted, 1);
    // The thumbnail's read-back is handed to the ring at the next present
    // (of a changed picture: an unchanged one is not presented again).
    g_gl.Finish();
    GL_RT_BACKEND.fill_rect(0, 0, 16, 16, 0x7C00);
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    uint32_t oldest = 0, newest = 0;
    ASSERT_GT(present_image_ring_sequence_span(&oldest, &newest), 0u);
    uint8_t* rgb = nullptr;
    int tw = 0, th = 0;
    int32_t thumb_frame = -1;
    ASSERT_TRUE(present_image_ring_get_sequence_rgb(newest, &rgb, &tw, &th, &thumb_frame));
    std::free(rgb);
    EXPECT_EQ(thumb_frame, (int32_t)F);

    // The counter moves while the render thread plays the frames' draws.
    const GrBackend& b = GL_RT_BACKEND;
    const uint64_t coh2 = gl_renderer_coh_total();  // held: the next boundary hands the thread back
    gl_renderer_render_thread_frame_boundary();
    constexpr int k_frames = 24;
    for (int f = 0; f < k_frames; ++f) {
        s_frame_count = F + 10 + f;
        for (int i = 0; i < 16; ++i) b.draw_flat_triangle(f, i, f + 40, i, f, i + 40, (uint16_t)(0x7C00 | i));
        b.fill_rect(f * 16, 300, 16, 16, 0x001F);
        gl_renderer_render_thread_frame_boundary();
    }
    gl_renderer_sync_cpu();
    int fills = 0;
    for (uint64_t i = coh2; i < gl_renderer_coh_total(); ++i) {
        GlCohRecord r{};
        ASSERT_EQ(gl_renderer_coh_get(i, &r), 1);
        if (r.kind == 2 && r.y1 == 300) {
            ++fills;
            EXPECT_EQ(r.frame, F + 10 + r.x1 / 16) << "fill at x " << r.x1;
        } else if (r.kind == 5 && r.y1 < 100) {
            EXPECT_EQ(r.frame, F + 10 + r.x1) << "draw at x " << r.x1;
        }
    }
    EXPECT_EQ(fills, k_frames);
    gl_renderer_shutdown();
    debug_server_shutdown();
    g_trace_stamps = stamps0;
    s_frame_count = frame0;
}

// The latency ring stamps a present's swap into the slot of the host frame the
// present was recorded in, though the emulation side began newer frames before
// the render thread ran it; when the ring has gone round since, that slot holds
// a newer frame and is left alone.
TEST_F(GlRenderThread, ASwapIsStampedIntoTheSlotOfTheFrameItPresents) {
    const uint64_t frame0 = s_frame_count;
    const struct {
        const char* what;
        uint64_t begun_after;  // frames the emulation side begins before the present runs
        bool stamped;
    } cases[] = {
        {"two frames begun since", 2, true},
        {"the ring gone round since", kLatencyCapacity, false},
    };
    ASSERT_TRUE(gl_renderer_render_thread_start(2));
    uint16_t colour = 0x001F;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gl_renderer_sync_cpu();  // the render thread is parked until the boundary
        ASSERT_EQ(rt_held(), 1);
        s_frame_count += 100;
        latency_ring_frame_begin();
        const uint64_t recorded = s_lat_counter.load() - 1;
        const uint64_t pres0 = gl_renderer_pres_total();
        const uint32_t fill[5] = {0, 0, 64, 64, colour};  // a changed picture: it is presented
        colour = (uint16_t)(colour << 5);
        const int32_t present[6] = {0, 0, 320, 240, 0, 0};
        ASSERT_TRUE(rth_record_words(RTH_FILL, 0, fill, 5));
        ASSERT_EQ(rth_record_present(RTH_PRESENT_VRAM, 6, present), 1);
        for (uint64_t i = 0; i < c.begun_after; ++i) {
            ++s_frame_count;
            latency_ring_frame_begin();
        }
        gl_renderer_render_thread_frame_boundary();  // hands the thread back: it presents now
        gl_renderer_sync_cpu();
        ASSERT_EQ(gl_renderer_pres_total(), pres0 + 1);
        const uint64_t newest = s_lat_counter.load() - 1;
        const uint64_t oldest_kept = newest >= kLatencyCapacity ? newest - (kLatencyCapacity - 1) : 0;
        for (uint64_t n = std::max(recorded, oldest_kept); n <= newest; ++n) {
            const LatencySlot& slot = s_lat[n & (kLatencyCapacity - 1)];
            ASSERT_EQ(slot.frame.load(), n);
            const bool expected = c.stamped && n == recorded;
            EXPECT_EQ(slot.swap_begin.load() != 0, expected) << "slot " << n - recorded << " after the recorded one";
            EXPECT_EQ(slot.swap_end.load() != 0, expected) << "slot " << n - recorded << " after the recorded one";
            if (expected) {
                EXPECT_GE(slot.swap_end.load(), slot.swap_begin.load());
            }
        }
    }
    gl_renderer_shutdown();
    s_frame_count = frame0;
}

}  // namespace
