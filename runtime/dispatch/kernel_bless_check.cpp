// The kernel bless check the dispatcher makes before running a translated
// kernel function: verified once against the BIOS ROM, then blessed until a
// write into its code. (Kept apart from the bless bookkeeping so that a
// dispatcher test can stand in for it alone.)
#include <cstdio>
#include <cstdlib>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/services/interp_services.h"
#include "runtime/dispatch/kernel_bless_state.h"
#include "runtime/memory/memory.h"

using namespace psx_kbless;

namespace {
bool env_off(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '0';
}

// Direct index of the kernel bodies by word address inside the kernel window:
// the number + 1 of the first body starting there, 0 where none does. It
// stands for the table and window it was built from, and only for a table
// whose starts ascend and a window of at most 64 KB (it then answers as the
// search does); otherwise the check searches.
constexpr u32 kIndexSpan = 0x10000u;
u16 s_body_index[kIndexSpan / 4];
const u32 (*s_index_bodies)[3] = nullptr;
u32 s_index_n = 0, s_index_lo = 0, s_index_span = 0;
bool s_index_ok = false;

[[gnu::noinline, gnu::cold]] void build_body_index(const u32 (*bodies)[3], u32 n) {
    s_index_bodies = bodies;
    s_index_n = n;
    s_index_lo = s_kb_lo;
    s_index_span = s_kb_span;
    s_index_ok = s_kb_span <= kIndexSpan;
    for (u32 i = 1; s_index_ok && i < n; ++i) s_index_ok = bodies[i - 1][0] <= bodies[i][0];
    if (!s_index_ok) return;
    for (u16& e : s_body_index) e = 0;
    for (u32 i = n; i-- > 0;) {
        const u32 a = bodies[i][0];
        if ((a & 3u) == 0 && a - s_kb_lo < s_kb_span) s_body_index[(a - s_kb_lo) >> 2] = (u16)(i + 1);
    }
}

// The body starting at addr (inside the window): its number, or n for none.
inline u32 find_body(const u32 (*bodies)[3], u32 n, u32 addr) {
    if (bodies != s_index_bodies || n != s_index_n || s_kb_lo != s_index_lo || s_kb_span != s_index_span)
        build_body_index(bodies, n);
    if (s_index_ok && (addr & 3u) == 0) {
        const u32 k = s_body_index[(addr - s_kb_lo) >> 2];
        return k != 0 ? k - 1 : n;
    }
    u32 lo = 0, hi = n;
    while (lo < hi) {
        u32 mid = (lo + hi) / 2;
        if (bodies[mid][0] < addr)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < n && bodies[lo][0] == addr ? lo : n;
}
}  // namespace

extern "C" {

int psx_kernel_bless_dispatchable(u32 addr) {
    if (kbless_enabled < 0) {
        kbless_enabled = (!env_off("PSX_KERNEL_BLESS") && psx_bios_kernel_body_count <= 4096) ? 1 : 0;
        s_kb_lo = psx_bios_image.kbless_ram_lo;
        s_kb_span = psx_bios_image.kbless_ram_hi - psx_bios_image.kbless_ram_lo;
        s_kb_rom_off = psx_bios_image.kbless_rom_off;
        s_kb_pr = env_off("PSX_KERNEL_PATCH_RANGES") ? nullptr : psx_bios_kernel_patch_ranges;
        s_kb_pr_n = s_kb_pr ? psx_bios_kernel_patch_range_count : 0;
        if (psx_bios_image.kbless_ram_lo == psx_bios_image.kbless_ram_hi) {
            kbless_enabled = 0;
            return 0;
        }
        if ((u64)s_kb_rom_off + s_kb_span > 0x80000u) {
            std::fprintf(stderr, "FATAL: psx_bios_image kbless window [0x%X,+0x%X) exceeds the %u-byte ROM\n",
                         s_kb_rom_off, s_kb_span, 524288u);
            std::exit(1);
        }
    }
    if (kbless_enabled != 1) return 0;
    if (addr - s_kb_lo >= s_kb_span) return 0;
    const u32(*bodies)[3] = psx_bios_kernel_bodies;
    u32 n = psx_bios_kernel_body_count;
    if (!bodies || n == 0 || n > 4096) return 0;
    const u32 lo = find_body(bodies, n, addr);
    if (lo >= n) return 0;
    u8& st = kbless_state[lo];
    if (st == 2) return 0;
    if (st == 0) {
        ++kbless_verifies;
        const u8* rom = memory_get_bios_rom_ptr();
        u32 first = bodies[lo][1], end = bodies[lo][2];
        bool bad = !rom || first < s_kb_lo || end > s_kb_lo + s_kb_span || end > g_psx_ram_size ||
                   psx_kernel_patch_cmp(s_kb_pr, s_kb_pr_n, g_psx_ram, rom, s_kb_lo, s_kb_rom_off, first, end,
                                        &kbless_patch_skips);
        if (bad) {
            st = 2;
            ++kbless_mismatches;
            return 0;
        }
        st = 1;
    }
    ++kbless_native_hits;
    return 1;
}

}  // extern "C"
