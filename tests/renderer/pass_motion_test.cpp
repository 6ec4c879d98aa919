// Motion tracking over guest RAM, projection capture and replay through the
// GTE hook, and the VR and Vulkan entry points with the pose maths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mods/psx_mod.h"
#include "renderer/framegen/fg_motion.h"
#include "renderer/framegen/fg_projection.h"
#include "renderer/passes/vr_hooks.h"
#include "runtime/cpu/cycles.h"
#include "runtime/gte/gte.h"
#include "runtime/memory/memory.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each test calls memory_init again first, because tracked values live in guest RAM and are read
// and written through guest addresses.
class Motion : public testing::Test {
protected:
    void SetUp() override { memory_init(ZENDREL_OPENBIOS_IMAGE); }
};

// Zero-initialises the struct, fills the rotation and translation, and stores one matrix in guest
// RAM at `addr`, in the layout that psx_motion_read_matrix and tracking types 1 and 2 read back.
void put_matrix(uint32_t addr, const int16_t m[9], const int32_t t[3]) {
    PSXMotionMatrix mm{};
    std::memcpy(mm.m, m, sizeof mm.m);
    std::memcpy(mm.t, t, sizeof mm.t);
    psx_motion_write_matrix(addr, &mm, 1);
}

// Rotation about z by `deg` degrees, 4096 = 1.0.
void rot_z(double deg, int16_t m[9]) {
    // Scales to 4096 before rounding: 30 degrees gives c = 3547 and s = 2048, 90 degrees gives 0
    // and 4096.
    const double r = deg * kPi / 180, c = std::cos(r) * 4096, s = std::sin(r) * 4096;
    const int16_t v[9] = {(int16_t)std::lround(c), (int16_t)std::lround(-s), 0, (int16_t)std::lround(s),
                          (int16_t)std::lround(c), 0, 0, 0, 4096};
    std::memcpy(m, v, sizeof v);
}

