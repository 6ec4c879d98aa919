// The guest MIPS R3000 context handed to every translated function, the
// interpreter, the GTE and the runtime services. Translated units, the
// interpreter and modules loaded at run time are built against this one
// declaration: field order and widths are part of the generated-code interface.
#pragma once

#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using s8 = std::int8_t;
using s16 = std::int16_t;
using s32 = std::int32_t;
using s64 = std::int64_t;

extern "C" {

typedef u32 (*PsxRead32Fn)(u32 address);
typedef void (*PsxWrite32Fn)(u32 address, u32 value);
typedef u32 (*PsxRead16Fn)(u32 address);
typedef void (*PsxWrite16Fn)(u32 address, u32 value);
typedef u32 (*PsxRead8Fn)(u32 address);
typedef void (*PsxWrite8Fn)(u32 address, u32 value);

struct CPUState {
    u32 gpr[32];        // r0-r31
    u32 pc;             // resume label on entry, next guest address on return; 0 = none
    u32 hi;
    u32 lo;
    u32 cop0[32];       // 12 SR, 13 Cause, 14 EPC
    u32 gte_data[32];
    u32 gte_ctrl[32];
    PsxRead32Fn read32;
    PsxWrite32Fn write32;
    PsxRead16Fn read16;
    PsxWrite16Fn write16;
    PsxRead8Fn read8;
    PsxWrite8Fn write8;
    u64 muldiv_ready;   // cycle at which the multiply/divide result is ready
    u64 gte_ready;      // cycle at which the running GTE command has finished
    u8 stall[33];       // load-shadow counters per register; 32 is the sink
    u8 stall_cur;       // register whose shadow pays the next issue cycle
    u8 load_prev;       // pending load handled by the last retirement (32 = none)
    u8 load_pending;    // target of the load not yet retired (32 = none)
    u32 load_latency;   // shadow length of the pending load; low byte used
};

}  // extern "C"

// Coprocessor-0 register numbers the runtime uses.
enum : u32 { PSX_COP0_SR = 12, PSX_COP0_CAUSE = 13, PSX_COP0_EPC = 14 };

// Exception-return sentinel: used as EPC when there is no guest address to
// return to; never run as code.
constexpr u32 PSX_EXCEPTION_RETURN_SENTINEL = 0x80000048u;

// 1 when pc may be handed to the dispatcher: neither 0 (nothing pending) nor
// the exception-return sentinel. Misaligned values count as dispatchable.
inline int psx_is_dispatchable(u32 pc) {
    return pc != 0 && pc != PSX_EXCEPTION_RETURN_SENTINEL;
}

// Exception entry pushes the SR interrupt-enable/kernel-mode stack; a return
// from exception pops it (bits 4-5 become 0).
inline u32 psx_sr_push(u32 sr) { return (sr & ~0x3Fu) | ((sr & 0xFu) << 2); }
inline u32 psx_sr_pop(u32 sr) { return (sr & ~0x3Fu) | ((sr >> 2) & 0xFu); }

// Program-wide words written by translated code (guest thread only).
extern "C" {
extern u32 g_debug_last_store_pc;  // guest address of the store about to run
extern u32 g_psx_last_fn_entry;    // entry address of the last translated function entered
extern u32 g_psx_last_block;       // the block a translated block's end went on to
}
