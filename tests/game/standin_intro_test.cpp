// The console's own intro before the stand-in disc, asked for in each of the
// three ways a player can: the program, started as a process, plays the boot
// shell's intro whole (the shell returns only at the end of its closing
// sequence, after the disc check has finished) and then the BIOS boots the
// disc, whose executable arms the game's text, into the game's translated
// code up to its title screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/common/child_program.h"
#include "host/startup/startup_test_util.h"
#include "standin_program.h"

namespace {

namespace fs = std::filesystem;

using startup_test::read_text;
using startup_test::write_text;

// The stand-in's description with its [runtime] table replaced.
std::string description_with_runtime(const std::string& runtime) {
    std::string text = read_text(fs::path(ZENDREL_STANDIN_DIR) / "game.toml");
    const size_t at = text.find("[runtime]");
    if (at == std::string::npos) return std::string();
    text.erase(at);
    // The disc beside the stand-in's own description.
    const std::string disc_key = "disc = \"zendrel-standin.cue\"";
    const size_t d = text.find(disc_key);
    if (d != std::string::npos)
        text.replace(d, disc_key.size(),
                     "disc = \"" + (fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.cue").string() + "\"");
    return text + "[runtime]\n" + runtime;
}

// Where `what` begins in `out` after `from` (npos when it does not).
size_t after(const std::string& out, size_t from, const std::string& what) {
    return from == std::string::npos ? std::string::npos : out.find(what, from);
}

TEST(StandinIntro, EachWayToKeepTheIntroPlaysItWholeThenBootsTheDiscIntoTheGame) {
    const struct {
        const char* name;
        const char* settings;  // settings.toml beside the program ("" for none)
        const char* runtime;   // the description's [runtime] table (null: the stand-in's own)
        const char* keep_intro_env;
    } ways[] = {
        {"settings: bios_hle off, fast boot off", "[video]\nbios_hle = false\nfast_boot = false\n", nullptr, nullptr},
        {"description: fast boot off, keep the intro", "", "fast_boot = false\nbios_hle_keep_intro = true\n",
         nullptr},
        {"environment: keep the intro, settings: fast boot off", "[video]\nfast_boot = false\n", nullptr, "1"},
    };
    int n = 0;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const fs::path folder = startup_test::work_folder("standin_intro_" + std::to_string(n++));
        const fs::path program = game_test::program_in(folder, ZENDREL_PROGRAM);
        if (w.settings[0] != '\0') write_text(folder / "settings.toml", w.settings);
        fs::path description = fs::path(ZENDREL_STANDIN_DIR) / "game.toml";
        if (w.runtime) {
            description = folder / "game.toml";
            const std::string text = description_with_runtime(w.runtime);
            ASSERT_FALSE(text.empty()) << "the stand-in's description has no [runtime] table";
            write_text(description, text);
        }
        host_test::Environment env;
        if (w.keep_intro_env) env.push_back({"PSX_BIOS_HLE_KEEP_INTRO", w.keep_intro_env});
        host_test::Child child;
        std::string error;
        ASSERT_TRUE(child.start(program.string(),
                                {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", description.string(),
                                 "--disc", (fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.cue").string(),
                                 "--memcard-dir", (folder / "cards").string()},
                                folder, env, &error))
            << error;
        // The title screen: the game's CD library speaks once main's
        // initialisation runs (a stuck guard of a minute, not a clock).
        const bool title = child.wait_for_output("tty: lib CD library 1.0", 60);
        const std::string out = child.output_now();
        ASSERT_TRUE(title) << (child.running() ? "stuck: no title screen within a minute\n" : "the program ended\n")
                           << out;
        ASSERT_TRUE(child.running()) << out;
        EXPECT_TRUE(child.stop(10000)) << "the program did not end when asked";
        EXPECT_NE(out.find("bios_boot=LLE (real intro)"), std::string::npos) << out;
        // In order: the guard armed with the disc's executable, the intro,
        // its disc check's end, the shell's return into the BIOS (which only
        // its closing sequence's last frame makes), the executable booted,
        // the game's title.
        size_t at = out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)");
        for (const char* step : {"tty: Boot shell: intro started", "tty: Boot shell: disc check finished",
                                 "tty: Reading cdrom:\\SYSTEM.CNF;1", "tty: Booting cdrom:\\MAIN.EXE;1",
                                 "tty: Starting 80028c70", "tty: lib CD library 1.0"}) {
            at = after(out, at, step);
            EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << step << "\n" << out;
        }
        EXPECT_EQ(out.find("BREAK @ PC="), std::string::npos) << out;
        EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(folder / "diagnostics" / "psx_crash.txt"));
    }
}

}  // namespace
