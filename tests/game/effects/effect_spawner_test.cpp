// The effect spawner on the harness: the search and fit test, the spawn
// handlers reached through the stand-in's spawn table, the spin and group
// handlers, the rows of the piece and the alias body, and re-entry at every
// block end.
#include <algorithm>
#include <deque>
#include <sstream>

#include "harness/game_machine.h"

#include "game_dispatch.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

constexpr u32 kSpawn = 0x800271C4u, kRandom = 0x8002788Cu, kSine = 0x8002DEA8u, kCosine = 0x8002DF78u,
              kSound = 0x800141B0u;
constexpr u32 kGp = 0x8007B888u, kTable = 0x80094708u, kNext = 0x8007BB90u, kArg0 = 0x8007BB8Cu,
              kArg1 = 0x8007BB94u, kArg2 = 0x8007BB98u, kPaused = 0x8007B8F8u, kClock = 0x8007B9D0u;
constexpr u32 kFill = 0x5A5Au;  // every halfword of a record before a case

class Spawner : public GameMachine {
protected:
    std::deque<u32> draws;  // the random numbers the played rand hands out
    u32 drawn = 0;

    void SetUp() override {
        GameMachine::SetUp();
        prepare();
    }
    void prepare() {
        reset_game();
        draws.clear();
        drawn = 0;
        for (u32 a = kTable - 24; a < kTable + 51 * 24; a += 2) poke16(a, kFill);
        poke32(kNext, 0), poke32(kPaused, 0), poke32(kClock, 0);
        poke32(kArg0, 0), poke32(kArg1, 0), poke32(kArg2, 0);
        play(kRandom, [this](GameMachine&) {
            ++drawn;
            u32 v = 0x1234u;
            if (!draws.empty()) v = draws.front(), draws.pop_front();
            ctx.gpr[2] = v;
        });
        play(kSound, [this](GameMachine&) { ctx.gpr[2] = 0; });
    }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    u32 half(u32 a) const { return ram8(a) | (u32)ram8(a + 1) << 8; }
    static u32 rec(s32 i) { return kTable + (u32)(24 * i); }
    void set_record(u32 i, s32 life, u32 kind) { poke16(rec(i) + 0x0C, (u32)life), poke16(rec(i) + 0x16, kind); }
    // Runs the spawner with s2 = s and returns v0.
    u32 spawn(s32 x, s32 y, s32 z, s32 n, u32 kind, u32 s = 0) {
        ctx.gpr[28] = kGp;
        ctx.gpr[18] = s;
        return run(kSpawn, {(u32)x, (u32)y, (u32)z, (u32)n}, {kind | 0xABCD0000u});
    }
    // The fields of record i: x y z life p0 p1 p2 p3 kind.
    std::string fields(s32 i) const {
        std::ostringstream o;
        o << (s32)ram32(rec(i)) << ' ' << (s32)ram32(rec(i) + 4) << ' ' << (s32)ram32(rec(i) + 8);
        for (u32 off = 0x0C; off <= 0x16; off += 2) o << ' ' << std::hex << half(rec(i) + off) << std::dec;
        return o.str();
    }
    // Everything a call can change: the table with its neighbours, the index,
    // the draws and the saved registers.
    std::string state(bool with_calls = true) const {
        std::ostringstream o;
        for (s32 i = -1; i <= 50; ++i) o << fields(i) << '|';
        o << "next=" << (s32)ram32(kNext) << " drawn=" << drawn;
        // A callee left mid-way and resumed is seen twice: re-entry runs
        // compare the played callees only.
        for (const GuestCall& c : calls)
            if (with_calls || c.callee == kSound) o << ' ' << std::hex << c.callee << '(' << c.a[0] << ',' << c.a[1] << ',' << c.a[2] << ',' << c.a[3] << ')';
        o << " s=" << std::hex;
        for (u32 r : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 30u}) o << ctx.gpr[r] << ',';
        return o.str();
    }
    std::vector<u32> callees() const {
        std::vector<u32> v;
        for (const GuestCall& c : calls) v.push_back(c.callee);
        return v;
    }
};

TEST_F(Spawner, PausedDrawsNothingAndWritesNothing) {
    poke32(kPaused, 7);
    poke32(kNext, 5);
    const std::string before = state();
    EXPECT_EQ(spawn(1, 2, 3, 1, 30), 7u) << "v0 holds the pause flag";
    EXPECT_EQ(drawn, 0u);
    EXPECT_EQ(state(), before);
}

