/*
 * Copies a guest executable into emulated RAM and runs it through the dispatcher, measuring each
 * run as the difference between global counters read before and after. load has to succeed before
 * run_once, which gets only an entry address and relies on the text already being in g_psx_ram.
 * The guest reaches memory through the function pointers of its CPUState, set either to the plain
 * RAM accessors here or to the memory map's.
 */
#include "interp_guest.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"

namespace interp_guest {
namespace {

// Drops the segment bits, folds mirrors with g_psx_ram_mask and aligns down to size, which must be
// a power of two: 0x80010006 with size 4 gives offset 0x10004.
u8* ram(u32 a, u32 size) { return g_psx_ram + ((a & 0x1FFFFFFFu) & g_psx_ram_mask & ~(size - 1)); }
bool in_ram(u32 a) { return (a & 0x1FFFFFFFu) < 0x800000u; }
u32 read32(u32 a) {
    u32 v = 0;
    if (in_ram(a)) std::memcpy(&v, ram(a, 4), 4);
    return v;
}
void write32(u32 a, u32 v) {
    if (in_ram(a)) std::memcpy(ram(a, 4), &v, 4);
}
u32 read16(u32 a) {
    u16 v = 0;
    if (in_ram(a)) std::memcpy(&v, ram(a, 2), 2);
    return v;
}
void write16(u32 a, u32 v) {
    const u16 h = (u16)v;
    if (in_ram(a)) std::memcpy(ram(a, 2), &h, 2);
}
u32 read8(u32 a) { return in_ram(a) ? *ram(a, 1) : 0; }
void write8(u32 a, u32 v) {
    if (in_ram(a)) *ram(a, 1) = (u8)v;
}

}  // namespace

u32 load(const char* path) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<u8> exe((std::istreambuf_iterator<char>(f)), {});
    if (exe.size() < 0x800) return 0;
    u32 pc, text, size;
    std::memcpy(&pc, exe.data() + 0x10, 4);
    std::memcpy(&text, exe.data() + 0x18, 4);
    std::memcpy(&size, exe.data() + 0x1C, 4);
    // The length check above keeps the subtraction from wrapping, and the 64-bit sum keeps a huge
    // size from wrapping under the 2 MB limit.
    if (size > exe.size() - 0x800 || (text & 0x1FFFFFu) + (u64)size > 0x200000u) return 0;
    std::memcpy(g_psx_ram + (text & 0x1FFFFFu), exe.data() + 0x800, size);
    psx_bios_activate(psx_bios_bundled());
    return pc;
}

// Guest time: committed cycles and the charged batch not yet committed.
u64 guest_cycles() { return psx_cycle_count + g_psx_cyc_batch; }

u64 run_once(u32 entry, u32* result, u64* cycles, bool memory_map) {
    CPUState ctx{};
    // Registers are numbered 0 to 31, so 32 means that no load is pending.
    ctx.load_pending = ctx.load_prev = 32;
    ctx.read32 = memory_map ? psx_read_word : read32;
    ctx.write32 = memory_map ? psx_write_word : write32;
    ctx.read16 = memory_map ? psx_read_half : read16;
    ctx.write16 = memory_map ? psx_write_half : write16;
    ctx.read8 = memory_map ? psx_read_byte : read8;
    ctx.write8 = memory_map ? psx_write_byte : write8;
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[4] = 4;  // rounds
    ctx.gpr[5] = 12345;
    const u64 before = g_dirty_ram_insns_run, cycles0 = guest_cycles();
    psx_dispatch(&ctx, entry);
    *result = ctx.gpr[2];
    if (cycles) *cycles = guest_cycles() - cycles0;
    return g_dirty_ram_insns_run - before;
}

}  // namespace interp_guest
