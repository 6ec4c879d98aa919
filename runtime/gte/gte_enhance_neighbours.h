// What the GTE enhancements and precise geometry call in neighbouring
// subsystems (GPU core and widescreen layer, host shell, overlay runtime, mod
// arenas).
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "trace/overlay_port.h"
#include "trace/widescreen_port.h"

// GPU core and widescreen layer: through the widescreen port
// (trace/widescreen_port.h).

// Host shell: netplay through trace/core_host_view.h.

// Overlay runtime: whether a native-versus-interpreter shadow comparison is
// running (trace/overlay_port.h).

// Mod arenas: fill mark of the GPU-DMA arena.
extern "C" u32 mod_gpu_dma_memory_used;
