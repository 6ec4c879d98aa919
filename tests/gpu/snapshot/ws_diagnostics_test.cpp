// Widescreen diagnostics: the UI-groups JSON in buffers of every size, and
// the primitive census written as CSV in a temporary working folder.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gpu/widescreen.h"
#include "gpu/ws_diagnostics.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/common/gpu_test_util.h"

namespace {

// Checks three reports on the widescreen layer's global state: a JSON fragment printed into a
// caller's buffer, a CSV file of recorded primitives, and a plain record filled from counters. The
// JSON and record tests set the globals directly and compare the results. The CSV tests send GP0
// words, which enter a ring of WS_CENSUS_ENTRIES entries, then dump a range of frames and read the
// file back. The globals outlast a test, so starting values are set before use.
class WsDiagnostics : public RecordingGpu {
protected:
    void SetUp() override {
        RecordingGpu::SetUp();
        std::memset(ws_ui_reject, 0, sizeof ws_ui_reject);
        std::memset(ws_ui_stale_why, 0, sizeof ws_ui_stale_why);
        ws_ui_rankdrop_count = 0;
        ws_ui_prepass_count = 0;
        ws_ui_prepass_rank = 0xFFFF;
    }
    void TearDown() override { ws_ui_prepass_count = 0; }

    // Entry i gets predictable values: 0x2C and 0x64 alternate, each pair shares a root, and x
    // grows by one. Entry 3 has op 0x64, key 0x80100030, root 1 and x -17. Nothing here checks n
    // against the length of ws_ui_prepass.
    static void items(uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            WsUiItem& it = ws_ui_prepass[i];
            it = WsUiItem{};
            it.op = static_cast<uint8_t>(i % 2 ? 0x64 : 0x2C);
            it.key = 0x80100000u + 16 * i;
            it.root = i / 2;
            it.x = static_cast<int32_t>(i) - 20;
            it.w = 16;
            it.y = 40;
            it.h = 10;
            it.anchor = -1;
            it.spare = 0x1234;
        }
        ws_ui_prepass_count = n;
    }
};

TEST_F(WsDiagnostics, UiGroupsJsonOfAScriptedState) {
    items(2);
    ws_ui_prepass[1].y = -30;  // band of a negative middle is 0
    ws_ui_prepass_rank = 3;
    ws_ui_reject[0] = 5;
    ws_ui_reject[8] = 2;
    // Slot 5 comes out as the fifth and last number of the list, so slot 0 is not printed.
    ws_ui_stale_why[5] = 9;
    ws_ui_stale_addr = 0xABCDEF;
    // The braces give x, y, w, h, rank and op, while the JSON puts w before y; the distinct
    // numbers would catch a swap.
    ws_ui_rankdrop[0] = WsRankDrop{1, 2, 3, 4, 6, 0x65};
    ws_ui_rankdrop_count = 1;
    char buf[4096];
    const int n = psx_ws_ui_groups_json(buf, sizeof buf);
    const std::string s(buf);
    EXPECT_EQ(n, static_cast<int>(s.size()));
    EXPECT_EQ(s.rfind("\"active\":0,\"squash\":", 0), 0u) << s;
    EXPECT_NE(s.find("\"rank\":3,\"disp_x\":0,\"disp_w\":256,\"join_gap\":24,\"rejected\":{\"opcode\":5,"), std::string::npos)
        << s;
    EXPECT_NE(s.find("\"stale_why\":[0,0,0,0,9],\"stale_addr\":\"0x00ABCDEF\",\"backing_panels\":0,"
                     "\"enclosed_parts\":2,\"n\":2,"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\"rank_dropped\":[{\"op\":\"65\",\"rank\":6,\"x\":1,\"w\":3,\"y\":2,\"h\":4}],\"items\":["),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("{\"i\":0,\"op\":\"2c\",\"key\":\"80100000\",\"root\":0,\"x\":-20,\"w\":16,\"y\":40,\"h\":10,"
                     "\"band\":1,\"family\":1,\"anchor\":-1,\"src\":\"00001234\"},{\"i\":1,\"op\":\"64\""),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\"band\":0,\"family\":2"), std::string::npos) << s;
    EXPECT_EQ(s.back(), ']');
}

TEST_F(WsDiagnostics, UiGroupsJsonStopsItemsAtSizeMinus220AndClosesItsArrays) {
    items(40);
    // An item takes over 100 characters, so 40 of them overflow even the 1500-byte buffer and the
    // cut-off is reached at each size. For 700 the mark is 480.
    for (int size : {700, 1000, 1500}) {
        std::vector<char> buf(static_cast<size_t>(size));
        const int n = psx_ws_ui_groups_json(buf.data(), size);
        const std::string s(buf.data());
        ASSERT_EQ(n, static_cast<int>(s.size()));
        EXPECT_LT(n, size);
        ASSERT_EQ(s.back(), ']') << size;
        const size_t last = s.rfind(",{\"i\":") != std::string::npos ? s.rfind(",{\"i\":") : s.rfind("{\"i\":");
        ASSERT_NE(last, std::string::npos) << size;
        EXPECT_LT(static_cast<int>(last), size - 220) << "an item starts only below the mark";
        // n - 1 leaves out the closing bracket, and so is the place where another item would have
        // begun.
        EXPECT_GE(n - 1, size - 220) << "the next item would have started at or past the mark";
    }
}

