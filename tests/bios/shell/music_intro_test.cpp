// The built-in intro module, started and paced as the shell does it, on the
// real root counter 1, SPU and DMA channel 4: the main loop's frames, with
// the pacing called from its vertical-blank waits and position request A made
// every five seconds.
#include <gtest/gtest.h>

#include <vector>

#include "bios/shell/music_machine.h"
#include "runtime/cpu/cycles.h"

namespace bios_test {
namespace {

constexpr u32 kStart = 0x80032740u, kPacing = 0x80032798u, kRequestA = 0x8003288Cu;
constexpr u32 kFrameCycles = 33868800u / 60u;
constexpr u32 kWaitsPerFrame = 4;

class MusicIntro : public MusicMachine {
protected:
    void idle(u32 cycles) {
        psx_cyc_charge(cycles);
        psx_cyc_batch_flush();
    }
};

TEST_F(MusicIntro, TheBuiltInModulePlaysItsPositions) {
    run(kStart);
    ASSERT_EQ(ram32(kChannelCount), 4u);
    ASSERT_EQ(ram32(kSongLength), 5u);
    std::vector<u32> positions{ram32(kPosition)};
    u32 entries_to_two = 0, prev_row = ram32(kRow);
    for (u32 frame = 1; frame <= 60 * 24; ++frame) {
        for (u32 w = 0; w < kWaitsPerFrame; ++w) {
            run(kPacing);
            idle(kFrameCycles / kWaitsPerFrame);
        }
        if (frame % 300 == 0) run(kRequestA);
        const u32 p = ram32(kPosition), row = ram32(kRow);
        if (p == 2 && (positions.back() != 2 || row < prev_row)) ++entries_to_two;
        if (p != positions.back()) positions.push_back(p);
        EXPECT_LE(row, 63u);
        prev_row = row;
    }
    // 0 plays through, 1 holds until a request A takes it to 2, which holds
    // on row 59 until the next requests bring it back to 2 again.
    EXPECT_EQ(positions, (std::vector<u32>{0, 1, 2}));
    EXPECT_GE(entries_to_two, 2u);
    SpuDebugInfo info{};
    spu_catch_up();
    spu_debug_info(&info);
    EXPECT_GT(info.key_on_count, 0u);
    EXPECT_GT(info.nonzero_frames, 0u);
}

}  // namespace
}  // namespace bios_test
