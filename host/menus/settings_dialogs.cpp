// In-game settings dialogs: the message-box service, the notice and the save
// of the port INI, the display settings chain, and two functions of the paused
// host menus (presenting the held frame, submitting a savestate-menu choice).
// The controller settings chain is in controller_menu.cpp.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/menus/frontend_settings.h"
#include "host/menus/box_text.h"
#include "host/frame/host_frame.h"
#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "host/savestate/savestate.h"
#include "host/services/savestate_neighbours.h"
#include "host/startup/startup.h"
#include "host/present/sw_present.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_render.h"
#include "host/netplay/netplay.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/gl/gl_present.h"
#include "renderer/passes/vr_hooks.h"

using namespace sdl3;

// The pad sampling's input guard and the local mouse policy's reset: their
// headers bring in SDL's own, which is not mixed with the SDL layer's here.
extern std::uint32_t g_savestate_input_guard_min_until;
extern std::uint32_t g_savestate_input_guard_max_until;
void psx_local_mouse_reset();

ZendrelDialogService g_zendrel_dialog_service = zendrel_dialog_sdl;

namespace {

const char kSavedText[] =
    "Saved. Resolution, refresh rate and filtering apply next time you launch this game.\n"
    "Your current game will keep running.";
const char kSaveFailedText[] = "Could not save settings. Check that this game folder is writable.";

void save_or_complain() {
    if (!zendrel_port.save()) zendrel_notice(kSaveFailedText);
}

void resolution_preset() {
    const char* buttons[] = {"1080p 16:9", "1440p 16:9", "1440p 21:9", "4K 16:9", "Cancel"};
    const int r = zendrel_dialog("Resolution preset",
                                 "Choose render resolution and presentation ratio. Applies next launch.", buttons, 5);
    struct Preset {
        const char *resolution, *width, *height, *aspect;
    };
    static const Preset kPresets[4] = {{"1080p", "1920", "1080", "16:9"},
                                       {"1440p", "2560", "1440", "16:9"},
                                       {"1440p", "3440", "1440", "21:9"},
                                       {"4k", "3840", "2160", "16:9"}};
    if (r < 0 || r > 3) return;
    const Preset& p = kPresets[r];
    zendrel_port.set("resolution", p.resolution);
    zendrel_port.set("width", p.width);
    zendrel_port.set("height", p.height);
    zendrel_port.set("aspect", p.aspect);
    zendrel_port_environment();
    zendrel_saved(true);
}

void screen_mode() {
    const char* buttons[] = {"Windowed", "Borderless fullscreen", "Exclusive fullscreen", "Cancel"};
    const int r = zendrel_dialog("Screen mode", "Choose screen mode", buttons, 4);
    if (r < 0 || r > 2) return;
    if (psx_window_fullscreen_set(sdl_window, &s_window_fullscreen, r) < 0) {
        zendrel_notice(SDL_GetError());
        return;
    }
    g_fullscreen = r;
    zendrel_port.set("fullscreen", std::to_string(r));
    save_or_complain();
}

// A list of entries offered over two boxes with the same title and text: the
// first `first` entries, "More..." and the closing label (Back or Cancel),
// then the rest and the closing label. SDL lays a box's buttons out in one
// row, each as wide as the widest label, so a list of long labels and one of
// more than eight buttons (which SDL refuses) are split so. Returns the
// chosen entry's index in the whole list, -1 when the first box was left
// (closing label or closed) and -2 when the second was.
int paged_dialog(const char* title, const char* text, const char* const* entries, int first, int count,
                 const char* close) {
    std::vector<const char*> page(entries, entries + first);
    page.push_back("More...");
    page.push_back(close);
    const int r = zendrel_dialog(title, text, page.data(), (int)page.size());
    if (r >= 0 && r < first) return r;
    if (r != first) return -1;
    page.assign(entries + first, entries + count);
    page.push_back(close);
    const int m = zendrel_dialog(title, text, page.data(), (int)page.size());
    return (m >= 0 && m < count - first) ? first + m : -2;
}

void image_fit() {
    const char* entries[] = {"Fill Screen", "Original proportions", "Fit 16:9", "Fit 21:9"};
    const int r = paged_dialog("Image fit",
                               "Fill Screen covers the full window and can stretch the picture.\n"
                               "Aspect fit preserves the selected presentation ratio.\n"
                               "These choices apply immediately.",
                               entries, 2, 4, "Cancel");
    static const char* const kAspects[4] = {nullptr, "native", "16:9", "21:9"};
    if (r < 0 || r > 3) return;
    if (r == 0) {
        zendrel_port.set("fill", "1");
    } else {
        zendrel_port.set("fill", "0");
        zendrel_port.set("aspect", kAspects[r]);
    }
    zendrel_port_environment();
    save_or_complain();
}

void refresh_rate() {
    const char* entries[] = {"Desktop", "60 Hz", "120 Hz", "144 Hz", "165 Hz", "180 Hz", "200 Hz", "240 Hz"};
    const int r = paged_dialog(
        "Refresh rate",
        "Custom rates require exclusive fullscreen. Unsupported modes fall back to desktop refresh. Applies next launch.",
        entries, 6, 8, "Cancel");
    static const char* const kRates[8] = {"0", "60", "120", "144", "165", "180", "200", "240"};
    if (r < 0 || r > 7) return;
    zendrel_port.set("refresh", kRates[r]);
    if (r > 0) zendrel_port.set("fullscreen", "2");
    zendrel_saved(true);
}

void picture_quality() {
    const char* entries[] = {"Antialiasing", "Texture filtering", "VSync", "Color style", "Bloom"};
    const int e = paged_dialog("Picture quality", "These settings apply next launch.", entries, 3, 5, "Back");
    struct Choice {
        const char* key;
        int count;
        const char* labels[4];
        const char* values[3];
    };
    static const Choice kChoices[5] = {
        {"aa", 3, {"Off", "FXAA", "FXAA high quality", "Cancel"}, {"off", "fxaa", "fxaa_hq"}},
        {"filter", 3, {"Nearest", "Bilinear", "xBR", "Cancel"}, {"0", "1", "3"}},
        {"vsync", 3, {"Off", "On", "Adaptive", "Cancel"}, {"0", "1", "-1"}},
        {"style", 2, {"Neutral", "Crisp and vibrant", "Cancel", nullptr}, {"neutral", "vibrant", nullptr}},
        {"bloom", 3, {"Off", "Subtle", "Medium", "Cancel"}, {"0", "0.1", "0.25"}},
    };
    if (e < 0 || e > 4) return;
    const Choice& c = kChoices[e];
    const int r = zendrel_dialog(entries[e], "Choose", c.labels, c.count + 1);
    if (r < 0 || r >= c.count) return;
    zendrel_port.set(c.key, c.values[r]);
    zendrel_saved(true);
}

void osd(const char* text, uint16_t ms) {
    if (g_menu_osd_push) g_menu_osd_push(text, ms);
}

}  // namespace

