// Lockstep shadow execution: the shared access trace, the hooks, the overlay
// loader's shadow runs, and the block- and function-level checks.
#include "runtime/diagnostics/lockstep.h"

#include "runtime/diagnostics/bounded_text.h"

#include "runtime/interp/interpreter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/cpu/cycles.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/memory_services.h"

extern "C" {
// Checks compiled code against the interpreter by recording the memory accesses of a native run
// and then interpreting the same code from a register snapshot, with reads answered from that
// record. One trace buffer serves three users: the overlay loader's shadow runs, the function
// check and the block check, so each must find it free before recording. The access hooks act by
// g_ls_mode, appending in mode 1 and comparing in mode 2. The function and block checks keep their
// first divergence for the JSON writers and stop checking after it.
int g_ls_mode = 0;            // lockstep mode: 0 off, 1 record, 2 replay
int g_ls_replay_active = 0;
int g_ls_suppress_record = 0;
}

namespace {

struct LsEntry {
    u8 kind;  // 0 read, 1 write
    u8 size;  // 1, 2 or 4
    u8 pad[2];
    u32 addr;
    u32 value;
};
static_assert(sizeof(LsEntry) == 12, "trace entries are 12 bytes");

constexpr u32 kTraceMax = 65536;
constexpr u32 kKeep = 48;
constexpr u32 kFuncCap = 250000;
constexpr u32 kBlockCap = 511;

// The shared trace. s_ls_trace_n is the number recorded and s_ls_trace_idx the next entry a replay
// expects. It survives the end of a recording, and the next recording overwrites it.
LsEntry s_ls_trace[kTraceMax];
u32 s_ls_trace_n = 0;
u32 s_ls_trace_idx = 0;
// Set when an access found the trace full. It and s_ls_unreplayable last until the next recording
// starts, so a replay can still see them.
int s_ls_overflow = 0;
int s_ls_unreplayable = 0;
// Set when a replay asks for more accesses than were recorded.
int s_ls_replay_done = 0;
int s_ls_mismatch = 0;
// Meaningful only while s_ls_mismatch is set; starting a new run does not clear them. Kinds: 1
// read address, 2 write address, 3 written value.
u32 s_ls_m_kind = 0, s_ls_m_pc = 0, s_ls_m_addr = 0, s_ls_m_exp = 0, s_ls_m_act = 0;
u32 s_ls_cur_pc = 0;

int s_ls_shadow_owner = 0;  // 0 none, 1 shadow recording, 2 shadow replay
int s_ls_shadow_saw_exception = 0;

// Kept copy of the trace head with a divergence.
struct TraceCopy {
    LsEntry entries[kKeep];
    u32 count;
    u32 index;  // replay index when the divergence was kept
};

// Keeps the first 48 entries of the trace, not those around the divergence, so index can lie
// beyond the copy: a divergence at entry 200 keeps entries 0 to 47 and index 200.
void copy_trace(TraceCopy& t) {
    t.count = s_ls_trace_n < kKeep ? s_ls_trace_n : kKeep;
    std::memcpy(t.entries, s_ls_trace, t.count * sizeof(LsEntry));
    t.index = s_ls_trace_idx;
}

// Function-level check.
u32 s_lsf_frame_lo = 0, s_lsf_frame_hi = 0;
int s_lsf_record_only = 0;
// Active from ls_func_enter to ls_func_exit; recording starts only at the first block leader in
// between, which supplies the registers to copy.
int s_lsf_active = 0, s_lsf_recording = 0, s_lsf_saw_irq = 0;
// The dispatched address, which the exit must match, and the address the replay starts from.
u32 s_lsf_dispatch_entry = 0, s_lsf_entry = 0, s_lsf_frame = 0;
CPUState s_lsf_R0;
struct {
    u32 found, kind, frame, entry, pc, addr, interp, native, reg;
    u64 checked, skipped_irq, skipped_overflow, skipped_unhandled, skipped_conflict, skipped_disabled;
    u32 trace_ops, replay_ops, steps;
    TraceCopy trace;
} s_lsf_div;
const char* const kFuncKinds[] = {"none",      "gpr",       "hi",         "lo",
                                  "pc",        "write-val", "read-addr",  "write-addr",
                                  "trace-exhausted", "trace-leftover", "path-cap", "unsupported"};

// Block-level check.
u32 s_ls_frame_lo = 0, s_ls_frame_hi = 0;
int s_ls_record_only = 0;
u32 s_ls_block = 0;
CPUState s_ls_R0;
// Set while the block check has a recording open, from one leader to the next.
int s_ls_prev_valid = 0;
struct {
    u32 found, kind, frame, block, pc, addr, interp, native;
    u64 checked;
    TraceCopy trace;
} s_ls_div;
const char* const kBlockKinds[] = {"none",       "reg",        "hi",
                                   "lo",         "write-val",  "read-addr",
                                   "write-addr", "trace-exhausted", "compiled-extra-ops", "path-cap"};

void note_mismatch(u32 kind, u32 addr, u32 expected, u32 actual) {
    // Only the first difference is kept, as later ones may merely follow from it.
    if (s_ls_mismatch) return;
    s_ls_mismatch = 1;
    s_ls_m_kind = kind;
    s_ls_m_pc = s_ls_cur_pc;
    s_ls_m_addr = addr;
    s_ls_m_exp = expected;
    s_ls_m_act = actual;
}

void append(u8 kind, u32 addr, u32 size, u32 value) {
    if (s_ls_trace_n >= kTraceMax) {
        // Later accesses are dropped, so the trace is only a prefix of the run.
        s_ls_overflow = 1;
        return;
    }
    LsEntry& e = s_ls_trace[s_ls_trace_n++];
    e.kind = kind;
    e.size = (u8)size;
    e.pad[0] = e.pad[1] = 0;
    e.addr = addr;
    e.value = value;
}

void start_recording() {
    s_ls_mismatch = 0;
    s_ls_overflow = 0;
    s_ls_unreplayable = 0;
    s_ls_replay_done = 0;
    s_ls_trace_idx = 0;
    s_ls_trace_n = 0;
    g_ls_mode = 1;
}

// Leaves the trace and the overflow and unreplayable flags alone, so the same recording can be
// replayed again.
void enter_replay() {
    s_ls_trace_idx = 0;
    s_ls_mismatch = 0;
    s_ls_replay_done = 0;
    g_ls_mode = 2;
    g_ls_replay_active = 1;
}

void leave_replay() {
    g_ls_mode = 0;
    g_ls_replay_active = 0;
}

// One interpreted instruction of a replay; returns the next PC.
u32 replay_step(CPUState* r, u32 pc) {
    // Set before the fetch and the execution, so that a mismatch found in a hook names this
    // instruction.
    s_ls_cur_pc = pc;
    // The fall-through address stands unless the instruction changes next. A nonzero result means
    // the next PC is in the register state instead.
    u32 next = pc + 4;
    u32 word = fetch_word(r, pc);
    if (exec_one_fetched(r, pc, word, &next) != 0) return r->pc;
    return next;
}

bool in_frame(u32 f, u32 lo, u32 hi) { return f >= lo && f <= hi; }

// Compares physical addresses, so all segment aliases count. The lowest 64 KB, which the
// PlayStation kernel uses, and everything from the end of RAM up are left out.
bool game_ram_target(u32 a) {
    u32 p = a & 0x1FFFFFFFu;
    return p >= 0x10000u && p < g_psx_ram_size;
}

// Replays the previous block from its snapshot up to the given block.
void replay_block(u32 block, u32 frame) {
    // Works on a copy, so the snapshot and the live guest registers stay as they are.
    CPUState r = s_ls_R0;
    enter_replay();
    // Runs through the 0x80000000 alias; the stop test drops the segment bits, so either form of
    // the next leader ends the replay.
    u32 pc = s_ls_block | 0x80000000u;
    const u32 stop = block & 0x1FFFFFFFu;
    for (u32 steps = 0; steps < kBlockCap; ++steps) {
        if ((pc & 0x1FFFFFFFu) == stop || s_ls_mismatch || s_ls_replay_done) break;
        pc = replay_step(&r, pc);
    }
    leave_replay();
    ++s_ls_div.checked;
    // Only a differing access or an exhausted trace counts here. Reaching kBlockCap without either
    // records nothing.
    if (s_ls_div.found || !(s_ls_mismatch || s_ls_replay_done)) return;
    u32 kind = 7;
    // Maps mismatch kinds 1, 2 and 3 to read-addr, write-addr and write-val in kBlockKinds.
    if (s_ls_mismatch) kind = s_ls_m_kind == 1 ? 5 : s_ls_m_kind == 2 ? 6 : s_ls_m_kind == 3 ? 4 : 7;
    s_ls_div.found = 1;
    s_ls_div.kind = kind;
    s_ls_div.frame = frame;
    s_ls_div.block = s_ls_block;
    s_ls_div.pc = s_ls_mismatch ? s_ls_m_pc : s_ls_cur_pc;
    s_ls_div.addr = s_ls_mismatch ? s_ls_m_addr : 0;
    s_ls_div.interp = s_ls_mismatch ? s_ls_m_exp : 0;
    s_ls_div.native = s_ls_mismatch ? s_ls_m_act : 0;
    copy_trace(s_ls_div.trace);
}

using Out = PsxBoundedText;

void put_trace(Out& o, const TraceCopy& t) {
    for (u32 i = 0; i < t.count && i < kKeep; ++i) {
        // An entry takes at most 23 characters, so stopping below 48 leaves room for the closing
        // brackets, which end the array and object the caller opened.
        if (o.room() < 48) break;
        const LsEntry& e = t.entries[i];
        o.put("%s\"%c%d:%08X=%08X\"", i ? "," : "", e.kind ? 'W' : 'R', e.size, e.addr, e.value);
    }
    o.put("]}");
}

}  // namespace

