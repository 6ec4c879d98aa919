// CD-ROM controller: register ports, the command set, interrupt delivery and the
// advance step that drives second responses, queued commands and the streams.
#include <cstring>
#include <initializer_list>

#include "devices/cdrom/cdrom_debug.h"
#include "devices/cdrom/cdrom_internal.h"
#include "devices/spu/spu.h"
#include "devices/spu/xa_adpcm.h"

// CD audio volume matrix in effect (XA and CD-DA) and the Mute state.
uint8_t cd_decode_vol[4] = {0x80, 0, 0, 0x80};
uint8_t cd_muted;

namespace cdrom_internal {

uint8_t index_reg, stat_reg = 0x10, mode_reg, request_reg, irq_enable = 0x1F, irq_flag;
uint8_t param_fifo[16];
int32_t param_count;
uint8_t response_fifo[16];
int32_t response_read, response_count;
QueuedCommand queued_cmd;
PendingResponse pending;
uint8_t seek_min, seek_sec, seek_sect;
int32_t s_setloc_lba = -1;
bool setloc_pending;
int32_t setloc_seek_far;
uint8_t filter_file, filter_channel;
uint8_t cd_pending_vol[4] = {0x80, 0, 0, 0x80};
IsoHandle* iso_handle;
LidState s_lid;
int32_t s_lid_irq_pending;

uint64_t cdrom_irq_present_due;
int32_t cdrom_intc_request_latched;
uint32_t cdrom_irq_generation;
uint32_t cdrom_intc_latched_generation;
uint8_t pending_dataready, pending_dataready_stat;
int32_t pending_dataready_slot;
uint64_t pending_present_due;

namespace {

// Identification bytes closing the GetID answer.
constexpr uint8_t kGetIdTail[4] = {'Z', 'N', 'D', 'R'};
constexpr uint32_t kGetIdDelay = 33868;
constexpr uint32_t kInitDelay = 131072;
constexpr uint32_t kReadTocDelay = 30000000;

bool no_disc() { return !cdrom_has_disc(); }

// Work started so far: second responses armed, read streams (re)started and
// CD-DA plays (re)started. A command that starts work of its own replaces the
// completion that was armed before it; one that leaves this count alone keeps it.
uint32_t s_work_starts = 0;

void arm_second(uint8_t cmd, uint32_t delay) {
    ++s_work_starts;
    pending.cmd = cmd;
    pending.active = 1;
    pending.phase = 1;
    pending.due = now() + delay;
}

// Delay for a long command under acceleration: `base` divided by the divisor, or one
// frame spread over the instant budget; never below the minimum.
uint32_t accelerated(uint32_t base) {
    uint32_t d = g_disc_speed_divisor == 0 ? kFrameCycles / (uint32_t)g_instant_max_per_frame
                                            : base / (uint32_t)g_disc_speed_divisor;
    return d < kMinDelay ? kMinDelay : d;
}

uint32_t motor_delay() {
    if (xa_stream_active) return 30000;
    return accelerated(30000);
}

uint32_t pause_delay() {
    int64_t l;
    if (reading)
        l = read_position_lba();
    else if (stat_reg & 0xA0)
        l = last_sector_lba;
    else
        return 5000;
    if (l < 0) l = 0;
    uint64_t d = (uint64_t)l * 42596 / 4500 + 1124584;
    if (!(mode_reg & 0x80)) d *= 2;
    return cap31(d);
}

uint32_t seek_delay() { return accelerated(setloc_seek_far ? 1806336 : 2048); }

void encode_abs(int64_t lba, uint8_t out[3]) {
    int64_t a = lba + 150;
    if (a < 0) a = 0;
    out[0] = bcd_encode((uint32_t)(a / 4500));
    out[1] = bcd_encode((uint32_t)((a % 4500) / 75));
    out[2] = bcd_encode((uint32_t)(a % 75));
}

void encode_rel(int64_t rel, uint8_t out[3]) {
    if (rel < 0) rel = 0;
    out[0] = bcd_encode((uint32_t)(rel / 4500));
    out[1] = bcd_encode((uint32_t)((rel % 4500) / 75));
    out[2] = bcd_encode((uint32_t)(rel % 75));
}

void respond(uint8_t type, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) response_push(b);
    set_irq(type);
}

void cmd_play(const uint8_t* p, int n) {
    if (no_disc()) {
        respond(5, {(uint8_t)(stat_reg | 0x01)});
        return;
    }
    const bool explicit_track = n >= 1 && p[0] != 0 && bcd_decode(p[0]) != 0;
    const int count = iso_cdda_track_count(iso_handle);
    int track = 0;
    int32_t lba = 0;
    if (explicit_track) {
        track = bcd_decode(p[0]);
        lba = (int32_t)iso_cdda_track_start_lba(iso_handle, track);
    } else {
        int32_t pos = s_setloc_lba;
        if (pos < 0) {
            pos = msf_to_lba(seek_min, seek_sec, seek_sect);
            if (pos < 0) pos = 0;
        }
        if (count >= 1 && (int64_t)pos >= (int64_t)iso_cdda_track_pregap_lba(iso_handle, 1)) {
            track = 1;
            for (int t = 2; t <= count; ++t)
                if ((int64_t)iso_cdda_track_pregap_lba(iso_handle, t) <= pos) track = t;
        }
        lba = pos;
    }
    if (track >= 1 && track <= count && iso_cdda_track_is_audio(iso_handle, track)) {
        stop_read_stream();
        spu_cd_audio_reset();
        ++s_work_starts;
        cdda_play_start(track, lba);
    } else if (explicit_track) {
        respond(5, {(uint8_t)(stat_reg | 0x01), 0x10});
        return;
    } else {
        stop_read_stream();
    }
    stat_reg = (uint8_t)((stat_reg & 0x1D) | 0x82);
    respond(3, {stat_reg});
}

void cmd_read(uint8_t cmd) {
    if (no_disc()) {
        respond(5, {(uint8_t)(stat_reg | 0x01)});
        return;
    }
    if (!reading || (setloc_pending && s_setloc_lba != read_position_lba())) {
        ++s_work_starts;
        start_read_stream(cmd);
    } else {
        setloc_pending = false;
    }
    respond(3, {stat_reg});
}

void cmd_seek(uint8_t cmd) {
    if (no_disc()) {
        respond(5, {(uint8_t)(stat_reg | 0x05)});
        return;
    }
    const uint32_t d = seek_delay();
    stop_read_stream();
    stop_cdda();
    reset_audio_input();
    read_min = seek_min;
    read_sec = seek_sec;
    read_sect = seek_sect;
    stat_reg = (uint8_t)((stat_reg & 0x3F) | 0x40);
    respond(3, {stat_reg});
    arm_second(cmd, d);
    probe_count(kProbeSeek, d);
}

void cmd_getloc_l() {
    uint8_t pos[3];
    if (s_seek_reached_lba >= 0) {
        encode_abs(s_seek_reached_lba, pos);
        respond(3, {pos[0], pos[1], pos[2], 2, 0, 0, 0, 0});
        return;
    }
    encode_abs(last_sector_lba >= 0 ? last_sector_lba : read_position_lba(), pos);
    const bool raw = s_last_sector.raw != 0;
    respond(3, {pos[0], pos[1], pos[2], raw ? s_last_sector.raw_mode : (uint8_t)2,
                raw ? s_last_sector.file : (uint8_t)0, raw ? s_last_sector.channel : (uint8_t)0,
                raw ? s_last_sector.submode : (uint8_t)0, raw ? s_last_sector.coding : (uint8_t)0});
}

void cmd_getloc_p() {
    uint8_t rel[3], abs[3];
    uint8_t track = 1;
    if (cdda_playing) {
        track = bcd_encode((uint32_t)cdda_track);
        const int64_t start = iso_handle ? (int64_t)iso_cdda_track_start_lba(iso_handle, cdda_track) : 0;
        encode_rel((int64_t)cdda_lba - start, rel);
        encode_abs(cdda_lba, abs);
    } else {
        const int32_t lba = read_position_lba();
        encode_rel(lba, rel);
        encode_abs(lba, abs);
    }
    respond(3, {track, 0x01, rel[0], rel[1], rel[2], abs[0], abs[1], abs[2]});
}

void cmd_get_td(const uint8_t* p, int n) {
    if (no_disc()) {
        respond(5, {(uint8_t)(stat_reg | 0x01), 0x80});
        return;
    }
    uint32_t lba;
    if (n < 1 || p[0] == 0xAA || bcd_decode(p[0]) == 0)
        lba = iso_cdda_sector_count(iso_handle);
    else
        lba = iso_cdda_track_start_lba(iso_handle, bcd_decode(p[0]));
    if (n >= 1) s_cmdlog_td_lba = (int32_t)lba;
    uint8_t pos[3];
    encode_abs(lba, pos);
    respond(3, {stat_reg, pos[0], pos[1]});
}

void run_command(uint8_t cmd, const uint8_t* p, int n) {
    switch (cmd) {
    case 0x01: {  // Getstat
        stat_reg |= (iso_handle && !s_lid.open) ? 0x02 : 0x10;
        respond(3, {stat_reg});
        if (!s_lid.open && s_lid.shell_latch) {
            s_lid.shell_latch = 0;
            stat_reg &= 0xEF;
        }
        break;
    }
    case 0x02:  // Setloc
        if (n >= 3) {
            seek_min = bcd_decode(p[0]);
            seek_sec = bcd_decode(p[1]);
            seek_sect = bcd_decode(p[2]);
            const int32_t target = msf_to_lba(seek_min, seek_sec, seek_sect);
            const int64_t current = last_sector_lba >= 0 ? last_sector_lba : s_setloc_lba;
            const int64_t diff = (int64_t)target - current;
            setloc_seek_far = (diff < 0 ? -diff : diff) > 16;
            s_setloc_lba = target;
            setloc_pending = true;
            warm_route_on_setloc(target);
        }
        respond(3, {stat_reg});
        break;
    case 0x03:
        cmd_play(p, n);
        break;
    case 0x06:
    case 0x1B:
        cmd_read(cmd);
        break;
    case 0x07:  // MotorOn
        if (stat_reg & 0x02) {
            respond(5, {(uint8_t)(stat_reg | 0x01), 0x20});
        } else {
            const uint32_t d = motor_delay();
            respond(3, {stat_reg});
            arm_second(cmd, d);
            probe_count(kProbeMotor, d);
        }
        break;
    case 0x08: {  // Stop
        const uint32_t d = motor_delay();
        stop_read_stream();
        stop_cdda();
        reset_audio_input();
        stat_reg &= 0x1F;
        respond(3, {stat_reg});
        arm_second(cmd, d);
        probe_count(kProbeStop, d);
        break;
    }
    case 0x09: {  // Pause
        const uint32_t d = pause_delay();
        stop_read_stream();
        stop_cdda();
        reset_audio_input();
        stat_reg &= 0x5F;
        respond(3, {stat_reg});
        arm_second(cmd, d);
        probe_count(kProbePause, d);
        break;
    }
    case 0x0A:  // Init
        stop_read_stream();
        stop_cdda();
        reset_audio_input();
        stat_reg = (iso_handle && !s_lid.open) ? 0x02 : 0x10;
        respond(3, {stat_reg});
        arm_second(cmd, kInitDelay);
        break;
    case 0x0B:
        cd_muted = 1;
        respond(3, {stat_reg});
        break;
    case 0x0C:
        cd_muted = 0;
        respond(3, {stat_reg});
        break;
    case 0x0D:  // Setfilter
        if (n >= 2) {
            filter_file = p[0];
            filter_channel = p[1];
            xa_decoder_reset();
        }
        respond(3, {stat_reg});
        break;
    case 0x0E:  // Setmode
        if (n >= 1) {
            mode_reg = p[0];
            if (!(mode_reg & 0x40)) reset_audio_input();
        }
        respond(3, {stat_reg});
        break;
    case 0x0F:
        respond(3, {stat_reg, mode_reg, 0x00, filter_file, filter_channel});
        break;
    case 0x10:
        cmd_getloc_l();
        break;
    case 0x11:
        cmd_getloc_p();
        break;
    case 0x13: {  // GetTN
        int count = iso_handle && !no_disc() ? iso_cdda_track_count(iso_handle) : 1;
        if (count < 1) count = 1;
        s_cmdlog_tracks = count;
        respond(3, {stat_reg, 0x01, bcd_encode((uint32_t)count)});
        break;
    }
    case 0x14:
        cmd_get_td(p, n);
        break;
    case 0x15:
    case 0x16:
        cmd_seek(cmd);
        break;
    case 0x19:
        if (n >= 1 && p[0] == 0x20)
            respond(3, {0x94, 0x09, 0x19, 0xC0});
        else
            respond(3, {stat_reg});
        break;
    case 0x1A:
        respond(3, {stat_reg});
        arm_second(cmd, kGetIdDelay);
        break;
    case 0x1E:
        respond(3, {stat_reg});
        arm_second(cmd, kReadTocDelay);
        break;
    default:
        respond(5, {(uint8_t)(stat_reg | 0x01)});
        break;
    }
}

void run_queued_command() {
    int n = queued_cmd.count;
    if (n < 0) n = 0;
    if (n > 16) n = 16;
    std::memcpy(param_fifo, queued_cmd.params, 16);
    param_count = n;
    const uint8_t cmd = queued_cmd.cmd;
    queued_cmd = QueuedCommand{};
    exec_command(cmd);
}

void acknowledge(uint8_t value) {
    const uint8_t old = irq_flag;
    irq_flag = (uint8_t)(irq_flag & (~value | 0xE0));
    if ((old & 0x1F) != 0 && (irq_flag & 0x1F) == 0) {
        cdrom_intc_request_latched = 0;
        present_lid_open_irq_if_ready();
    }
    if (value & 0x40) param_count = 0;
    if (pending_dataready && pending_present_due == 0) pending_present_due = now() + kHeldInt1Delay;
    process_pending();
    if (queued_cmd.queued && irq_flag == 0) run_queued_command();
}

void write_command(uint8_t value) {
    if (irq_flag == 0) {
        exec_command(value);
        return;
    }
    queued_cmd.cmd = value;
    std::memset(queued_cmd.params, 0, 16);
    const int n = param_count < 0 ? 0 : (param_count > 16 ? 16 : param_count);
    std::memcpy(queued_cmd.params, param_fifo, (size_t)n);
    queued_cmd.count = n;
    queued_cmd.queued = 1;
    param_count = 0;
    trace_cdrom('Q', 0, value, 1);
    record_command_history('Q', value, queued_cmd.params, n);
    cd_bisect_cmd_log("QUEUE", value, queued_cmd.params, n);
}

void deliver_held_int1() {
    if (pending_present_due == 0 || now() < pending_present_due) return;
    pending_present_due = 0;
    if (!pending_dataready || irq_flag != 0) return;
    pending_dataready = 0;
    response_clear();
    response_push(pending_dataready_stat);
    s_ring_read = pending_dataready_slot & (kRingSlots - 1);
    set_irq(1);
    timing_armed(s_cd_timing_pending_seq);
    s_cd_timing_pending_seq = -1;
    s_dataready_fires++;
}

// CD-DA play reaches the controller through these.
int cdda_irq_flag(void*) { return irq_flag; }
void cdda_report(void*, const uint8_t* response, int length) {
    response_clear();
    for (int i = 0; i < length; ++i) response_push(response[i]);
    set_irq(1);
}
void cdda_data_end(void*) {
    response_clear();
    response_push(stat_reg);
    set_irq(4);
}
void cdda_trace(void*, char kind, uint32_t a, uint32_t b) { trace_cdrom(kind, a, b, 0); }

CddaController cdda_controller() {
    CddaController c{};
    c.user = nullptr;
    c.disc = iso_handle;
    c.mode = mode_reg;
    c.stat = &stat_reg;
    c.irq_flag = cdda_irq_flag;
    c.report = cdda_report;
    c.data_end = cdda_data_end;
    c.trace = cdda_trace;
    return c;
}

}  // namespace

