// The instruction fetches of translated code (the kit's block fetch: the inline
// hit test and the model's usual miss) against the model's general path taken
// word by word, as code fetched one instruction at a time meets it: a program
// of blocks that hit, miss, cross lines, evict, run uncached, hold no
// instruction and meet isolated-cache stores, in every kit state and run
// state the miss cares about.
// After every step both runs hold the same guest time, batch, scale fraction,
// device services and steps, load-shadow scoreboard, kit state and tags.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/cpu/icache_miss.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/memory/memory_test_env.h"

namespace memory_test {
namespace {

constexpr s64 kFar = 1ll << 40;        // a deadline no step reaches
constexpr s64 kAtOnce = -(1ll << 40);  // deadline 0: a service at once

enum Kind : u8 {
    kBlock,         // a block of n instructions at addr
    kWord,          // one fetch report at addr (the dispatcher's and the hooks' fetches)
    kIscStore,      // an isolated-cache store of 0xC at addr with cache control n (0xC: the last two valid bits)
    kShadowRecord,  // a shadow run's recording begins
    kShadowReplay,  // its replay begins (the lockstep replay on)
    kShadowEnd,     // the replay ends (the lockstep replay off)
};

// The run state a step meets.
// kScaledByTheService: usual until the devices are stepped, which sets the
// cycle scale (its fraction 0) for what follows.
enum Mode : u8 { kUsual, kScaled, kConservative, kReplay, kModelOff, kScaledByTheService };

struct Step {
    const char* name;
    Kind kind;
    u32 addr, n;
    u64 cycles;    // guest cycles committed by the step: the batch and the misses
    bool stepped;  // the devices were stepped (a deadline reached, conservative stepping)
    Mode mode = kUsual;
    u8 quiet = psx_kit::kClean3;    // the kit's state
    u8 shadow_reg = 0, shadow = 0;  // the running load shadow (stall_cur, its counter)
    u32 batch = 0;                  // cycles charged, not yet committed
    s64 to_deadline = kFar;         // device deadline minus the cycle the batch ends at
    int in_service = 0;
};

// The kit's states.
constexpr u8 kPlain = psx_kit::kPlain, kPlainQuiet = psx_kit::kPlain | psx_kit::kQuiet, kClean = psx_kit::kClean3;
constexpr u8 kPend = psx_kit::kPendState, kShadow = psx_kit::kShadowState;

// A miss costs 7 cycles less the fetched word's place in its line, an uncached
// fetch 4; the scaled steps charge 0x6000/0x10000 of each, the fraction kept.
const Step kProgram[] = {
    {"two lines from their first words", kBlock, 0x80010000u, 8, 14, false},
    {"mid-line start, two cached lines, a third missed", kBlock, 0x80010008u, 8, 7, false, kUsual, kPlainQuiet, 5, 2},
    {"the last word of a line filled from its first", kBlock, 0x8001002Cu, 1, 0, false, kUsual, kPlainQuiet, 7, 1},
    {"4 KB away from a line's second word, on to the next", kBlock, 0x80011004u, 4, 18, false, kUsual, kPend, 0, 0, 5},
    {"the invalid first word of a line filled from its second", kBlock, 0x80011000u, 1, 18, false, kUsual, 0, 4, 3, 11},
    {"back to the evicted line", kBlock, 0x80010000u, 2, 10, false, kUsual, kShadow, 9, 1, 3},
    {"a start in a line's last word, on to the next", kBlock, 0x8001203Cu, 3, 11, false, kUsual, kPlain, 2, 2},
    {"uncached ROM code", kBlock, 0xBFC00180u, 5, 22, false, kUsual, kPlainQuiet, 3, 1, 2},
    {"uncached RAM code over cached lines", kBlock, 0xA0010000u, 3, 12, false},
    {"the cached line still there", kBlock, 0x80010000u, 2, 0, false},
    {"kernel code at a low address", kBlock, 0x00002810u, 7, 14, false, kUsual, kPlainQuiet, 6, 1},
    {"the kernel line through its cached mirror", kBlock, 0x80002810u, 2, 7, false},
    {"a long block over five lines", kBlock, 0x80013304u, 19, 74, false, kUsual, kPlain, 0, 0, 40},
    {"an isolated store invalidates a line", kIscStore, 0x80010004u, 0x801u, 0, false},
    {"the invalidated line missed", kBlock, 0x80010004u, 2, 6, false},
    {"an isolated store without the cache enable", kIscStore, 0x80010020u, 0x001u, 0, false},
    {"the line kept", kBlock, 0x80010020u, 4, 0, false},
    {"a tag-test store of the last two words' valid bits", kIscStore, 0x80014000u, 0x804u, 0, false},
    {"the valid words hit", kBlock, 0x80014008u, 2, 0, false},
    {"the invalid words miss", kBlock, 0x80014000u, 2, 7, false},
    {"a fetch report that hits", kWord, 0x80014004u, 0, 0, false},
    {"a fetch report that misses", kWord, 0x80015008u, 0, 11, false, kUsual, kPlainQuiet, 8, 2, 6},
    {"an uncached fetch report", kWord, 0xBFC00000u, 0, 4, false, kUsual, kPlainQuiet},
    {"a miss one cycle short of the deadline", kBlock, 0x80016000u, 1, 11, false, kUsual, kPlainQuiet, 0, 0, 4, 8},
    {"a miss reaching the deadline", kBlock, 0x80016010u, 1, 11, true, kUsual, kPlainQuiet, 0, 0, 4, 7},
    {"misses past the deadline", kBlock, 0x80016028u, 4, 12, true, kUsual, kClean, 0, 0, 0, 2},
    {"a deadline at once", kBlock, 0x80016040u, 2, 13, true, kUsual, kClean, 0, 0, 6, kAtOnce},
    {"past the deadline in a device service", kBlock, 0x80016050u, 2, 13, false, kUsual, kClean, 0, 0, 6, -3, 1},
    {"a batch past 2^31", kBlock, 0x80016060u, 2, 0x80000005u + 7, false, kUsual, kPlainQuiet, 3, 1, 0x80000005u},
    {"a batch whose sum with the miss overflows, the deadline between", kBlock, 0x80016070u, 1, 0xFFFFFFFEull + 7, true,
     kUsual, kPlainQuiet, 0, 0, 0xFFFFFFFEu, -2},
    {"the deadline reached by a block's second missed line", kBlock, 0x80016100u, 12, 21, true, kUsual, kPlainQuiet,
     4, 2, 0, 10},
    {"a line to be found cached", kBlock, 0x80016210u, 1, 7, false},
    {"a missed line, the cached one, a missed one", kBlock, 0x80016200u, 12, 14, false, kUsual, kClean, 0, 0, 0},
    {"a block's first miss services the devices, which set the scale for its next lines", kBlock, 0x80016300u, 12,
     12, true, kScaledByTheService, kPlainQuiet, 1, 1, 0, 5},
    {"scaled charges", kBlock, 0x80017004u, 9, 10, false, kScaled, kPlainQuiet, 1, 2, 3},
    {"scaled charges, uncached", kBlock, 0xBFC00200u, 3, 5, false, kScaled},
    {"scaled charges past the deadline", kBlock, 0x80017100u, 5, 7, true, kScaled, kClean, 0, 0, 2, 1},
    {"conservative stepping", kBlock, 0x80018000u, 6, 18, true, kConservative, kPlainQuiet, 2, 1, 4},
    {"a lockstep replay without a shadow run", kBlock, 0x80019000u, 6, 0, false, kReplay, kPlainQuiet, 2, 1, 4},
    {"the model off", kBlock, 0x8001A000u, 6, 0, false, kModelOff, kPlainQuiet, 2, 1, 4},
    {"the model off, uncached", kBlock, 0xBFC00300u, 2, 0, false, kModelOff},
    {"an empty block that hits", kBlock, 0x80016214u, 0, 0, false},
    {"an empty block that misses", kBlock, 0x8001C004u, 0, 6, false, kUsual, kPlainQuiet, 2, 1},
    {"an empty block's miss reaching the deadline", kBlock, 0x8001C010u, 0, 11, true, kUsual, kPlainQuiet, 0, 0, 4, 7},
    {"an empty block missed in conservative stepping", kBlock, 0x8001C100u, 0, 11, true, kConservative, kPlainQuiet,
     2, 1, 4},
    {"an empty block missed in a lockstep replay", kBlock, 0x8001C200u, 0, 0, false, kReplay, kPlainQuiet, 2, 1, 4},
    {"an empty block, uncached", kBlock, 0xBFC00400u, 0, 0, false},
    {"a shadow run recorded", kShadowRecord, 0, 0, 0, false},
    {"the shadow run's misses", kBlock, 0x8001B000u, 6, 18, false, kUsual, kPlainQuiet, 2, 1, 4},
    {"the shadow run evicts", kBlock, 0x80010000u, 2, 7, false},
    {"its replay", kShadowReplay, 0, 0, 0, false},
    {"misses in the replay, uncounted", kBlock, 0x8001B000u, 6, 0, false, kReplay, kPlainQuiet, 2, 1, 4},
    {"the replay ends", kShadowEnd, 0, 0, 0, false},
    {"the live tags after the replay", kBlock, 0x80010000u, 2, 0, false, kUsual, kPlainQuiet, 1, 1},
};

// Everything a fetch can leave behind.
struct Seen {
    u64 cycle, deadline, services;
    u32 batch, batch_limit, frac;
    u8 quiet, stall_cur;
    u8 stall[33];
    std::vector<u32> advances, tags;

