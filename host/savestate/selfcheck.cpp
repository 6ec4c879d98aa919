// The determinism self-check: at a safe point a raw snapshot, then a span of
// frames recorded (pads and per-frame digests), then the snapshot reloaded
// and the recorded input replayed several times; each replayed frame's digests
// are compared with an earlier pass. Switched on by PSX_RB_SELFCHECK.
#include <cstdlib>
#include <cstring>

#include "devices/sio/mod_pad.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "trace/frame_counter.h"
#include "host/netplay/netplay.h"
#include "host/savestate/savestate.h"
#include "host/services/savestate_neighbours.h"
#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/threads.h"
#include "runtime/memory/memory.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/memory_services.h"
#include "host/audio/audio_output.h"
#include "host/services/host_services.h"
#include "host/services/input_neighbours.h"
#include "host/services/pad_input_neighbours.h"

namespace {

// Runs a state machine, stepped once per finished frame, that checks whether reloading a snapshot
// and replaying the same pads reproduces the same digests. s_phase is the shared state: 0 off, 1
// waiting for a window, 2 armed for a snapshot, 3 recording, 4 waiting for a reload, 5 replaying.
// psx_selfcheck_finish_frame advances it, psx_selfcheck_poll takes the snapshot, and
// psx_selfcheck_flush_load reloads it. After optional warm-up passes, pass 1 is compared with the
// recording, pass 2 with pass 1 and pass 3 with pass 2; only the last comparison decides whether
// the window passes.
constexpr u32 kMaxSpan = 120;

// Pads and digests for one frame. capture_row fills in the digests alone; the pads are copied in
// separately from s_staged or from the recorded row.
struct SelfCheckRow {
    PsxNetPad pads[8];
    u32 cpu, clk, tim, ram, dirty, mod, core;
    u32 av, aux, cd, spad, dma;
    u32 sioR, sioP, sioM, sioT, sio_tail;
};

int s_phase = 0;
u32 s_interval = 600, s_span = 32, s_prime = 1, s_mash_rate = 75, s_mash_rng = 12648430u;
int s_fault = 0, s_mash = 0;

CPUState* s_cpu = nullptr;
u32 s_bios_checksum = 0, s_entry_pc = 0;
// s_boundary counts finished frames and is not set back by a reload, so deadlines and window
// starts measured in it keep moving forward. s_frame_count, by contrast, is rewound on every load.
u32 s_boundary = 0, s_next_window = 900, s_window_no = 0, s_arm_deadline = 0, s_snap_boundary = 0, s_snap_csv = 0;
u64 s_snap_host_frame = 0;
// Heap memory handed over by boot_state_save_buffer_raw and released with std::free in drop_blob.
// It has to outlive all passes of a window, since each pass reloads it.
u8* s_blob = nullptr;
size_t s_blob_len = 0;
bool s_load_after_present = false, s_warming = false;
u32 s_pass = 0, s_prime_left = 0, s_replay_idx = 0;
PsxNetPad s_staged[8];
// s_rec is the recording. s_r1 is the reference for the next comparison: it holds pass 1 at first
// and is then overwritten frame by frame with pass 2. The arrays below keep the matching
// registers, cycle counts and pc for the log.
SelfCheckRow s_rec[kMaxSpan], s_r1[kMaxSpan];
u32 s_r1_gpr[kMaxSpan][32];
u64 s_r1_cyc[kMaxSpan];
u32 s_r1_csv[kMaxSpan], s_r1_pc[kMaxSpan];
u32 s_drift = 0, s_drift_first_idx = 0, s_cold_mismatches = 0, s_cold_first_idx = 0, s_mismatches = 0,
    s_first_bad_idx = 0, s_windows_pass = 0, s_windows_fail = 0;
char s_drift_parts[128] = "";
SelfCheckRow s_post_load_r1;
bool s_post_load_r1_valid = false;
// Slots 0 to 31 hold the registers and slot 32 the pc.
u32 s_post_load_r1_gpr[33];
u64 s_post_load_r1_cyc = 0, s_post_load_r1_host_frame = 0;
// Buttons are active low: a cleared bit is a pressed button, and 0xFFFF means none.
u16 s_mash_word = 0xFFFF;
u32 s_mash_hold_left = 0, s_mash_edges = 0;
// No boundary equals -1, so the first call after a reset picks a fresh word.
long long s_mash_latched_boundary = -1;

const u16 sc_mash_bits[12] = {0x0010, 0x0040, 0x0080, 0x0020, 0x1000, 0x2000,
                              0x4000, 0x8000, 0x0400, 0x0800, 0x0100, 0x0200};

const char* env_value(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0]) ? v : nullptr;
}
// The fallback covers only an unset or empty variable. Text that does not start with a number
// parses as 0, and the range limits in psx_selfcheck_init then act on that 0.
u32 env_u32(const char* name, u32 fallback) {
    const char* v = env_value(name);
    return v ? (u32)std::strtoul(v, nullptr, 10) : fallback;
}
bool env_on(const char* name) {
    const char* v = env_value(name);
    return v && std::strtoul(v, nullptr, 10) != 0;
}