void response_clear() {
    response_read = 0;
    response_count = 0;
}

void response_push(uint8_t byte) {
    if (response_count >= 16) return;
    response_fifo[response_count++] = byte;
}

void set_irq(uint8_t type) {
    cdrom_irq_generation++;
    irq_flag = type;
    cdrom_intc_request_latched = 0;
    cdrom_irq_present_due = now() + kPresentDelay;
    trace_cdrom('I', 0, type, 0);
    event_ring_record_aux(10, 19, type);
    if ((type & irq_enable & 7) == 0) trace_cdrom('f', 0, irq_flag, 0);
    present_cdrom_irq();
}

void present_cdrom_irq() {
    if (cdrom_irq_present_due != 0 && now() < cdrom_irq_present_due) return;
    if ((irq_flag & irq_enable & 7) == 0 || cdrom_intc_request_latched) return;
    psx_irq_raise(2, irq_flag);
    cdrom_intc_request_latched = 1;
    cdrom_intc_latched_generation = cdrom_irq_generation;
    event_ring_record(3, 2);
    trace_cdrom('F', 0, irq_flag, 0);
    if (irq_flag == 1) timing_exposed();
}

void process_pending() {
    if (!pending.active || now() < pending.due || irq_flag != 0) return;
    const uint8_t cmd = pending.cmd;
    pending.active = 0;
    pending.due = 0;
    response_clear();
    switch (cmd) {
    case 0x06:
    case 0x1B:
        if (reading) {
            const bool delivered = read_sector_at(read_min, read_sec, read_sect);
            advance_read_position();
            if (delivered) {
                response_push(stat_reg);
                s_ring_read = s_ring_write;
                set_irq(1);
            }
        }
        break;
    case 0x07:
        stat_reg |= 0x02;
        respond(2, {stat_reg});
        break;
    case 0x08:
        stat_reg &= 0x1D;
        respond(2, {stat_reg});
        break;
    case 0x09:
        stat_reg &= 0xDF;
        respond(2, {stat_reg});
        break;
    case 0x0A:
    case 0x1E:
        respond(2, {stat_reg});
        break;
    case 0x15:
    case 0x16:
        // The head rests at the target: neither reading nor seeking until a
        // read or play starts, and GetlocL reports the target.
        stat_reg &= 0x9F;
        setloc_seek_far = 0;
        setloc_pending = false;
        s_seek_reached_lba = read_position_lba();
        respond(2, {stat_reg});
        break;
    case 0x1A:
        if (!iso_handle || s_lid.open)
            respond(5, {(uint8_t)(stat_reg | 0x08), 0x80});
        else
            respond(2, {stat_reg, 0x00, 0x20, 0x00, kGetIdTail[0], kGetIdTail[1], kGetIdTail[2],
                        kGetIdTail[3]});
        break;
    default:
        break;
    }
    cd_bisect_cmd_log("DONE", cmd, nullptr, 0);
}

