// The mod runtime's state record, its start-up, the accessors, the session
// plan fingerprint and the features list of a netplay session.
#include <cstdio>
#include <system_error>

#include "mods/psx_mod.h"
#include "mods/runtime/runtime_state.h"

namespace fs = std::filesystem;

namespace QuillomarV4 {

// Owns the one record that the mod runtime works on, created at the first call and living until
// the program ends. Start-up empties that record and the netplay leftovers, scans the packages,
// loads the saved selections and then fills in defaults; the accessors read what this and later
// commits leave there. For a session, the plan fingerprint is resolved again on this machine and
// compared with the stored session one, while the CSV helpers read a features list and apply its
// options to a package manager.
RuntimeMods& state() {
    static RuntimeMods value;
    return value;
}

std::optional<ModPackageManager>& offline_manager_before_netplay() {
    static std::optional<ModPackageManager> manager;
    return manager;
}

std::string& session_plan_fp() {
    static std::string fp;
    return fp;
}

namespace {

// Works byte by byte, so "AB 1.2" becomes "AB_1_2" and a two-byte UTF-8 letter becomes two
// underscores. An empty id still yields a usable folder name.
std::string texture_pack_folder_name(const std::string& game_id) {
    std::string name = game_id;
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                          u == '_';
        if (!keep) c = '_';
    }
    return name.empty() ? "game" : name;
}

bool targets_game(const ModPackage& package, const std::string& game_id) {
    for (const ModTarget& t : package.targets)
        if (t.game_id == game_id || t.game_id == "*") return true;
    return false;
}

// Gives every selected HD-texture plug-in without a chosen "pack" folder the
// shared folder of this game under the mods root.
void default_texture_pack_folders(RuntimeMods& s) {
    const std::string folder = texture_pack_folder_name(s.game_id);
    std::vector<std::string> ids;
    // The ids are copied first, so the loop that changes the manager does not iterate over its
    // package map.
    for (const auto& entry : s.manager.packages) ids.push_back(entry.first);
    for (const std::string& id : ids) {
        const ModPackage* package = s.manager.selected_package(id);
        if (!package || !targets_game(*package, s.game_id)) continue;
        for (const ModPlugin& plugin : package->plugins) {
            if (plugin.id != "psx.hd-textures") continue;
            // A folder that is already set wins; only an empty path receives the default.
            if (!s.manager.feature_resource_path(id, plugin.feature, "pack").empty()) continue;
            bool declared = false;
            for (const ModResource& r : package->resources)
                if (r.feature == plugin.feature && r.id == "pack" && (r.format == "folder" || r.format == "directory"))
                    declared = true;
            if (!declared) continue;
            std::error_code ec;
            const fs::path dir = fs::absolute(s.manager.root / "texture-packs" / folder, ec);
            // Each step runs only while `ec` is clear, since a later successful call would reset
            // it and hide the first failure. A failure skips this plug-in but does not stop the
            // start-up.
            if (!ec) fs::create_directories(dir / "replacements", ec);
            if (!ec) fs::create_directories(dir / "dumps", ec);
            if (ec) {
                std::fprintf(stderr, "quillomar: texture pack folder: %s\n", ec.message().c_str());
                continue;
            }
            std::string error;
            if (!s.manager.set_feature_resource_path(id, plugin.feature, "pack", dir, &error))
                std::fprintf(stderr, "quillomar: texture pack folder: %s\n", error.c_str());
        }
    }
}

}  // namespace

// Extents and tracks point into the plan's resource bytes, so they are emptied before the plan is
// replaced. last_error goes as well: a caller that needs its text must copy it before this call.
void clear_committed_plan(RuntimeMods& s) {
    clear_function_entry_hooks();
    s.disc_extents.clear();
    s.audio_tracks.clear();
    s.extent_base_lba = 0;
    s.committed_plan = ModResolution();
    s.raw_write_index.clear();
    s.user_write_index.clear();
    s.raw_overlay_index.clear();
    s.user_overlay_index.clear();
    s.last_error.clear();
    s.effective_disc_path.clear();
}

