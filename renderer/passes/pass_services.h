// What the render passes ask of the host shell: the netplay, rewind,
// self-check and fast-forward queries and the frame-blending setters of the
// plug-in interface, read through the host view; and the frame counter.
#pragma once

#include "trace/frame_counter.h"
#include "trace/host_view.h"
