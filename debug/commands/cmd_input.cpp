// Debug commands that drive the controllers: held and timed button overrides for both
// ports with pad type, sticks and triggers, the host layer, the input route played back
// frame by frame, and the pad and rewind reports. They set the override state only; the
// pad path reads it through the override getters.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "devices/sio/sio.h"

namespace {

// Shared by set_input and press, which both refuse a pad_type outside -1 to 2 before any override
// state is written.
constexpr const char* kPadTypeError = "pad_type must be -1 (automatic), 0, 1, or 2";

void send_plain_ok(int id) { debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id); }

// An axis or trigger byte: `absent` when the field is missing or negative, else at most 255.
uint8_t byte_or(const char* line, const char* key, uint8_t absent) {
    // A missing field reads as -1, so it takes the same path as an explicit negative: with absent
    // 128, -5 gives 128, 300 gives 255 and 0 stays 0.
    const long long v = json_get_int_or(line, key, -1);
    return v < 0 ? absent : static_cast<uint8_t>(std::min<long long>(v, 255));
}

// One axis at zero or above is enough. An axis sent as a negative number counts as not given, in
// line with byte_or.
bool any_axis(const char* line) {
    for (const char* key : {"lx", "ly", "rx", "ry"})
        if (json_get_int_or(line, key, -1) >= 0) return true;
    return false;
}

// Fills in the fixed order lx, ly, rx, ry, which is also the order pad_status prints. An axis that
// was not given becomes 128, the stick's centre, so a request with only lx=0 gives 0,128,128,128.
void set_axes(uint8_t (&axes)[4], const char* line) {
    const char* keys[4] = {"lx", "ly", "rx", "ry"};
    for (int i = 0; i < 4; ++i) axes[i] = byte_or(line, keys[i], 128);
}

// The override of port 1 or 2 (steps shared by set_input and press).
void apply_override(const char* line, long long buttons, long long pad_type, long long frames) {
    // A frame count of 0 means the override is held until cleared; set_input passes 0 and press
    // passes its own count.
    DebugInputState& in = debug_input();
    // Port 2 takes only a button word and a frame count. The pad type and stick fields of the
    // request are not applied to it, and the early return leaves port 1 as it was.
    if (json_get_int_or(line, "port", 1) == 2) {
        in.override_p2 = static_cast<int>(buttons & 0xFFFF);
        in.frames_p2 = static_cast<uint32_t>(frames);
        return;
    }
    in.pad_type = static_cast<int>(pad_type);
    in.override_p1 = static_cast<int>(buttons);
    in.frames_p1 = static_cast<uint32_t>(frames);
    // The flag is recomputed on each port 1 request, so a later one without sticks drops an
    // earlier stick override while set_axes puts the stored bytes back to centre.
    in.axis_override = any_axis(line) ? 1 : 0;
    set_axes(in.axes, line);
}

// Stops a running route as well as the held buttons, since both drive port 1, and takes down the
// host layer. route_count is left alone, so the recorded steps survive and can be started again.
void clear_port1() {
    DebugInputState& in = debug_input();
    in.route_active = 0;
    in.route_index = in.route_remaining = 0;
    // -1 is the "no override" value; 0 would be a real button word.
    in.override_p1 = -1;
    in.frames_p1 = 0;
    in.axis_override = 0;
    in.pad_type = -1;
    // memset writes the byte 0x80, which is 128, so the sticks rest at centre and not at an
    // extreme.
    std::memset(in.axes, 0x80, sizeof in.axes);
    in.host_layer = 0;
    // Pad words are active low, so all ones means nothing is pressed.
    in.host_buttons = 0xFFFF;
    std::memset(in.host_axes, 0x80, sizeof in.host_axes);
    in.host_lt = in.host_rt = 0;
}

// Appends one "slotN" object without a comma before or after it, so the caller places the
// separators. The port here is the zero-based slot, while the commands' port field uses 1 and 2.
void add_slot(std::string& s, int port) {
    // The arrays start at zero so that the reply never prints indeterminate bytes, whatever the
    // getters fill in.
    uint8_t sticks[4] = {0, 0, 0, 0}, negcon[3] = {0, 0, 0};
    sio_get_pad_sticks(port, sticks);
    sio_get_pad_negcon(port, negcon);
    // One value is reported twice: as a yes/no in "analog" and as the raw number in "type".
    const int analog = sio_get_pad_analog(port);
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "\"slot%d\":{\"buttons\":\"0x%04X\",\"connected\":%s,\"analog\":%s,\"type\":%d,\"sticks\":[%u,%u,%u,%u],"
                  "\"negcon\":[%u,%u,%u],\"mode_locked\":%s}",
                  port, sio_get_pad_buttons_slot(port),
                  sio_get_pad_connected(port) ? "true" : "false", analog ? "true" : "false",
                  analog, sticks[0], sticks[1], sticks[2], sticks[3], negcon[0], negcon[1], negcon[2],
                  sio_get_pad_mode_locked(port) ? "true" : "false");
    s += buf;
}

}  // namespace

