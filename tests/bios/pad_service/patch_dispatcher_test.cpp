// The game-library patch dispatcher and its routines: the hash of the site
// words, the built-in catch-all tables through the table queries of a MIPS
// caller, tables planted in the machine's ROM, the halt on a miss, and every
// patch routine on a site of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bios/pad_service/pad_machine.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kSite = 0x80160000u, kMasks = 0x80161000u, kZeroRoutine = 0x80162000u;
constexpr u32 kCaller = 0x80120000u;

class PatchDispatcher : public PadMachine {
protected:
    void SetUp() override {
        PadMachine::SetUp();
        kernel_call(0xC0, 0x12);  // console start-up: prints reach the DUART
        g_expansion2.clear();
    }

    u32 hash(u32 words, u32 masks, u32 count) {
        ctx.gpr[4] = words;
        ctx.gpr[5] = masks;
        ctx.gpr[6] = count;
        call(0xBFC07DBCu);
        return ctx.gpr[2];
    }
    void site(const std::vector<u32>& words, u32 at = kSite) {
        for (size_t i = 0; i < words.size(); ++i) poke32(at + 4 * (u32)i, words[i]);
    }
    void masks(const std::vector<u8>& bytes) { poke_bytes(kMasks, bytes); }
    u32 site_word(u32 n, u32 at = kSite) const { return ram32(at + 4 * n); }

    // Replaces the ROM table of `selector` (1: C0, 0: B0) with the entries
    // given (hash, routine) and the mask bytes; the other entries are empty.
    void plant(u32 selector, const std::vector<std::pair<u32, u32>>& entries, const std::vector<u8>& mask) {
        u8* rom = memory_get_bios_rom_ptr();
        const u32 table = selector == 1 ? 0xA420u : 0xA480u, count = selector == 1 ? 8u : 10u;
        const u32 mask_at = selector == 1 ? 0xA4F8u : 0xA4FCu;
        std::memset(rom + table, 0, 12 * count);
        for (size_t i = 0; i < entries.size(); ++i) {
            const u32 w[3] = {entries[i].first, entries[i].second, 0xBFC09E10u};
            std::memcpy(rom + table + 12 * i, w, 12);
        }
        std::memcpy(rom + mask_at, mask.data(), 4);
    }
    // The hash of the site under the planted mask bytes, by the BIOS's hash.
    u32 site_hash(const std::vector<u8>& mask, u32 at = kSite) {
        masks(mask);
        return hash(at, kMasks, 16);
    }
    void dispatch(u32 selector, u32 at = kSite) {
        ctx.gpr[4] = at;
        ctx.gpr[5] = selector;
        call(0xBFC07E84u);
    }
    std::string duart() const {
        std::string s;
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802002u) s.push_back((char)b.value);
        return s;
    }
    static size_t occurrences(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
};

// A site of sixteen distinct, non-zero words.
std::vector<u32> sample_site() {
    std::vector<u32> w;
    for (u32 n = 0; n < 16; ++n) w.push_back(0x24030000u + 0x1111u * (n + 1));
    return w;
}

TEST_F(PatchDispatcher, HashValues) {
    site(std::vector<u32>(16, 0));
    for (const std::vector<u8>& m : {std::vector<u8>{0, 0, 0, 0}, std::vector<u8>{0xFF, 0xFF, 0xFF, 0xFF},
                                     std::vector<u8>{0x1B, 0xE4, 0x55, 0xAA}}) {
        masks(m);
        EXPECT_EQ(hash(kSite, kMasks, 16), 0x516A3159u) << "sixteen zeros under " << (int)m[0];
    }
    std::vector<u32> counting;
    for (u32 n = 0; n < 16; ++n) counting.push_back(n);
    site(counting);
    masks({0, 0, 0, 0});
    EXPECT_EQ(hash(kSite, kMasks, 16), 0xB3D7D11Bu);
    EXPECT_EQ(hash(kSite, kMasks, 0), 0x5810D659u) << "count 0 gives the seed";
}

