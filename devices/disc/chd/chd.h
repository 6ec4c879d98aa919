// Reader for CHD (compressed hunks of data) images, version 5, as used for CD images.
// Five calls open an image, describe it, read its metadata and hunks, and close it.
#pragma once

#include <cstdint>

#define CHD_MAKE_TAG(a, b, c, d) \
    ((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d)))

constexpr uint32_t CHD_OPEN_READ = 1;
constexpr uint32_t CDROM_TRACK_METADATA_TAG = CHD_MAKE_TAG('C', 'H', 'T', 'R');
constexpr uint32_t CDROM_TRACK_METADATA2_TAG = CHD_MAKE_TAG('C', 'H', 'T', '2');

enum chd_error : int {
    CHDERR_NONE = 0,
    CHDERR_NO_INTERFACE = 1,
    CHDERR_OUT_OF_MEMORY = 2,
    CHDERR_INVALID_FILE = 3,
    CHDERR_INVALID_PARAMETER = 4,
    CHDERR_INVALID_DATA = 5,
    CHDERR_FILE_NOT_FOUND = 6,
    CHDERR_REQUIRES_PARENT = 7,
    CHDERR_FILE_NOT_WRITEABLE = 8,
    CHDERR_READ_ERROR = 9,
    CHDERR_WRITE_ERROR = 10,
    CHDERR_CODEC_ERROR = 11,
    CHDERR_INVALID_PARENT = 12,
    CHDERR_HUNK_OUT_OF_RANGE = 13,
    CHDERR_DECOMPRESSION_ERROR = 14,
    CHDERR_COMPRESSION_ERROR = 15,
    CHDERR_CANT_CREATE_FILE = 16,
    CHDERR_CANT_VERIFY = 17,
    CHDERR_NOT_SUPPORTED = 18,
    CHDERR_METADATA_NOT_FOUND = 19,
    CHDERR_INVALID_METADATA_SIZE = 20,
    CHDERR_UNSUPPORTED_VERSION = 21,
};

struct chd_header {
    uint32_t length = 0;          // header length in bytes
    uint32_t version = 0;         // 5
    uint32_t compression[4] = {}; // codec tags, 0 = none
    uint64_t logicalbytes = 0;    // uncompressed size
    uint64_t mapoffset = 0;
    uint64_t metaoffset = 0;
    uint32_t hunkbytes = 0;       // bytes per hunk
    uint32_t unitbytes = 0;       // bytes per unit (one CD frame: 2448)
    uint32_t totalhunks = 0;
    uint64_t unitcount = 0;
    uint8_t rawsha1[20] = {};
    uint8_t sha1[20] = {};
    uint8_t parentsha1[20] = {};
};

struct chd_file;

// Opens an image read-only (mode CHD_OPEN_READ); images that need a parent are refused.
chd_error chd_open(const char* filename, uint32_t mode, chd_file* parent, chd_file** chd);
void chd_close(chd_file* chd);
const chd_header* chd_get_header(const chd_file* chd);
// Decodes hunk `hunknum` into buffer (hunkbytes bytes); the hunk's CRC is checked.
chd_error chd_read(chd_file* chd, uint32_t hunknum, void* buffer);
// The searchindex-th metadata entry with tag searchtag (0 matches any tag); copies at
// most outputlen bytes.
chd_error chd_get_metadata(chd_file* chd, uint32_t searchtag, uint32_t searchindex, void* output,
                           uint32_t outputlen, uint32_t* resultlen, uint32_t* resulttag, uint8_t* resultflags);
const char* chd_error_string(chd_error err);
