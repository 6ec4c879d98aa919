// The whole start-up road in a child process with a test BIOS backend whose
// ROM carries a guest program that goes to address 0: by a jump, or by the
// return of a program entered with a return address of 0. Either is a guest
// stop: the crash report, one "Game Stopped" box through the launcher's
// services in a windowed run, none in a headless one, exit code 1.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/launcher/launcher.h"
#include "rom_program.h"
#include "startup_test_util.h"

using namespace startup_test;

namespace {

TEST(GuestStopRoad, AGuestThatGoesToAddressZeroEndsAsAFailure) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path folder = work_folder("GuestStopRoad");
    const fs::path iso = make_iso(folder, "ZENDREL_ROAD");
    struct Case {
        const char* name;
        const char* program;
        bool return_to_zero, headless;
        const char* reason;  // what the FATAL line says
    };
    const Case cases[] = {
        {"a jump to address 0", GUEST_PROGRAM_GUEST_STOP_JUMP_GUEST_EXE, false, false,
         "guest went to address 0 (ra=0x8010"},
        {"a return to address 0", GUEST_PROGRAM_GUEST_STOP_RETURN_GUEST_EXE, true, false,
         "guest went to address 0 (ra=0x00000000"},
        {"a return to address 0, headless", GUEST_PROGRAM_GUEST_STOP_RETURN_GUEST_EXE, true, true,
         "guest went to address 0 (ra=0x00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(folder / "boxes.txt", ec);
        const fs::path rom = write_rom_with_program(folder, c.program);
        std::vector<std::string> args = {"--renderer", "software", "--bios", rom.string(), "--disc", iso.string(),
                                         "--memcard-dir", (folder / "cards").string()};
        if (c.headless) args.push_back("--headless");
        EXPECT_EXIT(
            {
                launcher_set_services({record_box, nullptr});
                rom_program_return_to_zero(c.return_to_zero);
                run_startup(folder, args, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
            },
            ::testing::ExitedWithCode(1), "");
        const std::string out = read_text(folder / "stdout.txt");
        const std::string err = read_text(folder / "stderr.txt");
        const std::string boxes = read_text(folder / "boxes.txt");
        EXPECT_EQ(out.find("quillomar runtime: execution completed"), std::string::npos) << out;
        const size_t fatal = err.find("FATAL: ");
        ASSERT_NE(fatal, std::string::npos) << err;
        const std::string reason = err.substr(fatal + 7, err.find('\n', fatal) - fatal - 7);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        const size_t line = err.find("quillomar: crash report ");
        ASSERT_NE(line, std::string::npos) << err;
        const std::string report = err.substr(line + 24, err.find('\n', line) - line - 24);
        EXPECT_TRUE(fs::exists(report)) << report;
        if (c.headless) {
            EXPECT_EQ(boxes, "") << "a headless run shows no box";
            continue;
        }
        EXPECT_EQ(count(boxes, "box "), 1u) << boxes;
        EXPECT_EQ(count(boxes, "box 32 [Game Stopped]\nThe game stopped: " + reason + "\n\n"), 1u) << boxes;
    }
}

}  // namespace
