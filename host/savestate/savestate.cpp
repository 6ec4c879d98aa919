// The savestate container: a 36-byte header and framed sections, written to a
// file (through a temporary file renamed over the old one), a compressed
// buffer or a raw buffer, and read back in two passes: every section is
// checked (framing, lengths, inflated sizes and each device's own payload
// checks) before anything is applied, and a commit that still fails puts the
// machine back from a rescue snapshot.
#include "host/savestate/savestate.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_snapshot.h"
#include "gpu/vram_dirty.h"
#include "host/startup/user_file.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mod_arenas.h"
#include "runtime/services/time_services.h"
#include "host/savestate/codegen_hash_value.h"

// Set by a load that carried the CPU timing section; the cycle resync after
// the load keeps the restored timing while it is set, then clears it.
int g_boot_state_cpu_timing_restored = 0;

u32 boot_state_codegen_hash() { return ZENDREL_CODEGEN_HASH; }

namespace {

constexpr u32 kHeaderBytes = 36;
constexpr u32 kSectionHeaderBytes = 16;
constexpr u32 kCpuBytes = 524;
constexpr u32 kVramBytes = 1024 * 512 * 2;
constexpr u32 kCpuTimingBytes = 48;
constexpr u32 kTimersBytes = 48;

u64 s_fail_write_after = 0;  // failure injection of the stream sink (0: off)
double s_perf_ms_per_tick = 0.0;

void put32(u8* p, u32 v) {
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
    p[2] = (u8)(v >> 16);
    p[3] = (u8)(v >> 24);
}
void put64(u8* p, u64 v) {
    put32(p, (u32)v);
    put32(p + 4, (u32)(v >> 32));
}
u32 get32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
u64 get64(const u8* p) { return (u64)get32(p) | (u64)get32(p + 4) << 32; }
u16 get16(const u8* p) { return (u16)(p[0] | p[1] << 8); }

bool sink_write(BootStateSink* s, const void* bytes, u64 n) {
    if (n == 0) return true;
    if (s->file) {
        if (s_fail_write_after && s->used + n > s_fail_write_after) {
            const u64 part = s_fail_write_after > s->used ? s_fail_write_after - s->used : 0;
            if (part) std::fwrite(bytes, 1, (size_t)part, s->file);
            s->used += part;
            return false;
        }
        if (std::fwrite(bytes, 1, (size_t)n, s->file) != n) return false;
        s->used += n;
        return true;
    }
    if (s->used + n < s->used) return false;
    if (s->used + n > s->capacity) {
        u64 cap = s->capacity ? s->capacity : 0x40000u;
        while (cap < s->used + n) {
            if (cap > (~(u64)0) / 2) return false;
            cap *= 2;
        }
        if (cap > (u64)SIZE_MAX) return false;
        u8* grown = static_cast<u8*>(std::realloc(s->data, (size_t)cap));
        if (!grown) return false;
        s->data = grown;
        s->capacity = cap;
    }
    std::memcpy(s->data + s->used, bytes, (size_t)n);
    s->used += n;
    return true;
}

bool write_section_raw(BootStateSink* s, u32 tag, const void* payload, u64 len) {
    u8 h[kSectionHeaderBytes];
    put32(h, tag);
    put32(h + 4, 0);
    put64(h + 8, len);
    return sink_write(s, h, sizeof h) && sink_write(s, payload, len);
}

// Compressed (zlib level 1, the length first) when the sink allows it and the
// payload is long enough; raw when it is short or compression fails.
bool write_section(BootStateSink* s, u32 tag, const void* payload, u64 len) {
    if (!s->raw && len >= 256 && len <= 0xFFFFFFFFu) {
        const uLong bound = compressBound((uLong)len);
        u8* z = static_cast<u8*>(std::malloc((size_t)bound + 4));
        if (z) {
            uLongf zlen = bound;
            if (compress2(z + 4, &zlen, static_cast<const Bytef*>(payload), (uLong)len, 1) == Z_OK) {
                put32(z, (u32)len);
                u8 h[kSectionHeaderBytes];
                put32(h, tag);
                put32(h + 4, 1);
                put64(h + 8, (u64)zlen + 4);
                const bool ok = sink_write(s, h, sizeof h) && sink_write(s, z, (u64)zlen + 4);
                std::free(z);
                return ok;
            }
            std::free(z);
        }
    }
    return write_section_raw(s, tag, payload, len);
}

// A device payload: its size, a buffer of at least one byte, its bytes.
template <class Bytes, class Write>
bool write_device_section(BootStateSink* s, u32 tag, Bytes bytes, Write write) {
    const u64 n = (u64)bytes();
    u8* buf = static_cast<u8*>(std::malloc(n ? (size_t)n : 1));
    if (!buf) return false;
    write(buf);
    const bool ok = write_section(s, tag, buf, n);
    std::free(buf);
    return ok;
}

// Leading bits of LZCS equal to its sign bit (32 for 0 and all ones).
u32 lzcr_of(u32 lzcs) {
    const u32 v = (lzcs & 0x80000000u) ? ~lzcs : lzcs;
    return v == 0 ? 32u : (u32)__builtin_clz(v);
}

void pack_timers(u8 out[kTimersBytes]) {
    u16 values[3], targets[3];
    u32 modes[3], toggles[3], fractions[3];
    timers_get_snapshot(values, modes, targets, toggles, fractions);
    u8* p = out;
    for (u16 v : values) p[0] = (u8)v, p[1] = (u8)(v >> 8), p += 2;
    for (u32 v : modes) put32(p, v), p += 4;
    for (u16 v : targets) p[0] = (u8)v, p[1] = (u8)(v >> 8), p += 2;
    for (u32 v : toggles) put32(p, v), p += 4;
    for (u32 v : fractions) put32(p, v), p += 4;
}

struct TimersRecord {
    u16 values[3], targets[3];
    u32 modes[3], toggles[3], fractions[3];
};
TimersRecord unpack_timers(const u8* p) {
    TimersRecord t;
    for (u16& v : t.values) v = get16(p), p += 2;
    for (u32& v : t.modes) v = get32(p), p += 4;
    for (u16& v : t.targets) v = get16(p), p += 2;
    for (u32& v : t.toggles) v = get32(p), p += 4;
    for (u32& v : t.fractions) v = get32(p), p += 4;
    return t;
}

// CPU timing: ready cycles as deltas from the cycle count, then the stall
// counters and the load-delay state.
void pack_cpu_timing(const CPUState* cpu, u8 out[kCpuTimingBytes]) {
    const u64 now = psx_cycle_count;
    put32(out, cpu->gte_ready > now ? (u32)std::min<u64>(cpu->gte_ready - now, 0xFFFFFFFFu) : 0);
    put32(out + 4, cpu->muldiv_ready > now ? (u32)std::min<u64>(cpu->muldiv_ready - now, 0xFFFFFFFFu) : 0);
    std::memcpy(out + 8, cpu->stall, 32);
    out[40] = cpu->stall_cur;
    out[41] = cpu->load_prev;
    out[42] = cpu->load_pending;
    out[43] = cpu->stall[32];
    put32(out + 44, cpu->load_latency);
}

bool cpu_timing_ok(const u8* p) {
    // Register numbers index the stall counters (32 is the sink). The shadow
    // that pays the next issue cycle is always a register (0..31): the step ORs
    // register numbers into it, so 32 would reach counters past the array.
    return p[40] <= 31 && p[41] <= 32 && p[42] <= 32;
}

// The guest clock of a state: about three months of guest time at most. A run
// never gets there, and a count near the top of the 64-bit range would wrap
// the deadlines (the count plus a delta) so that no device event, VBlank
// included, ever comes.
constexpr u64 kCycleCountLimit = 1ull << 48;

void apply_cpu_timing(CPUState* cpu, const u8* p) {
    cpu->gte_ready = psx_cycle_count + get32(p);
    cpu->muldiv_ready = psx_cycle_count + get32(p + 4);
    std::memcpy(cpu->stall, p + 8, 32);
    cpu->stall_cur = p[40];
    cpu->load_prev = p[41];
    cpu->load_pending = p[42];
    cpu->stall[32] = p[43];
    cpu->load_latency = get32(p + 44);
    g_boot_state_cpu_timing_restored = 1;
}

u32 layout_word_now() {
    return psx_mod_memory_layout_cookie() ^ (psx_ram_8mb_active() ? kBootStateRam8Mark : 0u) ^ kBootStateLayoutBase;
}

// What the player is told of a header the header test refused: the first
// problem in the test's order. A header of another format version, code
// generator or ABI was made by another build of the program.
BootStateRefusal header_refusal(const u8* data, size_t size, u32 want_bios, u32 want_entry) {
    if (!data || size < kHeaderBytes || get32(data) != kBootStateMagic) return BootStateRefusal::damaged;
    if (size > kBootStateMaxBytes) return BootStateRefusal::too_large;
    const u32 layout =
        psx_mod_memory_layout_cookie() ^ (psx_ram_8mb_active() ? kBootStateRam8Mark : 0u) ^ get32(data + 32);
    if (layout == (kBootStateLayoutBase ^ kBootStateRam8Mark)) return BootStateRefusal::other_ram_size;
    if (layout != kBootStateLayoutBase) return BootStateRefusal::other_layout;
    const u32 version = get32(data + 4);
    if (version < 7 || version > 9) return BootStateRefusal::other_build;
    // Other translated code is named before the BIOS: the built-in image is
    // part of that code, and its checksum changes with it.
    if (get32(data + 16) != boot_state_codegen_hash()) return BootStateRefusal::other_code;
    if (get32(data + 8) != want_bios) return BootStateRefusal::other_bios;
    if (get32(data + 12) != want_entry) return BootStateRefusal::other_game;
    if (get32(data + 20) != kBootStateAbiTag || get32(data + 24) != kBootStateCodegenVer)
        return BootStateRefusal::other_build;
    return BootStateRefusal::none;
}

struct Section {
    u32 tag;
    const u8* payload;
    u64 len;
};

double now_ms() {
    if (s_perf_ms_per_tick == 0.0) s_perf_ms_per_tick = 1000.0 / (double)platform_perf_frequency();
    return (double)platform_perf_counter() * s_perf_ms_per_tick;
}

// Pass 1 of a single section's payload: the length rule and the device's own
// checks. Nothing is changed.
bool section_payload_ok(u32 tag, const u8* p, u64 len) {
    switch (tag) {
    case 1: return len == kCpuBytes;
    case 2: return len == memory_get_ram_bytes();
    case 3: return len == 1024;
    case 4:
        if (len == 12) return interrupts_snapshot_validate(get32(p), get32(p + 4), get32(p + 8)) != 0;
        if (len == 8) return interrupts_snapshot_validate(get32(p), get32(p + 4), 0) != 0;
        return false;
    case 5: {
        if (len != kTimersBytes) return false;
        const TimersRecord t = unpack_timers(p);
        return timers_snapshot_validate(t.modes, t.toggles, t.fractions) != 0;
    }
    case 6: return len == 8 && get64(p) < kCycleCountLimit;
    case 7: return len == (u64)gpu_snapshot_bytes() && gpu_snapshot_validate(p, (size_t)len) != 0;
    case 8: return len == kVramBytes;
    case 9: return spu_snapshot_len_ok((size_t)len) && spu_snapshot_validate(p, (size_t)len) != 0;
    case 10: return len == spu_get_ram_bytes();
    case 11: return len == cdrom_snapshot_bytes() && cdrom_snapshot_validate(p, (size_t)len) != 0;
    case 12: return len == dma_snapshot_bytes() && dma_snapshot_validate(p, (u32)len) != 0;
    case 13: return len <= 0xFFFFFFFFu && sio_snapshot_validate(p, (u32)len) != 0;
    case 14: return len % 4 == 0 && len <= 4ull * dirty_ram_get_bitmap_word_count();
    case 15: return len <= 0xFFFFFFFFu && mdec_snapshot_validate(p, (u32)len) != 0;
    case 16: return len == sizeof g_psx_icache_tv;
    case 17: return len <= 0xFFFFFFFFu && psx_mod_memory_snapshot_validate(p, (u32)len) != 0;
    case 18: return len == 4 && p[0] <= 1 && p[1] == 0 && p[2] == 0 && p[3] == 0;
    case 19: return len == sizeof(PsxGuestCycleScaleRecord);
    case 20: return len == kCpuTimingBytes && cpu_timing_ok(p);
    case 21: return len >= 4 && len % 4 == 0 && spu_cd_snapshot_validate(p, (size_t)len) != 0;
    default: return true;  // unknown tags are skipped
    }
}

// The most bytes section `tag` (1..21) can hold on this machine: its exact size,
// or for sections of variable length the largest the device's check accepts.
u64 section_max_bytes(u32 tag) {
    switch (tag) {
    case 1: return kCpuBytes;
    case 2: return memory_get_ram_bytes();
    case 3: return 1024;
    case 4: return 12;
    case 5: return kTimersBytes;
    case 6: return 8;
    case 7: return gpu_snapshot_bytes();
    case 8: return kVramBytes;
    case 9: return 6456 + 4;  // the longest SPU layout, with its trailer
    case 10: return spu_get_ram_bytes();
    case 11: return cdrom_snapshot_bytes();
    case 12: return dma_snapshot_bytes();
    case 13: return sio_snapshot_bytes();
    case 14: return 4ull * dirty_ram_get_bitmap_word_count();
    case 15: return 340 + 2ull * 0x400000u + 0x800000u;  // header, input halfwords, output bytes
    case 16: return sizeof g_psx_icache_tv;
    case 17: return psx_mod_memory_snapshot_bytes();
    case 18: return 4;
    case 19: return sizeof(PsxGuestCycleScaleRecord);
    case 20: return kCpuTimingBytes;
    case 21: return 4 + 4ull * 352800u;  // count word and the full CD audio ring
    default: return 0;
    }
}

struct ApplyTimes {
    double ram = 0, vram = 0, spuram = 0, other = 0;
};

// Pass 2 of one section: the commit. False when a consumer refused it.
bool apply_section(const Section& s, CPUState* cpu, ApplyTimes& t) {
    const double t0 = now_ms();
    bool ok = true;
    const u8* p = s.payload;
    switch (s.tag) {
    case 1:
        std::memcpy(cpu, p, kCpuBytes);
        gte_canonicalize_cpu_state(cpu);
        break;
    case 2:
        std::memcpy(memory_get_ram_ptr(), p, (size_t)s.len);
        psx_kernel_bless_note_range(0, (u32)s.len);
        break;
    case 3:
        if (u8* spad = memory_get_scratchpad_ptr()) std::memcpy(spad, p, 1024);
        break;
    case 4:
        i_stat = get32(p);
        i_mask = get32(p + 4);
        interrupts_set_cycles_since_vblank(s.len == 12 ? get32(p + 8) : 0);
        psx_irq_refresh_cause_ip2();
        break;
    case 5: {
        const TimersRecord r = unpack_timers(p);
        timers_set_snapshot(r.values, r.modes, r.targets, r.toggles, r.fractions);
        break;
    }
    case 6:
        psx_cycle_count = get64(p);
        g_psx_gcs_frac = 0;
        break;
    case 7: ok = gpu_snapshot_read(p, (size_t)s.len) != 0; break;
    case 8: boot_state_restore_vram(p); break;
    case 9: ok = spu_snapshot_read(p, (size_t)s.len) != 0; break;
    case 10: std::memcpy(spu_get_ram_ptr(), p, (size_t)s.len); break;
    case 11: ok = cdrom_snapshot_read(p, (size_t)s.len) != 0; break;
    case 12: ok = dma_snapshot_read(p, (u32)s.len) != 0; break;
    case 13: ok = sio_snapshot_read(p, (u32)s.len) != 0; break;
    case 14: {
        std::vector<u32> words((size_t)(s.len / 4));
        if (!words.empty()) std::memcpy(words.data(), p, (size_t)s.len);
        dirty_ram_set_bitmap_words(words.data(), (u32)words.size());
        break;
    }
    case 15: ok = mdec_snapshot_read(p, (u32)s.len) != 0; break;
    case 16: std::memcpy(g_psx_icache_tv, p, sizeof g_psx_icache_tv); break;
    case 17: ok = psx_mod_memory_snapshot_read(p, (u32)s.len) != 0; break;
    case 18: fntrace_restore_game_started(p[0]); break;
    case 19: {
        PsxGuestCycleScaleRecord r;
        r.fraction = get32(p);
        r.gate_open = get32(p + 4);
        r.ram_gate_open = get32(p + 8);
        psx_guest_cycle_scale_restore(&r);
        break;
    }
    case 20: apply_cpu_timing(cpu, p); break;
    case 21: ok = spu_cd_snapshot_read(p, (size_t)s.len) != 0; break;
    default: break;
    }
    const double dt = now_ms() - t0;
    if (s.tag == 2) t.ram += dt;
    else if (s.tag == 8) t.vram += dt;
    else if (s.tag == 10) t.spuram += dt;
    else t.other += dt;
    return ok;
}

// The whole load; with `rescue` the machine as it was is kept before the
// first commit (and handed to the caller), and put back when a commit fails.
// With `resume`, a state whose program counter cannot be resumed is refused
// before anything is committed.
int load_impl(const u8* data, size_t size, u32 want_bios, u32 want_entry, CPUState* cpu, bool take_rescue,
              u8** rescue_out, size_t* rescue_size_out, BootStateResume* resume = nullptr) {
    if (rescue_out) *rescue_out = nullptr;
    if (rescue_size_out) *rescue_size_out = 0;
    if (!cpu) return 0;
    const double start = now_ms();
    const u32 mod_bytes = psx_mod_memory_snapshot_bytes();
    if (resume) resume->refused = BootStateRefusal::none;
    char reason[256];
    if (!boot_state_check_buffer(data, size, want_bios, want_entry, reason, sizeof reason)) {
        std::fprintf(stderr, "boot_state: reject \u2014 %s\n", reason[0] ? reason : "unknown");
        if (resume) resume->refused = header_refusal(data, size, want_bios, want_entry);
        return 0;
    }
    const u32 version = get32(data + 4);
    const u32 count = get32(data + 28);
    if (count < 1 || count > 256) {
        if (resume) resume->refused = BootStateRefusal::damaged;
        return 0;
    }

    // Pass 1: framing, inflation and every payload's checks. Unknown tags are
    // skipped without inflating them; a known tag seen again replaces the earlier
    // copy (the later one wins), so at most one buffer per known tag is held and
    // each is allocated only after its stored size passed the tag's maximum.
    constexpr u32 kKnownTags = 22;  // 1..21
    int slot_of_tag[kKnownTags];
    u8* owned[kKnownTags] = {};
    for (int& v : slot_of_tag) v = -1;
    std::vector<Section> sections;
    sections.reserve(count);
    auto release = [&] {
        for (u8*& b : owned) {
            std::free(b);
            b = nullptr;
        }
    };
    double inflate_ms = 0;
    u32 seen = 0;
    int tag18 = 0;
    size_t at = kHeaderBytes;
    bool ok = true;
    for (u32 i = 0; i < count && ok; ++i) {
        if (size - at < kSectionHeaderBytes) {
            ok = false;
            break;
        }
        const u32 tag = get32(data + at);
        const u32 enc = get32(data + at + 4);
        const u64 len = get64(data + at + 8);
        at += kSectionHeaderBytes;
        if (len > kBootStateMaxBytes || len > size - at || enc > 1) {
            ok = false;
            break;
        }
        const bool known = tag >= 1 && tag < kKnownTags;
        if (tag < 32) seen |= 1u << tag;
        if (!known) {  // skipped unread
            at += (size_t)len;
            continue;
        }
        const u8* payload = data + at;
        u64 plen = len;
        const u64 max = section_max_bytes(tag);
        u8* out = nullptr;
        if (enc == 1) {
            if (len < 4) {
                ok = false;
                break;
            }
            const u32 want = get32(payload);
            if (want < 1 || want > max) {
                ok = false;
                break;
            }
            out = static_cast<u8*>(std::malloc(want));
            if (!out) {
                ok = false;
                break;
            }
            const double z0 = now_ms();
            uLongf got = want;
            const int zr = uncompress(out, &got, payload + 4, (uLong)(len - 4));
            inflate_ms += now_ms() - z0;
            if (zr != Z_OK || got != want) {
                std::free(out);
                ok = false;
                break;
            }
            payload = out;
            plen = want;
        } else if (len > max) {
            ok = false;
            break;
        }
        at += (size_t)len;
        if (!section_payload_ok(tag, payload, plen) || (tag == 18 && ++tag18 > 1)) {
            if (resume && tag == 6 && plen == 8 && get64(payload) >= kCycleCountLimit)
                resume->refused = BootStateRefusal::clock;
            std::free(out);
            ok = false;
            break;
        }
        std::free(owned[tag]);
        owned[tag] = out;
        // Applied at the later copy's place in the file; the earlier entry is
        // dropped (its buffer is gone).
        if (slot_of_tag[tag] >= 0) sections[(size_t)slot_of_tag[tag]].tag = 0;
        slot_of_tag[tag] = (int)sections.size();
        sections.push_back({tag, payload, plen});
    }
    if (ok) {
        const u32 need = 0xFFFEu;  // tags 1..15
        if ((seen & need) != need) ok = false;
        if (mod_bytes != 0 && !(seen & (1u << 17))) ok = false;
        if (version == 9 && !(seen & (1u << 18))) ok = false;
    }
    if (ok && resume && resume->usable) {
        // The program counter of the CPU section that will be applied (the
        // last copy), right after the 32 general registers.
        const u32 pc = get32(sections[(size_t)slot_of_tag[1]].payload + 32 * 4);
        if (!resume->usable(pc)) {
            resume->refused = BootStateRefusal::resume_pc;
            resume->pc = pc;
            ok = false;
        }
    }
    if (!ok) {
        // A section cut short, not inflating to its length, failing its checks
        // or missing: the file is damaged, unless a named check refused it.
        if (resume && resume->refused == BootStateRefusal::none) resume->refused = BootStateRefusal::damaged;
        release();
        return 0;
    }

    // The machine as it was, for a commit that fails after all.
    u8* rescue = nullptr;
    size_t rescue_size = 0;
    if (take_rescue && !boot_state_save_buffer_raw(cpu, want_bios, want_entry, &rescue, &rescue_size)) {
        std::fprintf(stderr, "savestate: rescue snapshot failed; load refused\n");
        release();
        return 0;
    }

    // Pass 2: commit in file order.
    ApplyTimes times;
    for (const Section& s : sections) {
        if (!apply_section(s, cpu, times)) {
            ok = false;
            break;
        }
    }
    release();
    if (!ok) {
        if (resume) resume->refused = BootStateRefusal::damaged;
        if (rescue) {
            std::fprintf(stderr, "savestate: a section was refused while applying; restoring the state before the load\n");
            boot_state_restore_rescue(rescue, rescue_size, want_bios, want_entry, cpu);
        }
        std::free(rescue);
        return 0;
    }
    overlay_watch_invalidate_after_ram_restore();
    const double total = now_ms() - start;
    std::fprintf(stderr,
                 "savestate: load_timing read=0.0 inflate=%.1f apply_ram=%.1f apply_vram=%.1f apply_spuram=%.1f "
                 "apply_other=%.1f total=%.1f ms (file=%zu)\n",
                 inflate_ms, times.ram, times.vram, times.spuram, times.other, total, size);
    if (rescue_out) {
        *rescue_out = rescue;
        if (rescue_size_out) *rescue_size_out = rescue_size;
    } else {
        std::free(rescue);
    }
    return 1;
}

// The whole file; on failure `refused` (when given) says why.
bool read_whole_file(const char* path, std::vector<u8>& out, bool& reported, BootStateRefusal* refused) {
    reported = false;
    BootStateRefusal unused;
    BootStateRefusal& why = refused ? *refused : unused;
    (void)now_ms();
    // Only a regular file is read: a FIFO or a device in a slot's place would
    // block the load for ever.
    UserFileStatus status = UserFileStatus::missing;
    FILE* f = path ? user_file_open(path, kBootStateMaxBytes, &status, "rb") : nullptr;
    if (!f && status == UserFileStatus::not_regular) {
        std::fprintf(stderr, "boot_state: reject \u2014 %s is not a regular file\n", path);
        reported = true;
        why = BootStateRefusal::not_regular;
        return false;
    }
    if (!f && status == UserFileStatus::too_large) {
        std::fprintf(stderr, "boot_state: reject \u2014 bad size for %s\n", path);
        reported = true;
        why = BootStateRefusal::too_large;
        return false;
    }
    if (!f) {
        std::fprintf(stderr, "boot_state: reject \u2014 missing %s\n", path ? path : "(null)");
        reported = true;
        why = BootStateRefusal::no_file;
        return false;
    }
    long n = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) n = std::ftell(f);
    if (n < (long)kHeaderBytes || (u64)n > kBootStateMaxBytes) {
        std::fprintf(stderr, "boot_state: reject \u2014 bad size %ld for %s\n", n, path);
        std::fclose(f);
        reported = true;
        why = (u64)n > kBootStateMaxBytes && n > 0 ? BootStateRefusal::too_large : BootStateRefusal::damaged;
        return false;
    }
    std::rewind(f);
    try {
        out.resize((size_t)n);
    } catch (...) {
        std::fclose(f);
        return false;
    }
    const size_t got = std::fread(out.data(), 1, (size_t)n, f);
    std::fclose(f);
    if (got != (size_t)n) why = BootStateRefusal::damaged;
    return got == (size_t)n;
}

}  // namespace

