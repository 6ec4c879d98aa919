// Crafted savestates that pass the framing but would harm the machine after the
// load: a load-shadow index the CPU step never produces, a cycle count beyond
// any run, and small files that ask for huge inflated sections.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "runtime/cpu/cpu_step.h"
#include "savestate_test_util.h"

using namespace savestate_test;

namespace {

void put64(Bytes& b, size_t o, u64 v) {
    put32(b, o, (u32)v);
    put32(b, o + 4, (u32)(v >> 32));
}

int load(const Bytes& b, CPUState& cpu) { return boot_state_load_buffer(b.data(), b.size(), kBios, kEntry, &cpu); }

// A section header and payload appended to a state (count bumped).
Bytes append_encoded(const Bytes& s, u32 tag, u32 encoding, const Bytes& payload) {
    Bytes b = s;
    const size_t at = b.size();
    b.resize(at + 16);
    put32(b, at, tag);
    put32(b, at + 4, encoding);
    put64(b, at + 8, payload.size());
    b.insert(b.end(), payload.begin(), payload.end());
    put32(b, 28, le32(s, 28) + 1);
    return b;
}

// A compressed payload as the writer stores it: the inflated size, then zlib.
Bytes zlib_payload(size_t inflated) {
    const Bytes zeros(inflated, 0);
    uLongf n = compressBound((uLong)inflated);
    Bytes z(n + 4);
    EXPECT_EQ(compress2(z.data() + 4, &n, zeros.data(), (uLong)inflated, 9), Z_OK);
    z.resize(n + 4);
    put32(z, 0, (u32)inflated);
    return z;
}

long peak_rss_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class CraftedState : public MachineFixture {};

TEST_F(CraftedState, ShadowIndexMustBeARegisterTheStepCanProduce) {
    scribble_machine(cpu, 5);
    const Bytes good = save_raw(cpu);
    const SectionView timing = find_section(good, 20);
    struct Case {
        u8 index;
        bool taken;
    };
    for (const Case c : {Case{0, true}, Case{31, true}, Case{32, false}, Case{63, false}, Case{255, false}}) {
        SCOPED_TRACE(c.index);
        Bytes b = good;
        b[timing.offset + 40] = c.index;         // the shadow paying the next issue cycle
        b[timing.offset + 42] = 31;              // a load of r31 still pending
        ASSERT_EQ(load(b, cpu), c.taken ? 1 : 0);
        if (!c.taken) continue;
        EXPECT_EQ(cpu.stall_cur, c.index);
        // The step ORs the pending register into the shadow index: it stays a
        // register, inside the counters.
        for (int i = 0; i < 4; ++i) {
            psx_cyc_step(&cpu, 0);
            EXPECT_LE(cpu.stall_cur, 31);
        }
    }
}

TEST_F(CraftedState, CycleCountNeedsHeadroomAndVBlankStillComes) {
    scribble_machine(cpu, 6);
    const Bytes good = save_raw(cpu);
    const SectionView cycles = find_section(good, 6);
    struct Case {
        u64 count;
        bool taken;
    };
    for (const Case c : {Case{(1ull << 48) - 1, true}, Case{1ull << 48, false}, Case{1ull << 62, false},
                         Case{~0ull - 1000, false}, Case{~0ull, false}}) {
        SCOPED_TRACE(c.count);
        Bytes b = good;
        put64(b, cycles.offset, c.count);
        ASSERT_EQ(load(b, cpu), c.taken ? 1 : 0);
        if (!c.taken) continue;
        psx_cycles_resync_after_restore(&cpu);
        // A frame and a bit of guest time, charged as the CPU charges it.
        const u64 vblanks = g_vblank_count;
        for (int i = 0; i < 700000 / 50; ++i) psx_advance_cycles(50);
        EXPECT_GT(g_vblank_count, vblanks) << "no VBlank after the load";
        EXPECT_GT(psx_cycle_count, c.count);
    }
}

TEST_F(CraftedState, UnknownTagsAreSkippedWithoutInflating) {
    scribble_machine(cpu, 7);
    const Bytes good = save_compressed(cpu);
    // A compressed section of an unknown tag whose stream is damaged: it is
    // never inflated, so the state is taken.
    Bytes junk = zlib_payload(4096);
    junk[junk.size() / 2] ^= 0xFF;
    junk[6] ^= 0x55;
    EXPECT_EQ(load(append_encoded(good, 77, 1, junk), cpu), 1);
    // A known tag is still inflated and checked.
    EXPECT_EQ(load(append_encoded(good, 3, 1, junk), cpu), 0);
    // A known tag whose stored size is larger than the section can hold is
    // refused before anything is allocated or inflated.
    EXPECT_EQ(load(append_encoded(good, 3, 1, zlib_payload(2048)), cpu), 0);
}

// A file of about a megabyte may not make the loader hold gigabytes: unknown
// sections claiming 64 MiB each and one known section repeated many times.
TEST_F(CraftedState, SmallFileCannotAskForHugeMemory) {
    scribble_machine(cpu, 8);
    const Bytes good = save_compressed(cpu);
    const Bytes huge = zlib_payload(0x4000000);  // 64 MiB of zeros, ~64 KB stored
    const Bytes ram = zlib_payload(memory_get_ram_bytes());
    Bytes b = good;
    for (u32 t = 0; t < 12; ++t) b = append_encoded(b, 100 + t, 1, huge);
    for (int i = 0; i < 60; ++i) b = append_encoded(b, 2, 1, ram);
    ASSERT_LT(b.size(), 2u << 20);
    EXPECT_EXIT(
        {
            const long before = peak_rss_kib();
            const int taken = load(b, cpu);
            const long grown_mib = (peak_rss_kib() - before) / 1024;
            std::fprintf(stderr, "taken=%d grown=%ld MiB\n", taken, grown_mib);
            std::_Exit(taken == 1 && grown_mib < 96 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
