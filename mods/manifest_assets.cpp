// Reading the sections that name things outside the patch bytes: feature
// resources, disc overlays with their payload files, plug-ins and the legacy
// derived discs.
#include <map>
#include <set>
#include <system_error>

#include "mods/manifest_internal.h"
#include "mods/manifest_values.h"

namespace QuillomarV4::mod_manifest {

namespace fs = std::filesystem;

namespace {

// An exact, case-sensitive comparison against a short fixed list of names.
bool one_of(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// The largest size a manifest may declare for one verified resource, 512 MiB. A size of exactly
// this many bytes passes and one byte more is refused.
constexpr uint64_t kVerifiedMediaLimit = 536870912;
// The most that the overlays of one package may add up to (256 MiB).
constexpr uint64_t kOverlayTotalLimit = 268435456;

// What is kept of a payload after it has been read: its length and its hash, not its bytes, so a
// later overlay naming the same file can be checked without reading it again.
struct PayloadFile {
    uint64_t size = 0;
    std::string sha256;
};

}  // namespace

// Appends to `p.resources` in manifest order. The features, the format version and `p.prepare`
// must have been read before, since entries are checked against them. A refusal throws, so the
// first bad entry ends the whole read.
void read_resources(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!has(root, "resource")) return;
    if (p.format_version < 5) refuse("resources require format_version 5");
    // Ids are unique per feature, not per package: two features may each have a resource "disc".
    // In a legacy package every entry belongs to "legacy", so there they must all differ.
    std::set<std::pair<std::string, std::string>> ids;
    for (const TomlValue& e : array_of(root, "resource")) {
        ModResource r;
        r.feature = feature_style ? req_str(e, "feature") : "legacy";
        r.id = req_str(e, "id");
        r.label = req_str(e, "label");
        r.description = fb_str(e, "description", "");
        r.file_patterns = fb_str(e, "file_patterns", "");
        r.file_description = fb_str(e, "file_description", "");
        r.format = fb_str(e, "format", "file");
        r.required = fb_bool(e, "required", false);
        // One of these signs is enough. An entry that gives only `sha256` must then have `size` as
        // well, and a "psx-disc" needs both even when it names neither.
        const bool verified = has(e, "size") || has(e, "sha256") || one_of(r.format, {"psx-disc", "n64-rom"});
        if (verified) {
            if (p.format_version < 8) refuse("verified media requires format_version 8");
            const int64_t size = req_int(e, "size");
            r.sha256 = req_str(e, "sha256");
            // The sign is tested first, so the cast sees only positive sizes. Folders cannot be
            // verified media, because one size and one hash describe a single file.
            if (size < 1 || static_cast<uint64_t>(size) > kVerifiedMediaLimit || !valid_sha256_text(r.sha256) ||
                !one_of(r.format, {"file", "psx-disc", "n64-rom"}))
                refuse("invalid verified media identity or format");
            r.size = static_cast<uint64_t>(size);
        }
        r.shared_source = fb_str(e, "shared_source", "");
        r.input_only = fb_bool(e, "input_only", false);
        r.hidden = fb_bool(e, "hidden", false);
        // A default names something shipped inside the package, so it is refused for verified
        // media, for input-only resources and for shared sources. The normalised path is stored,
        // not the text as written.
        const std::string def = fb_str(e, "default", "");
        if (!def.empty()) {
            std::string normalised;
            if (!safe_archive_name(def, &normalised) || verified || r.input_only || !r.shared_source.empty() ||
                !one_of(r.format, {"file", "directory", "folder"}))
                refuse("resource default must be a safe package-relative file or folder");
            r.default_path = normalised;
        }
        // Older formats are refused only when one of these keys takes effect: `hidden = false` in
        // a version 5 manifest passes.
        if ((r.input_only || r.hidden || !r.shared_source.empty()) && p.format_version < 9)
            refuse("source bindings require format_version 9");
        // This rule and the next one chain: a shared source must be input-only, and an input-only
        // resource needs the package's `prepare` provider, so a shared source needs that provider
        // too.
        if (!r.shared_source.empty() && (!r.input_only || !valid_mod_id(r.shared_source)))
            refuse("shared_source requires an input resource and valid id");
        if (r.input_only && p.prepare.empty()) refuse("source inputs require a trusted preparer");
        if (!find_feature(p, r.feature)) refuse("resource references unknown feature");
        // The insert both tests for a duplicate and records the pair. It runs only once the id has
        // passed the form check.
        if (!valid_mod_id(r.id) || !ids.insert({r.feature, r.id}).second) refuse("invalid or duplicate resource id");
        if (r.label.empty()) refuse("resource label is empty");
        // Entries that are not verified still carry an unchecked format up to this point. Verified
        // ones have already met the narrower list above.
        if (!one_of(r.format, {"file", "folder", "directory", "psx-disc", "n64-rom"}))
            refuse("unsupported resource format");
        p.resources.push_back(std::move(r));
    }
}

// Unlike the patch reader, this one opens files: each payload is loaded and hashed while the
// manifest is read, so the package must already be unpacked in `p.directory`.
void read_overlays(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!has(root, "overlay")) return;
    if (!feature_style) refuse("disc overlays require explicit [[feature]] ownership");
    // An entry without its own `order` takes its position in the manifest. With three overlays of
    // which the second says `order = 10`, the orders are 0, 10 and 2.
    int64_t index = 0;
    std::map<fs::path, PayloadFile> payloads;
    uint64_t total = 0;
    for (const TomlValue& e : array_of(root, "overlay")) {
        ModOverlay o;
        o.feature = req_str(e, "feature");
        if (!find_feature(p, o.feature)) refuse("overlay references unknown feature");
        const std::string target = req_str(e, "target");
        if (target == "disc_raw") o.target = ModPatchTarget::disc_raw;
        else if (target == "disc_user") o.target = ModPatchTarget::disc_user;
        else refuse("overlay target must be disc_raw or disc_user");
        const int64_t offset = req_int(e, "offset");
        if (offset < 0) refuse("overlay offset is negative");
        o.offset = static_cast<uint64_t>(offset);
        std::string name;
        if (!safe_archive_name(req_str(e, "file"), &name)) refuse("overlay file path is unsafe");
        o.file = p.directory / name;
        // A symbolic link inside the package must not lead the payload out of it.
        if (!path_stays_inside(p.directory, o.file)) refuse("overlay file path is unsafe");
        o.sha256 = req_str(e, "sha256");
        o.expected_sha256 = opt_str(e, "expected_sha256", "");
        if (!valid_sha256_text(o.sha256) || (!o.expected_sha256.empty() && !valid_sha256_text(o.expected_sha256)))
            refuse("overlay hashes must be lowercase SHA-256");
        // Each payload file is read and hashed once, however many overlays name it.
        auto known = payloads.find(o.file);
        if (known == payloads.end()) {
            std::vector<uint8_t> payload;
            std::string text;
            if (!read_file(o.file, payload, &text)) refuse(text);
            known = payloads.emplace(o.file, PayloadFile{payload.size(), fingerprint_bytes(payload)}).first;
        }
        // These two checks run for each overlay, also when the payload was already known. Two
        // overlays that name one file but declare different hashes are refused at the second.
        if (known->second.size == 0) refuse("overlay payload is empty");
        if (known->second.sha256 != o.sha256) refuse("overlay payload checksum failed");
        o.size = known->second.size;
        // An unsigned sum that wraps comes out smaller than the offset, which is how the overflow
        // shows.
        if (o.offset + o.size < o.offset) refuse("overlay range overflows");
        // The plan holds every overlay's bytes and the disc reads apply each
        // one, so their sum is held to the limit of one payload.
        total += o.size;
        // A file named twice counts twice: two overlays of one 130 MiB payload add up to 260 MiB
        // and are refused. A sum of exactly 256 MiB passes.
        if (total > kOverlayTotalLimit) refuse("overlay payloads of package " + p.id + " exceed the size limit");
        o.order = fb_int(e, "order", index);
        read_conditions(e, p, o.feature, o.when, "overlay");
        // The feature named here may belong to another package, which this reader cannot look up,
        // so only the form of the two ids is checked.
        if (has(e, "when_feature")) {
            if (p.format_version < 4) refuse("overlay when_feature requires format_version 4");
            const TomlValue& w = e.at("when_feature");
            refuse_unknown_keys(w, {"package", "feature", "enabled"}, "overlay when_feature has unknown field: ");
            o.has_when_feature = true;
            o.when_feature_package = req_str(w, "package");
            o.when_feature_feature = req_str(w, "feature");
            o.when_feature_enabled = req_bool(w, "enabled");
            if (!valid_mod_id(o.when_feature_package) || !valid_mod_id(o.when_feature_feature))
                refuse("overlay when_feature references an invalid id");
        }
        p.overlays.push_back(std::move(o));
        ++index;
    }
    // The package keys leave `disc_sha256` optional. Once a package has an overlay, each of its
    // targets must carry a valid one; a single target without it refuses the package.
    if (!p.overlays.empty())
        for (const ModTarget& t : p.targets)
            if (!valid_sha256_text(t.disc_sha256))
                refuse("feature disc overlays require an exact disc_sha256 on every [[target]]");
}