// Code c of word n hashes like the word transformed by c under code 0.
TEST_F(PatchDispatcher, MaskCodesByPosition) {
    const u32 w = 0x8D2A1234u;
    const u32 transformed[4] = {w, w & 0xFFFF0000u, w & 0xFC000000u, 0};
    for (u32 n : {0u, 3u, 5u, 10u, 15u}) {
        for (u32 c = 1; c <= 3; ++c) {
            std::vector<u32> words = sample_site();
            std::vector<u8> m(4, 0);
            m[n / 4] = (u8)(c << (2 * (n % 4)));
            words[n] = w;
            site(words);
            masks(m);
            const u32 coded = hash(kSite, kMasks, 16);
            words[n] = transformed[c];
            site(words);
            masks({0, 0, 0, 0});
            EXPECT_EQ(coded, hash(kSite, kMasks, 16)) << "word " << n << " code " << c;
            EXPECT_NE(coded, hash(kCaller, kMasks, 16));
        }
    }
}

// A MIPS caller asks for the C0 and the B0 table; the site (its code after
// the call) sets v1 to 1..4 and v0 to 0xBAD before returning, so a patched
// site (words 0 and 1 no-ops, word 2 a branch over word 4) returns the table
// address instead.
void plant_caller(u32 at, u32 number, const std::function<void(u32, u32)>& poke) {
    const u32 code[] = {0x27BDFFF8u, 0xAFBF0004u, 0x240A00B0u, 0x0140F809u, 0x24090000u | number,
                        0x24030001u, 0x24030002u, 0x24030003u, 0x24030004u, 0x24020BADu,
                        0x8FBF0004u, 0x00000000u, 0x03E00008u, 0x27BD0008u};
    for (u32 i = 0; i < sizeof code / 4; ++i) poke(at + 4 * i, code[i]);
    for (u32 i = sizeof code / 4; i < 5 + 16; ++i) poke(at + 4 * i, 0);
}

TEST_F(PatchDispatcher, BuiltInTablesLetEverySitePass) {
    auto p = [this](u32 a, u32 v) { poke32(a, v); };
    plant_caller(kCaller, 0x56, p);
    plant_caller(kCaller + 0x100, 0x57, p);
    const std::vector<u8> before(g_psx_ram + 0x120000, g_psx_ram + 0x120200);
    const auto r = run_pad_driver({{kCaller}, {kCaller + 0x100}, {kCaller}});
    EXPECT_EQ(r, (std::vector<u32>{0xBADu, 0xBADu, 0xBADu})) << "the site runs unchanged";
    EXPECT_TRUE(std::vector<u8>(g_psx_ram + 0x120000, g_psx_ram + 0x120200) == before);
    const std::string text = duart();
    EXPECT_EQ(occurrences(text, "patch: C table, version 516a3159 (any C0 caller) at 80120014\r"), 2u) << text;
    EXPECT_EQ(occurrences(text, "patch: B table, version 516a3159 (any B0 caller) at 80120114\r"), 1u) << text;
    EXPECT_EQ(text.find("missing"), std::string::npos);
}

// A planted C0 entry for the caller's site: the patch makes the site branch
// over its own code, and the next query from it returns at once.
TEST_F(PatchDispatcher, PatchedSiteThroughTheTableQuery) {
    auto p = [this](u32 a, u32 v) { poke32(a, v); };
    plant_caller(kCaller, 0x56, p);
    const std::vector<u8> mask = {0x0F, 0, 0xF0, 0};
    plant(1, {{site_hash(mask, kCaller + 20), 0xBFC081ECu}}, mask);
    g_expansion2.clear();
    const auto r = run_pad_driver({{kCaller}, {kCaller}});
    EXPECT_EQ(r, (std::vector<u32>{0x494Cu, 0x494Cu}));
    const u32 s = kCaller + 20;
    EXPECT_EQ(site_word(0, s), 0u);
    EXPECT_EQ(site_word(1, s), 0u);
    EXPECT_EQ(site_word(2, s), 0x10000002u);
    EXPECT_EQ(site_word(3, s), 0u);
    EXPECT_EQ(site_word(4, s), 0x24020BADu) << "word 4 is skipped, not changed";
    EXPECT_EQ(ram32(0xAEF0), 1u) << "select pulse switch";
    EXPECT_EQ(occurrences(duart(), "patch: C table, version"), 1u) << "the second query returns at once";
}

