// VR and Vulkan entry points. No VR session and no Vulkan device exist in
// this system: the session calls clear their records and report
// "not_compiled", the Vulkan calls do nothing or fail. The plug-in checks,
// the desktop mirror setting and the pose maths are complete.
#include "renderer/passes/vr_hooks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "renderer/passes/pass_gl.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/vram_track.h"
#include "runtime/cpu/cycles.h"

namespace {

PsxOpenXrStats s_stats{};
// Raw records handed out by memcpy: 96 bytes for input, 240 for hands, each starting with its own
// size as a 32-bit word.
uint8_t s_input[96];
uint8_t s_hands[240];
uint64_t s_input_sequence = 0;
uint64_t s_hands_sequence = 0;
// -2 means the environment has not been read yet; xr_mirror_mode then settles it to 0 to 3.
int s_mirror = -2;

// Pending is raised by vr_native_surface_note and consumed by vr_native_surface_offer, so one
// noted rectangle is offered at most once.
int s_native_surface_enabled = 0, s_native_surface_pending = 0;
double s_native_surface_distance = 0, s_native_surface_width = 0, s_native_surface_units = 0;
// The stereo request on show when the plug-in began its frame, 0 for none; psx_mod_openxr_end
// compares against it to see whether a new pair has come since.
uint64_t s_xr_begin_pair = 0;

void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void put64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// Stamps the current sequence at byte 40 without advancing it; psx_openxr_input advances it
// beforehand.
void clear_input() {
    std::memset(s_input, 0, sizeof s_input);
    put32(s_input, 96);
    put64(s_input + 40, s_input_sequence);
}

// Unlike clear_input this advances its sequence on each call, so a reader can tell that the record
// was reset. The word at byte 32 is -1 rather than zero.
void clear_hands() {
    std::memset(s_hands, 0, sizeof s_hands);
    put32(s_hands, 240);
    put64(s_hands + 16, ++s_hands_sequence);
    const int32_t none = -1;
    std::memcpy(s_hands + 32, &none, 4);
}

bool session_busy() { return s_stats.frame_open != 0; }

// Either flag is enough to refuse.
bool transaction_active() { return g_psx_render_pass_active != 0 || s_pass_active != 0; }

}  // namespace

