// The README's key table and the F1 box: every key the table names is in
// the box the player opens with F1 (SDL's dummy video driver carries the key
// press; the box's text is recorded where SDL would show it).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/frame/host_frame.h"
#include "host/input/host_keys.h"
#include "host/menus/frontend_settings.h"

namespace {

std::string g_box_text;

int record_dialog(const char* title, const char* text, const char* const*, int) {
    if (std::string(title) == "Game settings") g_box_text = text;
    return -1;
}

std::string lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// The keys of the table's first column ("| key | action |" to the first line
// that is no row): cells split at ", " and " / ", "(held)" left out.
std::vector<std::string> readme_keys() {
    std::ifstream in(std::string(ZENDREL_SOURCE_DIR) + "/README.md");
    std::vector<std::string> keys;
    std::string line;
    bool table = false;
    while (std::getline(in, line)) {
        if (line == "| key | action |") {
            table = true;
            continue;
        }
        if (!table || line.rfind("|---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        std::string cell = line.substr(2, line.find(" |", 2) - 2);
        const size_t held = cell.find(" (held)");
        if (held != std::string::npos) cell.erase(held);
        for (size_t at; (at = cell.find(" / ")) != std::string::npos;) cell.replace(at, 3, ", ");
        std::stringstream parts(cell);
        for (std::string key; std::getline(parts, key, ',');) {
            key.erase(0, key.find_first_not_of(' '));
            keys.push_back(key);
        }
    }
    return keys;
}

TEST(KeyTable, EveryKeyOfTheReadmeTableIsInTheF1Box) {
    // The driver for this test alone: the other tests of the program open
    // windows on the X server.
    const char* had = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = had ? had : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const int init = SDL_Init(SDL_INIT_VIDEO);
    if (had) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(init, 0) << SDL_GetError();
    host_keymap_load(nullptr);
    g_zendrel_dialog_service = record_dialog;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F1;
    e.key.keysym.scancode = SDL_SCANCODE_F1;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    drain_host_events();
    g_zendrel_dialog_service = zendrel_dialog_sdl;
    SDL_Quit();

    const std::vector<std::string> keys = readme_keys();
    ASSERT_GE(keys.size(), 12u) << "the README's key table was not found";
    // Each line of the box begins with its keys, then ": ".
    std::vector<std::string> box_keys;
    std::stringstream lines(g_box_text);
    for (std::string l; std::getline(lines, l);) {
        const size_t colon = l.find(": ");
        if (colon == std::string::npos) continue;
        std::stringstream parts(l.substr(0, colon));
        for (std::string key; std::getline(parts, key, ',');) {
            key.erase(0, key.find_first_not_of(' '));
            box_keys.push_back(lower(key));
        }
    }
    ASSERT_FALSE(box_keys.empty()) << "no F1 box:\n" << g_box_text;
    for (const std::string& key : keys)
        EXPECT_NE(std::find(box_keys.begin(), box_keys.end(), lower(key)), box_keys.end())
            << key << " is in the README's key table but not in the F1 box:\n"
            << g_box_text;
}

}  // namespace
