// The CUE sheet scan that finds a stock disc's data file for the derived-disc
// decoder: any sheet text either names a file (the first FILE line's name, next
// to the sheet) or is refused with the sheet's path; the name never runs past
// its line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_common.h"
#include "mods/runtime/runtime_state.h"

using namespace zendrel_fuzz;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    const char* texts[] = {"FILE \"game.bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n",
                           "file data.bin BINARY\n", "REM x\n\tFiLe\t\"a b.bin\" BINARY\n", "FILE \"open BINARY\n",
                           "FILE\n", "TRACK 01 AUDIO\n"};
    std::vector<std::vector<uint8_t>> out;
    for (const char* t : texts) out.emplace_back(t, t + std::strlen(t));
    return out;
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz_mod_cue_source: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path sheet = put_file("game.cue", data, size);
    const std::string name = QuillomarV4::cue_first_file_name(std::string(reinterpret_cast<const char*>(data), size));
    if (name.find('\n') != std::string::npos) fault("name runs past its line", name);
    std::string error;
    const std::filesystem::path source = QuillomarV4::raw_image_path(sheet, &error);
    if (name.empty()) {
        if (!source.empty()) fault("a source without a FILE name", source.string());
        if (error != "disc CUE has no source file: " + sheet.string()) fault("wrong refusal", error);
        return 0;
    }
    if (source != (sheet.parent_path() / name).lexically_normal()) fault("source is not the named file", source.string());
    return 0;
}
