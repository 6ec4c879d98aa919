// Guest time: counter state, device deadline and the multiply/divide and GTE
// interlocks. No device is stepped here yet: the devices that own events join
// the deadline as they are built (the schedule is then the minimum of their
// cycles to the next event, capped at 0x4000).
#include "runtime/cycles.h"

extern "C" {

// Keeps the guest clock and the cycle at which devices next need service, and makes the guest wait
// for multiply/divide and GTE results. Charged cycles may sit in a batch, so code here flushes the
// batch before it compares or stores an absolute cycle. Servicing moves the synced cycle up to the
// clock and sets a new deadline. The interlocks store a ready cycle in the CPU state; a later read
// advances the clock to it.
u64 psx_cycle_count = 0;
u32 g_psx_cyc_batch = 0;
u32 g_psx_cyc_batch_limit = 0;
int g_psx_cyc_bb_defer = 0;
u64 psx_next_service_cycle = 0;
int psx_in_device_service = 0;
u64 g_psx_cycle_fast_limit = 0;
int g_event_step_conservative = 0;
int g_psx_guest_time_frozen = 0;
int g_ls_replay_active = 0;
u32 g_psx_gcs_recip_q16 = 0x10000u;
u32 g_psx_gcs_frac = 0;

}  // extern "C"

namespace {

constexpr u64 kMaxDeadlineAhead = 0x4000;
u64 s_devices_synced_cycle = 0;

// Cycles until the next device event; no device schedules events yet.
u32 cycles_to_next_device_event() { return 0xFFFFFFFFu; }

// Indexed by the leading zero count of the operand after 0x400 is set in it, so the index stays
// within 0 to 21.
const u8 PSX_MULT_TAB24[32] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 10, 10, 10, 10,
                               10, 10, 10, 10, 10, 7,  7,  7,  0,  0,  0,  0,  0,  0,  0,  0};

const u8 PSX_GTE_LAT_M1[64] = {
    14, 14, 0, 0,  0,  0, 7, 0,  0, 0, 0,  0,  5,  0, 0, 0,   // 0x00-0x0F
    7,  7,  7, 18, 12, 0, 43, 0, 0, 0, 7,  16, 10, 0, 13, 0,  // 0x10-0x1F
    29, 0,  0, 0,  0,  0, 0,  0, 4, 7, 16, 0,  0,  4, 4,  0,  // 0x20-0x2F
    22, 0,  0, 0,  0,  0, 0,  0, 0, 0, 0,  0,  0,  4, 4,  38, // 0x30-0x3F
};

// Scale a latency like a scaled charge, keeping the fraction.
u32 scale_latency(u32 l) {
    // A factor of 0x10000 is 1.0 and leaves the carried fraction alone. With 0x8000, a latency of
    // 7 gives 3 and carries 0x8000; the next 7 then gives 4, so the two add up to 7.
    if (g_psx_gcs_recip_q16 == 0x10000u) return l;
    u64 t = (u64)l * g_psx_gcs_recip_q16 + g_psx_gcs_frac;
    g_psx_gcs_frac = (u32)(t & 0xFFFFu);
    return (u32)(t >> 16);
}

}  // namespace

