// Mod memory arenas and render-pass stores.
#include "runtime/memory/mod_arenas.h"

#include <cstdlib>
#include <cstring>

#include "runtime/cpu/icache.h"
#include "runtime/memory/memory.h"
#include "runtime/services/memory_services.h"
#include "runtime/memory/mmio.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/services/guest_services.h"

extern "C" {
// Filled from offset 0 upward by arena_alloc, with the matching used count as the end of the
// handed-out part. The 4 bytes past the capacity are never allocated.
alignas(64) u8 mod_memory[PSX_MOD_MEMORY_SIZE + 4];
u32 mod_memory_used = 0;
alignas(64) u8 mod_gpu_dma_memory[PSX_MOD_GPU_DMA_MEMORY_SIZE + 4];
u32 mod_gpu_dma_memory_used = 0;
u64 g_render_pass_mod_pages = 0;
u64 g_render_pass_dropped_writes[6];
}

namespace {

constexpr u32 kPage = 4096;
constexpr u32 kModPages = PSX_MOD_MEMORY_SIZE / kPage;              // bits 0-255
constexpr u32 kJournalBits = kModPages + PSX_MOD_GPU_DMA_MEMORY_SIZE / kPage;  // 256 + 2048

// One whole page as it was before the pass first wrote it. The page pointer stays valid when the
// log is reallocated, because it points into a static arena.
struct JournalRecord {
    u8* page;
    u32 bit;
    u8 before[kPage];
};
JournalRecord* s_rp_mod_log = nullptr;
u32 s_rp_mod_n = 0, s_rp_mod_cap = 0;
// A bit is set exactly while the log holds a record for that page.
u64 s_rp_mod_bits[kJournalBits / 64];

// Bump allocation with no free. With used = 10, align = 16 and len = 20 the block starts at 16 and
// used becomes 36. A failure returns UINT32_MAX and leaves used as it was.
u32 arena_alloc(u8* arena, u32& used, u32 capacity, u32 len, u32 align) {
    if (len == 0) return UINT32_MAX;
    if (align == 0) align = 1;
    if ((align & (align - 1)) != 0 || align > 4096) return UINT32_MAX;
    u64 offset = ((u64)used + align - 1) & ~(u64)(align - 1);
    // The first test must come first: it keeps capacity - offset from wrapping below zero.
    if (offset > capacity || len > capacity - offset) return UINT32_MAX;
    std::memset(arena + offset, 0, len);
    used = (u32)offset + len;
    return (u32)offset;
}

// Journals the arena page at bit (the page's first byte at page) once per pass.
bool journal_page(u8* page, u32 bit) {
    // A later write in the same pass must not replace the saved bytes, or rollback would restore a
    // half-changed page.
    if (s_rp_mod_bits[bit / 64] & (1ull << (bit % 64))) return true;
    if (s_rp_mod_n == s_rp_mod_cap) {
        u32 cap = s_rp_mod_cap ? s_rp_mod_cap * 2 : 64;
        void* grown = std::realloc(s_rp_mod_log, (size_t)cap * sizeof(JournalRecord));
        // The old log is still valid after a failed realloc, so pages already journaled can still
        // be rolled back.
        if (!grown) return false;
        s_rp_mod_log = static_cast<JournalRecord*>(grown);
        s_rp_mod_cap = cap;
    }
    JournalRecord& r = s_rp_mod_log[s_rp_mod_n++];
    r.page = page;
    r.bit = bit;
    std::memcpy(r.before, page, kPage);
    s_rp_mod_bits[bit / 64] |= 1ull << (bit % 64);
    ++g_render_pass_mod_pages;
    return true;
}

// Journals every page of [o, o + len) of an arena whose first journal bit is base.
bool journal_range(u8* arena, u32 base, u32 o, u32 len) {
    // Without this exit, o + len - 1 would wrap for o = 0. A 4-byte range at o = 4094 covers pages
    // 0 and 1.
    if (len == 0) return true;
    for (u32 pg = o / kPage; pg <= (o + len - 1) / kPage; ++pg)
        if (!journal_page(arena + pg * kPage, base + pg)) return false;
    return true;
}

// Gives a word-aligned address in the arena or, failing that, in RAM. 0x80800010 yields 0x800010
// once at least 0x14 arena bytes are used; before that, bit 23 is dropped and it falls back to a
// RAM word. Callers pass arena_addr only with bit 23 set, so o cannot wrap.
u32 resolve(u32 addr, bool arena_addr) {
    if (arena_addr) {
        u32 o = (addr & 0xFFFFFCu) - 0x800000u;
        // At least one word of the used arena must lie at o (o + 4 <= used,
        // which also holds when fewer than 4 bytes are used).
        if ((u64)o + 4 <= mod_gpu_dma_memory_used) return addr & 0xFFFFFCu;
    }
    return addr & g_psx_ram_mask & 0x7FFFFCu;
}

}  // namespace