void clear_staged() { std::memset(s_staged, 0, sizeof s_staged); }

void drop_blob() {
    std::free(s_blob);
    s_blob = nullptr;
    s_blob_len = 0;
}

void capture_row(SelfCheckRow& row) {
    CPUState copy = s_cpu ? *s_cpu : CPUState{};
    // The pc is zeroed in a copy so that it cannot affect the digest; the raw pc is kept in
    // s_r1_pc and only logged.
    copy.pc = 0;
    NetplayCoreDigest core;
    netplay_core_digest_parts(s_cpu ? &copy : nullptr, &core);
    row.cpu = core.cpu;
    row.clk = core.clk;
    row.tim = core.tim;
    row.ram = core.ram;
    row.dirty = core.dirty;
    row.mod = core.mod;
    row.core = core.combined;
    row.av = netplay_av_digest();
    row.aux = netplay_aux_digest();
    row.cd = netplay_cdrom_digest();
    row.spad = netplay_spad_digest();
    row.dma = netplay_dma_digest();
    NetplaySioDigest sio;
    netplay_sio_digest_parts(&sio);
    row.sioR = sio.header;
    row.sioP = sio.pads;
    row.sioM = sio.card;
    row.sioT = sio.state;
    row.sio_tail = sio.tail;
}

// Returns how many digests differ and writes their names as a comma-separated list: if only ram
// and cd differ, the result is 2 and the text "ram,cd". The fields mod, core and sio_tail are not
// in the table, so a difference there alone does not count as a mismatch.
int sc_diff_parts(const SelfCheckRow& a, const SelfCheckRow& b, char* text, size_t size) {
    const struct {
        const char* name;
        u32 x, y;
    } parts[] = {{"cpu", a.cpu, b.cpu},    {"clk", a.clk, b.clk},     {"tim", a.tim, b.tim},
                 {"ram", a.ram, b.ram},    {"dirty", a.dirty, b.dirty}, {"av", a.av, b.av},
                 {"aux", a.aux, b.aux},    {"cd", a.cd, b.cd},        {"spad", a.spad, b.spad},
                 {"dma", a.dma, b.dma},    {"sioR", a.sioR, b.sioR},  {"sioP", a.sioP, b.sioP},
                 {"sioM", a.sioM, b.sioM}, {"sioT", a.sioT, b.sioT}};
    int n = 0;
    size_t used = 0;
    if (text && size) text[0] = '\0';
    for (const auto& p : parts) {
        if (p.x == p.y) continue;
        if (text && size > used) {
            const int w = std::snprintf(text + used, size - used, "%s%s", n ? "," : "", p.name);
            // snprintf returns the length it wanted, not what fitted, so the offset is capped at
            // the terminator. A list that is too long is cut off while the count stays exact.
            if (w > 0) used = std::min(size - 1, used + (size_t)w);
        }
        ++n;
    }
    return n;
}

void sc_dump_gpr_diff(const u32* ref, const CPUState* cpu, const char* label) {
    char list[512];
    size_t used = 0;
    int n = 0;
    list[0] = '\0';
    // Listing stops at 12 registers, so n is capped there. An entry takes at most 22 characters,
    // which keeps 12 of them well inside the buffer.
    for (int r = 0; r < 32 && n < 12; ++r) {
        if (ref[r] == cpu->gpr[r]) continue;
        const int w = std::snprintf(list + used, sizeof list - used, "%sr%d=%08x/%08x", n ? " " : "", r, ref[r], cpu->gpr[r]);
        if (w > 0) used = std::min(sizeof list - 1, used + (size_t)w);
        ++n;
    }
    std::fprintf(stderr, "quillomar: selfcheck %s gpr_diff n=%d %s%s\n", label, n, n ? list : "(none)",
                 n == 12 ? " ..." : "");
}

// Shared exit for finished and aborted windows: it frees the snapshot, lifts the overlay load
// freeze and returns to waiting.
void end_window(u32 next) {
    drop_blob();
    overlay_loader_set_load_freeze(0);
    s_load_after_present = false;
    s_warming = false;
    s_phase = 1;
    s_next_window = next;
}

