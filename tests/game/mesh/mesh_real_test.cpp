// The scene mesh on the real devices: with the stand-in disc in the CD-ROM
// drive the scene mesh loader reads SCENE.MSH through the game's file loader
// (its directory loaded from the prepared file first), and with a planted
// view, band texture and ordering table the scene front end runs the real
// stages, GTE and packet generator; the ordering table goes by DMA channel 2
// (linked-list mode) to the software rasteriser. The VRAM picture must match
// its golden image, each part in its band's colour (the subdivided far part at
// half brightness).
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "mesh/mesh_fixture.h"
#include "sdk_cd/real_fixture.h"
#include "tests/gpu/common/golden.h"

namespace game_test {
namespace {

constexpr u32 kDirLoad = 0x80010698u, kDrawSync = 0x8002AC24u, kErrText = 0x80015778u, kPrepared = 0x8007B8F0u,
              kNameBuf = 0x8007F920u, kGp0 = 0x1F801810u;
constexpr u32 NAME = 0x801A0000u, EMPTY = 0x801A0040u, VIEW = 0x80091DF8u, OT = 0x80100000u, N = 256,
              AREA = 0x80110000u;
constexpr u32 kBandColour[8] = {0x001F, 0x03E0, 0x7C00, 0x03FF, 0x7C1F, 0x7FE0, 0x5294, 0x4210};

class MeshOnDevices : public RealController {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        RealController::SetUp();
        gte_on();
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
    }
    void gte_on() { ctx.cop0[12] |= 0x40000000u; }
    void poke16(u32 a, u32 v) {
        if ((a & 0xFFFFFC00u) == 0x1F800000u)
            ctx.write16(a, v);
        else
            poke_bytes(a, {(u8)v, (u8)(v >> 8)});
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    void spend(u32 passes) {
        const u32 at = 0x80180000u;
        poke32(at + 0, 0x3C080000u | (passes >> 16));
        poke32(at + 4, 0x35080000u | (passes & 0xFFFF));
        poke32(at + 8, 0x1500FFFFu);
        poke32(at + 12, 0x2508FFFFu);
        poke32(at + 16, 0x03E00008u);
        poke32(at + 20, 0);
        run(at);
    }
};

TEST_F(MeshOnDevices, SceneMeshLoadedAndDrawn) {
    poke32(0x80072500u, 0x8009EB58u);  // the start-up code's heap base word
    let_run(0x8002785Cu);
    poke_text(kNameBuf, "\\DATA\\GAME.DAT;1");
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), 0x8007FEB8u);
    ASSERT_EQ(ram32(kPrepared), 1u);
    poke_text(EMPTY, "");
    poke32(0x8007BB80u, EMPTY);
    poke32(0x8007BB84u, EMPTY);
    poke_text(NAME, "SCENE.MSH");
    calls.clear();
    const u32 f = run(kLoadScene, {NAME});
    ASSERT_NE(f, 0u);
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kErrText);
    ASSERT_EQ(ram32(f + 4), 3u) << "three parts";
    const u32 r0 = f + 0x20C;
    EXPECT_EQ(ram32(f), r0);
    EXPECT_EQ(ram32(r0 + 0x4C), r0 + 3 * 108) << "part 0's vertices after the records";
    EXPECT_EQ(ram32(r0 + 108 + 0x4C), ram32(r0 + 0x44) + 16 * ram32(r0 + 0x40));

    // The band texture: 8 bands of 32 texels, 15-bit, at VRAM (640, 0).
    for (u32 w : {0xE3000000u, 0xE4000000u | 511u << 10 | 1023u, 0xE5000000u}) ctx.write32(kGp0, w);
    ctx.write32(kGp0, 0xA0000000u);
    ctx.write32(kGp0, 0u << 16 | 640);
    ctx.write32(kGp0, 32u << 16 | 256);
    for (u32 y = 0; y < 32; ++y)
        for (u32 x = 0; x < 256; x += 2)
            ctx.write32(kGp0, kBandColour[x / 32] | (u32)kBandColour[(x + 1) / 32] << 16);
    poke16(0x8007BBA8u, 0x010A);  // texture 0: the 15-bit page at x 640
    poke16(0x80084F90u, 0);
    // Background, drawing area 320 x 240.
    for (u32 w : {0xE3000000u, 0xE4000000u | 239u << 10 | 319u, 0xE5000000u}) ctx.write32(kGp0, w);
    ctx.write32(kGp0, 0x02202020u);
    ctx.write32(kGp0, 0);
    ctx.write32(kGp0, 240u << 16 | 320);

    // The view: identity rotation, eye 400 units in front; the screen centre
    // (160, 120), projection distance 256.
    put_bytes(VIEW, std::vector<u8>(0x60, 0));
    poke32(VIEW + 0x20, (u32)-400);
    for (u32 i : {0u, 4u, 8u}) poke16(VIEW + 0x3C + 2 * i, 4096);
    poke32(kViewPtr, VIEW);
    gte_write_ctrl(&ctx, 24, 160u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
    // The ordering table chained from its first entry to its last, the pool.
    for (u32 i = 0; i < N; ++i) poke32(OT + 4 * i, i + 1 < N ? (OT + 4 * i + 4) & 0xFFFFFFu : 0x00FFFFFFu);
    ctx.write32(kOtPtr, OT + 4 * N);
    ctx.write16(kOtLen, N);
    ctx.write32(kPacketPtr, AREA);
    ctx.write32(kPacketEnd, AREA + 32 * 200);
    for (u32 i = 0; i < 3; ++i) poke32(kDrawFlags + 4 * i, 0x80000000u);
    poke32(kHitCount, 0);
    calls.clear();
    run(kSceneFront, {f, 3});
    const u32 made = (ctx.read32(kPacketPtr) - AREA) / 32;
    EXPECT_EQ(made, 2u * 4 + 4 + 2)
        << "the far square's two faces split in four, the cube's front and inner side, the tetrahedron's front "
           "face and its double-sided face";
    EXPECT_EQ(ram32(kHitCount), 1u) << "part 1 carries flag bit 1";
    EXPECT_EQ(ram32(kHitList), r0 + 108);
    EXPECT_EQ(ram32(kHitList + 4), 1u);

    // The list to the rasteriser: channel 2 in linked-list mode from the
    // table's first entry.
    ctx.write32(0x1F801814u, 0x04000002u);
    ctx.write32(0x1F8010F0u, ctx.read32(0x1F8010F0u) | 0x800u);
    ctx.write32(0x1F8010A0u, OT & 0xFFFFFFu);
    ctx.write32(0x1F8010A4u, 0);
    ctx.write32(0x1F8010A8u, 0x01000401u);
    spend(20000);
    ASSERT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u) << "channel 2 finished";

    std::vector<uint16_t> picture;
    for (u32 y = 0; y < 240; ++y)
        for (u32 x = 0; x < 320; ++x) picture.push_back(px(x, y));
    // Each part in its band's colour: the cube (band 1), the tetrahedron
    // (band 2, its double-sided face band 6), the far square (band 4) at half.
    auto count = [&](u16 c) { return std::count(picture.begin(), picture.end(), c); };
    auto half = [](u16 c) { return (u16)(((c & 31) >> 1) | (((c >> 5) & 31) >> 1) << 5 | (((c >> 10) & 31) >> 1) << 10); };
    EXPECT_GT(count(kBandColour[1]), 500) << "the cube";
    EXPECT_GT(count(kBandColour[2]), 300) << "the tetrahedron";
    EXPECT_GT(count(half(kBandColour[4])), 2000) << "the far square, subdivided";
    EXPECT_EQ(count(kBandColour[4]), 0) << "no far face at full brightness";
    golden_check("mesh_scene", 320, 240, picture);
}

