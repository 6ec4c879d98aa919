// CRC-32 and SHA-256 shared by disc identity, BIOS checks, savestates and mods.
#pragma once

#include <cstddef>
#include <cstdint>

// Continues a reflected CRC-32 (polynomial 0xEDB88320) from the raw register value
// `crc`; no inversion on either side.
uint32_t crc32_update(uint32_t crc, const void* data, size_t size);
// The standard CRC-32 (the value zlib's crc32 gives).
uint32_t crc32_compute(const void* data, size_t size);

struct PsxSha256Context {
    uint32_t state[8];
    uint64_t total;
    uint8_t buffer[64];
    uint64_t buffered;
};

void psx_sha256_init(PsxSha256Context* ctx);
void psx_sha256_update(PsxSha256Context* ctx, const void* data, size_t len);
void psx_sha256_final(PsxSha256Context* ctx, uint8_t out32[32]);
void psx_sha256_compute(const void* data, size_t len, uint8_t out32[32]);
// 0 = digest written, 1 = the file cannot be opened, 2 = reading failed (out32 untouched).
int psx_sha256_file(const char* path, uint8_t out32[32]);