void boot_state_test_fail_write_after(u64 bytes) { s_fail_write_after = bytes; }

int boot_state_write_section(BootStateSink* sink, u32 tag, const void* payload, u64 len) {
    return write_section(sink, tag, payload, len) ? 1 : 0;
}

double boot_state_mono_ms() { return now_ms(); }

int boot_state_save_to(BootStateSink* sink, CPUState* cpu, u32 bios_checksum, u32 entry_pc) {
    if (!sink || !cpu) return 0;
    const u32 mod_bytes = psx_mod_memory_snapshot_bytes();
    const u32 scale = psx_guest_cycle_scale_config();
    const u32 count = 19u + (mod_bytes ? 1u : 0u) + (scale != 1 ? 1u : 0u);
    const u32 layout = layout_word_now();

    psx_cyc_batch_flush();
    psx_devices_service_to_now();
    spu_catch_up();

    u8 h[kHeaderBytes];
    put32(h, kBootStateMagic);
    put32(h + 4, kBootStateVersion);
    put32(h + 8, bios_checksum);
    put32(h + 12, entry_pc);
    put32(h + 16, boot_state_codegen_hash());
    put32(h + 20, kBootStateAbiTag);
    put32(h + 24, kBootStateCodegenVer);
    put32(h + 28, count);
    put32(h + 32, layout);
    if (!sink_write(sink, h, sizeof h)) return 0;

    u8 regs[kCpuBytes];
    std::memcpy(regs, cpu, kCpuBytes);
    put32(regs + 268 + 31 * 4, lzcr_of(cpu->gte_data[30]));
    if (!write_section(sink, 1, regs, kCpuBytes)) return 0;
    if (!write_section(sink, 2, memory_get_ram_ptr(), memory_get_ram_bytes())) return 0;
    u8 spad_zero[1024] = {};
    const u8* spad = memory_get_scratchpad_ptr();
    if (!write_section(sink, 3, spad ? spad : spad_zero, 1024)) return 0;
    if (mod_bytes && !write_device_section(sink, 17, psx_mod_memory_snapshot_bytes,
                                           [](u8* b) { psx_mod_memory_snapshot_write(b); }))
        return 0;
    u8 irq[12];
    put32(irq, i_stat);
    put32(irq + 4, i_mask);
    put32(irq + 8, interrupts_get_cycles_since_vblank());
    if (!write_section_raw(sink, 4, irq, sizeof irq)) return 0;
    u8 tim[kTimersBytes];
    pack_timers(tim);
    if (!write_section_raw(sink, 5, tim, sizeof tim)) return 0;
    psx_cyc_batch_flush();
    u8 cyc[8];
    put64(cyc, psx_cycle_count);
    if (!write_section_raw(sink, 6, cyc, sizeof cyc)) return 0;
    if (!write_device_section(sink, 7, gpu_snapshot_bytes, [](u8* b) { gpu_snapshot_write(b); })) return 0;
    if (sink->raw && gpu_vram_dirty_tracking()) {
        sync_vram_mirror_for_save();
        if (!write_section_raw(sink, 8, boot_state_vram_mirror(), kVramBytes)) return 0;
    } else if (!write_vram_section_full(sink)) {
        return 0;
    }
    if (!write_device_section(sink, 9, spu_snapshot_bytes, [](u8* b) { spu_snapshot_write(b); })) return 0;
    if (!write_section(sink, 10, spu_get_ram_ptr(), spu_get_ram_bytes())) return 0;
    if (!write_device_section(sink, 11, cdrom_snapshot_bytes, [](u8* b) { cdrom_snapshot_write(b); })) return 0;
    if (!write_device_section(sink, 12, dma_snapshot_bytes, [](u8* b) { dma_snapshot_write(b); })) return 0;
    if (!write_device_section(sink, 13, sio_snapshot_bytes, [](u8* b) { sio_snapshot_write(b); })) return 0;
    if (!write_device_section(sink, 15, mdec_snapshot_bytes, [](u8* b) { mdec_snapshot_write(b); })) return 0;
    if (!write_section(sink, 16, g_psx_icache_tv, sizeof g_psx_icache_tv)) return 0;
    {
        const u32 words = dirty_ram_get_bitmap_word_count();
        std::vector<u8> bitmap((size_t)words * 4);
        for (u32 i = 0; i < words; ++i) put32(bitmap.data() + 4 * i, dirty_ram_get_bitmap_word(i));
        if (!write_section(sink, 14, bitmap.data(), bitmap.size())) return 0;
    }
    u8 started[4] = {(u8)(fntrace_is_game_started() ? 1 : 0), 0, 0, 0};
    if (!write_section_raw(sink, 18, started, sizeof started)) return 0;
    if (!write_device_section(sink, 21, spu_cd_snapshot_bytes, [](u8* b) { spu_cd_snapshot_write(b); })) return 0;
    u8 timing[kCpuTimingBytes];
    pack_cpu_timing(cpu, timing);
    if (!write_section_raw(sink, 20, timing, sizeof timing)) return 0;
    if (scale != 1) {
        PsxGuestCycleScaleRecord r{};
        psx_guest_cycle_scale_snapshot(&r);
        u8 gcs[12];
        put32(gcs, r.fraction);
        put32(gcs + 4, r.gate_open);
        put32(gcs + 8, r.ram_gate_open);
        if (!write_section_raw(sink, 19, gcs, sizeof gcs)) return 0;
    }
    return 1;
}

