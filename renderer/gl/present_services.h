// What presentation uses of the host shell: the overlay images, the
// screenshot request and the presentation cadence.
#pragma once

#include "host/input/host_keys.h"
#include "host/menus/frontend_settings.h"
#include "host/present/window_cadence.h"

void latency_ring_mark(int mark);
