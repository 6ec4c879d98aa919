// CD-ROM snapshot section (4,935 bytes, little-endian, no header) and the shortened
// delays after a savestate load. Deadlines are stored as cycles remaining, so a
// section restores at any value of the cycle counter. A section read from a file is
// parsed whole and checked before anything of it is committed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/cdrom/cdrom_internal.h"
#include "devices/spu/xa_adpcm.h"

namespace {

using namespace cdrom_internal;

// parse_checked refuses a section of another length, so this number has to equal what walk counts.
// The scalar fields, FIFOs and reserved bytes take 255 bytes and the two sector buffers kSlotBytes
// each; with 2,340-byte buffers that gives 255 + 4,680 = 4,935.
constexpr unsigned kSectionBytes = 4935;
// Three seconds at 60 VBlanks per second.
constexpr uint32_t kBoostVblanks = 180;
// In CPU cycles: about 0.12 ms at 33,868,800 cycles per second.
constexpr uint32_t kDelayCap = 4096;

// The section's fields in their stored form.
struct Section {
    uint8_t index, stat, request, irq_enable, irq_flag;
    int32_t latch;
    // present_in holds cycles remaining, with 0 for "nothing waiting"; pend_in below is stored the
    // same way.
    uint32_t generation, latched_generation, present_in;
    uint8_t param_fifo[16];
    int32_t param_count;
    uint8_t response_fifo[16];
    int32_t response_read, response_count;
    uint8_t slot_data[kSlotBytes];
    // slot_unread is derived from the slot when captured; commit restores the slot from its
    // position and size alone.
    int32_t slot_pos, slot_unread, slot_size;
    uint8_t last_buffer[kSlotBytes];
    int32_t last_lba, last_size;
    // Both reserved fields are written as zeros and ignored by commit, but they still occupy their
    // 16 bytes in the layout.
    uint8_t reserved12[12];
    uint32_t reserved4;
    uint32_t last_frame;
    uint8_t last_mode, last_raw, last_raw_mode, last_file, last_channel, last_submode, last_coding;
    uint8_t seek_min, seek_sec, seek_sect;
    int32_t setloc_lba, seek_far, reading, read_min, read_sec, read_sect;
    uint8_t mode, read_cmd;
    int32_t read_delay;
    uint8_t filter_file, filter_channel, muted;
    int32_t cdda_playing, cdda_track, cdda_lba, cdda_delay, cdda_end_pending, xa_end_pending;
    uint64_t cdda_sectors_played;
    int32_t hist_l[2], hist_r[2];
    uint8_t xa_file, xa_channel, xa_coding;
    int32_t xa_active;
    int32_t divisor, game_divisor, instant_rate;
    uint8_t pend_cmd;
    int32_t pend_active;
    // Meaningful while pend_active is 1; capture stores 0 otherwise, so an old deadline does not
    // leak into the section.
    uint32_t pend_in;
    int32_t pend_phase;
    uint8_t q_cmd;
    uint8_t q_params[16];
    int32_t q_count, q_queued;
    uint8_t held_int1, held_int1_stat;
};

// Writes (out set), reads (in set) or only counts the fields.
struct Walker {
    // With both pointers null, a walk touches no memory and just adds up pos, which is how the
    // section's length is obtained.
    uint8_t* out = nullptr;
    const uint8_t* in = nullptr;
    size_t pos = 0;

