// The reset vector to the boot main (doubled: the double records what it is
// handed and ends the run), the exit routine and the final stop, and the boot
// services: SPU mute, configuration record, exception-chain array, event
// table, expansion-ROM hooks, the shell launch and the system error.
#include <gtest/gtest.h>

#include <cstring>

#include "boot_machine.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

using namespace mips;

// What the boot-main double saw.
struct BootMainCall {
    bool reached = false;
    std::string config_path, exe_path;
    u32 sp = 0, sr = 0;
};
BootMainCall g_boot_main;
PsxBiosHleHook g_previous_hook = nullptr;

std::string text_at(CPUState* ctx, u32 a) {
    std::string s;
    for (u32 i = 0; i < 128; ++i) {
        const u8 c = (u8)ctx->read8(a + i);
        if (c == 0) break;
        s.push_back((char)c);
    }
    return s;
}

int boot_main_double(CPUState* ctx, u32 physical) {
    if (physical != 0x1FC06C7Cu) return g_previous_hook ? g_previous_hook(ctx, physical) : 0;
    g_boot_main.reached = true;
    g_boot_main.config_path = text_at(ctx, ctx->gpr[4]);
    g_boot_main.exe_path = text_at(ctx, ctx->gpr[5]);
    g_boot_main.sp = ctx->gpr[29];
    g_boot_main.sr = ctx->cop0[PSX_COP0_SR];
    psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}

class Startup : public BootMachine {
protected:
    void TearDown() override { g_psx_bios_hle_hook = nullptr; }
    std::vector<MmioWrite> writes_to(u32 lo, u32 hi) const {
        std::vector<MmioWrite> out;
        for (const MmioWrite& w : g_mmio_writes)
            if (w.address >= lo && w.address < hi) out.push_back(w);
        return out;
    }
    std::vector<u8> post_codes() const {
        std::vector<u8> out;
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802041u) out.push_back(b.value);
        return out;
    }
};

