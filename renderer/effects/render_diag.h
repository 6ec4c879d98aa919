// The renderer's diagnostic records and their readers: the coherence ring
// (renderer/vram/vram_track.h), the present ring, the batch counters and
// flush-site tables, the scale information, the upload and pack state and
// the primitive split.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderer/effects/scale_info.h"
#include "renderer/vram/vram_track.h"

// One record per present, written by the present recorder.
struct GlPresRecord {
    uint32_t frame, ms;
    uint8_t path, r, g, b;  // path: 0 VRAM, 1 native-wide, 2 CPU frame, 3 blank, 4 blended, 5 stereo pair
    uint16_t gl_error;
    uint16_t src_x, src_y, src_w, src_h, x, y, w, h;
    uint8_t vr, vg, vb, vram_sampled;
};
constexpr int GL_PRES_RING = 4096;
extern GlPresRecord s_pres_ring[GL_PRES_RING];
extern uint64_t s_pres_seq;


// Size of the debug server's aggregate performance record.
constexpr std::size_t GL_PERF_AGGREGATE_BYTES = 144;

// The largest scale in 1..32 whose 1024 S wide surface fits the maximum
// dimension and whose S^2 x 4 MiB fits the budget (0 = no limit), raised to
// min(D / 512, 32) when that is larger.
int gl_scale_info_max_scale(uint64_t budget_bytes, int max_dim);

uint64_t gl_renderer_coh_total();
int gl_renderer_coh_get(uint64_t index, GlCohRecord* out);
uint64_t gl_renderer_pres_total();
int gl_renderer_pres_get(uint64_t index, GlPresRecord* out);
uint64_t gl_renderer_batch_diag(uint64_t out[9]);
int gl_renderer_batch_sites(int table, int32_t* sites, uint64_t* counts, int max);
void gl_renderer_diag(int* gpu_dirty, int uploads[5], int pack[5]);
uint64_t gl_renderer_perf_prim_split(double* share);
int gl_renderer_perf_aggregate(int ignored, void* out);
