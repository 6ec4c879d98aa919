// A disc that cannot be read, as a user meets it: the program folder (the
// users-disc probe as the program, its boxes recorded in boxes.txt) copied
// into a fresh temporary folder and started in a window of a private X server
// on images made here from the stand-in's BIN and cue sheet. Each image the
// console's own start-up cannot load its program from (a BIN cut before
// MAIN.EXE, with its cue sheet or alone; a cue sheet whose last track starts
// past its file; a damaged volume descriptor, root directory or SYSTEM.CNF; a
// root record and path table outside the image; a damaged MAIN.EXE beside a
// good local game.exe; a text size the boot refuses) is one box naming the
// image and the cause, with nothing armed and no second box for the boot's
// system error. A root record outside the image alone is one warning: the
// root is found through the path table, as the console's start-up finds it,
// and the game runs. The stand-in's BIN given alone (no cue sheet, so no
// table of its audio tracks) runs the translated game with no sector called
// damaged; a local game.exe longer than its header's text arms that text alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "host/common/program_copy.h"
#include "host/common/x_window.h"
#include "host/launcher/launcher_test_util.h"

using namespace launcher_test;

namespace {

const fs::path kBuild = ZENDREL_BUILD_DIR;
const fs::path kStandin = ZENDREL_STANDIN_DIR;

// Where the stand-in's data track keeps what its start-up reads.
constexpr uint32_t kRoot = 50, kMainExe = 331, kSystemCnf = 562;

Bytes read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), {});
}

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = (unsigned char)(v >> (8 * i));
}

std::string msf(uint32_t lba) {
    char t[16];
    std::snprintf(t, sizeof t, "%02u:%02u:%02u", (lba + 150) / 4500, (lba + 150) / 75 % 60, (lba + 150) % 75);
    return t;
}

// The text of a damaged sector's sync pattern.
std::string bad_sync(uint32_t lba) {
    return "sector " + std::to_string(lba) + " (" + msf(lba) + ") is damaged: its sync pattern is wrong";
}

class UnreadableDisc : public host_test::ProgramCopyTest {
protected:
    void SetUp() override { make_copy("zendrel_unreadable_", kBuild, USERS_DISC_PROBE); }

    // NAME.bin (the stand-in's BIN, changed by `change`) and NAME.cue (the
    // stand-in's sheet naming it, changed by `sheet`) in the discs folder.
    template <class Change, class Sheet>
    fs::path bin_cue(const std::string& name, Change change, Sheet sheet) {
        Bytes bin = read_bytes(kStandin / "zendrel-standin.bin");
        change(bin);
        write_bytes(root / "discs" / (name + ".bin"), bin);
        std::string cue = read_text(kStandin / "zendrel-standin.cue");
        const std::string file = "zendrel-standin.bin";
        cue.replace(cue.find(file), file.size(), name + ".bin");
        sheet(cue);
        write_text(root / "discs" / (name + ".cue"), cue);
        return root / "discs" / (name + ".cue");
    }
    fs::path bin_cue(const std::string& name, void (*change)(Bytes&)) {
        return bin_cue(name, change, [](std::string&) {});
    }

    // The stand-in's BIN alone (no cue sheet names it), its first `bytes` only.
    fs::path bin_alone(const std::string& name, size_t bytes) {
        Bytes bin = read_bytes(kStandin / "zendrel-standin.bin");
        bin.resize(std::min(bin.size(), bytes));
        write_bytes(root / "discs" / (name + ".bin"), bin);
        return root / "discs" / (name + ".bin");
    }

