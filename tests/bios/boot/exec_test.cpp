// Loading and running PS-X EXE files from the test file service: the loader
// and exec through A(42h) and A(43h), the header-only load, load-and-execute's
// path forms, the RAM-size setter, setjmp/longjmp and the file layer's error
// exit, and headers whose addresses and sizes are hostile.
#include <gtest/gtest.h>

#include "boot_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

using namespace mips;

constexpr u32 kPath = 0x80160000u, kRecord = 0x80161000u;

class Exec : public BootMachine {
protected:
    void SetUp() override {
        BootMachine::SetUp();
        place_file_service();
        poke_text(kPath, "cdrom:\\GAME.EXE;1");
    }
    u32 load(u32 record = kRecord) { return kernel_call(0xA0, 0x42, kPath, record); }
    // Exec from a caller with known registers; returns v0.
    u32 exec(u32 record = kRecord) {
        ctx.gpr[16] = 0x5050;      // s0
        ctx.gpr[28] = 0x80112233u;  // gp
        ctx.gpr[29] = 0x801FF000u;  // sp
        ctx.gpr[30] = 0x801FF800u;  // fp
        return kernel_call(0xA0, 0x43, record, 1, 0);
    }
};

TEST_F(Exec, LoadsTheBodyAndRunsTheProgramWithItsRegisters) {
    ExeFields f;
    f.bss = 0x80140000u;
    struct Case {
        u32 bss_size, cleared_words, stack, stack_size, sp;
    };
    for (const Case& c : {Case{0, 0, 0, 0, 0x801FF000u}, Case{4, 1, 0, 0, 0x801FF000u},
                          Case{5, 2, 0x801FFF00u, 0, 0x801FFF00u}, Case{8, 2, 0x801F0000u, 0x100, 0x801F0100u}}) {
        SCOPED_TRACE(testing::Message() << "bss " << c.bss_size << std::hex << " stack 0x" << c.stack);
        reset();
        place_file_service();
        poke_text(kPath, "cdrom:\\GAME.EXE;1");
        f.bss_size = c.bss_size;
        f.stack = c.stack;
        f.stack_size = c.stack_size;
        put_file(exe(f, recorder()));
        for (u32 i = 0; i < 4; ++i) poke32(0x80140000u + 4 * i, 0xFFFFFFFFu);
        ASSERT_EQ(load(), 1u);
        EXPECT_EQ(closes(), 1u);
        EXPECT_EQ(opened_path(0), "cdrom:\\GAME.EXE;1");
        EXPECT_EQ(ram32(kRecord), f.entry);
        EXPECT_EQ(ram32(kRecord + 0x0C), 4u * (u32)recorder().size());
        EXPECT_EQ(ram32(0x80100000u), recorder()[0]) << "the body at the text address";

        EXPECT_EQ(exec(), 1u) << "exec gives 1, not the program's 7";
        ASSERT_EQ(ram32(kLog + 0x100), 1u);
        const Run r = run_log(0);
        EXPECT_EQ(r.a0, 1u);
        EXPECT_EQ(r.a1, 0u);
        EXPECT_EQ(r.sp, c.sp);
        EXPECT_EQ(r.fp, c.stack ? c.sp : 0x801FF800u);
        EXPECT_EQ(r.gp, f.gp);
        EXPECT_EQ(r.ra, 0xBFC06694u);
        EXPECT_EQ(r.s0, kRecord);
        EXPECT_EQ(r.t2, f.entry);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(ram32(0x80140000u + 4 * i), i < c.cleared_words ? 0u : 0xFFFFFFFFu) << "BSS word " << i;
        // The caller's registers are back.
        EXPECT_EQ(ctx.gpr[16], 0x5050u);
        EXPECT_EQ(ctx.gpr[28], 0x80112233u);
        EXPECT_EQ(ctx.gpr[29], 0x801FF000u);
        EXPECT_EQ(ctx.gpr[30], 0x801FF800u);
        EXPECT_EQ(ctx.gpr[31], 0u);
        EXPECT_EQ(ram32(kRecord + 0x28), 0x801FF000u) << "savedSp";
    }
}

