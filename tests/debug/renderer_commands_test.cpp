// The renderer command family against a recording double of the renderer's services:
// every switch reaches its call with the value bounded as the commands promise, and
// the rings and read-backs are printed from the double's fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "renderer_double.h"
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

// Each switch: the request, the call the renderer receives, and a piece of the reply.
TEST(RendererCommands, SwitchesReachTheirCallsBounded) {
    debug_client::port();
    renderer_double::reset();
    const struct {
        const char* request;
        const char* call;   // the renderer call expected, "" for none
        const char* reply;  // a piece of the reply
    } rows[] = {
        {R"({"cmd":"post_aa","id":1,"mode":5})", "post_aa(0)", "\"mode\":0,\"passes\":7,\"gpu_us\":0.0}"},
        {R"({"cmd":"post_aa","id":1,"mode":2})", "post_aa(2)", "\"mode\":2,"},
        {R"({"cmd":"dithering","id":1,"mode":3})", "dithering(0)", "\"mode\":0}"},
        {R"({"cmd":"dithering","id":1,"mode":2})", "dithering(2)", "\"mode\":2}"},
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":4})", "ws_ablate(0)", "\"mode\":0}"},
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":3})", "ws_ablate(3)", "\"mode\":3}"},
        {R"({"cmd":"fmv_chroma","id":1,"on":5})", "fmv_chroma(1)", "\"on\":1,\"frames\":0}"},
        {R"({"cmd":"accurate_blending","id":1,"on":9})", "accurate_blending(1)", "\"on\":1}"},
        {R"({"cmd":"texture_lod","id":1,"aniso":32})", "texture_lod(0,16)", "\"mode\":0,\"aniso\":16}"},
        {R"({"cmd":"texture_lod","id":1,"mode":7,"aniso":0})", "texture_lod(1,1)", "\"mode\":1,\"aniso\":1}"},
        {R"({"cmd":"texture_filter","id":1,"mode":3})", "texture_filter(3)", "\"mode\":3}"},
        {R"({"cmd":"bloom","id":1,"strength":2.5,"threshold":0.25})", "bloom(-1.000,0.250,-1)",
         "\"strength\":1.000,\"threshold\":0.250,\"passes\":3,"},
        {R"({"cmd":"bloom","id":1,"strength":1.5,"time":4})", "bloom(1.500,-1.000,4)", "\"strength\":1.500,"},
        {R"({"cmd":"gl_wide_fast","id":1,"on":2})", "wide_fast(1)", "\"on\":1}"},
        {R"({"cmd":"gl_texwin_batch","id":1,"on":1})", "texwin_batch(1)", "\"on\":1}"},
    };
    for (const auto& row : rows) {
        const size_t before = renderer_double::calls().log.size();
        const std::string reply = ask(row.request);
        EXPECT_NE(reply.find(row.reply), std::string::npos) << row.request << "\n" << reply;
        ASSERT_EQ(renderer_double::calls().log.size(), before + 1) << row.request;
        EXPECT_EQ(renderer_double::calls().log.back(), row.call) << row.request;
    }
    // Negative or absent values only report.
    const size_t before = renderer_double::calls().log.size();
    for (const char* request : {R"({"cmd":"post_aa","id":2,"mode":-1})", R"({"cmd":"dithering","id":2})",
                                R"({"cmd":"texture_lod","id":2})", R"({"cmd":"gl_wide_fast","id":2,"on":"x"})"})
        ask(request);
    EXPECT_EQ(renderer_double::calls().log.size(), before);
}

