// Every box text the program shows is laid out to fit a 1,280-pixel screen:
// the texts of the boxes' producers, made here with a folder path as long as
// a user's can be, pass the width rule of the settings dialogs' test as the
// launcher's own box service hands them to SDL (recorded there, below the
// service's fitting).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "devices/sio/memcard.h"
#include "host/launcher/launcher.h"
#include "host/menus/frontend_settings.h"
#include "host/savestate/savestate.h"
#include "host/services/host_services.h"
#include "host/startup/startup.h"
#include "tests/common/process_folder.h"

namespace fs = std::filesystem;

namespace {

// The width rule of the settings dialogs' test: 11 px a character and 12 px
// margins on either side, the widest line deciding.
int estimated_text_width(const std::string& text) {
    constexpr int kChar = 11, kGap = 12;
    int widest = 0;
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        widest = std::max(widest, (int)(to - from) * kChar + 2 * kGap);
        from = to + 1;
    }
    return widest;
}

// What each producer gave the box service, and what the service handed on
// to SDL's message box.
std::vector<std::string> g_texts, g_shown;
bool record_then_show(uint32_t flags, const char* title, const char* text) {
    g_texts.push_back(text);
    return sdl_message_box(flags, title, text);
}
bool record_shown(uint32_t, const char* title, const char* fitted) {
    (void)title;
    g_shown.push_back(fitted);
    return true;
}
// A card's notice goes to the box service as a windowed run's card notice does.
void record_card_notice(const char* text) { launcher_box(0x20, "Memory Card", text); }

TEST(ToldBoxes, EveryBoxTextFitsTheScreen) {
    // A folder path of about 200 characters.
    fs::path folder = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "ToldBoxes");
    while (folder.string().size() < 200) folder /= "a-long-folder-name";
    fs::create_directories(folder);
    g_texts.clear();
    g_shown.clear();
    g_headless = false;
    g_hidden_window = false;
    launcher_set_services({record_then_show, nullptr});
    launcher_set_box_show(record_shown);

    // Memory cards: both slots naming one file.
    memcard_set_notice(record_card_notice);
    memcard_init_slots(folder.c_str(), nullptr);
    memcard_rebind_path(1, (folder / "card1.mcd").c_str());
    memcard_rebind_path(0, "");
    memcard_rebind_path(1, "");
    memcard_set_notice(nullptr);
    // Savestates that could not be written or loaded.
    savestate_configure(folder.string(), 0, 0x80010000u, "openbios", 0);
    psx_frontend_on_savestate_notify(0, 0, 0);
    psx_frontend_on_savestate_notify(1, 11, 0);
    // settings.toml broken, then with a skipped and an unknown entry.
    std::vector<char*> argv = {(char*)"zendrel", nullptr};
    for (const char* text : {"[video\n", "[video]\nrenderer = \"metal\"\nrendrer = 1\n"}) {
        std::ofstream(folder / "settings.toml") << text;
        StartupValues v;
        v.exe_dir = v.writable_dir = folder;
        startup_user_settings(v, argv.data());
    }
    // A game.toml that does not load.
    std::ofstream(folder / "game.toml") << "[game]\nname = \"x\"\nexe = 5\n";
    std::vector<std::string> args = {"zendrel", "--game", (folder / "game.toml").string()};
    std::vector<char*> game_argv;
    for (std::string& a : args) game_argv.push_back(a.data());
    game_argv.push_back(nullptr);
    StartupValues g;
    g.exe_dir = g.writable_dir = folder;
    read_command_line((int)args.size(), game_argv.data(), g);
    startup_game_config(g, game_argv.data());
    launcher_reset_services();
    launcher_set_box_show(nullptr);

    ASSERT_EQ(g_texts.size(), 6u) << "every producer showed its box";
    ASSERT_EQ(g_shown.size(), g_texts.size()) << "each box reached SDL";
    for (size_t i = 0; i < g_texts.size(); ++i) {
        const std::string& text = g_texts[i];
        const std::string& fitted = g_shown[i];
        SCOPED_TRACE(text);
        EXPECT_GT(estimated_text_width(text), 1280) << "the case is one that needs breaking";
        EXPECT_LE(estimated_text_width(fitted), 1280) << fitted;
        // Only line breaks change: each space or separator is kept.
        std::string a = text, b = fitted;
        std::replace(a.begin(), a.end(), '\n', ' ');
        std::replace(b.begin(), b.end(), '\n', ' ');
        a.erase(std::remove(a.begin(), a.end(), ' '), a.end());
        b.erase(std::remove(b.begin(), b.end(), ' '), b.end());
        EXPECT_EQ(a, b);
    }
    std::error_code ec;
    fs::remove_all(test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "ToldBoxes"), ec);
}

}  // namespace
