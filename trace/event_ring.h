#pragma once
// The record half of the interrupt, timer and DMA event ring: 65536 records indexed
// by sequence, written by the emulation thread without locks. The debug library
// clears, reads and prints it (debug/server/event_ring.h).

#include <cstdint>

constexpr uint32_t kEventRingSize = 65536;

struct EventRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t pc, func, ovl, istat, imask, aux;
    uint16_t kind;
    uint8_t mode;
    uint8_t detail;
};

extern "C" {
void event_ring_record(uint32_t kind, uint32_t detail);
void event_ring_record_aux(uint32_t kind, uint32_t detail, uint32_t aux);
}

extern EventRecord s_event_ring[kEventRingSize];
extern uint64_t s_event_seq;
