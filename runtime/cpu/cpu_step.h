// The per-instruction cycle step and the RAM fast paths of the timed loads,
// working on the load-shadow scoreboard of CPUState. Inline with external
// linkage: one definition for the program (see cycles.h).
#pragma once

#include <cstring>

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"

extern "C" {

extern int g_psx_load_delay;  // load-delay model switch; -1 until read
extern int g_dma_exec_depth;  // a DMA transfer is running
// Extra cycles of every timed RAM load (PSX_POLL_PROOF); all ones until the
// first timed load reads the switch.
extern u32 g_psx_load_poll_proof;

int psx_load_delay_enabled_init(void);
void psx_cyc_load_timing(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 read_mask);
void psx_cyc_readmem(CPUState* ctx, u32 phys, u32 size, u32 base, u32 rt);
void psx_cyc_load_word_timing_only(CPUState* ctx, u32 addr, u32 rt, u32 read_mask);
u32 psx_cyc_load_word_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask);
u32 psx_cyc_load_half_slow(CPUState* ctx, u32 addr, u32 rt, u32 read_mask);
u32 psx_cyc_load_byte(CPUState* ctx, u32 addr, u32 rt, u32 read_mask);
u32 psx_cyc_lwc2_read(CPUState* ctx, u32 addr);
// Timing of a RAM word/halfword load issued by the fast path, when its
// charges are not plain additions to the batch.
void psx_cyc_ram_load_timing_full(CPUState* ctx, u32 rt, u32 mask);
// The timing of a load of size bytes from outside RAM and the scratchpad
// issued by translated code in the kit's clean, pending or shadow state
// (kit_state), where the charges are plain and no shadow counter but the
// running one is non-zero: the slow paths' plain timing reduced to what it
// changes there (the read's clears find zeros or the counter the load ends).
// 0, with nothing done, where that form does not apply (the scratchpad's
// KSEG2 window, RAM, a batch near overflow); the caller reads the value.
int psx_cyc_load_timing_usual(CPUState* ctx, u32 addr, u32 size, u32 rt, u32 kit_state);

}  // extern "C"

__attribute__((always_inline)) inline int psx_load_delay_enabled() {
    int v = g_psx_load_delay;
    return v >= 0 ? v : psx_load_delay_enabled_init();
}

// Issue cycle paid from the current shadow or the clock; registers in mask lose
// their shadow (bit 0 ignored).
__attribute__((always_inline)) inline void psx_cyc_issue(CPUState* ctx, u32 mask) {
    u8& c = ctx->stall[ctx->stall_cur];
    if (c > 0)
        --c;
    else
        psx_cyc_charge(1);
    mask &= ~1u;
    while (mask) {
        ctx->stall[__builtin_ctz(mask)] = 0;
        mask &= mask - 1;
    }
}

// A timed load's start after its issue cycle and clears: the pending load
// retires (into no shadow when it is the register loaded again), the running
// shadow ends and the new load takes its latency; the load itself is left
// pending by the caller after its charge. Returns the register retired (32
// when none was pending), whose charge is the 2 fewer cycles.
__attribute__((always_inline)) inline u8 psx_cyc_load_start(CPUState* ctx, u32 rt, u32 latency) {
    const u8 p = ctx->load_pending;
    const u8 d = (rt == p) ? 0 : p;
    ctx->stall[d] = (u8)ctx->load_latency;
    ctx->load_prev = d;
    ctx->stall_cur |= (u8)(d & 31);
    ctx->load_pending = 32;
    ctx->stall[ctx->stall_cur] = 0;  // a new load ends the running shadow
    ctx->stall_cur = 0;
    ctx->load_latency = latency;
    return d;
}

// One instruction's cycle step; mask = registers read or written. Translated
// code calling it directly moves the scoreboard behind the kit's back: the
// kit's pending and shadow states (bits 3 and 4 of g_psx_kit_quiet) become its
// plain state, which reads the scoreboard again; the clean state stays clean.
__attribute__((always_inline)) inline void psx_cyc_step(CPUState* ctx, u32 mask) {
    g_psx_kit_quiet &= (u8)~0x18u;
    psx_cyc_issue(ctx, mask);
    u8 p = ctx->load_pending;
    ctx->stall[p] = (u8)ctx->load_latency;
    ctx->load_prev = p;
    ctx->stall_cur |= (u8)(p & 31);
    ctx->load_pending = 32;
}