extern "C" {

// Succeeds only for a request to disable, since there is no session to start; the records are
// reset in both cases.
int psx_openxr_enable(int flag) {
    clear_input();
    clear_hands();
    s_stats = PsxOpenXrStats{};
    s_stats.reason = "not_compiled";
    return flag == 0 ? 1 : 0;
}

uint64_t psx_openxr_shutdown(void) {
    s_stats.enabled = 0;
    clear_input();
    clear_hands();
    return s_hands_sequence;
}

uint64_t psx_openxr_recenter(void) {
    clear_hands();
    return s_hands_sequence;
}

int psx_openxr_input(void* record) {
    uint32_t size = 0;
    if (record) std::memcpy(&size, record, 4);
    // The caller must have written 96 into the first word; anything else is refused before the
    // sequence or the records change.
    if (!record || size != 96) return 0;
    ++s_input_sequence;
    clear_input();
    clear_hands();
    std::memcpy(record, s_input, sizeof s_input);
    return 1;
}

void psx_openxr_input_snapshot(void* out) {
    if (out) std::memcpy(out, s_input, sizeof s_input);
}

int psx_openxr_hands(void* record) {
    uint32_t size = 0;
    if (record) std::memcpy(&size, record, 4);
    if (!record || size != 240) return 0;
    // A filled record begins with 240, whose low byte is not zero on a little-endian machine, so
    // this fills it on first use only. Later calls return the same record with the same sequence
    // until something clears it.
    if (s_hands[0] == 0) clear_hands();
    std::memcpy(record, s_hands, sizeof s_hands);
    return 1;
}

void psx_openxr_stats(PsxOpenXrStats* out) {
    if (out) *out = s_stats;
}


int psx_openxr_interp_gate(int a, int b, int c, int d) { return a && b && c && d; }
int psx_openxr_view(void) { return 0; }
// Reporting failure here makes vr_native_surface_offer stop before its quad and copy.
int psx_openxr_begin(int, int, double) { return 0; }
int psx_openxr_quad(double, double, double) { return 0; }
int psx_openxr_end(void*, int (*)(int, unsigned, int, int)) { return 0; }
void psx_openxr_pair_metadata(uint64_t, uint64_t) {}
void psx_openxr_native_metadata(uint64_t) {}

int psx_mod_openxr_enable(int flag) {
    // As in the other plug-in calls, the sync comes before the checks, so they judge the state
    // that holds after it.
    gl_renderer_render_thread_sync("openxr_enable");
    if (transaction_active() || session_busy()) return 0;
    return psx_openxr_enable(flag);
}

uint64_t psx_mod_openxr_recenter(void) {
    gl_renderer_render_thread_sync("openxr_recenter");
    return psx_openxr_recenter();
}

int psx_mod_openxr_quad(void) {
    gl_renderer_render_thread_sync("openxr_quad");
    if (transaction_active()) return 0;
    return psx_openxr_quad(s_native_surface_distance, s_native_surface_width, 0);
}

int psx_mod_openxr_native_surface(double distance, double width, double units) {
    gl_renderer_render_thread_sync("openxr_native_surface");
    if (transaction_active() || session_busy() || s_stats.compiled == 0) return 0;
    if (!std::isfinite(distance) || !std::isfinite(width) || !std::isfinite(units)) return 0;
    // Distance 0 turns the surface off, and width and units then need only be finite. Otherwise
    // all three ranges apply: 2, 1.5 and 256 pass, while a distance of 0.1 or a negative one is
    // refused.
    if (distance != 0 &&
        !(distance >= 0.25 && distance <= 20 && width > 0 && width <= 10 && units >= 1 && units <= 65536))
        return 0;
    s_native_surface_enabled = distance != 0;
    s_native_surface_pending = 0;
    s_native_surface_distance = distance;
    s_native_surface_width = width;
    s_native_surface_units = units;
    return 1;
}

int psx_mod_openxr_begin(int w, int h, double units) {
    gl_renderer_render_thread_sync("openxr_begin");
    // Refused while the native surface is on, because vr_native_surface_offer opens and ends
    // session frames of its own.
    if (s_native_surface_enabled || transaction_active() || gl_renderer_stereo_unavailable() != 0 || w < 1 ||
        w > 1024 || h < 1 || h > 512)
        return 0;
    PassStereoShown shown{};
    gl_pass_stereo_shown(&shown);
    s_xr_begin_pair = shown.valid ? shown.request : 0;
    return psx_openxr_begin(w, h, units);
}

int psx_mod_openxr_view(void) {
    gl_renderer_render_thread_sync("openxr_view");
    return psx_openxr_view();
}

int psx_mod_openxr_input(void* record) {
    gl_renderer_render_thread_sync("openxr_input");
    if (transaction_active()) return 0;
    return psx_openxr_input(record);
}

int psx_mod_openxr_hands(void* record) {
    gl_renderer_render_thread_sync("openxr_hands");
    return psx_openxr_hands(record);
}

int psx_mod_openxr_end(int submit) {
    gl_renderer_render_thread_sync("openxr_end");
    PassStereoShown shown{};
    gl_pass_stereo_shown(&shown);
    // Metadata is passed on only for a pair that came on show after the begin; the frame is ended
    // in any case.
    if (submit && shown.valid && !transaction_active() && shown.request != s_xr_begin_pair)
        psx_openxr_pair_metadata(shown.request, shown.cycle);
    return psx_openxr_end(nullptr, nullptr);
}

}  // extern "C"

// The rectangle is stored even with the surface off; openxr_copy_native reads the same four
// values.
void vr_native_surface_note(int path, int x, int y, int w, int h) {
    s_native_surface_pending = s_native_surface_enabled && path <= 3;
    s_native_surface_rect[0] = x;
    s_native_surface_rect[1] = y;
    s_native_surface_rect[2] = w;
    s_native_surface_rect[3] = h;
}

