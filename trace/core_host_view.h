// The core's host view: what the machine core reads of the host shell (the
// savestate and self-check poll points, the self-check switch, the boot-state
// capture and its restored-timing word, netplay). The host fills it in as the
// program starts (host/services/view_install.cpp, kept by the
// host_view_filling link target, which the whole machine links); until then,
// and in a program without it, every entry is empty and each call gives the
// answer of an idle host: nothing to poll, no self-check, no capture, no
// netplay. Every entry may be null.
#pragma once

#include <cstdint>

struct CPUState;

struct CoreHostView {
    // The savestate and self-check requests, taken at a poll point. May be null (none).
    void (*savestate_poll)(CPUState* ctx, uint32_t hint_pc);
    int (*selfcheck_poll)(CPUState* ctx, uint32_t pc);
    // The determinism self-check runs. May be null (0).
    int (*selfcheck_enabled)();
    // The boot-state capture once the game has started. May be null (none).
    void (*boot_state_trigger_capture)(CPUState* ctx);
    // Non-zero once a boot state restored the CPU's timing (the core clears it). May be null (0).
    int* boot_state_cpu_timing_restored;
    // A netplay session is active. May be null (0).
    int (*netplay_active)();
};

extern CoreHostView g_core_host_view;

inline void core_host_savestate_poll(CPUState* ctx, uint32_t hint_pc) {
    if (g_core_host_view.savestate_poll) g_core_host_view.savestate_poll(ctx, hint_pc);
}
inline int core_host_selfcheck_poll(CPUState* ctx, uint32_t pc) {
    return g_core_host_view.selfcheck_poll ? g_core_host_view.selfcheck_poll(ctx, pc) : 0;
}
inline int core_host_selfcheck_enabled() {
    return g_core_host_view.selfcheck_enabled ? g_core_host_view.selfcheck_enabled() : 0;
}
inline void core_host_boot_state_trigger_capture(CPUState* ctx) {
    if (g_core_host_view.boot_state_trigger_capture) g_core_host_view.boot_state_trigger_capture(ctx);
}
inline int core_host_boot_state_cpu_timing_restored() {
    return g_core_host_view.boot_state_cpu_timing_restored ? *g_core_host_view.boot_state_cpu_timing_restored : 0;
}
inline void core_host_boot_state_cpu_timing_clear() {
    if (g_core_host_view.boot_state_cpu_timing_restored) *g_core_host_view.boot_state_cpu_timing_restored = 0;
}
inline int core_host_netplay_active() { return g_core_host_view.netplay_active ? g_core_host_view.netplay_active() : 0; }
