// The live-input gate: whether live host input, including the local mouse, may
// drive the pads now. Kept apart from the pad sampling because it reads the
// guest core's render-pass flag.
#include "devices/sio/mod_pad.h"
#include "host/input/host_keys.h"
#include "host/services/pad_input_neighbours.h"
#include "host/input/pad_sampling.h"

bool local_mouse_live() {
    const std::uint32_t gate[10] = {
        0,
        g_headless ? 1u : 0u,
        psx_netplay_active() ? 1u : 0u,
        psx_netplay_is_resimulating() ? 1u : 0u,
        psx_selfcheck_input_locked() ? 1u : 0u,
        psx_selfcheck_resim_active() ? 1u : 0u,
        g_psx_render_pass_active ? 1u : 0u,
        savestate_menu_open ? 1u : 0u,
        psx_rewind_is_open() ? 1u : 0u,
        savestate_input_guard_active() ? 1u : 0u,
    };
    return pad_ext_live(gate) != 0;
}
