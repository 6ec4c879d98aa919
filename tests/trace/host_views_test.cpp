// The debug, core and mod runtime host views (trace/debug_host_view.h,
// trace/core_host_view.h, trace/mods_host_view.h) in a program of the trace
// library alone: the host does not fill them, and each
// call gives the answer a command or the core gets without the host; the calls
// without an answer leave what they were given alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "trace/core_host_view.h"
#include "trace/debug_host_view.h"
#include "trace/mods_host_view.h"

namespace {

// A table passes only when each of its bytes is 0, so one filled entry is enough to fail the
// tests, and an entry added to a table later is covered without a change here. This relies on a
// null pointer being stored as zero bits, as it is on the usual platforms.
template <typename T>
bool all_empty(const T& table) {
    // A static object is zeroed, padding included, before its initialiser runs; an automatic one
    // could hold stray padding bytes that memcmp would count as a difference.
    static const T zero{};
    return std::memcmp(&table, &zero, sizeof table) == 0;
}

// The linker alone decides the outcome: a host file linked into this program that fills one of the
// tables during start-up makes this fail before a single call is made.
TEST(TracePorts, NothingFillsTheDebugAndCoreHostViews) {
    EXPECT_TRUE(all_empty(g_debug_host_view));
    EXPECT_TRUE(all_empty(g_core_host_view));
    EXPECT_TRUE(all_empty(g_mods_host_view));
}

TEST(TracePorts, EmptyHostViewsAnswerAsAnAbsentHost) {
    // The out-arguments start at values that a default answer would change: a call that helpfully
    // wrote 0, false or an empty string would show up in the checks at the end. That is why legacy
    // starts at 1 and hidpi at true.
    double fill = -1, target = -1, adjust = -1;
    uint64_t under = 7, over = 7, total = 7, overwritten = 7;
    int legacy = 1, rate = 44100, a = -1, b = -1, c = -1, d = -1, e = -1, f = -1, g = -1, h = -1;
    bool hidpi = true;
    uint32_t table = 9, movie = 9, tick = 9, lead = 9;
    int32_t no_xa = 9;
    const char* path = "kept";
    char text[16] = "unchanged", buffer[16] = "unchanged", key_state[16] = "unchanged";
    float strength = 0.5f;
    // The records are zeroed and then marked in one field, so a call that cleared or filled the
    // whole record would lose the mark.
    LoadTransitionRecord load{};
    load.frame = 77;
    PresentRingRecord present{};
    present.frame = 88;
    QuillomarV4::HostLaunchTimingEntry entry{};
    entry.seq = 99;
    struct Case {
        const char* call;
        // std::function lets lambdas with and without captures share one vector. Those that
        // capture hold references to the locals above, so the cases must run inside this test.
        std::function<long long()> run;
        // Wide enough for each answer after its cast, from the -1 of a refused request to a 64-bit
        // total.
        long long expected;
    };
    // The usual answer is 0, meaning no, none or not taken, but three cases differ. Forcing the
    // dynamic resolution gives -1, the stage name is compared with "unknown" inside the lambda and
    // so gives 1, and a null colour table counts as a passthrough, which also gives 1.
    const std::vector<Case> cases = {
        {"audio output running",
         [&] { return debug_host_audio_out_stats(&fill, &target, &under, &over, &adjust, &legacy, &rate); }, 0},
        {"load acceleration on", [] { return (long long)debug_host_turbo_loads_enabled(); }, 0},
        {"accelerated frames", [] { return (long long)debug_host_turbo_loads_frames(); }, 0},
        {"audio sink on", [] { return (long long)debug_host_turbo_audio_sink_enabled(); }, 0},
        {"audio sink active", [] { return (long long)debug_host_turbo_audio_sink_active(); }, 0},
        {"audio sink frames", [] { return (long long)debug_host_turbo_audio_sink_frames(); }, 0},
        {"load transitions", [] { return (long long)debug_host_load_transition_total(); }, 0},
        {"load transition read", [&] { return (long long)debug_host_load_transition_get(0, &load); }, 0},
        {"present ring", [] { return (long long)debug_host_present_ring_total(); }, 0},
        {"present ring read", [&] { return (long long)debug_host_present_ring_get(0, &present); }, 0},
        {"launch timing copied",
         [&] { return (long long)debug_host_launch_timing_snapshot(&entry, 1, &total, &overwritten); }, 0},
        {"stage name unknown", [] { return (long long)(std::string(debug_host_launch_timing_stage_name(0)) == "unknown"); }, 1},
        {"netplay", [] { return debug_host_netplay_active(); }, 0},
        {"netplay host", [] { return debug_host_netplay_is_host(); }, 0},
        {"netplay rollback", [] { return debug_host_netplay_rollback_mode(); }, 0},
        {"netplay resolved", [] { return debug_host_netplay_resolved_through(); }, 0},
        {"netplay desync", [] { return debug_host_netplay_input_desync(); }, 0},
        {"netplay re-simulating", [] { return debug_host_netplay_is_resimulating(); }, 0},
        {"stack profile kept", [] { return (long long)debug_host_has_stack_profile(); }, 0},
        {"stack profile text", [&] { return (long long)debug_host_stack_profile_json(buffer, sizeof buffer); }, 0},
        {"savestate save taken", [] { return debug_host_savestate_request_save(1); }, 0},
        {"savestate load taken", [] { return debug_host_savestate_request_load(1); }, 0},
        {"screenshot staged", [] { return debug_host_present_shot_request("x.png"); }, 0},
        {"screenshot sequence", [] { return (long long)debug_host_present_shot_seq(); }, 0},
        {"screenshot written", [] { return debug_host_present_shot_ok(); }, 0},
        {"vertical sync off", [] { return debug_host_present_vsync_disabled(); }, 0},
        {"dynamic resolution off", [] { return debug_host_dynres_force(2); }, -1},
        {"dynamic resolution text", [&] { return debug_host_dynres_status_json(buffer, sizeof buffer); }, 0},
        {"display aspect applied", [] { return debug_host_display_aspect(16, 9, 0); }, 0},
        {"window size applied", [] { return debug_host_window_size(640, 480); }, 0},
        {"native wide", [] { return debug_host_native_wide(); }, 0},
        {"scanlines", [&] { return debug_host_scanlines(&strength); }, 0},
        {"core self-check", [] { return core_host_selfcheck_enabled(); }, 0},
        {"core self-check poll", [] { return core_host_selfcheck_poll(nullptr, 0x80010000u); }, 0},
        {"core timing restored", [] { return core_host_boot_state_cpu_timing_restored(); }, 0},
        {"core netplay", [] { return core_host_netplay_active(); }, 0},
        {"CD bisection log", [] { return core_host_netplay_cd_bisect_active(); }, 0},
        {"core re-simulating", [] { return core_host_netplay_is_resimulating(); }, 0},
        {"simulation tick", [] { return (long long)core_host_netplay_sim_tick(); }, 0},
        {"rollback's held block", [] { return (long long)core_host_netplay_rb_sticky_bb_pc(); }, 0},
        {"screen kind named", [&] { return core_host_screen_kind_from_name("crt", &a); }, 0},
        {"colour table made", [] {
             const ColorLutParams params{1, -1.0, 0};
             // Only the comparison with null leaves the lambda. The expected 0 means that no table
             // was made, so there is none to destroy.
             return (long long)(core_host_color_lut_create(&params) != nullptr);
         }, 0},
        {"no table changes nothing", [] { return core_host_color_lut_is_passthrough(nullptr); }, 1},
        {"mods netplay", [] { return mods_host_netplay_active(); }, 0},
        {"lobby offer", [] { return (long long)(mods_host_lobby_match_caps() != nullptr); }, 0},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a wrong answer, and the label
    // names the call that gave it.
    for (const Case& k : cases) EXPECT_EQ(k.run(), k.expected) << k.call;
    // The calls without an answer leave what they were given alone.
    debug_host_fmv_config(&a, &table, &movie, &no_xa, &path);
    // Both switches are asked to go on, and the reads further down must still give 0: without the
    // host there is no word to hold the request.
    debug_host_set_turbo_loads_enabled(1);
    debug_host_set_turbo_audio_sink_enabled(1);
    // The same text, tick and lead go to both netplay calls. Sharing them is fine because neither
    // call may write, but a failure does not tell which of the two did.
    debug_host_netplay_diag_snapshot(text, sizeof text, &tick, &lead);
    debug_host_netplay_admit_wait_info(text, sizeof text, &tick, &lead);
    debug_host_savestate_status_json(buffer, sizeof buffer);
    debug_host_dynres_summary(&a, &b, &c, &d);
    // This call takes all the single-letter ints but d, which the summary call above takes, so
    // between them the loop over a to h has a call behind each variable.
    debug_host_video_resolution_info(&a, &b, &c, &hidpi, &e, &f, &g, &h);
    debug_host_set_native_wide(1);
    debug_host_toggle_key("1", key_state, sizeof key_state);
    debug_host_set_scanlines(1, 0.25f);
    // With the entries empty there is no host function to receive the null pointers passed here
    // and below.
    core_host_savestate_poll(nullptr, 0x80010000u);
    core_host_boot_state_trigger_capture(nullptr);
    core_host_boot_state_cpu_timing_clear();
    core_host_savestate_set_disc_scope(2);
    core_host_color_lut_destroy(nullptr);
    {
        // The inner braces end the object's life before the checks below, so whatever it does on
        // destruction has happened by then. Setting ok first makes it a step that ended well.
        ModsTimingScope step(4, "pkg", "feature");
        step.ok = 1;
    }
    // Checked again after the calls, since an accessor that installed an entry on first use would
    // pass the earlier test and fail here.
    EXPECT_TRUE(all_empty(g_core_host_view));
    EXPECT_TRUE(all_empty(g_mods_host_view));
    EXPECT_EQ(debug_host_turbo_loads_enabled(), 0);
    EXPECT_EQ(debug_host_turbo_audio_sink_enabled(), 0);
    EXPECT_EQ(fill, -1);
    EXPECT_EQ(legacy, 1);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(under, 7u);
    EXPECT_EQ(total, 7u);
    EXPECT_EQ(overwritten, 7u);
    // The marks set before the cases ran: a refused read must leave the caller's record as it was,
    // not zero it.
    EXPECT_EQ(load.frame, 77u);
    EXPECT_EQ(present.frame, 88u);
    EXPECT_EQ(entry.seq, 99u);
    EXPECT_EQ(table, 9u);
    EXPECT_EQ(no_xa, 9);
    EXPECT_STREQ(path, "kept");
    EXPECT_EQ(tick, 9u);
    EXPECT_EQ(lead, 9u);
    // Writing even an empty string would put a terminator in the first byte, and the comparison
    // would then see "" instead of "unchanged".
    EXPECT_STREQ(text, "unchanged");
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_STREQ(key_state, "unchanged");
    for (int v : {a, b, c, d, e, f, g, h}) EXPECT_EQ(v, -1);
    EXPECT_TRUE(hidpi);
    // 0.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(strength, 0.5f);
}

// Without the host's colour table, a colour maps through the plain expansion
// of its 5-bit components.
TEST(TracePorts, EmptyColourTableGivesThePlainExpansion) {
    struct Case {
        // Red sits in bits 0 to 4, green in bits 5 to 9 and blue in bits 10 to 14: 0x001F is full
        // red and 0x7C00 full blue.
        uint16_t colour;
        // Each 5-bit component moves up by three bits with the low bits left at 0, so the full
        // value 31 gives 0xF8 and not 0xFF.
        uint8_t r, g, b;
    };
    // The last case has the value 1 in each component and bit 15 set as well: 0x8421 gives 0x08
    // three times, so the top bit must not leak into blue.
    const Case cases[] = {
        {0x0000, 0x00, 0x00, 0x00}, {0x7FFF, 0xF8, 0xF8, 0xF8}, {0x001F, 0xF8, 0x00, 0x00},
        {0x03E0, 0x00, 0xF8, 0x00}, {0x7C00, 0x00, 0x00, 0xF8}, {0x8421, 0x08, 0x08, 0x08},
    };
    for (const Case& k : cases) {
        // No case expects 1, so a component the call fails to write is caught even where the
        // expected value is 0.
        uint8_t r = 1, g = 1, b = 1;
        core_host_color_lut_map555(nullptr, k.colour, &r, &g, &b);
        EXPECT_EQ(r, k.r) << std::hex << k.colour;
        EXPECT_EQ(g, k.g) << std::hex << k.colour;
        EXPECT_EQ(b, k.b) << std::hex << k.colour;
    }
}

}  // namespace
