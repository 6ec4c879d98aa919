// Derived discs: a VCDIFF patch turns the stock image file into a modified
// image, built once per plan by the external xdelta3 decoder into a private
// cache under the mods root and checked by size and SHA-256.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "devices/disc/cue_sheet.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "mods/runtime/runtime_state.h"

namespace fs = std::filesystem;

namespace QuillomarV4 {

namespace {

// Read once when a decode starts, to fix its deadline; a later change does not reach a decode that
// is already waiting. The default is 30 * 60 * 1000 = 1,800,000 ms, half an hour.
uint32_t s_decoder_limit_ms = 30u * 60u * 1000u;

// Errors from the file system count as "not a regular file" instead of being thrown. Symbolic
// links are followed.
bool is_regular(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// QUILLOMAR_XDELTA3 when set and not empty; else "xdelta3" beside the program
// (the parent of the mods root); else the decoder found on PATH. The path
// beside the program is named when none exists.
fs::path find_decoder(const fs::path& mods_root) {
    // The override is returned without a look at the disk. prepare_derived_disc tests it
    // afterwards, so a wrong override stops the build with that path in the message and does not
    // fall back to the other places.
    if (auto env = platform_env_get("QUILLOMAR_XDELTA3"); env && !env->empty()) return fs::path(*env);
    // Made absolute first because a relative root such as "mods" has an empty parent path. With
    // "/opt/game/mods" the result is "/opt/game/xdelta3".
    const fs::path beside = fs::absolute(mods_root).parent_path() / "xdelta3";
    if (is_regular(beside)) return beside;
    if (auto path = platform_env_get("PATH")) {
        std::stringstream dirs(*path);
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            // Empty and relative PATH entries are skipped, so the current directory cannot decide
            // which program is run.
            if (dir.empty() || !fs::path(dir).is_absolute()) continue;
            const fs::path candidate = fs::path(dir) / "xdelta3";
            if (is_regular(candidate)) return candidate;
        }
    }
    return beside;
}

// The sidecar records the hash, size and modification time a cached image
// had when it was last checked.
std::string sidecar_text(const std::string& sha256, uint64_t size, const fs::path& file) {
    std::error_code ec;
    const auto mtime = fs::last_write_time(file, ec);
    // The empty text is a signal to both users of this function: sidecar_matches refuses it and
    // write_sidecar writes nothing, so an unreadable time leads to a full hash instead of a false
    // match.
    if (ec) return {};
    return sha256 + " " + std::to_string(size) + " " + std::to_string(mtime.time_since_epoch().count()) + "\n";
}

// Compares the whole record, so a change of expected hash, size or modification time makes the
// match fail. Reading stops at 256 bytes; a shorter file is cut to what was read before the
// comparison.
bool sidecar_matches(const fs::path& sidecar, const std::string& expected) {
    std::ifstream in(sidecar, std::ios::binary);
    if (!in || expected.empty()) return false;
    std::string text(256, '\0');
    in.read(text.data(), (std::streamsize)text.size());
    text.resize((size_t)in.gcount());
    return text == expected;
}

void write_sidecar(const fs::path& sidecar, const std::string& text) {
    if (!text.empty()) platform_write_file_atomically(sidecar.string(), text.data(), text.size());
}

}  // namespace

void mod_runtime_set_decoder_time_limit_ms(uint32_t ms) { s_decoder_limit_ms = ms; }

// Returns the name in the first usable FILE line, without the type word behind it, or an empty
// string when there is none. Malformed lines are skipped and the search goes on.
std::string cue_first_file_name(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t i = line.find_first_not_of(" \t");
        // Four letters and at least one more character are needed. The npos test must come first,
        // since the subtraction would be meaningless for a blank line.
        if (i == std::string::npos || line.size() - i < 5) continue;
        std::string keyword = line.substr(i, 4);
        for (char& c : keyword) c = (char)std::toupper((unsigned char)c);
        if (keyword != "FILE") continue;
        i = line.find_first_not_of(" \t", i + 4);
        if (i == std::string::npos) continue;
        // A quoted name may hold blanks: FILE "My Game.bin" BINARY gives My Game.bin. An unquoted
        // name ends at the first blank, so FILE game.bin BINARY gives game.bin.
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) continue;
            return line.substr(i + 1, close - i - 1);
        }
        const size_t stop = line.find_first_of(" \t", i);
        return line.substr(i, stop == std::string::npos ? std::string::npos : stop - i);
    }
    return {};
}

