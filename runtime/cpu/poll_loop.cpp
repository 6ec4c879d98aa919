// Polling loops of translated code run in bulk (see poll_loop.h).
#include "runtime/cpu/poll_loop.h"

#include <cstring>

#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/cpu/icache.h"
#include "runtime/gte/pgxp.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

extern "C" {
int g_psx_poll_loop_bulk = 1;
u64 g_psx_poll_loop_bulk_turns = 0;
}

namespace {

u64 guest_now() { return psx_cycle_count + g_psx_cyc_batch; }

// Every fetch the loop's blocks report hits the cache (a hit changes nothing),
// or the cache model is off (a fetch changes nothing).
bool fetches_hit(const PsxPollLoopShape& shape) {
    if (g_psx_icache_active == 0) return true;
    for (u32 b = 0; b < shape.block_count; ++b) {
        const u32 addr = shape.blocks[b].address, n = shape.blocks[b].count;
        if ((addr >> 29) == 5 || g_psx_icache_tv[(addr & 0xFFCu) >> 2] != addr) return false;
        for (u32 a = (addr | 15u) + 1; a < addr + 4 * n; a += 16)
            if (g_psx_icache_tv[(a & 0xFFCu) >> 2] != a) return false;
    }
    return true;
}

// Every watcher of single instructions, polls or stores is off, the charges
// are plain additions to the batch, and the usual poll answer stands.
bool bulk_allowed(const CPUState* ctx, const PsxPollLoopShape& shape) {
    if (!g_psx_poll_loop_bulk || g_pgxp_active || g_psx_precise_slice != 0 || g_ls_mode || g_ds_recording ||
        g_ls_replay_active || g_event_step_conservative || psx_in_device_service || g_psx_cyc_bb_defer <= 0 ||
        g_psx_gcs_recip_q16 != 0x10000u || g_psx_cyc_batch != 0 || g_ls_suppress_record != 0 ||
        psx_next_service_cycle == 0)
        return false;
    if (!psx_irq_quick_answer_stands(ctx)) return false;
    if (shape.stores != 0 && (ctx->write32 != &psx_write_word || g_debug_last_store_pc != shape.store_pc))
        return false;
    return fetches_hit(shape);
}

void record(const CPUState* ctx, PsxPollLoop* loop, const PsxPollLoopShape& shape) {
    std::memcpy(loop->stall, ctx->stall, sizeof loop->stall);
    loop->stall_cur = ctx->stall_cur;
    loop->load_prev = ctx->load_prev;
    loop->load_pending = ctx->load_pending;
    loop->load_latency = ctx->load_latency;
    loop->cycle = guest_now();
    loop->fast_checks = g_psx_irq_quick.fast_checks;
    loop->maintenance = g_psx_irq_quick.maintenance;
    loop->stores = g_guest_store_count;
    loop->fetch_hits = fetches_hit(shape) ? 1 : 0;
    loop->seen = 1;
}

// Since the recorded head: one ordinary iteration from a cached start, with
// the declared polls and stores and the scoreboard back where it was.
bool one_iteration(const CPUState* ctx, const PsxPollLoop* loop, const PsxPollLoopShape& shape) {
    return loop->seen && loop->fetch_hits && guest_now() > loop->cycle && guest_now() - loop->cycle <= 0xFFFFu &&
           g_psx_irq_quick.fast_checks - loop->fast_checks == shape.polls &&
           g_psx_irq_quick.maintenance - loop->maintenance == shape.polls &&
           g_guest_store_count - loop->stores == shape.stores &&
           std::memcmp(loop->stall, ctx->stall, sizeof loop->stall) == 0 && loop->stall_cur == ctx->stall_cur &&
           loop->load_prev == ctx->load_prev && loop->load_pending == ctx->load_pending &&
           loop->load_latency == ctx->load_latency;
}

}  // namespace

u32 psx_poll_loop_ahead(CPUState* ctx, PsxPollLoop* loop, const PsxPollLoopShape& shape,
                        u32 (*turns_allowed)(CPUState*)) {
    if (one_iteration(ctx, loop, shape)) {
        const u32 cost = (u32)(guest_now() - loop->cycle);
        loop->cost = cost == loop->learned ? cost : 0;
        loop->learned = cost;
    } else {
        loop->learned = loop->cost = 0;
    }
    u32 n = 0;
    if (loop->cost != 0 && bulk_allowed(ctx, shape)) {
        // Short of the deadline: the run's last commit stays below it.
        const u64 now = psx_cycle_count;
        const u64 ahead = psx_next_service_cycle > now ? psx_next_service_cycle - now - 1 : 0;
        u64 k = ahead / loop->cost;
        if (shape.polls != 0) {
            const u64 room = psx_irq_quick_polls_before_host_poll() / shape.polls;
            if (room < k) k = room;
        }
        if (k != 0) {
            const u32 most = turns_allowed(ctx);
            if (most < k) k = most;
        }
        n = (u32)k;
    }
    if (n != 0) {
        psx_cycle_count += (u64)n * loop->cost;
        psx_irq_quick_polls_taken(n * shape.polls);
        g_psx_poll_loop_bulk_turns += n;
    }
    record(ctx, loop, shape);
    // The run's stores are the caller's next step (psx_ram_word_store_run).
    loop->stores += (u64)n * shape.stores;
    return n;
}