struct RoutineCase {
    u32 routine, result, branch;   // branch: word 2 afterwards
    u32 kernel_word, kernel_value;  // 0: none
    std::vector<std::pair<u32, u32>> slots;  // (word A, word B) of each slot, in order
    std::vector<u32> values;                  // what each slot receives
};

// Every patch routine on a site of its own: word A of a slot 0x3C018009
// (upper half 0x8009), word B a low half of 0x1000 + 0x100 * B, so the slot
// is 0x80091000 + 0x100 * B.
TEST_F(PatchDispatcher, EveryPatchRoutine) {
    const std::vector<RoutineCase> cases = {
        {0xBFC08060u, 2, 0, 0, 0, {}, {}},
        {0xBFC08068u, 2, 0, 0, 0, {}, {}},
        {0xBFC08070u, 2, 0, 0, 0, {}, {}},
        {0xBFC08078u, 1, 0x10000000u, 0x4BFC, 1, {}, {}},
        {0xBFC0809Cu, 2, 0, 0, 0, {}, {}},
        {0xBFC080A4u, 2, 0, 0, 0, {}, {}},
        {0xBFC080ACu, 1, 0x10000009u, 0x4C04, 200, {}, {}},
        {0xBFC080D0u, 1, 0x10000009u, 0x4C04, 40, {}, {}},
        {0xBFC080F4u, 2, 0, 0, 0, {}, {}},
        {0xBFC080FCu, 2, 0, 0, 0, {}, {}},
        {0xBFC08104u, 2, 0, 0, 0, {}, {}},
        {0xBFC0810Cu, 1, 0x1000000Bu, 0xAEF0, 1, {{3, 4}, {6, 7}}, {0xBFC07734u, 0xBFC07744u}},
        {0xBFC0817Cu, 1, 0x1000000Au, 0xAEF0, 1, {{1, 3}, {4, 7}}, {0xBFC07734u, 0xBFC07744u}},
        {0xBFC081ECu, 1, 0x10000002u, 0xAEF0, 1, {}, {}},
        {0xBFC08220u, 1, 0x10000007u, 0xAEF4, 1, {}, {}},
        {0xBFC08254u, 1, 0x10000005u, 0xAEF4, 1, {}, {}},
        {0xBFC08288u, 1, 0x1000000Fu, 0xAEEC, 1, {{7, 8}}, {0x40B0u}},
        {0xBFC082DCu, 1, 0x1000000Cu, 0xAEEC, 1, {{3, 7}}, {0x40B0u}},
    };
    for (const RoutineCase& c : cases) {
        reset();
        SCOPED_TRACE(::testing::Message() << std::hex << c.routine);
        std::vector<u32> words = sample_site();
        for (const auto& ab : c.slots) {
            words[ab.first] = 0x3C018009u;
            words[ab.second] = 0x24210000u | (0x1000u + 0x100u * ab.second);
        }
        site(words);
        const std::vector<u8> low_before(g_psx_ram, g_psx_ram + 0xB200);
        ctx.gpr[4] = kSite;
        call(c.routine);
        EXPECT_EQ(ctx.gpr[2], c.result);
        if (c.result == 2) {
            for (u32 n = 0; n < 16; ++n) EXPECT_EQ(site_word(n), words[n]) << n;
            EXPECT_TRUE(std::vector<u8>(g_psx_ram, g_psx_ram + 0xB200) == low_before) << "kernel words unchanged";
            continue;
        }
        EXPECT_EQ(site_word(2), c.branch);
        EXPECT_EQ(site_word(3), 0u);
        EXPECT_EQ(site_word(0), words[0]) << "words 0 and 1 are the dispatcher's";
        EXPECT_EQ(site_word(1), words[1]);
        EXPECT_EQ(site_word(5), c.routine == 0xBFC08078u ? 0u : words[5]);
        EXPECT_EQ(ram32(c.kernel_word), c.kernel_value);
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(ram32(0x80091000u + 0x100u * c.slots[i].second), c.values[i]) << "slot " << i;
    }
}