bool mod_runtime_initialize(const fs::path& mods_root, const std::string& game_id, uint32_t exe_entry,
                            const fs::path& exe_path, std::string* error) {
    RuntimeMods& s = state();
    // Ends whatever netplay session was left from an earlier start: the active flag, options
    // identity, saved offline manager and session fingerprint. The registered profile and its
    // aspect stay.
    psx_mod_netplay_set_active(0);
    psx_mod_netplay_set_options_identity("");
    offline_manager_before_netplay().reset();
    session_plan_fp().clear();

    s.manager = ModPackageManager();
    clear_committed_plan(s);
    s.game_id.clear();
    s.exe_sha256.clear();
    s.disc_sha256.clear();
    s.source_disc_path.clear();
    s.disc_digest_taken = false;
    s.exe_entry = 0;
    s.initialized = s.main_writes_done = s.main_writes_rejected = s.disc_patches_enabled = s.disc_overlay_disabled = false;
    s.restore_refusal_told = false;
    s.missing_selections.clear();

    s.manager.set_root(mods_root);
    s.game_id = game_id;
    // Drops the top three address bits, so the cached and uncached mirrors compare equal:
    // 0x80010000 and 0xA0010000 both become 0x00010000.
    s.exe_entry = exe_entry & 0x1FFFFFFFu;

    const bool scanned = s.manager.scan(&s.last_error);
    // The manifests the scan ignored are told also when the selections
    // cannot be read afterwards.
    for (const std::string& ignored : s.manager.ignored_manifests)
        std::fprintf(stderr, "quillomar: mod manifest ignored: %s\n", ignored.c_str());
    // Leaving here keeps `initialized` false, so the portable fingerprint stays empty. Load_state
    // is not tried after a failed scan, which keeps the scan's error text.
    if (!scanned || !s.manager.load_state(&s.last_error)) {
        if (error) *error = s.last_error;
        return false;
    }
    // A selection whose package is gone stays in the file; one switched on is
    // a mod the player asked for and does not get.
    for (const std::string& id : s.manager.dormant_selections()) {
        const auto selection = s.manager.selections.find(id);
        const bool on = selection != s.manager.selections.end() && selection->second.enabled;
        const fs::path folder = mods_root / "installed" / id;
        // A manifest refused in its folder is named before (ignored); else
        // the package is not there.
        const std::string prefix = folder.string() + "/";
        bool ignored = false;
        // A match at position 0 means the manifest lies in this folder; the slash that ends the
        // prefix keeps "abc" from matching "abcd".
        for (const std::string& manifest : s.manager.ignored_manifests) ignored |= manifest.rfind(prefix, 0) == 0;
        std::error_code ec;
        const std::string missing = fs::exists(folder, ec)
                                        ? "is not installed (no package with a manifest.toml in " + folder.string() + ")"
                                        : "is not installed (no folder " + folder.string() + ")";
        // Only a switched-on selection is recorded for later display; one that is off is just
        // printed.
        if (on) {
            s.missing_selections.push_back(id + " is switched on in " + (mods_root / "state.toml").string() + " but " +
                                           (ignored ? "its package was ignored (above)" : missing) +
                                           ", so it is not played");
            std::fprintf(stderr, "quillomar: mod selection kept but inactive: %s\n", s.missing_selections.back().c_str());
        } else {
            std::printf("quillomar: mod selection kept but inactive: %s %s\n", id.c_str(),
                        ignored ? "has a package that was ignored (above)" : missing.c_str());
        }
    }
    // Must follow load_state, or the folders the player saved would not be seen and defaults would
    // be set in their place.
    default_texture_pack_folders(s);
    // An executable that cannot be hashed does not fail the start-up: the digest stays empty and
    // the error is dropped.
    if (!sha256_file(exe_path, s.exe_sha256, &s.last_error)) {
        s.exe_sha256.clear();
        s.last_error.clear();
    }
    s.initialized = true;
    return true;
}

fs::path mod_runtime_root() { return state().manager.root; }

const std::string& mod_runtime_fingerprint() { return state().committed_plan.fingerprint; }

const std::vector<std::string>& mod_runtime_ignored_manifests() { return state().manager.ignored_manifests; }

const std::vector<std::string>& mod_runtime_missing_selections() { return state().missing_selections; }

std::vector<std::string> mod_runtime_active_packages() {
    std::vector<std::string> out;
    const ModResolution& plan = state().committed_plan;
    // Without a valid committed plan the list is empty; otherwise each text is the id, a space and
    // the version.
    if (!plan.ok) return out;
    for (const ModPackage* p : plan.packages)
        if (p) out.push_back(p->id + " " + p->version);
    return out;
}

const fs::path& mod_runtime_effective_disc_path() { return state().effective_disc_path; }

void mod_runtime_set_session_plan_fp(const std::string& fp) {
    state();
    session_plan_fp() = fp;
}

const std::string& mod_runtime_session_plan_fp() {
    state();
    return session_plan_fp();
}

