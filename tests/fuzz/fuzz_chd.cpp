// CHD images: the container reader (header, map, metadata, every hunk up to a
// bound) and the disc reader over it.
#include <cstdint>
#include <string>
#include <vector>

#include "devices/disc/chd/chd.h"
#include "fuzz_common.h"
#include "fuzz_disc_util.h"

using namespace zendrel_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("image.chd", data, size);
    chd_file* f = nullptr;
    if (chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &f) == CHDERR_NONE) {
        const chd_header* h = chd_get_header(f);
        if (h) {
            std::vector<uint8_t> hunk(h->hunkbytes);
            for (uint32_t i = 0; i < h->totalhunks && i < 64; ++i) chd_read(f, i, hunk.data());
        }
        char meta[256];
        uint32_t len = 0;
        for (uint32_t i = 0; i < 4; ++i)
            chd_get_metadata(f, CDROM_TRACK_METADATA2_TAG, i, meta, sizeof meta, &len, nullptr, nullptr);
        chd_close(f);
    }
    PS1::ISOReader r;
    if (r.Open(path)) walk_disc(r, 64);
    return 0;
}
