// Code status of guest RAM: dirty pages, the text guard and the overlay page
// watch. Addresses are physical RAM offsets unless noted; a page is 4 KB and
// every page bitmap has one bit per page of the 8 MB RAM window.
#include "runtime/dispatch/dirty_ram.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/services/interp_services.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/memory_services.h"

extern "C" {

PsxCodeStatusWords g_code_status_words = {1u, 1u, 0x98000u, 0x10000u};
u32 g_dirty_ram_exec_page_bitmap[64];
u32 g_dirty_ram_exec_pc_bitmap[65536];
u32 g_dirty_ram_dispatch_pc_bitmap[65536];
u32 g_dirty_ram_dispatch_seg_bitmap[3][65536];

u32 g_text_diverged_pages = 0;
u64 g_text_native_blocked = 0;
u64 g_text_exact_mismatches = 0;
u32 g_text_exact_last_range_lo[5];

u32 text_ref_lo = 0, text_ref_hi = 0;
u32 overlay_watch_bitmap[64];
// The kernel area's pages (0x0-0xFFFF) and the watched word's (0x79D44) from
// the start; the text window's pages while a reference is registered.
u32 g_ram_store_hook_pages[64] = {0xFFFFu, 0u, 0u, 1u << ((0x79D44u >> 12) & 31u)};
u32 dirty_ram_bitmap[64];

int g_dirty_force_interp = -1;
int g_dirty_shellwin_interp = -1;
int g_dirty_text_refused = 0;  // a reference was offered that the translation set was not made from
// The mixed dispatch's recursion limit, here so that the dispatcher's inline
// path reads it without linking the mixed dispatch.
int g_dirty_recursion_limit = -1;
// Whether the function-entry trace still waits for the game's start (kept by
// its owner), here for the same reason.
int g_fntrace_game_start_awaited = 0;

}  // extern "C"

namespace {

bool env_switch(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0' && v[0] != '0';
}

}  // namespace

extern "C" int dirty_ram_read_switch(int* slot, const char* name) {
    *slot = env_switch(name) ? 1 : 0;
    ++g_dirty_text_gen;  // the dirty test's answers may change
    return *slot;
}

extern "C" {

}  // extern "C"

