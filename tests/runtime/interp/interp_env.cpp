/*
 * Backs guest memory accesses with the RAM and ROM arrays, resets the core between cases and
 * supplies one translated function and a BIOS backend for dispatches to hit. reset_machine fetches
 * the ROM pointer and RAM mask that the address lookup depends on, then hands the accessors to the
 * CPU context, so it has to run before guest memory is touched. Ordinary guest stores pass through
 * the store hooks, while poke32 and the EXE loader change memory without them.
 */
#include "interp_env.h"
#include "guest_context.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "interp_game_dispatch.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/services/interp_services.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/timers.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/cpu/traps.h"
#include "runtime/cpu/translated_kit.h"
#include "test_doubles.h"

extern "C" const PsxBiosBackend interp_test_backend;

namespace interp_test {

u8* g_rom = nullptr;
int g_native_callee_runs = 0;
// The same code as the translated function at 0x80010000: jr ra, then addu v0,a0,a1 in its delay
// slot, then two nops. Change both together, or the interpreted and translated results diverge.
const u32 k_text_words[4] = {0x03E00008u, 0x00851021u, 0, 0};

namespace {

// Drops the top three address bits, so the cached and uncached segments reach the same bytes, and
// rounds down to `size`, which must be a power of two. With size 4, 0x80010006 gives RAM offset
// 0x10004. Anything outside RAM and ROM gives null, which the readers turn into 0.
u8* locate(u32 a, u32 size) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p < 0x800000u) return g_psx_ram + (p & g_psx_ram_mask & ~(size - 1));
    // The subtraction is unsigned: an address below the ROM base wraps to a huge value, so one
    // comparison checks both ends.
    if (p - 0x1FC00000u < 0x80000u) return g_rom + ((p - 0x1FC00000u) & ~(size - 1));
    return nullptr;
}

// The memory map's store hooks for RAM writes.
void store_hooks(u32 a, u32 v, u32 len) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p >= 0x800000u) return;
    const u32 m = p & g_psx_ram_mask;
    dirty_ram_mark_kernel_write(m);
    text_guard_note_write(m, v, len);
    overlay_watch_note_write(m, len);
}

}  // namespace

u32 read32(u32 a) {
    u32 v = 0;
    if (u8* m = locate(a, 4)) std::memcpy(&v, m, 4);
    return v;
}
void write32(u32 a, u32 v) {
    if ((a & 0x1FFFFFFFu) == 0x1F801070u) {  // I_STAT: a written 0 acknowledges its line
        // With i_stat at 5, writing 0xFFFFFFFE leaves 4. The refresh has to come after this, since
        // it works from the new value.
        i_stat &= v;
        psx_irq_refresh_cause_ip2();
        return;
    }
    // Drops stores to ROM and other devices, and also guarantees that locate below returns a RAM
    // pointer, never null.
    if ((a & 0x1FFFFFFFu) >= 0x800000u) return;
    // The hooks run before the copy, while RAM still holds the old contents.
    store_hooks(a, v, 4);
    std::memcpy(locate(a, 4), &v, 4);
}
u32 read16(u32 a) {
    u16 v = 0;
    if (u8* m = locate(a, 2)) std::memcpy(&v, m, 2);
    return v;
}
void write16(u32 a, u32 v) {
    if ((a & 0x1FFFFFFFu) >= 0x800000u) return;
    store_hooks(a, v & 0xFFFFu, 2);
    const u16 h = (u16)v;
    std::memcpy(locate(a, 2), &h, 2);
}
u32 read8(u32 a) {
    u8* m = locate(a, 1);
    return m ? *m : 0;
}
void write8(u32 a, u32 v) {
    if ((a & 0x1FFFFFFFu) >= 0x800000u) return;
    store_hooks(a, v & 0xFFu, 1);
    *locate(a, 1) = (u8)v;
}
u32 peek32(u32 a) { return read32(a); }
void poke32(u32 a, u32 v) {
    // Unlike write32, this also reaches the ROM image, because locate resolves both.
    if (u8* m = locate(a, 4)) std::memcpy(m, &v, 4);
}

void store_code(u32 address, const std::vector<u32>& words) {
    for (size_t i = 0; i < words.size(); ++i) write32(address + 4 * (u32)i, words[i]);
}

u32 load_psx_exe(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<u8> exe((std::istreambuf_iterator<char>(f)), {});
    auto get = [&](size_t off) { return (u32)exe[off] | (u32)exe[off + 1] << 8 | (u32)exe[off + 2] << 16 | (u32)exe[off + 3] << 24; };
    // A file that can't be opened reads as empty and fails here. The size test also keeps the
    // header reads below inside the buffer.
    if (exe.size() < 0x800 || std::memcmp(exe.data(), "PS-X EXE", 8) != 0) {
        *error = path + ": not a PS-X EXE";
        return 0;
    }
    const u32 pc = get(0x10), text = get(0x18), size = get(0x1C);
    // The sum is 64-bit so that a huge size can't wrap past the limit. Text at 0x80010000 may be
    // up to 0x1F0000 bytes, ending exactly at 0x200000.
    if (size > exe.size() - 0x800 || (text & 0x1FFFFFFFu) + (u64)size > 0x200000u) {
        *error = path + ": text does not fit";
        return 0;
    }
    std::memcpy(g_psx_ram + (text & 0x1FFFFFu), exe.data() + 0x800, size);
    return pc;
}