void cmd_set_input(int id, const char* line) {
    DebugInputState& in = debug_input();
    char text[32];
    // Must be settled before the layer lookup below, which reuses the same text buffer. An empty
    // string counts as no buttons.
    const bool has_buttons = json_get_str(line, "buttons", text, sizeof text) && text[0];
    uint32_t buttons = 0xFFFF;
    if (has_buttons && !json_get_hex(line, "buttons", &buttons)) buttons = 0;
    // The host layer is a separate set of state: this branch returns before the port override is
    // touched, ignores port and pad_type, and accepts a request without buttons, which then means
    // none pressed.
    if (json_get_str(line, "layer", text, sizeof text) && std::strcmp(text, "host") == 0) {
        in.host_buttons = static_cast<uint16_t>(has_buttons ? buttons : 0xFFFF);
        set_axes(in.host_axes, line);
        in.host_lt = byte_or(line, "lt", 0);
        in.host_rt = byte_or(line, "rt", 0);
        // Raised after the buttons, sticks and triggers are stored, so the layer is switched on
        // with its values already in place.
        in.host_layer = 1;
        return send_plain_ok(id);
    }
    if (!has_buttons) return send_error(id, "missing buttons");
    const long long pad_type = json_get_int_or(line, "pad_type", -1);
    if (pad_type < -1 || pad_type > 2) return send_error(id, kPadTypeError);
    apply_override(line, static_cast<long long>(buttons), pad_type, 0);
    if (json_get_int_or(line, "port", 1) != 2) {
        // Either trigger turns the override on. The one not given reads as -1 and is clamped to 0,
        // which is fully released: lt=300 alone gives 255 and 0.
        in.trigger_override = json_get_int_or(line, "lt", -1) >= 0 || json_get_int_or(line, "rt", -1) >= 0;
        in.trigger_lt = static_cast<int>(std::clamp<long long>(json_get_int_or(line, "lt", -1), 0, 255));
        in.trigger_rt = static_cast<int>(std::clamp<long long>(json_get_int_or(line, "rt", -1), 0, 255));
    }
    send_plain_ok(id);
}

void cmd_press(int id, const char* line) {
    // Here buttons is read as an integer, whereas set_input parses it as hex text.
    const long long buttons = json_get_int_or(line, "buttons", -1);
    if (buttons < 0) return send_error(id, "missing buttons");
    const long long pad_type = json_get_int_or(line, "pad_type", -1);
    if (pad_type < -1 || pad_type > 2) return send_error(id, kPadTypeError);
    // 0 or a negative count holds until cleared.
    const long long frames = json_get_int_or(line, "frames", 2);
    // The cap keeps the later cast to int from going negative, because a port 1 override of -1
    // means none. The frame count is capped to what its 32-bit field can hold.
    apply_override(line, std::min<long long>(buttons, 0x7FFFFFFF), pad_type,
                   frames > 0 ? std::min<long long>(frames, 0xFFFFFFFFll) : 0);
    send_plain_ok(id);
}

void cmd_pad_status(int id, const char*) {
    const DebugInputState& in = debug_input();
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    char buf[512];
    // "pad" repeats the slot 0 button word that also appears inside "slot0".
    std::snprintf(buf, sizeof buf, ",\"pad\":\"0x%04X\",",
                  sio_get_pad_buttons_slot(0));
    s += buf;
    add_slot(s, 0);
    s += ',';
    add_slot(s, 1);
    std::snprintf(buf, sizeof buf,
                  ",\"override\":%d,\"override_frames\":%d,\"override_pad_type\":%d,\"override_p2\":%d,"
                  "\"override_p2_frames\":%d,\"override_axes\":[%u,%u,%u,%u],\"override_axes_valid\":%s,"
                  "\"host_layer\":%s,\"host_buttons\":\"0x%04X\",\"host_axes\":[%u,%u,%u,%u],\"host_lt\":%u,"
                  "\"host_rt\":%u}",
                  in.override_p1, static_cast<int>(in.frames_p1), in.pad_type, in.override_p2,
                  static_cast<int>(in.frames_p2), in.axes[0], in.axes[1], in.axes[2], in.axes[3],
                  in.axis_override ? "true" : "false", in.host_layer ? "true" : "false", in.host_buttons,
                  in.host_axes[0], in.host_axes[1], in.host_axes[2], in.host_axes[3], in.host_lt, in.host_rt);
    s += buf;
    debug_server_send_line(s.c_str());
}

