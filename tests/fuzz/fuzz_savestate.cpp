// The savestate reader: the input is offered as a whole state (header test,
// framing, inflation, every section's checks, then the commit) to a machine
// built in this process. A state that is taken becomes the machine the next
// input is loaded over; a state that is refused must change nothing.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../host/savestate/device_set.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "fuzz_common.h"
#include "gpu/gpu_state.h"
#include "host/savestate/savestate.h"
#include "runtime/cpu/cycles.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

using namespace zendrel_fuzz;

namespace {

constexpr uint32_t kBios = 0x12345678u, kEntry = 0x80010000u;
CPUState s_cpu{};

void build_machine() {
    static bool built = false;
    if (built) return;
    built = true;
    const std::vector<uint8_t> zeros(0x80000, 0);
    memory_init(put_file("rom.bin", zeros.data(), zeros.size()).c_str());
    savestate_devices_init(s_cpu);
}

std::vector<uint8_t> take(int raw) {
    uint8_t* d = nullptr;
    size_t n = 0;
    if (raw) boot_state_save_buffer_raw(&s_cpu, kBios, kEntry, &d, &n);
    else boot_state_save_buffer(&s_cpu, kBios, kEntry, &d, &n);
    std::vector<uint8_t> b(d, d + n);
    std::free(d);
    return b;
}

// A compressed state and its raw twin: mutations of the raw one reach the
// sections' own checks instead of stopping at zlib.
std::vector<std::vector<uint8_t>> seeds() {
    build_machine();
    return {take(0), take(1)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        write_seeds_if_asked(seeds);
        build_machine();
        return true;
    }();
    (void)once;
    char reason[256];
    boot_state_check_buffer(data, size, kBios, kEntry, reason, sizeof reason);
    boot_state_load_buffer(data, size, kBios, kEntry, &s_cpu);
    return 0;
}
