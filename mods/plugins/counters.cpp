// The plug-in counters: up to 128 named totals, each stamped with the VBlank
// of its last update; amounts for names beyond them add to an overflow total.
// Names are the callers' pointers; equal texts count as one counter.
#include <cstring>

#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"

uint64_t g_mod_vblanks = 0;

namespace {

struct ModCounter {
    const char* name;
    uint64_t value;
    uint64_t stamp;
};
ModCounter g_mod_counters[128];
uint64_t g_mod_counter_count = 0;
uint64_t g_mod_counter_overflow = 0;

}  // namespace

extern "C" {

void psx_mod_counter_add(const char* name, uint32_t amount) {
    if (!name || !*name) return;
    for (uint64_t i = 0; i < g_mod_counter_count; ++i) {
        ModCounter& c = g_mod_counters[i];
        if (c.name == name || std::strcmp(c.name, name) == 0) {
            c.value += amount;
            c.stamp = g_mod_vblanks;
            return;
        }
    }
    if (g_mod_counter_count == 128) {
        g_mod_counter_overflow += amount;
        return;
    }
    g_mod_counters[g_mod_counter_count++] = {name, amount, g_mod_vblanks};
}

int psx_mod_counters_snapshot(const char** names, uint64_t* values, uint64_t* stamps, int capacity,
                              uint64_t* overflow) {
    const uint64_t n = capacity > 0 && (uint64_t)capacity < g_mod_counter_count ? (uint64_t)capacity
                       : capacity > 0                                          ? g_mod_counter_count
                                                                               : 0;
    for (uint64_t i = 0; i < n; ++i) {
        if (names) names[i] = g_mod_counters[i].name;
        if (values) values[i] = g_mod_counters[i].value;
        if (stamps) stamps[i] = g_mod_counters[i].stamp;
    }
    if (overflow) *overflow = g_mod_counter_overflow;
    return (int)g_mod_counter_count;
}

}  // extern "C"
