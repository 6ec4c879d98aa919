// Host events pushed into SDL's queue and drained by the host frame's drain:
// Alt+Return toggles fullscreen, keypad +/- move the volume by 5, a virtual
// gamepad plugged in and out re-binds player 1, and a window close runs the
// shutdown and ends the process with exit code 0.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "host/diagnostics/frame_diagnostics.h"
#include "host/frame/host_frame.h"
#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "host/input/input_config.h"
#include "host/services/pad_input_neighbours.h"
#include "host/input/pad_sampling.h"
#include "host/startup/presentation_startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"

namespace {

// The scripted dialog service (below).
int scripted_dialog(const char* title, const char* text, const char* const* buttons, int count);

class HostEvents : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
        // Gamepad input counts whether or not the test window has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        window = SDL_CreateWindow("zendrel events test", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl_window = window;
        host_keymap_load(nullptr);
        g_zendrel_dialog_service = scripted_dialog;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        if (s_window_fullscreen.mode != 0 && window) psx_window_fullscreen_set(window, &s_window_fullscreen, 0);
        close_controller();
        g_zendrel_dialog_service = zendrel_dialog_sdl;
        sdl_window = nullptr;
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    static void push_key(SDL_Keycode key, SDL_Scancode sc, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void release_f7() {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = SDLK_F7;
        e.key.keysym.scancode = SDL_SCANCODE_F7;
        SDL_PushEvent(&e);
    }
    // A virtual gamepad bound to player 1 through the drain; its device
    // index, or -1 when SDL gives it no gamepad mapping.
    static int attach_player_one_pad() {
        for (PlayerInput& p : g_players) p = PlayerInput{};
        g_players[0].kind = 2;
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
        EXPECT_GE(index, 0) << SDL_GetError();
        if (index < 0) return -1;
        if (!SDL_IsGameController(index)) {
            SDL_JoystickDetachVirtual(index);
            return -1;
        }
        drain_host_events();
        return index;
    }
    SDL_Window* window = nullptr;
};

}  // namespace

TEST_F(HostEvents, AltReturnTogglesFullscreen) {
    ASSERT_EQ(s_window_fullscreen.mode, 0);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    drain_host_events();
    EXPECT_NE(s_window_fullscreen.mode, 0);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    drain_host_events();
    EXPECT_EQ(s_window_fullscreen.mode, 0);
    // Return without Alt is no action.
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, 0);
    drain_host_events();
    EXPECT_EQ(s_window_fullscreen.mode, 0);
}

TEST_F(HostEvents, KeypadPlusAndMinusMoveTheVolumeByFive) {
    host_volume_set(50);
    push_key(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0);
    push_key(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0);
    drain_host_events();
    EXPECT_EQ(host_volume_get(), 60);
    push_key(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0);
    drain_host_events();
    EXPECT_EQ(host_volume_get(), 55);
}

TEST_F(HostEvents, VirtualGamepadPluggedInAndOutRebinds) {
    for (PlayerInput& p : g_players) p = PlayerInput{};
    g_players[0].kind = 2;  // any gamepad
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    if (!SDL_IsGameController(index)) {
        SDL_JoystickDetachVirtual(index);
        GTEST_SKIP() << "SDL gives the virtual joystick no gamepad mapping here";
    }
    drain_host_events();
    EXPECT_NE(g_players[0].pad, nullptr);
    EXPECT_GE(g_players[0].instance_id, 0);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    drain_host_events();
    EXPECT_EQ(g_players[0].pad, nullptr);
    EXPECT_EQ(g_players[0].instance_id, -1);
}

TEST_F(HostEvents, WindowCloseRunsTheShutdownAndExitsZero) {
    // The child runs the test afresh with its own X connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            drain_host_events();
            std::exit(3);  // not reached: the drain ends the process
        },
        ::testing::ExitedWithCode(0), "");
}

// The menu pause loops' injected clock.
namespace {
int g_clock_calls = 0;
uint32_t g_clock_ms = 0;
}  // namespace

