// GPU state, the four ports and GP0 command assembly: fixed-length commands
// go to the execution front; polylines and VRAM transfers stream word by word.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/sw_worker.h"
#include "gpu/vram_dirty.h"
#include "gpu/ws_prims.h"

// Turns the words written to the GP0 port into draws and VRAM transfers, and GP1 words into
// display and transfer state. A small state machine in gp0_state decides how gpu_write_gp0 reads
// each word: as a new command, a further parameter, a polyline vertex or colour, or two upload
// pixels. Uploads are written straight into this array and handed to the gr_ backend when the
// rectangle is complete. Reads go the other way, two pixels per gpu_read_gpuread call, once
// gpu_begin_vram_to_cpu has set the rectangle. gpu_init must run first, because the reset inside
// it passes this array to the backend.
alignas(64) uint16_t vram[VRAM_WIDTH * VRAM_HEIGHT];

uint32_t gp0_state = GP0_IDLE;
// The longest fixed-length command is 12 words, so 16 entries hold any length command_words can
// return.
uint32_t gp0_cmd_buf[16];
uint32_t gp0_words_collected = 0, gp0_words_needed = 0;
// Address for the next word, set through gpu_set_gp0_source; it is copied to gp0_cmd_source_addr
// at a command's first word, so later words don't change what the command reports.
uint32_t gp0_next_source_addr = 0xFFFFFFFFu;
uint32_t gp0_cmd_source_addr = 0xFFFFFFFFu;
uint16_t polyline_color = 0;
int32_t polyline_prev_x = 0, polyline_prev_y = 0;
uint16_t polyline_prev_c = 0;
uint32_t polyline_semi_trans = 0;
// Phase of the current polyline, with a different meaning for each kind. Flat: vertices seen so
// far, held at 2. Shaded: 0 wants the first vertex, 1 and 3 want a colour, 2 wants the vertex for
// that colour, and 3 also accepts the terminator.
uint32_t polyline_has_prev = 0;

uint16_t vram_write_x, vram_write_y, vram_write_w, vram_write_h, vram_write_col, vram_write_row;
uint32_t vram_write_remaining = 0;
// Packed copy of the finished upload, without row gaps. It is as large as VRAM because a size word
// of zero means the full 1024 by 512.
uint16_t vram_write_pixels[VRAM_WIDTH * VRAM_HEIGHT];

uint32_t vram_read_active = 0;
uint16_t vram_read_x, vram_read_y, vram_read_w, vram_read_h, vram_read_col, vram_read_row;
// Value that GPUREAD returns when no VRAM read is active: the last word read, or the answer to a
// GP1 information query.
uint32_t gpuread_latch = 0;

int32_t texpage_x, texpage_y, semi_transparency, texpage_colors, dither_enabled, draw_to_display, texture_disable,
    set_mask_bit, check_mask_bit;
uint32_t texture_window_value;
int32_t draw_area_left, draw_area_top, draw_area_right, draw_area_bottom, draw_offset_x, draw_offset_y;

int32_t display_area_x, display_area_y, h_display_x1 = 0x200, h_display_x2 = 0xC00, v_display_y1 = 0x10,
                                        v_display_y2 = 0x100, hres1, hres2, vres, video_mode, display_depth,
                                        vertical_interlace, reverse_flag, display_disabled = 1, interlace_field, lcf,
                                        irq1_flag, dma_direction, s_power_on_video_mode;
uint32_t gpustat_poll_count = 0;
uint64_t g_pollhack_vblank_count = 0;

uint64_t gp0_write_count = 0;
uint32_t gp0_opcode_count[256];
uint64_t gp0_draw_count, gp0_fill_count, gp0_copy_count, gp0_env_count, gp0_nop_count;
uint64_t gp0_ignored_count = 0, gp1_ignored_count = 0;

// Up to four distinct display start columns, in the order they were first seen; GP1 0x03 walks
// them to clear the wide margins.
int32_t ws_fb_base[4];
int32_t ws_fb_n = 0;

