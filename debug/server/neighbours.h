#pragma once
// What the diagnostics read of the floors below them, through their owners'
// headers: the guest core's state, the GPU core with the software rasteriser,
// the OpenGL renderer's read-backs, the serial port and the overlay runtime.
// The host shell, on the floor above, is read through the debug host view
// (trace/debug_host_view.h) only.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "devices/sio/sio_diag.h"
#include "gpu/gpu_diagnostics.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/widescreen.h"
#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"
#include "platform/png_writer.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_sync.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/irq_context.h"
#include "runtime/memory/mmio.h"
#include "trace/debug_host_view.h"
#include "trace/frame_counter.h"
#include "trace/hooks.h"
#include "trace/overlay_port.h"

// The debug server's send-stall time (its I/O thread adds to it; 0 while it does
// not run). Atomic: the freeze heartbeat's thread reads it.
extern std::atomic<uint64_t> s_tcp_send_stall_ms;

// The host frame counter (trace/frame_counter.h), 0 until the host counts frames.
inline uint64_t debug_frame_count() { return s_frame_count; }
