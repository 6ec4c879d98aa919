// The program as a process, alone in a folder of the test, without an X
// server: what it says when there is no display, when the selected mods are
// refused, and when a card file is refused in a headless run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/common/child_program.h"
#include "host/told/staged_program.h"
#include "no_display.h"
#include "tests/common/process_folder.h"

using host_test::Child;
using namespace told_test;
using true_test::NoDisplay;

namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class TrueProcess : public TestFolderTest {
protected:
    void SetUp() override {
        make_folder();
        program = stage_program(folder);
    }
    // Runs the staged program to its end: its exit code.
    int run(const std::vector<std::string>& args, const host_test::Environment& env, std::string* out) {
        Child child;
        std::string error;
        EXPECT_TRUE(child.start(program.string(), args, folder, env, &error)) << error;
        const int code = child.wait();
        *out = child.output_now();
        return code;
    }
    // Runs the staged program headless with `args` after --headless until
    // `text` is printed (or 60 s), ends it: the whole output.
    std::string run_headless_until(std::vector<std::string> args, const std::string& text) {
        args.insert(args.begin(), "--headless");
        Child child;
        std::string error;
        EXPECT_TRUE(child.start(program.string(), args, folder, {{"SDL_AUDIODRIVER", "dummy"}}, &error)) << error;
        EXPECT_TRUE(child.wait_for_output(text, 60)) << child.output_now();
        child.stop(2000);
        return child.output_now();
    }
    // The demo's description in the test's folder, with the cards there.
    std::vector<std::string> demo_args() {
        std::ofstream(folder / "game.toml") << demo_game_toml("");
        return {"--game", (folder / "game.toml").string(), "--memcard-dir", (folder / "cards").string()};
    }
    fs::path program;
};

// The program's own game description beside it, no --disc and no display:
// the first thing told is the missing display, and no box or file chooser is
// started (each would fail for want of the display).
TEST_F(TrueProcess, NoDisplayIsToldFirstAndNoChooserStarts) {
    fs::copy_file(fs::path(ZENDREL_PROGRAM).parent_path() / "game.toml", program.parent_path() / "game.toml");
    std::string out;
    int code;
    {
        NoDisplay none;
        code = run({"--memcard-dir", (folder / "cards").string()}, {{"SDL_AUDIODRIVER", "dummy"}}, &out);
    }
    EXPECT_EQ(code, 1) << out;
    const std::string line =
        "quillomar: the window could not be opened: no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
    EXPECT_EQ(count(out, line), 1u) << out;
    // Nothing after the start-up's first lines came before it, nothing was
    // asked or shown after it.
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out.find("loaded game config"), std::string::npos) << out;
    for (const char* later : {"File Chooser", "file chooser", "No Disc", "cannot open display", "zenity",
                              "mods active"})
        EXPECT_EQ(out.find(later), std::string::npos) << later << "\n" << out;
}

// A video driver of the user's that draws nowhere and no display: the disc
// chooser cannot open, and says so (not that it is not installed).
TEST_F(TrueProcess, AChooserWithoutADisplaySaysSo) {
    if (!fs::exists("/usr/bin/zenity")) GTEST_SKIP() << "zenity is not installed (scripts/setup.sh installs it)";
    fs::copy_file(fs::path(ZENDREL_PROGRAM).parent_path() / "game.toml", program.parent_path() / "game.toml");
    // The run goes on without the disc and plays unseen, as the driver asks:
    // it is ended once the start-up is past the chooser.
    Child child;
    std::string error;
    bool started;
    {
        NoDisplay none;
        started = child.start(program.string(), {"--memcard-dir", (folder / "cards").string()}, folder,
                              {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "offscreen"}}, &error);
    }
    ASSERT_TRUE(started) << error;
    EXPECT_TRUE(child.wait_for_output("quillomar: mods active:", 60)) << child.output_now();
    child.stop(2000);
    const std::string out = child.output_now();
    EXPECT_EQ(count(out, "quillomar: the file chooser for 'Select "), 1u) << out;
    EXPECT_NE(out.find("' cannot open: no display was found (DISPLAY and WAYLAND_DISPLAY are not set); no file was "
                       "chosen.\n  Start the program with  --disc <path>  to name the file."),
              std::string::npos)
        << out;
    for (const char* wrong : {"not installed", "was found, so", "File Chooser Not Available", "cannot open display"})
        EXPECT_EQ(out.find(wrong), std::string::npos) << wrong << "\n" << out;
}