int boot_state_save(CPUState* cpu, u32 bios_checksum, u32 entry_pc, const char* path) {
    if (!path || !path[0] || !cpu) return 0;
    // The new state goes to a temporary file beside the old one, flushed and
    // synced, and only then replaces it: a failed save keeps the old state.
    const std::string tmp = platform_atomic_target(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return 0;
    BootStateSink sink{f, nullptr, 0, 0, 0};
    bool ok = boot_state_save_to(&sink, cpu, bios_checksum, entry_pc) != 0;
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return 0;
    }
    return platform_atomic_commit(tmp, path) ? 1 : 0;
}

static int save_buffer(CPUState* cpu, u32 bios, u32 entry, u8** out_data, size_t* out_size, int raw, u64 initial) {
    if (out_data) *out_data = nullptr;
    if (out_size) *out_size = 0;
    if (!out_data || !out_size) return 0;
    BootStateSink sink{nullptr, static_cast<u8*>(std::malloc((size_t)initial)), 0, initial, raw};
    if (!sink.data) return 0;
    if (!boot_state_save_to(&sink, cpu, bios, entry)) {
        std::free(sink.data);
        return 0;
    }
    *out_data = sink.data;
    *out_size = (size_t)sink.used;
    return 1;
}

int boot_state_save_buffer(CPUState* cpu, u32 bios, u32 entry, u8** out_data, size_t* out_size) {
    return save_buffer(cpu, bios, entry, out_data, out_size, 0, 0x200000u);
}

