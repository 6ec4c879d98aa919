// The interpreter's machine as the run-loop comparisons read it: registers,
// guest time, load-shadow scoreboard, instruction-cache tags, executed-code
// bitmaps, counters and RAM.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/interp/interpreter.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/memory/memory.h"

namespace interp_test {

// Holds copies rather than references, so a snapshot stays usable after the machine is reset and
// run again. insns and blocks are differences from values read before the run, which keeps the
// counts of earlier runs out of the comparison.
struct Machine {
    u32 gpr[32], hi, lo, pc;
    u8 stall[33], stall_cur, load_prev, load_pending;
    u32 load_latency;
    u64 cycles;
    u32 batch, batch_limit;
    u64 insns, blocks;
    u32 gte[64];  // the GTE's data and control words as stored
    std::vector<u32> icache, exec_pc, exec_page, ram;
};

inline Machine snapshot(const CPUState& ctx, u64 insns0, u64 blocks0) {
    Machine m{};
    std::memcpy(m.gpr, ctx.gpr, sizeof m.gpr);
    m.hi = ctx.hi;
    m.lo = ctx.lo;
    m.pc = ctx.pc;
    std::memcpy(m.stall, ctx.stall, sizeof m.stall);
    m.stall_cur = ctx.stall_cur;
    m.load_prev = ctx.load_prev;
    m.load_pending = ctx.load_pending;
    m.load_latency = ctx.load_latency;
    m.cycles = psx_cycle_count;
    m.batch = g_psx_cyc_batch;
    m.batch_limit = g_psx_cyc_batch_limit;
    m.insns = g_dirty_ram_insns_run - insns0;
    m.blocks = g_dirty_ram_blocks_run - blocks0;
    // Words 0-31 are the data half and 32-63 the control half; expect_same labels them by the same
    // split, so index 37 prints as "GTE control 5".
    std::memcpy(m.gte, ctx.gte_data, sizeof ctx.gte_data);
    std::memcpy(m.gte + 32, ctx.gte_ctrl, sizeof ctx.gte_ctrl);
    m.icache.assign(g_psx_icache_tv, g_psx_icache_tv + 1024);
    m.exec_pc.assign(g_dirty_ram_exec_pc_bitmap, g_dirty_ram_exec_pc_bitmap + 65536);
    m.exec_page.assign(g_dirty_ram_exec_page_bitmap, g_dirty_ram_exec_page_bitmap + 64);
    // resize counts words (0x200000 / 4 = 524288) while memcpy counts bytes. The vector must be
    // sized first, since data() of an empty one has no room for the copy.
    m.ram.resize(0x200000 / 4);
    std::memcpy(m.ram.data(), g_psx_ram, 0x200000);
    return m;
}

// Uses EXPECT throughout, so one mismatch does not hide the later ones. Cycles and batch are
// compared separately: two runs with equal sums that flushed at different points still count as
// different.
inline void expect_same(const Machine& a, const Machine& b) {
    for (int r = 0; r < 32; ++r) EXPECT_EQ(a.gpr[r], b.gpr[r]) << "r" << r;
    EXPECT_EQ(a.hi, b.hi);
    EXPECT_EQ(a.lo, b.lo);
    EXPECT_EQ(a.pc, b.pc);
    for (int r = 0; r < 33; ++r) EXPECT_EQ(a.stall[r], b.stall[r]) << "stall " << r;
    EXPECT_EQ(a.stall_cur, b.stall_cur);
    EXPECT_EQ(a.load_prev, b.load_prev);
    EXPECT_EQ(a.load_pending, b.load_pending);
    EXPECT_EQ(a.load_latency, b.load_latency);
    EXPECT_EQ(a.cycles, b.cycles);
    EXPECT_EQ(a.batch, b.batch);
    EXPECT_EQ(a.batch_limit, b.batch_limit);
    EXPECT_EQ(a.insns, b.insns);
    EXPECT_EQ(a.blocks, b.blocks);
    for (int r = 0; r < 64; ++r) EXPECT_EQ(a.gte[r], b.gte[r]) << (r < 32 ? "GTE data " : "GTE control ") << r % 32;
    // The large areas are compared as whole vectors, so a failure names the area but not the first
    // differing word.
    EXPECT_TRUE(a.icache == b.icache) << "instruction-cache tags differ";
    EXPECT_TRUE(a.exec_pc == b.exec_pc) << "executed-word bitmap differs";
    EXPECT_TRUE(a.exec_page == b.exec_page) << "executed-page bitmap differs";
    EXPECT_TRUE(a.ram == b.ram) << "RAM differs";
}

}  // namespace interp_test
