// The frame history, snapshot, display-ring and screenshot commands through the
// loopback client, on the real GPU core (software rasteriser) with the diagnostics
// folder in a temporary folder; the PNG files are read back by an independent decoder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/server/frame_services.h"
#include "debug/server/present_image_ring.h"
#include "debug/commands/trace_hooks.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/widescreen.h"
#include "trace/frame_counter.h"
#include "host/input/host_keys.h"
#include "host/menus/frontend_settings.h"
#include "png_read.h"
#include "platform/png_writer.h"
#include "runtime/memory/memory.h"
#include "server_client.h"
#include "tests/common/process_folder.h"

namespace fs = std::filesystem;
using namespace debug_client;

namespace {

// The server is handed this address in start(), and the frame tick copies registers from it into
// the history. It is zero at program start, so FrameHistoryAndSnapshots can expect gpr[0] as
// 0x00000000 after setting just a few registers.
CPUState g_cpu;

// The lambda runs on the first call alone, so the folder takes the name of whichever test calls
// first, and later tests in the same process share it. A test therefore can't assume that the
// folder is empty when it starts.
const fs::path& folder() {
    static const fs::path f = [] {
        // One folder per test process, emptied at its start.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path p = test_folders::process_folder(fs::current_path().string(),
                                                  std::string("frames_") + (info ? info->name() : "any"));
        // Files left by an earlier run would make the checks that a PNG was not written fail.
        // remove_all accepts a path that doesn't exist, so a first run needs no special case.
        fs::remove_all(p);
        fs::create_directories(p);
        // This has to be an EXPECT: ASSERT macros return without a value, which doesn't compile in
        // a lambda that returns a path.
        EXPECT_TRUE(diagnostics_set_folder(p.c_str()));
        return p;
    }();
    return f;
}

// Returns bare names from the top level only. As a set it has a fixed order, so two listings
// compare directly; a new or removed file shows up, an overwritten one doesn't.
std::set<std::string> listing() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) names.insert(e.path().filename().string());
    return names;
}

// A 320 x 240 15-bit display at VRAM (0, 0), switched on, over a pattern.
void display_on() {
    gpu_init();
    gpu_write_gp1(0x08000001);
    gpu_write_gp1(0x05000000);
    // The shift binds tighter than the bitwise or, so 0xC60 lands in bits 12 and up. The range
    // spans 0xC60 - 0x260 = 2560 clocks, which at eight clocks per pixel gives the 320 columns.
    gpu_write_gp1(0x06000000 | 0x260 | 0xC60 << 12);
    gpu_write_gp1(0x07000000 | 16 | 256 << 10);
    // Zero switches the display on. Tests send the same command with bit 0 set to switch it off.
    gpu_write_gp1(0x03000000);
    // The pattern goes straight into VRAM after gpu_init() and covers all 1024 x 512 words, not
    // just the displayed part, so dump_buffer can also be checked at row 256 and below. The
    // largest value is 1023 * 7 + 511 * 13 = 13804, so bit 15 stays clear.
    uint16_t* vram = gpu_get_vram();
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) vram[y * 1024 + x] = (uint16_t)((x * 7 + y * 13) & 0x7FFF);
}

// Builds the expected picture as tightly packed rows of three bytes per pixel, the layout that
// PngImage::rgb is compared with. Call it while VRAM still holds the picture wanted: DisplayRing
// does so before it clears VRAM.
std::vector<uint8_t> display_rgb(const GpuDisplayInfo& d, int w, int h) {
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[((size_t)y * w + x) * 3];
            gpu_display_pixel_rgb(&d, x, y, p, p + 1, p + 2);
        }
    return rgb;
}

// folder() comes first so that the diagnostics folder is set before any request can name a file.
// display_on() puts the display and the VRAM pattern back even if an earlier test switched the one
// off or cleared the other. The frame counter is not reset here; tests that depend on frame
// numbers set it themselves.
void start() {
    folder();
    port();
    debug_server_set_cpu(&g_cpu);
    display_on();
}

