// Guest physical memory: RAM, scratchpad, BIOS ROM and the cache-control
// register; address decoding; the hooked and raw accessors.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "trace/hooks.h"

// 8 MB of RAM storage (2 MB or 8 MB addressable). Every buffer the raw layer
// reads or writes has a 4-byte guard past its end: the layer forces no
// alignment, so a word access at the last bytes stays inside host memory.
constexpr u32 PSX_RAM_STORAGE = 0x800000u;
constexpr u32 PSX_SCRATCHPAD_SIZE = 0x400u;
constexpr u32 PSX_BIOS_ROM_SIZE = 0x80000u;

extern "C" {

extern u8 g_psx_ram[PSX_RAM_STORAGE + 4];
extern u8 g_psx_scratchpad[PSX_SCRATCHPAD_SIZE + 4];  // read directly by the timed loads
extern u32 g_psx_ram_mask;  // addressable RAM - 1 (mirrors beyond it)
extern u32 g_psx_ram_size;

extern u32 i_stat;  // interrupt status, bits 0-10
extern u32 i_mask;  // interrupt mask, bits 0-10
extern u32 mem_ctrl[16];
extern u32 ram_size_reg;

extern u64 g_kseg2_ignored_reads, g_kseg2_ignored_writes;
extern u64 g_guest_store_count;
extern int g_host_store_depth;

// Watched word: 32-bit stores to physical 0x79D44.
struct PsxD44Record {
    u64 seq;
    u32 value, old_value, store_pc;
    s32 dma_depth;
    u32 dma_channel, dma_madr, dma_bcr;
    u32 frame;
};
extern PsxD44Record g_d44_ring[32];
extern u64 g_d44_seq;

// Hooked accessors (installed in CPUState in this order).
u32 psx_read_word(u32 addr);
void psx_write_word(u32 addr, u32 value);
u32 psx_read_half(u32 addr);
void psx_write_half(u32 addr, u32 value);
u32 psx_read_byte(u32 addr);
void psx_write_byte(u32 addr, u32 value);

// Raw layer.
u32 psx_read_word_raw(u32 addr);
u32 psx_read_half_raw(u32 addr);
void psx_write_word_raw(u32 addr, u32 value);
void psx_write_half_raw(u32 addr, u32 value);
void psx_write_byte_raw(u32 addr, u32 value);

// A run of guest word stores to one address at once: 1 when every store of a
// value other than 0x2000 to addr would be the plain RAM store alone (no hook,
// mode or watch sees it), so that a run of them has the effect of its last
// store and the store count. psx_ram_word_store_run makes count (>= 1) such
// stores, the last of value last.
int psx_ram_word_store_plain(u32 addr);
void psx_ram_word_store_run(u32 addr, u32 last, u32 count);

// Host-side services.
void psx_host_write_word(u32 addr, u32 value);
void psx_host_write_half(u32 addr, u32 value);
void psx_host_write_byte(u32 addr, u32 value);
u32 psx_guest_read_word(u32 addr);
u32 psx_guest_read_half(u32 addr);
u32 psx_guest_read_byte(u32 addr);
int psx_peek_word(u32 addr, u32* out);

// psx_read_word for a caller that reads many words of RAM (a GPU list walk):
// with no lockstep, data-shard capture or RAM read watch on, a RAM word is
// read in place; anything else goes to the accessor.
extern int g_ls_mode;                // lockstep mode
extern int g_ds_recording;           // data-shard capture records
// g_ram_read_watch_active: a RAM read watch is armed (trace/hooks.h).
inline u32 psx_read_word_inline(u32 addr) {
    const u32 p = addr & 0x1FFFFFFFu;
    if (__builtin_expect(((u32)(g_ls_mode | g_ds_recording | g_ram_read_watch_active) | (p >> 23)) == 0 &&
                             addr < 0xC0000000u,
                         1)) {
        u32 v;
        __builtin_memcpy(&v, g_psx_ram + (p & g_psx_ram_mask), 4);
        return v;
    }
    return psx_read_word(addr);
}

void memory_init(const char* bios_path);
void psx_ram_apply_size_request(void);
int psx_mod_set_main_ram_8mb(int flag);
void psx_ram_reset_size_request(void);
int psx_ram_8mb_active(void);
u32 memory_get_ram_bytes(void);
u8* memory_get_ram_ptr(void);
u8* memory_get_scratchpad_ptr(void);
void memory_set_sr_ptr(u32* p);
u32 memory_get_sr(void);
u32 memory_get_bios_checksum(void);
void memory_clear_low_boot_scratch(void);
u8* memory_get_bios_rom_ptr(void);

}  // extern "C"
