#pragma once
// The debug server's start-up switches: the environment read before the socket opens
// (cold-boot pad, recorded frame, read watch, PC probes, cycle watch) and the set-up
// after it listens (rings, function filter, write-trace and read-trace ranges).

#include <cstdint>

constexpr int kPcProbeMax = 16;
constexpr int kWtraceDefaultRanges = 22;
constexpr int kWtraceBootMax = 8;

struct PcProbe {
    uint32_t pc;  // physical
    uint64_t count;
    uint32_t last_t0, last_fp, last_v0, last_mode, last_depth, last_ot_base, last_ot_index, last_frame;
    uint32_t t0_zero, t0_nonzero;
};

struct ServerSwitchState {
    PcProbe pc_probe[kPcProbeMax];
    int pc_probe_n;
    int pc_probe_armed;
    int pc_probe_sample_max;
    uint32_t wtrace_default[kWtraceDefaultRanges][2];
    int wtrace_boot_ranges, wtrace_trans_ranges;
    uint32_t wtrace_env[kWtraceBootMax][2];
    int wtrace_env_ranges;
    char wtrace_env_error[96];
    uint32_t rtrace_ranges[2][2];
    int rtrace_range_count;
    uint32_t fn_filter_lo, fn_filter_hi;
    int fn_filter_active;
};
ServerSwitchState& server_switches();

void debug_server_read_switches();
void debug_server_after_listen();

void pc_probe_parse_list(const char* text);
void pc_probe_arm_kq_intro_defaults();
void pc_probe_arm_kq_intro_ot_defaults();
void pc_probe_arm_kq_intro_wood_defaults();
void pc_probe_arm_kq_intro_depth_defaults();
void pc_probe_arm_kq_intro_wood_dl_defaults();
int psx_debug_parse_trace_ranges(const char* text, uint32_t (*pairs)[2], int max);
// Reads PSX_WTRACE_BOOT_RANGES (true when accepted or empty).
bool wtrace_boot_ranges_from_env();
// Reads PSX_FN_FILTER into the function-entry filter.
void fn_filter_from_env();