// Gives the whole reply line with its newline, since replies are compared as exact strings. The
// text goes in unescaped, so it must not contain a quote or a backslash.
std::string err(int id, const char* text) {
    return "{\"id\":" + std::to_string(id) + ",\"ok\":false,\"error\":\"" + text + "\"}\n";
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t count_of(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Every client-named file must be a bare name; nothing is written otherwise.
TEST(FrameCommands, PathsMustBeBareNames) {
    start();
    // The process id keeps parallel runs from seeing each other's file at this absolute path.
    const std::string outside = "/tmp/zendrel_outside_" + std::to_string(::getpid()) + ".png";
    const char* commands[] = {"screenshot", "screenshot_file", "screenshot_hires", "screenshot_wide_hires", "wide_shot",
                              "wide_full", "dump_buffer", "host_osd_shot", "display_ring_get", "display_ring_aux"};
    // The entry with backslashes reaches the server as a\"b.png, a quote escaped for JSON. The
    // last one is a plain name that is refused for its 129 characters alone.
    const std::string bad[] = {"../x.png", outside, "a/b.png", "..", "", ".hidden.png", "a\\\"b.png",
                               std::string(129, 'n')};
    // Compared as before and after, because earlier tests in this process may have left files
    // here.
    const std::set<std::string> before = listing();
    for (const char* c : commands)
        for (const std::string& path : bad) {
            // Each request carries frame 0, so the ring commands can't answer "missing frame"
            // instead. Run alone, this test has recorded no frame, yet the path error is still
            // expected, so the name must be checked before the frame is looked up.
            const std::string r =
                ask(std::string("{\"cmd\":\"") + c + "\",\"id\":9,\"frame\":0,\"path\":\"" + path + "\"}");
            EXPECT_EQ(r, err(9, "path must be a bare file name")) << c << " " << path;
        }
    // An unquoted path may hold a quote, which would break the reply line that echoes it.
    EXPECT_EQ(ask(R"J({"cmd":"screenshot_file","id":9,"path":a"b.png})J"), err(9, "path must be a bare file name"));
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(fs::exists(outside));
    // This is where "../x.png" would end up if it were joined to the folder.
    EXPECT_FALSE(fs::exists(fs::path(folder()).parent_path() / "x.png"));
}

TEST(FrameCommands, ScreenshotsOfTheLiveDisplay) {
    start();
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    // The sizes are asserted because the buffers and loops below are written for exactly 320 x
    // 240.
    ASSERT_EQ(d.width, 320u);
    ASSERT_EQ(d.height, 240u);
    const std::vector<uint8_t> want = display_rgb(d, 320, 240);

    EXPECT_EQ(ask(R"J({"cmd":"screenshot_file","id":1,"path":"shot.png"})J"),
              "{\"id\":1,\"ok\":true,\"path\":\"shot.png\",\"width\":320,\"height\":240}\n");
    PngImage img = png_read_file((folder() / "shot.png").string());
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.rgb, want);
    // 240 rows of 961 filtered bytes: stored blocks of 65535, only the last final.
    ASSERT_GT(img.block_len.size(), 1u);
    // The data is 240 * 961 = 230640 bytes, which makes three blocks of 65535 and a last one of
    // 34035. A stored block holds its length in 16 bits, hence the limit.
    for (size_t i = 0; i < img.block_len.size(); ++i) {
        EXPECT_EQ(img.block_final[i], i + 1 == img.block_len.size() ? 1 : 0);
        if (i + 1 < img.block_len.size()) {
            EXPECT_EQ(img.block_len[i], 65535u);
        }
    }

    // Without a wide compositor in use, "screenshot" is screenshot_file, default name included.
    ASSERT_EQ(ws_nw_extra(), 0);
    EXPECT_EQ(ask(R"J({"cmd":"screenshot","id":2})J"),
              "{\"id\":2,\"ok\":true,\"path\":\"psx_screenshot.png\",\"width\":320,\"height\":240}\n");
    EXPECT_EQ(png_read_file((folder() / "psx_screenshot.png").string()).rgb, want);

    // The software backend at scale 1: the hires shot is the display itself.
    ASSERT_EQ(gr_scale(), 1);
    EXPECT_EQ(ask(R"J({"cmd":"screenshot_hires","id":3,"path":"hi.png"})J"),
              "{\"id\":3,\"ok\":true,\"path\":\"hi.png\",\"width\":320,\"height\":240,\"scale\":1}\n");
    img = png_read_file((folder() / "hi.png").string());
    ASSERT_TRUE(img.ok);
    std::vector<uint32_t> hires(320 * 240);
    ASSERT_EQ(gr_render_display_hires(hires.data(), 320 * 4, 0, 0, 320, 240), 320 * 240);
    // A step of 997 is three rows and 37 columns, so the 78 samples move across the columns as
    // they go down the picture.
    for (size_t i = 0; i < hires.size(); i += 997) {
        // The rendered words hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, while
        // the PNG has them as separate bytes in that order.
        EXPECT_EQ(img.rgb[i * 3], (uint8_t)(hires[i] >> 16)) << i;
        EXPECT_EQ(img.rgb[i * 3 + 1], (uint8_t)(hires[i] >> 8)) << i;
        EXPECT_EQ(img.rgb[i * 3 + 2], (uint8_t)hires[i]) << i;
    }

    // dump_buffer renders VRAM rows y .. y + 239 of columns 0 .. 511 in 15-bit mode.
    EXPECT_EQ(ask(R"J({"cmd":"dump_buffer","id":4,"y":256,"path":"buf.png"})J"),
              "{\"id\":4,\"ok\":true,\"path\":\"buf.png\",\"y\":256}\n");
    img = png_read_file((folder() / "buf.png").string());
    ASSERT_TRUE(img.ok);
    ASSERT_EQ(img.width, 512);
    ASSERT_EQ(img.height, 240);
    // The request started at row 256, so row 10 of the picture is VRAM row 266. The pattern there
    // is 100 * 7 + 266 * 13 = 4158, which splits into red 30, green 1 and blue 4.
    const uint16_t v = gpu_get_vram()[(256 + 10) * 1024 + 100];
    const uint8_t* p = &img.rgb[(10 * 512 + 100) * 3];
    // The shift by 3 compares just the five bits that VRAM holds, however the low three bits of
    // the byte are filled.
    EXPECT_EQ(p[0] >> 3, v & 31);
    EXPECT_EQ(p[1] >> 3, (v >> 5) & 31);
    EXPECT_EQ(p[2] >> 3, (v >> 10) & 31);

    // The wide commands and the on-screen text image report what is missing.
    ASSERT_EQ(gr_wide_supported(), 1);
    EXPECT_EQ(ask(R"J({"cmd":"wide_shot","id":5})J"), err(5, "native-wide not engaged (extra=0; need a wide game frame)"));
    EXPECT_EQ(ask(R"J({"cmd":"host_osd_shot","id":6})J"), err(6, "need path"));
    const uint32_t* osd = nullptr;
    int ow = 0, oh = 0;
    // Asserts that there really is no text image, so the error expected next comes from that and
    // not from the path, which is now given.
    ASSERT_EQ(host_osd_image(&osd, &ow, &oh), 0);
    EXPECT_EQ(ask(R"J({"cmd":"host_osd_shot","id":6,"path":"osd.png"})J"), err(6, "no host OSD text image"));
    EXPECT_FALSE(fs::exists(folder() / "osd.png"));

    // A switched-off display.
    gpu_write_gp1(0x03000001);
    EXPECT_EQ(ask(R"J({"cmd":"screenshot_file","id":7,"path":"off.png"})J"), err(7, "display disabled"));
    EXPECT_EQ(ask(R"J({"cmd":"screenshot_hires","id":7,"path":"off.png"})J"), err(7, "display disabled"));
    EXPECT_EQ(ask(R"J({"cmd":"screenshot_wide_hires","id":7,"path":"off.png"})J"), err(7, "display disabled"));
    EXPECT_FALSE(fs::exists(folder() / "off.png"));
}

// The test plays the presenter's part itself: the command stages a name, present_shot_take()
// fetches it and present_shot_done() reports the result. A client learns that its shot is finished
// when the sequence number rises above the one in the staging reply.
TEST(FrameCommands, PresentShotIsStagedForTheNextPresent) {
    start();
    // Read here and not assumed to be zero, because the count belongs to the process and not to
    // the test.
    const uint32_t seq = present_shot_seq();
    EXPECT_EQ(ask(R"J({"cmd":"present_shot","id":1,"path":"next.png"})J"),
              "{\"id\":1,\"ok\":true,\"path\":\"next.png\",\"staged\":true,\"seq\":" + std::to_string(seq) + "}\n");
    char name[64] = "";
    ASSERT_TRUE(present_shot_take(name, sizeof name));
    EXPECT_STREQ(name, "next.png");
    present_shot_done(1);
    EXPECT_EQ(ask(R"J({"cmd":"present_shot_seq","id":2})J"),
              "{\"id\":2,\"ok\":true,\"seq\":" + std::to_string(seq + 1) + ",\"wrote\":1}\n");
    const char* unavailable = "present_shot unavailable (headless, or the Vulkan backend which has no present readback)";
    // An empty or unusable name gets the same message as a missing presenter, unlike the commands
    // in PathsMustBeBareNames, which name the path as the cause.
    EXPECT_EQ(ask(R"J({"cmd":"present_shot","id":3,"path":""})J"), err(3, unavailable));
    EXPECT_EQ(ask(R"J({"cmd":"present_shot","id":3,"path":"../x.png"})J"), err(3, unavailable));
    // Nothing is left to take: the refused requests staged no name, and the first one was used up
    // by the earlier take.
    EXPECT_FALSE(present_shot_take(name, sizeof name));
}

// The frame tick copies VRAM per frame; entry n & 63 holds frame n.
TEST(FrameCommands, DisplayRing) {
    start();
    // The counter is set to zero so that the seven ticks are frames 0 to 6 whatever ran before.
    // The display must be on for them, since a tick with the display off copies no VRAM.
    s_frame_count = 0;
    for (int i = 0; i < 7; ++i) debug_server_record_frame();  // frames 0 .. 6
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    const std::vector<uint8_t> want = display_rgb(d, 320, 240);
    // Kept for the display_ring_aux check, which expects all 524288 words as raw 16-bit values in
    // memory order, 1048576 bytes in the file.
    std::vector<uint16_t> vram_then(gpu_get_vram(), gpu_get_vram() + 1024 * 512);
    // VRAM changes after the capture; the ring keeps what was displayed.
    std::memset(gpu_get_vram(), 0, 1024 * 512 * 2);

    EXPECT_EQ(ask(R"J({"cmd":"display_ring_stats","id":1})J"),
              "{\"id\":1,\"ok\":true,\"capacity\":64,\"valid\":7,\"oldest_frame\":0,\"newest_frame\":6}\n");
    EXPECT_EQ(ask(R"J({"cmd":"display_ring_get","id":2,"frame":6,"path":"ring6.png"})J"),
              "{\"id\":2,\"ok\":true,\"frame\":6,\"path\":\"ring6.png\",\"width\":320,\"height\":240,\"depth24\":0}\n");
    PngImage img = png_read_file((folder() / "ring6.png").string());
    ASSERT_TRUE(img.ok);
    EXPECT_EQ(img.rgb, want);
    EXPECT_EQ(ask(R"J({"cmd":"display_ring_aux","id":3,"frame":6,"path":"ring6.raw"})J"),
              "{\"id\":3,\"ok\":true,\"frame\":6,\"path\":\"ring6.raw\",\"vram_words\":524288}\n");
    std::ifstream raw(folder() / "ring6.raw", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
    ASSERT_EQ(bytes.size(), 1024u * 512 * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), vram_then.data(), bytes.size()), 0);

    // Frame 70 falls on entry 70 & 63 = 6, which holds frame 6, so the entry's own frame number
    // has to be compared as well. A negative frame counts as missing.
    struct Case {
        const char* request;
        std::string reply;
    } cases[] = {
        {R"J({"cmd":"display_ring_get","id":4,"frame":70,"path":"r.png"})J", err(4, "frame not in display ring")},
        {R"J({"cmd":"display_ring_get","id":4,"frame":7,"path":"r.png"})J", err(4, "frame not in display ring")},
        {R"J({"cmd":"display_ring_get","id":4,"path":"r.png"})J", err(4, "missing frame")},
        {R"J({"cmd":"display_ring_aux","id":4,"frame":-1,"path":"r.png"})J", err(4, "missing frame")},
        {R"J({"cmd":"display_ring_aux","id":4,"frame":6})J", err(4, "missing path")},
    };
    for (const Case& c : cases) EXPECT_EQ(ask(c.request), c.reply) << c.request;
    EXPECT_FALSE(fs::exists(folder() / "r.png"));

    // The capture mark freezes the ring (and the present image ring) once; without a
    // wide compositor in use its wide PNG is not written.
    debug_server_capture_mark();
    EXPECT_TRUE(capture_frozen());
    EXPECT_EQ(present_image_ring_frozen(), 1);
    // The 7 is the frame counter after the ticks for frames 0 to 6. The path is set even though no
    // file is written, so capture_wide_ok() is what tells whether there is one.
    EXPECT_STREQ(capture_wide_path(), "capture_mark_7_wide.png");
    EXPECT_EQ(capture_wide_ok(), 0);
    EXPECT_EQ(capture_mark_count(), 1u);
    debug_server_capture_mark();
    EXPECT_EQ(capture_mark_count(), 1u);
    // The display is on with a picture again, so only the freeze can keep frame 7 out of the ring.
    display_on();
    debug_server_record_frame();  // frame 7: not captured while frozen
    EXPECT_EQ(ask(R"J({"cmd":"display_ring_get","id":5,"frame":7,"path":"r.png"})J"), err(5, "frame not in display ring"));
    // The present image ring is shared by the whole process and would go on ignoring pushes in
    // later tests.
    present_image_ring_set_frozen(0);
}

