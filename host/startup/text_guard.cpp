// The text guard's reference copy of the game's code: the executable's bytes
// after its 2048-byte header, read from a local executable when one is
// configured, else from the boot executable on the disc.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devices/disc/iso_reader.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/startup/machine_startup.h"
#include "host/startup/user_file.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace {

constexpr uint64_t kHeader = 2048;

// Registers the bytes; true when the guard accepted them as the game's text.
// The reference bytes the guard keeps: one buffer, replaced (and the old one
// freed) by the next registration that the core takes.
std::unique_ptr<u8[]> s_reference;
// Why the guard would not take the bytes for the game's text ("" when it
// would), asked before they are offered.
std::string mismatch(uint32_t load_address, const u8* bytes, uint64_t length) {
    return dirty_ram_text_image_mismatch(load_address & 0x1FFFFFFFu, bytes, (u32)length);
}

bool register_reference(uint32_t load_address, u8* bytes, uint64_t length) {
    std::unique_ptr<u8[]> owned(bytes);
    const u32 lo = load_address & 0x1FFFFFFFu;
    if (lo < g_psx_ram_size) {
        dirty_ram_register_text_image(lo, owned.get(), (u32)length);
        if (dirty_ram_text_image_registered() && !dirty_ram_text_image_refused()) {
            s_reference = std::move(owned);
            return true;
        }
    }
    // Refused: the new bytes go; the old ones too once the core holds no image.
    if (!dirty_ram_text_image_registered()) s_reference.reset();
    return false;
}

// The bytes after the header of a local executable, with the header into
// `header` and the file's size into `file_size`; null when the file is
// missing, not longer than the header, longer than RAM can hold or unreadable.
u8* read_local(const std::string& path, uint64_t* length, u8* header, uint64_t* file_size) {
    if (path.empty()) return nullptr;
    std::FILE* f = user_file_open(path, (std::uintmax_t)kTextImageMaxFile);
    if (!f) return nullptr;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size <= (long)kHeader || (uint64_t)size > (uint64_t)kTextImageMaxFile || std::fseek(f, 0, SEEK_SET) != 0 ||
        std::fread(header, 1, (size_t)kHeader, f) != (size_t)kHeader) {
        std::fclose(f);
        return nullptr;
    }
    const uint64_t n = (uint64_t)size - kHeader;
    u8* bytes = new u8[n];
    const bool got = std::fread(bytes, 1, (size_t)n, f) == (size_t)n;
    std::fclose(f);
    if (!got) {
        delete[] bytes;
        return nullptr;
    }
    *length = n;
    *file_size = (uint64_t)size;
    return bytes;
}

// What the game's description says of its executable's header, once the
// start-up has handed it over (a run without it checks no header).
struct HeaderExpectation {
    bool set = false;
    uint32_t entry_pc = 0, text_size = 0;
};
HeaderExpectation s_expect;

u32 header_word(const u8* header, u32 offset) {
    return (u32)header[offset] | ((u32)header[offset + 1] << 8) | ((u32)header[offset + 2] << 16) |
           ((u32)header[offset + 3] << 24);
}

// Empty when the header is the one of the game's executable in the fields
// that are known of it: the description's load address, entry and text size
// (the header's raised to a multiple of 4096, as the description's loader
// detects it). The other fields (the stack word, gp) are not known of the
// game's own header and decide nothing. Otherwise why not.
std::string header_mismatch(const u8* header, uint32_t load_address) {
    if (!s_expect.set) return {};
    char why[160] = {};
    if (std::memcmp(header, "PS-X EXE", 8) != 0) return "its header is not a PS-X EXE header";
    const u32 pc = header_word(header, 0x10), at = header_word(header, 0x18);
    const u32 size = (header_word(header, 0x1C) + 0xFFFu) & ~0xFFFu;
    if (at != load_address)
        std::snprintf(why, sizeof why, "its load address 0x%08X is not 0x%08X", at, load_address);
    else if (pc != s_expect.entry_pc)
        std::snprintf(why, sizeof why, "its entry 0x%08X is not 0x%08X", pc, s_expect.entry_pc);
    else if (size != s_expect.text_size)
        std::snprintf(why, sizeof why, "its text size 0x%X is not 0x%X", size, s_expect.text_size);
    return why;
}

