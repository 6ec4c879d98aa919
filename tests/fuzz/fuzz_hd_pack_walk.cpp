// The hash-named pack's folder walk over generated file names: each input line
// names an entry made in a fresh pack folder ("/" at the end makes a folder,
// "@" at the start a symbolic link to a file outside the pack); the first line
// decides the layout (a root with "Hashes.ini" and one *-texture-replacements
// folder, or the files in the root itself). An opened pack counts no more
// files than were made, and every entry it gives lies in its replacement folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/hd_texture_pack.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxNames = 64, kMaxName = 200;

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const char* s : {"root\nab-1.png\n00AB-0001.PNG\n1a2b3c4d-0.png\nab-cd-ef.png\nreadme.txt\n",
                          "folder\nab-1.png\nab-0001.png\nsub/\n@1-1.png\nFFFFFFFF-FFFFFFFF.PnG\n",
                          "folder\n.png\n-1.png\n1-.png\n123456789-1.png\n"})
        out.emplace_back(s, s + std::strlen(s));
    return out;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz_hd_pack_walk: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t at = 0; at <= text.size() && lines.size() <= kMaxNames;) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty()) return 0;
    const fs::path base = fs::path(scratch_dir()) / "walk";
    std::error_code ec;
    fs::remove_all(base, ec);
    const fs::path root = base / "pack";
    const bool in_root = lines[0] == "root";
    const fs::path folder = in_root ? root : root / "game-texture-replacements";
    fs::create_directories(folder, ec);
    fs::create_directories(base / "outside", ec);
    put_file("walk/outside/target.png", "x");
    if (!in_root) put_file("walk/pack/Hashes.ini", "ab-1 = Sky\n");
    size_t made = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string name = lines[i];
        bool link = false, dir = false;
        if (!name.empty() && name[0] == '@') link = true, name.erase(0, 1);
        if (!name.empty() && name.back() == '/') dir = true, name.pop_back();
        if (name.empty() || name.size() > kMaxName || name == "." || name == ".." ||
            name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
        const fs::path p = folder / name;
        std::error_code made_ec;
        if (fs::exists(fs::symlink_status(p, made_ec))) continue;
        made_ec.clear();
        bool ok = true;
        if (dir) fs::create_directory(p, made_ec);
        else if (link) fs::create_symlink(base / "outside" / "target.png", p, made_ec);
        else if (std::FILE* f = std::fopen(p.c_str(), "wb")) std::fclose(f);
        else ok = false;
        if (ok && !made_ec) ++made;
    }
    HdTexturePack* pack = nullptr;
    char error[512];
    if (!hd_texture_pack_create(root.c_str(), &pack, error, sizeof error)) return 0;
    HdTexturePackInfo info{};
    hd_texture_pack_get_info(pack, &info);
    if (info.png_files > made) fault("more files than were made");
    if (info.replacements + info.ambiguous > info.png_files) fault("more entries than files");
    const std::string prefix = fs::path(info.replacement_dir).lexically_normal().string();
    if (prefix.rfind(root.lexically_normal().string(), 0) != 0) fault("replacement folder outside the pack");
    for (uint32_t th : {0xABu, 0x1A2B3C4Du, 0xFFFFFFFFu, 0x1u}) {
        for (uint32_t ch : {0u, 1u, 0xFFFFFFFFu}) {
            HdTextureEntry entry{};
            if (hd_texture_pack_lookup(pack, th, ch, &entry) && entry.path &&
                std::string(entry.path).rfind(prefix, 0) != 0)
                fault("an entry outside the replacement folder");
        }
    }
    hd_texture_pack_destroy(pack);
    return 0;
}
