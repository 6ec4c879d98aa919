// The mod runtime: start-up, commit, installation, derived discs, guest
// writes at the executable entry and after savestate loads, and the committed
// disc sector patches.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "trace/mods_host_view.h"
#include "mod_test_util.h"
#include "mods/psx_mod.h"
#include "mods/runtime/runtime_state.h"
#include "platform/checksum.h"
#include "platform/environment.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/memory/memory.h"
#include "tests/common/bytes_read.h"

using namespace QuillomarV4;
using namespace mod_test;

// The value of the plug-in counter "startup.disc_hash" (0 before its first use).
static int disc_hash_count() {
    // The snapshot fills at most the 128 slots given here, and the loop stops at the smaller of
    // the returned count and 128, so a larger count cannot run past the arrays. The counter keeps
    // its value from one test to the next in the same process, so callers compare two readings
    // instead of expecting an absolute number.
    const char* names[128];
    uint64_t values[128];
    const int n = psx_mod_counters_snapshot(names, values, nullptr, 128, nullptr);
    for (int i = 0; i < n && i < 128; ++i)
        if (std::string(names[i]) == "startup.disc_hash") return (int)values[i];
    return 0;
}

namespace {

// The patch address 0x80010000 is also the entry point that most tests pass to
// mod_runtime_initialize, so dispatching that address is what applies the patch. The feature is on
// by default, so a folder holding just this manifest resolves to one package with one four-byte
// write and needs no state.toml.
const char* kManifest = R"(format_version = 9
id = "demo"
version = "1.0.0"
name = "Demo"

[[target]]
game_id = "GAME"

[[feature]]
id = "fix"
name = "Fix"
default_enabled = true

[[option]]
feature = "fix"
id = "level"
label = "Level"
type = "integer"
min = 0
max = 9
default = 1

[[patch]]
feature = "fix"
target = "main_exe"
address = 0x80010000
expected = "11 22 33 44"
replace = "AA BB CC DD"
)";

// Returns the SHA-256 of the bytes as 64 lowercase hex digits, not the bytes themselves in hex.
// Each digest byte gives its high half first, so 0xAF becomes "af"; the tests compare this text
// directly with the runtime's digests.
std::string hex(const std::vector<uint8_t>& bytes) {
    uint8_t d[32];
    psx_sha256_compute(bytes.data(), bytes.size(), d);
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the file
// is complete on disk when the function returns. The runtime can open it straight away.
void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

[[maybe_unused]] std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Lays the package out as installed/id/version/manifest.toml and returns the folder above
// "installed", which is the root the runtime and ModPackageManager expect. No state.toml is
// written, so the manifest's defaults decide what is selected.
fs::path demo_root(const fs::path& dir) {
    const fs::path root = dir / "mods";
    write_text(root / "installed" / "demo" / "1.0.0" / "manifest.toml", kManifest);
    return root;
}

void put_ram(uint32_t address, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) psx_write_byte(address + (uint32_t)i, bytes[i]);
}

std::vector<uint8_t> get_ram(uint32_t address, size_t n) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) out.push_back((uint8_t)psx_read_byte(address + (uint32_t)i));
    return out;
}

// Reports the start of a guest function at pc, which is the event the runtime watches to notice
// that the executable's entry point has been reached. Nothing is executed: the CPU state is a
// zeroed object that all calls share.
void dispatch(uint32_t pc) {
    static CPUState cpu{};
    fntrace_record(&cpu, pc);
}

// A raw Mode 2 sector: sync, header, subheader (Form 1 or Form 2) and a
// recognisable body.
std::vector<uint8_t> mode2_sector(uint32_t lba, bool form2) {
    std::vector<uint8_t> s(2352);
    // The pattern depends on both the offset and the sector number, so data taken from the wrong
    // sector or shifted by some bytes does not compare equal. Byte 2100 of sector 0, for example,
    // is 6300 mod 256 = 0x9C, and in sector 1 it is 0x9D.
    for (size_t i = 0; i < s.size(); ++i) s[i] = (uint8_t)(i * 3 + lba);
    // Byte 15 is the mode in the sector header. Bytes 18 and 22 are the two copies of the submode
    // in the subheader, where bit 0x20 marks Form 2 and 0x08 marks data. User data starts at byte
    // 24, after 12 bytes of sync, 4 of header and 8 of subheader.
    s[15] = 2;
    s[18] = s[22] = form2 ? 0x20 : 0x08;
    return s;
}

}  // namespace

