// The debug server on an ephemeral loopback port: a small client sends request lines
// while the test's thread plays the emulation thread and polls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "debug/server/debug_server.h"
#include "server_client.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "debug/server/server_switches.h"
#include "debug/commands/trace_hooks.h"
#include "platform/socket.h"
#include "runtime/memory/memory.h"
#include "tests/common/own_process.h"

using namespace debug_client;

TEST(DebugServer, PortsRefusedOutsideTheRange) {
    // The server starts once a process: the refusals are read before it has.
    test_process::in_own_process([&] {
        EXPECT_FALSE(debug_server_init(80));
        EXPECT_FALSE(debug_server_init(70000));
        EXPECT_GT(port(), 0);
    });
}

TEST(DebugServer, ProtocolTable) {
    // Read once, before the requests: the rows compare against this count, so the frame counter
    // must stand still while the test polls.
    const std::string frame = "{\"id\":0,\"ok\":true,\"frame\":" + std::to_string(debug_frame_count());
    // `starts` is a prefix of the reply, not the whole of it. The rows pin some odd matches: a
    // JSON line with "ping" in its note gets the I/O thread's pong although its cmd is frame,
    // while the bare word ping gets the frame reply. An id may be quoted ("12" gives 12) or
    // hexadecimal (0x10 gives 16), and one that does not parse gives 0.
    struct Case {
        const char* request;
        std::string starts;
    } cases[] = {
        {"{\"cmd\":\"ping\"}", "{\"id\":0,\"ok\":true,\"pong\":true,\"io_thread\":true}\n"},
        {"{\"cmd\":\"frame\",\"note\":\"ping\"}", "{\"id\":0,\"ok\":true,\"pong\":true,\"io_thread\":true}\n"},
        {"ping", frame + ",\"dispatch_miss_total\":"},
        {"frame   \r", frame + "}\n"},
        {"{\"cmd\":\"frame\",\"id\":\"12\"}", "{\"id\":12,\"ok\":true,\"frame\":"},
        {"{\"cmd\":\"frame\",\"id\":\"abc\"}", "{\"id\":0,\"ok\":true,\"frame\":"},
        {"{\"cmd\":\"frame\",\"id\":0x10}", "{\"id\":16,\"ok\":true,\"frame\":"},
        {"{\"cmd\":\"nosuch\",\"id\":7}", "{\"id\":7,\"ok\":false,\"error\":\"unknown command\"}\n"},
        {"{\"cmd\":\"overlay_rescan\",\"id\":8}", "{\"id\":8,\"ok\":true}\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string r = ask(c.request);
        EXPECT_EQ(r.substr(0, c.starts.size()), c.starts) << c.request;
        // An empty prefix matches any reply, an empty one included, and back() on an empty string
        // is undefined.
        if (!c.starts.empty()) {
            EXPECT_EQ(r.back(), '\n');
        }
    }
    // 8191 bytes without a line feed are taken as the line.
    std::string big = "{\"cmd\":\"frame\",\"id\":5,\"pad\":\"" + std::string(8191, 'x');
    // The head and the 8191 fill characters together are longer than the limit, so the resize cuts
    // the text to exactly 8191 bytes. It goes out through exchange_raw because ask would add the
    // line feed that must be absent here.
    big.resize(8191);
    EXPECT_EQ(exchange_raw(big).substr(0, 22), "{\"id\":5,\"ok\":true,\"fra");
    // A client that closes early gets nothing and the server lives on.
    exchange_raw("{\"cmd\":\"frame\"", true, true);
    // The 18 characters reach through the comma after true, so the check holds for any frame
    // number.
    EXPECT_EQ(ask("{\"cmd\":\"frame\",\"id\":3}").substr(0, 18), "{\"id\":3,\"ok\":true,");
}

TEST(DebugServer, FieldReaders) {
    char out[32];
    // An unquoted number comes back as hexadecimal text (31 is 0x1F) while a quoted one is passed
    // on unchanged. A caller that reads the text as hexadecimal therefore gets the right value
    // from both forms.
    EXPECT_STREQ(json_get_str("{\"v\":31}", "v", out, sizeof out), "0x1F");
    EXPECT_STREQ(json_get_str("{\"v\":\"31\"}", "v", out, sizeof out), "31");
    EXPECT_EQ(json_get_str("{\"w\":1}", "v", out, sizeof out), nullptr);
    long long v = 0;
    // The sign stands before the 0x prefix, and a quoted number is read like a bare one. Text that
    // does not begin as a number makes the reader return false.
    EXPECT_TRUE(json_get_int("{\"n\":\"-0x10\"}", "n", &v));
    EXPECT_EQ(v, -16);
    EXPECT_FALSE(json_get_int("{\"n\":\"x1\"}", "n", &v));
    // A leading zero makes the number octal, so 010 is 8 and not 10.
    EXPECT_EQ(json_get_int_or("{\"n\":010}", "n", 0), 8);
}

// A request the emulation thread never takes gets the busy reply and never runs.
TEST(DebugServer, TimeOutWithdrawsThePostedRequest) {
    // Shortened from the 31000 ms restored below, so that the busy reply comes after about a
    // second.
    debug_server_set_reply_timeout_ms(1000);
    g_psx_ram[0x100] = 0x11;
    // With poll false nothing takes the request while the client waits. Had it run, it would have
    // put 0x5A over the 0x11 at RAM offset 0x100.
    EXPECT_EQ(exchange_raw("{\"cmd\":\"write_ram\",\"addr\":\"80000100\",\"val\":\"0x5A\"}\n", false),
              "{\"ok\":false,\"err\":\"emu busy or frozen\"}\n");
    // These polls give the request a chance to run late. The byte still being 0x11 shows that the
    // time-out withdrew it and did not merely answer the client.
    for (int i = 0; i < 50; ++i) debug_server_poll();
    EXPECT_EQ(g_psx_ram[0x100], 0x11);
    debug_server_set_reply_timeout_ms(31000);
    EXPECT_EQ(ask("{\"cmd\":\"frame\",\"id\":4}").substr(0, 18), "{\"id\":4,\"ok\":true,");
}

TEST(DebugServer, MemoryAndRegisterCommands) {
    // 2 MB of RAM: the mask takes 0x80010000 to offset 0x10000, where the bytes below are stored,
    // and the size is the cap for the oversized read at the end.
    g_psx_ram_size = 0x200000;
    g_psx_ram_mask = 0x1FFFFF;
    const uint8_t bytes[4] = {0xAB, 0x01, 0xC2, 0x3D};
    std::memcpy(g_psx_ram + 0x10000, bytes, 4);
    // These two bytes tell the address forms apart: the quoted "100" is read as hexadecimal and
    // finds 0x77 at 0x100, while the bare 100 is decimal and finds 0x66 at 0x64.
    g_psx_ram[0x100] = 0x77;
    g_psx_ram[0x64] = 0x66;
    // 0x1F801070 is the interrupt status register. The refused read and write of it below must
    // leave it as it was.
    const uint32_t istat_before = i_stat;
    // The replies are compared whole. A len of 0, -1 or none at all becomes 1. The mem_words row
    // reads the four stored bytes as one little-endian word, so ab 01 c2 3d is 0x3DC201AB. The
    // get_registers row expects that no CPU has been handed to the server in this process.
    struct Case {
        std::string request, reply;
    } cases[] = {
        {R"J({"cmd":"read_ram","id":1,"addr":"80010000","len":4})J",
         R"J({"id":1,"ok":true,"addr":"0x80010000","len":4,"hex":"ab01c23d"})J"},
        {R"J({"cmd":"read_ram","id":1,"addr":"80010000","len":0})J",
         R"J({"id":1,"ok":true,"addr":"0x80010000","len":1,"hex":"ab"})J"},
        {R"J({"cmd":"dump_ram","id":1,"addr":"80010000","len":-1})J",
         R"J({"id":1,"ok":true,"addr":"0x80010000","len":1,"hex":"ab"})J"},
        {R"J({"cmd":"read_ram","id":2,"addr":"100"})J", R"J({"id":2,"ok":true,"addr":"0x00000100","len":1,"hex":"77"})J"},
        {R"J({"cmd":"read_ram","id":2,"addr":100})J", R"J({"id":2,"ok":true,"addr":"0x00000064","len":1,"hex":"66"})J"},
        {R"J({"cmd":"read_ram","id":3})J", R"J({"id":3,"ok":false,"error":"missing addr"})J"},
        {R"J({"cmd":"read_ram","id":3,"addr":"1F801070","len":4})J",
         R"J({"id":3,"ok":false,"error":"address not readable"})J"},
        {R"J({"cmd":"write_ram","id":4,"addr":"80000200","val":"0x1FF"})J", R"J({"id":4,"ok":true})J"},
        {R"J({"cmd":"write_ram","id":4,"addr":"1F801070","val":"0"})J",
         R"J({"id":4,"ok":false,"error":"address not writable"})J"},
        {R"J({"cmd":"write_ram","id":4,"addr":"80000200"})J", R"J({"id":4,"ok":false,"error":"missing val"})J"},
        {R"J({"cmd":"get_registers","id":5})J", R"J({"id":5,"ok":false,"error":"no cpu"})J"},
        {R"J({"cmd":"record_frame","id":6,"frame":-5})J",
         R"J({"id":6,"ok":true,"armed_frame":-1,"cur_frame":)J" + std::to_string(debug_frame_count()) + "}"},
        {R"J({"cmd":"mem_words","id":7,"addr":"80010000","count":1})J",
         R"J({"id":7,"ok":true,"addr":"0x80010000","words":["0x3DC201AB"]})J"},
    };
    for (const Case& c : cases) EXPECT_EQ(ask(c.request), c.reply + "\n") << c.request;
    // Only the low byte of the value 0x1FF is stored.
    EXPECT_EQ(g_psx_ram[0x200], 0xFF);
    EXPECT_EQ(i_stat, istat_before);
    // A length above the RAM size is cut to it.
    const std::string whole = ask(R"J({"cmd":"read_ram","id":1,"addr":"80000000","len":99999999})J");
    EXPECT_NE(whole.find("\"len\":2097152,"), std::string::npos);
    // The template has an empty hex field; each of the 2097152 bytes adds two digits to it, and
    // the line feed adds the last character.
    EXPECT_EQ(whole.size(), std::string(R"J({"id":1,"ok":true,"addr":"0x80000000","len":2097152,"hex":""})J").size() +
                                2 * 2097152u + 1);
}

TEST(DebugServer, RunControlTable) {
    // The rows run in order and share the server's state. "enabled" wins over "on", any "on" above
    // zero counts as 1, and the refused enabled of -1 leaves turbo at 1, as turbo_state then
    // shows. The all-zero dirty_break_state must come before the first range is armed, and the two
    // refused ranges after it leave that range armed for the calls below the table.
    struct Case {
        std::string request, reply;
    } cases[] = {
        {R"J({"cmd":"savestate","id":1,"slot":12,"op":"save"})J",
         R"J({"id":1,"ok":false,"error":"slot 12 out of range (0..11)"})J"},
        {R"J({"cmd":"savestate","id":1,"slot":-1,"op":"save"})J", R"J({"id":1,"ok":false,"error":"missing slot"})J"},
        {R"J({"cmd":"savestate","id":1,"slot":"3"})J", R"J({"id":1,"ok":false,"error":"missing op"})J"},
        {R"J({"cmd":"savestate","id":1,"slot":3,"op":"Save"})J", R"J({"id":1,"ok":false,"error":"op must be save|load"})J"},
        {R"J({"cmd":"turbo","id":2,"enabled":0,"on":1})J", R"J({"id":2,"ok":true,"enabled":0})J"},
        {R"J({"cmd":"turbo","id":2,"on":2})J", R"J({"id":2,"ok":true,"enabled":1})J"},
        {R"J({"cmd":"turbo","id":2,"enabled":-1})J", R"J({"id":2,"ok":false,"error":"missing enabled"})J"},
        {R"J({"cmd":"turbo_state","id":2})J", R"J({"id":2,"ok":true,"enabled":1})J"},
        {R"J({"cmd":"continue","id":3})J",
         R"J({"id":3,"ok":false,"error":"continue is removed (pause is removed; nothing to resume)"})J"},
        {R"J({"cmd":"run_to_frame","id":3})J",
         R"J({"id":3,"ok":false,"error":"run_to_frame is removed; use frame_range / read_frame_ram against the live frame ring buffer instead"})J"},
        {R"J({"cmd":"dirty_break_state","id":4})J",
         R"J({"id":4,"ok":true,"active":false,"lo":"0x00000000","hi":"0x00000000","hits":0,"target":"0x00000000","ra":"0x00000000","a0":"0x00000000","a1":"0x00000000","a2":"0x00000000","a3":"0x00000000","sp":"0x00000000","frame":0,"paused":false})J"},
        {R"J({"cmd":"dirty_break_range","id":4,"lo":"80010000","hi":"0x80020000"})J",
         R"J({"id":4,"ok":true,"active":true,"lo":"0x80010000","hi":"0x80020000"})J"},
        {R"J({"cmd":"dirty_break_range","id":4,"lo":"80010000","hi":"80010000"})J",
         R"J({"id":4,"ok":false,"error":"invalid range"})J"},
        {R"J({"cmd":"dirty_break_range","id":4,"hi":"80010000"})J", R"J({"id":4,"ok":false,"error":"missing lo"})J"},
    };
    for (const Case& c : cases) EXPECT_EQ(ask(c.request), c.reply + "\n") << c.request;
    // The break fires once.
    EXPECT_EQ(debug_server_dirty_break_maybe_pause(0x80010004u, nullptr), 1);
    EXPECT_EQ(debug_server_dirty_break_maybe_pause(0x80010004u, nullptr), 0);
    // The second call lies in the range too but is not counted.
    EXPECT_EQ(dirty_break().hits, 1u);
}

TEST(StartupSwitches, ParsersAndProbes) {
    uint32_t pairs[4][2];
    // The result is the number of pairs, -1 for malformed text such as a trailing semicolon, -2
    // for more pairs than the array has room for, and 0 for blank text.
    EXPECT_EQ(psx_debug_parse_trace_ranges("0x100,0x200; 0x300,0x400", pairs, 4), 2);
    EXPECT_EQ(psx_debug_parse_trace_ranges("0x100,0x200; 0x300,0x400;", pairs, 4), -1);
    EXPECT_EQ(psx_debug_parse_trace_ranges("0x100,0x200; 0x300,0x400", pairs, 1), -2);
    EXPECT_EQ(psx_debug_parse_trace_ranges("  ", pairs, 1), 0);

    ServerSwitchState& s = server_switches();
    // The list is process-wide state; it is emptied so that the counts below do not depend on what
    // was armed before.
    s.pc_probe_n = 0;
    pc_probe_arm_kq_intro_defaults();
    pc_probe_parse_list("0x80044580, 0x44580 0x1000 0x2000 0x3000 0x4000 0x5000 0x6000 0x7000 0x8000 0x9000");
    EXPECT_EQ(s.pc_probe_n, 16);  // the repeat is stored once, the rest past 16 dropped
    // Nine entries stand before 0x1000, so seven more fit: 0x1000 to 0x7000 fill places 9 to 15,
    // and 0x8000 and 0x9000 are dropped.
    EXPECT_EQ(s.pc_probe[9].pc, 0x1000u);

    setenv("PSX_WTRACE_BOOT_RANGES", "100-200, 300-280", 1);
    // Stands for one range already set. The parser adds after it, so this count is the base of
    // both checks below.
    s.wtrace_boot_ranges = 1;
    EXPECT_FALSE(wtrace_boot_ranges_from_env());
    EXPECT_STREQ(s.wtrace_env_error, "range 2: hi must exceed lo (physical)");
    // The text is taken whole or not at all: the valid first range is not kept when the second one
    // fails.
    EXPECT_EQ(s.wtrace_boot_ranges, 1);
    setenv("PSX_WTRACE_BOOT_RANGES", "100-200, 0x300-0x380", 1);
    EXPECT_TRUE(wtrace_boot_ranges_from_env());
    // The one range set above plus the two of this text.
    EXPECT_EQ(s.wtrace_boot_ranges, 3);
    unsetenv("PSX_WTRACE_BOOT_RANGES");

    // The rows run on the same state, so the second one also shows that a reversed range switches
    // off the filter the first one set. A colon or a semicolon separates the two bounds; a space
    // alone does not.
    struct Filter {
        const char* text;
        int active;
    } filters[] = {{"0x1000 : 0x2000", 1}, {"0x2000 : 0x1000", 0}, {"0x1000;0x2000", 1}, {"0x1000 0x2000", 0}};
    for (const Filter& f : filters) {
        setenv("PSX_FN_FILTER", f.text, 1);
        fn_filter_from_env();
        EXPECT_EQ(s.fn_filter_active, f.active) << f.text;
    }
    unsetenv("PSX_FN_FILTER");
}

// The text translation's view, played by the test: records the view asked for.
namespace {
// Written while a poll runs the command on the test's thread and read by that thread after ask has
// returned, so it needs no lock.
std::string g_xlate_sub;
}  // namespace
int text_xlate_debug_json(const char* sub, char* buffer, size_t size) {
    // A null gets a name of its own, so it could not pass for the "stats" that the command hands
    // over when the request has no sub.
    g_xlate_sub = sub ? sub : "(null)";
    if (g_xlate_sub == "huge") {
        std::memset(buffer, 'x', size);  // fills the whole buffer: the reply is cut at its end
        return static_cast<int>(size);
    }
    return std::snprintf(buffer, size, "{\"view\":\"%s\"}", g_xlate_sub.c_str());
}

TEST(DebugServer, XlateEmbedsTheTextTranslationsView) {
    EXPECT_EQ(ask("{\"cmd\":\"xlate\",\"id\":3}"), "{\"id\":3,\"ok\":true,\"xlate\":{\"view\":\"stats\"}}\n");
    EXPECT_EQ(g_xlate_sub, "stats");
    EXPECT_EQ(ask("{\"cmd\":\"xlate\",\"id\":4,\"sub\":\"todo\"}"),
              "{\"id\":4,\"ok\":true,\"xlate\":{\"view\":\"todo\"}}\n");
    // The view name is cut at 31 characters.
    ask("{\"cmd\":\"xlate\",\"sub\":\"" + std::string(40, 'g') + "\"}");
    EXPECT_EQ(g_xlate_sub, std::string(31, 'g'));
    const std::string huge = ask("{\"cmd\":\"xlate\",\"sub\":\"huge\"}");
    // The reply is the head, 1048575 characters of the view (one short of 1 MiB), then the closing
    // brace and the line feed, which are the 2.
    EXPECT_EQ(huge.size(), std::string("{\"id\":0,\"ok\":true,\"xlate\":").size() + (1u << 20) - 1 + 2);
}
