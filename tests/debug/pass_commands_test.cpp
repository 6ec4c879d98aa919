// The render-pass and VR commands on the real engine: the plug-in calls change
// the engine's statistics and the VR layer's records, and the commands read
// them back through the loopback client.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "json_value.h"
#include "renderer/passes/pass_plugin.h"
#include "renderer/passes/pass_records.h"
#include "renderer/passes/render_pass.h"
#include "renderer/passes/vr_hooks.h"
#include "runtime/cpu/cpu_state.h"
#include "server_client.h"

using debug_test::Json;

namespace {

// Handed to the debug client by both tests, and to the pass call in the first.
CPUState g_cpu;

// A reply that is not JSON fails the test without stopping it: the caller goes on with whatever
// was parsed, and the message carries the request, the parser's reason and at most 400 characters
// of the reply.
Json ask_json(const std::string& request) {
    const std::string r = debug_client::ask(request);
    Json j;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(r, &j, &error)) << request << ": " << error << "\n" << r.substr(0, 400);
    return j;
}

// Answers 1, so the 0 expected from the pass call cannot be blamed on this callback.
int draws(CPUState*, void*, uint32_t) { return 1; }

TEST(PassCommands, RenderPassStatsReadTheEnginesRefusals) {
    debug_client::start_with_cpu("pass_cmds_", &g_cpu);
    // The checks below compare absolute counts with n, so counts left by an earlier test in the
    // same process would break them.
    render_pass_reset_session();
    struct Case {
        uint32_t struct_size, argument;
        uint16_t x, y, w, h;
    } cases[] = {{16, 65536, 8, 16, 32, 24}, {16, 0, 1, 2, 3, 4}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const PSXModRenderPassRequest r{c.struct_size, c.argument, c.x, c.y, c.w, c.h};
        EXPECT_EQ(psx_mod_render_pass(&g_cpu, &r, draws, nullptr), 0);
        ++n;
        const Json j = ask_json(R"({"cmd":"render_pass_stats","id":3})");
        // Both counters must move together: after the second case, two attempts and two refusals.
        EXPECT_EQ(j["pass_attempts"].number, n);
        EXPECT_EQ(j["argument_refused"].number, n);
        const Json& f = j["last_failure"];
        EXPECT_EQ(f["reason"].text, "arguments");
        EXPECT_EQ(f["attempt"].number, n);
        EXPECT_EQ(f["alpha_q16"].number, c.argument);
        EXPECT_EQ(f["struct_size"].number, c.struct_size);
        // The four numbers differ within each case, so swapped fields would show.
        EXPECT_EQ(f["rect"]["x"].number, c.x);
        EXPECT_EQ(f["rect"]["y"].number, c.y);
        EXPECT_EQ(f["rect"]["w"].number, c.w);
        EXPECT_EQ(f["rect"]["h"].number, c.h);
    }
    render_pass_reset_session();
}

TEST(PassCommands, VrCommandsReadTheVrLayersRecords) {
    debug_client::start_with_cpu("pass_cmds_", &g_cpu);
    EXPECT_EQ(psx_openxr_enable(1), 0);
    EXPECT_EQ(ask_json(R"({"cmd":"openxr_stats","id":4})")["last_failure"].text, "not_compiled");
    PsxOpenXrInput in{};
    in.struct_size = 96;
    for (uint64_t k = 1; k <= 2; ++k) {
        // Stops the test on failure, since the next line compares the sequence this call wrote
        // into the record.
        ASSERT_EQ(psx_openxr_input(&in), 1);
        EXPECT_EQ(ask_json(R"({"cmd":"openxr_input","id":5})")["sequence"].number, (double)in.sequence) << k;
    }
    // The record began zeroed; without this check, a sequence stuck at 0 on both sides would pass.
    EXPECT_GT(in.sequence, 0u);
    const uint64_t hands = psx_openxr_recenter();
    const Json h = ask_json(R"({"cmd":"openxr_hands","id":6})");
    EXPECT_TRUE(h["ok"].b);
    EXPECT_EQ(h["sequence"].number, (double)hands);
    // The largest 32-bit unsigned value, which a double holds exactly.
    EXPECT_EQ(h["age_ms"].number, 4294967295.0);
}

}  // namespace