// Keeps the first 128 uploads and then stops, whereas the read history below is a ring that
// overwrites its oldest entry.
GpuUploadHistoryEntry a0_history[128];
int32_t a0_history_count = 0, a0_capture_slot = -1;
GpuReadHistoryEntry c0_history_fwd[256];
uint64_t c0_history_count_fwd = 0;
int32_t c0_capture_slot_fwd = -1;

namespace {
// Cached environment switch: -1 means not looked up yet, then 0 or 1.
int s_pollhack_env = -1;

// Command lengths by opcode: -1 polyline, 0 unknown.
int command_words(uint32_t op) {
    if (op <= 0x01) return 1;
    if (op == 0x02) return 3;
    if (op <= 0x1F) return 1;
    if (op <= 0x23) return 4;
    if (op <= 0x27) return 7;
    if (op <= 0x2B) return 5;
    if (op <= 0x2F) return 9;
    if (op <= 0x33) return 6;
    if (op <= 0x37) return 9;
    if (op <= 0x3B) return 8;
    if (op <= 0x3F) return 12;
    if (op <= 0x47) return 3;
    if (op <= 0x4F) return -1;
    if (op <= 0x57) return 4;
    if (op <= 0x5F) return -1;
    // One entry for each group of four opcodes from 0x60. Opcode 0x64 gives (0x64 - 0x60) >> 2 =
    // 1, so 4 words: command, position, texture coordinates and size.
    static const int k_rect[8] = {3, 4, 2, 3, 2, 3, 2, 3};
    if (op <= 0x7F) return k_rect[(op - 0x60) >> 2];
    if (op <= 0x9F) return 4;
    if (op <= 0xDF) return 3;
    if (op <= 0xEF) return 1;
    if (op <= 0xFE) return 0;
    return 1;
}

// Dropping the top three address bits folds the cached and uncached mirrors onto physical memory,
// so 0x80001000 is tested as 0x1000.
bool in_guest_ram(uint32_t address) { return (address & 0x1FFFFFFFu) < g_psx_ram_size; }

// The polyline vertex: the shared vertex decoder plus the drawing offset.
void polyline_vertex(uint32_t word, int32_t* x, int32_t* y) {
    parse_vertex(word, x, y);
    *x += draw_offset_x;
    *y += draw_offset_y;
}

// The limits are inclusive: a segment spanning 1023 columns is drawn and one spanning 1024 is
// dropped. The drawing offset is in both ends and cancels out.
bool segment_drawable(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return std::abs(x1 - x0) <= 1023 && std::abs(y1 - y0) <= 511;
}

// Tests just the top four bits of each half, so 0x55555555 and 0x50005000 both end a line.
bool polyline_terminator(uint32_t word) { return (word & 0xF000F000u) == 0x50005000u; }

// Takes one vertex per word. The terminator is recognised only after two vertices, so an earlier
// word with that pattern is taken as a position.
void flat_polyline_word(uint32_t word) {
    if (polyline_has_prev >= 2 && polyline_terminator(word)) {
        gp0_state = GP0_IDLE;
        return;
    }
    int32_t x, y;
    polyline_vertex(word, &x, &y);
    if (polyline_has_prev == 0) {
        polyline_has_prev = 1;
    } else {
        // An oversized segment is skipped, but its end still becomes the start of the next one, so
        // the line carries on from there.
        if (segment_drawable(polyline_prev_x, polyline_prev_y, x, y))
            gr_draw_line(polyline_prev_x, polyline_prev_y, x, y, polyline_color);
        polyline_has_prev = polyline_has_prev + 1 > 2 ? 2 : polyline_has_prev + 1;
    }
    polyline_prev_x = x;
    polyline_prev_y = y;
}

// Words alternate between vertex and colour. The first vertex uses the colour in the command word,
// so the stream runs vertex, colour, vertex, colour, vertex, and the phase goes 0, 1, 2, 3, 2, 3.
void shaded_polyline_word(uint32_t word) {
    // The terminator stands where a colour would, so it must be tested before the word is taken as
    // one.
    if (polyline_has_prev == 3 && polyline_terminator(word)) {
        gp0_state = GP0_IDLE;
        return;
    }
    if (polyline_has_prev == 1 || polyline_has_prev == 3) {
        polyline_color = gpu_color15(word);
        polyline_has_prev = 2;
        return;
    }
    int32_t x, y;
    polyline_vertex(word, &x, &y);
    if (polyline_has_prev == 2 && segment_drawable(polyline_prev_x, polyline_prev_y, x, y))
        gr_draw_shaded_line(polyline_prev_x, polyline_prev_y, polyline_prev_c, x, y, polyline_color);
    polyline_has_prev = polyline_has_prev == 0 ? 1 : 3;
    polyline_prev_x = x;
    polyline_prev_y = y;
    // The colour just used becomes the start colour of the next segment, which makes the shading
    // continuous across the joint.
    polyline_prev_c = polyline_color;
}

// One uploaded pixel; false once the rectangle is complete.
bool upload_pixel(uint16_t value) {
    // Coordinates wrap at the VRAM edges: a start column of 1020 with column counter 6 lands in
    // column 2.
    const int x = (vram_write_x + vram_write_col) & 0x3FF;
    const int y = (vram_write_y + vram_write_row) & 0x1FF;
    // With mask checking on, a pixel whose bit 15 is set is left alone, but the counters below
    // still advance so the rest of the stream stays aligned.
    if (!(check_mask_bit && (gr_vram_read(x, y) & 0x8000))) {
        vram[y * VRAM_WIDTH + x] = set_mask_bit ? static_cast<uint16_t>(value | 0x8000) : value;
        if (g_psx_vram_dirty_tracking) gpu_vram_dirty_mark_row_impl(y);
    }
    if (++vram_write_col >= vram_write_w) {
        vram_write_col = 0;
        if (++vram_write_row >= vram_write_h) {
            gp0_commit_cpu_to_vram();
            return false;
        }
    }
    return true;
}

// Each word holds two pixels, low half first. A rectangle with an odd pixel count ends on the low
// half of its last word, and the early return then discards the padding in the high half.
void upload_word(uint32_t word) {
    // The upload writes VRAM here, after everything drawn before it.
    gpu_raster_sync();
    if (a0_capture_slot >= 0) {
        GpuUploadHistoryEntry& e = a0_history[a0_capture_slot];
        // The history stores the first four words but counts them all.
        if (e.words < 4) e.first_words[e.words] = word;
        ++e.words;
    }
    if (!upload_pixel(static_cast<uint16_t>(word))) return;
    if (!upload_pixel(static_cast<uint16_t>(word >> 16))) return;
    if (--vram_write_remaining == 0) gp0_commit_cpu_to_vram();
}

void gp0_command_word(uint32_t word) {
    const uint32_t op = word >> 24;
    const int n = command_words(op);
    if (n == 0) {
        // Opcodes 0xF0-0xFE: the console takes them as one-word no-ops.
        ++gp0_ignored_count;
        ++gp0_opcode_count[op];
        return;
    }
    if (n < 0) {
        // Bit 25 selects semi-transparency. It is set once for the whole polyline, since the
        // vertex and colour words that follow carry no such flag.
        polyline_semi_trans = (word >> 25) & 1;
        polyline_color = polyline_prev_c = gpu_color15(word);
        polyline_has_prev = 0;
        gr_set_semi_transparency(static_cast<int>(polyline_semi_trans), semi_transparency);
        // Bit 28 separates the two kinds: opcode 0x48 is flat and 0x58 is shaded.
        gp0_state = (word & (1u << 28)) ? GP0_SHADED_POLYLINE : GP0_FLAT_POLYLINE;
        ++gp0_draw_count;
        ++gp0_opcode_count[op];
        return;
    }
    gp0_cmd_buf[0] = word;
    gp0_cmd_source_addr = gp0_next_source_addr;
    // One-word commands run at once and never enter the collecting state.
    if (n == 1) {
        gp0_words_collected = gp0_words_needed = 1;
        gp0_execute_command();
    } else {
        gp0_words_collected = 1;
        gp0_words_needed = static_cast<uint32_t>(n);
        gp0_state = GP0_COLLECTING;
    }
}
}  // namespace

