// CD-ROM flight recorder: trace, command and sector rings, the state record and
// the command log line.
#include "devices/cdrom/cdrom_debug.h"

#include <cstdio>
#include <cstring>

#include "devices/cdrom/cdrom_internal.h"
#include "devices/spu/xa_adpcm.h"

namespace {

CdTraceRecord cdrom_trace[kCdTraceRing];
uint64_t cdrom_trace_seq;
CdCommandRecord command_history[kCdCommandRing];
uint64_t command_history_seq;
CdSectorRecord sector_history[kCdSectorRing];
uint64_t sector_history_seq;

// Comma-separated two-digit hex, entries appended while the text is shorter than 49
// characters; a dash when empty.
void hex_list(char* out, size_t cap, const uint8_t* bytes, int count) {
    if (count <= 0 || !bytes) {
        std::snprintf(out, cap, "-");
        return;
    }
    size_t len = 0;
    out[0] = 0;
    for (int i = 0; i < count && len < 49; ++i) {
        const int w = std::snprintf(out + len, cap - len, i ? ",%02x" : "%02x", bytes[i]);
        if (w < 0 || (size_t)w >= cap - len) break;
        len += (size_t)w;
    }
}

}  // namespace

namespace cdrom_internal {

int s_cmdlog_tracks;
int32_t s_cmdlog_td_lba = -1;

void trace_cdrom(char kind, uint32_t addr, uint32_t val, uint8_t w) {
    const uint64_t seq = cdrom_trace_seq++;
    CdTraceRecord& r = cdrom_trace[seq & (kCdTraceRing - 1)];
    const CdSectorSlot& slot = host_slot();
    r.seq = seq;
    r.addr = addr;
    r.val = val;
    r.func = g_debug_current_func_addr;
    r.pc = g_debug_last_store_pc;
    r.frame = s_frame_count;
    r.i_stat = i_stat;
    r.kind = (uint8_t)kind;
    r.w = w;
    r.index = index_reg;
    r.stat = stat_reg;
    r.irq_enable = irq_enable;
    r.irq_flag = irq_flag;
    r.param = (uint8_t)param_count;
    r.resp_read = (uint8_t)response_read;
    r.resp_count = (uint8_t)response_count;
    r.sector_avail = slot_has_unread(slot) ? 1 : 0;
    r.request = request_reg;
    r.mode = mode_reg;
    r.pending_cmd = pending.cmd;
    r.pending = (uint8_t)(pending.active ? 1 : 0);
    r.reading = (uint8_t)(reading ? 1 : 0);
    r.read_cmd = read_cmd;
    r.sector_pos = (uint32_t)slot.read_pos;
    r.sector_size = (uint32_t)slot.size;
    r.pending_delay = pending.active ? cycles_until(pending.due) : 0;
    r.read_delay = read_delay;
}

void record_command_history(char kind, uint8_t cmd, const uint8_t* params, int count) {
    const uint64_t seq = command_history_seq++;
    CdCommandRecord& r = command_history[seq & (kCdCommandRing - 1)];
    r = CdCommandRecord{};
    r.seq = seq;
    r.cycle = now();
    r.frame = s_frame_count;
    r.func = g_debug_current_func_addr;
    r.pc = g_debug_last_store_pc;
    r.i_stat = i_stat;
    r.kind = (uint8_t)kind;
    r.cmd = cmd;
    const int n = count < 0 ? 0 : (count > 16 ? 16 : count);
    r.param_count = (uint8_t)n;
    if (params) std::memcpy(r.params, params, (size_t)n);
    r.stat = stat_reg;
    r.request = request_reg;
    r.irq_enable = irq_enable;
    r.irq_flag = irq_flag;
    r.mode = mode_reg;
    r.seek_msf[0] = seek_min;
    r.seek_msf[1] = seek_sec;
    r.seek_msf[2] = seek_sect;
    r.read_msf[0] = (uint8_t)read_min;
    r.read_msf[1] = (uint8_t)read_sec;
    r.read_msf[2] = (uint8_t)read_sect;
    r.read_cmd = read_cmd;
    r.reading = reading ? 1 : 0;
    r.pending_cmd = pending.cmd;
    r.pending = pending.active ? 1 : 0;
    r.queued_cmd = queued_cmd.cmd;
    r.queued = queued_cmd.queued ? 1 : 0;
    const int rc = response_count < 0 ? 0 : (response_count > 16 ? 16 : response_count);
    r.response_count = (uint8_t)rc;
    std::memcpy(r.response, response_fifo, (size_t)rc);
}

void record_sector_history(int32_t lba, int32_t size, bool have_raw, uint8_t raw_mode, uint8_t file,
                           uint8_t channel, uint8_t submode, uint8_t coding, bool delivered, bool xa_decoded,
                           bool skipped_xa, const uint8_t* bytes) {
    const uint64_t seq = sector_history_seq++;
    CdSectorRecord& r = sector_history[seq & (kCdSectorRing - 1)];
    r = CdSectorRecord{};
    r.seq = seq;
    r.lba = (uint32_t)lba;
    r.size = (uint32_t)size;
    r.frame = s_frame_count;
    r.mode = mode_reg;
    r.have_raw = have_raw ? 1 : 0;
    r.raw_mode = raw_mode;
    r.xa_file = file;
    r.xa_channel = channel;
    r.xa_submode = submode;
    r.xa_coding = coding;
    r.data_delivered = delivered ? 1 : 0;
    r.xa_audio_delivered = xa_decoded ? 1 : 0;
    r.skip_reason = skipped_xa ? 1 : 0;
    r.bytes_len = 128;
    std::memcpy(r.hex, bytes, 128);
}

void debug_rings_clear() {
    cdrom_debug_clear_trace();
    cdrom_debug_clear_command_history();
    cdrom_debug_clear_sector_history();
}

}  // namespace cdrom_internal

