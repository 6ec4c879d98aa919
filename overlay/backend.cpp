// The compiler backend of the background compiler: the configured preference,
// the PSX_OVERLAY_BACKEND override and whether a gcc toolchain exists give
// gcc (1) or tcc (3), which are also the cache tiers of the modules.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "overlay/overlay_internal.h"

namespace {
// Holds 0 until overlay_backend_resolve has run, then 1 or 3.
int s_backend_active = 0;
char s_backend_msg[256];

// A null first string compares unequal, so a null preference or an unset environment variable
// simply matches no name.
bool eq(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }
}  // namespace

// Codes 2 and 4 name preferences only. overlay_backend_resolve never returns them, as it settles
// each preference to 1 or 3.
const char* overlay_backend_name(int code) {
    switch (code) {
        case 1: return "gcc";
        case 2: return "auto";
        case 3: return "tcc";
        case 4: return "auto-no-gcc";
        default: return "auto";
    }
}

int overlay_backend_active() { return s_backend_active; }

// A recognised environment value beats the preference, and an unknown one is ignored. An explicit
// gcc gives 1 even if gcc_available is 0, since only auto consults that flag. With preference
// "gcc" and PSX_OVERLAY_BACKEND=tcc the result is 3. With neither set and no toolchain, auto also
// gives 3.
int overlay_backend_resolve(const char* preference, int gcc_available) {
    int requested = 0;
    if (eq(preference, "gcc")) requested = 1;
    else if (eq(preference, "tcc")) requested = 3;
    else if (eq(preference, "auto-no-gcc")) requested = 4;
    const char* want = "auto";
    int effective = gcc_available ? 1 : 3;
    const char* env = std::getenv("PSX_OVERLAY_BACKEND");
    bool overridden = true;
    if (eq(env, "gcc")) want = "gcc", effective = 1;
    else if (eq(env, "tcc")) want = "tcc", effective = 3;
    else if (eq(env, "auto-no-gcc")) want = "auto-no-gcc", effective = 3;
    else if (eq(env, "auto")) want = "auto", effective = gcc_available ? 1 : 3;
    else overridden = false;
    if (!overridden) {
        if (requested == 4) want = "auto-no-gcc", effective = 3;
        else if (requested == 1) want = "gcc", effective = 1;
        else if (requested == 3) want = "tcc", effective = 3;
        else want = "auto", effective = gcc_available ? 1 : 3;
    }
    s_backend_active = effective;
    std::snprintf(s_backend_msg, sizeof s_backend_msg, "backend resolved: want=%s effective=%s (gcc_toolchain=%d)", want,
                  effective == 1 ? "gcc" : "tcc", gcc_available ? 1 : 0);
    return effective;
}