int gp0_command_word_count(uint32_t opcode) { return command_words(opcode & 0xFF); }
int gpu_gp0_command_word_count(uint32_t opcode) { return gp0_command_word_count(opcode); }

void gpu_set_gp0_source(uint32_t addr) { gp0_next_source_addr = addr; }

void gpu_write_gp0(uint32_t word) {
    // The phase marker is saved and put back at the end, so a GP0 write made inside another phase
    // leaves that phase as it was.
    const uint32_t saved_phase = g_exec_phase;
    g_exec_phase = 4;
    ++gp0_write_count;
    switch (gp0_state) {
        case GP0_IDLE:
            gp0_command_word(word);
            break;
        case GP0_COLLECTING:
            gp0_cmd_buf[gp0_words_collected++] = word;
            if (gp0_words_collected >= gp0_words_needed) {
                // The state returns to idle before the command runs, not after, because execution
                // may itself select a new state, as gpu_begin_cpu_to_vram does; resetting
                // afterwards would lose the upload.
                gp0_state = GP0_IDLE;
                gp0_execute_command();
            }
            break;
        case GP0_CPU_TO_VRAM:
            upload_word(word);
            break;
        case GP0_FLAT_POLYLINE:
            flat_polyline_word(word);
            break;
        case GP0_SHADED_POLYLINE:
            shaded_polyline_word(word);
            break;
        default:
            gp0_state = GP0_IDLE;
            break;
    }
    g_exec_phase = saved_phase;
}

