// Test doubles for the console devices and the GPU core as the guest core
// sees them: reads give 0, writes are recorded (newest last, 64 kept), no event
// is ever scheduled. They fill the core's device ports (trace/device_port.h)
// before main. All are weak, so a test that defines its own recording double
// under a device's name takes its place in the port.
#pragma once

#include "runtime/cpu/cpu_state.h"

struct PsxStandinWrite {
    const char* device;
    u32 addr;
    u32 value;
};
u32 psx_standin_write_count();
const PsxStandinWrite* psx_standin_write_at(u32 i);  // i counted from the oldest kept
