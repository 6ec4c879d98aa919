// What the real CD-ROM controller, SPU and serial port call in subsystems not
// linked into the guest-machine tests (audio and card tracing): nothing traced.
// Netplay and the savestate's disc scope are the host's, reached through its
// view, which stays empty here.
#include <cstdint>

extern "C" {
void card_read_summary_record(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, const uint8_t*) {}
void card_data_writes_arm(uint32_t, uint32_t, uint32_t, uint32_t) {}
}
void audio_trace_event(int, uint32_t, uint32_t) {}
void audio_trace_pcm(int, const int16_t*, int) {}
