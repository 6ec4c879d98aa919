// Rumble of the host gamepads from the emulated pads' motors, with the mods'
// overrides; a trace on stdout when PSX_RUMBLE_TRACE asks for it.
#include <cstdio>
#include <cstdlib>

#include "devices/sio/sio.h"
#include "host/frame/frame_devices.h"
#include "host/input/input_config.h"

ModRumbleOverride g_mod_rumble[2] = {};
int32_t g_rumble_vblank = 0;

bool rumble_trace_enabled() {
    static const bool on = [] {
        const char* v = std::getenv("PSX_RUMBLE_TRACE");
        return v && v[0] && v[0] != '0';
    }();
    return on;
}

void update_controller_rumble() {
    const bool trace = rumble_trace_enabled();
    ++g_rumble_vblank;
    for (int slot = 0; slot < 2; ++slot) {
        uint8_t small = 0, large = 0;
        sio_get_pad_rumble(slot, &small, &large);
        const ModRumbleOverride& mod = g_mod_rumble[slot];
        if (mod.active && g_rumble_vblank - mod.stamp < 8) {
            if (mod.small_on && small == 0) small = 0xFF;
            if (mod.large_min > large) large = mod.large_min;
        }
        PlayerInput& p = g_players[slot];
        const bool changed = !p.rumble_sent || small != p.rumble_small || large != p.rumble_large;
        const bool on = small != 0 || large != 0;
        if (p.pad) {
            // A running motor is renewed every frame (each request lasts 100 ms);
            // a change after valid levels sends the stop.
            if (on || (changed && p.rumble_sent)) {
                if (!SDL_RumbleGamepad(p.pad, (Uint16)(large * 0x101), small ? 0xFFFF : 0, on ? 100 : 0) &&
                    !p.rumble_error_logged) {
                    std::fprintf(stderr, "quillomar runtime: controller for slot %d rejected rumble: %s\n", slot + 1,
                                 SDL_GetError());
                    p.rumble_error_logged = 1;
                }
            }
            if (trace && changed) std::printf("quillomar rumble: slot=%d small=%u large=%u\n", slot, small, large);
        } else if (trace && changed) {
            std::printf("quillomar rumble: slot=%d small=%u large=%u host=none\n", slot, small, large);
        }
        p.rumble_small = small;
        p.rumble_large = large;
        p.rumble_sent = 1;
    }
}