TEST_F(Motion, IdentityIsFnv1aOverTwelveBytes) {
    uint32_t h = 0x811C9DC5u;
    // The three arguments in order, each as four little-endian bytes, so 0x12345678 starts with
    // 0x78.
    const uint8_t bytes[12] = {1, 0, 0, 0, 2, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    // FNV-1a XORs the byte in before multiplying, and the 32-bit product is meant to wrap.
    // Swapping the two steps would give FNV-1, a different hash.
    for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
    EXPECT_EQ(psx_motion_identity(1, 2, 0x12345678u), h);
    EXPECT_NE(psx_motion_identity(2, 1, 0x12345678u), h);
}

TEST_F(Motion, TrackingPairingAndApplying) {
    PSXMotionSet* s = psx_motion_set_create(8);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(psx_motion_track(s, 3, 0x80010000u, 1), 0) << "no frame begun";
    // Type 3 reads three consecutive words as a position, (100, 0, -50) in this frame. Type 5
    // reads one halfword as an angle with 4096 steps to a turn.
    psx_mod_write_word(0x80010000u, 100);
    psx_mod_write_word(0x80010004u, 0);
    psx_mod_write_word(0x80010008u, (uint32_t)-50);
    psx_mod_write_half(0x80010100u, 4000);
    psx_motion_begin(s, 10);
    EXPECT_EQ(psx_motion_track(s, 3, 0x80010000u, 7), 1);
    EXPECT_EQ(psx_motion_track(s, 5, 0x80010100u, 7), 1);
    EXPECT_EQ(psx_motion_track(s, 8, 0x80010100u, 7), 0) << "unknown type";
    // Both the limits and the stats pointer may be null. This frame has no predecessor, so nothing
    // can pair yet.
    psx_motion_prepare(s, nullptr, nullptr);
    // The second frame moves the position to (200, 0, 50) and the angle to 100. Tracking copies
    // the value at the time of the call, so the writes must come before the matching
    // psx_motion_track.
    psx_mod_write_word(0x80010000u, 200);
    psx_mod_write_word(0x80010008u, 50);
    psx_mod_write_half(0x80010100u, 100);
    psx_motion_begin(s, 11);
    psx_mod_write_word(0x80010000u, 300);  // tracked twice: the second value wins
    EXPECT_EQ(psx_motion_track(s, 3, 0x80010000u, 7), 1);
    psx_mod_write_word(0x80010000u, 200);
    EXPECT_EQ(psx_motion_track(s, 3, 0x80010000u, 7), 1);
    EXPECT_EQ(psx_motion_track(s, 5, 0x80010100u, 7), 1);
    EXPECT_EQ(psx_motion_track(s, 6, 0x80010200u, 7), 1);
    int32_t v[3] = {0, 0, 0};
    // A tracked entry without a usable pair returns 0 and still fills `v` with its current value,
    // so a caller can use the output either way.
    EXPECT_EQ(psx_motion_blend_at(s, 3, 0x80010000u, 0.5, v), 0u) << "not prepared: the current value";
    EXPECT_EQ(v[0], 200);
    PSXMotionStats st{};
    EXPECT_EQ(psx_motion_prepare(s, nullptr, &st), 2u);
    // Four calls leave three distinct entries, since the repeated position collapses into one. The
    // position and the angle have a partner in frame 10, the type 6 word first appears in frame
    // 11, and the gap is 11 - 10 = 1.
    EXPECT_EQ(st.merged, 3u);
    EXPECT_EQ(st.pairs, 2u);
    EXPECT_EQ(st.unmatched, 1u);
    EXPECT_EQ(st.gap, 1u);
    EXPECT_EQ(psx_motion_blend_at(s, 3, 0x80010000u, 0.5, v), 1u);
    // Halfway between 100 and 200 is 150, and halfway between -50 and 50 is 0.
    EXPECT_EQ(v[0], 150);
    EXPECT_EQ(v[2], 0);
    // 4000 -> 100 goes forward through 4096 (a difference of 196).
    EXPECT_EQ(psx_motion_blend_at(s, 5, 0x80010100u, 0.5, v), 1u);
    // 4000 + 196 / 2 = 4098: the blended angle is reported without wrapping, whereas
    // psx_motion_apply stores it masked to 12 bits.
    EXPECT_EQ(v[0], 4098);
    EXPECT_EQ(psx_motion_blend_at(s, 6, 0x80010200u, 0.5, v), 0u) << "unpaired: the current value";
    // An address that was not tracked gives 0xFFFFFFFF, which keeps it apart from 0, a tracked
    // entry that has no blend.
    EXPECT_EQ(psx_motion_blend_at(s, 3, 0x80019999u, 0.5, v), 0xFFFFFFFFu);
    // Writes the blended values into guest RAM. At a quarter of the way x is 100 + 25, z is -50 +
    // 25 and the angle is 4000 + 49.
    psx_motion_apply(s, 0.25);
    EXPECT_EQ(psx_mod_read_word(0x80010000u), 125u);
    EXPECT_EQ(psx_mod_read_word(0x80010008u), (uint32_t)-25);
    EXPECT_EQ(psx_mod_read_half(0x80010100u), (4000u + 49u) & 0xFFFu);
    // A tight angle limit refuses the 196-step angle.
    PSXMotionLimits lim{0, 0.1};
    // 196 of 4096 steps is about 0.30 radians, over the limit of 0.1. The position still pairs
    // because a move limit of 0 means unlimited. Prepare can be run again on the same two frames
    // with other limits.
    EXPECT_EQ(psx_motion_prepare(s, &lim, &st), 1u);
    EXPECT_EQ(st.rejected, 1u);
    // Invalidating drops the tracked entries as well as the pairs, so the lookup now answers as
    // for an unknown address.
    psx_motion_invalidate(s);
    EXPECT_EQ(psx_motion_blend_at(s, 3, 0x80010000u, 0.5, v), 0xFFFFFFFFu);
    psx_motion_set_destroy(s);
    EXPECT_EQ(psx_motion_set_create(0), nullptr);
}

TEST_F(Motion, FramesPairOnlyOneToEightApartAndWithinTheMoveLimit) {
    struct Case {
        uint32_t first, second;
        double max_move;
        uint32_t pairs;
    };
    // The value moves by 100 in each case. Gaps of 0 and 9 frames are refused and 8 is accepted.
    // The move limit is inclusive and counts per frame: 99 over one frame is too small, 100 is
    // enough, and 50 over two frames allows 100.
    const Case cases[] = {{10, 10, 0, 0}, {10, 19, 0, 0}, {10, 18, 0, 1}, {10, 11, 0, 1},
                          {10, 11, 99, 0}, {10, 11, 100, 1}, {10, 12, 50, 1}};
    for (const Case& c : cases) {
        // A new set for each case keeps frames from an earlier case from serving as the previous
        // frame.
        PSXMotionSet* s = psx_motion_set_create(4);
        psx_mod_write_word(0x80020000u, 0);
        psx_motion_begin(s, c.first);
        psx_motion_track(s, 6, 0x80020000u, 1);
        psx_mod_write_word(0x80020000u, 100);
        psx_motion_begin(s, c.second);
        psx_motion_track(s, 6, 0x80020000u, 1);
        PSXMotionLimits lim{c.max_move, 0};
        EXPECT_EQ(psx_motion_prepare(s, &lim, nullptr), c.pairs) << c.first << " " << c.second << " " << c.max_move;
        psx_motion_set_destroy(s);
    }
    // The type, address and frame gap would all allow a pair, so the differing last argument alone
    // prevents it.
    PSXMotionSet* s = psx_motion_set_create(4);
    psx_motion_begin(s, 1);
    psx_motion_track(s, 6, 0x80020000u, 1);
    psx_motion_begin(s, 2);
    psx_motion_track(s, 6, 0x80020000u, 2);
    EXPECT_EQ(psx_motion_prepare(s, nullptr, nullptr), 0u) << "another owner key";
    psx_motion_set_destroy(s);
}

TEST_F(Motion, RotationsBlendThroughQuaternions) {
    int16_t a[9], b[9], half[9];
    rot_z(0, a);
    rot_z(90, b);
    rot_z(45, half);
    const int32_t t0[3] = {0, 0, 0}, t1[3] = {100, -200, 7};
    PSXMotionMatrix ma{}, mb{}, out{};
    std::memcpy(ma.m, a, sizeof a);
    std::memcpy(mb.m, b, sizeof b);
    std::memcpy(ma.t, t0, sizeof t0);
    std::memcpy(mb.t, t1, sizeof t1);
    ASSERT_EQ(psx_motion_blend_matrix(&ma, &mb, 0.5, 0, &out), 1);
    // Averaging the elements would give 2048 on the diagonal and shrink the matrix, while the true
    // 45 degree rotation has 2896. The tolerance of 1 covers rounding to 4096ths.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(out.m[i], half[i], 1) << i;
    EXPECT_EQ(out.t[0], 50);
    EXPECT_EQ(out.t[1], -100);
    // 7 x 0.5 = 3.5 becomes 4.
    EXPECT_EQ(out.t[2], 4) << "halves away from zero";
    // The fourth argument is an angle limit in radians, with 0 for none. 90 degrees is about 1.57,
    // so the blend is refused and `out` receives the second matrix unchanged.
    EXPECT_EQ(psx_motion_blend_matrix(&ma, &mb, 0.5, 1.0, &out), 0) << "90 degrees exceed 1 radian";
    EXPECT_EQ(std::memcmp(&out, &mb, sizeof out), 0);
    // A matrix and its mirror image never blend; two mirrored ones stay mirrored.
    PSXMotionMatrix mirror_a = ma, mirror_b = mb;
    // Negating the third row flips the sign of the determinant, which turns a rotation into a
    // reflection that no quaternion can represent.
    for (int i = 6; i < 9; ++i) mirror_a.m[i] = (int16_t)-ma.m[i], mirror_b.m[i] = (int16_t)-mb.m[i];
    EXPECT_EQ(psx_motion_blend_matrix(&ma, &mirror_b, 0.5, 0, &out), 0);
    ASSERT_EQ(psx_motion_blend_matrix(&mirror_a, &mirror_b, 0.5, 0, &out), 1);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out.m[i], half[i], 1) << i;
    // The reflection is put back after blending, so the third row keeps its negative sign.
    EXPECT_EQ(out.m[8], -4096);
    // Not orthonormal: element-wise within 4096, else no blend.
    PSXMotionMatrix sa{}, sb{};
    // Nearly empty matrices are no rotations, so each element is averaged: (100 + 300) / 2 = 200.
    // With 5000 the difference is 4900, above 4096, and the blend is refused.
    sa.m[0] = 100, sb.m[0] = 300;
    ASSERT_EQ(psx_motion_blend_matrix(&sa, &sb, 0.5, 0, &out), 1);
    EXPECT_EQ(out.m[0], 200);
    sb.m[0] = 5000;
    EXPECT_EQ(psx_motion_blend_matrix(&sa, &sb, 0.5, 0, &out), 0);
}

