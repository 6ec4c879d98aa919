// The fetch reports of translated code (kept in their own unit so that a test
// can observe fetches in place of the model; the generated modules' report,
// psx_icache_fetch_fn, is the model's own, in icache.cpp).
#include "runtime/cpu/icache.h"
#include "runtime/cpu/icache_miss.h"
#include "runtime/cpu/guest_hooks.h"

#include <cstring>

extern "C" {
void psx_icache_fetch(CPUState* ctx, u32 address) { psx_icache::fetch(ctx, address); }

namespace {

// The lines after a's, up to end, each as psx_icache_fetch.
void lines_after(CPUState* ctx, u32 a, u32 end) {
    for (a = (a | 15u) + 1; a < end; a = (a | 15u) + 1) psx_icache::fetch(ctx, a);
}

// a's line and those after it, each as psx_icache_fetch. a is fetched even
// when the block has no instructions (end == a): its start is fetched all
// the same, as the usual path below charges it.
__attribute__((noinline)) void lines_general(CPUState* ctx, u32 a, u32 end) {
    psx_icache::fetch(ctx, a);
    lines_after(ctx, a, end);
}

// A miss at a reached the device deadline: the service, then the rest.
__attribute__((noinline)) void service_then_lines(CPUState* ctx, u32 a, u32 end) {
    psx_devices_service_to_now();
    lines_after(ctx, a, end);
}

}  // namespace

// The first line has missed (the caller's test). With the usual run state
// (see psx_icache::miss) it is that miss; then, until a miss reaches the
// device deadline, nothing else runs: the state tested holds, the load
// shadow is ended, the kit's quiet state has lost its claim and the batch is
// committed, so each later missed line is the fill and its cycles alone.
// Everything else goes line by line through the model's entry.
void psx_icache_fetch_lines(CPUState* ctx, u32 a, const u32 end) {
    const u32 b = g_psx_cyc_batch;
    if (!psx_icache::plain_run(b)) return lines_general(ctx, a, end);
    u64 now = psx_cycle_count + b + psx_icache::miss_fill(ctx, a, b);
    const u64 next = psx_next_service_cycle;
    const bool serviced = psx_in_device_service == 0;  // no deadline is acted on inside a service
    for (;;) {
        if (serviced && (next == 0 || now >= next)) {
            psx_cycle_count = now;
            return service_then_lines(ctx, a, end);
        }
        for (;;) {
            a = (a | 15u) + 1;
            if (a >= end) {
                psx_cycle_count = now;
                return;
            }
            u32 tag;
            std::memcpy(&tag, reinterpret_cast<const char*>(g_psx_icache_tv) + (a & 0xFFCu), 4);
            if (tag != a) break;
        }
        now += psx_icache::fill(a);
    }
}
}
