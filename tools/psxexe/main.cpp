// psxexe: wraps a guest program's ELF file into a PS-X EXE image.
//   psxexe [--stack-base ADDRESS] [--stack-size BYTES] <input.elf> <output.exe>
#include "tools/psxexe/guest_elf.h"
#include "tools/psxexe/psx_exe_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Exit status 2 marks a wrong command line; failures on the files themselves return 1.
int usage() {
  std::fprintf(stderr, "usage: psxexe [--stack-base ADDRESS] [--stack-size BYTES] <input.elf> <output.exe>\n");
  return 2;
}

// Base 0 accepts decimal, 0x hex and leading-zero octal, so 010 is 8. The tests refuse overflow,
// text without digits, trailing characters, and a leading minus, which strtoull would negate into
// a large value. `value` is unchanged on failure.
bool parse_u32(const char* text, uint32_t& value) {
  errno = 0;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || parsed > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  // Opening at the end makes tellg return the size; the seek below goes back before reading.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  const std::streamoff size = in.tellg();
  // Checked before the resize, so an oversized file is refused without allocating memory for it.
  // tellg reports failure as -1.
  if (size < 0 || static_cast<uint64_t>(size) > kGuestElfMaxFileBytes) {
    error = "file size unusable";
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read the file";
    return false;
  }
  return true;
}

// Written beside the target and renamed over it, so a failed run leaves no half file.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // The explicit flush brings out errors in buffered data while the old target is still
    // untouched. Leaving the block then closes the stream before the rename.
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
      error = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::string("cannot rename ") + temporary + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t stack_base = 0;
  uint32_t stack_size = 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--stack-base" || argument == "--stack-size") {
      // The value is parsed straight into the chosen variable, and the extra increment skips it. A
      // repeated option overwrites the earlier value, and an omitted one leaves 0.
      if (i + 1 >= argc || !parse_u32(argv[i + 1], argument == "--stack-base" ? stack_base : stack_size)) return usage();
      ++i;
    } else {
      files.push_back(argument);
    }
  }
  // Arguments other than the two options count as file names, input first.
  if (files.size() != 2) return usage();

  std::vector<uint8_t> elf;
  std::string error;
  if (!read_file(files[0], elf, error)) {
    std::fprintf(stderr, "psxexe: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  // An empty result always comes with its reason in `error`, which is printed with the input's
  // name.
  const std::optional<GuestImage> image = read_guest_elf(elf, error);
  if (!image) {
    std::fprintf(stderr, "psxexe: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  if (!write_file(files[1], make_psx_exe(*image, stack_base, stack_size), error)) {
    std::fprintf(stderr, "psxexe: %s: %s\n", files[1].c_str(), error.c_str());
    return 1;
  }
  return 0;
}
