/*
 * Turns the bytes of an ELF executable into a flat memory image, refusing input it cannot
 * represent. The file and program headers are checked first, then the loadable segments are
 * collected, sorted by address and tested for overlap and for fitting main RAM. Only then are
 * their bytes copied into one buffer starting at the lowest address, with the zeroed tail
 * described by address and size. The symbol tables are searched last, for the global pointer.
 * Offsets taken from the file are range-checked before they are read through, and sums are done in
 * 64 bits so that they cannot wrap.
 */
#include "tools/psxexe/guest_elf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t kTypeExecutable = 2;
constexpr uint16_t kMachineMips = 8;
constexpr uint32_t kSegmentLoad = 1;
constexpr uint32_t kSectionSymbols = 2;
constexpr size_t kFileHeaderBytes = 52;
constexpr size_t kProgramHeaderBytes = 32;
constexpr size_t kSectionHeaderBytes = 40;
constexpr size_t kSymbolBytes = 16;
// Must stay a power of two, because the fit check uses this value minus one as an address mask.
constexpr uint64_t kMainRamBytes = 0x800000;
constexpr uint64_t kExePageBytes = 2048;

// `index` keeps the program header's number, so that messages still name the right segment after
// sorting.
struct Segment {
  unsigned index;
  uint32_t offset, address, file_size, memory_size;
};

// Bounds-checked little-endian reads; callers check the range with fits() first.
class FileView {
 public:
  explicit FileView(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // Comparing with the remaining space avoids computing offset + length, which could wrap. The
  // first test keeps the subtraction from going below zero.
  bool fits(uint64_t offset, uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  uint16_t u16(uint64_t offset) const {
    return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
  }
  uint32_t u32(uint64_t offset) const {
    return static_cast<uint32_t>(bytes_[offset]) | static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes_[offset + 2]) << 16 | static_cast<uint32_t>(bytes_[offset + 3]) << 24;
  }
  const uint8_t* at(uint64_t offset) const { return bytes_.data() + offset; }

 private:
  // Held by reference, so the vector must outlive the view and keep its size.
  const std::vector<uint8_t>& bytes_;
};

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// The top three bits pick the address segment: 0, 4 (0x80000000) or 5 (0xA0000000). The mask then
// requires the rest to be below 8 MB, so 0x80010000 passes and 0x1F800000 does not.
bool in_main_ram(uint32_t address) {
  const uint32_t segment = address >> 29;
  return (segment == 0 || segment == 4 || segment == 5) && (address & 0x1F800000u) == 0;
}

// Finds the value of the symbol _gp in the symbol tables; false for a broken section table.
bool find_gp(const FileView& file, uint32_t& gp, std::string& error) {
  const uint32_t table = file.u32(32);
  const uint16_t entry_size = file.u16(46);
  const uint16_t count = file.u16(48);
  // A file without a section table is still usable; `gp` simply keeps the caller's value.
  if (table == 0 || count == 0) return true;
  if (entry_size < kSectionHeaderBytes) {
    error = "section header size " + std::to_string(entry_size) + " is too small";
    return false;
  }
  // Widening first matters: two uint16_t factors would be multiplied as int, and 65535 * 65535
  // overflows that.
  if (!file.fits(table, uint64_t{count} * entry_size)) {
    error = "section headers lie outside the file";
    return false;
  }
  for (unsigned i = 0; i < count; ++i) {
    const uint64_t header = table + uint64_t{i} * entry_size;
    if (file.u32(header + 4) != kSectionSymbols) continue;
    const uint32_t offset = file.u32(header + 16);
    const uint32_t size = file.u32(header + 20);
    const uint32_t link = file.u32(header + 24);
    const uint32_t symbol_size = file.u32(header + 36);
    // The minimum entry size also guarantees that the symbol loop below advances, since a size of
    // 0 would never end.
    if (symbol_size < kSymbolBytes || !file.fits(offset, size)) {
      error = "symbol table in section " + std::to_string(i) + " is malformed or lies outside the file";
      return false;
    }
    // For a symbol table, the link field is the section number of its string table, so it must be
    // checked before it is used to locate a header.
    if (link >= count) {
      error = "symbol table in section " + std::to_string(i) + " names a missing string table";
      return false;
    }
    const uint64_t strings_header = table + uint64_t{link} * entry_size;
    const uint32_t strings = file.u32(strings_header + 16);
    const uint32_t strings_size = file.u32(strings_header + 20);
    if (!file.fits(strings, strings_size)) {
      error = "string table in section " + std::to_string(link) + " lies outside the file";
      return false;
    }
    // An incomplete entry at the end of the table is ignored.
    for (uint64_t symbol = offset; symbol + kSymbolBytes <= uint64_t{offset} + size; symbol += symbol_size) {
      const uint32_t name = file.u32(symbol);
      // Requiring a terminator inside the string table keeps strcmp from reading beyond it. This
      // applies to every symbol visited, so one bad name rejects the file even when `_gp` was
      // already found.
      if (name >= strings_size ||
          std::memchr(file.at(uint64_t{strings} + name), 0, strings_size - name) == nullptr) {
        error = "a symbol name lies outside its string table";
        return false;
      }
      // The search goes on after a match, so the last `_gp` in the file wins.
      if (std::strcmp(reinterpret_cast<const char*>(file.at(uint64_t{strings} + name)), "_gp") == 0) {
        gp = file.u32(symbol + 4);
      }
    }
  }
  return true;
}

}  // namespace

