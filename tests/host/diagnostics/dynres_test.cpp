// Dynamic resolution with scripted doubles of the renderer and the
// controllers: the set-up's floor and ceiling and its line, the forced level,
// the status JSON's two shapes (parsed by Python's json), the trace file, and
// the frame driver's holds, events and mode changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/child_program.h"
#include "config/game/runtime_config.h"
#include "dynres_doubles.h"
#include "gpu/gpu_state.h"
#include "host/present/dynres.h"
#include "host/frame/host_frame.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/diagnostics/dispatch_trace.h"

namespace fs = std::filesystem;
namespace dd = dynres_double;

namespace {

// Fixture that puts the globals read by the set-up and the driver into a known state before each
// test, and restores the frame period and switches the feature off after it. A test scripts the
// doubles, calls setup(), then advances with frame() and checks the recorded calls, the samples
// and g_dynres. The first frame() after a set-up is a baseline that gives no sample.
class Dynres : public ::testing::Test {
protected:
    void SetUp() override {
        dd::reset();
        g_gl_active = true;
        g_video_dynres = 1;
        g_video_dynres_env = -1;
        g_video_dynres_min = 720;
        g_video_dynres_min_env = 0;
        g_video_ref_lines = 240;
        s_presentation_fast_forward = 0;
        unsetenv("PSX_DYNRES_FORCE");
        unsetenv("PSX_DYNRES_TRACE");
        fntrace_restore_game_started(1);
        gpu_init();
        gpu_write_gp1(0x08000001);  // 320x240, 15-bit
        gpu_write_gp1(0x03000000);  // display on
        period = g_frame_period_ms;
        // Fixed at 60 Hz so that a sample's budget can be compared with 1/60 s; the value found
        // here is restored in TearDown().
        g_frame_period_ms = 1000.0 / 60.0;
    }
    void TearDown() override {
        // Closed before the record is replaced, which would lose the pointer. A test that closes
        // the file itself must set the pointer to null, or it would be closed twice.
        if (g_dynres.trace) std::fclose(g_dynres.trace);
        g_dynres = DynresRecord{};
        g_gl_active = false;
        g_video_dynres = 0;
        g_video_dynres_min = 720;
        g_frame_period_ms = period;
        unsetenv("PSX_DYNRES_FORCE");
        unsetenv("PSX_DYNRES_TRACE");
    }
    // Set-up with the renderer at `level` below `ceiling`; returns stdout.
    std::string setup(int ceiling, int level = 1) {
        // Ceiling and level must be in the script before the set-up reads them. Earlier recorded
        // calls are kept, so a test that sets up twice has to clear them before it counts.
        dd::g.ceiling = ceiling;
        dd::g.level = level;
        testing::internal::CaptureStdout();
        dynres_setup();
        return testing::internal::GetCapturedStdout();
    }
    // The baseline frame and the game-entry frame, then a clean record.
    void settle() {
        frame();
        frame();
        dd::g.calls.clear();
        dd::g.pc_samples.clear();
        dd::g.rt_samples.clear();
    }
    // One driver frame, the ledger moving by a frame's worth.
    void frame() {
        dd::g.ledger.render_pass_ticks += 1000;
        dynres_frame_step();
    }
    double period = 0;
};

TEST_F(Dynres, SetUpFloorCeilingAndItsLine) {
    struct Case {
        const char* name;
        int ceiling;
        const char* floor;  // PSX_DYNRES_MIN text
        int requested;      // setting
        bool gl;
        const char* line;   // what the set-up prints ("" nothing)
        bool enabled;
        // 0 marks a case in which dynres_init must not be called.
        int floor_level;
    };
    // The floor level is the requested line count in units of 240 lines, so 720 gives 3; 1080 asks
    // for more than the ceiling of 2 and is cut to 2. Floor and ceiling are then equal, which
    // leaves no level to move to: the controllers are still initialised, but the feature stays
    // disabled.
    const Case cases[] = {
        {"720 lines on 240 under 5x", 5, "720", 1, true, "quillomar: dynamic resolution on: 3x..5x (720..1200 lines)\n",
         true, 3},
        {"native floor", 4, "native", 1, true, "quillomar: dynamic resolution on: 1x..4x (240..960 lines)\n", true, 1},
        {"1080 lines capped by the ceiling", 2, "1080", 1, true,
         "quillomar: dynamic resolution inert (floor = ceiling): 2x..2x (480..480 lines)\n", false, 2},
        {"ceiling 1, asked for", 1, "720", 1, true,
         "quillomar: dynamic resolution off: the internal scale is fixed here (1x, the high-resolution window, or "
         "dual raster)\n",
         false, 0},
        {"ceiling 1, not asked for", 1, "720", 0, true, "", false, 0},
        {"no OpenGL", 5, "720", 1, false, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dd::reset();
        g_gl_active = c.gl;
        g_video_dynres = c.requested;
        int floor_value = 0;
        ASSERT_TRUE(psx_ir_parse(c.floor, &floor_value));
        g_video_dynres_min_env = floor_value;
        EXPECT_EQ(setup(c.ceiling), c.line);
        EXPECT_EQ(g_dynres.enabled, c.enabled);
        const std::vector<dd::Call> init = dd::calls("dynres_init");
        if (c.floor_level == 0) {
            EXPECT_TRUE(init.empty());
            continue;
        }
        ASSERT_EQ(init.size(), 1u);
        EXPECT_EQ(init[0].a, c.floor_level);
        EXPECT_EQ(init[0].b, c.ceiling);
        ASSERT_EQ(dd::calls("dynrt_init").size(), 1u);
        int enabled = -1, level = -1, floor = -1, ceiling = -1;
        psx_dynres_summary(&enabled, &level, &floor, &ceiling);
        EXPECT_EQ(enabled, c.enabled ? 1 : 0);
        // While disabled the summary reports floor 0, even in the capped case where the controller
        // was given 2; the ceiling is reported either way.
        EXPECT_EQ(floor, c.enabled ? c.floor_level : 0);
        EXPECT_EQ(ceiling, c.ceiling);
        psx_dynres_summary(nullptr, nullptr, nullptr, nullptr);  // every output optional
    }
}

TEST_F(Dynres, ForcedFromTheEnvironmentEnablesEvenAtFloorEqualsCeiling) {
    setenv("PSX_DYNRES_FORCE", "2", 1);
    const std::string out = setup(3);  // 720 lines: floor 3 = ceiling 3
    EXPECT_TRUE(g_dynres.enabled);
    EXPECT_EQ(out, "quillomar: dynamic resolution on: 3x..3x (720..720 lines)\n");
    ASSERT_EQ(dd::calls("dynres_force").size(), 1u);
    // Both controllers receive the request of 2. The double answers 3, so the renderer goes from 1
    // to 3, and a host that used the request instead of the answer would leave it at 2.
    EXPECT_EQ(dd::calls("dynres_force")[0].a, 2);
    ASSERT_EQ(dd::calls("dynrt_force").size(), 1u);
    EXPECT_EQ(dd::g.level, 3) << "the renderer steps to the level the controller returned";
    // Not a positive whole number: ignored.
    for (const char* bad : {"0", "-2", "two", "2x", ""}) {
        setenv("PSX_DYNRES_FORCE", bad, 1);
        dd::reset();
        setup(3);
        EXPECT_FALSE(g_dynres.enabled) << bad;
        EXPECT_TRUE(dd::calls("dynres_force").empty()) << bad;
    }
}

TEST_F(Dynres, ForceGoesToTheControllerInChargeAndIsRefusedWhileOff) {
    setup(1);  // off
    EXPECT_EQ(psx_dynres_force(2), -1);
    EXPECT_TRUE(dd::calls("dynres_force").empty());
    EXPECT_TRUE(dd::calls("step").empty());
    EXPECT_EQ(dd::g.level, 1);

    setup(5, 4);
    ASSERT_TRUE(g_dynres.enabled);
    // The double answers one above the request: 3 gives 4, where the renderer already is, so no
    // step follows; 2 gives 3, so the renderer steps from 4 to 3 and the step stays pending.
    EXPECT_EQ(psx_dynres_force(3), 4) << "the controller's answer";
    EXPECT_EQ(dd::g.level, 4) << "already there: no step";
    EXPECT_FALSE(g_dynres.step_pending);
    EXPECT_EQ(psx_dynres_force(2), 3);
    EXPECT_EQ(dd::g.level, 3);
    EXPECT_TRUE(g_dynres.step_pending);
    EXPECT_EQ(g_dynres.last_from, 4);
    EXPECT_EQ(g_dynres.last_to, 3);
    EXPECT_GE(g_dynres.last_step_ms, 0.0);
    EXPECT_TRUE(dd::calls("dynrt_force").size() == 0);
    // Setting the flag directly changes the controller in charge without running a frame, so no
    // mode-switch hold or re-initialisation mixes in.
    g_dynres.render_thread_mode = true;
    EXPECT_EQ(psx_dynres_force(4), 5);
    EXPECT_EQ(dd::calls("dynrt_force").size(), 1u);
    EXPECT_EQ(dd::g.level, 5);
}

// The keys of the JSON object `body` (wrapped in braces), in order, as
// Python's json reads them; nested objects as name{keys}.
std::string python_keys(const std::string& body) {
    const fs::path dir = fs::temp_directory_path() / "zendrel_dynres_json";
    fs::create_directories(dir);
    std::ofstream(dir / "status.json") << "{" << body << "}";
    // The hook keeps each object as a list of key and value pairs, so the order survives and a
    // repeated key shows up twice instead of being merged. For example, a body of
    // "a":1,"b":{"c":2} prints a,b{c}.
    const char* script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]),object_pairs_hook=lambda p:p)\n"
        "print(','.join(k+('{'+','.join(x for x,_ in v)+'}' if isinstance(v,list) else '') for k,v in d))\n";
    std::string out;
    const int rc = host_test::run_child(ZENDREL_PYTHON, {"-c", script, (dir / "status.json").string()}, dir, &out);
    EXPECT_EQ(rc, 0) << out;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST_F(Dynres, StatusJsonBothShapesParseWithExactlyTheirKeys) {
    setup(5, 4);
    // The floor is 3 and the ceiling 5, so the double blocks 4 and 5 and answers 0 for 3, which is
    // why up_blocked lists just those two. Level 4 on 240 lines gives the 960 internal lines
    // checked below.
    dd::g.blocked_s = 2.5;  // levels 4 and 5 blocked upward
    char buf[4096];
    const int n = psx_dynres_status_json(buf, sizeof buf);
    ASSERT_GT(n, 0);
    ASSERT_LT(n, (int)sizeof buf);
    EXPECT_EQ(python_keys(buf),
              "enabled,requested,ceiling,floor,level,internal_lines,forced,load,late,vblank_hz,scaled_share,hold,"
              "hold_s,last_reason,downs,ups,undos,relapses,windows,held_windows,steps,deferred,last_from,last_to,"
              "last_ms,last_interval_ms,last_prep_ms,last_seed_ms,last_rects_ms,last_wide_ms,hr_reallocs,"
              "wide_reallocs,step_cost_ms,down_blocked_s,up_blocked{4,5}");
    const std::string body(buf);
    EXPECT_NE(body.find("\"enabled\":1,\"requested\":1,\"ceiling\":5,\"floor\":3,\"level\":4,\"internal_lines\":960,"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("\"up_blocked\":{\"4\":2.5,\"5\":2.5}"), std::string::npos) << body;

    // The flag alone selects the second shape. The hold name gets quotation marks to check that
    // they are escaped, and without blocked levels up_blocked must be an empty object.
    g_dynres.render_thread_mode = true;
    std::snprintf(g_dynres.hold_name, sizeof g_dynres.hold_name, "savestate \"load\"");
    dd::g.blocked_s = 0;
    ASSERT_GT(psx_dynres_status_json(buf, sizeof buf), 0);
    EXPECT_EQ(python_keys(buf),
              "mode,enabled,requested,ceiling,floor,level,internal_lines,forced,load,budget,bp_share,guest_hz,cpu_ms,"
              "gpu_ms,guest_bound,over,scaled_share,hold,hold_s,last_reason,downs,ups,undos,relapses,windows,"
              "held_windows,guest_bound_windows,thin_windows,steps,last_from,last_to,last_ms,frames_measured,"
              "gpu_frames,frames_dropped,down_blocked_s,up_blocked{},fast_downs,descent_armed");
    EXPECT_NE(std::string(buf).find("\"hold\":\"savestate \\\"load\\\"\""), std::string::npos) << buf;

    // Off: the present-paced shape with enabled 0 and floor 0.
    setup(1);
    ASSERT_GT(psx_dynres_status_json(buf, sizeof buf), 0);
    EXPECT_NE(std::string(buf).find("\"enabled\":0,\"requested\":1,\"ceiling\":1,\"floor\":0,"), std::string::npos)
        << buf;
    EXPECT_NE(std::string(buf).find("\"up_blocked\":{}"), std::string::npos) << buf;

    // A small buffer is never overrun and stays terminated.
    char small[16];
    std::memset(small, 'x', sizeof small);
    // Told of 10 bytes out of 16, the function may write 9 characters and the terminator, so byte
    // 10 must keep its x. The return value is the length the full text needs, which is how a
    // caller can tell that it was cut.
    const int want = psx_dynres_status_json(small, 10);
    EXPECT_GT(want, 10);
    EXPECT_EQ(std::strlen(small), 9u);
    EXPECT_EQ(small[10], 'x');
}

std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST_F(Dynres, TraceFileHeaderStepRowsAndDecisionRows) {
    const fs::path dir = fs::temp_directory_path() / "zendrel_dynres_trace";
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.csv";
    fs::remove(trace);
    setenv("PSX_DYNRES_TRACE", trace.c_str(), 1);
    setup(5, 4);
    ASSERT_NE(g_dynres.trace, nullptr);
    frame();  // baseline
    // The decision and the step it causes are reported a frame apart: this frame writes the
    // decision row, the next one the step row, and the third writes nothing. The scripted level
    // and decision are used up by one sample, so nothing repeats.
    dd::g.next_level = 3;
    dd::g.decision = "down load 1.20";
    frame();  // decides and steps 4 -> 3
    frame();  // reports the step
    frame();  // nothing new: no row
    // The mode flag and the double's answer change together; if they differed, the driver would
    // see a switch and initialise the controller again.
    g_dynres.render_thread_mode = true;
    dd::g.render_thread = true;  // stays in render-thread mode (no switch)
    dd::g.rt.frames_consumed = 2;
    dd::g.costs.cpu_ns = 8000000;
    dd::g.costs.gpu_ns = 9000000;
    dd::g.costs.gpu_frames = 3;  // the GPU timing measured three frames
    dd::g.decision = "up";
    dd::g.next_level = 4;
    frame();
    dd::g.decision = "hold";
    // This frame writes two rows: first the step from 3 to 4 that the frame before made, then the
    // new decision.
    frame();
    // Closing writes out buffered rows before the file is read, and the null pointer keeps
    // TearDown() from closing it again.
    std::fclose(g_dynres.trace);
    g_dynres.trace = nullptr;
    const std::vector<std::string> l = lines_of(trace);
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0], "t_s,level,load,late,vblank_hz,decision");
    auto fields = [](const std::string& s) {
        std::vector<std::string> f;
        std::stringstream in(s);
        for (std::string x; std::getline(in, x, ',');) f.push_back(x);
        // getline gives no field after a trailing comma, so the empty last one is added here:
        // "1,2," counts as three.
        if (!s.empty() && s.back() == ',') f.push_back("");
        return f;
    };
    const std::vector<std::string> decided = fields(l[1]);
    ASSERT_EQ(decided.size(), 6u) << l[1];
    EXPECT_EQ(decided[1], "3");
    EXPECT_EQ(decided[5], "down load 1.20");
    const std::vector<std::string> step = fields(l[2]);
    ASSERT_EQ(step.size(), 6u) << l[2];
    EXPECT_EQ(step[1], "3");
    EXPECT_EQ(step[5].rfind("step 4->3 ", 0), 0u) << l[2];
    EXPECT_NE(step[5].find(" ms interval "), std::string::npos) << l[2];
    EXPECT_EQ(l[3], "# render thread: t_s,level,load,bp_share,guest_hz,cpu_ms,gpu_ms,guest_bound,decision");
    const std::vector<std::string> rt = fields(l[4]);
    ASSERT_EQ(rt.size(), 9u) << l[4];
    EXPECT_EQ(rt[1], "4");
    EXPECT_EQ(rt[5], "4.00") << "8 ms of CPU over two frames";
    EXPECT_EQ(rt[6], "3.00") << "9 ms of GPU over the three frames it measured";
    EXPECT_EQ(rt[8], "up");
    // A step row keeps its text in the sixth column under the render thread's nine-column header
    // too, so it is still found at index 5.
    EXPECT_EQ(fields(l[5])[5].rfind("step 3->4 ", 0), 0u) << l[5];
    EXPECT_EQ(fields(l[6]).back(), "hold");
    EXPECT_GE(std::stod(rt[0]), std::stod(decided[0]));

    // A path that cannot be opened leaves tracing off without a message.
    setenv("PSX_DYNRES_TRACE", (dir / "missing" / "t.csv").c_str(), 1);
    EXPECT_EQ(setup(5, 4), "quillomar: dynamic resolution on: 3x..5x (720..1200 lines)\n");
    EXPECT_EQ(g_dynres.trace, nullptr);
}

