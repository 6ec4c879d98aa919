// Netplay presentation (see netplay_present.h).
#include "host/netplay/netplay_present.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/gpu_display.h"
#include "gpu/widescreen.h"
#include "renderer/effects/frame_pacer.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/netplay/netplay.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/present/sw_present.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_render.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/mdec.h"

using namespace sdl3;

// Decides, frame by frame, whether netplay shows a new picture, repeats the last one or skips
// presenting. netplay_resim_present_hold compares the simulation tick with a watermark and sends
// frames that were already shown to netplay_hold_last_present_tick, except for an occasional live
// one during a long catch-up. Held and ordinary presents feed the same gap samples. Time stamps
// use 0 for "never", so they are stored through stamp(). The state is plain globals without
// locking.
uint64_t s_hold_last_ms = 0;
uint32_t s_netplay_present_sim_watermark = 0;
int32_t s_netplay_depth24_present_skip = 0;
int32_t s_fmv_present_div = -1;
uint32_t s_present_gaps_ms[kPresentGapCapacity];
int s_present_gaps_n = 0;

namespace {

uint64_t s_catchup_live_last_ms = 0;
uint32_t s_catchup_last_sim_tick = 0;
uint64_t s_present_last_ms = 0;
int32_t s_netplay_timing = -1;  // PSX_NETPLAY_TIMING, -1 until read

bool netplay_timing_on() {
    if (s_netplay_timing < 0) {
        // Read once and kept. Unset, empty or anything that starts with '0' means off.
        const char* v = std::getenv("PSX_NETPLAY_TIMING");
        s_netplay_timing = (v && v[0] != '\0' && v[0] != '0') ? 1 : 0;
    }
    return s_netplay_timing == 1;
}

// A time stamp that is never 0 (0 means "never").
uint64_t stamp(uint64_t now) { return now ? now : 1; }

void note_gap(uint64_t now) {
    // The first present has no predecessor and gives no sample: presents at 100, 117 and 150 ms
    // record 17 and 33. Once the buffer is full, samples are dropped until it is emptied, but the
    // time stamp still moves on, so the next gap stays correct.
    if (s_present_last_ms != 0 && s_present_gaps_n < kPresentGapCapacity)
        s_present_gaps_ms[s_present_gaps_n++] = (uint32_t)(now - s_present_last_ms);
    s_present_last_ms = stamp(now);
}

// Both 0 and 0xFFFFFFFF count as "no tick" and must not be compared as tick numbers.
bool sim_tick_valid(uint32_t tick) { return tick != 0 && tick != 0xFFFFFFFFu; }

}  // namespace

uint32_t netplay_hold_interval_ms(double frame_period_ms) {
    const double rounded = frame_period_ms + 0.5;
    // Zero or less is caught before the cast, because converting a negative double to unsigned is
    // undefined. A period of 16.67 gives 17, 2 is raised to 8 and 40 is cut to 33.
    const uint32_t ms = rounded <= 0.0 ? 0u : (uint32_t)rounded;
    return std::clamp<uint32_t>(ms, 8, 33);
}

void netplay_hold_last_present_tick() {
    const uint32_t interval = netplay_hold_interval_ms(g_frame_period_ms);
    // Comes before the interval test, so that a call that presents nothing still suspends
    // interpolation.
    if (g_gl_active) gl_renderer_set_interpolation_suspended(1);
    const uint64_t now = SDL_GetTicks();
    if (s_hold_last_ms != 0 && now < s_hold_last_ms + interval) return;
    if (g_gl_active) {
        // A failed hold returns without touching s_hold_last_ms, so the next call tries again at
        // once instead of waiting out an interval.
        if (!gl_renderer_present_hold_last()) return;
    } else {
        if (!sdl_renderer || !sdl_texture || !s_sw_hold_valid) return;
        // Clears the whole target to black first, since the held rectangle need not cover it. The
        // OSD is drawn anew over the old picture.
        SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl_renderer);
        psx_sdl_render_copy(sdl_renderer, sdl_texture, &s_sw_hold_src, &s_sw_hold_dst);
        host_osd_draw_sdl(sdl_renderer);
        SDL_RenderPresent(sdl_renderer);
    }
    if (psx_netplay_active() && netplay_timing_on()) note_gap(now);
    s_hold_last_ms = stamp(now);
}

bool netplay_replay_catchup_should_live_present(uint32_t frontier_remaining) {
    if (frontier_remaining <= 24) return false;
    const uint64_t now = SDL_GetTicks();
    if (s_catchup_live_last_ms != 0 && now < s_catchup_live_last_ms + 150) return false;
    // Answering true uses up the 150 ms slot, so ask once per frame and only when the answer will
    // be acted on.
    s_catchup_live_last_ms = stamp(now);
    const uint32_t tick = psx_netplay_sim_tick();
    // Limits the log to one line per tick, even when the same tick is shown live again.
    if (tick != s_catchup_last_sim_tick) {
        s_catchup_last_sim_tick = tick;
        std::fprintf(stderr, "quillomar: rb catchup frontier_rem=%u sim=%u target=%u present=live\n",
                     frontier_remaining, tick, (unsigned)psx_netplay_rb_episode_target());
    }
    return true;
}