extern "C" {

// While recording, passes the value through. In a replay it returns the recorded value, so the
// interpreter sees what the native run read even if memory has changed since. With the mode off it
// changes nothing.
u32 ls_read_hook(u32 addr, u32 size, u32 value) {
    if (g_ls_mode == 1) {
        append(0, addr, size, value);
        return value;
    }
    if (g_ls_mode == 2) {
        if (s_ls_trace_idx >= s_ls_trace_n) {
            s_ls_replay_done = 1;
            return 0;
        }
        const LsEntry& e = s_ls_trace[s_ls_trace_idx];
        // Kind, size and address must all agree. A size or kind difference is also reported as
        // kind 1, and then the two reported addresses can be equal.
        if (e.kind == 0 && e.size == size && e.addr == addr) {
            ++s_ls_trace_idx;
            return e.value;
        }
        note_mismatch(1, addr, addr, e.addr);
        return 0;
    }
    return value;
}

void ls_write_hook(u32 addr, u32 size, u32 value) {
    if (g_ls_mode == 1) {
        append(1, addr, size, value);
        return;
    }
    if (g_ls_mode == 2) {
        if (s_ls_trace_idx >= s_ls_trace_n) {
            s_ls_replay_done = 1;
            return;
        }
        const LsEntry& e = s_ls_trace[s_ls_trace_idx];
        if (e.kind == 1 && e.size == size && e.addr == addr) {
            // A wrong value still uses up the entry, since the access itself matched; a wrong
            // address or size leaves the cursor where it is.
            if (e.value != value) note_mismatch(3, addr, value, e.value);
            ++s_ls_trace_idx;
            return;
        }
        note_mismatch(2, addr, addr, e.addr);
    }
}

u32 psx_ls_read_hook(u32 addr, u32 size) { return ls_read_hook(addr, size, 0); }
void psx_ls_record_read(u32 addr, u32 size, u32 value) { (void)ls_read_hook(addr, size, value); }
void psx_ls_write_hook(u32 addr, u32 size, u32 value) { ls_write_hook(addr, size, value); }
void psx_ls_mark_unreplayable(void) { ls_shadow_record_unreplayable(); }

int ls_shadow_record_begin(void) {
    // s_lsf_active is tested apart from the mode because a function check claims the trace before
    // it starts recording.
    if (s_ls_shadow_owner || g_ls_mode || g_ls_replay_active || s_lsf_active || s_ls_prev_valid) return 0;
    start_recording();
    s_ls_shadow_saw_exception = 0;
    s_ls_shadow_owner = 1;
    return 1;
}

// Returns 1 if the trace is complete and replayable. The count and the exception flag are given
// either way, and the entries stay for ls_shadow_replay_begin.
int ls_shadow_record_end(u32* count_out, int* saw_exception_out) {
    if (s_ls_shadow_owner != 1) return 0;
    g_ls_mode = 0;
    s_ls_shadow_owner = 0;
    if (count_out) *count_out = s_ls_trace_n;
    if (saw_exception_out) *saw_exception_out = s_ls_shadow_saw_exception;
    return !s_ls_overflow && !s_ls_unreplayable;
}

void ls_shadow_record_unreplayable(void) {
    if (g_ls_mode == 1) s_ls_unreplayable = 1;
}

int ls_shadow_replay_begin(void) {
    if (s_ls_shadow_owner || g_ls_mode || g_ls_replay_active || s_ls_overflow || s_ls_unreplayable) return 0;
    enter_replay();
    s_ls_shadow_owner = 2;
    return 1;
}

// Succeeds only if the replay used every entry without a mismatch: with 10 recorded, stopping
// after 9 returns 0. Read the kind first; when it is 0, the PC, address and value outputs may be
// left from an earlier mismatch.
int ls_shadow_replay_end(u32* idx_out, u32* kind_out, u32* pc_out, u32* addr_out, u32* expected_out,
                         u32* actual_out) {
    if (s_ls_shadow_owner != 2) return 0;
    leave_replay();
    s_ls_shadow_owner = 0;
    if (idx_out) *idx_out = s_ls_trace_idx;
    if (kind_out) *kind_out = s_ls_mismatch ? s_ls_m_kind : 0;
    if (pc_out) *pc_out = s_ls_m_pc;
    if (addr_out) *addr_out = s_ls_m_addr;
    if (expected_out) *expected_out = s_ls_m_exp;
    if (actual_out) *actual_out = s_ls_m_act;
    return s_ls_trace_idx == s_ls_trace_n && !s_ls_mismatch && !s_ls_replay_done;
}

void ls_shadow_abort(void) {
    g_ls_mode = 0;
    g_ls_replay_active = 0;
    s_ls_shadow_owner = 0;
    s_ls_shadow_saw_exception = 0;
}

void ls_note_exception_entry(void) {
    // An exception's own accesses would mix into the trace, so the function check later skips such
    // a run, while a shadow recording just reports it to its caller.
    if (s_lsf_active) s_lsf_saw_irq = 1;
    if (s_ls_shadow_owner == 1) s_ls_shadow_saw_exception = 1;
}

// Suppression nests by counting; an end without a begin leaves the count at 0.
void ls_suppress_begin(void) { ++g_ls_suppress_record; }
void ls_suppress_end(void) {
    if (g_ls_suppress_record > 0) --g_ls_suppress_record;
}

// Both ends are inclusive, and hi of 0 turns the block check off.
void ls_set_window(u32 lo, u32 hi) {
    s_ls_frame_lo = lo;
    s_ls_frame_hi = hi;
}
void ls_set_record_only(int flag) { s_ls_record_only = flag ? 1 : 0; }
int g_ls_func_window_set = 0;

void ls_func_set_window(u32 lo, u32 hi) {
    s_lsf_frame_lo = lo;
    s_lsf_frame_hi = hi;
    g_ls_func_window_set = hi != 0 ? 1 : 0;
}
void ls_func_set_record_only(int flag) { s_lsf_record_only = flag ? 1 : 0; }

// Claims the trace for one function check. Skips are counted by reason, but a target outside game
// RAM or a check that is off is not counted.
void ls_func_enter(u32 addr, int flag) {
    if (!flag || s_lsf_frame_hi == 0 || s_lsf_div.found) return;
    // Only one check runs at a time, so a dispatch made inside a checked function is not checked
    // itself.
    if (g_ls_replay_active || g_ls_mode || s_lsf_active) {
        ++s_lsf_div.skipped_conflict;
        return;
    }
    if (psx_get_in_exception()) {
        ++s_lsf_div.skipped_irq;
        return;
    }
    const u32 frame = psx_host_frame_number();
    if (!in_frame(frame, s_lsf_frame_lo, s_lsf_frame_hi)) {
        ++s_lsf_div.skipped_disabled;
        return;
    }
    if (!game_ram_target(addr)) return;
    s_lsf_active = 1;
    s_lsf_recording = 0;
    s_lsf_saw_irq = 0;
    s_lsf_entry = s_lsf_dispatch_entry = addr;
    s_lsf_frame = frame;
}

// Ends the recording and compares, or counts the first reason not to. The active state is cleared
// before the reasons are tested, so every way out frees the trace for the next user.
void ls_func_exit(u32 addr, CPUState* ctx, int ran) {
    if (!s_lsf_active) return;
    // Read before the flags are cleared, because a function that met no block leader has no
    // snapshot to replay from.
    const int recording = s_lsf_recording;
    g_ls_mode = 0;
    s_lsf_active = 0;
    s_lsf_recording = 0;
    if (s_lsf_dispatch_entry != addr)
        ++s_lsf_div.skipped_conflict;
    else if (!recording || !ctx || !ran)
        ++s_lsf_div.skipped_unhandled;
    else if (s_lsf_saw_irq)
        ++s_lsf_div.skipped_irq;
    else if (s_ls_overflow)
        ++s_lsf_div.skipped_overflow;
    else if (s_lsf_record_only)
        ++s_lsf_div.checked;
    else
        lsf_replay_and_compare(ctx, s_lsf_frame, s_lsf_entry);
}

// Called at each block start, which is the end of the block before. It gives a pending function
// check its snapshot, or else closes the previous block's recording and opens one for this block.
void ls_at_leader(u32 block, CPUState* ctx) {
    if (s_lsf_active && !s_lsf_recording && ctx && !s_lsf_div.found && g_ls_mode == 0) {
        s_lsf_R0 = *ctx;
        // The replay starts at this leader, where the registers were copied, while
        // s_lsf_dispatch_entry keeps the address the exit will pass.
        s_lsf_entry = block | 0x80000000u;
        start_recording();
        s_lsf_recording = 1;
        return;
    }
    // The block check shares the trace: it stays out of a function check's or
    // a shadow run's recording.
    if (s_lsf_active || s_ls_shadow_owner) return;
    if (g_ls_replay_active || !ctx || s_ls_div.found || s_ls_frame_hi == 0) return;
    const u32 frame = psx_host_frame_number();
    if (!in_frame(frame, s_ls_frame_lo, s_ls_frame_hi)) {
        // The recording is stopped only if the block check opened it. The block cut off by the
        // window's end is not replayed.
        if (s_ls_prev_valid) g_ls_mode = 0;
        s_ls_prev_valid = 0;
        return;
    }
    if (s_ls_prev_valid) {
        g_ls_mode = 0;
        s_ls_prev_valid = 0;
        // Must come before start_recording, which empties the trace that this replay reads.
        if (!s_ls_record_only) replay_block(block, frame);
        if (s_ls_div.found) return;
    }
    if (game_ram_target(block)) {
        s_ls_R0 = *ctx;
        s_ls_block = block;
        s_ls_prev_valid = 1;
        start_recording();
    }
}

// Interprets from the snapshot until the PC the native run ended at, then compares accesses first
// and registers after them.
void lsf_replay_and_compare(CPUState* ctx, u32 frame, u32 entry) {
    CPUState r = s_lsf_R0;
    // Interpreting can change these globals, so they are saved here and put back after the replay,
    // leaving the values of the real run for their other readers.
    const u8 seen0 = g_unsupported_seen;
    const u32 upc0 = g_unsupported_pc, uinsn0 = g_unsupported_insn;
    const char* ureason0 = g_unsupported_reason;
    const u32 store_pc0 = g_debug_last_store_pc, func0 = g_debug_current_func_addr;
    // Cleared so that an instruction reported before this replay does not end it.
    g_unsupported_seen = 0;
    enter_replay();

    const u32 exit_pc = ctx->pc;
    u32 pc = entry;
    u32 steps = 0;
    bool reached = false, unsupported = false;
    u32 unsupported_word = 0;
    while (steps < kFuncCap) {
        if (s_ls_mismatch || s_ls_replay_done) break;
        // Tested before each step, so the instruction at the exit PC is not executed. Segment bits
        // are ignored: 0x80012000 and 0x00012000 are the same exit.
        if (exit_pc != 0 && ((pc ^ exit_pc) & 0x1FFFFFFFu) == 0) {
            reached = true;
            break;
        }
        pc = replay_step(&r, pc);
        ++steps;
        if (g_unsupported_seen) {
            unsupported = true;
            unsupported_word = g_unsupported_insn;
            break;
        }
    }
    leave_replay();
    g_unsupported_seen = seen0;
    g_unsupported_pc = upc0;
    g_unsupported_insn = uinsn0;
    g_unsupported_reason = ureason0;
    g_debug_last_store_pc = store_pc0;
    g_debug_current_func_addr = func0;
    ++s_lsf_div.checked;
    if (s_lsf_div.found) return;

    u32 kind = 0, reg = 0, addr = 0, interp = 0, native = 0, at = pc;
    // The earliest kind of evidence wins: a differing access explains wrong registers later on, so
    // those are compared only when the path and the whole trace agree.
    if (s_ls_mismatch) {
        kind = s_ls_m_kind == 1 ? 6 : s_ls_m_kind == 2 ? 7 : s_ls_m_kind == 3 ? 5 : 8;
        at = s_ls_m_pc;
        addr = s_ls_m_addr;
        interp = s_ls_m_exp;
        native = s_ls_m_act;
    } else if (s_ls_replay_done) {
        kind = 8;
    } else if (unsupported) {
        kind = 11;
        // For this kind the native field carries the instruction word, not a value of the compiled
        // run.
        native = unsupported_word;
    } else if (!reached) {
        kind = 10;
    } else if (s_ls_trace_idx != s_ls_trace_n) {
        // The native run made accesses the interpreter did not. interp holds the recorded count
        // and native the replayed one, such as 12 and 10.
        kind = 9;
        interp = s_ls_trace_n;
        native = s_ls_trace_idx;
    } else {
        // Reports the lowest differing register only.
        for (u32 i = 0; i < 32 && kind == 0; ++i)
            if (r.gpr[i] != ctx->gpr[i]) {
                kind = 1;
                reg = i;
                interp = r.gpr[i];
                native = ctx->gpr[i];
            }
        if (kind == 0 && r.hi != ctx->hi) {
            kind = 2;
            interp = r.hi;
            native = ctx->hi;
        }
        if (kind == 0 && r.lo != ctx->lo) {
            kind = 3;
            interp = r.lo;
            native = ctx->lo;
        }
        if (kind == 0 && ((pc ^ exit_pc) & 0x1FFFFFFFu) != 0) {
            kind = 4;
            interp = pc;
            native = exit_pc;
        }
    }
    if (kind == 0) return;
    s_lsf_div.found = 1;
    s_lsf_div.kind = kind;
    s_lsf_div.frame = frame;
    s_lsf_div.entry = entry;
    s_lsf_div.pc = at;
    s_lsf_div.addr = addr;
    s_lsf_div.interp = interp;
    s_lsf_div.native = native;
    s_lsf_div.reg = reg;
    s_lsf_div.trace_ops = s_ls_trace_n;
    s_lsf_div.replay_ops = s_ls_trace_idx;
    s_lsf_div.steps = steps;
    copy_trace(s_lsf_div.trace);
}

// reg is a fixed 0, as the block check compares no registers. The counters and window are valid
// even when nothing was found.
size_t ls_get_diverge_json(char* buf, size_t size) {
    Out o{buf, size};
    const auto& d = s_ls_div;
    o.put("{\"found\":%d,\"kind\":\"%s\",\"frame\":%u,\"block\":\"0x%08X\",\"pc\":\"0x%08X\",\"addr\":\"0x%08X\","
          "\"interp_expected\":\"0x%08X\",\"compiled_actual\":\"0x%08X\",\"reg\":%d,\"blocks_checked\":%llu,"
          "\"window\":[%u,%u],\"div_idx\":%d,\"trace\":[",
          (int)d.found, d.kind < 10 ? kBlockKinds[d.kind] : "none", d.frame, d.block, d.pc, d.addr, d.interp,
          d.native, 0, (unsigned long long)d.checked, s_ls_frame_lo, s_ls_frame_hi, (int)d.trace.index);
    put_trace(o, d.trace);
    return o.n;
}

// The skip counters show how many function runs were left out and why, so a low segments_checked
// can be told from a check that never ran.
size_t ls_get_func_json(char* buf, size_t size) {
    Out o{buf, size};
    const auto& d = s_lsf_div;
    o.put("{\"found\":%d,\"kind\":\"%s\",\"frame\":%u,\"entry\":\"0x%08X\",\"pc\":\"0x%08X\",\"addr\":\"0x%08X\","
          "\"interp_expected\":\"0x%08X\",\"compiled_actual\":\"0x%08X\",\"reg\":%d,\"segments_checked\":%llu,"
          "\"skipped_irq\":%llu,\"skipped_overflow\":%llu,\"skipped_unhandled\":%llu,\"skipped_conflict\":%llu,"
          "\"skipped_disabled\":%llu,\"window\":[%u,%u],\"trace_ops\":%u,\"replay_ops\":%u,\"steps\":%u,"
          "\"div_idx\":%d,\"trace\":[",
          (int)d.found, d.kind < 12 ? kFuncKinds[d.kind] : "none", d.frame, d.entry, d.pc, d.addr, d.interp,
          d.native, (int)d.reg, (unsigned long long)d.checked, (unsigned long long)d.skipped_irq,
          (unsigned long long)d.skipped_overflow, (unsigned long long)d.skipped_unhandled,
          (unsigned long long)d.skipped_conflict, (unsigned long long)d.skipped_disabled, s_lsf_frame_lo,
          s_lsf_frame_hi, d.trace_ops, d.replay_ops, d.steps, (int)d.trace.index);
    put_trace(o, d.trace);
    return o.n;
}

}  // extern "C"

// Gives the state of the latest run. A new recording or replay clears the flag, so read it before
// starting one.
LsMismatch ls_first_mismatch() { return {s_ls_mismatch, s_ls_m_kind, s_ls_m_pc, s_ls_m_addr, s_ls_m_exp, s_ls_m_act}; }
int ls_replay_ran_past_end() { return s_ls_replay_done; }
int ls_trace_overflowed() { return s_ls_overflow; }
