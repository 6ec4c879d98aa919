// The CD-ROM device's routines left at their block ends and re-entered at
// the continuation: a run of the driver through initialisation, open, reads,
// a listing, a change of directory, rename and the device calls, and a read
// with failed attempts, is repeated once for each distinct block end of these
// routines, and its results and guest state must equal the whole run's.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "bios/cdrom/cdrom_machine.h"
#include "openbios_dispatch.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

bool in_device_code(u32 a) {
    return (a >= 0xBFC02DECu && a < 0xBFC03C40u) || (a >= 0xBFC23000u && a < 0xBFC230E0u) ||
           (a >= 0xBFC03F00u && a < 0xBFC04080u) || (a >= 0xBFC04FA4u && a < 0xBFC0518Cu);
}

class Resume : public CdromMachine {
protected:
    struct Outcome {
        std::vector<Out> out;
        std::vector<u8> kernel, buffers, ctl;
    };
    // Left at the first block end that continues at leave_at (0: whole), or
    // with VBlank raised there (raise: the kernel's VBlank handler, which
    // acknowledges it and makes an event ready, is in place).
    Outcome run_once(u32 leave_at, bool raise = false) {
        reset();
        if (!raise) g_block_ends.leave_at_continuation = leave_at;
        start();
        after_start_ = g_block_ends.continuations.size();
        if (raise) {
            i_mask = 1;
            kernel_call(0xB0, 0x0C, kernel_call(0xB0, 0x08, 0xF2000003u, 2, 0x2000, 0));
            ctx.cop0[PSX_COP0_SR] |= 0x401;
            g_block_ends.raise_at_continuation = leave_at;
        }
        set_ctl(0x24, 3);  // the first reads of the run fail three times
        Outcome o;
        o.out = run({B(0x32, text(0, "cdrom:\\system.cnf"), 1), B(0x34, 0, kBuffer, 2048),
                     B(0x42, text(1, "cdrom:\\MANY\\F0*"), kEntry), B(0x43, kEntry + 0x40),
                     at(0xBFC03A30u, 0, text(2, "\\LONG")), B(0x32, text(3, "cdrom:N0000037.TXT"), 1),
                     B(0x34, 1, kBuffer + 0x1000, 2048), B(0x44, text(4, "cdrom:\\A"), text(5, "cdrom1:\\B")),
                     B(0x41, text(6, "cdrom:")), B(0x45, text(7, "cdrom:\\A")), B(0x36, 0), B(0x36, 1),
                     B(0x43, kEntry + 0x80)});
        o.kernel.assign(g_psx_ram + 0x4B00, g_psx_ram + 0x6500);
        o.buffers.assign(g_psx_ram + (kBuffer & 0x1FFFFF), g_psx_ram + (kBuffer & 0x1FFFFF) + 0x2000);
        o.buffers.insert(o.buffers.end(), g_psx_ram + (kEntry & 0x1FFFFF), g_psx_ram + (kEntry & 0x1FFFFF) + 0x100);
        o.ctl.assign(g_psx_ram + (kCtl & 0x1FFFFF), g_psx_ram + (kCtl & 0x1FFFFF) + 0x600);
        return o;
    }
    size_t after_start_ = 0;  // block ends of the initialisation
};

TEST_F(Resume, EveryBlockEndOfTheDeviceIsAResumePointWithTheSameResult) {
    const Outcome whole = run_once(0);
    const std::vector<u32> ends = g_block_ends.continuations;
    std::set<u32> addresses;  // every continuation inside the device's code
    for (u32 a : ends)
        if (in_device_code(a)) addresses.insert(a);
    ASSERT_GT(addresses.size(), 150u);
    for (u32 address : addresses) {
        SCOPED_TRACE(testing::Message() << std::hex << "left at the first block end continuing at 0x" << address);
        const Outcome part = run_once(address);
        ASSERT_EQ(g_block_ends.left_at, address);
        for (size_t i = 0; i < whole.out.size(); ++i) {
            EXPECT_EQ(part.out[i].v0, whole.out[i].v0) << i;
            EXPECT_EQ(part.out[i].errno_word, whole.out[i].errno_word) << i;
            EXPECT_EQ(part.out[i].reports, whole.out[i].reports) << i;
        }
        EXPECT_TRUE(part.kernel == whole.kernel) << "kernel state";
        EXPECT_TRUE(part.buffers == whole.buffers) << "buffers";
        EXPECT_TRUE(part.ctl == whole.ctl) << "drive doubles";
    }
}

