// The machine core's device ports (trace/device_port.h) in a program of the
// trace library alone: neither the devices nor the GPU fill them, and each
// entry that may be empty answers as an absent device.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "trace/device_port.h"

namespace {

template <typename T>
bool all_empty(const T& table) {
    static const T zero{};
    return std::memcmp(&table, &zero, sizeof table) == 0;
}

TEST(DevicePorts, NothingFillsThePortsOfAbsentDevices) {
    EXPECT_TRUE(all_empty(g_device_port));
    EXPECT_TRUE(all_empty(g_gpu_core_port));
}

TEST(DevicePorts, EmptyEntriesAnswerAsAnAbsentDevice) {
    DeviceCdSectorState state;
    std::memset(&state, 0x5A, sizeof state);
    struct Case {
        const char* call;
        std::function<long long()> run;
        long long expected;
    };
    const std::vector<Case> cases = {
        {"CD sector words", [] { return (long long)device_cdrom_dma_sector_word_count(); }, 0},
        {"CD Setloc sector", [] { return (long long)device_cdrom_setloc_lba(); }, -1},
        {"CD load in progress", [] { return (long long)device_cdrom_load_in_progress(); }, 0},
        {"CD game started", [] { return (long long)device_cdrom_notify_game_started(); }, 0},
        {"CD sector state cleared",
         [&] {
             device_cdrom_sector_state(&state);
             return (long long)(state.last_lba | state.sector_size | state.sector_pos | state.sector_avail |
                                state.mode);
         },
         0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.call;
    // The GPU's calls without an answer do nothing, and fill nothing in.
    gpu_core_vblank_clear_deferred_present();
    gpu_core_begin_linked_list();
    gpu_core_prepass_linked_list(0x80100000u);
    gpu_core_restore_linked_list_rank(3);
    gpu_core_end_linked_list();
    EXPECT_TRUE(all_empty(g_gpu_core_port));
}

}  // namespace