// A selected package that targets another game is refused and the run ends;
// the start names its mods all the same.
TEST_F(TrueProcess, RefusedSelectionsStillNameTheActiveMods) {
    const fs::path mods = program.parent_path() / "mods";
    fs::create_directories(mods / "installed" / "elsewhere" / "1.0.0");
    std::ofstream(mods / "state.toml") << "format_version = 2\n[[package]]\nid = \"elsewhere\"\nenabled = true\n";
    std::ofstream(mods / "installed" / "elsewhere" / "1.0.0" / "manifest.toml")
        << "format_version = 9\nid = \"elsewhere\"\nversion = \"1.0.0\"\nname = \"Elsewhere\"\n\n[[target]]\n"
           "game_id = \"NOT-THIS-GAME\"\n\n[[feature]]\nid = \"f\"\nname = \"F\"\ndefault_enabled = true\n";
    std::ofstream(folder / "game.toml") << demo_game_toml("");
    std::string out;
    const int code = run({"--headless", "--game", (folder / "game.toml").string(), "--memcard-dir",
                          (folder / "cards").string()},
                         {{"SDL_AUDIODRIVER", "dummy"}}, &out);
    EXPECT_EQ(code, 1) << out;
    EXPECT_EQ(count(out, "cannot launch with selected mods: package does not target this game/image: elsewhere"), 1u)
        << out;
    EXPECT_EQ(count(out, "quillomar: mods active: none"), 1u) << out;
}

// Headless, a card file refused at start-up is one line on stderr (the card's
// own, with no box title before a copy of it).
TEST_F(TrueProcess, ARefusedCardIsOneLineHeadless) {
    fs::create_directories(folder / "cards");
    std::ofstream(folder / "cards" / "card1.mcd") << std::string(100, 'x');
    const std::string out = run_headless_until(demo_args(), "TEST.EXE verdict");
    EXPECT_EQ(count(out, "is shorter than 131072 bytes"), 1u) << out;
    EXPECT_EQ(count(out, "quillomar: memory card 1 file " + (folder / "cards" / "card1.mcd").string() +
                             " is shorter than 131072 bytes; slot left empty, file not touched\n"),
              1u)
        << out;
    EXPECT_EQ(out.find("Memory Card Not"), std::string::npos) << out;
}

// The program's own game description beside it does not load: the line
// names it as the game description, not as a --game that was never given.
TEST_F(TrueProcess, ABrokenDescriptionBesideTheProgramIsNotCalledGame) {
    const fs::path game = program.parent_path() / "game.toml";
    std::ofstream(game) << "[game]\nname = \"x\"\nexe = 5\n";
    std::string out;
    const int code = run({"--headless"}, {{"SDL_AUDIODRIVER", "dummy"}}, &out);
    EXPECT_EQ(code, 1) << out;
    EXPECT_EQ(count(out, "quillomar: failed to load the game description " + game.string() + ": "), 1u) << out;
    EXPECT_EQ(out.find("--game"), std::string::npos) << out;
}

