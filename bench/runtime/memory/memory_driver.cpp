// Fixed-count driver for instruction counting under callgrind:
//   memory_driver cross|cap|nocross <count>
// cross: every commit reaches the device deadline and steps the devices (the
// timer 0 target interrupt is armed, so one device is due at each deadline);
// nocross: commits that stay below the deadline. Run it with count 0 and count
// N; the difference of the Ir totals divided by N is the cost of one commit.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s cross|cap|nocross <count>\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const unsigned long n = std::strtoul(argv[2], &end, 10);
    if (!end || *end || n > 0xFFFFFFFFul) {
        std::fprintf(stderr, "%s: bad count %s\n", argv[0], argv[2]);
        return 2;
    }
    psx_cycles_reset_for_boot();
    if (std::strcmp(argv[1], "cap") == 0) {
        for (unsigned long i = 0; i < n; ++i) psx_advance_cycles(0x4000);
        std::printf("%s %lu cycles=%llu\n", argv[1], n, (unsigned long long)psx_cycle_count);
        return 0;
    }
    // Timer 0 counts the system clock with an interrupt at target 0x3000: the
    // deadline falls on its events as well as on the 0x4000 cap. cap: commits of
// 0x4000 cycles with no counter interrupt armed (what core_memory_bench times).
    psx_write_word(0x1F801108u, 0x3000u);
    psx_write_word(0x1F801104u, 0x0058u);
    psx_advance_cycles(1);
    if (std::strcmp(argv[1], "cross") == 0) {
        for (unsigned long i = 0; i < n; ++i) psx_advance_cycles((u32)(psx_next_service_cycle - psx_cycle_count));
    } else if (std::strcmp(argv[1], "nocross") == 0) {
        for (unsigned long i = 0; i < n; ++i) {
            psx_cycle_count = 1;
            psx_advance_cycles(3);
        }
    } else {
        std::fprintf(stderr, "%s: unknown mode %s\n", argv[0], argv[1]);
        return 2;
    }
    std::printf("%s %lu cycles=%llu\n", argv[1], n, (unsigned long long)psx_cycle_count);
    return 0;
}
