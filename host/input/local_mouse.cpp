// Local mouse policy: the state machine and its host side.
#include "host/input/local_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/input/host_keys.h"
#include "host/input/keybinds.h"
#include "platform/sdl3/sdl3_keyboard.h"
#include "platform/sdl3/sdl3_mouse.h"
#include "host/services/host_services.h"

namespace psx {

namespace {
// Lets an installed mod policy drive two stick bytes with the mouse while the left button is held.
// LocalMousePolicy is the state machine: it decides when to capture, checks event times and calls
// the mod's callbacks. The functions after it feed one shared instance: psx_local_mouse_begin()
// sets the window and the live gate, psx_local_mouse_event() passes on buttons, keys and motion,
// and psx_local_mouse_pad() reports the pad and takes the sample. When the host state or a time
// stamp rules the mouse out, reset() ends the capture.
constexpr std::uint32_t kPolicySize = 32;
constexpr std::uint32_t kSampleSize = 16;
enum : std::uint32_t { kRelease = 0, kCaptureStart = 1, kMotion = 2, kHoldStart = 3, kHoldEnd = 4 };
}  // namespace

// The record is copied, so it may go away afterwards, but its callbacks must stay callable until
// clear(). The reset follows the copy, so the new policy's first event is kRelease.
bool LocalMousePolicy::install(const PSXModMousePolicy* record) {
    if (!record || installed() || record->struct_size != kPolicySize || record->hold_mode > 2 || !record->allowed ||
        !record->on_event || !record->sample)
        return false;
    policy = *record;
    reset();
    return true;
}

// Also runs when nothing is captured, so the mod can get kRelease several times in a row.
// left_down, hold_down and click_pending are kept because they follow physical buttons whose
// releases are still to come.
void LocalMousePolicy::reset() {
    if (captured && capture) capture(context, false);
    // From here on, events stamped before the latest update are refused, so input queued earlier
    // cannot start a new capture.
    epoch = last_update;
    have_event = false;
    captured = false;
    hold_active = false;
    // A hold control that is still down must be let go before it can start a hold again.
    hold_latched = hold_down;
    if (installed()) dispatch(kRelease, 0, 0.0, 0.0);
}

void LocalMousePolicy::clear() {
    // Must come before the policy is wiped, or the mod would not get its kRelease. The capture,
    // suppress and notice hooks are kept for the next install().
    reset();
    policy = {};
    host = LocalMouseHost{};
    last_update = last_event = epoch = 0;
    have_update = have_event = captured = hold_down = hold_latched = left_down = click_pending = hold_active =
        bound_notice_shown = capture_fail_notice_shown = false;
}

void LocalMousePolicy::dispatch(std::uint32_t kind, std::uint64_t time, double dx, double dy) {
    if (!installed()) return;
    // The event lives on the stack, so the callback must copy what it wants to keep.
    const PSXModMouseEvent event = {kPolicySize, kind, time, dx, dy};
    policy.on_event(&event);
}

MouseControl LocalMousePolicy::hold_control() const {
    return policy.hold_mode == 1 ? kMouseRight : policy.hold_mode == 2 ? kMouseLeftAlt : kMouseNone;
}

bool LocalMousePolicy::host_usable() const {
    return host.live && host.focused && host.pad_valid && host.pad_analog && !host.stick_busy && !host.start_held;
}

bool LocalMousePolicy::allowed() const {
    return installed() && host_usable() && policy.allowed(host.buttons) != 0;
}

// Checks without changing state; valid_time() adds the reset. The first comparison keeps the
// unsigned subtraction from wrapping, and equal time stamps are accepted.
bool LocalMousePolicy::timing_ok(std::uint64_t event_time, std::uint64_t now) const {
    return now >= event_time && now - event_time <= kMouseWindowNs && event_time >= epoch &&
           (!have_event || event_time >= last_event);
}

void LocalMousePolicy::notice_once(bool& shown, const char* text) {
    if (shown) return;
    shown = true;
    if (notice) notice(context, text);
}

bool LocalMousePolicy::valid_time(std::uint64_t event_time, std::uint64_t now) {
    if (!timing_ok(event_time, now)) {
        reset();
        return false;
    }
    last_event = event_time;
    have_event = true;
    return true;
}

void LocalMousePolicy::update(std::uint64_t now, const LocalMouseHost& state) {
    const bool had = have_update;
    const std::uint64_t previous = last_update;
    // Stored before the resets below, because reset() copies last_update into epoch.
    last_update = now;
    have_update = true;
    host = state;
    // A clock that steps back or a gap longer than the window ends the capture. The first update
    // has no earlier time, so only allowed() decides.
    if (had && (now < previous || now - previous > kMouseWindowNs)) reset();
    else if (!allowed()) reset();

    if (host.hold_bound) {
        notice_once(bound_notice_shown, "Mouse hold disabled: control is bound to P1");
        // Binding the control during a capture ends a running hold and latches it until release.
        // Raising last_event to now refuses older events that would otherwise follow kHoldEnd.
        if (captured && !hold_latched) {
            hold_latched = true;
            if (hold_active) {
                hold_active = false;
                dispatch(kHoldEnd, 0, 0.0, 0.0);
                last_event = std::max(last_event, now);
                have_event = true;
            }
        }
    } else {
        bound_notice_shown = false;
    }
}

// Returns whether the event is consumed. The button state is recorded even when the event is
// refused, so that repeats and the later release are recognised.
bool LocalMousePolicy::control(std::uint64_t event_time, std::uint64_t now, MouseControl c, bool down, bool repeat) {
    if (c == kMouseNone) return false;
    if (c == kMouseLeft) {
        const bool previous = left_down;
        left_down = down;
        if (down) {
            if (repeat || previous || captured || !allowed()) return false;
            if (!timing_ok(event_time, now)) {
                reset();
                return false;
            }
            last_event = event_time;
            have_event = true;
            // Marked before the capture is tried, so that the click does not also act as a player
            // 1 binding. If the capture fails, click_pending still makes the matching release
            // consumed.
            if (suppress) suppress(context, kMouseLeft);
            click_pending = true;
            if (capture && capture(context, true)) {
                captured = true;
                hold_latched = hold_down;
                dispatch(kCaptureStart, event_time, 0.0, 0.0);
            } else {
                // captured is still false here, so reset() would not call the hook; this call
                // undoes a switch that took partial effect.
                if (capture) capture(context, false);
                reset();
                notice_once(capture_fail_notice_shown, "Mouse capture failed; native controls remain active");
            }
            return true;
        }
        // Worked out before the block below clears captured and have_event, which it depends on.
        const bool advance = captured && allowed() && timing_ok(event_time, now) &&
                             (!have_update || (now >= last_update && now - last_update <= kMouseWindowNs));
        const bool pending = click_pending;
        click_pending = false;
        if (captured || pending) {
            if (captured && capture) capture(context, false);
            epoch = last_update;
            have_event = false;
            captured = false;
            hold_latched = hold_down;
            hold_active = false;
            dispatch(kRelease, 0, 0.0, 0.0);
        }
        // Moves epoch back to the release's own time so that a quick second click counts. With an
        // update at 100, a release stamped 90 and a press stamped 95, an epoch of 100 would refuse
        // the press; 90 lets it through.
        if (advance) epoch = event_time;
        return pending;
    }
    if (c == hold_control()) {
        const bool previous = hold_down;
        hold_down = down;
        if (!down) {
            hold_latched = false;
            if (captured && hold_active) {
                hold_active = false;
                dispatch(kHoldEnd, 0, 0.0, 0.0);
                const bool recent = event_time <= now && now - event_time <= kMouseWindowNs;
                // A release made up from polled state carries time 0. Once that lies outside the
                // window, last_update stands in for it, and max() keeps last_event from going
                // back.
                last_event = std::max(last_event, recent ? event_time : last_update);
                have_event = true;
            }
            return false;
        }
        if (!repeat && !previous && captured && !host.hold_bound && !hold_latched) {
            if (!timing_ok(event_time, now)) {
                reset();
            } else {
                last_event = event_time;
                have_event = true;
                hold_active = true;
                dispatch(kHoldStart, event_time, 0.0, 0.0);
            }
        }
    }
    if (c == kMouseEscape && down && captured) {
        if (suppress) suppress(context, kMouseEscape);
        // The left button is usually still down now; click_pending survives the reset, so its
        // release is consumed as well.
        reset();
        return true;
    }
    return false;
}

// Makes up a left release when polling shows the button up but no event said so.
void LocalMousePolicy::sync_left(std::uint64_t now, bool left_now) {
    if (!left_now && left_down) control(0, now, kMouseLeft, false, false);
}

void LocalMousePolicy::motion(std::uint64_t event_time, std::uint64_t now, double dx, double dy) {
    if (!captured) return;
    if (allowed() && std::isfinite(dx) && std::isfinite(dy) && std::fabs(dx) <= 1e9 && std::fabs(dy) <= 1e9) {
        if (!valid_time(event_time, now)) return;
        // A zero movement still advances last_event through valid_time() but is not sent to the
        // mod.
        if (dx != 0.0 || dy != 0.0) dispatch(kMotion, event_time, dx, dy);
        return;
    }
    reset();
}

void LocalMousePolicy::sample(std::uint64_t now, std::uint8_t* x, std::uint8_t* y) {
    if (!captured) return;
    if (allowed()) {
        PSXModMouseSample s = {kSampleSize, 0, 128, 128};
        // The size and range tests guard the casts to bytes below. An inactive sample is a valid
        // answer that leaves the stick bytes alone, while a refused or malformed one ends the
        // capture.
        if (policy.sample(now, &s) && s.struct_size == kSampleSize && s.active <= 1 && s.x < 256 && s.y < 256) {
            if (s.active == 1) {
                if (x) *x = static_cast<std::uint8_t>(s.x);
                if (y) *y = static_cast<std::uint8_t>(s.y);
            }
            return;
        }
    }
    reset();
}

}  // namespace psx

