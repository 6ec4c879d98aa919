// STAND-IN for the diagnostic traces and rings not built yet: nothing is recorded.
#include "devices/sio/sio_runtime_services.h"
#include "devices/spu/spu_runtime_services.h"
#include "gpu/neighbour_services.h"
#include "host/services/host_services.h"
#include "runtime/services/memory_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void starvation_watchdog_heartbeat() {}
PSX_STANDIN void starvation_ring_reset() {}
PSX_STANDIN void parity_trace_config(uint32_t, uint32_t, uint32_t, uint32_t, const uint32_t*, int) {}
PSX_STANDIN void parity_trace_arm(int) {}
PSX_STANDIN void device_trace_arm(int) {}

// What the GPU, the SPU and the serial port note in the diagnostic rings.
PSX_STANDIN void gpu_timeline_note(int, int32_t, int32_t) {}
PSX_STANDIN void audio_trace_event(int, uint32_t, uint32_t) {}
PSX_STANDIN void audio_trace_pcm(int, const int16_t*, int) {}
extern "C" {
PSX_STANDIN void card_read_summary_record(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                          const std::uint8_t*) {}
PSX_STANDIN void card_data_writes_arm(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
}

// The audio trace's set-up and the latency report's labels.
PSX_STANDIN void audio_trace_init() {}
PSX_STANDIN void audio_trace_set_tap_rate(int, int) {}
PSX_STANDIN void audio_trace_note_frame(uint64_t) {}
PSX_STANDIN void latency_ring_set_backend(const char*) {}
PSX_STANDIN void latency_ring_set_present_mode(int) {}
PSX_STANDIN void latency_ring_frame_begin() {}
PSX_STANDIN void latency_ring_mark(int) {}
PSX_STANDIN void latency_ring_restamp_input() {}

// The audio trace keeps no statistics.
#include "host/services/frame_diag_neighbours.h"
PSX_STANDIN void audio_trace_get_stats(AudioTraceStats* stats) { *stats = AudioTraceStats{}; }
