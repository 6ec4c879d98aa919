// Fixed-count driver for instruction counting under callgrind:
//   interp_driver checksum|mixed <count> [words|map]
// ("words": the fast path word by word instead of by decoded blocks; "map":
// loads and stores through the memory map's accessors.)
// Runs the guest program count times after one warm-up run. Run it with count
// 0 and count N; the difference of the Ir totals divided by the guest
// instructions printed for the N runs is the host cost of one interpreted
// instruction.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interp_guest.h"
#include "runtime/interp/interp_run.h"

int main(int argc, char** argv) {
    const bool map = argc == 4 && std::strcmp(argv[3], "map") == 0;
    if (argc != 3 && !(argc == 4 && (map || std::strcmp(argv[3], "words") == 0))) {
        std::fprintf(stderr, "usage: %s checksum|mixed <count> [words|map]\n", argv[0]);
        return 2;
    }
    if (argc == 4 && !map) g_interp_decoded_blocks = 0;
    char* end = nullptr;
    const unsigned long n = std::strtoul(argv[2], &end, 10);
    if (!end || *end || n > 100000ul) {
        std::fprintf(stderr, "%s: bad count %s\n", argv[0], argv[2]);
        return 2;
    }
    const char* path = std::strcmp(argv[1], "checksum") == 0 ? GUEST_PROGRAM_INTERP_BENCH_CHECKSUM_EXE
                       : std::strcmp(argv[1], "mixed") == 0  ? GUEST_PROGRAM_INTERP_BENCH_MIXED_EXE
                                                             : nullptr;
    if (!path) {
        std::fprintf(stderr, "%s: unknown program %s\n", argv[0], argv[1]);
        return 2;
    }
    const u32 entry = interp_guest::load(path);
    if (entry == 0) {
        std::fprintf(stderr, "%s: guest program %s missing\n", argv[0], path);
        return 1;
    }
    u32 result = 0;
    interp_guest::run_once(entry, &result, nullptr, map);  // warm-up: decoded code, cache tags
    unsigned long long insns = 0, cycles = 0;
    for (unsigned long i = 0; i < n; ++i) {
        u64 c = 0;
        insns += interp_guest::run_once(entry, &result, &c, map);
        cycles += c;
    }
    std::printf("%s %lu guest_insns=%llu guest_cycles=%llu result=%08X\n", argv[1], n, insns, cycles, result);
    return 0;
}
