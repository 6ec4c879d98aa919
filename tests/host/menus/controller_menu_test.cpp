// The controller settings chain with scripted answers and SDL2 virtual
// gamepads under SDL's dummy video driver, ending in the port INI on disk;
// the button capture runs on an injected clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "../input/input_test_support.h"
#include "host/menus/frontend_settings.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/input/input_config.h"
#include "host/startup/startup.h"
#include "menu_test_support.h"

namespace {

const char kNoBinding[] = "No binding saved. The capture was cancelled, timed out, or the controller disconnected.";

// The capture's clock: each reading is 100 ms after the last and first runs
// the test's action for that reading (numbered from 1).
int s_tick_calls = 0;
std::function<void(int)> s_on_tick;
uint32_t scripted_ticks() {
    ++s_tick_calls;
    if (s_on_tick) s_on_tick(s_tick_calls);
    return (uint32_t)s_tick_calls * 100u;
}

class ControllerMenu : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        ticks = g_host_events_ticks;
        delay = g_host_events_delay;
        g_host_events_ticks = scripted_ticks;
        g_host_events_delay = [](uint32_t) {};
        s_tick_calls = 0;
        s_on_tick = nullptr;
    }
    void TearDown() override {
        g_host_events_ticks = ticks;
        g_host_events_delay = delay;
        s_on_tick = nullptr;
        zendrel_port = ZendrelPortConfig{};
        SdlInputTest::TearDown();
    }
    // A virtual gamepad open as player 1's device.
    VirtualPad* player_one_pad() {
        VirtualPad* pad = attach("Menu Pad");
        g_players[0].kind = 2;
        refresh_player_devices();
        EXPECT_NE(g_players[0].pad, nullptr);
        return pad;
    }
    TempFolder dir;
    uint32_t (*ticks)() = nullptr;
    void (*delay)(uint32_t) = nullptr;
};

std::string box_text(const DialogScript& s, std::size_t i) {
    return i < s.shown().size() ? s.shown()[i].text : std::string("(no box)");
}

}  // namespace

TEST_F(ControllerMenu, DeadzoneChoicesStoreTheirValueAndShowTheirLabel) {
    const struct {
        int choice;
        const char* stored;
        const char* label;
    } cases[] = {{0, "1638", "5%"}, {1, "3276", "10%"}, {2, "4915", "15%"}, {3, "6553", "20%"}};
    for (const auto& c : cases) {
        reset_input_state();
        DialogScript script(dir.path(), {0, 3, c.choice, 4});  // Player 1, Deadzone, choice, Back
        zendrel_controller_menu();
        ASSERT_EQ(script.titles(), (std::vector<std::string>{"Controllers", "Player 1", "Deadzone", "Player 1"}));
        // The default 3277 reads 10% before the choice.
        EXPECT_EQ(box_text(script, 1), "Device: No controller connected\nMode: Analog\nDeadzone: 10%");
        EXPECT_EQ(box_text(script, 3), std::string("Device: No controller connected\nMode: Analog\nDeadzone: ") + c.label);
        EXPECT_EQ(script.shown()[2].buttons, (std::vector<std::string>{"5%", "10%", "15%", "20%", "Cancel"}));
        EXPECT_EQ(script.on_disk().get("player0.deadzone", ""), c.stored);
        EXPECT_EQ(std::to_string(g_players[0].deadzone), c.stored);
    }
}

TEST_F(ControllerMenu, PlayerKeysCountFromZeroAndPadModeShows) {
    {
        DialogScript script(dir.path(), {1, 2, 1, 4});  // Player 2, Pad mode, Digital, Back
        zendrel_controller_menu();
        ASSERT_EQ(script.titles(), (std::vector<std::string>{"Controllers", "Player 2", "PS1 pad mode", "Player 2"}));
        EXPECT_EQ(box_text(script, 3), "Device: No controller connected\nMode: Digital\nDeadzone: 10%");
        const ZendrelPortConfig ini = script.on_disk();
        EXPECT_EQ(ini.get("player1.mode", ""), "2");
        EXPECT_EQ(ini.get("player0.mode", "unset"), "unset");
    }
    DialogScript script(dir.path(), {0, 2, 1, -1});  // Player 1, Pad mode, Digital, closed
    zendrel_controller_menu();
    EXPECT_EQ(script.on_disk().get("player0.mode", ""), "2");
    EXPECT_EQ(g_players[0].mode, 2);
}

