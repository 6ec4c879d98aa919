// The core's host view: what the machine core, its devices, its GPU and the
// overlay loader read of the host shell (the savestate and self-check poll
// points, the self-check switch, the boot-state capture and its restored-timing
// word, netplay, the savestate's disc scope, the display colour table). The host fills it in as the
// program starts (host/services/view_install.cpp, kept by the
// host_view_filling link target, which the whole machine links); until then,
// and in a program without it, every entry is empty and each call gives the
// answer of an idle host: nothing to poll, no self-check, no capture, no
// netplay, no disc scope, no colour table (the plain colour expansion).
// Every entry may be null.
#pragma once

#include <cstdint>

struct CPUState;

// The display colour table's parameters; the table itself is the host's.
struct ColorLutParams {
    int32_t kind;        // 0 raw, 1 crt, 2 composite, 3 trinitron
    double strength;     // negative: the kind's default
    int32_t wide_gamut;  // 1: Display P3 output primaries, else sRGB
};
struct ColorLut;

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
    // Netplay, as the CD-ROM drive's log and the overlay loader read it: the
    // CD bisection log is on, the frame is being re-simulated, the simulation
    // tick; and the basic block a rollback held (the GPU's deferred present).
    // May be null (0).
    int (*netplay_cd_bisect_active)();
    int (*netplay_is_resimulating)();
    unsigned (*netplay_sim_tick)();
    uint32_t (*netplay_rb_sticky_bb_pc)();
    // Names the savestate slots for disc n of a multi-disc set (0: none). May be null.
    void (*savestate_set_disc_scope)(int n);
    // The display colour table: a screen kind by name (non-zero when known), the
    // table for a kind (null: none), whether it changes nothing, one colour
    // through it. May be null (no name known, no table: the plain expansion).
    int (*screen_kind_from_name)(const char* name, int* kind);
    ColorLut* (*color_lut_create)(const ColorLutParams* params);
    void (*color_lut_destroy)(ColorLut* table);
    int (*color_lut_is_passthrough)(const ColorLut* table);
    void (*color_lut_map555)(const ColorLut* table, uint16_t colour, uint8_t* r, uint8_t* g, uint8_t* b);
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
inline int core_host_netplay_cd_bisect_active() {
    return g_core_host_view.netplay_cd_bisect_active ? g_core_host_view.netplay_cd_bisect_active() : 0;
}
inline int core_host_netplay_is_resimulating() {
    return g_core_host_view.netplay_is_resimulating ? g_core_host_view.netplay_is_resimulating() : 0;
}
inline unsigned core_host_netplay_sim_tick() {
    return g_core_host_view.netplay_sim_tick ? g_core_host_view.netplay_sim_tick() : 0u;
}
inline uint32_t core_host_netplay_rb_sticky_bb_pc() {
    return g_core_host_view.netplay_rb_sticky_bb_pc ? g_core_host_view.netplay_rb_sticky_bb_pc() : 0u;
}
inline void core_host_savestate_set_disc_scope(int n) {
    if (g_core_host_view.savestate_set_disc_scope) g_core_host_view.savestate_set_disc_scope(n);
}
inline int core_host_screen_kind_from_name(const char* name, int* kind) {
    return g_core_host_view.screen_kind_from_name ? g_core_host_view.screen_kind_from_name(name, kind) : 0;
}
// No table without the host; a table made by the host goes back to it.
inline ColorLut* core_host_color_lut_create(const ColorLutParams* params) {
    return g_core_host_view.color_lut_create ? g_core_host_view.color_lut_create(params) : nullptr;
}
inline void core_host_color_lut_destroy(ColorLut* table) {
    if (table && g_core_host_view.color_lut_destroy) g_core_host_view.color_lut_destroy(table);
}
inline int core_host_color_lut_is_passthrough(const ColorLut* table) {
    return g_core_host_view.color_lut_is_passthrough ? g_core_host_view.color_lut_is_passthrough(table) : 1;
}
// Without the host's mapping, the plain expansion of the 15-bit colour.
inline void core_host_color_lut_map555(const ColorLut* table, uint16_t colour, uint8_t* r, uint8_t* g, uint8_t* b) {
    if (g_core_host_view.color_lut_map555) {
        g_core_host_view.color_lut_map555(table, colour, r, g, b);
        return;
    }
    *r = static_cast<uint8_t>((colour << 3) & 0xF8);
    *g = static_cast<uint8_t>((colour >> 2) & 0xF8);
    *b = static_cast<uint8_t>((colour >> 7) & 0xF8);
}
