// Diagnostics getters over the GPU's counters, histories and switches.
#include "gpu/gpu_diagnostics.h"

#include <cstring>

#include "gpu/gp0_special_paths.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/sw_raster.h"
#include "gpu/widescreen.h"


namespace {

// A null out pointer is skipped, so a caller can ask for just the fields it wants. T is deduced
// from both arguments and must come out the same, which is why the getters below cast values whose
// type differs from the pointer's.
template <class T>
void put(T* out, T value) {
    if (out) *out = value;
}

// The index goes straight into the array without any ring arithmetic. Null for an index outside
// the recorded entries is what the a0 getters turn into a return value of 0.
const GpuUploadHistoryEntry* upload_entry(int i) {
    return i >= 0 && i < a0_history_count ? &a0_history[i] : nullptr;
}

// Entry i counted from the oldest one the ring still holds.
const GpuReadHistoryEntry* read_entry(int i) {
    // gpu_get_c0_count is capped at 256, so i stays within 0 to 255 from here on.
    if (i < 0 || i >= gpu_get_c0_count()) return nullptr;
    const uint64_t total = c0_history_count_fwd;
    // Up to 256 reads, entry i lies in slot i. After that the oldest entry sits at total & 0xFF:
    // with total 300, i = 0 gives slot 44 and i = 255 gives slot 43, the newest.
    const uint64_t slot = total <= 256 ? static_cast<uint64_t>(i) : (total + static_cast<uint64_t>(i)) & 0xFF;
    return &c0_history_fwd[slot];
}

}  // namespace

uint64_t gpu_get_gp0_count() { return gp0_write_count; }

void gpu_get_gp0_stats(uint64_t* nop, uint64_t* fill, uint64_t* draw, uint64_t* env, uint64_t* copy) {
    put(nop, gp0_nop_count);
    put(fill, gp0_fill_count);
    put(draw, gp0_draw_count);
    put(env, gp0_env_count);
    put(copy, gp0_copy_count);
}

// The mask keeps the index within 256 opcodes, so higher bits of op are ignored.
uint32_t gpu_get_opcode_count(uint32_t op) { return gp0_opcode_count[op & 0xFF]; }

// The caller's array must hold six values: left, top, right, bottom, then the drawing offset x and
// y.
void gpu_get_draw_area(int32_t out[6]) {
    if (!out) return;
    out[0] = draw_area_left;
    out[1] = draw_area_top;
    out[2] = draw_area_right;
    out[3] = draw_area_bottom;
    out[4] = draw_offset_x;
    out[5] = draw_offset_y;
}

// Coordinates outside VRAM give 0 instead of wrapping, which a caller can't tell from a pixel
// whose value is 0.
uint16_t gpu_vram_peek(int x, int y) {
    if (x < 0 || y < 0 || x >= VRAM_WIDTH || y >= VRAM_HEIGHT) return 0;
    return gr_vram_read(x, y);
}

int gpu_get_a0_count() { return a0_history_count; }

int gpu_get_a0_history(int i, int* x, int* y, int* w, int* h, uint32_t* word0, uint32_t* word1, uint32_t* words) {
    const GpuUploadHistoryEntry* e = upload_entry(i);
    if (!e) return 0;
    put(x, static_cast<int>(e->x));
    put(y, static_cast<int>(e->y));
    put(w, static_cast<int>(e->w));
    put(h, static_cast<int>(e->h));
    put(word0, e->first_words[0]);
    put(word1, e->first_words[1]);
    put(words, e->words);
    return 1;
}

int gpu_get_a0_extra(int i, uint32_t* func, uint32_t* sp, uint32_t* ra, uint32_t* r17, uint32_t stack[10]) {
    const GpuUploadHistoryEntry* e = upload_entry(i);
    if (!e) return 0;
    put(func, e->func);
    put(sp, e->sp);
    put(ra, e->ra);
    put(r17, e->r17);
    // The size is taken from the entry's array, because the parameter is just a pointer; the
    // caller must provide room for all ten words.
    if (stack) std::memcpy(stack, e->stack, sizeof e->stack);
    return 1;
}

