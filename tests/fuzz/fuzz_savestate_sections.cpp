// The savestate reader one section at a time: a mutated whole state almost
// never keeps its other sections valid, so mutations would stop at the first
// check. Here the first byte picks a section of a state taken from the machine
// built in this process, the rest of the input replaces its payload, the state
// is framed again (the section stored raw) and loaded; a state that is taken is
// resynchronised as the slot loader resumes it and run for a little guest time,
// so that the commit of every section, the CPU timing section included, meets
// mutated values. The machine has mod arenas and a guest cycle scale, so its
// states carry every section.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "../host/savestate/device_set.h"
#include "devices/cdrom/cdrom.h"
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
constexpr uint32_t kHeaderBytes = 36, kSectionHeaderBytes = 16;
CPUState s_cpu{};

struct Section {
    uint32_t tag;
    std::vector<uint8_t> payload;  // as stored (the base state is raw)
};
std::vector<uint8_t> s_header;
std::vector<Section> s_sections;

uint32_t get32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Guest time as the CPU spends it: cycle steps on the scoreboard and charges.
void run(uint32_t cycles) {
    for (uint32_t done = 0; done < cycles; done += 40) {
        psx_cyc_step(&s_cpu, done * 2654435761u);
        psx_advance_cycles(40);
    }
}

// The machine and the raw state every input starts from, split into sections.
void build_machine() {
    static bool built = false;
    if (built) return;
    built = true;
    const std::vector<uint8_t> zeros(0x80000, 0);
    memory_init(put_file("rom.bin", zeros.data(), zeros.size()).c_str());
    savestate_devices_init(s_cpu);
    psx_mod_memory_alloc(256, 16);
    psx_guest_cycle_scale_set(2);
    run(100000);
    uint8_t* d = nullptr;
    size_t n = 0;
    if (!boot_state_save_buffer_raw(&s_cpu, kBios, kEntry, &d, &n) || n < kHeaderBytes) std::abort();
    s_header.assign(d, d + kHeaderBytes);
    const uint32_t count = get32(d + 28);
    size_t at = kHeaderBytes;
    for (uint32_t i = 0; i < count; ++i) {
        if (n - at < kSectionHeaderBytes || get32(d + at + 4) != 0) std::abort();  // raw sections only
        const uint64_t len = get32(d + at + 8) | (uint64_t)get32(d + at + 12) << 32;
        if (len > n - at - kSectionHeaderBytes) std::abort();
        const uint8_t* p = d + at + kSectionHeaderBytes;
        s_sections.push_back({get32(d + at), std::vector<uint8_t>(p, p + len)});
        at += kSectionHeaderBytes + (size_t)len;
    }
    std::free(d);
    if (s_sections.empty()) std::abort();
}

// The base state with section `pick` holding `payload`.
std::vector<uint8_t> framed(size_t pick, const uint8_t* payload, size_t len) {
    std::vector<uint8_t> out = s_header;
    for (size_t i = 0; i < s_sections.size(); ++i) {
        const uint8_t* p = i == pick ? payload : s_sections[i].payload.data();
        const size_t n = i == pick ? len : s_sections[i].payload.size();
        put32(out, s_sections[i].tag);
        put32(out, 0);
        put32(out, (uint32_t)n);
        put32(out, (uint32_t)((uint64_t)n >> 32));
        out.insert(out.end(), p, p + n);
    }
    return out;
}

// A function of its own per section tag, called for the section an input
// picks: every section's seed then brings coverage of its own, so the fuzzer
// keeps them all instead of merging them into one (their loads take the same
// edges).
template <uint32_t Tag>
[[gnu::noinline]] void picked() {
    asm volatile("");
}
template <uint32_t... Tags>
void mark_pick(uint32_t tag, std::integer_sequence<uint32_t, Tags...>) {
    static void (*const marks[])() = {picked<Tags>...};
    if (tag < sizeof...(Tags)) marks[tag]();
}

// One seed per section: its index, then its payload as the machine wrote it.
std::vector<std::vector<uint8_t>> seeds() {
    build_machine();
    std::vector<std::vector<uint8_t>> out;
    for (size_t i = 0; i < s_sections.size(); ++i) {
        std::vector<uint8_t> s{(uint8_t)i};
        s.insert(s.end(), s_sections[i].payload.begin(), s_sections[i].payload.end());
        out.push_back(std::move(s));
    }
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
    if (size < 1) return 0;
    const size_t pick = data[0] % s_sections.size();
    mark_pick(s_sections[pick].tag, std::make_integer_sequence<uint32_t, 22>{});
    const std::vector<uint8_t> state = framed(pick, data + 1, size - 1);
    if (!boot_state_load_buffer(state.data(), state.size(), kBios, kEntry, &s_cpu)) return 0;
    // As the slot loader resumes a loaded state.
    psx_cycles_resync_after_restore(&s_cpu);
    interrupts_resync_after_restore();
    cdrom_accelerate_after_savestate();
    run(20000);
    return 0;
}
