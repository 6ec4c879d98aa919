// Shared helpers of the controller tests: a private temporary folder, small
// file helpers, the SDL session under the dummy video driver with SDL2 virtual
// gamepads, and a reset of the input state between cases.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/input/input_config.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

void write_text(const std::filesystem::path& file, const std::string& text);
std::string read_text(const std::filesystem::path& file);

// g_players, the maps and the dead zones back to their start values.
void reset_input_state();

struct RumbleCall {
    Uint16 low, high;
};

// One SDL2 virtual gamepad (21 buttons, 6 axes, SDL's standard layout).
struct VirtualPad {
    int device_index = -1;
    SDL_JoystickID id = -1;
    SDL_Joystick* handle = nullptr;  // opened to drive its inputs
    std::vector<RumbleCall> rumble;
    bool refuse_rumble = false;  // answer every rumble request with a failure
};

// Runs each case inside an SDL session (dummy video driver, gamepads).
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Attaches a virtual gamepad with the given name; all pads made with the
    // same name share one GUID.
    VirtualPad* attach(const char* name);
    void detach(VirtualPad* pad);
    void press(VirtualPad* pad, int button, bool down);
    void tilt(VirtualPad* pad, int axis, Sint16 value);
    std::string guid_of(const VirtualPad* pad) const;

    std::vector<VirtualPad*> pads_;
};
