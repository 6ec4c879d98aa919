// Dirty pages, the text guard (clean, modified and diverged pages, the
// translation set's digest) and the kernel bless.
#include <cstring>

#include "interp_env.h"
#include "mips_asm.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"

namespace interp_test {
namespace {

using namespace mips;

class DirtyRamTest : public InterpTest {};

TEST_F(DirtyRamTest, DirtyPagesAndTheOverlayFloor) {
    EXPECT_EQ(dirty_ram_is_dirty(0x80098000), 1);  // at the overlay region floor
    EXPECT_EQ(dirty_ram_is_dirty(0x80097FFC), 0);
    const u32 gen = g_dirty_ram_code_gen;
    dirty_ram_mark_executable_range(0x97000, 4);
    EXPECT_EQ(dirty_ram_is_dirty(0x80097FFC), 1);
    EXPECT_EQ(dirty_ram_is_dirty(0xA0097000), 1);  // any segment
    EXPECT_GT(g_dirty_ram_code_gen, gen);
    EXPECT_EQ(dirty_ram_is_dirty(0x80200000 + 0x97000), 1);  // the RAM mirror above 2 MB
    EXPECT_EQ(dirty_ram_is_dirty(0x9F000000), 0);            // not RAM

    // A range running past the end of RAM marks only the pages inside it.
    dirty_ram_mark_executable_range(0x1FF000, 0x2000);
    EXPECT_EQ(dirty_ram_get_bitmap_word(0x1FF >> 5), 1u << (0x1FF & 31));
    EXPECT_EQ(dirty_ram_get_bitmap_word_count(), 16u);

    // Between 0x10000 and the text start RAM counts as dirty.
    g_text_image_lo = 0x12000;
    EXPECT_EQ(dirty_ram_is_dirty(0x80011000), 1);
    EXPECT_EQ(dirty_ram_is_dirty(0x80012000), 0);

    // The start of the game accepts the loaded executable as the baseline.
    dirty_ram_mark_executable_range(0x40000, 0x100);
    dirty_ram_clear_image_baseline();
    EXPECT_EQ(dirty_ram_is_dirty(0x80040000), 0);
    EXPECT_EQ(dirty_ram_is_dirty(0x80098000), 1);
}

TEST_F(DirtyRamTest, KernelStoresMarkPageZero) {
    EXPECT_EQ(dirty_ram_get_bitmap(), 0u);
    write8(0x80000500, 1);
    EXPECT_EQ(dirty_ram_get_bitmap() & 1u, 1u);
    EXPECT_EQ(dirty_ram_is_dirty(0x80000500), 1);
}

TEST_F(DirtyRamTest, TextGuardCleanModifiedAndDiverged) {
    register_reference_text();
    ASSERT_EQ(dirty_ram_text_image_registered(), 1);
    EXPECT_EQ(dirty_ram_text_native_ok(0x80010000), 1);
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 1);

    // Writing the reference value again leaves the page unmodified.
    write32(0x80010004, k_text_words[1]);
    EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 0u);

    // A real change: the range check finds it and records where.
    write32(0x80010004, subu(V0, A0, A1));
    EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 1u << 0x10);
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 0);
    u64 mismatches = 0;
    u32 record[5];
    dirty_ram_text_exact_mismatch_stats(&mismatches, record);
    EXPECT_EQ(mismatches, 1u);
    EXPECT_EQ(record[0], 0x10000u);
    EXPECT_EQ(record[1], 8u);
    EXPECT_EQ(record[2], 0x10004u);
    EXPECT_EQ(record[3], subu(V0, A0, A1) & 0xFF);
    EXPECT_EQ(record[4], k_text_words[1] & 0xFF);

    // The entry check marks the page diverged; later checks refuse at once.
    EXPECT_EQ(dirty_ram_text_native_ok(0x80010000), 0);
    EXPECT_EQ(dirty_ram_text_diverged_pages(), 1u);
    EXPECT_EQ(dirty_ram_text_diverged_bitmap_word(0), 1u << 0x10);
    const u64 blocked = dirty_ram_text_native_blocked();
    EXPECT_EQ(dirty_ram_text_native_ok(0x80010000), 0);
    EXPECT_EQ(dirty_ram_text_native_blocked(), blocked + 1);

    // Blessing the new bytes makes them the reference: native code runs again.
    const u32 patched[2] = {k_text_words[0], subu(V0, A0, A1)};
    dirty_ram_text_bless(0x10000, reinterpret_cast<const u8*>(patched), sizeof patched);
    EXPECT_EQ(dirty_ram_text_diverged_pages(), 0u);
    EXPECT_EQ(dirty_ram_text_native_ok(0x80010000), 1);
    EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 1u << 0x10);  // stays
}