// An aborted window adds to neither the pass nor the fail count; the next one may start after a
// full interval.
void sc_abort(const char* why) {
    std::fprintf(stderr, "quillomar: selfcheck win#%u aborted (%s)\n", s_window_no, why);
    end_window(s_boundary + s_interval);
}

// Asks for another reload of the same snapshot. The flag keeps psx_selfcheck_poll from loading,
// which leaves the load to psx_selfcheck_flush_load. If none happens within ten boundaries, the
// window is aborted.
void rearm() {
    s_phase = 4;
    s_load_after_present = true;
    s_arm_deadline = s_boundary + 10;
}

void sc_apply_rows(const SelfCheckRow& row) {
    for (int port = 0; port < 8; ++port) {
        // Ports for which no pad was noted in the recorded frame are skipped and keep whatever
        // state they have.
        if (!row.pads[port].valid) continue;
        PsxNetPad pad = row.pads[port];
        if (pad.type > 3) pad.type = 0;
        psx_pad_apply_to_sio(port, &pad);
    }
}

void sc_report() {
    char drift[256];
    if (s_drift) std::snprintf(drift, sizeof drift, "restore-drift %u/%u (first idx=%u parts=%s)", s_drift, s_span,
                               s_drift_first_idx, s_drift_parts);
    else std::snprintf(drift, sizeof drift, "restore-drift 0/%u", s_span);
    if (s_mismatches) {
        ++s_windows_fail;
        std::fprintf(stderr,
                     "quillomar: selfcheck win#%u FAIL warm-resim(#2vs#3) mismatched=%u/%u first_idx=%u; "
                     "cold(#1vs#2) mismatched=%u/%u first_idx=%u; %s (pass=%u fail=%u)",
                     s_window_no, s_mismatches, s_span, s_first_bad_idx, s_cold_mismatches, s_span, s_cold_first_idx,
                     drift, s_windows_pass, s_windows_fail);
    } else {
        ++s_windows_pass;
        std::fprintf(stderr,
                     "quillomar: selfcheck win#%u PASS warm-resim(#2vs#3) %u/%u; cold(#1vs#2) mismatched=%u/%u; %s "
                     "(pass=%u fail=%u)",
                     s_window_no, s_span - s_mismatches, s_span, s_cold_mismatches, s_span, drift, s_windows_pass,
                     s_windows_fail);
    }
    if (s_mash) std::fprintf(stderr, " mash_edges=%u", s_mash_edges);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    overlay_loader_set_load_freeze(0);
}

// Keeps this pass's frame as the reference for the next pass. It must run after the comparison
// with the old entry, because it overwrites that entry.
void store_reference(u32 i, const SelfCheckRow& fresh) {
    s_r1[i] = fresh;
    std::memcpy(s_r1_gpr[i], s_cpu->gpr, sizeof s_r1_gpr[i]);
    s_r1_cyc[i] = psx_cycle_count;
    s_r1_csv[i] = interrupts_get_cycles_since_vblank();
    s_r1_pc[i] = s_cpu->pc;
}

