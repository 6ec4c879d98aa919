// Plug-in controller sources and pad transforms with their validation, the
// per-frame sample cache, the release handshake, and the per-port pad
// resolution of the host frame. Invalid plug-in results never reach the
// console: they become neutral input and are reported once per 600.
#include "devices/sio/mod_pad.h"

#include <cstdio>
#include <cstring>

namespace {

// Sizes each record must carry in its struct_size field; they match the static_asserts in
// mod_pad.h. Neutral records are built with them and plug-in results are checked against them.
constexpr std::uint32_t kStateSize = 28, kTransformSize = 24, kFrameSize = 44, kOutputSize = 40;

// Controller source state, indexed by port. A set s_release means a source was removed and the
// next sample still has to report that once. Installing a source clears the flag, so a pending
// release implies a null source pointer.
PSXModControllerSourceFn s_source[2];
bool s_release[2];
bool s_cache_valid[2];
PSXModControllerState s_cache[2];
bool s_cache_released[2];
std::uint32_t s_bad_count[2];

// Pad transform state, kept apart from the source state so that a port can have either, both or
// neither. s_active decides whether s_xf is used; s_xf_release is the pending one-time neutral
// frame after a removal.
PSXModPadTransform s_xf[2];
bool s_active[2];
bool s_xf_release[2];
std::uint32_t s_xf_bad_count[2];

bool valid_port(int port) { return port == 0 || port == 1; }

// Buttons are active low, so 0xFFFF is nothing pressed, and 0x80 is a centred stick axis.
PSXModControllerState neutral_state() { return {kStateSize, 0xFFFF, 0x80, 0x80, 0x80, 0x80, 1}; }

PSXModPadOutput neutral_output(std::uint32_t type) {
    return {kOutputSize, 0xFFFF, type, 0x80, 0x80, 0x80, 0x80, 0, 0, 0};
}

// The ranges matter because these values are later narrowed to 16 and 8 bits: buttons of 0x10000
// would become 0, which is every button held.
bool state_valid(const PSXModControllerState& s) {
    return s.struct_size == kStateSize && s.buttons <= 0xFFFF && s.lx <= 255 && s.ly <= 255 && s.rx <= 255 &&
           s.ry <= 255 && s.analog <= 1;
}

// allowed is a bit mask with one bit per type. With allowed 5 (types 0 and 2), type 1 gives 1 << 1
// = 2, and 5 & 2 is 0, so the output is refused. The type <= 3 test comes first to keep the shift
// in range.
bool output_valid(const PSXModPadOutput& o, std::uint32_t allowed) {
    return o.struct_size == kOutputSize && o.buttons <= 0xFFFF && o.type <= 3 && (allowed & (1u << o.type)) &&
           o.axis0 <= 255 && o.axis1 <= 255 && o.axis2 <= 255 && o.axis3 <= 255 && o.negcon0 <= 255 &&
           o.negcon1 <= 255 && o.negcon2 <= 255;
}

}  // namespace

// ---- controller sources -------------------------------------------------------------

extern "C" int psx_mod_set_controller_source(int port, PSXModControllerSourceFn source) {
    if (!valid_port(port)) return 0;
    // Swapping one source for another is no release; the new one simply takes over. Clearing a
    // port that has no source leaves an already pending release as it is.
    if (source) s_release[port] = false;
    else if (s_source[port]) s_release[port] = true;
    s_source[port] = source;
    // Dropping the cached sample makes the change visible to the next sample call, even within the
    // same frame.
    s_cache_valid[port] = false;
    s_bad_count[port] = 0;
    return 1;
}

// Removes both sources but leaves the release flags pending, so the next sample of each affected
// port still reports the removal.
void mod_controller_source_reset() {
    for (int p = 0; p < 2; ++p) {
        if (s_source[p]) s_release[p] = true;
        s_source[p] = nullptr;
        s_cache_valid[p] = false;
        s_bad_count[p] = 0;
    }
}

