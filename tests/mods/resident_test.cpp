// Resident packs: the pack file, preparation with its cache and prune, and
// the queries and reports, on discs made by xorriso.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "mods/psx_mod.h"
#include "mods/resident/resident_status.h"
#include "mods/runtime/runtime_state.h"
#include "platform/checksum.h"
#include "tests/mods/disc_file_fixture.h"
#include "tests/mods/mod_test_util.h"

using namespace QuillomarV4;
using namespace disc_file_fixture;
using mod_test::work_folder;

namespace {

// Looks a counter up in a snapshot of at most 256 entries. A name that is not in the snapshot
// reads as 0, the same as a counter that was never raised. The counts outlive a single test, so
// callers read a value first and compare against that value plus one.
uint64_t counter(const std::string& name) {
    const char* names[256];
    uint64_t values[256], stamps[256], overflow = 0;
    const int n = psx_mod_counters_snapshot(names, values, stamps, 256, &overflow);
    for (int i = 0; i < n; ++i)
        if (name == names[i]) return values[i];
    return 0;
}

// Gives 64 lower-case digits. Each snprintf writes two digits and a NUL at 2 * i, and the next
// round overwrites that NUL; the last one lands in t[64], which is why t holds 65 bytes.
std::string sha_hex(const uint8_t* p, size_t n) {
    uint8_t d[32];
    psx_sha256_compute(p, n, d);
    char t[65];
    for (int i = 0; i < 32; ++i) std::snprintf(t + 2 * i, 3, "%02x", d[i]);
    return t;
}

// The pointer leads into the shared list and is nullptr when no preparation has left a record
// under this title and format. Callers look it up again after each preparation instead of keeping
// it, since the list can grow and the record changes in place.
const resident::Record* record_of(const std::string& title, const std::string& format) {
    for (const resident::Record& r : resident::records())
        if (r.title == title && r.format == format) return &r;
    return nullptr;
}

// A disc with A.BIN and B.BIN (identical, 3000 bytes) and C.BIN (2049 bytes),
// optionally with a file in front that moves the others; the runtime holds
// a committed plan with fingerprint `fp` (none when empty) on it.
void disc_and_plan(const fs::path& dir, const std::string& fp, bool moved = false) {
    // Both sizes end inside a second sector: 3000 and 2049 bytes each occupy 2 * 2048 = 4096 bytes
    // on the disc. Tests can therefore tell the size of a file from its stored bytes.
    std::map<std::string, Bytes> files = {
        {"A.BIN", pattern(3000, 5)}, {"B.BIN", pattern(3000, 5)}, {"C.BIN", pattern(2049, 6)}};
    // "0.BIN" sorts before "A.BIN" in the map and takes five sectors (9000 / 2048 rounded up). The
    // contents of the other files stay the same, so just their positions change.
    if (moved) files["0.BIN"] = pattern(9000, 1);
    const fs::path iso = make_iso(dir, files);
    ASSERT_FALSE(iso.empty());
    std::string error;
    // Comes before the disc path and the plan are set. It also has to drop the plan of an earlier
    // call: with an empty `fp` after "plan-2", the caller expects a preparation without a mod
    // plan.
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
    state().source_disc_path = make_raw(iso);
    if (fp.empty()) return;
    ModResolution plan;
    plan.ok = true;
    plan.fingerprint = fp;
    ASSERT_TRUE(install_plan(plan, false, false, &error)) << error;
}

// Keeps the file list alive for as long as the spec that points into it. Moving a Request keeps
// the vector's buffer, so `spec.files` stays valid when a std::vector of them grows; a copy would
// still point into the source's list. Title, format and hash strings are borrowed and must outlive
// the request.
struct Request {
    std::vector<PSXResidentFileSpec> files;
    PSXResidentSpec spec{};
    Request(const char* title, const char* format, std::vector<PSXResidentFileSpec> f) : files(std::move(f)) {
        spec.struct_size = sizeof(PSXResidentSpec);
        spec.title = title;
        spec.format = format;
        spec.files = files.data();
        spec.file_count = (uint32_t)files.size();
    }
};

// Derive callback that emits the first 16 bytes of the file it is given, so files used with it
// need at least that many. With `user` null the record belongs to that file; otherwise `user`
// points to the index of another file, which provokes the refusal of a foreign record.
int emit_for(PSXResidentSink* sink, uint32_t file, const uint8_t* bytes, uint32_t, uint32_t, void* user) {
    const uint32_t target = user ? *static_cast<uint32_t*>(user) : file;
    const uint8_t key[16] = {1, 2, 3};
    return psx_resident_emit(sink, target, 7, key, bytes, 16);
}

// Replaces an existing value, and the change lasts for the rest of the process. Tests that prepare
// packs therefore set their own cache folder first instead of relying on what an earlier test
// left.
void set_env(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

}  // namespace

TEST(ModResidentFile, BlobsSharingAndEveryCheckedByte) {
    const fs::path dir = work_folder();
    set_env("PSX_RESIDENT_CACHE", (dir / "cache").string());
    disc_and_plan(dir, "plan-a");
    Request r("Game", "fmt", {{"A.BIN", 0, nullptr}, {"B.BIN", 0, nullptr}, {"C.BIN", 0, nullptr}});
    r.spec.derive = emit_for;
    const PSXResidentPack* pack = psx_resident_prepare(&r.spec);
    ASSERT_NE(pack, nullptr) << record_of("Game", "fmt")->error;
    EXPECT_EQ(record_of("Game", "fmt")->state, "prepared");
    // The four are the sectors of A and B, the sectors of C, and the two different 16-byte
    // beginnings. Sharing goes by content, not by file name.
    EXPECT_EQ(pack->blobs.size(), 4u) << "A and B share one blob, and so do their derived first 16 bytes";
    uint32_t size = 0, stored = 0;
    EXPECT_EQ(psx_resident_file(pack, 0, &size, &stored), psx_resident_file(pack, 1, nullptr, nullptr));
    EXPECT_EQ(size, 3000u);
    EXPECT_EQ(stored, 4096u);
    // Derived records are not merged as blobs are: A and B keep one each although both point to
    // the same bytes.
    EXPECT_EQ(psx_resident_derived_count(pack), 3u);

    // Every byte the reader checks: flip one of the header, a record, the
    // blob area, or append one; each rejects the file and it is rebuilt.
    const fs::path file = record_of("Game", "fmt")->path;
    const Bytes good = slurp(file);
    // The parts in order are a 64-byte header, 20 bytes per file, 28 per derived record, 48 per
    // blob, a 32-byte metadata hash and the blob area. Header and hash make the 96. Here the hash
    // starts at 64 + 60 + 84 + 192 = 400 and the blob area at 432, which the offsets of the cases
    // below rely on.
    ASSERT_EQ(good.size(), 96 + 20 * 3 + 28 * 3 + 48 * 4 + pack->data.size());
    struct Case {
        const char* name;
        size_t at;  // flipped byte; good.size() appends one
    } cases[] = {{"header", 40}, {"file record", 64 + 4}, {"derived record", 64 + 60 + 9},
                 {"blob record", 64 + 60 + 84 + 1}, {"metadata hash", 64 + 60 + 84 + 192 + 3},
                 {"blob area", good.size() - 1}, {"appended byte", good.size()}};
    for (const Case& c : cases) {
        // Starts from the good bytes again, so each case damages one place alone. The XOR with
        // 0x40 is certain to change the byte, whatever its value was.
        Bytes bad = good;
        if (c.at == good.size())
            bad.push_back(0);
        else
            bad[c.at] ^= 0x40;
        put(file, bad);
        // Read anew for each case because every rejection raises it. A rejected cache file is not
        // a failed preparation: the call still returns a pack, built from the disc.
        const uint64_t rejected = counter("resident.cache_rejected");
        ASSERT_NE(psx_resident_prepare(&r.spec), nullptr) << c.name;
        EXPECT_EQ(counter("resident.cache_rejected"), rejected + 1) << c.name;
        EXPECT_EQ(record_of("Game", "fmt")->state, "prepared") << c.name;
        // Comparing whole files also requires the writer to give the same bytes for the same
        // input, with nothing in the file that varies from run to run.
        EXPECT_EQ(slurp(file), good) << c.name << ": rebuilt";
    }
    // The last case left a rebuilt file behind. This call must accept it as it stands, which shows
    // that the rejections above came from the damage and not from the file format.
    ASSERT_NE(psx_resident_prepare(&r.spec), nullptr);
    EXPECT_EQ(record_of("Game", "fmt")->state, "verified");

    // The emit refusals: a file index equal to the count adds nothing.
    PSXResidentPack scratch;
    // A sink filled by hand, so that the emit rules can be tried without a disc. It points to
    // `scratch` and does not own it; with a count of 2 the valid file indexes are 0 and 1.
    PSXResidentSink sink;
    sink.pack = &scratch;
    sink.file_count = 2;
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(psx_resident_emit(&sink, 2, 1, nullptr, bytes, 4), 0);
    EXPECT_EQ(psx_resident_emit(&sink, 0, 1, nullptr, nullptr, 4), 0);
    EXPECT_EQ(psx_resident_emit(nullptr, 0, 1, nullptr, bytes, 4), 0);
    EXPECT_TRUE(scratch.derived.empty());
    EXPECT_TRUE(scratch.blobs.empty());
    // Index 1 is the last valid one, and a null key is accepted, so the refusals above are due to
    // the index, the null bytes and the null sink.
    EXPECT_EQ(psx_resident_emit(&sink, 1, 1, nullptr, bytes, 4), 1);
    EXPECT_EQ(scratch.derived.size(), 1u);

    // A blob past 2 GiB: "pack size limit", as an exception from the blob
    // writer and as a refused emit with the text in the sink.
    const size_t huge = (size_t(1) << 31) + 1;
    void* zeros = mmap(nullptr, huge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    try {
        resident::add_blob(sink, static_cast<const uint8_t*>(zeros), (uint32_t)huge);
        ADD_FAILURE() << "no size limit";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "pack size limit");
    }
    EXPECT_EQ(psx_resident_emit(&sink, 0, 1, nullptr, zeros, (uint32_t)huge), 0);
    EXPECT_EQ(sink.error, "pack size limit");
    // Still the one record from before: the refused emit must not leave a derived record behind
    // that has no blob.
    EXPECT_EQ(scratch.derived.size(), 1u);
    munmap(zeros, huge);
}

TEST(ModResidentFile, StoredBytesAgainstSize) {
    const fs::path dir = work_folder();
    resident::Key key{};
    key[0] = 9;
    // Stored bytes must be the size rounded up to whole 2048-byte sectors. 2049 gives 4096 and
    // passes; 2048 needs just 2048, so 4096 is too many; 4097 needs 6144, so 4096 is too few. The
    // result is 1 for a pack that was read and -1 for one that was rejected.
    struct Case {
        uint32_t size;
        uint32_t stored;
        int result;
    } cases[] = {{2049, 4096, 1}, {2048, 4096, -1}, {4096, 4096, 1}, {4097, 4096, -1}, {1, 2048, 1}};
    for (const Case& c : cases) {
        PSXResidentPack pack;
        PSXResidentSink sink;
        sink.pack = &pack;
        const Bytes bytes = pattern(c.stored, 1);
        const uint32_t blob = resident::add_blob(sink, bytes.data(), c.stored);
        pack.files.push_back({100, c.size, c.stored, 0, blob});
        const fs::path file = dir / ("p" + std::to_string(c.size) + ".pack");
        // The writer takes the mismatched sizes without complaint, so those rows reach the reader
        // with intact hashes and are turned down for the sizes alone.
        resident::write_pack_file(file, pack, key);
        PSXResidentPack back;
        EXPECT_EQ(resident::read_pack_file(file, key, 1, back), c.result) << c.size;
        // Differs from the right key in its last byte, so a comparison that stopped early would
        // miss it. Key and count are checked for the bad rows too, where the answer is -1 in any
        // case.
        resident::Key other = key;
        other[31] = 1;
        EXPECT_EQ(resident::read_pack_file(file, other, 1, back), -1) << "another key";
        EXPECT_EQ(resident::read_pack_file(file, key, 2, back), -1) << "another count";
    }
    PSXResidentPack none;
    // A file that does not exist gives 0, apart from the -1 of a file that exists and is refused.
    EXPECT_EQ(resident::read_pack_file(dir / "absent.pack", key, 1, none), 0);
}

TEST(ModResidentPrepare, CacheRoundsFingerprintsAndMovedFiles) {
    const fs::path dir = work_folder();
    set_env("PSX_RESIDENT_CACHE", (dir / "cache").string());
    disc_and_plan(dir, "plan-1");
    Request r("Round", "fmt", {{"C.BIN", 0, nullptr}});
    ASSERT_NE(psx_resident_prepare(&r.spec), nullptr);
    EXPECT_EQ(record_of("Round", "fmt")->state, "prepared");
    const std::string first = record_of("Round", "fmt")->path;
    EXPECT_EQ(fs::path(first).parent_path(), dir / "cache" / "Round");
    // The title's folder is created with mode 0700: the owner has full access, group and others
    // have none.
    EXPECT_EQ(fs::status(fs::path(first).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    const uint64_t verified = counter("resident.verified");
    const PSXResidentPack* again = psx_resident_prepare(&r.spec);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(record_of("Round", "fmt")->state, "verified");
    EXPECT_EQ(counter("resident.verified"), verified + 1);
    uint32_t c_lba = 0, c_size = 0;
    // The position in the pack read from the cache is compared with the runtime's own lookup on
    // the disc, so the test does not depend on where xorriso places the file.
    ASSERT_EQ(psx_mod_disc_file_extent("C.BIN", &c_lba, &c_size), 1);
    EXPECT_EQ(psx_resident_file_lba(again, 0), c_lba);
    uint32_t size = 0;
    const uint8_t* bytes = psx_resident_file(again, 0, &size, nullptr);
    ASSERT_NE(bytes, nullptr);
    // The size handed out is the file's own 2049 bytes, not the 4096 stored for its two sectors.
    EXPECT_EQ(Bytes(bytes, bytes + size), pattern(2049, 6)) << "the verified pack's bytes";

    // Another plan fingerprint: another file.
    disc_and_plan(dir, "plan-2");
    ASSERT_NE(psx_resident_prepare(&r.spec), nullptr);
    EXPECT_EQ(record_of("Round", "fmt")->state, "prepared");
    EXPECT_NE(record_of("Round", "fmt")->path, first);

    // The same plan on a disc where C.BIN moved: rejected and rebuilt.
    disc_and_plan(dir, "plan-2", true);
    const uint64_t rejected = counter("resident.cache_rejected");
    const PSXResidentPack* moved = psx_resident_prepare(&r.spec);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(counter("resident.cache_rejected"), rejected + 1);
    EXPECT_EQ(record_of("Round", "fmt")->state, "prepared");
    ASSERT_EQ(psx_mod_disc_file_extent("C.BIN", &c_lba, &c_size), 1);
    EXPECT_EQ(psx_resident_file_lba(moved, 0), c_lba);

    // Without a plan: built, not cached.
    disc_and_plan(dir, "");
    ASSERT_NE(psx_resident_prepare(&r.spec), nullptr);
    EXPECT_EQ(record_of("Round", "fmt")->state, "prepared (uncached: no mod plan)");
    EXPECT_EQ(record_of("Round", "fmt")->path, "");

    // No cache folder at all: memory only.
    disc_and_plan(dir, "plan-2");
    // Copied into a string before unsetenv, because the pointer from getenv need not stay valid
    // afterwards. The value is put back at the end for the tests that follow in this process.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("PSX_RESIDENT_CACHE");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    const uint64_t failed_writes = counter("resident.cache_write_failed");
    ASSERT_NE(psx_resident_prepare(&r.spec), nullptr);
    EXPECT_EQ(record_of("Round", "fmt")->state, "prepared (memory only: no cache directory)");
    EXPECT_EQ(counter("resident.cache_write_failed"), failed_writes + 1);
    set_env("XDG_CACHE_HOME", (dir / "xdg").string());
    ASSERT_NE(psx_resident_prepare(&r.spec), nullptr);
    // Under XDG_CACHE_HOME the pack goes into a "seamless" folder below the title, while
    // PSX_RESIDENT_CACHE above led straight to the title's folder.
    EXPECT_EQ(fs::path(record_of("Round", "fmt")->path).parent_path(), dir / "xdg" / "Round" / "seamless");
    unsetenv("XDG_CACHE_HOME");
    if (!home.empty()) set_env("HOME", home);
}

TEST(ModResidentPrepare, HashesStrictDeriveAndInvalidRequests) {
    const fs::path dir = work_folder();
    set_env("PSX_RESIDENT_CACHE", (dir / "cache").string());
    disc_and_plan(dir, "plan-h");
    Bytes whole = pattern(3000, 5);
    // Adds the zero bytes that fill the second sector on the disc. The expected hash covers these
    // whole sectors: 3000 bytes of content, but 4096 hashed.
    whole.resize(4096, 0);
    const std::string of4096 = sha_hex(whole.data(), 4096), of3000 = sha_hex(whole.data(), 3000);
    std::string upper = of4096;
    for (char& c : upper) c = (char)std::toupper((unsigned char)c);
    // A mismatch makes the file count as modified when `strict` is 0 and fails the preparation
    // when it is 1. A given size must match as well: with the right hash, 2999 against 3000 is
    // still a modified file. An `expected_size` of 0 leaves the size unchecked.
    struct Case {
        const char* name;
        std::string sha;
        uint32_t expected_size;
        uint32_t strict;
        uint32_t stock;  // 2: the preparation fails
    } cases[] = {{"hash of the whole sectors", of4096, 0, 0, 1},
                 {"hash of the size only", of3000, 0, 0, 0},
                 {"size given and equal", of4096, 3000, 1, 1},
                 {"size given and different", of4096, 2999, 0, 0},
                 {"upper case", upper, 0, 0, 0},
                 {"strict mismatch", of3000, 0, 1, 2}};
    for (const Case& c : cases) {
        // The cases share title, format, plan and disc file, so a pack cached by one case must not
        // pass its stock flag on to the next.
        Request r("Hash", "h", {{"A.BIN", c.expected_size, c.sha.c_str()}});
        r.spec.strict = c.strict;
        const PSXResidentPack* pack = psx_resident_prepare(&r.spec);
        if (c.stock == 2) {
            EXPECT_EQ(pack, nullptr) << c.name;
            EXPECT_EQ(record_of("Hash", "h")->state, "failed");
            EXPECT_EQ(record_of("Hash", "h")->error, "A.BIN: differs from the original disc");
            continue;
        }
        ASSERT_NE(pack, nullptr) << c.name;
        EXPECT_EQ(psx_resident_file_stock(pack, 0), c.stock) << c.name;
        EXPECT_EQ(psx_resident_modified_files(pack), 1 - c.stock) << c.name;
    }

    // Derive: a record for another file fails; a missing file fails.
    uint32_t other = 1;
    Request d("Derive", "d", {{"A.BIN", 0, nullptr}, {"C.BIN", 0, nullptr}});
    d.spec.derive = emit_for;
    d.spec.derive_user = &other;
    const uint64_t failures = counter("resident.prepare_failed");
    EXPECT_EQ(psx_resident_prepare(&d.spec), nullptr);
    EXPECT_EQ(record_of("Derive", "d")->error, "A.BIN: derived blob names another file");
    EXPECT_EQ(counter("resident.prepare_failed"), failures + 1);
    Request missing("Derive", "d", {{"NONE.BIN", 0, nullptr}});
    EXPECT_EQ(psx_resident_prepare(&missing.spec), nullptr);
    EXPECT_EQ(record_of("Derive", "d")->error, "NONE.BIN: not found on the disc");

    // Invalid requests touch no record.
    const size_t records = resident::records().size();
    const uint64_t invalid = counter("resident.invalid_spec");
    const std::string short_sha(63, 'a');
    std::vector<Request> bad;
    bad.emplace_back("Ti.tle", "f", std::vector<PSXResidentFileSpec>{{"A.BIN", 0, nullptr}});
    bad.emplace_back("Ti/tle", "f", std::vector<PSXResidentFileSpec>{{"A.BIN", 0, nullptr}});
    bad.emplace_back("T", "f mt", std::vector<PSXResidentFileSpec>{{"A.BIN", 0, nullptr}});
    bad.emplace_back("T", "", std::vector<PSXResidentFileSpec>{{"A.BIN", 0, nullptr}});
    bad.emplace_back("T", "f", std::vector<PSXResidentFileSpec>{{"", 0, nullptr}});
    bad.emplace_back("T", "f", std::vector<PSXResidentFileSpec>{{"A.BIN", 0, short_sha.c_str()}});
    bad.emplace_back("T", "f", std::vector<PSXResidentFileSpec>{});
    bad.emplace_back("T", "f", std::vector<PSXResidentFileSpec>{{"A.BIN", 0, nullptr}});
    // Everything else in this request is valid, so `strict` alone must cause the refusal; 0 and 1
    // are the values accepted above.
    bad.back().spec.strict = 2;
    bad.emplace_back("T", "f", std::vector<PSXResidentFileSpec>{{"A.BIN", 0, nullptr}});
    bad.back().spec.struct_size = 71;
    for (Request& b : bad) EXPECT_EQ(psx_resident_prepare(&b.spec), nullptr) << b.spec.title << b.spec.format;
    EXPECT_EQ(psx_resident_prepare(nullptr), nullptr);
    // One count for each entry of `bad`, plus one for the null spec.
    EXPECT_EQ(counter("resident.invalid_spec"), invalid + bad.size() + 1);
    EXPECT_EQ(resident::records().size(), records);
}

TEST(ModResidentPrepare, PruneKeepsTheNewestOfItsOwnFormatOnly) {
    const fs::path dir = work_folder();
    const fs::path cache = dir / "cache";
    set_env("PSX_RESIDENT_CACHE", cache.string());
    disc_and_plan(dir, "plan-p");
    const fs::path folder = cache / "Prune";
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> old;
    for (int i = 0; i < 4; ++i) {
        // A proper pack name: the format, a dash, 32 lower-case hex digits (31 times "a" and the
        // index) and ".pack". Ages run from one to four hours, so old[3] is the oldest.
        old.push_back(folder / ("a-" + std::string(31, 'a') + std::to_string(i) + ".pack"));
        put(old.back(), Bytes{1});
        // Set after the file is written, since writing would move the time back to the present.
        fs::last_write_time(old.back(), now - std::chrono::hours(1 + i));
    }
    // Not candidates: another format beginning with "a-", upper-case hex, a
    // link, a temporary file; all older than every candidate.
    const std::vector<fs::path> others = {folder / ("a-b-" + std::string(32, '0') + ".pack"),
                                          folder / ("a-" + std::string(32, 'A') + ".pack"),
                                          folder / ("a-" + std::string(32, 'c') + ".pack.1.tmp")};
    for (const fs::path& p : others) {
        put(p, Bytes{2});
        fs::last_write_time(p, now - std::chrono::hours(10));
    }
    const fs::path link = folder / ("a-" + std::string(32, 'd') + ".pack");
    fs::create_symlink(old[3], link);
    Request r("Prune", "a", {{"C.BIN", 0, nullptr}});
    ASSERT_NE(psx_resident_prepare(&r.spec), nullptr);
    EXPECT_TRUE(fs::exists(record_of("Prune", "a")->path));
    // The new pack and the three newest older ones remain, four in all.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(old[i])) << i;
    EXPECT_FALSE(fs::exists(old[3])) << "the fourth older pack is removed";
    for (const fs::path& p : others) EXPECT_TRUE(fs::exists(p)) << p;
    // The link's target was old[3], which is gone by now. fs::exists would follow the link and
    // report false, so the link itself is looked at.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
}

TEST(ModResidentQueries, LookupsRangesEventsAndReports) {
    PSXResidentPack pack;
    PSXResidentSink sink;
    sink.pack = &pack;
    const Bytes first = pattern(4096, 1), second = pattern(60 * 2048, 2);
    // The file at the higher sector comes first on purpose, so the index by sector has to differ
    // from the file order. It covers sectors 200 to 259, the other one 100 and 101.
    pack.files.push_back({200, 60 * 2048, 60 * 2048, 1, resident::add_blob(sink, second.data(), 60 * 2048)});
    pack.files.push_back({100, 4096, 4096, 0, resident::add_blob(sink, first.data(), 4096)});
    resident::index_lba(pack);
    EXPECT_EQ(pack.lba_index, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(psx_resident_modified_files(&pack), 1u);
    // The offset is the distance from the file's first sector: 250 - 200 = 50 sectors of 2048
    // bytes. A range must lie within one file, so 4096 bytes from sector 100 fit and 4097 do not;
    // sector 259 is the last of its file and 260 is past the end.
    struct Case {
        uint32_t lba, bytes;
        int file;  // -1: not found
        uint32_t offset;
    } cases[] = {{101, 2048, 1, 2048}, {102, 2048, -1, 0}, {99, 2048, -1, 0}, {250, 2048, 0, 50 * 2048},
                 {100, 4096, 1, 0},    {100, 4097, -1, 0}, {259, 2048, 0, 59 * 2048}, {260, 1, -1, 0}};
    for (const Case& c : cases) {
        // A number that is no file index here, so the check below fails if the lookup leaves it
        // unset.
        uint32_t file = 77;
        const uint8_t* p = psx_resident_find_lba(&pack, c.lba, c.bytes, &file);
        if (c.file < 0) {
            EXPECT_EQ(p, nullptr) << c.lba << "/" << c.bytes;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.lba;
        EXPECT_EQ(file, (uint32_t)c.file);
        EXPECT_EQ(p, psx_resident_file(&pack, file, nullptr, nullptr) + c.offset) << c.lba;
    }
    EXPECT_EQ(psx_resident_find_lba(nullptr, 100, 1, nullptr), nullptr);
    EXPECT_EQ(psx_resident_file(&pack, 2, nullptr, nullptr), nullptr);
    EXPECT_EQ(psx_resident_derived(&pack, 0, nullptr, nullptr, nullptr, nullptr), nullptr);

    // Guest ranges hashed through the plug-in memory reads.
    for (uint32_t i = 0; i < 600; ++i) psx_mod_write_byte(0x80010000u + i, i * 7);
    Bytes guest(600);
    for (uint32_t i = 0; i < 600; ++i) guest[i] = (uint8_t)(i * 7);
    const std::string all = sha_hex(guest.data(), 600);
    std::string upper = all;
    for (char& c : upper) c = (char)std::toupper((unsigned char)c);
    // The end of a range is exclusive: 256 bytes, none, and 0x158 = 344 bytes make the 600 that
    // were hashed. Leaving out the third range gives another hash.
    const PSXResidentGuestRange split[] = {{0x80010000u, 0x80010100u}, {0x80010100u, 0x80010100u},
                                           {0x80010100u, 0x80010258u}};
    const PSXResidentGuestRange backwards[] = {{0x80010010u, 0x80010000u}};
    EXPECT_EQ(psx_resident_guest_ranges_match(split, 3, all.c_str()), 1) << "an empty range adds nothing";
    EXPECT_EQ(psx_resident_guest_ranges_match(split, 3, upper.c_str()), 0);
    EXPECT_EQ(psx_resident_guest_ranges_match(split, 2, all.c_str()), 0);
    // The hash passed is that of zero bytes, so a reversed range treated as empty would match. It
    // must be refused instead.
    EXPECT_EQ(psx_resident_guest_ranges_match(backwards, 1, sha_hex(guest.data(), 0).c_str()), 0);
    EXPECT_EQ(psx_resident_guest_ranges_match(split, 0, all.c_str()), 0);

    // The event ring: 8193 events push out seq 0; a limit of 2 lists the two
    // newest, older first.
    for (uint32_t i = 0; i < 8193; ++i) EXPECT_EQ(psx_resident_record(i % 2 ? "read" : "", 3, i, 2048, i % 2), (int)(i % 2));
    std::vector<char> text(1 << 20);
    ASSERT_EQ(psx_resident_events_json(text.data(), (uint32_t)text.size(), 0, ~0ull, 8192), 1);
    const std::string events = text.data();
    EXPECT_EQ(events.rfind("{\"total\":8193,\"capacity\":8192,\"entries\":[{\"seq\":1,", 0), 0u) << events.substr(0, 80);
    ASSERT_EQ(psx_resident_events_json(text.data(), (uint32_t)text.size(), 0, ~0ull, 2), 1);
    const std::string two = text.data();
    EXPECT_NE(two.find("{\"seq\":8191,"), std::string::npos);
    EXPECT_NE(two.find("\"op\":\"?\",\"file\":3,\"lba\":8192,\"bytes\":2048,\"served\":0}]}"), std::string::npos) << two;
    EXPECT_LT(two.find("\"seq\":8191"), two.find("\"seq\":8192"));
    ASSERT_EQ(psx_resident_events_json(text.data(), (uint32_t)text.size(), 0, ~0ull, 0), 1);
    EXPECT_STREQ(text.data(), "{\"total\":8193,\"capacity\":8192,\"entries\":[]}");

    // The status report escapes control characters and quotes; one that does
    // not fit leaves the buffer as it was.
    resident::records().push_back({"Esc", "f", "a\x01\"b\\", "line\nfeed", "", nullptr, 1.25});
    ASSERT_EQ(psx_resident_status_json(text.data(), (uint32_t)text.size()), 1);
    const std::string status = text.data();
    EXPECT_NE(status.find("{\"title\":\"Esc\",\"format\":\"f\",\"state\":\"a\\u0001\\\"b\\\\\",\"error\":\"line\\u000afeed\","
                          "\"path\":\"\",\"files\":0,\"modified\":0,\"derived\":0,\"blobs\":0,\"bytes\":0,\"ms\":1.2}"),
              std::string::npos)
        << status;
    // As long as the text itself and so one byte short, because the terminating NUL needs room
    // too.
    std::vector<char> small(status.size(), '#');
    EXPECT_EQ(psx_resident_status_json(small.data(), (uint32_t)small.size()), 0);
    EXPECT_EQ(std::string(small.begin(), small.end()), std::string(status.size(), '#'));
    // Takes the hand-made record out again, as the list is shared with the other tests of the
    // process.
    resident::records().pop_back();
}
