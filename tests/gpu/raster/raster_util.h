// A fresh GPU on the software rasteriser, for pixel-exact tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "gpu/gpu_internal.h"
#include "gpu/gr_backend.h"
#include "gpu/sw_internal.h"
#include "gpu/vram_dirty.h"
#include "tests/gpu/common/gpu_test_util.h"

class SoftwareGpu : public ::testing::Test {
protected:
    void SetUp() override {
        doubles::reset();
        s_frame_count = 0;
        doubles::gl_table = nullptr;
        gr_set_backend(0);
        sw_renderer_set_scale(1);
        sw_set_faithful_authority(0);
        ws_fb_n = 0;
        gpu_init();
        gpu_vram_dirty_set_tracking(0);
    }
    void TearDown() override { sw_renderer_set_scale(1); }

    // Pixels of VRAM that differ from 0 inside and outside a rectangle.
    static int count_nonzero(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += vram_at(x, y) != 0;
        return n;
    }
    static int count_nonzero_all() { return count_nonzero(0, 0, 1023, 511); }
};

// Textured triangle spans are drawn eight pixels at a time with SSE2 or, on a
// host with AVX2, sixteen at a time (perspective ones always eight); span
// tests run under both.
struct SpanPath {
    const char* name;
    int avx2;
};
inline constexpr SpanPath kSpanPaths[] = {{"SSE2", 0}, {"AVX2", 1}};

// Runs a triangle case under each path the host has, then restores the choice.
template <class Run>
void for_each_span_path(Run&& run) {
    const int saved = swr::g_span_avx2;
    for (const SpanPath& p : kSpanPaths) {
        if (p.avx2 && !swr::span_avx2_supported()) continue;
        SCOPED_TRACE(p.name);
        swr::g_span_avx2 = p.avx2;
        run();
    }
    swr::g_span_avx2 = saved;
}
