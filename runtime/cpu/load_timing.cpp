// Load timing by region and the shared slow paths of the timed loads.
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/load_timing_usual.h"
#include "runtime/services/memory_services.h"

extern "C" {
int g_psx_load_delay = -1;
u32 g_psx_load_poll_proof = 0xFFFFFFFFu;
const u8 (*g_psx_usual_waits)[psx_load_timing::kWaitWords] = nullptr;
}

using psx_load_timing::kWaitWindow;
using psx_load_timing::kWaitWords;

namespace {

bool env_on_unless_zero(const char* name) {
    const char* v = std::getenv(name);
    return !(v && v[0] == '0');
}

// Extra cycles of every timed RAM load (PSX_POLL_PROOF, decimal; 0 when unset,
// empty or unreadable).
u32 read_poll_proof() {
    const char* v = std::getenv("PSX_POLL_PROOF");
    if (!v || !*v) return 0u;
    char* end = nullptr;
    long x = std::strtol(v, &end, 10);
    if (*end || x < 0 || x > 0xFFFF) {
        std::fprintf(stderr, "quillomar runtime: PSX_POLL_PROOF=%s is not a cycle count; ignored\n", v);
        return 0u;
    }
    return (u32)x;
}

// The two switches of the region costs, read once at the first timed load.
struct Switches {
    bool read;        // both read
    bool mmio_wait;   // PSX_MMIO_WAIT
    u32 poll_proof;   // PSX_POLL_PROOF
};
Switches s_switches{};

void take_usual_waits();

__attribute__((noinline, cold)) void read_switches() {
    s_switches.mmio_wait = env_on_unless_zero("PSX_MMIO_WAIT");
    s_switches.poll_proof = read_poll_proof();
    s_switches.read = true;
    g_psx_load_poll_proof = s_switches.poll_proof;
    take_usual_waits();
}

__attribute__((always_inline)) inline const Switches& switches() {
    if (__builtin_expect(!s_switches.read, 0)) read_switches();
    return s_switches;
}

// Device wait cycles of the register window 0x1F801000-0x1F802FFF by table:
// one entry per word names the wait of its register group (every group
// starts and ends on a word boundary).
enum Wait : u8 { kNoWait, kOneCycle, kSpuWait, kCdromWait };

struct WaitTable {
    u8 wait[kWaitWords];
    constexpr WaitTable() : wait{} {
        auto set = [this](u32 lo, u32 hi, Wait w) {
            for (u32 a = lo; a <= hi; a += 4) wait[(a - kWaitWindow) >> 2] = w;
        };
        set(0x1F801000u, 0x1F801023u, kOneCycle);  // memory control
        set(0x1F801040u, 0x1F80105Fu, kOneCycle);  // serial ports
        set(0x1F801070u, 0x1F801077u, kOneCycle);  // interrupt controller
        set(0x1F801080u, 0x1F8010FFu, kOneCycle);  // DMA
        set(0x1F801100u, 0x1F80113Fu, kOneCycle);  // root counters
        set(0x1F801800u, 0x1F80180Fu, kCdromWait);
        set(0x1F801810u, 0x1F801817u, kOneCycle);  // GPU ports (not the 8 bytes after them)
        set(0x1F801820u, 0x1F801827u, kOneCycle);  // MDEC ports
        set(0x1F801C00u, 0x1F801FFFu, kSpuWait);
    }
};
constexpr WaitTable kWaits;

// The same waits by access size (bytes 1, 2, 4 at rows 0, 1, 2), so that a
// load takes its wait in one lookup.
struct SizedWaits {
    u8 wait[3][kWaitWords];
    constexpr SizedWaits() : wait{} {
        constexpr u32 kSizes[3] = {1, 2, 4};
        for (u32 r = 0; r < 3; ++r) {
            const u32 size = kSizes[r];
            for (u32 i = 0; i < kWaitWords; ++i) {
                switch (kWaits.wait[i]) {
                case kOneCycle: wait[r][i] = 1; break;
                case kSpuWait: wait[r][i] = size == 4 ? 36 : 16; break;
                case kCdromWait: wait[r][i] = (u8)(6 * size); break;
                default: wait[r][i] = 0; break;
                }
            }
        }
    }
};
constexpr SizedWaits kSizedWaits;
constexpr u8 kNoWaits[3][kWaitWords] = {};

// The usual device read's waits (g_psx_usual_waits): kSizedWaits with
// PSX_MMIO_WAIT on, kNoWaits with it off.
void take_usual_waits() { g_psx_usual_waits = s_switches.mmio_wait ? kSizedWaits.wait : kNoWaits; }

__attribute__((always_inline)) inline u32 region_wait(u32 phys, u32 size) {
    if (phys < 0x800000u) return 3;
    const u32 o = phys - kWaitWindow;
    if (o >= kWaitWords * 4 || !switches().mmio_wait) return 0;
    return kSizedWaits.wait[size >> 1][o >> 2];
}

// The translated-code kit's state after readmem's scoreboard step (the
// running shadow ended, load rt pending, or nothing for rt 32): from the
// clean, pending and shadow states every counter is 0 and stall_cur 0, which
// the pending state describes (the shadow state, with nothing pending); the
// plain state stays, the quiet one becomes plain (its latency claim is gone).
// The region's charge clears the state itself where it services the devices.
__attribute__((always_inline)) inline u8 kit_state_after_readmem(u8 s, u32 rt) {
    constexpr u8 kPlain = 1, kUsual = 4 | 8 | 16;  // psx_kit::kPlain; kClean, kPend, kShadow
    constexpr u8 kPendState = kPlain | 8, kShadowState = kPlain | 16;
    if (s & kUsual) return rt == 32 ? kShadowState : kPendState;
    return s & kPlain;
}

// The region cost step (psx_cyc_readmem), inline in every timed load here.
__attribute__((always_inline)) inline void readmem(CPUState* ctx, u32 phys, u32 size, u32 base, u32 rt) {
    g_psx_kit_quiet = kit_state_after_readmem(g_psx_kit_quiet, rt);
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
        const u32 extra = switches().poll_proof;
        if (__builtin_expect(extra != 0, 0)) psx_cpu_charge(extra);
    }
}

