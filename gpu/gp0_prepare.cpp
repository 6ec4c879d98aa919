// Side data handed to the backend just before each triangle: precise corner
// positions and depths, perspective weights, frame-generation sources; and
// the native-wide projective draw of textured polygons.
#include <algorithm>
#include <cstring>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

// Before a triangle is drawn, its packet words and source address are used to look up what the
// integer coordinates lost: fractions, depth and positions beyond the 11-bit range. The two
// prepare functions leave their findings as backend state, switching it off first so that nothing
// leaks from the previous triangle. The projective path instead submits the polygon itself and
// reports whether it did. Each lookup is keyed to a word's place in the packet, so corner indices
// refer to gp0_cmd_buf positions.
int s_texture_correction_enabled = 0;
uint64_t s_texcorr[5] = {};

namespace {
// These values index s_texcorr, so its length must grow with this list.
enum { TC_ATTEMPTS, TC_ARMED, TC_NO_CORRECTION, TC_NO_SOURCE, TC_NO_DEPTH };

int32_t sx11(uint32_t v) { return static_cast<int32_t>(((v & 0x7FF) ^ 0x400)) - 0x400; }
// Follows the same width rule as parse_vertex. If the two differed, the offset computed between
// raw and drawn positions would be wrong.
int32_t vertex_x(uint32_t word) { return gp0_wide_vertex_rule() ? static_cast<int16_t>(word & 0xFFFF) : sx11(word); }
int32_t vertex_y(uint32_t word) { return sx11(word >> 16); }

bool native_wide() { return ws_mode == 2 && !gpu_ws_present_native_43(); }

// Frame-generation sources of the three corners. A GTE source record carries
// its ring sequence, then the six words the renderer is handed: the identity
// (the hash of call site and model vertex, the same in every frame), the
// owner (the call site), the view-space X and Y (the 64-bit value), Z (the
// value's "sequence" word) and the projection distance H. The ring sequence
// changes with every projection, so it never serves as an identity.
void frame_generation_sources(const int idx[3], const int32_t* xs, const int32_t* ys) {
    GteFgSourceRecord cand[3][2] = {};
    int count[3];
    // A lookup can return two candidates when different source vertices produced the same packed
    // word. A single candidate is taken as it is.
    for (int k = 0; k < 3; ++k) count[k] = gte_fg_source_lookup(gp0_cmd_buf[idx[k]], cand[k]);
    auto z_of = [](const GteFgSourceRecord& r) { return static_cast<int64_t>(r.camera[2]); };
    static const int k_others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    uint32_t ids[3] = {}, words5[3] = {};
    GlFgValue values[3] = {};
    for (int k = 0; k < 3; ++k) {
        const GteFgSourceRecord* chosen = nullptr;
        if (count[k] == 1) {
            chosen = &cand[k][0];
        } else if (count[k] == 2) {
            // An ambiguous corner first looks for a candidate that shares its call site with an
            // unambiguous corner of the same triangle.
            for (int o : k_others[k])
                if (count[o] == 1) {
                    const uint32_t owner = cand[o][0].site;
                    if (cand[k][0].site == owner) chosen = &cand[k][0];
                    else if (cand[k][1].site == owner) chosen = &cand[k][1];
                    if (chosen) break;
                }
            if (!chosen) {
                for (int o : k_others[k])
                    if (count[o] == 1) {
                        // Failing that, the candidate nearest in depth to the first unambiguous
                        // corner wins. With a neighbour at 1000 and candidates at 400 and 950, the
                        // distances are 600 and 50, so the second is chosen; a tie keeps the
                        // first. The 64-bit values keep the subtraction from overflowing.
                        const int64_t s = z_of(cand[o][0]);
                        const int64_t da = std::llabs(s - z_of(cand[k][0]));
                        const int64_t db = std::llabs(s - z_of(cand[k][1]));
                        chosen = db < da ? &cand[k][1] : &cand[k][0];
                        break;
                    }
            }
        }
        // A corner that stays unresolved keeps zeros in its identity and values, yet the triangle
        // is still reported.
        if (chosen) {
            ids[k] = chosen->hash;
            // Going through uint32_t stops a negative X from sign-extending over the Y held in the
            // upper half.
            values[k].value = static_cast<uint64_t>(static_cast<uint32_t>(chosen->camera[0])) |
                              static_cast<uint64_t>(static_cast<uint32_t>(chosen->camera[1])) << 32;
            values[k].sequence = static_cast<uint32_t>(chosen->camera[2]);
            words5[k] = chosen->hs;
        }
    }
    renderer_port_fg_source(ids, values, words5, xs, ys);
}

// Copying bytes allows writes at unaligned record offsets, such as the halfword fields that follow
// single bytes.
void put16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }
void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
}  // namespace

