// The overlay port: what the machine core (interpreter, dispatch, exceptions,
// threads, DMA, dirty-RAM tracking, GTE) calls in the overlay loader, which
// sits on a floor above it. The overlay loader fills the table in as the
// program starts (overlay/port_install.cpp); until then, and in a program
// without it, every entry is empty and each call gives the answer of a loader
// with no overlay registered: nothing dispatched, captured or shadowed.
#pragma once

#include <cstdint>

struct CPUState;

struct OverlayPort {
    // The loader's callback tables handed to a native BIOS module. May be null (null).
    const void* const* (*loader_callbacks)();
    // Runs the registered native overlay function at `address`; non-zero when
    // one ran. May be null (0).
    int (*dispatch)(CPUState* ctx, uint32_t address);
    // The same for a call made by the interpreter. May be null (0).
    int (*call_native)(CPUState* ctx, uint32_t address);
    // Non-zero when physical `address` may start a registered overlay function. May be null (0).
    int (*is_candidate)(uint32_t address);
    // The CRC of the overlay resident at `address` and its flag. May be null (0, flag untouched).
    uint32_t (*resident_crc_at)(uint32_t address, uint8_t* flag);
    // Code writes into RAM: a write was noted, a write at `address` is checked
    // against the active overlay, the registrations are checked again. May be null.
    void (*note_code_write)();
    void (*active_write_check)(uint32_t address, uint32_t size);
    void (*revalidate)();
    // The shadow run's escapes: after a scheduler longjmp, after an exception
    // longjmp of `epoch`; non-zero from the thread-switch check when a native
    // thread switch must bail out; non-zero while a shadow diff runs. May be null (0).
    void (*shadow_scheduler_escape_fixup)();
    void (*shadow_escape_fixup)(uint64_t epoch);
    int (*shadow_native_thread_switch_bail)();
    int (*shadow_diff_active)();
    // Overlay capture around CD-ROM data DMA'd into RAM: the executed code about
    // to be overwritten is kept first, the loaded bytes are recorded after. May be null.
    void (*capture_before_dma)(uint32_t address, uint32_t length);
    void (*capture_on_dma)(uint32_t address, uint32_t length, const void* bytes);
    // What the crash report, the freeze heartbeat's recorders and the guest cycle
    // profile read of the loader: the native overlay calls in progress (the
    // outermost, the current one), the load freeze, the registered modules, the
    // status and the counters (each pointer may be null), and the reason the
    // background compiler degraded (null when it has not). May be null (0, none).
    uint32_t (*loader_inprogress)();
    uint32_t (*loader_native_inprogress)();
    int (*loader_load_frozen)();
    int (*loader_registered_count)();
    void (*loader_status)(int* active, int* valid, int* checked, char* cache_dir, int cache_dir_cap, char* game_id,
                          int game_id_cap, uint32_t* checked_list, int checked_cap, int* checked_count,
                          uint32_t* last_crc, int* file_found);
    void (*loader_counters)(uint32_t* loads, uint32_t* invalidations, uint32_t* no_manifest,
                            uint64_t* native_dispatches, uint64_t* interp_dispatches, uint64_t* stale_blocked,
                            uint32_t* last_write_pc, uint32_t* last_write_addr, uint32_t* last_write_size,
                            uint32_t* loads_again, uint32_t* revalidations);
    const char* (*autocompile_degraded_reason)();
};

extern OverlayPort g_overlay_port;

// Words the overlay loader writes and the core reads on its hot paths: the
// depth of deferred native calls, the flush of cycles charged inside a running
// native overlay function (null when none), and the shadow run's MMIO watch and
// hit count. Words of this floor, zero until the loader sets them.
extern "C" {
extern int g_call_unit_depth;
extern void (*g_overlay_flush_pending_cycles)(void);
extern uint64_t g_shadow_mmio_watch, g_shadow_mmio_hits;
}

