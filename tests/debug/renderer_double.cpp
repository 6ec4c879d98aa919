// The renderer services as a recording double (see renderer_double.h). The stored
// values are kept raw, so a test sees exactly what the debug commands passed.
#include "renderer_double.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "renderer/passes/renderer_records.h"
#include "trace/debug_host_view.h"

namespace renderer_double {

// The log and the fixture flags live in one object that the fakes and the tests share through this
// reference. It is built on the first call, so code that runs during static initialisation can
// already use it.
Calls& calls() {
    static Calls c;
    return c;
}

// Clears the log and the flags only. The `s_` values below keep what the last setter stored, so
// they carry over from one test to the next.
void reset() { calls() = Calls{}; }

// Walks the log from its newest entry. The added parenthesis makes the whole name count: "pass"
// does not match "pass_dump(p,2)".
std::string last(const std::string& name) {
    const auto& log = calls().log;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->rfind(name + "(", 0) == 0) return *it;
    return "";
}

}  // namespace renderer_double

namespace {

// The attribute has the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not accept it in this place on a definition.
void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const char* format, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, format);
    // A longer text is cut to 255 characters and still ends in a null.
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    renderer_double::calls().log.emplace_back(buf);
}

int s_post_aa = 0, s_chroma = 0, s_lod = 0, s_aniso = 1, s_blend = 0, s_dither = 0, s_ablate = 0, s_wide_fast = 0,
    s_texwin = 0, s_filter = 0;
float s_bloom_strength = 1.0f, s_bloom_threshold = 0.5f;


}  // namespace

// Answers 1 whatever the mode is, unlike the setters below that hand back the stored value.
int gl_renderer_set_post_aa(int mode) {
    note("post_aa(%d)", mode);
    s_post_aa = mode;
    return 1;
}
int gl_renderer_post_aa() { return s_post_aa; }
uint64_t gl_renderer_post_aa_passes() { return 7; }
int gl_renderer_set_fmv_chroma_smoothing(int on) {
    note("fmv_chroma(%d)", on);
    s_chroma = on;
    return s_chroma;
}
int gl_renderer_fmv_chroma_smoothing() { return s_chroma; }
void gl_renderer_set_texture_lod(int on, int aniso) {
    note("texture_lod(%d,%d)", on, aniso);
    s_lod = on;
    s_aniso = aniso;
}
int gl_renderer_texture_lod() { return s_lod; }
int gl_renderer_anisotropy() { return s_aniso; }
void gl_renderer_set_accurate_blending(int on) {
    note("accurate_blending(%d)", on);
    s_blend = on;
}
int gl_renderer_accurate_blending() { return s_blend; }
void gl_renderer_set_dithering(int mode) {
    note("dithering(%d)", mode);
    s_dither = mode;
}
int gl_renderer_dithering() { return s_dither; }
void gl_renderer_set_ws_ablate(int mode) {
    note("ws_ablate(%d)", mode);
    s_ablate = mode;
}
int gl_renderer_get_ws_ablate() { return s_ablate; }
void gl_renderer_set_wide_fast(int on) {
    note("wide_fast(%d)", on);
    s_wide_fast = on;
}
int gl_renderer_get_wide_fast() { return s_wide_fast; }
int gl_renderer_set_texture_window_batching(int on) {
    note("texwin_batch(%d)", on);
    return s_texwin = on;
}
int gl_renderer_get_texture_window_batching() { return s_texwin; }
int gr_set_texture_filter(int on) {
    note("texture_filter(%d)", on);
    return s_filter = on;
}
int gr_texture_filter() { return s_filter; }
// The log gets the raw arguments, while the stored pair changes only for values in range. With the
// initial 1.0 and 0.5, a call with strength 2.5 and threshold 0 leaves both as they were; strength
// 0 is accepted.
void gl_renderer_bloom_debug(float strength, float threshold, int time, GlBloomDebug* out) {
    note("bloom(%.3f,%.3f,%d)", static_cast<double>(strength), static_cast<double>(threshold), time);
    if (strength >= 0.0f && strength <= 2.0f) s_bloom_strength = strength;
    if (threshold > 0.0f) s_bloom_threshold = threshold;
    *out = GlBloomDebug{s_bloom_strength, s_bloom_threshold, 3, 0, 0.0, 0, 0.0, 1};
}

