#include "device_doubles.h"

#include <cstdint>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_diag.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/ws_prims.h"
#include "runtime/irq/interrupts.h"
#include "devices/port/port_entries.h"
#include "gpu/port_entries.h"
#include "trace/device_port.h"

#define DOUBLE __attribute__((weak))

namespace {

PsxStandinWrite s_writes[64];
u32 s_write_count = 0;

void record(const char* device, u32 addr, u32 value) { s_writes[s_write_count++ % 64] = {device, addr, value}; }

}  // namespace

u32 psx_standin_write_count() { return s_write_count; }
const PsxStandinWrite* psx_standin_write_at(u32 i) {
    u32 kept = s_write_count < 64 ? s_write_count : 64;
    if (i >= kept) return nullptr;
    return &s_writes[(s_write_count - kept + i) % 64];
}

// Serial port: no byte ever moves, no card exchange runs.
DOUBLE std::uint32_t sio_read(std::uint32_t) { return 0; }
DOUBLE void sio_write(std::uint32_t addr, std::uint32_t value) { record("sio", addr, value); }
DOUBLE std::uint32_t sio_tick(std::int32_t) { return 0; }
DOUBLE void sio_advance(std::uint32_t) {}
DOUBLE std::uint32_t sio_cycles_to_irq(std::uint32_t) { return 0xFFFFFFFFu; }
DOUBLE int sio_step_is_idle() { return 0; }  // asked, like a port with work
DOUBLE void sio_card_handoff_on_imask(std::uint32_t, std::uint32_t) {}
DOUBLE std::uint32_t sio_get_seq() { return 0; }
DOUBLE int sio_card_protocol_active() { return 0; }
DOUBLE std::uint32_t sio_card_progress_seq() { return 0; }

// CD-ROM drive: no disc data, no events.
DOUBLE int cdrom_read(uint32_t) { return 0; }
DOUBLE void cdrom_write(uint32_t addr, uint32_t value) { record("cdrom", addr, value); }
DOUBLE uint32_t cdrom_cycles_to_irq(uint32_t) { return 0xFFFFFFFFu; }
DOUBLE int cdrom_presented_irq_waits(void) { return 0; }
DOUBLE int cdrom_step_is_idle(void) { return 1; }
DOUBLE void cdrom_advance(uint32_t) {}
DOUBLE int cdrom_dma_ready() { return 0; }
DOUBLE uint32_t cdrom_dma_read() { return 0; }
DOUBLE unsigned cdrom_dma_sector_word_count() { return 0; }
DOUBLE int cdrom_get_setloc_lba() { return -1; }
DOUBLE void cdrom_debug_snapshot(CdromDebugState* state) {
    if (state) *state = CdromDebugState{};
}
DOUBLE int cdrom_load_in_progress() { return 0; }
DOUBLE int cdrom_notify_game_started() { return 0; }

// GPU core: words sent to it are recorded, reads give 0, VBlank work is the
// raise of line 0 only.
DOUBLE uint32_t gpu_read_gpustat() { return 0; }
DOUBLE uint32_t gpu_read_gpuread() { return 0; }
DOUBLE void gpu_write_gp0(uint32_t value) { record("gpu-gp0", 0x1F801810u, value); }
DOUBLE void gpu_write_gp1(uint32_t value) { record("gpu-gp1", 0x1F801814u, value); }
DOUBLE void gpu_set_gp0_source(uint32_t) {}
DOUBLE void gpu_vblank_tick() { psx_irq_raise(0, 0); }
DOUBLE void gpu_vblank_clear_deferred_present() {}
DOUBLE void gpu_ws_begin_linked_list() {}
DOUBLE void gpu_ws_end_linked_list() {}
DOUBLE void gpu_set_gp0_linked_list_node(uint32_t, uint32_t) {}
DOUBLE void gpu_ws_restore_linked_list_rank(int32_t) {}
DOUBLE void gpu_ws_prepass_linked_list(uint32_t) {}
DOUBLE void gpu_ws_validate_linked_list_header(uint32_t, uint32_t) {}
DOUBLE void gpu_ws_validate_linked_list_node(uint32_t, uint32_t) {}

// SPU: registers read 0, DMA words go nowhere, no sample events.
DOUBLE uint32_t spu_read(uint32_t) { return 0; }
DOUBLE void spu_write(uint32_t addr, uint32_t value) { record("spu", addr, value); }
DOUBLE uint16_t spu_ctrl_read() { return 0; }
DOUBLE uint32_t spu_dma_write(uint32_t) { return 0; }
DOUBLE uint32_t spu_dma_read() { return 0; }

namespace {

// The core reaches the devices through its ports (trace/device_port.h): they
// are filled with the names above before main, so that a test's own definition
// of a name, or the real device when the test links its file, is what the core
// calls. A program that also links the devices' fillings finds the same
// functions there.
void fill_device_ports() {
    device_port_fill_entries();
    gpu_core_port_fill_entries();
}

const bool s_device_ports_filled = (fill_device_ports(), true);

}  // namespace
