// Reading manifest.toml: the package keys, targets, dependencies and
// conflicts, features and options, constraints, conditions and requirements.
// Patches, resources, overlays, plug-ins and derived discs are read in
// manifest_patches.cpp and manifest_assets.cpp.
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "config/toml/toml_file.h"
#include "mods/manifest_internal.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"

namespace QuillomarV4::mod_manifest {

namespace fs = std::filesystem;

// Loads the text into memory, checks it there and parses that same text, so what was checked is
// what gets parsed even if the file changes meanwhile.
TomlValue parse_mod_toml(const fs::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // Only a regular file is read: a FIFO or a device would block or never end.
    if (!fs::is_regular_file(fs::status(path, ec)))
        throw std::runtime_error("toml::parse: file open error -> " + name);
    // An early way out for large files. If the size cannot be told, the read goes on, because the
    // limit is enforced again on the bytes that were read.
    const auto size = fs::file_size(path, ec);
    if (!ec && size > kModTomlSizeLimit) throw std::runtime_error("file is larger than 1 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw std::runtime_error("toml::parse: file open error -> " + name);
    // At most one byte past the limit, in case the file grew after the check.
    std::string text(static_cast<std::size_t>(kModTomlSizeLimit) + 1, '\0');
    // A file shorter than the buffer ends the read early and sets the stream's end and fail bits,
    // which is the normal case. Only `bad()` therefore counts as an error, and `gcount()` tells
    // how much text there is.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw std::runtime_error("toml::parse: file open error -> " + name);
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file of exactly 1048576 bytes passes; the one extra byte of the buffer is what makes a
    // longer one visible.
    if (text.size() > kModTomlSizeLimit) throw std::runtime_error("file is larger than 1 MiB");
    // The parser mishandles some invalid UTF-8 and recurses once per nesting level.
    if (const std::size_t bad = toml_invalid_utf8_at(text); bad != std::string::npos)
        throw std::runtime_error("not valid UTF-8 (byte " + std::to_string(bad) + ")");
    if (toml_nesting_depth(text) > kTomlNestingLimit)
        throw std::runtime_error("TOML nesting deeper than " + std::to_string(kTomlNestingLimit) + " levels");
    // The stream is built over the checked text; `name` is handed on for the parser's messages.
    std::istringstream parse_in(text);
    return toml::parse<toml::discard_comments, std::map, std::vector>(parse_in, name);
}

// A value that is not a table fails in `as_table` with toml11's type error, so `replace_from = 5`
// is refused here too.
void refuse_unknown_keys(const TomlValue& table, const std::vector<std::string>& allowed, const std::string& prefix) {
    for (const auto& [key, value] : table.as_table()) {
        bool known = false;
        for (const std::string& a : allowed) known = known || a == key;
        if (!known) refuse(prefix + key);
    }
}

// Null stands both for an option that is missing and for one of another type, so callers report
// the two with one message.
const ModOption* integer_option(const ModPackage& package, const std::string& feature, const std::string& option) {
    const ModOption* o = find_option(package, feature, option);
    return o && o->type == ModOptionType::integer ? o : nullptr;
}

// Merges the two ways of writing conditions into `out`, then checks the merged result against the
// feature's options. Features and options must be read first, or each condition would name an
// unknown option.
void read_conditions(const TomlValue& entry, const ModPackage& package, const std::string& feature,
                     ModConditionMap& out, const std::string& entry_name) {
    out.clear();
    const bool has_option = has(entry, "when_option"), has_value = has(entry, "when_value");
    const std::string option = opt_str(entry, "when_option", "");
    const std::string value = opt_str(entry, "when_value", "");
    // A lone key is refused rather than ignored, since dropping it would leave the entry without
    // its condition.
    if (has_option != has_value) refuse(entry_name + " condition requires both when_option and when_value");
    if (has_option) out[option] = value;
    if (has(entry, "when")) {
        for (const auto& [key, v] : entry.at("when").as_table()) {
            const std::string text = v.as_string().str;
            const auto it = out.find(key);
            // Saying the same thing twice is allowed: the pair "mode" and "fast" beside `when = {
            // mode = "fast" }` gives one condition. With "slow" in the table the entry is refused.
            if (it != out.end() && it->second != text) refuse(entry_name + " has conflicting conditions for " + key);
            out[key] = text;
        }
    }
    // Runs over the merged map, so both spellings meet the same checks. An empty map passes and
    // leaves the entry unconditional.
    for (const auto& [key, text] : out) {
        const ModOption* o = find_option(package, feature, key);
        if (!o) refuse(entry_name + " references unknown option");
        if (!valid_option_value(*o, text)) refuse(entry_name + " condition has invalid option value");
    }
}

namespace {

// Fills what the later sections lean on: the format version that gates their keys, the directory
// their paths start from, the channel the features inherit and the targets the overlays check.
void read_package_keys(const TomlValue& root, const fs::path& manifest, ModPackage& p) {
    const int64_t format = req_int(root, "format_version");
    p.id = req_str(root, "id");
    p.version = req_str(root, "version");
    p.name = req_str(root, "name");
    p.author = opt_str(root, "author", "");
    if (has(root, "author_link")) {
        std::set<std::string> names;
        for (const TomlValue& e : array_of(root, "author_link")) {
            ModAuthorLink link{req_str(e, "name"), req_str(e, "url")};
            // Links are told apart by name only, so two names may lead to the same URL.
            if (link.name.empty() || !names.insert(link.name).second) refuse("empty or duplicate author link name");
            if (!valid_web_url(link.url)) refuse("author link URL must use http or https");
            p.author_links.push_back(std::move(link));
        }
    }
    p.description = opt_str(root, "description", "");
    p.license = opt_str(root, "license", "");
    p.source_name = opt_str(root, "source_name", "");
    p.source_url = opt_str(root, "source_url", "");
    // A source name is kept even without a URL, but a URL without a name gets a default label.
    if (!p.source_url.empty()) {
        if (!valid_web_url(p.source_url)) refuse("source URL must use http or https");
        if (p.source_name.empty()) p.source_name = "Project page";
    }
    p.resolver = opt_str(root, "resolver", "declarative");
    p.save_compatibility = opt_str(root, "save_compatibility", "shared");
    if (!mod_channel_from_name(opt_str(root, "channel", "stable"), p.channel))
        refuse("channel must be stable, experimental or developer");
    // Overlay payloads and derived-disc patches are resolved against this directory, so it must be
    // set before those sections are read.
    p.directory = manifest.parent_path();

    // The range is tested on the 64-bit value before it is narrowed. Cast first, 4294967297 would
    // turn into 1 and pass as a supported version.
    if (format < 1 || format > 9) refuse("unsupported format_version");
    p.format_version = static_cast<uint32_t>(format);
    if (!valid_mod_id(p.id)) refuse("invalid package id");
    if (!parse_semver(p.version)) refuse("invalid semantic version");
    if (p.name.empty()) refuse("package name is empty");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (p.resolver != "declarative" && p.resolver.rfind("builtin:", 0) != 0)
        refuse("resolver must be declarative or builtin:<id>");
    if (p.save_compatibility != "shared" && p.save_compatibility != "isolated")
        refuse("save_compatibility must be shared or isolated");
    // A value that is not a string counts as absent here. The resources reader later refuses
    // input-only resources when this is empty.
    p.prepare = fb_str(root, "prepare", "");
    if (!p.prepare.empty() && (p.format_version < 9 || !valid_mod_id(p.prepare)))
        refuse("media preparation requires format_version 9 and a valid provider id");

    if (has(root, "target")) {
        for (const TomlValue& e : array_of(root, "target")) {
            ModTarget t;
            t.game_id = req_str(e, "game_id");
            // Both hashes are optional at this stage and their form is not checked here. The
            // overlay reader demands a valid disc hash when the package has overlays.
            t.exe_sha256 = opt_str(e, "exe_sha256", "");
            t.disc_sha256 = opt_str(e, "disc_sha256", "");
            if (t.game_id.empty()) refuse("target game_id is empty");
            p.targets.push_back(std::move(t));
        }
    }
    // Catches a missing section and an empty array alike.
    if (p.targets.empty()) refuse("package has no [[target]] entries");

    if (has(root, "dependency")) {
        for (const TomlValue& e : array_of(root, "dependency")) {
            ModRequirement r;
            r.id = req_str(e, "id");
            if (!valid_mod_id(r.id)) refuse("invalid dependency id");
            // Without a version the requirement is "*". The text is stored as written and not
            // parsed here.
            r.version = opt_str(e, "version", "*");
            p.dependencies.push_back(std::move(r));
        }
    }
    if (has(root, "conflicts")) {
        // Conflicts are plain ids without versions. An entry that is not a string fails with
        // toml11's type error.
        for (const TomlValue& e : array_of(root, "conflicts")) {
            std::string id = e.as_string().str;
            if (!valid_mod_id(id)) refuse("invalid conflict id");
            p.conflicts.push_back(std::move(id));
        }
    }
}

}  // namespace

// A package without feature sections gets one feature made from its own keys. The id "legacy" is
// the one the other readers assign to entries of such packages, so their feature lookups work the
// same in both styles.
void read_features(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!feature_style) {
        ModFeature f;
        f.id = "legacy";
        f.name = p.name;
        f.author = p.author;
        f.description = p.description;
        f.channel = p.channel;
        f.legacy = true;
        p.features.push_back(std::move(f));
        return;
    }
    std::set<std::string> ids;
    for (const TomlValue& e : array_of(root, "feature")) {
        ModFeature f;
        f.id = req_str(e, "id");
        f.name = req_str(e, "name");
        f.author = opt_str(e, "author", "");
        f.description = opt_str(e, "description", "");
        f.group = opt_str(e, "group", "General");
        f.default_enabled = fb_bool(e, "default_enabled", false);
        f.hidden = fb_bool(e, "hidden", false);
        // The package's channel is the starting value, and a feature's own `channel` key replaces
        // it from format version 6 on.
        f.channel = p.channel;
        if (has(e, "channel")) {
            if (p.format_version < 6) refuse("per-feature channel requires format_version 6");
            if (!mod_channel_from_name(req_str(e, "channel"), f.channel))
                refuse("channel must be stable, experimental or developer");
        }
        // The insert doubles as the duplicate test.
        if (!valid_mod_id(f.id) || !ids.insert(f.id).second) refuse("invalid or duplicate feature id");
        if (f.name.empty()) refuse("feature name is empty");
        p.features.push_back(std::move(f));
    }
    // Reached with an empty `feature` array: the key is present, so the package counts as
    // feature-style, yet it declares nothing.
    if (p.features.empty()) refuse("package has no [[feature]] entries");
}

// Reads the options in two passes: the first builds and checks each one, the second resolves the
// `disabled_by` links between them. The features must have been read before.
void read_options(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!has(root, "option")) return;
    // Uniqueness holds within a feature, so two features may each have an option "speed".
    std::set<std::pair<std::string, std::string>> ids;
    for (const TomlValue& e : array_of(root, "option")) {
        ModOption o;
        o.feature = feature_style ? req_str(e, "feature") : "legacy";
        o.id = req_str(e, "id");
        o.label = req_str(e, "label");
        o.description = opt_str(e, "description", "");
        o.group = opt_str(e, "group", "General");
        o.disabled_by = opt_str(e, "disabled_by", "");
        const std::string type = req_str(e, "type");
        if (!find_feature(p, o.feature)) refuse("option references unknown feature");
        if (!valid_mod_id(o.id) || !ids.insert({o.feature, o.id}).second) refuse("invalid or duplicate option id");
        if (type == "boolean") {
            o.type = ModOptionType::boolean;
            o.default_value = fb_str(e, "default", "false");
            if (o.default_value != "true" && o.default_value != "false")
                refuse("boolean default must be true or false");
        } else if (type == "choice") {
            o.type = ModOptionType::choice;
            o.default_value = req_str(e, "default");
            // The default must be one of the listed values. An empty list can never contain it and
            // is refused by the same test.
            bool declared = false;
            for (const TomlValue& c : array_of(e, "choice")) {
                ModChoice choice{req_str(c, "value"), req_str(c, "label")};
                declared = declared || choice.value == o.default_value;
                o.choices.push_back(std::move(choice));
            }
            if (!declared) refuse("choice default is not declared");
        } else if (type == "integer") {
            o.type = ModOptionType::integer;
            o.min = req_int(e, "min");
            o.max = req_int(e, "max");
            const int64_t def = req_int(e, "default");
            o.step = fb_int(e, "step", 1);
            // The default is kept as text like that of the other types, so `valid_option_value`
            // can judge it just as it judges the value of a condition. The type, the bounds and
            // the step must be set before that call, since it receives the option itself.
            o.default_value = std::to_string(def);
            if (o.min > o.max || !valid_option_value(o, o.default_value)) refuse("invalid integer bounds/default");
        } else {
            refuse("unknown option type");
        }
        p.options.push_back(std::move(o));
    }
    // Waits until all options are stored, so `disabled_by` may name an option that stands later in
    // the manifest.
    for (const ModOption& o : p.options) {
        if (o.disabled_by.empty()) continue;
        // Needed as a test of its own, because the lookup below would find the option itself and
        // accept it if it is boolean.
        if (o.disabled_by == o.id) refuse("option disabled_by references itself");
        const ModOption* by = find_option(p, o.feature, o.disabled_by);
        if (!by || by->type != ModOptionType::boolean)
            refuse("option disabled_by must name a boolean option in the same feature");
    }
}

