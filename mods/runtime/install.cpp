// Plan installation: the plan's promises about the disc are checked (overlay
// ranges, disc write guards, the derived disc), the selections saved, and the
// plan made current with its disc patches indexed by sector.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "devices/disc/iso_reader.h"
#include "mods/host_services.h"
#include "mods/runtime/runtime_state.h"
#include "platform/checksum.h"

namespace fs = std::filesystem;

namespace QuillomarV4 {

namespace {

// Turns a resolved plan into the current one: install_plan runs each check that can refuse it,
// then replaces the committed plan and rebuilds the sector indexes. The checks share
// read_stock_range, which feeds bytes of a disc image to a callback, so that one caller can hash
// them and another compare them. Failure texts gather in the shared state's last_error and are
// copied to the caller from there. The checks come before the first change to the committed plan,
// so a refused plan leaves the earlier one in force.
enum : uint32_t { kStageOverlayVerify = 7, kStageDerivedDisc = 8, kStageSaveState = 9, kStageBuildDiscIndex = 10 };

// Compares without regard to case, so "GAME.CHD" counts too. The lambda takes unsigned char
// because tolower is undefined for negative values, which a plain char can hold for bytes from
// 0x80 on.
bool is_chd(const fs::path& path) {
    std::string e = path.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return e == ".chd";
}

// Writes the high nibble first in lowercase: byte 0xAF becomes "af". verify_overlay compares this
// text exactly, so an expected checksum in uppercase would not match.
std::string hex_digest(const uint8_t digest[32]) {
    static const char digits[] = "0123456789abcdef";
    std::string out(64, '0');
    for (int i = 0; i < 32; ++i) {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 15];
    }
    return out;
}

bool verify_overlay(const RuntimeMods& s, const ModResolution::Overlay& overlay, std::string* error) {
    PsxSha256Context ctx;
    psx_sha256_init(&ctx);
    // An overlay without payload counts as zero bytes long; the image must still open, and the
    // digest compared is then that of empty input. Otherwise the payload's length decides how much
    // of the stock disc is hashed, since the overlay covers just that range.
    const uint64_t length = overlay.payload ? overlay.payload->size() : 0;
    if (!read_stock_range(s.source_disc_path, overlay.target, overlay.offset, length,
                          [&ctx](const uint8_t* bytes, size_t n) { psx_sha256_update(&ctx, bytes, n); }, error))
        return false;
    uint8_t digest[32];
    psx_sha256_final(&ctx, digest);
    if (hex_digest(digest) != overlay.expected_sha256) {
        *error = overlay.package + "/" + overlay.feature + ": stock overlay range checksum failed";
        return false;
    }
    return true;
}

// A disc write whose expected bytes are not on the image the session will
// mount would be half applied at run time: the plan is refused here instead.
bool verify_disc_write(const fs::path& image, const ModResolution::Write& write, std::string* error) {
    std::vector<uint8_t> found;
    found.reserve(write.expected.size());
    // Empty expected bytes pass the comparison below, yet the read still opens the image, so an
    // image that cannot be opened refuses even such a write.
    if (!read_stock_range(image, write.target, write.address, write.expected.size(),
                          [&found](const uint8_t* bytes, size_t n) { found.insert(found.end(), bytes, bytes + n); },
                          error))
        return false;
    if (found != write.expected) {
        // The text names the sector and byte where the write begins, not the first byte that
        // differs. A disc_user write at address 5000 is reported as LBA 2+904, since 5000 = 2 *
        // 2048 + 904.
        const uint64_t size = write.target == ModPatchTarget::disc_raw ? 2352 : 2048;
        char text[96];
        std::snprintf(text, sizeof text, ": disc write guard failed at LBA %u+%u", (unsigned)(write.address / size),
                      (unsigned)(write.address % size));
        *error = write.package + "/" + write.feature + text;
        return false;
    }
    return true;
}

// Both ends are inclusive and first must not exceed last; the caller skips empty overlays for that
// reason. One entry is listed under each sector it touches, so a lookup by a single sector finds
// an overlay that began earlier.
void index_range(RuntimeMods::SectorIndex& index, uint64_t first, uint64_t last, uint64_t entry) {
    for (uint64_t lba = first; lba <= last; ++lba) index[(uint32_t)lba].push_back(entry);
}

}  // namespace

