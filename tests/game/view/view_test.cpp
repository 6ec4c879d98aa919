// The camera view on the harness, with the real geometry routines (angle,
// square root, rotation builder) and the real GTE: the view set-up's
// whole-unit copies, eye copy, angles, view matrix R x M, zero translation and
// view pointer; the view transform and the view projection through the view.
#include "view/view_fixture.h"

namespace game_test {
namespace {

class ViewSetup : public ViewMachine {
protected:
    void SetUp() override {
        ViewMachine::SetUp();
        ctx.gpr[28] = kGp;
    }
};

// R for the record's angles through the rotation builder itself.
Mat rotation_of(ViewMachine& m, s32 pitch, s32 yaw, s32 roll) { return m.rotation(pitch, yaw, roll); }

TEST_F(ViewSetup, FieldsFromTheEyeAndLookAtPoints) {
    struct Case {
        u32 eye[3], look[3];
        s16 roll;
        const char* what;
    } cases[] = {
        {{0, 0xFFE70000u, 0xFEC78000u}, {0, 0xFFB50000u, 0}, 0, "the reset's words"},
        {{0xFFFFF800u, 0, 0}, {0x00100000u, 0x1000u, 0x01000000u}, 0x123, "a half unit below 0"},
        {{0, 0, (u32)(-70000 << 12)}, {0, 0, 0}, 0, "eye z -70000"},
        {{0x00050000u, 0x00010000u, 0x00070000u}, {0x00050000u, 0xFFF00000u, 0x00070000u}, 0x40, "look-at above the eye"},
        {{0x00050000u, 0x00010000u, 0x00070000u}, {0x00050800u, 0x00010000u, 0x00070FFFu}, 0x321, "same whole units"},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            poke_fill(kViewRec, 0x60, 0x5A);
            for (int i = 0; i < 3; ++i) poke32(kViewRec + 4 * i, c.eye[i]), poke32(kViewRec + 12 + 4 * i, c.look[i]);
            poke16(kViewRec + 0x34, (u16)c.roll);
            put_mat(kScreenM, identity());
            poke32(kViewPtr, kViewRec);
        };
        setup();
        mark_saved();
        run(kViewSetup, {kViewRec, kScreenM});
        EXPECT_TRUE(kept()) << c.what << ": s0-s7, fp and sp kept";
        s32 e[3], l[3];
        for (int i = 0; i < 3; ++i) {
            e[i] = (s32)c.eye[i] >> 12, l[i] = (s32)c.look[i] >> 12;
            EXPECT_EQ((s32)ram32(kViewRec + 0x18 + 4 * i), e[i]) << c.what << " eye " << i;
            EXPECT_EQ((s32)ram32(kViewRec + 0x24 + 4 * i), l[i]) << c.what << " look " << i;
            EXPECT_EQ(ram16(kEyeCopy + 2 * i), (u32)e[i] & 0xFFFF) << c.what << " eye copy " << i;
            EXPECT_EQ(ram32(kViewRec + 0x50 + 4 * i), 0u) << c.what << " translation " << i;
        }
        // The calls in order, with their arguments.
        const s32 dx = l[0] - e[0], dy = l[1] - e[1], dz = l[2] - e[2];
        std::vector<GuestCall> seen;
        for (const GuestCall& g : calls)
            if (g.callee == kAngle || g.callee == kRoot || g.callee == kRotation) seen.push_back(g);
        ASSERT_EQ(seen.size(), 4u) << c.what;
        EXPECT_EQ(seen[0].callee, kAngle);
        EXPECT_EQ((s32)seen[0].a[0], dx);
        EXPECT_EQ((s32)seen[0].a[1], dz);
        EXPECT_EQ(seen[1].callee, kRoot);
        EXPECT_EQ(seen[1].a[0], (u32)dx * (u32)dx + (u32)dz * (u32)dz);  // the sum wraps as the guest's does
        EXPECT_EQ(seen[2].callee, kAngle);
        EXPECT_EQ((s32)seen[2].a[0], dy);
        EXPECT_EQ(seen[3].callee, kRotation);
        EXPECT_EQ(seen[3].a[0], kViewRec + 0x30);
        EXPECT_EQ(seen[3].a[1], kViewRec + 0x3C);
        const s32 pitch = s16at(kViewRec + 0x30), yaw = s16at(kViewRec + 0x32);
        if (dx == 0 && dz == 0) {
            EXPECT_EQ(yaw, 0) << c.what;
        }
        if (dx == 0 && dy == 0 && dz == 0) {
            EXPECT_EQ(pitch, 0) << c.what;
        }
        EXPECT_EQ(s16at(kViewRec + 0x34), c.roll) << c.what << ": roll read, not written";
        // yaw = -angle(dx, dz), pitch = angle(dy, root of dx^2 + dz^2).
        const u32 h = run(kAngle, {(u32)dx, (u32)dz});
        const u32 d = run(kRoot, {(u32)dx * (u32)dx + (u32)dz * (u32)dz});
        const u32 v = run(kAngle, {(u32)dy, d});
        EXPECT_EQ(yaw, (s16)(0 - h)) << c.what;
        EXPECT_EQ(pitch, (s16)v) << c.what;
        // With M the identity the view matrix is R exactly.
        Mat r = rotation_of(*this, pitch, yaw, c.roll);
        r.pad = 0x5A5A;  // +0x4E is not written
        EXPECT_EQ(mat_text(view_matrix()), mat_text(r)) << c.what;
        EXPECT_EQ(ram32(kViewPtr), kViewRec);
        every_block_end(c.what, setup, [&] { run(kViewSetup, {kViewRec, kScreenM}); },
                        [&] { return hex_bytes(kViewRec, 0x5C) + hex_bytes(kEyeCopy, 6); });
    }
}

TEST_F(ViewSetup, ResetWordsAndWraps) {
    // The reset's view: eye_iy -400, eye_iz -5000, look_iy -1200.
    poke32(kViewRec + 4, 0xFFE70000u), poke32(kViewRec + 8, 0xFEC78000u), poke32(kViewRec + 16, 0xFFB50000u);
    put_mat(kScreenM, identity());
    run(kViewSetup, {kViewRec, kScreenM});
    EXPECT_EQ((s32)ram32(kViewRec + 0x1C), -400);
    EXPECT_EQ((s32)ram32(kViewRec + 0x20), -5000);
    EXPECT_EQ((s32)ram32(kViewRec + 0x28), -1200);
    // eye x 0xFFFFF800 is -1 whole unit; eye z -70000 keeps 0xEE90.
    poke32(kViewRec, 0xFFFFF800u);
    poke32(kViewRec + 8, (u32)(-70000 << 12));
    run(kViewSetup, {kViewRec, kScreenM});
    EXPECT_EQ((s32)ram32(kViewRec + 0x18), -1);
    EXPECT_EQ(ram16(kEyeCopy + 4), 0xEE90u);
    // The view pointer is written even when it already names the record.
    poke32(kViewPtr, kViewRec);
    WriteWatch::address = kViewPtr, WriteWatch::count = 0, WriteWatch::next = ctx.write32;
    ctx.write32 = &WriteWatch::write;
    run(kViewSetup, {kViewRec, kScreenM});
    ctx.write32 = WriteWatch::next;
    EXPECT_EQ(WriteWatch::count, 1u);
    EXPECT_EQ(ram32(kViewPtr), kViewRec);
}

TEST_F(ViewSetup, ViewMatrixIsRTimesM) {
    // M: a scale of X by 1.5, Y by 0.8 and a shear; R of a turned view.
    const Mat m{{0x1800, 0, 0x200, 0, 0xCCC, 0, 0, 0x100, 0x1000}, 0, {9, 9, 9}};
    poke32(kViewRec + 0x0C, 0x00300000u), poke32(kViewRec + 0x10, 0xFFE00000u), poke32(kViewRec + 0x14, 0x00500000u);
    poke16(kViewRec + 0x34, 0x80);
    put_mat(kScreenM, m);
    run(kViewSetup, {kViewRec, kScreenM});
    const Mat r = rotation_of(*this, s16at(kViewRec + 0x30), s16at(kViewRec + 0x32), 0x80);
    Mat want = r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            s64 s = 0;
            for (int k = 0; k < 3; ++k) s += (s64)r.m[3 * i + k] * m.m[3 * k + j];
            want.m[3 * i + j] = (s16)std::clamp<s64>(s >> 12, -32768, 32767);
        }
    const Mat got = view_matrix();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got.m[i], want.m[i]) << i;
    // The saturating case: M with 4.0 on the diagonal saturates R's 1.0.
    poke_fill(kViewRec, 0x60, 0);
    put_mat(kScreenM, {{0x7FFF, 0, 0, 0, 0x7FFF, 0, 0, 0, 0x7FFF}, 0, {}});
    run(kViewSetup, {kViewRec, kScreenM});
    EXPECT_EQ(s16at(kViewRec + 0x3C), 0x7FFF) << "0x1000 x 0x7FFF >> 12 is 0x7FFF";
    EXPECT_EQ(s16at(kViewRec + 0x44), 0x7FFF);
}

