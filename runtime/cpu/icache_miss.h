// The instruction-cache model's usual miss, inline in its entry points
// (icache.cpp, icache_fetch.cpp); not for other units.
#pragma once

#include <emmintrin.h>

#include <cstring>

#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"

extern "C" {
// Every other fetch: the model's first use, off, a lockstep replay, a scaled
// or conservative charge, a batch near overflow.
__attribute__((noinline)) void psx_icache_fetch_general(CPUState* ctx, u32 address);
}

namespace psx_icache {

// A fill's tag bits and cycles by the fetched word's byte offset w in its line
// (0, 4, 8 or 12), one base for both: the four tags' low bits from low + w
// (each word's offset, with bit 1, invalid, on the words before the fetched
// one), the cycles (7 less the word's place in the line) at cost[w].
struct alignas(16) FillTable {
    u32 low[16];
    u8 cost[16];
};
inline constexpr FillTable kFill = {{0x0, 0x4, 0x8, 0xC, 0x2, 0x4, 0x8, 0xC, 0x2, 0x6, 0x8, 0xC, 0x2, 0x6, 0xA, 0xC},
                                    {7, 0, 0, 0, 6, 0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0}};

// The fill of a missed word's line (cached code: the fetched word and those
// after it become valid) and the miss's cycles; uncached code fills nothing.
__attribute__((always_inline)) inline u32 fill(u32 address) {
    if (address >= 0xA0000000u) return 4;
    char* const tags = reinterpret_cast<char*>(g_psx_icache_tv);
    const u32 w = address & 0xCu;
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(kFill.low + w));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tags + (address & 0xFF0u)),
                     _mm_or_si128(low, _mm_set1_epi32((int)(address & ~0xFu))));
    return kFill.cost[w];
}

// psx_cyc_deadline_test's condition.
__attribute__((always_inline)) inline bool deadline_due() {
    return !psx_in_device_service && (psx_next_service_cycle == 0 || psx_cycle_count >= psx_next_service_cycle);
}

// Whether every charge is a plain commit with the model on: no replay, cycle
// scale or conservative stepping, the batch b below 2^31.
__attribute__((always_inline)) inline bool plain_run(u32 b) {
    return !(__builtin_expect((g_ls_replay_active | g_event_step_conservative) != 0, 0) ||
             __builtin_expect(g_psx_gcs_recip_q16 != 0x10000u, 0) || __builtin_expect(g_psx_icache_active != 1, 0) ||
             __builtin_expect(b >= 0x80000000u, 0));
}

// A miss's own work in a plain run with the batch b: the load shadow ends,
// the line is filled from the fetched word and the batch is taken out (the
// caller adds b and the miss's cycles, returned, to the clock).
__attribute__((always_inline)) inline u32 miss_fill(CPUState* ctx, u32 address, u32 b) {
    ctx->stall[ctx->stall_cur] = 0;  // a miss ends the running load shadow
    ctx->stall_cur = 0;
    // The kit's quiet state loses its claim on the new running counter (see
    // the general path).
    if (g_psx_kit_quiet == 3) g_psx_kit_quiet = 1;
    const u32 cost = fill(address);
    if (b != 0) {
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
    }
    return cost;
}

// A miss (the word's tag tested already). In a plain run (plain_run): the
// miss's fill, the batch committed with the miss's cycles, then the device
// deadline tested. The same outcome as the general path's in those
// conditions, with the conditions tested at once. True when it was that miss
// and reached no deadline: nothing else ran, so the state it tested still
// holds.
__attribute__((always_inline)) inline bool miss(CPUState* ctx, u32 address) {
    const u32 b = g_psx_cyc_batch;
    if (!plain_run(b)) {
        psx_icache_fetch_general(ctx, address);
        return false;
    }
    psx_cycle_count += (u64)b + miss_fill(ctx, address, b);
    if (deadline_due()) {
        psx_devices_service_to_now();
        return false;
    }
    return true;
}

// A fetch: a cached word changes nothing, any other is a miss. The run state
// is tested first (the general path reads the model's switch at its first use).
__attribute__((always_inline)) inline void fetch(CPUState* ctx, u32 address) {
    if (!plain_run(g_psx_cyc_batch)) return psx_icache_fetch_general(ctx, address);
    u32 tag;
    std::memcpy(&tag, reinterpret_cast<const char*>(g_psx_icache_tv) + (address & 0xFFCu), 4);
    if (tag == address) return;
    miss(ctx, address);
}

}  // namespace psx_icache