TEST_F(HostEvents, SaveStateMenuKeysWrapTheSlotAndTheOpeningKeyIsIgnoredUntilReleased) {
    struct Case {
        int start_slot;
        std::vector<SDL_Keycode> keys;  // pressed inside the menu, after F7 opened it; 0 = F7 released
        int slot;
        bool closed;
    };
    const Case cases[] = {
        {0, {SDLK_LEFT, SDLK_ESCAPE}, 11, true},
        {11, {SDLK_DOWN, SDLK_BACKSPACE}, 0, true},
        {4, {SDLK_0, SDLK_MINUS, SDLK_3, SDLK_ESCAPE}, 2, true},
        {5, {SDLK_F7, SDLK_RIGHT, SDLK_ESCAPE}, 6, true},       // the held F7 neither repeats nor closes
        {5, {SDLK_RIGHT, 0, SDLK_F7}, 6, true},                 // F7 closes after its release
    };
    for (const Case& c : cases) {
        savestate_menu_slot = c.start_slot;
        release_f7();  // the previous case's press ends
        push_key(SDLK_F7, SDL_SCANCODE_F7, 0);
        drain_host_events();
        ASSERT_TRUE(savestate_menu_open) << c.start_slot;
        EXPECT_EQ(savestate_menu_open_key, SDLK_F7);
        EXPECT_EQ(psx_savestate_menu_needs_present(), 1);  // the menu image is open
        for (SDL_Keycode k : c.keys) {
            if (k == 0) {
                release_f7();
            } else {
                push_key(k, SDL_GetScancodeFromKey(k), 0);
            }
        }
        savestate_menu_host_pause_loop();
        EXPECT_FALSE(savestate_menu_open);
        EXPECT_EQ(savestate_menu_slot, c.slot) << c.start_slot;
        EXPECT_EQ(psx_savestate_menu_needs_present(), 0);  // and closed with it
        // The image shows the slot the menu left: setting it again is no change.
        EXPECT_EQ(psx_savestate_menu_set_state(0, c.slot), c.slot);
        // Leaving arms the input guard: at least 90 ms, at most 700 ms.
        EXPECT_EQ(g_savestate_input_guard_max_until - g_savestate_input_guard_min_until, 610u);
    }
}

TEST_F(HostEvents, HeldDpadRightStepsAtOnceThenEvery160Ms) {
    const int index = attach_player_one_pad();
    if (index < 0) GTEST_SKIP() << "SDL gives the virtual joystick no gamepad mapping here";
    ASSERT_NE(g_players[0].pad, nullptr);
    SDL_Joystick* joy = SDL_GameControllerGetJoystick(g_players[0].pad);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1), 0) << SDL_GetError();

    // Each poll of the menu reads the clock once, 40 ms later than the last;
    // at the tenth poll Escape arrives.
    uint32_t (*ticks)() = g_host_events_ticks;
    void (*delay)(uint32_t) = g_host_events_delay;
    g_clock_calls = 0;
    g_clock_ms = 0;
    g_host_events_ticks = [] {
        if (++g_clock_calls == 10) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        }
        return g_clock_ms += 40;
    };
    g_host_events_delay = [](uint32_t) {};
    savestate_menu_slot = 0;
    savestate_menu_open = true;
    savestate_menu_open_key = 0;
    savestate_menu_host_pause_loop();
    g_host_events_ticks = ticks;
    g_host_events_delay = delay;
    // Steps at 40 ms (at once), 200 ms and 360 ms; the tenth poll (400 ms) closes.
    EXPECT_EQ(savestate_menu_slot, 3);
    EXPECT_FALSE(savestate_menu_open);
    EXPECT_EQ(psx_savestate_menu_needs_present(), 0);
    SDL_JoystickDetachVirtual(index);
}

// The dialogs, recorded: the dialog service
// answers the scripted buttons in turn (then none, which leaves every menu).
namespace {
std::vector<int> g_dialog_answers;
std::size_t g_dialog_next = 0;
std::vector<std::string> g_dialog_log;  // "dialog <title> <count> <first button>", "notice <text>"
int scripted_dialog(const char* title, const char* text, const char* const* buttons, int count) {
    if (std::string(title) == "Veltrane")
        g_dialog_log.push_back(std::string("notice ") + text);
    else
        g_dialog_log.push_back(std::string("dialog ") + title + " " + std::to_string(count) + " " + buttons[0]);
    return g_dialog_next < g_dialog_answers.size() ? g_dialog_answers[g_dialog_next++] : -1;
}
}  // namespace

