#pragma once
// What the debug commands read of the host shell's records (the launch timing
// ring, the software presentation's present ring and the load-transition ring)
// and its video figures: through the debug host view, which the host fills.
#include "trace/debug_host_view.h"
// The renderer's dynamic-resolution figures and the texture-pack session.
#include "content/gpu_hd_textures.h"
#include "renderer/effects/renderer_stats.h"
