// What the render thread uses of the host shell: the overlay images and the
// rewind slide a present record carries (through the host view); and its own
// statistics records (the upload diagnostics, the render thread's costs).
#pragma once

#include "renderer/effects/dynres_control.h"
#include "renderer/effects/renderer_stats.h"
#include "renderer/thread/rt_ring.h"
#include "trace/host_view.h"
