// The device, renderer and widescreen command families through the loopback client on
// the whole machine: every command's reply form, errors and inactive forms, and the
// records the GPU core, the precise-geometry code and the devices feed, read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/server/frame_services.h"
#include "debug/server/debug_server.h"
#include "debug/server/present_image_ring.h"
#include "debug/commands/trace_hooks.h"
#include "gpu/gpu_state.h"
#include "host/startup/launch_timing.h"
#include "json_value.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/pgxp.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/threads.h"
#include "devices/sio/sio.h"
#include "runtime/memory/memory.h"
#include "server_client.h"
#include "tests/common/own_process.h"

namespace fs = std::filesystem;
using debug_test::Json;

namespace {

// Shared by the whole process: start() hands its address to the server, so register and callback
// values one case leaves here are still present in the next case that runs in the same process.
CPUState g_cpu;

// Uses the same "devcmd_" prefix as start(), so the files a case looks for are in the folder the
// server was started on. The two prefixes have to change together.
const fs::path& folder() { return debug_client::diagnostics_folder("devcmd_"); }

// Comes before the first request of a case. The cases that need untouched rings call it inside
// their own process, so that the server runs there too.
void start() { debug_client::start_with_cpu("devcmd_", &g_cpu); }

// Drops the raw line breaks of a reply, so an expected fragment matches even where the server
// broke the line inside it. An escaped break inside a JSON string is made of ordinary characters
// and survives.
std::string flat(const std::string& r) {
    std::string joined;
    for (char c : r)
        if (c != '\n') joined += c;
    return joined;
}

// Sends one request and returns the parsed reply; raw, when given, receives the flattened text
// rather than the bytes as they came. The checks here are non-fatal: after an empty or malformed
// reply the caller still gets a Json object and goes on, so a case that indexes into the result
// asserts on its size or its ok field first.
Json ask_json(const std::string& request, std::string* raw = nullptr) {
    const std::string r = debug_client::ask(request);
    if (raw) *raw = flat(r);
    EXPECT_FALSE(r.empty()) << request;
    Json j;
    std::string error;
    // The message carries at most 400 characters of the reply, since dumps such as a full
    // vram_peek run to tens of thousands.
    EXPECT_TRUE(debug_test::parse_json(flat(r), &j, &error)) << request << ": " << error << "\n" << r.substr(0, 400);
    return j;
}

// One request and one fragment to look for. A request whose reply needs several fragments checked
// appears in several rows and is sent again for each.
struct Row {
    const char* request;
    const char* contains;  // a piece of the reply
};

// Sends the rows in table order to one running server, so a row sees the state the rows above it
// left behind. Reordering a table can therefore change what its rows should expect.
void run_rows(const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        std::string raw;
        const Json j = ask_json(rows[i].request, &raw);
        // The fragment may stand anywhere in the reply. One that starts with {"id":1 and ends with
        // a closing brace therefore pins down the complete reply, while a shorter one leaves the
        // other fields open.
        EXPECT_NE(raw.find(rows[i].contains), std::string::npos) << rows[i].request << "\n" << raw.substr(0, 600);
        EXPECT_TRUE(j.has("id")) << rows[i].request;
    }
}

// Writes straight into guest RAM, past the memory map. The mask removes the segment bits and keeps
// a 2 MB offset, so 0x80003000 and 0x3000 name the same word. The value is stored in the host's
// byte order.
void put_word(uint32_t address, uint32_t value) { std::memcpy(g_psx_ram + (address & 0x1FFFFFu), &value, 4); }

// A flat triangle through the GPU's command port.
void draw_triangle(int x0, int y0, int x1, int y1, int x2, int y2) {
    // A vertex word has y in the upper half and x in the lower. Both are cut to 16 bits, or the
    // sign bits of a negative x would overwrite y: (-30, -40) becomes 0xFFD8FFE2.
    auto v = [](int x, int y) { return (static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF); };
    // The top byte 0x20 selects an opaque, single-colour triangle and the other 24 bits are its
    // colour. The port then expects exactly three vertex words, so the four writes belong together
    // and keep this order.
    gpu_write_gp0(0x20FF8040u);
    gpu_write_gp0(v(x0, y0));
    gpu_write_gp0(v(x1, y1));
    gpu_write_gp0(v(x2, y2));
}

}  // namespace

// GPU state and precise geometry: reply forms, errors and the records not yet fed.
TEST(DeviceCommands, GpuAndPreciseGeometryForms) {
    // The rings and records read here as they are before anything fed or armed
    // them, which happens once a process.
    test_process::in_own_process([&] {
        start();
        // gpu_state and pgxp are asked more than once because a row checks one fragment. The
        // tolerance "-.5" shows that a negative text number without a leading zero is read, and
        // comes back as -0.500. The store ring row depends on nothing having armed the engine in
        // this process; ShadowSlots reads the same command after arming. The address 1F900000 has
        // no slots, which gives an empty list and not an error.
        const Row rows[] = {
            {R"({"cmd":"gpu_state","id":1})", "\"depth\":15,"},
            {R"({"cmd":"gpu_state","id":1})", "\"vertical_split\":{\"active\":"},
            {R"({"cmd":"gpu_state","id":1})", "\"backdrop\":{\"veto\":"},
            {R"({"cmd":"geom_correction","id":1})", "\"word\":{\"lookups\":0,\"hit\":0,\"untracked\":0,"},
            {R"({"cmd":"pgxp","id":1,"tolerance":"-.5"})", "\"tolerance\":-0.500,"},
            {R"({"cmd":"pgxp","id":1})", "\"depth_clear_reasons\":{\"config\":0,"},
            {R"({"cmd":"pgxp_store_ring","id":1,"count":5})",
             "{\"id\":1,\"ok\":false,\"error\":\"pgxp store ring not allocated (engine never armed)\"}"},
            {R"({"cmd":"pgxp_tri_ring","id":1})", "\"total\":0,\"count\":0,\"tris\":[]}"},
            {R"({"cmd":"pgxp_miss_ring","id":1,"count":0})", "\"total\":0,\"entries\":[]}"},
            {R"({"cmd":"pgxp_shadow","id":1,"addr":"1F900000","count":4})", "\"slots\":[]}"},
        };
        run_rows(rows, std::size(rows));
    });
}

// The `pgxp` switches: a negative value changes nothing; geometry alone keeps texture
// correction as it was.
TEST(DeviceCommands, PreciseGeometrySwitches) {
    start();
    // Sets all three values first, so the checks below don't depend on what earlier cases left in
    // the process. The tolerance 0.25 is exact in binary, which allows the plain equality further
    // down.
    Json j = ask_json(R"({"cmd":"pgxp","id":2,"geometry":1,"cpu_mode":1,"tolerance":"0.25"})");
    EXPECT_EQ(j["enabled"].number, 1);
    EXPECT_EQ(j["cpu_mode"].number, 1);
    EXPECT_EQ(j["tolerance"].number, 0.25);
    // Asks the geometry code itself, which shows that the switch took effect there and was not
    // merely echoed in the reply.
    EXPECT_EQ(gte_geometry_correction_enabled(), 1);
    // Both switches are 1 at this point, so -1 has to leave them at 1. The culling value is text
    // that is no number, and the request still succeeds in reporting the other two.
    j = ask_json(R"({"cmd":"pgxp","id":2,"geometry":-1,"cpu_mode":-1,"culling":"x"})");
    EXPECT_EQ(j["enabled"].number, 1);
    EXPECT_EQ(j["cpu_mode"].number, 1);
    // Names geometry alone. The cpu_mode set to 1 above is expected to outlive this, which the
    // nested pgxp object of the next reply confirms.
    j = ask_json(R"({"cmd":"pgxp","id":2,"geometry":0})");
    EXPECT_EQ(j["enabled"].number, 0);
    // A second command reports the same switches under other names: geometry_correction here is
    // what pgxp calls enabled.
    j = ask_json(R"({"cmd":"geom_correction","id":2})");
    EXPECT_EQ(j["geometry_correction"].number, 0);
    EXPECT_EQ(j["pgxp"]["cpu_mode"].number, 1);
}

