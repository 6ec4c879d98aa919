// The debug host view: what the debug commands, the crash report and the
// freeze heartbeat read of the host shell (the audio output, the movie table,
// load acceleration and its transition ring, the software present ring, the
// launch timing ring, netplay, savestates, screenshots, the stalled presents,
// the on-screen text image, rewind, dynamic and internal resolution, the
// window and display toggles, the stack profile). The host
// fills it in as the program starts (host/services/view_install.cpp, kept by
// the host_view_filling link target, which the whole machine links); until
// then, and in a program without it, every entry is empty and each call gives
// the answer a command gives without the host: nothing active, zero counts, no
// record, a refused request. Every entry may be null.
#pragma once

#include <cstddef>
#include <cstdint>

#include "trace/host_records.h"

struct DebugHostView {
    // Audio output: fill and target (ms), under- and overruns, the rate
    // correction, the legacy path, the host rate; non-zero while it runs. May be null (0).
    int (*audio_out_stats)(double* fill_ms, double* target_ms, uint64_t* underruns, uint64_t* overflows,
                           double* adjust, int* legacy, int* host_rate);
    // The movie table's set-up. May be null (outputs left alone).
    void (*fmv_config)(int* enabled, uint32_t* table_size, uint32_t* movie_id, int32_t* no_xa_hold,
                       const char** config_path);
    // Load acceleration's switches and counts. May be null (0; a setting is dropped).
    int32_t* turbo_loads_enabled;
    uint64_t* turbo_loads_frames;
    int32_t* turbo_audio_sink_enabled;
    int32_t* turbo_audio_sink_active;
    uint64_t* turbo_audio_sink_frames;
    // The load-transition ring. May be null (empty).
    uint64_t (*load_transition_total)();
    bool (*load_transition_get)(uint64_t index, LoadTransitionRecord* out);
    // The software presentation's present ring. May be null (empty).
    uint64_t (*present_ring_total)();
    bool (*present_ring_get)(uint64_t index, PresentRingRecord* out);
    // The launch timing ring and its stage names. May be null (empty; "unknown").
    std::size_t (*launch_timing_snapshot)(QuillomarV4::HostLaunchTimingEntry* out, std::size_t wanted,
                                          uint64_t* total, uint64_t* overwritten);
    const char* (*launch_timing_stage_name)(uint32_t stage);
    // Netplay: the session's state and texts. May be null (no session: 0, texts left alone).
    int (*netplay_active)();
    int (*netplay_is_host)();
    int (*netplay_rollback_mode)();
    int (*netplay_resolved_through)();
    int (*netplay_input_desync)();
    int (*netplay_is_resimulating)();
    int (*netplay_diag_snapshot)(char* text, std::size_t size, uint32_t* max_players, uint32_t* players);
    void (*netplay_admit_wait_info)(char* text, std::size_t size, uint32_t* tick, uint32_t* remote_lead);
    // The stack profile's JSON text; its length. May be null (no profile).
    std::size_t (*stack_profile_json)(char* buffer, std::size_t size);
    // Savestates: the requests (non-zero when taken) and the status JSON. May be null (refused; no text).
    int (*savestate_request_save)(int slot);
    int (*savestate_request_load)(int slot);
    int (*savestate_status_json)(char* buffer, std::size_t size);
    // The staged screenshot of the next present. May be null (refused; 0).
    int (*present_shot_request)(const char* path);
    uint32_t (*present_shot_seq)();
    int (*present_shot_ok)();
    // The presentation's vertical sync is off. May be null (0).
    int* present_vsync_disabled;
    // The software presents that took 251 ms or more with vertical sync on. May be null (0).
    int* present_slow_count;
    // The on-screen text image as 0x00RRGGBB pixels; non-zero with an image. May be null (no image).
    int (*osd_image)(const uint32_t** pixels, int* width, int* height);
    // Rewind: switched on, its menu open, the snapshots held, the title's block
    // of the rewind key. May be null (0).
    int (*rewind_enabled)();
    int (*rewind_is_open)();
    int (*rewind_snap_count)();
    int (*rewind_title_blocked)();
    // Dynamic resolution: the forced level (-1 when off), the status JSON, the
    // summary. May be null (-1; no text; outputs left alone).
    int (*dynres_force)(int level);
    int (*dynres_status_json)(char* buffer, std::size_t size);
    void (*dynres_summary)(int* enabled, int* level, int* floor, int* ceiling);
    // The internal resolution in force and the window. May be null (outputs left alone).
    void (*video_resolution_info)(int* value, int* ref_lines, int* requested_scale, bool* hidpi, int* window_w,
                                  int* window_h, int* pixel_w, int* pixel_h);
    // The window and display toggles (non-zero when applied). May be null (refused; off).
    int (*display_aspect)(unsigned num, unsigned den, int adaptive);
    int (*window_size)(int w, int h);
    int (*set_native_wide)(int on);
    int (*native_wide)();
    int (*toggle_key)(const char* key, char* buffer, std::size_t size);
    int (*set_scanlines)(int on, float strength);
    int (*scanlines)(float* strength_out);
};

