// Frame generation's capture in the executor (see fg_capture.h).
#include "renderer/thread/fg_capture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "renderer/draw/batch.h"
#include "renderer/framegen/fg_planner.h"
#include "renderer/framegen/fg_reproject.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/framegen/fg_tick.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/vram/wide.h"

namespace {

// Logs the game's drawing records frame by frame as the executor runs them and, at a real present,
// starts the interval that frame generation fills. Source and precise-position records are held in
// shared state until the next triangle, which takes them into its raw primitive. Presents teach
// the code which VRAM rectangles are shown, and later draws landing in a different one of those
// rectangles switch to a new frame record. When the planner starts an interval, the present path
// shows the real frame itself, keeps a copy for reprojection and arms the first tick.
int32_t word(const uint32_t* w, int i) { return (int32_t)w[i]; }

// The range test relies on the flat triangle to shaded line ops being numbered without a foreign
// op between them.
bool display_switch_op(uint16_t op) { return op == RTH_FILL || (op >= RTH_FLAT_TRI && op <= RTH_SHADED_LINE) || op == RTH_PROJECTED; }

bool triangle_op(uint16_t op) {
    return op == RTH_FLAT_TRI || op == RTH_GOURAUD_TRI || op == RTH_TEX_TRI || op == RTH_SHADED_TEX_TRI ||
           op == RTH_PROJECTED;
}

// Appends the record to the current frame record; its command index, or -1.
int64_t append(uint16_t op, uint16_t tag, const void* payload, uint32_t bytes) {
    FgFrame& f = s_fg_l[s_fg_cur];
    // Each record is an 8-byte header (op, tag, payload size) plus the payload padded to a
    // multiple of four, so a 5-byte payload takes 16 bytes. The header stores the unpadded size.
    const uint64_t padded = ((uint64_t)bytes + 3) & ~3ull;
    const uint64_t need = f.cmd_used + 8 + padded;
    if (need > f.cmd_cap) {
        uint64_t cap = f.cmd_cap ? f.cmd_cap : (1ull << 20);
        while (cap < need) cap *= 2;
        // The result goes through a temporary because a failed realloc leaves the old block valid;
        // the frame then keeps what it has logged so far and only this record is lost.
        void* p = std::realloc(f.cmd, (size_t)cap);
        if (!p) return -1;
        f.cmd = static_cast<uint8_t*>(p);
        f.cmd_cap = cap;
    }
    if (f.ncmd == f.off_cap) {
        if (f.ncmd > UINT32_MAX / 2) return -1;
        const uint32_t cap = f.ncmd ? f.ncmd * 2 : 8192;
        void* p = std::realloc(f.off, (size_t)cap * sizeof(uint32_t));
        if (!p) return -1;
        f.off = static_cast<uint32_t*>(p);
        f.off_cap = cap;
    }
    if (f.cmd_used > UINT32_MAX) return -1;  // offsets are 32-bit
    uint8_t* at = f.cmd + f.cmd_used;
    std::memcpy(at, &op, 2);
    std::memcpy(at + 2, &tag, 2);
    std::memcpy(at + 4, &bytes, 4);
    if (bytes) std::memcpy(at + 8, payload, bytes);
    if (padded > bytes) std::memset(at + 8 + bytes, 0, (size_t)(padded - bytes));
    // Stores a byte offset rather than a pointer, since the log can move when it grows.
    f.off[f.ncmd] = (uint32_t)f.cmd_used;
    f.cmd_used = need;
    return f.ncmd++;
}

// Hashes what a triangle looks like and leaves out its screen position, so the same triangle keeps
// its key while it moves. Gouraud triangles hash only the constant 10 and therefore all share one
// key; different primitives can have equal keys.
uint32_t key_of(uint16_t op, const uint32_t* w, uint32_t bytes) {
    uint32_t k[8];
    int n = 0;
    // Packs two coordinates into one word, u in the low half and v in the high half; the shift
    // drops the upper bits of v.
    auto uv = [&](int u, int v) { return (w[u] & 0xFFFFu) | (w[v] << 16); };
    switch (op) {
        case RTH_FLAT_TRI: k[n++] = 9, k[n++] = w[6] & 0xFFFF; break;
        case RTH_GOURAUD_TRI: k[n++] = 10; break;
        case RTH_TEX_TRI:
            k[n++] = uv(2, 3), k[n++] = uv(6, 7), k[n++] = uv(10, 11), k[n++] = 11;
            k[n++] = w[12] & 0xFFFF, k[n++] = w[13] & 0xFFFF, k[n++] = w[14] & 0xFFFF;
            break;
        case RTH_SHADED_TEX_TRI:
            k[n++] = uv(2, 3), k[n++] = uv(7, 8), k[n++] = uv(12, 13), k[n++] = 12;
            k[n++] = w[15] & 0xFFFF, k[n++] = w[16] & 0xFFFF, k[n++] = w[17] & 0xFFFF, k[n++] = w[18];
            break;
        case RTH_PROJECTED: {
            // A payload too short for the four words at byte 192 gets the hash of no data instead
            // of reading past its end.
            if (bytes < 208) return fg_hash(0x811C9DC5u, nullptr, 0);
            const uint8_t* b = reinterpret_cast<const uint8_t*>(w);
            uint32_t e[8];
            int m = 0;
            for (int v = 0; v < 3; ++v) {
                double u, t;
                std::memcpy(&u, b + 64 * v + 24, 8);
                std::memcpy(&t, b + 64 * v + 32, 8);
                // Coordinates are keyed in sixteenths, so u = 2.53 becomes floor(40.48) = 40 and
                // tiny float differences usually keep the key. Non-finite values count as 0, as
                // they have no integer conversion.
                const double fu = std::isfinite(u) ? std::floor(16 * u) : 0, ft = std::isfinite(t) ? std::floor(16 * t) : 0;
                e[m++] = ((uint32_t)(int64_t)fu & 0xFFFFu) | ((uint32_t)(int64_t)ft << 16);
            }
            e[m++] = 28;
            for (int i = 0; i < 4; ++i) std::memcpy(&e[m++], b + 192 + 4 * i, 4);
            return fg_hash(0x811C9DC5u, e, m);
        }
        default: break;
    }
    return fg_hash(0x811C9DC5u, k, n);
}

// Builds one primitive from a triangle's payload and the pending precise and source state. It
// doesn't check the size of non-projected payloads; fg_capture_record does that before calling.
void raw_primitive(uint16_t op, const uint32_t* w, uint32_t bytes, uint32_t cmd_index) {
    FgRawPrim r{};
    r.cmd_index = cmd_index;
    r.key = key_of(op, w, bytes);
    if (op == RTH_PROJECTED) {
        if (bytes < 192) return;
        const uint8_t* b = reinterpret_cast<const uint8_t*>(w);
        for (int v = 0; v < 3; ++v) {
            double x, y;
            std::memcpy(&x, b + 64 * v, 8);
            std::memcpy(&y, b + 64 * v + 8, 8);
            r.x[v] = (float)x;
            r.y[v] = (float)y;
        }
    } else {
        // Word positions of x and y for the three vertices, one row per op. The row is op -
        // RTH_FLAT_TRI, so the four triangle ops must stay consecutive and in this order.
        static const int k_xy[4][6] = {{0, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 6, 7}, {0, 1, 4, 5, 8, 9}, {0, 1, 5, 6, 10, 11}};
        const int* idx = k_xy[op - RTH_FLAT_TRI];
        for (int v = 0; v < 3; ++v) {
            if (s_fg_pc_valid) {
                // Precise positions are 16.16 fixed point: 98304 becomes 1.5.
                r.x[v] = (float)(s_fg_pc[2 * v] * (1.0 / 65536.0));
                r.y[v] = (float)(s_fg_pc[2 * v + 1] * (1.0 / 65536.0));
            } else {
                r.x[v] = (float)word(w, idx[2 * v]);
                r.y[v] = (float)word(w, idx[2 * v + 1]);
            }
        }
    }
    if (s_fg_src_valid) {
        // The pending source belongs to this triangle only if all three vertices lie within 1.5
        // pixels of the screen positions it carries. Otherwise the source fields stay zero; a NaN
        // position fails the comparison too.
        bool near = true;
        for (int v = 0; v < 3; ++v) {
            near = near && std::fabs((double)r.x[v] - (int32_t)s_fg_src[3 + 2 * v]) <= 1.5 &&
                   std::fabs((double)r.y[v] - (int32_t)s_fg_src[4 + 2 * v]) <= 1.5;
        }
        if (near) {
            for (int v = 0; v < 3; ++v) r.src_id[v] = s_fg_src[v];
            for (int i = 0; i < 12; ++i) r.src[i] = (float)(int32_t)s_fg_src[9 + i];
        }
    }
    // The drawing area is the one set by records executed earlier, which works because capture
    // runs before the current record does.
    r.area[0] = s_area_x1;
    r.area[1] = s_area_y1;
    r.area[2] = s_area_x2;
    r.area[3] = s_area_y2;
    if (s_fg_nraw == s_fg_rawcap) {
        if (s_fg_rawcap > UINT32_MAX / 2) return;
        const uint32_t cap = s_fg_rawcap ? s_fg_rawcap * 2 : 4096;
        void* p = std::realloc(s_fg_raw, (size_t)cap * sizeof(FgRawPrim));
        if (!p) return;
        s_fg_raw = static_cast<FgRawPrim*>(p);
        s_fg_rawcap = cap;
    }
    s_fg_raw[s_fg_nraw++] = r;
}

// The last-seen copy of the newer real frame for reprojection.
void last_seen_copy() {
    const int ri = s_fg_newer;
    if (!s_fg_reproject.load() || ri < 0 || ri > 3 || !s_raster_ok || !s_fg_on.load()) return;
    const FgFrame& f = s_fg_l[ri];
    // Writes to the slot that isn't the newest, so the previous copy survives. The slot is marked
    // empty first and gets its frame index only at the end, so an early return never leaves it
    // claiming old content.
    const int j = 1 - s_rp_ls_new;
    s_rp_ls_li[j] = -1;
    GLuint src = s_hr_fbo;
    bool wide = false;
    if (g_wide_w > 0)
        for (const GlWideSlot& s : s_wide_slots)
            if (s.fbo && s.base == f.disp_x) {
                src = s.fbo;
                wide = true;
            }
    // Clips the displayed rows to VRAM's 512 lines: a display at y 480 with height 240 copies only
    // rows 480 to 511.
    const int y0 = f.disp_y > 0 ? f.disp_y : 0, y1 = f.disp_y + f.disp_h < 512 ? f.disp_y + f.disp_h : 512;
    const int S = s_hr_scale, width = wide ? g_wide_w : f.disp_w;
    const int tw = width * S, th = (y1 - y0) * S;
    if (tw <= 0 || th <= 0) return;
    // The texture is kept between frames and rebuilt only when the scaled size changes.
    if (!s_rp_ls_fbo[j] || s_rp_ls_w[j] != tw || s_rp_ls_h[j] != th) {
        if (s_rp_ls_fbo[j]) g_gl.DeleteFramebuffers(1, &s_rp_ls_fbo[j]);
        if (s_rp_ls_tex[j]) g_gl.DeleteTextures(1, &s_rp_ls_tex[j]);
        s_rp_ls_fbo[j] = s_rp_ls_tex[j] = 0;
        s_rp_ls_w[j] = s_rp_ls_h[j] = 0;
        fg_cost_ready();
        fg_cost_cold(&s_fg_cost, 3);
        s_rp_ls_tex[j] = make_tex(GL_RGBA8, tw, th, GL_RGBA, GL_UNSIGNED_BYTE);
        g_gl.GenFramebuffers(1, &s_rp_ls_fbo[j]);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_rp_ls_fbo[j]);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_rp_ls_tex[j], 0);
        const GLenum st = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (st != GL_FRAMEBUFFER_COMPLETE) {
            std::printf("quillomar: GL FBO incomplete (0x%X)\n", st);
            g_gl.DeleteFramebuffers(1, &s_rp_ls_fbo[j]);
            g_gl.DeleteTextures(1, &s_rp_ls_tex[j]);
            s_rp_ls_fbo[j] = s_rp_ls_tex[j] = 0;
            return;
        }
        s_rp_ls_w[j] = tw;
        s_rp_ls_h[j] = th;
    }
    // Queued lines, flat and textured triangles aren't in the framebuffer until their batches are
    // flushed; without this the copy would lack the latest draws.
    if (s_fbl_n > 0) {
        batch_site_note(1, 4753);
        flush_line_batch();
    }
    batch_site_note(1, 11643);
    flush_flat_batch_impl();
    batch_site_note(0, 11643);
    flush_tex_batch_impl();
    fg_blit2(src, s_rp_ls_fbo[j], wide ? 0 : f.disp_x * S, y0 * S, 0, 0, tw, th);
    if (wide && s_wide_fast && s_rths_vp_w <= 0 && !s_rths_bg_full && !s_view_enabled) {
        // The middle of the wide picture is taken from the normal framebuffer instead: with a wide
        // width of 426 and an offset of 53, the centre is 320 columns.
        const int centre = g_wide_w - 2 * g_wide_off;
        if (centre > 0)
            fg_blit2(s_hr_fbo, s_rp_ls_fbo[j], f.disp_x * S, y0 * S, g_wide_off * S, 0, centre * S, th);
        if (s_hiw) return;
    }
    s_rp_ls_S[j] = S;
    s_rp_ls_li[j] = ri;
    s_rp_ls_new = j;
}

}  // namespace

