// A device register read from translated code (the kit's word and halfword
// loads) leaves the kit's state standing where its sync was the quiet one,
// and read again from the scoreboard otherwise: the loads and steps after it
// must give the same guest time, batch, scoreboard and registers as when the
// read leaves state 0 (every step after it then takes the full path), for the
// registers the quiet syncs answer, the ones they do not, a read at the
// devices' deadline and a sync whose cycle sample runs other code that moves
// the scoreboard.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/cpu/cycles.h"
#include "runtime/cpu/device_sync.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/memory_test_env.h"
#include "trace/device_port.h"

namespace memory_test {
namespace {

constexpr u64 kNow = 40000;

struct Start {
    const char* name;
    u8 kit_state, pending, running, counter, latency;
};

const Start kStarts[] = {
    {"PendingLoad", psx_kit::kPendState, 7, 0, 0, 5},
    {"ShadowRunning", psx_kit::kShadowState, 32, 9, 3, 5},
    {"ShadowSpent", psx_kit::kShadowState, 32, 9, 0, 2},
    {"Clean", psx_kit::kClean3, 32, 0, 0, 5},
};

enum Width { kHalf, kHalfSigned, kWord };

struct Read {
    const char* name;
    u32 addr;
    Width width;
    bool quiet;  // answered by a quiet sync in the plain setting
};

const Read kReads[] = {
    {"counter 0's count", 0x1F801100u, kHalf, true},
    {"counter 2's mode", 0x1F801124u, kWord, true},
    {"counter 1's target, signed", 0x1F801118u, kHalfSigned, true},
    {"I_STAT", 0x1F801070u, kHalf, true},
    {"I_MASK through KSEG1", 0xBF801074u, kWord, true},
    {"the serial port's status", 0x1F801044u, kWord, true},
    {"the GPU's status", 0x1F801814u, kWord, false},
    {"an SPU register", 0x1F801DAEu, kHalf, false},
    {"the ROM", 0xBFC00100u, kWord, false},
};

struct Snapshot {
    u8 stall[33];
    u8 stall_cur, load_prev, load_pending;
    u32 load_latency;
    u64 time;  // committed plus batched
    u32 gpr[32];
    bool operator==(const Snapshot& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
    os << "time " << s.time << " pending " << +s.load_pending << " prev " << +s.load_prev << " cur " << +s.stall_cur
       << " latency " << s.load_latency << " stall[";
    for (int i = 0; i < 33; ++i)
        if (s.stall[i]) os << " " << i << ":" << +s.stall[i];
    os << " ] r2 " << std::hex << s.gpr[2] << " r3 " << s.gpr[3] << " r5 " << s.gpr[5] << std::dec;
    return os;
}

CPUState* s_ctx = nullptr;
// A cycle sample whose hook runs other code: it leaves a shadow on register 12.
int s_samples = 0;
void sample_moving_the_scoreboard(u64, u32) {
    s_ctx->stall[12] = 4;
    ++s_samples;
}

class KitDeviceRead : public MemoryTest {
protected:
    void begin(const Start& st, u64 deadline_ahead, bool sampling) {
        reset();
        timers_init();
        s_ctx = &ctx;
        psx_load_delay_enabled();
        // Counter 2 counts the system clock from cycle 0 and interrupts at
        // its target, 3000 cycles past kNow: an event within the deadline's cap.
        timers_write(0x1F801128u, (u32)((kNow + 3000) & 0xFFFFu));
        timers_write(0x1F801124u, 0x0010u);
        if (sampling) {  // the next sample 20 cycles after the service below
            psx_cycle_sample_period = 20;
            psx_cycle_sample_hook = sample_moving_the_scoreboard;
        }
        psx_cycle_count = kNow;
        psx_devices_service_to_now();
        psx_cycle_count = kNow + 30;  // the devices synced 30 cycles behind
        if (deadline_ahead != 0) psx_next_service_cycle = psx_cycle_count + deadline_ahead;
        g_psx_cyc_bb_defer = 1;
        g_psx_cyc_batch = 0;
        std::memset(ctx.stall, 0, sizeof ctx.stall);
        ctx.load_pending = st.pending;
        ctx.stall_cur = st.running;
        ctx.stall[st.running] = st.counter;
        ctx.load_latency = st.latency;
        ctx.load_prev = 32;
        ctx.stall[32] = st.latency;
        g_psx_kit_quiet = st.kit_state;
        psx_write_word(0x80004000u, 0x11223344u);
        ctx.gpr[4] = 0;
        ctx.gpr[6] = 0x80004000u;
        ctx.gpr[9] = 0x55u;
        ctx.gpr[12] = 0x66u;
    }
    Snapshot snap() const {
        Snapshot s{};
        std::memcpy(s.stall, ctx.stall, sizeof s.stall);
        s.stall_cur = ctx.stall_cur;
        s.load_prev = ctx.load_prev;
        s.load_pending = ctx.load_pending;
        s.load_latency = ctx.load_latency;
        s.time = psx_cycle_count + g_psx_cyc_batch;
        std::memcpy(s.gpr, ctx.gpr, sizeof s.gpr);
        return s;
    }
    // The register read (r2 from the address in r4), then the instructions
    // after it: one that waits for r2, one on the running shadow's register,
    // a RAM load and a few plain steps; a snapshot after each.
    std::vector<Snapshot> run(const Read& r, bool state_left_zero, u8* state_after_read) {
        std::vector<Snapshot> out;
        ctx.gpr[4] = r.addr;
        switch (r.width) {
        case kHalf: psx_kit::lhu(&ctx, 2, 4, 0); break;
        case kHalfSigned: psx_kit::lh(&ctx, 2, 4, 0); break;
        case kWord: psx_kit::lw(&ctx, 2, 4, 0); break;
        }
        *state_after_read = g_psx_kit_quiet;
        if (state_left_zero) g_psx_kit_quiet = 0;
        out.push_back(snap());
        psx_kit::addu(&ctx, 3, 2, 9);
        out.push_back(snap());
        psx_kit::addiu(&ctx, 9, 12, 1);
        out.push_back(snap());
        psx_kit::lw(&ctx, 5, 6, 0);
        out.push_back(snap());
        psx_kit::addu(&ctx, 3, 5, 3);
        out.push_back(snap());
        psx_kit::sll(&ctx, 7, 3, 2);
        out.push_back(snap());
        return out;
    }
    void TearDown() override {
        g_psx_cyc_bb_defer = 0;
        g_psx_cyc_batch = 0;
        g_psx_kit_quiet = 0;
        MemoryTest::TearDown();
    }
};

TEST_F(KitDeviceRead, StepsAfterTheReadEqualTheFullPathsSteps) {
    struct Setting {
        const char* name;
        u64 deadline_ahead;  // 0: as the service left it
        bool sampling, quiet_possible;
    };
    const Setting kSettings[] = {
        {"plain", 0, false, true},
        {"the devices' deadline at the read", 1, false, false},
        // The deadline put past the read, so that the read's own sync takes
        // the sample that fell due.
        {"a cycle sample that moves the scoreboard", 1000, true, false},
    };
    int stood = 0;
    for (const Setting& set : kSettings)
        for (const Start& st : kStarts)
            for (const Read& r : kReads) {
                const std::string what = std::string(set.name) + ", " + st.name + ", " + r.name;
                begin(st, set.deadline_ahead, set.sampling);
                const u64 quiet0 = g_psx_device_quiet_syncs;
                s_samples = 0;
                u8 after = 0, unused = 0;
                const std::vector<Snapshot> kit = run(r, false, &after);
                const bool quiet = g_psx_device_quiet_syncs != quiet0;
                const int samples = s_samples;
                begin(st, set.deadline_ahead, set.sampling);
                const std::vector<Snapshot> full = run(r, true, &unused);
                ASSERT_EQ(kit.size(), full.size());
                for (size_t i = 0; i < kit.size(); ++i)
                    EXPECT_EQ(kit[i], full[i]) << what << ": after instruction " << i;
                EXPECT_EQ(quiet, set.quiet_possible && r.quiet) << what << ": the quiet sync";
                if (set.sampling) {
                    EXPECT_EQ(samples != 0, r.addr != 0xBFC00100u) << what << ": the sample taken";
                }
                if (quiet) {
                    EXPECT_EQ(after, psx_kit::kPendState) << what << ": the state stands";
                    ++stood;
                }
            }
    EXPECT_GT(stood, 0);
}

}  // namespace
}  // namespace memory_test

namespace memory_test {
namespace {

// A serial port whose next event a register read moves: its read (and the
// I_STAT read's step of it) puts the event `s_moved_to` cycles after the read.
u64 s_event_at = ~0ull;  // absolute; ~0: none
u32 s_moved_to = 0;
u32 moving_cycles_to_irq(u32) {
    return s_event_at == ~0ull ? 0xFFFFFFFFu : (u32)(s_event_at - psx_cycle_count);
}
u32 moving_read(u32) {
    s_event_at = psx_cycle_count + s_moved_to;
    return 0;
}
u32 moving_tick(s32) {
    s_event_at = psx_cycle_count + s_moved_to;
    return 0;
}

class KitDeviceReadMovingPort : public KitDeviceRead {
protected:
    void SetUp() override {
        KitDeviceRead::SetUp();
        saved_ = g_device_port;
        g_device_port.sio_cycles_to_irq = moving_cycles_to_irq;
        g_device_port.sio_read = moving_read;
        g_device_port.sio_tick = moving_tick;
        s_event_at = ~0ull;
    }
    void TearDown() override {
        g_device_port = saved_;
        KitDeviceRead::TearDown();
    }
    DevicePort saved_{};
};

// A quiet read of the serial port or of I_STAT (which steps the port) that
// moves the port's next event earlier moves the devices' kept event with it:
// the next read, before or after that event, takes the full sync (the
// deadline moves); an event put later than the kept one leaves the next read
// quiet.
TEST_F(KitDeviceReadMovingPort, AQuietReadThatMovesThePortsEventMovesTheKeptEvent) {
    const Read kMoving[] = {
        {"the serial port's status", 0x1F801044u, kHalf, true},
        {"the serial port's status, word", 0x1F801044u, kWord, true},
        {"I_STAT", 0x1F801070u, kWord, true},
        {"I_STAT's low halfword", 0x1F801070u, kHalf, true},
    };
    const struct {
        u32 moved_to, next_read_after;
        bool next_quiet;
    } kMoves[] = {{40, 100, false}, {40, 20, false}, {9000, 100, true}};
    for (const Start& st : kStarts)
        for (const Read& r : kMoving)
            for (const auto& m : kMoves) {
                const std::string what = std::string(st.name) + ", " + r.name + ", moved to " +
                                         std::to_string(m.moved_to) + ", next read after " +
                                         std::to_string(m.next_read_after);
                s_event_at = ~0ull;  // no event at the set-up's service
                begin(st, 0, false);
                s_moved_to = m.moved_to;
                u8 after = 0;
                const u64 quiet0 = g_psx_device_quiet_syncs;
                run(r, false, &after);
                ASSERT_EQ(g_psx_device_quiet_syncs - quiet0, 1u) << what << ": the moving read's sync";
                psx_cycle_count += m.next_read_after;
                const u64 quiet1 = g_psx_device_quiet_syncs;
                ctx.gpr[4] = 0x1F801044u;
                psx_kit::lhu(&ctx, 2, 4, 0);
                EXPECT_EQ(g_psx_device_quiet_syncs != quiet1, m.next_quiet) << what << ": the next read's sync";
            }
}

}  // namespace
}  // namespace memory_test
