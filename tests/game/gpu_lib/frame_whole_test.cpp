// The graphics library's frame with every routine translated: 603 rows (114
// entries, 489 resume points) and 114 ranges in the library's text, the
// index naming exactly those words; the last call of the range routine
// returning into the tail's entry; the BIOS jump of 0x8002D7A8 and its
// block at 0x8002D7B4 running on into the texture load; and the continuation
// of every block end the display and draw environment routines poll having
// a row.
#include <algorithm>
#include <array>
#include <set>

#include "game_dispatch.h"
#include "harness/game_machine.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/translation_sets.h"

namespace game_test {
namespace {

constexpr u32 kLo = 0x8002A8A8u, kHi = 0x8002DEA8u;

TEST(GpuLibWholeFrame, RowsRangesAndIndex) {
    u32 entries = 0, resumes = 0;
    std::set<u32> row_addresses;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
        const PsxGameDispatchRow& r = k_psx_game_dispatch[i];
        if (r.address < kLo || r.address >= kHi) continue;
        row_addresses.insert(r.address);
        EXPECT_EQ(r.range_count, 1u) << std::hex << r.address;
        if (r.resume == 0) {
            ++entries;
        } else {
            ++resumes;
            EXPECT_EQ(r.resume, r.address);
        }
        const PsxCodeRange& range = k_psx_game_code_ranges[r.range_index];
        EXPECT_TRUE(r.address >= range.start && r.address < range.start + range.length) << std::hex << r.address;
        if (r.resume == 0) {
            EXPECT_EQ(range.start, r.address);
        }
    }
    EXPECT_EQ(entries, 114u);
    EXPECT_EQ(resumes, 489u);
    EXPECT_EQ(row_addresses.size(), 603u);
    u32 ranges = 0;
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i)
        ranges += k_psx_game_code_ranges[i].start >= kLo && k_psx_game_code_ranges[i].start < kHi;
    EXPECT_EQ(ranges, 114u);
    // Of the 3,456 words, exactly the row addresses have an index entry.
    u32 indexed = 0;
    for (u32 a = kLo; a < kHi; a += 4) {
        const u32 n = k_psx_game_dispatch_index[((a & 0x1FFFFFFFu) - PSX_GAME_INDEX_BASE) >> 2];
        EXPECT_EQ(n != 0, row_addresses.count(a) == 1) << std::hex << a;
        if (n == 0) continue;
        ++indexed;
        EXPECT_EQ(k_psx_game_dispatch[n - 1].address, a);
    }
    EXPECT_EQ((kHi - kLo) / 4, 3456u);
    EXPECT_EQ(indexed, 603u);
    // No untranslated entry is left: every entry row runs a routine of its own.
    const PsxGameDispatchRow* tail = psx_game_lookup(0x8002B91Cu);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->resume, 0u) << "0x8002B91C is an entry, no resume point of the range routine";
    EXPECT_EQ(tail->fn, &func_8002B91C);
}

class GpuLibWhole : public GameMachine {};

TEST_F(GpuLibWhole, LastRangeCallEntersTheTailAsAPlainEntry) {
    // A put that programs the ranges: the GP1 07h call's return address is
    // the tail's entry, and the tail starts as a plain entry (it records its
    // own address before its copy call).
    reset_game();
    u32 ra_07 = 0, entry_at_copy = 0;
    std::vector<u32> words;
    play(0x8002C8A8u, [&](GameMachine&) {
        words.push_back(ctx.gpr[4]);
        if (ctx.gpr[4] >> 24 == 7) ra_07 = ctx.gpr[31];
    });
    play(0x80029E0Cu, [&](GameMachine&) { ctx.gpr[2] = 0; });
    play(0x8002781Cu, [&](GameMachine&) {
        entry_at_copy = g_psx_last_fn_entry;
        ctx.gpr[2] = ctx.gpr[4];
    });
    put_bytes(0x8007430Cu, std::vector<u8>(20, 0xFF));
    put_bytes(0x80100000u, std::vector<u8>{0, 0, 0, 0, 0x40, 1, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    bios_test::g_block_ends = bios_test::BlockEnds{};
    EXPECT_EQ(run(0x8002B454u, {0x80100000u}), 0x80100000u);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(ra_07, 0x8002B91Cu);
    EXPECT_EQ(entry_at_copy, 0x8002B91Cu);
    const auto& seen = bios_test::g_block_ends.continuations;
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0x8002B91Cu), seen.end()) << "polled with the tail's entry";
}