using namespace cdrom_internal;

uint64_t cdrom_debug_get_trace(const CdTraceRecord** out) {
    if (out) *out = cdrom_trace;
    return cdrom_trace_seq;
}

uint64_t cdrom_debug_get_command_history(const CdCommandRecord** out) {
    if (out) *out = command_history;
    return command_history_seq;
}

uint64_t cdrom_debug_get_sector_history(const CdSectorRecord** out) {
    if (out) *out = sector_history;
    return sector_history_seq;
}

void cdrom_debug_clear_trace() {
    std::memset(cdrom_trace, 0, sizeof cdrom_trace);
    cdrom_trace_seq = 0;
}

void cdrom_debug_clear_command_history() {
    std::memset(command_history, 0, sizeof command_history);
    command_history_seq = 0;
}

void cdrom_debug_clear_sector_history() {
    std::memset(sector_history, 0, sizeof sector_history);
    sector_history_seq = 0;
}

void cdrom_debug_snapshot(CdromDebugState* s) {
    if (!s) return;
    *s = CdromDebugState{};
    const CdSectorSlot& slot = host_slot();
    s->trace_seq = cdrom_trace_seq;
    s->index = index_reg;
    s->stat = stat_reg;
    s->request = request_reg;
    s->irq_enable = irq_enable;
    s->irq_flag = irq_flag;
    s->mode = mode_reg;
    s->seek_min = seek_min;
    s->seek_sec = seek_sec;
    s->seek_sect = seek_sect;
    s->pending_cmd = pending.cmd;
    s->queued_cmd = queued_cmd.cmd;
    s->queued = (uint8_t)(queued_cmd.queued ? 1 : 0);
    s->queued_param_count = (uint8_t)queued_cmd.count;
    s->has_disc = cdrom_has_disc();
    s->param_count = param_count;
    s->response_read = response_read;
    s->response_count = response_count;
    s->sector_pos = slot.read_pos;
    s->sector_avail = slot_has_unread(slot) ? 1 : 0;
    s->sector_size = slot.size;
    s->reading = reading;
    s->read_min = read_min;
    s->read_sec = read_sec;
    s->read_sect = read_sect;
    s->read_cmd = read_cmd;
    s->filter_file = filter_file;
    s->filter_channel = filter_channel;
    s->muted = cd_muted;
    s->read_delay = read_delay;
    s->irq_present_in = cycles_until(cdrom_irq_present_due);
    s->pending_active = pending.active;
    s->pending_in = pending.active ? cycles_until(pending.due) : 0;
    s->pending_phase = pending.phase;
    s->speed_divisor = g_disc_speed_divisor;
    s->i_stat = i_stat;
    s->last_lba = last_sector_lba;
    s->last_size = s_last_sector.size;
    s->last_frame = s_last_sector.frame;
    s->last_mode = s_last_sector.mode;
    s->last_have_raw = s_last_sector.raw;
    s->int1_pended = s_int1_pended;
    s->int1_lost = s_int1_lost;
    s->ring_starved = s_ring_starved;
    s->ring_dropped = s_ring_dropped;
    s->accel_consumer_waits = s_accel_consumer_waits;
    s->accel_consumer_wait_cycles = s_accel_consumer_wait_cycles;
    s->int1_pending_now = pending_dataready ? 1 : 0;
}

