// The GL backend's drawing, fills, copies and uploads against the software
// rasteriser: each case runs through the backend table on the same synthetic
// VRAM (CLUTs, 4-, 8- and 15-bit pages, mask bits) once per backend; the CPU
// copy after the GL side's readback must equal the software result word for
// word. Both pictures are kept as PNG beside the test binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/gl/gl_api.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/vram/vram_track.h"

namespace {

// Synthetic VRAM: a patterned background (left part with the mask bit), a
// 15-bit page at (512, 0), a 4-bit page at (640, 0) with its CLUT at (0, 480)
// and an 8-bit page at (768, 0) with its CLUT at (0, 481); some texels and
// CLUT entries carry bit 15 (semi-transparent), some are 0 (transparent).
std::vector<uint16_t> make_vram() {
    std::vector<uint16_t> v(1024 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint16_t c = (uint16_t)(((x * 3) & 31) | (((y * 5) & 31) << 5) | (((x + y) & 31) << 10));
            if (x < 48 && (y & 4)) c |= 0x8000;
            v[(size_t)y * 1024 + x] = c;
        }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint16_t t15 = (uint16_t)((x & 31) | ((y & 31) << 5) | (((x ^ y) & 31) << 10));
            if ((x + 2 * y) % 5 == 0) t15 |= 0x8000;  // semi-transparent texels
            if ((x * y) % 11 == 5) t15 = 0;           // transparent texels
            v[(size_t)y * 1024 + 512 + x] = t15;
        }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x) {
            v[(size_t)y * 1024 + 640 + x] = (uint16_t)(((x + y) * 0x1234u) ^ (y * 7u));
            v[(size_t)y * 1024 + 768 + x] = (uint16_t)(((x * 5 + y * 3) * 0x0F1Du) ^ (x * 13u));
            v[(size_t)y * 1024 + 832 + x] = (uint16_t)((x * 0x0101u) ^ (y * 0x2323u));
        }
    for (int i = 0; i < 256; ++i) {
        uint16_t c = (uint16_t)(((i * 7) & 31) | (((i * 3) & 31) << 5) | (((31 - i) & 31) << 10));
        if (i % 3 == 1) c |= 0x8000;  // semi-transparent entries
        if (i % 9 == 0) c = 0;
        v[480 * 1024 + i] = i < 16 ? c : (uint16_t)(c ^ 0x0421);
        v[481 * 1024 + i] = c;
    }
    return v;
}

using Ops = std::function<void(const GrBackend&)>;

// Drawing environment every case starts from.
void base_state(const GrBackend& b) {
    b.set_draw_area(0, 0, 1023, 511);
    b.set_draw_offset(0, 0);
    b.set_mask_bits(0, 0);
    b.set_semi_transparency(0, 0);
    b.set_texture_window(0);
    b.set_color_modulation(128, 128, 128, 0);
    b.set_texture_filter(0);
    if (b.set_dither) b.set_dither(0);
}

constexpr int k_tp15 = 8, k_tp4 = 10 | (0 << 7), k_tp8 = 12 | (1 << 7);  // page words
constexpr int k_tp15w = 8 | (2 << 7);

struct Case {
    const char* name;
    Ops ops;
};

const Case k_cases[] = {
    {"flat", [](const GrBackend& b) {
         b.draw_flat_triangle(15, 13, 35, 60, 13, 70, 0x7C1F);
         b.draw_flat_triangle(45, 15, 70, 15, 60, 70, 0x03E0);
         b.draw_flat_rect(100, 10, 40, 30, 0x03FF);
     }},
    {"textured 15 raw and modulated", [](const GrBackend& b) {
         b.set_color_modulation(128, 128, 128, 1);
         b.draw_textured_rect(10, 10, 64, 32, 0, 0, 0, 0, k_tp15w);
         b.set_color_modulation(128, 128, 128, 0);  // neutral modulation
         b.draw_textured_rect(10, 60, 64, 32, 16, 8, 0, 0, k_tp15w);
     }},
    {"textured 4 and 8", [](const GrBackend& b) {
         b.draw_textured_rect(10, 10, 64, 40, 0, 0, 0, 480, k_tp4);
         b.draw_textured_rect(90, 10, 64, 40, 0, 0, 0, 481, k_tp8);
         b.draw_textured_rect_scaled(10, 60, 16, 16, 16, 0, 0, 16, 0, 480, k_tp4);  // mirrored
     }},
    {"texture window", [](const GrBackend& b) {
         b.set_texture_window(1 | (1 << 5) | (2 << 10) | (1 << 15));
         b.draw_textured_rect(10, 10, 64, 64, 0, 0, 0, 480, k_tp4);
     }},
    {"mask set and check", [](const GrBackend& b) {
         b.set_mask_bits(1, 0);
         b.draw_flat_rect(60, 10, 30, 30, 0x1234);
         b.set_mask_bits(0, 1);
         b.draw_flat_rect(0, 20, 120, 40, 0x7FFF);
         b.draw_textured_rect(0, 70, 120, 40, 0, 0, 0, 0, k_tp15w);
     }},
    {"textured semi-transparency, the four modes", [](const GrBackend& b) {
         // Texels with bit 15 blend, the others are opaque; every mode for a
         // 4-bit and an 8-bit sprite, raw.
         b.set_color_modulation(128, 128, 128, 1);
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             b.draw_textured_rect(10 + 70 * mode, 10, 60, 40, 0, 0, 0, 480, k_tp4);
             b.draw_textured_rect(10 + 70 * mode, 60, 60, 60, 0, 0, 0, 481, k_tp8);
         }
     }},
    {"textured semi-transparency with mask set and check", [](const GrBackend& b) {
         b.set_color_modulation(128, 128, 128, 1);
         b.set_semi_transparency(1, 1);
         b.set_mask_bits(1, 0);
         b.draw_textured_rect(0, 10, 60, 30, 0, 0, 0, 480, k_tp4);
         b.set_mask_bits(0, 1);
         b.draw_textured_rect(20, 0, 60, 60, 0, 0, 0, 481, k_tp8);
         b.draw_textured_rect(0, 50, 60, 60, 0, 0, 0, 0, k_tp15w);
     }},
    {"textured triangles", [](const GrBackend& b) {
         // Sloped edges, both windings, growing and shrinking coordinates,
         // a stretched and a rotated mapping over 4-, 8- and 15-bit pages.
         b.draw_textured_triangle(10, 10, 0, 0, 70, 14, 60, 4, 18, 80, 8, 63, 0, 480, k_tp4);
         b.draw_textured_triangle(150, 12, 63, 0, 90, 20, 0, 10, 140, 90, 50, 63, 0, 481, k_tp8);
         b.draw_textured_triangle(20, 100, 0, 0, 21, 180, 40, 100, 97, 130, 100, 20, 0, 0, k_tp15w);
         b.draw_textured_triangle(200, 10, 30, 30, 260, 70, 90, 30, 200, 70, 30, 90, 0, 480, k_tp4);
         b.draw_textured_triangle(300, 40, 120, 10, 250, 130, 10, 90, 330, 150, 200, 200, 0, 0, k_tp15w);
     }},
    {"modulated textures", [](const GrBackend& b) {
         // Colours below, at and above the neutral 128 (8 leaves a channel of
         // 15 at 0: (15 * 1) >> 4), flat on sprites and triangles and
         // shaded per vertex.
         b.set_color_modulation(8, 200, 255, 0);
         b.draw_textured_rect(10, 10, 64, 32, 0, 0, 0, 0, k_tp15w);
         b.set_color_modulation(100, 135, 60, 0);
         b.draw_textured_rect(80, 10, 64, 40, 0, 0, 0, 481, k_tp8);
         b.draw_textured_triangle(150, 10, 0, 0, 220, 30, 60, 10, 160, 90, 10, 60, 0, 480, k_tp4);
         b.draw_shaded_textured_triangle(10, 60, 0, 0, 0x0008FF, 120, 70, 100, 20, 0xFF8010, 30, 160, 20, 90,
                                         0x40C0F8, 0, 0, k_tp15w, 0);
         b.draw_shaded_textured_triangle(200, 100, 60, 0, 0x808080, 140, 110, 0, 0, 0x102030, 190, 200, 30, 63,
                                         0xFFFFFF, 0, 481, k_tp8, 0);
         b.draw_shaded_textured_triangle(250, 10, 0, 0, 0x0000FF, 320, 10, 60, 0, 0x00FF00, 250, 70, 0, 60, 0xFF0000,
                                         0, 480, k_tp4, 1);  // raw: the colours change nothing
     }},
    {"Gouraud triangles", [](const GrBackend& b) {
         b.draw_gouraud_triangle(10, 10, 0x001F, 90, 20, 0x03E0, 30, 100, 0x7C00);
         b.draw_gouraud_triangle(200, 5, 0x7FFF, 120, 60, 0x0000, 180, 120, 0x4210);
         b.set_semi_transparency(1, 0);
         b.draw_gouraud_triangle(60, 40, 0x7C1F, 160, 50, 0x03FF, 100, 140, 0x1CE7);
         if (b.set_dither) b.set_dither(1);  // the dither bit: the console's picture is not dithered here
         b.set_semi_transparency(0, 0);
         b.draw_gouraud_triangle(230, 20, 0x0010, 300, 30, 0x7FFF, 240, 90, 0x03E0);
     }},
    {"lines", [](const GrBackend& b) {
         b.draw_line(10, 10, 13, 11, 0x7FFF);
         b.draw_line(20, 10, 120, 40, 0x001F);
         b.draw_line(120, 50, 20, 60, 0x03E0);
         b.draw_line(30, 70, 40, 150, 0x7C00);
         b.draw_line(60, 150, 50, 70, 0x7C1F);
         b.draw_line(70, 70, 130, 130, 0x03FF);
         b.draw_line(140, 80, 140, 80, 0x7FFF);
         b.draw_shaded_line(150, 10, 0x0000, 181, 10, 0x001F);
         b.draw_shaded_line(160, 20, 0x7C00, 200, 90, 0x03E0);
         b.set_semi_transparency(1, 1);
         b.draw_shaded_line(210, 90, 0x0010, 180, 20, 0x7FFF);
         b.draw_line(20, 10, 120, 40, 0x0421);
     }},
    {"triangles with semi-transparency and mask bits", [](const GrBackend& b) {
         // Textured triangles in the four modes (raw and modulated), then
         // Gouraud and textured triangles under mask set and mask check.
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             b.set_color_modulation(128, 128, 128, mode & 1);
             b.draw_textured_triangle(10 + 70 * mode, 10, 0, 0, 70 + 70 * mode, 20, 60, 5, 20 + 70 * mode, 80, 5, 63, 0,
                                      481, k_tp8);
         }
         b.set_semi_transparency(0, 0);
         b.set_mask_bits(1, 0);
         b.draw_gouraud_triangle(0, 90, 0x7C00, 120, 100, 0x001F, 40, 170, 0x03E0);
         b.set_mask_bits(0, 1);
         b.draw_gouraud_triangle(20, 80, 0x7FFF, 140, 120, 0x4210, 10, 200, 0x0000);
         b.draw_textured_triangle(100, 80, 0, 0, 200, 130, 63, 20, 60, 200, 10, 63, 0, 0, k_tp15w);
     }},
    {"fill wraps", [](const GrBackend& b) { b.fill_rect(1000, 500, 100, 50, 0x5555); }},
    {"copy overlapping and clipped", [](const GrBackend& b) {
         b.copy_rect(0, 0, 1, 0, 16, 1);
         b.copy_rect(512, 0, 200, 200, 64, 64);
     }},
    {"upload wraps", [](const GrBackend& b) {
         std::vector<uint16_t> words(100 * 10);
         for (size_t i = 0; i < words.size(); ++i) words[i] = (uint16_t)(i * 37u);
         b.vram_transfer_in(1000, 508, 100, 10, words.data());
         b.vram_write(5, 5, 0x8001);
         b.draw_textured_rect(300, 300, 32, 8, 0, 0, 0, 0, 31 | (1 << 4) | (2 << 7));  // samples the upload
     }},
};

