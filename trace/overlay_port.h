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