// Frame history over more frames than it keeps; snapshot slots.
TEST(FrameCommands, FrameHistoryAndSnapshots) {
    start();
    gpu_write_gp1(0x03000001);  // display off: the ticks copy no VRAM
    // Fills the 128 bytes at 0x80010000 with 0x40 to 0xBF, so that each byte tells its own offset.
    // This must come before the ticks, which copy the snapshot regions.
    for (int i = 0; i < 128; ++i) g_psx_ram[0x10000 + i] = (uint8_t)(0x40 + i);
    // Registers 1 and 31 have distinct values to pin the order of the gpr array: the second and
    // the last entry must show them.
    g_cpu.gpr[1] = 0x11112222u;
    g_cpu.gpr[31] = 0x80012345u;
    g_cpu.cop0[12] = 0x40000401u;
    struct Case {
        const char* request;
        std::string reply;
    } setup[] = {
        {R"J({"cmd":"set_snapshot","id":1,"slot":4,"addr":"80010000"})J", err(1, "invalid slot (0-3)")},
        {R"J({"cmd":"set_snapshot","id":1,"slot":-1,"addr":"80010000"})J", err(1, "invalid slot (0-3)")},
        {R"J({"cmd":"set_snapshot","id":1,"slot":0})J", err(1, "missing addr")},
        {R"J({"cmd":"set_snapshot","id":1,"slot":2,"addr":"80010000"})J",
         "{\"id\":1,\"ok\":true,\"slot\":2,\"addr\":\"0x80010000\"}\n"},
        {R"J({"cmd":"set_snapshot","id":1,"slot":1,"addr":"0x1F800000"})J",
         "{\"id\":1,\"ok\":true,\"slot\":1,\"addr\":\"0x1F800000\"}\n"},
        {R"J({"cmd":"set_snapshot","id":1,"slot":1,"addr":"0"})J", "{\"id\":1,\"ok\":true,\"slot\":1,\"addr\":\"0x00000000\"}\n"},
        {R"J({"cmd":"get_snapshots","id":2})J",
         "{\"id\":2,\"ok\":true,\"snapshots\":[{\"slot\":0,\"addr\":\"0x00000000\",\"active\":0},{\"slot\":1,\"addr\":"
         "\"0x00000000\",\"active\":0},{\"slot\":2,\"addr\":\"0x80010000\",\"active\":1},{\"slot\":3,\"addr\":"
         "\"0x00000000\",\"active\":0}]}\n"},
    };
    // The requests run in order and build on each other. Slot 1 is set and then cleared again by
    // address 0, so the final listing has slot 2 as the only active one. Addresses are hexadecimal
    // with or without 0x.
    for (const Case& c : setup) EXPECT_EQ(ask(c.request), c.reply) << c.request;

    s_frame_count = 0;
    // Records frames 0 to 36000, one more than the history keeps, so frame 36000 replaces frame 0
    // in the first record.
    for (int i = 0; i < 36001; ++i) debug_server_record_frame();
    ASSERT_EQ(frame_history_count(), 36001u);
    const std::string frame36000 = ask(R"J({"cmd":"get_frame","id":3,"frame":36000})J");
    // rfind with position 0 can match at the start only, so this is a test for the prefix.
    EXPECT_EQ(frame36000.rfind("{\"id\":3,\"ok\":true,\"frame\":36000,\"verify_pass\":-1,\"diff_count\":0,"
                               "\"cop0_sr\":\"0x40000401\",",
                               0),
              0u)
        << frame36000;
    EXPECT_NE(frame36000.find("\"display\":{\"x\":0,\"y\":0,\"w\":320,\"h\":240,\"disabled\":1}"), std::string::npos);
    EXPECT_NE(frame36000.find("\"total_dispatches\":36000,\"last_func\":\"(no tracking)\",\"gpr\":[\"0x00000000\","
                              "\"0x11112222\","),
              std::string::npos);
    EXPECT_NE(frame36000.find(",\"0x80012345\"]}\n"), std::string::npos);
    EXPECT_EQ(count_of(frame36000, "\"0x"), 32u + 8) << "cop0, interrupt and serial words and 32 registers";

    // Both ends are included: 10 to 209 is exactly the limit of 200 frames, and the later request
    // up to 210 is refused.
    std::string range200 = ask(R"J({"cmd":"frame_range","id":5,"start":10,"end":209})J");
    EXPECT_EQ(count_of(range200, "{\"frame\":"), 200u);
    EXPECT_EQ(range200.rfind("{\"id\":5,\"ok\":true,\"frames\":[{\"frame\":10,\"verify\":-1,\"sr\":\"0x40000401\",", 0), 0u);
    // The closing brackets show that the longest allowed reply arrives whole.
    EXPECT_EQ(range200.substr(range200.size() - 4), "}]}\n");

    // A frame counted without being recorded leaves an older frame in its record.
    ++s_frame_count;
    // The counter ends at 36003, so frames 3 to 36002 are in range. Record 36001 % 36000 = 1 still
    // holds frame 1, which is why get_frame reports a mismatch for 36001 but "not in buffer" for 2
    // and 36003.
    debug_server_record_frame();  // records 36002; 36001 was skipped
    struct Case2 {
        const char* request;
        std::string reply;
    } cases[] = {
        {R"J({"cmd":"history","id":4})J", "{\"id\":4,\"ok\":true,\"count\":36003,\"oldest\":3,\"newest\":36002}\n"},
        {R"J({"cmd":"get_frame","id":4,"frame":2})J", err(4, "frame not in buffer")},
        {R"J({"cmd":"get_frame","id":4,"frame":36003})J", err(4, "frame not in buffer")},
        {R"J({"cmd":"get_frame","id":4,"frame":36001})J", err(4, "frame record mismatch")},
        {R"J({"cmd":"get_frame","id":4})J", err(4, "missing frame")},
        {R"J({"cmd":"frame_range","id":5,"start":10,"end":210})J", err(5, "max 200 frames per request")},
        {R"J({"cmd":"frame_range","id":5,"start":10,"end":5})J", "{\"id\":5,\"ok\":true,\"frames\":[]}\n"},
        {R"J({"cmd":"frame_range","id":5,"end":5})J", err(5, "missing start/end")},
        {R"J({"cmd":"frame_timeseries","id":6,"start":0,"end":200})J", err(6, "max 200 frames per request")},
        {R"J({"cmd":"first_failure","id":7})J", "{\"id\":7,\"ok\":true,\"frame\":-1,\"message\":\"no failures found\"}\n"},
        {R"J({"cmd":"read_frame_ram","id":8,"frame":100,"addr":"80010000","len":500})J",
         "{\"id\":8,\"ok\":true,\"frame\":100,\"addr\":\"0x80010000\",\"len\":128,\"hex\":\"" + [] {
             // Spells out the bytes 40 to bf that the snapshot must hold. The comma joins
             // formatting and appending into one loop body. A length of 500 is cut to these 128
             // bytes and a length of 0 raised to 1, but 17 bytes from offset 0x70 would end at 129
             // and are refused.
             std::string h;
             char b[3];
             for (int i = 0; i < 128; ++i) std::snprintf(b, sizeof b, "%02x", 0x40 + i), h += b;
             return h;
         }() + "\"}\n"},
        {R"J({"cmd":"read_frame_ram","id":8,"frame":100,"addr":"80010010","len":0})J",
         "{\"id\":8,\"ok\":true,\"frame\":100,\"addr\":\"0x80010010\",\"len\":1,\"hex\":\"50\"}\n"},
        {R"J({"cmd":"read_frame_ram","id":8,"frame":36001,"addr":"80010010"})J",
         "{\"id\":8,\"ok\":true,\"frame\":36001,\"addr\":\"0x80010010\",\"len\":1,\"hex\":\"50\"}\n"},
        {R"J({"cmd":"read_frame_ram","id":8,"frame":100,"addr":"80010070","len":17})J",
         err(8, "address not in any snapshot region for this frame")},
        {R"J({"cmd":"read_frame_ram","id":8,"frame":2,"addr":"80010000"})J", err(8, "frame not in buffer")},
        {R"J({"cmd":"read_frame_ram","id":8,"frame":100})J", err(8, "missing addr")},
        {R"J({"cmd":"read_frame_ram","id":8,"addr":"80010000"})J", err(8, "missing frame")},
    };
    for (const Case2& c : cases) EXPECT_EQ(ask(c.request), c.reply) << c.request;
    // Entries not retained or holding another frame.
    const FrameHistoryRecord& r = frame_history()[36000 % kFrameHistorySize];
    char entry[160];
    // The interrupt and pad words are taken from the record because this test doesn't set them;
    // the other fields are known and written out.
    std::snprintf(entry, sizeof entry,
                  "{\"frame\":36000,\"verify\":-1,\"sr\":\"0x40000401\",\"i_stat\":\"0x%08X\",\"pad\":\"0x%04X\"}", r.i_stat,
                  r.pad_buttons);
    EXPECT_EQ(ask(R"J({"cmd":"frame_range","id":5,"start":36000,"end":36001})J"),
              "{\"id\":5,\"ok\":true,\"frames\":[" + std::string(entry) + ",{\"frame\":36001,\"available\":false}]}\n");
    // Frame 3 is the oldest one kept, and its number is below the history size, so it is also its
    // index.
    const FrameHistoryRecord& r3 = frame_history()[3];
    std::snprintf(entry, sizeof entry,
                  "{\"f\":3,\"v\":-1,\"sr\":\"0x40000401\",\"ist\":\"0x%08X\",\"imk\":\"0x%08X\",\"pad\":\"0x%04X\",\"dc\":0}",
                  r3.i_stat, r3.i_mask, r3.pad_buttons);
    // Frame 2 has been overwritten and shows as null, which keeps the later entries in their
    // places. frame_range instead marks such a frame with "available":false; neither fails the
    // whole request.
    EXPECT_EQ(ask(R"J({"cmd":"frame_timeseries","id":6,"start":2,"end":3})J"),
              "{\"id\":6,\"ok\":true,\"ts\":[null," + std::string(entry) + "]}\n");
    // Slot 2 would otherwise stay active for the ticks of later tests.
    snapshot_addresses_clear();
}

