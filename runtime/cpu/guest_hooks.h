// Services that translated code calls besides cycles and traps: instruction
// fetch timing, precise slices, precise-geometry hooks, the vsync-query and
// BIOS high-level emulation, and the GTE register interface.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Instruction fetch timing.
void psx_icache_fetch(CPUState* ctx, u32 address);

// Precise slices: non-zero = leave the function at once.
extern int g_psx_precise_slice;
int psx_slice_block_impl(CPUState* ctx, u32 block, u32 count, int force);

// Precise-geometry shadows (return at once unless tracking is active).
void psx_pgxp_load(CPUState* ctx, u32 instr, u32 address, u32 value);
void psx_pgxp_store(CPUState* ctx, u32 instr, u32 address, u32 value);
void psx_pgxp_alu(CPUState* ctx, u32 instr, u32 result, u32 op1, u32 op2);
void psx_pgxp_muldiv(CPUState* ctx, u32 instr, u32 hi, u32 lo, u32 rs, u32 rt);
void psx_pgxp_cop2(CPUState* ctx, u32 instr, u32 value, u32 address);

// GTE register interface and precise stores of GTE words.
void gte_execute(CPUState* ctx, u32 command);
void gte_execute_at(CPUState* ctx, u32 command, u32 instruction_pc);
u32 gte_read_data(CPUState* ctx, u32 n);
u32 gte_read_ctrl(CPUState* ctx, u32 n);
void gte_write_data(CPUState* ctx, u32 n, u32 value);
void gte_write_ctrl(CPUState* ctx, u32 n, u32 value);
void gte_precision_store_word(u32 address, u32 reg);

// High-level emulation hooks tried by the dispatcher.
typedef int (*PsxBiosHleHook)(CPUState* ctx, u32 physical_target);
extern PsxBiosHleHook g_psx_bios_hle_hook;
void psx_bios_hle_configure(int call_tier, int boot_tier);
int psx_vsync_query_hle_try(CPUState* ctx, u32 address);

}  // extern "C"
