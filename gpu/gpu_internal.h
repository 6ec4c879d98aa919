// Shared between the GPU core's own files: state of the display, VBlank and
// command-front Parts that the port and the reset touch.
#pragma once

#include <cstdint>

// 24-bit display support.
extern int32_t s_d24_upload_x1;
extern int32_t s_d24_present_hold;
extern int32_t s_d24_prev_disp_h;

// Split-screen trace of the running frame and the ages of each half.
struct SplitTrace {
    uint8_t left_seen;
    uint8_t right_seen;
    uint16_t display_w;
    uint16_t display_h;
};
extern SplitTrace split_trace_this;
extern uint8_t split_recent_left_age, split_recent_right_age;
extern uint16_t split_recent_display_w, split_recent_display_h;

// Drawing-offset statistics of the running and the last frame.
extern int32_t g_doff_min_this, g_doff_max_this, g_doff_cnt_this;
extern int32_t g_doff_min_last, g_doff_max_last, g_doff_cnt_last;

// Display-side reset steps run by gpu_reset_state.
void gpu_display_reset_state();
void gpu_front_reset_state();

// Command front and decoder.
void gp0_execute_command();
void gp0_draw_primitive(uint32_t command);
void gp0_dispatch_command(uint32_t command);
void parse_vertex(uint32_t word, int32_t* x, int32_t* y);
bool gp0_wide_vertex_rule();
void gp0_exec_fill_rect();
void gp0_exec_draw_mode();
void gp0_exec_draw_area_tl();
void gp0_exec_draw_area_br();
void gp0_exec_draw_offset();
extern int32_t ws_shared_ui_copy;

// Primitive tests shared by the front and the decoder.
void prim_sx_extent(uint32_t command, int32_t* out_min, int32_t* out_max);
void split_trace_note_draw_area();
bool gpu_triangle_rejected(const int32_t* xs, const int32_t* ys, int a, int b);
bool draw_area_out_bbox(const int32_t* xs, const int32_t* ys, int n);
int draw_area_wide_x_margin();
// Horizontal bounds of the drawing area widened by the native-wide margin.
void draw_area_wide_bounds(int32_t* left, int32_t* right);

// Side data of each triangle for the backend (precise corners, depths,
// perspective weights).
void prepare_precise_triangle(int i0, int i1, int i2, const int32_t* xs, const int32_t* ys);
void prepare_texture_triangle(int i0, int i1, int i2);
bool native_wide_projective_draw();
extern int s_texture_correction_enabled;
extern uint64_t s_texcorr[5];