// The search, the fit test and the index, with kind 0 (position and kind
// only) unless a case names another kind.
TEST_F(Spawner, SearchAndFitCases) {
    struct Case {
        const char* what;
        s32 next, n;
        u32 kind;
        std::vector<std::pair<u32, s32>> blocked;  // records with keep set and this life
        s32 placed, next_after;
    };
    const Case cases[] = {
        {"reusable record at the index", 5, 1, 0, {}, 5, 6},
        {"keep set but expired: reusable", 5, 1, 0x8000, {{5, 0}}, 5, 6},
        {"keep set and live: passed over", 5, 1, 0, {{5, 1}, {6, 200}}, 7, 8},
        {"n 1 at 39: record 0 placed", 39, 1, 0, {}, 0, 1},
        {"n 3 at 36: 39 is the last, fits", 36, 3, 0, {}, 36, 39},
        {"n 3 at 37: no room, record 0", 37, 3, 0, {}, 0, 3},
        {"n 3 at 36 with 36 blocked: 37 fails the fit", 36, 3, 0, {{36, 9}}, 0, 3},
        {"n 0 at 12: same record next time", 12, 0, 0, {}, 12, 12},
        {"kind 85 goes straight to the closing step", 4, 2, 85, {}, 4, 6},
        {"a negative count is taken as 0", 3, -1, 0, {}, 3, 3},
        {"a negative count at 0 stays inside the table", 0, -5, 0x8000, {}, 0, 0},
    };
    for (const Case& c : cases) {
        prepare();
        poke32(kNext, (u32)c.next);
        for (const auto& b : c.blocked) set_record(b.first, b.second, 0x8001);
        std::vector<std::string> before;
        for (s32 i = -1; i <= 50; ++i) before.push_back(fields(i));
        u32 life = kFill;
        for (const auto& b : c.blocked)
            if ((s32)b.first == c.placed) life = (u32)b.second & 0xFFFFu;
        spawn(-100, 200, 300000, c.n, c.kind);
        EXPECT_EQ((s32)ram32(kNext), c.next_after) << c.what;
        EXPECT_EQ(drawn, 2u) << c.what << ": two draws whatever the kind";
        std::ostringstream want;
        want << "-100 200 300000 " << std::hex << life << " 5a5a 5a5a 5a5a 5a5a " << c.kind;
        EXPECT_EQ(fields(c.placed), want.str()) << c.what;
        for (s32 i = -1; i <= 50; ++i)
            if (i != c.placed) {
                EXPECT_EQ(fields(i), before[(size_t)(i + 1)]) << c.what << ": record " << i;
            }
    }
}

TEST_F(Spawner, FailedSearchThenRecordZero) {
    poke32(kNext, 30);
    for (u32 i = 30; i < 40; ++i) set_record(i, 50, 0x8003);
    set_record(0, 50, 0x8003);
    const std::string before = state();
    EXPECT_EQ(spawn(1, 2, 3, 1, 30), 0u) << "v0 after a failed search";
    EXPECT_EQ((s32)ram32(kNext), 40);
    EXPECT_EQ(drawn, 2u);
    EXPECT_EQ(callees(), (std::vector<u32>{kRandom, kRandom})) << "no handler, no sound";
    EXPECT_EQ(state().substr(0, state().find("next=")), before.substr(0, before.find("next=")));
    // The next call ends its search at once and takes record 0, live and kept.
    spawn(7, 8, 9, 1, 0);
    EXPECT_EQ(fields(0), "7 8 9 32 5a5a 5a5a 5a5a 5a5a 0");
    EXPECT_EQ((s32)ram32(kNext), 1);
}

// The one-record handlers through the stand-in's spawn table (kinds 1, 2, 3
// and 6), with their life and the fields they leave alone.
TEST_F(Spawner, OneRecordHandlers) {
    struct Case {
        u32 kind;
        const char* fields;  // life p0 p1 p2 p3 kind (hex)
    };
    const Case cases[] = {
        {1, "10 ffe9 1 0 5a5a 1"},
        {2, "10 5a5a 5a5a 0 5a5a 2"},
        {3, "10 ffe9 5a5a 0 5a5a 3"},
        {6, "100 2 ffe9 5a5a 96 6"},
        {0x8006, "100 2 ffe9 5a5a 96 8006"},
    };
    for (const Case& c : cases) {
        prepare();
        poke32(kNext, 10);
        poke32(kArg0, (u32)-23), poke32(kArg1, 1), poke32(kArg2, 150);
        spawn(5, 6, 7, 1, c.kind);
        EXPECT_EQ(fields(10), std::string("5 6 7 ") + c.fields) << c.kind;
        EXPECT_EQ((s32)ram32(kNext), 11) << c.kind;
        EXPECT_EQ(fields(11), "1515870810 1515870810 1515870810 5a5a 5a5a 5a5a 5a5a 5a5a 5a5a") << c.kind;
    }
    // A kept kind blocks the search while it lives.
    poke32(kNext, 10);
    spawn(1, 1, 1, 1, 2);
    EXPECT_EQ(ram32(kNext), 12u) << "record 10 (kind 0x8006, life 256) passed over, 11 placed";
    EXPECT_EQ(fields(11), "1 1 1 10 5a5a 5a5a 0 5a5a 2");
}