extern "C" {

void psx_devices_recompute_deadline(void) {
    u64 e = cycles_to_next_device_event();
    // At least one cycle ahead, so the new deadline never equals the current cycle.
    if (e == 0) e = 1;
    if (e > kMaxDeadlineAhead) e = kMaxDeadlineAhead;
    psx_next_service_cycle = psx_cycle_count + e;
}

void psx_devices_service_to_now(void) {
    if (g_psx_guest_time_frozen) {  // frozen time: only push the deadline
        psx_next_service_cycle = psx_cycle_count + kMaxDeadlineAhead;
        g_psx_cycle_fast_limit = 0;
        return;
    }
    // A nested call made while servicing runs returns here, leaving the deadline to the outer
    // call.
    if (psx_in_device_service) return;
    g_psx_cycle_fast_limit = 0;
    psx_in_device_service = 1;
    u64 target = psx_cycle_count;
    // The synced cycle only moves forward here; the boot reset is what takes it back to 0.
    if (s_devices_synced_cycle < target) s_devices_synced_cycle = target;
    psx_devices_recompute_deadline();
    psx_in_device_service = 0;
}

void psx_devices_mmio_sync(void) {
    // Must come first: the comparison below needs a clock that includes the batched cycles.
    psx_cyc_batch_flush();
    if (s_devices_synced_cycle == psx_cycle_count && !g_psx_guest_time_frozen)
        psx_devices_recompute_deadline();
    else
        psx_devices_service_to_now();
}

void psx_advance_cycles_slow(u32 n) {
    if (n == 0) return;
    psx_cycle_count += n;
    psx_cyc_deadline_test();
}

void psx_cycles_reset_for_boot(void) {
    psx_cycle_count = 0;
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    g_psx_cyc_bb_defer = 0;
    s_devices_synced_cycle = 0;
    psx_next_service_cycle = 0;
    psx_in_device_service = 0;
    g_psx_cycle_fast_limit = 0;
}

u32 psx_mult_latency_s(u32 x) {
    // Folds a negative operand onto its complement, so small values of either sign are quick: -1
    // becomes 0, then 0x400, with 21 leading zeros and latency 7.
    u32 m = (x ^ (u32)((s32)x >> 31)) | 0x400u;
    return PSX_MULT_TAB24[__builtin_clz(m)];
}

// No sign folding: 0xFFFFFFFF has no leading zeros and costs 14, while 0x7FF costs 7.
u32 psx_mult_latency_u(u32 x) { return PSX_MULT_TAB24[__builtin_clz(x | 0x400u)]; }

void psx_muldiv_set(CPUState* ctx, u32 latency) {
    psx_cyc_batch_flush();
    ctx->muldiv_ready = psx_cycle_count + scale_latency(latency);
}

void psx_muldiv_stall(CPUState* ctx) {
    psx_cyc_batch_flush();
    u64 now = psx_cycle_count;
    if (ctx->muldiv_ready <= now) return;
    // A wait of exactly one cycle is forgiven: the result counts as ready now and the clock does
    // not move.
    if (ctx->muldiv_ready == now + 1) {
        ctx->muldiv_ready -= 1;
        return;
    }
    u64 w = ctx->muldiv_ready - now;
    u8& shadow = ctx->stall[ctx->stall_cur];
    // The wait uses up the current stall entry, clamped at 0 because it is a byte: 5 less a wait
    // of 3 leaves 2, and a wait of 7 leaves 0.
    shadow = w >= shadow ? 0 : (u8)(shadow - w);
    psx_advance_cycles((u32)w);
}

u32 psx_gte_cmd_latency(u32 command) { return PSX_GTE_LAT_M1[command & 0x3Fu]; }

void psx_gte_set(CPUState* ctx, u32 latency) {
    psx_cyc_batch_flush();
    // A command issued while the previous one is still running waits for it, so latencies never
    // overlap.
    if (ctx->gte_ready > psx_cycle_count) psx_advance_cycles((u32)(ctx->gte_ready - psx_cycle_count));
    ctx->gte_ready = psx_cycle_count + scale_latency(latency);
}

void psx_gte_stall(CPUState* ctx) {
    psx_cyc_batch_flush();
    if (ctx->gte_ready > psx_cycle_count) psx_advance_cycles((u32)(ctx->gte_ready - psx_cycle_count));
}

void psx_gte_read(CPUState* ctx, u32 rt) {
    psx_cyc_batch_flush();
    if (ctx->gte_ready > psx_cycle_count) {
        u32 w = (u32)(ctx->gte_ready - psx_cycle_count);
        // The wait is recorded as the load's latency before the clock advances, and rt is marked
        // pending even when there was no wait.
        ctx->load_latency = w;
        psx_advance_cycles(w);
    } else {
        ctx->load_latency = 0;
    }
    ctx->load_pending = (u8)rt;
}

}  // extern "C"

// Adds the unflushed batch, so the caller sees current time without forcing a flush.
u64 psx_get_cycle_count(void) { return psx_cycle_count + g_psx_cyc_batch; }
