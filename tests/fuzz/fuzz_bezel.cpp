// The bezel artwork loader from arbitrary file bytes: a mod names the file, so
// it arrives in a downloaded archive. The loader reads it through the user
// file rule and decodes it with the texture packs' decoder; whatever it holds,
// the load ends with the picture or the "not loaded" line, within the
// decoder's size limits.
//
// Seeds: the checked-in pictures (corpus/bezel/), and progressive JPEG files
// over each of the decoder's work budgets written here, each checked to be
// refused by the loader while one scan fewer loads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "fuzz_jpeg_budget.h"
#include "host/services/host_services.h"
#include "host/startup/presentation_startup.h"

using namespace zendrel_fuzz;

namespace {

// The line the loader prints for the file's bytes.
std::string load_line(const std::vector<uint8_t>& bytes) {
    g_bezel_path = put_file("bezel.img", bytes.data(), bytes.size());
    const std::string out = scratch_dir() + "/stdout.txt";
    std::fflush(stdout);
    if (!std::freopen(out.c_str(), "w", stdout)) std::abort();
    presentation_load_bezel(scratch_dir());
    std::fflush(stdout);
    g_bezel_path.clear();
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const JpegBudgetSeed& seed : kJpegBudgetSeeds) {
        const std::vector<uint8_t> over = progressive_jpeg_of_scans(seed.side, seed.components, seed.scans);
        const std::vector<uint8_t> within = progressive_jpeg_of_scans(seed.side, seed.components, seed.scans - 1);
        const std::string size = std::to_string(seed.side) + "x" + std::to_string(seed.side);
        const char* fault = nullptr;
        if (load_line(within).find("bezel artwork " + size + " from ") == std::string::npos)
            fault = "one scan fewer does not load";
        else if (load_line(over).find("bezel artwork not loaded: ") == std::string::npos)
            fault = "the file loads";
        if (fault) {
            std::fprintf(stderr, "fuzz_bezel: seed check failed: %s: %s\n", seed.name, fault);
            std::_Exit(3);
        }
        out.push_back(over);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("bezel.img", data, size);
    g_bezel_path = path;
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    presentation_load_bezel(scratch_dir());
    g_bezel_path.clear();
    return 0;
}