void InterpTest::SetUp() { reset_machine(); }

void InterpTest::reset_machine() {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    g_rom = memory_get_bios_rom_ptr();
    std::memset(g_rom, 0, 0x80000);
    i_stat = 0;
    i_mask = 0;
    g_psx_ram_mask = 0x1FFFFF;
    g_psx_ram_size = 0x200000;
    fresh_guest_context(ctx, read32, write32, read16, write16, read8, write8);
    // Points into this fixture's own ctx. GoogleTest builds a new fixture for each test, so the
    // pointer must be set again every time.
    psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
    interrupts_init();
    timers_init();
    psx_cycles_reset_for_boot();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    g_psx_zero_jump = 0;  // a case's jump to 0 outside any dispatch leaves the mark up
    g_sched_return_tcb = 0;
    psx_abnormal_stop_clear();
    dirty_ram_reset_for_boot();
    psx_kernel_bless_reset_for_boot();
    dirty_ram_ld_delay_discard();
    g_overlay_region_floor = 0x98000;
    g_text_image_lo = 0x10000;
    g_unsupported_seen = 0;
    g_native_callee_runs = 0;
    g_doubles = Doubles{};
    g_psx_precise_slice = 0;
    psx_bios_activate(&interp_test_backend);
    // RAM holds the text the game set was translated from.
    for (u32 i = 0; i < 4; ++i) poke32(0x80010000u + 4 * i, k_text_words[i]);
}

void InterpTest::register_reference_text() {
    // Static, so the bytes outlive the call if the registration keeps the pointer.
    static u8 image[16];
    std::memcpy(image, k_text_words, sizeof image);
    dirty_ram_register_text_image(0x10000, image, sizeof image);
}

}  // namespace interp_test

// The translated function of the test set: v0 = a0 + a1.
using namespace psx_kit;
PSX_CPS_UNIT_GAME
PSX_GAME_FUNCTION(80010000) {
    psx_kit::enter_game(ctx, 0x80010000u);
    ++interp_test::g_native_callee_runs;
    PSX_BLOCK(80010000, 2);
    // The target is read before the delay slot runs and used after it, as on MIPS.
    const u32 t = jr(ctx, RA);  // 80010000
    addu(ctx, V0, A0, A1);      // 80010004
    PSX_JUMP_TO(t);
}

// The BIOS backend of the tests: the dispatcher, and one kernel function at
// RAM 0x540-0x560 whose ROM copy lies at ROM offset 0x1E4D4 + 0x40.
namespace {
void test_dispatch(CPUState* ctx, u32 target) { psx_dispatch_impl(ctx, target, 0); }
void test_dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }
// RAM 0x540 lies 0x40 past 0x500, so its ROM copy is at 0x1E4D4 + 0x40 = 0x1E514.
const PsxBiosImage k_image = {0x500, 0x4BA0, 0x1E4D4, 0, 0, 0x80000, 0, 0, "", "INTERPTEST", 1};
const u32 k_kernel_bodies[2][3] = {{0x540, 0x540, 0x560}, {0x600, 0x600, 0x620}};
const u32 k_patch_ranges[1][2] = {{0x610, 0x618}};
}  // namespace

extern "C" {
extern const PsxBiosBackend interp_test_backend;
// The 2 and the 1 are the row counts of the two tables and must change with them.
const PsxBiosBackend interp_test_backend = {&k_image, test_dispatch, test_dispatch_call, k_kernel_bodies, 2,
                                            k_patch_ranges, 1};
// This program's built-in backend. Its anchor has the name of the BIOS
// library's, so a link line that names that anchor keeps this one.
extern const bool g_psx_bios_builtin_registered;
const bool g_psx_bios_builtin_registered = psx_bios_register_builtin(&interp_test_backend);
}

namespace interp_test {

std::tuple<u32, u32, int, u64, int, int, u32, int> three_dispatches(CPUState& ctx, u32 fn, bool from_dispatcher,
                                                                    const int& runs) {
    // Distinct nonzero marks stand in for an enclosing run; returning them afterwards shows
    // whether the dispatches restored them.
    g_exec_phase = 5;
    g_dirty_interp_active = 7;
    g_cosim_dirty_pump_site = 4;
    const int depth = g_mixed_depth;
    const u64 pczero = g_pczero_count;
    u32 sum = 0;
    // The first dispatch tests the code ranges, the later ones find the memo.
    for (u32 i = 0; i < 3; ++i) {
        ctx.gpr[4] = 10 + i;
        ctx.gpr[5] = 3;
        ctx.gpr[31] = 0;  // returns with pc 0: the latch counts it
        if (from_dispatcher)
            psx_dispatch_impl(&ctx, fn, 0);
        else
            EXPECT_EQ(dirty_ram_dispatch(&ctx, fn, 0), 1);
        sum += ctx.gpr[2];
    }
    // `runs` is a reference, so it is read here, after the loop, as a total rather than a
    // difference. For the a0 + a1 function the sum is 13 + 14 + 15 = 42.
    return {sum, ctx.pc, runs, g_pczero_count - pczero, g_exec_phase, g_dirty_interp_active, g_cosim_dirty_pump_site,
            g_mixed_depth - depth};
}

}  // namespace interp_test