// Whether a command that has just run started work of its own, which cancels
// the completion armed before it: it armed a second response, or it started or
// restarted a read stream or a CD-DA play. One the drive refused (INT5: MotorOn
// with the motor on, Play of a data track, a read, seek or play without a disc)
// or one that started nothing (a status query, Setloc, Setmode, Setfilter, the
// mute pair, Getparam, GetTN, GetTD, Test, a read while the stream already runs
// where it was asked to, a Play whose position lies on no audio track) leaves
// the armed completion in place, delivered once the answer has been
// acknowledged.
static bool command_started_work(uint32_t starts_before) { return s_work_starts != starts_before; }

void exec_command(uint8_t command) {
    trace_cdrom('C', 0, command, 1);
    event_ring_record_aux(9, 17, command);
    const PendingResponse armed = pending;
    const uint32_t starts_before = s_work_starts;
    if (armed.active) pending = PendingResponse{};  // the command runs with nothing armed
    uint8_t params[16] = {};
    const int n = param_count < 0 ? 0 : (param_count > 16 ? 16 : param_count);
    std::memcpy(params, param_fifo, (size_t)n);
    response_clear();
    s_cmdlog_tracks = 0;
    s_cmdlog_td_lba = -1;
    run_command(command, params, n);
    if (armed.active) {
        if (command_started_work(starts_before))
            trace_cdrom('X', 0, armed.cmd, 0);
        else
            pending = armed;
    }
    param_count = 0;
    present_cdrom_irq();
    record_command_history('C', command, params, n);
    cd_bisect_cmd_log("ISSUE", command, params, n);
}

