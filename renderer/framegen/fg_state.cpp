// Frame generation's shared state (see fg_state.h), the capture reset and
// the release of its GL resources.
#include "renderer/framegen/fg_state.h"

#include <cstdlib>
#include <cstring>

#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/vram/wide.h"

// Holds the storage that capture, planning, replay and reprojection share, and moves it between
// its empty and its usable state. The two ready functions set up their models on first use, so
// callers run them before touching the cost model or the ceiling. A capture reset invalidates the
// frame records and reopens the current one from the live draw state. The release functions delete
// GL objects and put names and sizes back to zero, which lets them run again without harm.
std::atomic<int> s_fg_on{0};
int s_fg_force = 0;
std::atomic<int> s_fg_reproject{0};
std::atomic<double> s_fg_refresh_hz{0.0}, s_fg_guest_hz{0.0};
std::atomic<uint64_t> s_fg_hold_until{0};
std::atomic<const char*> s_fg_hold_reason{nullptr};
std::atomic<double> s_fg_cost_ema_pub{0.0};
std::atomic<uint64_t> s_fg_generated{0}, s_fg_real_presents{0};
std::atomic<uint32_t> s_fg_gen_cost_seq{0};
std::atomic<uint64_t> s_fg_gen_measured{0}, s_fg_gen_cost_ns{0};
std::atomic<int> s_fg_late{0};

FgBreaker s_fg_brk{};
int s_fg_brk_init = 0;
FgCostModel s_fg_cost{};
int s_fg_cost_init = 0;
FgCeiling s_fg_ceil{};
int s_fg_ceil_init = 0;
FgPace s_fg_pace{};

int s_fg_pending = 0, s_fg_n = 0, s_fg_k = 0;
uint64_t s_fg_t0 = 0, s_fg_flip_ns = 0, s_fg_step_ns = 0, s_fg_due = 0;
int s_fg_pa = -1, s_fg_pb = -1, s_fg_src_older = 0;
uint64_t s_fg_bp_seen = 0;
int s_fg_last_n = 0, s_fg_last_slots = 0, s_fg_flip_vb = 1, s_fg_vblanks = 0, s_fg_have_last = 0, s_fg_last_dx = 0,
    s_fg_last_dy = 0;
std::atomic<uint64_t> s_fg_last_gen_ns{0};
double s_fg_fit_s = 0;
const char* s_fg_hold_why = nullptr;
const char* s_fg_noplan_why = nullptr;
const char* s_fg_reject_why = nullptr;
uint64_t s_fg_rejected = 0;
double s_fg_swap_ema = 0, s_fg_gen_cpu_ms = 0, s_fg_gen_gpu_ms = 0, s_fg_last_match_ms = 0;
uint64_t s_fg_last_bp_wait_ns = 0;
int s_fg_stale_last = 0;

uint64_t s_fg_flips = 0, s_fg_dups = 0, s_fg_flushed = 0, s_fg_skipped_plan = 0, s_fg_ignored_late = 0,
         s_fg_ignored_bp = 0;
uint64_t s_fg_np_brk = 0, s_fg_np_stale = 0, s_fg_np_held = 0, s_fg_np_room = 0;
uint64_t s_fg_end_phase = 0, s_fg_end_ahead = 0, s_fg_end_bp = 0;
uint32_t s_fg_trip_behind = 0, s_fg_trip_late = 0, s_fg_trip_bp = 0;

GLuint s_fg_q[4] = {};
uint64_t s_fg_q_cpu[4] = {};
uint32_t s_fg_qh = 0, s_fg_qt = 0;
// The value 1 says the four query names exist, and fg_release deletes them only then. It returns
// the flag to -1, the value it starts with.
int s_fg_qok = -1;

FgCamFit s_fg_fit{};
FgVertPlace* s_fg_verts = nullptr;
uint32_t s_fg_verts_cap = 0;

FgFrame s_fg_l[4] = {};
// These index s_fg_l and start out distinct: record 2 is the one opened for capture, with 1 and 0
// behind it.
int s_fg_cur = 2, s_fg_newer = 1, s_fg_older = 0, s_fg_partial = 0;

