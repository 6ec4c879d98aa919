// The executable image load and the launch on the real machine: the stand-in
// disc's second executable (an entry of its prepared file) loaded through the
// file directory by the real controller, then run by the BIOS's A(43h) from
// the launch, which writes the executable's marker and comes back.
#include "loader/iso_fixture.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kImageLoad = 0x800105A4u, kLaunch = 0x8001060Cu, kDirLoad = 0x80010698u, kHeapInit = 0x80013778u,
              kDrawSync = 0x8002AC24u, kGpuReset = 0x8002A8A8u, kErrText = 0x80015778u, kExec = 0x80028FA8u,
              kStop = 0x8002939Cu, kRestart = 0x800293CCu, kEnterCs = 0x80028FC8u, kLeaveCs = 0x80028FD8u;
constexpr u32 kHdrWord = 0x8007BA18u, kImgWord = 0x8007BA1Cu, kNameBuf = 0x8007F920u, kName = 0x801A0000u,
              kGp = 0x8007B888u, kStarted = 0x800725A8u, kHeapBaseWord = 0x80072500u, kHeapBase = 0x8009EB58u;
constexpr u32 kLoad = 0x80180000u, kMarkerAt = 0x80190000u, kMarker = 0x4B52414Du;

class ExecReal : public RealController {
protected:
    void SetUp() override {
        RealController::SetUp();
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kGpuReset, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
        for (u32 fn : {kExec, kStop, kRestart, kEnterCs, kLeaveCs}) let_run(fn);
        poke32(kHeapBaseWord, kHeapBase);  // the start-up code's heap base word
        ctx.gpr[28] = kGp;
        run(kHeapInit);
        // The second executable's bytes as the prepared file holds them.
        const std::vector<u8> iso = disc_test::read_all(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso");
        const size_t dir = find_record(iso, root_lba(iso), "DATA");
        const size_t r = find_record(iso, le32(iso, dir + 2), "GAME.DAT;1");
        ASSERT_NE(r, 0u);
        const size_t at = (size_t)le32(iso, r + 2) * 2048;
        for (u32 e = 0; e < 0x2990; e += 40)
            if (std::string((const char*)&iso[at + e]) == "EXE2.BIN")
                exe.assign(iso.begin() + at + le32(iso, at + e + 0x20),
                           iso.begin() + at + le32(iso, at + e + 0x20) + le32(iso, at + e + 0x1C));
        ASSERT_EQ(exe.size(), 3u * 2048) << "header and two text pages";
        poke_text(kNameBuf, "\\DATA\\GAME.DAT;1");
        ctx.gpr[28] = kGp;
        ASSERT_NE(run(kDirLoad, {kNameBuf}), 0u);
        poke_text(kName, "EXE2.BIN");
        calls.clear();
    }
    std::vector<u8> exe;
};

TEST_F(ExecReal, ImageLoadThenLaunchThroughTheBios) {
    poke32(kMarkerAt, 0);
    ctx.gpr[28] = kGp;
    const u32 header = run(kImageLoad, {kName});
    ASSERT_NE(header, 0u);
    ASSERT_NE(header, 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kHdrWord), header);
    EXPECT_EQ(bytes_at(header, 0x30), std::vector<u8>(exe.begin(), exe.begin() + 0x30));
    EXPECT_EQ(ram32(header + 0x30), 0x801FEF00u);
    EXPECT_EQ(ram32(header + 0x34), 0x1000u);
    // The header again in front of the text, the code page at its load address.
    EXPECT_EQ(bytes_at(kLoad - 0x800, 0x800), std::vector<u8>(exe.begin(), exe.begin() + 0x800));
    EXPECT_EQ(bytes_at(kLoad, 0x800), std::vector<u8>(exe.begin() + 0x800, exe.begin() + 0x1000));

    calls.clear();
    ctx.gpr[28] = kGp;
    run(kLaunch, {header, 0x1234});
    EXPECT_EQ(ram32(kMarkerAt), kMarker) << "the second executable ran";
    EXPECT_EQ(ram32(kImgWord), header);
    std::vector<u32> order;
    for (const GuestCall& c : calls)
        if (c.callee == kGpuReset || c.callee == kStop || c.callee == kEnterCs || c.callee == kExec ||
            c.callee == kLeaveCs || c.callee == kRestart)
            order.push_back(c.callee);
    // The manager's stop and restart hold critical sections of their own.
    EXPECT_EQ(order, (std::vector<u32>{kGpuReset, kStop, kEnterCs, kEnterCs, kExec, kLeaveCs, kRestart, kLeaveCs,
                                       kGpuReset}));
    for (const GuestCall& c : calls) {
        if (c.callee == kExec) {
            EXPECT_EQ(std::vector<u32>(c.a, c.a + 3), (std::vector<u32>{header + 0x10, 1, 0x1234}));
        }
        if (c.callee == kGpuReset) {
            EXPECT_EQ(c.a[0], 3u);
        }
    }
    EXPECT_EQ(ram32(kStarted) & 0xFFFFu, 1u) << "the interrupt manager runs again";
    EXPECT_EQ(ctx.cop0[12] & 0x401u, 0x401u) << "interrupts on again after the return";
}

}  // namespace
}  // namespace game_test
