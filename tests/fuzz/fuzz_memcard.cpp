// Memory-card image files: the summary of a file, binding it to a slot, reading
// every frame, a write and a flush (through the temporary file).
#include <cstdint>
#include <string>
#include <vector>

#include "devices/sio/memcard.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<uint8_t> card(MEMCARD_SIZE, 0);
    memcard_format(card.data());
    std::vector<uint8_t> short_card(card.begin(), card.begin() + 8192);
    return {card, short_card};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    memcard_init(scratch_dir().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("card.mcd", data, size);
    MemcardSummary summary;
    memcard_summary_path(path.c_str(), &summary);
    if (memcard_rebind_path(0, path.c_str()) == 0 && memcard_reload_bound() >= 0 && memcard_is_present(0)) {
        uint8_t frame[128];
        for (uint32_t s = 0; s < MEMCARD_FRAMES + 2; ++s) memcard_read_sector(0, s, frame);
        memcard_write_sector(0, 1, frame);
        memcard_flush(0);
    }
    memcard_rebind_path(0, nullptr);
    return 0;
}
