// C interface of the disc image reader for the CD-ROM controller: the data view (image
// plus appended mod extents) and the CD-audio view (appended mod audio tracks).
#pragma once

#include <cstdint>
#include <memory>

namespace PS1 {
class ISOReader;
}

extern "C" {
typedef struct IsoHandle IsoHandle;  // a share of a PS1::ISOReader

IsoHandle* iso_open(const char* path);
void iso_close(IsoHandle* handle);
int iso_read_sector(IsoHandle* handle, uint32_t lba, uint8_t* buffer, uint32_t length);
int iso_read_raw_sector(IsoHandle* handle, uint32_t lba, uint8_t* buffer, uint32_t length);
// The 2,048 user-data bytes of `raw`, the raw sector read at lba, by the reader's
// rule: 1, or 0 for a damaged sector of a data track (iso_last_error names it).
int iso_raw_sector_user_data(IsoHandle* handle, uint32_t lba, const uint8_t* raw, uint8_t* data);
// Why the reader's last read failed ("" when it gave no reason).
const char* iso_last_error(IsoHandle* handle);
uint32_t iso_sector_count(IsoHandle* handle);
// 1 when lba lies in the disc's file system but past the end of its cut data
// track (the image holds fewer sectors than its volume descriptor gives).
int iso_past_cut(IsoHandle* handle, uint32_t lba);
// "its file x.bin holds 836 of the 1,012 sectors its file system gives: the
// image is cut short", or "" when the image is whole.
const char* iso_cut_warning(IsoHandle* handle);
// Why audio tracks of the cue sheet are left out of the table of contents, or "".
const char* iso_track_warning(IsoHandle* handle);
int iso_track_count(IsoHandle* handle);
uint32_t iso_track_start_lba(IsoHandle* handle, int track);
uint32_t iso_track_pregap_lba(IsoHandle* handle, int track);
int iso_track_is_audio(IsoHandle* handle, int track);
int iso_cdda_track_count(IsoHandle* handle);
uint32_t iso_cdda_track_start_lba(IsoHandle* handle, int track);
uint32_t iso_cdda_track_pregap_lba(IsoHandle* handle, int track);
int iso_cdda_track_is_audio(IsoHandle* handle, int track);
uint32_t iso_cdda_sector_count(IsoHandle* handle);
int iso_read_cdda_sector(IsoHandle* handle, uint32_t lba, uint8_t* buffer, uint32_t length);
}

// A handle on a reader already open (a start's mounted disc), which it
// shares; null when the reader is not open. iso_close drops the share.
IsoHandle* iso_adopt(std::shared_ptr<PS1::ISOReader> reader);
