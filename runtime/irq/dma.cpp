// DMA controller. Burst transfers (SPU, parallel port, ordering-table clear,
// GPU blocks) run in one call and only their completion is timed; MDEC, CD-ROM
// and the GPU linked-list walk move words in runs bounded by cycle credit.
// Every address is folded into RAM; a linked list is followed for at most
// 0x40000 nodes, so a looping list ends.
#include "runtime/irq/dma.h"
#include "runtime/services/memory_services.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/clock.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/guest_services.h"
#include "runtime/irq/interrupts.h"
#include "runtime/gte/mdec.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"
#include "runtime/memory/mod_arenas.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/cpu/traps.h"
#include "trace/device_port.h"
#include "runtime/cpu/cpu_step.h"

extern "C" {
int g_dma_exec_depth = 0;
u32 g_dma_initiator_pc = 0;
int g_dma_cur_ch = -1;
u32 g_dma_cur_madr = 0;
u32 g_dma_cur_bcr = 0;

// The running transfer as the store attribution sees it: channel (0xFFFFFFFF
// when none), its address and block registers.
PsxDmaRunning psx_dma_running(void) { return PsxDmaRunning{(u32)g_dma_cur_ch, g_dma_cur_madr, g_dma_cur_bcr}; }
}

namespace {

struct Channel {
    u32 madr, bcr, chcr;
};
struct MdecAsync {
    u8 active, started;
    u32 total, remaining, credit, reserved;
};
struct CdromAsync {
    u8 active, reserved;
    u32 total, remaining, credit, start;
};
struct DelayedComplete {
    u8 pending;
    u32 words, cycles;
};

Channel channels[7];
u32 dpcr = 0x07654321u;
u32 dicr = 0;
MdecAsync mdec_async[2];
CdromAsync cdrom_async;
DmaGpuLinkedList gpu_linked_list;
DelayedComplete delayed_complete[7];
u32 s_delayed_mask = 0;  // bit n: delayed_complete[n].pending (kept with every change)
u32 s_dma_ch_initiator_pc[7];

constexpr u32 kNodeLimit = 0x40000;
constexpr u32 kMaxBlockWords = 0x80000;
constexpr u32 kStart = 1u << 24, kTrigger = 1u << 28;

// Diagnostics.
constexpr u32 kTraceSize = 16384;
DmaTraceRecord dma_trace[kTraceSize];
u64 dma_trace_seq = 0;
constexpr u32 kCdLogSize = 65536;
struct CdLogRecord {
    s32 lba;
    u32 start, length;
};
CdLogRecord cd_dma_log[kCdLogSize];
u16 cd_dma_log_head = 0;
u64 cd_dma_log_total = 0;
constexpr u32 kCdHistorySize = 8192;
DmaCdromHistoryRecord cd_history[kCdHistorySize];
u64 cd_history_seq = 0;
DmaCdromHistoryRecord* cd_history_open = nullptr;  // the running transfer's record
DmaGpuOtStats gpu_ot_stats = {};
constexpr u32 kHoldSize = 4096;
DmaGpuHoldRecord gpu_hold[kHoldSize];
u64 gpu_hold_seq = 0;
u64 s_walk_start_cycle = 0;
u32 s_walk_words = 0;  // GP0 words the running linked-list walk has sent
u64 s_walk_polls = 0;
// Walks cancelled by a 0 written to the start bit.
struct AbortedWalk {
    u32 store_pc, chcr, nodes, steps;
    u64 cycles, polls;
};
AbortedWalk s_aborted_walks[8];
u64 s_aborted_walk_seq = 0;
// Device event ring kinds: a start (DMA_KICK), a scheduled completion (DMA_SCHED),
// a completion (DMA_DONE with MADR, then DEQ with DICR).
constexpr u32 kEventStart = 5, kEventScheduled = 8, kEventComplete = 6, kEventDicr = 10;

inline u32 fold(u32 a) { return a & g_psx_ram_mask & 0x7FFFFCu; }
inline u32 step_addr(u32 a, u32 chcr) { return fold((chcr & 2u) ? a - 4 : a + 4); }
inline u32 sync_mode(u32 chcr) { return (chcr >> 9) & 3u; }
inline bool from_ram(u32 chcr) { return (chcr & 1u) != 0; }
inline bool enabled(int n) { return (dpcr >> (4 * n + 3)) & 1u; }
inline bool started(int n) { return (channels[n].chcr & kStart) != 0; }

inline bool master_flag(u32 d) { return (d & 0x8000u) || ((d & 0x800000u) && (d & 0x7F000000u)); }
inline u32 dicr_read_form(u32 d) { return (d & 0x7FFFFFFFu) | (master_flag(d) ? 0x80000000u : 0u); }

// Word count: BCR low half (0 = 0x10000), times the block count in sync mode 1.
u32 word_count(const Channel& c) {
    u32 w = c.bcr & 0xFFFFu;
    if (w == 0) w = 0x10000u;
    if (sync_mode(c.chcr) == 1) {
        u32 blocks = c.bcr >> 16;
        if (blocks == 0) blocks = 1;
        u64 t = (u64)w * blocks;
        return t > 0xFFFFFFFFull ? 0xFFFFFFFFu : (u32)t;
    }
    return w;
}

void trace(u32 kind, int ch, u32 words, u32 reg, u32 written, u32 mask, u32 dicr_before, u32 istat_before) {
    DmaTraceRecord& r = dma_trace[dma_trace_seq % kTraceSize];
    r = DmaTraceRecord{};
    r.seq = dma_trace_seq++;
    r.frame = psx_host_frame_number();
    r.kind = kind;
    r.channel = ch;
    r.words = words;
    r.reg_addr = reg;
    r.written = written;
    r.write_mask = mask;
    if (ch >= 0) {
        r.madr = channels[ch].madr;
        r.bcr = channels[ch].bcr;
        r.chcr = channels[ch].chcr;
    }
    r.dpcr = dpcr;
    r.dicr_before = dicr_read_form(dicr_before);
    r.dicr_after = dicr_read_form(dicr);
    r.istat_before = istat_before;
    r.istat_after = i_stat;
    r.func_addr = g_debug_current_func_addr;
    r.store_pc = g_debug_last_store_pc;
}

void complete_transfer(int n) {
    const u32 before = dicr, istat_before = i_stat;
    channels[n].chcr &= ~(kStart | kTrigger);
    if ((dicr & (1u << (16 + n))) && (dicr & 0x800000u)) {
        const bool was = master_flag(dicr);
        dicr |= 1u << (24 + n);
        if (!was && master_flag(dicr)) psx_irq_raise(3, (dicr >> 24) & 0x7Fu);
    }
    trace('C', n, 0, 0, 0, 0, before, istat_before);
    event_ring_record_aux(kEventComplete, (u32)n, channels[n].madr);
    event_ring_record_aux(kEventDicr, (u32)n, dicr_read_form(dicr));
}

void delay_completion(int n, u32 words, u32 cycles) {
    delayed_complete[n] = {1, words, cycles};
    s_delayed_mask |= 1u << n;
    event_ring_record_aux(kEventScheduled, (u32)n, cycles);
}

void cd_log_append(s32 lba, u32 start, u32 length) {
    cd_dma_log[cd_dma_log_head] = {lba, start, length};
    ++cd_dma_log_head;  // wraps at 65536
    ++cd_dma_log_total;
}

// --- GPU walk operations --------------------------------------------------------------

u32 ll_resolve(u32 addr) { return psx_mod_gpu_dma_resolve_inline(addr); }
u32 ll_read(u32 addr) { return psx_read_word_inline(addr); }
void ll_observe(u32 addr, u32 header) { gpu_core_validate_linked_list_header(addr, header); }
int ll_begin(u32 addr, u32 words) {
    gpu_core_validate_linked_list_node(addr, words);
    gpu_core_set_gp0_linked_list_node(addr, words);
    return 1;
}
void ll_emit(u32 addr, u32 word) {
    ++s_walk_words;
    gpu_core_set_gp0_source(addr);
    gpu_core_write_gp0(word);
}
void ll_complete(void*, int stopped_by_limit) {
    const DmaGpuLinkedList& w = gpu_linked_list;
    const u64 cycles = psx_get_cycle_count() - s_walk_start_cycle;
    ++gpu_ot_stats.completions;
    if (stopped_by_limit) ++gpu_ot_stats.limit_stops;
    gpu_ot_stats.last_nodes = w.nodes;
    gpu_ot_stats.last_steps = w.steps;
    gpu_ot_stats.last_cycles = cycles;
    if (w.nodes > gpu_ot_stats.max_nodes) gpu_ot_stats.max_nodes = w.nodes;
    if (w.steps > gpu_ot_stats.max_steps) gpu_ot_stats.max_steps = w.steps;
    if (cycles > gpu_ot_stats.max_cycles) gpu_ot_stats.max_cycles = cycles;
    channels[2].madr = stopped_by_limit ? w.current : 0x00FFFFFFu;
    gpu_core_end_linked_list();
    gpu_timeline_note(5, static_cast<int32_t>(w.nodes), static_cast<int32_t>(s_walk_words));
    complete_transfer(2);
}

// The walk's steps over a number of cycles, with the operations as an
// inlinable type the walk calls directly.
template <typename Ops>
[[gnu::always_inline]] inline void ll_advance_with(DmaGpuLinkedList* s, u32 cycles, const Ops& ops) {
    if (!s->active || cycles == 0) return;
    auto end = [s, &ops](int limit) {
        s->active = 0;
        s->stopped_by_limit = (u8)limit;
        ops.complete(limit);
    };
    while (s->active && cycles >= s->countdown) {
        cycles -= s->countdown;
        switch (s->step) {
        case 1: {
            if (s->nodes >= s->node_limit) {
                end(1);
                return;
            }
            s->current = ops.resolve(s->current);
            const u32 header = ops.read(s->current);
            ops.observe(s->current, header);
            s->words = header >> 24;
            s->index = 0;
            s->next = header & 0xFFFFFFu;
            ++s->nodes;
            ++s->steps;
            if (s->words == 0) {
                ++s->empty_nodes;
                ops.begin(s->current, 0);
                s->countdown = 1;
                if (s->next == 0xFFFFFFu) {
                    end(0);
                    return;
                }
                s->current = ops.resolve(s->next);
            } else {
                s->step = 2;
                s->countdown = 0;
            }
            break;
        }
        case 2:
            s->node_enabled = (u8)(ops.begin(s->current, s->words) != 0);
            s->step = 3;
            s->countdown = 1;
            break;
        default: {
            const u32 a = ops.resolve(s->current + 4 * s->index + 4);
            if (s->node_enabled) ops.emit(a, ops.read(a));
            ++s->index;
            ++s->steps;
            s->countdown = 1;
            if (s->index >= s->words) {
                if (s->next == 0xFFFFFFu) {
                    end(0);
                    return;
                }
                s->current = ops.resolve(s->next);
                s->step = 1;
            }
            break;
        }
        }
    }
    if (s->active) s->countdown -= cycles;
}

// One cycle of a running walk whose next step is due at it (countdown 1):
// the steps ll_advance_with takes for that cycle, without its cycle count.
template <typename Ops>
[[gnu::always_inline]] inline void ll_step_due(DmaGpuLinkedList& s, const Ops& ops) {
    auto end = [&s, &ops](int limit) {
        s.active = 0;
        s.stopped_by_limit = (u8)limit;
        ops.complete(limit);
    };
    const u32 step = s.step;
    if (step == 1) {
        if (s.nodes >= s.node_limit) return end(1);
        const u32 at = ops.resolve(s.current);
        s.current = at;
        const u32 header = ops.read(at);
        ops.observe(at, header);
        const u32 words = header >> 24, next = header & 0xFFFFFFu;
        s.words = words;
        s.index = 0;
        s.next = next;
        ++s.nodes;
        ++s.steps;
        if (words == 0) {
            ++s.empty_nodes;
            ops.begin(at, 0);
            if (next == 0xFFFFFFu) return end(0);
            s.current = ops.resolve(next);
            return;
        }
        // The node's begin takes no cycle of its own: it follows at once.
        s.step = 2;
        s.countdown = 0;
        s.node_enabled = (u8)(ops.begin(at, words) != 0);
        s.step = 3;
        s.countdown = 1;
        return;
    }
    if (step == 2) {
        s.node_enabled = (u8)(ops.begin(s.current, s.words) != 0);
        s.step = 3;
        return;
    }
    const u32 index = s.index;
    const u32 a = ops.resolve(s.current + 4 * index + 4);
    if (s.node_enabled) ops.emit(a, ops.read(a));
    s.index = index + 1;
    ++s.steps;
    if (index + 1 >= s.words) {
        const u32 next = s.next;
        if (next == 0xFFFFFFu) return end(0);
        s.current = ops.resolve(next);
        s.step = 1;
    }
}

// The channel's own walk operations, called directly.
struct GpuOps {
    static u32 resolve(u32 a) { return ll_resolve(a); }
    static u32 read(u32 a) { return ll_read(a); }
    static void observe(u32 a, u32 h) { ll_observe(a, h); }
    static int begin(u32 a, u32 w) { return ll_begin(a, w); }
    static void emit(u32 a, u32 w) { ll_emit(a, w); }
    static void complete(int limit) { ll_complete(nullptr, limit); }
};

// --- Transfers --------------------------------------------------------------------------

struct ExecScope {
    int depth0, ch0;
    u32 madr0, bcr0;
    ExecScope(int n) : depth0(g_dma_exec_depth), ch0(g_dma_cur_ch), madr0(g_dma_cur_madr), bcr0(g_dma_cur_bcr) {
        ++g_dma_exec_depth;
        g_dma_cur_ch = n;
        if (n >= 0) {
            g_dma_cur_madr = channels[n].madr;
            g_dma_cur_bcr = channels[n].bcr;
        }
    }
    ~ExecScope() {
        g_dma_exec_depth = depth0;
        g_dma_cur_ch = ch0;
        g_dma_cur_madr = madr0;
        g_dma_cur_bcr = bcr0;
    }
};

// The GPU channel's walk as timed work: its execution scope and its channel
// scope in one.
struct WalkScope {
    ExecScope exec{2};
    u32 pc0 = g_dma_initiator_pc;
    WalkScope() { g_dma_initiator_pc = s_dma_ch_initiator_pc[2]; }
    ~WalkScope() { g_dma_initiator_pc = pc0; }
};

// Inside timed work: the channel moving words is the one the store hooks see,
// with the guest PC that started its transfer.
struct ChannelScope {
    int ch0;
    u32 madr0, bcr0, pc0;
    explicit ChannelScope(int n) : ch0(g_dma_cur_ch), madr0(g_dma_cur_madr), bcr0(g_dma_cur_bcr), pc0(g_dma_initiator_pc) {
        g_dma_cur_ch = n;
        g_dma_cur_madr = channels[n].madr;
        g_dma_cur_bcr = channels[n].bcr;
        g_dma_initiator_pc = s_dma_ch_initiator_pc[n];
    }
    ~ChannelScope() {
        g_dma_cur_ch = ch0;
        g_dma_cur_madr = madr0;
        g_dma_cur_bcr = bcr0;
        g_dma_initiator_pc = pc0;
    }
};

// CD-ROM history: a record per transfer, with the drive's sector state at
// both ends and the first and last 16 words moved.
void cd_history_begin(u32 words) {
    DmaCdromHistoryRecord& r = cd_history[cd_history_seq % kCdHistorySize];
    r = DmaCdromHistoryRecord{};
    r.seq = cd_history_seq++;
    r.frame_start = psx_host_frame_number();
    r.start_addr = fold(channels[3].madr);
    r.requested_words = words;
    r.bcr = channels[3].bcr;
    r.chcr = channels[3].chcr;
    r.dpcr = dpcr;
    r.dicr_start = dicr_read_form(dicr);
    r.i_stat_start = i_stat;
    r.func = g_debug_current_func_addr;
    r.pc = g_debug_last_store_pc;
    DeviceCdSectorState d;
    device_cdrom_sector_state(&d);
    r.lba = (u32)d.last_lba;
    r.sector_size = (u32)d.sector_size;
    r.sector_read_pos_start = (u32)d.sector_pos;
    r.mode = d.mode;
    r.sector_available_start = d.sector_avail != 0;
    cd_history_open = &r;
}

void cd_history_word(u32 word) {
    DmaCdromHistoryRecord* r = cd_history_open;
    if (!r) return;
    if (r->first_count < 16) r->first_words[r->first_count++] = word;
    r->last_words[r->moved_words % 16] = word;  // put in order at the end
    ++r->moved_words;
}

void cd_history_end(int completed) {
    DmaCdromHistoryRecord* r = cd_history_open;
    if (!r) return;
    cd_history_open = nullptr;
    r->frame_end = psx_host_frame_number();
    r->final_addr = fold(channels[3].madr);
    r->dicr_end = dicr_read_form(dicr);
    r->i_stat_end = i_stat;
    r->completed = (u8)completed;
    DeviceCdSectorState d;
    device_cdrom_sector_state(&d);
    r->sector_read_pos_end = (u32)d.sector_pos;
    r->sector_available_end = d.sector_avail != 0;
    const u32 kept = r->moved_words < 16 ? r->moved_words : 16;
    u32 ordered[16];
    for (u32 i = 0; i < kept; ++i) ordered[i] = r->last_words[(r->moved_words - kept + i) % 16];
    std::memcpy(r->last_words, ordered, kept * 4);
    r->last_count = (u8)kept;
}

void cancel(int n) {
    if (n == 0 || n == 1) mdec_async[n] = MdecAsync{};
    if (n == 3) {
        cd_history_end(0);
        cdrom_async = CdromAsync{};
    }
    if (n == 2 && gpu_linked_list.active) {
        s_aborted_walks[s_aborted_walk_seq++ % 8] = {g_debug_last_store_pc, channels[2].chcr, gpu_linked_list.nodes,
                                                     gpu_linked_list.steps, psx_get_cycle_count() - s_walk_start_cycle,
                                                     s_walk_polls};
        ++gpu_ot_stats.aborts;
        gpu_core_end_linked_list();
        dma_gpu_ll_cancel(&gpu_linked_list);
    }
    delayed_complete[n] = DelayedComplete{};
    s_delayed_mask &= ~(1u << n);
}

// The walk runs, a step at every cycle.
bool walk_steps_each_cycle() {
    return gpu_linked_list.active && started(2) && enabled(2) && dma_gpu_ll_cycles_to_event(&gpu_linked_list) == 1;
}

// The walk has taken its step at the cycle just run (its count of steps
// moved) and runs on, a step at every cycle.
u32 s_walk_steps_seen = 0;
bool s_walk_stalled = false;
inline bool walk_goes_on() {
    const u32 steps = gpu_linked_list.steps;
    s_walk_stalled = steps == s_walk_steps_seen;
    s_walk_steps_seen = steps;
    return !s_walk_stalled && walk_steps_each_cycle();
}

// No timed DMA work but the GPU walk's.
inline bool walk_alone() {
    return (mdec_async[0].active | mdec_async[1].active | cdrom_async.active | s_delayed_mask) == 0;
}

void advance_delayed(u32 cycles);

// The walk reads its list as plain RAM words: no GPU-DMA arena in use and no
// lockstep, data-shard capture or RAM read watch that sees each read.
inline bool walk_reads_plain_ram() {
    return (mod_gpu_dma_memory_used | (u32)(g_ls_mode | g_ds_recording | g_ram_read_watch_active)) == 0;
}

// A run of empty entries (an ordering table's unused slots) from a walk at a
// header with its step due, n of at most `most` cycles taken: each entry is
// one cycle and reaches the GPU as its step would (the clock moved, the header
// observed, an empty node begun, the next entry resolved). The run stops
// before the node limit, an entry with words, the list's last entry, the
// run's end or a read that is not a plain RAM word; the general step takes
// those. A plain read has no effect, so an entry is read before it is known
// to be one of the run. The GPU's and the widescreen layer's node checks the
// run calls do not read the walk's state: its counts and addresses are kept
// in locals and stored once, as the run's last step leaves them. Nor do they
// change what makes the reads plain (the GPU-DMA arena, lockstep, data-shard
// capture, the read watch) or the RAM and its size: that is asked once, and
// each pointer resolved as a RAM word's.
inline u64 walk_empty_entries(DmaGpuLinkedList& w, u64 n, u64 most) {
    if (!walk_reads_plain_ram()) return n;
    const u32 room = w.nodes < w.node_limit ? w.node_limit - w.nodes : 0;  // the node limit is not passed
    if (most - n > room) most = n + room;
    const u64 n0 = n;
    const u8* const ram = g_psx_ram;
    const u32 mask = g_psx_ram_mask, word = mask & 0x7FFFFCu;  // ll_resolve with no arena in use
    u32 current = w.current, last_next = 0;
    // The GPU takes the entries in batches when it can: its checks read
    // neither the clock nor the walk, so a batch given after its cycles were
    // taken leaves the GPU as the entries given one by one would.
    if (gpu_core_takes_empty_linked_list_runs()) {
        constexpr u32 kBatch = 64;
        u32 batch[2 * kBatch];
        bool ends = false;
        while (!ends && n < most) {
            const u32 room_now = most - n < kBatch ? (u32)(most - n) : kBatch;
            // An entry's place and header go in as one 8-byte store (the
            // place in the lower word on this little-endian host), two
            // entries a turn, at a pointer that runs to the batch's end: the
            // fewest instructions an entry takes. The pointer followed is the
            // last entry's header (or the run's first entry), taken back from
            // the batch once the loop is left.
            static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
            auto put = [](u32* at, u64 place, u32 header) {
                const u64 pair = (u64)header << 32 | place;
                __builtin_memcpy(at, &pair, 8);
            };
            u32* out = batch;
            u32* const full = batch + 2 * room_now;
            const u64 word64 = word;
            u64 pointer = current;
            // No words and not the list's end: the header is the next pointer.
            constexpr u32 kEnds = 0xFFFFFFu;
            // Pairs of entries while two places are left.
            u32* const last = full - 2;
            while (out < last) {
                const u64 at0 = pointer & word64;
                u32 h0;
                __builtin_memcpy(&h0, ram + at0, 4);
                if (h0 >= kEnds) {
                    ends = true;
                    break;
                }
                put(out, at0, h0);
                const u64 at1 = h0 & word64;
                u32 h1;
                __builtin_memcpy(&h1, ram + at1, 4);
                if (h1 >= kEnds) {
                    out += 2;
                    ends = true;
                    break;
                }
                put(out + 2, at1, h1);
                out += 4;
                pointer = h1;
            }
            if (!ends && out != full) {  // the batch's odd last place
                const u64 at = pointer & word64;
                u32 header;
                __builtin_memcpy(&header, ram + at, 4);
                if (header >= kEnds) {
                    ends = true;
                } else {
                    put(out, at, header);
                    out += 2;
                }
            }
            const u32 held = (u32)(out - batch) / 2;
            if (held == 0) break;
            current = out[-1];
            last_next = current;
            psx_cycle_count += held;
            n += held;
            gpu_core_empty_linked_list_nodes(batch, held);
        }
    } else {
        while (n < most) {
            const u32 at = current & word;
            u32 header;
            __builtin_memcpy(&header, ram + at, 4);
            const u32 next = header & 0xFFFFFFu;
            if ((header >> 24) != 0 || next == 0xFFFFFFu) break;
            ++psx_cycle_count;
            ++n;
            ll_observe(at, header);
            ll_begin(at, 0);
            last_next = next;
            current = next;
        }
    }
    current &= word;
    const u32 taken = (u32)(n - n0);
    if (taken == 0) return n;
    w.current = current;
    w.words = 0;
    w.index = 0;
    w.next = last_next;
    w.nodes += taken;
    w.steps += taken;
    w.empty_nodes += (s32)taken;
    return n;
}

// A run of a node's words from a walk at a word with its step due, n of at
// most `most` cycles taken: each word is one cycle and reaches the GPU as its
// step would (the clock moved, the word's source address and the word given
// to GP0). The run stops before the node's last word (whose step moves to the
// next entry), the run's end or a read that is no longer a plain RAM word.
// What the GPU does with a word reads none of the walk's state: the index
// and the step count are kept in locals and stored once.
inline u64 walk_node_words(DmaGpuLinkedList& w, u64 n, u64 most) {
    if (!w.node_enabled) return n;
    const u32 words = w.words, base = w.current + 4;
    u32 index = w.index;
    const u32 left = index + 1 < words ? words - 1 - index : 0;  // the words before the node's last
    if (most - n > left) most = n + left;
    const u32 index0 = index;
    while (n < most && walk_reads_plain_ram()) {
        const u32 a = ll_resolve(base + 4 * index);
        u32 word;
        __builtin_memcpy(&word, g_psx_ram + (a & g_psx_ram_mask), 4);
        ++psx_cycle_count;
        ++n;
        ll_emit(a, word);
        ++index;
    }
    w.index = index;
    w.steps += index - index0;
    return n;
}

// The cycles of a held run: at each, the clock moves one cycle and the DMA
// takes that cycle's step, as a service at that cycle would; the run ends
// after `most` cycles or after the cycle past which the walk no longer takes
// a step at every cycle. While the walk is the only timed work, its steps run
// in one loop with the channel's scope set once; the scope is seen only
// inside a step, and its registers change only when the walk ends. What a
// step reaches (guest memory, the GPU, the widescreen layer) starts no other
// DMA work and writes no DMA register, so while the walk is still under way
// after a step that counted, with its next step at the next cycle, the walk
// is still alone and its channel still started and enabled: the run's tests
// are taken only after a step that ended the walk, counted nothing or left
// its next step further off.
u64 walk_held_cycles(u64 most) {
    u64 n = 0;
    if (walk_alone() && started(2) && enabled(2)) {
        bool alone = true, on = true;
        {
            WalkScope scope;
            DmaGpuLinkedList& w = gpu_linked_list;
            while (n < most) {
                if (w.countdown == 1) {
                    if (w.step == 1) n = walk_empty_entries(w, n, most);
                    else if (w.step == 3) n = walk_node_words(w, n, most);
                    if (n == most) break;
                }
                ++psx_cycle_count;
                ++n;
                const u32 steps = w.steps;
                if (w.countdown == 1)
                    ll_step_due(w, GpuOps{});
                else
                    ll_advance_with(&w, 1, GpuOps{});
                if (w.active && w.steps != steps && w.countdown <= 1) continue;
                s_walk_steps_seen = steps;
                if (!walk_alone()) {
                    alone = false;
                    break;
                }
                if (!walk_goes_on()) {
                    on = false;
                    break;
                }
            }
            if (alone && on) {
                // As the last cycle's tests leave them.
                s_walk_steps_seen = w.steps;
                s_walk_stalled = false;
            }
        }
        if (!on) return n;
        if (alone) return n;  // n == most
        // The step armed other timed work: the rest of its cycle as a step
        // of the DMA takes it, then the run's test.
        if (s_delayed_mask != 0) {
            ExecScope scope(-1);
            advance_delayed(1);
        }
        if (!walk_goes_on() || dma_cycles_to_internal_event() != 1) return n;
    }
    while (n < most) {
        ++psx_cycle_count;
        ++n;
        dma_advance(1);
        if (!walk_goes_on() || dma_cycles_to_internal_event() != 1) break;
    }
    return n;
}

// Holds the CPU while the walk runs: guest time moves to each next step of the
// walk and the devices are serviced, until the walk ends or stops progressing.
void hold_for_walk() {
    const u64 t0 = platform_perf_counter();
    const u64 start = psx_get_cycle_count();
    const u32 steps0 = gpu_linked_list.steps;
    u32 iterations = 0;
    while (gpu_linked_list.active && started(2) && enabled(2)) {
        const u32 before = gpu_linked_list.steps;
        u32 c = dma_gpu_ll_cycles_to_event(&gpu_linked_list);
        psx_cyc_batch_flush();
        psx_advance_cycles(c);
        // The step's cycle is the devices' deadline (the walk's next step is
        // their next event): the charge has serviced them already, and a
        // second service at the same cycle would only ask the devices again.
        if (psx_devices_synced_cycle() != psx_cycle_count) psx_devices_service_to_now();
        ++iterations;
        if (gpu_linked_list.steps == before) break;
        // The next steps up to the next event of another device in one run,
        // each as its own service would have taken it.
        s_walk_steps_seen = gpu_linked_list.steps;
        s_walk_stalled = false;
        if (walk_steps_each_cycle()) iterations += (u32)psx_devices_held_run(walk_held_cycles);
        if (s_walk_stalled) break;
    }
    const u64 freq = platform_perf_frequency();
    DmaGpuHoldRecord& r = gpu_hold[gpu_hold_seq % kHoldSize];
    r.seq = gpu_hold_seq++;
    r.start_cycle = start;
    r.cycles_held = psx_get_cycle_count() - start;
    r.steps_gained = gpu_linked_list.steps - steps0;
    r.iterations = iterations;
    r.host_micros = freq ? (platform_perf_counter() - t0) * 1000000ull / freq : 0;
    r.frame = psx_host_frame_number();
    r.store_pc = g_debug_last_store_pc;
    r.madr = channels[2].madr;
    r.in_exception = (u8)psx_get_in_exception();
    r.walk_still_active = gpu_linked_list.active;
}

void execute_gpu() {
    Channel& c = channels[2];
    const u32 mode = sync_mode(c.chcr);
    if ((c.chcr & 0x601u) == 0x401u) {
        if (gpu_linked_list.active) {
            ++gpu_ot_stats.restarts;
        } else {
            const u32 start = ll_resolve(c.madr & 0xFFFFFFu);
            gpu_core_begin_linked_list();
            gpu_core_prepass_linked_list(start);
            dma_gpu_ll_start(&gpu_linked_list, start, kNodeLimit);
            s_walk_words = 0;
            gpu_timeline_note(4, static_cast<int32_t>(start), 0);
            ++gpu_ot_stats.walks;
            s_walk_start_cycle = psx_get_cycle_count();
            s_walk_polls = 0;
        }
        if (g_psx_render_pass_active)
            while (gpu_linked_list.active) ll_advance_with(&gpu_linked_list, 0xFFFFFFFFu, GpuOps{});
        if (!psx_in_device_service && !g_ls_replay_active && !g_psx_guest_time_frozen) hold_for_walk();
        return;
    }
    if (from_ram(c.chcr) && mode != 2) {
        const u32 w = mode == 1 ? (c.bcr >> 16) * (c.bcr & 0xFFFFu) : ((c.bcr & 0xFFFFu) ? (c.bcr & 0xFFFFu) : 0x10000u);
        u32 a = fold(c.madr);
        for (u32 i = 0; i < w; ++i) {
            gpu_core_set_gp0_source(a);
            gpu_core_write_gp0(psx_read_word(a));
            a = step_addr(a, c.chcr);
        }
        c.madr = a;
        if (g_psx_render_pass_active || w == 0)
            complete_transfer(2);
        else
            delay_completion(2, w, w);
        return;
    }
    if (!from_ram(c.chcr) && mode == 1) {
        const u32 w = (c.bcr >> 16) * (c.bcr & 0xFFFFu);
        u32 a = fold(c.madr);
        for (u32 i = 0; i < w; ++i) {
            psx_write_word(a, gpu_core_read_gpuread());
            a = step_addr(a, c.chcr);
        }
        c.madr = a;
        if (g_psx_render_pass_active || w == 0)
            complete_transfer(2);
        else
            delay_completion(2, w, w);
        return;
    }
    complete_transfer(2);  // nothing to move
}

void try_execute(int n) {
    Channel& c = channels[n];
    if (!(c.chcr & kStart) || !enabled(n)) return;
    c.chcr &= ~kTrigger;
    const bool walk = n == 2 && sync_mode(c.chcr) == 2;
    u32 w = walk ? 0 : word_count(c);
    if (n == 3 && (c.bcr & 0xFFFFu) == 0 && from_ram(c.chcr) == false) {
        u32 blocks = sync_mode(c.chcr) == 1 ? ((c.bcr >> 16) ? (c.bcr >> 16) : 1u) : 1u;
        u64 t = (u64)device_cdrom_dma_sector_word_count() * blocks;
        w = t > 0xFFFFFFFFull ? 0xFFFFFFFFu : (u32)t;
        if (w > kMaxBlockWords) {
            char msg[160];
            std::snprintf(msg, sizeof msg,
                          "DMA ch%d insane transfer length 0x%X words (MADR=0x%08X BCR=0x%08X CHCR=0x%08X)", n, w,
                          c.madr, c.bcr, c.chcr);
            trap_crash(msg);
        }
    } else if (!walk && sync_mode(c.chcr) == 1 && w > kMaxBlockWords) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "DMA ch%d insane transfer length 0x%X words (MADR=0x%08X BCR=0x%08X CHCR=0x%08X)",
                      n, w, c.madr, c.bcr, c.chcr);
        trap_crash(msg);
    }
    trace('S', n, w, 0, 0, 0, dicr, i_stat);
    event_ring_record_aux(kEventStart, (u32)n, w);
    s_dma_ch_initiator_pc[n] = g_debug_last_store_pc;
    g_dma_initiator_pc = g_debug_last_store_pc;
    ExecScope scope(n);

    switch (n) {
    case 0:
    case 1: {
        MdecAsync& m = mdec_async[n];
        if (m.active) break;
        m = MdecAsync{1, 0, w, w, 0, 0};
        if (n == 0)
            mdec_debug_dma_in_start(fold(c.madr));
        else
            mdec_debug_dma_out_start(fold(c.madr));
        m.started = 1;
        break;
    }
    case 2: execute_gpu(); break;
    case 3: {
        if (from_ram(c.chcr)) {
            c.chcr &= ~(kStart | kTrigger);
            break;
        }
        if (cdrom_async.active) break;
        overlay_port_capture_before_dma(fold(c.madr), w * 4);
        cdrom_async = CdromAsync{1, 0, w, w, 0, fold(c.madr)};
        cd_history_begin(w);
        if (w == 0) {
            cdrom_async = CdromAsync{};
            cd_history_end(1);
            complete_transfer(3);
        }
        break;
    }
    case 4: {
        u32 a = fold(c.madr);
        const u32 first = a;
        for (u32 i = 0; i < w; ++i) {
            if (from_ram(c.chcr))
                device_spu_dma_write(psx_read_word(a));
            else
                psx_write_word(a, device_spu_dma_read());
            a = step_addr(a, c.chcr);
        }
        c.madr = a;
        audio_trace_event(from_ram(c.chcr) ? 8 : 11, w, first & g_psx_ram_mask & ~3u);
        if (g_psx_render_pass_active)
            complete_transfer(4);
        else
            delay_completion(4, w, w >= 89478486u ? 0xFFFFFFFFu : 48u * w);
        break;
    }
    case 5: {
        u32 a = fold(c.madr);
        for (u32 i = 0; i < w; ++i) {
            if (from_ram(c.chcr))
                (void)psx_read_word(a);
            else
                psx_write_word(a, 0);
            a = step_addr(a, c.chcr);
        }
        c.madr = a;
        complete_transfer(5);
        break;
    }
    case 6: {
        u32 count = c.bcr & 0xFFFFu;
        if (count == 0) count = 0x10000u;
        u32 a = c.madr & 0x7FFFFFu;
        for (u32 i = 0; i + 1 < count; ++i) {
            psx_write_word(fold(a), (a - 4) & 0xFFFFFCu);
            a = (a - 4) & 0x7FFFFFu;
        }
        psx_write_word(fold(a), 0x00FFFFFFu);
        complete_transfer(6);
        break;
    }
    default: break;
    }
}

