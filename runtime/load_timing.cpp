// Load timing by region and the shared slow paths of the timed loads.
#include <cstdlib>

#include "runtime/cpu_step.h"

extern "C" {
// Models the cycle cost of guest loads, then performs the read. The CPU loads go through one
// timing step that issues the instruction, settles the previous load's latency and charges the new
// one by region, while the coprocessor load enters at the region step. All pending-load state
// lives in the CPU context, so the order of updates matters, and cycles are charged before the
// value is read.
int g_psx_load_delay = -1;
int g_ls_mode = 0;       // lockstep shadow execution: not built yet, never on
int g_ds_recording = 0;  // data-shard capture: not built yet, never on
}

namespace {

// Unset or empty counts as on; only a value whose first character is 0 turns it off.
bool env_on_unless_zero(const char* name) {
    const char* v = std::getenv(name);
    return !(v && v[0] == '0');
}

int mmio_wait_enabled() {
    static const int on = env_on_unless_zero("PSX_MMIO_WAIT") ? 1 : 0;
    return on;
}

// Expects a physical address; the MMIO switch does not affect the RAM wait of 3.
u32 region_wait(u32 phys, u32 size) {
    if (phys < 0x800000u) return 3;
    if (phys < 0x1F801000u || phys > 0x1F802FFFu) return 0;
    if (!mmio_wait_enabled()) return 0;
    if (phys >= 0x1F801C00u && phys <= 0x1F801FFFu) return size == 4 ? 36 : 16;
    if (phys >= 0x1F801800u && phys <= 0x1F80180Fu) return 6 * size;
    // The range without a lower bound starts at 0x1F801000, since lower addresses have already
    // returned.
    if ((phys >= 0x1F801810u && phys <= 0x1F801827u) || (phys >= 0x1F801070u && phys <= 0x1F801077u) ||
        (phys >= 0x1F801040u && phys <= 0x1F80105Fu) || (phys >= 0x1F801080u && phys <= 0x1F8010FFu) ||
        (phys <= 0x1F801023u) || (phys >= 0x1F801100u && phys <= 0x1F80113Fu))
        return 1;
    return 0;
}

// Region cost step shared by every slow load.
void cyc_readmem(CPUState* ctx, u32 phys, u32 size, u32 base, u32 rt) {
    ctx->stall[ctx->stall_cur] = 0;
    ctx->stall_cur = 0;
    if ((phys & 0x1FFFFC00u) == 0x1F800000u) {  // scratchpad: issue cycle only
        ctx->load_latency = 0;
        ctx->load_pending = (u8)rt;
        return;
    }
    u32 w = region_wait(phys, size);
    ctx->load_latency = base + w;
    // A load_prev of 32 means no load was pending, which costs 2 more: a RAM word with base 2 has
    // latency 5 but charges 7.
    u32 c = base + w + (ctx->load_prev == 32 ? 2u : 0u);
    psx_cpu_charge(c);
    ctx->load_pending = (u8)rt;
}

void cyc_load_timing(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 read_mask) {
    if (!psx_load_delay_enabled()) return;
    psx_cyc_issue(ctx, read_mask);
    u8 p = ctx->load_pending;
    // Reloading the still pending register sends the old latency to entry 0 instead.
    u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->load_pending = 32;
    cyc_readmem(ctx, addr & 0x1FFFFFFFu, size, 2, rt);
}

}  // namespace

extern "C" {

int psx_load_delay_enabled_init(void) {
    g_psx_load_delay = env_on_unless_zero("PSX_LOAD_DELAY") ? 1 : 0;
    return g_psx_load_delay;
}

u32 psx_cyc_load_word_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    cyc_load_timing(ctx, addr, 4, rt, read_mask);
    return ctx->read32(addr);
}

u32 psx_cyc_load_half_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    cyc_load_timing(ctx, addr, 2, rt, read_mask);
    return ctx->read16(addr) & 0xFFFFu;
}

u32 psx_cyc_load_byte(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    cyc_load_timing(ctx, addr, 1, rt, read_mask);
    return ctx->read8(addr) & 0xFFu;
}

u32 psx_cyc_lwc2_read(CPUState* ctx, u32 addr) {
    // Passes 32 because no CPU register is the target.
    cyc_readmem(ctx, addr & 0x1FFFFFFFu, 4, 1, 32);
    return ctx->read32(addr);
}

}  // extern "C"