// Empty when the console's boot loads the text of this header from a file of
// `file_size` bytes; else the boot's reason for refusing it. The boot reads
// the header's text size of bytes after the header with the CD file read,
// which takes whole 2,048-byte sectors only and fails the load when fewer
// bytes than asked are left in the file.
constexpr const char* kBoot = "which the console's boot does not load (system error 0x38A, the executable could "
                              "not be loaded)";
std::string boot_cause(const u8* header, uint64_t file_size) {
    const u32 size = header_word(header, 0x1C);
    char why[160] = {};
    if (size % 2048u != 0)
        std::snprintf(why, sizeof why, "its text size 0x%X is not a whole number of 2048-byte sectors", size);
    else if (size > file_size - kHeader)
        std::snprintf(why, sizeof why, "its text size 0x%X runs past the end of the file (0x%llX bytes after the "
                      "header)", size, (unsigned long long)(file_size - kHeader));
    return why;
}
std::string boot_refusal(const u8* header, uint64_t file_size) {
    const std::string cause = boot_cause(header, file_size);
    return cause.empty() ? cause : cause + ", " + kBoot;
}

// A source whose text was not taken for the game's code, in the order tried:
// the local executable (its path) or the disc's boot executable (its name).
struct Refusal {
    bool local;
    std::string name;
};
std::vector<Refusal> s_refused;

constexpr const char* kInterpreted = "translated game code is off and the game text is interpreted";

// One line for a refused source; `next` says what happens after it.
void tell_refusal(const std::string& source, const std::string& why, const char* next) {
    std::fprintf(stderr, "quillomar: text image of %s refused: %s; %s\n", source.c_str(), why.c_str(), next);
    std::fflush(stderr);
}

