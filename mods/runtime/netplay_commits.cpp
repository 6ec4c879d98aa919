// The netplay commits: a vanilla clear, a commit under the game's netplay
// profile, the plan a lobby host offers, the local plan for a direct session
// and the own-view plan; the end of a session puts the offline state back.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "mods/host_services.h"
#include "mods/plugin_registry.h"
#include "mods/psx_mod.h"
#include "mods/runtime/netplay_internal.h"
#include "mods/runtime/runtime_state.h"
#include "platform/checksum.h"


namespace QuillomarV4 {
namespace {

// The fixed domain line of the settings fingerprint (23 characters).
const char kSettingsDomain[] = "zendrel netplay cfg v01";
// The text is hashed into every settings fingerprint, so a changed character gives another
// fingerprint, and peers with differing texts no longer match.
static_assert(sizeof kSettingsDomain == 24, "23 characters and the NUL");

// Bounds on what a peer's offer may carry.
constexpr size_t kMaxOfferText = 256;
// Counts characters in one package's features text, not features.
constexpr size_t kMaxOfferFeatures = 4096;
// Counts packages in one offer.
constexpr size_t kMaxOfferPackages = 256;

// Changed by its setter alone; the commits and clears below leave it as it is.
bool g_content_negotiation = false;

// A peer's text made safe to print: control bytes, DEL and bytes from 0x80
// on are written as \xNN.
std::string escaped(const std::string& text) {
    // The backslash is escaped as well, as \x5C, so a peer cannot send a literal "\x0A" that looks
    // like an escaped newline.
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            // Holds the backslash, the x, two digits and the closing NUL.
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Looks at sizes alone, before any of the peer's text is parsed or looked up. A short or empty
// fingerprint passes; whether it is acceptable is left to the callers.
bool offer_in_bounds(const NetplayOffer& offer) {
    if (offer.plan_fingerprint.size() > 64 || offer.packages.size() > kMaxOfferPackages) return false;
    for (const NetplayOffer::Package& p : offer.packages)
        if (p.id.size() > kMaxOfferText || p.version.size() > kMaxOfferText || p.features.size() > kMaxOfferFeatures)
            return false;
    return true;
}

// Stores the text both for the caller, whose pointer may be null, and in the shared last_error.
// Returning false lets a caller refuse in one statement.
bool fail_with(std::string* error, const std::string& text) {
    if (error) *error = text;
    state().last_error = text;
    return false;
}

std::string sha_hex(const std::string& text) {
    uint8_t digest[32];
    psx_sha256_compute(text.data(), text.size(), digest);
    char out[65];
    // Each call writes two digits and a NUL that the next call overwrites; the last NUL lands at
    // index 64, which is why the buffer has 65 bytes.
    for (int i = 0; i < 32; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
    return out;
}

// Settings preparation for the profile: fills the settings package's entry of
// `resolution` and the settings fingerprint.
bool prepare_settings(const PSXModNetplayProfile& profile, const NetplayOffer* offer, ModResolution& resolution,
                      std::string& fingerprint, std::string* error) {
    RuntimeMods& s = state();
    if (!s.initialized) return fail_with(error, "Title netplay settings catalog is not initialized");
    fingerprint.clear();
    // A profile without a settings package succeeds with an empty fingerprint and an untouched
    // resolution. When the package id is given, the feature id must be too, as a std::string
    // cannot be made from null.
    if (!profile.settings_package_id) return true;
    const std::string package_id = profile.settings_package_id, feature_id = profile.settings_feature_id;
    const ModPackage* package = s.manager.selected_package(package_id);
    if (!package || !s.manager.selected_feature(package_id, feature_id))
        return fail_with(error, "Title netplay settings feature is not installed");
    // Changes go into a copy, so neither the host's values nor the forced switch reach the
    // player's own selections. The package and its options are still read from the original
    // manager.
    ModPackageManager copy = s.manager;
    std::string why;
    if (!copy.set_feature_enabled(package_id, feature_id, true, &why)) return fail_with(error, why);
    std::vector<const ModOption*> options;
    for (const ModOption& o : package->options)
        if (o.feature == feature_id) options.push_back(&o);
    // With an offer the host's values count; without one the values this player has selected are
    // used.
    if (offer && offer->valid && !offer->packages.empty()) {
        const NetplayOffer::Package& p = offer->packages[0];
        if (offer->packages.size() != 1 || p.id != package_id || p.version != package->version)
            return fail_with(error, "Title netplay profile accepts only its declared settings package");
        std::string key, value;
        feat_token_split(p.features, key, value);
        // A comma would begin a second feature, so the text must consist of one token, and that
        // token must name the declared feature.
        if (p.features.find(',') != std::string::npos || key != feature_id)
            return fail_with(error, "Title netplay profile accepts only its declared settings feature");
        // Defaults go in before the host's values. An option the offer leaves out therefore gets
        // its default instead of this player's local value, which the host could not know and
        // which would give a different fingerprint.
        for (const ModOption* o : options)
            if (!copy.set_feature_option(package_id, feature_id, o->id, o->default_value, &why))
                return fail_with(error, why);
        if (!feat_csv_apply_options(copy, package_id, feature_id, p.features.c_str(), &why))
            return fail_with(error, escaped(why));
    }
    // Writes the outcome into the resolution by hand, because a profile's plan does not come from
    // the manager's resolve.
    ModSelection& selection = resolution.selections[package_id];
    selection.enabled = true;
    selection.version = package->version;
    ModFeatureSelection& feature = selection.features[feature_id];
    feature.enabled = true;
    feature.explicit_enabled = true;
    std::map<std::string, std::string> values;
    for (const ModOption* o : options) values[o->id] = copy.feature_option_value(package_id, feature_id, o->id);
    feature.values = values;
    // Both peers must build this text byte for byte alike. The values sit in a map sorted by
    // option id, so the order of options in the manifest does not matter: b=1 and a=0 are hashed
    // as "a=0\nb=1\n".
    std::string text = std::string(kSettingsDomain) + "\n" + package_id + "\n" + package->version + "\n" + feature_id +
                       "\n";
    for (const auto& [name, value] : values) text += name + "=" + value + "\n";
    fingerprint = sha_hex(text);
    return true;
}

// The first save wins. A second netplay commit before the session ends would otherwise store
// selections already altered by the first, and the player's own would be lost.
void keep_offline_manager(const ModPackageManager& saved) {
    if (!offline_manager_before_netplay()) offline_manager_before_netplay() = saved;
}

}  // namespace

void mod_runtime_set_netplay_content_negotiation(bool on) { g_content_negotiation = on; }
bool mod_runtime_netplay_content_negotiation() { return g_content_negotiation; }

// Fills in the valid flag alone; without lobby capabilities it stays false. The package list stays
// empty, so with no profile a valid offer from here leads to the vanilla clear in
// mod_runtime_commit_for_netplay_with, and an invalid one to the direct commit.
NetplayOffer current_netplay_offer() {
    NetplayOffer offer;
    const PsxLobbyMatchCaps* caps = mods_host_lobby_match_caps();
    offer.valid = caps && caps->content_negotiation != 0;
    return offer;
}

// Leaves the manager's selections and the session fingerprint alone; callers that want those
// changed do it themselves. The netplay flag and options identity are reset even before
// initialisation. It returns true in every case, so the commits can use it as their fallback.
bool mod_runtime_clear_for_netplay(std::string* error) {
    psx_mod_netplay_set_active(0);
    psx_mod_netplay_set_options_identity("");
    RuntimeMods& s = state();
    if (s.initialized) {
        clear_committed_plan(s);
        s.main_writes_done = false;
        s.disc_patches_enabled = false;
        s.disc_overlay_disabled = false;
        s.own_view_plan = false;
        if (error) error->clear();
        std::printf("quillomar: mods cleared for netplay (vanilla session)\n");
    } else if (error) {
        error->clear();
    }
    return true;
}

// Tells what fingerprint this machine computes for an offer without committing anything: the
// prepared resolution is thrown away. It does not compare the result with the fingerprint inside
// the offer; that is for the caller.
bool mod_runtime_netplay_settings_fingerprint(const NetplayOffer& offer, std::string& fingerprint,
                                              std::string* error) {
    fingerprint.clear();
    const PSXModNetplayProfile* profile = psx_mod_netplay_profile();
    if (!profile || !profile->settings_package_id || !offer.valid || offer.packages.size() != 1 ||
        !offer_in_bounds(offer))
        return fail_with(error, "Title netplay settings offer is missing");
    ModResolution scratch;
    return prepare_settings(*profile, &offer, scratch, fingerprint, error);
}

bool mod_runtime_commit_netplay_with(const NetplayOffer& offer, const std::string& disc_path, std::string* error) {
    // Clearing first means that any refusal below leaves a vanilla state, not the earlier plan.
    // Without a profile that state is the result, and it counts as success.
    mod_runtime_clear_for_netplay(nullptr);
    const PSXModNetplayProfile* profile = psx_mod_netplay_profile();
    if (!profile) return true;
    RuntimeMods& s = state();
    if (!s.initialized || !mod_plugin_registered(profile->simulation_plugin_id))
        return fail_with(error, "Title netplay simulation plugin is not registered");
    if (!offer_in_bounds(offer)) return fail_with(error, "Title netplay profile accepts only its declared settings package");
    ModResolution resolution;
    std::string fingerprint;
    if (!prepare_settings(*profile, &offer, resolution, fingerprint, error)) return false;
    const bool offered = offer.valid && !offer.packages.empty();
    // The fingerprint was computed here from the local package and the host's values. Equality
    // shows that both sides hash the same package id, version, feature and option values.
    if (profile->settings_package_id && offered && offer.plan_fingerprint != fingerprint)
        return fail_with(error, "Title netplay settings fingerprint does not match the host offer");
    // Two things can ask for the renderer plug-in: a nonzero aspect, or the profile's switch
    // option holding its switch value. A profile that names no renderer plug-in overrides both.
    bool renderer = psx_mod_netplay_aspect() != 0;
    if (profile->renderer_switch_option && profile->settings_package_id) {
        const auto& values = resolution.selections[profile->settings_package_id]
                                 .features[profile->settings_feature_id]
                                 .values;
        const auto it = values.find(profile->renderer_switch_option);
        if (it != values.end() && it->second == profile->renderer_switch_value) renderer = true;
    }
    if (!profile->renderer_plugin_id) renderer = false;
    if (renderer && !mod_plugin_registered(profile->renderer_plugin_id))
        return fail_with(error, "Title netplay renderer plugin is not registered");
    // Without a settings package the fingerprint comparison above is skipped, so an offer with
    // packages has to be turned away here.
    if (offered && !profile->settings_package_id)
        return fail_with(error, "Title netplay profile does not accept package mod plans");
    if (!psx_mod_netplay_set_options_identity(fingerprint.c_str()))
        return fail_with(error, "Title netplay settings identity is invalid");
    // No resolver ran for this plan, so its ok flag and fingerprint are set here. It carries
    // plug-ins but no writes or overlays, and install_plan is not used.
    resolution.ok = true;
    resolution.fingerprint = profile->version;
    // The profile's version serves as the plan's fingerprint unless there are settings to tell
    // apart; then the content identity replaces it, provided one can be formed.
    if (!fingerprint.empty()) {
        char identity[65];
        if (psx_mod_netplay_content_identity("", identity)) resolution.fingerprint = identity;
    }
    resolution.plugins.push_back({profile->simulation_plugin_id,
                                  profile->settings_package_id ? profile->settings_package_id : "",
                                  profile->settings_feature_id ? profile->settings_feature_id : "", false, false,
                                  false});
    if (renderer) resolution.plugins.push_back({profile->renderer_plugin_id, "", "", false, false, false});
    note_stock_disc(s, disc_path);
    s.committed_plan = std::move(resolution);
    // The settings identity set above stands for this session, so a plan fingerprint left from an
    // earlier one must not linger.
    session_plan_fp().clear();
    psx_mod_netplay_set_active(1);
    std::printf("quillomar: title netplay profile %s (%s)\n", profile->version, profile->simulation_plugin_id);
    return true;
}

bool mod_runtime_commit_netplay(const std::string& disc_path, std::string* error) {
    return mod_runtime_commit_netplay_with(current_netplay_offer(), disc_path, error);
}

// For sessions without a host offer to follow: each side commits its own selections, and the
// portable fingerprint of the result becomes the session's. A profile takes precedence over this.
bool mod_runtime_commit_for_direct_netplay(const std::string& disc_path, std::string* error) {
    if (psx_mod_netplay_profile()) return mod_runtime_commit_netplay(disc_path, error);
    RuntimeMods& s = state();
    if (!s.initialized) {
        session_plan_fp().clear();
        return true;
    }
    const ModPackageManager saved = s.manager;
    const std::string saved_fp = session_plan_fp();
    // Puts back the selections and the session fingerprint, nothing else.
    auto restore = [&] {
        s.manager = saved;
        session_plan_fp() = saved_fp;
    };
    session_plan_fp().clear();
    if (!mod_runtime_commit(disc_path, error, false)) {
        restore();
        return false;
    }
    const std::string portable = mod_runtime_plan_fingerprint_portable();
    // A SHA-256 in hex has 64 digits; any other length means there is nothing to compare with the
    // peer, so the session is refused.
    if (portable.size() != 64) {
        restore();
        return fail_with(error, "LAN mods did not produce a verified content fingerprint.");
    }
    session_plan_fp() = portable;
    // Kept only after success, since on failure restore has already put the selections back and
    // there is nothing for the end of a session to undo.
    keep_offline_manager(saved);
    return true;
}

bool mod_runtime_commit_for_netplay_with(const NetplayOffer& offer, const std::string& disc_path,
                                         std::string* error) {
    // The order of these cases matters. A profile wins over any offer, an invalid offer means a
    // direct session, and a valid offer without packages asks for vanilla. Only then is the offer
    // taken as a plan, for which a fingerprint is required.
    if (psx_mod_netplay_profile()) return mod_runtime_commit_netplay_with(offer, disc_path, error);
    if (!offer.valid) return mod_runtime_commit_for_direct_netplay(disc_path, error);
    if (offer.packages.empty()) {
        session_plan_fp().clear();
        return mod_runtime_clear_for_netplay(error);
    }
    if (offer.plan_fingerprint.empty()) return fail_with(error, "Netplay mod plan is missing its fingerprint.");
    if (!offer_in_bounds(offer)) return fail_with(error, "Netplay mod plan exceeds its size limits.");
    RuntimeMods& s = state();
    const ModPackageManager saved = s.manager;
    const std::string saved_fp = session_plan_fp();
    // Set before the commit, because install_plan verifies the session fingerprint during its
    // netplay checks.
    session_plan_fp() = offer.plan_fingerprint;
    // From here on failures must return through this lambda, or the host's selections would stay
    // in the player's manager. The text may quote the offer, hence the escaping.
    auto failed = [&](const std::string& text) {
        s.manager = saved;
        session_plan_fp() = saved_fp;
        return fail_with(error, escaped(text));
    };
    if (s.initialized) {
        std::string why;
        std::set<std::string> offered;
        for (const NetplayOffer::Package& p : offer.packages) {
            if (p.id.empty()) continue;
            offered.insert(p.id);
            // Versions are chosen for the whole offer before any feature is touched, since the
            // feature lookups below work on the selected version.
            if (!s.manager.select_version(p.id, p.version, &why))
                return failed(!why.empty() ? why : p.id + " " + p.version + " is not installed");
        }
        // Package switches are written directly: feature-style packages
        // refuse the whole-package setter, but their switch still counts.
        for (const auto& [id, versions] : s.manager.packages) {
            (void)versions;
            // Runs over the installed packages, so those not offered are switched off: with A, B
            // and C installed and A and C offered, B is disabled.
            s.manager.selections[id].enabled = offered.count(id) != 0;
        }
        for (const NetplayOffer::Package& p : offer.packages) {
            if (p.id.empty()) continue;
            const ModPackage* package = s.manager.selected_package(p.id);
            if (!package) return failed(p.id + " " + p.version + " is not installed");
            // A package whose single feature is a legacy one has nothing further to set: the
            // package switch above decides.
            if (package->features.size() == 1 && package->features[0].legacy) continue;
            // Every token must name a feature of the package.
            size_t at = 0;
            // Running while at equals the size lets a trailing comma yield one last empty token,
            // which is ignored. For "a,b" the tokens start at 0 and 2; then at becomes 4, past the
            // size of 3, and the loop ends.
            while (at <= p.features.size() && !p.features.empty()) {
                const size_t comma = std::min(p.features.find(',', at), p.features.size());
                std::string key, value;
                feat_token_split(p.features.substr(at, comma - at), key, value);
                const bool known = std::any_of(package->features.begin(), package->features.end(),
                                               [&](const ModFeature& f) { return f.id == key; });
                // An unknown feature refuses the plan instead of being dropped, as this side would
                // otherwise run without something the host has switched on.
                if (!key.empty() && !known) return failed(p.id + ": unknown netplay feature " + key);
                at = comma + 1;
            }
            for (const ModFeature& f : package->features) {
                // Sets every feature on or off by the offer, so one the player had on locally does
                // not slip into the session.
                if (!s.manager.set_feature_enabled(p.id, f.id, feat_csv_wants(p.features.c_str(), f.id), &why))
                    return failed(why);
                if (!feat_csv_apply_options(s.manager, p.id, f.id, p.features.c_str(), &why)) return failed(why);
            }
        }
    }
    std::string why;
    // Commits without persisting, so the host's choices are not saved as the player's own.
    if (!mod_runtime_commit(disc_path, &why, false)) return failed(why);
    keep_offline_manager(saved);
    return true;
}

bool mod_runtime_commit_for_netplay(const std::string& disc_path, std::string* error) {
    return mod_runtime_commit_for_netplay_with(current_netplay_offer(), disc_path, error);
}

std::vector<std::string> mod_runtime_netplay_view_features(const ModResolution& resolution) {
    // Decides per "package/feature" key. A feature qualifies when each of its plug-ins has a
    // netplay role; one without a role spoils it, whatever the order.
    std::map<std::string, bool> verdict;
    for (const ModResolution::Plugin& p : resolution.plugins) {
        const std::string key = p.package + "/" + p.feature;
        const bool role = p.netplay_local_view || p.netplay_input || p.netplay_host_output;
        const auto it = verdict.find(key);
        verdict[key] = it == verdict.end() ? role : (it->second && role);
    }
    // These loops must follow the plug-in loop, as they overwrite its verdict: a feature that
    // changes the executable or the disc cannot be limited to one player's view.
    for (const ModResolution::Write& w : resolution.writes) verdict[w.package + "/" + w.feature] = false;
    for (const ModResolution::Overlay& o : resolution.overlays) verdict[o.package + "/" + o.feature] = false;
    for (const ModResolution::DerivedDisc& d : resolution.derived_discs) verdict[d.package + "/*"] = false;
    std::vector<std::string> out;
    for (const auto& [key, ok] : verdict) {
        if (!ok) continue;
        const std::string package = key.substr(0, key.find('/'));
        if (verdict.count(package + "/*")) continue;
        out.push_back(key);
    }
    return out;
}

// Without a profile this returns true whatever happens: if the selections do not resolve, nothing
// qualifies or installation fails, the player simply joins with vanilla content.
bool mod_runtime_commit_netplay_view(const std::string& disc_path, std::string* error) {
    if (psx_mod_netplay_profile()) return mod_runtime_commit_netplay(disc_path, error);
    mod_runtime_clear_for_netplay(error);
    RuntimeMods& s = state();
    if (!s.initialized) return true;
    note_stock_disc(s, disc_path);
    take_disc_digest_if_needed(s);
    const ModResolution offline = s.manager.resolve(s.game_id, s.exe_sha256, s.disc_sha256, false);
    if (!offline.ok) return true;
    const std::vector<std::string> view = mod_runtime_netplay_view_features(offline);
    if (view.empty()) return true;
    const std::set<std::string> keep(view.begin(), view.end());
    // The features outside the view are switched off in a copy. The player's selections stay as
    // they were, so no offline manager has to be kept for the session's end.
    ModPackageManager copy = s.manager;
    for (const auto& [id, versions] : s.manager.packages) {
        (void)versions;
        const ModPackage* package = copy.selected_package(id);
        if (!package) continue;
        for (const ModFeature& f : package->features)
            if (!f.legacy && !keep.count(id + "/" + f.id)) copy.set_feature_enabled(id, f.id, false, nullptr);
    }
    std::string why;
    if (install_plan(copy.resolve(s.game_id, s.exe_sha256, s.disc_sha256, false), false, false, &why)) {
        // Set after install_plan, for a plan that succeeded. The savestate hook returns early on
        // this flag, and mod_runtime_netplay_view_active depends on it.
        s.own_view_plan = true;
        for (const std::string& key : view)
            std::printf("quillomar: netplay keeps %s for this player's own view only\n", key.c_str());
        if (error) error->clear();
    } else {
        std::fprintf(stderr, "quillomar: netplay own-view mods unavailable (%s)\n", why.c_str());
        mod_runtime_clear_for_netplay(error);
    }
    return true;
}

void mod_runtime_end_netplay() {
    if (psx_mod_netplay_is_active()) mod_runtime_clear_for_netplay(nullptr);
    // A saved manager exists only when a commit had changed the selections. The offline plan is
    // not installed again here: the selections return, and the next commit makes a plan of them.
    if (offline_manager_before_netplay()) {
        mod_runtime_clear_for_netplay(nullptr);
        state().manager = std::move(*offline_manager_before_netplay());
        // Emptied so that the next session can save anew; keep_offline_manager does nothing while
        // a value is present.
        offline_manager_before_netplay().reset();
        session_plan_fp().clear();
    }
}

bool mod_runtime_netplay_view_active() {
    const RuntimeMods& s = state();
    return s.initialized && s.committed_plan.ok && s.own_view_plan && !s.committed_plan.plugins.empty();
}

bool mod_runtime_netplay_input_active() {
    // Input plug-ins count only within an own-view plan. A title profile's plan gives false here,
    // because its clear has lowered own_view_plan.
    if (!mod_runtime_netplay_view_active()) return false;
    const auto& plugins = state().committed_plan.plugins;
    return std::any_of(plugins.begin(), plugins.end(), [](const ModResolution::Plugin& p) { return p.netplay_input; });
}

}  // namespace QuillomarV4
