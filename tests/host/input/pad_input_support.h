// The fixture of the pad input tests: an SDL session with virtual gamepads
// (dummy video driver), the default maps and keybinds loaded from a private
// folder, a fresh serial port, and the host state the pad sampling reads set
// back to its start values. Keys are pressed in SDL's own keyboard state.
#pragma once

#include <cstdint>
#include <memory>

#include "../input/input_test_support.h"

class PadInputTest : public SdlInputTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Presses or releases a key in SDL's keyboard state.
    static void key(int scancode, bool down);
    // Clears every keyboard binding of players 1 and 2.
    static void clear_binds();
    // Binds a keyboard key to control `index` (map order) of players 1 and 2.
    static void bind(int index, int scancode);
    // A gamepad on player slot `slot`, bound through refresh_player_devices().
    VirtualPad* gamepad_player(int slot, const char* name, int mode);

    std::unique_ptr<TempFolder> folder_;
};

// Serial port pad state of a port.
std::uint16_t sio_buttons(int port);
std::uint32_t sio_sticks(int port);  // lx, ly, rx, ry packed from the high byte

constexpr std::uint32_t sticks_word(int lx, int ly, int rx, int ry) {
    return (static_cast<std::uint32_t>(lx) << 24) | (static_cast<std::uint32_t>(ly) << 16) |
           (static_cast<std::uint32_t>(rx) << 8) | static_cast<std::uint32_t>(ry);
}

enum { BTN_A = 0, BTN_B = 1, BTN_X = 2, BTN_Y = 3, BTN_BACK = 4, BTN_START = 6, BTN_DPUP = 11, BTN_DPLEFT = 13,
       BTN_DPRIGHT = 14 };
enum { AXIS_LEFTX = 0, AXIS_LEFTY = 1, AXIS_RIGHTX = 2, AXIS_RIGHTY = 3, AXIS_LT = 4, AXIS_RT = 5 };
enum { CTL_UP = 0, CTL_CROSS = 4, CTL_START = 14, CTL_LS_UP = 16, CTL_LS_DOWN = 17, CTL_LS_LEFT = 18,
       CTL_LS_RIGHT = 19 };