void replay_step() {
    // A user's own savestate takes precedence; the window is given up rather than compared across
    // it.
    if (savestate_pending()) {
        sc_abort("user savestate during replay");
        return;
    }
    const u32 i = s_replay_idx;
    if (i >= s_span) {
        s_phase = 1;
        s_next_window = s_boundary + s_interval;
        return;
    }
    // The recorded pads go in before the digests are taken, so any pad state the digests cover
    // reflects this frame's input.
    sc_apply_rows(s_rec[i]);
    SelfCheckRow fresh{};
    capture_row(fresh);
    // Warm-up passes replay the whole span but compare and store nothing. With s_prime at 2, the
    // first pass leaves 1 and reloads, and the second leaves 0, which clears s_warming and starts
    // the counted passes.
    if (s_warming) {
        ++s_replay_idx;
        if (s_replay_idx < s_span) return;
        if (s_prime_left) --s_prime_left;
        if (s_prime_left > 0) {
            std::fprintf(stderr, "quillomar: selfcheck win#%u ambient-prime pass done (%u left)\n", s_window_no,
                         s_prime_left);
        } else {
            std::fprintf(stderr, "quillomar: selfcheck win#%u ambient-prime done \u2014 starting counted resims\n",
                         s_window_no);
            s_warming = false;
            s_pass = 0;
        }
        rearm();
        return;
    }
    char parts[128];
    if (s_pass == 1) {
        // capture_row leaves the pads zeroed, so they are copied from the recording to make the
        // reference row complete.
        std::memcpy(fresh.pads, s_rec[i].pads, sizeof fresh.pads);
        store_reference(i, fresh);
        if (sc_diff_parts(s_rec[i], fresh, parts, sizeof parts)) {
            // Pass 1 against the recording shows what the reload itself changed. This drift is
            // reported but does not fail the window; the post-increment makes only the first
            // differing frame record its index and parts.
            if (s_drift++ == 0) {
                s_drift_first_idx = i;
                std::snprintf(s_drift_parts, sizeof s_drift_parts, "%s", parts);
            }
        }
    } else if (s_pass == 2) {
        if (sc_diff_parts(s_r1[i], fresh, parts, sizeof parts)) {
            // Cold mismatches are counted and reported too, without deciding the result. Details
            // are logged for the first one only.
            if (s_cold_mismatches++ == 0) {
                s_cold_first_idx = i;
                std::fprintf(stderr, "quillomar: selfcheck win#%u COLD idx=%u parts=%s raw_pc=%08x/%08x\n", s_window_no, i,
                             parts, s_r1_pc[i], s_cpu->pc);
                char label[48];
                std::snprintf(label, sizeof label, "win#%u cold idx=%u", s_window_no, i);
                sc_dump_gpr_diff(s_r1_gpr[i], s_cpu, label);
                interrupts_log_last_vblank_irqctx(label);
            }
        }
        // From here on pass 2 is the reference, which makes pass 3 a comparison between two
        // replays that both followed an earlier counted one.
        std::memcpy(fresh.pads, s_rec[i].pads, sizeof fresh.pads);
        store_reference(i, fresh);
    } else {
        // Pass 3 decides the window: one differing frame is enough for sc_report to count a
        // failure. Every such frame is logged, but registers and interrupt context only for the
        // first.
        if (sc_diff_parts(s_r1[i], fresh, parts, sizeof parts)) {
            const bool first = s_mismatches++ == 0;
            if (first) s_first_bad_idx = i;
            const u64 cyc = psx_cycle_count;
            const u32 csv = interrupts_get_cycles_since_vblank();
            std::fprintf(stderr,
                         "quillomar: selfcheck win#%u DIVERGE idx=%u parts=%s core=%08x/%08x ram=%08x/%08x "
                         "cpu=%08x/%08x clk=%08x/%08x av=%08x/%08x cd=%08x/%08x sioT=%08x/%08x cyc=%llu/%llu "
                         "d_cyc=%lld csv=%u/%u host_f=%llu raw_pc=%08x/%08x\n",
                         s_window_no, i, parts, s_r1[i].core, fresh.core, s_r1[i].ram, fresh.ram, s_r1[i].cpu, fresh.cpu,
                         s_r1[i].clk, fresh.clk, s_r1[i].av, fresh.av, s_r1[i].cd, fresh.cd, s_r1[i].sioT, fresh.sioT,
                         (unsigned long long)s_r1_cyc[i], (unsigned long long)cyc, (long long)(cyc - s_r1_cyc[i]),
                         s_r1_csv[i], csv, (unsigned long long)s_frame_count, s_r1_pc[i], s_cpu->pc);
            if (first) {
                char label[48];
                std::snprintf(label, sizeof label, "win#%u idx=%u", s_window_no, i);
                sc_dump_gpr_diff(s_r1_gpr[i], s_cpu, label);
                interrupts_log_last_vblank_irqctx(label);
            }
        }
    }
    ++s_replay_idx;
    if (s_replay_idx < s_span) return;
    if (s_pass == 1 && s_fault) {
        s_r1[s_span / 2].ram ^= 1u;
        std::fprintf(stderr, "quillomar: selfcheck win#%u fault injected idx=%u\n", s_window_no, s_span / 2);
    }
    // Passes 1 and 2 lead to another reload. Pass 3 falls through to the report and closes the
    // window.
    if (s_pass == 1 || s_pass == 2) {
        rearm();
        return;
    }
    sc_report();
    end_window(s_boundary + s_interval);
}

// Accepts only a word-aligned, dispatchable address that is not one of the three excluded ones and
// lies in the 0xBFC block or in RAM from physical 0x1000 up. For example, 0x80010000 masks to
// 0x00010000 and passes the range test, while 0x80000F00 masks to 0xF00 and is refused.
bool snapshot_candidate_ok(u32 a) {
    if ((a & 3u) || !psx_is_dispatchable(a) || a == 0xBFC00180u || a == 0x80000000u || a == 0x80000080u) return false;
    if ((a >> 20) == 0xBFCu) return true;
    const u32 phys = a & 0x1FFFFFFFu;
    return phys >= 0x1000u && phys < g_psx_ram_size;
}