uint32_t zendrel_dialog_button_flags(const char* label) {
    // SDL's escape-key default: Escape presses the box's Back or Cancel button.
    constexpr uint32_t kEscapeKeyDefault = 0x2u;
    if (!label) return 0;
    const std::string text = label;
    return text == "Back" || text == "Cancel" ? kEscapeKeyDefault : 0u;
}

int zendrel_dialog_sdl(const char* title, const char* text, const char* const* buttons, int count) {
    if (count < 0 || (count > 0 && !buttons)) return -1;
    std::vector<SDL_MessageBoxButtonData> data((std::size_t)count);
    for (int i = 0; i < count; ++i) data[(std::size_t)i] = {zendrel_dialog_button_flags(buttons[i]), i, buttons[i]};
    const std::string fitted = box_text_fitted(text ? text : "");
    SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, sdl_window, title, fitted.c_str(), count, data.data(), nullptr};
    int id = -1;
    if (!SDL_ShowMessageBox(&box, &id)) {
        if (!box.window) return -1;
        // A box parented to the game window can be refused (its window system
        // data not reachable, as under a GL context); the parentless box the
        // start-up shows is tried then, and the refusal said once.
        static bool s_told = false;
        if (!s_told) {
            s_told = true;
            std::fprintf(stderr, "quillomar: a box over the game window could not be shown (%s); boxes are shown "
                                 "on their own\n", SDL_GetError());
            std::fflush(stderr);
        }
        box.window = nullptr;
        id = -1;
        if (!SDL_ShowMessageBox(&box, &id)) return -1;
    }
    return (id >= 0 && id < count) ? id : -1;
}

