// The OpenGL present's feed of the debug server's present image ring.
#pragma once

#include <cstdint>

// Called with the finished drawable bound, before the swap: issues a
// thumbnail read-back of it (only while the server listens) and hands earlier
// finished reads to the ring.
void gl_present_ring_capture(int win_w, int win_h, int32_t frame);
// The context went away: its objects are forgotten, not deleted.
void gl_present_ring_forget();
// Read-backs issued and thumbnails handed to the ring.
void gl_present_ring_counts(uint64_t* reads, uint64_t* fed);