void take_snapshot(CPUState* cpu, u32 hint) {
    // The order is the preference: the caller's hint comes first, and the cpu's own pc is the last
    // resort.
    const u32 candidates[] = {hint, psx_last_irq_check_pc(), psx_compiled_irq_resume_pc(), cpu->gpr[31], cpu->pc};
    u32 pick = 0;
    for (u32 c : candidates)
        if (snapshot_candidate_ok(c)) {
            pick = c;
            break;
        }
    // The phase stays at 2, so later polls try again until the deadline passes.
    if (!pick) return;  // the arm deadline cancels
    // The chosen pc goes into a copy, so the running cpu state is not altered by taking the
    // snapshot.
    CPUState copy = *cpu;
    copy.pc = pick;
    drop_blob();
    if (!boot_state_save_buffer_raw(&copy, s_bios_checksum, s_entry_pc, &s_blob, &s_blob_len)) {
        sc_abort("snap save failed");
        return;
    }
    s_cpu = cpu;
    // Both the boundary and the frame counters are remembered: the first indexes the recorded
    // rows, the others are put back on every load.
    s_snap_boundary = s_boundary;
    s_snap_csv = interrupts_get_cycles_since_vblank();
    s_snap_host_frame = s_frame_count;
    s_phase = 3;
    std::fprintf(stderr, "quillomar: selfcheck win#%u snap boundary=%u pc=0x%08x bytes=%zu span=%u csv=%u host_f=%llu%s\n",
                 s_window_no, s_boundary, pick, s_blob_len, s_span, s_snap_csv, (unsigned long long)s_snap_host_frame,
                 pick != hint ? " (picked)" : "");
}