int boot_state_save_buffer_raw(CPUState* cpu, u32 bios, u32 entry, u8** out_data, size_t* out_size) {
    return save_buffer(cpu, bios, entry, out_data, out_size, 1, 0xC00000u);
}

int boot_state_check_buffer(const u8* data, size_t size, u32 want_bios, u32 want_entry, char* reason,
                            size_t reason_size) {
    if (reason && reason_size) reason[0] = '\0';
    size_t used = 0;
    int problems = 0;
    auto note = [&](const char* fmt, auto... args) {
        ++problems;
        if (!reason || reason_size == 0) return;
        char scratch[96];
        std::snprintf(scratch, sizeof scratch, fmt, args...);
        const size_t need = std::strlen(scratch) + (used ? 1 : 0);
        if (used + need >= reason_size) return;
        if (used) reason[used++] = ',';
        std::memcpy(reason + used, scratch, std::strlen(scratch) + 1);
        used += std::strlen(scratch);
    };
    if (!data || size < kHeaderBytes) {
        note("%s", "missing_or_truncated");
        return 0;
    }
    if (size > kBootStateMaxBytes) {
        note("%s", "too_large");
        return 0;
    }
    const u32 magic = get32(data);
    if (magic != kBootStateMagic) note("magic=%08X(want %08X)", magic, kBootStateMagic);
    const u32 layout = psx_mod_memory_layout_cookie() ^ (psx_ram_8mb_active() ? kBootStateRam8Mark : 0u) ^ get32(data + 32);
    if (layout != kBootStateLayoutBase) {
        if (layout == (kBootStateLayoutBase ^ kBootStateRam8Mark)) {
            const bool big = psx_ram_8mb_active() != 0;
            note("main_ram=%uMiB(want %uMiB)", big ? 2u : 8u, big ? 8u : 2u);
        } else {
            note("%s", "enhancement_memory_layout_or_execution_profile");
        }
        return 0;
    }
    const u32 version = get32(data + 4);
    if (version < 7 || version > 9) note("version=%u(want %u..%u)", version, 7u, 9u);
    const u32 bios = get32(data + 8);
    if (bios != want_bios) note("bios=%08X(want %08X)", bios, want_bios);
    const u32 entry = get32(data + 12);
    if (entry != want_entry) note("entry=%08X(want %08X)", entry, want_entry);
    const u32 hash = get32(data + 16);
    if (hash != boot_state_codegen_hash()) note("codegen_hash=%08X(want %08X)", hash, boot_state_codegen_hash());
    const u32 abi = get32(data + 20);
    if (abi != kBootStateAbiTag) note("abi_tag=%d(want %d)", (int)abi, (int)kBootStateAbiTag);
    const u32 ver = get32(data + 24);
    if (ver != kBootStateCodegenVer) note("codegen_ver=%u(want %u)", ver, kBootStateCodegenVer);
    return problems == 0 ? 1 : 0;
}

