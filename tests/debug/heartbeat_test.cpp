// The freeze heartbeat's classification and dump policy with injected samples and
// clock (no sleeping), and the files it writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "debug/commands/trace_hooks.h"
#include "debug/crash/crash_report.h"
#include "debug/crash/freeze_heartbeat.h"
#include "json_value.h"
#include "runtime/cpu/cpu_state.h"

using debug_test::Json;
using debug_test::parse_json;
namespace fs = std::filesystem;

namespace {

HeartbeatSample g_next{};
int g_mdec = 0;
int64_t g_clock = 1000;

void sample(HeartbeatSample* out) { *out = g_next; }
int64_t clock_now() { return g_clock; }
int mdec(unsigned) { return g_mdec; }

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Heartbeat : ::testing::Test {
    fs::path folder;
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("hb_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        fs::remove_all(folder);
        ASSERT_TRUE(diagnostics_set_folder(folder.c_str()));
        g_next = HeartbeatSample{};
        g_mdec = 0;
        static const HeartbeatSources sources{sample, clock_now, mdec};
        freeze_heartbeat_set_sources(&sources);
        freeze_heartbeat_reset();
    }
    void TearDown() override {
        freeze_heartbeat_set_sources(nullptr);
        fs::remove_all(folder);
    }
    // Ticks with frames advancing by `frame_step` and the PC changing when `moving`.
    uint32_t ticks(int n, uint64_t frame_step, bool moving) {
        uint32_t kind = 0;
        for (int i = 0; i < n; ++i) {
            g_next.frame += frame_step;
            if (moving) g_next.func += 4, g_next.interp_insns += 100;
            kind = freeze_heartbeat_tick();
        }
        return kind;
    }
    int dumps() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("psx_freeze_dump_", 0) == 0) ++n;
        return n;
    }
};

