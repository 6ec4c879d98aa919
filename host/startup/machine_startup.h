// Pieces of the start-up's machine phase that tests reach directly.
#pragma once

#include <cstdint>
#include <string>

struct StartupValues;

// A player's device text: 0 none, 1 keyboard, 2 gamepad (with the wanted
// gamepad's name when the text names one).
struct PlayerDeviceChoice {
    int source_kind = 0;
    std::string gamepad_name;
};
PlayerDeviceChoice parse_player_device(const std::string& text);

// Largest supersampling scale of a renderer (1 OpenGL: 32, else 4).
int machine_scale_limit(int renderer);

// The post effects the player asked for (the environment's PSX_BLOOM and
// PSX_POST_SHADER over the settings); `style` is the post style's file name.
struct PostEffectsAsked {
    bool bloom = false;
    int aa = 0;  // 1 fxaa, 2 fxaa_hq
    std::string style{};
    bool frame_blending = false;  // drawn by the OpenGL renderer only, like the post effects
    bool scanlines = false;
    // The OpenGL renderer's own drawing options, which the software renderer
    // never draws (it keeps the console's nearest texels, draws no depth,
    // never dithers and shows movies unfiltered).
    bool texture_lod = false;  // mipmaps
    int aniso = 0;             // anisotropic filtering, named from 2x
    bool xbr_filter = false;   // the edge-directed texture filter (bilinear is drawn instead)
    int fmv_filter = 0;        // 1 bilinear, 2 sharp, 3 bicubic
    bool fmv_chroma = false;
    bool precise_depth = false;
    bool colour_correction = false;  // perspective-correct colour
    int seam = 0;                    // 1 fine, 2 wide
    // Fine dithering only: the console's own dithering ("on") is the
    // setting's default, which the software renderer leaves out as it always has.
    bool fine_dithering = false;
    // What only runs with the OpenGL renderer: its scale steps and the
    // frames generated between the game's.
    bool dynamic_resolution = false;
    bool frame_generation = false;
};
PostEffectsAsked post_effects_asked();

// What runs instead of the OpenGL renderer, which alone draws post effects,
// frame blending and scanlines:
// the software renderer chosen, headless, or in place of an OpenGL renderer
// that could not start.
enum class PostEffectsRunner { software, headless, opengl_refused };

// The "Post Effects Not Drawn" text naming the effects asked for (frame
// blending, scanlines and the drawing options among them, dynamic resolution
// and frame generation as not running), what runs
// and (for an OpenGL renderer that could not start) why; empty when none was
// asked for.
std::string post_effects_not_drawn_text(const PostEffectsAsked& asked, PostEffectsRunner runner,
                                        const std::string& reason);
// Tells it once (stderr, and a box in a window) when effects were asked for.
void tell_post_effects_not_drawn(PostEffectsRunner runner, const std::string& reason);

// Renderer options from the environment, each handed to the renderer.
void machine_apply_renderer_environment();

// The text shown when the CD-ROM drive cannot mount the session's disc.
// "verified" is said only of a disc whose header the launcher read and matched.
std::string disc_mount_failure_text(const std::string& session_disc, bool verified);

// Input services the machine phase hands the players to (input configuration).
void startup_set_player(int player, const PlayerDeviceChoice& device, int controller_mode, int deadzone);
// Both players' input slots from the start-up values, each with its own dead zone.
void startup_set_players(const StartupValues& v);
bool dev_any_input_enabled();

// The game description's executable values that the text guard holds a
// reference's header against (load address aside, which arming is given):
// the entry and the text size, the header fields known of the game's own
// executable.
void expect_game_executable(uint32_t entry_pc, uint32_t text_size);

// After the text guard was armed: when the game's description is in use (its
// text window holds the translated code) and the guard refused a source (the
// local executable, the disc's boot executable), the player is told once, by
// a warning (a box in a window, a line on standard error), which source was
// not taken and whether the game runs interpreted.
void report_foreign_game_text(uint32_t load_address, uint32_t text_size, const std::string& disc_path);