TEST_F(Startup, ResetVectorReachesTheBootMainWithBothPathsAndTheKernelInPlace) {
    // A machine as the reset leaves it: kernel data full of stale bytes, a
    // marker above the cleared range.
    for (u32 a = 0x500; a < 0xB15C; ++a) g_psx_ram[a] = 0xA5;
    for (u32 a = 0xB15C; a < 0xB200; ++a) g_psx_ram[a] = 0x3C;
    poke32(0x60, 0x77);
    poke32(0x64, 0x77);
    poke32(0x4C68 & ~3u, 0x77);
    g_mmio_writes.clear();
    g_expansion2.clear();
    g_block_ends = BlockEnds{};
    g_boot_main = BootMainCall{};
    g_previous_hook = g_psx_bios_hle_hook;
    g_psx_bios_hle_hook = boot_main_double;
    std::memset(ctx.gpr, 0, sizeof ctx.gpr);
    ctx.cop0[PSX_COP0_SR] = 0x00400000u;
    call(0xBFC00000u);

    ASSERT_TRUE(g_boot_main.reached);
    EXPECT_EQ(g_boot_main.config_path, "cdrom:\\SYSTEM.CNF;1");
    EXPECT_EQ(g_boot_main.exe_path, "cdrom:\\PSX.EXE;1");
    // The boot stack less the frames of the chain, the early start-up and the
    // boot-path builder.
    EXPECT_EQ(g_boot_main.sp, 0x801FFF00u - 0x18 - 0x18 - 0xB8);
    EXPECT_EQ(g_boot_main.sr, 0x40000000u) << "interrupts off, coprocessor 2 usable";

    // Memory control, in order.
    const std::vector<std::pair<u32, u32>> expect = {
        {0x1F801010u, 0x0013243Fu}, {0x1F801060u, 0xB88u},       {0x1F801020u, 0x00031125u},
        {0x1F801000u, 0x1F000000u}, {0x1F801004u, 0x1F802000u}, {0x1F801008u, 0x0013243Fu},
        {0x1F801014u, 0x200931E1u}, {0x1F801018u, 0x00020843u}, {0x1F80100Cu, 0x00003022u},
        {0x1F80101Cu, 0x00080777u}, {0x1F801060u, 0xB88u}};
    const std::vector<MmioWrite> mc = writes_to(0x1F801000u, 0x1F801064u);
    ASSERT_EQ(mc.size(), expect.size());
    for (size_t i = 0; i < mc.size(); ++i) {
        EXPECT_EQ(mc[i].address, expect[i].first) << i;
        EXPECT_EQ(mc[i].value, expect[i].second) << i;
        EXPECT_EQ(mc[i].bits, 32u);
    }
    // The kernel image in place, its data cleared, nothing above touched.
    const std::vector<u8>& image = builtin_image();
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x500, image.data() + 0x1E4D4, 0x46A0), 0);
    bool zero = true;
    for (u32 a = 0x4BA0; a < 0xB15C; ++a) zero = zero && g_psx_ram[a] == 0;
    EXPECT_TRUE(zero) << "kernel data cleared";
    EXPECT_EQ(ram8(0xB15C), 0x3C);
    EXPECT_EQ(ram8(0xB1FF), 0x3C);
    EXPECT_EQ(ram32(0x60), 2u);
    EXPECT_EQ(ram32(0x64), 0u);
    EXPECT_EQ(ram32(0x68), 0xFFu);
    EXPECT_EQ(ram32(0x4C68), 0u);
    // POST 0x0F, then 0x0E; the SPU muted in between; the start-up text on the
    // debug console before any of it.
    EXPECT_EQ(post_codes(), (std::vector<u8>{0x0F, 0x0E}));
    EXPECT_EQ(writes_to(0x1F801D80u, 0x1F801D88u).size(), 4u);
    EXPECT_EQ(console_text(), "OpenBIOS start-up\n");
    // The chain: three hooks, the start-up text, the walker, four hooks, the
    // early start-up with its calls, the builder and its text routines, then
    // the boot main.
    EXPECT_TRUE(visited_in_order({0xBFC001ACu, 0xBFC057F0u, 0xBFC0912Cu, 0xBFC08370u, 0xBFC08398u, 0xBFC08330u,
                                  0xBFC08338u, 0xBFC083B8u, 0xBFC083B0u, 0xBFC08378u, 0xBFC083A0u, 0xBFC08380u,
                                  0xBFC083A8u, 0xBFC00144u, 0xBFC069F4u, 0xBFC0742Cu, 0xBFC07424u, 0xBFC07390u,
                                  0xBFC06A8Cu, 0xBFC06AA8u, 0xBFC06A8Cu, 0xBFC06AA8u, 0xBFC06C7Cu}));
    // The expansion hook returned at once: the ROM's first word is not 0xBFC00000.
    EXPECT_FALSE(visited_in_order({0xBFC0742Cu, 0xBFC0744Cu}));
}

// Exit handlers: two MIPS handlers that log their argument; the count byte,
// handler and argument words as the kernel keeps them.
class ExitRoutine : public Startup {
protected:
    void place_handlers(u32 count) {
        for (u32 h = 0; h < 2; ++h) {
            const u32 at = 0x80150000u + 0x40 * h;
            place_words(at, {lui(T0, 0x8015), lw(T1, 0x100, T0), NOP, sll(T2, T1, 2), addu(T2, T2, T0),
                             addiu(T3, ZR, (s32)(0x10 * (h + 1))), addu(T3, T3, A0), sw(T3, 0x104, T2),
                             addiu(T1, T1, 1), sw(T1, 0x100, T0), jr(RA), NOP});
            poke32(0xB0D4 + 4 * h, at);
            poke32(0xB054 + 4 * h, 0x100 + h);
        }
        poke32(0x80150100u, 0);
        g_psx_ram[0xB154] = (u8)count;
    }
};

TEST_F(ExitRoutine, RunsTheHandlersInOrderThenStopsByStatus) {
    struct Case {
        u32 count, status, spin;
    };
    for (const Case& c : {Case{0, 0, 0xBFC09124u}, Case{2, 0, 0xBFC09124u}, Case{2, 1, 0xBFC08390u}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " status " << c.status);
        reset();
        place_handlers(c.count);
        bounded(0xBFC00084u, 400, c.status);
        ASSERT_EQ(ram32(0x80150100u), c.count);
        for (u32 i = 0; i < c.count; ++i) EXPECT_EQ(ram32(0x80150104u + 4 * i), 0x10 * (i + 1) + 0x100 + i);
        // Spinning at its loop, polled at every pass.
        const std::vector<u32>& ends = g_block_ends.continuations;
        ASSERT_GE(ends.size(), 20u);
        for (size_t k = ends.size() - 10; k < ends.size(); ++k) EXPECT_EQ(ends[k], c.spin) << k;
        EXPECT_EQ(visited_in_order({0xBFC08388u}), c.status == 0) << "the empty routine only for status 0";
    }
}

