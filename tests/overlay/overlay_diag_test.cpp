// The loader's diagnostics, the function-call fingerprint log and the choice
// of compiler backend.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "overlay_env.h"

namespace overlay_test {
namespace {

// Checks the text and numbers that the loader's diagnostics return, the file written from the
// fingerprint log, and the compiler code picked from preference, environment and availability. The
// fingerprint ring, the active backend and the loader's tables are state shared within a process,
// so most tests hand their body to in_own_process, and the lazy-index test uses a death-test
// child. The dump tests build and publish a small module first, then match pieces of the JSON,
// with the returned length serving as a second check on the buffer.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// --- Lazy index before the loader starts ----------------------------------------

// In a fresh process (the death-test child runs this test alone), before any
// loader start-up: the lazy-entry dump of an address ends with no entries.
TEST(OverlayLazyIndex, DumpBeforeTheLoaderStartsEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only a normal exit with code 0 passes. Being ended by the alarm signal is not a normal exit,
    // so an endless walk fails here and does not hang the test run.
    EXPECT_EXIT(
        {
            alarm(5);  // a walk that never ends is killed, and the test fails
            char buf[4096];
            const int n = overlay_loader_dump_lazy_at(0x800A0000u, buf, sizeof buf);
            std::exit(n > 0 && std::strstr(buf, "\"entries\":[]") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// --- Backend choice -----------------------------------------------------------------

struct BackendCase {
    const char* preference;  // null: none
    const char* env;         // null: unset
    int gcc;
    int expected;
};

TEST(OverlayBackend, PreferenceOverrideAndAvailability) {
    // Code 1 stands for gcc and 3 for tcc. Without a usable preference, whether null, empty,
    // "auto" or an unknown name such as "clang", gcc is taken if it is available and tcc if not.
    // An "auto" in the environment also cancels the preference: "gcc" with no toolchain then gives
    // 3 and not 1.
    const BackendCase cases[] = {
        {"gcc", nullptr, 0, 1},        // gcc wanted without a toolchain still gives gcc
        {"tcc", nullptr, 1, 3},
        {"auto-no-gcc", nullptr, 1, 3},
        {"auto", nullptr, 1, 1},        // "auto" is no preference
        {"auto", nullptr, 0, 3},
        {nullptr, nullptr, 1, 1},
        {"", nullptr, 0, 3},
        {"clang", nullptr, 1, 1},
        {"gcc", "tcc", 1, 3},           // the environment overrides
        {"tcc", "gcc", 0, 1},
        {"gcc", "auto", 0, 3},
        {"gcc", "auto-no-gcc", 1, 3},
        {"tcc", "TCC", 1, 3},           // upper case is ignored: the preference holds
        {"gcc", "TCC", 0, 1},
        {"tcc", "", 1, 3},
    };
    for (const BackendCase& c : cases) {
        if (c.env) setenv("PSX_OVERLAY_BACKEND", c.env, 1);
        else unsetenv("PSX_OVERLAY_BACKEND");
        // The message replaces null pointers with text, because streaming a null character pointer
        // is not allowed.
        EXPECT_EQ(overlay_backend_resolve(c.preference, c.gcc), c.expected)
            << (c.preference ? c.preference : "(null)") << " env=" << (c.env ? c.env : "(unset)") << " gcc=" << c.gcc;
        // The choice must also be remembered, not only returned.
        EXPECT_EQ(overlay_backend_active(), c.expected);
    }
    unsetenv("PSX_OVERLAY_BACKEND");
    // Only codes 1, 3 and 4 have names of their own; the others, and codes outside the range, fall
    // back to "auto".
    const char* names[] = {"auto", "gcc", "auto", "tcc", "auto-no-gcc", "auto"};
    for (int code = 0; code < 6; ++code) EXPECT_STREQ(overlay_backend_name(code), names[code]) << code;
    EXPECT_STREQ(overlay_backend_name(-1), "auto");
}

// --- Fingerprint log -------------------------------------------------------------

TEST(OverlayFpLog, RingKeepsTheNewest65536OldestFirst) {
    in_own_process([&] {
        CPUState ctx{};
        OverlayRegSnapshot in{};
        // 70000 records go into 65536 places, so the first 4464 are overwritten. Numbering starts
        // at 0, which leaves 4464 as the oldest and 69999 as the newest.
        for (u32 i = 0; i < 70000; ++i) {
            in.r[4] = i;
            ctx.gpr[2] = i * 3;
            overlay_fp_log(0x800A0000u, &in, &ctx, 1);
        }
        const std::string path = ::testing::TempDir() + "/fp-" + std::to_string(getpid()) + ".json";
        ASSERT_EQ(overlay_loader_write_fp_file(path.c_str()), 65536);
        const std::string text = slurp(path);
        ASSERT_EQ(text.rfind("[{\"seq\":4464,", 0), 0u) << text.substr(0, 80);
        EXPECT_NE(text.find("{\"seq\":69999,"), std::string::npos);
        EXPECT_EQ(text.find("{\"seq\":4463,"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 3), "}]\n");
        // The address was logged as 0x800A0000 and is written without its segment bits.
        EXPECT_NE(text.find("\"addr\":\"0x000A0000\""), std::string::npos);
        // Records are separated by a comma and a line feed.
        size_t lines = 0;
        // 65535 separators and the line feed at the end of the file add up to one per record.
        for (char c : text) lines += c == '\n';
        EXPECT_EQ(lines, 65536u);
        // An unwritable path is refused and leaves the ring as it was.
        EXPECT_EQ(overlay_loader_write_fp_file("/nonexistent-dir/x/fp.json"), -1);
        // Writing does not empty the ring: a second file must have the same count and the same
        // text.
        ASSERT_EQ(overlay_loader_write_fp_file(path.c_str()), 65536);
        EXPECT_EQ(slurp(path), text);
        std::remove(path.c_str());  // 63 MB: not left behind in the temporary folder
    });
}

TEST(OverlayFpLog, RegisterZeroIsLeftOutOfTheCrc) {
    in_own_process([&] {
        CPUState a{}, b{};
        a.gpr[1] = b.gpr[1] = 7;
        a.gpr[0] = 0;
        // Register 0 reads as zero on MIPS, so a stray value stored there must not make two equal
        // states look different.
        b.gpr[0] = 0x1234;
        EXPECT_EQ(overlay_regs_crc(&a), overlay_regs_crc(&b));
        // The lo register does take part, so a change in it alone must give another value.
        b.lo = 1;
        EXPECT_NE(overlay_regs_crc(&a), overlay_regs_crc(&b));
        OverlayRegSnapshot in{};
        // The log call returns the checksum of the registers after the call, the same value that
        // overlay_regs_crc gives.
        EXPECT_EQ(overlay_fp_log(0x80010000u, &in, &a, 0), overlay_regs_crc(&a));
    });
}

TEST(OverlayFpLog, EmptyLogIsAnEmptyArray) {
    in_own_process([&] {
        const std::string path = ::testing::TempDir() + "/fp-empty-" + std::to_string(getpid()) + ".json";
        // An empty ring is not an error: the file is still written and the count is 0, unlike the
        // -1 for a path that cannot be opened.
        ASSERT_EQ(overlay_loader_write_fp_file(path.c_str()), 0);
        EXPECT_EQ(slurp(path), "[]\n");
        std::remove(path.c_str());
    });
}

// --- Diagnostics --------------------------------------------------------------------

TEST_F(OverlayCache, DumpsOfAnEmptyTableAndAShortBuffer) {
    in_own_process([&] {
        init();
        char buf[4096];
        // The return value is the length of the text, here the two brackets.
        EXPECT_EQ(overlay_loader_dump_candidates(buf, sizeof buf), 2);
        EXPECT_STREQ(buf, "[]");

        put_routine();
        const std::string so = tier_dir() + "/000A0000_00000000.so";
        build(so, {}, manifest_for({{kRoutine, {{kRoutine, 16}}}}));
        ASSERT_EQ(publish(so), 1) << overlay_loader_last_msg();
        u32 v0 = 0;
        // Two calls with different arguments fill the ring, so the order of the records can be
        // seen below.
        ASSERT_EQ(call(kRoutine, 1, 2, &v0), 1);
        ASSERT_EQ(call(kRoutine, 3, 4, &v0), 1);

        int n = overlay_loader_dump_native_ring(buf, sizeof buf);
        EXPECT_EQ(n, (int)std::strlen(buf));
        const std::string full = buf;
        EXPECT_NE(full.find("\"recent\":[{\"addr\":\"0x800A0000\",\"crc\":\"0x"), std::string::npos) << full;
        EXPECT_NE(full.find("\"seq\":2,\"returned\":1},{\"addr\":\"0x800A0000\""), std::string::npos) << full;  // newest first
        EXPECT_EQ(full.substr(full.size() - 2), "]}");

        // Too small for a record. The dump must then leave the records out whole and still close
        // the JSON, not cut the text in the middle.
        char small[150];
        n = overlay_loader_dump_native_ring(small, sizeof small);
        EXPECT_EQ(n, (int)std::strlen(small));
        EXPECT_EQ(std::string(small).find("addr"), std::string::npos) << small;
        EXPECT_EQ(std::string(small).substr(std::strlen(small) - 3), "[]}") << small;

        n = overlay_loader_dump_candidates(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n).rfind("[{\"addr\":\"0x000A0000\",\"state\":0,\"nranges\":1,", 0), 0u) << buf;
        EXPECT_NE(std::string(buf).find("\"match\":1"), std::string::npos) << buf;
        // The lookup takes the full address, while the list shows it without the segment, which
        // appears here as a member of its own.
        n = overlay_loader_dump_candidates_at(kRoutine, buf, sizeof buf);
        EXPECT_NE(std::string(buf).find("\"seg\":\"0x80000000\""), std::string::npos) << buf;
        EXPECT_EQ(overlay_loader_dump_candidates_at(0x80050000u, buf, sizeof buf), 2);

        // Room for three characters and the terminator, so GAME01 must be shortened to GAM.
        char game[4];
        int active = -1, valid = -1;
        // Outputs that are not wanted are passed as null; the -1 start values reveal an output
        // that was not written.
        overlay_loader_get_status(&active, &valid, nullptr, nullptr, 0, game, sizeof game, nullptr, 0, nullptr, nullptr,
                                  nullptr);
        EXPECT_STREQ(game, "GAM");
        EXPECT_EQ(active, 1);
        EXPECT_EQ(valid, 1);
        uint64_t native = 0, interp = 0;
        uint32_t loads = 0;
        overlay_loader_get_counters(&loads, nullptr, nullptr, &native, &interp, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
        EXPECT_EQ(loads, 1u);
        // Matches the two calls made above; the dumps in between must not add to it.
        EXPECT_EQ(native, 2u);
    }, [this] { TearDown(); });
}

TEST_F(OverlayCache, LazyDumpNamesTheModuleFileOfAnUnloadedEntry) {
    in_own_process([&] {
        put_routine();
        const std::string so = tier_dir() + "/000A0000_00000000.so";
        build(so, {}, manifest_for({{kRoutine, {{kRoutine, 16}}}}));
        ASSERT_TRUE(publish_in_child(so));  // recorded in the ledger, not loaded here
        // The loader starts after the module was published, so it can know the entry from the
        // ledger without having loaded the module.
        init();
        char buf[2048];
        const int n = overlay_loader_dump_lazy_at(kRoutine, buf, sizeof buf);
        const std::string t(buf, n);
        EXPECT_EQ(t.rfind("{\"recovered_region\":\"0x", 0), 0u) << t;
        EXPECT_NE(t.find("\"file\":\"000A0000_00000000.so\""), std::string::npos) << t;
        // The dump must describe the entry without causing the module to be loaded.
        EXPECT_NE(t.find("\"loaded\":0"), std::string::npos) << t;
        EXPECT_NE(t.find("\"contains\":1"), std::string::npos) << t;
        EXPECT_EQ(t.substr(t.size() - 2), "]}");
    }, [this] { TearDown(); });
}

}  // namespace
}  // namespace overlay_test
