// The mod runtime's host view: what the mod packages read of the host shell
// (the launch-timing steps of the media preparers, the plug-in activation and
// the runtime's commit and install, the netplay session, the lobby's match
// offer). The host fills it in as the program starts (host/services/
// view_install.cpp, kept by the host_view_filling link target, which the whole
// machine links); until then, and in a program without it, every entry is
// empty and each call gives the answer of an idle host: no step is timed, no
// netplay, no lobby offer. Every entry may be null.
#pragma once

#include <cstdint>

// The lobby's match capabilities as the netplay commits read them.
struct PsxLobbyMatchCaps {
    int32_t content_negotiation;
    int32_t aspect;
    int32_t reserved[6];
};

struct ModsHostView {
    // Opens one timed launch step (stage, package and feature labels, either
    // may be null) and gives the token that closes it; closing with `ok`
    // non-zero marks the step done. May be null (nothing timed; both are
    // filled together).
    void* (*launch_timing_begin)(uint32_t stage, const char* package, const char* feature);
    void (*launch_timing_end)(void* token, int ok);
    // A netplay session is active. May be null (0).
    int (*netplay_active)();
    // The lobby's match offer. May be null (none).
    const PsxLobbyMatchCaps* (*lobby_match_caps)();
    // Shows a mod outcome that changes what is played in a box of a windowed
    // run (the runtime prints its own stderr line). May be null (no box).
    void (*outcome_box)(const char* title, const char* text);
    // The settings the built-in plug-ins forward to the host shell: the bezel
    // artwork, the load acceleration and the disc speed; each answers 1 when
    // taken, 0 when refused (the host names a refusal). May be null (0).
    int (*set_bezel_artwork)(const char* path);
    int (*set_load_acceleration)(unsigned multiplier, unsigned release_frames);
    int (*set_disc_speed)(unsigned divisor, unsigned instant_budget);
};

extern ModsHostView g_mods_host_view;

// Times one step from construction to destruction through the view; the owner
// sets `ok` to 1 while the scope is open once the step succeeded.
class ModsTimingScope {
public:
    explicit ModsTimingScope(uint32_t stage, const char* package = nullptr, const char* feature = nullptr)
        : token_(g_mods_host_view.launch_timing_begin && g_mods_host_view.launch_timing_end
                     ? g_mods_host_view.launch_timing_begin(stage, package, feature)
                     : nullptr) {}
    ~ModsTimingScope() {
        if (token_) g_mods_host_view.launch_timing_end(token_, ok);
    }
    ModsTimingScope(const ModsTimingScope&) = delete;
    ModsTimingScope& operator=(const ModsTimingScope&) = delete;

    int ok = 0;

private:
    void* token_;
};

inline int mods_host_netplay_active() { return g_mods_host_view.netplay_active ? g_mods_host_view.netplay_active() : 0; }
inline void mods_host_outcome_box(const char* title, const char* text) {
    if (g_mods_host_view.outcome_box) g_mods_host_view.outcome_box(title, text);
}
inline int mods_host_set_bezel_artwork(const char* path) {
    return g_mods_host_view.set_bezel_artwork ? g_mods_host_view.set_bezel_artwork(path) : 0;
}
inline int mods_host_set_load_acceleration(unsigned multiplier, unsigned release_frames) {
    return g_mods_host_view.set_load_acceleration ? g_mods_host_view.set_load_acceleration(multiplier, release_frames)
                                                  : 0;
}
inline int mods_host_set_disc_speed(unsigned divisor, unsigned instant_budget) {
    return g_mods_host_view.set_disc_speed ? g_mods_host_view.set_disc_speed(divisor, instant_budget) : 0;
}
inline const PsxLobbyMatchCaps* mods_host_lobby_match_caps() {
    return g_mods_host_view.lobby_match_caps ? g_mods_host_view.lobby_match_caps() : nullptr;
}
