// Blocks of translated code charged once.
//
// A block that starts in the kit's clean state (plain charges, nothing
// pending, every shadow counter 0), whose instruction fetches hit the cache
// and whose loads and stores touch only RAM that no hook or watch sees, has
// no point inside it where the guest or a device can observe the time: its
// operations may run without per-instruction steps, the sum of their cycles
// charged once before its block end and the scoreboard left as the steps
// would leave it. The sum and the exit scoreboard come from the scoreboard
// model walked at compile time over the block's instruction list (BlockOp:
// the per-instruction step's and the timed RAM load's rules, as
// psx_cyc_step and psx_cyc_ram_load_timing apply them).
//
// A loop made of one such block may make several passes at once. Each
// pass's block end commits the batch and polls; between two device services
// (short of psx_next_service_cycle) no device is stepped and no interrupt can
// become pending, so while the usual answer stands for the first poll it
// stands for each one up to the host poll's turn. ChargedBlock::run makes the
// passes before the last with their block ends in one go, then the last
// pass's operations and charge; the caller ends that pass with its own block
// end (PSX_BRANCH), where a deadline, a full check or the host poll's turn is
// taken as usual. Anything else (tracking, a precise slice, a fetch that
// misses, stores through another accessor) takes the per-instruction path.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "runtime/cpu/translated_kit.h"
#include "runtime/memory/memory.h"

extern "C" {
// Whether every guest store to the RAM page of addr (a byte, a halfword, or a
// word of a value other than 0x2000) would be the plain RAM store alone and
// the store count, with no hook, mode or watch seeing it: the store path's
// fast test for a whole page (memory.cpp).
int psx_ram_page_stores_plain(u32 addr);
extern int g_psx_kit_block_charge;        // 1 (the default): blocks are charged once where they can be
extern u64 g_psx_kit_block_charged_passes;  // blocks run charged once so far
}

namespace psx_kit {

// One instruction of a block for the model: a step (ALU, branch, store) or
// a timed RAM load; mask names the registers it reads or writes. A store
// also gives its address (the store pc it records) and its width.
struct BlockOp {
    u32 mask;
    u8 load, rt, width;
    u32 at;
};
constexpr u32 reg_mask(std::initializer_list<u32> regs) {
    u32 m = 0;
    for (u32 r : regs) m |= 1u << r;
    return m;
}
constexpr BlockOp op_step(std::initializer_list<u32> regs) { return {reg_mask(regs), 0, 0, 0, 0}; }
constexpr BlockOp op_ram_load(u32 rt, std::initializer_list<u32> regs) { return {reg_mask(regs), 1, (u8)rt, 0, 0}; }
constexpr BlockOp op_store(u32 at, u32 width, std::initializer_list<u32> regs) {
    return {reg_mask(regs), 0, 0, (u8)width, at};
}

// The scoreboard and the cycles charged, for the model.
struct BlockBoard {
    u8 stall[33];
    u8 stall_cur, load_prev, load_pending;
    u32 load_latency;
    u32 cycles;
};

constexpr bool same_board(const BlockBoard& a, const BlockBoard& b) {
    for (u32 r = 0; r < 33; ++r)
        if (a.stall[r] != b.stall[r]) return false;
    return a.stall_cur == b.stall_cur && a.load_prev == b.load_prev && a.load_pending == b.load_pending &&
           a.load_latency == b.load_latency && a.cycles == b.cycles;
}

// The kit's clean state: every counter 0, nothing pending or retiring, the
// sink holding the latency a retirement writes.
constexpr BlockBoard clean_board(u8 stall_cur, u32 latency) {
    BlockBoard b{};
    b.stall_cur = stall_cur;
    b.load_prev = 32;
    b.load_pending = 32;
    b.load_latency = latency;
    b.stall[32] = (u8)latency;
    return b;
}
constexpr bool is_clean(const BlockBoard& b) {
    for (u32 r = 0; r < 32; ++r)
        if (b.stall[r] != 0) return false;
    return b.load_prev == 32 && b.load_pending == 32 && b.stall[32] == (u8)b.load_latency;
}

// The issue cycle paid from the running shadow or the clock, the registers
// of mask losing their shadow.
constexpr void model_issue(BlockBoard& b, u32 mask) {
    u8& c = b.stall[b.stall_cur];
    if (c > 0)
        --c;
    else
        b.cycles += 1;
    for (u32 r = 1; r < 32; ++r)
        if ((mask >> r) & 1u) b.stall[r] = 0;
}
constexpr void model_step(BlockBoard& b, u32 mask) {
    model_issue(b, mask);
    const u8 p = b.load_pending;
    b.stall[p] = (u8)b.load_latency;
    b.load_prev = p;
    b.stall_cur |= (u8)(p & 31);
    b.load_pending = 32;
}
// A RAM word or halfword load: 2 cycles and 3 of wait (2 fewer with a load
// still pending), the pending load retired, the running shadow ended, this
// one pending with latency 5.
constexpr void model_ram_load(BlockBoard& b, u32 rt, u32 mask) {
    model_issue(b, mask);
    const u8 p = b.load_pending;
    const u8 d = (rt == p) ? 0 : p;
    b.stall[d] = (u8)b.load_latency;
    b.load_prev = d;
    b.stall_cur |= (u8)(d & 31);
    b.load_pending = 32;
    b.stall[b.stall_cur] = 0;
    b.stall_cur = 0;
    b.load_latency = 5;
    b.cycles += b.load_prev == 32 ? 7u : 5u;
    b.load_pending = (u8)rt;
}

template <std::size_t N>
constexpr BlockBoard model_walk(const BlockOp (&ops)[N], BlockBoard b) {
    for (const BlockOp& op : ops) {
        if (op.load)
            model_ram_load(b, op.rt, op.mask);
        else
            model_step(b, op.mask);
    }
    return b;
}

// The exit does not depend on which clean state the block starts from (any
// running register, any latency, the exit's own among them), so a loop's
// passes each leave the same exit and charge the same cycles.
template <std::size_t N>
constexpr bool exit_from_every_clean_state(const BlockOp (&ops)[N]) {
    const BlockBoard exit = model_walk(ops, clean_board(0, 0));
    for (u32 cur = 0; cur < 32; ++cur)
        for (u32 latency : {0u, 5u, 255u})
            if (!same_board(model_walk(ops, clean_board((u8)cur, latency)), exit)) return false;
    return same_board(model_walk(ops, clean_board(exit.stall_cur, exit.load_latency)), exit);
}

template <std::size_t N>
constexpr u32 block_stores(const BlockOp (&ops)[N], u32 width) {
    u32 n = 0;
    for (const BlockOp& op : ops) n += (width == 0 ? op.width != 0 : op.width == width) ? 1u : 0u;
    return n;
}
template <std::size_t N>
constexpr u32 last_store_pc(const BlockOp (&ops)[N]) {
    u32 at = 0;
    for (const BlockOp& op : ops)
        if (op.width != 0) at = op.at;
    return at;
}

// The block at Address whose instructions are Ops, charged once. The site
// makes the block's register and memory effects and tests that its memory
// accesses are plain RAM; this form tests the rest.
template <u32 Address, const auto& Ops>
struct ChargedBlock {
    static constexpr u32 kCount = (u32)std::size(Ops);
    static constexpr BlockBoard kExit = model_walk(Ops, clean_board(0, 0));
    static constexpr u32 kCycles = kExit.cycles;
    static constexpr u32 kStores = block_stores(Ops, 0);
    static constexpr u32 kLastStorePc = last_store_pc(Ops);
    static_assert(exit_from_every_clean_state(Ops), "a block charged once leaves one exit from every clean state");
    static_assert(is_clean(kExit), "a block charged once ends in the clean state");
    static_assert((Address >> 29) != 5, "code fetched from KSEG1 fetches every instruction");

