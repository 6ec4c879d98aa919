// Keyboard keybinds and keybinds.ini.
#include "host/input/keybinds.h"
#include "host/startup/port/port_ini.h"
#include "host/startup/user_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/sdl3/sdl3_keyboard.h"

namespace {

// Turns keyboard keys and mouse buttons into pad input for each player and keeps the bindings in a
// text file. Two tables, primary and alternate, hold one code per player and control;
// psx_keybinds_init() fills them from the file, and edits stay in memory until psx_keybinds_save()
// writes them back. The pad word, stick and d-pad queries go through held(), which checks both
// codes against the key array and SDL's mouse state. Suppression marks mute a code until it is
// seen released, so even these queries change state.
struct ButtonDescriptor {
    const char* name;
    const char* label;
    int position;
    std::uint16_t mask;
};

// A row's place is the control index used by both binding tables, so rows cannot be reordered
// alone. Only rows 0..15 have a pad word bit; the stick directions have mask 0 because
// psx_keybinds_sticks() writes whole bytes for them.
const ButtonDescriptor s_buttons[kKeybindControls] = {
    {"up", "Up", 0, 0x0010},
    {"down", "Down", 1, 0x0040},
    {"left", "Left", 2, 0x0080},
    {"right", "Right", 3, 0x0020},
    {"cross", "Cross (X)", 4, 0x4000},
    {"circle", "Circle (O)", 5, 0x2000},
    {"square", "Square", 6, 0x8000},
    {"triangle", "Triangle", 7, 0x1000},
    {"l1", "L1", 8, 0x0400},
    {"r1", "R1", 9, 0x0800},
    {"l2", "L2", 10, 0x0100},
    {"r2", "R2", 11, 0x0200},
    {"l3", "L3 (stick)", 12, 0x0002},
    {"r3", "R3 (stick)", 13, 0x0004},
    {"start", "Start", 14, 0x0008},
    {"select", "Select", 15, 0x0001},
    {"ls_up", "L-Stick Up", 16, 0},
    {"ls_down", "L-Stick Down", 17, 0},
    {"ls_left", "L-Stick Left", 18, 0},
    {"ls_right", "L-Stick Right", 19, 0},
    {"rs_up", "R-Stick Up", 20, 0},
    {"rs_down", "R-Stick Down", 21, 0},
    {"rs_left", "R-Stick Left", 22, 0},
    {"rs_right", "R-Stick Right", 23, 0},
};

constexpr std::int32_t kMouseFirst = 513, kMouseLast = 517, kCodeLimit = 518;
constexpr std::int32_t kScancodeComma = 54, kScancodeKeypadComma = 133;

// The first four codes come again at 16..19, so by default the same keys drive the d-pad and the
// left stick. The right stick starts unbound.
#define KEYBIND_DEFAULT_ROW {82, 81, 80, 79, 27, 22, 29, 4, 20, 26, 8, 21, 23, 28, 40, 229, 82, 81, 80, 79, 0, 0, 0, 0}

std::int32_t s_binds[kKeybindPlayers][kKeybindControls] = {
    KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW};
std::int32_t s_alt_binds[kKeybindPlayers][kKeybindControls];
const std::int32_t s_default_binds[kKeybindPlayers][kKeybindControls] = {
    KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW, KEYBIND_DEFAULT_ROW};
// Indexed by code, not by control: a mark mutes every control of that player bound to the code.
std::uint8_t s_suppressed[kKeybindPlayers][kCodeLimit];
std::string s_ini_path;

// Lines longer than this arrive in chunks, each read as a line.
constexpr int kLineBuffer = 256;

const char kHeader[] =
    "# Quillomar Keyboard Keybinds (keyboard -> DualShock).\n"
    "# Edit values while the program is closed; they apply when it next starts.\n"
    "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
    "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
    "# Backspace, Escape, Backslash. Use \"None\" to leave an input unbound.\n"
    "# Mouse buttons also bind: Mouse1 (left), Mouse2 (middle), Mouse3 (right),\n"
    "# Mouse4/Mouse5 (side); aliases LMB, MMB, RMB.\n"
    "# Each input accepts an optional SECOND binding after a comma - both\n"
    "# assert the input:  cross = X, Mouse1\n"
    "#\n"
    "# Buttons: up/down/left/right, cross/circle/square/triangle, l1/r1/l2/r2,\n"
    "# l3/r3 (stick clicks), start/select. ls_* / rs_* are the left/right\n"
    "# analog-stick DIRECTIONS driven from the keyboard (analog pad modes).\n"
    "#\n"
    "# Every player slot defaults to the same keyboard map. Rebind per slot\n"
    "# for simultaneous multi-keyboard play (route a port to \"Keyboard\").\n"
    "\n";

bool valid_player(int player) { return player >= 1 && player <= kKeybindPlayers; }
bool valid_index(int index) { return index >= 0 && index < kKeybindControls; }
bool valid_code(std::int32_t code) { return code >= 1 && code < kCodeLimit; }

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Builds the whole text in memory and replaces the file in one atomic write, so comments a user
// added to it give way to kHeader.
bool write_ini() {
    const std::string& path = s_ini_path.empty() ? std::string("keybinds.ini") : s_ini_path;
    std::string text(kHeader);
    char line[256];
    for (int p = 0; p < kKeybindPlayers; ++p) {
        std::snprintf(line, sizeof line, "[player%d]\n", p + 1);
        text += line;
        for (int i = 0; i < kKeybindControls; ++i) {
            // A control with only an alternate is written as, say, "None, Mouse1", which
            // load_ini() reads back as 0 and 513.
            if (s_alt_binds[p][i] == 0)
                std::snprintf(line, sizeof line, "%-9s = %s\n", s_buttons[i].name, scancode_to_name(s_binds[p][i]));
            else
                std::snprintf(line, sizeof line, "%-9s = %s, %s\n", s_buttons[i].name,
                              scancode_to_name(s_binds[p][i]), scancode_to_name(s_alt_binds[p][i]));
            text += line;
        }
        text += "\n";
    }
    return platform_write_file_atomically(path, text.data(), text.size());
}

int control_index(const std::string& name) {
    for (int i = 0; i < kKeybindControls; ++i)
        if (name == s_buttons[i].name) return i;
    return -1;
}

// Changes only the controls that a line names; the others keep the binding they had. When a
// control is named twice in a player's sections, the last line wins.
void load_ini(std::FILE* f) {
    int player = 0;  // 1..5 inside a player section
    char buffer[kLineBuffer];
    while (std::fgets(buffer, sizeof buffer, f)) {
        const std::string line = trimmed(buffer);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string header = line.substr(0, line.find(']'));
            player = 0;
            if (header.compare(1, 6, "player") == 0) {
                // The compare above ensures at least seven characters, so the offset stays inside
                // the text. "[player3]" selects 3; "[player9]" leaves player at 0 and its lines
                // are skipped.
                const long n = std::strtol(header.c_str() + 7, nullptr, 10);  // atoi's reading, saturating
                if (n >= 1 && n <= kKeybindPlayers) player = static_cast<int>(n);
            }
            continue;
        }
        // Splitting at the first '=' lets the value itself be "=", as a key name can be.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || player == 0) continue;
        std::string key = trimmed(line.substr(0, eq));
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const int index = control_index(key);
        if (index < 0) continue;
        const std::string value = trimmed(line.substr(eq + 1));
        // "X, Mouse1" gives "X" and "Mouse1". Without a comma, npos makes substr() take the whole
        // value as the primary.
        const size_t comma = value.find(',');
        const std::string primary = trimmed(value.substr(0, comma));
        const std::string alternate = comma == std::string::npos ? std::string() : trimmed(value.substr(comma + 1));
        // An empty or unknown name yields 0 and is stored too, so such a line unbinds the control
        // instead of keeping its old code.
        s_binds[player - 1][index] = name_to_scancode(primary.c_str());
        s_alt_binds[player - 1][index] = name_to_scancode(alternate.c_str());
    }
}

