// The mesh renderer's front ends on the harness: what each hands to the
// vertex stage, the projection and the packet generator (played and
// recorded), the draw flags, the bounds scan and hit-list entries with the
// room of the tables, and the jointed model's groups through the real
// stages and GTE.
#include "mesh/mesh_fixture.h"

namespace game_test {
namespace {

constexpr u32 SM = 0x80130000u, R0 = 0x80130100u, MAT = 0x80138000u, JM = 0x80140000u, VIEW = 0x80148000u;

class FrontEnds : public MeshMachine {
protected:
    // Part i: vertex count, vertex address, face count and record flags.
    u32 rec(u32 i) const { return R0 + 108 * i; }
    // Array addresses step by 0x100 per part, so the address in a recorded vertex call tells the
    // part: 0x80160200 is part 2.
    void part(u32 i, s32 nv, u32 flags, s32 nf = 2) {
        poke32(rec(i) + 0x40, (u32)nf), poke32(rec(i) + 0x44, 0x80150000u + 0x100 * i);
        poke32(rec(i) + 0x48, (u32)nv), poke32(rec(i) + 0x4C, 0x80160000u + 0x100 * i);
        poke32(rec(i) + 0x54, flags);
    }
    void scene(u32 n) { poke32(SM, R0), poke32(SM + 4, n); }
    // The stages and the packet generator played; the projection writes the
    // planted screen vertices.
    void play_stages(std::vector<std::vector<s32>> projected = {}) {
        play(kVertexStage, [](GameMachine&) {});
        play(kProject, [this, projected](GameMachine&) {
            for (u32 i = 0; i < projected.size(); ++i)
                put_screen(i, projected[i][0], projected[i][1], (u32)projected[i][2]);
            poke32(kWorldCount, 0);
        });
        play(kPackets, [](GameMachine&) {});
    }
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> v;
        for (const GuestCall& c : calls)
            if (c.callee == callee) v.push_back(c);
        return v;
    }
    // Signed halfwords in the order lowest x, lowest y, highest x, highest y, and the mean of the
    // lowest and highest depth.
    std::vector<s32> bounds(u32 r) const {
        return {s16at(r + 0x58), s16at(r + 0x5A), s16at(r + 0x5C), s16at(r + 0x5E), s16at(r + 0x60)};
    }
};

TEST_F(FrontEnds, SceneDrawFlagsAndColours) {
    auto setup = [&] {
        reset_game();
        play_stages();
        scene(3);
        for (u32 i = 0; i < 3; ++i) part(i, 4 + (s32)i, 0);
        // Bit 31 draws a part and bit 30 turns its colour from 0x00808080 to 0x00F0F0F0. Part 1
        // has neither bit, so no stage is called for it.
        poke32(kDrawFlags, 0x80000000u), poke32(kDrawFlags + 4, 0), poke32(kDrawFlags + 8, 0xC0000000u);
    };
    setup();
    run(kSceneFront, {SM, 3});
    ASSERT_EQ(calls.size(), 6u) << "part 1 skipped entirely";
    const u32 seq[] = {kVertexStage, kProject, kPackets, kVertexStage, kProject, kPackets};
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(calls[k].callee, seq[k]) << k;
    const auto vs = calls_to(kVertexStage), pk = calls_to(kPackets);
    EXPECT_EQ((std::vector<u32>{vs[0].a[0], vs[0].a[1], vs[0].a[2]}), (std::vector<u32>{0, 0x80160000u, 4}));
    EXPECT_EQ((std::vector<u32>{vs[1].a[0], vs[1].a[1], vs[1].a[2]}), (std::vector<u32>{0, 0x80160200u, 6}));
    // The first argument is the address of the record's face count at +0x40, with the face address
    // in the word after it. The stack word is the scene call's own second argument, 3 here and 5
    // in the next test.
    EXPECT_EQ((std::vector<u32>{pk[0].a[0], pk[0].a[1], pk[0].a[2], pk[0].a[3], pk[0].stack[0]}),
              (std::vector<u32>{rec(0) + 0x40, 0x00808080u, 0, 0, 3}));
    EXPECT_EQ((std::vector<u32>{pk[1].a[0], pk[1].a[1], pk[1].a[2], pk[1].a[3], pk[1].stack[0]}),
              (std::vector<u32>{rec(2) + 0x40, 0x00F0F0F0u, 0, 0, 3}));
    EXPECT_EQ(ram32(kHitCount), 0u) << "no record flag bit 1";
    every_block_end("three parts", setup, [&] { run(kSceneFront, {SM, 3}); }, [&] {
        std::ostringstream s;
        for (const GuestCall& c : calls) s << std::hex << c.callee << ":" << c.a[0] << "," << c.a[1] << "," << c.a[2] << " ";
        return s.str();
    });
}

TEST_F(FrontEnds, FixedFarSlotAndRoom) {
    play_stages();
    scene(1);
    part(0, 3, 1);
    // Bit 30 would otherwise give 0x00F0F0F0, but record flag bit 0 wins: the colour stays
    // 0x00808080, and 250 and 236 take the place of the two zeros.
    poke32(kDrawFlags, 0xC0000000u);
    poke16(kOtLen, 256);
    run(kSceneFront, {SM, 5});
    const auto pk = calls_to(kPackets);
    ASSERT_EQ(pk.size(), 1u);
    EXPECT_EQ((std::vector<u32>{pk[0].a[1], pk[0].a[2], pk[0].a[3], pk[0].stack[0]}),
              (std::vector<u32>{0x00808080u, 250, 236, 5}))
        << "bit 0 first, whatever bit 30 says";
    // A count of 0 or less draws nothing.
    calls.clear();
    // The count has to be taken as signed: as unsigned, 0xFFFFFFFF would be a huge number of
    // parts.
    scene((u32)-1);
    run(kSceneFront, {SM, 3});
    EXPECT_TRUE(calls.empty());
    // 300 parts flagged: 264 drawn.
    calls.clear();
    scene(300);
    // All 300 parts have bit 31 set, so the stop at 264 is the front end's own limit and not the
    // effect of a clear flag.
    for (u32 i = 0; i < 300; ++i) part(i, 1, 0), poke32(kDrawFlags + 4 * i, 0x80000000u);
    run(kSceneFront, {SM, 3});
    EXPECT_EQ(calls_to(kVertexStage).size(), 264u);
    EXPECT_EQ(calls_to(kVertexStage).back().a[1], 0x80160000u + 0x100 * 263);
}

TEST_F(FrontEnds, BoundsAndHitList) {
    struct Case {
        std::vector<std::vector<s32>> projected;
        // The box is widened by 4 on each side: x from -5 to 30 and y from -7 to 40 give -9, -11,
        // 34, 44, and the depth is (100 + 300) >> 1 = 200. The scan starts from 9999 for the
        // lowest and -9999 for the highest, so no vertices leave 9995 and -9995, and depths of
        // 20000 and 30000 never lower the 9999.
        std::vector<s32> want;
        const char* what;
    } cases[] = {
        {{{10, 20, 300}, {-5, 40, 100}, {30, -7, 200}}, {-9, -11, 34, 44, 200}, "three vertices"},
        {{}, {9995, 9995, -9995, -9995, 0}, "no vertices"},
        {{{0, 0, 20000}, {5, 5, 30000}}, {-4, -4, 9, 9, (9999 + 30000) >> 1}, "depths above 9999 keep min 9999"},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            play_stages(c.projected);
            scene(2);
            // Part 0 is drawn without record flag bit 1 and so adds no entry. Part 1's entry must
            // still say index 1, its place in the scene, while it lands in list slot 5.
            part(0, 0, 0);
            part(1, (s32)c.projected.size(), 2);
            poke32(kDrawFlags, 0x80000000u), poke32(kDrawFlags + 4, 0x80000000u);
            poke32(kHitCount, 5);
        };
        setup();
        run(kSceneFront, {SM, 3});
        EXPECT_EQ(bounds(rec(1)), c.want) << c.what;
        EXPECT_EQ(ram32(kHitCount), 6u) << c.what;
        EXPECT_EQ(ram32(kHitList + 32 * 5), rec(1)) << c.what;
        EXPECT_EQ(ram32(kHitList + 32 * 5 + 4), 1u) << c.what << ": the part's index";
        every_block_end(c.what, setup, [&] { run(kSceneFront, {SM, 3}); },
                        [&] { return hex_bytes(rec(1) + 0x58, 10) + hex_bytes(kHitList + 160, 8); });
    }
    // The list's room: an append at count 136 is dropped.
    play_stages({{1, 1, 1}});
    scene(1);
    part(0, 1, 2);
    poke32(kDrawFlags, 0x80000000u);
    poke32(kHitCount, 136);
    // Entries are 32 bytes, so entry 136 would start at kHitList + 0x1100, just past the list.
    // These two words would show such a write.
    poke32(0x80091DF8u, 0x11111111u), poke32(0x80091DFCu, 0x22222222u);
    run(kSceneFront, {SM, 3});
    EXPECT_EQ(ram32(kHitCount), 136u);
    EXPECT_EQ(ram32(0x80091DF8u), 0x11111111u) << "the view record after the list";
    EXPECT_EQ(ram32(0x80091DFCu), 0x22222222u);
    EXPECT_EQ(bounds(rec(0)), (std::vector<s32>{-3, -3, 5, 5, 1})) << "the bounds still written";
}

