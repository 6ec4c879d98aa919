// Plug-in controller sources and pad transforms, and the per-frame pad
// resolution the host's pad sampling runs for each port.
#pragma once

#include <cstdint>

#include "devices/sio/mod_input_records.h"

extern "C" {

// Plug-in interface records; each begins with its own size so a plug-in built
// against another layout is refused.
struct PSXModControllerState {
    std::uint32_t struct_size;  // 28
    std::uint32_t buttons;      // active low, at most 0xFFFF
    std::uint32_t lx, ly, rx, ry;
    std::uint32_t analog;       // 0 or 1
};

struct PSXModPadFrame {
    std::uint32_t struct_size;  // 44
    std::uint32_t port;
    std::uint32_t buttons;
    std::uint32_t axis0, axis1, axis2, axis3;
    std::uint32_t type;
    std::uint32_t host_flags;   // bit 0 host gamepad, bit 1/2 left/right trigger reported
    std::uint32_t left_trigger, right_trigger;
};

struct PSXModPadOutput {
    std::uint32_t struct_size;  // 40
    std::uint32_t buttons;
    std::uint32_t type;
    std::uint32_t axis0, axis1, axis2, axis3;
    std::uint32_t negcon0, negcon1, negcon2;
};

typedef int (*PSXModControllerSourceFn)(PSXModControllerState* state);
typedef int (*PSXModPadTransformFn)(const PSXModPadFrame* frame, PSXModPadOutput* out,
                                    const PSXModPadOutput* seed);

struct PSXModPadTransform {
    std::uint32_t struct_size;  // 24
    std::uint32_t allowed_types;
    std::uint32_t initial_type;
    PSXModPadTransformFn callback;
};

}  // extern "C"

static_assert(sizeof(PSXModControllerState) == 28);
static_assert(sizeof(PSXModPadFrame) == 44);
static_assert(sizeof(PSXModPadOutput) == 40);
static_assert(sizeof(PSXModPadTransform) == 24);

// The host's 8-byte pad sample.
struct PsxNetPad {
    std::uint16_t buttons;    // active low
    std::uint8_t analog[4];   // lx, ly, rx, ry (NeGcon: steering, third, first, second value)
    std::uint8_t type;        // 0-3
    std::uint8_t valid;
};
static_assert(sizeof(PsxNetPad) == 8);

// Host callbacks handed to pad_ext_resolve, in this order. Any may be null.
struct PadExtResolveOps {
    void* user;
    int (*guard_active)(void* user);
    int (*capture_local)(void* user, int port, PsxNetPad* pad, int guard);
    int (*source_sample)(void* user, int port, PSXModControllerState* state, int* released_out);
    void (*source_release)(void* user, int port, PsxNetPad* pad);
    void (*source_resolve)(void* user, int port, const PSXModControllerState* state, int guard, PsxNetPad* pad);
    void (*mouse_reset)(void* user);
    void (*mouse_fold)(void* user, int valid, int type, std::uint16_t buttons, std::uint8_t* right_x,
                       std::uint8_t* right_y);
    void (*host_extras)(void* user, int port, std::uint32_t* flags_out, std::uint32_t* left_trigger_out,
                        std::uint32_t* right_trigger_out);
    int (*pad_transform)(void* user, int port, const PSXModPadFrame* frame, const PSXModPadOutput* seed,
                         PSXModPadOutput* out);
    int (*host_pad)(void* user, int port, std::uint16_t* buttons_out, std::uint8_t* axes_out);
};
using PsxPadExtHooks = PadExtResolveOps;

extern "C" int psx_mod_set_controller_source(int port, PSXModControllerSourceFn source);
void mod_controller_source_reset();
void mod_controller_source_begin_frame();
int mod_controller_source_present(int port);
int mod_controller_source_sample(int port, PSXModControllerState* state, int* released_out);

extern "C" int psx_mod_set_pad_transform(int port, const PSXModPadTransform* transform);
void mod_pad_transform_reset();
std::uint32_t mod_pad_transform_initial_type(int port);
int mod_pad_transform_run(int port, const PSXModPadFrame* frame, const PSXModPadOutput* seed, PSXModPadOutput* out);

// gate: ten 32-bit hold flags from the host; 1 when all are clear.
int pad_ext_live(const std::uint32_t* gate);
int pad_ext_resolve(const PadExtResolveOps* ops, int port, PsxNetPad* pad);
