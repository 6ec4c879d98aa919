// Leak-checker settings of the host tests that open windows (they matter only in
// sanitizer builds).
// Two system libraries keep one-time allocations to the end of the process:
// the D-Bus library (once SDL has used it) and the Mesa driver that the X
// server's GL loads, which is unloaded again before the process ends, so the
// checker could not even name it. The driver is kept loaded here, so that the
// checker can name it and the suppression below can match it.
#include <dlfcn.h>

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\n";
}

namespace {
__attribute__((constructor)) void keep_gl_driver_loaded() {
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_LOCAL);
}
}  // namespace
