#pragma once
// The present image ring: 120-row RGB565 thumbnails of the last 600 images handed to
// the screen, tagged with the caller's frame number and a running sequence number.
// The pool (about 99 MiB) is allocated zeroed on first use and never freed.

#include <cstdint>

#include "trace/control.h"  // kPresentThumbHeight

constexpr uint32_t kPresentRingSlots = 600;
constexpr int kPresentThumbMaxWidth = 720;

extern "C" {
int present_image_ring_thumb_w(int width, int height);
int present_image_ring_accepting(void);
// 120 rows of `width` pixels, 4 bytes each (red, green, blue, ignored); `stride` is
// the signed row distance in bytes; bottom_up stores the rows bottom to top.
void present_image_ring_push(int32_t frame, const uint8_t* pixels, int width, int stride, int bottom_up);
// Any size of 0x??RRGGBB pixels, box-filtered down; `stride` is in pixels.
void present_image_ring_push_argb(int32_t frame, const uint32_t* pixels, int width, int height, int stride);
// The presentation side's feed: pushes the image (as present_image_ring_push_argb)
// only while the debug server listens and the ring accepts, so a run without the
// server never allocates the pool.
void present_image_ring_feed_argb(int32_t frame, const uint32_t* pixels, int width, int height, int stride);
void present_image_ring_set_frozen(int flag);
int present_image_ring_frozen(void);
uint32_t present_image_ring_span(uint32_t* oldest, uint32_t* newest, uint32_t* count);
uint32_t present_image_ring_sequence_span(uint32_t* oldest, uint32_t* newest);
// A newly allocated width x 120 x 3 RGB buffer (the caller frees it with free()).
int present_image_ring_get_rgb(int32_t frame, uint8_t** rgb, int* width, int* height);
int present_image_ring_get_sequence_rgb(uint32_t sequence, uint8_t** rgb, int* width, int* height, int32_t* frame);
}