inline const void* const* overlay_port_loader_callbacks() {
    return g_overlay_port.loader_callbacks ? g_overlay_port.loader_callbacks() : nullptr;
}
inline int overlay_port_dispatch(CPUState* ctx, uint32_t address) {
    return g_overlay_port.dispatch ? g_overlay_port.dispatch(ctx, address) : 0;
}
inline int overlay_port_call_native(CPUState* ctx, uint32_t address) {
    return g_overlay_port.call_native ? g_overlay_port.call_native(ctx, address) : 0;
}
inline int overlay_port_is_candidate(uint32_t address) {
    return g_overlay_port.is_candidate ? g_overlay_port.is_candidate(address) : 0;
}
inline uint32_t overlay_port_resident_crc_at(uint32_t address, uint8_t* flag) {
    return g_overlay_port.resident_crc_at ? g_overlay_port.resident_crc_at(address, flag) : 0;
}
inline void overlay_port_note_code_write() {
    if (g_overlay_port.note_code_write) g_overlay_port.note_code_write();
}
inline void overlay_port_active_write_check(uint32_t address, uint32_t size) {
    if (g_overlay_port.active_write_check) g_overlay_port.active_write_check(address, size);
}
inline void overlay_port_revalidate() {
    if (g_overlay_port.revalidate) g_overlay_port.revalidate();
}
inline void overlay_port_shadow_scheduler_escape_fixup() {
    if (g_overlay_port.shadow_scheduler_escape_fixup) g_overlay_port.shadow_scheduler_escape_fixup();
}
inline void overlay_port_shadow_escape_fixup(uint64_t epoch) {
    if (g_overlay_port.shadow_escape_fixup) g_overlay_port.shadow_escape_fixup(epoch);
}
inline int overlay_port_shadow_native_thread_switch_bail() {
    return g_overlay_port.shadow_native_thread_switch_bail ? g_overlay_port.shadow_native_thread_switch_bail() : 0;
}
inline int overlay_port_shadow_diff_active() {
    return g_overlay_port.shadow_diff_active ? g_overlay_port.shadow_diff_active() : 0;
}
inline void overlay_port_capture_before_dma(uint32_t address, uint32_t length) {
    if (g_overlay_port.capture_before_dma) g_overlay_port.capture_before_dma(address, length);
}
inline void overlay_port_capture_on_dma(uint32_t address, uint32_t length, const void* bytes) {
    if (g_overlay_port.capture_on_dma) g_overlay_port.capture_on_dma(address, length, bytes);
}

inline uint32_t overlay_port_loader_inprogress() {
    return g_overlay_port.loader_inprogress ? g_overlay_port.loader_inprogress() : 0;
}
inline uint32_t overlay_port_loader_native_inprogress() {
    return g_overlay_port.loader_native_inprogress ? g_overlay_port.loader_native_inprogress() : 0;
}
inline int overlay_port_loader_load_frozen() {
    return g_overlay_port.loader_load_frozen ? g_overlay_port.loader_load_frozen() : 0;
}
inline int overlay_port_loader_registered_count() {
    return g_overlay_port.loader_registered_count ? g_overlay_port.loader_registered_count() : 0;
}
// Without the loader the outputs keep what the caller put in them.
inline void overlay_port_loader_status(int* active, int* valid, int* checked, char* cache_dir, int cache_dir_cap,
                                       char* game_id, int game_id_cap, uint32_t* checked_list, int checked_cap,
                                       int* checked_count, uint32_t* last_crc, int* file_found) {
    if (g_overlay_port.loader_status)
        g_overlay_port.loader_status(active, valid, checked, cache_dir, cache_dir_cap, game_id, game_id_cap,
                                     checked_list, checked_cap, checked_count, last_crc, file_found);
}
inline void overlay_port_loader_counters(uint32_t* loads, uint32_t* invalidations, uint32_t* no_manifest,
                                         uint64_t* native_dispatches, uint64_t* interp_dispatches,
                                         uint64_t* stale_blocked, uint32_t* last_write_pc, uint32_t* last_write_addr,
                                         uint32_t* last_write_size, uint32_t* loads_again, uint32_t* revalidations) {
    if (g_overlay_port.loader_counters)
        g_overlay_port.loader_counters(loads, invalidations, no_manifest, native_dispatches, interp_dispatches,
                                       stale_blocked, last_write_pc, last_write_addr, last_write_size, loads_again,
                                       revalidations);
}
inline const char* overlay_port_autocompile_degraded_reason() {
    return g_overlay_port.autocompile_degraded_reason ? g_overlay_port.autocompile_degraded_reason() : nullptr;
}