TEST(ModRuntimeStartup, FeaturesCsv) {
    // The table pins the matching rules: the text before '=' is the name, an empty list wants a
    // key it never mentions, and a list that names other features does not want "c". The last two
    // rows fix the edge case of an empty key, which matches in "," but not after the trailing
    // comma of "a,".
    struct Case {
        const char* csv;
        const char* key;
        bool wants;
    } cases[] = {{"a=x~1,fix", "fix", true}, {"", "anything", true},     {"fix=", "fix", true},
                 {"a,b", "c", false},        {",", "", true},             {"a,", "", false}};
    for (const Case& c : cases) EXPECT_EQ(feat_csv_wants(c.csv, c.key), c.wants) << c.csv << " / " << c.key;

    const fs::path dir = work_folder();
    ModPackageManager manager(demo_root(dir));
    std::string error;
    ASSERT_TRUE(manager.scan(&error)) << error;
    ASSERT_TRUE(manager.ignored_manifests.empty()) << manager.ignored_manifests[0];
    // Within one entry '~' separates an option from its value and '+' separates options. A single
    // trailing '+' is accepted, but an empty item between two of them, an empty option id or a
    // missing '~' is malformed. A null or empty list leaves the manifest's default of 1. Entries
    // for other features are skipped, and the first entry for "fix" wins, hence 6 and not 8.
    struct Apply {
        const char* csv;
        bool ok;
        const char* error;
        const char* level;
    } applies[] = {
        {nullptr, true, "", "1"},
        {"", true, "", "1"},
        {"fix=level~4", true, "", "4"},
        {"fix=level~5+", true, "", "5"},
        {"fix=~3", false, "demo/fix: malformed option in netplay mod plan", ""},
        {"fix=level3", false, "demo/fix: malformed option in netplay mod plan", ""},
        {"fix=level~2++level~3", false, "demo/fix: malformed option in netplay mod plan", ""},
        {"other=level~7,fix=level~6,fix=level~8", true, "", "6"},
        {"fix=speed~1", false, "unknown feature option", ""},
    };
    for (const Apply& a : applies) {
        // Each row works on its own copy of the scanned manager, so an option value set by one row
        // cannot be read back as the result of the next.
        ModPackageManager m = manager;
        error.clear();
        EXPECT_EQ(feat_csv_apply_options(m, "demo", "fix", a.csv, &error), a.ok) << (a.csv ? a.csv : "null");
        if (!a.ok) {
            expect_result(error, a.error[0] == '~' ? a.error : std::string("=") + a.error, a.csv);
        } else {
            EXPECT_EQ(m.feature_option_value("demo", "fix", "level"), a.level) << (a.csv ? a.csv : "null");
        }
    }
}

TEST(ModRuntimeStartup, SessionPlanBeforeInitialisationAndCommitWithoutMods) {
    const fs::path dir = work_folder();
    write_text(dir / "mods" / "state.toml", "[[[ not toml");
    std::string error;
    // The unparsable state.toml makes initialisation fail and leaves the runtime uninitialised.
    // The commit that follows must still succeed, because a runtime with nothing set up has
    // nothing to refuse.
    EXPECT_FALSE(mod_runtime_initialize(dir / "mods", "", 0, "", &error));
    EXPECT_FALSE(state().initialized);
    EXPECT_TRUE(mod_runtime_commit(dir / "any.bin", &error, true));
    // An empty session fingerprint means that no host plan is expected, so verification passes.
    // Any other value has to equal what this machine resolved, and 64 letters 'a' do not.
    mod_runtime_set_session_plan_fp("");
    EXPECT_TRUE(mod_runtime_verify_session_plan_fp(&error));
    mod_runtime_set_session_plan_fp(std::string(64, 'a'));
    EXPECT_FALSE(mod_runtime_verify_session_plan_fp(&error));
    EXPECT_EQ(error, "this machine resolves the session's mods differently from the host");
    // The expected fingerprint is process-wide and would otherwise stay set for the tests that run
    // after this one.
    mod_runtime_set_session_plan_fp("");
}

// The demo package with a second target bound to one disc's digest: it
// applies to any disc of the game, and the resolution needs the disc's digest
// to tell the targets apart.
fs::path disc_bound_root(const fs::path& dir, const std::string& disc_sha256) {
    const fs::path root = dir / "mods";
    std::string manifest = kManifest;
    // The text goes in front of the first [[feature]] table, so the package ends up with two
    // targets for GAME: one for any disc and one for a single digest. The runtime cannot choose
    // between them without hashing the disc, which is what makes a commit read the image.
    manifest.insert(manifest.find("[[feature]]"),
                    "[[target]]\ngame_id = \"GAME\"\ndisc_sha256 = \"" + disc_sha256 + "\"\n\n");
    write_text(root / "installed" / "demo" / "1.0.0" / "manifest.toml", manifest);
    return root;
}

TEST(ModRuntimeCommit, DiscHashedOnceAndUnopenableDiscCommits) {
    const fs::path dir = work_folder();
    const fs::path exe = dir / "GAME.EXE";
    write_text(exe, "exe");
    std::string error;
    // The digest written into the manifest is that of the same 4096 bytes of value 7 that the disc
    // file gets below, so the disc-bound target matches the committed disc.
    ASSERT_TRUE(mod_runtime_initialize(disc_bound_root(dir, hex(std::vector<uint8_t>(4096, 7))), "GAME", 0x80010000,
                                       exe, &error))
        << error;
    EXPECT_TRUE(state().initialized);
    EXPECT_EQ(state().exe_sha256.size(), 64u);
    const fs::path disc = dir / "disc.iso";
    write_bytes(disc, std::vector<uint8_t>(4096, 7));
    const int hashed_before = disc_hash_count();
    ASSERT_TRUE(mod_runtime_commit(disc, &error, true)) << error;
    // Committing the same disc again reuses the stored digest, so the counter has moved by one and
    // not by two after both commits.
    ASSERT_TRUE(mod_runtime_commit(disc, &error, true)) << error;
    EXPECT_EQ(disc_hash_count() - hashed_before, 1);
    EXPECT_EQ(state().disc_sha256, hex(std::vector<uint8_t>(4096, 7)));
    EXPECT_TRUE(state().committed_plan.ok);
    // A disc that cannot be opened does not fail the commit. The digest of the earlier disc must
    // not survive it, so it becomes empty, and the attempt itself is still counted, which brings
    // the difference to 2.
    ASSERT_TRUE(mod_runtime_commit(dir / "missing.bin", &error, true)) << error;
    EXPECT_EQ(state().disc_sha256, "");
    EXPECT_EQ(disc_hash_count() - hashed_before, 2);
}

