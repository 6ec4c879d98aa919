// Resource preparation: runs the media preparer of each enabled feature of
// the packages that target the game and records the verified outputs as the
// feature's chosen resource paths, all or nothing.
#include "mods/resource_prepare.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "mods/host_services.h"
#include "mods/package_manager.h"
#include "mods/plugin_registry.h"
#include "mods/selection_rules.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

namespace {

// A prepare pass walks the packages, hands each enabled feature of a matching one to the preparer
// registered under the package's prepare key, and writes the returned paths into a copy of the
// selections. Failures found here are thrown as PrepareFailure and caught at the end of the pass,
// which turns them into an error text and false. The copy replaces the live selections only after
// the whole walk succeeds. The imports folder is resolved on first need and reused for the rest of
// the pass, so a pass with nothing to prepare creates no folder.
struct PrepareFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string utf8(const fs::path& p) {
    // In C++20 u8string() yields char8_t text, which does not convert to std::string, so the bytes
    // are copied over one by one.
    const std::u8string text = p.u8string();
    return std::string(text.begin(), text.end());
}

// Creates one folder level with mode 0700, or accepts an existing real
// folder of this user.
bool private_folder(const fs::path& p, std::string* error) {
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "cannot create " + p.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // EEXIST says only that something has this name, so its kind and owner are tested here. lstat
    // does not follow links, so a symbolic link to a folder is refused too.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        if (error) *error = p.string() + " is not a folder of this user";
        return false;
    }
    return true;
}

}  // namespace

fs::path mod_imports_directory(std::string* error) {
    fs::path base;
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // A relative or empty value counts as unset: XDG_DATA_HOME=data with HOME=/home/u gives the
    // base /home/u/.local/share.
    if (data_home && data_home[0] == '/') {
        base = data_home;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            if (error) *error = "no data folder: neither XDG_DATA_HOME nor HOME is an absolute path";
            return {};
        }
        base = fs::path(home) / ".local" / "share";
    }
    std::error_code ec;
    fs::create_directories(base, ec);
    if (ec) {
        if (error) *error = "cannot create " + base.string() + ": " + ec.message();
        return {};
    }
    const fs::path app = base / "quillomar", imports = app / "imports";
    // The order matters, since mkdir makes one level only and imports needs its parent first.
    if (!private_folder(app, error) || !private_folder(imports, error)) return {};
    return imports;
}

bool ModPackageManager::prepare_resources(const std::string& game_id, const fs::path& disc_image,
                                          const fs::path& imports_dir_given, std::string* error, bool secondary) {
    fs::path imports_dir = imports_dir_given;
    try {
        // Taken once before the walk, so paths written to the working copy cannot change which
        // features count as enabled later in the same pass.
        const std::map<std::string, ModSelection> effective = effective_selections(nullptr, nullptr, nullptr);
        std::map<std::string, ModSelection> work = selections;
        for (const auto& [id, versions] : packages) {
            (void)versions;
            const ModPackage* p = selected_package(id);
            if (!p || p->prepare.empty()) continue;
            bool targets_game = false;
            for (const ModTarget& t : p->targets)
                if (t.game_id == "*" || t.game_id == game_id) targets_game = true;
            if (!targets_game) continue;
            const auto e = effective.find(id);
            const ModSelection& sel = e == effective.end() ? empty_mod_selection() : e->second;
            for (const ModFeature& f : p->features) {
                if (!feature_on(f, *p, sel)) continue;
                const auto preparer = media_preparers().find(p->prepare);
                // Looked up only once a feature is known to be on, so a missing preparer does not
                // fail a package whose features are all off.
                if (preparer == media_preparers().end()) throw PrepareFailure(p->name + ": media preparer is not installed");
                if (imports_dir.empty()) {
                    std::string why;
                    imports_dir = mod_imports_directory(&why);
                    if (imports_dir.empty()) throw PrepareFailure(p->name + ": " + why);
                }
                ModPrepareContext context{p, f.id, disc_image, imports_dir, root.parent_path(), {}};
                for (const ModResource& r : p->resources) {
                    if (r.feature != f.id || !r.input_only) continue;
                    fs::path path = feature_resource_path(id, f.id, r.id);
                    if (path.empty() && r.required) throw PrepareFailure(p->name + ": select " + r.label);
                    context.inputs[r.id] = std::move(path);
                }
                std::map<std::string, fs::path> outputs;
                std::string text;
                {
                    ModsTimingScope scope(5, p->id.c_str(), f.id.c_str());
                    const ModMediaPrepareStep& step = secondary ? preparer->second.secondary : preparer->second.primary;
                    // An unset step fails just like one that returns false, and the throw leaves
                    // the timing scope without its ok mark.
                    if (!step || !step(context, outputs, text)) throw PrepareFailure(p->name + ": " + text);
                    scope.ok = 1;
                }
                for (const auto& [name, path] : outputs) {
                    const ModResource* r = find_resource(*p, f.id, name);
                    if (!r || r->input_only || r->sha256.empty())
                        throw PrepareFailure("preparer returned an undeclared or unverified output");
                    // The indexing creates the package and feature entries when the user had none.
                    work[id].features[f.id].resources[name] = utf8(path);
                }
                // The loop above sees only what was returned, so absent required outputs are
                // caught here. An omitted optional output keeps whatever path the selections
                // already held.
                for (const ModResource& r : p->resources)
                    if (r.feature == f.id && !r.input_only && r.required && !outputs.count(r.id))
                        throw PrepareFailure(p->name + ": preparer omitted " + r.label);
            }
        }
        selections = std::move(work);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace QuillomarV4
