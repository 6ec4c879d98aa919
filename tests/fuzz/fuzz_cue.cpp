// CUE sheets: the sheet parser and the image reader opening the sheet, over two
// small track files beside it.
#include <cstdint>
#include <string>

#include "devices/disc/cue_sheet.h"
#include "fuzz_common.h"
#include "fuzz_disc_util.h"

using namespace zendrel_fuzz;

namespace {

// The sheets name a.bin and b.iso, the two files made once at start-up, so their tracks can
// resolve. The third spans both files with pregap, postgap and two indexes; the last drops the
// quotes and leading zeros and names a file that is not created.
std::vector<std::vector<uint8_t>> seeds() {
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    return {
        text("FILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"),
        text("FILE \"b.iso\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n"),
        text("FILE \"a.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
             "    PREGAP 00:02:00\n    INDEX 00 00:00:10\n    INDEX 01 00:00:12\n    POSTGAP 00:00:05\n"
             "FILE \"b.iso\" BINARY\n  TRACK 03 MODE1/2048\n    INDEX 01 00:00:00\nREM GAIN 1\n"),
        text("FILE a.bin BINARY\nTRACK 1 MODE2/2336\nINDEX 1 0:0:0\nFILE \"missing.bin\" WAVE\n"),
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    const std::vector<uint8_t> iso = tiny_iso();
    const std::vector<uint8_t> raw = raw_mode1(iso);
    // a.bin holds 2352-byte sectors and b.iso the same content in 2048-byte ones, matching the
    // track modes in the seeds.
    put_file("a.bin", raw.data(), raw.size());
    put_file("b.iso", iso.data(), iso.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("sheet.cue", data, size);
    QuillomarV4::parse_cue_sheet(path);
    PS1::ISOReader r;
    // The cap of 48 sectors bounds the sequential reads, however long a disc the sheet describes.
    if (r.Open(path)) walk_disc(r, 48);
    return 0;
}