extern DebugHostView g_debug_host_view;

inline int debug_host_audio_out_stats(double* fill_ms, double* target_ms, uint64_t* underruns, uint64_t* overflows,
                                      double* adjust, int* legacy, int* host_rate) {
    const auto f = g_debug_host_view.audio_out_stats;
    return f ? f(fill_ms, target_ms, underruns, overflows, adjust, legacy, host_rate) : 0;
}
inline void debug_host_fmv_config(int* enabled, uint32_t* table_size, uint32_t* movie_id, int32_t* no_xa_hold,
                                  const char** config_path) {
    if (g_debug_host_view.fmv_config) g_debug_host_view.fmv_config(enabled, table_size, movie_id, no_xa_hold, config_path);
}
inline int32_t debug_host_turbo_loads_enabled() {
    return g_debug_host_view.turbo_loads_enabled ? *g_debug_host_view.turbo_loads_enabled : 0;
}
inline void debug_host_set_turbo_loads_enabled(int32_t on) {
    if (g_debug_host_view.turbo_loads_enabled) *g_debug_host_view.turbo_loads_enabled = on;
}
inline uint64_t debug_host_turbo_loads_frames() {
    return g_debug_host_view.turbo_loads_frames ? *g_debug_host_view.turbo_loads_frames : 0;
}
inline int32_t debug_host_turbo_audio_sink_enabled() {
    return g_debug_host_view.turbo_audio_sink_enabled ? *g_debug_host_view.turbo_audio_sink_enabled : 0;
}
inline void debug_host_set_turbo_audio_sink_enabled(int32_t on) {
    if (g_debug_host_view.turbo_audio_sink_enabled) *g_debug_host_view.turbo_audio_sink_enabled = on;
}
inline int32_t debug_host_turbo_audio_sink_active() {
    return g_debug_host_view.turbo_audio_sink_active ? *g_debug_host_view.turbo_audio_sink_active : 0;
}
inline uint64_t debug_host_turbo_audio_sink_frames() {
    return g_debug_host_view.turbo_audio_sink_frames ? *g_debug_host_view.turbo_audio_sink_frames : 0;
}
inline uint64_t debug_host_load_transition_total() {
    return g_debug_host_view.load_transition_total ? g_debug_host_view.load_transition_total() : 0;
}
inline bool debug_host_load_transition_get(uint64_t index, LoadTransitionRecord* out) {
    return g_debug_host_view.load_transition_get && g_debug_host_view.load_transition_get(index, out);
}
inline uint64_t debug_host_present_ring_total() {
    return g_debug_host_view.present_ring_total ? g_debug_host_view.present_ring_total() : 0;
}
inline bool debug_host_present_ring_get(uint64_t index, PresentRingRecord* out) {
    return g_debug_host_view.present_ring_get && g_debug_host_view.present_ring_get(index, out);
}
inline std::size_t debug_host_launch_timing_snapshot(QuillomarV4::HostLaunchTimingEntry* out, std::size_t wanted,
                                                     uint64_t* total, uint64_t* overwritten) {
    const auto f = g_debug_host_view.launch_timing_snapshot;
    return f ? f(out, wanted, total, overwritten) : 0;
}
inline const char* debug_host_launch_timing_stage_name(uint32_t stage) {
    return g_debug_host_view.launch_timing_stage_name ? g_debug_host_view.launch_timing_stage_name(stage) : "unknown";
}
inline int debug_host_netplay_active() { return g_debug_host_view.netplay_active ? g_debug_host_view.netplay_active() : 0; }
inline int debug_host_netplay_is_host() { return g_debug_host_view.netplay_is_host ? g_debug_host_view.netplay_is_host() : 0; }
inline int debug_host_netplay_rollback_mode() {
    return g_debug_host_view.netplay_rollback_mode ? g_debug_host_view.netplay_rollback_mode() : 0;
}
inline int debug_host_netplay_resolved_through() {
    return g_debug_host_view.netplay_resolved_through ? g_debug_host_view.netplay_resolved_through() : 0;
}
inline int debug_host_netplay_input_desync() {
    return g_debug_host_view.netplay_input_desync ? g_debug_host_view.netplay_input_desync() : 0;
}
inline int debug_host_netplay_is_resimulating() {
    return g_debug_host_view.netplay_is_resimulating ? g_debug_host_view.netplay_is_resimulating() : 0;
}
inline void debug_host_netplay_diag_snapshot(char* text, std::size_t size, uint32_t* max_players, uint32_t* players) {
    if (g_debug_host_view.netplay_diag_snapshot) g_debug_host_view.netplay_diag_snapshot(text, size, max_players, players);
}
inline void debug_host_netplay_admit_wait_info(char* text, std::size_t size, uint32_t* tick, uint32_t* remote_lead) {
    if (g_debug_host_view.netplay_admit_wait_info) g_debug_host_view.netplay_admit_wait_info(text, size, tick, remote_lead);
}
inline bool debug_host_has_stack_profile() { return g_debug_host_view.stack_profile_json != nullptr; }
inline std::size_t debug_host_stack_profile_json(char* buffer, std::size_t size) {
    return g_debug_host_view.stack_profile_json ? g_debug_host_view.stack_profile_json(buffer, size) : 0;
}
inline int debug_host_savestate_request_save(int slot) {
    return g_debug_host_view.savestate_request_save ? g_debug_host_view.savestate_request_save(slot) : 0;
}
inline int debug_host_savestate_request_load(int slot) {
    return g_debug_host_view.savestate_request_load ? g_debug_host_view.savestate_request_load(slot) : 0;
}
inline void debug_host_savestate_status_json(char* buffer, std::size_t size) {
    if (g_debug_host_view.savestate_status_json) g_debug_host_view.savestate_status_json(buffer, size);
}
inline int debug_host_present_shot_request(const char* path) {
    return g_debug_host_view.present_shot_request ? g_debug_host_view.present_shot_request(path) : 0;
}
inline uint32_t debug_host_present_shot_seq() {
    return g_debug_host_view.present_shot_seq ? g_debug_host_view.present_shot_seq() : 0;
}
inline int debug_host_present_shot_ok() { return g_debug_host_view.present_shot_ok ? g_debug_host_view.present_shot_ok() : 0; }
inline int debug_host_present_vsync_disabled() {
    return g_debug_host_view.present_vsync_disabled ? *g_debug_host_view.present_vsync_disabled : 0;
}
inline int debug_host_present_slow_count() {
    return g_debug_host_view.present_slow_count ? *g_debug_host_view.present_slow_count : 0;
}
inline int debug_host_osd_image(const uint32_t** pixels, int* width, int* height) {
    return g_debug_host_view.osd_image ? g_debug_host_view.osd_image(pixels, width, height) : 0;
}
inline int debug_host_rewind_enabled() { return g_debug_host_view.rewind_enabled ? g_debug_host_view.rewind_enabled() : 0; }
inline int debug_host_rewind_is_open() { return g_debug_host_view.rewind_is_open ? g_debug_host_view.rewind_is_open() : 0; }
inline int debug_host_rewind_snap_count() {
    return g_debug_host_view.rewind_snap_count ? g_debug_host_view.rewind_snap_count() : 0;
}
inline int debug_host_rewind_title_blocked() {
    return g_debug_host_view.rewind_title_blocked ? g_debug_host_view.rewind_title_blocked() : 0;
}
inline int debug_host_dynres_force(int level) {
    return g_debug_host_view.dynres_force ? g_debug_host_view.dynres_force(level) : -1;
}
inline int debug_host_dynres_status_json(char* buffer, std::size_t size) {
    return g_debug_host_view.dynres_status_json ? g_debug_host_view.dynres_status_json(buffer, size) : 0;
}
inline void debug_host_dynres_summary(int* enabled, int* level, int* floor, int* ceiling) {
    if (g_debug_host_view.dynres_summary) g_debug_host_view.dynres_summary(enabled, level, floor, ceiling);
}
inline void debug_host_video_resolution_info(int* value, int* ref_lines, int* requested_scale, bool* hidpi,
                                             int* window_w, int* window_h, int* pixel_w, int* pixel_h) {
    if (g_debug_host_view.video_resolution_info)
        g_debug_host_view.video_resolution_info(value, ref_lines, requested_scale, hidpi, window_w, window_h, pixel_w,
                                                pixel_h);
}
inline int debug_host_display_aspect(unsigned num, unsigned den, int adaptive) {
    return g_debug_host_view.display_aspect ? g_debug_host_view.display_aspect(num, den, adaptive) : 0;
}
inline int debug_host_window_size(int w, int h) {
    return g_debug_host_view.window_size ? g_debug_host_view.window_size(w, h) : 0;
}
inline void debug_host_set_native_wide(int on) {
    if (g_debug_host_view.set_native_wide) g_debug_host_view.set_native_wide(on);
}
inline int debug_host_native_wide() { return g_debug_host_view.native_wide ? g_debug_host_view.native_wide() : 0; }
inline void debug_host_toggle_key(const char* key, char* buffer, std::size_t size) {
    if (g_debug_host_view.toggle_key) g_debug_host_view.toggle_key(key, buffer, size);
}
inline void debug_host_set_scanlines(int on, float strength) {
    if (g_debug_host_view.set_scanlines) g_debug_host_view.set_scanlines(on, strength);
}
inline int debug_host_scanlines(float* strength_out) {
    return g_debug_host_view.scanlines ? g_debug_host_view.scanlines(strength_out) : 0;
}
