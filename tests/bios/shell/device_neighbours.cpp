// What the real CD-ROM controller and SPU call in subsystems not linked into
// this test (diagnostics): nothing traced. Netplay and the savestate's disc
// scope are the host's, and its view stays empty here.
#include <cstdint>

#include "devices/cdrom/cdrom_runtime_services.h"
#include "devices/spu/spu_runtime_services.h"

void audio_trace_event(int, uint32_t, uint32_t) {}
void audio_trace_pcm(int, const int16_t*, int) {}
