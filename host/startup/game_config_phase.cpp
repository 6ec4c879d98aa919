// Phase 3 of the start-up: the game's game.toml is found, loaded and pushed
// into the components that use it. The configuration record lives only for
// this phase; what later phases need is copied into globals, component state
// and the start-up's working values.
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "config/game/game_config.h"
#include "gpu/widescreen.h"
#include "host/input/gamepad_mapping.h"
#include "platform/host_paths.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/services/mods_services.h"
#include "host/netplay/netplay.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "devices/sio/sio.h"
#include "gpu/ws_prims.h"
#include "platform/sdl3/sdl3_gamepad.h"
#include "runtime/dispatch/code_sites.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/precise_slice.h"
#include "runtime/irq/threads.h"
#include "runtime/diagnostics/vsync_accel.h"
#include "host/services/pad_input_neighbours.h"

namespace fs = std::filesystem;

// How many ports are sampled without netplay (the game's player count, 1..2).
int32_t g_offline_pad_count = 2;
// Both flags hold 0 or 1 and are written by push_netplay. This one follows the mod runtime's
// netplay profile when there is one, and the game's file otherwise.
int g_netplay_content_negotiation = 0;
// Set to 1 when the file's local viewport renderer is "projection"; native wide is then kept off
// for the local viewport.
int g_netplay_local_viewport_projection = 0;