TEST_F(ControllerMenu, ClosingASubBoxStoresNothing) {
    DialogScript script(dir.path(), {0, 3, -1, 2, 2, 0, -1, 1, 7, -1});
    // Deadzone closed, Pad mode cancelled, Choose device closed, Map buttons Back, player box closed.
    zendrel_controller_menu();
    EXPECT_EQ(script.titles(),
              (std::vector<std::string>{"Controllers", "Player 1", "Deadzone", "Player 1", "PS1 pad mode", "Player 1",
                                        "Choose controller", "Player 1", "Map buttons", "Player 1"}));
    EXPECT_FALSE(script.file_exists());
    EXPECT_TRUE(zendrel_port.entries().empty());
    // Back in the player list leaves at once.
    DialogScript back(dir.path(), {2});
    zendrel_controller_menu();
    EXPECT_EQ(back.titles(), std::vector<std::string>{"Controllers"});
}

TEST_F(ControllerMenu, ChooseDeviceListsConnectedGamepadsAndStoresTheGuid) {
    VirtualPad* pad = attach("Menu Pad");
    {
        DialogScript script(dir.path(), {0, 0, 3, 4});  // Player 1, Choose device, the pad, Back
        zendrel_controller_menu();
        ASSERT_GE(script.shown().size(), 4u);
        EXPECT_EQ(script.shown()[2].text, "Connect your wired PS4 controller before opening this list.");
        EXPECT_EQ(script.shown()[2].buttons,
                  (std::vector<std::string>{"Automatic controller", "Keyboard", "None", "1: Menu Pad", "Cancel"}));
        const ZendrelPortConfig ini = script.on_disk();
        EXPECT_EQ(ini.get("player0.kind", ""), "2");
        EXPECT_EQ(ini.get("player0.guid", ""), guid_of(pad));
        EXPECT_EQ(box_text(script, 3).rfind("Device: Menu Pad\n", 0), 0u);
    }
    DialogScript keyboard(dir.path(), {0, 0, 1, 4});
    zendrel_controller_menu();
    EXPECT_EQ(keyboard.on_disk().get("player0.kind", ""), "1");
    EXPECT_EQ(keyboard.on_disk().get("player0.guid", "unset"), "");
    EXPECT_EQ(box_text(keyboard, 3).rfind("Device: Keyboard\n", 0), 0u);
}

TEST_F(ControllerMenu, MapButtonsPagesAndNeedsAController) {
    DialogScript script(dir.path(), {0, 1, 6, 6, 6, 6, 2, 0, 7, 4});
    // Player 1, Map buttons, four times Next page, "left", OK to the notice, Back, Back.
    zendrel_controller_menu();
    std::vector<std::vector<std::string>> pages;
    for (const ShownBox& b : script.shown())
        if (b.title == "Map buttons") pages.push_back(b.buttons);
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[0], (std::vector<std::string>{"up", "down", "left", "right", "cross", "circle", "Next page", "Back"}));
    EXPECT_EQ(pages[3], (std::vector<std::string>{"ls_left", "ls_right", "rs_up", "rs_down", "rs_left", "rs_right",
                                                   "Next page", "Back"}));
    EXPECT_EQ(pages[4], pages[0]);  // wrapped to page 0
    bool noticed = false;
    for (const ShownBox& b : script.shown())
        if (b.title == "Veltrane") noticed = b.text == "Select a connected controller first.";
    EXPECT_TRUE(noticed);
    EXPECT_FALSE(script.file_exists());
}