// Positions count in the view that target selects: 2048 bytes per sector for disc_user, 2352
// otherwise. The sink receives consecutive pieces in order, at most one sector each. It may have
// received some before a later piece fails, so callers must discard what they gathered when this
// returns false. A zero length never calls the sink but still opens the image.
bool read_stock_range(const fs::path& stock, ModPatchTarget target, uint64_t position, uint64_t length,
                      const std::function<void(const uint8_t*, size_t)>& sink, std::string* error) {
    const bool user = target == ModPatchTarget::disc_user;
    const uint64_t end = position + length;
    if (is_chd(stock)) {
        auto reader = std::make_unique<PS1::ISOReader>();
        if (!reader->Open(stock.string())) {
            *error = "cannot open stock CHD range: " + stock.string();
            return false;
        }
        const uint64_t size = user ? 2048 : 2352;
        uint8_t sector[2352];
        while (position < end) {
            const uint64_t lba = position / size;
            // Tested while lba is still 64 bits wide; the casts to 32 bits below rely on it having
            // passed.
            if (lba >= reader->GetSectorCount()) {
                *error = "overlay expected range exceeds stock CHD";
                return false;
            }
            const bool ok = user ? reader->ReadSector((uint32_t)lba, sector) : reader->ReadRawSector((uint32_t)lba, sector);
            if (!ok) {
                *error = "cannot decode stock CHD overlay range";
                return false;
            }
            // Cuts the piece at the sector's end or the range's end, whichever comes first. For a
            // user range at 5000 of 3000 bytes, the first pass takes 1144 bytes from offset 904 of
            // sector 2, the second 1856 bytes from the start of sector 3.
            const uint64_t from = position % size, n = std::min(size - from, end - position);
            sink(sector + from, (size_t)n);
            position += n;
        }
        return true;
    }
    const fs::path file = raw_image_path(stock, error);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot open stock image range: " + file.string();
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff file_size = in.tellg();
    if (file_size < 0) {
        *error = "cannot size stock image: " + file.string();
        return false;
    }
    bool raw_sectors = false;
    // Asked of the path as given, which may be a cue sheet, while the bytes are read from the file
    // that raw_image_path found.
    if (!PS1::ISOReader::FirstFileIsRaw(stock.string(), &raw_sectors)) {
        *error = "cannot determine stock image sector geometry: " + stock.string();
        return false;
    }
    // A raw-view position counts 2352 bytes per sector; an image of 2048-byte
    // sectors holds no such bytes to compare with.
    if (!user && !raw_sectors) {
        *error = "disc_raw patches need a raw 2352-byte image: " + stock.string();
        return false;
    }
    std::vector<uint8_t> chunk(2048);
    while (position < end) {
        uint64_t offset = position, n = std::min<uint64_t>(2048, end - position);
        // User data in a raw image is not contiguous: it starts 24 bytes into each 2352-byte
        // sector. Position 5000 lies 904 bytes into sector 2, hence at file offset 904 + 2 * 2352
        // + 24 = 5632. The piece must end with that sector's 2048 user bytes, or it would run into
        // the bytes after them. In the other layouts position and file offset are the same.
        if (user && raw_sectors) {
            const uint64_t within = position % 2048;
            offset = within + (position / 2048) * 2352 + 24;
            n = std::min(n, 2048 - within);
        }
        // The first test must come first: it keeps the subtraction in the second from wrapping
        // below zero, and comparing this way avoids the sum offset + n.
        if (offset > (uint64_t)file_size || n > (uint64_t)file_size - offset) {
            *error = "overlay expected range exceeds stock image";
            return false;
        }
        in.clear();
        in.seekg((std::streamoff)offset);
        if (!in.read(reinterpret_cast<char*>(chunk.data()), (std::streamsize)n)) {
            *error = "cannot read stock image overlay range";
            return false;
        }
        sink(chunk.data(), (size_t)n);
        position += n;
    }
    return true;
}

