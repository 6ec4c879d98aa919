// The text guard keeps its intact answer for the game's code ranges while the
// guest writes the data of the text window, and drops it for a write into code.
//
// The test window is the reference text at 0x10000 (16 bytes): the translated
// function's code range is its first two words, the other two are data on the
// same page. Whether a range test compared bytes is seen through a write the
// guard cannot see (poke32): a test that compares finds it and refuses the
// translation, a test that trusts its kept answer lets the translation run.
#include <vector>

#include "interp_env.h"
#include "mips_asm.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/irq/dma.h"

namespace interp_test {
namespace {

using namespace mips;

constexpr u32 kProgram = 0x80100000u;  // interpreted guest code (above the overlay floor)
constexpr u32 kFunction = 0x80010000u;

class TextGuardCodeTest : public InterpTest {
protected:
    // Runs guest code at kProgram through the mixed dispatch (the interpreter).
    void run_guest(std::vector<u32> words) {
        words.insert(words.end(), {jr(ZERO), nop()});
        store_code(kProgram, words);
        ctx.gpr[SP] = 0x801FFF00u;
        ASSERT_EQ(dirty_ram_dispatch(&ctx, kProgram, 0), 1);
    }
    // The answer of the range test, asked twice so that a kept answer is used.
    void expect_translation_runs(bool runs) {
        EXPECT_EQ(psx_game_text_native_ok(kFunction), runs ? 1 : 0);
        EXPECT_EQ(psx_game_text_native_ok(kFunction), runs ? 1 : 0);
    }
};

TEST_F(TextGuardCodeTest, GuestStoreIntoCodeIsCaught) {
    // The interpreted program patches the function's second word, then calls
    // it: the patched RAM code runs, not the translation (v0 = a0 - a1).
    register_reference_text();
    expect_translation_runs(true);
    const u32 patch = subu(V0, A0, A1);
    ctx.gpr[A0] = 10;
    run_guest({lui(T0, 0x8001), lui(T1, patch >> 16), ori(T1, T1, patch & 0xFFFF), sw(T1, T0, 4), jal(kFunction),
               addiu(A1, ZERO, 3)});
    EXPECT_EQ(g_native_callee_runs, 0);
    EXPECT_EQ(ctx.gpr[V0], 7u);
    EXPECT_EQ(dirty_ram_text_code_modified_bitmap_word(0), 1u << 0x10);
    expect_translation_runs(false);
}

TEST_F(TextGuardCodeTest, CodePutBackByTheGuestIsIntactAgain) {
    // Code cleared and then written back with the reference's words (as a
    // loader that clears memory before it copies the program does): the
    // answer stands again without comparing bytes.
    register_reference_text();
    run_guest({lui(T0, 0x8001), sw(ZERO, T0, 0), sw(ZERO, T0, 4)});
    EXPECT_EQ(dirty_ram_text_code_modified_bitmap_word(0), 1u << 0x10);
    expect_translation_runs(false);
    const u32 w0 = k_text_words[0], w1 = k_text_words[1];
    run_guest({lui(T0, 0x8001), lui(T1, w0 >> 16), ori(T1, T1, w0 & 0xFFFF), sw(T1, T0, 0), lui(T1, w1 >> 16),
               ori(T1, T1, w1 & 0xFFFF), sw(T1, T0, 4)});
    EXPECT_EQ(dirty_ram_text_code_modified_bitmap_word(0), 0u);
    EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 1u << 0x10);  // the page stays modified for the entry test
    poke32(0x80010004u, subu(V0, A0, A1));  // unseen: only a compare finds it
    expect_translation_runs(true);
}

TEST_F(TextGuardCodeTest, GuestStoreIntoWindowDataKeepsTheAnswer) {
    // A store into the data words after the code: the guard sees it (the page
    // counts as modified for the entry test), but the code range's answer
    // stands without comparing bytes, and the translation runs.
    register_reference_text();
    expect_translation_runs(true);
    run_guest({lui(T0, 0x8001), addiu(T1, ZERO, 0x5A5A), sw(T1, T0, 8), sw(T1, T0, 12)});
    EXPECT_EQ(peek32(0x80010008u), 0x5A5Au);
    EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 1u << 0x10);
    EXPECT_EQ(dirty_ram_text_code_modified_bitmap_word(0), 0u);
    poke32(0x80010004u, subu(V0, A0, A1));  // unseen: only a compare finds it
    expect_translation_runs(true);
    ctx.gpr[A0] = 10;
    ctx.gpr[A1] = 3;
    ctx.gpr[RA] = 0;
    ASSERT_EQ(psx_dispatch_game_compiled(&ctx, kFunction), 1);
    EXPECT_EQ(g_native_callee_runs, 1);
    EXPECT_EQ(ctx.gpr[V0], 13u);
}

TEST_F(TextGuardCodeTest, ANewSetsRowIsRangeTestedBeforeItsFirstAnswerIsKept) {
    // The answer for the function kept under the current code status; then a
    // set registered whose row for the same function has a code range that
    // runs past the reference text, the code status unchanged: the new row is
    // range-tested (and refused), not answered from what the old set kept.
    register_reference_text();
    expect_translation_runs(true);
    const PsxTranslationSets old = g_psx_translation_sets;
    ASSERT_EQ(old.game_row_count, 1u);
    static const PsxCodeRange ranges[] = {{kFunction, 0x20}};
    static PsxGameDispatchRow rows[1];
    rows[0] = {kFunction, 0, 0, 1, old.game_rows[0].fn};
    psx_register_game_set(rows, 1, old.game_index, ranges, 1, old.game_text);
    expect_translation_runs(false);
    psx_register_game_set(old.game_rows, old.game_row_count, old.game_index, old.game_ranges, old.game_range_count,
                          old.game_text);
    expect_translation_runs(true);
}

TEST_F(TextGuardCodeTest, CdLoadsIntoTheWindow) {
    // Loads by the CD-ROM's DMA path (stores through the guard, then the pages
    // marked as loaded): into the data words the answer stands; into code,
    // even with the reference's own words, the range test compares again.
    const u32 data[2] = {0x1234u, 0x5678u};
    const u32 differing[2] = {k_text_words[0], subu(V0, A0, A1)};
    struct Case {
        const char* what;
        u32 address;
        const u32* words;
        bool runs_after_poke;
    };
    const Case cases[] = {
        {"data words of a code page", 0x10008u, data, true},
        {"code words equal to the reference", 0x10000u, k_text_words, false},
        {"code words that differ", 0x10000u, differing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_machine();
        register_reference_text();
        expect_translation_runs(true);
        ASSERT_EQ(dma_host_cdrom_write(c.address, c.words, 8, -1), 1);
        EXPECT_EQ(dirty_ram_is_dirty(0x80010000u), 1);  // the page is dirty either way
        poke32(0x80010000u, k_text_words[0]);
        poke32(0x80010004u, subu(V0, A0, A1));
        expect_translation_runs(c.runs_after_poke);
    }
}

}  // namespace
}  // namespace interp_test