TEST_F(Motion, MatrixTypesWriteBackRotationAndTranslation) {
    int16_t a[9], b[9];
    rot_z(10, a);
    rot_z(30, b);
    const int32_t t0[3] = {0, 0, 0}, t1[3] = {10, 20, 30};
    put_matrix(0x80030000u, a, t0);
    put_matrix(0x80030040u, a, t0);
    PSXMotionSet* s = psx_motion_set_create(4);
    psx_motion_begin(s, 1);
    // Both matrices get the same motion, from 10 to 30 degrees, so any difference in the results
    // comes from the type alone.
    psx_motion_track(s, 1, 0x80030000u, 0);
    psx_motion_track(s, 2, 0x80030040u, 0);
    put_matrix(0x80030000u, b, t1);
    put_matrix(0x80030040u, b, t1);
    psx_motion_begin(s, 2);
    psx_motion_track(s, 1, 0x80030000u, 0);
    psx_motion_track(s, 2, 0x80030040u, 0);
    ASSERT_EQ(psx_motion_prepare(s, nullptr, nullptr), 2u);
    psx_motion_apply(s, 0.5);
    PSXMotionMatrix m1{}, m2{};
    psx_motion_read_matrix(0x80030000u, &m1);
    psx_motion_read_matrix(0x80030040u, &m2);
    int16_t mid[9];
    rot_z(20, mid);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m1.m[i], mid[i], 1) << i;
    // Compared exactly, since the 30 degree matrix written for the second frame must stay
    // untouched. Only the translation of this one is blended, 30 to 15.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m2.m[i], b[i]) << "type 2 leaves the rotation";
    EXPECT_EQ(m1.t[1], 10);
    EXPECT_EQ(m2.t[2], 15);
    psx_motion_set_destroy(s);
}