bool code_pressed(std::int32_t code, const std::uint8_t* keys, SDL_MouseButtonFlags mouse) {
    // Mouse codes count from bit 0 of SDL's button mask: 515 shifts by 2 and tests the right
    // button. Codes 0 and 512 reach the final return, so the key array is never indexed past 511.
    if (code >= kMouseFirst && code <= kMouseLast) return (mouse >> (code - kMouseFirst)) & 1u;
    if (code >= 1 && code <= 511) return keys[code] != 0;
    return false;
}

// Whether one binding of a control counts; a suppressed binding never counts
// and loses its mark once it is seen released.
bool binding_counts(int p, std::int32_t code, const std::uint8_t* keys, SDL_MouseButtonFlags mouse) {
    const bool pressed = code_pressed(code, keys, mouse);
    if (valid_code(code) && s_suppressed[p][code]) {
        // The poll that sees the release still returns false; a new press counts from the next
        // poll on.
        if (!pressed) s_suppressed[p][code] = 0;
        return false;
    }
    return pressed;
}

bool held(int p, int index, const std::uint8_t* keys) {
    float mx = 0, my = 0;
    const SDL_MouseButtonFlags mouse = SDL_GetMouseState(&mx, &my);
    if (binding_counts(p, s_binds[p][index], keys, mouse)) return true;
    return binding_counts(p, s_alt_binds[p][index], keys, mouse);
}

}  // namespace