// The indices name vertex words in the packet, while xs and ys are the positions about to be
// drawn. Precise values are found for the raw coordinates first, then moved by the difference
// between the two.
void prepare_precise_triangle(int i0, int i1, int i2, const int32_t* xs, const int32_t* ys) {
    const int idx[3] = {i0, i1, i2};
    const bool opengl = gr_backend() == 1;
    if (opengl) {
        int32_t minx = 0, maxx = 0, miny = 0, maxy = 0;
        for (int k = 0; k < 3; ++k) {
            const int32_t x = vertex_x(gp0_cmd_buf[idx[k]]), y = vertex_y(gp0_cmd_buf[idx[k]]);
            if (k == 0 || x < minx) minx = x;
            if (k == 0 || x > maxx) maxx = x;
            if (k == 0 || y < miny) miny = y;
            if (k == 0 || y > maxy) maxy = y;
        }
        const bool rescued = s_native_wide_projection_correction && native_wide() &&
                             (maxx - minx >= 1024 || maxy - miny >= 512);
        renderer_port_note_wide_triangle_recovery(rescued);
        // The recorder is brought in line with the renderer's setting before any lookup, so
        // turning frame generation on or off takes effect at the next triangle.
        if (renderer_port_frame_generation() != (gte_fg_source_enabled() != 0))
            gte_fg_source_set(renderer_port_frame_generation() ? 1 : 0);
        if (gte_fg_source_enabled()) frame_generation_sources(idx, xs, ys);
    }
    // This also disarms perspective weights set earlier, so prepare_texture_triangle has to run
    // after this function for its weights to survive.
    gr_set_perspective_triangle(0, 0, 0, 0);
    const bool render_wanted = renderer_port_pgxp_render_wanted();
    if (render_wanted) gr_set_depth_triangle(0, 0, 0, 0);
    const bool geometry = gte_geometry_correction_enabled();
    if (!geometry && !s_native_wide_projection_correction) {
        gr_set_precise_triangle(0, 0, 0, 0, 0, 0, 0);
        return;
    }
    int32_t px[3], py[3], wx[3], wy[3];
    uint16_t depth[3];
    bool found[3], precise_any = false;
    for (int k = 0; k < 3; ++k) {
        const uint32_t w = gp0_cmd_buf[idx[k]];
        const int32_t X = vertex_x(w), Y = vertex_y(w);
        wx[k] = X;
        wy[k] = Y;
        // Positions are 16.16 fixed point. The integer coordinate is the starting value, so a
        // corner without a precise match still gets a usable position.
        px[k] = X * 65536;
        py[k] = Y * 65536;
        depth[k] = 0;
        found[k] = false;
        const bool has_address = gp0_cmd_source_addr != 0xFFFFFFFFu;
        const uint32_t address = has_address ? gp0_cmd_source_addr + 4u * static_cast<uint32_t>(idx[k]) : 0xFFFFFFFFu;
        if (geometry && pgxp_get_precise_vertex(address, w, X, Y, &px[k], &py[k], &depth[k])) {
            found[k] = true;
            precise_any = true;
        }
        // An X of 1023 or -1024 may be a clamped value whose true position lies further out. The
        // stored one is accepted if its integer Y matches, it lies beyond the limit on the same
        // side, and it stays within about 4096 pixels. For the right side, 0x3FFFFFF is just under
        // 1024.0.
        if (s_native_wide_projection_correction && ws_mode == 2 && !gpu_ws_present_native_43() &&
            ws_nw_configured_offset() > 0 && has_address && (X == 1023 || X == -1024)) {
            int32_t x2 = 0, y2 = 0;
            uint16_t flags = 0;
            if (gte_precision_load_word(address, w, &x2, &y2, &flags) && flags != 0 && (y2 >> 16) == Y &&
                x2 > -0x10000000 && x2 < 0x0FFFFFFF && ((X == -1024 && x2 < -0x4000000) || (X == 1023 && x2 > 0x3FFFFFF))) {
                px[k] = x2;
                precise_any = true;
                ++s_native_wide_projection_vertices;
            }
        }
        // With a raw X of 100, a precise X of 100.25 and a drawn X of 260, adding 160 gives
        // 260.25, so the fraction survives the move.
        px[k] += (xs[k] - X) * 65536;
        py[k] += (ys[k] - Y) * 65536;
    }
    if (geometry) {
        const int n = found[0] + found[1] + found[2];
        pgxp_note_triangle(n);
        // The record is laid out by fixed byte offsets, so a reader must use the same ones. Bytes
        // not written below stay zero.
        uint8_t rec[80] = {};
        put32(rec + 8, s_frame_count);
        put32(rec + 12, gp0_cmd_source_addr);
        rec[16] = static_cast<uint8_t>(gp0_cmd_buf[0] >> 24);
        for (int k = 0; k < 3; ++k) {
            rec[18 + k] = found[k];
            rec[21 + k] = static_cast<uint8_t>(idx[k]);
            put16(rec + 24 + 2 * k, static_cast<int16_t>(wx[k]));
            put16(rec + 30 + 2 * k, static_cast<int16_t>(wy[k]));
            put32(rec + 36 + 4 * k, gp0_cmd_buf[idx[k]]);
            put32(rec + 48 + 4 * k, static_cast<uint32_t>(px[k]));
            put32(rec + 60 + 4 * k, static_cast<uint32_t>(py[k]));
            put16(rec + 72 + 2 * k, static_cast<int16_t>(depth[k]));
        }
        pgxp_note_triangle_detail(rec);
    }
    // Zero stands for an unknown depth, so one missing corner rules out depth for the whole
    // triangle. Complete depths are sent even if no position was refined, and the integer
    // positions then go along with them.
    const bool depths = depth[0] && depth[1] && depth[2] && render_wanted;
    if (precise_any || depths) {
        gr_set_precise_triangle(1, px[0], py[0], px[1], py[1], px[2], py[2]);
        if (depths)
            gr_set_depth_triangle(1, static_cast<float>(depth[0]), static_cast<float>(depth[1]),
                                  static_cast<float>(depth[2]));
        return;
    }
    gr_set_precise_triangle(0, 0, 0, 0, 0, 0, 0);
}

