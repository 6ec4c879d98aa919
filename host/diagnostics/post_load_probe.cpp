// The post-load probe (see post_load_probe.h).
#include "host/diagnostics/post_load_probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "gpu/gpu_diagnostics.h"
#include "gpu/gpu_display.h"
#include "platform/png_writer.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/threads.h"
#include "runtime/diagnostics/vsync_accel.h"
#include "runtime/memory/mmio.h"
#include "runtime/services/memory_services.h"
#include "overlay/overlay_loader.h"
#include "renderer/passes/renderer_records.h"

int32_t s_post_load_probe_left = 0;
int32_t s_post_load_probe_i = 0;
bool s_post_load_probe_in_stall = false;
int32_t s_post_load_probe_stall_run = 0;
int g_plp_cycle_diag = 0;

namespace {

// The arming message in post_load_probe_arm spells out 300 as text, so a change here must be made
// there too.
constexpr int32_t kProbes = 300;

// Every counter the probe reports as a change since the previous probe.
struct Counters {
    // Of all these counters only gp0 steers the probe: an unchanged gp0 is what counts as a stall.
    // The others are only reported.
    uint64_t gp0, vb_raised, vb_delivered, vb_acked;
    uint64_t dirty_blocks, dirty_insns, dirty_pumps, stores;
    uint64_t chk_entries, chk_fast, chk_fn, chk_mid, chk_eval, chk_irq;
    uint64_t ci_unit, ci_supp, ci_none, ci_sr, ci_deliv, ci_enter;
    uint64_t adv_n, adv_sum, adv_svc;
    // Printed as it stands, not as a difference like its neighbours, because subtracting two
    // maxima gives nothing useful.
    uint32_t adv_max;
    uint64_t idle_n, idle_cyc;
    uint64_t hz_n, hz_cyc;
    uint64_t cycle, host;
};

// The counters at the previous probe. Arming fills it and each step replaces it, even a step that
// prints nothing, so a difference covers one probe and not the time since the last printed line.
Counters s_base;
int s_env = -1;  // -1 not read, 0 off, 1 on
// Sums over the whole armed run, cleared on arming and printed in the DONE line.
uint64_t s_swap_tot = 0, s_skip_tot = 0, s_dirty_tot = 0, s_gp0_tot = 0;

Counters read_counters() {
    // Value-initialised, so a field that nothing below fills reads 0 in both snapshots and its
    // difference is 0 as well.
    Counters c{};
    c.gp0 = gpu_get_gp0_count();
    PsxIrqStats irq{};
    psx_irq_get_stats(&irq);
    c.vb_raised = g_vblank_count;
    c.vb_delivered = irq.per_line[0];
    c.vb_acked = g_vblank_ack_count;
    c.dirty_blocks = g_dirty_ram_blocks_run;
    c.dirty_insns = g_dirty_ram_insns_run;
    c.dirty_pumps = g_dirty_pump_count;
    c.stores = g_guest_store_count;
    // The interrupt checks: all of them, the fast ones, the evaluating ones and
    // the deliveries. The core does not count checks by their site (function
    // entry, mid-block), nor its cycle advances: those fields stay 0.
    c.chk_entries = psx_interrupt_total_checks();
    c.chk_fast = irq.fast_checks;
    c.chk_eval = irq.evaluating_checks;
    c.chk_irq = irq.deliveries;
    overlay_loader_get_ci_skip_diag(&c.ci_unit, &c.ci_supp, &c.ci_none, &c.ci_sr, &c.ci_deliv, &c.ci_enter);
    PsxIdleSkipStats idle{};
    psx_idle_get_stats(&idle);
    c.idle_n = idle.skips;
    c.idle_cyc = idle.cycles_skipped;
    psx_vsync_query_hle_horizon_totals(&c.hz_n, &c.hz_cyc);
    c.cycle = psx_get_cycle_count();
    c.host = sdl3::SDL_GetPerformanceCounter();
    return c;
}

// Adds an address to a table of up to eight, counting hits (saturating).
void note_pc(uint32_t* pcs, uint32_t* counts, int* used, uint32_t pc) {
    // Known addresses are looked up before the limit is tested, so with eight entries in use a
    // ninth address is dropped while the eight go on counting. Address 0 is stored like any other.
    for (int i = 0; i < *used; ++i) {
        if (pcs[i] == pc) {
            if (counts[i] != UINT32_MAX) ++counts[i];
            return;
        }
    }
    if (*used >= 8) return;
    pcs[*used] = pc;
    counts[*used] = 1;
    ++*used;
}

void clear_tables() {
    // sizeof takes the full array size here because the header declares the tables with their
    // bounds. With a pointer it would clear only a few bytes.
    std::memset(s_stall_pc, 0, sizeof s_stall_pc);
    std::memset(s_stall_pc_n, 0, sizeof s_stall_pc_n);
    std::memset(s_live_pc, 0, sizeof s_live_pc);
    std::memset(s_live_pc_n, 0, sizeof s_live_pc_n);
    s_stall_pc_used = s_live_pc_used = 0;
}

}  // namespace