// A CPU state projecting one vertex from call site `ra` with a z rotation.
CPUState projecting(uint32_t ra, uint32_t vxy, double deg, int32_t tx) {
    CPUState c{};
    // Register 31 holds the MIPS return address, which the projection hook uses to tell call sites
    // apart.
    c.gpr[31] = ra;
    c.gte_data[0] = vxy;
    c.gte_data[1] = 0x00010100u;  // z halfword 0x100; the top half is ignored
    int16_t m[9];
    rot_z(deg, m);
    // The GTE packs two signed 16-bit elements into a control register, the first in the low half.
    // Casting through uint16_t stops a negative low element from sign-extending over the high one.
    c.gte_ctrl[0] = (uint16_t)m[0] | (uint32_t)(uint16_t)m[1] << 16;
    c.gte_ctrl[1] = (uint16_t)m[2] | (uint32_t)(uint16_t)m[3] << 16;
    c.gte_ctrl[2] = (uint16_t)m[4] | (uint32_t)(uint16_t)m[5] << 16;
    c.gte_ctrl[3] = (uint16_t)m[6] | (uint32_t)(uint16_t)m[7] << 16;
    // The ninth element has a register to itself and is sign-extended to 32 bits.
    c.gte_ctrl[4] = (uint32_t)(int32_t)m[8];
    // Only the x translation is set; y and z stay zero from the initialiser.
    c.gte_ctrl[5] = (uint32_t)tx;
    return c;
}

