// The KeyMap section of "config.ini": host_keymap_load, then every action's
// label and matches.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "host/input/host_keys.h"

using namespace zendrel_fuzz;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    const std::string a =
        "[Video]\nwidth = 640\n[KeyMap]\nFullscreen = Alt+Return, Ctrl+F\nTurbo = Tab\nVolumeUp = Keypad +\n"
        "VolumeDown = Keypad -\nDisplayPerf = (unbound)\nRewind = Shift+Ctrl+Alt+R\nSaveStateMenu = F7\n"
        "Scanlines = F6\nTurboToggle = F9, none\nCaptureMark = Ctrl+M, A, B, C, D\n";
    const std::string b = "; comment\n[keymap]\n  fullscreen=F11\n[Other]\nTurbo = Q\n";
    const std::string c = "[KeyMap]\nTurbo = " + std::string(700, 'T') + ", Tab\nRewind = R\n";
    return {{a.begin(), a.end()}, {b.begin(), b.end()}, {c.begin(), c.end()}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("config.ini", data, size);
    host_keymap_load(path.c_str());
    uint8_t keys[512] = {};
    for (int i = 0; i < 512; i += 5) keys[i] = 1;
    char label[32];
    for (unsigned a = 0; a <= HOST_KEY_ACTION_COUNT; ++a) {
        host_keymap_label(a, label, sizeof label);
        host_keymap_label(a, label, 4);
        (void)host_keymap_match_event(a, 0x0D, 40, 0x300);
        (void)host_keymap_match(a, 0x66, 0xC0);
        (void)host_keymap_down(a, keys, 0);
    }
    return 0;
}