TEST_F(GpuLibWhole, BiosJumpAndTheBlockAfterIt) {
    // The jump: pc = 0xA0 with t1 = 0x49 and t2 = 0xA0, a0 and ra as the
    // caller set them.
    reset_game();
    ctx.gpr[4] = 0xE1000123u;
    ctx.gpr[31] = 0x80012340u;
    ctx.pc = 0;
    func_8002D7A8(&ctx);
    EXPECT_EQ(ctx.pc, 0xA0u);
    EXPECT_EQ(ctx.gpr[9], 0x49u);
    EXPECT_EQ(ctx.gpr[10], 0xA0u);
    EXPECT_EQ(ctx.gpr[4], 0xE1000123u);
    EXPECT_EQ(ctx.gpr[31], 0x80012340u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);

    // The block at 0x8002D7B4 runs on into the texture load: entered there,
    // the load gets the same rectangle and data as a call of 0x8002D7B8.
    std::vector<std::vector<u8>> rects;
    play(0x8002AED0u, [&](GameMachine&) {
        rects.push_back(bytes_at(ctx.gpr[4], 8));
        ctx.gpr[2] = 0;
    });
    const std::vector<u32> args = {0x80120000u, 1, 0, 640}, stack = {256, 64, 32};
    const u32 by_entry = run(0x8002D7B8u, args, stack);
    const u32 by_block = run(0x8002D7B4u, args, stack);
    EXPECT_EQ(by_entry, by_block);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], rects[1]);
    EXPECT_EQ(rects[1], (std::vector<u8>{0x80, 2, 0, 1, 32, 0, 32, 0})) << "x 640, y 256, 64 pixels at 8 bits";
}

TEST_F(GpuLibWhole, EveryContinuationOfTheEnvironmentRoutinesHasARow) {
    reset_game();
    play(0x8002C8A8u, [](GameMachine&) {});
    play(0x8002C9A0u, [](GameMachine&) {});
    play(0x80180000u, [](GameMachine&) {});
    poke32(0x8007429Cu, 0x80180000u);
    poke_bytes(0x800742A2u, {2, 1});
    poke32(0x800742A4u, 1024u | 512u << 16);
    bios_test::g_block_ends = bios_test::BlockEnds{};
    const u32 rec = 0x80100000u, buf = 0x80100100u;
    for (u32 mode : {0u, 1u}) {
        play(0x80029E0Cu, [this, mode](GameMachine&) { ctx.gpr[2] = mode; });
        for (s16 w : {256, 320, 368, 512, 640}) {
            for (s16 oy : {-100, 0, 300}) {
                put_bytes(0x8007430Cu, std::vector<u8>(20, 0xFF));
                const s16 ox = (s16)(oy / 2), ow = (s16)(oy > 0 ? 1 : 0), oh = (s16)(oy < 0 ? 1 : 0);
                std::vector<u8> r = {0, 0, 0, 0, (u8)w, (u8)(w >> 8), 0x20, 1, (u8)ox, (u8)((u16)ox >> 8),
                                     (u8)oy, (u8)((u16)oy >> 8), (u8)ow, 0, (u8)oh, 0, 1, 1, 0, 0};
                put_bytes(rec, r);
                run(0x8002B454u, {rec});
                run(0x8002B454u, {rec});
            }
        }
    }
    run(0x8002B94Cu, {buf});
    run(0x8002B980u);
    for (const auto& [x, w, fill] : std::vector<std::array<s16, 3>>{{0, 320, 0}, {0, 320, 1}, {16, -4, 1}, {0, 2000, 1}}) {
        std::vector<u8> d(92, 0);
        d[0] = (u8)x, d[4] = (u8)w, d[5] = (u8)((u16)w >> 8), d[6] = 0xF0, d[7] = 0xFF, d[0x18] = (u8)fill;
        put_bytes(rec, d);
        for (u32 f : {0x8002BC68u, 0x8002BA70u, 0x8002B9B0u, 0x8002BA30u}) run(f, {buf, rec});
        run(0x8002B288u, {rec});
        run(0x8002B348u, {0x80110000u, rec});
    }
    const std::vector<u32>& seen = bios_test::g_block_ends.continuations;
    EXPECT_GT(seen.size(), 500u);
    std::set<u32> missing, inside;
    for (u32 a : seen) {
        if (a < kLo || a >= kHi) continue;
        inside.insert(a);
        if (psx_game_lookup(a) == nullptr) missing.insert(a);
    }
    EXPECT_TRUE(missing.empty()) << std::hex << *missing.begin();
    EXPECT_GT(inside.size(), 120u) << "most block starts of the routines were reached";
}

}  // namespace
}  // namespace game_test
