// What the memory map and the MMIO decode call in other components: the code
// status of RAM, DMA state, lockstep and data-shard capture, precise geometry,
// the render-pass engine and the diagnostics' store watches.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "trace/overlay_port.h"
#include "trace/renderer_port.h"

extern "C" {

// Code status of RAM.
void dirty_ram_mark_kernel_write(u32 addr);
void text_guard_note_write(u32 addr, u32 value, u32 len);
void overlay_watch_note_write(u32 addr, u32 len);
void dirty_ram_reset_for_memory_init(void);

// DMA: nesting depth of running transfers and who started the running one.
extern int g_dma_exec_depth;
extern u32 g_dma_initiator_pc;
struct PsxDmaRunning {
    u32 channel, madr, bcr;
};
PsxDmaRunning psx_dma_running(void);

// Lockstep record (1) and replay (2), data-shard capture.
extern int g_ls_mode;
extern int g_ls_suppress_record;
extern int g_ds_recording;
void psx_ls_mark_unreplayable(void);
u32 psx_ls_read_hook(u32 addr, u32 size);
void psx_ls_record_read(u32 addr, u32 size, u32 value);
void psx_ls_write_hook(u32 addr, u32 size, u32 value);
void ds_note_read(u32 addr, u32 size);
void ds_note_store(u32 addr, u32 size);
void ds_note_dma_write(void);

// Render passes (guest code re-run for presentation effects).
extern int g_psx_render_pass_active;
struct PsxRenderPassStoreTarget {
    u8* ram;
    u32 ram_size;
    u8* scratchpad;
    u32 scratchpad_size;
    int absorbed;
    void (*mmio_write)(u32 addr, u32 value, u32 size);
};
int render_pass_store_to(const PsxRenderPassStoreTarget* target, u32 addr, u32 value, u32 size);
int render_pass_mmio_read_allowed(u32 addr, u32 size);

// Overlay runtime: flush of cycles charged inside a running native overlay
// function and the shadow run's MMIO watch (trace/overlay_port.h).

// Diagnostics: store and read watches, MMIO traces. The RAM read watch
// (g_ram_read_watch_active, debug_server_trace_ram_read_watch) and the debug
// CPU (debug_cpu_ptr) are trace/hooks.h's; g_parity_trace_armed and
// g_card_data_writes_armed are non-zero while the parity trace and the
// memory-card data-write watch are armed: RAM stores call
// parity_trace_note_write and card_data_writes_check only then
// (trace/rings.h, whose owners keep these flags).

}  // extern "C"

#include "trace/hooks.h"
#include "trace/rings.h"