TEST_F(Exec, ShortOrFailedFilesLoadNothing) {
    for (u32 i = 0; i < 15; ++i) poke32(kRecord + 4 * i, 0xC0DE0000u + i);
    // 2,047 bytes: no header.
    std::vector<u8> file = exe(ExeFields{}, recorder());
    file.resize(2047);
    put_file(file);
    EXPECT_EQ(load(), 0u);
    EXPECT_EQ(closes(), 1u);
    for (u32 i = 0; i < 15; ++i) EXPECT_EQ(ram32(kRecord + 4 * i), 0xC0DE0000u + i) << "record untouched";
    // A body shorter than the header says.
    ExeFields f;
    f.text_size = 0x400;
    put_file(exe(f, recorder()));
    EXPECT_EQ(load(), 0u) << "a truncated body is a failed load";
    EXPECT_EQ(closes(), 2u);
    // A body read that the device refuses.
    put_file(exe(ExeFields{}, recorder()));
    poke32(kFs + 0x14, 0xFFFFFFFFu);
    EXPECT_EQ(load(), 0u);
    EXPECT_EQ(closes(), 3u);
    poke32(kFs + 0x14, 0);
    // A file that does not open: 0, nothing closed.
    poke32(kFs, 0xFFFFFFFFu);
    EXPECT_EQ(load(), 0u);
    EXPECT_EQ(closes(), 3u);
    // The header-only load reads the header and closes.
    poke32(kFs, 3);
    ExeFields g;
    g.entry = 0x80105000u;
    put_file(exe(g, recorder()));
    poke32(0x80100000u, 0x1111);
    EXPECT_EQ(kernel_call(0xA0, 0x41, kPath, kRecord), 1u);
    EXPECT_EQ(ram32(kRecord), 0x80105000u);
    EXPECT_EQ(ram32(0x80100000u), 0x1111u) << "no body";
    EXPECT_EQ(closes(), 4u);
}

TEST_F(Exec, HostileHeadersStayInsideGuestMemory) {
    // A text address at the top of the address space with a huge size: the
    // body goes through the memory map and the load fails as short.
    ExeFields f;
    f.text = 0xFFFFF000u;
    f.text_size = 0x7FFFF000u;
    put_file(exe(f, recorder()));
    EXPECT_EQ(load(), 0u);
    // BSS at the top of RAM, running over its end.
    ExeFields g;
    g.bss = 0x801FFFF0u;
    g.bss_size = 0x40;
    put_file(exe(g, recorder()));
    poke32(0x801FFFECu, 0x12345678u);
    ASSERT_EQ(load(), 1u);
    EXPECT_EQ(exec(), 1u);
    EXPECT_EQ(ram32(0x801FFFECu), 0x12345678u);
    EXPECT_EQ(ram32(0x801FFFFCu), 0u);
}