int32_t s_fg_buf[4][4] = {};
int s_fg_nbuf = 0, s_fg_cur_buf = -1;
int32_t s_fg_pc_valid = 0, s_fg_pc[6] = {};
uint8_t s_fg_src_valid = 0;
uint32_t s_fg_src[21] = {};
uint32_t s_fg_src_seen = 0;
FgRawPrim* s_fg_raw = nullptr;
uint32_t s_fg_nraw = 0, s_fg_rawcap = 0;
std::atomic<uint8_t> s_fg_broken{0};

uint8_t* s_fg_real_p = nullptr;
uint32_t s_fg_real_p_bytes = 0, s_fg_real_p_cap = 0;
uint16_t s_fg_real_p_op = 0;
int s_fg_capture_real = 0, s_fg_real_kept = 0;
GLuint s_fg_real_fbo = 0, s_fg_real_tex = 0;
int s_fg_real_w = 0, s_fg_real_h = 0;

int s_fg_replay_objects_only = 0, s_fg_reprojected_now = 0, s_fg_presenting = 0;

GLuint s_fg_hr_tex = 0, s_fg_hr_rb = 0, s_fg_hr_fbo = 0;
int s_fg_hr_S = 0;
GLuint s_fg_w_tex = 0, s_fg_w_rb = 0, s_fg_w_fbo = 0;
int s_fg_w_S = 0, s_fg_w_w = 0;

GLuint s_rp_ls_tex[2] = {}, s_rp_ls_fbo[2] = {};
int s_rp_ls_w[2] = {}, s_rp_ls_h[2] = {}, s_rp_ls_S[2] = {}, s_rp_ls_li[2] = {-1, -1}, s_rp_ls_new = 1;
GLuint s_rp_ztex = 0, s_rp_zfbo = 0;
int s_rp_zw = 0, s_rp_zh = 0;
uint64_t s_rp_key = 0;
float* s_rp_v = nullptr;
uint32_t s_rp_vcap = 0, s_rp_vn = 0;
uint8_t* s_rp_needle = nullptr;
uint32_t s_rp_needle_cap = 0, s_rp_needle_n = 0;
GLuint s_rp_zprog = 0, s_rp_wprog = 0, s_rp_rprog = 0, s_rp_vao = 0, s_rp_vbo = 0, s_rp_evao = 0;
int s_rp_dbg = 0, s_rp_noprev = 0;
uint64_t s_rp_frames = 0, s_rp_fallback = 0;
uint32_t s_rp_zn = 0;
double s_rp_t_z = 0, s_rp_t_w = 0;

float* s_fg_px = nullptr;
float* s_fg_py = nullptr;
uint32_t s_fg_pos_cap = 0;
float s_fg_margin[16] = {};

// The model is set up once, but the clamp is written on every call. A change of method therefore
// takes effect at the next call without discarding what the model has gathered.
void fg_cost_ready() {
    if (!s_fg_cost_init) {
        fg_cost_init(&s_fg_cost, 2.0, 16.0);
        s_fg_cost_init = 1;
    }
    s_fg_cost.clamp = s_fg_reproject.load() ? 1 : 0;
}

void fg_ceiling_ready() {
    if (!s_fg_ceil_init) {
        fg_ceiling_init(&s_fg_ceil, 15, 2.0);
        s_fg_ceil_init = 1;
    }
}

FgDrawState fg_current_state() {
    // The initializer is positional, so its order must match the fields of FgDrawState exactly.
    // The static_assert there checks only the total size, and swapping two values of the same type
    // would still compile.
    return FgDrawState{s_semi_en,        s_semi_mode,       s_mask_set ? 1 : 0, s_mask_check ? 1 : 0, s_tw_mask_x,
                       s_tw_mask_y,      s_tw_off_x,        s_tw_off_y,         s_mod_r,              s_mod_g,
                       s_mod_b,          s_mod_raw,         s_area_x1,          s_area_y1,            s_area_x2,
                       s_area_y2,        s_off_x,           s_off_y,            g_wide_cur != 0,      g_wide_cur_base,
                       s_view_enabled,   s_view_shift,      s_view_pad_left,    s_view_pad_right,     s_rths_flat_bd,
                       s_rths_vp_w,      s_rths_bg_full};
}

// Only the fill counts go back to zero. The cmd and off buffers keep their memory and capacity, so
// the next frame writes over them without a new allocation.
void fg_open_record(int r) {
    FgFrame& f = s_fg_l[r];
    f.cmd_used = 0;
    f.ncmd = 0;
    f.valid = 0;
    fg_prims_reset(&f.prims);
    f.state = fg_current_state();
}

