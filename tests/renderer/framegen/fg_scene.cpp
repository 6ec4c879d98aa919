// The scripted frame-generation scene (see fg_scene.h).
#include "tests/renderer/framegen/fg_scene.h"

#include <cmath>
#include <cstdlib>

#include "gpu/gr_backend.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"

namespace fg_scene {
namespace {
constexpr int k_cols = 14, k_rows = 10;
constexpr int k_H = 200;
constexpr uint32_t k_tpage = 10 | 1 << 4 | 2 << 7;  // 15-bit texels at (640, 256)

struct Vertex {
    int32_t X, Y, Z;
};

// X runs from -300 to 298 and Y from -220 to 221, so the depth stays between 116 and 383 and the
// projection never divides by zero. Depth comes from the unshifted X: a shift is then a pure
// sideways translation, which is what the camera fit is expected to find.
Vertex grid(int i, int j, int shift_x) {
    const int32_t X = -300 + i * 46, Y = -220 + j * 49;
    return Vertex{X + shift_x, Y, 250 + X * 3 / 10 + Y * 2 / 10};
}

// The projection stays unrounded, so that the precise record can carry the fraction that the
// whole-pixel coordinates lose.
double sx(const Vertex& v) { return (double)v.X * k_H / v.Z + 160; }
double sy(const Vertex& v) { return (double)v.Y * k_H / v.Z + 120; }

}  // namespace

uint64_t g_record_frame = 0;

// The stamp is appended to the payload and counted in payload_bytes, low word of the frame first.
// The record size is the 16-byte header plus the payload rounded up to 16: a payload of 36 bytes
// gives 16 + 48 = 64.
void exec(uint16_t op, const std::vector<uint32_t>& w) {
    std::vector<uint32_t> p = w;
    p.resize(w.size() + kRthStampBytes / 4, 0);  // the stamp: g_record_frame, cycle 0
    p[w.size()] = (uint32_t)g_record_frame;
    p[w.size() + 1] = (uint32_t)(g_record_frame >> 32);
    RtRecordHeader h{};
    h.op = op;
    h.payload_bytes = (uint32_t)(p.size() * 4);
    h.size = 16 + ((h.payload_bytes + 15) & ~15u);
    gl_rth_exec(nullptr, &h, p.data());
}

void present(int y) {
    std::vector<uint32_t> p(kRthPresentHeaderBytes / 4, 0);
    const int32_t args[6] = {0, y, k_w, k_h, 0, 0};
    for (int i = 0; i < 6; ++i) p[11 + i] = (uint32_t)args[i];
    p[19] = 6;
    exec(RTH_PRESENT_VRAM, p);
}

// One real frame of the mesh, seen with the camera moved by -shift_x, into
// the buffer at row `by`.
void draw_frame(int by, int shift_x) {
    const int rows = by + k_h <= 512 ? k_h : 512 - by;  // a fill reaching below VRAM would wrap
    exec(RTH_DRAW_AREA, {0, (uint32_t)by, k_w - 1, (uint32_t)(by + k_h - 1)});
    exec(RTH_DRAW_OFFSET, {0, (uint32_t)by});
    exec(RTH_SEMI, {0, 0});
    exec(RTH_MODULATION, {128, 128, 128, 1});
    exec(RTH_FILL, {0, (uint32_t)by, k_w, (uint32_t)rows, 0x0C63});
    // The 13 x 9 cells give 234 triangles. Each one sends its projection source and precise
    // coordinates before the triangle itself.
    for (int j = 0; j + 1 < k_rows; ++j)
        for (int i = 0; i + 1 < k_cols; ++i)
            for (int t = 0; t < 2; ++t) {
                // Both triangles of a cell share the diagonal from (i + 1, j) to (i, j + 1), so
                // they cover it without a gap.
                const int ci[3][2] = {{i, j}, {i + 1, j}, {t ? i + 1 : i, j + 1}};
                const int cj[3][2] = {{i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                const int(*c)[2] = t ? cj : ci;
                Vertex v[3];
                uint32_t id[3];
                double x[3], y[3];
                for (int k = 0; k < 3; ++k) {
                    v[k] = grid(c[k][0], c[k][1], shift_x);
                    // The id depends on the grid position alone, from 1 to 140, so a vertex keeps
                    // it in every triangle and every frame and can be matched between frames.
                    id[k] = (uint32_t)(1 + c[k][1] * k_cols + c[k][0]);
                    x[k] = sx(v[k]);
                    y[k] = sy(v[k]) + by;
                }
                // Words 0 to 2 are the ids, 3 to 8 the rounded screen pairs, 9 to 17 the
                // view-space positions and 18 to 20 the projection distance of each corner.
                std::vector<uint32_t> src(21);
                for (int k = 0; k < 3; ++k) {
                    src[k] = id[k];
                    src[3 + 2 * k] = (uint32_t)(int32_t)std::lround(x[k]);
                    src[4 + 2 * k] = (uint32_t)(int32_t)std::lround(y[k]);
                    src[9 + 3 * k] = (uint32_t)v[k].X;
                    src[10 + 3 * k] = (uint32_t)v[k].Y;
                    src[11 + 3 * k] = (uint32_t)v[k].Z;
                    src[18 + k] = k_H;
                }
                exec(RTH_FG_SOURCE, src);
                std::vector<uint32_t> pc = {1};
                for (int k = 0; k < 3; ++k) {
                    // Coordinates are 16.16 fixed point: 160.25 becomes 10502144.
                    pc.push_back((uint32_t)(int32_t)std::lround(x[k] * 65536));
                    pc.push_back((uint32_t)(int32_t)std::lround(y[k] * 65536));
                }
                exec(RTH_PRECISE, pc);
                std::vector<uint32_t> tri;
                for (int k = 0; k < 3; ++k) {
                    tri.push_back((uint32_t)(int32_t)std::lround(x[k]));
                    tri.push_back((uint32_t)(int32_t)std::lround(y[k]));
                    // A cell spans 16 texels, so the largest coordinates are 208 and 144, inside
                    // the 256 x 256 texture.
                    tri.push_back((uint32_t)(c[k][0] * 16));
                    tri.push_back((uint32_t)(c[k][1] * 16));
                }
                tri.push_back(0);
                tri.push_back(0);
                tri.push_back(k_tpage);
                exec(RTH_TEX_TRI, tri);
            }
}

void upload_texture() {
    std::vector<uint16_t> tex(256 * 256);
    // A triangle wave of period 8 through 31, 23, 15, 7, 0, 7, 15, 23. The third channel adds 8 to
    // half a wave and stays within 8 to 23, so no texel is 0 and bit 15 is never set.
    auto wave = [](int v) { return std::abs((v % 8) - 4) * 31 / 4; };
    for (int v = 0; v < 256; ++v)
        for (int u = 0; u < 256; ++u)
            tex[v * 256 + u] = (uint16_t)(wave(u) | wave(v) << 5 | (8 + wave(u + v) / 2) << 10);
    GL_BACKEND.vram_transfer_in(640, 256, 256, 256, tex.data());
}

std::vector<uint8_t> read_rgb(GLuint fbo, int y, int rows) {
    std::vector<uint8_t> rgba((size_t)k_w * rows * 4), rgb((size_t)k_w * rows * 3);
    flush_flat_batch_impl();
    flush_tex_batch_impl();
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_gl.ReadPixels(0, y, k_w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 0; i < (size_t)k_w * rows; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    return rgb;
}


}  // namespace fg_scene
