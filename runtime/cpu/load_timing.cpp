// Load timing by region and the shared slow paths of the timed loads.
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "runtime/cpu/cpu_step.h"
#include "runtime/services/memory_services.h"

extern "C" {
int g_psx_load_delay = -1;
}

namespace {

bool env_on_unless_zero(const char* name) {
    const char* v = std::getenv(name);
    return !(v && v[0] == '0');
}

int mmio_wait_enabled() {
    static const int on = env_on_unless_zero("PSX_MMIO_WAIT") ? 1 : 0;
    return on;
}

// Extra cycles of every timed RAM load (PSX_POLL_PROOF, decimal; 0 when unset,
// empty or unreadable).
u32 poll_proof_cycles() {
    static const u32 n = [] {
        const char* v = std::getenv("PSX_POLL_PROOF");
        if (!v || !*v) return 0u;
        char* end = nullptr;
        long x = std::strtol(v, &end, 10);
        if (*end || x < 0 || x > 0xFFFF) {
            std::fprintf(stderr, "quillomar runtime: PSX_POLL_PROOF=%s is not a cycle count; ignored\n", v);
            return 0u;
        }
        return (u32)x;
    }();
    return n;
}

u32 region_wait(u32 phys, u32 size) {
    if (phys < 0x800000u) return 3;
    if (phys < 0x1F801000u || phys > 0x1F802FFFu) return 0;
    if (!mmio_wait_enabled()) return 0;
    if (phys >= 0x1F801C00u && phys <= 0x1F801FFFu) return size == 4 ? 36 : 16;
    if (phys >= 0x1F801800u && phys <= 0x1F80180Fu) return 6 * size;
    // GPU and MDEC ports cost 1; the 8 bytes between them (0x1F801818-0x1F80181F) nothing.
    if ((phys >= 0x1F801810u && phys <= 0x1F801817u) || (phys >= 0x1F801820u && phys <= 0x1F801827u) ||
        (phys >= 0x1F801070u && phys <= 0x1F801077u) || (phys >= 0x1F801040u && phys <= 0x1F80105Fu) ||
        (phys >= 0x1F801080u && phys <= 0x1F8010FFu) ||
        (phys <= 0x1F801023u) || (phys >= 0x1F801100u && phys <= 0x1F80113Fu))
        return 1;
    return 0;
}

}  // namespace

extern "C" {

int psx_load_delay_enabled_init(void) {
    g_psx_load_delay = env_on_unless_zero("PSX_LOAD_DELAY") ? 1 : 0;
    return g_psx_load_delay;
}


void psx_cyc_readmem(CPUState* ctx, u32 phys, u32 size, u32 base, u32 rt) {
    g_psx_kit_quiet = 0;
    ctx->stall[ctx->stall_cur] = 0;  // a load ends the running shadow
    ctx->stall_cur = 0;
    if ((phys & 0x1FFFFC00u) == 0x1F800000u) {  // scratchpad: issue cycle only
        ctx->load_latency = 0;
        ctx->load_pending = (u8)rt;
        return;
    }
    const u32 w = region_wait(phys, size);
    ctx->load_latency = base + w;
    psx_cpu_charge(base + w + (ctx->load_prev == 32 ? 2u : 0u));
    ctx->load_pending = (u8)rt;
    if (phys <= 0x7FFFFFu && !g_ls_replay_active) {
        u32 extra = poll_proof_cycles();
        if (extra) psx_cpu_charge(extra);
    }
}

void psx_cyc_ram_load_timing_full(CPUState* ctx, u32 rt, u32 mask) {
    g_psx_kit_quiet = 0;
    psx_cyc_issue(ctx, mask);
    u8 p = ctx->load_pending;
    u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->load_pending = 32;
    ctx->stall[ctx->stall_cur] = 0;  // a new load ends the running shadow
    ctx->stall_cur = 0;
    ctx->load_latency = 5;
    psx_cyc_charge(ctx->load_prev == 32 ? 7u : 5u);
    ctx->load_pending = (u8)rt;
}

void psx_cyc_load_timing(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 read_mask) {
    g_psx_kit_quiet = 0;
    if (!psx_load_delay_enabled()) return;
    psx_cyc_issue(ctx, read_mask);
    u8 p = ctx->load_pending;
    u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->load_pending = 32;
    psx_cyc_readmem(ctx, addr & 0x1FFFFFFFu, size, 2, rt);
}

u32 psx_cyc_load_word_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    psx_cyc_load_timing(ctx, addr, 4, rt, read_mask);
    return psx_read_word(addr);
}

u32 psx_cyc_load_half_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    psx_cyc_load_timing(ctx, addr, 2, rt, read_mask);
    return psx_read_half(addr) & 0xFFFFu;
}

void psx_cyc_load_word_timing_only(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    psx_cyc_load_timing(ctx, addr, 4, rt, read_mask);
}

u32 psx_cyc_load_byte(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    psx_cyc_load_timing(ctx, addr, 1, rt, read_mask);
    if (g_ls_replay_active || g_ls_mode) return psx_read_byte(addr) & 0xFFu;
    const u32 p = addr & 0x1FFFFFFFu;
    if (addr < 0xC0000000u && !g_ds_recording && !g_ram_read_watch_active && g_dma_exec_depth == 0 && p <= 0x7FFFFFu)
        return g_psx_ram[p & g_psx_ram_mask];
    return psx_read_byte(addr) & 0xFFu;
}

u32 psx_cyc_lwc2_read(CPUState* ctx, u32 addr) {
    psx_cyc_readmem(ctx, addr & 0x1FFFFFFFu, 4, 1, 32);
    const u32 p = addr & 0x1FFFFFFFu;
    if (g_ls_replay_active || g_ls_mode || addr >= 0xC0000000u || g_dma_exec_depth > 0 || p > 0x7FFFFFu ||
        g_ram_read_watch_active || g_ds_recording)
        return psx_read_word(addr);
    const u32 f = p & g_psx_ram_mask;
    if (f <= g_psx_ram_mask - 3) {
        u32 v;
        std::memcpy(&v, g_psx_ram + f, 4);
        return v;
    }
    return psx_read_word(addr);
}

}  // extern "C"