// The stock image is read whole (hashed) only when a package the selections
// switch on needs the disc's digest: a start with no mods, or with mods that
// bind no disc, reads none of it (a 700 MB image cost 3.4 s at every start).
TEST(ModRuntimeCommit, TheImageIsHashedOnlyWhenASelectedPackageNeedsTheDiscDigest) {
    const fs::path dir = work_folder();
    const fs::path disc = dir / "disc.iso";
    // The size separates the two outcomes clearly: a hashed image means at least 8 MiB read, and
    // an unhashed one must stay below an eighth of that, 1 MiB, which leaves room for manifests
    // and state files.
    const std::vector<uint8_t> bytes(8u << 20, 5);  // 8 MiB: a whole read shows
    write_bytes(disc, bytes);
    const std::string digest = hex(bytes);
    struct Case {
        const char* name;
        const char* packages;  // none, "any disc", "disc-bound", "disc-bound, switched off"
        bool hashed;
    };
    const Case cases[] = {
        {"no mods", "none", false},
        {"a mod for any disc of the game", "any disc", false},
        {"a mod bound to the disc's digest", "disc-bound", true},
        {"a disc-bound mod switched off", "disc-bound, switched off", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case, found by pointer difference, names its folder, so packages and
        // state.toml of one case are never seen by another. This works because the loop variable
        // is a reference into the array and not a copy.
        const fs::path here = dir / std::to_string(&c - cases);
        const std::string kind = c.packages;
        fs::path root = here / "mods";
        if (kind == "any disc") root = demo_root(here);
        // Searching backwards from position 0 makes this a prefix test, so it covers both the
        // plain disc-bound kind and the switched-off one. The latter then also gets a state.toml
        // that turns the feature off.
        if (kind.rfind("disc-bound", 0) == 0) root = disc_bound_root(here, digest);
        if (kind == "disc-bound, switched off")
            write_text(root / "state.toml",
                       "format_version = 2\n\n[[feature]]\npackage_id = \"demo\"\nid = \"fix\"\nenabled = false\n");
        std::string error;
        ASSERT_TRUE(mod_runtime_initialize(root, "GAME", 0x80010000, "", &error)) << error;
        const int hashed_before = disc_hash_count();
        const uint64_t read_before = test_io::bytes_read_so_far();
        ASSERT_TRUE(mod_runtime_commit(disc, &error, true)) << error;
        const uint64_t read = test_io::bytes_read_so_far() - read_before;
        EXPECT_TRUE(state().committed_plan.ok);
        EXPECT_EQ(state().committed_plan.packages.size(), kind == "any disc" || kind == "disc-bound" ? 1u : 0u);
        EXPECT_EQ(disc_hash_count() - hashed_before, c.hashed ? 1 : 0);
        // The switched-off case runs after one that stored a digest, so the empty value expected
        // here also shows that a new initialisation does not carry the old digest over.
        EXPECT_EQ(state().disc_sha256, c.hashed ? digest : "");
        if (c.hashed) {
            EXPECT_GE(read, bytes.size());
        } else {
            EXPECT_LT(read, bytes.size() / 8) << "the image was not read";
        }
    }
}

// A data file larger than a CD can hold (99 minutes of 2,352-byte sectors)
// is refused with the reason before anything reads it; a file of exactly that
// size is a disc.
TEST(ModRuntimeCommit, ADataFileLargerThanACdIsRefusedUnread) {
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(demo_root(dir), "GAME", 0x80010000, "", &error)) << error;
    // 99 minutes × 60 seconds × 75 sectors × 2352 bytes is 1,047,816,000, the figure quoted in the
    // refusal. The limit is inclusive: that size commits and one byte more is refused.
    const uint64_t cd = 99ull * 60 * 75 * 2352;
    struct Case {
        const char* name;
        const char* file;
        const char* cue;  // a sheet naming the file, or null for the file itself
        uint64_t size;
        const char* refusal;  // "" when committed
    };
    const Case cases[] = {
        {"2 GiB image", "big.iso", nullptr, 2ull << 30,
         "The disc image is larger than a CD can hold: 2147483648 bytes"},
        {"a sheet's 2 GiB track", "track.bin", "track.cue", 2ull << 30,
         "The disc image's data file \"track.bin\" is larger than a CD can hold: 2147483648 bytes"},
        {"a CD's bytes and one more", "over.bin", nullptr, cd + 1, "is larger than a CD can hold: 1047816001 bytes"},
        {"exactly a CD", "full.bin", nullptr, cd, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(dir / c.file, std::ios::binary) << "x"; }
        fs::resize_file(dir / c.file, c.size);  // sparse: no disc space taken
        fs::path disc = dir / c.file;
        if (c.cue) {
            disc = dir / c.cue;
            // With a sheet the limit applies to the data file it names, not to the small sheet,
            // and the message then quotes that file's name.
            write_text(disc,
                       std::string("FILE \"") + c.file + "\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
        }
        const int hashed_before = disc_hash_count();
        const uint64_t read_before = test_io::bytes_read_so_far();
        error.clear();
        const bool ok = mod_runtime_commit(disc, &error, true);
        const uint64_t read = test_io::bytes_read_so_far() - read_before;
        // Removed before anything is checked, so the huge file is gone whatever the outcome, and
        // the next case starts without it.
        fs::remove(dir / c.file);
        // This holds for the accepted CD-sized file too: the demo package binds no digest, so
        // committing it never needs the hash. The 1 MiB allowance below covers small reads such as
        // the sheet.
        EXPECT_EQ(disc_hash_count() - hashed_before, 0);
        EXPECT_LT(read, 1u << 20) << "nothing of the image is read";
        if (!c.refusal[0]) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_NE(error.find("where 99 minutes of 2,352-byte sectors are 1047816000 bytes."), std::string::npos)
            << error;
    }
}

TEST(ModRuntimeCommit, MissingModsFolderStillCommits) {
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
    EXPECT_TRUE(mod_runtime_commit("", &error, true)) << error;
    // Persistence is requested, yet with no mods folder nothing is saved: a commit must not create
    // the folder or a state.toml in it. The empty disc path is accepted as well.
    EXPECT_FALSE(fs::exists(dir / "mods" / "state.toml"));
}

// Two launches committing with persistence at the same moment: each stages
// state.toml under a name of its own, so neither loses its publication.
TEST(ModRuntimeCommit, ParallelLaunchesSaveStateWithoutCollision) {
    const fs::path dir = work_folder();
    const fs::path root = demo_root(dir);
    const fs::path disc = dir / "disc.iso";
    write_bytes(disc, std::vector<uint8_t>(4096, 3));
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        // The runtime's state is one object per process, so two launches need two processes. The
        // children share nothing but the mods folder and the disc file.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            std::string error;
            // The exit status carries the result to the parent: 100 means that initialisation
            // failed, and 0 to 99 is the number of failed commits. The count is capped at 99 below
            // so that it cannot be mistaken for 100. _exit ends the child without running the
            // remaining tests or flushing output buffers inherited from the parent.
            if (!mod_runtime_initialize(root, "GAME", 0x80010000, "", &error)) _exit(100);
            // Many rounds in both children make their saves overlap; a single commit each could
            // easily pass without ever meeting.
            for (int i = 0; i < 150; ++i)
                if (!mod_runtime_commit(disc, &error, true)) ++failures;
            _exit(failures > 99 ? 99 : failures);
        }
        children.push_back(pid);
    }
    // Both children must have ended before the folder is examined, since a running one could
    // legitimately still have a staging file there.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed commits in one launch";
    }
    for (const auto& e : fs::directory_iterator(root))
        EXPECT_NE(e.path().extension(), ".tmp") << "left behind: " << e.path();
    // A fresh manager reads the folder as the next launch would, so a state.toml left half-written
    // or mixed from two writers would fail to load here.
    ModPackageManager m(root);
    std::string error;
    ASSERT_TRUE(m.scan(&error)) << error;
    EXPECT_TRUE(m.load_state(&error)) << error;
}