extern "C" {

u32 psx_mod_memory_alloc(u32 len, u32 align) {
    u32 o = arena_alloc(mod_memory, mod_memory_used, PSX_MOD_MEMORY_SIZE, len, align);
    // Offsets stay below 0x100000, so the OR cannot touch the base bits, and 0 is free to mean
    // failure.
    return o == UINT32_MAX ? 0 : (0x9F000000u | o);
}

u32 psx_mod_gpu_dma_memory_alloc(u32 len, u32 align) {
    u32 o = arena_alloc(mod_gpu_dma_memory, mod_gpu_dma_memory_used, PSX_MOD_GPU_DMA_MEMORY_SIZE, len, align);
    return o == UINT32_MAX ? 0 : (0x80800000u + o);
}

int psx_mod_gpu_dma_memory_contains(u32 addr, u32 len) {
    // Bits 29-31 are ignored, so 0x00800000, 0x80800000 and 0xA0800000 all name the arena's first
    // byte.
    if (len == 0 || (addr & 0x1F800000u) != 0x00800000u) return 0;
    u32 o = (addr & 0xFFFFFFu) - 0x800000u;
    u32 used = mod_gpu_dma_memory_used;
    return o <= used && len <= used - o;
}

// Looks at bit 23 alone, so 0x1F800010 can resolve into the arena; psx_gpu_packet_key also checks
// bits 24-28 and takes that address as RAM.
u32 psx_mod_gpu_dma_resolve_address(u32 addr) { return resolve(addr, (addr & 0x800000u) != 0); }
u32 psx_gpu_packet_key(u32 addr) { return resolve(addr, (addr & 0x1F800000u) == 0x00800000u); }

u32 psx_mod_memory_snapshot_bytes(void) {
    if (mod_memory_used == 0 && mod_gpu_dma_memory_used == 0) return 0;
    return 16 + mod_memory_used + mod_gpu_dma_memory_used;
}

// Depends on the two used counts alone, not on the arena contents.
u32 psx_mod_memory_layout_cookie(void) {
    if (mod_memory_used == 0 && mod_gpu_dma_memory_used == 0) return 0;
    return (mod_memory_used * 16777619u) ^ mod_gpu_dma_memory_used ^ 0x4D4F4402u;
}

u32 psx_mod_memory_snapshot_write(u8* buf) {
    u32 n = psx_mod_memory_snapshot_bytes();
    if (n == 0 || !buf) return 0;
    const u32 head[4] = {1u, PSX_MOD_GPU_DMA_MEMORY_SIZE, mod_memory_used, mod_gpu_dma_memory_used};
    // The header is written low byte first whatever the host's byte order; validation reads it
    // back the same way.
    for (u32 i = 0; i < 4; ++i)
        for (u32 b = 0; b < 4; ++b) buf[4 * i + b] = (u8)(head[i] >> (8 * b));
    std::memcpy(buf + 16, mod_memory, mod_memory_used);
    std::memcpy(buf + 16 + mod_memory_used, mod_gpu_dma_memory, mod_gpu_dma_memory_used);
    return n;
}

int psx_mod_memory_snapshot_validate(const u8* buf, u32 size) {
    // The size must match the current allocations exactly, so a snapshot fits only while both used
    // counts equal those at the time of writing.
    if (!buf || size < 16 || size != psx_mod_memory_snapshot_bytes()) return 0;
    auto word = [buf](u32 i) {
        return (u32)buf[4 * i] | ((u32)buf[4 * i + 1] << 8) | ((u32)buf[4 * i + 2] << 16) | ((u32)buf[4 * i + 3] << 24);
    };
    return word(0) == 1u && word(1) == PSX_MOD_GPU_DMA_MEMORY_SIZE && word(2) == mod_memory_used &&
           word(3) == mod_gpu_dma_memory_used;
}

int psx_mod_memory_snapshot_read(const u8* buf, u32 size) {
    if (!psx_mod_memory_snapshot_validate(buf, size)) return 0;
    if (g_psx_render_pass_active) {
        // Both arenas are journaled before any byte is copied, so a failure here leaves their
        // contents untouched and rollback can undo the load.
        if (!journal_range(mod_memory, 0, 0, mod_memory_used) ||
            !journal_range(mod_gpu_dma_memory, kModPages, 0, mod_gpu_dma_memory_used))
            return 0;
    }
    std::memcpy(mod_memory, buf + 16, mod_memory_used);
    std::memcpy(mod_gpu_dma_memory, buf + 16 + mod_memory_used, mod_gpu_dma_memory_used);
    return 1;
}

void render_pass_store(u32 addr, u32 value, u32 size) {
    if (addr < 0xC0000000u) {
        u32 p = addr & 0x1FFFFFFFu;
        if (p >= g_psx_ram_size && p >= 0x800000u) {
            u8* arena = nullptr;
            u32 o = 0, base = 0;
            // The whole store must lie in the used part; one that straddles its end goes on to the
            // renderer port. In the second test an address below 0x1F000000 wraps to a large value
            // and fails.
            if (p - 0x800000u < PSX_MOD_GPU_DMA_MEMORY_SIZE && (u64)(p - 0x800000u) + size <= mod_gpu_dma_memory_used) {
                arena = mod_gpu_dma_memory;
                o = p - 0x800000u;
                base = kModPages;
            } else if (p - 0x1F000000u < PSX_MOD_MEMORY_SIZE && (u64)(p - 0x1F000000u) + size <= mod_memory_used) {
                arena = mod_memory;
                o = p - 0x1F000000u;
            }
            if (arena) {
                if (!journal_range(arena, base, o, size)) return;  // journal full: the store is dropped
                for (u32 i = 0; i < size; ++i) arena[o + i] = (u8)(value >> (8 * i));
                return;
            }
        }
    }
    PsxRenderPassStoreTarget t = {g_psx_ram, g_psx_ram_size, memory_get_scratchpad_ptr(), PSX_SCRATCHPAD_SIZE, 0,
                                  render_pass_mmio_write};
    // SR bit 16 isolates the cache, so a CPU store must not reach RAM; DMA and host stores are
    // exempt.
    if ((memory_get_sr() & (1u << 16)) && g_dma_exec_depth == 0 && g_host_store_depth == 0) {
        t.absorbed = 1;
        if (g_ls_mode == 1) psx_ls_mark_unreplayable();
        u32 cc = psx_read_word_raw(0xFFFE0130u);
        psx_icache_isc_store(cc, addr, value);
        // The scratchpad index wraps at 1 KB: a word at offset 0x3FE fills 0x3FE, 0x3FF, 0 and 1.
        if ((cc & 0x81u) == 0x80u)
            for (u32 i = 0; i < size; ++i) t.scratchpad[(addr + i) & 0x3FFu] = (u8)(value >> (8 * i));
    }
    int code = renderer_port_render_pass_store_to(&t, addr, value, size);
    if (code >= 0 && code < 6) ++g_render_pass_dropped_writes[code];
}

// Clearing each bit lets the next pass journal the page again. The log's storage is kept for
// reuse, and the used counts are not rolled back.
void render_pass_mod_arenas_rollback(void) {
    while (s_rp_mod_n > 0) {
        JournalRecord& r = s_rp_mod_log[--s_rp_mod_n];
        std::memcpy(r.page, r.before, kPage);
        s_rp_mod_bits[r.bit / 64] &= ~(1ull << (r.bit % 64));
    }
}

// Covers just the used bytes, in order; with both arenas empty it returns the start value.
u64 render_pass_mod_arenas_hash(void) {
    u64 h = 0x14650FB0739D0383ull;
    for (u32 i = 0; i < mod_memory_used; ++i) h = (h ^ mod_memory[i]) * 0x100000001B3ull;
    for (u32 i = 0; i < mod_gpu_dma_memory_used; ++i) h = (h ^ mod_gpu_dma_memory[i]) * 0x100000001B3ull;
    return h;
}

}  // extern "C"