void stop_read_stream() {
    reading = 0;
    read_cmd = 0;
    read_delay = 0;
    s_cd_timing_next_due = 0;
}

void drop_held_int1() {
    pending_dataready = 0;
    pending_present_due = 0;
}

void stop_cdda() {
    cdda_playing = 0;
    cdda_track = 0;
    cdda_delay = 0;
    cdda_data_end_pending = 0;
    stat_reg &= 0x7F;
}

void reset_audio_input() {
    xa_decoder_reset();
    spu_cd_audio_reset();
}

}  // namespace cdrom_internal

using namespace cdrom_internal;

int cdrom_read(uint32_t address) {
    uint8_t v = 0;
    switch (address) {
    case 0x1F801800: {
        CdSectorSlot& slot = host_slot();
        const bool unread = slot_has_unread(slot);
        if (!unread && s_ring_read != s_ring_write) s_ring_starved++;
        v = (uint8_t)(index_reg & 3);
        if (param_count == 0) v |= 0x08;
        if (param_count < 16) v |= 0x10;
        if (response_read < response_count) v |= 0x20;
        if ((request_reg & 0x80) && unread) v |= 0x40;
        if (queued_cmd.queued) v |= 0x80;
        break;
    }
    case 0x1F801801:
        if (response_read >= 0 && response_read < response_count && response_read < 16)
            v = response_fifo[response_read++];
        break;
    case 0x1F801802: {
        CdSectorSlot& slot = host_slot();
        if (!slot_has_unread(slot)) {
            if (s_ring_read != s_ring_write) s_ring_starved++;
        } else if (request_reg & 0x80) {
            v = slot.data[slot.read_pos++];
        }
        break;
    }
    case 0x1F801803:
        v = (index_reg & 1) ? (uint8_t)(irq_flag | 0xE0) : irq_enable;
        break;
    default:
        return 0;
    }
    trace_cdrom('R', address, v, 1);
    return v;
}

