// Snapshot sections of the guest core's devices (ZENDREL_FUZZ_SECTION: 0 MDEC,
// 1 DMA, 2 root counters): a section that is taken is followed by a bounded run
// of device steps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "fuzz_runtime_machine.h"
#include "runtime/gte/mdec.h"

using namespace zendrel_fuzz;

namespace {

CPUState g_ctx;

void step_devices() {
    for (int i = 0; i < 32; ++i) {
        dma_advance(512);
        timers_advance(512);
        mdec_advance(512);
        dma_cycles_to_irq(0xFFFFFFFFu);
        timers_cycles_to_irq(0x70u);
    }
    mdec_read(0x1F801820);
    mdec_read(0x1F801824);
}

#if ZENDREL_FUZZ_SECTION == 0
std::vector<uint8_t> section() {
    std::vector<uint8_t> b(mdec_snapshot_bytes());
    mdec_snapshot_write(b.data());
    return b;
}
int take(const uint8_t* d, size_t n) {
    mdec_snapshot_validate(d, static_cast<u32>(n));
    return mdec_snapshot_read(d, static_cast<u32>(n));
}
void busy() {
    mdec_write(0x1F801820, 0x28000001u);  // quantisation table upload, colour
    for (int i = 0; i < 8; ++i) mdec_write(0x1F801820, 0x01010101u * uint32_t(i + 1));
    mdec_write(0x1F801820, 0x30000000u);  // IDCT table
    for (int i = 0; i < 32; ++i) mdec_write(0x1F801820, 0x00400040u);
    mdec_write(0x1F801820, 0x38000010u);  // decode, 16 words
    for (int i = 0; i < 6; ++i) mdec_write(0x1F801820, 0xFE000400u | uint32_t(i));
}
#elif ZENDREL_FUZZ_SECTION == 1
std::vector<uint8_t> section() {
    std::vector<uint8_t> b(dma_snapshot_bytes());
    dma_snapshot_write(b.data());
    return b;
}
int take(const uint8_t* d, size_t n) { return dma_snapshot_read(d, static_cast<u32>(n)); }
void busy() {
    // A GPU linked list of three nodes at 0x1000, walked by channel 2.
    psx_write_word(0x80001000u, 0x01001010u);
    psx_write_word(0x80001004u, 0xAAAA0001u);
    psx_write_word(0x80001010u, 0x01FFFFFFu);
    psx_write_word(0x80001014u, 0xAAAA0002u);
    dma_write(0x1F8010F0, 0x0FEDCBA9u);
    dma_write(0x1F8010A0, 0x00001000u);
    dma_write(0x1F8010A8, 0x01000401u);
    dma_advance(2);
}
#else
constexpr size_t kTimerBytes = 3 * (2 + 4 + 2 + 4 + 4);
std::vector<uint8_t> section() {
    u16 v[3], t[3];
    u32 m[3], tg[3], r[3];
    timers_get_snapshot(v, m, t, tg, r);
    std::vector<uint8_t> b(kTimerBytes);
    uint8_t* p = b.data();
    for (int n = 0; n < 3; ++n) {
        std::memcpy(p, &v[n], 2), p += 2;
        std::memcpy(p, &m[n], 4), p += 4;
        std::memcpy(p, &t[n], 2), p += 2;
        std::memcpy(p, &tg[n], 4), p += 4;
        std::memcpy(p, &r[n], 4), p += 4;
    }
    return b;
}
int take(const uint8_t* d, size_t n) {
    if (n != kTimerBytes) return 0;
    u16 v[3], t[3];
    u32 m[3], tg[3], r[3];
    for (int k = 0; k < 3; ++k) {
        std::memcpy(&v[k], d, 2), d += 2;
        std::memcpy(&m[k], d, 4), d += 4;
        std::memcpy(&t[k], d, 2), d += 2;
        std::memcpy(&tg[k], d, 4), d += 4;
        std::memcpy(&r[k], d, 4), d += 4;
    }
    timers_set_snapshot(v, m, t, tg, r);
    return 1;
}
void busy() {
    timers_write(0x1F801104, 0x0058);  // counter 0: target reset, IRQ on target, repeat
    timers_write(0x1F801108, 0x0100);
    timers_write(0x1F801114, 0x0100);  // counter 1: clock source
    timers_write(0x1F801124, 0x0270);  // counter 2: system clock / 8, IRQs
    timers_write(0x1F801128, 0x8000);
    timers_advance(5000);
}
#endif

#if ZENDREL_FUZZ_SECTION == 0
// The decoder as mdec_init leaves it, taken once: restoring it gives every
// input a fresh decoder without running the decoder's self tests again.
const std::vector<uint8_t>& initial_mdec() {
    static const std::vector<uint8_t> b = [] {
        mdec_init();
        return section();
    }();
    return b;
}
#endif

void fresh() {
    fresh_machine(g_ctx);
#if ZENDREL_FUZZ_SECTION == 0
    const std::vector<uint8_t>& b = initial_mdec();
    mdec_snapshot_read(b.data(), static_cast<u32>(b.size()));
#endif
}

std::vector<std::vector<uint8_t>> base_seeds() {
    fresh();
    std::vector<std::vector<uint8_t>> s = {section()};
    busy();
    s.push_back(section());
    return s;
}

#if ZENDREL_FUZZ_SECTION == 1
// The DMA section's layout (253 bytes, little-endian): seven channels (12
// bytes each), DPCR, DICR, the two MDEC transfer records at 92 and 110 (active,
// started, total, remaining, credit, reserved), the CD-ROM record at 128
// (active, reserved, total, remaining, credit, start), the linked-list walk at
// 146 (active, step, node enabled, stopped by limit, then start, current, next,
// words, index, countdown, nodes, node limit, steps, empty nodes) and seven
// delayed completions at 190 (pending, words, cycles; 9 bytes each).
constexpr size_t kMdec0 = 92, kMdec1 = 110, kCdrom = 128, kWalk = 146, kDelayed = 190;
constexpr size_t kWalkWords = kWalk + 16, kWalkIndex = kWalk + 20, kWalkCountdown = kWalk + 24,
                 kWalkNodes = kWalk + 28, kWalkLimit = kWalk + 32, kWalkEmpty = kWalk + 40;
constexpr uint32_t kMaxBlockWords = 0x80000, kNodeLimit = 0x40000;

void put(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
uint32_t get(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

[[noreturn]] void check_failed(const std::string& seed, const char* what) {
    std::fprintf(stderr, "fuzz_snapshot_dma: seed check failed: %s: %s\n", seed.c_str(), what);
    std::_Exit(3);
}

// The walk of busy() with every transfer record of the section running: both
// MDEC directions and the CD-ROM with more credit than their remaining words
// can use, and a delayed completion pending.
std::vector<uint8_t> all_running() {
    fresh();
    busy();
    std::vector<uint8_t> b = section();
    for (size_t m : {kMdec0, kMdec1, kCdrom}) {
        b[m] = 1;
        b[m + 1] = m == kCdrom ? 0 : 1;
        put(b, m + 2, 100);  // total
        put(b, m + 6, 10);   // remaining
        put(b, m + 10, 500); // credit
    }
    b[kDelayed + 2 * 9] = 1;
    put(b, kDelayed + 2 * 9 + 1, 16);
    put(b, kDelayed + 2 * 9 + 5, 100);
    return b;
}

// One field of all_running() made what no section holds: each is refused by
// its own check. Where a rule needs it, the field at `prep_to` first takes the
// value of the one at `prep_from` (the section still taken, which is
// checked); `value_from` names a field whose value the change takes.
struct Refused {
    const char* name;
    size_t at;
    int bytes;  // 1 or 4
    uint32_t value;
    size_t value_from = 0;
    size_t prep_to = 0, prep_from = 0;
};
const Refused kRefused[] = {
    {"MDEC-in record neither active nor idle", kMdec0, 1, 2},
    {"MDEC-in record neither started nor not", kMdec0 + 1, 1, 2},
    {"MDEC-in transfer longer than a block transfer", kMdec0 + 2, 4, kMaxBlockWords + 1},
    {"MDEC-out words remaining beyond the transfer", kMdec1 + 6, 4, 101},
    {"CD-ROM record neither active nor idle", kCdrom, 1, 2},
    {"CD-ROM transfer longer than a block transfer", kCdrom + 2, 4, kMaxBlockWords + 1},
    {"CD-ROM words remaining beyond the transfer", kCdrom + 6, 4, 101},
    {"walk neither active nor idle", kWalk, 1, 2},
    {"walk node enabled neither set nor clear", kWalk + 2, 1, 2},
    {"walk stop by the limit neither set nor clear", kWalk + 3, 1, 2},
    {"walk index beyond the node's words", kWalkIndex, 4, 0x100},
    {"walk step beyond the last", kWalk + 1, 1, 4},
    {"running walk at step 0", kWalk + 1, 1, 0},
    {"running walk on a node longer than 255 words", kWalkWords, 4, 0x100},
    {"running walk without a node limit", kWalkLimit, 4, 0},
    {"running walk with a node limit no walk starts with", kWalkLimit, 4, kNodeLimit + 1},
    {"running walk past its node limit", kWalkNodes, 4, kNodeLimit + 1},
    {"running walk more than a cycle from its next step", kWalkCountdown, 4, 2},
    {"running walk at its last step with the node's words sent", kWalk + 1, 1, 3, 0, kWalkIndex, kWalkWords},
    {"empty-node count below -1", kWalkEmpty, 4, uint32_t(-2)},
    {"empty-node count at the node count", kWalkEmpty, 4, 0, kWalkNodes},
    {"delayed completion neither pending nor not", kDelayed, 1, 2},
    {"delayed completion longer than a block transfer", kDelayed + 2 * 9 + 1, 4, kMaxBlockWords + 1},
    {"delayed completion waiting longer than the longest transfer", kDelayed + 2 * 9 + 5, 4,
     48 * kMaxBlockWords + 1},
};

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> s = base_seeds();
    // Everything running: taken, each credit cut to what its remaining words
    // can use (MDEC in one a word, MDEC out 14, the CD-ROM one), the delayed
    // completion kept.
    const std::vector<uint8_t> running = all_running();
    fresh();
    if (!take(running.data(), running.size())) check_failed("all transfers running", "the section is refused");
    const std::vector<uint8_t> back = section();
    if (get(back, kMdec0 + 10) != 10 || get(back, kMdec1 + 10) != 140 || get(back, kCdrom + 10) != 10)
        check_failed("all transfers running", "the credits are not cut to the remaining words");
    if (back[kDelayed + 2 * 9] != 1 || get(back, kDelayed + 2 * 9 + 5) != 100)
        check_failed("all transfers running", "the delayed completion is not kept");
    if (back[kWalk] != 1) check_failed("all transfers running", "the walk is not running");
    s.push_back(running);
    for (const Refused& r : kRefused) {
        std::vector<uint8_t> b = running;
        if (r.prep_to) {
            put(b, r.prep_to, get(b, r.prep_from));
            fresh();
            if (!take(b.data(), b.size())) check_failed(r.name, "the section before the change is refused");
        }
        const uint32_t value = r.value_from ? get(b, r.value_from) : r.value;
        if (r.bytes == 1) b[r.at] = uint8_t(value);
        else put(b, r.at, value);
        fresh();
        if (take(b.data(), b.size())) check_failed(r.name, "the section is taken");
        s.push_back(std::move(b));
    }
    std::vector<uint8_t> cut = running;
    cut.pop_back();
    fresh();
    if (take(cut.data(), cut.size())) check_failed("a section a byte short", "the section is taken");
    s.push_back(std::move(cut));
    return s;
}
#else
std::vector<std::vector<uint8_t>> seeds() { return base_seeds(); }
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mdec_init();
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fresh();
    if (take(data, size)) step_devices();
    return 0;
}