TEST_F(Heartbeat, Classification) {
    struct Case {
        const char* name;
        int warm;               // ticks of normal progress first
        uint64_t frame_step;    // then 19 ticks like this
        bool moving;
        int mdec_active;
        uint32_t kind;
    } cases[] = {
        {"fewer than 20 samples", 0, 0, false, 0, 0},
        {"still frame counter", 1, 0, true, 0, 1},
        {"spin: frames advance, nothing else", 1, 1, false, 0, 5},
        {"spin while MDEC decodes", 1, 1, false, 1, 0},
        {"slow frames", 1, 0, true, 0, 3},
        {"healthy", 1, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        freeze_heartbeat_reset();
        g_next = HeartbeatSample{};
        g_mdec = c.mdec_active;
        ticks(c.warm, 1, true);
        uint32_t kind = 0;
        if (std::string(c.name) == "slow frames") {
            // Frames advance, but fewer than 10 in 19 ticks.
            for (int i = 0; i < 19; ++i) {
                if (i % 3 == 0) ++g_next.frame;
                g_next.func += 4;
                kind = freeze_heartbeat_tick();
            }
        } else {
            kind = ticks(c.warm ? 19 : 19, c.frame_step, c.moving);
        }
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    // With fewer than 20 samples nothing is classified, whatever they hold.
    freeze_heartbeat_reset();
    EXPECT_EQ(ticks(19, 0, false), 0u);
    EXPECT_EQ(ticks(1, 0, false), 1u);
    // A pause forgets the samples: 19 more are needed.
    freeze_heartbeat_set_paused(1);
    EXPECT_EQ(ticks(1, 0, false), 0u);
    freeze_heartbeat_set_paused(0);
    EXPECT_EQ(ticks(19, 0, false), 0u);
    EXPECT_EQ(ticks(1, 0, false), 1u);
}

TEST_F(Heartbeat, ReentryStorm) {
    ticks(1, 1, true);
    uint32_t kind = 0;
    for (int i = 0; i < 19; ++i) {
        g_next.frame += 1;
        g_next.reentry_blocks += 30000;  // over 20000 re-entries per frame
        kind = freeze_heartbeat_tick();
    }
    EXPECT_EQ(kind, 2u);
}

TEST_F(Heartbeat, PolicyOneDumpPerClassAndSuppressedRepeats) {
    freeze_heartbeat_publish();  // a record with no CPU state registered
    ticks(1, 1, true);
    EXPECT_EQ(ticks(19, 0, true), 1u);  // hard freeze: dump
    EXPECT_EQ(ticks(5, 0, true), 1u);   // same episode: neither dumped nor counted
    EXPECT_EQ(freeze_heartbeat_policy().dumps_written, 1u);
    EXPECT_EQ(freeze_heartbeat_policy().events_suppressed, 0u);
    ticks(20, 10, true);  // 20 quiet samples end the episode
    ticks(19, 0, true);  // a second hard freeze
    EXPECT_EQ(freeze_heartbeat_policy().dumps_written, 1u);
    EXPECT_EQ(freeze_heartbeat_policy().events_suppressed, 1u);
    EXPECT_EQ(dumps(), 1);
    ticks(20, 10, true);
    // A later spin freeze gets its own dump.
    ticks(19, 1, false);
    EXPECT_EQ(freeze_heartbeat_policy().dumps_written, 2u);
    EXPECT_EQ(dumps(), 2);

    // The dump parses and names its kind; the heartbeat file too.
    for (const auto& e : fs::directory_iterator(folder)) {
        Json j;
        std::string error;
        ASSERT_TRUE(parse_json(read(e.path()), &j, &error)) << e.path() << ": " << error;
        if (e.path().filename() == "psx_freeze_heartbeat.json") {
            EXPECT_EQ(j["fatal"].kind, Json::Null);
            EXPECT_EQ(j["ring"].size(), 64u);
            EXPECT_EQ(j["automatic_freeze_dumps"].number, 2);
            EXPECT_EQ(j["cpu"]["pc"].text, "0x00000000");
            EXPECT_EQ(j["ram_peeks"]["jal_target"]["len"].number, 0);
        } else {
            const std::string kind = j["wedge_kind_name"].text;
            EXPECT_TRUE(kind == "hard_freeze" || kind == "spin_freeze") << kind;
            EXPECT_EQ(j["main_stack"].size(), 0u);
            EXPECT_EQ(j["caps"]["frames"].number, 3600);
        }
    }
}

// A CPU state registered for the heartbeat's records while in scope.
struct CpuScope {
    CPUState cpu{};
    CpuScope() { debug_server_set_cpu(&cpu); }
    ~CpuScope() {
        debug_server_set_cpu(nullptr);
        freeze_heartbeat_reset();
    }
};

// The ticks show the record the emulation thread published, not the machine as
// it stands; a dump reads the machine live only when nothing was published for
// the freeze period (the emulation thread is held).
TEST_F(Heartbeat, TicksShowThePublishedRecordAndOnlyAHeldThreadsDumpReadsLive) {
    CpuScope scope;
    CPUState& cpu = scope.cpu;
    auto file_pc = [&] {
        Json j;
        std::string error;
        EXPECT_TRUE(parse_json(read(folder / "psx_freeze_heartbeat.json"), &j, &error)) << error;
        return j["cpu"]["pc"].text;
    };
    auto dump_pcs = [&] {  // kind and CPU pc of each dump, in file name order
        std::vector<std::string> names, pcs;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("psx_freeze_dump_", 0) == 0) names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        for (const std::string& p : names) {
            Json j;
            std::string error;
            EXPECT_TRUE(parse_json(read(p), &j, &error)) << error;
            pcs.push_back(j["wedge_kind_name"].text + " " + j["cpu"]["pc"].text);
        }
        return pcs;
    };

    cpu.pc = 0x80010000u;
    freeze_heartbeat_publish();
    cpu.pc = 0x80020000u;  // the emulation moved on; no blank yet
    ticks(1, 1, true);
    EXPECT_EQ(file_pc(), "0x80010000");

    // A still frame counter (a sample source holds it) while the emulation thread
    // keeps publishing: the hard-freeze dump shows the published record.
    for (int i = 0; i < 19; ++i) {
        cpu.pc = 0x80030000u + 4u * i;
        freeze_heartbeat_publish();
        cpu.pc = 0x80040000u;
        ticks(1, 0, true);
        if (i == 0) {
            EXPECT_EQ(file_pc(), "0x80030000");
        }
    }
    EXPECT_EQ(freeze_heartbeat_policy().dumps_written, 1u);
    EXPECT_EQ(file_pc(), "0x80030048");

    // Quiet again; then nothing is published for the freeze period: the spin
    // dump shows the machine as it stands, the file the last record.
    ticks(19, 10, true);
    freeze_heartbeat_publish();  // pc 0x80040000, before the last quiet tick
    ticks(1, 10, true);
    cpu.pc = 0x80050000u;
    ticks(19, 1, false);
    EXPECT_EQ(freeze_heartbeat_policy().dumps_written, 2u);
    EXPECT_EQ(file_pc(), "0x80040000");
    EXPECT_EQ(dump_pcs(), (std::vector<std::string>{"hard_freeze 0x80030048", "spin_freeze 0x80050000"}));
}

TEST_F(Heartbeat, FailedCreationsExhaustTheClassAfterThree) {
    fs::remove_all(folder);  // nothing can be created any more
    ticks(1, 1, true);
    // Every still tick after the 20th is a hard freeze; a failed dump ends the
    // episode, so the next one asks again, until the third failure.
    ticks(19 + 5, 0, true);
    const FreezeDumpPolicy& p = freeze_heartbeat_policy();
    EXPECT_EQ(p.dumps_failed, 3u);
    EXPECT_EQ(p.hard_failures, 3u);
    EXPECT_EQ(p.hard_exhausted, 1u);
    EXPECT_EQ(p.dumps_written, 0u);
    EXPECT_EQ(p.events_suppressed, 1u);
}

TEST(DumpPolicy, Table) {
    FreezeDumpPolicy p{};
    EXPECT_EQ(freeze_dump_policy_observe(nullptr, 1, 0), 0);
    EXPECT_EQ(freeze_dump_policy_observe(&p, 1, 1), 0);  // fatal set: no automatic dump
    EXPECT_EQ(freeze_dump_policy_observe(&p, 4, 0), 0);
    EXPECT_EQ(freeze_dump_policy_observe(&p, 9, 0), 0);
    EXPECT_EQ(freeze_dump_policy_observe(&p, 3, 0), 1);   // slow frames: granted
    freeze_dump_policy_record_result(&p, 1);
    EXPECT_EQ(freeze_dump_policy_observe(&p, 1, 0), 1);   // escalates to a hard freeze
    freeze_dump_policy_record_result(&p, 1);
    EXPECT_EQ(p.dumps_written, 2u);
    EXPECT_EQ(freeze_dump_policy_observe(&p, 1, 0), 0);   // same episode, already hard
    EXPECT_EQ(p.events_suppressed, 0u);
}

TEST_F(Heartbeat, FatalDumpOnceAndPathFormat) {
    freeze_heartbeat_fatal_dump("x");
    freeze_heartbeat_fatal_dump("x");
    EXPECT_EQ(dumps(), 1);
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().rfind("psx_freeze_dump_psx-runtime_1000_0", 0) != 0) continue;
        Json j;
        std::string error;
        ASSERT_TRUE(parse_json(read(e.path()), &j, &error)) << error;
        EXPECT_EQ(j["wedge_kind_name"].text, "fatal");
        EXPECT_EQ(j["wedge_kind"].number, 4);
    }
    char name[128];
    EXPECT_EQ(freeze_dump_format_path(name, sizeof name, "psx-runtime", -5, 7), 1);
    EXPECT_STREQ(name, "psx_freeze_dump_psx-runtime_-5_7.json");
    char tiny[16];
    EXPECT_EQ(freeze_dump_format_path(tiny, sizeof tiny, "psx-runtime", 1, 0), 0);
    char small[32];
    EXPECT_EQ(hb_format_cpu_scratchpad(small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
}

// The hexadecimal words of a CPU text ("pc" to the last register), or none
// when the text has no CPU part.
std::vector<unsigned> cpu_words(const std::string& text) {
    std::vector<unsigned> words;
    const size_t from = text.find("\"cpu\":{"), to = text.find("]}", from);
    if (from == std::string::npos || to == std::string::npos) return words;
    for (size_t at = text.find("0x", from); at != std::string::npos && at < to; at = text.find("0x", at + 2)) {
        unsigned w = 0;
        if (std::sscanf(text.c_str() + at, "0x%8X", &w) == 1) words.push_back(w);
    }
    return words;
}

// The dumps in the folder: each one's text, the files removed.
std::vector<std::string> take_dumps(const fs::path& folder) {
    std::vector<std::string> texts;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("psx_freeze_dump_", 0) == 0) {
            texts.push_back(read(e.path()));
            fs::remove(e.path());
        }
    return texts;
}

