// The package manager's roots, the scan of the bundled and installed roots
// with the move of the old catalog, and the choice of a selected version.
#include "mods/package_manager.h"

#include <algorithm>
#include <system_error>

#include "mods/manifest_values.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

ModPackageManager::ModPackageManager(fs::path root_) : root(std::move(root_)) {}

// Reads nothing from the new root: scan and load_state have to run before packages, selections and
// sources hold its content.
void ModPackageManager::set_root(fs::path new_root) {
    root = std::move(new_root);
    packages.clear();
    selections.clear();
    sources.clear();
}

fs::path ModPackageManager::installed_root() const { return root / "installed"; }
fs::path ModPackageManager::bundled_root() const { return root / "bundled"; }

// The move comes first so that versions from the old catalog are found by the installed pass.
// Bundled is read before installed, so where both hold the same id and version, the installed
// package replaces the bundled one in the table. The warnings are emptied before the move because
// the move may add one.
bool ModPackageManager::scan(std::string* error) {
    packages.clear();
    ignored_manifests.clear();
    migrate_legacy_root();
    if (!scan_root(bundled_root(), ModPackageOrigin::bundled, error)) return false;
    return scan_root(installed_root(), ModPackageOrigin::installed, error);
}

namespace {

// Links are not followed, so a dangling link still counts as present and its name as taken.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The directories directly inside `folder` (links followed for the test).
// The walk is read completely before anything is moved, so moving entries
// never disturbs it. A failed walk sets `ec`.
std::vector<fs::directory_entry> subfolders(const fs::path& folder, std::error_code& ec) {
    std::vector<fs::directory_entry> out;
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_directory(type_ec)) out.push_back(*it);
    }
    // Directory iteration has no fixed order; sorting gives the scan and its warnings the same
    // order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Each packages/id/version folder moves to the same id and version under the installed root. A
// version that fails is counted and the rest still move; what stays behind is tried again at the
// next scan. Once the old catalog is gone, this returns at once.
void ModPackageManager::migrate_legacy_root() {
    const fs::path old = root / "packages";
    std::error_code ec;
    if (!fs::exists(fs::status(old, ec)) || ec) return;
    std::size_t failures = 0;
    std::error_code walk_ec;
    for (const fs::directory_entry& id_dir : subfolders(old, walk_ec)) {
        // A failed walk may still hand back the entries read before the error, so the code is
        // tested inside the loop too, before an incomplete list is used.
        if (walk_ec) break;
        const std::vector<fs::directory_entry> versions = subfolders(id_dir.path(), walk_ec);
        if (walk_ec) break;
        for (const fs::directory_entry& version_dir : versions) {
            const fs::path id = id_dir.path().filename(), version = version_dir.path().filename();
            const fs::path destination = installed_root() / id / version;
            std::error_code ignored;
            // A version that already exists in either root is not overwritten; the old copy is
            // dropped instead.
            if (present(bundled_root() / id / version) || present(destination)) {
                fs::remove_all(version_dir.path(), ignored);
                continue;
            }
            std::error_code step;
            fs::create_directories(destination.parent_path(), step);
            if (step) {
                ++failures;
                continue;
            }
            fs::rename(version_dir.path(), destination, step);
            if (!step) continue;
            // Another file system: copy, links copied as links (never followed).
            step.clear();
            fs::copy(version_dir.path(), destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                     step);
            if (step) {
                // A half copy would count as "moved before" on the next scan and
                // the old copy would be deleted: it goes, the old one stays.
                fs::remove_all(destination, ignored);
                ++failures;
                continue;
            }
            fs::remove_all(version_dir.path(), ignored);
        }
    }
    if (failures == 0 && !walk_ec) {
        std::error_code ignored;
        fs::remove_all(old, ignored);
        return;
    }
    ignored_manifests.push_back(old.string() + ": could not migrate " + std::to_string(failures) +
                                " package version(s) to " + installed_root().string() +
                                "; the old catalog was left in place");
}

// A root that does not exist holds no packages and is no error. A bad manifest adds a warning and
// the scan goes on; only a failed folder walk returns false, and packages read before it stay in
// the table.
bool ModPackageManager::scan_root(const fs::path& directory, ModPackageOrigin origin, std::string* error) {
    std::error_code ec;
    if (!fs::exists(fs::status(directory, ec)) || ec) return true;
    std::error_code walk_ec;
    for (const fs::directory_entry& id_dir : subfolders(directory, walk_ec)) {
        if (walk_ec) break;
        const std::vector<fs::directory_entry> versions = subfolders(id_dir.path(), walk_ec);
        if (walk_ec) break;
        for (const fs::directory_entry& version_dir : versions) {
            const fs::path manifest = version_dir.path() / "manifest.toml";
            std::error_code exists_ec;
            if (!fs::exists(manifest, exists_ec)) continue;
            ModPackage package;
            std::string text;
            if (!read_manifest(manifest, package, &text)) {
                // The reader's text begins with the file's path as a rule.
                ignored_manifests.push_back(text.rfind(manifest.string(), 0) == 0 ? text
                                                                                  : manifest.string() + ": " + text);
                continue;
            }
            // The folder names must equal the manifest's id and version, so a table key also tells
            // where the package lies: id foo with version 1.0.0 is under foo/1.0.0.
            if (id_dir.path().filename().string() != package.id ||
                version_dir.path().filename().string() != package.version) {
                ignored_manifests.push_back(manifest.string() + ": package path does not match manifest id/version");
                continue;
            }
            package.origin = origin;
            const std::string id = package.id, version = package.version;
            packages[id][version] = std::move(package);
        }
    }
    if (walk_ec) {
        if (error) *error = "cannot scan packages: " + walk_ec.message();
        return false;
    }
    return true;
}

int compare_semver(const std::string& a, const std::string& b) {
    const auto bytewise = [](const std::string& x, const std::string& y) {
        const int c = x.compare(y);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    const auto va = parse_semver(a), vb = parse_semver(b);
    if (!va || !vb) return bytewise(a, b);
    if (va->major != vb->major) return va->major < vb->major ? -1 : 1;
    if (va->minor != vb->minor) return va->minor < vb->minor ? -1 : 1;
    if (va->patch != vb->patch) return va->patch < vb->patch ? -1 : 1;
    if (va->prerelease.empty() != vb->prerelease.empty()) return va->prerelease.empty() ? 1 : -1;
    return bytewise(va->prerelease, vb->prerelease);
}

// The pointer leads into the table and holds only while that entry stays there; a new scan of the
// manager's packages ends its life.
const ModPackage* find_selected(const ModPackageTable& table, const std::string& id, const ModSelection& selection) {
    const auto it = table.find(id);
    if (it == table.end() || it->second.empty()) return nullptr;
    if (selection.version.empty()) {
        const ModPackage* best = nullptr;
        // The map's last key will not do: as text 1.0.0 sorts before 1.0.0-beta, though the
        // release is the higher version.
        for (const auto& [version, package] : it->second)
            if (!best || compare_semver(version, best->version) > 0) best = &package;
        return best;
    }
    const auto v = it->second.find(selection.version);
    // A named version that is not installed gives null; no other version takes its place.
    return v == it->second.end() ? nullptr : &v->second;
}

}  // namespace QuillomarV4