PSXProjectionStats stats_of(PSXProjectionHistory* h) {
    PSXProjectionStats s{};
    psx_projection_stats(h, &s);
    return s;
}

TEST(Projection, CaptureMatchesEachOccurrenceAndReplaysBlended) {
    EXPECT_EQ(psx_projection_create(262145), nullptr);
    EXPECT_EQ(psx_projection_create(0), nullptr);
    PSXProjectionHistory* h = psx_projection_create(16);
    ASSERT_NE(h, nullptr);
    // Frame 1: the same site projects the same vertex twice (0 and 40 degrees), and a static one.
    psx_projection_capture_begin(h);
    // Capturing works by installing the hook in this global pointer, and ending the capture clears
    // it again.
    EXPECT_EQ(g_psx_projection_command, &psx_projection_command);
    CPUState a0 = projecting(0x80041234u, 0x00200010u, 0, 0), a1 = projecting(0x80041234u, 0x00200010u, 40, 0);
    CPUState st = projecting(0x80045000u, 0x00050005u, 0, 5), jump = projecting(0x80046000u, 0x1, 0, 0);
    // While capturing, the hook records the matrix and returns 0. A return of 1 appears only in
    // replay, when it has changed the registers. The low six bits of the command select the
    // operation, 0x01 being RTPS and 0x06 NCLIP.
    for (CPUState* c : {&a0, &a1, &st, &jump}) EXPECT_EQ(psx_projection_command(c, 0x00080001u), 0);
    CPUState other_op = a0;
    EXPECT_EQ(psx_projection_command(&other_op, 0x00080006u), 0) << "not a perspective transform";
    psx_projection_capture_end(h, 1, 100);
    EXPECT_EQ(g_psx_projection_command, nullptr);
    EXPECT_EQ(stats_of(h).captured, 4u);
    EXPECT_EQ(stats_of(h).unmatched, 4u) << "nothing before the first frame";
    // Frame 2: 10 and 50 degrees; each pairs with its closest previous occurrence.
    psx_projection_capture_begin(h);
    // The calls come in the opposite order to frame 1. Pairing by order would join 50 with 0 and
    // 10 with 40; pairing by distance joins 50 with 40 and 10 with 0.
    CPUState b0 = projecting(0x80041234u, 0x00200010u, 50, 0), b1 = projecting(0x80041234u, 0x00200010u, 10, 0);
    CPUState jump2 = projecting(0x80046000u, 0x1, 0, 500);
    for (CPUState* c : {&b0, &b1, &st, &jump2}) psx_projection_command(c, 0x00080001u);
    psx_projection_capture_end(h, 1, 100);
    PSXProjectionStats s = stats_of(h);
    EXPECT_EQ(s.captured, 4u);
    EXPECT_EQ(s.matched, 3u);
    EXPECT_EQ(s.moved, 2u) << "the static matrix is matched, not moved";
    // The x translation goes from 0 to 500, while the limit is 100 x 1 frame.
    EXPECT_EQ(s.rejected, 1u) << "a translation jump beyond max_move x frames";
    // Replay during a pass at position 0: the previous frame's matrix.
    psx_projection_replay_begin(h, 0);
    EXPECT_EQ(g_psx_projection_command, nullptr) << "replay only inside a render pass";
    g_psx_render_pass_active = 1;
    psx_projection_replay_begin(h, 0);
    // Replay overwrites the matrix registers of the state it is given, so a copy is passed and
    // `b0` stays usable for later lookups.
    CPUState r0 = b0;
    ASSERT_EQ(psx_projection_command(&r0, 0x00080001u), 1);
    const CPUState at40 = projecting(0x80041234u, 0x00200010u, 40, 0);
    for (int i = 0; i < 5; ++i) {
        // Each half is compared as a signed element, because a rounding difference of 1 in the
        // packed word could otherwise look like a large one.
        EXPECT_NEAR((int16_t)r0.gte_ctrl[i], (int16_t)at40.gte_ctrl[i], 1) << i;
        EXPECT_NEAR((int16_t)(r0.gte_ctrl[i] >> 16), (int16_t)(at40.gte_ctrl[i] >> 16), 1) << i;
    }
    CPUState r1 = b1;
    EXPECT_EQ(psx_projection_command(&r1, 0x00080001u), 1);
    CPUState rs = st;
    EXPECT_EQ(psx_projection_command(&rs, 0x00080001u), 0) << "a static matrix replays unchanged";
    CPUState rj = jump2;
    EXPECT_EQ(psx_projection_command(&rj, 0x00080001u), 0) << "a rejected pair never blends";
    CPUState again = b0;
    // `b0` was consumed by `r0` above, so a second identical call finds no record left.
    EXPECT_EQ(psx_projection_command(&again, 0x00080001u), 0) << "each record replays once";
    EXPECT_EQ(stats_of(h).replayed, 2u);
    // 70000 is taken as 65536: the current matrix.
    psx_projection_replay_begin(h, 70000);
    CPUState full = b0;
    ASSERT_EQ(psx_projection_command(&full, 0x00080001u), 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR((int16_t)full.gte_ctrl[i], (int16_t)b0.gte_ctrl[i], 1) << i;
        EXPECT_NEAR((int16_t)(full.gte_ctrl[i] >> 16), (int16_t)(b0.gte_ctrl[i] >> 16), 1) << i;
    }
    for (int i = 5; i < 8; ++i) EXPECT_EQ(full.gte_ctrl[i], b0.gte_ctrl[i]) << i;
    // A capture cannot begin during a pass.
    psx_projection_capture_begin(h);
    // The refused call leaves the statistics of the last capture in place.
    EXPECT_EQ(stats_of(h).captured, 4u);
    // The flag is global, so it must be cleared before other tests run.
    g_psx_render_pass_active = 0;
    // A replay outliving its pass stops at the next hook call.
    CPUState late = b0;
    EXPECT_EQ(psx_projection_command(&late, 0x00080001u), 0);
    EXPECT_EQ(g_psx_projection_command, nullptr);
    psx_projection_destroy(h);
}

