// Golden images of the GPU tests (tests/fixtures/gpu/<name>.vram: "ZVR1",
// width and height as 16-bit little-endian, then the pixels row by row).
// The test binaries link golden_check.cpp, which fails on a missing or
// different image; the separate update command (gpu_golden_update) links
// golden_write.cpp, which writes the images and their PNGs instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string golden_path(const std::string& name);
void golden_check(const std::string& name, int w, int h, const std::vector<uint16_t>& pixels);
