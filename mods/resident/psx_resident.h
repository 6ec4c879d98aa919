/* Resident packs: disc files of the effective disc held in memory, with
   artefacts a plug-in derives from them, cached in "PSXRES01" pack files. */
#ifndef ZENDREL_MODS_RESIDENT_PSX_RESIDENT_H
#define ZENDREL_MODS_RESIDENT_PSX_RESIDENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PSXResidentPack PSXResidentPack;
typedef struct PSXResidentSink PSXResidentSink;

/* Called once per file with its stored bytes (whole 2048-byte sectors);
   adds artefacts with psx_resident_emit; non-zero for success. */
typedef int (*PSXResidentDeriveFn)(PSXResidentSink* sink, uint32_t file_index, const uint8_t* bytes,
                                   uint32_t length, uint32_t stock, void* user);

typedef struct PSXResidentFileSpec {
    const char* path;
    uint32_t expected_size; /* 0: any size */
    const char* sha256;     /* 64 lowercase hex digits of the stored bytes, or null */
} PSXResidentFileSpec;

typedef struct PSXResidentSpec {
    uint32_t struct_size; /* at least 72 */
    const char* title;
    const char* format;
    const PSXResidentFileSpec* files;
    uint32_t file_count;
    uint32_t strict;         /* 1: a file that differs from its hash fails the preparation */
    uint32_t max_file_bytes; /* 0: 737280000 */
    PSXResidentDeriveFn derive;
    void* derive_user;
    uint32_t keep; /* older packs of this format kept; 0: 3 */
} PSXResidentSpec;

typedef struct PSXResidentGuestRange {
    uint32_t start;
    uint32_t end; /* exclusive */
} PSXResidentGuestRange;

const PSXResidentPack* psx_resident_prepare(const PSXResidentSpec* spec);
int psx_resident_emit(PSXResidentSink* sink, uint32_t file_index, uint32_t kind, const uint8_t* key,
                      const void* bytes, uint32_t size);

uint32_t psx_resident_file_count(const PSXResidentPack* pack);
const uint8_t* psx_resident_file(const PSXResidentPack* pack, uint32_t index, uint32_t* size, uint32_t* stored);
uint32_t psx_resident_file_lba(const PSXResidentPack* pack, uint32_t index);
uint32_t psx_resident_file_stock(const PSXResidentPack* pack, uint32_t index);
uint32_t psx_resident_modified_files(const PSXResidentPack* pack);
const uint8_t* psx_resident_find_lba(const PSXResidentPack* pack, uint32_t lba, uint32_t bytes, uint32_t* file);
uint32_t psx_resident_derived_count(const PSXResidentPack* pack);
const uint8_t* psx_resident_derived(const PSXResidentPack* pack, uint32_t index, uint32_t* file, uint32_t* kind,
                                    uint8_t key[16], uint32_t* size);
int psx_resident_guest_ranges_match(const PSXResidentGuestRange* ranges, uint32_t count, const char* sha256);
int psx_resident_record(const char* op, int32_t file, uint32_t lba, uint32_t bytes, uint32_t served);
int psx_resident_status_json(char* buffer, uint32_t size);
int psx_resident_events_json(char* buffer, uint32_t size, uint64_t first_frame, uint64_t last_frame,
                             uint32_t limit);

#ifdef __cplusplus
}
#endif

#endif
