// Replay of a recorded frame on llvmpipe: fills before the first primitive,
// rectangles inside and outside the display, the rounding of placed
// vertices, and the objects-only rules (the first camera-fitted primitive of
// a view, moving objects up to 96 pixels across).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gpu/gpu_state.h"
#include "renderer/draw/batch.h"
#include "renderer/framegen/fg_replay.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_record.h"
#include "tests/renderer/framegen/fg_scene.h"
#include "tests/renderer/gl_fixture.h"

namespace {

// A frame record built by hand: commands, and a primitive per triangle.
struct Record {
    FgFrame f{};
    std::vector<uint8_t> stream;
    std::vector<uint32_t> offsets;
    std::vector<int32_t> map;
    std::vector<FgPrim> prims;
    // Appends one command: an 8-byte header with op in bytes 0 and 1 and the payload size in bytes
    // 4 to 7, then the words. Each command also gets an offset and a map entry, so the two lists
    // stay parallel; the entry is the index of its primitive, or -1 for a command without one.
    void add(uint16_t op, const std::vector<uint32_t>& w, const FgPrim* prim = nullptr) {
        offsets.push_back((uint32_t)stream.size());
        const uint32_t bytes = (uint32_t)(w.size() * 4);
        const size_t at = stream.size();
        stream.resize(at + 8 + bytes);
        std::memcpy(&stream[at], &op, 2);
        std::memcpy(&stream[at + 4], &bytes, 4);
        std::memcpy(&stream[at + 8], w.data(), bytes);
        map.push_back(prim ? (int32_t)prims.size() : -1);
        if (prim) prims.push_back(*prim);
    }
    // Hands out raw pointers into the vectors, so call it after the last add, which could
    // reallocate them, and keep the Record alive through the replay.
    FgFrame* frame() {
        f.cmd = stream.data();
        f.cmd_used = f.cmd_cap = stream.size();
        f.off = offsets.data();
        f.ncmd = f.off_cap = (uint32_t)offsets.size();
        f.map = map.data();
        f.map_cap = (uint32_t)map.size();
        f.prims = FgPrimList{prims.data(), (uint32_t)prims.size(), (uint32_t)prims.size()};
        f.valid = 1;
        f.disp_x = 0, f.disp_y = 0, f.disp_w = 320, f.disp_h = 240;
        f.state.area_x2 = 319, f.state.area_y2 = 239;
        f.state.mod_r = f.state.mod_g = f.state.mod_b = 128, f.state.mod_raw = 1;
        return &f;
    }
};

// Gets the view-space positions by inverting x = X * 200 / Z + 160 and y = Y * 200 / Z + 120, so
// they agree with the screen points. At z = 100, x = 100 gives X = -30, and -30 * 200 / 100 + 160
// is 100 again. A nonzero id numbers the corners id, id + 1 and id + 2; zero leaves all three at
// 0.
FgPrim prim_at(const int xy[6], float z = 100, uint32_t id = 0) {
    FgPrim p{};
    for (int k = 0; k < 3; ++k) {
        p.x[k] = (float)xy[2 * k];
        p.y[k] = (float)xy[2 * k + 1];
        p.src_id[k] = id ? id + k : 0;
        p.pos[k][0] = (p.x[k] - 160) * z / 200;
        p.pos[k][1] = (p.y[k] - 120) * z / 200;
        p.pos[k][2] = z;
        p.scale[k] = 200;
    }
    return p;
}

// Each vertex is x, y, u, v, with texture corners (0, 0), (32, 0) and (0, 32); the last word
// selects the page that upload_texture fills.
std::vector<uint32_t> tex_tri(const int xy[6]) {
    return {(uint32_t)xy[0], (uint32_t)xy[1], 0, 0, (uint32_t)xy[2], (uint32_t)xy[3], 32, 0,
            (uint32_t)xy[4], (uint32_t)xy[5], 0, 32, 0, 0, 10 | 1 << 4 | 2 << 7};
}

// The console word of one pixel of the VRAM surface (scale 1).
uint16_t pixel(int x, int y) {
    // Drawing is batched, so both batches must be flushed before the surface is read. The mask
    // drops bit 15 and leaves the colour.
    flush_flat_batch_impl();
    flush_tex_batch_impl();
    return gl_test::read_surface_words(x, y, 1, 1)[0] & 0x7FFF;
}

class FgReplay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        fg_scene::upload_texture();
        // The draw area is opened to all of VRAM, then rows 0 to 255 are cleared, so an untouched
        // pixel there reads 0. The texture starts at row 256 and survives.
        GL_BACKEND.set_draw_area(0, 0, 1023, 511);
        GL_BACKEND.fill_rect(0, 0, 1024, 256, 0);
        saved_cap = s_fg_verts_cap;
        saved_verts = s_fg_verts;
    }
    void TearDown() override {
        // The objects-only test points s_fg_verts at a vector local to its body, which is gone by
        // now, so the old pointer goes back before the shutdown.
        s_fg_verts = saved_verts;
        s_fg_verts_cap = saved_cap;
        s_fg_replay_objects_only = 0;
        std::memset(&s_fg_fit, 0, sizeof s_fg_fit);
        gl_renderer_shutdown();
        gpu_write_gp1(0x08000001);
    }
    std::vector<uint16_t> vram;
    FgVertPlace* saved_verts = nullptr;
    uint32_t saved_cap = 0;
};