TEST_F(Dynres, RenderThreadSavestateLoadHoldsAndArmsADescent) {
    setup(5, 4);
    settle();
    dd::g.render_thread = true;
    frame();  // the render thread started: controller re-initialised, 1 s hold
    ASSERT_TRUE(g_dynres.render_thread_mode);
    // settle() dropped the set-up's own initialisation, so the one counted here comes from the
    // switch.
    ASSERT_EQ(dd::calls("dynrt_init").size(), 1u);
    EXPECT_EQ(dd::calls("dynrt_init")[0].c, 4) << "starts from the renderer's level";
    ASSERT_EQ(dd::calls("dynrt_hold").size(), 1u);
    EXPECT_EQ(dd::calls("dynrt_hold")[0].a, 1.0);
    EXPECT_STREQ(g_dynres.hold_name, "render thread started");
    frame();
    EXPECT_EQ(dd::calls("dynrt_hold").size(), 1u) << "no hold without a reason";

    struct Case {
        const char* name;
        bool fast_forward;  // an event beside the load
        double hold;
    };
    // Both rounds ask for 2 seconds. A load alone is cut to 0.5, while a load during fast-forward
    // keeps the full 2.0; either way the descent is armed and the hold is named after the load,
    // not after fast-forward.
    for (const Case& c : {Case{"alone: shortened", false, 0.5}, Case{"with an event", true, 2.0}}) {
        SCOPED_TRACE(c.name);
        dd::g.calls.clear();
        dynres_request_post_load_hold(2.0);
        s_presentation_fast_forward = c.fast_forward ? 1 : 0;
        frame();
        s_presentation_fast_forward = 0;
        ASSERT_EQ(dd::calls("dynrt_hold").size(), 1u);
        EXPECT_EQ(dd::calls("dynrt_hold")[0].a, c.hold);
        EXPECT_EQ(dd::calls("dynrt_arm_descent").size(), 1u);
        EXPECT_STREQ(g_dynres.hold_name, "savestate load");
        EXPECT_EQ(g_dynres.post_load_hold_s, 0.0) << "consumed";
        EXPECT_EQ(dd::g.rt_samples.back().event, c.fast_forward ? 1 : 0);
    }
}

