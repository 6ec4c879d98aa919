/*
 * Turns the bytes of a PS-X EXE into a checked image and can afterwards cut it down to a smaller
 * text size. parse_file vets length and header before loading everything, then hands the bytes to
 * parse_buffer, which checks them again, copies the payload, decodes the guard count and runs the
 * image's own validate. apply_static_analysis_bound works on an image already parsed and changes
 * header and payload together. Failures come back as false or nullopt with a text in error, which
 * may also hold a warning after success.
 */
#include "config/game/psx_exe.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace Quillomar {

namespace {

constexpr uint32_t kHeaderSize = 2048;
constexpr uint32_t kRamWindow = 0x800000;

const char* segment_name(uint32_t addr) {
    switch (addr >> 29) {
        case 0: return "KUSEG";
        case 4: return "KSEG0";
        case 5: return "KSEG1";
        default: return "invalid";
    }
}

// Accepts the low 8 MiB of KUSEG, KSEG0 or KSEG1: the mask covers bits 23 to 28, which must be
// zero. 0x80010000 passes, while 0x80800000 has bit 23 set and fails.
bool in_main_ram(uint32_t addr) {
    const uint32_t seg = addr >> 29;
    return (seg == 0 || seg == 4 || seg == 5) && (addr & 0x1F800000u) == 0;
}

}  // namespace

bool PS1ExeParser::validate_header(const PS1ExeHeader& h, std::string& error) {
    if (h.magic != exe_tag::kExeMagic) {
        // The magic may be arbitrary bytes, so it is copied into a terminated buffer and cut at
        // its first NUL before printing.
        char text[9];
        std::memcpy(text, &h.magic, 8);
        text[8] = '\0';
        error = fmt::format("Invalid magic identifier. Expected 'PS-X EXE', got '{:.8s}'",
                            std::string(text, strnlen(text, 8)));
        return false;
    }
    if (!in_main_ram(h.load_address)) {
        error = fmt::format(
            "Invalid load address 0x{:08X}. Must be in main RAM: KUSEG 0x00000000-0x007FFFFF, KSEG0 "
            "0x80000000-0x807FFFFF or KSEG1 0xA0000000-0xA07FFFFF",
            h.load_address);
        return false;
    }
    if (h.text_size == 0) {
        error = "Invalid file size: 0 bytes";
        return false;
    }
    if (h.text_size > kRamWindow) {
        error = fmt::format("Suspicious file size: {} bytes (> 8 MiB main-RAM window)", h.text_size);
        return false;
    }
    // Neither sum can wrap: the address passed in_main_ram and the size is at most 8 MiB. With
    // load address 0x80010000, a size of 0x7F0000 ends exactly at the window and passes; one byte
    // more is refused.
    const uint32_t end = h.load_address + h.text_size;
    if ((h.load_address & 0x7FFFFFu) + h.text_size > kRamWindow) {
        error = fmt::format("Load region overflows RAM: 0x{:08X}-0x{:08X} (beyond 0x{:08X})", h.load_address,
                            end, (h.load_address & 0xE0000000u) | kRamWindow);
        return false;
    }
    if (!in_main_ram(h.entry_pc)) {
        error = fmt::format("Invalid entry point 0x{:08X}. Must be in main RAM (KUSEG, KSEG0 or KSEG1)",
                            h.entry_pc);
        return false;
    }
    // Equal segments are what make the plain address comparison in the range test below
    // meaningful.
    if ((h.entry_pc >> 29) != (h.load_address >> 29)) {
        error = fmt::format(
            "Entry point 0x{:08X} ({}) and load address 0x{:08X} ({}) are in different segments; an image "
            "has one link segment",
            h.entry_pc, segment_name(h.entry_pc), h.load_address, segment_name(h.load_address));
        return false;
    }
    // Only a warning: error is filled but the result stays true, so callers must go by the return
    // value, not by whether error is empty.
    if (!(h.load_address <= h.entry_pc && h.entry_pc < end)) {
        error = fmt::format(
            "Warning: Entry point 0x{:08X} is outside loaded range [0x{:08X}, 0x{:08X}). This may indicate "
            "overlay-based loading.",
            h.entry_pc, h.load_address, end);
    }
    return true;
}

