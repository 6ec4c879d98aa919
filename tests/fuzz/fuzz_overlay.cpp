// The overlay runtime's readers of outside files: range manifests, cache file
// names, the ELF export reader and the publication ledger.
// ZENDREL_FUZZ_READER: 0 manifest, 1 cache name, 2 ELF exports, 3 ledger,
// 4 the start-up's environment file (".env", ".quillomar.env").
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_common.h"
#include "overlay/overlay_capture.h"
#include "overlay/overlay_internal.h"

using namespace zendrel_fuzz;

namespace {

#if ZENDREL_FUZZ_READER != 2  // the ELF exports' seed is the program's own file
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
#endif

std::vector<std::vector<uint8_t>> seeds() {
#if ZENDREL_FUZZ_READER == 0
    return {bytes("# quillomar overlay provenance hosted-v1\nS 80000000\nP 0123456789ABCDEF\n"
                  "F 80010000 1234ABCD\nR 80010000 100\nR 80010200 8\nF 80010204 0\nR 80010200 8\n"),
            bytes("S A0000000\r\nF A0020000 0\r\nR 80020000 4\r\n")};
#elif ZENDREL_FUZZ_READER == 1
    return {bytes("0001F000_89ABCDEF.so"), bytes("0001f000_89abcdef_00000000.so")};
#elif ZENDREL_FUZZ_READER == 2
    std::ifstream f("/proc/self/exe", std::ios::binary);
    std::vector<uint8_t> exe((std::istreambuf_iterator<char>(f)), {});
    return {exe};
#elif ZENDREL_FUZZ_READER == 4
    return {bytes("# store\n  PSX_OVERLAY_CAPTURES = 'a b/x.json'  \nPSX_OVERLAY_CAPTURE_ROOT=\"r\"\r\nX=1\n=\n")};
#else
    return {bytes(std::string(64, 'a') + " " + std::string(64, '0') + " 0002001e /tmp/c/g/gcc/x/000A0000_00000000.so\n")};
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
#if ZENDREL_FUZZ_READER == 0
    ovl::Manifest m;
    if (ovl::parse_manifest_bytes(data, size, &m)) {
        // Every accepted manifest has entries, each inside one of its ranges.
        if (m.entries.empty()) std::abort();
        if (!ovl::man_structurally_valid(&m.entries.back())) std::abort();
    }
#elif ZENDREL_FUZZ_READER == 1
    const std::string name(reinterpret_cast<const char*>(data), size);
    u32 region = 0, crc = 0;
    const size_t len = std::strlen(name.c_str());  // the parser reads up to the first NUL
    if (psx_overlay_cache_name_parse(name.c_str(), &region, &crc) == 1 && len != 20 && len != 29) std::abort();
#elif ZENDREL_FUZZ_READER == 2
    std::vector<std::string> names;
    ovl::elf_export_names(data, size, &names);
#elif ZENDREL_FUZZ_READER == 4
    OverlayEnvValues v;
    overlay_env_parse(reinterpret_cast<const char*>(data), size, &v);
    // A value is one line: never a line break, and nothing without its key.
    for (const std::string* value : {&v.captures, &v.capture_root})
        if (value->find('\n') != std::string::npos) std::abort();
    if ((!v.has_captures && !v.captures.empty()) || (!v.has_capture_root && !v.capture_root.empty())) std::abort();
#else
    std::vector<ovl::LedgerRecord> records;
    if (ovl::ledger_parse(data, size, &records)) {
        // What is accepted is written back to the same records.
        const std::string text = ovl::ledger_serialise(records);
        std::vector<ovl::LedgerRecord> again;
        if (!ovl::ledger_parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &again) ||
            again.size() != records.size())
            std::abort();
        for (size_t i = 0; i < again.size(); ++i)
            if (again[i].path != records[i].path || again[i].tag != records[i].tag ||
                std::memcmp(again[i].module_sha, records[i].module_sha, 32) != 0)
                std::abort();
    }
#endif
    return 0;
}
