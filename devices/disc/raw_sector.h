// The user data of a raw 2,352-byte CD sector: the one rule the disc reader,
// the CD-ROM drive and the text guard (through the reader) read a data sector by.
#pragma once

#include <cstdint>
#include <string>

namespace PS1 {

// What a raw sector's header says of it.
enum class RawSectorForm {
    mode1,     // sync pattern and mode byte 1: user data after the 16-byte header
    mode2,     // sync pattern and mode byte 2: user data after the 8-byte subheader too
    bad_sync,  // the 12 bytes of the sync pattern are not 00 FF x10 00
    bad_mode,  // the sync pattern holds, the mode byte is neither 1 nor 2
};

inline bool raw_sector_holds_data(RawSectorForm f) { return f == RawSectorForm::mode1 || f == RawSectorForm::mode2; }

// The form of `raw`, with its 2,048 user-data bytes copied into `out`: from
// byte 16 of a Mode 1 sector, from byte 24 of any other (a sector of an audio
// track has no header, and its bytes are taken as they lie). A sector of a
// data track whose form is bad_sync or bad_mode is damaged: to every reader
// of data it is a read error.
RawSectorForm raw_sector_user_data(const uint8_t* raw, uint8_t* out);

// "sector 812 (00:12:62) is damaged: its mode byte is 0, not 1 or 2": the
// sector by its LBA and its MSF (LBA + 150), and what is wrong in its header.
std::string damaged_sector_text(uint32_t lba, RawSectorForm form, const uint8_t* raw);

}  // namespace PS1