TEST_F(WsDiagnostics, UiGroupsJsonNeverWritesPastItsBuffer) {
    items(3);
    for (int size : {1, 2, 10, 100, 250}) {  // all below the fixed text's length
        std::vector<char> buf(static_cast<size_t>(size) + 16, 'Z');
        const int n = psx_ws_ui_groups_json(buf.data(), size);
        // The result is the length actually stored, not the length the full text would need as
        // with snprintf; size 1 gives 0 and a lone terminator.
        EXPECT_EQ(n, size - 1) << size << " " << buf.data();
        EXPECT_EQ(buf[static_cast<size_t>(n)], '\0') << size;
        for (size_t i = static_cast<size_t>(size); i < buf.size(); ++i) ASSERT_EQ(buf[i], 'Z') << size;
    }
    EXPECT_EQ(psx_ws_ui_groups_json(nullptr, 100), 0);
}

// A temporary working folder for the dump files.
class Census : public RecordingGpu {
protected:
    void SetUp() override {
        RecordingGpu::SetUp();
        char tmpl[] = "/tmp/census_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        gpu_ws_census_set(1);
    }
    void TearDown() override {
        gpu_ws_census_set(1);
        // The process must leave the folder before it is deleted, or later relative paths would
        // have no valid base.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        RecordingGpu::TearDown();
    }
    static std::vector<std::string> lines(const std::string& name) {
        std::ifstream in(name);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // One census entry: a one-pixel rectangle.
    static void dot(uint32_t frame, uint32_t src) {
        // Frame and source are set before the words because the entry takes both from the current
        // state. 0x68 needs a second word, the position, to be complete.
        s_frame_count = frame;
        gpu_set_gp0_source(src);
        gpu_write_gp0(0x68000000);
        gpu_write_gp0(0x00000000);
    }
    std::filesystem::path dir_, old_;
};

const char* k_header = "frame,src_addr,cam_x,cam_y,x,y,xmin,xmax,base_x,opcode,tagged";

TEST_F(Census, RowsOfAFrameRangeAndAnUnrecordedRange) {
    gp0({0xE3000000 | 40});
    dot(7001, 0x80010000);
    s_frame_count = 7002;
    gpu_set_gp0_source(0x80020000);
    // 0xFFF6 is -10 as a signed 16-bit x. The drawing area's left edge, 40, shows up in the base_x
    // column, just before the opcode.
    gp0({0x60FFFFFF, 0x0005FFF6, 0x00100020});  // rectangle at (-10, 5)
    EXPECT_EQ(gpu_ws_census_dump(7001, 7002, "a.csv"), 2);
    const std::vector<std::string> rows = lines("a.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], k_header);
    EXPECT_EQ(rows[1].substr(0, 16), "7001,0x80010000,");
    EXPECT_EQ(rows[2].rfind("7002,0x80020000,", 0), 0u) << rows[2];
    EXPECT_NE(rows[2].find(",-10,5,"), std::string::npos) << rows[2];
    EXPECT_NE(rows[2].find(",40,0x60,"), std::string::npos) << rows[2];

    // A range without entries still counts as success: the result is 0, not the -1 of a refused
    // name, and the file holds the header alone.
    EXPECT_EQ(gpu_ws_census_dump(900000, 900001, "empty.csv"), 0);
    EXPECT_EQ(lines("empty.csv"), std::vector<std::string>{k_header});
}

TEST_F(Census, OnlyAPlainFileNameInTheWorkingFolderIsWritten) {
    // Gives the range 0 to 10 a row to write, so a refusal below is due to the name alone.
    dot(5, 1);
    for (const char* bad : {"", "../out.csv", "sub/out.csv", "/tmp/out.csv", "..", "a\\b.csv"})
        EXPECT_EQ(gpu_ws_census_dump(0, 10, bad), -1) << bad;
    EXPECT_EQ(gpu_ws_census_dump(0, 10, nullptr), -1);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "out.csv"));
    EXPECT_GE(gpu_ws_census_dump(5, 5, "ok.csv"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ok.csv"));
}

TEST_F(Census, CensusOffStopsTheSequenceWhileADumpStillWrites) {
    dot(8100, 0xAA);
    EXPECT_EQ(gpu_ws_census_set(0), 0);
    const uint64_t seq = gpu_ws_census_seq();
    dot(8100, 0xBB);
    dot(8100, 0xCC);
    EXPECT_EQ(gpu_ws_census_seq(), seq);
    EXPECT_EQ(gpu_ws_census_dump(8100, 8100, "off.csv"), 1);
    EXPECT_EQ(lines("off.csv")[1].substr(0, 16), "8100,0x000000AA,");
    EXPECT_EQ(gpu_ws_census_set(5), 1);
    dot(8100, 0xDD);
    EXPECT_EQ(gpu_ws_census_seq(), seq + 1);
}

TEST_F(Census, PastTheRingSizeTheOldestSurvivorComesFirst) {
    // Frame 1: six commands at ring positions 0-5; then the rest of the ring
    // at frame 5; then three of frame 2, which overwrite positions 0-2.
    const uint64_t start = gpu_ws_census_seq();
    // Brings the next write to ring position 0. If start is 10 past a multiple of the ring size,
    // pad is the ring size less 10; the outer remainder turns a full ring into 0 when start is
    // already aligned.
    const uint64_t pad = (WS_CENSUS_ENTRIES - (start % WS_CENSUS_ENTRIES)) % WS_CENSUS_ENTRIES;
    for (uint64_t i = 0; i < pad; ++i) dot(5, 0);
    for (uint32_t i = 0; i < 6; ++i) dot(1, 0x100 + i);
    // Starting at 6 makes exactly one ring's worth with the dots above, so entries left from
    // before, whatever their frames, are all overwritten.
    for (uint64_t i = 6; i < WS_CENSUS_ENTRIES; ++i) dot(5, 0);
    for (uint32_t i = 0; i < 3; ++i) dot(2, 0x200 + i);
    EXPECT_GT(gpu_ws_census_seq(), WS_CENSUS_ENTRIES);
    // Three of frame 1's six entries survive, 0x103 to 0x105, and three of frame 2 join them.
    // Written in plain position order, frame 2 would come first.
    EXPECT_EQ(gpu_ws_census_dump(1, 2, "wrap.csv"), 6);
    const std::vector<std::string> rows = lines("wrap.csv");
    ASSERT_EQ(rows.size(), 7u);
    const char* expected[] = {"1,0x00000103,", "1,0x00000104,", "1,0x00000105,",
                              "2,0x00000200,", "2,0x00000201,", "2,0x00000202,"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rows[static_cast<size_t>(i) + 1].substr(0, 13), expected[i]) << i;
}

}  // namespace

namespace {

using WsDebug = RecordingGpu;

TEST_F(WsDebug, RecordOfAScriptedState) {
    gpu_ws_get_debug(nullptr);  // nothing happens
    const int xnum = ws_xnum, xden = ws_xden;
    // The value needs more than 32 bits; cut to 32 it would read 0x10.
    s_frame_count = 0x100000010ull;
    ws_ui_prepass_rank = 0xFFFF;
    ws_aspect_cone_queue_reject = 11;
    ws_aspect_cone_queue_highwater[2] = 5;
    ws_angle_max_widened = 77;
    // The reset leaves rect_count at 0, so the record must give 0 for both limits although -8 and
    // 300 are set.
    ws_bdx_stats = WsBdxStats{};
    ws_bdx_stats.min_x = -8;
    ws_bdx_stats.max_x = 300;
    ws_bdx_stats.evaluations = 4;
    WsDebugRecord r;
    gpu_ws_get_debug(&r);
    EXPECT_EQ(r.squash_active, xnum != xden);
    EXPECT_EQ(r.frame, 0x100000010ull);
    EXPECT_EQ(r.prepass_rank, -1);
    EXPECT_EQ(r.cone_queue_reject, 11u);
    EXPECT_EQ(r.queue_highwater[2], 5u);
    EXPECT_EQ(r.angle_max_widened, 77u);
    EXPECT_EQ(r.min_x, 0) << "no rectangle counted";
    EXPECT_EQ(r.max_x, 0);
    EXPECT_EQ(r.evaluations, 4u);
    ws_bdx_stats.rect_count = 2;
    ws_ui_prepass_rank = 6;
    gpu_ws_get_debug(&r);
    EXPECT_EQ(r.min_x, -8);
    EXPECT_EQ(r.max_x, 300);
    EXPECT_EQ(r.grid_rects, 2);
    EXPECT_EQ(r.prepass_rank, 6);

    // The 2D backdrop hold: sustained, its last incomplete frame is the
    // sustained one, and the current frame 0..6 frames after it.
    struct Case {
        int sustained;
        uint32_t last_incomplete, sustained_frame;
        uint64_t now;
        int hold;
    } cases[] = {{1, 100, 100, 100, 1}, {1, 100, 100, 106, 1}, {1, 100, 100, 107, 0},
                 {0, 100, 100, 101, 0}, {1, 99, 100, 101, 0},  {1, 100, 100, 99, 0}};
    // Frame 106 is 6 after the sustained one and still holds; 107 is 7 after and does not. Frame
    // 99 lies before it, where an unsigned difference would wrap to a huge number instead of going
    // negative.
    for (const Case& c : cases) {
        ws_bdx_stats.sustained = c.sustained;
        ws_bdx_stats.last_incomplete_frame = c.last_incomplete;
        ws_bdx_stats.sustained_frame = c.sustained_frame;
        s_frame_count = c.now;
        gpu_ws_get_debug(&r);
        EXPECT_EQ(r.backdrop_hold, c.hold) << c.sustained << " " << c.last_incomplete << " " << c.now;
    }
    ws_bdx_stats = WsBdxStats{};
}

}  // namespace