class ViewTransforms : public ViewMachine {
protected:
    // The view: eye (ex, ey, ez), the view matrix given, translation 0.
    void view(s32 ex, s32 ey, s32 ez, const Mat& r) {
        poke32(kViewRec + 0x18, (u32)ex), poke32(kViewRec + 0x1C, (u32)ey), poke32(kViewRec + 0x20, (u32)ez);
        put_mat(kViewRec + 0x3C, r);
        for (int i = 0; i < 3; ++i) poke32(kViewRec + 0x50 + 4 * i, 0);
        poke32(kViewPtr, kViewRec);
    }
};

TEST_F(ViewTransforms, TransformCases) {
    const Mat quarter{{0, -4096, 0, 4096, 0, 0, 0, 0, 4096}, 0, {}};
    struct Case {
        s32 eye[3];
        Mat r;
        s32 p[3];
        s32 want[3];
        const char* what;
    } cases[] = {
        {{100, -200, 300}, identity(), {100, -200, 300}, {0, 0, 0}, "the eye point"},
        {{0, 0, 0}, identity(), {40000, 0, 0}, {-25536, 0, 0}, "40000 units wrap"},
        {{-100, 0, 50}, quarter, {0, 10, 60}, {-10, 100, 10}, "a quarter turn of the offset"},
        {{0, 0, 0}, {{0x4000, 0, 0, 0, 4096, 0, 0, 0, 4096}, 0, {}}, {0x3000, 5, 5}, {0x7FFF, 5, 5}, "limited"},
    };
    for (const Case& c : cases) {
        for (bool in_place : {false, true}) {
            const u32 out = in_place ? kPoint : kOut;
            auto setup = [&] {
                fresh();
                view(c.eye[0], c.eye[1], c.eye[2], c.r);
                put_vec(kPoint, c.p[0], c.p[1], c.p[2], 0x7777);
                put_vec(kOut, 0x1111, 0x2222, 0x3333, 0x4444);
            };
            setup();
            run(kViewTransform, {kPoint, out});
            EXPECT_EQ(vec_at(out), (std::vector<s32>{c.want[0], c.want[1], c.want[2], in_place ? 0x7777 : 0x4444}))
                << c.what << (in_place ? " in place" : "") << ": +6 never written";
            every_block_end(c.what, setup, [&] { run(kViewTransform, {kPoint, out}); },
                            [&] { return hex_bytes(out, 8); });
        }
    }
}

