// Instruction cache model (timing only): 256 lines of 16 bytes, direct-mapped.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern u32 g_psx_icache_tv[256 * 4];  // tag per instruction word; equal to its address when cached
extern int g_psx_icache_active;       // -1 until read, then 1 (on) or 0

void psx_icache_reset(void);
void psx_icache_fetch(CPUState* ctx, u32 address);
void psx_icache_fetch_fn(CPUState* ctx, u32 address);
void psx_icache_fetch_miss(CPUState* ctx, u32 address);
void psx_icache_isc_store(u32 cache_control, u32 address, u32 value);
int psx_icache_shadow_record_begin(void);
int psx_icache_shadow_replay_begin(void);
void psx_icache_shadow_replay_end(void);
void psx_icache_shadow_abort(void);

// The rest of a fetch report: psx_icache_fetch itself (the model, or a test's
// stand-in that records fetches), declared cold for the reports' rare calls.
// The model keeps the translated-code kit's state exact itself (a recording
// stand-in moves neither the scoreboard nor the time).
__attribute__((cold)) void psx_icache_fetch_report_miss(CPUState* ctx, u32 address) __asm__("psx_icache_fetch");

// A block's fetch reports from a missed line on: the report of address, then
// that of every later line start before end that is not cached, in order (as
// psx_icache_fetch one after another). Kept with psx_icache_fetch: a test that
// stands in for the one stands in for both.
__attribute__((cold)) void psx_icache_fetch_lines(CPUState* ctx, u32 address, u32 end);

}  // extern "C"

// A fetch report with the hit decided inline: a word whose tag equals its
// address is cached, and a hit changes nothing whatever the model's state
// (off, lockstep replay, shadow run), so only the other fetches reach the model.
__attribute__((always_inline)) static inline void psx_icache_fetch_report(CPUState* ctx, u32 address) {
    if (__builtin_expect(g_psx_icache_tv[(address & 0xFFCu) >> 2] == address, 1)) return;
    psx_icache_fetch_report_miss(ctx, address);
}
