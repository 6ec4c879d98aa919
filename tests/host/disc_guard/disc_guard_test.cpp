// The game's code runs only over the game's executable, and a disc that
// cannot be read says so, as a user meets both: the program folder (program,
// bios/, assets/, the game's game.toml) copied into a fresh temporary folder
// and started headless on discs made here. The demo's TEST.EXE padded to the
// game's text size is refused (one notice) and still reaches its PASS
// interpreted; with the game's header values over the demo's text it is
// refused too; the stand-in disc arms and runs the translated game; a CHD of
// the stand-in with an unreadable hunk inside MAIN.EXE is refused with a line
// naming the disc, and the BIOS's own load of it ends with its error instead
// of starting the game on zeros.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "devices/disc/disc_fixtures.h"
#include "host/common/child_program.h"
#include "host/common/program_copy.h"
#include "host/launcher/launcher_test_util.h"

using namespace launcher_test;

namespace {

const fs::path kBuild = ZENDREL_BUILD_DIR;

constexpr size_t kHeader = 0x800, kGameText = 0x6C000;

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = (unsigned char)(v >> (8 * i));
}
uint32_t get32(const Bytes& b, size_t at) {
    return (uint32_t)b.at(at) | (uint32_t)b.at(at + 1) << 8 | (uint32_t)b.at(at + 2) << 16 |
           (uint32_t)b.at(at + 3) << 24;
}
Bytes read_bytes(const fs::path& p) {
    const std::vector<uint8_t> d = disc_test::read_all(p.string());
    return Bytes(d.begin(), d.end());
}

// The sector of a file in the root directory of an ISO image; 0 when absent.
uint32_t root_file_lba(const Bytes& iso, const std::string& id) {
    const uint32_t root = get32(iso, 16 * 2048 + 156 + 2);
    for (size_t at = (size_t)root * 2048; at < (size_t)root * 2048 + 2048 && iso.at(at) != 0; at += iso.at(at))
        if (std::string((const char*)&iso.at(at + 33), iso.at(at + 32)) == id) return get32(iso, at + 2);
    return 0;
}

class DiscGuard : public host_test::ProgramCopyTest {
protected:
    void SetUp() override { make_copy("zendrel_disc_guard_", kBuild, USERS_DISC_PROBE); }
    // Native game calls counted so far (-1 before the first count).
    long native() {
        const std::string t = read_text(root / "work" / "native.txt");
        return t.empty() ? -1 : std::atol(t.c_str());
    }
};

// The demo's own disc files with its TEST.EXE padded to the game's text size,
// its header's text size raised to match; `game_header` also gives it the
// entry, stack base and gp of the game's executable.
fs::path padded_demo(const fs::path& folder, const std::string& name, bool game_header) {
    Bytes exe = read_bytes(fs::path(ZENDREL_DEMO_DIR) / "TEST.EXE");
    EXPECT_LT(exe.size(), kHeader + kGameText);
    exe.resize(kHeader + kGameText, 0);
    put32(exe, 0x1C, (uint32_t)kGameText);
    if (game_header) {
        put32(exe, 0x10, 0x80028C70u);
        put32(exe, 0x14, 0x8007B888u);
        put32(exe, 0x30, 0x801FFF00u);
    }
    const fs::path files = fs::path(ZENDREL_DEMO_DIR) / "zendrel-demo-files";
    std::map<std::string, Bytes> content;
    for (const auto& e : fs::directory_iterator(files))
        content[e.path().filename().string()] = read_bytes(e.path());
    EXPECT_EQ(content.count("TEST.EXE"), 1u) << "the demo's own program";
    content["TEST.EXE"] = exe;
    return make_iso(folder, name, content);
}

TEST_F(DiscGuard, AnotherProgramPaddedToTheGamesSizeIsRefusedAndTheStandInArms) {
    struct Case {
        const char* what;
        bool game_header;
        const char* why;  // the refusal's reason
        bool verdict;     // runs to the demo's PASS
    } cases[] = {
        {"TEST.EXE padded", false, "refused: its entry 0x80010000 is not 0x80028C70", true},
        {"the game's header over TEST.EXE", true,
         "refused: the image's words differ from the ones the game translation set takes from its text", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path disc = padded_demo(root / "discs", "padded" + std::to_string(n++), c.game_header);
        start(disc);
        EXPECT_TRUE(wait_output(c.verdict ? "tty: TEST.EXE verdict: PASS" : "Not This Game's Disc: ", 90))
            << child->output_now();
        const std::string out = stop();
        EXPECT_NE(out.find(c.why), std::string::npos) << out;
        EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
        EXPECT_EQ(count(out, "Not This Game's Disc: "), 1u) << out;
        EXPECT_NE(out.find("The disc " + disc.filename().string() + " is not the disc of the game"), std::string::npos)
            << out;
        if (c.verdict) {
            EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
        }
    }
    // The stand-in: armed, the translated game runs, nothing refused or told.
    start(fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.iso");
    EXPECT_TRUE(wait_output("tty: lib CD library 1.0", 60)) << child->output_now();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child->running() && native() < 1000 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long calls = native();
    EXPECT_TRUE(child->running());
    const std::string out = stop();
    EXPECT_GT(calls, 1000) << out;
    EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos) << out;
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_EQ(out.find("Not This Game's Disc"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
}

TEST_F(DiscGuard, AnUnreadableHunkInsideTheBootExecutableEndsTheBiosLoadWithItsError) {
    if (std::string(ZENDREL_CHDMAN).empty()) GTEST_SKIP() << "chdman was not found (scripts/setup.sh installs it)";
    const Bytes iso = read_bytes(fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.iso");
    const uint32_t exe = root_file_lba(iso, "MAIN.EXE;1");
    ASSERT_NE(exe, 0u);
    // A hunk well inside the executable's text, past its header's sector.
    const uint32_t damaged = exe + 64;
    const fs::path disc = disc_test::chd_with_unreadable_hunk(
        std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.cue", damaged, (root / "discs" / "damaged.chd").string());
    start(disc);
    EXPECT_TRUE(wait_output("BIOS system error: stage 0x38A (the executable could not be loaded)", 90))
        << child->output_now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long calls = native();
    const std::string out = stop();
    EXPECT_NE(out.find("text image guard NOT armed: MAIN.EXE on the disc " + disc.string() + " could not be read whole"),
              std::string::npos)
        << out;
    EXPECT_EQ(count(out, "Disc Could Not Be Read: "), 1u) << out;
    EXPECT_NE(out.find("the drive reports a read error"), std::string::npos) << out;
    EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
    EXPECT_EQ(out.find("tty: lib CD library 1.0"), std::string::npos) << "the game did not start\n" << out;
    EXPECT_LE(calls, 0) << "no native game call\n" << out;
    EXPECT_EQ(out.find("Not This Game's Disc"), std::string::npos) << out;
}

}  // namespace
