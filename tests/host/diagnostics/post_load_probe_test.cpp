// The post-load probe in-process: armed as the savestate-load notice arms it,
// driven by the host frame with GP0 traffic written by the test: which probes
// print, a stall and its end with the table dumps, the summary, and silence
// without the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "gpu/gpu_state.h"
#include "trace/frame_counter.h"
#include "host/diagnostics/post_load_probe.h"
#include "host/frame/host_frame.h"
#include "host/startup/startup.h"

namespace {

// Fixture for the probe, which is armed by hand and then advanced by one with each presented
// frame. Variable, probe state and GPU are put back before each test, so totals such as gp0_tot
// start from nothing.
class PostLoadProbe : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("PSX_POST_LOAD_PROBE");
        post_load_probe_reset();
        g_headless = true;
        gpu_init();
    }
    void TearDown() override {
        // A test may stop at a failed assertion with probes still to come; clearing the variable
        // and the state keeps them from printing during the next test.
        unsetenv("PSX_POST_LOAD_PROBE");
        post_load_probe_reset();
    }
    // One host frame, with GP0 traffic before it when `draw`.
    void frame(bool draw) {
        // One GP0 word, written before the frame so that this frame's probe counts it. A zero word
        // is a no-op for the GPU: it is traffic without drawing anything.
        if (draw) gpu_write_gp0(0x00000000);
        sdl_vblank_present();
    }
    // The numbers of the probe lines in `err`.
    static std::set<int> probe_numbers(const std::string& err) {
        std::set<int> out;
        // Only lines with a number followed by the live field match, which leaves out the arming,
        // stall, table and summary lines. Results go into a set, so a probe printed twice would
        // count once.
        const std::regex line(R"(^post_load_probe #(\d+): live=0x[0-9A-F]{8} )");
        std::stringstream in(err);
        for (std::string l; std::getline(in, l);) {
            std::smatch m;
            if (std::regex_search(l, m, line)) out.insert(std::stoi(m[1]));
        }
        return out;
    }
};

