// Least stand-ins for the device calls of device_services.h. The serial port
// and the SPU have their real definitions in the device library, which takes
// precedence when the program links it; the CD-ROM drive and the GPU core are
// built later. Each stand-in behaves as an idle device with nothing to say.
#include "runtime/device_services.h"
#include "runtime/interrupts.h"

#define PSX_STANDIN __attribute__((weak))

// Serial port: no byte ever moves, no card exchange runs.
PSX_STANDIN std::uint32_t sio_get_seq() { return 0; }
PSX_STANDIN int sio_card_protocol_active() { return 0; }
PSX_STANDIN std::uint32_t sio_cycles_to_irq(std::uint32_t) { return 0xFFFFFFFFu; }

// SPU: control register 0 (no sample events), DMA words go nowhere and read 0.
PSX_STANDIN std::uint16_t spu_ctrl_read() { return 0; }
PSX_STANDIN std::uint32_t spu_dma_write(std::uint32_t) { return 0; }
PSX_STANDIN std::uint32_t spu_dma_read() { return 0; }

// CD-ROM drive: no disc data, no events.
PSX_STANDIN std::uint32_t cdrom_cycles_to_irq(std::uint32_t) { return 0xFFFFFFFFu; }
PSX_STANDIN void cdrom_advance(std::uint32_t) {}
PSX_STANDIN int cdrom_dma_ready() { return 0; }
PSX_STANDIN std::uint32_t cdrom_dma_read() { return 0; }
PSX_STANDIN std::uint32_t cdrom_dma_sector_word_count() { return 0; }
PSX_STANDIN int cdrom_get_setloc_lba() { return -1; }

// GPU core: words sent to it are dropped, GPUREAD reads 0, VBlank work is the
// second raise of line 0 only.
PSX_STANDIN void gpu_vblank_tick() { psx_irq_raise(0, 0); }
PSX_STANDIN void gpu_vblank_clear_deferred_present() {}
PSX_STANDIN void gpu_write_gp0(std::uint32_t) {}
PSX_STANDIN std::uint32_t gpu_read_gpuread() { return 0; }
PSX_STANDIN void gpu_set_gp0_source(std::uint32_t) {}
PSX_STANDIN void gpu_set_gp0_linked_list_node(std::uint32_t, std::uint32_t) {}
PSX_STANDIN void gpu_ws_begin_linked_list() {}
PSX_STANDIN void gpu_ws_end_linked_list() {}
PSX_STANDIN void gpu_ws_prepass_linked_list(std::uint32_t) {}
PSX_STANDIN void gpu_ws_restore_linked_list_rank(std::int32_t) {}
PSX_STANDIN void gpu_ws_validate_linked_list_header(std::uint32_t, std::uint32_t) {}
