// The record half of the parity trace (every dispatch and scheduler thread switch
// with the watched thread's saved state and the watched words' values and last
// writers, and the watched words' reads) and of the device trace (every interrupt
// request a device raises). The debug library arms, configures and reads them.
#include "trace/rings.h"
#include "trace/stamps.h"

ParityState s_parity = {};
ParityRecord s_parity_ring[kParityCapacity];
ParityRecord s_parity_reads[kParityCapacity];
uint64_t s_dev_counter = 0;
DeviceTraceRecord s_dev_ring[kDeviceTraceCapacity];

namespace {

// Guest words are read only where reading has no side effect: RAM (with its mirrors)
// and the scratchpad; anything else reads 0.
bool side_effect_free(uint32_t address) {
    const uint32_t phys = address & 0x1FFFFFFFu;
    return phys < kTraceRamStorage || (phys >= 0x1F800000u && phys < 0x1F800000u + kTraceScratchpadSize);
}
uint32_t read_guest(ParityWordReader read_word, CPUState* ctx, uint32_t address) {
    return side_effect_free(address) ? read_word(ctx, address) : 0;
}

}  // namespace

extern "C" {

int g_parity_trace_armed = 0;
int g_device_trace_armed = 0;

int parity_trace_is_armed(void) { return g_parity_trace_armed; }

void parity_trace_record(uint32_t kind, uint32_t pc, uint32_t ra, uint32_t sp, uint32_t target,
                         ParityWordReader read_word, CPUState* ctx) {
    if (!read_word || !g_parity_trace_armed || s_parity.frozen) return;
    const uint32_t tcb_ptr = read_guest(read_word, ctx, 0x108);
    const uint32_t cur = tcb_ptr ? read_guest(read_word, ctx, tcb_ptr) : 0;
    s_parity.last_thread = cur;
    if (s_parity.tcb && cur != s_parity.tcb) return;
    ParityRecord& r = s_parity_ring[s_parity.counter & (kParityCapacity - 1)];
    r.seq = s_parity.counter;
    r.frame = trace_stamp_frame();
    r.kind = kind;
    r.cycle = trace_stamp_cycle();
    r.cur_tcb = cur;
    r.pc = pc;
    r.ra = ra;
    r.sp = sp;
    r.target = target;
    r.epc = s_parity.tcb ? read_guest(read_word, ctx, s_parity.tcb + s_parity.epc_offset) : 0;
    r.state = s_parity.tcb ? read_guest(read_word, ctx, s_parity.tcb + s_parity.state_offset) : 0;
    for (int i = 0; i < 6; ++i) {
        r.w[i] = (i < s_parity.watch_count && s_parity.watch[i]) ? read_guest(read_word, ctx, s_parity.watch[i]) : 0;
        r.wwpc[i] = s_parity.last[i].pc;
        r.wwcy[i] = s_parity.last[i].cycle;
        r.wwf[i] = s_parity.last[i].frame;
        r.wwt[i] = s_parity.last[i].thread;
    }
    ++s_parity.counter;
    if (s_parity.trigger && s_parity.trigger == target) {
        r.kind = 6;
        s_parity.frozen = 1;
    }
}

void device_trace_note(uint32_t source, uint32_t detail) {
    if (!g_device_trace_armed) return;
    DeviceTraceRecord& r = s_dev_ring[s_dev_counter & (kDeviceTraceCapacity - 1)];
    r.seq = s_dev_counter;
    r.cycle = trace_stamp_cycle();
    r.frame = trace_stamp_frame();
    r.source = source;
    r.detail = detail;
    ++s_dev_counter;
}

}  // extern "C"

void parity_trace_note_read(uint32_t address, uint32_t value, uint32_t pc) {
    if (!g_parity_trace_armed || s_parity.frozen) return;
    const uint32_t lo = address & 0x1FFFFFFFu;
    for (int i = 0; i < s_parity.watch_count && i < 6; ++i) {
        if (!ranges_overlap(s_parity.watch[i] & 0x1FFFFFFFu, 4, lo, 4)) continue;
        ParityRecord& r = s_parity_reads[s_parity.reads & (kParityCapacity - 1)];
        r = ParityRecord{};
        r.seq = s_parity.reads;
        r.frame = trace_stamp_frame();
        r.cycle = trace_stamp_cycle();
        r.kind = 0;
        r.pc = pc;
        r.epc = address;
        r.target = value;
        r.w[i] = value;
        r.wwpc[i] = s_parity.last[i].pc;
        r.wwcy[i] = s_parity.last[i].cycle;
        r.wwf[i] = s_parity.last[i].frame;
        r.wwt[i] = s_parity.last[i].thread;
        ++s_parity.reads;
        return;
    }
}