std::string last_component(const std::string& s) {
    const size_t slash = s.find_last_of("/\\");
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// The boot file named by SYSTEM.CNF after "cdrom:", its last component only.
// `unreadable` receives the reader's reason when the file's bytes could not
// all be read (a damaged sector).
std::string boot_name_from_system_cnf(PS1::ISOReader& iso, uint32_t cnf_size, std::string* unreadable,
                                      std::string* line, std::string* path) {
    char cnf[2048] = {};
    const uint64_t n = iso.ReadFile("SYSTEM.CNF", reinterpret_cast<uint8_t*>(cnf), sizeof cnf - 1);
    if (n < std::min<uint64_t>(cnf_size, sizeof cnf - 1) && !iso.GetLastError().empty()) {
        *unreadable = iso.GetLastError();
        return {};
    }
    if (n == 0) return {};
    std::string text(cnf, (size_t)n);
    std::string lower = text;
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    size_t at = lower.find("cdrom:");
    if (at == std::string::npos) return {};
    // The line that names it, as written.
    const size_t from = text.find_last_of("\r\n", at) == std::string::npos ? 0 : text.find_last_of("\r\n", at) + 1;
    const size_t to = text.find_first_of("\r\n", at);
    *line = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    at += 6;
    while (at < text.size() && (text[at] == '\\' || text[at] == '/')) ++at;
    std::string name;
    while (at < text.size() && name.size() < 65) {
        const char c = text[at++];
        if (c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';') break;
        name.push_back(c);
    }
    *path = name;
    return last_component(name);
}

// The disc's boot executable as the console's boot reaches it: the volume
// descriptor in sector 16, the root directory, SYSTEM.CNF, then the
// executable's header and the header's text size of bytes after it.
struct DiscProgram {
    std::string name;              // the executable taken, "" when the disc offers none
    std::unique_ptr<u8[]> bytes;   // its header and text, as far as they were read
    uint64_t got = 0, want = 0;    // bytes read of those wanted
    std::string unreadable;        // what on the way could not be read ("its root directory"), "" when all was
    std::string why;               // the reader's reason for it
    std::string cause;             // why the boot does not load the executable (its text size), "" when it does
    std::string damage;            // damage of the file system the reader went round, "" when none
    std::string boot_line;         // SYSTEM.CNF's boot line, when the file it names is not on the disc
    std::string missing;           // that file's name
};

DiscProgram read_disc_program(const std::string& disc_path, const std::string& exe_path, PS1::ISOReader* mounted) {
    DiscProgram p;
    PS1::ISOReader own;
    PS1::ISOReader& iso = mounted ? *mounted : own;
    // An image that does not open was told by the disc check (the drive
    // mounts none): it offers no program here.
    if (!mounted && !own.Open(disc_path)) return p;
    if (!iso.IsOpen()) return p;
    // An image without a file system (audio only) offers no program; one
    // whose descriptor cannot be read is damaged.
    if (iso.VolumeUnreadable()) {
        p.unreadable = "its volume descriptor (sector 16)";
        p.why = iso.GetVolumeError();
        return p;
    }
    // A data track whose sector 16 holds no descriptor (a blank sector) is
    // a disc the console cannot start; an audio disc offers no program.
    if (!iso.GetVolumeError().empty()) {
        if (iso.TrackIsAudio(1)) return p;
        p.unreadable = "its volume descriptor (sector 16)";
        p.why = iso.GetVolumeError();
        return p;
    }
    // The console finds the root through the path table.
    if (!iso.GetPathTableError().empty()) {
        p.unreadable = iso.GetPathTablePart();
        p.why = iso.GetPathTableError();
        return p;
    }
    p.damage = iso.GetVolumeWarning();
    PS1::ISOFileEntry entry;
    std::string boot, line, boot_path;
    if (iso.FindFile("SYSTEM.CNF", entry)) {
        boot = boot_name_from_system_cnf(iso, entry.size, &p.why, &line, &boot_path);
        if (!p.why.empty()) {
            p.unreadable = "its SYSTEM.CNF";
            return p;
        }
    } else if (!iso.GetLastError().empty()) {
        p.unreadable = "its root directory";
        p.why = iso.GetLastError();
        return p;
    }
    // A boot line naming a file the disc lacks (looked up where the line
    // puts it, in the root or one folder down): the console's boot stops
    // there.
    const size_t folders = (size_t)std::count_if(boot_path.begin(), boot_path.end(),
                                                 [](char c) { return c == '/' || c == '\\'; });
    if (!boot.empty() && folders <= 1 && !iso.FindFile(boot_path, entry)) {
        if (!iso.GetLastError().empty()) {
            p.unreadable = "its root directory";
            p.why = iso.GetLastError();
            return p;
        }
        p.boot_line = line;
        p.missing = boot_path;
        return p;
    }
    std::string name = exe_path.empty() ? std::string() : last_component(exe_path);
    if (name.empty() || !iso.FindFile(name, entry)) name = (!boot.empty() && iso.FindFile(boot, entry)) ? boot : "";
    if (name.empty() || entry.size == kHeader) return p;
    p.name = name;
    if (entry.size < kHeader) {
        char why[96];
        std::snprintf(why, sizeof why, "it holds %u bytes, fewer than its 2048-byte header", entry.size);
        p.cause = why;
        return p;
    }
    // The header, then the header's text size of bytes after it (what the
    // boot loads, however long the file is).
    u8 header[kHeader];
    p.want = kHeader;
    p.got = iso.ReadFile(name, header, p.want);
    if (p.got == p.want) {
        p.cause = boot_cause(header, entry.size);
        if (!p.cause.empty()) return p;
        const uint64_t text = header_word(header, 0x1C);
        if (text > kTextImageMaxFile - kHeader) {
            char why[128];
            std::snprintf(why, sizeof why, "its text size 0x%llX is more than the console's RAM holds",
                          (unsigned long long)text);
            p.cause = why;
            return p;
        }
        p.want += text;
        p.bytes.reset(new u8[p.want]);
        p.got = iso.ReadFile(name, p.bytes.get(), p.want);
    }
    // A sector of it the image could not deliver: what arrived is not the
    // executable the console loads (its load ends in the drive's error).
    if (p.got < p.want) p.why = iso.GetLastError().empty() ? "the disc image is damaged there" : iso.GetLastError();
    return p;
}

// Set once the start-up told that the disc's own start-up cannot load its
// program; the boot's system error that follows is then no news.
bool s_boot_failure_told = false;

// The disc's program cannot be reached or loaded: the guard arms nothing, and
// the player is told once what, where and why.
void tell_disc_program_failure(const DiscProgram& p, const std::string& disc_path) {
    dirty_ram_refuse_text_image();
    s_reference.reset();
    s_refused.clear();
    s_boot_failure_told = true;
    const std::string disc = last_component(disc_path);
    if (!p.missing.empty()) {
        std::fprintf(stderr, "quillomar: text image guard NOT armed: the boot line \"%s\" of SYSTEM.CNF on the disc %s "
                             "names %s, which the disc does not hold; %s\n",
                     p.boot_line.c_str(), disc_path.c_str(), p.missing.c_str(), kInterpreted);
        std::fflush(stderr);
        const std::string text = "The disc " + disc + " cannot start its program: the boot line \"" + p.boot_line +
                                 "\" of its SYSTEM.CNF names " + p.missing + ", which the disc does not hold.\n\nThe "
                                 "console's own start-up of it stops with its system error 0x38A (the executable "
                                 "could not be loaded).\n\nDisc:\n" + disc_path;
        launcher_warning("Game Could Not Be Loaded", text.c_str());
        return;
    }
    if (!p.cause.empty()) {
        tell_refusal(p.name + " on the disc " + disc_path, p.cause + ", " + kBoot, kInterpreted);
        const std::string text = "The program " + p.name + " on the disc " + disc + " cannot be loaded: " + p.cause +
                                 ".\n\nThe console's own start-up of it stops with its system error 0x38A (the "
                                 "executable could not be loaded).\n\nDisc:\n" + disc_path;
        launcher_warning("Game Could Not Be Loaded", text.c_str());
        return;
    }
    std::string text;
    if (p.unreadable.empty()) {
        std::fprintf(stderr,
                     "quillomar: text image guard NOT armed: %s on the disc %s could not be read whole "
                     "(0x%llX of 0x%llX bytes: %s); %s\n",
                     p.name.c_str(), disc_path.c_str(), (unsigned long long)p.got, (unsigned long long)p.want,
                     p.why.c_str(), kInterpreted);
        text = "The program " + p.name + " on the disc " + disc + " could not be read whole: " + p.why + ".";
    } else {
        std::fprintf(stderr, "quillomar: text image guard NOT armed: on the disc %s, %s could not be read (%s); %s\n",
                     disc_path.c_str(), p.unreadable.c_str(), p.why.c_str(), kInterpreted);
        text = "The disc " + disc + " could not be read: " + p.unreadable + " is unreadable: " + p.why + ".";
    }
    std::fflush(stderr);
    text += "\n\nThe console's own start-up of it ends in a read error.\n\nDisc:\n" + disc_path;
    launcher_warning("Disc Could Not Be Read", text.c_str());
}

}  // namespace

