// The host frame in the whole start-up, headless: a guest program that counts
// 120 VBlank interrupts and reads both pads at each one runs from the reset
// vector of a test backend (in a child process). Every frame skips its
// present, the frame counter ends at 120 and the pads read released.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../startup/rom_program.h"
#include "../startup/startup_test_util.h"
#include "devices/sio/sio.h"
#include "trace/frame_counter.h"
#include "host/frame/host_frame.h"

using namespace startup_test;

namespace {

// After the run: the frame counter, the last outcome and the pad state words.
void save_frame_state() {
    std::ofstream("frames.txt") << s_frame_count << " " << g_last_host_frame_outcome.present_skipped << " "
                                << sio_get_pad_buttons_slot(0) << " " << sio_get_pad_buttons_slot(1) << "\n";
}

unsigned word(const std::vector<unsigned char>& r, int i) {
    return (unsigned)r[4 * i] | (unsigned)r[4 * i + 1] << 8 | (unsigned)r[4 * i + 2] << 16 |
           (unsigned)r[4 * i + 3] << 24;
}

}  // namespace

TEST(HostFrameStartup, HeadlessGuestCountsOneHundredTwentyVBlanks) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path folder = work_folder("HeadlessGuestCountsOneHundredTwentyVBlanks");
    const fs::path rom = write_rom_with_program(folder, GUEST_PROGRAM_HOST_FRAME_VBLANK_COUNT_EXE);
    EXPECT_EXIT(run_startup(folder, {"--headless", "--bios", rom.string()}, {}, save_frame_state),
                ::testing::ExitedWithCode(0), "");
    const std::vector<unsigned char> result = read_bytes(folder / "result.bin");
    ASSERT_EQ(result.size(), 256u);
    EXPECT_EQ(word(result, 0), 0x7B1A4C20u) << read_text(folder / "stdout.txt") << read_text(folder / "stderr.txt");
    EXPECT_EQ(word(result, 1), 120u);
    // Pad 1 answers every read (the second port has no pad in this set-up);
    // no answered read has a button held.
    EXPECT_EQ(word(result, 2), 120u);
    for (int port = 0; port < 2; ++port)
        EXPECT_EQ(word(result, 3 + 2 * port), 0u) << "reads of pad " << port + 1 << " with a button held";
    std::ifstream in(folder / "frames.txt");
    uint64_t frames = 0;
    unsigned skipped = 0, pad0 = 0, pad1 = 0;
    in >> frames >> skipped >> pad0 >> pad1;
    EXPECT_EQ(frames, 120u);
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(pad0, 0xFFFFu);
    EXPECT_EQ(pad1, 0xFFFFu);
}
