// The savestate reader followed by the machine: an accepted state is run for a
// few hundred thousand guest cycles (CPU cycle steps on the restored load-delay
// state, devices, VBlank), so that a state which passes every check but breaks
// the running machine (an index past the CPU context, guest time that never
// reaches a VBlank) is found. The machine has mod arenas and a guest cycle
// scale, so its states carry every section; the seeds are uncompressed.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../host/savestate/device_set.h"
#include "devices/sio/sio_state.h"
#include "fuzz_common.h"
#include "host/savestate/savestate.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mod_arenas.h"

using namespace zendrel_fuzz;

namespace {

constexpr uint32_t kBios = 0x12345678u, kEntry = 0x80010000u;
constexpr uint32_t kRunCycles = 300000;   // about half a frame
constexpr uint32_t kFrameBound = 2 * 600000;
CPUState s_cpu{};

void build_machine() {
    static bool built = false;
    if (built) return;
    built = true;
    const std::vector<uint8_t> zeros(0x80000, 0);
    memory_init(put_file("rom.bin", zeros.data(), zeros.size()).c_str());
    savestate_devices_init(s_cpu);
    psx_mod_memory_alloc(256, 16);
    psx_guest_cycle_scale_set(2);
}

// Guest time as the CPU spends it: cycle steps on the scoreboard and charges.
void run(uint32_t cycles) {
    for (uint32_t done = 0; done < cycles; done += 40) {
        psx_cyc_step(&s_cpu, done * 2654435761u);
        psx_advance_cycles(40);
    }
}

std::vector<uint8_t> take() {
    uint8_t* d = nullptr;
    size_t n = 0;
    boot_state_save_buffer_raw(&s_cpu, kBios, kEntry, &d, &n);
    std::vector<uint8_t> b(d, d + n);
    std::free(d);
    return b;
}

std::vector<std::vector<uint8_t>> seeds() {
    build_machine();
    std::vector<std::vector<uint8_t>> out;
    out.push_back(take());
    run(700000);  // a frame later: VBlank seen, devices moved on
    out.push_back(take());
    // A card exchange parked on the second slot and never resumed.
    mc_slots[1].state = 1;
    out.push_back(take());
    mc_slots[1].state = 0;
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
    if (!boot_state_load_buffer(data, size, kBios, kEntry, &s_cpu)) return 0;
    // As the slot loader resumes a loaded state.
    psx_cycles_resync_after_restore(&s_cpu);
    interrupts_resync_after_restore();
    const uint64_t vblanks = g_vblank_count;
    run(kRunCycles);
    // Guest time moved and a VBlank comes within two frames of it.
    uint32_t extra = 0;
    while (g_vblank_count == vblanks && extra < kFrameBound) {
        run(20000);
        extra += 20000;
    }
    if (g_vblank_count == vblanks) std::abort();  // no VBlank: the machine would hang
    return 0;
}