void gpu_begin_cpu_to_vram(uint32_t pos_word, uint32_t size_word) {
    vram_write_x = pos_word & 0x3FF;
    vram_write_y = (pos_word >> 16) & 0x1FF;
    // A size field of zero means the maximum, 1024 columns or 512 rows.
    vram_write_w = (size_word & 0x3FF) ? (size_word & 0x3FF) : 1024;
    vram_write_h = ((size_word >> 16) & 0x1FF) ? ((size_word >> 16) & 0x1FF) : 512;
    gr_vram_upload_begin(vram_write_x, vram_write_y, vram_write_w, vram_write_h);
    if (a0_history_count < 128) {
        a0_capture_slot = a0_history_count++;
        GpuUploadHistoryEntry& e = a0_history[a0_capture_slot];
        e = GpuUploadHistoryEntry{};
        e.x = vram_write_x;
        e.y = vram_write_y;
        e.w = vram_write_w;
        e.h = vram_write_h;
        e.func = g_debug_current_func_addr;
        e.frame = s_frame_count;
        if (const CPUState* cpu = debug_cpu_ptr) {
            e.sp = cpu->gpr[29];
            e.ra = cpu->gpr[31];
            e.r17 = cpu->gpr[17];
            e.r18 = cpu->gpr[18];
            e.r4 = cpu->gpr[4];
            e.r5 = cpu->gpr[5];
            for (int i = 0; i < 10; ++i) {
                const uint32_t a = e.sp + 4u * static_cast<uint32_t>(i);
                // Stack words outside guest RAM are not read, so a bad stack pointer leaves those
                // entries at their initial value.
                if (in_guest_ram(a)) e.stack[i] = psx_read_word(a);
            }
        }
    } else {
        // With the table full, -1 makes upload_word skip recording.
        a0_capture_slot = -1;
    }
    vram_write_col = vram_write_row = 0;
    // Two pixels per word, rounded up: a 3 by 3 rectangle has 9 pixels and takes 5 words.
    vram_write_remaining = (static_cast<uint32_t>(vram_write_w) * vram_write_h + 1) / 2;
    gp0_state = GP0_CPU_TO_VRAM;
}

