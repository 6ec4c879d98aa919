// Code status of guest RAM: pages holding code written at run time, the guard
// that compares the game's text in RAM with its reference image, the overlay
// page watch, the kernel bless of translated BIOS kernel functions, and the
// mixed dispatch of modified RAM that the dispatcher hands such targets to.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Digest of the guest text a game translation set was made from (generated
// with the set's dispatch tables). length 0: the set declares no text.
struct PsxGameTextDigest {
    u32 address;  // KSEG0 guest address of the first byte
    u32 length;   // bytes
    u64 fnv1a64;  // FNV-1a (64-bit) of those bytes
};
extern const PsxGameTextDigest k_psx_game_text_digest;
// One word of the game's text as the translated code takes it.
struct PsxGameTextWord {
    u32 address;  // KSEG0 guest address
    u32 value;
};
// One guest call of the game set's translated code: the call instruction's
// address and, for a jal, its target (0 for a jalr, whose target is a
// register's).
struct PsxGameCallSite {
    u32 site;    // KSEG0 guest address of the jal or jalr
    u32 target;  // KSEG0 guest address called, 0 through a register
};
// A word of a jump table of the game's text whose entries are known but whose
// order is the game's data: the word is one of entries[first..first+count).
struct PsxGameTableWord {
    u32 address;  // KSEG0 guest address
    u32 first;    // index of the first entry in the set's entry pool
    u32 count;    // number of entries
};
// The tables a game set made from its translated files carries besides its
// rows (generated with them): its calls in address order, and the words of the
// game's text that the routines' descriptions fix, in address order: the
// jump-table words whose entries are given in order (each names translated
// code), the fixed words (the jal instruction at each described call site,
// initialised words whose values are given) and the words of the jump tables
// whose order is the game's data, with the pool of their entries.
extern const PsxGameCallSite k_psx_game_call_sites[];
extern const u32 k_psx_game_call_site_count;
extern const PsxGameTextWord k_psx_game_text_words[];
extern const u32 k_psx_game_text_word_count;
extern const PsxGameTextWord k_psx_game_fixed_words[];
extern const u32 k_psx_game_fixed_word_count;
extern const PsxGameTableWord k_psx_game_table_words[];
extern const u32 k_psx_game_table_word_count;
extern const u32 k_psx_game_table_entries[];
// The described words the text guard compares besides the jump-table words
// given in order (psx_register_game_text_words): fixed words by value, table
// words by membership of their entries. Null tables with counts of 0 while
// none. Returns true, for the registering initializer.
bool psx_register_game_described_words(const PsxGameTextWord* fixed, u32 fixed_count, const PsxGameTableWord* tables,
                                       u32 table_count, const u32* entries);
u64 psx_text_digest_fnv1a64(const u8* data, u32 size);

// Mixed dispatch (mixed_dispatch.cpp).
int dirty_ram_dispatch(CPUState* ctx, u32 target, u32 stop);

// The words of the code status that a status stamp (below) reads besides the
// memory map's size, side by side so that a stamp compares them as two
// 64-bit words. Each is reached by its own name (after this block).
struct PsxCodeStatusWords {
    u32 code_gen;  // raised by every change of the dirty pages
    u32 text_gen;  // raised by every change of the text guard's state and the dirty test's switches
    u32 floor;     // the overlay region's floor
    u32 image_lo;  // where the game's text image starts
};
extern PsxCodeStatusWords g_code_status_words;

// Dirty pages.
extern u32 g_dirty_ram_exec_page_bitmap[64];
extern u32 g_dirty_ram_exec_pc_bitmap[65536];
extern u32 g_dirty_ram_dispatch_pc_bitmap[65536];
extern u32 g_dirty_ram_dispatch_seg_bitmap[3][65536];

int dirty_ram_is_dirty(u32 addr);
// The page bitmap and the two switches that dirty_ram_is_dirty reads (the
// switches are -1 until read from the environment at their first use).
extern u32 dirty_ram_bitmap[64];
extern int g_dirty_force_interp;     // PSX_FORCE_INTERP
extern int g_dirty_shellwin_interp;  // PSX_SHELLWIN_INTERP
extern u32 g_psx_ram_mask;           // the memory map's (memory.h)
extern u32 g_psx_ram_size;
int dirty_ram_read_switch(int* slot, const char* name);
void dirty_ram_mark_executable_range(u32 addr, u32 len);
void dirty_ram_clear_image_baseline(void);
void dirty_ram_mark_kernel_write(u32 addr);
u32 dirty_ram_get_bitmap(void);
u32 dirty_ram_get_bitmap_word(u32 i);
u32 dirty_ram_get_bitmap_word_count(void);
void dirty_ram_set_bitmap_words(const u32* src, u32 n);
void dirty_ram_reset_for_boot(void);
void dirty_ram_reset_for_memory_init(void);  // called by memory_init

