// Netplay as the program has it (inert), the start-up's headless switch and settings, and
// the hand-over of a resolved pad sample to the serial port, for the tests that
// link the controller code without the start-up. Weak, so that a test that
// records the start-press diagnostics defines its own.
#include "devices/sio/sio.h"
#include "host/services/pad_input_neighbours.h"

#define TEST_WEAK __attribute__((weak))

extern "C" {
TEST_WEAK int psx_netplay_is_resimulating(void) { return 0; }
TEST_WEAK unsigned psx_netplay_sim_tick(void) { return 0; }
}
TEST_WEAK int psx_netplay_rb_tip_holding() { return 0; }
TEST_WEAK int psx_start_consumer_enabled() { return 0; }
TEST_WEAK std::uint32_t psx_start_consumer_offline_frame() { return 0; }
TEST_WEAK void psx_start_consumer_note(int, std::uint32_t, std::uint16_t) {}
TEST_WEAK int psx_start_bisect_enabled() { return 0; }
TEST_WEAK void psx_start_bisect_log(const char*, std::uint32_t, int, int, int, int, int, int, int) {}
TEST_WEAK bool g_headless = false;

TEST_WEAK void psx_pad_apply_to_sio(int port, const PsxNetPad* pad) {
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

// The start-up's settings the pad sampling reads: two pads, rewind off.
TEST_WEAK std::int32_t g_offline_pad_count = 2;
TEST_WEAK bool g_rewind_enabled = false;
