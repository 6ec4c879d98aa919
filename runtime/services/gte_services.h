// Services of the rest of the guest machine that the GTE and the MDEC call:
// the GTE interlock and command latency, guest time and the crash path.
#pragma once

#include "runtime/cpu/cycles.h"
#include "runtime/cpu/traps.h"
