// Precise vertices: acceptance and rejection of a shadow for a GPU vertex
// word, the geometry-cache fallback, the GTE's precise perspective, precise
// NCLIP determinants, word loads with depth and MVMVA scalars. Expected values
// are worked out by hand.
#include <cstring>

#include "pgxp_test_env.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_hooks.h"
#include "runtime/cpu/translated_kit.h"

using namespace pgxp_test;

namespace {

constexpr u32 A = 0x80010000u;
constexpr u32 B = 0x80020000u;

inline u32 word(s32 x, s32 y) { return (static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xFFFFu); }

using Vertex = PgxpTest;

struct AcceptCase {
    const char* name;
    double precise_x;
    s32 word_x;  // integer x of the vertex word (and the GPU's x)
    float tolerance;
    int preserve;
    int result;
    s32 out_x;
    u16 z;  // depth survives an acceptance and a tolerance rejection, not a disagreement
};

TEST_F(Vertex, AcceptanceOfAMemoryShadow) {
    const AcceptCase cases[] = {
        {"within tolerance 0.5", 100.5, 100, 0.5f, 0, 2, px(100.5), 300},
        {"beyond tolerance 0.25", 100.5, 100, 0.25f, 0, 0, 100 << 16, 300},
        {"negative tolerance accepts", 100.5, 100, -1.0f, 0, 2, px(100.5), 300},
        {"integer part differs", 100.5, 101, -1.0f, 0, 0, 101 << 16, 0},
        {"preservation: 104.9 for 100", 104.9, 100, -1.0f, 1, 2, px(104.9), 300},
        {"preservation: 105.0 for 100", 105.0, 100, -1.0f, 1, 0, 100 << 16, 0},
        {"preservation: 96.1 for 100", 96.1, 100, -1.0f, 1, 2, px(96.1), 300},
        {"preservation: 96.0 for 100", 96.0, 100, -1.0f, 1, 0, 100 << 16, 0},
        {"preservation then tolerance", 101.0, 100, 0.5f, 1, 0, 100 << 16, 300},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        pgxp_set_tolerance(c.tolerance);
        pgxp_set_preserve_projection(c.preserve);
        const u32 w = word(c.word_x, 50);
        seed_mem(A, w, px(c.precise_x), px(50), 300);
        s32 x = 0, y = 0;
        u16 z = 0;
        EXPECT_EQ(pgxp_get_precise_vertex(A, w, c.word_x, 50, &x, &y, &z), c.result);
        EXPECT_EQ(pgxp_probe_precise_vertex(A, w, c.word_x, 50), c.result);
        EXPECT_EQ(x, c.out_x);
        EXPECT_EQ(y, 50 << 16);
        EXPECT_EQ(z, c.z);
    }
}

TEST_F(Vertex, StatisticsCountLookupsAcceptancesAndRejections) {
    u64 before[PGXP_STAT_COUNT], after[PGXP_STAT_COUNT];
    pgxp_get_stats(before);
    const u32 w = word(100, 50);
    seed_mem(A, w, px(100.5), px(50), 300);
    s32 x, y;
    u16 z;
    pgxp_set_tolerance(0.5f);
    pgxp_get_precise_vertex(A, w, 100, 50, &x, &y, &z);  // accepted with depth
    pgxp_set_tolerance(0.25f);
    pgxp_get_precise_vertex(A, w, 100, 50, &x, &y, &z);  // tolerance, with depth
    pgxp_get_precise_vertex(A, w + 1, 101, 50, &x, &y, &z);  // not matching, cache empty
    pgxp_probe_precise_vertex(A, w, 100, 50);                 // counts nothing
    pgxp_get_stats(after);
    auto d = [&](PgxpStat s) { return after[s] - before[s]; };
    EXPECT_EQ(d(PGXP_STAT_VERTEX_LOOKUPS), 3u);
    EXPECT_EQ(d(PGXP_STAT_ACCEPT_MEMORY), 1u);
    EXPECT_EQ(d(PGXP_STAT_ACCEPT_DEPTH), 1u);
    EXPECT_EQ(d(PGXP_STAT_REJECT_TOLERANCE), 1u);
    EXPECT_EQ(d(PGXP_STAT_REJECT_TOLERANCE_DEPTH), 1u);
    EXPECT_EQ(d(PGXP_STAT_SHADOW_NOT_MATCHING), 1u);
    EXPECT_EQ(d(PGXP_STAT_FALLBACKS), 2u);
}

// A loose x (31.5 for the integer 30, from a precise product) is accepted
// within its own window: its distance is how far it lies outside [30, 31].
TEST_F(Vertex, LooseValueUsesItsOwnWindow) {
    pgxp_set_cpu_mode(1);
    seed_mem(A, 10, px(10.5), 0, 0);
    psx_pgxp_load(cpu(), enc_i(0x21, 0, 8, 0), A, 10);
    psx_pgxp_muldiv(cpu(), enc_r(8, 9, 0, 0, 0x18), 0, 30, 10, 3);
    psx_pgxp_alu(cpu(), enc_r(0, 0, 10, 0, 0x12), 30, 30, 0);
    psx_pgxp_store(cpu(), enc_i(0x2B, 0, 10, 0), B, 30);
    ASSERT_EQ(mem(B).flags, 0x13u);
    s32 x = 0, y = 0;
    u16 z = 0;
    pgxp_set_tolerance(0.5f);
    EXPECT_EQ(pgxp_get_precise_vertex(B, 30, 30, 0, &x, &y, &z), 2);
    EXPECT_EQ(x, px(31.5));
    pgxp_set_tolerance(0.25f);
    EXPECT_EQ(pgxp_get_precise_vertex(B, 30, 30, 0, &x, &y, &z), 0);
}

TEST_F(Vertex, WrappedCoordinateMovesThePreciseValue) {
    // 1100 wraps to -948 in 11 bits: the precise x moves by -2048 pixels.
    const u32 w = word(1100, 50);
    seed_mem(A, w, px(1100.25), px(50), 0);
    s32 x = 0, y = 0;
    u16 z = 0;
    EXPECT_EQ(pgxp_get_precise_vertex(A, w, -948, 50, &x, &y, &z), 2);
    EXPECT_EQ(x, px(-947.75));
}

TEST_F(Vertex, AddressWithoutShadowOrNoAddressFallsBackToTheInteger) {
    s32 x = 1, y = 1;
    u16 z = 1;
    EXPECT_EQ(pgxp_get_precise_vertex(0xFFFFFFFFu, word(7, 8), 7, 8, &x, &y, &z), 0);
    EXPECT_EQ(x, 7 << 16);
    EXPECT_EQ(y, 8 << 16);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(pgxp_get_precise_vertex(0x1F801000u, word(-7, -8), -7, -8, &x, &y, &z), 0);
    EXPECT_EQ(x, -7 * 65536);
    EXPECT_EQ(y, -8 * 65536);
}

// The game's road: RTPS, SWC2 of SXY2, LW/SW into a primitive, and the GPU's
// lookup of the primitive's vertex word. V0 = (100, 50, 0), RT identity,
// TR = (0, 0, 1000), H = 1000: SZ3 = 1000 and the quotient is exactly 0x10000,
// so with OFX = 0.5 pixel the precise position is (100.5, 50).
TEST_F(Vertex, PrimitiveCopiedFromTheGteFindsItsShadow) {
    using namespace psx_kit;
    gte_geometry_correction_set(1);
    CPUState* c = cpu();
    gte_write_ctrl(c, 0, 0x1000);
    gte_write_ctrl(c, 2, 0x1000);
    gte_write_ctrl(c, 4, 0x1000);
    gte_write_ctrl(c, 7, 1000);
    gte_write_ctrl(c, 24, 0x8000);
    gte_write_ctrl(c, 26, 1000);
    auto project = [&](s32 vx) {
        gte_write_data(c, 0, word(vx, 50));
        gte_write_data(c, 1, 0);
        psx_kit::cop2(c, 0x80001004u, 0x4A080001u);  // RTPS, sf = 1
    };
    project(101);  // a neighbour projected first: cache cell (101, 50)
    project(100);
    const u32 w = word(100, 50);
    ASSERT_EQ(c->gte_data[14], w);
    c->gpr[T1] = 0x80040000u;
    c->gpr[T3] = 0x80050000u;
    swc2(c, 0x80001000u, 14, T1, 0);
    lw(c, T2, T1, 0);
    sw(c, 0x80001008u, T2, T3, 4);

    s32 x = 0, y = 0;
    u16 z = 0;
    EXPECT_EQ(pgxp_get_precise_vertex(0x80050004u, w, 100, 50, &x, &y, &z), 2);
    EXPECT_EQ(x, px(100.5));
    EXPECT_EQ(y, px(50));
    EXPECT_EQ(z, 1000);

    // The game moved the vertex one pixel without the shadow following: the
    // value no longer matches, and the geometry cache stands in.
    EXPECT_EQ(pgxp_get_precise_vertex(0x80050004u, word(101, 50), 101, 50, &x, &y, &z), 1);
    EXPECT_EQ(x, px(101.5));
    EXPECT_EQ(z, 0);
    pgxp_set_position_fallback(0);
    EXPECT_EQ(pgxp_get_precise_vertex(0x80050004u, word(101, 50), 101, 50, &x, &y, &z), 0);
    EXPECT_EQ(x, 101 << 16);
}

struct ProjectCase {
    const char* name;
    s64 acc1, acc2, acc3;
    s32 shift, ir1, ir2;
    u16 sz3;
    u32 hs;
    s64 num, den;
    int ok;
    s32 x, y;
};

// OFX = 160, OFY = 120 pixels; k = Hs * 65536 / acc3.
TEST_F(Vertex, PrecisePerspective) {
    const s64 a1 = 100 << 12, a2 = -50 << 12, a3 = 400 << 12;
    const ProjectCase cases[] = {
        {"k = 8", a1, a2, a3, 12, 100, -50, 400, 200, 1, 1, 1, px(210), px(95)},
        {"squash 3/4", a1, a2, a3, 12, 100, -50, 400, 200, 3, 4, 1, px(197.5), px(95)},
        {"fraction of a pixel", a1 + 2048, a2, a3, 12, 100, -50, 400, 200, 1, 1, 1, px(210) + 16384, px(95)},
        {"SZ3 saturated", a1, a2, a3, 12, 100, -50, 399, 200, 1, 1, 0, 0, 0},
        {"IR1 saturated", a1, a2, a3, 12, 99, -50, 400, 200, 1, 1, 0, 0, 0},
        {"divide overflow", a1, a2, a3, 12, 100, -50, 400, 800, 1, 1, 0, 0, 0},
        {"shift 0", a1, a2, a3, 0, 100, -50, 400, 200, 1, 1, 0, 0, 0},
        {"den 0", a1, a2, a3, 12, 100, -50, 400, 200, 1, 0, 0, 0, 0},
        {"depth below one unit", 0, 0, 4095, 12, 0, 0, 0, 0, 1, 1, 0, 0, 0},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        s32 x = 0, y = 0;
        EXPECT_EQ(pgxp_project_precise(c.acc1, c.acc2, c.acc3, c.shift, c.ir1, c.ir2, c.sz3, c.hs, 160 << 16,
                                       120 << 16, c.num, c.den, &x, &y),
                  c.ok);
        if (c.ok) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
    // Far off screen the result is clamped to +-2^28.
    s32 x = 0, y = 0;
    ASSERT_EQ(pgxp_project_precise(s64{30000} << 12, s64{-30000} << 12, s64{1} << 12, 12, 30000, -30000, 1, 1, 0,
                                   0, 1, 1, &x, &y),
              1);
    EXPECT_EQ(x, 0x0FFFFFFF);
    EXPECT_EQ(y, -0x10000000);
}

TEST_F(Vertex, PreciseProjectionAcceptance) {
    struct Case {
        const char* name;
        int preserve;
        double x;
        int ok;
    } const cases[] = {
        {"same integer", 0, 100.9, 1},
        {"next integer", 0, 101.0, 0},
        {"preservation +4.9", 1, 104.9, 1},
        {"preservation +5", 1, 105.0, 0},
        {"preservation -3.9", 1, 96.1, 1},
        {"preservation -4", 1, 96.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pgxp_set_preserve_projection(c.preserve);
        EXPECT_EQ(pgxp_ppp_accept(px(c.x), px(20.5), word(100, 20)), c.ok);
    }
    // A saturated coordinate (0x3FF) gets no widened window.
    pgxp_set_preserve_projection(1);
    EXPECT_EQ(pgxp_ppp_accept(px(1024.5), px(20), word(0x3FF, 20)), 0);
}

// (0,0), (10,0), (20,0.25): the integer triangle is flat, the precise one has
// det = (0.25 * 65536) * (10 * 65536) = 10737418240.
TEST_F(Vertex, PreciseNclipDeterminant) {
    const u32 sxy[3] = {word(0, 0), word(10, 0), word(20, 0)};
    pgxp_test_seed_gte_sxy(0, sxy[0], 0, 0, 0, 1);
    pgxp_test_seed_gte_sxy(1, sxy[1], px(10), 0, 0, 1);
    pgxp_test_seed_gte_sxy(2, sxy[2], px(20), px(0.25), 0, 1);
    s64 det = 0;
    ASSERT_EQ(pgxp_gte_nclip_precise(sxy, &det), 1);
    EXPECT_EQ(det, 10737418240ll);
    // A stale vertex, a vertex of another word or one beyond tolerance: no result.
    pgxp_test_seed_gte_sxy(1, sxy[1], px(10), 0, 0, 0);
    EXPECT_EQ(pgxp_gte_nclip_precise(sxy, &det), 0);
    pgxp_test_seed_gte_sxy(1, sxy[1] + 1, px(10), 0, 0, 1);
    EXPECT_EQ(pgxp_gte_nclip_precise(sxy, &det), 0);
    pgxp_test_seed_gte_sxy(1, sxy[1], px(10.75), 0, 0, 1);
    EXPECT_EQ(pgxp_gte_nclip_precise(sxy, &det), 0);
}

TEST_F(Vertex, PreciseWordLoadsAndTheirMisses) {
    const u32 w = word(100, 50);
    seed_mem(A, w, px(100.5), px(50.25), 700);
    seed_mem(B, w, px(100.5), px(50.25), 0);
    PGXPMissRecord* ring = nullptr;
    u32 cap = 0;
    struct Case {
        const char* name;
        u32 address, word;
        int result;
        u8 reason;  // 0: no miss recorded
    } const cases[] = {
        {"with depth", A, w, 1, 0},
        {"without depth", B, w, 0, 4},
        {"value differs", A, w + 1, 0, 2},
        {"no shadow", 0x1F801000u, w, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u64 seq = pgxp_word_miss_ring(&ring, &cap);
        s32 x = 0, y = 0;
        u16 z = 1;
        EXPECT_EQ(pgxp_load_precise_word(c.address, c.word, &x, &y, &z), c.result);
        EXPECT_EQ(pgxp_word_miss_ring(nullptr, nullptr), seq + (c.reason ? 1 : 0));
        if (c.reason) {
            EXPECT_EQ(ring[seq & (cap - 1)].reason, c.reason);
        }
        if (c.reason == 0 || c.reason == 4) {
            EXPECT_EQ(x, px(100.5));
            EXPECT_EQ(y, px(50.25));
            EXPECT_EQ(z, c.reason ? 0 : 700);
        }
    }
    EXPECT_EQ(cap, 8192u);
    // Inside a speculative section precise word loads find nothing.
    gte_precision_speculative_begin();
    EXPECT_EQ(gte_precision_load_word(A, w, nullptr, nullptr, nullptr), 0);
    gte_precision_speculative_end();
    EXPECT_EQ(gte_precision_load_word(A, w, nullptr, nullptr, nullptr), 1);
}

TEST_F(Vertex, FlagBitStoreMovesThePreciseVertex) {
    const u32 old_word = word(100, 50);
    pgxp_test_seed_gte_sxy(2, old_word, px(100.5), px(50.25), 900, 1);
    // Bit 11 of the high half is outside the 11-bit coordinate: y moves by 2048.
    EXPECT_EQ(pgxp_store_flagged_gte_sxy(A, 14, old_word, old_word | 0x08000000u), 1);
    EXPECT_EQ(mem(A).value, old_word | 0x08000000u);
    EXPECT_EQ(mem(A).x, px(100.5));
    EXPECT_EQ(mem(A).y, px(2098.25));
    EXPECT_EQ(mem(A).z, 900);
    EXPECT_EQ(pgxp_store_flagged_gte_sxy(B, 14, old_word, old_word + 1), 0);        // coordinate changed
    EXPECT_EQ(pgxp_store_flagged_gte_sxy(B + 2, 14, old_word, old_word), 0);        // unaligned
    EXPECT_EQ(pgxp_store_flagged_gte_sxy(B, 14, old_word + 1, old_word + 1), 0);    // not the register's word
    EXPECT_EQ(pgxp_store_flagged_gte_sxy(B, 11, old_word, old_word), 0);            // not a screen register
}

// MVMVA (RT identity, v = IR, no translation) of IR1 = 30 whose precise value
// is 31.5 gives MAC1 = 30 with the scalar 31.5, which MFC2 and SW carry on.
TEST_F(Vertex, MvmvaCarriesPreciseScalars) {
    pgxp_set_cpu_mode(1);
    CPUState* c = cpu();
    seed_mem(A, 10, px(10.5), 0, 0);
    psx_pgxp_load(c, enc_i(0x21, 0, 8, 0), A, 10);
    psx_pgxp_muldiv(c, enc_r(8, 9, 0, 0, 0x18), 0, 30, 10, 3);
    c->gpr[10] = 30;
    psx_pgxp_alu(c, enc_r(0, 0, 10, 0, 0x12), 30, 30, 0);
    gte_write_ctrl(c, 0, 0x1000);
    gte_write_ctrl(c, 2, 0x1000);
    gte_write_ctrl(c, 4, 0x1000);
    gte_write_data(c, 9, 30);
    psx_pgxp_cop2(c, enc_cop2(4, 10, 9), 30, 0);
    psx_hle_gte_execute(c, 0x4A080000u | (3u << 15) | (3u << 13) | 0x12u);
    ASSERT_EQ(c->gte_data[25], 30u);
    psx_pgxp_cop2(c, enc_cop2(0, 11, 25), 30, 0);
    psx_pgxp_store(c, enc_i(0x2B, 0, 11, 0), B, 30);
    EXPECT_EQ(mem(B).flags, 0x13u);
    EXPECT_EQ(mem(B).x, px(31.5));
    // After another command the MAC scalars are gone.
    psx_hle_gte_execute(c, 0x4A080000u | 0x28u);  // SQR
    psx_pgxp_cop2(c, enc_cop2(0, 11, 25), c->gte_data[25], 0);
    psx_pgxp_store(c, enc_i(0x2B, 0, 11, 0), B, c->gte_data[25]);
    EXPECT_EQ(mem(B).flags & 1u, 0u);
}

}  // namespace
