// Host events pushed into SDL's queue and drained by the host frame's drain:
// Alt+Return toggles fullscreen, keypad +/- move the volume by 5, a virtual
// gamepad plugged in and out re-binds player 1, and a window close runs the
// shutdown and ends the process with exit code 0.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "host/host_frame.h"
#include "host/host_keys.h"
#include "host/host_services.h"
#include "host/input_config.h"
#include "host/window_cadence.h"

namespace {

class HostEvents : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        window = SDL_CreateWindow("zendrel events test", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl_window = window;
        host_keymap_load(nullptr);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        if (s_window_fullscreen.mode != 0 && window) psx_window_fullscreen_set(window, &s_window_fullscreen, 0);
        close_controller();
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