TEST_F(HostEvents, FunctionKeysOpenTheDialogsOnlyWithoutModifiers) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode sc;
        Uint16 mod;
        std::vector<int> answers;
        std::vector<std::string> log;
    };
    const std::string settings = "notice Settings file:\n" + zendrel_port.file_path().string();
    const std::string display = "dialog Display settings 5 Resolution preset";
    const std::string controllers = "dialog Controllers 3 Player 1";
    const Case cases[] = {
        {SDLK_F1, SDL_SCANCODE_F1, 0, {0}, {"dialog Game settings 4 Display", display}},
        {SDLK_F1, SDL_SCANCODE_F1, 0, {1}, {"dialog Game settings 4 Display", controllers}},
        {SDLK_F1, SDL_SCANCODE_F1, 0, {2}, {"dialog Game settings 4 Display", settings}},
        {SDLK_F1, SDL_SCANCODE_F1, 0, {3}, {"dialog Game settings 4 Display"}},
        {SDLK_F2, SDL_SCANCODE_F2, 0, {}, {display}},
        {SDLK_F8, SDL_SCANCODE_F8, 0, {}, {controllers}},
        {SDLK_F5, SDL_SCANCODE_F5, 0, {},
         {"notice Cheats are not implemented in this build.\nThis menu does not apply cheat codes."}},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL, {0}, {}},
        {SDLK_F2, SDL_SCANCODE_F2, KMOD_LALT, {0}, {}},
    };
    for (const Case& c : cases) {
        g_dialog_log.clear();
        g_dialog_answers = c.answers;
        g_dialog_next = 0;
        push_key(c.key, c.sc, c.mod);
        drain_host_events();
        EXPECT_EQ(g_dialog_log, c.log) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
    g_dialog_answers.clear();
    g_dialog_next = 0;
    // F9: the diagnostics notice with the window's size, the renderer and the
    // scale that run: the fallback from OpenGL with SDL's reason of that
    // moment, the software renderer the player chose with no SDL error of
    // some earlier call.
    struct F9Case {
        int renderer, scale;
        const char* renderer_lines;
        const char* sdl_line;
    };
    const int renderer = g_video_renderer, scale = g_video_scale;
    g_gl_fallback_reason = "no OpenGL context";
    for (const F9Case& c : {F9Case{1, 3, "Renderer: Software fallback\nInternal scale: 3x", "\nSDL: no OpenGL context"},
                            F9Case{0, 1, "Renderer: Software\nInternal scale: 1x", ""}}) {
        SCOPED_TRACE(c.renderer_lines);
        g_video_renderer = c.renderer;
        g_video_scale = c.scale;
        SDL_SetError("an earlier error");
        g_dialog_log.clear();
        push_key(SDLK_F9, SDL_SCANCODE_F9, 0);
        drain_host_events();
        ASSERT_EQ(g_dialog_log.size(), 1u);
        EXPECT_EQ(g_dialog_log[0].rfind(std::string("notice Native port diagnostics\nWindow: 640 x 480\n") +
                                            c.renderer_lines + "\nSettings: ",
                                        0),
                  0u)
            << g_dialog_log[0];
        EXPECT_EQ(g_dialog_log[0].find("earlier"), std::string::npos) << g_dialog_log[0];
        const size_t sdl = g_dialog_log[0].find("\nSDL: ");
        EXPECT_EQ(sdl == std::string::npos ? std::string() : g_dialog_log[0].substr(sdl), c.sdl_line);
    }
    g_video_scale = scale;
    g_video_renderer = renderer;
    g_gl_fallback_reason.clear();
}