// Text guard. [text_ref_lo, text_ref_hi) is the physical range the registered
// reference covers; both are 0 while none is registered.
extern u32 text_ref_lo, text_ref_hi;
// Pages whose RAM stores a hook may have to see whatever the flags and watch
// bitmaps say: the kernel area's, the watched word's and the text window's
// (each page the window touches). A store elsewhere needs none of those tests.
extern u32 g_ram_store_hook_pages[64];
extern u32 g_text_diverged_pages;
extern u64 g_text_native_blocked;
extern u64 g_text_exact_mismatches;
extern u32 g_text_exact_last_range_lo[5];  // start, length, first differing address, live byte, reference byte
void dirty_ram_register_text_image(u32 lo, const u8* data, u32 size);
// No game text (a start-up without a game): translated game code is off and
// the text window is not taken for game code, as after a refused reference.
void dirty_ram_refuse_text_image(void);
int dirty_ram_text_image_registered(void);
int dirty_ram_text_image_refused(void);
// Why dirty_ram_register_text_image would refuse the image ("" when it would
// take it), without registering anything: the start-up asks before it offers
// a source, so that a refused one falls through to the next.
const char* dirty_ram_text_image_mismatch(u32 lo, const u8* data, u32 size);
void text_guard_note_write(u32 addr, u32 value, u32 len);
int dirty_ram_text_native_ok(u32 addr);
extern int g_dirty_text_refused;  // dirty_ram_text_image_refused's answer
int dirty_ram_text_native_ok_ranges_from(const u32* ranges, u32 count);
int dirty_ram_text_native_ok_ranges(const u32* ranges, u32 count);
// The range test with how it passed: 0 refused, 1 intact after comparing
// bytes, 2 intact with every page clean. A 2 stands, with no test repeated,
// while the code-status stamp below is unchanged.
int dirty_ram_text_ranges_check(const u32* ranges, u32 count);
void dirty_ram_text_bless(u32 addr, const u8* src, u32 len);
void dirty_ram_text_guard_resync_after_restore(void);
u64 dirty_ram_text_native_blocked(void);
u32 dirty_ram_text_diverged_pages(void);
u32 dirty_ram_text_modified_bitmap_word(u32 i);
// The range test's own page bits: pages where a code word of the game
// translation set was loaded (the code part of the dirty pages) or changed by a
// store (the code part of the modified pages).
u32 dirty_ram_text_code_loaded_bitmap_word(u32 i);
u32 dirty_ram_text_code_modified_bitmap_word(u32 i);
u32 dirty_ram_text_diverged_bitmap_word(u32 i);
void dirty_ram_text_exact_mismatch_stats(u64* count, u32* record);

// Overlay watch.
extern u32 overlay_watch_bitmap[64];
void overlay_watch_set_range(u32 addr, u32 len);
void overlay_watch_clear_range(u32 addr, u32 len);
void overlay_watch_note_write(u32 addr, u32 len);
u32 overlay_watch_pagegen_sum(u32 addr, u32 len);
void overlay_watch_invalidate_after_ram_restore(void);

// Kernel bless (kernel_bless.cpp).
int psx_kernel_bless_dispatchable(u32 addr);
void psx_kernel_bless_note_range(u32 addr, u32 len);
int psx_kernel_patch_range_ends_at(u32 addr);
int psx_kernel_patch_ends_at(const u32 (*ranges)[2], u32 count, u32 addr);
int psx_kernel_patch_cmp(const u32 (*ranges)[2], u32 count, const u8* ram, const u8* rom, u32 ram_lo, u32 rom_off,
                         u32 start, u32 end, u64* skip_counter);
void psx_kernel_bless_stats(u64* record);
void psx_kernel_bless_reset_for_boot(void);
void psx_kernel_bless_resync_after_restore(void);
void psx_kernel_bless_note_write(u32 addr);

}  // extern "C"

