// Snapshot sections of the devices: the input is offered to the section reader
// (ZENDREL_FUZZ_SECTION picks the serial port, the CD-ROM or the SPU); a section
// that is taken is followed by device stepping, which must stay bounded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"

#if ZENDREL_FUZZ_SECTION == 0
#include "devices/sio/sio.h"
#include "devices/sio/sio_state.h"
#include "devices/sio/runtime_doubles.h"
#elif ZENDREL_FUZZ_SECTION == 1
#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_session.h"
#include "devices/cdrom/cdrom_test_services.h"
#else
#include "devices/spu/spu.h"
#include "devices/spu/spu_test_services.h"
#endif

using namespace zendrel_fuzz;

namespace {

#if ZENDREL_FUZZ_SECTION == 0

void fresh() {
    doubles::reset();
    sio_init();
}
std::vector<uint8_t> section() {
    std::vector<uint8_t> b(sio_snapshot_bytes());
    sio_snapshot_write(b.data());
    return b;
}
int take(const uint8_t* d, size_t n) {
    sio_snapshot_validate(d, static_cast<uint32_t>(n));
    return sio_snapshot_read(d, static_cast<uint32_t>(n));
}
void run() {
    for (int i = 0; i < 64; ++i) {
        doubles::cycle += 2048;
        sio_advance(2048);
        sio_cycles_to_irq(0xFFFFFFFFu);
        sio_read(0x1F801044);
        sio_read(0x1F801040);
    }
}

[[noreturn]] void check_failed(const char* seed, const char* what) {
    std::fprintf(stderr, "fuzz_snapshot_sio: seed check failed: %s: %s\n", seed, what);
    std::_Exit(3);
}

// A port state the current layout holds whole: both pads analog (the second
// a lockable analog device, locked), a rumble map and motor levels, a jog
// steering position and motor command.
void rich_state() {
    fresh();
    pad_analog[0] = 2;
    pad_analog[1] = 1;
    pad_analog_device[0] = 2;
    pad_analog_device[1] = 2;
    analog_mode_locked[1] = 1;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 6; ++i) pad_rumble_map[p][i] = uint8_t(i + 1);
        pad_rumble_small[p] = 1;
        pad_rumble_large[p] = 0x80;
        pad_jogcon_last_steering[p] = -5;
        pad_jogcon_motor_command[p] = 0x23;
    }
}

// The seeds of the section's four layouts and of an exchange too long for the
// response buffer, each checked to be taken and to land as that layout does.
struct LayoutSeed {
    const char* name;
    uint32_t length;  // the section cut to this length (0: whole)
    uint8_t response_len;
};
const LayoutSeed kLayoutSeeds[] = {
    {"current layout", 0, 2},
    {"without the analog lock and device bytes (561)", 561, 2},
    {"without the jog controller bytes (557)", 557, 2},
    {"without the actuator bytes (541)", 541, 2},
    {"an exchange longer than the response buffer", 0, 9},
};

