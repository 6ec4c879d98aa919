// The translation sets the dispatcher runs: the game's rows, index, code ranges
// and text digest, the BIOS's dispatch records and the built-in BIOS backends.
// They are built on a floor above the core (game/, bios/, or a test's own
// set); each set hands its tables over as the program starts (the generated
// tables and the backend's file register themselves from a static initializer,
// kept by an anchor the link line names). Until then, and in a program without
// a set, the tables are empty: no row, no record, no code range, a zero text
// digest, no built-in backend.
#pragma once

#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"

struct PsxBiosBackend;

extern "C" {

struct PsxTranslationSets {
    // The game set. The index is never null (an all-zero index while no set is
    // registered), so the lookup reads it without a test; the rows are read
    // only through a non-zero index entry.
    const u16* game_index;  // PSX_GAME_INDEX_WORDS entries
    const PsxGameDispatchRow* game_rows;
    u32 game_row_count;
    u32 game_range_count;
    const PsxCodeRange* game_ranges;
    const PsxGameTextDigest* game_text;  // never null (zero digest while empty)
    // The BIOS set: records sorted by key; null with a count of 0 while empty.
    const PsxBiosDispatchRecord* bios_records;
    u32 bios_record_count;
    // Words of the game's text that its translated code takes as they stand
    // (jump tables naming its resume points): an image without them is not
    // the text the set runs over. Null with a count of 0 while none.
    const PsxGameTextWord* game_words;
    u32 game_word_count;
};
extern PsxTranslationSets g_psx_translation_sets;

// Registration, from a set's static initializer, before the first dispatch (the
// text guard builds its map of code words from the ranges at its first use). A
// program links one set of each kind; a second registration of a kind would
// replace the first. Returns true, for the initializer's anchor.
bool psx_register_game_set(const PsxGameDispatchRow* rows, u32 row_count, const u16* index,
                           const PsxCodeRange* ranges, u32 range_count, const PsxGameTextDigest* text);
bool psx_register_bios_set(const PsxBiosDispatchRecord* records, u32 record_count);
// The game set's fixed text words, from their own unit's initializer.
bool psx_register_game_text_words(const PsxGameTextWord* words, u32 count);
// A built-in BIOS backend: it takes its place in the registry after the
// built-ins registered before it and ahead of every backend registered at run
// time, whenever the registry was first read.
bool psx_bios_register_builtin(const PsxBiosBackend* backend);

}  // extern "C"

// Game lookup shared by the game functions: the row for exactly a, or null.
inline const PsxGameDispatchRow* psx_game_lookup(u32 a) {
    u32 b = (a & 0x1FFFFFFFu) - PSX_GAME_INDEX_BASE;
    if ((a & 3u) != 0 || b > PSX_GAME_INDEX_LAST - PSX_GAME_INDEX_BASE) return nullptr;
    u32 n = g_psx_translation_sets.game_index[b >> 2];
    if (n == 0) return nullptr;
    const PsxGameDispatchRow* row = &g_psx_translation_sets.game_rows[n - 1];
    return row->address == a ? row : nullptr;
}