TEST_F(Dynres, GameEntryHoldsFiveSecondsOrHalfASecondUnderTheRenderThread) {
    for (const bool rt : {false, true}) {
        SCOPED_TRACE(rt ? "render thread" : "main thread");
        setup(5, 4);
        // Flag and double are set to the same mode, so no switch happens and no hold of its own
        // adds to the count.
        g_dynres.render_thread_mode = rt;
        dd::g.render_thread = rt;
        // The game must count as not started before the first frame, so that the later change to 1
        // is seen as game entry. Until then frames are marked as events but carry no hold.
        fntrace_restore_game_started(0);
        frame();  // baseline
        frame();  // boot: an event, no hold
        const std::string hold = rt ? "dynrt_hold" : "dynres_hold";
        EXPECT_TRUE(dd::calls(hold).empty());
        if (rt) EXPECT_EQ(dd::g.rt_samples.back().event, 1);
        else EXPECT_EQ(dd::g.pc_samples.back().event, 1);
        EXPECT_STREQ(g_dynres.hold_name, "boot");
        fntrace_restore_game_started(1);
        frame();  // game entry
        ASSERT_EQ(dd::calls(hold).size(), 1u);
        EXPECT_EQ(dd::calls(hold)[0].a, rt ? 0.5 : 5.0);
        // Under the render thread game entry also arms a descent, as a savestate load does; in the
        // main-thread mode none is armed.
        EXPECT_EQ(dd::calls("dynrt_arm_descent").size(), rt ? 1u : 0u);
        EXPECT_STREQ(g_dynres.hold_name, "game entry");
        if (rt) EXPECT_EQ(dd::g.rt_samples.back().event, 0);
        else EXPECT_EQ(dd::g.pc_samples.back().event, 0);
        frame();  // later frames: no reason
        EXPECT_EQ(dd::calls(hold).size(), 1u);
        dd::reset();
    }
}

