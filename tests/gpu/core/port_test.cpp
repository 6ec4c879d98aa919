// GP0/GP1 ports: command assembly, uploads, readback, polylines, GP1 and
// GPUSTAT, as word scripts against the recording backend.
#include "gpu/gpu_internal.h"
#include "gpu/gr_backend.h"
#include "tests/gpu/common/gpu_test_util.h"

using Port = RecordingGpu;

TEST_F(Port, StatusAfterResetHasOnlyDisplayDisabledAndReadyBits) {
    // The whole word is compared, so any further bit set after a reset fails here, the VRAM-to-CPU
    // ready bit 27 among them.
    EXPECT_EQ(gpu_read_gpustat(), (1u << 23) | (1u << 26) | (1u << 28));
}

TEST_F(Port, CommandLengthsDecideWhenACommandExecutes) {
    // The counts run on across resets: what this test adds is read.
    const uint32_t e6 = gp0_opcode_count[0xE6], c3 = gp0_opcode_count[0x3C];
    gpu_write_gp0(0xE6000001);  // one word: executes on the word itself
    EXPECT_EQ(recording::named("set_mask_bits"), std::vector<std::string>{"set_mask_bits 1 0"});
    EXPECT_EQ(gp0_opcode_count[0xE6] - e6, 1u);

    gpu_write_gp0(0x3C000000);
    // Ten more words make eleven with the command word, one short of the full length.
    for (int i = 1; i < 11; ++i) gpu_write_gp0(0);
    EXPECT_EQ(gp0_opcode_count[0x3C] - c3, 0u) << "a 12-word command waits for its twelfth word";
    EXPECT_EQ(gp0_state, GP0_COLLECTING);
    gpu_write_gp0(0);
    EXPECT_EQ(gp0_opcode_count[0x3C] - c3, 1u);
    EXPECT_EQ(gp0_state, GP0_IDLE);

    // The expected value -1 marks polylines, whose length is open until a terminator arrives.
    // Other lengths follow the vertex layout: 0x3C has colour, position and texture words for four
    // vertices, 4 x 3 = 12, while 0x2C has one colour and four pairs, 1 + 8 = 9.
    struct Case {
        uint32_t op;
        int words;
    } cases[] = {{0x00, 1}, {0x02, 3}, {0x1F, 1}, {0x20, 4}, {0x24, 7}, {0x2C, 9}, {0x34, 9}, {0x3C, 12},
                 {0x48, -1}, {0x50, 4}, {0x58, -1}, {0x60, 3}, {0x64, 4}, {0x68, 2}, {0x6C, 3}, {0x74, 3},
                 {0x7C, 3}, {0x80, 4}, {0xA0, 3}, {0xC0, 3}, {0xE0, 1}, {0xEF, 1}, {0xF0, 0}, {0xFE, 0}, {0xFF, 1}};
    for (const Case& c : cases) EXPECT_EQ(gp0_command_word_count(c.op), c.words) << std::hex << c.op;
}

TEST_F(Port, UploadOfThreePixelsDropsTheLastHalfword) {
    // Three pixels need two words. The low halfword is the left pixel, so 0x4444 is padding: it
    // must not reach x = 13, yet its word still belongs to the upload.
    gp0({0xA0000000, 0x0014000A, 0x00010003, 0x22221111, 0x44443333});
    EXPECT_EQ(vram_at(10, 20), 0x1111);
    EXPECT_EQ(vram_at(11, 20), 0x2222);
    EXPECT_EQ(vram_at(12, 20), 0x3333);
    EXPECT_EQ(vram_at(13, 20), 0);
    EXPECT_EQ(gp0_state, GP0_IDLE);
    const std::vector<std::string> expected = {"vram_upload_open 1", "vram_transfer_in 10 20 3 1 first=0x1111",
                                               "vram_upload_open 0"};
    EXPECT_EQ(recording::log, expected);
    EXPECT_EQ(doubles::calls_with("xlate"), std::vector<std::string>{"xlate 10 20 3 1"});
    gpu_write_gp0(0xE6000002);  // the next word is a command again
    EXPECT_EQ(check_mask_bit, 1);
}

