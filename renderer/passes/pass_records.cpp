// The render passes' records the diagnostics read: the last plan, the shown
// stereo pair and the stereo capture records.
#include <cstring>

#include "renderer/passes/renderer_records.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/pass_plan.h"

// Compares sizes only; the copy below goes field by field, so a new field must be added there as
// well.
static_assert(sizeof(StereoCaptureRecord) == sizeof(PassStereoCapture), "the capture records have one layout");

void gl_renderer_pass_plan_diag(RenderPassPlanDiag* out) {
    if (out) pass_plan_diag_copy(out);
}

void gl_renderer_stereo_diag(StereoPublished* out) {
    if (!out) return;
    PassStereoShown s{};
    gl_pass_stereo_shown(&s);
    *out = StereoPublished{s.valid, s.request, s.cycle, s.width, s.height, s.staged_mask, s.mode, s.presents};
}

int gl_renderer_stereo_capture_records(StereoCaptureRecord* out, int max) {
    // Without room for records the call passes on what the GL side returns for a null buffer.
    if (!out || max <= 0) return gl_pass_stereo_captures(nullptr, 0);
    PassStereoCapture tmp[100];
    // The stack buffer bounds the request: a max of 250 yields at most 100 records.
    const int n = gl_pass_stereo_captures(tmp, max < 100 ? max : 100);
    for (int i = 0; i < n; ++i) {
        out[i].pair_id = tmp[i].request;
        out[i].guest_cycle = tmp[i].cycle;
        out[i].width = tmp[i].width;
        out[i].height = tmp[i].height;
        // Sized by the destination, so both view arrays must keep the same shape.
        std::memcpy(out[i].view_offset, tmp[i].views, sizeof out[i].view_offset);
    }
    return n;
}