// Rings: three coherence records (frames 4, 5, 6) and one present record.
uint64_t gl_renderer_coh_total() { return 3; }
// Records count from 0 and a larger index leaves `r` untouched. The second field is 5, 6 and then
// 12, so the last record breaks the sequence.
int gl_renderer_coh_get(uint64_t n, GlCohRecord* r) {
    if (n >= 3) return 0;
    *r = GlCohRecord{static_cast<uint32_t>(4 + n), static_cast<uint8_t>(n == 2 ? 12 : 5 + n), -1, 0, 15,
                     static_cast<int16_t>(n)};
    return 1;
}
uint64_t gl_renderer_pres_total() { return 1; }
int gl_renderer_pres_get(uint64_t n, GlPresRecord* r) {
    if (n != 0) return 0;
    *r = GlPresRecord{9, 1234, 1, 10, 20, 30, 0, 0, 0, 320, 240, 0, 0, 640, 480, 1, 2, 3, 1};
    return 1;
}

void gl_renderer_diag(int* gpu_dirty, int pending[5], int pack[5]) {
    *gpu_dirty = 1;
    // The parameters are really pointers, so the copies take their size from these local arrays.
    const int p[5] = {2, 0, 0, 63, 31}, k[5] = {1, 8, 8, 15, 15};
    std::memcpy(pending, p, sizeof p);
    std::memcpy(pack, k, sizeof k);
}
int gl_renderer_fbo_peek(int x, int y, int w, int h, uint16_t* words) {
    // Logged before the pipeline check, so a refused peek can be seen in the log too.
    note("fbo_peek(%d,%d,%d,%d)", x, y, w, h);
    if (!renderer_double::calls().pipeline_active) return 0;
    for (int i = 0; i < w * h; ++i) words[i] = static_cast<uint16_t>(0xAB00 + i);
    return 1;
}
// Three outcomes: 0 with nothing written when the pipeline is inactive, 1 when the surfaces match,
// 2 when they differ. In the last case the count is 2, but only one position and one pair of words
// are filled in.
int gl_renderer_vram_diff(int* mismatches, int bbox[4], int32_t* xy, uint16_t* words) {
    if (!renderer_double::calls().pipeline_active) return 0;
    if (!renderer_double::calls().surfaces_differ) {
        *mismatches = 0;
        // The minimum corner lies beyond the maximum, which marks an empty box.
        const int b[4] = {1024, 512, -1, -1};
        std::memcpy(bbox, b, sizeof b);
        return 1;
    }
    *mismatches = 2;
    const int b[4] = {3, 4, 9, 4};
    std::memcpy(bbox, b, sizeof b);
    xy[0] = 3;
    xy[1] = 4;
    words[0] = 0x7FFF;
    words[1] = 0x0001;
    return 2;
}

// The host's software present ring: two records.
uint64_t present_ring_total() { return 2; }
bool present_ring_get(uint64_t index, PresentRingRecord* out) {
    if (index >= 2) return false;
    *out = PresentRingRecord{};
    out->frame = static_cast<uint32_t>(20 + index);
    out->width = 320;
    out->height = 240;
    // Record 0 is a widened picture: 320 + 2 * 24 = 368. Record 1 has neither a present width nor
    // a margin.
    out->present_width = index ? 0 : 368;
    out->wide_margin = index ? 0 : 24;
    out->kind = index ? 0 : 2;
    out->frames_since_tag = -1;
    return true;
}
// The debug commands read the present ring through the debug host view, which
// the host fills as it starts; the double fills it the same way.
static const bool s_present_ring_in_view =
    (g_debug_host_view.present_ring_total = present_ring_total, g_debug_host_view.present_ring_get = present_ring_get, true);

// Render passes, stereo and VR.
void render_pass_get_stats(render_pass::RenderPassStats* out) {
    *out = render_pass::RenderPassStats{};
    out->plans = 4;
    if (!renderer_double::calls().pass_failure) return;
    out->last_refusal.reason = "begin refused";
    out->last_refusal.attempt = 2;
    // The text holds quotes and a line break, so a reply that prints it has to escape them.
    std::snprintf(out->abort_detail, sizeof out->abort_detail, "%s", "said \"no\"\nthen");
}
void gl_renderer_pass_dump_arm(const char* path, int count) { note("pass_dump(%s,%d)", path, count); }
void gl_renderer_pass_force_refuse(int on) { note("pass_refuse(%d)", on); }
void gl_renderer_stereo_dump_arm(const char* path, int count) { note("stereo_dump(%s,%d)", path, count); }
extern "C" int psx_openxr_hands(void* record) {
    PsxOpenXrHands* out = static_cast<PsxOpenXrHands*>(record);
    // The caller sets `size` before the call; another value is refused and the record stays as it
    // was.
    if (!out || out->size != 240) return 0;
    *out = PsxOpenXrHands{};
    // The assignment above cleared `size`, so it is set again.
    out->size = 240;
    out->age_ms = -1;
    return 1;
}
extern "C" int psx_mod_openxr_enable(int on) {
    note("openxr_enable(%d)", on);
    return 0;
}