// Triangles drawn through the GPU's port with geometry correction on land in the
// triangle ring; the frame, pass and rectangle filters select among them.
TEST(DeviceCommands, TriangleRingFromTheGpu) {
    start();
    // The drawing area, offset and correction switch below are set after this initialisation and
    // before the first triangle, as the records depend on them.
    gpu_init();
    gpu_write_gp0(0xE3000000u);                          // drawing area from (0, 0)
    gpu_write_gp0(0xE4000000u | (511u << 10) | 1023u);   // to (1023, 511)
    gpu_write_gp0(0xE5000000u | (100u << 11) | 100u);    // drawing offset (100, 100)
    // Has to be on before the triangles are drawn. The exact total of 3 and the numbering from 0
    // further down also need a ring that no earlier case of this process has fed.
    gte_geometry_correction_set(1);
    // The three triangles lie far apart, so a rectangle can pick out one or two of them: one near
    // the origin, one far to the right and one at negative coordinates. With the offset of 100 the
    // last one starts at (70, 60), inside the drawing area.
    draw_triangle(10, 10, 20, 10, 10, 20);      // seq 0
    draw_triangle(500, 100, 520, 100, 500, 120);  // seq 1
    draw_triangle(-30, -40, -20, -40, -30, -30);  // seq 2
    Json j = ask_json(R"({"cmd":"pgxp_tri_ring","id":3})");
    // Fatal checks, because the lines below index three triangles and their vertices.
    ASSERT_EQ(j["total"].number, 3);
    ASSERT_EQ(j["count"].number, 3);
    EXPECT_EQ(j["tris"][0]["seq"].number, 0);  // oldest first
    EXPECT_EQ(j["tris"][0]["op"].text, "0x20");
    // Elements 2 and 3 of a vertex are x and y as sent to the port, before the drawing offset: 500
    // here and not 600, and -40 for the third triangle and not 60.
    EXPECT_EQ(j["tris"][1]["v"][0][2].number, 500);
    EXPECT_EQ(j["tris"][2]["v"][0][3].number, -40);
    // Each case gives the number of triangles the filter should return and the seq of the first
    // one; -1 stands for no first triangle, where the list is expected to be empty. A triangle
    // need not lie wholly inside the rectangle: with x from -40 to 15 and y from -50 to 15, seq 0
    // counts by its corner (10, 10) although it reaches to 20.
    const struct {
        const char* request;
        int count;
        int first_seq;
    } cases[] = {
        // x0 alone: [x0, 2047] x [-2048, 2047]
        {R"({"cmd":"pgxp_tri_ring","id":3,"x0":100})", 1, 1},
        {R"({"cmd":"pgxp_tri_ring","id":3,"x0":-100})", 3, 0},
        // without x0 the other bounds are ignored
        {R"({"cmd":"pgxp_tri_ring","id":3,"y0":1000,"x1":-2000})", 3, 0},
        {R"({"cmd":"pgxp_tri_ring","id":3,"x0":-40,"x1":15,"y0":-50,"y1":15})", 2, 0},
        {R"({"cmd":"pgxp_tri_ring","id":3,"count":0})", 1, 2},  // count clamped to 1: the newest
        {R"({"cmd":"pgxp_tri_ring","id":3,"pass":1})", 0, -1},
        {R"({"cmd":"pgxp_tri_ring","id":3,"frame":7})", 0, -1},
    };
    for (const auto& c : cases) {
        j = ask_json(c.request);
        EXPECT_EQ(j["count"].number, c.count) << c.request;
        // The size test keeps a case that wrongly returned nothing from indexing an empty list;
        // the count check above has already reported it.
        if (c.first_seq >= 0 && j["tris"].size()) {
            EXPECT_EQ(j["tris"][0]["seq"].number, c.first_seq) << c.request;
        }
    }
}

// Shadow slots: registers step by one and stop after the last (hi, lo); memory steps by
// four and has no slot outside the tracked regions.
TEST(DeviceCommands, ShadowSlots) {
    start();
    // Passes if the call reports success or if the engine is on afterwards, so it doesn't matter
    // whether an earlier case had enabled it. The rest of the case needs the engine armed.
    ASSERT_TRUE(pgxp_set_enabled(1) || pgxp_enabled());
    // General registers have slots 0 to 33, with hi and lo after the 32 registers. From 30 a
    // request for ten yields 30, 31, 32 and 33, so the last key is 0x21.
    Json j = ask_json(R"({"cmd":"pgxp_shadow","id":4,"space":"gpr","index":30,"count":10})");
    ASSERT_EQ(j["slots"].size(), 4u);
    EXPECT_EQ(j["slots"][0]["key"].text, "0x0000001E");
    EXPECT_EQ(j["slots"][3]["key"].text, "0x00000021");
    // The GTE space ends at 31, so the same index and count give two slots, 30 and 31.
    j = ask_json(R"({"cmd":"pgxp_shadow","id":4,"space":"gte","index":30,"count":10})");
    EXPECT_EQ(j["slots"].size(), 2u);
    // Memory slots are a word apart: the third key is 0x1000 + 2 * 4 = 0x1008.
    j = ask_json(R"({"cmd":"pgxp_shadow","id":4,"addr":"0x1000","count":3})");
    ASSERT_EQ(j["slots"].size(), 3u);
    EXPECT_EQ(j["slots"][2]["key"].text, "0x00001008");
    // An address in the hardware register area. The reply is an empty list, though the count asked
    // for is 3.
    j = ask_json(R"({"cmd":"pgxp_shadow","id":4,"addr":"0x1F801000","count":3})");
    EXPECT_EQ(j["slots"].size(), 0u);
    // The store ring exists once the engine is armed.
    j = ask_json(R"({"cmd":"pgxp_store_ring","id":4})");
    // An armed but empty ring answers ok with a count of 0, unlike the error of a ring that was
    // never allocated.
    EXPECT_TRUE(j["ok"].b);
    EXPECT_EQ(j["count"].number, 0);
}

