#include "guest_test_env.h"
#include "guest_context.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/traps.h"
#include "debug/crash/crash_report.h"

namespace guest_test {

u8 g_rom[0x80000];
Recorder g_rec;
Probe g_probe;

namespace {
// Unresolved targets are survived in these tests (so that a case can look at
// what happened) unless a case asks for the default in a fresh process.
const int s_survive = std::getenv("CORE_DISPATCH_TEST_KEEP_FAIL_FAST")
                          ? 0
                          : setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 0);

u8* locate(u32 a, u32 size) {
    u32 p = a & 0x1FFFFFFFu;
    if (p < 0x800000u) return g_psx_ram + (p & g_psx_ram_mask & ~(size - 1));
    if (p - 0x1FC00000u < sizeof g_rom) return g_rom + ((p - 0x1FC00000u) & ~(size - 1));
    return nullptr;
}
}  // namespace

u32 read32(u32 a) {
    u32 v = 0;
    if (u8* m = locate(a, 4)) std::memcpy(&v, m, 4);
    return v;
}
void write32(u32 a, u32 v) {
    if ((a & 0x1FFFFFFFu) < 0x800000u) std::memcpy(locate(a, 4), &v, 4);
}
u32 read16(u32 a) {
    u16 v = 0;
    if (u8* m = locate(a, 2)) std::memcpy(&v, m, 2);
    return v;
}
void write16(u32 a, u32 v) {
    u16 h = (u16)v;
    if ((a & 0x1FFFFFFFu) < 0x800000u) std::memcpy(locate(a, 2), &h, 2);
}
u32 read8(u32 a) {
    u8* m = locate(a, 1);
    return m ? *m : 0;
}
void write8(u32 a, u32 v) {
    if ((a & 0x1FFFFFFFu) < 0x800000u) *locate(a, 1) = (u8)v;
}
void poke32(u32 a, u32 v) {
    if (u8* m = locate(a, 4)) std::memcpy(m, &v, 4);
}
u32 peek32(u32 a) { return read32(a); }

std::string read_crash_file() {
    std::ifstream f("psx_crash.txt");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void GuestTest::SetUp() {
    // Each case works in its own directory: fatal paths write psx_crash.txt.
    char buf[4096];
    old_dir_ = getcwd(buf, sizeof buf) ? buf : ".";
    char tmpl[] = "/tmp/core_dispatch_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(diagnostics_set_folder(dir_.c_str()));
    reset_machine();
}

void GuestTest::reset_machine() {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memset(g_rom, 0, sizeof g_rom);
    g_psx_ram_mask = 0x1FFFFF;
    g_psx_ram_size = 0x200000;
    fresh_guest_context(ctx, read32, write32, read16, write16, read8, write8);
    psx_cycles_reset_for_boot();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    g_psx_zero_jump = 0;  // a case's jump to 0 outside any dispatch leaves the mark up
    g_sched_return_tcb = 0;
    g_psx_last_fn_entry = 0;
    g_debug_last_store_pc = 0;
    psx_abnormal_stop_clear();
    g_rec = Recorder{};
    g_probe = Probe{};
    install_test_backend();
    // The reference text of the test game set (zeros, like the fresh RAM).
    static u8 text_image[0x2400];
    std::memset(text_image, 0, sizeof text_image);
    dirty_ram_register_text_image(0x10000, text_image, sizeof text_image);
}

void GuestTest::TearDown() {
    if (!old_dir_.empty()) (void)chdir(old_dir_.c_str());
    if (!dir_.empty()) {
        std::remove((dir_ + "/psx_crash.txt").c_str());
        rmdir(dir_.c_str());
    }
}

}  // namespace guest_test

// Doubles of the neighbouring services (they replace the runtime's weak stand-ins).
using guest_test::g_rec;
extern "C" {
void fntrace_record(CPUState*, u32 target) { g_rec.dispatched.push_back(target); }
int fntrace_is_game_started(void) { return g_rec.game_started; }
void psx_check_interrupts_at(CPUState* ctx, u32 resume) {
    psx_cyc_batch_flush();
    g_rec.polls.push_back(resume);
    if (g_rec.on_poll) g_rec.on_poll(ctx, resume);
}
void psx_icache_fetch(CPUState*, u32 address) { g_rec.fetches.push_back(address); }
// A block's reports from a missed line on, as the model's entry makes them.
void psx_icache_fetch_lines(CPUState* ctx, u32 address, u32 end) {
    psx_icache_fetch(ctx, address);
    for (u32 a = (address | 15u) + 1; a < end; a += 16)
        if (g_psx_icache_tv[(a & 0xFFCu) >> 2] != a) psx_icache_fetch(ctx, a);
}
int psx_kernel_bless_dispatchable(u32) { return g_rec.kernel_blessed; }
int dirty_ram_dispatch(CPUState* ctx, u32 target, u32) {
    g_rec.mixed.push_back(target);
    if (psx_game_text_native_ok(target)) return psx_dispatch_game_compiled(ctx, target);
    return 0;
}
void psx_unknown_dispatch_record(u32 target, u32, u32, u32, u32) { g_rec.unknown.push_back(target); }
}
