// The entries the GPU core puts into the machine core's GPU port
// (g_gpu_core_port, trace/device_port.h), by the GPU's names: the GPU's start-up
// filling (port_install.cpp) and the test doubles of a core without the GPU
// (tests/runtime/common/device_doubles.cpp) fill the port with the same list,
// each finding the names its program links. An entry already filled is kept.
#pragma once

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/ws_prims.h"
#include "trace/device_port.h"
#include "trace/port_fill.h"

inline void gpu_core_port_fill_entries() {
    GpuCorePort& p = g_gpu_core_port;
    port_fill(p.read_gpustat, gpu_read_gpustat);
    port_fill(p.read_gpuread, gpu_read_gpuread);
    port_fill(p.write_gp0, gpu_write_gp0);
    port_fill(p.write_gp1, gpu_write_gp1);
    port_fill(p.set_gp0_source, gpu_set_gp0_source);
    port_fill(p.vblank_tick, gpu_vblank_tick);
    port_fill(p.vblank_clear_deferred_present, gpu_vblank_clear_deferred_present);
    port_fill(p.validate_linked_list_header, gpu_ws_validate_linked_list_header);
    port_fill(p.validate_linked_list_node, gpu_ws_validate_linked_list_node);
    port_fill(p.set_gp0_linked_list_node, gpu_set_gp0_linked_list_node);
    port_fill(p.begin_linked_list, gpu_ws_begin_linked_list);
    port_fill(p.prepass_linked_list, gpu_ws_prepass_linked_list);
    port_fill(p.end_linked_list, gpu_ws_end_linked_list);
    port_fill(p.restore_linked_list_rank, gpu_ws_restore_linked_list_rank);
}
