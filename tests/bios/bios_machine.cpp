#include "bios/bios_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "guest_context.h"
#include "runtime/irq/interrupts_internal.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/cpu/icache.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/traps.h"

namespace bios_test {

std::vector<ConsoleByte> g_expansion2;
std::vector<MmioWrite> g_mmio_writes;
BlockEnds g_block_ends;

std::string console_text() {
    std::string s;
    for (const ConsoleByte& b : g_expansion2)
        if (b.address == 0x1F802080u) s.push_back((char)b.value);
    return s;
}

const std::vector<u8>& builtin_image() {
    static const std::vector<u8> image = [] {
        std::ifstream f(ZENDREL_OPENBIOS_IMAGE, std::ios::binary);
        return std::vector<u8>((std::istreambuf_iterator<char>(f)), {});
    }();
    return image;
}

namespace {

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

}  // namespace

void block_end_poll(CPUState* ctx, u32 resume) {
    bios_test::BlockEnds& b = bios_test::g_block_ends;
    b.continuations.push_back(resume);
    b.sr.push_back(ctx->cop0[PSX_COP0_SR]);
    ++b.count;
    if (b.count == b.raise_at && resume != 0) psx_irq_raise(0, 0);
    if (b.raise_at_continuation != 0 && resume == b.raise_at_continuation) {
        b.raise_at_continuation = 0;
        psx_irq_raise(0, 0);
    }
    if (b.count == b.stop_at) psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    const bool at_continuation = b.leave_at_continuation != 0 && resume == b.leave_at_continuation &&
                                 b.left_at == 0 && b.continuation_passes++ == b.leave_at_occurrence;
    if ((b.count == b.leave_at || at_continuation) && resume != 0) {
        b.left_at = resume;
        psx_scheduler_escape(PSX_ESC_RESUME, 0, resume);
    }
    u32 old = s_compiled_interrupt_resume_pc;
    s_compiled_interrupt_resume_pc = resume;
    psx_check_interrupts(ctx);
    s_compiled_interrupt_resume_pc = old;
}

void BiosMachine::reset() {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memset(memory_get_scratchpad_ptr(), 0, PSX_SCRATCHPAD_SIZE);
    const std::vector<u8>& image = builtin_image();
    ASSERT_EQ(image.size(), (size_t)PSX_BIOS_ROM_SIZE) << "built-in image " << ZENDREL_OPENBIOS_IMAGE;
    std::memcpy(memory_get_bios_rom_ptr(), image.data(), image.size());
    psx_ram_reset_size_request();
    psx_ram_apply_size_request();
    fresh_guest_context(ctx, psx_read_word, psx_write_word, psx_read_half, psx_write_half, psx_read_byte,
                        psx_write_byte);
    memory_set_sr_ptr(&ctx.cop0[PSX_COP0_SR]);
    psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
    psx_write_word_raw(0xFFFE0130u, 0);
    psx_cycles_reset_for_boot();
    interrupts_init();  // lines, exception state and hold-offs of earlier runs
    dma_init();         // channels and controls as at power-on
    psx_icache_reset();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    g_sched_return_tcb = 0;
    psx_abnormal_stop_clear();
    dirty_ram_reset_for_boot();
    psx_kernel_bless_reset_for_boot();
    g_overlay_region_floor = 0x98000;
    g_text_image_lo = 0x10000;
    g_expansion2.clear();
    g_block_ends = BlockEnds{};
    ASSERT_EQ(psx_bios_activate(psx_bios_bundled()), 1);
    install_kernel();
    // The tests start from a fresh clock: no line raised by the installation's
    // running time. The CPU's interlock times restart with it: left on the old
    // clock, the installation's last divide (the event-table report's number)
    // would make the first read of hi or lo in a test (the first exception
    // entry's register save) wait for the whole installation time.
    psx_cycles_reset_for_boot();
    ctx.muldiv_ready = 0;
    ctx.gte_ready = 0;
    interrupts_init();
    // The interpreter's interrupt pump counts interpreted instructions across
    // runs: its phase restarts, or code run by an earlier test moves its polls.
    dirty_ram_irq_ambient_resync_after_restore();
    g_expansion2.clear();
    g_mmio_writes.clear();
    g_block_ends = BlockEnds{};
}

// As the boot installs the kernel: the image copy and data clear, the A0
// table, the call-vector stubs, then through the vectors the exception stub
// (C(07h)) and the default exit (B(18h)); the boot's kernel bring-up with the
// second heap (C(08h)), the exception-chain array (0xBFC06A38) and the event
// table (0xBFC05578) from it, and the process and thread blocks from the
// same heap (thread 0 running); then the boot's C(01h)(0), C(0Ch)(3) and
// C(00h)(1).
void BiosMachine::install_kernel() {
    call(0xBFC05E10u);
    call(0xBFC05E54u);
    call(0xBFC05B24u);
    kernel_call(0xC0, 0x08, 0x8DD8, 0x2000);
    call(0xBFC06A38u);
    ctx.gpr[4] = kEventCount;
    call(0xBFC05578u);
    kChainArray = ram32(0x100);
    kEvents = ram32(0x120);
    ASSERT_NE(kChainArray, 0u) << "exception-chain array";
    ASSERT_EQ(ram32(0x124), kEventCount * 28) << "event table";
    // The process and thread blocks come from the same heap through B(00h),
    // as the thread set-up takes them.
    kProcess = kernel_call(0xB0, 0x00, 4);
    kThreads = kernel_call(0xB0, 0x00, 192 * kThreadCount);
    ASSERT_NE(kProcess, 0u) << "process block";
    ASSERT_NE(kThreads, 0u) << "thread blocks";
    poke32(0x108, kProcess);
    poke32(0x10C, 4);
    poke32(0x110, kThreads);
    // The size word stays 0: with a thread table the core's run loop would
    // resume the current thread's saved image instead of the routine a test
    // calls. The kernel's routines here read only the address word.
    poke32(0x114, 0);
    poke32(kProcess, kThreads);
    poke32(kThreads, 0x4000);  // thread 0 in use
    kernel_call(0xC0, 0x07);
    kernel_call(0xB0, 0x18);
    kernel_call(0xC0, 0x01, 0);
    kernel_call(0xC0, 0x0C, 3);
    kernel_call(0xC0, 0x00, 1);
    ctx.gpr[29] = 0;
}

u32 BiosMachine::kernel_call(u32 vector, u32 number, u32 a0, u32 a1, u32 a2, u32 a3) {
    ctx.gpr[4] = a0;
    ctx.gpr[5] = a1;
    ctx.gpr[6] = a2;
    ctx.gpr[7] = a3;
    ctx.gpr[9] = number;
    call(vector);
    return ctx.gpr[2];
}

u32 BiosMachine::load_program(const std::string& exe_path) {
    std::ifstream f(exe_path, std::ios::binary);
    const std::vector<u8> exe((std::istreambuf_iterator<char>(f)), {});
    if (exe.size() < 0x800 || std::memcmp(exe.data(), "PS-X EXE", 8) != 0) {
        ADD_FAILURE() << exe_path << ": not a PS-X EXE";
        return 0;
    }
    const u32 pc = le32(&exe[0x10]), text = le32(&exe[0x18]), size = le32(&exe[0x1C]);
    if (size > exe.size() - 0x800 || (text & 0x1FFFFFu) + (u64)size > 0x200000u) {
        ADD_FAILURE() << exe_path << ": text does not fit";
        return 0;
    }
    std::memcpy(g_psx_ram + (text & 0x1FFFFFu), exe.data() + 0x800, size);
    return pc;
}

u32 BiosMachine::run_program(const std::string& exe_path) {
    const u32 pc = load_program(exe_path);
    if (pc == 0) return 0;
    ctx.gpr[29] = 0x801FFF00u;
    call(pc);
    return ctx.gpr[2];
}

void BiosMachine::call(u32 target) {
    ctx.gpr[31] = 0;
    if (ctx.gpr[29] == 0) ctx.gpr[29] = 0x801FFF00u;
    ctx.pc = target;
    psx_scheduler_run(&ctx);
}

std::vector<BiosMachine::Result> BiosMachine::run_driver(const std::vector<Case>& cases,
                                                        const std::vector<u32>& extra) {
    poke32(0x80180000u, (u32)cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const u32 w[5] = {c.fn, c.a0, c.a1, c.a2, c.a3};
        for (u32 k = 0; k < 5; ++k) poke32(0x80180004u + 20 * (u32)i + 4 * k, w[k]);
    }
    for (size_t i = 0; i < extra.size(); ++i) poke32(0x80188000u + 4 * (u32)i, extra[i]);
    EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_KCALL_DRIVER_EXE), 0x600Du);
    std::vector<Result> out;
    for (size_t i = 0; i < cases.size(); ++i) {
        const u32 r = 0x80190000u + 32 * (u32)i;
        out.push_back({ram32(r), ram32(r + 4), ram32(r + 8), ram32(r + 12), ram32(r + 16), ram32(r + 20)});
    }
    return out;
}

Snapshot BiosMachine::snapshot(u32 lo, u32 hi) const {
    Snapshot s;
    std::memcpy(s.gpr, ctx.gpr, sizeof s.gpr);
    s.hi = ctx.hi;
    s.lo = ctx.lo;
    s.sr = ctx.cop0[PSX_COP0_SR];
    s.ram.assign(g_psx_ram + (lo & 0x1FFFFFu), g_psx_ram + (hi & 0x1FFFFFu));
    return s;
}

u32 BiosMachine::ram32(u32 a) const { return le32(g_psx_ram + (a & 0x1FFFFCu)); }
u8 BiosMachine::ram8(u32 a) const { return g_psx_ram[a & 0x1FFFFFu]; }
void BiosMachine::poke32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & 0x1FFFFCu), &v, 4); }
void BiosMachine::poke_bytes(u32 a, const std::vector<u8>& bytes) {
    if (!bytes.empty()) std::memcpy(g_psx_ram + (a & 0x1FFFFFu), bytes.data(), bytes.size());
}
void BiosMachine::poke_text(u32 a, const std::string& s) {
    std::memcpy(g_psx_ram + (a & 0x1FFFFFu), s.c_str(), s.size() + 1);
}

}  // namespace bios_test
