// The window phase's controller step: the input configuration is loaded and
// the players' dead zones are settled before the gamepads are bound.
#include <algorithm>

#include "host/input/input_config.h"
#include "host/startup/presentation_startup.h"

void startup_apply_player_deadzones(const char* argv0) {
    load_input_config(argv0);
    const std::int32_t d = controller_deadzone < 0 ? 3277 : std::min<std::int32_t>(controller_deadzone, 32767);
    for (PlayerInput& p : g_players) p.deadzone = p.deadzone >= 0 ? std::min<std::int32_t>(p.deadzone, 32767) : d;
    controller_deadzone = g_players[0].deadzone;
    zendrel_apply_players();
}
