// What the real CD-ROM controller and SPU call in subsystems not linked into
// this test (host shell netplay and savestates, diagnostics): no netplay, no
// savestate scope, nothing traced.
#include <cstdint>

#include "devices/cdrom/cdrom_runtime_services.h"
#include "devices/spu/spu_runtime_services.h"

extern "C" {
int psx_netplay_cd_bisect_active(void) { return 0; }
int psx_netplay_is_resimulating(void) { return 0; }
unsigned psx_netplay_sim_tick(void) { return 0; }
void savestate_set_disc_scope(int) {}
}
void audio_trace_event(int, uint32_t, uint32_t) {}
void audio_trace_pcm(int, const int16_t*, int) {}