inline constexpr u32& g_dirty_ram_code_gen = g_code_status_words.code_gen;
inline constexpr u32& g_dirty_text_gen = g_code_status_words.text_gen;
inline constexpr u32& g_overlay_region_floor = g_code_status_words.floor;
inline constexpr u32& g_text_image_lo = g_code_status_words.image_lo;

// Store-path gates: the RAM store hooks call text_guard_note_write and
// overlay_watch_note_write only when these hold for the physical RAM offset p
// (p < 0x800000), so a store they cannot act on costs one inline test each.
// overlay_watch_page_watched: p's page is watched, or the word at p was run or
// dispatched to by the interpreter (a store next to such code, into data on
// the same page, leaves the code's records alone and needs no hook).
inline bool text_guard_covers(u32 p) { return p >= text_ref_lo && p < text_ref_hi; }
inline bool overlay_watch_page_watched(u32 p) {
    const u32 pg = p >> 12;
    if ((overlay_watch_bitmap[pg >> 5] >> (pg & 31)) & 1u) return true;
    if (!((g_dirty_ram_exec_page_bitmap[pg >> 5] >> (pg & 31)) & 1u)) return false;
    return ((g_dirty_ram_exec_pc_bitmap[p >> 7] | g_dirty_ram_dispatch_pc_bitmap[p >> 7]) >> ((p >> 2) & 31u)) & 1u;
}

// The environment switches of the dirty test, read once at their first use.
inline int dirty_ram_force_interp() {
    const int v = g_dirty_force_interp;
    return v < 0 ? dirty_ram_read_switch(&g_dirty_force_interp, "PSX_FORCE_INTERP") : v;
}
inline int dirty_ram_shellwin_interp() {
    const int v = g_dirty_shellwin_interp;
    return v < 0 ? dirty_ram_read_switch(&g_dirty_shellwin_interp, "PSX_SHELLWIN_INTERP") : v;
}

// dirty_ram_text_native_ok for a game-text address, its refusal of a refused
// text answered inline once the forced-interpretation switch is read (either
// way the answer is 0).
inline int dirty_ram_text_native_ok_in_text(u32 addr) {
    if (g_dirty_text_refused && g_dirty_force_interp >= 0) return 0;
    return dirty_ram_text_native_ok(addr);
}

// The dirty test with the page bitmap it reads for pages that no bound or
// switch decides.
inline __attribute__((always_inline)) int dirty_ram_is_dirty_in(u32 addr, const u32* page_bitmap) {
    u32 p = addr & 0x1FFFFFFFu;
    if (p < 0x800000u) p &= g_psx_ram_mask;
    if (p >= g_psx_ram_size) return 0;
    if (p > 0xFFFFu && dirty_ram_force_interp()) return 1;
    if (p - 0x30000u < 0x2B000u && dirty_ram_shellwin_interp()) return 1;
    if (p >= g_overlay_region_floor) return 1;
    if (p >= 0x10000u && p < g_text_image_lo) return 1;
    return (page_bitmap[p >> 17] >> ((p >> 12) & 31)) & 1u;
}

// dirty_ram_is_dirty, inline for the dispatcher's hot paths.
inline __attribute__((always_inline)) int dirty_ram_is_dirty_inline(u32 addr) {
    return dirty_ram_is_dirty_in(addr, dirty_ram_bitmap);
}

// What the page-status answers read besides the page bitmaps: equal stamps
// mean equal answers for every range whose pages were all clean.
struct DirtyRamStatusStamp {
    PsxCodeStatusWords words;
    u32 ram_size, ram_mask;
};
inline DirtyRamStatusStamp dirty_ram_status_stamp() { return {g_code_status_words, g_psx_ram_size, g_psx_ram_mask}; }
inline bool dirty_ram_status_stamp_equal(const DirtyRamStatusStamp& a, const DirtyRamStatusStamp& b) {
    u64 aw[2], bw[2];
    __builtin_memcpy(aw, &a.words, sizeof aw);
    __builtin_memcpy(bw, &b.words, sizeof bw);
    return ((aw[0] ^ bw[0]) | (aw[1] ^ bw[1]) | (a.ram_size ^ b.ram_size) | (a.ram_mask ^ b.ram_mask)) == 0;
}
