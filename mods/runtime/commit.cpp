// Plan commit: the stock disc's hash, media preparation, resolution of the
// user's selections and installation of the plan; and the file and disc-image
// hashing the runtime shares.
#include <algorithm>
#include <cctype>
#include <memory>

#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"
#include "mods/host_services.h"
#include "mods/resource_prepare.h"
#include "mods/runtime/runtime_state.h"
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

}  // namespace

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

bool mod_runtime_commit(const fs::path& disc_path, std::string* error, bool persist) {
    ModsTimingScope timing(kStageCommit);
    RuntimeMods& s = state();
    s.own_view_plan = false;
    if (!s.initialized) {
        timing.ok = 1;
        return true;
    }
    if (disc_path != s.source_disc_path) {
        if (!disc_path.empty()) psx_mod_counter_add("startup.disc_hash", 1);
        std::string hash, hash_error;
        {
            ModsTimingScope hashing(kStageDiscHash);
            if (sha256_file(disc_path, hash, &hash_error))
                hashing.ok = 1;
            else
                hash.clear();
        }
        s.source_disc_path = disc_path;
        s.disc_sha256 = hash;
    }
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
