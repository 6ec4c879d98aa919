/*
 * Gives the controller tests their surroundings: a temporary folder named after the process and
 * the test, byte-exact file helpers, a reset of the global input state, and an SDL session with
 * virtual gamepads. SetUp starts SDL before resetting the input state, and TearDown closes the
 * controller before detaching the pads and quitting SDL. The fixture owns the pads that attach
 * creates, and each pad's address is also the user data of its rumble callback, so rumble sent
 * through SDL ends up in that pad's own list. Button and axis changes go in through the pad's
 * handle and are followed by SDL updates.
 */
#include "input_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/input/keybinds.h"

TempFolder::TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "zendrel_input_" + std::to_string(::getpid());
    if (info) name += std::string("_") + info->test_suite_name() + "_" + info->name();
    // Names of parameterised tests contain slashes, which would turn into nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    // Process ids are reused, so a folder of this name may survive from an earlier run.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload does not throw on a failed removal, which would be fatal in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void reset_input_state() {
    close_controller();
    for (PlayerInput& p : g_players) p = PlayerInput{};
    for (PsxButtonMap& slot : controller_map) slot.sources.clear();
    controller_maps_by_guid.clear();
    controller_deadzone = 3277;
    controller_anti_deadzone = 0;
    for (int player = 1; player <= 5; ++player) {
        psx_keybinds_reset_player(player);
        // The range takes in the keyboard codes and the mouse codes 513 to 517.
        for (int code = 1; code < 518; ++code) psx_keybinds_release_control(player, code);
    }
}

namespace {
int record_rumble(void* user, Uint16 low, Uint16 high) {
    auto* pad = static_cast<VirtualPad*>(user);
    // SDL_SetError returns -1, so SDL sees a failure and the request is not recorded.
    if (pad->refuse_rumble) return SDL_SetError("rumble refused by the test pad");
    pad->rumble.push_back({low, high});
    return 0;
}
}  // namespace

void SdlInputTest::SetUp() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    reset_input_state();
}

void SdlInputTest::TearDown() {
    close_controller();
    for (VirtualPad* pad : pads_) {
        // SDL holds the pad's address as user data, so the device must go before the memory does.
        detach(pad);
        delete pad;
    }
    pads_.clear();
    SDL_Quit();
}

VirtualPad* SdlInputTest::attach(const char* name) {
    auto* pad = new VirtualPad;
    pads_.push_back(pad);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 21;
    desc.vendor_id = 0x1234;
    // Devices of one name share a product id (and so a GUID); other names get
    // their own, as different real devices do.
    desc.product_id = static_cast<Uint16>(0x5000 + (std::hash<std::string>{}(name) & 0xFFF));
    desc.name = name;
    desc.userdata = pad;
    desc.Rumble = record_rumble;
    pad->device_index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(pad->device_index, 0) << SDL_GetError();
    pad->id = SDL_JoystickGetDeviceInstanceID(pad->device_index);
    pad->handle = SDL_JoystickOpen(pad->device_index);
    EXPECT_NE(pad->handle, nullptr) << SDL_GetError();
    return pad;
}

void SdlInputTest::detach(VirtualPad* pad) {
    // Lets TearDown pass over a pad that a test has already detached.
    if (pad->id < 0) return;
    if (pad->handle) SDL_JoystickClose(pad->handle);
    pad->handle = nullptr;
    // Device indices shift when a device goes away, so the current one is found by instance id,
    // not taken from device_index.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == pad->id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    pad->id = -1;
}

void SdlInputTest::press(VirtualPad* pad, int button, bool down) {
    SDL_JoystickSetVirtualButton(pad->handle, button, down ? 1 : 0);
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
}

void SdlInputTest::tilt(VirtualPad* pad, int axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(pad->handle, axis, value);
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
}

std::string SdlInputTest::guid_of(const VirtualPad* pad) const {
    // A GUID takes 32 hex digits and a terminator.
    char text[40] = {};
    SDL_GUIDToString(SDL_GetJoystickGUIDForID(pad->id), text, sizeof text);
    return text;
}