void cdrom_write(uint32_t address, uint32_t value) {
    const uint8_t v = (uint8_t)value;
    if (address < 0x1F801800 || address > 0x1F801803) return;
    trace_cdrom('W', address, v, 1);
    const int index = index_reg & 3;
    switch (address) {
    case 0x1F801800:
        index_reg = v & 3;
        break;
    case 0x1F801801:
        if (index == 0)
            write_command(v);
        else if (index == 3)
            cd_pending_vol[3] = v;
        break;
    case 0x1F801802:
        if (index == 0) {
            if (param_count < 16) param_fifo[param_count++] = v;
        } else if (index == 1) {
            irq_enable = v & 0x1F;
        } else if (index == 2) {
            cd_pending_vol[0] = v;
        } else {
            cd_pending_vol[2] = v;
        }
        break;
    case 0x1F801803:
        if (index == 0) {
            request_reg = v;
            if (!(v & 0x80)) host_slot().read_pos = 0;
        } else if (index == 1) {
            acknowledge(v);
        } else if (index == 2) {
            cd_pending_vol[1] = v;
        } else if (v & 0x20) {
            std::memcpy(cd_decode_vol, cd_pending_vol, 4);
        }
        break;
    }
    present_cdrom_irq();
}

void cdrom_init(const char* path) {
    // 1. FIFOs, slots and the last-sector copy.
    std::memset(param_fifo, 0, sizeof param_fifo);
    std::memset(response_fifo, 0, sizeof response_fifo);
    ring_reset();
    std::memset(last_sector_buffer, 0, sizeof last_sector_buffer);
    // 2. Boot runs at normal speed.
    g_disc_speed_divisor = 1;
    // 3. Registers, lid, interrupt delivery.
    index_reg = 0;
    request_reg = 0;
    irq_enable = 0x1F;
    irq_flag = 0;
    lid_clear();
    cdrom_intc_request_latched = 0;
    cdrom_irq_generation = 0;
    cdrom_intc_latched_generation = 0;
    cdrom_irq_present_due = 0;
    param_count = response_read = response_count = 0;
    // 4.-5. Last sector, read stream, CD-DA.
    read_stream_reset();
    stop_read_stream();
    drop_held_int1();
    stop_cdda();
    xa_data_end_pending = 0;
    cdda_lba = 0;
    cdda_sectors_played = 0;
    // 6. Mode, filter, mute, audio input.
    mode_reg = 0;
    filter_file = filter_channel = 0;
    cd_muted = 0;
    reset_audio_input();
    // 7. Second response, queue, positions.
    pending = PendingResponse{};
    queued_cmd = QueuedCommand{};
    read_min = read_sec = read_sect = 0;
    seek_min = seek_sec = seek_sect = 0;
    s_setloc_lba = -1;
    setloc_pending = false;
    setloc_seek_far = 0;
    // 8. Warm routes and sector history.
    warm_routes_remove_all();
    // 9. The image.
    if (path) {
        if (iso_handle) iso_close(iso_handle);
        iso_handle = iso_open(path);
    }
    // 10.-11.
    stat_reg = iso_handle ? 0x02 : 0x10;
    debug_rings_clear();
    trace_cdrom('N', 0, iso_handle ? 1 : 0, 0);
}

