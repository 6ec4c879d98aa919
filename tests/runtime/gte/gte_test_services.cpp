// Stand-ins for the cycle accounting and the crash path: they record what
// they were called with; the crash path throws so a test can catch it.
#include "gte_test_services.h"

#include "runtime/services/gte_services.h"

namespace gte_test {
int g_gte_set_calls = 0;
u32 g_gte_set_last_latency = 0;
u32 g_latency_asked_for = 0;
u64 g_cycle_now = 0;

void reset_services() {
    g_gte_set_calls = 0;
    g_gte_set_last_latency = 0;
    g_latency_asked_for = 0;
    g_cycle_now = 0;
}
}  // namespace gte_test

extern "C" {

u32 psx_gte_cmd_latency(u32 command) {
    gte_test::g_latency_asked_for = command;
    return 0x100u + (command & 0x3Fu);
}

void psx_gte_set(CPUState*, u32 latency) {
    ++gte_test::g_gte_set_calls;
    gte_test::g_gte_set_last_latency = latency;
}

u64 psx_get_cycle_count(void) { return gte_test::g_cycle_now; }

void trap_crash(const char* text) { throw gte_test::CrashReport{text}; }

}  // extern "C"
