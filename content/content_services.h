// What the content library calls in its neighbours: the OpenGL renderer's
// replacement-texture services (the texture-pack session keeps the renderer's
// cache of uploaded replacement images and its mode in step with the packs).
// The renderer sits on the floor above, so they are reached through its port.
#pragma once

#include <cstdint>

// The renderer's side of the texture-pack session comes through the renderer
// port of trace/, which the renderer fills as it starts: without it no render
// thread is waited for, no mode is set and no uploaded image is held.
#include "trace/renderer_port.h"

// The host frame counter (frames since start-up); stamps captured strings.
#include "trace/frame_counter.h"