    // There is no bounds check here or in num: the buffer must already be known to hold the whole
    // section.
    void raw(void* p, size_t n) {
        if (out) std::memcpy(out + pos, p, n);
        if (in) std::memcpy(p, in + pos, n);
        pos += n;
    }
    template <class T>
    void num(T& v) {
        // Bytes are shifted out one at a time, so the layout does not depend on the host's byte
        // order or on struct padding. A signed value keeps its low bytes: an int32_t of -1 is
        // stored as FF FF FF FF.
        uint8_t b[sizeof(T)];
        if (out) {
            for (size_t i = 0; i < sizeof(T); ++i) b[i] = (uint8_t)((uint64_t)v >> (8 * i));
            std::memcpy(out + pos, b, sizeof(T));
        }
        if (in) {
            // The bytes are gathered in 64 bits and then narrowed to the field's own type, so FF
            // FF FF FF read into an int32_t becomes -1 again.
            uint64_t x = 0;
            for (size_t i = 0; i < sizeof(T); ++i) x |= (uint64_t)in[pos + i] << (8 * i);
            v = (T)x;
        }
        pos += sizeof(T);
    }
};

// The order of these calls is the file format. Writing, reading and counting share this one list
// and so cannot disagree. Moving a field makes existing sections unreadable in meaning though not
// in length; adding one also changes the length that kSectionBytes must state.
void walk(Walker& w, Section& s) {
    w.num(s.index);
    w.num(s.stat);
    w.num(s.request);
    w.num(s.irq_enable);
    w.num(s.irq_flag);
    w.num(s.latch);
    w.num(s.generation);
    w.num(s.latched_generation);
    w.num(s.present_in);
    w.raw(s.param_fifo, 16);
    w.num(s.param_count);
    w.raw(s.response_fifo, 16);
    w.num(s.response_read);
    w.num(s.response_count);
    w.raw(s.slot_data, kSlotBytes);
    w.num(s.slot_pos);
    w.num(s.slot_unread);
    w.num(s.slot_size);
    w.raw(s.last_buffer, kSlotBytes);
    w.num(s.last_lba);
    w.num(s.last_size);
    w.raw(s.reserved12, 12);
    w.num(s.reserved4);
    w.num(s.last_frame);
    w.num(s.last_mode);
    w.num(s.last_raw);
    w.num(s.last_raw_mode);
    w.num(s.last_file);
    w.num(s.last_channel);
    w.num(s.last_submode);
    w.num(s.last_coding);
    w.num(s.seek_min);
    w.num(s.seek_sec);
    w.num(s.seek_sect);
    w.num(s.setloc_lba);
    w.num(s.seek_far);
    w.num(s.reading);
    w.num(s.read_min);
    w.num(s.read_sec);
    w.num(s.read_sect);
    w.num(s.mode);
    w.num(s.read_cmd);
    w.num(s.read_delay);
    w.num(s.filter_file);
    w.num(s.filter_channel);
    w.num(s.muted);
    w.num(s.cdda_playing);
    w.num(s.cdda_track);
    w.num(s.cdda_lba);
    w.num(s.cdda_delay);
    w.num(s.cdda_end_pending);
    w.num(s.xa_end_pending);
    w.num(s.cdda_sectors_played);
    w.num(s.hist_l[0]);
    w.num(s.hist_l[1]);
    w.num(s.hist_r[0]);
    w.num(s.hist_r[1]);
    w.num(s.xa_file);
    w.num(s.xa_channel);
    w.num(s.xa_coding);
    w.num(s.xa_active);
    w.num(s.divisor);
    w.num(s.game_divisor);
    w.num(s.instant_rate);
    w.num(s.pend_cmd);
    w.num(s.pend_active);
    w.num(s.pend_in);
    w.num(s.pend_phase);
    w.num(s.q_cmd);
    w.raw(s.q_params, 16);
    w.num(s.q_count);
    w.num(s.q_queued);
    w.num(s.held_int1);
    w.num(s.held_int1_stat);
}

void capture(Section& s) {
    // Clearing first gives the reserved bytes a fixed value, so equal drive states give equal
    // sections.
    s = Section{};
    s.index = index_reg;
    s.stat = stat_reg;
    s.request = request_reg;
    s.irq_enable = irq_enable;
    s.irq_flag = irq_flag;
    s.latch = cdrom_intc_request_latched;
    s.generation = cdrom_irq_generation;
    s.latched_generation = cdrom_intc_latched_generation;
    // An absolute deadline would mean nothing after a load at another cycle count, hence the
    // conversion to a remaining time, which commit adds to now() again.
    s.present_in = cycles_until(cdrom_irq_present_due);
    std::memcpy(s.param_fifo, param_fifo, 16);
    s.param_count = param_count;
    std::memcpy(s.response_fifo, response_fifo, 16);
    s.response_read = response_read;
    s.response_count = response_count;
    // Of the sector ring, just the slot the host is reading goes into the section; commit rebuilds
    // the ring around it.
    const CdSectorSlot& slot = host_slot();
    std::memcpy(s.slot_data, slot.data, kSlotBytes);
    s.slot_pos = slot.read_pos;
    s.slot_unread = slot_has_unread(slot) ? 1 : 0;
    s.slot_size = slot.size;
    std::memcpy(s.last_buffer, last_sector_buffer, kSlotBytes);
    s.last_lba = last_sector_lba;
    s.last_size = s_last_sector.size;
    s.last_frame = 0;  // host frame numbers stay out of the section
    s.last_mode = s_last_sector.mode;
    s.last_raw = s_last_sector.raw;
    s.last_raw_mode = s_last_sector.raw_mode;
    s.last_file = s_last_sector.file;
    s.last_channel = s_last_sector.channel;
    s.last_submode = s_last_sector.submode;
    s.last_coding = s_last_sector.coding;
    s.seek_min = seek_min;
    s.seek_sec = seek_sec;
    s.seek_sect = seek_sect;
    s.setloc_lba = s_setloc_lba;
    s.seek_far = setloc_seek_far;
    s.reading = reading;
    s.read_min = read_min;
    s.read_sec = read_sec;
    s.read_sect = read_sect;
    s.mode = mode_reg;
    s.read_cmd = read_cmd;
    s.read_delay = read_delay;
    s.filter_file = filter_file;
    s.filter_channel = filter_channel;
    s.muted = cd_muted;
    s.cdda_playing = cdda_playing;
    s.cdda_track = cdda_track;
    s.cdda_lba = cdda_lba;
    s.cdda_delay = cdda_delay;
    s.cdda_end_pending = cdda_data_end_pending;
    s.xa_end_pending = xa_data_end_pending;
    s.cdda_sectors_played = cdda_sectors_played;
    s.hist_l[0] = xa_hist_l[0];
    s.hist_l[1] = xa_hist_l[1];
    s.hist_r[0] = xa_hist_r[0];
    s.hist_r[1] = xa_hist_r[1];
    s.xa_file = xa_stream_file;
    s.xa_channel = xa_stream_channel;
    s.xa_coding = xa_stream_coding;
    s.xa_active = xa_stream_active;
    s.divisor = g_disc_speed_divisor;
    s.game_divisor = g_game_divisor;
    s.instant_rate = g_instant_max_per_frame;
    s.pend_cmd = pending.cmd;
    s.pend_active = pending.active;
    s.pend_in = pending.active ? cycles_until(pending.due) : 0;
    s.pend_phase = pending.phase;
    s.q_cmd = queued_cmd.cmd;
    std::memcpy(s.q_params, queued_cmd.params, 16);
    s.q_count = queued_cmd.count;
    s.q_queued = queued_cmd.queued;
    s.held_int1 = pending_dataready;
    s.held_int1_stat = pending_dataready_stat;
}

// Cycle counts the controller can hold: a sector delay never exceeds two sector
// times at single speed (the first read), an event never lies further ahead than
// the lid's open time (the longest command, reading the table of contents, is
// shorter). Room on either side keeps subtraction far from overflow.
constexpr int64_t kMaxSectorDelay = 4 * (int64_t)kSectorCycles1x;
constexpr uint32_t kMaxEventCycles = (uint32_t)kLidOpenCycles;

// Flags are stored as 32-bit integers, so a damaged section could hold values other than 0 and 1.
bool flag(int32_t v) { return v == 0 || v == 1; }
bool within(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }
// The decoder history is kept in 32-bit fields but has to stay within signed 16-bit samples.
bool sample(int32_t v) { return within(v, -32768, 32767); }

// Every count, index, position and divisor the controller uses to address its
// buffers or to divide: a section that breaks one is refused whole.
const char* check(const Section& s) {
    if (s.index > 3) return "register index";
    // The enable value may use its low five bits: 0x1F passes, 0x20 is refused.
    if (s.irq_flag > 7 || (s.irq_enable & 0xE0)) return "interrupt flag or enable";
    if (!flag(s.latch) || s.present_in > kMaxEventCycles) return "interrupt presentation";
    if (!within(s.param_count, 0, 16)) return "parameter count";
    // The count is tested first because it is the upper limit for the read position. A read
    // position equal to the count is valid and means that the response has been read to its end.
    if (!within(s.response_count, 0, 16) || !within(s.response_read, 0, s.response_count))
        return "response position";
    // -1 is accepted as a sector number here and for the Setloc target below; other negative
    // numbers are not.
    if (!within(s.last_lba, -1, INT32_MAX) || !within(s.last_size, 0, kSlotBytes)) return "last sector";
    if (!within(s.setloc_lba, -1, INT32_MAX) || !flag(s.seek_far)) return "seek target";
    // A negative delay is legal and means the sector is already overdue;
    // cdrom_resync_deadlines_after_restore treats it as due now.
    if (!within(s.read_delay, -kMaxSectorDelay, kMaxSectorDelay)) return "read delay";
    if (!within(s.cdda_delay, -kMaxSectorDelay, kMaxSectorDelay)) return "CD-DA delay";
    if (!flag(s.reading) || !within(s.read_min, 0, 255) || !within(s.read_sec, 0, 255) ||
        !within(s.read_sect, 0, 255))
        return "read position";
    if (!flag(s.cdda_playing) || !within(s.cdda_track, 0, 99) || !flag(s.cdda_end_pending) ||
        !flag(s.xa_end_pending))
        return "CD-DA play";
    if (!sample(s.hist_l[0]) || !sample(s.hist_l[1]) || !sample(s.hist_r[0]) || !sample(s.hist_r[1]) ||
        !flag(s.xa_active))
        return "XA decoder";
    // A divisor of 0 is accepted, while the per-frame rate has to be at least 1.
    if (s.divisor < 0 || s.game_divisor < 0 || !within(s.instant_rate, 1, 4096)) return "read speed";
    if (!flag(s.pend_active) || s.pend_in > kMaxEventCycles) return "second response";
    if (!within(s.q_count, 0, 16) || !flag(s.q_queued)) return "queued command";
    if (s.held_int1 > 1) return "held-back interrupt";
    return nullptr;
}

// Expects a section that check has accepted. Nothing here can fail, so the drive is not left half
// restored.
void commit(const Section& s) {
    index_reg = s.index;
    stat_reg = s.stat;
    request_reg = s.request;
    irq_enable = s.irq_enable;
    irq_flag = s.irq_flag;
    cdrom_intc_request_latched = s.latch;
    cdrom_irq_generation = s.generation;
    cdrom_intc_latched_generation = s.latched_generation;
    // A deadline of 0 stands for no presentation waiting, so a remaining time of 0 must not be
    // turned into now().
    cdrom_irq_present_due = s.present_in > 0 ? now() + s.present_in : 0;
    std::memcpy(param_fifo, s.param_fifo, 16);
    param_count = s.param_count;
    std::memcpy(response_fifo, s.response_fifo, 16);
    response_read = s.response_read;
    response_count = s.response_count;

    // The host slot becomes slot 0; the others are emptied.
    ring_reset();
    CdSectorSlot& slot = s_sector_ring[0];
    std::memcpy(slot.data, s.slot_data, kSlotBytes);
    slot.size = s.slot_size;
    slot.read_pos = s.slot_pos;
    // check does not look at the slot's size or position; they are brought into range here. A bad
    // size empties the slot instead of refusing the section, and a position beyond the size goes
    // back to the start.
    if (slot.size < 0 || slot.size > kSlotBytes) {
        slot.size = 0;
        slot.read_pos = 0;
    }
    if (slot.read_pos < 0 || slot.read_pos > slot.size) slot.read_pos = 0;
    // Has to name slot 0, the one slot that was filled above.
    pending_dataready_slot = 0;
    pending_present_due = 0;

    std::memcpy(last_sector_buffer, s.last_buffer, kSlotBytes);
    last_sector_lba = s.last_lba;
    s_seek_reached_lba = -1;  // not part of the record: the restored drive reports the last sector
    s_last_sector.size = s.last_size;
    s_last_sector.frame = s.last_frame;
    s_last_sector.mode = s.last_mode;
    s_last_sector.raw = s.last_raw;
    s_last_sector.raw_mode = s.last_raw_mode;
    s_last_sector.file = s.last_file;
    s_last_sector.channel = s.last_channel;
    s_last_sector.submode = s.last_submode;
    s_last_sector.coding = s.last_coding;
    seek_min = s.seek_min;
    seek_sec = s.seek_sec;
    seek_sect = s.seek_sect;
    s_setloc_lba = s.setloc_lba;
    setloc_seek_far = s.seek_far;
    setloc_pending = false;
    reading = s.reading;
    read_min = s.read_min;
    read_sec = s.read_sec;
    read_sect = s.read_sect;
    mode_reg = s.mode;
    read_cmd = s.read_cmd;
    read_delay = s.read_delay;
    filter_file = s.filter_file;
    filter_channel = s.filter_channel;
    cd_muted = s.muted;
    cdda_playing = s.cdda_playing;
    cdda_track = s.cdda_track;
    cdda_lba = s.cdda_lba;
    cdda_delay = s.cdda_delay;
    cdda_data_end_pending = s.cdda_end_pending;
    xa_data_end_pending = s.xa_end_pending;
    cdda_sectors_played = s.cdda_sectors_played;
    xa_hist_l[0] = s.hist_l[0];
    xa_hist_l[1] = s.hist_l[1];
    xa_hist_r[0] = s.hist_r[0];
    xa_hist_r[1] = s.hist_r[1];
    xa_stream_file = s.xa_file;
    xa_stream_channel = s.xa_channel;
    xa_stream_coding = s.xa_coding;
    xa_stream_active = s.xa_active;
    g_disc_speed_divisor = s.divisor;
    g_game_divisor = s.game_divisor;
    g_instant_max_per_frame = s.instant_rate;
    pending.cmd = s.pend_cmd;
    pending.active = s.pend_active;
    // The remaining time counts from the present cycle: a response with 20,000 cycles left when
    // saved comes 20,000 cycles after the load.
    pending.due = s.pend_active ? now() + s.pend_in : 0;
    pending.phase = s.pend_phase;
    queued_cmd.cmd = s.q_cmd;
    std::memcpy(queued_cmd.params, s.q_params, 16);
    queued_cmd.count = s.q_count;
    queued_cmd.queued = s.q_queued;
    pending_dataready = s.held_int1;
    pending_dataready_stat = s.held_int1_stat;

    // Needs reading and read_delay from above, and it also clears the lid state, so it has to run
    // after the first and before the lid is set below.
    cdrom_resync_deadlines_after_restore();
    // The lid follows the restored stat.
    if (iso_handle) {
        // With both bits set the lid counts as open, and its closing is set a full open time
        // ahead, because the section has no field for the time left. With 0x10 alone just the
        // latch is set: stat 0x12 latches, stat 0x11 also opens.
        if ((stat_reg & 0x11) == 0x11) {
            s_lid.open = 1;
            s_lid.close_due = now() + kLidOpenCycles;
            s_lid.shell_latch = 1;
        } else if (stat_reg & 0x10) {
            s_lid.shell_latch = 1;
        }
    }
}

// VBlanks left in which delays are still being shortened; 0 means the boost is off.
uint32_t s_boost_vblanks;
int s_env_probe = -1;  // -1 unread, 0 unset, 1 set without log, 2 set with log

}  // namespace