// Has to run once per host frame before sampling; without it the sample call keeps returning the
// state cached earlier.
void mod_controller_source_begin_frame() {
    s_cache_valid[0] = false;
    s_cache_valid[1] = false;
}

int mod_controller_source_present(int port) { return valid_port(port) && s_source[port] ? 1 : 0; }

// Returns 1 when the port is under plug-in control, with the state in *state, and 0 when the host
// should use its own input. The plug-in is called at most once per cached frame; later calls get
// the same state and the same released flag.
int mod_controller_source_sample(int port, PSXModControllerState* state, int* released_out) {
    if (released_out) *released_out = 0;
    if (!valid_port(port) || !state) return 0;
    // A valid cache alone is enough to continue: after a release has been consumed, further calls
    // in that frame must still see it, although source and flag are both gone by then.
    if (!s_source[port] && !s_release[port] && !s_cache_valid[port]) return 0;
    if (!s_cache_valid[port]) {
        PSXModControllerState st = neutral_state();
        bool released = false;
        // The release is consumed here and yields a neutral state without calling a plug-in. Past
        // this branch the source pointer is known to be non-null.
        if (s_release[port]) {
            s_release[port] = false;
            released = true;
        } else if (s_source[port](&st)) {
            if (!state_valid(st)) {
                // The count is tested before it is incremented, so messages appear for bad results
                // 1, 601, 1201 and so on.
                if (s_bad_count[port] % 600 == 0)
                    std::fprintf(stderr,
                                 "quillomar: mod controller source (player %u) returned an invalid state "
                                 "(struct_size %u, expected %u; buttons 0x%x lx %u ly %u rx %u ry %u analog %u); "
                                 "delivering neutral (%u so far)\n",
                                 static_cast<unsigned>(port), st.struct_size, kStateSize, st.buttons, st.lx, st.ly,
                                 st.rx, st.ry, st.analog, s_bad_count[port] + 1);
                ++s_bad_count[port];
                st = neutral_state();
            } else if (st.analog == 0) {
                // A state without analog gets centred sticks, whatever axis values the plug-in
                // left in it.
                st.lx = st.ly = st.rx = st.ry = 0x80;
            }
        } else {
            // A source that returns 0 still owns the port: the caller gets neutral input and a
            // return of 1, not a fall back to local input.
            st = neutral_state();
        }
        s_cache[port] = st;
        s_cache_released[port] = released;
        s_cache_valid[port] = true;
    }
    *state = s_cache[port];
    if (released_out) *released_out = s_cache_released[port] ? 1 : 0;
    return 1;
}

// ---- pad transforms ------------------------------------------------------------------

extern "C" int psx_mod_set_pad_transform(int port, const PSXModPadTransform* t) {
    if (!valid_port(port)) return 0;
    if (!t) {
        // The release is armed only if a transform was active, so clearing an empty port produces
        // no neutral frame.
        if (s_active[port]) s_xf_release[port] = true;
        s_active[port] = false;
        std::memset(&s_xf[port], 0, sizeof s_xf[port]);
        return 1;
    }
    // The mask covers types 0 to 3, hence 1 to 15, and the initial type must be in it:
    // allowed_types 6 with initial_type 0 fails, since 6 & 1 is 0.
    const bool ok = t->struct_size == kTransformSize && t->callback && t->allowed_types >= 1 &&
                    t->allowed_types <= 15 && t->initial_type <= 3 && (t->allowed_types & (1u << t->initial_type));
    if (!ok) {
        std::fprintf(stderr,
                     "quillomar: mod pad transform (player %u) rejected: struct_size %u (expected %u), callback %s, "
                     "allowed_types 0x%x, initial_type %u\n",
                     static_cast<unsigned>(port), t->struct_size, kTransformSize, t->callback ? "set" : "NULL",
                     t->allowed_types, t->initial_type);
        // A rejected record changes nothing; a transform installed earlier stays active.
        return 0;
    }
    // The record is copied, so the caller's struct need not outlive this call.
    s_xf[port] = *t;
    s_active[port] = true;
    s_xf_release[port] = false;
    s_xf_bad_count[port] = 0;
    return 1;
}