// Each weight is the reciprocal of the corner's depth, scaled so that the nearest corner gets 1.
// Depths of 500, 1000 and 2000 give weights of 1, 0.5 and 0.25. Any missing depth leaves the
// triangle without weights, as the first call already switched them off.
void prepare_texture_triangle(int i0, int i1, int i2) {
    gr_set_perspective_triangle(0, 0, 0, 0);
    ++s_texcorr[TC_ATTEMPTS];
    if (!s_texture_correction_enabled) {
        ++s_texcorr[TC_NO_CORRECTION];
        return;
    }
    if (gp0_cmd_source_addr == 0xFFFFFFFFu) {
        ++s_texcorr[TC_NO_SOURCE];
        return;
    }
    const int idx[3] = {i0, i1, i2};
    float w[3];
    for (int k = 0; k < 3; ++k) {
        uint16_t z = 0;
        const uint32_t key = psx_gpu_packet_key(gp0_cmd_source_addr + 4u * static_cast<uint32_t>(idx[k]));
        // Rejecting a zero depth also protects the division below.
        if (!gte_precision_load_word(key, gp0_cmd_buf[idx[k]], nullptr, nullptr, &z) || z == 0) {
            ++s_texcorr[TC_NO_DEPTH];
            return;
        }
        w[k] = 1.0f / static_cast<float>(z);
    }
    const float t = std::max({w[0], w[1], w[2]});
    if (t > 0) {
        ++s_texcorr[TC_ARMED];
        gr_set_perspective_triangle(1, w[0] / t, w[1] / t, w[2] / t);
    } else {
        ++s_texcorr[TC_NO_DEPTH];
    }
}

