// The effect pass region: its function rows and code ranges, the ten body
// entries over the whole routine, the translated loop step and epilogue with
// the table reset, and the untranslated entries ending in the
// unresolved-target report.
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "harness/game_machine.h"

#include "debug/crash/crash_report.h"
#include "game_dispatch.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/gte.h"

namespace game_test {
namespace {

constexpr u32 kTable = 0x80094708u, kFrame = 0x801FFE00u;

const PsxGameDispatchRow* row(u32 a) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
    return nullptr;
}

class EffectPass : public GameMachine {
protected:
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    u32 half(u32 a) const { return ram8(a) | (u32)ram8(a + 1) << 8; }
};

// 28 function rows tiling 0x8002497C-0x8002719B: eighteen section functions
// over their own bytes, ten entries over the whole routine.
TEST_F(EffectPass, FunctionRowsAndRanges) {
    struct Row {
        u32 address, start, length;
    };
    constexpr u32 W = 0x8002497Cu, L = 0x2820u;
    const Row rows[] = {
        {0x8002497Cu, 0x8002497Cu, 0x98},  {0x80024A14u, 0x80024A14u, 0x868}, {0x80024BCCu, W, L},
        {0x80024E1Cu, W, L},               {0x80024FC0u, W, L},                {0x800251C0u, W, L},
        {0x8002527Cu, 0x8002527Cu, 0xD4},  {0x80025350u, 0x80025350u, 0x460}, {0x8002548Cu, W, L},
        {0x80025758u, W, L},               {0x800257B0u, 0x800257B0u, 0x8},   {0x800257B8u, 0x800257B8u, 0xE0},
        {0x80025898u, 0x80025898u, 0x198}, {0x80025A30u, 0x80025A30u, 0xC},   {0x80025A3Cu, 0x80025A3Cu, 0x80C},
        {0x80025A80u, W, L},               {0x80026248u, 0x80026248u, 0x28},  {0x80026270u, 0x80026270u, 0x498},
        {0x800263D0u, W, L},               {0x80026708u, 0x80026708u, 0x388}, {0x80026A90u, 0x80026A90u, 0x68},
        {0x80026AF8u, 0x80026AF8u, 0xC0},  {0x80026BB8u, 0x80026BB8u, 0x15C}, {0x80026D14u, 0x80026D14u, 0x41C},
        {0x80026D24u, W, L},               {0x80027130u, 0x80027130u, 0x38},  {0x80027134u, W, L},
        {0x80027168u, 0x80027168u, 0x34},
    };
    u32 functions = 0, tiled = W;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
        const u32 a = k_psx_game_dispatch[i].address;
        if (a >= W && a < W + L && k_psx_game_dispatch[i].resume == 0) ++functions;
    }
    EXPECT_EQ(functions, 28u);
    for (const Row& want : rows) {
        const PsxGameDispatchRow* r = row(want.address);
        ASSERT_NE(r, nullptr) << std::hex << want.address;
        EXPECT_EQ(r->resume, 0u) << std::hex << want.address;
        EXPECT_EQ(k_psx_game_code_ranges[r->range_index].start, want.start) << std::hex << want.address;
        EXPECT_EQ(k_psx_game_code_ranges[r->range_index].length, want.length) << std::hex << want.address;
        if (want.start == want.address) {
            EXPECT_EQ(want.start, tiled) << std::hex << want.address << ": the section functions tile the routine";
            tiled += want.length;
        }
    }
    EXPECT_EQ(tiled, W + L);
    EXPECT_EQ(row(0x80027134u)->fn, &func_80027134);
    EXPECT_NE(row(0x80027134u)->fn, row(0x80027130u)->fn);
    // The stand-in's kind table names only the ten entries; kinds 6 and 30.
    const u32 entries[] = {0x80024BCCu, 0x80024E1Cu, 0x80024FC0u, 0x800251C0u, 0x8002548Cu,
                           0x80025758u, 0x80025A80u, 0x800263D0u, 0x80026D24u, 0x80027134u};
    for (u32 e : entries) {
        bool named = false;
        for (u32 k = 0; k < 84; ++k) named |= ram32(0x8007A928u + 4 * k) == e;
        EXPECT_TRUE(named) << std::hex << e << " is named by some kind";
    }
    for (u32 k = 0; k < 84; ++k) {
        const u32 w = ram32(0x8007A928u + 4 * k);
        EXPECT_NE(std::find(std::begin(entries), std::end(entries), w), std::end(entries)) << k;
    }
    EXPECT_EQ(ram32(0x8007A928u + 4 * 5), 0x800251C0u);
    EXPECT_EQ(ram32(0x8007A928u + 4 * 29), 0x800263D0u);
}

