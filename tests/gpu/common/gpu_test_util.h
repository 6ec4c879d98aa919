// Helpers shared by the GPU tests: a fresh GPU on the recording backend and
// word scripts fed to the ports.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "tests/gpu/common/gpu_doubles.h"
#include "tests/gpu/common/recording_backend.h"

inline void gp0(std::initializer_list<uint32_t> words) {
    for (uint32_t w : words) gpu_write_gp0(w);
}

inline uint16_t vram_at(int x, int y) { return vram[(y & 511) * 1024 + (x & 1023)]; }

// A GPU freshly reset on the recording backend, with empty logs.
class RecordingGpu : public ::testing::Test {
protected:
    void SetUp() override {
        doubles::reset();
        s_frame_count = 0;
        recording::activate();
        ws_fb_n = 0;
        gpu_init();
        recording::log.clear();
        doubles::calls.clear();
    }
};