// The frame tick while the FMV quiet flag is set only advances the counter.
TEST(FrameCommands, QuietFramesOnlyCount) {
    start();
    // Chosen so that the record this frame would use can't already hold 40000:
    // FrameHistoryAndSnapshots stops at 36002.
    s_frame_count = 40000;
    const uint64_t fp_before = [] {
        uint64_t total = 0;
        fingerprint_ring(&total, nullptr);
        return total;
    }();
    ASSERT_EQ(debug_server_set_fmv_quiet(1), 1);
    debug_server_record_frame();
    // The flag is cleared at once, as it would silence the ticks of later tests too.
    debug_server_set_fmv_quiet(0);
    EXPECT_EQ(s_frame_count, 40001u);
    // The history count follows the frame counter and not the number of records written. Frame
    // 40000 is therefore in range, and the request below finds a record of another frame instead
    // of "frame not in buffer".
    EXPECT_EQ(frame_history_count(), 40001u);
    uint64_t total = 0;
    fingerprint_ring(&total, nullptr);
    EXPECT_EQ(total, fp_before);
    EXPECT_EQ(ask(R"J({"cmd":"get_frame","id":1,"frame":40000})J"), err(1, "frame record mismatch"));
}

// The PNG writer's smallest picture: one stored block of the filter byte and one pixel.
TEST(FrameCommands, OnePixelPngIsOneStoredBlock) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const uint8_t px[3] = {0xAA, 0xBB, 0xCC};
    ASSERT_TRUE(png_write_rgb(f, px, 1, 1));
    // The writer leaves the position at the end of its output, so ftell gives the size of the
    // file.
    std::vector<uint8_t> bytes((size_t)std::ftell(f));
    // C requires a reposition between writing to and reading from the same stream.
    std::rewind(f);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    const PngImage img = png_read_bytes(bytes);
    ASSERT_TRUE(img.ok);
    // One filter byte and three colour bytes make the length of 4.
    EXPECT_EQ(img.block_len, std::vector<uint32_t>{4});
    EXPECT_EQ(img.block_final, std::vector<int>{1});
    EXPECT_EQ(img.rgb, std::vector<uint8_t>(px, px + 3));
}
