#pragma once
// The debug server's per-frame and per-input services: the frame-history ring and the
// frame tick, the frame fingerprint ring, the cycle watch and the dirty break, the
// input overrides, and the 1 ms phase sampler with its hot-address tables.

#include <cstddef>
#include <cstdint>

#include "gpu/gpu_display.h"
#include "runtime/cpu/cpu_state.h"

constexpr uint32_t kFrameHistorySize = 36000;
constexpr uint32_t kFingerprintRingSize = 32768;
constexpr uint32_t kCycleWatchRingSize = 1024;
constexpr uint32_t kHotSlots = 4096;

struct FrameHistoryRecord {
    uint32_t frame;
    int32_t verify_pass, diff_count;
    uint32_t gpr[32];
    uint32_t hi, lo, sr, cause, epc, i_stat, i_mask;
    uint16_t disp_x, disp_y, disp_w, disp_h;
    uint8_t disp_disabled;
    uint16_t pad_buttons, sio_stat, sio_ctrl;
    uint32_t dispatch_count;
    uint64_t total_dispatches;
    char last_func[32];
    uint32_t snap_addr[4];
    uint8_t snap[4][128];
};

struct FingerprintRecord {
    uint32_t frame;
    uint64_t lanes[9];
    uint64_t cycle;
};

struct CycleWatchHit {
    uint32_t index, pc;
    uint64_t cycle;
};

struct DirtyBreak {
    int active;
    uint32_t lo, hi;
    uint64_t hits;
    uint32_t target, ra, a0, a1, a2, a3, sp, frame;
};

// Frame history and the frame tick.
bool frame_history_allocate();
const FrameHistoryRecord* frame_history();  // null until allocated
uint64_t frame_history_count();
void debug_server_record_frame();
void snapshot_addresses_clear();
uint32_t* snapshot_addresses();  // four addresses; a slot is active when its address is not 0

// The display ring: a copy of VRAM and the display description per frame, 64 frames,
// filled by the frame tick while enabled and not frozen by the capture mark.
constexpr uint32_t kDisplayRingSize = 64;
constexpr size_t kDisplayRingSlotWords = 1024 * 512;
struct DisplayRingEntry {
    uint32_t frame;
    uint8_t valid;
    GpuDisplayInfo info;
    uint16_t* pixels;  // 1 MiB of VRAM words, null until the pool exists
};
bool display_ring_enabled();             // reads PSX_DISPLAY_RING once
void display_ring_capture(uint64_t frame);  // the frame tick's display step
const DisplayRingEntry* display_ring();  // null until the pool is allocated

// The capture mark: freezes the capture rings once and writes the wide screenshot
// "capture_mark_<frame>_wide.png" in the diagnostics folder.
void debug_server_capture_mark();
// Clears the mark and unfreezes the rings (also when no mark is set).
void debug_server_capture_release();
bool capture_frozen();
uint64_t capture_mark_frame();
uint64_t capture_mark_count();
const char* capture_wide_path();
int capture_wide_ok();

// Renders the widescreen composite of the displayed frame and writes it as PNG under
// the bare file name in the diagnostics folder; null on success, else the error text.
const char* write_wide_png(const char* name, int* width, int* height);

// Fingerprints.
const FingerprintRecord* fingerprint_ring(uint64_t* total, uint32_t* head);
void fingerprint_reset_on_load_arm();
void debug_server_note_savestate_loaded();

// The frame recording (the trace hooks keep the records) and the read watch.
void debug_record_frame_set(long long frame);
void debug_read_watch_window(uint32_t lo, uint32_t hi);

// Cycle watch and dirty break.
void cycle_watch_arm(uint32_t anchor, uint32_t end, uint32_t limit);
bool cycle_watch_armed();
struct CycleWatchState {
    int armed;
    uint32_t anchor_raw, anchor_phys, end_raw, end_phys;
    int in_region;
    uint64_t region_start;
    uint32_t max_hits, hits;
};
CycleWatchState cycle_watch_state();
// Disarms and zeroes the whole cycle-watch state and its hit ring.
void cycle_watch_clear();
uint32_t cycle_watch_hits(const CycleWatchHit** ring);
int debug_server_dirty_break_maybe_pause(uint32_t pc, const CPUState* cpu);
DirtyBreak& dirty_break();

// Input overrides.
void input_set_cold_boot_pad(int pad_type);
void input_override_set(int port, int buttons, uint32_t frames);
struct InputRouteEntry {
    uint32_t frames;
    uint16_t buttons;
};
void input_route_set(const InputRouteEntry* entries, uint32_t count, uint64_t start_frame);
// The whole override state, for the input commands.
constexpr uint32_t kInputRouteCapacity = 4096;
struct DebugInputState {
    int override_p1 = -1;  // port-1 button word; negative: none
    uint32_t frames_p1 = 0;  // 0: held until cleared
    int override_p2 = -1;
    uint32_t frames_p2 = 0;
    int pad_type = -1;  // -1 automatic, 0..2
    int axis_override = 0;
    uint8_t axes[4] = {0x80, 0x80, 0x80, 0x80};
    int trigger_override = 0;
    int trigger_lt = 0, trigger_rt = 0;
    uint8_t host_layer = 0;
    uint16_t host_buttons = 0xFFFF;
    uint8_t host_axes[4] = {0x80, 0x80, 0x80, 0x80};
    uint8_t host_lt = 0, host_rt = 0;
    InputRouteEntry* route = nullptr;  // room for the steps set or appended
    uint32_t route_room = 0;
    uint32_t route_count = 0, route_index = 0, route_remaining = 0;
    int route_active = 0;
    uint64_t route_start = 0;
};
DebugInputState& debug_input();
// Room for kInputRouteCapacity steps (the steps held are kept); false when it cannot be had.
bool input_route_reserve();
int debug_server_get_input_override();
int debug_server_get_input_override_port2();
int debug_server_get_axis_override(int* axes);
int debug_server_get_pad_type_override();
int debug_server_turbo_enabled();
void debug_server_set_turbo(int on);

// The phase sampler.
void phase_sampler_start();
void phase_sampler_stop();
// What the phase sampler has counted: 64 one-second buckets (indexed by second & 63,
// each stamped with its second), running totals, and the hot-address tables of the
// native overlay (0) and static translated (1) phases; now_sec is the current second.
struct PhaseHotTable {
    const uint32_t* addr;
    const uint64_t* count;
    uint64_t drops, total;
};
struct PhaseSamplerView {
    const uint64_t* sec;
    const uint32_t *total, *interp, *native, *stat, *gpu, *exc;
    uint64_t samples_all, interp_all;
    PhaseHotTable hot[2];
    uint64_t now_sec;
};
PhaseSamplerView phase_sampler_view();
void phot_add_to(uint32_t* addresses, uint64_t* counts, uint64_t* drops, uint32_t address);