void advance_mdec_channel(int n, u32 cycles) {
    MdecAsync& m = mdec_async[n];
    Channel& c = channels[n];
    if (!m.active || !started(n) || !enabled(n)) return;
    if ((n == 0 && !from_ram(c.chcr)) || (n == 1 && from_ram(c.chcr))) {
        m = MdecAsync{};
        complete_transfer(n);
        return;
    }
    if (n == 0 ? !mdec_dma_write_ready() : !mdec_dma_read_ready()) return;
    const u32 cost = n == 0 ? 1u : 14u;
    u32 credit = m.credit + cycles;
    m.credit = credit < cycles ? 0xFFFFFFFFu : credit;
    u32 allowed = m.credit / cost;
    if (allowed > m.remaining) allowed = m.remaining;
    u32 moved = 0;
    u32 a = fold(c.madr);
    if (n == 0 && !(c.chcr & 2u)) {
        u32 buf[64];
        while (moved < allowed) {
            u32 run = allowed - moved;
            const u32 to_end = (g_psx_ram_size - a) / 4;
            if (run > to_end) run = to_end;
            if (run > 64) run = 64;
            if (run == 0) break;
            std::memcpy(buf, g_psx_ram + a, run * 4);
            const u32 took = mdec_dma_write_words(buf, run);
            moved += took;
            a = fold(a + 4 * took);
            if (took < run) break;
        }
    } else {
        while (moved < allowed && (n == 0 ? mdec_dma_write_ready() : mdec_dma_read_ready())) {
            if (n == 0)
                mdec_dma_write_word(psx_read_word(a));
            else
                psx_write_word(a, mdec_dma_read_word());
            a = step_addr(a, c.chcr);
            ++moved;
        }
    }
    m.credit -= moved * cost;
    m.remaining -= moved;
    c.madr = a;
    if (m.remaining == 0) {
        if (n == 0)
            mdec_debug_dma_in_end(m.total);
        else
            mdec_debug_dma_out_end(m.total);
        m = MdecAsync{};
        complete_transfer(n);
    }
}