TEST_F(Spawner, GroupHandler) {
    struct Case {
        s32 n;
        u32 angle_draw;
    };
    for (const Case& c : {Case{3, 0x7FFF}, Case{1, 0x0123}}) {
        prepare();
        poke32(kNext, 20);
        draws = {c.angle_draw, 0};
        for (s32 j = 0; j < c.n; ++j) draws.insert(draws.end(), {0x20u + (u32)j, 0x1FFu + 2 * (u32)j, 0xF3u + (u32)j});
        spawn(-1, -2, -3, c.n, 8);
        const u32 a = c.angle_draw & 0xFFF;
        for (s32 j = 0; j < c.n; ++j) {
            std::ostringstream want;
            want << "-1 -2 -3 " << std::hex << 255 << ' ' << ((a + 240 * j) & 0xFFFF) << ' '
                 << ((u32)(-(s32)((0x1FF + 2 * j) & 0xFF) - 112) & 0xFFFF) << ' ' << 32 + ((0x20 + j) & 31) << ' '
                 << 8 + ((0xF3 + j) & 15) << " 8";
            EXPECT_EQ(fields(20 + j), want.str()) << "n " << c.n << " record " << j;
        }
        EXPECT_EQ(fields(20 + c.n), "1515870810 1515870810 1515870810 5a5a 5a5a 5a5a 5a5a 5a5a 8")
            << "the record after the group gets the kind";
        EXPECT_EQ((s32)ram32(kNext), 20 + c.n);
        EXPECT_EQ(drawn, 2u + 3u * (u32)c.n);
    }
    // n 0: the closing step writes the kind into the placed record only.
    prepare();
    poke32(kNext, 20);
    spawn(4, 5, 6, 0, 8);
    EXPECT_EQ(fields(20), "4 5 6 5a5a 5a5a 5a5a 5a5a 5a5a 8");
    EXPECT_EQ(ram32(kNext), 20u);
}