TEST_F(DirtyRamTest, ModifiedTextRunsInterpretedInsteadOfTheTranslation) {
    register_reference_text();
    write32(0x80010004, subu(V0, A0, A1));  // the game patched its own code
    store_code(0x80100000, {jal(0x80010000), addiu(A1, ZERO, 3), jr(ZERO), nop()});
    ctx.gpr[A0] = 10;
    ctx.gpr[SP] = 0x801FFF00;
    ASSERT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0), 1);
    EXPECT_EQ(g_native_callee_runs, 0);
    EXPECT_EQ(ctx.gpr[V0], 7u);  // the RAM code ran
}

TEST_F(DirtyRamTest, IntactAnswersFollowEveryChangeOfThePageStatus) {
    // On a clean page the range check trusts the page status and does not
    // compare the bytes, so a write that the text guard never saw is not
    // found. Each change below makes the page dirty or modified: the next
    // check compares and finds the difference, and undoing the change makes
    // the page clean again.
    register_reference_text();
    poke32(0x80010004, subu(V0, A0, A1));
    struct Case {
        const char* what;
        void (*make)();
        void (*undo)();
    };
    const Case cases[] = {
        {"code loaded on the page", [] { dirty_ram_mark_executable_range(0x10000, 4); },
         [] { dirty_ram_clear_image_baseline(); }},
        {"overlay floor lowered", [] { g_overlay_region_floor = 0x10000; }, [] { g_overlay_region_floor = 0x98000; }},
        {"text image start raised", [] { g_text_image_lo = 0x11000; }, [] { g_text_image_lo = 0x10000; }},
        {"text guard saw a write", [] { write32(0x80010004, subu(V0, A0, A1)); },
         [] {
             static u8 image[16];
             std::memcpy(image, k_text_words, sizeof image);
             dirty_ram_register_text_image(0x10000, image, sizeof image);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(psx_game_text_native_ok(0x80010000), 1);
        ASSERT_EQ(psx_game_text_native_ok(0x80010000), 1);
        c.make();
        EXPECT_EQ(psx_game_text_native_ok(0x80010000), 0);
        c.undo();
        EXPECT_EQ(psx_game_text_native_ok(0x80010000), 1);
    }
    // The answer belongs to the range, not to where the caller keeps it.
    u32 range[2] = {0x80010000, 8};
    EXPECT_EQ(dirty_ram_text_native_ok_ranges_from(range, 1), 1);
    range[1] = 0x20;  // past the end of the reference text
    EXPECT_EQ(dirty_ram_text_native_ok_ranges_from(range, 1), 0);
}

TEST_F(DirtyRamTest, IntactAnswersThatComparedBytesAreNotKept) {
    // A dirty page whose bytes still equal the reference passes by comparing
    // them; a later write the text guard never saw (poke) must then be found
    // by the next check, however often the page passed before.
    register_reference_text();
    dirty_ram_mark_executable_range(0x10000, 4);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(psx_game_text_native_ok(0x80010000), 1);
    poke32(0x80010004, subu(V0, A0, A1));
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 0);
    EXPECT_EQ(psx_dispatch_game_compiled(&ctx, 0x80010000), 0);
}

TEST_F(DirtyRamTest, CleanAnswersFollowTheRamSize) {
    // On clean pages the answer is kept; a smaller RAM window that no longer
    // holds the text's page drops it (the mirrored page is the one tested).
    register_reference_text();
    ASSERT_EQ(psx_game_text_native_ok(0x80010000), 1);
    ASSERT_EQ(psx_game_text_native_ok(0x80010000), 1);
    const u32 size = g_psx_ram_size, mask = g_psx_ram_mask;
    dirty_ram_mark_executable_range(0x0000, 4);  // page 0: the mirror of 0x10000 in a 64 KB window
    ASSERT_EQ(psx_game_text_native_ok(0x80010000), 1);
    poke32(0x80010004, subu(V0, A0, A1));  // unseen by the guard: only a compare finds it
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 1);  // the kept clean answer
    g_psx_ram_size = 0x10000;
    g_psx_ram_mask = 0xFFFF;
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 0);
    g_psx_ram_size = size;
    g_psx_ram_mask = mask;
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 1);
}