int zendrel_dialog(const char* title, const char* text, const char* const* buttons, int count) {
    return g_zendrel_dialog_service ? g_zendrel_dialog_service(title, text, buttons, count) : -1;
}

void zendrel_notice(const char* text) {
    const char* buttons[] = {"OK"};
    zendrel_dialog("Veltrane", text, buttons, 1);
}

void zendrel_saved(bool show) {
    if (!zendrel_port.save()) {
        zendrel_notice(kSaveFailedText);
        return;
    }
    if (show) zendrel_notice(kSavedText);
}

// The main box holds the first three entries and "More...", the second box
// the last two; Back in the second box returns to the first. After any
// entry's box the first box is shown again.
void zendrel_display_menu() {
    const char* entries[] = {"Resolution preset", "Screen mode", "Image fit", "Refresh rate", "Picture quality"};
    for (;;) {
        const char* fill = std::getenv("PS1_ZENDREL_FILL_SCREEN");
        std::string text = "Fill Screen: ";
        text += (fill && fill[0] == '1') ? "On" : "Off";
        text += "\nFill Screen stretches the active image to the entire window.\n"
                "Aspect fit can leave bars. Resolution does not change the game camera.";
        switch (paged_dialog("Display settings", text.c_str(), entries, 3, 5, "Back")) {
        case 0: resolution_preset(); break;
        case 1: screen_mode(); break;
        case 2: image_fit(); break;
        case 3: refresh_rate(); break;
        case 4: picture_quality(); break;
        case -2: break;
        default: return;
        }
    }
}

void rewind_pause_present() {
    psx_rewind_present_tick(g_host_events_ticks());
    if (g_gl_active) {
        gl_renderer_set_interpolation_suspended(1);
        gl_renderer_present_hold_last();
        return;
    }
    if (g_vk_active) {
        vk_renderer_present_blank();
        return;
    }
    if (!sdl_renderer) return;
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    if (s_sw_hold_valid && sdl_texture) psx_sdl_render_copy(sdl_renderer, sdl_texture, &s_sw_hold_src, &s_sw_hold_dst);
    host_osd_draw_sdl(sdl_renderer);
    SDL_RenderPresent(sdl_renderer);
}

void savestate_menu_submit(int save) {
    const int slot = savestate_menu_slot;
    if (savestate_title_blocked() || psx_mod_netplay_savestates_supported() == 0) {
        osd("Save states are unavailable in this game mode", 1800);
        return;
    }
    int accepted = 0;
    if (save) {
        if (psx_netplay_active()) {
            if (!psx_netplay_is_host()) {
                osd("Save states are host-only in netplay", 1500);
                return;
            }
            accepted = psx_netplay_request_save();
        } else {
            accepted = savestate_request_save(slot);
        }
    } else {
        if (!savestate_slot_exists(slot)) {
            char text[32];
            std::snprintf(text, sizeof text, "Slot %d is empty", slot + 1);
            osd(text, 1200);
            return;
        }
        psx_local_mouse_reset();
        const uint32_t now = g_host_events_ticks();
        g_savestate_input_guard_min_until = now + 90;
        g_savestate_input_guard_max_until = now + 700;
        if (psx_netplay_active()) {
            if (!psx_netplay_is_host()) {
                osd("Save states are host-only in netplay", 1500);
                return;
            }
            accepted = psx_netplay_request_load();
        } else {
            accepted = savestate_request_load(slot);
        }
    }
    if (accepted && savestate_menu_open) {
        savestate_menu_open = false;
        psx_savestate_menu_set_state(0, slot);
    }
}