TEST(ModRuntimeCommit, CueHashedThroughItsDataFile) {
    const fs::path dir = work_folder();
    const std::vector<uint8_t> data(2352 * 2, 9);
    write_bytes(dir / "game.bin", data);
    write_text(dir / "game.cue", "FILE \"game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    std::string hash, error;
    ASSERT_TRUE(sha256_file(dir / "game.cue", hash, &error)) << error;
    // The digest is that of the track's bytes and not of the sheet's text, so rewording a sheet
    // does not change a disc's identity.
    EXPECT_EQ(hash, hex(data));
    EXPECT_FALSE(sha256_file(dir / "none.bin", hash, &error));
    EXPECT_EQ(error, "cannot fingerprint image: " + (dir / "none.bin").string());
}

TEST(ModRuntimeGuestWrites, EntryPointApplicationRejectionAndSavestates) {
    // The rejection's box goes to this recorder, not to the screen.
    static std::string boxes;
    boxes.clear();
    // The host view is shared by the whole process, so the original callback is kept and put back
    // once the rejection has been seen. The recorder string is static because the callback is a
    // plain function pointer, and a lambda that converts to one cannot capture locals.
    const auto saved_box = g_mods_host_view.outcome_box;
    g_mods_host_view.outcome_box = [](const char* title, const char*) { boxes += std::string(title) + "\n"; };
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(demo_root(dir), "GAME", 0x80010000, "", &error)) << error;
    const fs::path disc = dir / "disc.iso";
    write_bytes(disc, std::vector<uint8_t>(4096, 1));
    ASSERT_TRUE(mod_runtime_commit(disc, &error, true)) << error;

    // Rejected: byte 2 differs; nothing written, not retried, and a later
    // savestate restore keeps it unwritten.
    put_ram(0x80010000, {0x11, 0x22, 0x00, 0x44});
    testing::internal::CaptureStderr();
    dispatch(0x80010000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, "Mods Not Applied\n") << "the rejection is told in one box";
    g_mods_host_view.outcome_box = saved_box;
    EXPECT_NE(err.find("rejected at 0x80010002 (expected-byte guard failed; booting unmodified)"), std::string::npos)
        << err;
    // Memory now satisfies the guard, so only the remembered rejection can keep the patch out. The
    // dispatch uses 0x00010000, the same physical address as the entry point through another
    // segment, and the restore is the second path that could have written.
    put_ram(0x80010000, {0x11, 0x22, 0x33, 0x44});
    dispatch(0x00010000);
    mod_runtime_on_savestate_loaded();
    EXPECT_EQ(get_ram(0x80010000, 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));

    // A new commit: other targets leave it pending; applied at the entry
    // (through a mirror address).
    ASSERT_TRUE(mod_runtime_commit(disc, &error, true)) << error;
    // The previous commit cleared the rejection and made the writes pending again. An address four
    // bytes past the entry and an unrelated one must not trigger them; 0xA0010000 does, because
    // without its segment bits it is the same physical address, 0x00010000, as 0x80010000.
    dispatch(0x80010004u);
    dispatch(0x80020000u);
    EXPECT_EQ(get_ram(0x80010000, 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_FALSE(state().main_writes_done);
    dispatch(0xA0010000u);
    EXPECT_EQ(get_ram(0x80010000, 4), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));

    // A state saved after application, restored before the entry is reached
    // under a fresh commit, passes the guards on the plan's own bytes.
    ASSERT_TRUE(mod_runtime_commit(disc, &error, true)) << error;
    testing::internal::CaptureStdout();
    // Memory still holds AA BB CC DD from the application above, not the expected 11 22 33 44. The
    // restore must accept the replacement bytes as already patched instead of rejecting them, and
    // must mark the writes as done.
    mod_runtime_on_savestate_loaded();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("reapplied mod plan"), std::string::npos);
    EXPECT_TRUE(state().main_writes_done);
}

