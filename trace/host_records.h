// The host shell's diagnostic records that the debug commands read through the
// debug host view (trace/debug_host_view.h): the load-transition ring's, the
// software presentation's present ring's and the launch timing ring's. The
// host writes them (host/frame/load_acceleration.h, host/present/sw_present.h,
// host/startup/launch_timing.h); they live here so that debug/ reads them
// without including the host.
#pragma once

#include <cstddef>
#include <cstdint>

struct LoadTransitionRecord {
    uint32_t frame;      // low 32 bits of the frame counter
    uint32_t ms;         // SDL milliseconds
    uint16_t load_run;   // consecutive loading frames (saturated)
    uint8_t read_active;
    uint8_t loading;
    uint8_t accelerated;
    uint8_t pad[3];
};
static_assert(sizeof(LoadTransitionRecord) == 16);

enum PresentKind : uint8_t { PRESENT_BLANK = 0, PRESENT_NATIVE43 = 1, PRESENT_WIDE = 2, PRESENT_CANONICAL = 3 };

struct PresentRingRecord {
    uint32_t frame;          // low 32 bits of the frame counter
    uint16_t width;          // display width
    uint16_t height;         // rows presented
    uint16_t present_width;  // width presented (0 for blank)
    uint16_t wide_margin;    // native-widescreen margin in pixels
    uint8_t kind;            // PresentKind
    uint8_t wide_fallback;   // a wide render failed and the frame fell back to canonical
    uint8_t ws_game_mode;
    uint8_t native43;        // the GPU core's native-4:3 present flag
    int32_t frames_since_tag;
    uint16_t gte_verts;
    uint16_t overhead;
    uint8_t backdrop_recent;
    uint8_t pad[3];
};
static_assert(sizeof(PresentRingRecord) == 28, "the ring's record is 28 bytes");

namespace QuillomarV4 {

struct HostLaunchTimingRecord {
    uint64_t scope_id;
    uint64_t parent_id;
    uint64_t start_us;
    uint64_t duration_us;
    uint32_t stage;
    uint32_t ok;
    uint32_t labels_truncated;
    char package[64];
    char feature[64];
};

struct HostLaunchTimingEntry {
    uint64_t seq;
    HostLaunchTimingRecord record;
};

}  // namespace QuillomarV4