unsigned cdrom_snapshot_bytes() {
    // The values do not matter here; the walk runs without a buffer to get its length.
    Section s{};
    Walker w;
    walk(w, s);
    return (unsigned)w.pos;
}

void cdrom_snapshot_write(uint8_t* buffer) {
    // The caller provides room for cdrom_snapshot_bytes() bytes; a null buffer is ignored.
    if (!buffer) return;
    Section s;
    capture(s);
    Walker w;
    w.out = buffer;
    walk(w, s);
}

namespace {
// The section into a staging copy, checked; false when refused.
bool parse_checked(const uint8_t* buffer, size_t size, Section& s) {
    // The length must be settled before the walk, which reads from the buffer without checking its
    // end.
    if (!buffer || size != kSectionBytes) return false;
    Walker w;
    w.in = buffer;
    walk(w, s);
    // Ties kSectionBytes to walk: if a field is added without changing the constant, sections are
    // refused instead of being read short.
    if (w.pos != size) return false;
    if (const char* what = check(s)) {
        std::fprintf(stderr, "cdrom: snapshot section refused: bad %s\n", what);
        return false;
    }
    return true;
}
}  // namespace

int cdrom_snapshot_validate(const uint8_t* buffer, size_t size) {
    // The fields are parsed into this local copy and dropped, so the running drive is not changed.
    Section s{};
    return parse_checked(buffer, size, s) ? 1 : 0;
}