// Widescreen and display: reply forms, bounds and refusals.
TEST(DeviceCommands, WidescreenAndDisplayForms) {
    // Several rows below change settings that later rows read, so the table is a sequence and not
    // a set of independent checks.
    start();
    // Values are normalised in different ways. A tag_rects of 5 is stored as 1. The ratio 5:4 is
    // refused as narrower than 4:3, since 5 * 3 = 15 is less than 4 * 4 = 16. In ws_dbg_stretch
    // the addresses lose their segment bits, 0x80012345 becoming 00012345, and the clut keeps its
    // low 16 bits, 12345 becoming 2345. ws_dome without arguments returns to on, 16:9, instead of
    // keeping the 0 and 4:3 of the row before it.
    const Row rows[] = {
        {R"({"cmd":"ws_margin","id":1,"value":-2})", "\"error\":\"missing value (>=0 to force, -1 to clear)\""},
        {R"({"cmd":"ws_margin","id":1})", "\"error\":\"missing value (>=0 to force, -1 to clear)\""},
        {R"({"cmd":"ws_margin","id":1,"value":-1})", "{\"id\":1,\"ok\":true,\"override\":-1,\"x_margin\":"},
        {R"({"cmd":"ws_hud_mode","id":1,"tag_rects":-1})", "\"error\":\"missing tag_rects (0|1)\""},
        {R"({"cmd":"ws_hud_mode","id":1,"tag_rects":5})", "\"tag_rects\":1}"},
        {R"({"cmd":"ws_tag_stats","id":1})", "\"hud\":{\"tag_calls\":0,"},
        {R"({"cmd":"ws_aspect_cone_site","id":1})", "\"error\":\"missing address\""},
        {R"({"cmd":"ws_aspect_cone_site","id":1,"address":"80010000"})", "\"error\":\"aspect-cone site not configured\""},
        {R"({"cmd":"ws_aspect","id":1,"num":16})", "\"error\":\"need num>0 den>0 (4 3 = squash off)\""},
        {R"({"cmd":"ws_aspect","id":1,"num":4,"den":3})", "{\"id\":1,\"ok\":true,\"num\":4,\"den\":3}"},
        {R"({"cmd":"display_aspect","id":1,"num":16,"den":9})", "\"num\":16,\"den\":9,\"adaptive\":0}"},
        {R"({"cmd":"display_aspect","id":1,"num":5,"den":4})", "\"error\":\"invalid display aspect (4:3 or wider, terms 1..99)\""},
        {R"({"cmd":"display_aspect","id":1,"num":100,"den":9})", "\"error\":\"invalid display aspect"},
        {R"({"cmd":"display_aspect","id":1,"adaptive":1})", "\"error\":\"invalid display aspect"},
        {R"({"cmd":"window_size","id":1,"w":63,"h":480})", "\"error\":\"need a window and 64<=w,h<=16384\""},
        {R"({"cmd":"window_size","id":1,"w":640,"h":480})", "\"error\":\"need a window and 64<=w,h<=16384\""},
        {R"({"cmd":"debug_key","id":1,"key":5})", "{\"id\":1,\"ok\":false,\"state\":\"unavailable (debug tools not built)\"}"},
        {R"({"cmd":"debug_key","id":1,"key":111})", "\"state\":\"unavailable (debug tools not built)\"}"},
        {R"({"cmd":"debug_key","id":1,"key":50})", "{\"id\":1,\"ok\":false,\"state\":\"\"}"},
        {R"({"cmd":"ws_nw","id":1})", "\"native_wide\":0,\"mode\":"},
        {R"({"cmd":"ws_backdrop_ring","id":1})", "{\"id\":1,\"ok\":true,\"seq\":0,\"n\":0,\"ents\":[]}"},
        {R"({"cmd":"ws_ui_groups","id":1})", "{\"id\":1,\"ok\":true,\"active\":"},
        {R"({"cmd":"ws_backdrop_stretch","id":1,"thresh":7})", "\"thresh\":7,"},
        {R"({"cmd":"ws_backdrop_stretch","id":1})", "\"dbg\":{\"applied\":0,"},
        {R"({"cmd":"ws_dbg_stretch","id":1,"mode":2,"lo":"80012345","hi":"0xA0012400","clut":"12345"})",
         "\"mode\":2,\"on\":1,\"pct\":0,\"lo\":\"00012345\",\"hi\":\"00012400\",\"clut\":\"2345\",\"matched\":0"},
        {R"({"cmd":"ws_far_threshold","id":1,"t":500})", "\"threshold\":500,"},
        {R"({"cmd":"ws_dome","id":1,"on":0,"num":4,"den":3})", "\"on\":0,\"num\":4,\"den\":3}"},
        {R"({"cmd":"ws_dome","id":1})", "\"on\":1,\"num\":16,\"den\":9}"},
        {R"({"cmd":"ws_dome_probe","id":1})", "{\"id\":1,\"ok\":true,\"n\":0,\"funcs\":[]}"},
        {R"({"cmd":"ws_census","id":1,"start":5})", "\"error\":\"missing start/end (or action on|off)\""},
        {R"({"cmd":"ws_census","id":1,"action":"on","start":1})", "\"on\":1,\"seq\":"},
        {R"({"cmd":"ws_census","id":1,"action":"off"})", "\"on\":0,\"seq\":"},
        {R"({"cmd":"ws_census","id":1,"start":0,"end":9,"out":"../c.csv"})", "\"error\":\"path must be a bare file name\""},
        {R"({"cmd":"qz4v_freshfix","id":1})", "\"validate_total\":0,\"validate_bad\":-1}"},
    };
    // Two window_size rows expect the same error for different reasons: 63 is below the smallest
    // width, while 640 x 480 is within bounds but the machine under test has no window.
    run_rows(rows, std::size(rows));
}

// Switches that keep their state between requests: the scanline strength, the
// backdrop margin and its mode.
TEST(DeviceCommands, ScanlineAndBackdropMargin) {
    start();
    // Sets both values explicitly, which makes the case independent of the scanline state found at
    // its start.
    Json j = ask_json(R"({"cmd":"scanline","id":2,"on":1,"pct":40})");
    EXPECT_EQ(j["scanlines"].number, 1);
    EXPECT_EQ(j["strength_pct"].number, 40);
    // An out-of-range strength is dropped and not clamped: 150 leaves 40 in place and does not
    // become 100.
    j = ask_json(R"({"cmd":"scanline","id":2,"pct":150})");
    EXPECT_EQ(j["strength_pct"].number, 40);
    // Zero is a real strength and not a missing one. It doesn't switch scanlines off either,
    // because the on switch is a separate value that this request leaves alone.
    j = ask_json(R"({"cmd":"scanline","id":2,"pct":0})");
    EXPECT_EQ(j["strength_pct"].number, 0);
    EXPECT_EQ(j["scanlines"].number, 1);
    // The mode follows from the margin: -2 is adaptive, -5 whole-row, 0 off and 12 widen-cols. The
    // last two rows change nothing, so they repeat the 12 set before them; -123456789 is treated
    // like a request without m. Both rely on running after the row that sets 12.
    const struct {
        const char* request;
        int margin;
        const char* mode;
    } cases[] = {
        {R"({"cmd":"ws_backdrop_margin","id":2,"m":-2})", -2, "adaptive"},
        {R"({"cmd":"ws_backdrop_margin","id":2,"m":-5})", -5, "whole-row"},
        {R"({"cmd":"ws_backdrop_margin","id":2,"m":0})", 0, "off"},
        {R"({"cmd":"ws_backdrop_margin","id":2,"m":12})", 12, "widen-cols"},
        {R"({"cmd":"ws_backdrop_margin","id":2,"m":-123456789})", 12, "widen-cols"},
        {R"({"cmd":"ws_backdrop_margin","id":2})", 12, "widen-cols"},
    };
    for (const auto& c : cases) {
        j = ask_json(c.request);
        EXPECT_EQ(j["margin"].number, c.margin) << c.request;
        EXPECT_EQ(j["mode"].text, c.mode) << c.request;
    }
}

// The census dump writes a bare name into the diagnostics folder, header first.
// The census keeps the rows the process recorded: read from the start, in a process of its own.
TEST(DeviceCommands, CensusDumpInDiagnosticsFolder) {
    test_process::in_own_process([&] {
        start();
        // The range from 0 to 100 finds no rows in a fresh process, yet the dump succeeds and a
        // file is written.
        Json j = ask_json(R"({"cmd":"ws_census","id":3,"start":0,"end":100,"out":"census.csv"})");
        // A fatal check inside this lambda leaves the lambda, not the test body around it.
        ASSERT_TRUE(j["ok"].b);
        EXPECT_EQ(j["rows"].number, 0);
        EXPECT_EQ(j["path"].text, "census.csv");
        // The reply names the bare file, so the path on disk is built from the diagnostics folder.
        // Finding it there shows the dump did not go to the working folder.
        std::ifstream in(folder() / "census.csv");
        std::string header;
        ASSERT_TRUE(std::getline(in, header));
        // The column list is compared whole: adding, renaming or moving a column of the dump means
        // changing this line as well.
        EXPECT_EQ(header, "frame,src_addr,cam_x,cam_y,x,y,xmin,xmax,base_x,opcode,tagged");
        // Without out the dump falls back to the name psx_census.csv in the same folder.
        j = ask_json(R"({"cmd":"ws_census","id":3,"start":0,"end":100})");
        EXPECT_EQ(j["path"].text, "psx_census.csv");
        EXPECT_TRUE(fs::exists(folder() / "psx_census.csv"));
    });
}