void fg_capture_reset() {
    // All four records become invalid, but only the current one is emptied below. The others keep
    // their buffers and old contents, so readers must check valid first.
    for (FgFrame& f : s_fg_l) f.valid = 0;
    s_fg_have_last = 0;
    s_fg_cur_buf = -1;
    s_fg_partial = 0;
    s_fg_broken = 0;
    // This stamps the draw state as it is now, so the reopened record starts from the state in
    // force at the reset.
    fg_open_record(s_fg_cur);
    s_fg_nraw = 0;
    s_fg_pc_valid = 0;
    s_fg_src_valid = 0;
}

namespace {
// Zero is never a live GL name, so clearing it after the delete makes a second call do nothing.
// The three helpers below follow the same rule.
void del_fbo(GLuint* fbo) {
    if (*fbo) g_gl.DeleteFramebuffers(1, fbo);
    *fbo = 0;
}
void del_tex(GLuint* tex) {
    if (*tex) g_gl.DeleteTextures(1, tex);
    *tex = 0;
}
void del_rb(GLuint* rb) {
    if (*rb) g_gl.DeleteRenderbuffers(1, rb);
    *rb = 0;
}
void del_prog(GLuint* p) {
    if (*p) g_gl.DeleteProgram(*p);
    *p = 0;
}
}  // namespace

void fg_surfaces_free() {
    // Without a context no GL call can be made, so names and sizes stay as they are.
    if (!s_ctx) return;
    del_fbo(&s_fg_hr_fbo);
    del_tex(&s_fg_hr_tex);
    del_rb(&s_fg_hr_rb);
    // The recorded sizes are cleared along with the objects, so they never describe a surface that
    // is gone.
    s_fg_hr_S = 0;
    del_fbo(&s_fg_w_fbo);
    del_tex(&s_fg_w_tex);
    del_rb(&s_fg_w_rb);
    s_fg_w_S = s_fg_w_w = 0;
    del_fbo(&s_fg_real_fbo);
    del_tex(&s_fg_real_tex);
    s_fg_real_w = s_fg_real_h = 0;
    // The copy of the real frame was deleted just above, so the flag that says one is kept must
    // fall with it.
    s_fg_real_kept = 0;
}

void rp_free() {
    if (!s_ctx) return;
    for (int j = 0; j < 2; ++j) {
        del_fbo(&s_rp_ls_fbo[j]);
        del_tex(&s_rp_ls_tex[j]);
        s_rp_ls_S[j] = s_rp_ls_h[j] = s_rp_ls_w[j] = 0;
        // The index returns to -1, its initial value, because 0 could be read as a real index.
        s_rp_ls_li[j] = -1;
    }
    del_fbo(&s_rp_zfbo);
    del_tex(&s_rp_ztex);
    s_rp_zw = s_rp_zh = 0;
    s_rp_key = 0;
    if (s_rp_vbo) g_gl.DeleteBuffers(1, &s_rp_vbo);
    s_rp_vbo = 0;
    if (s_rp_vao) g_gl.DeleteVertexArrays(1, &s_rp_vao);
    if (s_rp_evao) g_gl.DeleteVertexArrays(1, &s_rp_evao);
    s_rp_vao = s_rp_evao = 0;
    del_prog(&s_rp_zprog);
    del_prog(&s_rp_wprog);
    del_prog(&s_rp_rprog);
    // The CPU arrays go too, and free accepts null. Pointer, capacity and count are cleared
    // together, since a leftover capacity would let a later write skip the allocation and go
    // through a null pointer.
    std::free(s_rp_v);
    s_rp_v = nullptr;
    s_rp_vcap = s_rp_vn = 0;
    std::free(s_rp_needle);
    s_rp_needle = nullptr;
    s_rp_needle_cap = s_rp_needle_n = 0;
}

void fg_release() {
    s_fg_pending = 0;
    // Both calls check for a context themselves, so this can run without one. The query
    // bookkeeping below is reset either way.
    fg_surfaces_free();
    rp_free();
    if (s_ctx && s_fg_qok == 1) g_gl.DeleteQueries(4, s_fg_q);
    for (GLuint& q : s_fg_q) q = 0;
    s_fg_qok = -1;
    // Equal positions leave the timer ring empty, so no result is awaited from a deleted query.
    s_fg_qh = s_fg_qt = 0;
}
