// Fills the machine core's device port (trace/device_port.h) with the serial
// port's, the CD-ROM drive's and the SPU's entries, before main, in every
// program that keeps this file: those that link devices_port_filling (the
// whole machine does). An entry a test's double filled first is kept.
#include "devices/port/port_entries.h"

void devices_port_install() {
    device_port_fill_entries();
    DevicePort& p = g_device_port;
    port_fill(p.sio_freeze_diag, sio_get_freeze_diag);
    port_fill(p.sio_mc_max_state, sio_get_mc_max_state);
    port_fill(p.sio_tx_writes, sio_get_tx_writes);
}

// The anchor that devices_port_filling tells the linker to keep.
extern "C" const bool g_devices_port_installed = (devices_port_install(), true);