bool PS1Executable::validate(std::string& error) const {
    if (!PS1ExeParser::validate_header(header, error)) return false;
    if (payload.size() != header.text_size) {
        error = fmt::format("Code data size mismatch: header specifies {} bytes, got {}", header.text_size,
                            payload.size());
        return false;
    }
    if (header.bss_size == 0) return true;
    // Segment bits are dropped so that a BSS given through one segment can be compared with code
    // loaded through another.
    const uint32_t bss = header.bss_address & 0x1FFFFFFFu;
    const uint32_t load = header.load_address & 0x1FFFFFFFu;
    const uint32_t end = (header.load_address + header.text_size) & 0x1FFFFFFFu;
    if (bss >= end) return true;
    const uint32_t bss_end = header.bss_address + header.bss_size;
    const uint32_t code_end = header.load_address + header.text_size;
    if (bss < load) {
        error = fmt::format("BSS section [0x{:08X}, 0x{:08X}) begins before code [0x{:08X}, 0x{:08X})",
                            header.bss_address, bss_end, header.load_address, code_end);
        return false;
    }
    // Here bss lies in [load, end) and the payload size equals text_size, so from is a valid
    // index: load 0x80010000 and BSS 0x80010800 give 0x800.
    const std::size_t from = bss - load;
    for (std::size_t i = from; i < payload.size(); ++i) {
        if (payload[i] != 0) {
            error = fmt::format(
                "BSS section [0x{:08X}, 0x{:08X}) overlaps non-zero code/data [0x{:08X}, 0x{:08X})",
                header.bss_address, bss_end, header.load_address, code_end);
            return false;
        }
    }
    return true;
}

std::optional<PS1Executable> PS1ExeParser::parse_buffer(const std::vector<uint8_t>& bytes,
                                                        std::string& error) {
    // The minimum is the header plus one 4-byte word, which also keeps the header copy below
    // within the buffer.
    if (bytes.size() <= 2051) {
        error = fmt::format("Buffer too small: {} bytes (minimum 2052 bytes)", bytes.size());
        return std::nullopt;
    }
    PS1Executable exe;
    std::memcpy(&exe.header, bytes.data(), kHeaderSize);
    if (!validate_header(exe.header, error)) return std::nullopt;
    const uint64_t expected = uint64_t{kHeaderSize} + exe.header.text_size;
    // The size must match exactly; surplus bytes are refused like missing ones. A text_size of
    // 0x800 needs 4096 bytes.
    if (bytes.size() != expected) {
        error = fmt::format("File size mismatch: header specifies {} bytes total (2048 + {}), got {}", expected,
                            exe.header.text_size, bytes.size());
        return std::nullopt;
    }
    exe.payload.assign(bytes.begin() + kHeaderSize, bytes.end());
    exe.analysis_guard_bytes = decode_analysis_guard_bytes(exe.header, exe.header.text_size);
    if (!exe.validate(error)) return std::nullopt;
    return exe;
}

