// The DMA controller: seven channels (0 MDEC in, 1 MDEC out, 2 GPU, 3 CD-ROM,
// 4 SPU, 5 parallel port, 6 ordering-table clear), DPCR and DICR, transfers
// started by CHCR and timed ones stepped with guest cycles, interrupt line 3.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Who makes the store that the memory map's store hooks see.
extern int g_dma_exec_depth;
extern u32 g_dma_initiator_pc;
extern int g_dma_cur_ch;  // -1 when none
extern u32 g_dma_cur_madr;
extern u32 g_dma_cur_bcr;

void dma_init(void);
u32 dma_read(u32 addr);
void dma_write(u32 addr, u32 value);
void dma_write_masked(u32 addr, u32 value, u32 mask);
u32 dma_get_dicr(void);
u32 dma_get_dpcr(void);
void dma_advance(u32 cycles);
u32 dma_cycles_to_irq(u32 i_mask);
u32 dma_cycles_to_deliverable_irq(u32 i_mask);
u32 dma_cycles_to_internal_event(void);
// 1 when nothing timed is under way: a step changes nothing, and asking for
// the next internal event has no effect.
int dma_timed_work_is_idle(void);
// 1 when asking for the next internal event has no effect: no MDEC or CD-ROM
// transfer under way, whose ready tests can count.
int dma_asks_are_quiet(void);
int dma_gpu_linked_list_active(void);
int dma_cdrom_transfer_active(void);
int dma_host_cdrom_write(u32 addr, const u32* words, u32 len, int lba);

u32 dma_snapshot_bytes(void);
int dma_snapshot_write(u8* buf);
int dma_snapshot_read(const u8* buf, u32 size);
// The read's checks alone: 1 when the read would accept the snapshot.
int dma_snapshot_validate(const u8* buf, u32 size);

// The GPU linked-list walk and the operations it calls.
struct DmaGpuLinkedList {
    u8 active;
    u8 step;  // 1 read header, 2 begin node, 3 emit word
    u8 node_enabled;
    u8 stopped_by_limit;
    u32 start;
    u32 current;
    u32 next;
    u32 words;
    u32 index;
    u32 countdown;
    u32 nodes;
    u32 node_limit;
    u32 steps;
    s32 empty_nodes;
};
void dma_gpu_ll_start(DmaGpuLinkedList* state, u32 addr, u32 node_limit);
void dma_gpu_ll_cancel(DmaGpuLinkedList* state);
u32 dma_gpu_ll_cycles_to_event(const DmaGpuLinkedList* state);

// Diagnostics.
struct DmaDebugState {
    u32 madr[7], bcr[7], chcr[7];
    u32 dpcr, dicr;
    u8 mdec_active[2], cdrom_active, walk_active;
    u32 mdec_remaining[2], cdrom_remaining;
    u32 walk_nodes, walk_steps;
    u8 delayed_pending[7];
    u32 delayed_cycles[7];
};
struct DmaTraceRecord {
    u64 seq;
    u32 frame;
    u32 kind;  // 'S' start, 'C' completion, 'W' DICR write
    s32 channel;
    u32 words;
    u32 reg_addr, written, write_mask;
    u32 madr, bcr, chcr;
    u32 dpcr;
    u32 dicr_before, dicr_after;
    u32 istat_before, istat_after;
    u32 func_addr;
    u32 store_pc;
};
struct DmaGpuOtStats {
    u64 walks, restarts, polls, walk_polls, completions, limit_stops, aborts;
    u64 last_nodes, last_steps, last_cycles, max_nodes, max_steps, max_cycles;
};
struct DmaGpuHoldRecord {
    u64 seq, start_cycle, cycles_held, steps_gained;
    u32 iterations;
    u64 host_micros;
    u32 frame, store_pc, madr;
    u8 in_exception, walk_still_active;
};

// One CD-ROM transfer (channel 3), opened at its start and closed at its
// completion or cancel; the drive's values come from its debug snapshot.
struct DmaCdromHistoryRecord {
    u64 seq;
    u32 frame_start, frame_end, start_addr, final_addr, requested_words, moved_words, bcr, chcr, dpcr,
        dicr_start, dicr_end, i_stat_start, i_stat_end, func, pc, lba, sector_size, sector_read_pos_start,
        sector_read_pos_end;
    u8 mode, sector_available_start, sector_available_end, completed, first_count, last_count;
    u32 first_words[16], last_words[16];
};

void dma_debug_get_state(DmaDebugState* out);
// The CD-ROM history ring (8192 records, record seq at seq % 8192); returns the
// running count of records opened.
u64 dma_debug_get_cdrom_history(const DmaCdromHistoryRecord** ring);
void dma_debug_clear_cdrom_history(void);
u32 dma_debug_get_trace(const DmaTraceRecord** ring, u64* seq);  // ring size returned
void dma_debug_clear_trace(void);
void dma_debug_get_gpu_ot_stats(DmaGpuOtStats* out);
u32 dma_debug_get_gpu_hold(const DmaGpuHoldRecord** ring, u64* seq);  // ring size returned
u64 cd_dma_log_get_total(void);
// The record i when it is among the last 65536 written; else *lba = -1 and the
// oldest index still held is returned.
u64 cd_dma_log_get_entry(u64 i, s32* lba, u32* start, u32* length);

}  // extern "C"
