// The renderer command family on the real renderer (no window, so no GL pipeline):
// every switch reaches the renderer with the value bounded as the commands promise
// (the reply reads it back from the renderer), and the rings and read-backs answer
// with what the renderer holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "runtime/gte/gte_enhance.h"
#include "server_client.h"
#include "tests/common/process_folder.h"

namespace {

std::string ask(const std::string& request) {
    std::string r = debug_client::ask(request);
    while (!r.empty() && r.back() == '\n') r.pop_back();
    return r;
}

}  // namespace

// Each switch: the request and a piece of the reply, which reads the value back
// from the renderer.
TEST(RendererCommands, SwitchesReachTheRendererBounded) {
    debug_client::port();
    const struct {
        const char* request;
        const char* reply;  // a piece of the reply
    } rows[] = {
        {R"({"cmd":"post_aa","id":1,"mode":5})", "\"mode\":0,"},
        {R"({"cmd":"post_aa","id":1,"mode":2})", "\"mode\":2,"},
        {R"({"cmd":"dithering","id":1,"mode":3})", "\"mode\":0}"},
        {R"({"cmd":"dithering","id":1,"mode":2})", "\"mode\":2}"},
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":4})", "\"mode\":0}"},
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":3})", "\"mode\":3}"},
        {R"({"cmd":"fmv_chroma","id":1,"on":5})", "\"on\":1,\"frames\":0}"},
        {R"({"cmd":"accurate_blending","id":1,"on":9})", "\"on\":1}"},
        {R"({"cmd":"texture_lod","id":1,"aniso":32})", "\"aniso\":16}"},
        {R"({"cmd":"texture_lod","id":1,"mode":7,"aniso":0})", "\"mode\":1,\"aniso\":1}"},
        {R"({"cmd":"bloom","id":1,"strength":1.5,"threshold":0.25})", "\"strength\":1.500,\"threshold\":0.250,"},
        {R"({"cmd":"bloom","id":1,"strength":2.5,"time":4})", "\"strength\":1.500,\"threshold\":0.250,"},
        {R"({"cmd":"gl_wide_fast","id":1,"on":2})", "\"on\":1}"},
        {R"({"cmd":"gl_texwin_batch","id":1,"on":1})", "\"on\":1}"},
    };
    for (const auto& row : rows) {
        const std::string reply = ask(row.request);
        EXPECT_NE(reply.find(row.reply), std::string::npos) << row.request << "\n" << reply;
    }
    // Negative or absent values only report: the renderer keeps what it had.
    const struct {
        const char* request;
        const char* reply;
    } kept[] = {
        {R"({"cmd":"post_aa","id":2,"mode":-1})", "\"mode\":2,"},
        {R"({"cmd":"dithering","id":2})", "\"mode\":2}"},
        {R"({"cmd":"texture_lod","id":2})", "\"mode\":1,\"aniso\":1}"},
        {R"({"cmd":"gl_wide_fast","id":2,"on":"x"})", "\"on\":1}"},
    };
    for (const auto& row : kept) {
        const std::string reply = ask(row.request);
        EXPECT_NE(reply.find(row.reply), std::string::npos) << row.request << "\n" << reply;
    }
}

// Peeks, diffs and rings: without a GL pipeline the read-backs are refused, and
// the rings the renderer and the host keep are empty.
TEST(RendererCommands, ReadBacksAndRings) {
    debug_client::port();
    const struct {
        const char* request;
        const char* reply;
    } rows[] = {
        {R"({"cmd":"gl_fbo_peek","id":3,"x":1020,"w":8})", "{\"id\":3,\"ok\":false,\"error\":\"GL pipeline inactive or rect out of range\"}"},
        {R"({"cmd":"gl_fbo_peek","id":3,"x":-1})", "\"error\":\"GL pipeline inactive or rect out of range\""},
        {R"({"cmd":"gl_fbo_peek","id":3,"x":16,"y":8,"w":8})", "\"error\":\"GL pipeline inactive or rect out of range\""},
        {R"({"cmd":"gl_vram_diff","id":3})", "{\"id\":3,\"ok\":false,\"error\":\"GL pipeline inactive\"}"},
        {R"({"cmd":"gl_coh_ring","id":3})", "\"total\":0,\"events\":[]}"},
        {R"({"cmd":"gl_present_ring","id":3})", "\"total\":0,\"now_ms\":"},
        {R"({"cmd":"present_ring","id":3})", "\"total\":0,\"events\":[]"},
        {R"({"cmd":"frame_perf","id":3})", "\"error\":\"no frame_perf samples (GL timer queries unavailable, or no GL frames yet)\""},
        {R"({"cmd":"batch_sites","id":3})", "{\"id\":3,\"ok\":true,\"tex\":[],\"flat\":[]}"},
        {R"({"cmd":"gl_interp","id":3})", "\"source\":\"vblank\","},
    };
    for (const auto& row : rows) {
        const std::string reply = ask(row.request);
        EXPECT_NE(reply.find(row.reply), std::string::npos) << row.request << "\n" << reply;
    }
}

