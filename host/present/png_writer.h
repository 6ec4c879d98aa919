// Uncompressed PNG writing (truecolour RGB, stored deflate blocks) for
// screenshots, and the post-load probe's program-counter table dumps.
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

// CRC-32 of the PNG standard over `length` bytes, continuing from `crc` (0 to start).
uint32_t png_crc32(uint32_t crc, const uint8_t* data, std::size_t length);

// The post-load probe's program-counter tables: eight entries each.
extern uint32_t s_stall_pc[8], s_stall_pc_n[8];
extern int s_stall_pc_used;
extern uint32_t s_live_pc[8], s_live_pc_n[8];
extern int s_live_pc_used;
void post_load_probe_stall_pc_dump(const char* tag);
void post_load_probe_live_pc_dump(const char* tag);

// Writes a screenshot as PNG into "<folder>/screenshots/<name>" through a
// temporary file and a rename. `name` must be a bare file name (no folder
// part, not "." or ".."); anything else is refused. True on success.
bool screenshot_write_png(const std::string& folder, const char* name, const uint8_t* rgb, int width, int height);
