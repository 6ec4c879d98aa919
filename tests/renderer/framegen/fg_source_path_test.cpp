// Projection sources on the live road: the GTE projects a triangle (RTPT
// through the command entry the interpreter and translated code use), the
// GPU core draws it with the OpenGL backend behind the render thread, and
// the executor's capture gives the triangle its sources. Drawn in two frames
// with the camera moved between them, each corner keeps its identity (the
// camera fit pairs vertices by it) and carries its view-space position and
// projection distance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/renderer/gl_fixture.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_start.h"
#include "renderer/thread/rt_sync.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"

namespace {

constexpr u32 k_rtpt = 0x4A080030u;  // RTPT with sf set
constexpr u32 k_site = 0x80012340u;  // the caller's return address
constexpr int32_t k_H = 200, k_TRZ = 400;

struct Corner {
    int16_t x, y, z;
};
constexpr Corner k_mesh[3] = {{-50, -40, 0}, {60, -30, 20}, {0, 50, -10}};

class FgSourcePath : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gl_test::hidden_window(), nullptr);
        gpu_write_gp1(0x08000001);
        vram.assign(1024 * 512, 0);
        GL_BACKEND.init(vram.data());
        ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
        gl_renderer_restage_vram_after_savestate();
        gr_set_backend(1);
        gte_enhance_install();
        unsetenv("PSX_FRAME_GEN_FORCE");
        gl_renderer_set_frame_generation(1);
        s_fg_nbuf = 0;
        s_fg_cur_buf = -1;
        ASSERT_TRUE(gl_renderer_render_thread_start(1));
        std::memset(&cpu, 0, sizeof cpu);
    }
    void TearDown() override {
        gl_renderer_render_thread_stop();
        gl_renderer_set_frame_generation(0);
        gte_fg_source_set(0);
        gl_renderer_shutdown();
        gpu_write_gp1(0x08000001);
        gr_set_backend(0);
    }

    // One frame: the mesh projected with the camera translation (tx, 0, 400)
    // and drawn as a flat triangle; returns the triangle's capture record.
    FgRawPrim frame(int32_t tx) {
        gte_write_ctrl(&cpu, 0, 0x00001000);  // RT11 = 1.0
        gte_write_ctrl(&cpu, 2, 0x00001000);  // RT22
        gte_write_ctrl(&cpu, 4, 0x00001000);  // RT33
        gte_write_ctrl(&cpu, 5, (u32)tx);      // TRX
        gte_write_ctrl(&cpu, 6, 0);
        gte_write_ctrl(&cpu, 7, k_TRZ);
        gte_write_ctrl(&cpu, 24, 160u << 16);  // OFX
        gte_write_ctrl(&cpu, 25, 120u << 16);  // OFY
        gte_write_ctrl(&cpu, 26, k_H);
        for (int k = 0; k < 3; ++k) {
            gte_write_data(&cpu, 2 * k, (u32)(uint16_t)k_mesh[k].x | (u32)(uint16_t)k_mesh[k].y << 16);
            gte_write_data(&cpu, 2 * k + 1, (u32)(uint16_t)k_mesh[k].z);
        }
        cpu.gpr[31] = k_site;
        gte_execute(&cpu, k_rtpt);
        gpu_write_gp0(0xE3000000u);                       // draw area from (0, 0)
        gpu_write_gp0(0xE4000000u | (239u << 10) | 319u);  // to (319, 239)
        gpu_write_gp0(0xE5000000u);                       // no offset
        gpu_write_gp0(0x20204080u);
        for (u32 r = 12; r <= 14; ++r) gpu_write_gp0(gte_read_data(&cpu, r));
        gl_renderer_sync_cpu();  // the ring is drained; the capture is ours to read
        EXPECT_GT(s_fg_nraw, 0u);
        const FgRawPrim last = s_fg_nraw ? s_fg_raw[s_fg_nraw - 1] : FgRawPrim{};
        gl_renderer_render_thread_frame_boundary();  // the render thread records again
        return last;
    }

    CPUState cpu;
    std::vector<uint16_t> vram;
};

TEST_F(FgSourcePath, CornersKeepTheirIdentityAcrossFramesAndCarryViewSpaceAndH) {
    // The GPU core makes the GTE's source tables at the first triangle drawn
    // with generation on: the first frame's projections precede them.
    const FgRawPrim first = frame(0);
    EXPECT_EQ(first.src_id[0], 0u);
    EXPECT_EQ(gte_fg_source_enabled(), 1);
    const int32_t shifts[2] = {0, 12};
    FgRawPrim got[2];
    for (int f = 0; f < 2; ++f) got[f] = frame(shifts[f]);
    EXPECT_NE(got[0].x[0], got[1].x[0]) << "the camera step moves the triangle";
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NE(got[f].src_id[k], 0u) << "corner " << k << " found no source";
            EXPECT_EQ(got[f].src_id[k], got[0].src_id[k]) << "corner " << k << " changed identity";
            EXPECT_EQ(got[f].src[3 * k + 0], (float)(k_mesh[k].x + shifts[f])) << "X of corner " << k;
            EXPECT_EQ(got[f].src[3 * k + 1], (float)k_mesh[k].y) << "Y of corner " << k;
            EXPECT_EQ(got[f].src[3 * k + 2], (float)(k_mesh[k].z + k_TRZ)) << "Z of corner " << k;
            EXPECT_EQ(got[f].src[9 + k], (float)k_H) << "H of corner " << k;
        }
    }
    EXPECT_NE(got[0].src_id[0], got[0].src_id[1]) << "two model vertices share an identity";
}

}  // namespace