TEST(Projection, OverflowLeavesTheFrameUnmatchedAndResetForgets) {
    // Room for one record, while each frame projects two different vertices.
    PSXProjectionHistory* h = psx_projection_create(1);
    CPUState a = projecting(0x80041234u, 0x10, 0, 0), b = projecting(0x80041234u, 0x20, 0, 0);
    for (int frame = 0; frame < 2; ++frame) {
        psx_projection_capture_begin(h);
        psx_projection_command(&a, 0x00080001u);
        psx_projection_command(&b, 0x00080001u);
        psx_projection_capture_end(h, 1, 100);
    }
    PSXProjectionStats s = stats_of(h);
    // The count is 1 after two overflowing frames, so it covers the last frame only. Vertex `a`
    // was stored both times but stays unmatched, as an overflowed frame cannot take part in
    // matching.
    EXPECT_EQ(s.overflow, 1u);
    EXPECT_EQ(s.matched, 0u);
    EXPECT_EQ(s.unmatched, 1u);
    // Two frames without overflow match; a session reset forgets them.
    PSXProjectionHistory* g = psx_projection_create(4);
    for (int frame = 0; frame < 2; ++frame) {
        psx_projection_capture_begin(g);
        psx_projection_command(&a, 0x00080001u);
        psx_projection_capture_end(g, 1, 100);
    }
    EXPECT_EQ(stats_of(g).matched, 1u);
    psx_projection_capture_begin(g);
    // Resetting in the middle of a capture also removes the hook. The next capture then has no
    // previous frame, so its record counts as unmatched.
    psx_projection_reset_session();
    EXPECT_EQ(g_psx_projection_command, nullptr);
    psx_projection_capture_begin(g);
    psx_projection_command(&a, 0x00080001u);
    psx_projection_capture_end(g, 1, 100);
    EXPECT_EQ(stats_of(g).matched, 0u);
    EXPECT_EQ(stats_of(g).unmatched, 1u);
    psx_projection_destroy(g);
    psx_projection_destroy(h);
    // Starts with ones to show that a null history makes the call overwrite the struct with zeros.
    PSXProjectionStats zero{1, 1, 1, 1, 1, 1, 1};
    psx_projection_stats(nullptr, &zero);
    EXPECT_EQ(zero.captured + zero.matched + zero.replayed, 0u);
}

