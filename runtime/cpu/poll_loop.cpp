// Polling loops of translated code run in bulk (see poll_loop.h).
#include "runtime/cpu/poll_loop.h"

#include <cstring>

#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/cpu/icache.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/pgxp.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"
#include "runtime/services/memory_services.h"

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
// are plain additions to the batch, and the usual poll answer stands, or the
// short answer of a handler running with interrupts disabled (whose polls
// change nothing and count nothing).
bool clock_allows_bulk(const CPUState* ctx) {
    if (!g_psx_poll_loop_bulk || g_pgxp_active || g_psx_precise_slice != 0 || g_ls_mode || g_ds_recording ||
        g_ls_replay_active || g_event_step_conservative || psx_in_device_service || g_psx_cyc_bb_defer <= 0 ||
        g_psx_gcs_recip_q16 != 0x10000u || g_psx_cyc_batch != 0 || g_ls_suppress_record != 0 ||
        psx_next_service_cycle == 0)
        return false;
    return psx_irq_quick_answer_stands(ctx) != 0 || psx_irq_quick_handler_answer_stands(ctx, g_psx_irq_quick.word) != 0;
}

// `hits`: fetches_hit(shape) at this head.
bool bulk_allowed(const CPUState* ctx, const PsxPollLoopShape& shape, bool hits) {
    if (!hits || !clock_allows_bulk(ctx)) return false;
    return shape.stores == 0 || (ctx->write32 == &psx_write_word && g_debug_last_store_pc == shape.store_pc);
}

// `hits` as for bulk_allowed (a bulk run fetches nothing, so it holds after one).
void record(const CPUState* ctx, PsxPollLoop* loop, bool hits) {
    std::memcpy(loop->stall, ctx->stall, sizeof loop->stall);
    loop->stall_cur = ctx->stall_cur;
    loop->load_prev = ctx->load_prev;
    loop->load_pending = ctx->load_pending;
    loop->load_latency = ctx->load_latency;
    loop->cycle = guest_now();
    loop->fast_checks = psx_irq_quick_fast_checks();
    loop->maintenance = psx_irq_quick_maintenance();
    loop->stores = g_guest_store_count;
    loop->fetch_hits = hits ? 1 : 0;
    loop->seen = 1;
}

// Since the recorded head: one ordinary iteration from a cached start, with
// the declared polls and stores and the scoreboard back where it was.
bool one_iteration(const CPUState* ctx, const PsxPollLoop* loop, const PsxPollLoopShape& shape) {
    return loop->seen && loop->fetch_hits && guest_now() > loop->cycle && guest_now() - loop->cycle <= 0xFFFFu &&
           psx_irq_quick_fast_checks() - loop->fast_checks == shape.polls &&
           psx_irq_quick_maintenance() - loop->maintenance == shape.polls &&
           g_guest_store_count - loop->stores == shape.stores &&
           std::memcmp(loop->stall, ctx->stall, sizeof loop->stall) == 0 && loop->stall_cur == ctx->stall_cur &&
           loop->load_prev == ctx->load_prev && loop->load_pending == ctx->load_pending &&
           loop->load_latency == ctx->load_latency;
}

// The cache tags of every line the turn's blocks fetch from, in block order;
// false when they do not fit the record.
bool turn_tags(const PsxPollTurnsShape& shape, u32* out) {
    u32 n = 0;
    for (u32 b = 0; b < shape.block_count; ++b) {
        const u32 first = shape.blocks[b].address & ~15u, end = shape.blocks[b].address + 4 * shape.blocks[b].count;
        for (u32 a = first; a < end; a += 16) {
            if (n + 4 > PSX_POLL_TURN_TAGS) return false;
            std::memcpy(out + n, &g_psx_icache_tv[(a & 0xFF0u) >> 2], 16);
            n += 4;
        }
    }
    std::memset(out + n, 0, (PSX_POLL_TURN_TAGS - n) * sizeof *out);
    return true;
}

void record_turn(const CPUState* ctx, PsxPollTurns* t, const PsxPollTurnsShape& shape) {
    t->cycle = guest_now();
    t->synced = psx_devices_synced_cycle();
    t->fast_checks = psx_irq_quick_fast_checks();
    t->maintenance = psx_irq_quick_maintenance();
    t->stores = g_guest_store_count;
    t->mmio = g_mmio_access_count;
    t->hits = g_dispatch_static_hits;
    t->dispatches = g_disp_tail_seq;
    std::memcpy(t->gpr, ctx->gpr, sizeof t->gpr);
    t->hi = ctx->hi;
    t->lo = ctx->lo;
    std::memcpy(t->stall, ctx->stall, sizeof t->stall);
    t->stall_cur = ctx->stall_cur;
    t->load_prev = ctx->load_prev;
    t->load_pending = ctx->load_pending;
    t->load_latency = ctx->load_latency;
    t->tags_kept = turn_tags(shape, t->tags) ? 1 : 0;
    t->seen = 1;
}