// The ops are listed by number, so renumbering the record ops means updating this list as well.
// RTH_FG_SOURCE is handled before this test is reached.
bool fg_captured_op(uint16_t op) {
    return (op >= 1 && op <= 7) || (op >= 9 && op <= 17) || op == 20 || op == 21 || (op >= 23 && op <= 28) ||
           op == 33 || op == 39 || op == 41;
}

void fg_capture_record(const RtRecordHeader* h, const void* payload) {
    const uint16_t op = h->op;
    const uint32_t bytes = h->payload_bytes;
    const uint32_t* w = static_cast<const uint32_t*>(payload);
    if (op == RTH_FG_SOURCE) {
        // 84 bytes are 21 words: three ids, three screen x/y pairs and twelve source values. They
        // wait here for the next triangle and are not logged as a record.
        if (bytes >= 84) {
            std::memcpy(s_fg_src, payload, 84);
            s_fg_src_valid = 1;
            ++s_fg_src_seen;
        }
        return;
    }
    if (!fg_captured_op(op)) return;
    // Looks for the shown buffer this draw goes to, using a fill's own corner or otherwise the
    // drawing area's corner. With buffers at y 0 and y 240, both 240 high, a corner at y 240 picks
    // the second, as the lower edge is exclusive. A corner outside all buffers, such as an
    // off-screen target, changes nothing.
    if (display_switch_op(op) && s_fg_nbuf > 0 && (op != RTH_FILL || bytes >= 8)) {
        const int px = op == RTH_FILL ? word(w, 0) : s_area_x1, py = op == RTH_FILL ? word(w, 1) : s_area_y1;
        for (int i = 0; i < s_fg_nbuf; ++i) {
            const int32_t* b = s_fg_buf[i];
            if (b[0] <= px && px < b[0] + b[2] && b[1] <= py && py < b[1] + b[3]) {
                if (i != s_fg_cur_buf) {
                    // With no current buffer there is no frame to finish, so the current record is
                    // opened afresh and pending state is cleared; otherwise the frame is rotated.
                    if (s_fg_cur_buf < 0) {
                        fg_open_record(s_fg_cur);
                        s_fg_nraw = 0;
                        s_fg_pc_valid = 0;
                        s_fg_src_valid = 0;
                        s_fg_partial = 0;
                    } else {
                        fg_rotate();
                    }
                    s_fg_cur_buf = i;
                }
                break;
            }
        }
    }
    // Appending comes after the switch, so the first draw into a new buffer is logged in the new
    // frame.
    const int64_t index = append(op, h->tag, payload, bytes);
    if (index < 0) return;
    if (op == RTH_PRECISE && bytes >= 28) {
        s_fg_pc_valid = w[0] != 0;
        if (s_fg_pc_valid)
            for (int i = 0; i < 6; ++i) s_fg_pc[i] = word(w, 1 + i);
    }
    if (triangle_op(op)) {
        // Smallest payloads raw_primitive can read, in op order; 192 is three projected vertices
        // of 64 bytes.
        static const uint32_t k_need[5] = {28, 36, 60, 76, 192};
        const uint32_t need = op == RTH_PROJECTED ? k_need[4] : k_need[op - RTH_FLAT_TRI];
        if (bytes >= need) raw_primitive(op, w, bytes, (uint32_t)index);
        // Both are good for one triangle only, and are cleared even when its payload was too short
        // to use.
        s_fg_pc_valid = 0;
        s_fg_src_valid = 0;
    }
}