// Mods, resident packs, netplay and presentation state: reply forms and errors.
// The capture mark and the picture ring keep what the process recorded: their forms\nbefore anything was recorded are read in a process of its own.
TEST(DeviceCommands, PresentationStateForms) {
    test_process::in_own_process([&] {
        start();
        // A count of 0 or -3 is refused, while "abc" passes as if no count had been given. The op
        // names are case-sensitive, so "Mark" is an error, and a release with no mark set is
        // accepted. The last present_image_ring_get row asks for a picture the ring doesn't hold
        // and still gets the path error, so the file name is checked before the ring is searched.
        const Row rows[] = {
            {R"({"cmd":"mod_counters","id":1})", "\"counters\":[],\"overflow\":0}"},
            {R"({"cmd":"resident_status","id":1})", "{\"id\":1,\"ok\":true,\"packs\":[]}"},
            {R"({"cmd":"resident_events","id":1,"count":0})", "{\"id\":1,\"ok\":false,\"error\":\"count must be positive\"}"},
            {R"({"cmd":"resident_events","id":1,"count":-3})", "\"error\":\"count must be positive\""},
            {R"({"cmd":"resident_events","id":1,"count":"abc"})", "{\"id\":1,\"ok\":true,\"total\":0,\"capacity\":8192,\"entries\":[]}"},
            {R"({"cmd":"netplay_status","id":1})",
             "{\"id\":1,\"ok\":true,\"active\":0,\"host\":0,\"rollback\":0,\"architecture\":\"off\",\"max_players\":0,"
             "\"players\":0,\"tick\":0,\"resolved_through\":0,\"stall\":\"off\",\"remote_lead\":0,\"desync\":0,"
             "\"desync_tick\":0,\"local_hash\":0,\"remote_hash\":0}"},
            {R"({"cmd":"capture_mark","id":1,"op":"Mark"})", "\"error\":\"op must be status|mark|release\""},
            {R"({"cmd":"capture_mark","id":1,"op":"release"})", "{\"id\":1,\"ok\":true,\"frozen\":0,"},
            {R"({"cmd":"capture_mark","id":1})", "\"frozen\":0,\"mark_frame\":0,\"count\":0,"},
            {R"({"cmd":"present_image_ring_stats","id":1})", "\"count\":0,\"oldest_sequence\":0,\"newest_sequence\":0,\"frozen\":0,\"capacity\":600,\"height\":120}"},
            {R"({"cmd":"present_image_ring_get","id":1,"frame":3})", "\"error\":\"need frame or sequence and path\""},
            {R"({"cmd":"present_image_ring_get","id":1,"path":"a.png"})", "\"error\":\"need frame or sequence and path\""},
            {R"({"cmd":"present_image_ring_get","id":1,"frame":3,"path":"a.png"})", "\"error\":\"image not in presented-image ring\""},
            {R"({"cmd":"present_image_ring_get","id":1,"frame":3,"path":"../a.png"})", "\"error\":\"path must be a bare file name\""},
            {R"({"cmd":"render_thread","id":1})", "{\"id\":1,\"ok\":true,\"active\":0,\"held\":0,\"max_frames\":"},
            {R"({"cmd":"frame_gen","id":1})", "{\"id\":1,\"ok\":true,\"enabled\":0,\"active\":0,\"forced\":0,"},
        };
        run_rows(rows, std::size(rows));
    });
}

// Launch timing scopes read back: at most 256, labels escaped.
TEST(DeviceCommands, LaunchTimings) {
    start();
    { QuillomarV4::HostLaunchTimingScope scope(1, "pk\"g\\", "fe\nat"); }
    // Each pass creates and at once destroys one scope. With the labelled one above that makes 300
    // recorded scopes; the exact total further down needs a process that recorded none before this
    // case.
    for (int i = 0; i < 299; ++i) QuillomarV4::HostLaunchTimingScope scope(2);
    std::string raw;
    // Asks for more than the ring holds; the reply is limited to its 256 entries.
    Json j = ask_json(R"({"cmd":"host_launch_timings","id":5,"count":1000})", &raw);
    EXPECT_EQ(j["capacity"].number, 256);
    EXPECT_EQ(j["total"].number, 300);
    // 300 recorded less 256 kept leaves 44 overwritten. The labelled scope was the first one, so
    // it is among those lost and has to be recorded again for the label check.
    EXPECT_EQ(j["overwritten"].number, 44);
    EXPECT_EQ(j["entries"].size(), 256u);
    // A count of 0 is raised to 1 here, whereas resident_events refuses it.
    j = ask_json(R"({"cmd":"host_launch_timings","id":5,"count":0})");
    EXPECT_EQ(j["entries"].size(), 1u);
    // The escaped labels of the first scope, once it is among the newest.
    for (int i = 0; i < 255; ++i) QuillomarV4::HostLaunchTimingScope scope(3);
    { QuillomarV4::HostLaunchTimingScope scope(1, "pk\"g\\", "fe\nat"); }
    // Fetches just the newest entry, which is the labelled scope recorded on the line above. The
    // same raw string is reused and now holds this reply.
    ask_json(R"({"cmd":"host_launch_timings","id":5,"count":1})", &raw);
    EXPECT_NE(raw.find("\"package\":\"pk\\\"g\\\\\",\"feature\":\"fe\\u000Aat\""), std::string::npos) << raw;
}

// The capture mark freezes the presented-image ring until it is released; an image in
// the ring is written as PNG into the diagnostics folder.
TEST(DeviceCommands, CaptureMarkAndPresentedImages) {
    start();
    // A picture of one colour is enough, as the case checks sizes, numbering and files but not the
    // pixels.
    std::vector<uint32_t> px(320 * 240, 0xFF204080u);
    present_image_ring_push_argb(7, px.data(), 320, 240, 320);
    Json j = ask_json(R"({"cmd":"present_image_ring_stats","id":6})");
    // Needs a ring that nothing in this process has pushed to before; with other pictures present
    // the count and the oldest frame would differ.
    EXPECT_EQ(j["count"].number, 1);
    EXPECT_EQ(j["oldest"].number, 7);
    // The sequence number is read back and not assumed. It goes through an integer because
    // to_string on a double would add six decimals to the request.
    const std::string sequence = std::to_string(static_cast<long long>(j["oldest_sequence"].number));
    // Selected by frame. The height in the reply is 120, the height at which the ring keeps its
    // pictures, though the one pushed had 240 lines; the sequence is -1 because the request gave
    // none.
    j = ask_json(R"({"cmd":"present_image_ring_get","id":6,"frame":7,"path":"p7.png"})");
    ASSERT_TRUE(j["ok"].b);
    EXPECT_EQ(j["height"].number, 120);
    EXPECT_EQ(j["sequence"].number, -1);
    EXPECT_TRUE(fs::exists(folder() / "p7.png"));
    // Frame 99 isn't in the ring, but a sequence takes precedence over a frame. The picture is
    // found, and the reply names its real frame, 7.
    j = ask_json(R"({"cmd":"present_image_ring_get","id":6,"frame":99,"sequence":)" + sequence + R"(,"path":"s.png"})");
    ASSERT_TRUE(j["ok"].b);
    EXPECT_EQ(j["frame"].number, 7);
    // From here until the release the ring is frozen. The count of 1 is the picture pushed above.
    j = ask_json(R"({"cmd":"capture_mark","id":6,"op":"mark"})");
    EXPECT_EQ(j["frozen"].number, 1);
    EXPECT_EQ(j["count"].number, 1);
    // The name of the wide picture is reported even when, as here, none is written; wide_ok is
    // what tells the two apart.
    EXPECT_EQ(j["wide_path"].text, "capture_mark_0_wide.png");
    EXPECT_EQ(j["wide_ok"].number, 0);  // no wide surface on this machine
    // Marking again while a mark is set is not an error.
    j = ask_json(R"({"cmd":"capture_mark","id":6,"op":"mark"})");
    EXPECT_EQ(j["count"].number, 1);  // a set mark stays
    // Asks the ring itself, which shows that the mark really froze it and that the flag is more
    // than part of the mark's own reply.
    EXPECT_EQ(ask_json(R"({"cmd":"present_image_ring_stats","id":6})")["frozen"].number, 1);
    // Besides being checked, the release leaves the ring unfrozen for cases that run later in the
    // same process.
    j = ask_json(R"({"cmd":"capture_mark","id":6,"op":"release"})");
    EXPECT_EQ(j["frozen"].number, 0);
    EXPECT_EQ(ask_json(R"({"cmd":"present_image_ring_stats","id":6})")["frozen"].number, 0);
}