// One thread publishes records without ever pausing (record k holds k in
// every CPU word) while this one ticks, formats the CPU text and writes
// dumps: each copy is one whole record, its words all the same, and never an
// empty one. Every round starts from nothing published and takes each
// reader's first copy against the running writer; before the first record
// each reader says that none was published.
TEST_F(Heartbeat, ReadersAgainstAWriterThatNeverPausesShowWholeRecords) {
    CpuScope scope;
    CPUState& cpu = scope.cpu;
    auto fill = [&cpu](unsigned k) {
        cpu.pc = cpu.hi = cpu.lo = k;
        cpu.cop0[12] = cpu.cop0[13] = cpu.cop0[14] = k;
        for (unsigned& r : cpu.gpr) r = k;
    };
    char text[8192];
    const std::string none = "\"cpu\":\"no record published yet\"";
    auto cpu_text = [&text] {
        hb_format_cpu_scratchpad(text, sizeof text);
        return std::string(text);
    };
    auto heartbeat_file = [this] {
        ticks(1, 1, true);
        return read(folder / "psx_freeze_heartbeat.json");
    };
    auto dump = [this] {
        const int ok = freeze_dump_write(1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const std::vector<std::string> texts = take_dumps(folder);
        EXPECT_EQ(ok, 1);
        return texts.size() == 1 ? texts[0] : std::string();
    };
    const struct Reader {
        const char* name;
        std::function<std::string()> copy;
    } readers[] = {{"cpu text", cpu_text}, {"heartbeat file", heartbeat_file}, {"dump", dump}};
    for (const Reader& r : readers) {
        const std::string t = r.copy();
        EXPECT_NE(t.find(none), std::string::npos) << r.name << ": " << t.substr(0, 400);
        Json j;
        std::string error;
        if (std::string(r.name) != "cpu text") {
            EXPECT_TRUE(parse_json(t, &j, &error)) << r.name << ": " << error;
        }
    }

    int bad = 0;
    auto check = [&bad](const std::string& what, const std::string& t) {
        const std::vector<unsigned> w = cpu_words(t);
        const bool whole = w.size() == 38 && w[0] != 0 && std::count(w.begin(), w.end(), w[0]) == 38;
        if (!whole && ++bad <= 5) ADD_FAILURE() << what << ": " << t.substr(0, 400);
    };
    constexpr int k_rounds = 100, k_copies = 20;
    for (int round = 0; round < k_rounds && bad == 0; ++round) {
        freeze_heartbeat_reset();
        fill(1);
        freeze_heartbeat_publish();
        std::atomic<unsigned> published{1};
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            for (unsigned k = 2; !stop.load(std::memory_order_relaxed); ++k) {
                fill(k);
                freeze_heartbeat_publish();
                published.store(k, std::memory_order_relaxed);
            }
        });
        while (published.load(std::memory_order_relaxed) < 3) std::this_thread::yield();
        // Each reader in turn takes the round's first copy.
        for (int i = 0; i < 3; ++i) {
            const Reader& r = readers[(round + i) % 3];
            check(r.name, r.copy());
        }
        for (int i = 0; i < k_copies; ++i) check("cpu text", cpu_text());
        stop = true;
        writer.join();
    }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(freeze_heartbeat_policy().dumps_written, 0u) << "the ticks saw a healthy machine";
}

}  // namespace