// Chained blends: every value a blend stores must be one the console can
// hold, so the next blend starts where the console's does. A saturating add
// stores 31 (not a brightness above it), an average or a quarter add lands on
// the level the console's integer blend gives. The 40 x 40 squares sit over
// the background's masked rows (x < 48) for the mask-checking case.
const Case k_chain_cases[] = {
    {"chain white add then black average", [](const GrBackend& b) {
         b.set_semi_transparency(1, 1);
         b.draw_flat_rect(20, 20, 40, 40, 0x7FFF);
         b.set_semi_transparency(1, 0);
         b.draw_flat_rect(20, 20, 40, 40, 0x0000);
     }},
    {"chain add, subtract, add-quarter", [](const GrBackend& b) {
         b.set_semi_transparency(1, 1);
         b.draw_flat_rect(20, 20, 40, 40, 0x7FFF);
         b.set_semi_transparency(1, 2);
         b.draw_flat_rect(20, 20, 40, 40, 0x6318);
         b.set_semi_transparency(1, 3);
         b.draw_flat_rect(20, 20, 40, 40, 0x7FFF);
         b.set_semi_transparency(1, 0);
         b.draw_gouraud_triangle(70, 20, 0x7FFF, 150, 30, 0x0421, 90, 90, 0x5294);
         b.set_semi_transparency(1, 3);
         b.draw_gouraud_triangle(70, 20, 0x0000, 150, 30, 0x7FFF, 90, 90, 0x1CE7);
     }},
    {"chain with mask checking", [](const GrBackend& b) {
         b.set_semi_transparency(1, 1);
         b.set_mask_bits(1, 0);
         b.draw_flat_rect(100, 20, 40, 20, 0x7FFF);
         b.set_mask_bits(0, 1);
         b.draw_flat_rect(20, 20, 40, 40, 0x7FFF);
         b.draw_flat_rect(100, 30, 40, 30, 0x3DEF);
         b.set_semi_transparency(1, 0);
         b.draw_flat_rect(20, 20, 40, 40, 0x0000);
         b.draw_flat_rect(100, 20, 40, 40, 0x0421);
     }},
    {"chain textured last draw", [](const GrBackend& b) {
         b.set_semi_transparency(1, 1);
         b.draw_flat_rect(20, 20, 64, 40, 0x7FFF);
         b.set_color_modulation(128, 128, 128, 1);
         b.set_semi_transparency(1, 0);
         b.draw_textured_rect(20, 20, 64, 40, 0, 0, 0, 480, k_tp4);
         b.set_semi_transparency(1, 1);
         b.draw_textured_rect(100, 20, 60, 40, 0, 0, 0, 481, k_tp8);
         b.set_color_modulation(100, 135, 60, 0);
         b.set_semi_transparency(1, 3);
         b.draw_textured_rect(100, 20, 60, 40, 0, 0, 0, 481, k_tp8);
     }},
};

