// The launcher's check of a picked disc: validate_disc_for_launch and the
// identity behind it (volume, boot serial from SYSTEM.CNF, expected game ID,
// CRC-32, table of contents). The input replaces a small ISO9660 image from its
// volume descriptor (sector 16) on; the first byte picks the image opened
// directly or through a CUE sheet, and whether a CRC-32 and a netplay
// expectation are asked for.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devices/disc/disc_identity.h"
#include "fuzz_common.h"
#include "host/launcher/launcher.h"
#include "host/startup/startup.h"

using namespace zendrel_fuzz;

namespace {

constexpr size_t kFrom = 16 * 2048;

std::vector<std::vector<uint8_t>> seeds() {
    const std::vector<uint8_t> iso = tiny_iso();
    std::vector<std::vector<uint8_t>> out;
    for (uint8_t mode : {0, 1, 6}) {
        std::vector<uint8_t> s{mode};
        // Sectors 16 to 23 less one byte: the whole input within the run's length limit.
        s.insert(s.end(), iso.begin() + kFrom, iso.end() - 1);
        out.push_back(s);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    // No message boxes: the run is headless.
    g_headless = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> iso = tiny_iso();
    iso.resize(std::max(iso.size(), kFrom + size - 1));
    std::memcpy(iso.data() + kFrom, data + 1, size - 1);
    std::string path = put_file("disc.iso", iso.data(), iso.size());
    if (data[0] & 1) {
        path = put_file("disc.cue", std::string("FILE \"disc.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"));
    }
    (void)validate_disc_for_launch(path, data[0] & 8 ? "" : "SLUS-00001");
    if (data[0] & 2) {
        QuillomarV4::NetplayDiscExpect expect;
        expect.require_full_cue = true;
        expect.track_count = 1;
        expect.check_leadout = true;
        expect.leadout_lba = uint32_t(iso.size() / 2048);
        expect.toc_fingerprint = "00";
        const QuillomarV4::DiscIdentity id =
            QuillomarV4::identify_disc(path, "SLUS-00001", 0x12345678u, data[0] & 4, true, &expect);
        (void)id.message.size();
    }
    return 0;
}