    bool operator==(const Seen&) const = default;
};

std::string diff(const Seen& a, const Seen& b) {
    std::string out;
    char line[160];
    auto field = [&](const char* what, unsigned long long x, unsigned long long y) {
        if (x == y) return;
        std::snprintf(line, sizeof line, " %s %llu/%llu", what, x, y);
        out += line;
    };
    field("cycle", a.cycle, b.cycle);
    field("deadline", a.deadline, b.deadline);
    field("services", a.services, b.services);
    field("batch", a.batch, b.batch);
    field("limit", a.batch_limit, b.batch_limit);
    field("frac", a.frac, b.frac);
    field("quiet", a.quiet, b.quiet);
    field("stall_cur", a.stall_cur, b.stall_cur);
    for (int r = 0; r < 33; ++r)
        if (a.stall[r] != b.stall[r]) {
            std::snprintf(line, sizeof line, " stall[%d] %u/%u", r, a.stall[r], b.stall[r]);
            out += line;
        }
    field("advances", a.advances.size(), b.advances.size());
    for (u32 i = 0; i < a.tags.size(); ++i)
        if (a.tags[i] != b.tags[i]) {
            std::snprintf(line, sizeof line, " tag %03X %08X/%08X", i * 4, a.tags[i], b.tags[i]);
            out += line;
        }
    return out;
}

class IcacheBlockTest : public MemoryTest {
protected:
    void TearDown() override {
        leave_mode();
        psx_icache_shadow_abort();
        g_psx_cyc_bb_defer = 0;
        g_psx_kit_quiet = 0;
        MemoryTest::TearDown();
    }

