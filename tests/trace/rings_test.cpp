// The recorders' record halves in a program of the lower floors alone (the trace
// and platform libraries, no debug library and no core): a ring behind an armed word
// records through its inline feeder only while the word is set, and every record
// carries the stamps the program put in the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "trace/event_ring.h"
#include "trace/hooks.h"
#include "trace/rings.h"
#include "trace/stamps.h"

namespace {

// The program's own machine state, reached only through the stamps.
uint64_t g_cycle = 0;
uint32_t g_func = 0, g_store_pc = 0, g_istat = 0, g_imask = 0;
uint64_t read_cycle() { return g_cycle; }

void fill_stamps() {
    g_trace_stamps = TraceStamps{};
    g_trace_stamps.cycle = read_cycle;
    g_trace_stamps.current_func = &g_func;
    g_trace_stamps.last_store_pc = &g_store_pc;
    g_trace_stamps.irq_status = &g_istat;
    g_trace_stamps.irq_mask = &g_imask;
}

// Guest words for the parity trace: the running thread's control block pointer at
// 0x108 and a counted read of every word.
int g_words_read = 0;
uint32_t read_word(CPUState*, uint32_t address) {
    ++g_words_read;
    return address == 0x108 ? 0x2000u : address == 0x2000u ? 0x3000u : address;
}

// One ring behind an armed word: how to arm and disarm it, one call of its inline
// feeder, and the number of records it holds.
struct ArmedRing {
    const char* name;
    void (*arm)(bool on);
    void (*feed)(uint32_t n);
    uint64_t (*held)();
};

const ArmedRing kRings[] = {
    {"parity dispatch",
     [](bool on) { g_parity_trace_armed = on; },
     [](uint32_t n) { trace_parity_record(0, 0x80010000u + 4 * n, 0, 0, 0x80020000u, read_word, nullptr); },
     [] { return s_parity.counter; }},
    {"device request",
     [](bool on) { g_device_trace_armed = on; },
     [](uint32_t n) { trace_device_note(2, n); },
     [] { return s_dev_counter; }},
    {"card data write",
     [](bool on) {
         if (on) card_data_writes_arm(0x5A, 3, 7, 1);
         else g_card_data_writes_armed = 0;
     },
     [](uint32_t n) {
         // The watch is one-shot: a card read arms it again before each store.
         if (g_card_data_writes_armed) {
             trace_card_data_writes_check(0x1000u + n, 0x5A, 1);
             card_data_writes_arm(0x5A, 3, 7, 1);
         } else {
             EXPECT_EQ(trace_card_data_writes_check(0x1000u + n, 0x5A, 1), 0);
         }
     },
     [] { return s_card_writes_seq; }},
    {"RAM read watch",
     [](bool on) {
         s_rwatch_lo = 0x1000;
         s_rwatch_hi = 0x2000;
         s_rec_frame = static_cast<int64_t>(s_frame_count);
         g_ram_read_watch_active = on;
     },
     [](uint32_t n) { trace_ram_read_watch(0x1000u + 4 * (n % 16), n); },
     [] { return static_cast<uint64_t>(s_rec_count); }},
};

}  // namespace

// Unarmed, a feeder leaves its ring as it is; armed, each call is one record, and
// disarmed again it records nothing more.
TEST(TraceRings, ArmedRingRecordsAndUnarmedReadsNothing) {
    fill_stamps();
    for (const ArmedRing& ring : kRings) {
        SCOPED_TRACE(ring.name);
        ring.arm(false);
        const uint64_t before = ring.held();
        const int reads_before = g_words_read;
        for (uint32_t n = 0; n < 5; ++n) ring.feed(n);
        EXPECT_EQ(ring.held(), before);
        EXPECT_EQ(g_words_read, reads_before);
        ring.arm(true);
        for (uint32_t n = 0; n < 5; ++n) ring.feed(n);
        EXPECT_EQ(ring.held(), before + 5);
        ring.arm(false);
        for (uint32_t n = 0; n < 3; ++n) ring.feed(n);
        EXPECT_EQ(ring.held(), before + 5);
    }
}

// The records carry the cycle, frame, running function and last store pc from the
// stamps, read at the moment of recording; with the stamps empty they read 0.
TEST(TraceRings, RecordsCarryTheStamps) {
    fill_stamps();
    g_cycle = 123456789;
    g_func = 0x80031000u;
    g_store_pc = 0x80031044u;
    g_istat = 0x5;
    g_imask = 0xD;
    s_frame_count = 77;

    const uint64_t seq = s_event_seq;
    event_ring_record_aux(6, 2, 0x80100000u);
    const EventRecord& e = s_event_ring[seq % kEventRingSize];
    EXPECT_EQ(e.seq, seq);
    EXPECT_EQ(e.cycle, 123456789u);
    EXPECT_EQ(e.func, 0x80031000u);
    EXPECT_EQ(e.pc, 0x80031044u);
    EXPECT_EQ(e.istat, 0x5u);
    EXPECT_EQ(e.imask, 0xDu);
    EXPECT_EQ(e.aux, 0x80100000u);
    EXPECT_EQ(e.mode, 1u);  // no overlay and no interpreted RAM

    g_parity_trace_armed = 1;
    const uint64_t parity = s_parity.counter;
    trace_parity_record(0, 0x80010000u, 0x80010100u, 0x801FFF00u, 0x80020000u, read_word, nullptr);
    const ParityRecord& p = s_parity_ring[parity & (kParityCapacity - 1)];
    EXPECT_EQ(p.cycle, 123456789u);
    EXPECT_EQ(p.frame, 77u);
    EXPECT_EQ(p.cur_tcb, 0x3000u);
    EXPECT_EQ(p.pc, 0x80010000u);
    g_parity_trace_armed = 0;

    card_read_summary_record(1, 0x52, 0x40, 0xA5, 3, nullptr);
    ASSERT_GT(s_card_summary_count, 0u);
    const CardReadSummaryEntry& c = s_card_summary[s_card_summary_count - 1];
    EXPECT_EQ(c.cycle, 123456789u);
    EXPECT_EQ(c.current_func, 0x80031000u);
    EXPECT_EQ(c.last_store_pc, 0x80031044u);
    EXPECT_EQ(c.sector, 0x40u);

    const uint64_t gpu = s_gpu_timeline_total.load();
    gpu_timeline_note(3, -1, 9);
    ASSERT_EQ(s_gpu_timeline_total.load(), gpu + 1);
    EXPECT_EQ(s_gpu_timeline_ring[gpu & (kGpuTimelineCapacity - 1)].cycle.load(), 123456789u);
    EXPECT_EQ(s_gpu_timeline_ring[gpu & (kGpuTimelineCapacity - 1)].frame.load(), 77u);

    const uint64_t unknown = s_unknown_seq;
    psx_unknown_dispatch_record(0x80070000u, 0x00070000u, 1, 2, 3);
    EXPECT_EQ(s_unknown_ring[unknown % kUnknownRingSize].frame, 77u);
    EXPECT_EQ(s_unknown_ring[unknown % kUnknownRingSize].phys, 0x00070000u);

    g_trace_stamps = TraceStamps{};
    event_ring_record(1, 0);
    const EventRecord& bare = s_event_ring[(seq + 1) % kEventRingSize];
    EXPECT_EQ(bare.seq, seq + 1);
    EXPECT_EQ(bare.cycle, 0u);
    EXPECT_EQ(bare.func, 0u);
    EXPECT_EQ(bare.pc, 0u);
    EXPECT_EQ(bare.istat, 0u);
}
