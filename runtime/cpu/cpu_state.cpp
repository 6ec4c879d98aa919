/*
 * Stops the build if a CPUState field moves from its expected byte offset; there is no run-time
 * code.
 */
#include "runtime/cpu/cpu_state.h"

#include <cstddef>

static_assert(offsetof(CPUState, pc) == 128, "pc follows the 32 general registers");
static_assert(offsetof(CPUState, cop0) == 140, "cop0 follows pc, hi and lo");
static_assert(offsetof(CPUState, gte_data) == 268, "GTE data follows cop0");
static_assert(offsetof(CPUState, gte_ctrl) == 396, "GTE control follows GTE data");
// GTE control ends at 524; 8-byte pointers align to 528, and six of them reach 576.
static_assert(offsetof(CPUState, read32) == 528, "accessors are pointer-aligned after GTE control");
static_assert(offsetof(CPUState, muldiv_ready) == 576, "timing follows the six accessors");
static_assert(offsetof(CPUState, stall) == 592, "scoreboard follows the ready cycles");
static_assert(offsetof(CPUState, load_latency) == 628, "load latency is word-aligned after the scoreboard");
