// The entries the devices put into the machine core's device port
// (g_device_port, trace/device_port.h), by the devices' names: the devices'
// start-up filling (port_install.cpp) and the test doubles of a core without the
// devices (tests/runtime/common/device_doubles.cpp) fill the port with the same
// list, each finding the names its program links. An entry already filled is kept.
#pragma once

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_diag.h"
#include "devices/spu/spu.h"
#include "trace/device_port.h"
#include "trace/port_fill.h"

// The drive's sector state for the DMA's transfer history, from its debug snapshot.
inline void device_port_cdrom_sector_state(DeviceCdSectorState* out) {
    CdromDebugState d{};
    cdrom_debug_snapshot(&d);
    out->last_lba = d.last_lba;
    out->sector_size = d.sector_size;
    out->sector_pos = d.sector_pos;
    out->sector_avail = d.sector_avail;
    out->mode = d.mode;
}

inline void device_port_fill_entries() {
    DevicePort& p = g_device_port;
    port_fill(p.sio_read, sio_read);
    port_fill(p.sio_write, sio_write);
    port_fill(p.sio_tick, sio_tick);
    port_fill(p.sio_advance, sio_advance);
    port_fill(p.sio_cycles_to_irq, sio_cycles_to_irq);
    port_fill(p.sio_step_is_idle, sio_step_is_idle);
    port_fill(p.sio_card_handoff_on_imask, sio_card_handoff_on_imask);
    port_fill(p.sio_seq, sio_get_seq);
    port_fill(p.sio_card_protocol_active, sio_card_protocol_active);
    port_fill(p.sio_card_progress_seq, sio_card_progress_seq);
    port_fill(p.cdrom_read, cdrom_read);
    port_fill(p.cdrom_write, cdrom_write);
    port_fill(p.cdrom_cycles_to_irq, cdrom_cycles_to_irq);
    port_fill(p.cdrom_presented_irq_waits, cdrom_presented_irq_waits);
    port_fill(p.cdrom_step_is_idle, cdrom_step_is_idle);
    port_fill(p.cdrom_advance, cdrom_advance);
    port_fill(p.cdrom_dma_ready, cdrom_dma_ready);
    port_fill(p.cdrom_dma_read, cdrom_dma_read);
    port_fill(p.cdrom_dma_sector_word_count, cdrom_dma_sector_word_count);
    port_fill(p.cdrom_setloc_lba, cdrom_get_setloc_lba);
    port_fill(p.cdrom_sector_state, device_port_cdrom_sector_state);
    port_fill(p.cdrom_load_in_progress, cdrom_load_in_progress);
    port_fill(p.cdrom_notify_game_started, cdrom_notify_game_started);
    port_fill(p.spu_read, spu_read);
    port_fill(p.spu_write, spu_write);
    port_fill(p.spu_dma_write, spu_dma_write);
    port_fill(p.spu_dma_read, spu_dma_read);
    port_fill(p.spu_ctrl_read, spu_ctrl_read);
}
