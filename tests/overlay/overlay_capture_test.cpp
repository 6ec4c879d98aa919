// The capture store's file format and commits, and the triggers that write it:
// the host CD write path into RAM, the preserve writer and the autocapture tick.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "overlay/overlay_capture.h"
#include "overlay_env.h"
#include "platform/checksum.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/irq/dma.h"
#include "runtime/memory/memory.h"

// The host frame counter the autocapture reads (the host shell is not linked here).
uint64_t s_frame_count = 0;

namespace overlay_test {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> list_dir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

void set_bit(u32* bits, u32 word_index) { bits[word_index >> 5] |= 1u << (word_index & 31); }

// Evidence built in the test and written through the store's writer.
struct Evidence {
    std::vector<u32> exec = std::vector<u32>(65536), disp = std::vector<u32>(65536),
                     seg = std::vector<u32>(3 * 65536), pages;
    std::vector<u8> ram = std::vector<u8>(g_psx_ram_size);
    u32 page_words = dirty_ram_get_bitmap_word_count();
    void executed(u32 phys) { set_bit(exec.data(), phys >> 2); }
    void dispatched(u32 phys, int plane) {
        set_bit(disp.data(), phys >> 2);
        set_bit(seg.data() + plane * 65536, phys >> 2);
    }
    u64 write(u64 seq, const char* reason = "test") {
        pages.assign(page_words, 0);
        capture_executed_pages(pages.data(), page_words, exec.data(), 0, g_psx_ram_size, 0);
        return write_and_commit_snapshot(page_words, pages.data(), disp.data(), seg.data(), exec.data(), ram.data(),
                                         reason, seq);
    }
};

class CaptureStore : public OverlayCache {
protected:
    void SetUp() override {
        OverlayCache::SetUp();
        store = root + "/store/overlay_captures.json";
        mkdir((root + "/store").c_str(), 0700);
        ASSERT_EQ(overlay_capture_set_path(store.c_str()), 1);
        overlay_capture_set_enabled(1);
    }
    void TearDown() override {
        overlay_capture_wait_pending();
        OverlayCache::TearDown();
    }
    std::string store;
};

TEST_F(CaptureStore, RegionsFollowTheFloorTheGuardWordAndTheEvidence) {
    in_own_process([&] {
        const u32 saved_floor = g_overlay_region_floor;
        g_overlay_region_floor = 0x40000u;
        Evidence e;
        // Pages 0x3F and 0x40 run across the floor; a page with executed words only;
        // the last RAM page (no guard word after it); one page with neither bit set
        // cannot happen (the page bit comes from executed words).
        e.executed(0x3F000u);
        e.executed(0x40010u);
        e.dispatched(0x40010u, 1);
        e.dispatched(0x40010u, 0);
        e.executed(0x60000u);
        e.executed(g_psx_ram_size - 8);
        e.dispatched(g_psx_ram_size - 8, 2);
        e.ram[0x40010] = 0xAB;
        ASSERT_NE(e.write(overlay_capture_next_seq()), 0u);
        g_overlay_region_floor = saved_floor;
        const std::string json = slurp(store);
        EXPECT_EQ(count_of(json, "\"schema\": \"quillomar overlay capture v3\""), 4u) << json.substr(0, 400);
        const std::regex region(R"re("load_addr": "0x([0-9A-F]{8})",\n    "size": (\d+),\n    "guard_bytes": (\d))re");
        std::vector<std::tuple<std::string, std::string, std::string>> got;
        for (auto it = std::sregex_iterator(json.begin(), json.end(), region); it != std::sregex_iterator(); ++it)
            got.emplace_back((*it)[1], (*it)[2], (*it)[3]);
        char last[16];
        std::snprintf(last, sizeof last, "%08X", 0x80000000u | (g_psx_ram_size - 4096));
        const std::vector<std::tuple<std::string, std::string, std::string>> want = {
            {"8003F000", "4100", "4"}, {"80040000", "4100", "4"}, {"80060000", "4100", "4"}, {last, "4096", "0"}};
        EXPECT_EQ(got, want);
        // The dispatched word in its two segment planes; the executed-only page has empty lists.
        EXPECT_NE(json.find("\"dispatch_entry_segments\": {\"kuseg\": [\"0x00040010\"], \"kseg0\": [\"0x80040010\"], "
                            "\"kseg1\": []},"),
                  std::string::npos);
        EXPECT_NE(json.find("\"executed_pcs\": [\"0x80060000\"],\n    \"dispatch_entry_pcs\": [],"), std::string::npos);
        char kseg1[64];
        std::snprintf(kseg1, sizeof kseg1, "\"kseg1\": [\"0x%08X\"]", 0xA0000000u | (g_psx_ram_size - 8));
        EXPECT_NE(json.find(kseg1), std::string::npos);
        EXPECT_NE(json.find("\"function_entry_pcs\": [],\n    \"seeds\": [\"0x80040010\"]\n  }"), std::string::npos);
        EXPECT_EQ(json.substr(0, 4), "[\n  ");
        EXPECT_EQ(json.substr(json.size() - 6), "  }\n]\n");
        // The bytes: 4100 in Base64 with one padding sign; bytes 15..17 are 00 AB 00.
        const size_t b = json.find("\"bytes_b64\": \"", json.find("0x80040000")) + 14;
        EXPECT_EQ(json.substr(b + 20, 4), "AKsA");
        EXPECT_EQ(json.find('"', b) - b, 5468u);
        EXPECT_EQ(json.substr(json.find('"', b) - 2, 2), "A=");
    }, [this] { TearDown(); });
}

TEST_F(CaptureStore, SameContentIsStoredOnceAndAnOlderSnapshotNeverReplacesANewerOne) {
    in_own_process([&] {
        overlay_capture_configure_history(1, nullptr, "a b/c");
        Evidence e;
        e.executed(0x50000u);
        const u64 older_seq = overlay_capture_next_seq();
        const u64 first = e.write(overlay_capture_next_seq());
        ASSERT_NE(first, 0u);
        EXPECT_EQ(e.write(overlay_capture_next_seq()), first);
        char name[32];
        std::snprintf(name, sizeof name, "%016llX.json", (unsigned long long)first);
        EXPECT_EQ(list_dir(store + ".d"), std::vector<std::string>{name});
        const std::string addendum = slurp(root + "/store/overlay_captures.addendum.jsonl");
        EXPECT_EQ(count_of(addendum, "\n"), 1u) << addendum;
        EXPECT_EQ(addendum.rfind("{\"schema\":\"quillomar overlay capture addendum v1\",\"game\":\"a_b_c\",", 0), 0u);
        EXPECT_NE(addendum.find(std::string("\"fnv64\":\"") + std::string(name, 16) + "\",\"captures\":[{\"schema\":"),
                  std::string::npos);

        // A snapshot taken earlier finishes last: the store keeps the newer content.
        const std::string newest = slurp(store);
        Evidence older;
        older.executed(0x70000u);
        const u64 old_sig = older.write(older_seq);
        ASSERT_NE(old_sig, 0u);
        EXPECT_EQ(slurp(store), newest);
        EXPECT_EQ(list_dir(store + ".d").size(), 2u);  // its history copy is kept all the same
        for (const std::string& n : list_dir(root + "/store")) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    }, [this] { TearDown(); });
}

TEST_F(CaptureStore, ImmutableCopiesGetVersionTwoLines) {
    in_own_process([&] {
        const std::string keep = root + "/keep";
        mkdir(keep.c_str(), 0700);
        overlay_capture_configure_history(1, keep.c_str(), "SLUS-00001");
        Evidence e;
        e.executed(0x50000u);
        const u64 sig = e.write(overlay_capture_next_seq(), "autocap");
        ASSERT_NE(sig, 0u);
        const std::vector<std::string> copies = list_dir(keep);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].rfind("SLUS-00001_", 0), 0u);
        EXPECT_EQ(slurp(keep + "/" + copies[0]), slurp(store));
        const std::string addendum = slurp(root + "/store/overlay_captures.addendum.jsonl");
        EXPECT_NE(addendum.find("\"schema\":\"quillomar overlay capture addendum v2\""), std::string::npos);
        EXPECT_NE(addendum.find("\"sequence\":1,\"reason\":\"autocap\""), std::string::npos);
        EXPECT_NE(addendum.find("\"snapshot\":\"" + keep + "/" + copies[0] + "\"}\n"), std::string::npos);
    }, [this] { TearDown(); });
}

