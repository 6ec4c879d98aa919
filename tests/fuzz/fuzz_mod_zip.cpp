// Mod archive install from arbitrary bytes into a fresh mods root: whatever
// the archive holds, nothing may appear outside installed/ and .staging, and
// a refused archive leaves no staging folder behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_common.h"
#include "fuzz_mod_common.h"
#include "mods/package_manager.h"
#include "platform/checksum.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;
namespace fs = std::filesystem;

namespace {

// One entry of an archive written here: its bytes as stored, the method
// (0 stored, 8 deflate), the size and CRC its records declare.
struct ZipEntry {
    std::string name;
    std::vector<uint8_t> stored;
    uint16_t method;
    uint32_t size, crc;
};

void le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void le32(std::vector<uint8_t>& b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

std::vector<uint8_t> zip_of(const std::vector<ZipEntry>& entries) {
    std::vector<uint8_t> out, central;
    for (const ZipEntry& e : entries) {
        const uint32_t at = uint32_t(out.size());
        const auto head = [&](std::vector<uint8_t>& b, bool local) {
            le32(b, local ? 0x04034B50u : 0x02014B50u);
            if (!local) le16(b, 20);  // made by
            le16(b, 20);              // needed
            le16(b, 0);               // flags
            le16(b, e.method);
            le32(b, 0x00210000u);  // 1980-01-01 00:00
            le32(b, e.crc);
            le32(b, uint32_t(e.stored.size()));
            le32(b, e.size);
            le16(b, uint16_t(e.name.size()));
            le16(b, 0);  // extra
            if (!local) {
                le16(b, 0);  // comment
                le16(b, 0);  // disk
                le16(b, 0);  // internal attributes
                le32(b, 0);  // external attributes
                le32(b, at);
            }
            b.insert(b.end(), e.name.begin(), e.name.end());
        };
        head(out, true);
        out.insert(out.end(), e.stored.begin(), e.stored.end());
        head(central, false);
    }
    const uint32_t dir_at = uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    le32(out, 0x06054B50u);
    le16(out, 0);
    le16(out, 0);
    le16(out, uint16_t(entries.size()));
    le16(out, uint16_t(entries.size()));
    le32(out, uint32_t(central.size()));
    le32(out, dir_at);
    le16(out, 0);
    return out;
}

ZipEntry stored_entry(const std::string& name, const std::vector<uint8_t>& bytes) {
    return {name, bytes, 0, uint32_t(bytes.size()), crc32_compute(bytes.data(), bytes.size())};
}

// A deflated entry whose stream is one stored deflate block, with the CRC its
// records declare changed.
ZipEntry deflated_entry_with_bad_crc(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> stream = {0x01};
    le16(stream, uint32_t(bytes.size()));
    le16(stream, uint32_t(~bytes.size() & 0xFFFF));
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    return {name, stream, 8, uint32_t(bytes.size()), crc32_compute(bytes.data(), bytes.size()) ^ 0x1u};
}

[[noreturn]] void check_failed(const std::string& what) {
    std::fprintf(stderr, "fuzz_mod_zip: seed check failed: %s\n", what.c_str());
    std::_Exit(3);
}

// Installs `archive`; the refusal's message, or "" when it installed.
std::string install(const std::vector<uint8_t>& archive);

// The fixtures, and two archives written here, each checked to reach its
// path: an entry larger than the reader's first buffer (1 MiB), read whole
// as the buffer grows, and a deflated entry whose CRC does not match.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const char* name : {"good", "comment", "descriptor", "dotdot", "link", "duplicate", "normalised_duplicate",
                             "encrypted", "badcrc", "top", "slashversion"})
        out.push_back(fixture_bytes(std::string("zips/") + name + ".zip"));
    const std::string text = "format_version = 1\nid = \"big\"\nversion = \"1.0.0\"\nname = \"Big\"\n[[target]]\n"
                             "game_id = \"*\"\n";
    const std::vector<uint8_t> manifest(text.begin(), text.end());
    std::vector<uint8_t> large((3u << 20) / 2);
    for (size_t i = 0; i < large.size(); ++i) large[i] = uint8_t(i * 7 + (i >> 12));
    const std::vector<uint8_t> big = zip_of({stored_entry("manifest.toml", manifest), stored_entry("large.bin", large)});
    if (const std::string e = install(big); !e.empty()) check_failed("the archive of a 1.5 MiB entry is refused: " + e);
    const std::vector<uint8_t> badcrc =
        zip_of({stored_entry("manifest.toml", manifest), deflated_entry_with_bad_crc("x.bin", {'d', 'e', 'f', 'l'})});
    if (install(badcrc) != "ZIP entry checksum failed: x.bin")
        check_failed("the deflated entry with a wrong CRC is not refused for it: " + install(badcrc));
    out.push_back(big);
    out.push_back(badcrc);
    return out;
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz_mod_zip: %s %s\n", what, detail.c_str());
    std::abort();
}

std::string install(const std::vector<uint8_t>& archive) {
    const fs::path root = scratch_dir() + "/seed-mods";
    fs::remove_all(root);
    fs::create_directories(root);
    ModPackageManager manager(root);
    std::string id, version, error;
    const bool ok = manager.install_archive(put_file("seed.zip", archive.data(), archive.size()), &id, &version, &error);
    if (ok && !fs::is_regular_file(root / "installed" / id / version / "large.bin")) return "installed without the entry";
    return ok ? "" : error;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = scratch_dir() + "/mods";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string archive = put_file("archive.zip", data, size);
    ModPackageManager manager(root);
    std::string id, version, error;
    const bool ok = manager.install_archive(archive, &id, &version, &error);
    if (!ok && error.empty()) fault("refusal without a message");
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(root);
        const std::string top = rel.begin()->string();
        if (top != "installed" && top != ".staging") fault("entry outside installed/ and .staging:", rel.string());
    }
    if (!ok && fs::exists(root / ".staging") && !fs::is_empty(root / ".staging"))
        fault("staging folder left after", error);
    if (ok && !fs::is_regular_file(root / "installed" / id / version / "manifest.toml"))
        fault("installed without its manifest", id + "/" + version);
    return 0;
}