// Primitives that share state share a draw; a blended draw (and an opaque
// textured one under mask checking) takes only primitives that do not cover
// a pixel twice, so each pixel sees what drawing them one by one gives.
const Case k_merge_cases[] = {
    {"flat averages over each other in one mode", [](const GrBackend& b) {
         b.set_semi_transparency(1, 0);
         b.draw_flat_rect(20, 20, 40, 40, 0x7FFF);
         b.draw_flat_rect(40, 30, 40, 40, 0x001F);
         b.draw_flat_rect(60, 20, 20, 10, 0x7C00);  // beside the first, over the second
         b.set_semi_transparency(1, 1);
         b.draw_gouraud_triangle(100, 20, 0x4210, 180, 30, 0x0421, 120, 90, 0x5294);
         b.draw_gouraud_triangle(110, 10, 0x7FFF, 170, 60, 0x1CE7, 100, 80, 0x3DEF);
         b.set_semi_transparency(1, 3);  // quarters whose fractions would add up unlevelled
         b.draw_flat_rect(20, 100, 40, 40, 0x0C63);
         b.draw_flat_rect(30, 110, 40, 40, 0x0C63);
     }},
    {"semi-transparent sprites side by side, then over each other", [](const GrBackend& b) {
         b.set_color_modulation(128, 128, 128, 1);
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             const int y = 20 + 60 * mode;
             for (int i = 0; i < 4; ++i) b.draw_textured_rect(20 + 16 * i, y, 16, 16, 16 * i, 0, 0, 0, k_tp15);
             b.draw_textured_rect(28, y + 8, 16, 16, 32, 8, 0, 0, k_tp15);
             b.draw_textured_rect(36, y + 4, 16, 16, 0, 40, 0, 481, k_tp8);
         }
     }},
    {"semi-transparent triangles sharing an edge, then one over them", [](const GrBackend& b) {
         b.set_semi_transparency(1, 1);
         b.set_color_modulation(100, 135, 60, 0);
         b.draw_textured_triangle(100, 20, 0, 0, 160, 20, 60, 0, 100, 80, 0, 60, 0, 0, k_tp15);
         b.draw_textured_triangle(160, 20, 60, 0, 100, 80, 0, 60, 160, 80, 60, 60, 0, 0, k_tp15);
         b.draw_textured_triangle(120, 30, 0, 0, 150, 40, 30, 10, 130, 70, 10, 40, 0, 0, k_tp15);
     }},
    {"opaque and blended sprites in turn, over each other", [](const GrBackend& b) {
         b.set_color_modulation(128, 128, 128, 1);
         const int modes[] = {1, -1, 0, -1, 3, 1, -1, 2, 0};
         for (int i = 0; i < 9; ++i) {
             b.set_semi_transparency(modes[i] >= 0, modes[i] < 0 ? 0 : modes[i]);
             b.draw_textured_rect(300 + 7 * i, 20 + 5 * i, 24, 24, 9 * i, 3 * i, 0, i & 1 ? 481 : 0,
                                  i & 1 ? k_tp8 : k_tp15);
         }
         b.set_color_modulation(90, 140, 200, 0);
         b.set_semi_transparency(1, 1);
         b.draw_textured_triangle(300, 100, 0, 0, 360, 110, 60, 5, 310, 160, 5, 60, 0, 0, k_tp15);
         b.set_semi_transparency(0, 0);
         b.draw_textured_triangle(320, 100, 0, 0, 380, 120, 60, 5, 330, 170, 5, 60, 0, 0, k_tp15);
         b.set_semi_transparency(1, 3);
         b.draw_textured_triangle(310, 110, 0, 0, 370, 130, 60, 5, 320, 180, 5, 60, 0, 0, k_tp15);
     }},
    {"lines among triangles, blended and opaque, over and beside each other", [](const GrBackend& b) {
         // Opaque lines over and beside opaque triangles, then blended lines
         // that cross each other, a triangle and end a pixel or two short of
         // one; a point, and dithered shaded lines.
         b.draw_flat_triangle(20, 20, 90, 25, 30, 80, 0x03E0);
         b.draw_line(10, 30, 100, 60, 0x7FFF);
         b.draw_line(92, 25, 120, 25, 0x001F);
         b.draw_flat_triangle(100, 30, 140, 30, 120, 70, 0x7C00);
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             const int y = 100 + 40 * mode;
             b.draw_flat_triangle(20, y, 80, y + 5, 30, y + 30, 0x4210);
             b.draw_line(10, y + 10, 90, y + 20, 0x7FFF);
             b.draw_line(10, y + 20, 90, y + 10, 0x0C63);
             b.draw_line(82, y + 5, 120, y + 5, 0x03FF);   // one pixel past the corner
             b.draw_line(81, y + 7, 81, y + 30, 0x7C1F);   // just beside the slanted edge
             b.draw_line(100, y, 100, y, 0x7FFF);          // a point
             b.draw_line(100, y, 110, y + 30, 0x1CE7);     // from the point on
             if (b.set_dither) b.set_dither(1);
             b.draw_shaded_line(120, y, 0x0010, 180, y + 25, 0x7FFF);
             b.draw_shaded_line(120, y + 25, 0x7C00, 180, y, 0x03E0);
             if (b.set_dither) b.set_dither(0);
         }
     }},
    {"thin slanted primitives a pixel or two from others, blended", [](const GrBackend& b) {
         // Boxes that meet around shapes that overlap by two or one pixels or
         // lie apart by 0 to 3, in each mode, flat and textured.
         b.set_color_modulation(128, 128, 128, 1);
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             const int x = 20 + 120 * mode;
             for (int gap = -2; gap < 4; ++gap) {
                 const int y = 100 + 60 * gap;
                 b.draw_flat_triangle(x, y + 10, x + 100, y, x + 100, y + 3, 0x7FFF);
                 b.draw_flat_triangle(x + 10, y + 9 - gap, x + 20, y + 9 - gap, x + 10, y + 8 - gap, 0x03FF);
                 b.draw_flat_triangle(x + 40, y + 12 + gap, x + 60, y + 12 + gap, x + 50, y + 20 + gap, 0x4210);
                 b.draw_textured_triangle(x, y + 40, 0, 0, x + 100, y + 30, 60, 2, x + 100, y + 31, 60, 3, 0, 0,
                                          k_tp15);
                 b.draw_textured_triangle(x + 10, y + 39 - gap, 4, 4, x + 30, y + 39 - gap, 24, 4, x + 10,
                                          y + 37 - gap, 4, 2, 0, 0, k_tp15);
                 b.draw_textured_triangle(x + 70, y + 33 + gap, 4, 4, x + 90, y + 31 + gap, 24, 2, x + 85,
                                          y + 45 + gap, 20, 16, 0, 481, k_tp8);
             }
         }
     }},
    {"flat subtractions over each other", [](const GrBackend& b) {
         b.set_semi_transparency(1, 2);
         b.draw_flat_rect(400, 200, 40, 40, 0x1CE7);
         b.draw_flat_rect(420, 210, 40, 40, 0x0C63);
         b.draw_gouraud_triangle(400, 200, 0x7FFF, 470, 230, 0x0421, 410, 260, 0x4210);
     }},
    {"blended sprites with the mask bit set, shaded, over opaque ones and under them", [](const GrBackend& b) {
         // Blends of every mode over the pixels an opaque sprite of the same
         // batch wrote, opaque sprites over blended ones, shaded triangles
         // whose texels mix blended and opaque ones, then mask checking over
         // what the blends left (the mask bits they wrote).
         b.set_color_modulation(128, 128, 128, 1);
         b.set_mask_bits(1, 0);
         for (int mode = 0; mode < 4; ++mode) {
             const int y = 300 + 50 * mode;
             b.set_semi_transparency(0, 0);
             b.draw_textured_rect(500, y, 24, 24, 0, 0, 0, 0, k_tp15);
             b.set_semi_transparency(1, mode);
             b.draw_textured_rect(510, y + 6, 24, 24, 8, 4, 0, 481, k_tp8);
             b.draw_textured_rect(540, y, 24, 24, 16, 0, 0, 0, k_tp15);
             b.set_semi_transparency(0, 0);
             b.draw_textured_rect(550, y + 10, 24, 24, 32, 8, 0, 480, k_tp4);
         }
         b.set_mask_bits(0, 0);
         b.set_color_modulation(100, 135, 60, 0);
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             b.draw_shaded_textured_triangle(600, 300 + 40 * mode, 0, 0, 0x0020F0, 680, 310 + 40 * mode, 60, 5,
                                             0x80FF10, 610, 350 + 40 * mode, 5, 60, 0xF04080, 0, 0, k_tp15, 0);
             b.draw_shaded_textured_triangle(620, 305 + 40 * mode, 0, 0, 0xFFFFFF, 690, 320 + 40 * mode, 60, 5,
                                             0x102030, 630, 360 + 40 * mode, 5, 60, 0x808080, 0, 481, k_tp8, 0);
         }
         b.set_mask_bits(0, 1);
         b.set_color_modulation(128, 128, 128, 1);
         b.set_semi_transparency(0, 0);
         b.draw_textured_rect(505, 305, 80, 160, 0, 0, 0, 0, k_tp15);
         b.draw_textured_rect(605, 305, 80, 150, 0, 0, 0, 481, k_tp8);
     }},
    {"opaque sprites over each other under mask checking", [](const GrBackend& b) {
         b.set_color_modulation(128, 128, 128, 1);
         b.set_mask_bits(0, 1);
         b.draw_textured_rect(200, 20, 32, 32, 0, 0, 0, 0, k_tp15);
         b.draw_textured_rect(216, 36, 32, 32, 40, 3, 0, 0, k_tp15);
         b.set_mask_bits(1, 1);
         b.set_semi_transparency(1, 0);
         b.draw_textured_rect(200, 100, 16, 16, 0, 0, 0, 0, k_tp15);
         b.draw_textured_rect(216, 100, 16, 16, 16, 0, 0, 0, k_tp15);
         b.draw_textured_rect(208, 108, 16, 16, 8, 9, 0, 0, k_tp15);
     }},
};