TEST_F(PostLoadProbe, SteadyTrafficPrintsTheFirst32ThenEveryFifteenthThenTheSummary) {
    setenv("PSX_POST_LOAD_PROBE", "1", 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(post_load_probe_arm(), 1);
    // Ten frames more than the 300 probes; the totals of 300 in the summary show that the extra
    // ones are not counted.
    for (int i = 0; i < 310; ++i) frame(true);
    const std::string err = testing::internal::GetCapturedStderr();
    std::set<int> want;
    for (int n = 1; n <= 32; ++n) want.insert(n);
    // Multiples of 15 above 32: 45, 60 and so on up to 300, which are 18 numbers and make 50
    // printed probes with the first 32.
    for (int n = 45; n <= 300; n += 15) want.insert(n);
    EXPECT_EQ(probe_numbers(err), want);
    // A search that may only match at position 0, so the arming line must come first.
    EXPECT_EQ(err.rfind("savestate: post_load_probe armed (300 vblanks; PSX_POST_LOAD_PROBE=1; live_pc/ci/adv diag "
                        "on)\n",
                        0),
              0u);
    EXPECT_NE(err.find("\npost_load_probe DONE: n=300 swap_tot=0 skip_tot=0 dirty_tot=0 gp0_tot=300\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("STALL"), std::string::npos);
    EXPECT_EQ(g_plp_cycle_diag, 0);
    // Every probe line carries one frame's GP0 word and the whole field list.
    const std::regex full(
        R"(post_load_probe #7: live=0x[0-9A-F]{8} ra=0x[0-9A-F]{8} irq_pc=0x[0-9A-F]{8} resume=0x[0-9A-F]{8} )"
        R"(func=0x[0-9A-F]{8} store=0x[0-9A-F]{8} idle=0x[0-9A-F]{8} unit=0 disp=-?\d+ turbo=0 reached=0 swap=0 )"
        R"(skip=0 dirty_marks=0 force=0 rect_dirty=0 fb=\d+x\d+@\(\d+,\d+\) dis=\d d24=\d gp0=1 )"
        R"(cd\(pend=-?\d+ cmd=0x[0-9A-F]{2} dly=-?\d+ read=-?\d+ rdly=-?\d+ xa=\d wait=\d boost=\d+\) exc=\d cool=\d+ dispatches=\d+ )"
        R"(istat=0x[0-9A-F]+ imask=0x[0-9A-F]+ vb\(r=\d+ d=\d+ a=\d+\) tcb=0x[0-9A-F]{8} gp9f8=-?\d+ gpA48=-?\d+ )"
        R"(dirty_blks=\d+ dins=\d+ dpump=\d+ stores=\d+ sr=0x[0-9A-F]{8} iec=\d im2=\d cause=0x[0-9A-F]{8} )"
        R"(cyc=\d+ host_ms=\d+\.\d\d chk\(e=\d+ fsr=\d+ fn=\d+ mid=\d+ eval=\d+ irq=\d+\) )"
        R"(ci\(unit=0 supp=0 none=0 sr=0 deliv=0 enter=0\) adv\(n=\d+ sum=\d+ max=\d+ svc=\d+\) )"
        R"(idle_skip\(n=\d+ cyc=\d+\) hz\(n=\d+ cyc=\d+\))");
    EXPECT_TRUE(std::regex_search(err, full)) << err.substr(0, 2000);
}

TEST_F(PostLoadProbe, AStallFollowedByProgressEndsWithTheTablesTaggedEnd) {
    setenv("PSX_POST_LOAD_PROBE", "1", 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(post_load_probe_arm(), 1);
    for (int i = 0; i < 40; ++i) frame(true);
    // None of 41 to 43 is due by number, being above 32 and no multiple of 15, so their lines can
    // only come from the stall.
    for (int i = 0; i < 3; ++i) frame(false);  // probes 41-43 without GP0
    // Checked before the next frame, whose GP0 word ends the stall and clears this flag.
    EXPECT_TRUE(s_post_load_probe_in_stall);
    EXPECT_EQ(s_post_load_probe_stall_run, 3);
    frame(true);  // probe 44
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s_post_load_probe_in_stall);
    const std::set<int> printed = probe_numbers(err);
    for (int n : {41, 42, 43}) EXPECT_EQ(printed.count(n), 1u) << "a stalled probe prints: " << n;
    // With the stall over, 44 falls back under the normal rule and is not printed as a probe, only
    // named in the STALL_END line.
    EXPECT_EQ(printed.count(44), 0u);
    // The two hex escapes are the UTF-8 bytes of the multiplication sign, which stands between an
    // address and its count in the tables.
    EXPECT_TRUE(std::regex_search(err, std::regex(R"(\npost_load_probe STALL_END at #44 after 3 vblanks \(irq_pc=0x)"
                                                  R"([0-9A-F]{8} resume=0x[0-9A-F]{8} func=0x[0-9A-F]{8} live=0x)"
                                                  R"([0-9A-F]{8} ra=0x[0-9A-F]{8} unit=0 disp=-?\d+\)\n)"
                                                  R"(post_load_probe stall_pcs \(end\): 0x[0-9A-F]{8}\xC3\x97\d+.*\n)"
                                                  R"(post_load_probe live_pcs \(end\): 0x[0-9A-F]{8}\xC3\x97\d+)")))
        << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    // Still stalled at the last probe: the tables go out as "done-still-stalled".
    testing::internal::CaptureStderr();
    // Frames 45 to 300 carry no GP0 word, so the total stays at the 40 + 1 = 41 words written
    // before.
    for (int i = 44; i < 300; ++i) frame(false);
    const std::string tail = testing::internal::GetCapturedStderr();
    EXPECT_NE(tail.find("post_load_probe stall_pcs (done-still-stalled):"), std::string::npos);
    EXPECT_NE(tail.find("post_load_probe live_pcs (done-still-stalled):"), std::string::npos);
    EXPECT_NE(tail.find("post_load_probe DONE: n=300 swap_tot=0 skip_tot=0 dirty_tot=0 gp0_tot=41\n"),
              std::string::npos)
        << tail.substr(tail.size() > 1000 ? tail.size() - 1000 : 0);
}

TEST_F(PostLoadProbe, WithoutTheVariableNothingIsArmedOrPrinted) {
    // Only "1" arms the probe; "yes" and "2" do not, although they might be taken for "on".
    for (const char* value : {(const char*)nullptr, "", "0", "yes", "2"}) {
        post_load_probe_reset();
        if (value) setenv("PSX_POST_LOAD_PROBE", value, 1);
        else unsetenv("PSX_POST_LOAD_PROBE");
        testing::internal::CaptureStderr();
        EXPECT_EQ(post_load_probe_arm(), 0);
        // Frames with and without traffic alternate, so neither the regular lines nor the stall
        // output may appear.
        for (int i = 0; i < 40; ++i) frame(i % 2 == 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << (value ? value : "(unset)");
        EXPECT_EQ(s_post_load_probe_left, 0);
    }
    // Read once: a later change does not count until the next run.
    post_load_probe_reset();
    unsetenv("PSX_POST_LOAD_PROBE");
    // This call reads the variable as unset and keeps that answer, so the next one still returns 0
    // although it is "1" by then.
    EXPECT_EQ(post_load_probe_arm(), 0);
    setenv("PSX_POST_LOAD_PROBE", "1", 1);
    EXPECT_EQ(post_load_probe_arm(), 0);
}

}  // namespace