void vr_native_surface_offer(int win_w, int win_h, uint64_t frame) {
    // Returning during a pass leaves the pending mark up, so a later offer can still use the
    // rectangle. Below, the mark is dropped before the bounds check, so a bad rectangle is not
    // tried again.
    if (!s_native_surface_enabled || !s_native_surface_pending || transaction_active()) return;
    s_native_surface_pending = 0;
    const int* r = s_native_surface_rect;
    if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > win_w || r[1] + r[3] > win_h) return;
    if (!psx_openxr_begin(512, 240, s_native_surface_units)) return;
    // The quad's height follows the rectangle's aspect: width 2 with 960x720 gives 1.5. The check
    // above has ruled out a zero divisor. Once begun, the frame is ended on both branches, without
    // a copy if the quad was refused.
    if (psx_openxr_quad(s_native_surface_distance, s_native_surface_width,
                        s_native_surface_width * (double)r[3] / (double)r[2])) {
        psx_openxr_native_metadata(frame);
        psx_openxr_end(nullptr, [](int, unsigned texture, int w, int h) {
            return openxr_copy_native(nullptr, texture, w, h);
        });
    } else {
        psx_openxr_end(nullptr, nullptr);
    }
}

int psx_openxr_session_active() { return s_stats.compiled && s_stats.enabled && s_stats.initialized && s_stats.running; }

// The variable is read once, so later changes to it have no effect. Unset, empty or unknown text
// gives 1, and anything starting with 0 gives 0.
int xr_mirror_mode() {
    if (s_mirror == -2) {
        const char* v = std::getenv("PSX_VR_DESKTOP_MIRROR");
        if (!v || !*v)
            s_mirror = 1;
        else if (v[0] == '0')
            s_mirror = 0;
        else if (!std::strcmp(v, "sbs") || !std::strcmp(v, "both") || !std::strcmp(v, "2"))
            s_mirror = 2;
        else if (!std::strcmp(v, "right") || !std::strcmp(v, "3") || !std::strcmp(v, "r"))
            s_mirror = 3;
        else
            s_mirror = 1;
    }
    return s_mirror;
}

int xr_mirror_active() { return xr_mirror_mode() == 0 ? 0 : (s_stats.running != 0); }

// Row-major rotation matrix of a quaternion. A squared length from 0.5 to 1.5 is accepted and
// normalised; outside that, or with a non-finite part, it returns 0 and leaves out untouched. For
// example (0, 0, 0.7071, 0.7071) gives a quarter turn about z, with first row 0, -1, 0.
int matrix(const VrQuat& q, double out[9]) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return 0;
    const double n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n2 < 0.5 || n2 > 1.5) return 0;
    const double n = std::sqrt(n2);
    const double x = q.x / n, y = q.y / n, z = q.z / n, w = q.w / n;
    const double m[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),
                         2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                         2 * (x * z - y * w),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
    std::memcpy(out, m, sizeof m);
    return 1;
}

