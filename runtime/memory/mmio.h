// Decode of the I/O register window 0x1F801000-0x1F803FFF.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

u32 mmio_read32(u32 addr);
u32 mmio_read16(u32 addr);
u32 mmio_read8(u32 addr);
void mmio_write32(u32 addr, u32 value);
void mmio_write16(u32 addr, u32 value);
void mmio_write8(u32 addr, u32 value);
void interrupt_write_mask_masked(u32 value, u32 mask, u32 width);
void render_pass_mmio_write(u32 addr, u32 value, u32 size);

extern u64 g_mmio_access_count, g_io_openbus_reads, g_io_openbus_writes, g_vblank_ack_count;

// Non-zero after a word or halfword register read whose sync was the quiet one
// (psx_devices_read_timer_quietly, psx_devices_sync_quietly): the read ran no
// service and no other code, and changed neither the load-delay scoreboard nor
// the charge conditions. Every word and halfword read sets it as it ends.
extern u8 g_mmio_read_quiet;

struct PsxImaskTraceRecord {
    u32 old_mask, new_mask, func_addr, store_pc;
    u8 width, bit7_set, bit7_clear, in_exception;
};
u32 memory_get_imask_bit7_set_count(void);
u32 memory_get_imask_bit7_clear_count(void);
const PsxImaskTraceRecord* memory_get_imask_trace(u32* index, u32* count);

}  // extern "C"