int post_load_probe_arm() {
    if (s_env < 0) {
        const char* v = std::getenv("PSX_POST_LOAD_PROBE");
        // Only the first character counts: "1" and "10" both arm, while an unset or empty variable
        // does not. The result stays in s_env until post_load_probe_reset puts it back to -1.
        s_env = v && v[0] == '1' ? 1 : 0;
    }
    if (s_env != 1) return 0;
    // Arming again during a run starts over from probe 1 and drops the stall and tables gathered
    // so far.
    s_post_load_probe_left = kProbes;
    s_post_load_probe_i = 0;
    s_post_load_probe_in_stall = false;
    s_post_load_probe_stall_run = 0;
    s_swap_tot = s_skip_tot = s_dirty_tot = s_gp0_tot = 0;
    clear_tables();
    uint64_t skips = 0, swaps = 0, dirty = 0;
    int forced = 0;
    gl_renderer_present_probe_take(&skips, &swaps, &dirty, &forced);  // start the present counts afresh
    // The baseline is read at arming, so the first probe reports only what happened after the load
    // notice and not the totals since start-up.
    s_base = read_counters();
    // Stays on until the last probe or a reset switches it off.
    g_plp_cycle_diag = 1;
    std::fprintf(stderr,
                 "savestate: post_load_probe armed (300 vblanks; PSX_POST_LOAD_PROBE=1; live_pc/ci/adv diag on)\n");
    return 1;
}

void post_load_probe_reset() {
    // The baseline and the run totals are left alone, since arming overwrites them before a step
    // can use them.
    s_env = -1;
    s_post_load_probe_left = 0;
    s_post_load_probe_i = 0;
    s_post_load_probe_in_stall = false;
    s_post_load_probe_stall_run = 0;
    g_plp_cycle_diag = 0;
    clear_tables();
}

