// The view, the loads and the entity pass on the real devices, with the
// stand-in disc in the CD-ROM drive: the file directory loaded from the
// prepared file, the model set load and stage 1's mesh and image load read
// their files through the game's file loader; the image upload is played by a
// double that takes the image files the loader read from the disc and sends
// them to the GPU (CLUT, then pixels). With the reset view set up, the scene
// front end draws the placed mesh and the entity pass draws two planted
// entities; the ordering table goes by DMA to the software rasteriser and the
// picture must match its golden image. The sound bank is read from the disc
// and its upload double must be handed each sample's bytes as the file holds
// them.
#include <fstream>
#include <map>

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "sdk_cd/real_fixture.h"
#include "tests/gpu/common/golden.h"
#include "view/view_fixture.h"

namespace game_test {
namespace {

constexpr u32 kDirLoad = 0x80010698u, kDrawSync = 0x8002AC24u, kErrText = 0x80015778u, kNameBufDir = 0x8007F920u,
              kGp0 = 0x1F801810u, kImageUpload = 0x80014FF4u, kSampleUpload = 0x800144B0u, kVSync = 0x80029018u,
              kEffect = 0x800271C4u;
constexpr u32 kModelSetLoad = 0x8001B850u, kStageEntry = 0x8001B664u, kEntityPass = 0x8001B2C4u;
constexpr u32 kRecord = 0x8007F748u, NAME = 0x801A0000u, OT = 0x80100000u,
              N = 1024, AREA = 0x80120000u, FILES = 0x80170000u;

class ViewOnDevices : public RealController {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        RealController::SetUp();
        ctx.cop0[12] |= 0x40000000u;
        ctx.gpr[28] = kGp;
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
        poke32(0x80072500u, 0x8009EB58u);  // the start-up code's heap base word
        let_run(0x8002785Cu);
        poke_text(kNameBufDir, "\\DATA\\GAME.DAT;1");
        ASSERT_EQ(run(kDirLoad, {kNameBufDir}), 0x8007FEB8u);
        poke32(0x8007B9A8u, kRecord);
        poke_text(kRecord + 0x10C, "");
        poke_text(kRecord + 0x11C, "");
        poke32(0x8007BB80u, kRecord + 0x10C);
        poke32(0x8007BB84u, kRecord + 0x11C);
        let_run(kSprintf);
    }
    void poke16(u32 a, u32 v) {
        if ((a & 0xFFFFFC00u) == 0x1F800000u)
            ctx.write16(a, v);
        else
            poke_bytes(a, {(u8)v, (u8)(v >> 8)});
    }
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    s32 s16at(u32 a) const { return (s16)ram16(a); }
    void put_mat(u32 a, const Mat& m) {
        for (int i = 0; i < 9; ++i) poke16(a + 2 * i, (u16)m.m[i]);
        poke16(a + 18, (u16)m.pad);
        for (int i = 0; i < 3; ++i) poke32(a + 20 + 4 * i, (u32)m.t[i]);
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
    // A data file read by the game's file loader into `at`.
    std::vector<u8> read_file(const std::string& name, u32 at) {
        poke_text(NAME, name);
        const u32 got = run(kFileLoad, {NAME, at, 0, 0});
        EXPECT_EQ(got, at) << name;
        return bytes_at(at, ram32(kLastSize));
    }
    // The image upload's double: the file's palette as a CLUT at (256 (p >>
    // 4), 496 + (p & 15)) and its pixels at (x, y), then the two table entries.
    void upload_double() {
        play(kImageUpload, [this](GameMachine&) {
            const std::string name = text_at(ctx.gpr[5]);
            ASSERT_TRUE(images.count(name)) << name;
            const std::vector<u8>& f = images[name];
            const u32 depth = ctx.gpr[4], x = ctx.gpr[6], y = ctx.gpr[7];
            const u32 sp = ctx.gpr[29], tex = ram32(sp + 16), pal = ram32(sp + 20);
            const u32 w = f[0] | f[1] << 8, h = f[4] | f[5] << 8;
            const u32 colours = depth == 1 ? 16 : 256, words = depth == 1 ? w / 4 : w / 2;
            const u32 cx = 256 * (pal >> 4), cy = 496 + (pal & 15);
            for (u32 wd : {0xE3000000u, 0xE4000000u | 511u << 10 | 1023u, 0xE5000000u}) ctx.write32(kGp0, wd);
            ctx.write32(kGp0, 0xA0000000u);
            ctx.write32(kGp0, cy << 16 | cx);
            ctx.write32(kGp0, 1u << 16 | colours);
            for (u32 i = 0; i < colours; i += 2)
                ctx.write32(kGp0, (u32)(f[8 + 2 * i] | f[9 + 2 * i] << 8) | (u32)(f[10 + 2 * i] | f[11 + 2 * i] << 8) << 16);
            ctx.write32(kGp0, 0xA0000000u);
            ctx.write32(kGp0, y << 16 | x);
            ctx.write32(kGp0, h << 16 | words);
            for (u32 i = 0; i < words * h; i += 2) {
                const u32 o = 0x208 + 2 * i;
                ctx.write32(kGp0, (u32)(f[o] | f[o + 1] << 8) | (u32)(f[o + 2] | f[o + 3] << 8) << 16);
            }
            const u32 mode = depth == 1 ? 0 : 1;
            poke16(kTexPages + 2 * tex, mode << 7 | (y & 0x100) >> 4 | (x & 0x3C0) >> 6);
            poke16(kTexCluts + 2 * pal, cy << 6 | (cx >> 4));
        });
    }
    std::map<std::string, std::vector<u8>> images;
};

TEST_F(ViewOnDevices, StageLoadedViewedAndDrawn) {
    // The image files as the game's loader reads them from the disc.
    u32 at = FILES;
    for (const char* n : {"S01_1.IMG", "S01_2.IMG", "S01_3.IMG", "S01_4.IMG", "TEX7.IMG"}) {
        images[n] = read_file(n, at);
        ASSERT_GT(images[n].size(), 0x208u) << n;
        at += 0x1000;
    }
    calls.clear();
    upload_double();

    // The model set load: the front-end data file and the model set.
    run(kModelSetLoad);
    const u32 front = ram32(0x8007BA98u);
    ASSERT_NE(front, 0xFFFFFFFFu);
    std::vector<u8> widths;
    // 24 for the stand-in's drawn characters (letters, digits, punctuation),
    // 16 for the space, 4-8 for the other codes.
    const std::string drawn = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:!?/'";
    for (u32 i = 0; i < 256; ++i)
        widths.push_back(i < 128 && drawn.find((char)i) != std::string::npos ? 24 : i == 0x20 ? 16 : (u8)(4 + (i * 7) % 5));
    EXPECT_EQ(bytes_at(front, 256), widths) << "the front-end data file: 256 glyph widths";
    ASSERT_EQ(ram32(0x8007BAE0u), 0x8003A8D8u);
    for (u32 k = 0; k < 8; ++k) {
        const u32 p = run(kBankLookup, {0x8003A8D8u, k});
        ASSERT_NE(p, 0u);
        EXPECT_EQ(ram8(ram32(p + 0x44) + 8), k <= 6 ? 10u : 0u) << k;
    }
    // Texture 10 is the caller's own upload: texture 2's image here.

    // Stage 1 with the hold word 0: images 2, 3, 1 and the placed mesh.
    // The fixed matrix: the rotation of (0x400, 0, 0), translation 0.
    put_mat(0x80090758u, identity());
    poke16(0x80100F00u, 0x400), poke16(0x80100F02u, 0), poke16(0x80100F04u, 0);
    run(kRotation, {0x80100F00u, 0x80090758u});
    poke32(0x8007BA60u, 1);
    poke32(0x8007BAFCu, 0);
    poke32(0x8007BB38u, 0);
    calls.clear();
    run(kStageEntry);
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kErrText);
    const u32 mesh = ram32(0x8007BB38u);
    ASSERT_NE(mesh, 0u);
    ASSERT_EQ(ram32(mesh + 4), 2u);
    const u32 r0 = ram32(mesh);
    EXPECT_EQ(ram8(ram32(r0 + 0x44) + 8), 1u) << "the cube's first face: texture 1 after the placement";
    // The quarter turn about X took vertex 0 (x, -800, -800) to (x, 800, -800).
    EXPECT_EQ(s16at(ram32(r0 + 0x4C) + 2), 800);
    EXPECT_EQ(s16at(ram32(r0 + 0x4C) + 4), -800);
    // The images side by side at y 0: x 384 (1), 512 (2), 640 (3); 768 not loaded.
    for (auto [x, t] : {std::pair{384u, 1}, std::pair{512u, 2}, std::pair{640u, 3}}) {
        const std::vector<u8>& f = images["S01_" + std::to_string(t) + ".IMG"];
        for (u32 row : {0u, 16u, 31u})
            for (u32 w : {0u, 13u, 31u})
                EXPECT_EQ(px(x + w, row), (u16)(f[0x208 + 64 * row + 2 * w] | f[0x209 + 64 * row + 2 * w] << 8))
                    << "texture " << t << " at " << w << ", " << row;
    }
    EXPECT_EQ(px(768, 0), 0u);
    poke16(kTexPages + 20, ram16(kTexPages + 4));
    poke16(kTexCluts + 20, ram16(kTexCluts + 4));