// Records which plug-ins the package asks for. Nothing is looked up or loaded here, so an id that
// passes is well formed but not known to exist.
void read_plugins(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!has(root, "plugin")) return;
    if (!feature_style) refuse("plugins require explicit [[feature]] ownership");
    if (p.format_version < 5) refuse("plugins require format_version 5");
    int64_t index = 0;
    for (const TomlValue& e : array_of(root, "plugin")) {
        ModPlugin plugin;
        plugin.feature = req_str(e, "feature");
        if (!find_feature(p, plugin.feature)) refuse("plugin references unknown feature");
        plugin.id = req_str(e, "id");
        if (!valid_mod_id(plugin.id)) refuse("invalid plugin id");
        plugin.order = fb_int(e, "order", index);
        // At most one of the three flags is set per entry. An absent key, an empty text or a value
        // that is no string sets none of them.
        const std::string netplay = fb_str(e, "netplay", "");
        if (netplay == "local_view") plugin.netplay_local_view = true;
        else if (netplay == "input") plugin.netplay_input = true;
        else if (netplay == "host_output") plugin.netplay_host_output = true;
        else if (!netplay.empty()) refuse("plugin netplay must be \"local_view\", \"input\" or \"host_output\"");
        read_conditions(e, p, plugin.feature, plugin.when, "plugin");
        p.plugins.push_back(std::move(plugin));
        ++index;
    }
}

