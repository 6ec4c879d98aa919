// Start-up faults a user would not be told of: a settings entry that is no
// regular file, settings and switches skipped for their value, and the boxes
// of a windowed run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sys/stat.h>

#include "config/user/user_settings.h"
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
    // Loads a game description as `zendrel --game <game>` does, into game_values.
    Captured load_game(const fs::path& game) {
        game_args = {"zendrel", "--game", game.string()};
        game_argv.clear();
        for (std::string& a : game_args) game_argv.push_back(a.data());
        game_argv.push_back(nullptr);
        game_values = StartupValues{};
        game_values.exe_dir = folder;
        game_values.writable_dir = folder;
        read_command_line((int)game_args.size(), game_argv.data(), game_values);
        return capture([&] { return startup_game_config(game_values, game_argv.data()); });
    }
    fs::path folder;
    StartupValues v;
    std::vector<char*> argv_storage;
    std::vector<std::string> game_args;
    std::vector<char*> game_argv;
    StartupValues game_values;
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
    // Each named once with its line and the values its setting takes.
    struct Skipped {
        const char *key, *takes;
    };
    const Skipped skipped[] = {
        {"line 2: [video] internal_resolution = \"2x\"",
         "\"native\", \"720p\", \"1080p\", \"1440p\", \"4k\", \"5k\", \"8k\" or \"display\" or a line count from 2 to 8640"},
        {"line 3: [video] window_width = \"wide\"", "a whole number from 640 to 7680"},
        {"line 4: [video] renderer = \"metal\"", "\"software\" or \"opengl\""},
        {"line 5: [video] antialiasing = 1", "true or false"},
        {"line 8: [audio] frequency = 12345", "32000, 32040, 44100 or 48000"}};
    for (const Skipped& k : skipped) {
        const std::string line = std::string("quillomar: settings.toml ") + k.key +
                                 " skipped (not a value this setting takes; it takes " + k.takes +
                                 "); the value from game.toml or the built-in default is used instead\n";
        EXPECT_EQ(count(c.err, line), 1u) << k.key << "\n" << c.err;
    }
    EXPECT_EQ(count(g_boxes, "[Settings skipped]"), 1u) << "one box for all: " << g_boxes;
    EXPECT_EQ(c.err.find("supersampling"), std::string::npos) << "a good value is not named: " << c.err;
    EXPECT_EQ(g_video_scale, 2) << "the good value still applies";
    EXPECT_EQ(g_video_renderer, renderer) << "the skipped renderer changed nothing";
}

// A misspelt key or table of settings.toml is named once with its line; the
// keys the launcher writes are all known.
TEST_F(HostRepairs, UnknownSettingsAreNamedOnceWithTheirLine) {
    write_text(folder / "settings.toml",
               "[video]\nrendrer = \"opengl\"\nsupersampling = 2\n[vdeo]\nrenderer = \"opengl\"\n[audio]\nspu_hq = true\n");
    const Captured c = phase4();
    EXPECT_TRUE(c.ok);
    for (const char* entry : {"line 2: [video] rendrer", "line 4: [vdeo]"})
        EXPECT_EQ(count(c.err, std::string("quillomar: settings.toml ") + entry +
                                   " is not a setting of this program; it is ignored\n"),
                  1u)
            << entry << "\n" << c.err;
    EXPECT_EQ(count(c.err, "is not a setting"), 2u) << c.err;
    EXPECT_EQ(count(g_boxes, "[Settings skipped]"), 1u) << g_boxes;
    EXPECT_NE(g_boxes.find("line 2: [video] rendrer is not a setting"), std::string::npos) << g_boxes;
    EXPECT_EQ(g_video_scale, 2) << "the known settings still apply";

    QuillomarV4::UserSettings all;
    ASSERT_TRUE(QuillomarV4::save_user_settings(folder / "written.toml", all));
    const QuillomarV4::UserSettings back = QuillomarV4::load_user_settings(folder / "written.toml");
    EXPECT_TRUE(back.unknown.empty()) << back.unknown.front();
}