void mod_pad_transform_reset() {
    for (int p = 0; p < 2; ++p) {
        if (s_active[p]) s_xf_release[p] = true;
        s_active[p] = false;
        std::memset(&s_xf[p], 0, sizeof s_xf[p]);
        s_xf_bad_count[p] = 0;
    }
}

std::uint32_t mod_pad_transform_initial_type(int port) {
    // 0xFFFFFFFF means no active transform; it cannot collide with a real type, which is at most
    // 3.
    return valid_port(port) && s_active[port] ? s_xf[port].initial_type : 0xFFFFFFFFu;
}

int mod_pad_transform_run(int port, const PSXModPadFrame* frame, const PSXModPadOutput* seed, PSXModPadOutput* out) {
    if (!valid_port(port) || !frame || !out) return 0;
    if (!s_active[port]) {
        // After a removal one neutral frame in the incoming type is delivered, which lets go of
        // anything the transform was holding. Later calls return 0. Nothing is cached here, so
        // each call while active runs the callback.
        if (!s_xf_release[port]) return 0;
        s_xf_release[port] = false;
        *out = neutral_output(frame->type);
        return 1;
    }
    PSXModPadOutput work;
    // Without a seed the output starts as a copy of the frame, with the negcon values at 0.
    if (seed) work = *seed;
    else
        work = {kOutputSize, frame->buttons, frame->type, frame->axis0, frame->axis1, frame->axis2, frame->axis3,
                0, 0, 0};
    if (!s_xf[port].callback(frame, &work, seed)) {
        *out = work;
        return 1;
    }
    if (output_valid(work, s_xf[port].allowed_types)) {
        *out = work;
        return 1;
    }
    if (s_xf_bad_count[port] % 600 == 0)
        std::fprintf(stderr,
                     "quillomar: mod pad transform (player %u) returned an invalid frame (struct_size %u, type %u, "
                     "buttons 0x%x); delivering neutral (%u so far)\n",
                     static_cast<unsigned>(port), work.struct_size, work.type, work.buttons,
                     s_xf_bad_count[port] + 1);
    ++s_xf_bad_count[port];
    *out = neutral_output(frame->type);
    return 1;
}

// ---- per-frame resolution ---------------------------------------------------------------

int pad_ext_live(const std::uint32_t* gate) {
    // A missing gate counts as not live, the same as a gate with any flag set.
    if (!gate) return 0;
    for (int i = 0; i < 10; ++i)
        if (gate[i]) return 0;
    return 1;
}