// Gives the path of the image that serves as the patch source. Anything but a .cue, in either
// letter case, is returned unchanged; a cue sheet is replaced by the first file it names. An empty
// path means failure, with the reason in error when that is not null.
fs::path raw_image_path(const fs::path& stock, std::string* error) {
    std::string ext = stock.extension().string();
    for (char& c : ext) c = (char)std::tolower((unsigned char)c);
    if (ext != ".cue") return stock;
    // No larger file is a cue sheet: it is not read.
    std::error_code ec;
    // A failed size query is not reported here. Control goes on to the open below, which has its
    // own message for a file that cannot be read.
    const uintmax_t size = fs::file_size(stock, ec);
    if (!ec && size > k_cue_sheet_max_bytes) {
        if (error)
            *error = "disc CUE is larger than a cue sheet can be (" + std::to_string(size) +
                     " bytes, more than 1 MiB): " + stock.string();
        return {};
    }
    std::ifstream in(stock, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open disc CUE: " + stock.string();
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = cue_first_file_name(text.str());
    if (name.empty()) {
        if (error) *error = "disc CUE has no source file: " + stock.string();
        return {};
    }
    // The name is taken relative to the cue sheet, not to the current directory: "discs/game.cue"
    // naming game.bin gives "discs/game.bin".
    return (stock.parent_path() / name).lexically_normal();
}

// Tests type and size but not content, which makes it a cheap first test. prepare_derived_disc
// uses it on the cached image and on a fresh build, and follows it with a sidecar or hash check in
// both cases.
bool valid_cached_disc(const fs::path& path, const ModResolution::DerivedDisc& disc) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || ec) return false;
    const uintmax_t size = fs::file_size(path, ec);
    return !ec && size == disc.output_size;
}

bool run_xdelta_decode(const fs::path& decoder, const fs::path& source, const fs::path& patch,
                       const fs::path& output, uint64_t output_size, std::string* error) {
    PlatformProcessOptions options;
    options.program = fs::absolute(decoder).string();
    // -d decodes, -s names the source image, -f allows overwriting the output and -n turns off the
    // decoder's own checksums. The result is therefore proved by the SHA-256 check in
    // prepare_derived_disc, which must stay.
    options.arguments = {"-f", "-n", "-d", "-s", source.string(), patch.string(), output.string()};
    std::string why;
    PlatformProcess* child = platform_process_start(options, &why);
    if (!child) {
        if (error) *error = "cannot start trusted xdelta3 decoder: " + why;
        return false;
    }
    // Waits in short steps so that a runaway output is stopped early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_decoder_limit_ms);
    int exit_code = 1;
    for (;;) {
        const PlatformWaitResult r = platform_process_wait_for(child, 100, &exit_code);
        if (r == PlatformWaitResult::exited) break;
        if (r == PlatformWaitResult::failed) {
            // A failed wait is turned into a nonzero code so that it takes the error return below,
            // whatever the call left in exit_code.
            exit_code = 1;
            break;
        }
        std::error_code ec;
        // Until the decoder has created its output the size query fails, which does not count as
        // too big. Reaching exactly output_size is allowed. The size is sampled between waits of
        // up to 100 ms, so the caller still has to check the final size.
        const uintmax_t grown = fs::file_size(output, ec);
        const bool too_big = !ec && grown > output_size;
        if (too_big || std::chrono::steady_clock::now() >= deadline) {
            // Kill, wait, then close: the wait lets the child end before its handle is given up
            // and before the caller removes the partial output.
            platform_process_kill(child);
            platform_process_wait(child, &exit_code);
            platform_process_close(child);
            if (error)
                *error = too_big ? "trusted xdelta3 decoder output exceeds the expected size"
                                 : "trusted xdelta3 decoder timed out";
            return false;
        }
    }
    platform_process_close(child);
    if (exit_code != 0) {
        if (error) *error = "trusted xdelta3 decoder failed with exit code " + std::to_string(exit_code);
        return false;
    }
    return true;
}