TEST_F(MeshOnDevices, StandInModelFilesLoad) {
    poke32(0x80072500u, 0x8009EB58u);
    let_run(0x8002785Cu);
    poke_text(kNameBuf, "\\DATA\\GAME.DAT;1");
    ASSERT_EQ(run(kDirLoad, {kNameBuf}), 0x8007FEB8u);
    poke_text(EMPTY, "");
    poke32(0x8007BB80u, EMPTY);
    poke32(0x8007BB84u, EMPTY);
    // The part bank, texture 10: parts 0-7, part 3 with record flag bit 1.
    poke_text(NAME, "PARTS.BNK");
    const u32 bank = run(kLoadBank, {NAME, 10, 0x80120000u});
    ASSERT_EQ(bank, 0x80120000u);
    for (u32 k = 0; k < 8; ++k) {
        const u32 r = run(kBankLookup, {bank, k});
        ASSERT_NE(r, 0u) << k;
        EXPECT_EQ(ram32(r + 0x4C), r + 0x6C) << k;
        EXPECT_EQ(ram32(r + 0x40), k % 2 == 0 ? 12u : 4u) << k << ": cube or tetrahedron";
        EXPECT_EQ(ram8(ram32(r + 0x44) + 8), 10u) << k;
        EXPECT_EQ(ram32(r + 0x54), k == 3 ? 2u : 0u) << k;
    }
    EXPECT_EQ(run(kBankLookup, {bank, 8}), 0u);
    // The jointed-model table: one model, groups 0 and 2.
    poke_text(NAME, "JOINTS.TBL");
    const u32 joints = run(kLoadJointSlots, {NAME, 0});
    ASSERT_NE(joints, 0u);
    const u32 m = run(kSlotLookup, {joints, 0});
    ASSERT_NE(m, 0u);
    EXPECT_EQ(ram32(m + 0x410), 4u);
    EXPECT_EQ(ram32(m + 0x410 + 24), 3u);
    EXPECT_EQ(ram32(m + 0x414 + 24), m + 0x518 + 32);
    EXPECT_EQ(ram32(m + 0x504), m + 0x518 + 56);
    // The data blocks and the single part record.
    poke_text(NAME, "BLOCKS.TBL");
    const u32 blocks = run(kLoadDataSlots, {NAME, 0});
    ASSERT_NE(blocks, 0u);
    const u32 b2 = run(kSlotLookup2, {blocks, 2});
    ASSERT_NE(b2, 0u);
    EXPECT_EQ(ram32(b2), b2 + 8);
    EXPECT_EQ(text_at(b2 + 8), "zendrel block 2");
    EXPECT_EQ(run(kSlotLookup2, {blocks, 1}), 0u);
    poke_text(NAME, "PART.REC");
    const u32 part = run(kLoadPart, {NAME, 3});
    ASSERT_NE(part, 0u);
    EXPECT_EQ(ram32(part + 0x44), part + 0x6C + 64);
    EXPECT_EQ(ram8(part + 0x6C + 64 + 16 * 11 + 8), 3u);
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kErrText);
}

}  // namespace
}  // namespace game_test