// Sets up the read without touching gp0_state, so GP0 goes on accepting commands while the CPU
// fetches pixels through gpu_read_gpuread.
void gpu_begin_vram_to_cpu(uint32_t pos_word, uint32_t size_word) {
    vram_read_x = pos_word & 0x3FF;
    vram_read_y = (pos_word >> 16) & 0x1FF;
    vram_read_w = (size_word & 0x3FF) ? (size_word & 0x3FF) : 1024;
    vram_read_h = ((size_word >> 16) & 0x1FF) ? ((size_word >> 16) & 0x1FF) : 512;
    // The low eight bits of the running count pick the slot, so the 257th read reuses slot 0.
    const int slot = static_cast<int>(c0_history_count_fwd & 0xFF);
    GpuReadHistoryEntry& e = c0_history_fwd[slot];
    e = GpuReadHistoryEntry{};
    e.x = vram_read_x;
    e.y = vram_read_y;
    e.w = vram_read_w;
    e.h = vram_read_h;
    e.func = g_debug_current_func_addr;
    if (const CPUState* cpu = debug_cpu_ptr) {
        e.sp = cpu->gpr[29];
        e.r17 = cpu->gpr[17];
    }
    e.frame = s_frame_count;
    ++c0_history_count_fwd;
    c0_capture_slot_fwd = slot;
    vram_read_col = vram_read_row = 0;
    vram_read_active = 1;
}

// Reads the rectangle back from VRAM instead of keeping the incoming words, so the backend
// receives the final pixels, including those protected by the mask bit and those given bit 15 on
// the way in. Rows and columns wrap as they did during the upload.
void gp0_commit_cpu_to_vram() {
    gpu_raster_sync();
    const int x = vram_write_x, y = vram_write_y, w = vram_write_w, h = vram_write_h;
    for (int i = 0; i < h; ++i) {
        const uint16_t* row = &vram[((y + i) & 0x1FF) * VRAM_WIDTH];
        uint16_t* dst = &vram_write_pixels[i * w];
        for (int j = 0; j < w; ++j) dst[j] = row[(x + j) & 0x3FF];
    }
    gr_vram_upload_commit(x, y, w, h, vram_write_pixels);
    // In 24-bit display mode, tracks the rightmost column reached by wide uploads, clipped to
    // 1024; x 0 and width 480 give 480. Uploads narrower than 256 don't count, nor do any while
    // the present hold is running.
    if (display_depth && w >= 256 && s_d24_present_hold <= 0) {
        const int end = x + w < 1024 ? x + w : 1024;
        if (end > s_d24_upload_x1) s_d24_upload_x1 = end;
    }
    gp0_state = GP0_IDLE;
    vram_write_remaining = 0;
    a0_capture_slot = -1;
    content_port_text_xlate_vram_upload(x, y, w, h);
}

uint32_t gpu_read_gpuread() {
    // With no transfer active the latch is repeated, which is also how GP1 information queries
    // deliver their answer.
    if (!vram_read_active) return gpuread_latch;
    auto next_pixel = [](bool& done) -> uint32_t {
        const uint32_t p = gr_vram_read((vram_read_x + vram_read_col) & 0x3FF, (vram_read_y + vram_read_row) & 0x1FF);
        if (++vram_read_col >= vram_read_w) {
            vram_read_col = 0;
            if (++vram_read_row >= vram_read_h) done = true;
        }
        return p;
    };
    bool done = false;
    uint32_t result = next_pixel(done);
    // The first pixel fills the low half. If it was also the last one, the high half stays zero: a
    // 3 by 1 read gives two pixels, then one.
    if (!done) result |= next_pixel(done) << 16;
    if (done) vram_read_active = 0;
    if (c0_capture_slot_fwd >= 0) {
        GpuReadHistoryEntry& e = c0_history_fwd[c0_capture_slot_fwd];
        if (e.reads < 4) e.first_words[e.reads] = result;
        ++e.reads;
        if (done) c0_capture_slot_fwd = -1;
    }
    gpuread_latch = result;
    return result;
}

