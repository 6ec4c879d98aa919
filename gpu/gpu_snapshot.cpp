// The GPU snapshot stream: one field list serves the measuring pass, the
// writer, the reader and the co-simulation text. The reader parses into a
// staging copy and applies it only when every field holds a value the
// commands themselves can produce, so a damaged or hostile savestate can
// neither index the command buffer nor overrun the upload staging buffer.
#include "gpu/gpu_snapshot.h"

#include <cstdio>
#include <cstring>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

namespace {

// Turns the GPU's global variables into a fixed little-endian byte stream and back, by walking one
// field visitor with interchangeable functors. visit_fields runs over either a SnapshotFields
// record or Globals, a set of references with the same member names, and the functor decides the
// effect: Cursor counts or writes, Reader fills, TextDump prints. A load passes through
// parse_checked, first_bad_field and apply, and the globals change only in the last of these.
// gpu_snapshot_read then hands the new values to the video timing, the widescreen code and the
// gr_* layer. Saving and dumping read the globals directly, without a staging record.
struct SnapshotFields {
    int32_t texpage_x, texpage_y, semi_transparency, texpage_colors, dither_enabled, draw_to_display,
        texture_disable;
    uint32_t texture_window_value;
    int32_t set_mask_bit, check_mask_bit, interlace_field, reverse_flag, draw_area_left, draw_area_top,
        draw_area_right, draw_area_bottom, draw_offset_x, draw_offset_y, hres1, hres2, vres, video_mode,
        display_depth, vertical_interlace, display_disabled, irq1_flag, dma_direction, lcf, display_area_x,
        display_area_y, h_display_x1, h_display_x2, v_display_y1, v_display_y2;
    uint32_t gpuread_latch, gp0_state;
    uint32_t gp0_cmd_buf[16];
    uint32_t gp0_words_collected, gp0_words_needed, gp0_next_source_addr, gp0_cmd_source_addr;
    uint16_t polyline_color;
    int32_t polyline_prev_x, polyline_prev_y;
    uint16_t polyline_prev_c;
    uint32_t polyline_semi_trans, polyline_has_prev;
    uint16_t vram_write_x, vram_write_y, vram_write_w, vram_write_h, vram_write_col, vram_write_row;
    uint32_t vram_write_remaining, vram_read_active;
    uint16_t vram_read_x, vram_read_y, vram_read_w, vram_read_h, vram_read_col, vram_read_row;
    int32_t s_d24_upload_x1, s_d24_present_hold, s_d24_prev_disp_h;
};

// Every field in stream order: f(name, field, in_text). The last three are
// not part of the co-simulation text.
template <class S, class F>
void visit_fields(S& s, F&& f) {
// The member name doubles as the text label, so renaming a field changes the co-simulation text,
// while moving one changes the byte layout of the stream.
#define FIELD(n) f(#n, s.n, true)
    FIELD(texpage_x); FIELD(texpage_y); FIELD(semi_transparency); FIELD(texpage_colors); FIELD(dither_enabled);
    FIELD(draw_to_display); FIELD(texture_disable); FIELD(texture_window_value); FIELD(set_mask_bit);
    FIELD(check_mask_bit); FIELD(interlace_field); FIELD(reverse_flag); FIELD(draw_area_left);
    FIELD(draw_area_top); FIELD(draw_area_right); FIELD(draw_area_bottom); FIELD(draw_offset_x);
    FIELD(draw_offset_y); FIELD(hres1); FIELD(hres2); FIELD(vres); FIELD(video_mode); FIELD(display_depth);
    FIELD(vertical_interlace); FIELD(display_disabled); FIELD(irq1_flag); FIELD(dma_direction); FIELD(lcf);
    FIELD(display_area_x); FIELD(display_area_y); FIELD(h_display_x1); FIELD(h_display_x2); FIELD(v_display_y1);
    FIELD(v_display_y2); FIELD(gpuread_latch); FIELD(gp0_state);
    f("gp0_cmd_buf", s.gp0_cmd_buf, true);
    FIELD(gp0_words_collected); FIELD(gp0_words_needed); FIELD(gp0_next_source_addr); FIELD(gp0_cmd_source_addr);
    FIELD(polyline_color); FIELD(polyline_prev_x); FIELD(polyline_prev_y); FIELD(polyline_prev_c);
    FIELD(polyline_semi_trans); FIELD(polyline_has_prev);
    FIELD(vram_write_x); FIELD(vram_write_y); FIELD(vram_write_w); FIELD(vram_write_h); FIELD(vram_write_col);
    FIELD(vram_write_row); FIELD(vram_write_remaining); FIELD(vram_read_active);
    FIELD(vram_read_x); FIELD(vram_read_y); FIELD(vram_read_w); FIELD(vram_read_h); FIELD(vram_read_col);
    FIELD(vram_read_row);
    // These three are spelled out because FIELD passes true for in_text; the byte functors ignore
    // that flag and still carry them.
    f("s_d24_upload_x1", s.s_d24_upload_x1, false);
    f("s_d24_present_hold", s.s_d24_present_hold, false);
    f("s_d24_prev_disp_h", s.s_d24_prev_disp_h, false);
#undef FIELD
}

// The globals and the record, field by field (the same list both ways).
struct Globals {
// Inside the struct the plain name is the member, so :: is needed to reach the global. The types
// come from the globals here but are written by hand in SnapshotFields; the widths must agree,
// since apply writes with one set and reads with the other.
#define REF(n) decltype(::n)& n = ::n
    REF(texpage_x); REF(texpage_y); REF(semi_transparency); REF(texpage_colors); REF(dither_enabled);
    REF(draw_to_display); REF(texture_disable); REF(texture_window_value); REF(set_mask_bit); REF(check_mask_bit);
    REF(interlace_field); REF(reverse_flag); REF(draw_area_left); REF(draw_area_top); REF(draw_area_right);
    REF(draw_area_bottom); REF(draw_offset_x); REF(draw_offset_y); REF(hres1); REF(hres2); REF(vres);
    REF(video_mode); REF(display_depth); REF(vertical_interlace); REF(display_disabled); REF(irq1_flag);
    REF(dma_direction); REF(lcf); REF(display_area_x); REF(display_area_y); REF(h_display_x1); REF(h_display_x2);
    REF(v_display_y1); REF(v_display_y2); REF(gpuread_latch); REF(gp0_state); REF(gp0_cmd_buf);
    REF(gp0_words_collected); REF(gp0_words_needed); REF(gp0_next_source_addr); REF(gp0_cmd_source_addr);
    REF(polyline_color); REF(polyline_prev_x); REF(polyline_prev_y); REF(polyline_prev_c); REF(polyline_semi_trans);
    REF(polyline_has_prev); REF(vram_write_x); REF(vram_write_y); REF(vram_write_w); REF(vram_write_h);
    REF(vram_write_col); REF(vram_write_row); REF(vram_write_remaining); REF(vram_read_active); REF(vram_read_x);
    REF(vram_read_y); REF(vram_read_w); REF(vram_read_h); REF(vram_read_col); REF(vram_read_row);
    REF(s_d24_upload_x1); REF(s_d24_present_hold); REF(s_d24_prev_disp_h);
#undef REF
};

// Byte stream cursor: with no buffer it only counts.
struct Cursor {
    // A null p selects counting; end is looked at only when p is set.
    uint8_t* p;
    const uint8_t* end;
    size_t n = 0;
    bool ok = true;

