#pragma once
// The read half of the interrupt, timer and DMA event ring (trace/event_ring.h holds
// its records and feeders).

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "trace/event_ring.h"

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