// Number of status reads that can pass before one wraps the counter: from 0 it is 999, and the
// 1000th read wraps.
uint32_t gpu_gpustat_reads_before_wrap() { return gpustat_poll_count < 999 ? 999 - gpustat_poll_count : 0; }

// Books n reads without the wrap check in gpu_read_gpustat, so n should not exceed what
// gpu_gpustat_reads_before_wrap returned.
void gpu_gpustat_reads_taken(uint32_t n) { gpustat_poll_count += n; }

// Builds the status word from current state with no side effects, so it can be called without
// advancing the poll counter. Each field is masked to its width before shifting, so a stray high
// bit can't spill into its neighbours.
uint32_t gpu_peek_gpustat() {
    uint32_t s = 0;
    s |= static_cast<uint32_t>(texpage_x & 0xF);
    s |= static_cast<uint32_t>(texpage_y & 1) << 4;
    s |= static_cast<uint32_t>(semi_transparency & 3) << 5;
    s |= static_cast<uint32_t>(texpage_colors & 3) << 7;
    s |= static_cast<uint32_t>(dither_enabled & 1) << 9;
    s |= static_cast<uint32_t>(draw_to_display & 1) << 10;
    s |= static_cast<uint32_t>(set_mask_bit & 1) << 11;
    s |= static_cast<uint32_t>(check_mask_bit & 1) << 12;
    s |= static_cast<uint32_t>(interlace_field & 1) << 13;
    s |= static_cast<uint32_t>(reverse_flag & 1) << 14;
    s |= static_cast<uint32_t>(texture_disable & 1) << 15;
    s |= static_cast<uint32_t>(hres2 & 1) << 16;
    s |= static_cast<uint32_t>(hres1 & 3) << 17;
    s |= static_cast<uint32_t>(vres & 1) << 19;
    s |= static_cast<uint32_t>(video_mode & 1) << 20;
    s |= static_cast<uint32_t>(display_depth & 1) << 21;
    s |= static_cast<uint32_t>(vertical_interlace & 1) << 22;
    s |= static_cast<uint32_t>(display_disabled & 1) << 23;
    s |= static_cast<uint32_t>(irq1_flag & 1) << 24;
    // The DMA request bit is simply on for any nonzero direction.
    s |= static_cast<uint32_t>((dma_direction & 3) != 0) << 25;
    // Bits 26 and 28 are constant: the GPU always reports itself ready for a command word and for
    // a DMA block.
    s |= 1u << 26;
    s |= static_cast<uint32_t>(vram_read_active != 0) << 27;
    s |= 1u << 28;
    s |= static_cast<uint32_t>(dma_direction & 3) << 29;
    s |= static_cast<uint32_t>(lcf & 1) << 31;
    return s;
}

// Counts polls and, on every thousandth, can simulate a vertical blank for a guest that spins on
// this register. The counter restarts even when the option is off.
uint32_t gpu_read_gpustat() {
    if (++gpustat_poll_count > 999) {
        gpustat_poll_count = 0;
        if (s_pollhack_env < 0) {
            const char* v = std::getenv("PSX_POLLHACK_VBLANK");
            // Only the first character is examined, and the result is kept, so later changes to
            // the environment have no effect.
            s_pollhack_env = (v && v[0] == '1') ? 1 : 0;
        }
        if (s_pollhack_env == 1) {
            ++g_pollhack_vblank_count;
            // The flip happens before the status is built, so this same read already shows the new
            // value in bit 31.
            lcf ^= 1;
            psx_irq_raise(0, 0);
            event_ring_record_aux(10, 16, -1);
        }
    }
    return gpu_peek_gpustat();
}

