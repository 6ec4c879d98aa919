// Plug-ins acting on the machine as guest code would: guest calls (charged or
// inside an uncharged window), DMA-style and host RAM writes, private SPU
// voices and uploads, SDK-style VRAM uploads. Every function that changes
// guest or device state refuses inside a host-output scope.
#include <cstring>

#include "devices/spu/spu.h"
#include "gpu/gpu_state.h"
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

using namespace QuillomarV4;

namespace {

// The physical range lies wholly inside main RAM (its current size).
bool inside_ram(uint32_t address, uint32_t length) {
    // The mask below drops the top three bits, so without this test 0xC0000000 would pass as
    // physical address 0.
    if (address > 0xBFFFFFFFu) return false;
    const uint32_t start = address & 0x1FFFFFFFu;
    // Comparing with the space left avoids the sum start + length, which could wrap. With a RAM
    // size of 0x200000, address 0x801FFFFC gives start 0x1FFFFC and 4 bytes left: a length of 4
    // passes, 8 does not.
    return start < g_psx_ram_size && length <= g_psx_ram_size - start;
}

// Runs a guest function in the middle of other guest code. The arguments go into $a0 to $a3 and
// the return address into $ra, as the calling convention wants. Afterwards the general registers,
// pc, hi and lo are put back, so the interrupted code sees no register change, while the callee's
// memory and device writes stay.
uint32_t run_guest_call(CPUState* cpu, uint32_t entry, uint32_t return_address, uint32_t a0, uint32_t a1,
                        uint32_t a2, uint32_t a3) {
    u32 gpr[32];
    std::memcpy(gpr, cpu->gpr, sizeof gpr);
    const u32 pc = cpu->pc, hi = cpu->hi, lo = cpu->lo;
    cpu->gpr[4] = a0;
    cpu->gpr[5] = a1;
    cpu->gpr[6] = a2;
    cpu->gpr[7] = a3;
    cpu->gpr[31] = return_address;
    psx_snapshot_host_call_begin();
    psx_dispatch_call(cpu, entry, return_address);
    // The result has to be taken out of $v0 before the saved registers overwrite it.
    const uint32_t v0 = cpu->gpr[2];
    std::memcpy(cpu->gpr, gpr, sizeof gpr);
    cpu->pc = pc;
    cpu->hi = hi;
    cpu->lo = lo;
    psx_snapshot_host_call_end();
    return v0;
}

}  // namespace

