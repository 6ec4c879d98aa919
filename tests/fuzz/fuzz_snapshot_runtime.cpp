// Snapshot sections of the guest core's devices (ZENDREL_FUZZ_SECTION: 0 MDEC,
// 1 DMA, 2 root counters): a section that is taken is followed by a bounded run
// of device steps.
#include <cstdint>
#include <cstring>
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

std::vector<std::vector<uint8_t>> seeds() {
    fresh();
    std::vector<std::vector<uint8_t>> s = {section()};
    busy();
    s.push_back(section());
    return s;
}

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
