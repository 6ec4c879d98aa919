// What the GPU reaches outside the machine core: the owners' headers of
// what it calls on its floor and below (the frame counter and the core's host
// view, the diagnostic rings, the serial port), and the ports of trace/
// through which it reaches the content replacement, the mod runtime and the
// OpenGL renderer above it, which fill them at start-up. Nothing here is left
// for a higher floor to define: the GPU's floor probe fails the build on a
// call up and on a weak stand-in.
#pragma once

#include "trace/content_port.h"
#include "trace/mods_port.h"
#include "trace/renderer_port.h"
#include "runtime/services/neighbour_services.h"  // event_ring_record_aux

#include <cstdint>

struct GrBackend;

// Host shell: the frame counter; netplay and the display colour table through
// the core's host view (trace/core_host_view.h).
#include "trace/frame_counter.h"  // s_frame_count
#include "trace/core_host_view.h"

// Debug diagnostics: the GPU timeline's note (the fatal halt and the device
// event ring are declared by the guest core's neighbour services).
#include "trace/rings.h"

// Serial port: presents held while a memory-card transfer runs (netplay only).
#include "devices/sio/sio.h"

// The mod runtime, the content replacement and the renderer are reached
// through their ports (trace/mods_port.h, trace/content_port.h, trace/renderer_port.h).

// A corner's source as the renderer takes it: view-space X in the value's low
// word, Y in its high word, Z in the sequence word (each signed 32-bit).
struct GlFgValue {
    uint64_t value;
    uint32_t sequence;
};