// Takes the plan by value, because it is moved into the state at the end. The caller chooses
// whether the selections are written to disk and whether the netplay conditions apply;
// own_view_plan is left for the caller to set.
bool install_plan(ModResolution plan, bool persist, bool netplay_checks, std::string* error) {
    RuntimeMods& s = state();
    // Every refusal goes through here after last_error is set; error may be null.
    auto fail = [&]() {
        if (error) *error = s.last_error;
        return false;
    };
    for (const ModResolution::ImplicitFeature& f : plan.implicit_features)
        std::printf("quillomar: mod feature %s/%s activated implicitly (required by %s/%s)\n", f.package.c_str(),
                    f.feature.c_str(), f.required_by_package.c_str(), f.required_by_feature.c_str());
    // A plan that did not resolve is refused with its errors joined, one per line.
    if (!plan.ok) {
        s.last_error.clear();
        for (const std::string& e : plan.errors) {
            if (!s.last_error.empty()) s.last_error += "\n";
            s.last_error += e;
        }
        return fail();
    }
    // The size test on sha256 asks for 64 characters, the length of a SHA-256 in hex; a resource
    // without loaded data or without such a checksum cannot be vouched for to a peer.
    if (netplay_checks) {
        for (const ModResolution::Resource& r : plan.resources)
            if (!r.data || r.sha256.size() != 64) {
                s.last_error = r.package + "/" + r.feature +
                               ": netplay requires a verified size and SHA-256 for resource " + r.id;
                return fail();
            }
        if (!mod_runtime_verify_session_plan_fp(&s.last_error)) return fail();
    }
    {
        ModsTimingScope timing(kStageOverlayVerify);
        for (const ModResolution::Overlay& overlay : plan.overlays)
            if (!overlay.expected_sha256.empty() && !verify_overlay(s, overlay, &s.last_error)) return fail();
        // Reached only when no overlay failed; an early return leaves the scope without this mark.
        timing.ok = 1;
    }
    fs::path effective;
    {
        ModsTimingScope timing(kStageDerivedDisc);
        if (!plan.derived_discs.empty() &&
            !prepare_derived_disc(plan.derived_discs.front(), plan.fingerprint, effective))
            return fail();
        timing.ok = 1;
    }
    // Disc writes are compared with the derived disc when there is one, since that is what gets
    // mounted, whereas overlays were checked against the source disc above. Writes to the
    // executable are not checked here: their guards run at the entry point.
    const fs::path& image = effective.empty() ? s.source_disc_path : effective;
    for (const ModResolution::Write& w : plan.writes)
        if ((w.target == ModPatchTarget::disc_raw || w.target == ModPatchTarget::disc_user) &&
            !verify_disc_write(image, w, &s.last_error))
            return fail();
    if (persist) {
        ModsTimingScope timing(kStageSaveState);
        // With no package, selection or source binding there is nothing to
        // keep, and a program without a mods folder must still launch.
        const bool nothing = s.manager.packages.empty() && s.manager.selections.empty() &&
                             s.manager.sources.empty();
        std::error_code ec;
        // The result in ec is not examined; if the folder could not be made, save_state is the
        // step that reports a failure.
        if (!nothing) fs::create_directories(s.manager.root, ec);
        if (!nothing && !s.manager.save_state(&s.last_error)) return fail();
        timing.ok = 1;
    }
    // From here on nothing returns false. Hooks, extents and audio tracks belong to the earlier
    // plan and must go before the new one takes its place.
    clear_function_entry_hooks();
    s.disc_extents.clear();
    s.audio_tracks.clear();
    s.extent_base_lba = 0;
    s.committed_plan = std::move(plan);
    {
        ModsTimingScope timing(kStageBuildDiscIndex);
        s.raw_write_index.clear();
        s.user_write_index.clear();
        s.raw_overlay_index.clear();
        s.user_overlay_index.clear();
        // The parameter has been moved from, so the indexes are built from the committed copy.
        // They hold positions in its writes and overlays, not pointers, and therefore fit this
        // plan alone: whoever replaces committed_plan must rebuild or clear them. Ascending loops
        // keep each sector's entries in plan order.
        const ModResolution& p = s.committed_plan;
        for (uint64_t i = 0; i < p.writes.size(); ++i) {
            const ModResolution::Write& w = p.writes[i];
            if (w.target == ModPatchTarget::disc_raw)
                s.raw_write_index[(uint32_t)(w.address / 2352)].push_back(i);
            else if (w.target == ModPatchTarget::disc_user)
                s.user_write_index[(uint32_t)(w.address / 2048)].push_back(i);
        }
        for (uint64_t j = 0; j < p.overlays.size(); ++j) {
            const ModResolution::Overlay& o = p.overlays[j];
            const bool raw = o.target == ModPatchTarget::disc_raw;
            const uint64_t size = raw ? 2352 : 2048;
            const uint64_t length = o.payload ? o.payload->size() : 0;
            if (length == 0) continue;  // first sector above the last: nothing to index
            // The last byte, not the one after it, gives the last sector. A user overlay at 3000
            // of 5000 bytes ends at byte 7999 and is listed under sectors 1, 2 and 3.
            index_range(raw ? s.raw_overlay_index : s.user_overlay_index, o.offset / size,
                        (o.offset + length - 1) / size, j);
        }
        timing.ok = 1;
    }
    s.effective_disc_path = effective;
    // Arms the executable's writes again: the next dispatch of the entry point checks and applies
    // them. The rejected flag must fall too, or a refusal of the earlier plan would keep this one
    // from being written after a savestate restore.
    s.main_writes_done = false;
    s.main_writes_rejected = false;
    s.last_error.clear();
    return true;
}

}  // namespace QuillomarV4