// Sets effective to an image that matches the plan, from the cache or newly built. On failure it
// returns false and leaves effective untouched. The patch is hashed before the cache is consulted,
// so a changed patch file stops even a plan whose image is already cached.
bool prepare_derived_disc(const ModResolution::DerivedDisc& disc, const std::string& fingerprint, fs::path& effective) {
    RuntimeMods& s = state();
    std::string hash;
    if (!sha256_file(disc.patch, hash, &s.last_error) || hash != disc.patch_sha256) {
        if (!(hash.empty() && disc.patch_sha256.empty())) s.last_error = disc.package + ": derived-disc patch checksum failed";
        return false;
    }
    const fs::path cache = s.manager.root / "cache";
    const fs::path target = cache / (fingerprint + ".bin");
    const fs::path sidecar = cache / (fingerprint + ".bin.sha256");
    if (valid_cached_disc(target, disc)) {
        // Short way: a matching sidecar shows that size and time are unchanged since the last full
        // check, which saves hashing the whole image.
        if (sidecar_matches(sidecar, sidecar_text(disc.output_sha256, disc.output_size, target))) {
            effective = target;
            return true;
        }
        std::string cached;
        // The sidecar is absent or stale, but the image may still be right, for instance after its
        // time was changed. A good hash renews the sidecar; a bad one falls through to a rebuild.
        if (sha256_file(target, cached, nullptr) && cached == disc.output_sha256) {
            write_sidecar(sidecar, sidecar_text(disc.output_sha256, disc.output_size, target));
            effective = target;
            return true;
        }
    }
    std::error_code ec;
    fs::create_directories(cache, ec);
    if (ec) {
        s.last_error = "cannot create derived-disc cache: " + ec.message();
        return false;
    }
    const fs::path decoder = find_decoder(s.manager.root);
    if (!is_regular(decoder)) {
        s.last_error = "this mod needs the trusted xdelta3 decoder, but it is missing: " + decoder.string();
        return false;
    }
    const fs::path source = raw_image_path(s.source_disc_path, &s.last_error);
    if (source.empty()) return false;
    // The process id keeps two processes that build the same plan from writing to one file. Being
    // in the cache directory, the file can be renamed onto the target without a copy.
    const fs::path temp = cache / (fingerprint + ".tmp." + std::to_string((long)::getpid()));
    fs::remove(temp, ec);
    std::printf("quillomar: building derived disc for %s...\n", disc.package.c_str());
    std::fflush(stdout);
    if (!run_xdelta_decode(decoder, source, disc.patch, temp, disc.output_size, &s.last_error)) {
        fs::remove(temp, ec);
        return false;
    }
    if (!valid_cached_disc(temp, disc)) {
        fs::remove(temp, ec);
        s.last_error = disc.package + ": derived disc has the wrong output size";
        return false;
    }
    std::string built;
    // The hash is taken while the image still has its temporary name, so a wrong build is removed
    // without ever replacing the target.
    const bool hashed = sha256_file(temp, built, &s.last_error);
    if (!hashed || built != disc.output_sha256) {
        fs::remove(temp, ec);
        if (!(!hashed && disc.output_sha256.empty())) s.last_error = disc.package + ": derived disc checksum failed";
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // Second try for a rename that did not replace an existing target. The retry overwrites
        // ec, so the test below sees its result and not that of the removal.
        fs::remove(target, ec);
        fs::rename(temp, target, ec);
        if (ec) {
            // A separate code keeps the rename error in ec for the message.
            std::error_code ignored;
            fs::remove(temp, ignored);
            s.last_error = "cannot publish derived-disc cache: " + ec.message();
            return false;
        }
    }
    // Must follow the rename, because the text includes the modification time read from the target
    // path. If no sidecar gets written the image is still usable, and the next run hashes it
    // again.
    write_sidecar(sidecar, sidecar_text(disc.output_sha256, disc.output_size, target));
    std::printf("quillomar: cached derived disc %s\n", target.string().c_str());
    std::fflush(stdout);
    effective = target;
    return true;
}

}  // namespace QuillomarV4
