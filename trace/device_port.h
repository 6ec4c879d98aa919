// The device ports: what the machine core (the register decode, the DMA
// controller, the device stepping, the interrupt controller, idle skip and the
// diagnostics) calls in the console devices (serial port, CD-ROM drive, SPU)
// and in the GPU core, which sit on the floor above it. The devices fill
// g_device_port (devices/port/port_install.cpp) and the GPU fills
// g_gpu_core_port (gpu/port_install.cpp) before main, in every program that
// links devices_port_filling and gpu_port_filling (the whole machine does);
// test programs without them fill the ports with their doubles.
//
// Entries marked "required" sit on the core's hot paths (every register access,
// DMA word, device step and interrupt poll) and are called without a test: a
// program that runs the core fills them before it runs. Entries marked "may be
// null" are asked once per transfer, frame or game start; empty, their call
// gives the answer in brackets, that of an absent device.
#pragma once

#include <cstdint>

// The CD-ROM drive's sector state that the DMA's transfer history records.
struct DeviceCdSectorState {
    int32_t last_lba;      // the sector last read
    int32_t sector_size;   // bytes per sector in the read mode
    int32_t sector_pos;    // read position in the sector behind the data FIFO
    int32_t sector_avail;  // non-zero while that sector holds data
    uint8_t mode;          // the mode register
};

struct DevicePort {
    // Serial port 0. Required.
    uint32_t (*sio_read)(uint32_t address);
    void (*sio_write)(uint32_t address, uint32_t value);
    // Walks the transfer pacing by `cycles` (when above 0), then steps the
    // deferred interrupt countdown once; the I_STAT read's step. Required.
    uint32_t (*sio_tick)(int32_t cycles);
    void (*sio_advance)(uint32_t cycles);
    uint32_t (*sio_cycles_to_irq)(uint32_t imask);
    // Non-zero while nothing shifts, no acknowledge is pending and no deferred
    // interrupt counts down: a step changes nothing and no event lies ahead
    // until a register access or a restore. Required.
    int (*sio_step_is_idle)();
    // The card's hand-over when I_MASK changes from `old_mask`. Required.
    void (*sio_card_handoff_on_imask)(uint32_t old_mask, uint32_t new_mask);
    // The byte sequence number, whether a card exchange is current, and the
    // card's own progress count: the VBlank hold while a card moves. Required.
    uint32_t (*sio_seq)();
    int (*sio_card_protocol_active)();
    uint32_t (*sio_card_progress_seq)();

    // CD-ROM drive. Required.
    int (*cdrom_read)(uint32_t address);
    void (*cdrom_write)(uint32_t address, uint32_t value);
    uint32_t (*cdrom_cycles_to_irq)(uint32_t mask);
    int (*cdrom_presented_irq_waits)();
    // Non-zero while a step does nothing; cdrom_cycles_to_irq then has no
    // event to give either. Required.
    int (*cdrom_step_is_idle)();
    void (*cdrom_advance)(uint32_t cycles);
    int (*cdrom_dma_ready)();
    uint32_t (*cdrom_dma_read)();
    // Words per sector in the read mode, for a transfer's timing. May be null (0).
    unsigned (*cdrom_dma_sector_word_count)();
    // The sector the last Setloc named. May be null (-1).
    int (*cdrom_setloc_lba)();
    // The serial port's freeze diagnostics, which the freeze heartbeat and its
    // dumps read: the deferred interrupt (pending, countdown), status and control,
    // whether a card exchange runs; the highest card state reached and the
    // transmit writes. May be null (all 0). Filled by the devices' own start-up
    // (devices/port/port_install.cpp), not by a core test's doubles.
    void (*sio_freeze_diag)(int* pending, int* countdown, uint16_t* stat, uint16_t* ctrl, int* card_active);
    uint32_t (*sio_mc_max_state)();
    uint32_t (*sio_tx_writes)();
    // The sector state for the transfer history. May be null (all 0).
    void (*cdrom_sector_state)(DeviceCdSectorState* out);
    // Non-zero while a data read is in progress (the VSync event horizon). May be null (0).
    int (*cdrom_load_in_progress)();
    // The game has started: the drive takes the game's read speed. May be null (0).
    int (*cdrom_notify_game_started)();

    // SPU. Required.
    uint32_t (*spu_read)(uint32_t address);
    void (*spu_write)(uint32_t address, uint32_t value);
    uint32_t (*spu_dma_write)(uint32_t word);
    uint32_t (*spu_dma_read)();
    uint16_t (*spu_ctrl_read)();
};

