// Settings, suspension, the run's start-up decision, checkpoints that roll
// shadows back, word-shadow capture and restore, statistics notes and the
// ordering-table probes.
#include <cstdlib>
#include <cstring>

#include "pgxp_test_env.h"
#include "runtime/gte/gte_enhance.h"

using namespace pgxp_test;

namespace {

constexpr u32 A = 0x80010000u;
constexpr u32 B = 0x80020000u;
// The high half holds y = 20 and the low half x = 10, giving 0x0014000A. The seeds pair this word
// with x 10.5 and y 20.25, whose integer parts agree with those halves.
constexpr u32 kWordA = (20u << 16) | 10u;

using Settings = PgxpTest;

// The fixture leaves tracking enabled, so a second enable must not move the generation and make
// live shadows stale. A real change moves it by one: off gives g + 1, on again g + 2.
TEST_F(Settings, EnablingTwiceChangesNothing) {
    const u32 g = pgxp_test_generation();
    EXPECT_EQ(pgxp_set_enabled(1), 1);
    EXPECT_EQ(pgxp_test_generation(), g);
    EXPECT_EQ(pgxp_set_enabled(0), 0);
    EXPECT_EQ(pgxp_test_generation(), g + 1);
    EXPECT_EQ(pgxp_active(), 0);
    EXPECT_EQ(pgxp_set_enabled(1), 1);
    EXPECT_EQ(pgxp_test_generation(), g + 2);
}

TEST_F(Settings, EnablingWhileSuspendedDefersTheInvalidation) {
    pgxp_set_enabled(0);
    EXPECT_EQ(pgxp_suppress_begin(), 1);
    EXPECT_EQ(pgxp_suppress_begin(), 2);
    const u32 g = pgxp_test_generation();
    // The return value is the active state, not the stored setting: at suspension depth 2 it is 0
    // although the request to enable is kept.
    EXPECT_EQ(pgxp_set_enabled(1), 0);
    EXPECT_EQ(pgxp_test_generation(), g);
    EXPECT_EQ(pgxp_suppress_end(), 1);
    EXPECT_EQ(pgxp_active(), 0);
    EXPECT_EQ(pgxp_test_generation(), g);
    // Only the end that brings the depth to 0 makes tracking active, and the postponed
    // invalidation happens with it, moving the generation from g to g + 1.
    EXPECT_EQ(pgxp_suppress_end(), 0);
    EXPECT_EQ(pgxp_active(), 1);
    EXPECT_EQ(pgxp_test_generation(), g + 1);
    EXPECT_EQ(pgxp_suppress_end(), 0);  // unbalanced end is ignored
    EXPECT_EQ(pgxp_test_generation(), g + 1);
}

TEST_F(Settings, ProjectionTrackingChangeAdvancesTheGeneration) {
    const u32 g = pgxp_test_generation();
    pgxp_set_projection_tracking(1);
    EXPECT_EQ(pgxp_test_generation(), g + 1);
    // 5 is reduced to 1, which equals the stored value, so the call counts as no change and the
    // generation stays at g + 1.
    pgxp_set_projection_tracking(5);
    EXPECT_EQ(pgxp_projection_tracking(), 1);
    EXPECT_EQ(pgxp_test_generation(), g + 1);
    pgxp_set_projection_tracking(0);
}

// The integer settings are flags: 7, -3, 2 and 9 read back as 1, so a negative number also means
// on. The tolerance is a real quantity and keeps its fraction.
TEST_F(Settings, SettersStoreZeroOrOne) {
    pgxp_set_cpu_mode(7);
    pgxp_set_position_fallback(-3);
    pgxp_set_preserve_projection(2);
    pgxp_set_culling(9);
    EXPECT_EQ(pgxp_cpu_mode(), 1);
    EXPECT_EQ(pgxp_position_fallback(), 1);
    EXPECT_EQ(pgxp_preserve_projection(), 1);
    EXPECT_EQ(pgxp_culling(), 1);
    pgxp_set_tolerance(1.75f);
    EXPECT_FLOAT_EQ(pgxp_tolerance(), 1.75f);
}

TEST_F(Settings, ModRequestPartsNeedTheRequest) {
    pgxp_mod_request(0, 1, 1);
    // Starting both at -1 shows that the query writes its outputs even when it returns 0.
    int cpu = -1, cull = -1;
    EXPECT_EQ(pgxp_mod_requested(&cpu, &cull), 0);
    EXPECT_EQ(cpu, 0);
    EXPECT_EQ(cull, 0);
    pgxp_mod_request(1, 1, 0);
    EXPECT_EQ(pgxp_mod_request_take(&cpu, &cull), 1);
    EXPECT_EQ(cpu, 1);
    EXPECT_EQ(cull, 0);
    // Taking the request cleared it, so a second reader finds nothing. Null outputs are accepted.
    EXPECT_EQ(pgxp_mod_requested(nullptr, nullptr), 0);
    pgxp_mod_request(1, 0, 0);
    // A reset drops a request that has not been taken yet, so it cannot carry over into the next
    // session.
    psx_pgxp_session_reset();
    EXPECT_EQ(pgxp_mod_requested(nullptr, nullptr), 0);
}

// One row of the start-up decision: the environment, the mod request, the session settings and the
// four values expected from them. The expected values stand in the order geometry, perspective,
// CPU mode, culling.
struct ArmCase {
    const char* name;
    const char* env_geo;   // null: unset
    const char* env_cull;
    int mod, mod_cpu, mod_cull;
    int set_geo, set_persp, set_cpu, mod_only, netplay;
    PgxpSessionResult expect;
};

TEST_F(Settings, SessionArmDecidesFromSettingsModAndEnvironment) {
    // In the row where the environment's 0 beats the mod, the request asks for all parts and the
    // geometry setting is on, yet geometry ends as 0. Perspective and CPU mode still come from the
    // mod, while culling falls to 0 because it depends on geometry. With mod_only set, the three
    // settings count for nothing unless a request is present.
    const ArmCase cases[] = {
        {"geometry setting alone", nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, 0, {1, 0, 0, 0}},
        {"culling from the environment", nullptr, "1", 0, 0, 0, 1, 0, 0, 0, 0, {1, 0, 0, 1}},
        {"netplay turns culling off", nullptr, "1", 0, 0, 0, 1, 0, 0, 0, 1, {1, 0, 0, 0}},
        {"culling needs geometry", nullptr, "1", 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
        {"environment 0 beats the mod", "0", nullptr, 1, 1, 1, 1, 0, 0, 0, 0, {0, 1, 1, 0}},
        {"empty environment counts as 0", "", nullptr, 1, 0, 0, 1, 0, 0, 0, 0, {0, 1, 0, 0}},
        {"mod request with culling", nullptr, nullptr, 1, 0, 1, 0, 0, 0, 0, 0, {1, 1, 0, 1}},
        {"mod only ignores the settings", nullptr, nullptr, 0, 0, 0, 1, 1, 1, 1, 0, {0, 0, 0, 0}},
        {"mod only with a request", nullptr, nullptr, 1, 1, 0, 1, 1, 1, 1, 0, {1, 1, 1, 0}},
        {"settings without mod only", nullptr, nullptr, 0, 0, 0, 1, 1, 1, 0, 0, {1, 1, 1, 0}},
    };
    for (const ArmCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These two variables take part in the decision but have no column in the table, so a
        // value inherited from the shell must not reach any row.
        unsetenv("PSX_PERSPECTIVE_TEXTURING");
        unsetenv("PSX_PGXP_CPU_MODE");
        if (c.env_geo) setenv("PSX_GEOMETRY_CORRECTION", c.env_geo, 1);
        else unsetenv("PSX_GEOMETRY_CORRECTION");
        if (c.env_cull) setenv("PSX_PGXP_CULLING", c.env_cull, 1);
        else unsetenv("PSX_PGXP_CULLING");
        // Arming consumes the request, so each row has to place its own.
        pgxp_mod_request(c.mod, c.mod_cpu, c.mod_cull);
        PgxpSessionRequest req{};
        req.geometry_correction = c.set_geo;
        req.perspective_texturing = c.set_persp;
        req.cpu_mode = c.set_cpu;
        req.mod_only = c.mod_only;
        req.netplay_active = c.netplay;
        // The expected values are 0 or 1, so a field that arming leaves unwritten shows up as -1.
        PgxpSessionResult r{-1, -1, -1, -1};
        PgxpSessionSummary sum{};
        EXPECT_EQ(psx_pgxp_session_arm(&r, &req, &sum), &r);
        EXPECT_EQ(r.geometry_correction, c.expect.geometry_correction);
        EXPECT_EQ(r.perspective_texturing, c.expect.perspective_texturing);
        EXPECT_EQ(r.cpu_mode, c.expect.cpu_mode);
        EXPECT_EQ(r.culling, c.expect.culling);
        // Applied.
        EXPECT_EQ(gte_geometry_correction_enabled(), c.expect.geometry_correction);
        // Arming hands the perspective choice to the widescreen port; the test double keeps the
        // last value it was given.
        EXPECT_EQ(g_texture_correction, c.expect.perspective_texturing);
        EXPECT_EQ(pgxp_cpu_mode(), c.expect.cpu_mode);
        EXPECT_EQ(pgxp_culling(), c.expect.culling);
        EXPECT_EQ(pgxp_mod_requested(nullptr, nullptr), 0);  // taken
        // The summary reports three states: -1 for an unset variable, 0 when the text is empty or
        // begins with '0', and 1 for other text.
        EXPECT_EQ(sum.env_geometry, c.env_geo ? (c.env_geo[0] && c.env_geo[0] != '0' ? 1 : 0) : -1);
        EXPECT_EQ(sum.env_perspective, -1);
        EXPECT_EQ(sum.mod_request, c.mod);
        EXPECT_EQ(sum.mod_only, c.mod_only);
        EXPECT_EQ(sum.netplay, c.netplay);
    }
    // The environment belongs to the whole process, so values left by the last row would steer
    // later tests.
    unsetenv("PSX_GEOMETRY_CORRECTION");
    unsetenv("PSX_PGXP_CULLING");
}

TEST_F(Settings, SessionArmSetsToleranceAndFallback) {
    PgxpSessionRequest req{};
    PgxpSessionResult r{};
    psx_pgxp_session_arm(&r, &req, nullptr);
    // Nothing was marked as given, so the zero in req.tolerance is not used: the tolerance becomes
    // -1 and the fallback 0, replacing the fixture's 0.5 and 1.
    EXPECT_FLOAT_EQ(pgxp_tolerance(), -1.0f);
    EXPECT_EQ(pgxp_position_fallback(), 0);
    EXPECT_EQ(pgxp_preserve_projection(), 0);
    req.tolerance = 0.75f;
    req.tolerance_given = 1;
    req.position_fallback = 1;
    req.position_fallback_given = 1;
    req.preserve_projection = 1;
    // The request leaves cpu_mode at 0, so the 1 found in the result comes from the environment,
    // where "yes" counts as on.
    setenv("PSX_PGXP_CPU_MODE", "yes", 1);
    psx_pgxp_session_arm(&r, &req, nullptr);
    unsetenv("PSX_PGXP_CPU_MODE");
    EXPECT_FLOAT_EQ(pgxp_tolerance(), 0.75f);
    EXPECT_EQ(pgxp_position_fallback(), 1);
    EXPECT_EQ(pgxp_preserve_projection(), 1);
    EXPECT_EQ(r.cpu_mode, 1);
}

class Checkpoint : public PgxpTest {
protected:
    void seed_a() { seed_mem(A, kWordA, px(10.5), px(20.25), 100); }
    // Calls the store hook for SW directly. Guest RAM is not written, so what changes is shadow
    // state. With rt = 0 the stored word gets a plain shadow, one with no precision flags.
    void sw(u32 rt, u32 address, u32 value) { psx_pgxp_store(cpu(), enc_i(0x2B, 0, rt, 0), address, value); }
};

// Each step after the checkpoint damages a different part of the state: a memory shadow that
// existed, one that did not, a register shadow and the generation. The rollback has to undo all
// four.
TEST_F(Checkpoint, RollbackRestoresMemoryRegistersAndGeneration) {
    seed_a();
    load_word(8, A, kWordA);
    const u32 g = pgxp_test_generation();
    pgxp_checkpoint_begin();
    sw(0, A, 0);                            // A becomes plain
    seed_mem(B, 5, px(5.5), 0, 0);          // B gets a shadow
    load_word(8, B, 5);                     // r8 changes
    pgxp_invalidate_all();                  // generation moves on
    pgxp_checkpoint_rollback();
    EXPECT_EQ(pgxp_test_generation(), g);
    EXPECT_EQ(mem(A).flags, 7u);
    EXPECT_EQ(mem(A).current, 1);
    EXPECT_EQ(mem(A).x, px(10.5));
    // B was seeded while the generation was still g, so putting the number back would make it look
    // current again. Its own entry must be undone as well.
    EXPECT_EQ(mem(B).current, 0);
    EXPECT_EQ(reg(8).value, kWordA);
    EXPECT_EQ(reg(8).flags, 7u);
    EXPECT_EQ(reg(8).current, 1);
}

TEST_F(Checkpoint, SeventyThousandShadowsAllComeBack) {
    constexpr u32 kBase = 0x80100000u, kCount = 70000;
    // Seeds every thousandth word, 70 in all. i % 1000 is 0 at each of them, so each x is 0.5 and
    // the value i tells the entries apart.
    for (u32 i = 0; i < kCount; i += 1000) seed_mem(kBase + 4 * i, i, px(i % 1000 + 0.5), 0, 0);
    pgxp_checkpoint_begin();
    // Overwrites seeded and unseeded words alike. The unseeded ones gain a plain current shadow
    // here, which the rollback must take away again. The last address is 0x801445BC, still inside
    // the 2 MB of RAM, so no two words share a shadow.
    for (u32 i = 0; i < kCount; ++i) sw(0, kBase + 4 * i, 0);
    pgxp_checkpoint_rollback();
    for (u32 i = 0; i < kCount; ++i) {
        const Shadow m = mem(kBase + 4 * i);
        if (i % 1000 == 0) {
            // ASSERT stops at the first bad index instead of printing up to 70000 failures.
            ASSERT_EQ(m.current, 1) << i;
            ASSERT_EQ(m.x, px(0.5)) << i;
            ASSERT_EQ(m.value, i) << i;
        } else {
            ASSERT_EQ(m.current, 0) << i;
        }
    }
}

TEST_F(Checkpoint, NestedCheckpointsRollBackAtTheOutermostLevel) {
    seed_a();
    pgxp_checkpoint_rollback();  // depth 0: ignored
    EXPECT_EQ(mem(A).flags, 7u);
    pgxp_checkpoint_begin();
    pgxp_checkpoint_begin();
    sw(0, A, 0);
    // At depth 2 this only closes the inner level. A keeps the plain shadow from the store until
    // the outer rollback.
    pgxp_checkpoint_rollback();
    EXPECT_EQ(mem(A).flags, 0u);
    pgxp_checkpoint_rollback();
    EXPECT_EQ(mem(A).flags, 7u);
}

TEST_F(Checkpoint, RollbackRestoresSuspension) {
    pgxp_checkpoint_begin();
    pgxp_suppress_begin();
    EXPECT_EQ(pgxp_active(), 0);
    // Brings the depth back to 0 without a matching pgxp_suppress_end, so a suspension opened
    // inside the checkpoint cannot outlive it.
    pgxp_checkpoint_rollback();
    EXPECT_EQ(pgxp_test_suppress_depth(), 0);
    EXPECT_EQ(pgxp_active(), 1);
}

// A generation wrap inside the checkpoint clears the storage and makes the
// journal incomplete: the rollback then moves the generation on, so nothing,
// not even what was written before the checkpoint, is trusted.
TEST_F(Checkpoint, LossyRollbackLeavesEveryShadowStale) {
    seed_a();
    const u32 g = pgxp_test_generation();
    pgxp_checkpoint_begin();
    // Puts the counter at its maximum so that the next invalidation wraps it.
    pgxp_test_set_generation(0xFFFFFFFFu);
    pgxp_invalidate_all();
    pgxp_checkpoint_rollback();
    // Going back to g could make entries current that the journal no longer describes. The result
    // is one past the generation at the checkpoint, not one past the wrapped value.
    EXPECT_EQ(pgxp_test_generation(), g + 1);
    EXPECT_EQ(mem(A).current, 0);
    // The next checkpoint is whole again.
    seed_a();
    pgxp_checkpoint_begin();
    sw(0, A, 0);
    pgxp_checkpoint_rollback();
    EXPECT_EQ(mem(A).flags, 7u);
    EXPECT_EQ(mem(A).current, 1);
}

TEST_F(Checkpoint, WordShadowCaptureAndRestore) {
    seed_a();
    PGXPWordShadow rec{};
    ASSERT_EQ(pgxp_capture_word_shadow(A, kWordA, &rec), 1);
    // The record holds the physical address: 0x80010000 without its segment bits is 0x10000.
    EXPECT_EQ(rec.address, 0x10000u);
    EXPECT_EQ(rec.valid, 1u);
    EXPECT_EQ(rec.x, px(10.5));
    EXPECT_EQ(rec.z, 100);
    EXPECT_EQ(pgxp_restore_word_shadow(A, kWordA, &rec), 0);  // no checkpoint open

    pgxp_checkpoint_begin();
    sw(0, A, 0);
    EXPECT_EQ(pgxp_restore_word_shadow(A, kWordA + 1, &rec), 0);  // another word
    EXPECT_EQ(pgxp_restore_word_shadow(B, kWordA, &rec), 0);      // another address
    EXPECT_EQ(pgxp_restore_word_shadow(A, kWordA, &rec), 1);
    EXPECT_EQ(mem(A).flags, 7u);
    EXPECT_EQ(mem(A).x, px(10.5));
    // The relocated form skips the address comparison, so a record captured at A can be applied to
    // B.
    EXPECT_EQ(pgxp_restore_relocated_word_shadow(B, kWordA, &rec), 1);
    EXPECT_EQ(mem(B).y, px(20.25));
    EXPECT_EQ(mem(B).value, kWordA);
    PGXPWordShadow invalid = rec;
    // A record with valid 0 describes a word that had no shadow. Restoring it succeeds and takes
    // the current shadow away.
    invalid.valid = 0;
    EXPECT_EQ(pgxp_restore_word_shadow(A, kWordA, &invalid), 1);
    EXPECT_EQ(mem(A).current, 0);
    // valid accepts only 0 or 1 here; 2 makes the restore fail.
    invalid.valid = 2;
    EXPECT_EQ(pgxp_restore_word_shadow(A, kWordA, &invalid), 0);
    pgxp_checkpoint_rollback();
    EXPECT_EQ(mem(B).current, 0);  // the relocated restore was journaled

    PGXPWordShadow out{};
    EXPECT_EQ(pgxp_capture_word_shadow(A, kWordA, nullptr), 0);
    EXPECT_EQ(pgxp_capture_word_shadow(A + 2, kWordA, &out), 0);
    EXPECT_EQ(pgxp_capture_word_shadow(0xC0000000u, kWordA, &out), 0);
    EXPECT_EQ(pgxp_capture_word_shadow(0x1F801000u, kWordA, &out), 0);
    EXPECT_EQ(pgxp_capture_word_shadow(0x80800000u, kWordA, &out), 0);  // arena unused
    // A scratchpad word without a shadow can still be captured: the call succeeds and the record
    // says valid 0.
    EXPECT_EQ(pgxp_capture_word_shadow(0x1F800100u, 0, &out), 1);
    EXPECT_EQ(out.valid, 0u);
}

TEST_F(Settings, NotesCountTriangleRectAndNclip) {
    // The fixture does not reset the counters, so the test compares differences and earlier tests
    // do not matter.
    u64 before[PGXP_STAT_COUNT], after[PGXP_STAT_COUNT];
    pgxp_get_stats(before);
    // The argument is the number of precise vertices: 3 and 4 count as all, 2 and 1 as partial, 0
    // and -1 as none.
    for (int n : {3, 4, 2, 1, 0, -1}) pgxp_note_triangle(n);
    pgxp_note_rect_bypass(1);
    pgxp_note_rect_bypass(0);
    pgxp_note_rect_bypass(0);
    // The first argument reports a disagreement, the second that the result was replaced. The
    // three calls give two disagreements and one replacement.
    pgxp_note_nclip(1, 0);
    pgxp_note_nclip(1, 1);
    pgxp_note_nclip(0, 0);
    pgxp_get_stats(after);
    auto d = [&](PgxpStat s) { return after[s] - before[s]; };
    EXPECT_EQ(d(PGXP_STAT_TRI_ALL), 2u);
    EXPECT_EQ(d(PGXP_STAT_TRI_PARTIAL), 2u);
    EXPECT_EQ(d(PGXP_STAT_TRI_NONE), 2u);
    EXPECT_EQ(d(PGXP_STAT_RECT_ALL), 1u);
    EXPECT_EQ(d(PGXP_STAT_RECT_SOME), 2u);
    EXPECT_EQ(d(PGXP_STAT_NCLIP_DISAGREEMENTS), 2u);
    EXPECT_EQ(d(PGXP_STAT_NCLIP_REPLACED), 1u);
}

TEST_F(Settings, TriangleRingStampsSequenceAndCheckpoint) {
    PGXPTriangleRecord* ring = nullptr;
    u32 cap = 0;
    const u64 seq = pgxp_tri_ring(&ring, &cap);
    EXPECT_EQ(cap, 65536u);
    u8 rec[PGXP_TRI_RECORD_SIZE];
    // The fill pattern shows which bytes the ring stamps itself and which it copies unchanged,
    // such as byte 40.
    std::memset(rec, 0xAB, sizeof(rec));
    pgxp_note_triangle_detail(rec);
    pgxp_checkpoint_begin();
    pgxp_note_triangle_detail(rec);
    pgxp_checkpoint_rollback();
    // The rollback does not take back the second record: the ring is a log and its sequence keeps
    // rising.
    EXPECT_EQ(pgxp_tri_ring(nullptr, nullptr), seq + 2);
    // The sequence never wraps to the capacity by itself, so the mask picks the slot: sequence
    // 65537 lands in slot 1.
    const PGXPTriangleRecord& a = ring[seq & 0xFFFF];
    const PGXPTriangleRecord& b = ring[(seq + 1) & 0xFFFF];
    u64 stamped;
    // The record is a plain byte array; memcpy reads the 64-bit sequence without assuming
    // alignment.
    std::memcpy(&stamped, a.bytes, 8);
    EXPECT_EQ(stamped, seq);
    EXPECT_EQ(a.bytes[PGXP_TRI_CHECKPOINT_BYTE], 0);
    EXPECT_EQ(b.bytes[PGXP_TRI_CHECKPOINT_BYTE], 1);
    EXPECT_EQ(a.bytes[40], 0xAB);
}

TEST_F(Settings, StoreRingReadsTheTraceSources) {
    u32 pc = 0x80012340u, frame = 77;
    pgxp_set_trace_sources(&pc, &frame);
    seed_mem(A, kWordA, px(10.5), px(20.25), 100);
    load_word(8, A, kWordA);
    PGXPStoreRecord* ring = nullptr;
    const u64 seq = pgxp_store_ring(&ring, nullptr);
    psx_pgxp_store(cpu(), enc_i(0x29, 0, 8, 0), B, kWordA);
    // The sources are pointers to locals of this test, so they must be detached before it returns.
    pgxp_set_trace_sources(nullptr, nullptr);
    EXPECT_EQ(ring[seq & 0x3FFFF].pc, pc);
    EXPECT_EQ(ring[seq & 0x3FFFF].frame, frame);
    EXPECT_EQ(ring[seq & 0x3FFFF].opcode, 41);
}

TEST_F(Settings, DebugQueriesRefuseOutOfRange) {
    int cur = 0;
    // Kind 1 accepts index 33 and refuses 34, kind 2 refuses 32, and there is no kind 3. The
    // unwanted outputs may be null.
    EXPECT_EQ(pgxp_debug_shadow(1, 34, &cur, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pgxp_debug_shadow(2, 32, &cur, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pgxp_debug_shadow(3, 0, &cur, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pgxp_debug_shadow(1, 33, &cur, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    pgxp_test_seed_gte_sxy(4, 1, 2, 3, 4, 1);  // ignored
    pgxp_test_seed_gte_sxy(1, 0x00050006u, px(6.5), px(5.5), 0, 1);
    u32 value = 0;
    s32 x = 0, y = 0;
    s16 z = -1;
    bool valid = false;
    pgxp_test_get_gte_sxy(1, &value, &x, &y, &z, &valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(value, 0x00050006u);
    EXPECT_EQ(x, px(6.5));
    EXPECT_EQ(z, 0);
    // The same word and coordinates with the last argument 0: validity comes from that flag, not
    // from the numbers.
    pgxp_test_seed_gte_sxy(1, 0x00050006u, px(6.5), px(5.5), 0, 0);
    pgxp_test_get_gte_sxy(1, &value, &x, &y, &z, &valid);
    EXPECT_FALSE(valid);
}

// The probes keep their addresses for the process: each step sets a fresh
// value first so that the case does not depend on what ran before.
TEST(OrderingTableProbes, QualifyingAddressesAndTags) {
    constexpr u32 kCode = 0x45444F43u, kGlow = 0x574F4C47u, kBox = 0x5F584F42u;
    psx_kq_note_wood_batch_ot_tagged(0x800F0300u, kCode);
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F0300u);
    psx_kq_note_wood_batch_ot_tagged(0x800F0000u + 0x8000u, kCode);  // one past the window
    psx_kq_note_wood_batch_ot_tagged(0x800F0002u, kCode);            // unaligned
    psx_kq_note_wood_batch_ot_tagged(0x000F0000u, kCode);            // not the cached segment
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F0300u);
    // CODE wins over GLOW, BOX_ and the last address noted.
    psx_kq_note_wood_batch_ot_tagged(0x800F0400u, kGlow);
    psx_kq_note_wood_batch_ot_tagged(0x800F0100u, kBox);
    // An address with an unknown tag is taken at most as the last one noted, which ranks below a
    // tagged address.
    psx_kq_note_wood_batch_ot_tagged(0x800F0500u, 0x12345678u);
    psx_kq_note_wood_batch_ot(0x800F0200u);
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F0300u);
    // A newer address with the same tag replaces the older one, so the answer moves from
    // 0x800F0300 to 0x800F7FFC.
    psx_kq_note_wood_batch_ot_tagged(0x800F0000u + 0x7FFCu, kCode);  // the last word of the window
    EXPECT_EQ(psx_kq_wood_batch_ot(), 0x800F7FFCu);

    psx_kq_note_sibling_ot_hint(0x800F0010u);
    EXPECT_EQ(psx_kq_sibling_ot_hint(), 0x800F0010u);
    // This address is one past the window and the next is unaligned. Both are dropped and the
    // earlier hint stays.
    psx_kq_note_sibling_ot_hint(0x800F8000u);
    psx_kq_note_sibling_ot_hint(0x800F0011u);
    EXPECT_EQ(psx_kq_sibling_ot_hint(), 0x800F0010u);
    psx_kq_note_sibling_ot_hint(0x800F7FFCu);
    EXPECT_EQ(psx_kq_sibling_ot_hint(), 0x800F7FFCu);
}

}  // namespace