// Reloads the snapshot, restores the counters kept beside it and starts the next pass. Any failure
// before the restore is complete aborts the window instead.
void sc_do_load(CPUState* cpu, const char* via) {
    if (!cpu) {
        sc_abort("load with null cpu");
        return;
    }
    if (!s_blob) {
        sc_abort("no snap blob");
        return;
    }
    s_load_after_present = false;
    u64 kb[8] = {};
    psx_kernel_bless_stats(kb);
    u64 irqctx = 0;
    psx_irq_context_ring(nullptr, &irqctx);
    // Logged before the load, because afterwards the state left behind by the previous pass can no
    // longer be seen.
    std::fprintf(stderr,
                 "quillomar: selfcheck win#%u load ambient pre pass=%d via=%s dirty_resume=%08x irq_resume=%08x "
                 "irq_chk_pc=%08x irq_chk_cyc=%llu tot_chk=%llu fast_m=%u code_gen=%u stores=%llu irqctx=%llu "
                 "ls_sup=%d ls_mode=%d idle_skip=%d ovl=%d txt_div=%u kb_clean=%llu kb_mism=%llu\n",
                 s_window_no, s_warming ? 0 : (int)s_pass + 1, via, g_dirty_safe_resume_pc,
                 psx_irq_resume_context_snapshot_pc(), psx_last_irq_check_pc(),
                 (unsigned long long)psx_last_irq_check_cycle(), (unsigned long long)psx_interrupt_total_checks(),
                 psx_interrupt_fast_maintenance(), g_dirty_ram_code_gen, (unsigned long long)g_guest_store_count,
                 (unsigned long long)irqctx, g_ls_suppress_record, g_ls_mode, g_idle_skip_enabled,
                 overlay_loader_registered_count(), dirty_ram_text_diverged_pages(), (unsigned long long)kb[1],
                 (unsigned long long)kb[2]);
    if (!boot_state_load_buffer(s_blob, s_blob_len, s_bios_checksum, s_entry_pc, cpu)) {
        sc_abort("snap load failed");
        return;
    }
    psx_cycles_resync_after_restore(cpu);
    interrupts_resync_after_restore();
    // Set after the resync calls so that the value noted at the snapshot is the one the replay
    // starts with.
    interrupts_set_cycles_since_vblank(s_snap_csv);
    s_frame_count = s_snap_host_frame;
    overlay_loader_clear_lazy_miss();
    spu_cd_audio_reset();
    psx_frontend_on_rb_snap_loaded();
    gpu_vblank_release_present_flush_guard();
    gpu_vblank_clear_deferred_present();
    // Every pass compares from row 0 again.
    s_replay_idx = 0;
    s_cpu = cpu;
    if (s_warming) {
        s_phase = 5;
        std::fprintf(stderr, "quillomar: selfcheck win#%u ambient-prime begin pc=0x%08x span=%u via=%s\n", s_window_no,
                     cpu->pc, s_span, via);
    } else {
        // s_pass is still 0 only at the first counted load of a window, so the counters are
        // cleared there and then add up over all three passes.
        if (s_pass == 0) {
            s_drift = s_drift_first_idx = s_cold_mismatches = s_cold_first_idx = s_mismatches = s_first_bad_idx = 0;
            s_drift_parts[0] = '\0';
            s_post_load_r1_valid = false;
        }
        ++s_pass;
        s_phase = 5;
        SelfCheckRow row{};
        capture_row(row);
        const u64 cyc = psx_cycle_count;
        // The state right after the first counted load is the yardstick for later loads. A
        // mismatch already present here comes from the reload, not from the frames replayed after
        // it.
        if (s_pass == 1) {
            s_post_load_r1 = row;
            s_post_load_r1_valid = true;
            std::memcpy(s_post_load_r1_gpr, cpu->gpr, 32 * 4);
            s_post_load_r1_gpr[32] = cpu->pc;
            s_post_load_r1_cyc = cyc;
            s_post_load_r1_host_frame = s_frame_count;
            std::fprintf(stderr,
                         "quillomar: selfcheck win#%u replay#1 begin pc=0x%08x span=%u post_load core=%08x ram=%08x "
                         "cpu=%08x clk=%08x cyc=%llu host_f=%llu ovl=%d freeze=%d\n",
                         s_window_no, cpu->pc, s_span, row.core, row.ram, row.cpu, row.clk, (unsigned long long)cyc,
                         (unsigned long long)s_frame_count, overlay_loader_registered_count(),
                         overlay_loader_load_frozen());
        } else if (s_post_load_r1_valid) {
            char parts[128];
            const int n = sc_diff_parts(s_post_load_r1, row, parts, sizeof parts);
            std::fprintf(stderr,
                         "quillomar: selfcheck win#%u replay#%d begin pc=0x%08x span=%u post_load %s parts=%s "
                         "core=%08x/%08x ram=%08x/%08x cpu=%08x/%08x clk=%08x/%08x cyc=%llu/%llu host_f=%llu/%llu "
                         "ovl=%d freeze=%d\n",
                         s_window_no, (int)s_pass, cpu->pc, s_span, n ? "MISMATCH" : "MATCH", n ? parts : "-",
                         s_post_load_r1.core, row.core, s_post_load_r1.ram, row.ram, s_post_load_r1.cpu, row.cpu,
                         s_post_load_r1.clk, row.clk, (unsigned long long)s_post_load_r1_cyc, (unsigned long long)cyc,
                         (unsigned long long)s_post_load_r1_host_frame, (unsigned long long)s_frame_count,
                         overlay_loader_registered_count(), overlay_loader_load_frozen());
            char label[48];
            // Registers are compared in full as well, so a difference is still reported when the
            // digests agree.
            bool gpr_differ = std::memcmp(s_post_load_r1_gpr, cpu->gpr, 32 * 4) != 0;
            if (n) {
                std::snprintf(label, sizeof label, "win#%u post_load", s_window_no);
                sc_dump_gpr_diff(s_post_load_r1_gpr, cpu, label);
            } else if (gpr_differ) {
                std::snprintf(label, sizeof label, "win#%u post_load_gpr", s_window_no);
                sc_dump_gpr_diff(s_post_load_r1_gpr, cpu, label);
            }
            if (s_post_load_r1_gpr[32] != cpu->pc)
                std::fprintf(stderr, "quillomar: selfcheck win#%u post_load PC 0x%08x vs 0x%08x\n", s_window_no,
                             cpu->pc, s_post_load_r1_gpr[32]);
        }
    }
    std::fflush(stderr);
    // Comes last: phase, counters and log output must be complete before control goes to the
    // scheduler at the restored pc.
    psx_scheduler_resume_at(cpu->pc);
}

u32 xorshift(u32 x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Zero would map to itself under the shifts, so it is replaced by a fixed non-zero value.
    return x ? x : 0xA5A5A5A5u;
}

}  // namespace