// ---- host side ------------------------------------------------------------------

namespace {

SDL_Window* window_ = nullptr;
psx::LocalMouseHost host_;

// Gives the code used by the keybind tables: mouse button 1 becomes 513, and the two keys use
// their scancodes.
std::int32_t control_code(psx::MouseControl c) {
    if (c == psx::kMouseEscape) return 41;
    if (c == psx::kMouseLeftAlt) return 226;
    return 512 + static_cast<std::int32_t>(c);
}

bool host_capture(void*, bool on) {
    // Without a window, switching off counts as done and switching on as failed.
    if (!window_) return !on;
    return SDL_SetWindowRelativeMouseMode(window_, on);
}

void host_suppress(void*, psx::MouseControl c) {
    if (c >= psx::kMouseLeft && c <= psx::kMouseLeftAlt) psx_keybinds_suppress_control(1, control_code(c));
}

void host_notice(void*, const char* text) { host_osd_push(text, 2000); }

psx::LocalMousePolicy& state() {
    static psx::LocalMousePolicy policy = [] {
        psx::LocalMousePolicy p;
        p.capture = host_capture;
        p.suppress = host_suppress;
        p.notice = host_notice;
        return p;
    }();
    return policy;
}

void host_update(std::uint64_t now) {
    psx::LocalMousePolicy& s = state();
    bool focused = false;
    if (window_) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        focused = (flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
    }
    host_.focused = focused ? 1 : 0;
    const psx::MouseControl hold = s.hold_control();
    bool bound = false;
    if (hold != psx::kMouseNone) {
        // These two codes must agree with control_code(). Both the primary and the alternate
        // bindings of player 1 are searched.
        const std::int32_t code = hold == psx::kMouseRight ? 515 : 226;
        for (int i = 0; i < kKeybindControls && !bound; ++i)
            bound = psx_keybinds_get_button(1, i) == code || psx_keybinds_get_button_alt(1, i) == code;
    }
    host_.hold_bound = bound ? 1 : 0;
    s.update(now, host_);
}

// A host control event: the suppression of its bind code for player 1 is
// cleared on release; consumed when the policy consumes it or it was suppressed.
bool host_control(std::uint64_t event_time, std::uint64_t now, psx::MouseControl c, bool down, bool repeat) {
    const std::int32_t code = control_code(c);
    // Read before the mark is cleared; otherwise the release of a suppressed press would look
    // ordinary and be passed on.
    const bool was = psx_keybinds_control_suppressed(1, code);
    if (!down) psx_keybinds_release_control(1, code);
    const bool consumed = state().control(event_time, now, c, down, repeat);
    return consumed || was;
}

}  // namespace

