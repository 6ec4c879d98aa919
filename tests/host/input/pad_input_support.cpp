/*
 * Brings the global state that the pad sampling reads to known values around each test, and lets
 * tests act as the player. SDL has to be up first, so the base SetUp runs before everything else
 * and the base TearDown after everything else. The helpers change SDL's key array, the keybinds
 * and the player slots directly; the next capture sees the result.
 */
#include "pad_input_support.h"

#include <cstring>

#include "devices/sio/mod_pad.h"
#include "devices/sio/sio.h"
#include "host/input/keybinds.h"
#include "host/input/local_mouse.h"
#include "host/services/pad_input_neighbours.h"
#include "host/input/pad_sampling.h"
#include "pad_input_doubles.h"

void PadInputTest::SetUp() {
    SdlInputTest::SetUp();
    folder_ = std::make_unique<TempFolder>();
    load_input_config_in(folder_->path());
    sio_init();
    // SDL hands out its own key array as const. Writing through the cast holds keys without
    // events, and they stay held until cleared, so TearDown clears them too.
    Uint8* keys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    std::memset(keys, 0, SDL_NUM_SCANCODES);
    std::memset(g_mod_controller_policy, 0, sizeof g_mod_controller_policy);
    g_mod_controller_mode_override[0] = g_mod_controller_mode_override[1] = -1;
    g_direct_shortcut_allowed = 0;
    g_p1_claimed_buttons = 0;
    g_offline_pad_count = 2;
    g_headless = false;
    g_rewind_enabled = false;
    savestate_menu_open = false;
    g_psx_render_pass_active = 0;
    g_savestate_input_guard_min_until = g_savestate_input_guard_max_until = 0;
    g_test_mash_active = false;
    g_test_noted_pads.clear();
    g_test_diagnostics_on = false;
    g_test_bisect_lines.clear();
    g_test_consumer_notes.clear();
    mod_controller_source_reset();
    mod_pad_transform_reset();
    psx_local_mouse_clear();
}

void PadInputTest::TearDown() {
    Uint8* keys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    std::memset(keys, 0, SDL_NUM_SCANCODES);
    std::memset(g_mod_controller_policy, 0, sizeof g_mod_controller_policy);
    psx_local_mouse_clear();
    host_input_set_key_source(nullptr);
    SdlInputTest::TearDown();
}

void PadInputTest::key(int scancode, bool down) {
    const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[scancode] = down ? 1 : 0;
}

void PadInputTest::clear_binds() {
    for (int player = 1; player <= 2; ++player) {
        for (int i = 0; i < kKeybindControls; ++i) {
            psx_keybinds_set_button(player, i, 0);
            psx_keybinds_set_button_alt(player, i, 0);
        }
    }
}

void PadInputTest::bind(int index, int scancode) {
    // Sets the main key only; an alternate key stays bound unless clear_binds() ran before.
    for (int player = 1; player <= 2; ++player) psx_keybinds_set_button(player, index, scancode);
}

VirtualPad* PadInputTest::gamepad_player(int slot, const char* name, int mode) {
    VirtualPad* pad = attach(name);
    // The pad is attached and the slot filled in before the refresh, which then has both to work
    // with.
    g_players[slot].kind = 2;
    g_players[slot].mode = mode;
    refresh_player_devices();
    return pad;
}

std::uint16_t sio_buttons(int port) { return sio_get_pad_buttons_slot(port); }

std::uint32_t sio_sticks(int port) {
    std::uint8_t s[4];
    sio_get_pad_sticks(port, s);
    return sticks_word(s[0], s[1], s[2], s[3]);
}
