// The plug-in audit: reads every manifest.toml below the given folders and
// reports unreadable manifests and registered plug-ins no manifest declares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QuillomarV4 {

struct ModPluginAudit {
    // Registered ids no successfully read manifest declares, ascending.
    std::vector<std::string> undeclared_ids;
    // Ids declared by successfully read manifests, unique, ascending.
    std::vector<std::string> declared_ids;
    // One text per problem, in the order met.
    std::vector<std::string> errors;
    // Manifests read successfully.
    uint64_t manifest_count = 0;
};

ModPluginAudit mod_audit_registered_plugins(const std::vector<std::filesystem::path>& roots);

}  // namespace QuillomarV4
