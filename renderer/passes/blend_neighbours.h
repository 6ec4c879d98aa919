// What the render passes read of frame blending (its settings, capture
// state, interpolation schedule, time accumulators and blended present) and
// of dynamic resolution (its switch and ledger).
#pragma once

#include "renderer/effects/blend_passes.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/vram/dynres_apply.h"
