// State and steps shared by the CD-ROM controller's source files.
#pragma once

#include <cstdint>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_runtime_services.h"
#include "devices/disc/iso_interface.h"

// Read acceleration: divisor in effect (1 normal, N >= 2 faster, 0 instant), the
// divisor to take at game start, and the instant budget in sectors per frame.
extern int32_t g_disc_speed_divisor;
extern int32_t g_game_divisor;
extern int32_t g_instant_max_per_frame;

namespace cdrom_internal {

// ---- Constants ----
constexpr uint32_t kSectorCycles1x = 451584;
constexpr uint32_t kSectorCycles2x = 225792;
constexpr uint32_t kFrameCycles = 564480;
constexpr uint32_t kMinDelay = 500;
constexpr uint32_t kPresentDelay = 5000;
constexpr uint32_t kHeldInt1Delay = 500;
constexpr uint64_t kLidOpenCycles = 67737600;
constexpr int kSlotBytes = 2340;
constexpr int kRingSlots = 8;

// ---- Registers and command state ----
struct QueuedCommand {
    uint8_t cmd;
    uint8_t params[16];
    int32_t count;
    int32_t queued;
};
struct PendingResponse {
    uint8_t cmd;
    int32_t active;
    int32_t phase;
    uint64_t due;
};
struct LidState {
    uint64_t close_due;  // 0 = none
    uint8_t open;
    uint8_t shell_latch;
};

extern uint8_t index_reg, stat_reg, mode_reg, request_reg, irq_enable, irq_flag;
extern uint8_t param_fifo[16];
extern int32_t param_count;
extern uint8_t response_fifo[16];
extern int32_t response_read, response_count;
extern QueuedCommand queued_cmd;
extern PendingResponse pending;
extern uint8_t seek_min, seek_sec, seek_sect;
extern int32_t s_setloc_lba;
extern bool setloc_pending;
extern int32_t setloc_seek_far;
extern uint8_t filter_file, filter_channel;
extern uint8_t cd_pending_vol[4];
extern IsoHandle* iso_handle;
extern LidState s_lid;
extern int32_t s_lid_irq_pending;

// ---- Interrupt delivery ----
extern uint64_t cdrom_irq_present_due;
extern int32_t cdrom_intc_request_latched;
extern uint32_t cdrom_irq_generation;
extern uint32_t cdrom_intc_latched_generation;
extern uint8_t pending_dataready, pending_dataready_stat;
extern int32_t pending_dataready_slot;
extern uint64_t pending_present_due;

// ---- Sector ring and read stream ----
struct CdSectorSlot {
    uint8_t data[kSlotBytes];
    int32_t size;
    int32_t read_pos;
};
struct LastSectorDescription {
    int32_t size;
    uint32_t frame;
    uint8_t mode;
    uint8_t raw;
    uint8_t raw_mode;
    uint8_t file, channel, submode, coding;
};
extern CdSectorSlot s_sector_ring[kRingSlots];
extern int32_t s_ring_read, s_ring_write;
extern int32_t reading;
extern uint8_t read_cmd;
extern int32_t read_min, read_sec, read_sect;
extern int32_t read_delay;
extern uint64_t s_cd_timing_next_due;
extern uint32_t s_accel_block_accum;
extern uint8_t last_sector_buffer[kSlotBytes];
extern int32_t last_sector_lba;
extern LastSectorDescription s_last_sector;
// The position a completed seek reached: GetlocL reports it (its header, mode 2)
// until the next sector is read; -1 when there is none.
extern int32_t s_seek_reached_lba;
extern uint64_t s_int1_pended, s_int1_lost, s_ring_starved, s_ring_dropped;
extern uint64_t s_accel_consumer_waits, s_accel_consumer_wait_cycles, s_dataready_fires;

// ---- Warm routes and timing records ----
extern int32_t s_warm_route_active;
extern int64_t s_cd_timing_irq_seq;
extern int64_t s_cd_timing_pending_seq;

// ---- Helpers ----
inline uint64_t now() { return psx_cycle_count; }
inline uint8_t bcd_decode(uint8_t v) { return (uint8_t)((v >> 4) * 10 + (v & 0x0F)); }
inline uint8_t bcd_encode(uint32_t v) { return (uint8_t)(((v / 10) % 16) * 16 + v % 10); }
inline int32_t msf_to_lba(int32_t m, int32_t s, int32_t f) { return m * 4500 + s * 75 + f - 150; }
inline int32_t read_position_lba() { return msf_to_lba(read_min, read_sec, read_sect); }
inline uint32_t cap31(uint64_t v) { return v > 0x7FFFFFFFu ? 0x7FFFFFFFu : (uint32_t)v; }
inline uint32_t cycles_until(uint64_t due) { return (due == 0 || now() >= due) ? 0 : cap31(due - now()); }
inline bool slot_has_unread(const CdSectorSlot& s) { return s.size > 0 && s.read_pos < s.size; }
inline CdSectorSlot& host_slot() { return s_sector_ring[s_ring_read & (kRingSlots - 1)]; }
inline uint32_t sector_time() { return (mode_reg & 0x80) ? kSectorCycles2x : kSectorCycles1x; }
// The guest has not taken the last sector: an INT1 is held back, or an interrupt is
// unacknowledged while no CD DMA runs.
inline bool guest_not_consumed() {
    return pending_dataready || (irq_flag != 0 && !dma_cdrom_transfer_active());
}

// ---- Steps (cdrom.cpp) ----
void set_irq(uint8_t type);
void present_cdrom_irq();
void process_pending();
void exec_command(uint8_t command);
void response_clear();
void response_push(uint8_t byte);
void stop_read_stream();
void drop_held_int1();
void stop_cdda();
void reset_audio_input();  // XA decoder reset and the SPU's CD-audio input emptied

// ---- Read stream (cdrom_read_stream.cpp) ----
void start_read_stream(uint8_t cmd);
// False when nothing was delivered. A sector the image cannot deliver ends
// the read with the drive's error (s_sector_failed set); while an interrupt
// is unacknowledged the stream stays where it is and tries again later.
bool read_sector_at(int32_t min, int32_t sec, int32_t sect);
extern bool s_sector_failed;
void advance_read_position();
void read_stream_step(uint32_t cycles);
void ring_reset();
void read_stream_reset();

// ---- Lid (cdrom_disc.cpp) ----
void present_lid_open_irq_if_ready();
void lid_close_check();
void lid_clear();

// ---- Warm routes and statistics (cdrom_stats.cpp) ----
void warm_route_on_setloc(int32_t target);
void warm_routes_remove_all();
void warm_route_drop_state();
uint32_t warm_route_rate();  // rate of the active route, 32 for an invalid index
void warm_route_count_sector();
void warm_route_count_wait(uint32_t cycles);
enum ProbeKind { kProbeReadStart, kProbePause, kProbeSeek, kProbeMotor, kProbeStop };
void probe_count(ProbeKind kind, uint64_t cycles);
void stream_start_count();
uint64_t timing_open(uint64_t due, int32_t lba);
void timing_flag(int64_t seq, uint8_t flags);
void timing_armed(int64_t seq);
void timing_exposed();
void burst_note_sector();

// ---- Diagnostics (cdrom_debug.cpp) ----
void trace_cdrom(char kind, uint32_t addr, uint32_t val, uint8_t w);
void record_command_history(char kind, uint8_t cmd, const uint8_t* params, int count);
void record_sector_history(int32_t lba, int32_t size, bool have_raw, uint8_t raw_mode, uint8_t file,
                           uint8_t channel, uint8_t submode, uint8_t coding, bool delivered,
                           bool xa_decoded, bool skipped_xa, const uint8_t* bytes);
void debug_rings_clear();
extern int s_cmdlog_tracks;   // track count of the last GetTN, for the command log
extern int32_t s_cmdlog_td_lba;  // target LBA of the last GetTD with a parameter, -1 otherwise

}  // namespace cdrom_internal
