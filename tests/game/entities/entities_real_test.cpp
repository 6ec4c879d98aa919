// The entity state machines on the real machine with the emulated GPU and
// its software rasteriser: 300 frames of stage 12 with a fixed seed, each
// frame the flyer state machine through the top-level loop's entry, the
// player routine and the projectile pass, with every routine they call
// translated and running (random numbers, projection, effects, sounds,
// primitive helpers, player damage) and the stand-in disc's kind, spawn and
// jump tables. Flyers must spawn and fire and the pass must draw; the
// projectile records, the flyer records and the picture of frame 300 (the
// ordering table sent by DMA to the rasteriser) are matched with goldens
// that only ./build/tests/game/game_entities_golden_update writes.
#include <algorithm>
#include <tuple>

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"
#include "runtime/gte/gte.h"
#include "tests/gpu/common/golden.h"

namespace game_test {
namespace {

constexpr u32 kFlyerEntry = 0x8001C124u, kPlayerRoutine = 0x8001D158u, kPass = 0x8001DF24u,
              kSpawnShot = 0x8001EC80u;
constexpr u32 kGp = 0x8007B888u, kSeed = 0x80094CA8u, kFlyers = 0x8008BEC0u, kProjectiles = 0x8008C0C0u,
              kPlayer = 0x8008B8A0u;
constexpr u32 kFrameStep = 0x8007B9FCu, kFrameCounter = 0x8007BB20u, kStage = 0x8007BA60u,
              kCooldownBase = 0x8007BB4Cu, kSpawnInterval = 0x8007BAA0u, kTotal = 0x8007BA70u,
              kRemaining = 0x8007BAB8u, kCamera = 0x8007BB7Cu, kPads = 0x8007BA3Cu, kGameRecord = 0x8007B9A8u,
              kWidth = 0x8007B980u, kHeight = 0x8007B970u, kH = 0x8007B9C8u, kLives = 0x8008B8CAu,
              kEnergy = 0x8008B8CCu;
constexpr u32 kPacketPtr = 0x1F800060u, kPacketEnd = 0x1F800064u, kOtPtr = 0x1F8000B0u, kOtLen = 0x1F8000B4u;
constexpr u32 OT = 0x80100000u, N = 1024, POOL = 0x80120000u, POOL_SIZE = 0x34 * 1500, CAMERA = 0x80110000u,
              PADS = 0x80111000u;
constexpr u32 W = 368, H = 240;

class EntitiesOnGpu : public GameMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
        ctx.cop0[12] |= 0x40000000u;
        ctx.gpr[28] = kGp;
    }
    void poke16(u32 a, u32 v) {
        if ((a & 0xFFFFFC00u) == 0x1F800000u)
            ctx.write16(a, v);
        else
            poke_bytes(a, {(u8)v, (u8)(v >> 8)});
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    // A guest loop in RAM that spends cycles (the DMA runs meanwhile).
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
    // Stage 12 as the stage set-up leaves it, a frame step of 1; the player at (0, -1500, -5000)
    // under a camera 1000 behind him looking along +z; no button held.
    void start_stage() {
        const u32 stage = 12;
        poke32(kSeed, 0x2468ACE1u);
        poke32(kStage, stage);
        poke32(kCooldownBase, 260 - 8 * (stage - 1)), poke32(kSpawnInterval, 41 - stage);
        poke32(kTotal, 11 * (stage - 1) + 15), poke32(kRemaining, 11 * (stage - 1) + 15);
        poke32(kFrameStep, 1);
        poke16(kPlayer + 0, 0), poke16(kPlayer + 2, (u32)-1500), poke16(kPlayer + 4, (u32)-5000);
        poke16(kEnergy, 64), poke16(kLives, 3);
        poke32(kPlayer + 0x34, 3);
        poke32(kGameRecord, 0x8007F748u);
        poke32(kPads, PADS);
        poke32(PADS + 0x8C, 0xFFFFFFFFu);
        put_bytes(CAMERA, std::vector<u8>(0x60, 0));
        poke32(CAMERA + 0x18, 0), poke32(CAMERA + 0x1C, (u32)-1500), poke32(CAMERA + 0x20, (u32)-6000);
        poke32(CAMERA + 0x3C, 0x1000), poke32(CAMERA + 0x44, 0x1000), poke32(CAMERA + 0x4C, 0x1000);
        poke32(kCamera, CAMERA);
        gte_write_ctrl(&ctx, 24, (W / 2) << 16), gte_write_ctrl(&ctx, 25, (H / 2) << 16), gte_write_ctrl(&ctx, 26, 256);
        poke16(kH, 256), poke16(kWidth, W), poke16(kHeight, H);
        // Texture slot 6: a 15-bit page at (640, 0), filled white with a grey band, so the
        // glows and ribbons show their colours.
        poke16(0x8007BBA8u + 12, 2u << 7 | 640u / 64);
        poke16(0x80084F90u + 12, 0);
        for (auto [y, h, c] : {std::tuple{0u, 256u, 0xFFFFFFu}, std::tuple{160u, 32u, 0x808080u}}) {
            ctx.write32(0x1F801810u, 0x02000000u | c);
            ctx.write32(0x1F801810u, y << 16 | 640u);
            ctx.write32(0x1F801810u, h << 16 | 256u);
        }
    }
    // The frame's ordering table chained first to last and an empty pool.
    void fresh_lists() {
        for (u32 i = 0; i < N; ++i) poke32(OT + 4 * i, i + 1 < N ? (OT + 4 * i + 4) & 0xFFFFFFu : 0x00FFFFFFu);
        ctx.write32(kOtPtr, OT + 4 * N);
        ctx.write16(kOtLen, N);
        ctx.write32(kPacketPtr, POOL);
        ctx.write32(kPacketEnd, POOL + POOL_SIZE);
    }
    void frame(u32 f) {
        poke32(kFrameCounter, f & 0xFFF);
        fresh_lists();
        run(kFlyerEntry);
        run(kPlayerRoutine);
        run(kPass);
    }
    static std::vector<uint16_t> halves(const std::vector<u8>& b) {
        std::vector<uint16_t> out;
        for (size_t i = 0; i + 1 < b.size(); i += 2) out.push_back((uint16_t)(b[i] | b[i + 1] << 8));
        return out;
    }
};

TEST_F(EntitiesOnGpu, ThreeHundredFrames) {
    start_stage();
    let_run(kSpawnShot);
    u32 most_flyers = 0, most_shots = 0;
    for (u32 f = 1; f <= 300; ++f) {
        frame(f);
        u32 flyers = 0, shots = 0;
        for (u32 i = 0; i < 8; ++i) flyers += ram8(kFlyers + 0x40 * i + 0x24) != 0;
        for (u32 i = 0; i < 128; ++i) shots += ram8(kProjectiles + 140 * i + 0x38) != 0;
        most_flyers = std::max(most_flyers, flyers);
        most_shots = std::max(most_shots, shots);
    }
    u32 fired = 0;
    for (const GuestCall& c : calls) fired += c.callee == kSpawnShot;
    EXPECT_GE(most_flyers, 2u) << "flyers spawned";
    EXPECT_GT(fired, 0u) << "flyers fired";
    EXPECT_GT(most_shots, 0u) << "shots in flight";
    const u32 quads = (ctx.read32(kPacketPtr) - POOL) / 0x34;
    EXPECT_GT(quads, 0u) << "frame 300 drew";

    // Frame 300's list to the rasteriser over a cleared screen: channel 2 in linked-list mode.
    for (u32 w : {0xE1000200u, 0xE3000000u, 0xE4000000u | (H - 1) << 10 | (W - 1), 0xE5000000u})
        ctx.write32(0x1F801810u, w);
    ctx.write32(0x1F801810u, 0x02100808u);
    ctx.write32(0x1F801810u, 0);
    ctx.write32(0x1F801810u, H << 16 | W);
    ctx.write32(0x1F801814u, 0x04000002u);
    ctx.write32(0x1F8010F0u, ctx.read32(0x1F8010F0u) | 0x800u);
    ctx.write32(0x1F8010A0u, OT & 0xFFFFFFu);
    ctx.write32(0x1F8010A4u, 0);
    ctx.write32(0x1F8010A8u, 0x01000401u);
    spend(60000);
    ASSERT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u) << "channel 2 finished";
    std::vector<uint16_t> picture;
    for (u32 y = 0; y < H; ++y)
        for (u32 x = 0; x < W; ++x) picture.push_back(px(x, y));
    EXPECT_GT(std::count_if(picture.begin(), picture.end(), [](uint16_t p) { return p != 0x0821; }), 0)
        << "something drawn over the background";
    golden_check("entities_frame300", W, H, picture);
    golden_check("entities_projectiles300", 70, 128, halves(bytes_at(kProjectiles, 128 * 140)));
    golden_check("entities_flyers300", 32, 8, halves(bytes_at(kFlyers, 0x200)));
}

}  // namespace
}  // namespace game_test