void advance_cdrom(u32 cycles) {
    CdromAsync& r = cdrom_async;
    Channel& c = channels[3];
    if (!r.active || !started(3) || from_ram(c.chcr) || !enabled(3) || !device_cdrom_dma_ready()) return;
    u32 credit = r.credit + cycles;
    r.credit = credit < cycles ? 0xFFFFFFFFu : credit;
    u32 a = fold(c.madr);
    u32 moved = 0;
    while (moved < r.credit && r.remaining > 0 && device_cdrom_dma_ready()) {
        const u32 word = device_cdrom_dma_read();
        cd_history_word(word);
        psx_write_word(a, word);
        dirty_ram_mark_executable_range(a, 4);
        a = step_addr(a, c.chcr);
        ++moved;
        --r.remaining;
    }
    r.credit -= moved;
    c.madr = a;
    if (r.remaining == 0) {
        if (r.total != 0 && !(c.chcr & 2u) && r.start < g_psx_ram_size) {
            u64 len = (u64)r.total * 4;
            if (r.start + len > g_psx_ram_size) len = g_psx_ram_size - r.start;
            overlay_port_capture_on_dma(r.start, (u32)len, g_psx_ram + r.start);
        }
        const bool inside_stack_area = r.start >= 0x1C0000u && r.start <= 0x1FFFFFu;
        if (r.total != 0 && !(c.chcr & 2u) && !inside_stack_area) {
            const int lba = device_cdrom_setloc_lba();
            if (lba >= 0) {
                u64 len = (u64)r.total * 4;
                if (r.start + len > g_psx_ram_size) len = g_psx_ram_size - r.start;
                cd_log_append(lba, r.start, (u32)len);
            }
        }
        r = CdromAsync{};
        cd_history_end(1);
        complete_transfer(3);
    }
}