void cdrom_init_mounted(IsoHandle* handle) {
    if (iso_handle && iso_handle != handle) iso_close(iso_handle);
    iso_handle = handle;
    cdrom_init(nullptr);
}

int cdrom_has_disc() { return iso_handle && !s_lid.open ? 1 : 0; }

namespace {

// The lid's interrupt and close checks; with the lid shut and no interrupt
// owed both have nothing to do, which is the usual case on every step.
inline void lid_checks() {
    if (!s_lid_irq_pending && !s_lid.open) return;
    present_lid_open_irq_if_ready();
    lid_close_check();
}

}  // namespace

namespace {

// Nothing in the controller that a step moves: no lid change owed, no
// interrupt to present, no second response, queued command or held INT1, no
// read, CD-DA or XA end. A step then does nothing (each part below would
// return at once), which is the usual case at a device deadline.
inline bool nothing_to_step() {
    return !s_lid_irq_pending && !s_lid.open && ((irq_flag & irq_enable & 7) == 0 || cdrom_intc_request_latched) &&
           !pending.active && !queued_cmd.queued && pending_present_due == 0 && !reading && !cdda_playing &&
           !cdda_data_end_pending && !xa_data_end_pending;
}

}  // namespace

void cdrom_advance(uint32_t cycles) {
    if (nothing_to_step()) return;
    lid_checks();
    present_cdrom_irq();
    process_pending();
    if (queued_cmd.queued && irq_flag == 0) run_queued_command();
    deliver_held_int1();
    read_stream_step(cycles);
    // CD-DA's step does nothing while it neither plays nor owes its end.
    if (cdda_playing || cdda_data_end_pending) cdda_step(cycles, cdda_controller());
    if (xa_data_end_pending && irq_flag == 0) {
        xa_data_end_pending = 0;
        response_clear();
        response_push(stat_reg);
        set_irq(4);
    }
    lid_checks();
    present_cdrom_irq();
}