// The timing of one load (psx_cyc_load_timing), inline in every timed load here.
__attribute__((always_inline)) inline void load_timing(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 read_mask) {
    g_psx_kit_quiet = 0;
    if (!psx_load_delay_enabled()) return;
    psx_cyc_issue(ctx, read_mask);
    u8 p = ctx->load_pending;
    u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->load_pending = 32;
    readmem(ctx, addr & 0x1FFFFFFFu, size, 2, rt);
}

// Whether every charge of a timed load is a plain addition to the batch or
// a plain commit: inside translated code, no cycle scale, replay, conservative
// stepping or device service, and room in the batch for the load's cycles.
__attribute__((always_inline)) inline bool charges_plain() {
    return g_psx_cyc_bb_defer > 0 && g_psx_gcs_recip_q16 == 0x10000u &&
           (g_ls_replay_active | g_event_step_conservative | psx_in_device_service) == 0 &&
           g_psx_cyc_batch < 0x80000000u;
}

// The timing of a load where the charges are plain: load_timing's scoreboard
// steps and charges made directly. The issue cycle joins the batch; a region
// cost commits the batch with it at once and services the devices when the
// deadline is reached, as psx_cpu_charge does; the scratchpad commits nothing.
__attribute__((always_inline)) inline void plain_load_timing(CPUState* ctx, u32 addr, u32 size, u32 rt,
                                                             u32 read_mask) {
    u8& c = ctx->stall[ctx->stall_cur];
    u32 issue = 0;
    if (c > 0)
        --c;
    else
        issue = 1;
    read_mask &= ~1u;
    while (read_mask) {
        ctx->stall[__builtin_ctz(read_mask)] = 0;
        read_mask &= read_mask - 1;
    }
    const u8 p = ctx->load_pending;
    const u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->stall[ctx->stall_cur] = 0;  // a load ends the running shadow
    ctx->stall_cur = 0;
    const u32 phys = addr & 0x1FFFFFFFu;
    if ((phys & 0x1FFFFC00u) == 0x1F800000u) {  // scratchpad: issue cycle only
        g_psx_cyc_batch += issue;
        ctx->load_latency = 0;
        ctx->load_pending = (u8)rt;
        return;
    }
    const u32 w = region_wait(phys, size);
    ctx->load_latency = 2 + w;
    const u32 batch = g_psx_cyc_batch + issue;
    if (batch != 0) {  // folded into the commit, as an immediate charge does
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
    }
    psx_cycle_count += batch + 2 + w + (d == 32 ? 2u : 0u);
    if (psx_next_service_cycle == 0 || psx_cycle_count >= psx_next_service_cycle) psx_devices_service_to_now();
    ctx->load_pending = (u8)rt;
    if (phys <= 0x7FFFFFu) {
        const u32 extra = switches().poll_proof;
        if (__builtin_expect(extra != 0, 0)) psx_cpu_charge(extra);
    }
}

