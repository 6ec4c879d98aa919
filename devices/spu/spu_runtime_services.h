// Services of the guest machine core, the host shell and the diagnostics that the
// SPU and the CD-audio decoder call. They are defined by those subsystems, not here.
#pragma once

#include <cstdint>

// Current guest CPU cycle, psx_get_cycle_count (33,868,800 per second),
// batched cycles included.
#include "runtime/cpu/cycles.h"

// psx_irq_raise(line, detail): sets interrupt line `line` in the interrupt
// controller; `detail` goes to the device trace.
#include "runtime/irq/interrupts.h"

// Audio event ring, audio_trace_event (type 1 register write, 7 CD push, 9
// silent XA run), and audio tap statistics, audio_trace_pcm (`count`
// interleaved stereo frames for tap 0..3).
#include "trace/rings.h"

// Host frame counter, incremented once per VBlank.
#include "trace/frame_counter.h"  // s_frame_count

// CD-audio view of the mounted disc image.
#include "devices/disc/iso_interface.h"
