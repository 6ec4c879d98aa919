// The effect pass on the emulated GPU: the game's library set up, the stand-in
// executable's texture 6 uploaded by the game's texture load (its 8-bit image
// at VRAM (640, 0), its palette at (0, 480); texture slots 6 and 7 name it).
// One pass over ten planted records, one per kind-table entry, each in its
// own 128 x 128 tile; and one kind-30 effect spawned by the effect spawner,
// then ten passes, each drawn into its own tile (the screen offset moved per
// pass). The ordering tables go to the software rasteriser, and each 640 x
// 256 area is compared with its golden image in tests/fixtures/gpu/ (PNG
// beside it), which only ./build/tests/game/game_effects_golden_update writes.
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"
#include "runtime/gte/gte.h"
#include "tests/gpu/common/golden.h"

namespace game_test {
namespace {

constexpr u32 kStartUp = 0x8002943Cu, kText = 0x80029228u, kPrintf = 0x8002797Cu, kReset = 0x8002A8A8u;
constexpr u32 kDefDraw = 0x8002D988u, kPutDraw = 0x8002B288u, kClearOt = 0x8002B048u, kTexture = 0x8002D7B8u;
constexpr u32 kSend = 0x8002B218u, kDrawSync = 0x8002AC24u, kSound = 0x800141B0u;
constexpr u32 kSpawn = 0x800271C4u, kPass = 0x8002497Cu, kTableReset = 0x8002719Cu;
constexpr u32 kBlock = 0x80051D94u, kDrawRec = 0x80100000u, kView = 0x80100100u, kOt = 0x80101000u,
              kPackets = 0x80110000u, kOtLength = 1024;
constexpr u32 kSlot = 0x80094708u;
constexpr int kAreaW = 640, kAreaH = 256, kTile = 128;

class EffectsOnGpu : public GameMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    u32 half(u32 a) const { return ram8(a) | (u32)ram8(a + 1) << 8; }

    void set_up() {
        reset_game();
        let_run(kText);
        ASSERT_EQ(run(kStartUp), 0x800725A8u);
        play(kPrintf, [](GameMachine&) {});
        ASSERT_EQ(run(kReset, {0}), 1u);
        EXPECT_EQ(run(kDefDraw, {kDrawRec, 0, 0, kAreaW}, {kAreaH}), kDrawRec);
        run(kPutDraw, {kDrawRec});
        // Texture 6: the 256 x 256 8-bit image and its 256-colour palette.
        const u32 tpage = run(kTexture, {kBlock + 0x208, 1, 0, 640}, {0, 256, 256}) & 0xFFFF;
        run(kTexture, {kBlock + 8, 2, 0, 0}, {480, 256, 1});
        for (u32 slot : {6u, 7u}) {
            poke16(0x8007BBA8u + 2 * slot, tpage);
            poke16(0x80084F90u + 2 * slot, 480u << 6);
        }
        // The view: eye at the origin, no turn; projection distance 256.
        ctx.cop0[12] |= 0x40000000u;
        ctx.gpr[28] = 0x8007B888u;
        poke32(0x8007BB7Cu, kView);
        const u32 identity[5] = {0x1000u, 0, 0x1000u, 0, 0x1000u};
        for (u32 i = 0; i < 5; ++i) {
            poke32(kView + 0x3C + 4 * i, identity[i]);
            poke32(0x8007BE00u + 4 * i, identity[i]);
        }
        gte_write_ctrl(&ctx, 26, 256);
        poke16(0x8007B9C8u, 256);
        poke16(0x8007B980u, kAreaW);
        poke16(0x8007B970u, kAreaH);
        poke32(0x8007B8F8u, 0);
        poke32(0x8007B9FCu, 1);
        run(kTableReset);
        play(kSound, [](GameMachine&) {});
        calls.clear();
    }
    // One pass drawn with the screen centre at (cx, cy).
    void pass(u32 cx, u32 cy) {
        gte_write_ctrl(&ctx, 24, cx << 16);
        gte_write_ctrl(&ctx, 25, cy << 16);
        const u32 last = run(kClearOt, {kOt, kOtLength});
        ASSERT_EQ(last, kOt + 4 * (kOtLength - 1));
        ctx.write32(0x1F800060u, kPackets);
        ctx.write32(0x1F800064u, kPackets + 52 * 64);
        ctx.write32(0x1F8000B0u, kOt + 4 * kOtLength);
        ctx.write16(0x1F8000B4u, kOtLength);
        run(kPass);
        run(kSend, {kOt});
        run(kDrawSync, {0});
    }
};

TEST_F(EffectsOnGpu, KindThirtyOverTenPasses) {
    set_up();
    for (u32 y = 0; y < (u32)kAreaH; ++y)
        for (u32 x = 0; x < (u32)kAreaW; ++x) ASSERT_EQ(px(x, y), 0u);
    run(kSpawn, {0, 0, 2400, 1}, {30});
    ASSERT_EQ(half(kSlot + 0x16), 30u) << "record 0 took the effect";
    ASSERT_EQ((s16)half(kSlot + 0x0C), 32);
    std::vector<u32> lit;
    for (u32 i = 0; i < 10; ++i) {
        const u32 tx = kTile * (i % 5), ty = kTile * (i / 5);
        pass(tx + kTile / 2, ty + kTile / 2);
        EXPECT_EQ((s16)half(kSlot + 0x0C), (s32)(31 - i)) << "one life per pass";
        EXPECT_EQ(ctx.read32(0x1F800060u), kPackets + 4 * 0x34) << "four layers drawn in pass " << i;
        u32 n = 0;
        for (u32 y = ty; y < ty + kTile; ++y)
            for (u32 x = tx; x < tx + kTile; ++x) n += px(x, y) != 0;
        lit.push_back(n);
        // Nothing outside the tile: every layer stays within it.
        for (u32 y = 0; y < (u32)kAreaH; y += 4)
            for (u32 x = 0; x < (u32)kAreaW; x += 4) {
                const bool earlier = (y / kTile) * 5 + x / kTile <= i;
                if (!earlier) {
                    ASSERT_EQ(px(x, y), 0u) << "pass " << i << " drew at " << x << "," << y;
                }
            }
    }
    for (u32 i = 0; i < 10; ++i) EXPECT_GT(lit[i], 200u) << "pass " << i;
    // The rings' pulse follows the cosine of 32 x life: from life 31 (a
    // quarter turn less 3 degrees) down to 22 the cosine grows, and with it
    // every radius, so each pass covers more than the one before.
    for (u32 i = 1; i < 10; ++i) EXPECT_GT(lit[i], lit[i - 1]) << "pass " << i;
    std::vector<u16> area;
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < kAreaW; ++x) area.push_back(px(x, y));
    golden_check("effect_rings_ten_passes", kAreaW, kAreaH, area);
}