struct GpuCorePort {
    // The GPU's registers and its DMA words. Required.
    uint32_t (*read_gpustat)();
    uint32_t (*read_gpuread)();
    void (*write_gp0)(uint32_t word);
    void (*write_gp1)(uint32_t word);
    // The guest address the next GP0 word comes from. Required.
    void (*set_gp0_source)(uint32_t address);
    // The GPU's work at each VBlank (the field flip, the frame's present). Required.
    void (*vblank_tick)();
    // A restore drops a present the VBlank deferred. May be null (nothing).
    void (*vblank_clear_deferred_present)();
    // The linked-list walk of DMA channel 2: each header and each node as it
    // is read, the node's words about to follow. Required.
    void (*validate_linked_list_header)(uint32_t address, uint32_t header);
    void (*validate_linked_list_node)(uint32_t address, uint32_t words);
    void (*set_gp0_linked_list_node)(uint32_t address, uint32_t words);
    // A run of empty entries (no words, each {address, header} in `entries`),
    // taken as each entry's header check, node check and node begin in turn.
    // May be null: the walk then makes those three calls per entry.
    void (*empty_linked_list_nodes)(const uint32_t* entries, uint32_t count);
    // The walk's start (with the head for the widescreen pre-pass), its end,
    // and a restored walk's empty-node rank. May be null (nothing).
    void (*begin_linked_list)();
    void (*prepass_linked_list)(uint32_t head);
    void (*end_linked_list)();
    void (*restore_linked_list_rank)(int32_t rank);
    // The words written to GP0, which the freeze heartbeat reads. May be null (0).
    // Filled by the GPU's own start-up (gpu/port_install.cpp).
    uint64_t* gp0_write_count;
    // GPUSTAT as a read would give it, without the read's effects; the reads
    // left before the read count wraps, and n reads taken at once: the BIOS
    // shell's VSync wait runs its turns in bulk with them. Each may be null
    // (no turn runs in bulk, as on a machine with a GPU stand-in). Filled by the
    // GPU's own start-up (gpu/port_install.cpp).
    uint32_t (*peek_gpustat)();
    uint32_t (*gpustat_reads_before_wrap)();
    void (*gpustat_reads_taken)(uint32_t n);
};

extern DevicePort g_device_port;

extern GpuCorePort g_gpu_core_port;

// The core's calls. Required entries: one load and an indirect call.
inline uint32_t device_sio_read(uint32_t a) { return g_device_port.sio_read(a); }
inline void device_sio_write(uint32_t a, uint32_t v) { g_device_port.sio_write(a, v); }
inline uint32_t device_sio_tick(int32_t cycles) { return g_device_port.sio_tick(cycles); }
inline void device_sio_advance(uint32_t cycles) { g_device_port.sio_advance(cycles); }
inline uint32_t device_sio_cycles_to_irq(uint32_t imask) { return g_device_port.sio_cycles_to_irq(imask); }
inline int device_sio_step_is_idle() { return g_device_port.sio_step_is_idle(); }
inline void device_sio_card_handoff_on_imask(uint32_t old_mask, uint32_t new_mask) {
    g_device_port.sio_card_handoff_on_imask(old_mask, new_mask);
}
inline uint32_t device_sio_seq() { return g_device_port.sio_seq(); }
inline int device_sio_card_protocol_active() { return g_device_port.sio_card_protocol_active(); }
inline uint32_t device_sio_card_progress_seq() { return g_device_port.sio_card_progress_seq(); }

inline int device_cdrom_read(uint32_t a) { return g_device_port.cdrom_read(a); }
inline void device_cdrom_write(uint32_t a, uint32_t v) { g_device_port.cdrom_write(a, v); }
inline uint32_t device_cdrom_cycles_to_irq(uint32_t mask) { return g_device_port.cdrom_cycles_to_irq(mask); }
inline int device_cdrom_presented_irq_waits() { return g_device_port.cdrom_presented_irq_waits(); }
inline int device_cdrom_step_is_idle() { return g_device_port.cdrom_step_is_idle(); }
inline void device_cdrom_advance(uint32_t cycles) { g_device_port.cdrom_advance(cycles); }
inline int device_cdrom_dma_ready() { return g_device_port.cdrom_dma_ready(); }
inline uint32_t device_cdrom_dma_read() { return g_device_port.cdrom_dma_read(); }
inline unsigned device_cdrom_dma_sector_word_count() {
    return g_device_port.cdrom_dma_sector_word_count ? g_device_port.cdrom_dma_sector_word_count() : 0;
}
inline int device_cdrom_setloc_lba() { return g_device_port.cdrom_setloc_lba ? g_device_port.cdrom_setloc_lba() : -1; }
inline void device_cdrom_sector_state(DeviceCdSectorState* out) {
    *out = DeviceCdSectorState{};
    if (g_device_port.cdrom_sector_state) g_device_port.cdrom_sector_state(out);
}
inline int device_cdrom_load_in_progress() {
    return g_device_port.cdrom_load_in_progress ? g_device_port.cdrom_load_in_progress() : 0;
}
inline int device_cdrom_notify_game_started() {
    return g_device_port.cdrom_notify_game_started ? g_device_port.cdrom_notify_game_started() : 0;
}