TEST_F(DirtyRamTest, RangeChecksRefuseEmptyOrOutsideRanges) {
    register_reference_text();
    const u32 zero_len[2] = {0x80010000, 0};
    const u32 outside[2] = {0x80020000, 8};
    const u32 too_long[2] = {0x80010000, 0x20};
    const u32 good[2] = {0x80010000, 8};
    for (const u32* r : {zero_len, outside, too_long}) {
        const u64 blocked = dirty_ram_text_native_blocked();
        EXPECT_EQ(dirty_ram_text_native_ok_ranges_from(r, 1), 0);
        EXPECT_EQ(dirty_ram_text_native_blocked(), blocked + 1);
    }
    EXPECT_EQ(dirty_ram_text_native_ok_ranges_from(good, 1), 1);
    EXPECT_EQ(dirty_ram_text_native_ok_ranges_from(nullptr, 1), 0);
    EXPECT_EQ(dirty_ram_text_native_ok_ranges_from(good, 0), 0);
}

TEST_F(DirtyRamTest, TextImageThatIsNotTheTranslatedTextIsRefused) {
    EXPECT_EQ(k_psx_game_text_digest.address, 0x80010000u);
    EXPECT_EQ(k_psx_game_text_digest.fnv1a64,
              psx_text_digest_fnv1a64(reinterpret_cast<const u8*>(k_text_words), sizeof k_text_words));
    struct Case {
        u32 lo;
        u32 size;
        bool alter;
        const char* why;
    };
    const Case cases[] = {
        {0x10000, 16, true, "differs from the text"},
        {0x10004, 12, false, "does not cover the text"},
        {0x10000, 8, false, "does not cover the text"},
    };
    for (const Case& c : cases) {
        reset_machine();
        static u8 image[16];
        std::memcpy(image, reinterpret_cast<const u8*>(k_text_words) + (c.lo - 0x10000), c.size);
        if (c.alter) image[5] ^= 1;
        ::testing::internal::CaptureStderr();
        dirty_ram_register_text_image(c.lo, image, c.size);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_NE(err.find("the game text is interpreted"), std::string::npos) << err;
        EXPECT_EQ(dirty_ram_text_image_registered(), 0);
        EXPECT_EQ(dirty_ram_text_image_refused(), 1);
        EXPECT_EQ(dirty_ram_text_native_ok(0x80010000), 0);
        EXPECT_EQ(psx_game_text_native_ok(0x80010000), 0);

        // A call into the text window runs the RAM code, never the translation.
        store_code(0x80100000, {jal(0x80010000), addiu(A1, ZERO, 3), jr(ZERO), nop()});
        ctx.gpr[A0] = 10;
        ctx.gpr[SP] = 0x801FFF00;
        ASSERT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0), 1);
        EXPECT_EQ(g_native_callee_runs, 0);
        EXPECT_EQ(ctx.gpr[V0], 13u);
    }
    // The matching image arms the guard again.
    register_reference_text();
    EXPECT_EQ(dirty_ram_text_image_refused(), 0);
    EXPECT_EQ(psx_game_text_native_ok(0x80010000), 1);
}