extern "C" int psx_mod_set_local_mouse_policy(const PSXModMousePolicy* policy) {
    if (state().install(policy)) return 1;
    std::fprintf(stderr,
                 "quillomar: local mouse policy rejected (null/invalid, struct_size %u expected %u, or one is already "
                 "registered)\n",
                 policy ? policy->struct_size : 0u, 32u);
    return 0;
}

bool psx_local_mouse_installed() { return state().installed(); }

void psx_local_mouse_clear() {
    // Comes before window_ is dropped, because host_capture() needs the window to leave relative
    // mode.
    state().clear();
    host_ = psx::LocalMouseHost{};
    window_ = nullptr;
}

void psx_local_mouse_reset() {
    state().reset();
    // With these at 0, allowed() fails from the next host_update() until psx_local_mouse_pad()
    // reports a usable pad again.
    host_.pad_valid = 0;
    host_.pad_analog = 0;
}

void psx_local_mouse_begin(SDL_Window* window, bool live) {
    psx::LocalMousePolicy& s = state();
    if (!s.installed()) return;
    // Resets while window_ still names the old window, so relative mode is switched off there and
    // not on the new one.
    if (window && window_ && window != window_) s.reset();
    window_ = window;
    host_.live = live ? 1 : 0;
    const std::uint64_t now = SDL_GetTicksNS();
    host_update(now);
    const SDL_MouseButtonFlags mouse = SDL_GetMouseState(static_cast<float*>(nullptr), static_cast<float*>(nullptr));
    s.sync_left(now, (mouse & SDL_BUTTON_LMASK) != 0);
    const psx::MouseControl hold = s.hold_control();
    // Stays true without a hold control, so no release is made up. Otherwise a release is sent on
    // every call that finds the control up, which changes nothing once the hold has ended.
    bool held = true;
    if (hold == psx::kMouseLeftAlt) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        held = keys && keys[SDL_SCANCODE_LALT];
    } else if (hold == psx::kMouseRight) {
        held = (mouse & SDL_BUTTON_RMASK) != 0;
    }
    if (hold != psx::kMouseNone && !held) s.control(0, now, hold, false, false);
}