// VRAM words uploaded through the GPU's port read back; words outside 1024 x 512 read 0.
TEST(DeviceCommands, VramPeek) {
    start();
    gpu_init();
    // A copy of 4 x 1 pixels takes exactly two data words after the three header words. With
    // fewer, the port would go on taking later commands as pixels.
    gpu_write_gp0(0xA0000000u);                 // CPU to VRAM
    gpu_write_gp0((7u << 16) | 1020u);          // at (1020, 7)
    gpu_write_gp0((1u << 16) | 4u);             // 4 x 1
    // The low half of a word is the left pixel, so x = 1020 gets 1111 and x = 1021 gets 2222. Four
    // different values make a shift by one pixel visible.
    gpu_write_gp0(0x22221111u);
    gpu_write_gp0(0x44443333u);
    // Eight pixels from 1020 cover the four uploaded ones and then 1024 to 1027, which read 0. A
    // width of 0 or -4 is raised to 1. In the last row x = -1 must read 0: if it wrapped round to
    // 1023, the first word would be the 4444 uploaded in row 7.
    const struct {
        const char* request;
        const char* reply;
    } rows[] = {
        {R"({"cmd":"vram_peek","id":1,"x":1020,"y":7,"w":8})",
         "{\"id\":1,\"ok\":true,\"x\":1020,\"y\":7,\"w\":8,\"h\":1,\"hex\":\"11112222333344440000000000000000\"}"},
        {R"({"cmd":"vram_peek","id":1,"x":1021,"y":7,"w":0})", "\"w\":1,\"h\":1,\"hex\":\"2222\"}"},
        {R"({"cmd":"vram_peek","id":1,"x":1022,"y":7,"w":-4})", "\"w\":1,\"h\":1,\"hex\":\"3333\"}"},
        {R"({"cmd":"vram_peek","id":1,"x":-1,"y":7,"w":2,"h":2})", "\"hex\":\"0000000000000000\"}"},
    };
    for (const auto& row : rows) {
        std::string raw;
        ask_json(row.request, &raw);
        EXPECT_NE(raw.find(row.reply), std::string::npos) << row.request << "\n" << raw;
    }
    // Position left out, size too large: both sides are limited to 128. At four hex digits a pixel
    // the text is 128 * 128 * 4 = 65536 characters long.
    Json j = ask_json(R"({"cmd":"vram_peek","id":1,"w":500,"h":500})");
    EXPECT_EQ(j["w"].number, 128);
    EXPECT_EQ(j["h"].number, 128);
    EXPECT_EQ(j["hex"].text.size(), 128u * 128u * 4u);
}

// Input overrides: each request and the override state pad_status reports after it.
TEST(DeviceCommands, InputOverrides) {
    start();
    // The steps build on each other, and port 2 keeps its value while port 1 changes. Text is read
    // as hex and numbers as decimal: "fffe" is 65534, "0x1234" is 4660 and 4096 stays 4096. An
    // axis above the range is cut, 300 to 255, but a negative one counts as not given, so lx -5
    // leaves the centre value 128 and the axes invalid. A set_input without pad_type returns port
    // 1 to -1, dropping the type set earlier.
    const struct {
        const char* request;
        const char* reply;   // a piece of the request's reply
        const char* status;  // a piece of pad_status afterwards ("" to skip)
    } steps[] = {
        {R"({"cmd":"pad_status","id":1})", "\"pad\":\"0x", "\"override\":-1,\"override_frames\":0,\"override_pad_type\":-1,"},
        {R"({"cmd":"set_input","id":1,"pad_type":3})", "\"error\":\"missing buttons\"", ""},
        {R"({"cmd":"set_input","id":1,"buttons":"fffe","pad_type":3})",
         "\"error\":\"pad_type must be -1 (automatic), 0, 1, or 2\"", "\"override\":-1,"},
        {R"({"cmd":"set_input","id":1,"buttons":"fffe","pad_type":1,"lx":300})", "{\"id\":1,\"ok\":true}",
         "\"override\":65534,\"override_frames\":0,\"override_pad_type\":1,\"override_p2\":-1,\"override_p2_frames\":0,"
         "\"override_axes\":[255,128,128,128],\"override_axes_valid\":true,"},
        {R"({"cmd":"set_input","id":1,"buttons":"0x1234","port":2})", "{\"id\":1,\"ok\":true}",
         "\"override\":65534,\"override_frames\":0,\"override_pad_type\":1,\"override_p2\":4660,"},
        {R"({"cmd":"set_input","id":1,"buttons":4096,"lx":-5})", "{\"id\":1,\"ok\":true}",
         "\"override\":4096,\"override_frames\":0,\"override_pad_type\":-1,\"override_p2\":4660,\"override_p2_frames\":0,"
         "\"override_axes\":[128,128,128,128],\"override_axes_valid\":false,"},
        {R"({"cmd":"clear_input","id":1,"port":2})", "{\"id\":1,\"ok\":true}", "\"override\":4096,\"override_frames\":0,\"override_pad_type\":-1,\"override_p2\":-1,"},
        {R"({"cmd":"press","id":1,"buttons":65519})", "{\"id\":1,\"ok\":true}", "\"override\":65519,\"override_frames\":2,"},
        {R"({"cmd":"press","id":1,"buttons":-1})", "\"error\":\"missing buttons\"", ""},
        {R"({"cmd":"press","id":1,"buttons":5,"frames":9,"port":2})", "{\"id\":1,\"ok\":true}", "\"override_p2\":5,\"override_p2_frames\":9,"},
        {R"({"cmd":"clear_input","id":1,"port":1})", "{\"id\":1,\"ok\":true}", "\"override\":-1,\"override_frames\":0,\"override_pad_type\":-1,\"override_p2\":5,"},
        {R"({"cmd":"set_input","id":1,"layer":"host","buttons":"7fff","ry":400,"lt":-3,"rt":9})", "{\"id\":1,\"ok\":true}",
         "\"host_layer\":true,\"host_buttons\":\"0x7FFF\",\"host_axes\":[128,128,128,255],\"host_lt\":0,\"host_rt\":9}"},
        {R"({"cmd":"clear_input","id":1})", "{\"id\":1,\"ok\":true}",
         "\"override_p2\":-1,\"override_p2_frames\":0,\"override_axes\":[128,128,128,128],\"override_axes_valid\":false,"
         "\"host_layer\":false,\"host_buttons\":\"0xFFFF\","},
        {R"({"cmd":"rewind_status","id":1})", "{\"id\":1,\"ok\":true,\"enabled\":false,\"open\":false,\"title_blocked\":false,\"snaps\":0}", ""},
    };
    // A press without frames lasts 2. Clearing port 1 leaves the 5 on port 2, and clearing without
    // a port resets both ports and the host layer, whose idle buttons are 0xFFFF.
    for (const auto& step : steps) {
        std::string raw;
        ask_json(step.request, &raw);
        EXPECT_NE(raw.find(step.reply), std::string::npos) << step.request << "\n" << raw;
        // An empty status marks steps whose effect on the pad isn't looked at, two of them refused
        // requests.
        if (!step.status[0]) continue;
        // The state is read by a request of its own, since the replies to set_input, press and
        // clear_input say just ok. Reading it doesn't use up override frames: a press still shows
        // its full 2 or 9.
        ask_json(R"({"cmd":"pad_status","id":2})", &raw);
        EXPECT_NE(raw.find(step.status), std::string::npos) << step.request << "\n" << raw;
    }
}