// Kernel functions of the test backend: 0x540-0x560 and 0x600-0x620 (patch
// range 0x610-0x618), image at ROM offset 0x1E4D4 for RAM 0x500.
void place_kernel(const std::vector<u32>& words540, const std::vector<u32>& words600) {
    for (size_t i = 0; i < words540.size(); ++i) {
        std::memcpy(g_rom + 0x1E4D4 + 0x40 + 4 * i, &words540[i], 4);
        poke32(0x80000540 + 4 * (u32)i, words540[i]);
    }
    for (size_t i = 0; i < words600.size(); ++i) {
        std::memcpy(g_rom + 0x1E4D4 + 0x100 + 4 * i, &words600[i], 4);
        poke32(0x80000600 + 4 * (u32)i, words600[i]);
    }
}

TEST_F(DirtyRamTest, KernelBlessVerifiesOnceAndInvalidatesOnWrites) {
    place_kernel({1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16});
    u64 stats[8];
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540), 1);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540), 1);
    psx_kernel_bless_stats(stats);
    EXPECT_EQ(stats[0], 2u);  // functions
    EXPECT_EQ(stats[1], 1u);  // blessed
    EXPECT_EQ(stats[3], 2u);  // native hits
    EXPECT_EQ(stats[4], 1u);  // verifies: once
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x544), 0);  // not an entry
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x4C00), 0);  // outside the window

    // A store into its code invalidates it; the next check compares again.
    write8(0x80000548, 0x77);
    psx_kernel_bless_stats(stats);
    EXPECT_EQ(stats[1], 0u);
    EXPECT_EQ(stats[5], 1u);  // invalidations
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540), 0);
    psx_kernel_bless_stats(stats);
    EXPECT_EQ(stats[2], 1u);  // mismatched
    EXPECT_EQ(stats[4], 2u);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540), 0);  // stays refused without another compare
    psx_kernel_bless_stats(stats);
    EXPECT_EQ(stats[4], 2u);

    // Differences inside a patch range are skipped.
    poke32(0x80000610, 0xDEADBEEF);
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x600), 1);
    psx_kernel_bless_stats(stats);
    EXPECT_EQ(stats[6], 1u);
    EXPECT_EQ(stats[7], 1u);
    EXPECT_EQ(psx_kernel_patch_range_ends_at(0x618), 1);
    EXPECT_EQ(psx_kernel_patch_range_ends_at(0x610), 0);

    // Code loaded over the window resets every state.
    dirty_ram_mark_executable_range(0x600, 4);
    psx_kernel_bless_stats(stats);
    EXPECT_EQ(stats[1] + stats[2], 0u);
}

