#pragma once
// What the diagnostics read of the other subsystems. The guest core's state is read
// directly; the host shell, the devices and the overlay runtime are reached through
// weak references, so that a program built without them (the core's own tests) still
// links, and a value whose owner is absent reads as zero.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/png_writer.h"
#include "runtime/cpu/cpu_state.h"

#define DEBUG_WEAK __attribute__((weak))

// Host shell.
extern uint64_t s_frame_count DEBUG_WEAK;
extern uint32_t g_present_slow_count DEBUG_WEAK;

// GPU core and the software rasteriser (display, VRAM, the wide surface).
struct GpuDisplayInfo;
void gpu_get_display_info(GpuDisplayInfo* info) DEBUG_WEAK;
void gpu_display_pixel_rgb(const GpuDisplayInfo* info, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) DEBUG_WEAK;
void gpu_display_pixel_rgb_in(const uint16_t* vram_image, const GpuDisplayInfo* info, int x, int y, uint8_t* r,
                              uint8_t* g, uint8_t* b) DEBUG_WEAK;
uint16_t* gpu_get_vram() DEBUG_WEAK;
int gr_backend() DEBUG_WEAK;
int gr_scale() DEBUG_WEAK;
int gr_render_display(uint32_t* out, int pitch, int x, int y, int w, int h) DEBUG_WEAK;
int gr_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h) DEBUG_WEAK;
int gr_render_wide_display(uint32_t* out, int pitch, int base, int row, int rows) DEBUG_WEAK;
int gr_wide_dump_full(uint32_t* out, int capacity, int* out_w, int* out_h, int base) DEBUG_WEAK;
int gr_wide_supported() DEBUG_WEAK;
int ws_nw_extra() DEBUG_WEAK;
int ws_nw_present_width() DEBUG_WEAK;
int gpu_ws_netplay_local_viewport_width() DEBUG_WEAK;
int gpu_ws_netplay_local_viewport_base_x() DEBUG_WEAK;
void gpu_gp0_ring_set_frozen(int frozen) DEBUG_WEAK;
extern uint64_t gp0_write_count DEBUG_WEAK;  // words written to GP0

// OpenGL renderer: the CPU copy of VRAM, read-backs and the render thread.
void gl_renderer_sync_cpu() DEBUG_WEAK;
int gl_renderer_fbo_peek_deferred(int x, int y, int w, int h, uint16_t* words) DEBUG_WEAK;
int gl_renderer_read_display_hires(int x, int y, int w, int h, uint32_t* dst, int capacity_texels, int* out_w,
                                   int* out_h) DEBUG_WEAK;
void gl_renderer_render_thread_sync(const char* label) DEBUG_WEAK;

// Host shell: the on-screen text image (the rest of the host through trace/debug_host_view.h).
int host_osd_image(const std::uint32_t** pixels, int* width, int* height) DEBUG_WEAK;

// Console devices.
void sio_get_freeze_diag(int* pending_out, int* countdown_out, std::uint16_t* stat_out, std::uint16_t* ctrl_out,
                         int* card_active_out) DEBUG_WEAK;
std::uint32_t sio_get_mc_max_state() DEBUG_WEAK;
std::uint32_t sio_get_tx_writes() DEBUG_WEAK;

// Overlay runtime.
uint32_t overlay_loader_get_inprogress() DEBUG_WEAK;
int overlay_loader_load_frozen() DEBUG_WEAK;
int overlay_loader_registered_count() DEBUG_WEAK;
void overlay_loader_get_status(int* active, int* registered, int* regions_checked, char* cache_dir,
                               int cache_dir_size, char* game_id, int game_id_size, uint32_t* checked_crcs,
                               int max_crcs, int* crc_count, uint32_t* last_crc, int* file_found) DEBUG_WEAK;
void overlay_loader_get_counters(uint32_t* loads, uint32_t* invalidations, uint32_t* no_manifest,
                                 uint64_t* native_dispatches, uint64_t* interp_dispatches, uint64_t* stale_blocked,
                                 uint32_t* last_write_pc, uint32_t* last_write_addr, uint32_t* last_write_size,
                                 uint32_t* loads_again, uint32_t* revalidations) DEBUG_WEAK;
const char* autocompile_degraded_reason() DEBUG_WEAK;

// Guest core state that the core does not keep in this system (read as zero until it does).
extern "C" {
extern u32 g_psx_recursion_func DEBUG_WEAK;
struct PsxDirtyBlockLogRecord {
    u64 seq;
    u32 target, ra, a0, a1, a2, a3, t0, t1, sp, frame;
};
extern u64 g_dirty_ram_block_log_seq DEBUG_WEAK;
extern PsxDirtyBlockLogRecord g_dirty_ram_block_log DEBUG_WEAK;
extern u64 g_vblank_raise_count DEBUG_WEAK, g_vblank_deliver_count DEBUG_WEAK, g_vblank_ack_count DEBUG_WEAK,
    g_irq_deliver_count DEBUG_WEAK;
extern u32 g_bail_first_site_ra DEBUG_WEAK, g_bail_first_wild_pc DEBUG_WEAK, g_bail_first_frame DEBUG_WEAK,
    g_bail_first_in_exc DEBUG_WEAK;
extern u32 g_ra_tw_latched DEBUG_WEAK, g_ra_tw_site DEBUG_WEAK, g_ra_tw_pc DEBUG_WEAK, g_ra_tw_prev_ra DEBUG_WEAK,
    g_ra_tw_frame DEBUG_WEAK, g_ra_tw_in_exc DEBUG_WEAK, g_ra_tw_sp DEBUG_WEAK;
}

// The unknown-dispatch ring (trace/unknown_dispatch.cpp), read weakly by the report.
extern "C" {
void crash_trace_unknown_get(struct UnknownDispatchRecord* out, uint64_t index) DEBUG_WEAK;
uint64_t crash_trace_unknown_seq_get(void) DEBUG_WEAK;
}

// The debug server's send-stall time (it keeps it; 0 while it does not run).
extern uint64_t s_tcp_send_stall_ms;

// A weak variable's value, or zero when its owner is absent.
template <typename T>
inline T weak_value(const T* variable) {
    return variable ? *variable : T{};
}

// The host frame counter, 0 without the host shell.
inline uint64_t debug_frame_count() { return weak_value(&s_frame_count); }
