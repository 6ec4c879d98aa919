// Plan commit: the stock disc's hash, media preparation, resolution of the
// user's selections and installation of the plan; and the file and disc-image
// hashing the runtime shares.
#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <memory>

#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"
#include "mods/host_services.h"
#include "mods/resource_prepare.h"
#include "mods/runtime/runtime_state.h"
#include "mods/selection_rules.h"
#include "platform/checksum.h"

namespace fs = std::filesystem;

namespace QuillomarV4 {

namespace {

enum : uint32_t { kStageCommit = 2, kStageDiscHash = 3, kStagePrepareResources = 4, kStageResolve = 6 };

std::string hex_digest(const uint8_t digest[32]) {
    static const char digits[] = "0123456789abcdef";
    std::string out(64, '0');
    for (int i = 0; i < 32; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 15];
    }
    return out;
}

bool extension_is(const fs::path& path, const char* ext) {
    std::string e = path.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return e == ext;
}

// Whether a package the selections switch on needs the stock disc's digest:
// one of its targets names a disc digest (resolution matches it), or it
// overlays or derives from the stock disc (its plan, whose fingerprint holds
// the digest, is built on the disc's bytes). The packages are those the
// resolution takes: the selected version with a feature on.
bool selections_need_disc_digest(const ModPackageManager& manager) {
    try {
        const std::map<std::string, ModSelection> effective = manager.effective_selections(nullptr, nullptr, nullptr);
        for (const auto& [id, versions] : manager.packages) {
            (void)versions;
            const auto e = effective.find(id);
            const ModSelection& sel = e == effective.end() ? empty_mod_selection() : e->second;
            const ModPackage* p = find_selected(manager.packages, id, sel);
            if (!p || !first_feature_on(*p, sel)) continue;
            if (!p->overlays.empty() || !p->derived_discs.empty()) return true;
            for (const ModTarget& t : p->targets)
                if (!t.disc_sha256.empty()) return true;
        }
        return false;
    } catch (const std::exception&) {
        return true;  // the resolution reports the failure; the digest is there for it
    }
}

}  // namespace

void note_stock_disc(RuntimeMods& s, const fs::path& disc_path) {
    if (disc_path == s.source_disc_path) return;
    s.source_disc_path = disc_path;
    s.disc_sha256.clear();
    s.disc_digest_taken = false;
}

void take_disc_digest_if_needed(RuntimeMods& s) {
    if (s.disc_digest_taken) return;
    // An absent disc hashes to the empty text without reading anything.
    if (s.source_disc_path.empty()) {
        s.disc_digest_taken = true;
        return;
    }
    if (!selections_need_disc_digest(s.manager)) return;
    psx_mod_counter_add("startup.disc_hash", 1);
    std::string hash, hash_error;
    {
        ModsTimingScope hashing(kStageDiscHash);
        if (sha256_file(s.source_disc_path, hash, &hash_error))
            hashing.ok = 1;
        else
            hash.clear();
    }
    s.disc_sha256 = hash;
    s.disc_digest_taken = true;
}

bool sha256_file(const fs::path& path, std::string& hash, std::string* error) {
    hash.clear();
    if (path.empty()) return true;
    const DiscPathResolution resolved = resolve_disc_path(path);
    uint8_t digest[32];
    if (extension_is(resolved.mount_path, ".chd")) {
        auto reader = std::make_unique<PS1::ISOReader>();
        if (!reader->Open(resolved.mount_path.string())) {
            if (error) *error = "cannot decode image fingerprint: " + resolved.mount_path.string();
            return false;
        }
        PsxSha256Context ctx;
        psx_sha256_init(&ctx);
        uint8_t sector[2352];
        const uint32_t count = reader->GetSectorCount();
        for (uint32_t lba = 0; lba < count; ++lba) {
            if (!reader->ReadRawSector(lba, sector)) {
                if (error) *error = "cannot finish decoding image fingerprint: " + resolved.mount_path.string();
                return false;
            }
            psx_sha256_update(&ctx, sector, sizeof sector);
        }
        psx_sha256_final(&ctx, digest);
    } else {
        const int rc = psx_sha256_file(resolved.data_path.string().c_str(), digest);
        if (rc != 0) {
            if (error)
                *error = (rc == 1 ? "cannot fingerprint image: " : "cannot finish fingerprinting image: ") +
                         resolved.data_path.string();
            return false;
        }
    }
    hash = hex_digest(digest);
    return true;
}

bool mod_runtime_prepare_resources(const fs::path& disc_path, std::string* error) {
    ModsTimingScope timing(kStagePrepareResources);
    RuntimeMods& s = state();
    if (!s.initialized) {
        timing.ok = 1;
        return true;
    }
    // The imports folder is looked for only when a selected package's
    // preparer needs it.
    if (!s.manager.prepare_resources(s.game_id, disc_path, fs::path(), &s.last_error, false)) {
        if (error) *error = s.last_error;
        return false;
    }
    timing.ok = 1;
    return true;
}

bool mod_runtime_commit(const fs::path& disc_path, std::string* error, bool persist,
                        const DiscPathResolution* resolved) {
    ModsTimingScope timing(kStageCommit);
    RuntimeMods& s = state();
    s.own_view_plan = false;
    if (!s.initialized) {
        timing.ok = 1;
        return true;
    }
    if (disc_path != s.source_disc_path && !disc_path.empty()) {
        // A data file no CD can hold is no disc image: refused before
        // anything reads it (hashing a sparse file of many gigabytes held the
        // start-up for minutes without a word). The caller tells the text;
        // the start-up's disc check refuses such an image before this.
        const std::string oversize =
            disc_data_file_oversize(resolved ? *resolved : resolve_disc_path(disc_path));
        if (!oversize.empty()) {
            if (error) *error = oversize;
            return false;
        }
    }
    note_stock_disc(s, disc_path);
    take_disc_digest_if_needed(s);
    if (!mod_runtime_prepare_resources(disc_path, error)) return false;
    ModResolution plan;
    {
        ModsTimingScope resolving(kStageResolve);
        plan = s.manager.resolve(s.game_id, s.exe_sha256, s.disc_sha256, false);
        if (plan.ok) resolving.ok = 1;
    }
    const bool ok = install_plan(std::move(plan), persist, !persist, error);
    if (ok) timing.ok = 1;
    return ok;
}

bool mod_runtime_prepare_for_launcher(const fs::path& disc_path, std::string* error) {
    return mod_runtime_commit(disc_path, error, true);
}

bool mod_runtime_try_prepare_cached(const fs::path&) { return false; }

}  // namespace QuillomarV4