    // Every fetch the block reports hits the cache (a hit changes nothing).
    static PSX_KIT_INLINE bool fetches_hit() {
        if (g_psx_icache_tv[(Address & 0xFFCu) >> 2] != Address) return false;
        for (u32 a = (Address | 15u) + 1; a < Address + 4 * kCount; a += 16)
            if (g_psx_icache_tv[(a & 0xFFCu) >> 2] != a) return false;
        return true;
    }

    // The kit's clean state, no precise slice, the fetches hits and the
    // stores through the memory map's own accessors.
    static PSX_KIT_INLINE bool ready(const CPUState* ctx) {
        if (__builtin_expect((g_psx_kit_quiet != kClean3) | (g_psx_precise_slice != 0) | (g_psx_kit_block_charge == 0), 0))
            return false;
        if ((block_stores(Ops, 1) != 0 && ctx->write8 != &psx_write_byte) ||
            (block_stores(Ops, 2) != 0 && ctx->write16 != &psx_write_half) ||
            (block_stores(Ops, 4) != 0 && ctx->write32 != &psx_write_word))
            return false;
        return fetches_hit();
    }

    // Of most passes that may run charged once, how many before the last can
    // take their block ends here: each one's commit short of the deadline,
    // none at the host poll's turn, the usual answer standing (asked with
    // the batch committed, as the first block end asks it).
    static PSX_KIT_INLINE u32 passes_before_last(const CPUState* ctx, u32 most) {
        if (most <= 1 || g_ls_suppress_record != 0 || psx_next_service_cycle == 0) return 0;
        const u32 b = g_psx_cyc_batch;
        g_psx_cyc_batch = 0;
        const bool stands = psx_irq_quick_answer_stands(ctx) != 0;
        g_psx_cyc_batch = b;
        const u64 start = psx_cycle_count + b;
        if (!stands || psx_next_service_cycle <= start) return 0;
        u64 k = (psx_next_service_cycle - 1 - start) / kCycles;  // block ends at start + j * cycles, j <= k
        const u64 room = psx_irq_quick_polls_before_host_poll();
        if (room < k) k = room;
        if (most - 1 < k) k = most - 1;
        return (u32)k;
    }

    // Up to most passes (most >= 1, ready() true, the site's tests passed for
    // all of them): those before the last with their block ends, then the
    // last one's charge; its block end is the caller's. passes_made(ctx, n)
    // makes n passes' register and memory effects.
    template <class Passes>
    static PSX_KIT_INLINE void run(CPUState* ctx, u32 most, Passes passes_made) {
        const u32 before = passes_before_last(ctx, most);
        passes_made(ctx, before + 1);
        if (before != 0) {  // (the batch limit the block ends clear is cleared by the last one's)
            psx_cycle_count += g_psx_cyc_batch + (u64)before * kCycles;
            g_psx_cyc_batch = 0;
            psx_irq_quick_polls_taken(before);
        }
        g_psx_cyc_batch += kCycles;
        std::memcpy(ctx->stall, kExit.stall, sizeof ctx->stall);
        ctx->stall_cur = kExit.stall_cur;
        ctx->load_prev = kExit.load_prev;
        ctx->load_pending = kExit.load_pending;
        ctx->load_latency = kExit.load_latency;
        const u64 passes = (u64)before + 1;
        g_psx_kit_guest_instructions += passes * kCount;
        g_guest_store_count += passes * kStores;
        if (kStores != 0) g_debug_last_store_pc = kLastStorePc;
        g_psx_kit_block_charged_passes += passes;
    }
};

}  // namespace psx_kit