    static void leave_mode() {
        g_doubles.on_advance = nullptr;
        g_psx_gcs_recip_q16 = 0x10000u;
        g_event_step_conservative = 0;
        g_ls_replay_active = 0;
        g_psx_icache_active = 1;
        psx_in_device_service = 0;
    }

    void start() {
        reset();
        psx_icache_shadow_abort();
        leave_mode();
        ASSERT_EQ(g_psx_icache_active, 1);  // the model on in this run
        g_psx_gcs_frac = 0;
        psx_cycle_count = 1000;
        g_psx_cyc_bb_defer = 1;  // inside translated code
        services0_ = g_psx_device_services + g_psx_device_one_step_services;
    }

    void arrange(const Step& s) {
        leave_mode();
        switch (s.mode) {
        case kUsual: break;
        case kScaled: g_psx_gcs_recip_q16 = 0x6000u; break;
        case kConservative: g_event_step_conservative = 1; break;
        case kReplay: g_ls_replay_active = 1; break;
        case kModelOff: g_psx_icache_active = 0; break;
        case kScaledByTheService:
            g_psx_gcs_frac = 0;
            g_doubles.on_advance = [] {
                g_psx_gcs_recip_q16 = 0x6000u;
                g_doubles.on_advance = nullptr;
            };
            break;
        }
        g_psx_kit_quiet = s.quiet;
        std::memset(ctx.stall, 0, sizeof ctx.stall);
        ctx.stall[32] = (u8)ctx.load_latency;
        ctx.stall_cur = s.shadow_reg;
        ctx.stall[s.shadow_reg] = s.shadow;
        ctx.stall[3] = 1;  // another register's shadow, which no fetch touches
        g_psx_cyc_batch = s.batch;
        g_psx_cyc_batch_limit = 9;
        psx_next_service_cycle = s.to_deadline == kFar      ? (u64)kFar
                                 : s.to_deadline == kAtOnce ? 0
                                                            : (u64)((s64)(psx_cycle_count + s.batch) + s.to_deadline);
        psx_in_device_service = s.in_service;
    }

