// Flight recorder of the CD-ROM controller: a trace of every register access,
// interrupt and sector event, a command history, a sector history and a state
// record filled on demand. The debug server renders them as JSON.
#pragma once

#include <cstdint>

// Fixed-size records for the controller's diagnostics, with the calls that read and clear them.
// Trace, command and sector records each carry a 64-bit seq and belong to rings of fixed length.
// The three getters hand out a pointer to const records, while the snapshot and last-sector calls
// fill a struct the caller provides.
struct CdTraceRecord {
    uint64_t seq;
    uint32_t addr;
    // Meaning depends on kind: the LBA for 'S', the word read for 'D'.
    uint32_t val;
    uint32_t func;
    uint32_t pc;
    uint32_t frame;
    uint32_t i_stat;
    // Case matters: 'S' is a sector read, 's' follows with the file, channel, submode and coding
    // bytes of one not delivered. 'O' has two uses: the lid opening, and a host slot that still
    // holds unread bytes when the next sector is due.
    uint8_t kind;
    uint8_t w;
    uint8_t index;
    uint8_t stat;
    uint8_t irq_enable;
    uint8_t irq_flag;
    uint8_t param;
    uint8_t resp_read;
    uint8_t resp_count;
    uint8_t sector_avail;
    uint8_t request;
    uint8_t mode;
    uint8_t pending_cmd;
    uint8_t pending;
    uint8_t reading;
    uint8_t read_cmd;
    uint32_t sector_pos;
    uint32_t sector_size;
    uint32_t pending_delay;
    int32_t read_delay;
};

struct CdCommandRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t frame;
    uint32_t func;
    uint32_t pc;
    uint32_t i_stat;
    uint8_t kind;  // 'Q' queued, 'C' executed
    uint8_t cmd;
    uint8_t param_count;
    uint8_t params[16];
    uint8_t stat;
    uint8_t request;
    uint8_t irq_enable;
    uint8_t irq_flag;
    uint8_t mode;
    uint8_t seek_msf[3];
    uint8_t read_msf[3];
    uint8_t read_cmd;
    uint8_t reading;
    uint8_t pending_cmd;
    uint8_t pending;
    uint8_t queued_cmd;
    uint8_t queued;
    uint8_t response_count;
    uint8_t response[16];
};

// Sectors withheld from the guest are recorded too; one the image cannot deliver leaves an 'E'
// trace entry instead.
struct CdSectorRecord {
    uint64_t seq;
    uint32_t lba;
    // 2048 for user data, 2340 for a whole sector, 2060 when mode bit 0x20 is set but the image
    // gave no raw sector.
    uint32_t size;
    uint32_t frame;
    uint8_t mode;
    uint8_t have_raw;
    uint8_t raw_mode;
    uint8_t xa_file;
    uint8_t xa_channel;
    uint8_t xa_submode;
    uint8_t xa_coding;
    // A sector decoded as XA audio is not delivered as data, and one rejected by the XA filter is
    // neither.
    uint8_t data_delivered;
    uint8_t xa_audio_delivered;
    uint8_t skip_reason;
    uint16_t bytes_len;
    uint8_t hex[128];
};

struct CdromDebugState {
    uint64_t trace_seq;
    uint8_t index, stat, request, irq_enable, irq_flag, mode;
    uint8_t seek_min, seek_sec, seek_sect;
    uint8_t pending_cmd, queued_cmd, queued, queued_param_count;
    int32_t has_disc, param_count, response_read, response_count;
    int32_t sector_pos, sector_avail, sector_size;
    int32_t reading, read_min, read_sec, read_sect;
    uint8_t read_cmd, filter_file, filter_channel, muted;
    int32_t read_delay;
    uint32_t irq_present_in;
    int32_t pending_active;
    uint32_t pending_in;
    int32_t pending_phase;
    int32_t speed_divisor;
    uint32_t i_stat;
    int32_t last_lba, last_size;
    uint32_t last_frame;
    uint8_t last_mode, last_have_raw;
    uint64_t read_hold_cycles, read_hold_events;
    // A held INT1 counts as lost when a newer sector replaces it; a slot counts as dropped when it
    // is overwritten with bytes unread.
    uint64_t int1_pended, int1_lost, ring_starved, ring_dropped;
    uint64_t accel_consumer_waits, accel_consumer_wait_cycles;
    uint8_t int1_pending_now;
};

struct CdLastSectorInfo {
    int32_t available;
    int32_t read_pos;
    int32_t size;
    int32_t lba;
    int32_t last_size;
    uint32_t frame;
    uint8_t mode;
    uint8_t have_raw;
};

uint64_t cdrom_debug_get_trace(const CdTraceRecord** out);
uint64_t cdrom_debug_get_command_history(const CdCommandRecord** out);
uint64_t cdrom_debug_get_sector_history(const CdSectorRecord** out);
void cdrom_debug_clear_trace();
void cdrom_debug_clear_command_history();
void cdrom_debug_clear_sector_history();
void cdrom_debug_snapshot(CdromDebugState* state);
unsigned cdrom_debug_copy_last_sector(unsigned offset, unsigned length, uint8_t* dest, CdLastSectorInfo* info);
void cd_bisect_cmd_log(const char* label, uint8_t cmd, const uint8_t* params, int count);

// At 64 bytes a record the trace takes 4 MiB, so new fields are costly.
constexpr int kCdTraceRing = 65536;
constexpr int kCdCommandRing = 8192;
constexpr int kCdSectorRing = 8192;
