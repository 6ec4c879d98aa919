#pragma once
// The host shell's records that the debug commands read: the launch timing ring, the
// software presentation's present ring and the load-transition ring.
#include "host/frame/load_acceleration.h"
#include "host/present/sw_present.h"
#include "host/startup/launch_timing.h"
// The video pipeline's figures, dynamic resolution and the texture-pack session.
#include "content/gpu_hd_textures.h"
#include "host/present/dynres.h"
#include "host/present/internal_resolution.h"