    u64 services0_ = 0;  // services before the run (the counts only grow)

    Seen seen() const {
        Seen s{};
        s.cycle = psx_cycle_count;
        s.deadline = psx_next_service_cycle;
        s.services = g_psx_device_services + g_psx_device_one_step_services - services0_;
        s.batch = g_psx_cyc_batch;
        s.batch_limit = g_psx_cyc_batch_limit;
        s.frac = g_psx_gcs_frac;
        s.quiet = g_psx_kit_quiet;
        s.stall_cur = ctx.stall_cur;
        std::memcpy(s.stall, ctx.stall, sizeof s.stall);
        s.advances = g_doubles.advances;
        s.tags.assign(g_psx_icache_tv, g_psx_icache_tv + 1024);
        return s;
    }

    // The program's run, with block fetches through the kit (per_word false)
    // or every instruction's word through the model's general path.
    std::vector<Seen> run(bool per_word) {
        start();
        std::vector<Seen> out;
        for (const Step& s : kProgram) {
            arrange(s);
            const u64 before = psx_cycle_count;
            const size_t advances = g_doubles.advances.size();
            switch (s.kind) {
            case kBlock:
                // A cached block's start is fetched even when it holds no
                // instruction; uncached code fetches each of its instructions.
                if (per_word)
                    for (u32 i = 0; i < ((s.addr >> 29) != 5 && s.n == 0 ? 1 : s.n); ++i)
                        psx_icache_fetch_general(&ctx, s.addr + 4 * i);
                else
                    psx_kit::block_fetch(&ctx, s.addr, s.n);
                break;
            case kWord:
                if (per_word)
                    psx_icache_fetch_general(&ctx, s.addr);
                else
                    psx_icache_fetch(&ctx, s.addr);
                break;
            case kIscStore: psx_icache_isc_store(s.n, s.addr, 0xCu); break;
            case kShadowRecord: EXPECT_EQ(psx_icache_shadow_record_begin(), 1) << s.name; break;
            case kShadowReplay: EXPECT_EQ(psx_icache_shadow_replay_begin(), 1) << s.name; break;
            case kShadowEnd: psx_icache_shadow_replay_end(); break;
            }
            out.push_back(seen());
            EXPECT_EQ(psx_cycle_count - before, s.cycles) << (per_word ? "words: " : "kit: ") << s.name;
            EXPECT_EQ(g_doubles.advances.size() > advances, s.stepped) << (per_word ? "words: " : "kit: ") << s.name;
        }
        return out;
    }
};

TEST_F(IcacheBlockTest, BlockFetchesLeaveWhatWordByWordFetchesLeave) {
    const std::vector<Seen> kit = run(false), words = run(true);
    ASSERT_EQ(kit.size(), words.size());
    for (size_t i = 0; i < kit.size(); ++i)
        EXPECT_TRUE(kit[i] == words[i]) << kProgram[i].name << ": kit/words" << diff(kit[i], words[i]);
}

}  // namespace
}  // namespace memory_test