// Returns true once the polygon has been drawn here. A false return comes before the texture page
// state is changed, leaving the caller free to draw it the ordinary way.
bool native_wide_projective_draw() {
    if (!pgxp_projection_tracking() || !s_native_wide_projection_correction || !native_wide() ||
        ws_nw_configured_offset() <= 0 || gr_backend() != 1 || !renderer_port_projective_supported() ||
        gp0_cmd_source_addr == 0xFFFFFFFFu)
        return false;
    const uint32_t w0 = gp0_cmd_buf[0];
    // The stride is the number of words per corner: vertex and texture, plus a colour when shaded.
    // Vertices sit at words 1, 3, 5 in flat packets and at 1, 4, 7 in shaded ones.
    const int d = (w0 & (1u << 28)) ? 3 : 2;
    const int corners = (w0 & (1u << 27)) ? 4 : 3;
    double proj[4][8];
    bool needed = false;
    for (int k = 0; k < corners; ++k) {
        const int vi = 1 + k * d;
        const uint32_t vw = gp0_cmd_buf[vi];
        float rec[4];
        if (!pgxp_load_projection(gp0_cmd_source_addr + 4u * static_cast<uint32_t>(vi), vw, rec)) return false;
        const uint32_t tw = gp0_cmd_buf[2 + k * d];
        const uint32_t colour = d == 3 ? gp0_cmd_buf[k * d] : w0;
        double* c = proj[k];
        // X and Y are still multiplied by rec[2], so the draw offset is scaled likewise. With
        // rec[2] at 2, an offset of 160 adds 320, which the later division turns back into 160.
        c[0] = rec[0] + static_cast<double>(rec[2]) * draw_offset_x;
        c[1] = rec[1] + static_cast<double>(rec[2]) * draw_offset_y;
        c[2] = rec[2];
        c[3] = tw & 0xFF;
        c[4] = (tw >> 8) & 0xFF;
        c[5] = (colour & 0xFF) / 255.0;
        c[6] = ((colour >> 8) & 0xFF) / 255.0;
        c[7] = ((colour >> 16) & 0xFF) / 255.0;
        const int32_t y = vertex_y(vw), x = vertex_x(vw);
        // One corner below its rec[3] limit, or sitting at an end of the 11-bit range, is enough
        // to send the whole polygon this way.
        if (rec[2] < rec[3] || y == 1023 || y == -1024 || x == 1023 || x == -1024) needed = true;
    }
    if (!needed) return false;
    // The page attributes come in the upper half of the second corner's texture word, and the CLUT
    // in that of the first.
    const uint32_t page_word = gp0_cmd_buf[2 + d];
    texpage_x = static_cast<int32_t>((page_word >> 16) & 0xF);
    texpage_y = static_cast<int32_t>((page_word >> 20) & 1);
    semi_transparency = static_cast<int32_t>((page_word >> 21) & 3);
    texpage_colors = static_cast<int32_t>((page_word >> 23) & 3);
    // A mode of -1 marks an opaque polygon, since 0 is a valid blend mode.
    const int semi_mode = (w0 & (1u << 25)) ? static_cast<int>((page_word >> 21) & 3) : -1;
    const int raw = static_cast<int>((w0 >> 24) & 1);
    const uint32_t clut = gp0_cmd_buf[2];
    const int clut_x = static_cast<int>(((clut >> 16) & 0x3F) * 16), clut_y = static_cast<int>((clut >> 22) & 0x1FF);
    const int page = static_cast<int>((page_word >> 16) & 0x1FF);
    const double first[3][8] = {
        {proj[0][0], proj[0][1], proj[0][2], proj[0][3], proj[0][4], proj[0][5], proj[0][6], proj[0][7]},
        {proj[1][0], proj[1][1], proj[1][2], proj[1][3], proj[1][4], proj[1][5], proj[1][6], proj[1][7]},
        {proj[2][0], proj[2][1], proj[2][2], proj[2][3], proj[2][4], proj[2][5], proj[2][6], proj[2][7]}};
    renderer_port_draw_projected_triangle(first, page, clut_x, clut_y, raw, semi_mode, s_texture_correction_enabled);
    if (corners == 4) {
        double second[3][8];
        // The second half of a quad uses corners 2, 1 and 3. It shares the edge between 1 and 2
        // with the first triangle and keeps the same winding.
        std::memcpy(second[0], proj[2], sizeof second[0]);
        std::memcpy(second[1], proj[1], sizeof second[1]);
        std::memcpy(second[2], proj[3], sizeof second[2]);
        renderer_port_draw_projected_triangle(second, page, clut_x, clut_y, raw, semi_mode,
                                            s_texture_correction_enabled);
    }
    return true;
}
