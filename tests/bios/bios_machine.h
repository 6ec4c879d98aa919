// The machine the BIOS tests run on: the real memory map with the built-in
// ROM image (bios/openbios.bin as the build places it), the kernel installed
// in low RAM as the boot installs it (vector stubs, kernel image, A0 table,
// cleared kernel data), the built-in backend's dispatcher and the run loop.
// Guest programs and direct calls of routines run on it; the expansion-2
// window is recorded; block ends can be made to leave the running routine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace bios_test {

// Bytes stored to the expansion-2 window (0x1F802000-0x1F802FFF) since the
// last reset, with their addresses.
struct ConsoleByte {
    u32 address;
    u8 value;
};
extern std::vector<ConsoleByte> g_expansion2;
std::string console_text();  // the bytes stored at 0x1F802080, in order

// Stores to the memory-control registers (0x1F801000-0x1F801063), the SPU's
// main and reverb volumes (0x1F801D80-0x1F801D87) and GP1, in order.
struct MmioWrite {
    u32 address, value, bits;
};
extern std::vector<MmioWrite> g_mmio_writes;

// Block-end control (the translated code's interrupt poll): counts block ends
// and, when leave_at is reached, leaves the running routine there through the
// run loop, which re-enters it at the continuation address.
struct BlockEnds {
    u32 count = 0;     // block ends polled since the last reset
    u32 leave_at = 0;  // 0: never leave
    u32 raise_at = 0;  // 0: never; else the VBlank line is raised before that block end's poll
    u32 stop_at = 0;   // 0: never; else the run ends at that block end (a bounded run)
    u32 left_at = 0;   // continuation address where the routine was left
    u32 leave_at_continuation = 0;  // 0: never; else leave at the first block end continuing there
    u32 leave_at_occurrence = 0;    // with it: leave at this later passing (0 the first, 1 the second, ...)
    u32 continuation_passes = 0;    // passings of leave_at_continuation so far
    u32 raise_at_continuation = 0;  // 0: never; else raise VBlank at the first block end continuing there
    std::vector<u32> continuations;  // every polled continuation address, in order
    std::vector<u32> sr;             // the status register at each of them
};
extern BlockEnds g_block_ends;
// The block-end poll with the control above: records the continuation,
// raises, stops or leaves as asked, then runs the core's interrupt check.
void block_end_poll(CPUState* ctx, u32 resume);

// The image file the build placed for the program, read whole.
const std::vector<u8>& builtin_image();

// Guest registers and memory that a routine's result consists of.
struct Snapshot {
    u32 gpr[32];
    u32 hi, lo, sr;
    std::vector<u8> ram;  // the compared window
};

// Runs each scenario whole, then left at each of its block ends and resumed
// (run(s, k, ends) leaves at block end k, 0 for never, and fills ends with the
// continuations of a whole run); every resumed run must end with the whole
// run's registers, hi, lo and compared memory.
template <class List, class Run>
void expect_every_block_end_resumes(const List& list, Run run) {
    for (const auto& s : list) {
        SCOPED_TRACE(s.name);
        std::vector<u32> ends;
        const Snapshot whole = run(s, 0, &ends);
        ASSERT_GT(ends.size(), 1u);
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Snapshot part = run(s, k, nullptr);
            ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
            for (u32 r = 1; r < 32; ++r) EXPECT_EQ(whole.gpr[r], part.gpr[r]) << "register " << r;
            EXPECT_EQ(whole.hi, part.hi);
            EXPECT_EQ(whole.lo, part.lo);
            EXPECT_TRUE(whole.ram == part.ram);
        }
    }
}

class BiosMachine : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    // Fresh machine: RAM cleared, image in the ROM, kernel installed.
    void reset();
    void install_kernel();
    // Where the fixture lays out the process and thread blocks, and the
    // sizes; the chain array and the event table are allocated as the boot
    // allocates them, and their addresses are read back after installation.
    static constexpr u32 kThreadCount = 4, kEventCount = 16;
    u32 kChainArray = 0, kEvents = 0, kProcess = 0, kThreads = 0;
    // A kernel call through the vector at 0xA0, 0xB0 or 0xC0 from the host, as
    // a caller would make it; returns v0.
    u32 kernel_call(u32 vector, u32 number, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0);

    // Copies the PS-X EXE's text into RAM; returns its entry address (0 when
    // the file is not one that fits).
    u32 load_program(const std::string& exe_path);
    // Runs the PS-X EXE until its main returns; returns main's v0.
    u32 run_program(const std::string& exe_path);
    // Runs the routine at target with the registers set as given (ra = 0, so
    // its return ends the run; sp = 0x801FFF00 unless set).
    void call(u32 target);

    // The kernel-call driver program (tests/guest/bios/kcall_driver.c).
    struct Case {
        u32 fn, a0, a1, a2, a3;
    };
    struct Result {
        u32 v0, t0, t1, t2, t3, ra;
    };
    static u32 kcall(u32 vector, u32 number) { return 0xFE000000u | vector << 8 | number; }
    std::vector<Result> run_driver(const std::vector<Case>& cases, const std::vector<u32>& extra = {});

    Snapshot snapshot(u32 lo, u32 hi) const;  // registers and RAM [lo, hi)

    u32 ram32(u32 a) const;
    u8 ram8(u32 a) const;
    void poke32(u32 a, u32 v);
    void poke_bytes(u32 a, const std::vector<u8>& bytes);
    void poke_text(u32 a, const std::string& s);  // with its terminating 0

    CPUState ctx{};
};

}  // namespace bios_test