std::optional<GuestImage> read_guest_elf(const std::vector<uint8_t>& bytes, std::string& error) {
  const FileView file(bytes);
  // Must come before the fixed-offset header reads below, which have no range checks of their own.
  if (bytes.size() < kFileHeaderBytes) {
    error = "file too small for an ELF header (" + std::to_string(bytes.size()) + " bytes)";
    return std::nullopt;
  }
  if (bytes.size() > kGuestElfMaxFileBytes) {
    error = "file too large (" + std::to_string(bytes.size()) + " bytes)";
    return std::nullopt;
  }
  // The literal is split because E is a hex digit and would otherwise be taken as part of the \x7f
  // escape.
  if (std::memcmp(bytes.data(), "\x7f" "ELF", 4) != 0) {
    error = "not an ELF file";
    return std::nullopt;
  }
  if (bytes[4] != 1 || bytes[5] != 1 || bytes[6] != 1) {
    error = "not a 32-bit little-endian ELF file of version 1";
    return std::nullopt;
  }
  if (file.u16(16) != kTypeExecutable || file.u16(18) != kMachineMips) {
    error = "not a MIPS executable";
    return std::nullopt;
  }

  const uint32_t entry = file.u32(24);
  const uint32_t program_headers = file.u32(28);
  const uint16_t program_header_size = file.u16(42);
  const uint16_t program_header_count = file.u16(44);
  // Entries larger than the known layout are accepted; the loop steps by the declared size and
  // reads only the fields it knows.
  if (program_header_count == 0 || program_header_size < kProgramHeaderBytes) {
    error = "no usable program headers";
    return std::nullopt;
  }
  if (!file.fits(program_headers, uint64_t{program_header_count} * program_header_size)) {
    error = "program headers lie outside the file";
    return std::nullopt;
  }

  std::vector<Segment> segments;
  for (unsigned i = 0; i < program_header_count; ++i) {
    const uint64_t header = program_headers + uint64_t{i} * program_header_size;
    if (file.u32(header) != kSegmentLoad) continue;
    const Segment segment{i, file.u32(header + 4), file.u32(header + 8), file.u32(header + 16), file.u32(header + 20)};
    // Dropping empty segments here keeps them from lowering the load address or counting as
    // overlaps.
    if (segment.memory_size == 0) continue;
    const std::string name = "segment " + std::to_string(i);
    if (segment.file_size > segment.memory_size) {
      error = name + " has more file bytes than memory bytes";
      return std::nullopt;
    }
    if (!file.fits(segment.offset, segment.file_size)) {
      error = name + " lies outside the file";
      return std::nullopt;
    }
    // Ending exactly at 4 GB is allowed, which needs a 64-bit sum.
    if (uint64_t{segment.address} + segment.memory_size > 0x100000000ull) {
      error = name + " runs past the end of the address space";
      return std::nullopt;
    }
    segments.push_back(segment);
  }
  if (segments.empty()) {
    error = "no loadable segment";
    return std::nullopt;
  }
  // Sorted order puts the load address at the front and lets the overlap check compare neighbours
  // only.
  std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.address < b.address; });
  uint64_t memory_end = 0;
  uint64_t file_end = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    if (i > 0 && uint64_t{segments[i - 1].address} + segments[i - 1].memory_size > s.address) {
      error = "segments " + std::to_string(segments[i - 1].index) + " and " + std::to_string(s.index) + " overlap";
      return std::nullopt;
    }
    // `memory_end` covers everything the program occupies, `file_end` only what has bytes in the
    // file. The difference becomes the zeroed area.
    memory_end = std::max(memory_end, uint64_t{s.address} + s.memory_size);
    if (s.file_size != 0) file_end = std::max(file_end, uint64_t{s.address} + s.file_size);
  }

  GuestImage image;
  image.load_address = segments.front().address;
  const uint64_t load = image.load_address;
  if (file_end <= load) {
    error = "the program has no loaded bytes";
    return std::nullopt;
  }
  if ((load & 3) != 0) {
    error = "load address " + hex(image.load_address) + " is not word-aligned";
    return std::nullopt;
  }
  if (!in_main_ram(image.load_address)) {
    error = "load address " + hex(image.load_address) + " is not in main RAM";
    return std::nullopt;
  }
  // The text is stored in whole 2048-byte pages, so the padding takes up RAM too: 2049 bytes count
  // as 4096.
  const uint64_t padded = (file_end - load + kExePageBytes - 1) / kExePageBytes * kExePageBytes;
  // The mask turns the address into an offset within RAM, whichever segment it uses: 0x80010000
  // gives 0x10000, leaving 0x7F0000 bytes.
  if ((load & (kMainRamBytes - 1)) + std::max(padded, memory_end - load) > kMainRamBytes) {
    error = "the program does not fit main RAM from " + hex(image.load_address);
    return std::nullopt;
  }
  // The upper bound is `file_end`, so an entry point in the zeroed tail is refused.
  if (entry < load || entry >= file_end || (entry & 3) != 0) {
    error = "entry point " + hex(entry) + " is not an instruction of the loaded code";
    return std::nullopt;
  }

  image.entry = entry;
  // Starting from zeros fills the gaps: with 0x100 file bytes at 0x80010000 and the next segment
  // at 0x80010200, bytes 0x100 to 0x1FF stay zero.
  image.bytes.assign(static_cast<size_t>(file_end - load), 0);
  for (const Segment& s : segments) {
    if (s.file_size != 0) std::memcpy(image.bytes.data() + (s.address - load), file.at(s.offset), s.file_size);
  }
  image.zeroed_address = static_cast<uint32_t>(file_end);
  image.zeroed_size = static_cast<uint32_t>(memory_end > file_end ? memory_end - file_end : 0);
  if (!find_gp(file, image.gp, error)) return std::nullopt;
  return image;
}
