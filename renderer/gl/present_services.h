// What presentation uses of the host shell: the overlay images, the
// screenshot request and the presentation cadence, read through the host view.
#pragma once

#include "trace/host_view.h"
#include "trace/rings.h"  // latency_ring_mark