TEST_F(Dynres, FmvAndFastForwardHoldOneSecondWithTheEventAndDropTheGenerationShare) {
    setup(5, 4);
    g_dynres.render_thread_mode = true;
    dd::g.render_thread = true;
    frame();  // baseline
    // Frame generation: 4 frames measured at 2 ms each, then 3 generated.
    auto generate = [] {
        // The cost per frame is 8 ms over 4 measured, so 2 ms; three generated frames make 6 ms,
        // spread over the one frame consumed, which is the 0.006 s expected below.
        dd::g.fg_measured += 4;
        dd::g.fg_cost_ns += 8000000;
        dd::g.fg_generated += 3;
        dd::g.rt.frames_consumed += 1;
    };
    generate();
    frame();
    ASSERT_FALSE(dd::g.rt_samples.empty());
    EXPECT_NEAR(dd::g.rt_samples.back().gen_share_s, 0.006, 1e-9) << "3 generated x 2 ms";
    struct Case {
        const char* name;
        void (*on)();
        void (*off)();
    };
    // Each entry brings on one reason and takes it away again; the name is also the hold name
    // expected. The last two share a name, as display off and 24-bit colour count as one reason.
    const Case cases[] = {
        {"fast-forward", [] { s_presentation_fast_forward = 1; }, [] { s_presentation_fast_forward = 0; }},
        {"FMV or no display", [] { gpu_write_gp1(0x03000001); }, [] { gpu_write_gp1(0x03000000); }},
        {"FMV or no display", [] { gpu_write_gp1(0x08000011); }, [] { gpu_write_gp1(0x08000001); }},  // 24-bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dd::g.calls.clear();
        c.on();
        for (int i = 0; i < 3; ++i) {
            generate();
            frame();
            EXPECT_EQ(dd::g.rt_samples.back().event, 1);
            EXPECT_EQ(dd::g.rt_samples.back().gen_share_s, 0.0);
            EXPECT_STREQ(g_dynres.hold_name, c.name);
        }
        ASSERT_EQ(dd::calls("dynrt_hold").size(), 3u) << "every frame carries the hold";
        for (const dd::Call& h : dd::calls("dynrt_hold")) EXPECT_EQ(h.a, 1.0);
        EXPECT_TRUE(dd::calls("dynrt_arm_descent").empty());
        c.off();
        dd::g.rt.frames_consumed += 1;
        frame();  // a frame completes, none generated: the share of the event frames was dropped
        EXPECT_EQ(dd::g.rt_samples.back().event, 0);
        EXPECT_EQ(dd::g.rt_samples.back().gen_share_s, 0.0);
    }
    // The same in the main-thread mode.
    g_dynres.render_thread_mode = false;
    dd::g.render_thread = false;
    frame();  // the switch back
    // Drops what the switch recorded, so the single hold counted below belongs to fast-forward.
    dd::g.calls.clear();
    s_presentation_fast_forward = 1;
    frame();
    s_presentation_fast_forward = 0;
    ASSERT_EQ(dd::calls("dynres_hold").size(), 1u);
    EXPECT_EQ(dd::calls("dynres_hold")[0].a, 1.0);
    EXPECT_EQ(dd::g.pc_samples.back().event, 1);
}