    // The reset view through the view set-up, the screen matrix the identity,
    // the screen 368 x 240, projection distance 256.
    put_bytes(kViewRec, std::vector<u8>(0x5C, 0));
    poke32(kViewRec + 4, 0xFFE70000u), poke32(kViewRec + 8, 0xFEC78000u), poke32(kViewRec + 16, 0xFFB50000u);
    put_mat(kScreenM, identity());
    poke32(kViewPtr, kViewRec);
    run(kViewSetup, {kViewRec, kScreenM});
    EXPECT_EQ((s32)ram32(kViewRec + 0x20), -5000);
    gte_write_ctrl(&ctx, 24, 184u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
    poke16(0x8007B9C8u, 256), poke16(0x8007B980u, 368), poke16(0x8007B970u, 240);

    // Background; the ordering table chained first to last; the pool.
    for (u32 w : {0xE3000000u, 0xE4000000u | 239u << 10 | 367u, 0xE5000000u}) ctx.write32(kGp0, w);
    ctx.write32(kGp0, 0x02302020u);
    ctx.write32(kGp0, 0);
    ctx.write32(kGp0, 240u << 16 | 368);
    for (u32 i = 0; i < N; ++i) poke32(OT + 4 * i, i + 1 < N ? (OT + 4 * i + 4) & 0xFFFFFFu : 0x00FFFFFFu);
    ctx.write32(kOtPtr, OT + 4 * N);
    ctx.write16(kOtLen, N);
    poke32(0x8007B920u, N);
    ctx.write32(kPacketPtr, AREA);
    ctx.write32(kPacketEnd, AREA + 32 * 400);
    for (u32 i = 0; i < 2; ++i) poke32(kDrawFlags + 4 * i, 0x80000000u);
    run(kSceneFront, {mesh, 3});
    const u32 scene_packets = (ctx.read32(kPacketPtr) - AREA) / 32;
    EXPECT_GT(scene_packets, 4u) << "the cube's and the tetrahedron's front faces";

    // Two entities: part 0 (a cube) left, part 1 (a tetrahedron) right.
    put_bytes(0x8008BEC0u, std::vector<u8>(0x200, 0));
    auto entity = [&](u32 i, s16 x, s16 y, s16 z, s16 part) {
        const u32 e = 0x8008BEC0u + 64 * i;
        poke16(e, (u16)x), poke16(e + 2, (u16)y), poke16(e + 4, (u16)z);
        poke16(e + 10, 0x200);
        poke16(e + 0x22, 5), poke16(e + 0x24, 1), poke16(e + 0x32, (u16)part);
    };
    entity(1, -600, -900, -2000, 0);
    entity(4, 700, -500, -1500, 1);
    play(kEffect, [](GameMachine&) {});
    let_run(kRotation), let_run(kViewTransform), let_run(kPartFront);
    calls.clear();
    run(kEntityPass);
    ASSERT_EQ(ram32(kHitCount), 2u) << "two boxes";
    EXPECT_EQ(ram32(kHitList + 4), 1u);
    EXPECT_EQ(ram32(kHitList + 32 + 4), 4u);
    for (u32 k = 0; k < 2; ++k) {
        const s32 l = (s32)ram32(kHitList + 32 * k + 8), r = (s32)ram32(kHitList + 32 * k + 16);
        const s32 t = (s32)ram32(kHitList + 32 * k + 12), b = (s32)ram32(kHitList + 32 * k + 20);
        EXPECT_GT(r, l);
        EXPECT_GT(b, t);
        EXPECT_TRUE(l < 368 && r > 0 && t < 240 && b > 0) << k << ": on the screen";
    }
    EXPECT_GT((ctx.read32(kPacketPtr) - AREA) / 32, scene_packets) << "the entities' faces";

    // The list to the rasteriser: channel 2 in linked-list mode.
    ctx.write32(0x1F801814u, 0x04000002u);
    ctx.write32(0x1F8010F0u, ctx.read32(0x1F8010F0u) | 0x800u);
    ctx.write32(0x1F8010A0u, OT & 0xFFFFFFu);
    ctx.write32(0x1F8010A4u, 0);
    ctx.write32(0x1F8010A8u, 0x01000401u);
    spend(40000);
    ASSERT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u) << "channel 2 finished";
    std::vector<uint16_t> picture;
    for (u32 y = 0; y < 240; ++y)
        for (u32 x = 0; x < 368; ++x) picture.push_back(px(x, y));
    auto count = [&](u16 c) { return std::count(picture.begin(), picture.end(), c); };
    EXPECT_GT(count(0x0010), 300) << "texture 1's colour on the cube";
    EXPECT_GT(count(0x4000), 300) << "texture 3's colour on the tetrahedron";
    EXPECT_GT(count(0x7FFF), 50) << "the stage digit";
    golden_check("view_stage", 368, 240, picture);
}

TEST_F(ViewOnDevices, SoundBankFromTheDisc) {
    // The bank as the prepared file holds it, read from the stand-in's files.
    std::ifstream dat(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin-files/DATA/GAME.DAT", std::ios::binary);
    std::vector<u8> all((std::istreambuf_iterator<char>(dat)), std::istreambuf_iterator<char>());
    ASSERT_GT(all.size(), 0x2990u);
    std::vector<u8> file;
    for (u32 e = 0; e + 40 <= 0x2990; e += 40)
        if (std::string(reinterpret_cast<const char*>(&all[e])) == "SOUND.BNK") {
            const u32 size = all[e + 28] | all[e + 29] << 8 | all[e + 30] << 16 | (u32)all[e + 31] << 24;
            const u32 off = all[e + 32] | all[e + 33] << 8 | all[e + 34] << 16 | (u32)all[e + 35] << 24;
            file.assign(all.begin() + off, all.begin() + off + size);
        }
    ASSERT_FALSE(file.empty());
    auto word = [&](u32 o) { return file[o] | file[o + 1] << 8 | file[o + 2] << 16 | (u32)file[o + 3] << 24; };

    std::vector<std::vector<u8>> handed;
    play(kSampleUpload, [&](GameMachine&) {
        handed.push_back(bytes_at(ctx.gpr[4], ctx.gpr[5]));
        ctx.gpr[2] = 0x1000u * (u32)handed.size();
    });
    play(kVSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
    for (u32 i = 0; i < 64; ++i) poke32(0x8007FAB8u + 4 * i, 0);
    poke_text(NAME, "SOUND.BNK");
    calls.clear();
    run(kSoundBank, {NAME, 0});
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kErrText);
    ASSERT_EQ(handed.size(), 2u) << "entries 2 and 9";
    for (u32 k = 0; k < 2; ++k) {
        const u32 id = k == 0 ? 2 : 9, off = word(0x1000 + 8 * id), size = word(0x1004 + 8 * id);
        EXPECT_EQ(handed[k], std::vector<u8>(file.begin() + off, file.begin() + off + size)) << id;
        EXPECT_EQ(ram32(0x8007FAB8u + 4 * id), 0x1000u * (k + 1)) << id;
    }
    EXPECT_NE(handed[0], handed[1]) << "two tones";
    EXPECT_EQ(ram32(0x8007FAB8u + 12), 0u);
}

}  // namespace
}  // namespace game_test