bool text_guard_told_boot_failure() { return s_boot_failure_told; }

void expect_game_executable(uint32_t entry_pc, uint32_t text_size) {
    s_expect.set = true;
    s_expect.entry_pc = entry_pc;
    s_expect.text_size = text_size;
}

void arm_text_image_guard(const std::string& exe_path, uint32_t load_address, const std::string& disc_path,
                          PS1::ISOReader* mounted) {
    uint64_t length = 0, file_size = 0;
    u8 header[kHeader];
    s_refused.clear();
    s_boot_failure_told = false;
    // The disc's program as its own start-up reaches it, first: a disc that
    // cannot deliver it boots into an error whatever the local executable is.
    DiscProgram disc;
    if (!disc_path.empty()) {
        disc = read_disc_program(disc_path, exe_path, mounted);
        if (!disc.unreadable.empty() || !disc.cause.empty() || !disc.missing.empty() || disc.got < disc.want) {
            tell_disc_program_failure(disc, disc_path);
            return;
        }
        if (!disc.damage.empty()) {
            const std::string text = "The disc " + last_component(disc_path) + " is damaged: " + disc.damage +
                                     ", as the console's own start-up does.\n\nDisc:\n" + disc_path;
            launcher_warning("Disc Image Warning", text.c_str());
        }
    }
    // Every source that is unusable, or refused as not the game's, falls
    // through to the next one. Of each, the header's text size of bytes is
    // the text: the bytes of the file past it are no part of it.
    const char* after_local = disc_path.empty() ? kInterpreted : "the disc's boot executable is tried";
    if (u8* bytes = read_local(exe_path, &length, header, &file_size)) {
        // With a disc to try next, the guard is asked before the bytes are
        // offered, so that a refused file leaves no refusal of the game code.
        std::string why = boot_refusal(header, file_size);
        if (why.empty()) {
            length = header_word(header, 0x1C);
            why = header_mismatch(header, load_address);
        }
        if (why.empty() && !disc_path.empty()) why = mismatch(load_address, bytes, length);
        const std::string words = why.empty() ? mismatch(load_address, bytes, length) : std::string();
        if (!why.empty()) {
            delete[] bytes;
            dirty_ram_refuse_text_image();
            s_reference.reset();
            tell_refusal(exe_path, why, after_local);
            s_refused.push_back({true, exe_path});
        } else if (register_reference(load_address, bytes, length)) {
            // The guard keeps the bytes for the rest of the run.
            std::printf("quillomar: text image guard armed (0x%08X..0x%08X, local EXE)\n", load_address,
                        (uint32_t)(load_address + length));
            std::fflush(stdout);
            return;
        } else if (!words.empty()) {
            tell_refusal(exe_path, words, after_local);
            s_refused.push_back({true, exe_path});
        }
    }
    if (!disc.name.empty()) {
        const std::string& name = disc.name;
        const uint64_t n = disc.got - kHeader;
        const std::string source = name + " on the disc " + disc_path;
        const std::string why = header_mismatch(disc.bytes.get(), load_address);
        if (!why.empty()) {
            dirty_ram_refuse_text_image();
            s_reference.reset();
            tell_refusal(source, why, kInterpreted);
            s_refused.push_back({false, name});
            return;
        }
        const std::string words = mismatch(load_address, disc.bytes.get() + kHeader, n);
        u8* bytes = new u8[n];
        std::copy(disc.bytes.get() + kHeader, disc.bytes.get() + disc.got, bytes);
        if (register_reference(load_address, bytes, n)) {
            std::printf("quillomar: text image guard armed (0x%08X..0x%08X, disc %s)\n", load_address,
                        (uint32_t)(load_address + n), name.c_str());
            std::fflush(stdout);
        } else if (!words.empty()) {
            tell_refusal(source, words, kInterpreted);
            s_refused.push_back({false, name});
        }
        return;
    }
    if (!s_refused.empty()) {
        // The local executable was refused and the disc offers none.
        if (!disc_path.empty()) {
            std::fprintf(stderr, "quillomar: the disc %s offers no boot executable; %s\n", disc_path.c_str(),
                         kInterpreted);
            std::fflush(stderr);
        }
        return;
    }
    std::printf("quillomar: WARNING: text image guard NOT armed (no local EXE, no disc boot EXE) \xE2\x80\x94 native "
                "text dispatch will be conservative\n");
    std::fflush(stdout);
}

