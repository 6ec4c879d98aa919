// The direct paths of guest loads and stores against the general ones: the
// timed loads that translated code takes out of line (plain charges inside a
// translated function) against the general timing followed by the hooked
// read, and the accessors' direct RAM, mirror and scratchpad paths against
// the memory as the raw layer and the peeks see it.
#include <cstring>
#include <vector>

#include "memory_test_env.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/gte/pgxp.h"
#include "runtime/memory/memory.h"
#include "runtime/services/memory_services.h"

namespace memory_test {
namespace {

class DirectPathTest : public MemoryTest {
protected:
    // Memory with a pattern in RAM, the scratchpad and the ROM, and the time
    // state of a translated function with `batch` cycles charged and the
    // devices' deadline `to_deadline` cycles ahead of the committed count.
    void prepare(u32 batch, u64 to_deadline) {
        reset();
        for (u32 i = 0; i < 0x4000; ++i) g_psx_ram[0x1000 + i] = (u8)(i * 13 + 7);
        for (u32 i = 0; i < PSX_SCRATCHPAD_SIZE; ++i) memory_get_scratchpad_ptr()[i] = (u8)(i * 29 + 3);
        for (u32 i = 0; i < 0x100; ++i) memory_get_bios_rom_ptr()[0x100 + i] = (u8)(i * 5 + 1);
        mem_ctrl[0] = 0x1F000000u;
        ram_size_reg = 0x00000B88u;
        psx_cycle_count = 5000;
        psx_next_service_cycle = 5000 + to_deadline;
        g_psx_cyc_batch = batch;
        g_psx_cyc_bb_defer = 1;
    }
};

struct Scoreboard {
    u8 stall[33], stall_cur, load_prev, load_pending;
    u32 load_latency;
    bool operator==(const Scoreboard& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

Scoreboard scoreboard(const CPUState& c) {
    Scoreboard s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.stall, c.stall, sizeof s.stall);
    s.stall_cur = c.stall_cur;
    s.load_prev = c.load_prev;
    s.load_pending = c.load_pending;
    s.load_latency = c.load_latency;
    return s;
}

// What a load leaves behind: the value, the time, the devices' services and
// the scoreboard.
struct Outcome {
    u32 value;
    u64 cycles, deadline, services;
    u32 batch, batch_limit;
    Scoreboard board;
    bool operator==(const Outcome& o) const {
        return value == o.value && cycles == o.cycles && deadline == o.deadline && services == o.services &&
               batch == o.batch && batch_limit == o.batch_limit && board == o.board;
    }
};

Outcome outcome(const CPUState& c, u32 value, u64 services_before) {
    return {value, psx_cycle_count, psx_next_service_cycle, g_psx_device_services - services_before, g_psx_cyc_batch,
            g_psx_cyc_batch_limit, scoreboard(c)};
}

// The scoreboard a load starts from.
struct Start {
    const char* what;
    u8 pending, latency, cur, cur_count;
};

TEST_F(DirectPathTest, OutOfLineTimedLoadsChargeAsTheGeneralTiming) {
    ASSERT_EQ(psx_load_delay_enabled(), 1);
    const u32 addrs[] = {
        0x80001234u, 0x00001236u, 0xA0001238u,  // RAM in three segments
        0x00201234u, 0x80601236u, 0x20001238u,  // its 2 MB mirrors and KUSEG above 512 MB
        0x1F800010u, 0x9F800012u, 0xBF8003FCu,  // the scratchpad in three segments
        0xDF800010u,                            // KSEG2: not the scratchpad
        0x1F801000u, 0x1F801060u, 0x1F801074u,  // memory control, RAM size, I_MASK
        0x1F801C00u, 0x1F801818u, 0x1F801020u,  // SPU, the gap after the GPU, the last wait word
        0xBFC00100u, 0x1F000000u, 0x00900000u,  // ROM, expansion region 1, the empty arena
    };
    const Start starts[] = {
        {"nothing pending", 32, 0, 0, 0},
        {"a load pending into the target", 2, 5, 0, 0},
        {"another load pending, a shadow running", 9, 5, 4, 3},
    };
    const u32 rt = 2, base = 8;
    constexpr u64 kFar = u64{1} << 40;
    int compared = 0;
    for (u32 size : {1u, 2u, 4u})
        for (u32 addr : addrs)
            for (const Start& st : starts) {
                const u32 a = size == 1 ? addr : addr & ~(size - 1);
                // general = 1: the general timing, then the hooked read.
                auto run = [&](bool general, u64 to_deadline) {
                    prepare(3, to_deadline);
                    ctx.load_pending = st.pending;
                    ctx.load_latency = st.latency;
                    ctx.stall_cur = st.cur;
                    ctx.stall[st.cur] = st.cur_count;
                    ctx.stall[base] = 2;
                    const u64 services = g_psx_device_services;
                    u32 v;
                    if (general) {
                        psx_cyc_load_timing(&ctx, a, size, rt, 1u << base);
                        v = size == 4 ? psx_read_word(a) : size == 2 ? psx_read_half(a) & 0xFFFFu : psx_read_byte(a) & 0xFFu;
                    } else {
                        v = size == 4   ? psx_cyc_load_word_slow(&ctx, a, rt, 1u << base)
                            : size == 2 ? psx_cyc_load_half_slow(&ctx, a, rt, 1u << base)
                                        : psx_cyc_load_byte(&ctx, a, rt, 1u << base);
                    }
                    return outcome(ctx, v, services);
                };
                // The deadline far away, exactly where the load's commit ends,
                // one cycle beyond it, and already due.
                const u64 reach = run(true, kFar).cycles - 5000;
                for (u64 to_deadline : {kFar, reach, reach + 1, u64{0}}) {
                    const Outcome direct = run(false, to_deadline), general = run(true, to_deadline);
                    EXPECT_TRUE(direct == general)
                        << std::hex << "address " << a << " size " << size << " (" << st.what << "), deadline "
                        << std::dec << to_deadline << " ahead: cycles " << direct.cycles << " vs " << general.cycles
                        << ", value " << direct.value << " vs " << general.value << ", services " << direct.services
                        << " vs " << general.services;
                    ++compared;
                }
            }
    EXPECT_EQ(compared, 3 * 19 * 3 * 4);
}

TEST_F(DirectPathTest, AccessorsReachRamMirrorsAndTheScratchpadDirectly) {
    // Each store through the accessor of its width, read back through every
    // alias of its location and seen in the storage itself.
    struct Case {
        u32 size, addr, value;
        std::vector<u32> aliases;
        u8* storage;
    };
    const std::vector<Case> cases = {
        {4, 0x80001230u, 0xCAFEF00Du, {0x00001230u, 0xA0201230u, 0x20601230u, 0x60001230u}, g_psx_ram + 0x1230},
        {2, 0xA0201232u, 0xBEEFu, {0x80001232u, 0x00601232u}, g_psx_ram + 0x1232},
        {1, 0x00601235u, 0x5Au, {0x80001235u, 0xA0001235u}, g_psx_ram + 0x1235},
        {4, 0x1F800100u, 0x01234567u, {0x9F800100u, 0xBF800100u, 0x3F800100u}, memory_get_scratchpad_ptr() + 0x100},
        {2, 0xBF8003FEu, 0x89ABu, {0x1F8003FEu, 0x9F8003FEu}, memory_get_scratchpad_ptr() + 0x3FE},
        {1, 0x9F800001u, 0xC3u, {0x1F800001u, 0xBF800001u}, memory_get_scratchpad_ptr() + 0x1},
    };
    for (const Case& c : cases) {
        reset();
        if (c.size == 4) psx_write_word(c.addr, c.value);
        if (c.size == 2) psx_write_half(c.addr, c.value);
        if (c.size == 1) psx_write_byte(c.addr, c.value);
        u32 stored = 0;
        std::memcpy(&stored, c.storage, c.size);
        EXPECT_EQ(stored, c.value) << std::hex << c.addr;
        for (u32 a : c.aliases) {
            const u32 got = c.size == 4 ? psx_read_word(a) : c.size == 2 ? psx_read_half(a) : psx_read_byte(a);
            const u32 raw = c.size == 4 ? psx_read_word_raw(a) : c.size == 2 ? psx_read_half_raw(a) : got;
            EXPECT_EQ(got, c.value) << std::hex << c.addr << " read at " << a;
            EXPECT_EQ(raw, c.value) << std::hex << c.addr << " raw read at " << a;
        }
        // KSEG2 holds no alias: reads 0 and counts.
        const u64 ignored = g_kseg2_ignored_reads;
        EXPECT_EQ(psx_read_word((c.addr & 0x1FFFFFFCu) | 0xC0000000u), 0u);
        EXPECT_EQ(g_kseg2_ignored_reads, ignored + 1);
    }
}

TEST_F(DirectPathTest, PlainStoresKeepTheKitStateAndArmedHooksEndIt) {
    // A plain store keeps the kit's cycle state; precise-geometry tracking
    // alone sends RAM stores to the hooks' path, which keeps it too (no hook
    // runs other code); a store into the kernel area ends it.
    struct Case {
        const char* what;
        int pgxp;
        u32 addr;
        bool keeps;
    };
    const Case cases[] = {
        {"RAM", 0, 0x80040000u, true},
        {"scratchpad", 0, 0x1F800040u, true},
        {"RAM with tracking on", 1, 0x80040000u, true},
        {"kernel area", 0, 0x80000100u, false},
        {"register window", 0, 0x1F801000u, false},
    };
    for (const Case& c : cases) {
        reset();
        g_pgxp_active = c.pgxp;
        for (u32 size : {1u, 2u, 4u}) {
            g_psx_kit_quiet = 7;
            const u32 a = c.addr + 4 * size;
            if (size == 4) psx_write_word(a, 0x11223344u);
            if (size == 2) psx_write_half(a, 0x5566u);
            if (size == 1) psx_write_byte(a, 0x77u);
            EXPECT_EQ(g_psx_kit_quiet != 0, c.keeps) << c.what << " size " << size;
            if (a < 0x1F801000u || a >= 0x80000000u) {
                EXPECT_EQ(psx_read_byte(a), size == 4 ? 0x44u : size == 2 ? 0x66u : 0x77u) << c.what;
            }
        }
        g_pgxp_active = 0;
    }
    g_psx_kit_quiet = 0;
}

}  // namespace
}  // namespace memory_test
