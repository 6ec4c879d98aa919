/*
 * Stands in for the services the SPU calls: the cycle counter, interrupts, audio tracing and the
 * CD track reader. Tests move time by changing the cycle count, and calls from the SPU are
 * recorded in shared globals that they inspect afterwards. A reset clears those records and then
 * initialises the SPU, so it has to come before the actions a test wants to observe.
 */
#include "spu_test_services.h"

#include <cstring>

#include "devices/spu/spu.h"
#include "devices/spu/spu_runtime_services.h"

namespace spu_test {
uint64_t cycles;
std::vector<IrqRaise> irqs;
std::vector<TraceEvent> trace_events;
uint64_t tap_frames[4];
std::vector<int> tap0_calls;
bool record_dry_tap;
std::vector<int16_t> dry_tap;
FakeDisc disc;

void reset(uint64_t start) {
    // Must precede spu_init, which starts the clock here: from 1000, another 7680 cycles give
    // exactly ten frames.
    cycles = start;
    irqs.clear();
    trace_events.clear();
    std::memset(tap_frames, 0, sizeof tap_frames);
    tap0_calls.clear();
    dry_tap.clear();
    disc = FakeDisc{};
    spu_set_output_gate(nullptr);
    spu_init();
}
}  // namespace spu_test

// These three lie outside reset, so a test that changes one must restore it.
uint64_t s_frame_count;
uint8_t cd_decode_vol[4] = {0x80, 0, 0, 0x80};
uint8_t cd_muted;

uint64_t psx_get_cycle_count() {
    return spu_test::cycles;
}

void psx_irq_raise(uint32_t line, uint32_t detail) {
    spu_test::irqs.push_back({(int)line, detail});
}

void audio_trace_event(int type, uint32_t value, uint32_t argument) {
    spu_test::trace_events.push_back({type, value, argument});
}

void audio_trace_pcm(int tap, const int16_t* frames, int count) {
    if (tap >= 0 && tap < 4 && count > 0) spu_test::tap_frames[tap] += (uint64_t)count;
    // Logged even for a count of zero or less, unlike the frame totals.
    if (tap == 0) spu_test::tap0_calls.push_back(count);
    if (tap == 3 && spu_test::record_dry_tap && count > 0)
        spu_test::dry_tap.insert(spu_test::dry_tap.end(), frames, frames + 2 * count);
}

extern "C" {
int iso_read_cdda_sector(IsoHandle* handle, uint32_t lba, uint8_t* buffer, uint32_t length) {
    if (!handle || !buffer || length < 2352) return 0;
    // Counts failed reads too, but not calls refused for bad arguments.
    spu_test::disc.reads += 1;
    if (spu_test::disc.fail_reads) return 0;
    // The sector number is the sample, so output reveals which sector was read: 0x1234 gives left
    // 0x1234 and right -0x1234. Fifteen bits keep the left value from going negative.
    const int16_t l = (int16_t)(lba & 0x7FFF);
    const int16_t r = (int16_t)-l;
    for (int i = 0; i < 588; ++i) {
        buffer[i * 4] = (uint8_t)l;
        buffer[i * 4 + 1] = (uint8_t)((uint16_t)l >> 8);
        buffer[i * 4 + 2] = (uint8_t)r;
        buffer[i * 4 + 3] = (uint8_t)((uint16_t)r >> 8);
    }
    return 1;
}
int iso_cdda_track_count(IsoHandle*) {
    return spu_test::disc.track_count;
}
uint32_t iso_cdda_track_start_lba(IsoHandle*, int track) {
    return track >= 0 && track < 100 ? spu_test::disc.start[track] : 0;
}
uint32_t iso_cdda_track_pregap_lba(IsoHandle*, int track) {
    return track >= 0 && track < 100 ? spu_test::disc.pregap[track] : 0;
}
int iso_cdda_track_is_audio(IsoHandle*, int track) {
    return track >= 0 && track < 100 ? spu_test::disc.audio[track] : 0;
}
uint32_t iso_cdda_sector_count(IsoHandle*) {
    return spu_test::disc.sector_count;
}
}