// Builds one port's pad in order: plug-in source or local capture, then the transform, then the
// mouse for port 0. The result is 0 for missing arguments or a failed local capture, otherwise 1.
int pad_ext_resolve(const PadExtResolveOps* ops, int port, PsxNetPad* pad) {
    if (!ops || !pad) return 0;
    void* user = ops->user;
    const int guard = ops->guard_active ? ops->guard_active(user) : 0;
    bool released = false;
    bool capture_failed = false;
    int from_source = 0;
    int result = 1;

    PSXModControllerState state{};
    int sample_released = 0;
    if (ops->source_sample && ops->source_sample(user, port, &state, &sample_released)) {
        if (sample_released) {
            if (ops->source_release) ops->source_release(user, port, pad);
            released = true;
        } else {
            PsxNetPad local{};
            const int captured = ops->capture_local ? ops->capture_local(user, port, &local, guard) : 0;
            pad->buttons = static_cast<std::uint16_t>(state.buttons);
            // With active-low words, AND merges the presses of both: 0xFFFE & 0xBFFF = 0xBFFE, two
            // buttons held. The local sticks are not merged here.
            if (captured) pad->buttons &= local.buttons;
            if (ops->source_resolve) ops->source_resolve(user, port, &state, guard, pad);
            from_source = 1;
        }
    } else {
        if (!ops->capture_local || !ops->capture_local(user, port, pad, guard)) {
            capture_failed = true;
            result = 0;
        } else {
            // An active guard is recorded as if a source had fed the pad, which keeps the raw host
            // read below from showing the transform unguarded input.
            from_source = guard;
        }
    }

    // On a release frame the pad stays as source_release left it, and after a failed capture there
    // is no sample to transform.
    if (!released && !capture_failed && ops->pad_transform) {
        PSXModPadOutput seed = {kOutputSize, pad->buttons, pad->type, pad->analog[0], pad->analog[1],
                                pad->analog[2], pad->analog[3], 0, 0, 0};
        PSXModPadFrame frame = {kFrameSize, static_cast<std::uint32_t>(port), pad->buttons, pad->analog[0],
                                pad->analog[1], pad->analog[2], pad->analog[3], pad->type, 0, 0, 0};
        // Type 0 carries no stick values, so the transform's frame is refilled from the raw host
        // pad. The seed keeps the sampled pad.
        if (!from_source && pad->type == 0 && ops->host_pad) {
            std::uint16_t raw_buttons = 0xFFFF;
            std::uint8_t raw_axes[4] = {0x80, 0x80, 0x80, 0x80};
            if (ops->host_pad(user, port, &raw_buttons, raw_axes)) {
                frame.buttons = raw_buttons;
                frame.axis0 = raw_axes[0];
                frame.axis1 = raw_axes[1];
                frame.axis2 = raw_axes[2];
                frame.axis3 = raw_axes[3];
            }
        }
        if (ops->host_extras) {
            ops->host_extras(user, port, &frame.host_flags, &frame.left_trigger, &frame.right_trigger);
            if (guard) frame.left_trigger = frame.right_trigger = 0;
        }
        PSXModPadOutput res = seed;
        if (ops->pad_transform(user, port, &frame, &seed, &res)) {
            // Under the guard the transform may still choose the type, but its buttons and axes
            // are replaced with neutral ones.
            if (guard) {
                res.axis0 = res.axis1 = res.axis2 = res.axis3 = 0x80;
                res.negcon0 = res.negcon1 = res.negcon2 = 0;
                res.buttons = 0xFFFF;
            }
            pad->buttons = static_cast<std::uint16_t>(res.buttons);
            pad->type = static_cast<std::uint8_t>(res.type);
            if (res.type == 0) {
                std::memset(pad->analog, 0x80, 4);
            } else if (res.type == 3) {
                // NeGcon byte order differs from the record's: the third value goes to analog[1],
                // the first two to analog[2] and analog[3].
                pad->analog[0] = static_cast<std::uint8_t>(res.axis0);
                pad->analog[1] = static_cast<std::uint8_t>(res.negcon2);
                pad->analog[2] = static_cast<std::uint8_t>(res.negcon0);
                pad->analog[3] = static_cast<std::uint8_t>(res.negcon1);
            } else {
                pad->analog[0] = static_cast<std::uint8_t>(res.axis0);
                pad->analog[1] = static_cast<std::uint8_t>(res.axis1);
                pad->analog[2] = static_cast<std::uint8_t>(res.axis2);
                pad->analog[3] = static_cast<std::uint8_t>(res.axis3);
            }
        }
    }

    if (port == 0) {
        // Mouse folding writes to the right stick bytes, which for type 3 hold NeGcon values, so
        // that type resets the mouse instead.
        if (guard || released || capture_failed || pad->type == 3) {
            if (ops->mouse_reset) ops->mouse_reset(user);
        } else if (ops->mouse_fold) {
            ops->mouse_fold(user, pad->valid, pad->type, pad->buttons, &pad->analog[2], &pad->analog[3]);
        }
    }
    return result;
}
