// The instruction-cache model's usual miss, inline in its entry points
// (icache.cpp, icache_fetch.cpp); not for other units.
#pragma once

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

// A fetch with the model on and every charge a plain commit (no replay, cycle
// scale or conservative stepping, the batch below 2^31): a miss ends the load
// shadow, fills a cached line from the fetched word and commits the batch with
// the miss's cycles, then tests the device deadline. The same outcome as the
// general path's in those conditions, with the conditions tested at once.
__attribute__((always_inline)) inline void fetch(CPUState* ctx, u32 address) {
    if (__builtin_expect((g_ls_replay_active | g_event_step_conservative) != 0, 0) ||
        __builtin_expect(g_psx_gcs_recip_q16 != 0x10000u, 0) || __builtin_expect(g_psx_icache_active != 1, 0))
        return psx_icache_fetch_general(ctx, address);
    const u32 b = g_psx_cyc_batch;
    if (__builtin_expect(b >= 0x80000000u, 0)) return psx_icache_fetch_general(ctx, address);
    // The tags as bytes: the word at address has its tag at offset address & 0xFFC.
    char* const tags = reinterpret_cast<char*>(g_psx_icache_tv);
    u32 tag;
    std::memcpy(&tag, tags + (address & 0xFFCu), 4);
    if (tag == address) return;
    ctx->stall[ctx->stall_cur] = 0;  // a miss ends the running load shadow
    ctx->stall_cur = 0;
    // The kit's quiet state loses its claim on the new running counter (see
    // the general path).
    if (g_psx_kit_quiet == 3) g_psx_kit_quiet = 1;
    u32 cost = 4;
    if (address < 0xA0000000u) {
        const u32 w = address & 0xCu, base = address & ~0xFu;
        u32 line[4];
        for (u32 k = 0; k < 4; ++k) line[k] = base | kFill.low[w + k];
        std::memcpy(tags + (address & 0xFF0u), line, 16);
        cost = kFill.cost[w];
    }
    if (b != 0) {
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
    }
    psx_cycle_count += (u64)b + cost;
    psx_cyc_deadline_test();
}

}  // namespace psx_icache
