// Host key map, host volume, and the on-screen display and rewind entry points.
#include "host/input/host_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "host/services/input_neighbours.h"
#include "host/startup/port/port_ini.h"
#include "host/startup/user_file.h"
#include "platform/sdl3/sdl3_keyboard.h"

namespace {

// Keeps a table of up to four key bindings per host action and answers whether a key event or a
// held key fires an action. host_keymap_load fills the table from the KeyMap section, then
// apply_defaults supplies the actions the file left alone; until it runs the table is zero and no
// action matches. The match functions reduce modifiers to the same three masks and compare them
// exactly, while the label functions turn bindings back into text. The volume is one integer held
// within 0..100. The display and rewind functions at the end mostly return fixed answers.
constexpr std::uint32_t kShift = 0x3, kCtrl = 0xC0, kAlt = 0x300;

// Count 0 with unbound 0 means that no line has set the action, the state apply_defaults looks
// for. Count 0 with unbound 1 means the user's line left it without a key.
HostKeyAction s_actions[HOST_KEY_ACTION_COUNT];
int s_volume = 100;
int s_title_blocked = 0;

// Indexed by HostKeyActionId, so the order here must follow the enum. These are the names matched,
// ignoring case, at the left of '=' in the KeyMap section.
const char* const kActionNames[HOST_KEY_ACTION_COUNT] = {
    "Fullscreen", "Turbo", "VolumeUp", "VolumeDown", "DisplayPerf",
    "Rewind", "SaveStateMenu", "Scanlines", "TurboToggle", "CaptureMark"};

// Lines longer than this arrive in chunks, each handled as a line.
constexpr int kLineBuffer = 512;
// The cut comes before the split at commas, so an overlong value loses its last bindings and may
// end in a shortened key name.
constexpr size_t kValueLimit = 255;

// Must run after the file has been read, because the count and unbound fields left by its lines
// decide which actions still take defaults.
void apply_defaults() {
    struct Default {
        unsigned action;
        HostKeyBinding binding;
    };
    // Key codes with 0x40000000 set are SDL's form for keys without a character: the low part is
    // the scan code, as in 0x40000057 and 87. Rewind has no row, so it stays without a key unless
    // the file gives one. The F key serves two actions, told apart by Ctrl alone.
    static const Default kDefaults[] = {
        {HOST_KEY_FULLSCREEN, {0x0D, 40, kAlt}},
        {HOST_KEY_FULLSCREEN, {0x66, 9, kCtrl}},
        {HOST_KEY_TURBO, {0x09, 43, 0}},
        {HOST_KEY_VOLUME_UP, {0x40000057, 87, 0}},
        {HOST_KEY_VOLUME_DOWN, {0x40000056, 86, 0}},
        {HOST_KEY_DISPLAY_PERF, {0x66, 9, 0}},
        {HOST_KEY_SAVE_STATE_MENU, {0x40000040, 64, 0}},
        {HOST_KEY_SCANLINES, {0x4000003F, 63, 0}},
        // F12: a key no host action or fixed menu key takes (F9 opens the
        // diagnostics box before any action is matched).
        {HOST_KEY_TURBO_TOGGLE, {0x40000045, 69, 0}},
        {HOST_KEY_CAPTURE_MARK, {0x6D, 16, kCtrl}},
    };
    // Decided for each action before any row is added. Testing the count inside the loop below
    // would drop Ctrl+F, since Alt+Return has already raised Fullscreen's count to 1.
    bool takes[HOST_KEY_ACTION_COUNT];
    for (unsigned a = 0; a < HOST_KEY_ACTION_COUNT; ++a) takes[a] = s_actions[a].count == 0 && !s_actions[a].unbound;
    for (const Default& d : kDefaults) {
        HostKeyAction& action = s_actions[d.action];
        if (takes[d.action] && action.count < 4) action.bindings[action.count++] = d.binding;
    }
}

// The set includes CR and LF because fgets leaves the line end in the text. Blank-only text gives
// an empty string.
std::string trim_keymap(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool starts_with_nocase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

// Starts the action afresh, so the last line for an action replaces the earlier ones instead of
// adding to them.
void parse_action_value(HostKeyAction& action, std::string value) {
    action.count = 0;
    action.unbound = 0;
    if (value.size() > kValueLimit) value.resize(kValueLimit);
    bool stored = false;
    size_t start = 0;
    // The <= gives an empty value one pass with an empty item. The loop ends because the last item
    // sets start to size + 1.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        std::string item = trim_keymap(value.substr(start, comma - start));
        start = comma + 1;
        // These words only skip their own item: "none" alone leaves the action unbound, but "none,
        // F5" still binds F5.
        if (item.empty() || strcasecmp(item.c_str(), "(unbound)") == 0 || strcasecmp(item.c_str(), "none") == 0)
            continue;
        std::uint32_t mods = 0;
        std::string rest = item;
        // Repeats until a pass strips nothing, so modifiers may come in any order. "Alt+Shift+F5"
        // loses Alt+ in the first pass and Shift+ in the second, giving mods 0x303 and the key
        // name F5.
        for (bool again = true; again;) {
            again = false;
            static const struct {
                const char* prefix;
                std::uint32_t bits;
            } kPrefixes[] = {{"Shift+", kShift}, {"Ctrl+", kCtrl}, {"Alt+", kAlt}};
            for (const auto& p : kPrefixes) {
                if (starts_with_nocase(rest, p.prefix)) {
                    rest.erase(0, std::strlen(p.prefix));
                    mods |= p.bits;
                    again = true;
                }
            }
        }
        rest = trim_keymap(rest);
        if (rest.empty()) continue;
        const SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
        if (key == SDLK_UNKNOWN) {
            std::fprintf(stderr, "host_keymap: unknown key '%s'\n", item.c_str());
            continue;
        }
        const SDL_Scancode scancode = SDL_GetScancodeFromName(rest.c_str());
        // Keys after the fourth are dropped. Unknown names were skipped above and use up no place.
        if (action.count < 4) {
            action.bindings[action.count++] = {static_cast<std::int32_t>(key), static_cast<std::int32_t>(scancode), mods};
            stored = true;
        }
    }
    // Set when no item gave a usable key, misspelt names included, and this keeps apply_defaults
    // from filling the action.
    if (!stored) action.unbound = 1;
}

// Widens either side's bit to the pair and drops other bits such as the lock keys: left Ctrl 0x40
// with Num Lock 0x1000 becomes 0xC0. Both sides of a comparison must pass through here.
std::uint32_t normalise_mods(std::uint32_t m) {
    return ((m & kCtrl) ? kCtrl : 0u) | ((m & kAlt) ? kAlt : 0u) | ((m & kShift) ? kShift : 0u);
}

// Gives both characters of a key the same word; null means the character is kept.
const char* word_for_character(char c) {
    switch (c) {
    case '\'': case '"': return "APOS";
    case '+': return "PLUS";
    case ',': case '<': return "COMMA";
    case '-': case '_': return "MINUS";
    case '.': case '>': return "DOT";
    case '/': case '?': return "SLASH";
    case ':': case ';': return "SEMI";
    case '=': return "EQUAL";
    case '[': case '{': return "LBRK";
    case '\\': case '|': return "BSLH";
    case ']': case '}': return "RBRK";
    case '`': case '~': return "GRAVE";
    default: return nullptr;
    }
}

}  // namespace

