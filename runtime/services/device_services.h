// What the memory map, the interrupt controller, the root counters and the DMA
// controller call in the console devices outside the core (serial port, SPU,
// CD-ROM drive with its debug records) and in the GPU core, and the checksums
// of the device library that the BIOS module services use. The devices declare
// their own calls.
#pragma once

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_diag.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/ws_prims.h"
#include "platform/checksum.h"