// 324 resume rows: the 82 of section A name the first entry's stub over the
// whole routine (so a resumption there runs in the shared body), the 242 of
// sections B to E name the section function that holds them, with its range.
TEST_F(EffectPass, ResumeRows) {
    constexpr u32 W = 0x8002497Cu, L = 0x2820u;
    const u32 sections[] = {0x8002497Cu, 0x80024A14u, 0x8002527Cu, 0x80025350u, 0x800257B0u, 0x800257B8u,
                            0x80025898u, 0x80025A30u, 0x80025A3Cu, 0x80026248u, 0x80026270u, 0x80026708u,
                            0x80026A90u, 0x80026AF8u, 0x80026BB8u, 0x80026D14u, 0x80027130u, 0x80027168u, W + L};
    u32 in_a = 0, in_b_to_e = 0, first_a = 0, last_a = 0, first_b = 0, last_b = 0;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
        const PsxGameDispatchRow& r = k_psx_game_dispatch[i];
        if (r.address < W || r.address >= W + L || r.resume == 0) continue;
        EXPECT_EQ(r.resume, r.address);
        EXPECT_EQ(r.range_count, 1u);
        const PsxCodeRange& range = k_psx_game_code_ranges[r.range_index];
        if (r.address < 0x8002527Cu) {
            EXPECT_EQ(r.fn, &func_80024BCC) << std::hex << r.address;
            EXPECT_EQ(range.start, W);
            EXPECT_EQ(range.length, L);
            if (!in_a++) first_a = r.address;
            last_a = r.address;
        } else {
            u32 k = 0;
            while (sections[k + 1] <= r.address) ++k;
            EXPECT_EQ(r.fn, row(sections[k])->fn) << std::hex << r.address;
            EXPECT_EQ(range.start, sections[k]) << std::hex << r.address;
            EXPECT_EQ(range.length, sections[k + 1] - sections[k]) << std::hex << r.address;
            if (!in_b_to_e++) first_b = r.address;
            last_b = r.address;
        }
    }
    EXPECT_EQ(in_a, 82u);
    EXPECT_EQ(in_b_to_e, 242u);
    EXPECT_EQ(first_a, 0x80024A24u);
    EXPECT_EQ(last_a, 0x80025250u);
    EXPECT_EQ(first_b, 0x800252B0u);
    EXPECT_EQ(last_b, 0x800270D0u);
    // The return points the handlers' calls come back to.
    for (u32 a : {0x80024CF0u, 0x80026AF8u, 0x80026D1Cu, 0x80026D94u, 0x80027014u, 0x80027028u, 0x80027048u,
                  0x80027084u, 0x800270D0u, 0x80026B2Cu, 0x80026BD0u, 0x80026CA8u, 0x80026CE0u, 0x80026CF4u})
        EXPECT_NE(row(a), nullptr) << std::hex << a;
    EXPECT_EQ(row(0x80024CF0u)->fn, &func_80024BCC);
    EXPECT_EQ(row(0x80026D94u)->fn, &func_80026D14);
}

// Loop step from 0x80027130: kind := v0, index and address step; below 40 on
// to the slot head, at 40 the epilogue restores the saved registers and
// returns to the pass's caller.
TEST_F(EffectPass, LoopStepAndEpilogue) {
    struct Case {
        u32 index;
        bool last;
    };
    for (const Case& c : {Case{0, false}, Case{38, false}, Case{39, true}}) {
        reset_game();
        const u32 slot = kTable + 24 * c.index;
        poke32(kFrame + 0x88, c.index);
        poke32(kFrame + 0x90, slot);
        for (u32 i = 0; i < 10; ++i) poke32(kFrame + 0xE8 + 4 * i, 0x4400u + i);
        poke32(kFrame + 0x10C, 0);  // the pass's caller: the harness
        poke16(slot + 0x16, 0x1234);
        ctx.gpr[29] = kFrame;
        ctx.gpr[30] = slot + 0x16;
        ctx.gpr[2] = 0xFFFFFFFFu;
        if (!c.last) play(0x80024A14u, [](GameMachine&) {});
        call(0x80027130u);
        EXPECT_EQ(half(slot + 0x16), 0xFFFFu) << c.index << ": the free marker";
        EXPECT_EQ(ram32(kFrame + 0x88), c.index + 1);
        EXPECT_EQ(ram32(kFrame + 0x90), slot + 24);
        if (c.last) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(ctx.gpr[29], kFrame + 0x110);
            for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ctx.gpr[16 + i], 0x4400u + i) << "s" << i;
            EXPECT_EQ(ctx.gpr[30], 0x4408u);
        } else {
            ASSERT_EQ(calls.size(), 1u) << c.index << ": on to the slot head";
            EXPECT_EQ(calls[0].callee, 0x80024A14u);
            EXPECT_EQ(ctx.gpr[30], slot + 24 + 0x16);
            EXPECT_EQ(ctx.gpr[29], kFrame);
        }
    }
}