int boot_state_load_buffer(const u8* data, size_t size, u32 want_bios, u32 want_entry, CPUState* cpu) {
    return load_impl(data, size, want_bios, want_entry, cpu, true, nullptr, nullptr);
}

int boot_state_load_buffer_rescued(const u8* data, size_t size, u32 want_bios, u32 want_entry, CPUState* cpu,
                                   u8** rescue, size_t* rescue_size, BootStateResume* resume) {
    return load_impl(data, size, want_bios, want_entry, cpu, true, rescue, rescue_size, resume);
}

int boot_state_restore_rescue(const u8* data, size_t size, u32 want_bios, u32 want_entry, CPUState* cpu) {
    return load_impl(data, size, want_bios, want_entry, cpu, false, nullptr, nullptr);
}

int boot_state_load(const char* path, u32 want_bios, u32 want_entry, CPUState* cpu) {
    return boot_state_load_rescued(path, want_bios, want_entry, cpu, nullptr, nullptr);
}

int boot_state_load_rescued(const char* path, u32 want_bios, u32 want_entry, CPUState* cpu, u8** rescue,
                            size_t* rescue_size, BootStateResume* resume) {
    if (rescue) *rescue = nullptr;
    if (rescue_size) *rescue_size = 0;
    std::vector<u8> bytes;
    bool reported = false;
    if (resume) resume->refused = BootStateRefusal::none;
    if (!read_whole_file(path, bytes, reported, resume ? &resume->refused : nullptr)) return 0;
    return load_impl(bytes.data(), bytes.size(), want_bios, want_entry, cpu, true, rescue, rescue_size, resume);
}
