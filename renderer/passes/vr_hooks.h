// The VR session and Vulkan entry points, which in this system answer that no
// session or device exists; the plug-in VR calls with their checks, the
// desktop mirror mode, and the pose maths that turn VR poses into the render
// pose of a pass or into a relative transform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/passes/pass_plugin.h"
#include "renderer/passes/pass_records.h"

struct GrBackend;


// A VR pose: unit quaternion and position; a field of view: four angles in radians.
struct VrQuat {
    double x, y, z, w;
};
struct VrFov {
    double left, right, up, down;
};

extern "C" {
int psx_openxr_enable(int flag);
uint64_t psx_openxr_shutdown(void);
uint64_t psx_openxr_recenter(void);
int psx_openxr_input(void* record);
void psx_openxr_input_snapshot(void* out);
int psx_openxr_hands(void* record);
void psx_openxr_stats(PsxOpenXrStats* out);
int psx_openxr_interp_gate(int a, int b, int c, int d);
int psx_openxr_view(void);
int psx_openxr_begin(int w, int h, double units);
int psx_openxr_quad(double distance, double width, double height);
int psx_openxr_end(void* context, int (*copy)(int eye, unsigned texture, int w, int h));
void psx_openxr_pair_metadata(uint64_t request, uint64_t cycle);
void psx_openxr_native_metadata(uint64_t frame);

int psx_mod_openxr_enable(int flag);
uint64_t psx_mod_openxr_recenter(void);
int psx_mod_openxr_quad(void);
int psx_mod_openxr_native_surface(double distance, double width, double units);
int psx_mod_openxr_begin(int w, int h, double units);
int psx_mod_openxr_view(void);
int psx_mod_openxr_input(void* record);
int psx_mod_openxr_hands(void* record);
int psx_mod_openxr_end(int submit);
}
int psx_openxr_session_active();

int xr_mirror_mode();
int xr_mirror_active();
int matrix(const VrQuat& q, double out[9]);
int vr_pose_to_view(const VrQuat& ref_rot, const double ref_pos[3], const VrQuat& eye_rot, const double eye_pos[3],
                    const VrFov& fov, double units, int w, int h, PSXModRenderPose* out);
int vr_pose_to_transform(const VrQuat& ref_rot, const double ref_pos[3], const VrQuat& eye_rot,
                         const double eye_pos[3], double units, double out_matrix[9], double out_vector[3]);

// The GL copies a session would call to fill its images (never called here):
// a shown stereo eye, the window's native surface, and their colour draw.
int openxr_copy_eye(int eye, unsigned texture, int w, int h);
int openxr_copy_native(void* context, unsigned texture, int w, int h);
int openxr_color_draw(unsigned texture, int w, int h, int flip, float gamma, int linear);
void openxr_copy_shutdown();
extern int s_native_surface_rect[4];
// The swap path's native-surface hand-off: every present notes its image
// rectangle (pending for paths 0-3 while native surfaces are enabled), and the
// swap offers a pending one inside the window to the VR session as a quad.
void vr_native_surface_note(int path, int x, int y, int w, int h);
void vr_native_surface_offer(int win_w, int win_h, uint64_t frame);

// Vulkan: no renderer of that kind exists here.
int vk_renderer_init_context(SDL_Window* window);
int vk_renderer_present_vram();
int vk_renderer_present_wide();
void vk_renderer_shutdown();
void vk_renderer_present_cpu();
void vk_renderer_present_blank();
void vk_renderer_sync_cpu();
void vk_renderer_restage_vram_after_savestate();
void vk_renderer_set_present_mode(int mode);
void vk_renderer_set_display_aspect(int num, int den);
int vk_perf_json(char* buffer, size_t size);
const GrBackend* vk_backend_get();
