// What the netplay commits share with the profile interface and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mods/mod_resolution.h"

namespace QuillomarV4 {

// The fixed domain-separation text of the content identity.
extern const char kContentIdentityDomain[];

// A lobby's match offer as the commits read it; every text a peer sent is
// bounded before it gets here.
struct NetplayOffer {
    struct Package {
        std::string id;
        std::string version;
        std::string features;
    };
    bool valid = false;
    std::string plan_fingerprint;
    std::vector<Package> packages;
};

// The offer of the lobby (empty: the lobby never fills one in this program).
NetplayOffer current_netplay_offer();

// The commits with an explicit offer (the public ones pass the lobby's).
bool mod_runtime_commit_netplay_with(const NetplayOffer& offer, const std::string& disc_path, std::string* error);
bool mod_runtime_commit_for_netplay_with(const NetplayOffer& offer, const std::string& disc_path, std::string* error);
bool mod_runtime_netplay_settings_fingerprint(const NetplayOffer& offer, std::string& fingerprint,
                                              std::string* error);

}  // namespace QuillomarV4