// Restores that refuse the plan (the restored program holds neither the
// guarded bytes nor the plan's) are each a stderr line, and are told in one
// box per start: a new start tells again.
TEST(ModRuntimeGuestWrites, RestoreRefusalsAreBoxedOncePerStart) {
    static std::string boxes;
    boxes.clear();
    const auto saved_box = g_mods_host_view.outcome_box;
    g_mods_host_view.outcome_box = [](const char* title, const char* text) {
        boxes += std::string(title) + ": " + text + "\n";
    };
    const std::string line = "rejected after savestate restore at 0x80010000 (expected-byte guard failed; the "
                             "restored game runs unmodified until its program is loaded again)";
    // Each pass is a complete start with its own initialisation, which allows the box to be shown
    // again. Two refused restores per pass give two stderr lines but one box, so two passes leave
    // exactly two boxes.
    for (int start = 0; start < 2; ++start) {
        const fs::path dir = work_folder();
        std::string error;
        ASSERT_TRUE(mod_runtime_initialize(demo_root(dir), "GAME", 0x80010000, "", &error)) << error;
        write_bytes(dir / "disc.iso", std::vector<uint8_t>(4096, 1));
        ASSERT_TRUE(mod_runtime_commit(dir / "disc.iso", &error, true)) << error;
        // The plan has to be applied successfully first, so that what follows is a refusal on
        // restore and not a rejection at the entry point.
        put_ram(0x80010000, {0x11, 0x22, 0x33, 0x44});
        dispatch(0x80010000);
        ASSERT_EQ(get_ram(0x80010000, 4), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));
        put_ram(0x80010000, {0x01, 0x02, 0x03, 0x04});  // what the restored state holds
        testing::internal::CaptureStderr();
        mod_runtime_on_savestate_loaded();
        mod_runtime_on_savestate_loaded();
        const std::string err = testing::internal::GetCapturedStderr();
        size_t lines = 0;
        // The search resumes one character after each hit, so both lines are counted even though
        // their text is identical.
        for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++lines;
        EXPECT_EQ(lines, 2u) << err;
        EXPECT_EQ(get_ram(0x80010000, 4), (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04})) << "nothing written";
    }
    g_mods_host_view.outcome_box = saved_box;
    const std::string box = "Mods Not Applied: The selected mods were not applied to the restored savestate: the "
                            "game's program in it differs from the one they were made for (at 0x80010000). The game "
                            "runs unmodified until its program is loaded again.\n";
    EXPECT_EQ(boxes, box + box);
}

TEST(ModRuntimeGuestWrites, SparseWriteKeepsBytesBetweenFields) {
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0x80020000, "", &error)) << error;
    // The plan is built by hand and given to install_plan directly, which reaches write shapes
    // that the demo manifest does not produce.
    ModResolution plan;
    plan.ok = true;
    plan.fingerprint = "fp";
    ModResolution::Write w;
    w.address = 0x80020000;
    w.expected = {1, 2, 3, 4};
    w.replace = {9, 9, 9, 9};
    // Field offsets count from the write's address: 0xA0 goes to 0x80020000 and 0xA3 to
    // 0x80020003. When fields are present only they are written, so the 9s in replace never reach
    // memory and bytes 2 and 3 keep their values. The guard still covers all four expected bytes.
    w.fields = {{0, {0xA0}}, {3, {0xA3}}};
    plan.writes.push_back(w);
    ASSERT_TRUE(install_plan(std::move(plan), false, false, &error)) << error;
    // Memory is filled after the installation, which works because RAM guards are checked when the
    // entry point is reached and not when the plan is installed.
    put_ram(0x80020000, {1, 2, 3, 4});
    dispatch(0x80020000);
    EXPECT_EQ(get_ram(0x80020000, 4), (std::vector<uint8_t>{0xA0, 2, 3, 0xA3}));
}