inline u32 min_u32(u32 a, u32 b) { return a < b ? a : b; }

u32 due(u32 remaining, u32 credit) { return remaining > credit ? remaining - credit : 0; }

// Nothing timed is under way: no MDEC or CD-ROM transfer, no GPU linked list
// and no delayed completion. A device step then changes nothing and no
// internal event lies ahead (the common case at a device deadline).
inline bool timed_work_idle() {
    return (mdec_async[0].active | mdec_async[1].active | cdrom_async.active | gpu_linked_list.active |
            s_delayed_mask) == 0;
}

// Cycles to the next event of the channels selected by want(n).
template <typename Want>
u32 cycles_to_events(Want want) {
    u32 e = 0xFFFFFFFFu;
    for (int n = 0; n < 2; ++n)
        if (want(n) && mdec_async[n].active && mdec_async[n].remaining)
            e = min_u32(e, due(mdec_async[n].remaining, mdec_async[n].credit));
    if (want(3) && cdrom_async.active && cdrom_async.remaining)
        e = min_u32(e, due(cdrom_async.remaining, cdrom_async.credit));
    if (want(2)) e = min_u32(e, dma_gpu_ll_cycles_to_event(&gpu_linked_list));
    for (int n = 0; n < 7; ++n)
        if (want(n) && delayed_complete[n].pending) e = min_u32(e, delayed_complete[n].cycles);
    return e;
}