// Reads the settings once and moves the phase from off to waiting. Nothing is enabled if the
// variable is unset, empty or starts with '0', or if the HLE scheduler is off.
void psx_selfcheck_init(CPUState* cpu, u32 bios_checksum, u32 entry_pc) {
    const char* on = std::getenv("PSX_RB_SELFCHECK");
    if (!on || !on[0] || on[0] == '0') return;
    if (!psx_hle_scheduler_enabled()) {
        std::fprintf(stderr, "quillomar: selfcheck disabled \u2014 requires the HLE scheduler (rewind longjmp)\n");
        return;
    }
    s_cpu = cpu;
    s_bios_checksum = bios_checksum;
    s_entry_pc = entry_pc;
    u32 v = env_u32("PSX_RB_SELFCHECK_INTERVAL", 600);
    // Keeps the interval between 120 and 1000000: 50 becomes 120, while 600 is left as it is.
    s_interval = v < 121 ? 120 : (v > 1000000 ? 1000000 : v);
    v = env_u32("PSX_RB_SELFCHECK_SPAN", 32);
    // The upper limit is the size of the row arrays, which are indexed by frame without further
    // checks.
    s_span = v < 5 ? 4 : (v > kMaxSpan ? kMaxSpan : v);
    s_fault = env_on("PSX_RB_SELFCHECK_FAULT") ? 1 : 0;
    v = env_u32("PSX_RB_SELFCHECK_PRIME", 1);
    // Zero is allowed and means that no warm-up passes are run.
    s_prime = v > 4 ? 4 : v;
    s_mash = env_on("PSX_RB_SELFCHECK_MASH") ? 1 : 0;
    v = env_u32("PSX_RB_SELFCHECK_MASH_RATE", 75);
    s_mash_rate = v == 0 ? 1 : (v > 100 ? 100 : v);
    v = env_u32("PSX_RB_SELFCHECK_MASH_SEED", 12648430u);
    // An explicit seed of 0 becomes 1, so the generator does not start from zero.
    s_mash_rng = v == 0 ? 1 : v;
    s_mash_word = 0xFFFF;
    s_mash_hold_left = 0;
    s_mash_latched_boundary = -1;
    s_mash_edges = 0;
    const bool idle_skip = psx_idle_skip_is_enabled() != 0;  // asked before the check counts as on
    s_phase = 1;
    s_next_window = 900;
    if (idle_skip) {
        g_idle_skip_enabled = 0;
        std::fprintf(stderr, "quillomar: selfcheck \u2014 idle_skip forced off\n");
    }
    std::fprintf(stderr, "quillomar: selfcheck enabled interval=%u span=%u fault=%d prime=%u mash=%d rate=%u seed=%u\n",
                 s_interval, s_span, s_fault, s_prime, s_mash, s_mash_rate, s_mash_rng);
    std::fflush(stderr);
}

extern "C" int psx_selfcheck_enabled(void) { return s_phase != 0 ? 1 : 0; }
// Covers phases 3 to 5, from the snapshot to the end of the last replay; replay input below starts
// only at phase 4, once recording is over.
bool psx_selfcheck_input_locked() { return s_phase >= 3 && s_phase <= 5; }
bool psx_selfcheck_resim_active() { return s_phase >= 3 && s_phase <= 5; }
bool psx_selfcheck_replay_input() { return s_phase == 4 || s_phase == 5; }
bool psx_selfcheck_defer_present() { return s_phase >= 2 && s_phase <= 5; }

void psx_selfcheck_note_pad(int port, std::uint16_t buttons, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx,
                            std::uint8_t ry, int type) {
    // Phase 2 is accepted as well as 3 because the snapshot may fall in the middle of a frame:
    // pads noted earlier in that frame still belong to the first recorded row. A later note for
    // the same port replaces the earlier one.
    if (port < 0 || port > 7 || (s_phase != 2 && s_phase != 3)) return;
    PsxNetPad& p = s_staged[port];
    p.buttons = buttons;
    p.analog[0] = lx;
    p.analog[1] = ly;
    p.analog[2] = rx;
    p.analog[3] = ry;
    p.type = (std::uint8_t)type;
    p.valid = 1;
}

// Returns 1 when generated buttons should replace the real ones. It answers 0 in phases 4 and 5,
// so the generator stands still while recorded pads are replayed.
int psx_selfcheck_mash_override(std::uint16_t* word) {
    if (!s_mash || s_phase < 1 || s_phase > 3) return 0;
    // The word changes at most once per boundary, so repeated calls within one frame get the same
    // buttons and do not advance the generator.
    if ((long long)s_boundary != s_mash_latched_boundary) {
        s_mash_latched_boundary = s_boundary;
        const u16 before = s_mash_word;
        if (s_mash_hold_left > 0) {
            --s_mash_hold_left;
        } else {
            u32 r = xorshift(s_mash_rng);
            // With a rate of 75, remainders 0 to 74 press something and 75 to 99 release
            // everything.
            if (r % 100 < s_mash_rate) {
                u32 k = xorshift(r);
                const u32 extra = k % 3;
                u32 d = xorshift(k);
                u16 set = sc_mash_bits[d % 12];
                // Up to two more draws are added. A repeated draw sets the same bit again, so one
                // to three different buttons result.
                for (u32 n = 0; n < extra; ++n) {
                    d = xorshift(d);
                    set |= sc_mash_bits[d % 12];
                }
                d = xorshift(d);
                if (d % 100 < 8) set |= 0x0008;
                s_mash_word = (u16)~set;
                d = xorshift(d);
                s_mash_rng = d;
                // A press is held for 1 to 3 further boundaries, so it lasts 2 to 4 in all when
                // asked for on each one. The release below lasts 1 to 3.
                s_mash_hold_left = d % 3 + 1;
            } else {
                s_mash_word = 0xFFFF;
                const u32 d = xorshift(r);
                s_mash_rng = d;
                s_mash_hold_left = d % 3;
            }
        }
        if (s_mash_word != before) ++s_mash_edges;
    }
    if (word) *word = s_mash_word;
    return 1;
}

