/*
 * Stands in for the emulator services that the CD-ROM controller calls, so its tests link without
 * the real core, host shell or SPU. Calls that matter to a test append to a record or bump a
 * counter in cdrom_test, the rest do nothing or return a fixed value. The state is global, so a
 * test calls reset_doubles() before it drives the controller and then reads the records.
 */
#include "tests/devices/cdrom/cdrom_test_services.h"

#include "devices/cdrom/cdrom_runtime_services.h"
#include "devices/spu/spu.h"

namespace cdrom_test {
std::vector<IrqRaise> irqs;
std::vector<RingEvent> ring_events;
int dma_active;
int disc_scope = -99;
uint64_t spu_frames;
int spu_pushes;
int spu_resets;

void reset_doubles(uint64_t start) {
    psx_cycle_count = start;
    irqs.clear();
    ring_events.clear();
    dma_active = 0;
    disc_scope = -99;
    spu_frames = 0;
    spu_pushes = 0;
    spu_resets = 0;
    s_frame_count = 0;
}
}  // namespace cdrom_test

extern "C" {
uint64_t psx_cycle_count;
uint32_t i_stat;
uint32_t i_mask;
uint32_t g_debug_current_func_addr;
uint32_t g_debug_last_store_pc;
int dma_cdrom_transfer_active(void) { return cdrom_test::dma_active; }
unsigned interrupts_get_cycles_since_vblank(void) { return 0; }
void psx_devices_events_moved(void) {}  // no device sync in these tests
void event_ring_record(u32 kind, u32 detail) {
    // The plain form stores value 0, so it looks the same as an aux record whose value is 0.
    cdrom_test::ring_events.push_back({static_cast<int>(kind), static_cast<int>(detail), 0});
}
void event_ring_record_aux(u32 kind, u32 detail, u32 value) {
    cdrom_test::ring_events.push_back({static_cast<int>(kind), static_cast<int>(detail), static_cast<int32_t>(value)});
}
}

// The savestate's disc scope is the host's; the double takes it through the
// core's host view.
[[maybe_unused]] static const bool s_disc_scope_filled = [] {
    // Runs during static initialization, so the hook is in place before main() starts a test.
    g_core_host_view.savestate_set_disc_scope = [](int n) { cdrom_test::disc_scope = n; };
    return true;
}();

uint64_t s_frame_count;

extern "C" void psx_irq_raise(u32 line, u32 detail) {
    // The cycle is the counter's value at the moment of the call, which lets a test check when an
    // interrupt came.
    cdrom_test::irqs.push_back({static_cast<int>(line), detail, psx_cycle_count});
}

// The SPU's CD-audio input.
void spu_cd_audio_push(const int16_t*, int count) {
    cdrom_test::spu_frames += (uint64_t)count;
    cdrom_test::spu_pushes++;
}
void spu_cd_audio_reset() { cdrom_test::spu_resets++; }

// Audio diagnostics of the XA decoder.
void audio_trace_event(int, uint32_t, uint32_t) {}