void refuse_game_text_image() { dirty_ram_refuse_text_image(); }

void report_foreign_game_text(uint32_t load_address, uint32_t text_size, const std::string& disc_path) {
    if (s_refused.empty()) return;
    // Only a description whose text window holds the translated game's code
    // describes this game; another program's (the demo disc's) is expected
    // to run interpreted and says nothing.
    if (k_psx_game_code_range_count == 0) return;
    const u32 lo = load_address & 0x1FFFFFFFu;
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i) {
        const u32 start = k_psx_game_code_ranges[i].start & 0x1FFFFFFFu;
        const u32 length = k_psx_game_code_ranges[i].length;
        if (start < lo || start - lo > text_size || length > text_size - (start - lo)) return;
    }
    const Refusal* local = s_refused.front().local ? &s_refused.front() : nullptr;
    const Refusal* disc = s_refused.back().local ? nullptr : &s_refused.back();
    const std::string emulated = " runs anyway, its program emulated instruction by instruction instead of the "
                                 "translated code, so it may run slower than the game would.";
    if (disc != nullptr) {
        std::string text = "The disc " + last_component(disc_path) +
                           " is not the disc of the game this program was made for: its program " + disc->name +
                           " is not the game code translated into this program.\n\nThe disc" + emulated;
        if (local != nullptr)
            text += "\n\nThe program file " + local->name + " is not the game code either, so it was not used.";
        text += "\n\nDisc:\n" + disc_path;
        launcher_warning("Not This Game's Disc", text.c_str());
        return;
    }
    if (dirty_ram_text_image_registered()) {
        // Refused beside the description, then taken from the disc.
        const std::string text = "The program file " + last_component(local->name) +
                                 " is not the game code translated into this program, so it is not used: the "
                                 "program on the disc " + last_component(disc_path) + " runs instead.\n\nFile:\n" +
                                 local->name;
        launcher_warning("Program File Not Used", text.c_str());
        return;
    }
    const std::string text = "The program file " + last_component(local->name) +
                             " is not the game code translated into this program.\n\nThe game" + emulated +
                             "\n\nFile:\n" + local->name;
    launcher_warning("Not This Game's Program", text.c_str());
}