inline uint32_t device_spu_read(uint32_t a) { return g_device_port.spu_read(a); }
inline void device_spu_write(uint32_t a, uint32_t v) { g_device_port.spu_write(a, v); }
inline uint32_t device_spu_dma_write(uint32_t word) { return g_device_port.spu_dma_write(word); }
inline uint32_t device_spu_dma_read() { return g_device_port.spu_dma_read(); }
inline uint16_t device_spu_ctrl_read() { return g_device_port.spu_ctrl_read(); }

inline uint32_t gpu_core_read_gpustat() { return g_gpu_core_port.read_gpustat(); }
inline uint32_t gpu_core_read_gpuread() { return g_gpu_core_port.read_gpuread(); }
inline void gpu_core_write_gp0(uint32_t word) { g_gpu_core_port.write_gp0(word); }
inline void gpu_core_write_gp1(uint32_t word) { g_gpu_core_port.write_gp1(word); }
inline void gpu_core_set_gp0_source(uint32_t address) { g_gpu_core_port.set_gp0_source(address); }
inline void gpu_core_vblank_tick() { g_gpu_core_port.vblank_tick(); }
inline void gpu_core_vblank_clear_deferred_present() {
    if (g_gpu_core_port.vblank_clear_deferred_present) g_gpu_core_port.vblank_clear_deferred_present();
}
inline void gpu_core_validate_linked_list_header(uint32_t address, uint32_t header) {
    g_gpu_core_port.validate_linked_list_header(address, header);
}
inline void gpu_core_validate_linked_list_node(uint32_t address, uint32_t words) {
    g_gpu_core_port.validate_linked_list_node(address, words);
}
inline void gpu_core_set_gp0_linked_list_node(uint32_t address, uint32_t words) {
    g_gpu_core_port.set_gp0_linked_list_node(address, words);
}
inline bool gpu_core_takes_empty_linked_list_runs() { return g_gpu_core_port.empty_linked_list_nodes != nullptr; }
inline void gpu_core_empty_linked_list_nodes(const uint32_t* entries, uint32_t count) {
    g_gpu_core_port.empty_linked_list_nodes(entries, count);
}
inline void gpu_core_begin_linked_list() {
    if (g_gpu_core_port.begin_linked_list) g_gpu_core_port.begin_linked_list();
}
inline void gpu_core_prepass_linked_list(uint32_t head) {
    if (g_gpu_core_port.prepass_linked_list) g_gpu_core_port.prepass_linked_list(head);
}
inline void gpu_core_end_linked_list() {
    if (g_gpu_core_port.end_linked_list) g_gpu_core_port.end_linked_list();
}
inline void gpu_core_restore_linked_list_rank(int32_t rank) {
    if (g_gpu_core_port.restore_linked_list_rank) g_gpu_core_port.restore_linked_list_rank(rank);
}

// The freeze diagnostics' reads, with an absent device's answer (zeros).
inline void device_sio_freeze_diag(int* pending, int* countdown, uint16_t* stat, uint16_t* ctrl, int* card_active) {
    if (g_device_port.sio_freeze_diag) return g_device_port.sio_freeze_diag(pending, countdown, stat, ctrl, card_active);
    *pending = *countdown = *card_active = 0;
    *stat = *ctrl = 0;
}
inline uint32_t device_sio_mc_max_state() {
    return g_device_port.sio_mc_max_state ? g_device_port.sio_mc_max_state() : 0;
}
inline uint32_t device_sio_tx_writes() { return g_device_port.sio_tx_writes ? g_device_port.sio_tx_writes() : 0; }
inline uint64_t device_gp0_write_count() {
    return g_gpu_core_port.gp0_write_count ? *g_gpu_core_port.gp0_write_count : 0;
}
