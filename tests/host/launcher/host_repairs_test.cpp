// Start-up faults a user would not be told of: a settings entry that is no
// regular file, settings and switches skipped for their value, and the boxes
// of a windowed run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "host/launcher/launcher.h"
#include "host/menus/frontend_settings.h"
#include "host/services/host_services.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

struct Captured {
    bool ok = false;
    std::string out, err;
};

template <class F>
Captured capture(F f) {
    Captured c;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    c.ok = f();
    std::fflush(stdout);
    c.out = testing::internal::GetCapturedStdout();
    c.err = testing::internal::GetCapturedStderr();
    return c;
}

std::string g_boxes;
bool record_box(uint32_t flags, const char* title, const char* message) {
    g_boxes += std::to_string(flags) + " [" + title + "] " + message + "\n--\n";
    return true;
}

class HostRepairs : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        v.exe_dir = folder;
        v.writable_dir = folder;
        argv_storage = {(char*)"zendrel", nullptr};
        g_boxes.clear();
        launcher_set_services({record_box, nullptr});
    }
    void TearDown() override {
        g_hidden_window = false;
        g_headless = false;
        launcher_reset_services();
    }
    Captured phase4() { return capture([&] { return startup_user_settings(v, argv_storage.data()); }); }
    fs::path folder;
    StartupValues v;
    std::vector<char*> argv_storage;
};

TEST_F(HostRepairs, ASettingsEntryThatIsNoRegularFileIsReportedAndLeftWhereItIs) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        const char* why;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is not a regular file"},
        {"folder", [](const fs::path& f) { write_text(f / "inside.txt", "x"); }, "is not a regular file"},
        {"too large",
         [](const fs::path& f) { write_text(f, "[video]\n# " + std::string(4u << 20, 'x') + "\n"); },
         "is too large"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path file = folder / "settings.toml";
        std::error_code ec;
        fs::remove_all(file, ec);
        fs::remove_all(folder / "settings.toml.bad", ec);
        g_boxes.clear();
        k.make(file);
        const fs::file_type type = fs::symlink_status(file).type();
        const Captured c = phase4();
        EXPECT_TRUE(c.ok);
        EXPECT_NE(c.err.find(std::string("Settings file ignored: settings.toml ") + k.why), std::string::npos) << c.err;
        EXPECT_NE(c.err.find("It was left where it is:\n" + file.string()), std::string::npos) << c.err;
        EXPECT_EQ(c.err.find("syntax error"), std::string::npos) << c.err;
        EXPECT_EQ(fs::symlink_status(file).type(), type) << "the entry stays as it was";
        EXPECT_FALSE(fs::exists(folder / "settings.toml.bad")) << "nothing is moved aside";
        EXPECT_NE(g_boxes.find("32 [Settings file ignored] settings.toml "), std::string::npos) << g_boxes;
    }
    fs::remove_all(folder / "settings.toml");  // the large one
}

TEST_F(HostRepairs, SettingsSkippedForTheirValueAreNamedOnce) {
    write_text(folder / "settings.toml",
               "[video]\ninternal_resolution = \"2x\"\nwindow_width = \"wide\"\nrenderer = \"metal\"\n"
               "antialiasing = 1\nsupersampling = 2\n[audio]\nfrequency = 12345\n");
    const int renderer = g_video_renderer;
    const Captured c = phase4();
    EXPECT_TRUE(c.ok);
    for (const char* key : {"[video] internal_resolution = \"2x\"", "[video] window_width = \"wide\"",
                            "[video] renderer = \"metal\"", "[video] antialiasing = 1", "[audio] frequency = 12345"}) {
        const std::string line = std::string("quillomar: settings.toml ") + key +
                                 " skipped (not a value this setting takes); the value from game.toml or the "
                                 "built-in default is used instead\n";
        EXPECT_EQ(count(c.err, line), 1u) << key << "\n" << c.err;
    }
    EXPECT_EQ(c.err.find("supersampling"), std::string::npos) << "a good value is not named: " << c.err;
    EXPECT_EQ(g_video_scale, 2) << "the good value still applies";
    EXPECT_EQ(g_video_renderer, renderer) << "the skipped renderer changed nothing";
}