// Since the recorded head: one ordinary turn of the shape, its last device
// sync inside it, with the kept registers, the scoreboard, the last store pc
// and the cache tags of its lines as they were.
bool one_turn(const CPUState* ctx, const PsxPollTurns* t, const PsxPollTurnsShape& shape) {
    const u64 now = guest_now(), synced = psx_devices_synced_cycle();
    if (!t->seen || !t->tags_kept || now <= t->cycle || now - t->cycle > 0xFFFFu || synced <= t->cycle ||
        synced > now)
        return false;
    if (psx_irq_quick_fast_checks() - t->fast_checks != shape.polls ||
        psx_irq_quick_maintenance() - t->maintenance != shape.polls ||
        g_guest_store_count - t->stores != shape.stores || g_mmio_access_count - t->mmio != shape.mmio ||
        g_dispatch_static_hits - t->hits != shape.dispatches || g_disp_tail_seq - t->dispatches != shape.dispatches ||
        (shape.stores != 0 && g_debug_last_store_pc != shape.store_pc))
        return false;
    for (u32 r = 0; r < 32; ++r)
        if (((shape.kept_gprs >> r) & 1u) && ctx->gpr[r] != t->gpr[r]) return false;
    if (ctx->hi != t->hi || ctx->lo != t->lo || std::memcmp(t->stall, ctx->stall, sizeof t->stall) != 0 ||
        t->stall_cur != ctx->stall_cur || t->load_prev != ctx->load_prev || t->load_pending != ctx->load_pending ||
        t->load_latency != ctx->load_latency ||
        (shape.dispatches != 0 && !disp_tail_turn_repeats(shape.dispatches, now - t->cycle)))
        return false;
    u32 tags[PSX_POLL_TURN_TAGS];
    return turn_tags(shape, tags) && std::memcmp(tags, t->tags, sizeof tags) == 0;
}

}  // namespace

u32 psx_poll_turns_ahead(CPUState* ctx, PsxPollTurns* t, const PsxPollTurnsShape& shape,
                         const PsxPollTurnsLoop& loop) {
    if (one_turn(ctx, t, shape)) {
        const u32 cost = (u32)(guest_now() - t->cycle), sync_at = (u32)(psx_devices_synced_cycle() - t->cycle);
        const bool agreed = cost == t->learned && sync_at == t->learned_sync;
        t->cost = agreed ? cost : 0;
        t->sync_at = agreed ? sync_at : 0;
        t->learned = cost;
        t->learned_sync = sync_at;
    } else {
        t->learned = t->learned_sync = t->cost = t->sync_at = 0;
    }
    u32 n = 0;
    const u32 cost = t->cost;
    // Stores, reads and device accesses that something watches are made one at a time.
    const bool watched = (shape.stores != 0 && ctx->write32 != &psx_write_word) || g_ram_read_watch_active ||
                         (shape.mmio != 0 && g_shadow_mmio_watch != 0);
    if (cost != 0 && !watched && clock_allows_bulk(ctx)) {
        // Every bulk turn, and the last one's way back to the head, ends two
        // cycles short of the devices' next event: no sync and no deadline
        // inside them would have stepped the devices otherwise.
        const u64 now = psx_cycle_count, synced = psx_devices_synced_cycle();
        const u64 quiet = psx_devices_quiet_cycles(), end = synced + quiet;
        if (quiet != 0 && now + 2 < end) {
            u64 k = (end - now - 2) / cost;
            if (shape.polls != 0) {
                const u64 room = psx_irq_quick_polls_before_host_poll() / shape.polls;
                if (room < k) k = room;
            }
            if (k != 0) {
                const u32 most = loop.turns_allowed(ctx, now + t->sync_at - synced, cost);
                if (most < k) k = most;
            }
            n = (u32)k;
        }
    }
    if (n != 0) {
        const u64 now = psx_cycle_count;
        psx_cycle_count = now + (u64)(n - 1) * cost + t->sync_at;
        psx_devices_service_to_now();
        loop.apply(ctx, n);
        psx_cycle_count = now + (u64)n * cost;
        psx_irq_quick_polls_taken(n * shape.polls);
        g_guest_store_count += (u64)n * shape.stores;
        g_mmio_access_count += (u64)n * shape.mmio;
        g_dispatch_static_hits += (u64)n * shape.dispatches;
        disp_tail_turn_repeat(shape.dispatches, n, cost);
        g_psx_poll_loop_bulk_turns += n;
    }
    record_turn(ctx, t, shape);
    return n;
}

u32 psx_poll_loop_ahead(CPUState* ctx, PsxPollLoop* loop, const PsxPollLoopShape& shape,
                        u32 (*turns_allowed)(CPUState*)) {
    if (one_iteration(ctx, loop, shape)) {
        const u32 cost = (u32)(guest_now() - loop->cycle);
        loop->cost = cost == loop->learned ? cost : 0;
        loop->learned = cost;
    } else {
        loop->learned = loop->cost = 0;
    }
    // The cache tags are read once: nothing below fetches or changes them.
    const bool hits = fetches_hit(shape);
    u32 n = 0;
    if (loop->cost != 0 && bulk_allowed(ctx, shape, hits)) {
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
    record(ctx, loop, hits);
    // The run's stores are the caller's next step (psx_ram_word_store_run).
    loop->stores += (u64)n * shape.stores;
    return n;
}
