// Overlay runtime cases on real modules: the shadow comparison's device skip,
// its limit of clean comparisons and its clean-up after an escape; dispatch at
// an interior address, the continuation probe, the interrupt gate's CD-ROM
// switches and cycle budget, the lazy-miss cache after a code write, the image
// warm-up, and the refusal of an untrusted module reported on standard error.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "overlay_env.h"

#include "runtime/cpu/cycles.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/dirty_ram.h"

// The interrupt check entry sits in a unit of its own so that a test can put
// a recorder in its place: this one keeps what the check saw, and when armed
// leaves the way the core's exception escape does (the escape hook with the
// epoch of the point it jumps to, then the jump past the caller).
namespace {
int g_checks = 0;
u32 g_istat_seen = 0;
bool g_escape_armed = false;
u64 g_escape_epoch = 0;
std::jmp_buf g_escape_point;
}  // namespace

extern "C" void psx_check_interrupts(CPUState*) {
    ++g_checks;
    g_istat_seen = i_stat;
    if (g_escape_armed) {
        g_escape_armed = false;
        overlay_loader_shadow_escape_fixup(g_escape_epoch);
        std::longjmp(g_escape_point, 1);
    }
}

namespace overlay_test {
namespace {

std::string last() { return overlay_loader_last_msg(); }

class OverlayRepair : public OverlayCache {
protected:
    // A module for one function at `entry` whose code (`words`) is in RAM.
    std::string publish_routine(const std::vector<u32>& words, const ModuleSpec& spec = {}, u32 entry = kRoutine) {
        put_routine(entry, words);
        char name[32];
        std::snprintf(name, sizeof name, "/%08X_00000000.so", entry & 0x1FFFF000u);
        const std::string so = tier_dir() + name;
        build(so, spec, manifest_for({{entry, {{entry, (u32)words.size() * 4}}}}));
        return so;
    }
    ovl::Candidate& cand(u32 entry = kRoutine) {
        const int c = ovl::exact_first(entry & 0x1FFFFFFFu);
        EXPECT_GE(c, 0);
        return ovl::s_cands[c < 0 ? 0 : c];
    }
    std::string shadow_dump() {
        static char buf[1 << 16];
        return std::string(buf, overlay_loader_dump_shadow(buf, sizeof buf));
    }
    u64 comparisons() {
        uint64_t c = 0;
        overlay_loader_get_shadow_summary(&c, nullptr, nullptr);
        return c;
    }
};

// --- Shadow comparison ---------------------------------------------------------------

TEST_F(OverlayRepair, ARoutineThatReadsAnIoRegisterIsSkippedAndKeepsItsPasses) {
    in_own_process([&] {
        // lui t0,0x1F80 / lw t1,0x1070(t0) (the interrupt status), then v0 = a0 * 3 + a1.
        std::vector<u32> words = {0x3C081F80u, 0x8D091070u};
        words.insert(words.end(), kRoutineWords.begin(), kRoutineWords.end());
        const std::string so = publish_routine(words);
        init();
        ASSERT_EQ(publish(so), 1) << last();
        overlay_loader_set_diff_mode(1);
        cand().diff_passes = 5;
        u32 v0 = 0;
        ASSERT_EQ(call(kRoutine, 5, 7, &v0), 1);
        EXPECT_EQ(v0, 22u);
        EXPECT_EQ(comparisons(), 1u);
        EXPECT_NE(shadow_dump().find("\"divergences\":0,\"skipped_device\":1,"), std::string::npos) << shadow_dump();
        EXPECT_EQ(cand().diff_passes, 5u);
        EXPECT_EQ(cand().device_touch, 0);
        EXPECT_EQ(psx_overlay_shadow_diff_active(), 0);
        EXPECT_EQ(overlay_loader_get_native_exec(), 1);
    }, [this] { TearDown(); });
}

TEST_F(OverlayRepair, AfterThirtyTwoCleanComparisonsTheCandidateRunsNatively) {
    in_own_process([&] {
        // The module charges what the interpreter takes for the four words: 7
        // cycles more on the first run, while they are not in the instruction cache.
        ModuleSpec s;
        s.body = "static unsigned runs; ((PsxOverlayChargeFn)cb[PSX_OVL_CPU_CHARGE])(runs++ ? 0u : 7u);"
                 " ctx->gpr[2] = ctx->gpr[4] * 3u + ctx->gpr[5];";
        const std::string so = publish_routine(kRoutineWords, s);
        init();
        ASSERT_EQ(publish(so), 1) << last();
        overlay_loader_set_diff_mode(1);
        for (int i = 0; i < 32; ++i) {
            u32 v0 = 0;
            ASSERT_EQ(call(kRoutine, i, 1, &v0), 1) << i << shadow_dump();
            ASSERT_EQ(v0, u32(i * 3 + 1));
        }
        EXPECT_EQ(comparisons(), 32u);
        EXPECT_EQ(cand().diff_passes, 32u);
        const u64 native = counters().native;
        u32 v0 = 0;
        EXPECT_EQ(call(kRoutine, 2, 2, &v0), 1);
        EXPECT_EQ(v0, 8u);
        EXPECT_EQ(comparisons(), 32u);
        EXPECT_EQ(counters().native, native + 1);
    }, [this] { TearDown(); });
}

TEST_F(OverlayRepair, AnEscapeOutOfTheInterpretedHalfCleansTheComparisonUp) {
    in_own_process([&] {
        // ori t0,zero,0x101 / mtc0 t0,SR: with software interrupt 0 raised in
        // Cause the interpreter checks interrupts there, and the check escapes.
        std::vector<u32> words = {0x34080101u, 0x40886000u};
        words.insert(words.end(), kRoutineWords.begin(), kRoutineWords.end());
        const std::string so = publish_routine(words);
        init();
        ASSERT_EQ(publish(so), 1) << last();
        overlay_loader_set_diff_mode(1);
        overlay_loader_set_irq_suppress(0, 0);
        ctx.cop0[PSX_COP0_CAUSE] = 0x100u;
        ctx.cop0[PSX_COP0_SR] = 0;
        g_escape_epoch = psx_exception_setjmp_epoch();  // a point set before the comparison started
        g_escape_armed = true;
        if (setjmp(g_escape_point) == 0) {
            call(kRoutine, 1, 1, nullptr);
            FAIL() << "the interpreted half did not reach the interrupt check";
        }
        EXPECT_EQ(psx_overlay_shadow_diff_active(), 0);
        EXPECT_EQ(overlay_loader_get_native_exec(), 1);
        int suppress = -1;
        overlay_loader_get_irq_suppress(&suppress, nullptr, nullptr);
        EXPECT_EQ(suppress, 0) << "the comparison's suppression outlived it";
        EXPECT_NE(shadow_dump().find("\"in_shadow\":0,\"native_exec\":1,\"escapes\":1,\"escapes_native\":0"),
                  std::string::npos)
            << shadow_dump();
    }, [this] { TearDown(); });
}

// --- Dispatch: interior entry and the continuation probe ----------------------------

// The function resumes at an interior PC word (0x800A0008: v0 = 0x77) or runs
// from its entry.
ModuleSpec resuming() {
    ModuleSpec s;
    s.body = "ctx->gpr[2] = ctx->pc == 0x800A0008u ? 0x77u : ctx->gpr[4] * 3u + ctx->gpr[5];";
    return s;
}

TEST_F(OverlayRepair, AnInteriorJumpLoadsTheCoveringModuleAndResumesAtTheTarget) {
    in_own_process([&] {
        // Every page below the routine is modified code here, so its region runs
        // down to the region floor: the module is the one compiled for that region.
        put_routine(kRoutine, kRoutineWords);
        char name[32];
        std::snprintf(name, sizeof name, "/%08X_00000000.so", g_overlay_region_floor);
        const std::string so = tier_dir() + name;
        build(so, resuming(), manifest_for({{kRoutine, {{kRoutine, 16}}}}));
        ASSERT_TRUE(publish_in_child(so));
        init();  // indexed from the cache, not loaded
        ASSERT_LT(ovl::exact_first(kRoutine & 0x1FFFFFFFu), 0);
        g_psx_cps_mode = 1;
        u32 v0 = 0;
        EXPECT_EQ(call(kRoutine + 8, 1, 1, &v0), 1) << last();
        EXPECT_EQ(v0, 0x77u) << "the target went into the PC word before the call";
        EXPECT_NE(last().find("loaded "), std::string::npos) << last();
        // The exact entry leaves the PC word alone.
        EXPECT_EQ(call(kRoutine, 4, 1, &v0), 1);
        EXPECT_EQ(v0, 13u);
        g_psx_cps_mode = 0;
    }, [this] { TearDown(); });
}

struct ProbeCase {
    const char* name;
    int outcome;
};

class OverlayProbe : public OverlayRepair, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(OverlayProbe, TheArmedPcRecordsWhatTheRangePathDid) {
    in_own_process([&] {
        const ProbeCase& c = GetParam();
        const std::string so = publish_routine(kRoutineWords, resuming());
        init();
        ASSERT_EQ(publish(so), 1) << last();
        g_psx_cps_mode = 1;
        if (c.outcome == 3) cand().device_touch = 1;
        if (c.outcome == 4) overlay_loader_set_native_exec(0);
        if (c.outcome == 5) overlay_loader_set_diff_mode(1);
        overlay_loader_cps_probe_set(kRoutine + 8);
        u32 v0 = 0;
        EXPECT_EQ(call(kRoutine + 8, 1, 1, &v0), c.outcome == 2 ? 1 : 0) << c.name;
        u32 pc = 0, found = 0;
        uint64_t hits = 0;
        int candidate = -9, ranges = -9, matched = -9, outcome = -9, in_range = -9;
        overlay_loader_cps_probe_get(&pc, &hits, &found, &candidate, &ranges, &matched, &outcome, &in_range);
        EXPECT_EQ(pc, (kRoutine + 8) & 0x1FFFFFFFu) << c.name;
        EXPECT_EQ(hits, 1u) << c.name;
        EXPECT_EQ(found, kRoutine & 0x1FFFFFFFu) << c.name;
        EXPECT_EQ(candidate, ovl::exact_first(kRoutine & 0x1FFFFFFFu)) << c.name;
        EXPECT_EQ(ranges, 1) << c.name;
        EXPECT_EQ(matched, 1) << c.name;
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(in_range, 1) << c.name;
        if (c.outcome == 2) {
            EXPECT_EQ(v0, 0x77u);
        }
        // Another address does not touch the probe.
        call(kRoutine, 1, 1, nullptr);
        overlay_loader_cps_probe_get(nullptr, &hits, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(hits, 1u) << c.name;
        g_psx_cps_mode = 0;
    }, [this] { TearDown(); });
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OverlayProbe,
                         ::testing::Values(ProbeCase{"ran natively", 2}, ProbeCase{"device touch", 3},
                                           ProbeCase{"native off", 4}, ProbeCase{"diff-gated", 5}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) {
                             return std::string("Outcome") + std::to_string(info.param.outcome);
                         });

// --- Interrupt gate ---------------------------------------------------------------

uint64_t gate_count(int which) {
    uint64_t v[6] = {};
    overlay_loader_get_ci_skip_diag(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v[which];
}
constexpr int kSuppressed = 1, kNothing = 2, kEntered = 5;

TEST_F(OverlayRepair, CdromOnlyChecksAreSuppressedAndDeferralDeliversTheOthers) {
    in_own_process([&] {
        setenv("PSX_OVERLAY_IRQ_NO_CDROM", "1", 1);
        init();
        EXPECT_EQ(last(), "PSX_OVERLAY_IRQ_NO_CDROM set: native overlay CDROM-only IRQ checks suppressed");
        ctx.cop0[PSX_COP0_SR] = 0x401u;
        i_mask = 0x5u;  // VBlank and CD-ROM
        i_stat = 0x4u;
        overlay_ci_wrapper(&ctx);
        EXPECT_EQ(gate_count(kSuppressed), 1u);
        EXPECT_EQ(g_checks, 0);
        // With VBlank pending too the check goes ahead, the CD-ROM line with it.
        i_stat = 0x5u;
        overlay_ci_wrapper(&ctx);
        EXPECT_EQ(gate_count(kEntered), 1u);
        EXPECT_EQ(g_checks, 1);
        EXPECT_EQ(g_istat_seen, 0x5u);

        setenv("PSX_OVERLAY_IRQ_DEFER_CDROM", "1", 1);
        init();
        unsetenv("PSX_OVERLAY_IRQ_NO_CDROM");
        unsetenv("PSX_OVERLAY_IRQ_DEFER_CDROM");
        EXPECT_EQ(last(), "PSX_OVERLAY_IRQ_DEFER_CDROM set: native overlay CDROM IRQ delivery deferred");
        i_stat = 0x5u;
        overlay_ci_at_wrapper(&ctx, 0x80020000u);
        EXPECT_EQ(gate_count(kEntered), 2u);
        EXPECT_EQ(g_checks, 2);
        EXPECT_EQ(g_istat_seen, 0x1u) << "only VBlank is delivered";
        EXPECT_EQ(i_stat, 0x5u) << "the CD-ROM line stays pending";
    }, [this] { TearDown(); });
}

TEST_F(OverlayRepair, ABudgetOfAThousandCyclesSpacesTheChecks) {
    in_own_process([&] {
        setenv("PSX_OVERLAY_IRQ_BUDGET", "1000", 1);
        init();
        unsetenv("PSX_OVERLAY_IRQ_BUDGET");
        EXPECT_EQ(last(), "PSX_OVERLAY_IRQ_BUDGET set: native overlay IRQ checks every 1000 guest cycle(s)");
        i_stat = i_mask = 0;
        overlay_ci_wrapper(&ctx);  // the first check always passes
        EXPECT_EQ(gate_count(kNothing), 1u);
        psx_cycle_count += 999;
        overlay_ci_wrapper(&ctx);
        EXPECT_EQ(gate_count(kSuppressed), 1u);
        EXPECT_EQ(gate_count(kNothing), 1u);
        psx_cycle_count += 1;
        overlay_ci_wrapper(&ctx);
        EXPECT_EQ(gate_count(kNothing), 2u);
        EXPECT_EQ(gate_count(kSuppressed), 1u);
        // The budget runs from the check that passed.
        psx_cycle_count += 500;
        overlay_ci_at_wrapper(&ctx, 0x80020000u);
        EXPECT_EQ(gate_count(kSuppressed), 2u);
    }, [this] { TearDown(); });
}

// --- Lazy-miss cache ----------------------------------------------------------------

TEST_F(OverlayRepair, AMissIsAnsweredFromTheCacheUntilGuestCodeIsWritten) {
    in_own_process([&] {
        const std::string so = publish_routine(kRoutineWords);
        ASSERT_TRUE(publish_in_child(so));
        init();  // the module's range is watched code now
        const u32 other = 0x800C0000u;  // run-time code that no module serves
        put_routine(other);
        EXPECT_EQ(call(other, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().lazy_miss_hits, 0u);
        EXPECT_EQ(call(other, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().lazy_miss_hits, 1u);
        // A write to data that is not watched code leaves the miss in place.
        psx_write_word(0x80150000u, 0x12345678u);
        EXPECT_EQ(call(other, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().lazy_miss_hits, 2u);
        // A write into the module's watched code: looked up again, then cached again.
        psx_write_byte(kRoutine + 1, 0x11);
        EXPECT_EQ(call(other, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().lazy_miss_hits, 2u);
        EXPECT_EQ(call(other, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().lazy_miss_hits, 3u);
    }, [this] { TearDown(); });
}

// --- Image warm-up -----------------------------------------------------------------

class OverlayWarm : public OverlayRepair, public ::testing::WithParamInterface<bool> {};

TEST_P(OverlayWarm, SmallEarlyModulesAreQueuedUnlessSwitchedOff) {
    in_own_process([&] {
        const bool on = GetParam();
        const u32 entry = 0x80010000u;
        const std::string so = publish_routine(kRoutineWords, [&] {
            ModuleSpec s;
            s.entries = {entry};
            return s;
        }(), entry);
        ASSERT_TRUE(publish_in_child(so));
        if (!on) setenv("PSX_OVERLAY_IMAGE_WARM", "no", 1);
        init();
        unsetenv("PSX_OVERLAY_IMAGE_WARM");
        const int ci = ovl::cache_index_of(so.c_str());
        ASSERT_GE(ci, 0);
        EXPECT_EQ(counters().warm_pending, on ? 1u : 0u);
        EXPECT_EQ(ovl::warm_slot_state(ci), on ? 1 : 0);
        // The region loader does not wait for the warm-up: it cancels it and
        // loads the module itself (the text below the region floor is static
        // here, so the loader is asked directly).
        EXPECT_EQ(ovl::try_load_region(0x80000000u, entry & 0x1FFFFFFFu), 1) << last();
        EXPECT_EQ(ovl::warm_slot_state(ci), on ? 3 : 0);
        EXPECT_EQ(counters().warm_pending, on ? 1u : 0u) << "the thread has not woken yet";
    }, [this] { TearDown(); });
}

INSTANTIATE_TEST_SUITE_P(Switch, OverlayWarm, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// --- Refused modules are reported -------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* reason;
};

class OverlayRefusal : public OverlayRepair, public ::testing::WithParamInterface<int> {};

TEST_P(OverlayRefusal, TheReasonIsPrintedOncePerModule) {
    in_own_process([&] {
        static const RefusalCase cases[] = {
            {"changed byte", "contents differ from what was published"},
            {"edited manifest", "its manifest differs from what was published"},
            {"symbolic link", "is a symbolic link"},
            {"group-writable", "is writable by group or others"},
        };
        const RefusalCase& c = cases[GetParam()];
        const std::string so = publish_routine(kRoutineWords);
        ASSERT_TRUE(publish_in_child(so));
        switch (GetParam()) {
        case 0: {
            std::fstream f(so, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(-1, std::ios::end);
            const char byte = static_cast<char>(f.get() ^ 1);
            f.seekp(-1, std::ios::end);
            f.put(byte);
            break;
        }
        case 1: {  // the same ranges with a comment line added
            std::ofstream man(ovl::manifest_path_of(so), std::ios::binary | std::ios::app);
            man << "# edited\n";
            break;
        }
        case 2: {
            const std::string moved = root + "/moved.so";
            ASSERT_EQ(rename(so.c_str(), moved.c_str()), 0);
            ASSERT_EQ(symlink(moved.c_str(), so.c_str()), 0);
            break;
        }
        case 3:
            ASSERT_EQ(chmod(so.c_str(), 0664), 0);
            break;
        }
        ::testing::internal::CaptureStderr();
        init();
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 0);
        overlay_loader_rescan();
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string line = "/000A0000_00000000.so refused: " + std::string(c.reason) + "\n";
        const size_t at = err.find(line);
        ASSERT_NE(at, std::string::npos) << c.name << ": " << err << " / " << last();
        EXPECT_EQ(err.rfind("overlay module ", at), err.find("overlay module ")) << c.name << ": " << err;
        EXPECT_EQ(err.find("overlay module ", at), std::string::npos) << c.name << ": printed again: " << err;
    }, [this] { TearDown(); });
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlayRefusal, ::testing::Range(0, 4));

// --- The export reader's stored fuzz corpus ----------------------------------------------

TEST(OverlayElfCorpus, StoredModulesListTheirExports) {
    const std::string dir = ZENDREL_SOURCE_DIR "/tests/fuzz/corpus/elf_exports/";
    for (const char* name : {"gcc-module.so", "tcc-module.so"}) {
        std::ifstream in(dir + name, std::ios::binary);
        const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_LE(bytes.size(), 16384u) << name << ": longer than the fuzz run's inputs";
        std::vector<std::string> names;
        ASSERT_TRUE(ovl::elf_export_names(bytes.data(), bytes.size(), &names)) << name;
        for (const char* want : {"overlay_abi", "overlay_init", "overlay_flush_cycles", "func_800A0000", "func_800A0010"})
            EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << name << " lacks " << want;
    }
}

}  // namespace
}  // namespace overlay_test