TEST_F(ExitRoutine, AnInterruptWhileSpinningIsServedAndTheSpinGoesOn) {
    // The kernel's VBlank counter handler makes this event ready.
    const u32 ev = kernel_call(0xB0, 0x08, 0xF2000003u, 2, 0x2000, 0);
    kernel_call(0xB0, 0x0C, ev);
    const u32 status = ram32(kEvents + 28 * (ev & 0xFFFF) + 4);
    g_block_ends = BlockEnds{};
    i_mask = 1;
    ctx.cop0[PSX_COP0_SR] = 0x401;
    g_block_ends.raise_at = 50;
    bounded(0xBFC09108u, 300, 0);
    EXPECT_EQ(status, 0x2000u);
    EXPECT_EQ(ram32(kEvents + 28 * (ev & 0xFFFF) + 4), 0x4000u) << "the handler ran";
    const std::vector<u32>& ends = g_block_ends.continuations;
    ASSERT_GT(ends.size(), 100u);
    EXPECT_EQ(ends.back(), 0xBFC09124u);
    EXPECT_EQ(ends[ends.size() - 50], 0xBFC09124u);
}

TEST_F(Startup, WalkerCallsTheSecondTableWordUnlessZeroAndKeepsSavedRegisters) {
    // The built image's word at 0xBFC00080 is 0: no call; the walker returns
    // through 0xBFC083B0 with a0 = the word at 0x4B88 and v0 = 0.
    ctx.gpr[16] = 0x1616;
    ctx.gpr[17] = 0x1717;
    ctx.gpr[18] = 0x1818;
    ctx.gpr[2] = 0x55;
    EXPECT_EQ(direct(0xBFC083B8u), 0u);
    EXPECT_EQ(ctx.gpr[4], ram32(0x4B88));
    EXPECT_EQ(ctx.gpr[16], 0x1616u);
    EXPECT_EQ(ctx.gpr[17], 0x1717u);
    EXPECT_EQ(ctx.gpr[18], 0x1818u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    EXPECT_TRUE(visited_in_order({0xBFC083F0u, 0xBFC08414u, 0xBFC083B0u}));
    EXPECT_TRUE(visited_in_order({0xBFC08454u, 0xBFC0846Cu})) << "the one word of the second table looked at";
    EXPECT_FALSE(visited_in_order({0xBFC08464u})) << "and not called";
    // 0xBFC0019C stores one word: zero at the address held at 0x4B88.
    poke32(0x4B88, 0x80140000u);
    poke32(0x80140000u, 0x1234);
    poke32(0x80140004u, 0x5678);
    direct(0xBFC0019Cu);
    EXPECT_EQ(ram32(0x80140000u), 0u);
    EXPECT_EQ(ram32(0x80140004u), 0x5678u);
}

TEST_F(Startup, SpuMuteWritesReverbThenMainVolumesRightBeforeLeft) {
    g_mmio_writes.clear();
    direct(0xBFC069F4u);
    const std::vector<MmioWrite> w = writes_to(0x1F801D80u, 0x1F801D88u);
    ASSERT_EQ(w.size(), 4u);
    const u32 order[4] = {0x1F801D86u, 0x1F801D84u, 0x1F801D82u, 0x1F801D80u};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(w[i].address, order[i]);
        EXPECT_EQ(w[i].value, 0u);
        EXPECT_EQ(w[i].bits, 16u);
    }
}

TEST_F(Startup, ConfigurationSetterAndGetterThroughTheTable) {
    EXPECT_EQ(kernel_call(0xA0, 0x9C, 0x10, 4, 0x801FFF00u), 0xAE88u);
    EXPECT_EQ(ram32(0xAE88), 4u);
    EXPECT_EQ(ram32(0xAE8C), 0x10u);
    EXPECT_EQ(ram32(0xAE90), 0x801FFF00u);
    EXPECT_EQ(kernel_call(0xA0, 0x9D, 0x80140000u, 0x80140004u, 0x80140008u), 4u);
    EXPECT_EQ(ram32(0x80140000u), 0x10u) << "events through a0";
    EXPECT_EQ(ram32(0x80140004u), 4u) << "threads through a1";
    EXPECT_EQ(ram32(0x80140008u), 0x801FFF00u) << "stack through a2";
}