int fg_capture_present(uint16_t op, const void* payload, uint32_t payload_bytes, int stale, uint64_t t0_ns) {
    if (payload_bytes < kRthPresentHeaderBytes + kRthStampBytes) return 0;
    int32_t head[20];
    std::memcpy(head, payload, sizeof head);
    const int32_t* a = &head[11];
    int32_t rect[4] = {a[0], a[1], a[2], a[3]};
    // A wide present has its height in the third argument and no width, so the width is the wide
    // picture without its side margins, or 320 if that isn't positive.
    if (op == RTH_PRESENT_WIDE) {
        rect[3] = a[2];
        rect[2] = g_wide_w - 2 * g_wide_off > 0 ? g_wide_w - 2 * g_wide_off : 320;
    }
    // The exchange reads and clears the flag in one step. Other frame records lose their validity,
    // and the one being filled is marked partial.
    if (s_fg_broken.exchange(0)) {
        for (int i = 0; i < 4; ++i)
            if (i != s_fg_cur) s_fg_l[i].valid = 0;
        s_fg_have_last = 0;
        s_fg_partial = 1;
    }
    int listed = -1;
    for (int i = 0; i < s_fg_nbuf && listed < 0; ++i)
        if (!std::memcmp(s_fg_buf[i], rect, sizeof rect)) listed = i;
    // No exact match, but a buffer with the same origin is the same buffer at a new size, so it is
    // updated rather than listed twice.
    for (int i = 0; i < s_fg_nbuf && listed < 0; ++i)
        if (s_fg_buf[i][0] == rect[0] && s_fg_buf[i][1] == rect[1]) {
            s_fg_buf[i][2] = rect[2];
            s_fg_buf[i][3] = rect[3];
            listed = i;
        }
    if (listed < 0) {
        if (s_fg_nbuf == 4) {
            // The list holds four buffers; the oldest entry makes way. Indices shift by one, so
            // the current buffer is forgotten and the next matching draw opens its record again.
            std::memmove(s_fg_buf[0], s_fg_buf[1], 3 * sizeof s_fg_buf[0]);
            s_fg_nbuf = 3;
            s_fg_cur_buf = -1;
        }
        std::memcpy(s_fg_buf[s_fg_nbuf++], rect, sizeof rect);
    }
    const FgPlanResult plan = fg_on_present(op, a, stale);
    if (plan.action != FG_PRESENT_START) return plan.action == FG_PRESENT_DROP ? 1 : 0;

    if (payload_bytes > s_fg_real_p_cap) {
        void* p = std::realloc(s_fg_real_p, payload_bytes);
        // Without memory for the copy no interval starts, and 0 lets the caller present normally.
        if (!p) return 0;
        s_fg_real_p = static_cast<uint8_t*>(p);
        s_fg_real_p_cap = payload_bytes;
    }
    std::memcpy(s_fg_real_p, payload, payload_bytes);
    s_fg_real_p_bytes = payload_bytes;
    s_fg_real_p_op = op;
    s_fg_real_kept = 0;
    // The flag is up only around the real frame's own present.
    s_fg_capture_real = 1;
    rth_present_payload(op, payload);
    s_fg_capture_real = 0;
    last_seen_copy();

    s_fg_pa = s_fg_older;
    s_fg_pb = s_fg_newer;
    s_fg_n = plan.n;
    s_fg_k = 1;
    s_fg_t0 = t0_ns;
    s_fg_flip_ns = (uint64_t)(plan.interval * 1e9);
    s_fg_step_ns = (uint64_t)(fg_step_s(plan.interval, s_fg_refresh_hz.load(), plan.n) * 1e9);
    // The due time carried over is kept only inside the first step: with an 8 ms step, one 5 ms
    // after t0 stays, while one 12 ms after is reset to t0.
    if (!(s_fg_due >= s_fg_t0 && s_fg_due <= s_fg_t0 + s_fg_step_ns)) s_fg_due = s_fg_t0;
    s_fg_pending = 1;
    s_fg_bp_seen = rt_backpressure_events();
    // Runs the first tick at once; a nonzero result is the time at which the render thread should
    // tick again.
    const uint64_t next = fg_tick(nullptr, rt_now_ns());
    if (next) rt_tick_at(next);
    return 2;
}
