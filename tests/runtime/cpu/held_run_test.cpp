// A GPU list walk holds the CPU, a DMA event at every cycle: its steps run in
// one service up to the next event of another device, which keeps a step of
// its own, and the cycle sampler still sees every sample at its own cycle.
// The walk taken in such runs reaches the GPU as the walk stepped cycle by
// cycle does.
#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/memory/memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mod_arenas.h"
#include "debug/commands/trace_hooks.h"
#include "trace/device_port.h"

// What the GPU sees of a walk, each with the cycle and I_STAT at the call:
// {kind, cycle, I_STAT, value}: 'H' a header observed, 'N' a node begun
// (address << 8 | words), 'S' a word's source address, 'W' a word, 'E' the
// walk's end.
std::vector<std::array<u64, 4>> g_gpu_seen;
namespace {
void seen(char kind, u64 value) { g_gpu_seen.push_back({(u64)kind, psx_cycle_count, i_stat, value}); }
}  // namespace
void gpu_ws_validate_linked_list_header(uint32_t addr, uint32_t header) { seen('H', (u64)addr << 32 | header); }
void gpu_set_gp0_linked_list_node(uint32_t addr, uint32_t words) { seen('N', (u64)addr << 8 | words); }
void gpu_set_gp0_source(uint32_t addr) { seen('S', addr); }
void gpu_write_gp0(uint32_t word) { seen('W', word); }
void gpu_ws_end_linked_list() { seen('E', 0); }
// The GPU's entry for a run of empty entries, recording each entry as the
// per-entry calls would; the cycle and I_STAT are the batch's.
u32 g_batches = 0;
void empty_nodes_seen(const uint32_t* entries, uint32_t count) {
    ++g_batches;
    for (u32 i = 0; i < count; ++i) {
        seen('H', (u64)entries[2 * i] << 32 | entries[2 * i + 1]);
        seen('N', (u64)entries[2 * i] << 8);
    }
}

