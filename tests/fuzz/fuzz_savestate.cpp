// The savestate reader: the input is offered as a whole state (header test,
// framing, inflation, every section's checks, then the commit) to a machine
// built in this process, as the slot loader offers it (named refusals and the
// rescue snapshot). A state that is taken becomes the machine the next
// input is loaded over; a state that is refused must change nothing.
#include <cstdint>
#include <cstdio>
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
    s_cpu.pc = kEntry;  // a program counter the slot loader resumes at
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

bool usable(uint32_t pc) { return pc != 0 && (pc & 3u) == 0; }

// As the slot loader loads: the program counter tested with the other
// checks, and the machine as it was kept as a rescue snapshot. An accepted
// input of odd length is put back from that snapshot, as a load whose resume
// fails is. Returns the load's result with the check that refused it.
int load_as_a_slot(const uint8_t* data, size_t size, BootStateRefusal& refused) {
    BootStateResume resume{usable, BootStateRefusal::none, 0};
    uint8_t* rescue = nullptr;
    size_t rescue_size = 0;
    const int ok = boot_state_load_buffer_rescued(data, size, kBios, kEntry, &s_cpu, &rescue, &rescue_size, &resume);
    if (ok && (size & 1)) boot_state_restore_rescue(rescue, rescue_size, kBios, kEntry, &s_cpu);
    std::free(rescue);
    refused = resume.refused;
    return ok;
}

[[noreturn]] void check_failed(const char* what) {
    std::fprintf(stderr, "fuzz_savestate: seed check failed: %s\n", what);
    std::_Exit(3);
}

// A compressed state and its raw twin: mutations of the raw one reach the
// sections' own checks instead of stopping at zlib. A state of other
// translated code (another codegen hash) and one whose program counter cannot be resumed
// reach the named refusals; the raw state made one byte longer (the reader
// ignores bytes after the last section) is put back from its rescue snapshot.
std::vector<std::vector<uint8_t>> seeds() {
    build_machine();
    std::vector<std::vector<uint8_t>> out = {take(0), take(1)};
    std::vector<uint8_t> other_build = out[0];
    other_build[16] ^= 0x01;
    const uint32_t pc = s_cpu.pc;
    s_cpu.pc = 0;
    std::vector<uint8_t> no_resume = take(1);
    s_cpu.pc = pc;
    std::vector<uint8_t> rescued = out[1];
    if (rescued.size() % 2 == 0) rescued.push_back(0);
    BootStateRefusal refused;
    if (load_as_a_slot(other_build.data(), other_build.size(), refused) || refused != BootStateRefusal::other_code)
        check_failed("the state of other translated code is not refused as one");
    if (load_as_a_slot(no_resume.data(), no_resume.size(), refused) || refused != BootStateRefusal::resume_pc)
        check_failed("the state holding program counter 0 is not refused for it");
    s_cpu.gpr[9] = 0x5EED5EEDu;  // not in the state: back after the rescue
    if (!load_as_a_slot(rescued.data(), rescued.size(), refused) || s_cpu.gpr[9] != 0x5EED5EEDu)
        check_failed("the odd-length state is not put back from its rescue snapshot");
    out.push_back(other_build);
    out.push_back(no_resume);
    out.push_back(rescued);
    return out;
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
    BootStateRefusal refused;
    load_as_a_slot(data, size, refused);
    return 0;
}
