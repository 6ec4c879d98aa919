// The internal resolution: named or numeric requests with an optional
// supersampling factor, turned into the renderer's integer scale.
#pragma once

extern bool g_video_hidpi_window;

const char* psx_ir_label_for(int value);
int psx_ss_parse_milli(const char* text);
int psx_resolve_internal_scale_ss(int value, int ref_lines, int display_lines, int max_scale, int ss_milli);
// The value in force: the environment's override, else a mod's request, else the setting.
int psx_effective_internal_resolution();
void apply_internal_resolution(int display_lines);
void psx_video_resolution_info(int* value, int* ref_lines, int* requested_scale, bool* hidpi, int* window_w,
                               int* window_h, int* pixel_w, int* pixel_h);