// Edge cases of the area each triangle and line is drawn over: slivers one
// pixel wide and less, triangles with no area, primitives cut by the drawing
// area's and VRAM's edges, and lines of every slope, flat, Gouraud and
// textured.
const Case k_edge_cases[] = {
    {"thin and degenerate triangles", [](const GrBackend& b) {
         b.draw_flat_triangle(10, 10, 200, 14, 10, 11, 0x7C1F);    // a long sliver
         b.draw_flat_triangle(20, 30, 21, 150, 20, 151, 0x03E0);   // a steep one, one pixel wide
         b.draw_flat_triangle(40, 40, 90, 90, 140, 140, 0x001F);   // collinear: no area
         b.draw_flat_triangle(60, 30, 60, 30, 90, 60, 0x7FFF);     // two vertices equal
         b.draw_flat_triangle(100, 20, 300, 21, 101, 22, 0x5294);  // under a pixel high
         b.draw_gouraud_triangle(30, 160, 0x001F, 300, 170, 0x7C00, 31, 162, 0x03E0);
         b.draw_textured_triangle(50, 200, 0, 0, 250, 205, 63, 10, 51, 203, 5, 63, 0, 480, k_tp4);
         b.draw_textured_triangle(320, 10, 0, 0, 322, 200, 20, 60, 321, 201, 40, 0, 0, 0, k_tp15w);
         b.draw_textured_triangle(360, 40, 0, 0, 420, 100, 30, 30, 480, 160, 60, 60, 0, 481, k_tp8);
     }},
    {"triangles cut by the drawing area", [](const GrBackend& b) {
         b.set_draw_area(40, 30, 200, 160);
         b.draw_flat_triangle(10, 10, 120, 40, 30, 120, 0x7C00);     // over the top-left corner
         b.draw_gouraud_triangle(180, 20, 0x7FFF, 260, 90, 0x001F, 150, 190, 0x03E0);
         b.draw_flat_triangle(40, 100, 200, 100, 120, 160, 0x03FF);   // on the left, right and bottom edges
         b.draw_flat_triangle(201, 40, 260, 50, 230, 90, 0x7FFF);     // just outside: nothing
         b.draw_textured_triangle(20, 150, 0, 0, 100, 140, 63, 0, 60, 220, 30, 63, 0, 480, k_tp4);
         b.draw_flat_rect(190, 150, 30, 30, 0x4210);
         b.set_draw_area(0, 0, 1023, 511);
         b.draw_flat_triangle(990, 480, 1100, 500, 1000, 560, 0x1CE7);  // past VRAM's corner
         b.draw_flat_triangle(-30, 400, 20, 380, 5, 450, 0x7C1F);       // left of column 0
         b.draw_textured_triangle(980, 0, 0, 0, 1023, 3, 63, 0, 1000, 40, 0, 63, 0, 481, k_tp8);
     }},
    {"lines of every slope and at the area's edges", [](const GrBackend& b) {
         for (int i = 0; i < 8; ++i) {
             const int dx[8] = {60, 60, 60, 30, 0, -30, -60, -60}, dy[8] = {0, 7, 30, 60, 60, 60, 30, 1};
             b.draw_line(100, 100, 100 + dx[i], 100 + dy[i], (uint16_t)(0x1084 * (i + 1) & 0x7FFF));
             b.draw_shaded_line(300 + dx[i], 100 + dy[i], 0x7FFF, 300, 100, (uint16_t)(0x0421 * i));
         }
         b.draw_line(10, 10, 500, 13, 0x03E0);    // long and shallow
         b.draw_line(5, 20, 8, 250, 0x7C00);      // long and steep
         b.draw_line(50, 200, 51, 201, 0x7FFF);   // two pixels
         b.set_draw_area(20, 180, 200, 300);
         b.draw_line(0, 170, 230, 320, 0x001F);   // through two corners
         b.draw_shaded_line(20, 180, 0x7C00, 200, 180, 0x001F);  // along the top edge
         b.draw_line(200, 180, 200, 300, 0x03FF);                // along the right edge
         b.set_semi_transparency(1, 1);
         b.draw_line(10, 290, 210, 190, 0x4210);
         b.set_draw_area(0, 0, 1023, 511);
         b.draw_line(1000, 505, 1100, 530, 0x7FFF);  // off VRAM's corner
     }},
};

// Transfers into VRAM between draws: the GL side queues only the rows (and
// spans of columns) a transfer changes and packs only the page and palette
// tiles a draw samples; the pictures must stay the software rasteriser's.

// The words of a rectangle of the synthetic VRAM (no wrap).
std::vector<uint16_t> start_words(int x, int y, int w, int h) {
    static const std::vector<uint16_t> start = make_vram();
    std::vector<uint16_t> out((size_t)w * (size_t)h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) out[(size_t)r * w + c] = start[(size_t)(y + r) * 1024 + x + c];
    return out;
}

// w x h words of a pattern no word of the synthetic VRAM's regions used here
// has (every word is changed).
std::vector<uint16_t> pattern(int w, int h, int seed) {
    std::vector<uint16_t> out((size_t)w * (size_t)h);
    for (size_t i = 0; i < out.size(); ++i) out[i] = (uint16_t)(0x7FFF ^ ((i * 7 + (size_t)seed) & 0x3E0));
    return out;
}

constexpr int k_tp15_low = 12 | 16 | (2 << 7);  // 15-bit page at (768, 256)
constexpr int k_tp15_zero = 2 << 7;             // 15-bit page at (0, 0)