    // The program in a window of the test's X server, on `disc`.
    void start_windowed(const fs::path& disc) {
        fs::remove(root / "work" / "boxes.txt");
        fs::remove(root / "work" / "native.txt");
        child = std::make_unique<host_test::Child>();
        std::string error;
        ASSERT_TRUE(child->start((program / "zendrel").string(), {"--renderer", "software", "--disc", disc.string()},
                                 root / "work",
                                 {{"DISPLAY", x.display()},
                                  {"HOME", (root / "work").string()},
                                  {"XDG_CONFIG_HOME", (root / "work" / ".config").string()},
                                  {"XDG_STATE_HOME", (root / "work" / ".state").string()},
                                  {"SDL_AUDIODRIVER", "dummy"}},
                                 &error))
            << error;
    }
    long native() {
        const std::string t = read_text(root / "work" / "native.txt");
        return t.empty() ? -1 : std::atol(t.c_str());
    }
    host_test::PrivateXServer x;
};

// A damaged sync pattern in the raw sector `lba`.
template <uint32_t lba>
void damage(Bytes& bin) {
    bin.at((size_t)lba * 2352 + 4) = 0x00;
}

TEST_F(UnreadableDisc, EachDiscWhoseProgramCannotBeLoadedIsOneBoxNamingTheImageAndTheCause) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, root, 900, 959, &error)) << error;
    const fs::path discs = root / "discs";
    Bytes odd_size = read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE");
    put32(odd_size, 0x1C, 0x6B001u);  // rounds to the description's size, loads no whole sector
    const std::string cnf = "BOOT = cdrom:\\MAIN.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n";
    struct Case {
        const char* what;
        fs::path disc;
        std::string box;     // the one box: its title and the start of its text
        bool local = false;  // the stand-in's own MAIN.EXE as game.exe beside the program
        bool runs = false;   // the program is found another way, arms and runs
    } cases[] = {
        {"the BIN cut before MAIN.EXE", bin_cue("cut", [](Bytes& b) { b.resize((size_t)kMainExe * 2352); }),
         "[Disc Could Not Be Read]\nThe disc image cut.cue could not be read: its file cut.bin holds 331 sectors, "
         "but its cue sheet starts track 02 at sector 886 of that file (INDEX 01 00:11:61): the file is shorter "
         "than its cue sheet says"},
        {"the BIN alone cut before MAIN.EXE", bin_alone("cutalone", (size_t)kMainExe * 2352),
         "[Disc Could Not Be Read]\nThe disc cutalone.bin could not be read: its SYSTEM.CNF is unreadable: sector 562 "
         "is outside the image, which holds 331 sectors, fewer than the 563 its file system gives: the image is cut "
         "short."},
        {"the last INDEX past the file",
         bin_cue("lastindex", [](Bytes&) {},
                 [](std::string& cue) {
                     cue.replace(cue.find("INDEX 00 00:13:61"), 17, "INDEX 00 00:19:00");
                     cue.replace(cue.find("INDEX 01 00:15:61"), 17, "INDEX 01 00:20:00");
                 }),
         "[Disc Could Not Be Read]\nThe disc image lastindex.cue could not be read: its file lastindex.bin holds "
         "1336 sectors, but its cue sheet starts track 03 at sector 1500 of that file (INDEX 01 00:20:00)"},
        {"sector 16 damaged", bin_cue("descriptor", damage<16>),
         "[Disc Could Not Be Read]\nThe disc descriptor.cue could not be read: its volume descriptor (sector 16) is "
         "unreadable: " + bad_sync(16) + "."},
        // The console's start-up finds the root through the path table.
        {"the root record outside the image",
         bin_cue("rootout", [](Bytes& b) { put32(b, 16 * 2352 + 24 + 158, 0x00100000u); }),
         "[Disc Image Warning]\nThe disc rootout.cue is damaged: its root directory record names sectors 1048576 to "
         "1048576, outside the image, which holds 1336 sectors; its path table names the root directory at sector "
         "50, which is used instead, as the console's own start-up does.",
         false, true},
        {"the root record and the path table outside the image",
         bin_cue("tableout",
                 [](Bytes& b) {
                     put32(b, 16 * 2352 + 24 + 158, 0x00100000u);
                     put32(b, 16 * 2352 + 24 + 140, 0x00100000u);
                 }),
         "[Disc Could Not Be Read]\nThe disc tableout.cue could not be read: its root directory is unreadable: its "
         "record names sectors 1048576 to 1048576, outside the image, which holds 1336 sectors."},
        {"the root directory damaged", bin_cue("rootdir", damage<kRoot>),
         "[Disc Could Not Be Read]\nThe disc rootdir.cue could not be read: its root directory is unreadable: " +
             bad_sync(kRoot) + "."},
        {"SYSTEM.CNF damaged", bin_cue("cnf", damage<kSystemCnf>),
         "[Disc Could Not Be Read]\nThe disc cnf.cue could not be read: its SYSTEM.CNF is unreadable: " +
             bad_sync(kSystemCnf) + "."},
        {"a local game.exe beside a damaged MAIN.EXE", bin_cue("exe", damage<kMainExe + 64>),
         "[Disc Could Not Be Read]\nThe program MAIN.EXE on the disc exe.cue could not be read whole: " +
             bad_sync(kMainExe + 64) + ".",
         true},
        {"a text size the boot refuses",
         make_iso(discs, "oddsize", {{"SYSTEM.CNF", Bytes(cnf.begin(), cnf.end())}, {"MAIN.EXE", odd_size}}),
         "[Game Could Not Be Loaded]\nThe program MAIN.EXE on the disc oddsize.iso cannot be loaded: its text size "
         "0x6B001 is not a whole number of 2048-byte sectors."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.local) write_bytes(program / "game.exe", read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE"));
        start_windowed(c.disc);
        const std::string title = c.box.substr(1, c.box.find(']') - 1);
        EXPECT_TRUE(wait_output(title + ": ", 90)) << child->output_now();
        // The console's own start-up then plays on what it can read, and
        // ends in its system error where it stops.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (child->running() && std::chrono::steady_clock::now() < until && !(c.runs && native() > 1000))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long calls = native();
        const std::string out = stop();
        const std::string boxes = read_text(root / "work" / "boxes.txt");
        EXPECT_EQ(count(boxes, "box "), 1u) << boxes << out;
        EXPECT_NE(boxes.find(c.box), std::string::npos) << boxes;
        EXPECT_NE(boxes.find("\n" + c.disc.string() + "\n--\n"), std::string::npos) << "names the image\n" << boxes;
        EXPECT_EQ(count(out, title + ": "), 1u) << out;
        EXPECT_EQ(out.find("no local EXE, no disc boot EXE"), std::string::npos) << out;
        EXPECT_EQ(out.find("Game Stopped"), std::string::npos) << out;
        if (c.runs) {
            EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos)
                << out;
            EXPECT_GT(calls, 1000) << out;
        } else {
            EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
            EXPECT_LE(calls, 0) << "no native game call\n" << out;
        }
        fs::remove(program / "game.exe");
    }
}

TEST_F(UnreadableDisc, TheBinAloneRunsTheGameWithNoSectorCalledDamaged) {
    // The stand-in's BIN with no cue sheet beside it: its two audio tracks,
    // which the drive reads ahead into past the data, have no table.
    start(bin_alone("alone", SIZE_MAX));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (child->running() && native() < 1000 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long calls = native();
    const std::string out = stop();
    EXPECT_GT(calls, 1000) << out;
    EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
    EXPECT_EQ(out.find("could not be read"), std::string::npos) << out;
}

TEST_F(UnreadableDisc, ALocalExecutableLongerThanItsTextArmsThatTextAlone) {
    // The stand-in's executable with bytes past its header's text size as
    // game.exe beside the program: the text is the header's size of bytes.
    Bytes padded = read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE");
    padded.resize(padded.size() + 0x1800, 0xA5);
    write_bytes(program / "game.exe", padded);
    start(kStandin / "zendrel-standin.cue");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (child->running() && native() < 1000 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long calls = native();
    const std::string out = stop();
    EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, local EXE)"), std::string::npos) << out;
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_GT(calls, 1000) << out;
}

}  // namespace
