// Local mouse policy: while player 1 holds the left mouse button over the game
// window, a plug-in's policy receives the mouse in relative mode and turns its
// motion into player 1's right stick; an optional hold control (right mouse
// button or Left Alt) signals a second action and Escape ends the capture.
// psx::LocalMousePolicy is the timing-guarded state machine; the
// psx_local_mouse_* functions feed it SDL events, host state and the pad being
// resolved, and carry out its requests.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "devices/sio/mod_input_records.h"

namespace psx {

// Host controls: mouse buttons 1..5 (left, middle, right, X1, X2), Escape,
// Left Alt.
enum MouseControl : std::uint32_t {
    kMouseNone = 0,
    kMouseLeft = 1,
    kMouseMiddle = 2,
    kMouseRight = 3,
    kMouseX1 = 4,
    kMouseX2 = 5,
    kMouseEscape = 6,
    kMouseLeftAlt = 7,
};

// Host state handed to the policy on every update.
struct LocalMouseHost {
    std::uint16_t buttons = 0xFFFF;  // pad word of the pad being resolved
    std::uint8_t reserved[2] = {0, 0};
    std::uint8_t live = 0;        // gameplay input is live
    std::uint8_t focused = 0;     // the window has keyboard focus and is shown
    std::uint8_t pad_valid = 0;
    std::uint8_t pad_analog = 0;  // the pad is valid and of an analog type
    std::uint8_t stick_busy = 0;  // the real right stick is off centre
    std::uint8_t start_held = 0;
    std::uint8_t hold_bound = 0;  // the hold control is one of player 1's binds
};

constexpr std::uint64_t kMouseWindowNs = 250000000ull;  // 250 ms

struct LocalMousePolicy {
    void* context = nullptr;
    bool (*capture)(void* context, bool on) = nullptr;
    void (*suppress)(void* context, MouseControl control) = nullptr;
    void (*notice)(void* context, const char* text) = nullptr;

    PSXModMousePolicy policy = {};
    LocalMouseHost host;
    std::uint64_t last_update = 0, last_event = 0, epoch = 0;
    bool have_update = false, have_event = false, captured = false, hold_down = false, hold_latched = false,
         left_down = false, click_pending = false, hold_active = false, bound_notice_shown = false,
         capture_fail_notice_shown = false;

    bool installed() const { return policy.on_event != nullptr; }
    bool install(const PSXModMousePolicy* record);
    void reset();
    // reset(), then the policy and every state field to their start values (the
    // host callbacks stay).
    void clear();
    void dispatch(std::uint32_t kind, std::uint64_t time, double dx, double dy);
    MouseControl hold_control() const;
    bool host_usable() const;
    bool allowed() const;
    void update(std::uint64_t now, const LocalMouseHost& state);
    bool valid_time(std::uint64_t event_time, std::uint64_t now);
    // True when the control's event is consumed.
    bool control(std::uint64_t event_time, std::uint64_t now, MouseControl c, bool down, bool repeat);
    void sync_left(std::uint64_t now, bool left_now);
    void motion(std::uint64_t event_time, std::uint64_t now, double dx, double dy);
    void sample(std::uint64_t now, std::uint8_t* x, std::uint8_t* y);

private:
    bool timing_ok(std::uint64_t event_time, std::uint64_t now) const;
    void notice_once(bool& shown, const char* text);
};

}  // namespace psx

// Plug-in interface: registers the policy; 1 on success, 0 (with a line on
// stderr) when the record is rejected or a policy is already registered.
extern "C" int psx_mod_set_local_mouse_policy(const PSXModMousePolicy* policy);

bool psx_local_mouse_installed();
// Uninstalls the policy and forgets the window (start-up and shutdown).
void psx_local_mouse_clear();
// Ends a capture (menus, savestates, device changes, forced input).
void psx_local_mouse_reset();
// Once per host frame before the events are drained.
void psx_local_mouse_begin(SDL_Window* window, bool live);
// True when the host must not handle the event further.
bool psx_local_mouse_event(const SDL_Event* event);
// For each resolved pad of player 1: may rewrite its right-stick bytes.
void psx_local_mouse_pad(bool valid, bool analog, std::uint16_t buttons, std::uint8_t* rx, std::uint8_t* ry);