const Case k_upload_cases[] = {
    {"transfers mid-frame into the page and the palette being sampled", [](const GrBackend& b) {
         b.draw_textured_rect(10, 10, 64, 40, 0, 0, 0, 480, k_tp4);
         const std::vector<uint16_t> texels = pattern(16, 8, 1);
         b.vram_transfer_in(648, 4, 16, 8, texels.data());
         b.draw_textured_rect(90, 10, 64, 40, 0, 0, 0, 480, k_tp4);
         const std::vector<uint16_t> clut = pattern(8, 1, 2);
         b.vram_transfer_in(4, 480, 8, 1, clut.data());
         b.draw_textured_rect(170, 10, 64, 40, 0, 0, 0, 480, k_tp4);
     }},
    {"partial rows, words that stay and single words", [](const GrBackend& b) {
         std::vector<uint16_t> words = start_words(520, 20, 40, 6);
         for (int c = 10; c <= 20; ++c) {
             words[40 + c] ^= 0x0421;
             words[4 * 40 + c + 5] ^= 0x7C00;
         }
         b.vram_transfer_in(520, 20, 40, 6, words.data());
         b.vram_write(530, 30, start_words(530, 30, 1, 1)[0]);  // the word already there
         b.vram_write(531, 30, 0x1234);
         b.draw_textured_rect(10, 100, 64, 40, 0, 16, 0, 0, k_tp15w);
     }},
    {"a transfer wrapped at both VRAM edges", [](const GrBackend& b) {
         const std::vector<uint16_t> words = pattern(40, 20, 3);
         b.vram_transfer_in(1000, 500, 40, 20, words.data());
         b.draw_textured_rect(200, 200, 24, 12, 232, 244, 0, 0, k_tp15_low);
         b.draw_textured_rect(230, 200, 16, 8, 0, 0, 0, 0, k_tp15_zero);
     }},
    {"a row changed twice before its upload, then changed back", [](const GrBackend& b) {
         const std::vector<uint16_t> a = pattern(16, 2, 4), c = pattern(16, 1, 5);
         b.vram_transfer_in(660, 30, 16, 2, a.data());
         b.vram_transfer_in(660, 30, 16, 1, c.data());
         b.vram_transfer_in(660, 31, 16, 1, start_words(660, 31, 16, 1).data());
         b.draw_textured_rect(10, 100, 64, 40, 0, 20, 0, 480, k_tp4);
         b.vram_transfer_in(660, 31, 16, 1, a.data());
         b.draw_textured_rect(90, 100, 64, 40, 0, 20, 0, 480, k_tp4);
         b.vram_transfer_in(660, 30, 16, 2, start_words(660, 30, 16, 2).data());
         b.draw_textured_rect(170, 100, 64, 40, 0, 20, 0, 480, k_tp4);
     }},
    {"words the GPU drew over, transferred again as they were", [](const GrBackend& b) {
         b.draw_flat_rect(520, 40, 41, 21, 0x03E0);
         b.vram_transfer_in(520, 40, 41, 21, start_words(520, 40, 41, 21).data());
         b.draw_textured_rect(10, 300, 64, 32, 0, 32, 0, 0, k_tp15w);
     }},
    {"drawing into a page sampled only the next frame", [](const GrBackend& b) {
         b.draw_flat_rect(0, 0, 300, 200, 0x1084);
         b.draw_flat_rect(770, 10, 20, 10, 0x7C1F);
         b.draw_textured_rect(10, 300, 64, 40, 0, 0, 0, 480, k_tp4);  // another page
         b.draw_textured_rect(90, 300, 64, 40, 0, 0, 0, 481, k_tp8);  // the page drawn into
         b.draw_flat_rect(650, 4, 10, 30, 0x001F);
         b.draw_textured_rect(170, 300, 64, 40, 0, 0, 0, 480, k_tp4);
         b.draw_textured_rect(250, 300, 64, 64, 0, 0, 0, 0, k_tp15_zero);  // the frame drawn first
     }},
    {"a transfer into a page sampled only the next frame", [](const GrBackend& b) {
         const std::vector<uint16_t> words = pattern(8, 8, 6);
         b.vram_transfer_in(840, 8, 8, 8, words.data());
         b.draw_textured_rect(10, 300, 64, 40, 0, 0, 0, 480, k_tp4);
         b.draw_textured_rect(90, 300, 64, 32, 128, 0, 0, 481, k_tp8);
     }},
};

// A page and a palette that run past VRAM's right edge and go on from
// column 0: the GPU draws into both of their parts, then draws sample them,
// blended and opaque, so the GPU copy must take both parts before sampling.
constexpr int k_tp15_edge = 15 | (2 << 7);  // 15-bit page at (960, 0): columns 960..1023, then 0..191
constexpr int k_clut_edge_x = 1008, k_clut_edge_y = 500;  // 8-bit palette: 1008..1023, then 0..239

void draw_into_edge_page_and_palette(const GrBackend& b) {
    b.draw_flat_rect(990, 0, 34, 48, 0x7C1F);
    b.draw_flat_rect(0, 8, 40, 40, 0x03FF);
    b.set_mask_bits(1, 0);  // texels with their STP bit on both sides
    b.draw_flat_rect(1000, 24, 24, 40, 0x2D6B);
    b.draw_flat_rect(20, 30, 60, 30, 0x4631);
    b.draw_flat_rect(1016, k_clut_edge_y, 8, 1, 0x0C63);
    b.draw_flat_rect(128, k_clut_edge_y, 112, 1, 0x7BDE);
    b.set_mask_bits(0, 0);
    b.draw_flat_rect(1008, k_clut_edge_y, 8, 1, 0x03E0);
    b.draw_flat_rect(0, k_clut_edge_y, 128, 1, 0x5EF7);
}

const Case k_wrap_cases[] = {
    {"15-bit page across column 1024, drawn into then sampled", [](const GrBackend& b) {
         draw_into_edge_page_and_palette(b);
         b.set_color_modulation(128, 128, 128, 1);
         b.draw_textured_rect(300, 300, 256, 48, 0, 0, 0, 0, k_tp15_edge);
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             b.draw_textured_rect(300 + 64 * mode, 360, 64, 40, 40, 16, 0, 0, k_tp15_edge);
         }
         b.set_color_modulation(100, 135, 60, 0);
         b.set_semi_transparency(1, 0);
         b.draw_textured_triangle(600, 300, 30, 0, 700, 320, 110, 10, 620, 380, 50, 60, 0, 0, k_tp15_edge);
     }},
    {"8-bit palette across column 1024, drawn into then sampled", [](const GrBackend& b) {
         draw_into_edge_page_and_palette(b);
         b.set_color_modulation(128, 128, 128, 1);
         b.draw_textured_rect(300, 300, 128, 48, 0, 0, k_clut_edge_x, k_clut_edge_y, k_tp8);
         for (int mode = 0; mode < 4; ++mode) {
             b.set_semi_transparency(1, mode);
             b.draw_textured_rect(300 + 64 * mode, 360, 64, 40, 16, 8, k_clut_edge_x, k_clut_edge_y, k_tp8);
         }
         b.set_color_modulation(90, 140, 200, 0);
         b.set_semi_transparency(1, 3);
         b.draw_textured_rect(450, 300, 64, 48, 40, 20, k_clut_edge_x, k_clut_edge_y, k_tp8);
         // Drawn into again after the first samples: the next draw takes the
         // new words from both parts.
         b.draw_flat_rect(1010, k_clut_edge_y, 14, 1, 0x1CE7);
         b.draw_flat_rect(0, k_clut_edge_y, 240, 1, 0x6318);
         b.set_semi_transparency(1, 1);
         b.draw_textured_rect(300, 420, 128, 40, 0, 0, k_clut_edge_x, k_clut_edge_y, k_tp8);
     }},
};

// The pictures of a differing case go to a folder of this process's own,
// made at the first one and kept for looking at.
std::string picture_folder() {
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = std::string(ZENDREL_TEST_BINARY_DIR) + "/draw_diff_XXXXXX";
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    return folder;
}

void save_png(const std::string& tag, const std::vector<uint16_t>& v) {
    const std::string folder = picture_folder();
    if (folder.empty()) return;
    std::vector<uint16_t> view(512 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x) view[(size_t)y * 512 + x] = v[(size_t)y * 1024 + x];
    gl_test::write_words_png(folder + "/draw_" + tag + ".png", view, 512, 256);
}

std::string file_tag(const char* name, int scale) {
    std::string t = name;
    for (char& c : t)
        if (c == ' ') c = '_';
    return t + "_s" + std::to_string(scale);
}