// The timing of the slow paths' loads: the plain form where it applies.
__attribute__((always_inline)) inline void timed_load_timing(CPUState* ctx, u32 addr, u32 size, u32 rt,
                                                             u32 read_mask) {
    g_psx_kit_quiet = 0;
    if (__builtin_expect(charges_plain() && g_psx_load_delay == 1, 1)) return plain_load_timing(ctx, addr, size, rt, read_mask);
    load_timing(ctx, addr, size, rt, read_mask);
}

}  // namespace

extern "C" {

int psx_load_delay_enabled_init(void) {
    g_psx_load_delay = env_on_unless_zero("PSX_LOAD_DELAY") ? 1 : 0;
    return g_psx_load_delay;
}


void psx_cyc_readmem(CPUState* ctx, u32 phys, u32 size, u32 base, u32 rt) { readmem(ctx, phys, size, base, rt); }

void psx_cyc_ram_load_timing_full(CPUState* ctx, u32 rt, u32 mask) {
    g_psx_kit_quiet = 0;
    psx_cyc_issue(ctx, mask);
    const u8 d = psx_cyc_load_start(ctx, rt, 5);
    psx_cyc_charge(d == 32 ? 7u : 5u);
    ctx->load_pending = (u8)rt;
}

void psx_cyc_load_timing(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 read_mask) {
    load_timing(ctx, addr, size, rt, read_mask);
}

int psx_cyc_load_timing_usual_first(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 kit_state) {
    read_switches();
    return psx_cyc_load_timing_usual(ctx, addr, size, rt, kit_state);
}

int psx_cyc_load_timing_usual_service(CPUState* ctx, u32 rt) {
    psx_devices_service_to_now();
    ctx->load_pending = (u8)rt;
    return 1;
}

// The usual device read's timing makes no call on its way (so it saves no
// registers): the switches are read and the devices serviced out of line.
// Short of the deadline it leaves the kit's pending state (the charges stay
// plain and the scoreboard is that state's); a service leaves state 0.
int psx_cyc_load_timing_usual(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 kit_state) {
    return psx_load_timing::usual<false>(ctx, addr, size, rt, kit_state);
}

u32 psx_cyc_load_word_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    timed_load_timing(ctx, addr, 4, rt, read_mask);
    return psx_read_word(addr);
}

u32 psx_cyc_load_half_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    timed_load_timing(ctx, addr, 2, rt, read_mask);
    return psx_read_half(addr) & 0xFFFFu;
}

void psx_cyc_load_word_timing_only(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    psx_cyc_load_timing(ctx, addr, 4, rt, read_mask);
}

u32 psx_cyc_load_byte(CPUState* ctx, u32 addr, u32 rt, u32 read_mask) {
    timed_load_timing(ctx, addr, 1, rt, read_mask);
    if (g_ls_replay_active || g_ls_mode) return psx_read_byte(addr) & 0xFFu;
    const u32 p = addr & 0x1FFFFFFFu;
    if (addr < 0xC0000000u && !g_ds_recording && !g_ram_read_watch_active && g_dma_exec_depth == 0 && p <= 0x7FFFFFu)
        return g_psx_ram[p & g_psx_ram_mask];
    return psx_read_byte(addr) & 0xFFu;
}

// The kit's state stands across a direct RAM read; the memory map's read
// may run other code, so it leaves state 0.
u32 psx_cyc_lwc2_read(CPUState* ctx, u32 addr) {
    readmem(ctx, addr & 0x1FFFFFFFu, 4, 1, 32);
    const u32 p = addr & 0x1FFFFFFFu;
    if (g_ls_replay_active || g_ls_mode || addr >= 0xC0000000u || g_dma_exec_depth > 0 || p > 0x7FFFFFu ||
        g_ram_read_watch_active || g_ds_recording) {
        g_psx_kit_quiet = 0;
        return psx_read_word(addr);
    }
    const u32 f = p & g_psx_ram_mask;
    if (f <= g_psx_ram_mask - 3) {
        u32 v;
        std::memcpy(&v, g_psx_ram + f, 4);
        return v;
    }
    g_psx_kit_quiet = 0;
    return psx_read_word(addr);
}

}  // extern "C"