TEST_F(Port, UploadWrapsAtTheRightEdgeAndZeroSizesMeanFull) {
    gp0({0xA0000000, 0x000003E8, 0x00010064});  // x = 1000, 100 x 1
    // Word i carries the values 2i + 1 and 2i + 2, so each pixel holds its one-based position in
    // the transfer.
    for (uint32_t i = 0; i < 50; ++i) gpu_write_gp0((2 * i + 1) | (2 * i + 2) << 16);
    EXPECT_EQ(vram_at(1000, 0), 1);
    EXPECT_EQ(vram_at(1023, 0), 24);
    // 24 pixels fit between x = 1000 and 1023. The 25th goes on at x = 0 of the same row, not on
    // the next one.
    EXPECT_EQ(vram_at(0, 0), 25);
    EXPECT_EQ(vram_at(75, 0), 100);
    EXPECT_EQ(vram_at(76, 0), 0);
    EXPECT_EQ(vram_at(1000, 1), 0);

    gp0({0xA0000000, 0, 0});
    EXPECT_EQ(vram_write_w, 1024);
    EXPECT_EQ(vram_write_h, 512);
    // The remaining count is in words: 1024 x 512 pixels at two a word is 262144.
    EXPECT_EQ(vram_write_remaining, 262144u);
    gpu_write_gp1(0x01000000);  // command-buffer reset closes the upload
    EXPECT_EQ(recording::log.back(), "vram_upload_open 0");
    EXPECT_EQ(gp0_state, GP0_IDLE);
}

TEST_F(Port, UploadHonoursMaskBits) {
    vram[0] = 0x8001;
    gp0({0xE6000002, 0xA0000000, 0, 0x00010002, 0x00050004});
    EXPECT_EQ(vram_at(0, 0), 0x8001) << "check-mask keeps a pixel whose bit 15 is set";
    EXPECT_EQ(vram_at(1, 0), 0x0005);
    // Now bit 15 is forced on and no longer checked, so the pixel kept above is overwritten:
    // 0x0004 is stored as 0x8004.
    gp0({0xE6000001, 0xA0000000, 0, 0x00010002, 0x00050004});
    EXPECT_EQ(vram_at(0, 0), 0x8004);
    EXPECT_EQ(vram_at(1, 0), 0x8005);
}

TEST_F(Port, ReadbackPacksTwoPixelsAndEndsOnTheLastRow) {
    vram[5 * 1024 + 7] = 0x1234;
    vram[5 * 1024 + 8] = 0x5678;
    // A 1 x 1 readback still delivers a full word, with the upper half zero. That one read ends
    // the transfer and drops status bit 27.
    gp0({0xC0000000, 0x00050007, 0x00010001});
    EXPECT_TRUE(gpu_read_gpustat() & (1u << 27));
    EXPECT_EQ(gpu_read_gpuread(), 0x1234u);
    EXPECT_FALSE(gpu_read_gpustat() & (1u << 27));
    EXPECT_EQ(gpu_read_gpuread(), 0x1234u) << "outside a transfer GPUREAD repeats the latch";

    gp0({0xC0000000, 0x00050007, 0x00010002});
    EXPECT_EQ(gpu_read_gpuread(), 0x56781234u);
    EXPECT_EQ(vram_read_active, 0u);
    // The two transfers are kept in order, so index 1 is the second, with its first word and its
    // number of reads.
    EXPECT_EQ(c0_history_count_fwd, 2u);
    EXPECT_EQ(c0_history_fwd[1].first_words[0], 0x56781234u);
    EXPECT_EQ(c0_history_fwd[1].reads, 1u);
}

TEST_F(Port, FlatPolylineTakesATerminatorPatternAsItsSecondVertex) {
    // As a vertex, 0x55555555 decodes to (-683, -683). A segment 683 lines high is over the size
    // limit, so nothing is drawn although the vertex was accepted.
    gp0({0x480000FF, 0x00000000, 0x55555555});
    EXPECT_TRUE(recording::named("draw_line").empty());
    EXPECT_EQ(gp0_state, GP0_FLAT_POLYLINE);
    gpu_write_gp0(0x55555555);  // after two vertices it ends the polyline
    EXPECT_EQ(gp0_state, GP0_IDLE);

    recording::log.clear();
    // The offset word holds x = 5 and y = 3, which is added to each vertex: (0, 0), (10, 0) and
    // (10, 10) become (5, 3), (15, 3) and (15, 13). Bit 1 of 0x4A turns semi-transparency on.
    gp0({0xE5001805, 0x4AFFFFFF, 0x00000000, 0x0000000A, 0x000A000A, 0x50005000});
    const std::vector<std::string> expected = {"draw_line 5 3 15 3 0x7FFF", "draw_line 15 3 15 13 0x7FFF"};
    EXPECT_EQ(recording::named("draw_line"), expected);
    EXPECT_EQ(recording::named("set_semi_transparency").back(), "set_semi_transparency 1 0");
}

TEST_F(Port, PolylineSkipsOverlongSegmentsButMovesOn) {
    // The step from -600 to 500 is 1100 pixels and is dropped, but 500 still becomes the start of
    // the next segment, which is drawn.
    gp0({0x4800F800, 0x000005A8 /* x = -600 */, 0x000001F4 /* 500 */, 0x000001FE /* 510 */, 0x50005000});
    EXPECT_EQ(recording::named("draw_line"), std::vector<std::string>{"draw_line 500 0 510 0 0x03E0"});
}