TEST_F(Dynres, RenderThreadStartingMidRunCarriesTheLevelOver) {
    setup(5, 5);
    frame();  // baseline, main-thread mode
    // The renderer moves from 5 to 4 before the thread starts, so a new controller that began from
    // the set-up's level would show 5 below instead of 4.
    dd::g.next_level = 4;
    frame();
    ASSERT_EQ(dd::g.level, 4);
    dd::g.render_thread = true;
    frame();
    ASSERT_TRUE(g_dynres.render_thread_mode);
    const std::vector<dd::Call> init = dd::calls("dynrt_init");
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(init[1].a, 3);
    EXPECT_EQ(init[1].b, 5);
    EXPECT_EQ(init[1].c, 4);
    EXPECT_EQ(dd::calls("measure").back().a, 1);
    EXPECT_EQ(dd::g.level, 4) << "the new controller keeps the level";
    // A configured forced level is forced again on the new controller.
    setenv("PSX_DYNRES_FORCE", "3", 1);
    setup(5, 5);
    frame();
    dd::g.calls.clear();
    dd::g.render_thread = true;
    frame();
    // The configured 3 is passed on again, not the 4 that the double answered at the set-up.
    ASSERT_EQ(dd::calls("dynrt_force").size(), 1u);
    EXPECT_EQ(dd::calls("dynrt_force")[0].a, 3);
    dd::g.render_thread = false;
    frame();
    EXPECT_EQ(dd::calls("measure").back().a, 0);
    EXPECT_EQ(dd::calls("dynres_force").size(), 1u);
    EXPECT_STREQ(g_dynres.hold_name, "render thread stopped");
}

