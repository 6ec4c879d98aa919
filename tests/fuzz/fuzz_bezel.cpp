// The bezel artwork loader from arbitrary file bytes: a mod names the file, so
// it arrives in a downloaded archive. The loader reads it through the user
// file rule and decodes it with the texture packs' decoder; whatever it holds,
// the load ends with the picture or the "not loaded" line, within the
// decoder's size limits.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "host/services/host_services.h"
#include "host/startup/presentation_startup.h"

using namespace zendrel_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("bezel.img", data, size);
    g_bezel_path = path;
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    presentation_load_bezel(scratch_dir());
    g_bezel_path.clear();
    return 0;
}
