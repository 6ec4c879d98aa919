// The input configuration's readers, one target each (ZENDREL_FUZZ_READER):
// 0 "input.ini" through load_input_config_in (which also loads "keybinds.ini"
// from the same folder), 1 "keybinds.ini" through psx_keybinds_init and a save,
// 2 the port INI's player and map keys through zendrel_apply_players.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "host/input/input_config.h"
#include "host/services/input_neighbours.h"
#include "host/input/keybinds.h"
#include "host/startup/port/port_ini.h"

using namespace zendrel_fuzz;

namespace {

enum Reader { kInputIni, kKeybindsIni, kPortPlayers };
constexpr Reader kReader = Reader(ZENDREL_FUZZ_READER);

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::vector<uint8_t>> seeds() {
    switch (kReader) {
        case kInputIni:
            return {bytes("[controller]\nenabled = true\ndeadzone = 3277\n\n[mapping]\nup = dpup\ncross = a, b\n"
                          "l2 = lefttrigger+\nls_up = lefty-\n\n[mapping.03000000de280000ff11000001000000]\n"
                          "cross = x\nr2 = righttrigger\n"),
                    bytes("[controller]\nenabled = no\n[mapping]\nstart = start ; comment\n# all\n"),
                    // A line longer than the line buffer arrives in pieces.
                    bytes("[mapping]\ncross = " + std::string(5000, 'a') + ",b\n[mapping." + std::string(60, 'f') +
                          "]\nup = dpup\n")};
        case kKeybindsIni:
            return {bytes("[player1]\nup = Up\ndown = Down, S\ncross = X, Mouse1\ncircle = Comma\n"
                          "[player2]\nstart = Return\nselect = Right Shift\nls_up = W\n"),
                    bytes("[player5]\nl1 = Keypad Comma, LMB\nr1 = None\n"),
                    bytes("[player3]\ncross = " + std::string(300, 'Q') + ", X\nup = W\n")};
        case kPortPlayers:
            return {bytes("player0.kind=2\nplayer0.guid=03000000de280000ff11000001000000\nplayer0.deadzone=4000\n"
                          "player0.mode=2\nplayer1.kind=1\nmap.03000000de280000ff11000001000000.cross=a,b\n"
                          "map.abc.up=dpup\n")};
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = scratch_dir();
    switch (kReader) {
        case kInputIni:
            put_file("input.ini", data, size);
            load_input_config_in(dir);
            for (const PsxButtonMap& slot : controller_map) (void)slot.sources.size();
            break;
        case kKeybindsIni: {
            put_file("keybinds.ini", data, size);
            psx_keybinds_init((dir + "/").c_str());
            uint8_t keys[512] = {};
            for (int i = 0; i < 512; i += 3) keys[i] = 1;
            for (int p = 1; p <= kKeybindPlayers; ++p) {
                (void)psx_keybinds_pad_word(keys, p);
                uint8_t sticks[4] = {128, 128, 128, 128};
                psx_keybinds_sticks(keys, p, sticks);
            }
            psx_keybinds_save();
            // The written file must read back.
            psx_keybinds_init((dir + "/").c_str());
            break;
        }
        case kPortPlayers: {
            const std::string path = put_file("zendrel-port.ini", data, size);
            zendrel_port = ZendrelPortConfig();
            zendrel_port.load(path);
            zendrel_apply_players();
            for (const PlayerInput& p : g_players) (void)controller_map_for(p);
            break;
        }
    }
    return 0;
}
