#pragma once
// What the recorders stamp their records with, read from the machine core without
// including it. The core fills the entries at start-up
// (runtime/diagnostics/trace_stamps.cpp); an entry left empty reads as 0. The
// frame comes from the frame counter, which lives on this floor.

#include <cstdint>

#include "trace/frame_counter.h"

struct TraceStamps {
    uint64_t (*cycle)();                // guest cycles since boot
    const uint32_t* current_func;       // the guest function running now
    const uint32_t* last_store_pc;      // the pc of the last guest store
    const uint32_t* irq_status;         // the interrupt status and mask registers
    const uint32_t* irq_mask;
    int (*in_exception)();              // non-zero while the guest's exception handler runs
    int (*dirty_interp_active)();       // non-zero while modified RAM is interpreted
    uint32_t (*overlay_in_progress)();  // the overlay function running natively, 0 for none
};

extern TraceStamps g_trace_stamps;

inline uint64_t trace_stamp_cycle() {
    if (t_recorded_stamp) return t_recorded_stamp->cycle;
    return g_trace_stamps.cycle ? g_trace_stamps.cycle() : 0;
}
inline uint32_t trace_stamp_frame() { return static_cast<uint32_t>(frame_count_now()); }
inline uint32_t trace_stamp_func() { return g_trace_stamps.current_func ? *g_trace_stamps.current_func : 0; }
inline uint32_t trace_stamp_store_pc() { return g_trace_stamps.last_store_pc ? *g_trace_stamps.last_store_pc : 0; }
inline uint32_t trace_stamp_irq_status() { return g_trace_stamps.irq_status ? *g_trace_stamps.irq_status : 0; }
inline uint32_t trace_stamp_irq_mask() { return g_trace_stamps.irq_mask ? *g_trace_stamps.irq_mask : 0; }
inline bool trace_stamp_in_exception() { return g_trace_stamps.in_exception && g_trace_stamps.in_exception() != 0; }
inline bool trace_stamp_dirty_interp() {
    return g_trace_stamps.dirty_interp_active && g_trace_stamps.dirty_interp_active() != 0;
}
inline uint32_t trace_stamp_overlay() {
    return g_trace_stamps.overlay_in_progress ? g_trace_stamps.overlay_in_progress() : 0;
}
