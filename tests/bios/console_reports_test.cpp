// The BIOS's console output reaches the user, and the standard call numbers
// this set binds. The serial console (the TTY device's DUART at 0x1F802000)
// and the debug console byte (0x1F802080) feed the guest TTY capture, which
// echoes each line on standard error: a printf of the kernel, a putchar, and
// the unserved-call report that ends in the kernel's final spin.
#include <gtest/gtest.h>

#include <string>

#include "bios/bios_machine.h"
#include "runtime/diagnostics/tty.h"

namespace bios_test {
namespace {

constexpr u32 kA0 = 0x200;

class ConsoleReports : public BiosMachine {
protected:
    void SetUp() override {
        BiosMachine::SetUp();
        ctx.gpr[4] = 1;  // the file-I/O start-up with the serial console, as the boot runs it
        call(0xBFC04080u);
        psx_guest_tty_reset();
    }
    std::string captured() {
        char buf[4096];
        const size_t n = psx_guest_tty_snapshot(buf, sizeof buf, nullptr);
        return std::string(buf, n);
    }
};

TEST_F(ConsoleReports, KernelPrintfAndPutcharLinesAppearOnStandardError) {
    poke_text(0x801A0000u, "zendrel says %d\n");
    testing::internal::CaptureStderr();
    kernel_call(0xA0, 0x3F, 0x801A0000u, 42);  // printf
    kernel_call(0xB0, 0x3D, 'o');              // putchar
    kernel_call(0xB0, 0x3D, 'k');
    kernel_call(0xB0, 0x3D, '\n');
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tty: zendrel says 42\n"), std::string::npos) << err;
    EXPECT_NE(err.find("tty: ok\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("tty: \n"), std::string::npos) << "a line end counted twice:\n" << err;
}

TEST_F(ConsoleReports, AnUnboundNumberPrintsTheReportAndStillSpins) {
    g_block_ends.stop_at = 20000;
    poke32(0x80180000u, 1);
    const u32 rec[5] = {kcall(0xB0, 0x11), 0, 0, 0, 0};
    for (u32 k = 0; k < 5; ++k) poke32(0x80180004u + 4 * k, rec[k]);
    testing::internal::CaptureStderr();
    run_program(GUEST_PROGRAM_BIOS_KCALL_DRIVER_EXE);
    const std::string err = testing::internal::GetCapturedStderr();
    // The report's first line names the vector, the number and the caller.
    const size_t at = err.find("tty: kernel call b0(11) has no routine, ra 801");
    EXPECT_NE(at, std::string::npos) << err;
    EXPECT_NE(captured().find("kernel call b0(11) has no routine"), std::string::npos);
    // More report lines follow (the saved registers).
    size_t lines = 0;
    for (size_t p = at; p != std::string::npos && p < err.size(); p = err.find("tty: ", p + 1)) ++lines;
    EXPECT_GE(lines, 3u) << err;
    // ... and the kernel still ends in its spin.
    ASSERT_FALSE(g_block_ends.continuations.empty());
    EXPECT_EQ(g_block_ends.continuations.back(), 0xBFC05E08u);
}

// Standard numbers bound to routines of the same contract: the table word is
// the partner's, and a call through the number behaves as the routine.
TEST_F(ConsoleReports, StandardNumbersShareTheirPartnersRoutines) {
    g_block_ends.stop_at = 1000000;  // an unbound number would end in the report's spin
    struct Pair {
        u32 table, number, partner_table, partner;
    } pairs[] = {
        {kA0, 0x0F, kA0, 0x0E}, {kA0, 0x1C, kA0, 0x1E}, {kA0, 0x1D, kA0, 0x1F}, {kA0, 0x56, kA0, 0x72},
    };
    for (const Pair& p : pairs) {
        EXPECT_NE(ram32(p.table + 4 * p.number), 0x2AFCu) << std::hex << p.number;
        EXPECT_EQ(ram32(p.table + 4 * p.number), ram32(p.partner_table + 4 * p.partner)) << std::hex << p.number;
    }
    const u32 tty[4] = {0xBFC07968u, 0xBFC079C8u, 0xBFC07A74u, 0xBFC07CA4u};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ram32(kA0 + 4 * (0x5B + i)), tty[i]) << i;

    EXPECT_EQ(kernel_call(0xA0, 0x0F, (u32)-12345), 12345u);  // 32-bit absolute value
    EXPECT_EQ(kernel_call(0xA0, 0x0F, 77), 77u);
    poke_text(0x801A0000u, "hello");
    EXPECT_EQ(kernel_call(0xA0, 0x1C, 0x801A0000u, 'l'), 0x801A0002u);  // first occurrence
    EXPECT_EQ(kernel_call(0xA0, 0x1D, 0x801A0000u, 'l'), 0x801A0003u);  // last occurrence
    EXPECT_EQ(kernel_call(0xA0, 0x1C, 0x801A0000u, 'z'), 0u);
    // The TTY device's transfer through A(5Dh): descriptor 1 (the console),
    // direction 2 (write), as the file layer hands it over.
    const u32 desc1 = 0x6238 + 44;
    poke_text(0x801A0010u, "through A(5Dh)\r");
    poke32(desc1 + 0x08, 0x801A0010u);
    poke32(desc1 + 0x0C, 15);
    testing::internal::CaptureStderr();
    EXPECT_EQ(kernel_call(0xA0, 0x5D, desc1, 2), 15u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tty: through A(5Dh)\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace bios_test