void check_layout_seed(const LayoutSeed& seed, uint32_t length) {
    static const uint8_t kDefaultMap[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    const bool actuators = length >= 557, jog = length >= 561, lock = length >= 565;
    for (int p = 0; p < 2; ++p) {
        if (actuators ? pad_rumble_map[p][5] != 6 : std::memcmp(pad_rumble_map[p], kDefaultMap, 6) != 0)
            check_failed(seed.name, "the rumble map is not the layout's");
        if (pad_rumble_large[p] != (actuators ? 0x80 : 0))
            check_failed(seed.name, "the large motor is not the layout's");
        if (pad_jogcon_last_steering[p] != (jog ? -5 : 0) || pad_jogcon_motor_command[p] != (jog ? 0x23 : 0))
            check_failed(seed.name, "the jog controller state is not the layout's");
    }
    // The analog lock and device kind: from the section, or (before they were
    // stored) unlocked and the kind the pad type gives.
    if (analog_mode_locked[1] != (lock ? 1 : 0)) check_failed(seed.name, "the analog lock is not the layout's");
    if (pad_analog_device[0] != 2 || pad_analog_device[1] != (lock ? 2 : 1))
        check_failed(seed.name, "the analog device kind is not the layout's");
    if (seed.response_len > 8 ? (pad_response_len != 0 || pad_state != 0) : pad_response_len != seed.response_len)
        check_failed(seed.name, "the exchange is not the section's or is not reset");
}

std::vector<std::vector<uint8_t>> seeds() {
    fresh();
    std::vector<std::vector<uint8_t>> s = {section()};
    sio_write(0x1F80104A, 0x1003);  // select, TX enable
    sio_write(0x1F801040, 0x01);    // controller address byte
    doubles::cycle += 100;
    sio_advance(100);
    s.push_back(section());
    for (const LayoutSeed& seed : kLayoutSeeds) {
        rich_state();
        pad_state = 3;
        pad_response_len = seed.response_len;
        std::vector<uint8_t> b = section();
        if (seed.length) b.resize(seed.length);
        fresh();
        if (!take(b.data(), b.size())) check_failed(seed.name, "the section is refused");
        check_layout_seed(seed, static_cast<uint32_t>(b.size()));
        s.push_back(std::move(b));
    }
    return s;
}

#elif ZENDREL_FUZZ_SECTION == 1

std::string g_image;
void fresh() { cdrom_test::fresh(g_image.c_str()); }
std::vector<uint8_t> section() {
    std::vector<uint8_t> b(cdrom_snapshot_bytes());
    cdrom_snapshot_write(b.data());
    return b;
}
int take(const uint8_t* d, size_t n) {
    const int ok = cdrom_snapshot_read(d, n);
    if (ok) cdrom_accelerate_after_savestate();
    return ok;
}
void run() {
    cdrom_test::run_for(4000000);
    cdrom_test::read_data(16);
}
std::vector<std::vector<uint8_t>> seeds() {
    fresh();
    std::vector<std::vector<uint8_t>> s = {section()};
    cdrom_test::command(0x02, {0x00, 0x02, 0x10});
    cdrom_test::ack();
    cdrom_test::command(0x06);
    cdrom_test::run_for(1200000);
    s.push_back(section());
    return s;
}

#else

void fresh() { spu_test::reset(1000); }
std::vector<uint8_t> section() {
    std::vector<uint8_t> b(spu_snapshot_bytes());
    spu_snapshot_write(b.data());
    return b;
}
int take(const uint8_t* d, size_t n) { return spu_snapshot_read(d, n); }
void run() {
    int16_t out[1024];
    for (int i = 0; i < 8; ++i) {
        spu_test::cycles += 33868800 / 60;
        spu_catch_up();
        while (spu_output_available() > 0) spu_output_pop(out, 512);
    }
    SpuPartDigests d;
    spu_snapshot_part_digests(&d);
}
std::vector<std::vector<uint8_t>> seeds() {
    fresh();
    std::vector<std::vector<uint8_t>> s = {section()};
    spu_write(0x1F801DAA, 0xC000);  // on, unmuted
    for (uint32_t v = 0; v < 4; ++v) {
        const uint32_t base = 0x1F801C00 + 16 * v;
        spu_write(base + 0, 0x3FFF);
        spu_write(base + 2, 0x3FFF);
        spu_write(base + 4, uint16_t(0x0400 << v));
        spu_write(base + 8, 0x88FF);
        spu_write(base + 10, 0x5FC0);
    }
    spu_write(0x1F801D88, 0x000F);  // key on
    spu_test::cycles += 100000;
    spu_catch_up();
    s.push_back(section());
    return s;
}

#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
#if ZENDREL_FUZZ_SECTION == 1
    g_image = cdrom_test::write_raw_image("fuzz", 120);
#endif
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fresh();
    if (take(data, size)) run();
    return 0;
}
