// Register interfaces of the console devices the MMIO decode forwards to, and
// the stepping interface the cycle schedule drives them through. Each device
// declares its own entry points; this header gathers them for the core.
#pragma once

#include "runtime/services/device_services.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/timers.h"