extern "C" {

// Each call discards the previous map. A null or empty path, or a file that can't be opened, gives
// the defaults alone.
void host_keymap_load(const char* path) {
    std::memset(s_actions, 0, sizeof s_actions);
    std::FILE* f = (path && *path) ? user_file_open(path, kPortIniSizeLimit, nullptr, "r") : nullptr;
    if (!f) {
        apply_defaults();
        return;
    }
    bool in_keymap = false;
    char buffer[kLineBuffer];
    while (std::fgets(buffer, sizeof buffer, f)) {
        const char* p = buffer;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0' || *p == '#' || *p == ';') continue;
        if (*p == '[') {
            std::string name(p + 1);
            const size_t close = name.find(']');
            if (close != std::string::npos) name.erase(close);
            // Any other section header switches reading off again, and a repeated KeyMap section
            // switches it back on.
            in_keymap = strcasecmp(name.c_str(), "KeyMap") == 0;
            continue;
        }
        if (!in_keymap) continue;
        const std::string line(p);
        // Splits at the first '=', so the equals key itself can be bound: "Turbo==" leaves "=" as
        // the value.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = trim_keymap(line.substr(0, eq));
        for (unsigned a = 0; a < HOST_KEY_ACTION_COUNT; ++a) {
            if (strcasecmp(name.c_str(), kActionNames[a]) == 0) {
                parse_action_value(s_actions[a], trim_keymap(line.substr(eq + 1)));
                break;
            }
        }
    }
    std::fclose(f);
    apply_defaults();
}

// Either code may match, so a binding still fires when the keyboard layout changes the key code.
// Modifiers must be equal, so Ctrl+Shift+F doesn't fire a Ctrl+F binding.
int host_keymap_match_event(unsigned action, std::int32_t key, std::int32_t scancode, std::uint32_t modifiers) {
    if (action >= HOST_KEY_ACTION_COUNT || s_actions[action].count <= 0) return 0;
    const std::uint32_t mods = normalise_mods(modifiers);
    const HostKeyAction& a = s_actions[action];
    for (int i = 0; i < a.count && i < 4; ++i) {
        const HostKeyBinding& b = a.bindings[i];
        // Scan code 0 means unknown in SDL; without the test two unknown codes would count as the
        // same key.
        const bool same_key = b.key == key || (scancode > 0 && b.scancode == scancode);
        if (same_key && normalise_mods(b.mods) == mods) return 1;
    }
    return 0;
}

int host_keymap_match(unsigned action, std::int32_t key, std::uint32_t modifiers) {
    if (action >= HOST_KEY_ACTION_COUNT || s_actions[action].count <= 0) return 0;
    const std::uint32_t mods = normalise_mods(modifiers);
    const HostKeyAction& a = s_actions[action];
    for (int i = 0; i < a.count && i < 4; ++i)
        if (a.bindings[i].key == key && normalise_mods(a.bindings[i].mods) == mods) return 1;
    return 0;
}

// Reads held keys, with `keys` indexed by scan code and needing 512 entries. With Turbo on plain
// Tab, holding Alt+Tab gives mods 0x300 against 0 and returns 0.
int host_keymap_down(unsigned action, const std::uint8_t* keys, std::uint32_t modifiers) {
    if (action >= HOST_KEY_ACTION_COUNT || !keys) return 0;
    const std::uint32_t mods = normalise_mods(modifiers);
    const HostKeyAction& a = s_actions[action];
    for (int i = 0; i < a.count && i < 4; ++i) {
        const HostKeyBinding& b = a.bindings[i];
        if (b.scancode >= 1 && b.scancode <= 511 && keys[b.scancode] && normalise_mods(b.mods) == mods) return 1;
    }
    return 0;
}

// Shows the first binding only and returns a terminated string in every case, empty for an action
// without a key.
const char* host_keymap_label(unsigned action, char* buffer, std::size_t size) {
    static const char kEmpty[] = "";
    if (!buffer || size == 0) return kEmpty;
    buffer[0] = '\0';
    if (action >= HOST_KEY_ACTION_COUNT) return buffer;
    const HostKeyAction& a = s_actions[action];
    std::string prefix, name;
    if (a.count <= 0) {
        // The save-state menu is still labelled F7 while its table entry is empty, unless the user
        // unbound it.
        if (action != HOST_KEY_SAVE_STATE_MENU || a.unbound) return buffer;
        name = "F7";
    } else {
        const HostKeyBinding& b = a.bindings[0];
        if (b.mods & kCtrl) prefix += "Ctrl+";
        if (b.mods & kAlt) prefix += "Alt+";
        if (b.mods & kShift) prefix += "Shift+";
        const char* key_name = SDL_GetKeyName(b.key);
        name = (key_name && *key_name) ? key_name : "?";
        // Must precede the loop below, which would turn characters above 0x5A, such as '[', into
        // '?'.
        if (name.size() == 1) {
            if (const char* word = word_for_character(name[0])) name = word;
        }
    }
    // The key's name in the letters the menu font can draw (0x20..0x5A).
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
        c = (u < 0x20 || u > 0x5A) ? '?' : static_cast<char>(u);
    }
    const std::string text = prefix + name;
    // Leaves room for the terminator: with size 8, "Alt+RETURN" becomes "Alt+RET".
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

int host_volume_get(void) { return s_volume; }
void host_volume_set(int percent) { s_volume = std::clamp(percent, 0, 100); }
void host_volume_adjust(int step) {
    // Added in 64 bits so that a huge step can't overflow int before the clamp; 95 plus 10 ends at
    // 100.
    const long long v = static_cast<long long>(s_volume) + step;
    s_volume = static_cast<int>(std::clamp(v, 0LL, 100LL));
}

void host_osd_push(const char*, std::uint16_t) {}
void host_osd_set_status(const char*) {}
void host_osd_set_diagnostics(void) {}
void host_osd_show_volume(void) {}
// The rewind half is fixed at 0 here, so the answer follows the save-state menu.
int host_osd_needs_present(void) { return (psx_rewind_needs_present() || psx_savestate_menu_needs_present()) ? 1 : 0; }

// Clears the outputs as well as returning 0, so a caller that ignores the result finds no stale
// image. Each pointer may be null.
int host_osd_image(const std::uint32_t** pixels, int* width, int* height) {
    if (pixels) *pixels = nullptr;
    if (width) *width = 0;
    if (height) *height = 0;
    return 0;
}
int host_osd_volume_image(const std::uint32_t** pixels, int* width, int* height) {
    return host_osd_image(pixels, width, height);
}
void host_osd_present_done(void) {}

int psx_rewind_title_blocked(void) { return s_title_blocked; }
// Stores any non-zero flag as 1 and returns the stored value, the one piece of rewind state kept
// here.
int psx_rewind_set_title_blocked(int flag) {
    s_title_blocked = flag != 0 ? 1 : 0;
    return s_title_blocked;
}
int psx_rewind_snap_count(void) { return 0; }
void psx_rewind_set_depth(std::uint32_t) {}
void psx_rewind_set_interval(std::uint32_t) {}
void psx_rewind_set_enabled(std::uint32_t) {}
void psx_rewind_configure(std::uint32_t, std::uint32_t) {}
void psx_rewind_shutdown(void) {}
int psx_rewind_enabled(void) { return 0; }
int psx_rewind_is_open(void) { return 0; }
int psx_rewind_needs_present(void) { return 0; }
void psx_rewind_note_frame(void) {}
void psx_rewind_poll(CPUState*, std::uint32_t) {}
int psx_rewind_toggle(void) { return 0; }
int psx_rewind_cancel(void) { return 0; }
int psx_rewind_accept(void) { return 0; }
void psx_rewind_move(void) {}
void psx_rewind_nav_held(int, int, int, int) {}
void psx_rewind_present_tick(std::uint32_t) {}
int psx_rewind_overlay_image(const std::uint32_t** pixels, int* width, int* height) {
    return host_osd_image(pixels, width, height);
}
float psx_rewind_slide(void) { return 0.0f; }

// Positions 0 to 3 map to themselves; anything higher falls back to 0.
unsigned psx_texture_filter_from_ui(unsigned position) { return position < 4 ? position : 0; }

}  // extern "C"

// Unlike host_keymap_label, lists all bindings, keeps SDL's spelling and has no F7 fallback.
std::string host_keymap_keys(unsigned action) {
    if (action >= HOST_KEY_ACTION_COUNT) return "none";
    const HostKeyAction& a = s_actions[action];
    std::string text;
    for (int i = 0; i < a.count && i < 4; ++i) {
        const HostKeyBinding& b = a.bindings[i];
        std::string name = (b.mods & kCtrl) ? "Ctrl+" : "";
        if (b.mods & kAlt) name += "Alt+";
        if (b.mods & kShift) name += "Shift+";
        const char* key_name = SDL_GetKeyName(b.key);
        name += (key_name && *key_name) ? key_name : "?";
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "none" : text;
}