int cdrom_snapshot_read(const uint8_t* buffer, size_t size) {
    Section s{};
    // A refused section returns before commit, leaving the drive as it was.
    if (!parse_checked(buffer, size, s)) return 0;
    commit(s);
    return 1;
}

void cdrom_resync_deadlines_after_restore() {
    // A negative delay is raised to 0 before it is widened; converted directly to unsigned it
    // would give a deadline far off. A read_delay of -500 is therefore due at now().
    if (reading)
        s_cd_timing_next_due = now() + (uint64_t)(read_delay > 0 ? read_delay : 0);
    else
        s_cd_timing_next_due = 0;
    lid_clear();
}

void cdrom_apply_savestate_delay_caps(int log) {
    // The comparison with now() comes before the subtraction because the counters are unsigned and
    // an overdue deadline would wrap to a huge distance. With 50,000 cycles left the response
    // moves to 4,096; with 3,000 left it stays.
    if (pending.active && pending.due > now() && pending.due - now() > kDelayCap) {
        if (log)
            std::fprintf(stderr, "cdrom: savestate clamped pending cmd=0x%02X delay %d -> %d\n", pending.cmd,
                         (int)cap31(pending.due - now()), (int)kDelayCap);
        pending.due = now() + kDelayCap;
    }
    // While an XA stream is active the sector delay is left alone, so the stream keeps its own
    // pace.
    if (reading && !xa_stream_active && read_delay > (int32_t)kDelayCap) {
        if (log) std::fprintf(stderr, "cdrom: savestate clamped read_delay %d -> %d\n", read_delay, (int)kDelayCap);
        read_delay = (int32_t)kDelayCap;
        // The deadline is moved together with read_delay, since both describe the arrival of the
        // same sector.
        s_cd_timing_next_due = now() + kDelayCap;
    }
    // A deadline of 0, nothing waiting, cannot be greater than now() and so is not turned into a
    // real one.
    if (cdrom_irq_present_due > now() && cdrom_irq_present_due - now() > kDelayCap)
        cdrom_irq_present_due = now() + kDelayCap;
}

