/*
 * Gathers the plug-in ids that manifests declare into one set across the given roots, then checks
 * the registry's id list against it and keeps the ids the set lacks. A bad root or manifest
 * becomes a text in the result and the walk goes on. The registry is read as it stands at the
 * call, so plug-ins have to be registered before the audit runs.
 */
#include "mods/plugin_audit.h"

#include <set>
#include <system_error>

#include "mods/package_manager.h"
#include "mods/plugin_registry.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

ModPluginAudit mod_audit_registered_plugins(const std::vector<fs::path>& roots) {
    ModPluginAudit audit;
    std::set<std::string> declared;
    for (const fs::path& root : roots) {
        std::error_code ec;
        if (!fs::is_directory(fs::status(root, ec))) {
            audit.errors.push_back(root.string() + ": not a directory");
            continue;
        }
        // Folder links are not followed, so a link loop cannot keep the walk going.
        fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
            std::error_code type_ec;
            if (!it->is_regular_file(type_ec) || type_ec) continue;
            if (it->path().filename() != "manifest.toml") continue;
            ModPackage package;
            std::string text;
            if (!ModPackageManager::read_manifest(it->path(), package, &text)) {
                audit.errors.push_back(it->path().string() + ": " + text);
                continue;
            }
            ++audit.manifest_count;
            for (const ModPlugin& plugin : package.plugins) declared.insert(plugin.id);
        }
        // A walk that breaks off ends this root only; ids from manifests read before the error
        // still count as declared.
        if (ec) audit.errors.push_back(root.string() + ": " + ec.message());
    }
    audit.declared_ids.assign(declared.begin(), declared.end());
    for (const std::string& id : mod_registered_plugin_ids())
        if (!declared.count(id)) audit.undeclared_ids.push_back(id);
    return audit;
}

}  // namespace QuillomarV4