// An interrupt raised at each of those block ends is taken there through the
// kernel's exception path, and the device goes on as if nothing had happened
// (the initialisation, which runs before, is covered by the test above).
TEST_F(Resume, AnInterruptAtEveryBlockEndOfTheDeviceChangesNothing) {
    const Outcome whole = run_once(0, true);
    const u32 event = kEvents + 28 * 5;  // the VBlank event, after the five CD events
    ASSERT_EQ(ram32(event), 0xF2000003u);
    std::set<u32> addresses;
    for (size_t i = after_start_; i < g_block_ends.continuations.size(); ++i)
        if (in_device_code(g_block_ends.continuations[i])) addresses.insert(g_block_ends.continuations[i]);
    ASSERT_GT(addresses.size(), 100u);
    for (u32 address : addresses) {
        SCOPED_TRACE(testing::Message() << std::hex << "interrupt at the first block end continuing at 0x" << address);
        const Outcome part = run_once(address, true);
        ASSERT_EQ(g_block_ends.raise_at_continuation, 0u) << "raised there";
        EXPECT_EQ(ram32(event + 4), 0x4000u) << "the kernel's handler ran";
        for (size_t i = 0; i < whole.out.size(); ++i) {
            EXPECT_EQ(part.out[i].v0, whole.out[i].v0) << i;
            EXPECT_EQ(part.out[i].errno_word, whole.out[i].errno_word) << i;
        }
        EXPECT_TRUE(part.buffers == whole.buffers) << "buffers";
        EXPECT_TRUE(part.ctl == whole.ctl) << "drive doubles";
    }
}

// The sector reader's rows in the generated table: its entry and a resume
// point at every block start other than the entry (each call's return, each
// branch target, each instruction after a branch and its delay slot), the
// read's set-up at 0xBFC03B78 among them.
TEST(SectorReaderRows, EveryBlockStartOfTheReaderHasItsRow) {
    const std::vector<u32> want = {
        0x1FC03A78u, 0x1FC03B10u, 0x1FC03B18u, 0x1FC03B24u, 0x1FC03B2Cu, 0x1FC03B38u, 0x1FC03B40u, 0x1FC03B4Cu,
        0x1FC03B54u, 0x1FC03B60u, 0x1FC03B68u, 0x1FC03B70u, 0x1FC03B78u, 0x1FC03B8Cu, 0x1FC03B94u, 0x1FC03B9Cu,
        0x1FC03BA8u, 0x1FC03BB0u, 0x1FC03BBCu, 0x1FC03BC4u, 0x1FC03BD0u, 0x1FC03BD8u, 0x1FC03BE8u, 0x1FC03BF4u,
        0x1FC03BFCu, 0x1FC03C08u, 0x1FC03C10u, 0x1FC03C14u, 0x1FC03C20u, 0x1FC03C24u};
    std::vector<u32> have;
    for (u32 i = 0; i < dispatch_table_count; ++i)
        if (dispatch_table[i].key >= 0x1FC03A78u && dispatch_table[i].key < 0x1FC03C40u)
            have.push_back(dispatch_table[i].key);
    std::sort(have.begin(), have.end());
    EXPECT_EQ(have, want);
    const PsxBiosDispatchRecord* row = psx_bios_dispatch_find(0x1FC03B78u);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->fn, &OpenBIOS_func_1FC03A78_cont_BFC03B78);
}

}  // namespace
}  // namespace bios_test
