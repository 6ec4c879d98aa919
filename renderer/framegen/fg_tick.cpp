// The frame-generation tick (see fg_tick.h).
#include "renderer/framegen/fg_tick.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "content/gpu_hd_textures.h"
#include "gpu/sw_raster.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/draw/pgxp.h"
#include "renderer/framegen/fg_replay.h"
#include "renderer/framegen/fg_reproject.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

namespace {

// Records what each displayed frame drew and fills the time between two real frames with generated
// ones. fg_rotate closes the current record and picks a free one of four for the next frame. While
// an interval is pending, fg_tick waits for the due time, has generate_one draw and swap one
// frame, and ends with fg_present_real showing the kept real frame. draw_generated lends the
// renderer other surfaces, replays a record into them and then puts the renderer's state back, so
// real drawing continues as if nothing had happened in between.
bool overlaps(const int32_t area[4], int x, int y, int w, int h) {
    return area[2] >= x && area[0] < x + w && area[3] >= y && area[1] < y + h;
}

uint64_t perf_ns() {
    const double f = (double)sdl3::SDL_GetPerformanceFrequency();
    return f > 0 ? (uint64_t)((double)sdl3::SDL_GetPerformanceCounter() * 1e9 / f) : 0;
}

void flush_batches() {
    flush_line_batch();
    batch_site_note(1, 16001);
    flush_flat_batch_impl();
    batch_site_note(0, 16002);
    flush_tex_batch_impl();
}

// Leaves the scissor test off and both framebuffer bindings at 0, so a caller that needs other
// bindings must set them again.
void blit_nearest(GLuint src, GLuint dst, int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1) {
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, src);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, dst);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

// Clips the displayed rows to 0..512, end excluded: disp_y = 400 with disp_h = 240 gives 400 to
// 512. A frame wholly outside comes out with y1 <= y0, which draw_generated rejects.
void rows_of(const FgFrame& f, int* y0, int* y1) {
    *y0 = f.disp_y > 0 ? f.disp_y : 0;
    *y1 = f.disp_y + f.disp_h < 512 ? f.disp_y + f.disp_h : 512;
}

// What drawing a generated frame changes, saved and put back around it.
struct Saved {
    FgDrawState state;
    int wide_cur;
    bool pc_valid, pq_valid, pz_valid;
    uint8_t depth_need_clear, depth_used;
    float depth_last_avg;
    uint64_t depth_tris, depth_clears, depth_clear_reason[5];
    int depth_need_reason;
    GlDirtyRect pack_dirty, cpu_dirty, stencil_stale;
    bool gpu_dirty, stencil_valid;
    uint64_t present_dirty[32];
    // Filled and put back only when a wide slot index of 0 or more is passed.
    int wst[4];
};

// A field added here needs its counterpart in restore(), and both calls must get the same w.
void save(Saved& s, int w) {
    s.state = fg_current_state();
    s.wide_cur = g_wide_cur;
    s.pc_valid = s_pc_valid;
    s.pq_valid = s_pq_valid;
    s.pz_valid = s_pz_valid;
    s.depth_need_clear = s_depth_need_clear;
    s.depth_used = s_depth_used;
    s.depth_last_avg = s_depth_last_avg;
    s.depth_tris = s_depth_tris;
    s.depth_clears = s_depth_clears;
    std::memcpy(s.depth_clear_reason, s_depth_clear_reason, sizeof s.depth_clear_reason);
    s.depth_need_reason = s_depth_need_reason;
    s.pack_dirty = s_pack_dirty;
    s.cpu_dirty = s_cpu_dirty;
    s.gpu_dirty = s_gpu_dirty;
    std::memcpy(s.present_dirty, s_present_dirty, sizeof s.present_dirty);
    s.stencil_stale = s_stencil_stale;
    s.stencil_valid = s_stencil_valid;
    if (w >= 0) std::memcpy(s.wst, s_wide_slots[w].wst, sizeof s.wst);
}