// Tries SDL's key names, then the aliases, then mouse1..mouse5. Null, empty and unknown names all
// give 0, just like "none", so the result does not tell a misspelled name from an unbound one.
std::int32_t name_to_scancode(const char* name) {
    if (!name || !*name) return 0;
    const SDL_Scancode sc = SDL_GetScancodeFromName(name);
    if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    char lower[32];
    size_t n = 0;
    for (; name[n] && n < sizeof lower - 1; ++n) lower[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
    lower[n] = '\0';
    const std::string s(lower);
    struct Alias {
        const char* name;
        std::int32_t code;
    };
    static const Alias kAliases[] = {
        {"enter", 40},        {"return", 40},       {"tab", 43},         {"space", 44},
        {"lshift", 225},      {"rshift", 229},      {"lctrl", 224},      {"rctrl", 228},
        {"lalt", 226},        {"ralt", 230},        {"backslash", 49},   {"esc", 41},
        {"escape", 41},       {"backspace", 42},    {"none", 0},         {"lmb", 513},
        {"mouse left", 513},  {"mmb", 514},         {"mouse middle", 514}, {"rmb", 515},
        {"mouse right", 515}, {"mouse x1", 516},    {"mouse x2", 517},
        // The comma keys are written by these names: their own names hold the
        // comma that separates a primary from an alternate binding.
        {"comma", kScancodeComma}, {"keypad comma", kScancodeKeypadComma},
    };
    for (const Alias& a : kAliases)
        if (s == a.name) return a.code;
    // "Mouse3" is lowered to "mouse3" and gives 512 + 3 = 515.
    if (s.size() == 6 && s.compare(0, 5, "mouse") == 0 && s[5] >= '1' && s[5] <= '5') return 512 + (s[5] - '0');
    return 0;
}

// Gives the spelling used in the file. The comma keys are caught before SDL is asked, since a
// literal comma would be read back as the separator. The string is a literal or SDL's own, so the
// caller must not free it.
const char* scancode_to_name(std::int32_t code) {
    static const char* const kMouse[] = {"Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5"};
    if (code == 0) return "None";
    if (code >= kMouseFirst && code <= kMouseLast) return kMouse[code - kMouseFirst];
    if (code == kScancodeComma) return "Comma";
    if (code == kScancodeKeypadComma) return "Keypad Comma";
    if (code < 0 || code >= SDL_NUM_SCANCODES) return "None";
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return name && *name ? name : "None";
}

// The tables are not reset before loading, so a control missing from the file keeps its binding in
// memory, which is the built-in default unless it was changed earlier.
void psx_keybinds_init(const char* path) {
    if (!path || !*path) {
        s_ini_path = "keybinds.ini";
    } else {
        const std::string arg(path);
        const size_t sep = arg.find_last_of("/\\");
        // Only the last path component is searched for a dot. "/opt/v1.2/game" counts as a folder
        // and gets "/keybinds.ini" appended, while "/opt/v1.2/game.exe" gives
        // "/opt/v1.2/keybinds.ini". A bare "game.exe" leaves the folder empty, so the path is
        // relative to the working directory.
        const bool has_dot = arg.find('.', sep == std::string::npos ? 0 : sep + 1) != std::string::npos;
        std::string dir;
        if (arg.back() == '/' || arg.back() == '\\')
            dir = arg;
        else if (!has_dot)
            dir = arg + "/";
        else if (sep != std::string::npos)
            dir = arg.substr(0, sep + 1);
        s_ini_path = dir + "keybinds.ini";
    }
    UserFileStatus status = UserFileStatus::missing;
    std::FILE* f = user_file_open(s_ini_path, kPortIniSizeLimit, &status, "r");
    if (!f) {
        // Only a missing file is replaced by the defaults; anything else in its
        // place (a FIFO, a device, an oversized file) is left alone.
        if (status == UserFileStatus::missing) write_ini();
        return;
    }
    load_ini(f);
    std::fclose(f);
    // A player left with no primary binding at all gets the default primaries back; alternates do
    // not count here and stay as loaded.
    for (int p = 0; p < kKeybindPlayers; ++p) {
        bool any = false;
        for (int i = 0; i < kKeybindControls; ++i) any = any || s_binds[p][i] != 0;
        if (!any) std::memcpy(s_binds[p], s_default_binds[p], sizeof s_binds[p]);
    }
    std::printf("[Keybinds] Loaded %s\n", s_ini_path.c_str());
}

void psx_keybinds_save() {
    if (write_ini()) std::printf("[Keybinds] Wrote %s\n", s_ini_path.empty() ? "keybinds.ini" : s_ini_path.c_str());
}

// Hands out the live primary table, with players counted from 0 here; later edits show through the
// pointer.
const std::int32_t (*psx_keybinds_get())[kKeybindControls] { return s_binds; }
int psx_keybinds_button_count() { return kKeybindControls; }
const char* psx_keybinds_button_name(int index) { return valid_index(index) ? s_buttons[index].name : "?"; }
const char* psx_keybinds_button_label(int index) { return valid_index(index) ? s_buttons[index].label : "?"; }

std::int32_t psx_keybinds_get_button(int player, int index) {
    return valid_player(player) && valid_index(index) ? s_binds[player - 1][index] : 0;
}

std::int32_t psx_keybinds_get_button_alt(int player, int index) {
    return valid_player(player) && valid_index(index) ? s_alt_binds[player - 1][index] : 0;
}

// Takes the code away from the player's other controls, so after an edit it drives just one. With
// the default table, giving 82 to control 4 clears controls 0 and 16. Other players are not
// affected.
void psx_keybinds_set_button(int player, int index, std::int32_t code) {
    if (!valid_player(player) || !valid_index(index)) return;
    const int p = player - 1;
    // 0 means unbound and may stand in many entries, so it needs no sweep.
    if (code != 0) {
        for (int i = 0; i < kKeybindControls; ++i) {
            if (i != index && s_binds[p][i] == code) s_binds[p][i] = 0;
            // There is no index test here: the control's own alternate goes too if it equals the
            // new primary.
            if (s_alt_binds[p][i] == code) s_alt_binds[p][i] = 0;
        }
    }
    s_binds[p][index] = code;
}

// The same sweep with the roles swapped: if the code was this control's primary, the control ends
// up with the alternate only.
void psx_keybinds_set_button_alt(int player, int index, std::int32_t code) {
    if (!valid_player(player) || !valid_index(index)) return;
    const int p = player - 1;
    if (code != 0) {
        for (int i = 0; i < kKeybindControls; ++i) {
            if (s_binds[p][i] == code) s_binds[p][i] = 0;
            if (i != index && s_alt_binds[p][i] == code) s_alt_binds[p][i] = 0;
        }
    }
    s_alt_binds[p][index] = code;
}

void psx_keybinds_reset_player(int player) {
    if (!valid_player(player)) return;
    std::memcpy(s_binds[player - 1], s_default_binds[player - 1], sizeof s_binds[0]);
    std::memset(s_alt_binds[player - 1], 0, sizeof s_alt_binds[0]);
}

// The code need not be down: if it is up, the next poll of a control bound to it just drops the
// mark.
void psx_keybinds_suppress_control(int player, std::int32_t code) {
    if (valid_player(player) && valid_code(code)) s_suppressed[player - 1][code] = 1;
}

void psx_keybinds_release_control(int player, std::int32_t code) {
    if (valid_player(player) && valid_code(code)) s_suppressed[player - 1][code] = 0;
}

bool psx_keybinds_control_suppressed(int player, std::int32_t code) {
    return valid_player(player) && valid_code(code) && s_suppressed[player - 1][code] != 0;
}

// Reads the marks without clearing them; that is left to held() and
// psx_keybinds_release_control().
void psx_keybinds_host_keys(const std::uint8_t* keys, std::uint8_t* out) {
    if (!out) return;
    if (!keys) {
        std::memset(out, 0, 512);
        return;
    }
    std::memcpy(out, keys, 512);
    for (int sc = 1; sc <= 511; ++sc)
        if (s_suppressed[0][sc]) out[sc] = 0;
}

// Starts with every bit set, meaning nothing pressed, and clears one bit per held control: up and
// cross together give 0xFFFF & ~0x0010 & ~0x4000 = 0xBFEF.
std::uint16_t psx_keybinds_pad_word(const std::uint8_t* keys, int player) {
    if (!keys || !valid_player(player)) return 0xFFFF;
    std::uint16_t word = 0xFFFF;
    for (int i = 0; i < 16; ++i)
        if (held(player - 1, i, keys)) word = static_cast<std::uint16_t>(word & ~s_buttons[i].mask);
    return word;
}

// The caller must fill the four bytes of `out` beforehand, as a direction that is not held does
// not recentre its axis.
void psx_keybinds_sticks(const std::uint8_t* keys, int player, std::uint8_t* out) {
    if (!keys || !out || !valid_player(player)) return;
    const int p = player - 1;
    // Per axis: the negative direction first, so that right and down win.
    struct Direction {
        int control;
        int byte;
        std::uint8_t value;
    };
    static const Direction kDirections[] = {
        {18, 0, 0}, {19, 0, 255}, {16, 1, 0}, {17, 1, 255},  // left stick: left, right, up, down
        {22, 2, 0}, {23, 2, 255}, {20, 3, 0}, {21, 3, 255},  // right stick
    };
    for (const Direction& d : kDirections)
        if (held(p, d.control, keys)) out[d.byte] = d.value;
}

bool psx_keybinds_dpad_active(const std::uint8_t* keys, int player) {
    if (!keys || !valid_player(player)) return false;
    bool any = false;
    // held() stands left of || so that it runs for all four directions. With `any` first, one held
    // direction would skip the later calls, and their suppression marks would not be cleared.
    for (int i = 0; i < 4; ++i) any = held(player - 1, i, keys) || any;
    return any;
}