int gpu_get_a0_src(int i, uint32_t* r18, uint32_t* r4, uint32_t* r5, uint32_t* frame) {
    const GpuUploadHistoryEntry* e = upload_entry(i);
    if (!e) return 0;
    put(r18, e->r18);
    put(r4, e->r4);
    put(r5, e->r5);
    put(frame, e->frame);
    return 1;
}

uint64_t gpu_get_c0_total() { return c0_history_count_fwd; }
// The total keeps growing while this count stops at 256. The comparison is made in 64 bits, before
// the value is narrowed to int.
int gpu_get_c0_count() { return c0_history_count_fwd < 256 ? static_cast<int>(c0_history_count_fwd) : 256; }

int gpu_get_c0_history(int i, int* x, int* y, int* w, int* h, uint32_t* func, uint32_t* sp, uint32_t* r17,
                       uint32_t* word0, uint32_t* word1, uint32_t* count) {
    const GpuReadHistoryEntry* e = read_entry(i);
    if (!e) return 0;
    put(x, static_cast<int>(e->x));
    put(y, static_cast<int>(e->y));
    put(w, static_cast<int>(e->w));
    put(h, static_cast<int>(e->h));
    put(func, e->func);
    put(sp, e->sp);
    put(r17, e->r17);
    put(word0, e->first_words[0]);
    put(word1, e->first_words[1]);
    put(count, e->reads);
    return 1;
}

// An index out of range gives 0, the same as an entry recorded in frame 0.
uint32_t gpu_get_c0_frame(int i) {
    const GpuReadHistoryEntry* e = read_entry(i);
    return e ? e->frame : 0;
}

// Perspective-correct texturing needs precise vertices; switching it off
// keeps them only while another user (geometry correction, precise NCLIP,
// native-wide projection correction) still wants them.
void gpu_texture_correction_set(int on) {
    // The flag is stored before the rederive call, so that the new setting is already in place
    // when it runs.
    s_texture_correction_enabled = on != 0;
    gpu_pgxp_rederive_enable();
}

int gpu_texture_correction_enabled() { return s_texture_correction_enabled; }
int gpu_texture_correction_hits() { return sw_perspective_triangle_count(); }

void gpu_texture_correction_stats(uint64_t* attempts, uint64_t* armed, uint64_t* no_correction, uint64_t* no_source,
                                  uint64_t* no_depth) {
    put(attempts, s_texcorr[0]);
    put(armed, s_texcorr[1]);
    put(no_correction, s_texcorr[2]);
    put(no_source, s_texcorr[3]);
    put(no_depth, s_texcorr[4]);
}

// Arming again sets the count back to zero, so records of an earlier capture no longer count.
void gpu_arm_shaded_quad_capture() {
    sq_cap_armed = 1;
    sq_cap_count = 0;
}

int gpu_get_shaded_quad_capture(const uint8_t** buf) {
    sq_cap_armed = 0;
    // The caller gets a pointer to the capture buffer itself, not a copy, so a later capture can
    // overwrite what it points to. The count is left as it is, and a second call without rearming
    // returns it again.
    put(buf, static_cast<const uint8_t*>(sq_cap_buf));
    return static_cast<int>(sq_cap_count);
}

void gpu_gp0_ring_set_frozen(int) {}
uint32_t gpu_gp0_ring_total() { return 0; }
uint32_t gpu_gp0_ring_capacity() { return 0; }
int gpu_gp0_ring_dump_frame(uint32_t, void*, int) { return 0; }
int gpu_gp0_ring_max_words() { return 12; }
void gpu_gp0_ring_frame_span(uint32_t* first, uint32_t* last) {
    put(first, 0u);
    put(last, 0u);
}
