// Mod memory arenas (guest-visible memory that mods and plug-ins allocate) and
// the store path of render passes.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "runtime/memory/memory.h"  // g_psx_ram_mask

constexpr u32 PSX_MOD_MEMORY_SIZE = 0x100000u;      // at physical 0x1F000000
constexpr u32 PSX_MOD_GPU_DMA_MEMORY_SIZE = 0x800000u;  // at physical 0x00800000

extern "C" {

extern u8 mod_memory[PSX_MOD_MEMORY_SIZE + 4];
extern u32 mod_memory_used;
extern u8 mod_gpu_dma_memory[PSX_MOD_GPU_DMA_MEMORY_SIZE + 4];
extern u32 mod_gpu_dma_memory_used;
extern u64 g_render_pass_mod_pages;
extern u64 g_render_pass_dropped_writes[6];

u32 psx_mod_memory_alloc(u32 len, u32 align);
u32 psx_mod_gpu_dma_memory_alloc(u32 len, u32 align);
int psx_mod_gpu_dma_memory_contains(u32 addr, u32 len);
u32 psx_mod_gpu_dma_resolve_address(u32 addr);
u32 psx_gpu_packet_key(u32 addr);

u32 psx_mod_memory_snapshot_bytes(void);
u32 psx_mod_memory_layout_cookie(void);
u32 psx_mod_memory_snapshot_write(u8* buf);
int psx_mod_memory_snapshot_validate(const u8* buf, u32 size);
int psx_mod_memory_snapshot_read(const u8* buf, u32 size);

void render_pass_store(u32 addr, u32 value, u32 size);
void render_pass_mod_arenas_rollback(void);
u64 render_pass_mod_arenas_hash(void);

}  // extern "C"

// psx_mod_gpu_dma_resolve_address for a caller that walks many pointers: with
// no GPU-DMA arena in use every pointer names a RAM word, found without the
// call.
inline u32 psx_mod_gpu_dma_resolve_inline(u32 addr) {
    if (__builtin_expect(mod_gpu_dma_memory_used == 0, 1)) return addr & g_psx_ram_mask & 0x7FFFFCu;
    return psx_mod_gpu_dma_resolve_address(addr);
}