    // Stores the low bytes of v, least significant first, whatever the host's byte order: 0x1234
    // in two bytes becomes 34 12. After one value fails to fit, later ones are ignored, so a short
    // field cannot slip in behind a gap.
    void put(uint32_t v, int bytes) {
        if (!ok) return;
        if (p) {
            if (end - p < bytes) {
                ok = false;
                return;
            }
            for (int i = 0; i < bytes; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
        }
        n += static_cast<size_t>(bytes);
    }
    template <class T>
    void operator()(const char*, const T& v, bool) {
        // The field's own size sets its width in the stream: 2 bytes for the uint16_t fields, 4
        // for the others. Negative int32_t values travel as their two's complement bits.
        put(static_cast<uint32_t>(v), static_cast<int>(sizeof(T)));
    }
    // The array needs its own overload, chosen over the template, because a whole array cannot be
    // cast to one word.
    void operator()(const char*, const uint32_t (&buf)[16], bool) {
        for (uint32_t w : buf) put(w, 4);
    }
};

// Mirror of Cursor: the same widths and byte order, with failure equally sticky. Once the data
// runs out, each further field is set to 0, so ok must be tested before the values are used.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;

    uint32_t get(int bytes) {
        if (!ok || end - p < bytes) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(*p++) << (8 * i);
        return v;
    }
    template <class T>
    void operator()(const char*, T& v, bool) {
        // Going through T restores the sign: the bytes FF FF FF FF read into an int32_t give -1.
        v = static_cast<T>(get(static_cast<int>(sizeof(T))));
    }
    void operator()(const char*, uint32_t (&buf)[16], bool) {
        for (uint32_t& w : buf) w = get(4);
    }
};

// Copies the record into the globals by writing it to a local stream and reading that back, which
// avoids a second hand-written list of assignments. It checks nothing, so the record must already
// have passed first_bad_field.
void apply(const SnapshotFields& s) {
    // Must equal the stream size. With a longer field list, Cursor would stop at the end and
    // Reader would set the remaining globals to 0, and neither result is tested here.
    uint8_t bytes[288];
    Cursor w{bytes, bytes + sizeof bytes};
    visit_fields(s, w);
    Globals g;
    Reader r{bytes, bytes + sizeof bytes};
    visit_fields(g, r);
}

bool in(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// A rectangle transfer in progress: its size, position and cursor inside
// VRAM and the rectangle.
const char* bad_transfer(bool upload, uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint16_t col, uint16_t row) {
    // The size comes first because the cursor is judged against it. Requiring col < w and row < h
    // means at least one pixel is still to be moved.
    if (!in(w, 1, 1024)) return upload ? "vram_write_w" : "vram_read_w";
    if (!in(h, 1, 512)) return upload ? "vram_write_h" : "vram_read_h";
    if (col >= w) return upload ? "vram_write_col" : "vram_read_col";
    if (row >= h) return upload ? "vram_write_row" : "vram_read_row";
    if (x >= 1024) return upload ? "vram_write_x" : "vram_read_x";
    if (y >= 512) return upload ? "vram_write_y" : "vram_read_y";
    return nullptr;
}

// The first field outside what the commands produce, else null.
const char* first_bad_field(const SnapshotFields& s) {
    // 64-bit values hold both signed and unsigned fields without wrapping: an unsigned 0xFFFFFFFF
    // stays 4294967295 and fails its upper limit instead of turning into -1.
    struct Range {
        const char* name;
        int64_t value, lo, hi;
    };
    // gpuread_latch, the command words and the two source addresses have no row, as any 32-bit
    // value is accepted for them. Transfer coordinates are also absent; they are checked further
    // down, and only while their transfer is active, so leftovers of a finished one do not cause a
    // refusal.
    const Range ranges[] = {
        {"texpage_x", s.texpage_x, 0, 15},
        {"texpage_y", s.texpage_y, 0, 1},
        {"semi_transparency", s.semi_transparency, 0, 3},
        {"texpage_colors", s.texpage_colors, 0, 3},
        {"dither_enabled", s.dither_enabled, 0, 1},
        {"draw_to_display", s.draw_to_display, 0, 1},
        {"texture_disable", s.texture_disable, 0, 1},
        {"texture_window_value", s.texture_window_value, 0, 0xFFFFF},
        {"set_mask_bit", s.set_mask_bit, 0, 1},
        {"check_mask_bit", s.check_mask_bit, 0, 1},
        {"interlace_field", s.interlace_field, 0, 1},
        {"reverse_flag", s.reverse_flag, 0, 1},
        {"draw_area_left", s.draw_area_left, 0, 1023},
        {"draw_area_top", s.draw_area_top, 0, 1023},
        {"draw_area_right", s.draw_area_right, 0, 1023},
        {"draw_area_bottom", s.draw_area_bottom, 0, 1023},
        {"draw_offset_x", s.draw_offset_x, -1024, 1023},
        {"draw_offset_y", s.draw_offset_y, -1024, 1023},
        {"hres1", s.hres1, 0, 3},
        {"hres2", s.hres2, 0, 1},
        {"vres", s.vres, 0, 1},
        {"video_mode", s.video_mode, 0, 1},
        {"display_depth", s.display_depth, 0, 1},
        {"vertical_interlace", s.vertical_interlace, 0, 1},
        {"display_disabled", s.display_disabled, 0, 1},
        {"irq1_flag", s.irq1_flag, 0, 1},
        {"dma_direction", s.dma_direction, 0, 3},
        {"lcf", s.lcf, 0, 1},
        {"display_area_x", s.display_area_x, 0, 1023},
        {"display_area_y", s.display_area_y, 0, 511},
        {"h_display_x1", s.h_display_x1, 0, 0xFFF},
        {"h_display_x2", s.h_display_x2, 0, 0xFFF},
        {"v_display_y1", s.v_display_y1, 0, 0x3FF},
        {"v_display_y2", s.v_display_y2, 0, 0x3FF},
        {"gp0_state", s.gp0_state, GP0_IDLE, GP0_SHADED_POLYLINE},
        {"gp0_words_collected", s.gp0_words_collected, 0, 16},
        {"gp0_words_needed", s.gp0_words_needed, 0, 16},
        {"polyline_color", s.polyline_color, 0, 0x7FFF},
        {"polyline_prev_x", s.polyline_prev_x, -2048, 2047},
        {"polyline_prev_y", s.polyline_prev_y, -2048, 2047},
        {"polyline_prev_c", s.polyline_prev_c, 0, 0x7FFF},
        {"polyline_semi_trans", s.polyline_semi_trans, 0, 1},
        {"polyline_has_prev", s.polyline_has_prev, 0, 3},
        {"vram_read_active", s.vram_read_active, 0, 1},
        {"s_d24_upload_x1", s.s_d24_upload_x1, 0, 1024},
        {"s_d24_present_hold", s.s_d24_present_hold, 0, 3},
        {"s_d24_prev_disp_h", s.s_d24_prev_disp_h, 0, 0x3FF},
    };
    for (const Range& r : ranges)
        if (!in(r.value, r.lo, r.hi)) return r.name;
    // A command being assembled must agree with its own first word, whose top byte is the opcode.
    // A one-word command never waits for more, hence the minimum of 2. For a four-word command, 1
    // to 3 collected words pass; 4 would mean it should already have run.
    if (s.gp0_state == GP0_COLLECTING) {
        const int needed = gp0_command_word_count(s.gp0_cmd_buf[0] >> 24);
        if (needed < 2 || s.gp0_words_needed != static_cast<uint32_t>(needed)) return "gp0_words_needed";
        if (s.gp0_words_collected < 1 || s.gp0_words_collected >= s.gp0_words_needed) return "gp0_words_collected";
    }
    if (s.gp0_state == GP0_CPU_TO_VRAM) {
        if (const char* bad = bad_transfer(true, s.vram_write_x, s.vram_write_y, s.vram_write_w, s.vram_write_h,
                                           s.vram_write_col, s.vram_write_row))
            return bad;
        // Cannot go below 1, because bad_transfer has ensured row < h and col < w. A 3 x 3 upload
        // at row 1, column 1 has 9 - (1 * 3 + 1) = 5 pixels left.
        const uint32_t pixels_left = static_cast<uint32_t>(s.vram_write_w) * s.vram_write_h -
                                     (static_cast<uint32_t>(s.vram_write_row) * s.vram_write_w + s.vram_write_col);
        // Each word carries two pixels, so an odd count rounds up: 5 pixels allow at most 3 words.
        // This is only an upper bound; a smaller nonzero count passes too.
        if (s.vram_write_remaining < 1 || s.vram_write_remaining > (pixels_left + 1) / 2) return "vram_write_remaining";
    }
    // A read is tracked by its own flag, not by gp0_state, so it is checked even when an upload is
    // open as well.
    if (s.vram_read_active) {
        if (const char* bad = bad_transfer(false, s.vram_read_x, s.vram_read_y, s.vram_read_w, s.vram_read_h,
                                           s.vram_read_col, s.vram_read_row))
            return bad;
    }
    return nullptr;
}

// A null buf only measures. When the buffer is too small the result is 0, but the fields that did
// fit have already been written into it.
int write_stream(uint8_t* buf, size_t size) {
    Globals g;
    Cursor c{buf, buf ? buf + size : nullptr};
    visit_fields(g, c);
    return c.ok ? static_cast<int>(c.n) : 0;
}

// The stream into a staging copy, checked; false when refused.
bool parse_checked(const uint8_t* buf, size_t size, SnapshotFields& staged, bool report) {
    // The exact size match also guarantees that Reader cannot run out of bytes below. A null
    // buffer or wrong size is refused without a message, even when report is set.
    if (!buf || size != static_cast<size_t>(gpu_snapshot_bytes())) return false;
    Reader r{buf, buf + size};
    visit_fields(staged, r);
    if (!r.ok) return false;
    if (const char* bad = first_bad_field(staged)) {
        if (report) std::fprintf(stderr, "quillomar: GPU snapshot section refused: bad %s\n", bad);
        return false;
    }
    return true;
}

// The stream into the GPU state; false (state untouched) when refused.
bool parse_and_apply(const uint8_t* buf, size_t size, bool report) {
    SnapshotFields staged{};
    if (!parse_checked(buf, size, staged, report)) return false;
    apply(staged);
    return true;
}

// The co-simulation text: one item per field, cut at the buffer's end.
struct TextDump {
    char* buf;
    size_t size;
    size_t len = 0;
    bool stop = false, failed = false;

    // Takes snprintf's result, the length the full item needs without its terminator. With size 16
    // and len 10, an item of 6 is already cut, as only 5 characters and the terminator fit; len
    // then becomes 15. Keeping len below size means size - len never reaches 0.
    void emit(int n) {
        if (n < 0) {
            failed = stop = true;
        } else if (static_cast<size_t>(n) >= size - len) {
            len = size - 1;
            stop = true;
        } else {
            len += static_cast<size_t>(n);
        }
    }
    template <class T>
    void operator()(const char* name, const T& v, bool in_text) {
        if (stop || !in_text) return;
        // The cast to 32 bits comes before the widening, so a negative field prints as 8 hex
        // digits: -1 gives ffffffff, not sixteen f's.
        const unsigned long long value = static_cast<uint32_t>(v);
        emit(std::snprintf(buf + len, size - len, " %s %llx", name, value));
    }
    void operator()(const char*, const uint32_t (&cmd)[16], bool) {
        // stop is tested before each word, so nothing is appended after a cut in the middle of the
        // array.
        for (int i = 0; i < 16 && !stop; ++i)
            emit(std::snprintf(buf + len, size - len, " gp0_cmd_buf%d %08x", i, static_cast<unsigned>(cmd[i])));
    }
};

}  // namespace

// Measured by walking the field list, so it follows any change to that list.
int gpu_snapshot_bytes() { return write_stream(nullptr, 0); }

// The buffer must hold gpu_snapshot_bytes() bytes. No size is passed in, so a shorter one cannot
// be noticed here; gpu_snapshot_write_sized takes the size.
int gpu_snapshot_write(uint8_t* buf) {
    if (!buf) return 0;
    return write_stream(buf, static_cast<size_t>(gpu_snapshot_bytes()));
}

// Like the read, it reports a bad field on stderr.
int gpu_snapshot_validate(const uint8_t* buf, size_t size) {
    SnapshotFields staged{};
    return parse_checked(buf, size, staged, true) ? 1 : 0;
}

// A refused stream returns before any of the follow-up calls. Those calls take their arguments
// from the globals, so they must stay after the apply.
int gpu_snapshot_read(const uint8_t* buf, size_t size) {
    if (!parse_and_apply(buf, size, true)) return 0;
    psx_video_timing_set_pal(video_mode);
    // The widescreen detection state is reset in full, as a GPU reset does: the
    // last-3D and overhang stamps, frame and counts of the frames before the
    // load would otherwise steer the wide/4:3 choice for several frames.
    ws_gpu_reset();
    gpu_front_reset_state();
    // The backend keeps its own copy of the texture window, drawing offset and
    // mask bits too; a loaded state re-tells them, or the next draws would use
    // the backend's values from before the load.
    gr_set_texture_window(texture_window_value);
    gr_set_draw_area(draw_area_left, draw_area_top, draw_area_right, draw_area_bottom);
    gr_set_draw_offset(draw_offset_x, draw_offset_y);
    gr_set_mask_bits(set_mask_bit, check_mask_bit);
    gr_set_dither(dither_enabled);
    // Covers both directions: a state saved in the middle of an upload reopens it in the backend,
    // and any other state closes one left open from before the load.
    gr_vram_upload_set_open(gp0_state == GP0_CPU_TO_VRAM);
    ws_nw_sync_target();
    return 1;
}

int gpu_cosim_snapshot_bytes() { return gpu_snapshot_bytes(); }
int gpu_cosim_snapshot_write(uint8_t* buf) { return gpu_snapshot_write(buf); }

void gpu_cosim_dump(char* buf, size_t size) {
    // Below two bytes the buffer is left untouched, without even a terminator.
    if (!buf || size < 2) return;
    buf[0] = '\0';
    Globals g;
    TextDump t{buf, size};
    visit_fields(g, t);
    // The newline marks a complete dump; text cut at the buffer's end does not get one.
    if (!t.stop) t.emit(std::snprintf(buf + t.len, size - t.len, "%s", "\n"));
    // A formatting error discards the whole text, so the caller sees an empty string and not a
    // partial dump.
    if (t.failed) buf[0] = '\0';
}

// This is the live array, not a copy: writes through the pointer change VRAM without passing
// through the gr_* layer or its texture-pack notes.
uint16_t* gpu_get_vram_ptr() { return vram; }
// 1024 * 512 pixels of 2 bytes, 1048576 in all.
int gpu_get_vram_bytes() { return static_cast<int>(sizeof vram); }

// Used by the render-pass checkpoint.
int gpu_snapshot_write_sized(uint8_t* buf, size_t size) { return write_stream(buf, size); }
// Only the globals change. The values held by the backend and the gr_* observers stay as they
// were, so a caller that needs them to match must set them itself.
int gpu_snapshot_apply_quiet(const uint8_t* buf, size_t size) { return parse_and_apply(buf, size, false) ? 1 : 0; }