TEST_F(HostRepairs, SwitchesSkippedForTheirValueOrUnknownAreNamedOnce) {
    std::vector<std::string> args = {"zendrel", "--renderer", "metal", "--frobnicate", "--frobnicate", "--disc"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const int before = v.renderer_arg;
    const Captured c = capture([&] {
        read_command_line((int)argv.size(), argv.data(), v);
        return true;
    });
    EXPECT_EQ(v.renderer_arg, before);
    EXPECT_EQ(count(c.err, "quillomar: --renderer metal ignored (not software, opengl or vulkan); the renderer from "
                           "settings.toml or game.toml is used instead\n"),
              1u)
        << c.err;
    EXPECT_EQ(count(c.err, "quillomar: --frobnicate is not a switch of this program (or lacks its value); ignored\n"),
              1u)
        << c.err;
    EXPECT_EQ(count(c.err, "quillomar: --disc is not a switch of this program (or lacks its value); ignored\n"), 1u)
        << c.err;
}

}  // namespace

namespace {

// The software renderer with a texture pack: the run says once that
// replacements need the OpenGL renderer.
TEST(HostRepairsRun, TextureReplacementsWithTheSoftwareRendererAreNamedOnce) {
    const fs::path folder = work_folder();
    write_text(folder / ".gitignore", "");
    const fs::path rom = folder / "roms" / "test.rom";
    write_bytes(rom, image_with_crc(0x80000, 0x0BADF00Du, 9));
    const std::string cnf = "BOOT = cdrom:\\SLUS_000.01;1\r\n";
    const fs::path iso = make_iso(folder, "disc", {{"SYSTEM.CNF", Bytes(cnf.begin(), cnf.end())},
                                                  {"SLUS_000.01", psx_exe(game_text())}});
    fs::create_directories(folder / "pack");
    const RunResult r = run_probe(folder, {"--bios", rom.string(), "--disc", iso.string()},
                                  {{"ZTEST_ROM", rom.string()},
                                   {"PS1_ZENDREL_HD_TEXTURE_ROOT", (folder / "pack").string()},
                                   {"PS1_ZENDREL_HD_REPLACEMENTS", "1"}});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("quillomar: texture pack '" + (folder / "pack").string() + "'"), std::string::npos)
        << r.output;
    EXPECT_EQ(count(r.output, "quillomar: texture replacements need the OpenGL renderer; the software renderer draws "
                              "the original textures\n"),
              1u)
        << r.output;
}

}  // namespace

namespace {

// Every box of the display settings chain ends with a Back or Cancel button,
// and that button (and only it) is the escape key's default, so Escape
// leaves each box.
struct ShownBox {
    std::string title;
    std::vector<std::string> buttons;
};
std::vector<ShownBox> g_shown;
std::vector<int> g_answers;
int scripted_dialog(const char* title, const char*, const char* const* buttons, int count) {
    ShownBox b{title, {}};
    for (int i = 0; i < count; ++i) b.buttons.push_back(buttons[i]);
    g_shown.push_back(b);
    if (g_answers.empty()) return -1;
    const int a = g_answers.front();
    g_answers.erase(g_answers.begin());
    return a;
}

TEST(HostRepairsDialogs, EveryBoxLeavesWithEscape) {
    g_shown.clear();
    // Each entry of the main box, its box closed; the picture-quality entries
    // each; then Back.
    g_answers = {0, -1, 1, -1, 2, -1, 3, -1, 4, 0, -1, 4, 1, -1, 4, 2, -1, 4, 3, -1, 4, 4, -1, 4, 5, 5};
    const ZendrelDialogService saved = g_zendrel_dialog_service;
    g_zendrel_dialog_service = scripted_dialog;
    zendrel_display_menu();
    g_zendrel_dialog_service = saved;
    EXPECT_TRUE(g_answers.empty()) << "the chain ran as scripted";
    ASSERT_GE(g_shown.size(), 20u);
    for (const ShownBox& b : g_shown) {
        SCOPED_TRACE(b.title);
        ASSERT_FALSE(b.buttons.empty());
        EXPECT_TRUE(b.buttons.back() == "Back" || b.buttons.back() == "Cancel") << b.buttons.back();
        for (size_t i = 0; i < b.buttons.size(); ++i)
            EXPECT_EQ(zendrel_dialog_button_flags(b.buttons[i].c_str()), i + 1 == b.buttons.size() ? 0x2u : 0u)
                << b.buttons[i];
    }
}

}  // namespace
