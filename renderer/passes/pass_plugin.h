// The plug-in interface of render passes, stereo pairs, local views, the
// render pose and view, and the VR calls: records and C entry points.
#pragma once

#include <cstdint>

#include "runtime/cpu/cpu_state.h"

extern "C" {

struct PSXModRenderPassRequest {
    uint32_t struct_size;  // at least 16
    uint32_t argument;     // pass: phase 16.16 in 1..65535; stereo: frames 1..8; local view: 0
    uint16_t x, y, w, h;   // rectangle in VRAM pixels
};

struct PSXModRenderPassFrame {
    uint32_t struct_size;  // at least 20
    uint32_t period;       // source frames the generation spans, 1..8
    uint32_t offset;       // source frames after the current interval's end, 0..8
    uint16_t x, y, w, h;
};

struct PSXModRenderPose {
    uint32_t struct_size;  // at least 76
    int32_t rotation[9];   // 4.12 fixed point, each -4096..4096
    int32_t translation[3];
    uint32_t mode;      // 0 pose only, 1 pose with projection
    uint32_t reserved;  // at most 0xFFFF
    int32_t projection[4];  // 16.16: focal x, focal y, centre offset x, centre offset y
};
static_assert(sizeof(PSXModRenderPose) == 76, "the render pose is 76 bytes");

typedef int (*PSXModPassCallback)(CPUState* ctx, void* user, uint32_t argument);
typedef int (*PSXModEyeCallback)(CPUState* ctx, void* user, uint32_t eye);

uint32_t psx_mod_render_pass_status(void);
uint32_t psx_mod_render_stereo_status(void);
uint32_t psx_mod_render_local_view_status(void);
int psx_mod_set_render_pass_netplay(int flag);
int psx_mod_set_render_pass_flip(uint32_t mode);
int psx_mod_set_stereo_presentation(uint32_t mode);
int psx_mod_local_view_scope(void);
int psx_mod_render_view_offset(int32_t x, int32_t y, int32_t z);
int psx_mod_render_view(const PSXModRenderPose* pose);
int psx_mod_run_guest_span(CPUState* ctx, uint32_t start, uint32_t end);
uint32_t psx_mod_render_pass_plan(uint32_t period, uint32_t offset, uint32_t* out, uint32_t capacity);
int psx_mod_render_pass(CPUState* ctx, const PSXModRenderPassRequest* request, PSXModPassCallback callback, void* user);
uint32_t psx_mod_render_pass_frame(CPUState* ctx, const PSXModRenderPassFrame* frame, PSXModPassCallback callback,
                                   void* user);
int psx_mod_render_stereo(CPUState* ctx, const PSXModRenderPassRequest* request, PSXModEyeCallback eye_callback,
                          void* user);
int psx_mod_render_local_view(CPUState* ctx, const PSXModRenderPassRequest* request, PSXModPassCallback callback,
                              void* user);
int psx_mod_activate_render_pass_rate(const char* package, const char* feature, const char* option, uint32_t flip);

}  // extern "C"

// The stereo driver's statistics.
struct RenderStereoStats {
    uint64_t requests, published, refused, failed, skipped;
    uint64_t last_request, last_cycle;
    uint64_t eye_cycle[2];
    uint64_t eye_hash[2];
    int32_t eye_view[2][3];
    double last_ms, avg_ms;
    int32_t current_eye;
    const char* reason;
    uint64_t fail_request, fail_last_published;
    int32_t fail_eye;
    const char* fail_reason;
};
void render_stereo_get_stats(RenderStereoStats* out);
