// STAND-IN for the netplay entry points until they are built: netplay is never
// active, the start-press diagnostics are off, and a resolved pad sample goes
// straight to the serial port. Weak, so that the real entry points take their
// place.
#include "devices/sio.h"
#include "host/input_neighbours.h"
#include "host/pad_input_neighbours.h"

__attribute__((weak)) int psx_netplay_active() { return 0; }

extern "C" {
__attribute__((weak)) int psx_netplay_is_resimulating(void) { return 0; }
__attribute__((weak)) unsigned psx_netplay_sim_tick(void) { return 0; }
__attribute__((weak)) int psx_netplay_rb_tip_holding(void) { return 0; }
__attribute__((weak)) int psx_start_consumer_enabled(void) { return 0; }
__attribute__((weak)) std::uint32_t psx_start_consumer_offline_frame(void) { return 0; }
__attribute__((weak)) void psx_start_consumer_note(int, std::uint32_t, std::uint16_t) {}
__attribute__((weak)) int psx_start_bisect_enabled(void) { return 0; }
__attribute__((weak)) void psx_start_bisect_log(const char*, std::uint32_t, int, int, int, int, int, int, int) {}
}

__attribute__((weak)) void psx_pad_apply_to_sio(int port, const PsxNetPad* pad) {
    if ((port != 0 && port != 1) || !pad) return;
    if (sio_pad_on_multitap(port) && !sio_get_multitap_analog()) sio_set_pad_config_capable(port, 0);
    sio_set_pad_state_slot(port, pad->buttons);
    if (pad->type == 3) {
        sio_set_pad_sticks(port, pad->analog[0], 0x80, 0x80, 0x80);
        sio_set_pad_negcon(port, pad->analog[2], pad->analog[3], pad->analog[1]);
    } else {
        sio_set_pad_sticks(port, pad->analog[0], pad->analog[1], pad->analog[2], pad->analog[3]);
        sio_set_pad_negcon(port, 0, 0, 0);
    }
    sio_request_pad_type(port, pad->type > 3 ? 0 : pad->type);
}
