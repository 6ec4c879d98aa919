// Kernel bless: a translated BIOS kernel function runs natively only while its
// bytes in kernel RAM equal the BIOS ROM's copy (outside the ranges that the
// runtime patches itself). Each function is verified once and stays blessed
// until a write into its code.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/kernel_bless_state.h"
#include "runtime/memory/memory.h"

namespace psx_kbless {
// Stays -1 until the first dispatch check reads the window and patch ranges below and settles on 1
// or 0; the write hooks do nothing unless it is 1.
int kbless_enabled = -1;
u32 s_kb_lo = 0, s_kb_span = 0, s_kb_rom_off = 0;
const u32 (*s_kb_pr)[2] = nullptr;
u32 s_kb_pr_n = 0;
// One state per row of psx_bios_kernel_bodies: 0 not compared yet, 1 matched, 2 differed. A 2 is
// refused without another compare until a write or reset returns it to 0.
u8 kbless_state[4096];
u64 kbless_verifies = 0, kbless_native_hits = 0, kbless_mismatches = 0, kbless_invalidations = 0,
    kbless_patch_skips = 0;
}  // namespace psx_kbless

using namespace psx_kbless;

namespace {

u32 body_count() { return psx_bios_kernel_body_count; }

bool usable_table() { return kbless_enabled == 1 && body_count() >= 1 && body_count() <= 4096 && psx_bios_kernel_bodies; }

void invalidate_all_states() {
    u32 n = body_count() < 4096 ? body_count() : 4096;
    for (u32 i = 0; i < n; ++i)
        if (kbless_state[i] != 0) {
            kbless_state[i] = 0;
            ++kbless_invalidations;
        }
}

// a and b are RAM offsets; the ROM side is shifted by ram_lo. The empty case must leave first, or
// b - a would wrap to a huge length.
bool differs(const u8* ram, const u8* rom, u32 ram_lo, u32 rom_off, u32 a, u32 b) {
    if (a >= b) return false;
    return std::memcmp(ram + a, rom + rom_off + (a - ram_lo), b - a) != 0;
}

}  // namespace

extern "C" {

int psx_kernel_patch_ends_at(const u32 (*ranges)[2], u32 count, u32 addr) {
    if (!ranges) return 0;
    for (u32 i = 0; i < count; ++i)
        if (ranges[i][1] == addr) return 1;
    return 0;
}

int psx_kernel_patch_range_ends_at(u32 addr) {
    if (kbless_enabled != 1) return 0;
    return psx_kernel_patch_ends_at(s_kb_pr, s_kb_pr_n, addr);
}

// Compares only the gaps between patch ranges, which must ascend because the walk stops at the
// first one past end. With start 0x100, end 0x200 and a range 0x140 to 0x160, it compares 0x100 to
// 0x140, then 0x160 to 0x200.
int psx_kernel_patch_cmp(const u32 (*ranges)[2], u32 count, const u8* ram, const u8* rom, u32 ram_lo, u32 rom_off,
                         u32 start, u32 end, u64* skip_counter) {
    if (start >= end) return 0;
    u32 pos = start;
    for (u32 i = 0; ranges && i < count && pos < end; ++i) {
        u32 rs = ranges[i][0], re = ranges[i][1];
        if (re <= pos) continue;
        if (rs >= end) break;
        if (differs(ram, rom, ram_lo, rom_off, pos, rs)) return 1;
        if (skip_counter) ++*skip_counter;
        pos = re < end ? re : end;
    }
    return differs(ram, rom, ram_lo, rom_off, pos, end) ? 1 : 0;
}

void psx_kernel_bless_note_range(u32 addr, u32 len) {
    if (kbless_enabled != 1 || len == 0) return;
    u32 end = addr + len;
    // A length that wraps past the top of the address space is clamped, so the overlap test still
    // holds.
    if (end < addr) end = 0xFFFFFFFFu;
    if (end <= s_kb_lo || addr >= s_kb_lo + s_kb_span) return;
    if (!usable_table()) return;
    // Every body loses its state, even those outside the range; the cost is one more compare each.
    invalidate_all_states();
}

void psx_kernel_bless_note_write(u32 addr) {
    // The subtraction is unsigned, so an address below the window wraps high and fails the same
    // test.
    if (kbless_enabled != 1 || addr - s_kb_lo >= s_kb_span || !usable_table()) return;
    const u32(*bodies)[3] = psx_bios_kernel_bodies;
    for (u32 i = 0; i < body_count(); ++i)
        if (addr >= bodies[i][1] && addr < bodies[i][2] && kbless_state[i] != 0) {
            kbless_state[i] = 0;
            ++kbless_invalidations;
        }
}

// record must hold eight values.
void psx_kernel_bless_stats(u64* record) {
    if (!record) return;
    u32 n = body_count() < 4096 ? body_count() : 4096;
    u64 blessed = 0, bad = 0;
    for (u32 i = 0; i < n; ++i) {
        blessed += kbless_state[i] == 1;
        bad += kbless_state[i] == 2;
    }
    record[0] = body_count();
    record[1] = blessed;
    record[2] = bad;
    record[3] = kbless_native_hits;
    record[4] = kbless_verifies;
    record[5] = kbless_invalidations;
    record[6] = s_kb_pr_n;
    record[7] = kbless_patch_skips;
}

// The counters survive; the next check reads the configuration again.
void psx_kernel_bless_reset_for_boot(void) {
    kbless_enabled = -1;
    s_kb_lo = s_kb_span = s_kb_rom_off = 0;
    s_kb_pr = nullptr;
    s_kb_pr_n = 0;
    std::memset(kbless_state, 0, sizeof kbless_state);
}

// Keeps the window and patch ranges, dropping only the verdicts, and does not count them as
// invalidations.
void psx_kernel_bless_resync_after_restore(void) { std::memset(kbless_state, 0, sizeof kbless_state); }

}  // extern "C"
