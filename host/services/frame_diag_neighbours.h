// What the frame diagnostics read of the overlay runtime, the OpenGL
// renderer and the audio trace; their owners define them.
#pragma once

#include <cstdint>

#include "debug/commands/audio_services.h"
#include "renderer/effects/renderer_stats.h"

// Overlay runtime: the loader's counters, hot native entry, shadow summary and
// load timing, and the capture's status and count.
#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"

// OpenGL renderer: the upload counters (GlRuntimeDiag, gl_renderer_runtime_diag).
// Audio trace statistics (AudioTraceStats, audio_trace_get_stats).
