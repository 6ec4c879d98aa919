// A second program on a card folder: binds the default cards of the folder
// (argv[1]), saves sector 5 of card 1 with the pattern of seed argv[2] through
// the serial port as a game does, and ends as the program does (flush, then
// the rescue of unsaved cards). Notices are printed as "NOTICE: <text>".
#include <cstdio>
#include <cstdlib>

#include "card_fixture.h"

namespace {
void print_notice(const char* text) { std::printf("NOTICE: %s\n", text); }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    doubles::reset();
    sio_set_legacy_cfg(0);
    sio_init();
    memcard_set_notice(print_notice);
    memcard_init_slots(argv[1], nullptr);
    const std::vector<std::uint8_t> data = pattern(static_cast<std::uint8_t>(std::atoi(argv[2])));
    exchange(0, write_script(5, data, xor_checksum(0, 5, data)));
    memcard_flush_all();
    memcard_rescue_unsaved();
    std::fflush(stdout);
    return 0;
}