// Must be called once per finished frame, since the row index and all deadlines count these calls.
void psx_selfcheck_finish_frame(int start_blocked) {
    if (s_phase == 0) return;
    // Netplay switches the check off completely; only a new psx_selfcheck_init turns it on again.
    if (psx_netplay_active()) {
        std::fprintf(stderr, "quillomar: selfcheck off (netplay active)\n");
        drop_blob();
        overlay_loader_set_load_freeze(0);
        s_load_after_present = false;
        s_warming = false;
        s_phase = 0;
        return;
    }
    if (s_phase == 5) psx_scheduler_top_level_resume_clear();
    ++s_boundary;
    switch (s_phase) {
    case 1:
        // A window opens only when nothing blocks it, its start is due, the game is running, the
        // display is not in 24-bit mode and no savestate is pending. Otherwise the test is
        // repeated on the next frame.
        if (start_blocked == 0 && s_boundary >= s_next_window && fntrace_is_game_started() &&
            !gpu_display_is_depth24() && !savestate_pending()) {
            ++s_window_no;
            clear_staged();
            // The freeze covers snapshot, recording and all replays, so every way out of a window
            // has to lift it.
            overlay_loader_set_load_freeze(1);
            s_phase = 2;
            s_arm_deadline = s_boundary + 10;
        }
        break;
    case 2:
        // Pads noted in a frame that ended without a snapshot must not leak into the first
        // recorded row.
        clear_staged();
        if (s_boundary > s_arm_deadline) sc_abort("no BB-edge save opportunity");
        break;
    case 3: {
        if (savestate_pending()) {
            sc_abort("user savestate during record");
            break;
        }
        // After a snapshot at boundary 1000, the first finished frame is 1001 and gives index 0.
        // With a span of 32, index 31 is filled at 1032, where the difference reaches the span and
        // replaying is armed.
        const u32 idx = s_boundary - s_snap_boundary - 1;
        if (idx < s_span) {
            std::memcpy(s_rec[idx].pads, s_staged, sizeof s_staged);
            capture_row(s_rec[idx]);
        }
        clear_staged();
        if (s_boundary - s_snap_boundary >= s_span) {
            s_pass = 0;
            s_prime_left = s_prime;
            s_warming = s_prime > 0;
            rearm();
        }
        break;
    }
    case 4:
        if (s_boundary > s_arm_deadline) sc_abort("no BB-edge load opportunity");
        break;
    case 5: replay_step(); break;
    default: break;
    }
}

// Returns 1 when it acted on a phase, even if no snapshot address was found or the step was
// aborted, and 0 when there was nothing to do.
extern "C" int psx_selfcheck_poll(CPUState* cpu, u32 hint) {
    if (!cpu) return 0;
    if (s_phase == 2 && !psx_netplay_active()) {
        take_snapshot(cpu, hint);
        return 1;
    }
    if (s_phase == 4 && !s_load_after_present) {
        sc_do_load(cpu, "poll");
        return 1;
    }
    return 0;
}

// Carries out the load requested by rearm, using the cpu remembered at the snapshot or the last
// load. It does nothing in other phases or during netplay.
void psx_selfcheck_flush_load() {
    if (s_phase == 4 && s_load_after_present && !psx_netplay_active()) sc_do_load(s_cpu, "present");
}

void psx_selfcheck_get_stats(SelfCheckStats* out) {
    if (!out) return;
    *out = SelfCheckStats{s_phase,       s_interval,      s_span,          s_prime,     s_fault,
                          s_mash,        s_window_no,     s_windows_pass,  s_windows_fail, s_drift,
                          s_cold_mismatches, s_mismatches, s_boundary,     s_next_window};
}

// Returns the machine to off and clears its counters. The settings read from the environment stay
// as they were until psx_selfcheck_init runs again.
void psx_selfcheck_test_reset() {
    drop_blob();
    s_phase = 0;
    s_boundary = 0;
    s_next_window = 900;
    s_window_no = s_windows_pass = s_windows_fail = 0;
    s_drift = s_cold_mismatches = s_mismatches = 0;
    s_load_after_present = s_warming = false;
    s_pass = s_prime_left = s_replay_idx = 0;
    clear_staged();
}
