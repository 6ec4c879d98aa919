// Services of the guest machine core that the GPU calls: the interrupt
// controller and video timing, guest memory reads and packet keys, precise
// geometry, and the diagnostics' view of the running guest. The runtime
// declares them; the GPU tests link doubles from tests/gpu/.
#pragma once

#include "runtime/dispatch/dispatch.h"         // g_debug_current_func_addr
#include "runtime/gte/gte_enhance.h"      // geometry correction, precision words, frame-generation sources
#include "runtime/irq/interrupts.h"       // psx_irq_raise, video timing, exception state
#include "runtime/memory/memory.h"           // psx_read_word, psx_read_half, g_psx_ram_size
#include "runtime/services/memory_services.h"  // debug_cpu_ptr
#include "runtime/dispatch/mixed_dispatch.h"   // g_exec_phase
#include "runtime/memory/mod_arenas.h"       // psx_gpu_packet_key
#include "runtime/gte/pgxp.h"             // precise vertices, projections, triangle notes
