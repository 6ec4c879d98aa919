/*
 * Checks the path from a guest ELF to a PS-X EXE, both on finished files and on the reader alone.
 * The first test holds each program's EXE header and body against a flat binary and a symbol
 * listing of the same program, so the expected values don't come from the code under test. The
 * second rebuilds one EXE in memory through read_guest_elf and make_psx_exe and wants the tool's
 * exact bytes. The last edits single fields of a good ELF and expects a refusal with a fitting
 * message. The small readers and writers at the top serve these tests and work on little-endian
 * bytes.
 */
#include "tools/psxexe/guest_elf.h"
#include "tools/psxexe/psx_exe_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// A file that can't be opened records a failure but doesn't stop the test: the caller gets an
// empty vector, so it must check the size before using raw pointers or iterators.
std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Goes from the highest byte down, so the bytes 78 56 34 12 give 0x12345678. An offset past the
// end throws from at() instead of reading stray memory.
uint32_t get32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(offset + static_cast<size_t>(i));
  return value;
}

// Overwrites in place and never grows the file, so the other offsets stay valid after an edit.
void put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value);
  bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

// Symbol values from the cross nm's listing (which may print them sign-extended to 64 bits).
std::map<std::string, uint32_t> read_symbols(const std::string& path) {
  std::map<std::string, uint32_t> symbols;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string value, kind, name;
    // nm prints no value for an undefined symbol, so such a line has only two fields and is
    // skipped here.
    if (!(fields >> value >> kind >> name)) continue;
    // Keeps the low 32 bits: "ffffffff80100000" becomes "80100000". Without the cut, stoul would
    // throw where unsigned long has 32 bits.
    if (value.size() > 8) value = value.substr(value.size() - 8);
    symbols[name] = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
  }
  return symbols;
}

struct Program {
  const char* name;
  const char* exe;
  const char* elf;
  // The address the program is expected to load at, and so also that of its first instruction.
  uint32_t text_address;
};

// Two different load addresses show that the header follows the ELF and holds no fixed address.
// The first entry is also the input of the two later tests.
const Program kPrograms[] = {
    {"guest_kit_sample", GUEST_PROGRAM_GUEST_KIT_SAMPLE_EXE, GUEST_PROGRAM_GUEST_KIT_SAMPLE_ELF, 0x80100000},
    {"guest_kit_sample_low", GUEST_PROGRAM_GUEST_KIT_SAMPLE_LOW_EXE, GUEST_PROGRAM_GUEST_KIT_SAMPLE_LOW_ELF,
     0x80010000},
};

}  // namespace

TEST(GuestKit, ExeHeaderAndTextMatchTheElf) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const std::vector<uint8_t> exe = read_file(program.exe);
    const std::string base = std::string(ZENDREL_TEST_BINARY_DIR) + "/" + program.name;
    const std::vector<uint8_t> reference = read_file(base + ".bin");  // the loaded bytes, from objcopy
    std::map<std::string, uint32_t> symbols = read_symbols(base + ".sym");
    ASSERT_GE(exe.size(), kExeHeaderBytes);
    ASSERT_FALSE(reference.empty());

    EXPECT_EQ(std::memcmp(exe.data(), "PS-X EXE", 8), 0);
    const uint32_t text_size = get32(exe, kExeTextSize);
    EXPECT_EQ(text_size % 2048, 0u);
    // Rounds up to whole 2048-byte sectors: 5000 loaded bytes give 7047 / 2048 = 3 sectors, 6144
    // bytes, while 4096 stays 4096.
    EXPECT_EQ(text_size, (reference.size() + 2047) / 2048 * 2048);
    EXPECT_EQ(exe.size(), kExeHeaderBytes + text_size);
    EXPECT_EQ(get32(exe, kExeTextAddress), program.text_address);
    EXPECT_EQ(symbols.at("_start"), program.text_address);
    EXPECT_EQ(get32(exe, kExeInitialPc), symbols.at("_start"));
    EXPECT_EQ(get32(exe, kExeInitialGp), symbols.at("_gp"));
    EXPECT_EQ(get32(exe, kExeStackBase), 0x801FFFF0u);
    EXPECT_EQ(get32(exe, kExeStackSize), 0u);

    // The text is the loaded bytes, then zeros up to the padded size.
    ASSERT_GE(exe.size(), kExeHeaderBytes + reference.size());
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), exe.begin() + kExeHeaderBytes));
    EXPECT_TRUE(std::all_of(exe.begin() + static_cast<long>(kExeHeaderBytes + reference.size()), exe.end(),
                            [](uint8_t byte) { return byte == 0; }));

    // The zeroed area starts after the loaded bytes and covers the program's bss.
    const uint32_t zeroed = get32(exe, kExeZeroedAddress);
    const uint32_t zeroed_size = get32(exe, kExeZeroedSize);
    // Counts from the unpadded size. With 5000 bytes at 0x80100000 the area starts at 0x80101388,
    // inside the padding that ends at 0x80101800.
    EXPECT_EQ(zeroed, program.text_address + reference.size());
    // Not an equality, since alignment may leave a gap between the loaded bytes and the bss.
    EXPECT_LE(zeroed, symbols.at("__bss_start"));
    EXPECT_EQ(zeroed + zeroed_size, symbols.at("_end"));
    EXPECT_GE(symbols.at("zeroed"), zeroed);
    // 32 * 4 is the size of the sample's array of 32 words, which must lie wholly inside the area.
    EXPECT_LE(symbols.at("zeroed") + 32 * 4, zeroed + zeroed_size);
    EXPECT_LT(symbols.at("counter"), zeroed);  // initialised data is part of the text
  }
}

