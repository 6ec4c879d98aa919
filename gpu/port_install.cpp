// Fills the machine core's GPU port (g_gpu_core_port, trace/device_port.h) with
// the GPU core's entries, before main, in every program that keeps this file:
// those that link gpu_port_filling (the whole machine does). An entry a test's
// double filled first is kept.
#include "gpu/port_entries.h"

void gpu_port_install() { gpu_core_port_fill_entries(); }

// The anchor that gpu_port_filling tells the linker to keep.
extern "C" const bool g_gpu_port_installed = (gpu_port_install(), true);