std::optional<PS1Executable> PS1ExeParser::parse_file(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    std::ifstream in;
    // Opening a directory as a stream can succeed on some platforms, so directories are left
    // unopened. An unopened stream is still in a good state, which is why is_open is tested as
    // well.
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary | std::ios::ate);
    if (!in.is_open() || !in) {
        error = fmt::format("Failed to open file: {}", path.string());
        return std::nullopt;
    }
    const int64_t length = static_cast<int64_t>(in.tellg());
    if (length < 0) {
        error = "Failed to read file";
        return std::nullopt;
    }
    if (length <= 2051) {
        error = fmt::format("File too small: {} bytes (minimum 2052 bytes)", length);
        return std::nullopt;
    }
    in.seekg(0);
    // The header decides the size before the whole file is read, so a huge or
    // mislabelled file is refused without loading it.
    PS1ExeHeader header;
    if (!in.read(reinterpret_cast<char*>(&header), kHeaderSize)) {
        error = "Failed to read file";
        return std::nullopt;
    }
    if (!validate_header(header, error)) return std::nullopt;
    const int64_t expected = int64_t{kHeaderSize} + header.text_size;
    if (length != expected) {
        error = fmt::format("File size mismatch: header specifies {} bytes total (2048 + {}), got {}", expected,
                            header.text_size, length);
        return std::nullopt;
    }
    // The checks above cap this allocation at 2048 bytes plus 8 MiB.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        error = "Failed to read file";
        return std::nullopt;
    }
    return parse_buffer(bytes, error);
}

// Returns the count only when the tag matches, the count is a multiple of 4 up to 4096, and the
// payload is at least 4 bytes longer; otherwise 0, with no error text. A count of 16 needs a
// payload of 20 bytes or more.
uint32_t decode_analysis_guard_bytes(const PS1ExeHeader& header, uint32_t payload_size) {
    if (header.guard_magic != exe_tag::kGuardMagic) return 0;
    const uint32_t n = header.guard_count;
    if (n == 0 || n > 4096 || n % 4 != 0) return 0;
    if (uint64_t{payload_size} < uint64_t{n} + 4) return 0;
    return n;
}

bool apply_static_analysis_bound(PS1Executable& exe, uint32_t bound, std::string& error) {
    PS1ExeHeader& h = exe.header;
    if (bound == 0) {
        error = "game.text_size must be nonzero";
        return false;
    }
    if (bound % 4 != 0) {
        error = fmt::format("game.text_size 0x{:X} is not instruction-aligned", bound);
        return false;
    }
    if (uint64_t{h.load_address & 0x1FFFFFFFu} + bound > 0x800000u) {
        error = fmt::format("game.text_size 0x{:X} extends past PS1 RAM", bound);
        return false;
    }
    // validate_header merely warns about an entry point outside the image; here it is refused.
    // Only bytes present in the image count: with load address 0x80010000, text size 0x1234 and
    // bound 0x2000, the entry must lie below 0x80011234.
    const uint64_t covered = uint64_t{h.load_address} + std::min(bound, h.text_size);
    if (h.entry_pc < h.load_address || h.entry_pc >= covered) {
        error = fmt::format("game.text_size 0x{:X} excludes entry_pc 0x{:08X}", bound, h.entry_pc);
        return false;
    }
    if (bound > h.text_size) {
        // A larger bound is accepted only as the text size rounded up to 4 KiB, and the image then
        // stays as it is. A size of 0x1234 allows 0x2000 and no other larger value.
        const uint64_t rounded = (uint64_t{h.text_size} + 0xFFF) & ~uint64_t{0xFFF};
        if (bound == rounded) return true;
        error = fmt::format(
            "game.text_size 0x{:X} exceeds PS-X EXE size 0x{:X} and is not its canonical page-rounded "
            "reservation",
            bound, h.text_size);
        return false;
    }
    if (bound == h.text_size) return true;
    if (bound % 0x1000 != 0) {
        error = fmt::format("truncated game.text_size 0x{:X} must be 4 KiB page-aligned", bound);
        return false;
    }
    if (exe.payload.size() != h.text_size) {
        error = fmt::format("cannot apply analysis bound: EXE payload is {} bytes, header is {}",
                            exe.payload.size(), h.text_size);
        return false;
    }
    // All checks are done, so header and payload shrink together and keep the size equality that
    // validate demands. The guard count was accepted against the longer payload, so it is reset.
    h.text_size = bound;
    exe.payload.resize(bound);
    exe.analysis_guard_bytes = 0;
    return true;
}

}  // namespace Quillomar