// fg_state_apply runs first, so whatever it may change among the fields below is overwritten with
// the saved values.
void restore(const Saved& s, int w) {
    fg_state_apply(&s.state, s.wide_cur);
    s_pc_valid = s.pc_valid;
    s_pq_valid = s.pq_valid;
    s_pz_valid = s.pz_valid;
    s_depth_need_clear = s.depth_need_clear;
    s_depth_used = s.depth_used;
    s_depth_last_avg = s.depth_last_avg;
    s_depth_tris = s.depth_tris;
    s_depth_clears = s.depth_clears;
    std::memcpy(s_depth_clear_reason, s.depth_clear_reason, sizeof s.depth_clear_reason);
    s_depth_need_reason = s.depth_need_reason;
    s_pack_dirty = s.pack_dirty;
    s_cpu_dirty = s.cpu_dirty;
    s_gpu_dirty = s.gpu_dirty;
    std::memcpy(s_present_dirty, s.present_dirty, sizeof s.present_dirty);
    s_stencil_stale = s.stencil_stale;
    s_stencil_valid = s.stencil_valid;
    if (w >= 0) std::memcpy(s_wide_slots[w].wst, s.wst, sizeof s.wst);
}

// s_fg_qok is -1 until the first call, then 1 with four queries created or 0 when an entry point
// is absent. The check therefore runs once.
void gpu_timing_probe() {
    if (s_fg_qok != -1) return;
    if (g_gl.GenQueries && g_gl.BeginQuery && g_gl.EndQuery && g_gl.GetQueryObjectui64v) {
        g_gl.GenQueries(4, s_fg_q);
        s_fg_qok = 1;
    } else {
        s_fg_qok = 0;
    }
}

