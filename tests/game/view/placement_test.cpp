// The part placement on the harness with the real matrix helpers and GTE: a
// scene mesh planted with its fix-ups, placed against a parent matrix; each
// record's matrix, position and translation, the texture slots raised once,
// the vertices moved into the model's frame (compared with the vector
// transform run on the final matrix), and the edge cases.
#include <array>

#include "view/view_fixture.h"

namespace game_test {
namespace {

constexpr u32 F = 0x80120000u, P = 0x80110000u, REF = 0x80110100u;

struct Part {
    u8 angles[3];
    s32 offset[4];
    std::vector<std::array<s32, 4>> vertices;
    std::vector<u8> slots;  // one face per slot
};

class Placement : public ViewMachine {
protected:
    // The file at F with its fix-ups applied (parts, vertices, faces).
    void plant(const std::vector<Part>& parts, s32 count_word) {
        put_bytes(F, std::vector<u8>(0x20C, 0));
        poke32(F, F + 0x20C);
        poke32(F + 4, (u32)count_word);
        u32 at = F + 0x20C + 0x6C * (u32)parts.size();
        for (size_t k = 0; k < parts.size(); ++k) {
            const Part& p = parts[k];
            const u32 r = F + 0x20C + 0x6C * (u32)k;
            put_bytes(r, std::vector<u8>(0x6C, 0xEE));
            poke8(r, p.angles[0]), poke8(r + 1, p.angles[1]), poke8(r + 2, p.angles[2]);
            put_vec(r + 8, p.offset[0], p.offset[1], p.offset[2], p.offset[3]);
            poke32(r + 0x48, (u32)p.vertices.size()), poke32(r + 0x4C, at);
            for (const auto& v : p.vertices) put_vec(at, v[0], v[1], v[2], v[3]), at += 8;
            poke32(r + 0x40, (u32)p.slots.size()), poke32(r + 0x44, at);
            for (u8 s : p.slots) put_face(at, 0, 1, 2, 0, s, {1, 2, 3, 4, 5, 6}), at += 16;
        }
        end = at;
    }
    u32 rec(u32 k) const { return F + 0x20C + 0x6C * k; }
    void start(const Mat& parent) {
        fresh();
        let_run(kTransform), let_run(kSetTrans), let_run(kAngleBytes), let_run(kProduct);
        put_mat(P, parent);
    }
    u32 end = 0;
};

TEST_F(Placement, PartsPlacedAgainstTheParent) {
    // Parent: a quarter turn about X, translation (10, -20, 30).
    const Mat parent{{4096, 0, 0, 0, 0, -4096, 0, 4096, 0}, 0x1234, {10, -20, 30}};
    const std::vector<Part> parts = {
        {{0, 32, 0}, {100, 0, -50, 0x55}, {{1, 2, 3, 0x11}, {-40, 80, 7, 0x22}}, {0, 4, 255}},
        {{16, 0, 8}, {0, 0, 0, 0}, {{500, -500, 250, 0x33}}, {9}},
    };
    auto setup = [&] {
        start(parent);
        plant(parts, 2);
    };
    setup();
    const std::vector<u8> before = bytes_at(F, end - F);
    mark_saved();
    run(kPlace, {F, P});
    EXPECT_TRUE(kept()) << "s0-s7, fp and sp kept";
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    // Calls per record: transform, translation, own rotation, product.
    std::vector<u32> want_calls;
    for (u32 k = 0; k < 2; ++k) want_calls.insert(want_calls.end(), {kTransform, kSetTrans, kAngleBytes, kProduct});
    std::vector<u32> got_calls;
    std::erase_if(calls, [](const GuestCall& c) { return c.callee == kRotation; });  // inside the angle routine
    for (const GuestCall& c : calls) got_calls.push_back(c.callee);
    EXPECT_EQ(got_calls, want_calls);
    ASSERT_EQ(calls.size(), 8u);
    for (u32 k = 0; k < 2; ++k) {
        const u32 r = rec(k), sp = 0x801FFF00u - 0x88;
        EXPECT_EQ((std::vector<u32>{calls[4 * k].a[0], calls[4 * k].a[1]}), (std::vector<u32>{r + 0x20, sp + 0x10}));
        EXPECT_EQ((std::vector<u32>{calls[4 * k + 1].a[0], calls[4 * k + 1].a[1]}), (std::vector<u32>{r + 0x20, sp + 0x10}));
        EXPECT_EQ((std::vector<u32>{calls[4 * k + 2].a[0], calls[4 * k + 2].a[1]}), (std::vector<u32>{sp + 0x18, r}));
        EXPECT_EQ((std::vector<u32>{calls[4 * k + 3].a[0], calls[4 * k + 3].a[1]}), (std::vector<u32>{r + 0x20, sp + 0x18}));
    }
    for (u32 k = 0; k < 2; ++k) {
        const u32 r = rec(k);
        const Part& p = parts[k];
        // position = parent rotation x offset + parent translation; pad kept.
        const s32 ox = p.offset[0], oy = p.offset[1], oz = p.offset[2];
        const std::vector<s32> pos = {(s16)(ox + 10), (s16)(-oz - 20), (s16)(oy + 30), p.offset[3]};
        EXPECT_EQ(vec_at(r + 0x10), pos) << k;
        const Mat m = mat_at(r + 0x20);
        EXPECT_EQ(m.pad, 0x1234) << k << ": the parent's pad";
        EXPECT_EQ((std::vector<s32>{m.t[0], m.t[1], m.t[2]}), (std::vector<s32>{pos[0], pos[1], pos[2]})) << k;
        // rotation = parent x own.
        Mat own = rotation(32 * p.angles[0], 32 * p.angles[1], 32 * p.angles[2]);
        Mat prod = parent;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                s64 s = 0;
                for (int q = 0; q < 3; ++q) s += (s64)parent.m[3 * i + q] * own.m[3 * q + j];
                prod.m[3 * i + j] = (s16)std::clamp<s64>(s >> 12, -32768, 32767);
            }
        for (int i = 0; i < 9; ++i) EXPECT_EQ(m.m[i], prod.m[i]) << k << " element " << i;
        // Each vertex as the vector transform gives it with the final matrix.
        const u32 va = ram32(r + 0x4C);
        for (size_t j = 0; j < p.vertices.size(); ++j) {
            const auto& v = p.vertices[j];
            put_mat(REF, m);
            put_vec(REF + 0x40, v[0], v[1], v[2], v[3]);
            run(kTransform, {REF, REF + 0x40});
            EXPECT_EQ(vec_at(va + 8 * (u32)j), vec_at(REF + 0x40)) << k << " vertex " << j;
            EXPECT_EQ(s16at(va + 8 * (u32)j + 6), v[3]) << "pad halfword kept";
        }
        // Texture slots + 1 modulo 256; the rest of the face unchanged.
        const u32 fa = ram32(r + 0x44);
        for (size_t j = 0; j < p.slots.size(); ++j) {
            EXPECT_EQ(ram8(fa + 16 * (u32)j + 8), (u8)(p.slots[j] + 1)) << k << " face " << j;
            EXPECT_EQ(ram8(fa + 16 * (u32)j + 9), 0u);
        }
        EXPECT_EQ(hex_bytes(r + 0x18, 8), "ee,ee,ee,ee,ee,ee,ee,ee,") << "not written";
    }
    EXPECT_EQ(ram8(ram32(rec(0) + 0x44) + 2 * 16 + 8), 0u) << "255 becomes 0";
    every_block_end("placement", setup, [&] { run(kPlace, {F, P}); },
                    [&] { return hex_bytes(F + 0x20C, end - F - 0x20C); });
    (void)before;
}

TEST_F(Placement, EdgeCases) {
    const Mat parent{{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, 0, {1, 0, 0}};
    // Part count 0 or negative: nothing read or written.
    for (s32 n : {0, -3}) {
        start(parent);
        plant({{{1, 2, 3}, {5, 5, 5, 0}, {{1, 1, 1, 0}}, {7}}}, n);
        const auto before = bytes_at(F, end - F);
        run(kPlace, {F, P});
        EXPECT_EQ(bytes_at(F, end - F), before) << n;
        EXPECT_TRUE(calls.empty()) << n;
    }
    // A rotated 0x7FFF plus the translation 1 wraps to -0x8000; a part
    // scaled by 2 is limited before the translation is added.
    start(parent);
    plant({{{0, 0, 0}, {0, 0, 0, 0}, {{0x7FFF, 0, 0, 0}, {-0x8000, 0, 0, 0}}, {}}}, 1);
    run(kPlace, {F, P});
    const u32 va = ram32(rec(0) + 0x4C);
    EXPECT_EQ(s16at(va), -0x8000);
    EXPECT_EQ(s16at(va + 8), -0x7FFF);
    EXPECT_EQ(vec_at(rec(0) + 0x10), (std::vector<s32>{1, 0, 0, 0})) << "offset 0: the parent translation";
    start({{0x2000, 0, 0, 0, 4096, 0, 0, 0, 4096}, 0, {5, 0, 0}});
    plant({{{0, 0, 0}, {0, 0, 0, 0}, {{0x5000, 0, 0, 0}}, {}}}, 1);
    run(kPlace, {F, P});
    EXPECT_EQ(s16at(ram32(rec(0) + 0x4C)), (s16)(0x7FFF + 5)) << "limited to 0x7FFF, then + 5";
    // Offset 0 with a parent translation beyond 16 bits: its low 16 bits.
    start({{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, 0, {0x12345, -7, 0x10003}});
    plant({{{0, 0, 0}, {0, 0, 0, 9}, {}, {}}}, 1);
    run(kPlace, {F, P});
    EXPECT_EQ(vec_at(rec(0) + 0x10), (std::vector<s32>{0x2345, -7, 3, 9}));
    // Vertex count 0: position and matrix written, RT not loaded by the
    // vertex loop (it keeps the parent rotation the product routine loaded).
    start({{0, -4096, 0, 4096, 0, 0, 0, 0, 4096}, 0, {}});
    plant({{{0, 0, 32}, {3, 4, 5, 0}, {}, {200}}}, 1);
    run(kPlace, {F, P});
    EXPECT_EQ(vec_at(rec(0) + 0x10), (std::vector<s32>{-4, 3, 5, 0}));
    EXPECT_NE(ram32(rec(0) + 0x20), 0xEEEEEEEEu);
    EXPECT_EQ(gte_read_ctrl(&ctx, 0), (u32)(0 | (u32)(u16)-4096 << 16)) << "RT holds the parent's rotation";
    EXPECT_EQ(ram8(ram32(rec(0) + 0x44) + 8), 201u);
    // Face count 0: no slot changes; the neighbour record's faces stay.
    start(parent);
    plant({{{0, 0, 0}, {0, 0, 0, 0}, {{1, 1, 1, 0}}, {}}, {{0, 0, 0}, {0, 0, 0, 0}, {}, {3}}}, 1);
    run(kPlace, {F, P});
    EXPECT_EQ(ram8(ram32(rec(1) + 0x44) + 8), 3u) << "only part_count records are placed";
}

}  // namespace
}  // namespace game_test