void post_load_probe_step(bool turbo, bool reached) {
    // 1.
    if (s_post_load_probe_left <= 0) return;
    --s_post_load_probe_left;
    // One number counts down while the other counts up, so n runs from 1 to 300 and their sum
    // stays 300 throughout a run.
    const int n = ++s_post_load_probe_i;
    // 2.
    uint64_t skips = 0, swaps = 0, dirty = 0;
    int forced = 0;
    // Taken on every probe, printed or not, so that the three totals below add up one frame's
    // share at a time.
    gl_renderer_present_probe_take(&skips, &swaps, &dirty, &forced);
    s_swap_tot += swaps;
    s_skip_tot += skips;
    s_dirty_tot += dirty;
    // 3.
    const Counters c = read_counters();
    const Counters& b = s_base;
    // Unsigned subtraction, so the difference stays right even if the counter wraps between two
    // probes.
    const uint64_t gp0 = c.gp0 - b.gp0;
    s_gp0_tot += gp0;
    CPUState* cpu = debug_cpu_ptr;
    // Without a CPU state the registers read as 0 and the probe still runs. A live address of 0 in
    // the output can therefore mean that there was no CPU.
    const uint32_t live = cpu ? cpu->pc : 0;
    // Register 31 is the MIPS return address.
    const uint32_t ra = cpu ? cpu->gpr[31] : 0;
    const uint32_t irq_pc = psx_last_irq_check_pc();
    const uint32_t resume = psx_compiled_irq_resume_pc();
    const uint32_t func = g_psx_last_fn_entry;
    const uint32_t store = g_debug_last_store_pc;
    PsxIdleSkipStats idle{};
    psx_idle_get_stats(&idle);
    const int unit = overlay_loader_call_unit_depth();
    const int disp = g_psx_dispatch_depth;
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    const bool rect_dirty = gl_renderer_present_rect_dirty((int)d.display_x, (int)d.display_y, (int)d.width,
                                                          (int)d.height);
    CdromDebugState cd{};
    cdrom_debug_snapshot(&cd);
    uint32_t dispatches = 0;
    int exc = 0, cool = 0;
    psx_get_freeze_diag(nullptr, &dispatches, &exc, &cool, nullptr, nullptr);
    const uint32_t tcb = cpu ? psx_sched_current_tcb(cpu) : 0;
    const uint32_t sr = cpu ? cpu->cop0[12] : 0;
    const uint32_t cause = cpu ? cpu->cop0[13] : 0;
    int gp9f8 = 0, gpA48 = 0;
    // Both the CPU and its read callback must be present. The two words are addressed relative to
    // register 28, the MIPS global pointer, and stay 0 when they cannot be read.
    if (cpu && cpu->read32) {
        gp9f8 = (int)cpu->read32(cpu->gpr[28] + 0x9F8);
        gpA48 = (int)cpu->read32(cpu->gpr[28] + 0xA48);
    }
    // Ticks are turned into milliseconds: at a frequency of 10,000,000 a difference of 166,667
    // ticks gives 16.67 ms.
    const double host_ms =
        (double)(c.host - b.host) * 1000.0 / (double)sdl3::SDL_GetPerformanceFrequency();
    // 4.
    if (gp0 == 0) {
        ++s_post_load_probe_stall_run;
        s_post_load_probe_in_stall = true;
        // The stall table takes two addresses per stalled probe, the interrupt check's (or the
        // resume address when that is 0) and the last function entry. Its hits can thus add up to
        // twice the stall's length, while the live table takes one per probe.
        note_pc(s_stall_pc, s_stall_pc_n, &s_stall_pc_used, irq_pc ? irq_pc : resume);
        note_pc(s_stall_pc, s_stall_pc_n, &s_stall_pc_used, func);
        note_pc(s_live_pc, s_live_pc_n, &s_live_pc_used, live);
    } else if (s_post_load_probe_in_stall) {
        // Reached on the first probe with GP0 progress after a stall. The dumps have to come
        // before clear_tables, which empties the tables for the next stall.
        std::fprintf(stderr,
                     "post_load_probe STALL_END at #%d after %d vblanks (irq_pc=0x%08X resume=0x%08X func=0x%08X "
                     "live=0x%08X ra=0x%08X unit=%d disp=%d)\n",
                     n, s_post_load_probe_stall_run, irq_pc, resume, func, live, ra, unit, disp);
        post_load_probe_stall_pc_dump("end");
        post_load_probe_live_pc_dump("end");
        s_post_load_probe_in_stall = false;
        s_post_load_probe_stall_run = 0;
        clear_tables();
    }
    // 5.
    const bool last = s_post_load_probe_left == 0;
    // Stalled probes are all printed. Otherwise the first 32 are, then each multiple of 15 and the
    // last: after #32 a run without stalls prints #45, #60 and so on up to #300.
    if (gp0 == 0 || n <= 32 || n % 15 == 0 || last) {
        // The line mixes two kinds of value: counters appear as the change since the previous
        // probe, while registers, display, CD and depth values are the state at this moment.
        // Format and arguments must be changed together, as they are matched by position alone.
        std::fprintf(
            stderr,
            "post_load_probe #%d: live=0x%08X ra=0x%08X irq_pc=0x%08X resume=0x%08X func=0x%08X store=0x%08X "
            "idle=0x%08X unit=%d disp=%d turbo=%d reached=%d swap=%llu skip=%llu dirty_marks=%llu force=%d "
            "rect_dirty=%d fb=%ux%u@(%u,%u) dis=%d d24=%d gp0=%llu cd(pend=%d cmd=0x%02X dly=%d read=%d rdly=%d xa=%d "
            "wait=%d boost=%d) exc=%d cool=%d dispatches=%u istat=0x%X imask=0x%X vb(r=%llu d=%llu a=%llu) tcb=0x%08X gp9f8=%d "
            "gpA48=%d dirty_blks=%llu dins=%llu dpump=%llu stores=%llu sr=0x%08X iec=%d im2=%d cause=0x%08X "
            "cyc=%llu host_ms=%.2f chk(e=%llu fsr=%llu fn=%llu mid=%llu eval=%llu irq=%llu) ci(unit=%llu supp=%llu "
            "none=%llu sr=%llu deliv=%llu enter=%llu) adv(n=%llu sum=%llu max=%u svc=%llu) idle_skip(n=%llu "
            "cyc=%llu) hz(n=%llu cyc=%llu)\n",
            n, live, ra, irq_pc, resume, func, store, (uint32_t)idle.last_address, unit, disp, turbo ? 1 : 0,
            reached ? 1 : 0, (unsigned long long)swaps, (unsigned long long)skips, (unsigned long long)dirty, forced,
            rect_dirty ? 1 : 0, d.width, d.height, d.display_x, d.display_y, (int)d.disabled, (int)d.depth24,
            (unsigned long long)gp0, cd.pending_active, cd.pending_cmd, (int)cd.pending_in, cd.reading, cd.read_delay,
            cdrom_xa_stream_active(), cdrom_savestate_cd_wait_active(), cdrom_savestate_boost_vblanks_remaining(), exc,
            cool, dispatches, i_stat, i_mask, (unsigned long long)(c.vb_raised - b.vb_raised),
            (unsigned long long)(c.vb_delivered - b.vb_delivered), (unsigned long long)(c.vb_acked - b.vb_acked), tcb,
            gp9f8, gpA48, (unsigned long long)(c.dirty_blocks - b.dirty_blocks),
            (unsigned long long)(c.dirty_insns - b.dirty_insns), (unsigned long long)(c.dirty_pumps - b.dirty_pumps),
            (unsigned long long)(c.stores - b.stores), sr, (int)(sr & 1u), (int)((sr >> 10) & 1u), cause,
            (unsigned long long)(c.cycle - b.cycle), host_ms, (unsigned long long)(c.chk_entries - b.chk_entries),
            (unsigned long long)(c.chk_fast - b.chk_fast), (unsigned long long)(c.chk_fn - b.chk_fn),
            (unsigned long long)(c.chk_mid - b.chk_mid), (unsigned long long)(c.chk_eval - b.chk_eval),
            (unsigned long long)(c.chk_irq - b.chk_irq), (unsigned long long)(c.ci_unit - b.ci_unit),
            (unsigned long long)(c.ci_supp - b.ci_supp), (unsigned long long)(c.ci_none - b.ci_none),
            (unsigned long long)(c.ci_sr - b.ci_sr), (unsigned long long)(c.ci_deliv - b.ci_deliv),
            (unsigned long long)(c.ci_enter - b.ci_enter), (unsigned long long)(c.adv_n - b.adv_n),
            (unsigned long long)(c.adv_sum - b.adv_sum), c.adv_max, (unsigned long long)(c.adv_svc - b.adv_svc),
            (unsigned long long)(c.idle_n - b.idle_n), (unsigned long long)(c.idle_cyc - b.idle_cyc),
            (unsigned long long)(c.hz_n - b.hz_n), (unsigned long long)(c.hz_cyc - b.hz_cyc));
    }
    s_base = c;
    // 6.
    if (last) {
        // A stall that outlasts the run never reaches the STALL_END branch, so its tables are
        // dumped here.
        if (s_post_load_probe_in_stall) {
            post_load_probe_stall_pc_dump("done-still-stalled");
            post_load_probe_live_pc_dump("done-still-stalled");
        }
        g_plp_cycle_diag = 0;
        std::fprintf(stderr, "post_load_probe DONE: n=%d swap_tot=%llu skip_tot=%llu dirty_tot=%llu gp0_tot=%llu\n", n,
                     (unsigned long long)s_swap_tot, (unsigned long long)s_skip_tot, (unsigned long long)s_dirty_tot,
                     (unsigned long long)s_gp0_tot);
    }
    std::fflush(stderr);
}

