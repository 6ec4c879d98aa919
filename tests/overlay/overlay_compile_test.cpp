// The background compiler driving real child processes, and the start-up task:
// store location, environment files, blocklist, the switches and the child's
// command line and environment.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "overlay/overlay_capture.h"
#include "overlay_env.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/memory/memory.h"

namespace overlay_test {
namespace {

// Drives the autocompiler through its global functions: a command is configured, a run is
// requested, the poll is repeated until the run is idle, and the outcome is read back from the
// status JSON. The children are short Python programs given on the command line or a script, so
// the output protocol, exit codes and published paths are tested on a real process. The
// configuration, counters and retry time outlive a single run, which is why the order of calls
// within a test matters. The start-up tests work in a temporary tree and compare printed messages,
// resolved paths and the child's own report of what it was given.
const char* kPython = "/usr/bin/python3";

// Replaces the content of an existing file. The folder must already exist, since a failed open is
// not reported and the text is then just not written.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// Creates each prefix of the path in turn: "/a/b" gives "/a" at i = 2 and "/a/b" at i = 4.
// Starting at 1 keeps the leading slash from producing an empty prefix. The results of mkdir are
// ignored, so folders that exist already are passed over.
void mkdirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

std::string status() {
    char b[8192];
    autocompile_status_json(b, sizeof b);
    return b;
}

// Matches the name with both its quotes, so "fails" does not hit "consecutive_fails" and
// "shard_fail" does not hit "shard_fail_total". An absent member, or one whose value is a string,
// gives -999, a value that no test expects.
long member(const std::string& json, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + name + "\":(-?\\d+)"))) return -999;
    return std::stol(m[1]);
}

