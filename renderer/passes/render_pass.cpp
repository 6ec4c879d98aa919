// The render-pass transaction engine: readiness, the checkpoint of the whole
// guest machine, the frozen run of a plug-in callback with its watchdog and
// abort, the sandbox rules for device reads, guest stores and VRAM writes,
// verification by a state hash, fault counting and statistics.
//
// The abort is a longjmp from inside guest code (an MMIO read or the
// device-service path of the freeze) back into render_transaction. So the
// frames between the setjmp and the guest own nothing with a destructor:
// render_transaction itself keeps only plain values, and everything it needs
// after the jump lives in file statics.
#include "renderer/passes/render_pass.h"

#include <cstdarg>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/gpu_snapshot.h"
#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "overlay/overlay_loader.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/pass_services.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/mdec.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"
#include "runtime/memory/mod_arenas.h"
#include "runtime/services/neighbour_services.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"

namespace render_pass {

// The one checkpoint slot. Main RAM and DMA state go to separate heap buffers, and the GPU keeps
// its own copy through gpu_pass_checkpoint_save. Signed depths and flags are stored as uint32_t
// and cast back on restore. A field added here needs a line in both checkpoint_save and
// checkpoint_restore; a value that guest calls raise and lower also belongs in nesting_balanced
// and nesting_describe.
struct RenderPassCheckpoint {
    CPUState cpu;
    uint8_t scratchpad[1024];
    uint32_t icache_tv[1024];
    uint32_t i_stat, i_mask;
    uint32_t cycles_since_vblank;
    uint16_t timer_values[3];
    uint32_t timer_modes[3];
    uint16_t timer_targets[3];
    uint32_t timer_states[3];
    uint32_t timer_remainders[3];
    uint64_t guest_stores, mmio_accesses;
    uint32_t last_store_pc, current_func, dispatch_depth, call_bail;
    uint32_t dma_bytes, ram_bytes;
    uint32_t call_unit_depth, dma_exec_depth, dma_ch, dma_madr, dma_bcr, host_store_depth, dma_initiator_pc,
        interp_active, exec_phase, precise_mode, safe_resume_pc;
    uint32_t ld_delay[4];
    uint32_t overlay_depth, overlay_call;
    void (*flush_hook)(void);
    PsxModFunctionEntryContext plugin;
    uint32_t host_call_depth;
    GteRenderPose pose;
    uint32_t span_lo, span_hi;
};

// Compared with s_restored_plan: a begin may reuse earlier work while this number has not changed
// since the last restore.
uint64_t s_plan_serial = 0;
uint32_t s_plan_period = 2;
// Handed to the next type -1 begin and cleared once any begin succeeds. A refused begin leaves it
// set, so the following attempt still sees it. While it is nonzero, a type -1 pass does not ask
// for reuse.
int s_open_generation = 0;
int s_local_scope = 0;
int s_netplay_allowed = 0;
RenderPassStats s_stats{};
RenderPassAttempt s_attempt{};

namespace {

RenderPassCheckpoint s_ck;
uint8_t* s_ram_copy = nullptr;
uint32_t s_ram_copy_cap = 0;
uint8_t* s_dma_copy = nullptr;
// Together with the three values below, this describes the state the last restore left behind. If
// plan serial, cycle count and guest store count all still match, the guest has not moved on and
// the next begin can be told to reuse.
int s_restored_valid = 0;
uint64_t s_restored_plan = 0, s_restored_cycle = 0, s_restored_stores = 0;
int s_nesting = 0;
int s_device_read_fault = 0;
CPUState* s_pass_cpu = nullptr;
// Valid only while render_transaction is still on the stack, so each jump tests s_abort_armed
// first and clears it before jumping. The flag is up just for the duration of the callback.
jmp_buf s_abort_jmp;
volatile int s_abort_armed = 0;
PsxCycleFreezeRecord s_freeze;
const char* s_checkpoint_failure = nullptr;
char s_abort_detail[192];
// -1 means the environment has not been read yet; verify_on settles it to 0 or 1. s_watchdog below
// uses the same convention.
int s_verify = -1;
double s_ms_per_tick = 0;
long long s_watchdog = -1;

// Folds the transaction type into the kind that transaction_status takes: -1 gives 0, -2 gives 2,
// and the stereo eyes 0 and 1 both give 1.
uint32_t kind_of(int type) { return type == -1 ? 0u : type == -2 ? 2u : 1u; }

// Moving average with a weight of one tenth for the new sample. An old value of 0 counts as no
// history, so the first sample is taken whole: 10 ms and then 20 ms gives 10 and then 11.
double ema10(double old, double x) { return old > 0 ? 0.1 * x + 0.9 * old : x; }

// The hook is null when no overlay has cycles to hand over. Callers run this before reading
// psx_cycle_count, so that pending cycles are already in the count.
void overlay_flush() {
    if (g_overlay_flush_pending_cycles) g_overlay_flush_pending_cycles();
}

// Appends one item to the abort detail, ", " between items, cut at 192 characters.
void detail_add(int* count, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The item is first formatted into 96 bytes, then appended as far as the shared buffer has room.
// The count rises even when the text is cut, so the caller's total stays the number of differences
// found and not the number that fitted.
void detail_add(int* count, const char* format, ...) {
    char item[96];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(item, sizeof item, format, ap);
    va_end(ap);
    size_t used = std::strlen(s_abort_detail);
    if (*count > 0 && used + 2 < sizeof s_abort_detail) {
        std::memcpy(s_abort_detail + used, ", ", 3);
        used += 2;
    }
    // One byte is held back for the terminator: with 180 characters used, room is 192 - 1 - 180 =
    // 11.
    const size_t room = sizeof s_abort_detail - 1 - used;
    const size_t n = std::strlen(item) < room ? std::strlen(item) : room;
    std::memcpy(s_abort_detail + used, item, n);
    s_abort_detail[used + n] = 0;
    ++*count;
}

void mix_bytes(uint64_t* h, const void* data, uint64_t size) {
    if (data && size) *h = render_pass_hash_bytes(*h, data, size);
}

// The same step that render_pass_hash_bytes takes for eight bytes, so mixing a word equals hashing
// its eight bytes in memory.
void mix_word(uint64_t* h, uint64_t w) { *h = (*h ^ w) * 0x100000001B3ull; }

// A device snapshot written into a fresh buffer and mixed in; skipped when
// its size is 0 or the buffer cannot be had.
template <typename Bytes, typename Write>
void mix_snapshot(uint64_t* h, Bytes bytes, Write write) {
    // The buffer comes from calloc, so bytes that a snapshot writer leaves untouched are zero in
    // both the before and after hash and cannot cause a false mismatch.
    const uint64_t n = bytes();
    if (n == 0) return;
    uint8_t* buf = static_cast<uint8_t*>(std::calloc(1, n));
    if (!buf) return;
    write(buf);
    mix_bytes(h, buf, n);
    std::free(buf);
}

}  // namespace

void copy_refusal() { s_stats.last_refusal = s_attempt; }

// Counts one fault and disables passes for the run once refused VRAM writes,
// watchdog overruns and refused device reads reach eight together.
void note_fault(const char* reason) {
    ++s_stats.faults;
    if (s_stats.faults <= 4) {
        // The detail text, if an abort left one, is printed with the fault and then cleared so
        // that the next fault does not repeat it. Only the first four faults are printed, but all
        // are counted.
        const bool detail = s_abort_detail[0] != 0;
        std::fprintf(stderr, "quillomar: render pass rolled back (%s%s%s)\n", reason,
                     detail ? "; restored skipped exits: " : "", detail ? s_abort_detail : "");
    }
    s_abort_detail[0] = 0;
    // The sum counts events, not faults: one pass with eight refused VRAM writes reaches the limit
    // by itself. Once disabled is set, transaction_status returns 3 until
    // render_pass_reset_session clears the statistics.
    const uint64_t events = s_stats.refused_vram_writes + s_stats.watchdog_overruns + s_stats.refused_device_reads;
    if (events >= 8 && !s_stats.disabled) {
        s_stats.disabled = 1;
        std::fprintf(stderr, "quillomar: render passes disabled for this session after %u faults\n", 8u);
    }
}

// Runs after an abort and before checkpoint_restore, because it compares live globals with the
// checkpoint. A longjmp skips the exits of the frames it leaves, and each difference is one such
// skipped exit: a call unit depth of 3 at the checkpoint and 5 now adds "call unit +2". Returns
// how many differences were found, 0 when all is balanced.
int nesting_describe(int frozen_cycle_deferral) {
    s_abort_detail[0] = 0;
    int n = 0;
    const RenderPassCheckpoint& c = s_ck;
    if (g_psx_cyc_bb_defer != frozen_cycle_deferral)
        detail_add(&n, "cycle deferral %+d", g_psx_cyc_bb_defer - frozen_cycle_deferral);
    if ((uint32_t)g_call_unit_depth != c.call_unit_depth)
        detail_add(&n, "call unit %+d", g_call_unit_depth - (int)c.call_unit_depth);
    int depth = 0;
    u32 call = 0;
    overlay_loader_native_nesting(&depth, &call);
    if ((uint32_t)depth != c.overlay_depth) detail_add(&n, "shard stack %+d", depth - (int)c.overlay_depth);
    if (g_overlay_flush_pending_cycles != c.flush_hook) detail_add(&n, "shard cycle hook");
    if ((uint32_t)g_dma_exec_depth != c.dma_exec_depth)
        detail_add(&n, "DMA depth %+d", g_dma_exec_depth - (int)c.dma_exec_depth);
    if ((uint32_t)g_host_store_depth != c.host_store_depth)
        detail_add(&n, "host store depth %+d", g_host_store_depth - (int)c.host_store_depth);
    if ((uint32_t)g_dirty_interp_active != c.interp_active) detail_add(&n, "interpreter flag");
    if ((uint32_t)g_precise_mode != c.precise_mode) detail_add(&n, "precise flag");
    if ((uint32_t)g_exec_phase != c.exec_phase) detail_add(&n, "exec phase %d->%d", g_exec_phase, (int)c.exec_phase);
    uint32_t ld[4];
    dirty_ram_ld_delay_save(ld);
    if (ld[3] != c.ld_delay[3]) detail_add(&n, "pending load");
    PsxModFunctionEntryContext m{};
    mods_port_function_entry_context_save(&m);
    if (m.active_hooks != c.plugin.active_hooks)
        detail_add(&n, "mod entries %+d", m.active_hooks - c.plugin.active_hooks);
    if (m.plugin != c.plugin.plugin) detail_add(&n, "mod owner");
    if (m.cpu != c.plugin.cpu || m.host_output != c.plugin.host_output) detail_add(&n, "mod completion context");
    const uint32_t hd = psx_snapshot_host_call_depth();
    if (hd != c.host_call_depth) detail_add(&n, "host adapter depth %u->%u", c.host_call_depth, hd);
    u32 lo = 0, hi = 0;
    dirty_ram_span_get(&lo, &hi);
    if (hi != c.span_hi) detail_add(&n, "guest span");
    return n;
}

}  // namespace render_pass

using namespace render_pass;

// Folds in eight bytes at a time, then the tail byte by byte: 12 bytes take one word step and four
// byte steps. Results therefore depend on how data is split; two calls of 4 bytes differ from one
// call of 8, while two calls of 8 equal one of 16. The memcpy allows unaligned data. Size 0
// returns h unchanged.
uint64_t render_pass_hash_bytes(uint64_t h, const void* data, uint64_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint64_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Reads the variable once and keeps the answer for the life of the process. Only the first
// character counts: unset, empty or starting with 0 is off, anything else is on, even "no".
int verify_on() {
    if (s_verify < 0) {
        const char* v = std::getenv("PSX_RENDER_PASS_VERIFY");
        s_verify = (v && v[0] && v[0] != '0') ? 1 : 0;
    }
    return s_verify;
}

// Also read once. The variable can lower the default but not raise it: "5000" is accepted, while
// "5000x", "999" and "8000000" are ignored and leave 8000000 in force.
uint64_t watchdog_cycles() {
    if (s_watchdog < 0) {
        s_watchdog = 8000000;
        const char* v = std::getenv("PSX_RENDER_PASS_WATCHDOG");
        if (v && *v) {
            char* end = nullptr;
            const long long n = std::strtoll(v, &end, 10);
            if (end && *end == 0 && n >= 1000 && n <= 7999999) {
                s_watchdog = n;
                std::fprintf(stderr, "quillomar: render pass watchdog lowered to %llu guest cycles (PSX_RENDER_PASS_WATCHDOG)\n",
                             (unsigned long long)n);
            }
        }
    }
    return (uint64_t)s_watchdog;
}

namespace render_pass {
// Given to psx_cycle_freeze_begin as its overrun callback. While the abort is armed it does not
// return: it jumps back into render_transaction and drops every guest frame in between. The
// counters and the message must come before the jump.
void watchdog_overrun() {
    ++s_stats.watchdog_overruns;
    s_stats.watchdog_fired = 1;
    if (s_stats.watchdog_overruns <= 4 && s_pass_cpu)
        std::fprintf(stderr, "quillomar: render pass watchdog pc=0x%08X function=0x%08X ra=0x%08X last_store=0x%08X\n",
                     s_pass_cpu->pc, g_debug_current_func_addr, s_pass_cpu->gpr[31], g_debug_last_store_pc);
    if (s_abort_armed) {
        s_abort_armed = 0;
        longjmp(s_abort_jmp, 1);
    }
}
}  // namespace render_pass

// Returns 0 when a pass may start, else the first reason that applies: 3 disabled, 4 blocked by
// netplay, resimulation, rewind or replay, 5 fast-forward or a shed local view, 6 a bad moment in
// the guest. A nonzero renderer code is passed through as it is. It changes no state of its own,
// so render_transaction can also call it just to report.
uint32_t transaction_status(int kind) {
    if (s_stats.disabled) return 3;
    const int netplay = host_view_netplay_active();
    // The local view is the opposite case from the others: kind 2 needs an active netplay session,
    // while kinds 0 and 1 are refused in one unless s_netplay_allowed is set.
    if (kind == 2) {
        if (!netplay) return 4;
    } else if (netplay && !s_netplay_allowed) {
        return 4;
    }
    if (host_view_netplay_is_resimulating() || host_view_selfcheck_resim_active() || host_view_rewind_is_open() || g_ls_mode != 0 ||
        g_ls_replay_active)
        return 4;
    if (host_view_presentation_fast_forward()) return 5;
    if (kind == 2 && host_view_netplay_local_view_shed()) return 5;
    const uint32_t gl = kind == 2   ? gl_renderer_local_view_unavailable()
                        : kind == 1 ? gl_renderer_stereo_unavailable()
                                    : gl_renderer_pass_unavailable();
    if (gl) return gl;
    // There is one checkpoint slot and one jump buffer, so a second transaction inside the first
    // would overwrite both. An exception handler or a GPU linked-list transfer in progress is
    // refused as well.
    if (s_nesting || g_psx_guest_time_frozen || psx_get_in_exception() || dma_gpu_linked_list_active()) return 6;
    return 0;
}

namespace render_pass {
// Returns 1 with a full checkpoint, or 0 with the cause in s_checkpoint_failure. Everything that
// can fail comes first, so s_ck is not touched on a failed save. It changes no guest state; the
// caller still has to close the renderer pass it has begun.
int checkpoint_save(CPUState* ctx) {
    s_checkpoint_failure = nullptr;
    const uint32_t ram = g_psx_ram_size;
    // The RAM copy only grows and is kept between passes. If realloc fails, the old buffer and its
    // recorded capacity stay valid.
    if (s_ram_copy_cap < ram) {
        uint8_t* grown = static_cast<uint8_t*>(std::realloc(s_ram_copy, ram));
        if (!grown) {
            s_checkpoint_failure = "checkpoint_ram";
            return 0;
        }
        s_ram_copy = grown;
        s_ram_copy_cap = ram;
    }
    if (!s_dma_copy) {
        s_dma_copy = static_cast<uint8_t*>(std::calloc(1, dma_snapshot_bytes()));
        if (!s_dma_copy) {
            s_checkpoint_failure = "checkpoint_dma";
            return 0;
        }
    }
    if (!gpu_pass_checkpoint_save()) {
        s_checkpoint_failure = "checkpoint_gpu";
        return 0;
    }
    RenderPassCheckpoint& c = s_ck;
    c.cpu = *ctx;
    std::memcpy(s_ram_copy, g_psx_ram, ram);
    c.ram_bytes = ram;
    std::memcpy(c.scratchpad, memory_get_scratchpad_ptr(), sizeof c.scratchpad);
    std::memcpy(c.icache_tv, g_psx_icache_tv, sizeof c.icache_tv);
    c.i_stat = i_stat;
    c.i_mask = i_mask;
    c.cycles_since_vblank = interrupts_get_cycles_since_vblank();
    timers_get_snapshot(c.timer_values, c.timer_modes, c.timer_targets, c.timer_states, c.timer_remainders);
    c.dma_bytes = dma_snapshot_bytes();
    dma_snapshot_write(s_dma_copy);
    c.guest_stores = g_guest_store_count;
    c.mmio_accesses = g_mmio_access_count;
    c.last_store_pc = g_debug_last_store_pc;
    c.current_func = g_debug_current_func_addr;
    c.dispatch_depth = (uint32_t)g_psx_dispatch_depth;
    c.call_bail = (uint32_t)g_psx_call_bail;
    c.call_unit_depth = (uint32_t)g_call_unit_depth;
    c.dma_exec_depth = (uint32_t)g_dma_exec_depth;
    c.dma_ch = (uint32_t)g_dma_cur_ch;
    c.dma_madr = g_dma_cur_madr;
    c.dma_bcr = g_dma_cur_bcr;
    c.host_store_depth = (uint32_t)g_host_store_depth;
    c.dma_initiator_pc = g_dma_initiator_pc;
    c.interp_active = (uint32_t)g_dirty_interp_active;
    c.exec_phase = (uint32_t)g_exec_phase;
    c.precise_mode = (uint32_t)g_precise_mode;
    c.safe_resume_pc = g_dirty_safe_resume_pc;
    dirty_ram_ld_delay_save(c.ld_delay);
    int depth = 0;
    u32 call = 0;
    overlay_loader_native_nesting(&depth, &call);
    c.overlay_depth = (uint32_t)depth;
    c.overlay_call = call;
    c.flush_hook = g_overlay_flush_pending_cycles;
    mods_port_function_entry_context_save(&c.plugin);
    c.host_call_depth = psx_snapshot_host_call_depth();
    gte_render_pose_get(&c.pose);
    dirty_ram_span_get(&c.span_lo, &c.span_hi);
    // Opened last, after every early return, so that a failed save never leaves a precision
    // checkpoint without the rollback in checkpoint_restore that closes it.
    gte_precision_checkpoint_begin();
    return 1;
}

// Puts back what checkpoint_save stored, after an abort and after a normal return alike, so a pass
// never leaves guest changes behind. It relies on the last save having succeeded. The nesting
// depths are written directly, which also repairs those whose exits a longjmp skipped.
void checkpoint_restore(CPUState* ctx) {
    RenderPassCheckpoint& c = s_ck;
    gpu_pass_checkpoint_restore();
    dma_snapshot_read(s_dma_copy, c.dma_bytes);
    timers_set_snapshot(c.timer_values, c.timer_modes, c.timer_targets, c.timer_states, c.timer_remainders);
    interrupts_set_cycles_since_vblank(c.cycles_since_vblank);
    i_stat = c.i_stat;
    i_mask = c.i_mask;
    std::memcpy(g_psx_ram, s_ram_copy, c.ram_bytes);
    std::memcpy(memory_get_scratchpad_ptr(), c.scratchpad, sizeof c.scratchpad);
    std::memcpy(g_psx_icache_tv, c.icache_tv, sizeof c.icache_tv);
    *ctx = c.cpu;
    // Has to follow the lines that put back i_stat, i_mask and the CPU registers, so that it works
    // from restored values.
    psx_irq_refresh_cause_ip2();
    g_guest_store_count = c.guest_stores;
    g_mmio_access_count = c.mmio_accesses;
    g_debug_last_store_pc = c.last_store_pc;
    g_debug_current_func_addr = c.current_func;
    g_psx_dispatch_depth = (int)c.dispatch_depth;
    g_psx_call_bail = (int)c.call_bail;
    g_call_unit_depth = (int)c.call_unit_depth;
    g_dma_exec_depth = (int)c.dma_exec_depth;
    g_dma_cur_ch = (int)c.dma_ch;
    g_dma_cur_madr = c.dma_madr;
    g_dma_cur_bcr = c.dma_bcr;
    g_host_store_depth = (int)c.host_store_depth;
    g_dma_initiator_pc = c.dma_initiator_pc;
    g_dirty_interp_active = (int)c.interp_active;
    g_exec_phase = (int)c.exec_phase;
    g_precise_mode = (int)c.precise_mode;
    g_dirty_safe_resume_pc = c.safe_resume_pc;
    dirty_ram_ld_delay_restore(c.ld_delay);
    overlay_loader_set_native_nesting((int)c.overlay_depth, c.overlay_call);
    g_overlay_flush_pending_cycles = c.flush_hook;
    mods_port_function_entry_context_restore(&c.plugin);
    psx_snapshot_host_call_restore(c.host_call_depth);
    gte_render_pose_set(&c.pose);
    dirty_ram_span_set(c.span_lo, c.span_hi);
    // Mod arenas are not part of s_ck; they are rolled back by their own service, and state_hash
    // covers them through render_pass_mod_arenas_hash.
    render_pass_mod_arenas_rollback();
    gte_precision_checkpoint_rollback();
}
}  // namespace render_pass

// Compared before and after a transaction when verification is on. It also covers the CD-ROM, SPU,
// SIO and MDEC, which the checkpoint does not save: the sandbox has to keep a pass from changing
// them, and this is how a slip would show.
uint64_t state_hash(const CPUState* ctx) {
    uint64_t h = kRenderPassHashStart;
    mix_bytes(&h, ctx->gpr, sizeof ctx->gpr);
    mix_bytes(&h, &ctx->hi, 4);
    mix_bytes(&h, &ctx->lo, 4);
    // The three register files of 32 words each are packed into one block of 96 words, 384 bytes,
    // and hashed in a single call.
    uint32_t regs[96];
    std::memcpy(regs, ctx->cop0, 128);
    std::memcpy(regs + 32, ctx->gte_data, 128);
    std::memcpy(regs + 64, ctx->gte_ctrl, 128);
    mix_bytes(&h, regs, sizeof regs);
    mix_bytes(&h, g_psx_ram, g_psx_ram_size);
    mix_bytes(&h, memory_get_scratchpad_ptr(), 1024);
    mix_word(&h, render_pass_mod_arenas_hash());
    mix_bytes(&h, g_psx_icache_tv, 4096);
    const uint32_t irq[3] = {i_stat, i_mask, interrupts_get_cycles_since_vblank()};
    mix_bytes(&h, irq, sizeof irq);
    mix_word(&h, psx_cycle_count);
    PsxGuestCycleScaleRecord gcs{};
    psx_guest_cycle_scale_snapshot(&gcs);
    mix_bytes(&h, &gcs, 12);
    uint16_t tv[3], tt[3];
    uint32_t tm[3], ts[3], tr[3];
    timers_get_snapshot(tv, tm, tt, ts, tr);
    mix_bytes(&h, tv, 6);
    mix_bytes(&h, tm, 12);
    mix_bytes(&h, tt, 6);
    mix_bytes(&h, ts, 12);
    mix_bytes(&h, tr, 12);
    // The buffer serves as a sign that a checkpoint has been made. render_transaction takes both
    // of its hashes after checkpoint_save, so DMA state is either in both or in neither.
    if (s_dma_copy) mix_snapshot(&h, [] { return dma_snapshot_bytes(); }, [](uint8_t* b) { dma_snapshot_write(b); });
    mix_word(&h, gpu_pass_state_hash());
    mix_snapshot(&h, [] { return cdrom_snapshot_bytes(); }, [](uint8_t* b) { cdrom_snapshot_write(b); });
    mix_snapshot(&h, [] { return spu_snapshot_bytes(); }, [](uint8_t* b) { spu_snapshot_write(b); });
    mix_snapshot(&h, [] { return sio_snapshot_bytes(); }, [](uint8_t* b) { sio_snapshot_write(b); });
    mix_snapshot(&h, [] { return mdec_snapshot_bytes(); }, [](uint8_t* b) { mdec_snapshot_write(b); });
    return h;
}

// The yes or no counterpart of nesting_describe for a callback that returned normally. Any
// difference means that some code entered a level and did not leave it; checkpoint_restore would
// hide that, so it must be tested before.
int nesting_balanced() {
    const RenderPassCheckpoint& c = s_ck;
    int depth = 0;
    u32 call = 0;
    overlay_loader_native_nesting(&depth, &call);
    u32 lo = 0, hi = 0;
    dirty_ram_span_get(&lo, &hi);
    PsxModFunctionEntryContext m{};
    mods_port_function_entry_context_save(&m);
    return (uint32_t)g_call_unit_depth == c.call_unit_depth && (uint32_t)g_dma_exec_depth == c.dma_exec_depth &&
           (uint32_t)g_host_store_depth == c.host_store_depth && (uint32_t)g_dirty_interp_active == c.interp_active &&
           (uint32_t)g_exec_phase == c.exec_phase && (uint32_t)g_precise_mode == c.precise_mode &&
           (uint32_t)depth == c.overlay_depth && g_overlay_flush_pending_cycles == c.flush_hook && lo == c.span_lo &&
           hi == c.span_hi && m.active_hooks == c.plugin.active_hooks && m.plugin == c.plugin.plugin &&
           m.cpu == c.plugin.cpu && m.host_output == c.plugin.host_output &&
           psx_snapshot_host_call_depth() == c.host_call_depth;
}

namespace {

// Closes the renderer side of whichever begin was used, and must be called once for each begin
// that succeeded. keep 0 throws the picture away. A type -1 pass has no result of its own and
// reports 1.
int transaction_end(int type, uint32_t phase, int keep) {
    if (type == 0 || type == 1) return gl_renderer_stereo_end(type, keep);
    if (type == -2) return gl_renderer_local_view_end(keep);
    gl_renderer_pass_end(phase, keep);
    return 1;
}

// Records why an attempt did not run and copies the whole attempt to the statistics, so the fields
// of s_attempt must be filled in before the call.
void refuse(const char* reason, uint32_t status) {
    s_attempt.reason = reason;
    s_attempt.status = status;
    copy_refusal();
}

}  // namespace

// One transaction. Every value the code after the abort needs is either a
// file static or read before the setjmp and never changed after it.
int render_transaction(CPUState* ctx, const PSXModRenderPassRequest* request, RenderPassCallback callback, void* user,
                       int type) {
    const uint32_t kind = kind_of(type);
    s_attempt = RenderPassAttempt{};
    ++s_stats.attempts;
    s_attempt.attempt = s_stats.attempts;
    s_attempt.plan_serial = s_plan_serial;
    s_attempt.guest_cycle = psx_cycle_count;
    if (request) {
        s_attempt.request_size = request->struct_size;
        // struct_size is the caller's own statement of how large its request is. Below 16 the
        // other fields are not read at all, here or later, because the argument test refuses the
        // request.
        if (request->struct_size >= 16) {
            s_attempt.argument = request->argument;
            s_attempt.x = request->x;
            s_attempt.y = request->y;
            s_attempt.w = request->w;
            s_attempt.h = request->h;
        }
    }
    // Only type -1 limits the argument, to 1 through 65535; it is later passed to
    // gl_renderer_pass_end as the phase. The current status is looked up just for the report,
    // since the refusal happens whatever it says.
    if (!request || !ctx || !callback || request->struct_size < 16 || request->w == 0 || request->h == 0 ||
        (type == -1 && (request->argument < 1 || request->argument > 65535))) {
        ++s_stats.argument_refusals;
        refuse("arguments", transaction_status((int)kind));
        return 0;
    }
    const uint32_t status = transaction_status((int)kind);
    if (status) {
        ++s_stats.status_refusals;
        refuse("status", status);
        return 0;
    }
    const uint32_t argument = request->argument;
    const int x = request->x, y = request->y, w = request->w, h = request->h;
    // Brings the cycle count up to date before it is recorded, compared for reuse and frozen. The
    // attempt's cycle is therefore stored a second time.
    overlay_flush();
    s_attempt.guest_cycle = psx_cycle_count;
    const uint64_t t_start = gl_renderer_perf_ticks();
    if (s_ms_per_tick <= 0) {
        const uint64_t f = gl_renderer_perf_frequency();
        s_ms_per_tick = f ? 1000.0 / (double)f : 0;
    }
    // Reuse needs the same plan, cycle and store count as at the last restore, as with two passes
    // run back to back. A local view never reuses, and neither does the first type -1 pass of a
    // new generation.
    const int reuse = !(type == -1 && s_open_generation) && type != -2 && s_restored_valid &&
                      s_restored_plan == s_plan_serial && s_restored_cycle == psx_cycle_count &&
                      s_restored_stores == g_guest_store_count;
    int begun;
    if (type == -2)
        begun = gl_renderer_local_view_begin(x, y, w, h);
    else if (type == -1)
        begun = gl_renderer_pass_begin(x, y, w, h, s_open_generation, s_plan_period, reuse);
    else
        begun = gl_renderer_stereo_begin(x, y, w, h, reuse);
    if (!begun) {
        gl_renderer_pass_begin_diag(&s_attempt.gl);
        ++s_stats.gl_begin_refusals;
        refuse(s_attempt.gl.reason ? s_attempt.gl.reason : "gl_begin", s_attempt.gl.gl_code);
        return 0;
    }
    s_open_generation = 0;
    // Taken before the callback so that only refused VRAM writes of this pass are counted against
    // it.
    const uint32_t leaks_before = gl_renderer_pass_leaks();
    if (!checkpoint_save(ctx)) {
        gl_renderer_pass_begin_diag(&s_attempt.gl);
        ++s_stats.checkpoint_failures;
        const uint32_t st = s_attempt.gl.gl_code;
        // The renderer pass is already open here, so it must be closed without keeping anything.
        // There is nothing to restore, as no guest code has run.
        transaction_end(type, 0, 0);
        refuse(s_checkpoint_failure ? s_checkpoint_failure : "checkpoint", st);
        return 0;
    }
    const uint64_t hash_before = verify_on() ? state_hash(ctx) : 0;
    const uint64_t t_prepare = gl_renderer_perf_ticks();
    const uint64_t cycle_before = psx_cycle_count;
    s_nesting = 1;
    s_device_read_fault = 0;
    if (type == 0 || type == 1) stereo_note_eye_start(type, cycle_before, hash_before);
    // From here until psx_cycle_freeze_end the guest clock is under the freeze, with
    // watchdog_overrun called if the callback uses up its budget.
    psx_cycle_freeze_begin(&s_freeze, watchdog_cycles(), watchdog_overrun);
    if (type == -2) {
        s_local_scope = 1;
        gpu_ws_set_local_view_scope(1);
    }
    // Only plain locals above; the ones read after a longjmp were set before
    // the setjmp and not changed since, and `ok` is volatile.
    volatile int ok = 0;
    // The first return runs the callback; a second one arrives by longjmp from watchdog_overrun or
    // render_pass_mmio_read_allowed and takes the else branch. Both paths meet below and go
    // through the same end and restore.
    if (setjmp(s_abort_jmp) == 0) {
        s_pass_cpu = ctx;
        s_abort_armed = 1;
        const int drew = callback(ctx, user, argument);
        // Disarmed as soon as the callback is back, so that a later refused read or overrun cannot
        // jump into a callback that has already finished.
        s_abort_armed = 0;
        if (!drew) ++s_stats.callback_failures;
        ok = drew ? 1 : 0;
        // An imbalance is counted for every type, but it discards the picture only for the stereo
        // eyes.
        if (verify_on() && !nesting_balanced()) {
            ++s_stats.verify_mismatches;
            if (type == 0 || type == 1) ok = 0;
            std::fprintf(stderr, "quillomar: RENDER PASS VERIFY mismatch (host nesting not balanced after the pass)\n");
        }
    } else {
        // Pending overlay cycles are flushed first, while the interrupted hook is still installed,
        // so that the span measured below includes them.
        overlay_flush();
        if (nesting_describe((int)s_freeze.bb_defer) != 0) ++s_stats.unbalanced_aborts;
        std::snprintf(s_stats.abort_detail, sizeof s_stats.abort_detail, "%s", s_abort_detail);
        ok = 0;
    }
    s_stats.last_span_cycles = psx_cycle_count - cycle_before;
    // The view is read before checkpoint_restore puts the saved pose back.
    if (type == 0 || type == 1) {
        int32_t view[3];
        gte_render_view_get(view);
        stereo_note_eye_view(type, view);
    }
    const uint64_t t_run = gl_renderer_perf_ticks();
    s_pass_cpu = nullptr;
    int result = 0;
    const uint32_t leaks_after = gl_renderer_pass_leaks();
    // A refused VRAM write spoils the pass even if the callback reported success, since the
    // picture may lack what that write would have drawn. All refused writes of the pass go into
    // the total that note_fault checks.
    if (leaks_after > leaks_before) {
        s_stats.refused_vram_writes += leaks_after - leaks_before;
        transaction_end(type, 0, 0);
    } else if (s_device_read_fault || !ok) {
        transaction_end(type, 0, 0);
    } else {
        result = transaction_end(type, argument, 1) ? 1 : 0;
        if (!result && (type == 0 || type == 1)) stereo_set_reason("eye_capture");
    }
    const uint64_t t_end = gl_renderer_perf_ticks();
    s_local_scope = 0;
    gpu_ws_set_local_view_scope(0);
    // The renderer has kept or dropped its picture by now, so guest and GPU state can go back.
    // This happens while guest time is still frozen, and s_nesting is cleared last, so no other
    // transaction can start in between.
    checkpoint_restore(ctx);
    psx_cycle_freeze_end(&s_freeze);
    s_nesting = 0;
    // A committed local view clears the mark, so the next pass starts without reuse. The cycle and
    // store counts are read after the freeze has ended, as those are the values the next attempt
    // will compare.
    s_restored_valid = !(type == -2 && result);
    s_restored_plan = s_plan_serial;
    s_restored_cycle = psx_cycle_count;
    s_restored_stores = g_guest_store_count;
    const uint64_t t_restore = gl_renderer_perf_ticks();
    s_stats.avg_prepare_ms = ema10(s_stats.avg_prepare_ms, (double)(t_prepare - t_start) * s_ms_per_tick);
    s_stats.avg_run_ms = ema10(s_stats.avg_run_ms, (double)(t_run - t_prepare) * s_ms_per_tick);
    s_stats.avg_end_ms = ema10(s_stats.avg_end_ms, (double)(t_end - t_run) * s_ms_per_tick);
    s_stats.avg_restore_ms = ema10(s_stats.avg_restore_ms, (double)(t_restore - t_end) * s_ms_per_tick);
    // Compares the restored machine with the hash taken before the callback and lets the renderer
    // check VRAM. A mismatch takes the result away from a stereo eye; the other types are counted
    // and logged only.
    if (verify_on()) {
        const uint64_t hash_after = state_hash(ctx);
        ++s_stats.verifications;
        if (hash_after != hash_before || !gl_renderer_pass_verify_vram()) {
            ++s_stats.verify_mismatches;
            if (type == 0 || type == 1) {
                result = 0;
                stereo_set_reason("restore_verify");
            }
            if (s_stats.verify_mismatches <= 8)
                std::fprintf(stderr, "quillomar: RENDER PASS VERIFY mismatch (state %016llx -> %016llx)\n",
                             (unsigned long long)hash_before, (unsigned long long)hash_after);
        }
    }
    const uint64_t total = gl_renderer_perf_ticks() - t_start;
    s_stats.last_ms = (double)total * s_ms_per_tick;
    s_stats.avg_ms = ema10(s_stats.avg_ms, s_stats.last_ms);
    if (type == -1) gl_renderer_pass_note_cost(total);
    // A committed local view is counted in local_commits and leaves here, so it does not add to
    // committed.
    if (type == -2 && result) {
        ++s_stats.local_commits;
        host_view_netplay_local_view_clear();
        s_stats.watchdog_fired = 0;
        return 1;
    }
    // A callback that simply returns 0 is not a fault and has no reason here. When several causes
    // apply, the first in this order is named: VRAM write, watchdog, device read.
    if (!result) {
        const char* reason = leaks_after > leaks_before ? "VRAM write outside the pass rect"
                             : s_stats.watchdog_fired   ? "guest-cycle watchdog"
                             : s_device_read_fault      ? "read from an uncheckpointed device"
                                                        : nullptr;
        if (reason) note_fault(reason);
    } else {
        ++s_stats.committed;
    }
    s_stats.watchdog_fired = 0;
    if (type == -1) gl_renderer_pass_service_presents();
    return result;
}

// Outside a pass every read is allowed. Inside one, reads from devices that the checkpoint does
// not cover are refused, since a read can change the device and could not be undone. With the
// abort armed a refused read does not return; otherwise it returns 0 and the fault flag makes the
// transaction drop its picture.
int render_pass_mmio_read_allowed(u32 address, u32 size) {
    if (!g_psx_render_pass_active) return 1;
    // Each test is a range check in one unsigned comparison. An address below the base wraps to a
    // huge number and fails: 0x1F80103F - 0x1F801040 is 0xFFFFFFFF, which is not below 32.
    const bool closed = (address - 0x1F801040u < 32u) || (address - 0x1F801800u < 4u) ||
                        (address - 0x1F801820u < 8u) || (address - 0x1F801C00u < 1024u);
    if (!closed) return 1;
    s_device_read_fault = 1;
    ++s_stats.refused_device_reads;
    s_stats.last_device_read = address;
    s_stats.last_device_read_size = size;
    if (s_stats.refused_device_reads <= 4 && s_pass_cpu)
        std::fprintf(stderr,
                     "quillomar: render pass device read=0x%08X pc=0x%08X function=0x%08X ra=0x%08X last_store=0x%08X\n",
                     address, s_pass_cpu->pc, g_debug_current_func_addr, s_pass_cpu->gpr[31], g_debug_last_store_pc);
    // Recorded before the jump, so last_refusal names the read although the transaction itself had
    // been allowed to start.
    s_attempt.reason = "device_read";
    copy_refusal();
    if (s_abort_armed) {
        s_abort_armed = 0;
        longjmp(s_abort_jmp, 1);
    }
    return 0;
}

// Sorts a register write by address: -1 means the pass may perform it, 0 to 5 name the class under
// which it is dropped. The top three address bits are cleared first, so all mirrors of a register
// are treated alike.
int render_pass_mmio_class(uint32_t address, uint32_t value, uint32_t size) {
    const uint32_t p = address & 0x1FFFFFFFu;
    if (p == 0x1F801814u) {
        const uint32_t cmd = value >> 24;
        return (size == 4 && (cmd == 0x04u || cmd == 0x10u)) ? -1 : 4;
    }
    if (p == 0x1F801810u) return size == 4 ? -1 : 4;
    // These ranges must be tested before the wider one below. 0x1F8010A4, for example, is allowed
    // here but would otherwise fall into 0x1F801080 to 0x1F8010FF and be dropped as class 3.
    if (p - 0x1F801070u < 8u || p - 0x1F8010F0u < 8u || p - 0x1F8010A0u < 16u || p - 0x1F8010E0u < 16u) return -1;
    if (p - 0x1F801080u < 0x80u) return 3;
    if (p - 0x1F801C00u < 0x400u) return 0;
    if (p - 0x1F801800u < 4u) return 1;
    if (p - 0x1F801100u < 0x30u) return 2;
    return 5;
}

// Performs a store against the sandbox's own RAM and scratchpad pointers. Returns -1 when the
// store has been dealt with, otherwise the class of the dropped write. An absorbed sandbox
// swallows stores without writing them and still reports -1.
int render_pass_store_to(const RenderPassSandbox* sandbox, u32 address, u32 value, u32 size) {
    if (address > 0xBFFFFFFFu) return 5;
    if (!sandbox) return 5;
    if (sandbox->absorbed) return -1;
    uint32_t p = address & 0x1FFFFFFFu;
    // Folds RAM mirrors onto the real size, which must be a power of two. With 2 MB the mask is
    // 0x200000 + 0x7FFFFF = 0x9FFFFF, so 0x300010 becomes 0x100010. With 8 MB it is 0xFFFFFF and
    // the address stays as it is.
    if (p < 0x800000u) p &= sandbox->ram_size + 0x7FFFFFu;
    if (p < sandbox->ram_size) {
        // Bytes go out lowest first, as the guest is little-endian, and a store that crosses the
        // end of RAM is cut there: it does not wrap to address 0.
        for (uint32_t i = 0; i < size && p + i < sandbox->ram_size; ++i) sandbox->ram[p + i] = (uint8_t)(value >> (8 * i));
        return -1;
    }
    if (p < 0x1F800000u) return 5;
    if (p - 0x1F800000u < sandbox->scratchpad_size) {
        const uint32_t o = p - 0x1F800000u;
        for (uint32_t i = 0; i < size && o + i < sandbox->scratchpad_size; ++i)
            sandbox->scratchpad[o + i] = (uint8_t)(value >> (8 * i));
        return -1;
    }
    if (p < 0x1F801000u || p > 0x1F803FFFu) return 5;
    const int cls = render_pass_mmio_class(p, value, size);
    if (cls >= 0) return cls;
    if (sandbox->mmio_write) sandbox->mmio_write(p, value, size);
    return -1;
}

// Decides what a VRAM write needs: 0 it may go ahead as it is, 1 the returned rectangle must be
// journaled first, 2 it is refused. The rectangle is clipped to VRAM in place, and one that is
// empty before or after clipping needs nothing.
int render_pass_vram_policy(const RenderPassJournal* journal, int pass_x, int pass_y, int pass_w, int pass_h,
                            int vram_w, int vram_h, int journal_allowed, int* x, int* y, int* w, int* h) {
    int wx = *x, wy = *y, ww = *w, wh = *h;
    if (ww <= 0 || wh <= 0) return 0;
    // Clipping at the left moves the edge and shrinks the width: x = -4 with w = 10 becomes x = 0
    // with w = 6.
    if (wx < 0) {
        ww += wx;
        wx = 0;
    }
    if (wy < 0) {
        wh += wy;
        wy = 0;
    }
    if (wx + ww > vram_w) ww = vram_w - wx;
    if (wy + wh > vram_h) wh = vram_h - wy;
    if (ww <= 0 || wh <= 0) return 0;
    *x = wx;
    *y = wy;
    *w = ww;
    *h = wh;
    auto inside = [&](int rx, int ry, int rw, int rh) {
        return wx >= rx && wy >= ry && wx + ww <= rx + rw && wy + wh <= ry + rh;
    };
    if (inside(pass_x, pass_y, pass_w, pass_h)) return 0;
    if (!journal_allowed || !journal) return 2;
    // Pixels already saved need no second copy. Each entry is tested alone, so a write that is
    // covered only by two entries together is journaled again.
    for (int i = 0; i < journal->count; ++i)
        if (inside(journal->x[i], journal->y[i], journal->w[i], journal->h[i])) return 0;
    if (journal->count >= 64) return 2;
    // The last free slot takes all of VRAM. Every later write then lies inside that entry, so a
    // pass with many scattered writes does not run out of slots.
    if (journal->count == 63) {
        *x = 0;
        *y = 0;
        *w = vram_w;
        *h = vram_h;
    }
    return 1;
}

// Saves the pixels of a rectangle and returns its slot, or -1 if nothing was saved. The caller
// must do this before the write and pass a rectangle already clipped to VRAM, as no bounds are
// checked here. count rises last, so a failed allocation leaves the journal as it was.
int render_pass_journal_add(RenderPassJournal* journal, const uint16_t* vram, int stride, int x, int y, int w, int h) {
    if (!journal || !vram || w <= 0 || h <= 0 || journal->count >= 64) return -1;
    const int i = journal->count;
    const uint64_t need = (uint64_t)w * (uint64_t)h;
    // capacity counts pixels, not bytes, and buffers stay with their slot between passes, so a
    // slot allocates only when its rectangle is larger than any before.
    if (journal->capacity[i] < need) {
        uint16_t* grown = static_cast<uint16_t*>(std::realloc(journal->pixels[i], need * sizeof(uint16_t)));
        if (!grown) return -1;
        journal->pixels[i] = grown;
        journal->capacity[i] = need;
    }
    for (int r = 0; r < h; ++r)
        std::memcpy(journal->pixels[i] + (size_t)r * w, vram + (size_t)(y + r) * stride + x, (size_t)w * 2);
    journal->x[i] = x;
    journal->y[i] = y;
    journal->w[i] = w;
    journal->h[i] = h;
    journal->count = i + 1;
    return i;
}

void render_pass_journal_rollback(RenderPassJournal* journal, uint16_t* vram, int stride) {
    if (!journal) return;
    // Newest first, because entries may overlap. If entry 0 saved a pixel as A and entry 1 saved
    // it later as B, going backwards writes B and then A, the value from before the pass.
    for (int i = journal->count - 1; i >= 0; --i) {
        if (!vram) break;
        for (int r = 0; r < journal->h[i]; ++r)
            std::memcpy(vram + (size_t)(journal->y[i] + r) * stride + journal->x[i],
                        journal->pixels[i] + (size_t)r * journal->w[i], (size_t)journal->w[i] * 2);
    }
    // Only the count is reset; the pixel buffers remain for the next pass until
    // render_pass_journal_free.
    journal->count = 0;
}

// Walks all 64 slots and not just count, since slots beyond the count can still own buffers from
// earlier passes. Clearing the pointers allows the journal to be used or freed again.
void render_pass_journal_free(RenderPassJournal* journal) {
    if (!journal) return;
    for (int i = 0; i < 64; ++i) {
        std::free(journal->pixels[i]);
        journal->pixels[i] = nullptr;
        journal->capacity[i] = 0;
    }
    journal->count = 0;
}

// A pair is fresh for up to 24 frames, the limit included: at 1000 cycles per frame, a pair from
// cycle 5000 lasts through 29000. A pair later than now is not fresh; testing that first keeps the
// subtraction from wrapping.
int render_pass_stereo_pair_fresh(uint64_t pair_cycle, uint64_t now_cycle, uint64_t cycles_per_frame) {
    return now_cycle >= pair_cycle && now_cycle - pair_cycle <= 24 * cycles_per_frame;
}

void render_pass_get_stats(RenderPassStats* out) {
    if (!out) return;
    *out = s_stats;
    // Dropped writes are counted in a separate global array, so they are merged into the caller's
    // copy here and s_stats itself is left alone.
    std::memcpy(out->dropped, g_render_pass_dropped_writes, sizeof out->dropped);
}

// Clears what belongs to one session, including the disabled flag and the permission for netplay,
// which has to be granted anew. The reuse mark goes too, since a new session could match the old
// cycle and store counts. The checkpoint buffers and the two environment settings are kept.
void render_pass_reset_session() {
    s_netplay_allowed = 0;
    s_stats = RenderPassStats{};
    std::memset(g_render_pass_dropped_writes, 0, sizeof g_render_pass_dropped_writes);
    s_open_generation = 0;
    s_device_read_fault = 0;
    s_restored_valid = 0;
    s_attempt = RenderPassAttempt{};
    stereo_reset();
    gl_renderer_stereo_reset();
    gl_renderer_pass_set_flip_shown(0);
}

int render_pass_netplay_enabled() { return s_netplay_allowed; }
