// The recording backend: while the render thread runs, the GPU core calls
// GL_RT_BACKEND, whose operations record themselves into the command ring
// (or, when they need the GL state at once, synchronise and run the GL
// operation directly); the mirror of GL-side state that answers queries
// without stopping the render thread; the present record with its overlay
// images; and the render thread's view of the current primitive and of the
// widescreen environment.
#pragma once

#include <cstdint>

#include "gpu/gr_backend.h"
#include "trace/frame_counter.h"

extern const GrBackend GL_RT_BACKEND;

// Operation numbers of the ring records.
enum RthOp : uint16_t {
    RTH_SEMI = 1, RTH_MASK = 2, RTH_TEXWIN = 3, RTH_MODULATION = 4, RTH_PRECISE = 5, RTH_PERSPECTIVE = 6,
    RTH_FILL = 7, RTH_COPY = 8, RTH_FLAT_TRI = 9, RTH_GOURAUD_TRI = 10, RTH_TEX_TRI = 11, RTH_SHADED_TEX_TRI = 12,
    RTH_FLAT_RECT = 13, RTH_TEX_RECT = 14, RTH_TEX_RECT_SCALED = 15, RTH_LINE = 16, RTH_SHADED_LINE = 17,
    RTH_VRAM_WRITE = 18, RTH_TRANSFER_IN = 19, RTH_DRAW_AREA = 20, RTH_DRAW_OFFSET = 21, RTH_WIDE_CONFIGURE = 22,
    RTH_WIDE_VIEW = 23, RTH_WIDE_TARGET = 24, RTH_WIDE_DISABLE = 25, RTH_WIDE_CLEAR = 26, RTH_WIDE_MARGINS = 27,
    RTH_PROJECTED = 28, RTH_WIDE_RECOVERY = 29, RTH_INTERP_SUSPEND = 30, RTH_PRESENT_VRAM = 31,
    RTH_PRESENT_WIDE = 32, RTH_MODE = 33, RTH_PEEK = 34, RTH_DYN_STEP = 36, RTH_FRAME_COST = 37,
    RTH_FG_SOURCE = 38, RTH_DEPTH = 39, RTH_HD_NOTE = 40, RTH_DITHER = 41
};

// Recording mirror.
extern int s_rthm_scale, s_rthm_wide_w, s_rthm_wide_off, s_rthm_cur;
extern int s_rthm_base[4], s_rthm_area[4];
// Last recorded widescreen environment and the render thread's copy.
extern int s_rthe_flat_bd, s_rthe_vp_w, s_rthe_bg_full;
extern int s_rths_flat_bd, s_rths_vp_w, s_rths_bg_full;
// The current record's primitive context on the render thread.
extern int s_rthx_prim, s_rthx_tagged, s_rthx_backdrop;

struct RthOverlays {
    int active, needs_present;
    const uint32_t* pixels[4];  // on-screen display, volume, rewind, savestate menu
    int width[4], height[4];
    float slide;
};
// A present record's header: the overlays' sizes and the present's
// arguments; the overlay images follow it.
constexpr uint32_t kRthPresentHeaderBytes = 80;
// Every record ends with the host frame and the guest cycle it was recorded
// at (two 64-bit words after the operation's own payload, counted in the
// record's payload bytes): the render thread stamps what it runs with them.
constexpr uint32_t kRthStampBytes = 16;
extern RthOverlays s_rth_ov;
extern uint64_t s_rth_presents, s_rth_presents_stale;

// 1 when the caller must record, 0 when it runs the GL operation itself.
int rth_record_mode();
// Writes a present record (op 31 or 32); 0 when refused.
int rth_record_present(uint16_t op, int count, const int32_t* words);
// Executes a present record on the render thread.
void rth_present_payload(uint16_t op, const void* payload);
// Makes a present record's overlay images the ones the next swap draws.
void rth_install_overlays(const void* payload);
// Refills the mirror from the live GL state (start and hand-back).
void rth_mirror_from_gl();
// The draw tag of a primitive record: bit 0 classified, bit 1 widescreen
// tagged, bits 2-3 the backdrop class.
uint16_t rth_draw_tag();
// Records a small record of 32-bit words; false when it was refused.
bool rth_record_words(uint16_t op, uint16_t tag, const uint32_t* words, int count);
// Reserves a record of `bytes` payload bytes followed by the recording
// thread's stamp, which it writes; null when refused (rt_cmd_commit
// publishes it).
void* rth_cmd_begin(uint16_t op, uint16_t tag, uint32_t bytes);
// The stamp a record's payload (or a kept copy of it) ends with; zero for a
// payload too short to hold one.
RecordedStamp rth_record_stamp(const void* payload, uint32_t payload_bytes);

// The widescreen environment and primitive answers as the current thread
// sees them (the render thread: the recorded copies).
int rth_flat_backdrop_enabled();
int rth_local_viewport_width();
int rth_background_requires_full_composite();
int rth_prim_is_tagged();
int rth_prim_in_backdrop();
// The four overlay images as the swap sees them; false when absent.
bool rth_overlay(int index, const uint32_t** pixels, int* width, int* height);
int rth_osd_needs_present();
// Replacement-texture handling on (non-zero) or off (renderer/vram/vram_mirror.cpp).
void gl_renderer_set_hd_texture_mode(int on);