// Records and checks the description of a derived disc without opening the patch: the hashes are
// tested for form, the output size for its sign and the patch for being a regular file.
void read_derived_discs(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!has(root, "derived_disc")) return;
    if (feature_style)
        refuse("derived_disc is a legacy conversion artifact and may not be used by feature-style packages");
    for (const TomlValue& e : array_of(root, "derived_disc")) {
        ModDerivedDisc d;
        d.kind = fb_str(e, "kind", "vcdiff");
        const std::string patch = req_str(e, "patch");
        d.patch_sha256 = req_str(e, "patch_sha256");
        const int64_t output_size = req_int(e, "output_size");
        d.output_sha256 = req_str(e, "output_sha256");
        if (d.kind != "vcdiff") refuse("derived_disc kind must be vcdiff");
        std::string name;
        if (!safe_archive_name(patch, &name)) refuse("derived_disc patch path is unsafe");
        d.patch = p.directory / name;
        // A symbolic link inside the package must not lead the patch out of it.
        if (!path_stays_inside(p.directory, d.patch)) refuse("derived_disc patch path is unsafe");
        if (!valid_sha256_text(d.patch_sha256) || !valid_sha256_text(d.output_sha256))
            refuse("derived_disc hashes must be lowercase SHA-256");
        if (output_size <= 0) refuse("derived_disc output_size must be positive");
        d.output_size = static_cast<uint64_t>(output_size);
        // Conditions are looked up under "legacy", the one feature that `read_features` creates
        // for a package without feature sections.
        read_conditions(e, p, "legacy", d.when, "derived_disc");
        // The map's first condition is copied into the single pair as well. With more than one
        // condition the pair tells only part, and `when` holds the full set.
        if (!d.when.empty()) {
            d.when_option = d.when.begin()->first;
            d.when_value = d.when.begin()->second;
        }
        // With an error code, a failed status query does not throw but yields a type that is not a
        // regular file, so a missing file and an unreadable path end in the same refusal.
        std::error_code ec;
        if (!fs::is_regular_file(fs::status(d.patch, ec))) refuse("derived_disc patch asset is missing: " + patch);
        p.derived_discs.push_back(std::move(d));
    }
}

}  // namespace QuillomarV4::mod_manifest
