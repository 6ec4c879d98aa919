// Diagnostics getters: the transfer histories at and past their limits, the
// VRAM peek, the texture-correction switch against the precise-vertex
// enable, and the one-shot shaded-quad capture.
#include <cstring>
#include <string>
#include <vector>

#include "gpu/gpu_diagnostics.h"
#include "gpu/ws_prims.h"
#include "gpu/widescreen.h"
#include "gpu/runtime_services.h"
#include "runtime/cpu/cpu_state.h"
#include "tests/gpu/common/gpu_test_util.h"

namespace {

// The histories live for the whole run (a reset keeps them): start empty.
class Diagnostics : public RecordingGpu {
protected:
    // The base set-up runs first; then both histories are emptied. A count of 0 means no entries,
    // and a slot of -1 means that no transfer is being captured, so words cannot land in an entry
    // left by an earlier test.
    void SetUp() override {
        RecordingGpu::SetUp();
        a0_history_count = 0;
        a0_capture_slot = -1;
        c0_history_count_fwd = 0;
        c0_capture_slot_fwd = -1;
    }
};

TEST_F(Diagnostics, ReadHistoryKeepsTheLast256ReadsOldestFirst) {
    // One 1 x 1 read whose frame number and x are both derived from n, so an entry shows which
    // read it came from. Fetching the word completes the transfer before the next command.
    auto read = [](uint32_t n) {
        s_frame_count = n;
        gp0({0xC0000000, n & 0x3FF, 0x00010001});
        gpu_read_gpuread();
    };
    for (uint32_t n = 1; n <= 10; ++n) read(n);
    EXPECT_EQ(gpu_get_c0_count(), 10);
    EXPECT_EQ(gpu_get_c0_frame(0), 1u);
    // Index 10 is one past the ten entries and gives 0, as does every other index outside the
    // range tested below.
    EXPECT_EQ(gpu_get_c0_frame(10), 0u);
    // After 300 reads the first 300 - 256 = 44 are gone, so index 0 is read 45 and index 255 is
    // read 300. The total keeps counting past the limit while the count stays at 256.
    for (uint32_t n = 11; n <= 300; ++n) read(n);
    EXPECT_EQ(gpu_get_c0_total(), 300u);
    EXPECT_EQ(gpu_get_c0_count(), 256);
    EXPECT_EQ(gpu_get_c0_frame(0), 45u) << "the oldest kept read";
    EXPECT_EQ(gpu_get_c0_frame(255), 300u);
    EXPECT_EQ(gpu_get_c0_frame(256), 0u);
    EXPECT_EQ(gpu_get_c0_frame(-1), 0u);
    int x = -1, w = -1;
    uint32_t reads = 0;
    // Output pointers the caller does not want may be null.
    ASSERT_EQ(gpu_get_c0_history(0, &x, nullptr, &w, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &reads), 1);
    EXPECT_EQ(x, 45);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(reads, 1u);
    EXPECT_EQ(gpu_get_c0_history(256, &x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr),
              0);
}

TEST_F(Diagnostics, UploadHistoryStopsAt128AndStopsCapturingWords) {
    CPUState cpu{};
    // Registers 29 and 31 are reported as sp and ra. Each of the others gets its own number as its
    // value, so a mixed-up register shows.
    cpu.gpr[29] = 0x80001000;
    cpu.gpr[31] = 0x80020000;
    cpu.gpr[17] = 17;
    cpu.gpr[18] = 18;
    cpu.gpr[4] = 4;
    cpu.gpr[5] = 5;
    // The RAM double is indexed in words, so address 0x80001000 is word 0x1000 / 4. Only the first
    // and the last of the ten captured stack words are set.
    doubles::ram[0x1000 / 4] = 0xCAFE0000;
    doubles::ram[0x1000 / 4 + 9] = 0xCAFE0009;
    debug_cpu_ptr = &cpu;
    g_debug_current_func_addr = 0x80012340;
    s_frame_count = 77;
    // Each upload is two pixels at x = n, sent as one word with n in both halves.
    for (uint32_t n = 0; n < 128; ++n) gp0({0xA0000000, n, 0x00010002, 0x10000 * n + n});
    EXPECT_EQ(gpu_get_a0_count(), 128);
    gp0({0xA0000000, 0x00000200, 0x00010004, 0xAAAAAAAA, 0xBBBBBBBB});  // the 129th
    // The pointer refers to a local variable, so it is cleared once the uploads are done. The
    // getters below must therefore answer from what was stored at capture time.
    debug_cpu_ptr = nullptr;
    EXPECT_EQ(gpu_get_a0_count(), 128);
    EXPECT_EQ(vram_at(0x200, 0), 0xAAAA) << "the upload itself still happens";
    int x = -1, w = -1;
    uint32_t word0 = 0, words = 0;
    ASSERT_EQ(gpu_get_a0_history(127, &x, nullptr, &w, nullptr, &word0, nullptr, &words), 1);
    EXPECT_EQ(x, 127);
    EXPECT_EQ(w, 2);
    // 127 is 0x7F, in both halves of the word.
    EXPECT_EQ(word0, 0x7F007Fu);
    // Had the two extra words been added to the last entry, this would be 3.
    EXPECT_EQ(words, 1u) << "no words of the 129th upload reach an entry";
    EXPECT_EQ(gpu_get_a0_history(128, &x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    uint32_t func = 0, sp = 0, ra = 0, r17 = 0, stack[10] = {};
    ASSERT_EQ(gpu_get_a0_extra(0, &func, &sp, &ra, &r17, stack), 1);
    EXPECT_EQ(func, 0x80012340u);
    EXPECT_EQ(sp, 0x80001000u);
    EXPECT_EQ(ra, 0x80020000u);
    EXPECT_EQ(r17, 17u);
    EXPECT_EQ(stack[0], 0xCAFE0000u);
    EXPECT_EQ(stack[9], 0xCAFE0009u);
    uint32_t r18 = 0, r4 = 0, r5 = 0, frame = 0;
    ASSERT_EQ(gpu_get_a0_src(5, &r18, &r4, &r5, &frame), 1);
    // 18 + 4 + 5.
    EXPECT_EQ(r18 + r4 + r5, 27u);
    EXPECT_EQ(frame, 77u);
    EXPECT_EQ(gpu_get_a0_src(-1, &r18, &r4, &r5, &frame), 0);
}

// Kept outside the test because the backend table takes a plain function, which cannot capture a
// local counter.
int g_reads = 0;
uint16_t counting_read(int, int) {
    ++g_reads;
    return 0x1234;
}

TEST_F(Diagnostics, VramPeekAsksTheBackendOnlyInsideVram) {
    // A copy of the recording backend with only the pixel read replaced, so the shared table stays
    // as it was.
    GrBackend counting = recording::RECORDING_BACKEND;
    counting.vram_read = counting_read;
    doubles::gl_table = &counting;
    gr_set_backend(1);
    // Reset after the switch, so that only the reads made by the peeks are counted.
    g_reads = 0;
    EXPECT_EQ(gpu_vram_peek(1024, 0), 0);
    EXPECT_EQ(gpu_vram_peek(0, 512), 0);
    EXPECT_EQ(gpu_vram_peek(-1, 0), 0);
    EXPECT_EQ(g_reads, 0);
    // The last valid column and row; the peeks above were just past each limit or negative.
    EXPECT_EQ(gpu_vram_peek(1023, 511), 0x1234);
    EXPECT_EQ(g_reads, 1);
    // The table in use is a local variable, so the recording backend must be active again before
    // the test returns.
    recording::activate();
}

TEST_F(Diagnostics, CountersAndDrawArea) {
    // The counters run for the whole process: compare what one script adds.
    uint64_t before[5], after[5];
    gpu_get_gp0_stats(&before[0], &before[1], &before[2], &before[3], &before[4]);
    const uint64_t words = gpu_get_gp0_count();
    const uint32_t e3 = gpu_get_opcode_count(0x1E3);
    // Seven words: three register settings, a nop and a fill of three words. The fill's second
    // word is 0 but counts as a parameter, so the nop count rises by one only.
    gp0({0xE3000000 | 8 | 4 << 10, 0xE4000000 | 300 | 200 << 10, 0xE5000000 | 0x7FF | (3u << 11), 0x00000000,
         0x02000000, 0, 0x00010001});
    gpu_get_gp0_stats(&after[0], &after[1], &after[2], &after[3], &after[4]);
    EXPECT_EQ(after[0] - before[0], 1u) << "nop";
    EXPECT_EQ(after[1] - before[1], 1u) << "fill";
    EXPECT_EQ(after[2] - before[2], 0u) << "draw";
    EXPECT_EQ(after[4] - before[4], 0u) << "copy";
    EXPECT_EQ(gpu_get_gp0_count() - words, 7u);
    EXPECT_EQ(gpu_get_opcode_count(0x1E3) - e3, 1u) << "the opcode is taken modulo 256";
    // Left, top, right and bottom of the drawing area, then the draw offset. The offset is a
    // signed 11-bit number, so 0x7FF reads as -1.
    int32_t area[6];
    gpu_get_draw_area(area);
    const int32_t expected[6] = {8, 4, 300, 200, -1, 3};
    EXPECT_EQ(std::memcmp(area, expected, sizeof area), 0);
    // Starting at 9 shows that the call really writes both values.
    uint32_t first = 9, last = 9;
    gpu_gp0_ring_frame_span(&first, &last);
    EXPECT_EQ(first + last, 0u);
    EXPECT_EQ(gpu_gp0_ring_max_words(), 12);
}

TEST_F(Diagnostics, TextureCorrectionSwitchDecidesThePreciseVertexEnable) {
    // The enable is on when any of the four inputs is non-zero; the rows turn them on one at a
    // time, and the last row passes a switch value other than 0 or 1.
    struct Case {
        int on;
        bool geometry;
        int nclip, nw_correction;
        const char* expected;
    } cases[] = {
        {1, false, 0, 0, "pgxp_enabled 1"}, {0, false, 0, 0, "pgxp_enabled 0"},
        {0, true, 0, 0, "pgxp_enabled 1"},  {0, false, 1, 0, "pgxp_enabled 1"},
        {0, false, 0, 1, "pgxp_enabled 1"}, {7, false, 0, 0, "pgxp_enabled 1"},
    };
    for (const Case& c : cases) {
        doubles::geometry_correction = c.geometry;
        ws_precise_nclip_cfg = c.nclip;
        s_native_wide_projection_correction = c.nw_correction;
        // Cleared after the inputs are set, so exactly one call, made by the switch, is expected.
        doubles::calls.clear();
        gpu_texture_correction_set(c.on);
        // The getter reports the switch alone, as 0 or 1: with only geometry correction on it
        // gives 0 although the enable is 1, and a switch value of 7 gives 1.
        EXPECT_EQ(gpu_texture_correction_enabled(), c.on != 0);
        EXPECT_EQ(doubles::calls_with("pgxp_enabled"), std::vector<std::string>{c.expected})
            << c.on << c.geometry << c.nclip << c.nw_correction;
    }
    doubles::geometry_correction = false;
    ws_precise_nclip_cfg = 0;
    s_native_wide_projection_correction = 0;
    // Set last, so that the enable is worked out again with the other three inputs already off.
    gpu_texture_correction_set(0);
}

TEST_F(Diagnostics, ShadedQuadCaptureHoldsAtMost32AndReadingDisarms) {
    gp0({0xE3000000, 0xE4000000 | 1023 | 511 << 10, 0xE5000000 | 10});
    // A 16 x 16 shaded quad of eight words, colour and vertex in turn. The quad's number is put in
    // the first colour so that its record can be recognised.
    auto quad = [](uint32_t n) {
        gp0({0x38000000 | n, 0x00000000, 0x00010101, 0x00000010, 0x00020202, 0x00100000, 0x00030303,
             0x00100010});
    };
    quad(1);
    EXPECT_EQ(gpu_get_shaded_quad_capture(nullptr), 0) << "nothing is captured before arming";
    gpu_arm_shaded_quad_capture();
    // One quad more than the capture holds; the 33rd is dropped and the 32nd stays in the last
    // record.
    for (uint32_t n = 1; n <= 33; ++n) quad(n);
    const uint8_t* buf = nullptr;
    EXPECT_EQ(gpu_get_shaded_quad_capture(&buf), 32);
    ASSERT_NE(buf, nullptr);
    int32_t rec[12];
    // A record is 48 bytes, twelve 32-bit numbers: four x, four y and four colours. The second
    // vertex has x = 16 and the draw offset adds 10, which gives the 26 below.
    std::memcpy(rec, buf + 48 * 31, sizeof rec);
    EXPECT_EQ(rec[0], 10) << "x after the draw offset";
    EXPECT_EQ(rec[1], 26);
    EXPECT_EQ(rec[6], 16);
    // The y of the third vertex; the draw offset has no y part here.
    EXPECT_EQ(rec[8], 32) << "the first vertex colour of the 32nd quad";
    EXPECT_EQ(rec[11], 0x030303);
    quad(2);
    EXPECT_EQ(gpu_get_shaded_quad_capture(&buf), 32) << "disarmed: no further quad is taken";
}

}  // namespace