TEST(CaptureStorePath, TooLongIsRefused) {
    const std::string longest(767, 'a'), too_long(768, 'a');
    EXPECT_EQ(overlay_capture_set_path(too_long.c_str()), 0);
    EXPECT_EQ(overlay_capture_set_path(longest.c_str()), 1);
    EXPECT_EQ(overlay_capture_set_path(nullptr), 1);
    EXPECT_STREQ(overlay_capture_path(), "overlay_captures.json");
    overlay_capture_wait_pending();
}

// --- Triggers ----------------------------------------------------------------------

class CaptureTriggers : public CaptureStore {
protected:
    void SetUp() override {
        CaptureStore::SetUp();
        fntrace_set_game_range(0x80010000u, 0);
    }
    // Runs the routine guest program through the interpreter: the routine's
    // page at 0x800A0000 holds executed code afterwards.
    void run_routine() {
        init();
        run(GUEST_PROGRAM_OVERLAY_ROUTINE_GUEST_EXE);
        ASSERT_EQ(ram32(0x801F0000u + 4 * 99), 99u * 3 + 7);
    }
    bool executed_at(u32 phys) const { return (g_dirty_ram_exec_pc_bitmap[phys >> 7] >> ((phys >> 2) & 31)) & 1u; }
    int host_write(u32 addr, const std::vector<u32>& words) {
        return dma_host_cdrom_write(addr, words.data(), (u32)words.size() * 4, 100);
    }
};

