// The settings-record defaults and the quad-mesh file against the real
// CD-ROM controller with the stand-in disc: the stand-in's formats name the
// prepared file, which the game's file loader reads into extra_file_data;
// the quad mesh is read from it by name and built. sprintf, the heap, the
// rotation matrices and the other neighbours run as translated.
#include "loader/iso_fixture.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kGp = 0x8007B888u, kDefaults = 0x800183B8u, kRecord = 0x8007F748u, kExtra = 0x8007FEB8u;
constexpr u32 kDrawSync = 0x8002AC24u, kErrText = 0x80015778u, kHeapInit = 0x80013778u;

class DefaultsReal : public RealController {};

TEST_F(DefaultsReal, ThePreparedFileIsTheExtraFile) {
    play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
    play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
    const std::vector<u8> iso = disc_test::read_all(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso");
    const size_t dir = find_record(iso, root_lba(iso), "DATA");
    ASSERT_NE(dir, 0u);
    const size_t r = find_record(iso, le32(iso, dir + 2), "GAME.DAT;1");
    ASSERT_NE(r, 0u);
    const size_t at = (size_t)le32(iso, r + 2) * 2048;
    const std::vector<u8> head(iso.begin() + at, iso.begin() + at + 0x2990);
    // main's values: the record cleared, the extra file to be loaded; the heap
    // as the start-up leaves it.
    poke_bytes(kRecord, std::vector<u8>(0x1D8, 0));
    poke32(kGp + 0x120, kRecord);
    poke32(kGp + 0xF4, 1);
    poke32(kGp + 0x180, 0);
    poke32(kGp + 0x9C, 0);
    poke32(0x80072500u, 0x800A0000u);
    ctx.gpr[28] = kGp;
    run(kHeapInit);
    calls.clear();
    ctx.gpr[28] = kGp;
    run(kDefaults);
    EXPECT_EQ(bytes_at(kExtra, 0x2990), head) << "the prepared file's head in extra_file_data";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes_at(kRecord + 0x124, 17).data())),
              "\\DATA\\GAME.DAT;1");
    EXPECT_EQ(ram32(kRecord + 0x108), kExtra);
    EXPECT_EQ(ram32(kRecord + 0xF4), le32(iso, r + 10)) << "the file record's size copied";
    EXPECT_EQ(ram32(kRecord + 0xF0) != 0, true) << "its disc position";
    EXPECT_EQ(ram32(kGp + 0x13C), 0x801F8000u - 0x800A0000u) << "free heap total";
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kErrText) << "no error text";
}

// The stand-in's quad mesh read by name from the prepared file through the
// real loader into a heap block and built with the translated neighbours.
TEST_F(DefaultsReal, TheQuadMeshFileIsLoadedAndBuilt) {
    play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
    play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
    poke32(0x80072500u, 0x800A0000u);
    ctx.gpr[28] = kGp;
    run(kHeapInit);
    poke_text(0x8007F920u, "\\DATA\\GAME.DAT;1");
    ctx.gpr[28] = kGp;
    ASSERT_EQ(run(0x80010698u, {0x8007F920u}), kExtra);
    poke_bytes(0x8007B938u, {2, 0});  // lower-half texture number
    poke_text(0x801A0000u, "QUADMESH");
    calls.clear();
    ctx.gpr[28] = kGp;
    const u32 img = run(0x800168A8u, {0x801A0000u, 1, 0, 0}, {1});
    ASSERT_GE(img, 0x800A0000u) << "a heap block";
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kErrText) << "no error text";
    EXPECT_EQ(ram32(img) & 0xFFFF, 2u) << "two faces";
    EXPECT_EQ(ram32(img) >> 16, 3u) << "three vectors";
    EXPECT_EQ(ram32(img + 0x36C), img + 0x37C);
    EXPECT_EQ(ram32(img + 0x370), img + 0x37C + 104);
    EXPECT_EQ(ram32(img + 0x3C), img + 0x37C + 104 + 24) << "slot 0";
    EXPECT_EQ(ram32(img + 0x3C + 40), img + 0x37C + 104 + 24 + 40) << "slot 5";
    EXPECT_EQ(ram32(img + 0x378), img + 0x37C + 104 + 24 + 120);
    EXPECT_EQ(ram32(img + 0x35C), img + 0x37C) << "array 0 in the face area";
    const u32 arr1 = ram32(img + 0x360);
    for (u32 arr : {img + 0x37C, arr1}) {
        EXPECT_EQ(ram32(arr) >> 24, 12u);
        EXPECT_EQ(ram8(arr + 7), 0x3Cu);
        EXPECT_EQ(ram8(arr + 0x0D), 0x90u) << "V 0x10 moved into the lower half";
        EXPECT_EQ(ram8(arr + 0x19), 0xFFu);
        EXPECT_EQ(ram8(arr + 0x26), 0x3Eu) << "face 0 semi-transparent";
        EXPECT_EQ(ram8(arr + 52 + 0x26), 0x3Cu) << "face 1 opaque";
    }
    EXPECT_NE(ram32(img + 4), 0xAAAA0004u) << "the unit-vector buffer placed";
}

}  // namespace
}  // namespace game_test