// The input route: appended steps played back through the port-1 override getter.
TEST(DeviceCommands, InputRoute) {
    start();
    // Two steps are stored: 65534 for two frames, then 65533 for one. The word 65536 is refused as
    // the first value that needs 17 bits. Starting the route drops the manual override set just
    // before it, so pad_status shows -1 and not 255. A negative at_frame becomes 0, and appending
    // is refused while the route is active.
    const Row rows[] = {
        {R"({"cmd":"input_route_start","id":1})", "\"error\":\"input route is empty\""},
        {R"({"cmd":"input_route_append","id":1,"frames":2})", "\"error\":\"buttons must be a 16-bit pad word\""},
        {R"({"cmd":"input_route_append","id":1,"frames":0,"buttons":1})", "\"error\":\"frames must be positive\""},
        {R"({"cmd":"input_route_append","id":1,"frames":1,"buttons":65536})", "\"error\":\"buttons must be a 16-bit pad word\""},
        {R"({"cmd":"input_route_append","id":1,"frames":2,"buttons":65534})", "\"steps\":1}"},
        {R"({"cmd":"input_route_append","id":1,"frames":1,"buttons":65533})", "\"steps\":2}"},
        {R"({"cmd":"set_input","id":1,"buttons":"ff"})", "{\"id\":1,\"ok\":true}"},
        {R"({"cmd":"input_route_start","id":1,"at_frame":-4})", "\"steps\":2,\"start_frame\":0}"},
        {R"({"cmd":"input_route_append","id":1,"frames":1,"buttons":1})", "\"error\":\"input route is active\""},
        {R"({"cmd":"input_route_status","id":1})", "\"active\":true,\"steps\":2,\"index\":0,\"remaining\":2}"},
        {R"({"cmd":"pad_status","id":1})", "\"override\":-1,"},
    };
    run_rows(rows, std::size(rows));
    // Every call of the getter uses up one frame of the route, so these four lines can't be merged
    // or repeated. The first step supplies two calls and the second one; the fourth call finds the
    // route finished and gets -1, no override.
    EXPECT_EQ(debug_server_get_input_override(), 65534);
    EXPECT_EQ(debug_server_get_input_override(), 65534);
    EXPECT_EQ(debug_server_get_input_override(), 65533);
    EXPECT_EQ(debug_server_get_input_override(), -1);
    std::string raw;
    ask_json(R"({"cmd":"input_route_status","id":2})", &raw);
    // A finished route keeps its steps; the index stands behind the last of them.
    EXPECT_NE(raw.find("\"active\":false,\"steps\":2,\"index\":2,"), std::string::npos) << raw;
    // Started again without new steps, then stopped, because an active route refuses additions.
    // Neither playing nor stopping discards steps, so the next append makes three.
    ask_json(R"({"cmd":"input_route_start","id":2})", &raw);
    ask_json(R"({"cmd":"input_route_stop","id":2})", &raw);
    ask_json(R"({"cmd":"input_route_append","id":2,"frames":3,"buttons":7})", &raw);
    EXPECT_NE(raw.find("\"steps\":3}"), std::string::npos) << raw;
    // Empties the route, so that the loop below adds exactly as many steps as fit and the one
    // after it is the first to be refused.
    ask_json(R"({"cmd":"input_route_clear","id":2})", &raw);
    // Handed to the server directly and not through the client, as the 4096 replies are of no
    // interest.
    for (int i = 0; i < 4096; ++i) debug_server_run_line(R"({"cmd":"input_route_append","id":3,"frames":1,"buttons":1})", nullptr);
    ask_json(R"({"cmd":"input_route_append","id":2,"frames":1,"buttons":1})", &raw);
    EXPECT_NE(raw.find("\"error\":\"input route is full\""), std::string::npos) << raw;
}

// Interrupts, timers, CD-ROM and DMA: reply forms and the empty rings.
TEST(DeviceCommands, DeviceStateForms) {
    // The rings and records read here as they are before anything fed or armed
    // them, which happens once a process.
    test_process::in_own_process([&] {
        start();
        // An offset of -7 becomes 0. A frame range whose start lies after its end gives an empty
        // list and not an error. The sector and command histories are read before they are
        // cleared, so they are empty because the process is fresh and not because of the clear.
        const Row rows[] = {
            {R"({"cmd":"vblank_rate","id":1})", "\"video_standard\":\""},
            {R"({"cmd":"cycles_to_next_event","id":1})", "\"cycles_to_next_event\":"},
            {R"({"cmd":"timers_state","id":1})", "{\"ch\":2,\"counter\":"},
            {R"({"cmd":"cdrom_state","id":1})", "\"pending\":{\"cmd\":\"0x"},
            {R"({"cmd":"cdrom_sector_dump","id":1,"offset":-7,"len":5000})", "\"offset\":0,\"len\":"},
            {R"({"cmd":"cdrom_sector_history","id":1,"lba":"96"})", "\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"cdrom_sector_history_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"cdrom_command_history","id":1,"frame_lo":100,"frame_hi":50})", "\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"cdrom_command_history_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"cdrom_trace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"dma_state","id":1})", "\"gpu_ot_chcr\":{\"reads_total\":"},
            {R"({"cmd":"dma_state","id":1})", "{\"ch\":6,\"madr\":\"0x"},
            {R"({"cmd":"dma_trace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"dma_trace_dump","id":1})", "{\"id\":1,\"ok\":true,\"total\":0,\"oldest\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"dma_cdrom_history","id":1})", "\"total\":0,\"oldest\":0,\"entries\":[],\"emitted\":0}"},
        };
        run_rows(rows, std::size(rows));
    });
}

// Interrupt lines raised by the devices and the mask written by the guest.
TEST(DeviceCommands, IrqState) {
    start();
    // In the interrupt status register a bit written as 0 is cleared, so this drops whatever
    // earlier cases left raised.
    psx_write_word(0x1F801070u, 0);  // acknowledge everything
    psx_write_word(0x1F801074u, 1);  // I_MASK: VBlank only
    psx_irq_raise(0, 0);
    psx_irq_raise(2, 0);
    Json j = ask_json(R"({"cmd":"irq_state","id":2})");
    EXPECT_EQ(j["i_stat"].text, "0x00000005");
    EXPECT_EQ(j["i_mask"].text, "0x00000001");
    EXPECT_EQ(j["pending"].text, "0x00000001");
}

// The CD-ROM trace fed by guest register writes; commands written to the drive land in
// the command history.
TEST(DeviceCommands, CdromTraceAndCommands) {
    start();
    // The trace outlives a case, so it is emptied first; otherwise the exact total below would
    // include earlier accesses.
    ask_json(R"({"cmd":"cdrom_trace_clear","id":3})");
    // More writes than the trace keeps, to force it to wrap.
    for (int i = 0; i < 70000; ++i) psx_write_byte(0x1F801800u, 0);
    Json j = ask_json(R"({"cmd":"cdrom_trace_dump","id":3,"count":10})");
    EXPECT_EQ(j["total"].number, 70000);
    // The total goes on counting after the wrap, while 65536 entries are kept: 70000 - 65536 =
    // 4464 is the oldest one left.
    EXPECT_EQ(j["oldest"].number, 4464);
    ASSERT_EQ(j["entries"].size(), 10u);
    // A count selects the newest entries but lists them oldest first, so ten of them run from
    // 69990 to 69999.
    EXPECT_EQ(j["entries"][0]["seq"].number, 69990);
    EXPECT_EQ(j["entries"][9]["seq"].number, 69999);
    EXPECT_EQ(j["entries"][9]["kind"].text, "write");
    EXPECT_EQ(j["entries"][9]["addr"].text, "0x1F801800");
    ask_json(R"({"cmd":"cdrom_command_history_clear","id":3})");
    // Selects register bank 0, in which the next port takes commands. Without it the byte 0x01
    // could go to another register of the drive.
    psx_write_byte(0x1F801800u, 0);
    psx_write_byte(0x1F801801u, 0x01);  // Getstat
    j = ask_json(R"({"cmd":"cdrom_command_history","id":3})");
    // The last entry is compared and the size has just a lower bound, so further entries ahead of
    // the command don't matter.
    ASSERT_GE(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][j["entries"].size() - 1]["cmd"].text, "0x01");
}

