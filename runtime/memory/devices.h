// Register interfaces of the console devices the MMIO decode forwards to, and
// the stepping interface the cycle schedule drives them through: the core's own
// devices (DMA, interrupts, MDEC, root counters) and the device ports through
// which it reaches the others.
#pragma once

#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/timers.h"
#include "trace/device_port.h"