void cdrom_accelerate_after_savestate() {
    // Arming again restarts the count at 180; it does not add to what is left.
    s_boost_vblanks = kBoostVblanks;
    // The environment is read on the first call and the answer is kept. A value beginning with '1'
    // turns the log on; another value counts as set but stays silent.
    if (s_env_probe < 0) {
        const char* v = std::getenv("PSX_POST_LOAD_PROBE");
        s_env_probe = !v ? 0 : (v[0] == '1' ? 2 : 1);
    }
    const int log = s_env_probe == 2;
    // Applied at once, so what the load brought back is shortened without waiting for the next
    // VBlank.
    cdrom_apply_savestate_delay_caps(log);
    if (log)
        std::fprintf(stderr, "cdrom: savestate boost armed for %d vblanks (delay cap %d)\n", (int)kBoostVblanks,
                     (int)kDelayCap);
}

void cdrom_savestate_boost_vblank() {
    if (s_boost_vblanks == 0) return;
    // Repeated on each boosted VBlank because commands and reads started since the last one bring
    // new full-length delays. It runs before the decrement, so the last boosted VBlank is covered
    // too.
    cdrom_apply_savestate_delay_caps(0);
    s_boost_vblanks--;
}

int cdrom_savestate_cd_wait_active() {
    if (s_boost_vblanks == 0) return 0;
    // Nonzero while a second response is still ahead, or while a read without an XA stream runs,
    // whatever its remaining delay. Outside the boost the answer is 0.
    return (pending.active && pending.due > now()) || (reading && !xa_stream_active) ? 1 : 0;
}

int cdrom_savestate_boost_vblanks_remaining() { return (int)s_boost_vblanks; }