// Takes no style flag: each constraint names its feature outright. The options must be read first,
// as both kinds look them up and the ordered kind also tests their defaults.
void read_constraints(const TomlValue& root, ModPackage& p) {
    if (!has(root, "constraint")) return;
    if (p.format_version < 3) refuse("constraints require format_version 3");
    for (const TomlValue& e : array_of(root, "constraint")) {
        ModConstraint c;
        c.feature = req_str(e, "feature");
        const std::string kind = req_str(e, "kind");
        if (!find_feature(p, c.feature)) refuse("constraint references unknown feature");
        if (kind == "ordered_integer") {
            c.kind = ModConstraintKind::ordered_integer;
            const std::string direction = req_str(e, "direction");
            if (direction == "nondecreasing") c.direction = ModOrderDirection::nondecreasing;
            else if (direction == "nonincreasing") c.direction = ModOrderDirection::nonincreasing;
            else refuse("ordered_integer direction must be nondecreasing or nonincreasing");
            // The order of the list matters, for it is the sequence whose values must rise or
            // fall.
            for (const TomlValue& o : array_of(e, "options")) c.options.push_back(o.as_string().str);
            if (c.options.size() < 2) refuse("ordered_integer requires at least two options");
            std::set<std::string> seen;
            for (const std::string& id : c.options) {
                if (!integer_option(p, c.feature, id)) refuse("ordered_integer must reference same-feature integer options");
                if (!seen.insert(id).second) refuse("ordered_integer contains a duplicate option");
            }
            std::string text;
            // Supplies each option's default as its current value, so a package whose own defaults
            // break the order is refused when it is read and not when a player first opens it.
            const auto defaults = [&](const std::string& id) {
                const ModOption* o = find_option(p, c.feature, id);
                return o ? o->default_value : std::string();
            };
            if (!constraint_satisfied(p, c, defaults, &text)) refuse("constraint defaults are invalid: " + text);
        } else if (kind == "requires_feature") {
            c.kind = ModConstraintKind::requires_feature;
            if (p.format_version < 4) refuse("requires_feature constraints require format_version 4");
            c.requires_feature = req_str(e, "requires_feature");
            if (!find_feature(p, c.requires_feature)) refuse("requires_feature references unknown feature");
            c.requires_option = fb_str(e, "requires_option", "");
            c.requires_value = fb_str(e, "requires_value", "");
            // Either both or neither. With neither, the constraint concerns the feature alone. A
            // value that is not a string reads as empty, so `requires_value = 3` beside an option
            // is refused here.
            if (c.requires_option.empty() != c.requires_value.empty())
                refuse("requires_feature option constraint requires both requires_option and requires_value");
            if (!c.requires_option.empty()) {
                // The option is looked up in the required feature, not in the one that carries the
                // constraint.
                const ModOption* o = find_option(p, c.requires_feature, c.requires_option);
                if (!o) refuse("requires_feature references unknown option");
                if (!valid_option_value(*o, c.requires_value))
                    refuse("requires_feature references invalid option value");
            }
        } else {
            refuse("unknown constraint kind");
        }
        p.constraints.push_back(std::move(c));
    }
}

