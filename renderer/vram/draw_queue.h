// The deferred draw queue: batches whose native-wide redraw is put off are
// copied here with their draw state and replayed together into their wide
// surfaces by the next queue flush, which every operation that reads or
// changes the wide surfaces or VRAM calls first.
#pragma once

#include <cstdint>

#include "renderer/gl/gl_api.h"

struct HqRecord {
    uint8_t kind;        // 1 textured batch, anything else untextured
    uint8_t semi;        // bit 7: opaque; else the blend mode (textured: the batch class)
    uint8_t mask_set;
    uint8_t mask_check;
    uint8_t b3d;         // 3D flag of an untextured batch (its bloom marking)
    GLuint vram_tex, palette_tex, hd_tex;  // textured only; hd 0 = none
    int32_t x1, y1, x2, y2;                // drawing area at queuing time, inclusive
    uint64_t first;                         // first float in the pool
    uint32_t count;                         // vertices
    GLuint wide_fbo;                        // 0: not for a wide surface
    int32_t wide_xoff;
    float xscale, xcenter;
    int32_t sc_x, sc_y, sc_w, sc_h;         // wide scissor in native units
    uint8_t depth;                          // 0 none, 1 depth-tested, 2 depth-only pass
};

// Depth mode of the batch being queued (0 while not queueing).
extern uint8_t s_hq_depth_cur;

// Queues count vertices of stride floats; null when the queue cannot grow.
HqRecord* hiw_enqueue(uint8_t kind, const float* vertices, int count, int stride);
// Marks a queued record for the current native-wide target.
void hiw_wide_set(HqRecord* record, int backdrop_class);
// Replays the queue, then empties it.
void hiw_flush_queue();
// Replays the records marked for wide surfaces, restores the programs'
// default uniforms and empties the queue.
void hiw_flush_tail();
// Number of queued records.
int hiw_queue_count();
// Whether wide redraws are deferred (PSX_GL_WIDE_QUEUE, resolved once).
bool wide_queue_on();
