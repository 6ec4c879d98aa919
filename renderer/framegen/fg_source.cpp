// Whether frame generation is on, and the projection sources the GPU core
// hands over before each precise triangle (queued for the render thread).
#include <cstring>

#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/thread/rt_record.h"

bool gl_renderer_frame_generation() { return s_fg_on.load() != 0; }

void gl_renderer_fg_source(const uint32_t ids[3], const GlFgValue values[3], const uint32_t words5[3],
                           const int32_t xs[3], const int32_t ys[3]) {
    if (!s_fg_on.load() || !rth_record_mode()) return;
    uint32_t w[21];
    for (int k = 0; k < 3; ++k) w[k] = ids[k];
    w[3] = (uint32_t)xs[0];
    w[4] = (uint32_t)ys[0];
    w[5] = (uint32_t)xs[1];
    w[6] = (uint32_t)ys[1];
    w[7] = (uint32_t)xs[2];
    w[8] = (uint32_t)ys[2];
    for (int k = 0; k < 3; ++k) {
        w[9 + 3 * k] = (uint32_t)(values[k].value & 0xFFFFFFFFu);
        w[10 + 3 * k] = (uint32_t)(values[k].value >> 32);
        w[11 + 3 * k] = values[k].sequence;
    }
    for (int k = 0; k < 3; ++k) w[18 + k] = words5[k];
    rth_record_words(RTH_FG_SOURCE, 0, w, 21);
}
