// Dispatch tracing: the hooks and rings fed at every guest dispatch, game-start
// detection with its once-only actions, segment-miss statistics, the
// interpreter/native boundary probe and the JSON writers of the diagnostics.
#pragma once

#include <cstddef>

#include "runtime/cpu/cpu_state.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/diagnostics/fntrace.h"

extern "C" {

struct PsxDispTail {
    u64 cycle;
    u32 target, r31, r29;
};
struct PsxSpdomRecord {
    u64 seq, cycle;
    u32 prev_sp, new_sp, target, r31, pcb_word, frame;
};
struct PsxFntraceRecord {
    u32 frame, target, r31, r4, r5, r6, r7, r19, r29;
};
struct PsxSegmentMiss {
    u64 seq;
    u32 addr, home, ra, sp, frame, kind;
};

constexpr u32 PSX_DISP_TAIL_SIZE = 128;
constexpr u32 PSX_SPDOM_SIZE = 512;
constexpr u32 PSX_FNTRACE_SIZE = 4194304;
constexpr u32 PSX_SEGMISS_SIZE = 4096;

extern PsxDispTail g_disp_tail[PSX_DISP_TAIL_SIZE];
extern u64 g_disp_tail_seq;
extern PsxSpdomRecord g_spdom_ring[PSX_SPDOM_SIZE];
extern u64 g_spdom_seq;
extern PsxFntraceRecord g_fntrace_ring[PSX_FNTRACE_SIZE];
extern u64 g_fntrace_seq;

// The dirty-RAM block and flow logs: one record each with its running count.
// The interpreter writes neither (no log point of this core feeds them), so
// both counts stay 0 and the readers list nothing.
struct PsxDirtyBlockLogRecord {
    u64 seq;
    u32 target, ra, a0, a1, a2, a3, t0, t1, spare, sp, frame;
};
struct PsxDirtyFlowLogRecord {
    u64 seq;
    u32 pc, target, ra, a0, a1, a2, a3, sp, frame;
};
extern PsxDirtyBlockLogRecord g_dirty_ram_block_log;
extern u64 g_dirty_ram_block_log_seq;
extern PsxDirtyFlowLogRecord g_dirty_ram_flow_log;
extern u64 g_dirty_ram_flow_log_seq;

// Instruction log: one 112-byte record and its freeze controls.
extern u8 g_dirty_ram_insn_log[112];
extern u64 g_dirty_ram_insn_log_seq;
extern int g_insn_log_frozen;
extern u32 g_insn_freeze_addr;
extern u32 g_insn_freeze_nth;
extern u32 g_insn_freeze_count;

// A loop's turn in the recent-dispatch ring. disp_tail_turn_repeats: 1 when
// the last 2 * per records are one turn of per records twice, the second
// cost cycles after the first, and the usual path alone would write each of
// them again. disp_tail_turn_repeat: the records of turns more such turns.
int disp_tail_turn_repeats(u32 per, u64 cost);
void disp_tail_turn_repeat(u32 per, u64 turns, u64 cost);

void fntrace_clear(void);
void fntrace_arm(u32 addr);
void fntrace_arm_clear(void);
u32 fntrace_arm_count(void);
u32 fntrace_arm_get(u32 i);
void fntrace_arm_from_env(const char* name);

int fntrace_restore_game_started(int flag);
void fntrace_mark_game_started(CPUState* ctx);
void fntrace_maybe_mark_game_started(CPUState* ctx, u32 target);

typedef int (*PsxSegmentTest)(u32 addr);
u32 psx_segment_miss_home(u32 addr, PsxSegmentTest test);
u32 psx_segment_miss_note(u32 addr, PsxSegmentTest test, u32 ra, u32 sp, u32 frame);
void psx_segment_miss_record(u32 addr, u32 home, u32 ra, u32 sp, u32 frame);
u64 psx_segment_miss_total(void);
u32 psx_segment_miss_unique(void);
void psx_segment_miss_get(PsxSegmentMiss* out, u32 i);
const char* psx_segment_miss_kind_name(u32 kind);
u32 psx_segment_miss_summary(u32* addrs, u32* homes, u64* counts, u32* kinds, u32 n);
void psx_segment_miss_reset(void);

void dirty_ram_xprobe_arm(u32 frame_trip, u32 stack_kb_trip, u32 warmup);
void dirty_ram_xprobe_watch_set(const char* text);
int dirty_ram_xprobe_watch_get(u32 i, u32* out);
u32 dirty_ram_xprobe_watch_count(void);
bool g_xprobe_watch(u32 addr);
void dirty_ram_xprobe_call_note(CPUState* ctx, u32 target, u32 source_pc, u32 op);
size_t dirty_ram_xprobe_json(char* buf, size_t size);

size_t dirty_ram_re954_json(char* buf, size_t size);
size_t site_json(char* buf, size_t size, const char* name, const PsxSiteHistory* h);
void dirty_ram_log_marker(u32 a, u32 b, u32 kind);

u32 parity_host_frame(void);
u64 parity_host_cycle(void);
u32 parity_rw_cb(CPUState* ctx, u32 addr);

}  // extern "C"