// Peeks, diffs and rings through the double.
TEST(RendererCommands, ReadBacksAndRings) {
    debug_client::port();
    renderer_double::reset();
    const struct {
        const char* request;
        const char* reply;
    } rows[] = {
        {R"({"cmd":"gl_fbo_peek","id":3,"x":1020,"w":8})", "{\"id\":3,\"ok\":false,\"error\":\"GL pipeline inactive or rect out of range\"}"},
        {R"({"cmd":"gl_fbo_peek","id":3,"x":-1})", "\"error\":\"GL pipeline inactive or rect out of range\""},
        {R"({"cmd":"gl_fbo_peek","id":3})", "\"error\":\"GL pipeline inactive or rect out of range\""},
        {R"({"cmd":"gl_vram_diff","id":3})", "{\"id\":3,\"ok\":false,\"error\":\"GL pipeline inactive\"}"},
        {R"({"cmd":"gl_coh_ring","id":3})",
         "\"total\":3,\"events\":[[0,4,\"draw\",-1,0,15,0],[1,5,\"pack\",-1,0,15,1],[2,6,\"?\",-1,0,15,2]]}"},
        {R"({"cmd":"gl_coh_ring","id":3,"frame_min":5})", "\"events\":[[1,5,"},
        {R"({"cmd":"gl_coh_ring","id":3,"frame_min":0,"n":1})", "\"events\":[[2,6,"},
        {R"({"cmd":"gl_present_ring","id":3})",
         "\"events\":[[0,9,\"wide\",1234,[0,0,320,240],[0,0,640,480],[10,20,30],0,[1,2,3,1]]]}"},
        {R"({"cmd":"present_ring","id":3})",
         "\"total\":2,\"events\":[[0,20,\"wide\",368,320,240,0,0,0,-1,24,0,0,0],[1,21,\"blank\",0,320,240,"},
        {R"({"cmd":"frame_perf","id":3})", "\"error\":\"no frame_perf samples (GL timer queries unavailable, or no GL frames yet)\""},
        {R"({"cmd":"batch_sites","id":3})", "{\"id\":3,\"ok\":true,\"tex\":[],\"flat\":[]}"},
        {R"({"cmd":"gl_interp","id":3})", "\"source\":\"vblank\","},
    };
    for (const auto& row : rows) {
        const std::string reply = ask(row.request);
        EXPECT_NE(reply.find(row.reply), std::string::npos) << row.request << "\n" << reply;
    }
    // The out-of-range rectangle never reaches the renderer.
    EXPECT_EQ(renderer_double::last("fbo_peek"), "fbo_peek(0,0,8,1)");
    renderer_double::calls().pipeline_active = true;
    std::string reply = ask(R"({"cmd":"gl_fbo_peek","id":4,"x":1016,"y":511,"w":500})");
    EXPECT_NE(reply.find("\"error\""), std::string::npos) << reply;  // w 128 runs past 1024
    reply = ask(R"({"cmd":"gl_fbo_peek","id":4,"x":1016,"y":511,"w":8,"h":0})");
    EXPECT_EQ(reply,
              "{\"id\":4,\"ok\":true,\"x\":1016,\"y\":511,\"w\":8,\"h\":1,\"gpu_dirty\":1,\"pending\":[2,0,0,63,31],"
              "\"pack\":[1,8,8,15,15],\"hex\":\"ab00ab01ab02ab03ab04ab05ab06ab07\"}");
    EXPECT_EQ(renderer_double::last("fbo_peek"), "fbo_peek(1016,511,8,1)");
    reply = ask(R"({"cmd":"gl_vram_diff","id":5})");
    EXPECT_EQ(reply,
              "{\"id\":5,\"ok\":true,\"mismatches\":0,\"bbox\":[1024,512,-1,-1],\"gpu_dirty\":1,"
              "\"samples_xy_fbo_cpu\":[]}");
    renderer_double::calls().surfaces_differ = true;
    reply = ask(R"({"cmd":"gl_vram_diff","id":5})");
    EXPECT_NE(reply.find("\"mismatches\":2,\"bbox\":[3,4,9,4],\"gpu_dirty\":1,\"samples_xy_fbo_cpu\":[[3,4,\"0x7FFF\",\"0x0001\"]]}"),
              std::string::npos)
        << reply;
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

// Render passes, stereo and VR: reply forms, the failure record, escaping, and the dump
// switches that get the resolved diagnostics path.
TEST(RendererCommands, RenderPassesStereoAndVr) {
    debug_client::port();
    renderer_double::reset();
    const struct {
        const char* request;
        const char* reply;
    } rows[] = {
        {R"({"cmd":"render_pass_stats","id":8})", "\"last_failure\":null,\"last_abort_detail\":\"\","},
        {R"({"cmd":"render_pass_stats","id":8})", "\"span_fail\":{\"reason\":0,\"pc\":\"0x00000000\","},
        {R"({"cmd":"render_pass_dump","id":8,"count":2})", "{\"id\":8,\"ok\":false,\"error\":\"missing path\"}"},
        {R"({"cmd":"render_pass_dump","id":8,"path":"a/b"})", "\"error\":\"path must be a bare file name\""},
        {R"({"cmd":"render_pass_dump","id":8,"count":0,"path":"p.png"})", "{\"id\":8,\"ok\":true,\"count\":0}"},
        {R"({"cmd":"render_pass_refuse","id":8})", "{\"id\":8,\"ok\":true,\"on\":1,\"status\":0}"},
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
    EXPECT_EQ(renderer_double::last("pass_dump"), "pass_dump(,0)");
    EXPECT_EQ(renderer_double::last("pass_refuse"), "pass_refuse(1)");
    EXPECT_EQ(renderer_double::last("stereo_dump"), "");  // every refused request armed nothing
    EXPECT_EQ(renderer_double::last("openxr_enable"), "openxr_enable(1)");
    ASSERT_TRUE(diagnostics_set_folder(test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "diagnostics").c_str()));
    EXPECT_NE(ask(R"({"cmd":"stereo_dump","id":9,"count":3,"path":"pair"})").find("\"count\":3}"), std::string::npos);
    EXPECT_EQ(renderer_double::last("stereo_dump"), std::string("stereo_dump(") + diagnostics_folder() + "/pair,3)");
    // The views reply comes in four lines that form one object.
    const std::string views = debug_client::ask(R"({"cmd":"openxr_views","id":9})");
    EXPECT_EQ(std::count(views.begin(), views.end(), '\n'), 4);
    renderer_double::calls().pass_failure = true;
    const std::string stats = ask(R"({"cmd":"render_pass_stats","id":9})");
    EXPECT_NE(stats.find("\"last_failure\":{\"reason\":\"begin refused\",\"attempt\":2,"), std::string::npos) << stats;
    EXPECT_NE(stats.find("\"last_abort_detail\":\"said \\\"no\\\"\\u000Athen\""), std::string::npos) << stats;
}