// Draws and presents one generated frame; false when a precondition failed.
bool draw_generated(double phase) {
    if (s_fg_pa < 0 || s_fg_pb < 0 || s_fg_pa > 3 || s_fg_pb > 3) return false;
    FgFrame& older = s_fg_l[s_fg_pa];
    FgFrame& newer = s_fg_l[s_fg_pb];
    if (!older.valid || !newer.valid || s_hiw) return false;
    int w = -1;
    if (newer.wide) {
        if (g_wide_w <= 0 || g_wide_w != newer.wide_w) return false;
        // The wide surface is found by its base, which must equal the frame's display x; without a
        // match there is no target to stand in for.
        for (int i = 0; i < 4; ++i)
            if (s_wide_slots[i].fbo != 0 && s_wide_slots[i].base == newer.disp_x) w = i;
        if (w < 0) return false;
    }
    // Work still queued belongs to the real frame. It has to reach the real surfaces before the
    // handles are exchanged, and before save() so that its effects are part of the saved state.
    flush_batches();
    flush_cpu_upload();
    pack_flush();
    hiw_flush_queue();
    if (!fg_surfaces_ensure(newer.wide)) return false;
    Saved saved;
    save(saved, w);
    s_pz_valid = false;
    s_depth_need_clear = 0;

    const FgFrame& src = s_fg_src_older ? older : newer;
    // fg_replay takes the other frame first and the source second. With the older frame as source
    // the roles swap, so the phase is mirrored: 0.25 becomes 0.75.
    if (s_fg_src_older) phase = 1 - phase;
    int ny0, ny1, sy0, sy1;
    rows_of(newer, &ny0, &ny1);
    rows_of(src, &sy0, &sy1);
    // The frames may start at different rows but must agree in x, width and row count, since
    // pixels are copied one to one between them. State has already been saved and changed here, so
    // this exit has to restore it.
    if (src.disp_x != newer.disp_x || src.disp_w != newer.disp_w || sy1 - sy0 != ny1 - ny0 || ny1 <= ny0) {
        restore(saved, w);
        return false;
    }
    const int S = s_hr_scale, rows = ny1 - ny0, x = newer.disp_x, width = newer.disp_w;
    const bool wide = newer.wide != 0;
    const int ri = s_fg_pb;
    // Reprojection needs the newer frame as source, a good fit and one of the two s_rp_ls entries
    // holding this record with a framebuffer. The base copy is then put off, and made later only
    // if fg_reproject fails.
    const bool eligible = s_fg_reproject.load() && &src == &newer && s_fg_fit.ok &&
                          ((s_rp_ls_li[0] == ri && s_rp_ls_fbo[0]) || (s_rp_ls_li[1] == ri && s_rp_ls_fbo[1]));
    const GLuint real_fbo = s_hr_fbo;
    const GLuint real_wfbo = wide ? s_wide_slots[w].fbo : 0;
    // Pixels come from the newer frame's rows but land on the source's rows, where the replay
    // draws. With ny0 = 0, sy0 = 240 and S = 2, row 0 goes to row 480.
    auto base_copy = [&](GLuint vram_fbo, GLuint wide_fbo) {
        fg_blit2(vram_fbo, s_fg_hr_fbo, x * S, ny0 * S, x * S, sy0 * S, width * S, rows * S);
        if (wide) fg_blit2(wide_fbo, s_fg_w_fbo, 0, ny0 * S, 0, sy0 * S, g_wide_w * S, rows * S);
    };
    if (!eligible) base_copy(real_fbo, real_wfbo);

    const GLuint keep_tex = s_hr_tex, keep_fbo = s_hr_fbo, keep_rb = s_hr_rb;
    GlWideSlot keep_slot{};
    // Drawing code reaches its targets through these globals, so exchanging them sends the replay
    // to the generated surfaces. Nothing returns from the function between here and the point
    // where they are put back.
    s_hr_tex = s_fg_hr_tex;
    s_hr_fbo = s_fg_hr_fbo;
    s_hr_rb = s_fg_hr_rb;
    if (wide) {
        keep_slot = s_wide_slots[w];
        s_wide_slots[w].tex = s_fg_w_tex;
        s_wide_slots[w].fbo = s_fg_w_fbo;
        s_wide_slots[w].rb = s_fg_w_rb;
        s_wide_slots[w].alloc_scale = S;
    }
    s_stencil_valid = false;
    // The two calls count differently: rect_add gets the last column and row inside the area,
    // wst_add gets one past the end.
    rect_add(s_stencil_stale, x, sy0, x + width - 1, sy1 - 1);
    if (wide) wst_add(w, 0, sy0, g_wide_w, sy1);
    s_fg_drawing = 1;

    bool reprojected = false;
    if (eligible) {
        flush_batches();
        const GLuint target = wide ? s_fg_w_fbo : s_fg_hr_fbo;
        reprojected = fg_reproject(&newer, &older, phase, target, wide ? 0 : x, sy0, wide ? g_wide_w : width, rows,
                                   wide ? (float)src.wide_off : 0.0f, S) != 0;
        // The saved handles are passed because s_hr_fbo and the wide slot name the generated
        // surfaces by now.
        if (!reprojected) base_copy(keep_fbo, wide ? keep_slot.fbo : 0);
    }
    const GLuint gen_wfbo = wide ? s_fg_w_fbo : 0;
    // After a reprojection the picture is already there and the replay adds just the objects;
    // otherwise it draws the frame over the base copy. The flag is cleared right after the replay
    // so that it does not affect a later one.
    s_fg_replay_objects_only = reprojected ? 1 : 0;
    gpu_hd_textures_suppress_dumps(1);
    fg_replay(&src == &newer ? &older : &newer, &src, phase, gen_wfbo);
    gpu_hd_textures_suppress_dumps(0);
    s_fg_replay_objects_only = 0;
    // Queued primitives must be drawn while the generated surfaces are still in place, or they
    // would end up in the real frame.
    flush_batches();

    // Border strips: where the moved scene uncovers a view's edge, the real
    // frame shows through.
    for (uint32_t v = 0; v < s_fg_fit.views && v < FG_MAX_VIEWS; ++v) {
        const float* a = s_fg_fit.view[v].area;
        const float* g = &s_fg_margin[4 * v];
        const int off = wide ? src.wide_off : 0, W = wide ? g_wide_w : width, X = wide ? 0 : x;
        // Column and row ends are exclusive from here on, hence the + 1 on the inclusive area
        // edges. The area is relative to the display, so off, X and disp_y bring it to surface
        // positions.
        const int cx0 = std::max(0, (int)std::floor(a[0]) + off);
        const int cx1 = std::min(W, (int)std::ceil(a[2]) + off + 1);
        const int ry0 = std::max(sy0, src.disp_y + (int)std::trunc(a[1]));
        const int ry1 = std::min(sy1, src.disp_y + (int)std::trunc(a[3]) + 1);
        const int cols = cx1 - cx0, rws = ry1 - ry0;
        if (cols <= 0 || rws <= 0) continue;
        // A strip is one pixel wider than the rounded-up gap and no wider than the view: a gap of
        // 2.3 gives 4, a gap of 0 or less gives none.
        auto strip = [](float gap, int span) { return gap > 0 ? std::min(span, (int)std::ceil(gap) + 1) : 0; };
        const int L = strip(g[0], cols), R = strip(g[2], cols), T = strip(g[1], rws), B = strip(g[3], rws);
        const GLuint from = wide ? keep_slot.fbo : keep_fbo, to = wide ? s_fg_w_fbo : s_fg_hr_fbo;
        // Converts a row of the generated surface to the row of the real one: with ny0 = 0 and sy0
        // = 240, row 250 is read from row 10.
        const int shift = ny0 - sy0;
        auto copy = [&](int c0, int c1, int r0, int r1) {
            if (c1 <= c0 || r1 <= r0) return;
            blit_nearest(from, to, (c0 + X) * S, (r0 + shift) * S, (c1 + X) * S, (r1 + shift) * S, (c0 + X) * S,
                         r0 * S, (c1 + X) * S, r1 * S);
        };
        // Left, right, top, bottom. The strips may overlap at the corners, which does no harm
        // because both copies bring the same real pixels.
        copy(cx0, cx0 + L, ry0, ry1);
        copy(cx1 - R, cx1, ry0, ry1);
        copy(cx0, cx1, ry0, ry0 + T);
        copy(cx0, cx1, ry1 - B, ry1);
    }

    s_fg_reprojected_now = reprojected ? 1 : 0;
    fg_compose(&src, gen_wfbo, wide ? s_fg_w_tex : 0, newer.present_filter, newer.present_aspect);
    s_fg_reprojected_now = 0;
    s_fg_drawing = 0;

    s_hr_tex = keep_tex;
    s_hr_fbo = keep_fbo;
    s_hr_rb = keep_rb;
    if (wide) {
        // Just the four exchanged members go back, not the whole slot, so other members keep what
        // the drawing left in them; wst is handled by restore().
        s_wide_slots[w].tex = keep_slot.tex;
        s_wide_slots[w].fbo = keep_slot.fbo;
        s_wide_slots[w].rb = keep_slot.rb;
        s_wide_slots[w].alloc_scale = keep_slot.alloc_scale;
    }
    restore(saved, w);
    // The software rasterizer is given its drawing state again from the globals, so this has to
    // follow restore().
    sw_set_semi_transparency(s_semi_en, s_semi_mode);
    sw_set_mask_bits(s_mask_set, s_mask_check);
    sw_set_draw_area(s_area_x1, s_area_y1, s_area_x2, s_area_y2);
    sw_set_draw_offset(s_off_x, s_off_y);
    sw_set_color_modulation(s_mod_r, s_mod_g, s_mod_b, s_mod_raw);
    // Four values packed at bits 0, 5, 10 and 15: 1, 2, 3 and 4 give 1 + 64 + 3072 + 131072 =
    // 134209.
    sw_set_texture_window((uint32_t)(s_tw_mask_x | s_tw_mask_y << 5 | s_tw_off_x << 10 | s_tw_off_y << 15));
    return true;
}