// CD-ROM DMA starts by guest register stores open records in the DMA history.
TEST(DeviceCommands, CdromDmaHistory) {
    start();
    dma_init();
    // Each channel has four bits in DPCR, the top one enabling it: for channel 3 that is bit 3 * 4
    // + 3 = 15, or 0x8000.
    psx_write_word(0x1F8010F0u, 0x00008000u);  // DPCR: channel 3 on
    // Twenty starts, so that the oldest five and the newest five records can't overlap.
    for (int i = 0; i < 20; ++i) {
        psx_write_word(0x1F8010B0u, 0x00002000u);  // MADR
        psx_write_word(0x1F8010B4u, 0);            // BCR: the drive's sector size
        // Bit 24 starts the transfer and bit 28 triggers it; bit 0 left clear means towards RAM.
        // Address and block size have to be in place before this store.
        psx_write_word(0x1F8010B8u, 0x11000000u);  // CHCR: start, trigger, to RAM
        // Clears the start bit, so the CHCR store of the next pass is a new start with a record of
        // its own.
        psx_write_word(0x1F8010B8u, 0);            // stopped: the transfer is cancelled
    }
    // Without newest the listing begins at the oldest record, unlike the trace dumps above, and
    // returns 0 to 4.
    Json j = ask_json(R"({"cmd":"dma_cdrom_history","id":4,"count":5})");
    ASSERT_EQ(j["total"].number, 20);
    ASSERT_EQ(j["entries"].size(), 5u);
    EXPECT_EQ(j["entries"][0]["seq"].number, 0);
    EXPECT_EQ(j["entries"][4]["seq"].number, 4);
    EXPECT_EQ(j["entries"][0]["start_addr"].text, "0x00002000");
    // With newest the last five are chosen, 20 - 5 = 15 up to 19, still in rising order.
    j = ask_json(R"({"cmd":"dma_cdrom_history","id":4,"count":5,"newest":1})");
    ASSERT_EQ(j["entries"].size(), 5u);
    EXPECT_EQ(j["entries"][0]["seq"].number, 15);
    EXPECT_EQ(j["entries"][4]["seq"].number, 19);
    // The general DMA trace sees these starts too. It may hold other events as well, hence a lower
    // bound on its total.
    j = ask_json(R"({"cmd":"dma_trace_dump","id":4,"count":3})");
    EXPECT_GE(j["total"].number, 20);
    EXPECT_EQ(j["entries"].size(), 3u);
}

// Kernel traces: the fixed forms of the traces not kept, and their errors.
TEST(DeviceCommands, KernelTraceForms) {
    // The rings and records read here as they are before anything fed or armed
    // them, which happens once a process.
    test_process::in_own_process([&] {
        start();
        // Missing keys are treated differently: restore_trace_window without byte_seq is an error,
        // while sreg_trace_find without arguments answers ok with found false. The last row needs
        // a process in which the guest has not written I_MASK.
        const Row rows[] = {
            {R"({"cmd":"restore_trace","id":1,"count":9})", "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}"},
            {R"({"cmd":"restore_trace_window","id":1})", "\"error\":\"missing byte_seq\""},
            {R"({"cmd":"restore_trace_window","id":1,"byte_seq":7})", "\"byte_seq\":7,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"restore_trace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"thread_trace","id":1})", "\"entries\":[],\"emitted\":0,\"oldest_seq\":0}"},
            {R"({"cmd":"thread_trace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"thread_ctx_ring","id":1})", "\"total\":0,\"available\":0,\"entries\":[]}"},
            {R"({"cmd":"sreg_trace_dump","id":1})", "\"oldest_seq\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"sreg_trace_find","id":1})", "{\"id\":1,\"ok\":true,\"found\":false,\"total\":0,\"entries\":[]}"},
            {R"({"cmd":"sreg_trace_stats","id":1})", "\"capacity\":262144}"},
            {R"({"cmd":"sreg_trace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"probe_trace","id":1})", "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}"},
            {R"({"cmd":"probe_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"evcb_walk_dump","id":1})", "\"shown\":0,\"snapshots\":[]}"},
            {R"({"cmd":"evcb_walk_stats","id":1})", "\"ring_cap\":4096,\"max_entries\":32}"},
            {R"({"cmd":"imask_trace","id":1,"count":0})", "\"total\":0,\"count\":0,\"entries\":[]}"},
        };
        run_rows(rows, std::size(rows));
    });
}

// Contexts saved into TCBs by the guest thread code land in the context ring.
TEST(DeviceCommands, ThreadContextRing) {
    start();
    // The context save is given g_cpu and fills a TCB in guest memory, so the word store has to be
    // set before the first call.
    g_cpu.write32 = psx_write_word;
    // All 300 saves go to the same TCB, so the ring has to keep one record per save and not one
    // per TCB. The stack pointer and the resume address change each time to keep the records
    // distinct.
    for (int i = 0; i < 300; ++i) {
        g_cpu.gpr[29] = 0x801FFF00u - static_cast<uint32_t>(i);
        psx_save_context_to_tcb(&g_cpu, 0x80001000u, 0x80010000u + 4u * static_cast<uint32_t>(i));
    }
    Json j = ask_json(R"({"cmd":"thread_ctx_ring","id":5,"count":256})");
    EXPECT_EQ(j["total"].number, 300);
    EXPECT_EQ(j["available"].number, 256);
    ASSERT_EQ(j["entries"].size(), 256u);
    // The ring holds 256, so 300 - 256 = 44 is the oldest save left.
    EXPECT_EQ(j["entries"][0]["seq"].number, 44);
    EXPECT_EQ(j["entries"][255]["seq"].number, 299);
    EXPECT_EQ(j["entries"][255]["op"].text, "save");
    EXPECT_EQ(j["entries"][255]["tcb"].text, "0x80001000");
    // The last save has i = 299, and 4 * 299 = 1196 = 0x4AC.
    EXPECT_EQ(j["entries"][255]["resume_pc"].text, "0x800104AC");
    // A count above the capacity is cut to 256, and a count of 0 really returns nothing, where the
    // triangle ring and the launch timings return one entry.
    EXPECT_EQ(ask_json(R"({"cmd":"thread_ctx_ring","id":5,"count":500})")["entries"].size(), 256u);
    EXPECT_EQ(ask_json(R"({"cmd":"thread_ctx_ring","id":5,"count":0})")["entries"].size(), 0u);
}

