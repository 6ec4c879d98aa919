// Fixed-count driver for instruction counting under callgrind:
//   dispatch_driver call|unknown|stub <count>
// Run it with count 0 and count N; the difference of the Ir totals divided by
// N is the host instruction count of one operation.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_guest.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s call|unknown|stub <count>\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    unsigned long n = std::strtoul(argv[2], &end, 10);
    if (!end || *end || n > 0xFFFFFFFFul) {
        std::fprintf(stderr, "%s: bad count %s\n", argv[0], argv[2]);
        return 2;
    }
    CPUState ctx;
    bench_guest::init(ctx);
    if (std::strcmp(argv[1], "call") == 0) {
        if (n) bench_guest::call_round_trips(ctx, (u32)n);
    } else if (std::strcmp(argv[1], "unknown") == 0) {
        for (unsigned long i = 0; i < n; ++i) bench_guest::dispatch_unknown(ctx);
    } else if (std::strcmp(argv[1], "stub") == 0) {
        for (unsigned long i = 0; i < n; ++i) bench_guest::dispatch_via_stub(ctx);
    } else {
        std::fprintf(stderr, "%s: unknown mode %s\n", argv[0], argv[1]);
        return 2;
    }
    std::printf("%s %lu v0=%u pc=%u\n", argv[1], n, ctx.gpr[2], ctx.pc);
    return 0;
}