TEST_F(FgReplay, FillsAfterTheFirstDrawAndRectanglesInsideTheDisplayOnly) {
    Record r;
    const int tri[6] = {10, 10, 50, 10, 10, 50};
    const FgPrim p = prim_at(tri);
    r.add(RTH_DRAW_AREA, {0, 0, 319, 239});
    r.add(RTH_FILL, {0, 0, 320, 240, 0x001F});  // clears the display before anything is drawn
    r.add(RTH_FLAT_TRI, {10, 10, 50, 10, 10, 50, 0x03E0}, &p);
    r.add(RTH_FILL, {100, 100, 20, 20, 0x7C00});
    // This area starts at x = 400, right of the 320-pixel display. The probe at (420, 20) lies
    // inside the rectangle and would read 0x7FFF if it were replayed.
    r.add(RTH_DRAW_AREA, {400, 0, 500, 100});
    r.add(RTH_FLAT_RECT, {410, 10, 20, 20, 0x7FFF});  // its draw area lies outside the display
    r.add(RTH_DRAW_AREA, {0, 0, 319, 239});
    r.add(RTH_FLAT_RECT, {200, 10, 20, 20, 0x7FFF});
    s_fg_verts_cap = 0;  // no placements: the full replay draws everything where it was
    fg_replay(nullptr, r.frame(), 0.5, 0);
    EXPECT_EQ(pixel(5, 5), 0u) << "the first fill was replayed";
    EXPECT_EQ(pixel(15, 15), 0x03E0u);
    EXPECT_EQ(pixel(110, 110), 0x7C00u) << "a fill after the first draw is replayed";
    EXPECT_EQ(pixel(420, 20), 0u) << "a rectangle outside the display was replayed";
    EXPECT_EQ(pixel(210, 20), 0x7FFFu);
}

TEST(FgReplayVertex, PlacedCoordinatesRoundToTheNearestWithSubPixelPositions) {
    // Integers round halves up: 20.5 gives 21 and -0.5 gives 0, not -1. The fixed value is v *
    // 65536 to the nearest: -1.6 gives -104857.6, stored as -104858, where truncation would give
    // -104857.
    struct Case {
        double v;
        int integer;
        int32_t fixed;
    } cases[] = {{10.4, 10, 681574}, {20.5, 21, 1343488}, {-0.5, 0, -32768}, {-1.6, -2, -104858}, {7.0, 7, 458752}};
    for (const Case& c : cases) {
        int i = 0;
        int32_t f = 0;
        fg_replay_vertex(c.v, &i, &f);
        EXPECT_EQ(i, c.integer) << c.v;
        EXPECT_EQ(f, c.fixed) << c.v;
    }
}

TEST_F(FgReplay, ObjectsOnlyRedrawsSmallMovingObjectsAfterTheViewBegan) {
    // One camera view at rest; object vertices tracked 10 units to the right
    // in the older frame, so that they move 10 pixels back at phase 0.5.
    s_fg_fit.ok = 1;
    s_fg_fit.views = 1;
    s_fg_fit.view[0].ok = 1;
    s_fg_fit.view[0].rot[0] = 1;
    Record r;
    const int first[6] = {20, 150, 60, 150, 20, 190};      // camera-fitted: begins the view
    const int car96[6] = {100, 20, 196, 20, 100, 60};      // 96 pixels across
    const int car97[6] = {100, 120, 197, 120, 100, 160};   // 97 pixels across
    const FgPrim p0 = prim_at(first, 100, 1), p1 = prim_at(car96, 100, 10), p2 = prim_at(car97, 100, 20);
    r.add(RTH_DRAW_AREA, {0, 0, 319, 239});
    r.add(RTH_TEX_TRI, tex_tri(first), &p0);
    r.add(RTH_TEX_TRI, tex_tri(car96), &p1);
    r.add(RTH_TEX_TRI, tex_tri(car97), &p2);
    // One placement per primitive corner, at index 3 * primitive + corner.
    std::vector<FgVertPlace> pl(9);
    for (int k = 0; k < 3; ++k) {
        pl[k] = FgVertPlace{FG_CAMERA, 0, 1, {0, 0, 0}};
        for (int t = 1; t < 3; ++t) {
            const FgPrim& p = t == 1 ? p1 : p2;
            // At depth 100 and scale 200, 10 units are 20 pixels. Half of that remains at phase
            // 0.5, so the object lands 10 pixels right of where it was recorded.
            pl[3 * t + k] = FgVertPlace{FG_OBJECT, 0, 1, {p.pos[k][0] + 10, p.pos[k][1], p.pos[k][2]}};
        }
    }
    s_fg_verts = pl.data();
    s_fg_verts_cap = 9;
    s_fg_replay_objects_only = 1;
    FgFrame* f = r.frame();
    fg_replay(f, f, 0.5, 0);
    EXPECT_EQ(pixel(30, 160), 0u) << "the view's first camera-fitted primitive was redrawn";
    // No texel of the texture is 0, so a drawn pixel cannot pass for the cleared background. The
    // moved left edge is at x = 110: 112 is inside it, while 102 lies only in the recorded
    // triangle.
    EXPECT_NE(pixel(112, 25), 0u) << "the 96-pixel object was not redrawn (moved by +10)";
    EXPECT_EQ(pixel(102, 25), 0u) << "the 96-pixel object was drawn where it was recorded";
    EXPECT_EQ(pixel(112, 125), 0u) << "the 97-pixel object was redrawn";
}

}  // namespace
