// The overlay runtime on real module files: manifests, cache names, the
// service table, publication and trust, candidates and dispatch, the
// interrupt gate and the cycle charge.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "overlay/include/psx_overlay_module.h"
#include "overlay_env.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"

namespace overlay_test {
namespace {

bool exists(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}
std::string last() { return overlay_loader_last_msg(); }

// --- Manifests ------------------------------------------------------------------

struct ManifestCase {
    const char* name;
    std::string text;
    bool accepted;
    int provenance;
};

TEST(OverlayManifest, LineAndRecordRules) {
    const std::string f = "F 80010000 1234ABCD\nR 80010000 100\n";
    const std::string prov = "# quillomar overlay provenance hosted-v1";
    const ManifestCase cases[] = {
        {"entry with one range", f, true, 0},
        {"only provenance and S", prov + "\nS 80000000\n", false, 0},
        {"range written physical", "F 80010000 1234ABCD\nR 10000 100\n", false, 0},
        {"R before any F is ignored", "R 80020000 4\n" + f, true, 0},
        {"17 ranges", [] {
             std::string t = "F 80010000 0\n";
             for (int i = 0; i < 17; ++i) {
                 char b[40];
                 std::snprintf(b, sizeof b, "R %08X 4\n", 0x80010000u + 8u * i);
                 t += b;
             }
             return t;
         }(), false, 0},
        {"16 ranges", [] {
             std::string t = "F 80010000 0\n";
             for (int i = 0; i < 16; ++i) {
                 char b[40];
                 std::snprintf(b, sizeof b, "R %08X 4\n", 0x80010000u + 8u * i);
                 t += b;
             }
             return t;
         }(), true, 0},
        {"segment differs", "S A0000000\n" + f, false, 0},
        {"kseg1 entry in a kseg1 manifest", "S A0000000\nF A0010000 0\nR 80010000 10\n", true, 0},
        {"129 characters", f + "#" + std::string(128, 'x') + "\n", false, 0},
        {"128 characters and CR", f + "#" + std::string(127, 'x') + "\r\n", true, 0},
        {"two provenance lines", prov + "\n" + prov + "\n" + f, true, -1},
        {"hosted provenance", prov + "\n" + f, true, 1},
        {"orphan provenance", "# quillomar overlay provenance orphan-v1\n" + f, true, 2},
        {"ninth digit", "F 180010000 0\nR 80010000 4\n", false, 0},
        {"0x prefix", "F 0x80010000 0\nR 80010000 4\n", false, 0},
        {"text after the fields", f + "R 80010100 4 junk\n", false, 0},
        {"zero length", f + "R 80010200 0\n", false, 0},
        {"byte 0x80", f + "#\x80\n", false, 0},
        {"duplicate entry", f + f, false, 0},
        {"no final newline", "F 80010000 1234ABCD\nR 80010000 100", true, 0},
        {"pair identifier", "P 0123456789ABCDEF\n" + f, true, 0},
        {"two pair lines", "P 1\nP 2\n" + f, false, 0},
    };
    for (const ManifestCase& c : cases) {
        ovl::Manifest m;
        const bool ok = ovl::parse_manifest_bytes(reinterpret_cast<const u8*>(c.text.data()), c.text.size(), &m);
        EXPECT_EQ(ok, c.accepted) << c.name;
        if (ok) {
            EXPECT_EQ(m.provenance, c.provenance) << c.name;
        }
    }
}

class OverlayRam : public OverlayCache {};

TEST_F(OverlayRam, DelaySlotMustBeInsideTheHashedRanges) {
    in_own_process([&] {
        // A branch as the last word of one range; its delay slot opens the next.
        poke_words(0x80010000u, {0x00000000u, 0x10000003u});  // nop; beq zero,zero
        poke_words(0x80010008u, {0x00000000u, 0x03E00008u, 0x00000000u});
        const u32 starts[2] = {0x80010000u, 0x80010008u}, lens[2] = {8, 12};
        EXPECT_EQ(ovl::ranges_delay_slots_hashed(starts, lens, 2), 1);
        EXPECT_EQ(ovl::ranges_delay_slots_hashed(starts, lens, 1), 0);
        poke32(0x80010008u, 0x50000001u);  // a branch-likely in the slot
        EXPECT_EQ(ovl::ranges_delay_slots_hashed(starts, lens, 2), 0);
    }, [this] { TearDown(); });
}

// --- Cache names and the service table ----------------------------------------

TEST(OverlayCacheNames, AcceptedAndRefusedNames) {
    const struct {
        const char* name;
        int ok;
    } cases[] = {
        {"0001F000_89ABCDEF.so", 1},   {"0001f000_89abcdef_00000000.so", 1}, {"0001F000_89ABCDEF.SO", 0},
        {"1F000_89ABCDEF.so", 0},      {"0001F000-89ABCDEF.so", 0},          {"0001F000_89ABCDEF_0000000G.so", 0},
        {"0001F000_89ABCDEF.dll", 0},  {"00001F000_89ABCDE.so", 0},          {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(psx_overlay_cache_name_parse(c.name, nullptr, nullptr), c.ok) << c.name;
    u32 region = 0, crc = 0;
    ASSERT_EQ(psx_overlay_cache_name_parse("0001F000_89ABCDEF.so", &region, &crc), 1);
    EXPECT_EQ(region, 0x0001F000u);
    EXPECT_EQ(crc, 0x89ABCDEFu);
    EXPECT_EQ(ovl::segment_of_dir_path("/c/seg-KUSEG/a.so"), 0x00000000u);
    EXPECT_EQ(ovl::segment_of_dir_path("/c/seg-kseg1/a.so"), 0xA0000000u);
    EXPECT_EQ(ovl::segment_of_dir_path("/c/seg-kseg2/a.so"), 0x80000000u);
    EXPECT_STREQ(overlay_loader_arch_abi(), "linux-x64");
}

TEST(OverlayServiceTable, StableWithAnEmptySlotSeven) {
    const void* const* a = overlay_loader_callbacks();
    std::vector<const void*> first(a, a + 52);
    const void* const* b = overlay_loader_callbacks();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::vector<const void*>(b, b + 52), first);
    EXPECT_EQ(a[PSX_OVL_EMPTY], nullptr);
    EXPECT_EQ(a[PSX_OVL_CPU_CHARGE], reinterpret_cast<const void*>(&overlay_cpu_charge));
    EXPECT_EQ(a[PSX_OVL_LAST_STORE_PC], &g_debug_last_store_pc);
    // Every service of the core is there; the GPU core's widescreen hooks are
    // only where the GPU core is linked (not in this program).
    const int gpu_hooks[] = {PSX_OVL_WS_SPRITE_TAG, PSX_OVL_WS_CULL_KEEP, PSX_OVL_WS_ASPECT_CONE,
                             PSX_OVL_WS_ANGLE_WIDEN, PSX_OVL_WS_MASKED_REJECT, PSX_OVL_WS_CULL_SCALE};
    for (int i = 0; i < 52; ++i)
        if (i != PSX_OVL_EMPTY && std::find(std::begin(gpu_hooks), std::end(gpu_hooks), i) == std::end(gpu_hooks)) {
            EXPECT_NE(a[i], nullptr) << "slot " << i;
        }
}

// --- Publication, module checks and dispatch ------------------------------------

TEST_F(OverlayCache, PublishedModuleRunsNativelyAndLedgerRecordsIt) {
    in_own_process([&] {
        put_routine();
        const std::string so = tier_dir() + "/000A0000_00000000.so";
        build(so, {}, manifest_for({{kRoutine, {{kRoutine, 16}}}}));
        init();
        EXPECT_EQ(publish(so), 1) << last();
        u32 v0 = 0;
        EXPECT_EQ(call(kRoutine, 5, 7, &v0), 1);
        EXPECT_EQ(v0, 22u);
        EXPECT_EQ(ctx.pc, 0x80001234u);
        EXPECT_EQ(counters().native, 1u);
        // The same path again is not loaded twice.
        EXPECT_EQ(publish(so), 0);
        struct stat st {};
        ASSERT_EQ(stat((root + "/" + kGame + "/published.sha256").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }, [this] { TearDown(); });
}

struct RejectCase {
    const char* name;
    ModuleSpec spec;
    std::string manifest_head;
    const char* message;
};

class OverlayModuleChecks : public OverlayCache, public ::testing::WithParamInterface<int> {};

const RejectCase& reject_case(int i) {
    static const RejectCase cases[] = {
        {"other tag", [] { ModuleSpec s; s.abi = 0x2001F; return s; }(), "", "dll=0x2001F runtime=0x2001E"},
        {"no tag export", [] { ModuleSpec s; s.has_abi = false; return s; }(), "", "dll=0x0 runtime=0x2001E"},
        {"pair export without P", [] { ModuleSpec s; s.has_pair = true; s.pair = 5; return s; }(), "",
         "DLL/manifest pair mismatch"},
        {"P without pair export", {}, "P 5\n", "DLL/manifest pair mismatch"},
        {"no init", [] { ModuleSpec s; s.has_init = false; return s; }(), "", "no overlay_init in"},
        {"entry not exported", [] { ModuleSpec s; s.not_exported = {kRoutine}; return s; }(), "",
         "missing func_800A0000 -- rejecting whole DLL"},
        {"no flush", [] { ModuleSpec s; s.has_flush = false; return s; }(), "", "no ABI-v11 cycle flush export"},
        {"kseg1 manifest in a kseg0 folder", {}, "S A0000000\n", "names segment 0xA0000000, not its directory's"},
    };
    return cases[i];
}

TEST_P(OverlayModuleChecks, RejectedWithItsMessageAndInterpreted) {
    in_own_process([&] {
        const RejectCase& c = reject_case(GetParam());
        put_routine();
        const std::string so = tier_dir() + "/000A0000_00000000.so";
        std::string man = manifest_for({{kRoutine, {{kRoutine, 16}}}});
        if (c.manifest_head == "S A0000000\n") man = "S A0000000\nF A00A0000 " + man.substr(11);
        else man = c.manifest_head + man;
        build(so, c.spec, man);
        init();
        EXPECT_EQ(publish(so), 0) << c.name;
        EXPECT_NE(last().find(c.message), std::string::npos) << c.name << ": " << last();
        EXPECT_EQ(call(kRoutine, 1, 2, nullptr), 0) << c.name;
        EXPECT_TRUE(exists(so)) << c.name << ": a rejected file is never deleted";
    }, [this] { TearDown(); });
}
INSTANTIATE_TEST_SUITE_P(Cases, OverlayModuleChecks, ::testing::Range(0, 8));

TEST_F(OverlayCache, GccTierHeadsTheChainWhateverTheLoadOrder) {
    in_own_process([&] {
        put_routine();
        const std::string man = manifest_for({{kRoutine, {{kRoutine, 16}}}});
        const std::string t = tier_dir("tcc") + "/000A0000_00000001.so";
        const std::string g = tier_dir("gcc") + "/000A0000_00000002.so";
        build(t, {}, man, true);
        build(g, {}, man);
        init();
        ASSERT_EQ(publish(t), 1) << last();
        ASSERT_EQ(publish(g), 1) << last();
        const int head = ovl::exact_first(kRoutine & 0x1FFFFFFFu);
        ASSERT_GE(head, 0);
        EXPECT_EQ(ovl::s_cands[head].tier, 2);
        EXPECT_EQ(ovl::s_cands[ovl::s_cands[head].next].tier, 1);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, IdenticalPairLoadedTwiceGivesMinusOne) {
    in_own_process([&] {
        put_routine();
        ModuleSpec s;
        s.has_pair = true;
        s.pair = 0xABCDu;
        const std::string man = "P ABCD\n" + manifest_for({{kRoutine, {{kRoutine, 16}}}});
        const std::string a = tier_dir() + "/000A0000_00000001.so", b = tier_dir() + "/000A0000_00000002.so";
        build(a, s, man);
        build(b, s, man);
        init();
        EXPECT_EQ(publish(a), 1) << last();
        EXPECT_EQ(publish(b), -1) << last();
        EXPECT_EQ(counters().pair_aliases, 1u);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, BytesWrittenThenRestoredGoStaleThenValid) {
    in_own_process([&] {
        ASSERT_EQ(publish_routine_module(), 1) << last();
        ASSERT_EQ(call(kRoutine, 1, 1, nullptr), 1);
        psx_write_byte(kRoutine + 1, 0x11);
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().invalidations, 1u);
        psx_write_byte(kRoutine + 1, 0x10);
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 1);
        EXPECT_EQ(counters().revalidations, 1u);
        // A restore makes each candidate rehash exactly once.
        const u64 rehash = counters().rehash;
        overlay_watch_invalidate_after_ram_restore();
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 1);
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 1);
        EXPECT_EQ(counters().rehash, rehash + 1);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, AWriteIntoTheRunningFunctionBlacklistsItOnce) {
    in_own_process([&] {
        ModuleSpec s;
        s.self_write = true;
        ASSERT_EQ(publish_routine_module(s), 1) << last();
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 1);
        EXPECT_NE(last().find("blacklist self-mod entry 0x000A0000 (write 0x000A0000)"), std::string::npos) << last();
        EXPECT_EQ(counters().selfmod, 1u);
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().selfmod, 1u);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, BadEntryHandsTheAddressToTheInterpreter) {
    in_own_process([&] {
        ModuleSpec s;
        s.bad_entry = true;
        ASSERT_EQ(publish_routine_module(s), 1) << last();
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().native, 0u);
        EXPECT_EQ(counters().bad_entries, 1u);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, CandidateShortfallRejectsTheWholeModule) {
    in_own_process([&] {
        put_routine();
        // 32,700 candidates already registered.
        ovl::ManifestEntry e{};
        e.entry = 0x80100000u;
        e.defined = 1;
        e.range_count = 1;
        e.range_start[0] = 0x80100000u;
        e.range_len[0] = 4;
        for (int i = 0; i < 32700; ++i) ASSERT_EQ(ovl::cand_register(e.entry & 0x1FFFFFFFu, nullptr, &e, 0, 1), 1);
        ModuleSpec s;
        std::vector<ManifestFunction> fns;
        s.entries.clear();
        for (u32 i = 0; i < 100; ++i) {
            const u32 a = 0x800B0000u + 16 * i;
            put_routine(a);
            s.entries.push_back(a);
            fns.push_back({a, {{a, 16}}});
        }
        const std::string so = tier_dir() + "/000B0000_00000000.so";
        build(so, s, manifest_for(fns));
        init();
        EXPECT_EQ(publish(so), 0);
        EXPECT_NE(last().find("CANDIDATE TABLE SHORTFALL (32768): rejecting complete"), std::string::npos) << last();
        EXPECT_NE(last().find("(100 manifest candidates)"), std::string::npos) << last();
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, CacheOnlyUnderAnotherCodegenFolderGivesTheMismatchMessage) {
    in_own_process([&] {
        const std::string other = root + "/" + kGame + "/gcc/linux-x64/cg17_00000000_gc00000000_f2";
        tier_dir();  // this build's folder exists but is empty
        ASSERT_EQ(system(("mkdir -p " + other).c_str()), 0);
        write_file(other + "/000A0000_00000000.so", "x");
        init();
        EXPECT_NE(last().find("*** OVERLAY CACHE HASH MISMATCH: this build reads gcc/cg18_0bea7895_gc12345678_f2 but "
                              "shards exist under gcc/cg17_00000000_gc00000000_f2"),
                  std::string::npos)
            << last();
    }, [this] { TearDown(); });
}

// --- Trust: modules loaded from the cache -----------------------------------------

class OverlayTrust : public OverlayCache, public ::testing::WithParamInterface<int> {};

TEST_P(OverlayTrust, OnlyTheFilesThisProgramPublishedAreLoaded) {
    in_own_process([&] {
        put_routine();
        const std::string dir = tier_dir();
        const std::string so = dir + "/000A0000_00000000.so";
        const std::string marker = root + "/constructor_ran";
        ModuleSpec s;
        s.marker = marker;
        build(so, s, manifest_for({{kRoutine, {{kRoutine, 16}}}}));
        ASSERT_TRUE(publish_in_child(so));
        ASSERT_TRUE(exists(marker));
        unlink(marker.c_str());
        const char* expect = nullptr;
        switch (GetParam()) {
        case 0:  // untouched: loaded from the cache on demand
            break;
        case 1: {  // a file nobody published under another name
            const std::string other = dir + "/000A0000_00000001.so";
            ASSERT_EQ(rename(so.c_str(), other.c_str()), 0);
            ASSERT_EQ(rename(ovl::manifest_path_of(so).c_str(), ovl::manifest_path_of(other).c_str()), 0);
            expect = "abi preflight: rejected 1 stale DLL(s), kept 0";
            break;
        }
        case 2: {  // one byte changed after publication
            FILE* f = std::fopen(so.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            std::fseek(f, -1, SEEK_END);
            const int c = std::fgetc(f);
            std::fseek(f, -1, SEEK_END);
            std::fputc(c ^ 1, f);
            std::fclose(f);
            expect = "contents differ from what was published";
            break;
        }
        case 3: {  // the module is a link to the published bytes elsewhere in the root
            const std::string moved = root + "/moved.so";
            ASSERT_EQ(rename(so.c_str(), moved.c_str()), 0);
            ASSERT_EQ(symlink(moved.c_str(), so.c_str()), 0);
            expect = "is a symbolic link";
            break;
        }
        case 4:  // another owner
            ASSERT_EQ(lchown(so.c_str(), 65534, 65534), 0);
            expect = "is owned by another user";
            break;
        case 5:  // group-writable
            ASSERT_EQ(chmod(so.c_str(), 0664), 0);
            expect = "is writable by group or others";
            break;
        case 6: {  // the game folder is a link out of the root
            char outside[] = "/tmp/overlay_outside_XXXXXX";
            ASSERT_NE(mkdtemp(outside), nullptr);
            const std::string game = root + "/" + kGame + "/gcc";
            ASSERT_EQ(rename(game.c_str(), (std::string(outside) + "/gcc").c_str()), 0);
            ASSERT_EQ(symlink((std::string(outside) + "/gcc").c_str(), game.c_str()), 0);
            expect = "abi preflight: rejected 1 stale DLL(s), kept 0";
            break;
        }
        case 7:  // the root is writable by others
            ASSERT_EQ(chmod(root.c_str(), 0777), 0);
            expect = "is writable by others -- native modules disabled";
            break;
        }
        init();
        u32 v0 = 0;
        const int r = call(kRoutine, 4, 1, &v0);
        if (!expect) {
            EXPECT_EQ(r, 1) << last();
            EXPECT_EQ(v0, 13u);
            EXPECT_TRUE(exists(marker));
            return;
        }
        EXPECT_EQ(r, 0);
        EXPECT_NE(last().find(expect), std::string::npos) << last();
        EXPECT_FALSE(exists(marker)) << "the refused module's code ran";
    }, [this] { TearDown(); });
}
INSTANTIATE_TEST_SUITE_P(Cases, OverlayTrust, ::testing::Range(0, 8));

// --- Blocklist, switches, interrupt gate, cycle charge ------------------------------

TEST_F(OverlayCache, NativeBlockSeedsOnePhysicalEntry) {
    in_own_process([&] {
        setenv("PSX_NATIVE_BLOCK", "0x80010000, 0x10000,0", 1);
        init();
        unsetenv("PSX_NATIVE_BLOCK");
        u32 list[64];
        ASSERT_EQ(overlay_loader_native_block_list(list, 64), 1);
        EXPECT_EQ(list[0], 0x10000u);
        EXPECT_EQ(last(), "PSX_NATIVE_BLOCK seeded 1 native-block entry from '0x80010000, 0x10000,0'");
        for (u32 i = 1; i < 64; ++i) EXPECT_EQ(overlay_loader_native_block_add(0x20000u + 4 * i), (int)i + 1);
        EXPECT_EQ(overlay_loader_native_block_add(0x30000u), -1);
        EXPECT_EQ(overlay_loader_native_block_add(0x80010000u), 64);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, BlocklistedEntryIsInterpretedAndCounted) {
    in_own_process([&] {
        ASSERT_EQ(publish_routine_module(), 1) << last();
        overlay_loader_native_block_add(kRoutine);
        EXPECT_EQ(call(kRoutine, 1, 1, nullptr), 0);
        EXPECT_EQ(overlay_loader_native_block_hits(), 1u);
        EXPECT_EQ(counters().would_run_native, 1u);
        // KSEG2 is interpreted and counted as a segment alias.
        EXPECT_EQ(call(0xC00A0000u, 1, 1, nullptr), 0);
        EXPECT_EQ(counters().alias_interp, 1u);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, RateLimitThreePassesTheThirdAndSixth) {
    in_own_process([&] {
        init();
        overlay_loader_set_irq_suppress(1, 3);
        i_stat = i_mask = 0;
        for (int i = 1; i <= 6; ++i) {
            overlay_ci_wrapper(&ctx);
            uint64_t suppressed = 0, none = 0;
            overlay_loader_get_ci_skip_diag(nullptr, &suppressed, &none, nullptr, nullptr, nullptr);
            EXPECT_EQ(none, (u64)(i / 3)) << "check " << i;
            EXPECT_EQ(suppressed, (u64)(i - i / 3)) << "check " << i;
        }
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, UnitDeferredChecksDeliverNothing) {
    in_own_process([&] {
        init();
        ++g_call_unit_depth;
        overlay_ci_at_wrapper(&ctx, 0x80010000u);
        --g_call_unit_depth;
        uint64_t unit = 0, entered = 0;
        overlay_loader_get_ci_skip_diag(&unit, nullptr, nullptr, nullptr, nullptr, &entered);
        EXPECT_EQ(unit, 1u);
        EXPECT_EQ(entered, 0u);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, HalfScaleChargesOneCycleOfTwo) {
    in_own_process([&] {
        const u32 saved = g_psx_gcs_recip_q16;
        g_psx_gcs_recip_q16 = 0x8000u;
        g_psx_gcs_frac = 0;
        g_psx_cyc_batch = 0;
        const u64 before = psx_cycle_count;
        overlay_cpu_charge(0);
        EXPECT_EQ(psx_cycle_count, before);
        overlay_cpu_charge(1);
        overlay_cpu_charge(1);
        EXPECT_EQ(psx_cycle_count, before + 1);
        g_psx_gcs_recip_q16 = saved;
    }, [this] { TearDown(); });
}

TEST(OverlayLoadTiming, TicksAtTenMegahertz) {
    ovl::load_timing_from_ticks(25000, 10000000);
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    EXPECT_EQ(c.load_last_us, 2500u);
    ovl::load_timing_from_ticks(25000, 0);
    overlay_loader_read_counters(&c);
    EXPECT_EQ(c.load_last_us, 0u);
}

}  // namespace
}  // namespace overlay_test
