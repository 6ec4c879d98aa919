// The software rasteriser on a worker thread. While the worker runs, the
// gr_* layer calls SW_WORKER_BACKEND: the drawing operations and the drawing
// state they depend on go into a ring, which the worker runs in order through
// SW_BACKEND, so the emulation thread goes on with the guest while the
// primitives are drawn. Every other operation (VRAM reads and transfers, the
// display, the scale, the wide surfaces) first waits until the ring is empty
// and then runs on the calling thread, as it would without the worker.
//
// The rule for the rest of the program: whatever reads or writes VRAM, the
// dirty-row mask or the rasteriser's state outside the backend table calls
// gpu_raster_sync() first (gpu_get_vram, the display readers, the dirty-row
// readers, the GPU core's own uploads do). Because the worker only ever runs
// the operations in the order they were given, VRAM after a sync is the same,
// word for word, as without the worker.
#pragma once

#include <atomic>
#include <cstdint>

#include "gpu/gr_backend.h"

extern const GrBackend SW_WORKER_BACKEND;

namespace sw_worker_detail {
// Records written and records run; equal when the worker is idle.
extern std::atomic<uint32_t> g_written, g_done;
void wait_until_idle();
}  // namespace sw_worker_detail

// Waits until the worker has run every operation given so far (at once when
// it has, or when no worker runs).
inline void gpu_raster_sync() {
    if (sw_worker_detail::g_written.load(std::memory_order_relaxed) !=
        sw_worker_detail::g_done.load(std::memory_order_acquire))
        sw_worker_detail::wait_until_idle();
}

// Starts the worker (false when the host has a single CPU or the thread
// cannot start); stopping runs what is queued first. Both are called through
// gr_set_software_worker, which swaps the backend table.
bool sw_worker_start();
void sw_worker_stop();
bool sw_worker_running();