bool netplay_game_local_view(const GpuDisplayInfo& display, int* x, int* y, int* w, int* h) {
    if (display.depth24 || display.disabled || display.width == 0 || display.height == 0) return false;
    return psx_netplay_local_view(x, y, w, h) != 0;
}

int netplay_local_viewport_slot() {
    if (g_netplay_local_viewport != 1 || !psx_netplay_active() || !gpu_last_frame_vertical_split_screen()) return -1;
    const int port = psx_netplay_local_port();
    return (port == 0 || port == 1) ? port : -1;
}

void netplay_note_present() {
    if (!psx_netplay_active() || !netplay_timing_on()) return;
    note_gap(SDL_GetTicks());
}

void crop_rows_to_half(uint32_t* pixels, int* pitch, int rows, int port) {
    const int half = *pitch / 2;
    // The pitch counts pixels, not bytes. With pitch 640 and port 1, row 2 moves from 1600 to 640.
    // With an odd pitch of 641 the half is 320 and the right half starts at 321, so the middle
    // column is lost. For port 0, row 0 is copied onto itself, which memmove allows and memcpy
    // does not.
    const int offset = port == 0 ? 0 : *pitch - half;
    // Rows move towards the start of the buffer; a row's source never lies
    // before its destination, so moving them in order is safe.
    for (int r = 0; r < rows; ++r)
        std::memmove(pixels + (std::size_t)r * half, pixels + (std::size_t)r * *pitch + offset,
                     (std::size_t)half * sizeof(uint32_t));
    *pitch = half;
}

bool crop_present_to_netplay_local_viewport(uint32_t* pixels, int* pitch, int rows) {
    // A pitch of 1 would leave a half of zero width. On success the buffer and pitch are already
    // changed, so a second call on the same picture would halve it again.
    if (!pixels || rows <= 0 || !pitch || *pitch <= 1) return false;
    if (g_netplay_local_viewport != 1 || !psx_netplay_active() || !gpu_last_frame_vertical_split_screen()) return false;
    const int port = psx_netplay_local_port();
    if (port != 0 && port != 1) return false;
    crop_rows_to_half(pixels, pitch, rows, port);
    return true;
}

bool netplay_fmv_present_divider_skip(const GpuDisplayInfo& display) {
    if (!psx_netplay_active()) return false;
    if (!display.depth24 || !mdec_recently_active(8)) {
        // Resetting here makes the first frame of the next FMV one that is presented.
        s_netplay_depth24_present_skip = 0;
        return false;
    }
    if (s_fmv_present_div < 0) {
        s_fmv_present_div = 2;
        const char* v = std::getenv("PSX_NET_FMV_PRESENT_DIV");
        unsigned d = 0;
        // Only 1 to 8 is accepted; anything else keeps the default of 2, and 1 turns the divider
        // off.
        if (v && std::sscanf(v, "%u", &d) == 1 && d >= 1 && d <= 8) s_fmv_present_div = (int32_t)d;
    }
    if (s_fmv_present_div < 2) return false;
    if (s_netplay_depth24_present_skip > 0) {
        --s_netplay_depth24_present_skip;
        return true;
    }
    // One frame is shown, then divider - 1 are skipped: with 3 the pattern is show, skip, skip,
    // show.
    s_netplay_depth24_present_skip = s_fmv_present_div - 1;
    return false;
}

bool netplay_resim_present_hold() {
    if (!psx_netplay_active() || !psx_netplay_is_resimulating()) return false;
    const uint32_t remaining = (uint32_t)psx_netplay_rb_confirmed_remaining();
    const uint32_t tick = psx_netplay_sim_tick();
    // With the watermark at 500, tick 480 is a repeat and tick 501 is new. With no valid watermark
    // yet, any valid tick is new.
    const bool newer = sim_tick_valid(tick) && (!sim_tick_valid(s_netplay_present_sim_watermark) ||
                                                tick > s_netplay_present_sim_watermark);
    // The order of the tests matters: the catch-up question is asked only for a repeated tick, so
    // a new frame does not use up its 150 ms slot.
    if (psx_netplay_rb_fmv_media_active() || (!newer && !netplay_replay_catchup_should_live_present(remaining))) {
        netplay_hold_last_present_tick();
        return true;
    }
    // A repeated tick that is shown live does not lower the watermark.
    if (newer) s_netplay_present_sim_watermark = tick;
    return false;
}

void netplay_vblank_tail(int32_t admit_arg, bool present_skipped) {
    if (!psx_return_to_lobby_requested()) netplay_barrier_admit(admit_arg);
    // Runs ahead of the early returns below, so skipped and resimulated frames flush too.
    psx_netplay_rb_flush_resume();
    if (present_skipped || psx_return_to_lobby_requested() || psx_netplay_is_resimulating() ||
        psx_netplay_rb_tip_holding())
        return;
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    // While there is catch-up budget, a frame spends one unit and leaves without waiting, which
    // lets the simulation run faster than real time. 24-bit pictures keep their normal pace.
    if (!d.depth24 && psx_netplay_catchup_budget() >= 1) {
        psx_netplay_catchup_consume_frame();
        return;
    }
    if (present_should_wall_pace()) paced_wait(g_frame_period_ms);
    latency_ring_mark(1);
}

bool netplay_forces_native_scale() {
    return (s_netplay_sw_gpu_locked || s_netplay_gl_present || s_netplay_sim_native_scale) &&
           !netplay_gl_dual_quality();
}