extern "C" {

uint32_t psx_mod_call_guest(CPUState* cpu, uint32_t entry, uint32_t return_address, uint32_t a0, uint32_t a1,
                            uint32_t a2, uint32_t a3) {
    if (host_output_blocked() || !cpu) return 0;
    return run_guest_call(cpu, entry, return_address, a0, a1, a2, a3);
}

// Makes the call inside an uncharged cycle window. The two outputs are zeroed before any refusal,
// so a caller never reads stale values. A return of 0 can mean a refusal or a guest function that
// returned 0.
uint32_t psx_mod_call_guest_uncharged_counted(CPUState* cpu, uint32_t entry, uint32_t return_address, uint32_t a0,
                                              uint32_t a1, uint32_t a2, uint32_t a3, uint32_t budget,
                                              int32_t* charged, uint64_t* cycles) {
    if (charged) *charged = 0;
    if (cycles) *cycles = 0;
    if (host_output_blocked() || !cpu) return 0;
    // run_guest_call restores registers only, so the pipeline timing fields are copied here, to be
    // put back if the window's cycles are not charged.
    const u64 muldiv = cpu->muldiv_ready, gte = cpu->gte_ready;
    u8 stall[33];
    std::memcpy(stall, cpu->stall, sizeof stall);
    const u8 stall_cur = cpu->stall_cur, load_prev = cpu->load_prev, load_pending = cpu->load_pending;
    const u32 load_latency = cpu->load_latency;
    PsxCycleFreezeRecord record{};
    // The guest call is made whether or not a window opened; without one, the timing fields stay
    // as the call leaves them.
    const bool window = psx_cycle_uncharged_begin(&record, budget) != 0;
    const uint32_t v0 = run_guest_call(cpu, entry, return_address, a0, a1, a2, a3);
    if (window) {
        // Read while the window is still open, since ending it comes next.
        const u64 counted = psx_cycle_uncharged_counted();
        // A nonzero result means the call cost no time, so the timing fields return to their
        // earlier values. On zero the cost stands: the fields keep what the call did and the
        // caller is told through charged.
        if (psx_cycle_uncharged_end(&record)) {
            cpu->muldiv_ready = muldiv;
            cpu->gte_ready = gte;
            std::memcpy(cpu->stall, stall, sizeof stall);
            cpu->stall_cur = stall_cur;
            cpu->load_prev = load_prev;
            cpu->load_pending = load_pending;
            cpu->load_latency = load_latency;
        } else if (charged) {
            *charged = 1;
        }
        if (cycles) *cycles = counted;
    }
    return v0;
}

uint32_t psx_mod_call_guest_uncharged(CPUState* cpu, uint32_t entry, uint32_t return_address, uint32_t a0,
                                      uint32_t a1, uint32_t a2, uint32_t a3, uint32_t budget, int32_t* charged) {
    if (charged) *charged = 0;
    if (host_output_blocked()) return 0;
    return psx_mod_call_guest_uncharged_counted(cpu, entry, return_address, a0, a1, a2, a3, budget, charged,
                                                nullptr);
}

int psx_mod_dma_write_ram(uint32_t address, const void* data, uint32_t length, int tag) {
    if (host_output_blocked()) return 0;
    return dma_host_cdrom_write(address, static_cast<const u32*>(data), length, tag) ? 1 : 0;
}

// Writes single bytes up to a word boundary, then whole words, then the remaining bytes. Six bytes
// at 0x80010003 become a byte at 0x80010003, a word at 0x80010004 and a byte at 0x80010008. Null
// data is accepted only with length 0. The range is checked first, so a refused write changes
// nothing.
int psx_mod_host_write_ram(uint32_t address, const void* data, uint32_t length) {
    if (host_output_blocked() || (!data && length != 0) || !inside_ram(address, length)) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t i = 0;
    for (; i < length && ((address + i) & 3u); ++i) psx_host_write_byte(address + i, bytes[i]);
    for (; i + 4 <= length; i += 4) {
        uint32_t word;
        // Copied rather than read through a word pointer, because the source may be unaligned.
        std::memcpy(&word, bytes + i, 4);
        psx_host_write_word(address + i, word);
    }
    for (; i < length; ++i) psx_host_write_byte(address + i, bytes[i]);
    return 1;
}

int psx_mod_spu_sample_bank(uint32_t bank, const void* data, uint32_t length) {
    return host_output_blocked() ? 0 : spu_register_sample_bank(bank, data, length);
}

int psx_mod_spu_bind_voice_bank(uint32_t voice, uint32_t bank) {
    return host_output_blocked() ? 0 : spu_bind_next_voice_bank(voice, bank);
}

int psx_mod_spu_private_voice_play(uint32_t voice, uint32_t bank, const uint16_t registers[8], uint32_t mode) {
    return host_output_blocked() ? 0 : spu_private_voice_play(voice, bank, registers, mode);
}

int psx_mod_spu_private_voice_stop(uint32_t mask) {
    // Unlike its neighbours, this returns 1 inside a host-output scope, where nothing is stopped,
    // and 0 when only the plug-in's netplay flag blocks it.
    if (host_output_blocked()) return psx_mod_host_output_scope();
    return spu_private_voice_stop(mask);
}

int psx_mod_spu_private_voice_volume(uint32_t voice, int16_t left, int16_t right) {
    return host_output_blocked() ? 0 : spu_private_voice_volume(voice, (uint16_t)left, (uint16_t)right);
}

uint32_t psx_mod_spu_private_voice_active(void) { return spu_private_voice_active(); }

int psx_mod_spu_upload(uint32_t spu_address, uint32_t guest_address, uint32_t count, int finish) {
    if (host_output_blocked() || (guest_address & 3u) || (spu_address & 7u) || spu_address > 0x7FFFFu ||
        count > 0x80000u || (count & 3u) || !inside_ram(guest_address, count))
        return 0;
    // The transfer address register counts in units of 8 bytes, hence the alignment test above:
    // 0x1010 is written as 0x202.
    spu_write(0x1F801DA6u, spu_address / 8);
    // Bits 4 and 5 of the SPU control register select the transfer mode. Both are cleared, then
    // 0x20 selects DMA write. With finish set, the cleared value is written at the end, which
    // stops the transfer mode; otherwise DMA write stays selected for a following upload.
    const uint32_t control = spu_read(0x1F801DAAu) & ~0x30u;
    spu_write(0x1F801DAAu, control | 0x20u);
    for (uint32_t i = 0; i < count; i += 4) spu_dma_write(psx_mod_read_word(guest_address + i));
    if (finish) spu_write(0x1F801DAAu, control);
    return 1;
}

int psx_mod_psyq_load_image(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t address) {
    if (host_output_blocked() || (address & 3u) || address > 0xBFFFFFFFu || x > 1023 || width < 1 ||
        width > 1024 || y > 511 || height < 1 || height > 512)
        return 0;
    // Two 16-bit pixels travel in each word, and an odd pixel count is rounded up: 3 by 3 is 9
    // pixels, so 5 words.
    const uint32_t words = (width * height + 1) / 2;
    if (!inside_ram(address, 4) || !inside_ram(address, words * 4)) return 0;
    // The order matters to the GPU: DMA direction off, texture cache cleared, then the CPU-to-VRAM
    // copy command with its position and size words. After that the GPU takes the next words as
    // pixels, so exactly the computed number must follow.
    gpu_write_gp1(0x04000000u);
    gpu_write_gp0(0x01000000u);
    gpu_write_gp0(0xA0000000u);
    gpu_write_gp0(x | y << 16);
    gpu_write_gp0(width | height << 16);
    for (uint32_t i = 0; i < words; ++i) {
        // Set before each word, so that the GPU side knows which guest address the word came from.
        gpu_set_gp0_source(address + 4 * i);
        gpu_write_gp0(psx_mod_read_word(address + 4 * i));
    }
    // Sets the DMA direction to CPU-to-GP0 for images above 30 pixels: 5 by 6 leaves it off, 4 by
    // 8 turns it on.
    if (width * height > 30) gpu_write_gp1(0x04000002u);
    return 1;
}

}  // extern "C"