TEST_F(FrontEnds, OnePartRecord) {
    auto setup = [&] {
        reset_game();
        play_stages({{10, 20, 300}, {-5, 40, 100}, {30, -7, 200}});
        part(0, 3, 2);
        poke32(kHitCount, 0);
    };
    setup();
    run(kPartFront, {rec(0), MAT, 0x00F0F0F0u, 250}, {3});
    const auto vs = calls_to(kVertexStage), pk = calls_to(kPackets);
    ASSERT_EQ(vs.size(), 1u);
    EXPECT_EQ((std::vector<u32>{vs[0].a[0], vs[0].a[1], vs[0].a[2]}), (std::vector<u32>{MAT, 0x80160000u, 3}));
    ASSERT_EQ(pk.size(), 1u);
    EXPECT_EQ((std::vector<u32>{pk[0].a[0], pk[0].a[1], pk[0].a[2], pk[0].a[3], pk[0].stack[0]}),
              (std::vector<u32>{rec(0) + 0x40, 0x00F0F0F0u, 250, 0, 3}));
    EXPECT_EQ(bounds(rec(0)), (std::vector<s32>{-9, -11, 34, 44, 200}));
    EXPECT_EQ(ram32(kHitCount), 1u);
    EXPECT_EQ(ram32(kHitList), rec(0));
    EXPECT_EQ(ram32(kHitList + 4), 0u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("one record", setup, [&] { run(kPartFront, {rec(0), MAT, 0x00F0F0F0u, 250}, {3}); },
                    [&] { return hex_bytes(rec(0) + 0x58, 10) + hex_bytes(kHitList, 8) + std::to_string(calls.size()); });
}

TEST_F(FrontEnds, JointedModelGroups) {
    auto setup = [&] {
        reset_game();
        gte_on();
        std::vector<u8> zero(0x60, 0);
        put_bytes(VIEW, zero);
        put_mat(VIEW + 0x3C, identity());
        poke32(kViewPtr, VIEW);
        // The GTE's screen offsets are 16.16 fixed point, hence the shifts: the centre is (160,
        // 120), with a projection distance of 200.
        gte_write_ctrl(&ctx, 24, 160u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 200);
        put_bytes(JM, std::vector<u8>(0x518, 0));
        // Joints are 0x34 bytes apart with the matrix at +0x14. A different x translation for each
        // one makes a vertex moved by the wrong joint visible.
        for (u32 k = 0; k < 20; ++k) put_mat(JM + 0x34 * k + 0x14, identity(1000 * k, 0, 0));
        put_mat(JM + 0x34 * 2 + 0x14, identity(30, -20, 500));
        put_mat(JM + 0x14, identity(0, 0, 400));
        // Twenty joints fill 20 * 0x34 = 0x410 bytes, and the 12-byte vertex groups follow, one
        // per joint: offset 24 is group 2 and 36 is group 3. Group 1 keeps the count 0 of the fill
        // and gets no call either.
        poke32(JM + 0x410, 4), poke32(JM + 0x414, 0x80150000u);
        poke32(JM + 0x410 + 24, 3), poke32(JM + 0x414 + 24, 0x80150100u);
        poke32(JM + 0x410 + 36, (u32)-2), poke32(JM + 0x414 + 36, 0x80150200u);  // negative: skipped
        for (u32 i = 0; i < 4; ++i) put_vec(0x80150000u + 8 * i, 10 * (s32)i, 5, 0, 0);
        for (u32 i = 0; i < 3; ++i) put_vec(0x80150100u + 8 * i, -7 * (s32)i, 11, 3 * (s32)i, 0);
        let_run(kVertexStage);
        let_run(kProject);
        play(kPackets, [](GameMachine&) {});
    };
    setup();
    run(kJointFront, {JM, 0x00404040u, 2});
    const auto vs = calls_to(kVertexStage), pk = calls_to(kPackets);
    ASSERT_EQ(vs.size(), 2u);
    EXPECT_EQ((std::vector<u32>{vs[0].a[0], vs[0].a[1], vs[0].a[2]}), (std::vector<u32>{JM + 0x14, 0x80150000u, 4}));
    EXPECT_EQ((std::vector<u32>{vs[1].a[0], vs[1].a[1], vs[1].a[2]}),
              (std::vector<u32>{JM + 0x34 * 2 + 0x14, 0x80150100u, 3}));
    // The groups' vertices are gathered first and projected together, so the screen entries run on
    // without a gap: 0 to 3 from group 0, then 4 to 6 from group 2.
    EXPECT_EQ(calls_to(kProject).size(), 1u) << "one pass for all groups";
    ASSERT_EQ(pk.size(), 1u);
    EXPECT_EQ((std::vector<u32>{pk[0].a[0], pk[0].a[1], pk[0].a[2], pk[0].a[3], pk[0].stack[0]}),
              (std::vector<u32>{JM + 0x500, 0x00404040u, 0, 0, 2}));
    EXPECT_EQ(ram32(kWorldCount), 0u);
    // Index 4 is group 2's first vertex (0, 11, 0) moved by joint 2's matrix:
    // RTPS of (30, -9, 500) gives its screen vertex.
    gte_write_ctrl(&ctx, 5, 0), gte_write_ctrl(&ctx, 6, 0), gte_write_ctrl(&ctx, 7, 0);
    // The translation was cleared above because the joint's is already added in: 0 + 30 = 30, 11 -
    // 20 = -9, 0 + 500 = 500. Register 0 takes x in its low half and y in its high half.
    gte_write_data(&ctx, 0, (u32)(u16)30 | (u32)(u16)-9 << 16);
    gte_write_data(&ctx, 1, 500);
    gte_execute(&ctx, 0x4A180001u);  // RTPS sf 1
    EXPECT_EQ(ram32(kScreen + 12 * 4), gte_read_data(&ctx, 14));
    EXPECT_EQ(ram32(kScreen + 12 * 4 + 4), 500u);
    EXPECT_EQ(ram32(kScreen + 12 * 3 + 4), 400u) << "group 0's last vertex";
    // Nine entries of 12 bytes are compared, two more than the seven vertices fill, so a write
    // just past the last one counts too.
    every_block_end("two groups", setup, [&] { run(kJointFront, {JM, 0x00404040u, 2}); },
                    [&] { return hex_bytes(kScreen, 12 * 9) + std::to_string(ram32(kWorldCount)); });
}

}  // namespace
}  // namespace game_test