void put32(u8*& p, u32 v) {
    for (int i = 0; i < 4; ++i) *p++ = (u8)(v >> (8 * i));
}
u32 get32(const u8*& p) {
    u32 v = (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24);
    p += 4;
    return v;
}

// The delayed completions, after the channels' steps of the same cycles. A
// completion may arm a later channel's: the live mask is read each time.
void advance_delayed(u32 cycles) {
    for (int n = 0; n < 7 && (s_delayed_mask >> n) != 0; ++n) {
        DelayedComplete& d = delayed_complete[n];
        if (!((s_delayed_mask >> n) & 1u)) continue;
        if (d.cycles > cycles) {
            d.cycles -= cycles;
        } else {
            d = DelayedComplete{};
            s_delayed_mask &= ~(1u << n);
            complete_transfer(n);
        }
    }
}

}  // namespace

extern "C" {

void dma_init(void) {
    std::memset(channels, 0, sizeof channels);
    dpcr = 0x07654321u;
    dicr = 0;
    std::memset(mdec_async, 0, sizeof mdec_async);
    cdrom_async = CdromAsync{};
    gpu_linked_list = DmaGpuLinkedList{};
    std::memset(delayed_complete, 0, sizeof delayed_complete);
    s_delayed_mask = 0;
    std::memset(s_dma_ch_initiator_pc, 0, sizeof s_dma_ch_initiator_pc);
    g_dma_exec_depth = 0;
    g_dma_initiator_pc = 0;
    g_dma_cur_ch = -1;
    g_dma_cur_madr = g_dma_cur_bcr = 0;
    dma_trace_seq = 0;
    cd_history_seq = 0;
    cd_history_open = nullptr;
    cd_dma_log_head = 0;
    cd_dma_log_total = 0;
    gpu_ot_stats = DmaGpuOtStats{};
    gpu_hold_seq = 0;
}

u32 dma_read(u32 addr) {
    if (addr == 0x1F8010F4u) return dicr_read_form(dicr);
    if (addr == 0x1F8010F0u) return dpcr;
    if (addr >= 0x1F801080u && addr < 0x1F8010F0u) {
        const u32 n = (addr - 0x1F801080u) >> 4;
        switch (addr & 0xFu) {
        case 0x0: return channels[n].madr;
        case 0x4: return channels[n].bcr;
        case 0x8:
            if (n == 2) {
                ++gpu_ot_stats.polls;
                if (gpu_linked_list.active) {
                    ++gpu_ot_stats.walk_polls;
                    ++s_walk_polls;
                }
            }
            return channels[n].chcr;
        default: return 0;  // +0xC: a register that reads 0
        }
    }
    ++g_io_openbus_reads;
    return 0;
}

void dma_write(u32 addr, u32 value) { dma_write_masked(addr, value, 0xFFFFFFFFu); }

void dma_write_masked(u32 addr, u32 value, u32 mask) {
    if (addr == 0x1F8010F4u) {
        const u32 old = dicr, istat_before = i_stat;
        const u32 e = mask & 0x00FF807Fu;
        u32 nv = (old & ~e) | (value & e);
        nv &= ~(value & mask) | 0x80FFFFFFu;
        dicr = nv;
        const bool force = (value & mask & 0x8000u) != 0;
        if (!master_flag(old) && (force || ((nv & 0x800000u) && (nv & 0x7F000000u))))
            psx_irq_raise(3, (nv >> 24) & 0x7Fu);
        trace('W', -1, 0, addr, value, mask, old, istat_before);
        return;
    }
    if (addr == 0x1F8010F0u) {
        dpcr = (dpcr & ~mask) | (value & mask);
        return;
    }
    if (addr < 0x1F801080u || addr >= 0x1F8010F0u || (addr & 0xFu) == 0xCu) {
        ++g_io_openbus_writes;
        return;
    }
    const int n = (int)((addr - 0x1F801080u) >> 4);
    Channel& c = channels[n];
    switch (addr & 0xFu) {
    case 0x0: c.madr = (c.madr & ~mask) | (value & mask); break;
    case 0x4: c.bcr = (c.bcr & ~mask) | (value & mask); break;
    case 0x8:
        c.chcr = (c.chcr & ~mask) | (value & mask);
        if (mask & kStart) {
            if (!(value & kStart)) cancel(n);
            if (c.chcr & kStart) try_execute(n);
        }
        break;
    default: break;
    }
}

u32 dma_get_dicr(void) { return dicr_read_form(dicr); }
u32 dma_get_dpcr(void) { return dpcr; }

void dma_advance(u32 cycles) {
    if (cycles == 0 || timed_work_idle()) return;
    if (walk_alone()) {
        // The walk alone (each cycle while it holds the CPU): the two scopes
        // below in one, then the delayed completions its end may have armed.
        if (started(2) && enabled(2)) {
            WalkScope scope;
            ll_advance_with(&gpu_linked_list, cycles, GpuOps{});
        }
        if (s_delayed_mask == 0) return;
        ExecScope scope(-1);
        advance_delayed(cycles);
        return;
    }
    ExecScope scope(-1);
    // A channel with no transfer is not stepped (its step would do nothing).
    if (mdec_async[0].active) {
        ChannelScope ch(0);
        advance_mdec_channel(0, cycles);
    }
    if (mdec_async[1].active) {
        ChannelScope ch(1);
        advance_mdec_channel(1, cycles);
    }
    if (gpu_linked_list.active && started(2) && enabled(2)) {
        ChannelScope ch(2);
        ll_advance_with(&gpu_linked_list, cycles, GpuOps{});
    }
    if (cdrom_async.active) {
        ChannelScope ch(3);
        advance_cdrom(cycles);
    }
    advance_delayed(cycles);
}

u32 dma_cycles_to_irq(u32 i_mask_value) {
    if (!(i_mask_value & 8u)) return 0xFFFFFFFFu;
    return cycles_to_events([](int) { return true; });
}

u32 dma_cycles_to_deliverable_irq(u32 i_mask_value) {
    if (!(i_mask_value & 8u)) return 0xFFFFFFFFu;
    return cycles_to_events([](int n) { return (dicr & (1u << (16 + n))) && (dicr & 0x800000u); });
}

int dma_timed_work_is_idle(void) { return timed_work_idle() ? 1 : 0; }
int dma_asks_are_quiet(void) { return (mdec_async[0].active | mdec_async[1].active | cdrom_async.active) == 0; }

u32 dma_cycles_to_internal_event(void) {
    if (timed_work_idle()) return 0xFFFFFFFFu;
    // The walk alone (the common case while it holds the CPU): its next step.
    if (walk_alone())
        return started(2) && enabled(2) ? dma_gpu_ll_cycles_to_event(&gpu_linked_list) : 0xFFFFFFFFu;
    u32 e = 0xFFFFFFFFu;
    // MDEC in, MDEC out, CD-ROM, in that order (the ready tests can count).
    auto channel = [&e](int n) {
        if (!started(n) || !enabled(n)) return;
        const bool wrong_direction = n == 0 ? !from_ram(channels[0].chcr) : from_ram(channels[n].chcr);
        if (wrong_direction) {
            e = min_u32(e, 1);
            return;
        }
        const bool ready = n == 0 ? mdec_dma_write_ready() : (n == 1 ? mdec_dma_read_ready() : device_cdrom_dma_ready());
        if (!ready) return;
        if (n == 1 && mdec_async[1].credit < 14)
            e = min_u32(e, 14 - mdec_async[1].credit);
        else
            e = min_u32(e, 1);
    };
    if (mdec_async[0].active && mdec_async[0].remaining) channel(0);
    if (mdec_async[1].active && mdec_async[1].remaining) channel(1);
    if (cdrom_async.active && cdrom_async.remaining) channel(3);
    if (gpu_linked_list.active && started(2) && enabled(2))
        e = min_u32(e, dma_gpu_ll_cycles_to_event(&gpu_linked_list));
    for (u32 m = s_delayed_mask; m != 0; m &= m - 1) e = min_u32(e, delayed_complete[__builtin_ctz(m)].cycles);
    return e;
}

int dma_gpu_linked_list_active(void) { return gpu_linked_list.active; }

int dma_cdrom_transfer_active(void) {
    return cdrom_async.active && started(3) && !from_ram(channels[3].chcr) && enabled(3);
}

int dma_host_cdrom_write(u32 addr, const u32* words, u32 len, int lba) {
    if ((addr & 3u) || (len & 3u) || (!words && len != 0)) return 0;
    if (len == 0) return 1;
    const u32 start = addr & 0x1FFFFFFFu;
    if (start >= g_psx_ram_size || len > g_psx_ram_size - start) return 0;
    const int depth0 = g_dma_exec_depth, ch0 = g_dma_cur_ch;
    const u32 madr0 = g_dma_cur_madr, bcr0 = g_dma_cur_bcr;
    overlay_port_capture_before_dma(start, len);
    ++g_dma_exec_depth;
    g_dma_cur_ch = 3;
    g_dma_cur_bcr = len / 4;
    for (u32 i = 0; i < len / 4; ++i) {
        g_dma_cur_madr = start + 4 * i;
        psx_write_word(start + 4 * i, words[i]);
    }
    dirty_ram_mark_executable_range(start, len);
    overlay_port_capture_on_dma(start, len, g_psx_ram + start);
    const bool inside_stack_area = start >= 0x1C0000u && start <= 0x1FFFFFu;
    if (!inside_stack_area && lba >= 0) cd_log_append(lba, start, len);
    g_dma_exec_depth = depth0;
    g_dma_cur_ch = ch0;
    g_dma_cur_madr = madr0;
    g_dma_cur_bcr = bcr0;
    return 1;
}

// --- GPU linked-list walk ---------------------------------------------------------------

void dma_gpu_ll_start(DmaGpuLinkedList* s, u32 addr, u32 node_limit) {
    *s = DmaGpuLinkedList{};
    s->active = 1;
    s->step = 1;
    s->start = s->current = addr;
    s->countdown = 1;
    s->node_limit = node_limit;
    s->empty_nodes = -1;
}

void dma_gpu_ll_cancel(DmaGpuLinkedList* s) { *s = DmaGpuLinkedList{}; }

u32 dma_gpu_ll_cycles_to_event(const DmaGpuLinkedList* s) {
    if (!s->active) return 0xFFFFFFFFu;
    return s->countdown ? s->countdown : 1;
}

// --- Snapshot -----------------------------------------------------------------------------

u32 dma_snapshot_bytes(void) { return 253; }

int dma_snapshot_write(u8* buf) {
    if (!buf) return 0;
    u8* p = buf;
    for (const Channel& c : channels) {
        put32(p, c.madr);
        put32(p, c.bcr);
        put32(p, c.chcr);
    }
    put32(p, dpcr);
    put32(p, dicr);
    for (const MdecAsync& m : mdec_async) {
        *p++ = m.active;
        *p++ = m.started;
        put32(p, m.total);
        put32(p, m.remaining);
        put32(p, m.credit);
        put32(p, m.reserved);
    }
    *p++ = cdrom_async.active;
    *p++ = cdrom_async.reserved;
    put32(p, cdrom_async.total);
    put32(p, cdrom_async.remaining);
    put32(p, cdrom_async.credit);
    put32(p, cdrom_async.start);
    const DmaGpuLinkedList& w = gpu_linked_list;
    *p++ = w.active;
    *p++ = w.step;
    *p++ = w.node_enabled;
    *p++ = w.stopped_by_limit;
    for (u32 v : {w.start, w.current, w.next, w.words, w.index, w.countdown, w.nodes, w.node_limit, w.steps,
                  (u32)w.empty_nodes})
        put32(p, v);
    for (const DelayedComplete& d : delayed_complete) {
        *p++ = d.pending;
        put32(p, d.words);
        put32(p, d.cycles);
    }
    return p - buf == 253 ? 1 : 0;
}

// Everything a snapshot restores, parsed and checked before any of it is committed.
struct DmaStaged {
    Channel ch[7];
    u32 dpcr, dicr;
    MdecAsync md[2];
    CdromAsync cd;
    DmaGpuLinkedList w;
    DelayedComplete dc[7];
};

static bool dma_parse_checked(const u8* buf, u32 size, DmaStaged& st) {
    if (!buf || size != 253) return false;
    // Everything is read into copies and checked against what each channel can
    // hold before anything changes, so a damaged section is refused whole and
    // no stepping after a load can run longer than a real transfer would.
    Channel(&ch)[7] = st.ch;
    MdecAsync(&md)[2] = st.md;
    CdromAsync& cd = st.cd;
    DmaGpuLinkedList& w = st.w;
    DelayedComplete(&dc)[7] = st.dc;
    const u8* p = buf;
    for (Channel& c : ch) {
        c.madr = get32(p);
        c.bcr = get32(p);
        c.chcr = get32(p);
    }
    st.dpcr = get32(p);
    st.dicr = get32(p);
    for (MdecAsync& m : md) {
        m.active = *p++;
        m.started = *p++;
        m.total = get32(p);
        m.remaining = get32(p);
        m.credit = get32(p);
        m.reserved = get32(p);
    }
    cd.active = *p++;
    cd.reserved = *p++;
    cd.total = get32(p);
    cd.remaining = get32(p);
    cd.credit = get32(p);
    cd.start = get32(p);
    w.active = *p++;
    w.step = *p++;
    w.node_enabled = *p++;
    w.stopped_by_limit = *p++;
    w.start = get32(p);
    w.current = get32(p);
    w.next = get32(p);
    w.words = get32(p);
    w.index = get32(p);
    w.countdown = get32(p);
    w.nodes = get32(p);
    w.node_limit = get32(p);
    w.steps = get32(p);
    w.empty_nodes = (s32)get32(p);
    for (DelayedComplete& d : dc) {
        d.pending = *p++;
        d.words = get32(p);
        d.cycles = get32(p);
    }

    // MDEC records: a transfer is at most one block transfer long, its
    // remaining words within it; the credit is clamped to what the remaining
    // words can use (it only ever limits how many move).
    for (int n = 0; n < 2; ++n) {
        MdecAsync& m = md[n];
        if (m.active > 1 || m.started > 1) return false;
        if (!m.active) {
            m = MdecAsync{};
            continue;
        }
        if (m.total > kMaxBlockWords || m.remaining > m.total) return false;
        const u64 usable = (u64)m.remaining * (n == 0 ? 1u : 14u);
        if (m.credit > usable) m.credit = (u32)usable;
    }
    if (cd.active > 1) return false;
    if (!cd.active) {
        cd = CdromAsync{};
    } else {
        if (cd.total > kMaxBlockWords || cd.remaining > cd.total) return false;
        if (cd.credit > cd.remaining) cd.credit = cd.remaining;
        cd.start = fold(cd.start);
    }
    // The walk: a running walk is at a real step, within the node limit every
    // walk starts with, on a node of at most 255 words, and one cycle or less
    // from its next step. Its empty-node count starts at -1 and grows by at
    // most one per node walked, so it stays below the node count.
    if (w.active > 1 || w.node_enabled > 1 || w.stopped_by_limit > 1) return false;
    if (w.index > w.words || w.step >= 4) return false;
    if (w.active) {
        if (w.step == 0 || w.words > 0xFFu || w.node_limit == 0 || w.node_limit > kNodeLimit ||
            w.nodes > w.node_limit || w.countdown > 1 || (w.step == 3 && w.index >= w.words))
            return false;
        if (w.empty_nodes < -1 || (s64)w.empty_nodes >= (s64)w.nodes) return false;
    }
    // Delayed completions wait at most what the longest block transfer costs
    // (48 cycles per SPU word).
    for (DelayedComplete& d : dc) {
        if (d.pending > 1) return false;
        if (!d.pending) {
            d = DelayedComplete{};
            continue;
        }
        if (d.words > kMaxBlockWords || d.cycles > 48u * kMaxBlockWords) return false;
    }

    return true;
}

int dma_snapshot_validate(const u8* buf, u32 size) {
    DmaStaged st;
    return dma_parse_checked(buf, size, st) ? 1 : 0;
}

int dma_snapshot_read(const u8* buf, u32 size) {
    DmaStaged st;
    if (!dma_parse_checked(buf, size, st)) return 0;
    const Channel(&ch)[7] = st.ch;
    const MdecAsync(&md)[2] = st.md;
    const CdromAsync& cd = st.cd;
    const DmaGpuLinkedList& w = st.w;
    const DelayedComplete(&dc)[7] = st.dc;
    const bool was_walking = gpu_linked_list.active;
    std::memcpy(channels, ch, sizeof channels);
    dpcr = st.dpcr;
    dicr = st.dicr;
    mdec_async[0] = md[0];
    mdec_async[1] = md[1];
    cdrom_async = cd;
    cd_history_open = nullptr;  // a loaded transfer has no history record
    gpu_linked_list = w;
    s_delayed_mask = 0;
    for (int n = 0; n < 7; ++n) {
        delayed_complete[n] = dc[n];
        if (dc[n].pending) s_delayed_mask |= 1u << n;
    }
    if (was_walking) gpu_core_end_linked_list();
    if (w.active) {
        gpu_core_begin_linked_list();
        gpu_core_prepass_linked_list(w.start);
        gpu_core_restore_linked_list_rank(w.empty_nodes);
    }
    return 1;
}

// --- Diagnostics ----------------------------------------------------------------------------

void dma_debug_get_state(DmaDebugState* out) {
    if (!out) return;
    *out = DmaDebugState{};
    for (int n = 0; n < 7; ++n) {
        out->madr[n] = channels[n].madr;
        out->bcr[n] = channels[n].bcr;
        out->chcr[n] = channels[n].chcr;
        out->delayed_pending[n] = delayed_complete[n].pending;
        out->delayed_cycles[n] = delayed_complete[n].cycles;
    }
    out->dpcr = dpcr;
    out->dicr = dicr_read_form(dicr);
    for (int n = 0; n < 2; ++n) {
        out->mdec_active[n] = mdec_async[n].active;
        out->mdec_remaining[n] = mdec_async[n].remaining;
    }
    out->cdrom_active = cdrom_async.active;
    out->cdrom_remaining = cdrom_async.remaining;
    out->walk_active = gpu_linked_list.active;
    out->walk_nodes = gpu_linked_list.nodes;
    out->walk_steps = gpu_linked_list.steps;
}

u32 dma_debug_get_trace(const DmaTraceRecord** ring, u64* seq) {
    if (ring) *ring = dma_trace;
    if (seq) *seq = dma_trace_seq;
    return kTraceSize;
}
void dma_debug_clear_trace(void) { dma_trace_seq = 0; }
void dma_debug_get_gpu_ot_stats(DmaGpuOtStats* out) {
    if (out) *out = gpu_ot_stats;
}
u32 dma_debug_get_gpu_hold(const DmaGpuHoldRecord** ring, u64* seq) {
    if (ring) *ring = gpu_hold;
    if (seq) *seq = gpu_hold_seq;
    return kHoldSize;
}
u64 dma_debug_get_cdrom_history(const DmaCdromHistoryRecord** ring) {
    if (ring) *ring = cd_history;
    return cd_history_seq;
}
void dma_debug_clear_cdrom_history(void) {
    cd_history_seq = 0;
    cd_history_open = nullptr;
}
u64 cd_dma_log_get_total(void) { return cd_dma_log_total; }
u64 cd_dma_log_get_entry(u64 i, s32* lba, u32* start, u32* length) {
    const u64 oldest = cd_dma_log_total > kCdLogSize ? cd_dma_log_total - kCdLogSize : 0;
    if (i < oldest || i >= cd_dma_log_total) {
        if (lba) *lba = -1;
        return oldest;
    }
    const CdLogRecord& r = cd_dma_log[i % kCdLogSize];
    if (lba) *lba = r.lba;
    if (start) *start = r.start;
    if (length) *length = r.length;
    return i;
}

}  // extern "C"