// Ctrl+F1 is no settings key: it goes to the host key map, where a KeyMap
// line of config.ini can bind it (here to VolumeUp).
TEST_F(HostEvents, CtrlF1ReachesTheKeyMapNotAMenu) {
    const std::string ini = ::testing::TempDir() + "host_events_ctrl_f1_config.ini";
    {
        std::FILE* f = std::fopen(ini.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("[KeyMap]\nVolumeUp=Ctrl+F1\n", f);
        std::fclose(f);
    }
    host_keymap_load(ini.c_str());
    std::remove(ini.c_str());
    host_volume_set(50);
    g_dialog_log.clear();
    g_dialog_answers = {0};
    g_dialog_next = 0;
    push_key(SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL);
    drain_host_events();
    EXPECT_EQ(host_volume_get(), 55);
    EXPECT_TRUE(g_dialog_log.empty());
    // Without Ctrl the same key is the settings dialog and no volume step.
    push_key(SDLK_F1, SDL_SCANCODE_F1, 0);
    drain_host_events();
    EXPECT_EQ(host_volume_get(), 55);
    ASSERT_EQ(g_dialog_log.size(), 2u);
    EXPECT_EQ(g_dialog_log[0], "dialog Game settings 4 Display");
    g_dialog_answers.clear();
    g_dialog_next = 0;
    host_keymap_load(nullptr);
}

TEST_F(HostEvents, DisplayPerfScanlinesAndCdReinsertKeys) {
    // DisplayPerf flips the FPS readout.
    s_fps_telemetry_enabled = 0;
    push_key(SDLK_f, SDL_SCANCODE_F, 0);
    drain_host_events();
    EXPECT_EQ(s_fps_telemetry_enabled, 1);
    push_key(SDLK_f, SDL_SCANCODE_F, 0);
    drain_host_events();
    EXPECT_EQ(s_fps_telemetry_enabled, 0);
    const int scanlines = g_video_scanlines;
    push_key(SDLK_F6, SDL_SCANCODE_F6, 0);  // Scanlines
    drain_host_events();
    EXPECT_EQ(g_video_scanlines, !scanlines);
    push_key(SDLK_F6, SDL_SCANCODE_F6, 0);
    drain_host_events();
    EXPECT_EQ(g_video_scanlines, scanlines);
    // Ctrl+C reinserts the disc, also on a key repeat.
    testing::internal::CaptureStdout();
    push_key(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.repeat = 1;
    e.key.keysym.sym = SDLK_c;
    e.key.keysym.scancode = SDL_SCANCODE_C;
    e.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&e);
    drain_host_events();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "[DEBUG] Forzando reinserci\u00f3n de CD...\n";
    EXPECT_EQ(out, line + line);
}

// A single-button pad hotkey allowed to act directly opens the savestate menu
// on its rising edge; the press that opened it does not close it; after a
// release the next press does.
TEST_F(HostEvents, PadHotkeyOpensTheSaveStateMenuAndTheNextPressClosesIt) {
    const int index = attach_player_one_pad();
    if (index < 0) GTEST_SKIP() << "SDL gives the virtual joystick no gamepad mapping here";
    ASSERT_NE(g_players[0].pad, nullptr);
    static SDL_Joystick* joy = nullptr;
    joy = SDL_GameControllerGetJoystick(g_players[0].pad);
    const int32_t hotkey = g_hotkey_pad_save_state_menu;
    const uint32_t allowed = g_direct_shortcut_allowed;
    g_hotkey_pad_save_state_menu = 1000 + (1 << SDL_CONTROLLER_BUTTON_Y);
    g_direct_shortcut_allowed = 1u << 1;
    auto set_y = [](int down) {
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_Y, down);
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
    };
    savestate_menu_open = false;
    host_pad_hotkey_toggles();  // not pressed: nothing
    EXPECT_FALSE(savestate_menu_open);
    set_y(1);
    host_pad_hotkey_toggles();
    EXPECT_TRUE(savestate_menu_open);
    EXPECT_TRUE(savestate_menu_ignore_toggle_release);
    EXPECT_EQ(savestate_menu_open_key, 0);

    // In the menu: Y still held for three polls, released at the fourth, and
    // pressed again at the sixth, which closes the menu.
    uint32_t (*ticks)() = g_host_events_ticks;
    void (*delay)(uint32_t) = g_host_events_delay;
    static void (*s_set_y)(int) = nullptr;
    s_set_y = set_y;
    g_clock_calls = 0;
    g_clock_ms = 0;
    g_host_events_ticks = [] {
        ++g_clock_calls;
        if (g_clock_calls == 3) s_set_y(0);
        if (g_clock_calls == 5) s_set_y(1);
        if (g_clock_calls == 20) {  // a bound, should the hotkey never close the menu
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        }
        return g_clock_ms += 40;
    };
    g_host_events_delay = [](uint32_t) {};
    savestate_menu_host_pause_loop();
    g_host_events_ticks = ticks;
    g_host_events_delay = delay;
    // Closed after the second press (SDL shows a button change at the next
    // update or the one after) and long before the bound.
    EXPECT_FALSE(savestate_menu_open);
    EXPECT_GT(g_clock_calls, 5);
    EXPECT_LT(g_clock_calls, 9);
    set_y(0);
    g_hotkey_pad_save_state_menu = hotkey;
    g_direct_shortcut_allowed = allowed;
    SDL_JoystickDetachVirtual(index);
}