// The slot address takes the low halfword as negative: 0x3C018009 and
// 0xFFF0 give 0x8008FFF0. Result 1: the dispatcher clears words 0 and 1,
// and a second query from the site does nothing.
TEST_F(PatchDispatcher, PlantedTableResultOne) {
    std::vector<u32> words = sample_site();
    words[7] = 0x3C018009u;
    words[8] = 0x2421FFF0u;
    site(words);
    const std::vector<u8> mask = {0, 0, 0, 0};
    plant(0, {{site_hash(mask), 0xBFC08288u}}, mask);
    g_expansion2.clear();
    dispatch(0);
    EXPECT_EQ(ram32(0x8008FFF0u), 0x40B0u);
    EXPECT_EQ(ram32(0xAEEC), 1u);
    for (u32 n : {0u, 1u, 3u}) EXPECT_EQ(site_word(n), 0u) << n;
    EXPECT_EQ(site_word(2), 0x1000000Fu);
    EXPECT_EQ(site_word(4), words[4]);
    const std::string first = duart();
    EXPECT_EQ(occurrences(first, "patch: B table, version"), 1u) << first;
    dispatch(0);
    EXPECT_EQ(duart(), first) << "an already patched site: no hash, no message";
}

// Each table is searched to its last entry and no further: the C0 table's
// eight entries end where the B0 table begins, the B0 table's ten where the
// mask bytes begin.
TEST_F(PatchDispatcher, EachTableEndsAtItsOwnCount) {
    struct Case {
        const char* name;
        u32 selector;
        u32 planted_in, at;  // the matching entry: table (selector) and index
        bool found;
    };
    const Case cases[] = {
        {"C0 query, its last entry", 1, 1, 7, true},
        {"B0 query, its last entry", 0, 0, 9, true},
        {"C0 query, the entry after its table", 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        kernel_call(0xC0, 0x12);
        site(sample_site());
        const std::vector<u8> mask = {0, 0, 0, 0};
        const u32 h = site_hash(mask);
        std::vector<std::pair<u32, u32>> entries(c.at, {h ^ 1, 0xBFC080ACu});
        entries.push_back({h, 0xBFC08060u});
        plant(1, {}, mask);
        plant(0, {}, mask);
        plant(c.planted_in, entries, mask);
        poke32(0x4C70, 1);
        g_expansion2.clear();
        dispatch(c.selector);
        const std::string text = duart();
        const std::string letter = c.selector == 1 ? "C" : "B";
        EXPECT_EQ(occurrences(text, "patch: " + letter + " table, version"), c.found ? 1u : 0u) << text;
        EXPECT_EQ(occurrences(text, "patch: " + letter + " table, unknown version"), c.found ? 0u : 1u) << text;
        EXPECT_EQ(ram32(0x4C04), 0u) << "no entry with another hash ran";
    }
}

TEST_F(PatchDispatcher, AlreadyPatchedSiteReturnsAtOnce) {
    std::vector<u32> words = sample_site();
    words[0] = words[1] = words[3] = 0;  // word 2 is not looked at
    site(words);
    dispatch(1);
    EXPECT_EQ(duart(), "");
    for (u32 n = 0; n < 16; ++n) EXPECT_EQ(site_word(n), words[n]);
}

TEST_F(PatchDispatcher, ResultTwoRepeatsAndResultZeroGoesOn) {
    site(sample_site());
    const std::vector<u8> mask = {0x40, 0x11, 0, 0xC3};
    const u32 h = site_hash(mask);
    plant(1, {{h ^ 1, 0xBFC080ACu}, {h, 0xBFC08060u}}, mask);
    g_expansion2.clear();
    dispatch(1);
    dispatch(1);
    EXPECT_EQ(occurrences(duart(), "patch: C table, version"), 2u) << "announced at every query";
    for (u32 n = 0; n < 16; ++n) EXPECT_EQ(site_word(n), sample_site()[n]);
    EXPECT_EQ(ram32(0x4C04), 0u) << "the entry with another hash did not run";

    // A routine that answers 0 (not this version): the next entry with the
    // same hash runs.
    poke32(kZeroRoutine, 0x03E00008u);      // jr ra
    poke32(kZeroRoutine + 4, 0x00001025u);  // move v0, zero
    plant(1, {{h, kZeroRoutine}, {h, 0xBFC080ACu}}, mask);
    g_expansion2.clear();
    dispatch(1);
    EXPECT_EQ(occurrences(duart(), "patch: C table, version"), 2u);
    EXPECT_EQ(ram32(0x4C04), 200u);
    EXPECT_EQ(site_word(2), 0x10000009u);
    for (u32 n : {0u, 1u, 3u}) EXPECT_EQ(site_word(n), 0u) << n;
}

TEST_F(PatchDispatcher, MissWithContinuePolicyReturns) {
    for (u32 selector : {0u, 1u, 2u}) {
        reset();
        kernel_call(0xC0, 0x12);
        site(sample_site());
        plant(0, {}, {0, 0, 0, 0});
        plant(1, {}, {0, 0, 0, 0});
        poke32(0x4C70, 1);
        g_expansion2.clear();
        dispatch(selector);
        const char letter = "BCx"[selector];
        const std::string text = duart();
        EXPECT_NE(text.find(std::string("patch: ") + letter + " table, unknown version"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("patch: ") + letter + " "), std::string::npos);
        EXPECT_NE(text.find("missing, going on\r"), std::string::npos) << text;
        EXPECT_EQ(text.find("halting"), std::string::npos);
        for (u32 n = 0; n < 16; ++n) EXPECT_EQ(site_word(n), sample_site()[n]);
    }
}

// Through the table queries: with no matching entry and the continue policy
// the queries still answer with their table addresses.
TEST_F(PatchDispatcher, TableQueriesAnswerAfterAMissWithContinuePolicy) {
    plant(0, {}, {0, 0, 0, 0});
    plant(1, {}, {0, 0, 0, 0});
    poke32(0x4C70, 1);
    EXPECT_EQ(run_pad_driver({{kcall(0xB0, 0x56)}, {kcall(0xB0, 0x57)}}), (std::vector<u32>{0x494Cu, 0x49CCu}));
    EXPECT_EQ(occurrences(duart(), "missing, going on\r"), 2u);
}

// Policy 0: the halt message, interrupts off, the expansion-2 byte register
// written, one line on standard error, then the spin (a bounded run shows
// the guest there with interrupts off).
TEST_F(PatchDispatcher, MissWithHaltPolicyReachesTheSpin) {
    site(sample_site());
    plant(1, {}, {0, 0, 0, 0});
    ctx.cop0[PSX_COP0_SR] = 0x401;
    g_block_ends.stop_at = 400000;
    ::testing::internal::CaptureStderr();
    dispatch(1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // One line of the host; the console's report comes as the TTY echo.
    EXPECT_EQ(occurrences(err, "\n") - occurrences(err, "tty: "), 1u) << err;
    EXPECT_NE(err.find("tty: "), std::string::npos) << err;
    EXPECT_NE(err.find("missing, halting\n"), std::string::npos) << err;
    EXPECT_NE(err.find("0xBFC08030"), std::string::npos) << err;
    const std::string text = duart();
    EXPECT_NE(text.find("missing, halting\r"), std::string::npos) << text;
    ASSERT_GE(g_block_ends.continuations.size(), 100u);
    for (size_t i = g_block_ends.continuations.size() - 100; i < g_block_ends.continuations.size(); ++i) {
        EXPECT_EQ(g_block_ends.continuations[i], 0xBFC08030u);
        EXPECT_EQ(g_block_ends.sr[i] & 1u, 0u) << "interrupts off";
    }
    bool byte_register = false;
    for (const ConsoleByte& b : g_expansion2) byte_register |= b.address == 0x1F802081u && b.value == 0;
    EXPECT_TRUE(byte_register);
}

}  // namespace
}  // namespace bios_test
