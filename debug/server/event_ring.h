#pragma once
// The interrupt, timer and DMA event ring: 65536 records indexed by sequence, written
// by the emulation thread without locks.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "runtime/cpu/cpu_state.h"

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
void event_ring_record(u32 kind, u32 detail);
void event_ring_record_aux(u32 kind, u32 detail, u32 aux);
}

void event_ring_clear();
uint64_t event_ring_seq();
// The record of sequence `seq` (false when it is no longer or not yet in the ring).
bool event_ring_get(uint64_t seq, EventRecord* out);
// Writes the whole ring to the file (default "event_ring.json"); events written or -1.
int event_ring_dump_file(const char* path);
// The same text into an open stream the caller owns; events written or -1.
int event_ring_dump_stream(FILE* f);
// The newest `count` events (0 or less: 256) as {"total":..,"events":[..]}; its length.
int event_ring_dump_json(char* buffer, size_t size, int count);

const char* event_kind_name(uint32_t kind);
const char* event_mode_name(uint32_t mode);