// One pass, one record per kind-table entry: kinds 1-3 (the quads of section
// A), 4-6 (the rotating quads), 7 and 30 (the ring kinds), 8 (the rotated-corner
// quad) and 9 (no per-frame work).
TEST_F(EffectsOnGpu, OnePassOverEveryEntry) {
    set_up();
    struct Plant {
        u32 kind;
        s32 z, life, p0, p1, p2, p3;
    };
    const Plant plants[10] = {
        {1, 900, 100, 0, 0, 0, 0},    {2, 1600, 100, 0, 0, 5, 0},  {3, 1600, 100, 1, 0, 9, 0},
        {6, 800, 100, 1, -3, 0, 100}, {4, 800, 80, 1, -3, 0, 100}, {5, 800, 200, 1, -3, 0, 100},
        {7, 6000, 40, 0, 0, 0, 0},    {30, 2400, 40, 0, 0, 0, 0},  {8, 800, 100, 0x200, -20, 4, 1},
        {9, 800, 100, 0, 0, 0, 0},
    };
    gte_write_ctrl(&ctx, 24, 320u << 16);
    gte_write_ctrl(&ctx, 25, 128u << 16);
    poke32(0x8007B9D0u, 37);
    for (u32 i = 0; i < 10; ++i) {
        const Plant& p = plants[i];
        const s32 sx = 64 + 128 * (s32)(i % 5), sy = 64 + 128 * (s32)(i / 5);
        const u32 a = kSlot + 24 * i;
        poke32(a, (u32)((sx - 320) * p.z / 256));
        poke32(a + 4, (u32)((sy - 128) * p.z / 256));
        poke32(a + 8, (u32)p.z);
        poke16(a + 0x0C, (u32)p.life);
        // The swaying quad draws about the screen point in its record.
        poke16(a + 0x0E, (u32)(p.kind == 1 ? sx : p.p0));
        poke16(a + 0x10, (u32)(p.kind == 1 ? sy : p.p1));
        poke16(a + 0x12, (u32)p.p2);
        poke16(a + 0x14, (u32)p.p3);
        poke16(a + 0x16, p.kind);
    }
    pass(320, 128);
    // Nine records drew (the last kind has no per-frame work): one packet
    // each, four for each ring kind.
    EXPECT_EQ(ctx.read32(0x1F800060u), kPackets + (7 + 2 * 4) * 0x34);
    for (u32 i = 0; i < 10; ++i) {
        const u32 tx = kTile * (i % 5), ty = kTile * (i / 5);
        u32 n = 0;
        for (u32 y = ty; y < ty + kTile; ++y)
            for (u32 x = tx; x < tx + kTile; ++x) n += px(x, y) != 0;
        if (i == 9)
            EXPECT_EQ(n, 0u) << "kind 9 draws nothing";
        else
            EXPECT_GT(n, 20u) << "record " << i << " (kind " << plants[i].kind << ")";
    }
    EXPECT_EQ((s16)half(kSlot + 24 * 9 + 0x0C), 100) << "kind 9 keeps its state";
    EXPECT_EQ((s16)half(kSlot + 24 * 7 + 0x0C), 39) << "the ring kind lost one life";
    std::vector<u16> area;
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < kAreaW; ++x) area.push_back(px(x, y));
    golden_check("effect_pass_every_entry", kAreaW, kAreaH, area);
}

}  // namespace
}  // namespace game_test