TEST_F(ViewTransforms, ProjectionWritesItsTwoWordsAndSixStackBytes) {
    ctx.gpr[28] = 0x8007B888u;
    gte_write_ctrl(&ctx, 24, 160u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
    struct Case {
        s32 p[3];
        u32 depth;
        s32 sx, sy;  // screen position, or -9999 where the GTE's own answer is taken
        const char* what;
    } cases[] = {
        {{100, -50, 1000}, 1000, 185, 107, "a point 1000 ahead"},
        {{0, 0, 400}, 400, 160, 120, "straight ahead: the screen offset"},
        {{0, 0, 0}, 0, -9999, -9999, "the eye point: depth 0"},
        {{0, 0, 40000}, 0, -9999, -9999, "40000 units ahead wrap behind the eye: depth 0"},
    };
    for (const Case& c : cases) {
        fresh();
        gte_write_ctrl(&ctx, 24, 160u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
        view(0, 0, 0, identity());
        put_vec(kPoint, c.p[0], c.p[1], c.p[2], 0);
        // Guard bytes around the output and below the stack pointer.
        poke_fill(kOut - 8, 24, 0xA5);
        poke_fill(0x801FFF00u - 16, 32, 0xC3);
        run(kViewProject, {kPoint, kOut});
        EXPECT_EQ(ctx.gpr[5], kOut + 4) << c.what << ": a1 4 higher";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        EXPECT_EQ(ram32(kOut + 4), c.depth) << c.what;
        if (c.sx != -9999) {
            EXPECT_NEAR(s16at(kOut), c.sx, 1) << c.what;
            EXPECT_NEAR(s16at(kOut + 2), c.sy, 1) << c.what;
        }
        EXPECT_EQ(hex_bytes(kOut - 8, 8), "a5,a5,a5,a5,a5,a5,a5,a5,") << c.what;
        EXPECT_EQ(hex_bytes(kOut + 8, 8), "a5,a5,a5,a5,a5,a5,a5,a5,") << c.what;
        // Below sp: the offset's three halfwords, the fourth left.
        const s16 off[3] = {(s16)c.p[0], (s16)c.p[1], (s16)c.p[2]};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s16at(0x801FFF00u - 8 + 2 * i), off[i]) << c.what;
        EXPECT_EQ(ram16(0x801FFF00u - 2), 0xC3C3u) << c.what;
        EXPECT_EQ(hex_bytes(0x801FFF00u - 16, 8), "c3,c3,c3,c3,c3,c3,c3,c3,") << c.what;
        EXPECT_EQ(hex_bytes(0x801FFF00u, 16), "c3,c3,c3,c3,c3,c3,c3,c3,c3,c3,c3,c3,c3,c3,c3,c3,") << c.what;
    }
    // The body entered at its own row with v0, v1 and a2 as the entry loads them.
    fresh();
    gte_write_ctrl(&ctx, 24, 160u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
    view(-100, 0, 0, identity());
    put_vec(kPoint, 0, -50, 1000, 0);
    ctx.gpr[2] = 0, ctx.gpr[3] = kViewRec, ctx.gpr[6] = (u32)-100;
    run(0x80024824u, {kPoint, kOut});
    EXPECT_EQ(ram32(kOut + 4), 1000u);
    EXPECT_NEAR(s16at(kOut), 160 + 100 * 256 / 1000, 1);
    EXPECT_NEAR(s16at(kOut + 2), 120 - 50 * 256 / 1000, 1);
    // Left at every block end and resumed (the entry runs on into the body).
    auto setup = [&] {
        fresh();
        ctx.gpr[28] = 0x8007B888u;
        gte_write_ctrl(&ctx, 24, 160u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
        view(10, 20, -300, {{0, 0, 4096, 0, 4096, 0, -4096, 0, 0}, 0, {}});
        put_vec(kPoint, 300, -60, 90, 0);
    };
    every_block_end("projection", setup, [&] { run(kViewProject, {kPoint, kOut}); },
                    [&] { return hex_bytes(kOut, 8) + std::to_string(ctx.gpr[5]); });
}

}  // namespace
}  // namespace game_test
