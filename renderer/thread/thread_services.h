// What the render thread uses of the host shell: the overlay images and the
// rewind slide a present record carries, the upload diagnostics record, and
// the dynamic-resolution records of its statistics.
#pragma once

#include "host/input/host_keys.h"
#include "host/menus/frontend_settings.h"
#include "host/present/dynres.h"
#include "host/services/frame_diag_neighbours.h"