int cdrom_step_is_idle() { return nothing_to_step() ? 1 : 0; }

void cdrom_tick() { cdrom_advance(33868); }

namespace {

// A presented interrupt that waits for the guest's acknowledge, with nothing
// else stepped per cycle: no lid change owed, no CD-DA, no read whose step
// accumulates outside its sector delay (a warm route's wait, the consumer
// gate of a faster disc speed). The controller's steps then change nothing but
// the read delay, which is an event of its own, so the wait is no event: the
// acknowledge comes through a register write, after which the devices' next
// event is taken again (cdrom_presented_irq_waits).
bool presented_irq_waits_quietly() {
    return (irq_flag & irq_enable & 7) && cdrom_intc_request_latched && !s_lid_irq_pending && !s_lid.open &&
           !cdda_playing && !cdda_data_end_pending && (!reading || (!s_warm_route_active && g_disc_speed_divisor == 1));
}

}  // namespace

int cdrom_presented_irq_waits(void) { return presented_irq_waits_quietly() ? 1 : 0; }

uint32_t cdrom_cycles_to_irq(uint32_t mask) {
    if (!(mask & 4)) return 0xFFFFFFFFu;
    uint32_t r = 0xFFFFFFFFu;
    if ((irq_flag & irq_enable & 7) && !presented_irq_waits_quietly()) r = cycles_until(cdrom_irq_present_due);
    if (pending.active) {
        if (now() >= pending.due) {
            if (irq_flag == 0) r = 0;
        } else {
            const uint32_t d = cap31(pending.due - now());
            if (d < r) r = d;
        }
    }
    if (pending_present_due != 0) {
        const uint32_t d = cycles_until(pending_present_due);
        if (d < r) r = d;
    }
    if (reading && read_delay > 0 && !(s_warm_route_active && guest_not_consumed())) {
        if ((uint32_t)read_delay < r) r = (uint32_t)read_delay;
    }
    return r;
}
