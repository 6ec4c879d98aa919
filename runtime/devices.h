// Register interfaces of the console devices the MMIO decode forwards to, and
// the stepping interface the cycle schedule drives them through. Each device
// declares its own entry points; this header gathers them for the core.
#pragma once

#include "runtime/device_services.h"
#include "runtime/dma.h"
#include "runtime/interrupts.h"
#include "runtime/mdec.h"
#include "runtime/timers.h"
