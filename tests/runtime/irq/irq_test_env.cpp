#include "irq_test_env.h"
#include "guest_context.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/irq/threads.h"
#include "runtime/irq/timers.h"
#include "runtime/cpu/traps.h"
#include "debug/crash/crash_report.h"

namespace irq_test {

u8 g_rom[0x80000];
Probe g_probe;
GpuRecord g_gpu;
SpuRecord g_spu;
SioRecord g_sio;

namespace {
u8* locate(u32 a) {
    u32 p = a & 0x1FFFFFFFu;
    if (p < 0x800000u) return g_psx_ram + (p & g_psx_ram_mask & ~3u);
    if (p - 0x1FC00000u < sizeof g_rom) return g_rom + ((p - 0x1FC00000u) & ~3u);
    return nullptr;
}
}  // namespace

u32 read32(u32 a) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p == 0x1F801070u) return i_stat;
    if (p == 0x1F801074u) return i_mask;
    if (p >= 0x1F801080u && p <= 0x1F8010F4u) return dma_read(p);
    if (p >= 0x1F801100u && p <= 0x1F80112Fu) return timers_read(p);
    u32 v = 0;
    if (u8* m = locate(a)) std::memcpy(&v, m, 4);
    return v;
}

void write32(u32 a, u32 v) {
    const u32 p = a & 0x1FFFFFFFu;
    if (p == 0x1F801070u) {  // acknowledge: a 0 bit clears, a 1 bit keeps
        i_stat &= v | 0xFFFFF800u;
        psx_irq_refresh_cause_ip2();
        return;
    }
    if (p == 0x1F801074u) {
        i_mask = v & 0x7FFu;
        psx_irq_refresh_cause_ip2();
        return;
    }
    if (p >= 0x1F801080u && p <= 0x1F8010F4u) return dma_write(p, v);
    if (p >= 0x1F801100u && p <= 0x1F80112Fu) return timers_write(p, v);
    if (p < 0x800000u) std::memcpy(locate(a), &v, 4);
}

u32 read16(u32 a) { return read32(a & ~3u) >> (8 * (a & 2u)) & 0xFFFFu; }
void write16(u32 a, u32 v) {
    u32 w = read32(a & ~3u), sh = 8 * (a & 2u);
    write32(a & ~3u, (w & ~(0xFFFFu << sh)) | ((v & 0xFFFFu) << sh));
}
u32 read8(u32 a) { return read32(a & ~3u) >> (8 * (a & 3u)) & 0xFFu; }
void write8(u32 a, u32 v) {
    u32 w = read32(a & ~3u), sh = 8 * (a & 3u);
    write32(a & ~3u, (w & ~(0xFFu << sh)) | ((v & 0xFFu) << sh));
}

void poke32(u32 a, u32 v) {
    if (u8* m = locate(a)) std::memcpy(m, &v, 4);
}
u32 peek32(u32 a) {
    u32 v = 0;
    if (u8* m = locate(a)) std::memcpy(&v, m, 4);
    return v;
}

void IrqTest::SetUp() {
    char buf[4096];
    old_dir_ = getcwd(buf, sizeof buf) ? buf : ".";
    char tmpl[] = "/tmp/core_irq_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(diagnostics_set_folder(dir_.c_str()));  // the crash file goes there
    reset_machine();
}

void IrqTest::reset_machine() {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memset(g_rom, 0, sizeof g_rom);
    g_psx_ram_mask = 0x1FFFFF;
    g_psx_ram_size = 0x200000;
    fresh_guest_context(ctx, read32, write32, read16, write16, read8, write8);
    ctx.cop0[PSX_COP0_SR] = 0x401;
    psx_cycles_reset_for_boot();
    // These cases step each device by hand at the cycle they choose; the
    // scheduler's own device stepping is held off (the core-memory cases and
    // the CPU-hold case below cover it).
    psx_in_device_service = 1;
    // The Cause pointer moves to this case's context first: interrupts_init()
    // writes through it, and the previous case's context is gone.
    psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
    g_sio = SioRecord{};  // interrupts_init() takes the serial port's counts as its start
    interrupts_init();
    psx_video_timing_set_pal(0);
    timers_init();
    dma_init();
    psx_idle_reset();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    g_sched_return_tcb = 0;
    g_sched_top_level_resume = 0;
    g_sched_escape = {0, 0, 0};
    psx_abnormal_stop_clear();
    psx_hle_scheduler_set_default(1);
    g_probe = Probe{};
    g_gpu = GpuRecord{};
    g_spu = SpuRecord{};
    install_test_backend();
    // The reference text of the test game set (zeros, like the fresh RAM).
    static u8 text_image[0x10200];
    std::memset(text_image, 0, sizeof text_image);
    dirty_ram_register_text_image(0x10000, text_image, sizeof text_image);
}

void IrqTest::install_ram_vector() {
    poke32(0x80000080u, 0x3C1A8000u);  // lui k0, 0x8000
    poke32(0x80000084u, 0x275A0C80u);  // addiu k0, k0, 0x0C80
}

void IrqTest::TearDown() {
    if (!old_dir_.empty()) (void)chdir(old_dir_.c_str());
    if (!dir_.empty()) {
        std::remove((dir_ + "/psx_crash.txt").c_str());
        rmdir(dir_.c_str());
    }
}

}  // namespace irq_test

// Recording doubles of the GPU and SPU DMA ports, the SPU control register and
// the serial port's progress (they replace the runtime's least stand-ins).
using irq_test::g_gpu;
using irq_test::g_spu;
void gpu_write_gp0(std::uint32_t word) { g_gpu.words.push_back(word); }
void gpu_set_gp0_source(std::uint32_t addr) { g_gpu.sources.push_back(addr); }
void gpu_set_gp0_linked_list_node(std::uint32_t addr, std::uint32_t words) { g_gpu.nodes.push_back({addr, words}); }
std::uint32_t gpu_read_gpuread() { return g_gpu.gpuread_next++; }
std::uint32_t spu_dma_write(std::uint32_t word) {
    g_spu.written.push_back(word);
    return 0;
}
std::uint32_t spu_dma_read() { return g_spu.read_next++; }
std::uint16_t spu_ctrl_read() { return g_spu.ctrl; }
std::uint32_t sio_get_seq() { return irq_test::g_sio.seq; }
int sio_card_protocol_active() { return irq_test::g_sio.card_active; }
std::uint32_t sio_card_progress_seq() { return irq_test::g_sio.card_seq; }

// The mod runtime's context restore is where escapes land (the run loop's and a
// delivery's); no mod runtime exists here, so it only notes the lockstep record
// suppression at that point.
extern "C" void mod_runtime_function_entry_context_restore(const PsxModFunctionEntryContext*) {
    irq_test::g_probe.suppress_at_landing.push_back(g_ls_suppress_record);
}
// The core calls it through the mods port.
[[maybe_unused]] static const bool s_restore_in_port =
    (g_mods_port.function_entry_context_restore = mod_runtime_function_entry_context_restore, true);