namespace {

// Rᵀ·E for row-major 3x3 matrices.
void transpose_mul(const double a[9], const double b[9], double out[9]) {
    // A rotation's transpose is its inverse, so the product expresses b relative to a.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = a[0 * 3 + r] * b[0 * 3 + c] + a[1 * 3 + r] * b[1 * 3 + c] + a[2 * 3 + r] * b[2 * 3 + c];
}

void transpose_apply(const double a[9], const double v[3], double out[3]) {
    for (int r = 0; r < 3; ++r) out[r] = a[0 * 3 + r] * v[0] + a[1 * 3 + r] * v[1] + a[2 * 3 + r] * v[2];
}

bool finite3(const double v[3]) { return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// S·M·S with S = diag(1, -1, -1): entries with exactly one index in {y, z} change sign.
void flip_axes(double m[9]) {
    // Changes basis between y up, z backward and y down, z forward. Entries coupling y with z are
    // negated twice and so keep their sign.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if ((r == 0) != (c == 0)) m[r * 3 + c] = -m[r * 3 + c];
}

}  // namespace

// Turns an eye's pose and field of view into a fixed-point view relative to the reference pose. It
// writes out only on success, so a refusal leaves the caller's pose as it was.
int vr_pose_to_view(const VrQuat& ref_rot, const double ref_pos[3], const VrQuat& eye_rot, const double eye_pos[3],
                    const VrFov& fov, double units, int w, int h, PSXModRenderPose* out) {
    double R[9], E[9];
    if (!out || !matrix(ref_rot, R) || !matrix(eye_rot, E) || w < 1 || w > 1024 || h < 1 || h > 512 ||
        !std::isfinite(units) || units < 1 || units > 65536 || !finite3(ref_pos) || !finite3(eye_pos))
        return 0;
    const double angles[4] = {fov.left, fov.right, fov.up, fov.down};
    // Just short of a right angle (about 1.5708), where the tangent grows without bound.
    for (double a : angles)
        if (!std::isfinite(a) || std::fabs(a) >= 1.56) return 0;
    const double tl = std::tan(fov.left), tr = std::tan(fov.right), tu = std::tan(fov.up), td = std::tan(fov.down);
    // Rejects exchanged or nearly closed angles, and keeps the divisions below well away from
    // zero.
    if (tr - tl <= 0.05 || tu - td <= 0.05) return 0;
    double M[9];
    transpose_mul(R, E, M);
    flip_axes(M);
    // The offset is turned into the reference's frame and scaled; y and z change sign to match
    // flip_axes. With units 256, an offset of 0.03125 to the right becomes 8.
    const double D[3] = {eye_pos[0] - ref_pos[0], eye_pos[1] - ref_pos[1], eye_pos[2] - ref_pos[2]};
    double t[3];
    transpose_apply(R, D, t);
    t[0] *= units;
    t[1] *= -units;
    t[2] *= -units;
    for (double v : t)
        if (std::fabs(v) > 65536) return 0;
    // Focal lengths in pixels, and the optical centre's offset from the middle of the picture. For
    // w = 320 with tangents -1.2 and 0.8, fx is 160 and cx is 192 - 160 = 32; a symmetric view
    // gives 0.
    const double fx = w / (tr - tl), fy = h / (tu - td);
    const double cx = -tl * fx - w / 2.0, cy = tu * fy - h / 2.0;
    const double proj[4] = {fx, fy, cx, cy};
    // Keeps the 16.16 values below within 32 bits: 32767 * 65536 is just under 2^31.
    for (double v : proj)
        if (std::fabs(v) > 32767) return 0;
    PSXModRenderPose p{};
    p.struct_size = 76;
    // Rotation has 4096 for 1.0, translation is in whole units, and projection has 65536 for 1.0.
    for (int i = 0; i < 9; ++i) p.rotation[i] = (int32_t)std::lround(M[i] * 4096.0);
    for (int i = 0; i < 3; ++i) p.translation[i] = (int32_t)std::lround(t[i]);
    p.mode = 1;
    p.reserved = 0;
    for (int i = 0; i < 4; ++i) p.projection[i] = (int32_t)std::lround(proj[i] * 65536.0);
    *out = p;
    return 1;
}

// The opposite direction to vr_pose_to_view: the result takes a point from the reference's frame
// into the eye's, as Eᵀ·R and Eᵀ·(ref - eye). It stays in doubles, and both outputs are written
// only on success.
int vr_pose_to_transform(const VrQuat& ref_rot, const double ref_pos[3], const VrQuat& eye_rot,
                         const double eye_pos[3], double units, double out_matrix[9], double out_vector[3]) {
    double R[9], E[9];
    if (!out_matrix || !out_vector || !matrix(ref_rot, R) || !matrix(eye_rot, E) || !std::isfinite(units) ||
        units < 1 || units > 65536 || !finite3(ref_pos) || !finite3(eye_pos))
        return 0;
    const double D[3] = {ref_pos[0] - eye_pos[0], ref_pos[1] - eye_pos[1], ref_pos[2] - eye_pos[2]};
    double v[3];
    transpose_apply(E, D, v);
    v[0] *= units;
    v[1] *= -units;
    v[2] *= -units;
    for (double c : v)
        if (!std::isfinite(c) || std::fabs(c) > 65536) return 0;
    double M[9];
    transpose_mul(E, R, M);
    flip_axes(M);
    std::memcpy(out_matrix, M, sizeof M);
    std::memcpy(out_vector, v, sizeof v);
    return 1;
}

int vk_renderer_init_context(SDL_Window*) { return 0; }
int vk_renderer_present_vram() { return 0; }
int vk_renderer_present_wide() { return 0; }
void vk_renderer_shutdown() {}
void vk_renderer_present_cpu() {}
void vk_renderer_present_blank() {}
void vk_renderer_sync_cpu() {}
void vk_renderer_restage_vram_after_savestate() {}
void vk_renderer_set_present_mode(int) {}
void vk_renderer_set_display_aspect(int, int) {}

int vk_perf_json(char* buffer, size_t size) {
    if (!buffer || size < 3) return 0;
    std::memcpy(buffer, "[]", 3);
    return 2;
}

const GrBackend* vk_backend_get() { return nullptr; }