// Polls until the run is over (idle again); false after 60 s (a stuck guard).
bool finish_run() {
    // 6000 passes with a 10 ms sleep each make up the 60 s; the time spent in the poll itself
    // comes on top.
    for (int i = 0; i < 6000; ++i) {
        // Polling comes before the busy check, so a run that this poll completes is noticed in the
        // same pass.
        autocompile_poll_main();
        if (!autocompile_busy()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A child that prints `lines` (Python string literal syntax) and exits with `code`.
std::string child(const std::string& body) { return std::string(kPython) + " -c \"" + body + "\""; }

// One child program and what the status must show after it. The three counts are checked for
// failed runs too, because a run can fail and still have delivered a valid result line.
struct RunCase {
    const char* name;
    std::string body;
    bool fails;
    long ok, failed, skipped;
};

// Runs the cases one after another in the same process, so the failure total keeps growing while
// the shard counts belong to the latest run. The second case shows the latter: it expects 0, 0, 0
// right after a run that left 3, 0, 1.
TEST(OverlayAutocompile, ResultLinesExitCodesAndOutputLines) {
    in_own_process([&] {
        // The over-long line comes first and a valid result follows. The run must fail because of
        // the long line, yet shard_ok still becomes 1, so reading goes on after it.
        const std::string long_line = "print('x' * 1024); print('PSX_SHARD_RESULT ok=1 failed=0 skipped=0')";
        // An extra key=value such as shards=4 is accepted in a result line, but a bare word makes
        // the whole line invalid. An invalid line leaves earlier counts standing: ok=2 followed by
        // a bad ok=1 line stays 2 and the run passes. Exit code 0 alone is not enough, as the
        // cases with no result line, with failed=2 and with an unfinished last line show.
        const RunCase cases[] = {
            {"result ok=3 failed=0 skipped=1, exit 0", "print('PSX_SHARD_RESULT ok=3 failed=0 skipped=1 shards=4')", false,
             3, 0, 1},
            {"trailing bare token", "print('PSX_SHARD_RESULT ok=3 failed=0 skipped=1 extra')", true, 0, 0, 0},
            {"valid line before a bad one", "print('PSX_SHARD_RESULT ok=2 failed=0 skipped=0'); print('PSX_SHARD_RESULT ok=1 failed=0 skipped=0 x')",
             false, 2, 0, 0},
            {"exit 1", "import sys; print('PSX_SHARD_RESULT ok=1 failed=0 skipped=0'); sys.exit(1)", true, 1, 0, 0},
            {"failed shards", "print('PSX_SHARD_RESULT ok=1 failed=2 skipped=0')", true, 1, 2, 0},
            {"no result line", "print('hello')", true, 0, 0, 0},
            {"empty PUBLISHED ignored", "print('PSX_SHARD_PUBLISHED '); print('PSX_SHARD_RESULT ok=0 failed=0 skipped=0')",
             false, 0, 0, 0},
            {"1024-character line", long_line, true, 1, 0, 0},
            {"unfinished last line", "import sys; print('PSX_SHARD_RESULT ok=1 failed=0 skipped=0'); sys.stdout.write('x')",
             true, 1, 0, 0},
        };
        // Expected running total, not reset between cases. Six cases are marked as failing, so it
        // ends at 6, and the successful runs made in between must not raise it.
        long fails = 0;
        for (const RunCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Replaces the command of the previous case, which is possible here because finish_run
            // has already seen that run end.
            autocompile_configure(child(c.body).c_str(), nullptr);
            ASSERT_EQ(autocompile_request(), 1);
            EXPECT_EQ(autocompile_request(), 0);  // a run is active
            ASSERT_TRUE(finish_run());
            const std::string s = status();
            fails += c.fails;
            EXPECT_EQ(member(s, "fails"), fails) << s;
            EXPECT_EQ(member(s, "shard_ok"), c.ok);
            EXPECT_EQ(member(s, "shard_fail"), c.failed);
            EXPECT_EQ(member(s, "shard_skipped"), c.skipped);
            // Failures make the next run wait; the test clears that with a success.
            if (c.fails) {
                // A refused request must not count as another failure; the total checked in the
                // next case would show it.
                EXPECT_EQ(autocompile_request(), 0);  // before the retry time
                // Sleeps for the remaining wait reported by the status plus a 20 ms margin, so the
                // next request does not arrive just before the retry time.
                std::this_thread::sleep_for(std::chrono::milliseconds(member(s, "retry_ms") + 20));
                // The success brings consecutive_fails back to 0. Without it the waits would
                // double from case to case, and the third failure in a row would also set off the
                // warning.
                autocompile_configure(child("print('PSX_SHARD_RESULT ok=0 failed=0 skipped=0')").c_str(), nullptr);
                ASSERT_EQ(autocompile_request(), 1);
                ASSERT_TRUE(finish_run());
                EXPECT_EQ(member(status(), "consecutive_fails"), 0);
            }
        }
        autocompile_shutdown();
    });
}

// Repeats one failing command four times without a success in between, so both the growing wait
// and the count of consecutive failures can be followed.
TEST(OverlayAutocompile, FailuresBackOffAndWarnOnceAtTheThird) {
    in_own_process([&] {
        autocompile_configure(child("import sys; print('broken'); sys.exit(3)").c_str(), nullptr);
        // The wait after each failure in milliseconds, doubling from one second: the first failure
        // gives 1000, the fourth 8000.
        const long waits[] = {1000, 2000, 4000, 8000};
        // Collects the output of all four runs, because a warning that must appear once can only
        // be counted over the whole series.
        std::string printed;
        for (int run = 0; run < 4; ++run) {
            testing::internal::CaptureStdout();
            ASSERT_EQ(autocompile_request(), 1) << run;
            ASSERT_TRUE(finish_run());
            printed += testing::internal::GetCapturedStdout();
            const std::string s = status();
            EXPECT_EQ(member(s, "last_exit"), 3);
            EXPECT_EQ(member(s, "consecutive_fails"), run + 1);
            // The status gives the time still left, which has already begun to run down. Up to a
            // second of delay is tolerated: after the third failure the value must lie above 3000
            // and at most at 4000.
            EXPECT_LE(member(s, "retry_ms"), waits[run]);
            EXPECT_GT(member(s, "retry_ms"), waits[run] - 1000);
            EXPECT_EQ(autocompile_request(), 0);
            // The last failure is not waited out, which saves about eight seconds.
            if (run < 3) std::this_thread::sleep_for(std::chrono::milliseconds(member(s, "retry_ms") + 20));
        }
        const std::string warning = "quillomar: WARNING: overlay autocompile has failed 3 consecutive runs (last exit 3).";
        // The first full warning must also be the last text with the shorter beginning. A second
        // warning with another number, say after the fourth run, would move the rfind position and
        // break the equality.
        EXPECT_EQ(printed.find(warning), printed.rfind("quillomar: WARNING: overlay autocompile has failed"));
        // Needed beside the equality above, which would also hold if both searches found nothing.
        EXPECT_NE(printed.find(warning), std::string::npos) << printed;
        EXPECT_NE(printed.find("  Last compiler output:\nbroken\n"), std::string::npos);
        // An ASSERT, since the next statement builds a string from the pointer and must not be
        // reached with null.
        ASSERT_NE(autocompile_degraded_reason(), nullptr);
        EXPECT_EQ(std::string(autocompile_degraded_reason()).rfind("overlay autocompile failed 3 consecutive runs", 0), 0u);
        autocompile_shutdown();
    });
}

// Checks the layout of the JSON first, while nothing is configured, and only then sets a command
// whose interpreter and recompiler are both missing.
TEST(OverlayAutocompile, StatusMembersInOrderAndAnInterpreterOffPath) {
    in_own_process([&] {
        std::string s = status();
        const char* order[] = {"degraded", "degraded_reason", "configured", "state", "runs", "fails", "rescans",
                               "last_exit", "consecutive_fails", "retry_ms", "shard_ok", "shard_fail", "shard_skipped",
                               "shard_fail_total", "shard_result_seen", "publish_ready", "publish_ready_highwater",
                               "publish_preparing", "publish_prepare_count", "publish_prepare_fail",
                               "publish_prepare_retry", "publish_prepare_giveup", "publish_prepare_total_us",
                               "publish_prepare_max_us", "publish_prepare_last_us", "output_tail"};
        // Builds one anchored expression from the list, so a missing, added or moved member fails
        // the match. A value is an integer or a string without quotes inside, which fits here
        // because degraded_reason is still free of quoted names; the comma is optional for the
        // sake of the last member.
        std::string pattern = "^\\{";
        for (const char* m : order) pattern += std::string("\"") + m + "\":(\"[^\"]*\"|-?\\d+),?";
        pattern += "\\}$";
        EXPECT_TRUE(std::regex_match(s, std::regex(pattern))) << s;
        EXPECT_NE(s.find("\"configured\":0,\"state\":\"idle\""), std::string::npos);
        // Never configured: poll and shutdown do nothing.
        autocompile_poll_main();
        autocompile_shutdown();
        EXPECT_EQ(autocompile_request(), 0);

        testing::internal::CaptureStdout();
        // The problems are reported by the configure call itself, before any run. The relative
        // recompiler path is resolved against the second argument, so rel/missing becomes
        // /tmp/rel/missing.
        autocompile_configure("no-such-interpreter-x9 \"a b\" --recompiler rel/missing", "/tmp");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("quillomar: overlay autocompile interpreter 'no-such-interpreter-x9' does not resolve on PATH"),
                  std::string::npos);
        EXPECT_NE(out.find("quillomar: WARNING: overlay autocompile --recompiler \"rel/missing\" does not exist "
                           "(resolved to \"/tmp/rel/missing\")."),
                  std::string::npos)
            << out;
        s = status();
        // The printed message puts the interpreter in single quotes, whereas the reason uses
        // double quotes, which must appear escaped in the JSON.
        EXPECT_NE(s.find("\"degraded\":1,\"degraded_reason\":\"overlay autocompile interpreter \\\"no-such-interpreter-x9"
                         "\\\" does not resolve on PATH;"),
                  std::string::npos)
            << s;
        EXPECT_EQ(autocompile_request(), 0);  // the program cannot start: counted as a failure
        // No poll is needed before this check: the failure is already counted when the request
        // returns.
        EXPECT_EQ(member(status(), "fails"), 1);
    });
}

// Splitting follows blanks and double quotes only; no shell is imitated, so a semicolon, a pipe
// and $HOME stay plain text.
TEST(OverlayAutocompile, SplittingAConfiguredCommand) {
    in_own_process([&] {
        // Repeated blanks give no empty word, but a pair of quotes does: a "" b has three words.
        // Quotes may enclose blanks, which is what lets the -c programs of the other tests arrive
        // as one argument, and an empty command gives no words at all.
        const std::pair<const char*, std::vector<std::string>> cases[] = {
            {"a b  c", {"a", "b", "c"}},
            {"\"/x y/py\" -3 \"--captures=a b\"", {"/x y/py", "-3", "--captures=a b"}},
            {"a \"\" b", {"a", "", "b"}},
            {"a;b|c $HOME", {"a;b|c", "$HOME"}},
            {"", {}},
        };
        for (const auto& [text, words] : cases) EXPECT_EQ(autocompile_split_command(text), words) << text;
    });
}

TEST(OverlayAutocompile, ARunOverTheTimeLimitIsEndedAndFails) {
    in_own_process([&] {
        // Lowers the limit to 300 ms before the run starts, so the test does not depend on the
        // normal limit.
        autocompile_set_run_limit_ms(300);
        autocompile_configure(child("import time; time.sleep(60)").c_str(), nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(autocompile_request(), 1);
        ASSERT_TRUE(finish_run());
        // The child would sleep for 60 s, so ending in under 30 s shows that it was stopped and
        // not waited for. The bound is far above 300 ms to leave room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
        EXPECT_EQ(member(status(), "fails"), 1);
    });
}

// --- Publication through the real compile child ----------------------------------

class CompileRoad : public OverlayCache {
protected:
    // The compiler is shut down and pending captures are waited for before the base fixture tears
    // down, so background work started by a test does not overlap with that step.
    void TearDown() override {
        autocompile_shutdown();
        overlay_capture_wait_pending();
        OverlayCache::TearDown();
    }
    std::string script() const { return ZENDREL_SOURCE_DIR "/tests/overlay/fake_toolchain.py"; }
};

// The child itself does everything right: it prints a valid result and exits with 0. The failure
// must therefore come from handling the published path.
TEST_F(CompileRoad, APublishedPathOutsideTheCacheIsRefused) {
    in_own_process([&] {
        init();
        // The process id keeps the name apart from that of another test process running at the
        // same time.
        const std::string outside = "/tmp/overlay_outside_" + std::to_string(getpid()) + ".so";
        autocompile_configure(child("print('PSX_SHARD_PUBLISHED " + outside +
                                    "'); print('PSX_SHARD_RESULT ok=1 failed=0 skipped=0')")
                                  .c_str(),
                              nullptr);
        ASSERT_EQ(autocompile_request(), 1);
        ASSERT_TRUE(finish_run());
        const std::string s = status();
        // One publication, tried again twice and then given up. That alone makes the run count as
        // failed although the child reported ok=1, and no module may be loaded.
        EXPECT_EQ(member(s, "publish_prepare_giveup"), 1) << s;
        EXPECT_EQ(member(s, "publish_prepare_retry"), 2);
        EXPECT_EQ(member(s, "fails"), 1);
        EXPECT_EQ(counters().loaded_modules, 0u);
    }, [this] { TearDown(); });
}

// Goes through the whole loop for each compiler: interpret the routine, write the captured
// evidence, compile it in a child, load the result, and run the same guest program again to
// compare.
TEST_F(CompileRoad, CapturedRoutineIsCompiledCommittedAndRunNatively) {
    in_own_process([&] {
        for (bool tcc : {false, true}) {
            SCOPED_TRACE(tcc ? "tcc" : "gcc");
            reset();
            const std::string store = root + "/overlay_captures.json";
            // The store path is set before capturing is switched on, so the evidence gathered by
            // the run below belongs to this store.
            ASSERT_EQ(overlay_capture_set_path(store.c_str()), 1);
            overlay_capture_set_enabled(1);
            init();
            // The interpreter runs the routine; the evidence is written to the store.
            run(GUEST_PROGRAM_OVERLAY_ROUTINE_CALLS_GUEST_EXE);
            // Keeps the 100 result words, at 0x801F0000 up to 0x801F018C, as the reference,
            // because the second run writes to the same addresses.
            std::vector<u32> interpreted;
            for (u32 i = 0; i < 100; ++i) interpreted.push_back(ram32(0x801F0000u + 4 * i));
            fntrace_restore_game_started(1);
            const u32 one = 1;
            overlay_capture_on_dma(0x100000u, 4, &one);  // a capture event marks the capture active
            // The evidence has to be in the store before the compile run is requested; a return
            // value of 0 would leave the child with nothing to work on.
            ASSERT_NE(overlay_capture_write_current("test", 0, g_psx_ram_size, 0), 0u);

            // The command below names neither the store nor the cache folder, so these paths have
            // to be set separately, and before the request.
            autocompile_set_cache_paths(root.c_str(), store.c_str());
            // Passed as a list of arguments, so paths with blanks need no quoting and are not
            // split.
            const std::vector<std::string> cmd = {kPython, script(), "--runtime-include", ZENDREL_SOURCE_DIR "/overlay/include",
                                                  "--compiler", tcc ? "tcc" : "gcc"};
            autocompile_configure_args(cmd, root.c_str());
            ASSERT_EQ(autocompile_request(), 1);
            ASSERT_TRUE(finish_run());
            const std::string s = status();
            ASSERT_EQ(member(s, "fails"), 0) << s;
            EXPECT_EQ(member(s, "publish_prepare_count"), 1);
            EXPECT_EQ(counters().loaded_modules, 1u) << overlay_loader_last_msg();

            // Later calls of the routine run natively with the same results.
            const u64 native_before = counters().native;
            reset();
            run(GUEST_PROGRAM_OVERLAY_ROUTINE_CALLS_GUEST_EXE);
            for (u32 i = 0; i < 100; ++i) EXPECT_EQ(ram32(0x801F0000u + 4 * i), interpreted[i]) << i;
            // All 100 calls must have gone to the compiled code. Equal results alone would not
            // show this, as the interpreter produces them too.
            EXPECT_EQ(counters().native - native_before, 100u);
            // Ends the work of this pass before the next one sets the store path and configures
            // the other compiler.
            autocompile_shutdown();
            overlay_capture_wait_pending();
        }
    }, [this] { TearDown(); });
}

// --- Start-up ---------------------------------------------------------------------

class Startup : public ::testing::Test {
protected:
    // Builds a fresh tree for each test, with the executable's folder three levels deep so that a
    // file two folders above it can be tested.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/overlay_startup_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base = tmpl;
        exe_dir = base + "/a/b/exe";
        project = base + "/project";
        mkdirs(exe_dir);
        mkdirs(project);
        // Variables set in the shell that starts the tests would override the inputs, so each test
        // begins without them.
        for (const char* v : {"PSX_OVERLAY_CAPTURES", "PSX_OVERLAY_CAPTURE_ROOT", "PSX_OVERLAY_AUTOCOMPILE_CMD",
                              "PSX_OVERLAY_AUTOCOMPILE_OFF", "PSX_OVERLAY_AUTOCOMPILE_CWD", "PSX_OVERLAY_BACKEND"})
            unsetenv(v);
    }
    void TearDown() override {
        autocompile_shutdown();
        overlay_capture_wait_pending();
        // The tree is removed last, when the compiler has been shut down and the captures have
        // been written.
        std::filesystem::remove_all(base);
    }
    // The start-up task reports its decisions on standard output, so the captured text is what the
    // tests examine.
    std::string run_task(const OverlayStartupInputs& in) {
        testing::internal::CaptureStdout();
        overlay_startup_task(in);
        return testing::internal::GetCapturedStdout();
    }
    // The common minimum; a test changes only the members it is about, such as the blocklist or
    // the preferred backend.
    OverlayStartupInputs inputs() const {
        OverlayStartupInputs in;
        in.exe_dir = exe_dir;
        in.project_root = project;
        in.game_id = "GAME01";
        in.codegen_hash = kHash;
        return in;
    }
    std::string base, exe_dir, project;
};

TEST_F(Startup, CaptureStoreLocation) {
    in_own_process([&] {
        struct Case {
            const char* name;
            const char* env_captures;
            const char* env_root;
            const char* file;  // relative to base
            const char* text;
            std::string expected;  // relative to base
        };
        // A relative path is taken from the folder of the file that names it, or from the project
        // folder if it comes from the environment. A capture root also gets the game id and the
        // file name: r in the exe_dir file becomes a/b/exe/r/GAME01/overlay_captures.json. With
        // either variable set in the environment, the files are left aside.
        const Case cases[] = {
            {"nothing anywhere", nullptr, nullptr, nullptr, nullptr, "a/b/exe/overlay_captures.json"},
            {"root .env relative", nullptr, nullptr, "project/.env", "PSX_OVERLAY_CAPTURES=captures/x.json\n",
             "project/captures/x.json"},
            {"quoted value with a blank", nullptr, nullptr, "project/.quillomar.env",
             "# c\n  PSX_OVERLAY_CAPTURES = 'c d/x.json'  \n", "project/c d/x.json"},
            {"exe_dir file", nullptr, nullptr, "a/b/exe/.env", "PSX_OVERLAY_CAPTURE_ROOT=\"r\"\n",
             "a/b/exe/r/GAME01/overlay_captures.json"},
            {"two folders above exe_dir is ignored", nullptr, nullptr, "a/.quillomar.env",
             "PSX_OVERLAY_CAPTURES=captures/x.json\n", "a/b/exe/overlay_captures.json"},
            {"environment root, no file read", nullptr, "ROOT", "project/.env", "PSX_OVERLAY_CAPTURES=captures/x.json\n",
             "project/ROOT/GAME01/overlay_captures.json"},
            {"environment store", "s/store.json", nullptr, nullptr, nullptr, "project/s/store.json"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The cases share one tree, so a file from the case before would decide this one.
            // Removing a file that is not there just fails without effect.
            for (const char* f : {"project/.env", "project/.quillomar.env", "a/b/exe/.env", "a/.quillomar.env"})
                unlink((base + "/" + f).c_str());
            if (c.file) write_text(base + "/" + c.file, c.text);
            if (c.env_captures) setenv("PSX_OVERLAY_CAPTURES", c.env_captures, 1);
            else unsetenv("PSX_OVERLAY_CAPTURES");
            if (c.env_root) setenv("PSX_OVERLAY_CAPTURE_ROOT", c.env_root, 1);
            else unsetenv("PSX_OVERLAY_CAPTURE_ROOT");
            testing::internal::CaptureStdout();
            const std::filesystem::path got = resolve_overlay_capture_path(exe_dir, project, "GAME01");
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(got, std::filesystem::path(base + "/" + c.expected).lexically_normal());
            // The resolver must have created the parent folder itself: project/captures, for
            // example, is not made by SetUp.
            EXPECT_TRUE(std::filesystem::is_directory(got.parent_path()));
        }
        // A game id that is not one plain path element keeps the store beside the executable.
        unsetenv("PSX_OVERLAY_CAPTURES");
        // The loop's last case left no environment file behind, so the capture root is the only
        // setting at work. Both ids would otherwise lead out of the root or into a nested folder.
        setenv("PSX_OVERLAY_CAPTURE_ROOT", "ROOT", 1);
        EXPECT_EQ(resolve_overlay_capture_path(exe_dir, project, "../up"),
                  std::filesystem::path(exe_dir + "/overlay_captures.json"));
        EXPECT_EQ(resolve_overlay_capture_path(exe_dir, project, "a/b"),
                  std::filesystem::path(exe_dir + "/overlay_captures.json"));
    }, [this] { TearDown(); });
}

TEST(OverlayEnvFile, LinesKeysAndQuotes) {
    // Quotes are removed only as a matching pair, so a single quote mark or a mixed pair stays in
    // the value. The key ends at the first equals sign, which makes r=s a value; a carriage return
    // before the line feed is dropped, and the later of two equal keys wins.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"PSX_OVERLAY_CAPTURES='a b'", "a b", ""},
        {"PSX_OVERLAY_CAPTURES=\"", "\"", ""},
        {"PSX_OVERLAY_CAPTURES='x\"", "'x\"", ""},
        {"#PSX_OVERLAY_CAPTURES=a", "", ""},
        {"PSX_OVERLAY_CAPTURES", "", ""},
        {"OTHER=1\nPSX_OVERLAY_CAPTURE_ROOT=r=s", "", "r=s"},
        {"PSX_OVERLAY_CAPTURES=a\r\nPSX_OVERLAY_CAPTURES=b\r\n", "b", ""},
    };
    for (const auto& [text, captures, root] : cases) {
        // A new object for each case, so a key that is not found shows as an empty string and not
        // as the value of the case before.
        OverlayEnvValues v;
        overlay_env_parse(text, std::strlen(text), &v);
        EXPECT_EQ(v.captures, captures) << text;
        EXPECT_EQ(v.capture_root, root) << text;
    }
}

TEST_F(Startup, BlocklistMessagesAndTheAutocompileSwitch) {
    in_own_process([&] {
        struct Case {
            std::vector<uint32_t> block;
            const char* expected;  // null: no blocklist line
        };
        const Case cases[] = {{{}, nullptr},
                              {{0x800A0000u}, "seeded with 1 entry\n"},
                              {{1, 2, 3}, "seeded with 3 entries\n"}};
        for (const Case& c : cases) {
            OverlayStartupInputs in = inputs();
            in.native_block = c.block;
            const std::string out = run_task(in);
            if (c.expected)
                EXPECT_NE(out.find(std::string("quillomar: overlay native blocklist ") + c.expected), std::string::npos)
                    << out;
            else
                EXPECT_EQ(out.find("blocklist"), std::string::npos) << out;
            // With no buffer the call just returns the number of entries, which must equal the
            // number given.
            EXPECT_EQ(overlay_loader_native_block_list(nullptr, 0), (int)c.block.size());
            // Emptied so that the next case counts its own entries only.
            overlay_loader_native_block_clear();
        }
        // Both "0" and an empty value leave autocompiling on; "1" and "yes" switch it off.
        const std::pair<const char*, bool> offs[] = {{"0", true}, {"1", false}, {"yes", false}, {"", true}};
        for (const auto& [off, configured] : offs) {
            setenv("PSX_OVERLAY_AUTOCOMPILE_CMD", "/bin/true --x", 1);
            setenv("PSX_OVERLAY_AUTOCOMPILE_OFF", off, 1);
            // Drops the command left by the previous pass, so autocompile_configured reflects this
            // start-up alone.
            autocompile_configure("", nullptr);
            const std::string out = run_task(inputs());
            EXPECT_EQ(autocompile_configured(), configured) << off;
            EXPECT_NE(out.find("overlay autocompile command overridden by environment"), std::string::npos);
            // The message about the switch must appear exactly when it is in force, while the
            // override message is expected in either case.
            EXPECT_EQ(out.find("overlay autocompile disabled by environment") != std::string::npos, !configured) << off;
            int enabled = -1;
            overlay_autocapture_get_status(&enabled, nullptr, nullptr);
            // Automatic capturing follows the same switch, so the two are on or off together.
            EXPECT_EQ(enabled, configured ? 1 : 0);
        }
        // An empty command in the environment is ignored.
        setenv("PSX_OVERLAY_AUTOCOMPILE_CMD", "", 1);
        unsetenv("PSX_OVERLAY_AUTOCOMPILE_OFF");
        EXPECT_EQ(run_task(inputs()).find("overridden"), std::string::npos);
    }, [this] { TearDown(); });
}

TEST_F(Startup, TheBuiltCommandLineAndTheChildEnvironment) {
    in_own_process([&] {
        // A toolchain beside the executable whose compile script prints what it got.
        const std::string tc = exe_dir + "/overlay_toolchain";
        mkdirs(tc + "/python");
        ASSERT_EQ(symlink(kPython, (tc + "/python/python").c_str()), 0);
        // The script echoes its arguments, environment, working folder and standard input, then
        // prints a valid result line so that the run counts as a success.
        write_text(tc + "/compile_overlays.py",
                   "import os, sys\n"
                   "for a in sys.argv[1:]: print('ARG ' + a)\n"
                   "for k in ('PSX_OVERLAY_CACHE_DIR', 'PSX_OVERLAY_CAPTURES', 'PSX_OVERLAY_LIVE_AUTOCOMPILE',\n"
                   "          'PSX_OVERLAY_FLAVOR', 'PSX_OVERLAY_ARCH_ABI'): print('ENV %s=%s' % (k, os.environ.get(k)))\n"
                   "print('CWD ' + os.getcwd())\n"
                   "print('STDIN %r' % sys.stdin.read())\n"
                   "print('PSX_SHARD_RESULT ok=0 failed=0 skipped=0')\n");
        mkdirs(tc + "/include");
        // An empty file is enough, because the script only prints the recompiler's path and never
        // starts it.
        write_text(tc + "/quillomar-game", "");
        OverlayStartupInputs in = inputs();
        in.backend_preference = "tcc";
        in.game_toml_path = "/games/x/game.toml";
        const std::string out = run_task(in);
        EXPECT_NE(out.find("quillomar: tcc tier using bundled toolchain (" + tc + ")"), std::string::npos) << out;
        EXPECT_NE(out.find("quillomar: overlay autocompile enabled (tcc); cache=" + exe_dir + "/cache; captures=" +
                           exe_dir + "/overlay_captures.json"),
                  std::string::npos)
            << out;
        // A null reason means that the start-up found no problem with the interpreter or the
        // recompiler.
        EXPECT_EQ(autocompile_degraded_reason(), nullptr) << autocompile_degraded_reason();
        ASSERT_EQ(autocompile_request(), 1);
        ASSERT_TRUE(finish_run());
        std::string tail;
        {
            char b[8192];
            autocompile_status_json(b, sizeof b);
            std::smatch m;
            const std::string s = b;
            // output_tail is the last member, so the greedy match can run to the closing quote and
            // brace at the very end, even across escaped quotes.
            ASSERT_TRUE(std::regex_search(s, m, std::regex("\"output_tail\":\"(.*)\"\\}$"))) << s;
            // Turns the JSON escape, a backslash followed by n, back into real line feeds so the
            // output can be split into lines.
            tail = std::regex_replace(std::string(m[1]), std::regex("\\\\n"), "\n");
        }
        const std::string store = exe_dir + "/overlay_captures.json";
        // The order matters: twelve ARG lines stand before "ARG --compiler", and the optional
        // --cps is inserted by that index, so adding an argument above means adjusting it. STDIN
        // '' shows that the child reads end of file at once and does not wait for input.
        std::vector<std::string> want = {
            "ARG --captures", "ARG " + store, "ARG --game-toml", "ARG /games/x/game.toml", "ARG --recompiler",
            "ARG " + tc + "/quillomar-game", "ARG --runtime-include", "ARG " + tc + "/include", "ARG --project-root",
            "ARG " + tc, "ARG --out-dir", "ARG " + exe_dir + "/cache", "ARG --compiler", "ARG tcc", "ARG --tcc",
            "ARG " + tc + "/tcc/tcc", "ENV PSX_OVERLAY_CACHE_DIR=" + exe_dir + "/cache",
            "ENV PSX_OVERLAY_CAPTURES=" + store, "ENV PSX_OVERLAY_LIVE_AUTOCOMPILE=1", "ENV PSX_OVERLAY_FLAVOR=2",
            "ENV PSX_OVERLAY_ARCH_ABI=linux-x64", "CWD " + project, "STDIN ''",
            "PSX_SHARD_RESULT ok=0 failed=0 skipped=0"};
        // Linked code that uses the resume-switch scheme adds --cps before --compiler.
        if (g_psx_cps_mode) want.insert(want.begin() + 12, "ARG --cps");
        std::vector<std::string> lines;
        std::stringstream ss(tail);
        for (std::string l; std::getline(ss, l);) lines.push_back(l);
        // Compares the whole list, so an extra, missing or moved line in the child's output fails
        // as well.
        EXPECT_EQ(lines, want) << tail;
        EXPECT_EQ(member(status(), "fails"), 0);
        // The runtime's own environment is left alone.
        EXPECT_EQ(std::getenv("PSX_OVERLAY_LIVE_AUTOCOMPILE"), nullptr);
    }, [this] { TearDown(); });
}

}  // namespace
}  // namespace overlay_test
