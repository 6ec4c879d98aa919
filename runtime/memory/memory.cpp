// Guest memory map: storage, address decoding, store hooks and accessors.
#include "runtime/memory/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/cpu/cycles.h"  // g_psx_kit_quiet: stores that can run other code end it
#include "runtime/cpu/icache.h"
#include "runtime/irq/interrupts.h"
#include "runtime/services/memory_services.h"
#include "runtime/gte/pgxp.h"  // pgxp_invalidate_word: a word whose shadow no longer holds
#include "runtime/memory/mmio.h"
#include "runtime/memory/mod_arenas.h"
#include "runtime/services/neighbour_services.h"
#include "trace/config_guest_view.h"
#include "trace/port_fill.h"
#include "runtime/cpu/translated_block.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/interp_services.h"

extern "C" {

alignas(64) u8 g_psx_ram[PSX_RAM_STORAGE + 4];
alignas(64) u8 g_psx_scratchpad[PSX_SCRATCHPAD_SIZE + 4];
u32 g_psx_ram_mask = 0x1FFFFFu;
u32 g_psx_ram_size = 0x200000u;
u32 i_stat = 0;
u32 i_mask = 0;
u32 mem_ctrl[16];
u32 ram_size_reg = 0;
u64 g_kseg2_ignored_reads = 0, g_kseg2_ignored_writes = 0;
u64 g_guest_store_count = 0;
int g_host_store_depth = 0;
PsxD44Record g_d44_ring[32];
u64 g_d44_seq = 0;

}  // extern "C"