namespace {

u32 text_modified_bitmap[64];
u32 text_diverged_bitmap[64];
u32 overlay_page_gen[2048];

// The code words of the game translation set: one bit per word of the 8 MB
// RAM window (physical) inside one of its code ranges, and a bit per page that
// holds any. Built at the first use from the set's code ranges.
u32 s_code_word_bitmap[65536];
u32 s_code_page_bitmap[64];
u32 s_code_end = 0;  // end of the highest code range inside RAM
bool s_code_built = false;

// What the range test reads for the code ranges in place of the dirty and
// the modified pages: pages where a code word was loaded or marked as code
// (a subset of the dirty pages) and pages that hold a code word which, as the
// guard saw the stores, now differs from the reference (a subset of the
// modified pages; a page leaves it when its code words are equal again). A
// store or a load into the data of the text window leaves them alone, so the
// code ranges next to the game's variables keep their intact answer.
u32 text_code_loaded_bitmap[64];
u32 text_code_modified_bitmap[64];
u32 s_code_diff_bitmap[65536];  // per RAM word: a code word that differs from the reference
u16 s_code_diff_count[2048];    // per page: how many
// A store went by while the code-word bits did not stand for the RAM: until
// the next resynchronisation the range test reads the modified pages.
bool s_code_diff_unknown = false;

u8* text_ref_image = nullptr;

inline bool bit_get(const u32* bm, u32 page) { return (bm[page >> 5] >> (page & 31)) & 1u; }
inline void bit_set(u32* bm, u32 page) { bm[page >> 5] |= 1u << (page & 31); }
inline void bit_clear(u32* bm, u32 page) { bm[page >> 5] &= ~(1u << (page & 31)); }

[[gnu::noinline, gnu::cold]] void build_code_words() {
    s_code_built = true;
    const PsxTranslationSets& sets = g_psx_translation_sets;
    for (u32 i = 0; i < sets.game_range_count; ++i) {
        const u32 start = sets.game_ranges[i].start & 0x1FFFFFFFu;
        const u32 len = sets.game_ranges[i].length;
        if (len == 0 || start >= 0x800000u) continue;
        const u32 end = len > 0x800000u - start ? 0x800000u : start + len;
        for (u32 w = start >> 2; w <= (end - 1) >> 2; ++w) {
            bit_set(s_code_word_bitmap, w);
            bit_set(s_code_page_bitmap, w >> 10);
        }
        if (end > s_code_end) s_code_end = end;
    }
}

// Whether the code-word bits stand for the RAM as it is mapped now: every
// code range lies inside RAM, which mirrors nothing onto it. Otherwise the
// range test reads the dirty and the modified pages themselves, and every
// load or store it sees counts as one into code.
inline bool code_view() {
    if (__builtin_expect(!s_code_built, 0)) build_code_words();
    return s_code_end <= g_psx_ram_size && g_psx_ram_mask + 1u == g_psx_ram_size;
}

// Whether [lo, hi) (physical, hi <= 8 MB) holds a byte of a code word.
bool code_words_within(u32 lo, u32 hi) {
    const u32 w1 = (hi + 3u) >> 2;
    for (u32 w = lo >> 2; w < w1;) {
        if ((w & 31u) == 0 && w1 - w >= 32u) {
            if (s_code_word_bitmap[w >> 5] != 0) return true;
            w += 32;
            continue;
        }
        if (bit_get(s_code_word_bitmap, w)) return true;
        ++w;
    }
    return false;
}

// A load into [addr, addr + len) (pages first..last, already marked dirty):
// the pages whose code words it covers.
void note_code_loaded(u32 addr, u32 len, u32 first, u32 last) {
    const bool view = code_view();
    const u64 end = (u64)addr + len;
    bool changed = false;
    for (u32 pg = first; pg <= last; ++pg) {
        if (bit_get(text_code_loaded_bitmap, pg)) continue;
        if (view) {
            if (!bit_get(s_code_page_bitmap, pg)) continue;
            const u32 lo = pg << 12 > addr ? pg << 12 : addr;
            const u32 hi = (u64)(pg + 1) << 12 < end ? (pg + 1) << 12 : (u32)end;
            if (!code_words_within(lo, hi)) continue;
        }
        bit_set(text_code_loaded_bitmap, pg);
        changed = true;
    }
    if (changed) ++g_dirty_ram_code_gen;
}

void clear_code_diff() {
    std::memset(text_code_modified_bitmap, 0, sizeof text_code_modified_bitmap);
    std::memset(s_code_diff_bitmap, 0, sizeof s_code_diff_bitmap);
    std::memset(s_code_diff_count, 0, sizeof s_code_diff_count);
    s_code_diff_unknown = false;
}

void set_code_diff(u32 w, bool diff) {
    if (bit_get(s_code_diff_bitmap, w) == diff) return;
    const u32 pg = w >> 10;
    if (diff) {
        bit_set(s_code_diff_bitmap, w);
        if (s_code_diff_count[pg]++ != 0) return;
        bit_set(text_code_modified_bitmap, pg);
    } else {
        bit_clear(s_code_diff_bitmap, w);
        if (--s_code_diff_count[pg] != 0) return;
        bit_clear(text_code_modified_bitmap, pg);
    }
    ++g_dirty_text_gen;
}

// The code words of [lo, hi) (inside the reference and RAM) against the
// reference, as RAM holds them now.
void recompute_code_diff(u32 lo, u32 hi) {
    if (!code_view() || lo >= hi) return;
    for (u32 w = lo >> 2; w <= (hi - 1) >> 2; ++w) {
        if (!bit_get(s_code_word_bitmap, w)) continue;
        bool diff = false;
        for (u32 b = w << 2; b < (w << 2) + 4; ++b)
            if (b >= text_ref_lo && b < text_ref_hi) diff |= g_psx_ram[b] != text_ref_image[b - text_ref_lo];
        set_code_diff(w, diff);
    }
}

// A store of len bytes of value at addr (inside the reference), before RAM
// takes it: whether each code word it touches differs from the reference after it.
void note_code_store(u32 addr, u32 value, u32 len) {
    if (!code_view()) {
        s_code_diff_unknown = true;
        ++g_dirty_text_gen;
        return;
    }
    for (u32 w = addr >> 2; w <= (addr + len - 1) >> 2; ++w) {
        if (!bit_get(s_code_word_bitmap, w)) continue;
        bool diff = false;
        for (u32 b = w << 2; b < (w << 2) + 4; ++b) {
            if (b < text_ref_lo || b >= text_ref_hi) continue;
            const u8 now = b >= addr && b < addr + len ? (u8)(value >> (8 * (b - addr))) : g_psx_ram[b];
            diff |= now != text_ref_image[b - text_ref_lo];
        }
        set_code_diff(w, diff);
    }
}

// The modified pages the range test reads.
inline const u32* range_test_modified(bool view) {
    return view && !s_code_diff_unknown ? text_code_modified_bitmap : text_modified_bitmap;
}

inline bool force_interp() { return dirty_ram_force_interp() != 0; }
inline bool shellwin_interp() { return dirty_ram_shellwin_interp() != 0; }

// Pages covering [addr, addr + len) clipped to RAM; false when nothing is covered.
bool range_pages(u32 addr, u32 len, u32* first, u32* last) {
    if (len == 0 || addr >= g_psx_ram_size) return false;
    u32 end = addr + len - 1;
    if (end < addr || end >= g_psx_ram_size) end = g_psx_ram_size - 1;
    *first = addr >> 12;
    *last = end >> 12;
    return true;
}

// The store hook pages of the current text window (see dirty_ram.h).
void refresh_store_hook_pages() {
    for (u32& w : g_ram_store_hook_pages) w = 0;
    g_ram_store_hook_pages[0] = 0xFFFFu;
    bit_set(g_ram_store_hook_pages, 0x79D44u >> 12);
    if (text_ref_hi > text_ref_lo)
        for (u32 pg = text_ref_lo >> 12; pg <= (text_ref_hi - 1) >> 12 && pg < 64 * 32; ++pg)
            bit_set(g_ram_store_hook_pages, pg);
}

// Whether RAM differs from the reference over [start, start + len), and where
// first. A range that does not cross a RAM mirror boundary is compared by
// memcmp first: a function's code range is compared at every dispatch into a
// page that was written, so the usual equal answer must be cheap.
bool text_ref_differs(u32 start, u32 len, u32* at) {
    const u32 lo = start & g_psx_ram_mask;
    if ((u64)lo + len <= (u64)g_psx_ram_mask + 1 &&
        std::memcmp(&g_psx_ram[lo], &text_ref_image[start - text_ref_lo], len) == 0)
        return false;
    for (u32 i = 0; i < len; ++i) {
        u32 a = start + i;
        if (g_psx_ram[a & g_psx_ram_mask] != text_ref_image[a - text_ref_lo]) {
            if (at) *at = a;
            return true;
        }
    }
    return false;
}

void clear_text_state() {
    ++g_dirty_text_gen;
    std::memset(text_modified_bitmap, 0, sizeof text_modified_bitmap);
    clear_code_diff();
    std::memset(text_diverged_bitmap, 0, sizeof text_diverged_bitmap);
    g_text_diverged_pages = 0;
    g_text_native_blocked = 0;
    g_text_exact_mismatches = 0;
    std::memset(g_text_exact_last_range_lo, 0, sizeof g_text_exact_last_range_lo);
}

// The described words of the game set (psx_register_game_described_words).
const PsxGameTextWord* s_fixed_words = nullptr;
u32 s_fixed_word_count = 0;
const PsxGameTableWord* s_table_words = nullptr;
u32 s_table_word_count = 0;
const u32* s_table_entries = nullptr;

u32 image_word(const u8* data, u32 lo, u32 at) {
    const u8* b = data + (at - lo);
    return (u32)b[0] | ((u32)b[1] << 8) | ((u32)b[2] << 16) | ((u32)b[3] << 24);
}
bool image_covers(u32 lo, u32 size, u32 at) { return at >= lo && at - lo <= size && size - (at - lo) >= 4; }

// The game translation set's digest against the offered image: empty string
// when it matches, else why not. A set that declares no digest (one made from
// behaviour, not from the text's bytes) takes the offered image as its
// reference when the image spans its code and holds the words the set takes
// from its text: the image registered from the disc is the text it runs over.
const char* text_digest_mismatch(u32 lo, const u8* data, u32 size) {
    const PsxTranslationSets& sets = g_psx_translation_sets;
    const PsxGameTextDigest& d = *sets.game_text;
    if (d.length == 0) {
        // Without a digest the image must at least span every translated
        // routine: another program's shorter text (a different disc's boot
        // executable) is not the text the set was made for.
        for (u32 i = 0; i < sets.game_range_count; ++i) {
            const u32 start = sets.game_ranges[i].start & 0x1FFFFFFFu;
            const u32 length = sets.game_ranges[i].length;
            if (start < lo || start - lo > size || length > size - (start - lo))
                return "the image does not cover the code of the game translation set";
        }
        // Nor is a text of that length whose words that the routines'
        // descriptions fix differ: the jump-table words whose entries are
        // given in order, the call instruction at each described call site,
        // the initialised words whose values are given, and the words of the
        // jump tables whose entries are given but not their order (each must
        // be one of them). That is another program, or another build of the
        // game, padded to the game's size. No other word is compared: the
        // game's own executable holds every one of these.
        static char why[192];
        constexpr const char* kUncovered = "the image does not cover the words the game translation set takes from "
                                           "its text";
        const struct {
            const PsxGameTextWord* words;
            u32 count;
        } lists[] = {{sets.game_words, sets.game_word_count}, {s_fixed_words, s_fixed_word_count}};
        for (const auto& list : lists)
            for (u32 i = 0; i < list.count; ++i) {
                const u32 at = list.words[i].address & 0x1FFFFFFFu;
                if (!image_covers(lo, size, at)) return kUncovered;
                const u32 w = image_word(data, lo, at);
                if (w != list.words[i].value) {
                    std::snprintf(why, sizeof why,
                                  "the image's words differ from the ones the game translation set takes from its "
                                  "text (0x%08X holds 0x%08X, not 0x%08X)",
                                  list.words[i].address, w, list.words[i].value);
                    return why;
                }
            }
        for (u32 i = 0; i < s_table_word_count; ++i) {
            const PsxGameTableWord& t = s_table_words[i];
            const u32 at = t.address & 0x1FFFFFFFu;
            if (!image_covers(lo, size, at)) return kUncovered;
            const u32 w = image_word(data, lo, at);
            bool known = false;
            for (u32 e = 0; e < t.count && !known; ++e) known = s_table_entries[t.first + e] == w;
            if (!known) {
                std::snprintf(why, sizeof why,
                              "the image's words differ from the ones the game translation set takes from its text "
                              "(0x%08X holds 0x%08X, none of its jump table's %u entries)",
                              t.address, w, t.count);
                return why;
            }
        }
        return "";
    }
    u32 dlo = d.address & 0x1FFFFFFFu;
    if (dlo < lo || dlo - lo > size || d.length > size - (dlo - lo))
        return "the image does not cover the text the game translation set was made from";
    if (psx_text_digest_fnv1a64(data + (dlo - lo), d.length) != d.fnv1a64)
        return "the image differs from the text the game translation set was made from";
    return "";
}

inline __attribute__((always_inline)) int is_dirty(u32 addr) { return dirty_ram_is_dirty_inline(addr); }

// The range test in full, for any number of pairs: 0 refused, 1 intact after
// comparing bytes, 2 intact with every page clean (no byte compared).
[[gnu::noinline]] int text_native_ok_ranges_full(const u32* ranges, u32 count) {
    if (count == 0 || !ranges || !text_ref_image || force_interp()) return 0;
    const bool view = code_view();
    const u32* loaded = view ? text_code_loaded_bitmap : dirty_ram_bitmap;
    const u32* modified = range_test_modified(view);
    int result = 2;
    for (u32 i = 0; i < count; ++i) {
        u32 start = ranges[2 * i] & 0x1FFFFFFFu, len = ranges[2 * i + 1];
        if (len == 0 || start < text_ref_lo || start >= text_ref_hi || len > text_ref_hi - start) {
            ++g_text_native_blocked;
            return 0;
        }
        u32 first = start >> 12, last = (start + len - 1) >> 12;
        for (u32 pg = first; pg <= last; ++pg) {
            if (!bit_get(modified, pg) && !dirty_ram_is_dirty_in(pg << 12, loaded)) continue;
            u32 at = 0;
            result = 1;
            if (!text_ref_differs(start, len, &at)) break;  // the whole range is intact
            ++g_text_exact_mismatches;
            g_text_exact_last_range_lo[0] = start;
            g_text_exact_last_range_lo[1] = len;
            g_text_exact_last_range_lo[2] = at;
            g_text_exact_last_range_lo[3] = g_psx_ram[at & g_psx_ram_mask];
            g_text_exact_last_range_lo[4] = text_ref_image[at - text_ref_lo];
            ++g_text_native_blocked;
            return 0;
        }
    }
    return result;
}

// A store of len bytes at addr rewrote the words it overlaps: their executed
// and dispatched records go, and a page's mark goes with its last record. The
// other words keep theirs (data stored next to code leaves the code's records).
void clear_exec_words(u32 addr, u32 len) {
    const u32 first = addr >> 2, last = (addr + (len != 0 ? len - 1 : 0)) >> 2;
    for (u32 w = first; w <= last && w < 65536u * 32u; ++w) {
        const u32 i = w >> 5, keep = ~(1u << (w & 31u));
        g_dirty_ram_exec_pc_bitmap[i] &= keep;
        g_dirty_ram_dispatch_pc_bitmap[i] &= keep;
        for (auto& plane : g_dirty_ram_dispatch_seg_bitmap) plane[i] &= keep;
    }
    for (u32 page = first >> 10; page <= last >> 10 && page < 2048u; ++page) {
        u32 any = 0;
        for (u32 i = page * 32u; i < page * 32u + 32u; ++i)
            any |= g_dirty_ram_exec_pc_bitmap[i] | g_dirty_ram_dispatch_pc_bitmap[i];
        if (any == 0) bit_clear(g_dirty_ram_exec_page_bitmap, page);
    }
}

}  // namespace