// The event control blocks read from guest RAM: the size word decides how many.
TEST(DeviceCommands, EventControlBlocks) {
    start();
    // The word at 0x120 is the table's address, and the one at 0x124, set in the loop below, its
    // size in bytes.
    put_word(0x120, 0x80003000u);
    // An entry is 28 bytes long with its handler at offset 16, so entry 1's handler is at 0x3000 +
    // 28 + 16 = 0x302C.
    put_word(0x3000 + 28 + 16, 0xBFC0ABCDu);  // entry 1's handler
    // The number of entries is the size divided by 28 and rounded down, at most 32: 20 bytes hold
    // none, 56 hold two, and 1000 would hold 35 but are cut to 32.
    const struct {
        uint32_t bytes;
        size_t entries;
    } cases[] = {{20, 0}, {1000, 32}, {56, 2}};
    for (const auto& c : cases) {
        put_word(0x124, c.bytes);
        const Json j = ask_json(R"({"cmd":"evcb_snapshot","id":6})");
        EXPECT_EQ(j["snapshot"]["entry_count"].number, static_cast<double>(c.entries)) << c.bytes;
        EXPECT_EQ(j["snapshot"]["entries"].size(), c.entries) << c.bytes;
        EXPECT_EQ(j["snapshot"]["evcb_base"].text, "0x80003000");
        // Entry 1 exists in the two larger cases alone; with 20 bytes there is nothing to index.
        if (c.entries >= 2) {
            EXPECT_EQ(j["snapshot"]["entries"][1]["fhandler"].text, "0xBFC0ABCD");
        }
    }
    // Takes the CPU away from the server to reach the refusal. This comes last because the
    // snapshots above need it; the next case passes g_cpu in again through start().
    debug_server_set_cpu(nullptr);
    std::string raw;
    ask_json(R"({"cmd":"evcb_snapshot","id":6})", &raw);
    EXPECT_NE(raw.find("\"error\":\"no cpu ptr\""), std::string::npos) << raw;
}

// I_MASK writes by the guest recorded by the memory map's trace.
TEST(DeviceCommands, ImaskTrace) {
    start();
    // The trace keeps the process's writes: this case counts its own.
    const double before = ask_json(R"({"cmd":"imask_trace","id":7,"only_b7c":1})")["count"].number;
    // Writes 0x80 to 0x89. Bit 7 is set in all ten values, so none of these writes clears it.
    for (uint32_t i = 0; i < 10; ++i) psx_write_word(0x1F801074u, 0x80u | i);
    // A count of 0 still returns one entry, the newest, holding the last value written, 0x089.
    Json j = ask_json(R"({"cmd":"imask_trace","id":7,"count":0})");
    ASSERT_EQ(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][0]["new"].text, "0x089");
    // The filter works on the entries and not on the count: all ten writes are counted, but none
    // is listed, because only_b7c picks those that turn bit 7 from set to clear.
    j = ask_json(R"({"cmd":"imask_trace","id":7,"only_b7c":1})");
    EXPECT_EQ(j["count"].number, before + 10);
    EXPECT_EQ(j["entries"].size(), 0u);
    // Bit 7 goes from 1 to 0, which makes this the one write the filter lists, with 0x089 as its
    // old value.
    psx_write_word(0x1F801074u, 0);
    j = ask_json(R"({"cmd":"imask_trace","id":7,"only_b7c":1})");
    ASSERT_EQ(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][0]["old"].text, "0x089");
}

// Serial port and SPU: reply forms, the traces not kept, bounds and errors.
TEST(DeviceCommands, SerialAndSpuForms) {
    start();
    // The SPU has 512 KB of RAM, 524288 bytes, so a read from 524286 is cut to 2 bytes. A length
    // of 0 is raised to 1 and 10000 cut to 4096, while a negative address gives an empty reply and
    // no error. A byte_seq of -1 counts as missing.
    const Row rows[] = {
        {R"({"cmd":"sio_state","id":1})", "\"sio_stat\":\"0x"},
        {R"({"cmd":"spu_status","id":1})", "\"capture_pos\":\"0x"},
        {R"({"cmd":"spu_voices","id":1})", "{\"v\":23,"},
        {R"({"cmd":"spu_ram","id":1,"len":0})", "\"addr\":\"0x00000\",\"len\":1,\"hex\":\""},
        {R"({"cmd":"spu_ram","id":1,"len":10000})", "\"len\":4096,"},
        {R"({"cmd":"spu_ram","id":1,"addr":524286,"len":16})", "\"addr\":\"0x7FFFE\",\"len\":2,"},
        {R"({"cmd":"spu_ram","id":1,"addr":-4})", "\"len\":0,\"hex\":\"\"}"},
        {R"({"cmd":"spu_events","id":1})", "\"events\":["},
        {R"({"cmd":"spu_events_reset","id":1})", "{\"id\":1,\"ok\":true}"},
        {R"({"cmd":"sio_arm_audit","id":1})", "\"by_device\":{\"card\":{\"tx_total\":"},
        {R"({"cmd":"sio_burst_stats","id":1})", "\"calls\":0,\"iters_total\":0,\"iter_max\":0,"},
        {R"({"cmd":"sio_burst_stats","id":1})", "\"last_break_reason\":\"n/a\"}"},
        {R"({"cmd":"pace_state","id":1})", "\"sio_model\":\""},
        {R"({"cmd":"chain_trace","id":1,"count":50})", "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}"},
        {R"({"cmd":"sio_trace_window","id":1})", "\"error\":\"missing seq\""},
        {R"({"cmd":"sio_pc_trace","id":1})", "\"total\":0,\"available\":0,\"entries\":[]}"},
        {R"({"cmd":"sio_pc_window","id":1})", "\"error\":\"missing byte_seq\""},
        {R"({"cmd":"sio_pc_window","id":1,"byte_seq":4})", "\"byte_seq\":4,\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"sio_ctrl_reg_trace","id":1})", "\"total\":0,\"available\":0,\"entries\":[]}"},
        {R"({"cmd":"sio_ctrl_reg_window","id":1,"byte_seq":-1})", "\"error\":\"missing byte_seq\""},
        {R"({"cmd":"sio_ctrl_reg_clear","id":1})", "{\"id\":1,\"ok\":true}"},
        {R"({"cmd":"sio_irq_dump","id":1,"src":1})", "\"src_filter\":1,\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"sio_irq_window","id":1})", "\"error\":\"missing byte_seq\""},
    };
    run_rows(rows, std::size(rows));
}

// Bytes sent through the serial port's transmit register land in the byte trace; the
// window and the newest listing select among them.
TEST(DeviceCommands, SerialByteTrace) {
    start();
    // Shows that the trace is empty at the start; the fixed numbers from 1 to 5 below rely on
    // that.
    Json j = ask_json(R"({"cmd":"sio_trace","id":2,"count":0})");
    EXPECT_EQ(j["total"].number, 0);
    EXPECT_EQ(j["count"].number, 0);
    psx_write_half(0x1F80104Au, 0x0003);  // TX enable, port 1 selected
    // The first byte, 0x01, addresses the controller and 0x42 follows it, so the start of the
    // trace can be told from the rest by its tx value.
    for (int i = 0; i < 100; ++i) {
        psx_write_byte(0x1F801040u, i == 0 ? 0x01 : 0x42);
        sio_tick(4096);  // the byte's shift time passes
    }
    j = ask_json(R"({"cmd":"sio_trace","id":2,"count":0})");
    const double total = j["total"].number;
    // The window below reaches byte 5, so at least six bytes must have been recorded. The bound is
    // loose on purpose: the case doesn't demand that all 100 writes were traced.
    ASSERT_GE(total, 6);
    // With bytes in the trace a count of 0 returns the newest one, where the empty trace above
    // returned none.
    EXPECT_EQ(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][0]["seq"].number, total);  // the trace numbers its bytes from 1
    // Ten bytes before number 3 would begin at -7, so the window is cut at the start of the trace
    // and runs from 1 to 3 + 2 = 5.
    j = ask_json(R"({"cmd":"sio_trace_window","id":2,"seq":3,"before":10,"after":2})");
    ASSERT_EQ(j["entries"].size(), 5u);  // bytes 0 to 5: the port numbers its bytes from 1
    EXPECT_EQ(j["entries"][0]["seq"].number, 1);
    EXPECT_EQ(j["entries"][4]["seq"].number, 5);
    EXPECT_EQ(j["entries"][0]["tx"].text, "0x01");
    // The last byte but one, as an integer for the request text. Its window reaches 16 past it but
    // ends with the trace, leaving total - 1 and total.
    const std::string last = std::to_string(static_cast<long long>(total) - 1);
    j = ask_json(R"({"cmd":"sio_trace_window","id":2,"seq":)" + last + R"(,"before":0,"after":16})");
    EXPECT_EQ(j["entries"].size(), 2u);
}

