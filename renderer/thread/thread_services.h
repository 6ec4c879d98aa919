// What the render thread uses of the host shell: the overlay images and the
// rewind slide a present record carries (through the host view), the upload diagnostics record, and
// the dynamic-resolution records of its statistics.
#pragma once

#include "host/present/dynres.h"
#include "host/services/frame_diag_neighbours.h"
#include "trace/host_view.h"
