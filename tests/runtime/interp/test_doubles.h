// Doubles of the interrupt check and the widescreen
// state for the interpreter tests (they replace the runtime's weak stand-ins).
#pragma once

#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace interp_test {

struct Doubles {
    u32 deliver_to = 0;            // a check with a deliverable interrupt continues here (0 = never)
    std::vector<u32> check_resume;  // g_dirty_safe_resume_pc at each check
    std::vector<u32> check_site;    // g_cosim_dirty_pump_site at each check
    void (*on_check)(CPUState*) = nullptr;  // called at every check, before the delivery
    // Widescreen.
    bool backdrop_preload = false;
    int screen_cull = 0;
    int screen_cull_calls = 0;
};
extern Doubles g_doubles;

// Makes the VBlank the machine's next event, `cycles` ahead; with a value that
// does not fit in a frame no event is scheduled at all.
void set_next_event(u32 cycles);

}  // namespace interp_test