void cmd_rewind_status(int id, const char*) {
    // Turns the int results into JSON literals, with any non-zero value counting as true.
    auto flag = [](int on) { return on ? "true" : "false"; };
    // A negative snapshot count is raised to 0 first; cast directly to unsigned, -1 would be
    // printed as 4294967295.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%s,\"open\":%s,\"title_blocked\":%s,\"snaps\":%u}", id,
                          flag(debug_host_rewind_enabled()), flag(debug_host_rewind_is_open()),
                          flag(debug_host_rewind_title_blocked()),
                          static_cast<unsigned>(std::max(debug_host_rewind_snap_count(), 0)));
}

void cmd_clear_input(int id, const char* line) {
    DebugInputState& in = debug_input();
    long long port = 0;
    // Three cases follow: port 2 clears only port 2, a missing or zero port clears both, and any
    // other number clears only port 1 together with its route and host layer.
    const bool numeric = json_get_int(line, "port", &port);
    if (numeric && port == 2) {
        in.override_p2 = -1;
        in.frames_p2 = 0;
        return send_plain_ok(id);
    }
    if (!numeric || port == 0) {
        in.override_p2 = -1;
        in.frames_p2 = 0;
    }
    clear_port1();
    send_plain_ok(id);
}

void cmd_input_route_clear(int id, const char*) {
    DebugInputState& in = debug_input();
    in.route_active = 0;
    // Forgets the steps by zeroing the count. The buffer behind in.route is kept, so the next
    // append writes from index 0 again.
    in.route_count = in.route_index = in.route_remaining = 0;
    send_plain_ok(id);
}

void cmd_input_route_append(int id, const char* line) {
    DebugInputState& in = debug_input();
    // Steps can be added only while no route is playing, so the array and its count do not change
    // under playback.
    if (in.route_active) return send_error(id, "input route is active");
    const long long frames = json_get_int_or(line, "frames", -1), buttons = json_get_int_or(line, "buttons", -1);
    if (frames <= 0) return send_error(id, "frames must be positive");
    if (buttons < 0 || buttons > 0xFFFF) return send_error(id, "buttons must be a 16-bit pad word");
    if (in.route_count >= kInputRouteCapacity) return send_error(id, "input route is full");
    // Has to come before the write below, since in.route may still be null until storage has been
    // reserved.
    if (!input_route_reserve()) return send_error(id, "alloc failed");
    // The index is advanced here, so the "steps" value in the reply already includes the new step.
    in.route[in.route_count++] = {static_cast<uint32_t>(std::min<long long>(frames, 0xFFFFFFFFll)),
                                  static_cast<uint16_t>(buttons)};
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"steps\":%u}", id, in.route_count);
}

void cmd_input_route_start(int id, const char* line) {
    DebugInputState& in = debug_input();
    if (in.route_count == 0 || !in.route) return send_error(id, "input route is empty");
    // Drops any held port 1 override, stick override and forced pad type so that they do not
    // linger beside the route. Port 2 keeps its override.
    in.override_p1 = -1;
    in.frames_p1 = 0;
    in.axis_override = 0;
    in.pad_type = -1;
    in.route_index = 0;
    // Playback begins with the first step's full length loaded; the check above guarantees that
    // this step exists.
    in.route_remaining = in.route[0].frames;
    const uint64_t now = debug_frame_count();
    const long long at = json_get_int_or(line, "at_frame", 0);
    // Only a frame still in the future is kept; 0 means start at once. At frame 1000,
    // at_frame=1200 stores 1200, while at_frame=900 stores 0 and the reply gives 1000 as
    // start_frame.
    in.route_start = at > 0 && static_cast<uint64_t>(at) > now ? static_cast<uint64_t>(at) : 0;
    in.route_active = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"steps\":%u,\"start_frame\":%llu}", id, in.route_count,
                          static_cast<unsigned long long>(in.route_start ? in.route_start : now));
}

void cmd_input_route_stop(int id, const char*) {
    DebugInputState& in = debug_input();
    // Keeps route_count and the steps, so input_route_start can play the route again from step 0.
    // route_index also stays, which lets the status show where playback stopped.
    in.route_active = 0;
    in.route_remaining = 0;
    send_plain_ok(id);
}

void cmd_input_route_status(int id, const char*) {
    const DebugInputState& in = debug_input();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":%s,\"steps\":%u,\"index\":%u,\"remaining\":%u}", id,
                          in.route_active ? "true" : "false", in.route_count, in.route_index, in.route_remaining);
}
