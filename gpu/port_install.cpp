// Fills the machine core's GPU port (g_gpu_core_port, trace/device_port.h) with
// the GPU core's entries, before main, in every program that keeps this file:
// those that link gpu_port_filling (the whole machine does). An entry a test's
// double filled first is kept.
#include "gpu/port_entries.h"

// The run of empty nodes makes the GPU's own per-node calls: it is filled only
// when those entries are the GPU's (not a test's doubles).
void gpu_port_install() {
    gpu_core_port_fill_entries();
    GpuCorePort& p = g_gpu_core_port;
    port_fill(p.gp0_write_count, &gp0_write_count);
    port_fill(p.peek_gpustat, gpu_peek_gpustat);
    port_fill(p.gpustat_reads_before_wrap, gpu_gpustat_reads_before_wrap);
    port_fill(p.gpustat_reads_taken, gpu_gpustat_reads_taken);
    if (p.validate_linked_list_header == &gpu_ws_validate_linked_list_header &&
        p.validate_linked_list_node == &gpu_ws_validate_linked_list_node &&
        p.set_gp0_linked_list_node == &gpu_set_gp0_linked_list_node)
        port_fill(p.empty_linked_list_nodes, gpu_ws_empty_linked_list_nodes);
}

// The anchor that gpu_port_filling tells the linker to keep.
extern "C" const bool g_gpu_port_installed = (gpu_port_install(), true);
