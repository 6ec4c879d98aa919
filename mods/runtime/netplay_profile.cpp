// The game's netplay profile: registration, the session's switches and the
// identities derived from the profile that peers of a session must share.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "mods/psx_mod.h"
#include "mods/runtime/netplay_internal.h"
#include "platform/checksum.h"

namespace QuillomarV4 {
namespace {

// Holds one registered profile and the session's aspect, active flag and options identity, and
// turns them into the values that peers must agree on. Registration comes first: without a profile
// the session id is the bare seed, the content identity is just the folded input, and a session
// cannot become active. The switches set afterwards feed both derived values, so a change of
// aspect or options identity has to come before they are computed.
const PSXModNetplayProfile* title_profile = nullptr;
// A bit number in aspect_modes, from 0 to 2, not a mask.
uint32_t profile_aspect = 0;
uint32_t profile_active = 0;
char options_identity[65] = {0};

bool present(const char* text) { return text != nullptr; }
bool filled(const char* text) { return text && *text; }

// 64 hex digits folded to lower case into `out` (65 bytes); false otherwise.
bool fold_hex64(const char* text, char* out) {
    // The length test comes first, so the loop stays inside both buffers. A bad digit leaves `out`
    // partly written, which is why callers fold into a local buffer.
    if (std::strlen(text) != 64) return false;
    for (int i = 0; i < 64; ++i) {
        const char c = text[i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    out[64] = 0;
    return true;
}

}  // namespace

// The domain text of the content identity: fixed, 30 ASCII characters.
const char kContentIdentityDomain[] = "zendrel netplay content id v01";
static_assert(sizeof kContentIdentityDomain == 31, "30 characters and the NUL");

}  // namespace QuillomarV4

using namespace QuillomarV4;

extern "C" {

// Keeps the pointer and copies nothing, so the profile and its texts must outlive their use here.
// Every check runs before the first store, so a refused profile changes nothing.
int psx_mod_register_netplay_profile(const PSXModNetplayProfile* p) {
    if (!p || !filled(p->simulation_plugin_id) || !filled(p->version) || std::strlen(p->version) >= 64) return 0;
    if (p->aspect_modes < 0 || p->aspect_modes > 7) return 0;
    if (present(p->renderer_plugin_id) && !*p->renderer_plugin_id) return 0;
    if (present(p->settings_package_id) != present(p->settings_feature_id)) return 0;
    if ((present(p->settings_package_id) && !*p->settings_package_id) ||
        (present(p->settings_feature_id) && !*p->settings_feature_id))
        return 0;
    if (present(p->renderer_switch_option) != present(p->renderer_switch_value)) return 0;
    if (present(p->renderer_switch_option) &&
        (!*p->renderer_switch_option || !*p->renderer_switch_value || !present(p->renderer_plugin_id) ||
         !present(p->settings_package_id)))
        return 0;
    // Registering the same pointer again succeeds without resetting the aspect; a different
    // pointer is refused even when its contents are equal.
    if (title_profile) return title_profile == p ? 1 : 0;
    title_profile = p;
    // Starts at the lowest permitted aspect: modes 6 (bits 1 and 2) gives 1, modes 4 gives 2, and
    // modes 0 gives 0.
    profile_aspect = (p->aspect_modes == 0 || (p->aspect_modes & 1)) ? 0 : (p->aspect_modes & 2) ? 1 : 2;
    return 1;
}

const PSXModNetplayProfile* psx_mod_netplay_profile(void) { return title_profile; }

const char* psx_mod_netplay_version(const char* fallback) { return title_profile ? title_profile->version : fallback; }

int psx_mod_netplay_rollback_supported(void) {
    return !title_profile || title_profile->rollback_supported ? 1 : 0;
}

int psx_mod_netplay_savestates_supported(void) {
    // Savestates are refused only while a session is active; offline the profile's flag has no
    // effect.
    return profile_active && title_profile && !title_profile->savestates_supported ? 0 : 1;
}

void psx_mod_netplay_set_active(int on) { profile_active = title_profile && on ? 1 : 0; }

int psx_mod_netplay_is_active(void) { return profile_active ? 1 : 0; }

uint32_t psx_mod_netplay_session_id(uint32_t seed) {
    if (!title_profile) return seed;
    // FNV-1a over the version's bytes. The aspect joins as one further step only if the profile
    // has aspect modes, and the result is XORed into the seed.
    uint32_t h = 0x811C9DC5u;
    for (const char* c = title_profile->version; *c; ++c) {
        h ^= static_cast<uint8_t>(*c);
        h *= 16777619u;
    }
    if (title_profile->aspect_modes != 0) {
        h ^= profile_aspect;
        h *= 16777619u;
    }
    return seed ^ h;
}

int psx_mod_netplay_set_options_identity(const char* identity) {
    if (!identity) return 0;
    if (!*identity) {
        options_identity[0] = 0;
        return 1;
    }
    // Folding into a local buffer keeps the previous identity intact when the new text is refused.
    char folded[65];
    if (!fold_hex64(identity, folded) || !title_profile || !title_profile->settings_package_id) return 0;
    std::memcpy(options_identity, folded, sizeof folded);
    return 1;
}

int psx_mod_netplay_content_identity(const char* input, char out[65]) {
    if (!out) return 0;
    char folded[65] = {0};
    if (input && *input && !fold_hex64(input, folded)) return 0;
    if (!title_profile) {
        std::memcpy(out, folded, sizeof folded);
        return 1;
    }
    const PSXModNetplayProfile& p = *title_profile;
    PsxSha256Context ctx;
    psx_sha256_init(&ctx);
    auto text = [&](const char* t) {
        // A null text hashes like an empty one. The terminating NUL is hashed too, so "ab","c" and
        // "a","bc" give different identities.
        if (!t) t = "";
        psx_sha256_update(&ctx, t, std::strlen(t) + 1);
    };
    text(kContentIdentityDomain);
    text(folded);
    text(p.simulation_plugin_id);
    text(p.version);
    // One byte per switch in a fixed order; reordering or widening them would change the identity
    // and split peers.
    const uint8_t switches[6] = {static_cast<uint8_t>(p.aspect_modes & 0xFF),
                                 static_cast<uint8_t>(p.aspect_modes ? profile_aspect : 0),
                                 static_cast<uint8_t>(p.rollback_supported ? 1 : 0),
                                 static_cast<uint8_t>(p.savestates_supported ? 1 : 0),
                                 static_cast<uint8_t>(p.third_switch ? 1 : 0),
                                 static_cast<uint8_t>(p.requires_texture_banks ? 1 : 0)};
    psx_sha256_update(&ctx, switches, sizeof switches);
    // The renderer plug-in counts here only when an aspect other than 0 is in force.
    text(switches[1] != 0 ? p.renderer_plugin_id : "");
    // Registration guarantees that the feature id is set whenever the package id is; the three
    // renderer texts may still be null.
    if (p.settings_package_id) {
        text(p.settings_package_id);
        text(p.settings_feature_id);
        text(options_identity);
        text(p.renderer_plugin_id);
        text(p.renderer_switch_option);
        text(p.renderer_switch_value);
    }
    uint8_t digest[32];
    psx_sha256_final(&ctx, digest);
    // Each call writes two digits and a NUL that the next one overwrites; the last NUL lands in
    // out[64].
    for (int i = 0; i < 32; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
    return 1;
}

int psx_mod_netplay_set_aspect(uint32_t aspect) {
    // The range test precedes the shift, and a profile with modes 0 refuses every aspect.
    if (aspect > 2 || !title_profile || !(title_profile->aspect_modes & (1 << aspect))) return 0;
    profile_aspect = aspect;
    return 1;
}

uint32_t psx_mod_netplay_aspect(void) { return profile_aspect; }

int psx_mod_netplay_has_state_digest(void) {
    return profile_active && title_profile && title_profile->state_digest ? 1 : 0;
}

uint64_t psx_mod_netplay_state_digest(void) {
    return profile_active && title_profile && title_profile->state_digest ? title_profile->state_digest() : 0;
}

int psx_mod_netplay_requires_texture_banks(void) {
    return title_profile && title_profile->requires_texture_banks ? 1 : 0;
}

int psx_mod_netplay_renderer_allowed(int renderer) {
    if (!title_profile) return 1;
    return renderer == 1 || !title_profile->requires_texture_banks ? 1 : 0;
}

}  // extern "C"
