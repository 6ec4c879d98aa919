// Host key map (ten host actions bound to keys with modifiers, from the KeyMap
// section of config.ini), the host output volume, and the fixed answers of the
// on-screen display and rewind entry points, which this system does not have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CPUState;

struct HostKeyBinding {
    std::int32_t key;       // SDL key code
    std::int32_t scancode;  // SDL scan code
    std::uint32_t mods;     // union of 0x3 Shift, 0xC0 Ctrl, 0x300 Alt
};

struct HostKeyAction {
    HostKeyBinding bindings[4];
    std::int32_t count;     // bindings in use, from the first
    std::uint32_t unbound;  // the user's line bound no key: no default applies
};

enum HostKeyActionId : unsigned {
    HOST_KEY_FULLSCREEN = 0,
    HOST_KEY_TURBO,
    HOST_KEY_VOLUME_UP,
    HOST_KEY_VOLUME_DOWN,
    HOST_KEY_DISPLAY_PERF,
    HOST_KEY_REWIND,
    HOST_KEY_SAVE_STATE_MENU,
    HOST_KEY_SCANLINES,
    HOST_KEY_TURBO_TOGGLE,
    HOST_KEY_CAPTURE_MARK,
    HOST_KEY_ACTION_COUNT
};

extern "C" {

void host_keymap_load(const char* path);
int host_keymap_match_event(unsigned action, std::int32_t key, std::int32_t scancode, std::uint32_t modifiers);
int host_keymap_match(unsigned action, std::int32_t key, std::uint32_t modifiers);
int host_keymap_down(unsigned action, const std::uint8_t* keys, std::uint32_t modifiers);
const char* host_keymap_label(unsigned action, char* buffer, std::size_t size);

int host_volume_get(void);
void host_volume_set(int percent);
void host_volume_adjust(int step);

void host_osd_push(const char* text, std::uint16_t milliseconds);
void host_osd_set_status(const char* text);
void host_osd_set_diagnostics(void);
void host_osd_show_volume(void);
int host_osd_needs_present(void);
int host_osd_image(const std::uint32_t** pixels, int* width, int* height);
int host_osd_volume_image(const std::uint32_t** pixels, int* width, int* height);
void host_osd_present_done(void);

int psx_rewind_title_blocked(void);
int psx_rewind_set_title_blocked(int flag);
int psx_rewind_snap_count(void);
void psx_rewind_set_depth(std::uint32_t value);
void psx_rewind_set_interval(std::uint32_t value);
void psx_rewind_set_enabled(std::uint32_t value);
void psx_rewind_configure(std::uint32_t bios_checksum, std::uint32_t entry_pc);
void psx_rewind_shutdown(void);
int psx_rewind_enabled(void);
int psx_rewind_is_open(void);
int psx_rewind_needs_present(void);
void psx_rewind_note_frame(void);
void psx_rewind_poll(CPUState* cpu, std::uint32_t resume_pc);
int psx_rewind_toggle(void);
int psx_rewind_cancel(void);
int psx_rewind_accept(void);
void psx_rewind_move(void);
void psx_rewind_nav_held(int left, int right, int accept, int cancel);
void psx_rewind_present_tick(std::uint32_t milliseconds);
int psx_rewind_overlay_image(const std::uint32_t** pixels, int* width, int* height);
float psx_rewind_slide(void);

unsigned psx_texture_filter_from_ui(unsigned position);

}  // extern "C"

// Every key bound to the action, in SDL's names with their modifiers and ", "
// between them ("Alt+Return, Ctrl+F"); "none" when the action has no key.
std::string host_keymap_keys(unsigned action);