class GlDraw : public testing::TestWithParam<int> {
public:
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

// Runs each case once per backend from the same VRAM and counts the words
// the GL side's readback differs in from the software rasteriser's.
// fetch false: as on a driver without the program that reads the pixel
// below (blended batches then go in runs without overlap).
// Whether the software GL was told to hide framebuffer fetch (the sanitizer
// suite does): the cases then run on the path of drivers without it.
bool fetch_hidden() {
    const char* o = std::getenv("MESA_EXTENSION_OVERRIDE");
    return o != nullptr && std::strstr(o, "-GL_EXT_shader_framebuffer_fetch") != nullptr;
}

void expect_cases_equal(const Case* cases, size_t count, int scale, int accurate, bool fetch = true) {
    const std::vector<uint16_t> start = make_vram();
    for (size_t k = 0; k < count; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> sw = start, gl = start;
        SW_BACKEND.init(sw.data());
        base_state(SW_BACKEND);
        c.ops(SW_BACKEND);

        GL_BACKEND.init(gl.data());
        // The software rasteriser never dithers: the comparison runs with the
        // GL side's dithering off (the dither bit then changes nothing).
        gl_renderer_set_dithering(0);
        std::string out;
        ASSERT_EQ(gl_test::init_at(scale, &out), 1) << out;
        ASSERT_EQ(s_hr_scale, scale);
        if (!fetch_hidden()) {
            ASSERT_NE(s_tex_fetch_prog, 0u) << "the GL reads the pixel below in the program";
        }
        if (!fetch) s_tex_fetch_prog = 0;
        gl_renderer_set_accurate_blending(accurate);
        gl_renderer_restage_vram_after_savestate();
        base_state(GL_BACKEND);
        c.ops(GL_BACKEND);
        // The GL side drew on the GPU (the CPU copy lags until the readback),
        // and the readback brought everything back.
        EXPECT_TRUE(s_gpu_dirty);
        gl_renderer_sync_cpu();
        EXPECT_FALSE(s_gpu_dirty);
        // The whole GPU copy too, not only the rectangle the readback took:
        // the surface packed everywhere into the 1x copy and read from there.
        std::vector<uint16_t> gpu(1024 * 512);
        ASSERT_EQ(gl_renderer_fbo_peek(0, 0, 1024, 512, gpu.data()), 1);
        gl_renderer_shutdown();
        gl_renderer_set_accurate_blending(1);

        int wrong = 0;
        const auto count_wrong = [&](const std::vector<uint16_t>& got, const char* what) {
            for (size_t i = 0; i < sw.size(); ++i)
                if (got[i] != sw[i]) {
                    if (wrong == 0)
                        ADD_FAILURE() << "first difference (" << what << ") at (" << i % 1024 << ", " << i / 1024
                                      << "): gl " << std::hex << got[i] << " sw " << sw[i] << std::dec;
                    ++wrong;
                }
        };
        count_wrong(gl, "readback");
        count_wrong(gpu, "GPU copy");
        EXPECT_EQ(wrong, 0) << "differing words";
        if (wrong > 0) {
            const std::string tag = file_tag(c.name, scale) + (accurate ? "" : "_plain") + (fetch ? "" : "_runs");
            save_png(tag + "_gl", gl);
            save_png(tag + "_sw", sw);
            ADD_FAILURE() << "pictures in " << picture_folder();
        }
        EXPECT_NE(sw, start) << "the case changed nothing";
    }
}

TEST_P(GlDraw, EqualsSoftwareWordForWord) {
    expect_cases_equal(k_cases, std::size(k_cases), GetParam(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, GlDraw, testing::Values(1, 2, 3));

// The chained blends at scales 1, 2 and 4, and at 1 with accurate blending
// off (the surface's other colour basis).
class GlDrawChain : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

TEST_P(GlDrawChain, EqualsSoftwareWordForWord) {
    expect_cases_equal(k_chain_cases, std::size(k_chain_cases), GetParam().first, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndBasis, GlDrawChain,
                         testing::Values(std::pair{1, 1}, std::pair{2, 1}, std::pair{4, 1}, std::pair{1, 0}));

// At scales 1, 2 and 4 blending in the program, and at 1 and 4 in runs.
class GlDrawMerge : public testing::TestWithParam<std::pair<int, bool>> {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

TEST_P(GlDrawMerge, EqualsSoftwareWordForWord) {
    expect_cases_equal(k_merge_cases, std::size(k_merge_cases), GetParam().first, 1, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndPaths, GlDrawMerge,
                         testing::Values(std::pair{1, true}, std::pair{2, true}, std::pair{4, true},
                                         std::pair{1, false}, std::pair{4, false}));

// Sprites that share state and lie side by side go to the GPU as one
// textured draw, semi-transparent ones included; where blends go in runs
// (a driver without the program that reads the pixel below), one over them
// starts the next draw.
TEST_F(GlDrawMerge, SpritesSideBySideShareOneDraw) {
    std::vector<uint16_t> vram = make_vram();
    GL_BACKEND.init(vram.data());
    gl_count_calls(true);  // counted from this context on
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    gl_count_calls(false);
    s_tex_fetch_prog = 0;
    gl_renderer_restage_vram_after_savestate();
    base_state(GL_BACKEND);
    struct Row {
        int semi;       // -1 opaque
        int odd_semi;   // the mode of every second sprite
        int over;       // 1: a last sprite over the first
        uint64_t runs;  // vertex uploads of the flush, one per draw
    };
    // Opaque sprites join those blended per vertex (modes 0, 1 and 3).
    const Row rows[] = {{-1, -1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 2}, {1, -1, 0, 1}, {-1, 3, 1, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.semi);
        SCOPED_TRACE(r.odd_semi);
        SCOPED_TRACE(r.over);
        for (int i = 0; i < 8; ++i) {
            const int semi = i & 1 ? r.odd_semi : r.semi;
            GL_BACKEND.set_semi_transparency(semi >= 0, semi < 0 ? 0 : semi);
            GL_BACKEND.draw_textured_rect(20 + 16 * i, 300, 16, 16, 16 * i, 0, 0, 0, k_tp15);
        }
        if (r.over) GL_BACKEND.draw_textured_rect(24, 304, 16, 16, 0, 0, 0, 0, k_tp15);
        const uint64_t before = s_batch_total;
        const uint64_t uploads = g_gl_counts.uploads;
        flush_tex_batch_impl();
        EXPECT_EQ(s_batch_total - before, 1u);
        EXPECT_EQ(g_gl_counts.uploads - uploads, r.runs);
    }
    gl_renderer_shutdown();
}

// A blended textured batch is one draw with the program that reads the
// pixel below, sprites over each other and opaque ones among them included,
// with no level pass and no second pass for subtractions. Under mask
// checking, and without that program, the batch keeps its runs and passes.
TEST_F(GlDrawMerge, BlendedBatchesAreOneDrawReadingThePixelBelow) {
    struct Row {
        int scale;
        bool fetch;     // the program that reads the pixel below is there
        int semi;       // the mode of four sprites side by side
        int over_semi;  // a fifth over the first: -1 opaque, -2 none
        int check;      // mask checking
        uint64_t runs;  // vertex uploads of the flush, one per run
        uint64_t draws;
    };
    const Row rows[] = {
        {1, true, 1, -2, 0, 1, 1},  {4, true, 1, 1, 0, 1, 1},    // over each other: still one draw
        {1, true, 0, -1, 0, 1, 1},  {1, true, 3, 0, 0, 1, 1},    // opaque over blended; two modes
        {4, true, 2, -2, 0, 1, 1},  {1, true, 1, -2, 1, 1, 3},   // subtraction; mask checking: opaque
                                                                 // texels, blend, level
        {1, false, 1, -2, 0, 1, 2}, {4, false, 1, 1, 0, 2, 4},   // blend and level per run
        {1, false, 0, -1, 0, 1, 2}, {1, false, 2, -2, 0, 1, 2},  // opaque joins the run; subtraction: two
    };
    for (const Row& r : rows) {
        if (r.fetch && fetch_hidden()) continue;  // counts of a path this driver does not offer
        SCOPED_TRACE(testing::Message() << "scale " << r.scale << " fetch " << r.fetch << " semi " << r.semi
                                        << " over " << r.over_semi << " check " << r.check);
        std::vector<uint16_t> vram = make_vram();
        GL_BACKEND.init(vram.data());
        gl_count_calls(true);
        ASSERT_EQ(gl_test::init_at(r.scale, nullptr), 1);
        gl_count_calls(false);
        if (!fetch_hidden()) {
            ASSERT_NE(s_tex_fetch_prog, 0u) << "the GL reads the pixel below in the program";
        }
        if (!r.fetch) s_tex_fetch_prog = 0;
        gl_renderer_restage_vram_after_savestate();
        base_state(GL_BACKEND);
        GL_BACKEND.set_color_modulation(128, 128, 128, 1);
        GL_BACKEND.set_mask_bits(0, r.check);
        GL_BACKEND.set_semi_transparency(1, r.semi);
        for (int i = 0; i < 4; ++i) GL_BACKEND.draw_textured_rect(20 + 16 * i, 300, 16, 16, 16 * i, 0, 0, 0, k_tp15);
        if (r.over_semi != -2) {
            GL_BACKEND.set_semi_transparency(r.over_semi >= 0, r.over_semi < 0 ? 0 : r.over_semi);
            GL_BACKEND.draw_textured_rect(24, 304, 16, 16, 0, 0, 0, 0, k_tp15);
        }
        const uint64_t uploads = g_gl_counts.uploads;
        const uint64_t draws = g_gl_counts.draws;
        flush_tex_batch_impl();
        EXPECT_EQ(g_gl_counts.uploads - uploads, r.runs);
        EXPECT_EQ(g_gl_counts.draws - draws, r.draws);
        gl_renderer_shutdown();
    }
}

// At scale 1 lines join the flat batch of the triangles around them, and
// blended triangles whose boxes meet while they lie apart share one draw.
TEST_F(GlDrawMerge, LinesAndSlantedNeighboursShareOneDraw) {
    std::vector<uint16_t> vram = make_vram();
    GL_BACKEND.init(vram.data());
    gl_count_calls(true);
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    gl_count_calls(false);
    gl_renderer_restage_vram_after_savestate();
    base_state(GL_BACKEND);
    struct Row {
        int semi;
        int gap;        // pixels between the slanted triangle and the small one
        uint64_t runs;  // vertex uploads of the flush, one per draw
    };
    const Row rows[] = {{-1, 0, 1}, {1, 4, 1}, {0, 4, 1}, {1, -2, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.semi);
        SCOPED_TRACE(r.gap);
        GL_BACKEND.set_semi_transparency(r.semi >= 0, r.semi < 0 ? 0 : r.semi);
        GL_BACKEND.draw_flat_triangle(20, 310, 120, 300, 120, 301, 0x7FFF);
        GL_BACKEND.draw_line(20, 330, 120, 340, 0x03E0);
        // Inside the slanted one's box; over it when the gap is negative.
        GL_BACKEND.draw_flat_triangle(30, 308 - r.gap, 40, 308 - r.gap, 30, 306 - r.gap, 0x001F);
        const uint64_t uploads = g_gl_counts.uploads;
        const uint64_t draws = g_gl_counts.draws;
        flush_flat_batch_impl();
        EXPECT_EQ(g_gl_counts.uploads - uploads, r.runs);
        EXPECT_GE(g_gl_counts.draws - draws, r.runs);
    }
    gl_renderer_shutdown();
}

// The page and palette across VRAM's right edge at scales 1, 2 and 4, with
// accurate blending on and off.
class GlDrawWrap : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

TEST_P(GlDrawWrap, EqualsSoftwareWordForWord) {
    expect_cases_equal(k_wrap_cases, std::size(k_wrap_cases), GetParam().first, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndBasis, GlDrawWrap,
                         testing::Values(std::pair{1, 1}, std::pair{2, 1}, std::pair{4, 1}, std::pair{1, 0},
                                         std::pair{2, 0}, std::pair{4, 0}));

// Accurate blending off (the surface's k/31 basis): the drawing and the
// merged-draw cases at scales 1, 2 and 4 blending in the program, and at 1
// and 4 in runs.
class GlDrawBasis : public testing::TestWithParam<std::pair<int, bool>> {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

TEST_P(GlDrawBasis, EqualsSoftwareWordForWord) {
    expect_cases_equal(k_cases, std::size(k_cases), GetParam().first, 0, GetParam().second);
    expect_cases_equal(k_merge_cases, std::size(k_merge_cases), GetParam().first, 0, GetParam().second);
}

// A blended sprite of each mode over a drawn background, accurate blending
// off: each channel of each blended pixel of the surface holds the
// console's value k as k/31 (round(255 k / 31)), to within one step where
// the blends go in runs.
TEST_F(GlDrawBasis, BlendedTexelsEndInTheK31Basis) {
    for (const bool fetch : {true, false}) {
        SCOPED_TRACE(fetch ? "blending in the program" : "blending in runs");
        const std::vector<uint16_t> start = make_vram();
        std::vector<uint16_t> sw = start, gl = start;
        const Ops ops = [](const GrBackend& b) {
            b.draw_flat_rect(300, 300, 256, 40, 0x4E73);
            b.set_color_modulation(128, 128, 128, 1);
            for (int mode = 0; mode < 4; ++mode) {
                b.set_semi_transparency(1, mode);
                b.draw_textured_rect(300 + 64 * mode, 300, 64, 40, 0, 0, 0, 0, k_tp15w);
            }
        };
        SW_BACKEND.init(sw.data());
        base_state(SW_BACKEND);
        ops(SW_BACKEND);
        GL_BACKEND.init(gl.data());
        gl_renderer_set_dithering(0);
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        if (!fetch) s_tex_fetch_prog = 0;
        gl_renderer_set_accurate_blending(0);
        gl_renderer_restage_vram_after_savestate();
        base_state(GL_BACKEND);
        ops(GL_BACKEND);
        gl_renderer_sync_cpu();
        std::vector<uint8_t> rgba(256 * 40 * 4);
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
        g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        g_gl.ReadPixels(300, 300, 256, 40, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl_renderer_shutdown();
        gl_renderer_set_accurate_blending(1);
        const int slack = fetch && !fetch_hidden() ? 0 : 1;
        int blended = 0, off = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint16_t texel = start[(size_t)y * 1024 + 512 + (x & 63)];
                if (!(texel & 0x8000)) continue;  // opaque or transparent texels
                ++blended;
                const uint16_t word = sw[(size_t)(300 + y) * 1024 + 300 + x];
                for (int c = 0; c < 3; ++c) {
                    const int k = (word >> (5 * c)) & 31;
                    const int want = (k * 255 + 15) / 31;
                    const int got = rgba[((size_t)y * 256 + x) * 4 + c];
                    if (std::abs(got - want) > slack && off++ == 0)
                        ADD_FAILURE() << "(" << 300 + x << ", " << 300 + y << ") channel " << c << ": " << got
                                      << " for k " << k << " (" << want << ")";
                }
            }
        EXPECT_GT(blended, 500);
        EXPECT_EQ(off, 0) << "channels off the k/31 basis";
    }
}

INSTANTIATE_TEST_SUITE_P(ScalesAndPaths, GlDrawBasis,
                         testing::Values(std::pair{1, true}, std::pair{2, true}, std::pair{4, true},
                                         std::pair{1, false}, std::pair{4, false}));

// The transfer cases at scales 1 and 4.
class GlDrawUploads : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

TEST_P(GlDrawUploads, EqualsSoftwareWordForWord) {
    expect_cases_equal(k_upload_cases, std::size(k_upload_cases), GetParam(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, GlDrawUploads, testing::Values(1, 4));

// What goes to the GPU copies, counted by the backend: rows and bytes
// uploaded (6 bytes a word) once the queue is flushed, and words packed for
// the draws' sampling alone (before any readback).
TEST_F(GlDrawUploads, OnlyChangedRowsAndSampledTilesAreSent) {
    struct Row {
        const char* name;
        Ops ops;
        uint64_t rows, bytes, packed;
    };
    const Row rows[] = {
        {"a page transferred again as it is", [](const GrBackend& b) {
             b.vram_transfer_in(640, 0, 64, 64, start_words(640, 0, 64, 64).data());
         }, 0, 0, 0},
        {"three rows of a page changed", [](const GrBackend& b) {
             std::vector<uint16_t> words = start_words(640, 0, 64, 64);
             for (int c = 5; c <= 9; ++c) words[3 * 64 + c] ^= 1, words[4 * 64 + c + 2] ^= 1;  // 645..651
             words[40 * 64 + 63] ^= 1;                                                           // 703
             b.vram_transfer_in(640, 0, 64, 64, words.data());
         }, 3, (2 * 7 + 1) * 6, 0},
        {"a transfer wrapped at both edges", [](const GrBackend& b) {
             b.vram_transfer_in(1000, 500, 40, 20, pattern(40, 20, 3).data());
         }, 40, 800 * 6, 0},
        {"words the GPU drew over, transferred as they were", [](const GrBackend& b) {
             b.draw_flat_rect(520, 40, 41, 21, 0x03E0);
             b.vram_transfer_in(520, 40, 41, 21, start_words(520, 40, 41, 21).data());
         }, 21, 41 * 21 * 6, 0},
        {"a word written as it is, then a new one", [](const GrBackend& b) {
             b.vram_write(640, 0, start_words(640, 0, 1, 1)[0]);
             b.vram_write(641, 0, (uint16_t)(start_words(641, 0, 1, 1)[0] ^ 1));
         }, 1, 6, 0},
        // The sampled page's tiles drawn into (640..660, 96..111: a drawn
        // rectangle is marked up to the column after it), then the frame's
        // tiles inside the 15-bit page at (0, 0) (0..255, 0..207); the
        // drawing elsewhere waits.
        {"drawing into the frame and into a page, both sampled", [](const GrBackend& b) {
             b.draw_flat_rect(0, 0, 300, 200, 0x1084);
             b.draw_flat_rect(640, 100, 20, 10, 0x7C1F);
             b.draw_textured_rect(400, 300, 64, 40, 0, 0, 0, 480, k_tp4);
             b.draw_textured_rect(470, 300, 64, 40, 0, 0, 0, 480, k_tp4);
             b.draw_textured_rect(400, 360, 64, 64, 0, 0, 0, 0, k_tp15_zero);
         }, 0, 0, 21 * 16 + 256 * 208},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<uint16_t> vram = make_vram();
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        base_state(GL_BACKEND);
        const GlVramCounts before = g_vram_counts;
        r.ops(GL_BACKEND);
        flush_cpu_upload();
        EXPECT_EQ(g_vram_counts.upload_rows - before.upload_rows, r.rows);
        EXPECT_EQ(g_vram_counts.upload_bytes - before.upload_bytes, r.bytes);
        EXPECT_EQ(g_vram_counts.packed_words - before.packed_words, r.packed);
        gl_renderer_shutdown();
    }
}

// Through the GPU's port, which writes its VRAM word by word before the
// backend sees the transfer: the GPU copies receive what changed (read back
// from the 1x copy after a pack of the surface), nothing when a transfer
// repeats the words they hold, and only the changed rows of a partly new one.
TEST_F(GlDrawUploads, TransfersThroughTheGpuPortReachTheGpuCopies) {
    const std::vector<uint16_t> start = make_vram();
    std::copy(start.begin(), start.end(), vram);
    GL_BACKEND.init(vram);
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    gl_renderer_restage_vram_after_savestate();
    gr_set_backend(1);
    struct Row {
        const char* name;
        int x, y, w, h;
        std::vector<uint16_t> words;
        uint64_t rows;  // uploaded
    };
    std::vector<uint16_t> partly = pattern(20, 10, 7);
    partly[2 * 20 + 3] ^= 0x0010;
    partly[7 * 20 + 19] ^= 0x0200;
    const Row rows[] = {
        {"new words", 650, 40, 20, 10, pattern(20, 10, 7), 10},
        {"the same words again", 650, 40, 20, 10, pattern(20, 10, 7), 0},
        {"two rows changed", 650, 40, 20, 10, partly, 2},
        {"new words wrapped at the right edge", 1020, 300, 9, 3, pattern(9, 3, 8), 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const uint64_t before = g_vram_counts.upload_rows;
        gpu_write_gp0(0xA0000000u);
        gpu_write_gp0((uint32_t)r.y << 16 | (uint32_t)r.x);
        gpu_write_gp0((uint32_t)r.h << 16 | (uint32_t)r.w);
        for (size_t i = 0; i < r.words.size(); i += 2)
            gpu_write_gp0(r.words[i] | (i + 1 < r.words.size() ? (uint32_t)r.words[i + 1] << 16 : 0u));
        flush_cpu_upload();
        EXPECT_EQ(g_vram_counts.upload_rows - before, r.rows);
        for (int row = 0; row < r.h; ++row)
            for (int c = 0; c < r.w; ++c) {
                uint16_t word = 0;
                ASSERT_EQ(gl_renderer_fbo_peek((r.x + c) & 1023, r.y + row, 1, 1, &word), 1);
                ASSERT_EQ(word, r.words[(size_t)row * r.w + c]) << c << "," << row;
            }
    }
    gr_set_backend(0);
    gl_renderer_shutdown();
}

// The edge cases at scales 1 and 4.
class GlDrawEdges : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr); }
};

TEST_P(GlDrawEdges, EqualsSoftwareWordForWord) {
    expect_cases_equal(k_edge_cases, std::size(k_edge_cases), GetParam(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, GlDrawEdges, testing::Values(1, 4));

// The triangle batches above draw with the untextured program built without
// the line rule: it is there, with the whole program's uniform locations.
TEST_P(GlDrawEdges, TriangleBatchesHaveTheProgramWithoutLines) {
    std::vector<uint16_t> vram = make_vram();
    GL_BACKEND.init(vram.data());
    std::string out;
    ASSERT_EQ(gl_test::init_at(GetParam(), &out), 1) << out;
    EXPECT_NE(s_geo_tri_prog, 0u);
    EXPECT_NE(s_geo_tri_prog, s_geo_prog);
    gl_renderer_shutdown();
}

}  // namespace

namespace {

// The GPU side clips a copy at the VRAM edge instead of wrapping it: of
// (1020, 0)->(0, 100) 16 x 16 only four columns arrive.
TEST_F(GlDraw, CopyAtTheEdgeIsClippedNotWrapped) {
    std::vector<uint16_t> vram = make_vram();
    const std::vector<uint16_t> start = vram;
    GL_BACKEND.init(vram.data());
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    gl_renderer_restage_vram_after_savestate();
    base_state(GL_BACKEND);
    GL_BACKEND.copy_rect(1020, 0, 0, 100, 16, 16);
    gl_renderer_sync_cpu();
    gl_renderer_shutdown();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint16_t expect = x < 4 ? start[(size_t)y * 1024 + 1020 + x] : start[(size_t)(100 + y) * 1024 + x];
            ASSERT_EQ(vram[(size_t)(100 + y) * 1024 + x], expect) << x << "," << y;
        }
}

}  // namespace