void generate_one(double phase) {
    // A generated frame is stamped with the real frame it is drawn from.
    const RecordedStamp stamp = rth_record_stamp(s_fg_real_p, s_fg_real_p_bytes);
    const RecordedStampScope stamped(&stamp);
    const uint64_t p0 = perf_ns();
    // Resumed at the end only if it was paused here, so a pause begun by someone else stays in
    // force.
    const bool paused_here = s_rthf_open && !s_rthf_paused;
    if (paused_here) rthf_pause(p0);
    // Surfaces and reprojection resources are set up before the query and the clock start, which
    // keeps their cost out of the measurement.
    if (s_fg_pb >= 0 && s_fg_pb <= 3) fg_surfaces_ensure(s_fg_l[s_fg_pb].wide);
    if (s_fg_reproject.load()) rp_resources();
    gpu_timing_probe();
    bool query = false;
    // Four queries form a ring between s_fg_qt and s_fg_qh. With four outstanding no slot is free,
    // and the frame is drawn without being measured.
    if (s_fg_qok == 1 && s_fg_qh - s_fg_qt <= 3) {
        g_gl.BeginQuery(GL_TIME_ELAPSED, s_fg_q[s_fg_qh % 4]);
        query = true;
    }
    const uint64_t t_start = perf_ns();
    if (s_fg_real_p && s_fg_real_p_bytes >= kRthPresentHeaderBytes + kRthStampBytes) rth_install_overlays(s_fg_real_p);
    const uint64_t swap_before = s_rthf_swap_ns;
    const bool presented = draw_generated(phase);
    // The query is ended even when drawing failed, since a begun query must be closed before
    // another of its kind can start. Swap time spent inside draw_generated is taken off the CPU
    // time, with 0 as the floor.
    if (query) {
        g_gl.EndQuery(GL_TIME_ELAPSED);
        const uint64_t t_end = perf_ns();
        const uint64_t swapped = s_rthf_swap_ns - swap_before;
        const uint64_t spent = t_end - t_start;
        s_fg_q_cpu[s_fg_qh % 4] = spent > swapped ? spent - swapped : 0;
        ++s_fg_qh;
    }
    if (presented) {
        s_fg_presenting = 1;
        gl_swap_with_osd();
        s_fg_presenting = 0;
        s_fg_generated.fetch_add(1);
        // fg_tick compares against this time to tell whether frames were generated within the last
        // half second.
        s_fg_last_gen_ns.exchange(rt_now_ns());
    }
    s_rth_ov.active = 0;
    if (paused_here) rthf_resume(perf_ns());
}

}  // namespace

