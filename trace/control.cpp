// The control table's storage and the fatal halt's fallback (see control.h).
#include "trace/control.h"

#include <cstdio>
#include <cstdlib>

TraceControl g_trace_control = {};

void trace_fatal_halt(const char* reason) {
    if (g_trace_control.fatal_halt) g_trace_control.fatal_halt(reason);
    std::fflush(stdout);
    std::fprintf(stderr, "FATAL: %s\n", reason ? reason : "(fatal)");
    std::fflush(stderr);
    std::exit(1);
}
