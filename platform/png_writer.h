// Uncompressed PNG writing (8-bit RGB, stored deflate blocks, CRC-32 and
// Adler-32 computed here) for screenshots and image dumps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Writes one PNG chunk: big-endian length, the four type bytes, the data and
// the CRC-32 of type and data. Returns false when a write failed.
bool png_chunk(std::FILE* file, const char* type, const void* data, uint32_t length);

// Writes a whole PNG of `width` x `height` tightly packed RGB24 pixels.
// True when no stream error occurred.
bool png_write_rgb(std::FILE* file, const uint8_t* rgb, int width, int height);

// Writes a whole PNG of `width` x `height` tightly packed 8-bit pixels with
// `channels` bytes each (3 RGB, 4 RGBA), as one IDAT chunk of stored deflate
// blocks. True when no stream error occurred.
bool png_write_channels(std::FILE* file, const uint8_t* pixels, int width, int height, int channels);

// CRC-32 of the PNG standard over `length` bytes, continuing from `crc` (0 to start).
uint32_t png_crc32(uint32_t crc, const uint8_t* data, std::size_t length);

// Writes a screenshot as PNG into "<folder>/screenshots/<name>" through a
// temporary file and a rename. `name` must be a bare file name (no folder
// part, not "." or ".."); anything else is refused. True on success.
bool screenshot_write_png(const std::string& folder, const char* name, const uint8_t* rgb, int width, int height);
