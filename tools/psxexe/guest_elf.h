#pragma once
// Reads a guest program's ELF file (32-bit little-endian MIPS executable) into one flat image.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GuestImage {
  uint32_t entry = 0;              // address of the first instruction
  uint32_t gp = 0;                 // value of the symbol _gp, 0 when the file has none
  uint32_t load_address = 0;       // lowest address of the loaded bytes
  std::vector<uint8_t> bytes;      // loaded bytes from load_address on (gaps and zeroed parts as zeros)
  uint32_t zeroed_address = 0;     // start of the zeroed area after the bytes
  uint32_t zeroed_size = 0;        // its length; 0 when none
};

// Largest ELF file read_guest_elf accepts.
inline constexpr size_t kGuestElfMaxFileBytes = 64u << 20;

// The image of the file's loadable segments; nothing, with the reason in `error`, for a file it cannot use.
std::optional<GuestImage> read_guest_elf(const std::vector<uint8_t>& file, std::string& error);