TEST(GuestKit, ToolOutputIsTheLibrarysImage) {
  const std::vector<uint8_t> elf = read_file(kPrograms[0].elf);
  std::string error;
  const std::optional<GuestImage> image = read_guest_elf(elf, error);
  ASSERT_TRUE(image.has_value()) << error;
  // The stack base and size must equal what the tool was run with, as both end up in the header
  // and the comparison covers every byte.
  EXPECT_EQ(make_psx_exe(*image, 0x801FFFF0, 0), read_file(kPrograms[0].exe));
}

TEST(GuestKit, ElfReaderRefusesBrokenFiles) {
  const std::vector<uint8_t> original = read_file(kPrograms[0].elf);
  // 52 bytes is a whole 32-bit ELF header, which the field reads below rely on.
  ASSERT_GE(original.size(), 52u);
  const uint32_t program_headers = get32(original, 28);
  const uint32_t section_headers = get32(original, 32);
  // Virtual address of the first program header's segment; the misalignment and entry point cases
  // are small shifts from it.
  const uint32_t text = get32(original, program_headers + 8);
  // Zero can stand for "not found" because the ELF header itself occupies offset 0.
  size_t symbol_table_header = 0;
  for (uint32_t i = 0; i < static_cast<uint32_t>(original[48] | original[49] << 8); ++i) {
    const size_t header = section_headers + i * 40u;
    // Section type 2 is the symbol table.
    if (get32(original, header + 4) == 2) symbol_table_header = header;
  }
  ASSERT_NE(symbol_table_header, 0u);

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message_part;
  };
  // Each edit leaves the rest of the file intact, so the reader gets as far as the check the case
  // is about. Offsets below 52 are ELF header fields; the others are relative to the first program
  // header or the symbol table's section header.
  const Case cases[] = {
      {"truncated header", [](auto& f) { f.resize(51); }, "too small"},
      {"no magic", [](auto& f) { f[0] = 0; }, "not an ELF file"},
      {"64-bit class", [](auto& f) { f[4] = 2; }, "32-bit little-endian"},
      {"big-endian", [](auto& f) { f[5] = 2; }, "32-bit little-endian"},
      {"other machine", [](auto& f) { put16(f, 18, 3); }, "not a MIPS executable"},
      {"relocatable", [](auto& f) { put16(f, 16, 1); }, "not a MIPS executable"},
      {"no program headers", [](auto& f) { put16(f, 44, 0); }, "no usable program headers"},
      {"short program header", [](auto& f) { put16(f, 42, 16); }, "no usable program headers"},
      {"program headers past the end", [](auto& f) { put32(f, 28, static_cast<uint32_t>(f.size() - 8)); },
       "program headers lie outside"},
      {"huge program header count", [](auto& f) { put16(f, 44, 0xFFFF); }, "program headers lie outside"},
      {"segment past the end", [&](auto& f) { put32(f, program_headers + 4, static_cast<uint32_t>(f.size())); },
       "lies outside the file"},
      {"segment file size above memory size",
       [&](auto& f) { put32(f, program_headers + 16, get32(f, program_headers + 20) + 4); }, "more file bytes"},
      {"segment wraps the address space", [&](auto& f) { put32(f, program_headers + 8, 0xFFFFFF00u); },
       "past the end of the address space"},
      {"outside main RAM", [&](auto& f) { put32(f, program_headers + 8, 0x1F000000u); }, "not in main RAM"},
      {"RAM overflow", [&](auto& f) { put32(f, program_headers + 8, 0x807FFC00u); }, "does not fit main RAM"},
      {"misaligned text", [&](auto& f) { put32(f, program_headers + 8, text + 2); }, "not word-aligned"},
      {"entry before the text", [&](auto& f) { put32(f, 24, text - 4); }, "entry point"},
      {"misaligned entry", [&](auto& f) { put32(f, 24, text + 2); }, "entry point"},
      {"section headers past the end", [](auto& f) { put32(f, 32, static_cast<uint32_t>(f.size() - 4)); },
       "section headers lie outside"},
      {"symbol table past the end", [&](auto& f) { put32(f, symbol_table_header + 20, 0x7FFFFFF0u); },
       "symbol table"},
      {"symbol table without strings", [&](auto& f) { put32(f, symbol_table_header + 24, 999); },
       "missing string table"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the damage from adding up.
    std::vector<uint8_t> damaged = original;
    c.damage(damaged);
    std::string error;
    EXPECT_FALSE(read_guest_elf(damaged, error).has_value()) << c.what;
    // Matching the message shows that the file was refused for the intended reason and not by some
    // other check.
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.what << ": " << error;
  }
}