TEST(VrHooks, SessionEntryPointsAnswerWithoutASession) {
    // Turning VR on fails without OpenXR support, but turning it off succeeds, and the reason text
    // is the same after both.
    EXPECT_EQ(psx_openxr_enable(1), 0);
    PsxOpenXrStats st{};
    psx_openxr_stats(&st);
    EXPECT_STREQ(st.reason, "not_compiled");
    EXPECT_EQ(psx_openxr_enable(0), 1);
    psx_openxr_stats(&st);
    EXPECT_STREQ(st.reason, "not_compiled");
    EXPECT_EQ(psx_openxr_session_active(), 0);
    uint8_t hands[240] = {};
    // The caller states the buffer size in the first four bytes. One byte short of 240 is refused.
    // memcpy is used because a byte array need not be aligned for wider types.
    uint32_t size = 239;
    std::memcpy(hands, &size, 4);
    EXPECT_EQ(psx_openxr_hands(hands), 0);
    size = 240;
    std::memcpy(hands, &size, 4);
    ASSERT_EQ(psx_openxr_hands(hands), 1);
    int32_t none = 0;
    std::memcpy(&none, hands + 32, 4);
    EXPECT_EQ(none, -1);
    uint8_t input[96] = {};
    size = 96;
    std::memcpy(input, &size, 4);
    ASSERT_EQ(psx_openxr_input(input), 1);
    uint64_t seq1 = 0, seq2 = 0;
    // The 64-bit value at offset 40 goes up by one with each successful call, so a reader can tell
    // a new sample from an old one.
    std::memcpy(&seq1, input + 40, 8);
    psx_openxr_input(input);
    std::memcpy(&seq2, input + 40, 8);
    EXPECT_EQ(seq2, seq1 + 1);
    EXPECT_EQ(psx_mod_openxr_native_surface(1.0, 2.0, 100), 0) << "no session";
    EXPECT_EQ(psx_openxr_interp_gate(1, 1, 1, 1), 1);
    EXPECT_EQ(psx_openxr_interp_gate(1, 0, 1, 1), 0);
    char buf[16];
    // "[]" needs three bytes with its terminator, so a size of 2 returns 0. When it fits, the
    // result is the length without the terminator.
    EXPECT_EQ(vk_perf_json(buf, 2), 0);
    EXPECT_EQ(vk_perf_json(buf, 16), 2);
    EXPECT_STREQ(buf, "[]");
    EXPECT_EQ(vk_backend_get(), nullptr);
    EXPECT_EQ(vk_renderer_init_context(nullptr), 0);
}

TEST(VrHooks, DesktopMirrorMode) {
    struct Case {
        const char* value;
        int mode;
    };
    // "0yes" still counts as 0, but "22" and "rr" do not count as "2" and "r" and fall back to
    // mode 1.
    for (const Case& c : {Case{"r", 3}, Case{"rr", 1}, Case{"22", 1}, Case{"0", 0}, Case{"0yes", 0}, Case{"sbs", 2},
                          Case{"both", 2}, Case{"2", 2}, Case{"right", 3}, Case{"3", 3}, Case{"", 1}})
        EXPECT_EXIT(
            {
                setenv("PSX_VR_DESKTOP_MIRROR", c.value, 1);
                std::exit(xr_mirror_mode());
            },
            testing::ExitedWithCode(c.mode), "")
            << c.value;
}

