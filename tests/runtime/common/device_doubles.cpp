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
#include "trace/device_port.h"
#include "trace/port_fill.h"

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

void cdrom_sector_state(DeviceCdSectorState* out) {
    CdromDebugState d{};
    cdrom_debug_snapshot(&d);
    out->last_lba = d.last_lba;
    out->sector_size = d.sector_size;
    out->sector_pos = d.sector_pos;
    out->sector_avail = d.sector_avail;
    out->mode = d.mode;
}

// The core reaches the devices through its ports (trace/device_port.h): they
// are filled with the names above before main, so that a test's own definition
// of a name, or the real device when the test links its file, is what the core
// calls. A program that also links the devices' fillings finds the same
// functions there.
void fill_device_ports() {
    DevicePort& d = g_device_port;
    port_fill(d.sio_read, sio_read);
    port_fill(d.sio_write, sio_write);
    port_fill(d.sio_tick, sio_tick);
    port_fill(d.sio_advance, sio_advance);
    port_fill(d.sio_cycles_to_irq, sio_cycles_to_irq);
    port_fill(d.sio_step_is_idle, sio_step_is_idle);
    port_fill(d.sio_card_handoff_on_imask, sio_card_handoff_on_imask);
    port_fill(d.sio_seq, sio_get_seq);
    port_fill(d.sio_card_protocol_active, sio_card_protocol_active);
    port_fill(d.sio_card_progress_seq, sio_card_progress_seq);
    port_fill(d.cdrom_read, cdrom_read);
    port_fill(d.cdrom_write, cdrom_write);
    port_fill(d.cdrom_cycles_to_irq, cdrom_cycles_to_irq);
    port_fill(d.cdrom_presented_irq_waits, cdrom_presented_irq_waits);
    port_fill(d.cdrom_step_is_idle, cdrom_step_is_idle);
    port_fill(d.cdrom_advance, cdrom_advance);
    port_fill(d.cdrom_dma_ready, cdrom_dma_ready);
    port_fill(d.cdrom_dma_read, cdrom_dma_read);
    port_fill(d.cdrom_dma_sector_word_count, cdrom_dma_sector_word_count);
    port_fill(d.cdrom_setloc_lba, cdrom_get_setloc_lba);
    port_fill(d.cdrom_sector_state, cdrom_sector_state);
    port_fill(d.cdrom_load_in_progress, cdrom_load_in_progress);
    port_fill(d.cdrom_notify_game_started, cdrom_notify_game_started);
    port_fill(d.spu_read, spu_read);
    port_fill(d.spu_write, spu_write);
    port_fill(d.spu_dma_write, spu_dma_write);
    port_fill(d.spu_dma_read, spu_dma_read);
    port_fill(d.spu_ctrl_read, spu_ctrl_read);
    GpuCorePort& g = g_gpu_core_port;
    port_fill(g.read_gpustat, gpu_read_gpustat);
    port_fill(g.read_gpuread, gpu_read_gpuread);
    port_fill(g.write_gp0, gpu_write_gp0);
    port_fill(g.write_gp1, gpu_write_gp1);
    port_fill(g.set_gp0_source, gpu_set_gp0_source);
    port_fill(g.vblank_tick, gpu_vblank_tick);
    port_fill(g.vblank_clear_deferred_present, gpu_vblank_clear_deferred_present);
    port_fill(g.validate_linked_list_header, gpu_ws_validate_linked_list_header);
    port_fill(g.validate_linked_list_node, gpu_ws_validate_linked_list_node);
    port_fill(g.set_gp0_linked_list_node, gpu_set_gp0_linked_list_node);
    port_fill(g.begin_linked_list, gpu_ws_begin_linked_list);
    port_fill(g.prepass_linked_list, gpu_ws_prepass_linked_list);
    port_fill(g.end_linked_list, gpu_ws_end_linked_list);
    port_fill(g.restore_linked_list_rank, gpu_ws_restore_linked_list_rank);
}

const bool s_device_ports_filled = (fill_device_ports(), true);

}  // namespace