void fg_flush_pending() {
    if (!s_fg_pending) return;
    // s_fg_k is the number of the next generated frame and s_fg_n the last one planned, so k <= n
    // means some were still to come.
    if (s_fg_k <= s_fg_n) ++s_fg_flushed;
    fg_present_real();
}

// Turns the raw primitives of the finished frame into a record with display-relative coordinates,
// shifts newer to older, and opens a record for the next frame. A record that cannot be completed
// is marked invalid, but the rotation goes ahead all the same.
void fg_rotate() {
    const int r = s_fg_cur;
    FgFrame& f = s_fg_l[r];
    f.valid = 1;
    if (s_fg_cur_buf >= 0 && s_fg_cur_buf < s_fg_nbuf) {
        f.disp_x = s_fg_buf[s_fg_cur_buf][0];
        f.disp_y = s_fg_buf[s_fg_cur_buf][1];
        f.disp_w = s_fg_buf[s_fg_cur_buf][2];
        f.disp_h = s_fg_buf[s_fg_cur_buf][3];
    } else {
        // Drawing never reached a listed buffer: nothing locates the frame.
        f.disp_x = f.disp_y = f.disp_w = f.disp_h = 0;
        f.valid = 0;
    }
    f.wide_w = g_wide_w;
    f.wide_off = g_wide_off;
    f.out_scale = s_out_scale;
    bool grown = true;
    if (f.map_cap < f.ncmd) {
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated, and f.map must go on owning it.
        void* m = std::realloc(f.map, (size_t)f.ncmd * sizeof(int32_t));
        if (m) {
            f.map = static_cast<int32_t*>(m);
            f.map_cap = f.ncmd;
        } else {
            grown = false;
            f.valid = 0;
        }
    }
    if (grown) {
        // -1 marks a command without a primitive in this record.
        for (uint32_t i = 0; i < f.ncmd; ++i) f.map[i] = -1;
        fg_prims_reset(&f.prims);
        for (uint32_t i = 0; i < s_fg_nraw; ++i) {
            const FgRawPrim& rp = s_fg_raw[i];
            if (!overlaps(rp.area, f.disp_x, f.disp_y, f.disp_w, f.disp_h)) continue;
            // Taking off the display origin gives the same primitive the same key in either
            // buffer: y = 10 in a buffer at 0 and y = 250 in one at 240 both become 10. Negative
            // values wrap here and come back through the int32_t cast below.
            const uint32_t rel[4] = {(uint32_t)(rp.area[0] - f.disp_x), (uint32_t)(rp.area[1] - f.disp_y),
                                     (uint32_t)(rp.area[2] - f.disp_x), (uint32_t)(rp.area[3] - f.disp_y)};
            FgPrim p{};
            p.cmd_index = rp.cmd_index;
            p.key = fg_hash(rp.key, rel, 4);
            p.area_key = fg_hash(0x811C9DC5u, rel, 4);
            for (int k = 0; k < 4; ++k) p.area[k] = (float)(int32_t)rel[k];
            for (int k = 0; k < 3; ++k) {
                p.src_id[k] = rp.src_id[k];
                p.x[k] = rp.x[k] - (float)f.disp_x;
                p.y[k] = rp.y[k] - (float)f.disp_y;
                // src holds three positions of three floats at 0 to 8, followed by the three
                // scales at 9 to 11.
                for (int c = 0; c < 3; ++c) p.pos[k][c] = rp.src[3 * k + c];
                p.scale[k] = rp.src[9 + k];
            }
            if (!fg_prims_add(&f.prims, &p)) {
                f.valid = 0;
                break;
            }
            // The primitive just added is the last one, hence count - 1. If several share a
            // command, the latest wins.
            if (rp.cmd_index < f.ncmd) f.map[rp.cmd_index] = (int32_t)(f.prims.count - 1);
        }
    }
    if (s_fg_partial) {
        f.valid = 0;
        s_fg_partial = 0;
    }
    s_fg_older = s_fg_newer;
    s_fg_newer = r;
    // A pending interval still draws from s_fg_pa and s_fg_pb, so those records are not handed out
    // while it lasts.
    auto free_index = [](bool pinned) {
        for (int i = 0; i < 4; ++i) {
            if (i == s_fg_older || i == s_fg_newer) continue;
            if (pinned && s_fg_pending && (i == s_fg_pa || i == s_fg_pb)) continue;
            return i;
        }
        return -1;
    };
    int next = free_index(true);
    // With older, newer, pa and pb all different, the four records are taken. Ending the interval
    // releases two, and the second search excludes at most two of four, so it finds one.
    if (next < 0) {
        fg_flush_pending();
        next = free_index(false);
    }
    s_fg_cur = next;
    fg_open_record(next);
    s_fg_nraw = 0;
    s_fg_pc_valid = 0;
    s_fg_src_valid = 0;
}