TEST(VrHooks, PoseMaths) {
    const VrQuat id{0, 0, 0, 1};
    const double origin[3] = {0, 0, 0};
    // Half angles in radians: left, right, up, down. At 45 degrees the tangent is 1, so the focal
    // length is half the width, 640 / 2 = 320, or 320 x 65536 = 20971520 in 16.16 fixed point.
    // Equal left and right angles put the centre at 0.
    const VrFov fov{-kPi / 4, kPi / 4, kPi / 4, -kPi / 4};
    PSXModRenderPose p{};
    ASSERT_EQ(vr_pose_to_view(id, origin, id, origin, fov, 100, 640, 480, &p), 1);
    EXPECT_EQ(p.struct_size, 76u);
    const int32_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p.rotation[i], identity[i]) << i;
    for (int32_t t : p.translation) EXPECT_EQ(t, 0);
    EXPECT_EQ(p.mode, 1u);
    EXPECT_EQ(p.projection[0], 20971520) << "fx 320.0";
    EXPECT_EQ(p.projection[2], 0) << "cx 0";
    // An eye 0.1 m to the right and up: x kept, y and z turned into the GTE's axes.
    const double eye[3] = {0.1, 0.2, 0};
    ASSERT_EQ(vr_pose_to_view(id, origin, id, eye, fov, 100, 640, 480, &p), 1);
    // With 100 units to the metre, 0.1 becomes 10 and 0.2 becomes -20, since y points up in OpenXR
    // and down on the GTE's screen.
    EXPECT_EQ(p.translation[0], 10);
    EXPECT_EQ(p.translation[1], -20);
    // Quaternion norms: 0.7 refused, 1.2 normalised.
    double m[9];
    EXPECT_EQ(matrix(VrQuat{0, 0, 0, 0.7}, m), 0);
    ASSERT_EQ(matrix(VrQuat{0, 0, 0, 1.2}, m), 1);
    EXPECT_DOUBLE_EQ(m[0], 1);
    EXPECT_EQ(vr_pose_to_view(VrQuat{0, 0, 0, 0.7}, origin, id, origin, fov, 100, 640, 480, &p), 0);
    // A width of 1025 is refused where 640 passes.
    EXPECT_EQ(vr_pose_to_view(id, origin, id, origin, fov, 100, 1025, 480, &p), 0);
    // An edge at 1.57 radians is almost a right angle, where the tangent grows without bound. The
    // next case fails for the opposite reason, its left and right edges being only 0.02 radians
    // apart.
    EXPECT_EQ(vr_pose_to_view(id, origin, id, origin, VrFov{-1.57, 1, 1, -1}, 100, 640, 480, &p), 0);
    EXPECT_EQ(vr_pose_to_view(id, origin, id, origin, VrFov{0.1, 0.12, 1, -1}, 100, 640, 480, &p), 0);
    // 700 m x 100 units = 70000, above the 65536 limit.
    const double far[3] = {700, 0, 0};
    EXPECT_EQ(vr_pose_to_view(id, origin, id, far, fov, 100, 640, 480, &p), 0) << "translation beyond 65536";
    double mat[9], vec[3];
    ASSERT_EQ(vr_pose_to_transform(id, origin, id, eye, 100, mat, vec), 1);
    // The signs are the reverse of those from vr_pose_to_view for the same poses, and the values
    // stay unrounded doubles.
    EXPECT_DOUBLE_EQ(vec[0], -10);
    EXPECT_DOUBLE_EQ(vec[1], 20);
    EXPECT_DOUBLE_EQ(mat[0], 1);
    EXPECT_DOUBLE_EQ(mat[4], 1);
}

}  // namespace
