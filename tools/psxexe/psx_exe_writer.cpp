/*
 * Lays out the executable as a zero-filled buffer, then writes the little-endian header fields and
 * copies the text behind the header. Bytes not written stay zero, including the padding.
 */
#include "tools/psxexe/psx_exe_writer.h"

#include <cstring>

namespace {

void put32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> make_psx_exe(const GuestImage& image, uint32_t stack_base, uint32_t stack_size) {
  // Rounds up to whole 2048-byte blocks: 2049 bytes become 4096, and an exact multiple is
  // unchanged.
  const size_t text_size = (image.bytes.size() + kExeHeaderBytes - 1) / kExeHeaderBytes * kExeHeaderBytes;
  std::vector<uint8_t> out(kExeHeaderBytes + text_size, 0);
  std::memcpy(out.data() + kExeMagic, "PS-X EXE", 8);
  put32(out, kExeInitialPc, image.entry);
  put32(out, kExeInitialGp, image.gp);
  put32(out, kExeTextAddress, image.load_address);
  put32(out, kExeTextSize, static_cast<uint32_t>(text_size));
  // Without a zeroed area, the address is written as 0 too.
  put32(out, kExeZeroedAddress, image.zeroed_size != 0 ? image.zeroed_address : 0);
  put32(out, kExeZeroedSize, image.zeroed_size);
  put32(out, kExeStackBase, stack_base);
  put32(out, kExeStackSize, stack_size);
  if (!image.bytes.empty()) std::memcpy(out.data() + kExeHeaderBytes, image.bytes.data(), image.bytes.size());
  return out;
}
