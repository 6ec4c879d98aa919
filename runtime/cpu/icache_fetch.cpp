// The fetch reports of translated code and of generated modules (kept in their
// own unit so that a test can observe fetches in place of the model).
#include "runtime/cpu/icache.h"
#include "runtime/cpu/icache_miss.h"

extern "C" {
void psx_icache_fetch(CPUState* ctx, u32 address) { psx_icache::fetch(ctx, address); }
void psx_icache_fetch_fn(CPUState* ctx, u32 address) { psx_icache::fetch(ctx, address); }
}