// The TOML library draws the file's line with a caret under the place, which a
// box's proportional font misaligns: its drawing lines go, and the numbered
// line with the caret under it becomes "at line N, column M (the line): the
// note".
std::string box_text_in_words(const std::string& what) {
    // The text is split first because a numbered line has to be read together with the line after
    // it. A final newline adds no empty last line: "a\nb\n" gives "a" and "b".
    std::vector<std::string> lines;
    for (size_t from = 0; from < what.size();) {
        size_t to = what.find('\n', from);
        if (to == std::string::npos) to = what.size();
        lines.push_back(what.substr(from, to - from));
        from = to + 1;
    }
    // " 12 | text": the line's number and where its text starts.
    const auto numbered = [](const std::string& l, int* number, size_t* text_at) {
        // For " 12 | x" the separator is found at 3, the digits begin at 1 and the text at 3 + 3 =
        // 6.
        const size_t bar = l.find(" | ");
        if (bar == std::string::npos) return false;
        const size_t digits = l.find_first_not_of(' ');
        // A line whose first visible character is the bar itself has no number and is refused
        // here.
        if (digits == std::string::npos || digits >= bar) return false;
        for (size_t i = digits; i < bar; ++i)
            if (l[i] < '0' || l[i] > '9') return false;
        *number = std::atoi(l.c_str() + digits);
        *text_at = bar + 3;
        return true;
    };
    // "    |    ^--- note": the caret's place (from the bar) and its note.
    const auto caret = [](const std::string& l, size_t* at, std::string* note) {
        // The bar has to be the first visible character, which tells a caret line from ordinary
        // text that happens to contain a bar.
        const size_t bar = l.find('|');
        if (bar == std::string::npos || l.find_first_not_of(' ') != bar) return false;
        // In "    |    ^--- note" the bar is at 4 and the mark at 9. One space after the bar
        // belongs to the drawing, so the place is 9 - 6 = 3, counted from zero.
        const size_t mark = l.find_first_not_of(' ', bar + 1);
        if (mark == std::string::npos || (l[mark] != '^' && l[mark] != '~')) return false;
        *at = mark - (bar + 2);
        // Skips the run of marks and dashes, then the spaces, to reach the note. Marks with
        // nothing after them give an empty note, which the caller leaves out together with its
        // colon.
        size_t n = l.find_first_not_of("^~-", mark);
        n = n == std::string::npos ? l.size() : l.find_first_not_of(' ', n);
        *note = n == std::string::npos ? "" : l.substr(n);
        return true;
    };
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const size_t first = l.find_first_not_of(' ');
        // Blank lines are copied, so the paragraphs of the message stay apart.
        if (first == std::string::npos) {
            out += l + "\n";
            continue;
        }
        if (l.compare(first, 4, "--> ") == 0) continue;  // the file, named above
        // Drops lines made up only of spaces, bars and dots. A caret line survives this test
        // because of its mark.
        if (l.find_first_not_of(" |.") == std::string::npos) continue;
        int number = 0;
        size_t text_at = 0;
        if (numbered(l, &number, &text_at)) {
            std::string where = "at line " + std::to_string(number);
            size_t at = 0;
            std::string note;
            if (i + 1 < lines.size() && caret(lines[i + 1], &at, &note)) {
                where += ", column " + std::to_string(at + 1);
                // The caret line has been used up; without this step the loop would copy it into
                // the text as well.
                ++i;
            }
            where += " (" + l.substr(text_at) + ")";
            out += where + (note.empty() ? "" : ": " + note) + "\n";
            continue;
        }
        // A line that fits none of the patterns is kept word for word, so a message in another
        // format still reaches the box.
        out += l + "\n";
    }
    // The text's own end stays as it was.
    if (!what.empty() && what.back() != '\n' && !out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

namespace {

// A game description that could not be loaded, in a box of a windowed run:
// the file and the loader's text, the place in words.
void game_config_box(const std::string& file, const std::string& what) {
    const std::string text = "The game's description could not be loaded, so the program ends:\n" + file + "\n\n" +
                             box_text_in_words(what) + "\n\nFix the file (or start with  --game <another game.toml>).";
    launcher_box(0x20, "Game Description Not Loaded", text.c_str());
}

// Owns the characters that g_active_config_path and the start-up's game_config_arg point into. It
// has static storage so that they outlive this phase; assigning to it again would invalidate both
// pointers.
std::string s_active_config_path;

// The game's description when no --game names one: "game.toml" beside the
// program, else in the current folder, never in a folder above the program.
// The build places the game's own description beside the program: one in the
// folder the program was started from (another game's, the demo's) does not
// take its place, and one further up would be taken by accident. The start-up
// names the description it loaded.
fs::path default_game_config(const char* argv0) {
    std::error_code ec;
    for (const fs::path& p : {exe_dir_from_argv(argv0) / "game.toml", fs::path("game.toml")}) {
        // A candidate that cannot be queried is passed over like a missing one.
        if (!fs::exists(p, ec) || ec) continue;
        const fs::path a = fs::absolute(p, ec);
        // If the absolute form cannot be worked out, the path is used as it was built, which still
        // names the file found.
        return ec ? p : a;
    }
    // An empty path means that neither place has a description; the caller carries on without one.
    return {};
}

// Two ports can be sampled, so 0 gives 1 and 4 gives 2.
int clamp_players(int n) { return n < 1 ? 1 : (n > 2 ? 2 : n); }

// Pulls one field out of a list of records, since the site setters take parallel arrays with a
// single count. Row order is kept, so index i means the same site in each array drawn from one
// list. The callers hold the results in named locals because a pointer from data() is good only as
// long as its vector.
template <class T, class F>
std::vector<uint32_t> column(const std::vector<T>& rows, F f) {
    std::vector<uint32_t> out;
    out.reserve(rows.size());
    for (const T& r : rows) out.push_back(static_cast<uint32_t>(f(r)));
    return out;
}

void push_netplay(const QuillomarV4::GameConfig& c) {
    // The whole record is reset first, so a field that is not assigned below falls back to its
    // default and keeps nothing from before.
    g_netplay_disc_expect = {};
    g_netplay_disc_expect.require_full_cue = c.require_cue;
    g_netplay_disc_expect.track_count = c.required_tracks;
    g_netplay_disc_expect.check_leadout = c.has_required_leadout_lba;
    g_netplay_disc_expect.leadout_lba = (uint32_t)c.required_leadout_lba;
    g_netplay_disc_expect.toc_fingerprint = c.required_disc_fp;
    g_netplay_local_viewport = c.local_viewport == "vertical_split" ? 1 : 0;
    const std::string& a = c.local_viewport_aspect;
    // Any other text, the empty one included, gives 0.
    g_netplay_local_viewport_aspect = a == "16:9" ? 1 : a == "21:9" ? 2 : a == "adaptive" ? 3 : a == "fixed" ? 4 : 0;
    gpu_ws_set_local_viewport_width_sites(c.local_viewport_width.data(), (int)c.local_viewport_width.size());
    g_netplay_local_viewport_projection = c.local_viewport_renderer == "projection" ? 1 : 0;
    // Depends on the two values set just above. A vertical split with the "projection" renderer
    // gives 1 and 1, hence false; the same split with another renderer gives true.
    gpu_ws_set_local_viewport_native_wide(g_netplay_local_viewport && !g_netplay_local_viewport_projection);
    gpu_ws_set_local_viewport_state_gate(c.local_viewport_state_addr, c.local_viewport_state_values.data(),
                                         (int)c.local_viewport_state_values.size());
    // A profile asks for negotiated content when it names a settings package.
    const PSXModNetplayProfile* profile = psx_mod_netplay_profile();
    // A profile overrides the file completely: one without a settings package turns negotiation
    // off even if the file asks for it.
    g_netplay_content_negotiation = profile ? (profile->settings_package_id != nullptr) : c.content_negotiation;
    QuillomarV4::mod_runtime_set_netplay_content_negotiation(g_netplay_content_negotiation != 0);
}

void push_roster(const QuillomarV4::GameConfig& c, StartupValues& v) {
    v.disc_roster = c.discs;
    // Both maps are emptied first, so no disc of an earlier roster can still be looked up.
    g_disc_serials.clear();
    g_disc_netplay_fps.clear();
    for (size_t i = 0; i < c.discs.size(); ++i) {
        // Serials and fingerprints belong to a disc by their index, and their lists may be shorter
        // than the roster. With three discs and two serials the third disc gets no entry, so a
        // missing key means that none was given. Discs that reduce to the same key share one
        // entry, and the last one wins.
        if (i < c.disc_serials.size() && !c.disc_serials[i].empty())
            g_disc_serials[disc_stem_upper(c.discs[i])] = c.disc_serials[i];
        if (i < c.required_disc_fps.size() && !c.required_disc_fps[i].empty())
            g_disc_netplay_fps[disc_stem_upper(c.discs[i])] = c.required_disc_fps[i];
    }
}

// Runs after the command line has been read, and writes the globals without looking at what they
// held, apart from the window width.
void push_video(const QuillomarV4::RuntimeConfig& r) {
    g_video_scale = (int)r.supersampling;
    g_video_depth24_trailing_margin = (int)r.depth24_trailing_margin;
    g_video_internal_res = r.internal_resolution;
    g_video_ref_lines = (int)r.resolution_reference_lines;
    g_video_dynres = r.dynamic_resolution;
    g_video_dynres_min = r.dynamic_resolution_min;
    // Zero or less leaves the built-in width.
    if (r.window_width > 0) g_video_win_w = (int)r.window_width;
    g_video_aa = r.antialiasing;
    g_video_post_aa = (int)r.antialiasing_mode;
    g_video_bloom = r.bloom;
    g_video_post_shader = r.post_shader.string();  // narrow text is UTF-8 here
    g_video_ss_milli = (int)r.supersample_milli;
    g_video_texfilter = (int)r.texture_filtering;
    g_video_fmv_filter = (int)r.fmv_filter;
    g_video_geometry_correction = r.geometry_correction;
    g_video_perspective_texturing = r.perspective_texturing;
    g_video_pgxp_cpu_mode = r.pgxp_cpu_mode;
    g_video_pgxp_tolerance = (float)r.pgxp_tolerance;
    // The value alone cannot show whether the file gave it or it is only a default, so the has_
    // flag is carried next to it. The position fallback below works the same way.
    g_video_pgxp_tolerance_set = r.has_pgxp_tolerance;
    g_video_pgxp_position_fallback = r.pgxp_position_fallback;
    g_video_pgxp_position_fallback_set = r.has_pgxp_position_fallback;
    g_video_pgxp_preserve_projection = r.pgxp_preserve_projection;
    g_video_pgxp_mod_only = r.pgxp_mod_only;
    g_video_pgxp_depth_buffer = r.pgxp_depth_buffer;
    g_video_fmv_chroma = r.fmv_chroma_smoothing;
    g_video_texture_lod = (int)r.texture_lod;
    g_video_aniso = (int)r.anisotropic_filtering;
    g_video_accurate_blending = r.accurate_blending;
    g_video_dithering = (int)r.dithering;
    g_video_pgxp_color_correction = r.pgxp_color_correction;
    g_video_pgxp_seam = (int)r.pgxp_seam;
    g_video_pgxp_depth_threshold = r.pgxp_depth_threshold;
    g_video_renderer = (int)r.renderer;
    g_video_screen = (int)r.crt_filter;
    g_video_scanlines = r.scanlines;
    g_video_scanline_strength = (float)r.scanline_strength;
    g_video_aspect_num = (int)r.aspect_num;
    g_video_aspect_den = (int)r.aspect_den;
}

void push_cycle_scale(const QuillomarV4::RuntimeConfig& r) {
    psx_guest_cycle_scale_set_gated(r.guest_cycle_scale_gated);
    // Gates are added one at a time, so the list has to be emptied first or the old conditions
    // would remain beside the new ones.
    psx_guest_cycle_scale_ram_gate_clear();
    // The gates read guest memory through this function; it is installed before the scale is set.
    psx_guest_cycle_scale_set_ram_reader(gcs_gate_read_ram);
    for (const auto& g : r.guest_cycle_scale_gate) psx_guest_cycle_scale_ram_gate_add(g.addr, g.size, g.mask, g.value);
    psx_guest_cycle_scale_set(r.guest_cycle_scale);
    // Read after the file's value so that it wins. Only a number above zero counts: "0", "-2" and
    // "abc" leave the file's scale. The gates are not affected and still apply to the new scale.
    if (const char* env = std::getenv("PSX_GUEST_CYCLE_SCALE")) {
        const int n = std::atoi(env);
        if (n > 0) psx_guest_cycle_scale_set((u32)n);
    }
    // The value in force is read back instead of taken from the file's record, since the
    // environment may have replaced it. A scale of 1 changes nothing and prints nothing.
    const u32 scale = psx_guest_cycle_scale_config();
    if (scale != 1)
        std::fprintf(stderr,
                     "[timing] guest_cycle_scale %u%s%s (instructions charge 1/%u of their guest cycles; "
                     "VBlank/timers/CD/SPU/DMA unchanged)\n",
                     scale, r.guest_cycle_scale_gated ? ", mod gate" : "",
                     r.guest_cycle_scale_gate.empty() ? "" : ", RAM gate", scale);
}

// The 2D background streaming layout: the four addresses and four counts, in
// the GPU's argument order. The counts are 32-bit values of the file; one that
// does not fit the GPU's int is reported and the defaults are handed over.
void push_bg2d(const QuillomarV4::GameConfig& c) {
    // Pairs a count with its key in the file, so that the message can name the one that does not
    // fit.
    struct Count {
        const char* key;
        uint32_t value;
    };
    const Count counts[] = {{"ring_cols", c.bg2d_ring_cols},
                            {"layer_count", c.bg2d_layer_count},
                            {"layer_struct_stride", c.bg2d_layer_struct_stride},
                            {"packet_cap", c.bg2d_packet_cap}};
    const QuillomarV4::GameConfig* use = &c;
    // Static, because the chosen pointer is still used after the loop.
    static const QuillomarV4::GameConfig defaults{};
    for (const Count& n : counts) {
        // Compared while still unsigned: 3000000000 cast to int would come out negative. One bad
        // count replaces all eight values, addresses included, because addresses from the file
        // mixed with default counts would describe no real layout. Only the first bad count is
        // reported.
        if (n.value > (uint32_t)INT32_MAX) {
            std::fprintf(stderr, "quillomar: game.toml [widescreen.bg2d] %s %u out of range (1..%d); the default layout is used\n",
                         n.key, n.value, INT32_MAX);
            use = &defaults;
            break;
        }
    }
    gpu_ws_bg2d_configure(use->bg2d_layer_base, use->bg2d_ring_base, use->bg2d_map_size_addr,
                          use->bg2d_layer_stride_addr, (int)use->bg2d_ring_cols, (int)use->bg2d_layer_count,
                          (int)use->bg2d_layer_struct_stride, (int)use->bg2d_packet_cap);
}

// Site lists go to the GPU as pointer and length. Where a site has several fields they are first
// split into parallel arrays, and these have to come from the same list because one count covers
// them all.
void push_widescreen(const QuillomarV4::GameConfig& c) {
    gpu_ws_set_auto_ui_squash(c.auto_ui_squash);
    gpu_ws_set_auto_ui_in_place(c.auto_ui_in_place);
    gpu_ws_set_auto_ui_proportional(c.auto_ui_proportional);
    g_ws_auto_ui_proportional_cfg = c.auto_ui_proportional;
    gpu_ws_set_full_2d(c.full_2d);
    push_bg2d(c);
    gpu_ws_set_gte_game_mode(c.gte_game_mode);
    gpu_ws_set_precise_nclip(c.precise_nclip);
    gpu_ws_set_gameplay_state_gate(c.gameplay_state_addr, c.gameplay_state_values.data(),
                                   (int)c.gameplay_state_values.size());
    g_ws_native_wide = c.native_wide;
    gpu_ws_set_nw_hud_corners(c.nw_hud_corners);
    gpu_ws_set_nw_left_hud_packet_range(c.nw_left_hud_packet_lo, c.nw_left_hud_packet_hi);
    gpu_ws_set_nw_backdrop(c.nw_backdrop);
    gpu_ws_set_nw_flat_backdrop(c.nw_flat_backdrop);
    gpu_ws_set_nw_phase_backdrop(c.nw_phase_backdrop);
    gpu_ws_set_nw_textured_edges(c.nw_textured_edges, c.nw_textured_edge_scale);
    // Inverted on purpose: the file's key asks for the full mirror, the renderer's switch for the
    // fast way.
    gl_renderer_set_wide_fast(!c.nw_full_mirror);

    // The expected word travels with the address, so the receiver can tell which instruction the
    // site was written for.
    const auto sb_addr = column(c.signed_x_bounds, [](const auto& s) { return s.address; });
    const auto sb_word = column(c.signed_x_bounds, [](const auto& s) { return s.expected; });
    gpu_ws_set_signed_x_bound_sites(sb_addr.data(), sb_word.data(), (int)sb_addr.size());
    gpu_ws_set_clear_reveal(c.clear_reveal);
    gpu_ws_set_cull_guard_pixels(c.cull_guard_pixels);
    gpu_ws_set_activation_guard_pixels(c.cull_activation_guard_pixels);
    gpu_ws_set_explicit_cull_sites(c.cull_bias.data(), (int)c.cull_bias.size(), c.cull_slti.data(),
                                   (int)c.cull_slti.size(), c.cull_range.data(), (int)c.cull_range.size());
    gpu_ws_set_slti_lower_cull_sites(c.cull_slti_lower.data(), (int)c.cull_slti_lower.size());
    gpu_ws_set_bias_lower_cull_sites(c.cull_bias_lower.data(), (int)c.cull_bias_lower.size());
    gpu_ws_set_negsub_cull_sites(c.cull_negsub.data(), (int)c.cull_negsub.size());
    gpu_ws_set_vxrange_cull_sites(c.cull_vxrange.data(), (int)c.cull_vxrange.size());
    gpu_ws_set_depth_cull_sites(c.cull_depth.data(), (int)c.cull_depth.size());
    gpu_ws_set_plane_nx_sites(c.cull_plane_nx.data(), (int)c.cull_plane_nx.size());
    gpu_ws_set_xclip_load_sites(c.cull_xclip_load.data(), (int)c.cull_xclip_load.size());
    gpu_ws_set_branch_cull_sites(c.cull_bltz.data(), (int)c.cull_bltz.size(), c.cull_bgez.data(),
                                 (int)c.cull_bgez.size(), c.cull_branch_keep.data(), (int)c.cull_branch_keep.size());
    gpu_ws_set_clip_edge_x_load_sites(c.cull_clip_edge_x_load.data(), (int)c.cull_clip_edge_x_load.size(),
                                      (int)c.cull_clip_edge_width);
    const auto ck_addr = column(c.cull_keep, [](const auto& s) { return s.address; });
    const auto ck_word = column(c.cull_keep, [](const auto& s) { return s.expected; });
    const auto ck_keep = column(c.cull_keep, [](const auto& s) { return s.result; });
    gpu_ws_set_cull_keep_sites(ck_addr.data(), ck_word.data(), ck_keep.data(), (int)ck_addr.size());
    const auto mr_addr = column(c.cull_masked_reject, [](const auto& s) { return s.address; });
    const auto mr_word = column(c.cull_masked_reject, [](const auto& s) { return s.expected; });
    const auto mr_mask = column(c.cull_masked_reject, [](const auto& s) { return s.reject_mask; });
    gpu_ws_set_masked_reject_sites(mr_addr.data(), mr_word.data(), mr_mask.data(), (int)mr_addr.size());
    const auto cs_addr = column(c.cull_scale, [](const auto& s) { return s.address; });
    const auto cs_word = column(c.cull_scale, [](const auto& s) { return s.expected; });
    const auto cs_op = column(c.cull_scale, [](const auto& s) { return s.operand; });
    // Built by hand because column returns unsigned values and the setter takes signed half
    // extents.
    std::vector<int32_t> cs_half;
    for (const auto& s : c.cull_scale) cs_half.push_back(s.half_extent);
    gpu_ws_set_cull_scale_sites(cs_addr.data(), cs_word.data(), cs_op.data(), cs_half.data(), (int)cs_addr.size());
    const auto an_addr = column(c.cull_angle, [](const auto& s) { return s.address; });
    const auto an_word = column(c.cull_angle, [](const auto& s) { return s.expected; });
    gpu_ws_set_angle_sites(an_addr.data(), an_word.data(), (int)an_addr.size());
    std::vector<PsxDrawDistanceSite> dd;
    // Filled by position, so the order address, expected word, register, maximum has to match the
    // fields of PsxDrawDistanceSite.
    for (const auto& s : c.draw_distance_clamps) dd.push_back({s.address, s.expected, s.reg, s.max});
    psx_draw_distance_set_clamp_sites(dd.data(), (int)dd.size());
    const auto& cone = c.aspect_cone_sites;
    const auto co_addr = column(cone, [](const auto& s) { return s.address; });
    const auto co_word = column(cone, [](const auto& s) { return s.expected; });
    // Signed like the half extents above, hence no call of column.
    std::vector<int32_t> co_cos;
    for (const auto& s : cone) co_cos.push_back(s.cosine_threshold);
    const auto co_obj = column(cone, [](const auto& s) { return s.object_reg; });
    const auto co_x = column(cone, [](const auto& s) { return s.x_reg; });
    const auto co_y = column(cone, [](const auto& s) { return s.y_reg; });
    const auto co_z = column(cone, [](const auto& s) { return s.z_reg; });
    // The array holds numbers, so the flag is written out as 1 or 0.
    const auto co_q = column(cone, [](const auto& s) { return s.queue_guard ? 1u : 0u; });
    // The first eight arrays share the one count after them and are all drawn from the same cone
    // list. The remaining arguments apply to the feature as a whole, not to a single site.
    gpu_ws_set_aspect_cone(co_addr.data(), co_word.data(), co_cos.data(), co_obj.data(), co_x.data(), co_y.data(),
                           co_z.data(), co_q.data(), (int)co_addr.size(), c.aspect_cone_forward_addr,
                           (int)c.aspect_cone_object_type_offset, (int)c.aspect_cone_hysteresis_pixels,
                           (int)c.aspect_cone_queue_reserve, c.aspect_cone_queue_count_addrs.data(),
                           c.aspect_cone_queue_capacities.data(), c.aspect_cone_queue_type_masks.data());
    gte_ws_configure_dome_sites(c.dome_call_sites.data(), (u32)c.dome_call_sites.size());
    gpu_ws_set_auto_hooks(c.auto_screen_x, c.auto_backdrop);
    gpu_ws_set_cull_imms(c.cull_w_imms.data(), (int)c.cull_w_imms.size(), c.cull_h_imms.data(),
                         (int)c.cull_h_imms.size());
    psx_ws_set_backdrop_sites(c.backdrop_x.data(), (int)c.backdrop_x.size());
}

void push_shortcut(const QuillomarV4::RuntimeConfig& r) {
    // No shortcut was asked for, so the hotkeys keep their values and nothing is reported.
    if (r.direct_shortcut.empty()) return;
    const std::string& action = r.direct_shortcut;
    // An unknown action gives null, which is reported below together with a bad button.
    int32_t* target = action == "rewind"                ? &g_hotkey_pad_rewind
                      : action == "save_state_menu"     ? &g_hotkey_pad_save_state_menu
                      : action == "fast_forward"        ? &g_hotkey_pad_fast_forward
                      : action == "fast_forward_toggle" ? &g_hotkey_pad_fast_forward_toggle
                                                        : nullptr;
    // SDL answers an unknown name with -1, which the range test below refuses. A valid button is
    // stored as 1000 plus its bit: button 4 gives 1000 + 16 = 1016. The largest accepted, 25,
    // still fits in 32 bits.
    const int button = (int)SDL_GetGamepadButtonFromString(r.direct_shortcut_button.c_str());
    if (!target || button < 0 || button > 25) {
        std::fprintf(stderr, "quillomar: [controller] direct_shortcut '%s' / button '%s' not recognised; ignored\n",
                     action.c_str(), r.direct_shortcut_button.c_str());
        return;
    }
    *target = 1000 + (1 << button);
}

void push_overlay_region(const QuillomarV4::GameConfig& c) {
    // The mask drops the top three address bits, which only select a mirror of the same memory. A
    // load address of 0x80010000 with 0x50000 bytes of text ends at 0x80060000 and gives 0x60000.
    const u32 end = (c.load_address + c.text_size) & 0x1FFFFFFFu;
    // An end at or below 0x10000 cannot come from a usable load address and size, so the default
    // floor stays.
    if (end > 0x10000u) g_overlay_region_floor = end;
    const u32 start = c.load_address & 0x1FFFFFFFu;
    // Compared with the floor as just updated, so the order of these steps matters. The overrides
    // below move only the floor; g_text_image_lo is not worked out again.
    if (start > 0x10000u && start < g_overlay_region_floor) g_text_image_lo = start;
    const auto& r = c.runtime_config;
    // The file's own floor replaces the computed one, and the environment's, read after it,
    // replaces both. Each has to reach 0x10000 after masking, or the earlier value stays.
    if (r.has_overlay_region_floor) {
        const u32 f = r.overlay_region_floor & 0x1FFFFFFFu;
        if (f >= 0x10000u) g_overlay_region_floor = f;
    }
    if (const char* env = std::getenv("PSX_OVERLAY_REGION_FLOOR"); env && env[0]) {
        // Base 0 accepts 0x60000 as well as plain decimal, and reads a leading zero as octal. Text
        // that is no number gives 0 and fails the range test.
        const u32 f = (u32)std::strtoul(env, nullptr, 0) & 0x1FFFFFFFu;
        if (f >= 0x10000u) g_overlay_region_floor = f;
    }
    std::printf("quillomar: overlay_region_floor = 0x%05X (game text end), text_image_lo = 0x%05X\n",
                g_overlay_region_floor, g_text_image_lo);
}

// Copies the record into its receivers step by step and undoes nothing: an exception on the way
// leaves the earlier steps in force, and the caller then ends the start-up. Values guarded by a
// has_ flag keep what they held when the file does not give them.
void push_config(const QuillomarV4::GameConfig& c, StartupValues& v) {
    const auto& r = c.runtime_config;
    v.game_name = c.name;
    v.game_id = c.id;
    s_configured_disc_serial = c.id;
    // Clamped for pad sampling, while game_players below keeps the file's own number, which may be
    // larger than 2.
    g_offline_pad_count = clamp_players(c.players);
    push_netplay(c);
    push_roster(c, v);
    v.entry_pc = c.entry_pc;
    v.load_address = c.load_address;
    v.text_size = c.text_size;
    v.stack_base = c.stack_base;
    v.exe_path = c.exe_path.string();
    if (r.has_memcard_dir) v.writable_dir = r.memcard_dir;
    if (r.has_window_title) v.window_title = r.window_title;
    // The first disc of the roster is the one to start with; an empty roster or an empty first
    // entry leaves the path alone.
    if (!c.discs.empty() && !c.discs.front().empty()) v.disc_path = c.discs.front();
    v.language = r.language;
    text_xlate_init(c.config_path.string(), r.language);
    // Emptied before appending, as are the warm routes below, so that a second load would not
    // double the entries.
    v.language_options.clear();
    for (const auto& o : r.languages) v.language_options.emplace_back(o.code, o.label);
    v.warm_routes.clear();
    for (const auto& w : r.warm_cd_routes)
        v.warm_routes.push_back({(int32_t)w.arm_lba, w.lbas, (int)w.route_instant_max_per_frame});
    if (r.has_instant_max_per_frame) v.cd_instant_budget = (int)r.instant_max_per_frame;
    if (r.has_disc_speed) v.cd_speed = r.disc_speed;

    // These keys are only reported. No setting is changed by them.
    if (r.has_turbo_loads || r.has_offer_turbo_loads) {
        const bool both = r.has_turbo_loads && r.has_offer_turbo_loads;
        std::printf("quillomar: game.toml [runtime] %s%s%s is DEPRECATED and ignored; load acceleration is off "
                    "unless the player enables the \"Fast Loading (host pacing)\" mod. Remove the key from "
                    "game.toml.\n",
                    r.has_turbo_loads ? "turbo_loads" : "", both ? " / " : "",
                    r.has_offer_turbo_loads ? "offer_turbo_loads" : "");
    }
    // The file can switch the sink on but not off: a false value leaves both flags as they are.
    // The configured flag and the live one are set together so that they agree from the start.
    if (r.turbo_audio_sink) {
        g_turbo_audio_sink_config_enabled = g_turbo_audio_sink_enabled = 1;
        std::printf("quillomar: turbo_audio_sink enabled (opt-in)\n");
    }
    // The variable wins as soon as it exists, and only a leading '1' enables the skip. "0", "yes"
    // and an empty value therefore switch it off even if the file has it on.
    const char* idle_env = std::getenv("PSX_IDLE_SKIP");
    g_idle_skip_enabled = idle_env ? (idle_env[0] == '1') : r.idle_skip;
    std::printf("quillomar: idle_skip %s%s\n", g_idle_skip_enabled ? "enabled" : "disabled",
                idle_env ? " (environment override)" : "");
    psx_precise_slice_init_from_env();
    for (u32 a : c.event_horizon_sites) psx_vsync_query_hle_add_event_horizon_site(a);
    for (u32 a : c.event_horizon_extra_sites) psx_vsync_query_hle_add_extra_event_horizon_site(a);
    push_video(r);
    // Given the path of the file, not the parsed record, so the file must still be there at this
    // point.
    g_fov_scale = psx_projection_scale_load_config(c.config_path.string().c_str());
    g_low_latency_input = r.low_latency_input;
    gl_renderer_set_texture_window_batching(r.texture_window_batching);
    g_render_thread = r.render_thread;
    g_frame_generation = r.frame_generation;
    g_frame_generation_method = (int)r.frame_generation_method;
    push_cycle_scale(r);
    g_present_thread = r.present_thread;
    g_video_vsync = r.vsync;
    g_frame_interpolation = r.frame_interpolation;
    g_frame_interpolation_fps = r.frame_interpolation_fps;
    g_fmv_skip_total_table = (uint32_t)r.fmv_skip_total_table;
    g_fmv_skip_movie_id = (uint32_t)r.fmv_skip_movie_id;
    // Zero stands for no value in the file, and the built-in number is kept.
    if (r.fmv_skip_end_total != 0) g_fmv_skip_end_total = (uint16_t)r.fmv_skip_end_total;
    g_fmv_skip_no_xa = r.fmv_skip_no_xa;
    g_fmv_skip_no_xa_hold = r.fmv_skip_no_xa_hold;
    g_ws_anchor_addr = c.sprite_anchor_addr;
    g_ws_hud_sprt = c.hud_sprt_squash;
    push_widescreen(c);
    g_audio_spu_hq = r.spu_hq;
    g_auto_skip_fmv = r.auto_skip_fmv;
    push_shortcut(r);
    // Has to come before the copy into game_modes below, which records the modes after the file
    // has had its say.
    if (r.has_pad_modes) {
        v.controller_mode[0] = r.p1_pad_mode;
        v.controller_mode[1] = r.p2_pad_mode;
    }
    v.game_offers_vulkan = c.offer_vulkan || r.offer_vulkan;
    v.game_locks_modes = r.lock_mode;
    v.game_players = c.players;
    // Remembers the game's choice apart from controller_mode. When the file names no modes, these
    // are the values the start-up already had.
    v.game_modes[0] = v.controller_mode[0];
    v.game_modes[1] = v.controller_mode[1];
    if (r.has_p1_device) v.player_device[0] = r.p1_device;
    if (r.has_p2_device) v.player_device[1] = r.p2_device;
    // One number in the file feeds three places: the common start-up value, both players' own
    // values and the live setting of the controller code.
    if (r.has_deadzone) {
        v.controller_deadzone = (int)r.deadzone;
        v.player_deadzone[0] = v.player_deadzone[1] = (int)r.deadzone;
        controller_deadzone = (int32_t)r.deadzone;
    }
    if (r.has_anti_deadzone) controller_anti_deadzone = (int32_t)r.anti_deadzone;
    // The file counts ports from 1, the serial code from 0: port 2 passes as 1, any other number
    // as 0.
    if (r.has_multitap_port) sio_set_multitap_port(r.multitap_port == 2);
    if (r.has_multitap_analog) sio_set_multitap_analog(r.multitap_analog);
    sio_set_legacy_cfg(r.legacy_pad_config);
    // The variable only forces the flag on; when it is not set, the flag keeps its value.
    if (startup_env_flag("PSX_GL_FORCE_CPU_PRESENT")) g_gl_fbo_present = true;
    v.bios_hle = r.bios_hle;
    v.bios_keep_intro = r.bios_hle_keep_intro;
    v.bios_fast_boot = r.fast_boot;
    s_openbios_allowed = r.openbios;
    v.overlays_enabled = r.overlay_cache;
    psx_hle_scheduler_set_default(r.hle_scheduler);
    push_overlay_region(c);
    // Taken here because it needs the complete record, which is gone once this phase ends.
    v.codegen_hash = QuillomarV4::overlay_codegen_config_hash(c);
    v.project_root = c.project_root;
    v.overlay_capture_history = r.overlay_capture_history;
    v.overlay_capture_persist_dir = r.overlay_capture_persist_dir;
    v.overlay_native_block = r.overlay_native_block;
    v.overlay_backend = r.overlay_backend;
    v.has_overlay_autocompile_cmd = r.has_overlay_autocompile_cmd;
    v.overlay_autocompile_cmd = r.overlay_autocompile_cmd;
    v.has_overlay_autocompile_cmd_tcc = r.has_overlay_autocompile_cmd_tcc;
    v.overlay_autocompile_cmd_tcc = r.overlay_autocompile_cmd_tcc;
    std::printf("quillomar: loaded game config %s (%s, %s)\n", s_active_config_path.c_str(), c.name.c_str(),
                c.id.c_str());
    // An unnamed game leaves the picker's name as it was.
    if (!c.name.empty()) s_picker_game_name = c.name;
}

}  // namespace

// Reads a gate's value from guest memory, lowest byte first: the bytes 34 12 with length 2 give
// 0x1234. Without memory or with length 0 the answer is 0, which a gate cannot tell from a stored
// zero.
u32 gcs_gate_read_ram(u32 start, u32 length) {
    const u32 size = g_psx_ram_size;
    if (size == 0 || length == 0) return 0;
    u32 value = 0;
    // The index is masked, which wraps at the end of memory and also strips the segment bits; it
    // needs a size that is a power of two. With 2 MB, 0x80010000 reads offset 0x10000. The shift
    // wraps after four bytes, so a fifth byte would be merged into the first.
    for (u32 k = 0; k < length; ++k) value |= (u32)g_psx_ram[(start + k) & (size - 1)] << ((8 * k) % 32);
    return value;
}

// Settles the path, records it, loads the file and hands the record to push_config. True means
// that the start-up goes on, with or without a description; false means that a description was
// named or found but could not be loaded, and exit_code is then 1.
bool startup_game_config(StartupValues& v, char** argv) {
    const char* argv0 = argv ? argv[0] : nullptr;
    v.argv0 = argv0;
    // The failure names --game only when the command line gave it.
    const char* named = v.game_config_arg ? "--game" : "the game description";
    fs::path path;
    if (v.game_config_arg) {
        const fs::path arg(v.game_config_arg);
        if (QuillomarV4::host_path_is_absolute(arg)) {
            path = arg;
        } else {
            path = resolve_existing_runtime_path(v.game_config_arg, argv0);
            // A name that cannot be resolved is kept as typed, so that loading fails with a
            // message naming it instead of passing for a run without a description.
            if (path.empty()) path = arg;
        }
    } else {
        path = default_game_config(argv0);
        // Written only in the search for a default; a description named by --game does not touch
        // it.
        v.game_config_found = !path.empty();
    }
    // Having no description is not an error. The global pointer is null in that case, which its
    // readers have to expect.
    if (path.empty()) {
        g_active_config_path = nullptr;
        return true;
    }
    // Assigned before the pointers below are taken, since assigning may move the characters.
    s_active_config_path = path.string();
    g_active_config_path = s_active_config_path.c_str();
    // From here on game_config_arg is set in either case and no longer shows whether --game was
    // given; the wording of the failure was chosen earlier for that reason.
    v.game_config_arg = g_active_config_path;
    try {
        // The record ends with the try block, so nothing pushed from it may keep a reference into
        // it past this phase.
        const QuillomarV4::GameConfig config = QuillomarV4::load_game_config(path);
        push_config(config, v);
    } catch (const std::exception& e) {
        // Written to the error stream before the box, so the cause is on record even in a run that
        // shows no window.
        std::fprintf(stderr, "quillomar: failed to load %s %s: %s\n", named, s_active_config_path.c_str(), e.what());
        game_config_box(s_active_config_path, e.what());
        v.exit_code = 1;
        return false;
    } catch (...) {
        // An exception of another type carries no text to explain the failure, so there is only
        // the line on the error stream and no box.
        std::fprintf(stderr, "quillomar: failed to load %s %s: %s\n", named, s_active_config_path.c_str(),
                     "unknown error");
        v.exit_code = 1;
        return false;
    }
    // Standard output is usually held back when it goes to a file or pipe; flushing puts this
    // phase's lines out before the later phases write theirs.
    std::fflush(stdout);
    return true;
}
