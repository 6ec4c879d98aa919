// Test doubles for the services the CD-ROM controller calls in the guest core, the
// host shell, the diagnostics and the SPU.
#pragma once

#include <cstdint>
#include <vector>

namespace cdrom_test {

struct IrqRaise {
    int line;
    uint32_t detail;
    uint64_t cycle;
};
extern std::vector<IrqRaise> irqs;

struct RingEvent {
    int kind;
    int detail;
    int32_t value;
};
extern std::vector<RingEvent> ring_events;

extern int dma_active;          // what dma_cdrom_transfer_active() answers
extern int disc_scope;          // last savestate_set_disc_scope() argument, -99 none
extern uint64_t spu_frames;     // stereo frames pushed into the SPU's CD-audio input
extern int spu_pushes;          // pushes
extern int spu_resets;          // spu_cd_audio_reset() calls

// Clears the records; the cycle counter becomes `start`.
void reset_doubles(uint64_t start);

}  // namespace cdrom_test