// Entry part: the frame, RT from the view record, the frame words and the
// globals, then on into the slot head with fp on slot 0's kind.
TEST_F(EffectPass, EntryPart) {
    ctx.cop0[12] |= 0x40000000u;  // the GTE usable, as after the start-up
    constexpr u32 kView = 0x80100000u;
    poke32(0x8007BB7Cu, kView);
    const u32 matrix[5] = {0x00011000u, 0x00220033u, 0x0FFF0044u, 0xF0010055u, 0x00000066u};
    for (u32 i = 0; i < 5; ++i) poke32(kView + 0x3C + 4 * i, matrix[i]);
    for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x6600u + r;
    ctx.gpr[30] = 0x66FFu;
    ctx.gpr[28] = 0x8007B888u;
    u32 sp = 0, fp = 0;
    // The slot head is not translated: with a word of its code changed, the
    // fall-through goes through the dispatcher, where the test plays it.
    ctx.write32(0x80024A18u, 0);
    play(0x80024A14u, [&](GameMachine&) { sp = ctx.gpr[29], fp = ctx.gpr[30]; });
    run(0x8002497Cu);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(sp, 0x801FFF00u - 0x110);
    EXPECT_EQ(fp, 0x8009471Eu);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(gte_read_ctrl(&ctx, i), matrix[i]) << "RT word " << i;
    EXPECT_EQ(ram32(sp + 0x90), kTable);
    EXPECT_EQ(ram32(sp + 0x98), sp + 0x28);
    EXPECT_EQ(ram32(sp + 0xB8), 0xB60B60B7u);
    EXPECT_EQ(ram32(sp + 0x88), 0u);
    EXPECT_EQ(ram32(0x8007B904u), 0x8007F368u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ram32(sp + 0xE8 + 4 * i), 0x6610u + i) << "saved s" << i;
    EXPECT_EQ(ram32(sp + 0x108), 0x66FFu);
    EXPECT_EQ(ram32(sp + 0x10C), 0u) << "the return address";
}

TEST_F(EffectPass, TableReset) {
    for (u32 a = kTable - 24; a < kTable + 52 * 24; a += 2) poke16(a, 0x0101);
    call(0x8002719Cu);
    for (u32 i = 0; i < 51; ++i)
        for (u32 off = 0; off < 24; off += 2)
            EXPECT_EQ(half(kTable + 24 * i + off), off == 0x0C && i < 50 ? 0xFFFFu : 0x0101u) << i << " +" << off;
    EXPECT_EQ(half(0x80094714u), 0xFFFFu);
    EXPECT_EQ(half(0x80094BACu), 0xFFFFu);
    EXPECT_EQ(half(0x80094BC4u), 0x0101u);
    EXPECT_EQ(half(kTable - 24 + 0x0C), 0x0101u);
    EXPECT_EQ(ctx.gpr[2], 0xFFFFFFFFu);
    EXPECT_EQ(ctx.gpr[3], 0x80094BB8u);
    EXPECT_EQ(ctx.gpr[4], 0xFFFFFFFFu);
}

TEST_F(EffectPass, EveryBlockEnd) {
    auto snapshot = [&] {
        std::ostringstream o;
        for (u32 a = kTable; a < kTable + 51 * 24; a += 4) o << std::hex << ram32(a) << ',';
        o << ctx.gpr[2] << ',' << ctx.gpr[3] << ',' << ctx.gpr[4] << ',' << ctx.gpr[29] << ',' << ctx.gpr[30];
        for (u32 i = 16; i < 24; ++i) o << ',' << ctx.gpr[i];
        return o.str();
    };
    every_block_end(
        "reset", [&] { reset_game(); }, [&] { call(0x8002719Cu); }, snapshot);
    for (u32 index : {5u, 39u}) {
        every_block_end(
            "loop step",
            [&] {
                reset_game();
                poke32(kFrame + 0x88, index);
                poke32(kFrame + 0x90, kTable + 24 * index);
                for (u32 i = 0; i < 10; ++i) poke32(kFrame + 0xE8 + 4 * i, 0x5500u + i);
                poke32(kFrame + 0x10C, 0);
                ctx.gpr[29] = kFrame;
                ctx.gpr[30] = kTable + 24 * index + 0x16;
                ctx.gpr[2] = 0xFFFFFFFFu;
                play(0x80024A14u, [](GameMachine&) {});
            },
            [&] { call(0x80027130u); }, snapshot);
    }
}

}  // namespace
}  // namespace game_test
