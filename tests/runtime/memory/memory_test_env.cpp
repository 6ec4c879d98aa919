#include "memory_test_env.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/timers.h"
#include "guest_context.h"

#include "devices/sio/sio.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/irq/interrupts.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/memory/memory.h"
#include "runtime/services/memory_services.h"
#include "runtime/memory/mod_arenas.h"

namespace memory_test {

Doubles g_doubles;

void sample_hook(u64 cycle, u32 periods) { g_doubles.samples.emplace_back(cycle, periods); }

// mkdtemp fills in the template in place, hence the writable array. Working inside the new
// directory lets tests use bare names such as bios.bin.
void MemoryTest::SetUp() {
    char buf[4096];
    old_dir_ = getcwd(buf, sizeof buf) ? buf : ".";
    char tmpl[] = "/tmp/core_memory_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    reset();
}

// Puts the next VBlank the given cycles ahead by setting the count since the last one: 100 gives
// g_psx_vblank_cycles - 100. 0xFFFFFFFF means a full period away; other values must not exceed the
// period.
void set_vblank_in(u32 cycles) {
    interrupts_set_cycles_since_vblank(cycles == 0xFFFFFFFFu ? 0 : g_psx_vblank_cycles - cycles);
}

void MemoryTest::reset() {
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memset(memory_get_scratchpad_ptr(), 0, PSX_SCRATCHPAD_SIZE);
    std::memset(memory_get_bios_rom_ptr(), 0, PSX_BIOS_ROM_SIZE);
    // After an 8 MB test, 0x00200010 would otherwise no longer mirror 0x80000010.
    psx_ram_reset_size_request();
    psx_ram_apply_size_request();
    fresh_guest_context(ctx, psx_read_word, psx_write_word, psx_read_half, psx_write_half, psx_read_byte, psx_write_byte);
    // Lets a test isolate the cache by setting bit 16 of SR in ctx.
    memory_set_sr_ptr(&ctx.cop0[PSX_COP0_SR]);
    psx_write_word_raw(0xFFFE0130u, 0);
    i_stat = i_mask = 0;
    psx_cycles_reset_for_boot();
    // The registers behind the map as at power-on: an earlier test's counts,
    // channels and counters are not this one's.
    timers_init();
    dma_init();
    fntrace_restore_game_started(0);
    set_vblank_in(0xFFFFFFFFu);
    psx_cycle_sample_period = 0;
    psx_cycle_sample_hook = nullptr;
    g_psx_render_pass_active = 0;
    g_ds_recording = 0;
    psx_icache_reset();
    // With the fill marks at zero, the next allocations start at the arena bases again, 0x9F000000
    // and 0x80800000.
    mod_memory_used = 0;
    mod_gpu_dma_memory_used = 0;
    psx_bios_image.crc32 = 0;
    g_debug_last_store_pc = 0;
    g_parity_trace_armed = 0;
    g_card_data_writes_armed = 0;
    g_overlay_flush_pending_cycles = nullptr;
    g_dma_exec_depth = 0;
    g_dma_initiator_pc = 0;
    g_doubles = Doubles{};
}

void MemoryTest::TearDown() {
    memory_set_sr_ptr(nullptr);
    if (!old_dir_.empty()) (void)chdir(old_dir_.c_str());
    if (!dir_.empty()) {
        // rmdir removes only an empty directory, so the file goes first.
        std::remove((dir_ + "/bios.bin").c_str());
        rmdir(dir_.c_str());
    }
}

}  // namespace memory_test

using memory_test::g_doubles;
extern "C" {
// The diagnostics' store watches: record what they are told.
void parity_trace_note_write(u32 addr, u32 size, u32 pc) { g_doubles.store_notes.push_back({'P', addr, size, pc}); }
// Field order differs from a 'P' note: value, then size.
int card_data_writes_check(u32 addr, u32 value, u32 size) {
    g_doubles.store_notes.push_back({'C', addr, value, size});
    return 0;
}
}
// The serial port is stepped first in every device step: it sees each advance.
// It and the CD-ROM drive note what the devices stepped after them show.
namespace {
void note_step(u32 who, u32 n) {
    g_doubles.steps.push_back({who, n, timers_read(0x1F801100u), i_stat, dma_read(0x1F8010C8u)});
}
}  // namespace
void sio_advance(std::uint32_t n) {
    g_doubles.advances.push_back(n);
    note_step('S', n);
    // Runs after the notes, so what the callback changes is not in this step's 'S' record.
    if (g_doubles.on_advance) g_doubles.on_advance();
}
void cdrom_advance(std::uint32_t n) { note_step('C', n); }
