// The record half of the device event ring: each record is stamped with the guest
// cycle, the last store pc, the running function and overlay, the interrupt registers
// and the execution mode.
#include "trace/event_ring.h"

#include "trace/stamps.h"

EventRecord s_event_ring[kEventRingSize];
uint64_t s_event_seq = 0;

namespace {

void append(uint32_t kind, uint32_t detail, uint32_t aux) {
    const uint64_t seq = s_event_seq++;
    EventRecord& r = s_event_ring[seq % kEventRingSize];
    const uint32_t ovl = trace_stamp_overlay();
    r.seq = seq;
    r.cycle = trace_stamp_cycle();
    r.pc = trace_stamp_store_pc();
    r.func = trace_stamp_func();
    r.ovl = ovl;
    r.istat = trace_stamp_irq_status();
    r.imask = trace_stamp_irq_mask();
    r.aux = aux;
    r.kind = static_cast<uint16_t>(kind);
    r.mode = ovl != 0 ? 2 : trace_stamp_dirty_interp() ? 3 : 1;
    r.detail = static_cast<uint8_t>(detail);
}

}  // namespace

extern "C" {
void event_ring_record(uint32_t kind, uint32_t detail) { append(kind, detail, 0); }
void event_ring_record_aux(uint32_t kind, uint32_t detail, uint32_t aux) { append(kind, detail, aux); }
}