// The program-counter tables and their dumps.
uint32_t s_stall_pc[8], s_stall_pc_n[8];
// Entries fill from the front, so this is both the number in use and the index of the next free
// one.
int s_stall_pc_used = 0;
uint32_t s_live_pc[8], s_live_pc_n[8];
int s_live_pc_used = 0;

static void pc_dump(const char* what, const char* tag, const uint32_t* pc, const uint32_t* n, int used) {
    // An empty table prints no line at all, not even its heading.
    if (used <= 0) return;
    if (used > 8) used = 8;
    std::fprintf(stderr, "post_load_probe %s (%s):", what, tag ? tag : "");
    // The escaped bytes are the UTF-8 multiplication sign, so an address hit seven times is
    // followed by ×7.
    for (int i = 0; i < used; ++i) std::fprintf(stderr, " 0x%08X\xC3\x97%u", pc[i], n[i]);
    std::fputc('\n', stderr);
}

void post_load_probe_stall_pc_dump(const char* tag) {
    pc_dump("stall_pcs", tag, s_stall_pc, s_stall_pc_n, s_stall_pc_used);
}
void post_load_probe_live_pc_dump(const char* tag) {
    pc_dump("live_pcs", tag, s_live_pc, s_live_pc_n, s_live_pc_used);
}