TEST_F(CaptureTriggers, NothingBeforeTheGameEntry) {
    in_own_process([&] {
        run_routine();
        ASSERT_TRUE(executed_at(0xA0000u));
        ASSERT_EQ(host_write(0x800A0000u, {1, 2, 3, 4}), 1);
        EXPECT_EQ(overlay_capture_count(), 0);
        overlay_capture_write_json();
        overlay_capture_wait_pending();
        EXPECT_FALSE(exists(store));
        EXPECT_FALSE(exists(store + ".d"));
    }, [this] { TearDown(); });
}

TEST_F(CaptureTriggers, DmaOverNeverExecutedPagesWritesNothingAndSameBytesKeepOneRegion) {
    in_own_process([&] {
        run_routine();
        fntrace_restore_game_started(1);
        ASSERT_EQ(host_write(0x80120000u, {1, 2, 3, 4}), 1);
        EXPECT_EQ(overlay_capture_count(), 1);
        ASSERT_EQ(host_write(0x80120000u, {1, 2, 3, 4}), 1);
        EXPECT_EQ(overlay_capture_count(), 1);
        ASSERT_EQ(host_write(0x80120000u, {5, 6}), 1);  // same start, new bytes: replaced
        EXPECT_EQ(overlay_capture_count(), 1);
        ASSERT_EQ(host_write(0x80121000u, {7}), 1);
        EXPECT_EQ(overlay_capture_count(), 2);
        // The region CRC holds the replacing bytes at offset 0 and the second region at 0x1000.
        std::vector<u8> expect(0x2000, 0);
        const u32 words[] = {5, 6};
        std::memcpy(expect.data(), words, 8);
        expect[0x1000] = 7;
        u32 c = crc32_update(0xFFFFFFFFu, expect.data(), expect.size());
        EXPECT_EQ(overlay_capture_get_region_crc(0x120000u, 0x2000), ~c);  // regions keep physical addresses
        EXPECT_EQ(overlay_capture_get_region_crc(0x121004u, 0x100), ~crc32_update(0xFFFFFFFFu, expect.data() + 0x1004, 0x100));
        overlay_capture_wait_pending();
        EXPECT_FALSE(exists(store));
        EXPECT_TRUE(executed_at(0xA0000u));
    }, [this] { TearDown(); });
}

TEST_F(CaptureTriggers, TheRegionTableHoldsAtMost4096Starts) {
    in_own_process([&] {
        fntrace_restore_game_started(1);
        for (u32 i = 0; i < 4097; ++i) ASSERT_EQ(host_write(0x80100000u + 8 * i, {i + 1}), 1);
        EXPECT_EQ(overlay_capture_count(), 4096);
        // The 4097th start was ignored: its bytes are in no region.
        u32 c = crc32_update(0xFFFFFFFFu, std::vector<u8>(8, 0).data(), 8);
        EXPECT_EQ(overlay_capture_get_region_crc(0x100000u + 8 * 4096, 8), ~c);
    }, [this] { TearDown(); });
}

TEST_F(CaptureTriggers, OutgoingCodeIsPreservedBeforeTheDmaOverwritesIt) {
    in_own_process([&] {
        run_routine();
        fntrace_restore_game_started(1);
        ASSERT_EQ(host_write(0x80100000u, {9}), 1);  // activates capture
        ASSERT_EQ(host_write(0x800A0000u, {0, 0, 0, 0}), 1);
        EXPECT_FALSE(executed_at(0xA0000u));  // the evidence of the old code is gone from the live bitmaps
        overlay_capture_wait_pending();       // drains the preserve queue
        const std::string json = slurp(store);
        // The routine's page (widened by one page on each side) with its old words.
        EXPECT_NE(json.find("\"load_addr\": \"0x800A0000\""), std::string::npos) << json.substr(0, 300);
        const size_t b = json.find("\"bytes_b64\": \"", json.find("0x800A0000")) + 14;
        EXPECT_EQ(json.substr(b, 8), "gBAEACEQ");  // 0x00041080 (as the guest rewrote it) 0x00441021
        EXPECT_NE(json.find("\"0x800A0000\", \"0x800A0004\""), std::string::npos);
        EXPECT_EQ(ram32(0x800A0000u), 0u);
    }, [this] { TearDown(); });
}