void fg_present_real() {
    // Cleared before the check below, so the interval ends even when no real frame was kept.
    s_fg_pending = 0;
    if (!s_fg_real_kept) return;
    s_fg_real_kept = 0;
    int ww = 0, wh = 0;
    sdl3::SDL_GetWindowSizeInPixels(s_win, &ww, &wh);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_fg_real_fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    g_gl.Disable(GL_SCISSOR_TEST);
    // The kept frame is copied at its own size. If the window has changed since, the copy may not
    // cover it, so the rest is cleared to black first.
    if (ww != s_fg_real_w || wh != s_fg_real_h) {
        g_gl.Viewport(0, 0, ww, wh);
        g_gl.ClearColor(0, 0, 0, 1);
        g_gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    g_gl.BlitFramebuffer(0, 0, s_fg_real_w, s_fg_real_h, 0, 0, s_fg_real_w, s_fg_real_h, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl_swap_now();
    s_fg_real_presents.fetch_add(1);
    s_fg_due = fg_next_due(s_fg_due, rt_now_ns(), s_fg_step_ns);
}

void fg_trip(const char* reason) {
    const int method = s_fg_reproject.load() ? 1 : 0;
    // s_fg_brk_init holds the method plus one: 0 for not set up, 1 for replay, 2 for reprojection.
    // A change of method sets the breaker up again with that method's values.
    if (s_fg_brk_init != method + 1) {
        if (method) fg_breaker_init(&s_fg_brk, 0.1, 1.0, 1.0);
        else fg_breaker_init(&s_fg_brk, 0.5, 8.0, 2.0);
        s_fg_brk_init = method + 1;
    }
    // The first letter of the reason picks the counter: g counts as late, anything else, null
    // included, as backed up. Rewording a reason can therefore move its count.
    if (reason && reason[0] == 'g') ++s_fg_trip_late;
    else ++s_fg_trip_bp;
    const double now = (double)rt_now_ns() * 1e-9;
    fg_breaker_trip(&s_fg_brk, now, reason);
    fg_ceiling_ready();
    fg_ceiling_trip(&s_fg_ceil, s_fg_pending ? s_fg_n : s_fg_last_n, now);
}

// Returns the time of the next step, or 0 when no interval is pending any more.
uint64_t fg_tick(void*, uint64_t now) {
    if (!s_fg_pending) return 0;
    const uint64_t bp = rt_backpressure_events();
    const uint64_t ahead = rt_frames_ahead();
    // Real frames waiting, or a new backpressure event, end the interval early unless generation
    // is forced.
    if (!s_fg_force && (ahead > 0 || bp != s_fg_bp_seen)) {
        const uint64_t last = s_fg_last_gen_ns.load();
        // The ceiling is lowered only for a backlog of two or more without new backpressure, soon
        // after a generated frame. now >= last guards the unsigned subtraction against wrapping.
        if (bp == s_fg_bp_seen && ahead >= 2 && last != 0 && now >= last && now - last <= 499999999ull) {
            ++s_fg_trip_behind;
            fg_ceiling_ready();
            fg_ceiling_trip(&s_fg_ceil, s_fg_n, (double)rt_now_ns() * 1e-9);
        }
        // Every planned frame has had its turn, so ending now loses nothing and is not counted as
        // flushed.
        if (s_fg_k > s_fg_n) {
            s_fg_bp_seen = bp;
            fg_present_real();
            return 0;
        }
        if (bp == s_fg_bp_seen) ++s_fg_end_ahead;
        else ++s_fg_end_bp;
        // Remembering the count keeps the same event from ending the next interval too.
        s_fg_bp_seen = bp;
        ++s_fg_flushed;
        fg_present_real();
        return 0;
    }
    if (now < s_fg_due) return s_fg_due;
    if (s_fg_k > s_fg_n) {
        fg_present_real();
        return 0;
    }
    const double phase = fg_clock_phase(now - s_fg_t0, s_fg_step_ns, s_fg_flip_ns);
    // A phase of 0 or less, or NaN, gives no position between the two frames, so the real one is
    // shown at once.
    if (!(phase > 0)) {
        ++s_fg_flushed;
        ++s_fg_end_phase;
        fg_present_real();
        return 0;
    }
    generate_one(phase);
    // Advances even if generate_one presented nothing; a frame that keeps failing uses up its
    // slots and the interval still ends.
    s_fg_k += 1;
    s_fg_due = fg_next_due(s_fg_due, now, s_fg_step_ns);
    return s_fg_due;
}
