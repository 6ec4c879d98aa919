// C interface of the disc image reader for the CD-ROM controller: the data view (image
// plus appended mod extents) and the CD-audio view (appended mod audio tracks).
#pragma once

#include <cstdint>

extern "C" {
typedef struct IsoHandle IsoHandle;  // a PS1::ISOReader

IsoHandle* iso_open(const char* path);
void iso_close(IsoHandle* handle);
int iso_read_sector(IsoHandle* handle, uint32_t lba, uint8_t* buffer, uint32_t length);
int iso_read_raw_sector(IsoHandle* handle, uint32_t lba, uint8_t* buffer, uint32_t length);
uint32_t iso_sector_count(IsoHandle* handle);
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