TEST_F(Dynres, GpuTimeSampleMeasuresTheFrameAgainstTheLedger) {
    setup(5, 4);
    frame();  // baseline
    dynres_add_pacer_ticks(0);
    dynres_frame_step();
    ASSERT_EQ(dd::g.pc_samples.size(), 1u);
    const DynresSample s = dd::g.pc_samples[0];
    EXPECT_NEAR(s.budget_s, 1.0 / 60.0, 1e-12);
    EXPECT_GT(s.interval_s, 0.0);
    EXPECT_LE(s.net_s, s.interval_s);
    // Pacing (3 ms) and render time (2 ms) are taken out of the net time.
    const uint64_t freq = sdl3::SDL_GetPerformanceFrequency();
    dd::g.ledger.render_pass_ticks += freq / 500;
    dynres_add_pacer_ticks(freq * 3 / 1000);
    dynres_frame_step();
    const DynresSample t = dd::g.pc_samples[1];
    EXPECT_NEAR(t.interval_s - t.net_s, 0.005, 1e-6);
    // The host frame runs the driver only when enabled with OpenGL.
    g_headless = true;
    const size_t n = dd::g.pc_samples.size();
    sdl_vblank_present();
    EXPECT_EQ(dd::g.pc_samples.size(), n + 1);
    g_gl_active = false;
    sdl_vblank_present();
    EXPECT_EQ(dd::g.pc_samples.size(), n + 1);
    // The fixture does not reset this flag, so the test does it here for the tests after it.
    g_headless = false;
}

}  // namespace