TEST_F(Port, ShadedPolylineTakesATerminatorInItsFirstColourPlaceAsAColour) {
    // Taken as a colour, each byte 0x55 is cut to five bits, 10, which packs to 0x294A. The same
    // word in the next colour place, after two vertices, ends the polyline.
    gp0({0x580000F8, 0x00000000, 0x55555555, 0x00000010, 0x55555555});
    EXPECT_EQ(recording::named("draw_shaded_line"),
              std::vector<std::string>{"draw_shaded_line 0 0 0x001F 16 0 0x294A"});
    EXPECT_EQ(gp0_state, GP0_IDLE);
}

TEST_F(Port, Gp1InformationAndResetMirrors) {
    gpu_write_gp1(0x10000007);
    EXPECT_EQ(gpu_read_gpuread(), 2u);
    gpu_write_gp1(0x10000006);
    EXPECT_EQ(gpu_read_gpuread(), 2u) << "index 6 leaves the latch";
    gp0({0xE3000000 | (10u << 10) | 5u, 0xE5000000 | (0x7FFu << 11) | 3u});
    gpu_write_gp1(0x10000003);
    EXPECT_EQ(gpu_read_gpuread(), (10u << 10) | 5u);
    gpu_write_gp1(0x10000005);
    // The latch returns the offset fields as they were written: y = 0x7FF comes back as 0x3FF800
    // in bits 11-21, not as the signed value -1.
    EXPECT_EQ(gpu_read_gpuread(), 0x3FF800u | 3u);

    gpu_write_gp1(0x03000000);
    EXPECT_EQ(display_disabled, 0);
    gpu_write_gp1(0x40000000);  // bits 30-31 ignored: a reset
    EXPECT_EQ(display_disabled, 1);
    EXPECT_EQ(draw_offset_x, 0);
}

TEST_F(Port, WordsTheConsoleIgnoresAreCountedNotFatal) {
    gpu_write_gp1(0x09000001);
    gpu_write_gp1(0x20000000);
    EXPECT_EQ(gp1_ignored_count, 2u);
    gpu_write_gp0(0xF5000000);
    gpu_write_gp0(0x1F000000);
    EXPECT_EQ(gp0_ignored_count, 2u);
    gpu_write_gp0(0xE6000001);  // the port is ready for the next command
    EXPECT_EQ(set_mask_bit, 1);
    EXPECT_TRUE(doubles::calls_with("fatal").empty());
}

TEST_F(Port, DisplayStartRemembersUpToFourFrameBuffers) {
    // Five different starts arrive and four are kept, so the oldest, 0, drops out and 320 moves to
    // the front. The second 0 neither takes a new slot nor renews the first one.
    for (uint32_t x : {0u, 320u, 0u, 640u, 100u, 200u}) gpu_write_gp1(0x05000000 | x);
    EXPECT_EQ(ws_fb_n, 4);
    EXPECT_EQ(ws_fb_base[0], 320);
    EXPECT_EQ(ws_fb_base[3], 200);
    EXPECT_EQ(doubles::calls_with("timeline 2").back(), "timeline 2 200 0");
}

TEST_F(Port, DisplayModeSetsStatusBitsAndVideoTiming) {
    // The low seven bits fill status bits 16-22 in a changed order, as bit 6 moves down to bit 16.
    // Bit 7 goes to status bit 14.
    gpu_write_gp1(0x08000000 | 0x3F | 0x40 | 0x80);
    const uint32_t s = gpu_read_gpustat();
    EXPECT_EQ((s >> 16) & 0x7F, 0x7Fu);  // hres2, hres1, vres, PAL, 24-bit, interlace
    EXPECT_TRUE(s & (1u << 14));
    EXPECT_EQ(doubles::last_pal, 1);
    gpu_write_gp1(0x04000002);
    EXPECT_EQ((gpu_read_gpustat() >> 29) & 3, 2u);
    // Bit 25 follows the DMA direction just selected, so it is read after that write.
    EXPECT_TRUE(gpu_read_gpustat() & (1u << 25));
}

TEST_F(Port, GpustatPollsAreCountedAndResetByVblank) {
    for (int i = 0; i < 10; ++i) gpu_read_gpustat();
    EXPECT_EQ(gpustat_poll_count, 10u);
    // A GP1 reset clears the poll count along with the rest.
    gpu_write_gp1(0x00000000);
    EXPECT_EQ(gpustat_poll_count, 0u);
}
