// Plug-in interface records of the host's controller policy and local mouse
// policy, shared by the host shell and the mod runtime. Each record begins
// with its size so that a plug-in built against another layout is refused.
#pragma once

#include <cstdint>

extern "C" {

// Handed to a controller presentation policy once per resolved pad; the
// policy answers the pad mode, 1 analog or 2 digital.
struct PSXModControllerPolicyQuery {
    std::uint32_t struct_size;      // 48
    std::uint32_t player;           // 1-based
    std::uint32_t port;             // 0-based
    std::uint32_t current_mode;     // 2 when the incoming mode is 2, else 1
    std::uint32_t configured_mode;  // the same value
    std::uint32_t stick_active;     // a feeding gamepad's left stick is outside the dead zone
    std::uint32_t dpad_active;      // a feeding source holds a d-pad direction
    std::uint32_t buttons;          // pad word sampled so far (active low)
    std::uint32_t lx, ly, rx, ry;   // stick bytes sampled so far
};
typedef std::uint32_t (*PSXModControllerPolicyFn)(const PSXModControllerPolicyQuery* query);

// One event of the local mouse policy: kind 0 release (all other fields 0),
// 1 capture start, 2 motion (dx, dy), 3 hold start, 4 hold end (time 0).
struct PSXModMouseEvent {
    std::uint32_t struct_size;  // 32
    std::uint32_t kind;
    std::uint64_t time;         // nanoseconds
    double dx;
    double dy;
};

// Filled by the plug-in once per resolved pad of player 1: active 1 drives the
// right stick with x and y (0..255).
struct PSXModMouseSample {
    std::uint32_t struct_size;  // preset 16
    std::uint32_t active;       // preset 0
    std::uint32_t x;            // preset 128
    std::uint32_t y;            // preset 128
};

// A plug-in's local mouse policy.
struct PSXModMousePolicy {
    std::uint32_t struct_size;  // 32
    std::uint32_t hold_mode;    // 0 none, 1 right mouse button, 2 Left Alt
    // Non-zero while mouse control is allowed for player 1's pad word.
    int (*allowed)(std::uint32_t pad_word);
    void (*on_event)(const PSXModMouseEvent* event);
    // Fills the sample for the time given; 0 refuses.
    int (*sample)(std::uint64_t now_ns, PSXModMouseSample* sample);
};

}  // extern "C"

static_assert(sizeof(PSXModControllerPolicyQuery) == 48);
static_assert(sizeof(PSXModMouseEvent) == 32);
static_assert(sizeof(PSXModMouseSample) == 16);
static_assert(sizeof(PSXModMousePolicy) == 32);
