/*
 * Puts the emulated console into a known state, copies a program's text straight into guest RAM,
 * runs it through the scheduler and lets the test inspect what it left there. The state lives in
 * globals shared by all tests, so a reset has to precede each run. Guest addresses are masked to 2
 * MB offsets, so 0x00010000, 0x80010000 and 0xA0010000 name the same byte.
 */
#include "guest_machine.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "guest_context.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/cpu/traps.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

namespace guest_machine {

namespace {

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

}  // namespace

void GuestMachine::reset(const std::string& disc) {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memset(memory_get_scratchpad_ptr(), 0, PSX_SCRATCHPAD_SIZE);
    psx_ram_reset_size_request();
    psx_ram_apply_size_request();
    fresh_guest_context(ctx, psx_read_word, psx_write_word, psx_read_half, psx_write_half, psx_read_byte,
                        psx_write_byte);
    // The memory and interrupt code reach SR and CAUSE through pointers into this fixture's
    // context, so each new fixture must register its own.
    memory_set_sr_ptr(&ctx.cop0[PSX_COP0_SR]);
    psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
    psx_write_word_raw(0xFFFE0130u, 0);
    psx_cycles_reset_for_boot();
    psx_icache_reset();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    g_sched_return_tcb = 0;
    psx_abnormal_stop_clear();
    dirty_ram_reset_for_boot();
    psx_kernel_bless_reset_for_boot();
    ASSERT_EQ(psx_bios_activate(psx_bios_bundled()), 1);
    dma_init();
    mdec_init();
    timers_init();
    interrupts_init();
    sio_init();
    spu_init();
    cdrom_init(nullptr);
    cdrom_init(disc.empty() ? "/nonexistent/none.bin" : disc.c_str());
    if (!disc.empty()) {
        ASSERT_EQ(cdrom_has_disc(), 1) << disc;
    }
}

u32 GuestMachine::run(const std::string& exe_path) {
    std::ifstream f(exe_path, std::ios::binary);
    const std::vector<u8> exe((std::istreambuf_iterator<char>(f)), {});
    // The size test comes first, so the header reads here and below stay inside the buffer; an
    // unopened file gives an empty vector and also ends here.
    if (exe.size() < 0x800 || std::memcmp(exe.data(), "PS-X EXE", 8) != 0) {
        ADD_FAILURE() << exe_path << ": not a PS-X EXE";
        return 0;
    }
    const u32 pc = le32(&exe[0x10]), text = le32(&exe[0x18]), size = le32(&exe[0x1C]);
    // The subtraction cannot wrap after the check above. Text at 0x80010000 masks to 0x10000,
    // leaving room for 0x1F0000 bytes.
    if (size > exe.size() - 0x800 || (text & 0x1FFFFFu) + (u64)size > 0x200000u) {
        ADD_FAILURE() << exe_path << ": text does not fit";
        return 0;
    }
    std::memcpy(g_psx_ram + (text & 0x1FFFFFu), exe.data() + 0x800, size);
    ctx.gpr[4] = ctx.gpr[5] = 0;
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[31] = 0;  // main's return ends the run
    ctx.pc = pc;
    psx_scheduler_run(&ctx);
    // A stop fails the test but v0 is still returned.
    EXPECT_EQ(psx_abnormal_stop_kind(), nullptr);
    return ctx.gpr[2];
}

// The mask also drops the low two bits: 0x80010006 reads the word at 0x10004.
u32 GuestMachine::ram32(u32 a) const { return le32(g_psx_ram + (a & 0x1FFFFCu)); }
u16 GuestMachine::ram16(u32 a) const {
    const u8* p = g_psx_ram + (a & 0x1FFFFEu);
    return (u16)(p[0] | p[1] << 8);
}
u8 GuestMachine::ram8(u32 a) const { return g_psx_ram[a & 0x1FFFFFu]; }
void GuestMachine::poke32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & 0x1FFFFCu), &v, 4); }
void GuestMachine::poke_words(u32 a, const std::vector<u32>& words) {
    for (size_t i = 0; i < words.size(); ++i) poke32(a + 4 * (u32)i, words[i]);
}
// Only the start is masked, so the caller must keep all n bytes within RAM.
std::vector<u8> GuestMachine::ram_bytes(u32 a, u32 n) const {
    const u8* p = g_psx_ram + (a & 0x1FFFFFu);
    return std::vector<u8>(p, p + n);
}

}  // namespace guest_machine
