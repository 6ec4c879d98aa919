// The native-versus-interpreter shadow comparison on real modules: the
// interpreter runs the routine in RAM, the module runs against the replay.
#include <cstring>
#include <string>

#include "overlay_env.h"

namespace overlay_test {
namespace {

// Each test publishes a module whose body gives a wrong v0, calls the routine and reads what the
// comparison left behind: the totals, the JSON dump and the candidate entry. publish_routine has
// to come first, since the other helpers read the state it sets up. A divergence sets the entry's
// device_touch, which keeps later calls interpreted until a test clears it.
class OverlayShadow : public OverlayCache {
protected:
    // A failed ASSERT_EQ leaves just this helper: the diff mode is then not switched on and the
    // calling test body goes on.
    void publish_routine(const ModuleSpec& spec, const std::vector<u32>& words = kRoutineWords) {
        put_routine(kRoutine, words);
        const std::string so = tier_dir() + "/000A0000_00000000.so";
        build(so, spec, manifest_for({{kRoutine, {{kRoutine, (u32)words.size() * 4}}}}));
        init();
        ASSERT_EQ(publish(so), 1) << overlay_loader_last_msg();
        overlay_loader_set_diff_mode(1);
    }
    u64 comparisons() {
        uint64_t c = 0;
        overlay_loader_get_shadow_summary(&c, nullptr, nullptr);
        return c;
    }
    u64 divergences() {
        uint64_t d = 0;
        overlay_loader_get_shadow_summary(nullptr, &d, nullptr);
        return d;
    }
    std::string dump() {
        // The text is copied out by its returned length, so a later dump that reuses the static
        // buffer does not change it.
        static char buf[1 << 16];
        return std::string(buf, overlay_loader_dump_shadow(buf, sizeof buf));
    }
    ovl::Candidate& cand() {
        // The mask drops the segment bits: 0x800A0000 would become 0x000A0000. A negative result
        // fails the test, and entry 0 stands in for it.
        const int c = ovl::exact_first(kRoutine & 0x1FFFFFFFu);
        EXPECT_GE(c, 0);
        return ovl::s_cands[c < 0 ? 0 : c];
    }
};

TEST_F(OverlayShadow, OneRegisterDiffersGivesKindTwoAndLaterCallsAreInterpreted) {
    in_own_process([&] {
        ModuleSpec s;
        // For a0 = 5 and a1 = 7 this gives 5 * 3 + 7 + 1 = 23 (0x17), one more than the
        // interpreter's 22 (0x16).
        s.body = "ctx->gpr[2] = ctx->gpr[4] * 3u + ctx->gpr[5] + 1u;";
        publish_routine(s);
        u32 v0 = 0;
        ASSERT_EQ(call(kRoutine, 5, 7, &v0), 1);
        EXPECT_EQ(v0, 22u);  // the interpreted result stays
        EXPECT_EQ(comparisons(), 1u);
        EXPECT_EQ(divergences(), 1u);
        const std::string d = dump();
        EXPECT_NE(d.find("\"kind\":2,\"index\":2,\"reg\":2,\"reg_native\":\"0x00000017\",\"reg_interp\":\"0x00000016\""),
                  std::string::npos)
            << d;
        EXPECT_EQ(cand().diff_passes, 0u);
        EXPECT_EQ(cand().device_touch, 1);
        EXPECT_EQ(psx_overlay_shadow_diff_active(), 0);
        EXPECT_EQ(overlay_loader_get_native_exec(), 1);
        char detail[2048];
        overlay_loader_dump_shadow_detail(detail, sizeof detail);
        EXPECT_NE(std::string(detail).find("{\"r\":2,\"name\":\"v0\",\"native\":\"0x00000017\",\"interp\":\"0x00000016\"}"),
                  std::string::npos)
            << detail;
        // Interpreted from now on: no further comparison and no native run.
        const u64 native_before = counters().native;
        EXPECT_EQ(call(kRoutine, 5, 7, &v0), 0);
        EXPECT_EQ(comparisons(), 1u);
        EXPECT_EQ(counters().native, native_before);
    }, [this] { TearDown(); });
}

TEST_F(OverlayShadow, SeventeenthDivergenceOfAnEntryIsCountedNotRecorded) {
    in_own_process([&] {
        ModuleSpec s;
        s.body = "ctx->gpr[2] = 0x55u;";
        publish_routine(s);
        // One call more than the 16 records kept for an entry: the total reaches 17 while the dump
        // stays at 16.
        for (int i = 0; i < 17; ++i) {
            cand().device_touch = 0;  // let the same entry be compared again
            ASSERT_EQ(call(kRoutine, 1, 1, nullptr), 1);
        }
        EXPECT_EQ(divergences(), 17u);
        const std::string d = dump();
        size_t records = 0;
        for (size_t at = d.find("{\"seq\""); at != std::string::npos; at = d.find("{\"seq\"", at + 1)) ++records;
        EXPECT_EQ(records, 16u) << d;
    }, [this] { TearDown(); });
}

}  // namespace
}  // namespace overlay_test