unsigned cdrom_debug_copy_last_sector(unsigned offset, unsigned length, uint8_t* dest, CdLastSectorInfo* info) {
    const CdSectorSlot& slot = host_slot();
    int32_t last_size = s_last_sector.size;
    if (last_size < 0) last_size = 0;
    if (last_size > kSlotBytes) last_size = kSlotBytes;
    if (info) {
        *info = CdLastSectorInfo{};
        info->available = slot_has_unread(slot) ? 1 : 0;
        info->read_pos = slot.read_pos;
        info->size = slot.size;
        info->lba = last_sector_lba;
        info->last_size = s_last_sector.size;
        info->frame = s_last_sector.frame;
        info->mode = s_last_sector.mode;
        info->have_raw = s_last_sector.raw;
    }
    if (!dest || last_size == 0 || offset >= (unsigned)last_size) return 0;
    unsigned n = (unsigned)last_size - offset;
    if (length < n) n = length;
    std::memcpy(dest, last_sector_buffer + offset, n);
    return n;
}

void cd_bisect_cmd_log(const char* label, uint8_t cmd, const uint8_t* params, int count) {
    if (!core_host_netplay_cd_bisect_active()) return;
    char ptxt[64], rtxt[64];
    const int n = count < 0 ? 0 : (count > 16 ? 16 : count);
    hex_list(ptxt, sizeof ptxt, params, n);
    const int rc = response_count < 0 ? 0 : (response_count > 16 ? 16 : response_count);
    hex_list(rtxt, sizeof rtxt, response_fifo, rc);
    std::fprintf(stderr,
                 "quillomar: rb cd-cmd %s sim=%u cyc=%llu csv=%u cmd=%02x n=%d params=%s stat=%02x rn=%d resp=%s "
                 "irq_f=%02x mode=%02x reading=%d pend=%d/%d pend_cmd=%02x seek=%02d:%02d:%02d lba=%d "
                 "rMSF=%02d:%02d:%02d tracks=%d td_lba=%d resim=%d\n",
                 label, core_host_netplay_sim_tick(), (unsigned long long)now(), interrupts_get_cycles_since_vblank(), cmd,
                 n, ptxt, stat_reg, rc, rtxt, irq_flag, mode_reg, reading, pending.active,
                 pending.active ? (int)cycles_until(pending.due) : 0, pending.active ? pending.cmd : 0, seek_min,
                 seek_sec, seek_sect, s_setloc_lba, read_min, read_sec, read_sect,
                 cmd == 0x13 ? s_cmdlog_tracks : 0, (cmd == 0x14) ? s_cmdlog_td_lba : -1,
                 core_host_netplay_is_resimulating());
    std::fflush(stderr);
}