TEST(ModRuntimeInstall, FailedPlanOverlayRangesAndIndex) {
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
    ModResolution failed;
    failed.errors = {"one", "two"};
    // The order is the activated package and feature, then the package and feature that required
    // them. The notice is printed even though the plan is refused, and the plan's errors come back
    // joined by newlines.
    failed.implicit_features.push_back({"p", "f", "q", "g"});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(install_plan(failed, false, false, &error));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("mod feature p/f activated implicitly (required by q/g)"),
              std::string::npos);
    EXPECT_EQ(error, "one\ntwo");

    // A BIN/CUE image of three raw sectors and an ISO of three 2048-byte ones.
    std::vector<uint8_t> bin;
    for (uint32_t l = 0; l < 3; ++l) {
        auto s = mode2_sector(l, false);
        bin.insert(bin.end(), s.begin(), s.end());
    }
    write_bytes(dir / "g.bin", bin);
    // The lower-case keyword and the file name without quotes are deliberate variations on the
    // other sheets here: both forms have to be read.
    write_text(dir / "g.cue", "file g.bin BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    std::vector<uint8_t> iso(3 * 2048);
    for (size_t i = 0; i < iso.size(); ++i) iso[i] = (uint8_t)(i * 5);
    write_bytes(dir / "g.iso", iso);

    // Maps a position in the disc's user data to the raw image: whole 2048-byte sectors become
    // 2352-byte ones, and 24 skips sync, header and subheader. Position 2000 is raw byte 2024,
    // while 2048 is 2352 + 24 = 2376.
    auto user_bytes = [&](uint64_t pos, size_t n) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < n; ++i, ++pos) out.push_back(bin[(pos / 2048) * 2352 + 24 + pos % 2048]);
        return out;
    };
    struct Case {
        const char* image;
        uint64_t offset;
        size_t size;
        std::vector<uint8_t> stock;
        const char* error;
    } cases[] = {
        {"g.cue", 2000, 3000, user_bytes(2000, 3000), ""},
        {"g.iso", 2000, 3000, std::vector<uint8_t>(iso.begin() + 2000, iso.begin() + 5000), ""},
        {"g.iso", 4096, 2048, std::vector<uint8_t>(iso.begin() + 4096, iso.end()), ""},
        {"g.iso", 4097, 2048, {}, "=overlay expected range exceeds stock image"},
        {"g.iso", 0, 16, std::vector<uint8_t>(16, 0), "=p/f: stock overlay range checksum failed"},
    };
    // The ISO has 6144 bytes. A range of 2048 from 4096 ends exactly there and is accepted; from
    // 4097 it ends one byte too far and is refused for its range. The 16-byte case lies inside the
    // image, but its digest is of zeros where the image holds 0, 5, 10 and so on, so the checksum
    // fails.
    for (const Case& c : cases) {
        // install_plan reads the stock bytes from this path to check overlays and disc writes, so
        // it is set directly here and no commit is needed.
        state().source_disc_path = dir / c.image;
        ModResolution plan;
        plan.ok = true;
        ModResolution::Overlay o;
        o.target = ModPatchTarget::disc_user;
        o.offset = c.offset;
        o.payload = std::make_shared<const std::vector<uint8_t>>(c.size, 0xEE);
        // The out-of-range case has no stock bytes, so it gets the digest of a single zero byte.
        // The value does not matter, since the expected error is the one about the range.
        o.expected_sha256 = hex(c.stock.empty() ? std::vector<uint8_t>(1) : c.stock);
        o.package = "p";
        o.feature = "f";
        plan.overlays.push_back(o);
        error.clear();
        const bool ok = install_plan(plan, false, false, &error);
        EXPECT_EQ(ok, c.error[0] == 0) << c.image << " " << c.offset << ": " << error;
        if (c.error[0]) expect_result(error, c.error, c.image);
    }
    // The first case's overlay spans user sectors 0..2.
    state().source_disc_path = dir / "g.cue";
    ModResolution plan;
    plan.ok = true;
    ModResolution::Overlay o;
    o.target = ModPatchTarget::disc_user;
    o.offset = 2000;
    o.payload = std::make_shared<const std::vector<uint8_t>>(3000, 0xEE);
    plan.overlays.push_back(o);
    ASSERT_TRUE(install_plan(plan, false, false, &error)) << error;
    // User bytes 2000 to 4999 are 48 bytes of sector 0, all 2048 of sector 1 and 904 of sector 2.
    // The index holds an entry for each sector touched, so a sector read can find its overlays by
    // number.
    EXPECT_EQ(state().user_overlay_index.size(), 3u);
}

TEST(ModRuntimeInstall, DiscWriteGuardRefusesPlanAndPreviousPlanStays) {
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
    std::vector<uint8_t> iso(2 * 2048, 0x5A);
    write_bytes(dir / "g.iso", iso);
    state().source_disc_path = dir / "g.iso";
    ModResolution good;
    good.ok = true;
    good.fingerprint = "good";
    ASSERT_TRUE(install_plan(good, false, false, &error));
    ModResolution plan;
    plan.ok = true;
    plan.fingerprint = "bad";
    ModResolution::Write w;
    w.target = ModPatchTarget::disc_user;
    // User position 2058 is sector 1, offset 10. The first expected byte matches the image and the
    // second does not, yet the error names the start of the write, 1+10, and not the differing
    // byte. A RAM rejection, by contrast, reports the exact byte.
    w.address = 2048 + 10;
    w.expected = {0x5A, 0x00};
    w.replace = {1, 2};
    w.package = "p";
    w.feature = "f";
    plan.writes.push_back(w);
    EXPECT_FALSE(install_plan(plan, false, false, &error));
    EXPECT_EQ(error, "p/f: disc write guard failed at LBA 1+10");
    // The refusal comes before the new plan takes the place of the old one, so the earlier
    // fingerprint is still the installed one.
    EXPECT_EQ(mod_runtime_fingerprint(), "good");
}

