// The text guard's reference: the game's executable after its header, from a
// local file or from the disc's boot executable; armed only when the guard
// accepts it as the text the translation set was made from.
#include <gtest/gtest.h>

#include "host/launcher/launcher.h"
#include "host/services/host_services.h"
#include "host/startup/startup.h"
#include "runtime/dispatch/dirty_ram.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

const char* kWarning =
    "quillomar: WARNING: text image guard NOT armed (no local EXE, no disc boot EXE) \xE2\x80\x94 native text dispatch "
    "will be conservative\n";

struct Result {
    std::string out, err;
};

Result arm(const std::string& exe, const std::string& disc) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    arm_text_image_guard(exe, 0x80010000u, disc);
    std::fflush(stdout);
    Result r;
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

Bytes cnf(const std::string& boot) {
    const std::string t = "BOOT = " + boot + "\r\nTCB = 4\r\n";
    return Bytes(t.begin(), t.end());
}

// The boxes the guard raises, recorded in place of the desktop's dialog (a
// test run may have a display, where a real dialog would wait for a click).
std::vector<std::string> s_boxes;

class TextGuard : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        s_boxes.clear();
        g_headless = false;
        launcher_set_services({[](uint32_t, const char* title, const char*) {
                                   s_boxes.emplace_back(title);
                                   return true;
                               },
                               nullptr});
    }
    void TearDown() override { launcher_reset_services(); }
    fs::path folder;
};

TEST_F(TextGuard, ALocalExecutableIsTheReference) {
    write_bytes(folder / "game.exe", psx_exe(game_text()));
    const Result r = arm((folder / "game.exe").string(), "");
    EXPECT_EQ(r.out, "quillomar: text image guard armed (0x80010000..0x80010800, local EXE)\n") << r.err;
    EXPECT_TRUE(dirty_ram_text_image_registered());
}

TEST_F(TextGuard, TheDiscBootExecutableIsFoundThroughSystemCnf) {
    // A header-only local file is skipped; the configured name is not on the
    // disc, so SYSTEM.CNF names it (case kept, version cut).
    write_bytes(folder / "game.exe", Bytes(2048, 0));
    const fs::path iso =
        make_iso(folder, "disc", {{"SYSTEM.CNF", cnf("cdrom:\\MAIN.EXE;1")}, {"MAIN.EXE", psx_exe(game_text())}});
    const Result r = arm((folder / "game.exe").string(), iso.string());
    EXPECT_EQ(r.out, "quillomar: text image guard armed (0x80010000..0x80010800, disc MAIN.EXE)\n") << r.err;
}

TEST_F(TextGuard, AnExecutableInASubFolderIsLookedUpInTheRoot) {
    // BIN\MAIN.EXE is on the disc, but not in its root.
    const fs::path iso = make_iso(folder, "disc",
                                  {{"SYSTEM.CNF", cnf("cdrom:\\BIN\\MAIN.EXE;1")}, {"BIN/MAIN.EXE", psx_exe(game_text())}});
    const Result r = arm("", iso.string());
    EXPECT_EQ(r.out, kWarning) << r.err;
    EXPECT_EQ(r.err.find("does not hold"), std::string::npos) << r.err;
}

TEST_F(TextGuard, ABootLineNamingAFileTheDiscLacksIsToldWithTheLine) {
    const fs::path iso = make_iso(folder, "disc", {{"SYSTEM.CNF", cnf("cdrom:\\BIN\\MAIN.EXE;1")}});
    const Result r = arm("", iso.string());
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("text image guard NOT armed: the boot line \"BOOT = cdrom:\\BIN\\MAIN.EXE;1\" of SYSTEM.CNF "
                         "on the disc " + iso.string() + " names BIN\\MAIN.EXE, which the disc does not hold"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(dirty_ram_text_image_registered());
    EXPECT_EQ(s_boxes, std::vector<std::string>{"Game Could Not Be Loaded"});
}

TEST_F(TextGuard, AForeignExecutableIsRefused) {
    Bytes text = game_text();
    text[100] ^= 0xFF;
    write_bytes(folder / "other.exe", psx_exe(text));
    const Result r = arm((folder / "other.exe").string(), "");
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("text image at 0x00010000 (0x800 bytes) refused: the image differs"), std::string::npos)
        << r.err;
    EXPECT_FALSE(dirty_ram_text_image_registered());
}

TEST_F(TextGuard, OversizedOrMissingSourcesGiveTheWarning) {
    write_bytes(folder / "huge.exe", Bytes(2048 + 8 * 1024 * 1024 + 1, 0));
    EXPECT_EQ(arm((folder / "huge.exe").string(), "").out, kWarning);
    EXPECT_EQ(arm("", "").out, kWarning);
    EXPECT_EQ(arm((folder / "missing.exe").string(), (folder / "missing.iso").string()).out, kWarning);
}

}  // namespace