// Ties a feature of this package to a feature of another one. The own feature is looked up, but
// the other side can only be checked for the form of its ids, since that package is not at hand
// here.
void read_requirements(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!has(root, "requirement")) return;
    if (!feature_style) refuse("requirements require explicit [[feature]] ownership");
    if (p.format_version < 7) refuse("requirements require format_version 7");
    for (const TomlValue& e : array_of(root, "requirement")) {
        refuse_unknown_keys(e,
                            {"feature", "package", "version", "requires_feature", "when", "when_option", "when_value"},
                            "requirement has unknown field: ");
        ModFeatureRequirement r;
        r.feature = req_str(e, "feature");
        if (!find_feature(p, r.feature)) refuse("requirement references unknown feature");
        r.package = req_str(e, "package");
        r.requires_feature = req_str(e, "requires_feature");
        r.version = fb_str(e, "version", "*");
        if (!valid_mod_id(r.package) || !valid_mod_id(r.requires_feature))
            refuse("requirement references an invalid id");
        // Requirements are only for other packages. Inside one package the constraint form does
        // the job and can be resolved at once.
        if (r.package == p.id)
            refuse("requirement names its own package; use a requires_feature [[constraint]] instead");
        // An absent version has already become "*", so this is reached only when the manifest
        // spells out an empty text.
        if (r.version.empty()) refuse("requirement version is empty");
        read_conditions(e, p, r.feature, r.when, "requirement");
        p.requirements.push_back(std::move(r));
    }
}

}  // namespace QuillomarV4::mod_manifest

