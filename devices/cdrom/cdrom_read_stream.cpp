// CD-ROM read stream: sector timing with acceleration, reading one sector from the
// image, the eight-slot sector ring behind the data FIFO, and CD DMA.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/cdrom/cdrom_debug.h"
#include "devices/cdrom/cdrom_internal.h"
#include "devices/spu/spu.h"
#include "devices/spu/xa_adpcm.h"

int32_t g_disc_speed_divisor = 1;
int32_t g_game_divisor = 1;
int32_t g_instant_max_per_frame = 32;

namespace cdrom_internal {

CdSectorSlot s_sector_ring[kRingSlots];
int32_t s_ring_read, s_ring_write;
int32_t reading;
uint8_t read_cmd;
int32_t read_min, read_sec, read_sect;
int32_t read_delay;
uint64_t s_cd_timing_next_due;
uint32_t s_accel_block_accum;
uint8_t last_sector_buffer[kSlotBytes];
int32_t last_sector_lba = -1;
LastSectorDescription s_last_sector;
int32_t s_seek_reached_lba = -1;
bool s_sector_failed;
uint64_t s_int1_pended, s_int1_lost, s_ring_starved, s_ring_dropped;
uint64_t s_accel_consumer_waits, s_accel_consumer_wait_cycles, s_dataready_fires;

namespace {

// A switch from the environment, looked up once: set, non-empty, not starting with 0.
bool env_switch(const char* name, int& cache) {
    if (cache < 0) {
        const char* v = std::getenv(name);
        cache = (v && v[0] && v[0] != '0') ? 1 : 0;
    }
    return cache == 1;
}
int s_env_bisect = -1;
int s_env_dma_trace = -1;

bool accelerable() { return !xa_stream_active && !(mode_reg & 0x48); }

// The read ends as the drive ends one it cannot go on with: the stream stops
// and the guest gets INT5 with the error and seek-error bits.
void end_read_with_error() {
    stop_read_stream();
    drop_held_int1();
    stat_reg &= 0xDF;
    response_clear();
    response_push((uint8_t)(stat_reg | 0x05));
    set_irq(5);
}

// A sector inside the disc that the image cannot deliver (a CHD hunk that
// does not decode, a failed read of the image file, a data sector whose
// sync pattern or mode byte is damaged). Zeros or garbage counted as read
// would hand the guest data its disc does not hold, and a loader would take
// them for the file: the read ends with the drive's error instead, as one
// past the disc's end does, so that the guest's own retry or error path runs.
// With an interrupt unacknowledged the guest is told once it has taken it.
bool s_failure_told;
// A read past the end of a cut image, told once in the start's words.
bool s_cut_told;
// Set once the game's own code runs (before, the console's start-up reads).
bool s_game_reads;
void tell_read_past_cut(int32_t lba) {
    if (s_cut_told) return;
    s_cut_told = true;
    std::fprintf(stderr, "quillomar: cdrom: the %s read sector %d, past the end of the cut image (%s); the drive "
                         "reports a read error\n",
                 s_game_reads ? "game" : "console's start-up", (int)lba, iso_cut_warning(iso_handle));
}
void fail_sector_read(int32_t lba) {
    s_sector_failed = true;
    trace_cdrom('E', 0, (uint32_t)lba, 0);
    if (lba >= 0 && iso_past_cut(iso_handle, (uint32_t)lba)) {
        tell_read_past_cut(lba);
    } else if (!s_failure_told) {
        s_failure_told = true;
        const char* why = iso_handle ? iso_last_error(iso_handle) : "";
        std::fprintf(stderr,
                     "quillomar: cdrom: sector %d of the disc image could not be read%s%s%s; the drive reports a "
                     "read error\n",
                     (int)lba, why[0] ? " (" : "", why, why[0] ? ")" : "");
    }
    if (irq_flag == 0) end_read_with_error();
}

// Delay of an accelerated data sector (warm route, instant budget or divisor) from `base`.
uint32_t accelerated_delay(uint32_t base) {
    uint32_t d;
    if (s_warm_route_active)
        d = kFrameCycles / warm_route_rate();
    else if (g_disc_speed_divisor == 0)
        d = kFrameCycles / (uint32_t)g_instant_max_per_frame;
    else
        d = base / (uint32_t)g_disc_speed_divisor;
    return d < kMinDelay ? kMinDelay : d;
}

}  // namespace

void ring_reset() {
    for (CdSectorSlot& s : s_sector_ring) {
        std::memset(s.data, 0, sizeof s.data);
        s.size = 0;
        s.read_pos = 0;
    }
    s_ring_read = s_ring_write = 0;
}

void read_stream_reset() {
    last_sector_lba = -1;
    s_last_sector = LastSectorDescription{};
    s_seek_reached_lba = -1;
}

void advance_read_position() {
    if (++read_sect >= 75) {
        read_sect = 0;
        if (++read_sec >= 60) {
            read_sec = 0;
            read_min += 1;
        }
    }
}

void start_read_stream(uint8_t cmd) {
    // 1. CD-DA stops.
    cdda_playing = 0;
    cdda_data_end_pending = 0;
    stat_reg &= 0x7F;
    // 2. Slots emptied, data request cleared, held-back INT1 dropped.
    for (CdSectorSlot& s : s_sector_ring) s.size = s.read_pos = 0;
    request_reg &= 0x7F;
    s_ring_read = s_ring_write = 0;
    drop_held_int1();
    // 3.
    if (mode_reg & 0x40) reset_audio_input();
    // 4.
    setloc_pending = false;
    read_min = seek_min;
    read_sec = seek_sec;
    read_sect = seek_sect;
    read_cmd = cmd;
    // 5. First delay.
    uint32_t d = 2 * sector_time();
    if (accelerable()) d = accelerated_delay(d);
    if (d < kMinDelay) d = kMinDelay;
    // 6.
    probe_count(kProbeReadStart, d);
    read_delay = (int32_t)d;
    s_cd_timing_next_due = now() + d;
    s_accel_block_accum = 0;
    stream_start_count();
    // 7.
    reading = 1;
    stat_reg = (uint8_t)((stat_reg & 0x7F) | 0x20);
    event_ring_record_aux(9, 18, (int32_t)d);
    // 8.
    if (env_switch("PSX_RB_CD_BISECT", s_env_bisect)) {
        std::fprintf(stderr,
                     "quillomar: rb cd-bisect ReadN-arm cyc=%llu csv=%u rd0=%d mode=%02x div=%d cmd=%02x "
                     "lba=%d seek=%02d:%02d:%02d irq_f=%02x present_d=%d\n",
                     (unsigned long long)now(), interrupts_get_cycles_since_vblank(), (int)d, mode_reg,
                     g_disc_speed_divisor, cmd, read_position_lba(), read_min, read_sec, read_sect, irq_flag,
                     (int)cycles_until(cdrom_irq_present_due));
    }
}

bool read_sector_at(int32_t min, int32_t sec, int32_t sect) {
    const int32_t lba = msf_to_lba(min, sec, sect);
    uint8_t raw[2352];
    uint8_t data[2048];
    bool have_raw = false;
    uint8_t raw_mode = 0, file = 0, channel = 0, submode = 0, coding = 0;
    std::memset(data, 0, sizeof data);
    s_sector_failed = false;
    if (iso_handle && lba >= 0) {
        if (iso_read_raw_sector(iso_handle, (uint32_t)lba, raw, sizeof raw) == 1) {
            have_raw = true;
            raw_mode = raw[15];
            // The reader's rule for the user data: a damaged data sector is
            // the drive's read error, as an undecodable one is.
            if (iso_raw_sector_user_data(iso_handle, (uint32_t)lba, raw, data) != 1) {
                fail_sector_read(lba);
                return false;
            }
            if (raw_mode == 2) {
                file = raw[16];
                channel = raw[17];
                submode = raw[18];
                coding = raw[19];
            }
        } else if (iso_read_sector(iso_handle, (uint32_t)lba, data, sizeof data) != 1) {
            fail_sector_read(lba);
            return false;
        }
    }

    const uint32_t xa_id = ((uint32_t)file << 16) | ((uint32_t)channel << 8) | coding;
    const bool realtime_audio = have_raw && raw_mode == 2 && (submode & 0x04) && (submode & 0x40);
    bool decoded = false;
    if (realtime_audio && (mode_reg & 0x40) && !cd_muted) {
        if ((mode_reg & 0x08) && (file != filter_file || channel != filter_channel)) {
            trace_cdrom('a', 0, xa_id, 0);
        } else {
            uint32_t trace_value = 0;
            if (xa_decode_and_push(raw, (uint32_t)lba, &trace_value) < 0) {
                trace_cdrom('X', 0, xa_id, 0);
            } else {
                decoded = true;
                trace_cdrom('A', 0, trace_value, 0);
            }
        }
    }
    const bool filtered_out = realtime_audio && (mode_reg & 0x08);
    const bool delivered = !decoded && !filtered_out;

    // End of an XA file.
    if ((submode & 0x80) && (submode & 0x04) &&
        (!(mode_reg & 0x08) || (file == filter_file && channel == filter_channel))) {
        xa_data_end_pending = 1;
        if (mode_reg & 0x02) {
            stop_read_stream();
            drop_held_int1();
        }
    }

    const uint8_t* history_bytes = data;
    int32_t size = 2048;
    if (delivered) {
        const int32_t target = (s_ring_write + 1) & (kRingSlots - 1);
        CdSectorSlot& slot = s_sector_ring[target];
        if (slot_has_unread(slot)) s_ring_dropped++;
        std::memset(slot.data, 0, sizeof slot.data);
        if ((mode_reg & 0x20) && have_raw) {
            std::memcpy(slot.data, raw + 12, 2340);
            size = 2340;
        } else if (mode_reg & 0x20) {
            slot.data[0] = bcd_encode((uint32_t)min);
            slot.data[1] = bcd_encode((uint32_t)sec);
            slot.data[2] = bcd_encode((uint32_t)sect);
            slot.data[3] = 0x02;
            std::memcpy(slot.data + 12, data, 2048);
            size = 2060;
        } else {
            std::memcpy(slot.data, data, 2048);
            size = 2048;
        }
        slot.size = size;
        slot.read_pos = 0;
        s_ring_write = target;
        std::memset(last_sector_buffer, 0, sizeof last_sector_buffer);
        std::memcpy(last_sector_buffer, slot.data, (size_t)size);
        history_bytes = slot.data;
        burst_note_sector();
        if (s_warm_route_active) warm_route_count_sector();
    } else {
        std::memset(last_sector_buffer, 0, sizeof last_sector_buffer);
        std::memcpy(last_sector_buffer, data, 2048);
    }
    last_sector_lba = lba;
    s_seek_reached_lba = -1;

    s_last_sector.size = size;
    s_last_sector.frame = s_frame_count;
    s_last_sector.mode = mode_reg;
    s_last_sector.raw = have_raw ? 1 : 0;
    s_last_sector.raw_mode = raw_mode;
    s_last_sector.file = file;
    s_last_sector.channel = channel;
    s_last_sector.submode = submode;
    s_last_sector.coding = coding;
    record_sector_history(lba, size, have_raw, raw_mode, file, channel, submode, coding, delivered, decoded,
                          !delivered, history_bytes);
    trace_cdrom('S', 0, (uint32_t)lba, 0);
    if (!delivered) {
        trace_cdrom('s', 0,
                    ((uint32_t)file << 24) | ((uint32_t)channel << 16) | ((uint32_t)submode << 8) | coding, 0);
    }
    return delivered;
}

namespace {

// The read position lies at or after the mounted disc's sector count. With
// no interrupt outstanding the stream stops and the drive answers INT5 with
// the error and seek-error bits; otherwise it tries again a sector time later.
bool read_past_disc_end() {
    if (!iso_handle) return false;
    const int32_t lba = read_position_lba();
    if (lba < 0 || (uint32_t)lba < iso_sector_count(iso_handle)) return false;
    if (iso_past_cut(iso_handle, (uint32_t)lba)) tell_read_past_cut(lba);
    if (irq_flag != 0) {
        read_delay = (int32_t)sector_time();
        s_cd_timing_next_due = now() + (uint64_t)read_delay;
        return true;
    }
    end_read_with_error();
    return true;
}

}  // namespace

void read_stream_step(uint32_t cycles) {
    if (!reading) return;
    // 1. Consumer gate.
    const bool not_consumed = guest_not_consumed();
    if (s_warm_route_active && not_consumed) {
        warm_route_count_wait(cycles);
        return;
    }
    if (!xa_stream_active && !(mode_reg & 0x68) && g_disc_speed_divisor != 1 && not_consumed &&
        s_accel_block_accum < sector_time()) {
        s_accel_block_accum += cycles;
        s_accel_consumer_waits++;
        s_accel_consumer_wait_cycles += cycles;
        return;
    }
    // 2.
    read_delay -= (int32_t)cycles;
    if (read_delay > 0) return;
    // Past the disc's last sector there is nothing to read: the stream ends
    // with a seek error once the guest has taken the previous interrupt.
    if (read_past_disc_end()) return;
    // 3.
    const int64_t seq =
        (int64_t)timing_open(s_cd_timing_next_due ? s_cd_timing_next_due : now(), read_position_lba());
    if (irq_flag != 0) {
        // 4. Interrupt unacknowledged.
        const bool dma = dma_cdrom_transfer_active() != 0;
        const bool delivered = read_sector_at(read_min, read_sec, read_sect);
        if (s_sector_failed) {
            // Tried again once the guest has taken its interrupt.
            read_delay = (int32_t)sector_time();
            s_cd_timing_next_due = now() + (uint64_t)read_delay;
            return;
        }
        advance_read_position();
        if (delivered) {
            s_ring_read = s_ring_write;
            if (dma) {
                timing_flag(seq, 0x01 | 0x02);
            } else {
                timing_flag(seq, 0x01 | 0x04);
                if (pending_dataready) {
                    s_int1_lost++;
                    trace_cdrom('P', 0, (uint32_t)last_sector_lba, 0);
                    timing_flag(s_cd_timing_pending_seq, 0x08);
                }
                pending_dataready = 1;
                pending_dataready_stat = stat_reg;
                pending_dataready_slot = s_ring_write;
                s_cd_timing_pending_seq = seq;
                s_int1_pended++;
            }
        }
    } else {
        // 5. No interrupt outstanding.
        if (slot_has_unread(host_slot())) trace_cdrom('O', 0, (uint32_t)host_slot().read_pos, 0);
        const bool delivered = read_sector_at(read_min, read_sec, read_sect);
        if (s_sector_failed) return;  // the read ended with the drive's error
        advance_read_position();
        bool armed = false;
        if (xa_data_end_pending) {
            xa_data_end_pending = 0;
            response_clear();
            response_push(stat_reg);
            set_irq(4);
            armed = true;
        } else if (delivered) {
            response_clear();
            response_push(stat_reg);
            s_ring_read = s_ring_write;
            set_irq(1);
            s_dataready_fires++;
            armed = true;
        }
        if (armed) {
            timing_flag(seq, 0x01);
            timing_armed(seq);
        }
    }
    if (!reading) return;  // stopped by an end of file with auto pause
    // 6. Re-arm.
    s_accel_block_accum = 0;
    const uint32_t base = sector_time();
    const uint32_t d = accelerable() ? accelerated_delay(base) : base;
    read_delay += (int32_t)d;
    if (read_delay <= 0) read_delay = (int32_t)d;
    s_cd_timing_next_due = now() + (uint64_t)read_delay;
}

}  // namespace cdrom_internal