TEST_F(Startup, ChainArrayAllocationReplacesTheArrayOrFailsWithoutChange) {
    const u32 first = ram32(0x100);
    for (u32 a = 0; a < 0x20; a += 4) poke32(first + a, 0xEEEEEEEEu);
    EXPECT_EQ(direct(0xBFC06A38u), 0x100u);
    const u32 second = ram32(0x100);
    EXPECT_NE(second, first);
    EXPECT_EQ(ram32(0x104), 0x20u);
    for (u32 a = 0; a < 0x20; a += 4) EXPECT_EQ(ram32(second + a), 0u);
    // A heap with no room: v0 = 0, the pair as it was.
    kernel_call(0xC0, 0x08, 0x80140000u, 0x10);
    EXPECT_EQ(direct(0xBFC06A38u), 0u);
    EXPECT_EQ(ram32(0x100), second);
    EXPECT_EQ(ram32(0x104), 0x20u);
}

TEST_F(Startup, EventTableOfFourMarksEveryBlockFree) {
    // A heap over bytes the test fills, so that only the status words change.
    for (u32 a = 0x80140000u; a < 0x80141000u; a += 4) poke32(a, 0xEEEEEEEEu);
    kernel_call(0xC0, 0x08, 0x80140000u, 0x1000);
    EXPECT_EQ(direct(0xBFC05578u, 4), 112u);
    const u32 table = ram32(0x120);
    EXPECT_EQ(ram32(0x124), 112u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(ram32(table + 28 * i + 4), 0u) << i;
        EXPECT_EQ(ram32(table + 28 * i + 8), 0xEEEEEEEEu) << "other words as allocated";
    }
    // Count 0 with an address: size 0, result 0. Failure: result 0, pair unchanged.
    EXPECT_EQ(direct(0xBFC05578u, 0), 0u);
    EXPECT_EQ(ram32(0x124), 0u);
    const u32 addr = ram32(0x120);
    kernel_call(0xC0, 0x08, 0x80140000u, 0x10);
    EXPECT_EQ(direct(0xBFC05578u, 4), 0u);
    EXPECT_EQ(ram32(0x120), addr);
    EXPECT_EQ(ram32(0x124), 0u);
}

// The size is count x 28 in 32 bits: it asks for, stores and returns the
// wrapped value, and only the blocks inside it are marked free; a count of 0
// still takes the allocated address, with size 0 and no block marked.
TEST_F(Startup, EventTableSizesOfZeroAndWrappingCounts) {
    const struct {
        u32 count, size, marked;
    } rows[] = {{0, 0, 0}, {1, 28, 1}, {0x0924924Au, 24, 1}, {0x09249250u, 192, 7}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "count 0x" << std::hex << r.count);
        for (u32 a = 0x80140000u; a < 0x80141000u; a += 4) poke32(a, 0xEEEEEEEEu);
        kernel_call(0xC0, 0x08, 0x80140000u, 0x1000);
        poke32(0x120, 0);
        EXPECT_EQ(direct(0xBFC05578u, r.count), r.size);
        const u32 table = ram32(0x120);
        ASSERT_NE(table, 0u) << "the allocated address taken";
        EXPECT_EQ(ram32(0x124), r.size);
        // Inside the allocation only the blocks' status words are written.
        u32 marked = 0;
        for (u32 off = 0; off < r.size; off += 4) {
            const bool status = off % 28 == 4;
            EXPECT_EQ(ram32(table + off), status ? 0u : 0xEEEEEEEEu) << "offset " << off;
            marked += status;
        }
        EXPECT_EQ(marked, r.marked);
        // Past it lies the allocator's own record of the rest (a non-zero
        // size): a block marked there would have cleared it.
        if (r.size == 0) {
            EXPECT_NE(ram32(table + 4), 0u) << "no block marked";
        }
    }
}

