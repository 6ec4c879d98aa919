// The user data of a raw CD sector, and the text that names a damaged one.
#include "devices/disc/raw_sector.h"

#include <cstdio>
#include <cstring>

namespace PS1 {

namespace {

constexpr uint8_t k_sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

}  // namespace

RawSectorForm raw_sector_user_data(const uint8_t* raw, uint8_t* out) {
    RawSectorForm form = RawSectorForm::bad_sync;
    // The mode byte counts only once the sync pattern matches, so a sector with both wrong is
    // reported as bad_sync.
    if (std::memcmp(raw, k_sync, sizeof k_sync) == 0)
        form = raw[15] == 1 ? RawSectorForm::mode1 : raw[15] == 2 ? RawSectorForm::mode2 : RawSectorForm::bad_mode;
    // Runs for damaged forms too, so out is overwritten whatever the result and callers must check
    // the form; raw needs at least 24 + 2048 = 2072 readable bytes.
    std::memcpy(out, raw + (form == RawSectorForm::mode1 ? 16 : 24), 2048);
    return form;
}

std::string damaged_sector_text(uint32_t lba, RawSectorForm form, const uint8_t* raw) {
    // Widened first so that adding 150 cannot wrap a large LBA. LBA 16 gives 166: 166 / 75 = 2
    // seconds, remainder 16, shown as 00:02:16.
    const uint64_t a = uint64_t(lba) + 150;
    char text[160];
    const int n = std::snprintf(text, sizeof text, "sector %u (%02u:%02u:%02u) is damaged: ", lba,
                                static_cast<unsigned>(a / 4500), static_cast<unsigned>(a / 75 % 60),
                                static_cast<unsigned>(a % 75));
    // Every form but bad_sync gets the mode text, so pass only damaged forms.
    if (form == RawSectorForm::bad_sync)
        std::snprintf(text + n, sizeof text - n, "its sync pattern is wrong");
    else
        std::snprintf(text + n, sizeof text - n, "its mode byte is %u, not 1 or 2", raw[15]);
    return text;
}

}  // namespace PS1