TEST_F(Exec, LoadAndExecuteNormalisesThePathAndRunsTwice) {
    struct Case {
        const char* path;
        const char* opened;  // nullptr: too long, never opened
    };
    const Case cases[] = {
        {"cdrom:\\abc.exe", "cdrom:\\ABC.EXE;1"},
        {"cdrom:\\ABC.EXE;2", "cdrom:\\ABC.EXE;2"},
        {"CdRom:x", "CdRom:X;1"},
        {"abc", "abc;1"},
        {"cdrom:\\abcdefghijklmnopqrstuvwxyz", "cdrom:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ;1"},  // 33 characters
        {"cdrom:\\abcdefghijklmnopqrstuvwxyz0", nullptr},                                // 34
        {"cdrom:\\abcdefghijklmnopqrstuvwxyz0123456789;1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        reset();
        place_file_service();
        poke32(kFs, 0xFFFFFFFFu);  // nothing opens: both loads fail
        poke_text(kPath, c.path);
        for (u32 a = 0x801FFE00u; a < 0x801FFF00u; a += 4) poke32(a, 0xABABABABu);
        bounded(0xBFC0648Cu, 40000, kPath, 0x801F0000u, 0);
        if (c.opened) {
            ASSERT_EQ(opens(), 2u);
            EXPECT_EQ(opened_path(0), c.opened);
        } else {
            ASSERT_EQ(opens(), 1u) << "the long path is not opened";
        }
        EXPECT_EQ(opened_pointer(opens() - 1), 0u) << "the second load's path pointer";
        EXPECT_EQ(g_block_ends.continuations.back(), 0xBFC065D4u) << "spinning at the end";
        // The 36-byte buffer (sp+0x10 of a 0x48-byte frame) is all that was written.
        EXPECT_EQ(ram32(0x801FFF00u - 0x48 + 0x34), 0xABABABABu);
    }
    // Both loads succeed: the program runs on the given stack, then again on
    // the record's own stack fields as they were before the first load.
    reset();
    place_file_service();
    ExeFields f;
    f.stack = 0x801E0000u;
    f.stack_size = 0x800;
    put_file(exe(f, recorder()));
    poke_text(kPath, "cdrom:\\game.exe");
    bounded(0xBFC0648Cu, 40000, kPath, 0x801F0000u, 0x40);
    ASSERT_EQ(ram32(kLog + 0x100), 2u);
    EXPECT_EQ(run_log(0).sp, 0x801F0040u);
    EXPECT_EQ(run_log(1).sp, 0x801FFF00u - 0x48) << "stack 0: the routine's own";
    EXPECT_EQ(ram32(0x8554), 0u) << "the record's stack address before the first load";
    EXPECT_EQ(ram32(0x8550), 0u);
    EXPECT_EQ(run_log(1).s0, 0x8558u);
    EXPECT_EQ(g_block_ends.continuations.back(), 0xBFC065D4u);
}

TEST_F(Exec, RamSizeSetter) {
    struct Case {
        u32 mib, reg;
        bool taken;
    };
    for (const Case& c : {Case{2, 0x888, true}, Case{4, 0xC88, true}, Case{8, 0xB88, true}, Case{16, 0xF88, true},
                          Case{3, 0xB88, false}, Case{9, 0xB88, false}, Case{32, 0xB88, false}}) {
        SCOPED_TRACE(c.mib);
        reset();
        ctx.write32(0x1F801060u, 0xB88);
        poke32(0x60, 2);
        g_mmio_writes.clear();
        kernel_call(0xA0, 0x9F, c.mib);
        EXPECT_EQ(ctx.read32(0x1F801060u), c.reg);
        EXPECT_EQ(ram32(0x60), c.taken ? c.mib : 2u);
        EXPECT_EQ(g_mmio_writes.size(), c.taken ? 1u : 0u);
    }
}

// A caller that calls setjmp on the buffer named at kLog+0x44, logs every
// return, and after the first calls the routine named at kLog+0x48 with a0 =
// the word at kLog+0x4C and a1 = the word at kLog+0x40.
class JumpBuffer : public BootMachine {
protected:
    static constexpr u32 kCaller = 0x80100000u;
    void SetUp() override {
        BootMachine::SetUp();
        place_words(kCaller, {addu(S1, RA, ZR), lui(T0, 0x8018), lw(A0, 0x44, T0), lui(T1, 0xBFC0),
                              ori(T1, T1, 0x66B0), jalr(T1), NOP, lui(T0, 0x8018), lw(T1, 0, T0), NOP,
                              sll(T3, T1, 2), addu(T3, T3, T0), sw(V0, 4, T3), addiu(T1, T1, 1), sw(T1, 0, T0),
                              addiu(T4, ZR, 1), bne(T1, T4, 6), lw(A0, 0x4C, T0), lw(A1, 0x40, T0),
                              lw(T1, 0x48, T0), NOP, jalr(T1), NOP, addu(RA, S1, ZR), jr(RA), NOP});
        poke32(kLog, 0);
    }
    std::vector<u32> returns() {
        std::vector<u32> out;
        for (u32 i = 0; i < ram32(kLog) && i < 8; ++i) out.push_back(ram32(kLog + 4 + 4 * i));
        return out;
    }
};

TEST_F(JumpBuffer, LongjmpReturnsFromSetjmpAgainWithItsValue) {
    for (u32 value : {0u, 5u}) {
        reset();
        SetUp();
        poke32(kLog + 0x44, 0x80160000u);
        poke32(kLog + 0x48, 0xBFC066ECu);
        poke32(kLog + 0x4C, 0x80160000u);
        poke32(kLog + 0x40, value);
        ctx.gpr[17] = 0x1717;
        ctx.gpr[29] = 0x801FF000u;
        call(kCaller);
        EXPECT_EQ(returns(), (std::vector<u32>{0, value}));
        EXPECT_EQ(ctx.pc, 0u);
        EXPECT_EQ(ctx.gpr[29], 0x801FF000u);
        EXPECT_EQ(ram32(0x80160004u), 0x801FF000u) << "sp in the buffer";
    }
}

TEST_F(JumpBuffer, FileLayerErrorExitResumesTheBootErrorContext) {
    poke32(kLog + 0x44, 0xAE58);
    poke32(kLog + 0x48, 0xBFC04330u);
    poke32(kLog + 0x4C, 0x1234);
    ctx.gpr[29] = 0x801FF000u;
    call(kCaller);
    EXPECT_EQ(returns(), (std::vector<u32>{0, 0x1234}));
    EXPECT_EQ(ctx.pc, 0u);
}

}  // namespace
}  // namespace bios_test