// A display variable left from a session that is gone: the display is tried
// before anything is asked or shown, and one line names it.
TEST_F(TrueProcess, ADisplayThatDoesNotOpenIsOneLineNamingIt) {
    if (fs::exists("/tmp/.X11-unix/X999")) GTEST_SKIP() << "a display :999 runs on this machine";
    fs::copy_file(fs::path(ZENDREL_PROGRAM).parent_path() / "game.toml", program.parent_path() / "game.toml");
    std::string out;
    int code;
    {
        NoDisplay none;
        code = run({"--memcard-dir", (folder / "cards").string()}, {{"DISPLAY", ":999"}, {"SDL_AUDIODRIVER", "dummy"}},
                   &out);
    }
    EXPECT_EQ(code, 1) << out;
    EXPECT_EQ(count(out, ":999"), 1u) << out;
    EXPECT_EQ(count(out, "quillomar: the window could not be opened: the display :999 could not be opened (set in "
                         "DISPLAY); the program ends."),
              1u)
        << out;
    for (const char* wrong : {"No Disc", "chooser", "zenity", "not set", "loaded game config"})
        EXPECT_EQ(out.find(wrong), std::string::npos) << wrong << "\n" << out;
}

// Headless runs of the program's own game description: with no disc one
// notice names --disc (no chooser is asked for); the renderer and post-effect
// lines name the renderer that runs.
TEST_F(TrueProcess, HeadlessLinesNameWhatRuns) {
    fs::copy_file(fs::path(ZENDREL_PROGRAM).parent_path() / "game.toml", program.parent_path() / "game.toml");
    std::ofstream(program.parent_path() / "zendrel-port.ini") << "bloom=0.25\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* settings;
        std::string renderer_line;
    };
    const Case cases[] = {
        {"command line", {"--renderer", "vulkan"}, "",
         "quillomar: this program has no Vulkan renderer; the software renderer runs (headless)."},
        {"settings", {}, "[video]\nrenderer = \"vulkan\"\n",
         "quillomar: settings.toml line 2: [video] renderer = \"vulkan\": this program has no Vulkan renderer; the "
         "software renderer runs (headless)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(program.parent_path() / "settings.toml") << c.settings;
        std::vector<std::string> args = {"--memcard-dir", (folder / "cards").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string out = run_headless_until(args, "quillomar runtime: executing from PC=");
        EXPECT_EQ(count(out, "No Disc: "), 1u) << out;
        EXPECT_EQ(count(out, "start the program with  --disc <image>"), 1u) << out;
        EXPECT_EQ(count(out, c.renderer_line), 1u) << out;
        EXPECT_EQ(count(out, "The post effect bloom is not drawn: the software renderer runs (headless); post "
                             "effects are drawn by the OpenGL renderer in a window"),
                  1u)
            << out;
        for (const char* wrong : {"cannot prompt", "pick the disc image", "OpenGL is used", "bloom on"})
            EXPECT_EQ(out.find(wrong), std::string::npos) << wrong << "\n" << out;
    }
}

// A selected package whose manifest is refused: the manifest is named, and
// the selection is named as ignored, not as a package that is missing.
TEST_F(TrueProcess, ASelectedPackageWithARefusedManifestIsNamedAsIgnored) {
    const fs::path mods = program.parent_path() / "mods";
    const fs::path manifest = mods / "installed" / "hello" / "1.0.0" / "manifest.toml";
    fs::create_directories(manifest.parent_path());
    std::ofstream(mods / "state.toml") << "format_version = 2\n[[package]]\nid = \"hello\"\nenabled = true\n";
    std::ofstream(manifest) << "format_version = 2\nid = \"hello\"\nversion = \n";
    const std::string out = run_headless_until(demo_args(), "quillomar: mods active:");
    EXPECT_EQ(count(out, "quillomar: mod manifest ignored: " + manifest.string()), 1u) << out;
    EXPECT_EQ(count(out, "quillomar: mod selection kept but inactive: hello is switched on in " +
                             (mods / "state.toml").string() +
                             " but its package was ignored (above), so it is not played\n"),
              1u)
        << out;
    for (const char* wrong : {"not installed", "no folder", "mod is missing"})
        EXPECT_EQ(out.find(wrong), std::string::npos) << wrong << "\n" << out;
}

}  // namespace
