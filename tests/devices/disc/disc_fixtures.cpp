/*
 * Makes disc images on demand by running external tools, and keeps each finished path so that
 * later calls in the same process reuse it. Data flows in stages: iso_path lays out a folder tree
 * and packs it, the cue functions wrap that ISO, and chd_of turns a sheet into a CHD. Asking for a
 * late stage makes the earlier ones first, so tests need no set-up order. A tool that fails raises
 * std::runtime_error through need, and as nothing is kept in that case, the next call tries again.
 */
#include "devices/disc/disc_fixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace disc_test {

const char k_system_cnf[] = "BOOT = cdrom:\\SLUS_123.45;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n";

namespace {

struct TempDir {
    std::string path;
    TempDir() {
        // An unset TMPDIR and an empty one both fall back to /tmp.
        const char* base = std::getenv("TMPDIR");
        std::string templ = std::string(base && *base ? base : "/tmp") + "/disc-test-XXXXXX";
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer that ends in a
        // null byte.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
        path = buf.data();
    }
    ~TempDir() {
        // With an error_code, file system errors are dropped instead of thrown; an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void need(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("fixture: " + what);
}

std::string make_cue(const std::string& name, const std::vector<std::string>& tracks) {
    std::vector<std::string> argv = {ZENDREL_MKDISC, work_dir() + "/" + name};
    argv.insert(argv.end(), tracks.begin(), tracks.end());
    need(run(argv), "mkdisc " + name);
    return argv[1];
}

}  // namespace

const std::string& work_dir() {
    static TempDir dir;
    return dir.path;
}

bool run(const std::vector<std::string>& argv) {
    // posix_spawn does not search PATH, so a bare program name is refused here. An empty tool path
    // also ends as a plain false.
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return false;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the spawn. The cast only meets the char*
    // signature; the strings are not changed.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns its error number, and pid holds a child's id only on success, so waitpid
    // must not be reached after a failure.
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A child ended by a signal has no exit status and counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> read_all(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

std::vector<uint8_t> exe_contents() {
    std::vector<uint8_t> v(300000);
    // The fixed seed makes every call return the same bytes, so tests can compare what they read
    // from a disc with a fresh copy. The product wraps modulo 2^32 by design, and bits 16 to 23
    // are taken because the lowest bits of such a generator repeat quickly. The 300000 bytes fill
    // 146 sectors of 2048 and part of a 147th.
    uint32_t x = 12345;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return v;
}

const std::string& iso_path() {
    static const std::string path = [] {
        const std::string root = work_dir() + "/isoroot";
        fs::create_directories(root + "/DATA/SUB");
        fs::create_directories(root + "/MANY");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before xorriso reads the tree.
        std::ofstream(root + "/SYSTEM.CNF", std::ios::binary) << k_system_cnf;
        write_all(root + "/SLUS_123.45", exe_contents());
        std::ofstream(root + "/DATA/FILE.BIN", std::ios::binary) << "file in a folder\n";
        std::ofstream(root + "/DATA/SUB/DEEP.TXT", std::ios::binary) << "two levels down\n";
        // An ISO 9660 directory record takes at least 33 bytes plus the name, so sixty of them
        // need over 2500 bytes and the MANY directory spans more than one 2048-byte sector.
        for (int i = 1; i <= 60; ++i)
            std::ofstream(root + "/MANY/FILE" + std::to_string(i) + ".TXT", std::ios::binary) << "n" << i << "\n";
        const std::string iso = work_dir() + "/test.iso";
        need(run({ZENDREL_XORRISO, "-as", "mkisofs", "-o", iso, "-V", "ZENDREL_TEST", root}), "xorriso");
        return iso;
    }();
    return path;
}

const std::string& mode1_cue() {
    static const std::string p = make_cue("mode1.cue", {"mode1:" + iso_path()});
    return p;
}

const std::string& mode2_cue() {
    static const std::string p = make_cue("mode2.cue", {"mode2:" + iso_path()});
    return p;
}

const std::string& multi_cue() {
    // With D data sectors, audio:300 stores 300 sectors of which the first 150 are pregap, so
    // track 2 starts at D+150. audiogap:200 adds a 150-sector gap before its 200 sectors, so track
    // 3 starts at D+450 and the disc ends at D+650.
    static const std::string p = make_cue("multi.cue", {"--split", "mode2:" + iso_path(), "audio:300", "audiogap:200"});
    return p;
}

const std::string& multi_single_cue() {
    static const std::string p = make_cue("single.cue", {"mode2:" + iso_path(), "audio:300", "audiogap:200"});
    return p;
}

const std::string& cooked_cue() {
    static const std::string p = [] {
        const std::string cue = work_dir() + "/cooked.cue";
        // Only the bare file name goes into the sheet, which works because the sheet and the ISO
        // share the work folder.
        std::ofstream(cue, std::ios::binary) << "FILE \"" << fs::path(iso_path()).filename().string()
                                             << "\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n";
        return cue;
    }();
    return p;
}

std::string chd_of(const std::string& cue, const std::string& codecs) {
    static std::map<std::string, std::string> made;
    const std::string key = cue + "|" + codecs;
    if (auto it = made.find(key); it != made.end()) return it->second;
    // The codec list becomes part of the file name, so CHDs of one sheet do not overwrite each
    // other: mode1.cue gives mode1-default.chd for an empty list and mode1-a_b.chd for "a,b".
    std::string suffix = codecs.empty() ? "default" : codecs;
    for (char& c : suffix)
        if (c == ',') c = '_';
    const std::string out = fs::path(cue).replace_extension("").string() + "-" + suffix + ".chd";
    std::vector<std::string> argv = {ZENDREL_CHDMAN, "createcd", "-i", cue, "-o", out, "-f"};
    if (!codecs.empty()) {
        argv.push_back("-c");
        argv.push_back(codecs);
    }
    need(std::string(ZENDREL_CHDMAN).size() > 0, "chdman was not found (scripts/setup.sh installs it)");
    need(run(argv), "chdman createcd " + out);
    // Recorded only after chdman succeeded, so a failed run is never handed out as a finished
    // image.
    made[key] = out;
    return out;
}

std::string chd_with_unreadable_hunk(const std::string& cue, uint32_t lba, const std::string& out) {
    // The sheet and its BIN side by side in the work folder, so that chdman
    // writes nothing beside the original.
    const fs::path folder = fs::path(work_dir()) / ("hunk-" + fs::path(out).stem().string());
    fs::create_directories(folder);
    const fs::path sheet = folder / fs::path(cue).filename();
    fs::copy_file(cue, sheet, fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(cue).replace_extension(".bin"), folder / fs::path(cue).filename().replace_extension(".bin"),
                  fs::copy_options::overwrite_existing);
    std::vector<uint8_t> chd = read_all(chd_of(sheet.string(), "none"));
    // CHD header and map fields are big-endian. at() throws if a field lies outside the file.
    const auto be = [&chd](size_t at, int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | chd.at(at + i);
        return v;
    };
    // The size test comes first so that the header reads stay in range. The map has plain 4-byte
    // entries only when the CHD is uncompressed, and the patch below relies on that.
    need(chd.size() > 124 && be(12, 4) == 5 && be(16, 4) == 0, "an uncompressed CHD version 5");
    const uint64_t map = be(40, 8), hunk_bytes = be(56, 4), unit_bytes = be(60, 4);
    need(unit_bytes != 0 && hunk_bytes % unit_bytes == 0, "whole sectors per hunk");
    // For example, with 19584-byte hunks and 2448-byte units a hunk holds 8 sectors, so lba 20
    // falls in hunk 2 and its entry is at map + 8. Sectors 16 to 23 become unreadable together.
    const uint64_t entry = map + 4 * (lba / (hunk_bytes / unit_bytes));
    need(entry + 4 <= chd.size() && be(entry, 4) != 0, "the sector's hunk is stored");
    // An entry counts in whole hunks, so this block number points far past the end of the file.
    // Only the copy in memory changes; the CHD that chd_of keeps stays intact.
    for (int i = 0; i < 4; ++i) chd[entry + i] = i == 0 ? 0x00 : 0xFF;  // block 0x00FFFFFF
    write_all(out, chd);
    return out;
}

}  // namespace disc_test