bool psx_local_mouse_event(const SDL_Event* event) {
    if (!event) return false;
    const SdlInputEvent e = SDL_ReadInputEvent(event);
    psx::LocalMousePolicy& s = state();
    const bool mouse_button = (e.kind == SdlInputEventKind::mouse_button_down ||
                               e.kind == SdlInputEventKind::mouse_button_up) &&
                              e.button >= 1 && e.button <= 5;
    const bool key = e.kind == SdlInputEventKind::key_down || e.kind == SdlInputEventKind::key_up;
    if (!s.installed()) {
        if (!key && !mouse_button) return false;
        const std::int32_t code = key ? e.scancode : 512 + e.button;
        // A mark can outlast the policy that set it, so the release of a suppressed press is still
        // consumed and clears the mark here.
        const bool suppressed = psx_keybinds_control_suppressed(1, code);
        if (e.kind == SdlInputEventKind::key_up || e.kind == SdlInputEventKind::mouse_button_up)
            psx_keybinds_release_control(1, code);
        return suppressed;
    }
    const std::uint64_t now = SDL_GetTicksNS();
    host_update(now);
    const bool ours = window_ && e.window == window_;
    switch (e.kind) {
    case SdlInputEventKind::window_hidden:
    case SdlInputEventKind::window_minimized:
    case SdlInputEventKind::window_focus_lost:
        if (ours) s.reset();
        return false;
    case SdlInputEventKind::mouse_removed:
        s.reset();
        return false;
    case SdlInputEventKind::key_down:
    case SdlInputEventKind::key_up: {
        if (!ours) return false;
        const psx::MouseControl c = e.scancode == SDL_SCANCODE_ESCAPE ? psx::kMouseEscape
                                    : e.scancode == SDL_SCANCODE_LALT ? psx::kMouseLeftAlt
                                                                      : psx::kMouseNone;
        if (c == psx::kMouseNone) return false;
        return host_control(e.timestamp_ns, now, c, e.kind == SdlInputEventKind::key_down, e.repeat);
    }
    case SdlInputEventKind::mouse_button_down:
    case SdlInputEventKind::mouse_button_up: {
        const bool down = e.kind == SdlInputEventKind::mouse_button_down;
        // A press must belong to the window, but a release is taken from anywhere; dropping it
        // would leave the capture running with the button up.
        if (!mouse_button || e.from_touch || (down && !ours)) return false;
        return host_control(e.timestamp_ns, now, static_cast<psx::MouseControl>(e.button), down, false);
    }
    case SdlInputEventKind::mouse_motion:
        if (ours && !e.from_touch) s.motion(e.timestamp_ns, now, e.xrel, e.yrel);
        return false;
    default:
        return false;
    }
}

// rx and ry are input and output: a real stick off centre blocks the mouse, so they must hold the
// pad's own values on entry.
void psx_local_mouse_pad(bool valid, bool analog, std::uint16_t buttons, std::uint8_t* rx, std::uint8_t* ry) {
    psx::LocalMousePolicy& s = state();
    if (!s.installed() || !rx || !ry) return;
    host_.pad_valid = valid ? 1 : 0;
    host_.pad_analog = analog ? 1 : 0;
    host_.stick_busy = (*rx != 128 || *ry != 128) ? 1 : 0;
    // The pad word is active-low: in 0xFFF7 bit 0x0008 is clear, so Start is held and the mouse is
    // not allowed.
    host_.start_held = (buttons & 0x0008) == 0 ? 1 : 0;
    host_.buttons = buttons;
    const std::uint64_t now = SDL_GetTicksNS();
    // Brings the new pad state into the policy first, so a pad that now rules the mouse out ends
    // the capture before a sample is taken.
    host_update(now);
    s.sample(now, rx, ry);
}