void gpu_write_gp1(uint32_t word) {
    // Masking to six bits makes higher command numbers mirror the lower ones: 0x43 acts as 0x03.
    const uint32_t cmd = (word >> 24) & 0x3F;
    const uint32_t p = word & 0xFFFFFF;
    switch (cmd) {
        case 0x00:
            // Argument 0 keeps the contents of VRAM; gpu_init passes 1 to clear it.
            gpu_reset_state(0);
            break;
        case 0x01:
            // Abandoning an upload closes it in the backend without a commit. Pixels already
            // written to VRAM stay there.
            if (gp0_state == GP0_CPU_TO_VRAM) gr_vram_upload_set_open(0);
            gp0_state = GP0_IDLE;
            gp0_words_collected = gp0_words_needed = 0;
            vram_write_remaining = 0;
            break;
        case 0x02:
            irq1_flag = 0;
            break;
        case 0x03: {
            const int disable = static_cast<int>(p & 1);
            // Acts only on the change from shown to blanked; repeating the command while already
            // blanked clears nothing.
            if (!display_disabled && disable && ws_mode == 2 && ws_clear_reveal && ws_fb_n > 0)
                for (int i = 0; i < ws_fb_n; ++i) gr_wide_clear_margins(ws_fb_base[i], 0, 512, 0, 3);
            display_disabled = disable;
            break;
        }
        case 0x04:
            dma_direction = static_cast<int32_t>(p & 3);
            break;
        case 0x05: {
            display_area_x = static_cast<int32_t>(p & 0x3FF);
            display_area_y = static_cast<int32_t>((p >> 10) & 0x1FF);
            bool known = false;
            for (int i = 0; i < ws_fb_n; ++i) known |= ws_fb_base[i] == display_area_x;
            if (!known) {
                if (ws_fb_n == 4) {
                    // When full, the oldest base is dropped: 0, 256, 512, 768 followed by 320
                    // becomes 256, 512, 768, 320. Selecting a known base again does not move it.
                    std::memmove(ws_fb_base, ws_fb_base + 1, 3 * sizeof ws_fb_base[0]);
                    ws_fb_n = 3;
                }
                ws_fb_base[ws_fb_n++] = display_area_x;
            }
            gpu_timeline_note(2, display_area_x, display_area_y);
            break;
        }
        case 0x06:
            h_display_x1 = static_cast<int32_t>(p & 0xFFF);
            h_display_x2 = static_cast<int32_t>((p >> 12) & 0xFFF);
            break;
        case 0x07: {
            v_display_y1 = static_cast<int32_t>(p & 0x3FF);
            v_display_y2 = static_cast<int32_t>((p >> 10) & 0x3FF);
            const int32_t height = v_display_y2 > v_display_y1 ? v_display_y2 - v_display_y1 : 0;
            // A height change in 24-bit mode makes the tracked upload width stale, so it is
            // cleared and a hold of 3 is set, during which gp0_commit_cpu_to_vram does not track.
            if (display_depth && s_d24_prev_disp_h != 0 && s_d24_prev_disp_h != height) {
                s_d24_upload_x1 = 0;
                s_d24_present_hold = 3;
            }
            // An empty or reversed range is not remembered, so the next valid height is compared
            // with the last valid one.
            if (v_display_y2 > v_display_y1) s_d24_prev_disp_h = height;
            break;
        }
        case 0x08: {
            hres1 = static_cast<int32_t>(p & 3);
            vres = static_cast<int32_t>((p >> 2) & 1);
            video_mode = static_cast<int32_t>((p >> 3) & 1);
            psx_video_timing_set_pal(video_mode);
            const int32_t depth = static_cast<int32_t>((p >> 4) & 1);
            // Columns tracked at one colour depth mean nothing at the other.
            if (depth != display_depth) s_d24_upload_x1 = 0;
            display_depth = depth;
            vertical_interlace = static_cast<int32_t>((p >> 5) & 1);
            // Without interlace no field alternates, so status bit 13 must read 0.
            if (!vertical_interlace) interlace_field = 0;
            hres2 = static_cast<int32_t>((p >> 6) & 1);
            reverse_flag = static_cast<int32_t>((p >> 7) & 1);
            break;
        }
        default:
            if (cmd >= 0x10 && cmd <= 0x1F) {
                // Queries load the latch for a later GPUREAD; an index not listed here leaves the
                // old value in place.
                switch (p & 0xF) {
                    case 2:
                        gpuread_latch = texture_window_value;
                        break;
                    case 3:
                        // Top goes above bit 10 and left below it: top 0x20 and left 0x10 give
                        // 0x8010.
                        gpuread_latch = static_cast<uint32_t>(draw_area_top) << 10 | static_cast<uint32_t>(draw_area_left);
                        break;
                    case 4:
                        gpuread_latch =
                            static_cast<uint32_t>(draw_area_bottom) << 10 | static_cast<uint32_t>(draw_area_right);
                        break;
                    case 5:
                        // Offsets are signed, so each is cut to 11 bits: x -1 with y 0 gives
                        // 0x7FF, and y 1 with x 0 gives 0x800.
                        gpuread_latch = ((static_cast<uint32_t>(draw_offset_y) << 11) & 0x3FF800) |
                                        (static_cast<uint32_t>(draw_offset_x) & 0x7FF);
                        break;
                    case 7:
                        gpuread_latch = 2;
                        break;
                    case 8:
                        gpuread_latch = 0;
                        break;
                    default:
                        break;
                }
            } else {
                // 0x09-0x0F and 0x20-0x3F: accepted and ignored by the console.
                ++gp1_ignored_count;
            }
            break;
    }
}

