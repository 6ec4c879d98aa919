// The disc, CD-ROM timing and turbo-load commands through the loopback client on the
// whole machine: reply forms and bounds, and a roster of two discs switched through
// the drive's lid.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "debug/crash_report.h"
#include "debug/debug_server.h"
#include "debug/trace_hooks.h"
#include "devices/cdrom/cdrom.h"
#include "json_value.h"
#include "runtime/memory/memory.h"
#include "server_client.h"

namespace fs = std::filesystem;
using debug_test::Json;

namespace {

CPUState g_cpu;

const fs::path& folder() {
    static const fs::path f = [] {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path p = fs::current_path() / (std::string("disccmd_") + (info ? info->name() : "any"));
        fs::remove_all(p);
        fs::create_directories(p);
        EXPECT_TRUE(diagnostics_set_folder(p.c_str()));
        return p;
    }();
    return f;
}

void start() {
    folder();
    debug_client::port();
    g_cpu.read32 = psx_read_word;
    debug_server_set_cpu(&g_cpu);
}

Json ask_json(const std::string& request, std::string* raw = nullptr) {
    std::string r = debug_client::ask(request);
    EXPECT_FALSE(r.empty()) << request;
    std::string flat;
    for (char c : r)
        if (c != '\n') flat += c;
    if (raw) *raw = flat;
    Json j;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(flat, &j, &error)) << request << ": " << error << "\n" << flat.substr(0, 400);
    return j;
}

struct Row {
    const char* request;
    const char* contains;  // a piece of the reply
};

void run_rows(const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        std::string raw;
        ask_json(rows[i].request, &raw);
        EXPECT_NE(raw.find(rows[i].contains), std::string::npos) << rows[i].request << "\n" << raw.substr(0, 600);
    }
}

}  // namespace

// Disc, CD-ROM timing and turbo loads: reply forms, bounds and the roster refusal.
TEST(DiscCommands, Forms) {
    start();
    const Row rows[] = {
        {R"({"cmd":"disc_select","id":1})", "{\"id\":1,\"ok\":false,\"error\":\"no multi-disc roster registered\"}"},
        {R"({"cmd":"cd_read_log","id":1,"tail":-1})", "\"count\":0,\"entries\":[]}"},
        {R"({"cmd":"cdrom_instant_rate","id":1,"n":10000})", "\"instant_max_per_frame\":4096}"},
        {R"({"cmd":"cd_overwrite","id":1})", "\"overwrites\":0,\"first\":{\"prev_int\":0,"},
        {R"({"cmd":"cdrom_bursts","id":1,"count":500})", "\"bursts\":["},
        {R"({"cmd":"cdrom_timing","id":1,"reset":1})", "{\"id\":1,\"ok\":true"},
        {R"({"cmd":"turbo_loads","id":1,"n":1})", "\"enabled\":1,"},
        {R"({"cmd":"turbo_loads","id":1,"n":2})", "\"enabled\":1,"},
        {R"({"cmd":"turbo_loads","id":1,"n":0})", "\"enabled\":0,"},
        {R"({"cmd":"turbo_audio_sink","id":1,"n":1})", "\"enabled\":1,\"active\":"},
        {R"({"cmd":"turbo_audio_sink","id":1,"n":7})", "\"enabled\":1,\"active\":"},
        {R"({"cmd":"load_transitions","id":1,"count":0})", "\"edges\":["},
    };
    run_rows(rows, std::size(rows));
    Json j = ask_json(R"({"cmd":"cdrom_instant_rate","id":2,"n":0})");
    EXPECT_EQ(j["instant_max_per_frame"].number, 4096);
}

// A roster of two discs the user gave: the switch goes through the lid and mounts the
// second image; an index outside the roster is refused; the reinsert opens the lid.
TEST(DiscCommands, RosterSwitchAndReinsert) {
    start();
    auto image = [](const char* name, int sectors) {
        const fs::path p = folder() / name;
        std::ofstream out(p, std::ios::binary);
        const std::string sector(2048, 'z');
        for (int i = 0; i < sectors; ++i) out << sector;
        return p.string();
    };
    const std::string a = image("a.iso", 20), b = image("b.iso", 37);
    cdrom_init(a.c_str());
    const char* paths[] = {a.c_str(), b.c_str()};
    cdrom_disc_roster_set(paths, 2, 1);
    Json j = ask_json(R"({"cmd":"disc_select","id":3})");
    EXPECT_TRUE(j["ok"].b);
    EXPECT_EQ(j["count"].number, 2);
    EXPECT_EQ(j["selected"].number, 1);
    EXPECT_EQ(j["discs"][1].text, b);
    EXPECT_EQ(j["sectors"].number, 20);
    j = ask_json(R"({"cmd":"disc_select","id":3,"n":2})");
    EXPECT_TRUE(j["ok"].b);
    EXPECT_EQ(j["selected"].number, 2);
    EXPECT_FALSE(j["has_disc"].b);  // the lid is open
    EXPECT_EQ(j["sectors"].number, 37);
    j = ask_json(R"({"cmd":"disc_select","id":3,"n":3})");
    EXPECT_FALSE(j["ok"].b);
    EXPECT_EQ(j["count"].number, 2);
    j = ask_json(R"({"cmd":"disc_select","id":3,"n":-1})");
    EXPECT_FALSE(j["ok"].b);
    j = ask_json(R"({"cmd":"cd_reinsert","id":3})");
    EXPECT_FALSE(j["has_disc"].b);
}