TEST_F(CaptureTriggers, ThreeFutileRequestsRaiseTheBackOffToEight) {
    in_own_process([&] {
        // The autocapture asks the active code provider: a configured command that
        // succeeds at once.
        autocompile_configure("/usr/bin/python3 -c \"print('PSX_SHARD_RESULT ok=0 failed=0 skipped=0')\"", nullptr);
        run_routine();
        fntrace_restore_game_started(1);
        ASSERT_EQ(host_write(0x80100000u, {9}), 1);
        overlay_autocapture_set_enabled(1);
        auto settle = [] {
            // Lets the writer finish and the child end; one tick joins the writer
            // (a stuck guard of 60 s).
            for (int i = 0; i < 6000; ++i) {
                int state = 0;
                overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, nullptr, nullptr);
                if (state != 1 && !autocompile_busy()) return;
                autocompile_poll_main();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        uint32_t backoff = 0, futile = 0, triggers = 0;
        for (int capture = 0; capture < 5; ++capture) {
            s_frame_count += 2400 * 2;
            g_dirty_window_dispatches += 1000;
            overlay_autocapture_tick();  // sample and start the writer
            settle();
            overlay_autocapture_tick();  // join and request
            settle();
        }
        overlay_autocapture_get_futility(&backoff, &futile);
        overlay_autocapture_get_status(nullptr, &triggers, nullptr);
        // The first capture holds the routine, the second the emptied bitmaps; the
        // next three repeat the second's content with no new module: futile.
        EXPECT_EQ(triggers, 2u);
        EXPECT_EQ(futile, 3u);
        EXPECT_EQ(backoff, 8u);
        // The next capture may start 8 x 300 frames after the last futile request
        // (the samples themselves stay 120 frames apart).
        const u64 last = s_frame_count;
        s_frame_count = last + 2280;  // sampled, but before the allowed frame
        g_dirty_window_dispatches += 1000;
        overlay_autocapture_tick();
        int state = 0;
        overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(state, 0);
        s_frame_count = last + 2400;
        g_dirty_window_dispatches += 1000;
        overlay_autocapture_tick();
        overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(state, 0);
        settle();
        overlay_autocapture_tick();
        autocompile_shutdown();
        overlay_autocapture_shutdown();
    }, [this] { TearDown(); });
}

TEST_F(CaptureTriggers, ASnapshotWrittenWhileTheCompilerIsBusyIsRequestedLater) {
    in_own_process([&] {
        autocompile_configure("/usr/bin/python3 -c \"import time; time.sleep(0.5); "
                              "print('PSX_SHARD_RESULT ok=0 failed=0 skipped=0')\"",
                              nullptr);
        run_routine();
        fntrace_restore_game_started(1);
        ASSERT_EQ(host_write(0x80100000u, {9}), 1);
        overlay_autocapture_set_enabled(1);
        s_frame_count += 1000;
        g_dirty_window_dispatches += 1000;
        overlay_autocapture_tick();  // the writer starts
        int state = 0, pending = 0;
        for (int i = 0; i < 6000 && state != 2; ++i) {  // stuck guards of 60 s
            overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(state, 2);
        ASSERT_EQ(autocompile_request(), 1);  // a run of its own keeps the compiler busy
        overlay_autocapture_tick();           // joins the writer; the request must wait
        uint32_t triggers = 9;
        overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, &pending, nullptr);
        overlay_autocapture_get_status(nullptr, &triggers, nullptr);
        EXPECT_EQ(pending, 1);
        EXPECT_EQ(triggers, 0u);
        for (int i = 0; i < 6000 && autocompile_busy(); ++i) {
            autocompile_poll_main();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(autocompile_busy());
        s_frame_count += 1;
        overlay_autocapture_tick();
        EXPECT_STREQ(overlay_autocapture_gate_name(), "provider-pending");
        overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, &pending, nullptr);
        overlay_autocapture_get_status(nullptr, &triggers, nullptr);
        EXPECT_EQ(pending, 0);
        EXPECT_EQ(triggers, 1u);
        autocompile_shutdown();
    }, [this] { TearDown(); });
}

}  // namespace
}  // namespace overlay_test