extern "C" {

u64 psx_text_digest_fnv1a64(const u8* data, u32 size) {
    u64 h = 0xCBF29CE484222325ull;
    for (u32 i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

// --- Dirty pages --------------------------------------------------------------

int dirty_ram_is_dirty(u32 addr) { return is_dirty(addr); }

void dirty_ram_mark_executable_range(u32 addr, u32 len) {
    u32 end = addr + len;
    if (end < addr) end = 0xFFFFFFFFu;
    psx_kernel_bless_note_range(addr, end - addr);
    u32 first, last;
    if (range_pages(addr, len, &first, &last)) {
        for (u32 pg = first; pg <= last; ++pg) bit_set(dirty_ram_bitmap, pg);
        note_code_loaded(addr, len, first, last);
    }
    ++g_dirty_ram_code_gen;
}

void dirty_ram_clear_image_baseline(void) {
    if (g_overlay_region_floor <= 0x10000u) return;
    u32 lo = g_text_image_lo > 0x10000u ? g_text_image_lo : 0x10000u;
    u32 hi = g_overlay_region_floor < g_psx_ram_size ? g_overlay_region_floor : g_psx_ram_size;
    if (lo >= hi) return;
    u32 first, last;
    if (!range_pages(lo, hi - lo, &first, &last)) return;
    for (u32 pg = first; pg <= last; ++pg) {
        bit_clear(dirty_ram_bitmap, pg);
        bit_clear(text_code_loaded_bitmap, pg);
    }
    ++g_dirty_ram_code_gen;
}

void dirty_ram_mark_kernel_write(u32 addr) {
    if (addr > 0xFFFFu) return;
    if (addr < g_psx_ram_size) {
        u32 pg = addr >> 12;
        if (!bit_get(dirty_ram_bitmap, pg)) {
            bit_set(dirty_ram_bitmap, pg);
            ++g_dirty_ram_code_gen;
        }
        // A page already marked loaded, or one that holds no code word, is
        // passed over by the note: it is not called for such a page.
        const bool view = code_view();
        if (!bit_get(text_code_loaded_bitmap, pg) && (!view || bit_get(s_code_page_bitmap, pg)))
            note_code_loaded(addr, 1, pg, pg);
    }
    psx_kernel_bless_note_write(addr);
}

u32 dirty_ram_get_bitmap(void) { return dirty_ram_bitmap[0]; }
u32 dirty_ram_get_bitmap_word(u32 i) { return i < 64 ? dirty_ram_bitmap[i] : 0; }
u32 dirty_ram_get_bitmap_word_count(void) { return ((g_psx_ram_size >> 12) + 31) >> 5; }

void dirty_ram_set_bitmap_words(const u32* src, u32 n) {
    if (!src) return;
    if (n > 64) n = 64;
    std::memcpy(dirty_ram_bitmap, src, n * 4);
    // Which words of a restored dirty page were loaded is not known: every
    // one that holds code counts as loaded.
    const bool view = code_view();
    for (u32 i = 0; i < n; ++i) text_code_loaded_bitmap[i] = src[i] & (view ? s_code_page_bitmap[i] : ~0u);
    ++g_dirty_ram_code_gen;
}

void dirty_ram_reset_for_boot(void) {
    std::memset(dirty_ram_bitmap, 0, sizeof dirty_ram_bitmap);
    std::memset(text_modified_bitmap, 0, sizeof text_modified_bitmap);
    std::memset(text_code_loaded_bitmap, 0, sizeof text_code_loaded_bitmap);
    clear_code_diff();
    ++g_dirty_text_gen;
    std::memset(text_diverged_bitmap, 0, sizeof text_diverged_bitmap);
    g_text_diverged_pages = 0;
    std::memset(overlay_watch_bitmap, 0, sizeof overlay_watch_bitmap);
    std::memset(overlay_page_gen, 0, sizeof overlay_page_gen);
    std::memset(g_dirty_ram_exec_page_bitmap, 0, sizeof g_dirty_ram_exec_page_bitmap);
    std::memset(g_dirty_ram_exec_pc_bitmap, 0, sizeof g_dirty_ram_exec_pc_bitmap);
    std::memset(g_dirty_ram_dispatch_pc_bitmap, 0, sizeof g_dirty_ram_dispatch_pc_bitmap);
    std::memset(g_dirty_ram_dispatch_seg_bitmap, 0, sizeof g_dirty_ram_dispatch_seg_bitmap);
    ++g_dirty_ram_code_gen;
}

// What memory_init does to the code status: every bitmap and page generation
// cleared, a new code generation, the kernel bless undecided.
void dirty_ram_reset_for_memory_init(void) {
    dirty_ram_reset_for_boot();
    psx_kernel_bless_reset_for_boot();
}

// --- Text guard ---------------------------------------------------------------

void dirty_ram_register_text_image(u32 lo, const u8* data, u32 size) {
    if (!data || size == 0 || lo >= g_psx_ram_size) return;
    const char* why = text_digest_mismatch(lo, data, size);
    if (why[0] != '\0') {
        // Translated game code may run only over the text it was made from:
        // the guard stays unarmed and the whole text window is interpreted.
        text_ref_image = nullptr;
        text_ref_lo = text_ref_hi = 0;
        g_dirty_text_refused = 1;
        clear_text_state();
        refresh_store_hook_pages();
        std::fprintf(stderr,
                     "quillomar runtime: text image at 0x%08X (0x%X bytes) refused: %s; translated game code is "
                     "off and the game text is interpreted\n",
                     lo, size, why);
        return;
    }
    text_ref_image = const_cast<u8*>(data);
    text_ref_lo = lo;
    u32 room = g_psx_ram_size - lo;
    text_ref_hi = lo + (size < room ? size : room);
    g_dirty_text_refused = 0;
    clear_text_state();
    refresh_store_hook_pages();
}

void dirty_ram_refuse_text_image(void) {
    text_ref_image = nullptr;
    text_ref_lo = text_ref_hi = 0;
    g_dirty_text_refused = 1;
    clear_text_state();
    refresh_store_hook_pages();
}

bool psx_register_game_described_words(const PsxGameTextWord* fixed, u32 fixed_count, const PsxGameTableWord* tables,
                                       u32 table_count, const u32* entries) {
    s_fixed_words = fixed;
    s_fixed_word_count = fixed ? fixed_count : 0u;
    s_table_words = tables && entries ? tables : nullptr;
    s_table_word_count = tables && entries ? table_count : 0u;
    s_table_entries = entries;
    return true;
}

int dirty_ram_text_image_registered(void) { return text_ref_image != nullptr; }
int dirty_ram_text_image_refused(void) { return g_dirty_text_refused; }
const char* dirty_ram_text_image_mismatch(u32 lo, const u8* data, u32 size) {
    if (!data || size == 0 || lo >= g_psx_ram_size) return "";
    return text_digest_mismatch(lo, data, size);
}

// The guard's notes of a store into page pg of the reference (text_guard_note_write).
[[gnu::noinline]] static void text_guard_note_write_page(u32 addr, u32 value, u32 len, u32 pg) {
    bool differs = false;
    for (u32 i = 0; i < len && !differs; ++i) differs = (u8)(value >> (8 * i)) != text_ref_image[addr + i - text_ref_lo];
    if (differs && !bit_get(text_modified_bitmap, pg)) {
        bit_set(text_modified_bitmap, pg);
        ++g_dirty_text_gen;
    }
    // Into code, whether it changes the word or puts the reference back.
    if (!code_view() || bit_get(s_code_page_bitmap, pg)) note_code_store(addr, value, len);
}

void text_guard_note_write(u32 addr, u32 value, u32 len) {
    if (!text_ref_image || addr < text_ref_lo || len > 4 || addr + len > text_ref_hi || addr + len < addr) return;
    if (len == 0) return;
    const u32 pg = addr >> 12;
    // A store into a page already marked modified that holds no code word
    // changes nothing the guard keeps (the usual store into the text
    // window's data): the byte compare is not made.
    if (bit_get(text_modified_bitmap, pg) && code_view() && !bit_get(s_code_page_bitmap, pg)) return;
    text_guard_note_write_page(addr, value, len, pg);
}

int dirty_ram_text_native_ok(u32 addr) {
    u32 p = addr & 0x1FFFFFFFu;
    if (force_interp() && p > 0xFFFFu) return 0;
    if (g_dirty_text_refused && psx_game_address_in_text(addr)) return 0;
    if (!text_ref_image || p < text_ref_lo || p >= text_ref_hi) return !dirty_ram_is_dirty(addr);
    u32 pg = p >> 12;
    if (bit_get(text_diverged_bitmap, pg)) {
        ++g_text_native_blocked;
        return 0;
    }
    if (!bit_get(text_modified_bitmap, pg) && !dirty_ram_is_dirty(addr)) return 1;
    u32 n = text_ref_hi - p < 256u ? text_ref_hi - p : 256u;
    if (!text_ref_differs(p, n, nullptr)) return 1;
    bit_set(text_diverged_bitmap, pg);
    ++g_text_diverged_pages;
    ++g_text_native_blocked;
    return 0;
}

// The usual case answered from the page bitmaps in a few operations: one
// pair inside the reference whose pages all lie in one bitmap word, none of
// them modified or dirty (the dirty test's bounds compared for the pages'
// span at once), so that the full test would pass every page without
// comparing bytes. Everything else takes the full test.
int dirty_ram_text_ranges_check(const u32* ranges, u32 count) {
    if (count == 1 && ranges && text_ref_image && g_dirty_force_interp == 0) {
        const u32 start = ranges[0] & 0x1FFFFFFFu, len = ranges[1];
        if (len != 0 && start - text_ref_lo < text_ref_hi - text_ref_lo && len <= text_ref_hi - start) {
            const u32 lo = start & ~0xFFFu, hi = (start + len - 1) & ~0xFFFu;
            const u32 w = lo >> 17;
            if (w == hi >> 17 && hi < g_psx_ram_size && (hi & ~g_psx_ram_mask) == 0 &&
                hi < g_overlay_region_floor && (lo >= g_text_image_lo || hi < 0x10000u) &&
                (lo >= 0x5B000u || hi < 0x30000u || !shellwin_interp())) {
                const u32 m = (~0u << ((lo >> 12) & 31)) & (~0u >> (31 - ((hi >> 12) & 31)));
                const bool view = code_view();
                const u32 marks = (view ? text_code_loaded_bitmap[w] : dirty_ram_bitmap[w]) | range_test_modified(view)[w];
                if ((marks & m) == 0) return 2;
            }
        }
    }
    return text_native_ok_ranges_full(ranges, count);
}

int dirty_ram_text_native_ok_ranges_from(const u32* ranges, u32 count) {
    return dirty_ram_text_ranges_check(ranges, count) != 0 ? 1 : 0;
}

int dirty_ram_text_native_ok_ranges(const u32* ranges, u32 count) {
    return dirty_ram_text_native_ok_ranges_from(ranges, count);
}

void dirty_ram_text_bless(u32 addr, const u8* src, u32 len) {
    if (!text_ref_image || !src || len == 0) return;
    u32 lo = addr > text_ref_lo ? addr : text_ref_lo;
    u32 end = addr + len;
    if (end < addr) end = 0xFFFFFFFFu;
    u32 hi = end < text_ref_hi ? end : text_ref_hi;
    if (lo >= hi) return;
    const u8* s = src + (lo - addr);
    u8* ref = text_ref_image + (lo - text_ref_lo);
    if (std::memcmp(ref, s, hi - lo) == 0) return;
    std::memmove(ref, s, hi - lo);
    ++g_dirty_text_gen;
    recompute_code_diff(lo, hi < g_psx_ram_size ? hi : g_psx_ram_size);
    for (u32 pg = lo >> 12; pg <= (hi - 1) >> 12; ++pg) {
        if (bit_get(text_diverged_bitmap, pg)) {
            bit_clear(text_diverged_bitmap, pg);
            if (g_text_diverged_pages) --g_text_diverged_pages;
        }
    }
}

void dirty_ram_text_guard_resync_after_restore(void) {
    ++g_dirty_text_gen;
    std::memset(text_modified_bitmap, 0, sizeof text_modified_bitmap);
    clear_code_diff();
    std::memset(text_diverged_bitmap, 0, sizeof text_diverged_bitmap);
    g_text_diverged_pages = 0;
    if (!text_ref_image) return;
    u32 hi = text_ref_hi < g_psx_ram_size ? text_ref_hi : g_psx_ram_size;
    for (u32 pg = text_ref_lo >> 12; (pg << 12) < hi; ++pg) {
        u32 a = pg << 12 > text_ref_lo ? pg << 12 : text_ref_lo;
        u32 e = (pg + 1) << 12 < hi ? (pg + 1) << 12 : hi;
        if (a < e && text_ref_differs(a, e - a, nullptr)) bit_set(text_modified_bitmap, pg);
    }
    if (code_view()) recompute_code_diff(text_ref_lo, hi);
    else s_code_diff_unknown = true;
}

u64 dirty_ram_text_native_blocked(void) { return g_text_native_blocked; }
u32 dirty_ram_text_diverged_pages(void) { return g_text_diverged_pages; }
u32 dirty_ram_text_modified_bitmap_word(u32 i) { return i < 64 ? text_modified_bitmap[i] : 0; }
u32 dirty_ram_text_diverged_bitmap_word(u32 i) { return i < 64 ? text_diverged_bitmap[i] : 0; }
u32 dirty_ram_text_code_loaded_bitmap_word(u32 i) { return i < 64 ? text_code_loaded_bitmap[i] : 0; }
u32 dirty_ram_text_code_modified_bitmap_word(u32 i) { return i < 64 ? text_code_modified_bitmap[i] : 0; }

void dirty_ram_text_exact_mismatch_stats(u64* count, u32* record) {
    if (count) *count = g_text_exact_mismatches;
    if (record) std::memcpy(record, g_text_exact_last_range_lo, sizeof g_text_exact_last_range_lo);
}

// --- Overlay watch ------------------------------------------------------------

void overlay_watch_set_range(u32 addr, u32 len) {
    u32 first, last;
    if (!range_pages(addr, len, &first, &last)) return;
    for (u32 pg = first; pg <= last; ++pg) bit_set(overlay_watch_bitmap, pg);
}

void overlay_watch_clear_range(u32 addr, u32 len) {
    u32 first, last;
    if (!range_pages(addr, len, &first, &last)) return;
    for (u32 pg = first; pg <= last; ++pg) bit_clear(overlay_watch_bitmap, pg);
}

void overlay_watch_note_write(u32 addr, u32 len) {
    if (addr >= g_psx_ram_size) return;
    u32 pg = addr >> 12;
    if (bit_get(g_dirty_ram_exec_page_bitmap, pg)) clear_exec_words(addr, len);
    if (bit_get(overlay_watch_bitmap, pg)) {
        ++overlay_page_gen[pg];
        overlay_port_note_code_write();
        overlay_port_active_write_check(addr, len);
    }
}

u32 overlay_watch_pagegen_sum(u32 addr, u32 len) {
    u32 first, last, sum = 0;
    if (!range_pages(addr, len, &first, &last)) return 0;
    for (u32 pg = first; pg <= last; ++pg) sum += overlay_page_gen[pg];
    return sum;
}

void overlay_watch_invalidate_after_ram_restore(void) {
    for (u32& g : overlay_page_gen) ++g;
    overlay_port_note_code_write();
    dirty_ram_text_guard_resync_after_restore();
    psx_kernel_bless_resync_after_restore();
    overlay_port_revalidate();
}

}  // extern "C"