// The memory map's own store path (not the test accessors) feeds the kernel
// rule, the text guard and the overlay watch at every width, also through a
// RAM mirror, and a plain store outside them changes none of their state.
TEST_F(DirtyRamTest, MemoryMapStoresFeedTheCodeStatusAtEveryWidth) {
    struct Width {
        void (*store)(u32, u32);
        u32 mask;
    };
    const Width widths[] = {{psx_write_byte, 0xFFu}, {psx_write_half, 0xFFFFu}, {psx_write_word, 0xFFFFFFFFu}};
    for (const Width& w : widths) {
        SCOPED_TRACE(w.mask);
        reset_machine();
        register_reference_text();
        overlay_watch_set_range(0x50000, 0x1000);
        g_dirty_ram_exec_page_bitmap[0x60 >> 5] |= 1u << (0x60 & 31);  // the interpreter ran code in page 0x60
        g_dirty_ram_exec_pc_bitmap[0x60 * 32] = 1;

        w.store(0x80080000, 0x1234);  // plain RAM: nothing to note
        EXPECT_EQ(dirty_ram_get_bitmap(), 0u);
        EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 0u);
        EXPECT_EQ(overlay_watch_pagegen_sum(0, 0x200000), 0u);
        EXPECT_EQ(g_dirty_ram_exec_pc_bitmap[0x60 * 32], 1u);

        w.store(0x8020FFFC, 1);  // the top of the kernel area, through the 2 MB mirror
        EXPECT_EQ(dirty_ram_get_bitmap(), 1u << 15);

        w.store(0x80010004, k_text_words[1] & w.mask);  // the reference value: unmodified
        EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 0u);
        w.store(0x80010004, (k_text_words[1] ^ 1u) & w.mask);
        EXPECT_EQ(dirty_ram_text_modified_bitmap_word(0), 1u << 0x10);

        w.store(0xA0050010, 7);  // a watched page
        EXPECT_EQ(overlay_watch_pagegen_sum(0x50000, 0x1000), 1u);
        EXPECT_EQ(overlay_watch_pagegen_sum(0, 0x200000), 1u);

        w.store(0x80060020, 7);  // data next to interpreted code: the code's record stays
        EXPECT_EQ(g_dirty_ram_exec_page_bitmap[0x60 >> 5], 1u << (0x60 & 31));
        EXPECT_EQ(g_dirty_ram_exec_pc_bitmap[0x60 * 32], 1u);
        w.store(0x80060000, 7);  // the interpreted word itself, the page's last record
        EXPECT_EQ(g_dirty_ram_exec_page_bitmap[0x60 >> 5], 0u);
        EXPECT_EQ(g_dirty_ram_exec_pc_bitmap[0x60 * 32], 0u);
    }
}

TEST_F(DirtyRamTest, PatchComparisonSkipsOnlyThePatchRanges) {
    u8 ram[64] = {}, rom[64] = {};
    const u32 ranges[2][2] = {{8, 12}, {20, 24}};
    struct Case {
        u32 diff_at;
        u32 start, end;
        int differs;
    };
    const Case cases[] = {{9, 0, 32, 0}, {12, 0, 32, 1}, {7, 0, 32, 1}, {21, 0, 32, 0}, {30, 0, 32, 1},
                          {30, 0, 30, 0}, {5, 5, 5, 0}, {5, 6, 32, 0}};
    for (const Case& c : cases) {
        std::memset(ram, 0, sizeof ram);
        ram[c.diff_at] = 1;
        u64 skips = 0;
        EXPECT_EQ(psx_kernel_patch_cmp(ranges, 2, ram, rom, 0, 0, c.start, c.end, &skips), c.differs)
            << c.diff_at << " in [" << c.start << "," << c.end << ")";
    }
}

TEST_F(DirtyRamTest, EmptyKernelWindowSwitchesTheBlessOff) {
    static const PsxBiosImage image = {0x500, 0x500, 0x1E4D4, 0, 0, 0x80000, 0, 0, "", "EMPTY", 1};
    static const u32 bodies[1][3] = {{0x540, 0x540, 0x560}};
    static const PsxBiosBackend backend = {&image, nullptr, nullptr, bodies, 1, nullptr, 0};
    psx_bios_activate(&backend);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(DirtyRamTest, KernelWindowBeyondTheRomIsFatal) {
    static const PsxBiosImage image = {0x500, 0x4BA0, 0x7F000, 0, 0, 0x80000, 0, 0, "", "BIG", 1};
    static const PsxBiosBackend backend = {&image, nullptr, nullptr, nullptr, 0, nullptr, 0};
    psx_bios_activate(&backend);
    EXPECT_EXIT(psx_kernel_bless_dispatchable(0x540), ::testing::ExitedWithCode(1),
                "FATAL: psx_bios_image kbless window \\[0x7F000,\\+0x46A0\\) exceeds the 524288-byte ROM");
}

}  // namespace
}  // namespace interp_test
