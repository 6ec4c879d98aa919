// The demo disc run through the program's start-up routine, in a child
// process, and what the tests read back from it: the result block of TEST.EXE,
// VRAM, and the glyphs of the built-in image's font.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/startup/startup_test_util.h"

namespace demo_test {

namespace fs = std::filesystem;

// TEST.EXE's result block (physical RAM address) and its words.
constexpr uint32_t kResult = 0x001A0000u;
constexpr uint32_t kRan = 0x00, kHeld = 0x04, kVerdict = 0x60, kFailing = 0x64, kGlyphs = 0x68, kLines = 0x70;
constexpr uint32_t kAllChecks = 0x7FFu;
constexpr uint32_t kPrintfCheck = 9;

// In the child: the start-up routine main calls, with `args` after the program
// name, run in `folder` (standard streams into stdout.txt and stderr.txt). The
// run ends at the first vertical blank after the verdict is written, or after
// `frame_limit` vertical blanks; then result.bin (256 bytes of the result
// block), vram.bin (1024x512 pixels) and frames.txt (the vertical blanks seen,
// then the count of shell calls the boot skip passed, then the VSync wait's
// turns run in bulk) are written, as they stood when the run ended. Exits with the routine's code.
[[noreturn]] void run_demo(const fs::path& folder, std::vector<std::string> args, unsigned frame_limit);

using startup_test::read_bytes;
using startup_test::read_text;
using startup_test::work_folder;

// 32-bit little-endian word at `offset` of a byte block.
uint32_t word_at(const std::vector<uint8_t>& bytes, uint32_t offset);

// The KSEG1 address of a Shift-JIS code's glyph found in the image's range
// table, or 0xFFFFFFFF; the 30 bytes of a glyph of the image.
uint32_t rom_glyph_address(const std::vector<uint8_t>& rom, uint32_t code);
std::vector<uint8_t> rom_glyph(const std::vector<uint8_t>& rom, uint32_t address);

// The full-width Shift-JIS code the demo shows for an ASCII character.
uint32_t full_width_code(char c);

}  // namespace demo_test
