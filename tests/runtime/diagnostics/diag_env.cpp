#include "diag_env.h"
#include "guest_context.h"

#include <cstring>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "trace/core_host_view.h"

namespace diag_test {

u8* g_scratch = nullptr;
Doubles g_d;
StartActions g_start_actions;

u32 read32(u32 a) {
    const u32 p = a & 0x1FFFFFFFu;
    u32 v = 0;
    if (p < 0x800000u) {
        std::memcpy(&v, g_psx_ram + (p & g_psx_ram_mask & ~3u), 4);
    } else if (p - 0x1F800000u < 0x400u) {
        std::memcpy(&v, g_scratch + ((p - 0x1F800000u) & ~3u), 4);
    }
    return v;
}
void write32(u32 a, u32 v) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p < 0x800000u)
        std::memcpy(g_psx_ram + (p & g_psx_ram_mask & ~3u), &v, 4);
    else if (p - 0x1F800000u < 0x400u)
        std::memcpy(g_scratch + ((p - 0x1F800000u) & ~3u), &v, 4);
}
u32 read16(u32 a) { return (read32(a & ~3u) >> (8 * (a & 2u))) & 0xFFFFu; }
void write16(u32, u32) {}
u32 read8(u32 a) { return (read32(a & ~3u) >> (8 * (a & 3u))) & 0xFFu; }
void write8(u32 a, u32 v) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p < 0x800000u)
        g_psx_ram[p & g_psx_ram_mask] = (u8)v;
    else if (p - 0x1F800000u < 0x400u)
        g_scratch[p - 0x1F800000u] = (u8)v;
}
u32 peek(u32 a) { return read32(a); }
void poke(u32 a, u32 v) { write32(a, v); }

void reset_machine(CPUState& ctx) {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    g_scratch = memory_get_scratchpad_ptr();
    std::memset(g_scratch, 0, 0x400);
    g_psx_ram_mask = 0x1FFFFF;
    g_psx_ram_size = 0x200000;
    // The memory map's own accessors, with their lockstep and data-shard hooks.
    fresh_guest_context(ctx, psx_read_word, psx_write_word, psx_read_half, psx_write_half, psx_read_byte, psx_write_byte);
    psx_cycles_reset_for_boot();
    i_mask = 0;
    g_d = Doubles{};
}

void set_next_event(u32 cycles) {
    if (cycles >= g_psx_vblank_cycles) {
        i_mask &= ~1u;
        return;
    }
    i_mask |= 1u;
    interrupts_set_cycles_since_vblank(g_psx_vblank_cycles - cycles);}

}  // namespace diag_test

using diag_test::g_d;

// Doubles of the neighbouring services (they replace the runtime's weak stand-ins).
int cdrom_load_in_progress() { return g_d.load_in_progress; }
u32 cdrom_cycles_to_irq(u32) { return g_d.cd_irq; }
int cdrom_step_is_idle() { return g_d.cd_irq == 0xFFFFFFFFu; }  // idle exactly while no event is set
int cdrom_notify_game_started() {
    ++diag_test::g_start_actions.cdrom_started;
    return 1;
}

extern "C" {
u32 psx_host_frame_number(void) { return g_d.frame; }
void psx_check_interrupts_at(CPUState*, u32 resume) {
    psx_cyc_batch_flush();
    g_d.polls.push_back(resume);
}
void psx_icache_fetch(CPUState*, u32 address) { g_d.fetches.push_back(address); }
// A block's reports from a missed line on, as the model's entry makes them.
void psx_icache_fetch_lines(CPUState* ctx, u32 address, u32 end) {
    psx_icache_fetch(ctx, address);
    for (u32 a = (address | 15u) + 1; a < end; a += 16)
        if (g_psx_icache_tv[(a & 0xFFCu) >> 2] != a) psx_icache_fetch(ctx, a);
}
void boot_state_trigger_capture(CPUState*) { ++diag_test::g_start_actions.boot_state; }

}

// The host's boot-state capture, reached through the core's host view as the host fills it.
static const bool s_core_host_view_filled = (g_core_host_view.boot_state_trigger_capture = boot_state_trigger_capture, true);

// A BIOS backend with both anchors; psx_dispatch_call is recorded and runs a
// handler's effect: it stores 1 at the handler's address + 0x100.
namespace {
void test_dispatch(CPUState*, u32) {}
void test_dispatch_call(CPUState* ctx, u32 target, u32 ret) {
    g_d.calls.push_back({target, ret});
    diag_test::write32(target + 0x100, (u32)(ctx->gpr[31] == ret) | (u32)(g_exec_phase << 8));
}
}  // namespace
extern "C" {
const PsxBiosImage k_diag_image = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0x80001000, 0x80000, 0, 0, "", "DIAGBIOS", 1};
const PsxBiosImage k_diag_image_lle = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0, 0, "", "OPENBIOS", 1};
const PsxBiosBackend k_diag_backend = {&k_diag_image, test_dispatch, test_dispatch_call, nullptr, 0, nullptr, 0};
const PsxBiosBackend k_diag_backend_lle = {&k_diag_image_lle, test_dispatch, test_dispatch_call, nullptr, 0, nullptr, 0};
}
