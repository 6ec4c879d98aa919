// The ground shadow strip: strength, the packet check, the view-space
// translation in the work matrix and the four projected corners.
#include <cmath>

#include "entity_logic/hud_machine.h"
#include "entity_logic/layout_table.h"

namespace game_test {
namespace {

// Plants a point, a camera and a packet buffer in guest memory, runs the strip routine, and
// compares the work matrix, the GTE registers and the recorded drawing calls with expected values.
// Planting comes before each draw, because it resets the machine and fills the work area with a
// marker word. The rotation routine runs for real so that the matrix can be measured, while the
// three drawing routines are replaced by empty ones whose arguments are inspected afterwards.
constexpr u32 kStrip = 0x8001F378u;
constexpr u32 kPacketPtr = 0x1F800060u, kPacketLimit = 0x1F800064u, kOtLength = 0x1F8000B4u,
              kCameraPtr = 0x8007BB7Cu, kWork = 0x8007FA98u;
constexpr u32 kRotation = 0x8002E558u, kPoints = 0x8001255Cu, kTexRect = 0x80012624u, kLinkGrey = 0x800126D0u;
constexpr u32 kCamera = 0x80105000u, kPoint = 0x80105100u;

class ShadowStrip : public HudMachine {
protected:
    void scratch32(u32 a, u32 v) { ctx.write32(a, v); }
    void plant(s32 px, s32 py, s32 pz, s32 cx, s32 cy, s32 cz, u32 packet = 0x80100000u) {
        fresh();
        ctx.cop0[12] |= 0x40000000u;  // the GTE usable
        scratch32(kPacketPtr, packet);
        scratch32(kPacketLimit, 0x80110000u);
        ctx.write16(kOtLength, 512);
        poke16(kPoint, (u32)px);
        poke16(kPoint + 2, (u32)py);
        poke16(kPoint + 4, (u32)pz);
        poke32(kCameraPtr, kCamera);
        poke32(kCamera + 24, (u32)cx);
        poke32(kCamera + 28, (u32)cy);
        poke32(kCamera + 32, (u32)cz);
        const s16 identity[10] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0};
        // An identity camera rotation (4096 is 1.0) leaves the strip's own rotation and the plain
        // point-to-camera difference in the work matrix, so the expected values need no camera
        // turn.
        for (int i = 0; i < 10; ++i) poke16(kCamera + 60 + 2 * i, (u16)identity[i]);
        // The marker covers all eight words of the matrix, so a word the routine never stored
        // stays recognisable.
        for (u32 a = kWork; a < kWork + 32; a += 4) poke32(a, 0x77777777u);
        let_run(kRotation);
        for (u32 f : {kPoints, kTexRect, kLinkGrey}) play(f, [](GameMachine&) {});
        // The screen offsets are 16.16 fixed point, hence the shift; H is a plain integer.
        // Together they put the projection centre at (160, 120).
        ctx.gte_ctrl[24] = 160u << 16;  // OFX
        ctx.gte_ctrl[25] = 120u << 16;  // OFY
        ctx.gte_ctrl[26] = 256;         // H
    }
    void draw() { go_at(kStrip, {kPoint}); }
    // Indexes halfwords: 0 to 8 are the rotation row by row, and the translation words start at
    // byte 20.
    s32 work_s16(u32 i) const { return (s16)half(kWork + 2 * i); }
    std::string state() const {
        std::vector<u32> words;
        for (u32 a = kWork; a < kWork + 32; a += 4) words.push_back(a);
        return state_text(words, {});
    }
};

TEST_F(ShadowStrip, StrengthFadesAsThePointRises) {
    // The grey is 128 plus y / 8 rounded down, with negative results held at 0. For y = 100 that
    // is 128 + 12 = 140. For y = -1 the floor gives -1 and so 127, where truncation would give
    // 128. For y = -2000 the sum is -122, which becomes 0.
    const std::pair<s32, u32> cases[] = {{0, 128}, {-1024, 0}, {100, 140}, {-2000, 0}, {1000, 253}, {1, 128}, {-1, 127}};
    for (const auto& [y, grey] : cases) {
        SCOPED_TRACE(y);
        plant(100, y, 0, 0, -500, -3000);
        draw();
        ASSERT_EQ(calls_to(kLinkGrey).size(), 1u);
        const GuestCall f = calls_to(kLinkGrey)[0];
        EXPECT_EQ(f.a[0], 6u);
        EXPECT_EQ(f.a[1], 2u) << "subtractive";
        EXPECT_EQ(f.a[2], grey);
        EXPECT_EQ(f.a[3], 46u);
        EXPECT_EQ(f.stack[0], 452u) << "ordering-table length - 60";
        ASSERT_EQ(calls_to(kTexRect).size(), 1u);
        const GuestCall t = calls_to(kTexRect)[0];
        EXPECT_EQ(std::vector<u32>(t.a, t.a + 4), (std::vector<u32>{154, 136, 40, 47}));
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        EXPECT_EQ(expect_call_returns_at(k_layout_entity_logic, entered, {0x8001F47Cu, 0x8001F5DCu, 0x8001F5F0u, 0x8001F614u}),
                  4u);
    }
}

TEST_F(ShadowStrip, AFullPacketBufferSkipsEverything) {
    // The first pointer equals the limit and the second lies past it, so equality already counts
    // as full.
    for (u32 packet : {0x80110000u, 0x80120000u}) {
        plant(100, 0, 0, 0, -500, -3000, packet);
        // Control 5 is the translation's X and data 9 is IR1; the odd values reveal a load or a
        // calculation.
        ctx.gte_ctrl[5] = 0x1234u;
        ctx.gte_data[9] = 0x4321u;
        draw();
        EXPECT_TRUE(calls.empty());
        for (u32 a = kWork; a < kWork + 32; a += 4) EXPECT_EQ(ram32(a), 0x77777777u);
        EXPECT_EQ(ctx.gte_ctrl[5], 0x1234u) << "no translation loaded";
        EXPECT_EQ(ctx.gte_data[9], 0x4321u) << "no GTE command";
    }
}

TEST_F(ShadowStrip, TranslationAndCorners) {
    struct Case {
        const char* what;
        s32 px, py, pz, cx, cy, cz;
        s32 tx, ty, tz;
    };
    // The translation is (px - cx, -(s16)cy, pz - cz + 150). A camera y of 70000 wraps to 4464 and
    // gives -4464; in the last case z is 0 + 3000 + 150 = 3150.
    const Case cases[] = {
        {"at the camera's x and z: (0, -camera y, 150)", 100, 77, 40, 100, -500, 40, 0, 500, 150},
        {"the point's own y plays no part", 100, -900, 40, 100, -500, 40, 0, 500, 150},
        {"camera y taken as a 16-bit value", 0, 0, 0, 0, 70000, 0, 0, -4464, 150},
        {"in front of the camera", 100, 0, 0, 0, -500, -3000, 100, 500, 3150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.px, c.py, c.pz, c.cx, c.cy, c.cz);
        draw();
        EXPECT_EQ((s32)ram32(kWork + 20), c.tx);
        EXPECT_EQ((s32)ram32(kWork + 24), c.ty);
        EXPECT_EQ((s32)ram32(kWork + 28), c.tz);
        // The strip's rotation: 682 about y.
        const double a = 682.0 / 4096.0 * 2.0 * M_PI;
        // 682 of 4096 is just under 60 degrees, so the cosine entries are about 2052 and the sine
        // entry about 3545. The sine is compared by magnitude, which leaves the direction of the
        // turn open.
        EXPECT_NEAR(work_s16(0), 4096 * std::cos(a), 2);
        EXPECT_NEAR(work_s16(4), 4096, 1);
        EXPECT_NEAR(work_s16(8), 4096 * std::cos(a), 2);
        EXPECT_NEAR(std::abs(work_s16(2)), 4096 * std::sin(a), 2);
        EXPECT_EQ(ctx.gte_ctrl[5], (u32)c.tx);
        EXPECT_EQ(ctx.gte_ctrl[7], (u32)c.tz);
        // At z = 150 the first corner lies only about 75 deep. There 256 / 75 exceeds the GTE's
        // quotient limit of about 2, and the plain division below would not match.
        if (c.tz < 3000) continue;
        // The corners: the perspective projection of the work matrix's
        // rotation and translation, within a pixel.
        ASSERT_EQ(calls_to(kPoints).size(), 1u);
        const GuestCall q = calls_to(kPoints)[0];
        // The first two corners arrive in the argument registers and the other two on the stack,
        // as x, y pairs.
        const s32 got[8] = {(s32)q.a[0], (s32)q.a[1], (s32)q.a[2], (s32)q.a[3],
                            (s32)q.stack[0], (s32)q.stack[1], (s32)q.stack[2], (s32)q.stack[3]};
        // The strip tapers: 300 wide at the point, 150 wide at 1050 units away.
        const s32 model[4][3] = {{0, 0, -150}, {0, 0, 150}, {1050, 0, -75}, {1050, 0, 75}};
        for (int k = 0; k < 4; ++k) {
            double v[3];
            for (int r = 0; r < 3; ++r) {
                s64 s = 0;
                for (int i = 0; i < 3; ++i) s += (s64)work_s16(3 * r + i) * model[k][i];
                // The row is summed in full before the shift, so it is rounded down once. Corner 0
                // at z = 3150 gets -76 + 3150 = 3074, and its y is 120 + 500 * 256 / 3074, about
                // 161.6.
                v[r] = (double)(s >> 12) + (s32)ram32(kWork + 20 + 4 * r);
            }
            EXPECT_NEAR(got[2 * k], 160 + v[0] * 256 / v[2], 1.0) << "corner " << k;
            EXPECT_NEAR(got[2 * k + 1], 120 + v[1] * 256 / v[2], 1.0) << "corner " << k;
        }
        EXPECT_LT(std::abs(got[2] - got[0]), std::abs(got[6] - got[4]) + 200) << "sanity";
    }
    // The depth index does not follow the distance.
    for (s32 z : {0, 20000}) {
        plant(100, 0, z, 0, -500, -3000);
        draw();
        EXPECT_EQ(calls_to(kLinkGrey)[0].stack[0], 452u);
    }
    every_block_end("shadow strip", [&] { plant(100, 50, 0, 0, -500, -3000); }, [&] { draw(); },
                    [&] { return state(); });
}

}  // namespace
}  // namespace game_test
