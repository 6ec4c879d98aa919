// What the interrupt controller, the root counters and the DMA controller call
// in the console devices (serial port, SPU, CD-ROM drive) and the GPU core.
// The serial port and the SPU declare their own calls; the CD-ROM drive and
// the GPU calls are declared here with the names those subsystems give them.
// Until the program links a device, the least stand-ins in
// device_standins.cpp answer for it.
#pragma once

#include <cstdint>

#include "devices/sio.h"
#include "devices/sio_diag.h"
#include "devices/spu.h"

// CD-ROM drive.
std::uint32_t cdrom_cycles_to_irq(std::uint32_t i_mask);
void cdrom_advance(std::uint32_t cycles);
int cdrom_dma_ready();
std::uint32_t cdrom_dma_read();
std::uint32_t cdrom_dma_sector_word_count();
int cdrom_get_setloc_lba();

// GPU core.
void gpu_vblank_tick();
void gpu_vblank_clear_deferred_present();
void gpu_write_gp0(std::uint32_t word);
std::uint32_t gpu_read_gpuread();
void gpu_set_gp0_source(std::uint32_t addr);
void gpu_set_gp0_linked_list_node(std::uint32_t addr, std::uint32_t words);
void gpu_ws_begin_linked_list();
void gpu_ws_end_linked_list();
void gpu_ws_prepass_linked_list(std::uint32_t addr);
void gpu_ws_restore_linked_list_rank(std::int32_t rank);
void gpu_ws_validate_linked_list_header(std::uint32_t addr, std::uint32_t header);