// Resolves the current selections anew instead of reading the committed plan, so it also answers
// before a commit. An empty result means there is nothing to compare: no initialisation, a failed
// resolve, or a resource without data or a 64-character digest.
std::string mod_runtime_plan_fingerprint_portable() {
    RuntimeMods& s = state();
    if (!s.initialized) return {};
    const ModResolution plan = s.manager.resolve(s.game_id, s.exe_sha256, "", false);
    if (!plan.ok) return {};
    for (const ModResolution::Resource& r : plan.resources)
        if (!r.data || r.sha256.size() != 64) return {};
    return plan.fingerprint;
}

bool mod_runtime_verify_session_plan_fp(std::string* error) {
    state();
    const std::string& session = session_plan_fp();
    // No stored session fingerprint means there is nothing to hold this machine to, so the check
    // passes.
    if (session.empty()) return true;
    const std::string portable = mod_runtime_plan_fingerprint_portable();
    // An empty local fingerprint counts as a mismatch; the message then leaves out the two
    // 16-character excerpts.
    if (!portable.empty() && portable == session) return true;
    if (error) {
        *error = "this machine resolves the session's mods differently from the host";
        if (!portable.empty())
            *error += " (host " + session.substr(0, 16) + ", here " + portable.substr(0, 16) + ")";
    }
    return false;
}

// Splits at the first '=' only: "wide=mode~1" gives key "wide" and value "mode~1", while "wide"
// alone gives an empty value.
void feat_token_split(const std::string& token, std::string& key, std::string& value) {
    const size_t eq = token.find('=');
    if (eq == std::string::npos) {
        key = token;
        value.clear();
    } else {
        key = token.substr(0, eq);
        value = token.substr(eq + 1);
    }
}

namespace {

// The CSV's tokens: an empty token before a comma counts, a trailing comma
// adds none.
std::vector<std::string> csv_tokens(const std::string& csv) {
    // "a,,b," gives "a", "" and "b": after the last comma `start` equals the size and the loop
    // ends.
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < csv.size()) {
        const size_t comma = csv.find(',', start);
        if (comma == std::string::npos) {
            tokens.push_back(csv.substr(start));
            break;
        }
        tokens.push_back(csv.substr(start, comma - start));
        start = comma + 1;
    }
    return tokens;
}

}  // namespace

// A null or empty list wants every feature. Otherwise the key must match a token's whole key, so
// "hd=scale~2,wide" wants "hd" and "wide" but not "h".
bool feat_csv_wants(const char* csv, const std::string& key) {
    if (!csv || !*csv) return true;
    std::string k, v;
    for (const std::string& token : csv_tokens(csv)) {
        feat_token_split(token, k, v);
        if (k == key) return true;
    }
    return false;
}

// Applies one feature's options from a token such as "hd=scale~2+filter~on", which sets scale to 2
// and then filter to on. Options are set one at a time, so a refusal leaves the earlier ones in
// the manager, and the caller must treat it as changed even on false.
bool feat_csv_apply_options(ModPackageManager& manager, const std::string& package_id, const std::string& feature_id,
                            const char* csv, std::string* error) {
    if (!csv || !*csv) return true;
    std::string key, value;
    for (const std::string& token : csv_tokens(csv)) {
        feat_token_split(token, key, value);
        // A token with the right key but no value does not end the search; the first one with a
        // value does, and later duplicates are ignored.
        if (key != feature_id || value.empty()) continue;
        size_t start = 0;
        while (start < value.size()) {
            size_t plus = value.find('+', start);
            // The last item runs to the end of the value, and `start` then passes the size and
            // stops the loop. A trailing '+' adds no item, but "a~1++b~2" holds an empty one and
            // is malformed.
            if (plus == std::string::npos) plus = value.size();
            const std::string item = value.substr(start, plus - start);
            start = plus + 1;
            // Only the first '~' splits, so the option's value may contain more of them or be
            // empty; an empty option name is refused.
            const size_t tilde = item.find('~');
            if (tilde == std::string::npos || tilde == 0) {
                if (error) *error = package_id + "/" + feature_id + ": malformed option in netplay mod plan";
                return false;
            }
            const std::string option = item.substr(0, tilde);
            std::string why;
            if (!manager.set_feature_option(package_id, feature_id, option, item.substr(tilde + 1), &why)) {
                // The manager's own reason is preferred; the general text serves only when it gave
                // none.
                if (error)
                    *error = why.empty() ? package_id + "/" + feature_id + ": unsupported netplay option " + option
                                         : why;
                return false;
            }
        }
        return true;
    }
    return true;
}

}  // namespace QuillomarV4
