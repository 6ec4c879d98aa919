// The console's CD-ROM controller: four byte-wide ports at 0x1F801800-0x1F801803,
// the command set with first and second responses, interrupt delivery on line 2,
// the read stream with its sector ring and CD DMA, the snapshot section, the disc
// roster with the lid, warm routes and timing statistics. Everything runs on the
// emulation thread and is a function of the guest cycle counter.
#pragma once

#include <cstddef>
#include <cstdint>

struct IsoHandle;  // devices/disc/iso_interface.h

// ---- Registers and lifecycle ----
int cdrom_read(uint32_t address);
void cdrom_write(uint32_t address, uint32_t value);
// Reset; a non-null path (re)opens the disc image (a failed open leaves no disc).
void cdrom_init(const char* path);
// The same on an image already open (the start-up's mounted disc, shared with
// the drive through `handle`, which the drive then owns); null: no disc.
void cdrom_init_mounted(IsoHandle* handle);
int cdrom_has_disc();

// ---- Timing ----
void cdrom_advance(uint32_t cycles);
// Cycles to the controller's next event on the lines of `mask` (line 2); an
// interrupt already presented that only waits for the guest's acknowledge is
// no event while cdrom_presented_irq_waits() holds.
uint32_t cdrom_cycles_to_irq(uint32_t mask);
// 1 while the presented interrupt waits for the acknowledge and the controller
// has nothing else to step: any register access may end the wait, so the
// devices' next event is taken again after it.
int cdrom_presented_irq_waits(void);
// 1 while a step of any length would change nothing in the controller;
// cdrom_cycles_to_irq then gives no event on any line.
int cdrom_step_is_idle(void);
void cdrom_tick();

// ---- Read stream and CD DMA ----
int cdrom_dma_ready();
uint32_t cdrom_dma_read();
unsigned cdrom_dma_sector_word_count();
int cdrom_get_setloc_lba();
void cdrom_set_game_speed(int divisor);
int cdrom_notify_game_started();
void cdrom_set_speed(int divisor);
void cdrom_set_instant_rate(int rate);
int cdrom_get_instant_rate();
int cdrom_get_delivered_lba();
int cdrom_xa_stream_active();

// ---- Snapshot and post-load timing ----
unsigned cdrom_snapshot_bytes();
void cdrom_snapshot_write(uint8_t* buffer);
int cdrom_snapshot_read(const uint8_t* buffer, size_t size);
// The read's checks alone: 1 when the read would accept the section.
int cdrom_snapshot_validate(const uint8_t* buffer, size_t size);
void cdrom_accelerate_after_savestate();
void cdrom_savestate_boost_vblank();
int cdrom_savestate_cd_wait_active();
int cdrom_savestate_boost_vblanks_remaining();
void cdrom_resync_deadlines_after_restore();
void cdrom_apply_savestate_delay_caps(int log);

// ---- Disc roster and lid ----
void cdrom_disc_roster_set(const char* const* paths, int count, int selected);
int cdrom_disc_roster_count();
const char* cdrom_disc_roster_path(int n);
int cdrom_disc_selected();
int cdrom_disc_select(int n);
void debug_force_cd_reinsert();
int cdrom_mounted_sector_count();
int cdrom_mounted_track_count();
// Why the mounted image is cut short (iso_cut_warning), "" when it is whole.
const char* cdrom_mounted_cut_warning();
// Why audio tracks of the mounted cue sheet are left out (iso_track_warning), or "".
const char* cdrom_mounted_track_warning();

// ---- Warm routes, read bursts and timing statistics ----
struct CdReadBurst {
    uint32_t start_frame;
    uint32_t end_frame;
    uint64_t start_ms;
    uint64_t end_ms;
    uint32_t sectors;
    uint32_t rate;
    uint32_t divisor;
};

struct CdTimingRecord {
    uint64_t sequence;
    uint64_t due;
    uint64_t buffer;
    uint64_t irq_arm;
    uint64_t intc;
    uint32_t frame;
    int32_t lba;
    uint8_t flags;  // 0x01 data, 0x02 during DMA, 0x04 held back, 0x08 lost, 0x10 armed, 0x20 seen
};

void cdrom_register_warm_route(int32_t arm_lba, const int32_t* lbas, int count, int rate);
void cdrom_warm_route_set_enabled(int on);
void cdrom_warm_route_stats_json(char* buffer, int size);
int cdrom_get_bursts(CdReadBurst* out, int count);
unsigned cdrom_get_burst_total();
void cdrom_timing_reset();
uint64_t cdrom_timing_total();
int cdrom_timing_record(uint64_t sequence, CdTimingRecord* out);
void cdrom_timing_stats_json(char* buffer, int size);
uint64_t cdrom_get_dataready_fires();
int cdrom_load_in_progress();
int cdrom_data_read_active();
int cdrom_fmv_stream_pending();