// A file that does not parse is told with its file and line, in the box too;
// a broken game.toml ends the start-up with a box naming the file, the line
// and the key.
TEST_F(HostRepairs, BrokenFilesAreToldWithTheirLine) {
    write_text(folder / "settings.toml", "[video]\nrenderer = \"opengl\"\nscanlines = \n");
    const Captured c = phase4();
    EXPECT_TRUE(c.ok);
    EXPECT_NE(c.err.find((folder / "settings.toml").string() + ", line 3: "), std::string::npos) << c.err;
    EXPECT_NE(g_boxes.find((folder / "settings.toml").string() + ", line 3: "), std::string::npos) << g_boxes;

    g_boxes.clear();
    const fs::path game = folder / "broken" / "game.toml";
    write_text(game, "[game]\nname = \"x\"\nexe = 5\n");
    const Captured g = load_game(game);
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(game_values.exit_code, 1);
    EXPECT_EQ(count(g_boxes, "[Game Description Not Loaded]"), 1u) << g_boxes;
    EXPECT_NE(g_boxes.find(game.string() + "\n"), std::string::npos) << g_boxes;
    EXPECT_NE(g_boxes.find("at line 3, column 7 (exe = 5): the actual type is integer\n"), std::string::npos)
        << "the line and the key: " << g_boxes;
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
    EXPECT_EQ(count(c.err, "quillomar: --renderer metal ignored (not software or opengl); the renderer from "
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
// leaves each box. Every box also fits what SDL can show: at most eight
// buttons (SDL refuses more) and a width that fits a 1280-pixel screen.
struct ShownBox {
    std::string title, text;
    std::vector<std::string> buttons;
};
std::vector<ShownBox> g_shown;
std::vector<int> g_answers;
int scripted_dialog(const char* title, const char* text, const char* const* buttons, int count) {
    ShownBox b{title, text ? text : "", {}};
    for (int i = 0; i < count; ++i) b.buttons.push_back(buttons[i]);
    g_shown.push_back(b);
    if (g_answers.empty()) return -1;
    const int a = g_answers.front();
    g_answers.erase(g_answers.begin());
    return a;
}

// Runs the display settings chain with the scripted answers.
void run_display_menu(std::vector<int> answers) {
    g_shown.clear();
    g_answers = std::move(answers);
    const ZendrelDialogService saved = g_zendrel_dialog_service;
    g_zendrel_dialog_service = scripted_dialog;
    zendrel_display_menu();
    g_zendrel_dialog_service = saved;
}

// Estimated width in pixels of a box as SDL lays it out: the buttons side by
// side in one row, each as wide as the widest label (SDL's X11 and Windows
// boxes both size them so) with 12 px of padding on either side, 12 px between
// the buttons and around the row; a text line with the same margins. A
// character counts 11 px, the average advance of a 12-point proportional
// font at 120 dpi (125 % scaling), which is wider than the boxes' fonts at
// 96 dpi.
int estimated_box_width(const ShownBox& b) {
    constexpr int kChar = 11, kPad = 12, kGap = 12;
    size_t widest = 0;
    for (const std::string& label : b.buttons) widest = std::max(widest, label.size());
    const int n = (int)b.buttons.size();
    const int row = n * ((int)widest * kChar + 2 * kPad) + (n + 1) * kGap;
    int text = 0;
    size_t from = 0;
    while (from <= b.text.size()) {
        size_t to = b.text.find('\n', from);
        if (to == std::string::npos) to = b.text.size();
        text = std::max(text, (int)(to - from) * kChar + 2 * kGap);
        from = to + 1;
    }
    return std::max(row, text);
}

TEST(HostRepairsDialogs, EveryBoxLeavesWithEscapeAndFitsTheScreen) {
    // Each entry of the main box, its box closed, and the second boxes of
    // Image fit and Refresh rate; the picture-quality entries each; then Back
    // from each level.
    run_display_menu({0, -1, 1, -1, 2, -1, 2, 2, -1, 3, 0, -1, 3, 0, 6, -1, 3, 1, 0, -1, 3, 1, 1, -1, 3, 1, 2,
                      -1, 3, 1, 3, 0, -1, 3, 1, 3, 1, -1, 3, 1, 3, 2, 3, 1, 4, 3, 2, 4});
    EXPECT_TRUE(g_answers.empty()) << "the chain ran as scripted";
    ASSERT_GE(g_shown.size(), 30u);
    std::set<std::string> titles;
    for (const ShownBox& b : g_shown) {
        SCOPED_TRACE(b.title);
        titles.insert(b.title);
        ASSERT_FALSE(b.buttons.empty());
        EXPECT_TRUE(b.buttons.back() == "Back" || b.buttons.back() == "Cancel") << b.buttons.back();
        for (size_t i = 0; i < b.buttons.size(); ++i)
            EXPECT_EQ(zendrel_dialog_button_flags(b.buttons[i].c_str()), i + 1 == b.buttons.size() ? 0x2u : 0u)
                << b.buttons[i];
        EXPECT_LE(b.buttons.size(), 8u);
        EXPECT_LE(estimated_box_width(b), 1280) << b.buttons.size() << " buttons, first " << b.buttons.front();
    }
    // Every box of the chain was seen.
    for (const char* t : {"Display settings", "Resolution preset", "Screen mode", "Image fit", "Refresh rate",
                          "Picture quality", "Antialiasing", "Texture filtering", "VSync", "Color style", "Bloom"})
        EXPECT_EQ(titles.count(t), 1u) << t;
}

// The Part's labels and order are kept over the two boxes, and each of the
// eight rates can be chosen.
TEST(HostRepairsDialogs, EveryRefreshRateIsReachable) {
    const fs::path folder = work_folder();
    struct Case {
        std::vector<int> path;  // the answers inside the refresh-rate boxes
        const char* rate;
    };
    const Case cases[] = {{{0}, "0"},   {{1}, "60"},  {{2}, "120"},    {{3}, "144"},
                          {{4}, "165"}, {{5}, "180"}, {{6, 0}, "200"}, {{6, 1}, "240"}};
    std::vector<std::string> labels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        fs::create_directories(folder / c.rate);
        zendrel_port.load(folder / c.rate / "zendrel-port.ini");
        std::vector<int> answers = {3, 0};  // More..., Refresh rate
        answers.insert(answers.end(), c.path.begin(), c.path.end());
        answers.insert(answers.end(), {0, 4});  // the saved notice's OK, Back
        run_display_menu(answers);
        EXPECT_TRUE(g_answers.empty());
        EXPECT_EQ(zendrel_port.get("refresh", ""), c.rate);
        EXPECT_EQ(zendrel_port.get("fullscreen", "unset"), std::string(c.rate) == "0" ? "unset" : "2");
        if (labels.empty())
            for (const ShownBox& b : g_shown)
                if (b.title == "Refresh rate")
                    for (const std::string& l : b.buttons)
                        if (l != "More..." && l != "Cancel") labels.push_back(l);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Desktop", "60 Hz", "120 Hz", "144 Hz", "165 Hz", "180 Hz"}));
    // The second box: the last two rates and Cancel, which stores nothing.
    run_display_menu({3, 0, 6, 2, 4});
    ASSERT_EQ(g_shown.size(), 5u);
    EXPECT_EQ(g_shown[3].buttons, (std::vector<std::string>{"200 Hz", "240 Hz", "Cancel"}));
    EXPECT_EQ(g_shown[2].text, g_shown[3].text);
    EXPECT_EQ(g_shown[4].title, "Display settings");
}

// The settings box of a file whose entries do not apply as written: each
// entry once, with its line, in the file's order (skipped values, unknown
// keys and a renderer this program does not have alike); the renderer's
// values offer none that would not take effect.
TEST_F(HostRepairs, TheSettingsBoxListsItsEntriesInFileOrder) {
    write_text(folder / "settings.toml",
               "[video]\nrenderer = \"vulkan\"\nscanlnies = true\ncrt_filter = \"tv\"\n[vdeo]\n[audio]\nfrequency = 1\n");
    const Captured c = phase4();
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(g_video_renderer, 1) << "OpenGL stands in";
    const std::vector<std::string> box_lines = {
        "line 2: [video] renderer = \"vulkan\": this program has no Vulkan renderer, so OpenGL is used.\n",
        "line 3: [video] scanlnies is not a setting of this program (ignored).\n",
        "line 4: [video] crt_filter = \"tv\" was skipped: it takes \"raw\", \"crt\", \"composite\" or \"trinitron\".\n",
        "line 5: [vdeo] is not a setting of this program (ignored).\n",
        "line 7: [audio] frequency = 1 was skipped: it takes 32000, 32040, 44100 or 48000.\n"};
    EXPECT_EQ(count(g_boxes, "[Settings skipped]"), 1u) << g_boxes;
    size_t at = 0;
    for (const std::string& line : box_lines) {
        const size_t found = g_boxes.find(line);
        ASSERT_NE(found, std::string::npos) << line << g_boxes;
        EXPECT_GE(found, at) << "out of the file's order: " << line << g_boxes;
        at = found;
    }
    // The same order on stderr, one line each.
    const std::vector<std::string> err_heads = {"line 2: [video] renderer", "line 3: [video] scanlnies",
                                                "line 4: [video] crt_filter", "line 5: [vdeo]", "line 7: [audio]"};
    at = 0;
    for (const std::string& head : err_heads) {
        const std::string line = "quillomar: settings.toml " + head;
        EXPECT_EQ(count(c.err, line), 1u) << head << "\n" << c.err;
        EXPECT_GE(c.err.find(line), at) << head << "\n" << c.err;
        at = c.err.find(line);
    }
    EXPECT_NE(c.err.find("this program has no Vulkan renderer; OpenGL is used instead\n"), std::string::npos) << c.err;
    for (const std::string& text : {c.out, c.err, g_boxes}) EXPECT_EQ(text.find("the launcher"), std::string::npos) << text;

    write_text(folder / "settings.toml", "[video]\nrenderer = \"metal\"\n");
    g_boxes.clear();
    const Captured m = phase4();
    EXPECT_NE(g_boxes.find("it takes \"software\" or \"opengl\"."), std::string::npos) << g_boxes;
    EXPECT_EQ(g_boxes.find("vulkan"), std::string::npos) << "a value that would not take effect: " << g_boxes;
}

// A settings file that does not parse: the box says what this program does
// (no launcher writes a fresh one).
TEST_F(HostRepairs, TheBrokenSettingsBoxSaysWhatThisProgramDoes) {
    write_text(folder / "settings.toml", "[video\n");
    const Captured c = phase4();
    EXPECT_TRUE(c.ok);
    EXPECT_NE(g_boxes.find("Fix the syntax error and rename the file back to settings.toml to use its settings "
                           "again."),
              std::string::npos)
        << g_boxes;
    for (const std::string& text : {c.err, g_boxes}) {
        EXPECT_EQ(text.find("the launcher"), std::string::npos) << text;
        EXPECT_EQ(text.find("will be written"), std::string::npos) << text;
    }
}

// A game description that does not load: the box gives the place in words
// (line and column, no caret drawn under the line).
TEST_F(HostRepairs, AGameDescriptionThatDoesNotLoadIsToldInWords) {
    struct Case {
        const char* name;
        std::string toml, where;
    };
    const Case cases[] = {
        {"a type error", "[game]\nname = \"x\"\nexe = 5\n", "at line 3, column 7 (exe = 5): the actual type is integer\n"},
        {"a syntax error", "[game]\nname = \"x\nexe = 5\n", "at line 2, column 8 (name = \"x): here\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_boxes.clear();
        const fs::path game = folder / "game.toml";
        write_text(game, k.toml);
        const Captured g = load_game(game);
        EXPECT_FALSE(g.ok);
        EXPECT_EQ(count(g_boxes, "[Game Description Not Loaded]"), 1u) << g_boxes;
        EXPECT_NE(g_boxes.find(k.where), std::string::npos) << g_boxes;
        EXPECT_EQ(g_boxes.find('^'), std::string::npos) << "no caret line: " << g_boxes;
        EXPECT_EQ(g_boxes.find(" | "), std::string::npos) << "no drawn line: " << g_boxes;
        EXPECT_EQ(g.err.rfind("quillomar: failed to load --game " + game.string() + ": ", 0), 0u) << g.err;
    }
}

}  // namespace
