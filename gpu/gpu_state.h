// The emulated GPU: state, ports and command assembly. All state lives in
// file-level variables and is touched on the emulation thread only.
#pragma once

#include <cstdint>

// VRAM: 1024 x 512 pixels, row-major, pixel (x, y) at y * 1024 + x.
constexpr int VRAM_WIDTH = 1024;
constexpr int VRAM_HEIGHT = 512;
extern uint16_t vram[VRAM_WIDTH * VRAM_HEIGHT];

// GP0 port states.
enum Gp0PortState : uint32_t { GP0_IDLE = 0, GP0_COLLECTING = 1, GP0_CPU_TO_VRAM = 2, GP0_FLAT_POLYLINE = 3,
                               GP0_SHADED_POLYLINE = 4 };

// Command assembly.
extern uint32_t gp0_state;
extern uint32_t gp0_cmd_buf[16];
extern uint32_t gp0_words_collected, gp0_words_needed;
extern uint32_t gp0_next_source_addr;
extern uint32_t gp0_cmd_source_addr;
extern uint16_t polyline_color;
extern int32_t polyline_prev_x, polyline_prev_y;
extern uint16_t polyline_prev_c;
extern uint32_t polyline_semi_trans;
extern uint32_t polyline_has_prev;

// CPU-to-VRAM transfer.
extern uint16_t vram_write_x, vram_write_y, vram_write_w, vram_write_h, vram_write_col, vram_write_row;
extern uint32_t vram_write_remaining;
extern uint16_t vram_write_pixels[VRAM_WIDTH * VRAM_HEIGHT];

// VRAM-to-CPU transfer.
extern uint32_t vram_read_active;
extern uint16_t vram_read_x, vram_read_y, vram_read_w, vram_read_h, vram_read_col, vram_read_row;
extern uint32_t gpuread_latch;

// Drawing environment.
extern int32_t texpage_x, texpage_y, semi_transparency, texpage_colors, dither_enabled, draw_to_display,
    texture_disable, set_mask_bit, check_mask_bit;
extern uint32_t texture_window_value;
extern int32_t draw_area_left, draw_area_top, draw_area_right, draw_area_bottom, draw_offset_x, draw_offset_y;

// Display and status.
extern int32_t display_area_x, display_area_y, h_display_x1, h_display_x2, v_display_y1, v_display_y2, hres1, hres2,
    vres, video_mode, display_depth, vertical_interlace, reverse_flag, display_disabled, interlace_field, lcf,
    irq1_flag, dma_direction, s_power_on_video_mode;
extern uint32_t gpustat_poll_count;
extern uint64_t g_pollhack_vblank_count;

// Counters.
extern uint64_t gp0_write_count;
extern uint32_t gp0_opcode_count[256];
extern uint64_t gp0_draw_count, gp0_fill_count, gp0_copy_count, gp0_env_count, gp0_nop_count;
// Words the console accepts and ignores but that no command handles: GP0
// opcodes 0x1F and 0xF0-0xFE, GP1 commands 0x09-0x0F and 0x20-0x3F.
extern uint64_t gp0_ignored_count, gp1_ignored_count;

// Display-buffer x positions seen by GP1 0x05 (used by the widescreen code).
extern int32_t ws_fb_base[4];
extern int32_t ws_fb_n;

// Transfer histories (read by the diagnostics).
struct GpuUploadHistoryEntry {
    uint16_t x, y, w, h;
    uint32_t first_words[4];
    uint32_t words;
    uint32_t func, sp, ra, r17, r18, r4, r5;
    uint32_t frame;
    uint32_t stack[10];
};
struct GpuReadHistoryEntry {
    uint16_t x, y, w, h;
    uint32_t func, sp, r17;
    uint32_t first_words[4];
    uint32_t reads;
    uint32_t frame;
};
extern GpuUploadHistoryEntry a0_history[128];
extern int32_t a0_history_count, a0_capture_slot;
extern GpuReadHistoryEntry c0_history_fwd[256];
extern uint64_t c0_history_count_fwd;
extern int32_t c0_capture_slot_fwd;

// Ports.
void gpu_write_gp0(uint32_t word);
void gpu_write_gp1(uint32_t word);
uint32_t gpu_read_gpustat();
// GPUSTAT as a read would return it now, without the read's effects.
uint32_t gpu_peek_gpustat();
// GPUSTAT reads that can still be made before the poll count wraps (where the
// poll workaround acts), and the effect of n such reads on the GPU (the count).
uint32_t gpu_gpustat_reads_before_wrap();
void gpu_gpustat_reads_taken(uint32_t n);
uint32_t gpu_read_gpuread();
void gpu_set_gp0_source(uint32_t addr);
int gp0_command_word_count(uint32_t opcode);
int gpu_gp0_command_word_count(uint32_t opcode);

// Lifecycle.
void gpu_init();
void gpu_set_power_on_video_mode(int pal);
void gpu_reset_state(int clear);
void gp0_commit_cpu_to_vram();

// Transfer starts (the decoder calls them for 0xA0-0xBF and 0xC0-0xDF).
void gpu_begin_cpu_to_vram(uint32_t pos_word, uint32_t size_word);
void gpu_begin_vram_to_cpu(uint32_t pos_word, uint32_t size_word);

// BGR555 colour of a 24-bit command colour.
inline uint16_t gpu_color15(uint32_t w) {
    return static_cast<uint16_t>(((w >> 3) & 0x1F) | ((w >> 6) & 0x3E0) | ((w >> 9) & 0x7C00));
}