namespace QuillomarV4 {

// Turns exceptions from the readers into a false result and a message. If parsing fails, `package`
// keeps its earlier content; if a later section fails, it holds whatever was read up to then.
// Callers should use it only when the result is true.
bool ModPackageManager::read_manifest(const std::filesystem::path& manifest, ModPackage& package, std::string* error) {
    using namespace mod_manifest;
    try {
        const TomlValue root = parse_mod_toml(manifest);
        package = ModPackage{};
        // The mere presence of the key decides the style, and the readers that differ by style all
        // get this one flag.
        const bool feature_style = has(root, "feature");
        // The order of these calls matters. Package keys come first for the version and targets,
        // then features, then options, because the sections after them look up both while checking
        // conditions and references.
        read_package_keys(root, manifest, package);
        read_features(root, package, feature_style);
        read_options(root, package, feature_style);
        read_resources(root, package, feature_style);
        read_constraints(root, package);
        read_requirements(root, package, feature_style);
        read_patches(root, package, feature_style);
        read_overlays(root, package, feature_style);
        read_plugins(root, package, feature_style);
        read_derived_discs(root, package, feature_style);
        return true;
    } catch (const std::exception& e) {
        // A loader's error begins with the file's path already.
        const std::string what = e.what();
        // A message that already starts with the path is passed on unchanged, so the path does not
        // appear twice. "file is larger than 1 MiB" has none and gets it put in front. A null
        // `error` means the caller wants only the result.
        if (error) *error = what.rfind(manifest.string(), 0) == 0 ? what : manifest.string() + ": " + what;
    } catch (...) {
        // For thrown values that are not standard exceptions and so carry no text to report.
        if (error) *error = manifest.string() + ": unexpected error";
    }
    return false;
}

}  // namespace QuillomarV4