namespace memory_test {
namespace {

class HeldRunTest : public MemoryTest {};

// Three nodes of 20 words each, the list at 0x1000.
void write_list() {
    const u32 nodes[] = {0x1000u, 0x1100u, 0x1200u};
    for (int i = 0; i < 3; ++i) {
        const u32 next = i < 2 ? nodes[i + 1] : 0xFFFFFFu;
        psx_write_word(nodes[i], (20u << 24) | next);
        for (u32 w = 1; w <= 20; ++w) psx_write_word(nodes[i] + 4 * w, 0x02000000u | (u32)i << 8 | w);
    }
}

TEST_F(HeldRunTest, AWalkStepsTheOtherDevicesOnlyUpToTheirEventsAndSamplesEveryPeriod) {
    timers_init();
    dma_init();
    write_list();
    psx_cycle_sample_period = 16;
    psx_cycle_sample_hook = sample_hook;
    psx_advance_cycles(1);  // the first sample is taken 16 cycles ahead
    const u64 start = psx_cycle_count;
    set_vblank_in(40);
    g_doubles.advances.clear();
    g_doubles.samples.clear();
    dma_write(0x1F8010F0u, 0x800u);  // channel 2 enabled
    dma_write(0x1F8010A0u, 0x1000u);
    dma_write(0x1F8010A8u, 0x01000401u);  // linked list from RAM, started: the walk holds the CPU
    EXPECT_EQ(dma_read(0x1F8010A8u) & 0x01000000u, 0u) << "the walk has ended";
    const u64 held = psx_cycle_count - start;
    EXPECT_GE(held, 63u) << "a cycle for every header and word";
    EXPECT_EQ(psx_devices_synced_cycle(), psx_cycle_count);
    // The devices were stepped in runs, not cycle by cycle, and a step ended
    // on the VBlank's cycle, which was a step of its own.
    EXPECT_LT(g_doubles.advances.size(), held / 4);
    EXPECT_EQ(std::accumulate(g_doubles.advances.begin(), g_doubles.advances.end(), u64{0}), held);
    u64 at = 0;
    bool vblank_step = false;
    for (u32 a : g_doubles.advances) {
        at += a;
        if (at == 40) vblank_step = a == 1;
        EXPECT_FALSE(at - a < 40 && at > 40) << "a step ran across the VBlank's cycle";
    }
    EXPECT_TRUE(vblank_step);
    EXPECT_EQ(i_stat & 1u, 1u);
    // Every sample at its own cycle, one period each.
    ASSERT_GE(g_doubles.samples.size(), 3u);
    for (size_t i = 0; i < g_doubles.samples.size(); ++i) {
        EXPECT_EQ(g_doubles.samples[i].second, 1u) << "sample " << i;
        EXPECT_EQ(g_doubles.samples[i].first, start + 16 * (i + 1)) << "sample " << i;
    }
}

// A list's pointers name RAM words, or words of the GPU-DMA arena once one
// is in use: the walk hands the GPU the words of the memory they name (here
// RAM and the arena hold different words at the same offsets), and a RAM
// read watch sees every word the walk reads.
TEST_F(HeldRunTest, AWalkReadsTheNodesItsPointersName) {
    struct Case {
        const char* what;
        bool arena, watch;
    };
    for (const Case c : {Case{"RAM", false, false}, Case{"the GPU-DMA arena", true, false},
                         Case{"RAM under a read watch", false, true}}) {
        reset();
        timers_init();
        dma_init();
        if (c.arena) {
            ASSERT_EQ(psx_mod_gpu_dma_memory_alloc(0x400, 0), 0x80800000u);
        }
        const u32 base = c.arena ? 0x800100u : 0x100u;
        std::vector<u32> expected;
        for (u32 n = 0; n < 2; ++n) {
            // The first pointer's low bits are set: a walk reads whole words.
            const u32 node = base + 0x40u * n, next = n == 0 ? base + 0x42u : 0xFFFFFFu;
            psx_write_word(0x100u + 0x40u * n, (3u << 24) | (0x100u + 0x40u * (n + 1)));  // RAM: another list
            psx_write_word(node, (3u << 24) | next);
            for (u32 w = 1; w <= 3; ++w) {
                psx_write_word(0x100u + 0x40u * n + 4 * w, 0xE1000000u | n << 4 | w);
                psx_write_word(node + 4 * w, 0x02000000u | (c.arena ? 0x8000u : 0u) | n << 4 | w);
                expected.push_back(0x02000000u | (c.arena ? 0x8000u : 0u) | n << 4 | w);
            }
        }
        g_gpu_seen.clear();
        if (c.watch) debug_read_watch_configure(0x100u, 0x200u, 0);  // frame 0: no host frame counter here
        dma_write(0x1F8010F0u, 0x800u);
        dma_write(0x1F8010A0u, base);
        dma_write(0x1F8010A8u, 0x01000401u);
        std::vector<u32> words;
        for (const auto& e : g_gpu_seen)
            if (e[0] == (u64)'W') words.push_back((u32)e[3]);
        EXPECT_EQ(words, expected) << c.what;
        if (c.watch) {
            const FrameRecord* records = nullptr;
            const u32 n = debug_frame_records(&records, nullptr);
            std::vector<u32> watched;
            for (u32 i = 0; i < n; ++i) watched.push_back(records[i].value);
            std::vector<u32> read;  // each node's header, then its words
            for (u32 k = 0; k < 2; ++k) {
                read.push_back(psx_read_word_raw(base + 0x40u * k));
                read.insert(read.end(), expected.begin() + 3 * k, expected.begin() + 3 * k + 3);
            }
            EXPECT_EQ(watched, read) << c.what;
            debug_read_watch_configure(0, 0, -1);
            debug_frame_records_clear();
        }
        EXPECT_EQ(dma_read(0x1F8010A8u) & 0x01000000u, 0u) << c.what << ": the walk has ended";
    }
}

// Runs of empty entries are read from the memory the pointers name, RAM or
// the GPU-DMA arena (RAM holds another list's entries at the same offsets
// there), and under a RAM read watch the watch sees every header read.
TEST_F(HeldRunTest, EmptyEntriesAreReadFromTheMemoryTheirPointersName) {
    struct Case {
        const char* what;
        bool arena, watch;
    };
    for (const Case c : {Case{"RAM", false, false}, Case{"the GPU-DMA arena", true, false},
                         Case{"RAM under a read watch", false, true}}) {
        reset();
        timers_init();
        dma_init();
        if (c.arena) {
            ASSERT_EQ(psx_mod_gpu_dma_memory_alloc(0x400, 0), 0x80800000u);
        }
        const u32 base = c.arena ? 0x800100u : 0x100u;
        // Entries 0-2 and 4-6 empty, entry 3 a packet of one word, entry 6 the last.
        std::vector<u32> headers;
        for (u32 i = 0; i < 7; ++i) {
            const u32 next = i == 6 ? 0xFFFFFFu : base + 0x10u * (i + 1);
            const u32 header = (i == 3 ? 1u << 24 : 0u) | next;
            psx_write_word(base + 0x10u * i, header);
            headers.push_back(header);
            if (c.arena) psx_write_word(0x100u + 0x10u * i, 0x100u + 0x10u * (i + 1) + 4u);
        }
        psx_write_word(base + 0x34u, 0x02000003u);
        g_gpu_seen.clear();
        if (c.watch) debug_read_watch_configure(0x100u, 0x200u, 0);
        dma_write(0x1F8010F0u, 0x800u);
        dma_write(0x1F8010A0u, base);
        dma_write(0x1F8010A8u, 0x01000401u);
        std::vector<u32> seen_headers, nodes;
        for (const auto& e : g_gpu_seen) {
            if (e[0] == (u64)'H') seen_headers.push_back((u32)e[3]);
            if (e[0] == (u64)'N') nodes.push_back((u32)(e[3] & 0xFFu));
        }
        EXPECT_EQ(seen_headers, headers) << c.what;
        EXPECT_EQ(nodes, (std::vector<u32>{0, 0, 0, 1, 0, 0, 0})) << c.what;
        if (c.watch) {
            const FrameRecord* records = nullptr;
            const u32 n = debug_frame_records(&records, nullptr);
            std::vector<u32> watched;
            for (u32 i = 0; i < n; ++i) watched.push_back(records[i].value);
            std::vector<u32> read(headers.begin(), headers.begin() + 4);
            read.push_back(0x02000003u);
            read.insert(read.end(), headers.begin() + 4, headers.end());
            EXPECT_EQ(watched, read) << c.what;
            debug_read_watch_configure(0, 0, -1);
            debug_frame_records_clear();
        }
        EXPECT_EQ(dma_read(0x1F8010A8u) & 0x01000000u, 0u) << c.what << ": the walk has ended";
    }
}

// A list like an ordering table: 48 entries chained from the last down to
// the first, which ends the list; packets of 3 and 1 words hang between a few
// entries.
void write_table() {
    const u32 base = 0x4000u;
    for (u32 i = 0; i < 48; ++i) psx_write_word(base + 4 * i, i == 0 ? 0xFFFFFFu : base + 4 * (i - 1));
    const u32 at[] = {40, 17, 3};
    for (u32 k = 0; k < 3; ++k) {
        const u32 entry = base + 4 * at[k], packet = 0x6000u + 0x40u * k;
        const u32 words = k == 1 ? 1u : 3u;
        psx_write_word(packet, (words << 24) | (psx_read_word(entry) & 0xFFFFFFu));
        for (u32 w = 1; w <= words; ++w) psx_write_word(packet + 4 * w, 0x28000000u | k << 8 | w);
        psx_write_word(entry, packet);
    }
}

// A long ordering table, as a frame's: 600 entries chained from the last down
// to the first, most of them empty, packets of 2 and 4 words hanging from a
// few entries (two next to each other), so the walk crosses long runs of
// empty entries, the counter's and the VBlank's events among them.
void write_long_table() {
    const u32 base = 0x8000u;
    for (u32 i = 0; i < 600; ++i) psx_write_word(base + 4 * i, i == 0 ? 0xFFFFFFu : base + 4 * (i - 1));
    const u32 at[] = {590, 300, 299, 2};
    for (u32 k = 0; k < 4; ++k) {
        const u32 entry = base + 4 * at[k], packet = 0xA000u + 0x40u * k;
        const u32 words = k & 1u ? 2u : 4u;
        psx_write_word(packet, (words << 24) | (psx_read_word(entry) & 0xFFFFFFu));
        for (u32 w = 1; w <= words; ++w) psx_write_word(packet + 4 * w, 0x28000000u | k << 8 | w);
        psx_write_word(entry, packet);
    }
}

// The long table with the pointers of every other entry off their word
// boundary (low bits set): each still names the word that holds it.
void write_long_table_odd_pointers() {
    write_long_table();
    for (u32 i = 1; i < 600; i += 2) psx_write_word(0x8000u + 4 * i, psx_read_word(0x8000u + 4 * i) | 2u);
}

// A table of 700 entries chained from the last down to the first, with
// one-word packets hanging from entries ever further apart (1, 2, 3, ... 36
// empty entries between two), so that the runs of empty entries end at every
// distance from the other devices' events, odd and even.
void write_gap_table() {
    const u32 base = 0x8000u;
    for (u32 i = 0; i < 700; ++i) psx_write_word(base + 4 * i, i == 0 ? 0xFFFFFFu : base + 4 * (i - 1));
    u32 at = 699;
    for (u32 gap = 1, k = 0; gap <= 36; ++gap, ++k) {
        at -= gap;
        const u32 entry = base + 4 * at, packet = 0xC000u + 0x40u * k;
        psx_write_word(packet, (1u << 24) | (psx_read_word(entry) & 0xFFFFFFu));
        psx_write_word(packet + 4, 0x28000000u | k << 8 | 1u);
        psx_write_word(entry, packet);
    }
}

// A list that never ends: three empty entries in a ring, which the walk
// leaves at its node limit.
void write_ring() {
    for (u32 i = 0; i < 3; ++i) psx_write_word(0x5000u + 4 * i, 0x5000u + 4 * ((i + 1) % 3));
}

struct WalkCase {
    const char* name;
    void (*write)();
    u32 head;
    u32 vblank_in;  // 0xFFFFFFFF: none during the walk
    bool spu_transfer;  // a one-word SPU transfer completes 48 cycles into the walk
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

struct WalkSeen {
    std::vector<std::array<u64, 4>> gpu;
    u64 cycles;
    u32 istat, dicr, chcr, madr, counter0;
    size_t device_steps;
    u64 nodes, steps;  // the walk's own counts at its end
};

class WalkTest : public MemoryTest {
protected:
    WalkSeen walk(const WalkCase& c, bool cycle_by_cycle) {
        reset();
        timers_init();
        dma_init();
        c.write();
        timers_write(0x1F801104u, 0x0018u);  // counter 0: its target interrupt, repeated
        timers_write(0x1F801108u, 29u);
        psx_advance_cycles(1);
        const u64 start = psx_cycle_count;
        set_vblank_in(c.vblank_in);
        g_doubles.advances.clear();
        g_gpu_seen.clear();
        g_event_step_conservative = cycle_by_cycle ? 1 : 0;
        dma_write(0x1F8010F4u, 0x00940000u);  // channels 2 and 4 raise the DMA line
        dma_write(0x1F8010F0u, 0x80800u);  // channels 2 and 4 enabled
        if (c.spu_transfer) {
            dma_write(0x1F8010C0u, 0x7000u);
            dma_write(0x1F8010C4u, 1u);
            dma_write(0x1F8010C8u, 0x01000001u);  // from RAM, one word: done 48 cycles on
        }
        dma_write(0x1F8010A0u, c.head);
        dma_write(0x1F8010A8u, 0x01000401u);  // the walk holds the CPU
        WalkSeen w{g_gpu_seen,
                   psx_cycle_count - start,
                   i_stat,
                   dma_read(0x1F8010F4u),
                   dma_read(0x1F8010A8u),
                   dma_read(0x1F8010A0u),
                   timers_read(0x1F801100u),
                   g_doubles.advances.size(),
                   0,
                   0};
        DmaGpuOtStats ot{};
        dma_debug_get_gpu_ot_stats(&ot);
        w.nodes = ot.last_nodes;
        w.steps = ot.last_steps;
        g_event_step_conservative = 0;
        return w;
    }
};

class HeldRunWalk : public WalkTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    WalkSeen walk(bool cycle_by_cycle) { return WalkTest::walk(GetParam(), cycle_by_cycle); }
};

// Whether a walk with its empty entries given in batches reaches the GPU as
// one given them entry by entry: the same records in the same order (their
// cycle and I_STAT aside: a batch's are those of its end), at the same end.
void expect_batches_as_entries(const WalkSeen& ref, const WalkSeen& batched, const char* what) {
    std::vector<std::array<u64, 4>> want = ref.gpu, got = batched.gpu;
    for (auto* seen : {&want, &got})
        for (auto& s : *seen)
            if (s[0] == 'H' || s[0] == 'N') s[1] = s[2] = 0;
    EXPECT_EQ(got, want) << what;
    EXPECT_EQ(batched.cycles, ref.cycles) << what;
    EXPECT_EQ(batched.istat, ref.istat) << what;
    EXPECT_EQ(batched.counter0, ref.counter0) << what;
    EXPECT_EQ(batched.nodes, ref.nodes) << what;
    EXPECT_EQ(batched.steps, ref.steps) << what;
}

TEST_P(HeldRunWalk, RunsOfStepsReachTheGpuAsStepsCycleByCycle) {
    const WalkSeen ref = walk(true);
    const WalkSeen held = walk(false);
    ASSERT_FALSE(ref.gpu.empty());
    EXPECT_EQ(ref.gpu.back()[0], (u64)'E') << "the walk has ended";
    EXPECT_EQ(held.gpu, ref.gpu);
    EXPECT_EQ(held.cycles, ref.cycles);
    EXPECT_EQ(held.istat, ref.istat);
    EXPECT_EQ(held.istat & 8u, 8u) << "the DMA line is up";
    EXPECT_EQ(held.dicr, ref.dicr);
    EXPECT_EQ(held.chcr, ref.chcr);
    EXPECT_EQ(held.madr, ref.madr);
    EXPECT_EQ(held.counter0, ref.counter0);
    EXPECT_EQ(held.nodes, ref.nodes);
    EXPECT_EQ(held.steps, ref.steps);
    // The held walk took its cycles in runs, the reference one at a time.
    EXPECT_EQ(ref.device_steps, ref.cycles);
    EXPECT_LT(held.device_steps, held.cycles / 4);
}

// Empty entries given to the GPU in batches reach it as the entries given one
// by one: the same entries in the same order, the words at the same cycles.
TEST_P(HeldRunWalk, BatchesOfEmptyEntriesReachTheGpuAsEntryByEntry) {
    const WalkSeen ref = walk(false);
    g_batches = 0;
    g_gpu_core_port.empty_linked_list_nodes = empty_nodes_seen;
    WalkSeen batched = walk(false);
    g_gpu_core_port.empty_linked_list_nodes = nullptr;
    std::vector<std::array<u64, 4>> want = ref.gpu;
    for (auto* seen : {&want, &batched.gpu})
        for (auto& s : *seen)
            if (s[0] == 'H' || s[0] == 'N') s[1] = s[2] = 0;
    EXPECT_EQ(batched.gpu, want);
    EXPECT_EQ(batched.cycles, ref.cycles);
    EXPECT_EQ(batched.istat, ref.istat);
    EXPECT_EQ(batched.counter0, ref.counter0);
    EXPECT_EQ(batched.nodes, ref.nodes);
    EXPECT_EQ(batched.steps, ref.steps);
    const auto empty = std::count_if(ref.gpu.begin(), ref.gpu.end(), [](const auto& s) { return s[0] == 'N' && (s[3] & 0xFF) == 0; });
    if (empty > 100 && !GetParam().spu_transfer) {  // long runs of empty entries, the walk alone
        EXPECT_GT(g_batches, 0u) << "the walk's long runs of empty entries went in batches";
    }
}

const WalkCase kWalks[] = {
    {"ThreePackets", write_list, 0x1000u, 0xFFFFFFFFu, false},
    {"AnOrderingTable", write_table, 0x40BCu, 0xFFFFFFFFu, false},
    {"AVBlankInside", write_list, 0x1000u, 37u, false},
    {"ATransferCompletingInside", write_table, 0x40BCu, 0xFFFFFFFFu, true},
    {"ALongOrderingTable", write_long_table, 0x895Cu, 0xFFFFFFFFu, false},
    {"AVBlankAmongEmptyEntries", write_long_table, 0x895Cu, 200u, false},
    {"ATransferCompletingAmongEmptyEntries", write_long_table, 0x895Cu, 0xFFFFFFFFu, true},
    {"ARingStoppedByTheNodeLimit", write_ring, 0x5000u, 0xFFFFFFFFu, false},
    {"PointersOffTheirWordBoundaries", write_long_table_odd_pointers, 0x895Cu, 200u, false},
    {"PacketsAtEveryDistanceFromTheEvents", write_gap_table, 0x8AECu, 0xFFFFFFFFu, false},
};
// Runs of empty entries cut short by the VBlank at every distance from a
// packet: a batch then ends at the run's limit (with an odd number of places
// as often as an even one), and the entry at the limit, empty or not, is taken
// as the entries given one by one take it.
TEST_F(WalkTest, BatchesCutByAnEventAtEveryDistanceReachTheGpuAsEntryByEntry) {
    u32 batches = 0;
    for (u32 vblank_in = 100; vblank_in < 180; ++vblank_in) {
        const WalkCase c{"PacketsAtEveryDistanceFromTheEvents", write_gap_table, 0x8AECu, vblank_in, false};
        const WalkSeen ref = walk(c, false);
        g_batches = 0;
        g_gpu_core_port.empty_linked_list_nodes = empty_nodes_seen;
        const WalkSeen batched = walk(c, false);
        g_gpu_core_port.empty_linked_list_nodes = nullptr;
        batches += g_batches;
        const std::string what = "the VBlank " + std::to_string(vblank_in) + " cycles in";
        expect_batches_as_entries(ref, batched, what.c_str());
        EXPECT_NE(batched.istat & 1u, 0u) << what << ": it came inside the walk";
    }
    EXPECT_GT(batches, 0u);
}

INSTANTIATE_TEST_SUITE_P(Walks, HeldRunWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace memory_test
