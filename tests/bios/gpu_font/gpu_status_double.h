#pragma once

#include <cstdint>
#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace bios_test {

struct GpuDouble {
    u64 cmd_not_ready = 0;  // GPUSTAT reads with bit 26 clear still to come
    u64 dma_not_ready = 0;  // the same for bit 28
    u32 direction = 0;
    std::vector<u32> gp0, gp1;
};
extern GpuDouble g_gpu;

}  // namespace bios_test