// The capture, through the menu: Player 1, Map buttons, "up", Begin; then the
// page box and the player box are closed.
TEST_F(ControllerMenu, CaptureIgnoresAButtonHeldAtBeginUntilReleased) {
    VirtualPad* pad = player_one_pad();
    ASSERT_NE(g_players[0].pad, nullptr);
    press(pad, SDL_CONTROLLER_BUTTON_A, true);  // held when Begin is clicked
    s_on_tick = [this, pad](int call) {
        if (call == 4) press(pad, SDL_CONTROLLER_BUTTON_A, false);
        if (call == 7) press(pad, SDL_CONTROLLER_BUTTON_X, true);
    };
    DialogScript script(dir.path(), {0, 1, 0, 0, -1, -1});
    zendrel_controller_menu();
    const std::string key = "map." + guid_of(pad) + ".up";
    EXPECT_EQ(script.on_disk().get(key, ""), "x");
    const ShownBox& begin = script.shown()[3];
    EXPECT_EQ(begin.title, "Map controller button");
    EXPECT_EQ(begin.text,
              "Bind up.\nRelease the controller, then click Begin.\nPress the desired button or move a stick. Escape "
              "cancels. Timeout: 15 seconds.");
    EXPECT_EQ(begin.buttons, (std::vector<std::string>{"Begin", "Cancel"}));
    // The held A was never taken, and the capture ended at the X press.
    EXPECT_EQ(s_tick_calls, 7);
    press(pad, SDL_CONTROLLER_BUTTON_X, false);
}

TEST_F(ControllerMenu, CaptureStickThresholdIsAbove18000) {
    const struct {
        Sint16 value;
        const char* stored;  // null: nothing detected before the timeout
    } cases[] = {{18000, nullptr}, {18001, "leftx+"}, {-18000, nullptr}, {-18001, "leftx-"}};
    for (const auto& c : cases) {
        VirtualPad* pad = player_one_pad();
        s_tick_calls = 0;
        s_on_tick = [this, pad, &c](int call) {
            if (call == 3) tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, c.value);
        };
        DialogScript script(dir.path(), {0, 1, 0, 0, 0, -1, -1});
        zendrel_controller_menu();
        const std::string key = "map." + guid_of(pad) + ".up";
        if (c.stored) {
            EXPECT_EQ(script.on_disk().get(key, ""), c.stored) << c.value;
            EXPECT_EQ(s_tick_calls, 3);
        } else {
            EXPECT_FALSE(script.file_exists()) << c.value;
            // Readings at 100 ms steps from 100: the last loop test is at 15100 ms.
            EXPECT_EQ(s_tick_calls, 151);
            bool noticed = false;
            for (const ShownBox& b : script.shown()) noticed |= b.title == "Veltrane" && b.text == kNoBinding;
            EXPECT_TRUE(noticed) << c.value;
        }
        s_on_tick = nullptr;
        tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        close_controller();
        detach(pad);
        std::filesystem::remove(dir.path() / "zendrel-port.ini");
    }
}

TEST_F(ControllerMenu, EscapeOrQuitEndsTheCaptureWithoutSaving) {
    SDL_Window* window = SDL_CreateWindow("zendrel menu", 0, 0, 320, 240, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdl_window = window;
    VirtualPad* pad = player_one_pad();
    for (Uint32 type : {(Uint32)SDL_KEYDOWN, (Uint32)SDL_QUIT}) {
        std::string title_during;
        s_tick_calls = 0;
        s_on_tick = [&](int call) {
            if (call != 3) return;
            title_during = SDL_GetWindowTitle(window);
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
            press(pad, SDL_CONTROLLER_BUTTON_B, true);  // would be taken without the cancel
        };
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        DialogScript script(dir.path(), {0, 1, 0, 0, 0, -1, -1});
        zendrel_controller_menu();
        EXPECT_EQ(title_during, "Bind up - press button / move stick (Esc cancels)");
        EXPECT_STREQ(SDL_GetWindowTitle(window), "zendrel menu");
        EXPECT_FALSE(script.file_exists());
        bool noticed = false;
        for (const ShownBox& b : script.shown()) noticed |= b.title == "Veltrane" && b.text == kNoBinding;
        EXPECT_TRUE(noticed);
        if (type == SDL_QUIT) {
            // The quit request is left in the queue for the host's own event drain.
            SDL_PumpEvents();
            EXPECT_TRUE(SDL_HasEvent(SDL_QUIT));
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        press(pad, SDL_CONTROLLER_BUTTON_B, false);
        s_on_tick = nullptr;
    }
    sdl_window = nullptr;
    SDL_DestroyWindow(window);
}
