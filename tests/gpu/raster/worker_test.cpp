// The software rasteriser on its worker thread draws what the calling thread
// draws: the same GP0 program, given through the GPU's port once without and
// once with the worker, gives the same VRAM read back mid-program (GPUREAD,
// the VRAM pointer, the dirty rows, a wide surface drawn while it was the
// target) and at the end, after the worker stopped.
#include <cstdint>
#include <vector>

#include "gpu/gpu_display.h"
#include "gpu/sw_worker.h"
#include "tests/gpu/raster/raster_util.h"

namespace {

uint32_t xy(int x, int y) { return static_cast<uint32_t>(y & 0xFFFF) << 16 | static_cast<uint32_t>(x & 0xFFFF); }

// A small deterministic generator: the program is the same on both runs.
struct Lcg {
    uint32_t s;
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

// What a program lets the guest and the host see of VRAM along the way.
struct Seen {
    std::vector<uint32_t> words;  // GPUREAD words, VRAM checksums, dirty-row counts
    std::vector<uint16_t> vram;   // VRAM at the end
};

uint32_t vram_checksum(const uint16_t* v) {
    uint32_t h = 2166136261u;
    for (int i = 0; i < 1024 * 512; ++i) h = (h ^ v[i]) * 16777619u;
    return h;
}

// Textures and CLUTs uploaded, then about 6,000 random primitives and state
// changes with reads in between (far more records than the worker's ring
// holds, so it wraps many times).
Seen run_program(bool worker) {
    gr_set_software_worker(worker ? 1 : 0);
    EXPECT_EQ(gr_software_worker_active(), worker ? 1 : 0);
    gpu_vram_dirty_set_tracking(1);
    Seen seen;
    Lcg r{12345};
    // A 4-bit and an 8-bit texture page's texels, and two CLUTs.
    gp0({0xA0000000, xy(512, 0), xy(128, 256)});
    for (int i = 0; i < 128 * 256 / 2; ++i) gpu_write_gp0(r.next() * 2654435761u);
    gp0({0xA0000000, xy(0, 480), xy(256, 2)});
    for (int i = 0; i < 256; ++i) gpu_write_gp0(r.next() & 0x7FFF7FFF);
    const auto vertex = [&] { return xy(r.in(-40, 700), r.in(-40, 520)); };
    const auto uv = [&](uint32_t high) { return high << 16 | static_cast<uint32_t>(r.in(0, 255) << 8 | r.in(0, 255)); };
    const uint32_t clut = (480u << 6) | 0, clut8 = (481u << 6) | 0;
    for (int step = 0; step < 6000; ++step) {
        const uint32_t colour = r.next() & 0xFFFFFF, semi = (r.next() & 1) << 25, raw = (r.next() & 1) << 24;
        // Texture page 8 (x 512) as 4-bit or 8-bit texels, with one of the four blend modes.
        const uint32_t depth = r.next() & 1, mode = r.next() & 3;
        const uint32_t page = 8 | mode << 5 | depth << 7;
        const uint32_t use_clut = depth ? clut8 : clut;
        switch (r.in(0, 13)) {
            case 0: gp0({0xE1000000 | page}); break;
            case 1: gp0({0xE6000000 | (r.next() & 3)}); break;
            case 2: gp0({0xE3000000 | static_cast<uint32_t>(r.in(0, 64)) | static_cast<uint32_t>(r.in(0, 64)) << 10,
                         0xE4000000 | static_cast<uint32_t>(r.in(300, 1023)) | static_cast<uint32_t>(r.in(200, 511)) << 10});
                break;
            case 3: gp0({0x02000000 | colour, xy(r.in(0, 60) * 16, r.in(0, 500)), xy(r.in(1, 8) * 16, r.in(1, 40))}); break;
            case 4: gp0({0x20000000 | semi | colour, vertex(), vertex(), vertex()}); break;
            case 5: gp0({0x30000000 | semi | colour, vertex(), r.next() & 0xFFFFFF, vertex(), r.next() & 0xFFFFFF, vertex()});
                break;
            case 6: gp0({0x24000000 | semi | raw | colour, vertex(), uv(use_clut), vertex(), uv(page), vertex(), uv(0)}); break;
            case 7:
                gp0({0x2C000000 | semi | raw | colour, vertex(), uv(use_clut), vertex(), uv(page), vertex(), uv(0), vertex(),
                     uv(0)});
                break;
            case 8:
                gp0({0x34000000 | semi | colour, vertex(), uv(use_clut), r.next() & 0xFFFFFF, vertex(), uv(page),
                     r.next() & 0xFFFFFF, vertex(), uv(0)});
                break;
            case 9: gp0({0x40000000 | semi | colour, vertex(), vertex()}); break;
            case 10: gp0({0x50000000 | semi | colour, vertex(), r.next() & 0xFFFFFF, vertex()}); break;
            case 11: gp0({0x64000000 | semi | raw | colour, vertex(), uv(use_clut), xy(r.in(1, 200), r.in(1, 200))}); break;
            case 12:
                gp0({0x80000000, xy(r.in(0, 900), r.in(0, 400)), xy(r.in(0, 900), r.in(0, 400)),
                     xy(r.in(1, 120), r.in(1, 100))});
                break;
            case 13: {
                // A read back of a few pixels through GPUREAD, right behind the draws.
                gp0({0xC0000000, xy(r.in(0, 1000), r.in(0, 500)), xy(8, 2)});
                for (int i = 0; i < 8; ++i) seen.words.push_back(gpu_read_gpuread());
                break;
            }
        }
        // A wide surface made the target now and then (the GPU core leaves it
        // at the next drawing-area change); its rows are read back later.
        if (step == 2000) gr_wide_configure(424, 52);
        if (step % 500 == 0 && step >= 2000 && step < 4000) gr_wide_set_target(0);
        if (step == 4000) {
            std::vector<uint32_t> rows(424 * 240);
            EXPECT_EQ(gr_render_wide_display(rows.data(), 424 * 4, 0, 0, 240), 424 * 240);
            seen.words.insert(seen.words.end(), rows.begin(), rows.end());
            gr_wide_disable_target();
            gr_wide_configure(0, 0);
        }
        if (step % 1000 == 999) {
            seen.words.push_back(vram_checksum(gpu_get_vram()));
            seen.words.push_back(static_cast<uint32_t>(gpu_vram_dirty_row_count()));
            gpu_vram_dirty_clear();
        }
    }
    // Stopping runs what is still queued; VRAM is then read directly.
    gr_set_software_worker(0);
    seen.vram.assign(vram, vram + 1024 * 512);
    return seen;
}

using SoftwareWorker = SoftwareGpu;

TEST_F(SoftwareWorker, DrawsTheSameVramAsTheCallingThread) {
    const Seen plain = run_program(false);
    gpu_init();
    const uint32_t before = sw_worker_detail::g_written.load();
    const Seen threaded = run_program(true);
    EXPECT_GT(sw_worker_detail::g_written.load() - before, 2u * 4096) << "the worker's ring ran around";
    ASSERT_EQ(plain.words.size(), threaded.words.size());
    for (size_t i = 0; i < plain.words.size(); ++i) EXPECT_EQ(plain.words[i], threaded.words[i]) << "read " << i;
    size_t differing = 0;
    for (size_t i = 0; i < plain.vram.size(); ++i) differing += plain.vram[i] != threaded.vram[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(vram_checksum(plain.vram.data()), vram_checksum(std::vector<uint16_t>(1024 * 512).data()))
        << "the program drew";
}

TEST_F(SoftwareWorker, ChoosingAnotherBackendStopsItAndTheSoftwareBackendStartsItAgain) {
    gr_set_software_worker(1);
    ASSERT_EQ(gr_software_worker_active(), 1);
    gp0({0x02000000 | 0x0000FF, xy(0, 0), xy(64, 64)});
    doubles::gl_table = nullptr;
    gr_set_backend(1);  // unavailable here: falls back to software, on the worker again
    EXPECT_EQ(gr_software_worker_active(), 1);
    EXPECT_EQ(vram_at(63, 63), 0x001F) << "the fill queued before the switch was drawn";
    gr_set_software_worker(0);
    EXPECT_EQ(gr_software_worker_active(), 0);
    EXPECT_FALSE(sw_worker_running());
    gr_set_backend(0);
    EXPECT_EQ(gr_software_worker_active(), 0) << "off stays off";
}

}  // namespace
