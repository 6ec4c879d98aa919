// The unknown-dispatch recorder: one ring record and the hit table's count per
// unknown dispatch target (the ring and the table are unknown_dispatch.cpp's). A
// unit of its own, so that a program may put its own recorder in its place.
#include "trace/hooks.h"
#include "trace/stamps.h"

extern "C" void psx_unknown_dispatch_record(uint32_t target, uint32_t phys, uint32_t ra, uint32_t a0, uint32_t a1) {
    const uint64_t seq = s_unknown_seq++;
    UnknownDispatchRecord& r = s_unknown_ring[seq % kUnknownRingSize];
    r = UnknownDispatchRecord{seq, target, phys, ra, a0, a1, trace_stamp_frame()};
    unknown_dispatch_count_key(phys);
}