// Timing of a RAM word/halfword load issued by the fast path. Where both of
// its charges would be plain additions to the batch, they are made as one
// (the same batch, the same scoreboard); otherwise each takes its own path.
__attribute__((always_inline)) inline void psx_cyc_ram_load_timing(CPUState* ctx, u32 rt, u32 mask) {
    g_psx_kit_quiet = 0;
    const u32 batch = g_psx_cyc_batch;
    if (__builtin_expect(g_psx_cyc_bb_defer > 0 && g_psx_gcs_recip_q16 == 0x10000u &&
                             (g_ls_replay_active | g_event_step_conservative | psx_in_device_service) == 0 &&
                             batch <= 0xFFFFFFFFu - 8u,
                         1)) {
        u8& c = ctx->stall[ctx->stall_cur];
        u32 n = 0;
        if (c > 0)
            --c;
        else
            n = 1;
        mask &= ~1u;
        while (mask) {
            ctx->stall[__builtin_ctz(mask)] = 0;
            mask &= mask - 1;
        }
        const u8 d = psx_cyc_load_start(ctx, rt, 5);
        g_psx_cyc_batch = batch + n + (d == 32 ? 7u : 5u);
        ctx->load_pending = (u8)rt;
        return;
    }
    psx_cyc_ram_load_timing_full(ctx, rt, mask);
}

// Timing of a scratchpad load (the slow path's timing of one: the issue
// cycle, the retirement of the pending load, no wait and no shadow).
__attribute__((always_inline)) inline void psx_cyc_scratch_load_timing(CPUState* ctx, u32 rt, u32 mask) {
    g_psx_kit_quiet = 0;
    psx_cyc_issue(ctx, mask);
    psx_cyc_load_start(ctx, rt, 0);
    ctx->load_pending = (u8)rt;
}

// Offset of a scratchpad address, or PSX_SCRATCHPAD_SIZE or more: the direct
// path takes the scratchpad's mirrors in KUSEG, KSEG0 and KSEG1, as the
// memory map's reads do (KSEG2 is not memory).
__attribute__((always_inline)) inline u32 psx_scratchpad_offset(u32 addr) {
    return addr < 0xC0000000u ? (addr & 0x1FFFFFFFu) - 0x1F800000u : PSX_SCRATCHPAD_SIZE;
}

// Timed word load of guest addr into register rt (the caller stores the value).
// RAM and the scratchpad are read directly unless a lockstep mode or data-shard
// capture sees reads; everything else takes the memory map's hooked read.
__attribute__((always_inline)) inline u32 psx_cyc_load_word(CPUState* ctx, u32 addr, u32 rt, u32 mask) {
    u32 phys = addr & 0x1FFFFFFFu;
    if (__builtin_expect((g_ls_mode | g_ds_recording) == 0, 1)) {
        u32 v;
        if (__builtin_expect(phys < 0x800000u, 1)) {
            if (psx_load_delay_enabled()) psx_cyc_ram_load_timing(ctx, rt, mask);
            std::memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 4);
            return v;
        }
        const u32 o = psx_scratchpad_offset(addr);
        if (o < PSX_SCRATCHPAD_SIZE) {
            if (psx_load_delay_enabled()) psx_cyc_scratch_load_timing(ctx, rt, mask);
            std::memcpy(&v, g_psx_scratchpad + o, 4);
            return v;
        }
    }
    return psx_cyc_load_word_slow(ctx, addr, rt, mask);
}

// Timed halfword load, zero-extended.
__attribute__((always_inline)) inline u32 psx_cyc_load_half(CPUState* ctx, u32 addr, u32 rt, u32 mask) {
    u32 phys = addr & 0x1FFFFFFFu;
    if (__builtin_expect((g_ls_mode | g_ds_recording) == 0, 1)) {
        u16 v;
        if (__builtin_expect(phys < 0x800000u, 1)) {
            if (psx_load_delay_enabled()) psx_cyc_ram_load_timing(ctx, rt, mask);
            std::memcpy(&v, g_psx_ram + (phys & g_psx_ram_mask), 2);
            return v;
        }
        const u32 o = psx_scratchpad_offset(addr);
        if (o < PSX_SCRATCHPAD_SIZE) {
            if (psx_load_delay_enabled()) psx_cyc_scratch_load_timing(ctx, rt, mask);
            std::memcpy(&v, g_psx_scratchpad + o, 2);
            return v;
        }
    }
    return psx_cyc_load_half_slow(ctx, addr, rt, mask);
}

// Timed byte load, zero-extended: the scratchpad directly (a lockstep mode
// sees reads of every width; data-shard capture none of bytes), the rest out
// of line.
__attribute__((always_inline)) inline u32 psx_cyc_load_byte_direct(CPUState* ctx, u32 addr, u32 rt, u32 mask) {
    const u32 o = psx_scratchpad_offset(addr);
    if (o < PSX_SCRATCHPAD_SIZE && g_ls_mode == 0) {
        if (psx_load_delay_enabled()) psx_cyc_scratch_load_timing(ctx, rt, mask);
        return g_psx_scratchpad[o];
    }
    return psx_cyc_load_byte(ctx, addr, rt, mask);
}