TEST(ModRuntimeSectorPatch, ViewsOrderAndEnable) {
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
    std::vector<uint8_t> bin;
    std::vector<std::vector<uint8_t>> sectors;
    for (uint32_t l = 0; l < 4; ++l) {
        sectors.push_back(mode2_sector(l, l == 3));
        bin.insert(bin.end(), sectors.back().begin(), sectors.back().end());
    }
    write_bytes(dir / "g.bin", bin);
    write_text(dir / "g.cue", "FILE \"g.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    state().source_disc_path = dir / "g.cue";
    ModResolution plan;
    plan.ok = true;
    plan.fingerprint = "fp";
    // Raw write in sector 0 at byte 2100 and a raw overlay over the same byte.
    ModResolution::Write raw;
    raw.target = ModPatchTarget::disc_raw;
    raw.address = 2100;
    // Disc guards are compared with the image during installation, so the expected bytes are taken
    // from the sector as written to the file. Byte 2100 lies beyond the user data, which ends at
    // 2071, so the user overlay below cannot touch it.
    raw.expected = {sectors[0][2100], sectors[0][2101]};
    raw.replace = {0x01, 0x02};
    plan.writes.push_back(raw);
    ModResolution::Overlay over;
    over.target = ModPatchTarget::disc_raw;
    over.offset = 2101;
    over.payload = std::make_shared<const std::vector<uint8_t>>(1, 0xF1);
    plan.overlays.push_back(over);
    // A user-data overlay over sectors 0..2 (tail, whole, head) and one user
    // write in the Form 2 sector 3 (never applied to a raw Form 2 read).
    ModResolution::Overlay user;
    user.target = ModPatchTarget::disc_user;
    // In sector 0 the overlay starts at raw byte 24 + 2040 = 2064 and fills the last 8 user bytes.
    // It then covers all of sector 1 and the first 8 user bytes of sector 2.
    user.offset = 2040;
    user.payload = std::make_shared<const std::vector<uint8_t>>(8 + 2048 + 8, 0xCD);
    plan.overlays.push_back(user);
    ModResolution::Write form2;
    form2.target = ModPatchTarget::disc_user;
    // User position 6148 is sector 3, offset 4, which is raw byte 28. Its guard matches the image,
    // so the plan installs, although a raw read of that sector is left alone.
    form2.address = 3 * 2048 + 4;
    form2.expected = {sectors[3][24 + 4]};
    form2.replace = {0x77};
    plan.writes.push_back(form2);
    ASSERT_TRUE(install_plan(plan, false, false, &error)) << error;

    std::vector<uint8_t> s0 = sectors[0];
    mod_runtime_patch_disc_sector(0, 1, s0.data(), 2352);
    EXPECT_EQ(s0, sectors[0]) << "patched before the enable";
    // This call applies the committed plan whether or not patches have been enabled.
    // mod_runtime_patch_disc_sector left the same buffer unchanged just before, because it waits
    // for mod_runtime_enable_disc_patches.
    patch_committed_disc_sector(0, 1, s0.data(), 2352);
    EXPECT_EQ(s0[2100], 0x01);
    EXPECT_EQ(s0[2101], 0xF1);  // the overlay wins
    for (int i = 24; i < 24 + 2040; ++i) ASSERT_EQ(s0[i], sectors[0][i]) << i;
    for (int i = 24 + 2040; i < 2072; ++i) ASSERT_EQ(s0[i], 0xCD) << i;
    EXPECT_EQ(s0[2072], sectors[0][2072]);

    mod_runtime_enable_disc_patches();
    std::vector<uint8_t> s1 = sectors[1];
    mod_runtime_patch_disc_sector(1, 1, s1.data(), 2352);
    for (int i = 0; i < 2352; ++i) ASSERT_EQ(s1[i], (i >= 24 && i < 2072) ? 0xCD : sectors[1][i]) << i;
    // A 2048-byte read holds user data only, so offsets are no longer shifted by 24 and the
    // overlay's last 8 bytes land at 0 to 7.
    std::vector<uint8_t> cooked2(sectors[2].begin() + 24, sectors[2].begin() + 24 + 2048), c2 = cooked2;
    mod_runtime_patch_disc_sector(2, 0, c2.data(), 2048);
    for (int i = 0; i < 2048; ++i) ASSERT_EQ(c2[i], i < 8 ? 0xCD : cooked2[i]) << i;
    std::vector<uint8_t> s3 = sectors[3];
    mod_runtime_patch_disc_sector(3, 1, s3.data(), 2352);
    EXPECT_EQ(s3, sectors[3]) << "user-data changes on a raw Form 2 read";
    std::vector<uint8_t> untouched = mode2_sector(9, false), copy = untouched;
    mod_runtime_patch_disc_sector(9, 1, copy.data(), 2352);
    EXPECT_EQ(copy, untouched);

    // A swapped disc whose bytes differ: the latch turns every later read off.
    std::vector<uint8_t> other = sectors[0];
    // Flipping every bit of byte 2100 guarantees that it differs from the raw write's expected
    // byte. The whole sector is then returned as read, including the parts that the overlays would
    // have covered.
    other[2100] ^= 0xFF;
    std::vector<uint8_t> o2 = other;
    testing::internal::CaptureStderr();
    mod_runtime_patch_disc_sector(0, 1, o2.data(), 2352);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("rejected at LBA 0+2100"), std::string::npos);
    EXPECT_EQ(o2, other);
    // Sector 1 has its original bytes and was patched successfully above, so its staying unchanged
    // here can only come from the latch.
    std::vector<uint8_t> again = sectors[1];
    mod_runtime_patch_disc_sector(1, 1, again.data(), 2352);
    EXPECT_EQ(again, sectors[1]);
}

