// The boxes a player is shown (found by their titles) with their lines on
// stderr: the program as a process under an X server of the test's own.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/file_chooser.h"
#include "tests/common/read_only_folder.h"
#include "true_window.h"

namespace {

using namespace true_test;

// A package switched on in the selections file under an id that is not
// installed (a typo) is named in the start's "Mods" box and once on stderr.
TEST_F(TrueWindow, ASelectedModThatIsNotInstalledShowsInTheModsBox) {
    const fs::path mods = staged.parent_path() / "mods";
    fs::create_directories(mods / "installed");
    std::ofstream(mods / "state.toml") << "format_version = 2\n[[package]]\nid = \"wdiescreen\"\nenabled = true\n";
    start();
    EXPECT_TRUE(shows("Mods", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    EXPECT_EQ(count(out, "quillomar: mod selection kept but inactive: wdiescreen is switched on in " +
                             (mods / "state.toml").string() + " but is not installed (no folder " +
                             (mods / "installed" / "wdiescreen").string() + "), so it is not played\n"),
              1u)
        << out;
    EXPECT_EQ(out.find("mod catalog"), std::string::npos) << out;
}

// Three entries of settings.toml that do not apply as written: the box shows,
// and their lines come in the file's order.
TEST_F(TrueWindow, TheSettingsBoxOfThreeEntriesKeepsTheFileOrder) {
    std::ofstream(staged.parent_path() / "settings.toml")
        << "[video]\nrenderer = \"software\"\nscanlnies = true\ncrt_filter = \"tv\"\n\n[audio]\nfrequency = 22050\n";
    start();
    EXPECT_TRUE(shows("Settings skipped", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    const size_t a = out.find("quillomar: settings.toml line 3: [video] scanlnies is not a setting"),
                 b = out.find("quillomar: settings.toml line 4: [video] crt_filter = \"tv\" skipped"),
                 c = out.find("quillomar: settings.toml line 7: [audio] frequency = 22050 skipped");
    ASSERT_NE(a, std::string::npos) << out;
    ASSERT_NE(b, std::string::npos) << out;
    ASSERT_NE(c, std::string::npos) << out;
    EXPECT_LT(a, b) << out;
    EXPECT_LT(b, c) << out;
}

// A card file the start-up does not take: the box says the card was not
// loaded (nothing was to be saved yet), and stderr has the card's line once.
TEST_F(TrueWindow, ACardRefusedAtTheStartIsNotLoaded) {
    fs::create_directories(folder / "cards");
    std::ofstream(folder / "cards" / "card1.mcd") << std::string(100, 'x');
    start();
    EXPECT_TRUE(shows("Memory Card Not Loaded", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    EXPECT_EQ(count(out, "is shorter than 131072 bytes"), 1u) << out;
    EXPECT_EQ(out.find("Memory Card Not Saved"), std::string::npos) << out;
}

// "display" with the software renderer in a window larger than 640x480:
// the display is measured when the window opens, within the software
// renderer's largest scale, and the scale named is the one that runs.
TEST_F(TrueWindow, TheSoftwareRendererMeasuresTheDisplay) {
    std::ofstream(staged.parent_path() / "settings.toml") << "[video]\ninternal_resolution = \"display\"\n";
    start({{"PS1_ZENDREL_WINDOW_WIDTH", "720"}, {"PS1_ZENDREL_WINDOW_HEIGHT", "540"}});
    EXPECT_TRUE(program.wait_for_output("ZENDREL_DISPLAY ", 30)) << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    const std::string mark = "quillomar: internal resolution Match display: ";
    const size_t at = out.find(mark);
    ASSERT_NE(at, std::string::npos) << out;
    int px = 0, scale = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at + mark.size(), "%d px -> %dx requested", &px, &scale), 2) << out;
    EXPECT_GT(px, 480) << out;
    EXPECT_GT(scale, 1) << out;
    EXPECT_EQ(scale, std::min(4, (px + 239) / 240)) << out;
    EXPECT_EQ(count(out, "ZENDREL_DISPLAY renderer=0 requested_scale=" + std::to_string(scale) + "\n"), 1u) << out;
}

// An OpenGL context the driver refuses (no 3.3 core profile), "display" in
// the settings and bloom in the game's description, on a screen taller than
// 480 lines: the software renderer runs at the display's scale, one line
// says so, and the bloom is named once as not drawn (a box and its line),
// never as on.
TEST_F(TrueWindow, ARefusedOpenGlContextNamesTheSoftwareScaleAndTheBloomNotDrawn) {
    std::ofstream(staged.parent_path() / "settings.toml") << "[video]\ninternal_resolution = \"display\"\n";
    std::ofstream(folder / "game.toml") << told_test::demo_game_toml("") << "\n[video]\nbloom = 0.5\n";
    start({{"MESA_GL_VERSION_OVERRIDE", "2.1"}}, "opengl");
    EXPECT_TRUE(shows("Post Effects Not Drawn", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    const std::string mark = "quillomar: the software renderer runs at ";
    const size_t at = out.find(mark);
    ASSERT_NE(at, std::string::npos) << out;
    int scale = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at + mark.size(), "%dx, as OpenGL could not start", &scale), 1) << out;
    EXPECT_EQ(scale, 3) << "a 600-line screen on 240 lines: " << out;
    EXPECT_EQ(count(out, mark), 1u) << out;
    EXPECT_EQ(count(out, "Post Effects Not Drawn: The post effect bloom is not drawn: the software renderer runs, as "
                         "OpenGL could not start"),
              1u)
        << out;
    EXPECT_EQ(out.find("bloom on"), std::string::npos) << out;
}

// Frame blending, scanlines and bloom asked for, where the software renderer
// runs (OpenGL's context refused, or the command line's choice over the
// settings' OpenGL): one notice names all three, after the line saying what
// runs, with the refused context's own reason; no line says any of them is
// enabled or on. The same with every drawing option only the OpenGL renderer
// honours, dynamic resolution and frame generation; and with those two alone
// in a hidden window (no box waits), where the first frame's render thread
// line does not tell frame generation a second time.
TEST_F(TrueWindow, EffectsTheSoftwareRendererDoesNotDrawAreNamedInOneNotice) {
    struct Case {
        const char* name;
        host_test::Environment env;
        const char* renderer;
        std::string settings;  // [video] of settings.toml, beside renderer = "opengl"
        std::string video;     // [video] of game.toml
        const char* notice;
        const char* way_out;  // after a refused context's reason
        bool hidden = false;  // run on to the first frame
    };
    const std::string blending = "scanlines = true\nframe_interpolation = true\n";
    const std::string options = blending +
                                "dynamic_resolution = true\nframe_generation = true\nrender_thread = true\n"
                                "texture_filtering = \"xbr\"\nfmv_filter = \"bicubic\"\n";
    const std::string drawing =
        "bloom = 0.5\ntexture_lod = \"mipmap\"\nanisotropic_filtering = 8\nfmv_chroma_smoothing = true\n"
        "pgxp_depth_buffer = true\npgxp_color_correction = true\npgxp_seam = \"wide\"\ndithering = \"fine\"\n";
    const Case cases[] = {
        {"a refused OpenGL context", {{"MESA_GL_VERSION_OVERRIDE", "2.1"}}, "opengl", blending, "bloom = 0.5\n",
         "Post Effects Not Drawn: Frame blending, scanlines and the post effect bloom are not drawn: the software "
         "renderer runs, as OpenGL could not start (",
         "); these effects are drawn by the OpenGL renderer only."},
        {"--renderer software over the settings' OpenGL", {}, "software", blending, "bloom = 0.5\n",
         "Post Effects Not Drawn: Frame blending, scanlines and the post effect bloom are not drawn: the software "
         "renderer runs; these effects are drawn by the OpenGL renderer ([video] renderer = \"opengl\").\n",
         nullptr},
        {"a refused OpenGL context, every option asked for", {{"MESA_GL_VERSION_OVERRIDE", "2.1"}}, "opengl", options,
         drawing,
         "Post Effects Not Drawn: Frame blending, scanlines, texture LOD (mipmaps), anisotropic filtering 8x, the xBR "
         "texture filter, the bicubic FMV filter, FMV chroma smoothing, the precise depth buffer, perspective-correct "
         "colour, wide seam filling, fine dithering and the post effect bloom are not drawn and dynamic resolution "
         "and frame generation do not run: the software renderer runs, as OpenGL could not start (",
         "); these need the OpenGL renderer only."},
        {"--renderer software, dynamic resolution and frame generation alone", {}, "software",
         "dynamic_resolution = true\nframe_generation = true\nrender_thread = true\n", "",
         "Post Effects Not Drawn: Dynamic resolution and frame generation do not run: the software renderer runs; "
         "they run with the OpenGL renderer ([video] renderer = \"opengl\").\n",
         nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.stop();
        const size_t before = program.output_now().size();  // the child's output runs on from case to case
        std::ofstream(staged.parent_path() / "settings.toml") << "[video]\nrenderer = \"opengl\"\n" << c.settings;
        std::ofstream(folder / "game.toml") << told_test::demo_game_toml("") << "\n[video]\n" << c.video;
        if (c.hidden) {
            // The first frame tries the render thread: frame generation is
            // not told again there.
            start(c.env, c.renderer, {"--hidden-window"});
            EXPECT_TRUE(program.wait_for_output("quillomar: render thread requested but not started", 30))
                << "stuck: awaited the first frame's render thread line\n"
                << program.output_now().substr(before);
        } else {
            start(c.env, c.renderer);
            EXPECT_TRUE(shows("Post Effects Not Drawn", 30)) << report << "\nprogram output:\n" << program.output_now();
        }
        program.stop(2000);
        const std::string out = program.output_now().substr(before);
        EXPECT_EQ(count(out, "Post Effects Not Drawn"), 1u) << out;
        EXPECT_LE(count(out, "not drawn"), 1u) << out;
        const size_t notice = out.find(c.notice);
        ASSERT_NE(notice, std::string::npos) << out;
        const size_t runs = out.find("quillomar: the software renderer runs at ");
        ASSERT_NE(runs, std::string::npos) << out;
        EXPECT_LT(runs, notice) << out;
        for (const char* enabled : {"frame blending enabled", "blending disabled", "bloom on", "Smooth motion",
                                    "dynamic resolution on", "dynamic resolution inert", "dynamic resolution off"})
            EXPECT_EQ(out.find(enabled), std::string::npos) << enabled << "\n" << out;
        if (c.hidden) {
            EXPECT_EQ(count(out, "frame generation"), 1u) << out;
        }
        if (std::string(c.renderer) != "opengl") continue;
        // The reason is the failed step's own: the context's creation here.
        const std::string created = "quillomar: GL context creation failed (";
        const size_t at = out.find(created);
        ASSERT_NE(at, std::string::npos) << out;
        const std::string reason = out.substr(at + created.size(), out.find(")\n", at) - at - created.size());
        EXPECT_FALSE(reason.empty()) << out;
        EXPECT_EQ(count(out, std::string(c.notice) + reason + c.way_out), 1u) << out;
    }
}

// A texture pack in a folder the player cannot write, with replacements and
// dumps on: the pack is read (its replacement counted), and one box names
// the dumps folder that cannot be made; a pack that is refused whole (its
// root a file) is told in one box too.
TEST_F(TrueWindow, APackInAReadOnlyFolderIsReadAndWhatItCannotDoIsTold) {
    const fs::path pack = folder / "pack";
    std::ofstream(folder / "not-a-folder") << "x";
    fs::create_directories(pack / "replacements");
    std::ofstream(pack / "replacements" / "texupload-C16-1A2B3C4D5E6F7A8B-4x4-0-0-4x4.png") << "x";
    test_folders::ReadOnlyFolder read_only(pack);
    if (!read_only.takes_no_file()) GTEST_SKIP() << "this file system lets a read-only folder take files";
    struct Case {
        const char* name;
        fs::path root;
        const char* title;
        std::string line;
    };
    const Case cases[] = {
        {"a read-only pack folder", pack, "Texture Dumps Not Written",
         "Texture Dumps Not Written: Texture dumps are not written: the folder " + (pack / "dumps").string() +
             " cannot be made ("},
        {"a root that is a file", folder / "not-a-folder", "Texture Pack Not Loaded",
         "ZENDREL_TEXTURES failed: texture pack root is not a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.stop();
        const size_t before = program.output_now().size();
        start({{"PS1_ZENDREL_HD_TEXTURE_ROOT", c.root.string()},
               {"PS1_ZENDREL_HD_REPLACEMENTS", "1"},
               {"PS1_ZENDREL_HD_DUMP", "1"}});
        EXPECT_TRUE(shows(c.title, 30)) << report << "\nprogram output:\n" << program.output_now();
        program.stop(2000);
        const std::string out = program.output_now().substr(before);
        EXPECT_EQ(count(out, c.line), 1u) << out;
        EXPECT_EQ(count(out, "Texture Dumps Not Written") + count(out, "ZENDREL_TEXTURES failed"), 1u) << out;
        if (c.root == pack) {
            EXPECT_EQ(count(out, "replacements=1 dump=0 replacement_count=1\n"), 1u) << out;
        }
        EXPECT_FALSE(fs::exists(pack / "dumps"));
    }
}

// settings.toml asks for Vulkan, which this program does not have, while the
// command line names the software renderer: the settings box and its line
// name the command line's renderer, not OpenGL.
TEST_F(TrueWindow, AVulkanSettingUnderTheCommandLinesRendererNamesThatRenderer) {
    std::ofstream(staged.parent_path() / "settings.toml") << "[video]\nrenderer = \"vulkan\"\n";
    start();
    EXPECT_TRUE(shows("Settings skipped", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    EXPECT_EQ(count(out, "quillomar: settings.toml line 2: [video] renderer = \"vulkan\": this program has no Vulkan "
                         "renderer; the command line's --renderer software is used instead\n"),
              1u)
        << out;
    EXPECT_EQ(out.find("OpenGL is used"), std::string::npos) << out;
}

// A dialog program that ends with 1 was cancelled only on a display that
// opens; on a display that does not, it could not open (the one it names is
// left from a session that is gone).
TEST_F(TrueWindow, AChooserEndingWithOneIsACancelOnlyOnAnOpenDisplay) {
    if (fs::exists("/tmp/.X11-unix/X999")) GTEST_SKIP() << "a display :999 runs on this machine";
    const fs::path chooser = folder / "chooser.sh";
    std::ofstream(chooser) << "#!/bin/sh\nexit 1\n";
    ::chmod(chooser.c_str(), 0755);
    platform_file_chooser_set_program(chooser.string());
    const char* had = std::getenv("DISPLAY");
    const std::string saved = had ? had : "";
    struct Case {
        std::string display;
        PlatformFileChoice expected;
    };
    for (const Case& c : {Case{x.display(), PlatformFileChoice::cancelled}, Case{":999", PlatformFileChoice::no_display}}) {
        SCOPED_TRACE(c.display);
        setenv("DISPLAY", c.display.c_str(), 1);
        std::string path;
        EXPECT_EQ(platform_choose_file("t", {}, &path), c.expected);
    }
    if (had) setenv("DISPLAY", saved.c_str(), 1);
    else unsetenv("DISPLAY");
    platform_file_chooser_set_program("/usr/bin/zenity");
}

}  // namespace
