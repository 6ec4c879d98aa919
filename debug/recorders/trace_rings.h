#pragma once
// The trace rings the debug server allocates once it listens (write traces, call
// focus, MMIO traces, GP1 trace) and the watch state their commands arm. No recorder
// of this program writes into these rings; their commands list them empty.

#include <cstddef>
#include <cstdint>

// Allocates the rings that are not allocated yet (zero-filled), arms the default
// write-trace and MMIO read-trace ranges and clears the watchpoints.
void debug_trace_rings_after_listen();

// Zero-fills a ring by handing back its pages and taking fresh zeroed ones; a ring
// that cannot be taken again is absent afterwards.
void debug_ring_refill(void** ring, size_t records, size_t record_size);

struct MmioTraceRings {
    void* read_trace;  // s_mmio_rtrace, 262144 records of 80 bytes
    void* trace;       // s_mmio_trace, 262144 records of 80 bytes
    void* gp1_trace;   // s_gp1_trace, 524288 records of 80 bytes
};
MmioTraceRings& mmio_trace_rings();
void mmio_rtrace_set_defaults();
