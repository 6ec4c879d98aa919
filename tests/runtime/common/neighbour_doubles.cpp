// What the real CD-ROM controller, SPU and serial port call in subsystems not
// linked into the guest-machine tests (host netplay and savestates, audio and
// card tracing): no netplay, no savestate scope, nothing traced.
#include <cstdint>

extern "C" {
int psx_netplay_cd_bisect_active(void) { return 0; }
int psx_netplay_is_resimulating(void) { return 0; }
unsigned psx_netplay_sim_tick(void) { return 0; }
void savestate_set_disc_scope(int) {}
void card_read_summary_record(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, const uint8_t*) {}
void card_data_writes_arm(uint32_t, uint32_t, uint32_t, uint32_t) {}
}
void audio_trace_event(int, uint32_t, uint32_t) {}
void audio_trace_pcm(int, const int16_t*, int) {}
