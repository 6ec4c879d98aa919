// Instruction cache model.
#include "runtime/cpu/icache.h"

#include <cstdlib>
#include <cstring>

#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache_miss.h"
#include "runtime/services/interp_services.h"

extern "C" {
u32 g_psx_icache_tv[256 * 4];
int g_psx_icache_active = -1;
}

namespace {

int s_shadow_state = 0;  // 0 none, 1 recorded, 2 replaying
u32 s_saved_tags[256 * 4];
u32 s_live_tags[256 * 4];

int model_on() {
    if (g_psx_icache_active < 0) {
        const char* v = std::getenv("PSX_ICACHE");
        g_psx_icache_active = (v && v[0] == '0') ? 0 : 1;
    }
    return g_psx_icache_active;
}

// Charge an instruction-fetch cost at once, through the guest cycle scale.
// Without a scale, replay or conservative stepping (and with room in the
// batch) that is one commit of the batch and the cost: psx_advance_cycles's
// outcome without its general steps.
void charge(u32 cost) {
    if (__builtin_expect(g_psx_gcs_recip_q16 == 0x10000u && (g_ls_replay_active | g_event_step_conservative) == 0 &&
                             g_psx_cyc_batch < 0x80000000u,
                         1)) {
        const u32 b = g_psx_cyc_batch;
        if (b != 0) {
            g_psx_cyc_batch = 0;
            g_psx_cyc_batch_limit = 0;
        }
        psx_cycle_count += b + cost;
        psx_cyc_deadline_test();
        return;
    }
    if (g_psx_gcs_recip_q16 != 0x10000u) {
        u64 t = (u64)cost * g_psx_gcs_recip_q16 + g_psx_gcs_frac;
        g_psx_gcs_frac = (u32)(t & 0xFFFFu);
        cost = (u32)(t >> 16);
        if (cost == 0) return;
    }
    psx_advance_cycles(cost);
}

}  // namespace

extern "C" {

void psx_icache_reset(void) {
    g_psx_icache_active = -1;
    model_on();
    for (u32& t : g_psx_icache_tv) t = 1;
}

// The usual fetch inline (icache_miss.h), for the interpreter and the generated
// modules; the general path takes the rest.
void psx_icache_fetch_miss(CPUState* ctx, u32 address) { psx_icache::fetch(ctx, address); }
void psx_icache_fetch_fn(CPUState* ctx, u32 address) { psx_icache::fetch(ctx, address); }

void psx_icache_fetch_general(CPUState* ctx, u32 address) {
    if (__builtin_expect(g_ls_replay_active != 0, 0) && s_shadow_state != 2) return;
    if (__builtin_expect(g_psx_icache_active <= 0, 0) && !model_on()) return;
    u32* tag = &g_psx_icache_tv[(address & 0xFFCu) >> 2];
    if (*tag == address) return;
    ctx->stall[ctx->stall_cur] = 0;  // a miss ends the running load shadow
    ctx->stall_cur = 0;
    // The kit's state after that end: the clean state (every counter 0) and
    // the pending one (no shadow ran) stay as they are, the shadow state
    // (only the running counter non-zero) is left with every counter 0 and
    // nothing pending, which it still describes; the quiet state loses its
    // claim on the new running counter (register 0's, which a load into
    // register 0 may have set), so it becomes the plain one. Every other
    // state (plain, 0) stays. The charge below may service the devices,
    // which leaves state 0 itself.
    constexpr u8 kPlain = 1, kPlainQuiet = 3;  // psx_kit::kPlain, kPlain | kQuiet
    if (g_psx_kit_quiet == kPlainQuiet) g_psx_kit_quiet = kPlain;
    u32 cost = 4;
    if (address < 0xA0000000u) {
        // The line's words before the fetched one stay invalid (bit 1 set),
        // the fetched one and those after it become valid.
        const u32 first = (address >> 2) & 3u, base = address & ~0xFu;
        const u32* low = psx_icache::kFill.low + 4 * first;
        u32* line = tag - first;
        for (u32 k = 0; k < 4; ++k) line[k] = base | low[k];
        cost = 7 - first;
    }
    charge(cost);
}

void psx_icache_isc_store(u32 cc, u32 address, u32 value) {
    if (g_ls_replay_active && s_shadow_state != 2) return;
    if (!model_on()) return;
    if ((cc & 7u) == 0 || !(cc & (1u << 11))) return;
    u32 v = (cc & 4u) ? value << ((address & 3u) * 8) : 0;
    u32* line = &g_psx_icache_tv[((address & 0xFF0u) >> 4) * 4];
    u32 base = address & ~0xFu;
    for (u32 k = 0; k < 4; ++k) line[k] = (v & (1u << k)) ? (base | (4 * k)) : (base | (4 * k) | 2);
}

int psx_icache_shadow_record_begin(void) {
    if (s_shadow_state != 0) return 0;
    std::memcpy(s_saved_tags, g_psx_icache_tv, sizeof s_saved_tags);
    s_shadow_state = 1;
    return 1;
}

int psx_icache_shadow_replay_begin(void) {
    if (s_shadow_state != 1) return 0;
    std::memcpy(s_live_tags, g_psx_icache_tv, sizeof s_live_tags);
    std::memcpy(g_psx_icache_tv, s_saved_tags, sizeof s_saved_tags);
    s_shadow_state = 2;
    return 1;
}

void psx_icache_shadow_replay_end(void) {
    if (s_shadow_state != 2) return;
    std::memcpy(g_psx_icache_tv, s_live_tags, sizeof s_live_tags);
    s_shadow_state = 0;
}

void psx_icache_shadow_abort(void) {
    if (s_shadow_state == 2) std::memcpy(g_psx_icache_tv, s_live_tags, sizeof s_live_tags);
    s_shadow_state = 0;
}

}  // extern "C"
