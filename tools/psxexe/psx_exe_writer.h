#pragma once
// Builds a PS-X EXE image (2048-byte header, then the text padded to 2048 bytes) from a guest image.

#include "tools/psxexe/guest_elf.h"

#include <cstdint>
#include <vector>

// Header field offsets.
inline constexpr size_t kExeMagic = 0x000;
inline constexpr size_t kExeInitialPc = 0x010;
inline constexpr size_t kExeInitialGp = 0x014;
inline constexpr size_t kExeTextAddress = 0x018;
inline constexpr size_t kExeTextSize = 0x01C;
inline constexpr size_t kExeZeroedAddress = 0x028;
inline constexpr size_t kExeZeroedSize = 0x02C;
inline constexpr size_t kExeStackBase = 0x030;
inline constexpr size_t kExeStackSize = 0x034;
inline constexpr size_t kExeHeaderBytes = 2048;

// The whole file: header with the image's fields and the given stack, then the text.
std::vector<uint8_t> make_psx_exe(const GuestImage& image, uint32_t stack_base, uint32_t stack_size);