using namespace cdrom_internal;

int cdrom_dma_ready() {
    if (!(request_reg & 0x80)) return 0;
    const CdSectorSlot& slot = host_slot();
    if (!slot_has_unread(slot) && s_ring_read != s_ring_write) s_ring_starved++;
    return slot.size > 0 && slot.size - slot.read_pos >= 4 ? 1 : 0;
}

uint32_t cdrom_dma_read() {
    if (!(request_reg & 0x80)) return 0;
    CdSectorSlot& slot = host_slot();
    if (slot.size <= 0 || slot.read_pos < 0 || slot.size - slot.read_pos < 4) return 0;
    const uint8_t* b = slot.data + slot.read_pos;
    const uint32_t w = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
    slot.read_pos += 4;
    if (env_switch("PSX_CD_DMA_TRACE", s_env_dma_trace)) trace_cdrom('D', 0, w, 4);
    return w;
}

unsigned cdrom_dma_sector_word_count() {
    const CdSectorSlot& slot = host_slot();
    if (slot.size <= 0) return (mode_reg & 0x20) ? (2340 + 3) / 4 : 512;
    return (unsigned)(slot.size + 3) / 4;
}

int cdrom_get_setloc_lba() { return s_setloc_lba; }

void cdrom_set_game_speed(int divisor) { g_game_divisor = divisor < 0 ? 1 : divisor; }

int cdrom_notify_game_started() {
    s_game_reads = true;
    g_disc_speed_divisor = g_game_divisor;
    return g_disc_speed_divisor;
}

void cdrom_set_speed(int divisor) { g_disc_speed_divisor = divisor < 0 ? 1 : divisor; }

void cdrom_set_instant_rate(int rate) {
    g_instant_max_per_frame = rate < 1 ? 1 : (rate > 4096 ? 4096 : rate);
}

int cdrom_get_instant_rate() { return g_instant_max_per_frame; }

int cdrom_get_delivered_lba() { return last_sector_lba; }