// The spin handler: offsets on a circle of 200 from the real sine and
// cosine, the phase from s2 and the frame clock, the draws and the sound.
TEST_F(Spawner, SpinHandler) {
    auto trig = [&](u32 fn, u32 p) {
        ctx.gpr[4] = p;
        call(fn);
        return (s32)ctx.gpr[2];
    };
    struct Case {
        u32 s, clock;
        s32 dx, dy;  // 0x7FFFFFFF: from the routines
    };
    const Case cases[] = {
        {0, 0, 0, 200},
        {0, 107374208u, 200, 0},  // 40 x clock wraps to P = 1024
        {1, 3, 0x7FFFFFFF, 0x7FFFFFFF},
        {0xFFFFFFFFu, 0, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        prepare();
        const u32 p = 350u * c.s + 40u * c.clock;
        s32 dx = c.dx, dy = c.dy;
        if (dx == 0x7FFFFFFF) dx = (200 * trig(kSine, p)) >> 12, dy = (200 * trig(kCosine, p)) >> 12;
        let_run(kSine), let_run(kCosine);
        poke32(kClock, c.clock);
        poke32(kNext, 2);
        draws = {0, 0, 0x6, 0x3, 0x1AB};
        spawn(1000, 2000, 3000, 1, 30, c.s);
        std::ostringstream want;
        want << 1000 + dx << ' ' << 2000 + dy << " 3000 20 ffec ffe2 1 5a5a 1e";
        EXPECT_EQ(fields(2), want.str()) << "s " << c.s << " clock " << c.clock;
        EXPECT_EQ(ram32(kNext), 3u);
        ASSERT_EQ(callees(), (std::vector<u32>{kRandom, kRandom, kSine, kCosine, kRandom, kRandom, kRandom, kSound}));
        EXPECT_EQ(calls[2].a[0], p);
        EXPECT_EQ(calls[3].a[0], p) << "the clock read again gives the same phase";
        EXPECT_EQ(calls[7].a[0], 3u);
        EXPECT_EQ(calls[7].a[1], 0xFFFFFFFFu);
        EXPECT_EQ(calls[7].a[2], 0xABu);
        EXPECT_EQ(calls[7].a[3], 0u);
    }
}

// Saved registers come back; the caller's frame below sp is the spawner's.
TEST_F(Spawner, SavedRegistersKept) {
    for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x11110000u + r;
    ctx.gpr[30] = 0x2222u;
    draws = {0, 0, 1, 1, 1};
    ctx.gpr[28] = kGp;
    run(kSpawn, {1, 2, 3, 1}, {30});
    for (u32 r = 16; r <= 23; ++r) EXPECT_EQ(ctx.gpr[r], 0x11110000u + r) << r;
    EXPECT_EQ(ctx.gpr[30], 0x2222u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

// Rows: the entry word, the piece with its resume rows, the seven table
// targets as entries of the body over the whole routine, the handlers'
// resume points as the body's rows.
TEST_F(Spawner, Rows) {
    auto row = [](u32 a) -> const PsxGameDispatchRow* {
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
            if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
        return nullptr;
    };
    auto range = [](const PsxGameDispatchRow* r) {
        return std::make_pair(k_psx_game_code_ranges[r->range_index].start, k_psx_game_code_ranges[r->range_index].length);
    };
    const PsxGameDispatchRow* entry = row(0x800271C4u);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(range(entry), std::make_pair(0x800271C4u, 4u));
    const PsxGameDispatchRow* piece = row(0x800271C8u);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(range(piece), std::make_pair(0x800271C8u, 0x368u));
    for (u32 a : {0x80027214u, 0x8002721Cu, 0x80027228u, 0x80027258u, 0x80027264u, 0x8002726Cu, 0x8002727Cu,
                  0x80027284u, 0x8002729Cu, 0x800272A0u, 0x800272DCu, 0x80027500u}) {
        const PsxGameDispatchRow* r = row(a);
        ASSERT_NE(r, nullptr) << std::hex << a;
        EXPECT_EQ(r->resume, a);
        EXPECT_EQ(r->fn, piece->fn) << std::hex << a;
    }
    const u32 entries[] = {0x800272F4u, 0x80027318u, 0x8002732Cu, 0x80027348u, 0x80027374u, 0x80027478u, 0x800274ECu};
    for (u32 e : entries) {
        const PsxGameDispatchRow* r = row(e);
        ASSERT_NE(r, nullptr) << std::hex << e;
        EXPECT_EQ(r->resume, 0u);
        EXPECT_EQ(range(r), std::make_pair(0x800271C8u, 0x368u));
    }
    EXPECT_EQ(row(0x800272F4u)->fn, &func_800272F4);
    EXPECT_EQ(row(0x800274ECu)->fn, &func_800274EC);
    for (u32 a : {0x800273A0u, 0x800273E4u, 0x8002740Cu, 0x8002742Cu, 0x80027458u, 0x8002746Cu, 0x80027484u,
                  0x800274A0u, 0x800274B8u, 0x800274D0u}) {
        const PsxGameDispatchRow* r = row(a);
        ASSERT_NE(r, nullptr) << std::hex << a;
        EXPECT_EQ(r->resume, a);
        EXPECT_EQ(r->fn, &func_800272F4) << std::hex << a << ": the body serves the handlers' resume points";
        EXPECT_EQ(range(r), std::make_pair(0x800271C8u, 0x368u));
    }
    // Every word of the stand-in's spawn table names one of the seven entries.
    for (u32 k = 0; k < 84; ++k)
        EXPECT_NE(std::find(std::begin(entries), std::end(entries), ram32(0x8007AA78u + 4 * k)), std::end(entries)) << k;
    EXPECT_EQ(ram32(0x8007AA78u + 4 * 5), 0x80027348u) << "kind 6";
    EXPECT_EQ(ram32(0x8007AA78u + 4 * 29), 0x80027374u) << "kind 30";
}

TEST_F(Spawner, EveryBlockEnd) {
    struct Case {
        const char* what;
        s32 next, n;
        u32 kind, s;
    };
    const Case cases[] = {
        {"search past kept records, kind 6", 4, 1, 6, 0},
        {"spin", 0, 1, 30, 5},
        {"group of 2", 10, 2, 8, 0},
        {"failed search", 38, 1, 1, 0},
        {"paused", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        every_block_end(
            c.what,
            [&] {
                prepare();
                let_run(kSine), let_run(kCosine);
                poke32(kNext, (u32)c.next);
                set_record(4, 9, 0x8002), set_record(5, 9, 0x8002), set_record(38, 9, 0x8002), set_record(39, 9, 0x8002);
                poke32(kArg0, 0x77), poke32(kArg1, 1), poke32(kArg2, 150), poke32(kClock, 12);
                if (std::string(c.what) == "paused") poke32(kPaused, 1);
                draws = {0xABC, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7};
                for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x3000u + r;
                ctx.gpr[30] = 0x3030u;
            },
            [&] { spawn(11, 22, 33, c.n, c.kind, c.s); },
            [&] { return state(false); });
    }
}

}  // namespace
}  // namespace game_test
