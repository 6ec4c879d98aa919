// What frame blending and dynamic resolution ask of the render passes (their
// in-between slots, in-between presents and backups) and of the VR session.
// The render-pass engine (renderer/passes/) and the VR hooks provide these.
#pragma once

#include <cstdint>

#include "renderer/passes/vr_hooks.h"  // psx_openxr_session_active: an OpenXR session is active

// Empties the three in-between slots and clears a pending promotion.
void render_pass_inbetween_reset();
// A new guest flip: drops stale pending slots and marks the slot that matches
// this flip for promotion (none: the current slot is dropped as unmatched).
void render_pass_inbetween_match_flip();
// One image of a promoted slot, read back for an armed dump.
struct RenderPassDumpImage {
    const uint8_t* rgb;  // RGB rows, top row first
    int w, h;
    unsigned phase;
};
// Promotes the marked slot at the start of a source interval (interval start
// and length in counter ticks). Returns 0 when no slot was marked. When an
// image dump is armed, fills dir (the armed folder), generation and up to
// max images and sets *count; the caller writes them and reports back.
int render_pass_inbetween_promote(uint64_t start, double length, char* dir, int dir_size,
                                  unsigned long long* generation, RenderPassDumpImage* images, int max, int* count);
// Counts one written dump generation and uses up one armed dump.
void render_pass_dump_done();
// Presents the render passes' in-between frame for a present deadline; 1 when
// one was presented.
int render_pass_inbetween_present(uint64_t deadline);
// Forgets the render passes' checkpoint backups and generation slots (their
// images were made at another internal scale).
void render_pass_invalidate_backups();
