// Persisted game option values: read at start-up, written from guest RAM at
// exit, reported as JSON.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "config/toml/atomic_file.h"
#include "config/game/game_options.h"
#include "config/game/guest_memory_services.h"

namespace {

// Length of the parallel arrays below and of the stack array in game_options_save_now.
// game_options_configure clamps its count to it, so an index below g_count is in bounds for each
// of them.
constexpr int kMaxOptions = 32;
// Written to the values file and shown in the JSON report. handle_line refuses files by comparing
// with a literal 2, so raising this number means raising that one too, or the program would refuse
// its own files.
constexpr int kFormatVersion = 1;

int g_count = 0;
char g_path[1024];
uint32_t g_addr[kMaxOptions];
uint8_t g_size[kMaxOptions];
char g_name[kMaxOptions][32];
int32_t g_vmin[kMaxOptions];
int32_t g_vmax[kMaxOptions];
// Set once at least one value was accepted, not when the file merely exists. It switches on the
// replacement in psx_game_option_store and lets game_options_save_now write zeros.
bool g_have_file = false;
bool g_loaded_valid[kMaxOptions];
int32_t g_loaded[kMaxOptions];
bool g_dbg_fopen = false;
int g_dbg_matched = 0;
int g_dbg_rejected = 0;
bool g_dbg_ver_bad = false;
int32_t g_file_version = 0;  // the refused file's format_version, for the exit message

// Copies at most cap - 1 bytes and always ends the text; cap must be at least 1, as cap - 1 would
// wrap at 0. With cap 32 a name of 40 characters keeps its first 31.
void copy_cut(char* dst, std::size_t cap, const char* src) {
    std::size_t n = std::strlen(src);
    if (n > cap - 1) n = cap - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Builds the value low byte first and without sign: bytes 0x34, 0x12 give 0x1234, and a one-byte
// 0xFF gives 255.
uint32_t current_value(int i) {
    uint32_t v = config_guest_read_byte(g_addr[i]);
    if (g_size[i] == 2) v |= static_cast<uint32_t>(config_guest_read_byte(g_addr[i] + 1)) << 8;
    return v;
}

void json_string(std::string& out, const char* text) {
    out += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Handles one values-file line; false ends the reading (a newer format).
bool handle_line(const char* line, int& accepted) {
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#' || line[0] == '\0') return true;
    const char* eq = std::strchr(line, '=');
    if (!eq) return true;
    // The key is not trimmed: "speed =1" yields "speed " with the space, which does not match an
    // option named "speed".
    const std::string key(line, static_cast<std::size_t>(eq - line));
    // Base 0 takes decimal, 0x hex and leading-zero octal, so "0x10" is 16 and "010" is 8. Text
    // without digits gives 0.
    const int32_t value = static_cast<int32_t>(std::strtol(eq + 1, nullptr, 0));
    if (key == "format_version") {
        if (value >= 2) {
            g_dbg_ver_bad = true;
            g_file_version = value;
            return false;
        }
        return true;
    }
    for (int i = 0; i < g_count; ++i) {
        if (key != g_name[i]) continue;
        // Both limits are inclusive. A rejected value leaves an earlier accepted one for the same
        // option in place; a repeated key that passes overwrites it and counts again in accepted.
        if (value < g_vmin[i] || value > g_vmax[i]) {
            ++g_dbg_rejected;
        } else {
            g_loaded[i] = value;
            g_loaded_valid[i] = true;
            ++accepted;
        }
        break;
    }
    return true;
}

}  // namespace

// Installs the option table, then loads saved values over it, and returns the number installed.
// With a null path or a count of zero or less it leaves g_count at 0, which makes the store and
// save functions do nothing.
int game_options_configure(const char* path, const uint32_t* addrs, const uint8_t* sizes, const char* const* names,
                           const int32_t* mins, const int32_t* maxs, int count) {
    g_count = 0;
    if (!path || count <= 0) return 0;
    const int n = count < kMaxOptions ? count : kMaxOptions;
    copy_cut(g_path, sizeof g_path, path);
    for (int i = 0; i < n; ++i) {
        g_addr[i] = addrs[i];
        g_size[i] = sizes[i] == 2 ? 2 : 1;
        // File keys are compared with the cut name, and saving writes the cut name too, so a long
        // name still finds its value again.
        copy_cut(g_name[i], sizeof g_name[i], names[i] ? names[i] : "f");
        g_vmin[i] = mins ? mins[i] : INT32_MIN;
        g_vmax[i] = maxs ? maxs[i] : INT32_MAX;
    }
    // Must be set before the file is read, because handle_line searches only the first g_count
    // names.
    g_count = n;
    g_have_file = false;
    g_dbg_fopen = false;
    g_dbg_matched = 0;
    g_dbg_rejected = 0;
    g_dbg_ver_bad = false;
    g_file_version = 0;
    // Cleared before the early returns below, so values from a former configuration cannot be used
    // when the new file is absent.
    for (int i = 0; i < n; ++i) g_loaded_valid[i] = false;

    // Only a regular file is read (a FIFO would block the start-up).
    std::error_code ec;
    if (!std::filesystem::is_regular_file(g_path, ec)) return n;
    std::FILE* f = std::fopen(g_path, "r");
    if (!f) return n;
    g_dbg_fopen = true;
    int accepted = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (!handle_line(line, accepted)) {
            std::fclose(f);
            // Leaves g_have_file false even if lines before the version line were accepted, so no
            // value from a refused file reaches the game.
            return n;
        }
    }
    std::fclose(f);
    g_dbg_matched = accepted;
    g_have_file = accepted > 0;
    return n;
}

// Returns what should be stored at addr: the loaded value if there is one, else the caller's own
// value.
uint32_t psx_game_option_store(uint32_t addr, uint32_t value) {
    if (!g_have_file) return value;
    for (int i = 0; i < g_count; ++i) {
        // The mask drops the top three address bits, so 0x80012344 and 0xA0012344 both compare as
        // 0x00012344. The first option with a matching address decides, even when it has no loaded
        // value.
        if ((g_addr[i] & 0x1FFFFFFFu) == (addr & 0x1FFFFFFFu)) return g_loaded_valid[i] ? static_cast<uint32_t>(g_loaded[i]) : value;
    }
    return value;
}

void game_options_save_now() {
    if (g_count <= 0) return;
    uint32_t values[kMaxOptions];
    bool all_zero = true;
    for (int i = 0; i < g_count; ++i) {
        values[i] = current_value(i);
        all_zero = all_zero && values[i] == 0;
    }
    // All zeros with no accepted file creates nothing. Once a file was accepted, zeros count as
    // real settings and are saved.
    if (all_zero && !g_have_file) return;
    if (g_dbg_ver_bad) {
        // A newer program wrote this file; an older writer must not replace it.
        std::fprintf(stderr, "quillomar: %s has format_version %d, newer than %d; left unchanged\n", g_path,
                     g_file_version, kFormatVersion);
        return;
    }
    std::string text = "# Persistent game options (issue #5). Written by the runtime on exit.\n";
    text += "format_version=" + std::to_string(kFormatVersion) + "\n";
    for (int i = 0; i < g_count; ++i) text += std::string(g_name[i]) + "=" + std::to_string(values[i]) + "\n";
    QuillomarV4::write_file_atomically(g_path, text);
}

// Returns the full length of the JSON even when the buffer was too small or null, so a result of
// size or more tells the caller that the text was cut.
int game_options_debug_json(char* buffer, int size) {
    std::string path = g_path;
    for (char& c : path)
        if (c == '\\') c = '/';
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"count\":%d,\"have_file\":%d,\"fopen\":%d,\"matched\":%d,\"rejected\":%d,\"version_rejected\":%d,"
                  "\"format_version\":%d,\"path\":",
                  g_count, g_have_file ? 1 : 0, g_dbg_fopen ? 1 : 0, g_dbg_matched, g_dbg_rejected,
                  g_dbg_ver_bad ? 1 : 0, kFormatVersion);
    std::string out = head;
    json_string(out, path.c_str());
    out += ",\"fields\":[";
    for (int i = 0; i < g_count; ++i) {
        if (i) out += ',';
        out += "{\"name\":";
        json_string(out, g_name[i]);
        char item[256];
        // "loaded" means something only when "valid" is 1, and it is printed unsigned, so -1 shows
        // as 4294967295. "cur" is read from guest RAM at the time of the call.
        std::snprintf(item, sizeof item,
                      ",\"addr\":\"0x%08X\",\"size\":%d,\"min\":%d,\"max\":%d,\"loaded\":%u,\"valid\":%d,\"cur\":%u}",
                      g_addr[i], g_size[i], g_vmin[i], g_vmax[i], static_cast<uint32_t>(g_loaded[i]),
                      g_loaded_valid[i] ? 1 : 0, current_value(i));
        out += item;
    }
    out += "]}";
    if (buffer && size > 0) {
        // Leaves room for the terminator: with size 10 and longer output, 9 bytes are copied.
        const std::size_t n = out.size() < static_cast<std::size_t>(size) ? out.size() : static_cast<std::size_t>(size) - 1;
        std::memcpy(buffer, out.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(out.size());
}
