// The jointed-model pose on the real core and GTE with its helpers and the
// rotation builder running: every joint's position and matrix against a
// reference pose computed here from the joint tree (GTE products: sums
// shifted right by 12 and limited, positions wrapping at 16 bits), with the
// angle rotations taken from the rotation builder itself. Cases: identity
// and zero angles, a turned joint 6, all angles set, the 16-bit wrap and the
// GTE limit; the pose is also left at every block end and resumed (among
// them at the return point 0x80023044).
#include <algorithm>
#include <array>

#include "mesh/mesh_fixture.h"

namespace game_test {
namespace {

// Plants a joint model and a base matrix in guest memory, runs the guest pose routine and compares
// all twenty joints with a pose worked out on the host. check() drives this: reset, reference,
// plant, run, compare. The reference calls the guest rotation builder and so comes before the
// input is planted and the pose is run. Model holds the input for both sides, which keeps them in
// step.
constexpr u32 JM = 0x80140000u, BASE = 0x80148000u, TMP = 0x80149000u;
// A joint takes its position from kParent but its rotation from kBase, and the two can differ.
// Joint 7 is placed by joint 6 yet turns with joint 0, so turning joint 6 moves it without
// rotating it.
constexpr int kParent[20] = {-1, 0, 0, 2, 3, 4, 3, 6, 7, 8, 3, 10, 11, 12, 1, 14, 15, 1, 17, 18};
constexpr int kBase[20] = {-1, 0, 0, 2, 3, 0, 3, 0, 7, 0, 3, 0, 11, 0, 0, 14, 0, 0, 17, 0};
// Joints 2 to 19, arranged so that a joint's parent and base are finished before it is reached;
// joints 0 and 1 are done beforehand.
constexpr int kOrder[18] = {14, 15, 16, 17, 18, 19, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 4, 5};

using Rot = std::array<s32, 9>;
// The base translation is nonzero so that any leak into a joint's position would show. The base
// pad is expected again in the pad of each joint's matrix.
struct Model {
    Rot base{4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    s32 base_t[3] = {1111, -2222, 3333};
    s32 base_pad = 0x5A5A;
    s32 root_angles[3] = {0, 0, 0};
    s32 root[4] = {100, 200, 300, 0x0ABC};
    s32 offset[20][4] = {};
    u8 angles[20][4] = {};
};

// Sums the three products at full width, then shifts once and clamps to 16 bits. Shifting each
// term separately would lose low bits and differ from the GTE result.
Rot product(const Rot& a, const Rot& b) {
    Rot r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            s64 s = 0;
            for (int k = 0; k < 3; ++k) s += (s64)a[3 * i + k] * b[3 * k + j];
            r[3 * i + j] = (s32)std::clamp<s64>(s >> 12, -0x8000, 0x7FFF);
        }
    return r;
}

class Pose : public MeshMachine {
protected:
    void plant(const Model& m) {
        // Clears the results of an earlier case too, so old output cannot pass for new. Joint
        // records are 0x34 bytes: offset at 0, position at 8, angle bytes at 0x10, matrix at 0x14.
        // Twenty of them end at 0x410.
        put_bytes(JM, std::vector<u8>(0x518, 0));
        for (int k = 0; k < 20; ++k) {
            put_vec(JM + 0x34 * k, m.offset[k][0], m.offset[k][1], m.offset[k][2], m.offset[k][3]);
            // The marker 0x7777 must survive in joint 1, whose fourth position halfword is not
            // written; other joints get theirs from the root or their offset.
            put_vec(JM + 0x34 * k + 8, 0, 0, 0, 0x7777);
            put_bytes(JM + 0x34 * k + 0x10, {m.angles[k][0], m.angles[k][1], m.angles[k][2], m.angles[k][3]});
        }
        put_vec(JM + 0x508, m.root_angles[0], m.root_angles[1], m.root_angles[2], 0x1357);
        put_vec(JM + 0x510, m.root[0], m.root[1], m.root[2], m.root[3]);
        Mat b;
        for (int i = 0; i < 9; ++i) b.m[i] = (s16)m.base[i];
        b.pad = (s16)m.base_pad;
        for (int i = 0; i < 3; ++i) b.t[i] = m.base_t[i];
        put_mat(BASE, b);
    }
    // The rotation builder's matrix for three angles.
    Rot rotation(s32 x, s32 y, s32 z) {
        put_vec(TMP + 0x40, x, y, z, 0);
        put_mat(TMP, identity());
        run(kRotation, {TMP + 0x40, TMP});
        const Mat r = mat_at(TMP);
        Rot o;
        // Takes over the nine rotation elements and leaves the pad and translation aside.
        for (int i = 0; i < 9; ++i) o[i] = r.m[i];
        return o;
    }
    // The reference pose: each joint's position (4 halfwords) and matrix.
    struct Joint {
        std::vector<s32> pos;
        Mat mat;
    };
    std::array<Joint, 20> reference(const Model& m) {
        std::array<Rot, 20> R;
        std::array<std::array<s32, 3>, 20> T;
        std::array<Joint, 20> J;
        // An angle byte counts in steps of 32 where a full turn is 4096, so 0x20 becomes 1024, a
        // quarter turn. The fourth byte is not used.
        auto A = [&](int k) { return rotation(32 * m.angles[k][0], 32 * m.angles[k][1], 32 * m.angles[k][2]); };
        // The grouping matters, as each product is cut to 12 fraction bits before the next one.
        R[0] = product(product(m.base, rotation(m.root_angles[0], m.root_angles[1], m.root_angles[2])), A(0));
        T[0] = {(s16)m.root[0], (s16)m.root[1], (s16)m.root[2]};
        J[0].pos = {m.root[0], m.root[1], m.root[2], m.root[3]};
        R[1] = product(R[0], A(1));
        // Joint 1 sits exactly at the root position; its own offset plays no part.
        T[1] = T[0];
        J[1].pos = {m.root[0], m.root[1], m.root[2], 0x7777};
        for (int k : kOrder) {
            const int p = kParent[k];
            std::vector<s32> pos(4);
            for (int i = 0; i < 3; ++i) {
                s64 s = 0;
                for (int j = 0; j < 3; ++j) s += (s64)R[p][3 * i + j] * m.offset[k][j];
                // The rotated offset is clamped before the parent's position is added, while the
                // sum on the next line wraps at 16 bits. Swapping the two would change the results
                // in the wrap and limit cases.
                const s32 ir = (s32)std::clamp<s64>(s >> 12, -0x8000, 0x7FFF);
                pos[i] = (s16)(u16)(ir + T[p][i]);
            }
            pos[3] = m.offset[k][3];
            J[k].pos = pos;
            T[k] = {pos[0], pos[1], pos[2]};
            R[k] = product(R[kBase[k]], A(k));
        }
        for (int k = 0; k < 20; ++k) {
            for (int i = 0; i < 9; ++i) J[k].mat.m[i] = (s16)R[k][i];
            J[k].mat.pad = (s16)m.base_pad;
            for (int i = 0; i < 3; ++i) J[k].mat.t[i] = T[k][i];
        }
        return J;
    }
    void lets() {
        for (u32 f : {kTransform, kSetTrans, kProduct, kAngleBytes, kAngles, kRotation}) let_run(f);
    }
    void check(const Model& m, const char* what) {
        reset_game();
        // Set again after the reset, so that the GTE products do not depend on the status register
        // it leaves.
        gte_on();
        lets();
        const auto want = reference(m);
        plant(m);
        run(kPose, {BASE, JM});
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(vec_at(JM + 0x34 * k + 8), want[k].pos) << what << ": joint " << k << " position";
            EXPECT_EQ(mat_text(mat_at(JM + 0x34 * k + 0x14)), mat_text(want[k].mat)) << what << ": joint " << k;
        }
        // The stack pointer must be back at its starting value after the pose and its nested
        // helper calls.
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << what;
        EXPECT_EQ(vec_at(JM + 0x510), (std::vector<s32>{(s16)m.root[0], (s16)m.root[1], (s16)m.root[2], (s16)m.root[3]}));
    }
};

TEST_F(Pose, IdentityAndZeroAngles) {
    Model m;
    for (int k = 0; k < 20; ++k) m.offset[k][0] = k, m.offset[k][1] = 2 * k, m.offset[k][2] = -3 * k, m.offset[k][3] = 0x100 + k;
    m.offset[1][0] = 5000;  // never read
    check(m, "identity");
    // Positions: parent's position + offset, component by component.
    EXPECT_EQ(vec_at(JM + 0x34 * 3 + 8), (std::vector<s32>{100 + 2 + 3, 200 + 4 + 6, 300 - 6 - 9, 0x103}));
    // Root plus own offset: 100 + 14, 200 + 28, 300 - 42. Had joint 1's offset of 5000 been added,
    // X would be 5114.
    EXPECT_EQ(vec_at(JM + 0x34 * 14 + 8), (std::vector<s32>{114, 228, 258, 0x10E})) << "placed by joint 1";
    EXPECT_EQ(mat_at(JM + 0x14).t[0], 100) << "the base translation never reaches joint 0";
}

TEST_F(Pose, TurnedJointsAndAngles) {
    Model m;
    for (int k = 0; k < 20; ++k) m.offset[k][0] = 10 + k, m.offset[k][1] = -20, m.offset[k][2] = 7 * k;
    m.angles[6][0] = 0x20;  // a quarter turn about X
    check(m, "joint 6 turned");
    // Thirty characters of the identity's text cover the nine elements and the word "pad", so the
    // pad value and the translation stay out of the comparison.
    EXPECT_EQ(mat_text(mat_at(JM + 0x34 * 7 + 0x14)).substr(0, 30), mat_text(identity()).substr(0, 30))
        << "joint 7 body-aligned: its rotation not turned";
    EXPECT_NE(vec_at(JM + 0x34 * 7 + 8)[1], vec_at(JM + 0x34 * 6 + 8)[1] - 20) << "joint 7 moved by joint 6";
    Model all = m;
    for (int k = 0; k < 20; ++k)
        for (int i = 0; i < 3; ++i) all.angles[k][i] = (u8)(17 * k + 40 * i + 3), all.angles[k][3] = 0xFF;
    all.root_angles[0] = 300, all.root_angles[1] = -700, all.root_angles[2] = 1234;
    // A base that is a true rotation makes the rounding of the chained products count, which an
    // identity would hide.
    all.base = rotation(100, 200, 300);
    all.root[0] = -32000, all.root[1] = 32000;
    check(all, "every angle set");
}

TEST_F(Pose, WrapAndLimit) {
    Model m;
    m.root[0] = 0x7FF0;
    // 0x7FF0 + 0x20 = 0x8010, which is -32752 as a signed halfword; the matrix's 32-bit
    // translation must hold that wrapped value, not 32784.
    m.offset[14][0] = 0x20;
    check(m, "wrap");
    EXPECT_EQ(ram16(JM + 0x34 * 14 + 8), 0x8010u);
    EXPECT_EQ(mat_at(JM + 0x34 * 14 + 0x14).t[0], -32752);
    Model l;
    l.base[0] = 0x2000;
    // With the root at 0 the clamped value is not altered by the addition: 0x2000 * 20000 >> 12 =
    // 40000 is cut to 32767 and stays there.
    l.root[0] = 0;
    l.offset[2][0] = 20000;
    check(l, "limit");
    EXPECT_EQ(s16at(JM + 0x34 * 2 + 8), 32767) << "a rotated 40000 limited to 32767";
}

TEST_F(Pose, ResumedAtEveryBlockEnd) {
    Model m;
    for (int k = 0; k < 20; ++k) {
        m.offset[k][0] = 3 * k, m.offset[k][1] = k - 9, m.offset[k][2] = 11;
        m.angles[k][0] = (u8)(5 * k), m.angles[k][2] = (u8)(200 - k);
    }
    m.root_angles[1] = 512;
    // The compared text takes in all twenty joint records and the stack pointer, so a resume that
    // unbalances the stack shows even if the joints come out right.
    const u32 n = every_block_end(
        "pose",
        [&] {
            reset_game();
            gte_on();
            lets();
            plant(m);
        },
        [&] { run(kPose, {BASE, JM}); }, [&] { return hex_bytes(JM, 0x410) + " sp " + std::to_string(ctx.gpr[29]); });
    EXPECT_GT(n, 70u) << "a block end at every helper call and return";
}

}  // namespace
}  // namespace game_test
