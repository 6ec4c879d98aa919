// Stand-ins for the services the MDEC calls: the guest cycle count (set by
// the tests) and the crash path (throws).
#include <stdexcept>

#include "runtime/services/gte_services.h"

u64 g_test_cycle_now = 0;

extern "C" {
u32 psx_gte_cmd_latency(u32) { return 0; }
void psx_gte_set(CPUState*, u32) {}
u64 psx_get_cycle_count(void) { return g_test_cycle_now; }
void trap_crash(const char* text) { throw std::runtime_error(text); }
}