namespace {

u8 s_bios_rom[PSX_BIOS_ROM_SIZE + 4];
u32 s_cache_ctrl = 0;
u32 s_no_sr = 0;           // what SR reads as while no context is attached
u32* s_sr_ptr = &s_no_sr;  // never null: the store path reads it unconditionally
u32 s_bios_checksum = 0;
int s_ram_8mb_requested = 0;
int s_ls_op_active = 0;

inline u32 load_le(const u8* p, u32 size) {
    switch (size) {
    case 4: {
        u32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case 2: return (u32)p[0] | ((u32)p[1] << 8);
    default: return p[0];
    }
}

// Little-endian store of the low Size bytes of value.
template <u32 Size>
inline void store_le(u8* p, u32 value) {
    if constexpr (Size == 4) {
        std::memcpy(p, &value, 4);
    } else if constexpr (Size == 2) {
        const u16 h = (u16)value;
        std::memcpy(p, &h, 2);
    } else {
        p[0] = (u8)value;
    }
}

inline u32 all_ones(u32 size) { return size == 4 ? 0xFFFFFFFFu : size == 2 ? 0xFFFFu : 0xFFu; }

u32 mmio_read(u32 p, u32 size) {
    return size == 4 ? mmio_read32(p) : size == 2 ? mmio_read16(p) & 0xFFFFu : mmio_read8(p) & 0xFFu;
}

void mmio_write(u32 p, u32 value, u32 size) {
    if (size == 4)
        mmio_write32(p, value);
    else if (size == 2)
        mmio_write16(p, value & 0xFFFFu);
    else
        mmio_write8(p, value & 0xFFu);
}

// Everything outside RAM, the scratchpad and KSEG2, by physical address (the
// ranges are disjoint; MMIO, the common one, first).
u32 read_other(u32 p, u32 size) {
    if (p - 0x1F801000u < 0x3000u) return mmio_read(p, size);
    if (p < 0x1000000u) {  // 0x800000-0xFFFFFF: the GPU-DMA arena
        u32 o = p - 0x800000u;
        return o + size <= mod_gpu_dma_memory_used ? load_le(mod_gpu_dma_memory + o, size) : 0;
    }
    if (p - 0x1F000000u < 0x800000u) {  // expansion region 1, the mod arena at its start
        u32 o = p - 0x1F000000u;
        if (o < PSX_MOD_MEMORY_SIZE && o + size <= mod_memory_used) return load_le(mod_memory + o, size);
        return all_ones(size);
    }
    if (p - 0x1FC00000u < PSX_BIOS_ROM_SIZE) return load_le(s_bios_rom + (p - 0x1FC00000u), size);
    return 0;
}

// Everything outside RAM, the scratchpad and KSEG2, by physical address (the
// ranges are disjoint; MMIO, the common one, first).
template <u32 Size>
__attribute__((noinline)) void write_other(u32 p, u32 value) {
    if (p - 0x1F801000u < 0x3000u) {
        mmio_write(p, value, Size);
        g_psx_kit_quiet = 0;
        return;
    }
    if (p < 0x1000000u) {
        u32 o = p - 0x800000u;
        if (o + Size <= mod_gpu_dma_memory_used) store_le<Size>(mod_gpu_dma_memory + o, value);
        return;
    }
    if (p - 0x1F000000u < 0x800000u) {
        u32 o = p - 0x1F000000u;
        if (o < PSX_MOD_MEMORY_SIZE && o + Size <= mod_memory_used) store_le<Size>(mod_memory + o, value);
        return;
    }
    // BIOS ROM and everything else: dropped.
}

// The active image is the SCPH-1001 BIOS and the code at the store PC is still
// the relocated copy of its ROM code.
bool scph1001_relocated_store(u32 pc) {
    if (psx_bios_image.crc32 != 0x37157331u) return false;
    u32 ram = pc & 0x1FFFFFFFu, rom;
    if (pc - 0x80050000u < 0x10000u)
        rom = ram - 0x18000u;
    else if (pc == 0x00000F00u || pc == 0x00001CE4u)
        rom = ram + 0xFB00u;
    else
        return false;
    if (ram + 4 > PSX_RAM_STORAGE || rom + 4 > PSX_BIOS_ROM_SIZE) return false;
    return load_le(g_psx_ram + ram, 4) == load_le(s_bios_rom + rom, 4);
}

bool card_evcb_protect_enabled() {
    static const bool on = [] {
        const char* v = std::getenv("PSX_VASK_CARD_EVCB_PROTECT");
        return v && v[0] == '1';
    }();
    return on;
}

// BIOS store guards: true when the 32-bit store must be dropped.
bool bios_store_guard_drops(u32 p, u32 value) {
    if (!fntrace_is_game_started()) return false;
    const u32 pc = g_debug_last_store_pc;
    if (p <= 0xF && pc == 0x00000F00u && scph1001_relocated_store(pc)) return true;
    if (p == 0) {
        switch (pc) {
        case 0x80012434u: case 0x800125ACu: case 0xBFC04E90u:
        case 0xBFC04EF0u: case 0xBFC05164u: case 0xBFC0D634u:
            return true;
        case 0x80056EB4u: case 0x800585E4u: case 0x80058788u: case 0x80059C50u:
            if (scph1001_relocated_store(pc)) return true;
            break;
        default: break;
        }
    }
    if (card_evcb_protect_enabled() && pc == 0x00001CE4u && value == 0x00002000u && p >= 4 && p <= 0x7FFFF7u &&
        scph1001_relocated_store(pc)) {
        u32 next = load_le(g_psx_ram + p + 4, 4);
        if (load_le(g_psx_ram + p, 4) == 0x00004000u && load_le(g_psx_ram + p - 4, 4) == 0xF0000011u &&
            load_le(g_psx_ram + p + 8, 4) == 0x00002000u &&
            (next == 0x4 || next == 0x100 || next == 0x200 || next == 0x2000 || next == 0x8000))
            return true;
    }
    return false;
}

// The watched word's record of a 32-bit store to physical 0x79D44.
__attribute__((noinline, cold)) void note_watched_word(u32 p, u32 value) {
    PsxD44Record& r = g_d44_ring[g_d44_seq % 32];
    PsxDmaRunning dma = psx_dma_running();
    r = {g_d44_seq, value, load_le(g_psx_ram + p, 4), g_debug_last_store_pc, g_dma_exec_depth,
         dma.channel, dma.madr, dma.bcr, psx_host_frame_number()};
    ++g_d44_seq;
}

__attribute__((noinline)) void note_parity_write(u32 p, u32 size) {
    u32 pc = (g_dma_exec_depth > 0 && g_dma_initiator_pc != 0) ? g_dma_initiator_pc : g_debug_last_store_pc;
    parity_trace_note_write(p, size, pc);
}

// A RAM store that the fast test sent here (a hook may be armed): the RAM
// store hooks in their fixed order, each behind the test of its flag or
// address range; the kit's cycle state ended when a hook other than the text
// guard's bookkeeping ran (the others may run other code).
template <u32 Size>
__attribute__((noinline)) void ram_store_slow(u32 p, u32 value) {
    bool others = false;
    if constexpr (Size == 4) {
        // Every guard needs a store into 0x0-0xF or the event-record value.
        if (p <= 0xFu || value == 0x00002000u) {
            others = true;
            if (bios_store_guard_drops(p, value)) {
                g_psx_kit_quiet = 0;
                return;
            }
        }
        if (p == 0x79D44u) {
            others = true;
            note_watched_word(p, value);
        }
    }
    if (g_parity_trace_armed) {
        others = true;
        note_parity_write(p, Size);
    }
    if (g_card_data_writes_armed) {
        others = true;
        card_data_writes_check(p, value, Size);
    }
    if (p <= 0xFFFFu) {
        others = true;
        dirty_ram_mark_kernel_write(p);
    }
    if (text_guard_covers(p)) text_guard_note_write(p, value, Size);
    if (overlay_watch_page_watched(p)) {
        others = true;
        overlay_watch_note_write(p, Size);
    }
    if (g_pgxp_active && (g_dma_exec_depth > 0 || g_host_store_depth > 0)) {
        others = true;
        pgxp_invalidate_word(p);
    }
    store_le<Size>(g_psx_ram + p, value);
    if (others) g_psx_kit_quiet = 0;
}

// Whether the RAM page of p (an offset inside RAM) has any of the store
// path's page bits: the kernel area, the watched word and the text window
// (the hooks' pages), watched pages and pages the interpreter ran code on.
__attribute__((always_inline)) inline bool store_page_marked(u32 p) {
    const u32 pg = p >> 12;
    const u32 pages = overlay_watch_bitmap[pg >> 5] | g_dirty_ram_exec_page_bitmap[pg >> 5] | g_ram_store_hook_pages[pg >> 5];
    return ((pages >> (pg & 31u)) & 1u) != 0;
}

// A RAM store. The common one (nothing armed, outside the kernel area and the
// text window, on a page nobody watches) is the store alone, with no call;
// the test is a superset of the hooks' own (tracking on sends every store to
// the slow path, which tests the transfer and host depths).
// The address tests are page bits alone: the pages of the kernel area, the
// watched word and the text window, watched pages and pages the interpreter
// ran code on (a store next to such code or into a window page's data takes
// the slow path, which tests its address exactly).
template <u32 Size>
__attribute__((always_inline)) inline void ram_store(u32 p, u32 value) {
    bool slow = (g_parity_trace_armed | g_card_data_writes_armed | g_pgxp_active) != 0 || store_page_marked(p);
    if constexpr (Size == 4) slow = slow || value == 0x00002000u;
    if (__builtin_expect(slow, 0)) return ram_store_slow<Size>(p, value);
    store_le<Size>(g_psx_ram + p, value);
}

// A scratchpad store made by a transfer or the host: the word's precise
// geometry no longer holds.
template <u32 Size>
__attribute__((noinline)) void scratchpad_store_invalidating(u32 p, u32 value) {
    pgxp_invalidate_word(p);
    store_le<Size>(g_psx_scratchpad + (p - 0x1F800000u), value);
}

__attribute__((noinline)) u32 raw_read_other(u32 addr, u32 size) {
    if (addr >= 0xC0000000u) {
        if (size == 4 && addr == 0xFFFE0130u) return s_cache_ctrl;
        ++g_kseg2_ignored_reads;
        return 0;
    }
    return read_other(addr & 0x1FFFFFFFu, size);
}

__attribute__((noinline, cold)) u32 ram_read_watched(u32 p, u32 v) {
    debug_server_trace_ram_read_watch(p, v);
    return v;
}

// The raw read: RAM and its mirrors and the scratchpad directly, everything
// else out of line.
template <u32 Size>
__attribute__((always_inline)) inline u32 raw_read_t(u32 addr) {
    const u32 p = addr & 0x1FFFFFFFu;
    if (__builtin_expect(p < 0x800000u && addr < 0xC0000000u, 1)) {
        const u32 r = p & g_psx_ram_mask;
        const u32 v = load_le(g_psx_ram + r, Size);
        if (Size == 4 && __builtin_expect(g_ram_read_watch_active != 0, 0)) return ram_read_watched(r, v);
        return v;
    }
    const u32 o = p - 0x1F800000u;
    if (o < PSX_SCRATCHPAD_SIZE && addr < 0xC0000000u) return load_le(g_psx_scratchpad + o, Size);
    return raw_read_other(addr, Size);
}

u32 raw_read(u32 addr, u32 size) {
    return size == 4 ? raw_read_t<4>(addr) : size == 2 ? raw_read_t<2>(addr) : raw_read_t<1>(addr);
}

// Isolated cache: the store goes to the cache, never to memory.
__attribute__((noinline, cold)) void isolated_cache_store(u32 addr, u32 value, u32 size) {
    if (g_ls_mode == 1) psx_ls_mark_unreplayable();
    psx_icache_isc_store(s_cache_ctrl, addr, value);
    if ((s_cache_ctrl & 0x81u) == 0x80u)
        for (u32 i = 0; i < size; ++i) g_psx_scratchpad[(addr + i) & 0x3FFu] = (u8)(value >> (8 * i));
    g_psx_kit_quiet = 0;
}

__attribute__((noinline)) void kseg2_write(u32 addr, u32 value, u32 size) {
    if (size == 4 && addr == 0xFFFE0130u)
        s_cache_ctrl = value;
    else
        ++g_kseg2_ignored_writes;
    g_psx_kit_quiet = 0;
}

// The raw store: every way out is the RAM store itself or a tail call.
template <u32 Size>
__attribute__((always_inline)) inline void raw_write(u32 addr, u32 value) {
    ++g_guest_store_count;
    if (__builtin_expect((*s_sr_ptr & (1u << 16)) != 0, 0) && g_dma_exec_depth == 0 && g_host_store_depth == 0)
        return isolated_cache_store(addr, value, Size);
    if (__builtin_expect(addr >= 0xC0000000u, 0)) return kseg2_write(addr, value, Size);
    const u32 p = addr & 0x1FFFFFFFu;
    if (__builtin_expect(p < 0x800000u, 1)) return ram_store<Size>(p & g_psx_ram_mask, value);
    const u32 o = p - 0x1F800000u;
    if (o < PSX_SCRATCHPAD_SIZE) {  // the scratchpad directly
        if (__builtin_expect(g_dma_exec_depth > 0 || g_host_store_depth > 0, 0))
            return scratchpad_store_invalidating<Size>(p, value);
        return store_le<Size>(g_psx_scratchpad + o, value);
    }
    write_other<Size>(p, value);
}

// A read while lockstep or data-shard capture is on.
__attribute__((noinline)) u32 hooked_read_slow(u32 addr, u32 size) {
    if (g_ls_mode == 2) return psx_ls_read_hook(addr, size);
    if (size != 1 && g_ds_recording && g_dma_exec_depth == 0 && !psx_get_in_exception()) ds_note_read(addr, size);
    if (g_ls_mode == 1 && !s_ls_op_active && g_ls_suppress_record == 0 && g_dma_exec_depth == 0) {
        s_ls_op_active = 1;
        u32 v = raw_read(addr, size);
        s_ls_op_active = 0;
        if (!psx_get_in_exception()) psx_ls_record_read(addr, size, v);
        return v;
    }
    return raw_read(addr, size);
}

template <u32 Size>
__attribute__((always_inline)) inline u32 hooked_read(u32 addr) {
    // A byte read is noted by lockstep alone; wider ones by data-shard capture too.
    if (__builtin_expect((g_ls_mode | (Size != 1 ? g_ds_recording : 0)) == 0, 1)) return raw_read_t<Size>(addr);
    return hooked_read_slow(addr, Size);
}

// A store while the overlay flush, a render pass, lockstep or data-shard
// capture is on: their hooks in order, then the raw store unless consumed.
template <u32 Size>
__attribute__((noinline)) void hooked_write_slow(u32 addr, u32 value) {
    if (g_overlay_flush_pending_cycles) g_overlay_flush_pending_cycles();
    if (g_psx_render_pass_active) {
        render_pass_store(addr, value, Size);
        g_psx_kit_quiet = 0;
        return;
    }
    if (g_ls_mode == 2) {
        psx_ls_write_hook(addr, Size, value);
        g_psx_kit_quiet = 0;
        return;
    }
    if (Size != 1 && g_ds_recording) {
        if (g_dma_exec_depth > 0)
            ds_note_dma_write();
        else if (!psx_get_in_exception())
            ds_note_store(addr, Size);
    }
    if (g_ls_mode == 1 && !s_ls_op_active && g_ls_suppress_record == 0 && g_dma_exec_depth == 0) {
        if (!psx_get_in_exception()) psx_ls_write_hook(addr, Size, value);
        s_ls_op_active = 1;
        raw_write<Size>(addr, value);
        s_ls_op_active = 0;
    } else {
        raw_write<Size>(addr, value);
    }
    g_psx_kit_quiet = 0;
}

template <u32 Size>
__attribute__((always_inline)) inline void hooked_write(u32 addr, u32 value) {
    const uintptr_t armed = (uintptr_t)g_overlay_flush_pending_cycles |
                            (u32)(g_psx_render_pass_active | g_ls_mode | (Size != 1 ? g_ds_recording : 0));
    if (__builtin_expect(armed != 0, 0)) return hooked_write_slow<Size>(addr, value);
    raw_write<Size>(addr, value);
}

// The whole store: every mode, hook and region tested in its order.
template <u32 Size>
__attribute__((noinline)) void write_general(u32 addr, u32 value) {
    hooked_write<Size>(addr, value);
}

// The accessors' store. With nothing armed (no store mode, no hook flag), the
// cache not isolated and an address below KSEG2, hooked_write is raw_write and
// raw_write's region decode is all that is left, with ram_store's flag test
// already answered: one test of every flag at once, then the region. Anything
// else takes the whole store.
template <u32 Size>
__attribute__((always_inline)) inline void accessor_write(u32 addr, u32 value) {
    const uintptr_t armed = (uintptr_t)g_overlay_flush_pending_cycles |
                            (u32)(g_psx_render_pass_active | g_ls_mode | (Size != 1 ? g_ds_recording : 0) |
                                  g_parity_trace_armed | g_card_data_writes_armed | g_pgxp_active);
    if (__builtin_expect(armed != 0 || addr >= 0xC0000000u || (*s_sr_ptr & (1u << 16)) != 0, 0))
        return write_general<Size>(addr, value);
    ++g_guest_store_count;
    if (__builtin_expect((addr & 0x1F800000u) == 0, 1)) {
        // RAM and its mirrors: the addressable mask lies inside the 8 MB region.
        const u32 p = addr & g_psx_ram_mask;
        bool slow = store_page_marked(p);
        if constexpr (Size == 4) slow = slow || value == 0x00002000u;
        if (__builtin_expect(slow, 0)) return ram_store_slow<Size>(p, value);
        return store_le<Size>(g_psx_ram + p, value);
    }
    const u32 p = addr & 0x1FFFFFFFu, o = p - 0x1F800000u;
    if (o < PSX_SCRATCHPAD_SIZE) {
        if (__builtin_expect(g_dma_exec_depth > 0 || g_host_store_depth > 0, 0))
            return scratchpad_store_invalidating<Size>(p, value);
        return store_le<Size>(g_psx_scratchpad + o, value);
    }
    write_other<Size>(p, value);
}

}  // namespace

extern "C" {

u32 psx_read_word_raw(u32 addr) { return raw_read_t<4>(addr); }
u32 psx_read_half_raw(u32 addr) { return raw_read_t<2>(addr); }
void psx_write_word_raw(u32 addr, u32 value) { raw_write<4>(addr, value); }
void psx_write_half_raw(u32 addr, u32 value) { raw_write<2>(addr, value & 0xFFFFu); }
void psx_write_byte_raw(u32 addr, u32 value) { raw_write<1>(addr, value & 0xFFu); }

u32 psx_read_word(u32 addr) { return hooked_read<4>(addr); }
u32 psx_read_half(u32 addr) { return hooked_read<2>(addr); }
u32 psx_read_byte(u32 addr) { return hooked_read<1>(addr); }
void psx_write_word(u32 addr, u32 value) { accessor_write<4>(addr, value); }
void psx_write_half(u32 addr, u32 value) { accessor_write<2>(addr, value & 0xFFFFu); }
void psx_write_byte(u32 addr, u32 value) { accessor_write<1>(addr, value & 0xFFu); }

int psx_ram_word_store_plain(u32 addr) {
    // The accessor's own first tests: a store mode on, the cache isolated,
    // KSEG2 or anything but RAM.
    const uintptr_t modes =
        (uintptr_t)g_overlay_flush_pending_cycles | (u32)(g_psx_render_pass_active | g_ls_mode | g_ds_recording);
    if (modes != 0 || (*s_sr_ptr & (1u << 16)) != 0 || addr >= 0xC0000000u || (addr & 0x1F800000u) != 0) return 0;
    const u32 p = addr & g_psx_ram_mask;
    // A page with none of the store path's page bits (kernel area, watched
    // word, text window, watched and run pages) meets none of the address
    // tests below: with no hook flag up, the answer is 1 at once.
    if ((g_parity_trace_armed | g_card_data_writes_armed | g_pgxp_active) == 0 && !store_page_marked(p)) return 1;
    return !(p <= 0xFFFFu || p == 0x79D44u || g_parity_trace_armed || g_card_data_writes_armed ||
             text_guard_covers(p) || overlay_watch_page_watched(p) ||
             (g_pgxp_active && (g_dma_exec_depth > 0 || g_host_store_depth > 0)));
}

// The tests of accessor_write (and of the whole path's hooked_write, raw_write
// and ram_store) above, for every store to the page of addr
// (translated_block.h): they must change together.
int psx_ram_page_stores_plain(u32 addr) {
    if (g_overlay_flush_pending_cycles || g_psx_render_pass_active || g_ls_mode || g_ds_recording) return 0;
    if ((*s_sr_ptr & (1u << 16)) || addr >= 0xC0000000u) return 0;
    const u32 p = addr & 0x1FFFFFFFu;
    if (p >= 0x800000u || (g_parity_trace_armed | g_card_data_writes_armed | g_pgxp_active) != 0) return 0;
    return !store_page_marked(p & g_psx_ram_mask);
}

void psx_ram_word_store_run(u32 addr, u32 last, u32 count) {
    g_guest_store_count += count - 1;
    psx_write_word(addr, last);
}

void psx_host_write_word(u32 addr, u32 value) {
    ++g_host_store_depth;
    psx_write_word(addr, value);
    --g_host_store_depth;
}
void psx_host_write_half(u32 addr, u32 value) {
    ++g_host_store_depth;
    psx_write_half(addr, value);
    --g_host_store_depth;
}
void psx_host_write_byte(u32 addr, u32 value) {
    ++g_host_store_depth;
    psx_write_byte(addr, value);
    --g_host_store_depth;
}

u32 psx_guest_read_word(u32 addr) { return psx_read_word(addr); }
u32 psx_guest_read_half(u32 addr) { return psx_read_half(addr); }
u32 psx_guest_read_byte(u32 addr) { return psx_read_byte(addr); }

int psx_peek_word(u32 addr, u32* out) {
    if (addr >= 0xC0000000u || (addr & 3u)) return 0;
    u32 p = addr & 0x1FFFFFFCu;
    const u8* src;
    if (p < 0x800000u)
        src = g_psx_ram + (p & g_psx_ram_mask);
    else if (p - 0x1F800000u <= 0x3FCu)
        src = g_psx_scratchpad + (p - 0x1F800000u);
    else if (p - 0x1FC00000u <= 0x7FFFCu)
        src = s_bios_rom + (p - 0x1FC00000u);
    else
        return 0;
    if (out) *out = load_le(src, 4);
    return 1;
}

void psx_ram_apply_size_request(void) {
    g_psx_ram_size = s_ram_8mb_requested ? 0x800000u : 0x200000u;
    g_psx_ram_mask = g_psx_ram_size - 1;
}

int psx_mod_set_main_ram_8mb(int flag) {
    s_ram_8mb_requested = flag != 0;
    return 1;
}

void psx_ram_reset_size_request(void) { s_ram_8mb_requested = 0; }
int psx_ram_8mb_active(void) { return g_psx_ram_size > 0x200000u; }
u32 memory_get_ram_bytes(void) { return g_psx_ram_size; }
u8* memory_get_ram_ptr(void) { return g_psx_ram; }
u8* memory_get_scratchpad_ptr(void) { return g_psx_scratchpad; }
u8* memory_get_bios_rom_ptr(void) { return s_bios_rom; }
void memory_set_sr_ptr(u32* p) { s_sr_ptr = p ? p : &s_no_sr; }
u32 memory_get_sr(void) { return *s_sr_ptr; }
u32 memory_get_bios_checksum(void) { return s_bios_checksum; }
void memory_clear_low_boot_scratch(void) { std::memset(g_psx_ram, 0, 16); }

void memory_init(const char* bios_path) {
    psx_ram_apply_size_request();
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memset(g_psx_scratchpad, 0, sizeof g_psx_scratchpad);
    std::memset(mem_ctrl, 0, sizeof mem_ctrl);
    ram_size_reg = 0;
    i_stat = 0;
    i_mask = 0;
    dirty_ram_reset_for_memory_init();

    FILE* f = std::fopen(bios_path, "rb");
    if (!f) {
        std::fprintf(stderr, "FATAL: cannot open BIOS file: %s\n", bios_path);
        std::exit(1);
    }
    size_t n = std::fread(s_bios_rom, 1, PSX_BIOS_ROM_SIZE, f);
    std::fclose(f);
    if (n < PSX_BIOS_ROM_SIZE) {
        std::fprintf(stderr, "FATAL: BIOS file %s is %zu bytes (expected %d)\n", bios_path, n, (int)PSX_BIOS_ROM_SIZE);
        std::exit(1);
    }
    u32 sum = 0;
    for (u32 i = 0; i < PSX_BIOS_ROM_SIZE; i += 4) sum += load_le(s_bios_rom + i, 4);
    s_bios_checksum = sum;
}

}  // extern "C"

// The configuration reads the game options' bytes in guest RAM through its view
// (trace/config_guest_view.h), filled here before main: every program with the
// memory map has it. An entry a test's double filled first is kept.
namespace {
[[maybe_unused]] const bool s_config_guest_view_filled = (port_fill(g_config_guest_view.read_byte, psx_read_byte), true);
}  // namespace
