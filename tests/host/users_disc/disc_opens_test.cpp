// One start of the program (the copied program folder, its start-up routine
// as main calls it) on a disc made in the test opens each file of the image
// once: the launcher's check mounts it, and the identity scan, the text guard
// and the drive read the same sectors through that one reader. The probe logs
// every open of a path naming the disc (open_log.cpp); the test waits until
// the game has started its CD reads through the drive, then stops it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "host/common/program_copy.h"
#include "host/launcher/launcher_test_util.h"

using namespace launcher_test;

namespace {

const fs::path kBuild = ZENDREL_BUILD_DIR;
const fs::path kStandin = ZENDREL_STANDIN_DIR;

Bytes read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), {});
}

class DiscOpens : public host_test::ProgramCopyTest {
protected:
    void SetUp() override { make_copy("zendrel_disc_opens_", kBuild, DISC_OPENS_PROBE); }

    // The opens of each path naming "counted" in one start on `disc`, once
    // the game has started reading it.
    std::map<std::string, int> opens_in_one_start(const fs::path& disc) {
        const fs::path log = root / "work" / "opens.txt";
        fs::remove(log);
        child = std::make_unique<host_test::Child>();
        std::string error;
        EXPECT_TRUE(child->start((program / "zendrel").string(), {"--headless", "--disc", disc.string()},
                                 root / "work",
                                 {{"HOME", (root / "work").string()},
                                  {"XDG_CONFIG_HOME", (root / "work" / ".config").string()},
                                  {"XDG_STATE_HOME", (root / "work" / ".state").string()},
                                  {"SDL_AUDIODRIVER", "dummy"},
                                  {"SDL_VIDEODRIVER", "dummy"},
                                  {"ZTEST_OPEN_MATCH", "counted"},
                                  {"ZTEST_OPEN_LOG", log.string()}},
                                 &error))
            << error;
        // The guard armed on the disc's program, and the game's own start-up
        // reading the disc through the drive.
        EXPECT_TRUE(wait_output("text image guard armed", 90)) << "stuck: awaited the guard\n" << child->output_now();
        EXPECT_TRUE(wait_output("tty: CD start", 90)) << "stuck: awaited the game's CD start\n" << child->output_now();
        const std::string out = stop();
        EXPECT_NE(out.find("disc MAIN.EXE"), std::string::npos) << out;
        std::map<std::string, int> opens;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) ++opens[fs::path(line).filename().string()];
        return opens;
    }
};

TEST_F(DiscOpens, OneStartOpensEachFileOfTheImageOnce) {
    // A cue sheet and its BIN; the ISO alone.
    fs::copy_file(kStandin / "zendrel-standin.bin", root / "discs" / "counted.bin");
    std::string cue = read_text(kStandin / "zendrel-standin.cue");
    cue.replace(cue.find("zendrel-standin.bin"), 19, "counted.bin");
    write_text(root / "discs" / "counted.cue", cue);
    fs::create_directories(root / "discs" / "iso");
    write_bytes(root / "discs" / "iso" / "counted.iso", read_bytes(kStandin / "zendrel-standin.iso"));

    const struct {
        fs::path disc;
        std::map<std::string, int> opens;
    } cases[] = {
        {root / "discs" / "counted.cue", {{"counted.cue", 1}, {"counted.bin", 1}}},
        {root / "discs" / "iso" / "counted.iso", {{"counted.iso", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disc.string());
        EXPECT_EQ(opens_in_one_start(c.disc), c.opens);
    }
}

}  // namespace
