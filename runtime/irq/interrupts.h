// The interrupt controller's lines, the VBlank schedule and the SPU sample
// events, the interrupt checks that deliver pending interrupts as guest
// exceptions, and the escapes out of a running guest exception handler.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "runtime/memory/memory.h"  // i_stat, i_mask: storage of the memory map

extern "C" {

// --- Lines and IP2 ----------------------------------------------------------
void psx_irq_set_cause_ptr(u32* cause);
// Cause bit 10 (IP2) kept equal to (I_STAT & I_MASK & 0x7FF) != 0.
void psx_irq_refresh_cause_ip2(void);
// I_STAT |= 1 << line, IP2 refreshed, tag noted in the device trace.
void psx_irq_raise(u32 line, u32 tag);

// --- VBlank schedule, SPU sample events, video timing -------------------------
extern u32 cycles_since_vblank;
extern u32 g_psx_vblank_cycles, g_psx_hblank_cycles, g_psx_lines_per_frame;
extern u64 g_vblank_count;  // VBlank interrupts raised
extern u64 g_vblank_raise_count;  // the same count, under the diagnostics' name

void interrupts_advance_cycles(u32 n);
void interrupts_service_scheduled_events(void);
u32 interrupts_cycles_to_vblank(void);
u32 interrupts_get_cycles_since_vblank(void);
// 1 when the scheduled-events service would change nothing now: no VBlank is
// due and the serial port has made no progress since the service last looked.
int interrupts_scheduled_events_idle(void);
void interrupts_set_cycles_since_vblank(u32 n);
// 1 when I_STAT, I_MASK and the cycles since VBlank of a snapshot are values
// the controller can hold.
int interrupts_snapshot_validate(u32 stat, u32 mask, u32 since_vblank);

typedef void (*PsxAudioPumpFn)(void);
void psx_set_midframe_audio_pump(PsxAudioPumpFn fn);
u32 psx_spu_sample_event_cycles_to_next(void);
// 1 when it ran the audio pump.
int psx_spu_sample_event_service(void);

int psx_video_timing_set_pal(int pal);
int psx_video_timing_is_pal(void);
u32 psx_video_timing_generation(void);

void interrupts_init(void);
void interrupts_resync_after_restore(void);

// --- Interrupt checks ---------------------------------------------------------
void psx_check_interrupts(CPUState* ctx);
void psx_check_interrupts_at(CPUState* ctx, u32 resume);
void psx_check_interrupts_dispatch_entry(CPUState* ctx, u32 entry);
int psx_interrupts_checked_at_current_cycle(u32 pc);
int psx_interrupt_delivery_needed(CPUState* ctx);
void psx_irq_arm_compiled_resume_pc(u32 pc);
u32 psx_compiled_irq_resume_pc(void);
u32 psx_last_irq_check_pc(void);
u64 psx_last_irq_check_cycle(void);
u64 psx_interrupt_total_checks(void);
u32 psx_interrupt_fast_maintenance(void);
u64 psx_exception_setjmp_epoch(void);

// --- The usual poll, inline ----------------------------------------------------
// Most polls find nothing to do: outside a handler, no enabled line or software
// interrupt pending, no deferred switch, idle skip off, guest time running.
// Their whole effect is the fast check's count (and a host poll every 16384th
// fast check) and one step down of the lockstep record suppression. The block
// ends of translated code and the dispatcher's entry and exit polls take that
// answer here without a call. So do the polls of a handler running with
// interrupts disabled and no record suppression left (most of the others),
// which change nothing. Every other poll, and the 16384th fast check, goes
// through psx_check_interrupts_at as before.
//
// The check entries (psx_check_interrupts_at, psx_check_interrupts) are link
// seams that test harnesses replace with recorders: the inline answers stand
// only once both real entries have run (each sets its bit of `linked`), so a
// harness that replaces either sees every poll as before; one that wraps them
// and must see every poll sets `inline_off`.
struct PsxIrqQuickPoll {
    union {
        struct {
            u8 in_exception;          // a handler runs (the delivery's flag itself)
            u8 defer_switch_pending;  // a thread switch waits for a block end (the flag itself)
            u8 linked;                // bit 0: the real block-end entry ran; bit 1: the real check entry ran
            u8 inline_off;            // set by a harness that counts polls: no answer is taken inline
        } f;
        u32 word;  // kPsxIrqQuickReady exactly when the inline answer may stand
    };
    // The fast-check counters as one: `left` counts down the quick polls
    // still open before the host poll's turn (the maintenance count's next
    // multiple of 16384), the two counts are their values at the turn's
    // start plus the polls taken since (psx_irq_quick_maintenance,
    // psx_irq_quick_fast_checks).
    u32 left = 0x3FFFu;
    u32 maintenance_base = 0;  // the maintenance count with left at 0x3FFF
    u64 fast_checks_base = 0;  // the fast-check count of psx_irq_get_stats with left at 0x3FFF
};
extern PsxIrqQuickPoll g_psx_irq_quick;
// Fast checks so far (a host poll at each multiple of 16384) and the fast-check
// count of psx_irq_get_stats, and their setters (each keeps the other count).
static inline u32 psx_irq_quick_maintenance(void) {
    return g_psx_irq_quick.maintenance_base + (0x3FFFu - g_psx_irq_quick.left);
}
static inline u64 psx_irq_quick_fast_checks(void) {
    return g_psx_irq_quick.fast_checks_base + (0x3FFFu - g_psx_irq_quick.left);
}
static inline void psx_irq_quick_set_maintenance(u32 v) {
    const u64 checks = psx_irq_quick_fast_checks();
    g_psx_irq_quick.left = 0x3FFFu - (v & 0x3FFFu);
    g_psx_irq_quick.maintenance_base = v & ~0x3FFFu;
    g_psx_irq_quick.fast_checks_base = checks - (v & 0x3FFFu);
}
static inline void psx_irq_quick_set_fast_checks(u64 n) {
    g_psx_irq_quick.fast_checks_base = n - (0x3FFFu - g_psx_irq_quick.left);
}
// One fast check: both counts up by one; true when the host poll's turn came.
static inline bool psx_irq_quick_count_fast_check(void) {
    PsxIrqQuickPoll& q = g_psx_irq_quick;
    if (__builtin_expect(q.left != 0, 1)) {
        --q.left;
        return false;
    }
    q.left = 0x3FFFu;
    q.maintenance_base += 0x4000u;
    q.fast_checks_base += 0x4000u;
    return true;
}
// An inline answer's turn counted down in memory (the count is at most
// 0x3FFF): false when none was left, from which the count goes below 0 and is
// put back: the host poll is due and the full path takes the turn.
__attribute__((always_inline)) static inline bool psx_irq_quick_take_turn(PsxIrqQuickPoll& q) {
    if (__builtin_expect((s32)--q.left >= 0, 1)) return true;
    q.left = 0;
    return false;
}
constexpr u32 kPsxIrqQuickLinked = 3u;
constexpr u32 kPsxIrqQuickReady = kPsxIrqQuickLinked << 16;  // little-endian: linked in the third byte
// The word while a handler runs with nothing else set (no deferred switch).
constexpr u32 kPsxIrqQuickInHandler = kPsxIrqQuickReady | 1u;
extern int g_idle_skip_enabled;   // runtime/irq/idle_skip.h
extern int g_ls_suppress_record;  // runtime/diagnostics/lockstep.h
extern int g_psx_guest_time_frozen;
extern u32 g_psx_cyc_batch;
extern u64 psx_cycle_count;
// Where and at which cycle the last full check ran (exceptions.cpp).
extern u32 s_last_interrupt_check_pc;
extern u64 s_last_interrupt_check_cycle;

// x | y with x taken as it stands: a run of these ORs each word into one
// register in turn (one instruction a word read from memory), where the
// compiler would otherwise split the run into parallel halves and join them
// with one more instruction.
__attribute__((always_inline)) static inline u32 psx_irq_or_next(u32 x, u32 y) {
    asm("" : "+r"(x));
    return x | y;
}

// The conditions that bar the usual answer, ORed (0: none holds): idle skip,
// frozen time, a pending enabled line, an enabled software interrupt. Each
// poll adds its own (the batch, the record suppression) in `own` and `own2`.
__attribute__((always_inline)) static inline u32 psx_irq_quick_usual_bars(const CPUState* ctx, u32 own = 0,
                                                                          u32 own2 = 0) {
    u32 x = psx_irq_or_next(i_stat & i_mask, (u32)g_idle_skip_enabled);
    x = psx_irq_or_next(x, (u32)g_psx_guest_time_frozen);
    x = psx_irq_or_next(x, own);
    x = psx_irq_or_next(x, own2);
    return psx_irq_or_next(x, ctx->cop0[PSX_COP0_CAUSE] & ctx->cop0[PSX_COP0_SR] & 0x300u);
}

// Whether the usual answer stands for a poll now, apart from the host poll's turn.
__attribute__((always_inline)) static inline int psx_irq_quick_answer_stands(const CPUState* ctx) {
    if (__builtin_expect(g_psx_irq_quick.word != kPsxIrqQuickReady, 0)) return 0;
    return __builtin_expect(psx_irq_quick_usual_bars(ctx, g_psx_cyc_batch) == 0, 1);
}

// Whether a poll inside a handler takes the handler's short answer (q.word
// read by the caller, nothing batched): the handler runs with interrupts
// disabled, both real entries linked, time running, no record suppression
// left. The full check does nothing there (with a suppression left it would
// only lower it).
__attribute__((always_inline)) static inline int psx_irq_quick_handler_answer_stands(const CPUState* ctx, u32 word) {
    return (word >> 16) == kPsxIrqQuickLinked && (word & 0xFFu) != 0 &&
           ((u32)g_psx_guest_time_frozen | (u32)g_ls_suppress_record | (ctx->cop0[PSX_COP0_SR] & 1u)) == 0;
}

// The usual poll's answer or the handler's, taken inline when it stands: 1
// when the poll is done. A record suppression left (once after each check
// that evaluated) takes the full path, which lowers it as the usual answer
// would.
__attribute__((always_inline)) static inline int psx_irq_quick_poll(CPUState* ctx) {
    PsxIrqQuickPoll& q = g_psx_irq_quick;
    if (__builtin_expect(q.word != kPsxIrqQuickReady ||
                             psx_irq_quick_usual_bars(ctx, (u32)g_ls_suppress_record, g_psx_cyc_batch) != 0,
                         0)) {
        // Read again here, so that the usual answer's tests compare memory.
        asm("" ::: "memory");
        return g_psx_cyc_batch == 0 && psx_irq_quick_handler_answer_stands(ctx, q.word);
    }
    return psx_irq_quick_take_turn(q);
}

// Quick polls that can still be taken before the next host poll is due.
static inline u32 psx_irq_quick_polls_before_host_poll(void) {
    return g_psx_irq_quick.left;
}
// The effect of n quick polls at once (n within the room above, the record
// suppression already 0).
static inline void psx_irq_quick_polls_taken(u32 n) {
    g_psx_irq_quick.left -= n;
}
// psx_check_interrupts_at with the usual answer inline.
// True when the usual answer stood (no check was made).
__attribute__((always_inline)) static inline bool psx_poll_interrupts_at(CPUState* ctx, u32 resume) {
    if (psx_irq_quick_poll(ctx)) return true;
    psx_check_interrupts_at(ctx, resume);
    return false;
}
// psx_check_interrupts with the usual answer inline.
static inline void psx_poll_interrupts(CPUState* ctx) {
    if (!psx_irq_quick_poll(ctx)) psx_check_interrupts(ctx);
}
// psx_check_interrupts_dispatch_entry inline: nothing when a check ran at this
// cycle and address already, else the poll at the entry. True when no check
// was made.
__attribute__((always_inline)) static inline bool psx_poll_interrupts_dispatch_entry(CPUState* ctx, u32 entry) {
    if (s_last_interrupt_check_cycle == psx_cycle_count + g_psx_cyc_batch &&
        ((s_last_interrupt_check_pc ^ entry) & 0x1FFFFFFFu) == 0)
        return true;
    return psx_poll_interrupts_at(ctx, entry);
}

// --- Interrupts at a GTE command -----------------------------------------------
// On the console an interrupt taken with a GTE command (COP2 with bit 25 set) as
// the next instruction lets that command execute first; the kernel's exception
// entry therefore steps the return address past it. Checks whose code follows
// the handler's return address (interpreted code's pumps) run the command before
// the delivery. Checks whose code goes on at its own position (a translated
// block end continues at its label, which is the command itself) do not deliver
// there: they set this flag, and the command's execution (the kit's cop2) polls
// right after it with the next instruction as the resume point. An interrupt
// taken there has an EPC past the command, so no step-over is involved and the
// command runs exactly once, before the handler.
extern u8 g_psx_irq_after_gte;
// Whether a word is a GTE command (the kernel's test: top byte 0x4A or 0x4B).
static inline int psx_is_gte_command(u32 word) { return (word >> 25) == 0x25u; }
// The poll after a GTE command that a block-end check held an interrupt for:
// flag cleared, cycles committed, checked with `next` (the instruction after
// the command) as the resume point. A thread switch made by that handler is
// completed at the next block end, whose address is a resume label.
void psx_irq_poll_after_gte(CPUState* ctx, u32 next);

// --- Leaving a running handler -----------------------------------------------
int psx_get_in_exception(void);
void psx_rfe_mark_escape(void);
// Raises exception code excode (SYSCALL: 8) at epc through the handler at the
// exception vector, as an interrupt is delivered; returns when a return from
// exception or a restored context ends it, with pc where the guest goes on.
void psx_exception_raise(CPUState* ctx, u32 excode, u32 epc);
void psx_rfe_escape_check(CPUState* ctx);
// The handler executed its return from exception (psx_rfe_escape_check does
// nothing while it is 0; the dispatcher tests it inline).
extern int g_rfe_escape_pending;
[[noreturn]] void psx_exception_longjmp(void);
// ChangeThread inside the handler: reason 2, RFE flag cleared, leave the handler.
[[noreturn]] void psx_exception_leave_by_thread_switch(void);
void psx_restore_state_escape(void);
// A fiber that owns no escape point runs again: complete an escape that was
// requested for the owner fiber (returns when none is pending or this fiber
// is not the owner).
void psx_exception_complete_fiber_escape(void);
// The run loop's escape landed: the interrupt checks it discarded never
// reached their end, so what they owed (the record suppression) is settled.
void psx_interrupts_escape_landed(void);

// --- Savestate safe points and host calls ---------------------------------------
int psx_irq_resume_context_snapshot_safe_at(u32 pc);
u32 psx_irq_resume_context_snapshot_site(void);
u32 psx_irq_resume_context_snapshot_pc(void);
void psx_snapshot_host_call_begin(void);
u32 psx_snapshot_host_call_end(void);
u32 psx_snapshot_host_call_depth(void);
void psx_snapshot_host_call_restore(u32 n);
void psx_snapshot_host_call_reset(void);

// Diagnostics: delivery counters and per-line deliveries.
struct PsxIrqStats {
    u64 fast_checks, evaluating_checks, deliveries, nested_deliveries, blocked_reentries;
    u64 cooldown_skips, rfe_exits, restore_exits, forced_exits, sentinel_deliveries;
    u64 restores, deferred_switches, completed_deferred_switches;
    u64 per_line[11];
};
void psx_irq_get_stats(PsxIrqStats* out);
// What a stalled guest is doing, for the diagnostics: the interrupt checks
// made, the full evaluations outside a handler since the last VBlank, whether
// a handler runs, the cycles left of the hold-off after the last handler (0
// when none holds), the deliveries and the deliveries refused as re-entries.
// Any pointer may be null.
void psx_get_freeze_diag(u64* checks, u32* dispatches, int* in_exc, int* cooldown, u64* entries, u64* reentry_blocks);
// The interrupt check's delivery decisions: deliveries wanted and those held
// for the poll after a GTE command; checks skipped with nothing pending, masked
// by SR, in the hold-off after a handler, or refused as re-entries. Any pointer
// may be null.
void psx_interrupt_delivery_diag(u64* need_defer, u64* need_delivery, u64* skip_none, u64* skip_sr,
                                 u64* skip_cooldown, u64* skip_nested);
// The exception nesting gate as it last refused a re-entry: the nesting depth,
// the pending return-from-exception escape, the escape reason and SR's IEc bit.
extern u64 g_nestgate_depth, g_nestgate_rfepend, g_nestgate_escreason, g_nestgate_iec;

// Interrupt-context ring: one record per delivery, filled at entry and exit.
struct PsxIrqContextRecord {
    u64 seq, cycle, exit_cycle;
    u32 frame, istat, imask, sr, game_word, cdrom_dma, vblank_pending, dma_depth;
    u32 exit_pc, reason, restored, pump_site, restore_count;
    u32 r2_before, r3_before, r31_before, r2_after, r3_after, r31_after;
};
constexpr u32 PSX_IRQ_CONTEXT_RING = 4096;
u32 psx_irq_context_ring(const PsxIrqContextRecord** ring, u64* seq);  // ring size returned
// Prints the newest record that had VBlank pending to stderr.
void interrupts_log_last_vblank_irqctx(const char* tag);

}  // extern "C"
