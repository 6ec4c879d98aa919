// The three root counters (timers 0-2) at 0x1F801100 + 16 * n: 16-bit counters
// of guest clock ticks with a target, raising interrupt lines 4, 5 and 6.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern u64 g_timer_irq_fired[3];  // interrupt events per counter

void timers_init(void);
u32 timers_read(u32 addr);
void timers_write(u32 addr, u32 value);
void timers_advance(u32 cycles);
// Applies the cycles whose stepping was deferred (nothing happens on the way);
// called before anything the stepping reads changes outside this file.
void timers_sync(void);
// Cycles until the next counter interrupt event among the counters whose line
// (bit 4 + n) is set in mask; 0xFFFFFFFF for none. May be early, never late.
u32 timers_cycles_to_irq(u32 mask);
// Cycles the clock can still step from now with counter n making fewer ticks
// than it needs to count to value or to reach its target or wrap: any step
// shorter than the answer leaves the counter below value, having reached
// nothing. A reader only (nothing deferred is applied).
u64 timers_cycles_before_count(int n, u16 value);
// A counter register's read (value, mode or target at addr) as after a step
// of `extra` more cycles, when that step reaches nothing (the counters'
// times are current and no counter's reach lies within it): 1 and the value,
// the step left deferred (a later step of the whole span leaves the counters
// as the two parts would); 0 (nothing done) otherwise.
int timers_read_unstepped(u32 addr, u64 extra, u32* value);
void timers_get_snapshot(u16 values[3], u32 modes[3], u16 targets[3], u32 toggles[3], u32 remainders[3]);
// 1 when a snapshot's modes, toggles and remainders are values the counters
// can hold (what the savestate reader checks before it applies anything).
int timers_snapshot_validate(const u32 modes[3], const u32 toggles[3], const u32 remainders[3]);
void timers_set_snapshot(const u16 values[3], const u32 modes[3], const u16 targets[3], const u32 toggles[3],
                         const u32 remainders[3]);
// Counter n as it stands, for diagnostics on any thread: reads only (the
// deferred cycles are not applied, so the counters' stepping is not touched).
void timers_get_debug(int n, u32* value, u32* target, u32* mode, u64* fired);
// Older stepping routine, kept for reference callers: counter 1 by whole scan
// lines, the others tick by tick.
void timers_tick(u32 cycles);

}  // extern "C"
