// The host view: what the renderer reads of the host shell (the on-screen
// images, the screenshot request, the presentation cadence, the netplay,
// rewind, self-check and fast-forward states, the plug-ins' frame-blending
// setters). The host fills it in as the program starts (host/services/
// view_install.cpp, kept by the host_view_filling link target, which the whole
// machine links); until then, and in a program without it, every entry is
// empty and each call gives the answer of an idle host: no image to show, no
// screenshot asked, no netplay, rewind or fast-forward.
#pragma once

#include <cstddef>
#include <cstdint>

struct HostView {
    // On-screen images (pixels, size; non-zero when there is one). May be null (none).
    int (*osd_needs_present)();
    int (*osd_image)(const uint32_t** pixels, int* width, int* height);
    int (*osd_volume_image)(const uint32_t** pixels, int* width, int* height);
    int (*rewind_overlay_image)(const uint32_t** pixels, int* width, int* height);
    int (*savestate_menu_overlay_image)(const uint32_t** pixels, int* width, int* height);
    // The OSD image was presented. May be null.
    void (*osd_present_done)();
    // The rewind strip's slide (0 at rest) and whether rewind is open. May be null (0).
    float (*rewind_slide)();
    int (*rewind_is_open)();
    // A screenshot request: takes the asked path (false when none), reports the
    // result. May be null (none asked).
    bool (*present_shot_take)(char* buffer, std::size_t size);
    void (*present_shot_done)(int ok);
    // The display's vertical sync sets the presentation cadence. May be null (false).
    bool (*present_vsync_owns_cadence)();
    // Netplay: a session is active, the frame is being re-simulated, the local
    // views are shed or cleared. May be null (0; nothing shed).
    int (*netplay_active)();
    int (*netplay_is_resimulating)();
    int (*netplay_local_view_shed)();
    void (*netplay_local_view_clear)();
    // The determinism self-check re-simulates; fast-forward is on. May be null (false, 0).
    bool (*selfcheck_resim_active)();
    int (*presentation_fast_forward)();
    // The plug-ins' frame-blending setters (rate, blend mode, source); their
    // result as the plug-in interface gives it. May be null (0: not taken).
    int (*set_frame_interpolation)(unsigned fps);
    int (*set_frame_interpolation_blend)(unsigned mode);
    int (*set_frame_interpolation_source)(unsigned source);
};

extern HostView g_host_view;

inline int host_view_osd_needs_present() { return g_host_view.osd_needs_present ? g_host_view.osd_needs_present() : 0; }
inline int host_view_osd_image(const uint32_t** pixels, int* width, int* height) {
    return g_host_view.osd_image ? g_host_view.osd_image(pixels, width, height) : 0;
}
inline int host_view_osd_volume_image(const uint32_t** pixels, int* width, int* height) {
    return g_host_view.osd_volume_image ? g_host_view.osd_volume_image(pixels, width, height) : 0;
}
inline int host_view_rewind_overlay_image(const uint32_t** pixels, int* width, int* height) {
    return g_host_view.rewind_overlay_image ? g_host_view.rewind_overlay_image(pixels, width, height) : 0;
}
inline int host_view_savestate_menu_overlay_image(const uint32_t** pixels, int* width, int* height) {
    return g_host_view.savestate_menu_overlay_image ? g_host_view.savestate_menu_overlay_image(pixels, width, height)
                                                    : 0;
}
inline void host_view_osd_present_done() {
    if (g_host_view.osd_present_done) g_host_view.osd_present_done();
}
inline float host_view_rewind_slide() { return g_host_view.rewind_slide ? g_host_view.rewind_slide() : 0.0f; }
inline int host_view_rewind_is_open() { return g_host_view.rewind_is_open ? g_host_view.rewind_is_open() : 0; }
inline bool host_view_present_shot_take(char* buffer, std::size_t size) {
    return g_host_view.present_shot_take && g_host_view.present_shot_take(buffer, size);
}
inline void host_view_present_shot_done(int ok) {
    if (g_host_view.present_shot_done) g_host_view.present_shot_done(ok);
}
inline bool host_view_present_vsync_owns_cadence() {
    return g_host_view.present_vsync_owns_cadence && g_host_view.present_vsync_owns_cadence();
}
inline int host_view_netplay_active() { return g_host_view.netplay_active ? g_host_view.netplay_active() : 0; }
inline int host_view_netplay_is_resimulating() {
    return g_host_view.netplay_is_resimulating ? g_host_view.netplay_is_resimulating() : 0;
}
inline int host_view_netplay_local_view_shed() {
    return g_host_view.netplay_local_view_shed ? g_host_view.netplay_local_view_shed() : 0;
}
inline void host_view_netplay_local_view_clear() {
    if (g_host_view.netplay_local_view_clear) g_host_view.netplay_local_view_clear();
}
inline bool host_view_selfcheck_resim_active() {
    return g_host_view.selfcheck_resim_active && g_host_view.selfcheck_resim_active();
}
inline int host_view_presentation_fast_forward() {
    return g_host_view.presentation_fast_forward ? g_host_view.presentation_fast_forward() : 0;
}
inline int host_view_set_frame_interpolation(unsigned fps) {
    return g_host_view.set_frame_interpolation ? g_host_view.set_frame_interpolation(fps) : 0;
}
inline int host_view_set_frame_interpolation_blend(unsigned mode) {
    return g_host_view.set_frame_interpolation_blend ? g_host_view.set_frame_interpolation_blend(mode) : 0;
}
inline int host_view_set_frame_interpolation_source(unsigned source) {
    return g_host_view.set_frame_interpolation_source ? g_host_view.set_frame_interpolation_source(source) : 0;
}
