// The public face of frame generation: switching, the method, the display
// and guest rates, holds after dynamic-resolution events, the projection
// source of each triangle, the counters and the JSON report.
#pragma once

#include <cstdint>

#include "gpu/neighbour_services.h"

void gl_renderer_set_frame_generation(int on);
bool gl_renderer_frame_generation();
void gl_renderer_set_frame_generation_method(int method);
int gl_renderer_frame_generation_method();
// The GPU core's sources of the next triangle's corners: per corner the
// value's low word is the view-space X, its high word Y, the sequence Z
// (signed), and words5 the projection-plane distance H.
void gl_renderer_fg_source(const uint32_t ids[3], const GlFgValue values[3], const uint32_t words5[3],
                           const int32_t xs[3], const int32_t ys[3]);
void gl_renderer_frame_gen_configure(double refresh_hz, double guest_hz);
void gl_renderer_frame_gen_hold(int kind, double seconds);
double gl_renderer_frame_gen_real_share();
void gl_renderer_frame_gen_counts(uint64_t* generated, uint64_t* real);
void gl_renderer_frame_gen_costs(uint64_t* generated, uint64_t* measured, uint64_t* cost_ns);
int gl_renderer_frame_gen_json(char* buf, int size);
// Frame boundary side: notes one guest frame for the pacing watch.
void fg_note_guest_frame();