// The precise-NCLIP statistics: the reply shows the counts before a reset, the next
// one shows them cleared.
TEST(RendererCommands, NclipStatsReset) {
    debug_client::port();
    gte_nclip_exact_sign(5, 0x80012340u);
    gte_nclip_exact_sign(-5, 0x80012340u);
    std::string reply = ask(R"({"cmd":"nclip_stats","id":6,"reset":1,"exact":0})");
    EXPECT_NE(reply.find("\"exact\":1,"), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"sites\":[[\"0x80012340\",2,0,2,"), std::string::npos) << reply;
    reply = ask(R"({"cmd":"nclip_stats","id":6})");
    EXPECT_NE(reply.find("\"exact\":0,"), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"funcs\":[],\"sites\":[]}"), std::string::npos) << reply;
}

// synth_recurse sends nothing: the connection closes without data.
TEST(RendererCommands, SynthRecurseSendsNothing) {
    debug_client::port();
    EXPECT_EQ(debug_client::exchange_raw("{\"cmd\":\"synth_recurse\",\"id\":7}\n"), "");
}

// Render passes, stereo and VR: reply forms, and the dump switches that get the
// resolved diagnostics path.
TEST(RendererCommands, RenderPassesStereoAndVr) {
    debug_client::port();
    const struct {
        const char* request;
        const char* reply;
    } rows[] = {
        {R"({"cmd":"render_pass_stats","id":8})", "\"last_failure\":null,\"last_abort_detail\":\"\","},
        {R"({"cmd":"render_pass_stats","id":8})", "\"span_fail\":{\"reason\":0,\"pc\":\"0x00000000\","},
        {R"({"cmd":"render_pass_dump","id":8,"count":2})", "{\"id\":8,\"ok\":false,\"error\":\"missing path\"}"},
        {R"({"cmd":"render_pass_dump","id":8,"path":"a/b"})", "\"error\":\"path must be a bare file name\""},
        {R"({"cmd":"render_pass_dump","id":8,"count":0,"path":"p.png"})", "{\"id\":8,\"ok\":true,\"count\":0}"},
        {R"({"cmd":"render_pass_refuse","id":8})", "{\"id\":8,\"ok\":true,\"on\":1,\"status\":1}"},
        {R"({"cmd":"stereo_dump","id":8,"count":0})", "\"error\":\"missing path\""},
        {R"({"cmd":"stereo_dump","id":8,"count":0,"path":"s"})", "\"error\":\"count must be 1..100\""},
        {R"({"cmd":"stereo_dump","id":8,"count":101,"path":"s"})", "\"error\":\"count must be 1..100\""},
        {R"({"cmd":"stereo_dump","id":8,"count":3,"path":"/tmp/s"})", "\"error\":\"path must be a bare file name\""},
        {R"({"cmd":"stereo_stats","id":8})", "\"eye_hashes\":[\"0000000000000000\",\"0000000000000000\"],"},
        {R"({"cmd":"stereo_stats","id":8})", "\"captures\":[]}"},
        {R"({"cmd":"openxr_stats","id":8})", "\"stage\":\"off\",\"runtime\":\"\","},
        {R"({"cmd":"openxr_control","id":8})", "\"compiled\":0,"},
        {R"({"cmd":"openxr_control","id":8,"enable":1})", "\"error\":\"OpenXR enable refused (not compiled or rendering)\""},
        {R"({"cmd":"openxr_input","id":8})", "\"p1_source\":0}"},
        {R"({"cmd":"openxr_hands","id":8})", "\"age_ms\":4294967295,"},
        {R"({"cmd":"openxr_views","id":8})", "\"submitted_predicted_time\":0,\"eyes\":["},
    };
    for (const auto& row : rows) {
        const std::string reply = ask(row.request);
        EXPECT_NE(reply.find(row.reply), std::string::npos) << row.request << "\n" << reply;
    }
    ASSERT_TRUE(diagnostics_set_folder(test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "diagnostics").c_str()));
    EXPECT_NE(ask(R"({"cmd":"stereo_dump","id":9,"count":3,"path":"pair"})").find("\"count\":3}"), std::string::npos);
    // The views reply comes in four lines that form one object.
    const std::string views = debug_client::ask(R"({"cmd":"openxr_views","id":9})");
    EXPECT_EQ(std::count(views.begin(), views.end(), '\n'), 4);
}