// The shared texture-pack folder of a game: named after the game id with
// every byte outside [A-Za-z0-9_-] made an underscore ("game" for an empty
// id), given to each HD-texture plug-in without a folder of the user's own.
TEST(ModRuntimeStartup, TexturePackFolderNamesAndTheUsersOwnFolder) {
    // The "*" target lets the package apply whatever game id a case uses, the empty one included.
    // The folder resource has no path in the manifest, which leaves it for the runtime to fill in.
    const char* manifest = R"(format_version = 9
id = "hd"
version = "1.0.0"
name = "HD"

[[target]]
game_id = "*"

[[feature]]
id = "tex"
name = "Textures"
default_enabled = true

[[resource]]
feature = "tex"
id = "pack"
label = "Pack"
format = "folder"

[[plugin]]
feature = "tex"
id = "psx.hd-textures"
)";
    // Replacement works byte by byte and not by character: the space, the slash and the two UTF-8
    // bytes of one accented letter give four underscores, so the name becomes "a_b___".
    struct Case {
        const char* game_id;
        const char* folder;
    } cases[] = {{"", "game"}, {"a b/\xC3\xA9", "a_b___"}, {"SLUS-012_34", "SLUS-012_34"}};
    for (const Case& c : cases) {
        const fs::path dir = work_folder();
        const fs::path root = dir / "mods";
        write_text(root / "installed" / "hd" / "1.0.0" / "manifest.toml", manifest);
        std::string error;
        ASSERT_TRUE(mod_runtime_initialize(root, c.game_id, 0, "", &error)) << error;
        // The stored path is absolute, so it stays valid if the working folder changes. Both
        // subfolders exist after initialisation alone, with no commit.
        const fs::path expected = fs::absolute(root / "texture-packs" / c.folder);
        EXPECT_EQ(state().manager.feature_resource_path("hd", "tex", "pack"), expected) << c.game_id;
        EXPECT_TRUE(fs::is_directory(expected / "replacements")) << c.game_id;
        EXPECT_TRUE(fs::is_directory(expected / "dumps")) << c.game_id;
    }
    // A folder the user chose is kept.
    const fs::path dir = work_folder();
    const fs::path root = dir / "mods";
    write_text(root / "installed" / "hd" / "1.0.0" / "manifest.toml", manifest);
    const fs::path own = dir / "my-pack";
    fs::create_directories(own);
    write_text(root / "state.toml", "format_version = 2\n\n[[feature]]\npackage_id = \"hd\"\nid = \"tex\"\n"
                                    "enabled = true\n[feature.resources]\n\"pack\" = \"" + own.string() + "\"\n");
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(root, "GAME", 0, "", &error)) << error;
    EXPECT_EQ(state().manager.feature_resource_path("hd", "tex", "pack"), own);
    // With the user's own folder in place the shared one is not created at all, not even empty.
    EXPECT_FALSE(fs::exists(root / "texture-packs"));
}

// A commit whose state.toml cannot be published fails and keeps the plan
// installed before it.
TEST(ModRuntimeInstall, FailedSaveKeepsThePreviousPlan) {
    const fs::path dir = work_folder();
    const fs::path root = demo_root(dir);
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(root, "GAME", 0x80010000, "", &error)) << error;
    const fs::path disc = dir / "disc.iso";
    write_bytes(disc, std::vector<uint8_t>(4096, 2));
    ASSERT_TRUE(mod_runtime_commit(disc, &error, true)) << error;
    const std::string before = mod_runtime_fingerprint();
    ASSERT_FALSE(before.empty());
    // A folder where state.toml belongs: the rename over it fails.
    fs::remove(root / "state.toml");
    fs::create_directories(root / "state.toml" / "inside");
    // Switching the feature off means that a successful commit would install a plan without
    // writes. The single write still found at the end therefore proves that the old plan stayed,
    // even though the manager's selection has already changed.
    ASSERT_TRUE(state().manager.set_feature_enabled("demo", "fix", false, &error)) << error;
    EXPECT_FALSE(mod_runtime_commit(disc, &error, true));
    EXPECT_NE(error.find("cannot publish state"), std::string::npos) << error;
    EXPECT_EQ(mod_runtime_fingerprint(), before);
    EXPECT_EQ(state().committed_plan.writes.size(), 1u);
}

// At the entry point: a plan with only disc writes still reports itself
// applied; a plan without any write prints nothing.
TEST(ModRuntimeGuestWrites, DiscOnlyAndEmptyPlansAtTheEntry) {
    const fs::path dir = work_folder();
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0x80030000, "", &error)) << error;
    std::vector<uint8_t> iso(2048, 0x44);
    write_bytes(dir / "g.iso", iso);
    state().source_disc_path = dir / "g.iso";
    struct Case {
        bool disc_write;
        const char* printed;
    } cases[] = {{true, "quillomar: applied mod plan disc-only\n"}, {false, ""}};
    // Both plans go through the same runtime one after the other, so the second installation must
    // make the entry point pending again. Each ends with its writes marked done, and the exact
    // comparison of the output shows that the empty plan adds no line of its own.
    for (const Case& c : cases) {
        ModResolution plan;
        plan.ok = true;
        plan.fingerprint = c.disc_write ? "disc-only" : "empty";
        if (c.disc_write) {
            ModResolution::Write w;
            w.target = ModPatchTarget::disc_user;
            w.address = 16;
            w.expected = {0x44};
            w.replace = {0x45};
            plan.writes.push_back(w);
        }
        ASSERT_TRUE(install_plan(std::move(plan), false, false, &error)) << error;
        testing::internal::CaptureStdout();
        dispatch(0x80030000);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_TRUE(state().main_writes_done);
    }
}

// A CHD image is hashed through its decoded raw sectors: the demo's CHD and
// its BIN hold the same sectors and give the same hash.
TEST(ModRuntimeCommit, ChdHashedThroughItsRawSectors) {
    const fs::path demo = ZENDREL_DEMO_DIR;
    if (!fs::exists(demo / "zendrel-demo.chd")) GTEST_SKIP() << "the build made no CHD (chdman was not found)";
    std::string chd, bin, error;
    ASSERT_TRUE(sha256_file(demo / "zendrel-demo.chd", chd, &error)) << error;
    ASSERT_TRUE(sha256_file(demo / "zendrel-demo.bin", bin, &error)) << error;
    EXPECT_EQ(chd, bin);
    // The equality above would also hold for two empty strings, so the length confirms that a real
    // digest was produced.
    EXPECT_EQ(chd.size(), 64u);
}
