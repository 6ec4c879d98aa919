// Test doubles for the services the SPU and the CD-audio decoder call.
#pragma once

#include <cstdint>
#include <vector>

namespace spu_test {

// Guest cycle counter seen by the SPU.
extern uint64_t cycles;

struct IrqRaise {
    int line;
    uint32_t detail;
};
extern std::vector<IrqRaise> irqs;

struct TraceEvent {
    int type;
    uint32_t value;
    uint32_t argument;
};
extern std::vector<TraceEvent> trace_events;
extern uint64_t tap_frames[4];
// Frame count of every audio_trace_pcm call on tap 0 (one per rendered chunk).
extern std::vector<int> tap0_calls;
// The frames of tap 3 (the voices' dry mix), kept while record_dry_tap is set.
extern bool record_dry_tap;
extern std::vector<int16_t> dry_tap;

// Fake CD-audio view of a disc: `tracks` audio/data flags and start LBAs.
struct FakeDisc {
    int track_count = 0;
    uint32_t start[100] = {};
    uint32_t pregap[100] = {};
    int audio[100] = {};
    uint32_t sector_count = 0;
    int fail_reads = 0;
    uint32_t reads = 0;
    // Sample value of every frame of sector `lba`: left = lba & 0x7FFF, right = -left.
};
extern FakeDisc disc;

// Resets the doubles and the SPU; the cycle counter starts at `start`.
void reset(uint64_t start = 0);

}  // namespace spu_test