TEST_F(Startup, ExpansionHooksReturnAtOnceOnThisImageAndCompareUpToTheTerminator) {
    for (u32 hook : {0xBFC0742Cu, 0xBFC07484u}) {
        reset();
        ctx.gpr[31] = 0;
        direct(hook);
        ASSERT_EQ(g_block_ends.continuations.size(), 2u);
        EXPECT_EQ(g_block_ends.continuations[0], hook + 0x50) << "straight to the return";
    }
    // With the guard word in place the signature is compared: expansion
    // region 1 holds no such text, so the hook returns after the first byte.
    u8* rom = memory_get_bios_rom_ptr();
    const u32 guard = 0xBFC00000u;
    u32 saved;
    std::memcpy(&saved, rom, 4);
    std::memcpy(rom, &guard, 4);
    for (u32 hook : {0xBFC0742Cu, 0xBFC07484u}) {
        g_block_ends = BlockEnds{};
        direct(hook);
        EXPECT_TRUE(visited_in_order({hook + 0x14, hook + 0x50})) << std::hex << hook;
        EXPECT_FALSE(visited_in_order({hook + 0x3C})) << "no jump to an entry word";
    }
    std::memcpy(rom, &saved, 4);
}

// The shell launch with the boot skip: three pieces, one flush, then the
// skip returns to the caller with v0 = 0.
struct LaunchLog {
    std::vector<u32> pieces;
    u32 flushes = 0, shell_a0 = 0;
    bool shell = false;
};
LaunchLog g_launch;
PsxBiosHleHook g_skip_hook = nullptr;
int launch_recorder(CPUState* ctx, u32 physical) {
    if (physical == 0x1FC085D8u) g_launch.pieces.push_back(ctx->gpr[6]);
    if (physical == 0x1FC057F0u) ++g_launch.flushes;
    if (physical == 0x30000u) {
        g_launch.shell = true;
        g_launch.shell_a0 = ctx->gpr[4];
    }
    return g_skip_hook ? g_skip_hook(ctx, physical) : 0;
}

TEST_F(Startup, ShellLaunchCopiesTheImageInThreePiecesFlushesAndReturnsThroughTheSkip) {
    psx_bios_hle_configure(0, 1);
    g_skip_hook = g_psx_bios_hle_hook;
    ASSERT_NE(g_skip_hook, nullptr);
    g_psx_bios_hle_hook = launch_recorder;
    g_launch = LaunchLog{};
    ctx.gpr[16] = 0x1616;
    ctx.gpr[29] = 0x801FFE00u;
    EXPECT_EQ(direct(0xBFC074DCu, 7), 0u);
    psx_bios_hle_configure(0, 0);
    EXPECT_EQ(g_launch.pieces, (std::vector<u32>{0x8000, 0x8000, 0x3D44}));
    EXPECT_EQ(g_launch.flushes, 1u);
    EXPECT_TRUE(g_launch.shell);
    EXPECT_EQ(g_launch.shell_a0, 7u);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x30000, builtin_image().data() + 0xA500, 0x13D44), 0);
    EXPECT_EQ(ctx.gpr[16], 0x1616u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFE00u);
}

TEST_F(Startup, SystemErrorWritesItsPostCodeAndCallsA1WithClassAndCode) {
    // A(A1h) replaced in the RAM table by a routine that logs a0 and a1 and
    // ends the run (a jump to 0).
    place_words(0x80150000u, {lui(T0, 0x8015), sw(A0, 0x100, T0), sw(A1, 0x104, T0), sw(RA, 0x108, T0), jr(ZR), NOP});
    poke32(0x200 + 4 * 0xA1, 0x80150000u);
    g_expansion2.clear();
    ctx.gpr[4] = 0x389;
    call(0xBFC06A10u);
    EXPECT_EQ(post_codes(), (std::vector<u8>{0x0F}));
    EXPECT_EQ(ram32(0x80150100u), 0x42u);
    EXPECT_EQ(ram32(0x80150104u), 0x389u);
    EXPECT_EQ(ram32(0x80150108u), 0xBFC06A38u) << "the next routine's entry";
}

TEST_F(Startup, SystemErrorEndsTheRunWithTheStageNamed) {
    EXPECT_EXIT(
        {
            direct(0xBFC06A10u, 0x38A);
            std::exit(0);
        },
        testing::ExitedWithCode(1), "BIOS system error: stage 0x38A \\(the executable could not be loaded\\)");
    EXPECT_EXIT(
        {
            kernel_call(0xA0, 0xA1, 0x40, 0x12);
            std::exit(0);
        },
        testing::ExitedWithCode(1), "BIOS system error: class 0x40, code 0x12");
    // Class 0x44 (a device that retries) comes back with 0.
    EXPECT_EQ(kernel_call(0xA0, 0xA1, 0x44, 0x12), 0u);
    EXPECT_EQ(ctx.pc, 0u);
}

}  // namespace
}  // namespace bios_test