// Returns the GPU to its start values and drops any command or transfer in progress. A nonzero
// clear also wipes VRAM and marks all of it dirty.
void gpu_reset_state(int clear) {
    ws_gpu_reset();
    gpu_front_reset_state();
    // Pending raster work has to finish before VRAM is cleared and handed to the backend again, or
    // it could draw into the wiped memory.
    gpu_raster_sync();
    if (clear) {
        std::memset(vram, 0, sizeof vram);
        gpu_vram_dirty_mark_all();
    }
    gr_init(vram);
    gp0_state = GP0_IDLE;
    gp0_words_collected = gp0_words_needed = 0;
    std::memset(gp0_cmd_buf, 0, sizeof gp0_cmd_buf);
    gp0_cmd_source_addr = gp0_next_source_addr = 0xFFFFFFFFu;
    polyline_color = polyline_prev_c = 0;
    polyline_prev_x = polyline_prev_y = 0;
    polyline_semi_trans = polyline_has_prev = 0;
    vram_write_x = vram_write_y = vram_write_w = vram_write_h = vram_write_col = vram_write_row = 0;
    vram_write_remaining = 0;
    vram_read_x = vram_read_y = vram_read_w = vram_read_h = vram_read_col = vram_read_row = 0;
    vram_read_active = 0;
    texpage_x = texpage_y = semi_transparency = texpage_colors = dither_enabled = draw_to_display = 0;
    texture_disable = set_mask_bit = check_mask_bit = 0;
    draw_area_left = draw_area_top = draw_area_right = draw_area_bottom = 0;
    gr_set_dither(0);
    draw_offset_x = draw_offset_y = 0;
    texture_window_value = 0;
    hres2 = hres1 = vres = 0;
    video_mode = 0;
    psx_video_timing_set_pal(0);
    display_depth = vertical_interlace = 0;
    display_disabled = 1;
    irq1_flag = dma_direction = lcf = 0;
    reverse_flag = interlace_field = 0;
    display_area_x = display_area_y = 0;
    h_display_x1 = 0x200;
    h_display_x2 = 0xC00;
    // The default range 0x10 to 0x100 is 240 lines.
    v_display_y1 = 0x10;
    v_display_y2 = 0x100;
    gpuread_latch = 0;
    gpustat_poll_count = 0;
    gpu_display_reset_state();
}

void gpu_init() {
    gpu_reset_state(1);
    // The reset has just forced video mode 0, so the power-on mode must be restored after it, in
    // the timing code as well.
    video_mode = s_power_on_video_mode;
    psx_video_timing_set_pal(video_mode);
}

// Applies the mode at once and also stores it for the next gpu_init. Any nonzero argument becomes
// 1, the single bit the status word expects.
void gpu_set_power_on_video_mode(int pal) {
    s_power_on_video_mode = video_mode = pal != 0;
    psx_video_timing_set_pal(video_mode);
}
